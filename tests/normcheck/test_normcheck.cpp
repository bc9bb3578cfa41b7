// The norm check through the window: switched on, rows chosen, verdicts of
// what the window shows, choices remembered, a bad norm file.
#include "../form/common.h"

#include "form/controls.h"
#include "normcheck/normcheck.h"

#include <QLocale>

using namespace fixture;
namespace normcheck = vindral::normcheck;
using vindral::norms::Outcome;
using vindral::norms::Zone;

namespace {

// Builds a window around a small norm file, runs air and noise calculations through its buttons
// and compares what normcheck::evaluate makes of the shown results with verdicts worked out by
// hand. kNorms supplies the limits, withSound and valve give models known sound levels, and
// NormWindow joins them and reads single items. Choices made through normcheck's functions show up
// in later evaluations, in the report and, after a restart, in the form's state. Inputs have to be
// typed before a calculation is started, since a changed input clears the results.
const QByteArray kNorms =
    "# для проверки\n"
    "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
    "температура | оптимальные | любые | 1 | 1,5 | 0,8 | 1,5 | Документ Т, таблица 1\n"
    "шум | комнаты | 79 63 52 45 39 35 32 30 28 | 40 | Документ Ш\n"
    "шум | кабинеты | 86 71 61 54 49 45 42 40 38 | 50 | Документ Ш2\n"
    "шум | залы | 70 50 55 45 49 52 40 44 60 | 54 | Документ Ш3\n";

// A number as the current locale writes it.
QString loc(double v)
{
    QLocale l;
    // Without group separators and with at most 10 significant digits, 0.87 comes out as "0,87" or
    // "0.87", free of binary rounding digits.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 10);
}

// Acoustic data for a model: 50 dB of sound power in every band at the
// start-up flow (flow slope a, level constant 20, area constant 30); a flow
// slope of 0 means no acoustic data.
Record withSound(Record r, int a = 10)
{
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                using layout::AcousticSet;
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::FlowSlope, i),
                              QString::number(a));
                // Every pair of p and box gets a constant of its own, from 20 to 55: p = 3 with
                // the box gives 20 + 20 + 5 = 45. Data taken from the wrong pair therefore shift
                // the levels. All eight bands of a pair share the same constant.
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::LevelConst, i),
                              QString::number(20 + 10 * (p - 1) + (box ? 5 : 0)));
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

// A valve without schemes: with the start-up room its levels are
// 50 50 50 50 49 47 45 44 and 54 dBA.
Record valve(int a = 10)
{
    return withSound(listModel("Клапан", "Клапаны", {"2", "", "", "", "", ""}, {"d200"}), a);
}

struct NormWindow {
    // The norm file and the store are handed to Window's constructor because the window reads them
    // while starting: a test with a broken file finds the message as soon as the object exists.
    explicit NormWindow(const QByteArray& norms = kNorms, vindral::SettingsStore* store = nullptr,
                        const Record& model = listModel("Решетка 1", "Решетки"))
        : w({model}, {{"norms/normy.txt", norms}}, store)
    {
        // A fatal ASSERT cannot be used in a constructor, since it returns from the function; a
        // failed start is reported here and the body goes on.
        EXPECT_TRUE(w.started) << w.startError.toStdString();
        w.pickSized(model.type, model.model);
    }
    // The worked example of scheme А: a = 5 m gives Vx 0,87 and, with t0 = 17 °C
    // (Δt0 = −5), Δtx −1.
    void run(const QString& t0 = "17")
    {
        // The room starts at 22 °C, so t0 = 17 gives Δt0 = 17 − 22 = −5 (cooling), 27 gives +5
        // (heating) and 22 gives 0 (isothermal). Both fields are filled before the button is
        // clicked, as typing afterwards would clear the results.
        w.type("TxtBx_Ish_a", "5");
        w.type("TxtBx_Ish_t0", t0);
        w.click("Cmd_Start");
    }
    // Evaluates anew on each call, so a choice changed between two calls shows in the second. A
    // stored Evaluation stays as it was.
    normcheck::Evaluation eval() const { return normcheck::evaluate(*w.form); }
    // An empty result means that the evaluation has no item for the control at all. That differs
    // from an item whose outcome is NotJudged or NotChecked, which is present and carries a reason
    // in its text.
    std::optional<normcheck::Item> item(const QString& control) const
    {
        for (const normcheck::Item& it : eval().items)
            if (it.control == control)
                return it;
        return std::nullopt;
    }
    std::string verdict(const QString& control) const
    {
        const std::optional<normcheck::Item> it = item(control);
        // The placeholder lets a comparison fail with a readable message when the item is missing,
        // instead of reading an empty optional.
        return it ? it->text.toStdString() : "(none)";
    }
    Window w;
};

} // namespace

TEST(NormCheck, MarksTheShownResultsOnlyWhileSwitchedOn)
{
    NormWindow n;
    n.run();
    ASSERT_EQ(n.w.text("TxtBx_dtx"), "-1");
    ASSERT_EQ(n.w.text("TxtBx_Vx"), loc(0.87));
    // The results are already on screen here, so the empty list can only come from the check being
    // off.
    EXPECT_FALSE(n.eval().on);
    EXPECT_TRUE(n.eval().items.empty());

    ASSERT_TRUE(normcheck::setOn(n.w.f(), true));
    // Cooling (Δt0 < 0), in the zone of direct action: |−1| against Δt2 = 1; equal is within.
    const std::optional<normcheck::Item> dtx = n.item("TxtBx_dtx");
    ASSERT_TRUE(dtx);
    EXPECT_EQ(dtx->verdict.outcome, Outcome::Within);
    EXPECT_EQ(dtx->limit, "1");
    EXPECT_EQ(dtx->mark, "✓");
    EXPECT_EQ(dtx->source, "Документ Т, таблица 1; допустимые, жилые, в зоне прямого воздействия "
                           "струи, охлажденный воздух, Δt2");
    // No permissible velocity typed: the velocity is not judged and not marked.
    const std::optional<normcheck::Item> vx = n.item("TxtBx_Vx");
    ASSERT_TRUE(vx);
    EXPECT_EQ(vx->verdict.outcome, Outcome::NotJudged);
    EXPECT_EQ(vx->text, "не проверяется: допустимая скорость не задана");
    EXPECT_EQ(vx->mark, "");

    // A limit equal to the shown velocity still counts as within. The next one, 0.8, is exceeded
    // by 0.87 − 0.8 = 0.07.
    normcheck::typePermittedVx(n.w.f(), loc(0.87));
    EXPECT_EQ(n.verdict("TxtBx_Vx"), "в норме");
    normcheck::typePermittedVx(n.w.f(), loc(0.8));
    EXPECT_EQ(n.verdict("TxtBx_Vx"), "превышение на " + loc(0.07).toStdString() + " м/с");
    EXPECT_EQ(n.item("TxtBx_Vx")->mark, "▲");
    normcheck::typePermittedVx(n.w.f(), "быстро");
    EXPECT_EQ(n.verdict("TxtBx_Vx"),
              "не проверяется: допустимая скорость «быстро» не является числом больше 0 и не "
              "больше 100 м/с");
    // This is written like a number but is too large for a double, so it must not become an
    // infinite limit that any velocity would meet.
    normcheck::typePermittedVx(n.w.f(), "1e400");
    EXPECT_EQ(n.item("TxtBx_Vx")->verdict.outcome, Outcome::NotJudged);
    EXPECT_EQ(n.item("TxtBx_Vx")->limit, "");

    // For cooled air the zone decides which column of the norm row applies: 1 in direct action,
    // 0,5 outside it. The excess is |−1| − 0,5 = 0,5. The optimal row allows 1,5 outside, so the
    // same −1 is within there.
    normcheck::chooseZone(n.w.f(), Zone::Outside);
    EXPECT_EQ(n.verdict("TxtBx_dtx"), "превышение на " + loc(0.5).toStdString() + " °C");
    ASSERT_TRUE(normcheck::chooseTemperature(n.w.f(), "оптимальные", "любые"));
    EXPECT_EQ(n.verdict("TxtBx_dtx"), "в норме");
    // Conditions and rooms are chosen as a pair. The file has "оптимальные" only with "любые", so
    // this pair is refused and the earlier choice stays.
    EXPECT_FALSE(normcheck::chooseTemperature(n.w.f(), "оптимальные", "жилые"));
    EXPECT_EQ(n.eval().temperature->conditions, "оптимальные");

    normcheck::setOn(n.w.f(), false);
    EXPECT_TRUE(n.eval().items.empty());
}

TEST(NormCheck, HeatingOrCoolingFollowsTheSignOfTheRun)
{
    NormWindow n;
    normcheck::setOn(n.w.f(), true);
    n.run("17");
    EXPECT_EQ(n.eval().regime, vindral::norms::Regime::Cooling);
    EXPECT_EQ(n.item("TxtBx_dtx")->limit, "1");

    n.run("27");
    const QString dtx = n.w.text("TxtBx_dtx");
    ASSERT_FALSE(dtx.isEmpty());
    // The sign is checked before the regime: a positive excess temperature must be measured
    // against the heating limit 3, not the cooling limit 1.
    ASSERT_FALSE(dtx.startsWith('-'));
    EXPECT_EQ(n.eval().regime, vindral::norms::Regime::Heating);
    EXPECT_EQ(n.item("TxtBx_dtx")->limit, "3");
    EXPECT_TRUE(n.item("TxtBx_dtx")->source.endsWith("нагретый воздух, Δt1"));
}

TEST(NormCheck, ClearedOrHiddenResultsAreNotJudged)
{
    NormWindow n;
    normcheck::setOn(n.w.f(), true);
    n.run();
    EXPECT_EQ(n.eval().items.size(), 3u); // Vx, Δtx and the noise not calculated
    n.w.type("TxtBx_Ish_h", "6");         // clears the results
    EXPECT_TRUE(n.eval().items.empty());

    // Isothermal: no excess temperature is shown, so none is judged.
    n.w.type("TxtBx_Ish_t0", "22");
    n.w.click("Cmd_Start");
    ASSERT_TRUE(n.w.checked("Chk_Iztrm"));
    // No item at all, rather than one marked as not judged: the quantity is not shown, while Vx
    // from the same run still has its item.
    EXPECT_FALSE(n.item("TxtBx_dtx"));
    EXPECT_TRUE(n.item("TxtBx_Vx"));
}

TEST(NormCheck, ReverseFlowVelocityIsNotJudgedAgainstThePermissibleVx)
{
    NormWindow n(kNorms, nullptr, listModel("Решетка В", "Решетки", {"", "", "В", "", "", ""}));
    normcheck::setOn(n.w.f(), true);
    // The limit is low enough for practically any velocity to exceed it. NotJudged below therefore
    // comes from the reverse flow, and the same limit gives Exceeded once Vx itself is shown.
    normcheck::typePermittedVx(n.w.f(), loc(0.01));
    n.w.type("TxtBx_Ish_a", "20"); // a long module: the reverse flow is shown
    n.w.click("Cmd_Start");
    ASSERT_EQ(n.w.c("Lbl_Vx").caption, "Vобр =");
    ASSERT_FALSE(n.w.text("TxtBx_Vx").isEmpty());
    const normcheck::Evaluation e = n.eval();
    ASSERT_EQ(e.items.size(), 2u); // scheme В shows no excess temperature; no noise run
    EXPECT_EQ(e.items[0].quantity, "Vобр");
    EXPECT_EQ(e.items[0].verdict.outcome, Outcome::NotJudged);
    EXPECT_EQ(e.items[0].mark, "");
    EXPECT_TRUE(e.items[0].text.startsWith("не проверяется: допустимая скорость задана для Vx"));

    n.w.type("TxtBx_Ish_a", "5"); // the jet reaches the zone: Vx is shown and judged
    n.w.click("Cmd_Start");
    ASSERT_EQ(n.w.c("Lbl_Vx").caption, "Vx  =");
    EXPECT_EQ(n.item("TxtBx_Vx")->verdict.outcome, Outcome::Exceeded);
}

TEST(NormCheck, ChangesNothingTheWindowShows)
{
    // Both sessions take the same steps, including the typed limit, so the switch is the only
    // difference. The limit 0.2 lies below the 0.87 of the first run, which gives the switched-on
    // session an excess to report. The controls are copied out because the window ends with the
    // lambda.
    auto session = [](bool on) {
        NormWindow n;
        normcheck::setOn(n.w.f(), on);
        normcheck::typePermittedVx(n.w.f(), loc(0.2));
        n.run();
        n.run("27");
        std::vector<vindral::Control> controls = n.w.f().controls();
        return std::make_pair(controls, n.w.journal());
    };
    const auto [offControls, offJournal] = session(false);
    const auto [onControls, onJournal] = session(true);
    EXPECT_EQ(onJournal, offJournal);
    ASSERT_EQ(onControls.size(), offControls.size());
    for (size_t i = 0; i < onControls.size(); ++i) {
        // Names the control in a failure message, where the index alone would say little.
        SCOPED_TRACE(onControls[i].name.toStdString());
        EXPECT_EQ(onControls[i].text, offControls[i].text);
        EXPECT_EQ(onControls[i].caption, offControls[i].caption);
        EXPECT_EQ(onControls[i].tooltip, offControls[i].tooltip);
        EXPECT_EQ(onControls[i].visible, offControls[i].visible);
    }
}

TEST(NormCheck, NoiseLevelsBandByBandWithTheCorrection)
{
    NormWindow n(kNorms, nullptr, valve());
    normcheck::setOn(n.w.f(), true);
    // This row is uneven on purpose of the check: against the valve's levels it has limits that
    // are higher, equal and lower. Its first number, 70, belongs to 31,5 Hz, which the window does
    // not show, so the nine labels use the numbers from the second on and end with the dBA value.
    ASSERT_TRUE(normcheck::chooseNoise(n.w.f(), "залы"));
    n.w.click("Cmd_StartAkust");
    ASSERT_TRUE(n.w.rec.messages.empty());
    const QStringList levels = {"50", "50", "50", "50", "49", "47", "45", "44", "54"};
    // The captions are confirmed first, because the verdicts below are worked out from these very
    // numbers. Index 8 is the dBA label; the eight before it are the bands.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(n.w.c(vindral::groups::kBandLabels[i]).caption, levels[i]);

    struct Expect {
        const char* limit;
        const char* text;
    };
    // Taking a reference to an array of nine lets each call pass a braced list, and a list with
    // more than nine entries does not compile.
    auto expectAll = [&](const Expect(&expected)[9]) {
        const normcheck::Evaluation e = n.eval();
        ASSERT_EQ(e.items.size(), 9u); // no air result in this mode
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(vindral::groups::kBandLabels[i]);
            EXPECT_EQ(e.items[size_t(i)].control, vindral::groups::kBandLabels[i]);
            EXPECT_EQ(e.items[size_t(i)].limit, expected[i].limit);
            EXPECT_EQ(e.items[size_t(i)].text, expected[i].text);
        }
    };
    // 63 … 8000 Hz of the row: 50 55 45 49 52 40 44 60, and 54 dBA; equal is within.
    expectAll({{"50", "в норме"},
               {"55", "в норме"},
               {"45", "превышение на 5 дБ"},
               {"49", "превышение на 1 дБ"},
               {"52", "в норме"},
               {"40", "превышение на 7 дБ"},
               {"44", "превышение на 1 дБ"},
               {"60", "в норме"},
               {"54", "в норме"}});
    EXPECT_EQ(n.item("Lbl_63")->source, "Документ Ш3; залы");

    // The correction lowers every limit by 5, the dBA one included. At 250 Hz the limit becomes 45
    // − 5 = 40 and the excess grows from 5 to 50 − 40 = 10; at 125 Hz it becomes 50, which the
    // level just equals, so it stays within.
    normcheck::setCorrection(n.w.f(), true);
    expectAll({{"45", "превышение на 5 дБ"},
               {"50", "в норме"},
               {"40", "превышение на 10 дБ"},
               {"44", "превышение на 6 дБ"},
               {"47", "превышение на 2 дБ"},
               {"35", "превышение на 12 дБ"},
               {"39", "превышение на 6 дБ"},
               {"55", "в норме"},
               {"49", "превышение на 5 дБ(А)"}});
    EXPECT_EQ(n.item("Lbl_dBA")->source,
              "Документ Ш3; залы, с поправкой −5 дБ для шума вентиляционного оборудования");

    // Levels blanked by an input change are not judged.
    n.w.type("TxtBx_NVR", "5");
    EXPECT_TRUE(n.eval().items.empty());
}

TEST(NormCheck, DeviceWithoutAcousticDataHasItsNoiseNotChecked)
{
    NormWindow n(kNorms, nullptr, valve(0));
    normcheck::setOn(n.w.f(), true);
    n.w.click("Cmd_StartAkust");
    ASSERT_EQ(n.w.c("Lbl_dBA").caption, "-");
    const normcheck::Evaluation e = n.eval();
    // One item stands for the whole noise row instead of nine, since there is no level to set
    // against any band. No row was chosen, so the norm is the first one in the file.
    ASSERT_EQ(e.items.size(), 1u);
    EXPECT_EQ(e.items[0].verdict.outcome, Outcome::NotChecked);
    EXPECT_EQ(e.items[0].text, "не проверено: у воздухораспределителя нет акустических данных");
}

// A quantity with a norm and no result is "not checked", with its own mark:
// never the ✓ of a value within its norm, never left out.
TEST(NormCheck, ANormWithoutAResultIsNotCheckedAndNeverWithin)
{
    NormWindow n(kNorms, nullptr, withSound(listModel("Решетка 1", "Решетки")));
    normcheck::setOn(n.w.f(), true);
    // The limit lies above the 0.87 that the run gives, so that Vx is within and the unchecked
    // noise is the only item without a favourable verdict.
    normcheck::typePermittedVx(n.w.f(), loc(0.9));
    EXPECT_TRUE(n.eval().items.empty()); // nothing calculated yet: nothing to say

    n.run(); // the air only: Vx and Δtx within, the noise not calculated
    std::optional<normcheck::Item> noise = n.item("Lbl_dBA");
    ASSERT_TRUE(noise);
    EXPECT_EQ(noise->quantity, "Lp(А)");
    EXPECT_EQ(noise->verdict.outcome, Outcome::NotChecked);
    EXPECT_EQ(noise->text, "не проверено: акустический расчет не выполнен");
    EXPECT_EQ(noise->mark, normcheck::kNotCheckedMark);
    EXPECT_NE(noise->mark, "✓");
    EXPECT_EQ(noise->value, "");
    // The dBA limit of "комнаты", the file's first noise row, which applies while nothing else is
    // chosen. It is stated even though the value is empty.
    EXPECT_EQ(noise->limit, "40");
    EXPECT_EQ(noise->source, "Документ Ш; комнаты");
    EXPECT_EQ(noise->tooltip, "Lp(А): не проверено: акустический расчет не выполнен; допустимо "
                              "40 дБ(А) (Документ Ш; комнаты)");
    EXPECT_EQ(n.item("TxtBx_Vx")->verdict.outcome, Outcome::Within);

    // Own limits that are no numbers are no norm: nothing to be unchecked against.
    normcheck::chooseOwnNoise(n.w.f());
    EXPECT_FALSE(n.item("Lbl_dBA"));
    ASSERT_TRUE(normcheck::chooseNoise(n.w.f(), "комнаты"));

    // With the levels there, they are judged band by band and the item goes.
    n.w.click("Cmd_StartAkust");
    ASSERT_FALSE(n.w.c("Lbl_dBA").caption.isEmpty());
    // Vx and Δtx from the air run plus nine noise levels: the single "not checked" item has given
    // way to one item for each label.
    EXPECT_EQ(n.eval().items.size(), 11u);
    EXPECT_NE(n.item("Lbl_dBA")->verdict.outcome, Outcome::NotChecked);
}

TEST(NormCheck, UserTypedNoiseRow)
{
    NormWindow n(kNorms, nullptr, valve());
    normcheck::setOn(n.w.f(), true);
    n.w.click("Cmd_StartAkust"); // 50 50 50 50 49 47 45 44, 54 dBA
    // Set against the levels above, the limits meet equality at 63 and 1000 Hz, an excess of 50 −
    // 45 = 5 at 250 Hz and one of 54 − 53 = 1 for dBA.
    const char* own[9] = {"50", "50", "45", "40", "49", "30", "25", "20", "53"};
    for (int i = 0; i < 9; ++i)
        normcheck::typeOwnLevel(n.w.f(), i, own[i]);
    normcheck::chooseOwnNoise(n.w.f());
    EXPECT_EQ(n.verdict("Lbl_63"), "в норме");
    EXPECT_EQ(n.verdict("Lbl_250"), "превышение на 5 дБ");
    EXPECT_EQ(n.verdict("Lbl_1000"), "в норме");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "превышение на 1 дБ(А)");
    EXPECT_EQ(n.item("Lbl_63")->source, "значения пользователя");
    normcheck::setCorrection(n.w.f(), true);
    EXPECT_EQ(n.verdict("Lbl_63"), "превышение на 5 дБ");

    // One missing value makes the whole own row unusable: the 63 Hz band is no longer judged
    // either, and both items name the dBA value as the reason.
    normcheck::typeOwnLevel(n.w.f(), 8, "");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "не проверяется: своя норма Lp(А) не задана");
    EXPECT_EQ(n.verdict("Lbl_63"), "не проверяется: своя норма Lp(А) не задана");
    normcheck::setCorrection(n.w.f(), false);
    // Typed with the locale's own decimal sign, as a user would: the limit 53,5 against 54 leaves
    // an excess of 0,5.
    normcheck::typeOwnLevel(n.w.f(), 8, "53" + QLocale().decimalPoint() + "5");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "превышение на " + loc(0.5).toStdString() + " дБ(А)");
}

// Typed limits are quoted as typed, never taken as placeholders of the
// message, and a pasted page is quoted cut.
TEST(NormCheck, TypedLimitsThatAreNoNumbersAreQuotedAsTyped)
{
    NormWindow n(kNorms, nullptr, valve());
    normcheck::setOn(n.w.f(), true);
    normcheck::chooseOwnNoise(n.w.f());
    // All nine are valid at first, so the one replaced below is the only cause of the noise
    // problem. Index 2 is 250 Hz, after 63 and 125.
    for (int i = 0; i < 9; ++i)
        normcheck::typeOwnLevel(n.w.f(), i, "40");
    normcheck::typeOwnLevel(n.w.f(), 2, "%1");
    // QString::arg replaces markers such as %1 wherever they stand in the string, so typed text
    // put in by one call could be altered by the next. The messages must show it untouched.
    normcheck::typePermittedVx(n.w.f(), "%1 %2");
    const normcheck::Evaluation e = n.eval();
    EXPECT_EQ(e.noiseProblem.toStdString(),
              "своя норма Lp(250 Гц) «%1» не является числом от 0 до 200");
    EXPECT_EQ(e.velocityProblem.toStdString(),
              "допустимая скорость «%1 %2» не является числом больше 0 и не больше 100 м/с");

    normcheck::typePermittedVx(n.w.f(), QString(100000, QChar(u'ж')));
    EXPECT_LT(n.eval().velocityProblem.size(), 200);
    // The ellipsis comes right before the closing quote, so the cut falls inside the quoted text
    // and the message keeps its end.
    EXPECT_TRUE(n.eval().velocityProblem.contains(QChar(0x2026) + QString("»")));
}

TEST(NormCheck, ChoicesAreRememberedBetweenRuns)
{
    vindral::MemorySettings store;
    NormWindow n(kNorms, &store);
    normcheck::setOn(n.w.f(), true);
    normcheck::chooseTemperature(n.w.f(), "оптимальные", "любые");
    normcheck::chooseZone(n.w.f(), Zone::Outside);
    normcheck::chooseNoise(n.w.f(), "кабинеты");
    normcheck::setCorrection(n.w.f(), true);
    normcheck::typePermittedVx(n.w.f(), loc(0.25));

    // The store outlives the restart, so whatever the new session knows of these choices has come
    // through it.
    n.w.restart();
    const vindral::NormCheckState& s = n.w.f().state().norms;
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.temperatureConditions, "оптимальные");
    EXPECT_EQ(s.temperatureRooms, "любые");
    EXPECT_EQ(s.zone, Zone::Outside);
    EXPECT_EQ(s.noiseRooms, "кабинеты");
    EXPECT_FALSE(s.ownNoise);
    EXPECT_TRUE(s.correction);
    EXPECT_EQ(s.permittedVx, loc(0.25));
    EXPECT_TRUE(n.w.rec.messages.empty());

    // A typed number survives a change of the regional format.
    const QLocale before;
    // Switches between a decimal comma and a decimal point. loc() below already writes in the new
    // format, so a limit typed as 0,25 is expected back as 0.25, or the other way round.
    QLocale::setDefault(QLocale(before.decimalPoint() == "," ? "en_US" : "ru_RU"));
    n.w.restart();
    EXPECT_EQ(n.w.f().state().norms.permittedVx, loc(0.25));
    // The default locale belongs to the whole process; left changed, it would alter the numbers
    // written and parsed by the tests that run afterwards.
    QLocale::setDefault(before);

    // The user's own row and levels.
    const char* own[9] = {"60", "50", "45", "40", "35", "30", "25", "20", "40"};
    for (int i = 0; i < 9; ++i)
        normcheck::typeOwnLevel(n.w.f(), i, own[i]);
    normcheck::chooseOwnNoise(n.w.f());
    // The switch is turned off after the own row is chosen, to show that being off does not make
    // the session forget the row or its levels.
    normcheck::setOn(n.w.f(), false);
    n.w.restart();
    EXPECT_FALSE(n.w.f().state().norms.on);
    EXPECT_TRUE(n.w.f().state().norms.ownNoise);
    EXPECT_EQ(n.w.f().state().norms.ownLevels[8], "40");
}

TEST(NormCheck, RememberedRowsTheFileNoLongerHasFallBackToItsFirstRows)
{
    vindral::MemorySettings store;
    // Written before the window exists, as if by an earlier session. "жилые" is still in the file
    // but not together with "прежние", so the pair falls back to the first temperature row; the
    // unknown noise row falls back to "комнаты".
    store.setValue("normCheck/temperatureConditions", "прежние");
    store.setValue("normCheck/temperatureRooms", "жилые");
    store.setValue("normCheck/noiseRooms", "снесенные");
    NormWindow n(kNorms, &store);
    const vindral::NormCheckState& s = n.w.f().state().norms;
    EXPECT_EQ(s.temperatureConditions, "допустимые");
    EXPECT_EQ(s.temperatureRooms, "жилые");
    EXPECT_EQ(s.noiseRooms, "комнаты");
}

TEST(NormCheck, BadNormFileKeepsTheCheckOffAndTheCalculationAsItIs)
{
    vindral::MemorySettings store;
    store.setValue("normCheck/on", true);
    const QByteArray broken = kNorms + "шум | склады | 1 2 3 | 40 | Документ\n";
    NormWindow n(broken, &store);
    const QString file = n.w.dir.path() + "/norms/normy.txt";
    const QString expected = "Файл норм \"" + file +
                             "\", строка 7: ожидается 9 уровней (31,5–8000 Гц), через пробел, а "
                             "указано 3.\nПроверка по нормам выключена; расчеты выполняются как "
                             "обычно.";
    // The stored switch was on, so the file is needed at the start and its fault is reported at
    // once, a single time.
    ASSERT_EQ(n.w.rec.messages.size(), 1u);
    EXPECT_EQ(n.w.rec.messages[0].title, "Проверка по нормам");
    EXPECT_EQ(n.w.rec.messages[0].text, expected);
    EXPECT_FALSE(n.eval().on);
    // The stored switch goes off as well, not just the one in the running session.
    EXPECT_FALSE(store.value("normCheck/on").toBool());
    // Emptied so that the next count covers only what setOn reports.
    n.w.rec.messages.clear();

    EXPECT_FALSE(normcheck::setOn(n.w.f(), true));
    ASSERT_EQ(n.w.rec.messages.size(), 1u);
    EXPECT_EQ(n.w.rec.messages[0].text, expected);
    EXPECT_FALSE(n.eval().on);
    EXPECT_TRUE(n.eval().items.empty());
    n.w.rec.messages.clear();

    n.run();
    EXPECT_TRUE(n.w.rec.messages.empty());
    // The same −1 and 0.87 as with a good norm file: the bad file does not affect the calculation.
    EXPECT_EQ(n.w.text("TxtBx_dtx"), "-1");
    EXPECT_EQ(n.w.text("TxtBx_Vx"), loc(0.87));
    // One header and one row, as after any first air run.
    EXPECT_EQ(n.w.journal().size(), 2);

    // Mended while the program runs: switching on reads the file again.
    n.w.dir.writeFile("norms/normy.txt", kNorms);
    EXPECT_TRUE(normcheck::setOn(n.w.f(), true));
    EXPECT_TRUE(n.w.rec.messages.empty());
    EXPECT_EQ(n.eval().items.size(), 3u); // Vx, Δtx, the noise not calculated
}

TEST(NormCheck, MissingNormFileIsSilentUntilTheCheckIsWanted)
{
    // Window is built directly because NormWindow would put a norm file in place. Nothing has been
    // stored as switched on, so the start has no reason to complain; the message comes with the
    // first attempt to switch on.
    Window w({listModel("Решетка 1", "Решетки")});
    ASSERT_TRUE(w.started);
    EXPECT_TRUE(w.rec.messages.empty());
    EXPECT_FALSE(normcheck::setOn(w.f(), true));
    ASSERT_EQ(w.rec.messages.size(), 1u);
    EXPECT_EQ(w.rec.messages[0].text,
              "Файл норм \"" + w.dir.path() +
                  "/norms/normy.txt\": файл не найден.\nПроверка по нормам выключена; расчеты "
                  "выполняются как обычно.");
}

TEST(NormCheck, ReportEndsWithTheSectionOnlyWhileOn)
{
    NormWindow n(kNorms, nullptr, withSound(listModel("Решетка 1", "Решетки")));
    n.run();
    n.w.click("Cmd_StartAkust"); // 51 51 51 50 49 48 46 45, 55 dBA
    // Returns a copy of the paragraphs, so the report kept in "off" is unaffected when the button
    // makes the next document. The document is tested with EXPECT because a fatal ASSERT does not
    // compile in a lambda that returns a value.
    auto report = [&] {
        n.w.click("Cmd_Word");
        EXPECT_TRUE(n.w.f().state().report.document);
        return n.w.f().state().report.document->paragraphs;
    };
    const std::vector<vindral::ReportParagraph> off = report();
    ASSERT_FALSE(off.empty());
    EXPECT_EQ(off.back().text, "Lp(А) = 55 дБ(А)"); // the report ends as it always does

    normcheck::setOn(n.w.f(), true);
    normcheck::typePermittedVx(n.w.f(), loc(0.8));
    normcheck::chooseNoise(n.w.f(), "залы");
    const std::vector<vindral::ReportParagraph> on = report();
    // Also guards the loop below, which reads both reports with the same index.
    ASSERT_GT(on.size(), off.size());
    // The same paragraphs, but the chart of the levels gains the limit curve
    // of the chosen noise row (with no correction: the row's own values).
    for (size_t i = 0; i < off.size(); ++i) {
        // Paragraphs without a chart have to be equal in full, text and format alike. Those with a
        // chart are compared by parts, because the limits are meant to differ.
        if (!off[i].chart) {
            EXPECT_EQ(off[i], on[i]) << i;
            continue;
        }
        EXPECT_FALSE(off[i].chart->limits);
        ASSERT_TRUE(on[i].chart && on[i].chart->limits);
        EXPECT_EQ(on[i].chart->levels, off[i].chart->levels);
        EXPECT_EQ(on[i].chart->levels[8], 55);
        const auto e = normcheck::evaluate(n.w.f());
        ASSERT_TRUE(e.noise);
        EXPECT_EQ((*on[i].chart->limits)[0], e.noise->bands[0]);
        EXPECT_EQ((*on[i].chart->limits)[8], e.noise->dBA);
    }
    // Whatever follows the length of the plain report is the norm section: an empty paragraph, the
    // heading, then the result and source lines.
    std::vector<vindral::ReportParagraph> section(on.begin() + off.size(), on.end());
    ASSERT_GE(section.size(), 2u);
    EXPECT_EQ(section[0].text, "");
    EXPECT_EQ(section[1].text, "Проверка по нормам");
    EXPECT_EQ(section[1].size, 16);
    EXPECT_TRUE(section[1].underline);
    EXPECT_EQ(section[1].align, vindral::ReportAlign::Center);
    QStringList lines;
    for (size_t i = 2; i < section.size(); ++i) {
        EXPECT_EQ(section[i].size, 14);
        EXPECT_FALSE(section[i].bold || section[i].underline);
        lines << section[i].text;
    }
    const QString point = QLocale().decimalPoint();
    // Each excess is the shown value less its limit: 0,87 − 0,8 = 0,07 for Vx and 51 − 45 = 6 at
    // 250 Hz. Vx and Δtx each have their own source line, while the nine noise lines share one
    // after the last of them.
    const QStringList expected = {
        "Vx = 0" + point + "87 м/с: превышение на 0" + point + "07 м/с (допустимо 0" + point +
            "8 м/с)",
        "Источник: значение пользователя: K·vн по действующим нормам",
        "Δtx = -1 °C: в норме (допустимо 1 °C)",
        "Источник: Документ Т, таблица 1; допустимые, жилые, в зоне прямого воздействия струи, "
        "охлажденный воздух, Δt2",
        "Lp(63 Гц) = 51 дБ: превышение на 1 дБ (допустимо 50 дБ)",
        "Lp(125 Гц) = 51 дБ: в норме (допустимо 55 дБ)",
        "Lp(250 Гц) = 51 дБ: превышение на 6 дБ (допустимо 45 дБ)",
        "Lp(500 Гц) = 50 дБ: превышение на 1 дБ (допустимо 49 дБ)",
        "Lp(1000 Гц) = 49 дБ: в норме (допустимо 52 дБ)",
        "Lp(2000 Гц) = 48 дБ: превышение на 8 дБ (допустимо 40 дБ)",
        "Lp(4000 Гц) = 46 дБ: превышение на 2 дБ (допустимо 44 дБ)",
        "Lp(8000 Гц) = 45 дБ: в норме (допустимо 60 дБ)",
        "Lp(А) = 55 дБ(А): превышение на 1 дБ(А) (допустимо 54 дБ(А))",
        "Источник: Документ Ш3; залы",
    };
    EXPECT_EQ(lines, expected);

    normcheck::setOn(n.w.f(), false);
    // Switching off restores the plain report completely, with the limit curve gone from the chart
    // as well as the section from the end.
    EXPECT_EQ(report(), off);
}

TEST(NormCheck, ReportOfThePressureLossOnlyModeEndsWithTheSectionToo)
{
    NormWindow n(kNorms, nullptr, valve());
    normcheck::setOn(n.w.f(), true);
    // The report is asked for without any calculation before it, so the noise norm has no result
    // to judge.
    n.w.click("Cmd_Word");
    ASSERT_TRUE(n.w.f().state().report.document);
    const auto& p = n.w.f().state().report.document->paragraphs;
    ASSERT_GE(p.size(), 5u);
    // Counted from the end: the last line of the ordinary report, an empty paragraph, the heading,
    // one noise line and its source.
    EXPECT_TRUE(p[p.size() - 5].text.startsWith("Потери полного давления P = "));
    EXPECT_EQ(p[p.size() - 4].text, "");
    EXPECT_EQ(p[p.size() - 3].text, "Проверка по нормам");
    // The noise has a norm and was not calculated: said so, not "в норме".
    EXPECT_EQ(p[p.size() - 2].text,
              "Lp(А): не проверено: акустический расчет не выполнен (допустимо 40 дБ(А))");
    EXPECT_EQ(p.back().text, "Источник: Документ Ш; комнаты");
}

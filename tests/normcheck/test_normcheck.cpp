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

const QByteArray kNorms =
    "# для проверки\n"
    "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
    "температура | оптимальные | любые | 1 | 1,5 | 0,8 | 1,5 | Документ Т, таблица 1\n"
    "шум | комнаты | 79 63 52 45 39 35 32 30 28 | 40 | Документ Ш\n"
    "шум | кабинеты | 86 71 61 54 49 45 42 40 38 | 50 | Документ Ш2\n";

// A number as the current locale writes it.
QString loc(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 10);
}

struct NormWindow {
    explicit NormWindow(const QByteArray& norms = kNorms, vindral::SettingsStore* store = nullptr)
        : w({listModel("Решетка 1", "Решетки")}, {{"norms/normy.txt", norms}}, store)
    {
        EXPECT_TRUE(w.started) << w.startError.toStdString();
        w.pickSized("Решетки", "Решетка 1");
    }
    // The worked example of scheme А: a = 5 m gives Vx 0,87 and, with t0 = 17 °C
    // (Δt0 = −5), Δtx −1.
    void run(const QString& t0 = "17")
    {
        w.type("TxtBx_Ish_a", "5");
        w.type("TxtBx_Ish_t0", t0);
        w.click("Cmd_Start");
    }
    normcheck::Evaluation eval() const { return normcheck::evaluate(*w.form); }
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

    normcheck::typePermittedVx(n.w.f(), loc(0.87));
    EXPECT_EQ(n.verdict("TxtBx_Vx"), "в норме");
    normcheck::typePermittedVx(n.w.f(), loc(0.8));
    EXPECT_EQ(n.verdict("TxtBx_Vx"), "превышение на " + loc(0.07).toStdString() + " м/с");
    EXPECT_EQ(n.item("TxtBx_Vx")->mark, "▲");
    normcheck::typePermittedVx(n.w.f(), "быстро");
    EXPECT_EQ(n.verdict("TxtBx_Vx"),
              "не проверяется: допустимая скорость «быстро» не является положительным числом");

    normcheck::chooseZone(n.w.f(), Zone::Outside);
    EXPECT_EQ(n.verdict("TxtBx_dtx"), "превышение на " + loc(0.5).toStdString() + " °C");
    ASSERT_TRUE(normcheck::chooseTemperature(n.w.f(), "оптимальные", "любые"));
    EXPECT_EQ(n.verdict("TxtBx_dtx"), "в норме");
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
    EXPECT_EQ(n.eval().items.size(), 2u);
    n.w.type("TxtBx_Ish_h", "6"); // clears the results
    EXPECT_TRUE(n.eval().items.empty());

    // Isothermal: no excess temperature is shown, so none is judged.
    n.w.type("TxtBx_Ish_t0", "22");
    n.w.click("Cmd_Start");
    ASSERT_TRUE(n.w.checked("Chk_Iztrm"));
    EXPECT_FALSE(n.item("TxtBx_dtx"));
    EXPECT_TRUE(n.item("TxtBx_Vx"));
}

TEST(NormCheck, ChangesNothingTheWindowShows)
{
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
        SCOPED_TRACE(onControls[i].name.toStdString());
        EXPECT_EQ(onControls[i].text, offControls[i].text);
        EXPECT_EQ(onControls[i].caption, offControls[i].caption);
        EXPECT_EQ(onControls[i].tooltip, offControls[i].tooltip);
        EXPECT_EQ(onControls[i].visible, offControls[i].visible);
    }
}

TEST(NormCheck, NoiseLevelsBandByBandWithTheCorrection)
{
    NormWindow n;
    normcheck::setOn(n.w.f(), true);
    // The levels as the acoustic run leaves them in the nine labels.
    const char* captions[9] = {"60", "53", "<10", "40", "35", "-", "30", "", "41"};
    for (int i = 0; i < 9; ++i)
        n.w.f().setCaption(vindral::groups::kBandLabels[i], captions[i]);

    normcheck::Evaluation e = n.eval();
    ASSERT_EQ(e.items.size(), 7u); // "-" and "" are no levels
    struct Expect {
        const char* control;
        const char* limit;
        const char* text;
    };
    const Expect plain[] = {
        {"Lbl_63", "63", "в норме"},
        {"Lbl_125", "52", "превышение на 1 дБ"},
        {"Lbl_250", "45", "в норме"},
        {"Lbl_500", "39", "превышение на 1 дБ"},
        {"Lbl_1000", "35", "в норме"},
        {"Lbl_4000", "30", "в норме"},
        {"Lbl_dBA", "40", "превышение на 1 дБ(А)"},
    };
    for (size_t i = 0; i < std::size(plain); ++i) {
        SCOPED_TRACE(plain[i].control);
        EXPECT_EQ(e.items[i].control, plain[i].control);
        EXPECT_EQ(e.items[i].limit, plain[i].limit);
        EXPECT_EQ(e.items[i].text, plain[i].text);
        EXPECT_EQ(e.items[i].source, "Документ Ш; комнаты");
    }

    normcheck::setCorrection(n.w.f(), true);
    e = n.eval();
    EXPECT_EQ(e.items[0].limit, "58");
    EXPECT_EQ(e.items[0].text, "превышение на 2 дБ");
    EXPECT_EQ(e.items[2].text, "в норме"); // <10 against 40
    EXPECT_EQ(e.items[6].limit, "35");
    EXPECT_EQ(e.items[6].text, "превышение на 6 дБ(А)");
    EXPECT_EQ(e.items[6].source,
              "Документ Ш; комнаты, с поправкой −5 дБ для шума вентиляционного оборудования");

    ASSERT_TRUE(normcheck::chooseNoise(n.w.f(), "кабинеты"));
    EXPECT_EQ(n.verdict("Lbl_dBA"), "в норме"); // 41 against 50 − 5
    EXPECT_FALSE(normcheck::chooseNoise(n.w.f(), "склады"));
}

TEST(NormCheck, UserTypedNoiseRow)
{
    NormWindow n;
    normcheck::setOn(n.w.f(), true);
    n.w.f().setCaption("Lbl_63", "60");
    n.w.f().setCaption("Lbl_dBA", "41");
    const char* own[9] = {"60", "50", "45", "40", "35", "30", "25", "20", "40"};
    for (int i = 0; i < 9; ++i)
        normcheck::typeOwnLevel(n.w.f(), i, own[i]);
    normcheck::chooseOwnNoise(n.w.f());
    EXPECT_EQ(n.verdict("Lbl_63"), "в норме");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "превышение на 1 дБ(А)");
    EXPECT_EQ(n.item("Lbl_63")->source, "значения пользователя");

    normcheck::typeOwnLevel(n.w.f(), 8, "");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "не проверяется: своя норма Lp(А) не задана");
    EXPECT_EQ(n.verdict("Lbl_63"), "не проверяется: своя норма Lp(А) не задана");
    normcheck::typeOwnLevel(n.w.f(), 8, "40" + QLocale().decimalPoint() + "5");
    EXPECT_EQ(n.verdict("Lbl_dBA"), "превышение на " + loc(0.5).toStdString() + " дБ(А)");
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
    QLocale::setDefault(QLocale(before.decimalPoint() == "," ? "en_US" : "ru_RU"));
    n.w.restart();
    EXPECT_EQ(n.w.f().state().norms.permittedVx, loc(0.25));
    QLocale::setDefault(before);

    // The user's own row and levels.
    const char* own[9] = {"60", "50", "45", "40", "35", "30", "25", "20", "40"};
    for (int i = 0; i < 9; ++i)
        normcheck::typeOwnLevel(n.w.f(), i, own[i]);
    normcheck::chooseOwnNoise(n.w.f());
    normcheck::setOn(n.w.f(), false);
    n.w.restart();
    EXPECT_FALSE(n.w.f().state().norms.on);
    EXPECT_TRUE(n.w.f().state().norms.ownNoise);
    EXPECT_EQ(n.w.f().state().norms.ownLevels[8], "40");
}

TEST(NormCheck, RememberedRowsTheFileNoLongerHasFallBackToItsFirstRows)
{
    vindral::MemorySettings store;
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
                             "\", строка 6: ожидается 9 уровней (31,5–8000 Гц), через пробел, а "
                             "указано 3.\nПроверка по нормам выключена; расчеты выполняются как "
                             "обычно.";
    ASSERT_EQ(n.w.rec.messages.size(), 1u);
    EXPECT_EQ(n.w.rec.messages[0].title, "Проверка по нормам");
    EXPECT_EQ(n.w.rec.messages[0].text, expected);
    EXPECT_FALSE(n.eval().on);
    EXPECT_FALSE(store.value("normCheck/on").toBool());
    n.w.rec.messages.clear();

    EXPECT_FALSE(normcheck::setOn(n.w.f(), true));
    ASSERT_EQ(n.w.rec.messages.size(), 1u);
    EXPECT_EQ(n.w.rec.messages[0].text, expected);
    EXPECT_FALSE(n.eval().on);
    EXPECT_TRUE(n.eval().items.empty());
    n.w.rec.messages.clear();

    n.run();
    EXPECT_TRUE(n.w.rec.messages.empty());
    EXPECT_EQ(n.w.text("TxtBx_dtx"), "-1");
    EXPECT_EQ(n.w.text("TxtBx_Vx"), loc(0.87));
    EXPECT_EQ(n.w.journal().size(), 2);

    // Mended while the program runs: switching on reads the file again.
    n.w.dir.writeFile("norms/normy.txt", kNorms);
    EXPECT_TRUE(normcheck::setOn(n.w.f(), true));
    EXPECT_TRUE(n.w.rec.messages.empty());
    EXPECT_EQ(n.eval().items.size(), 2u);
}

TEST(NormCheck, MissingNormFileIsSilentUntilTheCheckIsWanted)
{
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

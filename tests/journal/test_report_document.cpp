// The report's paragraphs, in order, with their texts and formats, built from
// what the window shows after a run of each scheme.
#include "../form/common.h"
#include "stage_messages.h"

#include "airrun/airrun.h"
#include "reportbuild/report_builder.h"
#include "reportrun/reportrun.h"

#include <QLocale>

#include <functional>

using namespace fixture;
using vindral::ReportAlign;
using vindral::ReportDocument;
using vindral::airdist::Scheme;
using vindral::airdist::StageOutput;

using expected::kJetMessage;

namespace {

// A paragraph as "<size><B><U><c|l>|<text>", a picture as its file in brackets.
QString describe(const vindral::ReportParagraph& p, bool withFormat)
{
    // A picture wins over a plot, a plot over a chart, and text is used when none of them is set.
    const QString content = p.picture ? "[" + *p.picture + "]"
                            : p.plot  ? "[trajectory]"
                            : p.chart ? "[chart]"
                                      : p.text;
    if (!withFormat)
        return content;
    // A 16 pt bold, underlined, centred title "X" gives "16BUc|X"; plain 14 pt text at the left
    // gives "14l|X". Any alignment but Center is written as "l".
    return QString::number(p.size) + (p.bold ? "B" : "") + (p.underline ? "U" : "") +
           (p.align == ReportAlign::Center ? "c" : "l") + "|" + content;
}
QStringList describe(const ReportDocument& d, bool withFormat = false)
{
    QStringList out;
    for (const auto& p : d.paragraphs)
        out << describe(p, withFormat);
    return out;
}

// A number as the window writes it under the suite's locale.
QString num(QString s)
{
    // Expected numbers are spelled with a comma, so "0,63" becomes "0.63" where the locale uses a
    // point.
    return s.replace(',', QLocale().decimalPoint());
}

// What a run of a scheme leaves on the window when its stage returned `out`:
// the stage's output applied, then the closing stage (report texts, journal).
// The stages' numbers are theirs; the report only reads what is shown.
void shownRun(Window& w, Scheme scheme, const StageOutput& out)
{
    w.f().state().air.ResultNote.clear();
    // 3 is 25 - 22, the temperatures in kT0 and kToz below; change them together.
    w.f().state().air.Ish_dt0 = 3; // t0 - tоз of the design texts, as the run reads it
    // On failure this returns from shownRun before the closing stage, but the calling test carries
    // on and compares its report.
    ASSERT_TRUE(vindral::airrun::applyStage(w.f(), scheme, out));
    vindral::airrun::closingStage(w.f());
}

// Acoustic results as the acoustic run shows them.
void shownAcoustics(Window& w, const QString& level = "45")
{
    for (const char* label : vindral::groups::kBandLabels)
        w.f().setCaption(label, level);
    // Set after the loop, so this text stands even if kBandLabels holds the same label. The value
    // differs from the bands' 45, which lets the report check tell the two apart.
    w.f().setCaption("Lbl_dBA", level == "-" ? "-" : "35");
    vindral::AcousticResult sound;
    // The texts are read back from the captions, so the stored result and the window agree. This
    // has to follow the caption changes above.
    for (int i = 0; i < 9; ++i)
        sound.levels[size_t(i)].text = w.c(vindral::groups::kBandLabels[i]).caption;
    w.f().state().acousticResult = sound;
    w.f().state().acoustic.CommaCount = 2; // "1.7, 2.2, 3.5"
}

StageOutput results(double p, std::optional<double> vx, const char* vxCaption = "Vx  =")
{
    StageOutput out;
    out.p = p;
    out.vx = vx;
    out.vxCaption = vxCaption;
    // The kind is derived from the caption, so the two cannot disagree. The match is exact,
    // including the space before "=": "Vобр =" gives ReverseFlow, any other caption gives Jet.
    out.velocityKind = QString(vxCaption) == "Vобр =" ? vindral::airdist::VelocityKind::ReverseFlow
                                                      : vindral::airdist::VelocityKind::Jet;
    return out;
}

// Inputs at their design texts.
const QString kA = "Длина модуля помещения a = 5 м";
const QString kB = "Ширина модуля помещения b = 5 м";
const QString kH = "Высота помещения h = 5 м";
const QString kH0 = "Высота установки воздухораспределителя h0 = 4 м";
const QString kHoz = "Высота обслуживаемой зоны hоз = 2 м";
// In the table below only scheme Б expects this line.
const QString kAlfa = "Угол наклона приточной струи альфа = -20 °";
const QString kL0 = "Объемный расход приточного воздуха L0 = 1000 м3/ч";
const QString kToz = "Температура обслуживаемой зоны tоз = 22 °C";
const QString kT0 = "Температура приточного воздуха t0 = 25 °C";
// Matches the loss of 20 that the cases below put into their stage output.
const QString kP = "Потери полного давления P = 20 Па";

// The paragraphs shared by the cases that have a scheme. The letter and the picture are separate
// arguments because the picture does not follow from the letter: scheme Д at the ceiling has one
// of its own.
QStringList head(const QString& letter, const QString& picture)
{
    return {"",
            "Заголовок расчета",
            "",
            "[jpg/pic.jpg]",
            "Воздухораспределитель: Р 200x100",
            "",
            "Схема " + letter,
            "[jpg/" + picture + "]"};
}
// The empty paragraph belongs to the heading here; the report in pressure-loss mode has none at
// this place.
QStringList resultsHeading()
{
    return {"", "Результаты расчета"};
}
// The value is given already rounded: a velocity of 0.6274 is expected as "0,63".
QString vxLine(const QString& v)
{
    return "Максимальная скорость приточного воздуха на входе в обслуживаемую зону Vx = " + num(v) +
           " м/с";
}
QString dtxLine(const QString& v)
{
    return "Избыточная температура приточного воздуха на входе в обслуживаемую зону dtx = " +
           num(v) + " °C";
}
QString xotrLine(const QString& v)
{
    // Distances are expected with one decimal and no trailing zero: 2.44 gives "2,4" and 1.96
    // gives "2".
    return "Расстояние до отрыва приточной струи от потолка Xотр = " + num(v) + " м";
}
// These texts do not pass through num(): the distances keep their points under any locale. The
// count of 3 nearest devices goes with the three distances listed.
QStringList acousticInputs()
{
    return {"",
            "Размеры помещения: 10 x 10 x 5 м",
            "Тип помещения: Помещение с небольшим количеством людей",
            "Количество всех воздухораспределителей в помещении: 4",
            "Количество ближайших к расчетной точке ВР, расстояние до которых Ri <= 5Rmin (Rmin - "
            "расстояние до ближайшего ВР): 3",
            "Расстояния до ближайших к расчетной точке ВР: 1.7, 2.2, 3.5 м"};
}
// The chart stands between the heading and the band levels. The double space in "1000  Гц" and the
// bands above it is part of the expected text.
QStringList acousticLevels()
{
    return {"",
            "Уровни звукового давления в октавных полосах частот: ",
            "[chart]",
            "Lp(63 Гц) = 45 дБ",
            "Lp(125 Гц) = 45 дБ",
            "Lp(250 Гц) = 45 дБ",
            "Lp(500 Гц) = 45 дБ",
            "Lp(1000  Гц) = 45 дБ",
            "Lp(2000  Гц) = 45 дБ",
            "Lp(4000  Гц) = 45 дБ",
            "Lp(8000  Гц) = 45 дБ",
            "Уровень звукового давления, скорректированный по кривой А:",
            "Lp(А) = 35 дБ(А)"};
}

// One device offers all six schemes, so each case can choose its own from the same catalog. No
// size is passed: the "200x100" in the expected device line comes from the shared fixture.
std::vector<Record> catalog()
{
    return {listModel("Р", "Решетки", {"А", "Б", "В", "Г", "Д", "Ж"})};
}

struct Case {
    const char* name;
    const char* option; // the scheme chosen
    // Called on a fresh window once the device and the scheme are chosen; it must leave the window
    // as it looks after a run.
    std::function<void(Window&)> run;
    // Contents only, without formats; those are checked in the next test.
    QStringList expected;
};

TEST(ReportDocument, ParagraphsOfEachSchemeAndResult)
{
    const Case cases[] = {
        {"В: the jet velocity, worded Vx, and its message last", "Opt_ShV",
         [](Window& w) {
             // Two decimals are expected, so 0.6274 becomes "0,63".
             StageOutput out = results(20, 0.6274);
             out.messages = {{kJetMessage}};
             shownRun(w, Scheme::V, out);
         },
         head("В", "Shema_V.jpg") + QStringList{kA, kB, kH, kH0, kHoz, kL0} + resultsHeading() +
             QStringList{kP, vxLine("0,63"), kJetMessage}},
        {"В: the reverse flow, worded Vобр", "Opt_ShV",
         [](Window& w) { shownRun(w, Scheme::V, results(20, 0.2506, "Vобр =")); },
         head("В", "Shema_V.jpg") + QStringList{kA, kB, kH, kH0, kHoz, kL0} + resultsHeading() +
             QStringList{kP, "Максимальная скорость воздуха в обратном потоке Vобр = " +
                                 num("0,25") + " м/с"}},
        {"Б: the entry point worded Xв, a kept message in its own line, acoustics", "Opt_ShB",
         [](Window& w) {
             StageOutput out = results(20, 0.41);
             out.dtx = 1.2;
             // Expected as "2,4", with one decimal, unlike the velocity.
             out.xotr = 2.44;
             out.showDistance = true;
             out.xotrCaption = "Xв = ";
             // The expected sentence speaks of the entry into the occupied zone, where the
             // Separation kind speaks of leaving the ceiling.
             out.distanceKind = vindral::airdist::DistanceKind::EntryPoint;
             out.messages = {{"Струя не достигает обслуживаемой зоны"}};
             // Empty curves are enough: the test looks only for the trajectory's place, straight
             // after the scheme's picture.
             out.plot = vindral::airdist::Plot{5, 5, {}, {}};
             shownRun(w, Scheme::B, out);
             // Acoustics show up in two places: their inputs after the air inputs, their levels
             // after the air results and the message.
             shownAcoustics(w);
         },
         head("Б", "Shema_B.jpg") + QStringList{"[trajectory]"} +
             QStringList{kA, kB, kH, kH0, kHoz, kAlfa, kL0, kToz, kT0} + acousticInputs() +
             resultsHeading() +
             QStringList{kP, vxLine("0,41"), dtxLine("1,2"),
                         "Расстояние от начала модуля до точки внедрения приточной струи в "
                         "обслуживаемую зону Xв = " +
                             num("2,4") + " м",
                         "Струя не достигает обслуживаемой зоны"} +
             acousticLevels()},
        {"А: the separation distance worded Xотр", "Opt_ShA",
         [](Window& w) {
             StageOutput out = results(20, 0.3);
             out.dtx = 0.5;
             out.xotr = 3.1;
             out.showDistance = true;
             out.xotrCaption = "Xотр = ";
             out.distanceKind = vindral::airdist::DistanceKind::Separation;
             shownRun(w, Scheme::A, out);
         },
         head("А", "Shema_A.jpg") + QStringList{kA, kH, kHoz, kL0, kToz, kT0} + resultsHeading() +
             QStringList{kP, vxLine("0,3"), dtxLine("0,5"), xotrLine("3,1")}},
        {"Д at the ceiling: Xотр, the ceiling picture", "Opt_ShD",
         [](Window& w) {
             // The room height is 5 as well, so the device sits at the ceiling and the report
             // takes Shema_Dnast.jpg. The h0 line changes to 5 m with it.
             w.type("TxtBx_Ish_h0", "5");
             StageOutput out = results(20, 0.3);
             // Rounds to 2.0 at one decimal and is expected as "2". No dtx is set, so the report
             // has no line for it.
             out.xotr = 1.96;
             out.showDistance = true;
             out.xotrCaption = "Xотр = ";
             out.distanceKind = vindral::airdist::DistanceKind::Separation;
             shownRun(w, Scheme::D, out);
         },
         head("Д", "Shema_Dnast.jpg") +
             QStringList{kA, kB, kH, "Высота установки воздухораспределителя h0 = 5 м", kHoz, kL0,
                         kToz, kT0} +
             resultsHeading() + QStringList{kP, vxLine("0,3"), xotrLine("2")}},
        {"Ж: Xотр", "Opt_ShJ",
         [](Window& w) {
             StageOutput out = results(20, 0.3);
             // A negative whole number keeps its sign and gets no decimals: "-1".
             out.dtx = -1;
             out.xotr = 1.24;
             out.showDistance = true;
             out.xotrCaption = "Xотр = ";
             out.distanceKind = vindral::airdist::DistanceKind::Separation;
             shownRun(w, Scheme::J, out);
         },
         head("Ж", "Shema_J.jpg") + QStringList{kA, kB, kH, kHoz, kL0, kToz, kT0} +
             resultsHeading() + QStringList{kP, vxLine("0,3"), dtxLine("-1"), xotrLine("1,2")}},
        {"Г: a and b hidden, the inputs start at h", "Opt_ShG",
         [](Window& w) {
             StageOutput out = results(20, 0.35);
             // dtx is set but no distance, so the results end with the temperature line.
             out.dtx = 0.8;
             shownRun(w, Scheme::G, out);
         },
         head("Г", "Shema_G.jpg") + QStringList{kH, kH0, kHoz, kL0, kToz, kT0} + resultsHeading() +
             QStringList{kP, vxLine("0,35"), dtxLine("0,8")}},
        {"isothermal jet: no temperatures, the switch named", "Opt_ShA",
         [](Window& w) {
             // The switch is on before the run. One line naming it takes the place of both
             // temperatures, although shownRun still sets a difference of 3.
             w.click("Chk_Iztrm");
             shownRun(w, Scheme::A, results(20, 0.3));
         },
         head("А", "Shema_A.jpg") + QStringList{kA, kH, kHoz, kL0, "Изотермическая струя"} +
             resultsHeading() + QStringList{kP, vxLine("0,3")}},
        {"a refusal: no velocity line, the refusal text last", "Opt_ShV",
         [](Window& w) {
             StageOutput out;
             // vx stays unset, so the pressure loss is followed directly by the refusal.
             out.p = 20;
             out.messages = {{"Воздухораспределитель установлен ниже половины высоты помещения"}};
             shownRun(w, Scheme::V, out);
         },
         head("В", "Shema_V.jpg") + QStringList{kA, kB, kH, kH0, kHoz, kL0} + resultsHeading() +
             QStringList{kP, "Воздухораспределитель установлен ниже половины высоты помещения"}},
        {"acoustic results blanked by an input change: no acoustic paragraphs", "Opt_ShG",
         [](Window& w) {
             shownRun(w, Scheme::G, results(20, 0.35));
             shownAcoustics(w);
             // Typed after the results are shown: the change drops the acoustic inputs and levels
             // from the report but leaves the air results in it.
             w.type("TxtBx_NVR", "5");
         },
         head("Г", "Shema_G.jpg") + QStringList{kH, kH0, kHoz, kL0, kToz, kT0} + resultsHeading() +
             QStringList{kP, vxLine("0,35")}},
        {"no acoustic data for the device (\"-\"): no acoustic paragraphs", "Opt_ShG",
         [](Window& w) {
             shownRun(w, Scheme::G, results(20, 0.35));
             // Every level caption becomes "-", the A-weighted one included, and the acoustic
             // inputs disappear along with the levels.
             shownAcoustics(w, "-");
         },
         head("Г", "Shema_G.jpg") + QStringList{kH, kH0, kHoz, kL0, kToz, kT0} + resultsHeading() +
             QStringList{kP, vxLine("0,35")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that a typed height or the isothermal switch does not
        // carry over into the next one.
        Window w(catalog());
        w.pickSized("Решетки", "Р");
        w.click(c.option);
        c.run(w);
        EXPECT_EQ(describe(vindral::reportrun::buildReport(w.f())), c.expected);
    }
}

TEST(ReportDocument, FormatsFollowTheTitleTheHeadingAndTheBody)
{
    Window w(catalog());
    w.pickSized("Решетки", "Р");
    w.click("Opt_ShG");
    // An empty title must not drop its paragraph, or the positions checked below would shift by
    // one.
    w.type("Txt_Titl", "");
    StageOutput out = results(20, 0.35);
    out.messages = {{"Сообщение"}};
    shownRun(w, Scheme::G, out);
    shownAcoustics(w);

    const ReportDocument doc = vindral::reportrun::buildReport(w.f());
    EXPECT_EQ(doc.title, "");
    // The header picture is a field of the document and not one of its paragraphs, so it is absent
    // from the list below.
    EXPECT_EQ(doc.headerPicture, "jpg/shapka.png");
    const QStringList got = describe(doc, true);
    // The first nine paragraphs, up to the first input; scheme Г starts its inputs at h.
    const QStringList want = {
        "14l|",
        "16BUc|", // an empty title is still a bold, underlined paragraph
        "16BUc|",    "16BUc|[jpg/pic.jpg]", "14l|Воздухораспределитель: Р 200x100",
        "14l|",      "14c|Схема Г",         "14c|[jpg/Shema_G.jpg]",
        "14l|" + kH,
    };
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(got.mid(0, want.size()), want);
    const qsizetype heading = got.indexOf("16Uc|Результаты расчета");
    // indexOf gives -1 when the heading is missing, and this stop also keeps the index heading - 1
    // below valid.
    ASSERT_GT(heading, 0);
    EXPECT_EQ(got[heading - 1], "14l|");
    // Everything else is 14 pt regular, left.
    // ... but the chart of the levels, centred like the pictures.
    const qsizetype chart = got.indexOf("14c|[chart]");
    // Also fails when there is no chart, since -1 is not greater than the heading's index.
    EXPECT_GT(chart, heading);
    // Starts after the nine paragraphs already compared. Only the first heading and the first
    // chart are exempt, so a second one of either would fail here.
    for (qsizetype i = want.size(); i < got.size(); ++i) {
        if (i != heading && i != chart) {
            EXPECT_TRUE(got[i].startsWith("14l|")) << got[i].toStdString();
        }
    }
    // The A-weighted level closes the report, so the stage's message comes before the acoustic
    // levels.
    EXPECT_EQ(got.last(), "14l|Lp(А) = 35 дБ(А)");
}

TEST(ReportDocument, PressureLossOnlyMode)
{
    // Six empty scheme names leave the device with no scheme to offer, which is what puts the
    // window in this mode.
    Record valve = listModel("К 200", "Клапаны", {"", "", "", "", "", ""}, {"d200"});
    Window w({valve});
    w.pickSized("Клапаны", "К 200");
    ASSERT_EQ(w.sel().SchemesOffered, 0.0f);
    w.type("TxtBx_L_BS", "800");
    // A real calculation through the button, where the tests above apply a prepared stage output.
    w.click("Cmd_Start");
    ASSERT_TRUE(w.rec.messages.empty());
    // Read from the window, so the test checks that the report repeats the shown loss without
    // fixing its value.
    const QString loss = w.text("TxtBx_P_BS");
    ASSERT_FALSE(loss.isEmpty());
    shownAcoustics(w); // the mode reports no acoustics

    // No scheme, no room sizes and no temperatures: the flow is the only input, and the heading
    // follows it without an empty paragraph.
    EXPECT_EQ(describe(vindral::reportrun::buildReport(w.f()), true),
              (QStringList{"14l|", "16BUc|Заголовок расчета", "16BUc|", "16BUc|[jpg/pic.jpg]",
                           "14l|Воздухораспределитель: К 200 d200",
                           "14l|Объемный расход приточного воздуха L0 = 800 м3/ч",
                           "16Uc|Результаты расчета",
                           "14l|Потери полного давления P = " + loss + " Па"}));
}

} // namespace

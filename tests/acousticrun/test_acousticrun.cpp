// "Расчет акустики" through the window: every kind of model, the solid angle,
// the configured device's coefficients, the journal row and header rule, and
// the refusals.
#include "../form/common.h"

#include "acousticrun/acousticrun.h"
#include "journal/journal.h"

#include <QLocale>

using namespace fixture;

namespace {

// Nine captions in the order of captions(): eight bands, then dBA. A band is the 50 dB of sound
// power plus its room term for Ω = 2π, rounded. At 63 Hz 50 + 0.276 shows as 50, at 1000 Hz 50 −
// 1.450 = 48.55 shows as 49, at 8000 Hz 50 − 6.484 = 43.516 shows as 44.
const QStringList kStartUpLevels2Pi = {"50", "50", "50", "50", "49", "47", "45", "44", "54"};

// A model with acoustic data in every set: flow slope a, level constant
// b = b0 + 10·(p − 1) + 5 with a box, area constant c = 30. With a = 10 and
// L0 = 1000 m³/h a list size of jet-form position 1 without box has
// Lw = 50 dB in every band.
Record acousticModel(const QString& model, const QStringList& codes, const QString& sizeName,
                     float a = 10, float b0 = 20)
{
    Record r = listModel(model, "Воздухораспределители", codes, {sizeName});
    Row& row = r.rows[0];
    using layout::AcousticSet;
    // All eight sets, four jet-form positions with and without box, get different level constants,
    // so a shown level tells which set was read. With b0 = 20, position 2 without box has b = 30
    // and gives 10·lg 1000 + 30 = 60 dB; position 1 with box has b = 25 and gives 55 dB.
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                row.set(layout::acoustic(p, box, AcousticSet::FlowSlope, i), QString::number(a));
                row.set(layout::acoustic(p, box, AcousticSet::LevelConst, i),
                        QString::number(b0 + 10 * (p - 1) + (box ? 5 : 0)));
                // The area constant takes the place of b for an A × B size. It differs from b0 =
                // 20, so a mix-up of the two moves the result by 10 dB.
                row.set(layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

// Pressure-loss-only: field 14 holds the solid angle 2 (in π).
Record lossOnly(const QString& model = "Клапан", const QString& size = "d200")
{
    // The first of the six codes lands in field 14, the same field that layout::solidAngle(1)
    // addresses. Tests that need another angle overwrite it there.
    return acousticModel(model, {"2", "", "", "", "", ""}, size);
}

// Reads the labels in the order of kBandLabels, so a whole run can be compared with one list and a
// level under the wrong band fails as well.
QStringList captions(const Window& w)
{
    QStringList out;
    for (const char* label : vindral::groups::kBandLabels)
        out << w.c(label).caption;
    return out;
}

// Nine empty strings. A QString without content equals an empty caption, so this matches labels
// that have been blanked.
QStringList blank()
{
    return QStringList(9, QString());
}

// Holds the window of the current test. It stays empty until start() is called or the test makes a
// window itself, so no helper may use it earlier.
struct AcousticRun : ::testing::Test {
    std::unique_ptr<Window> w;
    // Replaces the window with a new one, so journal, messages and inputs begin again and a test
    // may call this once per case. pickSized also settles the size, which a list model needs
    // before an acoustic run; pick alone leaves it open. A failed ASSERT leaves only this helper,
    // not the calling test.
    void start(const std::vector<Record>& recs, const QString& model)
    {
        w = std::make_unique<Window>(recs);
        ASSERT_TRUE(w->started);
        w->pickSized("Воздухораспределители", model);
    }
    // One message of the acoustic run; the messages are then forgotten.
    void expectRefusal(const char* why)
    {
        SCOPED_TRACE(why);
        // Exactly one message is required, so a second one raised by the same click fails too. The
        // size is checked before element 0 is read.
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_EQ(w->rec.messages[0].title, vindral::acousticrun::kTitle);
        EXPECT_FALSE(w->rec.messages[0].text.isEmpty());
        // Without this the next refusal in the same window would count two messages.
        w->rec.messages.clear();
    }
};

TEST_F(AcousticRun, EveryKindOfModelShowsTheNineLevels)
{
    // prepare runs between choosing the model and the acoustic click, for models that need an air
    // calculation or an input first. It is a plain function pointer, so the lambdas below must not
    // capture anything.
    struct Case {
        const char* name;
        Record record;
        void (*prepare)(Window&);
        QStringList levels;
    };
    Record widthHeight = lossOnly("Решетка AB");
    // The marker in place of a size name makes the run take the size from the A and B boxes, which
    // still hold their start-up values here.
    widthHeight.rows[0].set(layout::kSizeName, layout::kWidthHeightMarker);
    // Length entry with a = 20: 2500 mm are 2.5 sections of 1000 mm, or five
    // of 500 mm for the "ЗУК" series.
    Record length = acousticModel("Щель", {"2", "", "", "", "", ""}, layout::kLengthMarker, 20);
    // With n sections each one gets 1/n of the flow, which changes the level by −a·lg n, and the
    // sum of the sections adds 10·lg n. For a = 10 the two cancel and the length would not show at
    // all. With a = 20, 2.5 sections give 20·lg 400 + 20 + 3.979 = 76.02 dB, five sections 20·lg
    // 200 + 20 + 6.990 = 73.01 dB.
    Record halfLength =
        acousticModel("ВЗУК 1", {"2", "", "", "", "", ""}, layout::kLengthMarker, 20);
    // The list model offers supply scheme А, so it needs the air calculation first; the others
    // take their solid angle from field 14. Ω = π doubles the share of direct sound: the 63 Hz
    // term rises from 0.276 to 0.669 and the label from 50 to 51.
    const Case cases[] = {
        {"list, scheme А (Ω = π)",
         acousticModel("Решетка", {"А", "", "", "", "", ""}, "200x100"),
         [](Window& w) { w.click("Cmd_Start"); },
         {"51", "51", "51", "50", "49", "48", "46", "45", "55"}},
        {"pressure-loss-only list", lossOnly(), [](Window&) {}, kStartUpLevels2Pi},
        // 600 × 300 mm: 30 + 10·3 + 20·lg 0.18 = 45.105 dB.
        {"A × B",
         widthHeight,
         [](Window&) {},
         {"45", "46", "45", "45", "44", "42", "40", "39", "49"}},
        {"length 2500 mm",
         length,
         [](Window& w) { w.type("TxtBx_Dlina", "2500"); },
         {"76", "76", "76", "76", "75", "73", "71", "70", "80"}},
        {"ЗУК length 2500 mm",
         halfLength,
         [](Window& w) { w.type("TxtBx_Dlina", "2500"); },
         {"73", "73", "73", "73", "72", "70", "68", "67", "77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({c.record}, c.record.model);
        c.prepare(*w);
        w->click("Cmd_StartAkust");
        // The streamed text is evaluated only when the assertion fails, that is when there is a
        // message to read.
        ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
        EXPECT_EQ(captions(*w), c.levels);
        QStringList columns;
        // A journal column is four characters wide, so "51" becomes "  51". The row must end with
        // the very numbers on the labels.
        for (const QString& level : c.levels)
            columns << level.rightJustified(4);
        EXPECT_TRUE(w->journal().last().endsWith("|" + columns.join('|')))
            << w->journal().last().toStdString();
    }
}

TEST_F(AcousticRun, RowOfTheStartUpInputs)
{
    start({lossOnly()}, "Клапан");
    w->click("Cmd_StartAkust");
    ASSERT_TRUE(w->rec.messages.empty());
    const QString row = w->journal().last();
    // Flow, room dimensions, room type counted from 1, n, the distance list and the nine levels.
    // The list is right-aligned in 58 characters: 45 blanks and the 13 characters of "1.7, 2.2,
    // 3.5".
    EXPECT_EQ(row, " 1000|  10x  10x   5|      1|     4|" + QString(45, ' ') +
                       "1.7, 2.2, 3.5|  50|  50|  50|  50|  49|  47|  45|  44|  54");
    // Two commas mean three distances. Distances is counted from 1, so the last one has index 3.
    EXPECT_EQ(w->f().state().acoustic.CommaCount, 2);
    EXPECT_EQ(w->f().state().acoustic.Distances[3], 3.5f);

    // The list is journalled as parsed: blanks around it removed.
    w->type("TxtBx_SpskR", "  3 ");
    // Index 4 of the room types appears as 5 in the journal row. The single character "3" then
    // needs 57 blanks to fill the 58 of its column.
    w->choose(vindral::groups::kRoomType, vindral::roomTypes()[4]);
    w->click("Cmd_StartAkust");
    EXPECT_TRUE(w->journal().last().startsWith(" 1000|  10x  10x   5|      5|     4|" +
                                               QString(57, ' ') + "3|"))
        << w->journal().last().toStdString();
    EXPECT_EQ(w->f().state().acoustic.CommaCount, 0);
}

// A list that holds ";" is read as every input box reads numbers; its items
// are counted as distributors like those of a comma list.
TEST_F(AcousticRun, ASemicolonListReadsRegionalNumbers)
{
    // The text is built with the decimal point of the default locale, so the test holds whether
    // that is a comma or a full stop.
    const QString dp = QLocale().decimalPoint();
    start({lossOnly()}, "Клапан");
    w->type("TxtBx_SpskR", "1.7, 2.2");
    w->click("Cmd_StartAkust");
    // Reference for the semicolon list below: the same two distances, written with full stops as a
    // comma list requires, must give the same nine levels.
    const QStringList commaLevels = captions(*w);
    ASSERT_TRUE(w->rec.messages.empty());

    w->type("TxtBx_SpskR", "1" + dp + "7; 2" + dp + "2");
    w->click("Cmd_StartAkust");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    EXPECT_EQ(captions(*w), commaLevels);
    // Counts the separators of the list, here one semicolon. A comma locale puts two decimal
    // commas in "1,7; 2,2", and they must not be counted.
    EXPECT_EQ(w->f().state().acoustic.CommaCount, 1);
    EXPECT_EQ(w->f().state().acoustic.Distances[1], 1.7f);
    EXPECT_EQ(w->f().state().acoustic.Distances[2], 2.2f);
    // The journal keeps the list as it was typed, with the regional decimal point. The blank
    // before it and the bar after it show that the whole list stands right-aligned in its column.
    EXPECT_TRUE(w->journal().last().contains(" 1" + dp + "7; 2" + dp + "2|"));

    struct Case {
        QString list;
        const char* says;
    };
    const QString other = dp == "," ? "." : ",";
    // The message names the position and text of the first bad item: in the first case both items
    // are wrong and item 1 is reported. "4;" has an empty second item, which is refused as not
    // being a number.
    const Case refused[] = {
        {"1" + other + "7; 2" + other + "2",
         dp == "," ? "Расстояние 1 в списке, «1.7», не является числом"
                   : "Расстояние 1 в списке, «1,7», не является числом"},
        {"4; x", "Расстояние 2 в списке, «x», не является числом"},
        {"4;", "Расстояние 2 в списке, «», не является числом"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.list.toStdString());
        // Taken again for each case, since all refusals run in one window. The messages are
        // cleared at the end of the loop for the same reason.
        const QStringList journal = w->journal();
        w->type("TxtBx_SpskR", c.list);
        w->click("Cmd_StartAkust");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_TRUE(w->rec.messages[0].text.contains(QString::fromUtf8(c.says)))
            << w->rec.messages[0].text.toStdString();
        EXPECT_EQ(captions(*w), blank());
        EXPECT_EQ(w->journal(), journal);
        w->rec.messages.clear();
    }
}

// The levels belong to the size they were calculated for: choosing another
// one blanks them, so that neither the report nor the norm check puts the
// old noise beside the new size's air results.
TEST_F(AcousticRun, ChoosingAnotherSizeBlanksTheLevels)
{
    // Both rows have the same coefficients and differ only in the size name. The blank labels must
    // therefore come from the choice itself, not from a difference in the results.
    Record two = acousticModel("Решетка", {"А", "", "", "", "", ""}, "300x150");
    two.rows.push_back(two.rows[0]);
    two.rows[1].set(layout::kSizeName, "400x200");
    start({two}, "Решетка");
    w->click("Cmd_Start");
    w->click("Cmd_StartAkust");
    // Makes sure there are levels to lose; with labels that were never filled the check after the
    // choice would pass for nothing.
    ASSERT_FALSE(w->c("Lbl_dBA").caption.isEmpty());
    w->choose("Cmb_Tprzmr", "400x200");
    EXPECT_EQ(captions(*w), blank());
    w->click("Cmd_Word");
    // Needed before the optional is dereferenced in the loop below. The report is still produced
    // without levels, it just has no line for them.
    ASSERT_TRUE(w->f().state().report.document.has_value());
    for (const auto& p : w->f().state().report.document->paragraphs)
        EXPECT_FALSE(p.text.startsWith("Lp(А) =")) << p.text.toStdString();
}

TEST_F(AcousticRun, PreconditionInTheAirDistributionMode)
{
    // Scheme А puts the model in the mode where the air results must exist before the acoustic
    // run. Title and text are compared in full here, whereas expectRefusal asks only for the run's
    // own title and some text.
    start({acousticModel("Решетка", {"А", "", "", "", "", ""}, "200x100")}, "Решетка");
    const QStringList journal = w->journal();
    w->click("Cmd_StartAkust");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_EQ(w->rec.messages[0].title, "Воздухораспределение не посчитано");
    EXPECT_EQ(w->rec.messages[0].text, "Необходимо произвести расчет воздухораспределения");
    EXPECT_EQ(captions(*w), blank());
    EXPECT_EQ(w->journal(), journal);
    w->rec.messages.clear();

    w->click("Cmd_Start");
    w->click("Cmd_StartAkust");
    EXPECT_TRUE(w->rec.messages.empty());
    EXPECT_FALSE(w->c("Lbl_dBA").caption.isEmpty());

    // A new flow clears ΔP and the levels: the precondition holds again.
    w->type("TxtBx_Ish_L", "900");
    // Typing the flow is enough to blank the labels, before any button is clicked. The refusal
    // that follows is the only message, as the earlier one was cleared.
    EXPECT_EQ(captions(*w), blank());
    w->click("Cmd_StartAkust");
    EXPECT_EQ(w->rec.messages.size(), 1u);
}

TEST_F(AcousticRun, JournalHeaderRule)
{
    using vindral::journal::kAcousticHeader;
    using vindral::journal::kAirHeader;
    start({lossOnly()}, "Клапан");
    // Names each journal line by its kind. The headers must be compared first: the acoustic header
    // is itself 139 characters long, so the length test alone would take it for a row. A line that
    // is neither a header nor 139 long counts as an air row.
    auto kinds = [this] {
        QStringList k;
        for (const QString& line : w->journal())
            k << (line == kAirHeader        ? "AirHeader"
                  : line == kAcousticHeader ? "AcousticHeader"
                  : line.size() == 139      ? "AcousticRow"
                                            : "AirRow");
        return k;
    };
    w->click("Cmd_Start");
    w->click("Cmd_StartAkust");
    w->click("Cmd_StartAkust");
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty());
    // A header appears only where the kind of run changes, so the second acoustic run in
    // succession adds just its row. The first air run adds no second air header to the one the
    // journal opens with.
    EXPECT_EQ(kinds(), QStringList({"AirHeader", "AirRow", "AcousticHeader", "AcousticRow",
                                    "AcousticRow", "AirHeader", "AirRow"}));
    EXPECT_EQ(kAcousticHeader.size(), 139);

    w->click("Cmd_Clear");
    w->click("Cmd_StartAkust");
    // After clearing, an acoustic run starts the journal with its own header; no air header is
    // left in front of it.
    EXPECT_EQ(kinds(), QStringList({"AcousticHeader", "AcousticRow"}));
    w->click("Cmd_Clear");
    w->click("Cmd_Start");
    EXPECT_EQ(kinds(), QStringList({"AirHeader", "AirRow"}));
}

TEST_F(AcousticRun, InputChangesBlankTheLevelsAndKeepTheJournal)
{
    start({lossOnly()}, "Клапан");
    // Each round must begin with the start-up levels on the labels. This also proves that the
    // previous round put its input back as it was.
    auto refill = [this] {
        w->click("Cmd_StartAkust");
        ASSERT_EQ(captions(*w), kStartUpLevels2Pi);
    };
    for (const char* box : vindral::groups::kAcousticInputs) {
        SCOPED_TRACE(box);
        refill();
        const QStringList journal = w->journal();
        const QString old = w->text(box);
        // One added blank changes the text but not the number in it, so the labels are blanked by
        // the edit as such and not by a new value.
        w->type(box, old + " ");
        EXPECT_EQ(captions(*w), blank());
        EXPECT_EQ(w->journal(), journal);
        w->type(box, old);
    }
    refill();
    w->choose(vindral::groups::kRoomType, vindral::roomTypes()[1]);
    EXPECT_EQ(captions(*w), blank());
    w->click("Cmd_StartAkust");
    // Divisor 10 instead of 20: twice the room constant, less reflected sound.
    EXPECT_FALSE(w->c("Lbl_1000").caption.isEmpty());
    EXPECT_NE(captions(*w), kStartUpLevels2Pi);
}

// Jet-form position 2 radiates into 1.5π, position 1 gives no number.
Record jetFormModel(const QString& solidAngle1)
{
    // Field 14 gets the caller's text in place of the 2 that lossOnly wrote.
    Record r = lossOnly("Плафон");
    r.rows[0]
        .set(layout::solidAngle(1), solidAngle1)
        .set(layout::jetFormCaption(1), "Пол. 1")
        .set(layout::jetFormCaption(2), "Пол. 2")
        .set(layout::jetFormCaption(3), "n")
        .set(layout::jetFormCaption(4), "n")
        .set(layout::solidAngle(2), "1.5");
    return r;
}

TEST_F(AcousticRun, SolidAngleIsACatalogNumberInEveryLocale)
{
    Record model = lossOnly();
    model.rows[0].set(layout::solidAngle(1), "1.5");
    start({model}, "Клапан");
    w->click("Cmd_StartAkust");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    // The smaller angle adds a little direct sound, and rounding shows it in just two labels
    // compared with 2π: the second goes from 50 to 51 and the seventh from 45 to 46.
    EXPECT_EQ(captions(*w), QStringList({"50", "51", "50", "50", "49", "47", "46", "44", "54"}))
        << QLocale().name().toStdString();

    // The selected jet-form position's field replaces field 14, and only the
    // field used must hold a number.
    start({jetFormModel("x")}, "Плафон");
    // The frame has to be shown, because a jet-form option in a hidden frame does not choose the
    // coefficient set; position 1 would be used instead.
    ASSERT_TRUE(w->visible("Frm_RegForm"));
    w->click("Opt_RegForm2");
    // With no supply scheme on offer the solid angle has to come from the catalog fields, which is
    // the path under test.
    ASSERT_EQ(w->f().state().selection.SchemesOffered, 0.0f);
    w->click("Cmd_StartAkust");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    // Set of position 2: Lw = 60 dB.
    EXPECT_EQ(captions(*w), QStringList({"60", "61", "60", "60", "59", "57", "56", "54", "64"}));

    // Taken after the successful run, so its row is part of what the refusal must leave alone.
    // Selecting position 1 brings the "x" of field 14 into use.
    const QStringList journal = w->journal();
    w->click("Opt_RegForm1");
    w->click("Cmd_StartAkust");
    expectRefusal("field 14 is not a number");
    EXPECT_TRUE(w->journal() == journal);
    EXPECT_EQ(captions(*w), blank());
}

TEST_F(AcousticRun, ReadsTheSetAndNoiseIndexOfTheConfiguration)
{
    // A box (ζ with box ≠ 0) and a flow regulator with noise index 10 at b = 0°.
    Record model = lossOnly();
    // The box value makes the box frame appear. The regulator has a caption, a factor and a noise
    // index for jet-form 1, and its frame is asked for only after "КСР" has been selected.
    model.rows[0]
        .set(layout::zetaBox(1), "3")
        .set(layout::flowRegCaption(1), "0°")
        .set(layout::flowRegFactor(1, 1), "1")
        .set(layout::regNoise(1, 1), "10");
    start({model}, "Клапан");
    ASSERT_TRUE(w->visible("Frm_KSD"));

    w->click("Opt_KSD1"); // "Нет": the set without box, no regulator noise
    w->click("Cmd_StartAkust");
    EXPECT_EQ(captions(*w), kStartUpLevels2Pi);

    w->click("Opt_KSD2"); // "КСД": the set with box (Lw = 55 dB), no regulator noise
    w->click("Cmd_StartAkust");
    // The set with box adds 5 dB: 55 − 1.450 = 53.55 shows as 54, and 55 + 0.276 shows as 55.
    EXPECT_EQ(w->c("Lbl_1000").caption, "54");
    EXPECT_EQ(w->c("Lbl_63").caption, "55");

    w->click("Opt_KSD3"); // "КСР": the set with box and the regulator's noise
    ASSERT_TRUE(w->visible("Frm_RegRash"));
    w->click("Opt_RegRash1");
    w->click("Cmd_StartAkust");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    EXPECT_EQ(w->f().state().acoustic.RegNoiseIndex, 10.0f);
    // 63 Hz: 55 + 4.943 + 0.276; 1000 Hz: 55 + 0 − 1.450.
    EXPECT_EQ(w->c("Lbl_63").caption, "60");
    EXPECT_EQ(w->c("Lbl_1000").caption, "54");
}

TEST_F(AcousticRun, NoFlowSlopeAt1000HzShowsDashes)
{
    Record model = lossOnly();
    // Index 4 is the 1000 Hz band. The other seven slopes stay at 10, yet this one zero turns all
    // nine labels into dashes. The run is not refused: it still writes its journal row.
    model.rows[0].set(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 4), "0");
    start({model}, "Клапан");
    w->click("Cmd_StartAkust");
    EXPECT_EQ(captions(*w), QStringList(9, "-"));
    EXPECT_TRUE(w->journal().last().endsWith("|   -|   -|   -|   -|   -|   -|   -|   -|   -"));
}

TEST_F(AcousticRun, RefusalsLeaveLabelsJournalAndDistancesAsTheyWere)
{
    struct Case {
        const char* name;
        const char* box;
        QString text;
    };
    const QString dp = QLocale().decimalPoint();
    // The trailing comma leaves an empty last item that is read as distance 0, so it is refused
    // like the listed 0. The repeated list has 101 items, one more than fit. An empty n is
    // refused, while n = 0 is accepted in the run after the loop.
    const Case cases[] = {
        {"room dimension not a number", "TxtBx_Rzmr1", "abc"},
        {"room dimension with the other separator", "TxtBx_Rzmr2", dp == "," ? "2.5" : "2,5"},
        {"room dimension 0", "TxtBx_Rzmr3", "0"},
        {"negative room dimension", "TxtBx_Rzmr1", "-10"},
        {"n not a number", "TxtBx_NVR", ""},
        {"negative n", "TxtBx_NVR", "-1"},
        {"L0 not a number", "TxtBx_L_BS", "много"},
        {"L0 0", "TxtBx_L_BS", "0"},
        {"trailing comma", "TxtBx_SpskR", "1.7, 2.2,"},
        {"a distance of 0", "TxtBx_SpskR", "0, 2"},
        {"no number in the list", "TxtBx_SpskR", "далеко"},
        {"101 distances", "TxtBx_SpskR", QString("1, ").repeated(100) + "1"},
        {"levels beyond any number", "TxtBx_L_BS", "1" + QString(300, '0')},
    };
    // The flow itself still fits a double, but 1000·300 + 20 = 300020 dB means a power of 10³⁰⁰⁰²,
    // which does not. At the start-up flow the same slope gives 3020 dB, or 10³⁰², which fits, so
    // the other cases are not refused for overflow.
    Record steep = lossOnly(); // a = 1000: a flow of 10³⁰⁰ m³/h overflows
    for (int i = 0; i < 8; ++i)
        steep.rows[0].set(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, i), "1000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({steep}, "Клапан");
        w->type(c.box, c.text);
        const QStringList journal = w->journal();
        w->click("Cmd_StartAkust");
        expectRefusal(c.name);
        EXPECT_EQ(captions(*w), blank());
        EXPECT_EQ(w->journal(), journal);
        // The start-up list has two commas, so 0 shows that a refused run stores nothing of the
        // list it read.
        EXPECT_EQ(w->f().state().acoustic.CommaCount, 0);
    }
    // n = 0 is a room with only the listed distributors.
    start({lossOnly()}, "Клапан");
    w->type("TxtBx_NVR", "0");
    w->click("Cmd_StartAkust");
    EXPECT_TRUE(w->rec.messages.empty());
    EXPECT_FALSE(w->c("Lbl_dBA").caption.isEmpty());
}

TEST_F(AcousticRun, RefusalsOfTheDevice)
{
    // No model chosen.
    w = std::make_unique<Window>(std::vector<Record>{lossOnly()});
    w->click("Cmd_StartAkust");
    expectRefusal("no model");
    // The one line is the header the journal opens with.
    EXPECT_EQ(w->journal().size(), 1);

    // A list model before its size is chosen.
    w->pick("Воздухораспределители", "Клапан");
    w->click("Cmd_StartAkust");
    expectRefusal("no size");

    // A × B and length not positive.
    Record widthHeight = lossOnly("Решетка AB");
    widthHeight.rows[0].set(layout::kSizeName, layout::kWidthHeightMarker);
    Record length = lossOnly("Щель");
    length.rows[0].set(layout::kSizeName, layout::kLengthMarker);
    // Only the box that belongs to the kind of size is spoilt: A or B for the first model, the
    // length for the second. Zero, negative, empty and non-numeric text must each be refused.
    const struct {
        Record record;
        const char* box;
        const char* text;
    } sizes[] = {{widthHeight, "TxtBx_A", "0"},
                 {widthHeight, "TxtBx_B", "x"},
                 {length, "TxtBx_Dlina", "-1000"},
                 {length, "TxtBx_Dlina", ""}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.box);
        start({s.record}, s.record.model);
        w->type(s.box, s.text);
        w->click("Cmd_StartAkust");
        expectRefusal(s.box);
        EXPECT_EQ(captions(*w), blank());
    }

    // No solid angle in the catalog of a pressure-loss-only model.
    for (const char* field : {"", "2π", "0"}) {
        SCOPED_TRACE(field);
        Record model = lossOnly();
        model.rows[0].set(layout::solidAngle(1), field);
        start({model}, "Клапан");
        w->click("Cmd_StartAkust");
        expectRefusal("solid angle");
        EXPECT_EQ(w->journal().size(), 1);
    }
}

} // namespace

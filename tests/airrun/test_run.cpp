// "Считай!" through the window: inputs, modes, results, journal row, refusals.
#include "../form/common.h"

#include "../airdist/scheme_a_example.h"
#include "form/numbers.h"
#include "journal/journal.h"

#include <QLocale>

using namespace fixture;

namespace {

// A number typed as the current locale writes it.
QString loc(double v)
{
    // Group separators are left out so that a flow above 999 is plain digits. Ten significant
    // digits hide binary noise and drop trailing zeros: 0.1624 · 3600 · 10 is typed as 5846.4.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 10);
}

Record exampleModel(const QString& name = "Решетка 1")
{
    // F0 = 0.05 m², m = 5: the worked example of the scheme.
    return listModel(name, "Решетки", {"А", "", "", "", "", ""}, {"200x100"});
}

struct AirRun : ::testing::Test {
    std::unique_ptr<Window> w;
    // Replaces the window, so the messages and the journal begin afresh and a test may call this
    // once per case. A failed ASSERT in here leaves this helper but not the test that called it.
    void start(const std::vector<Record>& recs, const QString& type, const QString& model)
    {
        w = std::make_unique<Window>(recs);
        ASSERT_TRUE(w->started);
        w->pickSized(type, model);
    }
    // Entry 0 is the header: a size of 1 means that no run wrote a row, 2 that one did.
    QStringList journal() { return w->journal(); }
};

TEST_F(AirRun, SchemeAWorkedExample)
{
    start({exampleModel()}, "Решетки", "Решетка 1");
    w->type("TxtBx_Ish_a", "12");
    w->type("TxtBx_Ish_t0", "17");
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty());
    EXPECT_EQ(w->text("TxtBx_xotr"), loc(9.2));
    EXPECT_TRUE(w->visible("TxtBx_xotr"));
    EXPECT_EQ(w->text("TxtBx_Vx"), loc(0.57));
    EXPECT_EQ(w->text("TxtBx_dtx"), loc(-0.7));
    EXPECT_EQ(w->c("Lbl_xotr").caption, "Xотр = ");
    // ΔP = 0.6 · 2.5 · (0.2778 / 0.05)² = 46.3
    EXPECT_EQ(w->text("TxtBx_p"), "46");

    // The shorter module gives the other outcome of the scheme: the distance box is hidden instead
    // of showing a number, while the velocity rises from 0.57 to 0.87 and Δtx goes from -0.7 to
    // -1.
    w->type("TxtBx_Ish_a", "5");
    w->click("Cmd_Start");
    EXPECT_FALSE(w->visible("TxtBx_xotr"));
    EXPECT_EQ(w->text("TxtBx_Vx"), loc(0.87));
    EXPECT_EQ(w->text("TxtBx_dtx"), "-1");
}

TEST_F(AirRun, IsothermalSwitchComparesTexts)
{
    start({exampleModel()}, "Решетки", "Решетка 1");
    // Equal texts make the run itself tick the isothermal box, which hides Δtx but still gives a
    // velocity.
    w->type("TxtBx_Ish_t", "22");
    w->type("TxtBx_Ish_t0", "22");
    w->click("Cmd_Start");
    EXPECT_TRUE(w->checked("Chk_Iztrm"));
    EXPECT_FALSE(w->visible("TxtBx_dtx"));
    EXPECT_FALSE(w->text("TxtBx_Vx").isEmpty());

    // The first run left the box ticked, so it is cleared by hand. Now t0 has the same value as t
    // but is written with a decimal zero; the texts differ, the box stays clear and Δtx is shown
    // as 0.
    w->click("Chk_Iztrm");
    w->type("TxtBx_Ish_t0", "22" + QLocale().decimalPoint() + "0");
    w->click("Cmd_Start");
    EXPECT_FALSE(w->checked("Chk_Iztrm"));
    EXPECT_EQ(w->text("TxtBx_dtx"), "0");
}

TEST_F(AirRun, PressureLossOnlyMode)
{
    Record valve = listModel("Клапан", "Клапаны", {"2", "", "", "", "", ""}, {"d200"});
    // The loss is 0.6 · ζ · v², here 0.6 · 2.5 · 3² = 13.5, shown as 14. It goes to TxtBx_P_BS,
    // and the boxes and columns of the air calculation stay empty or get a dash.
    valve.rows[0].set(layout::kRefArea, "0.125").set(layout::zetaNoBox(1), "2.5");
    start({valve}, "Клапаны", "Клапан");
    w->type("TxtBx_L_BS", "1350"); // 3 m/s through 0.125 m²: 13.5 Pa
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty());
    EXPECT_EQ(w->text("TxtBx_P_BS"), "14");
    EXPECT_EQ(w->text("TxtBx_p"), "");
    ASSERT_EQ(journal().size(), 2);
    // Columns count from 0 here: 5 is the flow, 6 the scheme letter, 15 the loss and 16 the
    // velocity. The spaces are part of the expected text because the columns have fixed widths.
    const QStringList cols = journal()[1].split('|');
    EXPECT_EQ(cols[5], " 1350");
    EXPECT_EQ(cols[6], " -");
    EXPECT_EQ(cols[15], "    14");
    EXPECT_EQ(cols[16], "     -");
}

TEST_F(AirRun, WidthHeightAndLengthEntry)
{
    // Size "n" means typed sides, and the area cells then hold deductions in mm. The start-up
    // sides 600 and 300 less 20 each give 580 · 280 = 162400 mm², the 0.1624 m² used below.
    Record ab = listModel("Решетка AB", "Решетки", {"А", "", "", "", "", ""}, {"n"});
    ab.rows[0]
        .set(layout::kOutletArea, "20")
        .set(layout::kRefArea, "20")
        .set(layout::zetaNoBox(1), "1");
    // The two areas differ on purpose: the expected 60 Pa comes out only if the velocity is taken
    // through the reference area, 0.005 m² per section, and not through the outlet area of 0.01.
    Record slot = listModel("1ЗУКщель", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    slot.rows[0]
        .set(layout::kOutletArea, "0.01")
        .set(layout::kRefArea, "0.005")
        .set(layout::zetaNoBox(1), "1");
    start({ab, slot}, "Решетки", "Решетка AB");
    // F0 = FdP = 0.1624 m²; 10 m/s gives 60 Pa.
    w->type("TxtBx_Ish_L", loc(0.1624 * 3600 * 10));
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    EXPECT_EQ(w->text("TxtBx_p"), "60");
    EXPECT_EQ(journal().last().split('|')[1], "    600х300");

    // "ЗУК": 1200 mm = three 500-mm sections of 0.005 m².
    w->pick("Щелевые", "1ЗУКщель");
    // 1200 / 500 = 2.4 is rounded up to 3 sections, so F = 0.015 m². The typed flow then gives 10
    // m/s and 0.6 · 1 · 10² = 60 Pa.
    w->type("TxtBx_Dlina", "1200");
    w->type("TxtBx_Ish_L", loc(0.015 * 3600 * 10));
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty());
    EXPECT_EQ(w->text("TxtBx_p"), "60");
    EXPECT_EQ(journal().last().split('|')[1], "       1200");
}

TEST_F(AirRun, BoxAndRegulatorFromTheFrames)
{
    Record r = listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"s"});
    // The first index of a regulator factor matches the index of its caption, so b=30° goes with
    // 3. The two ζ cells hold the values without and with a box.
    r.rows[0]
        .set(layout::kRefArea, "0.1")
        .set(layout::zetaNoBox(1), "1")
        .set(layout::zetaBox(1), "2")
        .set(layout::flowRegCaption(1), "b=0°")
        .set(layout::flowRegCaption(2), "b=15°")
        .set(layout::flowRegCaption(3), "b=30°")
        .set(layout::flowRegFactor(1, 1), "1")
        .set(layout::flowRegFactor(2, 1), "1.5")
        .set(layout::flowRegFactor(3, 1), "3");
    start({r}, "Решетки", "Р");
    w->choose("Cmb_Tprzmr", "s");
    // 1080 / 3600 / 0.1 = 3 m/s and 0.6 · 3² = 5.4. The runs below multiply this by 1, by 2 and by
    // 2 · 3, giving 5.4, 10.8 and 32.4 before rounding to whole Pa.
    w->type("TxtBx_Ish_L", "1080"); // 3 m/s: 5.4 · ζ · KReg
    w->click("Cmd_Start");
    EXPECT_EQ(w->text("TxtBx_p"), "5");
    w->click("Opt_KSD2");
    w->click("Cmd_Start");
    EXPECT_EQ(w->text("TxtBx_p"), "11"); // ζ with box 2, KReg 1
    w->click("Opt_KSD3");
    w->click("Opt_RegRash3");
    w->click("Cmd_Start");
    EXPECT_EQ(w->text("TxtBx_p"), "32"); // 5.4 · 2 · 3 = 32.4
    EXPECT_EQ(journal().last().split('|')[2], "КСР");
    EXPECT_EQ(journal().last().split('|')[4], "  b=30°");
}

TEST_F(AirRun, ExcessTemperatureCap)
{
    Record slot = listModel("Щель", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    slot.rows[0]
        .set(layout::kOutletArea, "0.05")
        .set(layout::kRefArea, "0.05")
        .set(layout::kVelCoefFlat, "12");
    start({slot}, "Щелевые", "Щель");
    w->type("TxtBx_Ish_a", "2");
    // On the way the jet can't get further from the room temperature than it was at the outlet, so
    // the computed 3.2 is cut to 25 - 22 = 3.
    w->type("TxtBx_Ish_t0", "25"); // Δt0 = 3; the flat jet gives 3.2
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty());
    EXPECT_EQ(w->text("TxtBx_dtx"), "3");
}

TEST_F(AirRun, SentinelInBothModes)
{
    Record r = exampleModel();
    // With 111111 in the ζ cell a dash stands for the loss, both in the box and in the journal.
    r.rows[0].set(layout::zetaNoBox(1), "111111");
    Record valve = listModel("Клапан", "Клапаны", {"", "", "", "", "", ""}, {"d"});
    valve.rows[0].set(layout::zetaNoBox(1), "111111");
    start({r, valve}, "Решетки", "Решетка 1");
    w->click("Cmd_Start");
    EXPECT_EQ(w->text("TxtBx_p"), "-");
    EXPECT_EQ(journal().last().split('|')[15], "     -");

    // In the pressure-only mode the dash is in TxtBx_p, while TxtBx_P_BS holds another text, and
    // the row repeats that one.
    w->pickSized("Клапаны", "Клапан");
    w->click("Cmd_Start");
    EXPECT_EQ(w->text("TxtBx_p"), "-");
    EXPECT_NE(w->text("TxtBx_P_BS"), "-");
    EXPECT_EQ(journal().last().split('|')[15].trimmed(), w->text("TxtBx_P_BS"));
}

TEST_F(AirRun, AirRowColumns)
{
    // Two name lengths are tried: 9 characters, padded on the left to the column's 19, and 25
    // characters, which do not fit it.
    start({exampleModel(), exampleModel(QString(25, QChar(0x0416)))}, "Решетки", "Решетка 1");
    w->choose("Cmb_Tprzmr", "200x100");
    w->click("Cmd_Start");
    const QString row = journal().last();
    EXPECT_EQ(row.size(), 138);
    EXPECT_EQ(row, "          Решетка 1|    200x100|  -|                     -|      -| 1000| А|   "
                   "5|   -|   5|   -|  2|   -|  22|  25|    46|  " +
                       w->text("TxtBx_Vx") + "| " + w->text("TxtBx_dtx") + "|   -");
    // separators stand under the header's
    for (int i = 0; i < row.size(); ++i)
        if (row[i] == '|') {
            EXPECT_EQ(vindral::journal::kAirHeader[i], '|') << i;
        }

    // A long name is neither cut nor wrapped; it pushes the rest of the row to the right. 25
    // characters in a column of 19 add 6, so the row grows from 138 to 144.
    w->choose("Cmb_VidVR", QString(25, QChar(0x0416)));
    w->choose("Cmb_Tprzmr", "200x100");
    w->click("Cmd_Start");
    EXPECT_EQ(journal().last().indexOf('|'), 25);
    EXPECT_EQ(journal().last().size(), 144);
}

TEST_F(AirRun, RefusalsShowNothingAndWriteNoRow)
{
    struct Case {
        const char* name;
        const char* box;
        QString text;
        QString expectInMessage;
    };
    // Picked against the running locale, so that the text is wrong under a decimal comma and under
    // a decimal point alike.
    const QString wrongSeparator = QLocale().decimalPoint() == "," ? "2.5" : "2,5";
    const Case cases[] = {
        {"not a number", "TxtBx_Ish_a", "abc", "«a»"},
        {"wrong decimal separator", "TxtBx_Ish_hoz", wrongSeparator, "«hоз»"},
        {"empty flow", "TxtBx_Ish_L", "", "«L0»"},
        {"temperature", "TxtBx_Ish_t0", "x", "«t0»"},
        {"path not positive", "TxtBx_Ish_hoz", "20", "a + h − hоз"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case: the other inputs are back at their start-up values and the counts
        // of messages and rows start over. In the last case the path is 5 + 5 - 20 = -10 m.
        start({exampleModel()}, "Решетки", "Решетка 1");
        w->type(c.box, c.text);
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_TRUE(w->rec.messages[0].text.contains(c.expectInMessage))
            << w->rec.messages[0].text.toStdString();
        for (const char* box : resultBoxes())
            EXPECT_EQ(w->text(box), "") << box;
        EXPECT_EQ(journal().size(), 1);
    }
    // the message says which separator the locale expects
    start({exampleModel()}, "Решетки", "Решетка 1");
    // The advice must name the separator that the locale expects, not the one that was typed.
    w->type("TxtBx_Ish_a", wrongSeparator);
    w->click("Cmd_Start");
    EXPECT_TRUE(
        w->rec.messages[0].text.contains(QLocale().decimalPoint() == "," ? "запятая" : "точка"));
    EXPECT_EQ(w->rec.messages[0].title, "Исходные данные");
}

TEST_F(AirRun, RefusedDeviceData)
{
    // The refusal comes from the catalog here, not from a typed input: a zero reference area would
    // be a divisor in the velocity.
    Record noArea = exampleModel("Без площади");
    noArea.rows[0].set(layout::kRefArea, "0");
    Record slot = listModel("Щель", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    slot.rows[0]
        .set(layout::kOutletArea, "0.05")
        .set(layout::kRefArea, "0.05")
        .set(layout::kVelCoefFlat, "2");
    start({noArea, slot}, "Решетки", "Без площади");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_EQ(w->text("TxtBx_p"), "");

    // The same window goes on, so the message count reaches 2, while the journal still holds just
    // its header after both refusals.
    w->pick("Щелевые", "Щель");
    w->type("TxtBx_Dlina", "abc");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 2u);
    EXPECT_TRUE(w->rec.messages[1].text.contains("«Длина»"));
    EXPECT_EQ(journal().size(), 1);
}

TEST_F(AirRun, NoModelChosen)
{
    start({exampleModel()}, "Решетки", "Решетка 1");
    // Choosing the type again, even the same one, drops the model that start() had picked.
    w->choose("Cmb_TipVR", "Решетки");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_TRUE(w->rec.messages[0].text.contains("не выбран"));
    EXPECT_EQ(journal().size(), 1);
}

} // namespace

namespace {

// A device whose size is typed as A × B, with deductions f5 and f6 (mm).
Record typedSize(const QString& name, const QString& type, const QStringList& codes,
                 const QString& f5, const QString& f6, const QString& zeta)
{
    // The size "n" switches the record to typed sides, so f5 and f6 land in the cells that hold
    // areas in m² for a listed size.
    Record r = listModel(name, type, codes, {"n"});
    r.rows[0]
        .set(layout::kOutletArea, f5)
        .set(layout::kRefArea, f6)
        .set(layout::zetaNoBox(1), zeta);
    return r;
}

TEST_F(AirRun, NoInfiniteOrUndefinedLossIsShown)
{
    // The codes decide the mode: with six empty ones the valve is counted for pressure loss alone,
    // with А in the first place the grille goes through the air calculation.
    const QStringList none = {"", "", "", "", "", ""}, a = {"А", "", "", "", "", ""};
    Record kdr = listModel("КДР", "Клапаны", none, {"100"});
    kdr.rows[0]
        .set(layout::kOutletArea, "0.00785")
        .set(layout::kRefArea, "0.00785")
        .set(layout::zetaNoBox(1), "1");
    struct Case {
        const char* name;
        Record record;
        std::vector<std::pair<const char*, QString>> typed;
        const char* shownBox;
    };
    // Worked in doubles: 1e160 m³/h through 0.00785 m² is about 3.5e158 m/s, whose square passes
    // the limit near 1.8e308. Sides of 1e-150 mm make 1e-306 m², where 1000 m³/h gives a finite
    // 2.8e305 m/s but an infinite square. Sides of 1e-155 mm make the velocity itself infinite,
    // and zero times infinity is undefined.
    const Case cases[] = {
        {"huge flow, pressure only", kdr, {{"TxtBx_L_BS", "1e160"}}, "TxtBx_P_BS"},
        {"tiny area, pressure only",
         typedSize("КВР", "Клапаны", none, "0", "0", "0.8"),
         {{"TxtBx_A", "1e-150"}, {"TxtBx_B", "1e-150"}},
         "TxtBx_P_BS"},
        {"tiny area beside a finite velocity",
         typedSize("РВД", "Решетки", a, "0", "0", "2.6"),
         {{"TxtBx_A", "1e-150"}, {"TxtBx_B", "1e-150"}},
         "TxtBx_p"},
        {"zero ζ times an infinite velocity",
         typedSize("КВР", "Клапаны", none, "0", "0", "0"),
         {{"TxtBx_A", "1e-155"}, {"TxtBx_B", "1e-155"}},
         "TxtBx_P_BS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({c.record}, c.record.type, c.record.model);
        for (const auto& [box, text] : c.typed)
            w->type(box, text);
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_EQ(w->rec.messages[0].title, "Исходные данные");
        EXPECT_EQ(w->text(c.shownBox), "");
        // Even where the velocity is finite it stays hidden, because a loss that cannot be shown
        // refuses the whole run.
        EXPECT_EQ(w->text("TxtBx_Vx"), "");
        EXPECT_EQ(journal().size(), 1);
    }
}

TEST_F(AirRun, LengthBeyondWhatCanBeCountedIsRefused)
{
    Record slot = listModel("Щель", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    slot.rows[0].set(layout::kOutletArea, "0.05").set(layout::kRefArea, "0.05");
    // 1e300 lies beyond every built-in integer type. The second length is 2147483647.5 m, just
    // above 2147483647, the largest 32-bit signed integer, so it tests the edge of the range.
    for (const QString& length : {QString("1e300"), QString("2147483647500")}) {
        SCOPED_TRACE(length.toStdString());
        start({slot}, "Щелевые", "Щель");
        w->type("TxtBx_Dlina", length);
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_TRUE(w->rec.messages[0].text.contains("«Длина»"))
            << w->rec.messages[0].text.toStdString();
        EXPECT_EQ(w->text("TxtBx_p"), "");
        EXPECT_EQ(journal().size(), 1);
    }
}

TEST_F(AirRun, PressureOnlyModeNeedsOnlyTheReferenceArea)
{
    // A zero outlet area is no obstacle in this mode, since the loss is taken through the
    // reference area: again 3 m/s and 13.5 Pa.
    Record valve = listModel("Клапан", "Клапаны", {"", "", "", "", "", ""}, {"d200"});
    valve.rows[0]
        .set(layout::kOutletArea, "0")
        .set(layout::kRefArea, "0.125")
        .set(layout::zetaNoBox(1), "2.5");
    start({valve}, "Клапаны", "Клапан");
    w->type("TxtBx_L_BS", "1350");
    w->click("Cmd_Start");
    ASSERT_TRUE(w->rec.messages.empty()) << w->rec.messages[0].text.toStdString();
    EXPECT_EQ(w->text("TxtBx_P_BS"), "14");

    // The window got a copy of the record through the initializer list, so a changed cell takes
    // effect only with a new start. With the areas swapped the refusal names the reference area.
    valve.rows[0].set(layout::kOutletArea, "0.125").set(layout::kRefArea, "0");
    start({valve}, "Клапаны", "Клапан");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_TRUE(w->rec.messages[0].text.contains("Расчетная площадь"));
}

TEST_F(AirRun, AirModeSaysWhichAreaIsZeroAndWhereItComesFrom)
{
    const QStringList a = {"А", "", "", "", "", ""};
    Record noOutlet = exampleModel();
    noOutlet.rows[0].set(layout::kOutletArea, "0");
    Record noReference = exampleModel();
    noReference.rows[0].set(layout::kRefArea, "0");
    struct Case {
        const char* name;
        Record record;
        QString size; // typed A and B, "" for a list size
        QStringList inMessage;
    };
    const Case cases[] = {
        {"outlet area in the catalog", noOutlet, "", {"Площадь выпуска", "в каталоге"}},
        {"reference area in the catalog", noReference, "", {"Расчетная площадь", "в каталоге"}},
        {"sides below the deduction",
         typedSize("Решетка AB", "Решетки", a, "20", "0", "1"),
         "10",
         {"Площадь выпуска", "вычета"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({c.record}, c.record.type, c.record.model);
        // An empty size keeps the listed one. In the typed case both sides are 10 mm against a
        // deduction of 20: the product (-10) · (-10) = 100 mm² would look like a valid area, so
        // the sides have to be judged singly. The zero deduction of the reference area leaves it
        // positive, and the outlet is the one named.
        if (!c.size.isEmpty()) {
            w->type("TxtBx_A", c.size);
            w->type("TxtBx_B", c.size);
        }
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        for (const QString& part : c.inMessage)
            EXPECT_TRUE(w->rec.messages[0].text.contains(part))
                << w->rec.messages[0].text.toStdString();
        EXPECT_EQ(w->text("TxtBx_Vx"), "");
        EXPECT_EQ(journal().size(), 1);
    }
}

TEST_F(AirRun, ListModelWithoutAChosenSizeIsRefused)
{
    // Built without start(), which would choose a size as well; pick() leaves the size list
    // untouched.
    w = std::make_unique<Window>(std::vector<Record>{exampleModel()});
    w->pick("Решетки", "Решетка 1");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_TRUE(w->rec.messages[0].text.contains("Типоразмер не выбран"));
    EXPECT_EQ(w->text("TxtBx_Vx"), "");
    EXPECT_EQ(journal().size(), 1);

    // Choosing the size is all that was lacking: the same window now runs, adds no second message
    // and writes its first row.
    w->choose("Cmb_Tprzmr", "200x100");
    w->click("Cmd_Start");
    EXPECT_EQ(w->rec.messages.size(), 1u);
    EXPECT_EQ(journal().size(), 2);
    EXPECT_EQ(journal().last().split('|')[1], "    200x100");
}

TEST_F(AirRun, IsothermalSwitchComesBeforeTheInputCheck)
{
    start({exampleModel()}, "Решетки", "Решетка 1");
    w->type("TxtBx_Ish_t", "22");
    w->type("TxtBx_Ish_t0", "22");
    // The run is refused because of a, yet the isothermal box ends up ticked and t0 hidden. The
    // comparison of the temperatures therefore comes first, and a refusal does not undo it.
    w->type("TxtBx_Ish_a", "abc");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_TRUE(w->rec.messages[0].text.contains("«a»"));
    EXPECT_TRUE(w->checked("Chk_Iztrm"));
    EXPECT_FALSE(w->visible("TxtBx_Ish_t0"));
}

} // namespace

namespace {

// The worked example of scheme А as the window rounds it.
TEST(SchemeA, ShownRounding)
{
    using namespace vindral::airdist;
    // Calls the scheme directly, without a window: it returns unrounded numbers. The places are
    // those of the result boxes, two for the velocity and one for the distance and Δtx.
    auto example = [](float a) { return schemeA(scheme_a::example(a, 17)); };
    const StageOutput out = example(12);
    EXPECT_EQ(vindral::numbers::roundHalfEven(*out.xotr, 1), 9.2);
    EXPECT_EQ(vindral::numbers::roundHalfEven(*out.vx, 2), 0.57);
    EXPECT_EQ(vindral::numbers::roundHalfEven(*out.dtx, 1), -0.7);
    // The distance is not read for this case: it is an optional, and the window shows none at a =
    // 5.
    const StageOutput attached = example(5);
    EXPECT_EQ(vindral::numbers::roundHalfEven(*attached.dtx, 1), -1.0);
}

} // namespace

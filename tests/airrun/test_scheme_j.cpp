// Scheme Ж in the window: the worked examples, the ceiling jet from its
// catalog field, the warm-air message and the refusals.
#include "schemes_gdj.h"
#include "stage_messages.h"

using namespace schemes_gdj;

using expected::kCeilingTip;
using expected::kWarm;

namespace {

// Each run sets the catalog's ceiling-jet field and t0, then checks which jet decides the result.
// The default t0 of 25 is not used here, because warm air ends in a message instead of a velocity.
TEST(WindowSchemeJ, WorkedExamples)
{
    // The ceiling-jet field doubles as the scheme Д code of position 1.
    struct Case {
        const char* name;
        QString field;
        std::vector<std::pair<const char*, QString>> inputs;
        QString vx, dtx, xotr;
    };
    // "n" and "N" both mean no ceiling jet. With 14 °C air the velocity is 1.51 for each field,
    // but Δtx goes from −3.5 to −4.5 when the field is 8, and only 3.5 gives a separation. At 10 m
    // the velocity does depend on the field: 0.49 with 8, 0.6 with 12.
    const Case cases[] = {
        {"isothermal, no ceiling jet", "n", {{"TxtBx_Ish_t0", "22"}}, "1.32", "-", "-"},
        {"cool, no ceiling jet", "N", {{"TxtBx_Ish_t0", "14"}}, "1.51", "-3.5", "-"},
        {"cool, ceiling jet 3.5 separates", "3.5", {{"TxtBx_Ish_t0", "14"}}, "1.51", "-3.5", "2.5"},
        {"cool, ceiling jet 8: Δtx of the ceiling jet",
         "8",
         {{"TxtBx_Ish_t0", "14"}},
         "1.51",
         "-4.5",
         "-"},
        {"leading number of the field",
         "8 (настил)",
         {{"TxtBx_Ish_t0", "14"}},
         "1.51",
         "-4.5",
         "-"},
        {"isothermal, 10 m, ceiling jet 8",
         "8",
         {{"TxtBx_Ish_t0", "22"}, {"TxtBx_Ish_h", "10"}},
         "0.49",
         "-",
         "-"},
        {"isothermal, 10 m, ceiling jet 12",
         "12",
         {{"TxtBx_Ish_t0", "22"}, {"TxtBx_Ish_h", "10"}},
         "0.6",
         "-",
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        // The fifth code is the field under test; the sixth is the code that offers scheme Ж.
        r.start({device("Ж", {"", "", "", "", c.field, "Ж"})}, "Ж", "Opt_ShJ");
        r.type(c.inputs);
        r.w->click("Cmd_Start");
        EXPECT_TRUE(r.messages().empty()) << r.messages()[0].text.toStdString();
        EXPECT_EQ(r.w->text("TxtBx_p"), "12");
        EXPECT_EQ(r.w->text("TxtBx_Vx"), shown(c.vx));
        EXPECT_EQ(r.w->visible("TxtBx_xotr"), c.xotr != "-");
        // The caption and tooltip are set for a ceiling jet even when the distance itself stays
        // hidden, as with the field 8.
        if (c.field != "n" && c.field != "N") {
            EXPECT_EQ(r.w->c("Lbl_xotr").caption, "Xотр = ");
            EXPECT_EQ(r.w->c("TxtBx_xotr").tooltip, kCeilingTip);
        } else {
            EXPECT_NE(r.w->c("TxtBx_xotr").tooltip, kCeilingTip);
        }
        ASSERT_EQ(r.w->journal().size(), 2);
        const QStringList cols = r.w->journal()[1].split('|');
        EXPECT_EQ(cols[6], " Ж");
        EXPECT_EQ(cols[10], "   -"); // h0 is not this scheme's input
        EXPECT_EQ(resultColumns(r.w->journal()[1]),
                  QStringList({"12", shown(c.vx), c.dtx == "-" ? "-" : shown(c.dtx),
                               c.xotr == "-" ? "-" : shown(c.xotr)}));
    }
}

// Warm air is not refused outright: ΔP is still calculated and the run leaves a note and a journal
// row, but velocity and Δtx stay blank.
TEST(WindowSchemeJ, WarmSupplyAirIsToldAndJournalled)
{
    SchemeWindow r;
    r.start({device("Ж", {"", "", "", "", "8", "Ж"})}, "Ж", "Opt_ShJ");
    r.w->click("Cmd_Start"); // t0 25 °C
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].title, "Схема Ж");
    EXPECT_EQ(r.messages()[0].text, kWarm);
    EXPECT_EQ(r.w->f().state().air.ResultNote, kWarm);
    EXPECT_EQ(r.w->text("TxtBx_p"), "12");
    EXPECT_EQ(r.w->text("TxtBx_Vx"), "");
    EXPECT_EQ(r.w->text("TxtBx_dtx"), "");
    ASSERT_EQ(r.w->journal().size(), 2);
    // Blank columns stand for the results not reached, "-" for the hidden distance.
    EXPECT_EQ(resultColumns(r.w->journal()[1]), QStringList({"12", "", "", "-"}));

    // With the isothermal switch ticked the warm texts are not refused.
    r.w->rec.messages.clear();
    r.w->click("Chk_Iztrm");
    r.w->click("Cmd_Start");
    EXPECT_TRUE(r.messages().empty());
    // The same velocity as in the isothermal example with t0 = 22, though the box still holds 25:
    // the switch overrides the texts.
    EXPECT_EQ(r.w->text("TxtBx_Vx"), shown("1.32"));
    EXPECT_EQ(r.w->f().state().air.ResultNote, "");
}

// In contrast to warm air, these inputs stop the run before any result: the boxes stay empty and
// the journal keeps only its header.
TEST(WindowSchemeJ, Refusals)
{
    struct Case {
        const char* name;
        QString field;
        std::vector<std::pair<const char*, QString>> inputs;
        QString says;
    };
    // Most rows type 14 or 22 for t0 because the default 25 would raise the warm-air message. h =
    // 2 equals the zone height and leaves no path. A field must be "n" or start with a number
    // above zero: both "Д" and "0" are refused as coefficients.
    const Case cases[] = {
        {"room height at the zone", "n", {{"TxtBx_Ish_h", "2"}, {"TxtBx_Ish_t0", "14"}}, "h − hоз"},
        {"equal temperatures written differently",
         "n",
         {{"TxtBx_Ish_t0", "22.0"}},
         "Изотермическая струя"},
        // A device offered for Д and Ж reads its Д code as the coefficient 0.
        {"ceiling-jet field holds a scheme code",
         "Д",
         {{"TxtBx_Ish_t0", "14"}},
         "настилающейся струи"},
        {"ceiling-jet field reads 0", "0", {{"TxtBx_Ish_t0", "22"}}, "настилающейся струи"},
        {"ceiling jet in a module of no width",
         "3.5",
         {{"TxtBx_Ish_b", "0"}, {"TxtBx_Ish_t0", "14"}},
         "a и b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        r.start({device("Ж", {"", "", "", "", c.field, "Ж"})}, "Ж", "Opt_ShJ");
        r.type(c.inputs);
        r.w->click("Cmd_Start");
        // Exactly one message, so a refusal may not be followed by a second one about the same
        // input.
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].title, "Схема Ж");
        EXPECT_TRUE(r.messages()[0].text.contains(c.says)) << r.messages()[0].text.toStdString();
        for (const char* box : fixture::resultBoxes())
            EXPECT_EQ(r.w->text(box), "") << box;
        EXPECT_EQ(r.w->journal().size(), 1);
    }
}

} // namespace

// Scheme В in the window: the velocity shown, its caption and tooltip, messages.
#include "../form/common.h"
#include "stage_messages.h"

#include <QLocale>

using namespace fixture;

using expected::kJetMessage;
using expected::kJetTooltip;
using expected::kLowMessage;
using expected::kReverseTooltip;

namespace {

// Turns a number written with a point into the text the boxes use under the current locale, so the
// tests also hold where the decimal sign is a comma.
QString loc(const char* pointText)
{
    return QString(pointText).replace('.', QLocale().decimalPoint());
}

// F0 = FdP = 0.1 m², m = 5, ζ = 2.5: ΔP = 0.6·2.5·2.7778² = 11.6 Pa.
struct SchemeVWindow : ::testing::Test {
    std::unique_ptr<Window> w;
    // Runs before each test, so no test sees the inputs of another. The velocity 2.7778 m/s
    // follows from the default flow: 1000 m³/h / 3600 / 0.1 m². If the window does not start, the
    // ASSERT fails the setup and the test body is not run.
    void SetUp() override
    {
        Record r = listModel("Р", "Решетки", {"А", "Б", "В", "", "", ""});
        r.rows[0].set(layout::kOutletArea, "0.1").set(layout::kRefArea, "0.1");
        w = std::make_unique<Window>(std::vector<Record>{r});
        ASSERT_TRUE(w->started);
        w->pickSized("Решетки", "Р");
        w->click("Opt_ShV");
    }
    QString note() const { return w->f().state().air.ResultNote; }
};

TEST_F(SchemeVWindow, StartupInputsShowTheJetVelocity)
{
    // The caption before any run is that of the reverse flow, so the "Vx  =" below must have been
    // written by the run.
    EXPECT_EQ(w->c("Lbl_Vx").caption, "Vобр =");
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_EQ(w->rec.messages[0].title, "Схема В");
    EXPECT_EQ(w->rec.messages[0].text, kJetMessage);
    EXPECT_EQ(note(), kJetMessage);
    EXPECT_EQ(w->text("TxtBx_p"), "12");
    EXPECT_EQ(w->text("TxtBx_Vx"), loc("0.63"));
    EXPECT_EQ(w->c("Lbl_Vx").caption, "Vx  =");
    EXPECT_EQ(w->c("TxtBx_Vx").tooltip, kJetTooltip);
    EXPECT_FALSE(w->visible("TxtBx_dtx"));
    EXPECT_FALSE(w->visible("TxtBx_xotr"));
    EXPECT_FALSE(w->visible("PicBx_Gr"));
    EXPECT_FLOAT_EQ(w->f().state().air.JetX, 7);

    // The row from the flow on: ·1000|·В|···5|···5|···5|···4|··2|···-|···-|···-|
    // ΔP, velocity, and "-" for the hidden Δtx and Xотр.
    const QString row = w->journal().last();
    EXPECT_TRUE(row.contains(" 1000| В|   5|   5|   5|   4|  2|   -|   -|   -|    12|  " +
                             loc("0.63") + "|   -|   -"))
        << row.toStdString();
}

// The length a decides which velocity is shown: at the default 5 it is the jet's 0.63, at 30 the
// reverse flow's 0.25, without a message.
TEST_F(SchemeVWindow, LongModuleShowsTheReverseFlow)
{
    w->click("Cmd_Start"); // the jet first: caption "Vx  ="
    w->type("TxtBx_Ish_a", "30");
    w->rec.messages.clear();
    w->click("Cmd_Start");
    EXPECT_TRUE(w->rec.messages.empty());
    EXPECT_EQ(note(), "");
    EXPECT_EQ(w->text("TxtBx_Vx"), loc("0.25"));
    EXPECT_EQ(w->c("Lbl_Vx").caption, "Vобр =");
    EXPECT_EQ(w->c("TxtBx_Vx").tooltip, kReverseTooltip);
}

// With h = 5 the limit is h0 = 2.5: 2.4 is refused and 2.5 passes. This refusal comes after ΔP, so
// the 12 is shown and a row is written.
TEST_F(SchemeVWindow, BelowHalfHeightIsRefusedWithARow)
{
    w->click("Cmd_Start"); // caption "Vx  =", JetX = 7
    w->type("TxtBx_Ish_h0", loc("2.4"));
    // The length changes too, so that JetX still being 7 afterwards shows it was left from the
    // first run.
    w->type("TxtBx_Ish_a", "9");
    // Counted just before the run, so the check does not depend on the earlier rows.
    const int rows = w->journal().size();
    w->rec.messages.clear();
    w->click("Cmd_Start");
    ASSERT_EQ(w->rec.messages.size(), 1u);
    EXPECT_EQ(w->rec.messages[0].title, "Схема В");
    EXPECT_EQ(w->rec.messages[0].text, kLowMessage);
    EXPECT_EQ(note(), kLowMessage);
    EXPECT_EQ(w->text("TxtBx_p"), "12");
    EXPECT_EQ(w->text("TxtBx_Vx"), "");
    EXPECT_EQ(w->c("Lbl_Vx").caption, "Vx  ="); // not written by this run
    EXPECT_FLOAT_EQ(w->f().state().air.JetX, 7);
    EXPECT_EQ(w->journal().size(), rows + 1);

    // Exactly at half height passes.
    w->type("TxtBx_Ish_h0", loc("2.5"));
    w->rec.messages.clear();
    w->click("Cmd_Start");
    EXPECT_FALSE(w->text("TxtBx_Vx").isEmpty());
}

TEST_F(SchemeVWindow, ChoosingAnotherSchemeRelabelsTheVelocity)
{
    w->type("TxtBx_Ish_a", "30");
    w->click("Cmd_Start");
    // Must hold first, or the check after the click could pass without any relabelling.
    ASSERT_EQ(w->c("Lbl_Vx").caption, "Vобр =");
    w->click("Opt_ShA");
    EXPECT_EQ(w->c("Lbl_Vx").caption, "Vx  =");
    EXPECT_EQ(w->c("TxtBx_Vx").tooltip, kJetTooltip);
}

// A zero width or height is refused before ΔP, so even that box stays empty and no row is added,
// unlike the refusal below half height.
TEST_F(SchemeVWindow, Refusals)
{
    for (const char* box : {"TxtBx_Ish_b", "TxtBx_Ish_h"}) {
        SCOPED_TRACE(box);
        const QString old = w->text(box);
        w->type(box, "0");
        const int rows = w->journal().size();
        w->rec.messages.clear();
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_EQ(w->rec.messages[0].title, "Схема В");
        EXPECT_EQ(w->text("TxtBx_p"), "");
        EXPECT_EQ(w->text("TxtBx_Vx"), "");
        EXPECT_EQ(w->journal().size(), rows);
        // Puts the valid value back so that the next pass tests its own box alone.
        w->type(box, old);
    }
}

} // namespace

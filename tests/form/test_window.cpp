// Start-up state, layout rule, links, scheme panels and result resets.
#include "common.h"

#include "form/settings.h"
#include "journal/journal.h"
#include "panels/panels.h"

using namespace fixture;

namespace {

// Drives the program's form through clicks and typed text, using a small catalogue, and checks
// what the controls then show. Each test builds its own window, so no test leans on state left by
// another. The catalogue holds one model with a text for each of the six schemes and one with six
// empty scheme texts, which takes the pressure-only path. Many tests follow one pattern: pick a
// model, run Cmd_Start, change one thing, then check which results are cleared or hidden.
std::vector<Record> demo()
{
    return {listModel("Решетка 1", "Решетки", {"А", "Б", "В", "Г", "Д", "Ж"}),
            listModel("Клапан", "Клапаны", {"", "", "", "", "", ""})};
}

TEST(Startup, InitialState)
{
    Window w(demo());
    ASSERT_TRUE(w.started) << w.startError.toStdString();
    // Differs from the 5780 that the layout test expects with both check boxes off: the layout
    // rule sets the height on a click, not at start-up.
    EXPECT_EQ(w.f().windowHeight(), 5820);
    EXPECT_EQ(w.sel().ModelCount, 2);
    EXPECT_EQ(w.sel().ModelIndex, 0);
    EXPECT_EQ(w.sel().LinkAddress, vindral::settings::kSiteAddress);
    EXPECT_EQ(w.sel().Pi, 3.14159274f);
    // The order is not that of the catalogue, where the Решетки model comes first.
    EXPECT_EQ(w.c("Cmb_TipVR").items, QStringList({"Клапаны", "Решетки"}));
    EXPECT_EQ(w.text("Cmb_TipVR"), "Тип воздухораспределителя");
    EXPECT_EQ(w.text("Cmb_TipPom"), vindral::roomTypes().first());
    for (const char* hidden : {"Frm_rez", "Frm_rezBS", "Frm_IshBS", "TxtBx_xotr", "Lbl_xotr",
                               "Lbl_xotrRzmrnst", "Cmb_VidVR", "Frm_VbrShm", "PicBx_Gr"})
        EXPECT_FALSE(w.visible(hidden)) << hidden;
    EXPECT_TRUE(w.visible("TxtBx_Anons"));
    EXPECT_EQ(w.c("Img_VR").picture, QString("jpg/Talvek.jpg"));
    EXPECT_EQ(w.journal(), QStringList{vindral::journal::kAirHeader});
    EXPECT_EQ(vindral::journal::kAirHeader.size(), 140);
    EXPECT_TRUE(w.f().caption().startsWith("Vindral.  Программа расчета воздухораспределения. "));
    EXPECT_TRUE(w.f().caption().endsWith(QString(107, ' ') + "Версия 2019.03"));
}

TEST(Startup, MissingLogoShowsNoPicture)
{
    Window w(demo(), /*pictures=*/false);
    ASSERT_TRUE(w.started);
    EXPECT_FALSE(w.c("Img_VR").picture.has_value());
}

TEST(Startup, CatalogFailureStopsStartup)
{
    ProgramDir dir;
    Recording rec;
    // Built without the Window fixture so that the test calls startup() itself and can read the
    // error text.
    vindral::Form form(dir.path(), fixture::recordingEnvironment(rec));
    QString error;
    EXPECT_FALSE(form.startup(&error));
    EXPECT_TRUE(error.contains("A/b")) << error.toStdString();
}

TEST(Layout, FourStatesAndMoves)
{
    Window w(demo());
    // Each state has its own height, with no constant step between them: ticking Chk_Log adds 3140
    // with acoustics (8200 to 11340) but 3120 without (5780 to 8900). The tops do move evenly:
    // Chk_Akust shifts both the list and the two frames by 2400, and the frames stay 2160 below
    // the list's top.
    struct Case {
        bool akust, log;
        int height, logTop, framesTop;
        bool akustShown;
    };
    const Case cases[] = {
        {true, false, 8200, 7800, 9960, true},
        {true, true, 11340, 7800, 9960, true},
        {false, true, 8900, 5400, 7560, false},
        {false, false, 5780, 5400, 7560, false},
    };
    // Both boxes start unticked and neighbouring cases differ in one box, so every case is reached
    // by exactly one click. Reordering the table changes which transitions are tested.
    for (const Case& c : cases) {
        if (w.checked("Chk_Akust") != c.akust)
            w.click("Chk_Akust");
        if (w.checked("Chk_Log") != c.log)
            w.click("Chk_Log");
        SCOPED_TRACE(testing::Message() << c.akust << c.log);
        EXPECT_EQ(w.f().windowHeight(), c.height);
        EXPECT_EQ(w.c("LstBx_Log").top, c.logTop);
        EXPECT_EQ(w.c("Frm_Jrnl").top, c.framesTop);
        EXPECT_EQ(w.c("Frm_Word").top, c.framesTop);
        EXPECT_EQ(w.visible("Frm_Akust"), c.akustShown);
        // The list stays visible even with Chk_Log off. The window is merely too short to show it:
        // its height is then only 400 (8200 - 7800) or 380 (5780 - 5400) more than the list's top.
        EXPECT_TRUE(w.visible("LstBx_Log"));
    }
}

TEST(Layout, LogThenAkustAndBack)
{
    Window w(demo());
    w.click("Chk_Log");
    EXPECT_EQ(w.f().windowHeight(), 8900);
    w.click("Chk_Akust");
    EXPECT_EQ(w.f().windowHeight(), 11340);
    EXPECT_EQ(w.c("LstBx_Log").top, 7800);
    w.click("Chk_Akust");
    EXPECT_EQ(w.f().windowHeight(), 8900);
    EXPECT_EQ(w.c("LstBx_Log").top, 5400);
    // Switching the layout adds no journal line; only the start-up header is there.
    EXPECT_EQ(w.journal().size(), 1);
}

TEST(Links, OpenOnlyWebAddresses)
{
    std::vector<Record> recs = demo();
    recs[0].page = "file:///etc/passwd";
    recs[1].page = "https://example.test/klapan";
    Window w(recs);
    w.click("Lbl_URL");
    w.click("Lbl_Mtdk");
    w.pick("Решетки", "Решетка 1");
    w.click("Lbl_URL"); // not a web address: nothing opened
    w.pick("Клапаны", "Клапан");
    w.click("Lbl_URL");
    // Four clicks give three entries. The order matters too: the refused file address would have
    // stood between the second and the third.
    const std::vector<QString> expected = {
        vindral::settings::kSiteAddress,
        QString(vindral::settings::kSiteAddress) + "/?page_id=4543", "https://example.test/klapan"};
    EXPECT_EQ(w.rec.opened, expected);
}

// Inputs a, b, h, h0, hоз, α, L0, tоз, t0 and Chk_Iztrm per scheme.
TEST(Panels, VisibilityTable)
{
    Window w(demo());
    w.pickSized("Решетки", "Решетка 1");
    struct Case {
        const char* option;
        // Ten letters, S for shown and H for hidden: the first nine follow kSchemeInputs, the
        // tenth is Chk_Iztrm. For Opt_ShV, "SSSSSHSHHH" hides α, tоз, t0 and the isothermal box.
        const char* shown;
        const char* picture;
    };
    const Case cases[] = {
        {"Opt_ShA", "SHSHSHSSSS", "jpg/Shema_A.jpg"}, {"Opt_ShB", "SSSSSSSSSS", "jpg/Shema_B.jpg"},
        {"Opt_ShV", "SSSSSHSHHH", "jpg/Shema_V.jpg"}, {"Opt_ShG", "HHSSSHSSSS", "jpg/Shema_G.jpg"},
        {"Opt_ShD", "SSSSSHSSSS", "jpg/Shema_D.jpg"}, {"Opt_ShJ", "SSSHSHSSSS", "jpg/Shema_J.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        w.click(c.option);
        for (int i = 0; i < 9; ++i) {
            const bool shown = c.shown[i] == 'S';
            const vindral::groups::Group& g = vindral::groups::kSchemeInputs[i].group;
            EXPECT_EQ(w.visible(g.box), shown) << g.box;
            EXPECT_EQ(w.visible(g.caption), shown);
            EXPECT_EQ(w.visible(g.unit), shown);
        }
        EXPECT_EQ(w.visible("Chk_Iztrm"), c.shown[9] == 'S');
        EXPECT_EQ(w.c("Img_Sh").picture, QString(c.picture));
        // Only Opt_ShV renames the velocity and hides dtx. The schemes clicked after it prove that
        // both changes are taken back.
        const bool v = QString(c.option) == "Opt_ShV";
        EXPECT_EQ(w.c("Lbl_Vx").caption, v ? "Vобр =" : "Vx  =");
        EXPECT_EQ(w.visible("TxtBx_dtx"), !v);
        EXPECT_EQ(w.visible("Lbl_dtx"), !v);
    }
}

TEST(Panels, MissingSchemePictureLeavesPanelUsable)
{
    Window w(demo(), /*pictures=*/false);
    w.pick("Решетки", "Решетка 1");
    w.click("Opt_ShG");
    EXPECT_FALSE(w.c("Img_Sh").picture.has_value());
    EXPECT_EQ(vindral::selectedScheme(w.f()), vindral::airdist::Scheme::G);
    EXPECT_TRUE(w.visible("TxtBx_Ish_h0"));
}

TEST(Panels, IsothermalTickAndUntick)
{
    Window w(demo());
    w.pickSized("Решетки", "Решетка 1");
    // With these two inputs the run shows a separation distance, so the later check that it is
    // hidden has something to prove.
    w.type("TxtBx_Ish_a", "12");
    w.type("TxtBx_Ish_t0", "17");
    w.click("Cmd_Start");
    // The message is read only when the assertion fails, so an empty list is not indexed.
    ASSERT_TRUE(w.rec.messages.empty()) << w.rec.messages[0].text.toStdString();
    ASSERT_TRUE(w.visible("TxtBx_xotr"));
    ASSERT_FALSE(w.text("TxtBx_dtx").isEmpty());

    w.click("Chk_Iztrm");
    for (const char* box : resultBoxes())
        EXPECT_EQ(w.text(box), "") << box;
    for (const char* hidden : {"TxtBx_dtx", "Lbl_dtx", "TxtBx_xotr", "Lbl_xotr", "TxtBx_Ish_t",
                               "Lbl_IshPar8", "TxtBx_Ish_t0", "Lbl_IshRzmrnst9"})
        EXPECT_FALSE(w.visible(hidden)) << hidden;

    w.click("Chk_Iztrm");
    for (const char* shown : {"TxtBx_dtx", "Lbl_dtxRzmrnst", "TxtBx_Ish_t", "TxtBx_Ish_t0"})
        EXPECT_TRUE(w.visible(shown)) << shown;
    // Unticking brings the inputs back, but the distance belongs to a run whose results were
    // cleared, so it stays hidden until the next run.
    EXPECT_FALSE(w.visible("TxtBx_xotr"));
}

TEST(Panels, SchemeChoiceUnticksIsothermal)
{
    Window w(demo());
    w.pickSized("Решетки", "Решетка 1");
    // The tick hides dtx and the temperature inputs. Going through Opt_ShV and back to Opt_ShA
    // shows that the tick does not survive and leaves nothing hidden.
    w.click("Chk_Iztrm");
    w.click("Opt_ShV");
    EXPECT_FALSE(w.checked("Chk_Iztrm"));
    w.click("Opt_ShA");
    EXPECT_EQ(w.c("Lbl_Vx").caption, "Vx  =");
    EXPECT_TRUE(w.visible("TxtBx_dtx"));
    EXPECT_TRUE(w.visible("TxtBx_Ish_t"));
}

TEST(Panels, EveryInputChangeClearsResults)
{
    std::vector<const char*> inputs;
    for (const vindral::groups::SchemeInput& in : vindral::groups::kSchemeInputs)
        inputs.push_back(in.group.box);
    for (const char* size :
         {vindral::groups::kSizeA, vindral::groups::kSizeB, vindral::groups::kLength})
        inputs.push_back(size);
    Window w(demo());
    w.pickSized("Решетки", "Решетка 1");
    w.type("TxtBx_Ish_a", "12");
    w.type("TxtBx_Ish_t0", "17");
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        // Typing the same text back must still clear the results, and it keeps the inputs fit for
        // the next pass, which again needs a visible distance.
        const QString old = w.text(input);
        w.click("Cmd_Start");
        // Without results on show first, the checks for empty boxes below would pass even if
        // nothing had been cleared.
        ASSERT_FALSE(w.text("TxtBx_p").isEmpty());
        ASSERT_TRUE(w.visible("TxtBx_xotr"));
        w.type(input, old);
        for (const char* box : resultBoxes())
            EXPECT_EQ(w.text(box), "") << box;
        EXPECT_FALSE(w.visible("TxtBx_xotr"));
    }
}

TEST(Panels, PressureOnlyFlowChangeClearsLoss)
{
    Window w(demo());
    w.pickSized("Клапаны", "Клапан");
    w.click("Cmd_Start");
    ASSERT_FALSE(w.text("TxtBx_P_BS").isEmpty());
    w.type("TxtBx_L_BS", "500");
    EXPECT_EQ(w.text("TxtBx_P_BS"), "");
}

} // namespace

// Scheme Д in the window: the worked examples, the picture by the texts of h
// and h0, the enforced ceiling mounting and the refusals.
#include "schemes_gdj.h"
#include "stage_messages.h"

using namespace schemes_gdj;

using expected::kOnCeiling;

namespace {

// Each row gets a fresh window with one device whose scheme Д code is c.code, runs it through the
// boxes and buttons, then checks the messages, picture, result boxes and journal row. "ДСВ" leaves
// h0 at 4, while "Д" with h0 below h brings kOnCeiling and ends with h0 = 5.
TEST(WindowSchemeD, WorkedExamples)
{
    // Numbers are written with a point and pass through shown() before a box is compared. A "-" in
    // dtx or xotr stands for the journal's dash, and for xotr it also means that the box is
    // hidden. An empty message means the run must say nothing.
    struct Case {
        const char* name;
        QString code;
        std::vector<std::pair<const char*, QString>> inputs;
        QString picture, message, h0, vx, dtx, xotr;
    };
    const Case cases[] = {
        {"ДСВ below the ceiling, warm", "ДСВ", {}, "jpg/Shema_D.jpg", "", "4", "0.49", "0.9", "-"},
        {"ДСВ below the ceiling, cool",
         "ДСВ",
         {{"TxtBx_Ish_t0", "14"}},
         "jpg/Shema_D.jpg",
         "",
         "4",
         "0.4",
         "-2",
         "2.5"},
        {"Д below the ceiling, warm",
         "Д",
         {},
         "jpg/Shema_D.jpg",
         kOnCeiling,
         "5",
         "0.56",
         "1",
         "-"},
        {"Д below the ceiling, cool",
         "Д",
         {{"TxtBx_Ish_t0", "14"}},
         "jpg/Shema_D.jpg",
         kOnCeiling,
         "5",
         "0.56",
         "-2.8",
         "-"},
        {"Д on the ceiling",
         "Д",
         {{"TxtBx_Ish_h0", "5"}},
         "jpg/Shema_Dnast.jpg",
         "",
         "5",
         "0.56",
         "1",
         "-"},
        {"ДСВ, isothermal box ticked by hand, cool texts",
         "ДСВ",
         {{"TxtBx_Ish_t0", "14"}},
         "jpg/Shema_D.jpg",
         "",
         "4",
         "0.4",
         "-",
         "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        r.start({device("Д", {"", "", "", "", c.code, ""})}, "Д", "Opt_ShD");
        r.type(c.inputs);
        // The row's name selects this click, so renaming the row would run it as the plain cool
        // case, with Δtx −2 instead of "-". The box is ticked over the typed 14: only Δtx drops
        // out, while the velocity 0.4 and the separation 2.5 stay those of the cool jet.
        if (QString(c.name).contains("by hand"))
            r.w->click("Chk_Iztrm");
        r.w->click("Cmd_Start");
        if (c.message.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, so element 0 is read
            // only if a message exists.
            EXPECT_TRUE(r.messages().empty()) << r.messages()[0].text.toStdString();
        } else {
            // A wrong count must end the test here, because the next lines index the list.
            ASSERT_EQ(r.messages().size(), 1u);
            EXPECT_EQ(r.messages()[0].title, "Схема Д");
            EXPECT_EQ(r.messages()[0].text, c.message);
        }
        EXPECT_EQ(r.w->f().state().air.ResultNote, ""); // the message is not kept
        EXPECT_EQ(r.w->c("Img_Sh").picture, c.picture);
        EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), c.h0);
        EXPECT_EQ(r.w->text("TxtBx_p"), "12");
        EXPECT_EQ(r.w->text("TxtBx_Vx"), shown(c.vx));
        EXPECT_EQ(r.w->c("Lbl_xotr").caption, "Xотр = ");
        EXPECT_EQ(r.w->c("TxtBx_xotr").tooltip,
                  "Расстояние до отрыва приточной струи от потолка, м");
        EXPECT_EQ(r.w->visible("TxtBx_xotr"), c.xotr != "-");
        // Row 0 is the header and row 1 belongs to the run. The columns below are counted from 0
        // between the "|" signs: 6 is the scheme, 10 is h0.
        ASSERT_EQ(r.w->journal().size(), 2);
        const QStringList cols = r.w->journal()[1].split('|');
        EXPECT_EQ(cols[6], " Д");
        EXPECT_EQ(cols[10].trimmed(), c.h0);
        // The four result columns are ΔP, velocity, Δtx and Xотр, in that order.
        EXPECT_EQ(resultColumns(r.w->journal()[1]),
                  QStringList({"12", shown(c.vx), c.dtx == "-" ? "-" : shown(c.dtx),
                               c.xotr == "-" ? "-" : shown(c.xotr)}));
    }
}

// The size choice blanks the results but keeps the distance group shown; a
// run that finds no separation hides it, and its row says "-".
TEST(WindowSchemeD, ARunWithoutSeparationHidesTheDistanceASizeChoiceLeftShown)
{
    Record d = device("Д", {"", "", "", "", "ДСВ", ""}, {"большой", "малый"});
    // Only the second size gets these areas; the first keeps what device() gave it, so the two
    // runs differ by the outlet alone.
    d.rows[1].set(layout::kOutletArea, "0.01").set(layout::kRefArea, "0.01");
    SchemeWindow r;
    r.start({d}, "Д", "Opt_ShD");
    r.type({{"TxtBx_Ish_t0", "14"}});
    r.w->click("Cmd_Start");
    // Without a distance shown by the first run, the later check that it gets hidden would prove
    // nothing.
    ASSERT_TRUE(r.w->visible("TxtBx_xotr")); // 2.5 m, within a / 2
    r.w->choose("Cmb_Tprzmr", "малый");      // a smaller outlet: the jet clings farther
    EXPECT_TRUE(r.w->visible("TxtBx_xotr"));
    EXPECT_EQ(r.w->text("TxtBx_xotr"), "");
    r.w->click("Cmd_Start");
    EXPECT_FALSE(r.w->visible("TxtBx_xotr"));
    EXPECT_FALSE(r.w->visible("Lbl_xotr"));
    // The header and one row for each of the two runs; choosing a size adds none.
    ASSERT_EQ(r.w->journal().size(), 3);
    // value(3) yields an empty string if the row is too short, so a malformed row fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(resultColumns(r.w->journal()[2]).value(3), "-");
}

// Two comparisons are kept apart here: the picture goes by the texts, the ceiling message by the
// numbers. With h "5" and h0 "5.0" the picture is that of a device below the ceiling, yet a "Д"
// device gets no message.
TEST(WindowSchemeD, PictureComparesTheTextsOfHAndH0)
{
    struct Case {
        QString h, h0; // "." is the locale's decimal point
        const char* picture;
        const char* reportPicture;
    };
    const Case cases[] = {
        {"5", "5", "jpg/Shema_Dnast.jpg", "Shema_Dnast.jpg"},
        {"5", "5.0", "jpg/Shema_D.jpg", "Shema_D.jpg"},
        {"5.0", "5", "jpg/Shema_D.jpg", "Shema_D.jpg"},
        {"5", "4", "jpg/Shema_D.jpg", "Shema_D.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.h + " / " + c.h0).toStdString());
        // Both codes must give the same picture, although only "Д" demands mounting on the
        // ceiling.
        for (const QString code : {"Д", "ДСВ"}) {
            SCOPED_TRACE(code.toStdString());
            SchemeWindow r;
            r.start({device("Д", {"", "", "", "", code, ""})}, "Д", "Opt_ShD");
            r.type({{"TxtBx_Ish_h", c.h}, {"TxtBx_Ish_h0", c.h0}});
            r.w->click("Cmd_Start");
            // For 5 / 4 with "Д" the run corrects h0 to 5, and the picture is still expected to be
            // the one chosen for the typed texts.
            EXPECT_EQ(r.w->c("Img_Sh").picture, QString(c.picture));
            // "4" is the only h0 in the table that differs from its h in value, so this test must
            // change if rows are added.
            const bool sameValue = c.h0 != "4";
            // Equal values, however written, ask nothing of a "Д" device.
            EXPECT_EQ(r.messages().size(), code == "Д" && !sameValue ? 1u : 0u);
            EXPECT_FALSE(r.w->text("TxtBx_Vx").isEmpty());
            // With 5 / 4 a "Д" device has its h0 rewritten, so the typed text can be expected back
            // only for equal values.
            if (sameValue) {
                EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), shown(c.h0)); // as typed
                EXPECT_EQ(r.w->f().state().report.ReportSchemePicture, c.reportPicture);
            }
        }
    }
}

// A "Д" device below the ceiling gets h0 set to the number h, written afresh: h "5.50" gives
// "5.5". The row 4.75 / 4.7 shows that a gap of 5 cm is enough to trigger it.
TEST(WindowSchemeD, EnforcedMountingRewritesH0InTheLocalesForm)
{
    struct Case {
        QString h, h0, rewritten;
    };
    const Case cases[] = {
        {"5.5", "4", "5.5"},
        {"5.50", "4", "5.5"}, // the number, not the text
        {"12", "3.25", "12"},
        {"4.75", "4.7", "4.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h.toStdString());
        SchemeWindow r;
        r.start({device("Д", {"", "", "", "", "Д", ""})}, "Д", "Opt_ShD");
        r.type({{"TxtBx_Ish_h", c.h}, {"TxtBx_Ish_h0", c.h0}});
        r.w->click("Cmd_Start");
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].text, kOnCeiling);
        EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), shown(c.rewritten));
        // The stored numbers must agree as well, since the calculation reads them and not only the
        // box.
        EXPECT_EQ(r.w->f().state().air.Ish_h0, r.w->f().state().air.Ish_h);
        // The rewrite cleared the boxes before the stage wrote its own.
        EXPECT_EQ(r.w->text("TxtBx_p"), "12");
        EXPECT_FALSE(r.w->text("TxtBx_Vx").isEmpty());
        const QString vx = r.w->text("TxtBx_Vx");
        // The note stays in the status line; the rewrite's reset, part of
        // the run, does not clear it.
        EXPECT_EQ(r.w->f().state().status.kind, vindral::StatusLine::Kind::Note);
        EXPECT_EQ(r.w->f().state().status.text, kOnCeiling);

        // The next run reads the corrected h0 like a typed one: no message,
        // the same results.
        r.w->rec.messages.clear();
        r.w->click("Cmd_Start");
        EXPECT_TRUE(r.messages().empty());
        EXPECT_EQ(r.w->text("TxtBx_Vx"), vx);
        EXPECT_EQ(r.w->f().state().status.kind, vindral::StatusLine::Kind::None);
        // The header and the two runs: the correction of h0 writes no row of its own.
        EXPECT_EQ(r.w->journal().size(), 3);
    }
}

TEST(WindowSchemeD, CodeOfTheSelectedJetFormPosition)
{
    // Position 1 allows a device below the ceiling, position 2 does not.
    Record r2 = device("Д", {"", "", "", "", "ДСВ", ""});
    // Position 2 needs its own caption, coefficients and code. Position 1 keeps the "ДСВ" given to
    // device(), so the code read must follow the selected position.
    r2.rows[0]
        .set(layout::jetFormCaption(1), "Первый")
        .set(layout::jetFormCaption(2), "Второй")
        .set(layout::velCoef(2), "5")
        .set(layout::zetaNoBox(2), "2.5")
        .set(layout::schemeCode(2, vindral::airdist::Scheme::D), "Д");
    SchemeWindow r;
    r.start({r2}, "Д", "Opt_ShD");
    r.type({{"TxtBx_Ish_t0", "14"}});
    r.w->click("Cmd_Start");
    EXPECT_TRUE(r.messages().empty());
    EXPECT_EQ(r.w->text("TxtBx_xotr"), shown("2.5")); // KMount 1/1.4
    EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), "4");

    // After the change of position the scheme is chosen and t0 typed again, so the second run does
    // not rely on what the change leaves in place. h0 is not typed: it goes from 4 to 5 by the
    // correction.
    r.w->click("Opt_RegForm2");
    r.w->click("Opt_ShD");
    r.type({{"TxtBx_Ish_t0", "14"}});
    r.w->click("Cmd_Start");
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].text, kOnCeiling);
    EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), "5");
    // KMount 1: separation at 2.938 m ≥ a/2 stays hidden.
    EXPECT_FALSE(r.w->visible("TxtBx_xotr"));
    EXPECT_EQ(r.w->text("TxtBx_dtx"), shown("-2.8"));
    // The distance is hidden from the user but stays in the state; the tolerance checks it to
    // three decimals.
    EXPECT_NEAR(r.w->f().state().air.Xotr, 2.938, 5e-4);
}

// A refusal must come before anything is written: one message, empty result boxes, h0 untouched
// and no journal row.
TEST(WindowSchemeD, Refusals)
{
    // The first size keeps "ДСВ"; the second holds "n", which is not accepted as a scheme Д code.
    Record twoSizes = device("Д2", {"", "", "", "", "ДСВ", ""}, {"s1", "s2"});
    twoSizes.rows[1].set(layout::schemeCode(1, vindral::airdist::Scheme::D), "n");
    // A null size leaves the window's own choice, and says is only a fragment that the message
    // must contain.
    struct Case {
        const char* name;
        Record device;
        const char* size;
        std::vector<std::pair<const char*, QString>> inputs;
        QString says;
    };
    // The module of no area has the code "Д" with h0 below h, so it would get the ceiling
    // correction if it were not refused. The last row puts h0 = 1 under the zone height of 2 in a
    // module of 0.01 by 0.01.
    const Case cases[] = {
        {"no code at the chosen size", twoSizes, "s2", {}, "«Д» или «ДСВ»"},
        {"module of no area",
         device("Д", {"", "", "", "", "Д", ""}),
         nullptr,
         {{"TxtBx_Ish_a", "0"}},
         "a и b"},
        {"no path to the zone",
         device("Д", {"", "", "", "", "ДСВ", ""}),
         nullptr,
         {{"TxtBx_Ish_a", "0.01"}, {"TxtBx_Ish_b", "0.01"}, {"TxtBx_Ish_h0", "1"}},
         "hоз"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        r.start({c.device}, c.device.model, "Opt_ShD");
        if (c.size)
            r.w->choose("Cmb_Tprzmr", c.size);
        r.type(c.inputs);
        // Read after the typing and before the run, so any correction made by the run would show
        // as a difference.
        const QString h0 = r.w->text("TxtBx_Ish_h0");
        r.w->click("Cmd_Start");
        ASSERT_EQ(r.messages().size(), 1u); // the refusal alone
        EXPECT_EQ(r.messages()[0].title, "Схема Д");
        EXPECT_TRUE(r.messages()[0].text.contains(c.says)) << r.messages()[0].text.toStdString();
        EXPECT_EQ(r.w->text("TxtBx_Ish_h0"), h0); // nothing corrected
        EXPECT_EQ(r.w->c("Img_Sh").picture, QString("jpg/Shema_D.jpg"));
        for (const char* box : fixture::resultBoxes())
            EXPECT_EQ(r.w->text(box), "") << box;
        EXPECT_EQ(r.w->journal().size(), 1);
    }
}

} // namespace

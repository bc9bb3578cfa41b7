// What the window does with a stage's output, in the order it shows it.
#include "../form/common.h"

#include "airrun/airrun.h"

#include <QLocale>

using namespace fixture;
using vindral::airdist::Input;
using vindral::airdist::StageOutput;

namespace {

// Message boxes that note what the window showed behind them.
struct Witness : vindral::Dialogs {
    // Null until the fixture points it at the form. The form is built with this witness, so the
    // pointer can be set only afterwards, and it must be set before anything raises a message,
    // since message() reads through it.
    const vindral::Form* form = nullptr;
    struct Seen {
        QString text, vx, h0;
    };
    std::vector<Seen> seen;
    void message(const QString&, const QString& text) override
    {
        // Copies the texts at the moment of the call, so a test can tell later what had already
        // been written when a message came up.
        seen.push_back({text, form->control("TxtBx_Vx").text, form->control("TxtBx_Ish_h0").text});
    }
};

struct ApplyStage : ::testing::Test {
    ProgramDir dir;
    Recording rec;
    Witness witness;
    // Declared last and so destroyed first, while the folder, the recorder and the witness handed
    // to it still exist.
    std::unique_ptr<vindral::Form> form;
    void SetUp() override
    {
        dir.addStandardPictures();
        dir.writeCatalog({listModel("Р", "Решетки", {"А", "Б", "В", "Г", "Д", "Ж"})});
        form = std::make_unique<vindral::Form>(
            dir.path(), vindral::Environment{witness, rec, rec, testClock(), QString()});
        witness.form = form.get();
        // A failed ASSERT ends SetUp, and GoogleTest then skips the test body, so no test runs on
        // a half-prepared form.
        ASSERT_TRUE(form->startup(nullptr));
        ASSERT_TRUE(form->choose("Cmb_TipVR", "Решетки").ok);
        ASSERT_TRUE(form->choose("Cmb_VidVR", "Р").ok);
        ASSERT_TRUE(form->click("Opt_ShD").ok);
    }
    QString text(const QString& name) const { return form->control(name).text; }
};

TEST_F(ApplyStage, EverythingInItsOrder)
{
    StageOutput out;
    // The values show the rounding per box: 27.4 becomes 27 (whole Pa), 0.555 becomes 0.56 (two
    // decimals), -2.04 becomes -2 (one decimal, the zero dropped) and 2.46 becomes 2.5.
    out.p = 27.4;
    out.vx = 0.555;
    out.dtx = -2.04;
    out.xotr = 2.46;
    out.showDistance = true;
    out.xotrCaption = "Xв = ";
    out.vxCaption = "Vобр =";
    out.vxTooltip = "подсказка";
    out.picture = "Shema_Dnast.jpg";
    out.rewrite = vindral::airdist::InputRewrite{Input::H0, 4.5f};
    out.messages = {{"до", false, true}, {"после"}};
    out.JetX = 5.5f;
    out.plot = vindral::airdist::Plot{8, 5, {}, {}};
    // A marker for the order: the early message must still find this text and the start-up h0 of
    // 4, the late one must find 0.56.
    form->setText("TxtBx_Vx", "старое");

    ASSERT_TRUE(vindral::airrun::applyStage(*form, vindral::airdist::Scheme::D, out));
    const QString dp = QLocale().decimalPoint();
    EXPECT_EQ(text("TxtBx_p"), "27");
    EXPECT_EQ(text("TxtBx_Vx"), "0" + dp + "56");
    EXPECT_EQ(text("TxtBx_dtx"), "-2");
    EXPECT_EQ(text("TxtBx_xotr"), "2" + dp + "5");
    EXPECT_TRUE(form->control("TxtBx_xotr").visible);
    EXPECT_TRUE(form->control("Lbl_xotrRzmrnst").visible);
    EXPECT_EQ(form->control("Lbl_xotr").caption, "Xв = ");
    EXPECT_EQ(form->control("Lbl_Vx").caption, "Vобр =");
    EXPECT_EQ(form->control("TxtBx_Vx").tooltip, "подсказка");
    EXPECT_EQ(form->control("Img_Sh").picture, QString("jpg/Shema_Dnast.jpg"));
    EXPECT_EQ(text("TxtBx_Ish_h0"), "4" + dp + "5");
    // The rewrite changes the stored number as well as the text. 4.5 and 5.5 are exact in a float,
    // so plain equality is enough.
    EXPECT_EQ(form->state().air.Ish_h0, 4.5f);
    EXPECT_EQ(form->state().air.JetX, 5.5f);
    EXPECT_TRUE(form->control("PicBx_Gr").visible);
    ASSERT_TRUE(form->plot());
    EXPECT_EQ(form->plot()->width, 8);

    // The early message before the rewrite and the results, the other after;
    // only the kept one is the note.
    ASSERT_EQ(witness.seen.size(), 2u);
    EXPECT_EQ(witness.seen[0].text, "до");
    EXPECT_EQ(witness.seen[0].vx, "старое");
    EXPECT_EQ(witness.seen[0].h0, "4");
    EXPECT_EQ(witness.seen[1].text, "после");
    EXPECT_EQ(witness.seen[1].vx, "0" + dp + "56");
    EXPECT_EQ(form->state().air.ResultNote, "после");
}

TEST_F(ApplyStage, RewriteClearsTheOldResults)
{
    // The output carries no dtx, so nothing overwrites this 1; it goes because rewriting an input
    // clears the results. Vx survives because it is written after the rewrite; in the other order
    // it would be cleared too.
    form->setText("TxtBx_dtx", "1");
    StageOutput out;
    out.vx = 1;
    out.rewrite = vindral::airdist::InputRewrite{Input::H0, 5};
    ASSERT_TRUE(vindral::airrun::applyStage(*form, vindral::airdist::Scheme::D, out));
    EXPECT_EQ(text("TxtBx_dtx"), "");
    EXPECT_EQ(text("TxtBx_Vx"), "1");
    EXPECT_EQ(text("TxtBx_Ish_h0"), "5");
}

TEST_F(ApplyStage, RefusalOrBrokenNumberShowsOnlyTheMessage)
{
    StageOutput refused;
    refused.refusal = "нельзя";
    refused.vx = 1;
    refused.JetX = 3;
    StageOutput broken;
    broken.vx = 1;
    // Vx is finite here, yet it must not appear either: one undefined number holds back the whole
    // output, so the numbers have to be checked before the first box is written.
    broken.dtx = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const StageOutput*, QString> cases[] = {
        {&refused, "нельзя"}, {&broken, "Исходные данные не позволяют"}};
    for (const auto& [out, says] : cases) {
        witness.seen.clear();
        form->setText("TxtBx_Vx", "");
        EXPECT_FALSE(vindral::airrun::applyStage(*form, vindral::airdist::Scheme::D, *out));
        EXPECT_EQ(text("TxtBx_Vx"), "");
        EXPECT_EQ(form->state().air.JetX, 0.f);
        ASSERT_EQ(witness.seen.size(), 1u);
        EXPECT_TRUE(witness.seen[0].text.contains(says)) << witness.seen[0].text.toStdString();
    }
}

} // namespace

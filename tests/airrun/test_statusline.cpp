// The status line keeps the last refusal or note of a run, with the input at
// fault, until the next run or a reset of the results.
#include "../form/common.h"

using namespace fixture;
using Kind = vindral::StatusLine::Kind;

namespace {

TEST(StatusLine, KeepsTheRefusalWithItsFieldUntilTheNextRunOrReset)
{
    Window w{{listModel("Решетка 1", "Решетки")}};
    ASSERT_TRUE(w.started);
    w.pickSized("Решетки", "Решетка 1");
    const vindral::StatusLine& s = w.f().state().status;
    EXPECT_EQ(s.kind, Kind::None);

    struct Case {
        const char* box;
        const char* run;
    };
    const Case cases[] = {{"TxtBx_Ish_h", "Cmd_Start"},
                          {"TxtBx_Ish_L", "Cmd_Start"},
                          {"TxtBx_NVR", "Cmd_StartAkust"},
                          {"TxtBx_Rzmr2", "Cmd_StartAkust"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        w.click("Cmd_Start"); // acoustics need a shown ΔP
        ASSERT_EQ(s.kind, Kind::None);
        const QString good = w.text(c.box);
        w.type(c.box, "пять");
        w.rec.messages.clear();
        const int serial = s.serial;
        w.click(c.run);
        ASSERT_EQ(w.rec.messages.size(), 1u);
        EXPECT_EQ(s.kind, Kind::Refusal);
        EXPECT_EQ(s.title, w.rec.messages[0].title);
        EXPECT_EQ(s.text, w.rec.messages[0].text);
        EXPECT_EQ(s.field, c.box);
        EXPECT_GT(s.serial, serial);
        // Typing again is a reset: the line empties.
        w.type(c.box, good);
        EXPECT_EQ(s.kind, Kind::None);
    }

    // A refusal that no single box causes names none; the next run clears it.
    w.choose("Cmb_TipVR", "Решетки");
    w.click("Cmd_Start");
    EXPECT_EQ(s.kind, Kind::Refusal);
    EXPECT_EQ(s.field, "");
    w.choose("Cmb_VidVR", "Решетка 1");
    EXPECT_EQ(s.kind, Kind::None);
}

} // namespace

namespace {

// Refusals past the reading of one box still name the box they quote: the
// length the device cannot hold, t0 whose difference to tоз cannot be held.
TEST(StatusLine, ARefusalBeyondReadingNamesTheBoxItQuotes)
{
    Record slot = listModel("Щель", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    slot.rows[0].set(layout::kOutletArea, "0.05").set(layout::kRefArea, "0.05");
    Window w{{slot}};
    ASSERT_TRUE(w.started);
    w.pick("Щелевые", "Щель");
    const vindral::StatusLine& s = w.f().state().status;

    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* box;
    };
    const Case cases[] = {
        {"length", {{"TxtBx_Dlina", "2147483647500"}}, "TxtBx_Dlina"},
        {"t0 - tоз",
         {{"TxtBx_Dlina", "1000"}, {"TxtBx_Ish_t0", "3e38"}, {"TxtBx_Ish_t", "-3e38"}},
         "TxtBx_Ish_t0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.pick("Щелевые", "Щель");
        for (const auto& [box, text] : c.typed)
            w.type(box, text);
        w.rec.messages.clear();
        w.click("Cmd_Start");
        ASSERT_EQ(w.rec.messages.size(), 1u);
        EXPECT_TRUE(w.rec.messages[0].text.contains("слишком велико"))
            << w.rec.messages[0].text.toStdString();
        EXPECT_EQ(s.kind, Kind::Refusal);
        EXPECT_EQ(s.field, c.box);
        for (const char* box : resultBoxes())
            EXPECT_EQ(w.text(box), "") << box;
    }
}

} // namespace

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

// Scheme Д as numbers in, shown values out.
#include "stage_cases.h"
#include "stage_messages.h"

using namespace vindral::airdist;
using stagecases::device;
using stagecases::expectValue;
using stagecases::none;

using expected::kOnCeiling;

namespace {

// Runs schemeD on a table of inputs and compares the picture, message, height correction and
// result values, then checks code parsing and refusals. example takes the shared device and room,
// puts a code at position 1 and sets the height; small helpers in each test alter a copy for a
// single case. The expected values show the order at work: the codes may first move the device to
// the ceiling, and the path, separation, velocity and excess temperature then follow from the
// corrected height.
SchemeDInput example(double t0, CodeD code, float h0 = 4)
{
    SchemeDInput in = device<SchemeDInput>(t0);
    in.code[0] = code;
    in.h0 = h0;
    in.hTextsEqual = h0 == in.h;
    return in;
}

TEST(SchemeD, Cases)
{
    // Each quantity has two expectations: the value to within 5e-4, and the number after rounding
    // to the box's decimals. When both are none, the stage must leave the value out.
    struct Case {
        const char* name;
        SchemeDInput in;
        const char* picture;
        QString message;
        std::optional<float> h0;
        std::optional<double> xotr, xotrShown, vx, vxShown, dtx, dtxShown;
        float jetX;
    };
    // Sets just the flag and leaves dt0 at −8, so the jet still separates at 2.483 m while Δtx is
    // left out.
    auto iso = [](SchemeDInput in) {
        in.isothermal = true;
        return in;
    };
    // position counts from 1, as jetForm does, while the code array counts from 0. Passing
    // different numbers for the two puts a code where it is not selected.
    auto at = [](SchemeDInput in, int jetForm, int position, CodeD code) {
        in.jetForm = jetForm;
        in.code[position - 1] = code;
        return in;
    };
    // Overrides the equality that example derives from the numbers, to imitate heights typed as
    // "5" and "5.0". The picture follows this flag, while the results follow the numeric heights.
    auto texts = [](SchemeDInput in, bool equal) {
        in.hTextsEqual = equal;
        return in;
    };
    const char* below = "Shema_D.jpg";
    const char* ceiling = "Shema_Dnast.jpg";
    // The path is a/2 plus the drop to the zone: 2.5 + 4 − 2 = 4.5 m below the ceiling, 2.5 + 5 −
    // 2 = 5.5 m on it. A jet that separates before a/2 takes 2.483 + 5 − 2 = 5.483 m instead.
    // Velocity falls with the path, 0.4880 · 4.5 / 5.483 = 0.4005, and at equal path it is 1.4
    // times higher on the ceiling. Position 1 counts whatever is selected, and a height it has
    // corrected still holds when the selected position is handled.
    const Case cases[] = {
        {"ДСВ below the ceiling, warm", example(25, CodeD::DSV), below, "", none, none, none,
         0.4880, 0.49, 0.914, 0.9, 4.5},
        {"ДСВ below the ceiling, cool: separates", example(14, CodeD::DSV), below, "", none, 2.483,
         2.5, 0.4005, 0.4, -2.001, -2, 5.483f},
        {"ДСВ, isothermal box, cool texts", iso(example(14, CodeD::DSV)), below, "", none, 2.483,
         2.5, 0.4005, 0.4, none, none, 5.483f},
        {"ДСВ on the ceiling", example(25, CodeD::DSV, 5), ceiling, "", none, none, none, 0.5590,
         0.56, 1.047, 1, 5.5},
        {"Д below the ceiling, warm: mounting enforced", example(25, CodeD::D), below, kOnCeiling,
         5.0f, none, none, 0.5590, 0.56, 1.047, 1, 5.5},
        {"Д below the ceiling, cool: stays attached", example(14, CodeD::D), below, kOnCeiling,
         5.0f, none, none, 0.5590, 0.56, -2.793, -2.8, 5.5},
        {"Д on the ceiling, texts 5 and 5", example(25, CodeD::D, 5), ceiling, "", none, none, none,
         0.5590, 0.56, 1.047, 1, 5.5},
        {"Д on the ceiling, texts 5 and 5.0", texts(example(25, CodeD::D, 5), false), below, "",
         none, none, none, 0.5590, 0.56, 1.047, 1, 5.5},
        {"position 1 has none, selected 4 has ДСВ", at(example(25, CodeD::None), 4, 4, CodeD::DSV),
         below, "", none, none, none, 0.4880, 0.49, 0.914, 0.9, 4.5},
        {"ДСВ at 1, selected 3 has Д: enforced", at(example(25, CodeD::DSV), 3, 3, CodeD::D), below,
         kOnCeiling, 5.0f, none, none, 0.5590, 0.56, 1.047, 1, 5.5},
        {"Д at 1, selected 2 has ДСВ: on the ceiling by then",
         at(example(25, CodeD::D), 2, 2, CodeD::DSV), below, kOnCeiling, 5.0f, none, none, 0.5590,
         0.56, 1.047, 1, 5.5},
        {"an unselected position does not count", at(example(25, CodeD::DSV), 1, 2, CodeD::D),
         below, "", none, none, none, 0.4880, 0.49, 0.914, 0.9, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeDInput in = c.in;
        const StageOutput out = schemeD(in);
        ASSERT_FALSE(out.refusal) << out.refusal->toStdString();
        EXPECT_EQ(out.picture, QString(c.picture));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(out.messages.empty());
        } else { // told before the correction and the results, not kept for the report
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].text, c.message);
            EXPECT_FALSE(out.messages[0].keep);
            EXPECT_TRUE(out.messages[0].beforeResults);
        }
        // The correction goes back to the caller as a new H0 of 5, the room height; the picture
        // still shows the device as it was entered.
        ASSERT_EQ(out.rewrite.has_value(), c.h0.has_value());
        if (c.h0) {
            EXPECT_EQ(out.rewrite->input, Input::H0);
            EXPECT_EQ(out.rewrite->value, *c.h0);
        }
        EXPECT_EQ(out.xotrCaption, QString("Xотр = "));
        EXPECT_EQ(out.xotrTooltip, QString("Расстояние до отрыва приточной струи от потолка, м"));
        EXPECT_EQ(out.showDistance, c.xotrShown.has_value());
        expectValue("Xотр", out.xotr, c.xotr, c.xotrShown, 1);
        expectValue("Vx", out.vx, c.vx, c.vxShown, 2);
        expectValue("Δtx", out.dtx, c.dtx, c.dtxShown, 1);
        EXPECT_EQ(out.p, 27.0);
        ASSERT_TRUE(out.JetX);
        EXPECT_NEAR(*out.JetX, c.jetX, 5e-4);
        EXPECT_EQ(out.Xotr.has_value(), in.dt0 < 0); // an earlier run's stays otherwise
    }
}

TEST(SchemeD, CoolJetOnTheCeilingKeepsItsSeparation)
{
    // Separation at 2.938 m ≥ a/2: not shown, but kept as the module's Xотр.
    const StageOutput out = schemeD(example(14, CodeD::D));
    // The ceiling mounting moves the separation from 2.483 m to 2.938 m, past the half length of
    // 2.5 m, so the same cool air now stays attached.
    ASSERT_TRUE(out.Xotr);
    EXPECT_NEAR(*out.Xotr, 2.938, 5e-4);
    EXPECT_FALSE(out.showDistance);
}

TEST(SchemeD, Codes)
{
    EXPECT_EQ(schemeCodeD("Д"), CodeD::D);
    EXPECT_EQ(schemeCodeD("ДСВ"), CodeD::DSV);
    // The match is exact: a lower-case letter, a trailing space or the incomplete "ДС" counts as
    // no code.
    for (const char* other : {"", "n", "N", "д", "Д ", "ДС", "3.5"})
        EXPECT_EQ(schemeCodeD(other), CodeD::None) << other;
}

TEST(SchemeD, Refusals)
{
    struct Case {
        const char* name;
        SchemeDInput in;
    };
    auto with = [](SchemeDInput in, auto change) {
        change(in);
        return in;
    };
    const Case cases[] = {
        {"no code at position 1, none selected", example(25, CodeD::None)},
        {"code only at an unselected position", with(example(25, CodeD::None),
                                                     [](auto& in) {
                                                         // Position 2 is selected but the code sits at index
                                                         // 2, which is position 3, so neither position 1 nor
                                                         // the selected one supplies it.
                                                         in.jetForm = 2;
                                                         in.code[2] = CodeD::DSV;
                                                     })},
        {"no outlet area", with(example(25, CodeD::DSV), [](auto& in) { in.F0 = 0; })},
        {"module length 0", with(example(25, CodeD::DSV), [](auto& in) { in.a = 0; })},
        {"negative module width", with(example(25, CodeD::DSV), [](auto& in) { in.b = -5; })},
        {"no path to the zone", with(example(25, CodeD::DSV),
                                     [](auto& in) {
                                         // Half the module is 0.005 m and the device hangs 1 m
                                         // below the zone boundary, so the path would be 0.005 + 1
                                         // − 2 = −0.995 m.
                                         in.a = in.b = 0.01f;
                                         in.h0 = 1;
                                     })},
        {"separation below the zone", with(example(14, CodeD::DSV),
                                           [](auto& in) {
                                               // A path of 0.01 m, but the jet separates at 2.483 m
                                               // and would drop from there 0.5 − 3 m.
                                               in.h = 0.5f;
                                               // The first path, 2.5 + 0.51 − 3 = 0.01 m, is still
                                               // positive. Only after the separation does it turn
                                               // negative, 2.483 + 0.5 − 3 = −0.017 m, so this case
                                               // needs the path checked again at that point.
                                               in.h0 = 0.51f;
                                               in.hoz = 3;
                                           })},
        {"no velocity coefficient, cool", with(example(14, CodeD::DSV),
                                               [](auto& in) {
                                                   // device sets n to 0.85 of m, so both go to zero
                                                   // together. The cool input brings the separation
                                                   // distance into the run as well.
                                                   in.m = 0;
                                                   in.n = 0;
                                               })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeD(c.in);
        ASSERT_TRUE(out.refusal);
        EXPECT_FALSE(out.refusal->isEmpty());
    }
}

} // namespace

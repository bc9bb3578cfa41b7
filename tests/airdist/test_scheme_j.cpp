// Scheme Ж as numbers in, shown values out.
#include "stage_cases.h"
#include "stage_messages.h"

using namespace vindral::airdist;
using stagecases::device;
using stagecases::expectValue;
using stagecases::none;

namespace {

// Without ceilingJet only the vertical jet is calculated. An empty value is not the same as 0,
// which counts as a ceiling jet and is refused.
SchemeJInput example(double t0, std::optional<double> ceilingJet = std::nullopt)
{
    SchemeJInput in = device<SchemeJInput>(t0);
    in.ceilingJetCoef = ceilingJet;
    return in;
}

// The vertical jet falls from the ceiling to the zone, 5 − 2 = 3 m, so its isothermal velocity is
// 0.9 · 5 · (1 / 3.6) / (3 · √0.1) = 1.3176. With a ceiling jet, Vx and Δtx are chosen separately
// and may come from different jets: at coefficient 8 the cool case shows −4.468 from the ceiling
// jet beside 1.5084 from the vertical one.
TEST(SchemeJ, Cases)
{
    struct Case {
        const char* name;
        SchemeJInput in;
        std::optional<double> xotr, xotrShown, vx, vxShown, dtx, dtxShown;
    };
    // The switch overrides the temperatures: air at 25, otherwise answered with the warm-air note,
    // gives the same figures as 22. Δtx is then a shown 0, not an empty value.
    auto iso = [](SchemeJInput in) {
        in.isothermal = true;
        return in;
    };
    // The path grows to 10 − 2 = 8 m and the vertical velocity drops to 0.4941, low enough for a
    // ceiling jet of coefficient 12 to exceed it.
    auto tall = [](SchemeJInput in) {
        in.h = 10;
        return in;
    };
    const Case cases[] = {
        {"isothermal, vertical jet only", iso(example(22)), none, none, 1.3176, 1.32, 0, 0},
        {"warm with the switch on", iso(example(25)), none, none, 1.3176, 1.32, 0, 0},
        {"cool, vertical jet only", example(14), none, none, 1.5084, 1.51, -3.478, -3.5},
        {"cool, ceiling jet 3.5 separates; vertical wins", example(14, 3.5), 2.458, 2.5, 1.5084,
         1.51, -3.478, -3.5},
        {"cool, ceiling jet 8: its Δtx, the vertical Vx", example(14, 8), none, none, 1.5084, 1.51,
         -4.468, -4.5},
        {"isothermal, 10 m, vertical jet only", iso(tall(example(22))), none, none, 0.4941, 0.49, 0,
         0},
        {"isothermal, 10 m, ceiling jet 8 is slower", iso(tall(example(22, 8))), none, none, 0.4941,
         0.49, 0, 0},
        {"isothermal, 10 m, ceiling jet 12 is faster", iso(tall(example(22, 12))), none, none,
         0.6023, 0.6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeJInput in = c.in;
        const StageOutput out = schemeJ(in);
        ASSERT_FALSE(out.refusal) << out.refusal->toStdString();
        EXPECT_TRUE(out.messages.empty());
        // The distance is shown only in the row where the ceiling jet separates.
        EXPECT_EQ(out.showDistance, c.xotrShown.has_value());
        expectValue("Xотр", out.xotr, c.xotr, c.xotrShown, 1);
        expectValue("Vx", out.vx, c.vx, c.vxShown, 2);
        expectValue("Δtx", out.dtx, c.dtx, c.dtxShown, 1);
        EXPECT_EQ(out.p, 27.0);
        EXPECT_FALSE(out.JetX); // not this scheme's
        // The caption and tooltip follow the presence of a ceiling jet, not whether a distance is
        // shown, so they are set for the isothermal rows too.
        if (in.ceilingJetCoef) {
            EXPECT_EQ(out.xotrCaption, QString("Xотр = "));
            EXPECT_EQ(out.xotrTooltip, expected::kCeilingTip);
        } else {
            EXPECT_FALSE(out.xotrCaption);
            EXPECT_FALSE(out.xotrTooltip);
        }
        // Only a cool ceiling jet updates the separation.
        EXPECT_EQ(out.Xotr.has_value(), in.dt0 < 0 && in.ceilingJetCoef.has_value());
    }
}

// The capitalised Xotr holds the calculated separation even when the shown xotr stays empty. It
// grows with the root of the coefficient: 2.458 · √(8 / 3.5) = 3.716.
TEST(SchemeJ, CeilingJetSeparationKeptWhenNotShown)
{
    const StageOutput out = schemeJ(example(14, 8));
    ASSERT_TRUE(out.Xotr);
    EXPECT_NEAR(*out.Xotr, 3.716, 5e-4);
    EXPECT_FALSE(out.showDistance);
}

// The isothermal switch is off here. The note must come with and without a ceiling jet, and the
// pressure loss stays beside it while velocity, temperature and distance are left empty.
TEST(SchemeJ, WarmSupplyAirIsRefusedWithItsNote)
{
    for (const std::optional<double> coef : {std::optional<double>(), std::optional<double>(8)}) {
        const StageOutput out = schemeJ(example(25, coef));
        EXPECT_FALSE(out.refusal); // a message: the run still journals its row
        stagecases::expectNote(out, expected::kWarm);
        EXPECT_EQ(out.p, 27.0);
        EXPECT_FALSE(out.vx);
        EXPECT_FALSE(out.dtx);
        EXPECT_FALSE(out.xotr);
    }
}

TEST(SchemeJ, Refusals)
{
    struct Case {
        const char* name;
        SchemeJInput in;
    };
    auto with = [](SchemeJInput in, auto change) {
        change(in);
        return in;
    };
    // The path is measured from the room height here, so h = 2 leaves 0 and h = 1 leaves −1. The
    // zero coefficient is refused even for an isothermal jet, and a = 0 is refused once a ceiling
    // jet is present.
    const Case cases[] = {
        {"room height at the zone", with(example(14), [](auto& in) { in.h = 2; })},
        {"room lower than the zone, isothermal", with(example(22),
                                                      [](auto& in) {
                                                          in.h = 1;
                                                          in.isothermal = true;
                                                      })},
        {"no outlet area", with(example(14), [](auto& in) { in.F0 = 0; })},
        {"equal temperatures, switch off", example(22)},
        {"ceiling-jet field reads 0", example(14, 0.0)},
        {"ceiling-jet field reads 0, isothermal",
         with(example(22, 0.0), [](auto& in) { in.isothermal = true; })},
        {"ceiling jet in a module of no area", with(example(14, 3.5), [](auto& in) { in.a = 0; })},
        {"no velocity coefficient", with(example(14),
                                         [](auto& in) {
                                             in.m = 0;
                                             in.n = 0;
                                         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeJ(c.in);
        ASSERT_TRUE(out.refusal);
        EXPECT_FALSE(out.refusal->isEmpty());
    }
    // Without a ceiling jet the module's a and b are not needed.
    SchemeJInput vertical = example(14);
    // The same a = 0 is refused in the table above, where a ceiling jet is set.
    vertical.a = 0;
    EXPECT_FALSE(schemeJ(vertical).refusal);
}

} // namespace

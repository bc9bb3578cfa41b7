// Scheme В as numbers in, shown velocity, its caption and messages out.
#include "stage_cases.h"
#include "stage_messages.h"

#include <cmath>

using namespace vindral::airdist;

using expected::kJetMessage;
using expected::kJetTooltip;
using expected::kLowMessage;
using expected::kReverseTooltip;

namespace {

// The start-up inputs a = b = h = 5, h0 = 4, hоз = 2, L0 = 1000 m³/h with a
// device of F0 = 0.1 m², m = 5.
StageInput startup()
{
    StageInput in = stagecases::device<StageInput>(22);
    in.dP = 12;
    in.JetX = 99;
    return in;
}

// The fit written out independently, for cases the text gives no figure for.
double reverse(const StageInput& in)
{
    const double v = double(in.L0) / in.F0, m = in.m;
    const double k = std::sqrt(in.F0 / (double(in.b) * in.h));
    if (m <= 6.7)
        return -0.005759899744 + 0.00206065162 * v + 0.001443609021 * m + 0.1934837089 * k -
               0.00009022556495 * v * m + 0.9909774437 * v * k - 0.05680868839 * m * k +
               0.08688387636 * v * k * m;
    return 0.001151629456 + 0.002713032587 * v + 0.0002130325821 * m - 0.467000836 * k -
           0.0001378446152 * v * m - 0.4979114454 * v * k + 0.04177109441 * m * k +
           0.3091060986 * v * k * m;
}

TEST(SchemeV, StartupInputsShowTheJetVelocity)
{
    const StageOutput out = schemeV(startup());
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.p, 12);
    EXPECT_NEAR(reverse(startup()), 0.2506, 5e-5);
    EXPECT_EQ(out.JetX, 7.0f); // MCeil = 7: 5 < 17.5
    ASSERT_TRUE(out.vx);
    EXPECT_NEAR(*out.vx, 0.6274, 5e-5);
    EXPECT_EQ(out.vxCaption, "Vx  =");
    EXPECT_EQ(out.vxTooltip, kJetTooltip);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, kJetMessage);
    EXPECT_TRUE(out.messages[0].keep);
    EXPECT_FALSE(out.messages[0].beforeResults);
    EXPECT_FALSE(out.dtx);
    EXPECT_FALSE(out.xotr);
    EXPECT_FALSE(out.showDistance);
    EXPECT_FALSE(out.plot);
}

TEST(SchemeV, Cases)
{
    struct Case {
        const char* name;
        float a, b, h0;
        double F0, m;
        bool jet;                  // the jet velocity is shown, else the reverse flow
        double shown;              // the velocity shown, 0: the reverse-flow fit
        std::optional<float> jetX; // written only when the jet reaches the zone
    };
    const Case cases[] = {
        // A long module: only the reverse flow; both columns of the fit.
        {"long module, m = 5", 30, 5, 4, 0.1, 5, false, 0.2506, std::nullopt},
        {"long module, m = 6.7 (first column)", 30, 5, 4, 0.1, 6.7f, false, 0.2725, std::nullopt},
        {"long module, m = 8 (second column)", 30, 5, 4, 0.1, 8, false, 0.3459, std::nullopt},
        // Mounted at three quarters of the height: MCeil = 1.4·m, reach 17.5.
        {"h0 = 0.75·h reaches 15 m", 15, 5, 3.75f, 0.05, 5, true, 0, 16.75f},
        {"h0 just under 0.75·h does not", 15, 5, 3.74f, 0.05, 5, false, 0, std::nullopt},
        // b = 2: F0 / (b·h) = 0.01 and KeyX = 0.443 give a factor of 0.6, and the
        // reverse flow (0.393) now exceeds the jet (0.376).
        {"crowded jet", 5, 2, 4, 0.1, 5, false, 0, 7},
        // Exactly at half height is allowed.
        {"h0 = h/2", 5, 5, 2.5f, 0.1, 5, true, 0, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageInput in = startup();
        in.a = c.a;
        in.b = c.b;
        in.h0 = c.h0;
        in.F0 = c.F0;
        in.m = c.m;
        const StageOutput out = schemeV(in);
        ASSERT_FALSE(out.refusal);
        ASSERT_TRUE(out.vx);
        EXPECT_EQ(out.JetX, c.jetX);
        if (c.jet) {
            EXPECT_EQ(out.vxCaption, "Vx  =");
            EXPECT_EQ(out.vxTooltip, kJetTooltip);
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].text, kJetMessage);
            EXPECT_GT(*out.vx, reverse(in));
            EXPECT_NEAR(*out.vx, in.m * in.L0 / (double(*out.JetX) * std::sqrt(in.F0)), 1e-6);
        } else {
            EXPECT_EQ(out.vxCaption, "Vобр =");
            EXPECT_EQ(out.vxTooltip, kReverseTooltip);
            EXPECT_TRUE(out.messages.empty());
            EXPECT_NEAR(*out.vx, c.shown ? c.shown : reverse(in), 5e-5);
        }
    }

    // The crowded jet with its factor.
    StageInput crowded = startup();
    crowded.b = 2;
    crowded.a = 5;
    const double jet = 0.6 * 5 * crowded.L0 / (7 * std::sqrt(0.1));
    EXPECT_NEAR(jet, 0.3765, 5e-5);
    EXPECT_GT(reverse(crowded), jet);
}

TEST(SchemeV, BelowHalfHeightIsNotAllowed)
{
    StageInput in = startup();
    in.h0 = 2.4f;
    const StageOutput out = schemeV(in);
    ASSERT_FALSE(out.refusal); // the stage's own message, with ΔP and a journal row
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, kLowMessage);
    EXPECT_TRUE(out.messages[0].keep);
    EXPECT_EQ(out.p, 12);
    EXPECT_FALSE(out.vx);
    EXPECT_FALSE(out.vxCaption);
    EXPECT_FALSE(out.vxTooltip);
    EXPECT_FALSE(out.JetX);
}

TEST(SchemeV, Refusals)
{
    auto refused = [](auto change) {
        StageInput in = startup();
        change(in);
        const StageOutput out = schemeV(in);
        return out.refusal.has_value() && !out.vx && !out.p && !out.JetX && out.messages.empty();
    };
    EXPECT_TRUE(refused([](auto& i) { i.b = 0; }));
    EXPECT_TRUE(refused([](auto& i) { i.h = 0; }));
    EXPECT_TRUE(refused([](auto& i) { i.b = -5; }));
    EXPECT_TRUE(refused([](auto& i) {
        i.b = -5;
        i.h = -5;
    }));
    EXPECT_TRUE(refused([](auto& i) { i.F0 = 0; }));
    EXPECT_TRUE(refused([](auto& i) { i.F0 = -0.1; }));
    // No path to the zone: h0 − hоз + a ≤ 0.
    EXPECT_TRUE(refused([](auto& i) {
        i.a = -2;
        i.hoz = 2;
    }));
    // No crowding factor (m = 0) for a jet that reaches the zone.
    EXPECT_TRUE(refused([](auto& i) {
        i.m = 0;
        i.a = -1;
    }));
}

} // namespace

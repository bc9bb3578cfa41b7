// Scheme А as numbers in, the values it shows out. The expected values are
// worked by hand from the example of the scheme.
#include "scheme_a_example.h"

#include <gtest/gtest.h>

using namespace vindral::airdist;

namespace {

using scheme_a::example;

TEST(SchemeA, Cases)
{
    struct Case {
        const char* name;
        float a, t0;
        bool iso;
        float flat;
        bool jetForm1;
        double slotMm;
        std::optional<double> xotr;
        double vx;
        std::optional<double> dtx;
        double jetX;
    };
    const Case cases[] = {
        {"cooled, separates", 12, 17, false, 0, true, 0, 9.244, 0.568, -0.679, 12.244},
        {"cooled, stays attached", 5, 17, false, 0, true, 0, std::nullopt, 0.870, -1.039, 8},
        // JetX = 15: Vx = 0.8·1.4·5·0.27778 / (15·0.22361), Δtx = 1.4·4.25·3·0.22361 / (0.8·15)
        {"heated", 12, 25, false, 0, true, 0, std::nullopt, 0.4638, 0.3326, 15},
        {"isothermal box with cooled texts", 12, 17, true, 0, true, 0, 9.244, 0.568, std::nullopt,
         12.244},
        {"flat data ignored at jet-form 2", 5, 17, false, 3, false, 1000, std::nullopt, 0.870,
         -1.039, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeAInput in = example(c.a, c.t0);
        in.isothermal = c.iso;
        in.velCoefFlat = c.flat;
        in.jetForm1 = c.jetForm1;
        in.slotLengthMm = c.slotMm;
        const StageOutput out = schemeA(in);
        ASSERT_FALSE(out.refusal);
        EXPECT_EQ(out.showDistance, c.xotr.has_value());
        if (c.xotr) {
            ASSERT_TRUE(out.xotr);
            EXPECT_NEAR(*out.xotr, *c.xotr, 1e-3);
        } else {
            EXPECT_FALSE(out.xotr);
        }
        ASSERT_TRUE(out.vx);
        EXPECT_NEAR(*out.vx, c.vx, 1e-3);
        EXPECT_EQ(out.dtx.has_value(), c.dtx.has_value());
        if (c.dtx && out.dtx) {
            EXPECT_NEAR(*out.dtx, *c.dtx, 1e-3);
        }
        ASSERT_TRUE(out.JetX);
        EXPECT_NEAR(*out.JetX, c.jetX, 1e-3);
        EXPECT_EQ(out.p, 12.0);
    }
}

TEST(SchemeA, FlatJet)
{
    // Slot 1 m long with b0 = F0 / l = 0.05 m, heated, short room: still flat.
    SchemeAInput in = example(2, 25);
    in.velCoefFlat = 2.5f;
    in.slotLengthMm = 1000;
    const StageOutput flat = schemeA(in);
    ASSERT_FALSE(flat.refusal);
    // JetX = 5, √(b0 / JetX) = 0.1: Vx = 0.8·1.4·2.5·5.5556·0.1, Δtx = 0.8·1.4·2·3·0.1
    EXPECT_NEAR(*flat.vx, 1.5556, 1e-4);
    EXPECT_NEAR(*flat.dtx, 0.672, 1e-4);

    // A long path (JetX ≥ 6 l) keeps the compact-jet results of the repeat.
    in.a = 12;
    in.slotLengthMm = 1000;
    const StageOutput compact = schemeA(in);
    EXPECT_NEAR(*compact.vx, 0.4638, 1e-4);

    // Flat-jet Δtx is written even for the isothermal box.
    in.a = 2;
    in.isothermal = true;
    EXPECT_TRUE(schemeA(in).dtx.has_value());
}

TEST(SchemeA, FlatJetCooledSeparation)
{
    SchemeAInput in = example(12, 17);
    in.velCoefFlat = 2.5f;
    in.slotLengthMm = 1000;
    // HFlat = [1.9444⁴·0.05·295² / (0.05⁴·291.85²)]^(1/3) = 48.888 m, Xотр = 0.4·HFlat.
    const double flatX = 19.555;

    // Flat separation beyond a: the compact one stays shown, Xotr is updated.
    const StageOutput shortRoom = schemeA(in);
    ASSERT_TRUE(shortRoom.xotr);
    EXPECT_NEAR(*shortRoom.xotr, 9.244, 1e-3);
    ASSERT_TRUE(shortRoom.Xotr);
    EXPECT_NEAR(*shortRoom.Xotr, flatX, 1e-3);

    // Within a: the flat separation is shown and sets the path.
    in.a = 25;
    const StageOutput longRoom = schemeA(in);
    ASSERT_TRUE(longRoom.xotr);
    EXPECT_NEAR(*longRoom.xotr, flatX, 1e-3);
    ASSERT_TRUE(longRoom.JetX && longRoom.Xotr);
    EXPECT_FLOAT_EQ(*longRoom.JetX, float(double(*longRoom.Xotr) + 3)); // Xотр + h − hоз
}

TEST(SchemeA, Refusals)
{
    SchemeAInput in = example(0, 25);
    in.h = 1;
    in.hoz = 2; // a + h − hоз < 0
    EXPECT_TRUE(schemeA(in).refusal);

    SchemeAInput slot = example(5, 25);
    slot.velCoefFlat = 2;
    slot.slotLengthMm = 0; // "Длина" text without a leading number
    EXPECT_TRUE(schemeA(slot).refusal);
}

} // namespace

// Scheme Б as numbers in, shown values and the drawing out.
#include "airdist/stage.h"
#include "form/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral::airdist;
using vindral::numbers::roundHalfEven;

namespace {

const float kPi = float(M_PI);
const QString kNotReached = "Приточная струя не достигла обслуживаемой зоны";
const QString kHeated = "Нагретая приточная струя не достигла обслуживаемой зоны";

double rad(double degrees)
{
    return degrees * double(kPi) / 180;
}

// a = 8, b = 5, h = 5, h0 = 4, hоз = 2, L0 = 1000 m³/h, F0 = 0.05, m = 5, α = −20°.
// F0 / (b·h) = 0.002: no crowding correction.
SchemeBInput example(std::optional<float> t0 = std::nullopt)
{
    SchemeBInput in;
    in.a = 8;
    in.b = 5;
    in.h = 5;
    in.h0 = 4;
    in.hoz = 2;
    in.L0 = float(1000.0 / 3600.0);
    in.Toz = 22 + 273;
    in.dt0 = t0 ? *t0 - 22 : 0;
    in.isothermal = !t0;
    in.F0 = 0.05;
    in.m = 5;
    in.n = 0.85 * 5;
    in.Alfa = rad(-20);
    in.Pi = kPi;
    in.dP = 46;
    in.JetX = 99; // left from an earlier run
    in.show = vindral::numbers::show;
    return in;
}

TEST(SchemeB, WorkedCases)
{
    struct Case {
        const char* name;
        SchemeBInput in;
        double jetX;
        std::optional<double> vx, dtx, xotr; // as shown, half to even
        QString note;
    };
    auto with = [](SchemeBInput in, auto change) {
        change(in);
        return in;
    };
    const Case cases[] = {
        {"isothermal", example(), 5.848, 1.06, std::nullopt, 5.5, ""},
        {"isothermal, module shorter than the slant", with(example(), [](auto& i) { i.a = 5; }),
         5.848, std::nullopt, std::nullopt, std::nullopt, kNotReached},
        {"isothermal, horizontal", with(example(), [](auto& i) { i.Alfa = 0; }), 99, std::nullopt,
         std::nullopt, std::nullopt, kNotReached},
        {"isothermal, upward", with(example(), [](auto& i) { i.Alfa = rad(10); }), 99, std::nullopt,
         std::nullopt, std::nullopt, kNotReached},
        {"cooled 17", example(17), 4.96, 1.25, -1.0, 5.0, ""},
        {"heated 27", example(27), 7.2, 0.77, 0.7, 7.2, ""},
        // The steps add up to 7.99999 after a hundred; one more is taken.
        {"cooled, horizontal: no entry along the module",
         with(example(17), [](auto& i) { i.Alfa = 0; }), 8.08, std::nullopt, std::nullopt,
         std::nullopt, kNotReached},
        {"heated, upward: no search", with(example(27), [](auto& i) { i.Alfa = rad(10); }), 99,
         std::nullopt, std::nullopt, std::nullopt, kHeated},
        // b = 2: F0 / (b·h) = 0.005 and the crowding factor is 0.8.
        {"isothermal, crowded", with(example(), [](auto& i) { i.b = 2; }), 5.848, 0.85,
         std::nullopt, 5.5, ""},
        {"cooled, crowded", with(example(17), [](auto& i) { i.b = 2; }), 4.96, 1.0, -1.3, 5.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeB(c.in);
        ASSERT_FALSE(out.refusal) << out.refusal->toStdString();
        EXPECT_EQ(out.xotrCaption, "Xв = ");
        EXPECT_EQ(out.xotrTooltip, "Расстояние от начала модуля до точки внедрения приточной "
                                   "струи в обслуживаемую зону, м");
        EXPECT_EQ(out.p, 46);
        EXPECT_TRUE(out.plot); // drawn whatever the outcome
        EXPECT_NEAR(out.JetX, c.jetX, 0.01);
        EXPECT_EQ(out.note, c.note);
        EXPECT_EQ(out.showDistance, c.xotr.has_value());
        auto shown = [](const std::optional<double>& v, int decimals) {
            return v ? std::optional<double>(roundHalfEven(*v, decimals)) : std::nullopt;
        };
        EXPECT_EQ(shown(out.vx, 2), c.vx);
        EXPECT_EQ(shown(out.dtx, 1), c.dtx);
        EXPECT_EQ(shown(out.xotr, 1), c.xotr);
    }
}

TEST(SchemeB, UnroundedValues)
{
    const StageOutput iso = schemeB(example());
    EXPECT_NEAR(*iso.vx, 1.062, 5e-4);
    EXPECT_NEAR(*iso.xotr, 5.495, 5e-4);

    // The cooled jet enters at the 63rd point, blowing the way it sinks (KDir = 1).
    const StageOutput cooled = schemeB(example(17));
    float x62 = 0;
    for (int i = 0; i < 62; ++i)
        x62 += 8 / 100.0f; // single-precision steps: 4.9599977, not 4.96
    EXPECT_EQ(cooled.JetX, x62);
    EXPECT_NEAR(*cooled.vx, 1.252, 5e-4);
    EXPECT_NEAR(*cooled.dtx, -1.019, 5e-4);

    // The heated one at the 91st, against its rise: KDir ≈ 0.888.
    const StageOutput heated = schemeB(example(27));
    EXPECT_NEAR(heated.JetX, 7.2, 1e-4);
    const double x = heated.JetX, c = std::cos(rad(-20)), s = std::sin(rad(-20));
    const double kBuoy = 295 * std::pow(5 / 3.6, 2) * std::pow(0.05, -1.5) / (9.81 * 4.25 * 5);
    const double kDir = c * std::sqrt(c * c + std::pow(s + (x / c) * (x / c) / kBuoy, 2));
    EXPECT_NEAR(kDir, 0.888, 5e-4);
    EXPECT_NEAR(*heated.vx, kDir * 5 / 3.6 / (x * std::sqrt(0.05)), 1e-6);
    EXPECT_NEAR(*heated.vx, 0.766, 5e-4);
    EXPECT_NEAR(*heated.dtx, 0.702, 5e-4);

    // Crowded: the factor multiplies the velocity and divides the excess temperature.
    SchemeBInput crowded = example(17);
    crowded.b = 2;
    const StageOutput k = schemeB(crowded);
    EXPECT_NEAR(*k.vx, 0.8 * *cooled.vx, 1e-6);
    EXPECT_NEAR(*k.dtx, *cooled.dtx / 0.8, 1e-5);
}

TEST(SchemeB, EntryFoundOnlyAtTheFarEndKeepsResultsAndSaysNotReached)
{
    // Cooled, horizontal: place the zone between the drops of the last two
    // points of the search, so the entry is found at the step reaching a.
    SchemeBInput in = example(17);
    in.Alfa = 0;
    const double kBuoy = 295 * std::pow(5 / 3.6, 2) * std::pow(0.05, -1.5) / (9.81 * 4.25 * -5);
    const float step = in.a / 100.0f;
    float prev = -step, x = -step;
    while (!(x >= in.a)) {
        prev = x;
        x = x + step;
    }
    auto drop = [&](double v) { return -v * v * v / (3 * kBuoy); };
    in.hoz = float(4 - (drop(prev) + drop(x)) / 2);
    const StageOutput out = schemeB(in);
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.JetX, x);
    EXPECT_TRUE(out.vx);
    EXPECT_TRUE(out.dtx);
    EXPECT_EQ(out.xotr, double(x));
    EXPECT_EQ(out.note, kNotReached);
}

TEST(SchemeB, DrawingFollowsTheBranch)
{
    const auto axisColor = [](const StageOutput& out) {
        for (const PlotItem& it : out.plot->items)
            if (it.width == 2)
                return it.color;
        return std::optional<std::array<int, 3>>();
    };
    EXPECT_EQ(axisColor(schemeB(example())), kIsothermalColor);
    EXPECT_EQ(axisColor(schemeB(example(27))), kHeatedColor);
    EXPECT_EQ(axisColor(schemeB(example(17))), kCooledColor);
    EXPECT_EQ(axisColor(schemeB(example(9))), kCooledColor);

    const StageOutput out = schemeB(example());
    EXPECT_EQ(out.plot->width, 8);
    EXPECT_EQ(out.plot->height, 5);
}

TEST(SchemeB, Refusals)
{
    auto refused = [](SchemeBInput in, auto change) {
        change(in);
        const StageOutput out = schemeB(in);
        return out.refusal.has_value() && !out.vx && !out.plot;
    };
    // Temperature texts "22" and "22.0": not ticked isothermal, Δt0 = 0.
    EXPECT_TRUE(refused(example(22), [](auto&) {}));
    // The device inside the occupied zone: entry at x = 0.
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.h0 = 1.5f; }));
    EXPECT_TRUE(refused(example(), [](auto& i) { i.h0 = 2; }));
    EXPECT_TRUE(refused(example(), [](auto& i) { i.h0 = 1.5f; }));
    // Vertical jets (and beyond).
    for (double deg : {90.0, -90.0, 120.0, -100.0}) {
        SCOPED_TRACE(deg);
        EXPECT_TRUE(refused(example(), [deg](auto& i) { i.Alfa = rad(deg); }));
        EXPECT_TRUE(refused(example(17), [deg](auto& i) { i.Alfa = rad(deg); }));
    }
    EXPECT_FALSE(refused(example(), [](auto& i) { i.Alfa = rad(-89); }));
    // No room section, no outlet, no module length.
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.b = 0; }));
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.b = -5; }));
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.h = -5; }));
    EXPECT_TRUE(refused(example(), [](auto& i) { i.F0 = 0; }));
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.F0 = -0.05; }));
    EXPECT_TRUE(refused(example(), [](auto& i) { i.a = 0; }));
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.a = -8; }));
    EXPECT_TRUE(refused(example(), [](auto& i) { i.a = 1e-44f; })); // no step along it
    // No crowding factor (m = 0), no bending (zone at absolute zero).
    EXPECT_TRUE(refused(example(), [](auto& i) { i.m = 0; }));
    EXPECT_TRUE(refused(example(17), [](auto& i) {
        i.m = 0;
        i.n = 0;
    }));
    EXPECT_TRUE(refused(example(17), [](auto& i) { i.Toz = 0; }));
}

} // namespace

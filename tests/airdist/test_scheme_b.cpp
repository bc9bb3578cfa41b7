// Scheme Б as numbers in, shown values and the drawing out.
#include "stage_cases.h"
#include "stage_messages.h"

#include <cmath>

using namespace vindral::airdist;
using stagecases::kNotReached;

using expected::kHeated;

namespace {

const float kPi = float(M_PI);

double rad(double degrees)
{
    return degrees * double(kPi) / 180;
}

// The device and room of the other stage tables with a = 8, F0 = 0.05 and
// α = −20°; isothermal without t0. F0 / (b·h) = 0.002: no crowding correction.
SchemeBInput example(std::optional<float> t0 = std::nullopt)
{
    SchemeBInput in = stagecases::device<SchemeBInput>(t0.value_or(22));
    in.a = 8;
    in.isothermal = !t0;
    in.F0 = 0.05;
    in.Alfa = rad(-20);
    in.Pi = kPi;
    in.dP = 46;
    in.JetX = 99; // left from an earlier run
    in.show = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    return in;
}

TEST(SchemeB, WorkedCases)
{
    // Expected values worked by hand; tolerance 0.001 on every value.
    struct Case {
        const char* name;
        SchemeBInput in;
        std::optional<double> jetX, vx, dtx, xotr;
        QString message;
    };
    auto with = [](SchemeBInput in, auto change) {
        change(in);
        return in;
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        // JetX = 2 / sin 20°, Vx = 5·0.27778 / (JetX·√0.05), Xв = JetX·cos 20°.
        {"isothermal", example(), 5.8476, 1.0622, none, 5.4950, ""},
        {"isothermal, module shorter than the slant", with(example(), [](auto& i) { i.a = 5; }),
         5.8476, none, none, none, kNotReached},
        {"isothermal, horizontal", with(example(), [](auto& i) { i.Alfa = 0; }), none, none, none,
         none, kNotReached},
        {"isothermal, upward", with(example(), [](auto& i) { i.Alfa = rad(10); }), none, none, none,
         none, kNotReached},
        // The 63rd point of the search, KDir = 1.
        {"cooled 17", example(17), 4.9600, 1.2523, -1.0195, 4.9600, ""},
        // The 91st point, KDir = 0.8882.
        {"heated 27", example(27), 7.2000, 0.7662, 0.7023, 7.2000, ""},
        // The steps add up to 7.99999 after a hundred; one more is taken.
        {"cooled, horizontal: no entry along the module",
         with(example(17), [](auto& i) { i.Alfa = 0; }), 8.08, none, none, none, kNotReached},
        {"heated, upward: no search", with(example(27), [](auto& i) { i.Alfa = rad(10); }), none,
         none, none, none, kHeated},
        // b = 2: F0 / (b·h) = 0.005 and KeyX = 0.37 or 0.31: the factor is 0.8; it
        // multiplies the velocity and divides the excess temperature.
        {"isothermal, crowded", with(example(), [](auto& i) { i.b = 2; }), 5.8476, 0.8 * 1.0622,
         none, 5.4950, ""},
        {"cooled, crowded", with(example(17), [](auto& i) { i.b = 2; }), 4.9600, 0.8 * 1.2523,
         -1.0195 / 0.8, 4.9600, ""},
    };
    auto near = [](const std::optional<double>& got, const std::optional<double>& want) {
        return got.has_value() == want.has_value() && (!got || std::fabs(*got - *want) < 1e-3);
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
        EXPECT_TRUE(near(out.JetX, c.jetX)) << out.JetX.value_or(-1);
        EXPECT_TRUE(near(out.vx, c.vx)) << out.vx.value_or(-1);
        EXPECT_TRUE(near(out.dtx, c.dtx)) << out.dtx.value_or(-1);
        EXPECT_TRUE(near(out.xotr, c.xotr)) << out.xotr.value_or(-1);
        EXPECT_EQ(out.showDistance, c.xotr.has_value());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(out.messages.empty());
        } else {
            ASSERT_EQ(out.messages.size(), 1u);
            EXPECT_EQ(out.messages[0].text, c.message);
            EXPECT_TRUE(out.messages[0].keep);
            EXPECT_FALSE(out.messages[0].beforeResults);
        }
        EXPECT_FALSE(out.vxCaption);
    }
}

TEST(SchemeB, SearchInSinglePrecisionSteps)
{
    // The cooled jet enters at the 63rd point: 62 single-precision steps of
    // a/100, 4.9599977 rather than 4.96.
    float x62 = 0;
    for (int i = 0; i < 62; ++i)
        x62 += 8 / 100.0f;
    const StageOutput cooled = schemeB(example(17));
    EXPECT_EQ(cooled.JetX, x62);
    EXPECT_EQ(cooled.xotr, double(x62));

    // KDir of the heated jet against its rise, from its definition.
    const StageOutput heated = schemeB(example(27));
    const double x = *heated.JetX, c = std::cos(rad(-20)), s = std::sin(rad(-20));
    const double kBuoy = 295 * std::pow(5 / 3.6, 2) * std::pow(0.05, -1.5) / (9.81 * 4.25 * 5);
    const double kDir = c * std::sqrt(c * c + std::pow(s + (x / c) * (x / c) / kBuoy, 2));
    EXPECT_NEAR(kDir, 0.8882, 1e-4);
    EXPECT_NEAR(*heated.vx, kDir * 5 / 3.6 / (x * std::sqrt(0.05)), 1e-6);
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
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, kNotReached);
    EXPECT_TRUE(out.vx);
    EXPECT_TRUE(out.dtx);
    EXPECT_EQ(out.xotr, double(x));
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

// The entry point is marked on the zone boundary exactly when the jet
// reaches the zone: a tick across the boundary and a label with the shown Xв.
TEST(SchemeB, EntryPointMarkedWhenTheJetReachesTheZone)
{
    SchemeBInput farEnd = example(17);
    farEnd.a = 3; // the cooled jet enters near 4.96 m: beyond a short module
    SchemeBInput up = example();
    up.Alfa = rad(10);
    const struct {
        const char* name;
        SchemeBInput in;
        bool marked;
    } cases[] = {
        {"isothermal, down", example(), true},          {"cooled", example(17), true},
        {"heated against its rise", example(27), true}, {"isothermal, upward", up, false},
        {"beyond the module", farEnd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeB(c.in);
        ASSERT_FALSE(out.refusal);
        ASSERT_TRUE(out.plot);
        EXPECT_EQ(bool(out.plot->entry), c.marked);
        if (!c.marked) {
            for (const PlotItem& it : out.plot->items)
                EXPECT_FALSE(it.text.startsWith("Xв"));
            continue;
        }
        ASSERT_TRUE(out.xotr);
        const PlotMark& m = *out.plot->entry;
        EXPECT_EQ(m.x, *out.xotr);
        EXPECT_EQ(m.y, 5 - 2); // h − hоз
        EXPECT_EQ(m.text, "Xв = " + QString::number(*out.xotr, 'f', 1) + " м");
        int ticks = 0, labels = 0;
        for (const PlotItem& it : out.plot->items) {
            ticks += it.kind == PlotItem::Kind::Line && it.x1 == m.x && it.x2 == m.x &&
                     it.y1 < m.y && it.y2 > m.y;
            labels +=
                it.kind == PlotItem::Kind::Text && it.text == m.text && it.x1 == m.x && it.y1 < m.y;
        }
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(labels, 1);
    }
}

TEST(SchemeB, Refusals)
{
    auto refused = [](SchemeBInput in, auto change) {
        change(in);
        const StageOutput out = schemeB(in);
        return out.refusal.has_value() && !out.vx && !out.p && !out.plot && !out.JetX &&
               out.messages.empty();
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

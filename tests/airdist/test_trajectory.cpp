// The trajectory drawing: the jet axis, the zone line and the labelled grid.
#include "airdist/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral::airdist;

namespace {

const double kPi = double(float(M_PI)); // the window's single-precision π

// Says what it was asked to print: the value and its decimals. The window
// passes its own number display, tested with the window.
QString probe(double value, int decimals)
{
    return QString::number(value, 'g', 10) + "/" + QString::number(decimals);
}

TrajectoryInput example()
{
    TrajectoryInput in;
    in.a = 8;
    in.h = 5;
    in.h0 = 4;
    in.hoz = 2;
    in.Alfa = -20 * kPi / 180;
    return in;
}

Plot draw(const TrajectoryInput& in)
{
    return trajectory(in, probe);
}

std::vector<PlotItem> axis(const Plot& p)
{
    std::vector<PlotItem> out;
    for (const PlotItem& it : p.items)
        if (it.kind == PlotItem::Kind::Line && it.width == 2)
            out.push_back(it);
    return out;
}

const PlotItem* textAt(const Plot& p, double x, double y)
{
    for (const PlotItem& it : p.items)
        if (it.kind == PlotItem::Kind::Text && std::fabs(it.x1 - x) < 1e-9 &&
            std::fabs(it.y1 - y) < 1e-9)
            return &it;
    return nullptr;
}

TEST(Trajectory, IsothermalJetOverTheGrid)
{
    const Plot p = draw(example());
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 5);

    // The axis: green, solid, 2 px, from the device at (0, h − h0) in steps
    // of a/100 up to a, falling tan 20° = 0.364 m per metre.
    const auto lines = axis(p);
    ASSERT_GE(lines.size(), 100u);
    ASSERT_LE(lines.size(), 101u);
    EXPECT_EQ(lines.front().x1, 0);
    EXPECT_EQ(lines.front().y1, 1);
    double crossing = -1;
    for (const PlotItem& l : lines) {
        EXPECT_EQ(l.color, kIsothermalColor);
        EXPECT_FALSE(l.dotted);
        EXPECT_LE(l.x2, 8);
        if (l.x2 > l.x1) {
            EXPECT_NEAR((l.y2 - l.y1) / (l.x2 - l.x1), std::tan(20 * kPi / 180), 1e-6);
            EXPECT_NEAR(l.x2 - l.x1, 0.08, 1e-5);
        }
        if (crossing < 0 && l.y1 <= 3 && l.y2 >= 3)
            crossing = l.x1 + (3 - l.y1) / (l.y2 - l.y1) * (l.x2 - l.x1);
    }
    EXPECT_NEAR(crossing, 5.49, 0.01);
    EXPECT_GT(lines.back().x2, 7.9);

    // The zone boundary, drawn from the far wall back to x = 0, and its title.
    bool zone = false;
    for (const PlotItem& it : p.items)
        if (it.kind == PlotItem::Kind::Line && it.width == 1 && !it.dotted)
            zone = it.x1 == 8 && it.y1 == 3 && it.x2 == 0 && it.y2 == 3 && !it.color;
    EXPECT_TRUE(zone);
    const PlotItem* title = textAt(p, 0.6 * 8, 3);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Обслуживаемая зона");

    // Dotted grid of fifths with its labels.
    int dotted = 0;
    for (const PlotItem& it : p.items)
        if (it.kind == PlotItem::Kind::Line && it.dotted) {
            ++dotted;
            EXPECT_EQ(it.width, 1);
            EXPECT_FALSE(it.color);
            const bool across = it.x1 == 0 && it.x2 == 8 && it.y1 == it.y2;
            const bool down = it.y1 == 0 && it.y2 == 5 && it.x1 == it.x2;
            EXPECT_TRUE(across || down);
        }
    EXPECT_EQ(dotted, 8);
    ASSERT_TRUE(textAt(p, 0, 0.92 * 5));
    EXPECT_EQ(textAt(p, 0, 0.92 * 5)->text, "0/0");
    const char* bottom[] = {"1.6/1", "3.2/1", "4.8/1", "6.4/1"};
    const char* side[] = {"4/1", "3/1", "2/1", "1/1"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const PlotItem* b = textAt(p, k * 8.0 / 5, 0.92 * 5);
        const PlotItem* s = textAt(p, 0, k * 5.0 / 5 - 0.07 * 5);
        ASSERT_TRUE(b);
        ASSERT_TRUE(s);
        EXPECT_EQ(b->text, bottom[k - 1]);
        EXPECT_EQ(s->text, side[k - 1]);
    }
    // Axis titles with units, where the grid labels leave room.
    ASSERT_TRUE(textAt(p, 0, 0));
    EXPECT_EQ(textAt(p, 0, 0)->text, "Высота, м");
    ASSERT_TRUE(textAt(p, 8, 0.92 * 5));
    EXPECT_EQ(textAt(p, 8, 0.92 * 5)->text, "x, м");
    EXPECT_FALSE(p.entry); // the drawing alone marks no entry
}

TEST(Trajectory, ColourByTheTemperatures)
{
    struct Case {
        const char* name;
        bool isothermal;
        float dt0;
        std::array<int, 3> color;
    };
    const Case cases[] = {
        {"isothermal", true, 0, kIsothermalColor},
        {"isothermal box over differing temperatures", true, -5, kIsothermalColor},
        {"heated 27 against 22", false, 5, kHeatedColor},
        {"cooled 17 against 22", false, -5, kCooledColor},
        {"cooled 9 against 22 (sorts after as text)", false, 9 - 22, kCooledColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrajectoryInput in = example();
        in.isothermal = c.isothermal;
        in.dt0 = c.dt0;
        in.KBuoy = c.dt0 > 0 ? 244 : -244;
        for (const PlotItem& l : axis(draw(in)))
            EXPECT_EQ(l.color, c.color);
    }
}

TEST(Trajectory, CurvedAxis)
{
    // y = (h − h0) − x·tan α − x³ / (3·KBuoy·cos³α)
    TrajectoryInput in = example();
    in.isothermal = false;
    in.dt0 = -5;
    in.KBuoy = -244.2;
    const auto lines = axis(draw(in));
    const double c = std::cos(in.Alfa);
    for (const PlotItem& l : lines) {
        const double x = l.x2;
        EXPECT_NEAR(l.y2, 1 - x * std::tan(in.Alfa) - x * x * x / (3 * in.KBuoy * c * c * c), 1e-9);
    }

    // A heated jet blown upward rises out of the top of the box: not clipped.
    in.Alfa = 10 * kPi / 180;
    in.dt0 = 5;
    in.KBuoy = 244.2;
    double top = 1;
    for (const PlotItem& l : axis(draw(in)))
        top = std::min(top, l.y2);
    EXPECT_LT(top, 0);
}

TEST(Trajectory, NoStepsWithoutAModuleLength)
{
    TrajectoryInput in = example();
    in.a = 0;
    EXPECT_TRUE(draw(in).items.empty());
}

} // namespace

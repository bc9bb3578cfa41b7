// The nine captions, the journal row, and a whole run from plain numbers.
#include "acoustics/results.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

using namespace vindral::acoustics;

namespace {

// Checks the acoustics module first in pieces and then as a whole: caption rounding, the dashes,
// calculate on full inputs, and the text row. startUp supplies one input set that calculate
// accepts. The whole-run test compares its levels and captions with fixed numbers, and the refusal
// test spoils a fresh copy for each case, so a refusal can be traced to that one change. The row
// test uses hand-written texts and does not depend on the calculation.
const float kPi = float(4 * std::atan(1.0));

TEST(AcousticResults, DisplayRules)
{
    struct Case {
        double value;
        const char* caption;
    };
    // The limits are compared before rounding: 9.6 gives "<10" although it would round to 10, and
    // 100.4 gives ">100" although it would round to 100. Between them, ties go to the even number,
    // so 54.5 becomes 54 but 55.5 becomes 56.
    const Case cases[] = {{9.6, "<10"},   {10.0, "10"},  {100.0, "100"}, {100.4, ">100"},
                          {54.5, "54"},   {55.5, "56"},  {44.5, "44"},   {45.5, "46"},
                          {-12.3, "<10"}, {99.7, "100"}, {37.49, "37"}};
    for (const Case& c : cases)
        EXPECT_EQ(levelCaption(c.value), c.caption) << c.value;
}

TEST(AcousticResults, NoFlowSlopeAt1000HzShowsDashes)
{
    Bands Lp;
    Lp.fill(50);
    for (const QString& c : captions(Lp, 55, 0))
        EXPECT_EQ(c, "-");
    // Index 8 is the ninth caption, taken from the second argument rather than from the bands.
    EXPECT_EQ(captions(Lp, 55, 0.5f)[8], "55");
}

// Start-up inputs: 10 × 10 × 5 m, first room type, n = 4, "1.7, 2.2, 3.5".
Inputs startUp()
{
    Inputs in;
    in.power.flow = 1000;
    in.power.set.a.fill(10);
    in.power.set.b.fill(20); // Lw = 50 dB in every band
    in.r1 = 10;
    in.r2 = 10;
    in.r3 = 5;
    in.roomType = 0;
    in.n = 4;
    in.omega = 2 * double(kPi);
    in.distanceText = "1.7, 2.2, 3.5";
    return in;
}

TEST(AcousticResults, WholeRunOfTheStartUpInputs)
{
    const Outcome out = calculate(startUp());
    ASSERT_FALSE(out.refusal.has_value()) << out.refusal->toStdString();
    const double terms[kBands] = {0.276, 0.468, 0.339, -0.304, -1.450, -3.009, -4.702, -6.484};
    for (int i = 0; i < kBands; ++i)
        EXPECT_NEAR(out.Lp[i], 50 + terms[i], 6e-4) << "band " << i;
    EXPECT_NEAR(out.LpA, 54.1524, 1e-4);
    // Captions come from the unrounded levels: the fifth band is 50 − 1.450 = 48.55, hence "49",
    // and the last is 43.516, hence "44".
    const QStringList shown = {"50", "50", "50", "50", "49", "47", "45", "44", "54"};
    for (int i = 0; i < kLevels; ++i)
        EXPECT_EQ(out.captions[i], shown[i]) << "label " << i;
    EXPECT_EQ(out.distances.CommaCount, 2);
}

TEST(AcousticResults, RefusedInputs)
{
    struct Case {
        const char* name;
        void (*change)(Inputs&);
    };
    // The long distance text is "1," a hundred times plus a final "1", so each entry is valid and
    // just the count of 101 can refuse it.
    const Case cases[] = {
        {"room dimension 0", [](Inputs& in) { in.r2 = 0; }},
        {"negative room dimension", [](Inputs& in) { in.r3 = -5; }},
        {"no room type", [](Inputs& in) { in.roomType = -1; }},
        {"negative n", [](Inputs& in) { in.n = -1; }},
        {"flow 0", [](Inputs& in) { in.power.flow = 0; }},
        {"A 0",
         [](Inputs& in) {
             in.power.entry = SizeEntry::WidthHeight;
             in.power.sizeA = 0;
             in.power.sizeB = 300;
         }},
        {"B negative",
         [](Inputs& in) {
             in.power.entry = SizeEntry::WidthHeight;
             in.power.sizeA = 600;
             in.power.sizeB = -300;
         }},
        {"length 0", [](Inputs& in) { in.power.entry = SizeEntry::Length; }},
        {"no solid angle", [](Inputs& in) { in.omega = 0; }},
        {"trailing comma", [](Inputs& in) { in.distanceText = "1.7, 2.2,"; }},
        {"a distance of 0", [](Inputs& in) { in.distanceText = "0, 2"; }},
        {"a negative distance", [](Inputs& in) { in.distanceText = "2, -1"; }},
        {"no number", [](Inputs& in) { in.distanceText = "два"; }},
        {"101 distances",
         [](Inputs& in) { in.distanceText = QString(100, ',').replace(",", "1,") + "1"; }},
        {"levels overflow",
         [](Inputs& in) {
             // lg(1e300) is 300, and 300 · 50 = 15000 dB stands for 10^1500, far above the double
             // limit near 1.8·10^308. With the start-up value 10 it would be 10^300, which still
             // fits, so the larger coefficient is needed too.
             in.power.flow = 1e300;
             in.power.set.a.fill(50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs in = startUp();
        c.change(in);
        const Outcome out = calculate(in);
        ASSERT_TRUE(out.refusal.has_value());
        EXPECT_FALSE(out.refusal->isEmpty());
        for (const QString& caption : out.captions)
            EXPECT_TRUE(caption.isEmpty());
    }
    // n = 0 is a room with only the listed distributors.
    Inputs alone = startUp();
    alone.n = 0;
    EXPECT_FALSE(calculate(alone).refusal.has_value());
}

TEST(AcousticResults, RowUnderTheHeader)
{
    RowTexts t;
    t.flow = "1000";
    t.r1 = "10";
    t.r2 = "10";
    t.r3 = "5";
    // The index counts from 0 but is printed from 1: 0 appears as "1", and 4 further down as "5".
    t.roomType = 0;
    t.n = "4";
    t.distances = "1.7, 2.2, 3.5";
    t.captions = {"50", "50", "50", "50", "49", "47", "45", "44", "54"};
    const QString row = AcousticRow(t);
    EXPECT_EQ(row, " 1000|  10x  10x   5|      1|     4|" + QString(45, ' ') +
                       "1.7, 2.2, 3.5|  50|  50|  50|  50|  49|  47|  45|  44|  54");
    EXPECT_EQ(row.size(), 139);

    t.captions.fill("-");
    EXPECT_TRUE(AcousticRow(t).endsWith("   -|   -|   -|   -|   -|   -|   -|   -|   -"));

    t.flow = "123456"; // longer than its field: written whole, the row grows
    t.roomType = 4;
    const QString wide = AcousticRow(t);
    EXPECT_TRUE(wide.startsWith("123456|  10x  10x   5|      5|"));
    EXPECT_EQ(wide.size(), 140);
}

} // namespace

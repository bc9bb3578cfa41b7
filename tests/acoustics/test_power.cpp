// Coefficient set, flow-regulator noise index and band sound power.
#include "acoustics/power.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral::acoustics;

namespace {

// The first two numbers are the jet-form in force, 0 while its frame is hidden, and the option
// selected regardless of the frame. The coefficient set goes by the first, the regulator noise by
// the second.
Options opts(int jetForm, int rawJetForm, int box, int flowReg)
{
    return Options{jetForm, rawJetForm, box, flowReg};
}

TEST(SoundPower, CoefficientSetChoice)
{
    struct Case {
        const char* name;
        Options o;
        SetChoice set;
    };
    // A jet-form of 0 falls back to position 1, whatever option is selected in the hidden frame.
    // Box values 0 and 1 keep the set without box, 2 and 3 take the one with box.
    const Case cases[] = {
        {"no frames", opts(0, 1, 0, 0), {1, false}},
        {"jet-form 3 shown", opts(3, 3, 0, 0), {3, false}},
        {"jet-form option in a hidden frame", opts(0, 3, 0, 0), {1, false}},
        {"box Нет keeps the set without box", opts(2, 2, 1, 0), {2, false}},
        {"КСД, jet-form hidden", opts(0, 2, 2, 0), {1, true}},
        {"КСР, jet-form 4", opts(4, 4, 3, 0), {4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseSet(c.o), c.set);
    }
}

TEST(SoundPower, RegulatorNoiseIndex)
{
    // Each entry spells its own place, tens for the regulator position and units for the jet-form,
    // so a wrong row or column can be read from the failure.
    RegNoiseTable t;
    for (int q = 0; q < 5; ++q)
        for (int p = 0; p < 4; ++p)
            t.index[q][p] = 10 * (q + 1) + p + 1; // q1p1 = 11 … q5p4 = 54
    t.gate = {1.0f, 1.2f, 0.0f, 1.4f};            // jet-form 3 has no column of its own

    struct Case {
        const char* name;
        Options o;
        SizeEntry entry;
        bool noFlowReg;
        float index;
    };
    // A regulator counts only without a box frame or with "КСР"; "Нет" and "КСД" give 0 whatever
    // position is selected. With "КСР" a length size gives 0 too. Where the gate of a jet-form is
    // 0, column 1 is used: regulator 3 with jet-form 3 gives 31, not 33.
    const Case cases[] = {
        {"no flow-regulator frame", opts(2, 2, 0, 0), SizeEntry::List, false, 0},
        {"b=30°, jet-form 1", opts(1, 1, 0, 3), SizeEntry::List, false, 31},
        {"b=30°, jet-form 2 column", opts(2, 2, 0, 3), SizeEntry::List, false, 32},
        {"jet-form 3 without data: column 1", opts(3, 3, 0, 3), SizeEntry::List, false, 31},
        {"jet-form option read with its frame hidden", opts(0, 4, 0, 5), SizeEntry::List, false,
         54},
        {"box Нет", opts(1, 1, 1, 2), SizeEntry::List, false, 0},
        {"КСД, any position", opts(2, 2, 2, 5), SizeEntry::List, false, 0},
        {"КСР on a list size", opts(2, 2, 3, 4), SizeEntry::List, false, 42},
        {"КСР on a length size", opts(1, 1, 3, 4), SizeEntry::Length, false, 0},
        {"КСР on A × B", opts(1, 1, 3, 4), SizeEntry::WidthHeight, false, 41},
        {"no flow regulator in the row", opts(1, 1, 0, 2), SizeEntry::List, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is shared by all cases, so the flag has to be set in each round, or it would
        // carry over to the next.
        t.noFlowRegulator = c.noFlowReg;
        EXPECT_EQ(regNoiseIndex(c.o, t, c.entry), c.index);
    }
}

// Equal values in every band let one expected level serve for all eight.
CoefficientSet uniform(float a, float b, float c)
{
    CoefficientSet s;
    s.a.fill(a);
    s.b.fill(b);
    s.c.fill(c);
    return s;
}

TEST(SoundPower, NoiseIndexIsSpreadOverTheBands)
{
    PowerInput in;
    in.flow = 1000;
    in.set = uniform(10, 20, 0);
    // Calculated before the index is set on the same input, so the two results differ by the
    // regulator's noise alone.
    const Power quiet = soundPower(in);
    in.RegNoiseIndex = 10;
    const Power loud = soundPower(in);
    const double spread[kBands] = {4.9434, 3.0377, 1.6226, 0.6038, 0, -0.2264, -0.1887, 0.2075};
    double total = 0;
    for (int i = 0; i < kBands; ++i) {
        const double dB = 10 * std::log10(loud.W[i] / quiet.W[i]);
        EXPECT_NEAR(dB, spread[i], 5e-5) << "band " << i;
        // The noise goes into the power W only. Lw stays the level from the coefficients, so code
        // that needs the noise has to work from W.
        EXPECT_DOUBLE_EQ(loud.Lw[i], quiet.Lw[i]);
        total += dB;
    }
    // The eight shares add up to the index itself, here 10 dB.
    EXPECT_NEAR(total, 10, 1e-9);
}

TEST(SoundPower, BandLevelsByKindOfSize)
{
    struct Case {
        const char* name;
        SizeEntry entry;
        double length, a, b;
        bool zuk;
        double flow, correction, Lw;
    };
    // a = 20, b = 20, c = 30 in every band, L0 = 1000 m³/h.
    const Case cases[] = {
        {"list", SizeEntry::List, 0, 0, 0, false, 1000, 0, 80},
        {"length 2000 mm", SizeEntry::Length, 2000, 0, 0, false, 500, 3.0103, 76.9897},
        {"ЗУК length 2000 mm", SizeEntry::Length, 2000, 0, 0, true, 250, 6.0206, 73.9794},
        {"length 500 mm", SizeEntry::Length, 500, 0, 0, false, 2000, -3.0103, 83.0103},
        // 600 × 300 mm is 0.18 m²: 30 + 20·3 + 20·lg 0.18.
        {"A × B 600 × 300", SizeEntry::WidthHeight, 0, 600, 300, false, 1000, 0, 75.10545},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerInput in;
        in.entry = c.entry;
        in.length = c.length;
        in.sizeA = c.a;
        in.sizeB = c.b;
        in.halfSections = c.zuk;
        in.flow = 1000;
        in.set = uniform(20, 20, 30);
        const Power p = soundPower(in);
        EXPECT_NEAR(p.flow, c.flow, 1e-9);
        EXPECT_NEAR(p.LengthCorrection, c.correction, 5e-5);
        for (int i = 0; i < kBands; ++i) {
            EXPECT_NEAR(p.Lw[i], c.Lw, 5e-5) << "band " << i;
            // The tolerance is relative, because the powers run from about 2·10⁷ to 2·10⁸ and the
            // expected level is rounded.
            EXPECT_NEAR(p.W[i], std::pow(10.0, c.Lw / 10), 1e-4 * p.W[i]);
        }
    }
}

TEST(SoundPower, EachBandUsesItsOwnCoefficients)
{
    PowerInput in;
    in.flow = 100; // lg = 2
    // Slope and constant grow with the band, so band i must give 2·i + 10·i = 12·i; a coefficient
    // taken from a neighbouring band would be off.
    for (int i = 0; i < kBands; ++i) {
        in.set.a[i] = float(i);
        in.set.b[i] = float(10 * i);
    }
    const Power p = soundPower(in);
    for (int i = 0; i < kBands; ++i)
        EXPECT_NEAR(p.Lw[i], 12.0 * i, 1e-9) << "band " << i;
}

} // namespace

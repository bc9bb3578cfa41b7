// Areas, loss coefficients and regulator factors of the configured device.
#include "airdist/supply.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral::airdist;

namespace {

// Nearly all values differ, so a result shows which table and column it was read from: a ζ of 2 to
// 5 means no box, 6 to 9 means a box.
SupplyInput base()
{
    SupplyInput in;
    in.outletArea = 0.05f;
    in.refArea = 0.04f;
    in.velCoef = {5, 4, 3, 2};
    in.zetaNoBox = {2, 3, 4, 5};
    in.zetaBox = {6, 7, 8, 9};
    // The row is the regulator position and the column the jet form, both counted from 1 in the
    // inputs and from 0 here.
    for (int q = 0; q < 5; ++q)
        for (int p = 0; p < 4; ++p)
            in.flowRegFactor[q][p] = float(10 * (q + 1) + p + 1); // q1p1 = 11 … q5p4 = 54
    return in;
}

// Checks how each entry mode turns its sizes into the outlet area F0 and the reference area FdP.
// For slots F0 follows the exact length, while FdP counts whole sections: 1001 mm already takes
// two. Half sections are 500 mm long, so 1200 mm takes three.
TEST(Supply, Areas)
{
    struct Case {
        const char* name;
        Entry entry;
        double a, b, len;
        bool zuk;
        // Their meaning depends on the entry: areas for a list, areas per section for a length,
        // and millimetres to deduct for width by height. There (600 − 20) · (300 − 20) mm² gives
        // 0.1624 m² and (600 − 30) · (300 − 30) mm² gives 0.1539 m².
        float f5, f6;
        double F0, FdP;
        int sections;
    };
    // The factors are written as double(0.02f) because 0.02f is about 4e-10 away from 0.02, more
    // than the tolerance of 1e-12.
    const Case cases[] = {
        {"list", Entry::List, 0, 0, 0, false, 0.05f, 0.04f, 0.05f, 0.04f, 0},
        {"600x300 less 20 mm", Entry::WidthHeight, 600, 300, 0, false, 20, 30, 0.1624, 0.1539, 0},
        {"1000 mm", Entry::Length, 0, 0, 1000, false, 0.02f, 0.03f, 0.02f, 0.03f, 1},
        {"1001 mm", Entry::Length, 0, 0, 1001, false, 0.02f, 0.03f, 1001 * double(0.02f) / 1000,
         2 * double(0.03f), 2},
        {"2500 mm", Entry::Length, 0, 0, 2500, false, 0.02f, 0.03f, 2.5 * double(0.02f),
         3 * double(0.03f), 3},
        {"ЗУК 1200 mm", Entry::Length, 0, 0, 1200, true, 0.01f, 0.015f, 1200 * double(0.01f) / 500,
         3 * double(0.015f), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyInput in = base();
        in.entry = c.entry;
        in.sizeA = c.a;
        in.sizeB = c.b;
        in.length = c.len;
        in.halfSections = c.zuk;
        in.outletArea = c.f5;
        in.refArea = c.f6;
        const Supply s = computeSupply(in);
        EXPECT_NEAR(s.F0, c.F0, 1e-12);
        EXPECT_NEAR(s.FdP, c.FdP, 1e-12);
        EXPECT_EQ(s.NSect, c.sections);
    }
}

// The velocity coefficient and ζ follow jetForm, with 0 read as the first column, while KReg
// follows rawJetForm. With jetForm 0, rawJetForm 2 and regulator 2 this gives m = 5 and ζ = 2 but
// KReg = 22.
TEST(Supply, RegulatorJetFormAndBoxRules)
{
    struct Case {
        const char* name;
        Entry entry;
        Series series;
        // In box, 1 is Нет, 2 is КСД and 3 is КСР. КСД and Нет force KReg to 1, and only КСР keeps
        // the regulator factor.
        int flowReg, jetForm, rawJetForm, box;
        bool noFlowReg;
        double m, zeta, kreg;
    };
    // Slot coefficients for r = FdP/F0 = 1 (length 1000, f5 = f6).
    const double slot2 = 8.661 - 5.3135 + 3.2791, slot4 = 41.684 - 53.717 + 33.469 - 2.2949;
    const double slot1 = 30.463 - 8.9119 + 4.2051, slot3 = 3.0466 * std::exp(2.5629);
    const Case cases[] = {
        {"defaults", Entry::List, Series::Other, 0, 0, 1, 0, false, 5, 2, 1},
        {"b=30°, jet-form 3 column", Entry::List, Series::Other, 3, 3, 3, 0, false, 3, 4, 33},
        {"jet-form option counts for KReg with hidden frame", Entry::List, Series::Other, 2, 0, 2,
         0, false, 5, 2, 22},
        {"no flow regulator forces 1", Entry::List, Series::Other, 5, 0, 1, 0, true, 5, 2, 1},
        {"КСД sets KReg 1", Entry::List, Series::Other, 4, 2, 2, 2, false, 4, 7, 1},
        {"Нет sets KReg 1", Entry::List, Series::Other, 4, 0, 1, 1, false, 5, 2, 1},
        {"КСР keeps KReg", Entry::List, Series::Other, 2, 4, 4, 3, false, 2, 9, 24},
        {"КСД on ЗУТ slot", Entry::Length, Series::ZUT, 0, 0, 1, 2, false, 5, slot1, 1},
        {"КСД on ЗУТ slot, jet-form 2", Entry::Length, Series::ZUT, 0, 2, 2, 2, false, 4, slot3, 1},
        {"КСД on ЗМТ slot, jet-form 2", Entry::Length, Series::ZMT, 0, 2, 2, 2, false, 4, slot1, 1},
        {"КСД on ЗФТ slot, jet-form 2", Entry::Length, Series::ZFT, 0, 2, 2, 2, false, 4, slot4, 1},
        {"КСД on other slot keeps catalog", Entry::Length, Series::Other, 0, 0, 1, 2, false, 5, 6,
         1},
        {"КСР on slot adds regulator", Entry::Length, Series::Other, 3, 0, 1, 3, false, 5,
         31 + slot2, 1},
        {"КСР on slot, jet-form 2", Entry::Length, Series::ZFT, 1, 2, 2, 3, false, 4, 12 + slot4,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplyInput in = base();
        in.entry = c.entry;
        in.series = c.series;
        in.length = 1000;
        // Equal areas and one 1000 mm section make FdP equal F0, which the slot coefficients above
        // rely on.
        if (c.entry == Entry::Length)
            in.outletArea = in.refArea = 0.05f;
        in.flowReg = c.flowReg;
        in.jetForm = c.jetForm;
        in.rawJetForm = c.rawJetForm;
        in.box = c.box;
        in.noFlowRegulator = c.noFlowReg;
        const Supply s = computeSupply(in);
        EXPECT_DOUBLE_EQ(s.m, c.m);
        EXPECT_NEAR(s.Zeta, c.zeta, 1e-9);
        EXPECT_DOUBLE_EQ(s.KReg, c.kreg);
    }
}

// On a slot with КСР the regulator factor is added to ζ, and KReg becomes 1 so that it is not
// counted twice: 1.6 + 6.6266 = 8.2266.
TEST(Supply, KsrOnSlotWithFactor16)
{
    SupplyInput in = base();
    in.entry = Entry::Length;
    in.length = 1000;
    in.outletArea = in.refArea = 0.05f;
    in.flowReg = 1;
    in.flowRegFactor[0][0] = 1.6f;
    in.box = 3;
    const Supply s = computeSupply(in);
    EXPECT_NEAR(s.Zeta, 8.2266, 1e-6);
    EXPECT_EQ(s.KReg, 1);
}

// A zero in the first row marks the whole column as absent. Regulator 3 then reads 31 from column
// 1, although its own entry in column 3 is 33.
TEST(Supply, UnmarkedJetFormColumnFallsBackToPositionOne)
{
    SupplyInput in = base();
    in.flowRegFactor[0][2] = 0; // position 1 has no factor for jet-form 3: no column
    in.flowReg = 3;
    in.jetForm = 3;
    in.rawJetForm = 3;
    EXPECT_EQ(computeSupply(in).KReg, 31);
}

TEST(Supply, PressureLoss)
{
    // The velocity is taken through FdP, 0.3 / 0.1 = 3 m/s, and with ρ = 1.2 the loss is 2.5 · 1.2
    // · 9 / 2 = 13.5.
    Supply s;
    s.FdP = 0.1;
    s.Zeta = 2.5;
    s.KReg = 1;
    // ζ·ρ·v²/2 with v = 3 m/s
    EXPECT_NEAR(pressureLoss(s, 0.3), 13.5, 1e-9);
}

} // namespace

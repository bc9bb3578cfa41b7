// The two correction tables at every limit, each limit from both sides.
#include "airdist/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vindral::airdist;

namespace {

double below(double v)
{
    return std::nextafter(v, -std::numeric_limits<double>::infinity());
}
double above(double v)
{
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

// With b = h = m = 1 the keys are the arguments themselves: KeyX = x, KeyArea = F0.
std::optional<float> byKeys(double keyArea, double keyX)
{
    return KoefX(keyX, 1, 1, 1, keyArea);
}

TEST(KoefX, EveryLimitFromBothSides)
{
    struct Case {
        const char* name;
        double keyArea, keyX;
        float factor;
    };
    const Case cases[] = {
        // Small outlets: 1 for every distance, up to 0.003 exclusive.
        {"area 0.002, far", 0.002, 5.0, 1.0f},
        {"area just below 0.003, far", below(0.003), 0.7, 1.0f},
        // At exactly 0.003 the table applies.
        {"area 0.003, x 0.25 (first row breaks at 0.3)", 0.003, 0.25, 1.0f},
        {"area 0.003, x just below 0.3", 0.003, below(0.3), 1.0f},
        {"area 0.003, x 0.3", 0.003, 0.3, 0.9f},
        {"area 0.003, x 0.6", 0.003, 0.6, 0.75f},
        // Row limits at KeyX = 0.3 (0.9 / 0.8 / 0.7 / 0.5 down the column).
        {"area just below 0.005", below(0.005), 0.3, 0.9f},
        {"area 0.005", 0.005, 0.3, 0.8f},
        {"area just below 0.01", below(0.01), 0.3, 0.8f},
        {"area 0.01", 0.01, 0.3, 0.7f},
        {"area just below 0.05", below(0.05), 0.3, 0.7f},
        {"area 0.05", 0.05, 0.3, 0.5f},
        {"area 10", 10, 0.3, 0.5f},
        {"area 0.05, x 0.6", 0.05, 0.6, 0.3f},
        {"area 0.05, x just below 0.6", 0.05, below(0.6), 0.3f},
        {"area 0.05, x 100", 0.05, 100, 0.3f},
        // Distances behind the outlet or at it take the first column.
        {"area 0.05, x 0", 0.05, 0, 1.0f},
        {"area 0.05, x negative", 0.05, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = byKeys(c.keyArea, c.keyX);
        ASSERT_TRUE(k);
        EXPECT_EQ(*k, c.factor);
    }

    // Every column limit in every row: the value just below the limit belongs
    // to the column on the left, the limit itself to the one on the right.
    const double rows[4] = {0.003, 0.005, 0.01, 0.05};
    const double limits[5] = {0.2, 0.3, 0.4, 0.5, 0.6};
    const float table[4][6] = {
        {1, 1, 0.9f, 0.85f, 0.8f, 0.75f},
        {1, 0.9f, 0.8f, 0.75f, 0.7f, 0.65f},
        {1, 0.9f, 0.7f, 0.6f, 0.5f, 0.4f},
        {1, 0.8f, 0.5f, 0.4f, 0.3f, 0.3f},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << rows[r] << ", limit " << limits[c]);
            EXPECT_EQ(*byKeys(rows[r], below(limits[c])), table[r][c]);
            EXPECT_EQ(*byKeys(rows[r], limits[c]), table[r][c + 1]);
            EXPECT_EQ(*byKeys(above(rows[r]), limits[c]), table[r][c + 1]);
        }
}

TEST(KoefX, KeysFromTheRoomAndTheOutlet)
{
    // KeyArea = F0 / (b·h), KeyX = x / m / √(b·h).
    EXPECT_EQ(*KoefX(7, 5, 5, 5, 0.1), 1.0f);  // 0.004, 0.28
    EXPECT_EQ(*KoefX(7, 5, 2, 5, 0.1), 0.6f);  // 0.01, 0.443
    EXPECT_EQ(*KoefX(7, 5, 5, 5, 0.05), 1.0f); // 0.002: any distance
    EXPECT_EQ(*KoefX(40, 5, 5, 5, 0.05), 1.0f);
    // Factors are single-precision values.
    EXPECT_NE(double(*KoefX(0.3, 1, 1, 1, 0.003)), 0.9);
}

TEST(KoefX, NoFactorForKeysThatCannotBeFormed)
{
    EXPECT_FALSE(KoefX(5, 0, 5, 5, 0.1)); // x / m
    EXPECT_FALSE(KoefX(5, 5, 0, 5, 0.1)); // b·h = 0
    EXPECT_FALSE(KoefX(5, 5, 5, 0, 0.1));
    EXPECT_FALSE(KoefX(5, 5, -2, 5, 0.1)); // √ of a negative b·h
    EXPECT_FALSE(KoefX(std::nan(""), 5, 5, 5, 0.1));
    EXPECT_FALSE(KoefX(5, 5, 5, 5, std::numeric_limits<double>::infinity()));
}

TEST(KoefH, EveryLimitFromBothSides)
{
    // With a = b = 1 and hоз = 0, KeyH = h.
    struct Case {
        const char* name;
        double keyH;
        float factor;
    };
    const Case cases[] = {
        {"h = hоз", 0, 0.9f},
        {"0.1", 0.1, 0.9f},
        {"just above 0.1", above(0.1), 0.8f},
        {"0.4", 0.4, 0.8f},
        {"just above 0.4", above(0.4), 0.7f},
        {"0.8", 0.8, 0.7f},
        {"just above 0.8", above(0.8), 0.65f},
        {"1.2", 1.2, 0.65f},
        {"just above 1.2", above(1.2), 0.6f},
        {"1.5", 1.5, 0.6f},
        {"just above 1.5", above(1.5), 0.6f},
        {"10", 10, 0.6f},
        {"zone above the ceiling", -1, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto k = KoefH(c.keyH, 0, 1, 1);
        ASSERT_TRUE(k);
        EXPECT_EQ(*k, c.factor);
    }
    // KeyH = (h − hоз) / √(a·b): 3 / 5.
    EXPECT_EQ(*KoefH(5, 2, 5, 5), 0.7f);
    EXPECT_EQ(*KoefH(5, 5, 5, 5), 0.9f);
}

TEST(KoefH, NoFactorForAFloorThatIsNoArea)
{
    EXPECT_FALSE(KoefH(5, 2, 0, 5));
    EXPECT_FALSE(KoefH(5, 2, 5, 0));
    EXPECT_FALSE(KoefH(5, 2, -5, 5));
    EXPECT_FALSE(KoefH(std::nan(""), 2, 5, 5));
}

} // namespace

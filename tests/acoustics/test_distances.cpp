// The distance list and the point reader it is read with.
#include "acoustics/distances.h"
#include "numbers/localefree.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using namespace vindral::acoustics;

namespace {

// Gives "1.5, 2.5, …" with count items and count − 1 commas; item i is i + 0.5, so a shifted item
// is noticed.
QString listOf(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString("%1.5").arg(i);
    return items.join(", ");
}

TEST(DistanceList, ItemsAreSplitAtEveryCommaAndReadWithThePointReader)
{
    struct Case {
        const char* name;
        QString text;
        int commas;
        std::vector<float> distances;
        QString trimmed;
    };
    // The comma is always a separator, so "1,5" is the two distances 1 and 5. An empty item
    // becomes 0 and is not dropped: "1.7, 2.2," has three items, and even the empty list has one.
    // It is left to the caller to refuse a 0.
    const Case cases[] = {
        {"start-up list", "1.7, 2.2, 3.5", 2, {1.7f, 2.2f, 3.5f}, "1.7, 2.2, 3.5"},
        {"one distance", "3", 0, {3}, "3"},
        {"a comma is never decimal", "1,5", 1, {1, 5}, "1,5"},
        {"blanks around items", "  2.5 ,4 ", 1, {2.5f, 4}, "2.5 ,4"},
        {"a unit after the number", "2.5 м, 4", 1, {2.5f, 4}, "2.5 м, 4"},
        {"blanks inside a number", "1 7", 0, {17}, "1 7"},
        {"trailing comma leaves an empty item", "1.7, 2.2,", 2, {1.7f, 2.2f, 0}, "1.7, 2.2,"},
        {"tabs", "\t2\t,\t3.25\t", 1, {2, 3.25f}, "2\t,\t3.25"},
        {"empty list", "", 0, {0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DistanceList l = parseDistances(c.text);
        EXPECT_EQ(l.CommaCount, c.commas);
        EXPECT_EQ(l.text, c.trimmed);
        EXPECT_FALSE(l.tooMany());
        // Guards the loop, which indexes the expected vector by the number of parsed items.
        ASSERT_EQ(l.items(), int(c.distances.size()));
        // The parsed array is counted from 1, the expected vector from 0. Both hold floats, so
        // exact comparison works.
        for (int i = 0; i < l.items(); ++i)
            EXPECT_EQ(l.Distances[i + 1], c.distances[i]) << "item " << i + 1;
    }
}

TEST(DistanceList, CommaPositionsAreOneBasedInTheTrimmedText)
{
    const DistanceList l = parseDistances("  1.7, 2.2, 3.5");
    // In "1.7, 2.2, 3.5" the commas are characters 4 and 9. Counted with the two leading blanks
    // they would be 6 and 11.
    EXPECT_EQ(l.CommaPos[1], 4);
    EXPECT_EQ(l.CommaPos[2], 9);
}

TEST(DistanceList, HundredDistancesFitAndOneMoreDoesNot)
{
    const DistanceList full = parseDistances(listOf(100));
    EXPECT_EQ(full.CommaCount, 99);
    EXPECT_FALSE(full.tooMany());
    EXPECT_EQ(full.Distances[1], 1.5f);
    EXPECT_EQ(full.Distances[100], 100.5f);

    const DistanceList over = parseDistances(listOf(101));
    // The limit is on items: 100 commas already mean 101 distances.
    EXPECT_EQ(over.CommaCount, 100);
    EXPECT_TRUE(over.tooMany());
    // Far more commas than the arrays hold are counted, not stored.
    EXPECT_TRUE(parseDistances(QString(5000, ',')).tooMany());
}

TEST(DistanceList, InverseSquareSum)
{
    // 1/1.7² + 1/2.2² + 1/3.5² = 0.34602 + 0.20661 + 0.08163. Equal distances are added
    // separately: 1/4 + 1/4 = 0.5.
    EXPECT_NEAR(invR2Sum(parseDistances("1.7, 2.2, 3.5")), 0.63426, 5e-6);
    EXPECT_DOUBLE_EQ(invR2Sum(parseDistances("2, 2")), 0.5);
}

TEST(PointReader, FindsTheLeadingNumberAndSaysWhetherItWasAll)
{
    struct Case {
        const char* text;
        double value;
        bool found, whole;
    };
    // found says that the text starts with a number, whole that nothing but blanks surrounds it.
    // "1,5" stops at the comma and "1e5" at the letter, as exponents are not read. Without a
    // number the value is 0.
    const Case cases[] = {
        {"1.5", 1.5, true, true},    {" 2 ", 2, true, true},  {"-.5", -0.5, true, true},
        {"2.5 м", 2.5, true, false}, {"1,5", 1, true, false}, {"3.2.1", 3.2, true, false},
        {"А", 0, false, false},      {"", 0, false, false},   {"-", 0, false, false},
        {"1e5", 1, true, false},
    };
    for (const Case& c : cases) {
        const auto r = vindral::numbers::readPoint(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.found, c.found) << c.text;
        EXPECT_EQ(r.whole, c.whole) << c.text;
    }
    // Too many digits for a double: no number rather than infinity.
    EXPECT_FALSE(vindral::numbers::readPoint(QString(400, '9')).found);
}

} // namespace

// A typed or saved size matched against a catalog's size list.
#include "numbers/sizetext.h"

#include <gtest/gtest.h>

using vindral::numbers::findSize;

TEST(SizeText, AnySignBetweenTheNumbersIsTheSameSize)
{
    const QStringList list{"150х100", "200х100", "1200х600", "d200", "Хол-200"};
    const struct {
        const char* typed;
        int at;
    } cases[] = {
        {"200х100", 1},                       // as the catalog writes it
        {"200x100", 1},                       // Latin
        {"200X100", 1},                       // Latin capital
        {"200Х100", 1},                       // Cyrillic capital
        {"200×100", 1},                       // multiplication sign
        {" 200 × 100 ", 1},                   // blanks around the sign and the size
        {"1200x600", 2},    {"20x100", -1},   // another size, not a part of one
        {"200x1000", -1},   {"200xx100", -1}, // two signs are no size
        {"x200", -1},       {"d200", 3},
        {"Хол-200", 4}, // the letter outside a size stays a letter
        {"xол-200", -1},    {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findSize(list, QString::fromUtf8(c.typed)), c.at) << c.typed;
}

// A list that holds the same size twice keeps the entry written exactly so.
TEST(SizeText, TheExactEntryWinsOverTheSameSizeWithAnotherSign)
{
    const QStringList list{"200х100", "200x100"};
    EXPECT_EQ(findSize(list, u"200x100"), 1);
    EXPECT_EQ(findSize(list, u"200х100"), 0);
    EXPECT_EQ(findSize(list, u"200×100"), 0);
}

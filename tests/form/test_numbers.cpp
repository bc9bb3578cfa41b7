// Number reading and display in the user's locale.
#include "form/numbers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <iomanip>

using namespace vindral::numbers;

namespace {

// Expected texts are built with the locale's own sign, so the cases hold under a comma as under a
// point.
QString dp()
{
    return QLocale().decimalPoint();
}

TEST(Numbers, ShowRoundsHalfToEvenWithoutTrailingZeros)
{
    struct Case {
        double v;
        int decimals;
        QString shown;
    };
    // A tie goes to the even neighbour: 12.5 to 12, 13.5 to 14. The tie is that of the decimal
    // number: 2.675 is stored slightly below itself, yet must show as 2.68. A value rounded to
    // zero loses its minus, so -0.04 gives 0.
    const Case cases[] = {
        {12.5, 0, "12"},
        {13.5, 0, "14"},
        {27, 0, "27"},
        {0.50, 2, "0" + dp() + "5"},
        {0.125, 2, "0" + dp() + "12"},
        {0.135, 2, "0" + dp() + "14"},
        {-0.04, 1, "0"},
        {-0.679, 1, "-0" + dp() + "7"},
        {1234.5, 1, "1234" + dp() + "5"},
        {-1.0, 1, "-1"},
        {1e-7, 2, "0"},
        // Ties are decided on the value, at any magnitude: past 5·10⁸ a
        // tolerance relative to the value took every number for a tie.
        {0.145, 2, "0" + dp() + "14"},
        {2.675, 2, "2" + dp() + "68"},
        {-2.5, 0, "-2"},
        {0.5, 0, "0"},
        {3361111010.6, 0, "3361111011"},
        {3361111010.4, 0, "3361111010"},
        {3361111010.5, 0, "3361111010"},
        {3361111011.5, 0, "3361111012"},
        {500000000.3, 0, "500000000"},
        {123456789012.75, 1, "123456789012" + dp() + "8"},
        {98765432109876.5, 0, "98765432109876"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.v, c.decimals).toStdString(), c.shown.toStdString())
            << std::setprecision(17) << c.v;
}

TEST(Numbers, RefusalsQuoteALongTextCut)
{
    const QString longText(20000, QChar(u'7'));
    const QString m = notANumber("L0", longText + "x");
    EXPECT_LT(m.size(), 300);
    EXPECT_TRUE(m.contains(QString(80, QChar(u'7')) + QChar(0x2026) + "»")) << m.toStdString();
    EXPECT_TRUE(notANumber("L0", "12x").contains("«12x»"));
    // A pair of surrogates is never cut in two.
    const QString emoji = QString(79, QChar(u'a')) + QString::fromUtf8("\U0001F600") + "b";
    // The emoji takes units 79 and 80, so a plain cut after 80 units would leave its first half at
    // index 79.
    EXPECT_FALSE(shortened(emoji).at(79).isHighSurrogate());
}

TEST(Numbers, RegionalReaderTakesOnlyWholeNumbers)
{
    const QString other = dp() == "," ? "." : ",";
    EXPECT_EQ(readRegional("2" + dp() + "5"), 2.5);
    EXPECT_EQ(readRegional(" -20 "), -20.0);
    // Blanks around a number are accepted above; a blank inside, a unit or the other decimal sign
    // is refused.
    for (const QString& bad : {QString("2") + other + "5", QString(""), QString("5 м"),
                               QString("abc"), QString("inf"), QString("1 000")})
        EXPECT_FALSE(readRegional(bad).has_value()) << bad.toStdString();
}

TEST(Numbers, LeadingNumberReader)
{
    struct Case {
        const char* text;
        double v;
    };
    // Blanks are skipped, even between digits (1 7 is 17), and reading stops at the first
    // character that cannot go on: 3.2.1 gives 3.2. Only the point is a decimal sign, so 1,5 gives
    // 1. No number gives 0.
    const Case cases[] = {{"1.7", 1.7},  {" 2.5 м", 2.5}, {"1 7", 17}, {"abc", 0}, {"", 0},
                          {"-.5", -0.5}, {"3.2.1", 3.2},  {"1,5", 1},  {"\t4", 4}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(readLeading(c.text), c.v) << c.text;
}

TEST(Numbers, Columns)
{
    // A short text is padded on the left to the width; a longer one is kept whole.
    EXPECT_EQ(column("5", 4), "   5");
    EXPECT_EQ(column("toolong", 3), "toolong");
    EXPECT_EQ(column("", 2), "  ");
}

} // namespace

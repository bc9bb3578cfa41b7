// Number reading and display in the user's locale.
#include "form/numbers.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vindral::numbers;

namespace {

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.v, c.decimals).toStdString(), c.shown.toStdString()) << c.v;
}

TEST(Numbers, RegionalReaderTakesOnlyWholeNumbers)
{
    const QString other = dp() == "," ? "." : ",";
    EXPECT_EQ(readRegional("2" + dp() + "5"), 2.5);
    EXPECT_EQ(readRegional(" -20 "), -20.0);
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
    const Case cases[] = {{"1.7", 1.7},  {" 2.5 м", 2.5}, {"1 7", 17}, {"abc", 0}, {"", 0},
                          {"-.5", -0.5}, {"3.2.1", 3.2},  {"1,5", 1},  {"\t4", 4}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(readLeading(c.text), c.v) << c.text;
}

TEST(Numbers, Columns)
{
    EXPECT_EQ(column("5", 4), "   5");
    EXPECT_EQ(column("toolong", 3), "toolong");
    EXPECT_EQ(column("", 2), "  ");
}

} // namespace

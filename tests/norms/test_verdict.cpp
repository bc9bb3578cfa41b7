// Verdicts of the norm check.
#include "norms/verdict.h"

#include <gtest/gtest.h>

using namespace vindral::norms;

namespace {

// The first number of each pair is the limit in Zone::Direct and the second the limit in
// Zone::Outside, so heating gives 3 or 3.5 and cooling 1.5 or 2. The limits in the temperature
// cases are these four numbers.
TemperatureRow residential()
{
    TemperatureRow r;
    r.conditions = "допустимые";
    r.rooms = "жилые";
    r.heating = {3, 3.5};
    r.cooling = {1.5, 2};
    return r;
}

// The eight band limits come first, in band order, and the dBA limit 40 stands apart from them.
// The noise test compares the check's own limits with this row, so a change here also changes its
// expected verdicts.
NoiseLimits dayLimits() // 63 … 8000 Hz of the residential day row
{
    return {{63, 52, 45, 39, 35, 32, 30, 28}, 40};
}

// A level as a label shows it: "<10", ">100", a whole number, or nothing.
Level levelFromCaption(const QString& caption)
{
    // The two bounds are matched before the number is parsed, since toInt fails on "<10" and
    // ">100". An empty caption, "-" or a fraction such as "36.5" also fails and gives a default
    // Level, which judge reports as unchecked.
    const QString t = caption.trimmed();
    if (t == QLatin1String("<10"))
        return {Level::Kind::Below, 10};
    if (t == QLatin1String(">100"))
        return {Level::Kind::Above, 100};
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return {};
    return {Level::Kind::Value, double(v)};
}

std::array<Level, kBands + 1> levels(std::initializer_list<const char*> captions)
{
    // The index of a caption is its band, and the last place, kBands, is the dBA level. Both
    // callers pass nine captions in that order; a place left without one would stay a default
    // Level.
    std::array<Level, kBands + 1> l{};
    size_t i = 0;
    for (const char* c : captions)
        l[i++] = levelFromCaption(QString::fromUtf8(c));
    return l;
}

// Folds a verdict into one string, so that a single comparison covers both outcome and excess.
// "over>" marks an excess known only as a lower bound. QString::number keeps six significant
// digits, so 3.1 against 3 reads "over 0.1" in spite of the floating-point remainder. NotJudged
// leaves the switch and becomes "-".
std::string outcome(const Verdict& v)
{
    switch (v.outcome) {
    case Outcome::Within:
        return "within";
    case Outcome::Exceeded:
        return (v.atLeast ? "over>" : "over ") + QString::number(v.excess).toStdString();
    case Outcome::NotChecked:
        return "unchecked";
    case Outcome::NotJudged:
        break;
    }
    return "-";
}

} // namespace

TEST(TemperatureVerdict, HeatingOrCoolingBySignAtTheLimits)
{
    const TemperatureRow row = residential();
    struct Case {
        const char* name;
        double dt0;
        std::optional<double> dtx;
        Zone zone;
        std::optional<Regime> regime;
        double limit;
        const char* verdict;
    };
    // The sign of dt0 picks the regime, and dtx is then compared by magnitude: with dt0 = -6, a
    // dtx of -1.6 against 1.5 is over by 0.1. A value equal to its limit is within.
    const Case cases[] = {
        {"HeatingEqualIsWithin", 8, 3, Zone::Direct, Regime::Heating, 3, "within"},
        {"HeatingJustOver", 8, 3.1, Zone::Direct, Regime::Heating, 3, "over 0.1"},
        {"HeatingOutsideZone", 8, 3.4, Zone::Outside, Regime::Heating, 3.5, "within"},
        {"HeatingOutsideZoneOver", 8, 3.6, Zone::Outside, Regime::Heating, 3.5, "over 0.1"},
        {"CoolingEqualIsWithin", -6, -1.5, Zone::Direct, Regime::Cooling, 1.5, "within"},
        {"CoolingOverByMagnitude", -6, -1.6, Zone::Direct, Regime::Cooling, 1.5, "over 0.1"},
        {"CoolingOutside", -6, -2, Zone::Outside, Regime::Cooling, 2, "within"},
        // The cooling limit is the smaller one: 2,5 is within heating but not cooling.
        {"SameDeviationCooling", -6, -2.5, Zone::Direct, Regime::Cooling, 1.5, "over 1"},
        {"SameDeviationHeating", 6, 2.5, Zone::Direct, Regime::Heating, 3, "within"},
        // A limit and no value: not checked, never within.
        {"NoExcessTemperatureShown", 8, std::nullopt, Zone::Direct, Regime::Heating, 3,
         "unchecked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choice choice;
        choice.temperature = &row;
        choice.zone = c.zone;
        Shown shown;
        shown.dt0 = c.dt0;
        shown.dtx = c.dtx;
        const Check k = check(choice, shown);
        EXPECT_EQ(k.regime, c.regime);
        // The limit is expected in the case without dtx too: it follows from the row, the zone and
        // the regime, not from the value shown. The assertion must come before the dereference
        // below.
        ASSERT_TRUE(k.temperatureLimit);
        EXPECT_EQ(*k.temperatureLimit, c.limit);
        EXPECT_EQ(outcome(k.temperature), c.verdict);
    }
}

TEST(TemperatureVerdict, IsothermalSupplyAndNoChosenRowAreNotJudged)
{
    const TemperatureRow row = residential();
    Choice choice;
    choice.temperature = &row;
    Shown shown;
    // Zero has no sign to pick heating or cooling by, so there is no regime and no limit, although
    // a row is chosen and a dtx is shown.
    shown.dt0 = 0;
    shown.dtx = 0;
    Check k = check(choice, shown);
    EXPECT_FALSE(k.regime);
    EXPECT_FALSE(k.temperatureLimit);
    EXPECT_EQ(k.temperature.outcome, Outcome::NotJudged);

    // Now the regime could be told, and 9 would exceed either heating limit, but without a row
    // there is nothing to judge against. The outcome is NotJudged, not NotChecked, which is for a
    // limit without a value.
    choice.temperature = nullptr;
    shown.dt0 = 5;
    shown.dtx = 9;
    k = check(choice, shown);
    EXPECT_FALSE(k.temperatureLimit);
    EXPECT_EQ(k.temperature.outcome, Outcome::NotJudged);
}

TEST(VelocityVerdict, AgainstTheTypedPermissibleVelocity)
{
    struct Case {
        std::optional<double> vx;
        std::optional<double> permitted;
        const char* verdict;
    };
    // The two missing sides differ: a limit without a velocity is "unchecked", a velocity without
    // a limit is "-". In the third case 0.26 - 0.255 gives 0.005, so neither the limit nor the
    // excess is rounded to two decimals.
    const Case cases[] = {
        {0.5, 0.5, "within"}, {0.51, 0.5, "over 0.01"},         {0.26, 0.255, "over 0.005"},
        {0.2, 0.3, "within"}, {std::nullopt, 0.5, "unchecked"}, {0.9, std::nullopt, "-"},
    };
    for (const Case& c : cases) {
        Choice choice;
        choice.permittedVx = c.permitted;
        Shown shown;
        shown.vx = c.vx;
        EXPECT_EQ(outcome(check(choice, shown).velocity), c.verdict)
            << c.vx.value_or(-1) << " vs " << c.permitted.value_or(-1);
    }
}

TEST(NoiseVerdict, BandByBandAndDbaWithAndWithoutTheCorrection)
{
    Choice choice;
    choice.noise = dayLimits();
    Shown shown;
    //                    63    125   250   500   1000  2000  4000  8000  dBA
    shown.levels = levels({"63", "53", "40", "35", "31", "27", "<10", "-", "36"});

    Check k = check(choice, shown);
    // 53 against 52 is the one excess, by 1. "<10" lies under its limit of 30, "-" carries no
    // level and stays unchecked, and the last place compares 36 with the dBA limit 40.
    const std::array<const char*, kBands + 1> plain = {"within", "over 1",    "within",
                                                       "within", "within",    "within",
                                                       "within", "unchecked", "within"};
    for (int i = 0; i <= kBands; ++i)
        EXPECT_EQ(outcome(k.levels[size_t(i)]), plain[size_t(i)]) << "band " << i;
    ASSERT_TRUE(k.noise);
    EXPECT_EQ(k.noise->bands, dayLimits().bands);
    EXPECT_EQ(k.noise->dBA, 40);

    // Ventilation equipment: every limit 5 dB lower.
    choice.correction = true;
    k = check(choice, shown);
    ASSERT_TRUE(k.noise);
    EXPECT_EQ(k.noise->bands, (std::array<double, kBands>{58, 47, 40, 34, 30, 27, 25, 23}));
    EXPECT_EQ(k.noise->dBA, 35);
    // The same levels against the lowered limits: 63 - 58 = 5, 53 - 47 = 6, 35 - 34 = 1, 31 - 30 =
    // 1, and 36 - 35 = 1 for dBA. The levels 40 and 27 now equal their limits and are still
    // within.
    const std::array<const char*, kBands + 1> lowered = {"over 5", "over 6",    "within",
                                                         "over 1", "over 1",    "within",
                                                         "within", "unchecked", "over 1"};
    for (int i = 0; i <= kBands; ++i)
        EXPECT_EQ(outcome(k.levels[size_t(i)]), lowered[size_t(i)]) << "band " << i;
}

TEST(NoiseVerdict, BoundsDecideOnlyWhenTheyCan)
{
    struct Case {
        const char* caption;
        double limit;
        const char* verdict;
    };
    // A bound decides when every level it allows falls on one side. "<10" is within 10, but
    // against 9 it could be either. ">100" exceeds 96 by more than 4, hence "over>4", while
    // against 101 it decides nothing.
    const Case cases[] = {
        {"<10", 10, "within"},  {"<10", 9, "-"},      {">100", 100, "over>0"},
        {">100", 96, "over>4"}, {">100", 101, "-"},   {"", 40, "unchecked"},
        {"-", 40, "unchecked"}, {"40", 40, "within"}, {"41", 40, "over 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(judge(levelFromCaption(c.caption), c.limit)), c.verdict)
            << c.caption << " vs " << c.limit;
}

TEST(NoiseVerdict, UserTypedRow)
{
    // The user's own limits are used as typed, and the correction applies to them too.
    Choice choice;
    choice.noise = NoiseLimits{{70, 60, 50, 45, 40, 38, 36, 34}, 45};
    Shown shown;
    shown.levels = levels({"70", "61", "50", "44", "40", "39", "30", "20", "46"});
    Check k = check(choice, shown);
    EXPECT_EQ(outcome(k.levels[0]), "within");
    EXPECT_EQ(outcome(k.levels[1]), "over 1");
    EXPECT_EQ(outcome(k.levels[5]), "over 1");
    EXPECT_EQ(outcome(k.levels[kBands]), "over 1");

    // The limits drop by 5: 70 against 65 is over by 5, and 46 against 40 by 6. Band 6 shows 30
    // against 31 and stays within.
    choice.correction = true;
    k = check(choice, shown);
    EXPECT_EQ(outcome(k.levels[0]), "over 5");
    EXPECT_EQ(outcome(k.levels[6]), "within");
    EXPECT_EQ(outcome(k.levels[kBands]), "over 6");
}

// A room's noise: its groups' band levels summed by energy, the dB(A) from
// the summed spectrum, a group without levels named as missing.
#include "acoustics/pressure.h"
#include "engine/noise.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral;
using engine::roomNoise;

namespace {

// Levels by band (nothing: no level there), dB(A) from them, as the engine
// gives a result: the unrounded levels with the shown ones.
AcousticResult spectrum(const std::array<std::optional<double>, 8>& bands)
{
    AcousticResult r;
    acoustics::Bands b{};
    for (size_t k = 0; k < 8; ++k) {
        b[k] = bands[k].value_or(-1000);
        if (!bands[k])
            continue;
        r.exact[k] = bands[k];
        r.kinds[k] = acoustics::levelKind(*bands[k]);
        r.levels[k].text = acoustics::levelCaption(*bands[k]);
        if (r.kinds[k] == LevelKind::Value)
            r.levels[k].value = std::round(*bands[k]);
    }
    const double a = acoustics::aWeighted(b);
    r.exact[8] = a;
    r.kinds[8] = acoustics::levelKind(a);
    r.levels[8].text = acoustics::levelCaption(a);
    return r;
}

AcousticResult flat(double level)
{
    std::array<std::optional<double>, 8> b;
    b.fill(level);
    return spectrum(b);
}

} // namespace

TEST(RoomNoise, EnergySumsPerBand)
{
    const AcousticResult forty = flat(40), thirty = flat(30);
    const std::vector<AcousticResult> ten(10, forty);
    struct Case {
        const char* name;
        std::vector<const AcousticResult*> groups;
        double band; // what each band of the total is
    } cases[] = {
        {"one", {&forty}, 40},
        {"two equal", {&forty, &forty}, 43.0103},
        {"ten equal", {}, 50.0},
        {"10 dB below", {&forty, &thirty}, 40.4139},
    };
    for (const AcousticResult& r : ten)
        cases[2].groups.push_back(&r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RoomNoise n = roomNoise(c.groups);
        EXPECT_TRUE(n.complete);
        EXPECT_TRUE(n.missing.empty());
        for (size_t k = 0; k < 8; ++k) {
            ASSERT_TRUE(n.total.exact[k]);
            EXPECT_NEAR(*n.total.exact[k], c.band, 5e-5);
            EXPECT_EQ(n.total.kinds[k], LevelKind::Value);
        }
        // The whole numbers shown, a half to the even one.
        EXPECT_EQ(n.total.levels[0].value, std::nearbyint(c.band));
        EXPECT_EQ(n.total.levels[0].text, QString::number(std::nearbyint(c.band)));
    }
}

TEST(RoomNoise, ABandOneGroupIsSilentInTakesTheOthers)
{
    std::array<std::optional<double>, 8> some;
    some.fill(35);
    some[2] = std::nullopt; // 250 Hz: no level
    const AcousticResult a = flat(35), b = spectrum(some);
    const engine::RoomNoise n = roomNoise({&a, &b});
    EXPECT_TRUE(n.complete);
    EXPECT_NEAR(*n.total.exact[2], 35, 1e-9);
    EXPECT_NEAR(*n.total.exact[3], 38.0103, 5e-5);

    // A band no group has a level in has none in the total.
    const AcousticResult alone = spectrum(some);
    const engine::RoomNoise quiet = roomNoise({&alone});
    EXPECT_FALSE(quiet.total.exact[2]);
    EXPECT_EQ(quiet.total.kinds[2], LevelKind::None);
    EXPECT_FALSE(quiet.total.levels[2].value);
}

// Two unlike spectra whose dB(A) both show as 30: the room's dB(A) from the
// summed bands is 33.50 (shown 34), while the shown 30 and 30 summed by
// energy would give 33 and added as numbers 60.
TEST(RoomNoise, TheDbAIsOfTheSummedSpectrum)
{
    std::array<std::optional<double>, 8> low, high;
    low[4] = 30.49;  // 1000 Hz, A-weighting 0
    high[6] = 29.49; // 4000 Hz, A-weighting +1.0
    const AcousticResult a = spectrum(low), b = spectrum(high);
    ASSERT_EQ(a.levels[8].text, "30");
    ASSERT_EQ(b.levels[8].text, "30");
    const engine::RoomNoise n = roomNoise({&a, &b});
    acoustics::Bands summed{};
    for (size_t k = 0; k < 8; ++k)
        summed[k] = n.total.exact[k].value_or(-1000);
    ASSERT_TRUE(n.total.exact[8]);
    EXPECT_NEAR(*n.total.exact[8], acoustics::aWeighted(summed), 1e-9);
    EXPECT_NEAR(*n.total.exact[8], 33.5003, 5e-5);
    EXPECT_EQ(n.total.levels[8].text, "34");
    EXPECT_EQ(n.total.levels[8].value, 34);
    const double ofShown = 10 * std::log10(2 * std::pow(10.0, 3.0));
    EXPECT_NE(n.total.levels[8].text, QString::number(std::nearbyint(ofShown)));
}

TEST(RoomNoise, AGroupWithoutLevelsIsMissingAndTheTotalIncomplete)
{
    const AcousticResult forty = flat(40);
    AcousticResult none; // a device without acoustic data: every level "-"
    for (Shown& s : none.levels)
        s.text = "-";
    const engine::RoomNoise n = roomNoise({&forty, nullptr, &none});
    EXPECT_FALSE(n.complete);
    EXPECT_EQ(n.missing, (std::vector<int>{1, 2}));
    // The others' sum is still made, to be shown as incomplete.
    EXPECT_NEAR(*n.total.exact[0], 40, 1e-9);

    const engine::RoomNoise nothing = roomNoise({nullptr});
    EXPECT_FALSE(nothing.complete);
    for (LevelKind k : nothing.total.kinds)
        EXPECT_EQ(k, LevelKind::None);
}

// Levels beyond the shown range are summed by their unrounded values; the
// total is shown as the bounds are.
TEST(RoomNoise, BoundsAreSummedByTheirValues)
{
    const AcousticResult eight = flat(8), quiet = flat(4);
    const engine::RoomNoise low = roomNoise({&eight, &eight});
    EXPECT_NEAR(*low.total.exact[0], 11.0103, 5e-5);
    EXPECT_EQ(low.total.levels[0].text, "11");
    const engine::RoomNoise below = roomNoise({&quiet, &quiet});
    EXPECT_EQ(below.total.kinds[0], LevelKind::Below);
    EXPECT_EQ(below.total.levels[0].text, "<10");
    EXPECT_FALSE(below.total.levels[0].value);

    // A bound saved without its value (an older file) leaves the band unknown.
    AcousticResult old = flat(8);
    old.exact.fill(std::nullopt);
    const engine::RoomNoise unknown = roomNoise({&eight, &old});
    EXPECT_TRUE(unknown.unknown[0]);
    EXPECT_FALSE(unknown.total.exact[0]);
    EXPECT_FALSE(unknown.total.exact[8]);
    EXPECT_EQ(unknown.total.levels[0].text, "?");
}

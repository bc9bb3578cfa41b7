// Room constant, diffuse-field correction, solid angle and the levels.
#include "acoustics/distances.h"
#include "acoustics/pressure.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace vindral::acoustics;
using vindral::airdist::Scheme;

namespace {

// Kept as a float, the type the functions are given. Expected values are built from this same
// rounded number, which is what allows the close comparisons below.
const float kPi = float(4 * std::atan(1.0));

// A power of 1 is 0 dB, so the resulting levels are the bare room terms.
Bands ones()
{
    Bands w;
    w.fill(1);
    return w;
}

TEST(SoundPressure, StartUpRoom)
{
    // 10 × 10 × 5 m gives 500 m³ and 2·(100 + 50 + 50) = 400 m². Type 0 divides the volume by 20,
    // so the constant at 1000 Hz is 25, and each band multiplies it by the factor of the volume
    // class.
    const Room r = room(10, 10, 5, 0);
    EXPECT_DOUBLE_EQ(r.RoomVolume, 500);
    EXPECT_DOUBLE_EQ(r.RoomSurface, 400);
    EXPECT_DOUBLE_EQ(r.RoomConst1000, 25);
    EXPECT_DOUBLE_EQ(r.RoomConst[0], 0.65 * 25);
    EXPECT_DOUBLE_EQ(r.RoomConst[7], 4.2 * 25);
    const double divisors[kRoomTypes] = {20, 10, 10, 6, 1.5};
    for (int t = 0; t < kRoomTypes; ++t)
        EXPECT_DOUBLE_EQ(room(10, 10, 5, t).RoomConst1000, 500 / divisors[t]) << "type " << t;
}

TEST(SoundPressure, VolumeClassBounds)
{
    struct Case {
        double volume;
        double mu63, mu8000;
    };
    // Both bounds, 200 and 1000 m³, belong to the middle class. The factor at 1000 Hz is 1 in each
    // class, since that band is the reference.
    const Case cases[] = {{199.5, 0.8, 2.5}, {200, 0.65, 4.2}, {1000, 0.65, 4.2}, {1000.5, 0.5, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(roomMultiplier(c.volume)[0], c.mu63) << c.volume;
        EXPECT_EQ(roomMultiplier(c.volume)[7], c.mu8000) << c.volume;
        EXPECT_EQ(roomMultiplier(c.volume)[4], 1) << c.volume;
    }
    // Through the room: 199.5 m³ as 10 × 10 × 1.995.
    EXPECT_DOUBLE_EQ(room(10, 10, 1.995, 0).RoomConst[0], 0.8 * 199.5 / 20);
}

TEST(SoundPressure, DiffuseFieldCorrection)
{
    EXPECT_NEAR(Psi(0), 1.0153, 1e-12);
    EXPECT_NEAR(Psi(1), 0.5052, 1e-12);
    EXPECT_NEAR(Psi(2), 0.3397, 1e-12);
    // The curve would cross zero between 2.83 and 2.84; from there on the correction is held at 0,
    // so the diffuse part cannot become negative.
    EXPECT_GT(Psi(2.83), 0);
    EXPECT_EQ(Psi(2.84), 0);
    EXPECT_EQ(Psi(10), 0);
}

TEST(SoundPressure, BandTermsOfTheStartUpInputs)
{
    const Room r = room(10, 10, 5, 0);
    const double inv = invR2Sum(parseDistances("1.7, 2.2, 3.5"));
    struct Case {
        const char* name;
        double omega;
        double terms[kBands];
    };
    // These terms added to a sound power of 50 dB give the rounded labels expected in the window
    // tests. The smaller angle raises the high bands most, where the direct sound has the larger
    // share: 0.39 dB at 63 Hz but 1.61 dB at 8000 Hz.
    const Case cases[] = {
        {"Ω = 2π", 2 * double(kPi), {0.276, 0.468, 0.339, -0.304, -1.450, -3.009, -4.702, -6.484}},
        {"Ω = π", double(kPi), {0.669, 0.845, 0.727, 0.142, -0.877, -2.211, -3.569, -4.873}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bands Lp = soundPressure(ones(), r, c.omega, inv, 4);
        for (int i = 0; i < kBands; ++i)
            EXPECT_NEAR(Lp[i], c.terms[i], 6e-4) << "band " << i;
    }
}

TEST(SoundPressure, NoDistributorsBesideTheListedOnesLeavesTheDirectSound)
{
    // With n = 0 the diffuse part drops out and the room no longer matters: each band is 10·lg(0.5
    // / 2π) = −10.99 dB.
    const Bands Lp = soundPressure(ones(), room(10, 10, 5, 0), 2 * double(kPi), 0.5, 0);
    for (double v : Lp)
        EXPECT_NEAR(v, 10 * std::log10(0.5 / (2 * double(kPi))), 1e-9);
}

TEST(SoundPressure, AWeightedLevelOfEqualBands)
{
    Bands Lp;
    Lp.fill(40);
    // With equal bands the 40 dB factors out, and the remaining 6.9871 dB is the sum of the band
    // weights alone.
    EXPECT_NEAR(aWeighted(Lp), 46.9871, 5e-5);
}

TEST(SolidAngle, BySupplyScheme)
{
    const double pi = kPi;
    EXPECT_DOUBLE_EQ(omegaOfScheme(Scheme::A, false, kPi), pi);
    for (Scheme s : {Scheme::B, Scheme::V, Scheme::J})
        EXPECT_DOUBLE_EQ(omegaOfScheme(s, false, kPi), 2 * pi);
    // For these two schemes the flag decides between 2π when true and 4π when false.
    for (Scheme s : {Scheme::G, Scheme::D}) {
        EXPECT_DOUBLE_EQ(omegaOfScheme(s, true, kPi), 2 * pi);
        EXPECT_DOUBLE_EQ(omegaOfScheme(s, false, kPi), 4 * pi);
    }
}

TEST(SolidAngle, FromTheCatalogWithAFullStopInAnyLocale)
{
    // Jet-form n reads element n − 1. Position 2 gives 1.5π in any locale, while the letter and
    // the empty field give no angle.
    const std::array<QString, 4> fields = {"2", "1.5", "А", ""};
    const double pi = kPi;
    struct Case {
        int jetForm;
        std::optional<double> omega;
    };
    const Case cases[] = {{1, 2 * pi}, {2, 1.5 * pi}, {3, std::nullopt}, {4, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(omegaFromCatalog(fields, c.jetForm, kPi), c.omega)
            << "jet-form " << c.jetForm << " under " << QLocale().name().toStdString();
    // Only the field finally used must hold a number.
    EXPECT_EQ(omegaFromCatalog({"А", "4", "", ""}, 2, kPi), 4 * pi);
    // Zero, a negative number, and numbers followed by other text: "1,5" is read as 1 with a
    // remainder and refused, not taken as 1 or 1.5.
    for (const char* bad : {"0", "-2", "2π", "1,5"})
        EXPECT_FALSE(omegaFromCatalog({bad, "", "", ""}, 1, kPi).has_value()) << bad;
}

} // namespace

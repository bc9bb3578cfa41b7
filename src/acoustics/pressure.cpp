/*
 * Carries sound power over to sound pressure at the design point. The room's volume and surface
 * give a room constant for each band; soundPressure adds direct sound, spread over the solid
 * angle, to reflected sound, and aWeighted folds the bands into one level. The solid angle comes
 * from a scheme or from a catalog field.
 */
#include "acoustics/pressure.h"

#include "numbers/localefree.h"

#include <cmath>

namespace vindral::acoustics {

const std::array<double, kBands>& roomMultiplier(double volume)
{
    static constexpr std::array<double, kBands> small = {0.8, 0.75, 0.7, 0.8, 1, 1.4, 1.8, 2.5};
    static constexpr std::array<double, kBands> medium = {0.65, 0.62, 0.64, 0.75, 1, 1.5, 2.4, 4.2};
    static constexpr std::array<double, kBands> large = {0.5, 0.5, 0.55, 0.7, 1, 1.6, 3, 6};
    if (volume < 200)
        return small;
    if (volume <= 1000)
        return medium;
    return large;
}

Room room(double r1, double r2, double r3, int roomType)
{
    Room out;
    out.RoomVolume = r1 * r2 * r3;
    out.RoomSurface = 2 * (r1 * r2 + r2 * r3 + r3 * r1);
    // roomType indexes the table unchecked, so it must be validated before the call. A 6 × 5 × 3 m
    // room of type 1 gives 90 / 10 = 9.
    out.RoomConst1000 = out.RoomVolume / kRoomDivisor[roomType];
    const auto& mu = roomMultiplier(out.RoomVolume);
    for (int i = 0; i < kBands; ++i)
        out.RoomConst[i] = mu[i] * out.RoomConst1000;
    return out;
}

double Psi(double x)
{
    const double v = -0.1069 * x * x * x + 0.493 * x * x - 0.8962 * x + 1.0153;
    // The cubic drops below zero for larger arguments: x = 3 gives about −0.12.
    return v < 0 ? 0 : v;
}

double omegaOfScheme(airdist::Scheme s, bool mountedAtCeiling, float Pi)
{
    const double pi = Pi;
    using airdist::Scheme;
    switch (s) {
    case Scheme::A:
        return pi;
    case Scheme::B:
    case Scheme::V:
    case Scheme::J:
        return 2 * pi;
    case Scheme::G:
    case Scheme::D:
        return mountedAtCeiling ? 2 * pi : 4 * pi;
    }
    // Reached only by a value outside the six schemes; checkInputs refuses the 0.
    return 0;
}

int solidAnglePosition(int rawJetForm)
{
    return rawJetForm >= 2 && rawJetForm <= 4 ? rawJetForm : 1;
}

std::optional<double> omegaFromCatalog(const std::array<QString, 4>& solidAngle, int rawJetForm,
                                       float Pi)
{
    const numbers::PointNumber k =
        numbers::readPoint(solidAngle[solidAnglePosition(rawJetForm) - 1]);
    // Written as a negation so that NaN is refused too.
    if (!k.whole || !(k.value > 0))
        return std::nullopt;
    return k.value * double(Pi);
}

Bands soundPressure(const Bands& W, const Room& room, double omega, double invR2Sum, double n)
{
    Bands Lp{};
    for (int i = 0; i < kBands; ++i) {
        const double B = room.RoomConst[i];
        const double psi = Psi(B / room.RoomSurface);
        // The direct part counts only the listed distances, the reflected part all n distributors.
        Lp[i] = 10 * Lg(W[i] * invR2Sum / omega + W[i] * n * 4 * psi / B);
    }
    return Lp;
}

double aWeighted(const Bands& Lp)
{
    double sum = 0;
    // Levels are added as power ratios, not as decibels: two equal bands give about 3 dB more than
    // one.
    for (int i = 0; i < kBands; ++i)
        sum += std::pow(10.0, 0.1 * (Lp[i] + kAWeighting[i]));
    return 10 * Lg(sum);
}

} // namespace vindral::acoustics

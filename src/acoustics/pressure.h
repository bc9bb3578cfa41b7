#pragma once
// Sound pressure at the design point: the direct sound of the nearest
// distributors and the reflected sound of all of them, by the room constant.

#include "acoustics/power.h"
#include "airdist/scheme.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral::acoustics {

// The five room types, in list order, turn the volume into the room constant
// at 1000 Hz.
inline constexpr int kRoomTypes = 5;
inline constexpr std::array<double, kRoomTypes> kRoomDivisor = {20, 10, 10, 6, 1.5};

// Frequency multiplier μ of the room constant for the volume class of V (m³):
// below 200, from 200 to 1000 both included, above 1000.
const std::array<double, kBands>& roomMultiplier(double volume);

struct Room {
    double RoomVolume = 0, RoomSurface = 0, RoomConst1000 = 0;
    Bands RoomConst{};
};
// Dimensions in m; roomType 0..4.
Room room(double r1, double r2, double r3, int roomType);

// Diffuse-field correction ψ of B/S; never negative.
double Psi(double BSogr);

// Solid angle of radiation in the air-distribution mode. Г and Д radiate
// into a half space only when the device sits at the ceiling: the mounting
// height is typed exactly as the room height.
double omegaOfScheme(airdist::Scheme s, bool mountedAtCeiling, float Pi);

// The jet-form position whose solid-angle field applies: the selected
// option 2..4, else position 1.
int solidAnglePosition(int rawJetForm);

// Solid angle in the pressure-loss-only mode, from the catalog: the solid
// angle fields (in π) of jet-form positions 1..4 in row 1; the selected jet-form
// option's field replaces the first one. A catalog number is written with a
// full stop whatever the user's locale. Nothing when the field used is not a
// positive number.
std::optional<double> omegaFromCatalog(const std::array<QString, 4>& solidAngle, int rawJetForm,
                                       float Pi);

// Band levels Lp_i at the design point from the power ratios W_i of one
// distributor, n distributors in the room, Σ 1/R² of the nearest ones.
Bands soundPressure(const Bands& W, const Room& room, double omega, double invR2Sum, double n);

// The A-weighted level of eight band levels.
double aWeighted(const Bands& Lp);

} // namespace vindral::acoustics

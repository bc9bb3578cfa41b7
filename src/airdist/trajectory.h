#pragma once
// The drawing of the jet axis in a vertical section of the room module, with
// the occupied-zone boundary and a dotted grid of fifths, as data.

#include "airdist/plot.h"

#include <QString>

#include <array>
#include <functional>

namespace vindral::airdist {

// Writes a number as the result boxes show it: rounded half to even to
// `decimals` places, in the user's notation.
using NumberFormat = std::function<QString(double value, int decimals)>;

struct TrajectoryInput {
    float a = 0, h = 0, h0 = 0, hoz = 0; // module state, m
    double Alfa = 0;                     // jet angle, rad, positive upward
    bool isothermal = true;              // straight axis
    double KBuoy = 0;                    // bending of a non-isothermal jet
    float dt0 = 0;                       // t0 − tоз: heated above zero, cooled below
};

inline constexpr std::array<int, 3> kIsothermalColor{0, 255, 0};
inline constexpr std::array<int, 3> kHeatedColor{255, 0, 0};
inline constexpr std::array<int, 3> kCooledColor{0, 0, 255};

// The scale is a × h with the origin at the top-left corner (the ceiling at
// the device's wall). Needs a > 0 (else only the frame size is returned) and,
// for a non-isothermal jet, a finite KBuoy ≠ 0 and cos α ≠ 0. The axis is not
// clipped to the box.
Plot trajectory(const TrajectoryInput& in, const NumberFormat& show);

// The axis titles of the drawing, with their units.
inline const QString kPlotXTitle = QStringLiteral("x, м");
inline const QString kPlotYTitle = QStringLiteral("Высота, м");

// Marks the entry point Xв on the zone boundary: a tick across the boundary
// and its label, the distance shown as the result box shows it.
void markEntry(Plot& plot, const TrajectoryInput& in, double x, const NumberFormat& show);

} // namespace vindral::airdist

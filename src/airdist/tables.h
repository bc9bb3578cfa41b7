#pragma once
// Correction factors read from the two fixed tables of jet theory. No factor
// (nullopt) when a key divides by zero or needs the root of a negative number;
// the calling stage then refuses.

#include <optional>

namespace vindral::airdist {

// Jet correction by its distance x relative to the module cross-section b·h;
// `F0` is the outlet area, the table's first key being F0 / (b·h).
std::optional<float> KoefX(double x, double m, double b, double h, double F0);

// Room factor by the depth of the air layer above the occupied zone.
std::optional<float> KoefH(double h, double hoz, double a, double b);

} // namespace vindral::airdist

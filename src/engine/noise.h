#pragma once
// A room's noise: the octave levels of its device groups summed by energy at
// the room's design point, L = 10·lg Σ 10^(Lᵢ/10) per band, and the room's
// dB(A) from the summed spectrum (never a sum of dB(A) numbers).

#include "engine/results.h"

#include <array>
#include <optional>
#include <vector>

namespace vindral::engine {

struct RoomNoise {
    // The total as an acoustic result shows its levels: 63 … 8000 Hz, dB(A),
    // rounded half to even, "<10", ">100"; a band no group has a level in
    // has none. `total.exact` holds the unrounded sums.
    AcousticResult total;
    // False when a group gave no levels (not calculated, refused, no acoustic
    // data): the total is of the others and must be shown as incomplete.
    bool complete = true;
    std::vector<int> missing; // those groups, by index
    // A band where a group's level is only known as a bound: no sum there.
    std::array<bool, 9> unknown{};

    bool operator==(const RoomNoise&) const = default;
};

// A group's unrounded level in band k (8 = dB(A)): the engine's exact value,
// else the shown whole number; none for a bound without it or no data.
std::optional<double> exactLevel(const AcousticResult& r, size_t k);

// The groups' acoustic results in order, nothing for a group without one.
RoomNoise roomNoise(const std::vector<const AcousticResult*>& groups);

} // namespace vindral::engine

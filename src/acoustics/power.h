#pragma once
// Octave-band sound power of one distributor as configured.

#include "airdist/entry.h"

#include <array>

namespace vindral::acoustics {

inline constexpr int kBands = 8; // 63, 125, 250, 500, 1000, 2000, 4000, 8000 Hz
using Bands = std::array<double, kBands>;

// How the size of the model is given (the size-entry marker of row 1).
using SizeEntry = airdist::Entry;

// The option choices as the acoustics read them.
struct Options {
    int jetForm = 0;    // selected jet-form position while its frame is shown, else 0
    int rawJetForm = 1; // the selected jet-form option, frame shown or not
    int box = 0;        // 0 = box frame hidden, 1 "Нет", 2 "КСД", 3 "КСР"
    int flowReg = 0;    // selected flow-regulator position while its frame is shown, else 0
};

// Which of the eight coefficient sets of a row applies.
struct SetChoice {
    int jetForm = 1; // 1..4
    bool withBox = false;
    bool operator==(const SetChoice&) const = default;
};
SetChoice chooseSet(const Options& o);

// The flow-regulator noise indices of a row and what gates their columns.
struct RegNoiseTable {
    std::array<std::array<int, 4>, 5> index{}; // [flow-regulator q − 1][jet-form p − 1]
    std::array<float, 4> gate{};               // flow-regulator factor at b = 0° of jet-form 1..4
    bool noFlowRegulator = false;              // the row's first flow-regulator caption is "n"
};
float regNoiseIndex(const Options& o, const RegNoiseTable& t, SizeEntry entry);

// One coefficient set: flow slope a, level constant b (area slope for A × B
// sizes) and area constant c, by band.
struct CoefficientSet {
    std::array<float, kBands> a{}, b{}, c{};
};

struct PowerInput {
    SizeEntry entry = SizeEntry::List;
    double flow = 0;             // L0, m³/h
    double sizeA = 0, sizeB = 0; // mm, A × B sizes
    double length = 0;           // mm, length sizes
    bool halfSections = false;   // the "ЗУК" series: 500-mm sections
    CoefficientSet set;
    float RegNoiseIndex = 0;
};

struct Power {
    double flow = 0;             // the flow the levels are formed at (one section's)
    double LengthCorrection = 0; // dB
    Bands Lw{};                  // band sound power levels without the regulator
    Bands W{};                   // power ratios with the regulator's noise
};

// Decimal logarithm, ln x / ln 10; x must be positive.
double Lg(double x);

// A-weighting corrections K_i of the octave bands; the regulator's noise index
// is spread over the bands by their negatives, which add up to 53.
inline constexpr std::array<double, kBands> kAWeighting = {-26.2, -16.1, -8.6, -3.2,
                                                           0,     1.2,   1.0,  -1.1};

Power soundPower(const PowerInput& in);

} // namespace vindral::acoustics

#pragma once
// Verdicts of the norm check: each result against its limit, within or
// exceeded and by how much. Plain numbers in, plain verdicts out.

#include "norms/normdata.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral::norms {

// Heating when the supply air is warmer than the occupied zone (Δt0 > 0),
// cooling when it is colder; neither for Δt0 = 0.
enum class Regime { Heating, Cooling };
std::optional<Regime> regimeOf(double dt0);

double temperatureLimit(const TemperatureRow& row, Regime regime, Zone zone);

// NotJudged: a value is there but cannot be compared (no limit given, a bound
// that does not decide, a quantity the limit is not meant for). NotChecked: a
// limit is given but there is no value to compare, so nothing was checked.
enum class Outcome { NotJudged, Within, Exceeded, NotChecked };

// The outcome as the project file and the dump write it: "within",
// "exceeded", "not-judged", "not-checked".
const char* outcomeKey(Outcome outcome);

struct Verdict {
    Outcome outcome = Outcome::NotJudged;
    // How far the value is over its limit (Exceeded only), free of binary
    // noise: 3,4 against 3 gives 0,4.
    double excess = 0;
    // The value is known only as "above a bound" (">100"): the excess is at least this.
    bool atLeast = false;
};

// Equal is within.
Verdict judge(double value, double limit);

// A noise level as the window shows it: a whole number, "<10", ">100", or
// no level ("" before a run, "-" for a device without acoustic data).
struct Level {
    enum class Kind { None, Value, Below, Above } kind = Kind::None;
    double value = 0; // the number, or the bound of "<10" / ">100"
};
// A bound is judged only when it decides: "<10" is within a limit of 10 or
// more, ">100" exceeds a limit of 100 or less; otherwise not judged. No
// level at all is not checked.
Verdict judge(const Level& level, double limit);

// Taken off every noise limit when the user ticks the correction for the
// noise of ventilation equipment.
inline constexpr double kEquipmentCorrection = 5;

struct NoiseLimits {
    std::array<double, kBands> bands{}; // 63 … 8000 Hz
    double dBA = 0;
};
NoiseLimits limitsOf(const NoiseRow& row);
NoiseLimits corrected(NoiseLimits limits, bool correction);

// What the user chose to check against.
struct Choice {
    const TemperatureRow* temperature = nullptr; // nullptr: temperature not checked
    Zone zone = Zone::Direct;
    std::optional<NoiseLimits> noise; // a file row's or the user's own, uncorrected
    bool correction = false;
    std::optional<double> permittedVx; // m/s; nullopt: velocity not checked
};

// The results of the last calculations, as shown.
struct Shown {
    std::optional<double> vx;  // velocity at the entry into the occupied zone
    std::optional<double> dtx; // excess temperature there, sign kept
    double dt0 = 0;            // supply excess temperature t0 − tоз of the same run
    std::array<Level, kBands + 1> levels{}; // 63 … 8000 Hz, then dBA
};

struct Check {
    std::optional<Regime> regime;
    std::optional<double> temperatureLimit;
    Verdict temperature;
    Verdict velocity;
    std::optional<NoiseLimits> noise; // the limits used, correction applied
    std::array<Verdict, kBands + 1> levels{};
};

Check check(const Choice& choice, const Shown& shown);

} // namespace vindral::norms

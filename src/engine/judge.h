#pragma once
// A calculation's results judged against the chosen norms, as a typed
// outcome: which quantity, its value and limit, and how it stands. Words
// belong to whoever shows or writes the outcome.

#include "engine/results.h"
#include "norms/verdict.h"

#include <optional>
#include <vector>

namespace vindral::engine {

enum class Quantity {
    Velocity,        // Vx at the entry into the occupied zone
    ReverseVelocity, // Vобр: no norm is given for it
    Dtx,             // Δtx there
    Level,           // a band's level (Judged::band 0 … 7) or the A-weighted one (8)
};

enum class Standing {
    NotChecked, // a norm is chosen for it, but no result of it is there now
    NotJudged,  // a result without a norm that applies, or a bound that does not decide
    Within,
    Exceeded,
};

struct Judged {
    Quantity quantity = Quantity::Velocity;
    int band = -1;               // Quantity::Level only
    std::optional<double> value; // the result as shown; none for a bound or no result
    std::optional<double> limit; // the permissible value, correction applied
    Standing standing = Standing::NotJudged;
    double excess = 0;    // Exceeded: how far over the limit
    bool atLeast = false; // the result is known only as beyond a bound
};

struct Judgement {
    std::optional<norms::Regime> regime; // by the sign of Δt0 of the run
    std::vector<Judged> items;           // velocity, Δtx, then the levels
};

// A shown level as the verdicts judge it: its number, or the bound it lies
// beyond (band 0 … 7, 8 = dB(A)).
norms::Level levelOf(const AcousticResult& sound, size_t band);

// The results that are there (an air result of the air-distribution mode,
// acoustic levels), judged against `choice`. `dt0` is t0 − tоз of the air run.
Judgement judge(const norms::Choice& choice, const std::optional<AirResult>& air, double dt0,
                const std::optional<AcousticResult>& sound);

} // namespace vindral::engine

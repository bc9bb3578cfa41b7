/*
 * Compares shown results with norm limits, without state or side effects. check() is the entry: it
 * finds the regime from the sign of Δt0, picks the limits, applies the noise correction and passes
 * each value to one of the two judge() overloads. Whatever it has no limit for keeps the default
 * verdict, NotJudged.
 */
#include "norms/verdict.h"

#include <cmath>

namespace vindral::norms {

std::optional<Regime> regimeOf(double dt0)
{
    if (dt0 > 0)
        return Regime::Heating;
    if (dt0 < 0)
        return Regime::Cooling;
    return std::nullopt;
}

double temperatureLimit(const TemperatureRow& row, Regime regime, Zone zone)
{
    const auto& by = regime == Regime::Heating ? row.heating : row.cooling;
    // Zone is the array index, so the enum order must match the order of the pairs: Direct 0,
    // Outside 1.
    return by[size_t(zone)];
}

const char* outcomeKey(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Within:
        return "within";
    case Outcome::Exceeded:
        return "exceeded";
    case Outcome::NotChecked:
        return "not-checked";
    case Outcome::NotJudged:
        break;
    }
    return "not-judged";
}

namespace {

// Shown values have at most a few decimals; six places keep the difference
// exact and drop what binary arithmetic adds (3.4 − 3 = 0.3999…).
double clean(double x)
{
    return std::round(x * 1e6) / 1e6;
}

} // namespace

Verdict judge(double value, double limit)
{
    // The difference is rounded before the comparison, so binary noise cannot exceed a limit: 0.1
    // + 0.2 against 0.3 leaves about 5e-17, which becomes 0 and is within.
    const double over = clean(value - limit);
    if (over <= 0)
        return {Outcome::Within, 0, false};
    return {Outcome::Exceeded, over, false};
}

Verdict judge(const Level& level, double limit)
{
    switch (level.kind) {
    case Level::Kind::Value:
        return judge(level.value, limit);
    case Level::Kind::Below:
        if (level.value <= limit)
            return {Outcome::Within, 0, false};
        // "<10" against a limit of 8 could lie on either side, so it stays NotJudged.
        return {};
    case Level::Kind::Above:
        if (level.value >= limit)
            return {Outcome::Exceeded, clean(level.value - limit), true};
        return {};
    case Level::Kind::None:
        return {Outcome::NotChecked, 0, false};
    }
    return {};
}

NoiseLimits limitsOf(const NoiseRow& row)
{
    return {row.bands(), row.dBA};
}

NoiseLimits corrected(NoiseLimits limits, bool correction)
{
    if (!correction)
        return limits;
    for (double& b : limits.bands)
        b -= kEquipmentCorrection;
    limits.dBA -= kEquipmentCorrection;
    return limits;
}

Check check(const Choice& choice, const Shown& shown)
{
    Check c;
    c.regime = regimeOf(shown.dt0);
    // With Δt0 = 0 there is no regime and so no limit to choose.
    if (choice.temperature && c.regime) {
        c.temperatureLimit = temperatureLimit(*choice.temperature, *c.regime, choice.zone);
        // Cooling gives negative excess temperatures while the limit applies to their size: −3.4
        // against 3 is over by 0.4.
        c.temperature = shown.dtx ? judge(std::fabs(*shown.dtx), *c.temperatureLimit)
                                  : Verdict{Outcome::NotChecked, 0, false};
    }
    if (choice.permittedVx)
        c.velocity = shown.vx ? judge(*shown.vx, *choice.permittedVx)
                              : Verdict{Outcome::NotChecked, 0, false};
    if (choice.noise) {
        c.noise = corrected(*choice.noise, choice.correction);
        for (int i = 0; i < kBands; ++i)
            c.levels[size_t(i)] = judge(shown.levels[size_t(i)], c.noise->bands[size_t(i)]);
        c.levels[kBands] = judge(shown.levels[kBands], c.noise->dBA);
    }
    return c;
}

} // namespace vindral::norms

/*
 * Gathers the velocity, Δtx and levels a run gave into one norms::Shown, has norms::check compare
 * them with the chosen norms in a single call, and writes the findings as Judged items. Velocity
 * comes first, then Δtx, then the levels by band; a quantity with neither a result nor a norm gets
 * no item. The same conditions decide what enters the check and which item comes out, so a verdict
 * is read only for a quantity that was passed in.
 */
#include "engine/judge.h"

namespace vindral::engine {

namespace {

Standing standingOf(const norms::Verdict& v)
{
    switch (v.outcome) {
    case norms::Outcome::Within:
        return Standing::Within;
    case norms::Outcome::Exceeded:
        return Standing::Exceeded;
    case norms::Outcome::NotJudged:
        break;
    }
    return Standing::NotJudged;
}

Judged judged(Quantity q, int band, std::optional<double> value, std::optional<double> limit,
              const norms::Verdict& v)
{
    Judged j{q, band, value, limit, standingOf(v), v.excess, v.atLeast};
    // The limit and the verdict arrive separately; without a limit the item must not claim Within
    // or Exceeded.
    if (!limit)
        j.standing = Standing::NotJudged;
    return j;
}

} // namespace

norms::Level levelOf(const AcousticResult& sound, size_t k)
{
    using Kind = norms::Level::Kind;
    switch (sound.kinds[k]) {
    case LevelKind::Value:
        return {Kind::Value, sound.levels[k].value.value_or(0)};
    // A bound has no number of its own in the result, so the edge of the shown range stands in for
    // it.
    case LevelKind::Below:
        return {Kind::Below, acoustics::kLevelFloor};
    case LevelKind::Above:
        return {Kind::Above, acoustics::kLevelCeiling};
    case LevelKind::None:
        break;
    }
    return {};
}

Judgement judge(const norms::Choice& choice, const std::optional<AirResult>& air, double dt0,
                const std::optional<AcousticResult>& sound)
{
    norms::Shown shown;
    shown.dt0 = dt0;
    // Both flags below start from airMode, so `air` is dereferenced only when present, and a
    // pressure-loss-only run contributes nothing but its absence.
    const bool airMode = air && air->airMode;
    const bool reverse = airMode && air->velocityKind == VelocityKind::ReverseFlow;
    const bool hasVx = airMode && !air->velocity.text.isEmpty();
    const bool hasDtx = airMode && air->dtxShown && !air->dtx.text.isEmpty();
    if (hasVx && !reverse)
        shown.vx = air->velocity.value;
    if (hasDtx)
        shown.dtx = air->dtx.value;
    // The bound is inclusive: the index after the octave bands is dB(A). Without an acoustic
    // result the loop does not run and the levels keep their default.
    for (size_t k = 0; k <= size_t(norms::kBands) && sound; ++k)
        shown.levels[k] = levelOf(*sound, k);
    const norms::Check c = norms::check(choice, shown);

    Judgement out;
    out.regime = c.regime;
    // The reverse velocity was kept out of the check, so it is listed without a limit even when a
    // permitted Vx is chosen.
    if (reverse && hasVx)
        out.items.push_back({Quantity::ReverseVelocity, -1, air->velocity.value, std::nullopt,
                             Standing::NotJudged});
    else if (hasVx)
        out.items.push_back(
            judged(Quantity::Velocity, -1, shown.vx, choice.permittedVx, c.velocity));
    else if (choice.permittedVx)
        out.items.push_back(
            {Quantity::Velocity, -1, std::nullopt, choice.permittedVx, Standing::NotChecked});

    if (hasDtx)
        out.items.push_back(
            judged(Quantity::Dtx, -1, shown.dtx, c.temperatureLimit, c.temperature));
    else if (choice.temperature)
        out.items.push_back({Quantity::Dtx, -1, std::nullopt, std::nullopt, Standing::NotChecked});

    for (int i = 0; i <= norms::kBands; ++i) {
        const size_t k = size_t(i);
        std::optional<double> limit;
        if (c.noise)
            limit = i < norms::kBands ? c.noise->bands[k] : c.noise->dBA;
        const norms::Level& level = shown.levels[k];
        if (level.kind == norms::Level::Kind::None) {
            if (limit)
                out.items.push_back(
                    {Quantity::Level, i, std::nullopt, limit, Standing::NotChecked});
            continue;
        }
        // For a bound, level.value holds the edge of the range, not a result, so the item goes out
        // without a value.
        std::optional<double> value;
        if (level.kind == norms::Level::Kind::Value)
            value = level.value;
        out.items.push_back(judged(Quantity::Level, i, value, limit, c.levels[k]));
    }
    return out;
}

} // namespace vindral::engine

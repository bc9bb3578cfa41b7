/*
 * Sums the octave levels of the device groups by energy and derives the room's dB(A) from the
 * summed spectrum. The first pass adds up 10^(L/10) per band and notes silent groups and undecided
 * bands, the second turns the sums back into decibels, and the last rounds them for showing. Two
 * groups at 40 dB in a band give 10·lg(20000) = 43.01, with 43 as the shown value.
 */
#include "engine/noise.h"

#include "acoustics/pressure.h"
#include "numbers/localefree.h"

#include <cmath>
#include <limits>

namespace vindral::engine {

std::optional<double> exactLevel(const AcousticResult& r, size_t k)
{
    // The exact level goes first: the shown one is rounded and is missing for a bound.
    if (r.exact[k])
        return r.exact[k];
    if (r.kinds[k] == LevelKind::Value)
        return r.levels[k].value;
    return std::nullopt;
}

RoomNoise roomNoise(const std::vector<const AcousticResult*>& groups)
{
    RoomNoise out;
    std::array<double, acoustics::kBands> energy{};
    std::array<bool, acoustics::kBands> any{};
    for (size_t g = 0; g < groups.size(); ++g) {
        const AcousticResult* r = groups[g];
        bool levels = false;
        // Only octave bands count, so a group with nothing but dB(A) is missing. A null group also
        // ends up there, before `r` is dereferenced below.
        for (size_t k = 0; r && k < size_t(acoustics::kBands); ++k)
            levels = levels || r->kinds[k] != LevelKind::None;
        if (!levels) {
            out.complete = false;
            out.missing.push_back(int(g));
            continue;
        }
        for (size_t k = 0; k < size_t(acoustics::kBands); ++k) {
            if (r->kinds[k] == LevelKind::None)
                continue; // silent in this band
            const std::optional<double> l = exactLevel(*r, k);
            // Other groups may still add energy to this band; the partial sum is dropped after the
            // loop.
            if (!l) {
                out.unknown[k] = true;
                continue;
            }
            energy[k] += std::pow(10.0, *l / 10);
            any[k] = true;
        }
    }
    acoustics::Bands bands{};
    bool anyBand = false, unknown = false;
    for (size_t k = 0; k < size_t(acoustics::kBands); ++k) {
        unknown = unknown || out.unknown[k];
        // A band without a level adds nothing to the A-weighted sum.
        bands[k] = any[k] ? 10 * std::log10(energy[k]) : -1000;
        anyBand = anyBand || any[k];
        if (any[k] && !out.unknown[k])
            out.total.exact[k] = bands[k];
    }
    out.unknown[8] = unknown;
    // One undecided band withholds dB(A), because its entry in `bands` covers only some of the
    // groups.
    if (anyBand && !unknown)
        out.total.exact[8] = acoustics::aWeighted(bands);
    for (size_t k = 0; k < 9; ++k) {
        const std::optional<double>& l = out.total.exact[k];
        if (!l) {
            out.total.levels[k].text = out.unknown[k] ? QStringLiteral("?") : QStringLiteral("-");
            continue;
        }
        out.total.kinds[k] = acoustics::levelKind(*l);
        out.total.levels[k].text = acoustics::levelCaption(*l);
        if (out.total.kinds[k] == LevelKind::Value)
            out.total.levels[k].value = numbers::roundHalfEven(*l, 0);
    }
    return out;
}

} // namespace vindral::engine

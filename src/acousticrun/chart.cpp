/*
 * Builds the octave chart from the captions in the result labels, not from the stored acoustic
 * result, so its levels carry the captions' rounding. Without a dB(A) caption there is no chart.
 * The norm check's noise limits are added only while that check is on and gives them.
 */
#include "acousticrun/chart.h"

#include "form/groups.h"
#include "form/numbers.h"
#include "normcheck/normcheck.h"

namespace vindral::acousticrun {

std::optional<OctaveChart> octaveChart(const Window& w)
{
    OctaveChart chart;
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        chart.texts[i] = w.control(groups::kBandLabels[i]).caption;
        chart.levels[i] = numbers::readRegional(chart.texts[i]); // "<10", "-" and "" give none
    }
    // As the report reads it: a run gave levels when it shows dB(A).
    const QString dBA = chart.texts[OctaveChart::kLevels - 1];
    // A caption such as "<10" still gives a chart, although its level holds no number.
    if (dBA.isEmpty() || dBA == "-")
        return std::nullopt;
    const normcheck::Evaluation e = normcheck::evaluate(w);
    if (e.on && e.noise) {
        std::array<double, OctaveChart::kLevels> limits{};
        for (int i = 0; i < OctaveChart::kLevels - 1; ++i)
            limits[i] = e.noise->bands[i];
        limits[OctaveChart::kLevels - 1] = e.noise->dBA;
        chart.limits = limits;
    }
    return chart;
}

} // namespace vindral::acousticrun

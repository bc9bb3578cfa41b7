#pragma once
// A room's octave chart for the tests: groups with their levels, the total
// their energy sum per band, dB(A) from each spectrum, an office's limit.
#include "report/document.h"

#include <cmath>

namespace roomchart {

using vindral::OctaveChart;

using Levels = std::array<std::optional<double>, OctaveChart::kLevels>;

// dB(A) of a spectrum, from its bands (as the acoustic run gives it).
inline std::optional<double> aWeighted(const Levels& l)
{
    static const double kA[8] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
    double sum = 0;
    bool any = false;
    for (int i = 0; i < 8; ++i)
        if (l[i]) {
            sum += std::pow(10, (*l[i] + kA[i]) / 10);
            any = true;
        }
    return any ? std::optional(10 * std::log10(sum)) : std::nullopt;
}

inline OctaveChart::Curve group(const QString& name, std::array<double, 8> bands)
{
    OctaveChart::Curve c;
    c.name = name;
    for (int i = 0; i < 8; ++i)
        c.levels[i] = bands[i];
    c.levels[8] = aWeighted(c.levels);
    return c;
}

// A room of `n` groups: the total their energy sum, the limit of an office.
inline OctaveChart room(int n)
{
    OctaveChart chart;
    const OctaveChart::Curve first[3] = {group("П1 (приток) ×4", {52, 48, 45, 42, 38, 35, 30, 25}),
                                         group("П2 (приток) ×2", {47, 44, 40, 37, 33, 29, 24, 18}),
                                         group("В1 (вытяжка)", {44, 45, 43, 40, 36, 33, 28, 22})};
    for (int k = 0; k < n; ++k) {
        OctaveChart::Curve c = first[k % 3];
        if (k >= 3) {
            c.name = QString("Группа %1").arg(k + 1);
            for (int i = 0; i < 8; ++i)
                *c.levels[i] -= k;
            c.levels[8] = aWeighted(c.levels);
        }
        chart.curves.push_back(c);
    }
    for (int i = 0; i < 8; ++i) {
        double sum = 0;
        for (const auto& c : chart.curves)
            sum += std::pow(10, *c.levels[i] / 10);
        chart.levels[i] = 10 * std::log10(sum);
    }
    chart.levels[8] = aWeighted(chart.levels);
    for (int i = 0; i < 9; ++i)
        chart.texts[i] = QString::number(qRound(*chart.levels[i]));
    chart.limits = std::array<double, 9>{71, 61, 54, 49, 45, 42, 40, 38, 50};
    chart.limitName = "Норма: офисы";
    return chart;
}

} // namespace roomchart

/*
 * Prepares a room's summed noise for display, as a table with each group's share and as a chart
 * with curves and a limit. Both take the total from room.noise and do not sum it themselves, so
 * the room must have been judged since its groups last changed. An incomplete total is explained
 * by the same note in both. The limit comes from evaluating the norm check with the room's own
 * noise row put in.
 */
#include "project/roomnoise.h"

#include "form/numbers.h"
#include "form/verdicts.h"
#include "norms/verdict.h"

#include <cmath>

namespace vindral::project {

namespace {

// The last level, kLevels - 1, is the A-weighted one; the octave bands come before it.
constexpr int kLevels = OctaveChart::kLevels;

} // namespace

// Works on its own copy of the check, so the caller's choice stays. ownNoise is cleared along with
// it, so that the named row applies and not the user's own levels.
NormCheckState roomCheck(NormCheckState check, const Room& room)
{
    if (!room.noiseRooms.isEmpty()) {
        check.ownNoise = false;
        check.noiseRooms = room.noiseRooms;
    }
    return check;
}

QString incompleteNote(const Room& room)
{
    if (room.noise.complete)
        return QString();
    QStringList names;
    for (int g : room.noise.missing)
        if (g >= 0 && g < int(room.groups.size()))
            // A group with a result and no levels was calculated: its device has no data.
            names << groupTitle(room, g) + (room.groups[size_t(g)].acoustic
                                                ? QStringLiteral(" (нет акустических данных)")
                                                : QStringLiteral(" (не рассчитана акустика)"));
    return QStringLiteral("Сумма неполная: нет ") + names.join(", ");
}

NoiseTable noiseTable(const Room& room)
{
    NoiseTable t;
    t.header << QStringLiteral("Группа");
    for (int k = 0; k < norms::kBands; ++k)
        t.header << QString::number(norms::kBandHz[size_t(k)]) + QStringLiteral(" Гц");
    t.header << QStringLiteral("дБ(А)") << QStringLiteral("Доля, %");
    // The unrounded level: shares taken from rounded decibels would be off.
    const std::optional<double> total = engine::exactLevel(room.noise.total, kLevels - 1);
    for (int i = 0; i < int(room.groups.size()); ++i) {
        const Group& g = room.groups[size_t(i)];
        QStringList row{groupTitle(room, i) + QStringLiteral(" ×") + QString::number(g.count)};
        for (int k = 0; k < kLevels; ++k)
            row << (g.acoustic ? g.acoustic->levels[size_t(k)].text : QStringLiteral("нет"));
        // The group's share of the total's A-weighted energy.
        const std::optional<double> own =
            g.acoustic ? engine::exactLevel(*g.acoustic, kLevels - 1) : std::nullopt;
        // A difference in decibels turned into a ratio of energies: a group at 40 dB(A) in a total
        // of 43 has 100 · 10^(-0.3), about 50 %. The cell is blank when either level is lacking.
        row << (own && total ? numbers::show(100 * std::pow(10.0, (*own - *total) / 10), 0)
                             : QString());
        t.rows.push_back(row);
    }
    QStringList sum{room.noise.complete ? QStringLiteral("Сумма")
                                        : QStringLiteral("Сумма (неполная)")};
    for (int k = 0; k < kLevels; ++k)
        sum << room.noise.total.levels[size_t(k)].text;
    sum << (total ? QStringLiteral("100") : QString());
    t.rows.push_back(sum);
    t.note = incompleteNote(room);
    return t;
}

std::optional<norms::NoiseLimits> roomNoiseLimits(const NormCheckState& check, const Room& room,
                                                  QString* name)
{
    // Kept while `e` is read: its noise row points into the check's norm file.
    const NormCheckState judged = roomCheck(check, room);
    // Evaluated without any results, since just the limits and the noise row are wanted.
    const verdicts::Evaluation e = verdicts::evaluate(judged, {});
    if (!e.on || !e.noise)
        return std::nullopt;
    // Written only when there are limits; otherwise the caller's string stays as it was.
    if (name)
        *name = QStringLiteral("Норма: ") +
                (e.noiseRow ? e.noiseRow->rooms : QStringLiteral("свои уровни"));
    return e.noise;
}

std::optional<OctaveChart> roomChart(const NormCheckState& check, const Room& room)
{
    OctaveChart chart;
    bool any = false;
    for (int k = 0; k < kLevels; ++k) {
        const Shown& s = room.noise.total.levels[size_t(k)];
        chart.texts[size_t(k)] = s.text;
        chart.levels[size_t(k)] = s.value;
        any = any || s.value.has_value();
    }
    // Without a single number in the total there is no chart, even if the norm has limits.
    if (!any)
        return std::nullopt;
    for (int i = 0; i < int(room.groups.size()); ++i) {
        const Group& g = room.groups[size_t(i)];
        OctaveChart::Curve c;
        c.name = groupTitle(room, i) + QStringLiteral(" ×") + QString::number(g.count);
        // A group without levels still gets its curve, named but empty.
        if (g.acoustic)
            for (int k = 0; k < kLevels; ++k)
                c.levels[size_t(k)] = engine::exactLevel(*g.acoustic, size_t(k));
        chart.curves.push_back(c);
    }
    chart.total = QStringLiteral("Сумма");
    QString limitName;
    if (const std::optional<norms::NoiseLimits> l = roomNoiseLimits(check, room, &limitName)) {
        std::array<double, kLevels> limits{};
        for (int k = 0; k < norms::kBands; ++k)
            limits[size_t(k)] = l->bands[size_t(k)];
        // Same order as the levels: the bands first, dB(A) last.
        limits[kLevels - 1] = l->dBA;
        chart.limits = limits;
        chart.limitName = limitName;
    }
    chart.note = incompleteNote(room);
    return chart;
}

} // namespace vindral::project

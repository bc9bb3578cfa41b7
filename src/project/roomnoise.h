#pragma once
// A room's noise as the dock and the project report show it: the groups'
// levels and the total as a table, and the octave chart of the total with
// each group's curve and the limit of the room's norm.

#include "form/state.h"
#include "norms/verdict.h"
#include "project/project.h"
#include "report/document.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vindral::project {

struct NoiseTable {
    QStringList header;            // «Группа», 63 … 8000 Гц, дБ(А), «Доля»
    std::vector<QStringList> rows; // a row per group, then the total
    QString note;                  // "" or why the total is incomplete
};

// The table of the room's noise (judgeRoom made `room.noise`). A group's
// share is how much its dB(A) is of the total's energy, in per cent; a
// group with no levels shows «нет» in every band.
NoiseTable noiseTable(const Room& room);

// Why the total is incomplete («Сумма неполная: нет приток 2 (не рассчитана
// акустика)»), "" when it is complete.
QString incompleteNote(const Room& room);

// The check as the room is judged by it: the room's own noise row, when it
// has one, in place of the check's noise choice.
NormCheckState roomCheck(NormCheckState check, const Room& room);

// The noise limits the room is judged against: its own noise row, else the
// check's choice; none while the check is off or has no noise limits.
std::optional<norms::NoiseLimits> roomNoiseLimits(const NormCheckState& check, const Room& room,
                                                  QString* name = nullptr);

// The chart of the room's total (bars), each group's curve, the limit
// curve; none while no group has levels.
std::optional<OctaveChart> roomChart(const NormCheckState& check, const Room& room);

} // namespace vindral::project

#pragma once
// Rooms from a building model: its spaces as the rows of a room schedule, so
// that they take the same preview, problems, rules and undo step as a CSV.

#include "ifc/spaces.h"
#include "outputs/schedule.h"

#include <functional>
#include <optional>

namespace vindral::outputs {

// The rows of a model's spaces: number, name, storey, area, height, volume,
// the supply flow and an extract flow (shown, not used yet), each value with
// its source. A space without a flow takes rate × volume when an air-change
// rate (1/h) is given, and says so.
Schedule ifcSchedule(const ifc::Model& m, std::optional<double> airChangeRate);

// Reading a model. With `helper` (a vindral-cli) the file is read by that
// program's hidden `ifc-spaces` command, so that a fault of the library on a
// malformed file costs only the import; without it, in this process.
// `progress` (0…100) returns false to cancel.
struct IfcRead {
    QString helper;
    std::function<bool(int)> progress;
};
ifc::Model readIfcFile(const QString& path, const IfcRead& how);

// The hidden command: prints the spaces of FILE as JSON. Exit code 0 when it
// could read the file (the JSON may still carry a message), 1 otherwise.
int runIfcSpaces(const QString& path);

// A file for «Импорт помещений», by its content: a building model or a CSV.
struct ImportOptions {
    QStringList roomTypes;
    std::optional<double> airChangeRate;
    IfcRead ifc;
};
// `noiseRows`: the norm file's noise rows a schedule's cells may name (see readSchedule).
Schedule readRoomsFile(const QString& path, const QByteArray& bytes, const ImportOptions& o,
                       const QStringList& noiseRows = {});

// The largest file the import reads.
inline constexpr qint64 kMaxImportBytes = qint64(512) << 20;

} // namespace vindral::outputs

#pragma once
// A room schedule from a spreadsheet: a CSV file whose header names the
// columns. Read into rows with the problems of each, shown in a preview;
// the rows without a problem become rooms.

#include "form/values.h"
#include "norms/normdata.h"
#include "project/project.h"
#include "sizing/counts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace vindral::outputs {

// The columns a schedule may have. Number and a flow (L, supply or extract)
// are needed; the rest are taken when present.
enum class Column {
    Number,
    Name,
    A,
    B,
    H,
    H0,
    Hoz,
    Alfa,
    Flow,
    Count,
    Toz,
    T0,
    Length, // of the room
    Width,  // of the room
    Area,   // of the room's floor
    RoomSize,
    RoomType,
    Storey,    // kept with the room
    Supply,    // the supply flow; one meaning with Flow: the first of the two is read
    Extract,   // the extract flow
    NoiseNorm, // the room's row of the norm file's noise norms
};
inline constexpr int kColumnCount = int(Column::NoiseNorm) + 1;

// The column's name in messages and the preview ("h0", "L", …).
QString columnName(Column c);
// The header texts that name a column, lower case: Russian and English.
// A header cell is matched without case, blanks around it, and a unit after
// a comma or in brackets ("L, м3/ч", "h (мм)").
const QStringList& headerNames(Column c);

// What a header cell does: the column it names, what that is used for (or
// why it is not), and the unit its numbers are given in.
struct ColumnUse {
    std::optional<Column> column; // none: the cell names no column the import knows
    QString use; // "расход L, л/с → м³/ч"; "" when the column is not used
    QString ignored; // why a column the import knows is not used ("повторяет столбец 3")
    QString unit;    // as written in the header; "" for the column's own
    QString problem; // "единица «фут» неизвестна": the column cannot be read
    bool used() const { return !use.isEmpty() && problem.isEmpty(); }
};

struct ScheduleRow {
    int line = 0;       // of the file, 1-based, where the row starts
    QStringList fields; // as read, one per column of the header
    // What the row gives, by column; texts for number, name and room type.
    // Numbers are in the program's units (m, m³/h, m², °C, °) as read, not rounded.
    // A flow column's 0 or dash, where the header has both a supply and an
    // extract column, is no value: the room has no flow of that role.
    QString number, name, roomType, storey;
    // The norm file's noise row the row names (from «Тип помещения» or
    // «Норма шума»), as the file writes it; "" when the row names none.
    QString noiseRooms;
    std::array<std::optional<double>, kColumnCount> values{};
    std::array<double, 3> roomSize{}; // length × width × height, when given in one cell
    bool hasRoomSize = false;
    QStringList problems; // "в столбце «h»: «3,x» — не число"; empty when fine
    QString skipped; // why the row is not a room ("строка итогов «Итого»"); "" otherwise
    // Where each field's value came from, when the file says it (a building
    // model's quantity or property); empty for a CSV.
    QStringList sources;
    // What the row itself derived (a flow from the air-change rate).
    QStringList derived;
};

struct Schedule {
    QString error;    // the file cannot be used at all; "" when it can
    QString encoding; // "UTF-8", "UTF-16LE", "UTF-16BE" or "Windows-1251"
    // What the rows were read from when it is not a CSV ("модель здания IFC4;
    // единицы: …"); "" for a CSV.
    QString origin;
    QChar separator;
    QStringList header;                         // the header's cells as written
    std::vector<std::optional<Column>> columns; // what each header cell names
    std::vector<ColumnUse> uses;                // what each header cell is used for
    std::vector<ScheduleRow> rows;              // empty lines left out
    QStringList warnings; // "номер 101 повторяется в строках 2, 3, 4"
    int problemRows() const;
    // How a row is named in messages: "строка 5" of a CSV, "помещение #11" of a model.
    QString rowName(int line) const;
    int skippedRows() const;
    // The problems of the header's columns ("столбец 4 «L, фут³/мин»: …"):
    // nothing is imported while there is one.
    QStringList columnProblems() const;
};

// Reads a schedule: UTF-8 with or without a byte-order mark (a file whose
// multi-byte sequences are UTF-8 is UTF-8; a stray byte is a problem of its
// row), UTF-16 with its mark, else Windows-1251; ";" , "," or a tab between
// fields (the one the header line, the first non-empty one, uses most);
// numbers with a decimal comma or point, blanks inside ignored; units in the
// headers converted. A row whose number or name is a totals word («Итого»,
// «Всего», "Total", …) is skipped. Room types are checked against
// `roomTypes` (the window's list; also its position 1 … N) and `noiseRows`
// (the norm file's noise rows, `norms::NoiseRow::rooms`): a type cell may
// name either, matched without case and blanks around, a norm row also by a
// prefix that only it has. Without `noiseRows` a «Норма шума» column is not used.
Schedule readSchedule(const QByteArray& bytes, const QStringList& roomTypes,
                      const QStringList& noiseRows = {});

// The texts that name the noise rows of a norm file, for readSchedule.
QStringList noiseRowsOf(const norms::NormData& d);

// Whether the flow columns are the room's total or each device's.
enum class FlowMeaning { Total, PerDevice };

// What a flow of a room is for: each becomes a device group of that role.
enum class FlowRole { Supply, Extract };
QString roleName(FlowRole role); // "приток", "вытяжка"

struct ImportedRoom {
    int line = 0;
    QString number, name;
    int count = 1;
    Inputs inputs; // `base` with what the row gives, written in the locale's notation
    // What the room's inputs took from the row's numbers by a rule ("a × b = 3 × 4 м …"),
    // and what it kept of `base` because the row does not give it ("hоз = 2 м").
    QStringList derived, defaults;
    QString storey;
    // The flows the row gives, m³/h as read: the room's or each device's, as
    // `flowMeaning` says. At least one of them is there in a row without problems.
    std::optional<double> supply, extract;
    FlowMeaning flowMeaning = FlowMeaning::Total;
    // The flow `inputs` carries: the supply, else (a room with extract only) the extract.
    FlowRole inputsRole = FlowRole::Supply;
    QString noiseRooms; // the norm file's noise row the row names; "" when none

    // The roles the row gives a flow for, supply first.
    std::vector<FlowRole> roles() const;
};

// The module of a room from its plan and the design point's distances: the
// size table's rule, which the import shares.
using sizes::designPointDistances;
using sizes::moduleGrid;

// The room a row gives (whether or not it has problems).
ImportedRoom importedRoom(const ScheduleRow& r, FlowMeaning flow, const Inputs& base);

// Per role the room has a flow for, supply first, the inputs of its device
// group: the room's inputs with that role's flow per device (L0 and the
// loss-only flow), divided over the devices as `inputs` is.
std::vector<std::pair<FlowRole, Inputs>> groupInputs(const ImportedRoom& r);

// The rooms of the rows. While a column has a problem nothing is imported;
// while a row has one nothing is imported either (`error` says how many rows
// and the first problem) unless `skipProblems`: then the rows with problems
// are left out. Skipped rows (totals) are never rooms.
std::vector<ImportedRoom> importRooms(const Schedule& s, FlowMeaning flow, const Inputs& base,
                                      bool skipProblems, QString* error);

// Adds to `s.warnings` the room numbers of its rows that `p` already has
// ("номер 101 уже есть в объекте: строки 2, 5"), as the repeats within the
// file are warned: importing the same schedule twice is seen.
void warnNumbersInProject(Schedule& s, const project::Project& p);

} // namespace vindral::outputs

namespace vindral::project {
class Session;
}

namespace vindral::outputs {

// A room of the project made from an imported one, typed in the current locale.
project::Room toRoom(const ImportedRoom& r, const QDateTime& time);
// Rooms of a schedule after the project's, in one undo step ("импорт
// помещений"); typed in the current locale.
void importIntoSession(project::Session& session, const std::vector<ImportedRoom>& rooms);

} // namespace vindral::outputs

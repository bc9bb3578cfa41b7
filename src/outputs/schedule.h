#pragma once
// A room schedule from a spreadsheet: a CSV file whose header names the
// columns. Read into rows with the problems of each, shown in a preview;
// the rows without a problem become rooms.

#include "form/values.h"
#include "project/project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vindral::outputs {

// The columns a schedule may have. Number and flow are needed; the rest are
// taken when present.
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
    RoomSize,
    RoomType,
};
inline constexpr int kColumnCount = int(Column::RoomType) + 1;

// The column's name in messages and the preview ("h0", "L", …).
QString columnName(Column c);
// The header texts that name a column, lower case: Russian and English.
// A header cell is matched without case, blanks around it, and a unit after
// a comma or in brackets ("L, м3/ч", "h (м)").
const QStringList& headerNames(Column c);

struct ScheduleRow {
    int line = 0;       // of the file, 1-based, where the row starts
    QStringList fields; // as read, one per column of the header
    // What the row gives, by column; texts for number, name and room type.
    QString number, name, roomType;
    std::array<std::optional<double>, kColumnCount> values{};
    std::array<double, 3> roomSize{}; // a × b × h of the room, when given
    bool hasRoomSize = false;
    QStringList problems; // "в столбце «h»: «3,x» — не число"; empty when fine
};

struct Schedule {
    QString error;    // the file cannot be used at all; "" when it can
    QString encoding; // "UTF-8" or "Windows-1251"
    QChar separator;
    QStringList header;                         // the header's cells as written
    std::vector<std::optional<Column>> columns; // what each header cell names
    std::vector<ScheduleRow> rows;              // empty lines left out
    int problemRows() const;
};

// Reads a schedule: UTF-8 with or without a byte-order mark, else
// Windows-1251; ";" , "," or a tab between fields (the header's decides);
// numbers with a decimal comma or point, blanks inside ignored. Room types
// are checked against `roomTypes` (the window's list; also its position
// 1 … N).
Schedule readSchedule(const QByteArray& bytes, const QStringList& roomTypes);

// Whether the flow column is the room's total or each device's.
enum class FlowMeaning { Total, PerDevice };

struct ImportedRoom {
    int line = 0;
    QString number, name;
    int count = 1;
    Inputs inputs; // `base` with what the row gives, written in the locale's notation
};

// The rooms of the rows. While a row has a problem nothing is imported
// (`error` says how many rows and the first problem) unless `skipProblems`:
// then the rows with problems are left out.
std::vector<ImportedRoom> importRooms(const Schedule& s, FlowMeaning flow, const Inputs& base,
                                      bool skipProblems, QString* error);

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

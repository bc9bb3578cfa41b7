#pragma once
// The equipment list of a project: the devices of its rooms grouped into
// positions (one per model, size and options; the quantity is the sum of the
// rooms' device counts), in the columns of the drawing set's equipment form,
// written as a .docx table, an .xlsx sheet or a CSV file.

#include "form/values.h"
#include "report/sheet.h"
#include "reportbuild/report_document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

namespace vindral::outputs {

// The maker of the devices the catalog holds; the catalog names none.
inline const QString kMakerName = QStringLiteral("Завод «Талвек»");
inline const QString kPieces = QStringLiteral("шт.");

// The devices of one room.
struct DeviceLine {
    QString room; // the room's number (its name when it has none)
    int count = 1;
    QString type, model, size;
    // The chosen options in the form's order, each "what: caption".
    QStringList options;
    // What makes two lines one position: the size by value, not as typed.
    QString key;
};

// A room's devices from its inputs: the size as the report names it (list
// entry, A "х" B, or the length, numbers in the current locale), grouped by
// its values, and the options of the frames shown.
DeviceLine deviceLine(const QString& room, int count, const Inputs& in);

struct Position {
    int number = 0; // 1, 2, …
    QString name; // Наименование и техническая характеристика
    QString mark; // Тип, марка оборудования, обозначение документа
    QString code;     // Код продукции: the catalog has none
    QString supplier; // Поставщик
    QString unit = kPieces;
    qint64 quantity = 0; // a sum of many rooms' counts outgrows 32 bits
    QString mass;        // Масса единицы, кг: the catalog has none
    QStringList rooms;
    // Примечание: the rooms of the position, within `maxChars` characters:
    // rooms that do not fit are counted («Помещения 1, 2, … и ещё 5873»).
    QString note(qsizetype maxChars = std::numeric_limits<qsizetype>::max()) const;
};

// One position per type, model, size (by value) and options, in the order of
// the first room that has it; a line without a model or devices is left out.
std::vector<Position> groupPositions(const std::vector<DeviceLine>& lines);

// The most characters a spreadsheet cell holds.
inline constexpr qsizetype kSheetCellChars = 32767;

// The columns of the form and their widths in millimetres.
struct FormColumn {
    const char* title;
    int widthMm;
};
inline constexpr FormColumn kColumns[9] = {
    {"Позиция", 20},
    {"Наименование и техническая характеристика", 130},
    {"Тип, марка оборудования. Обозначение документа, опросного листа", 60},
    {"Код продукции", 35},
    {"Поставщик", 45},
    {"Единица измерения", 20},
    {"Количество", 20},
    {"Масса единицы, кг", 25},
    {"Примечание", 40},
};

// The cells of a position's row, as the columns above, the note within `maxNoteChars`.
QStringList cells(const Position& p,
                  qsizetype maxNoteChars = std::numeric_limits<qsizetype>::max());

// The document: a title, then the table on A3 landscape sheets, each framed
// with the title block when `block` is given; `when` dates it.
ReportDocument equipmentDocument(const std::vector<Position>& positions, const QString& title,
                                 const QDateTime& when,
                                 const std::optional<TitleBlock>& block = std::nullopt);
report::Sheet equipmentSheet(const std::vector<Position>& positions);
// ";" between fields, UTF-8 with a byte-order mark, like the journal's CSV.
QByteArray equipmentCsv(const std::vector<Position>& positions);

} // namespace vindral::outputs

namespace vindral::project {
struct Project;
}

namespace vindral::outputs {

// The positions of a project's rooms (a room's number, else its name, in the
// notes); each room's numbers are read in the locale it was typed in.
std::vector<Position> projectPositions(const project::Project& p);

// The rooms a list leaves out (no device chosen, or no devices) and those
// whose norm check found a result out of norm: the list has their devices
// and does not mark them, so the user is told before it is written.
struct ListGaps {
    QStringList withoutDevice; // "104 Склад"
    QStringList outOfNorm;     // "101 Офис (превышение: Vx)"
    bool empty() const { return withoutDevice.isEmpty() && outOfNorm.isEmpty(); }
};
ListGaps listGaps(const project::Project& p);
// What the window asks about and the command line prints; "" when no gaps.
QString gapsText(const ListGaps& gaps);

// What the sheets of a project's list carry: the title block from the
// project's properties, and its author for the file's properties.
struct ListSheets {
    TitleBlock block;
    QString author;
};
ListSheets projectSheets(const project::Project& p);

// Writes the equipment list of `positions` to `path` as its suffix says
// (.docx, .pdf, .xlsx or .csv), whole or not at all; the sheets of .docx and
// .pdf carry the title block of `sheets` when given. False with `error`. What the
// file holds differently from the positions (a note shortened to fit a
// spreadsheet cell) is said in `notice`. `when` dates the list.
bool writeEquipmentList(const std::vector<Position>& positions, const QString& projectName,
                        const QString& path, const QString& programDir, const QDateTime& when,
                        QString* error, QString* notice = nullptr,
                        const std::optional<ListSheets>& sheets = std::nullopt);

// A suggested name for an output file: `base` with the characters file
// systems refuse replaced, beside the project file when it has one.
QString suggestedOutputPath(const QString& projectPath, const QString& base, const QString& suffix);

} // namespace vindral::outputs

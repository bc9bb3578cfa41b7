#pragma once
// The equipment list of a project: the devices of its rooms grouped into
// positions (one per model, size and options; the quantity is the sum of the
// rooms' device counts), in the columns of the drawing set's equipment form,
// written as a .docx table, an .xlsx sheet or a CSV file.

#include "form/values.h"
#include "journal/report_document.h"
#include "report/sheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
};

// A room's devices from its inputs: the size as the report names it (list
// entry, A "х" B, or the length), the options of the frames shown.
DeviceLine deviceLine(const QString& room, int count, const Inputs& in);

struct Position {
    int number = 0; // 1, 2, …
    QString name; // Наименование и техническая характеристика
    QString mark; // Тип, марка оборудования, обозначение документа
    QString code;     // Код продукции: the catalog has none
    QString supplier; // Поставщик
    QString unit = kPieces;
    int quantity = 0;
    QString mass; // Масса единицы, кг: the catalog has none
    QStringList rooms;
    QString note() const; // Примечание: the rooms of the position
};

// One position per type, model, size and options, in the order of the
// first room that has it; a line without a model is left out.
std::vector<Position> groupPositions(const std::vector<DeviceLine>& lines);

// The columns of the form and their widths in millimetres.
struct FormColumn {
    const char* title;
    int widthMm;
};
inline constexpr FormColumn kColumns[9] = {
    {"Позиция", 20},
    {"Наименование и техническая характеристика", 130},
    {"Тип, марка оборудования, обозначение документа", 60},
    {"Код продукции", 35},
    {"Поставщик", 45},
    {"Единица измерения", 20},
    {"Количество", 20},
    {"Масса единицы, кг", 25},
    {"Примечание", 40},
};

// The cells of a position's row, as the columns above.
QStringList cells(const Position& p);

// The document: a title, then the table on A3 landscape pages.
ReportDocument equipmentDocument(const std::vector<Position>& positions, const QString& title);
report::Sheet equipmentSheet(const std::vector<Position>& positions);
// ";" between fields, UTF-8 with a byte-order mark, like the journal's CSV.
QByteArray equipmentCsv(const std::vector<Position>& positions);

} // namespace vindral::outputs

namespace vindral::project {
struct Project;
}

namespace vindral::outputs {

// The positions of a project's rooms (a room's number, else its name, in the notes).
std::vector<Position> projectPositions(const project::Project& p);

// Writes the equipment list of `positions` to `path` as its suffix says
// (.docx, .xlsx or .csv), whole or not at all. False with `error`.
bool writeEquipmentList(const std::vector<Position>& positions, const QString& projectName,
                        const QString& path, const QString& programDir, QString* error);

} // namespace vindral::outputs

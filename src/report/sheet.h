#pragma once
// A table as a spreadsheet file (.xlsx), built in memory: numbers as numbers,
// the header row frozen, the columns as wide as asked.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vindral::report {

struct SheetCell {
    QString text;                   // written as text when there is no number
    std::optional<double> number{}; // written as a number
};

struct Sheet {
    QString name;                     // of the worksheet (at most 31 characters)
    std::vector<QString> header;      // the first row, frozen
    std::vector<double> columnWidths; // in characters, one per column
    std::vector<std::vector<SheetCell>> rows;
    // Printed on A3 landscape, as wide as one sheet, the header row on every
    // printed page, the table as the print area.
    bool a3Landscape = false;
    QDateTime created; // the workbook's date; invalid: now
};

struct Workbook {
    QByteArray bytes; // the .xlsx file's content; empty when building failed
    QString error;    // why building failed
};

Workbook buildXlsx(const Sheet& sheet);

} // namespace vindral::report

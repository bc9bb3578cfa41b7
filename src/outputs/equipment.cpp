/*
 * Turns the devices of rooms into a numbered equipment list and writes it as a file. Room inputs
 * become DeviceLines, groupPositions merges equal ones into Positions, and cells flattens a
 * Position into nine strings in the order of kColumns. The Word, Excel and CSV builders share
 * those cells, so the three formats carry the same text. writeEquipmentList picks the builder by
 * the file suffix and holds the finished bytes in memory before writeDocument touches the disk.
 */
#include "outputs/equipment.h"

#include "form/settings.h"
#include "journal/saving.h"
#include "report/docx.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace vindral::outputs {

DeviceLine deviceLine(const QString& room, int count, const Inputs& in)
{
    DeviceLine d;
    d.room = room;
    d.count = count;
    d.type = in.type;
    d.model = in.model;
    // The first filled field wins: the list size, then the length, then the two sides, so "200"
    // and "100" give "200х100". With none of them filled the size stays empty and the mark is the
    // model alone.
    if (!in.size.isEmpty())
        d.size = in.size;
    else if (!in.length.isEmpty())
        d.size = in.length;
    else if (!in.sizeA.isEmpty() || !in.sizeB.isEmpty())
        d.size = in.sizeA + "х" + in.sizeB;
    if (!in.plenum.isEmpty())
        d.options << "камера статического давления: " + in.plenum;
    if (!in.jetForm.isEmpty())
        d.options << "регулятор формы струи: " + in.jetForm;
    if (!in.flowReg.isEmpty())
        d.options << "регулятор расхода воздуха: " + in.flowReg;
    return d;
}

QString Position::note() const
{
    if (rooms.isEmpty())
        return {};
    return (rooms.size() == 1 ? "Помещение " : "Помещения ") + rooms.join(", ");
}

std::vector<Position> groupPositions(const std::vector<DeviceLine>& lines)
{
    std::vector<Position> out;
    // keys[i] points to the line that opened out[i], so both vectors must grow together. The
    // pointers aim into `lines`, which stays unchanged during the call.
    std::vector<const DeviceLine*> keys;
    auto same = [](const DeviceLine& a, const DeviceLine& b) {
        return a.type == b.type && a.model == b.model && a.size == b.size && a.options == b.options;
    };
    for (const DeviceLine& d : lines) {
        // Such a line is dropped before the search, so it neither opens a position nor uses up a
        // number.
        if (d.model.isEmpty() || d.count <= 0)
            continue;
        size_t i = 0;
        while (i < keys.size() && !same(*keys[i], d))
            ++i;
        if (i == keys.size()) {
            keys.push_back(&d);
            Position p;
            p.number = int(out.size()) + 1;
            p.name = d.type;
            // The comma is left out while the name is still empty, so a device without a type does
            // not start with a separator.
            for (const QString& option : d.options)
                p.name += (p.name.isEmpty() ? "" : ", ") + option;
            p.mark = d.size.isEmpty() ? d.model : d.model + " " + d.size;
            p.supplier = kMakerName;
            out.push_back(p);
        }
        // Taken by index after the push_back above, because growing `out` may move its elements. A
        // new position starts at quantity 0 and gets its first count here, the same way as a
        // repeated one: counts 2 and 3 give 5.
        Position& p = out[i];
        p.quantity += d.count;
        // Two rooms with the same label are named once in the note, while both of their counts
        // stay in the quantity.
        if (!d.room.isEmpty() && !p.rooms.contains(d.room))
            p.rooms << d.room;
    }
    return out;
}

// The order here must follow kColumns; equipmentSheet also relies on the number being at index 0
// and the quantity at index 6.
QStringList cells(const Position& p)
{
    return {QString::number(p.number),   p.name, p.mark,  p.code, p.supplier, p.unit,
            QString::number(p.quantity), p.mass, p.note()};
}

ReportDocument equipmentDocument(const std::vector<Position>& positions, const QString& title)
{
    ReportDocument doc;
    doc.title = title;
    doc.landscape = true;
    doc.footer = ReportFooter{QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                              QStringLiteral("Vindral ") + QString::fromUtf8(settings::kVersion)};
    ReportParagraph head;
    head.text = title;
    head.size = 14;
    head.bold = true;
    head.align = ReportAlign::Center;
    doc.paragraphs.push_back(head);
    ReportParagraph gap;
    gap.size = 10;
    doc.paragraphs.push_back(gap);

    ReportTable t;
    int used = 0;
    // A width of 20 mm becomes 1134 twips (20 * 1440 / 25.4 = 1133.9). The ninth column is the
    // remainder, so its own width in kColumns is not used here and the table fills the text width
    // exactly.
    for (int i = 0; i < 9; ++i) {
        // Millimetres to twips; the last column takes what rounding left.
        const int w = i == 8 ? report::kLandscapeTextWidthTwips - used
                             : int(std::lround(kColumns[i].widthMm * 1440.0 / 25.4));
        t.columnWidths.push_back(w);
        used += w;
    }
    std::vector<QString> header;
    for (const FormColumn& c : kColumns)
        header.push_back(c.title);
    t.rows.push_back(header);
    // The form numbers its columns under the header.
    std::vector<QString> numbers;
    for (int i = 1; i <= 9; ++i)
        numbers.push_back(QString::number(i));
    t.rows.push_back(numbers);
    // Counts both rows pushed above, the captions and the column numbers.
    t.headerRows = 2;
    t.size = 10;
    // Zero-based columns: position number, unit, quantity and mass.
    t.centered = {0, 5, 6, 7};
    t.boldHeader = false;
    for (const Position& p : positions) {
        const QStringList c = cells(p);
        t.rows.emplace_back(c.begin(), c.end());
    }
    ReportParagraph table;
    table.table = t;
    doc.paragraphs.push_back(table);
    return doc;
}

report::Sheet equipmentSheet(const std::vector<Position>& positions)
{
    report::Sheet s;
    s.name = QStringLiteral("Спецификация");
    for (const FormColumn& c : kColumns) {
        s.header.push_back(c.title);
        // A character of the default font is about 2 mm wide.
        s.columnWidths.push_back(c.widthMm / 2.0);
    }
    for (const Position& p : positions) {
        const QStringList c = cells(p);
        std::vector<report::SheetCell> row;
        for (int i = 0; i < c.size(); ++i)
            row.push_back({c[i], std::nullopt});
        // These two cells also carry their value as a number, beside the text that the other
        // columns have alone.
        row[0].number = p.number;
        row[6].number = p.quantity;
        s.rows.push_back(row);
    }
    return s;
}

QByteArray equipmentCsv(const std::vector<Position>& positions)
{
    // The byte-order mark makes the result non-empty even for a list without positions.
    QByteArray out("\xEF\xBB\xBF");
    QStringList header;
    for (const FormColumn& c : kColumns)
        header << c.title;
    out += journal::csvRecord(header).toUtf8() + "\r\n";
    for (const Position& p : positions)
        out += journal::csvRecord(cells(p)).toUtf8() + "\r\n";
    return out;
}

} // namespace vindral::outputs

#include "outputs/projectreport.h"
#include "project/project.h"

#include <QDateTime>
#include <QFileInfo>

namespace vindral::outputs {

std::vector<Position> projectPositions(const project::Project& p)
{
    std::vector<DeviceLine> lines;
    // Rooms go in project order, which decides the numbering of the positions.
    for (const project::Room& r : p.rooms)
        lines.push_back(deviceLine(r.number.isEmpty() ? r.name : r.number, r.count, r.inputs));
    return groupPositions(lines);
}

bool writeEquipmentList(const std::vector<Position>& positions, const QString& projectName,
                        const QString& path, const QString& programDir, QString* error)
{
    // Lower case lets "List.XLSX" pass as xlsx. Just the part after the last dot counts, so
    // "a.docx.csv" is written as CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == "csv") {
        bytes = equipmentCsv(positions);
    } else if (suffix == "xlsx") {
        const report::Workbook book = report::buildXlsx(equipmentSheet(positions));
        bytes = book.bytes;
        *error = book.error;
    } else if (suffix == "docx") {
        const QString title = QStringLiteral("Спецификация оборудования") +
                              (projectName.isEmpty() ? QString() : ". " + projectName);
        const report::Package package = report::buildDocx(equipmentDocument(positions, title),
                                                          programDir, QDateTime::currentDateTime());
        bytes = package.bytes;
        *error = package.error;
    } else {
        *error = QString("Спецификация пишется в файл .docx, .xlsx или .csv, а не «%1».")
                     .arg(QFileInfo(path).fileName());
        return false;
    }
    // The builder's own message is already in `error` at this point and becomes the tail of the
    // sentence shown to the user.
    if (bytes.isEmpty()) {
        *error = "Спецификация не составлена: " + *error;
        return false;
    }
    return writeDocument(bytes, path, error);
}

} // namespace vindral::outputs

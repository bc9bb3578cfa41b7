/*
 * Turns a project's rooms into an equipment list and writes it to a file. Each group of a room
 * becomes a device line with a key; lines with equal keys merge into one position, numbered in
 * order of first appearance. The document, sheet and CSV builders all take their rows from the
 * same cells, in the order of kColumns, and the writer picks a builder by the file's suffix. The
 * whole content is built in memory before anything goes to disk. A separate pass over the same
 * rooms names those the list omits or whose results exceed a norm.
 */
#include "outputs/equipment.h"

#include "engine/sizewording.h"
#include "form/csv.h"
#include "form/settings.h"
#include "report/docx.h"
#include "report/pdf.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace vindral::outputs {

namespace {

// 17 significant digits tell any two different doubles apart, so keys are equal only for equal
// values. The test against 0 turns minus zero into plain zero, which would otherwise get a key of
// its own.
QString valueKey(double v)
{
    return QString::number(v == 0 ? 0.0 : v, 'g', 17);
}

// The numbers of a size written "600x300" (Latin or Cyrillic x, or ×), or
// of a single number; nothing when a part is not a number in `from`.
std::optional<QString> sizeValues(const QString& text, QLocale from)
{
    // "600x300", "600×300" and "600*300" all split into 600 and 300 and come back as "600x300".
    static const QRegularExpression times(QStringLiteral("[xXхХ×*]"));
    // Without this, a group separator would be skipped silently: where the comma groups digits,
    // "1,200" would read as 1200. Here the conversion fails instead.
    from.setNumberOptions(QLocale::RejectGroupSeparator);
    QStringList keys;
    for (const QString& part : text.split(times)) {
        bool ok = false;
        const double v = from.toDouble(part.trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        keys << valueKey(v);
    }
    return keys.join('x');
}

// A separator no caption or size holds, between the parts of a key.
const QChar kKeySep = QChar(0x1F);

} // namespace

DeviceLine deviceLine(const QString& room, int count, const Inputs& in)
{
    DeviceLine d;
    d.room = room;
    d.count = count;
    d.type = in.type;
    d.model = in.model;
    // A room holds only the size its model's entry takes: the one that is there names it.
    QString sizeKey;
    std::optional<airdist::Entry> entry;
    // The first kind of size present wins: the list size, then the sides, then the length. The
    // prefix keeps the kinds apart: a list size "600x300" gives "s600x300", while sides of 600 and
    // 300 give "ab600x300". With none given the key part stays empty.
    if (!in.size.isEmpty()) {
        // A catalog entry is named as the catalog names it.
        sizeKey = "s" + sizeValues(in.size, QLocale()).value_or(in.size.simplified());
        entry = airdist::Entry::List;
    } else if (in.sizeA || in.sizeB) {
        // A missing side leaves its place empty, so A alone gives "ab600x" and B alone "abx600",
        // and the two never merge.
        sizeKey = "ab" + (in.sizeA ? valueKey(*in.sizeA) : QString()) + "x" +
                  (in.sizeB ? valueKey(*in.sizeB) : QString());
        entry = airdist::Entry::WidthHeight;
    } else if (in.length) {
        sizeKey = "l" + valueKey(*in.length);
        entry = airdist::Entry::Length;
    }
    d.size = engine::sizeWording(sizeGiven(in), entry);
    if (!in.plenum.isEmpty())
        d.options << "камера статического давления: " + in.plenum;
    if (!in.jetForm.isEmpty())
        d.options << "регулятор формы струи: " + in.jetForm;
    if (!in.flowReg.isEmpty())
        d.options << "регулятор расхода воздуха: " + in.flowReg;
    // The parts are joined with one separator and the options within the last part with another,
    // so the boundaries stay distinct. The size enters by sizeKey and not by d.size, so that
    // differently typed but equal sizes group together. Room and count stay out, since lines of
    // different rooms must merge.
    d.key = QStringList{d.type, d.model, sizeKey, d.options.join(kKeySep)}.join(QChar(0x1E));
    return d;
}

// Gives the full list when it fits; otherwise it adds rooms while there is still space for the
// tail that counts the rest.
QString Position::note(qsizetype maxChars) const
{
    if (rooms.isEmpty())
        return {};
    const QString full = (rooms.size() == 1 ? "Помещение " : "Помещения ") + rooms.join(", ");
    if (full.size() <= maxChars)
        return full;
    auto more = [](qsizetype n) { return QString(", … и ещё %1").arg(n); };
    QString out = QStringLiteral("Помещения ");
    qsizetype listed = 0;
    for (const QString& r : rooms) {
        const QString next = (listed > 0 ? ", " : "") + r;
        // The tail is measured as it would read after this room, so the result stays within
        // maxChars. With rooms 101 to 105 the full text has 33 characters; at a limit of 32, two
        // rooms fit (18 characters plus a tail of 11), a third would make 34, and the note ends
        // with "и ещё 3". As the full text is already too long, the loop stops before the last
        // room and the tail never counts zero.
        if (out.size() + next.size() + more(rooms.size() - listed - 1).size() > maxChars)
            break;
        out += next;
        ++listed;
    }
    // Not even the first room fits beside the tail, so the note gives just the number of rooms.
    if (listed == 0)
        return QString("Помещений: %1").arg(rooms.size());
    return out + more(rooms.size() - listed);
}

// byKey holds indexes into `out`, not pointers, because push_back may move the positions. roomsOf
// runs parallel to `out` and makes the check for a repeated room quick; p.rooms keeps the order.
std::vector<Position> groupPositions(const std::vector<DeviceLine>& lines)
{
    std::vector<Position> out;
    QHash<QString, size_t> byKey;
    std::vector<QSet<QString>> roomsOf;
    for (const DeviceLine& d : lines) {
        if (d.model.isEmpty() || d.count <= 0)
            continue;
        // A line made by hand without a key groups as it is written.
        const QString key =
            d.key.isEmpty()
                ? QStringList{d.type, d.model, d.size, d.options.join(kKeySep)}.join(QChar(0x1E))
                : d.key;
        auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            Position p;
            p.number = int(out.size()) + 1;
            p.name = d.type;
            for (const QString& option : d.options)
                p.name += (p.name.isEmpty() ? "" : ", ") + option;
            p.mark = d.size.isEmpty() ? d.model : d.model + " " + d.size;
            p.supplier = kMakerName;
            // The index is read before push_back, so the first position gets index 0 and number 1.
            // roomsOf must grow in the same branch, or the indexes would no longer match. The name
            // and mark come from the first line with this key; later lines add only quantity and
            // rooms.
            found = byKey.insert(key, out.size());
            out.push_back(p);
            roomsOf.emplace_back();
        }
        Position& p = out[*found];
        // The quantity grows even when the room is already listed: two groups of room 101 with 2
        // and 3 equal devices give 5 devices and one mention of 101.
        p.quantity += d.count;
        if (!d.room.isEmpty() && !roomsOf[*found].contains(d.room)) {
            roomsOf[*found].insert(d.room);
            p.rooms << d.room;
        }
    }
    return out;
}

// The order must follow kColumns. The document centres columns by index and the sheet sets numbers
// by index, so a moved column has to be changed there as well.
QStringList cells(const Position& p, qsizetype maxNoteChars)
{
    return {QString::number(p.number),
            p.name,
            p.mark,
            p.code,
            p.supplier,
            p.unit,
            QString::number(p.quantity),
            p.mass,
            p.note(maxNoteChars)};
}

ReportDocument equipmentDocument(const std::vector<Position>& positions, const QString& title,
                                 const QDateTime& when, const std::optional<TitleBlock>& block)
{
    ReportDocument doc;
    doc.title = title;
    doc.landscape = true;
    doc.titleBlock = block;
    // The title block numbers the sheets and dates the names.
    if (!block)
        doc.footer =
            ReportFooter{when.date().toString(QStringLiteral("dd.MM.yyyy")),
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
    // A 20 mm column becomes 1134 twips and a 130 mm one 7370. `used` sums the first eight, so the
    // nine widths add up to exactly the text width.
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
    // Both the titles and the row of column numbers count as header.
    t.headerRows = 2;
    t.size = 10;
    // Zero-based columns: position, unit, quantity and unit mass.
    t.centered = {0, 5, 6, 7};
    t.boldHeader = false;
    for (const Position& p : positions) {
        // No limit is passed, so the document carries the full note, unlike the sheet.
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
    s.a3Landscape = true;
    for (const FormColumn& c : kColumns) {
        s.header.push_back(c.title);
        // A character of the default font is about 2 mm wide.
        s.columnWidths.push_back(c.widthMm / 2.0);
    }
    for (const Position& p : positions) {
        const QStringList c = cells(p, kSheetCellChars);
        std::vector<report::SheetCell> row;
        for (int i = 0; i < c.size(); ++i)
            row.push_back({c[i], std::nullopt});
        // These two cells, position and quantity, also carry their value as a number; the others
        // hold text alone.
        row[0].number = p.number;
        row[6].number = double(p.quantity);
        s.rows.push_back(row);
    }
    return s;
}

QByteArray equipmentCsv(const std::vector<Position>& positions)
{
    // The byte-order mark lets spreadsheet programs recognise the text as UTF-8.
    QByteArray out("\xEF\xBB\xBF");
    QStringList header;
    for (const FormColumn& c : kColumns)
        header << c.title;
    out += csv::record(header).toUtf8() + "\r\n";
    for (const Position& p : positions)
        out += csv::record(cells(p)).toUtf8() + "\r\n";
    return out;
}

} // namespace vindral::outputs

#include "outputs/projectreport.h"
#include "project/project.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vindral::outputs {

// Groups without a model or devices are passed on too; groupPositions drops them. The reserve is
// only a starting size, as a room may have several groups.
std::vector<Position> projectPositions(const project::Project& p)
{
    std::vector<DeviceLine> lines;
    lines.reserve(p.rooms.size());
    // Every group of every room: a position's note lists each room once.
    for (const project::Room& r : p.rooms)
        for (const project::Group& g : r.groups)
            lines.push_back(deviceLine(r.number.isEmpty() ? r.name : r.number, g.count, g.inputs));
    return groupPositions(lines);
}

namespace {

// At most `shown` items of a long list, the rest counted.
QString firstOf(const QStringList& items, qsizetype shown = 20)
{
    // With 23 items the first 20 are named and the tail says "и ещё 3".
    if (items.size() <= shown)
        return items.join(", ");
    return items.mid(0, shown).join(", ") + QString(", … и ещё %1").arg(items.size() - shown);
}

} // namespace

ListGaps listGaps(const project::Project& p)
{
    ListGaps gaps;
    for (const project::Room& r : p.rooms) {
        const QString title = roomTitle(r).isEmpty() ? QStringLiteral("без номера") : roomTitle(r);
        // A group without devices is named by its title when the room has others.
        int without = 0;
        for (int i = 0; i < int(r.groups.size()); ++i) {
            const project::Group& g = r.groups[size_t(i)];
            // This is the reverse of the test by which groupPositions skips a line; the two must
            // change together, or the user would be told of the wrong rooms.
            if (!g.inputs.model.isEmpty() && g.count > 0)
                continue;
            ++without;
            gaps.withoutDevice << (r.groups.size() > 1
                                       ? title + " (" + project::groupTitle(r, i) + ")"
                                       : title);
        }
        // A room with no devices at all is not in the list, so its norms are not reported. A room
        // without groups also leaves here, in neither list, which ensures that group 0 exists
        // below.
        if (without == int(r.groups.size()))
            continue;
        // The room's own check when it has one (its total noise against its
        // norm, each group's Vx and Δtx), else what each group kept; a room
        // of one group names no group.
        QStringList exceeded;
        const QString named = " (" + project::groupTitle(r, 0) + ")";
        auto add = [&](const std::vector<project::Verdict>& list) {
            for (const project::Verdict& v : list) {
                QString q = v.quantity;
                // The group title is cut before the search for duplicates, so that "Vx" with and
                // without it counts once. With several groups it stays, to tell them apart.
                if (r.groups.size() == 1 && q.endsWith(named))
                    q.chop(named.size());
                if (v.outcome == "exceeded" && !exceeded.contains(q))
                    exceeded << q;
            }
        };
        if (r.roomChecked)
            add(r.roomVerdicts);
        else
            for (const project::Group& g : r.groups)
                if (g.normsChecked)
                    add(g.verdicts);
        if (!exceeded.isEmpty())
            gaps.outOfNorm << title + " (превышение: " + exceeded.join(", ") + ")";
    }
    return gaps;
}

QString gapsText(const ListGaps& gaps)
{
    QStringList lines;
    // The count is the full number, though at most 20 rooms are named. It is substituted before
    // the titles, so a percent sign in a title is not taken for a place marker.
    if (!gaps.withoutDevice.isEmpty())
        lines << QString("Помещения без выбранного воздухораспределителя в спецификацию не "
                         "входят (%1): %2.")
                     .arg(gaps.withoutDevice.size())
                     .arg(firstOf(gaps.withoutDevice));
    if (!gaps.outOfNorm.isEmpty())
        lines << QString("Помещения вне норм входят в спецификацию без отметки (%1): %2.")
                     .arg(gaps.outOfNorm.size())
                     .arg(firstOf(gaps.outOfNorm));
    return lines.join('\n');
}

QString suggestedOutputPath(const QString& projectPath, const QString& base, const QString& suffix)
{
    QString name = base;
    // Done before the name is joined to the folder, since a slash left in it would point to
    // another folder: "1/2" becomes "1_2".
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = '_';
    name = name.trimmed() + "." + suffix;
    if (projectPath.isEmpty())
        return name;
    return QFileInfo(projectPath).absoluteDir().filePath(name);
}

ListSheets projectSheets(const project::Project& p)
{
    ListSheets out;
    out.author = p.author;
    TitleBlock& b = out.block;
    b.organisation = p.sheet.organisation;
    b.object = p.name;
    b.name = QStringLiteral("Спецификация оборудования");
    b.code = p.sheet.code;
    b.stage = p.sheet.stage;
    b.date = p.sheet.date;
    for (const project::Signer& s : p.sheet.people)
        b.people.emplace_back(s.role, s.name);
    return out;
}

// `error` must not be null, as it is written through without a check; `notice` may be null.
bool writeEquipmentList(const std::vector<Position>& positions, const QString& projectName,
                        const QString& path, const QString& programDir, const QDateTime& when,
                        QString* error, QString* notice, const std::optional<ListSheets>& sheets)
{
    // Lower case, so that "LIST.PDF" is accepted as well.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    QString shortened;
    if (suffix == "csv") {
        bytes = equipmentCsv(positions);
    } else if (suffix == "xlsx") {
        report::Sheet sheet = equipmentSheet(positions);
        sheet.created = when;
        const report::Workbook book = report::buildXlsx(sheet);
        bytes = book.bytes;
        *error = book.error;
        QStringList cut;
        // Measures the full note against the same limit equipmentSheet uses, so exactly the
        // shortened positions are named.
        for (const Position& p : positions)
            if (p.note().size() > kSheetCellChars)
                cut << QString::number(p.number);
        if (!cut.isEmpty())
            shortened = QString("Примечание %1 %2 сокращено: ячейка таблицы .xlsx вмещает не "
                                "больше %3 знаков. Полный список помещений — в спецификации "
                                ".docx или .csv.")
                            .arg(cut.size() == 1 ? "позиции" : "позиций", firstOf(cut))
                            .arg(QLocale().toString(int(kSheetCellChars)));
    } else if (suffix == "docx" || suffix == "pdf") {
        const QString title = QStringLiteral("Спецификация оборудования") +
                              (projectName.isEmpty() ? QString() : ". " + projectName);
        // Without `sheets` there is no title block, and equipmentDocument puts the date and
        // version in the footer instead.
        ReportDocument doc = equipmentDocument(
            positions, title, when, sheets ? std::optional(sheets->block) : std::nullopt);
        if (sheets)
            doc.author = sheets->author;
        const report::Package package = report::buildDocument(
            suffix == "pdf" ? report::Format::Pdf : report::Format::Docx, doc, programDir, when);
        bytes = package.bytes;
        *error = package.error;
    } else {
        *error = QString("Спецификация пишется в файл .docx, .pdf, .xlsx или .csv, а не «%1».")
                     .arg(QFileInfo(path).fileName());
        return false;
    }
    // Empty bytes are the sign that a builder failed; its reason is already in `error` and gets a
    // prefix here. A CSV cannot end up here, as it has at least the byte-order mark.
    if (bytes.isEmpty()) {
        *error = "Спецификация не составлена: " + *error;
        return false;
    }
    if (!writeDocument(bytes, path, error))
        return false;
    // Set only after the file is written. With nothing shortened it becomes empty, which clears
    // any earlier text; on failure it is left untouched.
    if (notice)
        *notice = shortened;
    return true;
}

} // namespace vindral::outputs

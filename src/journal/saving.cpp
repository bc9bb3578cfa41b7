/*
 * Copies the journal's lines out as text or CSV and guards them when the window closes. save takes
 * the lines once, turns them into bytes, has the file replaced and only then records the number of
 * lines in journalFile.savedLines. hasUnsavedRows looks from that count onward, and confirmClose
 * asks the user only when it finds a row there. For CSV, each line is cut by the columns of the
 * latest header above it, so the lines have to be walked in order.
 */
#include "journal/saving.h"

#include "files/files.h"
#include "form/names.h"
#include "form/numbers.h"
#include "journal/journal.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace vindral::journal {

namespace {

const QString kLog = ctl::LstBx_Log;
const QString kTitle = QStringLiteral("Журнал");
const QString kTextFilter = QStringLiteral("Текст (*.txt)");
const QString kCsvFilter = QStringLiteral("CSV, поля через точку с запятой (*.csv)");

// The room size of the acoustic row is three fields joined by "x": one column
// of the header, written without the padding of its parts.
QString withoutPadding(const QString& field, const QString& header, int column)
{
    // A size such as "  6x  4x  3" becomes "6x4x3"; trimming the field as a whole would leave the
    // inner spaces. Columns count from 0.
    if (header == kAcousticHeader && column == 1) {
        QStringList parts = field.split('x');
        for (QString& p : parts)
            p = p.trimmed();
        return parts.join('x');
    }
    return field.trimmed();
}

// Cuts a line into the columns of a header: each column at least as wide as
// the header's, the last one taking the rest. Nothing when it does not fit.
std::optional<QStringList> cut(const QString& line, const QString& header)
{
    const QStringList names = header.split('|');
    QStringList fields;
    int pos = 0;
    for (int i = 0; i + 1 < names.size(); ++i) {
        // The search starts past the header's own width, so a wider value only shifts the later
        // columns. Under the header "ab|c" the line "xyz|1" is searched from position 2, the bar
        // is found at 3, and the fields are "xyz" and "1".
        const int bar = line.indexOf('|', pos + int(names[i].size()));
        if (bar < 0)
            return std::nullopt;
        fields << withoutPadding(line.mid(pos, bar - pos), header, i);
        pos = bar + 1;
    }
    const QString last = line.mid(pos);
    // A bar left over here means that the line has more columns than this header.
    if (last.contains('|'))
        return std::nullopt;
    fields << withoutPadding(last, header, int(names.size()) - 1);
    return fields;
}

// A field a spreadsheet would take for a formula is written as text.
QString csvField(const QString& field)
{
    QString f = field;
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    // A leading sign alone does not make a formula: "-5" stays as it is when readRegional accepts
    // it, and the size test spares a lone "-", but "=A1" becomes "'=A1". This precedes the
    // quoting, so the apostrophe lands inside the quotes.
    if (f.size() > 1 && formulaStart.contains(f[0]) && !numbers::readRegional(f))
        f.prepend('\'');
    if (f.contains(';') || f.contains('"') || f.contains('\n') || f.contains('\r'))
        f = '"' + f.replace('"', "\"\"") + '"';
    return f;
}

QString fileSuggestion(Window& w, FileKind kind)
{
    // The time is written with a hyphen because Windows file names cannot contain a colon.
    const QDateTime now = w.environment().clock.now();
    return "Журнал " + now.toString("yyyy-MM-dd HH-mm") + (kind == FileKind::Csv ? ".csv" : ".txt");
}

} // namespace

QByteArray textFile(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    return out;
}

QString csvRecord(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << csvField(f);
    return out.join(';');
}

QStringList csvFields(const QString& line, const QString& header)
{
    // A header always fits its own columns, so the result of cut is dereferenced without a test.
    if (isHeader(line))
        return *cut(line, line);
    const QString other = header == kAirHeader ? kAcousticHeader : kAirHeader;
    if (auto fields = cut(line, header))
        return *fields;
    if (auto fields = cut(line, other))
        return *fields;
    return {line.trimmed()};
}

QByteArray csvFile(const QStringList& lines)
{
    QByteArray out("\xEF\xBB\xBF");
    // Rows that stand before any header are tried against the air header first.
    QString header = kAirHeader;
    for (const QString& line : lines) {
        if (isHeader(line))
            header = line;
        out += csvRecord(csvFields(line, header)).toUtf8() + "\r\n";
    }
    return out;
}

QString copyText(const Window& w, bool all)
{
    const Control& log = w.control(kLog);
    // An index outside the list counts as no selection and gives the whole journal.
    if (!all && log.selected >= 0 && log.selected < log.items.size())
        return log.items.at(log.selected);
    return log.items.join('\n');
}

bool save(Window& w, const QString& path, FileKind kind)
{
    const QStringList lines = journal::lines(w);
    const QByteArray bytes = kind == FileKind::Csv ? csvFile(lines) : textFile(lines);
    // Written by hand: a short write must fail the save, with the system's
    // reason ("No space left on device", "File too large"), and leave the
    // old file whole.
    const QString reason = files::replaceFile(QFileInfo(path).absoluteFilePath(), bytes,
                                              QRandomGenerator::global()->generate64());
    if (!reason.isEmpty()) {
        w.message(kTitle, QString("Журнал не сохранен в файл «%1»: %2.")
                              .arg(QFileInfo(path).absoluteFilePath(), reason));
        return false;
    }
    // Reached only after the file was replaced, so a failed save leaves the rows unsaved. The
    // count belongs to the same lines that were written.
    w.state().journalFile.savedLines = int(lines.size());
    return true;
}

bool saveAs(Window& w, std::optional<FileKind> only)
{
    QStringList filters;
    if (!only || *only == FileKind::Text)
        filters << kTextFilter;
    if (!only || *only == FileKind::Csv)
        filters << kCsvFilter;
    const FileKind suggested = only.value_or(FileKind::Text);
    const auto choice = w.environment().dialogs.chooseSaveFile(
        "Сохранить журнал", fileSuggestion(w, suggested), filters);
    if (!choice || choice->path.isEmpty())
        return false;
    // With `only` set the extension is ignored. Otherwise a known extension beats the filter:
    // "log.csv" under the text filter is written as CSV, while "log.dat" follows the filter, whose
    // index 1 is the CSV entry.
    FileKind kind = only.value_or(choice->filter == 1 ? FileKind::Csv : FileKind::Text);
    const QString suffix = QFileInfo(choice->path).suffix().toLower();
    if (!only && suffix == "csv")
        kind = FileKind::Csv;
    else if (!only && suffix == "txt")
        kind = FileKind::Text;
    return save(w, choice->path, kind);
}

bool hasUnsavedRows(const Window& w)
{
    const QStringList lines = journal::lines(w);
    for (int i = std::max(0, w.state().journalFile.savedLines); i < lines.size(); ++i)
        if (!isHeader(lines[i]))
            return true;
    return false;
}

bool confirmClose(Window& w)
{
    if (!hasUnsavedRows(w))
        return true;
    switch (w.environment().dialogs.question(
        "Vindral", "Журнал содержит расчеты, которые не сохранены в файл. Сохранить их перед "
                   "закрытием программы?")) {
    case Answer::Save:
        // A cancelled dialog or a failed write returns false here, which keeps the window open.
        return saveAs(w);
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace vindral::journal

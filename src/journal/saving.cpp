/*
 * Writes the journal to a file as text or CSV, gives its text for copying and guards unsaved
 * calculations on closing. confirmClose asks when hasUnsavedRows finds any and hands over to
 * saveAs, which settles path and kind for save. After a successful write save sets savedLines to
 * the number of records, and hasUnsavedRows looks only past that count, so a failed write leaves
 * the rows unsaved.
 */
#include "journal/saving.h"

#include "files/files.h"
#include "form/csv.h"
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

QString fileSuggestion(Window& w, FileKind kind)
{
    // Hyphens in the time, as in 14-30, keep out the colon, which Windows forbids in file names.
    const QDateTime now = w.environment().clock.now();
    return "Журнал " + now.toString("yyyy-MM-dd HH-mm") + (kind == FileKind::Csv ? ".csv" : ".txt");
}

} // namespace

QString csvRecord(const QStringList& fields)
{
    return csv::record(fields);
}

QByteArray csvFile(const std::vector<JournalLine>& lines)
{
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding and show the
    // Cyrillic correctly.
    QByteArray out("\xEF\xBB\xBF");
    for (const JournalLine& line : lines)
        out += csvRecord(fields(line)).toUtf8() + "\r\n";
    return out;
}

QByteArray textFile(const std::vector<JournalLine>& lines)
{
    QByteArray out;
    for (const JournalLine& l : lines)
        out += line(l).toUtf8() + '\n';
    return out;
}

QString copyText(const Window& w, bool all)
{
    const Control& log = w.control(kLog);
    // With nothing selected, or an index outside the list, the whole journal is copied even when
    // all is false.
    if (!all && log.selected >= 0 && log.selected < log.items.size())
        return log.items.at(log.selected);
    return log.items.join('\n');
}

bool save(Window& w, const QString& path, FileKind kind)
{
    const std::vector<JournalLine>& lines = records(w);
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
    // Filter 1 means CSV only when both filters are offered, text first; with a fixed kind the
    // index is not used.
    FileKind kind = only.value_or(choice->filter == 1 ? FileKind::Csv : FileKind::Text);
    const QString suffix = QFileInfo(choice->path).suffix().toLower();
    // The extension wins over the filter: log.csv under the text filter is written as CSV, while
    // log.dat follows the filter.
    if (!only && suffix == "csv")
        kind = FileKind::Csv;
    else if (!only && suffix == "txt")
        kind = FileKind::Text;
    return save(w, choice->path, kind);
}

bool hasUnsavedRows(const Window& w)
{
    const std::vector<JournalLine>& lines = records(w);
    // The floor of 0 matters because a negative count would become a huge unsigned index and skip
    // every line.
    for (size_t i = size_t(std::max(0, w.state().journalFile.savedLines)); i < lines.size(); ++i)
        if (!lines[i].isHeader())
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
        // A cancelled file dialog or a failed write gives false, so closing is not confirmed.
        return saveAs(w);
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace vindral::journal

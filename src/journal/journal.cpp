/*
 * Holds the journal in two forms, as records and as rendered lines of the list box, and changes
 * both together. Rows come in through appendRow, which first adds a header when the kind changes
 * or the journal was cleared. Deleting and clearing push undo steps that carry copies of the
 * removed records. Removals and their undo also adjust savedLines, the number of leading records
 * counted as already in a file.
 */
#include "journal/journal.h"

#include "acoustics/results.h"
#include "form/names.h"
#include "form/numbers.h"

#include <algorithm>

namespace vindral::journal {

namespace {

const QString kLog = ctl::LstBx_Log;
const QString kTitle = QStringLiteral("Журнал");
const QString kClearTitle = QStringLiteral("Очистить журнал");
const QString kClearQuestion = QStringLiteral(
    "Удалить все строки журнала? Очистку можно отменить: Правка → Отменить (Ctrl+Z).");
const QString kHeaderInUse = QStringLiteral(
    "Строку заголовка нельзя удалить, пока под ней есть строки расчетов: без нее у них не "
    "будет названий столбцов. Удалите сначала эти строки или очистите журнал.");

using Kind = JournalLine::Kind;

// Gives write access to the records alone; whoever changes them has to update the list box too, or
// the indexes stop matching.
std::vector<JournalLine>& kept(Window& w)
{
    return w.state().journal.records;
}

QStringList rendered(const std::vector<JournalLine>& records)
{
    QStringList out;
    out.reserve(qsizetype(records.size()));
    for (const JournalLine& l : records)
        out << line(l);
    return out;
}

// The list box shows the records; the selection goes as setItems sends it.
void showRecords(Window& w, const std::vector<JournalLine>& records)
{
    kept(w) = records;
    w.setItems(kLog, rendered(records));
}

void addLine(Window& w, const JournalLine& l)
{
    kept(w).push_back(l);
    w.addItem(kLog, line(l));
}

// Removes a line; the list box selects nothing after a removal.
void removeLine(Window& w, int index)
{
    int& saved = w.state().journalFile.savedLines;
    std::vector<JournalLine>& records = kept(w);
    // The count runs from the top, so with 5 saved, removing index 2 leaves 4 and removing index 7
    // leaves 5. This comes before the erase because the check needs the old size: after removing
    // the last of 3 saved records it would fail.
    if (index < saved && index < int(records.size()))
        --saved;
    if (index >= 0 && index < int(records.size()))
        records.erase(records.begin() + index);
    w.removeItem(kLog, index);
    w.setSelected(kLog, -1);
}

void clearLines(Window& w)
{
    showRecords(w, {});
    w.state().journal.JournalCleared = 1;
    w.state().journalFile.savedLines = 0;
}

void appendRow(Window& w, const JournalLine& row)
{
    const bool acoustic = row.kind == Kind::Acoustic;
    JournalFlags& flags = w.state().journal;
    // After an air row another air row is added alone, while an acoustic row gets its header
    // first. The flags are updated last, since this decision reads their old values.
    const bool kindChanges = flags.LastRowAcoustic != (acoustic ? 1 : 0);
    if (kindChanges || flags.JournalCleared == 1)
        addLine(w, JournalLine::header(acoustic ? Kind::AcousticHeader : Kind::AirHeader));
    addLine(w, row);
    flags.LastRowAcoustic = acoustic ? 1 : 0;
    flags.JournalCleared = 0;
}

QStringList airTexts(const JournalAirRow& r)
{
    // Seven texts, the inputs and four results, in the order of kAirHeader: eight inputs fill the
    // 19 columns of kAirWidths.
    QStringList t{r.device, r.size, r.box, r.jetForm, r.flowReg, r.flow, r.scheme};
    for (const QString& i : r.inputs)
        t << i;
    return t << r.loss.text << r.velocity.text << r.dtx.text << r.distance.text;
}

acoustics::RowTexts acousticTexts(const JournalAcousticRow& r)
{
    acoustics::RowTexts t;
    t.flow = r.flow;
    t.r1 = r.roomA;
    t.r2 = r.roomB;
    t.r3 = r.roomH;
    t.roomType = r.roomType;
    t.n = r.deviceCount;
    t.distances = r.distances;
    for (size_t i = 0; i < r.levels.size(); ++i)
        t.captions[i] = r.levels[i].text;
    return t;
}

QStringList columnNames(const QString& header)
{
    QStringList names = header.split('|');
    for (QString& n : names)
        n = n.trimmed();
    return names;
}

} // namespace

QString line(const JournalLine& l)
{
    switch (l.kind) {
    case Kind::AirHeader:
        return kAirHeader;
    case Kind::AcousticHeader:
        return kAcousticHeader;
    case Kind::Air: {
        const QStringList texts = airTexts(*l.air);
        QStringList out;
        // value(i) gives an empty text past the end of the list, so a short row still gets all its
        // columns.
        for (int i = 0; i < 19; ++i)
            out << numbers::column(texts.value(i), kAirWidths[i]);
        return out.join('|');
    }
    case Kind::Acoustic:
        return acoustics::AcousticRow(acousticTexts(*l.acoustic));
    }
    return {};
}

QStringList fields(const JournalLine& l)
{
    switch (l.kind) {
    case Kind::AirHeader:
        return columnNames(kAirHeader);
    case Kind::AcousticHeader:
        return columnNames(kAcousticHeader);
    case Kind::Air: {
        QStringList out;
        for (const QString& t : airTexts(*l.air))
            out << t.trimmed();
        return out;
    }
    case Kind::Acoustic: {
        const JournalAcousticRow& r = *l.acoustic;
        // The three room sizes become one field, such as 6x4x3, to match the header's single size
        // column, and room type 0 is written as 1.
        QStringList out{
            r.flow.trimmed(),
            QStringList{r.roomA.trimmed(), r.roomB.trimmed(), r.roomH.trimmed()}.join('x'),
            QString::number(r.roomType + 1), r.deviceCount.trimmed(), r.distances.trimmed()};
        for (const Shown& level : r.levels)
            out << level.text.trimmed();
        return out;
    }
    }
    return {};
}

QStringList lines(const Window& w)
{
    return w.control(kLog).items;
}

const std::vector<JournalLine>& records(const Window& w)
{
    return w.state().journal.records;
}

void start(Window& w)
{
    w.state().journal = {};
    w.state().journalFile = {};
    addLine(w, JournalLine::header(Kind::AirHeader));
}

void appendAirRow(Window& w, const JournalAirRow& row)
{
    appendRow(w, JournalLine::of(row));
}

void appendAcousticRow(Window& w, const JournalAcousticRow& row)
{
    appendRow(w, JournalLine::of(row));
}

bool isHeader(const QString& line)
{
    return line == kAirHeader || line == kAcousticHeader;
}

// Only the next line matters: a header that stands last or is followed by another header is not in
// use. For header, row, header the answer is true at index 0 and false at 2.
bool headerInUse(const std::vector<JournalLine>& lines, int index)
{
    return index >= 0 && index + 1 < int(lines.size()) && lines[size_t(index)].isHeader() &&
           !lines[size_t(index) + 1].isHeader();
}

bool headerInUse(const QStringList& lines, int index)
{
    return index >= 0 && index + 1 < lines.size() && isHeader(lines[index]) &&
           !isHeader(lines[index + 1]);
}

void deleteLine(Window& w)
{
    // A copy, because the undo step needs the record after removeLine has taken it out.
    const std::vector<JournalLine> lines = kept(w);
    const int selected = w.control(kLog).selected;
    const int index = selected >= 0 ? selected : 0;
    if (index >= int(lines.size())) {
        w.setSelected(kLog, -1);
        return;
    }
    if (headerInUse(lines, index)) {
        w.message(kTitle, kHeaderInUse);
        return;
    }
    const int savedBefore = w.state().journalFile.savedLines;
    removeLine(w, index);
    const int savedAfter = w.state().journalFile.savedLines;
    const JournalLine line = lines[size_t(index)];
    w.state().undo.push(
        UndoStep{"удаление строки",
                 [=](Window& w) {
                     std::vector<JournalLine> now = kept(w);
                     now.insert(now.begin() + std::min(index, int(now.size())), line);
                     int& saved = w.state().journalFile.savedLines;
                     // An unchanged count goes back to its value before the deletion. A changed
                     // one is cut to the index, so the returned line and those after it count as
                     // unsaved: deleting index 2 of 5 saved lines gives 4, but if a save of 6
                     // lines followed, undo gives 2.
                     saved = saved == savedAfter ? savedBefore : std::min(saved, index);
                     showRecords(w, now);
                     w.setSelected(kLog, index);
                 },
                 [=](Window& w) { removeLine(w, index); }});
}

void clear(Window& w)
{
    const std::vector<JournalLine> lines = kept(w);
    // An empty journal is cleared without asking; clearLines still runs, so the next row brings
    // its header, but no undo step follows, as there is nothing to bring back.
    if (!lines.empty() && !w.environment().dialogs.confirm(kClearTitle, kClearQuestion))
        return;
    const int cleared = w.state().journal.JournalCleared;
    const int saved = w.state().journalFile.savedLines;
    clearLines(w);
    if (lines.empty())
        return;
    w.state().undo.push(UndoStep{"очистка журнала",
                                 [=](Window& w) {
                                     // Rows written since come after the lines brought back.
                                     const std::vector<JournalLine> since = kept(w);
                                     int& nowSaved = w.state().journalFile.savedLines;
                                     if (since.empty()) {
                                         w.state().journal.JournalCleared = cleared;
                                         nowSaved = saved;
                                     } else {
                                         // The count covers an unbroken run from the top. With 4
                                         // of 10 old lines saved it stays 4, whatever was saved
                                         // since; with all 10 saved, 2 saved newer lines make it
                                         // 12.
                                         nowSaved = saved < int(lines.size())
                                                        ? saved
                                                        : int(lines.size()) + nowSaved;
                                     }
                                     std::vector<JournalLine> all = lines;
                                     all.insert(all.end(), since.begin(), since.end());
                                     showRecords(w, all);
                                 },
                                 [n = int(lines.size())](Window& w) {
                                     // Redo drops only the first n lines, where the undo put the
                                     // old ones, and keeps what follows. With n = 10 and 13 lines,
                                     // 3 remain, and a saved count of 12 becomes 2, while one of 4
                                     // becomes 0.
                                     const std::vector<JournalLine> now = kept(w);
                                     if (int(now.size()) <= n) {
                                         clearLines(w);
                                         return;
                                     }
                                     showRecords(w, {now.begin() + n, now.end()});
                                     int& nowSaved = w.state().journalFile.savedLines;
                                     nowSaved = std::max(0, nowSaved - n);
                                 }});
}

} // namespace vindral::journal

/*
 * Keeps the journal as text lines in a list box, with a header line put in where the kind of row
 * changes. start comes first: it adds the air header and resets the counters that the appends rely
 * on. The savedLines counter marks the leading lines already in a file, so removing, clearing and
 * undoing must adjust it together with the list. Deleting and clearing also push undo steps that
 * hold their own copies of the lines and counters.
 */
#include "journal/journal.h"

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

// Removes a line; the list box selects nothing after a removal.
void removeLine(Window& w, int index)
{
    int& saved = w.state().journalFile.savedLines;
    // Only a line inside the saved prefix lowers the count: with 5 saved, removing index 2 leaves
    // 4, while removing index 5 leaves 5.
    if (index < saved && index < w.control(kLog).items.size())
        --saved;
    w.removeItem(kLog, index);
    w.setSelected(kLog, -1);
}

void clearLines(Window& w)
{
    w.setItems(kLog, {});
    // Makes the next row bring a header even when it is of the same kind as the last one, since
    // the old header went with the list.
    w.state().journal.JournalCleared = 1;
    w.state().journalFile.savedLines = 0;
}

void appendRow(Window& w, const QString& row, bool acoustic)
{
    JournalFlags& flags = w.state().journal;
    const bool kindChanges = flags.LastRowAcoustic != (acoustic ? 1 : 0);
    if (kindChanges || flags.JournalCleared == 1)
        w.addItem(kLog, acoustic ? kAcousticHeader : kAirHeader);
    w.addItem(kLog, row);
    flags.LastRowAcoustic = acoustic ? 1 : 0;
    flags.JournalCleared = 0;
}

} // namespace

QString airRow(const QStringList& columns)
{
    QStringList out;
    for (int i = 0; i < 19; ++i)
        out << numbers::column(columns.value(i), kAirWidths[i]);
    return out.join('|');
}

QStringList lines(const Window& w)
{
    return w.control(kLog).items;
}

void start(Window& w)
{
    w.addItem(kLog, kAirHeader);
    // The zeroed flags match the air header just added: a first air row gets no second header, a
    // first acoustic row gets its own.
    w.state().journal = {};
    w.state().journalFile = {};
}

void appendAirRow(Window& w, const QString& row)
{
    appendRow(w, row, false);
}

void appendAcousticRow(Window& w, const QString& row)
{
    appendRow(w, row, true);
}

bool isHeader(const QString& line)
{
    return line == kAirHeader || line == kAcousticHeader;
}

bool headerInUse(const QStringList& lines, int index)
{
    // A header that is the last line, or is followed by another header, has no rows under it and
    // may be deleted.
    return index >= 0 && index + 1 < lines.size() && isHeader(lines[index]) &&
           !isHeader(lines[index + 1]);
}

void deleteLine(Window& w)
{
    const QStringList lines = w.control(kLog).items;
    const int selected = w.control(kLog).selected;
    // With nothing selected, the first line is the one to delete.
    const int index = selected >= 0 ? selected : 0;
    if (index >= lines.size()) {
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
    const QString line = lines[index];
    w.state().undo.push(UndoStep{"удаление строки",
                                 [=](Window& w) {
                                     QStringList now = w.control(kLog).items;
                                     now.insert(std::min(index, int(now.size())), line);
                                     int& saved = w.state().journalFile.savedLines;
                                     // An unchanged count means nothing was saved since, so the
                                     // old one returns. Otherwise the line put back is not in the
                                     // file and ends the saved prefix: with 7 saved since and
                                     // index 2, the count becomes 2.
                                     saved =
                                         saved == savedAfter ? savedBefore : std::min(saved, index);
                                     w.setItems(kLog, now);
                                     w.setSelected(kLog, index);
                                 },
                                 [=](Window& w) { removeLine(w, index); }});
}

void clear(Window& w)
{
    const QStringList lines = w.control(kLog).items;
    if (!lines.isEmpty() && !w.environment().dialogs.confirm(kClearTitle, kClearQuestion))
        return;
    // Both values are read before clearLines overwrites them.
    const int cleared = w.state().journal.JournalCleared;
    const int saved = w.state().journalFile.savedLines;
    clearLines(w);
    // An empty journal is cleared without a question and leaves no undo step.
    if (lines.isEmpty())
        return;
    w.state().undo.push(UndoStep{"очистка журнала",
                                 [=](Window& w) {
                                     // Rows written since come after the lines brought back.
                                     const QStringList since = w.control(kLog).items;
                                     int& nowSaved = w.state().journalFile.savedLines;
                                     if (since.isEmpty()) {
                                         w.state().journal.JournalCleared = cleared;
                                         nowSaved = saved;
                                     } else {
                                         // The saved lines must stay an unbroken prefix. If 6 of
                                         // 10 restored lines were saved, the count is 6 whatever
                                         // followed; if all 10 were, 2 saved newer rows make it
                                         // 12.
                                         nowSaved = saved < lines.size()
                                                        ? saved
                                                        : int(lines.size()) + nowSaved;
                                     }
                                     w.setItems(kLog, lines + since);
                                 },
                                 [n = int(lines.size())](Window& w) {
                                     const QStringList now = w.control(kLog).items;
                                     // Redoing drops only the n lines of the original clearing and
                                     // keeps rows written after them: with n = 10, 13 lines and 12
                                     // saved, 3 lines remain and 2 count as saved.
                                     if (now.size() <= n) {
                                         clearLines(w);
                                         return;
                                     }
                                     w.setItems(kLog, now.mid(n));
                                     int& nowSaved = w.state().journalFile.savedLines;
                                     nowSaved = std::max(0, nowSaved - n);
                                 }});
}

} // namespace vindral::journal

#include "journal/journal.h"

#include "form/names.h"
#include "form/numbers.h"

namespace vindral::journal {

namespace {

const QString kLog = ctl::LstBx_Log;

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

void deleteLine(Window& w)
{
    const int selected = w.control(kLog).selected;
    const int index = selected >= 0 ? selected : 0;
    int& saved = w.state().journalFile.savedLines;
    if (index < saved && index < w.control(kLog).items.size())
        --saved;
    w.removeItem(kLog, index);
    // The list box selects nothing after a removal.
    w.setSelected(kLog, -1);
}

void clear(Window& w)
{
    w.setItems(kLog, {});
    w.state().journal.JournalCleared = 1;
    w.state().journalFile.savedLines = 0;
}

} // namespace vindral::journal

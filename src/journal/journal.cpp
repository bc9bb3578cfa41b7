#include "journal/journal.h"

#include "form/form.h"
#include "form/numbers.h"

namespace vindral::journal {

QString airRow(const QStringList& columns)
{
    QStringList out;
    for (int i = 0; i < 19; ++i)
        out << numbers::column(columns.value(i), kAirWidths[i]);
    return out.join('|');
}

void startJournal(Form& form)
{
    form.appendJournal(kAirHeader);
    form.LastRowAcoustic = 0;
    form.JournalCleared = 0;
}

namespace {
void appendRow(Form& form, const QString& row, bool acoustic)
{
    const bool kindChanges = form.LastRowAcoustic != (acoustic ? 1 : 0);
    if (kindChanges || form.JournalCleared == 1)
        form.appendJournal(acoustic ? kAcousticHeader : kAirHeader);
    form.appendJournal(row);
    form.LastRowAcoustic = acoustic ? 1 : 0;
    form.JournalCleared = 0;
}
} // namespace

void appendAirRow(Form& form, const QString& row)
{
    appendRow(form, row, false);
}
void appendAcousticRow(Form& form, const QString& row)
{
    appendRow(form, row, true);
}

} // namespace vindral::journal

namespace vindral {

void Form::appendJournal(const QString& line)
{
    ctl("LstBx_Log").items.append(line);
}

QStringList Form::journal() const
{
    return control("LstBx_Log").items;
}

void Form::journalDelete()
{
    Control& log = ctl("LstBx_Log");
    const int i = log.selected >= 0 ? log.selected : 0;
    if (i < log.items.size())
        log.items.removeAt(i);
    // The list box selects nothing after a removal.
    log.selected = -1;
}

void Form::journalClear()
{
    Control& log = ctl("LstBx_Log");
    log.items.clear();
    log.selected = -1;
    JournalCleared = 1;
}

} // namespace vindral

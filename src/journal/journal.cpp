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

void appendAirRow(Form& form, const QString& row)
{
    if (form.LastRowAcoustic == 1 || form.JournalCleared == 1)
        form.appendJournal(kAirHeader);
    form.appendJournal(row);
    form.LastRowAcoustic = 0;
    form.JournalCleared = 0;
}

void appendAcousticRow(Form& form, const QString& row)
{
    if (form.LastRowAcoustic == 0 || form.JournalCleared == 1)
        form.appendJournal(kAcousticHeader);
    form.appendJournal(row);
    form.LastRowAcoustic = 1;
    form.JournalCleared = 0;
}

}  // namespace vindral::journal

namespace vindral {

void Form::appendJournal(const QString& line) { ctl("LstBx_Log").items.append(line); }

QStringList Form::journal() const { return control("LstBx_Log").items; }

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

}  // namespace vindral

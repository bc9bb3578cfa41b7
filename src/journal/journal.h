#pragma once
// The journal: its lines as records, rendered into LstBx_Log; its two header
// lines and its header rule, the rows' fixed-width format and the two
// editing commands.

#include "form/journalrow.h"
#include "form/window.h"

#include <QString>
#include <QStringList>

namespace vindral::journal {

inline const QString kAirHeader =
    QStringLiteral("         ВР        |Типоразмер |КСД|Регулятор формы струи |Рег рсх|  L0 |Сх|  "
                   "a |  b |  h | h0 |hоз|Угол|tоз | t0 |  dP  |Vx/обр|dtx |xотр/в");
inline const QString kAcousticHeader =
    QStringLiteral("  L0 |Размеры помещ.|Тип пом|Кол ВР|       Расстояния от расчетной точки до "
                   "ближайших ВР      |L63 |L125|L250|L500|L1k |L2k |L4k |L8k |LдБА");

// Column widths of the air-distribution row.
inline constexpr int kAirWidths[19] = {19, 11, 3, 22, 7, 5, 2, 4, 4, 4, 4, 3, 4, 4, 4, 6, 6, 4, 4};

// A line as the list box shows it: each field right-aligned in its column,
// "|" between, a field longer than its column written whole.
QString line(const JournalLine& l);
// A line's fields for a file: a header's column names, a row's texts
// without padding (the acoustic room size one field "AxBxH").
QStringList fields(const JournalLine& l);

// The lines of the journal, first to last, as shown; and as records.
QStringList lines(const Window& w);
const std::vector<JournalLine>& records(const Window& w);

// The window's load writes the first header.
void start(Window& w);

// Header rule: each run of rows of one kind stands under its own header, and
// the first row after a clearing brings its header.
void appendAirRow(Window& w, const JournalAirRow& row);
void appendAcousticRow(Window& w, const JournalAcousticRow& row);

// Whether a line is one of the two headers.
bool isHeader(const QString& line);
// Whether the header at `index` has calculation rows under it (the next line
// is a row): deleting it would leave them without column names.
bool headerInUse(const std::vector<JournalLine>& lines, int index);
bool headerInUse(const QStringList& lines, int index);

// Click of Cmd_DelStr: removes the selected line, or the first when none is;
// a header that rows below still need is refused with a message. Undoable.
void deleteLine(Window& w);
// Click of Cmd_Clear: asks first, then removes every line; the next row
// brings its header. Undoable: the lines come back before any row written since.
void clear(Window& w);

} // namespace vindral::journal

#pragma once
// Journal lines: the two header lines, the air-distribution row, and the
// journal operations of the window.

#include <QString>
#include <QStringList>

namespace vindral {
class Form;
}

namespace vindral::journal {

inline const QString kAirHeader =
    QStringLiteral("         ВР        |Типоразмер |КСД|Регулятор формы струи |Рег рсх|  L0 |Сх|  "
                   "a |  b |  h | h0 |hоз|Угол|tоз | t0 |  dP  |Vx/обр|dtx |xотр/в");
inline const QString kAcousticHeader =
    QStringLiteral("  L0 |Размеры помещ.|Тип пом|Кол ВР|       Расстояния от расчетной точки до "
                   "ближайших ВР      |L63 |L125|L250|L500|L1k |L2k |L4k |L8k |LдБА");

// Column widths of the air-distribution row.
inline constexpr int kAirWidths[19] = {19, 11, 3, 22, 7, 5, 2, 4, 4, 4, 4, 3, 4, 4, 4, 6, 6, 4, 4};

// Joins 19 texts into a row: each right-aligned in its width, "|" between.
QString airRow(const QStringList& columns);

// The window's load writes the first header.
void startJournal(Form& form);

// Header rule: each run of rows of one kind stands under its own header, and
// the first row after a clearing brings its header.
void appendAirRow(Form& form, const QString& row);
void appendAcousticRow(Form& form, const QString& row);

} // namespace vindral::journal

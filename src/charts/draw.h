#pragma once
// The selection charts as pictures: one quantity in a box, or every quantity
// of a chart on one sheet; painted the same way in the size dialog, into the
// report and into PNG and SVG files.

#include "charts/chart.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

class QPainter;

namespace vindral::charts {

// Colours of a chart: from the palette of the widget that shows it (or dark
// on white in files and reports).
struct Style {
    QColor base = Qt::white;
    QColor text = Qt::black;
    QColor grid = QColor(0xd0, 0xd0, 0xd0);
    QColor limit = QColor(0xb0, 0x00, 0x20); // the size table's limits
    QColor norm = QColor(0x8a, 0x4b, 0x00);  // the norm's limits
    QColor point = QColor(0x00, 0x00, 0x00); // the operating point
    std::vector<QColor> curves = defaultCurves();

    static std::vector<QColor> defaultCurves();
};

// Where a quantity's chart lies in a box of `size`: the plotting area and
// the value ranges it maps.
struct Frame {
    QRectF area;
    double xFrom = 0, xTo = 1, yFrom = 0, yTo = 1;
    bool logarithmic = false;
    QPointF at(double flow, double value) const;
};
Frame frameOf(const Chart& c, Quantity q, const QSizeF& size);

// The size whose curve passes nearest `pos` (within a few points), or none.
std::optional<int> sizeAt(const Chart& c, Quantity q, const QSizeF& size, const QPointF& pos);

// Paints one quantity over a box of `size` at the painter's origin. The
// curve of size `highlighted` (an index into c.sizes) is drawn over the others.
void paint(QPainter& p, const QSizeF& size, const Chart& c, Quantity q, const Style& s,
           int highlighted = -1);

// Every quantity the chart has, `columns` (1 or 2) a row, on a sheet of `size`.
void paintSheet(QPainter& p, const QSizeF& size, const Chart& c, const Style& s, int columns = 2);
// The sheet's size for a chart: `columns` charts a row, each `cell` big.
QSizeF sheetSize(const Chart& c, const QSizeF& cell = QSizeF(520, 340), int columns = 2);

// A sheet as a PNG of `size` points at twice the pixels, its resolution
// stated; as an SVG document. Empty when no application that can paint text
// is running.
QByteArray png(const Chart& c, const QSizeF& size, int columns = 2);
QByteArray svg(const Chart& c, const QSizeF& size);

// Writes the chart by the file's suffix: .png, .svg or .csv (the points).
// False with `error` naming the file and the reason.
bool save(const Chart& c, const QString& path, QString* error);

} // namespace vindral::charts

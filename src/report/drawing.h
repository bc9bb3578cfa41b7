#pragma once
// The pictures the program draws itself, the jet trajectory and the octave
// chart of the acoustic levels, painted the same way in the window and into
// the report.

#include "report/document.h"

#include <QByteArray>
#include <QColor>
#include <QFontMetricsF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace vindral::report {

// Colours of a drawing, from the palette of the widget that shows it (or
// black on white in the report).
struct DrawColors {
    QColor base = Qt::white; // background
    QColor text = Qt::black; // labels, zone line, grid
    QColor frame = Qt::gray; // the box's own frame line
    QColor bar = QColor(0x1f, 0x5f, 0xa8);

    // The limit curve: a red that keeps a contrast of 4.5:1 against `base`,
    // dark on a light background and light on a dark one.
    QColor limit() const;
    // The bars under curves: `bar` paled towards `base`, so that the curves
    // drawn over them stand out.
    QColor barUnderCurves() const;
    // The i-th curve (they repeat after eight): apart from the bar's blue and
    // the limit's red, 3:1 against `base` and against barUnderCurves().
    QColor curve(int i) const;
    // The chart's note: the red of the window's problem notes, 4.5:1 against
    // `base`.
    QColor warning() const;
};

// How many curves the chart's legend names; the rest it counts («… и ещё N»).
inline constexpr int kLegendCurves = 8;

// Where a text item of the plot is painted in a box of `size`: its top-left
// corner at the item's position, a little off the line it labels, moved
// inside the box where it would stick out (and cut short where the box is
// narrower). Empty for an item that is not a text.
QRectF plotTextRect(const airdist::Plot& plot, const airdist::PlotItem& item, const QSizeF& size,
                    const QFontMetricsF& metrics);

// Paints the plot over a box of `size` at the painter's origin, scaled to it.
void paintPlot(QPainter& p, const QSizeF& size, const airdist::Plot& plot, const DrawColors& c);

// One name of the chart's legend: its sample (a swatch of the bars, a piece
// of a curve with its marker) and its text, cut short to its column.
struct ChartLegendEntry {
    enum class Kind { Total, Curve, More, Limit };
    Kind kind = Kind::Total;
    int curve = -1; // the curve's index (Kind::Curve)
    QString text;
    QRectF sample;
    QRectF label;
};

// The chart's layout in a box of `size`: the plotting area and, per level,
// its bar (empty when the level has no number) and the place of its label.
// With curves, the legend and then the note take the foot of the box and
// the plot keeps the box above them.
struct ChartLayout {
    QRectF plot; // the bars, the scale and the band names
    QRectF area;
    std::array<QRectF, OctaveChart::kLevels> bars;
    std::array<QPointF, OctaveChart::kLevels> limitPoints; // the curve's points, when on
    double top = 0;                                        // dB at the area's top
    // Per curve, its point at each band's centre; none where it has no level.
    std::vector<std::array<std::optional<QPointF>, OctaveChart::kLevels>> curvePoints;
    std::vector<ChartLegendEntry> legend;
    QRectF note; // empty without one
};
ChartLayout chartLayout(const OctaveChart& chart, const QSizeF& size, const QFontMetricsF& metrics);
// The height the legend and the note take under the plot in a box `width`
// wide (0 for a chart with neither): a box that much higher than a single
// run's keeps its plot as large.
qreal chartFootHeight(const OctaveChart& chart, qreal width, const QFontMetricsF& metrics);
// The size the report draws the chart at: a single run's 360 × 200, a room's
// wider and high enough for its legend and note.
QSizeF chartSize(const OctaveChart& chart, const QFontMetricsF& metrics);
// A box too low for the level texts over the bars and the scale between.
bool chartIsCompact(const QSizeF& size);
// The band names under the bars.
QString chartBandName(int level); // "63", … "8к", "A"
void paintOctaveChart(QPainter& p, const QSizeF& size, const OctaveChart& chart,
                      const DrawColors& c);

// A drawing as a PNG of `size` points at twice the pixels, its resolution
// stated so that it shows at that size; empty when no drawing can be made
// (no application that can paint text is running).
QByteArray plotPng(const airdist::Plot& plot, const QSizeF& size);
QByteArray chartPng(const OctaveChart& chart, const QSizeF& size);
// At chartSize() in the font the PNGs are painted with.
QByteArray chartPng(const OctaveChart& chart);

} // namespace vindral::report

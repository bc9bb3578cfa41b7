/*
 * Shows an optional octave chart and hides itself without one. setChart() stores the chart and
 * asks the layout for a new height when legend or note need it; paintEvent() leaves the drawing to
 * the report's chart painter, with the widget's palette.
 */
#include "octavechartview.h"

#include "report/drawing.h"

#include <QPainter>
#include <QtMath>

namespace vindral {

OctaveChartView::OctaveChartView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setAccessibleName("Уровни звукового давления по октавным полосам, дБ");
    hide();
}

void OctaveChartView::setChart(const std::optional<OctaveChart>& chart)
{
    // isHidden() tells the widget's own setting, while isVisible() would also be false under a
    // parent not yet shown.
    if (chart == chart_ && isHidden() == !chart)
        return;
    // Taken before the chart is replaced, as heightForWidth() reads chart_.
    const int before = heightForWidth(width());
    chart_ = chart;
    setVisible(bool(chart_));
    if (heightForWidth(width()) != before)
        updateGeometry(); // a layout gives the legend its room
    update();
}

bool OctaveChartView::hasHeightForWidth() const
{
    return chart_ && (!chart_->curves.empty() || !chart_->note.isEmpty());
}

int OctaveChartView::heightForWidth(int width) const
{
    constexpr int kPlotHeight = 200;
    if (!chart_)
        return kPlotHeight;
    return kPlotHeight + qCeil(report::chartFootHeight(*chart_, width, QFontMetricsF(font())));
}

QSize OctaveChartView::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

void OctaveChartView::paintEvent(QPaintEvent*)
{
    if (!chart_)
        return;
    QPainter p(this);
    report::DrawColors colors;
    colors.base = palette().color(QPalette::Base);
    colors.text = palette().color(QPalette::Text);
    colors.frame = palette().color(QPalette::Mid);
    colors.bar = palette().color(QPalette::Highlight);
    report::paintOctaveChart(p, QSizeF(size()), *chart_, colors);
}

} // namespace vindral

/*
 * Keeps the latest chart and paints it in the widget's palette colours through
 * report::paintOctaveChart. setChart also governs visibility, so the widget starts hidden and
 * appears with its first chart.
 */
#include "octavechartview.h"

#include "report/drawing.h"

#include <QPainter>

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
    // Visibility is compared as well, so an equal chart still corrects a widget that was shown or
    // hidden from outside.
    if (chart == chart_ && isHidden() == !chart)
        return;
    chart_ = chart;
    setVisible(bool(chart_));
    update();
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

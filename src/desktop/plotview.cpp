/*
 * Holds an optional plot and hands the drawing and the text placement to the report functions.
 * Without a plot it paints just a frame.
 */
#include "plotview.h"

#include "report/drawing.h"

#include <QPainter>

namespace vindral {

PlotView::PlotView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void PlotView::setPlot(const std::optional<airdist::Plot>& plot)
{
    plot_ = plot;
    update();
}

QRectF PlotView::textRect(const airdist::PlotItem& item) const
{
    if (!plot_)
        return {};
    // Measured with the widget's present size and font, so the rectangle is out of date once
    // either changes.
    return report::plotTextRect(*plot_, item, QSizeF(size()), QFontMetricsF(font()));
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    report::DrawColors colors;
    colors.base = palette().color(QPalette::Base);
    colors.text = palette().color(QPalette::Text);
    colors.frame = palette().color(QPalette::Mid);
    if (plot_) {
        report::paintPlot(p, QSizeF(size()), *plot_, colors);
        return;
    }
    p.setPen(colors.frame);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace vindral

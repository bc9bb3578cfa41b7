#include "plotview.h"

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

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!plot_ || plot_->width <= 0 || plot_->height <= 0)
        return;
    const double sx = width() / plot_->width;
    const double sy = height() / plot_->height;
    auto at = [&](double x, double y) { return QPointF(x * sx, y * sy); };
    const QColor foreground = palette().color(QPalette::Text);

    p.setClipRect(rect());
    for (const airdist::PlotItem& item : plot_->items) {
        const QColor color =
            item.color ? QColor((*item.color)[0], (*item.color)[1], (*item.color)[2]) : foreground;
        if (item.kind == airdist::PlotItem::Kind::Line) {
            QPen pen(color, std::max(1, item.width), item.dotted ? Qt::DotLine : Qt::SolidLine);
            pen.setCosmetic(true);
            p.setPen(pen);
            // Thin grid lines stay sharp; the thick trajectory is smoothed.
            p.setRenderHint(QPainter::Antialiasing, item.width > 1);
            p.drawLine(at(item.x1, item.y1), at(item.x2, item.y2));
        } else {
            p.setPen(color);
            const QPointF topLeft = at(item.x1, item.y1);
            p.drawText(QRectF(topLeft, QSizeF(width(), height())), Qt::AlignLeft | Qt::AlignTop,
                       item.text);
        }
    }
}

} // namespace vindral

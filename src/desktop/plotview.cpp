#include "plotview.h"

#include <QPainter>

#include <cmath>

namespace vindral {

namespace {

constexpr qreal kTextInset = 2; // pixels between a label and the line it names

// The part of a segment inside `box` (Liang–Barsky); none when it misses it.
// A jet that leaves the box can reach coordinates far beyond the widget.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& box)
{
    const qreal dx = line.dx(), dy = line.dy();
    qreal t0 = 0, t1 = 1;
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                        box.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const qreal t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

bool finite(const airdist::PlotItem& item)
{
    return std::isfinite(item.x1) && std::isfinite(item.y1) && std::isfinite(item.x2) &&
           std::isfinite(item.y2);
}

} // namespace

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

QPointF PlotView::toWidget(double x, double y) const
{
    return QPointF(x * width() / plot_->width, y * height() / plot_->height);
}

QRectF PlotView::textRect(const airdist::PlotItem& item) const
{
    if (!plot_ || item.kind != airdist::PlotItem::Kind::Text || !(plot_->width > 0) ||
        !(plot_->height > 0) || !finite(item))
        return {};
    QSizeF size = fontMetrics().boundingRect(item.text).size();
    size.setWidth(std::min<qreal>(size.width(), std::max(0, width() - 2))); // elided beyond
    const QPointF at = toWidget(item.x1, item.y1) + QPointF(kTextInset, 0);
    // Inside the frame line, wherever the position put it.
    const qreal right = width() - 1 - size.width(), bottom = height() - 1 - size.height();
    const qreal x = std::max<qreal>(1, std::min(at.x(), right));
    const qreal y = std::max<qreal>(1, std::min(at.y(), bottom));
    return QRectF(QPointF(x, y), size);
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!plot_ || !(plot_->width > 0) || !(plot_->height > 0))
        return;
    const QColor foreground = palette().color(QPalette::Text);
    const QRectF box = QRectF(rect()).adjusted(-4, -4, 4, 4);

    p.setClipRect(rect());
    for (const airdist::PlotItem& item : plot_->items) {
        if (item.kind != airdist::PlotItem::Kind::Line || !finite(item))
            continue;
        const std::optional<QLineF> line =
            clipped(QLineF(toWidget(item.x1, item.y1), toWidget(item.x2, item.y2)), box);
        if (!line)
            continue;
        const QColor color =
            item.color ? QColor((*item.color)[0], (*item.color)[1], (*item.color)[2]) : foreground;
        QPen pen(color, std::max(1, item.width), item.dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        // Thin grid lines stay sharp; the thick trajectory is smoothed.
        p.setRenderHint(QPainter::Antialiasing, item.width > 1);
        p.drawLine(*line);
    }

    // Texts last, each on a veil of the background so that the lines crossing
    // it do not hide its characters.
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor veil = palette().color(QPalette::Base);
    veil.setAlpha(200);
    for (const airdist::PlotItem& item : plot_->items) {
        const QRectF r = textRect(item);
        if (r.isEmpty())
            continue;
        p.fillRect(r, veil);
        p.setPen(item.color ? QColor((*item.color)[0], (*item.color)[1], (*item.color)[2])
                            : foreground);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   fontMetrics().elidedText(item.text, Qt::ElideRight, int(r.width())));
    }
}

} // namespace vindral

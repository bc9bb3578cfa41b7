/*
 * Paints a jet plot and an octave-band level chart at the painter's origin, scaled to a given
 * size, and can render either into PNG bytes. Positions are computed apart from the painting:
 * plotTextRect and chartLayout work from the data, the size and the font metrics, and the painters
 * call them with the painter's current font, so a caller using the same font gets the same places.
 * Each painter saves the painter's state first and restores it on every way out.
 */
#include "report/drawing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vindral::report {

namespace {

constexpr qreal kTextInset = 2; // between a label and the line it names

// The part of a segment inside `box` (Liang–Barsky); none when it misses it.
// A jet that leaves the box can reach coordinates far beyond it.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& box)
{
    // A point on the line is start + t * (dx, dy) with t from 0 to 1, and each pass tests one
    // side: left, right, top, bottom. A horizontal line from x = -10 to 30 against a box from 0 to
    // 20 enters at t = 10/40 = 0.25 and leaves at 30/40 = 0.75, which gives x = 0 and x = 20.
    const qreal dx = line.dx(), dy = line.dy();
    qreal t0 = 0, t1 = 1;
    const qreal p[4] = {-dx, dx, -dy, dy};
    const qreal q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                        box.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to this side never crosses it: it is either wholly outside or not
        // limited by it, and dividing by zero is avoided.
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

// Must hold before toBox divides by the plot's size. NaN already fails the comparison with zero;
// the finite test catches infinity, which would squeeze every position to 0.
bool drawable(const airdist::Plot& plot)
{
    return plot.width > 0 && plot.height > 0 && std::isfinite(plot.width) &&
           std::isfinite(plot.height);
}

// The axes scale independently, so the picture fills the box even when the proportions differ. In
// a plot 200 wide shown 400 wide, x = 50 lands at 100.
QPointF toBox(const airdist::Plot& plot, const QSizeF& size, double x, double y)
{
    return QPointF(x * size.width() / plot.width, y * size.height() / plot.height);
}

QColor itemColor(const airdist::PlotItem& item, const QColor& fallback)
{
    return item.color ? QColor((*item.color)[0], (*item.color)[1], (*item.color)[2]) : fallback;
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& c)
{
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Painting text needs the fonts of a GUI application.
bool canPaintText()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

template <typename Paint> QByteArray png(const QSizeF& size, Paint paint)
{
    // Written as negations so that a NaN size is turned away too.
    if (!canPaintText() || !(size.width() >= 1) || !(size.height() >= 1))
        return {};
    constexpr int kScale = 2;
    QImage image(QSize(qRound(size.width()) * kScale, qRound(size.height()) * kScale),
                 QImage::Format_RGB32);
    // From here the painter works in units of `size` while the image holds twice the pixels: 300
    // by 100 is stored as 600 by 200.
    image.setDevicePixelRatio(kScale);
    // 96 dpi times the scale: the picture shows at `size` points of 1/96 in.
    const int dotsPerMeter = qRound(96 * kScale / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        paint(p);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return {};
    return bytes;
}

} // namespace

bool chartIsCompact(const QSizeF& size)
{
    return size.height() < 120;
}

QColor DrawColors::limit() const
{
    // Ten steps at most, so the loop ends for any background. On white the dark red starts at
    // about 7.3:1 and is returned unchanged.
    const bool dark = base.lightnessF() < 0.5;
    QColor c = dark ? QColor(0xff, 0x8a, 0x8a) : QColor(0xb0, 0x00, 0x20);
    // Step away from the background until it reads well on it.
    for (int i = 0; i < 10 && contrast(c, base) < 4.5; ++i)
        c = dark ? c.lighter(110) : c.darker(115);
    return c;
}

QRectF plotTextRect(const airdist::Plot& plot, const airdist::PlotItem& item, const QSizeF& size,
                    const QFontMetricsF& metrics)
{
    if (item.kind != airdist::PlotItem::Kind::Text || !drawable(plot) || !finite(item))
        return {};
    // By the advance, as painting lays the characters out, whole pixels up.
    QSizeF text = metrics.size(Qt::TextSingleLine, item.text);
    text = QSizeF(std::ceil(text.width()) + 1, std::ceil(text.height()));
    // One unit stays free on each side for the frame. A box with no room left gives width 0, hence
    // an empty rectangle that paintPlot skips.
    text.setWidth(std::min<qreal>(text.width(), std::max<qreal>(0, size.width() - 2)));
    const QPointF at = toBox(plot, size, item.x1, item.y1) + QPointF(kTextInset, 0);
    // Inside the frame line, wherever the position put it.
    const qreal right = size.width() - 1 - text.width(), bottom = size.height() - 1 - text.height();
    // The lower bound is applied last, so a text too tall for the box keeps its top visible. With
    // a box 100 wide and a text 31 wide, `right` is 68: a label wanted at 92 moves there and ends
    // at 99.
    const qreal x = std::max<qreal>(1, std::min(at.x(), right));
    const qreal y = std::max<qreal>(1, std::min(at.y(), bottom));
    return QRectF(QPointF(x, y), text);
}

void paintPlot(QPainter& p, const QSizeF& size, const airdist::Plot& plot, const DrawColors& c)
{
    p.save();
    p.setPen(c.frame);
    p.drawRect(QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!drawable(plot)) {
        p.restore();
        return;
    }
    const QRectF whole(QPointF(), size);
    // Lines are cut slightly outside the visible area, so that their cut ends are hidden by the
    // clip.
    const QRectF box = whole.adjusted(-4, -4, 4, 4);
    p.setClipRect(whole);
    for (const airdist::PlotItem& item : plot.items) {
        if (item.kind != airdist::PlotItem::Kind::Line || !finite(item))
            continue;
        const std::optional<QLineF> line = clipped(
            QLineF(toBox(plot, size, item.x1, item.y1), toBox(plot, size, item.x2, item.y2)), box);
        if (!line)
            continue;
        QPen pen(itemColor(item, c.text), std::max(1, item.width),
                 item.dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        // Thin grid lines stay sharp; the thick trajectory is smoothed.
        p.setRenderHint(QPainter::Antialiasing, item.width > 1);
        p.drawLine(*line);
    }

    // Texts last, each on a veil of the background so that the lines crossing
    // it do not hide its characters.
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor veil = c.base;
    veil.setAlpha(200);
    const QFontMetricsF metrics(p.font());
    for (const airdist::PlotItem& item : plot.items) {
        const QRectF r = plotTextRect(plot, item, size, metrics);
        if (r.isEmpty())
            continue;
        p.fillRect(r, veil);
        p.setPen(itemColor(item, c.text));
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   metrics.elidedText(item.text, Qt::ElideRight, r.width()));
    }
    p.restore();
}

QString chartBandName(int level)
{
    static const char* const names[OctaveChart::kLevels] = {"63", "125", "250", "500", "1к",
                                                            "2к", "4к",  "8к",  "A"};
    return level >= 0 && level < OctaveChart::kLevels ? QString::fromUtf8(names[level]) : QString();
}

ChartLayout chartLayout(const OctaveChart& chart, const QSizeF& size, const QFontMetricsF& metrics)
{
    ChartLayout l;
    // Limits count for the scale as levels do, so the curve fits the area; a value that is not
    // finite is left out, since one infinity would flatten every bar.
    double high = 0;
    for (const auto& v : chart.levels)
        if (v && std::isfinite(*v))
            high = std::max(high, *v);
    if (chart.limits)
        for (double v : *chart.limits)
            if (std::isfinite(v))
                high = std::max(high, v);
    // Whole tens with room above the highest bar for its value.
    const bool compact = chartIsCompact(size);
    // A highest value of 73 dB gives ceil(81 / 10) * 10 = 90, or 80 in a compact box, from 75; a
    // quiet or empty chart still spans 40.
    l.top = std::max(40.0, std::ceil((high + (compact ? 2 : 8)) / 10) * 10);
    const qreal left = metrics.horizontalAdvance(QStringLiteral("100")) + 6;
    const qreal line = metrics.height();
    // The margin above a compact area holds the upper half of the top scale label, which is
    // centred on the edge; the taller one holds the unit and the legend. The line below is for the
    // band names.
    l.area = QRectF(QPointF(left, compact ? line / 2 + 2 : 1.5 * line + 4),
                    QPointF(size.width() - 4, size.height() - line - 4));
    if (!(l.area.width() > 0) || !(l.area.height() > 0))
        return l;

    // Eight band slots and, a gap after them, the dB(A) slot.
    const qreal slot = l.area.width() / (OctaveChart::kLevels + 0.5);
    auto y = [&](double dB) {
        const double f = std::clamp(dB / l.top, 0.0, 1.0);
        return l.area.bottom() - f * l.area.height();
    };
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        const qreal x0 = l.area.left() + slot * (i + (i == OctaveChart::kLevels - 1 ? 0.5 : 0));
        const qreal centre = x0 + slot / 2;
        // A level of 0 or less would have no height, so its rectangle stays empty and the painter
        // treats it as a missing bar.
        if (chart.levels[i] && std::isfinite(*chart.levels[i]) && *chart.levels[i] > 0)
            l.bars[i] = QRectF(QPointF(x0 + slot * 0.18, y(*chart.levels[i])),
                               QPointF(x0 + slot * 0.82, l.area.bottom()));
        // The point is set without limits too, because paintOctaveChart takes each slot's position
        // from its x.
        if (chart.limits)
            l.limitPoints[i] = QPointF(centre, y((*chart.limits)[i]));
        else
            l.limitPoints[i] = QPointF(centre, l.area.bottom());
    }
    return l;
}

void paintOctaveChart(QPainter& p, const QSizeF& size, const OctaveChart& chart,
                      const DrawColors& c)
{
    p.save();
    p.setPen(c.frame);
    p.drawRect(QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5));
    const QFontMetricsF metrics(p.font());
    const ChartLayout l = chartLayout(chart, size, metrics);
    if (!(l.area.width() > 0) || !(l.area.height() > 0)) {
        p.restore();
        return;
    }
    const qreal line = metrics.height();
    // Has to match the slot width in chartLayout, or texts and strokes drift off the bars.
    const qreal slot = l.area.width() / (OctaveChart::kLevels + 0.5);

    // The dB scale: a faint line every 20 dB, labelled at the left (in a
    // small box only the base and the top).
    const bool compact = chartIsCompact(size);
    QColor grid = c.text;
    grid.setAlphaF(0.25);
    for (int dB = 0; dB <= int(l.top); dB += 20) {
        const qreal yy = l.area.bottom() - dB / l.top * l.area.height();
        p.setPen(QPen(grid, 1, dB == 0 ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(l.area.left(), yy), QPointF(l.area.right(), yy));
        if (compact && dB != 0)
            continue;
        p.setPen(c.text);
        p.drawText(QRectF(0, yy - line / 2, l.area.left() - 3, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(dB));
    }
    p.setPen(c.text);
    if (compact) {
        p.drawText(QRectF(0, l.area.top() - line / 2, l.area.left() - 3, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(int(l.top)));
    } else {
        p.drawText(QRectF(2, 1, l.area.left() + slot * 3, line), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("дБ"));
    }
    // This corner lies level with the band names and gives their unit; a compact box has no room
    // above its scale, so it names the dB here instead.
    p.drawText(QRectF(2, size.height() - line - 2, l.area.left() - 3, line),
               Qt::AlignLeft | Qt::AlignVCenter,
               compact ? QStringLiteral("дБ") : QStringLiteral("Гц"));

    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        const qreal x0 = l.limitPoints[i].x() - slot / 2;
        const QRectF slotRect(x0, 0, slot, size.height());
        if (!l.bars[i].isEmpty())
            p.fillRect(l.bars[i], c.bar);
        // The level over its bar (or on the base line without one), the band
        // under it; a small box leaves the levels to the labels beside it.
        const qreal valueTop = (l.bars[i].isEmpty() ? l.area.bottom() : l.bars[i].top()) - line;
        p.setPen(c.text);
        if (!compact)
            p.drawText(QRectF(x0 - 4, valueTop, slot + 8, line), Qt::AlignHCenter | Qt::AlignBottom,
                       chart.texts[i]);
        p.drawText(QRectF(slotRect.left() - 4, l.area.bottom() + 2, slot + 8, line),
                   Qt::AlignHCenter | Qt::AlignTop, chartBandName(i));
    }

    if (chart.limits) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(c.limit(), 2);
        p.setPen(pen);
        QPainterPath curve(l.limitPoints[0]);
        for (int i = 1; i < OctaveChart::kLevels - 1; ++i)
            curve.lineTo(l.limitPoints[i]);
        p.drawPath(curve);
        // The dB(A) limit stands alone: a bar-wide stroke over its slot.
        const QPointF a = l.limitPoints[OctaveChart::kLevels - 1];
        p.drawLine(QPointF(a.x() - slot * 0.4, a.y()), QPointF(a.x() + slot * 0.4, a.y()));
        // Set only after the curve is drawn, because drawPath would fill the shape under an open
        // path with the brush.
        p.setBrush(c.limit());
        for (int i = 0; i < OctaveChart::kLevels - 1; ++i)
            p.drawEllipse(l.limitPoints[i], 2.5, 2.5);
        if (!compact) {
            // What the line is, at the top right.
            const QString legend = QStringLiteral("допустимые уровни");
            const qreal w = metrics.horizontalAdvance(legend);
            const qreal y = line / 2 + 1, right = size.width() - 4;
            p.drawLine(QPointF(right - w - 22, y), QPointF(right - w - 6, y));
            p.setPen(c.text);
            p.drawText(QRectF(right - w - 2, 1, w + 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                       legend);
        }
    }
    p.restore();
}

QByteArray plotPng(const airdist::Plot& plot, const QSizeF& size)
{
    // The default colours are black on white, which suits the white image png() prepares; the
    // lambda runs before png() returns, so its references stay valid.
    return png(size, [&](QPainter& p) { paintPlot(p, size, plot, DrawColors()); });
}

QByteArray chartPng(const OctaveChart& chart, const QSizeF& size)
{
    return png(size, [&](QPainter& p) { paintOctaveChart(p, size, chart, DrawColors()); });
}

} // namespace vindral::report

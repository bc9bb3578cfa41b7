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

// `wanted` lighter or darker in its hue until it has `ratio` against `background`.
QColor readableOn(const QColor& wanted, const QColor& background, double ratio)
{
    if (contrast(wanted, background) >= ratio)
        return wanted;
    const bool dark = luminance(background) < 0.18;
    const QColor hsl = wanted.toHsl();
    for (int step = 1; step <= 100; ++step) {
        const double l =
            std::clamp(hsl.lightnessF() + (dark ? 1.0 : -1.0) * step / 100.0, 0.0, 1.0);
        const QColor c = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), l).toRgb();
        if (contrast(c, background) >= ratio)
            return c;
    }
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

QFont pngFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

// Painting text needs the fonts of a GUI application.
bool canPaintText()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

template <typename Paint> QByteArray png(const QSizeF& size, Paint paint)
{
    if (!canPaintText() || !(size.width() >= 1) || !(size.height() >= 1))
        return {};
    constexpr int kScale = 2;
    QImage image(QSize(qRound(size.width()) * kScale, qRound(size.height()) * kScale),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(kScale);
    // 96 dpi times the scale: the picture shows at `size` points of 1/96 in.
    const int dotsPerMeter = qRound(96 * kScale / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(pngFont());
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

QColor DrawColors::barUnderCurves() const
{
    return mixed(bar, base, 0.35);
}

QColor DrawColors::curve(int i) const
{
    // No blue (the bars) and no red (the limit); the markers tell them apart too.
    static const QRgb kCurves[kLegendCurves] = {0xc05800, 0x2a7f2a, 0x6a3d9a, 0x007c84,
                                                0x7a4a2a, 0xc2408a, 0x5a5a5a, 0x5f7f00};
    const QColor wanted(kCurves[((i % kLegendCurves) + kLegendCurves) % kLegendCurves]);
    return readableOn(readableOn(wanted, base, 3.0), barUnderCurves(), 3.0);
}

QColor DrawColors::warning() const
{
    return readableOn(QColor(0xb0, 0x2a, 0x2a), base, 4.5);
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

namespace {

constexpr qreal kLegendSample = 22; // a piece of a curve beside its name
constexpr qreal kLegendGap = 4;     // between the sample and the name
constexpr qreal kLegendColumnGap = 12;
constexpr qreal kLegendMargin = 6; // from the box's sides
// The legend gives way (naming fewer curves) before the plot gets lower than
// this, so that it never goes compact for a legend.
constexpr qreal kMinPlotHeight = 120;

bool hasLevel(const std::optional<double>& v)
{
    return v && std::isfinite(*v);
}

std::vector<ChartLegendEntry> legendEntries(const OctaveChart& chart, int curves)
{
    std::vector<ChartLegendEntry> e;
    if (chart.curves.empty())
        return e;
    using Kind = ChartLegendEntry::Kind;
    auto add = [&e](Kind kind, int curve, const QString& text) {
        ChartLegendEntry entry;
        entry.kind = kind;
        entry.curve = curve;
        entry.text = text;
        e.push_back(std::move(entry));
    };
    add(Kind::Total, -1, chart.total.isEmpty() ? QStringLiteral("Сумма") : chart.total);
    const int n = int(chart.curves.size()), shown = std::clamp(curves, 0, n);
    for (int i = 0; i < shown; ++i)
        add(Kind::Curve, i, chart.curves[size_t(i)].name);
    if (shown < n)
        add(Kind::More, -1, QStringLiteral("… и ещё %1").arg(n - shown));
    // The limit last but never among those counted.
    if (chart.limits)
        add(Kind::Limit, -1, chart.limitName.isEmpty() ? QStringLiteral("Норма") : chart.limitName);
    return e;
}

// The legend's grid and the note's height under the plot.
struct Foot {
    std::vector<ChartLegendEntry> entries;
    std::vector<qreal> columns{0}; // each one's width, its gap after it included
    qreal row = 0;
    qreal note = 0;

    int rows() const { return int((entries.size() + columns.size() - 1) / columns.size()); }
    qreal legend() const { return entries.empty() ? 0 : rows() * row + 4; }
};

Foot footOf(const OctaveChart& chart, qreal width, const QFontMetricsF& m, int curves)
{
    Foot f;
    f.entries = legendEntries(chart, curves);
    const qreal inner = std::max<qreal>(0, width - 2 * kLegendMargin);
    f.row = std::ceil(m.height()) + 2;
    std::vector<qreal> wanted;
    for (const ChartLegendEntry& e : f.entries)
        wanted.push_back(kLegendSample + kLegendGap + std::ceil(m.horizontalAdvance(e.text)) + 1 +
                         kLegendColumnGap);
    // As many columns, each as wide as its widest name, as fit the width; one
    // at least, its names cut short when even that is too narrow.
    for (size_t n = std::max<size_t>(1, wanted.size()); n > 0; --n) {
        std::vector<qreal> columns(n, 0);
        for (size_t k = 0; k < wanted.size(); ++k)
            columns[k % n] = std::max(columns[k % n], wanted[k]);
        qreal total = 0;
        for (qreal c : columns)
            total += c;
        if (n == 1 || total <= inner + kLegendColumnGap) {
            if (n == 1)
                columns[0] = std::min(columns[0], inner + kLegendColumnGap);
            f.columns = columns;
            break;
        }
    }
    if (!chart.note.isEmpty())
        f.note =
            std::ceil(
                m.boundingRect(QRectF(0, 0, inner, 1e6), Qt::TextWordWrap, chart.note).height()) +
            4;
    return f;
}

// The foot as it fits a box of `size`: as many curves named as leave the
// plot its least height; none at all when not even the total, the count and
// the limit would fit.
Foot fittedFoot(const OctaveChart& chart, const QSizeF& size, const QFontMetricsF& m)
{
    for (int curves = kLegendCurves; curves >= 0; --curves) {
        Foot f = footOf(chart, size.width(), m, curves);
        if (f.legend() <= size.height() - f.note - kMinPlotHeight)
            return f;
        if (curves >= int(chart.curves.size()))
            curves = int(chart.curves.size()); // fewer to name than the legend can
    }
    Foot f = footOf(chart, size.width(), m, 0);
    f.entries.clear();
    return f;
}

// A curve's marker: a square, a triangle, a diamond or a triangle down,
// filled for the first four curves and hollow for the next.
void paintMarker(QPainter& p, const QPointF& at, int curve, const QColor& colour,
                 const QColor& base)
{
    const int shape = curve % kLegendCurves;
    const bool hollow = shape >= 4;
    p.setPen(QPen(hollow ? colour : base, hollow ? 1.5 : 1));
    p.setBrush(hollow ? base : colour);
    const qreal r = 3.5;
    switch (shape % 4) {
    case 0:
        p.drawRect(QRectF(at - QPointF(r * 0.85, r * 0.85), QSizeF(r * 1.7, r * 1.7)));
        break;
    case 1:
        p.drawPolygon(QPolygonF(
            {at + QPointF(0, -r * 1.15), at + QPointF(r, r * 0.8), at + QPointF(-r, r * 0.8)}));
        break;
    case 2:
        p.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.2), at + QPointF(r * 1.2, 0),
                                 at + QPointF(0, r * 1.2), at + QPointF(-r * 1.2, 0)}));
        break;
    default:
        p.drawPolygon(QPolygonF(
            {at + QPointF(0, r * 1.15), at + QPointF(r, -r * 0.8), at + QPointF(-r, -r * 0.8)}));
        break;
    }
}

// A line on a wider stroke of the background, so that it reads where it
// crosses the bars and the other curves.
void paintHaloed(QPainter& p, const QPainterPath& path, const QColor& colour, const QColor& base)
{
    QPen halo(base, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, halo);
    p.strokePath(path, QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

qreal chartFootHeight(const OctaveChart& chart, qreal width, const QFontMetricsF& metrics)
{
    const Foot f = footOf(chart, width, metrics, kLegendCurves);
    return f.legend() + f.note;
}

QSizeF chartSize(const OctaveChart& chart, const QFontMetricsF& metrics)
{
    if (chart.curves.empty() && chart.note.isEmpty())
        return QSizeF(360, 200);
    constexpr qreal kWidth = 480;
    return QSizeF(kWidth, 230 + chartFootHeight(chart, kWidth, metrics));
}

ChartLayout chartLayout(const OctaveChart& chart, const QSizeF& size, const QFontMetricsF& metrics)
{
    ChartLayout l;
    const Foot foot = fittedFoot(chart, size, metrics);
    l.plot =
        QRectF(0, 0, size.width(), std::max<qreal>(0, size.height() - foot.legend() - foot.note));
    double high = 0;
    for (const auto& v : chart.levels)
        if (hasLevel(v))
            high = std::max(high, *v);
    if (chart.limits)
        for (double v : *chart.limits)
            if (std::isfinite(v))
                high = std::max(high, v);
    for (const OctaveChart::Curve& curve : chart.curves)
        for (const auto& v : curve.levels)
            if (hasLevel(v))
                high = std::max(high, *v);
    // Whole tens with room above the highest bar for its value.
    const bool compact = chartIsCompact(l.plot.size());
    l.top = std::max(40.0, std::ceil((high + (compact ? 2 : 8)) / 10) * 10);
    const qreal left = metrics.horizontalAdvance(QStringLiteral("100")) + 6;
    const qreal line = metrics.height();
    l.area = QRectF(QPointF(left, compact ? line / 2 + 2 : 1.5 * line + 4),
                    QPointF(size.width() - 4, l.plot.height() - line - 4));
    if (!(l.area.width() > 0) || !(l.area.height() > 0))
        return l;

    // Eight band slots and, a gap after them, the dB(A) slot.
    const qreal slot = l.area.width() / (OctaveChart::kLevels + 0.5);
    auto y = [&](double dB) {
        const double f = std::clamp(dB / l.top, 0.0, 1.0);
        return l.area.bottom() - f * l.area.height();
    };
    l.curvePoints.resize(chart.curves.size());
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        const qreal x0 = l.area.left() + slot * (i + (i == OctaveChart::kLevels - 1 ? 0.5 : 0));
        const qreal centre = x0 + slot / 2;
        if (hasLevel(chart.levels[i]) && *chart.levels[i] > 0)
            l.bars[i] = QRectF(QPointF(x0 + slot * 0.18, y(*chart.levels[i])),
                               QPointF(x0 + slot * 0.82, l.area.bottom()));
        if (chart.limits)
            l.limitPoints[i] = QPointF(centre, y((*chart.limits)[i]));
        else
            l.limitPoints[i] = QPointF(centre, l.area.bottom());
        for (size_t k = 0; k < chart.curves.size(); ++k)
            if (const auto& v = chart.curves[k].levels[i]; hasLevel(v))
                l.curvePoints[k][i] = QPointF(centre, y(*v));
    }

    for (size_t k = 0; k < foot.entries.size(); ++k) {
        ChartLegendEntry e = foot.entries[k];
        const size_t column = k % foot.columns.size();
        qreal x = kLegendMargin;
        for (size_t j = 0; j < column; ++j)
            x += foot.columns[j];
        const qreal top = l.plot.bottom() + 2 + qreal(k / foot.columns.size()) * foot.row;
        e.sample = QRectF(x, top, kLegendSample, foot.row);
        const qreal labelWidth =
            foot.columns[column] - kLegendColumnGap - kLegendSample - kLegendGap;
        e.label =
            QRectF(x + kLegendSample + kLegendGap, top, std::max<qreal>(0, labelWidth), foot.row);
        e.text = metrics.elidedText(e.text, Qt::ElideRight, e.label.width());
        l.legend.push_back(std::move(e));
    }
    if (foot.note > 0)
        l.note = QRectF(kLegendMargin, l.plot.bottom() + foot.legend() + 1,
                        std::max<qreal>(0, size.width() - 2 * kLegendMargin), foot.note - 3);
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
    const qreal slot = l.area.width() / (OctaveChart::kLevels + 0.5);

    // The dB scale: a faint line every 20 dB, labelled at the left (in a
    // small box only the base and the top).
    const bool compact = chartIsCompact(l.plot.size());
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
    p.drawText(QRectF(2, l.plot.height() - line - 2, l.area.left() - 3, line),
               Qt::AlignLeft | Qt::AlignVCenter,
               compact ? QStringLiteral("дБ") : QStringLiteral("Гц"));

    const QColor bar = chart.curves.empty() ? c.bar : c.barUnderCurves();
    // The level over its bar (or on the base line without one); a small box
    // leaves the levels to the labels beside it.
    auto levelText = [&](int i) {
        const qreal x0 = l.limitPoints[i].x() - slot / 2;
        const qreal valueTop = (l.bars[i].isEmpty() ? l.area.bottom() : l.bars[i].top()) - line;
        return QRectF(x0 - 4, valueTop, slot + 8, line);
    };
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        const qreal x0 = l.limitPoints[i].x() - slot / 2;
        if (!l.bars[i].isEmpty())
            p.fillRect(l.bars[i], bar);
        p.setPen(c.text);
        if (!compact && chart.curves.empty())
            p.drawText(levelText(i), Qt::AlignHCenter | Qt::AlignBottom, chart.texts[i]);
        // The band under it.
        p.drawText(QRectF(x0 - 4, l.area.bottom() + 2, slot + 8, line),
                   Qt::AlignHCenter | Qt::AlignTop, chartBandName(i));
    }

    // Each part of the total over its bars: a line through the bands it has
    // levels for, broken where one is missing, and its dB(A) alone.
    for (size_t k = 0; k < l.curvePoints.size(); ++k) {
        const auto& points = l.curvePoints[k];
        const QColor colour = c.curve(int(k));
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        for (int i = 0; i < OctaveChart::kLevels - 1; ++i) {
            if (!points[i])
                continue;
            if (i > 0 && points[i - 1])
                path.lineTo(*points[i]);
            else
                path.moveTo(*points[i]);
        }
        if (const auto& a = points[OctaveChart::kLevels - 1]) {
            path.moveTo(a->x() - slot * 0.3, a->y());
            path.lineTo(a->x() + slot * 0.3, a->y());
        }
        paintHaloed(p, path, colour, c.base);
        for (const auto& point : points)
            if (point)
                paintMarker(p, *point, int(k), colour, c.base);
    }

    if (chart.limits) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(c.limit(), 2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath curve(l.limitPoints[0]);
        for (int i = 1; i < OctaveChart::kLevels - 1; ++i)
            curve.lineTo(l.limitPoints[i]);
        p.drawPath(curve);
        // The dB(A) limit stands alone: a bar-wide stroke over its slot.
        const QPointF a = l.limitPoints[OctaveChart::kLevels - 1];
        p.drawLine(QPointF(a.x() - slot * 0.4, a.y()), QPointF(a.x() + slot * 0.4, a.y()));
        p.setBrush(c.limit());
        for (int i = 0; i < OctaveChart::kLevels - 1; ++i)
            p.drawEllipse(l.limitPoints[i], 2.5, 2.5);
        if (!compact && chart.curves.empty()) {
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

    if (!compact && !chart.curves.empty()) {
        // A room's levels over the lines, each on a veil of the background.
        const QColor veil = c.base;
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < OctaveChart::kLevels; ++i) {
            const QRectF r = levelText(i);
            const qreal w = std::ceil(metrics.horizontalAdvance(chart.texts[i])) + 2;
            p.fillRect(QRectF(r.center().x() - w / 2, r.top() + 1, w, r.height() - 1), veil);
            p.setPen(c.text);
            p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, chart.texts[i]);
        }
    }

    for (const ChartLegendEntry& e : l.legend) {
        p.setRenderHint(QPainter::Antialiasing, true);
        const qreal mid = e.sample.center().y();
        const QLineF stroke(e.sample.left() + 1, mid, e.sample.right() - 1, mid);
        switch (e.kind) {
        case ChartLegendEntry::Kind::Total:
            p.fillRect(QRectF(e.sample.left() + 3, mid - 4, e.sample.width() - 6, 8), bar);
            break;
        case ChartLegendEntry::Kind::Curve: {
            QPainterPath path(stroke.p1());
            path.lineTo(stroke.p2());
            paintHaloed(p, path, c.curve(e.curve), c.base);
            paintMarker(p, stroke.center(), e.curve, c.curve(e.curve), c.base);
            break;
        }
        case ChartLegendEntry::Kind::Limit:
            p.setPen(QPen(c.limit(), 2));
            p.drawLine(stroke);
            p.setBrush(c.limit());
            p.drawEllipse(stroke.center(), 2.5, 2.5);
            break;
        case ChartLegendEntry::Kind::More:
            break;
        }
        p.setPen(c.text);
        p.drawText(e.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, e.text);
    }
    if (!l.note.isEmpty()) {
        p.setPen(c.warning());
        p.drawText(l.note, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, chart.note);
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

QByteArray chartPng(const OctaveChart& chart)
{
    if (!canPaintText())
        return {};
    return chartPng(chart, chartSize(chart, QFontMetricsF(pngFont())));
}

} // namespace vindral::report

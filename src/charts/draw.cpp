/*
 * Draws a finished Chart, finds the curve under a position, and writes the picture or the points
 * to a file. frameOf fixes the plot area and the axis spans, and Frame::at maps a flow and a value
 * into it; paint and sizeAt both go through them, so a hit matches the drawing as long as both get
 * the same size. paintSheet lays out one paint call per quantity under a title. png and svg render
 * that sheet into bytes, and save picks the format by the file name and replaces the file.
 */
#include "charts/draw.h"

#include "files/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace vindral::charts {

namespace {

// Steps of 1, 2 or 5 times a power of ten, about `wanted` of them over the span.
double niceStep(double span, int wanted)
{
    // A span of 47 with 5 steps wanted gives 9.4; 1, 2 and 5 are too small, so the step is 10.
    const double raw = span / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString tickText(double v, double step)
{
    // A step of 0.05 needs 2 decimals. The small subtraction stops rounding noise in the logarithm
    // from giving a step of 0.1 a second decimal.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    return engine::show(v, std::clamp(decimals, 0, 4));
}

std::optional<double> limitOf(const Limits& l, Quantity q)
{
    switch (q) {
    case Quantity::Loss:
        return l.loss;
    case Quantity::Velocity:
        return l.velocity;
    case Quantity::Level:
        return l.level;
    case Quantity::Dtx:
        return std::nullopt;
    }
    return std::nullopt;
}

// The values a quantity's axis must show: every point, the limits, the
// chosen size's operating point.
void valueSpan(const Chart& c, Quantity q, double* lo, double* hi)
{
    // Starts inverted so that the first finite value sets both ends; if a is still infinite
    // afterwards, there was nothing to show.
    double a = INFINITY, b = -INFINITY;
    auto take = [&](const std::optional<double>& v) {
        if (v && std::isfinite(*v)) {
            a = std::min(a, *v);
            b = std::max(b, *v);
        }
    };
    for (const Series& s : c.sizes)
        for (const auto& v : s.values(q))
            take(v);
    if (q == Quantity::Loss)
        take(c.limits.loss);
    if (q == Quantity::Velocity) {
        take(c.limits.velocity);
        take(c.normLimits.velocity);
    }
    if (q == Quantity::Level) {
        take(c.limits.level);
        take(c.normLimits.level);
    }
    if (!std::isfinite(a)) {
        a = 0;
        b = 1;
    }
    // With a limit the sizes around it matter: a curve far above (a size
    // much too small) leaves the top instead of flattening the others.
    std::optional<double> limit = limitOf(c.limits, q);
    // With two limits the looser one sets the cap, so that both lines stay in view.
    if (const auto norm = limitOf(c.normLimits, q); norm && q != Quantity::Loss)
        limit = limit ? std::max(*limit, *norm) : *norm;
    if (limit && *limit > 0) {
        double fitting = -INFINITY;
        for (const Series& s : c.sizes)
            if (s.fits)
                for (const auto& v : s.values(q))
                    if (v && std::isfinite(*v))
                        fitting = std::max(fitting, *v);
        // The cap only lowers the top, and not below a fitting curve. With a limit of 30 and a
        // curve up to 400 the top is 75; if a fitting size reaches 90, it is 90.
        b = std::min(b, std::max(*limit * 2.5, fitting));
    }
    // ΔP and the velocity from zero; Δtx and the level around their values.
    if ((q == Quantity::Loss || q == Quantity::Velocity) && a > 0)
        a = 0;
    // A flat span would make Frame::at divide by zero: a single value of 20 becomes 19 to 21.
    if (b - a < 1e-9) {
        a -= 1;
        b += 1;
    }
    // A curve on the lowest value stays off the frame, unless the axis starts at zero.
    *lo = a > 0 || a < 0 ? a - (b - a) * 0.05 : a;
    *hi = b + (b - a) * 0.05;
}

QString unitOf(Quantity q)
{
    switch (q) {
    case Quantity::Loss:
        return "Па";
    case Quantity::Velocity:
        return "м/с";
    case Quantity::Dtx:
        return "°C";
    case Quantity::Level:
        return "дБА";
    }
    return {};
}

QColor curveColour(const Style& s, int i)
{
    // Colours repeat by index; an empty list falls back to the text colour, which also avoids a
    // modulo by zero.
    return s.curves.empty() ? s.text : s.curves[size_t(i) % s.curves.size()];
}

// Past the colours, the curves go on dashed, then dotted.
Qt::PenStyle curveLine(const Style& s, int i)
{
    // With ten colours, curve 12 has the third colour, dashed. After three rounds the line is
    // solid again, so curve 30 looks like curve 0.
    const int round = s.curves.empty() ? 0 : i / int(s.curves.size());
    return round % 3 == 0 ? Qt::SolidLine : round % 3 == 1 ? Qt::DashLine : Qt::DotLine;
}

// The curve's pieces: a point without a value breaks the line.
std::vector<QPolygonF> pieces(const Chart& c, const Series& sr, Quantity q, const Frame& f)
{
    std::vector<QPolygonF> out;
    QPolygonF cur;
    const auto& v = sr.values(q);
    // Values of none, 5, 6, none, 7 give two pieces, 5-6 and 7. A piece may hold a single point,
    // which callers have to handle because it has no segment.
    for (size_t i = 0; i < c.flows.size(); ++i) {
        if (v[i] && std::isfinite(*v[i])) {
            cur << f.at(c.flows[i], *v[i]);
        } else if (!cur.isEmpty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    // The last run has no gap after it to close it.
    if (!cur.isEmpty())
        out.push_back(cur);
    return out;
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    // The position of p's projection along the segment; a segment of no length counts as its start
    // point.
    double t = len2 > 0 ? ((p - a).x() * d.x() + (p - a).y() * d.y()) / len2 : 0;
    // Beyond an end the distance is to that end: for (0,0)-(10,0) and the point (13,4), t drops
    // from 1.3 to 1 and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// frameOf reserves this width and paint fills it. Both do so only above a width of 360, and the
// two conditions have to stay the same.
constexpr double kLegendWidth = 118;

} // namespace

std::vector<QColor> Style::defaultCurves()
{
    return {QColor(0x1f, 0x5f, 0xa8), QColor(0xc0, 0x4a, 0x00), QColor(0x2a, 0x7f, 0x2a),
            QColor(0x8e, 0x2c, 0x9e), QColor(0x00, 0x7c, 0x84), QColor(0x9a, 0x6a, 0x00),
            QColor(0x5a, 0x5a, 0x5a), QColor(0xb8, 0x2e, 0x6e), QColor(0x3d, 0x4f, 0xc4),
            QColor(0x6b, 0x8e, 0x00)};
}

QPointF Frame::at(double flow, double value) const
{
    double t = 0;
    // The logarithm needs positive flows; otherwise the position is linear. On an axis from 100 to
    // 400, a flow of 200 lies at half the width when logarithmic and at a third when linear.
    if (logarithmic && xFrom > 0 && flow > 0)
        t = std::log(flow / xFrom) / std::log(xTo / xFrom);
    else
        t = (flow - xFrom) / (xTo - xFrom);
    // Values grow upwards while painter coordinates grow downwards, hence the subtraction from the
    // bottom. Values outside the span are not clamped; paint clips them.
    const double u = (value - yFrom) / (yTo - yFrom);
    return {area.left() + t * area.width(), area.bottom() - u * area.height()};
}

Frame frameOf(const Chart& c, Quantity q, const QSizeF& size)
{
    Frame f;
    const double legend = size.width() > 360 ? kLegendWidth : 0;
    // Margins hold the scales and titles: 52 left, 24 top, 12 right, 40 bottom. A width of 500
    // leaves 318 beside the legend; the minimum of 10 keeps a tiny cell from giving a negative
    // area.
    f.area = QRectF(52, 24, std::max(10.0, size.width() - 52 - 12 - legend),
                    std::max(10.0, size.height() - 24 - 40));
    f.xFrom = c.flows.empty() ? 0 : c.flows.front();
    f.xTo = c.flows.empty() ? 1 : c.flows.back();
    // Flows that are missing or rounded to one value would give a zero span and a division by zero
    // in Frame::at.
    if (!(f.xTo > f.xFrom))
        f.xTo = f.xFrom + 1;
    f.logarithmic = c.range.logarithmic && f.xFrom > 0;
    valueSpan(c, q, &f.yFrom, &f.yTo);
    return f;
}

// The position is relative to the cell's own corner, and the result is an index into c.sizes that
// paint accepts as highlighted.
std::optional<int> sizeAt(const Chart& c, Quantity q, const QSizeF& size, const QPointF& pos)
{
    if (!c.has(q))
        return std::nullopt;
    const Frame f = frameOf(c, q, size);
    // Only a strictly smaller distance replaces the best one, so where curves coincide the earlier
    // size is found.
    double best = 6; // points
    std::optional<int> found;
    for (int k = 0; k < int(c.sizes.size()); ++k)
        for (const QPolygonF& piece : pieces(c, c.sizes[size_t(k)], q, f)) {
            // A lone point has no segment for the loop below, so its distance is measured
            // directly.
            if (piece.size() == 1) {
                const double d = std::hypot(piece[0].x() - pos.x(), piece[0].y() - pos.y());
                if (d < best) {
                    best = d;
                    found = k;
                }
            }
            for (qsizetype i = 1; i < piece.size(); ++i) {
                const double d = distanceToSegment(pos, piece[i - 1], piece[i]);
                if (d < best) {
                    best = d;
                    found = k;
                }
            }
        }
    return found;
}

void paint(QPainter& p, const QSizeF& size, const Chart& c, Quantity q, const Style& s,
           int highlighted)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), s.base);
    const Frame f = frameOf(c, q, size);
    const QFontMetricsF fm(p.font());

    // The grid and the scales.
    p.setPen(QPen(s.grid, 1));
    const double yStep = niceStep(f.yTo - f.yFrom, 5);
    // Starts at the first multiple of the step inside the axis: from 17 with a step of 5, at 20.
    // The tolerance keeps the last line despite error from the repeated addition.
    for (double y = std::ceil(f.yFrom / yStep) * yStep; y <= f.yTo + 1e-9; y += yStep) {
        const QPointF a = f.at(f.xFrom, y);
        p.setPen(QPen(s.grid, 1));
        p.drawLine(QPointF(f.area.left(), a.y()), QPointF(f.area.right(), a.y()));
        p.setPen(s.text);
        p.drawText(QRectF(0, a.y() - 8, f.area.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   tickText(y, yStep));
    }
    std::vector<double> xTicks;
    if (f.logarithmic) {
        // Starts at the decade at or below the first flow and keeps what falls inside: for 75 to
        // 300 the ticks are 100 and 200.
        for (double d = std::pow(10.0, std::floor(std::log10(f.xFrom))); d <= f.xTo; d *= 10)
            for (double m : {1.0, 2.0, 5.0})
                if (m * d >= f.xFrom - 1e-9 && m * d <= f.xTo + 1e-9)
                    xTicks.push_back(m * d);
    } else {
        // Allows about 70 units of width per label: an area 318 wide asks for 4 steps.
        const double xStep = niceStep(f.xTo - f.xFrom, std::max(2, int(f.area.width() / 70)));
        for (double x = std::ceil(f.xFrom / xStep) * xStep; x <= f.xTo + 1e-9; x += xStep)
            xTicks.push_back(x);
    }
    for (double x : xTicks) {
        const QPointF a = f.at(x, f.yFrom);
        p.setPen(QPen(s.grid, 1));
        p.drawLine(QPointF(a.x(), f.area.top()), QPointF(a.x(), f.area.bottom()));
        p.setPen(s.text);
        p.drawText(QRectF(a.x() - 30, f.area.bottom() + 2, 60, 16), Qt::AlignCenter,
                   engine::show(x, 0));
    }
    p.setPen(QPen(s.text, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.area);

    // Axis titles.
    p.drawText(QRectF(f.area.left(), f.area.bottom() + 18, f.area.width(), 18), Qt::AlignCenter,
               flowAxisTitle(c) + (f.logarithmic ? QStringLiteral(" (лог.)") : QString()));
    p.drawText(QRectF(4, 2, size.width() - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
               axisTitle(c, q));

    p.save();
    // Curves and limits can lie beyond the capped top, and the operating flow beyond the range;
    // the clip keeps them out of the titles and the legend.
    p.setClipRect(f.area.adjusted(-1, -1, 1, 1));
    // The limits across.
    auto limitLine = [&](const std::optional<double>& v, const QColor& colour, Qt::PenStyle style,
                         const QString& label) {
        if (!v)
            return;
        const QPointF a = f.at(f.xFrom, *v);
        p.setPen(QPen(colour, 1.5, style));
        p.drawLine(QPointF(f.area.left(), a.y()), QPointF(f.area.right(), a.y()));
        p.setPen(colour);
        p.drawText(QRectF(f.area.left() + 4, a.y() - 16, f.area.width() - 8, 15),
                   Qt::AlignRight | Qt::AlignBottom, label);
    };
    // The label is built even without a limit, so value_or only supplies a number for a text that
    // limitLine then discards.
    limitLine(limitOf(c.limits, q), s.limit, Qt::DashLine,
              QString("≤ %1 %2").arg(engine::show(limitOf(c.limits, q).value_or(0), 3), unitOf(q)));
    if (q != Quantity::Loss)
        limitLine(limitOf(c.normLimits, q), s.norm, Qt::DashDotLine,
                  QString("норма ≤ %1 %2")
                      .arg(engine::show(limitOf(c.normLimits, q).value_or(0), 3), unitOf(q)));

    // The operating flow.
    const QPointF op = f.at(c.point, f.yFrom);
    p.setPen(QPen(s.point, 1.5, Qt::DashLine));
    p.drawLine(QPointF(op.x(), f.area.top()), QPointF(op.x(), f.area.bottom()));

    // The curves: those that do not fit first and thin, the fitting ones
    // over them, the highlighted one on top.
    const bool anyFits =
        std::any_of(c.sizes.begin(), c.sizes.end(), [](const Series& x) { return x.fits; });
    // Drawing order, last on top; it holds indexes into c.sizes, so each curve keeps its own
    // colour and line style.
    std::vector<int> order;
    for (int k = 0; k < int(c.sizes.size()); ++k)
        if (!c.sizes[size_t(k)].fits && k != highlighted)
            order.push_back(k);
    for (int k = 0; k < int(c.sizes.size()); ++k)
        if (c.sizes[size_t(k)].fits && k != highlighted)
            order.push_back(k);
    // An index outside the list, such as a negative one, highlights nothing.
    if (highlighted >= 0 && highlighted < int(c.sizes.size()))
        order.push_back(highlighted);
    for (int k : order) {
        const Series& sr = c.sizes[size_t(k)];
        QColor colour = curveColour(s, k);
        double width = 1.5;
        // Curves are faded only when another size fits. If none does, they all keep the normal
        // colour and width.
        if (anyFits && !sr.fits) {
            colour.setAlphaF(0.6);
            width = 1;
        } else if (sr.fits) {
            width = 2.5;
        }
        if (k == highlighted)
            width += 1.5;
        p.setPen(QPen(colour, width, curveLine(s, k), Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(colour);
        for (const QPolygonF& piece : pieces(c, sr, q, f)) {
            // A polyline of one point would show nothing, so a value between two gaps is drawn as
            // a dot, filled by the brush set above.
            if (piece.size() == 1)
                p.drawEllipse(piece[0], 1.5, 1.5);
            else
                p.drawPolyline(piece);
        }
        p.setBrush(Qt::NoBrush);
    }

    // The chosen size at the operating flow.
    for (const Series& sr : c.sizes) {
        // With no size chosen, even a size with an empty name gets no marker.
        if (sr.name != c.chosen || c.chosen.isEmpty())
            continue;
        std::optional<double> v;
        switch (q) {
        case Quantity::Loss:
            v = sr.atPoint.loss;
            break;
        case Quantity::Velocity:
            v = sr.atPoint.velocity;
            break;
        case Quantity::Dtx:
            v = sr.atPoint.dtx;
            break;
        case Quantity::Level:
            v = sr.atPoint.level;
            break;
        }
        // Uses the size's own result at the operating flow, not a reading off the curve; without a
        // value there is no marker.
        if (v) {
            const QPointF m = f.at(c.point, *v);
            p.setPen(QPen(s.point, 2));
            // Filled with the background so that the marker shows as a ring over the curve.
            p.setBrush(s.base);
            p.drawEllipse(m, 4.5, 4.5);
            p.setBrush(Qt::NoBrush);
        }
    }
    // Ends the clipping; the legend below lies outside the plot area.
    p.restore();
    // The flow's label inside the area, on the side of the line with more room.
    p.setPen(s.point);
    const QString flowLabel = (c.roomFlow ? "L = " : "L0 = ") + engine::show(c.point, 1);
    const double labelWidth = fm.horizontalAdvance(flowLabel) + 8;
    // The right side is preferred, and also taken when neither side has room. A label 60 wide with
    // 40 free on the right and 200 on the left goes left.
    const bool right = f.area.right() - op.x() >= labelWidth || op.x() - f.area.left() < labelWidth;
    p.drawText(QRectF(right ? op.x() + 3 : op.x() - labelWidth, f.area.top() + 2, labelWidth - 4,
                      fm.height()),
               (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop, flowLabel);

    // The legend: a line per size, the fitting ones marked.
    if (size.width() > 360) {
        const double x0 = f.area.right() + 10;
        const double line = std::max(12.0, fm.height());
        // The rows may run 20 below the plot area: with a height of 176 and lines of 14 there are
        // 14 rows.
        const int fitsRows = int((f.area.height() + 20) / line);
        const int shown = std::min<int>(int(c.sizes.size()), std::max(1, fitsRows));
        for (int k = 0; k < shown; ++k) {
            const Series& sr = c.sizes[size_t(k)];
            const double y = f.area.top() + k * line;
            QColor colour = curveColour(s, k);
            if (anyFits && !sr.fits)
                colour.setAlphaF(0.6);
            p.setPen(QPen(colour, sr.fits ? 2.5 : 1.5, curveLine(s, k)));
            p.drawLine(QPointF(x0, y + line / 2), QPointF(x0 + 16, y + line / 2));
            p.setPen(s.text);
            QString name = sr.name;
            if (sr.fits)
                name = "✓ " + name;
            // When sizes are left over, the last row gives up its own name and counts itself among
            // them: 20 sizes in 14 rows show 13 names and "7 more".
            if (k == shown - 1 && shown < int(c.sizes.size()))
                name = QString("… ещё %1").arg(int(c.sizes.size()) - shown + 1);
            p.drawText(QRectF(x0 + 20, y, kLegendWidth - 24, line),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(name, Qt::ElideRight, kLegendWidth - 24));
        }
    }
    p.restore();
}

QSizeF sheetSize(const Chart& c, const QSizeF& cell, int columns)
{
    int n = 0;
    for (Quantity q : kQuantities)
        n += c.has(q) ? 1 : 0;
    // One or two columns, and no more than there are quantities: three quantities in two columns
    // take two rows, a loss-only chart takes one cell.
    columns = std::clamp(std::min(columns, n), 1, 2);
    const int rows = (n + columns - 1) / columns;
    return QSizeF(cell.width() * columns, cell.height() * std::max(1, rows) + 28);
}

void paintSheet(QPainter& p, const QSizeF& size, const Chart& c, const Style& s, int columns)
{
    p.fillRect(QRectF(QPointF(0, 0), size), s.base);
    std::vector<Quantity> qs;
    for (Quantity q : kQuantities)
        if (c.has(q))
            qs.push_back(q);
    // Has to follow the same arithmetic as sheetSize, including the 28 for the title, so that each
    // cell gets back the size asked for there.
    columns = std::clamp(std::min(columns, int(qs.size())), 1, 2);
    const int rows = std::max(1, (int(qs.size()) + columns - 1) / columns);
    p.setPen(s.text);
    QString title = c.model;
    if (c.airMode && c.scheme != "-")
        title += ", схема " + c.scheme;
    p.drawText(QRectF(8, 4, size.width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QSizeF cell(size.width() / columns, (size.height() - 28) / rows);
    for (size_t i = 0; i < qs.size(); ++i) {
        p.save();
        // Moves the origin to the cell's corner because paint draws from (0, 0). The third
        // quantity in two columns goes to column 0, row 1.
        p.translate(double(int(i) % columns) * cell.width(),
                    28 + double(int(i) / columns) * cell.height());
        paint(p, cell, c, qs[i], s);
        p.restore();
    }
}

namespace {

bool canPaintText()
{
    // Fonts need a QGuiApplication. With a plain core application, or none, the cast gives null
    // and png and svg return no bytes.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void fileFont(QPainter& p)
{
    QFont font = p.font();
    // A size in pixels keeps the text in proportion to the fixed margins, whatever the default
    // font size is.
    font.setPixelSize(11);
    p.setFont(font);
}

} // namespace

QByteArray png(const Chart& c, const QSizeF& size, int columns)
{
    // Written as negations so that a NaN size is turned down too.
    if (!canPaintText() || !(size.width() >= 1) || !(size.height() >= 1))
        return {};
    constexpr int kScale = 2;
    QImage image(QSize(qRound(size.width()) * kScale, qRound(size.height()) * kScale),
                 QImage::Format_RGB32);
    // Lets the sheet be drawn in its own units on twice the pixels: a sheet of 480 by 300 fills
    // 960 by 600.
    image.setDevicePixelRatio(kScale);
    // 192 dots per inch, at 0.0254 m to the inch, come to 7559 per metre.
    const int dotsPerMeter = qRound(96 * kScale / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter p(&image);
        fileFont(p);
        paintSheet(p, size, c, Style(), columns);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG"))
        return {};
    return bytes;
}

QByteArray svg(const Chart& c, const QSizeF& size)
{
    if (!canPaintText() || !(size.width() >= 1) || !(size.height() >= 1))
        return {};
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&out);
    gen.setSize(size.toSize());
    // setSize takes whole units, while the view box keeps the exact size the sheet is laid out in.
    gen.setViewBox(QRectF(QPointF(0, 0), size));
    gen.setResolution(96);
    gen.setTitle(c.model);
    // The painter writes a text as runs of one script each ("Δ", "P, ", "Па"):
    // the description names the axes whole.
    QStringList axes;
    for (Quantity q : kQuantities)
        if (c.has(q))
            axes << axisTitle(c, q);
    gen.setDescription(QString("Диаграммы подбора типоразмера. Оси: %1; %2.")
                           .arg(flowAxisTitle(c), axes.join("; ")));
    {
        // The generator completes the document when the painter ends, so the block has to close
        // before bytes is returned.
        QPainter p(&gen);
        fileFont(p);
        paintSheet(p, size, c, Style());
    }
    return bytes;
}

// Writes to error only on failure, and then without checking the pointer, so the caller has to
// pass a valid one.
bool save(const Chart& c, const QString& path, QString* error)
{
    // Lower case makes "A.PNG" and "a.png" the same format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    QByteArray bytes;
    if (suffix == "csv") {
        bytes = csv(c);
    } else if (suffix == "png" || suffix == "svg") {
        const QSizeF size = sheetSize(c);
        bytes = suffix == "png" ? png(c, size) : svg(c, size);
        // png and svg report failure as empty bytes; stopping here leaves an existing file as it
        // was.
        if (bytes.isEmpty()) {
            *error = QString("Файл «%1» не записан: рисунок не построен.").arg(path);
            return false;
        }
    } else {
        *error = QString("Файл «%1» не записан: диаграммы сохраняются в PNG, SVG или CSV "
                         "(по расширению имени).")
                     .arg(path);
        return false;
    }
    const QString reason =
        files::replaceFile(path, bytes, QRandomGenerator::global()->generate64());
    // replaceFile answers with a reason, and an empty one counts as success.
    if (!reason.isEmpty()) {
        *error = QString("Файл «%1» не записан: %2.").arg(path, reason);
        return false;
    }
    return true;
}

} // namespace vindral::charts

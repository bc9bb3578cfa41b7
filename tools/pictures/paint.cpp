/*
 * Supplies what the pictures are built of on top of QPainter: fonts, blank images and saving,
 * arrows, hatching, labels and dimension lines. Labels on lines are split at underscores into
 * segments, measured, then drawn centred with lowered subscripts, while text draws its string
 * unchanged. Dimension lines are made of arrows, and both arrow functions finish with arrowHead.
 * Painter state is restored after each call; only the font family is kept between calls.
 */
#include "paint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLineF>

#include <cmath>
#include <vector>

namespace vindral::pictures {

namespace {

// The lookup runs once, on the first call, and needs a running QGuiApplication because it uses
// QFontDatabase. The first file that loads names the family; the rest are still registered so that
// bold and oblique text finds real faces.
QString family()
{
    static const QString name = [] {
        QString fam;
        for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id >= 0 && fam.isEmpty())
                fam = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return fam.isEmpty() ? QStringLiteral("DejaVu Sans") : fam;
    }();
    return name;
}

// "h_оз" is drawn as h with the subscript "оз"; a subscript runs to the next
// blank ("h_0 = h").
struct Segment {
    QString text;
    bool sub = false;
};
using Label = std::vector<Segment>;

// "h_0 = h" becomes "h", the subscript "0" and " = h": the underscore is dropped, while the blank
// that ends a subscript is kept as the start of the next segment.
Label splitLabel(const QString& s)
{
    Label out;
    Segment cur;
    for (QChar c : s) {
        if (c == u'_') {
            if (!cur.text.isEmpty())
                out.push_back(cur);
            cur = Segment{{}, true};
        } else if (c == u' ' && cur.sub) {
            out.push_back(cur);
            cur = Segment{QStringLiteral(" "), false};
        } else {
            cur.text += c;
        }
    }
    if (!cur.text.isEmpty())
        out.push_back(cur);
    return out;
}

// Expects a font sized in pixels, since pixelSize() is -1 for one sized in points. A 20-pixel font
// gives 14.
QFont subFont(const QFont& f)
{
    QFont s = f;
    s.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * 0.72))));
    return s;
}

double segmentWidth(const Segment& seg, const QFont& f)
{
    // The extra pixel matches the shift drawLabel puts before a subscript; without it the next
    // segment would start too early.
    return seg.sub ? QFontMetricsF(subFont(f)).horizontalAdvance(seg.text) + 1
                   : QFontMetricsF(f).horizontalAdvance(seg.text);
}

QSizeF labelSize(const Label& l, const QFont& f)
{
    QFontMetricsF fm(f);
    double w = 0;
    bool sub = false;
    for (const Segment& seg : l) {
        w += segmentWidth(seg, f);
        sub = sub || seg.sub;
    }
    // Counts only half the descent, which makes the box hug the letters, and adds a fifth of the
    // font size once if there is a subscript.
    return {w, fm.ascent() + fm.descent() * 0.5 + (sub ? f.pixelSize() * 0.2 : 0)};
}

void drawLabel(QPainter& p, QPointF centre, const Label& l, const QFont& f, const QColor& c,
               bool patch)
{
    const QSizeF size = labelSize(l, f);
    QFontMetricsF fm(f);
    double x = centre.x() - size.width() / 2;
    const double top = centre.y() - size.height() / 2;
    if (patch) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x - 4, top - 2, size.width() + 8, size.height() + 4));
        p.restore();
    }
    p.save();
    p.setPen(c);
    const double base = top + fm.ascent();
    for (const Segment& seg : l) {
        p.setFont(seg.sub ? subFont(f) : f);
        // Subscripts sit 22% of the font size below the baseline, 4.4 pixels for a 20-pixel font.
        p.drawText(QPointF(seg.sub ? x + 1 : x, seg.sub ? base + f.pixelSize() * 0.22 : base),
                   seg.text);
        x += segmentWidth(seg, f);
    }
    p.restore();
}

} // namespace

QFont font(double pixelSize, bool bold, bool italic)
{
    QFont f(family());
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill is required.
    img.fill(Qt::white);
    return img;
}

bool save(const QImage& image, const QString& path)
{
    QImageWriter writer(path);
    // The test is case-sensitive, and a path with another ending is written as PNG whatever its
    // extension.
    if (path.endsWith(QStringLiteral(".jpg"))) {
        writer.setFormat("jpeg");
        writer.setQuality(92);
        writer.setOptimizedWrite(true);
    } else {
        writer.setFormat("png");
    }
    return writer.write(image);
}

QPen pen(const QColor& c, double width, Qt::PenStyle style)
{
    QPen p(c, width, style, Qt::RoundCap, Qt::RoundJoin);
    return p;
}

void arrowHead(QPainter& p, QPointF tip, double angleDeg, const QColor& c, double head)
{
    const double a = angleDeg * M_PI / 180.0;
    // Despite its name this unit vector points towards the tip; subtracting it moves back along
    // the arrow.
    const QPointF back(std::cos(a), std::sin(a));
    const QPointF side(-back.y(), back.x());
    QPolygonF tri;
    // With a head of 12 the barbs lie 12 back and 5.4 to either side, and the notch lies 9 back.
    tri << tip << tip - back * head + side * head * 0.45 << tip - back * head * 0.75
        << tip - back * head - side * head * 0.45;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(tri);
    p.restore();
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width, double head)
{
    const QLineF l(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / M_PI;
    QLineF shaft = l;
    // The shaft stops 0.7 of a head before the tip, just past the notch, so its round cap doesn't
    // blunt the point. Arrows too short for that keep their full shaft.
    if (l.length() > head * 0.7)
        shaft.setLength(l.length() - head * 0.7);
    p.save();
    p.setPen(pen(c, width));
    p.drawLine(shaft);
    p.restore();
    arrowHead(p, to, angle, c, head);
}

void arrowPath(QPainter& p, const QPainterPath& path, const QColor& c, double width, double head)
{
    const double len = path.length();
    const double cut = len > head ? path.percentAtLength(len - head * 0.7) : 1.0;
    QPainterPath shaft;
    const int steps = 60;
    shaft.moveTo(path.pointAtPercent(0));
    // Resamples the path up to the cut in 60 chords, because the shaft has to end early along a
    // curve.
    for (int i = 1; i <= steps; ++i)
        shaft.lineTo(path.pointAtPercent(cut * i / steps));
    p.save();
    p.setPen(pen(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shaft);
    p.restore();
    const QPointF tip = path.pointAtPercent(1.0);
    // The head's direction comes from the last 2 units of the path, or from its start if it is
    // shorter.
    const QPointF before = path.pointAtPercent(len > 2 ? path.percentAtLength(len - 2) : 0.0);
    const double angle = std::atan2(tip.y() - before.y(), tip.x() - before.x()) * 180.0 / M_PI;
    arrowHead(p, tip, angle, c, head);
}

void hatch(QPainter& p, const QPainterPath& shape, const QColor& c, double spacing, double width)
{
    const QRectF r = shape.boundingRect();
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(pen(c, width));
    // Starts one height left of the shape so that the 45° lines also cover its upper left corner.
    // The spacing must be positive or the loop doesn't end.
    for (double x = r.left() - r.height(); x < r.right(); x += spacing)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    p.restore();
}

// The white patch interrupts what lies beneath, so call this after drawing the line.
void textOnLine(QPainter& p, QPointF centre, const QString& t, const QFont& f, const QColor& c)
{
    drawLabel(p, centre, splitLabel(t), f, c, true);
}

void text(QPainter& p, const QRectF& box, const QString& t, const QFont& f, int align,
          const QColor& c)
{
    p.save();
    p.setPen(c);
    p.setFont(f);
    p.drawText(box, align, t);
    p.restore();
}

void dimH(QPainter& p, double x1, double x2, double y, const QString& label, double px,
          bool labelAbove)
{
    p.save();
    p.setPen(pen(colour::ink, 1.6));
    p.drawLine(QPointF(x1, y - 12), QPointF(x1, y + 12));
    p.drawLine(QPointF(x2, y - 12), QPointF(x2, y + 12));
    p.restore();
    // Two arrows run outwards from the middle, so x1 and x2 may come in either order.
    arrow(p, QPointF((x1 + x2) / 2, y), QPointF(x1, y), colour::ink, 1.6, 12);
    arrow(p, QPointF((x1 + x2) / 2, y), QPointF(x2, y), colour::ink, 1.6, 12);
    if (labelAbove)
        drawLabel(p, QPointF((x1 + x2) / 2, y - px * 0.75), splitLabel(label), font(px, true, true),
                  colour::ink, false);
    else
        textOnLine(p, QPointF((x1 + x2) / 2, y), label, font(px, true, true));
}

void dimV(QPainter& p, double x, double y1, double y2, const QString& label, double px)
{
    p.save();
    p.setPen(pen(colour::ink, 1.6));
    p.drawLine(QPointF(x - 12, y1), QPointF(x + 12, y1));
    p.drawLine(QPointF(x - 12, y2), QPointF(x + 12, y2));
    p.restore();
    arrow(p, QPointF(x, (y1 + y2) / 2), QPointF(x, y1), colour::ink, 1.6, 12);
    arrow(p, QPointF(x, (y1 + y2) / 2), QPointF(x, y2), colour::ink, 1.6, 12);
    // The label stays horizontal, and its patch breaks the vertical line.
    textOnLine(p, QPointF(x, (y1 + y2) / 2), label, font(px, true, true));
}

} // namespace vindral::pictures

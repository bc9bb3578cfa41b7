// Line drawings of the catalog's devices and types: a front or plan view on
// the left, a section with the air on the right, the name below. Drawn at
// 400×288, shown at half that size.

#include "paint.h"
#include "pictures.h"

#include <QFontMetricsF>

#include <cmath>
#include <functional>

namespace vindral::pictures {

namespace {

// Paints the catalog's device pictures, one 400×288 image per entry of a table that pairs a file
// name and caption with a drawing function. devicePictures wraps each entry in a callback, so
// nothing is painted until the caller invokes it; render then makes a blank image, runs the
// entry's function and paints the caption band over everything from y = 226 down. Drawings
// therefore have to stay above that line. The helpers share nothing but the painter and hand it
// back with its pen and brush restored, which later strokes rely on. Coordinates are absolute
// pixels with y growing downwards.
constexpr int kW = 400, kH = 288, kBand = 226;

using Draw = std::function<void(QPainter&)>;

// The metal rectangle is painted first and the white opening over it, so whatever belongs inside
// the frame has to be drawn after this call. Callers inset their blades by the same `frame` value,
// so the two have to change together.
void face(QPainter& p, const QRectF& r, double frame = 9)
{
    p.save();
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(colour::metal);
    p.drawRect(r);
    p.setBrush(Qt::white);
    p.setPen(pen(colour::ink, 1.4));
    p.drawRect(r.adjusted(frame, frame, -frame, -frame));
    p.restore();
}

// The n lines cut the rectangle into n + 1 equal gaps, so none falls on the frame. Six horizontal
// blades in an opening 94 high stand 94 / 7, about 13.4 pixels apart.
void blades(QPainter& p, const QRectF& r, int n, bool vertical, const QColor& c = colour::ink,
            double w = 2)
{
    p.save();
    p.setPen(pen(c, w));
    for (int i = 1; i <= n; ++i) {
        if (vertical) {
            const double x = r.left() + r.width() * i / (n + 1);
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        } else {
            const double y = r.top() + r.height() * i / (n + 1);
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
    }
    p.restore();
}

void dots(QPainter& p, const QRectF& r, double step, double radius)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    int row = 0;
    for (double y = r.top() + step / 2; y < r.bottom(); y += step, ++row)
        for (double x = r.left() + step / 2 + (row % 2 ? step / 2 : 0); x < r.right() - step / 4;
             x += step)
            p.drawEllipse(QPointF(x, y), radius, radius);
    p.restore();
}

// Expects a square, since the insets come from the width alone. With width 150 and three rings
// they are 75 · i / 4.4, about 17, 34 and 51, which leaves a middle square of roughly 48; the
// extra 1.4 in the divisor keeps the last ring from shrinking to a point.
void squarePlan(QPainter& p, const QRectF& r, int rings)
{
    face(p, r, 6);
    p.save();
    p.setPen(pen(colour::ink, 1.6));
    for (int i = 1; i <= rings; ++i) {
        const double d = r.width() * 0.5 * i / (rings + 1.4);
        p.drawRect(r.adjusted(d, d, -d, -d));
    }
    p.setPen(pen(colour::metalDark, 1.2));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

// Each circle is filled white and covers the middle of the one before, so the order must run from
// the outside in. For R = 78 and three rings the radii are about 60, 42 and 24, and the metal
// colour remains only in the outermost band.
void roundPlan(QPainter& p, QPointF c, double R, int rings)
{
    p.save();
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(colour::metal);
    p.drawEllipse(c, R, R);
    p.setBrush(Qt::white);
    p.setPen(pen(colour::ink, 1.6));
    for (int i = 1; i <= rings; ++i) {
        const double rr = R * (1.0 - double(i) / (rings + 1.3));
        p.drawEllipse(c, rr, rr);
    }
    p.restore();
}

// Curved slots of a swirl diffuser around a centre.
void swirl(QPainter& p, QPointF c, double r0, double r1, int n)
{
    p.save();
    p.setPen(pen(colour::ink, 3.2));
    for (int i = 0; i < n; ++i) {
        // Slots start at equal angles, for example 30° apart for twelve.
        const double a = 2 * M_PI * i / n;
        QPainterPath s;
        for (int k = 0; k <= 10; ++k) {
            const double t = k / 10.0;
            // The angle gains 0.55 rad, about 31.5°, while the radius grows from r0 to r1; that
            // turn bends the slot, clockwise on the screen because y points down. Ten short chords
            // stand in for the curve.
            const double rr = r0 + (r1 - r0) * t, aa = a + 0.55 * t;
            const QPointF pt(c.x() + rr * std::cos(aa), c.y() + rr * std::sin(aa));
            if (k == 0)
                s.moveTo(pt);
            else
                s.lineTo(pt);
        }
        // drawPath also fills with the current brush, and none is set here. The slots stay plain
        // strokes only because the callers have restored the painter to having no brush.
        p.drawPath(s);
    }
    p.restore();
}

// The height inside the 5-pixel frame is split into n equal parts with a 5-pixel slot in the
// middle of each. For n = 2 and a height of 42 the inner height is 32, so the slots are centred 13
// and 29 below the top.
void slotFace(QPainter& p, const QRectF& r, int n)
{
    face(p, r, 5);
    p.save();
    p.setBrush(colour::ink);
    p.setPen(Qt::NoPen);
    const double inner = r.height() - 10;
    for (int i = 0; i < n; ++i) {
        const double y = r.top() + 5 + inner * (i + 0.5) / n;
        p.drawRect(QRectF(r.left() + 10, y - 2.5, r.width() - 20, 5));
    }
    p.restore();
}

// A building surface (wall or ceiling) as a hatched strip.
void surface(QPainter& p, const QRectF& r)
{
    // A path rather than a plain rectangle, because hatch clips its lines to a path. The grey fill
    // has to come before the hatching or it would hide it.
    QPainterPath s;
    s.addRect(r);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(238, 238, 238));
    p.drawPath(s);
    p.restore();
    hatch(p, s, colour::building, 8, 1.1);
}

// Arrows fanning out from `from` in directions `angles` (degrees, 0 = right, y down).
void fan(QPainter& p, QPointF from, std::initializer_list<double> angles, double length,
         double width = 3)
{
    for (double a : angles) {
        const double r = a * M_PI / 180;
        // Every arrow has the same length and a head of 14 whatever the width. An angle of 90 with
        // length 90 from (298, 110) ends at (298, 200), straight below.
        arrow(p, from, from + QPointF(std::cos(r), std::sin(r)) * length, colour::air, width, 14);
    }
}

// Needs 64 free pixels above the box: 38 for the spigot and 26 more for the tail of the air arrow.
// With the box top at 78 the spigot begins at 40 and the arrow runs from 14 to 50, ending inside
// the spigot.
void plenum(QPainter& p, const QRectF& box, bool damper)
{
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    p.drawRect(box);
    const QRectF spigot(box.center().x() - 18, box.top() - 38, 36, 38);
    p.drawRect(spigot);
    // The tilted blade spans 16 pixels to either side of the spigot's centre, inside its half
    // width of 18, with a dot for the pivot.
    if (damper) {
        p.setPen(pen(colour::ink, 3));
        p.drawLine(spigot.center() + QPointF(-16, 8), spigot.center() + QPointF(16, -8));
        p.setBrush(colour::ink);
        p.drawEllipse(spigot.center(), 3, 3);
    }
    p.restore();
    arrow(p, QPointF(spigot.center().x(), spigot.top() - 26),
          QPointF(spigot.center().x(), spigot.top() + 10), colour::air, 3, 13);
}

// --- the devices ------------------------------------------------------------

void drawGrille(QPainter& p, bool doubleRow)
{
    const QRectF r(18, 46, 176, 112);
    face(p, r);
    const QRectF in = r.adjusted(9, 9, -9, -9);
    // The rear row goes in first, thinner and lighter, so that the horizontal blades painted next
    // lie over it.
    if (doubleRow)
        blades(p, in, 9, true, colour::metalDark, 1.6);
    blades(p, in, 6, false);
    surface(p, QRectF(232, 30, 16, 170));
    p.save();
    p.setPen(pen(colour::ink, 3));
    for (int i = 0; i < 5; ++i) {
        const double y = 70 + i * 18;
        // The blades start at 248, the right face of the wall strip (232 + 16). A single row is
        // drawn with a slight upward tilt, the double row level.
        p.drawLine(QPointF(248, y), QPointF(262, y - (doubleRow ? 0 : 4)));
    }
    p.restore();
    // The jets leave from y = 106, the middle of the five blades at 70 to 142. Side arrows are
    // shorter and thinner than the axis arrow; the double row adds a wider pair at 45°.
    fan(p, QPointF(268, 106), {0}, 110);
    fan(p, QPointF(268, 106), {-22, 22}, 96, 2);
    if (doubleRow)
        fan(p, QPointF(268, 106), {-45, 45}, 78, 1.8);
}

void drawGrilleWithDamper(QPainter& p)
{
    const QRectF r(18, 46, 176, 112);
    face(p, r);
    blades(p, r.adjusted(9, 9, -9, -9), 6, false);
    surface(p, QRectF(222, 30, 16, 170));
    p.save();
    p.setPen(pen(colour::ink, 3));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(238, 70 + i * 18), QPointF(252, 70 + i * 18));
    // Opposed blades of the damper behind the grille.
    p.setPen(pen(colour::metalDark.darker(130), 3));
    // The sign s alternates so that neighbouring blades tilt opposite ways: the first runs from
    // (205, 82) to (223, 70), the second from (205, 90) to (223, 102).
    for (int i = 0; i < 4; ++i) {
        const double y = 76 + i * 20, s = i % 2 ? 1 : -1;
        p.drawLine(QPointF(214 - 9, y - 6 * s), QPointF(214 + 9, y + 6 * s));
    }
    p.restore();
    fan(p, QPointF(258, 106), {0}, 115);
    fan(p, QPointF(258, 106), {-18, 18}, 100, 2);
}

// The `damper` flag decides both the blade in the spigot and the label below the box, so the two
// can't disagree. The grille plate starts at x = 302, where the box ends, and box, plate and jets
// are all centred on y = 120.
void drawGrilleOnBox(QPainter& p, bool perforated, bool damper)
{
    const QRectF r(18, 46, 176, 112);
    face(p, r);
    if (perforated)
        dots(p, r.adjusted(12, 12, -12, -12), 13, 3.2);
    else
        blades(p, r.adjusted(9, 9, -9, -9), 6, false);
    // Side section: box, grille, air.
    plenum(p, QRectF(230, 78, 72, 84), damper);
    p.save();
    p.setPen(pen(colour::ink, 2.6));
    p.setBrush(colour::metal);
    p.drawRect(QRectF(302, 72, 8, 96));
    p.restore();
    fan(p, QPointF(314, 120), {0}, 76);
    fan(p, QPointF(314, 120), {-25, 25}, 66, 2);
    text(p, QRectF(228, 166, 80, 28), damper ? QStringLiteral("КСР") : QStringLiteral("КСД"),
         font(20, true), Qt::AlignCenter);
}

// Here y is the underside of the ceiling and the strip lies in the 16 pixels above it. Parts that
// pass through the ceiling have to be painted afterwards to cover the hatching.
void ceilingSection(QPainter& p, double y, double x0, double x1)
{
    surface(p, QRectF(x0, y - 16, x1 - x0, 16));
}

void drawSquareDiffuser(QPainter& p)
{
    squarePlan(p, QRectF(22, 34, 150, 150), 3);
    ceilingSection(p, 70, 200, 396);
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    QPolygonF cone;
    // The wide edge lies on the ceiling's underside at y = 70. The duct stub below ends at 54, the
    // top of the ceiling strip, so the hatching stays visible between the two.
    cone << QPointF(268, 70) << QPointF(328, 70) << QPointF(316, 88) << QPointF(280, 88);
    p.drawPolygon(cone);
    p.drawRect(QRectF(280, 34, 36, 20));
    p.restore();
    arrow(p, QPointF(266, 80), QPointF(206, 80), colour::air, 3, 14);
    arrow(p, QPointF(330, 80), QPointF(392, 80), colour::air, 3, 14);
    arrow(p, QPointF(298, 110), QPointF(298, 190), colour::air, 1.8, 12);
}

// The universal kind gets one ring fewer to make room for a hub: with two rings the inner radius
// is about 31, which leaves the hub of 18 clear. It also gains an inner cone and a downward jet
// besides the two arrows along the ceiling.
void drawRoundDiffuser(QPainter& p, bool universal)
{
    roundPlan(p, QPointF(98, 110), 78, universal ? 2 : 3);
    if (universal) {
        p.save();
        p.setPen(pen(colour::ink, 2));
        p.setBrush(colour::metalDark);
        p.drawEllipse(QPointF(98, 110), 18, 18);
        p.restore();
    }
    ceilingSection(p, 64, 200, 396);
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    // The neck reaches down to the ceiling's underside at 64 and is painted after the strip, so it
    // appears to cut through it.
    p.drawRect(QRectF(282, 30, 32, 34));
    QPolygonF cone;
    cone << QPointF(262, 66) << QPointF(334, 66) << QPointF(318, 80) << QPointF(278, 80);
    p.drawPolygon(cone);
    if (universal) {
        QPolygonF inner;
        inner << QPointF(286, 84) << QPointF(310, 84) << QPointF(298, 104);
        p.drawPolygon(inner);
    }
    p.restore();
    arrow(p, QPointF(268, 76), QPointF(204, 76), colour::air, 3, 14);
    arrow(p, QPointF(328, 76), QPointF(392, 76), colour::air, 3, 14);
    if (universal) {
        fan(p, QPointF(298, 110), {90}, 90);
        // The side arrows lie 28° to either side of straight down, which is 90 here.
        fan(p, QPointF(298, 110), {62, 118}, 80, 2);
    }
}

// Without `panel` the dots fill only the middle 78 pixels of the front and the section shows a
// narrow outlet with three arrows; with it they fill 126 pixels and a wide plate blows through
// five shorter ones.
void drawVerticalDiffuser(QPainter& p, bool panel, bool ceilingJet)
{
    const QRectF r(22, 34, 150, 150);
    face(p, r, 8);
    dots(p, r.adjusted(panel ? 12 : 36, panel ? 12 : 36, panel ? -12 : -36, panel ? -12 : -36),
         panel ? 12 : 11, 2.6);
    ceilingSection(p, 64, 200, 396);
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    p.drawRect(QRectF(panel ? 236 : 262, 64, panel ? 124 : 72, 9));
    p.drawRect(QRectF(282, 30, 32, 34));
    p.restore();
    const double x0 = panel ? 250 : 272, x1 = panel ? 346 : 324;
    // The spacing is 24 for the panel (250 to 346) and 26 otherwise (272, 298, 324). The extra 0.1
    // keeps a rounding error in the running sum from losing the last arrow.
    for (double x = x0; x <= x1 + 0.1; x += (x1 - x0) / (panel ? 4 : 2))
        arrow(p, QPointF(x, 80), QPointF(x, panel ? 160 : 190), colour::air, panel ? 2.2 : 3, 12);
    // These arrows start at 238 and 358, which fits the ends of the panel's plate at 236 and 360.
    // The narrow outlet ends at 262 and 334, so using the flag without `panel` would need other
    // positions.
    if (ceilingJet) {
        arrow(p, QPointF(238, 80), QPointF(204, 80), colour::air, 2.6, 12);
        arrow(p, QPointF(358, 80), QPointF(392, 80), colour::air, 2.6, 12);
    }
}

void drawSwirl(QPainter& p, bool square, bool cone, int n, bool ceilingJet, bool hanging)
{
    const QPointF c(98, 110);
    if (square)
        face(p, QRectF(22, 34, 152, 152), 6);
    else {
        p.save();
        p.setPen(pen(colour::ink, 2.2));
        p.setBrush(colour::metal);
        p.drawEllipse(c, 78, 78);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 70, 70);
        p.restore();
    }
    // Slots begin outside the hub drawn next: at 30 around a hub of 22 with `cone`, at 18 around a
    // hub of 12 without. They end at 64, inside the white disc of radius 70.
    swirl(p, c, cone ? 30 : 18, 64, n);
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(cone ? colour::metalDark : colour::metal);
    p.drawEllipse(c, cone ? 22 : 12, cone ? 22 : 12);
    p.restore();
    ceilingSection(p, 46, 200, 396);
    // A hanging outlet sits 50 pixels below the ceiling's underside, a flush one right on it. The
    // neck, the jet and the side arrows all derive from this value, so they move along with it.
    const double panel = hanging ? 96 : 46;
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    p.drawRect(QRectF(284, 18, 28, panel - 18));
    p.drawRect(QRectF(258, panel, 80, 10));
    p.restore();
    // A swirling jet: a helix round the downward axis.
    QPainterPath helix;
    const double top = panel + 16, bottom = 210;
    for (int k = 0; k <= 120; ++k) {
        const double t = k / 120.0;
        // A sine of two full turns whose amplitude widens from 10 to 40 pixels, seen from the
        // side. At t = 1 the sine is zero again, so the curve ends on the axis x = 298, 14 pixels
        // above the arrow's tip.
        const QPointF pt(298 + (10 + 30 * t) * std::sin(t * 4 * M_PI),
                         top + (bottom - top - 14) * t);
        if (k == 0)
            helix.moveTo(pt);
        else
            helix.lineTo(pt);
    }
    p.save();
    p.setPen(pen(colour::air.lighter(130), 2));
    // Like the slots, the curve depends on the painter having no brush; otherwise its loops would
    // be filled.
    p.drawPath(helix);
    p.restore();
    arrow(p, QPointF(298, top - 4), QPointF(298, bottom), colour::air, 3.2, 16);
    if (ceilingJet) {
        arrow(p, QPointF(262, panel + 14), QPointF(206, panel + 14), colour::air, 2.6, 12);
        arrow(p, QPointF(334, panel + 14), QPointF(392, panel + 14), colour::air, 2.6, 12);
    }
}

// The slot count n sets both the height of the front and the width of the box in the section,
// while `sections` only adds the joint lines across the front.
void drawSlot(QPainter& p, int n, int sections, bool damper)
{
    // One slot gives a front 30 high, three give 54, ending at y = 76 and well clear of the
    // section below.
    const double frontH = 18 + 12 * n;
    slotFace(p, QRectF(14, 22, 372, frontH), n);
    if (sections > 1) {
        p.save();
        p.setPen(pen(colour::ink, 2.4));
        for (int i = 1; i < sections; ++i) {
            // Three sections put the joints at 138 and 262. The lines overshoot the front by 4
            // pixels at both ends so that they stand out from its frame.
            const double x = 14 + 372.0 * i / sections;
            p.drawLine(QPointF(x, 18), QPointF(x, 26 + frontH));
        }
        p.restore();
    }
    // Section through the ceiling: the plenum box (or the damper) above the slot.
    const double ceil = 166;
    surface(p, QRectF(16, ceil - 14, 368, 14));
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    // Room for a 15-pixel margin and 14 pixels per slot. With n = 2 the box is 58 wide, from 70 to
    // 128, and its slots lie at 85 to 92 and 99 to 106.
    const double w = 30 + 14 * n;
    if (damper) {
        p.drawRect(QRectF(70, ceil - 54, w, 54));
        p.setPen(pen(colour::ink, 3.4));
        // The blade's midpoint is (70 + w / 2, ceil - 32), where the pivot dot goes, so the blade
        // stays centred for any box width.
        p.drawLine(QPointF(74, ceil - 40), QPointF(66 + w, ceil - 24));
        p.setBrush(colour::ink);
        p.drawEllipse(QPointF(70 + w / 2, ceil - 32), 3, 3);
    } else {
        p.drawRect(QRectF(70, ceil - 64, w, 64));
        // The plenum box is fed from its side, so the spigot sits on the right wall and the supply
        // arrow points left into it. The damper variant has no spigot and takes its air from
        // above.
        p.drawRect(QRectF(70 + w, ceil - 56, 32, 26));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    // The marks straddle the underside of the ceiling, 3 pixels above and 3 below, so they show as
    // openings in the bottom of the box.
    for (int i = 0; i < n; ++i)
        p.drawRect(QRectF(70 + 15 + 14 * i, ceil - 3, 7, 6));
    p.restore();
    if (damper)
        arrow(p, QPointF(70 + w / 2, ceil - 96), QPointF(70 + w / 2, ceil - 58), colour::air, 3,
              13);
    else
        arrow(p, QPointF(70 + w + 80, ceil - 43), QPointF(70 + w + 36, ceil - 43), colour::air, 3,
              13);
    // The flat jet along the ceiling.
    arrow(p, QPointF(76 + w, ceil + 12), QPointF(384, ceil + 12), colour::air, 3.4, 16);
    text(p, QRectF(150, ceil + 22, 234, 30), QStringLiteral("плоская струя"), font(19),
         Qt::AlignCenter, colour::air.darker(120));
}

void drawNozzle(QPainter& p)
{
    p.save();
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(colour::metal);
    p.drawEllipse(QPointF(70, 110), 58, 58);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(70, 110), 30, 30);
    surface(p, QRectF(160, 40, 14, 140));
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(colour::metal);
    QPolygonF body;
    // The body narrows from 72 pixels at the wall to 32 at the outlet, symmetrical about the jet
    // axis y = 110.
    body << QPointF(174, 74) << QPointF(206, 74) << QPointF(240, 94) << QPointF(240, 126)
         << QPointF(206, 146) << QPointF(174, 146);
    p.drawPolygon(body);
    p.restore();
    // A straight axis, given as a path because that is what arrowPath takes.
    QPainterPath axis;
    axis.moveTo(242, 110);
    axis.lineTo(392, 110);
    p.save();
    QColor env = colour::airLight;
    env.setAlpha(150);
    p.setPen(Qt::NoPen);
    p.setBrush(env);
    QPolygonF cone;
    // The jet's envelope opens from 28 to 64 pixels in height. It is painted before the axis arrow
    // so that the arrow stays on top.
    cone << QPointF(242, 96) << QPointF(392, 78) << QPointF(392, 142) << QPointF(242, 124);
    p.drawPolygon(cone);
    p.restore();
    arrowPath(p, axis, colour::air, 3.6, 18);
}

// Louvred nozzle: the front with its louvres, the jet kind beside it.
void drawLouvreNozzle(QPainter& p, int kind)
{
    const QRectF r(22, 40, 140, 140);
    face(p, r, 8);
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(r.center(), 52, 52);
    p.restore();
    // The blades end 40 from the centre and the outermost lie 80 / 3, about 27, above and below
    // it. Their ends are therefore about 48 from the centre, inside the circle of 52, even though
    // the corners of the rectangle are not.
    blades(p, QRectF(r.center().x() - 40, r.center().y() - 40, 80, 80), 5, false, colour::ink, 2.4);
    // Kind 0 is mounted under a ceiling, so its outlet moves up to 16 pixels below the underside
    // at 66. The other kinds blow from a wall at mid height.
    const QPointF o(226, kind == 0 ? 82 : 110);
    if (kind == 0) {
        ceilingSection(p, 66, 190, 396);
    } else {
        surface(p, QRectF(190, 40, 14, 150));
    }
    p.save();
    p.setPen(pen(colour::ink, 2));
    p.setBrush(colour::metal);
    p.drawRect(QRectF(204, o.y() - 22, 22, 44));
    p.restore();
    // The spread of the side arrows tells the kinds apart: 6° for kind 4, 20° for kind 6, 30° and
    // 55° for kind 7, while the axis arrow shortens from 160 to 150 and 130. Kind 0 takes the
    // default branch; a new kind would land there too, but with a wall instead of the ceiling.
    switch (kind) {
    case 4:
        fan(p, o, {0}, 160, 3.6);
        fan(p, o, {-6, 6}, 150, 1.8);
        break;
    case 6:
        fan(p, o, {0}, 150);
        fan(p, o, {-20, 20}, 140, 2.4);
        break;
    case 7:
        fan(p, o, {0}, 130, 2.4);
        fan(p, o, {-30, 30, -55, 55}, 115, 2.4);
        break;
    default:
        // The main arrow stays between 6 and 14 pixels below the ceiling, to show a jet that
        // clings to it.
        arrow(p, o + QPointF(0, -10), QPointF(392, 80), colour::air, 3.4, 16);
        fan(p, o, {12}, 130, 1.8);
        break;
    }
}

void drawDamper(QPainter& p)
{
    const QRectF r(18, 46, 176, 112);
    face(p, r, 10);
    const QRectF in = r.adjusted(10, 10, -10, -10);
    p.save();
    p.setPen(pen(colour::ink, 1.6));
    p.setBrush(colour::metal);
    for (int i = 0; i < 4; ++i) {
        // The opening is 92 high, so each of the four blades has 23 pixels, of which 17 are metal
        // and 3 are left free above and below.
        const double h = in.height() / 4;
        p.drawRect(QRectF(in.left(), in.top() + i * h + 3, in.width(), h - 6));
    }
    // The handle of the blades.
    p.setPen(pen(colour::ink, 3));
    p.drawLine(QPointF(194, 102), QPointF(214, 102));
    p.drawLine(QPointF(214, 102), QPointF(224, 84));
    p.restore();
    // Section: opposed blades in the duct.
    p.save();
    p.setPen(pen(colour::ink, 2.2));
    p.drawLine(QPointF(240, 52), QPointF(396, 52));
    p.drawLine(QPointF(240, 164), QPointF(396, 164));
    p.setPen(pen(colour::ink, 4));
    for (int i = 0; i < 4; ++i) {
        // Blades pivot at 66, 94, 122 and 150, evenly placed between the duct walls at 52 and 164.
        // The alternating sign turns neighbours in opposite directions.
        const double y = 66 + i * 28, s = i % 2 ? 1 : -1;
        p.drawLine(QPointF(318 - 11, y + 8 * s), QPointF(318 + 11, y - 8 * s));
        p.setBrush(colour::ink);
        p.drawEllipse(QPointF(318, y), 2.5, 2.5);
    }
    p.restore();
    arrow(p, QPointF(248, 108), QPointF(296, 108), colour::air, 3, 14);
    arrow(p, QPointF(340, 108), QPointF(392, 108), colour::air, 3, 14);
    text(p, QRectF(240, 168, 156, 30), QStringLiteral("b = 0…60°"), font(19, false, true),
         Qt::AlignCenter);
}

void drawRoundValve(QPainter& p, bool backDraft)
{
    p.save();
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(colour::metal);
    p.drawEllipse(QPointF(80, 110), 62, 62);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(80, 110), 52, 52);
    p.setBrush(colour::metalDark);
    if (backDraft) {
        // drawPie takes sixteenths of a degree and counts anticlockwise from three o'clock.
        // Starting at 90° for 180° gives the left flap, starting at -90° the right one, both
        // within the opening of radius 52.
        p.drawPie(QRectF(28, 58, 104, 104), 90 * 16, 180 * 16);
        p.setBrush(colour::metal);
        p.drawPie(QRectF(28, 58, 104, 104), -90 * 16, 180 * 16);
        p.setPen(pen(colour::ink, 3));
        p.drawLine(QPointF(80, 54), QPointF(80, 166));
    } else {
        // A flattened ellipse, 50 by 18, shows the round disc turned partly open; the line through
        // it is the shaft.
        p.drawEllipse(QPointF(80, 110), 50, 18);
        p.setPen(pen(colour::ink, 3));
        p.drawLine(QPointF(80, 40), QPointF(80, 180));
    }
    // Section of the duct with the disc or the flaps.
    p.setPen(pen(colour::ink, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(176, 56), QPointF(396, 56));
    p.drawLine(QPointF(176, 164), QPointF(396, 164));
    p.setPen(pen(colour::ink, 4.5));
    if (backDraft) {
        // Both flaps hinge at (286, 110) and swing towards larger x, the same way as the air
        // arrows.
        p.drawLine(QPointF(286, 110), QPointF(318, 70));
        p.drawLine(QPointF(286, 110), QPointF(318, 150));
        p.setPen(pen(colour::ink, 3));
        p.drawLine(QPointF(286, 58), QPointF(286, 162));
    } else {
        // The disc is centred on (286, 110), where the shaft starts. The shaft passes the duct
        // wall at y = 56 and ends in a handle at 30.
        p.drawLine(QPointF(268, 146), QPointF(304, 74));
        p.setPen(pen(colour::ink, 3));
        p.drawLine(QPointF(286, 110), QPointF(286, 30));
        p.drawLine(QPointF(286, 30), QPointF(318, 30));
    }
    p.restore();
    arrow(p, QPointF(184, 110), QPointF(250, 110), colour::air, 3, 14);
    arrow(p, QPointF(328, 110), QPointF(392, 110), colour::air, 3, 14);
}

// `file` carries no extension; devicePictures appends it. `draw` receives a painter set up by
// render and works in the full 400×288 frame.
struct Device {
    QString file, title, subtitle;
    Draw draw;
};

// The font at `px` or smaller, so that the text fits the width.
QFont fitted(const QString& t, double px, bool bold, double width)
{
    QFont f = font(px, bold);
    // Steps down one pixel at a time and stops at 10, so a text that is still too wide at that
    // size is returned at 10 and may exceed the width.
    while (px > 10 && QFontMetricsF(f).horizontalAdvance(t) > width)
        f = font(--px, bold);
    return f;
}

QImage render(const Device& d)
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    d.draw(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 243, 247));
    // Painted after the drawing on purpose: the band covers whatever strayed below y = 226 and
    // keeps the caption readable.
    p.drawRect(QRectF(0, kBand, kW, kH - kBand));
    p.setPen(pen(colour::brand, 3));
    p.drawLine(QPointF(0, kBand), QPointF(kW, kBand));
    text(p, QRectF(14, kBand + 2, kW - 28, 34), d.title, fitted(d.title, 29, true, kW - 28),
         Qt::AlignLeft | Qt::AlignVCenter, colour::ink);
    text(p, QRectF(14, kBand + 34, kW - 28, 26), d.subtitle, fitted(d.subtitle, 18, false, kW - 28),
         Qt::AlignLeft | Qt::AlignVCenter, colour::ink);
    return img;
}

// Functions that need flags are wrapped in lambdas, the others are passed directly. File names
// have to be unique, because a repeated one would overwrite the earlier picture. Type pictures
// reuse the device functions, so a change to one of those shows in both.
std::vector<Device> devices()
{
    using S = QString;
    return {
        {S("rvs"), S("РВС"), S("решетка, один ряд лопаток"),
         [](QPainter& p) { drawGrille(p, false); }},
        {S("rvd"), S("РВД"), S("решетка, два ряда лопаток, A x B"),
         [](QPainter& p) { drawGrille(p, true); }},
        {S("rvo"), S("РВО"), S("решетка с регулятором расхода"), drawGrilleWithDamper},
        {S("rp"), S("РП"), S("решетка перфорированная на КСД"),
         [](QPainter& p) { drawGrilleOnBox(p, true, false); }},
        {S("rvk"), S("РВК"), S("решетка на КСД или КСР"),
         [](QPainter& p) { drawGrilleOnBox(p, false, true); }},
        {S("dpk"), S("ДПК"), S("диффузор квадратный, 1–4 стороны"), drawSquareDiffuser},
        {S("dpr"), S("ДПР"), S("диффузор круглый"),
         [](QPainter& p) { drawRoundDiffuser(p, false); }},
        {S("dpu"), S("ДПУ"), S("диффузор универсальный"),
         [](QPainter& p) { drawRoundDiffuser(p, true); }},
        {S("dpv"), S("ДПВ"), S("диффузор с вертикальной струей"),
         [](QPainter& p) { drawVerticalDiffuser(p, false, false); }},
        {S("yuve1"), S("1ЮВЭ"), S("вихревой, ниже потолка"),
         [](QPainter& p) { drawSwirl(p, false, false, 12, false, true); }},
        {S("yuvch"), S("ЮВЧ"), S("вихревой с регулятором формы струи"),
         [](QPainter& p) { drawSwirl(p, true, true, 16, false, true); }},
        {S("yuvm"), S("ЮВМ"), S("вихревой, на потолок"),
         [](QPainter& p) { drawSwirl(p, false, true, 8, true, false); }},
        {S("yuve2"), S("2ЮВЭ"), S("вихревой, на потолок"),
         [](QPainter& p) { drawSwirl(p, true, false, 12, true, false); }},
        {S("shd1"), S("ЩД-1ЗУТ"), S("щелевой диффузор, 1 щель"),
         [](QPainter& p) { drawSlot(p, 1, 1, false); }},
        {S("shd2"), S("ЩД-2ЗМТ"), S("щелевой диффузор, 2 щели"),
         [](QPainter& p) { drawSlot(p, 2, 1, false); }},
        {S("shd3"), S("ЩД-3ЗФТ"), S("щелевой диффузор, 3 щели"),
         [](QPainter& p) { drawSlot(p, 3, 1, false); }},
        {S("zuk"), S("1ЗУК-25"), S("щелевой, секции по 500 мм"),
         [](QPainter& p) { drawSlot(p, 1, 3, false); }},
        {S("shl"), S("ЩЛ"), S("щель линейная с регулятором"),
         [](QPainter& p) { drawSlot(p, 1, 1, true); }},
        {S("skr"), S("СКР"), S("сопло круглое"), drawNozzle},
        {S("zhsn4"), S("ЖСН, вид струи 4"), S("компактная струя"),
         [](QPainter& p) { drawLouvreNozzle(p, 4); }},
        {S("zhsn6"), S("ЖСН, вид струи 6"), S("коническая струя"),
         [](QPainter& p) { drawLouvreNozzle(p, 6); }},
        {S("zhsn7"), S("ЖСН, вид струи 7"), S("веерная струя"),
         [](QPainter& p) { drawLouvreNozzle(p, 7); }},
        {S("zhsn_nastil"), S("1ЖСН М настил."), S("настилающаяся струя"),
         [](QPainter& p) { drawLouvreNozzle(p, 0); }},
        {S("kvr"), S("КВР"), S("клапан регулирующий, A x B"), drawDamper},
        {S("kdr"), S("КДР"), S("дроссель-клапан круглый"),
         [](QPainter& p) { drawRoundValve(p, false); }},
        {S("kop"), S("КОП"), S("клапан обратный"), [](QPainter& p) { drawRoundValve(p, true); }},
        {S("ppv"), S("ППВ"), S("панель перфорированная"),
         [](QPainter& p) { drawVerticalDiffuser(p, true, false); }},
        {S("ppn"), S("ППН"), S("перфорированная, с настилом струи"),
         [](QPainter& p) { drawVerticalDiffuser(p, true, true); }},
        // Type pictures: one drawing that stands for the type.
        {S("tip_reshetki"), S("Решетки"), S("однорядные, двухрядные, перфорированные"),
         [](QPainter& p) { drawGrille(p, true); }},
        {S("tip_diffuzory"), S("Диффузоры потолочные"), S("квадратные и круглые"),
         drawSquareDiffuser},
        {S("tip_vihrevye"), S("Диффузоры вихревые"), S("закрученная струя"),
         [](QPainter& p) { drawSwirl(p, true, false, 12, false, false); }},
        {S("tip_schelevye"), S("Щелевые"), S("длина задается в мм"),
         [](QPainter& p) { drawSlot(p, 2, 1, false); }},
        {S("tip_sopla"), S("Сопла"), S("дальнобойные струи"), drawNozzle},
        {S("tip_klapany"), S("Клапаны"), S("только потери давления и шум"), drawDamper},
        {S("tip_paneli"), S("Панели перфорированные"), S("вертикальная струя"),
         [](QPainter& p) { drawVerticalDiffuser(p, true, false); }},
    };
}

} // namespace

std::vector<Picture> devicePictures()
{
    std::vector<Picture> out;
    // The table is a temporary that ends with the loop, so the callback captures its own copy of
    // the entry; a reference would dangle by the time the picture is drawn.
    for (const Device& d : devices())
        out.push_back({d.file + QStringLiteral(".jpg"), [d] { return render(d); }});
    return out;
}

} // namespace vindral::pictures

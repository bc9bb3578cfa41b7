// The supply-scheme pictures: a vertical section of the room module with the
// device, the jet, the hatched occupied zone and the dimensions the scheme's
// input panel asks for. Drawn at 578×386, shown at half that size.

#include "paint.h"
#include "pictures.h"

#include <QFontMetricsF>

#include <cmath>
#include <functional>

namespace vindral::pictures {

namespace {

// Each scheme function paints a fresh image back to front: the room shell, the occupied zone, the
// jets, the air device over the jets' starts, then labels, dimensions and the title. That order
// matters, because fills and the white patches behind labels cover whatever lies beneath them. The
// helpers share no state except the painter passed to them and the pixel constants below, so
// moving a constant shifts the shell, jets and dimensions together. A table at the end pairs file
// names with these functions, and nothing is painted until an entry's draw is called.
constexpr int kW = 578, kH = 386;
constexpr double kCeil = 72, kFloor = 318; // inner faces of ceiling and floor
// The section is 310 px wide and 246 px high between its inner faces, with y growing downwards.
// The margins left over hold the dimension lines, at x = 45, 98 and 480 and at y = 352 and about
// 50.
constexpr double kX0 = 130, kX1 = 440;     // module (or room) ends
constexpr double kZone = 218;              // top of the occupied zone
constexpr double kCx = (kX0 + kX1) / 2;

// Chooses how the section closes at kX0 and kX1: solid walls at both ends, a wall on the left
// only, or no walls but dash-dotted boundary lines.
enum class Ends { Walls, LeftWall, Module };

void title(QPainter& p, const QString& letter, const QString& note = {})
{
    const QFont big = font(28, true);
    text(p, QRectF(12, 4, 300, 36), QStringLiteral("Схема ") + letter, big,
         Qt::AlignLeft | Qt::AlignVCenter);
    if (!note.isEmpty())
        text(p, QRectF(14, 36, 200, 24), note, font(18), Qt::AlignLeft | Qt::AlignVCenter);
}

// Goes first on the blank image, since its slab fill would hide anything already drawn there.
void room(QPainter& p, Ends ends)
{
    // Without walls the slabs run 34 px past each end, from x = 96 to 474, so the room visibly
    // continues. With walls, 14 px equals the wall thickness and makes the outer corners flush.
    const double ext = ends == Ends::Module ? 34 : 14;
    QPainterPath slabs;
    slabs.addRect(QRectF(kX0 - ext, kCeil - 14, kX1 - kX0 + 2 * ext, 14));
    slabs.addRect(QRectF(kX0 - ext, kFloor, kX1 - kX0 + 2 * ext, 14));
    if (ends != Ends::Module)
        slabs.addRect(QRectF(kX0 - 14, kCeil - 14, 14, kFloor - kCeil + 28));
    if (ends == Ends::Walls)
        slabs.addRect(QRectF(kX1, kCeil - 14, 14, kFloor - kCeil + 28));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    // Walls and slabs overlap in 14 px squares at the corners. A painter path fills by the
    // odd-even rule, which would leave those squares empty, so simplified() merges the rectangles
    // first.
    p.drawPath(slabs.simplified());
    p.restore();
    hatch(p, slabs, colour::building, 9, 1.2);
    p.save();
    p.setPen(pen(colour::building.darker(140), 2.5));
    p.drawLine(QPointF(kX0 - ext, kCeil), QPointF(kX1 + ext, kCeil));
    p.drawLine(QPointF(kX0 - ext, kFloor), QPointF(kX1 + ext, kFloor));
    if (ends != Ends::Module)
        p.drawLine(QPointF(kX0, kCeil), QPointF(kX0, kFloor));
    if (ends == Ends::Walls)
        p.drawLine(QPointF(kX1, kCeil), QPointF(kX1, kFloor));
    if (ends == Ends::Module) {
        // Boundaries of the room module: the neighbouring modules repeat it.
        p.setPen(pen(colour::building, 1.6, Qt::DashDotLine));
        p.drawLine(QPointF(kX0, kCeil), QPointF(kX0, kFloor));
        p.drawLine(QPointF(kX1, kCeil), QPointF(kX1, kFloor));
    }
    p.restore();
}

// Comes after room() and before the jets, which are translucent and let the hatching show through
// where they enter the zone.
void zone(QPainter& p)
{
    QPainterPath z;
    // The 1 px inset at the sides and bottom keeps the fill from covering the middle of the wall
    // and floor lines.
    z.addRect(QRectF(kX0 + 1, kZone, kX1 - kX0 - 2, kFloor - kZone - 1));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 232));
    p.drawPath(z);
    p.restore();
    hatch(p, z, QColor(colour::zone.red(), colour::zone.green(), colour::zone.blue(), 150), 14,
          1.4);
    p.save();
    p.setPen(pen(colour::zone, 2.2, Qt::DashLine));
    p.drawLine(QPointF(kX0, kZone), QPointF(kX1, kZone));
    p.restore();
    textOnLine(p, QPointF(kCx, kFloor - 24), QStringLiteral("обслуживаемая зона"), font(19, true),
               colour::zone.darker(130));
}

// A jet: a light envelope widening along the axis, then the axis with its arrow.
void jet(QPainter& p, const QPainterPath& axis, double w0 = 8, double w1 = 40, bool dashed = false)
{
    const int steps = 64;
    QPolygonF left, right;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF pt = axis.pointAtPercent(t);
        const double a = axis.angleAtPercent(t) * M_PI / 180; // counter-clockwise, y up
        // The direction of travel on screen is (cos a, -sin a), so this vector is perpendicular to
        // it. For a jet going right, a = 0 gives (0, 1), straight down.
        const QPointF normal(std::sin(a), std::cos(a));
        // Half the local width, applied to both sides of the axis. With widths 6 and 34, halfway
        // along gives 20 / 2 = 10 px each way.
        const double w = (w0 + (w1 - w0) * t) / 2;
        left << pt + normal * w;
        // Prepending reverses this side, so that joining the two lists walks out along one edge
        // and back along the other. Appending would make the outline cross itself.
        right.prepend(pt - normal * w);
    }
    p.save();
    QColor env = colour::airLight;
    env.setAlpha(dashed ? 90 : 160);
    p.setPen(Qt::NoPen);
    p.setBrush(env);
    p.drawPolygon(left + right);
    p.restore();
    // arrowPath() takes no pen style, so the dashed form builds its own shaft and adds the head
    // separately.
    if (dashed) {
        const double len = axis.length();
        QPainterPath shaft;
        shaft.moveTo(axis.pointAtPercent(0));
        // The shaft ends 10 px before the tip, under the 15 px head, so no dash reaches the point.
        // It is resampled as 60 short straight pieces up to that fraction of the path.
        const double cut = axis.percentAtLength(len - 10);
        for (int i = 1; i <= 60; ++i)
            shaft.lineTo(axis.pointAtPercent(cut * i / 60));
        p.save();
        p.setPen(pen(colour::air, 2.4, Qt::DashLine));
        p.drawPath(shaft);
        p.restore();
        // The heading comes from the last 2 px of the axis, which follows the end of a curve
        // closely.
        const QPointF tip = axis.pointAtPercent(1),
                      before = axis.pointAtPercent(axis.percentAtLength(len - 2));
        // With y down, atan2 gives the angles arrowHead() expects: a jet falling straight down has
        // dx = 0, dy = 2 and yields 90.
        arrowHead(p, tip, std::atan2(tip.y() - before.y(), tip.x() - before.x()) * 180 / M_PI,
                  colour::air, 15);
    } else {
        arrowPath(p, axis, colour::air, 3.6, 18);
    }
}

// Call it after the jets, so that the label's white patch interrupts them and not the other way
// round.
void result(QPainter& p, QPointF at, const QString& label)
{
    textOnLine(p, at, label, font(22, true, true), colour::air.darker(120));
}

// Plan of the module, for the width b that the section cannot show.
void plan(QPainter& p, bool wallDevice)
{
    // Sits right of the module and ends at y = 152, above the h_оз dimension that starts at y =
    // 218 in the same margin.
    const QRectF r(482, 98, 68, 54);
    p.save();
    p.setPen(pen(colour::ink, 1.8));
    p.setBrush(QColor(248, 248, 248));
    p.drawRect(r);
    p.setBrush(colour::ink);
    // A wall device blows one way into the room from the left edge; otherwise a central device
    // blows in four directions.
    if (wallDevice) {
        p.drawRect(QRectF(r.left() - 2, r.center().y() - 7, 5, 14));
        p.restore();
        arrow(p, QPointF(r.left() + 6, r.center().y()), QPointF(r.left() + 40, r.center().y()),
              colour::air, 2.2, 10);
    } else {
        p.drawRect(QRectF(r.center().x() - 5, r.center().y() - 5, 10, 10));
        p.restore();
        const QPointF c = r.center();
        // The sideways arrows reach 28 px of the 34 px half-width and the vertical ones 22 of 27,
        // so the heads stay inside the outline.
        arrow(p, c + QPointF(8, 0), c + QPointF(28, 0), colour::air, 2, 9);
        arrow(p, c - QPointF(8, 0), c - QPointF(28, 0), colour::air, 2, 9);
        arrow(p, c + QPointF(0, 8), c + QPointF(0, 22), colour::air, 2, 9);
        arrow(p, c - QPointF(0, 8), c - QPointF(0, 22), colour::air, 2, 9);
    }
    const QFont f = font(21, true, true);
    textOnLine(p, QPointF(r.center().x(), r.bottom() + 16), QStringLiteral("a"), f);
    textOnLine(p, QPointF(r.right() + 14, r.center().y()), QStringLiteral("b"), f);
    text(p, QRectF(r.left() - 6, r.top() - 26, r.width() + 12, 22), QStringLiteral("план"),
         font(16), Qt::AlignCenter, colour::building.darker(130));
}

// A grille on the left wall at height y.
void wallGrille(QPainter& p, double y)
{
    p.save();
    p.setPen(pen(colour::ink, 1.8));
    p.setBrush(colour::metal);
    // The front edge lies at kX0 + 10, and wall jets start at kX0 + 12, just clear of it.
    p.drawRect(QRectF(kX0 - 2, y - 13, 12, 26));
    // Gives three slats, at y - 8, y - 2.5 and y + 3; the next would be at y + 8.5, past the
    // limit.
    for (double yy = y - 8; yy <= y + 8; yy += 5.5)
        p.drawLine(QPointF(kX0, yy), QPointF(kX0 + 10, yy));
    p.restore();
}

// A diffuser hanging on its duct below the ceiling, outlet at y.
void hangingDiffuser(QPainter& p, double y)
{
    p.save();
    p.setPen(pen(colour::ink, 1.8));
    p.setBrush(colour::metal);
    // The duct fills the gap between the ceiling and the 10 px high cone, so y must be more than
    // kCeil + 10. At y = 121.2 it is 39.2 px long.
    p.drawRect(QRectF(kCx - 9, kCeil, 18, y - kCeil - 10));
    QPolygonF d;
    d << QPointF(kCx - 9, y - 10) << QPointF(kCx + 9, y - 10) << QPointF(kCx + 26, y)
      << QPointF(kCx - 26, y);
    p.drawPolygon(d);
    p.restore();
}

// The body reaches 9 px below the ceiling, which is why callers use kCeil + 9 as the outlet
// height. The stub above it covers the slab's hatching, so room() must already have run.
void ceilingDiffuser(QPainter& p)
{
    p.save();
    p.setPen(pen(colour::ink, 1.8));
    p.setBrush(colour::metal);
    QPolygonF d;
    d << QPointF(kCx - 30, kCeil) << QPointF(kCx + 30, kCeil) << QPointF(kCx + 18, kCeil + 9)
      << QPointF(kCx - 18, kCeil + 9);
    p.drawPolygon(d);
    p.drawRect(QRectF(kCx - 12, kCeil - 14, 24, 14));
    p.restore();
}

// Dashed extension from a point to the dimension line at x.
void extension(QPainter& p, QPointF from, double x)
{
    p.save();
    p.setPen(pen(colour::ink, 1.2, Qt::DashLine));
    // Meant for points right of x: the line runs leftwards and passes the dimension line by 12 px.
    p.drawLine(from, QPointF(x - 12, from.y()));
    p.restore();
}

QImage schemeA()
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Walls);
    zone(p);
    const double y = kCeil + 16;
    // A cooled jet may leave the ceiling earlier.
    QPainterPath drop;
    // Starts at kX0 + 150, the same point where the X_отр dimension below ends; change both
    // together.
    drop.moveTo(kX0 + 150, y + 2);
    drop.cubicTo(kX0 + 190, y + 10, kX0 + 212, y + 60, kX0 + 215, kZone);
    jet(p, drop, 10, 30, true);
    QPainterPath axis;
    axis.moveTo(kX0 + 12, y);
    axis.lineTo(kX1 - 70, y);
    // Turns down 22 px from the right wall. The envelope is at most 34 px wide, 17 on each side,
    // so it stays 5 px clear of the wall.
    axis.cubicTo(kX1 - 30, y, kX1 - 22, y + 30, kX1 - 22, y + 70);
    axis.lineTo(kX1 - 22, kZone);
    jet(p, axis, 6, 34);
    wallGrille(p, y);
    result(p, QPointF(kX1 - 58, kZone - 26), QStringLiteral("V_x"));
    dimH(p, kX0, kX1, 352, QStringLiteral("a"));
    dimH(p, kX0, kX0 + 150, 48, QStringLiteral("X_отр"), 20);
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    title(p, QStringLiteral("А"));
    return img;
}

QImage schemeB()
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Walls);
    zone(p);
    // The outlet is at three quarters of the room height: 318 - 0.75 * 246 = 133.5.
    const double y = kFloor - 0.75 * (kFloor - kCeil);
    const double alpha = 22 * M_PI / 180;
    const QPointF start(kX0 + 12, y);
    // Where a straight line at α below the horizontal meets the zone: 84.5 / tan 22° is about 209
    // px, so the entry lies near x = 351. The curve's end and the X_в dimension both follow from
    // it.
    const double dx = (kZone - y) / std::tan(alpha);
    const QPointF entry(start.x() + dx, kZone);
    // Reference line and the angle α.
    p.save();
    p.setPen(pen(colour::ink, 1.4, Qt::DashLine));
    p.drawLine(start, start + QPointF(150, 0));
    p.setPen(pen(colour::ink, 1.8));
    const double r = 92;
    // Qt counts arcs in sixteenths of a degree from three o'clock, and a negative span runs
    // clockwise, here downwards. The 22 must match alpha above.
    p.drawArc(QRectF(start.x() - r, y - r, 2 * r, 2 * r), 0, int(-22 * 16));
    p.restore();
    QPainterPath axis;
    axis.moveTo(start);
    // The first control point lies on the α line, so the jet leaves at exactly that angle. The
    // second makes it steeper at the entry, about 28°, so the jet sags.
    axis.cubicTo(start + QPointF(dx * 0.4, dx * 0.4 * std::tan(alpha)),
                 entry - QPointF(dx * 0.25, dx * 0.33 * std::tan(alpha)), entry);
    jet(p, axis, 6, 32);
    text(p, QRectF(start.x() + r + 8, y + 2, 30, 30), QStringLiteral("α"), font(24, true, true),
         Qt::AlignCenter);
    wallGrille(p, y);
    result(p, entry + QPointF(26, -22), QStringLiteral("V_x"));
    dimH(p, kX0, kX1, 352, QStringLiteral("a"));
    dimH(p, kX0, entry.x(), kZone + 28, QStringLiteral("X_в"), 20);
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 98, y, kFloor, QStringLiteral("h_0"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    plan(p, true);
    title(p, QStringLiteral("Б"));
    return img;
}

QImage schemeV()
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Walls);
    zone(p);
    const double y = kFloor - 0.82 * (kFloor - kCeil);
    QPainterPath axis;
    axis.moveTo(kX0 + 12, y);
    // Rises from the grille to run under the ceiling, then turns down near the right wall and
    // stops 6 px above the zone.
    axis.cubicTo(kX0 + 120, y - 8, kX1 - 90, kCeil + 16, kX1 - 55, kCeil + 22);
    axis.cubicTo(kX1 - 22, kCeil + 32, kX1 - 20, kCeil + 80, kX1 - 22, kZone - 6);
    jet(p, axis, 6, 34);
    // The air comes back through the occupied zone.
    QPainterPath back;
    back.moveTo(kX1 - 40, kZone + 30);
    back.cubicTo(kX1 - 120, kZone + 48, kX0 + 120, kZone + 48, kX0 + 45, kZone + 18);
    // Turns the return flow upwards at the left, ending 23 px below the grille, so the circulation
    // reads as a loop.
    back.cubicTo(kX0 + 25, kZone + 8, kX0 + 25, y + 60, kX0 + 40, y + 36);
    arrowPath(p, back, colour::air.darker(110), 2.4, 15);
    wallGrille(p, y);
    result(p, QPointF(kCx, kZone + 22), QStringLiteral("V_обр"));
    dimH(p, kX0, kX1, 352, QStringLiteral("a"));
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 98, y, kFloor, QStringLiteral("h_0"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    plan(p, true);
    title(p, QStringLiteral("В"));
    return img;
}

QImage schemeG()
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Module);
    zone(p);
    const double y = kFloor - 0.8 * (kFloor - kCeil);
    QPainterPath axis;
    // Starts 4 px below the outlet and widens from 30 to 100 px, centred on the diffuser.
    axis.moveTo(kCx, y + 4);
    axis.lineTo(kCx, kZone);
    jet(p, axis, 30, 100);
    hangingDiffuser(p, y);
    result(p, QPointF(kCx + 72, kZone - 22), QStringLiteral("V_x"));
    extension(p, QPointF(kCx - 28, y), 98);
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 98, y, kFloor, QStringLiteral("h_0"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    title(p, QStringLiteral("Г"));
    return img;
}

// Draws a mirrored pair of jets that spread along the ceiling and turn down at the module ends. y0
// is the outlet height and matters only with fromBelow, where the jets first climb from the
// diffuser's rim to the ceiling.
void ceilingJets(QPainter& p, double y0, bool fromBelow, bool dashed)
{
    for (int side : {-1, 1}) {
        QPainterPath axis;
        // Every x is written as an offset from kCx times s, so one set of numbers serves both
        // sides.
        const double s = side;
        if (fromBelow) {
            axis.moveTo(kCx + s * 26, y0 - 4);
            axis.cubicTo(kCx + s * 50, y0 - 10, kCx + s * 50, kCeil + 13, kCx + s * 84, kCeil + 12);
        } else {
            axis.moveTo(kCx + s * 30, kCeil + 10);
        }
        axis.lineTo(kCx + s * (kX1 - kCx - 60), kCeil + 12);
        // The descent is 137 px from the centre, 18 px inside the boundary; the 26 px envelope
        // leaves 5 px free.
        axis.cubicTo(kCx + s * (kX1 - kCx - 24), kCeil + 12, kCx + s * (kX1 - kCx - 18), kCeil + 40,
                     kCx + s * (kX1 - kCx - 18), kCeil + 80);
        axis.lineTo(kCx + s * (kX1 - kCx - 18), kZone);
        jet(p, axis, 6, 26, dashed);
    }
}

// Draws both variants of the scheme. On the ceiling the outlet height equals the room height, so a
// caption replaces the h_0 dimension and its extension line.
QImage schemeD(bool onCeiling)
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Module);
    zone(p);
    const double y = onCeiling ? kCeil + 9 : kFloor - 0.8 * (kFloor - kCeil);
    // On the left a cooled jet that leaves the ceiling early.
    QPainterPath drop;
    // 72 px left of the centre, matching the X_отр dimension below, which is measured from the
    // device axis.
    drop.moveTo(kCx - 72, kCeil + 13);
    drop.cubicTo(kCx - 90, kCeil + 18, kCx - 98, kCeil + 70, kCx - 100, kZone);
    jet(p, drop, 8, 22, true);
    ceilingJets(p, y, !onCeiling, false);
    if (onCeiling) {
        ceilingDiffuser(p);
        textOnLine(p, QPointF(kCx, kCeil + 58), QStringLiteral("h_0 = h"), font(22, true, true));
    } else {
        hangingDiffuser(p, y);
        extension(p, QPointF(kCx - 28, y), 98);
        dimV(p, 98, y, kFloor, QStringLiteral("h_0"));
    }
    result(p, QPointF(kX1 - 62, kZone - 24), QStringLiteral("V_x"));
    dimH(p, kX0, kX1, 352, QStringLiteral("a"));
    // This span is only 72 px, against 150 in scheme А, so the label goes above the line instead
    // of into a gap.
    dimH(p, kCx - 72, kCx, 52, QStringLiteral("X_отр"), 20, true);
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    plan(p, false);
    title(p, QStringLiteral("Д"),
          onCeiling ? QStringLiteral("ВР на потолке") : QStringLiteral("ВР ниже потолка"));
    return img;
}

QImage schemeJ()
{
    QImage img = blank(kW, kH);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    room(p, Ends::Module);
    zone(p);
    // The spreading jets are dashed and painted first, leaving the wide downward jet on top as the
    // main one; its speed is what V_x marks.
    ceilingJets(p, kCeil + 9, false, true);
    QPainterPath axis;
    axis.moveTo(kCx, kCeil + 12);
    axis.lineTo(kCx, kZone);
    jet(p, axis, 40, 110);
    ceilingDiffuser(p);
    result(p, QPointF(kCx + 80, kZone - 24), QStringLiteral("V_x"));
    dimH(p, kX0, kX1, 352, QStringLiteral("a"));
    dimV(p, 45, kCeil, kFloor, QStringLiteral("h"));
    dimV(p, 480, kZone, kFloor, QStringLiteral("h_оз"));
    plan(p, false);
    title(p, QStringLiteral("Ж"));
    return img;
}

} // namespace

// The entries hold callables, with lambdas fixing the flag of schemeD(). Calling one paints text,
// which in Qt needs a running GUI application object.
std::vector<Picture> schemePictures()
{
    return {
        {QStringLiteral("Shema_A.jpg"), schemeA},
        {QStringLiteral("Shema_B.jpg"), schemeB},
        {QStringLiteral("Shema_V.jpg"), schemeV},
        {QStringLiteral("Shema_G.jpg"), schemeG},
        {QStringLiteral("Shema_D.jpg"), [] { return schemeD(false); }},
        {QStringLiteral("Shema_Dnast.jpg"), [] { return schemeD(true); }},
        {QStringLiteral("Shema_J.jpg"), schemeJ},
    };
}

} // namespace vindral::pictures

// The maker's logo and the report's page header.

#include "paint.h"
#include "pictures.h"

#include <cmath>

namespace vindral::pictures {

namespace {

// A blue disc with three streams of air running through it.
void emblem(QPainter& p, QPointF c, double r)
{
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::brand);
    p.drawPath(disc);
    // The clip holds for the streams and their heads until restore() drops it.
    p.setClipPath(disc);
    const double amp = r * 0.09;
    for (int k = -1; k <= 1; ++k) {
        QPainterPath wave;
        // With r = 78 the streams lie about 33 apart, k = -1 being the upper one; the middle one
        // is longer because the disc is widest there.
        const double y = c.y() + k * r * 0.42;
        const double x0 = c.x() - r * (k == 0 ? 0.78 : 0.62),
                     x1 = c.x() + r * (k == 0 ? 0.62 : 0.42);
        wave.moveTo(x0, y);
        // One wave takes r / 1.3, so 60 units at r = 78; the minus sign makes the first bend go
        // up, as y grows downwards.
        for (double x = x0; x <= x1; x += 2)
            wave.lineTo(x, y - amp * std::sin((x - x0) / r * 2.6 * M_PI));
        p.setPen(pen(Qt::white, r * 0.1));
        p.drawPath(wave);
        // Takes the height of the last point drawn, not the stream's axis, so the head meets the
        // line wherever the wave stops.
        const QPointF tip(x1 + r * 0.22, wave.currentPosition().y());
        arrowHead(p, tip, 0, Qt::white, r * 0.3);
    }
    p.restore();
    // The rim comes after the clip is gone, which would otherwise cut off the outer half of its
    // stroke.
    p.save();
    p.setPen(pen(colour::brand.darker(130), r * 0.04));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.restore();
}

// Stacked by fixed coordinates: the disc covers y 24 to 180, the name starts at 186 and the
// tagline at 248, so resizing one means moving the others.
QImage logo()
{
    QImage img = blank(400, 288);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    emblem(p, QPointF(200, 102), 78);
    text(p, QRectF(0, 186, 400, 64), QStringLiteral("ТАЛВЕК"), font(58, true), Qt::AlignCenter,
         colour::brand);
    text(p, QRectF(0, 248, 400, 30), QStringLiteral("вентиляционное оборудование"), font(21),
         Qt::AlignCenter, colour::ink);
    return img;
}

QImage header()
{
    QImage img = blank(1600, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    emblem(p, QPointF(96, 92), 70);
    text(p, QRectF(186, 28, 420, 70), QStringLiteral("ТАЛВЕК"), font(60, true),
         Qt::AlignLeft | Qt::AlignVCenter, colour::brand);
    text(p, QRectF(188, 100, 420, 40), QStringLiteral("вентиляционное оборудование"), font(25),
         Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(pen(colour::metalDark, 3));
    p.drawLine(QPointF(640, 30), QPointF(640, 155));
    text(p, QRectF(680, 18, 600, 90), QStringLiteral("Vindral"), font(76, true),
         Qt::AlignLeft | Qt::AlignVCenter, colour::ink);
    text(p, QRectF(684, 104, 800, 44), QStringLiteral("Программа расчета воздухораспределения"),
         font(31), Qt::AlignLeft | Qt::AlignVCenter);
    // This box shares x 1100 to 1280 with the programme name's box; only the opposite alignments
    // keep the two texts apart.
    text(p, QRectF(1100, 20, 470, 50), QStringLiteral("www.talvek-vent.ru"), font(32, true),
         Qt::AlignRight | Qt::AlignVCenter, colour::brand);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::brand);
    p.drawRect(QRectF(0, 176, 1600, 10));
    return img;
}

} // namespace

std::vector<Picture> brandPictures()
{
    // The entries hold the drawing functions, not finished images, so making the list paints
    // nothing.
    return {{QStringLiteral("Talvek.jpg"), logo}, {QStringLiteral("shapka.png"), header}};
}

} // namespace vindral::pictures

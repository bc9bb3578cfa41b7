/*
 * Paints the program icon and the heading of the acoustic result table with QPainter, without
 * image files. bandHeads gives the heading both its texts and its number of columns; the last head
 * is treated apart, in bold and over the full height.
 */
#include "artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace vindral {

QStringList bandHeads()
{
    return {"63", "125", "250", "500", "1000", "2000", "4000", "8000", "дБА"};
}

namespace {

QPixmap iconPixmap(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn on a grid of 64 by 64: at side 16 the scale is 0.25, and the jets'
    // pen of 4 comes out one pixel wide.
    p.scale(side / 64.0, side / 64.0);

    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(40, 110, 200));
    bg.setColorAt(1, QColor(15, 60, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // A ceiling diffuser blowing three jets down into the room.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14, 10, 36, 7), 2, 2);
    QPen jet(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(jet);
    p.setBrush(Qt::NoBrush);
    const QPointF ends[3] = {{12, 46}, {32, 52}, {52, 46}};
    for (const QPointF& end : ends) {
        // The jets start close together and spread: for the end at x = 12 the start is at 25 and
        // the control point at 14, while the middle jet stays at 32.
        QPainterPath path(QPointF(32 + (end.x() - 32) * 0.35, 20));
        path.quadTo(QPointF(32 + (end.x() - 32) * 0.9, 26), end);
        p.drawPath(path);
        // The last tenth of the curve gives the arrowhead its direction: `u` points along it and
        // `n` across, and each stroke goes 7 back and 5 aside.
        const QPointF dir = end - path.pointAtPercent(0.9);
        const double len = std::hypot(dir.x(), dir.y());
        const QPointF u = dir / len, n(-u.y(), u.x());
        p.drawLine(end, end - u * 7 + n * 5);
        p.drawLine(end, end - u * 7 - n * 5);
    }
    return pm;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(iconPixmap(side));
    return icon;
}

QPixmap bandHeading(QSize size, const QFont& font, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels, but drawing goes on in the units of `size`: 450 by 40
    // at ratio 2 has 900 by 80 pixels.
    QPixmap pm(size * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    const QPalette pal = QGuiApplication::palette();
    pm.fill(pal.color(QPalette::Window));
    QPainter p(&pm);
    p.setFont(font);

    const QStringList heads = bandHeads();
    const int columns = int(heads.size());
    const double w = size.width() - 1, h = size.height() - 1;
    const double col = double(size.width()) / columns;
    const double mid = std::round(h / 2);

    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(QRectF(0, 0, w, h));
    p.drawLine(QPointF(0, mid), QPointF(col * (columns - 1), mid));
    for (int i = 1; i < columns; ++i) {
        const double x = std::round(col * i);
        // The line before the last column runs from the top, because the caption spans only the
        // columns to its left.
        p.drawLine(QPointF(x, i == columns - 1 ? 0 : mid), QPointF(x, h));
    }

    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(QRectF(0, 0, col * (columns - 1), mid), Qt::AlignCenter,
               "Уровни звукового давления в октавных полосах, дБ");
    for (int i = 0; i < columns - 1; ++i)
        p.drawText(QRectF(col * i, mid, col, h - mid), Qt::AlignCenter, heads[i]);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(col * (columns - 1), 0, col, h), Qt::AlignCenter, heads.last());
    return pm;
}

} // namespace vindral

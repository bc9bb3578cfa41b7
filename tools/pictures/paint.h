#pragma once
// Drawing helpers shared by the pictures: fonts, colours, arrows, hatching,
// dimension lines.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace vindral::pictures {

namespace colour {
inline const QColor ink{20, 30, 60};      // outlines and texts
inline const QColor metal{214, 220, 228}; // device faces
inline const QColor metalDark{150, 160, 175};
inline const QColor air{25, 110, 200};       // jets
inline const QColor airLight{175, 210, 245}; // jet envelopes
inline const QColor zone{215, 120, 40};      // occupied zone hatching
inline const QColor building{120, 120, 120}; // walls, ceiling, floor
inline const QColor brand{0, 84, 147};       // logo blue
} // namespace colour

// Loads DejaVu Sans from the system fonts once; falls back to the family name.
QFont font(double pixelSize, bool bold = false, bool italic = false);

QImage blank(int w, int h);
// Writes PNG or JPEG by the file's extension; false on failure.
bool save(const QImage& image, const QString& path);

QPen pen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine);

// A line with a filled arrowhead at `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double width, double head = 14);
// A path with a filled arrowhead at its end, pointing along the path.
void arrowPath(QPainter& p, const QPainterPath& path, const QColor& c, double width,
               double head = 14);
// The arrowhead alone, at `tip`, pointing along `angleDeg` (Qt's degrees, y down).
void arrowHead(QPainter& p, QPointF tip, double angleDeg, const QColor& c, double head);

// Parallel diagonal lines clipped to a shape.
void hatch(QPainter& p, const QPainterPath& shape, const QColor& c, double spacing = 12,
           double width = 1.5);

// Text centred on a point, on a white patch so that lines behind it break.
void textOnLine(QPainter& p, QPointF centre, const QString& text, const QFont& f,
                const QColor& c = colour::ink);
void text(QPainter& p, const QRectF& box, const QString& text, const QFont& f, int align,
          const QColor& c = colour::ink);

// Dimension lines with arrowheads at both ends and short extension ticks;
// the label sits in a gap in the middle.
void dimH(QPainter& p, double x1, double x2, double y, const QString& label, double px = 24,
          bool labelAbove = false);
void dimV(QPainter& p, double x, double y1, double y2, const QString& label, double px = 24);

} // namespace vindral::pictures

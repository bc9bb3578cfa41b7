#pragma once
// Pictures the program draws itself: its icon and the heading of the
// acoustic result table.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QStringList>

namespace vindral {

QIcon programIcon();

// Column heads of the acoustic result table, left to right.
QStringList bandHeads();

// The heading of the acoustic result table: the caption over the octave
// bands and one column per head of bandHeads(), equally wide, so that the
// result labels placed under it in equal widths line up with its columns.
QPixmap bandHeading(QSize size, const QFont& font, qreal devicePixelRatio = 1.0);

} // namespace vindral

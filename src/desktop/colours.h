#pragma once
// Colours the program gives to texts, chosen against the palette in use so
// that they stay readable on a light and on a dark one.

#include <QColor>
#include <QPalette>

namespace vindral::colours {

// The contrast ratio of two colours (1 … 21), by their relative luminance.
double contrast(const QColor& a, const QColor& b);

// `wanted` made lighter or darker, keeping its hue, until it has a contrast
// of at least `ratio` against `background`.
QColor readable(const QColor& wanted, const QColor& background, double ratio = 4.5);

// Texts on the window's background (labels) and on the base of boxes and tables.
QColor link(const QPalette& p);
QColor exceeded(const QPalette& p, QPalette::ColorRole background = QPalette::Window);
QColor within(const QPalette& p, QPalette::ColorRole background = QPalette::Window);
// A quieter text than the window text, still readable.
QColor quiet(const QPalette& p, QPalette::ColorRole background = QPalette::Window);

} // namespace vindral::colours

#include "charts/draw.h"

namespace vindral::colours {

// The selection charts' colours on the base of the palette: every curve, the
// limits and the texts readable on it, light or dark.
charts::Style chartStyle(const QPalette& p);

} // namespace vindral::colours

#pragma once
// Reading and writing the numbers the window shows.

#include <QString>

#include <optional>

namespace vindral::numbers {

// The whole text is a number in the current locale (QLocale()); blanks around
// it are allowed. Anything else, an empty text included, gives nullopt.
std::optional<double> readRegional(const QString& text);

// Leading-number reader, independent of the locale: blanks and tabs are
// skipped, then an optional sign, digits and at most one "."; reading stops at
// the first other character. No number gives 0.
double readLeading(const QString& text);

// Half to even at `decimals` places; ties are judged with a small tolerance so
// that values such as 0.125 or 12.5 that are meant as exact halves round evenly.
double roundHalfEven(double value, int decimals);

// Rounded half to even and written in the locale's notation without trailing
// zeros and without group separators: 0.50 -> "0,5" under a decimal-comma locale.
QString show(double value, int decimals);

// A single-precision value as the locale writes it plainly: no rounding
// beyond the value's own digits, no trailing zeros, no group separators
// (4.5f -> "4,5" under a decimal-comma locale).
QString plain(float value);

// A column of a fixed-width journal row: right-aligned, padded with blanks on
// the left, written whole when longer.
QString column(const QString& text, int width);

// The decimal separator the current locale expects, for messages.
QString decimalSeparatorName();

} // namespace vindral::numbers

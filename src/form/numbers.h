#pragma once
// Reading and writing the numbers the window shows.

#include "numbers/localefree.h"

#include <QString>

#include <optional>

namespace vindral::numbers {

// The whole text is a number in the current locale (QLocale()); blanks around
// it are allowed. Anything else, an empty text included, gives nullopt.
std::optional<double> readRegional(const QString& text);

// Leading-number reader, independent of the locale (readPoint of
// numbers/localefree.h, which also holds roundHalfEven and column): no number gives 0.
inline double readLeading(const QString& text)
{
    return readPoint(text).value;
}

// Rounded half to even and written in the locale's notation without trailing
// zeros and without group separators: 0.50 -> "0,5" under a decimal-comma locale.
QString show(double value, int decimals);

// A single-precision value as the locale writes it plainly: no rounding
// beyond the value's own digits, no trailing zeros, no group separators
// (4.5f -> "4,5" under a decimal-comma locale).
QString plain(float value);

// The decimal separator the current locale expects, for messages.
QString decimalSeparatorName();

// The refusal of an input box whose text is not a number in the locale.
QString notANumber(const QString& shownName, const QString& text);

} // namespace vindral::numbers

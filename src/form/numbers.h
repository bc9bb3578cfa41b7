#pragma once
// Reading and writing the numbers the window shows: the engine's wording, so
// that the window and every calculation without one write a number alike.

#include "engine/number.h"
#include "numbers/localefree.h"

namespace vindral::numbers {

// The whole text is a number in the current locale (QLocale()); blanks around
// it are allowed. Anything else, an empty text included, gives nullopt.
using engine::readRegional;

// Leading-number reader, independent of the locale (readPoint of
// numbers/localefree.h, which also holds roundHalfEven and column): no number gives 0.
inline double readLeading(const QString& text)
{
    return readPoint(text).value;
}

// Rounded half to even and written in the locale's notation without trailing
// zeros and without group separators: 0.50 -> "0,5" under a decimal-comma locale.
using engine::show;

// A single-precision value as the locale writes it plainly: no rounding
// beyond the value's own digits, no trailing zeros, no group separators
// (4.5f -> "4,5" under a decimal-comma locale).
using engine::plain;

// The decimal separator the current locale expects, for messages.
using engine::decimalSeparatorName;

// The refusal of an input box whose text is not a number in the locale.
using engine::notANumber;

} // namespace vindral::numbers

#pragma once
// Number and text rules that do not depend on the user's locale, shared by the
// pure calculations and the window (form/numbers.h adds the regional ones).
// Header only, so that every target can use it without linking anything.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>

namespace vindral::numbers {

// What the point reader found in a text.
struct PointNumber {
    double value = 0;   // 0 when no number was found
    bool found = false; // at least one digit was read
    bool whole = false; // nothing but blanks and tabs followed the number
};

// The point reader, independent of the locale: blanks and tabs anywhere are
// skipped, then an optional sign, digits and at most one "."; reading stops at
// the first character that cannot continue the number ("1 7" reads 17,
// "2.5 м" reads 2.5, "1,5" reads 1). A text without a number reads 0.
inline PointNumber readPoint(QStringView text)
{
    QString digits;
    bool sign = false, point = false;
    PointNumber out;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '+' || c == '-') && !sign && !out.found && !point) {
            sign = true;
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else if (c >= '0' && c <= '9') {
            out.found = true;
            digits += c;
        } else {
            break;
        }
    }
    out.whole = out.found && i == text.size();
    if (!out.found)
        return out;
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(v))
        return PointNumber{}; // too long to be a number
    out.value = v;
    return out;
}

// Half to even at `decimals` places; ties are judged with a small tolerance so
// that values such as 0.125 or 12.5 that are meant as exact halves round evenly.
inline double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double frac = scaled - lower;
    const double tol = 1e-9 * std::max(1.0, std::fabs(scaled));
    double r;
    if (std::fabs(frac - 0.5) <= tol)
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        r = std::round(scaled);
    const double out = r / scale;
    return out == 0.0 ? 0.0 : out; // no "-0"
}

// A column of a fixed-width journal row: right-aligned, padded with blanks on
// the left, written whole when longer.
inline QString column(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), ' ') + text;
}

} // namespace vindral::numbers

#pragma once
// Number and text rules that do not depend on the user's locale, shared by the
// pure calculations and the window (form/numbers.h adds the regional ones).
// Header only, so that every target can use it without linking anything.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Half to even at `decimals` places. A tie is decided on the value itself,
// as the 15 significant decimal digits a double holds for certain: 12.5 and
// 0.125 are ties, and so is 0.145 (stored a hair below), but 3361111010.6 is
// not, however large the value.
inline double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    constexpr int kDigits = 15;
    char buf[40];
    // d.dddddddddddddde±x: kDigits significant digits, correctly rounded.
    std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, std::fabs(value));
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    const int keep = exponent + 1 + decimals; // digits before the rounding place
    double r;
    if (!e || keep > kDigits) {
        r = std::round(std::fabs(value) * scale); // nothing the digits could tie on
    } else if (keep < 0) {
        r = 0;
    } else {
        char digits[kDigits];
        int n = 0;
        for (const char* c = buf; c < e && n < kDigits; ++c)
            if (*c >= '0' && *c <= '9')
                digits[n++] = *c;
        long long kept = 0;
        for (int i = 0; i < keep; ++i)
            kept = kept * 10 + (digits[i] - '0');
        int compare = 0; // the rest against one half: -1 below, 0 equal, 1 above
        if (keep < kDigits) {
            compare = digits[keep] < '5' ? -1 : digits[keep] > '5' ? 1 : 0;
            for (int i = keep + 1; compare == 0 && i < kDigits; ++i)
                if (digits[i] != '0')
                    compare = 1;
        } else {
            compare = -1;
        }
        if (compare > 0 || (compare == 0 && kept % 2 == 1))
            ++kept;
        r = double(kept);
    }
    const double out = (value < 0 ? -r : r) / scale;
    return out == 0.0 ? 0.0 : out; // no "-0"
}

// A typed or file text as a message quotes it: whole when short, otherwise
// its first `most` characters and "…" (a pasted page must not become a
// message box of that size).
inline QString shortened(const QString& text, qsizetype most = 80)
{
    if (text.size() <= most)
        return text;
    qsizetype cut = most;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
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

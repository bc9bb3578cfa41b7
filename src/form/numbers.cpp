/*
 * Reads and writes numbers as text, mostly by the rules of the current QLocale. readRegional
 * refuses a text that is not wholly a number, while readLeading takes what it finds at the start,
 * with a decimal point in every locale. show rounds through roundHalfEven before formatting; plain
 * keeps the float's own digits.
 */
#include "numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace vindral::numbers {

std::optional<double> readRegional(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale loc;
    // Where the locale groups digits with a point, "1.234" is refused instead of being read as
    // 1234.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(t, &ok);
    // QLocale also reads words for infinity and NaN, hence the finite test.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double readLeading(const QString& text)
{
    QString digits;
    bool sign = false, point = false, any = false;
    for (QChar c : text) {
        // Blanks are skipped even between digits, so "-1 2.5,7" gives -12.5: the comma ends the
        // number. "1e3" gives 1.
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '+' || c == '-') && !sign && !any && !point) {
            sign = true;
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else if (c >= '0' && c <= '9') {
            any = true;
            digits += c;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    return ok ? v : 0.0;
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double frac = scaled - lower;
    // Scaling can miss a tie by a few bits: 1.005 to two decimals becomes 100.49999999999999,
    // which this tolerance still counts as a half, giving 1.
    const double tol = 1e-9 * std::max(1.0, std::fabs(scaled));
    double r;
    // The even neighbour wins a tie, below zero too: 2.5 has lower 2 and stays 2, -2.5 has lower
    // -3 and goes to -2.
    if (std::fabs(frac - 0.5) <= tol)
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    else
        r = std::round(scaled);
    const double out = r / scale;
    return out == 0.0 ? 0.0 : out; // no "-0"
}

QString show(double value, int decimals)
{
    const double r = roundHalfEven(value, decimals);
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = loc.toString(r, 'f', decimals);
    const QString dp = loc.decimalPoint();
    // "3,00" loses its zeros, then the separator. Without decimals nothing is cut, or 100 would
    // become 1.
    if (decimals > 0 && s.contains(dp)) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith(dp))
            s.chop(dp.size());
    }
    if (s == "-0")
        s = "0";
    return s;
}

QString plain(float value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same float:
    // 0.1f gives "0.1".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString s = QString::fromLatin1(buffer, int(r.ptr - buffer));
    if (s == "-0")
        s = "0";
    const QLocale loc;
    s.replace('.', loc.decimalPoint());
    if (s.startsWith('-'))
        s.replace(0, 1, loc.negativeSign());
    return s;
}

QString column(const QString& text, int width)
{
    // Longer text is returned whole, not cut; shorter text is padded on the left and so aligned
    // right.
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), ' ') + text;
}

QString decimalSeparatorName()
{
    return QLocale().decimalPoint() == "," ? QStringLiteral("запятая") : QStringLiteral("точка");
}

} // namespace vindral::numbers

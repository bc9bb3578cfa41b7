/*
 * Reads numbers typed in the user's locale and writes them back in it. Number::typed keeps the
 * text beside the value, so later rules can compare or reread the characters. Writing takes two
 * paths: show rounds to a number of decimals, while plain and exact share shortest, which rounds
 * nothing away. The default QLocale is taken anew on each call, so a change of it takes effect at
 * once.
 */
#include "engine/number.h"

#include "numbers/localefree.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace vindral::engine {

Number Number::typed(const QString& text)
{
    return Number{readRegional(text), text};
}

double Number::leading() const
{
    if (text.isEmpty())
        return value.value_or(0);
    return numbers::readPoint(text).value;
}

QString Number::shown() const
{
    if (!text.isEmpty() || !value)
        return text;
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(*value, 'g', 15);
}

bool sameEntry(const Number& a, const Number& b)
{
    // Two typed texts are compared as characters, so "1" and "1.0" differ although their values
    // agree.
    if (!a.text.isEmpty() && !b.text.isEmpty())
        return a.text == b.text;
    if (a.text.isEmpty() && b.text.isEmpty())
        return a.value == b.value;
    // One side was typed and the other was not; a text that is no number matches nothing.
    return a.value && b.value && *a.value == *b.value;
}

std::optional<double> readRegional(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale loc;
    // Without this option "1,234" would read as 1234 under a decimal-point locale.
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(t, &ok);
    // QLocale also accepts words such as "inf" and "nan".
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString show(double value, int decimals)
{
    const double r = numbers::roundHalfEven(value, decimals);
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = loc.toString(r, 'f', decimals);
    const QString dp = loc.decimalPoint();
    // Zeros are cut only after a separator, so 100 with no decimals stays whole; "4,00" becomes
    // "4," and then "4".
    if (decimals > 0 && s.contains(dp)) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith(dp))
            s.chop(dp.size());
    }
    // A small negative such as -0.04 at one decimal rounds to a negative zero.
    if (s == "-0")
        s = "0";
    return s;
}

namespace {

// The shortest digits that read back to the same value, in the locale's signs.
template <typename T> QString shortest(T value)
{
    if (!std::isfinite(value))
        return {};
    // Fixed notation of the smallest doubles needs over 320 characters, so 400 holds every finite
    // value and the error code need not be read.
    char buffer[400];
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

} // namespace

QString plain(float value)
{
    // The float must reach to_chars as a float: widened to double, 0.1f would be written as
    // 0.10000000149011612.
    return shortest(value);
}

QString exact(double value)
{
    return shortest(value);
}

QString decimalSeparatorName()
{
    return QLocale().decimalPoint() == "," ? QStringLiteral("запятая") : QStringLiteral("точка");
}

QString notANumber(const QString& shownName, const QString& text)
{
    const QString separator = decimalSeparatorName();
    return QString("Значение «%1» не является числом: «%2». Введите число; десятичный "
                   "разделитель — %3.")
        .arg(shownName, numbers::shortened(text), separator);
}

} // namespace vindral::engine

/*
 * Turns the typed list of distances into numbers and into the sum that the direct sound needs.
 * parseDistances does not fail: it records separators, values and the first unreadable item in a
 * DistanceList. listProblem then words what was recorded as a message, and invR2Sum adds up the
 * stored values. A caller should ask listProblem first, since a list that is too long has no
 * values read.
 */
#include "acoustics/distances.h"

#include "numbers/localefree.h"

namespace vindral::acoustics {

namespace {

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.mid(b, e - b);
}

} // namespace

DistanceList parseDistances(const QString& text, const QLocale& locale)
{
    DistanceList list;
    list.text = trimBlanks(text);
    const QString& s = list.text;
    list.semicolons = s.contains(QLatin1Char(';'));
    const QChar separator = list.semicolons ? QLatin1Char(';') : QLatin1Char(',');
    for (qsizetype p = 0; p < s.size(); ++p) {
        if (s[p] != separator)
            continue;
        ++list.CommaCount;
        // For "3,4.5" the comma at index 1 is stored as 2, so item 1 spans [0, 1) and item 2
        // starts at index 2.
        if (list.CommaCount <= kMaxDistances)
            list.CommaPos[list.CommaCount] = int(p + 1);
    }
    // Must come before the loop: item 101 would be written past the end of Distances.
    if (list.tooMany())
        return list;
    // Item i runs from after comma i − 1 to before comma i (1-based positions).
    for (int i = 1; i <= list.items(); ++i) {
        const qsizetype from = i == 1 ? 0 : list.CommaPos[i - 1];
        const qsizetype to = i <= list.CommaCount ? list.CommaPos[i] - 1 : s.size();
        const QString item = s.mid(from, to - from);
        if (!list.semicolons) {
            list.Distances[i] = float(numbers::readPoint(item).value);
            continue;
        }
        QLocale regional = locale;
        // Without this a grouping mark would be taken silently: "1,700" would read as 1700 in a
        // locale that groups by commas.
        regional.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = regional.toDouble(item.trimmed(), &ok);
        // An empty item fails too, so "1;;2" gives badItem 2; later failures don't replace the
        // first.
        if (!ok && list.badItem == 0) {
            list.badItem = i;
            list.badText = item.trimmed();
        }
        list.Distances[i] = ok ? float(v) : 0.0f;
    }
    return list;
}

QString listProblem(const DistanceList& list)
{
    if (list.tooMany())
        return QString("В списке расстояний %1 чисел; допускается не более %2.")
            .arg(list.items())
            .arg(kMaxDistances);
    if (list.badItem > 0)
        return QString("Расстояние %1 в списке, «%2», не является числом. В списке, разделенном "
                       "точкой с запятой, дробная часть отделяется так же, как в других полях.")
            .arg(QString::number(list.badItem), numbers::shortened(list.badText));
    return {};
}

double invR2Sum(const DistanceList& list)
{
    double sum = 0;
    // Distances 2 and 4 give 0.25 + 0.0625 = 0.3125. A zero distance would make the sum infinite,
    // so values must be checked as positive beforehand.
    for (int k = 1; k <= list.items() && k <= kMaxDistances; ++k) {
        const double r = list.Distances[k];
        sum += 1.0 / (r * r);
    }
    return sum;
}

} // namespace vindral::acoustics

/*
 * Checks the inputs of the acoustic calculation, runs it and words the levels for display.
 * calculate parses the distances, refuses on the first fault found, then goes from sound power
 * through the room constant to band pressures and their A-weighted total. Each level ends up as a
 * number with a caption and a kind. AcousticRow separately lays out already worded texts as one
 * journal line.
 */
#include "acoustics/results.h"

#include "numbers/localefree.h"

#include <cmath>

namespace vindral::acoustics {

// Both limits themselves count as Value. The level is judged before rounding, so one just under
// the floor is shown as "<10" even if it would round up.
LevelKind levelKind(double value)
{
    if (value < kLevelFloor)
        return LevelKind::Below;
    if (value > kLevelCeiling)
        return LevelKind::Above;
    return LevelKind::Value;
}

QString levelCaption(double value)
{
    switch (levelKind(value)) {
    case LevelKind::Below:
        return QStringLiteral("<10");
    case LevelKind::Above:
        return QStringLiteral(">100");
    default:
        // Ties go to the even number: 34.5 shows as 34, 35.5 as 36.
        return QString::number(int(numbers::roundHalfEven(value, 0)));
    }
}

Captions captions(const Bands& Lp, double LpA, float a5)
{
    Captions out;
    // Index kBands, the last, is the A-weighted level. A zero a5 puts a dash in place of every
    // level, whatever was calculated.
    for (int i = 0; i < kLevels; ++i)
        out[i] = a5 == 0 ? QStringLiteral("-") : levelCaption(i < kBands ? Lp[i] : LpA);
    return out;
}

namespace {

bool positive(double v)
{
    // The comparison turns away NaN, and isfinite turns away infinity.
    return std::isfinite(v) && v > 0;
}

std::optional<QString> checkInputs(const Inputs& in, const DistanceList& list)
{
    if (!positive(in.r1) || !positive(in.r2) || !positive(in.r3))
        return "Размеры помещения должны быть больше нуля.";
    if (in.roomType < 0 || in.roomType >= kRoomTypes)
        return "Тип помещения не выбран. Выберите тип помещения из списка.";
    // Zero devices pass; only negative or non-finite counts are refused.
    if (!std::isfinite(in.n) || in.n < 0)
        return "Количество воздухораспределителей в помещении не может быть отрицательным.";
    const PowerInput& p = in.power;
    if (!positive(p.flow))
        return "Расход воздуха L0 должен быть больше нуля.";
    if (p.entry == SizeEntry::WidthHeight && (!positive(p.sizeA) || !positive(p.sizeB)))
        return "Размеры A и B воздухораспределителя должны быть больше нуля.";
    if (p.entry == SizeEntry::Length && !positive(p.length))
        return "Длина воздухораспределителя должна быть больше нуля.";
    if (!positive(in.omega))
        return "Телесный угол излучения звука воздухораспределителем не определен.";
    // Must stay ahead of the loop below, which runs to items() and would read past Distances for a
    // list that is too long.
    if (const QString why = listProblem(list); !why.isEmpty())
        return why;
    // The values of a comma list are first judged here; a zero let through would be divided by in
    // invR2Sum.
    for (int k = 1; k <= list.items(); ++k)
        if (!positive(list.Distances[k]))
            return QString("Расстояние %1 в списке не является положительным числом. ").arg(k) +
                   (list.semicolons ? QString("Расстояния вводятся как список чисел, разделенных "
                                              "точкой с запятой.")
                                    : QString("Расстояния вводятся как список чисел, разделенных "
                                              "запятой; дробная часть отделяется точкой."));
    return std::nullopt;
}

} // namespace

Outcome calculate(const Inputs& in)
{
    Outcome out;
    out.distances = parseDistances(in.distanceText, in.locale);
    // The parsed list is already in the outcome, so a refusal carries it too.
    if (auto why = checkInputs(in, out.distances)) {
        out.refusal = why;
        return out;
    }
    out.power = soundPower(in.power);
    out.room = room(in.r1, in.r2, in.r3, in.roomType);
    out.Lp = soundPressure(out.power.W, out.room, in.omega, invR2Sum(out.distances), in.n);
    out.LpA = aWeighted(out.Lp);
    // Inputs that are each finite can still overflow or give NaN on the way, so the results are
    // tested as well. On refusal the levels are cleared, but power and room stay filled.
    bool finite = std::isfinite(out.LpA);
    for (double v : out.Lp)
        finite = finite && std::isfinite(v);
    if (!finite) {
        out.refusal = "Уровни звукового давления при этих исходных данных не вычисляются. "
                      "Проверьте исходные данные акустического расчета.";
        out.Lp = {};
        out.LpA = 0;
        return out;
    }
    out.captions = captions(out.Lp, out.LpA, in.power.set.a[4]);
    // Uses the same zero test on the 1000 Hz flow slope as the captions, so a kind of None goes
    // with "-".
    for (int i = 0; i < kLevels; ++i)
        out.kinds[size_t(i)] = in.power.set.a[4] == 0
                                   ? LevelKind::None
                                   : levelKind(i < kBands ? out.Lp[size_t(i)] : out.LpA);
    return out;
}

QString AcousticRow(const RowTexts& t)
{
    using numbers::column;
    // Room type is counted from 0 inside and from 1 in the row: index 2 is written as 3.
    QString row = column(t.flow, 5) + '|' + column(t.r1, 4) + 'x' + column(t.r2, 4) + 'x' +
                  column(t.r3, 4) + '|' + column(QString::number(t.roomType + 1), 7) + '|' +
                  column(t.n, 6) + '|' + column(t.distances, 58) + '|';
    for (int i = 0; i < kBands; ++i)
        row += column(t.captions[i], 4) + '|';
    // The A-weighted level closes the row without a trailing bar.
    return row + column(t.captions[kBands], 4);
}

} // namespace vindral::acoustics

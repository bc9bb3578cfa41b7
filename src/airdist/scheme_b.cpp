/*
 * Follows a jet blown at an angle from height h0 until it enters the occupied zone, and gives
 * velocity, excess temperature and distance there. An isothermal jet is a straight line solved
 * directly; otherwise a cubic buoyancy term bends it and the entry is found by walking across the
 * module. Inputs that make the formulas meaningless are refused, while a jet that misses the zone
 * is a valid outcome with a message and a drawing.
 */
#include "airdist/stage.h"
#include "airdist/tables.h"

#include <cmath>
#include <limits>

namespace vindral::airdist {

namespace {

const QString kNotReached = QStringLiteral("Приточная струя не достигла обслуживаемой зоны");
const QString kHeatedNotReached =
    QStringLiteral("Нагретая приточная струя не достигла обслуживаемой зоны");

// The vertical section is a × h, walked in steps of a/100.
bool moduleLengthUsable(float a)
{
    // The quotient is tested, not a itself: a tiny positive a could give a step of 0, and the walk
    // in schemeB would then never advance.
    return std::isfinite(a) && a / 100.0f > 0;
}

} // namespace

StageOutput schemeB(const SchemeBInput& in)
{
    StageOutput out;
    if (!moduleLengthUsable(in.a))
        return refused("Длина модуля a должна быть больше нуля. Проверьте значение a.");
    if (crossSectionRefused(in, &out))
        return out;
    const double alfa = in.Alfa, cosA = std::cos(alfa), sinA = std::sin(alfa);
    // A vertical (or backward) jet has no path across the module; the window's
    // single-precision π leaves cos 90° a few 1e-8 off zero.
    if (!(cosA > 1e-6))
        return refused("Угол α должен быть больше −90° и меньше 90°. Проверьте значение α.");
    const QString atDevice =
        QStringLiteral("Воздухораспределитель установлен не выше обслуживаемой зоны "
                       "(h0 ≤ hоз): струя входит в зону сразу у воздухораспределителя. "
                       "Проверьте значения h0 и hоз.");
    const QString noFactor =
        QStringLiteral("Поправочный коэффициент струи для этих данных не определяется. "
                       "Проверьте коэффициент m воздухораспределителя.");

    out.xotrCaption = "Xв = ";
    out.distanceKind = DistanceKind::EntryPoint;
    out.xotrTooltip = "Расстояние от начала модуля до точки внедрения приточной струи в "
                      "обслуживаемую зону, м";
    out.p = in.dP;

    const double L0 = in.L0, m = in.m, F0 = in.F0, sqrtF0 = std::sqrt(F0);
    const double b = in.b, h = in.h;
    const double fall = double(in.h0) - double(in.hoz); // from the device to the zone
    TrajectoryInput drawing;
    drawing.a = in.a;
    drawing.h = in.h;
    drawing.h0 = in.h0;
    drawing.hoz = in.hoz;
    drawing.Alfa = alfa;
    drawing.isothermal = in.isothermal;
    drawing.dt0 = in.dt0;

    if (in.isothermal) {
        out.plot = trajectory(drawing, in.show);
        // Negative angles point down. A level or rising straight jet cannot come down to the zone,
        // but its drawing is kept.
        if (!(alfa < 0)) {
            out.messages.push_back({kNotReached});
            return out;
        }
        // The slant length of the straight jet down to the zone.
        const double slant = fall / std::sin(-alfa);
        // The sine is positive here, so a slant of 0 or less means that the device is not above
        // the zone. A fall of 1 m at −30° gives 2 m.
        if (!(slant > 0))
            return refused(atDevice);
        // Tested before the cast to float, which could not hold a longer path.
        if (!(slant <= std::numeric_limits<float>::max())) { // an all but horizontal jet
            out.messages.push_back({kNotReached});
            return out;
        }
        const float jetX = float(slant);
        out.JetX = jetX;
        if (jetX > in.a) {
            out.messages.push_back({kNotReached});
            return out;
        }
        const auto k = KoefX(jetX, m, b, h, F0);
        if (!k)
            return refused(noFactor);
        out.vx = *k * m * L0 / (jetX * sqrtF0);
        out.showDistance = true;
        // The distance is measured along the floor, so the slant is projected: 2 m at −30° gives
        // about 1.73 m.
        out.xotr = jetX * cosA;
        markEntry(*out.plot, drawing, *out.xotr, in.show);
        return out;
    }

    const double dt0 = in.dt0;
    // Refused because the buoyancy scale below divides by dt0.
    if (dt0 == 0)
        return refused("Температуры tоз и t0 равны, а струя не отмечена как изотермическая. "
                       "Отметьте «Изотермическая струя» или измените t0.");
    // Takes the sign of dt0, so for a cooled jet it is negative and the cubic term pulls the path
    // down.
    const double kBuoy =
        double(in.Toz) * (m * L0) * (m * L0) * std::pow(F0, -1.5) / (in.g * in.n * dt0);
    // A zero flow or coefficient m makes the scale 0, and the bend is a divisor in the walk.
    if (!(in.Toz > 0) || !std::isfinite(kBuoy) || kBuoy == 0)
        return refused("Изгиб неизотермической струи для этих данных не определяется. "
                       "Проверьте температуры tоз, t0 и коэффициент m воздухораспределителя.");
    // Must be set before trajectory is called, as the bent path is drawn from it.
    drawing.KBuoy = kBuoy;
    out.plot = trajectory(drawing, in.show);
    // Both terms of the drop are then zero or positive for x ≥ 0, so the walk could not find an
    // entry.
    if (alfa >= 0 && dt0 >= 0) {
        out.messages.push_back({kHeatedNotReached});
        return out;
    }

    // The entry point, searched in single-precision steps from x = 0.
    const double tanA = std::tan(alfa), bend = 3 * kBuoy * cosA * cosA * cosA;
    const float step = in.a / 100.0f;
    // Starts one step back, because the loop advances before it tests; the first point tested is x
    // = 0.
    float jetX = -step;
    while (!(jetX >= in.a)) {
        jetX = jetX + step;
        const double x = jetX;
        const double drop = x * tanA + x * x * x / bend;
        // A drop is negative below the device. The first point past the boundary is taken, so the
        // entry may lie up to one step, a/100, too far.
        if (-drop > fall) {
            // At x = 0 the drop is 0, so this happens when the device is below the zone boundary.
            if (!(jetX > 0))
                return refused(atDevice);
            double kDir = 1;
            if (!(alfa * dt0 > 0)) { // not blowing the way buoyancy bends it
                // For a level jet this reduces to √(1 + (x²/kBuoy)²): x = 2 and kBuoy = −4 give
                // about 1.41.
                const double turn = sinA + (x / cosA) * (x / cosA) / kBuoy;
                kDir = cosA * std::sqrt(cosA * cosA + turn * turn);
            }
            const auto k = KoefX(jetX, m, b, h, F0);
            if (!k)
                return refused(noFactor);
            out.vx = kDir * *k * m * L0 / (x * sqrtF0);
            out.dtx = in.n * dt0 * sqrtF0 / (*k * x) / cosA;
            out.showDistance = true;
            out.xotr = x;
            break;
        }
    }
    // Without an entry this is the first step at or beyond a, which is what triggers the message
    // below.
    out.JetX = jetX;
    // Also when the entry was found only at the far end: results and message.
    if (jetX >= in.a)
        out.messages.push_back({kNotReached});
    else if (out.xotr)
        markEntry(*out.plot, drawing, *out.xotr, in.show);
    return out;
}

} // namespace vindral::airdist

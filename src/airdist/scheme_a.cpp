/*
 * Computes the jet of scheme А, which runs along the ceiling and then down to the occupied zone.
 * The path starts as a + h − hоз, and a cooled jet that separates early gets a shorter one.
 * Compact-jet results are formed first; with a flat coefficient and jet form 1, separation and
 * results are then worked out again from the slot. A refusal returns at once, so it must be
 * checked before the numbers are used.
 */
#include "airdist/stage.h"

#include <cmath>

namespace vindral::airdist {

namespace {
constexpr double kK = 1.4; // applied to m and n
constexpr double kV = 0.8;

QString pathRefusal()
{
    return "Путь струи до обслуживаемой зоны (a + h − hоз) должен быть больше нуля. "
           "Проверьте значения a, h и hоз.";
}
} // namespace

StageOutput schemeA(const SchemeAInput& in)
{
    StageOutput out;
    out.xotrCaption = "Xотр = ";
    out.distanceKind = DistanceKind::Separation;
    out.xotrTooltip = "Расстояние до отрыва приточной струи от потолка, м";

    const double L0 = in.L0, Toz = in.Toz, dt0 = in.dt0, a = in.a, h = in.h, hoz = in.hoz;
    const double F0 = in.F0, m = in.m, n = in.n, g = in.g;
    const double sqrtF0 = std::sqrt(F0);

    float jetX = float(a + h - hoz);
    // A cooled jet that leaves the ceiling before the far wall drops from there.
    auto separation = [&](double x) {
        const float xotr = float(x);
        out.Xotr = xotr;
        if (xotr < a) {
            // With h = 3, hоз = 2 and separation at 2 m the path is 2 + 3 − 2 = 3 m, where a
            // module of a = 5 would give 6.
            jetX = float(double(xotr) + h - hoz);
            out.showDistance = true;
            out.xotr = xotr;
        }
    };
    // Compact-jet results at the current path; false when there is no path.
    auto compactJet = [&] {
        // Written as a negation so that NaN is refused too; the results divide by jetX.
        if (!(jetX > 0)) {
            out.refusal = pathRefusal();
            return false;
        }
        if (!in.isothermal)
            out.dtx = kK * n * dt0 * sqrtF0 / (kV * jetX);
        out.vx = kV * kK * m * L0 / (jetX * sqrtF0);
        return true;
    };

    if (dt0 < 0)
        separation(0.5 * (kK * m * L0 * std::sqrt(Toz) * std::pow(F0, -0.75)) /
                   std::sqrt(g * std::fabs(dt0) * kK * n));
    if (!compactJet())
        return out;
    out.p = in.dP;

    if (in.velCoefFlat != 0 && in.jetForm1) {
        const double l = in.slotLengthMm / 1000.0;
        if (!(l > 0)) {
            out.refusal = "Длина щели должна быть больше нуля: введите длину в поле «Длина, мм» "
                          "(целая часть и дробная через точку).";
            return out;
        }
        // Slot width from area and length: 0.06 m² over 1.5 m gives 0.04 m.
        const double b0 = F0 / l;
        const double nFlat = 0.8 * in.velCoefFlat;
        if (dt0 < 0) {
            const double num = std::pow(kK * m * L0, 4) * b0 * Toz * Toz;
            const double den = std::pow(F0, 4) * std::pow(kK * n * g * std::fabs(dt0), 2);
            separation(0.4 * std::cbrt(num / den));
        }
        // The slot's separation may have changed jetX, so the path is tested and the compact
        // results are formed again.
        if (!compactJet())
            return out;
        if (jetX < 6 * l) { // still a flat jet where it reaches the zone
            out.vx = kV * kK * in.velCoefFlat * (L0 / F0) * std::sqrt(b0) / std::sqrt(double(jetX));
            out.dtx = kV * kK * nFlat * dt0 * std::sqrt(b0) / std::sqrt(double(jetX));
        }
    }
    out.JetX = jetX;
    return out;
}

} // namespace vindral::airdist

/*
 * Finds the velocity and excess temperature with which a jet blown straight down enters the
 * occupied zone and, for a device with a ceiling coefficient, weighs them against a second jet
 * that first runs along the ceiling. Heated supply ends early and unusable inputs are refused
 * first, so the formulas work with a positive path and, unless isothermal, a negative dt0.
 */
#include "airdist/stage.h"
#include "airdist/tables.h"

#include <cmath>

namespace vindral::airdist {

namespace {
constexpr double kJet = 0.9;

QString coefficientsRefusal()
{
    return "Коэффициенты воздухораспределителя из каталога не позволяют выполнить расчет по "
           "схеме Ж.";
}
} // namespace

StageOutput schemeJ(const SchemeJInput& in)
{
    StageOutput out;
    out.p = in.dP;

    // p is already set, so heated supply still returns its pressure loss with this message, but no
    // velocity or temperature.
    if (!in.isothermal && in.dt0 > 0) {
        out.messages.push_back(
            {"Схема Ж не рекомендуется для подачи нагретого приточного воздуха"});
        return out;
    }

    const double a = in.a, b = in.b, h = in.h, hoz = in.hoz, L0 = in.L0, Toz = in.Toz, dt0 = in.dt0,
                 F0 = in.F0, m = in.m, n = in.n, g = in.g;
    const float x1 = float(h - hoz);
    if (outletAreaRefused(in, &out))
        return out;
    if (!(x1 > 0)) {
        out.refusal = "Путь струи до обслуживаемой зоны (h − hоз) должен быть больше нуля. "
                      "Проверьте значения h и hоз.";
        return out;
    }
    if (!in.isothermal && dt0 == 0) {
        out.refusal = "Температуры tоз и t0 равны, а струя не отмечена как изотермическая. "
                      "Отметьте «Изотермическая струя» или введите разные температуры.";
        return out;
    }
    const double sqrtF0 = std::sqrt(F0);

    // The vertical jet.
    double vx1 = 0, dtx1 = 0;
    if (in.isothermal) {
        vx1 = kJet * m * L0 / (sqrtF0 * x1);
    } else {
        const double arch = Toz * std::pow(m * L0, 2) * std::pow(F0, -1.5) / (n * dt0 * g);
        // With dt0 negative and n positive, arch is negative and k exceeds 1: cool air gains speed
        // as it falls. For x1 = 3 and arch = -27, k = cbrt(2), about 1.26. An m of 0 makes k
        // infinite, which is refused below.
        const double k = std::cbrt(1 - 3 * double(x1) * x1 / arch);
        if (!std::isfinite(k) || !(k > 0)) {
            out.refusal = coefficientsRefusal();
            return out;
        }
        dtx1 = n * dt0 * sqrtF0 / (x1 * kJet * k);
        vx1 = k * kJet * m * L0 / (sqrtF0 * x1);
    }

    // The jet along the ceiling, where the catalog gives its coefficient; the
    // larger velocity and the larger excess temperature are shown, each on
    // its own.
    if (in.ceilingJetCoef) {
        const double mc = *in.ceilingJetCoef, nc = 0.85 * mc;
        // nc comes from mc and stands under a root in a denominator below, so zero, negative and
        // NaN values must stop here.
        if (!(mc > 0)) {
            out.refusal = "Коэффициент настилающейся струи в каталоге равен нулю или не является "
                          "числом: расчет по схеме Ж невозможен.";
            return out;
        }
        const std::optional<float> kRoom = KoefH(h, hoz, a, b);
        if (!kRoom) {
            out.refusal = "Размеры модуля a и b должны быть больше нуля. Проверьте значения a и b.";
            return out;
        }
        if (!(*kRoom > 0)) {
            out.refusal =
                "Коэффициент помещения получился равным нулю: расчет по схеме Ж невозможен.";
            return out;
        }
        out.xotrCaption = "Xотр = ";
        out.distanceKind = DistanceKind::Separation;
        out.xotrTooltip = "Расстояние до отрыва настилающейся приточной струи от потолка, м";
        // Half the mean module side along the ceiling, then the drop to the zone: a = b = 6 and h
        // - hoz = 2 give 5.
        double x2 = 0.5 * std::sqrt(b * a) + h - hoz;
        if (dt0 < 0) {
            const double base =
                std::sqrt(Toz) * mc * L0 * std::pow(F0, -0.75) / std::sqrt(nc * std::fabs(dt0) * g);
            const float xotr = float(0.4 * base);
            if (!std::isfinite(xotr)) {
                out.refusal = coefficientsRefusal();
                return out;
            }
            // Xotr is stored even when the jet holds past half of a; the xotr box is filled only
            // on earlier separation. With a = 6 and xotr = 2, the path of 5 above becomes 4.
            out.Xotr = xotr;
            if (a / 2 > xotr) {
                x2 = double(xotr) + h - hoz;
                out.showDistance = true;
                out.xotr = xotr;
            }
        }
        double vx2 = 0, dtx2 = 0;
        if (!in.isothermal)
            dtx2 = nc * dt0 * sqrtF0 / (*kRoom * x2);
        vx2 = *kRoom * mc * L0 / (sqrtF0 * x2);
        // Compared by magnitude because cooled jets give negative values: -1.5 replaces -1.
        if (std::fabs(dtx1) < std::fabs(dtx2))
            dtx1 = dtx2;
        if (vx1 < vx2)
            vx1 = vx2;
    }

    out.vx = vx1;
    out.dtx = dtx1; // hidden with the isothermal switch
    return out;
}

} // namespace vindral::airdist

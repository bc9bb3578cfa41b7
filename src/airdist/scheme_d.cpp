/*
 * Computes the jet of scheme Д, which spreads under the ceiling and then descends to the occupied
 * zone. The catalog codes come first, because they set the mounting coefficient and may correct
 * h0, on which the path depends. The room coefficient and the path follow, shortened if a cooled
 * jet separates early, and velocity and excess temperature are formed last. A refusal ends the
 * work early, and the output may by then hold a picture, a message or a corrected h0.
 */
#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "airdist/tables.h"

#include <cmath>

namespace vindral::airdist {

namespace {
constexpr double kBelowCeiling = 1 / 1.4; // a "ДСВ" device under the ceiling

const QString kMustBeOnCeiling =
    QStringLiteral("Данный воздухораспределитель должен быть установлен на потолке, т.е. h0=h");
} // namespace

// Exact comparison; other texts, the empty one included, become None, which leaves the mounting
// coefficient untouched.
CodeD schemeCodeD(const QString& text)
{
    if (text == QStringLiteral("Д"))
        return CodeD::D;
    if (text == QStringLiteral("ДСВ"))
        return CodeD::DSV;
    return CodeD::None;
}

StageOutput schemeD(const SchemeDInput& in)
{
    StageOutput out;

    // The picture follows what the user typed, before any correction of h0.
    out.picture = in.hTextsEqual ? kCeilingSchemeDPicture : info(Scheme::D).picture;
    out.xotrCaption = "Xотр = ";
    out.distanceKind = DistanceKind::Separation;
    out.xotrTooltip = "Расстояние до отрыва приточной струи от потолка, м";

    // Mounting coefficient by the codes: position 1 whatever is selected,
    // then the selected position 2..4. A "Д" device belongs on the ceiling.
    float h0 = in.h0;
    // Stays empty until a code is recognised, which tells a missing code from a coefficient of 1.
    std::optional<double> kMount;
    auto byCode = [&](CodeD code) {
        if (code == CodeD::D) {
            kMount = 1.0;
            if (h0 != in.h) {
                // Told before the box is corrected; not kept for the report.
                out.messages = {{kMustBeOnCeiling, /*keep=*/false, /*beforeResults=*/true}};
                // The local copy is corrected for this calculation, and the rewrite carries the
                // same value out for the input box.
                h0 = in.h;
                out.rewrite = InputRewrite{Input::H0, h0};
            }
        } else if (code == CodeD::DSV) {
            // Sees h0 as already corrected: if position 1 was "Д", the heights are equal by now
            // and the coefficient is 1.
            kMount = h0 != in.h ? kBelowCeiling : 1.0;
        }
    };
    byCode(in.code[0]);
    // Jet form 3 reads code[2]. A recognised code replaces the coefficient from position 1; None
    // keeps it.
    if (in.jetForm >= 2 && in.jetForm <= 4)
        byCode(in.code[in.jetForm - 1]);
    if (!kMount) {
        out.refusal = "Для выбранного типоразмера и вида струи в каталоге нет кода схемы Д "
                      "(«Д» или «ДСВ»): способ установки воздухораспределителя неизвестен.";
        return out;
    }
    if (outletAreaRefused(in, &out))
        return out;
    const std::optional<float> kRoom = KoefH(in.h, in.hoz, in.a, in.b);
    if (!kRoom) {
        out.refusal = "Размеры модуля a и b должны быть больше нуля. Проверьте значения a и b.";
        return out;
    }
    // The negation catches NaN as well; the coefficient is a divisor in the excess temperature.
    if (!(*kRoom > 0)) {
        out.refusal = "Коэффициент помещения получился равным нулю: расчет по схеме Д невозможен.";
        return out;
    }

    const double a = in.a, b = in.b, h = in.h, hoz = in.hoz, L0 = in.L0, Toz = in.Toz, dt0 = in.dt0,
                 F0 = in.F0, m = in.m, n = in.n, g = in.g, k = *kMount;
    // Half the side of a square of the module's area, plus the descent: a = b = 6, h0 = 3 and hоз
    // = 2 give 3 + 3 − 2 = 4.
    float jetX = float(h0 + 0.5 * std::sqrt(b * a) - hoz);

    if (dt0 < 0) { // a cool jet may leave the ceiling within half the module
        const double base = std::sqrt(Toz) * k * m * L0 * std::pow(F0, -0.75) /
                            std::sqrt(n * k * std::fabs(dt0) * g);
        const float xotr = float(0.4 * base);
        // A zero n, for one, makes the divisor above zero.
        if (!std::isfinite(xotr)) {
            out.refusal = "Коэффициенты воздухораспределителя из каталога не позволяют "
                          "рассчитать отрыв струи от потолка по схеме Д.";
            return out;
        }
        out.Xotr = xotr;
        // With a = 6 and separation at 2 m, 3 > 2 holds and the path becomes 2 + 3 − 2 = 3 for h =
        // 3 and hоз = 2.
        if (a / 2 > xotr) {
            jetX = float(xotr + h - hoz);
            out.showDistance = true;
            out.xotr = xotr;
        }
    }
    // Tested after the separation step, which may have replaced the path.
    if (!(jetX > 0)) {
        out.refusal = "Путь струи до обслуживаемой зоны должен быть больше нуля: "
                      "воздухораспределитель должен находиться выше обслуживаемой зоны. "
                      "Проверьте значения h, h0 и hоз.";
        return out;
    }
    if (!in.isothermal) {
        const float roomPath = *kRoom * jetX;
        out.dtx = n * k * dt0 * std::sqrt(F0) / roomPath;
    }
    out.vx = *kRoom * k * m * L0 / (jetX * std::sqrt(F0));
    out.p = in.dP;
    out.JetX = jetX;
    return out;
}

} // namespace vindral::airdist

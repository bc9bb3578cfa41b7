#include "airdist/stage.h"

#include <QStringList>

#include <cmath>

namespace vindral::airdist {

namespace {
constexpr double kJet = 0.9;

const QString kNotReached = QStringLiteral("Приточная струя не достигла обслуживаемой зоны");

const QString kGroup1Ceiling = QStringLiteral(
    "Диффузоры 1ЮВЭ и ЮВЧ при b<0 не предназначены для установки на потолке (h0=h). Для "
    "установки на потолке используйте диффузоры ЮВМ или 2ЮВЭ");
const QString kGroup2Ceiling = QStringLiteral(
    "Для реализации схемы Г выбранные ЖСН должны устанавливаться ниже потолка (h0<h). При "
    "установке на потолке необходимо выбрать вариант настил. - тогда будет реализована схема Д.");

// Coefficients of the catalog that give no buoyancy scale (m or n of 0, say).
const QString kNoBuoyancy = QStringLiteral(
    "Коэффициенты воздухораспределителя из каталога не позволяют рассчитать неизотермическую "
    "струю по схеме Г.");
} // namespace

CodeG schemeCodeG(const QString& text)
{
    if (text == QStringLiteral("Г"))
        return CodeG::G;
    if (text == QStringLiteral("ГНВ"))
        return CodeG::GNV;
    return CodeG::None;
}

CeilingBan schemeGCeilingBan(const QString& modelName)
{
    static const QStringList group1 = {"1ЮВЭ", "ЮВЧ"};
    static const QStringList group2 = {"1ЖСН М вид струи 4",  "1ЖСН М вид струи 6",
                                       "1ЖСН М вид струи 7",  "1ЖСНУ М вид струи 4",
                                       "1ЖСНУ М вид струи 6", "1ЖСНУ М вид струи 7"};
    if (group1.contains(modelName))
        return CeilingBan::Group1;
    if (group2.contains(modelName))
        return CeilingBan::Group2;
    return CeilingBan::None;
}

StageOutput schemeG(const SchemeGInput& in)
{
    StageOutput out;

    // Two families must hang below the ceiling for this scheme; the run still
    // journals its row, with no results.
    if (in.h0 == in.h && in.ban != CeilingBan::None) {
        out.messages.push_back({in.ban == CeilingBan::Group1 ? kGroup1Ceiling : kGroup2Ceiling});
        return out;
    }

    const double F0 = in.F0, L0 = in.L0, Toz = in.Toz, dt0 = in.dt0, m = in.m, n = in.n, g = in.g;
    const float jetX = float(double(in.h0) - in.hoz);
    if (outletAreaRefused(in, &out))
        return out;
    if (!(jetX > 0)) {
        out.refusal = "Путь струи до обслуживаемой зоны (h0 − hоз) должен быть больше нуля: "
                      "воздухораспределитель должен находиться выше обслуживаемой зоны. "
                      "Проверьте значения h0 и hоз.";
        return out;
    }
    if (!in.isothermal && dt0 == 0) {
        out.refusal = "Температуры tоз и t0 равны, а струя не отмечена как изотермическая. "
                      "Отметьте «Изотермическая струя» или введите разные температуры.";
        return out;
    }
    const double x = jetX;
    // Whether a non-isothermal jet ends at its buoyancy factor k: a factor
    // that cannot be formed refuses, one of 0 or less stops short of the zone.
    auto stopped = [&out](double k) {
        if (!std::isfinite(k)) {
            out.refusal = kNoBuoyancy;
            return true;
        }
        if (k <= 0) {
            out.messages.push_back({kNotReached});
            return true;
        }
        return false;
    };

    if (in.velCoefFlat != 0 && in.jetForm == 1) {
        const double l = in.slotLengthMm / 1000.0;
        if (!(l > 0)) {
            out.refusal = "Длина щели должна быть больше нуля: введите длину в поле «Длина, мм» "
                          "(целая часть и дробная через точку).";
            return out;
        }
        if (x < 6 * l) { // still a flat jet where it reaches the zone
            const double b0 = F0 / l;
            const double mFlat = in.velCoefFlat, nFlat = 0.8 * in.velCoefFlat;
            out.JetX = jetX;
            out.p = in.dP;
            if (in.isothermal) {
                out.vx = kJet * mFlat * L0 * std::sqrt(b0) / (std::sqrt(x) * F0);
                return out;
            }
            const double arch =
                std::sqrt(b0) * Toz * std::pow(mFlat * L0, 2) / (F0 * F0 * nFlat * dt0 * g);
            const double k = std::cbrt(1 - 2 * std::pow(x, 1.5) / arch);
            if (stopped(k))
                return out;
            out.dtx = nFlat * dt0 * std::sqrt(b0 / (x * kJet * k));
            out.vx = k * kJet * mFlat * L0 * std::sqrt(b0) / (std::sqrt(x) * F0);
            return out;
        }
    }

    // Compact jet.
    if (in.isothermal) {
        out.JetX = jetX;
        out.p = in.dP;
        out.vx = kJet * m * L0 / (x * std::sqrt(F0));
        return out;
    }
    // The factor c by the codes: position 1 whatever is selected, then the
    // selected position 2..4 overrides.
    std::optional<double> c;
    auto byCode = [&c](CodeG code) {
        if (code == CodeG::G)
            c = 3.0;
        else if (code == CodeG::GNV)
            c = 1.5;
    };
    byCode(in.code[0]);
    if (in.jetForm >= 2 && in.jetForm <= 4)
        byCode(in.code[in.jetForm - 1]);
    out.JetX = jetX;
    out.p = in.dP;
    // Without a code there is no c, and the jet is taken as stopped.
    if (!c) {
        out.messages.push_back({kNotReached});
        return out;
    }
    const double arch = Toz * std::pow(m * L0, 2) * std::pow(F0, -1.5) / (n * dt0 * g);
    const double k = std::cbrt(1 - *c * x * x / arch);
    if (stopped(k))
        return out;
    out.dtx = n * dt0 * std::sqrt(F0) / (x * kJet * k);
    out.vx = k * kJet * m * L0 / (x * std::sqrt(F0));
    return out;
}

} // namespace vindral::airdist

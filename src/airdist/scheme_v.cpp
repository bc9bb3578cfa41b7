/*
 * Gives the velocity in the occupied zone of a room swept by a reverse flow, from a fitted
 * polynomial of outlet velocity, jet coefficient and relative outlet area. In a short module the
 * supply jet itself also reaches the zone, so its velocity is worked out with the KoefX correction
 * and shown instead if it is the larger. The cross-section and outlet area are checked first
 * because everything after divides by them.
 */
#include "airdist/stage.h"
#include "airdist/tables.h"

#include <cmath>
#include <limits>

namespace vindral::airdist {

namespace {

const QString kJetCaption = QStringLiteral("Vx  =");
const QString kReverseCaption = QStringLiteral("Vобр =");
const QString kJetTooltip =
    QStringLiteral("Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с");
const QString kReverseTooltip =
    QStringLiteral("Максимальная скорость воздуха в обратном потоке, м/с");

// Reverse-flow velocity fitted over outlet velocity v, jet coefficient m and
// the root k of the relative outlet area; one fit each side of m = 6.7.
double reverseVelocity(double v, double m, double k)
{
    // The order in both arrays must match the sum below: constant, v, m, k, v·m, v·k, m·k, v·k·m.
    static constexpr double kLow[8] = {-0.005759899744, 0.00206065162,     0.001443609021,
                                       0.1934837089,    -0.00009022556495, 0.9909774437,
                                       -0.05680868839,  0.08688387636};
    static constexpr double kHigh[8] = {0.001151629456, 0.002713032587,   0.0002130325821,
                                        -0.467000836,   -0.0001378446152, -0.4979114454,
                                        0.04177109441,  0.3091060986};
    const double* c = m <= 6.7 ? kLow : kHigh;
    return c[0] + c[1] * v + c[2] * m + c[3] * k + c[4] * v * m + c[5] * v * k + c[6] * m * k +
           c[7] * v * k * m;
}

} // namespace

StageOutput schemeV(const StageInput& in)
{
    StageOutput out;
    if (crossSectionRefused(in, &out))
        return out;
    const double b = in.b, h = in.h, F0 = in.F0, m = in.m, L0 = in.L0;
    const double areaRoot = std::sqrt(F0 / (b * h));
    const double v0 = L0 / F0;
    out.p = in.dP;

    // A device in the upper quarter of the room blows along the ceiling.
    const double mCeil = 0.75f * in.h > in.h0 ? m : 1.4 * m;
    // A device at exactly half height passes: with h = 3, an h0 of 1.5 goes on and 1.4 stops here,
    // returning only p and the message.
    if (in.h / 2 > in.h0) {
        out.messages.push_back(
            {"Воздухораспределитель установлен ниже полувысоты помещения. Недопустимый "
             "вариант для схемы В."});
        return out;
    }
    const double vRev = reverseVelocity(v0, m, areaRoot);

    // A short module: the jet reaches its end and turns down into the zone.
    if (double(in.a) < 0.5 * mCeil * std::sqrt(b * h)) {
        // The 1.4 in mCeil only moves the threshold for a short module: with m = 5 and b = h = 4
        // it is 14 m instead of 10. The path is checked as a double, so narrowing it to float
        // cannot overflow.
        const double path = double(in.h0) - double(in.hoz) + double(in.a);
        if (!(path > 0) || !(path <= std::numeric_limits<float>::max()))
            return refused("Путь струи до обслуживаемой зоны (h0 − hоз + a) должен быть больше "
                           "нуля. Проверьте значения a, h0 и hоз.");
        const float jetX = float(path);
        // Set before the velocities are compared, so JetX is updated even when the reverse flow is
        // shown; a long module leaves it empty.
        out.JetX = jetX;
        const auto kCrowd = KoefX(jetX, m, b, h, F0);
        if (!kCrowd)
            return refused("Поправочный коэффициент струи для этих данных не определяется. "
                           "Проверьте коэффициент m воздухораспределителя.");
        const double vx = *kCrowd * m * L0 / (jetX * std::sqrt(F0));
        // On a tie the reverse flow is shown.
        if (vx > vRev) {
            out.vxCaption = kJetCaption;
            out.velocityKind = VelocityKind::Jet;
            out.vxTooltip = kJetTooltip;
            out.vx = vx;
            out.messages.push_back(
                {"Приведена скорость приточной струи в месте ее внедрения в "
                 "обслуживаемую зону, так как она больше скорости воздуха в обратном "
                 "потоке"});
            return out;
        }
    }
    out.vxCaption = kReverseCaption;
    out.velocityKind = VelocityKind::ReverseFlow;
    out.vxTooltip = kReverseTooltip;
    out.vx = vRev;
    return out;
}

} // namespace vindral::airdist

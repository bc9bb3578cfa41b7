#include "airdist/supply.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vindral::airdist {

namespace {
// Whole sections needed for a length: rounded up for a positive length.
int sections(double length, double section)
{
    const double q = length / section;
    const double whole = std::floor(q);
    const double rest = q - whole;
    return int(whole) + (rest > 0 ? 1 : rest < 0 ? -1 : 0);
}

// One side of the open area: what the deduction leaves of a typed side, 0
// when it leaves nothing (two negative sides would make a positive area).
double openSide(double side, double deduction)
{
    return std::max(0.0, side - deduction);
}
} // namespace

bool lengthFits(double length, bool halfSections)
{
    const double q = length / sectionLength(halfSections);
    // The count of sections is rounded up by one and must stay an int.
    return std::isfinite(q) && std::fabs(q) < double(std::numeric_limits<int>::max()) - 1;
}

Supply computeSupply(const SupplyInput& in)
{
    Supply s;
    switch (in.entry) {
    case Entry::List:
        s.F0 = in.outletArea;
        s.FdP = in.refArea;
        break;
    case Entry::WidthHeight:
        s.F0 = openSide(in.sizeA, in.outletArea) * openSide(in.sizeB, in.outletArea) / 1e6;
        s.FdP = openSide(in.sizeA, in.refArea) * openSide(in.sizeB, in.refArea) / 1e6;
        break;
    case Entry::Length: {
        if (!lengthFits(in.length, in.halfSections))
            break; // no areas: the run refuses
        const double S = sectionLength(in.halfSections);
        s.NSect = sections(in.length, S);
        s.F0 = in.length * in.outletArea / S;
        s.FdP = s.NSect * double(in.refArea);
        const double r = s.F0 != 0 ? s.FdP / s.F0 : 0.0;
        s.SlotRatio = r;
        s.ZetaSlot[0] = 30.463 * r * r - 8.9119 * r + 4.2051;
        s.ZetaSlot[1] = 8.661 * r * r - 5.3135 * r + 3.2791;
        s.ZetaSlot[2] = 3.0466 * std::exp(2.5629 * r);
        s.ZetaSlot[3] = 41.684 * r * r * r - 53.717 * r * r + 33.469 * r - 2.2949;
        break;
    }
    }

    s.KReg = 1;
    s.m = in.velCoef[0];
    s.Zeta = in.zetaNoBox[0];

    if (in.flowReg >= 1 && in.flowReg <= 5) {
        const auto& f = in.flowRegFactor[in.flowReg - 1];
        const auto& marks = in.flowRegFactor[0]; // row of position 1 marks the columns
        s.KReg = f[0];
        if (in.rawJetForm == 2 && marks[1] != 0)
            s.KReg = f[1];
        if (in.rawJetForm == 3 && marks[2] != 0)
            s.KReg = f[2];
        if (in.rawJetForm == 4 && marks[3] != 0)
            s.KReg = f[3];
    }

    if (in.jetForm >= 1 && in.jetForm <= 4) {
        s.m = in.velCoef[in.jetForm - 1];
        s.Zeta = in.zetaNoBox[in.jetForm - 1];
    }

    const bool length = in.entry == Entry::Length;
    const bool jetForm2 = in.jetForm == 2;
    auto boxZeta = [&] {
        s.Zeta = in.zetaBox[0];
        if (in.jetForm >= 2)
            s.Zeta = in.zetaBox[in.jetForm - 1];
    };
    switch (in.box) {
    case 1:
        s.KReg = 1;
        break;
    case 2:
        s.KReg = 1;
        boxZeta();
        if (length) {
            if (in.series == Series::ZUT || in.series == Series::ZMT)
                s.Zeta = s.ZetaSlot[0];
            if (in.series == Series::ZFT)
                s.Zeta = s.ZetaSlot[1];
            if (jetForm2 && in.series == Series::ZUT)
                s.Zeta = s.ZetaSlot[2];
            if (jetForm2 && in.series == Series::ZFT)
                s.Zeta = s.ZetaSlot[3];
        }
        break;
    case 3:
        boxZeta();
        if (length) {
            // On a slot the regulator adds to the box coefficient.
            s.Zeta = s.KReg + (jetForm2 ? s.ZetaSlot[3] : s.ZetaSlot[1]);
            s.KReg = 1;
        }
        break;
    default:
        break;
    }

    if (in.noFlowRegulator)
        s.KReg = 1;
    return s;
}

double pressureLoss(const Supply& s, double flow)
{
    const double v = flow / s.FdP;
    return 0.6 * s.KReg * s.Zeta * v * v;
}

} // namespace vindral::airdist

#pragma once
// Supply parameters and pressure loss of the configured device.

#include "airdist/entry.h"

#include <array>

namespace vindral::airdist {
enum class Series { Other, ZUT, ZMT, ZFT }; // last three characters of the model name

// What the pressure-loss stage needs, all catalog values at the current row.
struct SupplyInput {
    Entry entry = Entry::List;
    double sizeA = 0, sizeB = 0; // mm, width × height entry
    double length = 0;           // mm, length entry
    bool halfSections = false;   // the "ЗУК" series: 500-mm sections
    Series series = Series::Other;
    float outletArea = 0;           // OutletArea
    float refArea = 0;              // RefArea
    std::array<float, 4> velCoef{}; // m of jet-form positions 1..4
    std::array<float, 4> zetaNoBox{};
    std::array<float, 4> zetaBox{};
    std::array<std::array<float, 4>, 5> flowRegFactor{}; // [q-1][p-1]
    bool noFlowRegulator = false; // flow-regulator caption of position 1 is "n"
    // Selection, frames taken into account except where noted.
    int flowReg = 0;    // 0 = frame hidden, else 1..5
    int jetForm = 0;    // 0 = frame hidden, else 1..4
    int rawJetForm = 1; // selected jet-form option, frame or not
    int box = 0;        // 0 = frame hidden, 1 "Нет", 2 КСД, 3 КСР
};

struct Supply {
    double F0 = 0, FdP = 0;
    int NSect = 0;
    double SlotRatio = 0;
    double ZetaSlot[4]{};
    double m = 0, Zeta = 0, KReg = 1;
};

// A length entry gives no areas (F0 = FdP = 0) when the length does not fit
// the count of sections (see lengthFits); a width × height entry gives 0 when
// a side is not larger than its deduction.
Supply computeSupply(const SupplyInput& in);

// Whether a typed length (mm) can be counted in sections.
bool lengthFits(double length, bool halfSections);

// ΔP in Pa for a flow in m³/s.
double pressureLoss(const Supply& s, double flow);

} // namespace vindral::airdist

#pragma once
// What a scheme stage shows: values for the result boxes (unrounded; the form
// rounds them for display), the groups it makes visible, captions, messages
// and the module variables it updates. A refusal means nothing is shown.

#include "airdist/trajectory.h"

#include <QString>

#include <optional>

namespace vindral::airdist {

// Module state and run quantities a scheme stage reads.
struct StageInput {
    float a = 0, b = 0, h = 0, h0 = 0, hoz = 0, L0 = 0, Toz = 0, dt0 = 0; // module state
    float JetX = 0, Xotr = 0;
    double F0 = 0, m = 0, n = 0, g = 9.81, Alfa = 0, dP = 0;
    float Pi = 0;
    bool isothermal = false; // Chk_Iztrm ticked
};

struct StageOutput {
    std::optional<QString> refusal; // the stage cannot compute: message text
    std::optional<double> p, vx, dtx, xotr;
    bool showDistance = false; // make the Xотр group visible
    std::optional<QString> xotrCaption, xotrTooltip;
    float JetX = 0, Xotr = 0;
    QString note; // warning shown and kept for the report
    // Caption of Lbl_Vx and tooltip of TxtBx_Vx, when the stage names its velocity.
    std::optional<QString> vxCaption, vxTooltip;
    // The trajectory drawing for PicBx_Gr.
    std::optional<Plot> plot;
};

// Scheme А: a jet along the ceiling, turning down into the occupied zone.
struct SchemeAInput : StageInput {
    float velCoefFlat = 0;   // 0 = the row has no flat-jet data
    bool jetForm1 = true;    // Opt_RegForm1 selected (frame or not)
    double slotLengthMm = 0; // leading number of TxtBx_Dlina
};
StageOutput schemeA(const SchemeAInput& in);

// Scheme Б: an inclined jet across the module; draws its trajectory, whose
// labels `show` writes as the result boxes do.
struct SchemeBInput : StageInput {
    NumberFormat show;
};
StageOutput schemeB(const SchemeBInput& in);

// Scheme В: the supply comes back through the occupied zone as a reverse flow.
StageOutput schemeV(const StageInput& in);

} // namespace vindral::airdist

#pragma once
// What a scheme stage shows: values for the result boxes (unrounded; the form
// rounds them for display), the groups it makes visible, captions, messages
// and the module variables it updates. A refusal means nothing is shown.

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

    std::optional<QString> picture; // scheme picture (file in jpg/) the stage loads into Img_Sh
    QString message;                // shown, but not kept for the report
    std::optional<float> h0; // mounting height the stage enforces: TxtBx_Ish_h0 and Ish_h0 take it
};

// Scheme А: a jet along the ceiling, turning down into the occupied zone.
struct SchemeAInput : StageInput {
    float velCoefFlat = 0;   // 0 = the row has no flat-jet data
    bool jetForm1 = true;    // Opt_RegForm1 selected (frame or not)
    double slotLengthMm = 0; // leading number of TxtBx_Dlina
};
StageOutput schemeA(const SchemeAInput& in);

// Scheme codes of one jet-form position for schemes Г and Д.
enum class CodeG { None, G, GNV }; // "Г", "ГНВ"
enum class CodeD { None, D, DSV }; // "Д" (ceiling only), "ДСВ" (ceiling or below)
CodeG schemeCodeG(const QString& text);
CodeD schemeCodeD(const QString& text);

// Scheme Г: a jet directed down from the device into the occupied zone.
enum class CeilingBan { None, Group1, Group2 }; // models not to be mounted on the ceiling
CeilingBan schemeGCeilingBan(const QString& modelName);
struct SchemeGInput : StageInput {
    CeilingBan ban = CeilingBan::None;
    float velCoefFlat = 0;   // 0 = the row has no flat-jet data
    int jetForm = 1;         // selected jet-form option 1..4, frame or not
    double slotLengthMm = 0; // leading number of TxtBx_Dlina
    CodeG code[4] = {};      // by jet-form position
};
StageOutput schemeG(const SchemeGInput& in);

// Scheme Д: a jet spreading along the ceiling, then falling into the zone.
struct SchemeDInput : StageInput {
    bool hTextsEqual = false; // the texts of h and h0 are the same characters
    int jetForm = 1;          // selected jet-form option 1..4, frame or not
    CodeD code[4] = {};       // by jet-form position
};
StageOutput schemeD(const SchemeDInput& in);

// Scheme Ж: a vertical jet from the ceiling, and a ceiling jet where the
// catalog gives its coefficient.
struct SchemeJInput : StageInput {
    std::optional<double> ceilingJetCoef; // none: the device has no ceiling jet
};
StageOutput schemeJ(const SchemeJInput& in);

} // namespace vindral::airdist

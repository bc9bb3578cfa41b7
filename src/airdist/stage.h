#pragma once
// A scheme stage is a pure function: the module state and the quantities of
// the run in, everything the stage shows out. The air run (src/airrun) gathers
// the inputs from the window and applies the output; a stage knows no control.
//
// Adding a scheme: declare its input struct and function in its section below
// and define them in airdist/scheme_<letter>.cpp (see CONTRIBUTING.md).

#include "airdist/plot.h"
#include "airdist/trajectory.h"

#include <QString>

#include <optional>
#include <vector>

namespace vindral::airdist {

// The nine inputs of the scheme panels, in panel order.
enum class Input { A = 0, B, H, H0, Hoz, Alfa, L0, Toz, T0 };
inline constexpr int kInputCount = 9;

// Module state and run quantities every stage reads.
struct StageInput {
    float a = 0, b = 0, h = 0, h0 = 0, hoz = 0; // m
    float L0 = 0;                               // m³/s
    float Toz = 0, dt0 = 0;                     // K
    float JetX = 0, Xotr = 0;                   // as the last run left them
    double F0 = 0, m = 0, n = 0, g = 9.81, Alfa = 0, dP = 0;
    float Pi = 0;
    bool isothermal = false; // Chk_Iztrm ticked
};

// A message box titled "Схема " and the letter.
struct StageMessage {
    QString text;
    bool keep = true;           // also kept in ResultNote for the report
    bool beforeResults = false; // shown before the input rewrite and the results
};

// A scheme input the stage corrects: its box gets the value as text, as if
// typed (which clears the results), and its module variable the value.
struct InputRewrite {
    Input input = Input::H0;
    float value = 0;
};

// Which velocity a stage gives: the jet's at the zone, or the reverse flow's.
enum class VelocityKind { Jet, ReverseFlow };
// Which distance a stage gives: where a ceiling jet separates (Xотр), or
// where the jet enters the occupied zone (Xв).
enum class DistanceKind { Separation, EntryPoint };

// What a stage shows, in the order the window applies it: picture, captions
// and tooltips, early messages, the input rewrite, module variables, the
// distance group, the result boxes, the plot, the other messages. Every field
// left empty leaves its control as it was.
struct StageOutput {
    // Inputs without a meaningful result: this message only, nothing shown,
    // no journal row.
    std::optional<QString> refusal;

    // Result boxes, unrounded (the window rounds: ΔP 0, Vx 2, Δtx 1, X 1 decimals).
    std::optional<double> p, vx, dtx, xotr;
    bool showDistance = false; // show the Xотр / Xв group

    std::optional<QString> xotrCaption, xotrTooltip; // Lbl_xotr, TxtBx_xotr
    std::optional<QString> vxCaption, vxTooltip;     // Lbl_Vx, TxtBx_Vx
    // What the distance and the velocity are, given with their captions.
    std::optional<DistanceKind> distanceKind;
    std::optional<VelocityKind> velocityKind;
    std::optional<QString> picture; // scheme picture, file in jpg/

    std::optional<InputRewrite> rewrite;
    std::optional<Plot> plot; // shows PicBx_Gr with this drawing
    std::vector<StageMessage> messages;

    // Module variables the stage updates.
    std::optional<float> JetX, Xotr;
};

// A stage output that only refuses: nothing else is shown and the module
// variables stay as they were.
inline StageOutput refused(const QString& text)
{
    StageOutput out;
    out.refusal = text;
    return out;
}

// Every stage divides by the outlet area: the one check of it. (A run
// refuses such a size before any stage, naming the catalog entry.)
inline bool outletAreaRefused(const StageInput& in, StageOutput* out)
{
    if (in.F0 > 0)
        return false;
    *out = refused("Площадь выпуска воздухораспределителя должна быть больше нуля. Проверьте "
                   "типоразмер.");
    return true;
}

// Schemes Б and В work over the module's cross-section b·h and the outlet
// area: the one check of both.
inline bool crossSectionRefused(const StageInput& in, StageOutput* out)
{
    if (!(in.b > 0) || !(in.h > 0)) {
        *out = refused("Ширина модуля b и высота помещения h должны быть больше нуля. "
                       "Проверьте значения b и h.");
        return true;
    }
    return outletAreaRefused(in, out);
}

// Scheme А: a jet along the ceiling, turning down into the occupied zone.
struct SchemeAInput : StageInput {
    float velCoefFlat = 0;   // 0 = the row has no flat-jet data
    bool jetForm1 = true;    // Opt_RegForm1 selected (frame or not)
    double slotLengthMm = 0; // leading number of TxtBx_Dlina
};
StageOutput schemeA(const SchemeAInput& in);

// Scheme Б: an inclined jet (scheme_b.cpp). It draws its trajectory, whose
// numbers `show` writes as the result boxes do.
struct SchemeBInput : StageInput {
    NumberFormat show;
};
StageOutput schemeB(const SchemeBInput& in);

// Scheme В: the reverse flow through the occupied zone (scheme_v.cpp).
StageOutput schemeV(const StageInput& in);

// Scheme Г: a jet directed down into the occupied zone (scheme_g.cpp).
// Scheme codes of one jet-form position, for schemes Г and Д.
enum class CodeG { None, G, GNV }; // "Г", "ГНВ"
enum class CodeD { None, D, DSV }; // "Д" (ceiling only), "ДСВ" (ceiling or below)
CodeG schemeCodeG(const QString& text);
CodeD schemeCodeD(const QString& text);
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

// Scheme Д: a ceiling jet from a device at or near the ceiling (scheme_d.cpp).
struct SchemeDInput : StageInput {
    bool hTextsEqual = false; // the texts of h and h0 are the same characters
    int jetForm = 1;          // selected jet-form option 1..4, frame or not
    CodeD code[4] = {};       // by jet-form position
};
StageOutput schemeD(const SchemeDInput& in);

// Scheme Ж: a vertical jet and a ceiling jet from the ceiling (scheme_j.cpp).
struct SchemeJInput : StageInput {
    std::optional<double> ceilingJetCoef; // none: the device has no ceiling jet
};
StageOutput schemeJ(const SchemeJInput& in);

} // namespace vindral::airdist

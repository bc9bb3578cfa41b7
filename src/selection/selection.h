#pragma once
// Type, model, size and option choices: the handlers of their controls and the
// rules that turn catalog entries into shown option frames and offered schemes.

#include "engine/selection.h"
#include "form/window.h"

namespace vindral::selection {

// What a run says when the selection it needs is not complete: the engine's words.
inline const QString& kInputTitle = engine::kInputTitle;
inline const QString& kNoDeviceChosen = engine::kNoModelChosen;
inline const QString& kNoSchemeChosen = engine::kNoSchemeChosen;
inline const QString& kNoSizeChosen = engine::kNoSizeChosen;

// A jet-form, plenum and flow-regulator choice as the calculations see it:
// an option group counts only while its frame is shown.
struct EffectiveSelection {
    int jetForm = 1;    // 1..4, position 1 while Frm_RegForm is hidden
    int rawJetForm = 1; // the selected jet-form option, frame or not
    int box = 0;        // 0 = no box frame shown, 1 = "Нет", 2 = КСД, 3 = КСР
    int flowReg = 0;    // 0 = no flow-regulator frame shown, else 1..5
    bool jetFormShown = false;
};
EffectiveSelection effectiveSelection(const Window& w);

// Handlers: choice of Cmb_TipVR, Cmb_VidVR, Cmb_Tprzmr; click of Opt_KSD1..3
// (which = 1..3), Opt_RegForm1..4 (position = 1..4), Opt_RegRash1..5; typing
// in TxtBx_A, TxtBx_B, TxtBx_Dlina.
void typeChosen(Window& w);
void modelChosen(Window& w);
void sizeChosen(Window& w);
void plenumClicked(Window& w, int which);
void jetFormClicked(Window& w, int position);
void flowRegClicked(Window& w);
void typedSizeChanged(Window& w);

} // namespace vindral::selection

#pragma once
// A calculation as values: what it was given (Inputs: the user's choices and
// texts exactly as typed) and what it gave (AirResult, AcousticResult: the
// numbers, the texts the window shows for them and what kind each one is).
// The report, the norm check, the size table, the runner and the project read
// these instead of the texts on the screen.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "engine/results.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral {

// What a calculation was given. Catalog entries are held by their names
// (type, model, size entry, option captions), never by row or index, so that
// the value survives a catalog that was reordered. Texts are as typed.
struct Inputs {
    QString type;  // entry of Cmb_TipVR; "" = none chosen
    QString model; // entry of Cmb_VidVR; "" = none chosen
    QString size;  // entry of Cmb_Tprzmr for list models; "" otherwise or none chosen
    QString sizeA, sizeB, length; // TxtBx_A, TxtBx_B, TxtBx_Dlina as typed

    // Caption of the chosen option of each frame; "" when the frame is hidden.
    QString plenum;  // Opt_KSD1 … 3
    QString jetForm; // Opt_RegForm1 … 4
    QString flowReg; // Opt_RegRash1 … 5

    std::optional<airdist::Scheme> scheme;                  // none selected (or no schemes offered)
    std::array<QString, airdist::kInputCount> schemeInputs; // TxtBx_Ish_*, by airdist::Input
    QString lossOnlyFlow;                                   // TxtBx_L_BS
    bool isothermal = false;                                // Chk_Iztrm

    // The acoustic panel.
    QString roomA, roomB, roomH; // TxtBx_Rzmr1 … 3
    QString roomType;            // entry of Cmb_TipPom
    QString deviceCount;         // TxtBx_NVR
    QString distances;           // TxtBx_SpskR

    // The panels' check boxes.
    bool acousticPanel = false; // Chk_Akust
    bool journalPanel = false;  // Chk_Log

    QString reportTitle; // Txt_Titl, the report's title as typed

    bool operator==(const Inputs&) const = default;
};

} // namespace vindral

namespace vindral {
class Window;
class Form;

// The inputs of the window as it stands.
Inputs readInputs(const Window& w);
// Gives a window the inputs through the ordinary entry points (type, model,
// size, options, scheme, texts, check boxes, in the order a user would), so
// that every rule of the selection runs. Applied to a fresh window, what
// readInputs read gives the same window state. An option of a frame the
// selection does not show is not chosen (it would not count), and a text the
// window already holds is not typed again. False, with `error` naming the
// entry, when the catalog has no such type, model, size, shown option or
// offered scheme; what was applied before it stays.
bool applyInputs(Form& w, const Inputs& in, QString* error = nullptr);

} // namespace vindral

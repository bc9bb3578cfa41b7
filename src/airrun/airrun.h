#pragma once
// The run of "Считай!": it gathers the inputs from the window, calls the pure
// calculations of src/airdist and applies what they return.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "airdist/supply.h"
#include "form/window.h"

#include <optional>

namespace vindral::airrun {

// A run that cannot give a result: this one message box, nothing else
// changes, no journal row.
struct Refusal {
    QString title, text;
    QString field = {}; // the input box at fault, "" when no one box is
};

// What "Считай!" gives for the window as it stands, worked out without
// changing it: a refusal, or all the run shows and keeps.
struct Calculation {
    std::optional<Refusal> refusal;
    bool airMode = false; // false: the pressure-loss-only mode, no stage
    airdist::Scheme scheme = airdist::Scheme::A;
    airdist::Supply supply; // areas and coefficients of the configured device
    double shownLoss = 0;   // ΔP rounded as shown
    // The module state of the run (Ish_a … Ish_dt0 as stored, JetX and Xotr
    // as the last run left them) and its quantities, as the stage read them.
    airdist::StageInput base;
    bool moduleStateRead = false; // base is filled (a refusal then comes from the stage)
    airdist::StageOutput stage;   // the air-distribution mode's stage
};

// Click of Cmd_Start: the isothermal switch, then calculate and apply. False
// when the run was refused (a message, no journal row).
bool run(Window& w);

// The run's first step: ticks Chk_Iztrm, as a click would, when the texts of
// t0 and tоз are the same.
void isothermalSwitch(Window& w);
// The rest of the run up to what it shows: inputs, supply parameters and
// pressure loss, the selected scheme's stage. Reads the window only.
Calculation calculate(const Window& w);
// Shows and keeps a calculation that was not refused: the module state, the
// stage output or the pressure-loss-only result, then the closing stage with
// the journal row.
void apply(Window& w, const Calculation& c);

// Why a stage's output cannot be shown (its refusal, or a value that is not
// finite); nothing when it can.
std::optional<QString> stageRefusal(const airdist::StageOutput& out);

// A scheme's stage with its inputs gathered from the window: the small
// gathering of what the pure stage needs beyond `base`, then the stage.
using Stage = airdist::StageOutput (*)(const Window& w, const airdist::StageInput& base);
// The stage of the scheme (stages.cpp).
Stage stageOf(airdist::Scheme scheme);

// One per scheme, each in its own file stage_<letter>.cpp.
airdist::StageOutput stageA(const Window& w, const airdist::StageInput& base);
airdist::StageOutput stageB(const Window& w, const airdist::StageInput& base);
airdist::StageOutput stageV(const Window& w, const airdist::StageInput& base);
airdist::StageOutput stageG(const Window& w, const airdist::StageInput& base);
airdist::StageOutput stageD(const Window& w, const airdist::StageInput& base);
airdist::StageOutput stageJ(const Window& w, const airdist::StageInput& base);

// Applies a stage's output in the order the window shows it (apply.cpp).
// False when the stage refused: its message is shown and nothing else.
bool applyStage(Window& w, airdist::Scheme scheme, const airdist::StageOutput& out);

// Last shown corrections, report texts and the journal row (closing.cpp).
void closingStage(Window& w);

} // namespace vindral::airrun

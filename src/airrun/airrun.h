#pragma once
// The run of "Считай!": the window's texts read once, the engine's
// calculation, and what it gave painted onto the window in the run's order.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "engine/calculation.h"
#include "form/window.h"

namespace vindral::airrun {

// What "Считай!" gives for the window as it stands: the engine's outcome (a
// refusal, or the results, the panel and the module state of the run).
using Calculation = engine::AirOutcome;

// Click of Cmd_Start: the isothermal switch, then calculate and apply. False
// when the run was refused (a message, no journal row).
bool run(Window& w);

// The run's first step: ticks Chk_Iztrm, as a click would, when the texts of
// t0 and tоз are the same.
void isothermalSwitch(Window& w);
// The rest of the run up to what it shows. Reads the window only.
Calculation calculate(const Window& w);
// Shows and keeps a calculation that was not refused: the module state, the
// results in the run's order, then the closing stage with the journal row.
void apply(Window& w, const Calculation& c);

// A stage's output shown as a run shows it, on the window as it stands (its
// panel, module state and results): the engine's order and refusals, then the
// painting. False when the stage refused: its message is shown and nothing else.
bool applyStage(Window& w, airdist::Scheme scheme, const airdist::StageOutput& out);

// The closing corrections of the kept result, the report texts and the
// journal row.
void closingStage(Window& w);

} // namespace vindral::airrun

#pragma once
// The run of "Считай!": it gathers the inputs from the window, calls the pure
// calculations of src/airdist and applies what they return.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "form/window.h"

namespace vindral::airrun {

// Click of Cmd_Start: inputs, supply parameters and pressure loss, the
// selected scheme's stage, then the closing stage with the journal row. False
// when the run was refused (a message, no journal row).
bool run(Window& w);

// A scheme's stage with its inputs gathered from the window: the small
// gathering of what the pure stage needs beyond `base`, then the stage.
using Stage = airdist::StageOutput (*)(const Window& w, const airdist::StageInput& base);
// The stage of the scheme; nullptr while it is not built (stages.cpp).
Stage stageOf(airdist::Scheme scheme);

// One per scheme, each in its own file stage_<letter>.cpp. A scheme's stage is
// declared here before it is built; stageOf names it once its file exists.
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

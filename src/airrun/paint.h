#pragma once
// Painting a calculation's outcome onto the window.

#include "engine/calculation.h"
#include "form/window.h"

namespace vindral::airrun {

// The module state of a run (Ish_a … Ish_dt0); the kept note is cleared.
void keepModuleState(Window& w, const airdist::StageInput& base);

// A stage's outcome in the order the window shows it: the picture, the
// captions and tooltips, the early messages, the rewrite (typed, as a user
// would), the module variables, the distance group, the result boxes, the
// trajectory, the other messages. The result is kept in state().airResult.
void paintStage(Window& w, const engine::AirOutcome& a);

} // namespace vindral::airrun

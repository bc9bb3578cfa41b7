#pragma once
// The window's side of a calculation: its texts read once into the engine's
// inputs, the selection as the window shows it, and the box a refusal names.

#include "engine/calculation.h"
#include "form/window.h"

namespace vindral::airrun {

// What the window gives a calculation: every box's text read as a number of
// the locale (the text kept beside it), the selection, the isothermal box,
// the acoustic inputs and what the last run left.
engine::Inputs calculationInputs(const Window& w);

// The selection as the window's rules left it, as far as a calculation reads
// it: the frames, the chosen positions and scheme, the scheme panel, the
// captions and the result groups. The option lists, the schemes offered and
// the scheme picture are not read back (a run paints the picture its stage
// chooses).
engine::Offer shownOffer(const Window& w);

// The input box a refusal is at, "" when no one box is.
QString fieldBox(const engine::Refusal& r);

} // namespace vindral::airrun

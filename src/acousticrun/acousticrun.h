#pragma once
// The run of "Расчет акустики": the window's texts read once, the engine's
// acoustic calculation, and the nine levels painted with the journal row.

#include "engine/calculation.h"
#include "form/window.h"

namespace vindral::acousticrun {

// Title of the acoustic run's refusals.
inline const QString kTitle = QStringLiteral("Акустический расчет");

// Click of Cmd_StartAkust: the precondition, the inputs, the levels in the
// nine result labels and the journal row. False when the run was refused: a
// message, and the labels, the journal and the module state stay as they were.
bool run(Window& w);

// What "Расчет акустики" gives for the window as it stands: the engine's
// outcome (a refusal, or the levels). Reads the window only.
using Calculation = engine::AcousticOutcome;
Calculation calculate(const Window& w);
// Shows and keeps a calculation that was not refused: the nine captions, the
// module state and the journal row.
void apply(Window& w, const Calculation& c);

} // namespace vindral::acousticrun

#pragma once
// The run of "Расчет акустики": it gathers the inputs from the window, calls
// the pure calculation of src/acoustics and shows the nine levels.

#include "form/window.h"

namespace vindral::acousticrun {

// Title of the acoustic run's refusals.
inline const QString kTitle = QStringLiteral("Акустический расчет");

// Click of Cmd_StartAkust: the precondition, the inputs, the levels in the
// nine result labels and the journal row. False when the run was refused: a
// message, and the labels, the journal and the module state stay as they were.
bool run(Window& w);

} // namespace vindral::acousticrun

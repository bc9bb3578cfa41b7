#pragma once
// The run of "Расчет акустики": it gathers the inputs from the window, calls
// the pure calculation of src/acoustics and shows the nine levels.

#include "acoustics/results.h"
#include "form/window.h"

#include <optional>

namespace vindral::acousticrun {

// Title of the acoustic run's refusals.
inline const QString kTitle = QStringLiteral("Акустический расчет");

// Click of Cmd_StartAkust: the precondition, the inputs, the levels in the
// nine result labels and the journal row. False when the run was refused: a
// message, and the labels, the journal and the module state stay as they were.
bool run(Window& w);

// A run that cannot give levels: this one message box, nothing else changes.
struct Refusal {
    QString title, text;
    QString field = {}; // the input box at fault, "" when no one box is
};

// What "Расчет акустики" gives for the window as it stands, worked out
// without changing it: a refusal, or the inputs read and the levels.
struct Calculation {
    std::optional<Refusal> refusal;
    acoustics::Inputs in;
    acoustics::Outcome out;
    QString flowBox; // the box the flow was read from
};

// The run up to what it shows: precondition, inputs, the configured device's
// coefficients, the solid angle and the levels. Reads the window only.
Calculation calculate(const Window& w);
// Shows and keeps a calculation that was not refused: the nine captions, the
// module state and the journal row.
void apply(Window& w, const Calculation& c);

} // namespace vindral::acousticrun

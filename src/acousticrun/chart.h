#pragma once
// The octave chart of the levels "Расчет акустики" shows, with the noise
// limits of the norm check while it is on.

#include "form/window.h"
#include "report/document.h"

#include <optional>

namespace vindral::acousticrun {

// None while no level is shown (before a run, after a reset, "-" in every
// label).
std::optional<OctaveChart> octaveChart(const Window& w);

} // namespace vindral::acousticrun

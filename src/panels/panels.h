#pragma once
// Scheme input panels, the isothermal switch and the result resets.

#include "airdist/scheme.h"
#include "form/window.h"

#include <optional>

namespace vindral {

// The input panel of a scheme (IshShA … IshShJ).
void IshSh(Window& w, airdist::Scheme scheme);
// Shows or hides the temperature inputs and results by Chk_Iztrm.
void SkrTemp(Window& w);
// Clears the air-distribution results.
void ResetResult(Window& w);
// Clears the acoustic results.
void ResetResultAk(Window& w);
// Air-distribution mode or pressure-loss-only mode, by SchemesOffered.
void SkrVbrShm(Window& w);

// Click of a scheme option (Opt_ShA … Opt_ShJ).
void schemeChosen(Window& w, airdist::Scheme scheme);
// Click of Chk_Iztrm.
void isothermalClicked(Window& w);

// The selected scheme option, none when no scheme is selected.
std::optional<airdist::Scheme> selectedScheme(const Window& w);

} // namespace vindral

// Scheme А: what its stage needs beyond the common module state.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "form/numbers.h"
#include "selection/selection.h"

namespace vindral::airrun {

// Extends the common state with a catalog coefficient, a jet-form flag and the slot length, then
// returns the pure stage's output unchanged.
airdist::StageOutput stageA(const Window& w, const airdist::StageInput& base)
{
    const SelectionState& sel = w.state().selection;
    airdist::SchemeAInput in;
    static_cast<airdist::StageInput&>(in) = base;
    in.velCoefFlat = w.catalog().real(layout::kVelCoefFlat, sel.SizeIndex, sel.ModelIndex);
    in.jetForm1 = selection::effectiveSelection(w).rawJetForm == 1;
    // Read whatever the size entry is and without a refusal, unlike the length in calculate.
    in.slotLengthMm = numbers::readLeading(w.control(groups::kLength).text);
    return airdist::schemeA(in);
}

} // namespace vindral::airrun

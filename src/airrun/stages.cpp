// The stage of each scheme: a small gathering of what its pure calculation
// needs beyond the common module state, then the calculation.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "form/numbers.h"
#include "selection/selection.h"

namespace vindral::airrun {

namespace {

airdist::StageOutput stageA(const Window& w, const airdist::StageInput& base)
{
    const SelectionState& sel = w.state().selection;
    airdist::SchemeAInput in;
    static_cast<airdist::StageInput&>(in) = base;
    in.velCoefFlat = w.catalog().real(layout::kVelCoefFlat, sel.SizeIndex, sel.ModelIndex);
    in.jetForm1 = selection::effectiveSelection(w).rawJetForm == 1;
    in.slotLengthMm = numbers::readLeading(w.control(groups::kLength).text);
    return airdist::schemeA(in);
}

// Indexed by airdist::Scheme.
const Stage kStages[airdist::kSchemeCount] = {
    stageA,  // А
    nullptr, // Б
    nullptr, // В
    nullptr, // Г
    nullptr, // Д
    nullptr, // Ж
};

} // namespace

Stage stageOf(airdist::Scheme scheme)
{
    return kStages[int(scheme)];
}

} // namespace vindral::airrun

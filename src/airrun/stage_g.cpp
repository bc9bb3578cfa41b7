// Scheme Г: what its stage needs beyond the common module state.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "selection/selection.h"

namespace vindral::airrun {

airdist::StageOutput stageG(const Window& w, const airdist::StageInput& base)
{
    const SelectionState& sel = w.state().selection;
    const Catalog& c = w.catalog();
    airdist::SchemeGInput in;
    static_cast<airdist::StageInput&>(in) = base;
    // The model name as the list shows it.
    in.ban = airdist::schemeGCeilingBan(w.control(ctl::Cmb_VidVR).text);
    in.velCoefFlat = c.real(layout::kVelCoefFlat, sel.SizeIndex, sel.ModelIndex);
    in.jetForm = selection::effectiveSelection(w).rawJetForm;
    in.slotLengthMm = numbers::readLeading(w.control(groups::kLength).text);
    for (int p = 1; p <= 4; ++p)
        in.code[p - 1] = airdist::schemeCodeG(
            c.text(layout::schemeCode(p, airdist::Scheme::G), sel.SizeIndex, sel.ModelIndex));
    return airdist::schemeG(in);
}

} // namespace vindral::airrun

// Scheme Д: what its stage needs beyond the common module state.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "selection/selection.h"

namespace vindral::airrun {

airdist::StageOutput stageD(const Window& w, const airdist::StageInput& base)
{
    using airdist::Input;
    const SelectionState& sel = w.state().selection;
    const Catalog& c = w.catalog();
    airdist::SchemeDInput in;
    static_cast<airdist::StageInput&>(in) = base;
    // The picture compares what was typed, character for character.
    in.hTextsEqual =
        w.control(groups::inputBox(Input::H)).text == w.control(groups::inputBox(Input::H0)).text;
    in.jetForm = selection::effectiveSelection(w).rawJetForm;
    for (int p = 1; p <= 4; ++p)
        in.code[p - 1] = airdist::schemeCodeD(
            c.text(layout::schemeCode(p, airdist::Scheme::D), sel.SizeIndex, sel.ModelIndex));
    return airdist::schemeD(in);
}

} // namespace vindral::airrun

// Scheme Ж: what its stage needs beyond the common module state.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/numbers.h"

namespace vindral::airrun {

airdist::StageOutput stageJ(const Window& w, const airdist::StageInput& base)
{
    const SelectionState& sel = w.state().selection;
    airdist::SchemeJInput in;
    static_cast<airdist::StageInput&>(in) = base;
    // Anything but the no-ceiling-jet mark is read for its leading number (a
    // scheme Д code reads 0, which the stage refuses).
    const QString coef = w.catalog().text(layout::kCeilingJetCoef, sel.SizeIndex, sel.ModelIndex);
    if (!noCeilingJet(coef))
        in.ceilingJetCoef = numbers::readLeading(coef);
    return airdist::schemeJ(in);
}

} // namespace vindral::airrun

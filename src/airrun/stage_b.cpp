// Scheme Б: the common module state, and the window's number display for the
// labels of its trajectory drawing.
#include "airrun/airrun.h"

#include "form/numbers.h"

namespace vindral::airrun {

airdist::StageOutput stageB(const Window&, const airdist::StageInput& base)
{
    airdist::SchemeBInput in;
    static_cast<airdist::StageInput&>(in) = base;
    in.show = numbers::show;
    return airdist::schemeB(in);
}

} // namespace vindral::airrun

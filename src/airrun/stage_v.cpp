// Scheme В: the common module state is all it needs.
#include "airrun/airrun.h"

namespace vindral::airrun {

airdist::StageOutput stageV(const Window&, const airdist::StageInput& base)
{
    return airdist::schemeV(base);
}

} // namespace vindral::airrun

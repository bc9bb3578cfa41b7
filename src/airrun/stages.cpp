// Which stage runs for which scheme.
#include "airrun/airrun.h"

namespace vindral::airrun {

// Maps a scheme to its stage function. calculate calls the returned pointer without a null test,
// so a new scheme needs a case here.
Stage stageOf(airdist::Scheme scheme)
{
    using airdist::Scheme;
    switch (scheme) {
    case Scheme::A:
        return stageA;
    case Scheme::B:
        return stageB;
    case Scheme::V:
        return stageV;
    case Scheme::G:
        return stageG;
    case Scheme::D:
        return stageD;
    case Scheme::J:
        return stageJ;
    }
    return nullptr;
}

} // namespace vindral::airrun

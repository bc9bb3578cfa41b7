// Which stage runs for which scheme.
#include "airrun/airrun.h"

namespace vindral::airrun {

Stage stageOf(airdist::Scheme scheme)
{
    using airdist::Scheme;
    switch (scheme) {
    case Scheme::A:
        return stageA;
    case Scheme::B:
        return nullptr;
    case Scheme::V:
        return nullptr;
    case Scheme::G:
        return nullptr;
    case Scheme::D:
        return nullptr;
    case Scheme::J:
        return nullptr;
    }
    return nullptr;
}

} // namespace vindral::airrun

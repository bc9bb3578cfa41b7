#pragma once
// A room's calculation without a window: its saved inputs (numbers, catalog
// entries by name, options by caption) resolved against the catalog into the
// engine's inputs, the engine's results, and their norm verdicts as the
// window's norm check words them.

#include "catalog/catalog.h"
#include "engine/calculation.h"
#include "form/resolve.h"
#include "form/state.h"
#include "form/values.h"
#include "form/verdicts.h"
#include "project/project.h"

#include <QString>

#include <optional>
#include <vector>

namespace vindral::project {

// Which runs a calculation makes: «Считай!», then «Расчет акустики».
struct Runs {
    bool air = true;
    bool acoustic = false;
};

// What the runs gave. A refused run has no result and its refusal.
struct Calculated {
    QString missing;                      // the catalog lacks an entry: nothing was calculated
    std::optional<engine::Inputs> inputs; // as resolved
    std::optional<AirResult> air;
    std::optional<engine::Refusal> airRefusal;
    std::optional<AcousticResult> acoustic;
    std::optional<engine::Refusal> acousticRefusal;
    bool airMode = false; // the selection offers schemes (else the pressure-loss-only mode)
    // The window as the air run leaves it: frames, options, panel, captions.
    std::optional<engine::Offer> shown;
    int nearDevices = 0; // the distances the acoustic run read
    double dt0 = 0;      // t0 − tоз of the air run
    bool normsChecked = false;
    std::vector<Verdict> verdicts;
};

Calculated calculate(const Catalog& catalog, const NormCheckState& norms, const Inputs& in,
                     Runs runs);

// The results a calculation shows, as the norm check reads them.
verdicts::Results shownOf(const Calculated& c);

// The verdicts judged before the results were made again with the check off:
// one whose value is no longer the result's (`now`) is not checked now, its
// limit kept, so that nothing says «в норме» about a value nobody judged.
void unjudge(NormCheckState check, const verdicts::Results& now, std::vector<Verdict>& kept);

// The verdicts as a room keeps them; `on` says whether the check was on.
std::vector<Verdict> verdictsOf(const verdicts::Evaluation& e, bool* on);

// The room's noise summed from its groups' levels, and the room judged with
// the check `norms`: its total against the room's own noise row (else the
// check's noise choice), then each group's Vx and Δtx named with the group.
// A total that lacks a group, or a band without a level, is not checked.
void judgeRoom(const NormCheckState& normCheck, Room& room);

} // namespace vindral::project

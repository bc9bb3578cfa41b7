#pragma once
// Selection in one go: rooms given a device type, model, options and scheme
// each get the smallest size that keeps the limits, found as the size table
// finds it (its sizes, its order, its rule of "smallest"), or the reason why
// no size does.

#include "project/project.h"
#include "sizing/table.h"

#include <QString>

#include <optional>
#include <vector>

namespace vindral::outputs {

// What the groups of one role get: a type, model, options and scheme, and
// the limits their size keeps. No model: that role's groups are left as they are.
struct RoleChoice {
    QString type, model;
    // Captions of the options; "" leaves the model's own choice.
    QString plenum, jetForm, flowReg;
    std::optional<airdist::Scheme> scheme; // nothing: the model's first scheme
    sizes::Limits limits;

    bool given() const { return !model.isEmpty(); }
};

// The supply groups' choice (its own fields), the extract and the other
// groups' apart: a role without a choice keeps its groups as they are.
struct BatchChoice : RoleChoice {
    std::optional<RoleChoice> extract, other;
    // Every verdict of the norm check (when the user's window has it on)
    // must be within its limit too.
    bool norms = false;
    // With a maximum, each room is also tried with 1 … maxCount devices (its
    // flow split among them, the module from its plan) and gets the pair
    // the rule picks; 0 keeps each room's count.
    int maxCount = 0;
    sizes::Rule rule = sizes::Rule::FewestDevices;

    // The choice for a group of `role`; none when that role has none.
    const RoleChoice* forRole(project::Role role) const;
};

// The choice as the project keeps it, and back: the project keeps the
// supply groups' choice.
project::OneGoChoice remembered(const BatchChoice& choice);
BatchChoice recalled(const project::OneGoChoice& kept);

struct BatchOutcome {
    int room = 0;  // index in the project
    int group = 0; // of the room's groups
    QString model; // the role's choice
    bool sized = false;
    QString size;   // the size chosen
    int count = 0;  // the devices chosen with it (0: the room's, not varied)
    QString reason; // why no size was chosen
    QString brief;  // the same in a few words: "Vx 0,34 > 0,3"
};

// Selects the rooms `which` (all when empty) of `rooms` with the program
// folder and norm choices of `user`; each group of a room selected gets its
// role's choice (a role without one is left as it is),
// its size and the results of that size; a room without a size keeps what
// it had and is marked with the reason (Status::Unsized). While a noise norm
// is in force, each room with acoustic inputs gets its noise calculated, so
// that its noise verdict is a real one. The rooms change only on success
// of the whole call (false, with `error`, when the catalog cannot be
// started or the choice names what the catalog lacks).
bool selectInOneGo(const Window& user, std::vector<project::Room>& rooms,
                   const std::vector<int>& which, const BatchChoice& choice,
                   std::vector<BatchOutcome>* outcomes, QString* error);

} // namespace vindral::outputs

namespace vindral::project {
class Session;
}

namespace vindral::outputs {

// The same on the window's project: the rooms chosen are selected and the
// project changes in one undo step ("подбор типоразмеров"); the project keeps
// the choice for the next selection.
bool selectInSession(project::Session& session, const Window& user, const std::vector<int>& which,
                     const BatchChoice& choice, std::vector<BatchOutcome>* outcomes,
                     QString* error);

} // namespace vindral::outputs

namespace vindral::outputs {

// What the user is told after a selection in one go: how many rooms got a
// size, and each room without one with the reason.
QString outcomeText(const std::vector<project::Room>& rooms,
                    const std::vector<BatchOutcome>& outcomes);

} // namespace vindral::outputs

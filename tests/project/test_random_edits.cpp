// A long run of random project edits, loads, undos and redos on a fixture
// catalog, with what must hold after each: undo gives back exactly the
// project before the edit and redo the project after it (kept here as a
// shadow history); the loaded room is a room; a save and an open give the
// same rooms.
#include "desk.h"

#include <QRandomGenerator>

using namespace desk;
using namespace vindral;

namespace {

// Both lists are stacks with the newest state at the back. `done` holds what the next undo must
// give, `undone` what the next redo must give.
struct Shadow {
    std::vector<project::Project> done, undone; // the project before each step
};

// Works on copies of the rooms, so the fields that a save leaves out can be blanked on both sides
// before the full comparison. Everything else in a room or group still has to match, and so does
// the order of the rooms.
bool sameRooms(const project::Project& a, const project::Project& b)
{
    if (a.name != b.name || a.author != b.author || a.note != b.note ||
        a.rooms.size() != b.rooms.size())
        return false;
    for (size_t i = 0; i < a.rooms.size(); ++i) {
        project::Room x = a.rooms[i], y = b.rooms[i];
        // What is not saved: the recalculation's findings, the room's sum and check.
        for (project::Room* r : {&x, &y}) {
            for (project::Group& g : r->groups) {
                g.status = project::Status::Ok;
                g.change = QString();
            }
            r->noise = {};
            r->roomChecked = false;
            r->roomVerdicts.clear();
        }
        if (!(x == y))
            return false;
    }
    return true;
}

} // namespace

TEST(ProjectRandomEdits, UndoAndRedoAlwaysGiveTheProjectBack)
{
    Desk d({fixture::listModel("Р1", "Решетки", {"А", "Б", "", "", "", ""},
                               {"200x100", "300x100", "400x200"})});
    // A new seed on each run; the trace prints it with a failure, so the same sequence can be run
    // again by fixing it here.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator rnd(seed);
    Shadow shadow;
    const QStringList sizes = {"200x100", "300x100", "400x200"};
    d.pick("Решетки", "Р1");
    auto rooms = [&] { return int(d.p().rooms.size()); };
    // -1 when the project is empty, so the commands below also get an index that is no room.
    auto anyRoom = [&] { return rooms() ? int(rnd.bounded(rooms())) : -1; };

    for (int step = 0; step < 800; ++step) {
        // Both are taken before the action: the project goes into the shadow history, and the
        // stack size tells afterwards whether the action was an edit.
        const project::Project before = d.p();
        const int steps = d.f().state().undo.size();
        const int what = int(rnd.bounded(13));
        switch (what) {
        case 0:
            d.choose("Cmb_Tprzmr", sizes[int(rnd.bounded(3))]);
            d.type("TxtBx_Ish_t0", QString::number(10 + int(rnd.bounded(20))));
            d.click(rnd.bounded(2) ? "Opt_ShA" : "Opt_ShB");
            d.click("Cmd_Start");
            break;
        case 1:
            d.s().add(QString(), QString("к%1").arg(step), 1 + int(rnd.bounded(5)));
            break;
        case 2:
            d.s().put();
            break;
        case 3:
            d.s().rename(anyRoom(), QString::number(step), "комната", 2);
            break;
        case 4:
            d.s().duplicate(anyRoom());
            break;
        case 5:
            d.s().remove(anyRoom());
            break;
        case 6:
            d.s().moveUp(anyRoom());
            break;
        case 7:
            d.s().moveDown(anyRoom());
            break;
        case 8:
            d.s().setProperties(QString("объект %1").arg(rnd.bounded(3)), "автор", "");
            break;
        case 9: {
            // Without a room the load could not succeed as expected below.
            if (!rooms())
                break;
            // A calculation not yet put in is asked about: each answer in turn.
            const Answer answers[] = {Answer::Save, Answer::Discard, Answer::Cancel};
            d.rec.answer = answers[rnd.bounded(3)];
            // Read before the load, which itself changes the answer. Only a changed window with
            // Cancel stops the load; Cancel with nothing to ask about still loads.
            const bool asked = d.s().windowChanged();
            QString error;
            const bool loaded = d.s().load(anyRoom(), &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(loaded, !asked || d.rec.answer != Answer::Cancel) << "step " << step;
            ASSERT_EQ(d.s().windowChanged(), !loaded);
            break;
        }
        case 10:
        case 11: {
            const bool undo = what == 10;
            // Undo and redo are the same move in opposite directions. After an edit from A to B,
            // `done` ends in A; undo must give A and moves B to `undone`, from where redo must
            // give B.
            auto& from = undo ? shadow.done : shadow.undone;
            auto& to = undo ? shadow.undone : shadow.done;
            const bool did = undo ? d.f().state().undo.undo(d.f()) : d.f().state().undo.redo(d.f());
            ASSERT_EQ(did, !from.empty());
            if (did) {
                ASSERT_TRUE(sameRooms(d.p(), from.back())) << "step " << step;
                to.push_back(before);
                from.pop_back();
            }
            // Goes on with the next step of the loop, past the bookkeeping below, which is for new
            // edits: it would either clear `undone` or demand an unchanged project.
            continue;
        }
        case 12: {
            QString error;
            ASSERT_TRUE(d.s().save(d.file("r.vindral"), &error)) << error.toStdString();
            const project::Read back = project::readFile(d.file("r.vindral"));
            ASSERT_TRUE(back.project);
            ASSERT_TRUE(sameRooms(*back.project, d.p()));
            ASSERT_FALSE(d.s().modified());
            break;
        }
        }
        // One state is kept per action, so an action has to be one undo step. A new edit also ends
        // the chance to redo.
        if (d.f().state().undo.size() > steps) {
            shadow.done.push_back(before);
            shadow.undone.clear();
        } else {
            // No new undo step means the project must be untouched, as with a refused command.
            ASSERT_TRUE(sameRooms(d.p(), before)) << "step " << step << " action " << what;
        }
        // With no rooms left this demands a negative index.
        ASSERT_LT(d.s().loadedRoom(), rooms());
    }
}

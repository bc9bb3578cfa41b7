// Rooms of several device groups: the group commands as undo steps, the
// groups through the file, the room's noise and its check by the total.
#include "desk.h"
#include "project/calculation.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace vindral;
using namespace vindral::project;
using desk::Desk;
using desk::loc;

namespace {

// A supply grille with its noise calculated, in a room of 6.5 × 5 m.
void calculateGrille(Desk& d, const QString& devices = "1")
{
    d.click("Chk_Akust");
    d.pick("Решетки", "РВС");
    d.click("Opt_ShA");
    d.type("TxtBx_Ish_a", loc("6.5"));
    d.type("TxtBx_Ish_h", "5");
    d.type("TxtBx_Ish_t0", "18");
    d.type("TxtBx_NVR", devices);
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    ASSERT_TRUE(d.f().state().acousticResult);
}

// What the commands are checked against: each group's role and count.
using Plain = std::vector<std::pair<Role, int>>;
Plain plain(const Room& r)
{
    Plain out;
    for (const Group& g : r.groups)
        out.push_back({g.role, g.count});
    return out;
}

const Verdict* find(const std::vector<Verdict>& list, const QString& quantity)
{
    for (const Verdict& v : list)
        if (v.quantity == quantity)
            return &v;
    return nullptr;
}

} // namespace

TEST(ProjectGroups, EachCommandIsOneUndoStepAgainstAPlainList)
{
    Desk d;
    calculateGrille(d);
    ASSERT_EQ(d.s().add("101", "Офис", 1), 0);
    ASSERT_EQ(d.p().rooms[0].groups.size(), 1u);
    EXPECT_EQ(d.p().rooms[0].first().role, Role::Supply);

    using S = Session;
    const struct {
        const char* name;
        std::function<bool(S&)> edit;
        Plain after;
    } steps[] = {
        {"add an extract group",
         [](S& s) { return s.addGroup(0, Role::Extract, 2) == 1; },
         {{Role::Supply, 1}, {Role::Extract, 2}}},
        {"add another supply group",
         [](S& s) { return s.addGroup(0, Role::Supply, 3) == 2; },
         {{Role::Supply, 1}, {Role::Extract, 2}, {Role::Supply, 3}}},
        {"duplicate the first",
         [](S& s) { return s.duplicateGroup(0, 0) == 1; },
         {{Role::Supply, 1}, {Role::Supply, 1}, {Role::Extract, 2}, {Role::Supply, 3}}},
        {"delete the copy",
         [](S& s) { return s.deleteGroup(0, 1); },
         {{Role::Supply, 1}, {Role::Extract, 2}, {Role::Supply, 3}}},
        {"up",
         [](S& s) { return s.groupUp(0, 2); },
         {{Role::Supply, 1}, {Role::Supply, 3}, {Role::Extract, 2}}},
        {"down",
         [](S& s) { return s.groupDown(0, 0); },
         {{Role::Supply, 3}, {Role::Supply, 1}, {Role::Extract, 2}}},
        {"role",
         [](S& s) { return s.setGroupRole(0, 1, Role::Other); },
         {{Role::Supply, 3}, {Role::Other, 1}, {Role::Extract, 2}}},
        {"count",
         [](S& s) { return s.setGroupCount(0, 2, 5); },
         {{Role::Supply, 3}, {Role::Other, 1}, {Role::Extract, 5}}},
        {"rename",
         [](S& s) { return s.renameGroup(0, 0, "Диффузоры"); },
         {{Role::Supply, 3}, {Role::Other, 1}, {Role::Extract, 5}}},
    };
    std::vector<Project> history{d.p()};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int undoSteps = d.f().state().undo.size();
        ASSERT_TRUE(step.edit(d.s()));
        EXPECT_EQ(plain(d.p().rooms[0]), step.after);
        EXPECT_EQ(d.f().state().undo.size(), undoSteps + 1);
        EXPECT_FALSE(d.p() == history.back());
        history.push_back(d.p());
    }
    EXPECT_EQ(d.p().rooms[0].first().name, "Диффузоры");
    // The count is the group's acoustic device count too.
    EXPECT_EQ(d.p().rooms[0].groups[2].inputs.deviceCount, 5);

    // Undo walks back through every state, redo forward again.
    for (size_t i = history.size() - 1; i > 0; --i) {
        ASSERT_TRUE(d.f().state().undo.undo(d.f()));
        EXPECT_TRUE(d.p() == history[i - 1]) << steps[i - 1].name;
    }
    for (size_t i = 1; i < history.size(); ++i) {
        ASSERT_TRUE(d.f().state().undo.redo(d.f()));
        EXPECT_TRUE(d.p() == history[i]) << steps[i - 1].name;
    }

    // Through the file: the groups, their roles, counts and names.
    QString error;
    ASSERT_TRUE(d.s().save(d.file("g.vindral"), &error)) << error.toStdString();
    const Read back = readFile(d.file("g.vindral"));
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_TRUE(back.project->rooms == d.p().rooms);
    Desk other;
    ASSERT_TRUE(other.s().open(d.file("g.vindral"), &error)) << error.toStdString();
    EXPECT_TRUE(other.p().rooms == d.p().rooms);
    EXPECT_EQ(other.p().rooms[0].first().status, Status::Ok);
    EXPECT_EQ(other.p().rooms[0].noise.total.levels, d.p().rooms[0].noise.total.levels);
}

TEST(ProjectGroups, TheLastGroupIsNotDeletedAndBadPlacesChangeNothing)
{
    Desk d;
    calculateGrille(d);
    d.s().add("1", "Зал", 1);
    const Project before = d.p();
    const int undoSteps = d.f().state().undo.size();
    const size_t messages = d.rec.messages.size();
    EXPECT_FALSE(d.s().deleteGroup(0, 0));
    ASSERT_EQ(d.rec.messages.size(), messages + 1);
    EXPECT_TRUE(d.rec.messages.back().text.contains("единственная"))
        << d.rec.messages.back().text.toStdString();
    EXPECT_FALSE(d.s().deleteGroup(0, 3));
    EXPECT_FALSE(d.s().groupUp(0, 0));
    EXPECT_FALSE(d.s().groupDown(0, 0));
    EXPECT_EQ(d.s().duplicateGroup(1, 0), -1);
    EXPECT_EQ(d.s().addGroup(4, Role::Extract), -1);
    EXPECT_TRUE(d.p() == before);
    EXPECT_EQ(d.f().state().undo.size(), undoSteps);
}

// «В объект» updates the loaded group; loading a group shows its inputs.
TEST(ProjectGroups, PutAndLoadWorkOnTheLoadedGroup)
{
    Desk d;
    calculateGrille(d);
    d.s().add("1", "Зал", 1);
    d.type("TxtBx_Ish_t0", "16");
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    ASSERT_EQ(d.s().addGroup(0, Role::Extract, 1), 1);
    EXPECT_EQ(d.s().loadedRoom(), 0);
    EXPECT_EQ(d.s().loadedGroup(), 1);
    d.type("TxtBx_Ish_t0", "14");
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    ASSERT_EQ(d.s().put(), 0);
    ASSERT_EQ(d.p().rooms[0].groups.size(), 2u);
    const Value t0 = d.p().rooms[0].groups[1].inputs.schemeInputs[size_t(airdist::Input::T0)];
    EXPECT_EQ(t0, 14);
    EXPECT_EQ(d.p().rooms[0].groups[1].role, Role::Extract);
    EXPECT_EQ(d.p().rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::T0)], 18);

    ASSERT_TRUE(d.s().loadGroup(0, 0));
    EXPECT_EQ(d.s().loadedGroup(), 0);
    EXPECT_EQ(d.c("TxtBx_Ish_t0").text, "18");
    ASSERT_TRUE(d.s().loadGroup(0, 1));
    EXPECT_EQ(d.c("TxtBx_Ish_t0").text, "14");
    EXPECT_FALSE(d.s().windowChanged());
}

// The norm limits the room's total: each group alone is within it, the two
// together exceed it; a total without one group's levels is not checked.
TEST(ProjectGroups, TheRoomIsJudgedByItsTotal)
{
    Desk d;
    ASSERT_TRUE(normcheck::setOn(d.f(), true));
    calculateGrille(d);
    const std::optional<double> level = d.f().state().acousticResult->levels[8].value;
    ASSERT_TRUE(level);
    // Own limits: the bands far above, dB(A) one above a group's.
    normcheck::chooseOwnNoise(d.f());
    for (int i = 0; i < 8; ++i)
        normcheck::typeOwnLevel(d.f(), i, "200");
    normcheck::typeOwnLevel(d.f(), 8, QString::number(*level + 1));
    d.s().add("1", "Зал", 1);
    ASSERT_EQ(d.s().addGroup(0, Role::Supply, 1), 1);
    const Room& r = d.p().rooms[0];
    for (const Group& g : r.groups) {
        const Verdict* own = find(g.verdicts, "Lp(А)");
        ASSERT_TRUE(own);
        EXPECT_EQ(own->outcome, "within");
    }
    EXPECT_TRUE(r.noise.complete);
    ASSERT_TRUE(r.noise.total.exact[8]);
    EXPECT_NEAR(*r.noise.total.exact[8], *r.first().acoustic->exact[8] + 3.0103, 1e-3);
    ASSERT_TRUE(r.roomChecked);
    const Verdict* total = find(r.roomVerdicts, "Lp(А)");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->outcome, "exceeded");
    EXPECT_EQ(total->mark, "▲");
    EXPECT_EQ(total->value, r.noise.total.levels[8].text);
    // The groups' air quantities follow, named with their group.
    EXPECT_TRUE(find(r.roomVerdicts, "Vx (приток 1)") || find(r.roomVerdicts, "Δtx (приток 1)") ||
                std::none_of(r.first().verdicts.begin(), r.first().verdicts.end(),
                             [](const Verdict& v) { return !v.quantity.startsWith("Lp("); }));

    // A group without levels: the total is of the other, not checked.
    Room incomplete = r;
    incomplete.groups[1].acoustic.reset();
    judgeRoom(d.f().state().norms, incomplete);
    EXPECT_FALSE(incomplete.noise.complete);
    EXPECT_EQ(incomplete.noise.missing, std::vector<int>{1});
    for (const Verdict& v : incomplete.roomVerdicts)
        if (v.quantity.startsWith("Lp(")) {
            EXPECT_EQ(v.outcome, "not-checked") << v.quantity.toStdString();
            EXPECT_EQ(v.mark, "?");
            EXPECT_TRUE(v.text.contains("«приток 2»")) << v.text.toStdString();
        }

    // The room's own norm row, and back to the project's.
    const QString row = d.f().state().norms.file.data.noise.front().rooms;
    ASSERT_TRUE(d.s().setNoiseRooms(0, row));
    const Verdict* byRow = find(d.p().rooms[0].roomVerdicts, "Lp(А)");
    ASSERT_TRUE(byRow);
    EXPECT_TRUE(byRow->source.contains(row)) << byRow->source.toStdString();
    ASSERT_TRUE(d.s().setNoiseRooms(0, ""));
    EXPECT_EQ(find(d.p().rooms[0].roomVerdicts, "Lp(А)")->outcome, "exceeded");

    // A row the norm file no longer has (a file from elsewhere): not checked, said so.
    Room foreign = d.p().rooms[0];
    foreign.noiseRooms = "строка другого файла норм";
    judgeRoom(d.f().state().norms, foreign);
    const Verdict* unknown = find(foreign.roomVerdicts, "Lp(А)");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->outcome, "not-checked");
    EXPECT_EQ(unknown->mark, "?");
    EXPECT_TRUE(unknown->text.contains("нет в файле норм")) << unknown->text.toStdString();
}

// Files of versions 1 and 2 open as rooms of one supply group.
TEST(ProjectGroups, OlderFilesOpenAsOneSupplyGroup)
{
    Desk d;
    calculateGrille(d, "2");
    d.s().add("7", "Класс", 2);
    const Group written = d.p().rooms[0].first();
    // Version 2 as the program before groups wrote it: the calculation's
    // fields on the room itself.
    QJsonObject root = QJsonDocument::fromJson(toJson(d.p())).object();
    QJsonObject room = root["rooms"].toArray()[0].toObject();
    const QJsonObject group = room["groups"].toArray()[0].toObject();
    room.remove("groups");
    room.remove("noise_rooms");
    for (auto it = group.begin(); it != group.end(); ++it)
        if (it.key() != "name" && it.key() != "role")
            room[it.key()] = it.value();
    QJsonObject acoustic = room["acoustic"].toObject();
    acoustic.remove("exact");
    room["acoustic"] = acoustic;
    root["rooms"] = QJsonArray{room};
    root["version"] = 2;
    const QString path = d.file("v2.vindral");
    d.dir.writeFile("v2.vindral", QJsonDocument(root).toJson());

    Desk other;
    QString error;
    ASSERT_TRUE(other.s().open(path, &error)) << error.toStdString();
    ASSERT_EQ(other.p().rooms.size(), 1u);
    const Room& r = other.p().rooms[0];
    ASSERT_EQ(r.groups.size(), 1u);
    EXPECT_EQ(r.first().role, Role::Supply);
    EXPECT_EQ(r.first().count, 2);
    EXPECT_EQ(r.first().inputs, written.inputs);
    EXPECT_EQ(r.first().status, Status::Ok);
    // The unrounded levels are made again, so the room's noise is its group's.
    EXPECT_EQ(r.first().acoustic, written.acoustic);
    EXPECT_TRUE(r.noise.complete);
    EXPECT_EQ(r.noise.total.levels, written.acoustic->levels);

    // A version above the program's is refused.
    root["version"] = kFormatVersion + 1;
    d.dir.writeFile("v4.vindral", QJsonDocument(root).toJson());
    EXPECT_FALSE(other.s().open(d.file("v4.vindral"), &error));
    EXPECT_TRUE(error.contains("более новой")) << error.toStdString();
}

// A count given with a new room or group is its acoustic device count: the
// group's levels are those the window gives for that many devices, not for
// the window's count, and the window then shows it.
TEST(ProjectGroups, AGivenCountIsTheGroupsAcousticCount)
{
    Desk d;
    calculateGrille(d, "3");
    const AcousticResult three = *d.f().state().acousticResult;
    d.type("TxtBx_NVR", "1");
    d.click("Cmd_StartAkust");
    ASSERT_NE(d.f().state().acousticResult->levels[8].value, three.levels[8].value);

    for (const bool asGroup : {false, true}) {
        SCOPED_TRACE(asGroup ? "project group add" : "project add");
        d.type("TxtBx_NVR", "1");
        d.click("Cmd_StartAkust");
        if (asGroup)
            ASSERT_EQ(d.s().addGroup(0, Role::Extract, 3), 1);
        else
            ASSERT_EQ(d.s().add("1", "Зал", 3), 0);
        const Group& g = d.p().rooms[0].groups.back();
        EXPECT_EQ(g.count, 3);
        EXPECT_EQ(g.inputs.deviceCount, 3);
        ASSERT_TRUE(g.acoustic);
        EXPECT_EQ(g.acoustic->levels, three.levels);
        // The window shows what was put in.
        EXPECT_EQ(d.c("TxtBx_NVR").text, "3");
        EXPECT_FALSE(d.s().windowChanged());
        EXPECT_EQ(d.s().loadedRoom(), 0);
        EXPECT_EQ(d.s().loadedGroup(), int(d.p().rooms[0].groups.size()) - 1);
    }
    // «В объект» keeps the group's count, and its levels are for it.
    d.type("TxtBx_NVR", "1");
    d.click("Cmd_StartAkust");
    ASSERT_EQ(d.s().put(), 0);
    EXPECT_EQ(d.p().rooms[0].groups[1].acoustic->levels, three.levels);
    EXPECT_EQ(d.c("TxtBx_NVR").text, "3");
    const Room& r = d.p().rooms[0];
    EXPECT_NEAR(*r.noise.total.exact[8], *three.exact[8] + 3.0103, 1e-3);
}

// A group calculated while the check was off had its Vx and Δtx judged by
// nobody: the room checked later is not «в норме» on its noise alone.
TEST(ProjectGroups, AGroupNotCheckedLeavesTheRoomNotChecked)
{
    Desk d;
    calculateGrille(d);
    d.s().add("1", "Зал", 1);
    ASSERT_FALSE(d.p().rooms[0].first().normsChecked);

    ASSERT_TRUE(normcheck::setOn(d.f(), true));
    normcheck::typePermittedVx(d.f(), "100");
    normcheck::chooseOwnNoise(d.f());
    for (int i = 0; i <= 8; ++i)
        normcheck::typeOwnLevel(d.f(), i, "200");
    ASSERT_TRUE(d.s().renameGroup(0, 0, "Решетки"));
    const Room& r = d.p().rooms[0];
    ASSERT_TRUE(r.roomChecked);
    EXPECT_EQ(find(r.roomVerdicts, "Lp(А)")->outcome, "within");
    const Verdict* vx = find(r.roomVerdicts, "Vx (Решетки)");
    ASSERT_TRUE(vx);
    EXPECT_EQ(vx->outcome, "not-checked");
    EXPECT_EQ(vx->mark, "?");
    EXPECT_NE(verdictWord(r), "✓ в норме");

    // Calculated again with the check on, it is judged.
    ASSERT_TRUE(d.s().loadGroup(0, 0));
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    ASSERT_TRUE(d.s().putGroup(0, 0));
    EXPECT_EQ(find(d.p().rooms[0].roomVerdicts, "Vx (Решетки)")->outcome, "within");
    EXPECT_EQ(verdictWord(d.p().rooms[0]), "✓ в норме");
}

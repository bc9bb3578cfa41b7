// The device groups of a room in the project dock: the groups table after
// each command and its undo, «В объект»'s three actions, the loaded group's
// mark, the room's norm row, and the room's noise table and chart.
#include "driver.h"
#include "normdialog.h"
#include "octavechartview.h"
#include "projectdesk.h"
#include "projectpanel.h"

#include "form/numbers.h"

#include "../form/common.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace vindral;
using namespace fixture;
using vindral::MainWindow;

namespace {

const QByteArray kNorms =
    "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
    "шум | комнаты | 99 99 99 99 99 99 99 99 99 | 99 | Документ Ш\n"
    "шум | тихие | 10 10 10 10 10 10 10 10 10 | 10 | Документ Ш2\n";

// A grille with scheme А and acoustic data in every band.
Record grille()
{
    Record r = listModel("Р1", "Решетки", {"А", "Б", "", "", "", ""}, {"200x100", "300x100"});
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                using layout::AcousticSet;
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::FlowSlope, i), "10");
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::LevelConst, i), "20");
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

struct GroupsView {
    GroupsView() : win({grille()}, {{"norms/normy.txt", kNorms}}, &store)
    {
        EXPECT_TRUE(win.started) << win.startError.toStdString();
        view->show();
    }
    ProjectPanel* panel() { return desk->panel(); }
    QTableWidget* groups() { return panel()->groupTable(); }
    QAbstractButton* button(const char* name) { return panel()->findChild<QAbstractButton*>(name); }
    QAction* action(QMenu* menu, const QString& name) { return menu->findChild<QAction*>(name); }
    // The window's calculation of size `size` with its acoustics.
    void calculate(const QString& size, bool acoustics = true)
    {
        win.choose("Cmb_TipVR", "Решетки");
        win.choose("Cmb_VidVR", "Р1");
        win.choose("Cmb_Tprzmr", size);
        win.type("TxtBx_Ish_a", "5");
        win.type("TxtBx_Ish_t0", "18");
        win.click("Cmd_Start");
        if (acoustics) {
            if (!win.checked("Chk_Akust"))
                win.click("Chk_Akust");
            win.click("Cmd_StartAkust");
            EXPECT_FALSE(win.c("Lbl_dBA").caption.isEmpty());
        }
        view->mirror();
    }
    QStringList column(QTableWidget* t, int c)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, c)->text();
        return out;
    }
    void undo() { win.f().state().undo.undo(win.f()); }
    void redo() { win.f().state().undo.redo(win.f()); }
    const project::Room& room(int i) { return session.project().rooms[size_t(i)]; }

    MemorySettings store;
    fixture::Window win;
    std::unique_ptr<MainWindow> view = std::make_unique<MainWindow>(win.f());
    QTemporaryDir data;
    project::Session session{win.f()};
    ProjectDesk* desk = new ProjectDesk(*view, session, data.path());
};

} // namespace

// Each group command through the panel is one step of the window's undo
// history, and the groups table shows the session after the step and after
// its undo.
TEST(DesktopGroups, TheGroupsTableFollowsTheSessionThroughCommandsAndUndo)
{
    GroupsView v;
    v.calculate("200x100");
    v.button("ProjectPut")->click();
    ASSERT_EQ(v.panel()->currentRoom(), 0);
    ASSERT_EQ(v.groups()->rowCount(), 1);
    EXPECT_EQ(v.groups()->item(0, 1)->text(), "приток");

    v.calculate("300x100");
    v.panel()->addGroup(project::Role::Extract);
    ASSERT_EQ(v.room(0).groups.size(), 2u);
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"приток", "вытяжка"}));
    EXPECT_EQ(v.groups()->item(1, 2)->text(), "Р1 300x100");
    EXPECT_EQ(v.panel()->currentGroup(), 1);
    // The rooms table and the totals line show the room's flows by role.
    const QStringList row = ProjectPanel::rowTexts(v.room(0));
    EXPECT_EQ(row[2], vindral::numbers::show(*project::groupFlow(v.room(0).groups[0]), 0));
    EXPECT_EQ(row[3], vindral::numbers::show(*project::groupFlow(v.room(0).groups[1]), 0));
    EXPECT_TRUE(v.panel()->totalsLabel()->text().contains(ProjectPanel::flowLine(v.room(0))));

    v.panel()->selectGroup(1);
    v.button("ProjectGroupUp")->click();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"вытяжка", "приток"}));
    EXPECT_EQ(v.panel()->currentGroup(), 0);
    v.button("ProjectGroupDuplicate")->click();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"вытяжка", "вытяжка", "приток"}));
    EXPECT_EQ(v.column(v.groups(), 0)[1].remove("▶ "), "вытяжка 2");
    v.panel()->selectGroup(2);
    v.button("ProjectGroupRemove")->click();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"вытяжка", "вытяжка"}));

    // Undone one by one: the delete, the copy, the move, the added group.
    v.undo();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"вытяжка", "вытяжка", "приток"}));
    v.undo();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"вытяжка", "приток"}));
    v.undo();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"приток", "вытяжка"}));
    v.undo();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"приток"}));
    v.redo();
    EXPECT_EQ(v.column(v.groups(), 1), (QStringList{"приток", "вытяжка"}));

    // The last group of a room stays, with the session's message.
    v.undo();
    v.panel()->selectGroup(0);
    EXPECT_FALSE(v.button("ProjectGroupRemove")->isEnabled());
    v.panel()->removeGroup();
    EXPECT_EQ(v.groups()->rowCount(), 1);
    EXPECT_FALSE(v.win.rec.messages.empty());
}

// Role and count are edited in the table's cells; a value the session
// refuses shows as it was.
TEST(DesktopGroups, RoleAndCountAreEditedInTheTable)
{
    GroupsView v;
    v.calculate("200x100");
    v.button("ProjectPut")->click();
    v.panel()->selectGroup(0);
    v.groups()->item(0, ProjectPanel::kRoleColumn)->setText("вытяжка");
    EXPECT_EQ(v.room(0).first().role, project::Role::Extract);
    EXPECT_EQ(v.groups()->item(0, ProjectPanel::kRoleColumn)->text(), "вытяжка");
    const int count = v.room(0).first().count;
    v.groups()->item(0, ProjectPanel::kCountColumn)->setText(QString::number(count + 3));
    EXPECT_EQ(v.room(0).first().count, count + 3);
    v.groups()->item(0, ProjectPanel::kCountColumn)->setText("ноль");
    EXPECT_EQ(v.room(0).first().count, count + 3);
    EXPECT_EQ(v.groups()->item(0, ProjectPanel::kCountColumn)->text(), QString::number(count + 3));
    v.undo();
    EXPECT_EQ(v.room(0).first().count, count);
    EXPECT_EQ(v.groups()->item(0, ProjectPanel::kCountColumn)->text(), QString::number(count));
    v.undo();
    EXPECT_EQ(v.room(0).first().role, project::Role::Supply);
    EXPECT_EQ(v.groups()->item(0, ProjectPanel::kRoleColumn)->text(), "приток");
    // The rest of the row is not edited in place.
    EXPECT_FALSE(v.groups()->item(0, 2)->flags() & Qt::ItemIsEditable);
}

// «В объект»: a click puts into the loaded group (else a new room); its menu
// gives a new room, a new group of the selected room by role, and the loaded
// group updated, which it offers only while a group is loaded.
TEST(DesktopGroups, ThePutMenusThreeActionsDoWhatTheySay)
{
    GroupsView v;
    QMenu* menu = v.panel()->putMenu();
    QAction* newRoom = v.action(menu, "ProjectPutRoom");
    QAction* newGroup = v.action(menu, "ProjectPutGroup");
    QAction* loaded = v.action(menu, "ProjectPutLoaded");
    ASSERT_TRUE(newRoom && newGroup && loaded && newGroup->menu());
    EXPECT_FALSE(loaded->isEnabled());
    EXPECT_FALSE(newGroup->isEnabled()); // no room to add to

    v.calculate("200x100");
    newRoom->trigger();
    ASSERT_EQ(v.session.project().rooms.size(), 1u);
    EXPECT_TRUE(newGroup->isEnabled());
    EXPECT_FALSE(loaded->isEnabled()); // a new room is not loaded

    v.calculate("300x100");
    QAction* extract = v.action(newGroup->menu(), "Addextract");
    ASSERT_TRUE(extract);
    extract->trigger();
    ASSERT_EQ(v.room(0).groups.size(), 2u);
    EXPECT_EQ(v.room(0).groups[1].role, project::Role::Extract);
    EXPECT_EQ(v.session.loadedGroup(), 1);
    EXPECT_TRUE(v.button("ProjectPut")->text().contains("вытяжка"));

    // The loaded group updated from the window, the other group untouched.
    v.win.type("TxtBx_Ish_t0", "16");
    v.win.click("Cmd_Start");
    const project::Group first = v.room(0).groups[0];
    loaded->trigger();
    ASSERT_EQ(v.session.project().rooms.size(), 1u);
    EXPECT_EQ(v.room(0).groups.size(), 2u);
    EXPECT_EQ(v.room(0).groups[1].inputs.schemeInputs[size_t(airdist::Input::T0)], 16);
    EXPECT_EQ(v.room(0).groups[0], first);

    // The default click does the same as before groups: the loaded group.
    v.win.type("TxtBx_Ish_t0", "15");
    v.win.click("Cmd_Start");
    v.button("ProjectPut")->click();
    EXPECT_EQ(v.room(0).groups[1].inputs.schemeInputs[size_t(airdist::Input::T0)], 15);
    EXPECT_EQ(v.session.project().rooms.size(), 1u);
}

// The loaded group is bold and marked in words; loading another group moves
// the mark, and a room that is not loaded shows none.
TEST(DesktopGroups, TheLoadedGroupIsMarked)
{
    GroupsView v;
    v.calculate("200x100");
    v.button("ProjectPut")->click();
    v.calculate("300x100");
    v.panel()->addGroup(project::Role::Extract);
    auto marked = [&] {
        std::vector<int> rows;
        for (int r = 0; r < v.groups()->rowCount(); ++r)
            if (v.groups()->item(r, 0)->font().bold() &&
                v.groups()->item(r, 0)->text().startsWith("▶"))
                rows.push_back(r);
        return rows;
    };
    EXPECT_EQ(marked(), std::vector<int>{1});
    v.panel()->selectGroup(0);
    v.button("ProjectGroupLoad")->click();
    EXPECT_EQ(v.session.loadedGroup(), 0);
    EXPECT_EQ(marked(), std::vector<int>{0});
    EXPECT_EQ(v.win.c("Cmb_Tprzmr").text, "200x100");

    v.calculate("200x100");
    v.win.rec.answer = Answer::Discard;
    v.panel()->addCurrent(); // a second room; the first stays loaded
    v.panel()->selectRoom(1);
    EXPECT_EQ(marked(), std::vector<int>{});
    v.panel()->selectRoom(0);
    EXPECT_EQ(marked(), std::vector<int>{0});
}

// The room's norm row is offered from the norm file with «как в проекте»;
// the choice reaches the room's verdict and is one undo step.
TEST(DesktopGroups, TheNormRowChoiceReachesTheRoomsVerdict)
{
    GroupsView v;
    v.view->openNormDialog();
    v.view->normDialog()->findChild<QCheckBox*>("NormOn")->click();
    ASSERT_TRUE(v.win.f().state().norms.on);
    v.calculate("200x100");
    v.button("ProjectPut")->click();
    QComboBox* norm = v.panel()->normBox();
    ASSERT_EQ(norm->count(), 3);
    EXPECT_EQ(norm->itemText(0), "как в проекте");
    EXPECT_EQ(norm->itemText(2), "тихие");
    EXPECT_EQ(project::verdictWord(v.room(0)), "✓ в норме");

    norm->setCurrentIndex(2);
    emit norm->activated(2);
    EXPECT_EQ(v.room(0).noiseRooms, "тихие");
    EXPECT_EQ(project::verdictWord(v.room(0)), "▲ превышение");
    EXPECT_TRUE(v.panel()->totalsLabel()->text().contains("▲ превышение"));
    EXPECT_EQ(ProjectPanel::rowTexts(v.room(0))[5], "▲");
    ASSERT_TRUE(v.panel()->chartView()->chart());
    EXPECT_TRUE(v.panel()->chartView()->chart()->limitName.contains("тихие"));

    v.undo();
    EXPECT_EQ(v.room(0).noiseRooms, "");
    EXPECT_EQ(norm->currentIndex(), 0);
    EXPECT_EQ(project::verdictWord(v.room(0)), "✓ в норме");
}

// The noise tab's table has a row per group and the total; the chart a curve
// per group; a group without levels makes the total incomplete in both.
TEST(DesktopGroups, TheNoiseTableAndTheChartFollowTheGroups)
{
    GroupsView v;
    v.calculate("200x100");
    v.button("ProjectPut")->click();
    QTableWidget* noise = v.panel()->noiseTable();
    ASSERT_EQ(noise->rowCount(), 2);
    const QString one = v.room(0).first().acoustic->levels[8].text;
    EXPECT_EQ(noise->item(1, 0)->text(), "Сумма");
    EXPECT_EQ(noise->item(1, 9)->text(), one); // the dB(A) column
    ASSERT_TRUE(v.panel()->chartView()->chart());
    EXPECT_EQ(v.panel()->chartView()->chart()->curves.size(), 1u);

    // The same calculation again: two equal sources, +3 dB.
    v.panel()->addGroup(project::Role::Supply);
    ASSERT_EQ(noise->rowCount(), 3);
    const double a = *v.room(0).first().acoustic->exact[8];
    EXPECT_EQ(noise->item(2, 9)->text(), vindral::numbers::show(std::round(a + 3.0103), 0));
    EXPECT_EQ(v.panel()->chartView()->chart()->curves.size(), 2u);
    EXPECT_EQ(ProjectPanel::rowTexts(v.room(0))[4], noise->item(2, 9)->text());

    // A group without levels: named as missing, the total incomplete.
    v.calculate("300x100", false);
    v.panel()->addGroup(project::Role::Extract);
    ASSERT_EQ(noise->rowCount(), 4);
    EXPECT_EQ(noise->item(3, 0)->text(), "Сумма (неполная)");
    EXPECT_EQ(noise->item(2, 1)->text(), "нет");
    QLabel* note = v.panel()->findChild<QLabel*>("ProjectNoiseNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().contains("вытяжка")) << note->text().toStdString();
    EXPECT_EQ(v.panel()->chartView()->chart()->curves.size(), 3u);
    EXPECT_FALSE(v.panel()->chartView()->chart()->note.isEmpty());
    EXPECT_EQ(ProjectPanel::rowTexts(v.room(0))[4], "неполно");

    v.undo();
    EXPECT_EQ(noise->rowCount(), 3);
    EXPECT_TRUE(v.panel()->chartView()->chart()->note.isEmpty());
}

// The project in the desktop window: the panel's rows and buttons, loading
// with Enter, the title, the recovery copy, the file actions and the close
// question.
#include "driver.h"
#include "projectdesk.h"
#include "projectdialogs.h"
#include "projectpanel.h"

#include "../form/common.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vindral;

namespace {

// A main window with a project attached: the driver picks and clicks in the window, the session
// holds the project's rooms, and the desk adds the panel, file actions, title and recovery copy.
// Tests calculate first and then click ProjectPut, since a calculation alone does not enter the
// project. The driver stands first because the session and the desk are built on its window, and
// the temporary folder stands before the desk, which keeps the recovery copy there.
struct ProjectView {
    ViewDriver d{
        {fixture::listModel("Р1", "Решетки", {"А", "Б", "", "", "", ""}, {"200x100", "300x100"})}};
    QTemporaryDir data;
    project::Session session{d.win.f()};
    ProjectDesk* desk = new ProjectDesk(*d.view, session, data.path());

    ProjectPanel* panel() { return desk->panel(); }
    QTableWidget* table() { return panel()->table(); }
    QAbstractButton* button(const char* name) { return panel()->findChild<QAbstractButton*>(name); }
    // Leaves a finished calculation in the window. The picks and the start go through the widgets,
    // the temperature straight into the window model.
    void calculate(const QString& size, const QString& t0)
    {
        d.choose("Cmb_TipVR", "Решетки");
        d.choose("Cmb_VidVR", "Р1");
        d.choose("Cmb_Tprzmr", size);
        d.win.type("TxtBx_Ish_t0", t0);
        d.click("Cmd_Start");
    }
    void key(QWidget* w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes directly to the widget, so the key arrives without the widget having the
        // focus.
        QCoreApplication::sendEvent(w, &press);
    }
};

// Runs the event loop until the condition holds, for five seconds at most. It is needed for work
// done only after control returns to the loop. The condition is called many times and once more at
// the end, so it must be repeatable without side effects.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

TEST(DesktopProject, RoomsArePutInShownAndLoadedWithEnter)
{
    ProjectView v;
    EXPECT_TRUE(v.d.view->windowTitle().startsWith("Новый объект"));
    EXPECT_FALSE(v.d.view->isWindowModified());

    v.calculate("200x100", "18");
    v.button("ProjectPut")->click();
    v.calculate("300x100", "16");
    v.button("ProjectPut")->click();
    ASSERT_EQ(v.table()->rowCount(), 2);
    EXPECT_EQ(v.table()->item(0, 7)->text(), "Р1 200x100");
    EXPECT_EQ(v.table()->item(1, 7)->text(), "Р1 300x100");
    EXPECT_EQ(v.table()->item(0, 8)->text(), "А");
    ASSERT_TRUE(v.session.project().rooms[1].first().air);
    // Only the room put in last can be compared with the window, which still shows its
    // calculation.
    EXPECT_EQ(v.table()->item(1, 9)->text(), v.d.win.text("TxtBx_p"));
    // Two empty texts would also be equal, so the pressure must have a value.
    EXPECT_FALSE(v.table()->item(1, 9)->text().isEmpty());
    EXPECT_TRUE(v.d.view->isWindowModified());
    // Qt shows the "[*]" in a title as a mark while the window is modified and hides it otherwise;
    // windowTitle() returns the placeholder itself.
    EXPECT_TRUE(v.d.view->windowTitle().contains("[*]"));

    v.panel()->selectRoom(0);
    // The second calculation is already in its room, so loading the first one has nothing to ask
    // about.
    v.key(v.table(), Qt::Key_Return);
    EXPECT_EQ(v.session.loadedRoom(), 0);
    EXPECT_EQ(v.d.w<QComboBox>("Cmb_Tprzmr")->currentText(), "200x100");
    EXPECT_EQ(v.d.win.text("TxtBx_Ish_t0"), "18");
    // The result boxes are filled along with the inputs: the velocity shown is the one stored with
    // the room.
    EXPECT_EQ(v.d.win.text("TxtBx_Vx"), v.session.project().rooms[0].first().air->velocity.text);
    EXPECT_TRUE(v.button("ProjectPut")->text().contains("1"));

    // Undo through the window's history takes the second room out again.
    v.d.win.f().state().undo.undo(v.d.win.f());
    EXPECT_EQ(v.table()->rowCount(), 1);
}

TEST(DesktopProject, EveryChangeReachesTheRecoveryCopy)
{
    ProjectView v;
    v.calculate("200x100", "18");
    v.button("ProjectPut")->click();
    const QString copy = v.desk->recoveryPath();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(copy); }));
    v.session.rename(0, "7", "Лаборатория", 2);
    // The file is opened again on each try because it may still be the copy from before the
    // rename. The search is over raw bytes, so the name has to be stored as plain text, not
    // escaped.
    ASSERT_TRUE(waitFor([&] {
        QFile f(copy);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("Лаборатория");
    }));
    // Nothing unsaved: no copy.
    QString error;
    ASSERT_TRUE(v.session.save(v.data.filePath("a.vindral"), &error));
    // The copy goes away in the event loop, not within save(), so its removal is waited for too.
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(copy); }));
}

TEST(DesktopProject, FileActionsHaveTheirShortcutsAndGoToTheFileMenu)
{
    ProjectView v;
    const std::pair<const char*, QKeySequence> actions[] = {
        {"ProjectNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ProjectOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ProjectSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ProjectSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"ProjectProperties", QKeySequence()},
    };
    QMenu file;
    v.desk->addToFileMenu(&file);
    for (const auto& [name, keys] : actions) {
        SCOPED_TRACE(name);
        QAction* a = v.desk->action(name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->shortcut(), keys);
        // The menu must hold the very action the desk returns, not another one with the same
        // caption.
        EXPECT_TRUE(file.actions().contains(a));
    }
    // The panel can be hidden and shown again.
    QAction* toggle = v.desk->action("ProjectPanelToggle");
    ASSERT_TRUE(toggle && toggle->isCheckable());
    // The toggle reverses what it finds, so the dock is shown first to make the trigger hide it.
    v.desk->dock()->show();
    toggle->trigger();
    EXPECT_FALSE(v.desk->dock()->isVisible());
}

TEST(DesktopProject, ClosingWithAnUnsavedProjectAsksAndCancelKeepsTheWindow)
{
    ProjectView v;
    // The fixture does not connect the project to closing, so the test does. When the check
    // returns false the window stays open.
    v.d.view->setCloseCheck([&] { return v.desk->confirmClose(); });
    v.calculate("200x100", "18");
    v.button("ProjectPut")->click();
    // The answer is set beforehand because the question is answered from the recorder at once,
    // with no dialog to click in.
    v.d.win.rec.answer = Answer::Cancel;
    EXPECT_FALSE(v.d.view->close());
    ASSERT_EQ(v.d.win.rec.questions.size(), 1u);
    EXPECT_TRUE(v.d.win.rec.questions[0].text.contains("Новый объект"));
    EXPECT_TRUE(v.d.view->isVisible());

    v.d.win.rec.answer = Answer::Discard;
    // The copy is written at once instead of waiting for the event loop. It has to exist before
    // closing, or its absence afterwards would prove nothing.
    v.desk->writeRecovery();
    ASSERT_TRUE(QFile::exists(v.desk->recoveryPath()));
    EXPECT_TRUE(v.d.view->close());
    EXPECT_FALSE(QFile::exists(v.desk->recoveryPath())); // a normal close leaves no copy
}

TEST(DesktopProject, SeveralRoomsCanBeSelectedAndTheOneRoomCommandsActOnTheCurrent)
{
    ProjectView v;
    for (const char* t0 : {"18", "17", "16"}) {
        v.calculate("200x100", t0);
        v.button("ProjectPut")->click();
    }
    ASSERT_EQ(v.table()->rowCount(), 3);
    QItemSelectionModel* selection = v.table()->selectionModel();
    selection->clearSelection();
    // select() adds the third row without making it current; setCurrentIndex() then adds the first
    // and makes it current. The rooms come back in ascending order, 0 and 2, although they were
    // picked the other way round.
    selection->select(v.table()->model()->index(2, 0),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(v.table()->model()->index(0, 0),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(v.panel()->selectedRooms(), (std::vector<int>{0, 2}));
    EXPECT_EQ(v.panel()->currentRoom(), 0);
    selection->clearSelection();
    EXPECT_EQ(v.panel()->selectedRooms(), std::vector<int>{});
    // Clearing the selection leaves the model's current index where it was, on the first row. The
    // -1 therefore shows that currentRoom() needs a selected row as well.
    EXPECT_EQ(v.panel()->currentRoom(), -1);
}

// Ctrl+C in the rooms table, its context menu's «Копировать» and Правка →
// Копировать copy the selected rooms under the header row, not the journal.
TEST(DesktopProject, CopyingTakesTheSelectedRoomsWithTheirHeaders)
{
    ProjectView v;
    v.d.view->activateWindow();
    // Focus goes to a widget only in the active window, and the copying below depends on the table
    // having it.
    QApplication::setActiveWindow(v.d.view.get());
    for (const char* t0 : {"18", "17", "16"}) {
        v.calculate("200x100", t0);
        v.button("ProjectPut")->click();
    }
    // A tab inside a name would split it over two columns when pasted, so the copied text is
    // expected to have a space there.
    v.session.rename(1, "102", "Зал\tзаседаний", 1);
    // The journal must have text, or copying it by mistake could not be told from copying the
    // rooms.
    ASSERT_FALSE(v.d.win.journal().isEmpty());
    QItemSelectionModel* selection = v.table()->selectionModel();
    selection->clearSelection();
    for (int row : {0, 1})
        selection->select(v.table()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString header = ProjectPanel::headers().join('\t');
    // Builds the expected line from the cells as shown, with tabs between the columns.
    auto cells = [&](int row) {
        QStringList out;
        for (int c = 0; c < v.table()->columnCount(); ++c)
            out << v.table()->item(row, c)->text().replace('\t', ' ');
        return out.join('\t');
    };
    const QString texts = header + "\n" + cells(0) + "\n" + cells(1) + "\n";
    EXPECT_TRUE(texts.contains("Зал заседаний"));
    const std::string want = texts.toStdString();

    auto copied = [](const std::function<void()>& copy) {
        // Emptied before each way of copying, so the text left by the previous one cannot pass for
        // a new copy.
        QGuiApplication::clipboard()->clear();
        copy();
        return QGuiApplication::clipboard()->text().toStdString();
    };
    v.table()->setFocus();
    EXPECT_EQ(copied([&] { QTest::keyClick(v.table(), Qt::Key_C, Qt::ControlModifier); }), want);
    EXPECT_EQ(copied([&] { v.d.view->action("copy")->trigger(); }), want);
    QAction* menu = nullptr;
    for (QAction* a : v.table()->actions())
        if (a->text() == "Копировать")
            menu = a;
    ASSERT_TRUE(menu);
    EXPECT_EQ(v.table()->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(copied([&] { menu->trigger(); }), want);
}

// The title's mark shows while the window's calculation is not in its room,
// even when the project itself is saved.
TEST(DesktopProject, TheTitleMarksACalculationNotPutIn)
{
    ProjectView v;
    v.calculate("200x100", "18");
    v.button("ProjectPut")->click();
    QString error;
    ASSERT_TRUE(v.session.save(v.data.filePath("a.vindral"), &error));
    // The session was saved directly, so the window is brought up to date before its mark is read.
    v.d.view->mirror();
    EXPECT_FALSE(v.d.view->isWindowModified());

    v.calculate("300x100", "16");
    // The project has no unsaved change; the mark comes from the calculation in the window alone.
    EXPECT_FALSE(v.session.modified());
    EXPECT_TRUE(v.d.view->isWindowModified());

    // Loading the room asks; Отмена keeps the window and its mark.
    v.d.win.rec.answer = Answer::Cancel;
    v.panel()->selectRoom(0);
    v.button("ProjectLoad")->click();
    EXPECT_EQ(v.d.win.rec.questions.size(), 1u);
    // Cancelling is not reported as an error: one question and no message.
    EXPECT_TRUE(v.d.win.rec.messages.empty());
    EXPECT_EQ(v.d.w<QComboBox>("Cmb_Tprzmr")->currentText(), "300x100");
    EXPECT_TRUE(v.d.view->isWindowModified());

    v.d.win.rec.answer = Answer::Discard;
    // With Discard the room replaces the calculation. The window then agrees with its room again,
    // and the mark goes.
    v.button("ProjectLoad")->click();
    EXPECT_EQ(v.d.w<QComboBox>("Cmb_Tprzmr")->currentText(), "200x100");
    EXPECT_FALSE(v.d.view->isWindowModified());
}

// On a 1366×768 screen the dock under the layout shows a floor's ten rooms,
// and the table takes whatever height the dock is given.
TEST(DesktopProject, TheRoomsTableTakesTheDocksHeight)
{
    ProjectView v;
    for (int i = 0; i < 10; ++i) {
        // The size alternates and the temperature runs from 14 to 18, so the pairs repeat only
        // after ten rooms and all the rows differ.
        v.calculate(i % 2 ? "300x100" : "200x100", QString::number(14 + i % 5));
        v.button("ProjectPut")->click();
    }
    QDockWidget* dock = v.desk->dock();
    dock->show();
    v.d.view->fitInto(QRect(0, 0, 1366, 768));
    // Sizes are settled in the event loop; measured earlier, they would be the old ones.
    QCoreApplication::processEvents();
    ASSERT_EQ(v.d.view->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    QTableWidget* t = v.table();
    // The viewport leaves out the header and scroll bars, so its height is what the rows really
    // have. The first row's height stands for all ten.
    EXPECT_GE(t->viewport()->height(), 10 * t->rowHeight(0))
        << "viewport " << t->viewport()->height() << ", rows of " << t->rowHeight(0);

    const int before = t->height();
    v.d.view->resizeDocks({dock}, {dock->height() + 120}, Qt::Vertical);
    QCoreApplication::processEvents();
    // The dock is asked for 120 pixels more, and the table has to take at least 100 of them.
    EXPECT_GE(t->height(), before + 100);
    // Nothing but the panel's margin under the table: the room's groups stand
    // beside it in a dock that wide.
    EXPECT_EQ(v.panel()->splitter()->orientation(), Qt::Horizontal);
    // The table's lower edge is converted to the panel's coordinates; what remains below it may be
    // 12 pixels at most.
    EXPECT_LE(v.panel()->height() - t->mapTo(v.panel(), QPoint(0, t->height())).y(), 12);
}

// The properties dialog shows the title block's properties and gives back
// what was typed; a person without a name is left out.
TEST(DesktopProject, PropertiesDialogEditsTheTitleBlocksProperties)
{
    const vindral::project::SheetProperties given{
        "ООО «Вент»", "2027-01-ОВ.С", "П", "01.27", {{"Разраб.", "Иванова"}}};
    vindral::PropertiesDialog dialog("Школа", "Иванова", "", nullptr, given);
    // Opened and left alone, the dialog returns exactly what it was given; roles standing ready
    // without a name do not turn into people.
    EXPECT_EQ(dialog.sheet(), given);
    auto* code = dialog.findChild<QLineEdit*>("ProjectCode");
    auto* second = dialog.findChild<QLineEdit*>("ProjectSigner2");
    auto* secondRole = dialog.findChild<QLineEdit*>("ProjectRole2");
    ASSERT_TRUE(code && second && secondRole);
    EXPECT_EQ(secondRole->text(), "Проверил"); // the usual roles stand ready
    // The spaces around the code are typed on purpose: the expected value has none.
    code->setText(" 2027-02-ОВ.С ");
    second->setText("Петров");
    vindral::project::SheetProperties expected = given;
    expected.code = "2027-02-ОВ.С";
    // The name typed in the second row makes it count, with the role that already stood there.
    expected.people.push_back({"Проверил", "Петров"});
    EXPECT_EQ(dialog.sheet(), expected);
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(shots + "/project-properties.png");
    }
}

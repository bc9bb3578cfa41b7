// The window with the keyboard: where the focus starts, the Tab chain, the
// arrows in option groups, Enter and the shortcuts; the journal's edits
// asked for and undone through the widgets; the status line after a refusal.
#include "../form/common.h"
#include "driver.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using fixture::listModel;

namespace {

// A list model offering schemes А and Б, ready for both runs.
struct Keys : ViewDriver {
    Keys() : ViewDriver({listModel("Решетка 1", "Решетки", {"А", "Б", "", "", "", ""})})
    {
        view->activateWindow();
        QApplication::setActiveWindow(view.get());
    }
    void pickDevice()
    {
        choose("Cmb_TipVR", "Решетки");
        choose("Cmb_VidVR", "Решетка 1");
        choose("Cmb_Tprzmr", "200x100");
    }
    void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, Qt::Key(key), mods);
    }
    void pressOn(const QString& name, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        w(name)->setFocus();
        press(w(name), key, mods);
    }
    QString focused() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    qsizetype rows() const { return win.journal().size(); }
};

TEST(KeyboardFlow, FocusStartsOnTheTypeListAndTabFollowsTheReadingOrder)
{
    Keys d;
    EXPECT_EQ(d.focused(), "Cmb_TipVR");
    d.pickDevice();

    // Start-up layout: the journal and its frames lie below the window's
    // height, the acoustic frame is hidden; then with both shown.
    for (const bool panels : {false, true}) {
        SCOPED_TRACE(panels);
        if (panels) {
            d.click("Chk_Akust");
            d.click("Chk_Log");
        }
        d.w("Cmb_TipVR")->setFocus();
        QStringList chain;
        for (int i = 0; i < 200; ++i) {
            chain << d.focused();
            QWidget* f = QApplication::focusWidget();
            ASSERT_TRUE(f);
            SCOPED_TRACE(f->objectName().toStdString());
            EXPECT_TRUE(f->isVisible());
            // Inside the designed layout and scrolled into sight.
            const QRect inContent(f->mapTo(d.view->content(), QPoint()), f->size());
            EXPECT_LE(inContent.bottom(), d.view->designHeight());
            QWidget* viewport = d.view->scrollArea()->viewport();
            const QRect inViewport(f->mapTo(viewport, QPoint()), f->size());
            if (f->height() < viewport->height() && f->width() < viewport->width()) {
                EXPECT_TRUE(viewport->rect().contains(inViewport));
            } else {
                EXPECT_TRUE(viewport->rect().intersects(inViewport));
            }
            d.press(f, Qt::Key_Tab);
            if (d.focused() == "Cmb_TipVR")
                break;
        }
        // One stop for each group of options: the chosen one.
        EXPECT_EQ(chain.filter("Opt_Sh"), QStringList{"Opt_ShA"});
        auto at = [&](const char* name) { return chain.indexOf(name); };
        EXPECT_EQ(chain.mid(0, 3), QStringList({"Cmb_TipVR", "Cmb_VidVR", "Cmb_Tprzmr"}));
        EXPECT_LT(at("Cmd_Podbor"), at("Opt_ShA"));
        EXPECT_LT(at("TxtBx_Ish_t0"), at("Cmd_Start"));
        EXPECT_LT(at("Cmd_Start"), at("Chk_Akust"));
        EXPECT_EQ(chain.contains("Cmd_StartAkust"), panels);
        EXPECT_EQ(chain.contains("LstBx_Log"), panels);
        EXPECT_EQ(chain.contains("Cmd_Clear"), panels);
        if (panels) {
            EXPECT_LT(at("TxtBx_SpskR"), at("Cmd_StartAkust"));
            EXPECT_LT(at("Cmd_StartAkust"), at("LstBx_Log"));
            EXPECT_LT(at("LstBx_Log"), at("Cmd_Clear"));
            EXPECT_EQ(chain.last(), "Cmd_Word");
        }
        // Every control the user can see and type or click in is a stop.
        for (const vindral::Control& c : d.win.f().controls()) {
            QWidget* w = d.w(c.name);
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
                EXPECT_TRUE(chain.contains(c.name)) << c.name.toStdString();
            }
        }
    }
}

TEST(KeyboardFlow, ArrowsChooseWithinAGroupOfOptions)
{
    Keys d;
    d.pickDevice();
    d.pressOn("Opt_ShA", Qt::Key_Right);
    EXPECT_TRUE(d.win.checked("Opt_ShB"));
    EXPECT_FALSE(d.win.checked("Opt_ShA"));
    EXPECT_EQ(d.focused(), "Opt_ShB");
    EXPECT_TRUE(d.w("TxtBx_Ish_alfa")->isVisible()); // scheme Б's panel
    // Only the shown options take part: from Б on, Right comes back to А.
    d.press(d.w("Opt_ShB"), Qt::Key_Right);
    EXPECT_TRUE(d.win.checked("Opt_ShA"));
    d.press(d.w("Opt_ShA"), Qt::Key_Up);
    EXPECT_TRUE(d.win.checked("Opt_ShB"));
    // The Tab stop follows the choice.
    EXPECT_TRUE(d.w("Opt_ShB")->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(d.w("Opt_ShA")->focusPolicy() & Qt::TabFocus);
}

TEST(KeyboardFlow, EnterAndShortcutsRunTheirCommands)
{
    Keys d;
    d.pickDevice();
    struct Case {
        const char* name;
        const char* focus; // where the key is pressed
        int key;
        int rows; // journal lines added
    };
    const Case cases[] = {
        {"Enter in a scheme input", "TxtBx_Ish_a", Qt::Key_Return, 1},
        {"Enter in the flow", "TxtBx_Ish_L", Qt::Key_Enter, 1},
        {"Enter on Считай!", "Cmd_Start", Qt::Key_Return, 1},
        {"F5 anywhere", "Txt_Titl", Qt::Key_F5, 1},
        {"F6 while the acoustic frame is hidden", "TxtBx_Ish_a", Qt::Key_F6, 0},
        {"Enter in the title", "Txt_Titl", Qt::Key_Return, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = d.rows();
        d.pressOn(c.focus, c.key);
        EXPECT_EQ(d.rows() - before, c.rows);
        EXPECT_TRUE(d.win.rec.messages.empty());
    }

    d.click("Chk_Akust");
    for (const char* focus : {"TxtBx_NVR", "TxtBx_SpskR", "Cmd_StartAkust"}) {
        SCOPED_TRACE(focus);
        const qsizetype before = d.rows();
        d.pressOn(focus, Qt::Key_Return);
        EXPECT_GE(d.rows() - before, 1); // the acoustic header comes with the first row
        EXPECT_TRUE(d.win.journal().last().contains('|'));
    }
    const qsizetype before = d.rows();
    d.pressOn("TxtBx_Ish_a", Qt::Key_F6);
    EXPECT_EQ(d.rows() - before, 1);

    // F1 opens the methodology whatever is shown; the keys are in the tooltips.
    d.pressOn("Cmb_TipVR", Qt::Key_F1);
    ASSERT_EQ(d.win.rec.opened.size(), 1u);
    EXPECT_TRUE(d.win.rec.opened[0].endsWith("/?page_id=4543"));
    EXPECT_TRUE(d.w("Cmd_Start")->toolTip().endsWith("(F5)"));
    EXPECT_TRUE(d.w("Cmd_StartAkust")->toolTip().endsWith("(F6)"));
    EXPECT_TRUE(d.w("Cmd_DelStr")->toolTip().endsWith("(Delete)"));
    EXPECT_EQ(d.view->action("start")->shortcut(), QKeySequence(Qt::Key_F5));

    // Ctrl+Q closes the window, asking first about the unsaved rows.
    d.pressOn("Cmb_TipVR", Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(d.win.rec.questions.size(), 1u);
    EXPECT_TRUE(d.view->isVisible()); // answered Cancel
}

TEST(KeyboardFlow, MnemonicsMarkRussianLetters)
{
    Keys d;
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"Cmd_Start", "С&читай!"},
                 {"Cmd_Clear", "&Очистить журнал"},
                 {"Chk_Akust", "&Акустический расчет"},
                 {"Chk_Log", "&Журнал и отчет"}};
    for (const auto& c : cases) {
        EXPECT_EQ(d.w<QAbstractButton>(c.name)->text(), QString::fromUtf8(c.shown)) << c.name;
        // The accessible name stays the caption itself.
        EXPECT_EQ(d.w(c.name)->accessibleName(), d.win.c(c.name).caption);
    }
}

TEST(JournalSafety, ClearingAsksAndUndoRestoresTheListExactly)
{
    Keys d;
    d.pickDevice();
    d.click("Chk_Log");
    for (int i = 0; i < 3; ++i)
        d.click("Cmd_Start");
    const QStringList before = d.journalRows();
    ASSERT_EQ(before.size(), 4);

    d.win.rec.confirmAnswer = false;
    d.click("Cmd_Clear");
    EXPECT_EQ(d.win.rec.confirmations.size(), 1u);
    EXPECT_EQ(d.journalRows(), before);
    EXPECT_FALSE(d.view->action("undo")->isEnabled());

    d.win.rec.confirmAnswer = true;
    d.click("Cmd_Clear");
    EXPECT_TRUE(d.journalRows().isEmpty());
    EXPECT_EQ(d.view->action("undo")->text(), "Отменить: очистка журнала");
    d.pressOn("Cmd_Word", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.journalRows(), before);
    EXPECT_EQ(d.win.journal(), before);

    // Delete in the journal removes the selected row; Ctrl+Z brings it back
    // at its place, selected.
    d.selectRow(2);
    d.pressOn("LstBx_Log", Qt::Key_Delete);
    EXPECT_EQ(d.journalRows().size(), 3);
    d.view->action("undo")->trigger();
    EXPECT_EQ(d.journalRows(), before);
    EXPECT_EQ(d.journal()->currentIndex().row(), 2);
    d.view->action("redo")->trigger();
    EXPECT_EQ(d.journalRows().size(), 3);
}

TEST(JournalSafety, ANewRowIsScrolledIntoSight)
{
    Keys d;
    d.pickDevice();
    d.click("Chk_Log");
    for (int i = 0; i < 40; ++i)
        d.click("Cmd_Start");
    QApplication::processEvents();
    QAbstractItemView* list = d.journal();
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(last)));
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

TEST(StatusLine, KeepsTheRefusalAndFocusesTheBoxAtFault)
{
    Keys d;
    d.pickDevice();
    auto* h = d.w<QLineEdit>("TxtBx_Ish_h");
    h->setFocus();
    h->selectAll();
    QTest::keyClicks(h, "five");
    d.pressOn("Cmd_Start", Qt::Key_Return);
    ASSERT_EQ(d.win.rec.messages.size(), 1u);
    const QString shown = d.view->statusLine()->text();
    EXPECT_TRUE(shown.contains(d.win.rec.messages[0].text)) << shown.toStdString();
    EXPECT_EQ(d.focused(), "TxtBx_Ish_h");
    EXPECT_EQ(h->selectedText(), "five");
    EXPECT_EQ(d.view->messageIcon(d.win.rec.messages[0].title, d.win.rec.messages[0].text),
              QMessageBox::Warning);
    // Typing the right number resets the results, and the line with them.
    QTest::keyClicks(h, "5");
    EXPECT_EQ(d.view->statusLine()->text(), "");
}

} // namespace

namespace {

// The four menus with their commands and keys; another part of the program
// adds its own commands at the top of Файл, «Выход» staying last.
TEST(MenuBar, HasItsMenusAndTakesFileActionsOfOthers)
{
    Keys d;
    QStringList menus;
    for (QAction* a : d.view->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Файл", "&Правка", "&Расчет", "&Справка"}));
    const struct {
        const char* command;
        const char* text;
        QKeySequence keys;
    } commands[] = {
        {"report", "Создать отчет", {}},
        {"saveJournal", "Сохранить журнал…", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"quit", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"undo", "Отменить", QKeySequence::Undo},
        {"copy", "Копировать", QKeySequence::Copy},
        {"start", "Считай!", QKeySequence(Qt::Key_F5)},
        {"acoustics", "Расчет акустики", QKeySequence(Qt::Key_F6)},
        {"sizes", "Подбор типоразмера…", {}},
        {"norms", "Нормы…", {}},
        {"methodology", "Методика", QKeySequence(Qt::Key_F1)},
        {"about", "О программе", {}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        QAction* a = d.view->action(c.command);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->shortcut(), c.keys);
    }
    // Ctrl+S and Ctrl+Shift+S are left free for documents of their own.
    for (QAction* a : d.view->findChildren<QAction*>()) {
        EXPECT_NE(a->shortcut(), QKeySequence(QKeySequence::Save)) << a->text().toStdString();
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    }
    // Commands of hidden parts wait until they are shown.
    EXPECT_FALSE(d.view->action("acoustics")->isEnabled());
    EXPECT_FALSE(d.view->action("report")->isEnabled()); // the journal frame is cut off
    d.click("Chk_Log");
    EXPECT_TRUE(d.view->action("report")->isEnabled());

    auto* open = new QAction("Открыть проект…", d.view.get());
    auto* save = new QAction("Сохранить проект", d.view.get());
    d.view->insertFileActions({open, save});
    const QList<QAction*> file = d.view->fileMenu()->actions();
    ASSERT_GE(file.size(), 5);
    EXPECT_EQ(file[0], open);
    EXPECT_EQ(file[1], save);
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[3], d.view->action("report"));
    EXPECT_EQ(file.last(), d.view->action("quit"));
}

} // namespace

/*
 * Joins one project session to the main window through a dock panel, a set of actions and the
 * window title. A change in the session comes in through its changed callback, which refreshes the
 * panel, rewrites the title and restarts a single-shot timer that writes the recovery copy. Slots
 * that would replace the project ask the session's confirmDiscard first; openFile and the saves
 * then put the session's path at the head of the recent list in the user's settings. start()
 * belongs after the window is on screen, since it places a floating dock by the window's frame.
 */
#include "projectdesk.h"

#include "mainwindow.h"
#include "projectdialogs.h"
#include "projectpanel.h"

#include "project/file.h"
#include "project/recovery.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace vindral {

namespace {

// Stays below ten, so that the recent entries' mnemonics "&1" to "&8" are one key each.
constexpr int kRecent = 8;
const char kRecentKey[] = "project/recent";
// Well within the second a change may wait for its recovery copy.
constexpr int kRecoveryDelayMs = 300;

// The scope, organisation and application are named outright, so the store does not depend on what
// QCoreApplication was told.
QSettings userSettings()
{
    // QSettings cannot be copied; returning the unnamed temporary works because C++17 builds it in
    // the caller's place.
    return QSettings(QSettings::UserScope, "Vindral", "Vindral");
}

} // namespace

// The window is the desk's parent and deletes it. The session is only referenced and has to
// outlive the desk, whose destructor still writes to it.
ProjectDesk::ProjectDesk(MainWindow& window, project::Session& session,
                         const QString& recoveryFolder)
    : QObject(&window), window_(window), session_(session)
{
    const QString folder = recoveryFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : recoveryFolder;
    // The folder of this path is also where start() looks for copies left by other runs.
    recovery_ = project::recoveryFile(folder);

    panel_ = new ProjectPanel(session_, window.form());
    dock_ = new QDockWidget("Объект", &window);
    // QMainWindow recognises docks by object name when it saves and restores their layout.
    dock_->setObjectName("ProjectDock");
    // The panel scrolls inside its dock, so that its buttons never make the
    // window wider or taller than a small screen.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("ProjectPanelScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // Without this the panel would keep its own size instead of filling the dock.
    scroll->setWidgetResizable(true);
    scroll->setWidget(panel_);
    dock_->setWidget(scroll);
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                       QDockWidget::DockWidgetFloatable);
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        main->addDockWidget(Qt::RightDockWidgetArea, dock_);
    } else {
        // A window without dock areas: the panel floats beside it.
        dock_->setFloating(true);
        dock_->resize(760, 420);
    }
    connect(panel_, &ProjectPanel::windowChanged, &window_, &MainWindow::mirror);

    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(kRecoveryDelayMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &ProjectDesk::writeRecovery);
    // Set once the panel and the timer exist, because changed() uses both. The lambda holds a bare
    // pointer to the desk, so the destructor has to take it away again.
    session_.changed = [this] { changed(); };

    // Makes an action and enters it in actions_, where action() finds it by object name. The slot
    // is a template parameter because both member functions and lambdas are passed.
    auto add = [this](const QString& text, const QString& name, const QKeySequence& keys,
                      auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            // The mnemonic sign is dropped for the tooltip: "&Открыть…" with Ctrl+O gives
            // "Открыть… (Ctrl+O)".
            a->setToolTip(QString("%1 (%2)").arg(QString(text).remove('&'),
                                                 keys.toString(QKeySequence::NativeText)));
        }
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        // A window shortcut works in the window that holds the action; the dock gets the action
        // too, as it is a window of its own while it floats.
        window_.addAction(a);
        dock_->addAction(a);
        actions_ << a;
        return a;
    };
    add("&Новый объект", "ProjectNew", QKeySequence(Qt::CTRL | Qt::Key_N),
        &ProjectDesk::newProject);
    add("&Открыть…", "ProjectOpen", QKeySequence(Qt::CTRL | Qt::Key_O), &ProjectDesk::open);
    add("Со&хранить", "ProjectSave", QKeySequence(Qt::CTRL | Qt::Key_S), &ProjectDesk::save);
    add("Сохранить &как…", "ProjectSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        &ProjectDesk::saveAs);
    add("Сво&йства объекта…", "ProjectProperties", QKeySequence(), &ProjectDesk::properties);
    add("В объект", "ProjectPutAction", QKeySequence(Qt::CTRL | Qt::Key_Plus),
        [this] { panel_->putCurrent(); });
    // The dock's own action, whose check mark follows the dock's visibility, so it is registered
    // by hand rather than through add.
    QAction* toggle = dock_->toggleViewAction();
    toggle->setText("Пан&ель объекта");
    toggle->setObjectName("ProjectPanelToggle");
    toggle->setShortcut(QKeySequence(Qt::Key_F9));
    window_.addAction(toggle);
    dock_->addAction(toggle);
    actions_ << toggle;
    // The desk is no widget and cannot be a menu's parent, so the destructor deletes this menu.
    recent_ = new QMenu("Пос&ледние объекты");
    recent_->setObjectName("ProjectRecent");
    rebuildRecent();
    updateTitle();
}

ProjectDesk::~ProjectDesk()
{
    // The session may live on after the desk, and a later change would otherwise call into a
    // deleted object.
    session_.changed = nullptr;
    delete recent_;
}

// Returns nullptr for an unknown name, so the names listed in fileActions() must match those given
// in the constructor.
QAction* ProjectDesk::action(const QString& name) const
{
    for (QAction* a : actions_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QList<QAction*> ProjectDesk::fileActions() const
{
    QList<QAction*> out;
    for (const char* name : {"ProjectNew", "ProjectOpen"})
        out << action(name);
    out << recent_->menuAction();
    for (const char* name :
         {"ProjectSave", "ProjectSaveAs", "ProjectProperties", "ProjectPanelToggle"})
        out << action(name);
    return out;
}

void ProjectDesk::addToFileMenu(QMenu* file, QAction* before)
{
    // Both calls insert in front of the same action, so the separator ends up between the
    // project's entries and `before`.
    file->insertActions(before, fileActions());
    file->insertSeparator(before);
}

void ProjectDesk::changed()
{
    panel_->refresh();
    updateTitle();
    // Starting a running timer begins its delay anew: a burst of edits gives one copy, 300 ms
    // after the last of them.
    recoveryTimer_->start();
}

void ProjectDesk::updateTitle()
{
    // The mark also while the window's calculation is not in its room.
    window_.setTitlePrefix(session_.displayName() + "[*]");
    // The window keeps this check and may ask it while its children are being destroyed; the
    // QPointer is null by then and the answer is "not modified".
    window_.setModifiedCheck([desk = QPointer<ProjectDesk>(this)] {
        return desk && (desk->session_.modified() || desk->session_.windowChanged());
    });
    window_.mirror();
}

void ProjectDesk::writeRecovery()
{
    // The copy written now already holds the pending change, so the waiting timeout is not needed.
    recoveryTimer_->stop();
    session_.writeRecovery(recovery_);
}

void ProjectDesk::start(const QString& file)
{
    if (dock_->isFloating()) {
        // Beside the window where the screen has room, else under it, else
        // as near as the screen allows.
        const QRect frame = window_.frameGeometry();
        QPoint at = frame.topRight() + QPoint(8, 0);
        if (const QScreen* screen = window_.screen()) {
            const QRect area = screen->availableGeometry();
            // With the screen's bottom at 1079 and the frame's at 700, 339 pixels remain under the
            // 40 pixel gap. That is at least 240, so a dock that does not fit at the right goes
            // below, at most 339 high.
            const int below = area.bottom() - frame.bottom() - 40;
            if (at.x() + dock_->width() > area.right() && below >= 240) {
                at = frame.bottomLeft() + QPoint(0, 40);
                dock_->resize(std::max(dock_->width(), frame.width()),
                              std::min(dock_->height(), below));
            }
            // The left and top limits are applied last, so a dock larger than the screen keeps its
            // title bar corner visible.
            at.setX(std::max(area.left(), std::min(at.x(), area.right() - dock_->width())));
            at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - dock_->height())));
        }
        dock_->move(at);
        dock_->show();
    }
    const QStringList stale = project::staleRecoveries(QFileInfo(recovery_).absolutePath());
    const auto ask = [this](const QString& text) {
        QMessageBox box(QMessageBox::Question, "Vindral", text, QMessageBox::NoButton, &window_);
        QPushButton* yes = box.addButton("Восстановить", QMessageBox::AcceptRole);
        QPushButton* no = box.addButton("Не восстанавливать", QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton("Спросить позже", QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(later);
        box.exec();
        // Closing the box or pressing Escape counts as "later"; only the explicit button declines
        // a copy.
        return box.clickedButton() == yes  ? project::RecoveryAnswer::Restore
               : box.clickedButton() == no ? project::RecoveryAnswer::Decline
                                           : project::RecoveryAnswer::Later;
    };
    if (project::offerRecoveries(session_, stale, ask,
                                 [this](const QString& text) { messageBox(&window_, text); })) {
        // The restored work gets this run's own recovery copy at once instead of after the delay,
        // and `file` is not opened over it.
        writeRecovery();
        return;
    }
    if (!file.isEmpty())
        openFile(file);
}

bool ProjectDesk::confirmClose()
{
    if (!session_.confirmDiscard(true))
        return false;
    // The timer stops before the file is removed, or a pending timeout would write the copy again.
    recoveryTimer_->stop();
    QFile::remove(recovery_);
    return true;
}

void ProjectDesk::newProject()
{
    if (!session_.confirmDiscard(false))
        return;
    session_.newProject();
}

void ProjectDesk::open()
{
    if (!session_.confirmDiscard(false))
        return;
    const QString folder = session_.path().isEmpty() ? recentFiles().value(0) : session_.path();
    const QString path =
        QFileDialog::getOpenFileName(&window_, "Открыть объект", QFileInfo(folder).absolutePath(),
                                     QString("%1;;Все файлы (*)").arg(project::kFileFilter));
    if (!path.isEmpty())
        openFile(path);
}

// Asks nothing about unsaved work itself: callers with a project open do that first.
bool ProjectDesk::openFile(const QString& path)
{
    QString error;
    if (!session_.open(path, &error)) {
        messageBox(&window_, error);
        return false;
    }
    remember(session_.path());
    int marked = 0;
    // The comparison adds 1 for a room whose status is not Ok, so `marked` is the number of such
    // rooms.
    for (const project::Room& r : session_.project().rooms)
        marked += project::roomStatus(r) != project::Status::Ok;
    if (marked)
        messageBox(&window_,
                   QString("Каталог изменился с тех пор, как объект был сохранен: помещений с "
                           "другими результатами или без устройства в каталоге — %1. Они "
                           "отмечены в панели объекта.")
                       .arg(marked));
    // A hidden panel is brought back, since the message above refers to the marks in it.
    dock_->show();
    return true;
}

bool ProjectDesk::save()
{
    if (!session_.saveOrAsk())
        return false;
    // The path is read after saving, because the user may have chosen it during the call.
    remember(session_.path());
    return true;
}

bool ProjectDesk::saveAs()
{
    if (!session_.saveAs())
        return false;
    remember(session_.path());
    return true;
}

void ProjectDesk::properties()
{
    const project::Project& p = session_.project();
    PropertiesDialog dialog(p.name, p.author, p.note, &window_, p.sheet);
    if (dialog.exec() == QDialog::Accepted)
        session_.setProperties(dialog.name(), dialog.author(), dialog.note(), dialog.sheet());
}

QStringList ProjectDesk::recentFiles() const
{
    return userSettings().value(kRecentKey).toStringList();
}

void ProjectDesk::remember(const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList list = recentFiles();
    // A path already listed moves to the front instead of appearing twice; a ninth path pushes out
    // the oldest.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecent)
        list.removeLast();
    userSettings().setValue(kRecentKey, list);
    rebuildRecent();
}

void ProjectDesk::rebuildRecent()
{
    recent_->clear();
    const QStringList list = recentFiles();
    for (int i = 0; i < list.size(); ++i) {
        const QString path = list[i];
        // An ampersand in the name is doubled so that the menu shows it: "A&B" in first place
        // becomes "&1 A&&B".
        QAction* a = recent_->addAction(
            QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName().replace('&', "&&")));
        a->setToolTip(path);
        connect(a, &QAction::triggered, this, [this, path] {
            if (session_.confirmDiscard(false))
                openFile(path);
        });
    }
    recent_->setEnabled(!list.isEmpty());
}

} // namespace vindral

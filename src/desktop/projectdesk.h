#pragma once
// The project in the desktop window: the panel as a dock that can be hidden,
// the Файл menu's project actions, the title with the project's name and
// the modified mark, the recovery copy written within a second of every
// change, and the question before unsaved work is replaced or closed.

#include "project/session.h"

#include <QObject>
#include <QStringList>

class QAction;
class QDockWidget;
class QMenu;
class QTimer;
class QWidget;

namespace vindral {

class MainWindow;
class ProjectPanel;

class ProjectDesk : public QObject {
    Q_OBJECT
public:
    // `recoveryFolder` "" = the user's data folder (QStandardPaths).
    ProjectDesk(MainWindow& window, project::Session& session,
                const QString& recoveryFolder = QString());
    ~ProjectDesk() override;

    // The project's entries of the Файл menu, in their order (the last
    // projects as a submenu).
    QList<QAction*> fileActions() const;
    // Adds them to a menu, before `before` (nullptr: at the end).
    void addToFileMenu(QMenu* file, QAction* before = nullptr);

    // At start: offers each recovery copy that killed programs left, in
    // turn, then opens `file` ("" = none) unless a copy was restored.
    void start(const QString& file);
    // Before the window closes: the one question about the project and the
    // journal; on yes the recovery copy goes.
    bool confirmClose();

    bool openFile(const QString& path); // after the question; false on failure (message shown)

    ProjectPanel* panel() const { return panel_; }
    QDockWidget* dock() const { return dock_; }
    QString recoveryPath() const { return recovery_; }
    QAction* action(const QString& name) const; // by objectName
    QStringList recentFiles() const;

public slots:
    void newProject();
    void open();
    bool save();
    bool saveAs();
    void properties();
    // Writes the recovery copy now (the timer calls it).
    void writeRecovery();

private:
    void changed();
    void updateTitle();
    void remember(const QString& path);
    void rebuildRecent();

    MainWindow& window_;
    project::Session& session_;
    ProjectPanel* panel_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QTimer* recoveryTimer_ = nullptr;
    QString recovery_;
    QList<QAction*> actions_;
    QMenu* recent_ = nullptr;
};

} // namespace vindral

#pragma once
// The desktop program as it starts: the window model on the catalog of a
// program folder, the main window, the project desk and what a project gives,
// wired as the user gets them. main() and the start-up bench both make it, so
// that the bench measures what the user waits for.

#include "form/form.h"
#include "qtdialogs.h"
#include "qtsettings.h"

#include <QString>
#include <QTranslator>

#include <memory>

namespace vindral {

class MainWindow;
class ProjectDesk;
namespace project {
class Session;
}

class DesktopProgram {
public:
    // Needs the QApplication; reads nothing yet.
    explicit DesktopProgram(const QString& programDir);
    ~DesktopProgram();

    // Loads the catalog as the window's load event does. False with the
    // message the user is shown when start-up fails.
    bool load(QString* error);
    // Builds the window, the project desk and the menus (after load).
    void build();
    // Places and shows the window, then opens `projectFile` (may be "") or
    // offers a recovered project.
    void show(const QString& projectFile);

    Form& form() { return form_; }
    MainWindow& window() { return *window_; }

private:
    QTranslator qtTexts_;
    QtDialogs dialogs_;
    DesktopDocumentOpener documents_;
    SystemClock clock_;
    QtSettingsStore settings_;
    Form form_;
    std::unique_ptr<project::Session> session_;
    std::unique_ptr<MainWindow> window_;
    ProjectDesk* desk_ = nullptr; // owned by the window
};

} // namespace vindral

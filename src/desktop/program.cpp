#include "program.h"

#include "artwork.h"
#include "mainwindow.h"
#include "project/session.h"
#include "projectdesk.h"
#include "projectoutputs.h"
#include "projectpanel.h"
#include "reportrun/reportrun.h"

#include <QMenu>

namespace vindral {

DesktopProgram::DesktopProgram(const QString& programDir)
    : form_(programDir, Environment{dialogs_, dialogs_, documents_, clock_, QString(), &settings_})
{
    installRussianButtonTexts(qtTexts_);
}

DesktopProgram::~DesktopProgram()
{
    // The window (and the desk it owns) go before the session they show.
    window_.reset();
    session_.reset();
}

bool DesktopProgram::load(QString* error)
{
    if (!form_.startup(error))
        return false;
    reportrun::removeLeftovers(QString());
    return true;
}

void DesktopProgram::build()
{
    session_ = std::make_unique<project::Session>(form_);
    window_ = std::make_unique<MainWindow>(form_);
    MainWindow& window = *window_;
    dialogs_.setParentWidget(&window);
    dialogs_.setBeforeMessage([&window] { window.mirror(); });
    dialogs_.setIconOf([&window](const QString& title, const QString& text) {
        return window.messageIcon(title, text);
    });
    desk_ = new ProjectDesk(window, *session_);
    ProjectDesk* desk = desk_;
    window.setCloseCheck([desk] { return desk->confirmClose(); });
    // The rooms' verdicts follow the norm check's choices as the charts do.
    project::Session* session = session_.get();
    window.setNormsChanged([session] { session->rejudge(); });
    // Import, one-go selection, the project report and the equipment list.
    auto* outputs = new ProjectOutputs(&window, form_, *session_,
                                       [desk] { return desk->panel()->selectedRooms(); });
    outputs->attachContextMenu(desk->panel());
    // The Файл menu: the project's entries, then what a project gives, then
    // the window's own.
    auto* outputsMenu = new QMenu(&window);
    outputs->addToMenu(outputsMenu);
    window.insertFileActions(outputsMenu->actions());
    desk->addToFileMenu(window.fileMenu(), window.fileMenu()->actions().value(0));
}

void DesktopProgram::show(const QString& projectFile)
{
    window_->placeOnScreen();
    window_->show();
    desk_->start(projectFile);
}

} // namespace vindral

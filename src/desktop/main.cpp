#include "artwork.h"
#include "mainwindow.h"
#include "projectdesk.h"
#include "projectoutputs.h"
#include "projectpanel.h"
#include "qtdialogs.h"
#include "qtsettings.h"
#include "reportrun/reportrun.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTranslator>

#include <csignal>

int main(int argc, char** argv)
{
    // Past the file size limit a write then fails with EFBIG and is refused
    // with its reason (the journal stays unsaved, not lost with the window).
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vindral");
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("vindral");
    QApplication::setWindowIcon(vindral::programIcon());

    QTranslator qtTexts;
    vindral::installRussianButtonTexts(qtTexts);

    vindral::QtDialogs dialogs;
    vindral::DesktopDocumentOpener documents;
    vindral::SystemClock clock;
    vindral::QtSettingsStore settings;
    vindral::Form form(
        vindral::programDirOf(QCoreApplication::applicationFilePath()),
        vindral::Environment{dialogs, dialogs, documents, clock, QString(), &settings});
    QString error;
    if (!form.startup(&error)) {
        QMessageBox::critical(nullptr, "Vindral", error);
        return 1;
    }

    vindral::reportrun::removeLeftovers(QString());

    vindral::project::Session session(form);
    vindral::MainWindow window(form);
    dialogs.setParentWidget(&window);
    dialogs.setBeforeMessage([&window] { window.mirror(); });
    dialogs.setIconOf([&window](const QString& title, const QString& text) {
        return window.messageIcon(title, text);
    });
    auto* desk = new vindral::ProjectDesk(window, session);
    window.setCloseCheck([desk] { return desk->confirmClose(); });
    // Import, one-go selection, the project report and the equipment list.
    auto* outputs = new vindral::ProjectOutputs(&window, form, session,
                                                [desk] { return desk->panel()->selectedRooms(); });
    outputs->attachContextMenu(desk->panel());
    // The Файл menu: the project's entries, then what a project gives, then
    // the window's own.
    auto* outputsMenu = new QMenu(&window);
    outputs->addToMenu(outputsMenu);
    window.insertFileActions(outputsMenu->actions());
    desk->addToFileMenu(window.fileMenu(), window.fileMenu()->actions().value(0));
    window.placeOnScreen();
    window.show();
    // `vindral FILE.vindral` opens the project.
    const QStringList args = QCoreApplication::arguments();
    desk->start(args.size() > 1 ? args[1] : QString());
    return app.exec();
}

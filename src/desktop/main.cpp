#include "app/app.h"
#include "artwork.h"
#include "program.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>

int main(int argc, char** argv)
{
    vindral::app::install();
    // Past the file size limit a write then fails with EFBIG and is refused
    // with its reason (the journal stays unsaved, not lost with the window).
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vindral");
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("vindral");
    QApplication::setWindowIcon(vindral::programIcon());

    vindral::DesktopProgram program(vindral::programDirOf(QCoreApplication::applicationFilePath()));
    QString error;
    if (!program.load(&error)) {
        QMessageBox::critical(nullptr, "Vindral", error);
        return 1;
    }
    program.build();
    // `vindral FILE.vindral` opens the project.
    const QStringList args = QCoreApplication::arguments();
    program.show(args.size() > 1 ? args[1] : QString());
    return app.exec();
}

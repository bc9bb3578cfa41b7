#include "app/app.h"
#include "artwork.h"
#include "form/settings.h"
#include "program.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Asked for, the usage and the version are the answer: no window opens.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: vindral [FILE.vindral]\n\n"
                        "Opens the window of Vindral, with the project FILE when given.\n"
                        "vindral-cli --help: the scenario runner and the batch commands.\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vindral (Vindral) %s\n", vindral::settings::kVersion);
            return 0;
        }
    }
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

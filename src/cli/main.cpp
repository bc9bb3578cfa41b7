// vindral-cli: drives the window model from a script and prints its state.
#include "app/app.h"
#include "cli/runner.h"
#include "form/environment.h"
#include "outputs/ifc.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    vindral::app::install();
    // Past the file size limit a write then fails with EFBIG and is refused
    // with its reason, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A GUI application without a screen: the report draws its pictures with
    // fonts, and that needs one. Always the screenless platform, whatever the
    // session names: the runner shows nothing and must start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screenless platform's start-up notes (a missing runtime folder)
    // are not the runner's output: its standard error is for script errors.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QStringList args = app.arguments();
    args.removeFirst();
    // Hidden: the import reads a building model here, in a process of its own.
    if (args.size() == 2 && args[0] == "ifc-spaces")
        return vindral::outputs::runIfcSpaces(args[1]);
    return vindral::cli::main(args, vindral::programDirOf(QCoreApplication::applicationFilePath()));
}

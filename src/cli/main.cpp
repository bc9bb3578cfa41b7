// vindral-cli: drives the window model from a script and prints its state.
#include "cli/runner.h"
#include "form/environment.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // Past the file size limit a write then fails with EFBIG and is refused
    // with its reason, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return vindral::cli::main(args, vindral::programDirOf(QCoreApplication::applicationFilePath()));
}

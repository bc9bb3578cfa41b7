// vindral-cli: drives the window model from a script and prints its state.
#include "cli/runner.h"
#include "form/environment.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return vindral::cli::main(args, vindral::programDirOf(QCoreApplication::applicationFilePath()));
}

// vindral-democatalog [SOURCE [OUTPUT]]
// Writes the catalog file from its readable source; by default the source in
// this folder and data/A/b of the source tree.

#include "democatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// Builds the whole catalog in memory before touching the output, so an unreadable or faulty source
// leaves an existing catalog file as it was. Messages go to stderr and the final size line to
// stdout. The exit status is 2 for too many arguments, 1 when reading, building or writing fails,
// and 0 for success or requested help.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() > 2 || args.contains(QStringLiteral("--help")) ||
        args.contains(QStringLiteral("-h"))) {
        err << "usage: vindral-democatalog [SOURCE [OUTPUT]]\n"
               "default SOURCE: " VINDRAL_DEMOCATALOG_SOURCE "\n"
               "default OUTPUT: " VINDRAL_DEMOCATALOG_OUTPUT "\n";
        return args.size() > 2 ? 2 : 0;
    }
    // Each default applies on its own: a single argument replaces the source and keeps the default
    // output.
    const QString sourcePath = args.value(0, QStringLiteral(VINDRAL_DEMOCATALOG_SOURCE));
    const QString outputPath = args.value(1, QStringLiteral(VINDRAL_DEMOCATALOG_OUTPUT));

    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly)) {
        err << sourcePath << ": " << in.errorString() << "\n";
        return 1;
    }
    const QString source = QString::fromUtf8(in.readAll());
    QStringList errors;
    const QByteArray bytes = vindral::democatalog::build(source, &errors);
    if (bytes.isEmpty()) {
        for (const QString& e : errors)
            err << sourcePath << ": " << e << "\n";
        return 1;
    }
    // The result goes unchecked because a folder that could not be made shows up as a failed open
    // below.
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    QFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        err << outputPath << ": " << out.errorString() << "\n";
        return 1;
    }
    QTextStream(stdout) << outputPath << ": " << bytes.size() << " bytes\n";
    return 0;
}

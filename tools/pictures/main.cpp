// vindral-pictures [OUTPUT_DIR] [NAME...]
// Draws the logo, the report header, the scheme pictures and the device
// pictures into data/jpg of the source tree (or OUTPUT_DIR); with names, only
// those files.

#include "paint.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout), err(stderr);
    QString dir = QStringLiteral(VINDRAL_PICTURES_OUTPUT);
    if (!args.isEmpty() && !args.first().contains(u'.'))
        dir = args.takeFirst();
    if (!QDir().mkpath(dir)) {
        err << dir << ": cannot create the folder\n";
        return 1;
    }
    std::vector<vindral::pictures::Picture> all;
    for (auto list : {vindral::pictures::brandPictures(), vindral::pictures::schemePictures(),
                      vindral::pictures::devicePictures()})
        all.insert(all.end(), list.begin(), list.end());
    int failed = 0, written = 0;
    for (const auto& pic : all) {
        if (!args.isEmpty() && !args.contains(pic.file))
            continue;
        const QString path = QDir(dir).filePath(pic.file);
        if (!vindral::pictures::save(pic.draw(), path)) {
            err << path << ": cannot write\n";
            ++failed;
        } else {
            ++written;
        }
    }
    out << written << " pictures written to " << dir << "\n";
    return failed ? 1 : 0;
}

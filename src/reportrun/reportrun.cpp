#include "reportrun/reportrun.h"

#include "airrun/airrun.h"
#include "form/groups.h"
#include "journal/report_builder.h"
#include "report/report_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vindral::reportrun {

namespace {

const QString kTitle = QStringLiteral("Отчет");

} // namespace

QString reportFolder(Window& w)
{
    QString& folder = w.environment().reportDir;
    if (folder.isEmpty()) {
        // A temporary folder that does not exist reads as "": never the
        // current folder.
        const QString temp = QDir::tempPath();
        if (temp.isEmpty() || !QFileInfo(temp).isDir())
            return {};
        QTemporaryDir made(QDir(temp).filePath(QStringLiteral("vindral-reports-XXXXXX")));
        if (!made.isValid())
            return {};
        made.setAutoRemove(false); // the word processor opens the files after we return
        folder = made.path();
    }
    return folder;
}

void makeReport(Window& w)
{
    if (w.control(groups::resultBox(groups::Result::Vx)).text.isEmpty() && !airrun::run(w))
        return;

    ReportTexts& kept = w.state().report;
    kept.document = journal::buildReport(w);
    kept.documentFile.clear();

    const QString folder = reportFolder(w);
    if (folder.isEmpty()) {
        w.message(kTitle, "Отчет не создан: не удалось создать папку для отчета во временной "
                          "папке системы.");
        return;
    }
    const report::WrittenReport written =
        report::writeReport(*kept.document, w.programDir(), folder, w.environment().clock.now());
    if (!written.ok) {
        w.message(kTitle, "Отчет не создан. " + written.error);
        return;
    }
    kept.documentFile = written.file;

    const QString path = QDir::toNativeSeparators(written.file);
    if (!w.environment().documents.openDocument(written.file))
        w.message(kTitle, "Отчет записан, но открыть его не удалось: для файлов .docx не задана "
                          "программа. Откройте файл в текстовом процессоре:\n" +
                              path);
    if (!written.missingPictures.isEmpty()) {
        QStringList files;
        for (const QString& picture : written.missingPictures)
            files << QDir::toNativeSeparators(QDir(w.programDir()).filePath(picture));
        w.message(kTitle, "В отчет не вставлены рисунки: файла нет или он не читается. На их "
                          "месте в отчете указано имя файла.\n" +
                              files.join('\n'));
    }
}

} // namespace vindral::reportrun

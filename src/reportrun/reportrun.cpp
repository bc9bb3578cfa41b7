#include "reportrun/reportrun.h"

#include "airrun/airrun.h"
#include "form/groups.h"
#include "form/settings.h"
#include "journal/report_builder.h"
#include "report/report_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace vindral::reportrun {

namespace {

const QString kTitle = QStringLiteral("Отчет");

// The folder reports go to: the one given, or one made for this session.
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

// A copy of the written report where the user chooses; the file in the
// report folder stays as it is.
void offerCopy(Window& w, const QString& file)
{
    const auto choice = w.environment().dialogs.chooseSaveFile(
        "Сохранить копию отчета", QFileInfo(file).fileName(), {"Документ Word (*.docx)"});
    if (!choice || choice->path.isEmpty())
        return;
    QString target = choice->path;
    if (QFileInfo(target).suffix().isEmpty())
        target += ".docx";
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return; // the report itself
    QFile source(file);
    QSaveFile copy(target);
    QString reason;
    if (!source.open(QIODevice::ReadOnly)) {
        reason = source.errorString();
    } else if (!copy.open(QIODevice::WriteOnly)) {
        reason = copy.errorString();
    } else {
        const QByteArray bytes = source.readAll();
        if (copy.write(bytes) != bytes.size() || !copy.commit())
            reason = copy.errorString();
    }
    if (reason.isEmpty())
        return;
    copy.cancelWriting();
    w.message(kTitle,
              QString("Копия отчета не сохранена в файл «%1»: %2.\nОтчет остается в файле:\n%3")
                  .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()), reason,
                       QDir::toNativeSeparators(file)));
}

} // namespace

void makeReport(Window& w)
{
    if (w.control(groups::resultBox(groups::Result::Vx)).text.isEmpty() && !airrun::run(w))
        return;

    ReportTexts& kept = w.state().report;
    kept.document = journal::buildReport(w);
    kept.document->footer =
        ReportFooter{w.environment().clock.now().date().toString(QStringLiteral("dd.MM.yyyy")),
                     QStringLiteral("Vindral ") + QString::fromUtf8(settings::kVersion)};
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
    // The file's name is worth keeping: the report folder may be a temporary one.
    if (!w.environment().documents.openDocument(written.file) &&
        w.environment().dialogs.question(
            kTitle, "Отчет записан, но открыть его не удалось: для файлов .docx не задана "
                    "программа. Откройте файл в текстовом процессоре:\n" +
                        path + "\n\nСохранить копию отчета в другой папке?") == Answer::Save)
        offerCopy(w, written.file);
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

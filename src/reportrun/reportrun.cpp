#include "reportrun/reportrun.h"

#include "sizes/sizecharts.h"

#include "airrun/airrun.h"
#include "files/files.h"
#include "form/groups.h"
#include "form/settings.h"
#include "report/pdf.h"
#include "report/report_file.h"
#include "reportbuild/report_builder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace vindral::reportrun {

namespace {

const QString kTitle = QStringLiteral("Отчет");
const QString kSessionPrefix = QStringLiteral("vindral-reports-");

// A session folder is usable while it is a real folder of ours that nobody
// else may enter: a folder someone made or changed at its name is not used.
bool privateFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

// A session folder is made anew when it vanished or is no longer private.
QString reportFolder(Window& w)
{
    const QString& given = w.environment().reportDir;
    if (!given.isEmpty())
        return given;
    static QString session;
    if (!session.isEmpty() && privateFolder(session))
        return session;
    session.clear();
    // A temporary folder that does not exist reads as "": never the
    // current folder.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return {};
    QTemporaryDir made(QDir(temp).filePath(kSessionPrefix + QString::number(::getpid()) +
                                           QStringLiteral("-XXXXXX")));
    if (!made.isValid() || !privateFolder(made.path()))
        return {};
    made.setAutoRemove(false); // the word processor opens the files after we return
    session = made.path();
    return session;
}

namespace {

// A copy of the written report where the user chooses; the file in the
// report folder stays as it is.
void offerCopy(Window& w, const QString& file)
{
    const auto choice = w.environment().dialogs.chooseSaveFile(
        "Сохранить копию отчета", QFileInfo(file).fileName(),
        {file.endsWith(".pdf") ? "Документ PDF (*.pdf)" : "Документ Word (*.docx)"});
    if (!choice || choice->path.isEmpty())
        return;
    QString target = choice->path;
    if (QFileInfo(target).suffix().isEmpty())
        target += "." + QFileInfo(file).suffix();
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(file).absoluteFilePath())
        return; // the report itself
    QFile source(file);
    QString reason;
    if (!source.open(QIODevice::ReadOnly))
        reason = source.errorString();
    else
        reason = files::saveFile(target, source.readAll());
    if (reason.isEmpty())
        return;
    w.message(kTitle,
              QString("Копия отчета не сохранена в файл «%1»: %2.\nОтчет остается в файле:\n%3")
                  .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()), reason,
                       QDir::toNativeSeparators(file)));
}

} // namespace

void removeLeftovers(const QString& reportDir)
{
    if (!reportDir.isEmpty())
        report::removeLeftoverParts(reportDir);
    const QString temp = QDir::tempPath();
    if (temp.isEmpty())
        return;
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    const QDir dir(temp);
    for (const QString& name :
         dir.entryList({kSessionPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks)) {
        const QString path = dir.filePath(name);
        if (!privateFolder(path))
            continue;
        // What a writer that ended left half-written goes at once.
        report::removeLeftoverParts(path);
        bool ok = false;
        const qint64 pid =
            name.mid(kSessionPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && files::processRuns(pid))
            continue;
        const QDir folder(path);
        const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
        bool recent = QFileInfo(path).lastModified().toUTC() > dayAgo, open = false;
        for (const QFileInfo& e : entries) {
            recent = recent || e.lastModified().toUTC() > dayAgo;
            // The word processor marks a document it has open.
            open = open || e.fileName().startsWith(QLatin1String(".~lock."));
        }
        if (recent || open)
            continue;
        QDir(path).removeRecursively();
    }
}

namespace {
const QString kSelectionChartsKey = QStringLiteral("report/selectionCharts");
}

bool selectionCharts(const Window& w)
{
    // Reading the settings changes nothing of the window.
    if (const SettingsStore* store = const_cast<Window&>(w).environment().settings)
        if (const QVariant v = store->value(kSelectionChartsKey); v.isValid())
            return v.toBool();
    return w.state().report.selectionCharts;
}

void setSelectionCharts(Window& w, bool on)
{
    w.state().report.selectionCharts = on;
    if (SettingsStore* store = w.environment().settings)
        store->setValue(kSelectionChartsKey, on);
}

std::optional<ReportDocument> currentReport(Window& w)
{
    if (w.control(groups::resultBox(groups::Result::Vx)).text.isEmpty() && !airrun::run(w))
        return std::nullopt;
    ReportDocument doc = reportbuild::buildReport(w);
    if (selectionCharts(w))
        for (ReportParagraph& p : sizes::reportParagraphs(w))
            doc.paragraphs.push_back(std::move(p));
    doc.footer =
        ReportFooter{w.environment().clock.now().date().toString(QStringLiteral("dd.MM.yyyy")),
                     QStringLiteral("Vindral ") + QString::fromUtf8(settings::kVersion)};
    return doc;
}

QString saveReportAs(Window& w, ReportFormat format)
{
    const auto doc = currentReport(w);
    if (!doc)
        return {};
    const QString suffix = report::suffixOf(format);
    const QDateTime now = w.environment().clock.now();
    const auto choice = w.environment().dialogs.chooseSaveFile(
        format == ReportFormat::Pdf ? "Сохранить отчет как PDF" : "Сохранить отчет",
        report::reportFileName(doc->title, now, format),
        {format == ReportFormat::Pdf ? "Документ PDF (*.pdf)" : "Документ Word (*.docx)"});
    if (!choice || choice->path.isEmpty())
        return {};
    QString target = choice->path;
    if (QFileInfo(target).suffix().toLower() != suffix)
        target += "." + suffix;
    const report::Package package = report::buildDocument(format, *doc, w.programDir(), now);
    if (package.bytes.isEmpty()) {
        w.message(kTitle, "Отчет не создан: " + package.error);
        return {};
    }
    if (const QString reason = files::saveFile(target, package.bytes); !reason.isEmpty()) {
        w.message(kTitle,
                  QString("Отчет не создан. Файл «%1» не записан: %2.")
                      .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()), reason));
        return {};
    }
    if (!package.pictureProblems.isEmpty())
        w.message(kTitle, "В отчет не вставлены рисунки: файла нет или он не читается. На их "
                          "месте в отчете указано имя файла.\n" +
                              package.missingPictures.join('\n'));
    return target;
}

void makeReport(Window& w)
{
    ReportTexts& kept = w.state().report;
    const auto doc = currentReport(w);
    if (!doc)
        return;
    kept.document = *doc;
    kept.documentFile.clear();

    const QString folder = reportFolder(w);
    if (folder.isEmpty()) {
        w.message(kTitle, "Отчет не создан: не удалось создать папку для отчета во временной "
                          "папке системы.");
        return;
    }
    const report::WrittenReport written = report::writeReport(
        *kept.document, w.programDir(), folder, w.environment().clock.now(), kept.format);
    if (!written.ok) {
        w.message(kTitle, "Отчет не создан. " + written.error);
        return;
    }
    kept.documentFile = written.file;

    const QString path = QDir::toNativeSeparators(written.file);
    // The file's name is worth keeping: the report folder may be a temporary one.
    if (!w.environment().documents.openDocument(written.file) &&
        w.environment().dialogs.question(
            kTitle, "Отчет записан, но открыть его не удалось: для файлов ." +
                        report::suffixOf(kept.format) +
                        " не задана "
                        "программа. Откройте файл в текстовом процессоре:\n" +
                        path + "\n\nСохранить копию отчета в другой папке?") == Answer::Save)
        offerCopy(w, written.file);
    if (!written.pictureProblems.isEmpty()) {
        QStringList files;
        for (const QString& problem : written.pictureProblems)
            files << QDir::toNativeSeparators(QDir(w.programDir()).filePath(problem));
        w.message(kTitle, "В отчет не вставлены рисунки: файла нет или он не читается. На их "
                          "месте в отчете указано имя файла.\n" +
                              files.join('\n'));
    }
}

} // namespace vindral::reportrun

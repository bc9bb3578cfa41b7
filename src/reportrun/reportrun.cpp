/*
 * Produces the report of the window's current calculation and gets it to the user. reportInputs
 * copies what the controls and the state hold into plain values, reportbuild turns them into a
 * document, and currentReport adds the selection charts and the footer. From there saveReportAs
 * writes to a path the user picks, while makeReport writes a new file into the report folder,
 * remembers it in the window's state and opens it. Apart from that, removeLeftovers clears what
 * ended sessions left in the system's temporary folder.
 */
#include "reportrun/reportrun.h"

#include "sizes/sizecharts.h"

#include "acousticrun/chart.h"
#include "airrun/airrun.h"
#include "catalog/layout.h"
#include "files/files.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/reporting.h"
#include "form/settings.h"
#include "normcheck/normcheck.h"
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

using reporting::kSessionPrefix;
using reporting::privateFolder;

namespace {

const QString kTitle = QStringLiteral("Отчет");

} // namespace

reportbuild::ReportInputs reportInputs(const Window& w)
{
    const ModuleState& state = w.state();
    const ReportTexts& r = state.report;
    auto text = [&w](const char* name) { return w.control(name).text; };
    auto shown = [&w](const char* name) { return w.control(name).visible; };
    reportbuild::ReportInputs in;
    in.title = text(ctl::Txt_Titl);
    // The picture's name is looked up by the index of the selected model, not by the text the
    // model box shows.
    in.devicePicture =
        "jpg/" + w.catalog().text(layout::kPictureName, 1, state.selection.ModelIndex) + ".jpg";
    in.model = text(ctl::Cmb_VidVR);
    in.sizeWording = r.ReportSize;
    in.boxFrame = shown(ctl::Frm_KSD);
    in.jetFormFrame = shown(ctl::Frm_RegForm);
    in.flowRegFrame = shown(ctl::Frm_RegRash);
    in.box = r.ReportBox;
    in.jetForm = r.ReportJetForm;
    in.flowReg = r.ReportFlowReg;
    // Any offered scheme makes this a full air report; with none it is the loss-only one.
    in.airMode = state.selection.SchemesOffered != 0;
    in.scheme = r.ReportScheme;
    in.schemePicture = r.ReportSchemePicture;
    in.inputs = readInputs(w);
    // The inputs as the user typed them.
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.typed[size_t(i)] = w.control(groups::inputBox(airdist::Input(i))).text;
    in.lossOnlyFlow = text(groups::kLossOnlyFlow);
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.inputShown[size_t(i)] = shown(groups::inputBox(airdist::Input(i)));
    in.isothermal = w.control(ctl::Chk_Iztrm).checked;
    // A plot that is stored while its picture box is hidden stays out of the report.
    if (shown(ctl::PicBx_Gr) && w.plot())
        in.plot = *w.plot();
    in.roomA = text(ctl::TxtBx_Rzmr1);
    in.roomB = text(ctl::TxtBx_Rzmr2);
    in.roomH = text(ctl::TxtBx_Rzmr3);
    in.roomType = text(groups::kRoomType);
    in.deviceCount = text(ctl::TxtBx_NVR);
    in.distances = text(ctl::TxtBx_SpskR);
    // There is one separator fewer than there are distances: a CommaCount of 2 means three
    // devices, 0 means one.
    in.nearDevices = state.acoustic.CommaCount + 1;
    in.air = state.airResult;
    in.resultNote = state.air.ResultNote;
    in.sound = state.acousticResult;
    if (in.sound)
        in.chart = acousticrun::octaveChart(w);
    in.norm = normcheck::evaluate(w);
    return in;
}

ReportDocument buildReport(const Window& w)
{
    return reportbuild::buildReport(reportInputs(w));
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
    // A suffix the user typed is kept, whatever it is; only a name without one gets the report's
    // own.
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
    // The three-argument arg fills the places in one pass, so a "%1" inside a path or the reason
    // is left alone.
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
        // Nothing in a folder is touched before privateFolder accepts it: a matching name alone
        // does not show that the folder is ours, as the temporary folder may be shared.
        if (!privateFolder(path))
            continue;
        // What a writer that ended left half-written goes at once.
        report::removeLeftoverParts(path);
        bool ok = false;
        // The process number stands between the prefix and the first "-": "4321-ab" after the
        // prefix gives 4321. A name without a number skips the process test and is judged by age
        // and lock files alone.
        const qint64 pid =
            name.mid(kSessionPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && files::processRuns(pid))
            continue;
        const QDir folder(path);
        // Hidden is needed to see the lock files, whose names start with a dot.
        const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
        // One recent change, in the folder itself or in an entry, keeps the whole folder: a report
        // three days old stays when a file beside it changed an hour ago.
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

std::optional<ReportDocument> currentReport(Window& w)
{
    // An empty Vx box is taken as no result yet, so the air calculation runs first, and there is
    // no report if it fails. A filled box is reported as it stands, without a new run.
    if (w.control(groups::resultBox(groups::Result::Vx)).text.isEmpty() && !airrun::run(w))
        return std::nullopt;
    ReportDocument doc = buildReport(w);
    // The charts go after everything buildReport wrote, the norm section included.
    if (selectionCharts(w))
        for (ReportParagraph& p : sizes::reportParagraphs(w))
            doc.paragraphs.push_back(std::move(p));
    doc.footer =
        ReportFooter{w.environment().clock.now().date().toString(QStringLiteral("dd.MM.yyyy")),
                     QStringLiteral("Vindral ") + QString::fromUtf8(settings::kVersion)};
    return doc;
}

// Returns the path written, or an empty string when there is no calculation, the user cancels, or
// building or writing fails.
QString saveReportAs(Window& w, ReportFormat format)
{
    const auto doc = currentReport(w);
    if (!doc)
        return {};
    const QString suffix = report::suffixOf(format);
    // Taken once, so that the suggested name and the document are given the same time.
    const QDateTime now = w.environment().clock.now();
    const auto choice = w.environment().dialogs.chooseSaveFile(
        format == ReportFormat::Pdf ? "Сохранить отчет как PDF" : "Сохранить отчет",
        report::reportFileName(doc->title, now, format),
        {format == ReportFormat::Pdf ? "Документ PDF (*.pdf)" : "Документ Word (*.docx)"});
    if (!choice || choice->path.isEmpty())
        return {};
    QString target = choice->path;
    // Unlike in offerCopy, another suffix is not accepted: for a PDF "plan.docx" becomes
    // "plan.docx.pdf", while "plan.PDF" stays as typed.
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
    // The file is already saved at this point, so missing pictures only bring a warning and the
    // path is still returned.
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
    // The new document is kept and the old file name cleared before the folder and the writing can
    // fail. After a failure the state then holds this document and no file, not the path of an
    // earlier report.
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

    // The question is asked only when opening fails, and a copy is offered only on the answer
    // Save; the report is on disk either way.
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
        // Each problem reads "name: reason", so putting the program folder in front completes the
        // picture's path and leaves the reason after it.
        QStringList files;
        for (const QString& problem : written.pictureProblems)
            files << QDir::toNativeSeparators(QDir(w.programDir()).filePath(problem));
        w.message(kTitle, "В отчет не вставлены рисунки: файла нет или он не читается. На их "
                          "месте в отчете указано имя файла.\n" +
                              files.join('\n'));
    }
}

} // namespace vindral::reportrun

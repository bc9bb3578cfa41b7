#include "cli/outputs.h"

#include "airdist/scheme.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "outputs/batch.h"
#include "outputs/equipment.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "project/file.h"
#include "project/session.h"
#include "report/docx.h"
#include "report/sheet.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace vindral::cli {

namespace {

void err(const QString& text)
{
    fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void out(const QString& text)
{
    fputs(text.toUtf8().constData(), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

int usage()
{
    err("usage: vindral-cli project-report [--program-dir DIR] [--locale NAME] FILE OUT.docx\n"
        "       vindral-cli spec [--program-dir DIR] FILE OUT.docx|OUT.xlsx|OUT.csv\n"
        "       vindral-cli import-rooms [--program-dir DIR] [--locale NAME]\n"
        "                         [--flow total|per-device] [--skip-bad] [--name NAME]\n"
        "                         [--type TYPE --model MODEL] [--scheme LETTER]\n"
        "                         [--plenum TEXT] [--jet-form TEXT] [--flow-reg TEXT]\n"
        "                         [--max-dp PA] [--max-vx M/S] [--max-lpa DBA]\n"
        "                         SCHEDULE.csv OUT.vindral");
    return 2;
}

// A started window on the program folder, as the desktop's at start-up.
struct Started {
    Recorder rec;
    SystemClock clock;
    Form form;
    explicit Started(const QString& programDir)
        : form(programDir, Environment{rec, rec, rec, clock, QString(), nullptr})
    {
    }
};

std::optional<project::Project> readProject(const QString& path, int* status)
{
    const project::Read r = project::readFile(path);
    if (!r.project) {
        err(r.error);
        *status = kBadInputFile;
    }
    return r.project;
}

bool write(const QByteArray& bytes, const QString& path)
{
    QString error;
    if (outputs::writeDocument(bytes, path, &error))
        return true;
    err(error);
    return false;
}

std::optional<airdist::Scheme> schemeOf(const QString& letter)
{
    // Cyrillic letters as the window shows them, or their Latin look-alikes.
    const QString latin = "ABVGDJ";
    for (int s = 0; s < airdist::kSchemeCount; ++s) {
        const auto scheme = airdist::Scheme(s);
        if (letter == QString::fromUtf8(airdist::info(scheme).letter) ||
            letter.compare(QString(latin[s]), Qt::CaseInsensitive) == 0)
            return scheme;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> runOutputCommand(const QStringList& args, const QString& executableDir)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString command = args[0];
    if (command != "project-report" && command != "spec" && command != "import-rooms")
        return std::nullopt;

    QString programDir = executableDir, locale, name, flow = "total";
    QStringList files;
    bool skipBad = false;
    outputs::BatchChoice choice;
    QString scheme, limits[3];
    const QString limitOptions[3] = {"--max-dp", "--max-vx", "--max-lpa"};
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        auto value = [&](QString* target) {
            if (i + 1 >= args.size())
                return false;
            *target = args[++i];
            return true;
        };
        bool ok = true;
        const bool import = command == "import-rooms";
        if (a == "--program-dir")
            ok = value(&programDir);
        else if (a == "--locale")
            ok = value(&locale);
        else if (import && a == "--flow")
            ok = value(&flow) && (flow == "total" || flow == "per-device");
        else if (import && a == "--skip-bad")
            skipBad = true;
        else if (import && a == "--name")
            ok = value(&name);
        else if (import && a == "--type")
            ok = value(&choice.type);
        else if (import && a == "--model")
            ok = value(&choice.model);
        else if (import && a == "--scheme")
            ok = value(&scheme);
        else if (import && a == "--plenum")
            ok = value(&choice.plenum);
        else if (import && a == "--jet-form")
            ok = value(&choice.jetForm);
        else if (import && a == "--flow-reg")
            ok = value(&choice.flowReg);
        else if (import && (a == limitOptions[0] || a == limitOptions[1] || a == limitOptions[2]))
            ok = value(&limits[a == limitOptions[0] ? 0 : a == limitOptions[1] ? 1 : 2]);
        else if (!a.startsWith("--") || a == "-")
            files << a;
        else
            ok = false;
        if (!ok)
            return usage();
    }
    if (files.size() != 2)
        return usage();
    if (!locale.isEmpty())
        QLocale::setDefault(QLocale(locale));

    Started started(programDir);
    QString startError;
    if (!started.form.startup(&startError)) {
        err(startError);
        return 1;
    }
    const QString outPath = files[1];
    const QString suffix = QFileInfo(outPath).suffix().toLower();

    if (command == "project-report") {
        if (suffix != "docx")
            return usage();
        int status = 0;
        const auto p = readProject(files[0], &status);
        if (!p)
            return status;
        const report::Package package = report::buildDocx(
            outputs::projectReport(started.form, *p, QDateTime::currentDateTime()),
            started.form.programDir(), QDateTime::currentDateTime());
        if (package.bytes.isEmpty()) {
            err("Отчет не составлен: " + package.error);
            return kNotWritten;
        }
        for (const QString& missing : package.missingPictures)
            err("В отчет не вставлен рисунок: " + missing);
        return write(package.bytes, outPath) ? 0 : kNotWritten;
    }

    if (command == "spec") {
        if (suffix != "docx" && suffix != "xlsx" && suffix != "csv")
            return usage();
        int status = 0;
        const auto p = readProject(files[0], &status);
        if (!p)
            return status;
        std::vector<outputs::DeviceLine> lines;
        for (const project::Room& r : p->rooms)
            lines.push_back(
                outputs::deviceLine(r.number.isEmpty() ? r.name : r.number, r.count, r.inputs));
        const auto positions = outputs::groupPositions(lines);
        QByteArray bytes;
        if (suffix == "csv") {
            bytes = outputs::equipmentCsv(positions);
        } else if (suffix == "xlsx") {
            const report::Workbook book = report::buildXlsx(outputs::equipmentSheet(positions));
            if (book.bytes.isEmpty()) {
                err("Спецификация не составлена: " + book.error);
                return kNotWritten;
            }
            bytes = book.bytes;
        } else {
            const QString title =
                "Спецификация оборудования" + (p->name.isEmpty() ? QString() : ". " + p->name);
            const report::Package package =
                report::buildDocx(outputs::equipmentDocument(positions, title),
                                  started.form.programDir(), QDateTime::currentDateTime());
            if (package.bytes.isEmpty()) {
                err("Спецификация не составлена: " + package.error);
                return kNotWritten;
            }
            bytes = package.bytes;
        }
        return write(bytes, outPath) ? 0 : kNotWritten;
    }

    // import-rooms
    if (suffix != project::kExtension)
        return usage();
    if (!choice.model.isEmpty() && choice.type.isEmpty()) {
        err("--model needs --type");
        return 2;
    }
    if (!scheme.isEmpty()) {
        choice.scheme = schemeOf(scheme);
        if (!choice.scheme) {
            err("--scheme: no scheme «" + scheme + "» (А, Б, В, Г, Д, Ж)");
            return 2;
        }
    }
    std::optional<double>* limitTargets[3] = {&choice.limits.loss, &choice.limits.velocity,
                                              &choice.limits.level};
    const QString limitNames[3] = {"ΔP ≤", "Vx ≤", "Lp(A) ≤"};
    for (int k = 0; k < 3; ++k) {
        QString error;
        if (!limits[k].isEmpty() &&
            !sizes::readLimit(limits[k], limitNames[k], limitTargets[k], &error)) {
            err(error);
            return 2;
        }
    }
    QFile file(files[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err(QString("Файл «%1» не открывается: %2.").arg(files[0], file.errorString()));
        return kBadInputFile;
    }
    const outputs::Schedule schedule = outputs::readSchedule(file.readAll(), roomTypes());
    if (!schedule.error.isEmpty()) {
        err(files[0] + ": " + schedule.error);
        return kBadInputFile;
    }
    for (const outputs::ScheduleRow& r : schedule.rows)
        for (const QString& problem : r.problems)
            err(QString("%1: строка %2: %3").arg(files[0]).arg(r.line).arg(problem));
    QString error;
    const std::vector<outputs::ImportedRoom> imported = outputs::importRooms(
        schedule, flow == "total" ? outputs::FlowMeaning::Total : outputs::FlowMeaning::PerDevice,
        readInputs(started.form), skipBad, &error);
    if (!error.isEmpty()) {
        err(files[0] + ": " + error);
        return kBadInputFile;
    }
    project::Session session(started.form);
    session.setProperties(name.isEmpty() ? QFileInfo(files[0]).completeBaseName() : name, QString(),
                          QString());
    outputs::importIntoSession(session, imported);
    if (!choice.model.isEmpty()) {
        std::vector<outputs::BatchOutcome> outcomes;
        if (!outputs::selectInSession(session, started.form, {}, choice, &outcomes, &error)) {
            err(error);
            return 2;
        }
        for (const outputs::BatchOutcome& o : outcomes) {
            const project::Room& room = session.project().rooms[size_t(o.room)];
            out(outputs::roomTitle(room) + ": " +
                (o.sized ? choice.model + " " + o.size : "типоразмер не подобран: " + o.reason));
        }
    }
    QString writeError;
    if (!session.save(outPath, &writeError)) {
        err(writeError);
        return kNotWritten;
    }
    return 0;
}

} // namespace vindral::cli

/*
 * Serves the output commands from two entries that share the same outputs functions. outputAction
 * acts on a project session already open in a running script and reports through messages on the
 * form. runOutputCommand instead handles a whole command line: it parses the options, starts a
 * form of its own, reads the input file, writes the result and returns an exit status. Both return
 * nullopt when the command is not theirs. Options are taken in two steps, first collected as text
 * and then checked by the command that uses them, before it reads its input file.
 */
#include "cli/outputs.h"

#include "cli/runner.h"
#include "cli/sizes.h"
#include "cli/terminal.h"

#include "airdist/scheme.h"
#include "files/files.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/resolve.h"
#include "outputs/batch.h"
#include "outputs/equipment.h"
#include "outputs/ifc.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "project/file.h"
#include "project/session.h"
#include "report/docx.h"
#include "report/pdf.h"
#include "report/sheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

namespace vindral::cli {

namespace {

// A schedule's or a project's texts may hold terminal controls.
void err(const QString& text)
{
    printErr(text);
}

void out(const QString& text)
{
    printOut(text);
}

// Returns the status as well as printing, so a command can end with `return usage()`.
int usage()
{
    err("usage: vindral-cli project-report [--program-dir DIR] [--locale NAME] FILE "
        "OUT.docx|OUT.pdf\n"
        "       vindral-cli spec [--program-dir DIR] FILE OUT.docx|OUT.pdf|OUT.xlsx|OUT.csv\n"
        "       vindral-cli import-rooms [--program-dir DIR] [--locale NAME]\n"
        "                         [--flow total|per-device] [--skip-bad] [--name NAME]\n"
        "                         [--type TYPE --model MODEL] [--scheme LETTER]\n"
        "                         [--extract-type TYPE --extract-model MODEL]\n"
        "                         [--plenum TEXT] [--jet-form TEXT] [--flow-reg TEXT]\n"
        "                         [--max-dp PA] [--max-vx M/S] [--max-lpa DBA]\n"
        "                         [--norms \"WORDS\"]... [--air-change PER-HOUR]\n"
        "                         [--max-count N] [--rule fewest|smallest]\n"
        "                         SCHEDULE.csv|MODEL.ifc OUT.vindral");
    // Status 2 stands for a wrong command line; the option checks further down return the same
    // number after a message of their own.
    return 2;
}

// A started window on the program folder, as the desktop's at start-up.
struct Started {
    // rec and clock stay declared ahead of form: members are built in this order, form's
    // environment is made from both, and destruction in reverse order lets them outlive it.
    // Messages raised through the form end up in rec, where chooseNorms looks for them.
    Recorder rec;
    SystemClock clock;
    Form form;
    explicit Started(const QString& programDir)
        : form(programDir, Environment{rec, rec, rec, clock, QString(), nullptr})
    {
    }
};

// The project with each room's inputs as the catalog's entry takes its size.
std::optional<project::Project> readProject(const QString& path, int* status,
                                            const Catalog& catalog)
{
    // status is written only when the read fails, so callers start it at 0 and return it as it is
    // once they get nullopt. Running out of memory keeps its own status, apart from a file that is
    // not a readable project.
    project::Read r = project::readFile(path);
    if (!r.project) {
        err(r.error);
        *status = r.outOfMemory ? kOutOfMemory : kBadInputFile;
        return std::nullopt;
    }
    // Replaces the inputs in the project held in memory, before a report or a list is made from
    // it; the file on disk is left as it was.
    for (project::Room& room : r.project->rooms)
        for (project::Group& g : room.groups)
            g.inputs = entrySizes(catalog, g.inputs);
    return r.project;
}

// Prints the reason itself on failure, so the caller has only the exit status to choose.
bool write(const QByteArray& bytes, const QString& path)
{
    QString error;
    if (outputs::writeDocument(bytes, path, &error))
        return true;
    err(error);
    return false;
}

// A scheme's number is also the position of its Latin letter, so the string below must keep the
// order of the Scheme values and have a letter for each of the kSchemeCount schemes. For example
// "g" matches position 3 and gives Scheme(3). The Latin letter is compared without regard to case,
// the window's own letter exactly.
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

// An air-change rate as typed, with a decimal point or comma.
std::optional<double> airChangeRate(QString text)
{
    bool ok = false;
    // The comma is replaced in the function's own copy of the text: "1,5" becomes "1.5" and gives
    // 1.5, while "1,000.5" becomes "1.000.5" and is refused as no number.
    const double v = text.replace(',', '.').toDouble(&ok);
    // Written as !(v > 0) rather than v <= 0 so that a NaN, for which every comparison is false,
    // is refused too. Exactly 1000 is still accepted; infinity is not.
    if (!ok || !(v > 0) || v > 1000)
        return std::nullopt;
    return v;
}

// The rows skipped and the numbers that repeat, one line each.
QStringList importNotes(const outputs::Schedule& s)
{
    // Skipped rows come first, in the order of the schedule, then the warnings. A row counts as
    // skipped when its reason text is not empty.
    QStringList out;
    for (const outputs::ScheduleRow& r : s.rows)
        if (!r.skipped.isEmpty())
            out << QString("строка %1 пропущена: %2").arg(r.line).arg(r.skipped);
    for (const QString& w : s.warnings)
        out << "внимание: " + w;
    return out;
}

} // namespace

// Has three kinds of result. A failed EventResult means the words of the action are wrong; an
// EventResult{} means the action was recognised and has reported any trouble itself, with
// *fileError set when a file was the cause; nullopt means the action belongs to someone else.
// fileError must not be null and is left untouched when there is nothing to say.
std::optional<EventResult> outputAction(Form& form, const Recorder& rec, project::Session& session,
                                        const QStringList& w, QString* fileError)
{
    // value() gives an empty string when the word is absent, which matches none of the actions and
    // ends in nullopt.
    const QString what = w.value(1);
    // Counts the words after the first two, so the first argument of an action is w[2].
    const int args = int(w.size()) - 2;
    if (what == "import") {
        if (args < 1 || args > 4)
            return EventResult::fail(
                "project import takes PATH [total|per-device] [skip] [air-change=PER-HOUR]");
        outputs::FlowMeaning flow = outputs::FlowMeaning::Total;
        bool skip = false;
        std::optional<double> rate;
        for (int i = 3; i < w.size(); ++i) {
            if (w[i] == "per-device")
                flow = outputs::FlowMeaning::PerDevice;
            else if (w[i] == "skip")
                skip = true;
            else if (w[i].startsWith("air-change=")) {
                // 11 is the length of "air-change=": from "air-change=1,5" the text "1,5" is left
                // for airChangeRate.
                rate = airChangeRate(w[i].mid(11));
                if (!rate)
                    return EventResult::fail("project import: air-change takes a positive number");
            } else if (w[i] != "total")
                return EventResult::fail("project import: unknown word " + w[i]);
        }
        const QString title = QStringLiteral("Импорт помещений");
        const files::FileRead file = files::readRegularFile(w[2], outputs::kMaxImportBytes);
        // A file that cannot be read, or is no schedule at all, ends the
        // script as `project open` does; rows with problems are the preview's.
        if (!file.ok) {
            *fileError = QString("Файл «%1» не открывается: %2.")
                             .arg(QDir::toNativeSeparators(w[2]), file.reason);
            form.message(title, *fileError);
            return EventResult{};
        }
        outputs::Schedule schedule = outputs::readRoomsFile(
            w[2], file.bytes, {roomTypes(), rate, {QCoreApplication::applicationFilePath(), {}}},
            outputs::noiseRowsOf(form.state().norms.file.data));
        if (!schedule.error.isEmpty()) {
            *fileError = QDir::toNativeSeparators(w[2]) + ": " + schedule.error;
            form.message(title, schedule.error);
            return EventResult{};
        }
        // Must come before importIntoSession: the comparison is with the rooms the project already
        // had, and afterwards the imported ones would be among them.
        outputs::warnNumbersInProject(schedule, session.project());
        QString error;
        const std::vector<outputs::ImportedRoom> rooms =
            outputs::importRooms(schedule, flow, readInputs(form), skip, &error);
        // Nothing has been added to the session at this point, so a refusal leaves the project as
        // it was. The message gives the general reason first and then a line for each problem of
        // each row; *fileError stays unset, unlike for an unreadable file.
        if (!error.isEmpty()) {
            QStringList lines{error};
            for (const outputs::ScheduleRow& r : schedule.rows)
                for (const QString& problem : r.problems)
                    lines << schedule.rowName(r.line) + ": " + problem;
            form.message(title, lines.join('\n'));
            return EventResult{};
        }
        outputs::importIntoSession(session, rooms);
        // What the preview would have shown besides the rows: the user is told.
        if (const QStringList notes = importNotes(schedule); !notes.isEmpty())
            form.message(title, QString("Импортировано помещений: %1.\n").arg(rooms.size()) +
                                    notes.join('\n'));
        return EventResult{};
    }
    if (what == "select") {
        // A role word first: that role's groups get the choice, the others
        // stay as they are; without one, the supply groups.
        QStringList v = w;
        // Taking the role word out of the copy puts TYPE at v[2] in both forms of the action.
        // "project select extract T M" becomes "project select T M", so given is 2 and the indexes
        // below need no offset.
        std::optional<project::Role> role = project::roleOfKey(v.value(2));
        if (role)
            v.removeAt(2);
        const int given = int(v.size()) - 2;
        // The bounds follow the usage text: TYPE and MODEL are required, and the seven optional
        // words bring the total to 9. A new optional word needs a new limit here and an index
        // after v[10].
        if (given < 2 || given > 9)
            return EventResult::fail("project select takes [supply|extract|other] TYPE MODEL "
                                     "[SCHEME DP VX LPA PLENUM JET-FORM FLOW-REG]");
        outputs::RoleChoice rc;
        rc.type = v[2];
        rc.model = v[3];
        // Optional words go by position, so an empty word holds the place of one that is not
        // wanted. Words beyond the end read as empty too, and an empty scheme leaves rc.scheme
        // unset.
        if (!v.value(4).isEmpty()) {
            rc.scheme = schemeOf(v[4]);
            if (!rc.scheme)
                return EventResult::fail("project select: no scheme «" + v[4] + "»");
        }
        const QString limits[3] = {v.value(5), v.value(6), v.value(7)};
        QString error;
        if (!readLimits(limits, &rc.limits, &error))
            return EventResult::fail("project select: " + error);
        rc.plenum = v.value(8);
        rc.jetForm = v.value(9);
        rc.flowReg = v.value(10);
        outputs::BatchChoice choice;
        // No role word means supply. The supply choice is the RoleChoice base part of BatchChoice,
        // while extract and other are separate members.
        switch (role.value_or(project::Role::Supply)) {
        case project::Role::Supply:
            // Assigns the base part alone, so the remaining fields of choice keep their defaults.
            static_cast<outputs::RoleChoice&>(choice) = rc;
            break;
        case project::Role::Extract:
            choice.extract = rc;
            break;
        case project::Role::Other:
            choice.other = rc;
            break;
        }
        // The selection follows the norm check as it is switched in the form at this moment.
        choice.norms = form.state().norms.on;
        const QString title = QStringLiteral("Подбор в одно действие");
        std::vector<outputs::BatchOutcome> outcomes;
        // A selection that fails is told in a message and leaves *fileError alone, so it does not
        // count as a file error.
        if (!outputs::selectInSession(session, form, {}, choice, &outcomes, &error))
            form.message(title, error);
        else
            form.message(title, outputs::outcomeText(session.project().rooms, outcomes));
        return EventResult{};
    }
    if (what == "report") {
        if (args != 0)
            return EventResult::fail("project report takes no arguments");
        // The number of messages beforehand tells whether the report gave a reason of its own.
        // With 3 messages before and 4 after, the last is quoted; with still 3, the last one is
        // about something earlier and the general text is used.
        const size_t said = rec.messages.size();
        if (outputs::makeProjectReport(form, session.project()).isEmpty())
            *fileError = rec.messages.size() > said ? rec.messages.back().text
                                                    : QStringLiteral("Отчет не создан.");
        return EventResult{};
    }
    if (what == "spec") {
        if (args != 1)
            return EventResult::fail("project spec takes a file (.docx, .pdf, .xlsx or .csv)");
        const QString title = QStringLiteral("Спецификация оборудования");
        // The window's question before writing, recorded; the script goes on.
        if (const QString gaps = outputs::gapsText(outputs::listGaps(session.project()));
            !gaps.isEmpty())
            form.message(title, gaps);
        // error goes with a false result and also becomes the file error; notice is looked at
        // after a success and is merely shown.
        QString error, notice;
        if (!outputs::writeEquipmentList(outputs::projectPositions(session.project()),
                                         session.project().name, w[2], form.programDir(),
                                         form.environment().clock.now(), &error, &notice,
                                         outputs::projectSheets(session.project()))) {
            form.message(title, error);
            *fileError = error;
        } else if (!notice.isEmpty()) {
            form.message(title, notice);
        }
        return EventResult{};
    }
    return std::nullopt;
}

namespace {

// What the command line of an output command gives.
struct Options {
    QString command;
    QString programDir, locale, name, flow = "total";
    QStringList files;
    bool skipBad = false;
    std::optional<double> rate;
    // Partly filled straight from the command line (type, model, plenum, jet form, flow
    // regulator). The scheme, limits, count and rule wait as text in the fields below until
    // importRoomsCommand has checked them.
    outputs::BatchChoice choice;
    QString scheme, limits[3], maxCount, rule, airChange;
    QString extractType, extractModel; // the extract groups' choice
    QStringList normActions;
};

// Reads the options; false when the command line is wrong.
bool readOptions(const QStringList& args, Options* o)
{
    // Most options belong to import-rooms alone. For the other commands their conditions fail, and
    // the option falls through to the last branch, which refuses it.
    const bool import = o->command == "import-rooms";
    // Starts at 1 because args[0] is the command's name.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // optionValue gets the address of the loop's own index, so it can step over the value it
        // takes and the loop does not read that value again as an option or a file.
        auto value = [&](QString* target) { return optionValue(args, &i, target); };
        bool ok = true;
        // The order of the tests matters at the end: a word is taken as a file only after the
        // known options have been tried, and an unknown word starting with "--" is an error. A
        // limit option is stored at its position in kLimitOptions, so that table must match the
        // order of limits and have no more entries than it. Each --norms adds an entry of its own;
        // most other repeated options overwrite the earlier value.
        if (a == "--program-dir")
            ok = value(&o->programDir);
        else if (a == "--locale")
            ok = value(&o->locale);
        else if (import && a == "--flow")
            ok = value(&o->flow) && (o->flow == "total" || o->flow == "per-device");
        else if (import && a == "--skip-bad")
            o->skipBad = true;
        else if (import && a == "--name")
            ok = value(&o->name);
        else if (import && a == "--type")
            ok = value(&o->choice.type);
        else if (import && a == "--model")
            ok = value(&o->choice.model);
        else if (import && a == "--extract-type")
            ok = value(&o->extractType);
        else if (import && a == "--extract-model")
            ok = value(&o->extractModel);
        else if (import && a == "--scheme")
            ok = value(&o->scheme);
        else if (import && a == "--plenum")
            ok = value(&o->choice.plenum);
        else if (import && a == "--jet-form")
            ok = value(&o->choice.jetForm);
        else if (import && a == "--flow-reg")
            ok = value(&o->choice.flowReg);
        else if (import && a == "--air-change")
            ok = value(&o->airChange);
        else if (import && a == "--norms")
            ok = value(&o->normActions.emplace_back());
        else if (import && a == "--max-count")
            ok = value(&o->maxCount);
        else if (import && a == "--rule")
            ok = value(&o->rule);
        else if (const QString* limit = std::ranges::find(kLimitOptions, a);
                 import && limit != std::end(kLimitOptions))
            ok = value(&o->limits[limit - kLimitOptions]);
        else if (!a.startsWith("--") || a == "-")
            o->files << a;
        else
            ok = false;
        if (!ok)
            return false;
    }
    // Exactly two files, in order: files[0] is read and files[1] is written. The commands index
    // both without checking again.
    return o->files.size() == 2;
}

// project-report PROJECT REPORT.docx|.pdf
int projectReportCommand(const Options& o, Started& started)
{
    const QString outPath = o.files[1];
    // The suffix decides the format and is checked before the project is read, so a wrong output
    // name ends the command at once.
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    if (suffix != "docx" && suffix != "pdf")
        return usage();
    int status = 0;
    const auto p = readProject(o.files[0], &status, started.form.catalog());
    if (!p)
        return status;
    // Taken once, so the report's contents and the document built around them carry the same
    // moment.
    const QDateTime now = started.form.environment().clock.now();
    const report::Package package = report::buildDocument(
        suffix == "pdf" ? ReportFormat::Pdf : ReportFormat::Docx,
        outputs::projectReport(started.form, *p, now), started.form.programDir(), now);
    // Empty bytes are the sign of failure, with the reason in error. No output has been written
    // yet.
    if (package.bytes.isEmpty()) {
        err("Отчет не составлен: " + package.error);
        return kNotWritten;
    }
    // A picture left out is reported but does not stop the report: it is still written, and the
    // status is 0 if the writing succeeds.
    for (const QString& missing : package.missingPictures)
        err("В отчет не вставлен рисунок: " + missing);
    return write(package.bytes, outPath) ? 0 : kNotWritten;
}

// spec PROJECT LIST.docx|.pdf|.xlsx|.csv
int specCommand(const Options& o, Started& started)
{
    const QString outPath = o.files[1];
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    if (suffix != "docx" && suffix != "pdf" && suffix != "xlsx" && suffix != "csv")
        return usage();
    int status = 0;
    const auto p = readProject(o.files[0], &status, started.form.catalog());
    if (!p)
        return status;
    // Gaps are a warning on standard error; the list is written all the same and they do not
    // change the exit status.
    if (const QString gaps = outputs::gapsText(outputs::listGaps(*p)); !gaps.isEmpty())
        err(gaps);
    QString error, notice;
    if (!outputs::writeEquipmentList(
            outputs::projectPositions(*p), p->name, outPath, started.form.programDir(),
            started.form.environment().clock.now(), &error, &notice, outputs::projectSheets(*p))) {
        err(error);
        return kNotWritten;
    }
    if (!notice.isEmpty())
        err(notice);
    return 0;
}

// The norm dialog's choices, as the `norms …` script actions make them,
// after the check is switched on; the selection keeps to the norms when the
// check is still on after them. A status to end with, or nothing.
std::optional<int> chooseNorms(QStringList actions, Started& started)
{
    // Without any --norms the form's check stays as start-up left it. With --norms "A B" the
    // actions run are "on" and then "A B", so a later action can still change what "on" did.
    if (!actions.isEmpty())
        actions.prepend(QStringLiteral("on"));
    for (const QString& action : actions) {
        QStringList words;
        // An action without a single word is refused here, so normsAction gets at least one word
        // after "norms".
        if (!splitWords(action, &words) || words.isEmpty()) {
            err("--norms: \"" + action + "\" is not a norms action");
            return 2;
        }
        words.prepend(QStringLiteral("norms"));
        // An action may be well formed and still be turned down with a message while r.ok is true.
        // A message added during the call is therefore taken as a refusal and ends with 1, whereas
        // wrong words end with 2.
        const size_t said = started.rec.messages.size();
        const EventResult r = normsAction(started.form, words);
        if (!r.ok) {
            err("--norms: " + r.error);
            return 2;
        }
        if (started.rec.messages.size() > said) {
            err(started.rec.messages.back().text);
            return 1;
        }
    }
    return std::nullopt;
}

// import-rooms SCHEDULE PROJECT.vindral
int importRoomsCommand(Options& o, Started& started)
{
    const QString outPath = o.files[1];
    // The suffix is lowered before the comparison, so "OUT.VINDRAL" passes as long as kExtension
    // is in lower case and without the dot.
    if (QFileInfo(outPath).suffix().toLower() != project::kExtension)
        return usage();
    outputs::BatchChoice& choice = o.choice;
    if (!choice.model.isEmpty() && choice.type.isEmpty()) {
        err("--model needs --type");
        return 2;
    }
    if (!o.extractModel.isEmpty() && o.extractType.isEmpty()) {
        err("--extract-model needs --extract-type");
        return 2;
    }
    if (!o.extractType.isEmpty() && o.extractModel.isEmpty()) {
        err("--extract-type needs --extract-model");
        return 2;
    }
    if (!o.scheme.isEmpty()) {
        choice.scheme = schemeOf(o.scheme);
        if (!choice.scheme) {
            err("--scheme: no scheme «" + o.scheme + "» (А, Б, В, Г, Д, Ж)");
            return 2;
        }
    }
    // Must run before the extract choice is made below, which copies choice.limits.
    if (QString error; !readLimits(o.limits, &choice.limits, &error)) {
        err(error);
        return 2;
    }
    // The assignment inside the condition is meant: it stores the rate and tests it in one go.
    // Without the option, o.rate stays empty and is passed to the schedule reader that way.
    if (!o.airChange.isEmpty() && !(o.rate = airChangeRate(o.airChange))) {
        err("--air-change takes air changes per hour, a number above 0 and at most 1000");
        return 2;
    }
    if (!o.extractModel.isEmpty()) {
        // The extract groups keep the same limits; their scheme and options the model's own.
        outputs::RoleChoice extract;
        extract.type = o.extractType;
        extract.model = o.extractModel;
        extract.limits = choice.limits;
        choice.extract = extract;
    }
    // A supply model or an extract choice is enough for a selection. The checks above ensure that
    // a model comes with its type.
    const bool selecting = !choice.model.isEmpty() || choice.extract.has_value();
    if ((!o.maxCount.isEmpty() || !o.rule.isEmpty()) && !selecting) {
        err("--max-count and --rule go with --type and --model or --extract-type and "
            "--extract-model (the selection in one go)");
        return 2;
    }
    if (!o.maxCount.isEmpty()) {
        bool ok = false;
        // toInt gives 0 and clears ok for text that is not a whole number, so "2.5" is refused by
        // ok and "0" by the range.
        choice.maxCount = o.maxCount.toInt(&ok);
        if (!ok || choice.maxCount < 1 || choice.maxCount > sizes::kMaxCount) {
            err(QString("--max-count takes a whole number from 1 to %1").arg(sizes::kMaxCount));
            return 2;
        }
    }
    if (!o.rule.isEmpty()) {
        const std::optional<sizes::Rule> r = sizes::ruleOf(o.rule);
        if (!r) {
            err("--rule takes fewest or smallest");
            return 2;
        }
        choice.rule = *r;
    }
    // Has to come before choice.norms is set and before the schedule is read, since both take the
    // norms from the form's state.
    if (const std::optional<int> status = chooseNorms(o.normActions, started))
        return *status;
    choice.norms = started.form.state().norms.on;
    const QString& source = o.files[0];
    const files::FileRead file = files::readRegularFile(source, outputs::kMaxImportBytes);
    if (!file.ok) {
        err(QString("Файл «%1» не открывается: %2.").arg(source, file.reason));
        // Tells a file too big for the memory from one that cannot be opened, as readProject does.
        return file.outOfMemory ? kOutOfMemory : kBadInputFile;
    }
    outputs::Schedule schedule = outputs::readRoomsFile(
        source, file.bytes, {roomTypes(), o.rate, {QCoreApplication::applicationFilePath(), {}}},
        outputs::noiseRowsOf(started.form.state().norms.file.data));
    if (!schedule.error.isEmpty()) {
        err(source + ": " + schedule.error);
        return kBadInputFile;
    }
    // Row problems are printed before importRooms decides whether to go on, so they are seen both
    // when it refuses the schedule and when --skip-bad lets it continue.
    for (const outputs::ScheduleRow& r : schedule.rows)
        for (const QString& problem : r.problems)
            err(QString("%1: %2: %3").arg(source, schedule.rowName(r.line), problem));
    for (const QString& note : importNotes(schedule))
        err(source + ": " + note);
    QString error;
    std::vector<outputs::ImportedRoom> imported = outputs::importRooms(
        schedule, o.flow == "total" ? outputs::FlowMeaning::Total : outputs::FlowMeaning::PerDevice,
        readInputs(started.form), o.skipBad, &error);
    // Ends before a session exists, so no project file is written for a refused schedule.
    if (!error.isEmpty()) {
        err(source + ": " + error);
        return kBadInputFile;
    }
    project::Session session(started.form);
    // Without --name the project is called after the source file minus its last suffix:
    // "floor.2.csv" gives "floor.2".
    session.setProperties(o.name.isEmpty() ? QFileInfo(source).completeBaseName() : o.name,
                          QString(), QString());
    // What was read is let go before the rooms are calculated and written:
    // the project alone is held then.
    schedule = outputs::Schedule{};
    outputs::importIntoSession(session, imported);
    // Swapping with an empty temporary frees the vector's storage at once; clear() would keep its
    // capacity.
    std::vector<outputs::ImportedRoom>().swap(imported);
    // Works on the rooms inside the session, so it follows the import. If the selection as a whole
    // fails, the command returns before the save and no project is written.
    if (selecting) {
        std::vector<outputs::BatchOutcome> outcomes;
        if (!outputs::selectInSession(session, started.form, {}, choice, &outcomes, &error)) {
            err(error);
            return 2;
        }
        // A group for which no size was found is printed with its reason and does not fail the
        // command; the project is still saved and the status can be 0.
        for (const outputs::BatchOutcome& b : outcomes) {
            const project::Room& room = session.project().rooms[size_t(b.room)];
            // A room of several groups: a line per group, named.
            const QString group = room.groups.size() > 1 && b.group < int(room.groups.size())
                                      ? " (" + project::groupTitle(room, b.group) + ")"
                                      : QString();
            // With model "M", size "200" and count 4 the line ends in "M 200, ВР: 4"; a count of 0
            // drops the part after the comma.
            out(outputs::roomTitle(room) + group + ": " +
                (b.sized ? b.model + " " + b.size +
                               (b.count > 0 ? QString(", ВР: %1").arg(b.count) : QString())
                         : "типоразмер не подобран: " + b.reason));
        }
    }
    QString writeError;
    if (!session.save(outPath, &writeError)) {
        err(writeError);
        return kNotWritten;
    }
    return 0;
}

// Does the work of runOutputCommand without catching exceptions, so running out of memory anywhere
// in it unwinds through the form and the session to the caller.
std::optional<int> runOutputCommandUnguarded(const QStringList& args, const QString& executableDir)
{
    using Command = int (*)(Options&, Started&);
    // The table holds plain pointers to functions taking Options&. The first two commands take
    // const Options&, a different function type, and so need a lambda around them;
    // importRoomsCommand changes its options and fits directly.
    static const QHash<QString, Command> commands{
        {"project-report", [](Options& o, Started& s) { return projectReportCommand(o, s); }},
        {"spec", [](Options& o, Started& s) { return specCommand(o, s); }},
        {"import-rooms", importRoomsCommand},
    };
    // An unknown name is not an error here: nullopt leaves it to the caller.
    if (args.isEmpty() || !commands.contains(args[0]))
        return std::nullopt;
    Options o;
    o.command = args[0];
    // Set before the options are read, so that --program-dir replaces it.
    o.programDir = executableDir;
    if (!readOptions(args, &o))
        return usage();
    // Comes before the form is built, because a default QLocale takes the default in force when it
    // is created.
    if (!o.locale.isEmpty())
        QLocale::setDefault(QLocale(o.locale));

    Started started(o.programDir);
    QString startError;
    if (!started.form.startup(&startError)) {
        err(startError);
        return 1;
    }
    // The name was checked against the table above, so value() cannot give a null pointer here.
    return commands.value(o.command)(o, started);
}

} // namespace

// Returns nullopt when args name no output command, otherwise the exit status. std::bad_alloc is
// the one exception turned into a status; others pass through.
std::optional<int> runOutputCommand(const QStringList& args, const QString& executableDir)
{
    // What the memory cannot hold past reading the file (the import, the
    // report, the list) ends with the runner's status, never an abort.
    try {
        return runOutputCommandUnguarded(args, executableDir);
    } catch (const std::bad_alloc&) {
        // Nothing allocated here: the memory has just run out.
        std::fputs("не хватает памяти, чтобы закончить\n", stderr);
        return kOutOfMemory;
    }
}

} // namespace vindral::cli

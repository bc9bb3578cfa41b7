/*
 * Reads the command line, then runs a script or a check on a form that has no window, printing the
 * outcome as text, JSON or CSV and returning it as the exit status. A script passes from main
 * through runScriptFile and runScript to runLines, which reads it line by line and turns the words
 * into calls on one Form and one project Session. These two carry the state from line to line, and
 * a Recorder stands in for the user and keeps the messages. A failing line ends the run at once.
 * The size table hooks in as the function called after the last line, in place of the closing
 * state dump.
 */
#include "cli/runner.h"

#include "charts/draw.h"
#include "cli/outputs.h"
#include "cli/sizes.h"
#include "cli/state.h"
#include "cli/terminal.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/names.h"
#include "form/settings.h"
#include "journal/saving.h"
#include "normcheck/normcheck.h"
#include "numbers/sizetext.h"
#include "project/session.h"
#include "reportrun/reportrun.h"
#include "sizes/sizecharts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <cstdio>
#include <new>

namespace vindral::cli {

namespace {

void err(const QString& text)
{
    printErr(text);
}

void out(const QString& text)
{
    printOut(text);
}

const char* const kUsage =
    "usage: vindral-cli run [--program-dir DIR] [--locale NAME] [--report-dir DIR] SCRIPT\n"
    "       vindral-cli sizes [--program-dir DIR] [--locale NAME] [--report-dir DIR] [--csv]\n"
    "                         [--range-a FROM:TO:STEP] [--range-b FROM:TO:STEP]\n"
    "                         [--range-length FROM:TO:STEP]\n"
    "                         [--max-dp PA] [--max-vx M/S] [--max-lpa DBA]\n"
    "                         [--max-count N] [--rule fewest|smallest]\n"
    "                         [--chart FILE.png|FILE.svg|FILE.csv] SCRIPT\n"
    "       vindral-cli project [--program-dir DIR] [--locale NAME] FILE.vindral\n"
    "       vindral-cli check [--program-dir DIR]\n"
    "       vindral-cli project-report [--program-dir DIR] [--locale NAME] FILE.vindral\n"
    "                         OUT.docx|OUT.pdf\n"
    "       vindral-cli spec [--program-dir DIR] FILE.vindral OUT.docx|OUT.pdf|OUT.xlsx|OUT.csv\n"
    "       vindral-cli import-rooms [--program-dir DIR] [--locale NAME]\n"
    "                         [--flow total|per-device] [--skip-bad] [--name NAME]\n"
    "                         [--type TYPE --model MODEL] [--scheme LETTER]\n"
    "                         [--extract-type TYPE --extract-model MODEL]\n"
    "                         [--plenum TEXT] [--jet-form TEXT] [--flow-reg TEXT]\n"
    "                         [--max-dp PA] [--max-vx M/S] [--max-lpa DBA]\n"
    "                         [--norms \"WORDS\"]... [--air-change PER-HOUR]\n"
    "                         [--max-count N] [--rule fewest|smallest]\n"
    "                         SCHEDULE.csv|MODEL.ifc OUT.vindral\n"
    "       vindral-cli --help | --version";

// Gives the status as well as printing, so that a wrong command line can be answered with a plain
// return usage().
int usage()
{
    err(kUsage);
    return 2;
}

// The place of `name` among three option names, -1 when it is none of them.
int indexOf(const QString (&names)[3], const QString& name)
{
    // The place found serves callers both as the test for a known name and as the subscript into
    // the array of texts that belongs to the names.
    for (int k = 0; k < 3; ++k)
        if (names[k] == name)
            return k;
    return -1;
}

// What `sizes` prints after the script: the ranges and limits given.
struct SizesOptions {
    bool csv = false;
    // An empty range means that the option was not given; printSizes then keeps the range the form
    // itself suggests.
    std::optional<sizes::Range> a, b, length;
    sizes::Limits limits;
    QString chart; // the charts' file, "" for none
    // 0 stands for no --max-count, as main accepts a given count from 1 upwards.
    int maxCount = 0;
    sizes::Rule rule = sizes::Rule::FewestDevices;
};

// Prints the size table of the state the script reached; 4 when it cannot be made.
int printSizes(const Form& form, const SizesOptions& o)
{
    // The request starts from the form as the script left it, and the given ranges replace its own
    // one by one. With --range-a alone, A comes from the command line while B and the length stay
    // the form's.
    sizes::Request request = sizes::defaultRequest(form);
    request.a = o.a.value_or(request.a);
    request.b = o.b.value_or(request.b);
    request.length = o.length.value_or(request.length);
    request.maxCount = o.maxCount;
    request.rule = o.rule;
    const sizes::Table table = sizes::calculate(form, request, o.limits);
    // Tested before the chart is made, so a refused table leaves no chart file behind.
    if (table.refusal) {
        err(*table.refusal);
        return 4;
    }
    // The chart goes first: if it is refused (4) or cannot be saved (3), this function has not yet
    // printed a table that would look like a success.
    if (!o.chart.isEmpty()) {
        const charts::Chart c = sizes::chart(form, request, o.limits);
        QString error;
        if (c.refusal) {
            err(*c.refusal);
            return 4;
        }
        if (!charts::save(c, o.chart, &error)) {
            err(error);
            return 3;
        }
    }
    if (o.csv) {
        // Its texts are the catalog's: shown as every other printed text,
        // after its byte-order mark, which decoding would drop.
        const QByteArray bom("\xEF\xBB\xBF");
        QByteArray csv = sizesCsv(table);
        // With the mark, its three bytes are cut off, the rest is converted for the terminal and
        // the mark is put back in front. Without it the whole text is converted and nothing is
        // added.
        const bool marked = csv.startsWith(bom);
        csv = (marked ? bom : QByteArray()) +
              terminalBytes(QString::fromUtf8(marked ? csv.sliced(bom.size()) : csv));
        // Written by length as raw bytes, because the text has already been converted for the
        // terminal and must not pass through that step again.
        fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        fflush(stdout);
    } else {
        out(sizesJson(table, o.limits));
    }
    return 0;
}

} // namespace

EventResult normsAction(Form& form, const QStringList& w)
{
    // w[0] is the word norms itself and w[1] the action. value() gives an empty string for a
    // missing word, so a bare norms ends as an unknown action instead of reading past the list.
    const QString what = w.value(1);
    // Takes the length of the whole line in words, while the message counts the arguments after
    // the action. For a bare `norms zone` the size is 2 and n is 3, so the text says that it takes
    // 1 argument(s).
    auto count = [&](int n) {
        return w.size() == n ? EventResult{}
                             : EventResult::fail("norms " + what +
                                                 QString(" takes %1 argument(s)").arg(n - 2));
    };
    // Writes the value only when the word is on or off, so a caller's variable is untouched after
    // a failure.
    auto onOff = [&](bool* value) {
        if (w.value(2) != "on" && w.value(2) != "off")
            return EventResult::fail(QString("norms %1 takes on or off").arg(what));
        *value = w.value(2) == "on";
        return EventResult{};
    };
    EventResult r;
    bool on = false;
    // Here the action word is itself the value, hence two words in all.
    if (what == "on" || what == "off") {
        // The assignment inside the condition keeps the failure in r, so the same object that was
        // tested can be returned with its text.
        if (!(r = count(2)).ok)
            return r;
        normcheck::setOn(form, what == "on");
    } else if (what == "temperature") {
        if (!(r = count(4)).ok)
            return r;
        if (!normcheck::chooseTemperature(form, w[2], w[3]))
            return EventResult::fail("no temperature row \"" + w[2] + "\" \"" + w[3] +
                                     "\" in the norm file");
    } else if (what == "zone") {
        if (!(r = count(3)).ok)
            return r;
        if (w[2] != "in" && w[2] != "out")
            return EventResult::fail("norms zone takes in or out");
        normcheck::chooseZone(form, w[2] == "in" ? norms::Zone::Direct : norms::Zone::Outside);
    } else if (what == "noise") {
        if (!(r = count(3)).ok)
            return r;
        if (!normcheck::chooseNoise(form, w[2]))
            return EventResult::fail("no noise row \"" + w[2] + "\" in the norm file");
    } else if (what == "own") {
        // One value more than there are bands: they stand at w[2] to w[2 + kBands], and the loop
        // below runs up to and including kBands. This count is what makes its subscripts valid.
        if (!(r = count(2 + norms::kBands + 1)).ok)
            return r;
        for (int i = 0; i <= norms::kBands; ++i)
            normcheck::typeOwnLevel(form, i, w[2 + i]);
        normcheck::chooseOwnNoise(form);
    } else if (what == "correction") {
        // The order matters: onOff runs once the count has passed, so a missing word is reported
        // as a wrong number of arguments and not as a wrong value.
        if (!(r = count(3)).ok || !(r = onOff(&on)).ok)
            return r;
        normcheck::setCorrection(form, on);
    } else if (what == "vx") {
        if (!(r = count(3)).ok)
            return r;
        normcheck::typePermittedVx(form, w[2]);
    } else {
        return EventResult::fail("unknown norms action " + what);
    }
    // Still the successful result of the count check in the branch taken.
    return r;
}

namespace {

// `project WHAT ...`: what the user does with the project panel and the
// Файл menu. A file that cannot be written or read sets `fileError`.
EventResult projectAction(Form& form, Recorder& rec, project::Session& session,
                          const QStringList& w, QString* fileError)
{
    const QString what = w.value(1);
    // The number of words after `project WHAT`. A bare project gives -1, but then the action is
    // empty too and falls through to the unknown action at the end.
    const int args = int(w.size()) - 2;
    auto wrong = [&](const QString& takes) {
        return EventResult::fail(QString("project %1 takes %2").arg(what, takes));
    };
    // A room by its place in the list, 1 = first.
    int index = -1;
    // Leaves the place counted from 0 in index as a side effect, to be used only after a true
    // result. With three rooms, "3" gives 2 and passes, "4" gives 3 and fails; "0" and text that
    // is no number both give -1 and fail.
    auto room = [&](const QString& text) {
        bool ok = false;
        index = text.toInt(&ok) - 1;
        return ok && index >= 0 && index < int(session.project().rooms.size());
    };
    auto noRoom = [&] {
        return EventResult::fail(QString("project %1: no room %2 (the project has %3)")
                                     .arg(what, w.value(2))
                                     .arg(session.project().rooms.size()));
    };
    // The number is written even when the result is false, as 0 for text that is not a number, so
    // callers must return on failure and not go on with it.
    auto count = [&](const QString& text, int* n) {
        bool ok = false;
        *n = text.toInt(&ok);
        return ok && *n >= 1;
    };
    if (what == "add") {
        // Stays 0 when COUNT is left out. A COUNT that is given must be at least 1, so the two
        // cases cannot be mixed up.
        int n = 0;
        if (args > 3)
            return wrong("at most NUMBER NAME COUNT");
        if (args == 3 && !count(w[4], &n))
            return EventResult::fail("project add: the count must be a whole number from 1");
        // NAME and NUMBER may be missing: value() then hands on empty strings.
        session.add(w.value(2), w.value(3), n);
    } else if (what == "put" || what == "new" || what == "recalculate") {
        if (args != 0)
            return wrong("no arguments");
        if (what == "put")
            session.put();
        else if (what == "new")
            session.newProject();
        else
            session.recalculate();
    } else if (what == "load") {
        // The answer to the question whether to keep the window's changed calculation.
        const QString answer = w.value(3);
        // Takes `load 2`, `load 2 put` and `load 2 discard`. This check has to come before w[2] is
        // read below, since the subscript needs the word to be there.
        if ((args != 1 && args != 2) || (args == 2 && answer != "put" && answer != "discard"))
            return wrong("a room number (1 = first) and maybe put or discard");
        if (!room(w[2]))
            return noRoom();
        // A script has nobody to ask, so a changed calculation in the window needs the answer
        // written out. If the window is unchanged, the line may do without one.
        if (args == 1 && session.windowChanged())
            return EventResult::fail(
                QString("project load: the window holds a calculation not put into the "
                        "project; write project load %1 put or project load %1 discard")
                    .arg(w[2]));
        // The recorder answers questions in the user's place. Its answer is changed for this one
        // load and put back afterwards, so the script's later actions meet the answer that was
        // there before.
        const Answer before = rec.answer;
        rec.answer = answer == "put" ? Answer::Save : Answer::Discard;
        QString error;
        // A load that fails with a text is shown as a message, as the window would do, and the
        // script goes on. A failure without a text passes silently.
        if (!session.load(index, &error) && !error.isEmpty())
            form.message("Vindral", error);
        rec.answer = before;
    } else if (what == "duplicate" || what == "delete" || what == "up" || what == "down") {
        if (args != 1)
            return wrong("a room number (1 = first)");
        if (!room(w[2]))
            return noRoom();
        if (what == "duplicate") {
            session.duplicate(index);
        } else if (what == "delete") {
            session.remove(index);
        } else if (what == "up") {
            session.moveUp(index);
        } else {
            session.moveDown(index);
        }
    } else if (what == "rename") {
        if (args != 3 && args != 4)
            return wrong("ROOM NUMBER NAME [COUNT]");
        if (!room(w[2]))
            return noRoom();
        // Without COUNT the room's first group keeps its number of devices, because the present
        // value is handed back to rename.
        int n = session.project().rooms[size_t(index)].first().count;
        if (args == 4 && !count(w[5], &n))
            return EventResult::fail("project rename: the count must be a whole number from 1");
        session.rename(index, w[3], w[4], n);
    } else if (what == "group") {
        // `project group ACTION N [M] ...`: room N's group M, both 1 = first.
        const QString act = w.value(2);
        // The number of words after ACTION. `project group role 2 1 extract` has six words, so
        // args is 4 and rest is 3.
        const int rest = args - 1;
        auto wrongGroup = [&](const QString& takes) {
            return EventResult::fail(QString("project group %1 takes %2").arg(act, takes));
        };
        bool ok = false;
        index = w.value(3).toInt(&ok) - 1;
        // Worked out here but reported later, so that an unknown action or a wrong number of
        // arguments is named before a missing room. The room lambda above does not fit, as its
        // message takes the number from w[2], which holds ACTION here.
        const bool hasRoom = ok && index >= 0 && index < int(session.project().rooms.size());
        auto noGroupRoom = [&] {
            return EventResult::fail(QString("project group %1: no room %2 (the project has %3)")
                                         .arg(act, w.value(3))
                                         .arg(session.project().rooms.size()));
        };
        int group = -1;
        // Subscripts the rooms with index, so it may be called only once hasRoom is known to be
        // true. Like the room's place, the group's is left in group, counted from 0.
        auto groupAt = [&](const QString& text) {
            bool okGroup = false;
            group = text.toInt(&okGroup) - 1;
            return okGroup && group >= 0 &&
                   group < int(session.project().rooms[size_t(index)].groups.size());
        };
        // Also reads the room at index, to say how many groups it has, and so has the same
        // precondition as groupAt.
        auto noGroup = [&] {
            return EventResult::fail(
                QString("project group %1: room %2 has no group %3 (it has %4)")
                    .arg(act, w.value(3), w.value(4))
                    .arg(session.project().rooms[size_t(index)].groups.size()));
        };
        // Handled apart from the other actions because it names a room but no existing group.
        if (act == "add") {
            if (rest < 1 || rest > 3)
                return wrongGroup("a room number (1 = first), maybe supply, extract or other "
                                  "and a COUNT");
            if (!hasRoom)
                return noGroupRoom();
            // The role when the line gives none: `project group add 1` adds a supply group.
            project::Role role = project::Role::Supply;
            if (rest >= 2) {
                const std::optional<project::Role> r = project::roleOfKey(w[4]);
                if (!r)
                    return EventResult::fail(
                        QString("project group add: the role must be supply, extract or other, "
                                "not %1")
                            .arg(w[4]));
                role = *r;
            }
            // 0 as no count: the window's device count.
            int n = 0;
            // A written 0 has to be let past count(), which refuses anything below 1. It allows
            // `project group add 1 extract 0`, where the role is followed by the same meaning as a
            // missing COUNT.
            if (rest == 3 && w[5] != "0" && !count(w[5], &n))
                return EventResult::fail(
                    "project group add: the count must be 0 or a whole number from 1");
            session.addGroup(index, role, n);
            return {};
        }
        // Checked before the number of arguments, so a misspelt action is told as such. An action
        // added to the chain below must be listed here as well, or it is refused before it gets
        // there.
        const bool known = act == "put" || act == "load" || act == "delete" || act == "duplicate" ||
                           act == "up" || act == "down" || act == "role" || act == "count" ||
                           act == "rename";
        if (!known)
            return EventResult::fail("unknown project group action " + act);
        // The actions that carry a value need one word more: `up 2 1` has a rest of 2, `count 2 1
        // 4` a rest of 3.
        const int extra = act == "role" || act == "count" || act == "rename" ? 1 : 0;
        if (act == "load" ? (rest != 2 && rest != 3) : rest != 2 + extra)
            return wrongGroup(act == "load"   ? "a room and a group number and maybe put or discard"
                              : act == "role" ? "a room and a group number and supply, extract "
                                                "or other"
                              : act == "count"  ? "a room and a group number and a COUNT"
                              : act == "rename" ? "a room and a group number and a NAME"
                                                : "a room and a group number (1 = first)");
        // The room comes first and the group second, since the group can be looked up only in a
        // room that exists.
        if (!hasRoom)
            return noGroupRoom();
        if (!groupAt(w[4]))
            return noGroup();
        if (act == "load") {
            const QString answer = w.value(5);
            if (rest == 3 && answer != "put" && answer != "discard")
                return wrongGroup("a room and a group number and maybe put or discard");
            // The same rule as for loading a room: without an answer in the line, a changed window
            // stops the script rather than losing or storing the calculation unasked.
            if (rest == 2 && session.windowChanged())
                return EventResult::fail(
                    QString("project group load: the window holds a calculation not put into "
                            "the project; write project group load %1 %2 put or project group "
                            "load %1 %2 discard")
                        .arg(w[3], w[4]));
            // Set for this call and restored below, as when a room is loaded.
            const Answer before = rec.answer;
            rec.answer = answer == "put" ? Answer::Save : Answer::Discard;
            QString error;
            if (!session.loadGroup(index, group, &error) && !error.isEmpty())
                form.message("Vindral", error);
            rec.answer = before;
        } else if (act == "put") {
            session.putGroup(index, group);
        } else if (act == "delete") {
            session.deleteGroup(index, group);
        } else if (act == "duplicate") {
            session.duplicateGroup(index, group);
        } else if (act == "up") {
            session.groupUp(index, group);
        } else if (act == "down") {
            session.groupDown(index, group);
        } else if (act == "role") {
            const std::optional<project::Role> r = project::roleOfKey(w[5]);
            if (!r)
                return EventResult::fail(
                    QString("project group role: the role must be supply, extract or other, "
                            "not %1")
                        .arg(w[5]));
            session.setGroupRole(index, group, *r);
        } else if (act == "count") {
            int n = 0;
            if (!count(w[5], &n))
                return EventResult::fail(
                    "project group count: the count must be a whole number from 1");
            session.setGroupCount(index, group, n);
        } else {
            // What is left is rename, as the list of known actions has let through nothing else.
            session.renameGroup(index, group, w[5]);
        }
    } else if (what == "norm") {
        // The room's own noise row of the norm file; "" back to the project's.
        if (args != 2)
            return wrong("a room number (1 = first) and a noise row of the norm file (\"\": the "
                         "project's)");
        if (!room(w[2]))
            return noRoom();
        const QString row = w[3];
        // An empty row skips the look into the norm file, so a room can go back to the project's
        // row even when the file cannot be used.
        if (!row.isEmpty()) {
            const norms::NormLoad& file = form.state().norms.file;
            // Asked before findNoise, so that an unusable file gives its own reason and not a
            // missing row.
            if (!file.ok)
                return EventResult::fail("project norm: the norm file cannot be used: " +
                                         file.error.message());
            if (!file.data.findNoise(row))
                return EventResult::fail(
                    QString("project norm: the norm file has no noise row %1").arg(row));
        }
        session.setNoiseRooms(index, row);
    } else if (what == "properties") {
        if (args != 3)
            return wrong("NAME AUTHOR NOTE");
        session.setProperties(w[2], w[3], w[4]);
    } else if (what == "sheet") {
        // The title block's properties: the people as pairs of role and name.
        if (args < 4 || args % 2 != 0)
            return wrong("ORGANISATION CODE STAGE DATE [ROLE NAME]...");
        // The name, the author and the note are read from here and handed back as they are, so
        // that this action changes the sheet's part alone.
        const project::Project& p = session.project();
        project::SheetProperties sheet{w[2], w[3], w[4], w[5], {}};
        // The pairs begin after the four fixed words. With two people the line has ten words, and
        // the pairs are w[6], w[7] and w[8], w[9]. The even number of arguments checked above
        // means that no role is left without its name.
        for (int i = 6; i + 1 < w.size(); i += 2)
            sheet.people.push_back({w[i], w[i + 1]});
        session.setProperties(p.name, p.author, p.note, sheet);
    } else if (what == "save" || what == "open") {
        if (args != 1)
            return wrong("a file");
        QString error;
        // A failure goes into fileError and the result stays ok, which lets runLines end with 3
        // for a file instead of 2 for a wrong line.
        if (!(what == "save" ? session.save(w[2], &error) : session.open(w[2], &error)))
            *fileError = error;
    } else if (auto done = outputAction(form, rec, session, w, fileError)) {
        // An empty result would mean that the words are none of outputAction's either, and the
        // next branch then reports them.
        return *done;
    } else {
        return EventResult::fail("unknown project action " + what);
    }
    return {};
}

// `vindral-cli project FILE`: every room recalculated, one line each; 5 when
// a room changed or its device is missing, 3 when the file cannot be read,
// 2 when the memory cannot hold it.
int checkProject(const QString& programDir, const QString& file)
{
    // The recorder and the clock are declared before the form that is given them, so they are
    // destroyed after it. The same order holds in runLines.
    Recorder rec;
    SystemClock clock;
    Form form(programDir, Environment{rec, rec, rec, clock, QString()});
    QString error;
    if (!form.startup(&error)) {
        err(error);
        return 1;
    }
    project::Session session(form);
    // Lack of memory can show in two ways, as the flag that open sets and as the exception, and
    // both end with the same status.
    try {
        bool outOfMemory = false;
        if (!session.open(file, &error, &outOfMemory)) {
            err(error);
            return outOfMemory ? kOutOfMemory : 3;
        }
    } catch (const std::bad_alloc&) {
        err(QString("Объект «%1» не пересчитан: не хватает памяти.").arg(file));
        return kOutOfMemory;
    }
    // Counts the rooms that changed or lack their device; one such room is enough for status 5.
    // The loop still prints a line for the rooms after it.
    int marked = 0;
    for (const project::Room& r : session.project().rooms) {
        QString line = r.number + (r.name.isEmpty() ? QString() : " " + r.name) + ": ";
        switch (project::roomStatus(r)) {
        case project::Status::Ok:
            line += "без изменений";
            break;
        case project::Status::Changed:
            line += "изменилось: " + project::roomChange(r);
            ++marked;
            break;
        case project::Status::Missing:
            line += QString::fromUtf8(project::kMissingMark) + ": " + project::roomChange(r);
            ++marked;
            break;
        case project::Status::Unsized: // only a selection in one go gives it
            break;
        }
        // The room's totals after what the check found.
        line += "; " + project::roomTotals(r);
        out(line);
    }
    return marked ? 5 : 0;
}

// Prints to the process's standard output and error.
class StdSink : public ScriptSink {
public:
    // The namespace has to be named: inside the class a plain out(line) would find this method
    // again and call itself without end. The same goes for err.
    void out(const QString& line) override { cli::out(line); }
    void err(const QString& line) override { cli::err(line); }
    // Takes a part of a longer output and adds no line feed, so the state can be printed as it is
    // written without being gathered in memory first. outEnd closes the output.
    void outPiece(QByteArrayView utf8) override
    {
        fwrite(utf8.data(), 1, size_t(utf8.size()), stdout);
    }
    void outEnd() override
    {
        // Ends the line that the pieces made and pushes it out, so a reader of the pipe gets the
        // whole state before the script goes on.
        fputc('\n', stdout);
        fflush(stdout);
    }
};

int runScriptFile(const QString& programDir, const QString& reportDir, const QString& scriptPath,
                  const SizesOptions* sizesOptions = nullptr)
{
    QFile in;
    // A lone dash stands for standard input, which is handed over already open and has no file
    // name to set.
    if (scriptPath == "-") {
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err("cannot read the script from standard input");
            return 2;
        }
    } else {
        in.setFileName(scriptPath);
        if (!in.open(QIODevice::ReadOnly)) {
            err("cannot read script " + scriptPath);
            return 2;
        }
    }
    StdSink sink;
    if (!sizesOptions)
        return runScript(programDir, reportDir, in, sink);
    // Only the pointer is captured. That is enough because the options belong to the caller, which
    // waits for this run to end.
    return runScript(programDir, reportDir, in, sink,
                     [sizesOptions](const Form& form) { return printSizes(form, *sizesOptions); });
}

// Declared here because runScript calls it before its body, which stands in a later part of the
// unnamed namespace. The line number is a reference so that runScript still knows it after an
// exception.
int runLines(const QString& programDir, const QString& reportDir, QIODevice& script,
             ScriptSink& sink, const std::function<int(const Form&)>& after, int& number);

// The lines of a device without their line feeds, whatever bytes they hold.
class LineReader {
public:
    explicit LineReader(QIODevice& in) : in_(in) {}
    // False means that nothing is left. A last line without a line feed is still given out, while
    // a closing line feed adds no empty line: "a\nb" gives a and b, "a\n" gives a alone.
    bool next(QByteArray& line)
    {
        for (;;) {
            const qsizetype lf = buffer_.indexOf('\n', at_);
            if (lf >= 0) {
                line = buffer_.mid(at_, lf - at_);
                at_ = lf + 1;
                return true;
            }
            // The device is exhausted, so what remains in the buffer is the last line. Moving at_
            // to the end makes the next call return false.
            if (ended_) {
                if (at_ == buffer_.size())
                    return false;
                line = buffer_.mid(at_);
                at_ = buffer_.size();
                return true;
            }
            // The bytes already given out are dropped before more are read, so the buffer holds at
            // most one unfinished line and the block of 64 KiB added to it.
            buffer_.remove(0, at_);
            at_ = 0;
            const QByteArray more = in_.read(64 << 10);
            // An empty block is the sign of the end. The loop then turns once more to give out
            // what is still buffered.
            if (more.isEmpty())
                ended_ = true;
            buffer_ += more;
        }
    }

private:
    // A reference, so the device must outlive the reader.
    QIODevice& in_;
    QByteArray buffer_;
    // The first byte of the buffer that has not been given out yet.
    qsizetype at_ = 0;
    bool ended_ = false;
};

// A null project or chart stands for none; the script's run passes a null chart until a chart
// action has succeeded.
void dump(const Form& form, Recorder& rec, ScriptSink& sink, const project::Session* project,
          const QByteArray* chart)
{
    writeStateJson(
        form, rec, [&](QByteArrayView piece) { sink.outPiece(piece); }, project, chart);
    sink.outEnd();
}

} // namespace

// For a script already in memory: it is wrapped as a device so that both forms run through the
// same reader.
int runScript(const QString& programDir, const QString& reportDir, const QByteArray& script,
              ScriptSink& sink, const std::function<int(const Form&)>& after)
{
    QBuffer in;
    in.setData(script);
    in.open(QIODevice::ReadOnly);
    return runScript(programDir, reportDir, in, sink, after);
}

int runScript(const QString& programDir, const QString& reportDir, QIODevice& script,
              ScriptSink& sink, const std::function<int(const Form&)>& after)
{
    // Kept outside the try block, so the handler can name the line that was reached. It is still 0
    // when memory runs out before the first line, for example while the form starts up.
    int number = 0;
    try {
        return runLines(programDir, reportDir, script, sink, after, number);
    } catch (const std::bad_alloc&) {
        // What the memory cannot hold ends the run with a message, never an abort.
        sink.err(number > 0 ? QString("line %1: not enough memory to go on").arg(number)
                            : QString("not enough memory to start"));
        return 2;
    }
}

namespace {

// Returns 0, 1 when the form cannot start, 2 for a wrong line, 3 for a file that cannot be used
// and 4 for a refused chart, or else what `after` returns. The message goes to the sink before the
// return, and the lines that follow are not run.
int runLines(const QString& programDir, const QString& reportDir, QIODevice& script,
             ScriptSink& sink, const std::function<int(const Form&)>& after, int& number)
{
    Recorder rec;
    SystemClock clock;
    Form form(programDir, Environment{rec, rec, rec, clock, reportDir});
    QString startError;
    if (!form.startup(&startError)) {
        sink.err(startError);
        return 1;
    }
    project::Session session(form);

    // Set by the first dump action and not cleared again, so a script that prints its state itself
    // gets no closing dump, even if more actions follow.
    bool dumped = false;
    std::optional<QByteArray> chart; // the last `chart` action's, for the dump
    // A line at a time: the script is never held whole.
    LineReader lines(script);
    for (QByteArray raw; lines.next(raw);) {
        QByteArrayView bytes(raw);
        // Counted before empty lines and comments are skipped, so the number in a message is the
        // one an editor shows.
        ++number;
        // Drops the carriage return of a line that ends in CR LF. The view is shortened, not the
        // bytes behind it.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Each line decoded on its own: a byte-order mark at the start is dropped.
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString line = utf8(bytes);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QString where = QString("line %1: ").arg(number);
        // Asked after the text has been built, because the decoder knows of an error only once it
        // has read the bytes. Comments have been skipped by then, so bytes that are not UTF-8 do
        // no harm in them.
        if (utf8.hasError()) {
            sink.err(where + "not UTF-8 text");
            return 2;
        }
        QStringList w;
        if (!splitWords(line, &w)) {
            sink.err(where + "unclosed quote");
            return 2;
        }
        const QString action = w.value(0);
        // The count includes the action word, and the message takes it off again: need(3) asks for
        // two arguments. It has printed the reason when it returns false, so the caller just ends
        // with 2.
        auto need = [&](int n) {
            if (w.size() == n)
                return true;
            sink.err(where + action + QString(" takes %1 argument(s)").arg(n - 1));
            return false;
        };
        // Actions that work on the form's controls, the norms or the project leave their result
        // here for the common check below the chain. The others report their own errors and go on
        // to the next line.
        EventResult r;
        if (action == "dump") {
            if (!need(1))
                return 2;
            dump(form, rec, sink, &session, chart ? &*chart : nullptr);
            dumped = true;
            continue;
        } else if (action == "chart") {
            if (w.size() > 2) {
                sink.err(where + "chart takes at most 1 argument(s)");
                return 2;
            }
            const sizes::Request request = sizes::defaultRequest(form);
            const charts::Chart c = sizes::chart(form, request);
            // A refused chart ends the run before a file is written or the chart kept for the dump
            // is replaced.
            if (c.refusal) {
                sink.err(where + *c.refusal);
                return 4;
            }
            QString error;
            // The file name is optional; a bare chart action just keeps the chart for the dump.
            if (w.size() == 2 && !charts::save(c, w[1], &error)) {
                sink.err(where + error);
                return 3;
            }
            chart = charts::json(c);
            continue;
        } else if (action == "click") {
            if (!need(2))
                return 2;
            r = form.click(w[1]);
        } else if (action == "choose") {
            if (!need(3))
                return 2;
            // A size as the user types it: any sign between its numbers.
            const int size = w[1] == ctl::Cmb_Tprzmr
                                 ? numbers::findSize(form.control(ctl::Cmb_Tprzmr).items, w[2])
                                 : -1;
            // A size that was recognised is replaced by the list's own spelling of it. Text that
            // matches no size, and the text for other controls, goes on as it was written, and
            // choose decides about it.
            r = form.choose(w[1], size >= 0 ? form.control(ctl::Cmb_Tprzmr).items[size] : w[2]);
        } else if (action == "type") {
            if (!need(3))
                return 2;
            r = form.type(w[1], w[2]);
        } else if (action == "select") {
            if (!need(3))
                return 2;
            bool ok = false;
            // Passed on as written, without the step from 1 to 0 that room and group numbers get.
            const int index = w[2].toInt(&ok);
            if (!ok) {
                sink.err(where + "select needs a line number");
                return 2;
            }
            r = form.select(w[1], index);
        } else if (action == "save-journal" || action == "save-journal-csv") {
            if (!need(2))
                return 2;
            const auto kind =
                action == "save-journal" ? journal::FileKind::Text : journal::FileKind::Csv;
            if (!journal::save(form, w[1], kind)) {
                // The reason for the failure is taken from the recorder's last message, so this
                // relies on save having reported one before it returned false.
                sink.err(where + rec.messages.back().text);
                return 3;
            }
            continue;
        } else if (action == "undo" || action == "redo") {
            if (!need(1))
                return 2;
            // As Ctrl+Z with nothing to undo: no change, not an error.
            UndoHistory& history = form.state().undo;
            action == "undo" ? history.undo(form) : history.redo(form);
            continue;
        } else if (action == "report-charts") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) {
                sink.err(where + "report-charts takes on or off");
                return 2;
            }
            reportrun::setSelectionCharts(form, w[1] == "on");
            continue;
        } else if (action == "norms") {
            r = normsAction(form, w);
            if (r.ok) // the rooms are judged by the check as it is now
                session.rejudge();
        } else if (action == "report-format") {
            if (!need(2))
                return 2;
            if (w[1] != "docx" && w[1] != "pdf") {
                sink.err(where + "report-format takes docx or pdf");
                return 2;
            }
            form.state().report.format = w[1] == "pdf" ? ReportFormat::Pdf : ReportFormat::Docx;
            continue;
        } else if (action == "project") {
            QString fileError;
            r = projectAction(form, rec, session, w, &fileError);
            // Looked at before r, because saving and opening leave r ok when the file fails.
            // Without this the script would go on as if the file had been written or read.
            if (!fileError.isEmpty()) {
                sink.err(where + fileError);
                return 3;
            }
        } else {
            sink.err(where + "unknown action " + action);
            return 2;
        }
        // The common end for the actions that put their result in r; the message carries the
        // number of the line.
        if (!r.ok) {
            sink.err(where + r.error);
            return 2;
        }
    }
    // Comes before the closing dump, so a run made for the size table prints the table in its
    // place.
    if (after)
        return after(form);
    if (!dumped)
        dump(form, rec, sink, &session, chart ? &*chart : nullptr);
    return 0;
}

} // namespace

// Moves the caller's index onto the value, so its loop steps past both words: with the option at
// 1, the value is read at 2 and the loop goes on at 3. False when the option is the last word,
// with the index and the target untouched. The next word is taken whatever it looks like, even if
// it begins with dashes.
bool optionValue(const QStringList& args, int* i, QString* value)
{
    if (*i + 1 >= args.size())
        return false;
    *value = args[++*i];
    return true;
}

// Splits at white space, with double quotes around a word that holds spaces. `type X "a \"b\" c"`
// gives type, X and a "b" c. A quote has this meaning only at the start of a word: `a"b c"` gives
// a"b and c". False means that a quote was not closed; the words found before it stay in the list.
bool splitWords(const QString& line, QStringList* words)
{
    words->clear();
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                // A backslash is special only before a quote or another backslash, so "C:\dir"
                // keeps its own. A path that ends in a backslash needs it doubled, since "C:\"
                // would take the closing quote as text and leave the word open.
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else if (c == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += c;
                    ++i;
                }
            }
            if (!closed)
                return false;
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        // Reached for an empty pair of quotes as well, which makes "" a word of its own. Actions
        // such as `project norm` depend on it to be told none.
        words->append(word);
    }
    return true;
}

int main(const QStringList& args, const QString& executableDir)
{
    // Asked for, the version and the usage are the answer, not an error.
    if (args.contains("--version")) {
        out(QString("vindral-cli (Vindral) %1").arg(QString::fromUtf8(settings::kVersion)));
        return 0;
    }
    if (args.contains("--help") || args.contains("-h")) {
        out(QString::fromUtf8(kUsage) + "\n\nman vindral-cli: the script actions and the output.");
        return 0;
    }
    if (args.isEmpty())
        return usage();
    // Asked before the options are read, because these commands have options of their own that the
    // loop below would refuse.
    if (const std::optional<int> status = runOutputCommand(args, executableDir))
        return *status;
    const QString command = args[0];
    // The program's files are looked for beside the executable unless --program-dir says
    // otherwise.
    QString programDir = executableDir, locale, reportDir, script;
    // `sizes` only: option texts, read once the locale is set.
    bool csv = false;
    QString ranges[3], limits[3], chartFile, maxCount, rule;
    // The places here are shared with ranges above and with targets and names below, so the four
    // arrays must keep the same order: A, B, length.
    const QString rangeOptions[3] = {"--range-a", "--range-b", "--range-length"};
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // Holds i by reference, so reading a value also moves the loop past it.
        auto value = [&](QString* target) { return optionValue(args, &i, target); };
        if (a == "--program-dir") {
            if (!value(&programDir))
                return usage();
        } else if (a == "--locale") {
            if (!value(&locale))
                return usage();
        } else if (a == "--report-dir") {
            if (!value(&reportDir))
                return usage();
        } else if (command == "sizes" && a == "--csv") {
            // The options of sizes are matched together with the command. For another command they
            // match no branch, and as they begin with two dashes they are not taken for a file
            // either, so the usage is printed.
            csv = true;
        } else if (command == "sizes" && a == "--max-count") {
            if (!value(&maxCount))
                return usage();
        } else if (command == "sizes" && a == "--rule") {
            if (!value(&rule))
                return usage();
        } else if (command == "sizes" && a == "--chart") {
            // An empty name is refused here because an empty text later means that no chart was
            // asked for.
            if (!value(&chartFile) || chartFile.isEmpty())
                return usage();
        } else if (command == "sizes" && indexOf(rangeOptions, a) >= 0) {
            if (!value(&ranges[indexOf(rangeOptions, a)]))
                return usage();
        } else if (command == "sizes" && indexOf(kLimitOptions, a) >= 0) {
            if (!value(&limits[indexOf(kLimitOptions, a)]))
                return usage();
        } else if (script.isEmpty() && (a == "-" || !a.startsWith("--"))) {
            // Takes the one free argument: the script, or the project file for project. A second
            // one finds script filled and ends in the usage.
            script = a;
        } else {
            return usage();
        }
    }
    // Has to come before the ranges and limits are read and before the form is made, since the
    // default locale applies to what is read and shown after this point.
    if (!locale.isEmpty())
        QLocale::setDefault(QLocale(locale));
    if (command == "run") {
        if (script.isEmpty())
            return usage();
        reportrun::removeLeftovers(reportDir);
        return runScriptFile(programDir, reportDir, script);
    }
    if (command == "sizes") {
        if (script.isEmpty())
            return usage();
        SizesOptions o;
        o.csv = csv;
        o.chart = chartFile;
        if (!maxCount.isEmpty()) {
            bool ok = false;
            o.maxCount = maxCount.toInt(&ok);
            // Text that is no number, or is too large for an int, leaves ok false and gets the
            // same message as a number outside the range.
            if (!ok || o.maxCount < 1 || o.maxCount > sizes::kMaxCount) {
                err(QString("--max-count takes a whole number from 1 to %1").arg(sizes::kMaxCount));
                return 2;
            }
        }
        if (!rule.isEmpty()) {
            const std::optional<sizes::Rule> r = sizes::ruleOf(rule);
            if (!r) {
                err("--rule takes fewest or smallest");
                return 2;
            }
            o.rule = *r;
        }
        QString error;
        // Pointers to the three options, so that one loop can fill them. A range that was not
        // given leaves its option empty.
        std::optional<sizes::Range>* targets[3] = {&o.a, &o.b, &o.length};
        const QString names[3] = {"A", "B", "Длина"};
        for (int k = 0; k < 3; ++k) {
            if (ranges[k].isEmpty())
                continue;
            const QStringList parts = ranges[k].split(':');
            sizes::Range r;
            // "100:500:50" splits into three parts and is read; "100:500" gives two and is refused
            // before its parts are used.
            if (parts.size() != 3) {
                err(rangeOptions[k] + " takes FROM:TO:STEP");
                return 2;
            }
            if (!sizes::readRange(parts[0], parts[1], parts[2], names[k], &r, &error)) {
                err(error);
                return 2;
            }
            *targets[k] = r;
        }
        if (!readLimits(limits, &o.limits, &error)) {
            err(error);
            return 2;
        }
        // Reached after the options have been accepted, so a wrong command line ends without
        // touching the report folder.
        reportrun::removeLeftovers(reportDir);
        return runScriptFile(programDir, reportDir, script, &o);
    }
    if (command == "project") {
        // The dash for standard input is refused, since a project is opened by its file name.
        if (script.isEmpty() || script == "-")
            return usage();
        return checkProject(programDir, script);
    }
    if (command == "check")
        return printCatalogCheck(programDir);
    // A command that is none of the above gets here once its options have been read without an
    // error.
    return usage();
}

} // namespace vindral::cli

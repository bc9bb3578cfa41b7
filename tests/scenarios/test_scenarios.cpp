// vindral-cli driven as a user would: scripts against a fixture program
// folder, the printed states compared with the expected ones.
#include "../form/common.h"
#include "cli/runner.h"
#include "form/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace fixture;

namespace {

// Acoustic data of jet-form position 1 without box: a = 10, b = 20 in every
// band, so that L0 = 1000 m³/h gives Lw = 50 dB.
void addAcousticData(Record& r)
{
    // Eight values of each kind, one per band, all equal. The 50 dB is 10 · 3 + 20, 3 being the
    // decimal logarithm of 1000. The data goes into row 0, so a model with several sizes gets it
    // for the first one alone.
    for (int i = 0; i < 8; ++i) {
        r.rows[0].set(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, i), "10");
        r.rows[0].set(layout::acoustic(1, false, layout::AcousticSet::LevelConst, i), "20");
    }
}

// Tests address these records by position: recs[1] is the first grille and recs[3] the second. The
// `check` command counts from 1, so recs[1] appears there as record 2. Add new records at the end,
// or those indexes and the expected messages have to move along.
std::vector<Record> catalog()
{
    Record diffuser = listModel("Диффузор Д", "Диффузоры", {"", "", "", "", "Д", ""});
    Record grille = listModel("Решетка Р 1", "Решетки");
    Record valve = listModel("Клапан К 200", "Клапаны", {"2", "", "", "", "", ""}, {"d200"});
    valve.rows[0].set(layout::kRefArea, "0.125").set(layout::zetaNoBox(1), "2.5");
    addAcousticData(grille);
    addAcousticData(valve);
    Record grille2 = listModel("Решетка Р 2", "Решетки", {"А", "Б", "В", "", "", ""});
    return {diffuser, grille, valve, grille2};
}

// The result of one run. Two negative codes are kept apart from what the program itself returns:
// -1 when it did not exit normally and -2 when it ran out of time. `bytes` serves tests that look
// at the raw stream, for the byte order mark of a CSV or for escape bytes.
struct CliRun {
    int exitCode = -1;
    QString out, err;
    QByteArray bytes; // standard output as written
};

// Runs vindral-cli with `input` on standard input and waits up to 30 seconds. A run that hangs
// becomes an ordinary failing result, so tests about endless input fail with a message and do not
// block the whole suite.
CliRun cli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(VINDRAL_CLI_PATH, args);
    p.write(input);
    // Ends the script for a child reading "-"; without the end of file it would go on waiting for
    // more lines.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        // The second wait lets the killed process end before the QProcess object is destroyed.
        p.waitForFinished();
        return {-2, {}, "vindral-cli did not finish", {}};
    }
    const QByteArray out = p.readAllStandardOutput();
    // exitCode() means something only after a normal exit, so a crash is turned into -1 and cannot
    // be mistaken for a status of the program.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError()), out};
}

// vindral-cli under a file size limit of `kib` KiB, as bash's `ulimit -f` sets it.
CliRun cliLimited(int kib, const QStringList& args, const QByteArray& input = {})
{
    // In `bash -c`, the first word after the command becomes $0, here the program, and the rest
    // become "$@", so the arguments pass through unsplit. The && keeps the program from running
    // without its limit if `ulimit` fails, and `exec` replaces the shell, so the exit status read
    // below is the program's own.
    QStringList shell{"-c", QString("ulimit -f %1 && exec \"$0\" \"$@\"").arg(kib),
                      VINDRAL_CLI_PATH};
    QProcess p;
    p.start("bash", shell + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    const QByteArray out = p.readAllStandardOutput();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError()), out};
}

// Every key of `expected` is in `actual` with an equal value; objects are
// compared key by key, arrays and other values whole.
void expectSubset(const QJsonValue& expected, const QJsonValue& actual, const QString& path)
{
    // Keys that only `actual` has are ignored, so an expected file can name just the values that
    // matter; an expected {} accepts any object. An ASSERT here leaves this call alone: the caller
    // goes on with its next key, so one run can report several differences. `path` grows with each
    // level, as in "state 2.controls.TxtBx_Vx".
    if (expected.isObject()) {
        ASSERT_TRUE(actual.isObject()) << path.toStdString();
        const QJsonObject e = expected.toObject(), a = actual.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            ASSERT_TRUE(a.contains(it.key())) << (path + "." + it.key()).toStdString();
            expectSubset(it.value(), a.value(it.key()), path + "." + it.key());
        }
        return;
    }
    // Arrays come here whole, so an object inside an array has to match with all its keys. The
    // values are wrapped in an array because QJsonDocument prints just objects and arrays at the
    // top level, and a plain number or text would come out empty.
    EXPECT_EQ(expected, actual) << path.toStdString() << "\n  expected "
                                << QJsonDocument(QJsonArray{expected}).toJson().toStdString()
                                << "  actual "
                                << QJsonDocument(QJsonArray{actual}).toJson().toStdString();
}

// The parameter is the common start of two file names beside this test: NAME.script, which is run,
// and NAME.expected.json, an array with one entry for each printed state.
class Scenario : public ::testing::TestWithParam<const char*> {};

// The norm file as shipped beside the program.
QByteArray shippedNorms()
{
    QFile f(QString(VINDRAL_SOURCE_DIR) + "/data/norms/normy.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a fresh program folder for each script, so no scenario sees what another one did.
TEST_P(Scenario, PrintsExpectedStates)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    // The norm file is copied in from the program's data, so the expected values of a scenario
    // that uses norms depend on that file as well as on the fixture catalog.
    dir.writeFile("norms/normy.txt", shippedNorms());
    const QString base = QString(VINDRAL_SOURCE_DIR) + "/tests/scenarios/" + GetParam();
    QFile expectedFile(base + ".expected.json");
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QJsonArray expected = QJsonDocument::fromJson(expectedFile.readAll()).array();
    // A missing or malformed array parses as an empty one. Without this check it would agree with
    // a run that printed nothing.
    ASSERT_FALSE(expected.isEmpty());

    const CliRun r =
        cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", base + ".script"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The counts must agree before the states are compared by index. A `dump` added to a script
    // therefore needs an entry in its expected file too.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i].toUtf8(), &e);
        ASSERT_EQ(e.error, QJsonParseError::NoError) << lines[i].toStdString();
        expectSubset(expected[i], doc.object(), QString("state %1").arg(i + 1));
    }
}

// Files in the folder are not searched for: a new scenario runs once its name is listed here.
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario,
                         ::testing::Values("startup", "scheme_a", "scheme_b", "pressure_only",
                                           "acoustics", "scheme_d", "norms"));

// Asking for the usage is no error; a wrong call still is.
TEST(Cli, HelpPrintsTheUsageAndSucceeds)
{
    // With no arguments or an unknown command the usage is shown as an error with status 2; asked
    // for, it is the answer and the status is 0. "sizes --help" shows that a command's missing
    // arguments are not complained about first.
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"--help"}, 0}, {{"-h"}, 0}, {{"sizes", "--help"}, 0}, {{}, 2}, {{"fly"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The usage goes where the caller looks: standard output when asked for.
        const QString shown = c.exitCode == 0 ? r.out : r.err;
        EXPECT_TRUE(shown.startsWith("usage: vindral-cli run")) << shown.toStdString();
        // The other stream must stay empty, so piping the help works and an error does not end up
        // in redirected output.
        EXPECT_TRUE((c.exitCode == 0 ? r.err : r.out).isEmpty());
    }
}

// The version is an answer too, from any command.
TEST(Cli, VersionPrintsTheProgramsVersionAndSucceeds)
{
    // "run" and "import-rooms" stand here without the arguments they otherwise need: the version
    // is answered before those are missed.
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"run", "--version"},
                                    QStringList{"import-rooms", "--version"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = cli(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, QString("vindral-cli (Vindral) %1\n").arg(vindral::settings::kVersion));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

// The window program answers --help and --version on its standard output
// without a display and opens no window.
TEST(Cli, TheWindowProgramAnswersHelpAndVersionWithoutAWindow)
{
    for (const char* arg : {"--help", "--version"}) {
        SCOPED_TRACE(arg);
        QProcess p;
        // Without these variables a Qt window program cannot connect to a display. QT_QPA_PLATFORM
        // goes too, because a test environment may set it to "offscreen", and then a program that
        // does create its window system first would pass here unnoticed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(VINDRAL_PATH, {arg});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // --version is compared as a beginning, so text after the number does not matter; the
        // number itself comes from the same constant the program is built with.
        EXPECT_TRUE(
            out.startsWith(std::strcmp(arg, "--help") == 0
                               ? QString("usage: vindral")
                               : QString("vindral (Vindral) %1").arg(vindral::settings::kVersion)))
            << out.toStdString();
    }
}

TEST(Cli, StateHasEveryControlAndKey)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    const CliRun r = cli({"run", "--program-dir", dir.path(), "-"}, "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject s = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // These keys are expected in any state. "check-norms" and "chart" are missing from the list
    // because they appear just after the script has asked for them, as other tests here check.
    for (const char* key : {"window", "controls", "state", "messages", "opened", "journal", "plot",
                            "report", "status", "undo"})
        EXPECT_TRUE(s.contains(key)) << key;
    const QJsonObject controls = s["controls"].toObject();
    // The list comes from the program's own form description, so a control added there is demanded
    // in the dump without a change here.
    for (const vindral::Control& c : vindral::designControls())
        EXPECT_TRUE(controls.contains(c.name)) << c.name.toStdString();
    // A missing key would read as undefined, which is not equal to false, so this also checks that
    // the key exists.
    EXPECT_EQ(controls["Opt_ShA"].toObject()["checked"], false);
    EXPECT_TRUE(controls["Cmb_TipVR"].toObject().contains("items"));
    EXPECT_EQ(s["window"].toObject()["caption"].toString(), vindral::windowCaption());
}

// Status 1 is for a program folder that cannot be used. The script is not started, so its `dump`
// prints nothing and the reason goes to standard error.
TEST(Cli, StartupFailureExitsOne)
{
    ProgramDir dir; // no catalog
    const CliRun r = cli({"run", "--program-dir", dir.path(), "-"}, "dump\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("A/b")) << r.err.toStdString();
}

TEST(Cli, ScriptErrorsStopWithLineNumber)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    struct Case {
        QByteArray script;
        QString message;
    };
    const Case cases[] = {
        {"dump\nfly Cmd_Start\ndump\n", "line 2: "},
        {"# comment\n\nclick Cmd_Nothing\n", "line 3: "},
        {"choose Cmb_TipVR \"Нет такого\"\n", "line 1: "},
        {"select LstBx_Log 7\n", "line 1: "},
        {"type TxtBx_Ish_a \"unclosed\n", "line 1: "},
        {"dump\nnorms temperature допустимые склады\n", "line 2: no temperature row"},
        {"norms zone up\n", "line 1: norms zone takes in or out"},
        {"norms noise\n", "line 1: norms noise takes 1 argument(s)"},
        {"norms own 1 2 3\n", "line 1: norms own takes 9 argument(s)"},
        {"norms loud\n", "line 1: unknown norms action loud"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli({"run", "--program-dir", dir.path(), "-"}, c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script.toStdString();
        EXPECT_TRUE(r.err.startsWith(c.message)) << r.err.toStdString();
        // nothing after the wrong line runs: at most the dumps before it
        EXPECT_LE(r.out.count('\n'), 1);
    }
}

TEST(Cli, CheckNormsIsInTheStateOnlyWhileSwitchedOn)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    dir.writeFile("norms/normy.txt", shippedNorms());
    // A script with dumps prints those states and no extra one at the end, so two lines come out
    // although `norms off` follows the last `dump`.
    CliRun r = cli({"run", "--program-dir", dir.path(), "-"}, "dump\nnorms on\ndump\nnorms off\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // While the check is off the key is left out altogether; it is not present with a null.
    EXPECT_FALSE(QJsonDocument::fromJson(lines[0].toUtf8()).object().contains("check-norms"));
    const QJsonObject on =
        QJsonDocument::fromJson(lines[1].toUtf8()).object()["check-norms"].toObject();
    EXPECT_EQ(on["temperature"].toObject()["rooms"],
              "жилые, общественные, административно-бытовые");
    EXPECT_EQ(on["verdicts"].toArray().size(), 0); // nothing calculated yet

    // A broken norm file: the message names the file and the line; the check stays off.
    dir.writeFile("norms/normy.txt", shippedNorms() + "шум | склады | 1 2 | 3 | И\n");
    r = cli({"run", "--program-dir", dir.path(), "-"}, "norms on\ndump\n");
    // A norm file that cannot be read is no script error: the run goes on and ends with 0, and the
    // user learns of it from the message.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject state = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(state.contains("check-norms"));
    const QJsonArray messages = state["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    const QString text = messages[0].toObject()["text"].toString();
    EXPECT_TRUE(text.startsWith("Файл норм \"" + dir.path() + "/norms/normy.txt\", строка "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Проверка по нормам выключена; расчеты выполняются как обычно."));
}

// Ctrl+Z and its redo in a script, the history and the status line in the dump.
TEST(Cli, UndoRedoAndTheStatusLine)
{
    // The script dumps three times: after the journal was cleared, after that was undone and a
    // calculation refused, and after the redo. Each state is compared for the journal, the history
    // and the status line together, because one action can disturb another's.
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    const QByteArray script = "undo\n" // nothing to undo: no change, no error
                              "choose Cmb_TipVR Решетки\n"
                              "choose Cmb_VidVR \"Решетка Р 1\"\n"
                              "choose Cmb_Tprzmr 200x100\n"
                              "click Cmd_Start\n"
                              "click Cmd_Clear\n"
                              "dump\n"
                              "undo\n"
                              "type TxtBx_Ish_h пять\n"
                              "click Cmd_Start\n"
                              "dump\n"
                              "redo\n"
                              "type TxtBx_Ish_h 5\n"
                              "dump\n";
    const CliRun r = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "-"}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    auto state = [&](int i) { return QJsonDocument::fromJson(lines[i].toUtf8()).object(); };

    const QJsonObject cleared = state(0);
    EXPECT_TRUE(cleared["journal"].toArray().isEmpty());
    // The choices and the calculation before the clearing have left no step: the history holds the
    // clearing alone.
    EXPECT_EQ(cleared["undo"].toObject()["steps"].toArray(), QJsonArray{"очистка журнала"});
    EXPECT_TRUE(cleared["undo"].toObject()["redo"].isNull());
    EXPECT_TRUE(cleared["status"].isNull());

    const QJsonObject refused = state(1);
    EXPECT_EQ(refused["journal"].toArray().size(), 2); // header and row back
    // The redo is still on offer although a wrong value was typed and a calculation refused after
    // the undo. If either dropped it, the `redo` further down would do nothing and the journal
    // would stay filled.
    EXPECT_EQ(refused["undo"].toObject()["redo"], "очистка журнала");
    const QJsonObject status = refused["status"].toObject();
    EXPECT_EQ(status["kind"], "refusal");
    EXPECT_EQ(status["field"], "TxtBx_Ish_h");
    ASSERT_EQ(refused["messages"].toArray().size(), 1);
    // The status line repeats the text of the message, and `field` names the control holding the
    // word that is not a number.
    EXPECT_EQ(status["text"], refused["messages"].toArray()[0].toObject()["text"]);

    const QJsonObject again = state(2);
    EXPECT_TRUE(again["journal"].toArray().isEmpty());
    EXPECT_TRUE(again["status"].isNull()); // the typing reset it
}

// The journal in the dump is the measure: the text file must hold the same rows, and the CSV the
// same calculation split into columns. Both paths are quoted in the script.
TEST(Cli, SavesTheJournalAsTextAndCsv)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    QTemporaryDir out;
    const QString text = out.filePath("журнал.txt"), csv = out.filePath("журнал.csv");
    const QByteArray script = "choose Cmb_TipVR Решетки\nchoose Cmb_VidVR \"Решетка Р 1\"\n"
                              "choose Cmb_Tprzmr 200x100\nclick Cmd_Start\n"
                              "save-journal \"" +
                              text.toUtf8() + "\"\nsave-journal-csv \"" + csv.toUtf8() +
                              "\"\ndump\n";
    const CliRun r = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "-"}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray journal = QJsonDocument::fromJson(r.out.toUtf8())["journal"].toArray();
    // One calculation makes two rows, the header and its own.
    ASSERT_EQ(journal.size(), 2);
    QFile t(text), c(csv);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    // Every row ends with a newline, the last one included.
    EXPECT_EQ(QString::fromUtf8(t.readAll()),
              journal[0].toString() + "\n" + journal[1].toString() + "\n");
    // mid(3) skips the three bytes of the UTF-8 byte order mark, which would otherwise stand
    // before "ВР" and spoil the comparison of the header.
    const QStringList rows = QString::fromUtf8(c.readAll().mid(3)).split("\r\n");
    ASSERT_EQ(rows.size(), 3); // two rows and the end of the last
    EXPECT_TRUE(rows[0].startsWith("ВР;Типоразмер;КСД;")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith("Решетка Р 1;200x100;-;-;-;1000;А;")) << rows[1].toStdString();

    // A file that cannot be written stops the script with its line and reason.
    const CliRun bad =
        cli({"run", "--program-dir", dir.path(), "-"},
            "dump\nsave-journal \"" + out.filePath("нет/j.txt").toUtf8() + "\"\ndump\n");
    // The folder «нет» does not exist, so the save fails with the file status 3. One printed state
    // remains: the first `dump` ran, the one after the failure did not.
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(bad.err.startsWith("line 2: Журнал не сохранен")) << bad.err.toStdString();
    EXPECT_EQ(bad.out.count('\n'), 1);
}

// Programs reporting into one folder at the same time each get files of
// their own: none is replaced by another's.
TEST(Cli, ParallelRunsReportingIntoOneFolderKeepEveryReport)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    QTemporaryDir reports;
    // The runs share one script, so they ask for the same report at about the same moment, and
    // each run does so four times in a row. Names therefore have to be kept apart within a run as
    // well as between runs.
    const QByteArray script = "choose Cmb_TipVR Клапаны\nchoose Cmb_VidVR \"Клапан К 200\"\n"
                              "choose Cmb_Tprzmr d200\nclick Cmd_Word\nclick Cmd_Word\n"
                              "click Cmd_Word\nclick Cmd_Word\n";
    constexpr int kRuns = 6;
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> runs;
    // All the processes are started before the first is waited for; waiting inside this loop would
    // run them one after the other and test nothing.
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(VINDRAL_CLI_PATH, {"run", "--program-dir", dir.path(), "--report-dir",
                                              reports.path(), "-"});
        runs.back()->write(script);
        runs.back()->closeWriteChannel();
    }
    for (auto& p : runs) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    // 6 runs with 4 reports each make 24 files. A replaced report would make fewer; hidden files
    // are counted too, so a temporary file left behind would make more.
    EXPECT_EQ(QDir(reports.path()).entryList(QDir::Files | QDir::Hidden).size(), kRuns * 4);
}

// Past the file size limit the journal and the report are refused with the
// system's reason; the program goes on, and no part-written file is left.
TEST(Cli, WritesPastTheFileSizeLimitAreRefusedWithTheReason)
{
    // A process that writes past its file size limit is by default ended by a signal. Getting the
    // status 3 and a message shows that the program survives the limit and handles the failed
    // write itself. The limit concerns files, so the state printed to the pipe is not cut.
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    QTemporaryDir out;
    QByteArray script = "choose Cmb_TipVR Клапаны\nchoose Cmb_VidVR \"Клапан К 200\"\n"
                        "choose Cmb_Tprzmr d200\n";
    // Forty calculations with flows from 100 to 139 fill the journal, so that saving it needs more
    // than the 1 KiB allowed.
    for (int i = 0; i < 40; ++i)
        script += "type TxtBx_L_BS " + QByteArray::number(100 + i) + "\nclick Cmd_Start\n";
    const QString journal = out.filePath("журнал.txt");
    script += "click Cmd_Word\ndump\nsave-journal \"" + journal.toUtf8() + "\"\n";
    const CliRun saved = cliLimited(
        1, {"run", "--program-dir", dir.path(), "--report-dir", out.path(), "-"}, script);
    // The 3 comes from `save-journal`. The report failed earlier, but as a message in the window,
    // so the script went on to the dump and the save.
    EXPECT_EQ(saved.exitCode, 3) << saved.err.toStdString();
    // More than 40 rows means the header and all forty calculations. If some had been refused, the
    // journal might have fitted within the limit.
    ASSERT_GT(QJsonDocument::fromJson(saved.out.toUtf8())["journal"].toArray().size(), 40);
    const QString tooLarge = "файл больше, чем разрешено системой";
    // `save-journal` is the script's last line, so the number of newlines is its line number: 3
    // choices, 80 lines from the loop, then the click, the dump and the save make 86.
    EXPECT_TRUE(saved.err.startsWith(
        QString("line %1: Журнал не сохранен в файл «").arg(script.count('\n')) + journal + "»: "))
        << saved.err.toStdString();
    EXPECT_TRUE(saved.err.contains(tooLarge)) << saved.err.toStdString();
    const QJsonArray messages = QJsonDocument::fromJson(saved.out.toUtf8())["messages"].toArray();
    ASSERT_FALSE(messages.isEmpty()) << saved.out.toStdString();
    const QString report = messages.last().toObject()["text"].toString();
    EXPECT_TRUE(report.startsWith("Отчет не создан. Не удалось записать файл отчета в папке"))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(tooLarge)) << report.toStdString();
    // Reports and journal go to the same folder, so one listing covers both. Hidden files are
    // included because a part-written temporary file may have a name starting with a dot.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Nothing the program reads at start-up waits on a FIFO or reads a device
// without end: the norm file is refused, the program starts.
TEST(Cli, ANormFileThatIsNoFileIsRefusedAtOnce)
{
    // Opening a FIFO that nobody writes to blocks, and /dev/zero can be read without end. A
    // program that opened either as an ordinary file would be stopped by cli() after its time
    // limit, and the status would be -2 instead of 0. The device is reached through a symbolic
    // link, so the kind of the link's target has to be looked at.
    for (const char* kind : {"fifo", "device"}) {
        SCOPED_TRACE(kind);
        ProgramDir dir;
        dir.addStandardPictures();
        dir.writeCatalog(catalog());
        QDir(dir.path()).mkpath("norms");
        const QString norms = dir.path() + "/norms/normy.txt";
        if (QString(kind) == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(norms).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link("/dev/zero", norms));
        const CliRun r = cli({"run", "--program-dir", dir.path(), "-"}, "norms on\ndump\n");
        // The refusal concerns the norm check alone: the script goes on to its `dump`, and the
        // reason is the single message in that state.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonArray messages = QJsonDocument::fromJson(r.out.toUtf8())["messages"].toArray();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].toObject()["text"].toString().startsWith(
            "Файл норм \"" + norms + "\": это не обычный файл."));
    }
}

// What reaches the terminal is whole and holds no terminal controls: a NUL
// in a script word no longer ends the message, an escape sequence in the
// catalog is shown, not obeyed.
TEST(Cli, MessagesAreWholeAndShowControlCharacters)
{
    ProgramDir dir;
    dir.addStandardPictures();
    std::vector<Record> recs = catalog();
    recs[1].model = QString("Решетка \x1b[2J Р 1");
    // The name stands in the record and in its row; both are changed, so that the escape sequence
    // is the one unusual thing about this entry.
    recs[1].rows[0].set(layout::kModelName, recs[1].model);
    dir.writeCatalog(recs);
    // The script holds a NUL, so it is kept as an array and passed with its size; as a plain C
    // string it would end after "Cmd_". The -1 leaves out the terminator the compiler adds.
    static const char kScript[] = "click Cmd_\0Nothing\x07\n";
    const CliRun bad =
        cli({"run", "--program-dir", dir.path(), "-"}, QByteArray(kScript, sizeof kScript - 1));
    EXPECT_EQ(bad.exitCode, 2);
    // The whole text is compared, so everything after the NUL, down to the closing newline, has to
    // be there.
    EXPECT_EQ(bad.err, "line 1: unknown control Cmd_\\x00Nothing\\x07\n");

    const CliRun check = cli({"check", "--program-dir", dir.path()});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    // The raw bytes are searched, before any decoding, since they are what a terminal would
    // receive.
    EXPECT_FALSE(check.bytes.contains('\x1b'));
    EXPECT_TRUE(check.out.contains("\"Решетка \\x1B[2J Р 1\"")) << check.out.toStdString();
}

// A schedule's texts reach the terminal as shown text, on both outputs:
// a room name that sets the terminal's title, a value that clears the screen.
TEST(Cli, ImportRoomsShowsTheSchedulesControlCharacters)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    // The first room's name holds a sequence that sets a terminal's title and is quoted because of
    // the semicolon inside it. The second room's flow has a sequence in the middle of the number,
    // so it cannot be read as one.
    dir.writeFile("rooms.csv", "Номер;Наименование;L;Количество\n"
                               "101;\"Офис \x1b]0;взлом\x07\";450;1\n"
                               "102;Склад;1\x1b[2J0;1\n");
    const QString folder = dir.path() + "/";
    // --skip-bad lets the import go on past the unreadable flow and end with 0. The good room is
    // then listed on standard output and the bad value quoted on standard error, so one run tries
    // both streams.
    const CliRun r =
        cli({"import-rooms", "--program-dir", dir.path(), "--locale", "ru_RU", "--type", "Решетки",
             "--model", "Решетка Р 1", "--skip-bad", folder + "rooms.csv", folder + "p.vindral"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("101 Офис \\x1B]0;взлом\\x07: Решетка Р 1 "))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("«1\\x1B[2J0»")) << r.err.toStdString();
    for (const QString& shown : {r.out, r.err}) {
        EXPECT_FALSE(shown.contains(QChar(0x1b)));
        EXPECT_FALSE(shown.contains(QChar(0x07)));
    }
}

// The areas grow from 0.01 to 0.03, so the pressure loss falls from size to size and a limit of
// 300 Pa can part them: 100x100 is above it, 200x100 is the first to keep it.
TEST(Cli, SizesPrintsTheTableOfTheStateTheScriptReaches)
{
    ProgramDir dir;
    dir.addStandardPictures();
    Record grille = listModel("Решетка Т", "Решетки", {"А", "", "", "", "", ""},
                              {"100x100", "200x100", "300x100"});
    const char* const area[] = {"0.01", "0.02", "0.03"};
    for (int i = 0; i < 3; ++i)
        grille.rows[i].set(layout::kOutletArea, area[i]).set(layout::kRefArea, area[i]);
    dir.writeCatalog({grille});
    // No size is chosen in the script; `sizes` calculates a row for every size of the model.
    const QByteArray pick = "choose Cmb_TipVR Решетки\nchoose Cmb_VidVR \"Решетка Т\"\n";

    const CliRun r = cli(
        {"sizes", "--program-dir", dir.path(), "--locale", "ru_RU", "--max-dp", "300", "-"}, pick);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject t = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(t["model"], "Решетка Т");
    EXPECT_EQ(t["scheme"], "А");
    EXPECT_EQ(t["entry"], "list");
    EXPECT_EQ(t["limits"].toObject()["dp"], 300);
    const QJsonArray rows = t["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject()["size"], "100x100");
    // The largest loss is above the limit; the next size is the smallest that keeps it.
    EXPECT_EQ(rows[0].toObject()["fits"], false);
    // `best` is an index from 0 into the rows, so 1 is the size 200x100, and the same row carries
    // the mark itself.
    EXPECT_EQ(t["best"], 1);
    EXPECT_EQ(rows[1].toObject()["best"], true);

    // A row holds what "Считай!" shows for its size.
    const CliRun single = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "-"},
                              pick + "choose Cmb_Tprzmr 200x100\nclick Cmd_Start\n");
    const QJsonObject controls =
        QJsonDocument::fromJson(single.out.toUtf8())["controls"].toObject();
    // The table holds the texts the window shows and not separately rounded numbers, so equality
    // can be asked for exactly.
    EXPECT_EQ(rows[1].toObject()["dp"], controls["TxtBx_p"].toObject()["text"]);
    EXPECT_EQ(rows[1].toObject()["vx"], controls["TxtBx_Vx"].toObject()["text"]);

    const CliRun csv = cli({"sizes", "--csv", "--program-dir", dir.path(), "--locale", "ru_RU",
                            "--max-dp", "300", "-"},
                           pick);
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    ASSERT_TRUE(csv.bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the byte order mark are skipped, and the empty part after the last line
    // end is dropped, which leaves the header and three sizes. The header shifts the rows by one:
    // lines[2] is rows[1] of the JSON.
    const QStringList lines = QString::fromUtf8(csv.bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Типоразмер;ΔP, Па;Vx, м/с;")) << lines[0].toStdString();
    EXPECT_EQ(lines[2].split(';')[0], "200x100");
    EXPECT_EQ(lines[2].split(';')[6], "наименьший");

    // Without a limit no row is marked: none fits, none is the best, and the
    // CSV leaves "Подходит" empty.
    const CliRun open = cli({"sizes", "--program-dir", dir.path(), "--locale", "ru_RU", "-"}, pick);
    ASSERT_EQ(open.exitCode, 0) << open.err.toStdString();
    const QJsonObject u = QJsonDocument::fromJson(open.out.toUtf8()).object();
    // Without a limit there is no best size at all: the key is null and not the index of the first
    // or the largest row.
    EXPECT_TRUE(u["best"].isNull());
    for (const QJsonValue& row : u["rows"].toArray())
        EXPECT_EQ(row.toObject()["fits"], false);
    const CliRun openCsv =
        cli({"sizes", "--csv", "--program-dir", dir.path(), "--locale", "ru_RU", "-"}, pick);
    const QStringList openLines =
        QString::fromUtf8(openCsv.bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(openLines.size(), 4);
    // The seventh column is empty for every row. value(6) gives an empty string for a row that is
    // too short as well, so this does not check the number of columns.
    for (const QString& l : openLines.mid(1))
        EXPECT_EQ(l.split(';').value(6), "") << l.toStdString();

    // A call that `sizes` must refuse. The first three have a wrong option and give 2; the last
    // has correct options, but its script chooses no model, and gives 4.
    struct Bad {
        QStringList args;
        QByteArray script;
        int exitCode;
        const char* says;
    };
    // "100:200" lacks the step; "100:50:10" has all three parts, but its end lies below its start.
    const Bad bad[] = {
        {{"--max-dp", "много"}, pick, 2, "не является числом"},
        {{"--range-a", "100:200"}, pick, 2, "FROM:TO:STEP"},
        {{"--range-length", "100:50:10"}, pick, 2, "меньше значения «от»"},
        {{}, "dump\n", 4, "не выбран"},
    };
    for (const Bad& b : bad) {
        // The options under test go before the final "-", which names the script on standard
        // input.
        const CliRun e =
            cli(QStringList{"sizes", "--program-dir", dir.path(), "--locale", "ru_RU"} + b.args +
                    QStringList{"-"},
                b.script);
        EXPECT_EQ(e.exitCode, b.exitCode) << b.args.join(' ').toStdString();
        EXPECT_TRUE(e.err.contains(b.says)) << e.err.toStdString();
    }
}

TEST(Cli, QuotedWords)
{
    QStringList w;
    ASSERT_TRUE(vindral::cli::splitWords(R"(type  Txt_Titl "a \"b\" \\ c" "")", &w));
    EXPECT_EQ(w, QStringList({"type", "Txt_Titl", R"(a "b" \ c)", ""}));
}

// Several faults are put into one catalog, and each must be reported without hiding the others.
// Finding them does not fail the command, so the status stays 0; a catalog that cannot be read at
// all gives 1.
TEST(Cli, CheckSummarisesAndReportsProblems)
{
    ProgramDir dir;
    dir.addStandardPictures();
    std::vector<Record> recs = catalog();
    recs[0].page = "ftp://example.test";
    // The unknown code "Q" gets a remark of its own and is left out of the schemes in the summary,
    // which lists А alone for this model.
    recs[1].rows[0].set(layout::schemeCode(1, Scheme::B), "Q");
    recs[3].rows.push_back(recs[3].rows[0]);
    // Two rows of one record now disagree about the model's name, and the field where they differ
    // has to be named.
    recs[3].rows[1].set(layout::kModelName, "Другое имя");
    // This record brings two faults: it repeats the name and type of record 2, and its third row
    // repeats the size "s" of the first. Reported numbers count from 1, so recs[4] is record 5.
    recs.push_back(listModel("Решетка Р 1", "Решетки", {"А", "", "", "", "", ""}, {"s", "t", "s"}));
    dir.writeCatalog(recs);
    const CliRun r = cli({"check", "--program-dir", dir.path()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("записей 5")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        "\"Решетка Р 1\" тип \"Решетки\", размер: список, строк 1, схемы 1: А; 2: -"));
    EXPECT_TRUE(r.out.contains("нет рисунка jpg/pic.jpg"));
    EXPECT_TRUE(r.out.contains("не http(s): \"ftp://example.test\""));
    EXPECT_TRUE(r.out.contains(
        QString("поле %1: неизвестный код схемы \"Q\"").arg(layout::schemeCode(1, Scheme::B))));
    EXPECT_TRUE(r.out.contains(QString("поле %1 различается").arg(layout::kModelName)));
    EXPECT_TRUE(
        r.out.contains("запись 5 \"Решетка Р 1\": то же имя модели того же типа, что у записи 2"));
    EXPECT_TRUE(r.out.contains("запись 5 \"Решетка Р 1\", строка 3: типоразмер \"s\" повторяется"));

    ProgramDir broken;
    // A row of three fields is too short to be a catalog row.
    broken.writeCatalog(QByteArray("header\r\n1,2,3\r\n"));
    const CliRun b = cli({"check", "--program-dir", broken.path()});
    EXPECT_EQ(b.exitCode, 1);
}

TEST(Cli, ReportIsWrittenToTheReportDirAndShownInTheDump)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(catalog());
    QTemporaryDir reports;
    // The first `dump` comes before any report, so the same run shows the `report` key both as
    // null and filled in.
    const QString script = "choose Cmb_TipVR Решетки\n"
                           "choose Cmb_VidVR \"Решетка Р 1\"\n"
                           "choose Cmb_Tprzmr 200x100\n"
                           "dump\n"
                           "type Txt_Titl \"Офис: 2 этаж\"\n"
                           "click Cmd_Word\n"
                           "dump\n";
    const CliRun r = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "--report-dir",
                          reports.path(), "-"},
                         script.toUtf8());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList states = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(QJsonDocument::fromJson(states[0].toUtf8()).object()["report"].isNull());

    const QJsonObject s = QJsonDocument::fromJson(states[1].toUtf8()).object();
    const QJsonObject report = s["report"].toObject();
    const QString file = report["file"].toString();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(reports.path()).absolutePath());
    // The colon of the title becomes "_" in the file name, while the paragraph inside the report,
    // compared below, keeps it.
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Офис_ 2 этаж ")) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(report["header_picture"], "jpg/shapka.png");
    const QJsonArray paragraphs = report["paragraphs"].toArray();
    ASSERT_GT(paragraphs.size(), 5);
    // The whole object is compared, so a key added to a paragraph fails here too. A text paragraph
    // has a null picture; the picture paragraph after it has an empty text instead.
    EXPECT_EQ(paragraphs[1].toObject(), (QJsonObject{{"text", "Офис: 2 этаж"},
                                                     {"picture", QJsonValue()},
                                                     {"size", 16},
                                                     {"bold", true},
                                                     {"underline", true},
                                                     {"align", "center"}}));
    EXPECT_EQ(paragraphs[3].toObject()["picture"], "jpg/pic.jpg");
    EXPECT_EQ(paragraphs[3].toObject()["text"], "");
    EXPECT_EQ(paragraphs[4].toObject()["text"], "Воздухораспределитель: Решетка Р 1 200x100");
    EXPECT_EQ(paragraphs.last().toObject()["align"], "left");
    // The run came first (its journal row), then the fixture's stand-in
    // pictures were reported as unreadable.
    EXPECT_EQ(s["journal"].toArray().size(), 2);
    const QJsonArray messages = s["messages"].toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].toObject()["text"].toString().contains("shapka.png"));
}

} // namespace

// One catalog serves all the runs here, made so that a size which cannot be calculated stands
// between two that can. The JSON, the three file formats, the norm limit and the failures all have
// to treat that gap alike.
TEST(Cli, ChartWritesItsFilesAndPutsThePointsInTheDump)
{
    ProgramDir dir;
    dir.addStandardPictures();
    Record grille = listModel("Решетка Т", "Решетки", {"А", "", "В", "", "", ""},
                              {"100x100", "200x100", "300x100"});
    // The middle size has no outlet area: refused at every flow.
    const char* const area[] = {"0.01", "0", "0.03"};
    for (int i = 0; i < 3; ++i)
        grille.rows[i].set(layout::kOutletArea, area[i]).set(layout::kRefArea, "0.02");
    dir.writeCatalog({grille});
    QTemporaryDir out;
    const QByteArray pick = "choose Cmb_TipVR Решетки\nchoose Cmb_VidVR \"Решетка Т\"\n"
                            "choose Cmb_Tprzmr 100x100\ntype TxtBx_Ish_L 800\n";
    // The same chart is written three times in one run, and the file's ending decides the format.
    const QString svgPath = out.filePath("c.svg"), pngPath = out.filePath("c.png"),
                  csvPath = out.filePath("c.csv");
    const CliRun r = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "-"},
                         pick + "chart " + svgPath.toUtf8() + "\nchart " + pngPath.toUtf8() +
                             "\nchart " + csvPath.toUtf8() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject c = QJsonDocument::fromJson(r.out.toUtf8())["chart"].toObject();
    const QJsonArray flows = c["flows"].toArray();
    // The typed flow of 800 m³/h gives a range from half to double that value: 31 flows from 400
    // to 1600.
    ASSERT_EQ(flows.size(), 31);
    EXPECT_EQ(flows.first().toDouble(), 400);
    EXPECT_EQ(flows.last().toDouble(), 1600);
    EXPECT_EQ(c["velocity_kind"], "jet");
    EXPECT_EQ(c["point"].toObject()["L"], 800);
    const QJsonObject limits = c["limits"].toObject();
    // The three keys must be present and null. Reading a missing key would not give null but
    // undefined, and contains() tells a reader of the test which of the two went wrong.
    for (const char* k : {"dP", "velocity", "LpA"})
        EXPECT_TRUE(limits.contains(k) && limits[k].isNull()) << k;
    const QJsonArray sizes = c["sizes"].toArray();
    ASSERT_EQ(sizes.size(), 3);
    for (const QJsonValue& v : sizes) {
        const QJsonObject s = v.toObject();
        SCOPED_TRACE(s["size"].toString().toStdString());
        EXPECT_EQ(s["fits"], false); // no limit given
        // The refused size has 31 entries like the others, so the same index means the same flow
        // in every list.
        EXPECT_EQ(s["dP"].toArray().size(), 31);
        EXPECT_EQ(s["velocity"].toArray().size(), 31);
        EXPECT_EQ(s["dtx"].toArray().size(), 31); // not isothermal
        EXPECT_TRUE(s["LpA"].isNull());           // no acoustic inputs
    }
    // The refused size: no value anywhere, none drawn as 0.
    for (const char* k : {"dP", "velocity", "dtx"})
        for (const QJsonValue& v : sizes[1].toObject()[k].toArray())
            EXPECT_TRUE(v.isNull()) << k;
    for (const QJsonValue& v : sizes[0].toObject()["dP"].toArray())
        EXPECT_GT(v.toDouble(), 0);
    // The loss grows with the flow.
    const QJsonArray loss = sizes[2].toObject()["dP"].toArray();
    EXPECT_LT(loss.first().toDouble(), loss.last().toDouble());

    // The files: an SVG that parses and names its axes, a PNG, the points.
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = svg.readAll();
    QXmlStreamReader xml(svgBytes);
    QString drawn, desc;
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText also consumes the closing tag, so the description does not get into
        // `drawn`. The two have to stay apart, or the check of the drawn text would find its words
        // in the description.
        if (xml.isStartElement() && xml.name() == u"desc")
            desc = xml.readElementText();
        else if (xml.isCharacters())
            drawn += xml.text();
    }
    // atEnd() is also true after a parse error, so the end of the loop alone does not show that
    // the SVG is well formed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Drawn as runs of one script each, and named whole in the description.
    for (const char* title : {"L0, м³/ч", "ΔP, Па", "Vx (скорость струи), м/с", "Δtx, °C"})
        EXPECT_TRUE(desc.contains(title)) << title;
    for (const char* run : {"м³/ч", "скорость струи", "Па"})
        EXPECT_TRUE(drawn.contains(run)) << run;
    const QImage png(pngPath);
    // A file that cannot be decoded as a picture gives a null image, so this checks the contents
    // and not just that a file is there.
    EXPECT_FALSE(png.isNull());
    EXPECT_GT(png.width(), 500);
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // A header and one line for each size and flow: 1 + 3 · 31 = 94.
    ASSERT_EQ(lines.size(), 1 + 3 * 31);
    EXPECT_EQ(lines[0], "Типоразмер;L0, м³/ч;ΔP, Па;Vx (скорость струи), м/с;Δtx, °C;Подходит");
    EXPECT_EQ(lines[32].section(';', 0, 2), "200x100;400;"); // refused: empty, not 0

    // Scheme В names its velocity; isothermal, no Δtx.
    const CliRun v = cli({"run", "--program-dir", dir.path(), "--locale", "en_US", "-"},
                         pick + "click Opt_ShV\ntype TxtBx_Ish_t0 22\nchart\n");
    ASSERT_EQ(v.exitCode, 0) << v.err.toStdString();
    const QJsonObject cv = QJsonDocument::fromJson(v.out.toUtf8())["chart"].toObject();
    // Scheme В was chosen with the same model and flow, and the kind of velocity follows the
    // scheme: "jet" before, "reverse" here.
    EXPECT_EQ(cv["velocity_kind"], "reverse");
    // Without a temperature difference the whole list is null. That differs from the refused size
    // above, which has a list with a null for each flow.
    EXPECT_TRUE(cv["sizes"].toArray()[0].toObject()["dtx"].isNull());

    // While the norm check is on, its velocity limit is drawn and fits count it.
    dir.writeFile("norms/normy.txt", shippedNorms());
    const CliRun n = cli({"run", "--program-dir", dir.path(), "--locale", "ru_RU", "-"},
                         pick + "norms on\nnorms vx 50\nchart\n");
    ASSERT_EQ(n.exitCode, 0) << n.err.toStdString();
    const QJsonObject cn = QJsonDocument::fromJson(n.out.toUtf8())["chart"].toObject();
    // The norm's limit is kept apart from the limits a user gives: the velocity has 50 here and is
    // still null under `limits`.
    EXPECT_EQ(cn["norm_limits"].toObject()["velocity"].toDouble(), 50);
    EXPECT_TRUE(cn["limits"].toObject()["velocity"].isNull());
    // Every calculated size keeps 50 m/s; the refused one fits nothing.
    const QJsonArray ns = cn["sizes"].toArray();
    ASSERT_EQ(ns.size(), 3);
    EXPECT_EQ(ns[0].toObject()["fits"], true);
    EXPECT_EQ(ns[1].toObject()["fits"], false);
    EXPECT_EQ(ns[2].toObject()["fits"], true);

    // Without a chart action the dump has no chart; errors stop the run.
    const CliRun none = cli({"run", "--program-dir", dir.path(), "-"}, pick);
    // The key is left out altogether, so a script that asks for no chart prints the same state as
    // before.
    EXPECT_FALSE(QJsonDocument::fromJson(none.out.toUtf8()).object().contains("chart"));
    struct Bad {
        QByteArray script;
        int exitCode;
        const char* says;
    };
    // The status tells the kinds of failure apart: 4 when there is nothing to calculate, because
    // no device is chosen or the flow is no number, 3 when the file cannot be written or has an
    // unsupported ending, and 2 for a wrong number of arguments.
    const Bad bad[] = {
        {"chart\n", 4, "не выбран"},
        {pick + "chart " + out.filePath("c.txt").toUtf8() + "\n", 3, "PNG, SVG или CSV"},
        {pick + "chart " + out.filePath("no/such/c.png").toUtf8() + "\n", 3, "не записан"},
        {pick + "chart a.png b.png\n", 2, "at most 1"},
        {pick + "type TxtBx_Ish_L abc\nchart\n", 4, "abc"},
    };
    for (const Bad& b : bad) {
        const CliRun e = cli({"run", "--program-dir", dir.path(), "-"}, b.script);
        EXPECT_EQ(e.exitCode, b.exitCode) << b.script.toStdString();
        EXPECT_TRUE(e.err.contains(b.says)) << e.err.toStdString();
    }

    // `sizes --chart` writes the chart beside the table.
    const CliRun s = cli({"sizes", "--program-dir", dir.path(), "--chart", out.filePath("s.csv"),
                          "--max-dp", "300", "-"},
                         pick);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    // The chart goes to its own file, and standard output still carries the table as JSON, which
    // the next check reads.
    EXPECT_TRUE(QFile::exists(out.filePath("s.csv")));
    EXPECT_EQ(QJsonDocument::fromJson(s.out.toUtf8())["model"], "Решетка Т");
}

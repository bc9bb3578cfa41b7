// vindral-cli and the project: script actions, the project in the dump, and
// `vindral-cli project FILE` with its exit statuses.
#include "../form/common.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

using namespace fixture;

namespace {

// What one finished vindral-cli process left behind. The -1 default is no status the tests below
// expect, so a result that was not filled in cannot pass for the success status 0.
struct CliOutput {
    int exitCode = -1;
    QString out, err;
};

// Runs the built vindral-cli with `input` on its standard input and collects status, output and
// errors. The arguments go over as a list with no shell between, so paths with spaces or Cyrillic
// letters arrive whole and need no quoting here. Words inside a script are another matter: the
// script itself has to quote those.
CliOutput cli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(VINDRAL_CLI_PATH, args);
    p.write(input);
    // Closing the channel gives the child its end of file. A script read from "-" ends there; left
    // open, a child that reads to the end would wait until the time ran out.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    // QProcess buffers the two streams apart from each other, so reading them one after the other
    // once the process has ended loses nothing.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The defaults give the catalog a project is first saved with. Calling it again with "7" and false
// gives the same folder a later catalog: Р1 calculates differently and Р2 is gone. The names, the
// schemes А, Б, В and the size 200x100 must stay as they are, since buildScript chooses them by
// text.
std::vector<Record> catalog(const QString& velCoef = "5", bool withSecond = true)
{
    Record a = listModel("Р1", "Решетки", {"А", "Б", "В", "", "", ""}, {"200x100", "300x100"});
    // The coefficient goes into every row, so the result depends on it whichever size a room has.
    for (Row& row : a.rows)
        row.set(layout::velCoef(1), velCoef);
    std::vector<Record> out{a};
    if (withSecond)
        out.push_back(listModel("Р2", "Решетки"));
    return out;
}

// A program folder with a catalog, and the two commands the tests need against it. run() executes
// a script, check() compares a saved project with the catalog; both name the same folder, so a
// test can save a project, rewrite the catalog through `dir` and check the same file again.
// Project files are kept in this folder too.
struct Folder {
    ProgramDir dir;
    explicit Folder(const std::vector<Record>& records = catalog())
    {
        dir.addStandardPictures();
        dir.writeCatalog(records);
    }
    // Builds the path and creates nothing, so a test can also use it to name a file that must be
    // missing, such as none.vindral.
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // The final "-" makes vindral-cli read the script from standard input. Under the default
    // ru_RU, numbers in a script are typed with a decimal comma.
    CliOutput run(const QByteArray& script, const char* locale = "ru_RU") const
    {
        return cli({"run", "--program-dir", dir.path(), "--locale", locale, "-"}, script);
    }
    CliOutput check(const QString& file, const char* locale = "ru_RU") const
    {
        return cli({"project", "--program-dir", dir.path(), "--locale", locale, file});
    }
};

// The program prints one JSON object per line, and a script without `dump` still prints its final
// state, so the last line is the state after the last action. When nothing was printed, value(-1)
// yields an empty string and the result is an empty object: the caller's comparison then fails
// instead of the test program crashing.
QJsonObject lastState(const CliOutput& r)
{
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    return QJsonDocument::fromJson(lines.value(lines.size() - 1).toUtf8()).object();
}

// A control's text in the last printed state.
QString shownText(const CliOutput& r, const char* control)
{
    // A missing key at any step of this chain reads as undefined and ends as an empty string. A
    // test that needs to know that something is shown must therefore compare with a definite text
    // or with "".
    return lastState(r)["controls"].toObject()[control].toObject()["text"].toString();
}

// Two rooms of model Р1 (schemes А and Б), one of Р2, saved.
QByteArray buildScript(const QString& path, const QString& decimal)
{
    QString script("choose Cmb_TipVR Решетки\n"
                   "choose Cmb_VidVR Р1\n"
                   "choose Cmb_Tprzmr 200x100\n"
                   "type TxtBx_Ish_t0 17{D}5\n"
                   "click Cmd_Start\n"
                   "project add 101 \"Холл 1\" 2\n"
                   "click Opt_ShB\n"
                   "type TxtBx_Ish_a 6{D}5\n"
                   "click Cmd_Start\n"
                   "project add 102 Офис\n"
                   "choose Cmb_VidVR Р2\n"
                   "choose Cmb_Tprzmr 200x100\n"
                   "click Cmd_Start\n"
                   "project add 103 Склад 1\n"
                   "project properties Школа Иванова \"\"\n"
                   "project save \"{PATH}\"\n");
    // {D} is replaced first, so the path put in afterwards is not itself searched for it.
    return script.replace("{D}", decimal).replace("{PATH}", path).toUtf8();
}

// The content rule of the file type the package registers, applied as a file
// manager applies it: a <match type="string" value="V" offset="A:B"> holds
// when V starts at an offset from A to B; one of the matches must hold.
bool matchesContentRule(const QByteArray& bytes)
{
    QFile xml(QStringLiteral(VINDRAL_SOURCE_DIR "/packaging/vindral-project.xml"));
    if (!xml.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&xml);
    // Counts the rules seen, so that a file without any <match> is reported as such and not taken
    // for bytes that merely fail to match.
    int matches = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != u"match")
            continue;
        ++matches;
        const auto a = r.attributes();
        // The search below compares plain text. A rule of another type, a number for instance,
        // would need a different comparison, so its appearance fails the test.
        EXPECT_EQ(a.value("type"), u"string");
        const QStringList range = a.value("offset").toString().split(':');
        const QByteArray value = a.value("value").toUtf8();
        // An offset may be a range "A:B" or a single number. For "4" there is no second part, so
        // `to` falls back to the first and both ends are 4.
        const qsizetype from = range[0].toLongLong(), to = range.value(1, range[0]).toLongLong();
        // indexOf gives the first occurrence at or after `from`. If that one already lies beyond
        // `to`, every later one does too, so a single search per rule is enough.
        const qsizetype at = bytes.indexOf(value, from);
        if (at >= 0 && at <= to)
            return true;
    }
    // Reached when no rule held, with the whole XML read, so the count is complete here.
    EXPECT_GT(matches, 0) << "no content rule";
    return false;
}

} // namespace

// The second half moves rooms about, and the expected order follows from each step in turn. From
// 101, 102, 103: duplicating room 1 gives 101, 101, 102, 103; moving room 2 up swaps the two equal
// rooms; deleting room 3 removes 102; renaming room 1 gives 201, 101, 103; moving it down gives
// 101, 201, 103. Room numbers in a script are positions from 1 and shift after every step.
TEST(ProjectCli, ActionsAndTheDump)
{
    Folder f;
    const QString path = f.file("школа.vindral");
    CliOutput r =
        f.run(buildScript(path, ",") + "project load 1\ndump\n"
                                       "project duplicate 1\nproject up 2\nproject delete 3\n"
                                       "project rename 1 201 Зал 4\nproject down 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList states = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(states.size(), 2);
    const QJsonObject first =
        QJsonDocument::fromJson(states[0].toUtf8()).object()["project"].toObject();
    EXPECT_EQ(first["file"].toString(), path);
    // Loading a room into the window after the save does not count as a change to the project.
    EXPECT_EQ(first["modified"], false);
    EXPECT_EQ(first["loaded"], 1);
    EXPECT_EQ(first["name"], "Школа");
    const QJsonArray rooms = first["rooms"].toArray();
    ASSERT_EQ(rooms.size(), 3);
    // The project holds the input as the number 17.5 although 17,5 was typed; the window's text
    // below keeps the comma of the locale.
    EXPECT_EQ(rooms[0]["inputs"]["scheme_inputs"]["t0"], 17.5);
    EXPECT_EQ(rooms[1]["inputs"]["scheme"], "Б");
    EXPECT_EQ(rooms[1]["count"], 1);
    EXPECT_EQ(rooms[2]["inputs"]["model"], "Р2");
    EXPECT_EQ(rooms[0]["status"], "ok");
    // The loaded room is what the window shows.
    const QJsonObject window =
        QJsonDocument::fromJson(states[0].toUtf8()).object()["controls"].toObject();
    EXPECT_EQ(window["TxtBx_Ish_t0"]["text"], "17,5");
    EXPECT_EQ(window["TxtBx_Vx"]["text"], rooms[0]["air"]["velocity"]["text"]);
    // The comparison before this one would also hold if both texts were empty, so a shown velocity
    // is asked for separately.
    EXPECT_NE(window["TxtBx_Vx"]["text"], "");

    const QJsonObject last = lastState(r)["project"].toObject();
    EXPECT_EQ(last["modified"], true);
    QStringList order;
    // Number, name and count are joined into one text per room, so a single comparison checks the
    // order and all three values. The name "Холл 1" has a space of its own: "101 Холл 1 2" is room
    // 101 with count 2.
    for (const QJsonValue& room : last["rooms"].toArray())
        order << room["number"].toString() + " " + room["name"].toString() + " " +
                     QString::number(room["count"].toInt());
    EXPECT_EQ(order, QStringList({"101 Холл 1 2", "201 Зал 4", "103 Склад 1"}));
}

// Saved under one locale, opened under the other: the same rooms in the dump.
TEST(ProjectCli, TheDumpOfRoomsIsTheSameAcrossLocales)
{
    Folder f;
    const QString path = f.file("a.vindral");
    const CliOutput saved = f.run(buildScript(path, ","));
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // The rooms as the saving run printed them. They are compared whole below, results included,
    // not just the inputs.
    const QJsonArray before = lastState(saved)["project"].toObject()["rooms"].toArray();
    for (const char* locale : {"ru_RU", "en_US"}) {
        SCOPED_TRACE(locale);
        const CliOutput opened = f.run(("project open \"" + path + "\"\n").toUtf8(), locale);
        ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
        EXPECT_EQ(lastState(opened)["project"].toObject()["rooms"].toArray(), before);
        // Opening shows that the file reads the same; checking calculates the rooms anew and must
        // agree with the saved results under either locale.
        const CliOutput checked = f.check(path, locale);
        EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
    }
}

// The same project file is checked twice, before and after the catalog is rewritten. Status 0
// means that no room differs, status 5 that at least one changed or can no longer be calculated.
TEST(ProjectCli, ProjectCommandSaysWhatChanged)
{
    Folder f;
    const QString path = f.file("a.vindral");
    ASSERT_EQ(f.run(buildScript(path, ",")).exitCode, 0);
    CliOutput r = f.check(path);
    EXPECT_EQ(r.exitCode, 0);
    // One line per room: what the check found, then the room's totals.
    const QStringList unchanged = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(unchanged.size(), 3) << r.out.toStdString();
    const char* rooms[] = {"101 Холл 1", "102 Офис", "103 Склад"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(unchanged[i].startsWith(QString::fromUtf8(rooms[i]) +
                                            ": без изменений; групп 1, приток "))
            << unchanged[i].toStdString();
        EXPECT_TRUE(unchanged[i].contains(", вытяжка 0 м³/ч, баланс +"))
            << unchanged[i].toStdString();
    }

    // Another coefficient of Р1, and Р2 no longer made.
    f.dir.writeCatalog(catalog("7", false));
    // The velocity coefficient of Р1 went from 5 to 7, so Vx is the first value reported for room
    // 101. Room 103 uses Р2, which the new catalog lacks, and its line has to name that model.
    r = f.check(path);
    EXPECT_EQ(r.exitCode, 5);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("101 Холл 1: изменилось: Vx: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("103 Склад: нет в каталоге")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("Р2"));
}

// A wrong word or number in a script gives status 2, a file that cannot be read or written gives
// 3. In both cases the message begins with the script line that failed.
TEST(ProjectCli, FailuresAndTheirStatuses)
{
    Folder f;
    // The format name is the right one and the version is 7. The message must show the file and
    // that version, so a user can tell a version problem from a damaged file.
    f.dir.writeFile("bad.vindral", "{\"format\": \"vindral-project\", \"version\": 7}");
    CliOutput r = f.check(f.file("bad.vindral"));
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("bad.vindral") && r.err.contains("7")) << r.err.toStdString();
    EXPECT_EQ(f.check(f.file("none.vindral")).exitCode, 3);

    struct Case {
        QByteArray script;
        int status;
        QString says;
    };
    const Case cases[] = {
        {"project load 1\n", 2, "line 1: project load: no room 1"},
        {"project add\nproject delete 2\n", 2, "line 2: project delete: no room 2"},
        {"project rename 1\n", 2, "line 1: project rename takes"},
        {"project fly\n", 2, "line 1: unknown project action fly"},
        {"project add 1 x 0\n", 2, "line 1: project add: the count"},
        {"project save /no/such/folder/a.vindral\n", 3, "line 1: Объект не сохранен"},
        {"project open \"" + f.file("bad.vindral").toUtf8() + "\"\n", 3, "line 1: Файл объекта"},
        {"project import \"" + f.file("none.csv").toUtf8() + "\"\n", 3,
         "line 1: Файл «" + f.file("none.csv") + "» не открывается"},
        {"project import \"" + f.file("names.csv").toUtf8() + "\"\n", 3,
         "line 1: " + f.file("names.csv") + ": В заголовке (строка 1) нет столбца «L»"},
    };
    // The cases above hold just the path, so it is enough that the file exists before the loop. It
    // has no «L» column; none.csv is deliberately not created.
    f.dir.writeFile("names.csv", "Номер;Название\n101;Офис\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        r = f.run(c.script);
        EXPECT_EQ(r.exitCode, c.status);
        EXPECT_TRUE(r.err.startsWith(c.says)) << r.err.toStdString();
    }
    // The project report into a folder that cannot be made (a file is there).
    r = cli({"run", "--program-dir", f.dir.path(), "--locale", "ru_RU", "--report-dir",
             f.file("bad.vindral"), "-"},
            buildScript(f.file("p.vindral"), ",") + "project report\ndump\n");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.startsWith("line 17: Отчет не создан")) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("\"messages\"")) << "the script went on past the failure";
}

// The catalog writes its sizes with the Cyrillic «х»; a user types the Latin
// x or «×», and a file may hold either: the same size every time.
TEST(ProjectCli, ASizeWrittenWithAnotherSignIsTheCatalogsSize)
{
    Folder f({listModel("Р1", "Решетки", {"А", "", "", "", "", ""}, {"200х100", "300х100"})});
    const QString path = f.file("a.vindral");
    // The third spelling combines a capital X with spaces around it, which is why the script puts
    // the size in quotes.
    for (const char* typed : {"200x100", "200×100", "200 X 100"}) {
        SCOPED_TRACE(typed);
        const CliOutput r = f.run(QString("choose Cmb_TipVR Решетки\n"
                                          "choose Cmb_VidVR Р1\n"
                                          "choose Cmb_Tprzmr \"%1\"\n"
                                          "click Cmd_Start\n"
                                          "project add 101 Холл\n"
                                          "project save \"%2\"\n")
                                      .arg(QString::fromUtf8(typed), path)
                                      .toUtf8());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The control shows the catalog's own spelling with the Cyrillic letter, not what was
        // typed.
        EXPECT_EQ(shownText(r, "Cmb_Tprzmr"), "200х100");
    }

    // A file that names the size with a Latin x is opened with the catalog's size.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Makes sure the replacement below has something to replace. Without this, a change in how the
    // file is laid out would leave the bytes as they were and the rest would pass without testing
    // anything.
    ASSERT_TRUE(bytes.contains("\"size\": \"200х100\""));
    bytes.replace("\"size\": \"200х100\"", "\"size\": \"200x100\"");
    f.dir.writeFile("a.vindral", bytes);
    const CliOutput checked = f.check(path);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.startsWith("101 Холл: без изменений; групп 1, "))
        << checked.out.toStdString();
    // One room gives one line: the other spelling of the size adds no remark to the output.
    EXPECT_EQ(checked.out.count('\n'), 1);
    const CliOutput loaded = f.run(("project open \"" + path + "\"\nproject load 1\n").toUtf8());
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_EQ(shownText(loaded, "Cmb_Tprzmr"), "200х100");
    // A velocity is shown, so the size was not just displayed but found in the catalog and
    // calculated.
    EXPECT_NE(shownText(loaded, "TxtBx_Vx"), "");
}

// A project file without its suffix is still a project for a file manager:
// the rule finds what the program writes, whatever the project's texts.
TEST(ProjectCli, ASavedProjectMatchesTheFileTypesContentRule)
{
    Folder f;
    const QString path = f.file("a.vindral");
    // 300 letters of two bytes each in UTF-8 put 600 bytes of the user's own text into the file.
    // If what the rule looks for stood after that text, it would move out of reach of a rule for
    // the first bytes.
    const QString author(300, QChar(u'Ж'));
    const CliOutput r = f.run(("choose Cmb_TipVR Решетки\nchoose Cmb_VidVR Р1\n"
                               "choose Cmb_Tprzmr 200x100\nclick Cmd_Start\nproject add 101\n"
                               "project properties Школа " +
                               author + " \"\"\nproject save \"" + path + "\"\n")
                                  .toUtf8());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(matchesContentRule(bytes)) << bytes.left(200).toStdString();
    // The rule looks at the start only: the same text further in is no project.
    EXPECT_FALSE(matchesContentRule(QByteArray(200, ' ') + bytes));
}

// `project load` over a calculation not put in names the two answers; each
// answer does what the window's question would, and a room without a
// device is refused with the message of «Считай!».
TEST(ProjectCli, LoadingOverAChangedCalculationTakesAnAnswer)
{
    Folder f;
    const QByteArray rooms = "choose Cmb_TipVR Решетки\nchoose Cmb_VidVR Р1\n"
                             "choose Cmb_Tprzmr 200x100\ntype TxtBx_Ish_t0 18\nclick Cmd_Start\n"
                             "project add\ntype TxtBx_Ish_t0 16\nclick Cmd_Start\nproject add\n"
                             "project load 1\ntype TxtBx_Ish_t0 14\n";
    CliOutput r = f.run(rooms + "project load 2\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("line 12: project load: the window holds a calculation"))
        << r.err.toStdString();
    // The message must spell out a complete command the user can copy, room number included.
    EXPECT_TRUE(r.err.contains("project load 2 put")) << r.err.toStdString();

    struct Case {
        const char* answer;
        double room1; // t0 of room 1 afterwards
    };
    // "put" stores the window's 14 in room 1 before leaving it, "discard" leaves the 18 that was
    // there. Either way room 2 is loaded afterwards and the window shows its 16.
    for (const Case& c : {Case{"put", 14}, Case{"discard", 18}}) {
        SCOPED_TRACE(c.answer);
        r = f.run(rooms + "project load 2 " + c.answer + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject state = lastState(r);
        const QJsonObject project = state["project"].toObject();
        EXPECT_EQ(project["loaded"], 2);
        EXPECT_EQ(project["rooms"].toArray().at(0)["inputs"]["scheme_inputs"]["t0"], c.room1);
        EXPECT_EQ(state["controls"]["TxtBx_Ish_t0"]["text"], "16");
    }
    EXPECT_EQ(f.run(rooms + "project load 2 keep\n").exitCode, 2);

    // Only a type is chosen, so there is no device. Both `project add` and `project put` are
    // refused with a message, the run still ends with status 0, and no room appears.
    r = f.run("choose Cmb_TipVR Решетки\nproject add\nproject put\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject state = lastState(r);
    EXPECT_TRUE(state["project"]["rooms"].toArray().isEmpty());
    const QJsonArray messages = state["messages"].toArray();
    ASSERT_EQ(messages.size(), 2);
    for (const QJsonValue& m : messages) {
        EXPECT_EQ(m["title"], "Исходные данные");
        EXPECT_TRUE(m["text"].toString().startsWith("Воздухораспределитель не выбран"));
    }
}

// `project group add N ROLE 0` is the window's device count, as without a count.
TEST(ProjectCli, AGroupAddedWithCountZeroTakesTheWindowsCount)
{
    Folder f;
    const CliOutput r =
        f.run(buildScript(f.file("a.vindral"), ",") + "project group add 2 extract 0\n"
                                                      "project group add 2 other\n"
                                                      "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Room 2 of the script is rooms[1] here, since the array counts from 0. Its three groups are
    // the one it was added with and the two appended ones.
    const QJsonArray rooms = lastState(r)["project"].toObject()["rooms"].toArray();
    const QJsonArray groups = rooms[1].toObject()["groups"].toArray();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[1].toObject()["role"], "extract");
    // The two new groups are compared with each other and not with a fixed number: the point is
    // that a count of 0 and no count give the same result.
    EXPECT_EQ(groups[1].toObject()["count"], groups[2].toObject()["count"]);
}

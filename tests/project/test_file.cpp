// The project file on its own: what is written reads back the same, a
// damaged, hostile or newer file opens nothing, a killed writer breaks
// nothing, a full disk or a target that is no file is named.
#include "files/files.h"
#include "project/file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vindral;
using namespace vindral::project;

namespace {

// Builds a room with its calculation, air result, acoustic result and verdicts filled in, so a
// round trip has something to lose in each of these parts. The index varies a few values: k = 0
// gives number "200", count 1 and `dtxShown` true, while k = 1 gives "201", count 2 and `dtxShown`
// false. Later tests search the written text for the numbers "201" and "202", so the base of 200
// matters to them.
Room sampleRoom(int k)
{
    Room r;
    r.number = QString::number(200 + k);
    r.name = "Офис «Север», 2-й этаж";
    // Adding one keeps the count at 1 or more for k = 0, because the reader refuses a count of
    // zero.
    r.first().count = k + 1;
    // The remainder keeps the minute valid in large projects: k = 59 gives 9:59 and k = 60 gives
    // 9:00 again. Without it `QTime` would be invalid from k = 60 on.
    r.time = QDateTime(QDate(2026, 12, 1), QTime(9, k % 60, 0));
    r.first().inputs.type = "Решетки";
    r.first().inputs.model = "АМН";
    r.first().inputs.size = "200x100";
    r.first().inputs.jetForm = "0°";
    r.first().inputs.reportTitle = "Расчет «Север»";
    r.first().inputs.scheme = airdist::Scheme::B;
    // The empty fifth input checks that a missing number survives as null and does not come back
    // as 0.
    r.first().inputs.schemeInputs = {6, 4.5, 3.0, 2.8, std::nullopt, -15, 0.1, 20, 16};
    r.first().inputs.isothermal = k % 2;
    r.first().inputs.distances = std::vector<double>{1.7, 2.2};
    r.first().inputs.acousticPanel = true;
    AirResult air;
    air.scheme = airdist::Scheme::B;
    air.loss = {12.0, "12"};
    air.velocity = {0.37, "0,37"};
    // A quantity without a value has to come back without one, along with its empty text.
    air.dtx = {std::nullopt, ""};
    air.dtxShown = k % 2 == 0;
    air.distance = {1.9, "1,9"};
    air.distanceKind = DistanceKind::EntryPoint;
    air.distanceShown = true;
    air.notes = {{"Схема Б", "Струя не достигает зоны"}};
    air.plot = airdist::Plot{
        6,
        3,
        {{airdist::PlotItem::Kind::Line, 0, 0, 1.5, 2.25, std::array<int, 3>{255, 0, 0}, 2, true,
          ""},
         {airdist::PlotItem::Kind::Text, 0.1, 0.2, 0, 0, std::nullopt, 1, false, "X = 1,9"}},
        airdist::PlotMark{1.9, 2.0, "Xв = 1,9 м"}};
    r.first().air = air;
    AcousticResult ac;
    for (size_t i = 0; i < ac.levels.size(); ++i) {
        // The first level has no number, the text "<10" and the kind `Below`. The others carry
        // both forms, so i = 1 gives the value 31 and the text "31".
        ac.levels[i] = {i == 0 ? std::nullopt : std::optional<double>(30 + i),
                        i == 0 ? "<10" : QString::number(30 + i)};
        ac.kinds[i] = i == 0 ? LevelKind::Below : LevelKind::Value;
    }
    r.first().acoustic = ac;
    r.first().normsChecked = true;
    r.first().verdicts = {{"Vx", "0,37", "м/с", "0,5", "within", "в норме", "✓", "СП 60"}};
    return r;
}

// Nothing here depends on the clock or on chance, so two calls with the same count give equal
// projects. The tests rely on that when they compare what was read with a freshly built sample.
Project sampleProject(int rooms)
{
    Project p;
    p.name = "Школа №5";
    p.author = "Иванова";
    // The line break must be escaped in the JSON text, so this note also checks escaping on the
    // way out and back.
    p.note = "две строки\nзаметки";
    p.catalog = {123456, 12, QDateTime(QDate(2019, 3, 1), QTime(10, 30))};
    // The last person has an empty role, which must be kept as an entry and not dropped.
    p.sheet = {"ООО «Вентпроект»",
               "2027-01-ОВ.С",
               "Р",
               "01.27",
               {{"Разраб.", "Иванова"}, {"Проверил", "Петров"}, {"", "без роли"}}};
    for (int k = 0; k < rooms; ++k)
        p.rooms.push_back(sampleRoom(k));
    return p;
}

// The tree comes from the writer's own bytes, so a test that edits it starts from the real format
// and changes just the field it is about.
QJsonObject rootOf(const Project& p)
{
    return QJsonDocument::fromJson(toJson(p)).object();
}

// `QJsonObject` keeps its keys sorted, so "version" lands after "rooms" here, unlike in the
// writer's output, where it stands near the top. The reader must therefore cope with a version
// that follows the rooms.
QByteArray bytesOf(const QJsonObject& o)
{
    return QJsonDocument(o).toJson();
}

} // namespace

// Equality of whole projects covers the fields together, so a field left out of the writer or the
// reader shows up as a difference from the sample. The empty project adds the case of a room list
// with no elements.
TEST(ProjectFile, RoundTripKeepsEveryField)
{
    const Project p = sampleProject(3);
    const Read back = fromJson(toJson(p), "x.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(*back.project, p);

    Project empty;
    const Read none = fromJson(toJson(empty), "e.vindral");
    ASSERT_TRUE(none.project);
    EXPECT_TRUE(none.project->rooms.empty());
}

// An extra key is put at two depths, in the root and in a room. The result must equal the sample,
// so the extras may neither cause an error nor disturb the known fields.
TEST(ProjectFile, UnknownFieldsAreIgnored)
{
    QJsonObject root = rootOf(sampleProject(1));
    root["added_later"] = QJsonObject{{"x", 1}};
    QJsonArray rooms = root["rooms"].toArray();
    QJsonObject room = rooms[0].toObject();
    room["colour"] = "blue";
    // Qt's JSON arrays and objects are values, so `room` and `rooms` are copies. An edit takes
    // effect only when each copy is stored back into its parent, from the inside out.
    rooms[0] = room;
    root["rooms"] = rooms;
    const Read back = fromJson(bytesOf(root), "x.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(*back.project, sampleProject(1));
}

// A field the format gained after its first files may be absent.
TEST(ProjectFile, AFileOlderThanTheReportTitleReads)
{
    QJsonObject root = rootOf(sampleProject(1));
    QJsonArray rooms = root["rooms"].toArray();
    QJsonObject room = rooms[0].toObject();
    QJsonArray groups = room["groups"].toArray();
    QJsonObject group = groups[0].toObject();
    QJsonObject in = group["inputs"].toObject();
    in.remove("report_title");
    group["inputs"] = in;
    groups[0] = group;
    room["groups"] = groups;
    rooms[0] = room;
    root["rooms"] = rooms;
    const Read back = fromJson(bytesOf(root), "old.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(back.project->rooms[0].first().inputs.reportTitle, "");
}

// One above the current version is the smallest step that must be refused. The message has to tell
// the user both the file's version and the one this program reads.
TEST(ProjectFile, NewerVersionIsRefusedNamingBothVersions)
{
    QJsonObject root = rootOf(sampleProject(1));
    root["version"] = kFormatVersion + 1;
    const Read back = fromJson(bytesOf(root), "/tmp/new.vindral");
    EXPECT_FALSE(back.project);
    EXPECT_TRUE(back.error.contains("/tmp/new.vindral"));
    // The two patterns differ in the word's ending as well as in the number, so the file's version
    // cannot pass for the supported one or the other way round.
    EXPECT_TRUE(back.error.contains(QString("версии %1").arg(kFormatVersion + 1)));
    EXPECT_TRUE(back.error.contains(QString("версия %1").arg(kFormatVersion)));
}

// Each row damages a good document in one way. The reader must then return no project and a
// message holding both the path and the expected fragment, which for a bad field is its full path
// with zero-based indexes.
TEST(ProjectFile, DamagedFilesNameTheFileAndTheFault)
{
    const QByteArray good = toJson(sampleProject(2));
    // A fresh sample is built for each edit, so the damage of one row never carries over into the
    // next.
    auto edited = [](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject root = rootOf(sampleProject(2));
        edit(root);
        return bytesOf(root);
    };
    // Copies room i out of the tree, lets the caller change it and stores it back. It is built on
    // `edited`, and `editGroup` below goes one level deeper in the same way.
    auto editRoom = [&](int i, const std::function<void(QJsonObject&)>& edit) {
        return edited([&](QJsonObject& root) {
            QJsonArray rooms = root["rooms"].toArray();
            QJsonObject room = rooms[i].toObject();
            edit(room);
            rooms[i] = room;
            root["rooms"] = rooms;
        });
    };
    // The first group of room i: a calculation's fields.
    auto editGroup = [&](int i, const std::function<void(QJsonObject&)>& edit) {
        return editRoom(i, [&](QJsonObject& room) {
            QJsonArray groups = room["groups"].toArray();
            QJsonObject g = groups[0].toObject();
            edit(g);
            groups[0] = g;
            room["groups"] = groups;
        });
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Some rows damage room 1 and others room 0, so a reader that printed a fixed index in its
    // messages would fail here.
    const Case cases[] = {
        {"empty file", "", "не JSON"},
        {"truncated", good.left(good.size() / 2), "обрезан"},
        {"cut at the last brace", good.left(good.lastIndexOf('}')), "обрезан"},
        {"a list at the top", "[1, 2]", "нет объекта"},
        {"not ours", R"({"rooms": []})", "не является файлом объекта"},
        {"version missing", edited([](QJsonObject& r) { r.remove("version"); }),
         "«version» отсутствует"},
        {"version a text", edited([](QJsonObject& r) { r["version"] = "1"; }),
         "«version» должно быть целым"},
        {"rooms not a list", edited([](QJsonObject& r) { r["rooms"] = 3; }),
         "«rooms» должно быть списком"},
        {"room not an object", edited([](QJsonObject& r) { r["rooms"] = QJsonArray{7}; }),
         "«rooms[0]» должно быть объектом"},
        {"count a text", editGroup(1, [](QJsonObject& r) { r["count"] = "2"; }),
         "«rooms[1].groups[0].count»"},
        {"count zero", editGroup(1, [](QJsonObject& r) { r["count"] = 0; }),
         "«rooms[1].groups[0].count»"},
        {"count fractional", editGroup(0, [](QJsonObject& r) { r["count"] = 1.5; }),
         "«rooms[0].groups[0].count»"},
        {"model missing",
         editGroup(1,
                   [](QJsonObject& r) {
                       QJsonObject in = r["inputs"].toObject();
                       in.remove("model");
                       r["inputs"] = in;
                   }),
         "«rooms[1].groups[0].inputs.model» отсутствует"},
        {"scheme not a letter",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject in = r["inputs"].toObject();
                       in["scheme"] = "Q";
                       r["inputs"] = in;
                   }),
         "«rooms[0].groups[0].inputs.scheme»"},
        {"an input number a text",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject in = r["inputs"].toObject();
                       QJsonObject s = in["scheme_inputs"].toObject();
                       // A decimal comma makes sense in the text shown to a user, but in the file
                       // the number must be a JSON number. The text "0,1" is therefore refused,
                       // not converted.
                       s["L0"] = "0,1";
                       in["scheme_inputs"] = s;
                       r["inputs"] = in;
                   }),
         "«rooms[0].groups[0].inputs.scheme_inputs.L0» должно быть числом или null"},
        {"a distance a text",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject in = r["inputs"].toObject();
                       // One wrong element condemns the list: the message names "distances" as a
                       // whole, not the position of the bad element.
                       in["distances"] = QJsonArray{1.7, "2,2"};
                       r["inputs"] = in;
                   }),
         "«rooms[0].groups[0].inputs.distances» должно быть списком чисел или null"},
        {"loss value a text",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject air = r["air"].toObject();
                       // The text stays a valid string, so the fault can lie only in the value,
                       // and the expected path ends in ".value".
                       air["loss"] = QJsonObject{{"value", "12"}, {"text", "12"}};
                       r["air"] = air;
                   }),
         "«rooms[0].groups[0].air.loss.value»"},
        {"eight levels",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject ac = r["acoustic"].toObject();
                       QJsonArray l = ac["levels"].toArray();
                       // The number of levels is fixed by the result type, so a list that is one
                       // short must be an error and not be padded.
                       l.removeLast();
                       ac["levels"] = l;
                       r["acoustic"] = ac;
                   }),
         "«rooms[0].groups[0].acoustic.levels»"},
        {"role unknown", editGroup(1, [](QJsonObject& g) { g["role"] = "приток"; }),
         "«rooms[1].groups[0].role» должно быть \"supply\", \"extract\" или \"other\""},
        {"no groups", editRoom(0, [](QJsonObject& r) { r["groups"] = QJsonArray{}; }),
         "«rooms[0].groups» должно содержать хотя бы одну группу"},
        {"groups missing", editRoom(1, [](QJsonObject& r) { r.remove("groups"); }),
         "«rooms[1].groups» отсутствует"},
        {"bad time", editRoom(0, [](QJsonObject& r) { r["time"] = "вчера"; }), "«rooms[0].time»"},
        {"velocity kind unknown",
         editGroup(0,
                   [](QJsonObject& r) {
                       QJsonObject air = r["air"].toObject();
                       air["velocity_kind"] = "fast";
                       r["air"] = air;
                   }),
         "«rooms[0].groups[0].air.velocity_kind»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `fromJson` gets the bytes directly, so this path need not exist. It is here to be found
        // again in the message.
        const Read back = fromJson(c.bytes, "/data/Школа.vindral");
        EXPECT_FALSE(back.project);
        EXPECT_TRUE(back.error.contains("/data/Школа.vindral")) << back.error.toStdString();
        EXPECT_TRUE(back.error.contains(QString::fromUtf8(c.says))) << back.error.toStdString();
    }
}

// The failing save goes to a folder that does not exist. The project saved before it must still
// read with its single room, and reading a missing file must name that file too.
TEST(ProjectFile, WriteFailsWithAMessageAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.vindral");
    QString error;
    ASSERT_TRUE(writeFile(sampleProject(1), path, &error));
    EXPECT_FALSE(writeFile(sampleProject(2), dir.filePath("no/such/folder/a.vindral"), &error));
    EXPECT_TRUE(error.contains("no/such/folder/a.vindral"));
    const Read back = readFile(path);
    ASSERT_TRUE(back.project);
    EXPECT_EQ(back.project->rooms.size(), 1u);

    const Read missing = readFile(dir.filePath("none.vindral"));
    EXPECT_FALSE(missing.project);
    EXPECT_TRUE(missing.error.contains("none.vindral"));
}

// A writer killed at random moments, again and again: the file is always
// one of the two projects it alternates between, whole.
TEST(ProjectFile, KilledWriterLeavesOldOrNewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("killed.vindral");
    // The two projects differ in their number of rooms, so they are easy to tell apart. The large
    // one takes longer to write, which gives the kill more chance to land in the middle of a save.
    const Project small = sampleProject(1), big = sampleProject(60);
    QString error;
    // A complete file must exist before the first fork, since a child killed before it finishes
    // any save leaves whatever was there.
    ASSERT_TRUE(writeFile(small, path, &error));
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        // This check must come before the kill: with a failed fork `child` would be -1, and
        // `kill(-1, ...)` signals every process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test code and would not run
            // the rest of the suite a second time. It stops only by the signal.
            for (int k = 0;; ++k)
                writeFile(k % 2 ? small : big, path, nullptr);
        }
        // The pause is between 1 and just under 40 milliseconds, so the rounds hit different
        // stages of a save.
        usleep(useconds_t(QRandomGenerator::global()->bounded(1000, 40000)));
        // SIGKILL cannot be caught, so the writer gets no chance to clean up or to finish what it
        // began.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is read. Otherwise the check could
        // race with a save still under way, and each round would leave a zombie behind.
        waitpid(child, &status, 0);
        const Read back = readFile(path);
        ASSERT_TRUE(back.project) << "round " << round << ": " << back.error.toStdString();
        EXPECT_TRUE(*back.project == small || *back.project == big) << "round " << round;
    }
}

namespace {

// The file is closed when `f` goes out of scope, which flushes its buffer, so the caller can read
// the bytes right after the call. A failed assertion leaves only this helper; the calling test is
// marked as failed but runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What a folder holds besides "." and "..", hidden files too.
QStringList entries(const QString& folder)
{
    // `QDir::System` is needed for FIFOs and broken links, which Qt does not list otherwise. With
    // hidden files included, a leftover temporary file shows up as well.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// `body` in a child process under an address space limit of what it has now
// and `more` bytes; "" when it returned 0.
std::string limitedChild(rlim_t more, const std::function<int()>& body)
{
    // Output still in the buffers would be copied by the fork and printed twice, once by each
    // process.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The current size comes from a line such as "VmSize: 2048 kB". Dropping the seven
        // characters of the label and shifting by 10 bits turns 2048 into 2097152 bytes. If no
        // such line is found, `now` stays 0 and the child gives up with status 10.
        QFile f("/proc/self/status");
        rlim_t now = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    now = rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
        const rlimit l{now + more, now + more};
        if (now == 0 || setrlimit(RLIMIT_AS, &l) != 0)
            _exit(10);
        // The body's result becomes the exit status, so it must be a small number, and it should
        // differ from 10, which stands for a failed setup.
        const int status = body();
        // `_exit` skips the exit handlers inherited from the parent, and it does not flush the
        // standard streams either, so they are flushed by hand first.
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return "no child process";
    // An abort in the child, for example from an uncaught allocation failure, ends up here and is
    // reported by its signal number, not taken for an ordinary refusal.
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return WEXITSTATUS(status) == 0 ? std::string()
                                    : "exit status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

// Whatever lies at the path, reading it ends at once with a reason that
// names the file; the rooms read one by one give what the whole tree gives.
TEST(ProjectFile, HostileFilesAreRefusedNamingTheFileAndWhy)
{
    QTemporaryDir dir;
    const QByteArray good = toJson(sampleProject(3));
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        const char* says;
    };
    // The bytes are captured by value, so the returned function can run later, when the loop
    // reaches its case.
    const auto bytes = [](QByteArray b) {
        return [b](const QString& path) { writeBytes(path, b); };
    };
    // Replaces all occurrences in a copy of the good document. The patterns include line breaks
    // and indentation, so they depend on the writer's layout. If a pattern no longer matches, the
    // file stays good, opens, and the case fails visibly.
    const auto replaced = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = good;
        return bytes(b.replace(from, to));
    };
    QByteArray deep = good;
    // The opening and closing brackets balance, so the text is well formed and only its depth of
    // 100000 is at fault.
    deep.replace("\"rooms\": [",
                 "\"rooms\": [" + QByteArray(100000, '[') + QByteArray(100000, ']') + ",");
    // The first room lacks a field, the last is no JSON: that is the fault,
    // as the whole document shows it.
    QByteArray lackingThenBroken = good;
    // The key with its quotes is seven characters long and so is its replacement, which leaves the
    // colon and the rest in place. Only the first match is changed.
    lackingThenBroken.replace(lackingThenBroken.indexOf("\"model\": "), 7, "\"mode_\"");
    // Number "202" belongs to the third room, as 200 + 2. Removing the colon makes that room
    // invalid JSON, while the first one merely lacks a field.
    lackingThenBroken.replace("\"number\": \"202\"", "\"number\" \"202\"");
    const QString text = QString::fromUtf8(good);
    // The two leading bytes are the little-endian mark. Each UTF-16 unit takes two bytes, hence
    // the doubled size, and the units are copied in the machine's own byte order.
    const QByteArray utf16 =
        "\xff\xfe" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Case cases[] = {
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0); },
         "это не обычный файл"},
        {"a link to /dev/zero",
         [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
         "это не обычный файл"},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); },
         "это папка, а не файл"},
        {"nothing there", [](const QString&) {}, "файл не найден"},
        {"a file past the size limit",
         [](const QString& path) {
             // Sparse: it takes no room on the disk.
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(kMaxFileBytes + 1));
         },
         "файл слишком велик"},
        {"an empty file", bytes(""), "это не JSON или файл обрезан"},
        {"cut inside the rooms", bytes(good.left(good.indexOf("\"rooms\"") + 400)),
         "это не JSON или файл обрезан"},
        {"cut after the rooms", bytes(good.left(good.size() - 3)), "это не JSON или файл обрезан"},
        {"a comma after the last room", replaced("        }\n    ]", "        },\n    ]"),
         "это не JSON или файл обрезан"},
        {"two commas between rooms", replaced("},\n        {", "},,\n        {"),
         "это не JSON или файл обрезан"},
        {"a room lacking a field, a later one no JSON", bytes(lackingThenBroken),
         "это не JSON или файл обрезан"},
        {"a room that is a number", replaced("\"rooms\": [", "\"rooms\": [7,"),
         "поле «rooms[0]» должно быть объектом"},
        {"rooms that are an object", replaced("\"rooms\": [", "\"rooms\": {\"x\": ["),
         "это не JSON или файл обрезан"},
        {"a name that is a number", replaced("\"name\": \"Школа №5\"", "\"name\": 5"),
         "поле «name» должно быть строкой"},
        {"a nesting too deep for the parser", bytes(deep), "это не JSON или файл обрезан"},
        {"a byte that is no UTF-8 in a name", replaced("Школа", "\xff\xfe"),
         "это не JSON или файл обрезан"},
        {"UTF-16 with its byte-order mark", bytes(utf16), "это не JSON или файл обрезан"},
        {"a NUL byte between a room's fields",
         replaced("\"number\": \"201\"", QByteArray("\"number\":") + '\0' + "\"201\""),
         "это не JSON или файл обрезан"},
        {"not a project at all", bytes("{\"rooms\": []}"), "не является файлом объекта Vindral"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name, because the FIFO, the link and the folder of earlier cases
        // stay in place.
        const QString path = dir.filePath(QString("case-%1.vindral").arg(++n));
        c.make(path);
        const Read r = readFile(path);
        EXPECT_FALSE(r.project);
        EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        // Only regular files below the limit are read a second time: opening the FIFO here would
        // block, and the oversized file would be loaded whole. For the rest, parsing the whole
        // tree must give the very same message as reading room by room.
        if (QFileInfo(path).isFile() && QFileInfo(path).size() < kMaxFileBytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(fromJsonTree(f.readAll(), path).error, r.error);
        }
    }
    // A link to a project file reads as the file.
    const QString linked = dir.filePath("linked.vindral");
    writeBytes(dir.filePath("real.vindral"), good);
    ASSERT_TRUE(QFile::link(dir.filePath("real.vindral"), linked));
    const Read viaLink = readFile(linked);
    ASSERT_TRUE(viaLink.project) << viaLink.error.toStdString();
    EXPECT_EQ(*viaLink.project, sampleProject(3));
}

// Texts that look like the document's own brackets, a nested "rooms" key in
// a room, odd spacing: the rooms read one by one are those of the tree.
TEST(ProjectFile, RoomsReadOneByOneAreThoseOfTheWholeDocument)
{
    Project p = sampleProject(3);
    // The name imitates the end of a room and the start of a new list, and it ends in a backslash.
    // A scanner that ignored quotes or escapes would split the rooms in the wrong place.
    p.rooms[0].name = "а\"],\"rooms\": [{\"x\": 1}, \\";
    p.rooms[1].name = "}{][,:";
    QByteArray spaced = toJson(p);
    // Line breaks inside texts are written as escapes, so this changes only the space between
    // tokens and leaves the note as it was.
    spaced.replace("\n", "\r\n\t ");
    QJsonObject root = rootOf(p);
    QJsonArray rooms = root["rooms"].toArray();
    QJsonObject room = rooms[2].toObject();
    // This key lies inside a room, so its contents must not be taken for rooms of the project.
    room["rooms"] = QJsonArray{QJsonObject{{"number", "999"}}};
    rooms[2] = room;
    root["rooms"] = rooms;
    root["zzz_later"] = QJsonArray{QJsonArray{}, QJsonObject{{"rooms", 1}}};
    const QByteArray nested = bytesOf(root);
    // A key spelt with escapes is the same key to the parser.
    QByteArray escaped = toJson(p);
    // The escape stands for the letter "o", so the document now holds the key "rooms" twice, the
    // first time with an empty list. The test does not say which one wins, only that both ways of
    // reading agree.
    escaped.replace("\"note\":", "\"r\\u006foms\": [], \"note\":");
    const QByteArray compact = QJsonDocument(rootOf(p)).toJson(QJsonDocument::Compact);
    for (const QByteArray& bytes : {toJson(p), spaced, nested, compact, escaped}) {
        const Read split = fromJson(bytes, "x.vindral");
        const Read tree = fromJsonTree(bytes, "x.vindral");
        // Both must succeed or both must fail before the projects are compared, since the
        // comparison below reads through both optionals.
        ASSERT_EQ(split.project.has_value(), tree.project.has_value());
        EXPECT_EQ(split.error, tree.error);
        if (split.project) {
            EXPECT_EQ(*split.project, *tree.project);
        }
    }
    // The loop would also accept two equal refusals. This check makes sure that the awkward names
    // really do open and come back unchanged.
    const Read back = fromJson(toJson(p), "x.vindral");
    ASSERT_TRUE(back.project);
    EXPECT_EQ(*back.project, p);
}

// The file is written room by room, and reads as the indented document of
// the whole project: files of earlier versions and of this one look alike.
TEST(ProjectFile, TheFileIsTheIndentedDocument)
{
    // No rooms, one room and several rooms cover the empty list, a list without separators and one
    // with commas between its elements.
    for (int rooms : {0, 1, 4}) {
        SCOPED_TRACE(rooms);
        const QByteArray bytes = toJson(sampleProject(rooms));
        // The format and the version lead; the rest is in the document's own order.
        QJsonObject rest = QJsonDocument::fromJson(bytes).object();
        // The format value is wrapped in an array to have it encoded as JSON, and the array's two
        // brackets are then cut off. `take` also removes both leading keys from `rest`, so they
        // are not expected a second time.
        const QByteArray head =
            "{\n    \"format\": " +
            QJsonDocument(QJsonArray{rest.take("format")})
                .toJson(QJsonDocument::Compact)
                .sliced(1)
                .chopped(1) +
            ",\n    \"version\": " + QByteArray::number(rest.take("version").toInt()) + ",\n";
        // The indented text of `rest` begins with a brace and a line break. These two bytes are
        // dropped because `head` already starts with them.
        EXPECT_EQ(bytes, head + QJsonDocument(rest).toJson(QJsonDocument::Indented).sliced(2));
    }
}

// A target that exists and is no regular file is left as it is; a link to a
// regular file is written through to its target.
TEST(ProjectFile, SavingRefusesWhatIsNoRegularFileAndWritesThroughLinks)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo"), folder = dir.filePath("folder"),
                  toFifo = dir.filePath("to-fifo.vindral");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    const struct {
        QString path;
        const char* says;
    } cases[] = {{fifo, "это не обычный файл"},
                 {toFifo, "это не обычный файл"},
                 {folder, "это папка, а не файл"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(writeFile(sampleProject(1), c.path, &error));
        EXPECT_EQ(error,
                  "Объект не сохранен в файл «" + c.path + "»: " + QString::fromUtf8(c.says) + ".");
    }
    // The FIFO must still be a FIFO: a save that renamed a finished file over it would have
    // replaced it with a regular one.
    struct stat st {};
    ASSERT_EQ(stat(fifo.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The exact listing also shows that the refused saves left no temporary file in the folder.
    EXPECT_EQ(entries(dir.path()), (QStringList{"fifo", "folder", "to-fifo.vindral"}));

    const QString real = dir.filePath("real.vindral"), link = dir.filePath("link.vindral");
    QString error;
    ASSERT_TRUE(writeFile(sampleProject(1), real, &error));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(writeFile(sampleProject(2), link, &error)) << error.toStdString();
    // Replacing the link itself would also produce a readable file, so two things are checked: the
    // link is still a link, and the real file now has two rooms.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const Read back = readFile(real);
    ASSERT_TRUE(back.project);
    EXPECT_EQ(back.project->rooms.size(), 2u);

    // A link whose target does not exist yet: the target is created, the
    // link stays, through a relative link and a chain of them alike.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("sub")));
    const QString relative = dir.filePath("relative.vindral"),
                  chain = dir.filePath("chain.vindral");
    // A relative target counts from the folder that holds the link, not from the working
    // directory, so the writer has to resolve it that way.
    ASSERT_EQ(::symlink("sub/new.vindral", relative.toLocal8Bit().constData()), 0);
    ASSERT_TRUE(QFile::link(relative, chain));
    // The order matters: the first save creates the target, and the second reaches the same file
    // through two links. The different room counts, 1 and 3, prove that the second save arrived
    // there.
    const struct {
        QString path;
        int rooms;
    } dangling[] = {{relative, 1}, {chain, 3}};
    for (const auto& c : dangling) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(writeFile(sampleProject(c.rooms), c.path, &error)) << error.toStdString();
        const Read created = readFile(dir.filePath("sub/new.vindral"));
        ASSERT_TRUE(created.project) << created.error.toStdString();
        EXPECT_EQ(created.project->rooms.size(), size_t(c.rooms));
    }
    EXPECT_TRUE(QFileInfo(relative).isSymLink());
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    // The folder of the target holds the new file alone, so no temporary file stayed behind there.
    EXPECT_EQ(entries(dir.filePath("sub")), QStringList{"new.vindral"});

    // Links that lead to each other are refused and stay links.
    const QString loopA = dir.filePath("a.vindral"), loopB = dir.filePath("b.vindral");
    ASSERT_TRUE(QFile::link(loopB, loopA));
    ASSERT_TRUE(QFile::link(loopA, loopB));
    EXPECT_FALSE(writeFile(sampleProject(1), loopA, &error));
    EXPECT_TRUE(error.contains("символических ссылок")) << error.toStdString();
    EXPECT_EQ(QFileInfo(loopA).symLinkTarget(), loopB);
    EXPECT_EQ(QFileInfo(loopB).symLinkTarget(), loopA);
}

// A disk that takes no more names the reason in Russian: the writer's lower
// layer on a device that is always full, and the whole save past the file
// size limit, which leaves the old file and no temporary one.
TEST(ProjectFile, AFullDiskIsNamedAndTheOldFileStays)
{
    // On Linux this device fails each write with ENOSPC, which gives a full disk without filling
    // one.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(files::writeAll(full, toJson(sampleProject(1))), ENOSPC);
    ::close(full);
    EXPECT_EQ(files::systemReason(ENOSPC), "на диске нет места");

    QTemporaryDir dir;
    const QString path = dir.filePath("a.vindral");
    QString error;
    ASSERT_TRUE(writeFile(sampleProject(1), path, &error));
    // The old size sets the limit below, so it has to be taken before the limit changes.
    const qint64 before = QFileInfo(path).size();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A hundred bytes above the one-room file is too little for five rooms, so the save must hit
    // the limit. Only the soft limit is lowered, which lets the test raise it again afterwards.
    small.rlim_cur = rlim_t(before + 100);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = writeFile(sampleProject(5), path, &error);
    // The limit and the handler are put back before the result is checked, so that a failing check
    // cannot leave the following tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error,
              "Объект не сохранен в файл «" + path + "»: файл больше, чем разрешено системой.");
    const Read back = readFile(path);
    ASSERT_TRUE(back.project);
    EXPECT_EQ(*back.project, sampleProject(1));
    EXPECT_EQ(entries(dir.path()), QStringList{"a.vindral"});
}

// A file the memory cannot hold is refused with that reason, never an abort;
// three times the file is room enough to open it.
TEST(ProjectFile, AFileTheMemoryCannotHoldIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC announces the sanitizer by a macro and Clang through `__has_feature`, so both are asked.
    // The second test is nested because a preprocessor without that feature could not parse it in
    // one condition.
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("big.vindral");
    writeBytes(path, toJson(sampleProject(3000)));
    const qint64 size = QFileInfo(path).size();
    // The extra space equals the file size, which is too little for the file together with the
    // project built from it. Status 1 means it opened after all, and 2 means it was refused
    // without the memory flag, the reason or the path.
    const std::string outcome = limitedChild(rlim_t(size), [&] {
        const Read r = readFile(path);
        if (r.project)
            return 1;
        if (!r.outOfMemory || !r.error.contains("не хватает памяти") || !r.error.contains(path))
            return 2;
        return 0;
    });
    EXPECT_EQ(outcome, "");
    const std::string opened = limitedChild(rlim_t(3 * size), [&] {
        const Read r = readFile(path);
        // The body returns 0 for success, as an exit status does, and it counts the rooms so that
        // a partly read project does not pass.
        return r.project && r.project->rooms.size() == 3000 ? 0 : 1;
    });
    EXPECT_EQ(opened, "");
}

// The title block's properties came later: a file without them, or with
// some of their keys, reads; a key of the wrong type is named.
TEST(ProjectFile, TitleBlockPropertiesAreOptional)
{
    QJsonObject root = rootOf(sampleProject(1));
    root.remove("sheet");
    Read back = fromJson(bytesOf(root), "old.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(back.project->sheet, SheetProperties{});

    // This block has only some of its keys, and its person has a name but no role. Absent texts
    // must come back empty.
    root["sheet"] =
        QJsonObject{{"code", "А-1"}, {"people", QJsonArray{QJsonObject{{"name", "Ли"}}}}};
    back = fromJson(bytesOf(root), "part.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(back.project->sheet.code, "А-1");
    EXPECT_EQ(back.project->sheet.organisation, "");
    ASSERT_EQ(back.project->sheet.people.size(), 1u);
    EXPECT_EQ(back.project->sheet.people[0].name, "Ли");

    root["sheet"] = QJsonObject{{"stage", 3}};
    back = fromJson(bytesOf(root), "bad.vindral");
    EXPECT_FALSE(back.project);
    EXPECT_TRUE(back.error.contains("sheet.stage")) << back.error.toStdString();

    // Without the properties the file has no key for them.
    Project plain = sampleProject(1);
    // An empty block is left out of the file altogether, the same form that the first part of this
    // test reads back as default properties.
    plain.sheet = {};
    EXPECT_FALSE(rootOf(plain).contains("sheet"));
}

// The project file on its own: what is written reads back the same, a
// damaged or newer file opens nothing, a killed writer breaks nothing.
#include "project/file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vindral;
using namespace vindral::project;

namespace {

Room sampleRoom(int k)
{
    Room r;
    r.number = QString::number(200 + k);
    r.name = "Офис «Север», 2-й этаж";
    r.count = k + 1;
    r.locale = "ru_RU";
    r.time = QDateTime(QDate(2026, 12, 1), QTime(9, k % 60, 0));
    r.inputs.type = "Решетки";
    r.inputs.model = "АМН";
    r.inputs.size = "200x100";
    r.inputs.jetForm = "0°";
    r.inputs.reportTitle = "Расчет «Север»";
    r.inputs.scheme = airdist::Scheme::B;
    r.inputs.schemeInputs = {"6", "4,5", "3.0", "2,80", "", "-15", "0,1", "20", "16"};
    r.inputs.isothermal = k % 2;
    r.inputs.distances = "1.7, 2.2";
    r.inputs.acousticPanel = true;
    AirResult air;
    air.scheme = airdist::Scheme::B;
    air.loss = {12.0, "12"};
    air.velocity = {0.37, "0,37"};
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
    r.air = air;
    AcousticResult ac;
    for (size_t i = 0; i < ac.levels.size(); ++i) {
        ac.levels[i] = {i == 0 ? std::nullopt : std::optional<double>(30 + i),
                        i == 0 ? "<10" : QString::number(30 + i)};
        ac.kinds[i] = i == 0 ? LevelKind::Below : LevelKind::Value;
    }
    r.acoustic = ac;
    r.normsChecked = true;
    r.verdicts = {{"Vx", "0,37", "м/с", "0,5", "within", "в норме", "✓", "СП 60"}};
    return r;
}

Project sampleProject(int rooms)
{
    Project p;
    p.name = "Школа №5";
    p.author = "Иванова";
    p.note = "две строки\nзаметки";
    p.catalog = {123456, 12, QDateTime(QDate(2019, 3, 1), QTime(10, 30))};
    p.sheet = {"ООО «Вентпроект»",
               "2027-01-ОВ.С",
               "Р",
               "01.27",
               {{"Разраб.", "Иванова"}, {"Проверил", "Петров"}, {"", "без роли"}}};
    for (int k = 0; k < rooms; ++k)
        p.rooms.push_back(sampleRoom(k));
    return p;
}

QJsonObject rootOf(const Project& p)
{
    return QJsonDocument::fromJson(toJson(p)).object();
}

QByteArray bytesOf(const QJsonObject& o)
{
    return QJsonDocument(o).toJson();
}

} // namespace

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

TEST(ProjectFile, UnknownFieldsAreIgnored)
{
    QJsonObject root = rootOf(sampleProject(1));
    root["added_later"] = QJsonObject{{"x", 1}};
    QJsonArray rooms = root["rooms"].toArray();
    QJsonObject room = rooms[0].toObject();
    room["colour"] = "blue";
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
    QJsonObject in = room["inputs"].toObject();
    in.remove("report_title");
    room["inputs"] = in;
    rooms[0] = room;
    root["rooms"] = rooms;
    const Read back = fromJson(bytesOf(root), "old.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(back.project->rooms[0].inputs.reportTitle, "");
}

TEST(ProjectFile, NewerVersionIsRefusedNamingBothVersions)
{
    QJsonObject root = rootOf(sampleProject(1));
    root["version"] = kFormatVersion + 1;
    const Read back = fromJson(bytesOf(root), "/tmp/new.vindral");
    EXPECT_FALSE(back.project);
    EXPECT_TRUE(back.error.contains("/tmp/new.vindral"));
    EXPECT_TRUE(back.error.contains(QString("версии %1").arg(kFormatVersion + 1)));
    EXPECT_TRUE(back.error.contains(QString("версия %1").arg(kFormatVersion)));
}

TEST(ProjectFile, DamagedFilesNameTheFileAndTheFault)
{
    const QByteArray good = toJson(sampleProject(2));
    auto edited = [](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject root = rootOf(sampleProject(2));
        edit(root);
        return bytesOf(root);
    };
    auto editRoom = [&](int i, const std::function<void(QJsonObject&)>& edit) {
        return edited([&](QJsonObject& root) {
            QJsonArray rooms = root["rooms"].toArray();
            QJsonObject room = rooms[i].toObject();
            edit(room);
            rooms[i] = room;
            root["rooms"] = rooms;
        });
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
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
        {"count a text", editRoom(1, [](QJsonObject& r) { r["count"] = "2"; }), "«rooms[1].count»"},
        {"count zero", editRoom(1, [](QJsonObject& r) { r["count"] = 0; }), "«rooms[1].count»"},
        {"count fractional", editRoom(0, [](QJsonObject& r) { r["count"] = 1.5; }),
         "«rooms[0].count»"},
        {"model missing",
         editRoom(1,
                  [](QJsonObject& r) {
                      QJsonObject in = r["inputs"].toObject();
                      in.remove("model");
                      r["inputs"] = in;
                  }),
         "«rooms[1].inputs.model» отсутствует"},
        {"scheme not a letter",
         editRoom(0,
                  [](QJsonObject& r) {
                      QJsonObject in = r["inputs"].toObject();
                      in["scheme"] = "Q";
                      r["inputs"] = in;
                  }),
         "«rooms[0].inputs.scheme»"},
        {"typed text a number",
         editRoom(0,
                  [](QJsonObject& r) {
                      QJsonObject in = r["inputs"].toObject();
                      QJsonObject s = in["scheme_inputs"].toObject();
                      s["L0"] = 0.1;
                      in["scheme_inputs"] = s;
                      r["inputs"] = in;
                  }),
         "«rooms[0].inputs.scheme_inputs.L0» должно быть строкой"},
        {"loss value a text",
         editRoom(0,
                  [](QJsonObject& r) {
                      QJsonObject air = r["air"].toObject();
                      air["loss"] = QJsonObject{{"value", "12"}, {"text", "12"}};
                      r["air"] = air;
                  }),
         "«rooms[0].air.loss.value»"},
        {"eight levels",
         editRoom(0,
                  [](QJsonObject& r) {
                      QJsonObject ac = r["acoustic"].toObject();
                      QJsonArray l = ac["levels"].toArray();
                      l.removeLast();
                      ac["levels"] = l;
                      r["acoustic"] = ac;
                  }),
         "«rooms[0].acoustic.levels»"},
        {"bad time", editRoom(0, [](QJsonObject& r) { r["time"] = "вчера"; }), "«rooms[0].time»"},
        {"velocity kind unknown",
         editRoom(0,
                  [](QJsonObject& r) {
                      QJsonObject air = r["air"].toObject();
                      air["velocity_kind"] = "fast";
                      r["air"] = air;
                  }),
         "«rooms[0].air.velocity_kind»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read back = fromJson(c.bytes, "/data/Школа.vindral");
        EXPECT_FALSE(back.project);
        EXPECT_TRUE(back.error.contains("/data/Школа.vindral")) << back.error.toStdString();
        EXPECT_TRUE(back.error.contains(QString::fromUtf8(c.says))) << back.error.toStdString();
    }
}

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
    const Project small = sampleProject(1), big = sampleProject(60);
    QString error;
    ASSERT_TRUE(writeFile(small, path, &error));
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0;; ++k)
                writeFile(k % 2 ? small : big, path, nullptr);
        }
        usleep(useconds_t(QRandomGenerator::global()->bounded(1000, 40000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const Read back = readFile(path);
        ASSERT_TRUE(back.project) << "round " << round << ": " << back.error.toStdString();
        EXPECT_TRUE(*back.project == small || *back.project == big) << "round " << round;
    }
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
    plain.sheet = {};
    EXPECT_FALSE(rootOf(plain).contains("sheet"));
}

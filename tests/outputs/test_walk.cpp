// An office job from start to finish, as an engineer runs it: a schedule of
// ten rooms with their sizes and a totals row, the norm check on, the one-go
// selection, the project report and the equipment list. The numbers must be
// those of each room's own size, and nothing unchecked may stand as checked.
#include "../report/docx_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

struct Room {
    const char* number;
    double length, width, height, flow;
    int count;
};

// Flows in l/s, as a schedule exported from a design tool often has them.
const Room kRooms[] = {
    {"101", 4, 4, 3.2, 150.0 / 3.6, 1},   {"102", 6, 4, 3.2, 300.0 / 3.6, 2},
    {"103", 12, 8, 3.2, 1200.0 / 3.6, 6}, {"104", 6, 5, 3, 400.0 / 3.6, 2},
    {"105", 4, 3, 3.2, 1000.0 / 3.6, 3},  {"106", 5, 4, 3.2, 250.0 / 3.6, 2},
    {"107", 8, 6, 3.5, 600.0 / 3.6, 4},   {"108", 3, 3, 3, 90.0 / 3.6, 1},
    {"109", 10, 6, 3.2, 800.0 / 3.6, 4},  {"110", 6, 6, 3.2, 360.0 / 3.6, 3},
};

QString number(double v)
{
    return QLocale(QLocale::Russian).toString(v, 'g', 15);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A number of the project file.
double parse(const QJsonValue& v)
{
    return v.isDouble() ? v.toDouble() : std::nan("");
}

} // namespace

TEST(OfficeJob, ImportSelectReportAndListGiveTheRoomsOwnNumbers)
{
    QTemporaryDir dir;
    QByteArray schedule = "\xEF\xBB\xBF№;Наименование;Длина, м;Ширина, м;Высота, м;Расход, л/с;"
                          "Количество ВР\n";
    int devices = 0;
    double total = 0;
    for (const Room& r : kRooms) {
        schedule += QString("%1;Кабинет;%2;%3;%4;%5;%6\n")
                        .arg(r.number, number(r.length), number(r.width), number(r.height),
                             number(r.flow), QString::number(r.count))
                        .toUtf8();
        devices += r.count;
        total += r.flow;
    }
    schedule += "Итого;;;;;" + number(total).toUtf8() + ";" + QByteArray::number(devices) + "\n";
    {
        QFile f(dir.filePath("rooms.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(schedule);
    }
    const QByteArray script = "norms on\n"
                              "norms noise \"рабочие места: административная работа\"\n"
                              "project import rooms.csv\n"
                              "project select \"Диффузоры потолочные\" ДПК\n"
                              "project save job.vindral\n"
                              "project spec spec.csv\n"
                              "dump\n";
    {
        QFile f(dir.filePath("job.script"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(VINDRAL_CLI_PATH,
            {"run", "--program-dir", kProgramDir, "--locale", "ru_RU", dir.filePath("job.script")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject state = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonArray rooms = state["project"]["rooms"].toArray();

    // The totals row is no room; every room is its own size.
    ASSERT_EQ(rooms.size(), int(std::size(kRooms)));
    double imported = 0;
    for (int i = 0; i < rooms.size(); ++i) {
        const Room& r = kRooms[i];
        const QJsonObject room = rooms[i].toObject();
        const QJsonObject in = room["inputs"].toObject();
        const QJsonObject scheme = in["scheme_inputs"].toObject();
        SCOPED_TRACE(r.number);
        EXPECT_EQ(room["number"].toString(), r.number);
        EXPECT_EQ(room["count"].toInt(), r.count);
        EXPECT_DOUBLE_EQ(parse(in["room_a"]), r.length);
        EXPECT_DOUBLE_EQ(parse(in["room_b"]), r.width);
        EXPECT_DOUBLE_EQ(parse(in["room_h"]), r.height);
        EXPECT_DOUBLE_EQ(parse(scheme["h"]), r.height);
        // A ceiling diffuser: mounted at the ceiling.
        EXPECT_EQ(in["scheme"].toString(), "Д");
        EXPECT_DOUBLE_EQ(parse(scheme["h0"]), r.height);
        // The module is the room shared among its devices.
        EXPECT_NEAR(parse(scheme["a"]) * parse(scheme["b"]) * r.count, r.length * r.width, 1e-9);
        // Litres per second converted, split over the devices unrounded.
        EXPECT_NEAR(parse(scheme["L0"]) * r.count, r.flow * 3.6, 1e-9);
        imported += parse(scheme["L0"]) * r.count;
        EXPECT_EQ(in["device_count"].toDouble(), r.count);

        // The norm check judged the noise it calculated, and nothing else is ✓.
        ASSERT_TRUE(room["norms_checked"].toBool());
        ASSERT_TRUE(room["acoustic"].isObject()) << "no noise for a room with a noise norm";
        bool levelJudged = false;
        for (const QJsonValue& v : room["verdicts"].toArray()) {
            const QString outcome = v["outcome"].toString();
            if (v["mark"].toString() == "✓")
                EXPECT_EQ(outcome, "within") << v["quantity"].toString().toStdString();
            if (outcome == "within" || outcome == "exceeded")
                EXPECT_FALSE(v["value"].toString().isEmpty());
            levelJudged = levelJudged || v["quantity"].toString() == "Lp(А)";
        }
        EXPECT_TRUE(levelJudged);
    }
    EXPECT_NEAR(imported, total * 3.6, 1e-6);

    // A room the size of 101 is quieter than the same device in the window's
    // default 10 × 10 × 5 m room would make it look: it is its own room.
    const QJsonObject first = rooms[0].toObject();
    EXPECT_NE(first["inputs"]["distances"], (QJsonArray{1.7, 2.2, 3.5}));

    // The equipment list counts every device once, by value.
    const QStringList lines =
        QString::fromUtf8(readAll(dir.filePath("spec.csv"))).trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    int listed = 0;
    for (const QString& line : lines.mid(1))
        listed += line.split(';').value(6).toInt();
    EXPECT_EQ(listed, devices);

    // The project report: one summary row per room with the room's own flow.
    p.start(VINDRAL_CLI_PATH, {"project-report", "--program-dir", kProgramDir, "--locale", "ru_RU",
                               dir.filePath("job.vindral"), dir.filePath("job.docx")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const docx::Parts parts = docx::unzip(readAll(dir.filePath("job.docx")));
    ASSERT_TRUE(parts.ok);
    QStringList texts;
    for (const docx::Para& para : docx::paragraphs(parts.parts.value("word/document.xml")))
        texts << para.text;
    QLocale ru(QLocale::Russian);
    ru.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const Room& r : kRooms)
        EXPECT_TRUE(texts.contains(ru.toString(r.flow * 3.6, 'f', 0)))
            << r.number << " total flow " << r.flow * 3.6;
    EXPECT_EQ(texts.count("Отчет по объекту"), 1);
}

// The norm file: the shipped values, and files that switch the check off.
#include "norms/normdata.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace vindral::norms;

namespace {

// Gives the concatenations below a QByteArray operand; two plain character arrays cannot be joined
// with +.
QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

const char kGood[] = "# comment\n"
                     "температура | допустимые | жилые | 3 | 3,5 | 1.5 | 2 | Документ, таблица 1\n"
                     "\n"
                     "шум | жилые, днем | 79 63 52 45 39 35 32 30 28 | 40 | Документ 2\n";

} // namespace

TEST(NormFile, ShippedFileHoldsTheNormValues)
{
    // Reads the file in the source tree that is shipped with the program, so an edit of its values
    // must be matched in the tables below.
    const NormLoad load = loadNormFile(QStringLiteral(VINDRAL_SOURCE_DIR "/data/") + kNormFile);
    ASSERT_TRUE(load.ok) << load.error.message().toStdString();
    const NormData& d = load.data;

    struct Temp {
        const char *conditions, *rooms;
        double hIn, hOut, cIn, cOut;
    };
    // Limits for heating inside and outside the jet zone, then for cooling. These rows are looked
    // up by their two names, so their order in the file is free.
    const Temp temps[] = {
        {"допустимые", "жилые, общественные, административно-бытовые", 3, 3.5, 1.5, 2},
        {"допустимые", "производственные", 5, 6, 2, 2.5},
        {"оптимальные", "любые без особых требований", 1, 1.5, 1, 1.5},
    };
    // The count must match as well: a row added to the file fails here until it is listed above.
    ASSERT_EQ(d.temperature.size(), std::size(temps));
    for (const Temp& t : temps) {
        SCOPED_TRACE(t.rooms);
        const TemperatureRow* r = d.findTemperature(t.conditions, t.rooms);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->heating, (std::array<double, 2>{t.hIn, t.hOut}));
        EXPECT_EQ(r->cooling, (std::array<double, 2>{t.cIn, t.cOut}));
        // Only the start of the source is fixed; the rest of its wording may change.
        EXPECT_TRUE(r->source.startsWith("СНиП 41-01-2003, приложение Д, таблица Д.1"));
    }

    struct Noise {
        const char* source;
        std::array<double, kNormOctaves> octaves;
        double dBA;
    };
    // Nine octave levels from 31,5 Hz up, then dBA. Unlike the temperature rows, these are
    // compared by position, so reordering them in the file fails the test. The rooms appear only
    // in the trace.
    const Noise noise[] = {
        {"СанПиН 2.1.2.2645-10, приложение 4", {79, 63, 52, 45, 39, 35, 32, 30, 28}, 40},
        {"СанПиН 2.1.2.2645-10, приложение 4", {72, 55, 44, 35, 29, 25, 22, 20, 18}, 30},
        {"СН 2.2.4/2.1.8.562-96", {86, 71, 61, 54, 49, 45, 42, 40, 38}, 50},
        {"СН 2.2.4/2.1.8.562-96", {93, 79, 70, 63, 58, 55, 52, 50, 49}, 60},
        {"СН 2.2.4/2.1.8.562-96", {96, 83, 74, 68, 63, 60, 57, 55, 54}, 65},
    };
    ASSERT_EQ(d.noise.size(), std::size(noise));
    for (size_t i = 0; i < std::size(noise); ++i) {
        SCOPED_TRACE(d.noise[i].rooms.toStdString());
        EXPECT_EQ(d.noise[i].octaves, noise[i].octaves);
        EXPECT_EQ(d.noise[i].dBA, noise[i].dBA);
        EXPECT_EQ(d.noise[i].source, QString::fromUtf8(noise[i].source));
    }
    // The check compares 63 … 8000 Hz: the 31,5 Hz value is not among them.
    EXPECT_EQ(d.noise[0].bands(), (std::array<double, kBands>{63, 52, 45, 39, 35, 32, 30, 28}));
}

TEST(NormFile, ReadsCommasPointsCrlfAndByteOrderMark)
{
    // The byte order mark stands before the "#", so the first line is a comment only once the mark
    // has been dropped.
    QByteArray bytes = "\xEF\xBB\xBF" + utf8(kGood);
    // Done after joining, so that every line of the file ends in CR LF.
    bytes.replace("\n", "\r\n");
    const NormLoad load = loadNormBytes(bytes, "n.txt");
    ASSERT_TRUE(load.ok) << load.error.message().toStdString();
    ASSERT_EQ(load.data.temperature.size(), 1u);
    const TemperatureRow& t = load.data.temperature[0];
    EXPECT_EQ(t.rooms, "жилые");
    EXPECT_EQ(t.heating, (std::array<double, 2>{3, 3.5}));
    EXPECT_EQ(t.cooling, (std::array<double, 2>{1.5, 2}));
    // The source is the last field of the line, so a carriage return that was not removed would
    // show up here.
    EXPECT_EQ(t.source, "Документ, таблица 1");
    // The comment line before it is counted, so the number is the one a text editor shows.
    EXPECT_EQ(t.line, 2);
    ASSERT_EQ(load.data.noise.size(), 1u);
    // The comma is part of the name: fields are separated by "|" alone.
    EXPECT_EQ(load.data.noise[0].rooms, "жилые, днем");
    EXPECT_EQ(load.data.noise[0].line, 4);
}

TEST(NormFile, BrokenFilesNameTheFileAndTheLine)
{
    const QByteArray good = utf8(kGood);
    const QByteArray temp = "температура | а | б | 1 | 2 | 3 | 4 | И\n";
    const QByteArray noise = "шум | в | 1 2 3 4 5 6 7 8 9 | 10 | И\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
        const char* what;
    };
    const Case cases[] = {
        {"Empty", "", 0, "нет ни одной строки «температура»"},
        {"NoNoiseRow", temp, 0, "нет ни одной строки «шум»"},
        {"NotUtf8", good + "шум | \xC6\xE8\xEB\xFB\xE5 | 1 2 3 4 5 6 7 8 9 | 10 | И\n", 5,
         "текст не в кодировке UTF-8"},
        {"UnknownKind", "скорость | 0,5 | И\n" + good, 1,
         "вид нормы «скорость» неизвестен, ожидается «температура» или «шум»"},
        {"MissingField", good + "температура | а | б | 1 | 2 | 3 | И\n", 5,
         "строка «температура» должна иметь 8 полей, разделенных «|», а имеет 7"},
        {"NotANumber", good + "температура | а | б | 1 | 2х | 3 | 4 | И\n", 5,
         "Δt1 вне зоны прямого воздействия струи: «2х» не является числом от 0 до 100"},
        {"Negative", good + "температура | а | б | 1 | 2 | -3 | 4 | И\n", 5,
         "Δt2 в зоне прямого воздействия струи: «-3» не является числом от 0 до 100"},
        {"TemperatureBeyondAnyNorm", good + "температура | а | б | 1 | 2 | 3 | 150 | И\n", 5,
         "Δt2 вне зоны прямого воздействия струи: «150» не является числом от 0 до 100"},
        {"LevelBeyondAnyNorm", good + "шум | в | 1 2 3 4 5 6 7 8 9 | 10000000000000000000000 | И\n",
         5, "уровень звука, дБА: «10000000000000000000000» не является числом от 0 до 200"},
        {"TwoDecimalSeparators", good + "шум | в | 1 2 3 4 5 6 7 8 9 | 1,2.3 | И\n", 5,
         "уровень звука, дБА: «1,2.3» не является числом от 0 до 200"},
        {"EightLevels", good + "шум | в | 1 2 3 4 5 6 7 8 | 10 | И\n", 5,
         "ожидается 9 уровней (31,5–8000 Гц), через пробел, а указано 8"},
        {"BadLevel", good + "шум | в | 1 2 3 4 5 6 7 8 9x | 10 | И\n", 5,
         "уровень 8000 Гц: «9x» не является числом от 0 до 200"},
        {"NoSource", good + "шум | в | 1 2 3 4 5 6 7 8 9 | 10 |  \n", 5,
         "не указано поле «источник»"},
        {"NoRooms", temp + " шум |  | 1 2 3 4 5 6 7 8 9 | 10 | И\n", 2,
         "не указано поле «помещения»"},
        {"SameTemperatureRowTwice", temp + noise + temp, 3,
         "условия «а» для помещений «б» уже заданы в строке 1"},
        {"SameNoiseRowTwice", temp + noise + "\n" + noise, 4,
         "помещения «в» уже заданы в строке 2"},
        // File texts are quoted as they are, never taken as placeholders.
        {"PlaceholderAsALimit", good + "температура | а | б | 1 | %1 | 3 | 4 | И\n", 5,
         "Δt1 вне зоны прямого воздействия струи: «%1» не является числом от 0 до 100"},
        {"PlaceholdersAsRepeatedNames",
         "температура | %1 | %2 | 1 | 2 | 3 | 4 | И\nтемпература | %1 | %2 | 1 | 2 | 3 | 4 | И\n",
         2, "условия «%1» для помещений «%2» уже заданы в строке 1"},
        {"PlaceholderAsARepeatedNoiseName",
         temp + "шум | %1 | 1 2 3 4 5 6 7 8 9 | 10 | И\nшум | %1 | 1 2 3 4 5 6 7 8 9 | 10 | И\n", 3,
         "помещения «%1» уже заданы в строке 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes come from the case; the path is there to be quoted in the message.
        const NormLoad load = loadNormBytes(c.bytes, "/opt/v/norms/normy.txt");
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.error.line, c.line);
        EXPECT_EQ(load.error.what, QString::fromUtf8(c.what));
        // The order of the arg calls matters: the line number goes in first and the reason last. A
        // reason that itself contains "%1" is then left as it is; the other way round, the line
        // number would be put into it.
        const QString expected = c.line > 0
                                     ? QStringLiteral("Файл норм \"/opt/v/norms/normy.txt\", "
                                                      "строка %1: %2.")
                                           .arg(c.line)
                                           .arg(QString::fromUtf8(c.what))
                                     : QStringLiteral("Файл норм \"/opt/v/norms/normy.txt\": "
                                                      "%1.")
                                           .arg(QString::fromUtf8(c.what));
        EXPECT_EQ(load.error.message(), expected);
        // Nothing half-read is handed on.
        EXPECT_TRUE(load.data.temperature.empty());
        EXPECT_TRUE(load.data.noise.empty());
    }
}

TEST(NormFile, RepeatsAreFoundAmongManyRowsByBothNames)
{
    QByteArray bytes = "шум | в | 1 2 3 4 5 6 7 8 9 | 10 | И\n";
    for (int i = 0; i < 3000; ++i) {
        // The same rooms under other conditions, and other rooms, are no repeat.
        bytes += "температура | у" + QByteArray::number(i) + " | п | 1 | 2 | 3 | 4 | И\n";
        bytes += "температура | у" + QByteArray::number(i) + " | п2 | 1 | 2 | 3 | 4 | И\n";
    }
    NormLoad load = loadNormBytes(bytes, "normy.txt");
    ASSERT_TRUE(load.ok) << load.error.message().toStdString();
    EXPECT_EQ(load.data.temperature.size(), 6000u);

    bytes += "температура | у1234 | п2 | 5 | 5 | 5 | 5 | И\n";
    load = loadNormBytes(bytes, "normy.txt");
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.error.line, 6002);
    EXPECT_EQ(load.error.what.toStdString(),
              "условия «у1234» для помещений «п2» уже заданы в строке 2471");
}

// What is not a norm file is refused at once, naming the reason: nothing is
// waited for (a FIFO) or read without end (a device).
TEST(NormFile, OnlyARegularFileOfANormFileSizeIsRead)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath("fifo.txt");
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here.
    // The kind of file must be found out before it is opened, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.txt");
    // A symbolic link to a device that never reports an end. The kind must be judged by the link's
    // target, not by the link.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString large = dir.filePath("large.txt");
    {
        // The inner block closes the file before it is loaded.
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused. At this precision the
        // size and the limit both read as 16 МБ in the message.
        ASSERT_TRUE(f.resize(kMaxNormFileBytes + 1)); // sparse: nothing is written
    }
    struct Case {
        const char* name;
        QString path;
        const char* what;
    };
    const Case cases[] = {
        {"Missing", dir.filePath("norms/normy.txt"), "файл не найден"},
        {"Folder", folder, "это папка, а не файл"},
        {"Fifo", fifo, "это не обычный файл"},
        {"EndlessDevice", zero, "это не обычный файл"},
        {"TooLarge", large, "файл слишком велик (16 МБ, допускается не более 16 МБ)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NormLoad load = loadNormFile(c.path);
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(load.error.what, QString::fromUtf8(c.what));
        // These errors concern the whole file, so the message has no line number. The expected
        // text is joined with + and so does not depend on placeholders.
        EXPECT_EQ(load.error.message(),
                  "Файл норм \"" + c.path + "\": " + QString::fromUtf8(c.what) + ".");
    }
}

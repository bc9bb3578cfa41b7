// Keeping the journal: files read back, the CSV columns, copying, and the
// question before closing with rows not yet saved.
#include "../form/common.h"

#include "journal/journal.h"
#include "journal/saving.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace fixture;
using vindral::Answer;
using vindral::FileChoice;
using vindral::journal::FileKind;
using vindral::journal::kAcousticHeader;
using vindral::journal::kAirHeader;
namespace journal = vindral::journal;

namespace {

// Saves, copies and closes with a filled journal, then checks the bytes on disk, the messages
// shown and whether rows still count as unsaved. Most tests append rows through the window, save
// into a temporary folder and read the file back here, where a file that cannot be opened reads as
// empty. CSV files go through csvRows(), which checks the mark and line ends before splitting. Two
// tests call the CSV functions directly, without a window. Rows count as unsaved from the moment
// they are appended until a save succeeds or they are removed, and confirmClose() asks only while
// there are such rows.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a CSV file: byte-order mark first, CRLF ends, ";" between fields,
// no field here needs quotes.
std::vector<QStringList> csvRows(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The byte-order mark takes three bytes in UTF-8; left in, it would become part of the first
    // field.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n"));
    std::vector<QStringList> rows;
    // The CRLF after the last row would otherwise give one empty row more.
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
        rows.push_back(line.split(';'));
    return rows;
}

// The acoustic row of the start-up inputs, and its line as the journal shows it.
vindral::JournalAcousticRow acousticRow()
{
    vindral::JournalAcousticRow r;
    r.flow = "1000";
    r.roomA = "10";
    r.roomB = "10";
    r.roomH = "5";
    r.deviceCount = "4";
    r.distances = "1.7, 2.2, 3.5";
    const char* levels[] = {"44", "38", "31", "27", "21", "14", "<10 ", "<10 ", "26"};
    for (size_t i = 0; i < r.levels.size(); ++i)
        r.levels[i].text = levels[i];
    return r;
}
QString acousticLine()
{
    return " 1000|  10x  10x   5|      1|     4|" + QString(45, ' ') + "1.7, 2.2, 3.5|" +
           "  44|  38|  31|  27|  21|  14|<10 |<10 |  26";
}
QStringList acousticFields()
{
    return {"1000", "10x10x5", "1",  "4",  "1.7, 2.2, 3.5", "44",  "38",
            "31",   "27",      "21", "14", "<10",           "<10", "26"};
}

// An air row of 19 texts in the journal's column order.
vindral::JournalLine airLine(const QStringList& t)
{
    vindral::JournalAirRow r;
    r.device = t[0];
    r.size = t[1];
    r.box = t[2];
    r.jetForm = t[3];
    r.flowReg = t[4];
    r.flow = t[5];
    r.scheme = t[6];
    for (size_t i = 0; i < r.inputs.size(); ++i)
        r.inputs[i] = t[7 + qsizetype(i)];
    r.loss.text = t[15];
    r.velocity.text = t[16];
    r.dtx.text = t[17];
    r.distance.text = t[18];
    return vindral::JournalLine::of(r);
}

struct JournalFiles : ::testing::Test {
    // Two sizes let a test append rows that differ, and only scheme А has a text.
    Window w{
        {listModel("Решетка 1", "Решетки", {"А", "", "", "", "", ""}, {"200x100", "300x100"})}};
    QTemporaryDir tmp;
    void SetUp() override
    {
        ASSERT_TRUE(w.started);
        w.pickSized("Решетки", "Решетка 1");
    }
    void calc()
    {
        w.click("Cmd_Start");
        ASSERT_TRUE(w.rec.messages.empty()) << w.rec.messages[0].text.toStdString();
    }
    QString path(const QString& name) const { return QDir(tmp.path()).filePath(name); }
};

TEST_F(JournalFiles, TextFileHoldsTheLinesAsShown)
{
    calc();
    w.choose("Cmb_Tprzmr", "300x100");
    calc();
    ASSERT_TRUE(journal::save(w.f(), path("j.txt"), FileKind::Text));
    const QString text = QString::fromUtf8(readFile(path("j.txt")));
    // Every line ends with a line feed, the last one too, and the text file has no byte-order
    // mark.
    EXPECT_EQ(text, w.journal().join('\n') + '\n');
    EXPECT_EQ(text.split('\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(w.rec.messages.empty());
}

TEST_F(JournalFiles, CsvFileHasOneColumnPerFieldWithTheShownTexts)
{
    // Written with the locale's own decimal sign, since the CSV has to return exactly what was
    // typed.
    const QString h = QLocale().toString(5.5);
    w.type("TxtBx_Ish_h", h);
    calc();
    journal::appendAcousticRow(w.f(), acousticRow());
    ASSERT_TRUE(journal::save(w.f(), path("j.csv"), FileKind::Csv));
    const auto rows = csvRows(readFile(path("j.csv")));
    // Air header, air row, acoustic header, acoustic row. The two kinds have 19 and 14 columns, so
    // the row width changes within the file.
    ASSERT_EQ(rows.size(), 4u);

    // The header lines give the column names.
    ASSERT_EQ(rows[0].size(), 19);
    EXPECT_EQ(rows[0][0], "ВР");
    EXPECT_EQ(rows[0][1], "Типоразмер");
    EXPECT_EQ(rows[0][15], "dP");
    EXPECT_EQ(rows[0][18], "xотр/в");
    // The air row: each field as the window shows it, without padding.
    ASSERT_EQ(rows[1].size(), 19);
    EXPECT_EQ(rows[1][0], "Решетка 1");
    EXPECT_EQ(rows[1][1], "200x100");
    EXPECT_EQ(rows[1][2], "-");
    EXPECT_EQ(rows[1][5], "1000");
    EXPECT_EQ(rows[1][6], "А");
    EXPECT_EQ(rows[1][8], "-"); // b is not on the panel of scheme А
    EXPECT_EQ(rows[1][9], h);   // as typed
    EXPECT_EQ(rows[1][15], w.text("TxtBx_p"));
    EXPECT_EQ(rows[1][16], w.text("TxtBx_Vx"));
    EXPECT_EQ(rows[1][17], w.text("TxtBx_dtx"));
    // The acoustic header and row: the room size is one column.
    ASSERT_EQ(rows[2].size(), 14);
    EXPECT_EQ(rows[2][1], "Размеры помещ.");
    EXPECT_EQ(rows[2][4], "Расстояния от расчетной точки до ближайших ВР");
    EXPECT_EQ(rows[2][13], "LдБА");
    EXPECT_EQ(rows[3], acousticFields());
}

// A row's fields are its values: a field wider than its column, or holding
// the column separator, comes out whole.
TEST(JournalCsv, FieldsAreTheRowsValuesWhateverTheyHold)
{
    using Kind = vindral::JournalLine::Kind;
    QStringList air;
    for (int i = 0; i < 19; ++i)
        air << QString::number(i);
    QStringList longName = air;
    longName[0] = "Модель с очень длинным именем"; // wider than its column
    QStringList barName = air;
    barName[0] = "A|B";
    QStringList longBarName = air;
    longBarName[0] = "Решетка с очень длинным | именем"; // the separator past the column
    struct Case {
        const char* name;
        vindral::JournalLine line;
        QStringList fields;
    };
    const Case cases[] = {
        {"air row", airLine(air), air},
        {"wider field", airLine(longName), longName},
        {"separator inside a field", airLine(barName), barName},
        {"acoustic row", vindral::JournalLine::of(acousticRow()), acousticFields()},
        {"separator past the column", airLine(longBarName), longBarName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(journal::fields(c.line), c.fields);
    }
    EXPECT_EQ(journal::line(vindral::JournalLine::of(acousticRow())), acousticLine());
    EXPECT_TRUE(journal::line(airLine(longName)).startsWith(longName[0] + "|"));
    EXPECT_EQ(journal::fields(vindral::JournalLine::header(Kind::AcousticHeader)).size(), 14);
}

TEST(JournalCsv, QuotesWhatASpreadsheetWouldMisread)
{
    QStringList air;
    for (int i = 0; i < 19; ++i)
        air << "-";
    air[0] = "=1+2";
    air[1] = "a;b";
    air[2] = "\"";
    air[7] = "-20";
    const QString bytes = QString::fromUtf8(journal::csvFile({airLine(air)}).mid(3));
    EXPECT_TRUE(bytes.startsWith("'=1+2;\"a;b\";\"\"\"\";-;-;-;-;-20;")) << bytes.toStdString();
}

TEST_F(JournalFiles, AFileThatCannotBeWrittenKeepsTheJournalUnsaved)
{
    calc();
    // The folders do not exist, and saving must not create them.
    const QString bad = path("no/such/folder/j.csv");
    EXPECT_FALSE(journal::save(w.f(), bad, FileKind::Csv));
    ASSERT_EQ(w.rec.messages.size(), 1u);
    EXPECT_EQ(w.rec.messages[0].title, "Журнал");
    EXPECT_TRUE(w.rec.messages[0].text.contains("j.csv")) << w.rec.messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
}

// A disk that takes only part of the file (here the file size limit, as a
// full disk would) fails the save with the system's reason; the file saved
// before stays whole, and no temporary file is left.
TEST_F(JournalFiles, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy)
{
    for (int i = 0; i < 40; ++i) {
        w.type("TxtBx_Ish_L", QString::number(500 + i));
        calc();
    }
    const QString file = path("j.txt");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the journal saved before\n");
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = journal::save(w.f(), file, FileKind::Text);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    ASSERT_EQ(w.rec.messages.size(), 1u);
    EXPECT_EQ(w.rec.messages[0].text, "Журнал не сохранен в файл «" + file +
                                          "»: " + "файл больше, чем разрешено системой.");
    EXPECT_EQ(readFile(file), "the journal saved before\n");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"j.txt"});
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
}

TEST_F(JournalFiles, UnsavedRowsAreThoseAppendedSinceTheLastSave)
{
    EXPECT_FALSE(journal::hasUnsavedRows(w.f())); // the start-up header is no calculation
    calc();
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
    ASSERT_TRUE(journal::save(w.f(), path("j.txt"), FileKind::Text));
    EXPECT_FALSE(journal::hasUnsavedRows(w.f()));
    calc();
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
    ASSERT_TRUE(w.f().select("LstBx_Log", 2).ok);
    w.click("Cmd_DelStr"); // the unsaved row
    EXPECT_FALSE(journal::hasUnsavedRows(w.f()));
    ASSERT_TRUE(w.f().select("LstBx_Log", 1).ok);
    w.click("Cmd_DelStr"); // a saved row: the header before it stays saved
    EXPECT_FALSE(journal::hasUnsavedRows(w.f()));
    // Nothing is selected after the previous delete, so this removes the first line.
    w.click("Cmd_DelStr"); // the saved header, now alone
    EXPECT_FALSE(journal::hasUnsavedRows(w.f()));
    calc();
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
    w.click("Cmd_Clear");
    // A cleared journal has nothing left to lose, although its last row was never saved.
    EXPECT_FALSE(journal::hasUnsavedRows(w.f()));
    journal::appendAcousticRow(w.f(), acousticRow());
    EXPECT_TRUE(journal::hasUnsavedRows(w.f()));
}

TEST_F(JournalFiles, CloseAsksOnceAndFollowsTheAnswer)
{
    // Nothing to save: no question.
    EXPECT_TRUE(journal::confirmClose(w.f()));
    EXPECT_TRUE(w.rec.questions.empty());

    calc();
    struct Case {
        const char* name;
        Answer answer;
        std::optional<FileChoice> file;
        bool closes, written;
    };
    // The successful save has to come last: after it no rows are unsaved, and a later case would
    // get no question. Each case before it leaves the rows unsaved, including the discard, which
    // allows closing without writing anything.
    const Case cases[] = {
        {"cancel", Answer::Cancel, std::nullopt, false, false},
        {"discard", Answer::Discard, std::nullopt, true, false},
        {"save, chooser cancelled", Answer::Save, std::nullopt, false, false},
        {"save, folder missing", Answer::Save, FileChoice{path("none/j.txt"), 0}, false, false},
        {"save as CSV by extension", Answer::Save, FileChoice{path("close.csv"), 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.rec.questions.clear();
        w.rec.fileRequests.clear();
        w.rec.messages.clear();
        w.rec.answer = c.answer;
        w.rec.fileChoice = c.file;
        EXPECT_EQ(journal::confirmClose(w.f()), c.closes);
        ASSERT_EQ(w.rec.questions.size(), 1u);
        EXPECT_TRUE(w.rec.questions[0].text.contains("не сохранены"));
        EXPECT_EQ(w.rec.fileRequests.size(), c.answer == Answer::Save ? 1u : 0u);
        EXPECT_EQ(journal::hasUnsavedRows(w.f()), !c.written);
    }
    // The chooser offered both kinds; the file is CSV by its extension.
    EXPECT_EQ(w.rec.fileRequests[0].filters.size(), 2);
    EXPECT_TRUE(w.rec.fileRequests[0].suggestedName.startsWith("Журнал 2019-03-01"));
    EXPECT_TRUE(readFile(path("close.csv")).startsWith("\xEF\xBB\xBF"));
    // Saved: closing asks no more.
    w.rec.questions.clear();
    EXPECT_TRUE(journal::confirmClose(w.f()));
    EXPECT_TRUE(w.rec.questions.empty());
}

TEST_F(JournalFiles, CopyGivesTheSelectedLineOrAll)
{
    calc();
    calc();
    const QStringList lines = w.journal();
    // The lines are joined without a final line feed, unlike the saved text file.
    EXPECT_EQ(journal::copyText(w.f(), false), lines.join('\n')); // none selected
    ASSERT_TRUE(w.f().select("LstBx_Log", 1).ok);
    EXPECT_EQ(journal::copyText(w.f(), false), lines[1]);
    EXPECT_EQ(journal::copyText(w.f(), true), lines.join('\n'));
}

} // namespace

// Room schedules as spreadsheets save them, awkward ones included: each file
// read into rows with their problems, then imported as rooms.
#include "fixture.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/names.h"
#include "form/numbers.h"
#include "harness.h"
#include "norms/normdata.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "project/file.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QStringEncoder>

using namespace vindral;
using namespace vindral::outputs;
using airdist::Input;

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// The encoder is built without asking it for a byte order mark, so the two mark bytes are put in
// front by hand. The caller must pass the mark that belongs to the encoding `e`; exactly two bytes
// of `mark` are read.
QByteArray utf16(const QString& s, QStringEncoder::Encoding e, const char* mark)
{
    QStringEncoder encoder(e);
    return QByteArray(mark, 2) + QByteArray(encoder.encode(s));
}

// This changes the default locale of the whole process. Tests that write or compare regional
// numbers call it first, and a test that sets another locale calls it to return.
// VINDRAL_TEST_LOCALE lets the same tests run under another locale; without it they run as ru_RU.
void useTestLocale()
{
    QLocale::setDefault(QLocale(qEnvironmentVariable("VINDRAL_TEST_LOCALE", "ru_RU")));
}

// A number as the locale writes it: "3.2" → "3,2" under a decimal comma.
QString local(QString pointText)
{
    // `QLocale()` is the default locale of the moment, so the text depends on what was set before
    // the call. Each point in the text is replaced, so it suits plain numbers, not text with other
    // points.
    return pointText.replace('.', QLocale().decimalPoint());
}

// One schedule given as raw bytes and what must be read from it. A case expects at most one row
// with a problem, because the test compares the number of such rows with 1 or 0. Lines are counted
// from 1 with the header included.
struct Case {
    const char* name;
    QByteArray bytes;
    QString encoding;             // expected
    int rows;                     // rows read, skipped ones included
    int problemRow;               // line of the one row with a problem, 0 = none
    QString problem;              // a part of its text
    std::optional<double> firstH; // h of the first row
};

// The two `%1` marks are both filled by the first `arg`, so row 1 reads "1;Комната 1;3,1;101" and
// row 1000 reads "1000;Комната 1000;3,0;1100". The numbers differ from row to row, and the first
// height, 3,1, is what the test expects back.
QString big()
{
    QString s = "Номер;Наименование;h;L\n";
    for (int i = 1; i <= 1000; ++i)
        s += QString("%1;Комната %1;3,%2;%3\n").arg(i).arg(i % 10).arg(100 + i);
    return s;
}

// The first row's value of a column.
std::optional<double> first(const QByteArray& bytes, Column c)
{
    // No noise rows are passed here, so the helper suits the columns of numbers, not the norm
    // column.
    const Schedule s = readSchedule(bytes, roomTypes());
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    // The checks above and below do not stop a function that returns a value, so an empty result
    // has to be turned away before row 0 is indexed. The caller then sees a missing value and
    // fails on its own comparison.
    if (s.rows.empty())
        return std::nullopt;
    // A value is returned even when the row has problems, but those problems already fail the
    // test, so a caller's match on the number alone is not enough to pass.
    EXPECT_TRUE(s.rows[0].problems.isEmpty()) << s.rows[0].problems.join('\n').toStdString();
    return s.rows[0].values[int(c)];
}

using Started = fixture::DemoWindow;

} // namespace

// Each case goes through `readSchedule` alone, with no import. The cases vary the encoding, the
// separator, blank lines and the kind of bad cell, and the same checks run on each: the encoding
// found, the number of rows, the number of rows with a problem, and the first row's height.
TEST(Schedule, AwkwardFiles)
{
    const QString header = "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n";
    const QString row101 = "101;Офис;6;4;3,2;3;2;450;3;22;18\n";
    QByteArray stray = utf8(header + row101 + "102;Склад;8;6;4;3,5;2;600;2;18;14\n");
    stray.insert(stray.indexOf("Склад") + 4, '\xE9'); // one byte of another encoding
    const std::vector<Case> cases = {
        {"utf-8 with mark, ';', decimal comma",
         "\xEF\xBB\xBF" + utf8(header + row101 + "102;Склад;8;6;4;3,5;2;600;2;18;14\n"), "UTF-8", 2,
         0, "", 3.2},
        {"utf-8 without mark, ',', decimal point",
         utf8("number,name,a,b,h,h0,hoz,L,count,toz,t0\r\n101,Office,6,4,3.2,3,2,450,3,22,18\r\n"),
         "UTF-8", 1, 0, "", 3.2},
        {"windows-1251", fixture::encode1251(header + row101), "Windows-1251", 1, 0, "", 3.2},
        {"utf-8 with one stray byte: that row's problem, the rest read", stray, "UTF-8", 2, 3,
         "байт 0xE9 не является частью символа UTF-8", 3.2},
        {"utf-16 little-endian with its mark",
         utf16(header + row101, QStringEncoder::Utf16LE, "\xFF\xFE"), "UTF-16LE", 1, 0, "", 3.2},
        {"utf-16 big-endian with its mark",
         utf16(header + row101, QStringEncoder::Utf16BE, "\xFE\xFF"), "UTF-16BE", 1, 0, "", 3.2},
        {"blank first line, ';' on the header line", utf8("\n" + header + row101), "UTF-8", 1, 0,
         "", 3.2},
        {"blank first lines, tabs on the header line",
         utf8("\n \r\nНомер\tНаименование\th\tL\n101\tОфис, угловой\t3,2\t450\n"), "UTF-8", 1, 0,
         "", 3.2},
        {"',' with a quoted decimal comma", utf8("Номер,h,L\n101,\"3,2\",450\n"), "UTF-8", 1, 0, "",
         3.2},
        {"a bad number on line 7",
         utf8(header + row101 + row101 + row101 + row101 + row101 +
              "107;Зал;6;4;3,x;3;2;450;3;22;18\n"),
         "UTF-8", 6, 7, "в столбце «h»: «3,x» — не число", 3.2},
        {"an empty line keeps the line numbers",
         utf8(header + row101 + "\n;;;;\n" + "104;Зал;6;4;3;3;2;-5;3;22;18\n"), "UTF-8", 2, 4,
         "в столбце «L»: «-5» вне допустимых пределов", 3.2},
        {"a row short of fields", utf8(header + "101;Офис;6;4;3\n"), "UTF-8", 1, 2,
         "нет значения в столбце «L»", 3.0},
        {"mounting above the ceiling", utf8(header + "101;Офис;6;4;3;3,5;2;450;3;22;18\n"), "UTF-8",
         1, 2, "h0 = ", 3.0},
        {"a count that is not whole", utf8(header + "101;Офис;6;4;3;3;2;450;1,5;22;18\n"), "UTF-8",
         1, 2, "нужно целое число", 3.0},
        {"English names in any case, with units",
         utf8("ROOM No; Room Name ;H (м);L, м3/ч;Room Type\n5;Lab;2,7;300;2\n"), "UTF-8", 1, 0, "",
         2.7},
        {"an unknown room type", utf8("Номер;L;Тип помещения\n5;300;кухня\n"), "UTF-8", 1, 2,
         "такого типа помещения нет", std::nullopt},
        {"a height that the room size contradicts",
         utf8("Номер;L;Высота, м;Размеры помещения\n5;300;3;6x4x3,2\n"), "UTF-8", 1, 2,
         "высота 3 м не совпадает с размерами помещения", 3.0},
        {"1,000 rows", utf8(big()), "UTF-8", 1000, 0, "", 3.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = readSchedule(c.bytes, roomTypes());
        // An assertion that fails here ends the whole test, not just the case, so later cases stay
        // unchecked. It is needed because the rows are meaningless once the file as a whole was
        // refused.
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        EXPECT_EQ(s.encoding, c.encoding);
        // This has to stop on a mismatch, since row 0 is indexed below without another check.
        ASSERT_EQ(int(s.rows.size()), c.rows);
        // The case names at most one problem line, so the expected count is 1 when a line is given
        // and 0 otherwise.
        EXPECT_EQ(s.problemRows(), c.problemRow ? 1 : 0);
        for (const ScheduleRow& r : s.rows) {
            if (r.line == c.problemRow) {
                ASSERT_FALSE(r.problems.isEmpty());
                EXPECT_TRUE(r.problems.join('\n').contains(c.problem))
                    << r.problems.join('\n').toStdString();
            }
        }
        // Both sides are optional: a schedule without a height column must give no value, not
        // zero. The case of the unknown room type relies on that.
        EXPECT_EQ(s.rows[0].values[int(Column::H)], c.firstH);
        // U+FFFD is what a decoder puts in place of bytes it cannot read. Finding it in the first
        // name would mean that the wrong encoding was chosen, or that a stray byte in a later row
        // had damaged an earlier one.
        EXPECT_TRUE(s.rows[0].name.isEmpty() || !s.rows[0].name.contains(QChar(0xFFFD)));
    }
}

// Where the locale groups thousands with the mark the reader also takes as
// decimal, a comma or point before exactly three digits may be either: the
// row's problem, with what to write. Elsewhere the same text is one number.
TEST(Schedule, ANumberThatMayBeGroupedIsTheRowsProblem)
{
    // en_US groups with a comma and de_DE with a point, while ru_RU uses neither. So "1,000" is
    // doubtful in en_US but 1 in ru_RU and de_DE, and "1.000" is doubtful in de_DE only. "1,0000"
    // has four digits after the comma and "0,500" a leading zero, so neither can be a group of
    // thousands. "12,345,678" can only be grouped, and is still refused, with the plain number to
    // write instead.
    const struct {
        const char* locale;
        const char* field;
        std::optional<double> flow; // none: the row has a problem
        const char* says;
    } cases[] = {
        {"en_US", "1,000", {}, "«1,000» — неоднозначно"},
        {"en_US", "-1,000", {}, "напишите -1000 без разделителя или -1.000"},
        {"en_US", "12,345,678", {}, "разделители разрядов не читаются: напишите 12345678"},
        {"en_US", "1,5", 1.5, ""},
        {"en_US", "1,0000", 1.0, ""},
        {"en_US", "0,500", 0.5, ""},
        {"en_US", "1.000", 1.0, ""},
        {"en_US", "1 000", 1000.0, ""},
        {"ru_RU", "1,000", 1.0, ""},
        {"ru_RU", "1.000", 1.0, ""},
        {"de_DE", "1.000", {}, "напишите 1000 без разделителя или 1,000 с десятичным знаком «,»"},
        {"de_DE", "1,000", 1.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.field);
        // The locale must be set before the read, because the expected result for the same text
        // changes with it: "1.000" gives 1 in en_US and a problem in de_DE.
        QLocale::setDefault(QLocale(c.locale));
        // The flow, t0 (negative allowed) and a size in one cell read alike.
        const QString field = QString::fromUtf8(c.field);
        // A flow and a room size cannot be negative, so a field with a minus goes into t0 and the
        // other two cells get plain values, 100 and 6. A field without a minus goes into the flow
        // and into the length of the size, and t0 gets 20.
        const bool negative = field.startsWith('-');
        // The three texts are filled in by one `arg` call, so none of them is searched for marks
        // again. For "1,000" the row becomes "1;1,000;20;1,000x4x3"; the semicolons keep its
        // commas from splitting the fields.
        const Schedule s =
            readSchedule(utf8(QString("Номер;L;t0;Размеры помещения\n1;%1;%2;%3x4x3\n")
                                  .arg(negative ? "100" : field, negative ? field : "20",
                                       negative ? "6" : field)),
                         roomTypes());
        // The locale is put back right after the read and before the assertions: a failed one
        // returns at once and would leave en_US or de_DE to the tests that run later in the
        // process.
        useTestLocale();
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        ASSERT_EQ(s.rows.size(), 1u);
        const QStringList& problems = s.rows[0].problems;
        if (c.flow) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            EXPECT_EQ(s.rows[0].values[int(Column::Flow)], c.flow);
            continue;
        }
        ASSERT_FALSE(problems.isEmpty());
        const QString column = negative ? "«t0»" : "«L»";
        EXPECT_TRUE(problems[0].startsWith("в столбце " + column + ": «" + field + "» — "))
            << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.says)))
            << problems.join('\n').toStdString();
        // A field without a minus stands in two cells, so it gives two problems, the flow's first
        // and the size's second, in the order of the columns. With a minus only t0 holds the
        // doubtful text.
        if (!negative) {
            ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
            EXPECT_TRUE(problems[1].startsWith("в столбце «размеры помещения»: «" + field + "» — "))
                << problems[1].toStdString();
        }
    }
}

// A stray byte is named once with the row's line, and with its own line
// when a quoted field carries it onto a later one.
TEST(Schedule, AStrayByteIsNamedWithItsLineOnce)
{
    QByteArray bytes = utf8("Номер;Наименование;L\n101;Офис;300\n102;\"Склад\nзадний\";200\n");
    // Both offsets are bytes that fall between two-byte letters: 4 is after "Оф" and, below, 6 is
    // after "зад". Each place is searched for anew, so the first insertion does not shift the
    // second.
    bytes.insert(bytes.indexOf("Офис") + 4, '\xE9');
    bytes.insert(bytes.indexOf("задний") + 6, '\xE9');
    const Schedule s = readSchedule(bytes, roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    ASSERT_EQ(s.rows.size(), 2u);
    const QString said =
        "байт 0xE9 не является частью символа UTF-8: сохраните файл в UTF-8 целиком";
    EXPECT_EQ(s.rows[0].problems, QStringList{said});
    EXPECT_EQ(s.rows[1].problems, QStringList{"в строке 4 " + said});
    QString error;
    // Skipping is off, so one bad row is enough to refuse the import; the error then repeats the
    // row's problem after its line.
    importRooms(s, FlowMeaning::Total, Inputs{}, false, &error);
    EXPECT_TRUE(error.contains("строка 2: " + said)) << error.toStdString();
}

// These are faults of the file as a whole, told in `error`, unlike the faults of a row, which
// leave the other rows readable. Only a part of each message is compared.
TEST(Schedule, FilesThatCannotBeUsed)
{
    // The UTF-16 texts hold zero bytes, so their lengths are given: five characters make 10 bytes.
    // The cut one is 2 bytes of mark, 10 of header, 4 of "1;" and 2 of a high surrogate whose
    // second half never comes, 18 in all. Its literal is split before the "1" because "\01" would
    // be read as one octal escape. In the last case a broken byte in the header refuses the file,
    // as the columns cannot be told from it.
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty", "", "нет строки заголовка"},
        {"no flow column", utf8("Номер;h\n101;3\n"), "нет столбца «L»"},
        {"no number nor flow", utf8("a;b\n1;2\n"), "нет столбца «номер» и «L»"},
        {"a header only", utf8("Номер;L\n\n"), "нет ни одной строки"},
        {"nothing but totals", utf8("Номер;L\nИтого;500\n"), "нет ни одной строки"},
        {"utf-16 without its mark", QByteArray("N\0o\0;\0L\0\n\0", 10), "нулевые байты"},
        {"utf-16 cut inside a character",
         QByteArray("\xFF\xFEN\0o\0;\0L\0\n\0"
                    "1\0;\0\x00\xD8",
                    18),
         "UTF-16LE"},
        {"a stray byte in the header", utf8("Номер;Наименование;L\n1;Офис;2\n").insert(3, '\xE9'),
         "строка 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = readSchedule(c.bytes, roomTypes());
        EXPECT_TRUE(s.error.contains(c.error)) << s.error.toStdString();
    }
}

TEST(Schedule, UnitsInTheHeadersAreConverted)
{
    // The program works in m³/h and metres. Litres a second are multiplied by 3.6 (27,5 gives 99),
    // cubic metres a second by 3600 (0,1 gives 360) and those a minute by 60 (6 gives 360);
    // millimetres are divided by 1000 and centimetres by 100. The headers also vary in how the
    // unit is set off: by a comma, round brackets or square ones.
    const struct {
        const char* header;
        const char* value;
        Column column;
        double expected;
    } cases[] = {
        {"L, м3/ч", "360", Column::Flow, 360},
        {"Расход, л/с", "100", Column::Flow, 360},
        {"L (l/s)", "27,5", Column::Flow, 99},
        {"Расход воздуха, м³/с", "0,1", Column::Flow, 360},
        {"airflow [m3/min]", "6", Column::Flow, 360},
        {"Высота, мм", "3200", Column::H, 3.2},
        {"h (cm)", "320", Column::H, 3.2},
        {"Height, m", "3,2", Column::H, 3.2},
        {"Длина, м", "6", Column::Length, 6},
        {"Ширина помещения, мм", "4500", Column::Width, 4.5},
        {"Площадь, м²", "24", Column::Area, 24},
        {"tоз, °С", "22", Column::Toz, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // A schedule must have a flow column to be read at all, so a case about another column
        // gets an "L" beside it, and the row below the matching 100.
        const QString header = QString("Номер;%1%2\n")
                                   .arg(c.header)
                                   .arg(c.column == Column::Flow ? QString() : QString(";L"));
        const QString row = QString("1;%1%2\n")
                                .arg(c.value)
                                .arg(c.column == Column::Flow ? QString() : QString(";100"));
        EXPECT_EQ(first(utf8(header + row), c.column), c.expected); // exact: no rounding
    }

    // A unit the program does not know is the column's problem: nothing is imported.
    const Schedule s = readSchedule(utf8("Номер;L, фут3/мин;h, м\n1;100;3\n"), roomTypes());
    // An unknown unit does not make the file unreadable: the error stays empty, the fault is kept
    // with the column in `uses`, and the other columns are still used.
    ASSERT_TRUE(s.error.isEmpty());
    ASSERT_EQ(s.uses.size(), 3u);
    EXPECT_TRUE(s.uses[1].problem.contains("«фут3/мин» неизвестна"))
        << s.uses[1].problem.toStdString();
    EXPECT_TRUE(s.uses[2].used());
    QString error;
    // Skipping is on here and still nothing is imported. It passes over single bad rows, whereas a
    // column in an unknown unit would make the flow of all of them wrong.
    EXPECT_TRUE(importRooms(s, FlowMeaning::Total, Inputs{}, true, &error).empty());
    EXPECT_TRUE(error.contains("столбец 2 «L, фут3/мин»")) << error.toStdString();
}

TEST(Schedule, TotalsRowsAreSkippedAndRepeatedNumbersWarned)
{
    const Schedule s = readSchedule(utf8("Номер;Наименование;L;Прим.\n"
                                         "101;Офис;500;\n"
                                         "101;Офис;500;\n"
                                         "102;Итоговая комната;300;\n"
                                         "101;Склад;200;\n"
                                         ";Итого по этажу;1500;\n"
                                         "ВСЕГО:;;1500;\n"
                                         "Total;;1500;\n"),
                                    roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.skippedRows(), 3);
    EXPECT_EQ(s.problemRows(), 0); // a totals row with no number is no problem
    // "Итоговая комната" begins like a total but is a room with its own number, so it must not be
    // skipped.
    EXPECT_EQ(s.rows[2].skipped, "");
    EXPECT_EQ(s.rows[4].skipped, "строка итогов «Итого по этажу»");
    EXPECT_EQ(s.warnings, QStringList{"номер 101 повторяется в строках 2, 3, 5"});
    EXPECT_FALSE(s.uses[3].used()); // «Прим.» is not a column of the import
    QString error;
    const std::vector<ImportedRoom> rooms =
        importRooms(s, FlowMeaning::Total, Inputs{}, false, &error);
    // Seven rows less three totals leave four rooms. A repeated number is a warning, not a
    // problem, so all three rooms 101 are imported even with skipping off.
    EXPECT_EQ(rooms.size(), 4u) << error.toStdString();
}

// A room takes what the window lacks as lacking: each kept input that the
// window left empty is named as such, never as "hоз =  м".
TEST(Schedule, InputsTheWindowLeftEmptyAreSaidToBeMissing)
{
    // Only h0 has a value here; the other inputs are left as a window with empty fields would give
    // them. So one line must show a value and the rest must say that there was none.
    Inputs base;
    base.schemeInputs[size_t(Input::H0)] = 3.0;
    const Schedule s = readSchedule(utf8("Номер;L\n101;400\n"), roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    QString error;
    const std::vector<ImportedRoom> rooms = importRooms(s, FlowMeaning::Total, base, false, &error);
    ASSERT_EQ(rooms.size(), 1u) << error.toStdString();
    const QStringList& kept = rooms[0].defaults;
    for (const QString& part :
         {"h0 = 3 м", "hоз: в окне не задано", "h: в окне не задано", "a: в окне не задано",
          "длина × ширина помещения: в окне не задано", "расстояния до ВР: в окне не задано"})
        EXPECT_TRUE(kept.contains(part))
            << part.toStdString() << " in " << kept.join("; ").toStdString();
    // The pattern finds an equals sign followed by a unit, a multiplication sign or the end of the
    // line with no number between, which is how an empty input would look if it were printed as a
    // value.
    for (const QString& line : kept)
        EXPECT_FALSE(line.contains(QRegularExpression("= *(×|м|°|$)"))) << line.toStdString();
}

TEST(Schedule, NumbersAreKeptAsReadAndTheRoomGivesItsInputs)
{
    // The schedule text and the expected texts below both use `local`, so the locale must be
    // settled before either is built.
    useTestLocale();
    Started started;
    Inputs base = readInputs(started.form);
    // The window gets the fifth room type while row 101 names type 1. That makes the two sources
    // distinct: room 101 must end with the first type, and room 103, whose cell is empty, with the
    // fifth.
    base.roomType = roomTypes()[4];
    const Schedule s =
        // "100,004" would be a thousands group where the locale groups with ",".
        readSchedule(utf8("Номер;Наименование;Длина, м;Ширина, м;Высота, м;hоз;L;Количество;"
                          "Тип помещения\n"
                          "101;Офис;6;4;3,2;2;1000;3;1\n"
                          "102;Зал;6;4;3,2;2;" +
                          local("100.004") +
                          ";2;\n"
                          "103;Склад;;;;;500;;\n"
                          "104;Угловая;5,123456789;4;3;;450;1;\n"),
                     roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    QString error;
    const std::vector<ImportedRoom> rooms = importRooms(s, FlowMeaning::Total, base, false, &error);
    ASSERT_EQ(rooms.size(), 4u) << error.toStdString();

    // The flow over the devices sums to the room's; a read number stays whole.
    const Inputs& office = rooms[0].inputs;
    // The text is read back as the window would read it. 1000 / 3 has no short decimal form, so
    // the exact comparison passes only if the text keeps the full precision of the number;
    // rounding it would make the devices' flows sum to something other than 1000.
    const auto l0 = numbers::readRegional(inputText(office.schemeInputs[size_t(Input::L0)]));
    ASSERT_TRUE(l0);
    EXPECT_EQ(*l0, 1000.0 / 3);
    EXPECT_NEAR(*l0 * 3, 1000, 1e-9);
    EXPECT_EQ(inputText(rooms[1].inputs.schemeInputs[size_t(Input::L0)]), local("50.002"));
    EXPECT_EQ(inputText(rooms[3].inputs.roomA), local("5.123456789"));
    EXPECT_EQ(inputText(rooms[3].inputs.schemeInputs[size_t(Input::A)]), local("5.123456789"));

    // The room is the acoustic room; h is its height, h0 the ceiling, the
    // module the most nearly square grid of the devices: 3 in 6 × 4 → 3 × 1.
    EXPECT_EQ(inputText(office.roomA) + "|" + inputText(office.roomB) + "|" +
                  inputText(office.roomH),
              "6|4|" + local("3.2"));
    EXPECT_EQ(inputText(office.schemeInputs[size_t(Input::H)]), local("3.2"));
    EXPECT_EQ(inputText(office.schemeInputs[size_t(Input::H0)]), local("3.2"));
    // The 3 × 1 grid divides the 6 m length by 3 and the 4 m width by 1, which gives a module of 2
    // by 4 m.
    EXPECT_EQ(inputText(office.schemeInputs[size_t(Input::A)]), "2");
    EXPECT_EQ(inputText(office.schemeInputs[size_t(Input::B)]), "4");
    EXPECT_EQ(inputText(office.deviceCount), "3");
    EXPECT_EQ(office.roomType, roomTypes()[0]);
    // The design point 1,2 m under the middle device; its neighbours 2 m to either side.
    EXPECT_EQ(distanceText(office.distances), "1.2, 2.33, 2.33");
    // The schedule has no column for α, so it comes from the window and must be listed once. The
    // length and width were given, so they must not be listed as taken from it.
    EXPECT_TRUE(rooms[0].defaults.filter("α = ").size() == 1)
        << rooms[0].defaults.join("; ").toStdString();
    EXPECT_TRUE(rooms[0].defaults.filter("длина × ширина").isEmpty());
    EXPECT_TRUE(rooms[0].derived.join("\n").contains("сеткой 3 × 1"));

    // Two devices in a 6 × 4 room: a = 3, b = 4.
    EXPECT_EQ(inputText(rooms[1].inputs.schemeInputs[size_t(Input::A)]), "3");
    EXPECT_EQ(inputText(rooms[1].inputs.schemeInputs[size_t(Input::B)]), "4");

    // A row without sizes keeps the window's and lists each one it kept.
    const ImportedRoom& store = rooms[2];
    // The count cell of room 103 is empty and becomes 1, which is also listed among the defaults
    // below. Without sizes there is nothing to work out a module or distances from, so these stay
    // the window's.
    EXPECT_EQ(store.count, 1);
    EXPECT_EQ(inputText(store.inputs.roomA), inputText(base.roomA));
    EXPECT_EQ(inputText(store.inputs.schemeInputs[size_t(Input::H0)]),
              inputText(base.schemeInputs[size_t(Input::H0)]));
    EXPECT_EQ(distanceText(store.inputs.distances), distanceText(base.distances));
    EXPECT_EQ(store.inputs.roomType, roomTypes()[4]);
    const QString kept = store.defaults.join("; ");
    for (const QString& part :
         QStringList{QString("количество ВР = 1"),
                     "длина × ширина помещения = " + inputText(base.roomA) + " × " +
                         inputText(base.roomB) + " м",
                     "h0 = " + inputText(base.schemeInputs[size_t(Input::H0)]) + " м",
                     "hоз = ", "расстояния до ВР = ", "тип помещения «" + roomTypes()[4] + "»"})
        EXPECT_TRUE(kept.contains(part)) << part.toStdString() << " in " << kept.toStdString();

    // Per device, the flow is each device's as read.
    const std::vector<ImportedRoom> perDevice =
        importRooms(s, FlowMeaning::PerDevice, base, false, &error);
    // The same read schedule is imported again with the other meaning of the flow: 1000 goes to
    // each of the three devices whole, where the total was divided by 3. The meaning is applied at
    // import, so the file need not be read again.
    EXPECT_EQ(inputText(perDevice[0].inputs.schemeInputs[size_t(Input::L0)]), "1000");

    // The list goes with the room into its file and back.
    project::Project p;
    // The defaults are kept with the room's first group and must survive being saved, or a report
    // made from an opened project could no longer say what the schedule had left out.
    p.rooms.push_back(toRoom(store, QDateTime(QDate(2019, 3, 1), QTime(10, 30))));
    const project::Read back = project::fromJson(project::toJson(p), "x.vindral");
    ASSERT_TRUE(back.project) << back.error.toStdString();
    EXPECT_EQ(back.project->rooms[0].first().defaults, store.defaults);
}

TEST(Schedule, ImportTakesNothingWhileARowHasAProblemUnlessSkipped)
{
    useTestLocale();
    const Schedule s = readSchedule(utf8("Номер;Наименование;h;L;Количество;Размеры помещения;"
                                         "Тип помещения\n"
                                         "101;Офис;3,2;1000;3;12x6x3,2;1\n"
                                         "102;Зал;x;600;2;;\n"
                                         "103;Склад;4;500;;12 × 8 × 4;\n"
                                         "104;Холл;4;500;;12 х 8 х 4;\n"),
                                    roomTypes());
    // The base inputs are empty, so the sizes checked below can come only from the schedule.
    Inputs base;
    QString error;
    EXPECT_TRUE(importRooms(s, FlowMeaning::Total, base, false, &error).empty());
    EXPECT_TRUE(error.contains("строка 3")) << error.toStdString();

    const std::vector<ImportedRoom> rooms = importRooms(s, FlowMeaning::Total, base, true, &error);
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[0].number, "101");
    EXPECT_TRUE(rooms[0].inputs.isothermal); // no temperatures given
    EXPECT_EQ(inputText(rooms[0].inputs.roomA) + "|" + inputText(rooms[0].inputs.roomB) + "|" +
                  inputText(rooms[0].inputs.roomH),
              "12|6|" + local("3.2"));
    // «×», Cyrillic «х» and Latin "x" write the same size.
    for (const ImportedRoom& r : {rooms[1], rooms[2]})
        EXPECT_EQ(inputText(r.inputs.roomA) + "|" + inputText(r.inputs.roomB) + "|" +
                      inputText(r.inputs.roomH),
                  "12|8|4");
}

TEST(Schedule, ModuleGridAndDesignPointDistances)
{
    // The number of rows and columns must multiply to the count, and the cells are to be as square
    // as they can. Six devices in 12 × 8 make 3 × 2 with cells of 4 by 4 m. Four in 20 × 2 stand
    // in one line, as cells of 5 by 2 m are squarer than 10 by 1 m. Seven in a square room can
    // only stand in one line, and two in a square room fit equally well either way; such ties go
    // along the length.
    const struct {
        int count;
        double length, width;
        std::pair<int, int> grid;
    } grids[] = {
        {1, 4, 4, {1, 1}},  {2, 6, 4, {2, 1}},  {2, 4, 6, {1, 2}},   {4, 6, 6, {2, 2}},
        {4, 20, 2, {4, 1}}, {6, 12, 8, {3, 2}}, {7, 10, 10, {7, 1}}, {2, 6, 6, {2, 1}},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.count);
        EXPECT_EQ(moduleGrid(g.count, g.length, g.width), g.grid);
    }
    // 1,2 m under the middle of a 3 × 3 grid of 2 × 2 m cells: 4 at 2,33 m,
    // 4 at 3,07 m (each within 5 × 1,2 m).
    const std::vector<double> d = designPointDistances(1.2, 3, 3, 2, 2);
    // The limit is 5 × 1.2 = 6 m, so all nine devices count. The distances come sorted, nearest
    // first: the one overhead at 1.2, four at √(1.2² + 2²) = 2.3324 and four on the diagonals at
    // √(1.2² + 2² + 2²) = 3.0725.
    ASSERT_EQ(d.size(), 9u);
    EXPECT_DOUBLE_EQ(d[0], 1.2);
    EXPECT_NEAR(d[1], 2.3324, 1e-4);
    EXPECT_NEAR(d[8], 3.0725, 1e-4);
    // Devices beyond 5 Rmin do not count; no drop, no distances.
    EXPECT_EQ(designPointDistances(0.5, 1, 5, 1, 3).size(), 1u);
    // With no height between the device and the design point the limit of five times that height
    // is zero too, so the list is empty and does not hold a zero distance.
    EXPECT_TRUE(designPointDistances(0, 2, 2, 3, 3).empty());
}

TEST(Schedule, AnImportedRoomSoundsAsLargeAsItIs)
{
    // One 300×300 ceiling diffuser in a 4 × 4 × 3,2 m room: the level of
    // that room, not of the window's 10 × 10 × 5 m one.
    useTestLocale();
    Started started;
    Form& w = started.form;
    w.choose(ctl::Cmb_TipVR, "Диффузоры потолочные");
    w.choose(ctl::Cmb_VidVR, "ДПК");
    w.choose(ctl::Cmb_Tprzmr, "300х300");
    w.choose(ctl::Cmb_TipPom, roomTypes()[0]);
    w.type(ctl::TxtBx_Ish_L, "300");
    const Schedule s = readSchedule(
        utf8("Номер;Длина, м;Ширина, м;Высота, м;L, м3/ч\n1;4;4;3,2;300\n"), roomTypes());
    QString error;
    const std::vector<ImportedRoom> rooms =
        importRooms(s, FlowMeaning::Total, readInputs(w), false, &error);
    ASSERT_EQ(rooms.size(), 1u) << error.toStdString();

    // Gives the dB(A) level that follows the eight octave bands, as text, for one set of inputs.
    // Each call opens a window of its own, so runs do not affect each other or `w`. The recording
    // is declared before the window and so outlives it. The air calculation is started before the
    // acoustic one.
    auto level = [&w](const Inputs& in) -> QString {
        fixture::Recording rec;
        QString why;
        std::unique_ptr<Form> room = fixture::windowGiven(w, in, rec, &why);
        EXPECT_TRUE(room) << why.toStdString();
        if (!room)
            return "refused";
        room->click(ctl::Cmd_Start);
        room->click(ctl::Cmd_StartAkust);
        if (!room->state().acousticResult)
            return "refused";
        return room->state().acousticResult->levels[8].text;
    };
    Inputs typed = readInputs(w);
    // The copy must be taken before the edits below: it keeps the window's own room for the
    // comparison, while `typed` becomes what a user would enter by hand for the imported one.
    const Inputs window = typed;
    typed.roomA = 4;
    typed.roomB = 4;
    typed.roomH = 3.2;
    typed.deviceCount = 1;
    typed.distances = std::vector<double>{1.2}; // h0 = h = 3,2 m above hоз = 2 m
    typed.schemeInputs[size_t(Input::H)] = 3.2;
    typed.schemeInputs[size_t(Input::H0)] = 3.2;
    // A single device has the whole 4 × 4 m room as its module, so both sides equal the room's.
    typed.schemeInputs[size_t(Input::A)] = 4;
    typed.schemeInputs[size_t(Input::B)] = 4;
    // The schedule gives no temperatures, and such a room is imported as isothermal; the
    // hand-typed inputs must say the same or the two levels would not be comparable.
    typed.isothermal = true;
    const QString imported = level(rooms[0].inputs);
    EXPECT_EQ(imported, level(typed));
    EXPECT_NE(imported, level(window));
    // The same device is louder in the smaller room. The comparison also covers a calculation that
    // gave no result: "refused" turns into 0, which cannot be greater than the window's level.
    EXPECT_GT(imported.toInt(), level(window).toInt());
}

TEST(Schedule, TheRoomsReportSaysWhatItTookFromTheWindow)
{
    useTestLocale();
    Started started;
    Form& w = started.form;
    w.choose(ctl::Cmb_TipVR, "Решетки");
    w.choose(ctl::Cmb_VidVR, "РВС");
    // The size is taken from the list only after the type and the model are chosen, so that it is
    // one that belongs to this model.
    w.choose(ctl::Cmb_Tprzmr, w.control(ctl::Cmb_Tprzmr).items.first());
    const Schedule s = readSchedule(utf8("Номер;Наименование;L\n7;Склад;300\n"), roomTypes());
    QString error;
    const std::vector<ImportedRoom> rooms =
        importRooms(s, FlowMeaning::Total, readInputs(w), false, &error);
    ASSERT_EQ(rooms.size(), 1u) << error.toStdString();
    project::Project p;
    p.rooms.push_back(toRoom(rooms[0], QDateTime(QDate(2019, 3, 1), QTime(10, 30))));
    const ReportDocument doc = projectReport(w, p, QDateTime(QDate(2019, 3, 1), QTime(10, 30)));
    QString text;
    // The paragraphs are joined so that the two checks below do not depend on which paragraph
    // holds the list.
    for (const ReportParagraph& para : doc.paragraphs)
        text += para.text + "\n";
    EXPECT_TRUE(text.contains("Не заданы в ведомости помещений, взяты из окна программы: "
                              "количество ВР = 1;"))
        << text.toStdString();
    // The value is compared with the text of the window's own field, which ties the report to the
    // window and not to a number written into the test.
    EXPECT_TRUE(text.contains("hоз = " + w.control(ctl::TxtBx_Ish_hoz).text + " м"));
}

// The flow headers engineers write, each with its column and its unit:
// numbers read in m³/h exactly as the L column's are.
TEST(Schedule, FlowAndNormHeadersNameTheirColumns)
{
    const struct {
        const char* header;
        Column column;
        const char* value;
        double expected; // m³/h; unused for the norm column
    } cases[] = {
        {"Приток", Column::Supply, "300", 300},
        {"ПРИТОК, м3/ч", Column::Supply, "300", 300},
        {"Расход притока, л/с", Column::Supply, "100", 360},
        {"L приток (l/s)", Column::Supply, "27,5", 99},
        {"Lпр, м³/с", Column::Supply, "0,1", 360},
        {"Supply", Column::Supply, "300", 300},
        {"Supply (l/s)", Column::Supply, "100", 360},
        {"supply air [m3/min]", Column::Supply, "6", 360},
        {"Вытяжка", Column::Extract, "200", 200},
        {" Вытяжка, м3/ч ", Column::Extract, "200", 200},
        {"Расход вытяжки, л/с", Column::Extract, "100", 360},
        {"L вытяжка, м3/мин", Column::Extract, "6", 360},
        {"Lвыт (м3/с)", Column::Extract, "0,1", 360},
        {"Extract", Column::Extract, "200", 200},
        {"Exhaust, l/s", Column::Extract, "27,5", 99},
        {"Extract air", Column::Extract, "200", 200},
        {"Exhaust air (m3/h)", Column::Extract, "200", 200},
        {"Норма шума", Column::NoiseNorm, "", 0},
        {"Норма", Column::NoiseNorm, "", 0},
        {"Категория помещения", Column::NoiseNorm, "", 0},
        {"Noise norm", Column::NoiseNorm, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // A norm column brings no flow, so such a schedule needs an "L" column besides. It then
        // has three columns instead of two, which the size check below takes into account.
        const bool flow = c.column != Column::NoiseNorm;
        const QString text = QString("Номер;%1%2\n1;%3%4\n")
                                 .arg(QString::fromUtf8(c.header), flow ? "" : ";L",
                                      QString::fromUtf8(c.value), flow ? "" : ";100");
        // One noise row is passed because the norm column is used only when the norm file's rows
        // are known. The norm cells are left empty, so here the header alone is tested.
        const Schedule s = readSchedule(utf8(text), roomTypes(), {"жилые комнаты"});
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        ASSERT_EQ(s.columns.size(), flow ? 2u : 3u);
        EXPECT_EQ(s.columns[1], c.column);
        EXPECT_TRUE(s.uses[1].used()) << s.uses[1].problem.toStdString();
        if (flow)
            EXPECT_EQ(first(utf8(text), c.column), c.expected); // exact: no rounding
    }
    // A unit the flow does not have is the column's problem, as for L.
    const Schedule s = readSchedule(utf8("Номер;Вытяжка, фут3/мин\n1;100\n"), roomTypes());
    ASSERT_EQ(s.uses.size(), 2u);
    EXPECT_TRUE(s.uses[1].problem.contains("«фут3/мин» неизвестна"));
    EXPECT_TRUE(s.rows[0].problems.isEmpty()); // no "не указан расход" on top
}

// A room's supply and extract: both read per row (l/s converted), each
// becoming the inputs of its group; one of them alone is enough.
TEST(Schedule, SupplyAndExtractGiveAFlowPerRoleEachWithItsInputs)
{
    // The flows are in l/s, so 100 and 50 become 360 and 180 m³/h, 25 becomes 90 and 12.5 becomes
    // 45. An empty cell and a dash both mean that the room has no such flow.
    const Schedule s = readSchedule(utf8("Номер;Количество;Приток, л/с;Вытяжка, л/с;Длина;"
                                         "Ширина;Высота\n"
                                         "101;2;100;50;6;4;3\n"
                                         "102;3;;25;6;4;3\n"
                                         "103;1;" +
                                         local("12.5") +
                                         ";—;6;4;3\n"
                                         "104;1;0;-;6;4;3\n"),
                                    roomTypes());
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    ASSERT_EQ(s.rows.size(), 4u);
    // In room 104 the zero and the dash leave neither role with a flow, and that is told as one
    // problem, not one for each column. Skipping then leaves three of the four rows.
    EXPECT_EQ(s.rows[3].problems,
              QStringList{"не указан расход ни в столбце «приток», ни в столбце «вытяжка»"});
    QString error;
    const std::vector<ImportedRoom> rooms = importRooms(s, FlowMeaning::Total, {}, true, &error);
    ASSERT_EQ(rooms.size(), 3u) << error.toStdString();
    const auto l0 = [](const Inputs& in) { return in.schemeInputs[size_t(Input::L0)]; };

    const ImportedRoom& both = rooms[0];
    EXPECT_EQ(both.supply, 360.0);
    EXPECT_EQ(both.extract, 180.0);
    EXPECT_EQ(both.roles(), (std::vector<FlowRole>{FlowRole::Supply, FlowRole::Extract}));
    // `inputs` can carry the flow of one role only, and `inputsRole` says whose it is. The supply
    // comes first when there are both.
    EXPECT_EQ(both.inputsRole, FlowRole::Supply);
    EXPECT_EQ(l0(both.inputs), 180.0); // the supply over 2 devices
    const auto groups = groupInputs(both);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, FlowRole::Supply);
    EXPECT_EQ(groups[0].second, both.inputs);
    EXPECT_EQ(groups[1].first, FlowRole::Extract);
    // 180 m³/h of extract over the same 2 devices gives 90 each. The flow for the loss has to
    // follow it, or the extract group would keep the supply's.
    EXPECT_EQ(l0(groups[1].second), 90.0);
    EXPECT_EQ(groups[1].second.lossOnlyFlow, 90.0);
    // Apart from the flow, the extract group is the room as the supply's is.
    Inputs same = groups[1].second;
    // Both flow fields are set to the supply's and then the whole inputs are compared, so a
    // difference in any other field would fail here.
    same.schemeInputs[size_t(Input::L0)] = same.lossOnlyFlow = l0(both.inputs);
    EXPECT_EQ(same, both.inputs);
    EXPECT_TRUE(both.derived.contains("L0 вытяжки = L вытяжки / 2 = 90 м³/ч на ВР"))
        << both.derived.join("; ").toStdString();

    // Extract only: the inputs carry the extract, so its calculation has them.
    const ImportedRoom& extract = rooms[1];
    EXPECT_FALSE(extract.supply);
    EXPECT_EQ(extract.extract, 90.0);
    EXPECT_EQ(extract.inputsRole, FlowRole::Extract);
    // 90 m³/h over 3 devices. With no supply the extract takes its place in `inputs`, so there is
    // one group and it holds exactly these inputs.
    EXPECT_EQ(l0(extract.inputs), 30.0);
    ASSERT_EQ(groupInputs(extract).size(), 1u);
    EXPECT_EQ(groupInputs(extract)[0].first, FlowRole::Extract);
    EXPECT_EQ(groupInputs(extract)[0].second, extract.inputs);

    // A dash in the extract: supply only.
    EXPECT_EQ(rooms[2].supply, 45.0);
    EXPECT_FALSE(rooms[2].extract);
    EXPECT_EQ(rooms[2].roles(), std::vector<FlowRole>{FlowRole::Supply});

    // Per device the flows are each device's as read.
    const auto perDevice = groupInputs(importRooms(s, FlowMeaning::PerDevice, {}, true, &error)[0]);
    ASSERT_EQ(perDevice.size(), 2u);
    // The flows stay 360 and 180 although the room has 2 devices, because here the schedule's
    // number is already that of one device.
    EXPECT_EQ(l0(perDevice[0].second), 360.0);
    EXPECT_EQ(l0(perDevice[1].second), 180.0);
}

// A row needs one flow; which problem a row without one has.
TEST(Schedule, ARowWithoutAnyFlowIsItsProblem)
{
    // A zero is judged by the other columns. With one flow column it is out of range; with two it
    // can mean that the room lacks this role, and the row has a problem only if the other gives no
    // flow either. A cell that is not a number is reported by itself, without a second message
    // about a missing flow. A row cut short is named for each column it does not reach.
    const struct {
        const char* name;
        const char* text;
        QStringList problems;
    } cases[] = {
        {"L only, empty", "Номер;L\n1;\n", {"не указан расход в столбце «L»"}},
        {"L only, zero", "Номер;L\n1;0\n", {"в столбце «L»: «0» вне допустимых пределов"}},
        {"extract only, zero: no other role to have",
         "Номер;Вытяжка\n1;0\n",
         {"в столбце «вытяжка»: «0» вне допустимых пределов"}},
        {"both empty",
         "Номер;Приток;Вытяжка\n1;;\n",
         {"не указан расход ни в столбце «приток», ни в столбце «вытяжка»"}},
        {"L and extract, dash and zero",
         "Номер;L;Вытяжка\n1;–;0\n",
         {"не указан расход ни в столбце «L», ни в столбце «вытяжка»"}},
        {"a flow that is no number is named alone",
         "Номер;Приток;Вытяжка\n1;x;\n",
         {"в столбце «приток»: «x» — не число"}},
        {"a short row",
         "Номер;Приток;Вытяжка\n1\n",
         {"нет значения в столбце «приток»", "нет значения в столбце «вытяжка»"}},
        {"L empty, extract given", "Номер;L;Вытяжка\n1;;200\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = readSchedule(utf8(QString::fromUtf8(c.text)), roomTypes());
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        ASSERT_EQ(s.rows.size(), 1u);
        const QStringList& problems = s.rows[0].problems;
        // The counts must agree before the loop, which takes the expected text by the same index.
        ASSERT_EQ(problems.size(), c.problems.size()) << problems.join("\n").toStdString();
        for (int i = 0; i < problems.size(); ++i)
            EXPECT_TRUE(problems[i].startsWith(c.problems[i])) << problems[i].toStdString();
    }
    // A header without any flow column cannot be used at all; one with extract only can.
    EXPECT_TRUE(readSchedule(utf8("Номер;h\n1;3\n"), roomTypes())
                    .error.contains("нет столбца «L» (или «приток», «вытяжка»)"));
    EXPECT_TRUE(readSchedule(utf8("Номер;Вытяжка\n1;3\n"), roomTypes()).error.isEmpty());
}

// With L and a supply column both, the first of them is the supply and the
// other repeats it; the extract stays its own.
TEST(Schedule, FlowAndSupplyColumnsAreOneMeaning)
{
    // The row is the same in both cases and the order of the columns decides. First the 300 stands
    // under L in m³/h and is taken as it is; then it stands under the supply in l/s and becomes
    // 300 × 3.6 = 1080. The 100 in the other column is not used.
    const struct {
        const char* header;
        double supply;
        QString firstUse;
    } cases[] = {
        {"Номер;L, м3/ч;Приток, л/с;Вытяжка\n", 300, "L притока"},
        {"Номер;Приток, л/с;L, м3/ч;Вытяжка\n", 1080, "L притока, л/с → м³/ч"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const Schedule s =
            readSchedule(utf8(QString::fromUtf8(c.header) + "1;300;100;200\n"), roomTypes());
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        EXPECT_EQ(s.uses[1].use, c.firstUse);
        EXPECT_FALSE(s.uses[2].used());
        // Columns are numbered from 1 for the user, so column 2 is `uses[1]`, the one that was
        // taken.
        EXPECT_EQ(s.uses[2].ignored, "повторяет столбец 2");
        EXPECT_EQ(s.uses[3].use, "L вытяжки");
        QString error;
        const auto rooms = importRooms(s, FlowMeaning::Total, {}, false, &error);
        ASSERT_EQ(rooms.size(), 1u) << error.toStdString();
        EXPECT_EQ(rooms[0].supply, c.supply);
        EXPECT_EQ(rooms[0].extract, 200.0);
    }
    // Without an extract column L keeps its own name in the preview.
    EXPECT_EQ(readSchedule(utf8("Номер;L\n1;300\n"), roomTypes()).uses[1].use, "L");
}

namespace {

// The noise rows of a small norm file, as the norm file's reader gives them.
QStringList noiseRows()
{
    // The temperature line is there to be left out: only the four noise lines may come back, in
    // the order of the file. The tests below name them by index, 0 and 1 for the living rooms by
    // day and by night, 2 and 3 for the two kinds of work.
    const QByteArray file =
        utf8("температура | допустимые | жилые | 3 | 3,5 | 1,5 | 2 | д\n"
             "шум | жилые комнаты, днем (с 7 до 23 ч) | 79 63 52 45 39 35 32 30 28 | 40 | д\n"
             "шум | жилые комнаты, ночью (с 23 до 7 ч) | 72 55 44 35 29 25 22 20 18 | 30 | д\n"
             "шум | рабочие места: административная работа | 93 79 70 63 58 55 52 50 49 | 60 | д\n"
             "шум | рабочие места: диспетчерская работа | 96 83 74 68 63 60 57 55 54 | 65 | д\n");
    const norms::NormLoad load = norms::loadNormBytes(file, "normy.txt");
    EXPECT_TRUE(load.ok) << load.error.message().toStdString();
    return noiseRowsOf(load.data);
}

} // namespace

// «Тип помещения» names the acoustic room type or the room's noise norm row;
// «Норма шума» names the norm row itself.
TEST(Schedule, TheRoomsNoiseNormRowFromItsTypeOrItsNormColumn)
{
    const QStringList rows = noiseRows();
    ASSERT_EQ(rows.size(), 4);
    // A cell may hold the start of a norm row if just one row begins so; "рабочие места" fits two
    // and is refused with both named. Letter case and outer spaces do not matter. A type cell that
    // names a norm row leaves the acoustic type empty. When both cells name a norm row they must
    // agree. The two indexes are compared only in the cases without a problem.
    const struct {
        const char* type;
        const char* norm;
        int roomType; // index in roomTypes(); -1 none
        int normRow;  // index in rows; -1 none
        const char* problem;
    } cases[] = {
        {"2", "", 1, -1, ""},
        {"  ЖИЛЫЕ КОМНАТЫ, ДНЕМ (С 7 ДО 23 Ч) ", "", -1, 0, ""},
        {"жилые комнаты, ночью", "", -1, 1, ""}, // a prefix only one row has
        {"", "Рабочие места: адм", -1, 2, ""},
        {"1", "рабочие места: диспетчерская работа", 0, 3, ""},
        {"жилые комнаты, днем", "жилые комнаты, днем (с 7 до 23 ч)", -1, 0, ""},
        {"рабочие места", "", -1, -1,
         "в столбце «тип помещения»: «рабочие места» — так начинаются несколько строк норм шума "
         "(«рабочие места: административная работа», «рабочие места: диспетчерская работа»)"},
        {"кухня", "", -1, -1,
         "в столбце «тип помещения»: «кухня» — такого типа помещения нет ни в списке программы "
         "(номер 1 … 5 или название), ни среди строк норм шума файла норм"},
        {"", "кухня", -1, -1,
         "в столбце «норма шума»: «кухня» — такой строки норм шума в файле норм нет (есть: «жилые "
         "комнаты, днем (с 7 до 23 ч)», «жилые комнаты, ночью"},
        {"жилые комнаты, днем", "рабочие места: адм", -1, 2,
         "норма шума «рабочие места: административная работа» не совпадает с нормой типа "
         "помещения («жилые комнаты, днем (с 7 до 23 ч)»)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " | " + c.norm);
        const Schedule s =
            readSchedule(utf8(QString("Номер;L;Тип помещения;Норма шума\n1;300;%1;%2\n")
                                  .arg(QString::fromUtf8(c.type), QString::fromUtf8(c.norm))),
                         roomTypes(), rows);
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        const ScheduleRow& r = s.rows.at(0);
        if (*c.problem) {
            // Exactly one problem is expected, so a bad cell must not bring a second message about
            // the other column. The start of the text is enough, as some messages go on to list
            // the norm rows.
            ASSERT_EQ(r.problems.size(), 1) << r.problems.join("\n").toStdString();
            EXPECT_TRUE(r.problems[0].startsWith(QString::fromUtf8(c.problem)))
                << r.problems[0].toStdString();
            continue;
        }
        EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join("\n").toStdString();
        EXPECT_EQ(r.roomType, c.roomType < 0 ? QString() : roomTypes()[c.roomType]);
        EXPECT_EQ(r.noiseRooms, c.normRow < 0 ? QString() : rows[c.normRow]);
        // The room carries the norm row, and the preview says which it took.
        QString error;
        const auto rooms = importRooms(s, FlowMeaning::Total, {}, false, &error);
        ASSERT_EQ(rooms.size(), 1u) << error.toStdString();
        EXPECT_EQ(rooms[0].noiseRooms, r.noiseRooms);
        // The two sides are compared as yes or no: the line must be there when a norm row was
        // found, and when none was, an empty pair of quotes must not appear.
        EXPECT_EQ(rooms[0].derived.contains("норма шума «" + r.noiseRooms + "»"),
                  !r.noiseRooms.isEmpty());
    }

    // Without the norm file's rows the norm column is not used, and a type
    // cell naming a norm row is no type, as before.
    const Schedule without = readSchedule(
        utf8("Номер;L;Тип помещения;Норма шума\n1;300;жилые комнаты;жилые\n"), roomTypes());
    EXPECT_FALSE(without.uses[3].used());
    EXPECT_TRUE(without.uses[3].ignored.contains("файл норм не прочитан"));
    // The single problem is the type cell's. The cell "жилые" under the norm header is not looked
    // up, since its column is out of use.
    ASSERT_EQ(without.rows[0].problems.size(), 1);
    EXPECT_TRUE(without.rows[0].problems[0].contains("такого типа помещения нет (номер 1 … 5"));
}

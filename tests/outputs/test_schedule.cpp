// Room schedules as spreadsheets save them, awkward ones included: each file
// read into rows with their problems, then imported as rooms.
#include "fixture.h"
#include "form/controls.h"
#include "outputs/schedule.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace vindral;
using namespace vindral::outputs;
using airdist::Input;

namespace {

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

struct Case {
    const char* name;
    QByteArray bytes;
    QString encoding;             // expected
    int rows;                     // rows read
    int problemRow;               // line of the one row with a problem, 0 = none
    QString problem;              // a part of its text
    std::optional<double> firstH; // h of the first row
};

// The h values cycle through 3,0 to 3,9. Row 1 becomes "1;Комната 1;3,1;101", which is why the
// case expects 3.1 as the first h.
QString big()
{
    QString s = "Номер;Наименование;h;L\n";
    for (int i = 1; i <= 1000; ++i)
        s += QString("%1;Комната %1;3,%2;%3\n").arg(i).arg(i % 10).arg(100 + i);
    return s;
}

} // namespace

TEST(Schedule, AwkwardFiles)
{
    const QString header = "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n";
    const QString row101 = "101;Офис;6;4;3,2;3;2;450;3;22;18\n";
    const std::vector<Case> cases = {
        {"utf-8 with mark, ';', decimal comma",
         "\xEF\xBB\xBF" + utf8(header + row101 + "102;Склад;8;6;4;3,5;2;600;2;18;14\n"), "UTF-8", 2,
         0, "", 3.2},
        {"utf-8 without mark, ',', decimal point",
         utf8("number,name,a,b,h,h0,hoz,L,count,toz,t0\r\n101,Office,6,4,3.2,3,2,450,3,22,18\r\n"),
         "UTF-8", 1, 0, "", 3.2},
        {"windows-1251", fixture::encode1251(header + row101), "Windows-1251", 1, 0, "", 3.2},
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
        {"1,000 rows", utf8(big()), "UTF-8", 1000, 0, "", 3.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = readSchedule(c.bytes, roomTypes());
        // The error text is for files that cannot be used at all; a bad cell is reported in its
        // row and leaves this text empty.
        ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        EXPECT_EQ(s.encoding, c.encoding);
        ASSERT_EQ(int(s.rows.size()), c.rows);
        // The method returns how many rows have problems while the case holds a line number, hence
        // the reduction to 1 or 0.
        EXPECT_EQ(s.problemRows(), c.problemRow ? 1 : 0);
        for (const ScheduleRow& r : s.rows) {
            if (r.line == c.problemRow) {
                ASSERT_FALSE(r.problems.isEmpty());
                EXPECT_TRUE(r.problems.join('\n').contains(c.problem))
                    << r.problems.join('\n').toStdString();
            }
        }
        // A file without an h column, like the one with the unknown room type, must give no value
        // here and not zero.
        EXPECT_EQ(s.rows[0].values[int(Column::H)], c.firstH);
    }
}

TEST(Schedule, FilesThatCannotBeUsed)
{
    // Each text is only a part of the expected message. When both required columns are absent the
    // message names both, and a blank line after the header does not count as a row.
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty", "", "нет строки заголовка"},
        {"no flow column", utf8("Номер;h\n101;3\n"), "нет столбца «L»"},
        {"no number nor flow", utf8("a;b\n1;2\n"), "нет столбца «номер» и «L»"},
        {"a header only", utf8("Номер;L\n\n"), "нет ни одной строки"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Schedule s = readSchedule(c.bytes, roomTypes());
        EXPECT_TRUE(s.error.contains(c.error)) << s.error.toStdString();
    }
}

TEST(Schedule, ImportTakesNothingWhileARowHasAProblemUnlessSkipped)
{
    // Set before anything reads a number, because importRooms writes its texts with this locale's
    // decimal sign. The variable lets the same test run under another locale, and the expected
    // texts follow through decimal.
    QLocale::setDefault(QLocale(qEnvironmentVariable("VINDRAL_TEST_LOCALE", "ru_RU")));
    const QString decimal = QLocale().decimalPoint();
    const Schedule s = readSchedule(utf8("Номер;Наименование;h;L;Количество;Размеры помещения;"
                                         "Тип помещения\n"
                                         "101;Офис;3,2;1000;3;12x6x3,2;1\n"
                                         "102;Зал;x;600;2;;\n"
                                         "103;Склад;4;500;;;\n"),
                                    roomTypes());
    Inputs base;
    // A type other than the one in row 101, so that a value taken from the base can be told from
    // one read from the schedule.
    base.roomType = roomTypes()[4];
    QString error;
    // Without skipping, one faulty row holds back the good ones as well, and the message names its
    // line.
    EXPECT_TRUE(importRooms(s, FlowMeaning::Total, base, false, &error).empty());
    EXPECT_TRUE(error.contains("строка 3")) << error.toStdString();

    // With skipping, only 102 is dropped, so rooms[1] is 103.
    const std::vector<ImportedRoom> rooms = importRooms(s, FlowMeaning::Total, base, true, &error);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].number, "101");
    EXPECT_EQ(rooms[0].name, "Офис");
    EXPECT_EQ(rooms[0].count, 3);
    const Inputs& in = rooms[0].inputs;
    EXPECT_EQ(in.schemeInputs[size_t(Input::H)], "3" + decimal + "2");
    // The quotient 333.333… is written with two decimals.
    EXPECT_EQ(in.schemeInputs[size_t(Input::L0)], "333" + decimal + "33"); // 1000 / 3 devices
    EXPECT_TRUE(in.isothermal);                                            // no temperatures given
    EXPECT_EQ(in.deviceCount, "3");
    // The size "12x6x3,2" is split into three texts; joining them with "|" checks all three in one
    // comparison.
    EXPECT_EQ(in.roomA + "|" + in.roomB + "|" + in.roomH, "12|6|3" + decimal + "2");
    // Type numbers in a schedule start at 1, so "1" is the first entry of the list.
    EXPECT_EQ(in.roomType, roomTypes()[0]);
    // A row without count, size or type keeps the base's and one device.
    EXPECT_EQ(rooms[1].count, 1);
    EXPECT_EQ(rooms[1].inputs.schemeInputs[size_t(Input::L0)], "500");
    EXPECT_EQ(rooms[1].inputs.roomType, roomTypes()[4]);

    const std::vector<ImportedRoom> perDevice =
        importRooms(s, FlowMeaning::PerDevice, base, true, &error);
    // Read as flow per device, 1000 stays as it is although the room has 3 devices.
    EXPECT_EQ(perDevice[0].inputs.schemeInputs[size_t(Input::L0)], "1000");
}

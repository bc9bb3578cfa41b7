// The equipment list: rooms' devices grouped into positions, and the list
// written as CSV and .xlsx and read back.
#include "outputs/equipment.h"
#include "project/project.h"
#include "report/sheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <climits>

using namespace vindral;
using namespace vindral::outputs;

namespace {

// The model is fixed and just the size and the regulator setting vary, so two calls with the same
// arguments describe one position and a change in either argument makes another.
Inputs grille(const QString& size, const QString& flowReg = "открыт")
{
    Inputs in;
    in.type = "Решетка";
    in.model = "АДН";
    in.size = size;
    in.flowReg = flowReg;
    return in;
}

// Tests that take this list rely on its order: positions are numbered as their first line appears,
// so a line added in the middle would shift the indexes they check.
std::vector<Position> sample()
{
    Inputs slot;
    slot.type = "Щелевой";
    slot.model = "ЗУК";
    slot.length = 1500;
    Inputs typed;
    typed.type = "Решетка";
    typed.model = "АМН";
    // No size entry is set here. The mark is built from the two numbers, with a Cyrillic х between
    // them, while a grille keeps its size text as given, with a Latin x.
    typed.sizeA = 600;
    typed.sizeB = 300;
    // Seven lines become four positions. 101 (2), 102 (3) and the later 102 (1) merge into one of
    // 6; the half-closed grille of 103, the slot of 104 and the grille of 105 stand alone; 106
    // drops out.
    return groupPositions({
        deviceLine("101", 2, grille("200x100")), deviceLine("102", 3, grille("200x100")),
        deviceLine("103", 1, grille("200x100", "закрыт на 50%")), deviceLine("104", 4, slot),
        deviceLine("105", 1, typed), deviceLine("102", 1, grille("200x100")),
        deviceLine("106", 1, Inputs{}), // no device chosen: not in the list
    });
}

} // namespace

TEST(Equipment, SameDeviceAndSizeIsOnePositionAnotherOptionAnother)
{
    const std::vector<Position> p = sample();
    // An assertion that stops the test, because the checks below index up to p[3].
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].number, 1);
    EXPECT_EQ(p[0].mark, "АДН 200x100");
    // 2 + 3 + 1: the third line comes after other positions, so merging must not depend on equal
    // lines being neighbours.
    EXPECT_EQ(p[0].quantity, 6);
    // Room 102 gave two lines to this position but is named once; its quantities are added, its
    // number is not repeated.
    EXPECT_EQ(p[0].rooms, (QStringList{"101", "102"}));
    EXPECT_EQ(p[0].note(), "Помещения 101, 102");
    EXPECT_EQ(p[0].name, "Решетка, регулятор расхода воздуха: открыт");
    EXPECT_EQ(p[1].quantity, 1);
    EXPECT_EQ(p[1].name, "Решетка, регулятор расхода воздуха: закрыт на 50%");
    // One room takes the singular word, two or more the plural seen in the first note.
    EXPECT_EQ(p[1].note(), "Помещение 103");
    EXPECT_EQ(p[2].mark, "ЗУК 1500");
    EXPECT_EQ(p[3].mark, "АМН 600х300");
    for (const Position& q : p) {
        EXPECT_EQ(q.supplier, kMakerName);
        EXPECT_EQ(q.unit, "шт.");
        EXPECT_TRUE(q.code.isEmpty());
        EXPECT_TRUE(q.mass.isEmpty());
    }
}

TEST(Equipment, CsvHasTheFormsColumnsAndGuardsFormulas)
{
    // A copy that can be changed, so that a room number that looks like a spreadsheet formula can
    // be put into the first position.
    std::vector<Position> p = sample();
    p[0].rooms = {"=1+1"};
    const QByteArray csv = equipmentCsv(p);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // The three bytes skipped are the UTF-8 byte order mark checked just above; left in, they
    // would become part of the first heading.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
    // Every row ends with CRLF, the last one too, so the split gives an empty sixth string.
    ASSERT_EQ(lines.size(), 6); // header, 4 positions, the empty rest
    EXPECT_EQ(lines[0], "Позиция;Наименование и техническая характеристика;Тип, марка "
                        "оборудования. Обозначение документа, опросного листа;Код "
                        "продукции;Поставщик;Единица "
                        "измерения;Количество;Масса единицы, кг;Примечание");
    // The empty fields between semicolons are the product code and the mass; they keep their
    // places so that later columns do not shift. The room text =1+1 follows the word Помещение, so
    // the cell does not begin with an equals sign.
    EXPECT_EQ(lines[1], "1;Решетка, регулятор расхода воздуха: открыт;АДН 200x100;;Завод "
                        "«Талвек»;шт.;6;;Помещение =1+1");
    EXPECT_TRUE(lines[4].startsWith("4;Решетка;АМН 600х300;"));
}

TEST(Equipment, XlsxReadsBackWithNumbersFrozenHeaderAndWidths)
{
    // Debian's interpreter, which has Debian's openpyxl (scripts/setup.sh).
    const QString python = "/usr/bin/python3";
    // Without the interpreter a run on an ordinary machine is skipped, but with CI set to true it
    // fails, so the check cannot silently drop out there.
    if (!QFile::exists(python)) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "python3 is not installed (scripts/setup.sh installs it)";
        GTEST_SKIP() << "python3 is not installed";
    }
    const report::Workbook book = buildXlsx(equipmentSheet(sample()));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(book.bytes);
    // Closing flushes the buffered bytes; the Python process below opens the same path and must
    // find the whole file.
    f.close();

    // Each cell is printed with its Python type in front, so a quantity stored as text would show
    // as str:6 instead of int:6. Empty cells print as nothing between the bars.
    const char* script = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title)
print(ws.freeze_panes)
print(int(ws.column_dimensions['B'].width), int(ws.column_dimensions['I'].width))
for row in ws.iter_rows(values_only=True):
    print('|'.join('' if v is None else type(v).__name__ + ':' + str(v) for v in row))
)";
    QProcess py;
    py.start(python, {"-c", script, path});
    // The limit is 60 seconds. The result is also false when the process could not be started.
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString err = QString::fromUtf8(py.readAllStandardError());
    // This comes before the exit code check, because a missing module also ends Python with a
    // non-zero code and would otherwise be reported as a plain failure.
    if (err.contains("No module named 'openpyxl'")) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "python3-openpyxl is not installed (scripts/setup.sh installs it)";
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    ASSERT_EQ(py.exitCode(), 0) << err.toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    // Three lines of sheet properties, the header and four positions make eight, so the indexes up
    // to out[7] below are valid. The last newline adds one more, empty, string.
    ASSERT_GE(out.size(), 8);
    EXPECT_EQ(out[0], "Спецификация");
    // The pane is frozen at A2, which keeps row 1, the header, in view while scrolling.
    EXPECT_EQ(out[1], "A2");
    // The script cuts the widths to whole numbers, so a fractional part in the stored width does
    // not matter.
    EXPECT_EQ(out[2], "65 20");
    EXPECT_TRUE(out[3].startsWith("str:Позиция|str:Наименование")) << out[3].toStdString();
    EXPECT_EQ(out[4], "int:1|str:Решетка, регулятор расхода воздуха: открыт|str:АДН "
                      "200x100||str:Завод «Талвек»|str:шт.|int:6||str:Помещения 101, 102");
    EXPECT_TRUE(out[7].startsWith("int:4|")) << out[7].toStdString();
}

namespace {

// A new room already has one group, which first() returns. A count of 0 gives a room with a device
// chosen but none of it placed.
project::Room room(const QString& number, const Inputs& in, int count = 1)
{
    project::Room r;
    r.number = number;
    r.first().count = count;
    r.first().inputs = in;
    return r;
}

// The length may be std::nullopt, which stands for a slot whose length is not known.
Inputs slot(Value length)
{
    Inputs in;
    in.type = "Щелевой";
    in.model = "ЗУК";
    in.length = length;
    return in;
}

Inputs typed(double a, double b)
{
    Inputs in;
    in.type = "Решетка";
    in.model = "АМН";
    in.sizeA = a;
    in.sizeB = b;
    return in;
}

// A number as the list shows it: in the locale it is written under.
QString local(const QString& pointText)
{
    // Works on a copy, since replace() changes the string it is called on. Under a locale with a
    // decimal comma 2.5 becomes 2,5, so the expected marks hold on any machine.
    QString t = pointText;
    return t.replace('.', QLocale().decimalPoint());
}

} // namespace

// Two rooms are one position when their sizes have the same value; the note
// lists both rooms.
TEST(Equipment, SizesOfTheSameValueAreOnePosition)
{
    // The number of marks is the expected number of positions: one mark means the two rooms
    // merged, two mean they stayed apart. Where the two spellings of x merge, the mark keeps the
    // first room's spelling.
    const struct {
        const char* name;
        project::Room first, second;
        QStringList marks;
    } cases[] = {
        {"the same sizes",
         room("1", typed(600, 300)),
         room("2", typed(600.0, 300)),
         {"АМН 600х300"}},
        {"the same length", room("1", slot(2.5)), room("2", slot(2.5)), {"ЗУК " + local("2.5")}},
        {"a list entry with a Latin and a Cyrillic x",
         room("1", grille("200x100")),
         room("2", grille("200х100")),
         {"АДН 200x100"}},
        {"another value",
         room("1", slot(2.5)),
         room("2", slot(2.6)),
         {"ЗУК " + local("2.5"), "ЗУК " + local("2.6")}},
        {"another option",
         room("1", grille("200x100")),
         room("2", grille("200x100", "закрыт")),
         {"АДН 200x100", "АДН 200x100"}},
        {"a length a first-version file held as no number",
         room("1", slot(std::nullopt)),
         room("2", slot(std::nullopt)),
         {"ЗУК"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project::Project p;
        p.rooms = {c.first, c.second};
        const std::vector<Position> positions = projectPositions(p);
        QStringList marks;
        for (const Position& q : positions)
            marks << q.mark;
        EXPECT_EQ(marks, c.marks);
        // Each room holds one device, so a merged position must count 2 and name both rooms. Cases
        // that stay apart are settled by their marks.
        if (positions.size() == 1) {
            EXPECT_EQ(positions[0].quantity, 2);
            EXPECT_EQ(positions[0].note(), "Помещения 1, 2");
        }
    }
}

// 21 475 rooms of 100 000 devices each: past what 32 bits hold.
TEST(Equipment, QuantityPastThirtyTwoBits)
{
    std::vector<DeviceLine> lines;
    // 21475 × 100000 = 2 147 500 000, which is 16 353 above INT_MAX. One room fewer would give 2
    // 147 400 000 and still fit, so the sum passes the limit on the very last line.
    for (int i = 0; i < 21475; ++i)
        lines.push_back(deviceLine(QString::number(i + 1), 100000, grille("200x100")));
    const std::vector<Position> p = groupPositions(lines);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].quantity, 2147500000LL);
    EXPECT_GT(p[0].quantity, qint64(INT_MAX));
    EXPECT_EQ(p[0].rooms.size(), 21475);
    const QStringList rows = QString::fromUtf8(equipmentCsv(p).mid(3)).split("\r\n");
    ASSERT_GE(rows.size(), 2);
    // Column 6, counted from 0, is the quantity. The check covers the writing too: a total summed
    // in 64 bits could still be narrowed on its way to text.
    EXPECT_EQ(rows[1].split(';').value(6), "2147500000");
}

TEST(Equipment, ANoteTooLongForACellNamesTheFirstRoomsAndCountsTheRest)
{
    Position p;
    p.rooms = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // A dropped room frees three characters and the closing count takes eleven. Five rooms with
    // the count make 34 characters; at 33 one more goes, leaving 31. One room with the count makes
    // exactly 22, so at 21 just the total is given.
    const struct {
        qsizetype limit;
        QString note;
    } cases[] = {
        {35, "Помещения 1, 2, 3, 4, 5, 6, 7, 8, 9"}, // exactly fits
        {34, "Помещения 1, 2, 3, 4, 5, … и ещё 4"},  // exactly fits shortened
        {33, "Помещения 1, 2, 3, 4, … и ещё 5"},
        {22, "Помещения 1, … и ещё 8"},
        {21, "Помещений: 9"}, // not even one room beside the count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const QString note = p.note(c.limit);
        EXPECT_EQ(note, c.note);
        // Checked apart from the text, so an expected note typed too long for its limit would be
        // caught as well.
        EXPECT_LE(note.size(), c.limit);
    }
}

// A position in 6000 rooms: the .xlsx is written with the note cut to a cell
// and says so; the .csv keeps every room.
TEST(Equipment, XlsxOfAPositionInThousandsOfRoomsIsWrittenWithTheNoteShortened)
{
    std::vector<DeviceLine> lines;
    for (int i = 0; i < 6000; ++i)
        lines.push_back(deviceLine(QString("Помещение %1").arg(i + 1), 1, grille("200x100")));
    lines.push_back(deviceLine("1", 1, slot(1500)));
    const std::vector<Position> p = groupPositions(lines);
    ASSERT_EQ(p.size(), 2u);
    // A precondition of the rest: the full note, near 95 000 characters, must be over the cell
    // limit, or nothing would be shortened.
    ASSERT_GT(p[0].note().size(), kSheetCellChars);

    const report::Sheet sheet = equipmentSheet(p);
    // The sheet's rows hold positions without the header, so row 0 is the first position; column 8
    // is the note.
    const QString note = sheet.rows[0][8].text;
    EXPECT_LE(note.size(), kSheetCellChars);
    EXPECT_TRUE(note.startsWith("Помещения Помещение 1, Помещение 2, Помещение 3, "));
    // The opening word of the note is the plural, with another ending, so it is not counted. The
    // rooms named and the number left over must add up to 6000.
    const qsizetype listed = note.count("Помещение ");
    EXPECT_TRUE(note.endsWith(QString(", … и ещё %1").arg(6000 - listed))) << listed;
    EXPECT_EQ(sheet.rows[1][8].text, "Помещение 1");

    QTemporaryDir dir;
    QString error, notice;
    ASSERT_TRUE(writeEquipmentList(p, "", dir.filePath("list.xlsx"), QString(),
                                   QDateTime::currentDateTime(), &error, &notice))
        << error.toStdString();
    EXPECT_TRUE(notice.contains("позиции 1 сокращено")) << notice.toStdString();
    // The same notice string still holds the text of the .xlsx write, so this call must clear it
    // as well as add nothing.
    ASSERT_TRUE(writeEquipmentList(p, "", dir.filePath("list.csv"), QString(),
                                   QDateTime::currentDateTime(), &error, &notice));
    EXPECT_TRUE(notice.isEmpty());
    QFile csv(dir.filePath("list.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The line end right after room 6000 shows that the note was written to its last room.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains("Помещение 5999, Помещение 6000\r\n"));
}

// Which rooms the list leaves out and which it holds though out of norm.
TEST(Equipment, GapsNameRoomsWithoutADeviceAndRoomsOutOfNorm)
{
    auto verdict = [](const QString& quantity, const QString& outcome) {
        project::Verdict v;
        v.quantity = quantity;
        v.outcome = outcome;
        return v;
    };
    project::Project p;
    // Two ways to be without a device: 102 has none chosen, 103 has one chosen with a count of 0.
    // Room 104 is checked and within its norms, so it must appear in neither list.
    p.rooms = {room("101", grille("200x100")), room("102", Inputs{}),
               room("103", grille("200x100"), 0), room("104", grille("200x100"))};
    p.rooms[1].name = "Склад";
    p.rooms[0].first().normsChecked = true;
    // Only the exceeded quantities are named, in the order of the verdicts; the one that is within
    // is passed over.
    p.rooms[0].first().verdicts = {verdict("Vx", "exceeded"), verdict("Δtx", "within"),
                                   verdict("Lp(А)", "exceeded")};
    p.rooms[3].first().normsChecked = true;
    p.rooms[3].first().verdicts = {verdict("Vx", "within")};
    const ListGaps gaps = listGaps(p);
    EXPECT_EQ(gaps.withoutDevice, (QStringList{"102 Склад", "103"}));
    EXPECT_EQ(gaps.outOfNorm, (QStringList{"101 (превышение: Vx, Lp(А))"}));
    EXPECT_EQ(gapsText(gaps),
              "Помещения без выбранного воздухораспределителя в спецификацию не входят (2): "
              "102 Склад, 103.\n"
              "Помещения вне норм входят в спецификацию без отметки (1): 101 (превышение: Vx, "
              "Lp(А)).");
    // Room 101 is out of norm and is still in the list, while 103 with its zero count is not.
    EXPECT_EQ(projectPositions(p)[0].note(), "Помещения 101, 104");

    // A long list is cut in the question, not in the list.
    project::Project many;
    // With 25 rooms the text names the first 20 and counts the other 5.
    for (int i = 1; i <= 25; ++i)
        many.rooms.push_back(room(QString::number(i), Inputs{}));
    EXPECT_TRUE(gapsText(listGaps(many)).endsWith("19, 20, … и ещё 5."))
        << gapsText(listGaps(many)).toStdString();
    EXPECT_TRUE(gapsText(listGaps(project::Project{})).isEmpty());
}

// A room its own check judged is out of norm as that check says: each group's
// Vx named once, and its noise by the room's total against the room's norm
// row, not a group's levels alone against the project's.
TEST(Equipment, GapsOfARoomJudgedByItsOwnCheck)
{
    auto verdict = [](const QString& quantity, const QString& outcome) {
        project::Verdict v;
        v.quantity = quantity;
        v.outcome = outcome;
        return v;
    };
    project::Project p;
    p.rooms = {room("101", grille("200x100")), room("102", grille("200x100"))};
    // One group, its Vx over the limit.
    project::Room& one = p.rooms[0];
    one.first().normsChecked = true;
    // The same excess stands here as Vx and among the room's verdicts as Vx (приток); the expected
    // text has a single Vx.
    one.first().verdicts = {verdict("Vx", "exceeded"), verdict("Lp(А)", "within")};
    one.roomChecked = true;
    one.roomVerdicts = {verdict("Lp(А)", "within"), verdict("Vx (приток)", "exceeded")};
    // Two groups, the room checked by a quieter row of its own: the supply's
    // levels over the project's row, the room's total within its own.
    project::Room& two = p.rooms[1];
    two.noiseRooms = "склады";
    // The copy is taken before the verdicts are set below, so the extract group stays unchecked
    // and only the supply group carries an excess.
    two.groups.push_back(two.first());
    two.groups[1].role = project::Role::Extract;
    two.first().normsChecked = true;
    two.first().verdicts = {verdict("Vx", "within"), verdict("Lp(А)", "exceeded")};
    two.roomChecked = true;
    // The room's own noise verdict is within, which outweighs the exceeded one of its group, so
    // 102 is absent from the expected list.
    two.roomVerdicts = {verdict("Lp(А)", "within"), verdict("Vx (приток)", "within")};
    EXPECT_EQ(listGaps(p).outOfNorm, (QStringList{"101 (превышение: Vx)"}));
}

TEST(Equipment, SuggestedFileIsBesideTheProjectWithASafeName)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("объект.vindral");
    // The slash and the colon turn into underscores, while spaces and the « » quotes stay. The
    // project file is never created here: the folder is taken from its path alone.
    EXPECT_EQ(suggestedOutputPath(project, "Спецификация Корпус 1/2: «А»", "docx"),
              dir.filePath("Спецификация Корпус 1_2_ «А».docx"));
    // With no project path there is no folder to use, and the bare file name comes back.
    EXPECT_EQ(suggestedOutputPath(QString(), "Спецификация", "xlsx"), "Спецификация.xlsx");
}

// The list is dated by the clock it is given, nothing else: the same list
// written twice with one date gives the same bytes in each format, although
// the two writes are seconds apart.
TEST(Equipment, SameListWithAFixedDateIsTheSameBytes)
{
    // Day and month differ, so a date written in the wrong order would not match 01.02.2003.
    const QDateTime when(QDate(2003, 2, 1), QTime(10, 20, 30));
    const ReportDocument doc = equipmentDocument(sample(), "Спецификация", when);
    // Stops the test when there is no footer, since the next line dereferences the optional.
    ASSERT_TRUE(doc.footer.has_value());
    EXPECT_EQ(doc.footer->date, "01.02.2003");

    QTemporaryDir dir;
    const char* const suffixes[] = {"docx", "xlsx", "csv"};
    auto write = [&](int round) {
        std::vector<QByteArray> out;
        for (const char* suffix : suffixes) {
            // The round is part of the name (list0.docx, list1.docx), so the second write makes
            // new files and does not replace the first ones.
            const QString path = dir.filePath(QString("list%1.%2").arg(round).arg(suffix));
            QString error;
            // A non-fatal check, because the ASSERT macros return without a value and this lambda
            // returns a vector. An entry is added even after a failure, so both rounds hold three.
            EXPECT_TRUE(writeEquipmentList(sample(), "Объект", path, QString(), when, &error))
                << error.toStdString();
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out.push_back(f.readAll());
        }
        return out;
    };
    const std::vector<QByteArray> first = write(0);
    QThread::sleep(2); // past the two-second step of a zip entry's time
    const std::vector<QByteArray> second = write(1);
    for (size_t i = 0; i < first.size(); ++i) {
        // Two failed writes would both read as empty and compare equal, so emptiness is checked
        // first.
        EXPECT_FALSE(first[i].isEmpty()) << suffixes[i];
        // Compared as a condition, so a failure prints the suffix and not the contents of two
        // binary files.
        EXPECT_TRUE(first[i] == second[i]) << suffixes[i];
    }
}

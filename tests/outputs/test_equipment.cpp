// The equipment list: rooms' devices grouped into positions, and the list
// written as CSV and .xlsx and read back.
#include "outputs/equipment.h"
#include "report/sheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace vindral;
using namespace vindral::outputs;

namespace {

// Type and model are fixed, so two of these differ only in size or flow regulator, the properties
// the grouping is tested with.
Inputs grille(const QString& size, const QString& flowReg = "открыт")
{
    Inputs in;
    in.type = "Решетка";
    in.model = "АДН";
    in.size = size;
    in.flowReg = flowReg;
    return in;
}

// Covers the three ways a device gets its size: a catalogue size, a length, and two typed sides.
std::vector<Position> sample()
{
    Inputs slot;
    slot.type = "Щелевой";
    slot.model = "ЗУК";
    slot.length = "1500";
    Inputs typed;
    typed.type = "Решетка";
    typed.model = "АМН";
    typed.sizeA = "600";
    typed.sizeB = "300";
    // The order matters: positions are numbered by first appearance. The second line for room 102
    // stands late on purpose, so that it has to join position 1 across other devices.
    return groupPositions({
        deviceLine("101", 2, grille("200x100")), deviceLine("102", 3, grille("200x100")),
        deviceLine("103", 1, grille("200x100", "закрыт на 50%")), deviceLine("104", 4, slot),
        deviceLine("105", 1, typed), deviceLine("102", 1, grille("200x100")),
        deviceLine("106", 1, Inputs{}), // no device chosen: not in the list
    });
}

} // namespace

// Position 1 adds up 2 + 3 + 1 = 6 devices and names room 102 once, though two lines come from it.
// The grille in room 103 has the same size but another regulator setting, so it is a position of
// its own.
TEST(Equipment, SameDeviceAndSizeIsOnePositionAnotherOptionAnother)
{
    const std::vector<Position> p = sample();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].number, 1);
    EXPECT_EQ(p[0].mark, "АДН 200x100");
    EXPECT_EQ(p[0].quantity, 6);
    EXPECT_EQ(p[0].rooms, (QStringList{"101", "102"}));
    EXPECT_EQ(p[0].note(), "Помещения 101, 102");
    EXPECT_EQ(p[0].name, "Решетка, регулятор расхода воздуха: открыт");
    EXPECT_EQ(p[1].quantity, 1);
    EXPECT_EQ(p[1].name, "Решетка, регулятор расхода воздуха: закрыт на 50%");
    EXPECT_EQ(p[1].note(), "Помещение 103");
    EXPECT_EQ(p[2].mark, "ЗУК 1500");
    // The typed sides are joined into the mark with a Cyrillic х, while a given size such as
    // 200x100 keeps its own spelling.
    EXPECT_EQ(p[3].mark, "АМН 600х300");
    for (const Position& q : p) {
        EXPECT_EQ(q.supplier, kMakerName);
        EXPECT_EQ(q.unit, "шт.");
        EXPECT_TRUE(q.code.isEmpty());
        EXPECT_TRUE(q.mass.isEmpty());
    }
}

// The note puts a word before the room number, so even a room called "=1+1" gives a cell that does
// not begin with an equals sign.
TEST(Equipment, CsvHasTheFormsColumnsAndGuardsFormulas)
{
    std::vector<Position> p = sample();
    p[0].rooms = {"=1+1"};
    const QByteArray csv = equipmentCsv(p);
    // The text starts with the three-byte UTF-8 mark. It is cut off before splitting, or the first
    // header cell would not compare equal.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
    // The last row also ends with CR LF, so the split yields an empty sixth piece.
    ASSERT_EQ(lines.size(), 6); // header, 4 positions, the empty rest
    EXPECT_EQ(lines[0], "Позиция;Наименование и техническая характеристика;Тип, марка "
                        "оборудования, обозначение документа;Код продукции;Поставщик;Единица "
                        "измерения;Количество;Масса единицы, кг;Примечание");
    EXPECT_EQ(lines[1], "1;Решетка, регулятор расхода воздуха: открыт;АДН 200x100;;Завод "
                        "«Талвек»;шт.;6;;Помещение =1+1");
    EXPECT_TRUE(lines[4].startsWith("4;Решетка;АМН 600х300;"));
}

// The workbook is read back by openpyxl, a separate implementation, so a mistake shared by this
// program's own writer and reader could not hide.
TEST(Equipment, XlsxReadsBackWithNumbersFrozenHeaderAndWidths)
{
    // Debian's interpreter, which has Debian's openpyxl (scripts/setup.sh).
    const QString python = "/usr/bin/python3";
    if (!QFile::exists(python)) {
        // A missing tool only skips the test on a developer's machine, but fails it under CI,
        // where a skip could go unnoticed.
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
    // The file must be closed here, because f is still in scope when the interpreter opens the
    // path and buffered bytes might not be written yet.
    f.close();

    // Each cell is printed with its Python type, so a number stored as text would show up as str.
    // Empty cells print nothing, and widths are cut to whole numbers so that stored fractions do
    // not matter.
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
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString err = QString::fromUtf8(py.readAllStandardError());
    // A missing module also ends the script with an error status, so it has to be recognised
    // before the exit code is checked.
    if (err.contains("No module named 'openpyxl'")) {
        if (qEnvironmentVariable("CI") == "true")
            FAIL() << "python3-openpyxl is not installed (scripts/setup.sh installs it)";
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    ASSERT_EQ(py.exitCode(), 0) << err.toStdString();
    const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split('\n');
    // Three property lines, the header and four positions make eight, so out[4] is the first
    // position and out[7] the fourth.
    ASSERT_GE(out.size(), 8);
    EXPECT_EQ(out[0], "Спецификация");
    // A pane frozen at A2 keeps row 1, the header, in view while scrolling.
    EXPECT_EQ(out[1], "A2");
    EXPECT_EQ(out[2], "65 20");
    EXPECT_TRUE(out[3].startsWith("str:Позиция|str:Наименование")) << out[3].toStdString();
    EXPECT_EQ(out[4], "int:1|str:Решетка, регулятор расхода воздуха: открыт|str:АДН "
                      "200x100||str:Завод «Талвек»|str:шт.|int:6||str:Помещения 101, 102");
    EXPECT_TRUE(out[7].startsWith("int:4|")) << out[7].toStdString();
}

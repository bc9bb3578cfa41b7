// Files that stop start-up, and what the message says.
#include "helpers.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

using namespace vindral;
using catalog_test::load;
using catalog_test::record;
using fixture::Record;
using fixture::Row;
using fixture::Scheme;
using layout::AcousticSet;

namespace {

// The catalog text up to (not including) the comma that ends field `field` of
// the row starting with `rowStart`.
QByteArray cutAfter(const std::vector<Record>& records, const QString& rowStart, int field)
{
    // Makes a file that ends inside a row. rowStart must begin a row after the header, and no
    // quoted comma may come before the cut, as commas are counted as they stand.
    const QString text = fixture::catalogText(records);
    qsizetype pos = text.indexOf("\r\n" + rowStart) + 2;
    // Each pass moves just past the next comma, so pos ends one beyond the comma of the wanted
    // field, and pos - 1 leaves that comma out. For "B,Решетка" and field 1 the text ends in "B".
    for (int f = 0; f < field; ++f)
        pos = text.indexOf(',', pos) + 1;
    return fixture::encode1251(text.left(pos - 1));
}

struct ErrorCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int line;
    int field;
    const char* what; // expected text of CatalogError::what
};

const ErrorCase kErrors[] = {
    {"EmptyFile", [] { return QByteArray(); }, 1, 0, "ожидалась строка заголовка, а файл пуст"},
    {"EndInTheMiddleOfARow",
     [] {
         // The error names the first field that is missing, not the last one read: the cut comes
         // after value 5, so value 6 is expected.
         return cutAfter({record("A", {Row{}}), record("B", {Row{}})}, "B,",
                         layout::acoustic(2, false, AcousticSet::AreaConst, 5));
     },
     3, layout::acoustic(2, false, AcousticSet::AreaConst, 6),
     "ожидалось продолжение записи 2 (строка записи 1), найден конец файла"},
    {"EndAfterALineBreakInsideARow",
     [] {
         return cutAfter({record("A", {Row{}, Row{}, Row{}})}, "A,", layout::kPictureName)
             .append("\r\n");
     },
     2, layout::kTypePictureName,
     "ожидалось продолжение записи 1 (строка записи 1), найден конец файла"},
    {"RecordShortOfRows",
     [] {
         Record r = record("A", {Row{}, Row{}});
         r.rowCount = 3;
         return fixture::catalogBytes({r});
     },
     3, layout::kModelName,
     "ожидалось продолжение записи 1 (строка записи 3 из 3), найден конец файла"},
    {"Record1001", [] { return catalog_test::bulkCatalog(1001, 1); }, 1002, layout::kModelName,
     "ожидался конец файла после 1000 записей, найдено начало записи 1001"},
    {"RowCount201",
     [] {
         Record r = record("A", {Row{}});
         r.rowCount = 201;
         return fixture::catalogBytes({record("Z", {Row{}}), r});
     },
     3, layout::kRowCount, "ожидалось число строк записи не больше 200, найдено 201"},
    {"IntegerAbove32767",
     [] {
         return fixture::catalogBytes(
             {record("A", {Row{}, Row{{layout::regNoise(1, 1), "32768"}}})});
     },
     3, layout::regNoise(1, 1), "ожидалось целое число от -32768 до 32767, найдено \"32768\""},
    {"IntegerBelowMinus32768",
     [] {
         return fixture::catalogBytes({record("A", {Row{{layout::kReserved, "-32769"}}})});
     },
     2, layout::kReserved, "ожидалось целое число от -32768 до 32767, найдено \"-32769\""},
    {"HugeRowCount",
     [] {
         // Twenty digits overflow even a 64-bit integer, but the text is still a number, so the
         // range message is expected.
         return fixture::catalogBytes(
             {record("A", {Row{{layout::kRowCount, "99999999999999999999"}}})});
     },
     2, layout::kRowCount,
     "ожидалось целое число от -32768 до 32767, найдено \"99999999999999999999\""},
    {"FractionInAnIntegerField",
     [] {
         return fixture::catalogBytes({record("A", {Row{{layout::regNoise(5, 1), "2.5"}}})});
     },
     2, layout::regNoise(5, 1), "ожидалось целое число, найдено \"2.5\""},
    {"TextInAnIntegerField",
     [] {
         return fixture::catalogBytes({record("A", {Row{{layout::kRowCount, "три"}}})});
     },
     2, layout::kRowCount, "ожидалось целое число, найдено \"три\""},
    {"TextInAFloatField",
     [] {
         return fixture::catalogBytes({record(
             "A",
             {Row{}, Row{{layout::acoustic(1, true, layout::AcousticSet::FlowSlope, 1), "abc"}}})});
     },
     3, layout::acoustic(1, true, AcousticSet::FlowSlope, 1), "ожидалось число, найдено \"abc\""},
    {"DecimalCommaInAFloatField",
     [] {
         // The finding shows "1,5" whole, so it reached the reader as one quoted field. Without
         // quotes the comma would shift the row instead.
         return fixture::catalogBytes({record("A", {Row{{layout::velCoef(1), "1,5"}}})});
     },
     2, layout::velCoef(1), "ожидалось число, найдено \"1,5\""},
    {"TrailingJunkAfterANumber",
     [] {
         // The whole field has to be a number; reading 1.5 and dropping the rest would hide a
         // typing error.
         return fixture::catalogBytes({record("A", {Row{{layout::velCoef(1), "1.5m"}}})});
     },
     2, layout::velCoef(1), "ожидалось число, найдено \"1.5m\""},
    {"InfinityIsNotANumber",
     [] {
         // Common number parsers such as strtod accept "inf", so it has to be refused explicitly.
         return fixture::catalogBytes({record("A", {Row{{layout::flowRegFactor(1, 1), "inf"}}})});
     },
     2, layout::flowRegFactor(1, 1), "ожидалось число, найдено \"inf\""},
    {"FloatOverflow",
     [] {
         // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the limit
         // applies to the stored type.
         return fixture::catalogBytes({record("A", {Row{{layout::flowRegFactor(1, 1), "1e39"}}})});
     },
     2, layout::flowRegFactor(1, 1),
     "ожидалось число не больше 3.4E38 по модулю, найдено \"1e39\""},
    {"FloatOverflowBeyondADouble",
     [] {
         // Too large for a double as well, and negative: the message is the same, since the limit
         // is on the magnitude.
         return fixture::catalogBytes(
             {record("A", {Row{{layout::flowRegFactor(1, 1), "-1e400"}}})});
     },
     2, layout::flowRegFactor(1, 1),
     "ожидалось число не больше 3.4E38 по модулю, найдено \"-1e400\""},
    {"TinyNumberInAnIntegerField",
     [] {
         // In a float field this text reads as 0. Here it is refused, because the number written
         // is not whole even though it would round to zero.
         return fixture::catalogBytes({record("A", {Row{{layout::regNoise(1, 1), "1e-400"}}})});
     },
     2, layout::regNoise(1, 1), "ожидалось целое число, найдено \"1e-400\""},
    // A blank line where a row should begin is reported as itself, not as the
    // shifted fields after it.
    {"BlankLineAfterTheHeader",
     [] { return fixture::catalogBytes({record("A", {Row{}})}).insert(9, "\r\n"); }, 2, 0,
     "ожидалось начало записи 1, найдена пустая строка"},
    {"BlankLineBetweenRecords",
     [] {
         // With an empty header the second text starts with a bare line break, which mid(2) drops
         // so that B's row follows the blank line directly. Blanks and a tab still make a blank
         // line.
         const QByteArray a = fixture::catalogBytes({record("A", {Row{}, Row{}})});
         const QByteArray b =
             fixture::catalogBytes({record("B", {Row{{layout::kSizeName, "200x100"}}})}, "");
         return a + " \t\r\n" + b.mid(2);
     },
     4, 0, "ожидалось начало записи 2, найдена пустая строка"},
    {"BlankLineBetweenRowsOfARecord",
     [] {
         QByteArray bytes = fixture::catalogBytes({record("A", {Row{}, Row{}, Row{}})});
         // The header line takes 9 bytes, so the search finds the end of row 1, and 2 more is the
         // start of row 2.
         const qsizetype row2 = bytes.indexOf("\r\n", 9) + 2;
         return bytes.insert(row2, "\r\n");
     },
     3, 0, "ожидалось продолжение записи 1 (строка записи 2 из 3), найдена пустая строка"},
    {"RecordShortOfRowsBeforeBlankLines",
     [] {
         Record r = record("A", {Row{}, Row{}});
         r.rowCount = 3;
         return fixture::catalogBytes({r}) + "\r\n  \r\n";
     },
     3, 1, "ожидалось продолжение записи 1 (строка записи 3 из 3), найден конец файла"},
};

// Makes GoogleTest print the case by its name instead of as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CatalogErrorTable, StopsWithFileLineAndField)
{
    const ErrorCase& c = GetParam();
    // load() also compares the error of the single-threaded read with those of the reads in
    // ranges, so line and record numbers must not depend on where the file is cut.
    const CatalogLoad r = load(c.bytes());
    ASSERT_FALSE(r.ok);
    // The name that load() hands to the reader; no file of that name is opened.
    EXPECT_EQ(r.error.file, "prog/A/b");
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_EQ(r.error.field, c.field);
    EXPECT_EQ(r.error.what, QString::fromUtf8(c.what));
    EXPECT_EQ(r.catalog.modelCount(), 0); // nothing half-loaded
    EXPECT_TRUE(r.perModelConflicts.empty());
}

INSTANTIATE_TEST_SUITE_P(Catalog, CatalogErrorTable, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogErrors, MessageNamesFileLineFieldAndFinding)
{
    const CatalogLoad r = load(fixture::catalogBytes({record(
        "A", {Row{{layout::acoustic(1, true, layout::AcousticSet::FlowSlope, 1), "abc"}}})}));
    ASSERT_FALSE(r.ok);
    // The full message wraps the finding in file, line and field and closes it with a full stop.
    EXPECT_EQ(r.error.message(),
              QString("Каталог \"prog/A/b\", строка 2, поле %1: ожидалось число, найдено \"abc\".")
                  .arg(layout::acoustic(1, true, AcousticSet::FlowSlope, 1)));
}

TEST(CatalogErrors, MessageShowsALongFindingShortened)
{
    const CatalogLoad r =
        load(fixture::catalogBytes({record("A", {Row{{layout::velCoef(1), QString(100, 'x')}}})}));
    ASSERT_FALSE(r.ok);
    // Of the 100 letters 40 are kept, and the ellipsis stands inside the quotation marks.
    EXPECT_EQ(r.error.what, "ожидалось число, найдено \"" + QString(40, 'x') + "…\"");
}

TEST(CatalogErrors, MissingFile)
{
    fixture::ProgramDir dir;
    const QString path = dir.path() + "/A/b";
    // Nothing has been written to the folder yet. Line and field are both 0, and the message then
    // leaves out both.
    const CatalogLoad r = loadCatalogFile(path);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.file, path);
    EXPECT_EQ(r.error.line, 0);
    EXPECT_EQ(r.error.field, 0);
    EXPECT_EQ(r.error.message(), "Каталог \"" + path + "\": файл не найден.");
}

TEST(CatalogErrors, UnreadableFile)
{
    fixture::ProgramDir dir;
    // The path exists but cannot be opened as a file, which must give a different message from a
    // missing one.
    QDir(dir.path()).mkpath("A/b"); // a folder where the file should be
    const CatalogLoad r = loadCatalogFile(dir.path() + "/A/b");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.message(), "Каталог \"" + dir.path() + "/A/b\": файл не удаётся открыть.");
}

TEST(CatalogErrors, EmptyFileOnDisk)
{
    fixture::ProgramDir dir;
    dir.writeCatalog(QByteArray());
    const CatalogLoad r = loadCatalogFile(dir.path() + "/A/b");
    ASSERT_FALSE(r.ok);
    // The line is 1 and the field 0, so the message names the line and has no field part.
    EXPECT_EQ(r.error.message(), "Каталог \"" + dir.path() +
                                     "/A/b\", строка 1: ожидалась строка заголовка, а файл пуст.");
}

TEST(CatalogErrors, NRecordIgnoresALargeRowCount)
{
    // A count of 5000 would be refused in an ordinary record, where 201 is already too many. With
    // the size name "n" the count is ignored before the limit matters.
    Record n = record("N", {Row{{layout::kSizeName, "n"}}});
    n.rowCount = 5000;
    const CatalogLoad r = load({n});
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    EXPECT_EQ(r.catalog.rowCount(1), 1);
}

} // namespace

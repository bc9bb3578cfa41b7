// What small catalog files load to.
#include "catalog_helpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vindral;
using catalog_test::load;
using catalog_test::record;
using fixture::Record;
using fixture::Row;

namespace {

// Loads catalogs built in memory and compares model counts, row counts and chosen cells with what
// the text should give. Each table case makes its bytes when its test runs, passes them through
// load(), which also reads them in several ranges and compares the results, and then runs its own
// check on the catalog. The separate tests after the table cover what a case cannot express:
// conflicts between rows, comparison with a reference load, a load that must fail, and a file on
// disk larger than one read chunk.
struct LoadCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int models;
    std::vector<int> rows; // rowCount of models 1, 2, ...
    std::function<void(const Catalog&)> check;
};

const LoadCase kCases[] = {
    {"MultiRowRecordsFollowEachOther",
     [] {
         // The second record is found only if the reader takes three lines for the first, as its
         // row count says.
         return fixture::catalogBytes(
             {record("АМН", {Row{{3, "100x100"}, {5, "0.01"}, {250, "3"}},
                             Row{{3, "200x100"}, {5, "0.02"}, {250, "-4"}},
                             Row{{3, "300x100"}, {5, "0.03"}, {250, "5"}}}),
              record("АДН", {Row{{3, "150"}}, Row{{3, "250"}}})});
     },
     2,
     {3, 2},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(3, 1, 1), "100x100");
         EXPECT_EQ(c.text(3, 3, 1), "300x100");
         EXPECT_EQ(c.real(5, 2, 1), 0.02f);
         EXPECT_EQ(c.integer(250, 2, 1), -4);
         EXPECT_EQ(c.text(3, 4, 1), ""); // the size list ends here
         EXPECT_EQ(c.modelText(1, 2), "АДН");
         EXPECT_EQ(c.text(3, 2, 2), "250");
     }},
    {"NRecordIsOneRowWhateverRowCount",
     [] {
         // The size name "n" makes the record one row long. If the count of 5 were followed, the
         // line of "Next" would be taken as row 2 of this record.
         Record n = record("ПРМ", {Row{{3, "n"}, {5, "25"}}});
         n.rowCount = 5;
         return fixture::catalogBytes({n, record("Next", {Row{{3, "a"}}})});
     },
     2,
     {1, 1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(3, 1, 1), "n");
         EXPECT_EQ(c.real(5, 1, 1), 25.f);
         EXPECT_EQ(c.modelText(1, 2), "Next");
         EXPECT_EQ(c.text(3, 1, 2), "a");
     }},
    {"DlinaRecordHasRowCountRows",
     [] {
         // Unlike "n", the size name "dlina" leaves the row count in force: rows 2 and 3 have no
         // size name and still belong to the record.
         return fixture::catalogBytes(
             {record("ЩР", {Row{{3, "dlina"}, {5, "0.04"}}, Row{{5, "9"}}, Row{{5, "8"}}}),
              record("Next", {Row{}})});
     },
     2,
     {3, 1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(3, 1, 1), "dlina");
         EXPECT_EQ(c.real(5, 3, 1), 8.f);
     }},
    {"RowCountBelowTwoIsOneRow",
     [] {
         // Counts of 0 and -3 both mean one row, so the second record starts on the very next
         // line.
         Record zero = record("Z", {Row{{3, "a"}}});
         zero.rowCount = 0;
         Record negative = record("N", {Row{{3, "b"}}});
         negative.rowCount = -3;
         return fixture::catalogBytes({zero, negative});
     },
     2,
     {1, 1},
     nullptr},
    {"RowSplitOverTwoLinesReadsAsOne",
     [] {
         QString text = fixture::catalogText(
             {record("R", {Row{{3, "a"}, {150, "1.5"}, {151, "2.5"}}, Row{{3, "b"}}})});
         // The later field has to be split first. Once field 1 is cut off, the row no longer
         // starts with "R,", and the search would find the second row of the record instead.
         text = catalog_test::splitRowAfter(text, "R,", 150);
         // Row 1 now takes three lines: field 1, fields 2 to 150, and fields 151 to 292.
         text = catalog_test::splitRowAfter(text, "R,", 1);
         return fixture::encode1251(text);
     },
     1,
     {2},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(1, 1), "R");
         EXPECT_EQ(c.text(3, 1, 1), "a");
         EXPECT_EQ(c.real(150, 1, 1), 1.5f);
         EXPECT_EQ(c.real(151, 1, 1), 2.5f);
         // The last field of the split row is right only if no field was lost or added at either
         // line break.
         EXPECT_EQ(c.modelText(292, 1), "http://example.test/model");
         EXPECT_EQ(c.text(3, 2, 1), "b");
     }},
    {"QuotedTextsKeepCommasAndBlanks",
     [] {
         // The comma in field 8 would end the field if it stood outside quotes, and the outer
         // blanks of field 245 would be dropped.
         Record r = record("Q", {Row{{8, "Компактная, веерная"}, {245, " b=0° "}}});
         r.type = " Решетка";
         r.page = "http://example.test/?a=1,b=2";
         return fixture::catalogBytes({r});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(8, 1, 1), "Компактная, веерная");
         EXPECT_EQ(c.text(245, 1, 1), " b=0° ");
         EXPECT_EQ(c.modelText(2, 1), " Решетка");
         EXPECT_EQ(c.modelText(292, 1), "http://example.test/?a=1,b=2");
         EXPECT_EQ(c.real(9, 1, 1), 0.f); // nothing shifted
     }},
    {"UnquotedTextsLoseSurroundingBlanks",
     [] {
         // SIZE and CAP are placeholders swapped in the finished text, which puts the padded
         // values into the file without quotes.
         QString text = fixture::catalogText({record("U", {Row{{3, "SIZE"}, {8, "CAP"}}})});
         text.replace(",SIZE,", ",  600x300 \t,").replace(",CAP,", ",\tА Б  ,");
         return fixture::encode1251(text);
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(3, 1, 1), "600x300");
         // Only the outer blanks and tabs go; the blank between the letters stays.
         EXPECT_EQ(c.text(8, 1, 1), "А Б");
     }},
    {"PerModelFieldsFromTheLastRow",
     [] {
         // The rows carry three different pictures: "pic1", then "pic2" from the record's own
         // typePicture, then "pic3". Row 3 also renames the model, so the last row must win for
         // both fields.
         Record r = record("First", {Row{{3, "a"}, {291, "pic1"}}, Row{{3, "b"}},
                                     Row{{1, "Last"}, {3, "c"}, {291, "pic3"}}});
         r.typePicture = "pic2";
         return fixture::catalogBytes({r, record("Same", {Row{}, Row{}})});
     },
     2,
     {3, 2},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(1, 1), "Last");
         EXPECT_EQ(c.modelText(291, 1), "pic3");
         EXPECT_EQ(c.text(1, 1, 1), "Last"); // through a row, too
         EXPECT_EQ(c.modelText(1, 2), "Same");
     }},
    {"EmptyFieldsReadAsEmptyAndZero",
     [] { return fixture::catalogBytes({record("E", {Row{}})}); },
     1,
     {1},
     [](const Catalog& c) {
         // An empty field is no error in any of the three kinds: text gives "", float and integer
         // give 0.
         EXPECT_EQ(c.text(3, 1, 1), "");
         EXPECT_EQ(c.text(14, 1, 1), "");
         EXPECT_EQ(c.real(9, 1, 1), 0.f);
         EXPECT_EQ(c.integer(7, 1, 1), 0);
         EXPECT_EQ(c.integer(289, 1, 1), 0);
         EXPECT_EQ(c.modelText(291, 1), "");
     }},
    {"NumberForms",
     [] {
         return fixture::catalogBytes({record("N", {Row{{5, "0.0125"},
                                                        {6, "-3.5"},
                                                        {9, "+1.5"},
                                                        {10, ".5"},
                                                        {11, "1e2"},
                                                        {12, "48"},
                                                        {13, "1e-50"},
                                                        {21, "1e-400"},
                                                        {22, "-1e-99999999999999999999"},
                                                        {23, "0.0e99999"},
                                                        {20, "\t-0.75 "},
                                                        {7, "12.0"},
                                                        {250, "-32768"},
                                                        {251, "32767"},
                                                        {252, "+7"},
                                                        {14, "2"}}})});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.real(5, 1, 1), 0.0125f);
         EXPECT_EQ(c.real(6, 1, 1), -3.5f);
         EXPECT_EQ(c.real(9, 1, 1), 1.5f);
         EXPECT_EQ(c.real(10, 1, 1), 0.5f);
         EXPECT_EQ(c.real(11, 1, 1), 100.f);
         EXPECT_EQ(c.real(12, 1, 1), 48.f);
         // 1e-50 fits a double but is below the smallest float, and it reads as zero instead of
         // stopping the load.
         EXPECT_EQ(c.real(13, 1, 1), 0.f);
         EXPECT_EQ(c.real(21, 1, 1), 0.f); // too small for a double as well
         // An exponent too long for any integer type still means a tiny number here, not a
         // malformed one.
         EXPECT_EQ(c.real(22, 1, 1), 0.f);
         // A zero mantissa stays zero whatever the exponent, so this must not be reported as an
         // overflow.
         EXPECT_EQ(c.real(23, 1, 1), 0.f);
         EXPECT_EQ(c.real(20, 1, 1), -0.75f); // quoted by the fixture, blanks and all
         // A decimal point is accepted in an integer field as long as the value is whole; "2.5" is
         // refused.
         EXPECT_EQ(c.integer(7, 1, 1), 12);
         // Both ends of the 16-bit range are valid; one step beyond either is an error.
         EXPECT_EQ(c.integer(250, 1, 1), -32768);
         EXPECT_EQ(c.integer(251, 1, 1), 32767);
         EXPECT_EQ(c.integer(252, 1, 1), 7);
         EXPECT_EQ(c.text(14, 1, 1), "2"); // a number in a text field stays text
     }},
    {"HeaderOnly", [] { return fixture::catalogBytes({}); }, 0, {}, nullptr},
    {"HeaderWithoutLineBreak", [] { return QByteArray("Каталог"); }, 0, {}, nullptr},
    {"HeaderThenBlankLines",
     [] { return QByteArray("header\r\n\r\n  \r\n\t\r\n"); },
     0,
     {},
     nullptr},
    {"BlankLinesAfterTheLastRecord",
     [] {
         // Blank lines are allowed after the last record, with or without blanks in them; before a
         // further row they are an error.
         return fixture::catalogBytes({record("A", {Row{}, Row{}})}) + "\r\n \r\n\r\n";
     },
     1,
     {2},
     nullptr},
    {"LastLineWithoutLineBreak",
     [] { return fixture::catalogBytes({record("A", {Row{}})}).chopped(2); },
     1,
     {1},
     [](const Catalog& c) { EXPECT_EQ(c.modelText(292, 1), "http://example.test/model"); }},
    {"LineFeedOnlyLineEnds",
     [] {
         // The fixture ends its lines with "\r\n"; dropping every "\r" must change neither the
         // rows nor the last field of a line.
         return fixture::catalogBytes(
                    {record("A", {Row{{3, "x"}}, Row{{3, "y"}}}), record("B", {Row{}})})
             .replace("\r\n", "\n");
     },
     2,
     {2, 1},
     [](const Catalog& c) { EXPECT_EQ(c.text(3, 2, 1), "y"); }},
    {"Windows1251Letters",
     [] {
         // Ё, ё, №, the quotation marks and the degree sign lie outside the unbroken run of А to я
         // in Windows-1251, so shifting letters by a fixed offset would not decode them.
         Record r = record("ВР-Ёё №1", {Row{{245, "b=15°"}, {3, "«Ъ»"}}});
         r.type = "Щелевой «Ъ»";
         return fixture::catalogBytes({r});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(1, 1), "ВР-Ёё №1");
         EXPECT_EQ(c.modelText(2, 1), "Щелевой «Ъ»");
         EXPECT_EQ(c.text(245, 1, 1), "b=15°");
     }},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LoadCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogLoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CatalogLoadTable, Loads)
{
    const LoadCase& c = GetParam();
    const CatalogLoad r = load(c.bytes());
    // Must be fatal: the checks below describe a loaded catalog and would only add noise after a
    // failed load.
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), c.models);
    // The list counts from 0 and models from 1. An empty list checks no row counts, which suits
    // the header-only cases.
    for (size_t m = 0; m < c.rows.size(); ++m)
        EXPECT_EQ(r.catalog.rowCount(int(m) + 1), c.rows[m]) << "model " << m + 1;
    // Cases without a check hold nullptr, and calling an empty std::function throws.
    if (c.check)
        c.check(r.catalog);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(catalog, CatalogLoadTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(catalogRead, PerModelConflictsNameModelAndField)
{
    // The model name differs in the last row only and the picture in all three, yet each field
    // should give one conflict.
    Record differs = record("A", {Row{{3, "a"}, {291, "p1"}}, Row{{3, "b"}, {291, "p2"}},
                                  Row{{1, "A2"}, {3, "c"}, {291, "p3"}}});
    Record same = record("B", {Row{{3, "a"}}, Row{{3, "b"}}});
    Record lastDiffers = record("C", {Row{}, Row{}, Row{{292, "http://other"}}});
    const CatalogLoad r = load({differs, same, lastDiffers});
    ASSERT_TRUE(r.ok);
    // Pairs of model and field in file order. Record 2 repeats its values and adds no entry, and a
    // conflict does not fail the load.
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 291}, {3, 292}};
    EXPECT_EQ(r.perModelConflicts, expected);
}

TEST(catalogRead, RowSplitAnywhereReadsAsOnOneLine)
{
    std::vector<Record> records{record("S", {Row{{3, "a"}, {9, "1.25"}, {250, "4"}},
                                             Row{{3, "b"}, {290, "pic"}, {292, "http://s"}}})};
    const QString whole = fixture::catalogText(records);
    const CatalogLoad ref = load(fixture::encode1251(whole));
    ASSERT_TRUE(ref.ok);
    // The splits fall after single fields near the start, on both sides of changes of kind (8 and
    // 9, 249 and 250), and after 291, which leaves one field for the second line.
    for (int field : {1, 2, 3, 4, 8, 9, 67, 249, 250, 291}) {
        const CatalogLoad r =
            load(fixture::encode1251(catalog_test::splitRowAfter(whole, "S,", field)));
        ASSERT_TRUE(r.ok) << field << ": " << r.error.message().toStdString();
        // Row 2 is compared as well, although only row 1 is split, because a miscounted field
        // would shift everything after it.
        for (int row = 1; row <= 2; ++row)
            for (int f = 1; f <= kFieldCount; ++f)
                ASSERT_EQ(r.catalog.fieldString(f, row, 1), ref.catalog.fieldString(f, row, 1))
                    << "split after " << field << ", row " << row << ", field " << f;
    }
}

TEST(catalogRead, UnquotedCommaShiftsTheRow)
{
    // "А, Б" unquoted in field 8 pushes " Б" into the float field 9.
    QString text = fixture::catalogText({record("A", {Row{{8, "CAP"}}})});
    text.replace(",CAP,", ",А, Б,");
    const CatalogLoad r = load(fixture::encode1251(text));
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.line, 2);
    EXPECT_EQ(r.error.field, 9);
}

TEST(catalogRead, FileOnDiskLoadsLikeBytesAcrossChunks)
{
    // Several MiB with varying rows and one line longer than a read chunk.
    std::vector<Record> records;
    for (int m = 1; m <= 40; ++m) {
        Record rec = record("M" + QString::number(m), {});
        for (int r = 1; r <= 200; ++r)
            rec.rows.push_back(Row{{3, QString::number(r) + "x" + QString::number(m)},
                                   {5, QString::number(r * 0.001 + m, 'f', 4)},
                                   {150, QString::number(-r)},
                                   {250, QString::number(r - m)},
                                   {290, "Картинка" + QString::number(r % 7)}});
        records.push_back(std::move(rec));
    }
    // Index 20 is model 21 and index 3 is row 4. Each letter is one byte in Windows-1251, so this
    // single field takes 1,500,000 bytes.
    records[20].rows[3].set(290, QString(1'500'000, QChar(u'Ж')));
    const QByteArray bytes = fixture::catalogBytes(records) + "\r\n\r\n";
    // Guards the test itself: with a smaller fixture the file might no longer span several chunks.
    ASSERT_GT(bytes.size(), 4 << 20);

    fixture::ProgramDir dir;
    dir.writeCatalog(bytes);
    const CatalogLoad fromFile = loadCatalogFile(dir.path() + "/A/b");
    // The reference comes through load(), so it has already been compared with reads in several
    // ranges.
    const CatalogLoad fromBytes = load(bytes);
    ASSERT_TRUE(fromFile.ok) << fromFile.error.message().toStdString();
    ASSERT_TRUE(fromBytes.ok);
    ASSERT_EQ(fromFile.catalog.modelCount(), 40);
    EXPECT_EQ(fromFile.catalog.text(290, 4, 21).size(), 1'500'000);
    for (int m = 1; m <= 40; ++m) {
        ASSERT_EQ(fromFile.catalog.rowCount(m), 200);
        for (int r = 1; r <= 200; ++r) {
            for (int f : {1, 3, 5, 150, 250, 290, 292})
                ASSERT_EQ(fromFile.catalog.fieldString(f, r, m),
                          fromBytes.catalog.fieldString(f, r, m))
                    << m << "/" << r << "/" << f;
            // Field 250 tells its own position: row 4 of model 21 holds -17. This catches a shift
            // that both loads would share.
            ASSERT_EQ(fromFile.catalog.integer(250, r, m), r - m);
        }
    }
}

} // namespace

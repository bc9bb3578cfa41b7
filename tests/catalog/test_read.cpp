// What small catalog files load to.
#include "helpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vindral;
using catalog_test::load;
using catalog_test::record;
using fixture::Record;
using fixture::Row;
using fixture::Scheme;

namespace {

// One entry of the load table. The file is built by a function so that the work happens when its
// test runs, not during static initialisation. The check may be null where the model and row
// counts say enough, and the row list is empty when no model is expected.
struct LoadCase {
    const char* name;
    std::function<QByteArray()> bytes;
    int models;
    std::vector<int> rows; // rowCount of models 1, 2, ...
    std::function<void(const Catalog&)> check;
};

// Names become part of the gtest names, so they have to be unique and made of letters and digits.
// In the checks below, the arguments after the field are row, then model, both counted from 1:
// (kSizeName, 3, 1) is the third row of the first model.
const LoadCase kCases[] = {
    {"MultiRowRecordsFollowEachOther",
     [] {
         // The records have different lengths, 3 and 2 rows, so a wrong count for the first would
         // move the start of the second.
         return fixture::catalogBytes(
             {record("АМН", {Row{{layout::kSizeName, "100x100"},
                                 {layout::kOutletArea, "0.01"},
                                 {layout::regNoise(1, 1), "3"}},
                             Row{{layout::kSizeName, "200x100"},
                                 {layout::kOutletArea, "0.02"},
                                 {layout::regNoise(1, 1), "-4"}},
                             Row{{layout::kSizeName, "300x100"},
                                 {layout::kOutletArea, "0.03"},
                                 {layout::regNoise(1, 1), "5"}}}),
              record("АДН", {Row{{layout::kSizeName, "150"}}, Row{{layout::kSizeName, "250"}}})});
     },
     2,
     {3, 2},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "100x100");
         EXPECT_EQ(c.text(layout::kSizeName, 3, 1), "300x100");
         EXPECT_EQ(c.real(layout::kOutletArea, 2, 1), 0.02f);
         EXPECT_EQ(c.integer(layout::regNoise(1, 1), 2, 1), -4);
         // Row 4 is past the end of model 1. A read that ran on into model 2 would give "150"
         // instead of an empty text.
         EXPECT_EQ(c.text(layout::kSizeName, 4, 1), ""); // the size list ends here
         EXPECT_EQ(c.modelText(layout::kModelName, 2), "АДН");
         EXPECT_EQ(c.text(layout::kSizeName, 2, 2), "250");
     }},
    {"NRecordIsOneRowWhateverRowCount",
     [] {
         Record n = record("ПРМ", {Row{{layout::kSizeName, "n"}, {layout::kOutletArea, "25"}}});
         // The file claims 5 rows but holds one line for this record. If the count were followed,
         // the line of "Next" would be swallowed as a row of the first model, and the model count
         // would not be 2.
         n.rowCount = 5;
         return fixture::catalogBytes({n, record("Next", {Row{{layout::kSizeName, "a"}}})});
     },
     2,
     {1, 1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "n");
         EXPECT_EQ(c.real(layout::kOutletArea, 1, 1), 25.f);
         EXPECT_EQ(c.modelText(layout::kModelName, 2), "Next");
         EXPECT_EQ(c.text(layout::kSizeName, 1, 2), "a");
     }},
    {"DlinaRecordHasRowCountRows",
     [] {
         // Unlike "n", the size name "dlina" leaves the row count in force: the fixture writes 3
         // into the first row, and all three lines belong to the record. The later rows carry no
         // size name, so the first row alone decides this.
         return fixture::catalogBytes(
             {record("ЩР", {Row{{layout::kSizeName, "dlina"}, {layout::kOutletArea, "0.04"}},
                            Row{{layout::kOutletArea, "9"}}, Row{{layout::kOutletArea, "8"}}}),
              record("Next", {Row{}})});
     },
     2,
     {3, 1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "dlina");
         EXPECT_EQ(c.real(layout::kOutletArea, 3, 1), 8.f);
     }},
    {"RowCountBelowTwoIsOneRow",
     [] {
         Record zero = record("Z", {Row{{layout::kSizeName, "a"}}});
         // Reaches the file as 0, yet the record still takes its one line, and the next record
         // starts on the line after it.
         zero.rowCount = 0;
         Record negative = record("N", {Row{{layout::kSizeName, "b"}}});
         negative.rowCount = -3;
         return fixture::catalogBytes({zero, negative});
     },
     2,
     {1, 1},
     nullptr},
    {"RowSplitOverTwoLinesReadsAsOne",
     [] {
         QString text = fixture::catalogText({record(
             "R", {Row{{layout::kSizeName, "a"},
                       {layout::acoustic(3, false, layout::AcousticSet::LevelConst, 4), "1.5"},
                       {layout::acoustic(3, false, layout::AcousticSet::LevelConst, 5), "2.5"}},
                   Row{{layout::kSizeName, "b"}}})});
         // This break falls inside a block of numbers, so 1.5 and 2.5 stand on different lines and
         // neither may be lost or joined to the other.
         text = catalog_test::splitRowAfter(
             text, "R,", layout::acoustic(3, false, layout::AcousticSet::LevelConst, 4));
         text = catalog_test::splitRowAfter(text, "R,", layout::kModelName);
         return fixture::encode1251(text);
     },
     1,
     {2},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(layout::kModelName, 1), "R");
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "a");
         EXPECT_EQ(c.real(layout::acoustic(3, false, layout::AcousticSet::LevelConst, 4), 1, 1),
                   1.5f);
         EXPECT_EQ(c.real(layout::acoustic(3, false, layout::AcousticSet::LevelConst, 5), 1, 1),
                   2.5f);
         // A field far behind the breaks, which shows that the row was read on to its end. The
         // size "b" below then shows that the next row starts in the right place.
         EXPECT_EQ(c.modelText(layout::kModelPageAddress, 1), "http://example.test/model");
         EXPECT_EQ(c.text(layout::kSizeName, 2, 1), "b");
     }},
    {"QuotedTextsKeepCommasAndBlanks",
     [] {
         // The comma makes the fixture put this caption in quotes. If it still split the field, "
         // веерная" would land in velCoef(1), the number right after the caption, which is why the
         // check also wants 0 there.
         Record r = record("Q", {Row{{layout::jetFormCaption(1), "Компактная, веерная"},
                                     {layout::flowRegCaption(1), " b=0° "}}});
         r.type = " Решетка";
         r.page = "http://example.test/?a=1,b=2";
         return fixture::catalogBytes({r});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(layout::jetFormCaption(1), 1, 1), "Компактная, веерная");
         EXPECT_EQ(c.text(layout::flowRegCaption(1), 1, 1), " b=0° ");
         EXPECT_EQ(c.modelText(layout::kTypeName, 1), " Решетка");
         EXPECT_EQ(c.modelText(layout::kModelPageAddress, 1), "http://example.test/?a=1,b=2");
         EXPECT_EQ(c.real(layout::velCoef(1), 1, 1), 0.f); // nothing shifted
     }},
    {"UnquotedTextsLoseSurroundingBlanks",
     [] {
         // SIZE and CAP are placeholders. Values with blanks at their ends would be quoted by the
         // fixture, so the blanks are put into the finished text instead, where they stay
         // unquoted. The blank inside "А Б" has to survive.
         QString text = fixture::catalogText(
             {record("U", {Row{{layout::kSizeName, "SIZE"}, {layout::jetFormCaption(1), "CAP"}}})});
         text.replace(",SIZE,", ",  600x300 \t,").replace(",CAP,", ",\tА Б  ,");
         return fixture::encode1251(text);
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "600x300");
         EXPECT_EQ(c.text(layout::jetFormCaption(1), 1, 1), "А Б");
     }},
    {"PerModelFieldsFromTheLastRow",
     [] {
         // Three rows that disagree: the names are First, First, Last and the pictures pic1, pic2,
         // pic3. The last row wins for both fields.
         Record r =
             record("First", {Row{{layout::kSizeName, "a"}, {layout::kTypePictureName, "pic1"}},
                              Row{{layout::kSizeName, "b"}},
                              Row{{layout::kModelName, "Last"},
                                  {layout::kSizeName, "c"},
                                  {layout::kTypePictureName, "pic3"}}});
         // Fills the picture name of the second row only, since a value set in a row goes before
         // the one of its record.
         r.typePicture = "pic2";
         return fixture::catalogBytes({r, record("Same", {Row{}, Row{}})});
     },
     2,
     {3, 2},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(layout::kModelName, 1), "Last");
         EXPECT_EQ(c.modelText(layout::kTypePictureName, 1), "pic3");
         // The line of row 1 says "First", but the name is kept per model, so asking through any
         // of its rows gives the winning value.
         EXPECT_EQ(c.text(layout::kModelName, 1, 1), "Last"); // through a row, too
         EXPECT_EQ(c.modelText(layout::kModelName, 2), "Same");
     }},
    {"EmptyFieldsReadAsEmptyAndZero",
     [] { return fixture::catalogBytes({record("E", {Row{}})}); },
     1,
     {1},
     [](const Catalog& c) {
         // An empty Row still gets a name, type, row count and page from its record. The fields
         // checked here are left blank in the line, and a blank number has to load as 0 rather
         // than fail.
         EXPECT_EQ(c.text(layout::kSizeName, 1, 1), "");
         EXPECT_EQ(c.text(layout::schemeCode(1, Scheme::A), 1, 1), "");
         EXPECT_EQ(c.real(layout::velCoef(1), 1, 1), 0.f);
         EXPECT_EQ(c.integer(layout::kReserved, 1, 1), 0);
         EXPECT_EQ(c.integer(layout::regNoise(5, 4), 1, 1), 0);
         EXPECT_EQ(c.modelText(layout::kTypePictureName, 1), "");
     }},
    {"NumberForms",
     [] {
         // Spellings that must load without error: signs, a missing leading zero, exponents, a
         // whole number in a float field, "12.0" in an integer field, and -32768 and 32767, the
         // limits of a signed 16-bit integer. The tiny values must become 0 instead of being
         // refused as out of range.
         return fixture::catalogBytes({record(
             "N", {Row{{layout::kOutletArea, "0.0125"},
                       {layout::kRefArea, "-3.5"},
                       {layout::velCoef(1), "+1.5"},
                       {layout::kVelCoefFlat, ".5"},
                       {layout::zetaNoBox(1), "1e2"},
                       {layout::zetaBox(1), "48"},
                       {layout::reservedReal(1), "1e-50"},
                       {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 1), "1e-400"},
                       {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 2),
                        "-1e-99999999999999999999"},
                       {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 3), "0.0e99999"},
                       {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 0), "\t-0.75 "},
                       {layout::kReserved, "12.0"},
                       {layout::regNoise(1, 1), "-32768"},
                       {layout::regNoise(1, 2), "32767"},
                       {layout::regNoise(1, 3), "+7"},
                       {layout::schemeCode(1, Scheme::A), "2"}}})});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.real(layout::kOutletArea, 1, 1), 0.0125f);
         EXPECT_EQ(c.real(layout::kRefArea, 1, 1), -3.5f);
         EXPECT_EQ(c.real(layout::velCoef(1), 1, 1), 1.5f);
         EXPECT_EQ(c.real(layout::kVelCoefFlat, 1, 1), 0.5f);
         EXPECT_EQ(c.real(layout::zetaNoBox(1), 1, 1), 100.f);
         EXPECT_EQ(c.real(layout::zetaBox(1), 1, 1), 48.f);
         // 1e-50 fits a double but lies below the smallest float, about 1.4e-45, so it turns into
         // 0 when narrowed. A negative zero would pass these comparisons too, as it equals 0.
         EXPECT_EQ(c.real(layout::reservedReal(1), 1, 1), 0.f);
         // too small for a double as well
         for (int band = 1; band <= 3; ++band)
             EXPECT_EQ(
                 c.real(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, band), 1, 1),
                 0.f);
         EXPECT_EQ(c.real(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 0), 1, 1),
                   -0.75f); // quoted by the fixture, blanks and all
         EXPECT_EQ(c.integer(layout::kReserved, 1, 1), 12);
         EXPECT_EQ(c.integer(layout::regNoise(1, 1), 1, 1), -32768);
         EXPECT_EQ(c.integer(layout::regNoise(1, 2), 1, 1), 32767);
         EXPECT_EQ(c.integer(layout::regNoise(1, 3), 1, 1), 7);
         EXPECT_EQ(c.text(layout::schemeCode(1, Scheme::A), 1, 1),
                   "2"); // a number in a text field stays text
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
         // The extra lines, one of them holding a single blank, must not count as rows or start a
         // second model.
         return fixture::catalogBytes({record("A", {Row{}, Row{}})}) + "\r\n \r\n\r\n";
     },
     1,
     {2},
     nullptr},
    {"LastLineWithoutLineBreak",
     [] { return fixture::catalogBytes({record("A", {Row{}})}).chopped(2); },
     1,
     {1},
     [](const Catalog& c) {
         // chopped(2) took off the closing CR LF, so this field is ended by the end of the file
         // and must still be complete.
         EXPECT_EQ(c.modelText(layout::kModelPageAddress, 1), "http://example.test/model");
     }},
    {"LineFeedOnlyLineEnds",
     [] {
         // Replaces the line ends in the encoded bytes, the header's included, so no CR is left
         // for the reader to rely on.
         return fixture::catalogBytes(
                    {record("A", {Row{{layout::kSizeName, "x"}}, Row{{layout::kSizeName, "y"}}}),
                     record("B", {Row{}})})
             .replace("\r\n", "\n");
     },
     2,
     {2, 1},
     [](const Catalog& c) { EXPECT_EQ(c.text(layout::kSizeName, 2, 1), "y"); }},
    {"Windows1251Letters",
     [] {
         // Ё, ё, №, °, « and » lie outside the unbroken run of А to я in windows-1251, so a
         // decoder that only shifts that run would get them wrong.
         Record r = record("ВР-Ёё №1",
                           {Row{{layout::flowRegCaption(1), "b=15°"}, {layout::kSizeName, "«Ъ»"}}});
         r.type = "Щелевой «Ъ»";
         return fixture::catalogBytes({r});
     },
     1,
     {1},
     [](const Catalog& c) {
         EXPECT_EQ(c.modelText(layout::kModelName, 1), "ВР-Ёё №1");
         EXPECT_EQ(c.modelText(layout::kTypeName, 1), "Щелевой «Ъ»");
         EXPECT_EQ(c.text(layout::flowRegCaption(1), 1, 1), "b=15°");
     }},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of LoadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state. It gives TEST_P and the instantiation below a common suite name and the
// parameter type.
class CatalogLoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CatalogLoadTable, Loads)
{
    const LoadCase& c = GetParam();
    const CatalogLoad r = load(c.bytes());
    // Fatal, because the rest looks into a catalog that is only meaningful after a successful
    // load. The model count is fatal too, as the loop and the check address models by number.
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), c.models);
    // The list counts from 0 and models from 1, so c.rows[0] is compared with model 1. A mismatch
    // is reported and the check still runs.
    for (size_t m = 0; m < c.rows.size(); ++m)
        EXPECT_EQ(r.catalog.rowCount(int(m) + 1), c.rows[m]) << "model " << m + 1;
    // Calling an empty std::function would throw, so cases with nullptr stop here.
    if (c.check)
        c.check(r.catalog);
}

// Uses the case name instead of gtest's running index, giving tests such as
// Catalog/CatalogLoadTable.Loads/HeaderOnly that can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Catalog, CatalogLoadTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogRead, PerModelConflictsNameModelAndField)
{
    // The picture name changes twice, p1 to p2 to p3, but is expected only once in the result: a
    // conflict is reported per model and field, not per row.
    Record differs = record("A", {Row{{layout::kSizeName, "a"}, {layout::kTypePictureName, "p1"}},
                                  Row{{layout::kSizeName, "b"}, {layout::kTypePictureName, "p2"}},
                                  Row{{layout::kModelName, "A2"},
                                      {layout::kSizeName, "c"},
                                      {layout::kTypePictureName, "p3"}}});
    Record same = record("B", {Row{{layout::kSizeName, "a"}}, Row{{layout::kSizeName, "b"}}});
    // The first two rows take the page of the record, so the disagreement shows up only in the
    // third row.
    Record lastDiffers =
        record("C", {Row{}, Row{}, Row{{layout::kModelPageAddress, "http://other"}}});
    const CatalogLoad r = load({differs, same, lastDiffers});
    ASSERT_TRUE(r.ok);
    // Pairs of model and field number, ordered by model, then field: model 1 in its name (1) and
    // picture name (291), model 3 in its page address (292). Model 2 agrees with itself and is
    // absent. The conflicts do not make the load fail.
    const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 291}, {3, 292}};
    EXPECT_EQ(r.perModelConflicts, expected);
}

// Loads the text once unbroken as a reference, then once for each break position, and compares
// every field of both rows as text. Row 2 is included because a badly joined first row would also
// displace the one after it.
TEST(CatalogRead, RowSplitAnywhereReadsAsOnOneLine)
{
    std::vector<Record> records{record(
        "S",
        {Row{{layout::kSizeName, "a"}, {layout::velCoef(1), "1.25"}, {layout::regNoise(1, 1), "4"}},
         Row{{layout::kSizeName, "b"},
             {layout::kPictureName, "pic"},
             {layout::kModelPageAddress, "http://s"}}})};
    const QString whole = fixture::catalogText(records);
    const CatalogLoad ref = load(fixture::encode1251(whole));
    ASSERT_TRUE(ref.ok);
    // Line breaks at the edges of the row's blocks.
    for (int field :
         {layout::kModelName, layout::kTypeName, layout::kSizeName, layout::kRowCount,
          layout::jetFormCaption(1), layout::velCoef(1), layout::jetFormBlockEnd(1),
          layout::flowRegFactor(1, 4), layout::regNoise(1, 1), layout::kTypePictureName}) {
        const CatalogLoad r =
            load(fixture::encode1251(catalog_test::splitRowAfter(whole, "S,", field)));
        ASSERT_TRUE(r.ok) << field << ": " << r.error.message().toStdString();
        for (int row = 1; row <= 2; ++row)
            for (int f = 1; f <= kFieldCount; ++f)
                ASSERT_EQ(r.catalog.fieldString(f, row, 1), ref.catalog.fieldString(f, row, 1))
                    << "split after " << field << ", row " << row << ", field " << f;
    }
}

TEST(CatalogRead, UnquotedCommaShiftsTheRow)
{
    // "А, Б" unquoted in the jet-form caption pushes " Б" into the float field after it.
    QString text = fixture::catalogText({record("A", {Row{{layout::jetFormCaption(1), "CAP"}}})});
    // Done on the finished text, as the fixture would have quoted a caption with a comma.
    text.replace(",CAP,", ",А, Б,");
    const CatalogLoad r = load(fixture::encode1251(text));
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.line, 2);
    EXPECT_EQ(r.error.field, layout::velCoef(1));
}

// Loads the same bytes from disk and from memory and expects equal catalogs.
TEST(CatalogRead, FileOnDiskLoadsLikeBytesAcrossChunks)
{
    // Several MiB with varying rows and one line longer than a read chunk.
    std::vector<Record> records;
    for (int m = 1; m <= 40; ++m) {
        Record rec = record("M" + QString::number(m), {});
        for (int r = 1; r <= 200; ++r)
            rec.rows.push_back(
                Row{{layout::kSizeName, QString::number(r) + "x" + QString::number(m)},
                    {layout::kOutletArea, QString::number(r * 0.001 + m, 'f', 4)},
                    {layout::acoustic(3, false, layout::AcousticSet::LevelConst, 4),
                     QString::number(-r)},
                    {layout::regNoise(1, 1), QString::number(r - m)},
                    {layout::kPictureName, "Картинка" + QString::number(r % 7)}});
        records.push_back(std::move(rec));
    }
    // Indexes count from 0 here, so this is row 4 of model 21 in the catalog. Each letter is one
    // byte in windows-1251, which makes the line over 1.5 million bytes long.
    records[20].rows[3].set(layout::kPictureName, QString(1'500'000, QChar(u'Ж')));
    const QByteArray bytes = fixture::catalogBytes(records) + "\r\n\r\n";
    // Guards the test itself: with less data it could pass without crossing enough chunks. 8000
    // rows with at least 291 commas each give 2,328,000 bytes, the long name 1,500,000, and the
    // remaining text lifts the sum above 4,194,304.
    ASSERT_GT(bytes.size(), 4 << 20);

    fixture::ProgramDir dir;
    dir.writeCatalog(bytes);
    const CatalogLoad fromFile = loadCatalogFile(dir.path() + "/A/b");
    const CatalogLoad fromBytes = load(bytes);
    ASSERT_TRUE(fromFile.ok) << fromFile.error.message().toStdString();
    ASSERT_TRUE(fromBytes.ok);
    ASSERT_EQ(fromFile.catalog.modelCount(), 40);
    EXPECT_EQ(fromFile.catalog.text(layout::kPictureName, 4, 21).size(), 1'500'000);
    for (int m = 1; m <= 40; ++m) {
        ASSERT_EQ(fromFile.catalog.rowCount(m), 200);
        for (int r = 1; r <= 200; ++r) {
            for (int f : {layout::kModelName, layout::kSizeName, layout::kOutletArea,
                          layout::acoustic(3, false, layout::AcousticSet::LevelConst, 4),
                          layout::regNoise(1, 1), layout::kPictureName, layout::kModelPageAddress})
                ASSERT_EQ(fromFile.catalog.fieldString(f, r, m),
                          fromBytes.catalog.fieldString(f, r, m))
                    << m << "/" << r << "/" << f;
            // Compares with the generated number, since a mistake made by both loads would pass
            // the comparison above.
            ASSERT_EQ(fromFile.catalog.integer(layout::regNoise(1, 1), r, m), r - m);
        }
    }
}

} // namespace

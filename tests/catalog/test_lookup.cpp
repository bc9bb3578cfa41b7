// Lookups of the loaded catalog, its field layout and its capacity.
#include "helpers.h"

#include <gtest/gtest.h>

using namespace vindral;
using catalog_test::load;
using fixture::Record;
using fixture::Row;
using fixture::Scheme;

namespace {

// Tallies the kind of each field number from 1 to kFieldCount, then pins single fields by
// position. The three totals add up to 292, so one field changing its kind shifts two of them at
// once.
TEST(CatalogLayout, FieldKindsFollowTheRowBlocks)
{
    int texts = 0, floats = 0, ints = 0;
    for (int f = 1; f <= kFieldCount; ++f) {
        switch (fieldType(f)) {
        case FieldType::Text:
            ++texts;
            break;
        case FieldType::Float:
            ++floats;
            break;
        case FieldType::Int:
            ++ints;
            break;
        }
    }
    EXPECT_EQ(texts, 39);
    EXPECT_EQ(floats, 231);
    EXPECT_EQ(ints, 22);
    // Block edges: jet-form blocks at 8, 68, 127, 186; flow-regulator blocks from 245.
    const std::pair<int, FieldType> edges[] = {
        {layout::kSizeName, FieldType::Text},
        {layout::kRowCount, FieldType::Int},
        {layout::kRefArea, FieldType::Float},
        {layout::kReserved, FieldType::Int},
        {layout::jetFormCaption(1), FieldType::Text},
        {layout::reservedReal(1), FieldType::Float},
        {layout::schemeCode(1, Scheme::A), FieldType::Text},
        {layout::schemeCode(1, Scheme::J), FieldType::Text},
        {layout::acoustic(1, false, layout::AcousticSet::FlowSlope, 0), FieldType::Float},
        {layout::acoustic(1, true, layout::AcousticSet::AreaConst, 7), FieldType::Float},
        {layout::jetFormCaption(2), FieldType::Text},
        {layout::reservedReal(2), FieldType::Float},
        {layout::schemeCode(2, Scheme::A), FieldType::Text},
        {layout::schemeCode(2, Scheme::J), FieldType::Text},
        {layout::acoustic(2, false, layout::AcousticSet::FlowSlope, 0), FieldType::Float},
        {layout::jetFormCaption(3), FieldType::Text},
        {layout::schemeCode(3, Scheme::A), FieldType::Text},
        {layout::jetFormCaption(4), FieldType::Text},
        {layout::schemeCode(4, Scheme::A), FieldType::Text},
        {layout::schemeCode(4, Scheme::J), FieldType::Text},
        {layout::acoustic(4, false, layout::AcousticSet::FlowSlope, 0), FieldType::Float},
        {layout::acoustic(4, true, layout::AcousticSet::AreaConst, 7), FieldType::Float},
        {layout::flowRegCaption(1), FieldType::Text},
        {layout::flowRegFactor(1, 4), FieldType::Float},
        {layout::regNoise(1, 1), FieldType::Int},
        {layout::regNoise(1, 4), FieldType::Int},
        {layout::flowRegCaption(2), FieldType::Text},
        {layout::flowRegCaption(5), FieldType::Text},
        {layout::regNoise(5, 4), FieldType::Int},
        {layout::kPictureName, FieldType::Text},
    };
    // The totals stay the same when two fields swap kinds; this list catches that at the borders
    // of the blocks. EXPECT lets the loop go on, so one run names each wrong field.
    for (const auto& [field, type] : edges)
        EXPECT_EQ(fieldType(field), type) << "field " << field;
    // Compares two booleans for every field, so it fails both when one of the four stops being per
    // model and when any other field becomes so.
    for (int f = 1; f <= kFieldCount; ++f)
        EXPECT_EQ(isPerModelField(f), f == layout::kModelName || f == layout::kTypeName ||
                                          f == layout::kTypePictureName ||
                                          f == layout::kModelPageAddress)
            << f;
}

// Loads a two-record catalog afresh for each test. Models and rows count from 1: "A" is model 1
// with two rows, "B" is model 2 with the rows a Record has by default. The tests rely on row 2 of
// model 2 being past its end.
class CatalogLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Record a;
        a.model = "A";
        a.type = "Тип";
        a.rows = {Row{{layout::kSizeName, "100x100"},
                      {layout::kOutletArea, "0.0125"},
                      {layout::velCoef(1), "-3.5"},
                      {layout::regNoise(1, 1), "-12"},
                      {layout::schemeCode(1, Scheme::A), "А"}},
                  Row{{layout::kSizeName, "200x100"},
                      {layout::kOutletArea, "48"},
                      {layout::kVelCoefFlat, "1e-07"},
                      {layout::zetaNoBox(1), "123456789"}}};
        Record b;
        b.model = "B";
        load_ = load({a, b});
        // A fatal failure in SetUp keeps the test body from running, so no lookup is judged on a
        // catalog that did not load.
        ASSERT_TRUE(load_.ok) << load_.error.message().toStdString();
    }
    const Catalog& c() const { return load_.catalog; }
    CatalogLoad load_;
};

// Each pair is row, then model. {3, 1} is one past the two rows of "A", {1, 3} one past the last
// model; 201 and 1001 lie one past the largest row and model numbers a catalog can hold.
TEST_F(CatalogLookup, OutsideTheStoredCellsReadsEmpty)
{
    // Row 0, model 0, past the last model, past a record's end, bad field numbers.
    const std::pair<int, int> outside[] = {{0, 1},  {1, 0},  {1, 3},   {3, 1},   {2, 2},
                                           {-1, 1}, {1, -5}, {201, 1}, {1, 1001}};
    for (const auto& [row, model] : outside) {
        EXPECT_EQ(c().text(layout::kSizeName, row, model), "") << row << "/" << model;
        // A per-model text still needs a valid row here: row 3 of model 1 reads empty although the
        // model has the name "A".
        EXPECT_EQ(c().text(layout::kModelName, row, model), "") << row << "/" << model;
        EXPECT_EQ(c().real(layout::kOutletArea, row, model), 0.f) << row << "/" << model;
        EXPECT_EQ(c().integer(layout::regNoise(1, 1), row, model), 0) << row << "/" << model;
        EXPECT_EQ(c().fieldString(layout::kSizeName, row, model), "");
    }
    // Row 1 of model 1 exists, so only the field number is wrong; 293 is one past the 292 fields
    // counted above.
    for (int field : {0, -1, 293, 1000}) {
        EXPECT_EQ(c().text(field, 1, 1), "");
        EXPECT_EQ(c().real(field, 1, 1), 0.f);
        EXPECT_EQ(c().integer(field, 1, 1), 0);
        EXPECT_EQ(c().modelText(field, 1), "");
    }
    for (int model : {0, 3, -1})
        EXPECT_EQ(c().modelText(layout::kModelName, model), "");
    // A count of 0 lets a loop over the rows of a missing model end at once.
    EXPECT_EQ(c().rowCount(0), 0);
    EXPECT_EQ(c().rowCount(3), 0);
}

// A getter does not convert between kinds: regNoise(1, 1) holds -12 and velCoef(1) holds -3.5, yet
// real() and integer() give 0 for them, not -12 or -3.
TEST_F(CatalogLookup, AFieldOfAnotherKindReadsEmpty)
{
    EXPECT_EQ(c().real(layout::kSizeName, 1, 1), 0.f);      // text field
    EXPECT_EQ(c().real(layout::regNoise(1, 1), 1, 1), 0.f); // int field
    EXPECT_EQ(c().integer(layout::velCoef(1), 1, 1), 0);    // float field
    EXPECT_EQ(c().text(layout::kOutletArea, 1, 1), "");     // float field
    EXPECT_EQ(c().modelText(layout::kSizeName, 1), "");     // per-row field
    EXPECT_EQ(c().integer(layout::kRowCount, 1, 1), 0);     // RowCount is not stored
    // The field still counts as an integer, so its string is "0", neither empty nor the 2 rows
    // that "A" has.
    EXPECT_EQ(c().fieldString(layout::kRowCount, 1, 1), "0");
}

TEST_F(CatalogLookup, FieldStringGivesShortestCNotation)
{
    EXPECT_EQ(c().fieldString(layout::kSizeName, 1, 1), "100x100");
    // This letter is Cyrillic and the model name below is Latin; they look alike but do not
    // compare equal.
    EXPECT_EQ(c().fieldString(layout::schemeCode(1, Scheme::A), 1, 1), "А");
    EXPECT_EQ(c().fieldString(layout::kModelName, 1, 1), "A");
    EXPECT_EQ(c().fieldString(layout::kOutletArea, 1, 1), "0.0125");
    EXPECT_EQ(c().fieldString(layout::velCoef(1), 1, 1), "-3.5");
    EXPECT_EQ(c().fieldString(layout::kOutletArea, 2, 1), "48");
    EXPECT_EQ(c().fieldString(layout::kVelCoefFlat, 2, 1), "1e-07");
    // Floats of this size are 8 apart: 123456789 lies between 123456784 and 123456792 and rounds
    // to the nearer, 3 away.
    EXPECT_EQ(c().fieldString(layout::zetaNoBox(1), 2, 1), "123456792"); // as the float holds it
    // The row sets no value for this field; an unset float gives "0", not an empty string.
    EXPECT_EQ(c().fieldString(layout::kRefArea, 1, 1), "0");
    EXPECT_EQ(c().fieldString(layout::regNoise(1, 1), 1, 1), "-12");
}

// Lookups must stay usable on a catalog that holds nothing, whether built that way or emptied by a
// move.
TEST(CatalogStore, EmptyAndMovedFromCatalogsReadEmpty)
{
    Catalog empty;
    EXPECT_EQ(empty.modelCount(), 0);
    EXPECT_EQ(empty.text(layout::kSizeName, 1, 1), "");

    Record m;
    m.model = "M";
    CatalogLoad r = load({m});
    ASSERT_TRUE(r.ok);
    Catalog moved = std::move(r.catalog);
    EXPECT_EQ(moved.modelText(layout::kModelName, 1), "M");
    // The move has to reset the source's count as well as hand over its cells: model 1, valid in
    // r.catalog before, must now be out of range there.
    EXPECT_EQ(r.catalog.modelCount(), 0); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(r.catalog.modelText(layout::kModelName, 1), "");
    EXPECT_EQ(r.catalog.real(layout::kOutletArea, 1, 1), 0.f);
}

// The limit is inclusive. Record 1000 is read back by name and by value, and the literal 1000
// makes the test fail if kMaxModels changes.
TEST(CatalogCapacity, ThousandRecordsLoad)
{
    const CatalogLoad r = load(catalog_test::bulkCatalog(kMaxModels, 1));
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), 1000);
    EXPECT_EQ(r.catalog.modelText(layout::kModelName, 1000), "M1000");
    EXPECT_EQ(r.catalog.real(layout::kOutletArea, 1, 1000), 0.5f);
}

// Row 200 is the last one allowed. The second record shows that the reader still finds where the
// next one begins after a record of full length.
TEST(CatalogCapacity, TwoHundredRowsLoad)
{
    const CatalogLoad r = load(catalog_test::bulkCatalog(2, kMaxRows));
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), 2);
    EXPECT_EQ(r.catalog.rowCount(1), 200);
    EXPECT_EQ(r.catalog.text(layout::kSizeName, 200, 1), "100x100");
    EXPECT_EQ(r.catalog.modelText(layout::kModelName, 2), "M2");
}

} // namespace

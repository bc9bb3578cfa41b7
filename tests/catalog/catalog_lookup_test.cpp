// Lookups of the loaded catalog, its field layout and its capacity.
#include "catalog_helpers.h"

#include <gtest/gtest.h>

using namespace vindral;
using catalog_test::load;
using fixture::Record;
using fixture::Row;

namespace {

// Checks that the fields, rows and models of a loaded catalog read back as typed values, and that
// a request outside the stored cells gives an empty text or zero instead of failing. The layout
// test needs no catalog. The lookup tests share a two-model catalog that their fixture loads
// before each of them, and the remaining tests build their own, one to be moved from and two at
// the size limits. Fields, rows and models count from 1, and the accessors take them in that
// order.
TEST(catalogLayout, FieldKindsFollowTheRowBlocks)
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
    // The totals add up to 292, the highest field number, so a field that changes kind upsets two
    // of them.
    EXPECT_EQ(texts, 39);
    EXPECT_EQ(floats, 231);
    EXPECT_EQ(ints, 22);
    // Block edges: jet-form blocks at 8, 68, 127, 186; flow-regulator blocks from 245.
    const std::pair<int, FieldType> edges[] = {
        {3, FieldType::Text},    {4, FieldType::Int},    {6, FieldType::Float},
        {7, FieldType::Int},     {8, FieldType::Text},   {13, FieldType::Float},
        {14, FieldType::Text},   {19, FieldType::Text},  {20, FieldType::Float},
        {67, FieldType::Float},  {68, FieldType::Text},  {72, FieldType::Float},
        {73, FieldType::Text},   {78, FieldType::Text},  {79, FieldType::Float},
        {127, FieldType::Text},  {132, FieldType::Text}, {186, FieldType::Text},
        {191, FieldType::Text},  {196, FieldType::Text}, {197, FieldType::Float},
        {244, FieldType::Float}, {245, FieldType::Text}, {249, FieldType::Float},
        {250, FieldType::Int},   {253, FieldType::Int},  {254, FieldType::Text},
        {281, FieldType::Text},  {289, FieldType::Int},  {290, FieldType::Text},
    };
    for (const auto& [field, type] : edges)
        EXPECT_EQ(fieldType(field), type) << "field " << field;
    // Walks the whole range, so a field wrongly marked per-model fails as surely as one of the
    // four left unmarked.
    for (int f = 1; f <= kFieldCount; ++f)
        EXPECT_EQ(isPerModelField(f), f == 1 || f == 2 || f == 291 || f == 292) << f;
}

class CatalogLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        Record a;
        a.model = "A";
        a.type = "Тип";
        a.rows = {Row{{3, "100x100"}, {5, "0.0125"}, {9, "-3.5"}, {250, "-12"}, {14, "А"}},
                  Row{{3, "200x100"}, {5, "48"}, {10, "1e-07"}, {11, "123456789"}}};
        Record b;
        b.model = "B";
        load_ = load({a, b});
        // A fatal failure in SetUp keeps the test body from running, so no lookup reads a catalog
        // that failed to load.
        ASSERT_TRUE(load_.ok) << load_.error.message().toStdString();
    }
    const Catalog& c() const { return load_.catalog; }
    CatalogLoad load_;
};
using catalogLookup = CatalogLookup;

TEST_F(catalogLookup, OutsideTheStoredCellsReadsEmpty)
{
    // Row 0, model 0, past the last model, past a record's end, bad field numbers.
    const std::pair<int, int> outside[] = {{0, 1},  {1, 0},  {1, 3},   {3, 1},   {2, 2},
                                           {-1, 1}, {1, -5}, {201, 1}, {1, 1001}};
    // The pairs are row, then model: {2, 2} is row 2 of the one-row model B, and 201 and 1001 lie
    // one past the row and model limits.
    for (const auto& [row, model] : outside) {
        EXPECT_EQ(c().text(3, row, model), "") << row << "/" << model;
        // Field 1 belongs to the model, yet reading it through a row still needs a row that
        // exists.
        EXPECT_EQ(c().text(1, row, model), "") << row << "/" << model;
        EXPECT_EQ(c().real(5, row, model), 0.f) << row << "/" << model;
        EXPECT_EQ(c().integer(250, row, model), 0) << row << "/" << model;
        EXPECT_EQ(c().fieldString(3, row, model), "");
    }
    for (int field : {0, -1, 293, 1000}) {
        EXPECT_EQ(c().text(field, 1, 1), "");
        EXPECT_EQ(c().real(field, 1, 1), 0.f);
        EXPECT_EQ(c().integer(field, 1, 1), 0);
        EXPECT_EQ(c().modelText(field, 1), "");
    }
    for (int model : {0, 3, -1})
        EXPECT_EQ(c().modelText(1, model), "");
    EXPECT_EQ(c().rowCount(0), 0);
    EXPECT_EQ(c().rowCount(3), 0);
}

TEST_F(catalogLookup, AFieldOfAnotherKindReadsEmpty)
{
    // These cells hold values ("100x100", -12, -3.5, 0.0125), so an empty result comes from the
    // kind of the field and not from an empty cell.
    EXPECT_EQ(c().real(3, 1, 1), 0.f);   // text field
    EXPECT_EQ(c().real(250, 1, 1), 0.f); // int field
    EXPECT_EQ(c().integer(9, 1, 1), 0);  // float field
    EXPECT_EQ(c().text(5, 1, 1), "");    // float field
    EXPECT_EQ(c().modelText(3, 1), "");  // per-row field
    EXPECT_EQ(c().integer(4, 1, 1), 0);  // RowCount is not stored
    EXPECT_EQ(c().fieldString(4, 1, 1), "0");
}

TEST_F(catalogLookup, FieldStringGivesShortestCNotation)
{
    EXPECT_EQ(c().fieldString(3, 1, 1), "100x100");
    EXPECT_EQ(c().fieldString(14, 1, 1), "А");
    EXPECT_EQ(c().fieldString(1, 1, 1), "A");
    EXPECT_EQ(c().fieldString(5, 1, 1), "0.0125");
    EXPECT_EQ(c().fieldString(9, 1, 1), "-3.5");
    EXPECT_EQ(c().fieldString(5, 2, 1), "48");
    EXPECT_EQ(c().fieldString(10, 2, 1), "1e-07");
    // Floats of this size are 8 apart: 123456789 lies between 123456784 and 123456792 and rounds
    // to the nearer, upper one.
    EXPECT_EQ(c().fieldString(11, 2, 1), "123456792"); // as the float holds it
    // Row 1 sets no field 6; an empty number field prints as zero, not as an empty text.
    EXPECT_EQ(c().fieldString(6, 1, 1), "0");
    EXPECT_EQ(c().fieldString(250, 1, 1), "-12");
}

TEST(catalogStore, EmptyAndMovedFromCatalogsReadEmpty)
{
    Catalog empty;
    EXPECT_EQ(empty.modelCount(), 0);
    EXPECT_EQ(empty.text(3, 1, 1), "");

    Record m;
    m.model = "M";
    CatalogLoad r = load({m});
    ASSERT_TRUE(r.ok);
    Catalog moved = std::move(r.catalog);
    EXPECT_EQ(moved.modelText(1, 1), "M");
    // The moved-from catalog must count no models, or the reads below would reach for cells it no
    // longer holds.
    EXPECT_EQ(r.catalog.modelCount(), 0); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(r.catalog.modelText(1, 1), "");
    EXPECT_EQ(r.catalog.real(5, 1, 1), 0.f);
}

TEST(catalogCapacity, ThousandRecordsLoad)
{
    const CatalogLoad r = load(catalog_test::bulkCatalog(kMaxModels, 1));
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), 1000);
    // Reading the last model shows that the limit itself is still allowed; record 1001 is an
    // error.
    EXPECT_EQ(r.catalog.modelText(1, 1000), "M1000");
    EXPECT_EQ(r.catalog.real(5, 1, 1000), 0.5f);
}

TEST(catalogCapacity, TwoHundredRowsLoad)
{
    const CatalogLoad r = load(catalog_test::bulkCatalog(2, kMaxRows));
    ASSERT_TRUE(r.ok) << r.error.message().toStdString();
    ASSERT_EQ(r.catalog.modelCount(), 2);
    EXPECT_EQ(r.catalog.rowCount(1), 200);
    EXPECT_EQ(r.catalog.text(3, 200, 1), "100x100");
    // Model 2 is found only if exactly 200 rows were taken for model 1.
    EXPECT_EQ(r.catalog.modelText(1, 2), "M2");
}

} // namespace

#pragma once
// Inside the catalog library: where each field's cells are kept, and the store
// the reader fills.

#include "catalog/catalog.h"
#include "catalog/layout.h"

#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace vindral::store {

constexpr FieldType typeOfField(int f)
{
    using namespace layout;
    if (f == kModelName || f == kTypeName || f == kSizeName || f == kPictureName ||
        f == kTypePictureName || f == kModelPageAddress)
        return FieldType::Text;
    if (f == kRowCount || f == kReserved)
        return FieldType::Int;
    for (int p = 1; p <= 4; ++p)
        if (f == jetFormCaption(p) || (f >= schemeCode(p, 0) && f <= schemeCode(p, 5)))
            return FieldType::Text;
    for (int q = 1; q <= 5; ++q) {
        if (f == flowRegCaption(q))
            return FieldType::Text;
        if (f >= regNoise(q, 1) && f <= regNoise(q, 4))
            return FieldType::Int;
    }
    return FieldType::Float;
}

constexpr bool perModel(int f)
{
    using namespace layout;
    return f == kModelName || f == kTypeName || f == kTypePictureName || f == kModelPageAddress;
}

struct Slot {
    FieldType type = FieldType::Text;
    int column = -1; // place in the row's cells of its type; -1 for RowCount
    bool perModel = false;
    int run = 0; // of a float field: float fields from this one to the next other one
};

struct Layout {
    std::array<Slot, kFieldCount + 1> at{};
    std::array<int, 64> textField{}; // field of each text column
    int texts = 0, reals = 0, ints = 0;

    constexpr Layout()
    {
        for (int f = 1; f <= kFieldCount; ++f) {
            Slot& s = at[size_t(f)];
            s.type = typeOfField(f);
            s.perModel = store::perModel(f);
            if (f == layout::kRowCount)
                continue; // it only steers the reading
            if (s.type == FieldType::Text) {
                textField[size_t(texts)] = f;
                s.column = texts++;
            } else if (s.type == FieldType::Float) {
                s.column = reals++;
            } else {
                s.column = ints++;
            }
        }
        for (int f = kFieldCount; f >= 1; --f)
            if (at[size_t(f)].type == FieldType::Float)
                at[size_t(f)].run = f < kFieldCount ? at[size_t(f) + 1].run + 1 : 1;
    }
};

inline constexpr Layout kLayout;
// Cells of one row: every text field (the per-model ones too, so that a record's
// rows can be compared), every float, every integer but RowCount.
inline constexpr int kRowTexts = 39;
inline constexpr int kRowReals = 231;
inline constexpr int kRowInts = 21;
static_assert(kLayout.texts == kRowTexts && kLayout.reals == kRowReals && kLayout.ints == kRowInts);

inline const Slot* slotOf(int field)
{
    if (field < 1 || field > kFieldCount)
        return nullptr;
    return &kLayout.at[size_t(field)];
}

} // namespace vindral::store

namespace vindral {

// All rows of the file in file order, in one block sized once the number of rows
// is known; a record is a run of consecutive rows. A text cell is an index into
// `texts`, 16 bits wide unless the file holds more distinct texts than that.
struct Catalog::Impl {
    struct Model {
        quint32 first = 0; // its first row in the block
        int rows = 0;
    };

    // The memory of the cells: one allocation, given back whole.
    struct Block {
        std::byte* data = nullptr;
        size_t size = 0;
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() { reset(); }
        void reset();
        void allocate(size_t bytes);
    };

    std::vector<Model> models;             // model k at [k - 1]
    std::vector<QString> texts{QString()}; // distinct texts; 0 is ""
    Block block;
    float* reals = nullptr; // rows × kRowReals
    qint16* ints = nullptr; // rows × kRowInts
    void* cells = nullptr;  // rows × kRowTexts text indexes
    bool wideCells = false; // quint32 cells instead of quint16
    qsizetype rows = 0;

    // Lays the block out for `rows` rows.
    void allocate(qsizetype rowCount, bool wide)
    {
        const size_t n = size_t(rowCount);
        const size_t realBytes = n * store::kRowReals * sizeof(float);
        const size_t intBytes = n * store::kRowInts * sizeof(qint16);
        const size_t cellBytes = n * store::kRowTexts * (wide ? 4 : 2);
        // Not zeroed: the reader writes every cell of every row it keeps.
        block.allocate(realBytes + intBytes + cellBytes + 16);
        reals = reinterpret_cast<float*>(block.data);
        ints = reinterpret_cast<qint16*>(block.data + realBytes);
        cells = block.data + ((realBytes + intBytes + 3) & ~size_t(3));
        wideCells = wide;
        rows = rowCount;
    }

    quint32 cell(size_t row, int column) const
    {
        const size_t i = row * store::kRowTexts + size_t(column);
        return wideCells ? static_cast<const quint32*>(cells)[i]
                         : static_cast<const quint16*>(cells)[i];
    }

    const Model* model(int m) const
    {
        return m >= 1 && m <= int(models.size()) ? &models[size_t(m - 1)] : nullptr;
    }
};

} // namespace vindral

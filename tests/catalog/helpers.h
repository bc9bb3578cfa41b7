#pragma once
// Helpers shared by the catalog reader tests.

#include "catalog/catalog.h"
#include "fixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <bit>
#include <cstdint>

namespace catalog_test {

namespace layout = vindral::layout;

// Checks that two loads came out the same: the same outcome, message and
// conflicts, and the same value in every cell, the empty ones just past each
// record included.
inline void expectSameLoad(const vindral::CatalogLoad& a, const vindral::CatalogLoad& b)
{
    using namespace vindral;
    ASSERT_EQ(a.ok, b.ok) << (a.ok ? b : a).error.message().toStdString();
    EXPECT_EQ(a.error.message(), b.error.message());
    EXPECT_EQ(a.error.line, b.error.line);
    EXPECT_EQ(a.error.field, b.error.field);
    EXPECT_EQ(a.perModelConflicts, b.perModelConflicts);
    const Catalog& x = a.catalog;
    const Catalog& y = b.catalog;
    ASSERT_EQ(x.modelCount(), y.modelCount());
    for (int m = 1; m <= x.modelCount() + 1; ++m) {
        ASSERT_EQ(x.rowCount(m), y.rowCount(m)) << "model " << m;
        for (int f = 1; f <= kFieldCount; ++f) {
            ASSERT_EQ(x.modelText(f, m), y.modelText(f, m)) << "model " << m << ", field " << f;
            for (int r = 0; r <= x.rowCount(m) + 1; ++r) {
                ASSERT_EQ(x.text(f, r, m), y.text(f, r, m)) << m << "/" << r << "/" << f;
                ASSERT_EQ(std::bit_cast<std::uint32_t>(x.real(f, r, m)),
                          std::bit_cast<std::uint32_t>(y.real(f, r, m)))
                    << m << "/" << r << "/" << f;
                ASSERT_EQ(x.integer(f, r, m), y.integer(f, r, m)) << m << "/" << r << "/" << f;
            }
        }
    }
}

// Range counts that cut small files at many different lines.
inline constexpr int kSplits[] = {2, 3, 5, 8, 13};

// Loads on one thread, and checks that the same bytes read in ranges on
// several threads give the same load.
inline vindral::CatalogLoad load(const QByteArray& bytes)
{
    const QString name = QStringLiteral("prog/A/b");
    vindral::CatalogLoad single = vindral::loadCatalogBytes(bytes, name, 1);
    for (int threads : kSplits) {
        SCOPED_TRACE(testing::Message() << "read in " << threads << " ranges");
        expectSameLoad(single, vindral::loadCatalogBytes(bytes, name, threads));
    }
    return single;
}

inline vindral::CatalogLoad load(const std::vector<fixture::Record>& records)
{
    return load(fixture::catalogBytes(records));
}

// A record of the given rows; the type is "Решетка".
inline fixture::Record record(const QString& model, std::vector<fixture::Row> rows)
{
    fixture::Record r;
    r.model = model;
    r.type = "Решетка";
    r.rows = std::move(rows);
    return r;
}

// Replaces the comma that ends field `field` of the first row whose text
// starts with `rowStart` by a line break, splitting the row over two lines.
inline QString splitRowAfter(QString text, const QString& rowStart, int field)
{
    qsizetype pos = text.indexOf("\r\n" + rowStart) + 2;
    for (int f = 0; f < field; ++f)
        pos = text.indexOf(',', pos) + 1;
    text.replace(pos - 1, 1, "\r\n");
    return text;
}

// `records` records of `rows` rows each (models "M1", "M2", ...), built from
// one row text so that full-capacity files are quick to make.
inline QByteArray bulkCatalog(int records, int rows)
{
    fixture::Record rec;
    rec.model = "M";
    rec.type = "T";
    rec.rows.assign(1, fixture::Row{{layout::kSizeName, "100x100"}, {layout::kOutletArea, "0.5"}});
    rec.rowCount = rows;
    const QString first = fixture::rowText(rec, rec.rows[0], 1);
    const QString further = fixture::rowText(rec, rec.rows[0], 2);
    const QString tail1 = first.mid(first.indexOf(','));
    const QString tail2 = further.mid(further.indexOf(','));
    QString text = "header\r\n";
    text.reserve(qsizetype(records) * rows * (tail2.size() + 8));
    for (int m = 1; m <= records; ++m) {
        const QString name = "M" + QString::number(m);
        text += name + tail1 + "\r\n";
        for (int r = 2; r <= rows; ++r)
            text += name + tail2 + "\r\n";
    }
    return fixture::encode1251(text);
}

} // namespace catalog_test

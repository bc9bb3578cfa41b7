#pragma once
// Helpers shared by the catalog reader tests.

#include "catalog/catalog.h"
#include "fixture.h"

#include <QString>

namespace catalog_test {

namespace layout = vindral::layout;

inline vindral::CatalogLoad load(const QByteArray& bytes)
{
    return vindral::loadCatalogBytes(bytes, QStringLiteral("prog/A/b"));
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

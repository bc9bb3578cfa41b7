#pragma once
// The demo catalog: its readable source (democatalog.txt) turned into the
// catalog file A/b that the program reads.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vindral::democatalog {

constexpr int kFieldCount = 292;

// One catalog row: fields 1..292 as the texts written to the file
// (fields[0] is field 1).
using Row = QStringList;

struct Record {
    QString model;
    std::vector<Row> rows;
};

struct Catalog {
    QString header;
    std::vector<Record> records;
};

struct Result {
    Catalog catalog;
    QStringList errors; // "line N: what is wrong"; empty when the source is sound
    bool ok() const { return errors.isEmpty(); }
};

// Reads the source text. Every problem found is listed; a source with errors
// yields no records worth writing.
Result parse(const QString& source);

// The catalog file: Windows-1251, CRLF, one header line, one line per row,
// texts quoted where they hold a comma. Empty when a text cannot be encoded
// in Windows-1251 (`error` then says which).
QByteArray fileBytes(const Catalog& catalog, QString* error = nullptr);

// Source text to file bytes in one step; empty on any error.
QByteArray build(const QString& source, QStringList* errors = nullptr);

// Field N of a written row ("" past the row's end).
inline QString field(const Row& row, int n)
{
    return n >= 1 && n <= row.size() ? row[n - 1] : QString();
}

} // namespace vindral::democatalog

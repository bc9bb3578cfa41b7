#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vindral {

// Kinds of the 292 fields of a catalog row.
enum class FieldType { Text, Float, Int };

constexpr int kFieldCount = 292;
constexpr int kMaxModels = 1000;
constexpr int kMaxRows = 200;

FieldType fieldType(int field);  // field 1..292
bool isPerModelField(int field); // 1, 2, 291, 292

// The device catalog, read once at start-up and read-only afterwards.
// Models are numbered 1..modelCount(), rows 1..rowCount(model). Every lookup
// outside that range (row 0, model 0, rows past a record's end, or a field of
// the wrong kind) reads as "" or 0 and never fails.
class Catalog {
public:
    Catalog();
    ~Catalog();
    Catalog(Catalog&&) noexcept;
    Catalog& operator=(Catalog&&) noexcept;

    int modelCount() const;
    int rowCount(int model) const; // rows stored for the model

    // Text field at (row, model); a per-model field (1, 2, 291, 292) gives the
    // model's value for any of its rows.
    QString text(int field, int row, int model) const;
    float real(int field, int row, int model) const;  // float field
    int integer(int field, int row, int model) const; // 16-bit int field
    QString modelText(int field, int model) const;    // field 1, 2, 291 or 292

    // Value of any field as shown in a report of the catalog: texts as they are,
    // numbers in "C" notation, floats in their shortest exact form ("0.0125").
    QString fieldString(int field, int row, int model) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    friend class CatalogReader;
};

// Where and why reading stopped.
struct CatalogError {
    QString file;  // path as given to the reader
    int line = 0;  // 1-based line of the file, 0 when not about a line
    int field = 0; // 1..292, 0 when not about a field
    QString what;  // what was expected, in Russian

    QString message() const; // full text for the user, naming file, line and field
};

struct CatalogLoad {
    bool ok = false;
    int threads = 0; // ranges the file was read in, each on its own thread
    Catalog catalog;
    CatalogError error;
    // Per-model fields (1, 2, 291, 292) that differ between the rows of a
    // record: model number and field number; only for `vindral-cli check`.
    std::vector<std::pair<int, int>> perModelConflicts;
};

// Reads the catalog file at `path`. A large file is read in ranges on several
// threads, as many as the machine offers; a small one on the calling thread
// alone. `threads` > 0 sets the number of ranges instead, whatever the size
// (tests and the benchmark compare the two ways). The outcome, the error
// included, is the same whichever way the file is read.
CatalogLoad loadCatalogFile(const QString& path, int threads = 0);
// Same from bytes already in memory; `name` is used in messages.
CatalogLoad loadCatalogBytes(const QByteArray& bytes, const QString& name, int threads = 0);

} // namespace vindral

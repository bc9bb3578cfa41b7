// libFuzzer target: the catalog reader over arbitrary bytes. Whatever the
// bytes, the reader either loads a catalog within the format's limits, whose
// every cell reads back, or refuses with a message that says where; it reads
// a file on disk exactly as the same bytes in memory, and in ranges on
// several threads exactly as on one.
#include "catalog/catalog.h"
#include "catalog/check.h"
#include "catalog/layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vindral;

namespace {

[[noreturn]] void fault(const char* what, int a = 0, int b = 0, int c = 0)
{
    std::fprintf(stderr, "invariant broken: %s (%d, %d, %d)\n", what, a, b, c);
    std::abort();
}

void expect(bool holds, const char* what, int a = 0, int b = 0, int c = 0)
{
    if (!holds)
        fault(what, a, b, c);
}

// Reads every field at (row, model) and checks what a stored or an outside cell
// must hold; the reads of a field as another kind are checked on row 1 only.
void checkCells(const Catalog& cat, int row, int model, bool stored)
{
    for (int f = 0; f <= kFieldCount + 1; ++f) {
        const bool field = f >= 1 && f <= kFieldCount;
        if (!stored || !field) {
            expect(cat.real(f, row, model) == 0 && cat.integer(f, row, model) == 0 &&
                       cat.text(f, row, model).isEmpty(),
                   "a cell outside reads non-empty", f, row, model);
            continue;
        }
        const FieldType type = fieldType(f);
        if (type == FieldType::Float)
            expect(std::isfinite(cat.real(f, row, model)), "a float cell that is not finite", f,
                   row, model);
        else if (type == FieldType::Int)
            expect(cat.integer(f, row, model) >= -32768 && cat.integer(f, row, model) <= 32767,
                   "an integer cell beyond 16 bits", f, row, model);
        else if (isPerModelField(f))
            expect(cat.text(f, row, model) == cat.modelText(f, model),
                   "a per-model cell differs by row", f, row, model);
        if (row != 1)
            continue;
        (void)cat.fieldString(f, row, model);
        if (type != FieldType::Float)
            expect(cat.real(f, row, model) == 0, "a float read of another kind of field", f);
        if (type != FieldType::Int)
            expect(cat.integer(f, row, model) == 0, "an integer read of another kind of field", f);
        if (type != FieldType::Text)
            expect(cat.text(f, row, model).isEmpty(), "a text read of a number field", f);
    }
}

void checkLoad(const CatalogLoad& load)
{
    const Catalog& cat = load.catalog;
    if (!load.ok) {
        expect(cat.modelCount() == 0, "a refused file leaves models");
        expect(load.perModelConflicts.empty(), "a refused file leaves conflicts");
        expect(!load.error.what.isEmpty(), "a refusal without a reason");
        expect(load.error.line >= 0, "negative line in a refusal", load.error.line);
        expect(load.error.field >= 0 && load.error.field <= kFieldCount,
               "refusal names no field of a row", load.error.field);
        expect(!load.error.message().isEmpty(), "empty message");
        return;
    }
    const int models = cat.modelCount();
    expect(models >= 0 && models <= kMaxModels, "model count beyond the format", models);
    for (const auto& [m, f] : load.perModelConflicts)
        expect(m >= 1 && m <= models && isPerModelField(f), "conflict names no cell", m, f);
    for (int m : {0, models + 1}) {
        expect(cat.rowCount(m) == 0, "rows outside the models", m);
        for (int r = 0; r <= 2; ++r)
            checkCells(cat, r, m, false);
    }
    for (int m = 1; m <= models; ++m) {
        const int rows = cat.rowCount(m);
        expect(rows >= 1 && rows <= kMaxRows, "row count beyond the format", m, rows);
        if (cat.text(layout::kSizeName, 1, m) == QLatin1String(layout::kWidthHeightMarker))
            expect(rows == 1, "an \"n\" record of more than one row", m, rows);
        checkCells(cat, 0, m, false);
        checkCells(cat, rows + 1, m, false);
        for (int r = 1; r <= rows; ++r)
            checkCells(cat, r, m, true);
    }
}

void expectSame(const CatalogLoad& a, const CatalogLoad& b)
{
    expect(a.ok == b.ok, "file and bytes load differently");
    expect(a.error.line == b.error.line && a.error.field == b.error.field &&
               a.error.what == b.error.what,
           "file and bytes refuse differently", a.error.line, b.error.line);
    expect(a.perModelConflicts == b.perModelConflicts, "file and bytes differ in conflicts");
    const int models = a.catalog.modelCount();
    expect(models == b.catalog.modelCount(), "file and bytes differ in models");
    for (int m = 1; m <= models; ++m) {
        const int rows = a.catalog.rowCount(m);
        expect(rows == b.catalog.rowCount(m), "file and bytes differ in rows", m);
        for (int r = 1; r <= rows; ++r)
            for (int f = 1; f <= kFieldCount; ++f) {
                bool same = false;
                switch (fieldType(f)) {
                case FieldType::Float: // bitwise: -0 and 0 differ too
                    same = std::signbit(a.catalog.real(f, r, m)) ==
                               std::signbit(b.catalog.real(f, r, m)) &&
                           a.catalog.real(f, r, m) == b.catalog.real(f, r, m);
                    break;
                case FieldType::Int:
                    same = a.catalog.integer(f, r, m) == b.catalog.integer(f, r, m);
                    break;
                case FieldType::Text:
                    same = a.catalog.text(f, r, m) == b.catalog.text(f, r, m);
                    break;
                }
                expect(same, "file and bytes differ in a cell", f, r, m);
            }
    }
}

// A program folder for the file: <dir>/A/b, and no pictures.
QString scratchDir()
{
    static QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("A")))
        fault("no temporary folder");
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const CatalogLoad reference = loadCatalogBytes(bytes, QStringLiteral("A/b"), 1);
    checkLoad(reference);
    // Cut into ranges read on their own threads, the outcome is the same: as
    // many ranges as the bytes happen to say, so that cuts fall everywhere.
    const int ranges = 2 + int(size % 7);
    expectSame(loadCatalogBytes(bytes, QStringLiteral("A/b"), ranges), reference);

    const QString dir = scratchDir();
    const QString path = dir + QStringLiteral("/A/b");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            fault("cannot write the scratch file");
    }
    // From the file, as start-up reads it, and cut otherwise.
    expectSame(loadCatalogFile(path), reference);
    const CatalogLoad fromFile = loadCatalogFile(path, 1 + int(size / 7 % 5));
    expectSame(fromFile, reference);

    // The check of `vindral-cli check` on the same file.
    const CatalogCheck check = checkCatalog(dir);
    expect(check.loads == fromFile.ok, "the check and the reader disagree");
    if (!check.loads)
        expect(check.error == fromFile.error.message() && check.summary.isEmpty(),
               "the check reports another refusal");
    else
        expect(check.summary.size() == 1 + fromFile.catalog.modelCount(),
               "the check summarises other models");
    return 0;
}

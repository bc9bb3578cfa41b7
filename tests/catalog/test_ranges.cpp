// A file read in ranges on several threads loads exactly as on one thread:
// the same cells, and the same first fault in file order.
#include "catalog/reader.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <QThread>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>

using namespace vindral;
using catalog_test::expectSameLoad;

namespace {

const QString kName = QStringLiteral("prog/A/b");

// Where a row of a generated catalog begins.
struct RowAt {
    int record; // 1-based
    int row;    // 1-based within the record
    int line;   // line of the file where it begins
};

// A catalog of many records of every kind, written the many ways the format
// allows: rows spread over two or three lines, two rows on one line, CR LF and
// bare LF line ends, quoted texts with commas, numbers in all their forms.
// `fault` (field, text) goes into one row that sits on a line of its own.
struct Generated {
    QByteArray bytes;
    std::vector<RowAt> rows;
    std::vector<int> rowsOf; // rows of each record
    int records = 0;
};

struct Fault {
    int record = 0; // 0: none
    int row = 1;
    int field = 0;
    QString text;
    bool blankLineBefore = false; // a blank line where the row begins instead
};

QString quoted(const QString& v)
{
    if (v.contains(',') || v.startsWith(' ') || v.endsWith(' '))
        return '"' + v + '"';
    return v;
}

Generated generate(int records, std::uint32_t seed, const std::vector<Fault>& faults = {})
{
    std::mt19937 rng(seed);
    const auto below = [&](int n) { return int(rng() % std::uint32_t(n)); };
    const auto number = [&]() -> QString {
        switch (below(9)) {
        case 0:
            return "0";
        case 1:
            return QString::number(below(100000)) + "." + QString::number(below(1000));
        case 2:
            return "-" + QString::number(below(100)) + "." + QString::number(below(10));
        case 3:
            return QString::number(below(2000));
        case 4:
            return "1e-" + QString::number(below(60)); // tiny ones read as 0
        case 5:
            return "+" + QString::number(below(50)) + ".25";
        case 6:
            return "123456789.5"; // too long for the quick path
        case 7:
            return ".5";
        default:
            return "";
        }
    };
    const auto faultAt = [&](int m, int r) -> const Fault* {
        for (const Fault& f : faults)
            if (f.record == m && f.row == r)
                return &f;
        return nullptr;
    };
    Generated g;
    g.records = records;
    QString text = "Каталог, сгенерированный для проверки\r\n";
    int line = 2;
    for (int m = 1; m <= records; ++m) {
        int kind = below(10);
        for (const Fault& f : faults)
            if (f.record == m && f.field == 4)
                kind = 3; // a RowCount that counts
        const bool nRecord = kind == 0;
        int rows = nRecord ? 1 : kind == 1 ? 2 + below(4) : 1 + below(kind == 2 ? 200 : 30);
        g.rowsOf.push_back(rows);
        for (int r = 1; r <= rows; ++r) {
            const Fault* fault = faultAt(m, r);
            QStringList fields;
            for (int f = 1; f <= kFieldCount; ++f) {
                QString v;
                switch (fieldType(f)) {
                case FieldType::Text:
                    v = f == 1 ? QString("Модель %1").arg(m) + (below(40) == 0 ? "-пр" : "")
                        : f == 2        ? QString("Тип %1, серия").arg(m % 7)
                        : f == 3        ? (r == 1 && nRecord     ? "n"
                                           : r == 1 && kind == 1 ? "dlina"
                                                                 : QString("%1x%2").arg(r).arg(m))
                        : below(8) == 0 ? QString("текст %1,%2").arg(below(50)).arg(f)
                        : below(3) == 0 ? "n"
                                        : "";
                    break;
                case FieldType::Float:
                    v = number();
                    break;
                case FieldType::Int:
                    v = f == 4     ? (r == 1 ? QString::number(nRecord ? below(300) : rows) : "")
                        : below(2) ? QString::number(below(65536) - 32768)
                                   : "";
                    break;
                }
                if (fault && f == fault->field)
                    v = fault->text;
                fields << quoted(v);
            }
            if (fault && fault->blankLineBefore) {
                text += "\r\n";
                ++line;
            }
            g.rows.push_back({m, r, line});
            // Join the fields, now and then with a line break instead of a comma;
            // the row of a fault stays on one line.
            for (int f = 0; f < kFieldCount; ++f) {
                text += fields[f];
                if (f + 1 == kFieldCount)
                    break;
                if (!fault && below(150) == 0) {
                    text += below(2) ? "\r\n" : "\n";
                    ++line;
                } else {
                    text += ',';
                }
            }
            const bool last = m == records && r == rows;
            const Fault* next = r < rows ? faultAt(m, r + 1) : faultAt(m + 1, 1);
            if (!fault && !next && below(60) == 0 && !last) {
                text += ','; // the next row goes on on the same line
            } else {
                text += below(4) ? "\r\n" : "\n";
                ++line;
            }
        }
    }
    text += "\r\n  \r\n";
    g.bytes = fixture::encode1251(text);
    return g;
}

const RowAt& rowOf(const Generated& g, int record, int row)
{
    for (const RowAt& r : g.rows)
        if (r.record == record && r.row == row)
            return r;
    throw std::runtime_error("no such row");
}

CatalogLoad loadIn(const QByteArray& bytes, int threads)
{
    return loadCatalogBytes(bytes, kName, threads);
}

TEST(catalogRanges, GeneratedCatalogReadsTheSameInAnyNumberOfRanges)
{
    const Generated g = generate(300, 7);
    ASSERT_GT(g.bytes.size(), 2 << 20);
    const CatalogLoad single = loadIn(g.bytes, 1);
    ASSERT_TRUE(single.ok) << single.error.message().toStdString();
    EXPECT_EQ(single.threads, 1);
    ASSERT_EQ(single.catalog.modelCount(), 300);
    // Not trivially equal: the records have their rows and their kinds.
    for (const RowAt& r : g.rows) {
        if (r.row == 1) {
            ASSERT_EQ(single.catalog.modelText(1, r.record).left(6), "Модель");
            ASSERT_EQ(single.catalog.rowCount(r.record), g.rowsOf[size_t(r.record - 1)]);
        }
    }
    EXPECT_FALSE(single.perModelConflicts.empty());
    for (int threads : {2, 7, 61}) {
        SCOPED_TRACE(testing::Message() << threads << " ranges");
        const CatalogLoad multi = loadIn(g.bytes, threads);
        EXPECT_EQ(multi.threads, threads);
        expectSameLoad(single, multi);
    }
}

TEST(catalogRanges, FileOnDiskReadsAsBytesOnOneThread)
{
    const Generated g = generate(200, 11);
    fixture::ProgramDir dir;
    dir.writeCatalog(g.bytes);
    const CatalogLoad single = loadCatalogBytes(g.bytes, dir.path() + "/A/b", 1);
    ASSERT_TRUE(single.ok) << single.error.message().toStdString();
    for (int threads : {0, 1, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " ranges");
        expectSameLoad(single, loadCatalogFile(dir.path() + "/A/b", threads));
    }
    // A file of this size is worth a few threads, at most as many as the machine has.
    const int threads = loadCatalogFile(dir.path() + "/A/b").threads;
    EXPECT_LE(threads, std::max(1, QThread::idealThreadCount()));
    if (QThread::idealThreadCount() > 1) {
        EXPECT_GT(threads, 1);
    }
}

TEST(catalogRanges, DemoCatalogReadsTheSameInRangesAndOnOneThreadByItself)
{
    const QString path = QString(VINDRAL_SOURCE_DIR) + "/data/A/b";
    const CatalogLoad single = loadCatalogFile(path, 1);
    ASSERT_TRUE(single.ok) << single.error.message().toStdString();
    ASSERT_GT(single.catalog.modelCount(), 0);
    const CatalogLoad byItself = loadCatalogFile(path);
    EXPECT_EQ(byItself.threads, 1); // too small to be worth a thread
    expectSameLoad(single, byItself);
    for (int threads : {2, 4, 9, 40}) {
        SCOPED_TRACE(testing::Message() << threads << " ranges");
        expectSameLoad(single, loadCatalogFile(path, threads));
    }
}

// The first fault in file order is the one reported, whichever range finds it
// and whichever of two faults a range finds first.
struct FaultCase {
    const char* name;
    Fault early;
    Fault late;
    int field;        // expected field of the early fault
    const char* what; // expected text
};

const FaultCase kFaults[] = {
    {"NumberBeforeNumber",
     {3, 1, 45, "abc"},
     {150, 1, 9, "x"},
     45,
     "ожидалось число, найдено \"abc\""},
    {"IntegerBeforeNumber",
     {10, 1, 250, "40000"},
     {155, 1, 5, "1,5"},
     250,
     "ожидалось целое число от -32768 до 32767, найдено \"40000\""},
    {"RowCountBeforeNumber",
     {20, 1, 4, "201"},
     {140, 1, 45, "abc"},
     4,
     "ожидалось число строк записи не больше 200, найдено 201"},
    {"NumberBeforeRowCount",
     {5, 1, 287, "2.5"},
     {158, 1, 4, "500"},
     287,
     "ожидалось целое число, найдено \"2.5\""},
    {"BlankLineBeforeNumber",
     {7, 1, 0, "", true},
     {130, 1, 45, "abc"},
     0,
     "ожидалось начало записи 7, найдена пустая строка"},
    {"NumberBeforeBlankLine",
     {2, 1, 246, "1e39"},
     {159, 1, 0, "", true},
     246,
     "ожидалось число не больше 3.4E38 по модулю, найдено \"1e39\""},
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogFaultOrder : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CatalogFaultOrder, TheEarlyFaultIsReportedWithItsLineAndField)
{
    const FaultCase& c = GetParam();
    const Generated both = generate(160, 3, {c.early, c.late});
    const Generated lateOnly = generate(160, 3, {c.late});
    const int line =
        rowOf(both, c.early.record, c.early.row).line - (c.early.blankLineBefore ? 1 : 0);
    for (int threads : {1, 3, 16}) {
        SCOPED_TRACE(testing::Message() << threads << " ranges");
        const CatalogLoad r = loadIn(both.bytes, threads);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.line, line);
        EXPECT_EQ(r.error.field, c.field);
        EXPECT_EQ(r.error.what, QString::fromUtf8(c.what));
        EXPECT_EQ(r.catalog.modelCount(), 0);
        // The late one alone is found where it is, too.
        const CatalogLoad late = loadIn(lateOnly.bytes, threads);
        ASSERT_FALSE(late.ok);
        EXPECT_EQ(late.error.line, rowOf(lateOnly, c.late.record, c.late.row).line -
                                       (c.late.blankLineBefore ? 1 : 0));
        EXPECT_EQ(late.error.field, c.late.field);
    }
}

INSTANTIATE_TEST_SUITE_P(catalog, CatalogFaultOrder, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(catalogRanges, RecordPastTheThousandthBeforeALaterFault)
{
    QByteArray bytes = catalog_test::bulkCatalog(1100, 1);
    bytes.replace("M1050,T,100x100,1,0.5", "M1050,T,100x100,1,zz");
    ASSERT_TRUE(bytes.contains(",zz,"));
    for (int threads : {1, 3, 12}) {
        const CatalogLoad r = loadIn(bytes, threads);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.message(),
                  "Каталог \"prog/A/b\", строка 1002, поле 1: ожидался конец файла после 1000 "
                  "записей, найдено начало записи 1001.");
    }
}

// Small files of random pieces, valid or not: quotes in and out of place,
// blank lines, bare CR, trailing commas. Whatever the outcome, every split
// gives the same one.
TEST(catalogRanges, RandomSmallFilesGiveTheSameOutcomeInEverySplit)
{
    std::mt19937 rng(2024);
    const auto below = [&](int n) { return int(rng() % std::uint32_t(n)); };
    const char* const pieces[] = {"0",    "1.5",     "-2",   "\"a,b\"", "\"x\"y", "a\"b",
                                  "\"q",  " 7 ",     "",     "n",       "1e-400", "3.",
                                  "abc",  "\"\"",    "  ",   "40000",   "200",    "dlina",
                                  "12.0", "\"1,5\"", "\t-1", "ЖЖ"};
    int loaded = 0;
    for (int i = 0; i < 300; ++i) {
        const bool clean = i % 2 == 0; // numbers only where numbers belong
        QString text = "header\r\n";
        const int rows = 1 + below(6);
        for (int r = 0; r < rows; ++r) {
            const int fields = below(20) == 0 ? kFieldCount - 1 - below(3) : kFieldCount;
            for (int f = 1; f <= fields; ++f) {
                QString v = QString::fromUtf8(pieces[below(std::size(pieces))]);
                if (clean && v == "\"q")
                    v = "q"; // an open quote takes the rest of the line
                if (f == 1)
                    v = "M" + QString::number(r);
                else if (f == 3)
                    v = below(3) == 0 ? "n" : "s";
                else if (f == 4)
                    v = r == 0 ? QString::number(below(4)) : "";
                else if (fieldType(f) != FieldType::Text && (clean || below(300)))
                    v = QString::number(below(100));
                text += v;
                if (f < fields) {
                    const int sep = below(120);
                    text += sep == 0 ? "\r\n" : sep == 1 ? "\n" : sep == 2 ? "\r" : ",";
                }
            }
            const int end = below(30);
            text += end == 0 ? "\r\n\r\n" : end == 1 ? "," : end == 2 ? "\n" : "\r\n";
        }
        if (below(3) == 0)
            text += below(2) ? "\r\n \r\n" : ",";
        const QByteArray bytes = fixture::encode1251(text);
        const CatalogLoad single = loadIn(bytes, 1);
        loaded += single.ok;
        for (int threads : {2, 3, 4, 7, 11}) {
            SCOPED_TRACE(testing::Message() << "file " << i << ", " << threads << " ranges");
            expectSameLoad(single, loadIn(bytes, threads));
            if (HasFatalFailure())
                return;
        }
    }
    // Both kinds of outcome were tried.
    EXPECT_GT(loaded, 10);
    EXPECT_LT(loaded, 290);
}

TEST(catalogRanges, MoreDistinctTextsThanSixteenBitsCount)
{
    // 70 000 rows, each with its own size name.
    QByteArray bytes = "header\r\n";
    const QByteArray tail = QByteArray(kFieldCount - 4, ',') + "\r\n";
    bytes.reserve(70000 * (tail.size() + 20));
    for (int m = 1; m <= 350; ++m) {
        const QByteArray model = "M" + QByteArray::number(m);
        for (int r = 1; r <= 200; ++r)
            bytes += model + ",T,s" + QByteArray::number(m) + "-" + QByteArray::number(r) + "," +
                     (r == 1 ? "200" : "") + tail;
    }
    const CatalogLoad single = loadIn(bytes, 1);
    ASSERT_TRUE(single.ok) << single.error.message().toStdString();
    ASSERT_EQ(single.catalog.modelCount(), 350);
    EXPECT_EQ(single.catalog.text(3, 200, 350), "s350-200");
    EXPECT_EQ(single.catalog.text(3, 1, 1), "s1-1");
    // Each range alone stays below 65 536 texts; all of them together do not.
    for (int threads : {2, 4}) {
        const CatalogLoad multi = loadIn(bytes, threads);
        ASSERT_TRUE(multi.ok);
        ASSERT_EQ(multi.catalog.modelCount(), 350);
        for (int m = 1; m <= 350; m += 7)
            for (int r = 1; r <= 200; ++r)
                ASSERT_EQ(multi.catalog.text(3, r, m), QString("s%1-%2").arg(m).arg(r));
        EXPECT_EQ(multi.catalog.modelText(1, 350), "M350");
    }
}

TEST(catalogNumbers, EveryQuickDecimalIsTheCorrectlyRoundedFloat)
{
    constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    long wrong = 0;
    for (int d = 0; d <= 10; ++d)
        for (std::uint32_t m = 0; m <= (1u << 24); ++m)
            wrong += std::bit_cast<std::uint32_t>(reader::decimalToFloat(m, d)) !=
                     std::bit_cast<std::uint32_t>(float(m) / kPow10[d]);
    EXPECT_EQ(wrong, 0);
}

} // namespace

// Numbers read eight bytes at a time, in the middle of a row, and the same
// texts read one byte at a time near the very end of the file, give the
// correctly rounded float or the same refusal.
TEST(catalogNumbers, DecimalsReadInWordsAndByBytesAgree)
{
    std::mt19937 rng(7);
    QStringList texts = {"0",         "7",          "-0",   "12345678", "123456789", "16777216",
                         "16777217",  "1.5",        "-3.5", "0.0125",   "1234567.8", "1.2345678",
                         ".5",        "5.",         "-.25", "00000001", "000000001", "0.00000001",
                         "9999999.9", "4294967295", "1e3",  "12.34.5",  "1-2",       "-"};
    for (int i = 0; i < 300; ++i) {
        const int whole = int(rng() % 9), fraction = int(rng() % 9);
        QString t = rng() % 2 ? "-" : "";
        for (int k = 0; k < whole; ++k)
            t += QChar('0' + int(rng() % 10));
        if (fraction > 0 || rng() % 4 == 0)
            t += '.';
        for (int k = 0; k < fraction; ++k)
            t += QChar('0' + int(rng() % 10));
        texts << t;
    }
    int lastFloat = kFieldCount;
    while (fieldType(lastFloat) != FieldType::Float)
        --lastFloat;
    const int middle = layout::velCoef(1);
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        fixture::Record rec =
            catalog_test::record("A", {fixture::Row{{middle, t}, {lastFloat, t}}});
        rec.typePicture.clear();
        rec.page.clear();
        const CatalogLoad r = loadCatalogBytes(fixture::catalogBytes({rec}), kName, 1);
        float expected = 0;
        const QByteArray bytes = t.toLatin1();
        const auto parsed =
            std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), expected);
        const bool number = bytes.isEmpty() || (parsed.ptr == bytes.constData() + bytes.size() &&
                                                parsed.ec == std::errc());
        if (!r.ok) {
            // Refused at the first of the two, the one read in words.
            EXPECT_FALSE(number) << r.error.message().toStdString();
            EXPECT_EQ(r.error.field, middle);
            continue;
        }
        ASSERT_TRUE(number);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.catalog.real(middle, 1, 1)),
                  std::bit_cast<std::uint32_t>(expected));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.catalog.real(lastFloat, 1, 1)),
                  std::bit_cast<std::uint32_t>(expected));
    }
}

// Every float field of many rows holds a generated number in one of the forms
// catalogs use (and some they rarely do): each cell is the float that
// from_chars reads from its text, on one thread and in ranges, with CR LF and
// bare LF line ends.
TEST(catalogNumbers, RunsOfGeneratedNumbersReadAsFromChars)
{
    std::mt19937 rng(11);
    const auto below = [&](int n) { return int(rng() % std::uint32_t(n)); };
    const auto digits = [&](int n) {
        QString s;
        for (int k = 0; k < n; ++k)
            s += QChar('0' + below(10));
        return s;
    };
    const auto number = [&]() -> QString {
        const QString sign = below(3) == 0 ? "-" : "";
        switch (below(12)) {
        case 0:
            return "0";
        case 1:
            return QString(); // an empty field reads as 0
        case 2:
            return sign + digits(1 + below(9)); // up to 9 digits, past 2^24 too
        case 3:
            return sign + digits(1 + below(12)) + "." + digits(1 + below(12)); // long ones
        case 4:
            return sign + digits(below(3)) + "." + digits(1 + below(8));
        case 5:
            return sign + "0.0" + digits(1 + below(6));
        case 6:
            return sign + digits(1 + below(4)) + ".";
        case 7:
            return sign + digits(1 + below(3)) + "e" + (below(2) ? "-" : "") + digits(1);
        case 8:
            return QString::number(16777200 + below(40)) + (below(2) ? ".5" : "");
        default:
            return sign + digits(1 + below(4)) + "." + digits(1 + below(4));
        }
    };
    std::vector<int> floats;
    for (int f = 1; f <= kFieldCount; ++f)
        if (fieldType(f) == FieldType::Float)
            floats.push_back(f);
    fixture::Record rec = catalog_test::record("A", {});
    rec.rows.clear();
    for (int r = 0; r < 60; ++r) {
        fixture::Row row;
        for (int f : floats)
            row.set(f, number());
        rec.rows.push_back(row);
    }
    const QByteArray crlf = fixture::catalogBytes({rec});
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    for (const QByteArray& bytes : {crlf, lf}) {
        for (int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << threads << " ranges");
            const CatalogLoad r = loadCatalogBytes(bytes, kName, threads);
            ASSERT_TRUE(r.ok) << r.error.message().toStdString();
            for (int row = 1; row <= 60; ++row)
                for (int f : floats) {
                    const QByteArray t = rec.rows[size_t(row - 1)].fields[f].toLatin1();
                    float expected = 0;
                    std::from_chars(t.constData(), t.constData() + t.size(), expected);
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(r.catalog.real(f, row, 1)),
                              std::bit_cast<std::uint32_t>(expected))
                        << "row " << row << ", field " << f << ": " << t.toStdString();
                }
        }
    }
}

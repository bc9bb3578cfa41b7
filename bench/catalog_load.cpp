// Load time and peak memory of the catalog reader on a full-capacity catalog
// (1000 records × 200 rows): on as many threads as the machine offers, on one
// and on two; against one read of the whole file into a buffer, reads through
// a small buffer as `cat` does, the floor of a memchr pass over the file in
// memory on every core, and a plain line-and-split reader; and the desktop
// program's start-up to its first painted window with that catalog
// (window_up, built beside this). The runs are interleaved round by round,
// and each ratio is taken within a round: best, median and worst.
//
//   catalog_load [--repeat N] [--file PATH] [--no-plain]
//
// The catalog is generated in a temporary folder, or at PATH when that file
// does not exist yet (an existing PATH is used as it is). Every
// measurement runs in a child process (this program with --child MODE PATH) so
// that each reports its own peak memory (VmHWM).

#include "catalog/catalog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace vindral;

namespace {

// ---------------------------------------------------------------------------
// Catalog generator

struct Rng {
    // xorshift maps zero to zero, so the state must start nonzero. The seed is fixed, so each run
    // of the generator draws the same sequence and writes the same catalog.
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    std::uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return std::uint32_t(s >> 16);
    }
    // The result lies in 0..n-1, and n must be positive. The slight bias of the modulo does not
    // matter for test data.
    int below(int n) { return int(next() % std::uint32_t(n)); }
};

// A decimal with `decimals` digits after the point, as catalogs write them
// ("0.0125", "-3.5", "48"), trailing zeros dropped.
void putDecimal(std::string& out, long long scaled, int decimals)
{
    // The sign is written first and the rest works on the magnitude. With one decimal, -5 has a
    // whole part of 0, so "-0.5" would lose its minus if the sign were left to to_string. Zero
    // takes no sign.
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    long long div = 1;
    for (int i = 0; i < decimals; ++i)
        div *= 10;
    out += std::to_string(scaled / div);
    long long frac = scaled % div;
    // A whole number ends here without a point: 480 with one decimal gives "48". This also
    // guarantees the trimming loop below a nonzero digit to stop at.
    if (frac == 0)
        return;
    std::string digits = std::to_string(frac);
    // Puts back the leading zeros that to_string drops. For 125 with four decimals the fraction is
    // "125", padded to "0125", so the output is "0.0125".
    digits.insert(0, size_t(decimals) - digits.size(), '0');
    while (digits.back() == '0')
        digits.pop_back();
    out += '.';
    out += digits;
}

QByteArray to1251(const QString& s)
{
    static QStringEncoder enc("windows-1251");
    return enc.encode(s);
}

// Jet-form position (0..3) of a field of the jet-form blocks (8..244).
int jetPosition(int f)
{
    // The first block has 60 fields and the other three 59 each: 8..67 give 0, 68..126 give 1,
    // 127..185 give 2 and 186..244 give 3. Outside 8..244 the result has no meaning, so callers
    // must check the range first.
    return f < 68 ? 0 : 1 + (f - 68) / 59;
}

bool generateCatalog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QStringList types{
        "Решетка вентиляционная", "Диффузор потолочный", "Щелевой", "Сопло дальнобойное", "Плафон",
        "Панель перфорированная"};
    const QStringList captions{"Компактная", "Веерная", "Коническая", "Закрученная"};
    const char* const flowCaptions[] = {"b=0°", "b=15°", "b=30°", "b=45°", "b=60°"};
    const char* const schemeCodes[] = {"А", "Б", "В", "Г", "Д", "Ж"};
    // The codes and flow captions are encoded once here, because the field writer below needs them
    // again in row after row.
    std::vector<QByteArray> schemeCodes1251;
    for (const char* c : schemeCodes)
        schemeCodes1251.push_back(to1251(QString::fromUtf8(c)));
    std::vector<QByteArray> flow1251;
    for (const char* c : flowCaptions)
        flow1251.push_back(to1251(QString::fromUtf8(c)));

    // All random values come from this one generator in writing order. An added, removed or moved
    // draw therefore changes every random value after it.
    Rng rng;
    std::string out = to1251("Каталог воздухораспределителей, версия 2019.03\r\n").toStdString();
    for (int m = 1; m <= kMaxModels; ++m) {
        const std::string model = to1251(QStringLiteral("АМН-%1").arg(m)).toStdString();
        const std::string type = to1251(types[m % types.size()]).toStdString();
        const std::string page = "http://www.talvek-vent.ru/catalog/amn-" + std::to_string(m);
        // Even models get 1 position, odd ones 2 to 4. The draw is made for even models too, since
        // both factors are evaluated, so it uses up one number per model either way.
        const int positions = 1 + (m % 2) * (1 + rng.below(3)); // half the models: one
        // Models divisible by three get "n" for their flow captions, though their factor fields
        // still hold numbers.
        const bool flowReg = m % 3 != 0;
        for (int r = 1; r <= kMaxRows; ++r) {
            // The pair (r % 20, r / 20) differs for each row, so size names within a model do not
            // repeat. Row 47 gives w = 100 + 50 * 7 = 450 and h = 100 + 50 * 2 = 200, written
            // "450x200".
            const int w = 100 + 50 * (r % 20), h = 100 + 50 * (r / 20);
            // Appends the text of field f to out, without a comma. Each return leaves only this
            // lambda, and the field loop below goes on.
            auto field = [&](int f) {
                switch (fieldType(f)) {
                case FieldType::Text: {
                    if (f == 1) {
                        out += model;
                        return;
                    }
                    if (f == 2) {
                        out += type;
                        return;
                    }
                    if (f == 3) {
                        out += std::to_string(w) + "x" + std::to_string(h);
                        return;
                    }
                    if (f == 290) {
                        out += "amn_" + std::to_string(m);
                        return;
                    }
                    if (f == 291) {
                        out += "tip_" + std::to_string(m % types.size());
                        return;
                    }
                    if (f == 292) {
                        out += page;
                        return;
                    }
                    // Fields 290 to 292 must be handled before this test, since they also pass it.
                    // For 245..289 the index is 0..4, one for each flow caption; field 263 gives
                    // 18 / 9 = 2, "b=30°".
                    if (f >= 245) {
                        const int q = (f - 245) / 9;
                        out += flowReg ? flow1251[size_t(q)].toStdString() : "n";
                        return;
                    }
                    const int p = jetPosition(f);
                    // Blocks start at fields 8, 68, 127 and 186. This is the inverse of
                    // jetPosition and has to change with it.
                    const int start = p == 0 ? 8 : 68 + (p - 1) * 59;
                    // The first field of a block holds its caption. Positions the model does not
                    // have get "n" here and for their scheme codes below.
                    if (f == start) {
                        out += p < positions ? to1251(captions[p]).toStdString() : "n";
                        return;
                    }
                    // Scheme codes: some offered, the rest "n".
                    const int code = f - start - (p == 0 ? 6 : 5);
                    // Two of the six codes are offered in each used position, and which two shifts
                    // with the model. For m = 1 they are codes 2 and 5, "В" and "Ж". The index
                    // must stay within 0..5.
                    out += p < positions && (code + m) % 3 == 0
                               ? schemeCodes1251[size_t(code)].toStdString()
                               : "n";
                    return;
                }
                // Field 4 holds the row count in the first row of a model and is empty in the
                // others. plainLoad takes the length of the block from it, so it must match the
                // number of rows written.
                case FieldType::Int:
                    if (f == 4)
                        out += r == 1 ? std::to_string(kMaxRows) : "";
                    else if (f == 7)
                        out += '0';
                    else
                        out += std::to_string(rng.below(13));
                    return;
                case FieldType::Float: {
                    if (f == 5 || f == 6) { // areas in m², e.g. 0.0125
                        putDecimal(out, 10 + rng.below(5000), 4);
                        return;
                    }
                    // The test f < 245 comes first because jetPosition covers only the jet-form
                    // blocks. Fields of an unused position get "0" and take no random number.
                    if (f < 245 && jetPosition(f) >= positions) { // unused jet-form position
                        out += '0';
                        return;
                    }
                    if (f >= 245) { // flow-regulator factors 1 … 3.5
                        // The scaled value runs from 100 to 349, so 135 is written "1.35" and 300
                        // just "3".
                        putDecimal(out, 100 + rng.below(250), 2);
                        return;
                    }
                    // One draw picks the form of the number and a second its value, so the readers
                    // meet whole, negative, short and long decimals as well as plain zeros.
                    switch (rng.below(6)) {
                    case 0:
                        putDecimal(out, rng.below(70), 0);
                        return; // 48
                    case 1:
                        putDecimal(out, -rng.below(200), 1);
                        return; // -3.5
                    case 2:
                        putDecimal(out, rng.below(800), 1);
                        return; // 62.3
                    case 3:
                        putDecimal(out, rng.below(30000), 4);
                        return; // 1.0125
                    case 4:
                        putDecimal(out, rng.below(400), 2);
                        return; // 2.35
                    default:
                        out += '0';
                        return;
                    }
                }
                }
            };
            // Fields count from 1 and the comma goes before every field but the first. A row thus
            // splits into exactly kFieldCount parts, which plainStoreRow insists on.
            for (int f = 1; f <= kFieldCount; ++f) {
                if (f > 1)
                    out += ',';
                field(f);
            }
            out += "\r\n";
            // Rows are gathered and written in pieces of a little over 4 MiB, so the text held in
            // memory does not grow with the catalog.
            if (out.size() > (1u << 22)) {
                // A short write counts as failure, just like an error.
                if (file.write(out.data(), qint64(out.size())) != qint64(out.size()))
                    return false;
                out.clear();
            }
        }
    }
    // Writes what is left since the last full piece. If nothing is left, zero bytes are written
    // and 0 == 0 still reports success.
    return file.write(out.data(), qint64(out.size())) == qint64(out.size());
}

// ---------------------------------------------------------------------------
// Plain reference reader: lines, split on commas, toFloat.

struct PlainCatalog {
    // One entry per model. The three vectors below hold the values of all models one after
    // another, in file order, with no index to a single row.
    std::vector<int> rowsPerModel;
    std::vector<QString> texts;
    std::vector<float> reals;
    std::vector<qint16> ints;
};

// Appends one row to the vectors and returns false on the first bad field. The values before it
// stay stored, so the caller must give up the whole catalog on false.
bool plainStoreRow(PlainCatalog& c, const QStringList& parts, QStringDecoder& dec)
{
    // This guards the indexing below. It also catches a file that ends inside a model: readLine
    // then returns an empty line, which splits into a single part.
    if (parts.size() != kFieldCount)
        return false;
    for (int f = 1; f <= kFieldCount; ++f) {
        const QString& v = parts[f - 1];
        bool ok = true;
        switch (fieldType(f)) {
        case FieldType::Text:
            // The line was read as Latin-1, one character per byte, so toLatin1 gives back the
            // original bytes for the windows-1251 decoder.
            c.texts.push_back(dec.decode(v.toLatin1()));
            break;
        case FieldType::Float:
            // An empty field counts as 0 and leaves ok true. Only text that is present and cannot
            // be read as a number rejects the row.
            c.reals.push_back(v.isEmpty() ? 0.f : v.toFloat(&ok));
            break;
        case FieldType::Int:
            // toShort also fails for numbers outside the 16-bit range, so those reject the row
            // instead of wrapping round.
            c.ints.push_back(v.isEmpty() ? qint16(0) : v.toShort(&ok));
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Reads model by model: the first row of each tells how many more lines belong to it. Stops with
// false at the first row that does not fit.
bool plainLoad(const QString& path, PlainCatalog& c)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Latin1); // bytes as they are; texts decoded below
    QStringDecoder dec("windows-1251");
    in.readLine(); // header
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Blank lines are skipped only between models. Inside a model a blank line fails the field
        // count.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList first = line.split(',');
        if (!plainStoreRow(c, first, dec))
            return false;
        // The parts are indexed only after plainStoreRow has checked their number. A name of "n"
        // means a single row, and an empty or unreadable count gives 0, raised to 1. With "200"
        // the loop below reads 199 more lines.
        const int rows = first[2] == "n" ? 1 : std::max(1, first[3].toInt());
        for (int r = 2; r <= rows; ++r)
            if (!plainStoreRow(c, in.readLine().split(','), dec))
                return false;
        // Added only once all rows are stored, so the size of this vector is the number of
        // complete models, which child reports.
        c.rowsPerModel.push_back(rows);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Child measurements

long peakKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // The line reads "VmHWM:", blanks, a number and "kB". mid(6) cuts the label, and the first
    // word left is the peak in units of 1024 bytes. The result is -1 when there is no such line.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// One read of the whole file into a buffer of its size.
bool readWhole(const QString& path, unsigned char& check)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    // The buffer is left uninitialised on purpose: filling it with zeros would touch every page
    // once before the read and add to the measured time.
    auto buf = std::make_unique_for_overwrite<char[]>(size_t(size));
    off_t done = 0;
    while (done < size) {
        // read may deliver less than asked, so the loop goes on from where it stopped. End of file
        // or an error leaves done below size, and the function returns false.
        const ssize_t n = ::read(fd, buf.get() + done, size_t(size - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    // The last byte goes out to the caller, so the result depends on what was read.
    check = done > 0 ? static_cast<unsigned char>(buf[size_t(done - 1)]) : 0;
    return done == size;
}

// What `cat` does: the file through one small buffer, read after read.
bool readThrough(const QString& path, unsigned char& check)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<char> buf(128 << 10);
    ssize_t n;
    // One byte of each piece is mixed into check, which the caller must have set to zero. The loop
    // ends with n == 0 at the end of the file and n < 0 on an error.
    while ((n = ::read(fd, buf.data(), buf.size())) > 0)
        check ^= static_cast<unsigned char>(buf[size_t(n - 1)]);
    ::close(fd);
    return n == 0;
}

// The floor: the file already in memory, its line feeds counted by memchr on
// as many threads as the machine offers, each over its own slice: the
// memory's speed for one pass, with nothing read from the file or parsed.
bool memchrPass(const QString& path, double& ms, double& check)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file is loaded before the clock starts, so reading it is not part of the reported time.
    const QByteArray bytes = f.readAll();
    const int n = std::max(1, QThread::idealThreadCount());
    // Each thread counts in a local variable and writes its own slot once at the end, so no lock
    // is needed.
    std::vector<long> counts(size_t(n), 0);
    const auto t0 = std::chrono::steady_clock::now();
    {
        // jthread joins in its destructor, so leaving this block waits for all threads. Only then
        // may the clock stop and the counts be read. The time includes starting and joining the
        // threads.
        std::vector<std::jthread> threads;
        for (int k = 0; k < n; ++k)
            threads.emplace_back([&, k] {
                // Multiplying before dividing makes each slice begin where the one before ends.
                // Ten bytes on four threads are cut at 0, 2, 5, 7 and 10.
                const char* p = bytes.constData() + bytes.size() * k / n;
                const char* const e = bytes.constData() + bytes.size() * (k + 1) / n;
                long c = 0;
                while (p < e) {
                    const void* lf = std::memchr(p, '\n', size_t(e - p));
                    if (!lf)
                        break;
                    ++c;
                    p = static_cast<const char*>(lf) + 1;
                }
                counts[size_t(k)] = c;
            });
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    check = 0;
    for (long c : counts)
        check += double(c);
    return true;
}

// Runs one mode and prints five words: milliseconds, peak KiB, models, sum, threads. measure
// parses them by position, so both must change together. Failure returns 1 and an unknown mode 2;
// success leaves through _Exit and does not return.
int child(const QString& mode, const QString& path)
{
    using clock = std::chrono::steady_clock;
    double sum = 0;
    long models = 0;
    int threads = 1;
    const auto t0 = clock::now();
    clock::time_point t1;
    // The digits after "ours" are the number passed on: "ours2" gives 2, while plain "ours" leaves
    // an empty string, which toInt turns into 0.
    if (mode.startsWith("ours")) {
        // "ours": as the program reads; "oursN": in N ranges.
        const CatalogLoad load = loadCatalogFile(path, mode.mid(4).toInt());
        // The clock stops before the values are summed, so the check sum costs no measured time.
        t1 = clock::now();
        if (!load.ok) {
            std::fprintf(stderr, "%s\n", qPrintable(load.error.message()));
            return 1;
        }
        threads = load.threads;
        const Catalog& c = load.catalog;
        models = c.modelCount();
        // Model, row, field is also the order in which the plain reader stores its floats. Both
        // sums add the same numbers in the same order, so rounding does not set them apart.
        for (int m = 1; m <= c.modelCount(); ++m)
            for (int r = 1; r <= c.rowCount(m); ++r)
                for (int f = 1; f <= kFieldCount; ++f)
                    if (fieldType(f) == FieldType::Float)
                        sum += double(c.real(f, r, m));
    } else if (mode == "plain") {
        PlainCatalog c;
        const bool ok = plainLoad(path, c);
        t1 = clock::now();
        if (!ok) {
            std::fprintf(stderr, "plain reader failed\n");
            return 1;
        }
        models = long(c.rowsPerModel.size());
        for (float v : c.reals)
            sum += double(v);
    } else if (mode == "bytes") {
        unsigned char x = 0;
        if (!readWhole(path, x))
            return 1;
        t1 = clock::now();
        sum = x;
    } else if (mode == "cat") {
        unsigned char x = 0;
        if (!readThrough(path, x))
            return 1;
        t1 = clock::now();
        sum = x;
    } else if (mode == "memchr") {
        double ms = 0;
        if (!memchrPass(path, ms, sum))
            return 1;
        // This mode prints its own line because the time from t0 would include loading the file;
        // memchrPass has timed the pass alone.
        std::printf("%.3f %ld %ld %.17g %d\n", ms, peakKiB(), models, sum,
                    std::max(1, QThread::idealThreadCount()));
        std::fflush(stdout);
        std::_Exit(0);
    } else if (mode == "idle") {
        // Nothing is loaded, so the peak printed below is that of the bare process, a base for the
        // other memory figures.
        t1 = clock::now();
    } else {
        return 2;
    }
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    // Seventeen significant digits bring a double through text unchanged, so the parent compares
    // the very sum computed here.
    std::printf("%.3f %ld %ld %.17g %d\n", ms, peakKiB(), models, sum, threads);
    // _Exit does not flush stdio. Without this call the line could stay in the buffer and the
    // parent would read nothing.
    std::fflush(stdout);
    // Like the program, the process ends without taking the catalog apart.
    std::_Exit(0);
}

struct Figures {
    // Starts huge so that the first run replaces it through std::min.
    double ms = 1e300; // the best run
    std::vector<double> runs;
    long peak = 0;
    long models = 0;
    double sum = 0;
    int threads = 0;

    double median() const
    {
        // Sorts a copy, because runs must keep its order: ratioOf pairs runs by index. With an
        // even count the two middle values are averaged, so 10, 11, 13, 20 give 12.
        std::vector<double> v = runs;
        std::sort(v.begin(), v.end());
        return v.empty()      ? 0
               : v.size() % 2 ? v[v.size() / 2]
                              : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double worst() const { return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()); }
};

// Ratios of run i of `a` to run i of `b`: both were measured in the same round
// of the interleaved runs, so a busy spell of the machine spoils both alike.
struct Ratio {
    double best = 0, median = 0, worst = 0;
};
Ratio ratioOf(const Figures& a, const Figures& b)
{
    std::vector<double> v;
    // The ratios are formed before sorting, so the best is that of one round and not best time
    // over best time. Runs 20, 12 against 10, 4 give 2 and 3: the best is 2, though 12 / 4 is 3.
    for (size_t i = 0; i < std::min(a.runs.size(), b.runs.size()); ++i)
        v.push_back(a.runs[i] / b.runs[i]);
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    const double median =
        v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return {v.front(), median, v.back()};
}

// Starts this program again as a child, repeat times, and adds the results to out. Figures are not
// reset, so calls with repeat 1 build up the runs round by round.
bool measure(const QString& self, const QString& mode, const QString& path, int repeat,
             Figures& out)
{
    for (int i = 0; i < repeat; ++i) {
        QProcess p;
        // Error messages of the child go straight to this program's error output, leaving its
        // standard output for the five words alone.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(self, {"--child", mode, path});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return false;
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
        if (v.size() != 5)
            return false;
        // Best time and highest peak are kept across runs, while models, sum and threads are those
        // of the latest run.
        out.ms = std::min(out.ms, v[0].toDouble());
        out.runs.push_back(v[0].toDouble());
        out.peak = std::max(out.peak, v[1].toLong());
        out.models = v[2].toLong();
        out.sum = v[3].toDouble();
        out.threads = v[4].toInt();
    }
    return true;
}

struct Window {
    double ms = 1e300;        // process start to the first painted window, in the process
    double startupMs = 1e300; // of it, the Form's start-up (the catalog, the type list)
    double wallMs = 1e300;    // launch to exit, as seen from outside
    int models = 0;
};

// The desktop start-up with the catalog at `catalog`, in a program folder
// whose pictures are those of the build.
bool measureWindow(const QString& catalog, int repeat, Window& out)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = dir + "/window_up";
    if (!QFileInfo::exists(program))
        return false;
    // The folder is removed when the function returns, so it outlasts every run started below.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("A");
    // The targets must be absolute, since a relative link would be resolved from the temporary
    // folder. Without a jpg folder canonicalFilePath is empty, no link is made and the measurement
    // is given up.
    if (!QFile::link(QFileInfo(catalog).absoluteFilePath(), folder.path() + "/A/b") ||
        !QFile::link(QFileInfo(dir + "/../jpg").canonicalFilePath(), folder.path() + "/jpg"))
        return false;
    for (int i = 0; i < repeat; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the window be painted without a display server.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Taken before the launch, so the wall time also covers loading the program and its exit,
        // which the process cannot measure itself.
        const auto t0 = std::chrono::steady_clock::now();
        p.start(program, {folder.path()});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return false;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
        if (v.size() != 3)
            return false;
        // Each minimum is kept on its own, so the three times may come from different runs.
        out.ms = std::min(out.ms, v[0].toDouble());
        out.startupMs = std::min(out.startupMs, v[1].toDouble());
        out.wallMs = std::min(out.wallMs, wall);
        out.models = v[2].toInt();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Must come before the option parsing and generation below, or each child would start the
    // whole benchmark again.
    if (args.size() == 4 && args[1] == "--child")
        return child(args[2], args[3]);

    int repeat = 5;
    QString path;
    bool withPlain = true;
    for (int i = 1; i < args.size(); ++i) {
        // An option without its value is ignored, as are unknown words. A count that is not a
        // number reads as 0 and becomes 1.
        if (args[i] == "--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == "--file" && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == "--no-plain")
            withPlain = false;
    }
    // Lives until main returns, since the generated catalog inside it is read by all the children.
    QTemporaryDir tmp;
    if (path.isEmpty())
        path = tmp.path() + "/b";
    if (!QFileInfo::exists(path)) {
        std::printf("Generating a catalog of %d records × %d rows…\n", kMaxModels, kMaxRows);
        std::fflush(stdout);
        if (!generateCatalog(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const double fileMiB = double(QFileInfo(path).size()) / (1 << 20);
    std::printf("Catalog file: %s, %.1f MiB (%.2f bytes per field with its comma)\n",
                qPrintable(path), fileMiB,
                double(QFileInfo(path).size()) / (double(kMaxModels) * kMaxRows * kFieldCount));
    std::printf("Machine: %d cores (QThread::idealThreadCount).\n", QThread::idealThreadCount());
    std::printf("Each figure: best time of %d runs, each run in its own process; "
                "peak = VmHWM of that process.\n\n",
                repeat);
    std::fflush(stdout);

    const QString self = QCoreApplication::applicationFilePath();
    Figures idle, bytes, cat, floor, ours, ours1, ours2, plain;
    // Interleaved, so that a busy spell of the machine spoils all of them alike.
    for (int i = 0; i < repeat; ++i) {
        // One run of each mode per round, so entry i of every Figures belongs to round i, as
        // ratioOf requires. The first failure ends the program.
        if (!measure(self, "bytes", path, 1, bytes) || !measure(self, "cat", path, 1, cat) ||
            !measure(self, "memchr", path, 1, floor) || !measure(self, "ours", path, 1, ours) ||
            !measure(self, "ours1", path, 1, ours1) || !measure(self, "ours2", path, 1, ours2)) {
            std::fprintf(stderr, "a measurement failed\n");
            return 1;
        }
    }
    // These two run once, outside the rounds, so they have no ratios per round. The sum of the
    // plain reader serves as the reference at the end.
    if (!measure(self, "idle", path, 1, idle) ||
        (withPlain && !measure(self, "plain", path, 1, plain))) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
    }

    std::printf("  %-44s %8s %8s %8s   %s\n", "", "best", "median", "worst", "peak");
    const auto row = [&](const QString& name, const Figures& f) {
        std::printf("  %-44s %8.1f %8.1f %8.1f ms %7.1f MiB (%4.2f × file)\n", qPrintable(name),
                    f.ms, f.median(), f.worst(), double(f.peak) / 1024,
                    double(f.peak) / 1024 / fileMiB);
    };
    row(QString("catalog reader, %1 threads (as the program)").arg(ours.threads), ours);
    row("catalog reader, 2 threads", ours2);
    row("catalog reader, 1 thread", ours1);
    if (withPlain)
        row("plain reader (lines+split+toFloat, 1 run)", plain);
    row("one read of the whole file (bytes alone)", bytes);
    row("reads through a 128 KiB buffer, as cat", cat);
    row(QString("memchr pass, %1 threads, file in memory").arg(floor.threads), floor);
    row("idle process (Qt loaded)", idle);

    // Each ratio from the runs of one round; best, median and worst round.
    const auto ratio = [&](const char* name, const Figures& a, const Figures& b,
                           const char* target) {
        // The target is only printed beside the ratio. Missing it does not change the exit status.
        const Ratio r = ratioOf(a, b);
        std::printf("  %-44s %6.2f %6.2f %6.2f ×  %s\n", name, r.best, r.median, r.worst, target);
    };
    std::printf("\n  %-44s %6s %6s %6s\n", "ratios (per round)", "best", "median", "worst");
    ratio(qPrintable(QString("reader, %1 threads / cat").arg(ours.threads)), ours, cat,
          "(target ≤ 4)");
    ratio(qPrintable(QString("reader, %1 threads / memchr floor").arg(ours.threads)), ours, floor,
          "(target ≤ 8)");
    ratio("reader, 1 thread / cat", ours1, cat, "(target ≤ 35)");
    ratio("reader, 2 threads / 1 thread", ours2, ours1, "(target ≤ 1)");
    ratio("reader / bytes alone", ours, bytes, "");
    std::printf("  peak / file size (%2d threads):                %6.2f    (target ≤ 1.1)\n",
                ours.threads, double(ours.peak) / 1024 / fileMiB);
    std::printf("  peak / file size (1 thread):                  %6.2f    (target ≤ 1.1)\n",
                double(ours1.peak) / 1024 / fileMiB);

    Window window, demo;
    const QString demoCatalog = QCoreApplication::applicationDirPath() + "/../A/b";
    // The demo catalog is tried only if the first measurement worked. A failure here just prints a
    // note and leaves the exit status alone.
    if (measureWindow(path, repeat, window) && measureWindow(demoCatalog, repeat, demo)) {
        std::printf("\n  window up with this catalog:         %6.1f ms  (target ≤ 300; of it "
                    "%.1f ms start-up with the catalog; %.1f ms launch to exit)\n",
                    window.ms, window.startupMs, window.wallMs);
        std::printf("  window up with the demo catalog:     %6.1f ms  (%.1f ms start-up; %.1f ms "
                    "launch to exit)\n",
                    demo.ms, demo.startupMs, demo.wallMs);
    } else {
        std::printf("\n  window up: not measured (window_up or the build's jpg/ not found)\n");
    }

    // Model counts must be equal, and the sums may differ by one part in 10^9: for a sum of
    // 5,000,000 that is 0.005.
    const auto same = [&](const Figures& a, const Figures& b) {
        return a.models == b.models && std::abs(a.sum - b.sum) <= 1e-9 * std::abs(b.sum);
    };
    // With --no-plain the single-threaded run is the reference, so its own comparison is with
    // itself and the check only tells whether the thread counts agree.
    const Figures& reference = withPlain ? plain : ours1;
    const bool ok = same(ours, reference) && same(ours1, reference) && same(ours2, reference);
    std::printf("\n  all readers: %ld models, float sum %.10g / %.10g%s\n", ours.models, ours.sum,
                reference.sum, ok ? "" : "  MISMATCH");
    return ok ? 0 : 1;
}

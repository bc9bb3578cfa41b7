#include "catalog/reader.h"

#include "catalog/layout.h"
#include "catalog/store.h"

#include <QByteArray>
#include <QHash>
#include <QStringDecoder>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vindral {

namespace {

using store::kLayout;
using store::kRowInts;
using store::kRowReals;
using store::kRowTexts;

// Below this many bytes per thread a thread costs more than it saves.
constexpr qint64 kBytesPerThread = 1 << 20;
// Bytes of a range when several threads read: small enough that the last
// ones to finish wait little for each other, large enough that a range's
// start-up (its cursor, its first text lookups) does not count.
constexpr qint64 kRangeBytes = 64 << 10;
// Room in a read buffer past a range's planned size: ranges end at the first
// line start after their planned end.
constexpr size_t kRoomSlack = 8 << 10;
// No file with more rows than this loads: 1000 records of at most 200 rows
// each, so the first fault always lies in the rows up to here.
constexpr qint64 kRowCap = qint64(kMaxModels) * kMaxRows + 1;

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}
inline bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct Span {
    const char* b;
    const char* e;
    bool empty() const { return b == e; }
    size_t size() const { return size_t(e - b); }
};

// ---------------------------------------------------------------------------
// Fields of a range. A range begins at the start of a line and ends right
// after a line feed or at the end of the file, so a field, which never
// crosses a line break, is always whole inside it.

enum class Ending { LineBreak, Comma, File };

// How many decimal digits begin the eight bytes at `p` (8 when all of them
// are), their value in `value`: the bytes as one 64-bit word, the digits
// found by a mask and summed in pairs, fours and eights.
inline int leadingDigits(const char* p, quint32& value)
{
    quint64 w;
    std::memcpy(&w, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    // Bytes below the first non-digit hold their digit's value; a borrow or a
    // carry only spoils the bytes above it.
    const quint64 t = w - 0x3030303030303030ull;
    const quint64 other = (t | (t + 0x7676767676767676ull)) & 0x8080808080808080ull;
    const int n = other ? std::countr_zero(other) >> 3 : 8;
    if (n == 0) {
        value = 0;
        return 0;
    }
    quint64 v = t << (64 - 8 * n); // the digits alone, as the last of eight
    v = ((v * 2561) >> 8) & 0x00FF00FF00FF00FFull;
    v = ((v * 6553601) >> 16) & 0x0000FFFF0000FFFFull;
    v = (v * 42949672960001ull) >> 32;
    value = quint32(v);
    return n;
}

class Cursor {
public:
    Cursor(const char* begin, const char* end, int line) : p(begin), end(end), line(line)
    {
        lastBreak_ = end;
        while (lastBreak_ > begin && !isBreak(lastBreak_[-1]))
            --lastBreak_;
        lastBreak_ = lastBreak_ > begin ? lastBreak_ - 1 : begin;
    }

    const char* p;
    const char* end;
    int line;                          // line of `p`
    Ending ending = Ending::LineBreak; // how the previous field ended

    // Reads the next field's raw value: an unquoted one without its surrounding
    // blanks, a quoted one exactly as between its quotes. A quoted text ends at
    // its closing quote; what follows it up to the comma is ignored, and a line
    // break ends it even without one. False when the range ends where a field
    // should begin (a trailing comma still gives one empty field).
    bool next(Span& v)
    {
        if (p == end) {
            if (ending != Ending::Comma)
                return false;
            v = {p, p};
            ending = Ending::File;
            return true;
        }
        const char* q = p;
        while (q < end && isBlank(*q))
            ++q;
        if (q < end && *q == '"') {
            v.b = ++q;
            while (q < end && *q != '"' && !isBreak(*q))
                ++q;
            v.e = q;
            while (q < end && *q != ',' && !isBreak(*q))
                ++q;
        } else {
            v.b = q;
            while (q < end && *q != ',' && !isBreak(*q))
                ++q;
            v.e = q;
            while (v.e > v.b && isBlank(v.e[-1]))
                --v.e;
        }
        endField(q);
        return true;
    }

    // Reads as many as it can, up to `n`, of consecutive float fields that hold
    // the usual unquoted decimal ("0", "-3.5", "0.0125") right up to its comma or
    // line break, each scanned and converted in one go, into `out`; returns how
    // many. Anything else is left to the general path.
    int quickReals(float* out, int n)
    {
        const char* q = p;
        const char* const guard = lastBreak_;
        int k = 0;
        Ending e = ending;
        int ln = line;
        for (; k < n && q < guard; ++k) {
            // A plain zero before a comma, the most common value, in one test.
            if (q[0] == '0' && q[1] == ',') {
                out[k] = 0;
                q += 2;
                e = Ending::Comma;
                continue;
            }
            const char* s = q;
            const bool negative = *s == '-';
            s += negative;
            quint32 m = 0;
            int digits = 0;
            int decimals = 0;
            if (end - q >= 24) {
                // Eight bytes at a time: both loads stay inside the range.
                quint32 whole = 0, fraction = 0;
                const int w = leadingDigits(s, whole);
                s += w;
                int f = 0;
                if (*s == '.') {
                    f = leadingDigits(++s, fraction);
                    s += f;
                }
                if (w == 8 || f == 8 || w + f > 9)
                    break; // long numbers take the general path
                static constexpr quint32 kPow10[] = {1,      10,      100,      1000,     10000,
                                                     100000, 1000000, 10000000, 100000000};
                m = whole * kPow10[f] + fraction;
                digits = w + f;
                decimals = f;
            } else {
                const char* from = s;
                while (isDigit(*s))
                    m = m * 10 + quint32(*s++ - '0');
                digits = int(s - from);
                if (*s == '.') {
                    from = ++s;
                    while (isDigit(*s))
                        m = m * 10 + quint32(*s++ - '0');
                    decimals = int(s - from);
                    digits += decimals;
                }
            }
            if (digits > 9 || (digits == 0 && s != q) || m > (1u << 24) || decimals > 10)
                break;
            const char c = *s;
            if (c == ',') {
                q = s + 1;
                e = Ending::Comma;
            } else if (isBreak(c)) {
                q = s + (c == '\r' && s + 1 < end && s[1] == '\n' ? 2 : 1);
                e = Ending::LineBreak;
                ++ln;
            } else {
                break;
            }
            const float v = reader::decimalToFloat(m, decimals);
            out[k] = std::bit_cast<float>(std::bit_cast<quint32>(v) | quint32(negative) << 31);
        }
        p = q;
        ending = e;
        line = ln;
        return k;
    }

    bool quickInt(int& out)
    {
        Decimal d;
        if (!quickDecimal(d) || d.decimals > 0 || d.mantissa > 32767)
            return false;
        out = d.negative ? -int(d.mantissa) : int(d.mantissa);
        endField(d.next);
        return true;
    }

    // True at the start of a line that holds nothing but blanks before its break.
    bool atBlankLine() const
    {
        if (ending != Ending::LineBreak)
            return false;
        const char* q = p;
        while (q < end && isBlank(*q))
            ++q;
        return q < end && isBreak(*q);
    }

private:
    const char* lastBreak_; // the range's last line break, or its start when it has none

    struct Decimal {
        quint32 mantissa = 0;
        int decimals = 0;
        bool negative = false;
        const char* next = nullptr; // the comma, line break or end after the number
    };

    bool quickDecimal(Decimal& d) const
    {
        // Before the range's last line break no scan needs a bound: that break
        // stops each of them. The rest takes the general path.
        if (p >= lastBreak_)
            return false;
        const char* q = p;
        d.negative = *q == '-';
        q += d.negative;
        const char* from = q;
        quint32 m = 0;
        while (isDigit(*q))
            m = m * 10 + quint32(*q++ - '0');
        int digits = int(q - from);
        if (*q == '.') {
            from = ++q;
            while (isDigit(*q))
                m = m * 10 + quint32(*q++ - '0');
            d.decimals = int(q - from);
            digits += d.decimals;
        }
        if (digits > 9 || (digits == 0 && (d.negative || q != p)))
            return false;
        if (*q != ',' && !isBreak(*q))
            return false;
        d.mantissa = m;
        d.next = q;
        return true;
    }

    void endField(const char* q)
    {
        p = q;
        if (q == end) {
            ending = Ending::File;
        } else if (*q == ',') {
            ending = Ending::Comma;
            ++p;
        } else {
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
            ++line;
            ending = Ending::LineBreak;
        }
    }
};

// ---------------------------------------------------------------------------
// Counting the fields and line breaks of a range: the same field ends as
// Cursor::next finds, without reading the values. A field ends at every comma
// outside a quoted text and at every line break (a CR LF pair is one).

struct Count {
    qint64 fields = 0;
    qint64 breaks = 0;
};

// Whether `q` is where a field's value begins: only blanks since the start of
// the range, a comma or a line break. (A quote right after a comma inside a
// quoted text closes that text, and the quoted scan below has taken it.)
inline bool atFieldStart(const char* begin, const char* q)
{
    while (q > begin && isBlank(q[-1]))
        --q;
    return q == begin || q[-1] == ',' || isBreak(q[-1]);
}

// Counts the bytes [q, stop) one by one (a quoted text may carry on past
// `stop`, up to `end`); returns where counting stopped.
const char* countBytes(const char* begin, const char* q, const char* stop, const char* end,
                       Count& c)
{
    while (q < stop) {
        const char ch = *q;
        if (ch == ',') {
            ++c.fields;
        } else if (ch == '\n' || (ch == '\r' && !(q + 1 < end && q[1] == '\n'))) {
            ++c.fields;
            ++c.breaks;
        } else if (ch == '"' && atFieldStart(begin, q)) {
            ++q;
            while (q < end && *q != '"' && !isBreak(*q))
                ++q;
            if (q == end || *q != '"')
                continue; // the line break ends the text and is counted next
        }
        ++q;
    }
    return q;
}

#if defined(__SSE2__)
// Bit i set where byte i of the 64 at `q` equals `c`.
inline quint64 bytesEqual(const char* q, __m128i c)
{
    quint64 m = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
        m |= quint64(quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))) << (16 * k);
    }
    return m;
}
#endif

Count countRange(const char* begin, const char* end, bool fileEnd)
{
    Count c;
    const char* q = begin;
#if defined(__SSE2__)
    // Sixty-four bytes at a time as bit masks. The bytes before a quote are
    // counted from the masks, the quote itself byte by byte (a quoted text is
    // skipped whole), and the masks go on right after it.
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i quote = _mm_set1_epi8('"');
    while (end - q > 64) {
        const quint64 lfs = bytesEqual(q, lf);
        const quint64 crs = bytesEqual(q, cr);
        const quint64 quotes = bytesEqual(q, quote);
        // A CR ends a line unless a LF follows it (q[64] exists: 65 bytes are left).
        const quint64 lfNext = (lfs >> 1) | (quint64(q[64] == '\n') << 63);
        const quint64 breaks = lfs | (crs & ~lfNext);
        const quint64 ends = breaks | bytesEqual(q, comma);
        if (!quotes) {
            c.fields += std::popcount(ends);
            c.breaks += std::popcount(breaks);
            q += 64;
            continue;
        }
        const int at = std::countr_zero(quotes);
        const quint64 before = (quint64(1) << at) - 1;
        c.fields += std::popcount(ends & before);
        c.breaks += std::popcount(breaks & before);
        q = countBytes(begin, q + at, q + at + 1, end, c);
    }
#endif
    q = countBytes(begin, q, end, end, c);
    // The file's last field may end with the file itself.
    if (fileEnd && end > begin && !isBreak(end[-1]))
        ++c.fields;
    return c;
}

// ---------------------------------------------------------------------------
// Numbers

enum class NumberFault { None, NotNumber, NotInteger, OutOfRange };

Span trimmed(Span v)
{
    while (v.b < v.e && isBlank(*v.b))
        ++v.b;
    while (v.e > v.b && isBlank(v.e[-1]))
        --v.e;
    return v;
}

// Optional sign, then digits or a point followed by a digit; leaves `b` past a
// plus sign (from_chars takes only the minus).
bool numberStart(Span& v)
{
    const char* s = v.b;
    if (*s == '+' || *s == '-')
        ++s;
    if (s == v.e || !(isDigit(*s) || (*s == '.' && s + 1 < v.e && isDigit(s[1]))))
        return false;
    if (*v.b == '+')
        ++v.b;
    return true;
}

// Whether a decimal number text (already checked by from_chars) is below 1
// in magnitude, by the place of its first significant digit and its exponent.
bool belowOne(Span v)
{
    const char* q = v.b;
    if (*q == '+' || *q == '-')
        ++q;
    long long place = 0; // power of ten of the first significant digit
    bool found = false;
    int intDigits = 0;
    for (; q < v.e && isDigit(*q); ++q) {
        if (found || *q != '0') {
            found = true;
            ++intDigits;
        }
    }
    if (found) {
        place = intDigits - 1;
    } else if (q < v.e && *q == '.') {
        for (++q; q < v.e && isDigit(*q); ++q) {
            --place;
            if (*q != '0') {
                found = true;
                break;
            }
        }
    }
    while (q < v.e && *q != 'e' && *q != 'E')
        ++q;
    if (!found)
        return true; // zero
    long long exp = 0;
    bool negative = false;
    if (q < v.e) {
        ++q;
        if (q < v.e && (*q == '+' || *q == '-'))
            negative = *q++ == '-';
        for (; q < v.e && isDigit(*q); ++q)
            exp = std::min(exp * 10 + (*q - '0'), 1'000'000'000'000LL);
    }
    return place + (negative ? -exp : exp) < 0;
}

NumberFault parseReal(Span v, float& out)
{
    v = trimmed(v);
    if (v.empty()) {
        out = 0;
        return NumberFault::None;
    }
    if (!numberStart(v))
        return NumberFault::NotNumber;
    const auto r = std::from_chars(v.b, v.e, out);
    if (r.ptr != v.e)
        return NumberFault::NotNumber;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small for a float reads as (nearly) zero, too large is a fault.
        double d = 0;
        const auto rd = std::from_chars(v.b, v.e, d);
        if (rd.ec == std::errc() && std::fabs(d) <= double(std::numeric_limits<float>::max()))
            out = float(d);
        else if (rd.ec != std::errc() && belowOne(v))
            out = *v.b == '-' ? -0.f : 0.f; // too small even for a double
        else
            return NumberFault::OutOfRange;
    }
    return NumberFault::None;
}

NumberFault parseInt(Span v, int& out)
{
    v = trimmed(v);
    out = 0;
    if (v.empty())
        return NumberFault::None;
    if (!numberStart(v))
        return NumberFault::NotInteger;
    long long x = 0;
    const auto r = std::from_chars(v.b, v.e, x);
    if (r.ptr != v.e || r.ec != std::errc()) {
        // "12.0" or "1e3" are whole numbers too; "2.5" is not.
        double d = 0;
        const auto rd = std::from_chars(v.b, v.e, d);
        if (rd.ptr != v.e || (rd.ec != std::errc() && belowOne(v)))
            return NumberFault::NotInteger;
        if (rd.ec != std::errc() || std::fabs(d) > 1e18)
            return NumberFault::OutOfRange;
        if (d != std::trunc(d))
            return NumberFault::NotInteger;
        x = static_cast<long long>(d);
    }
    if (x < std::numeric_limits<qint16>::min() || x > std::numeric_limits<qint16>::max())
        return NumberFault::OutOfRange;
    out = int(x);
    return NumberFault::None;
}

// ---------------------------------------------------------------------------
// Texts met by one worker: each distinct text once. They are decoded once
// the workers' lists are merged, each text of the file once.

template <class Cell> class Texts {
public:
    static constexpr quint32 kFull = std::numeric_limits<Cell>::max();

    Texts() : decoder_("windows-1251") {}

    // Index of the text `v` of text column `column`; 0 for ""; kFull when there
    // is no index left for a new one.
    quint32 intern(int column, Span v)
    {
        if (v.empty())
            return 0;
        // Most texts repeat the same field of the previous row.
        Cached& c = cache_[size_t(column)];
        const size_t n = v.size();
        if (c.bytes.size() == n && std::memcmp(c.bytes.data(), v.b, n) == 0)
            return c.index;
        const QByteArray key = QByteArray::fromRawData(v.b, qsizetype(n));
        auto it = index_.constFind(key);
        quint32 idx;
        if (it != index_.cend()) {
            idx = *it;
        } else {
            if (keys.size() >= kFull)
                return kFull;
            idx = quint32(keys.size());
            keys.emplace_back(v.b, qsizetype(n));
            noteEncoding(v);
            index_.insert(keys.back(), idx);
        }
        c.bytes.assign(v.b, n);
        c.index = idx;
        return idx;
    }

    QString decode(Span v) { return decoder_.decode(QByteArrayView(v.b, v.e - v.b)); }
    QString decode(const QByteArray& v) { return decoder_.decode(v); }

    std::vector<QByteArray> keys{QByteArray()}; // by index
    // Of the texts met: one holds bytes that UTF-8 does not allow; one is
    // UTF-8 holding Cyrillic (as Windows-1251, Cyrillic never reads as UTF-8).
    bool notUtf8 = false;
    bool utf8Cyrillic = false;

private:
    void noteEncoding(Span v)
    {
        for (const char* q = v.b; q < v.e && !notUtf8;) {
            const auto c = static_cast<unsigned char>(*q);
            if (c < 0x80) {
                ++q;
                continue;
            }
            const int length = c >= 0xC2 && c <= 0xDF   ? 2
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xF0 && c <= 0xF4 ? 4
                                                        : 0;
            if (length == 0 || v.e - q < length) {
                notUtf8 = true;
                return;
            }
            quint32 code = c & (0x3F >> (length - 1));
            bool ok = true;
            for (int i = 1; ok && i < length; ++i) {
                const auto k = static_cast<unsigned char>(q[i]);
                ok = (k & 0xC0) == 0x80;
                code = code << 6 | (k & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
            ok = ok && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                 !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
            if (!ok) {
                notUtf8 = true;
                return;
            }
            utf8Cyrillic |= code >= 0x400 && code <= 0x4FF;
            q += length;
        }
    }

    struct Cached {
        std::string bytes;
        quint32 index = 0;
    };
    QStringDecoder decoder_;
    QHash<QByteArray, quint32> index_;
    std::array<Cached, kRowTexts> cache_{};
};

// What a row's first fields tell about the record structure, kept apart from
// the store while the file is read. Each member is written by the one thread
// that reads its field.
struct RowInfo {
    int line = 0; // line where the row begins
    qint16 rowCount = 0;
    bool sizeNameN = false; // SizeName is "n"
    // Both written with field 1, so they may share a byte.
    bool trailing : 1 = false;  // nothing but blanks and line breaks from the row on
    bool blankLine : 1 = false; // it begins a line that holds only blanks
};
static_assert(sizeof(RowInfo) <= 8); // one for each row of the file

// The first fault of a range.
struct Fault {
    qint64 at = -1; // field index in the file (0 = field 1 of the first row)
    int line = 0;
    int field = 0;
    QString what;
    bool blankRow = false; // a blank line where a row begins; its text needs the record
    bool overflow = false; // more distinct texts than a narrow cell holds
    bool internal = false; // the count and the reading disagree
};

} // namespace

// ---------------------------------------------------------------------------
// Reader

// A short wait in a spin loop.
inline void pause()
{
#if defined(__SSE2__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Makes the pages of [from, to) present in one call. On one thread that costs
// less than a fault for each page; threads faulting at once contend in it
// more than in their own faults.
void prefault(const void* from, const void* to)
{
#if defined(Q_OS_LINUX)
#if !defined(MADV_POPULATE_WRITE)
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    static const uintptr_t kPage = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t b = reinterpret_cast<uintptr_t>(from) & ~(kPage - 1);
    const uintptr_t e = reinterpret_cast<uintptr_t>(to);
    if (e > b)
        madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_WRITE); // a hint only
#else
    (void)from;
    (void)to;
#endif
}

// How many of `wanted` threads fit under a limit of the address space: the
// C library sets up memory of its own for each thread that allocates, and
// takes 128 MiB of addresses to do it (a thread without it fails to allocate).
int threadsThatFit(int wanted)
{
#if defined(Q_OS_LINUX)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return wanted;
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    const unsigned long long used = pages * unsigned(sysconf(_SC_PAGESIZE));
    const unsigned long long left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
    return int(std::clamp<unsigned long long>(1 + left / (256ull << 20), 1,
                                              unsigned(std::max(1, wanted))));
#else
    return wanted;
#endif
}

// Runs work(0) .. work(n - 1), work(0) on the calling thread and each other
// on a thread of its own while threads can be had (those there are do the
// rest). The threads get small stacks: a worker needs little, and under a
// limit of the address space the usual eight MiB each would count.
void runWorkers(int n, const std::function<void(int)>& work)
{
#if defined(Q_OS_UNIX)
    struct Start {
        const std::function<void(int)>* work;
        int index;
    };
    std::vector<Start> starts;
    std::vector<pthread_t> threads;
    starts.reserve(size_t(std::max(0, n)));
    threads.reserve(size_t(std::max(0, n)));
    pthread_attr_t attr;
    const bool attrOk = pthread_attr_init(&attr) == 0;
    if (attrOk)
        pthread_attr_setstacksize(&attr, 512 << 10);
    for (int w = 1; w < n; ++w) {
        starts.push_back({&work, w});
        pthread_t t;
        if (pthread_create(
                &t, attrOk ? &attr : nullptr,
                [](void* p) -> void* {
                    const Start* s = static_cast<const Start*>(p);
                    (*s->work)(s->index);
                    return nullptr;
                },
                &starts.back()) != 0)
            break;
        threads.push_back(t);
    }
    if (attrOk)
        pthread_attr_destroy(&attr);
    work(0);
    for (pthread_t t : threads)
        pthread_join(t, nullptr);
#else
    std::vector<std::jthread> threads;
    for (int w = 1; w < n; ++w) {
        try {
            threads.emplace_back(work, w);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
#endif
}

class CatalogReader {
public:
    CatalogReader(reader::Source& source, const QString& name, int threads)
        : src_(source), size_(source.size()), threads_(threads)
    {
        result_.error.file = name;
    }

    CatalogLoad run()
    {
        try {
            result_.ok = read();
        } catch (const std::bad_alloc&) {
            result_.ok = fail(0, 0, QStringLiteral("не хватает памяти, чтобы прочитать файл"));
        }
        if (!result_.ok) {
            result_.catalog = Catalog(); // nothing half-read is kept
            result_.perModelConflicts.clear();
        }
        std::sort(result_.perModelConflicts.begin(), result_.perModelConflicts.end());
        return std::move(result_);
    }

private:
    struct Range {
        qint64 begin = 0; // offsets in the file
        qint64 end = 0;
        qint64 field = 0; // index of its first field in the file
        qint64 fieldEnd = 0;
        int line = 0; // line of its first byte
        Count count;
        Fault fault;
        std::vector<std::pair<qint64, int>> countLines; // rows with too large a RowCount, its line
        int worker = 0;                                 // whose texts its cells index
    };

    // Memory a worker reads its ranges into, kept from range to range.
    struct Buffer {
        std::unique_ptr<char[]> data;
        size_t capacity = 0;
    };

    // The bytes [from, to) of the file, in `buffer` when the source copies
    // them; null when the source cannot give them.
    const char* bytes(qint64 from, qint64 to, Buffer& buffer)
    {
        if (unreadable_.load(std::memory_order_relaxed))
            return nullptr;
        static const char kNone = 0;
        if (from == to)
            return &kNone; // an empty range
        const char* p = src_.bytes(from, to, [&](size_t n) {
            if (buffer.capacity < n) {
                buffer.data.reset();
                buffer.data = std::make_unique_for_overwrite<char[]>(n);
                buffer.capacity = n;
            }
            return buffer.data.get();
        });
        if (!p)
            unreadable_ = true;
        return p;
    }

    // Where the first line that begins at or after `at` begins: just past the
    // first line feed from `at - 1` on, or the end of the file; -1 when the
    // file cannot be read.
    qint64 lineStartFrom(qint64 at, Buffer& scratch)
    {
        constexpr qint64 kStep = 4 << 10; // a few lines

        for (qint64 from = at - 1; from < size_; from += kStep) {
            const qint64 to = std::min(size_, from + kStep);
            const char* p = bytes(from, to, scratch);
            if (!p)
                return -1;
            if (const void* lf = std::memchr(p, '\n', size_t(to - from)))
                return from + (static_cast<const char*>(lf) - p) + 1;
        }
        return size_;
    }

    bool read()
    {
        if (!QStringDecoder("windows-1251").isValid())
            return fail(0, 0, QStringLiteral("нет декодера кодировки windows-1251"));
        if (size_ == 0)
            return fail(1, 0, QStringLiteral("ожидалась строка заголовка, а файл пуст"));
        if (!findContent())
            return unreadable();
        if (lastContent_ < begin_) {
            result_.threads = 1;
            return true; // no record at all
        }

        split();
        buffers_.resize(size_t(result_.threads));
        if (!src_.inMemory()) {
            // Here, so that the workers do not each make the C library set up
            // memory of its own for them, before the store has its memory.
            const size_t room = size_t((size_ - begin_) / qint64(ranges_.size())) + kRoomSlack;
            for (Buffer& b : buffers_) {
                b.data = std::make_unique_for_overwrite<char[]>(room);
                b.capacity = room;
            }
        }
        // The store is laid out before the rows are counted, for as many as
        // the file could hold: a field takes at least its comma or line break.
        // Rows it does not have are never touched, and so take no memory.
        const qint64 mostRows =
            std::min(kRowCap, (size_ - begin_ + 1 + kFieldCount - 1) / kFieldCount);
        info_.assign(size_t(mostRows), RowInfo{});
        Catalog::Impl& impl = *result_.catalog.d;
        impl.allocate(mostRows, false);
        Parsed parsed = parse<quint16>(true);
        if (unreadable_)
            return unreadable();
        qint64 fields = 0;
        int line = 2;
        for (const Range& r : ranges_) {
            fields += r.count.fields;
            line += int(r.count.breaks);
        }
        fields_ = fields;
        rows_ = (fields + kFieldCount - 1) / kFieldCount;
        // Line of the last byte read: the line of the last field.
        lastLine_ = lastIsBreak_ ? line - 1 : line;
        if (parsed == Parsed::Wider) {
            // More distinct texts than 16-bit cells can tell apart: read again.
            impl.block.reset();
            impl.texts.assign(1, QString());
            impl.allocate(mostRows, true);
            parsed = parse<quint32>(false);
        }
        impl.rows = std::min(rows_, kRowCap);
        if (unreadable_)
            return unreadable();
        if (parsed != Parsed::Done) // the count and the reading disagree: never
            return fail(0, 0, QStringLiteral("файл не удаётся прочитать"));
        const Fault* fault = nullptr;
        for (const Range& r : ranges_)
            if (r.fault.at >= 0) {
                fault = &r.fault;
                break;
            }
        if (!group(fault))
            return false;
        if (utf8Cyrillic_)
            return fail(0, 0,
                        QStringLiteral("тексты записаны в кодировке UTF-8, а каталог должен быть "
                                       "в кодировке Windows-1251"));
        return true;
    }

    bool unreadable() { return fail(0, 0, src_.fault()); }

    // Finds where the records begin (past the header line, which is skipped
    // whole) and the last byte that is neither blank nor line break (blank
    // lines after the last record are no part of any record).
    bool findContent()
    {
        constexpr qint64 kStep = 16 << 10;
        Buffer buffer;
        begin_ = size_;
        for (qint64 from = 0; from < size_ && begin_ == size_; from += kStep) {
            // One byte more, to see the LF of a CR LF pair.
            const qint64 to = std::min(size_, from + kStep + 1);
            const char* p = bytes(from, to, buffer);
            if (!p)
                return false;
            for (qint64 i = 0; i < std::min(kStep, to - from); ++i) {
                if (isBreak(p[i])) {
                    begin_ =
                        from + i + (p[i] == '\r' && from + i + 1 < to && p[i + 1] == '\n' ? 2 : 1);
                    break;
                }
            }
        }
        lastContent_ = begin_ - 1;
        for (qint64 to = size_; to > begin_; to -= kStep) {
            const qint64 from = std::max(begin_, to - kStep);
            const char* p = bytes(from, to, buffer);
            if (!p)
                return false;
            if (to == size_)
                lastIsBreak_ = isBreak(p[to - from - 1]);
            qint64 i = to - from - 1;
            while (i >= 0 && (isBlank(p[i]) || isBreak(p[i])))
                --i;
            if (i >= 0) {
                lastContent_ = from + i;
                break;
            }
        }
        return true;
    }

    // Cuts the records into ranges at line starts: small ones, that the
    // threads take in turn as they free up, so that a thread the system holds
    // back keeps no more than a range from the others, and that a file is
    // read a range at a time.
    // A cut is only planned here, as minus the offset from which the first
    // line start counts: the worker of each range finds it.
    void split()
    {
        const qint64 length = size_ - begin_;
        int n = threads_;
        if (n <= 0)
            n = int(std::clamp<qint64>(length / kBytesPerThread, 1,
                                       std::max(1, QThread::idealThreadCount())));
        result_.threads = n;
        const qint64 count = std::max<qint64>(n, (length + kRangeBytes - 1) / kRangeBytes);
        ranges_.assign(size_t(count), Range{});
        for (qint64 k = 0; k < count; ++k) {
            Range& r = ranges_[size_t(k)];
            r.begin =
                k == 0 ? begin_ : -(begin_ + qint64(double(length) * double(k) / double(count)));
            r.end = k + 1 == count
                        ? size_
                        : -(begin_ + qint64(double(length) * double(k + 1) / double(count)));
        }
    }

    // Runs fn(range, worker) for every range on result_.threads workers, the
    // calling thread one of them; each worker takes the next range left.
    template <class Fn> void parallel(Fn fn)
    {
        std::atomic<size_t> next{0};
        std::atomic<bool> outOfMemory{false};
        const std::function<void(int)> work = [&](int worker) {
            try {
                for (size_t k; !outOfMemory.load(std::memory_order_relaxed) &&
                               (k = next.fetch_add(1, std::memory_order_relaxed)) < ranges_.size();)
                    fn(ranges_[k], worker);
            } catch (const std::bad_alloc&) {
                outOfMemory = true; // told on the calling thread, once all have stopped
            }
        };
        runWorkers(int(std::min<size_t>(size_t(threadsThatFit(result_.threads)), ranges_.size())),
                   work);
        if (outOfMemory)
            throw std::bad_alloc();
    }

    enum class Parsed { Done, Wider, Broken };

    // Reads every range into the store.
    // Reads every range into the store; `counting` the first time, when each
    // range also finds its bounds and counts its fields and lines.
    template <class Cell> Parsed parse(bool counting)
    {
        std::vector<Texts<Cell>> texts(size_t(result_.threads));
        if (counting)
            tallies_ = std::make_unique<Tally[]>(ranges_.size());
        parallel([&](Range& r, int worker) {
            r.fault = Fault{};
            r.countLines.clear();
            r.worker = worker;
            const char* base = nullptr;
            if (counting) {
                base = readAndCount(r, size_t(&r - ranges_.data()));
            } else if (r.begin >= 0 && r.end >= 0) {
                base = bytes(r.begin, r.end, buffers_[size_t(worker)]);
            }
            if (base)
                parseRange<Cell>(r, texts[size_t(worker)], base);
        });
        // A range that ran out of text indexes may hide a fault before the first
        // one found; a wider cell reads it all.
        for (const Range& r : ranges_) {
            if (r.fault.overflow)
                return Parsed::Wider;
            if (r.fault.internal)
                return Parsed::Broken;
            if (r.fault.at >= 0)
                return Parsed::Done; // the load fails; nothing is kept
        }
        // The read buffers are done with; what follows can have their memory.
        for (Buffer& b : buffers_)
            b = Buffer{};
        // One list of the distinct texts of all workers.
        Catalog::Impl& impl = *result_.catalog.d;
        QHash<QByteArray, quint32> index;
        toGlobal_.assign(texts.size(), {});
        for (size_t k = 0; k < texts.size(); ++k) {
            Texts<Cell>& t = texts[k];
            std::vector<quint32>& map = toGlobal_[k];
            map.assign(t.keys.size(), 0);
            for (size_t i = 1; i < t.keys.size(); ++i) {
                auto it = index.constFind(t.keys[i]);
                if (it != index.cend()) {
                    map[i] = *it;
                } else {
                    map[i] = quint32(impl.texts.size());
                    index.insert(t.keys[i], map[i]);
                    impl.texts.push_back(t.decode(t.keys[i]));
                }
            }
        }
        if (impl.texts.size() > size_t(Texts<Cell>::kFull))
            return Parsed::Wider;
        bool anyCyrillic = false, allUtf8 = true;
        for (const Texts<Cell>& t : texts) {
            anyCyrillic |= t.utf8Cyrillic;
            allUtf8 &= !t.notUtf8;
        }
        utf8Cyrillic_ = anyCyrillic && allUtf8;
        texts.clear();
        parallel([&](Range& r, int) { renumber<Cell>(r); });
        return Parsed::Done;
    }

    // What a range tells the ranges after it: its own count, and once the
    // counts of all before it are known, the sum up to and with it.
    struct Tally {
        enum State { Pending, Own, Through, Broken };
        std::atomic<int> state{Pending};
        Count own;
        Count through;
    };

    // Finds the bounds of range `k`, reads it into its worker's buffer and
    // counts it, then waits for the counts of the ranges before it to learn
    // where its fields and lines begin. The ranges are handed out in file
    // order, so the ones it waits for are being counted already. Returns its
    // bytes; null when the file cannot be read.
    const char* readAndCount(Range& r, size_t k)
    {
        Tally& tally = tallies_[k];
        const char* p = nullptr;
        try {
            Buffer& buffer = buffers_[size_t(r.worker)];
            r.begin = r.begin < 0 ? lineStartFrom(-r.begin, buffer) : r.begin;
            r.end = r.end < 0 ? lineStartFrom(-r.end, buffer) : r.end;
            if (r.begin >= 0 && r.end >= 0)
                p = bytes(r.begin, r.end, buffer);
        } catch (...) {
            tally.state.store(Tally::Broken, std::memory_order_release);
            throw;
        }
        if (p)
            r.count = countRange(p, p + (r.end - r.begin), r.end == size_);
        tally.own = r.count;
        tally.state.store(p ? Tally::Own : Tally::Broken, std::memory_order_release);
        if (!p)
            return nullptr;
        Count before;
        for (size_t j = k; j-- > 0;) {
            const Tally& t = tallies_[j];
            int state;
            // Its count is a few microseconds away unless its thread was held
            // back; only then is the processor given up.
            for (int spins = 0; (state = t.state.load(std::memory_order_acquire)) == Tally::Pending;
                 ++spins) {
                if (spins < 4096)
                    pause();
                else
                    std::this_thread::yield();
            }
            if (state == Tally::Broken) {
                tally.state.store(Tally::Broken, std::memory_order_release);
                return nullptr;
            }
            const Count& c = state == Tally::Through ? t.through : t.own;
            before.fields += c.fields;
            before.breaks += c.breaks;
            if (state == Tally::Through)
                break;
        }
        tally.through = {before.fields + r.count.fields, before.breaks + r.count.breaks};
        tally.state.store(Tally::Through, std::memory_order_release);
        r.field = before.fields;
        r.line = 2 + int(before.breaks);
        r.fieldEnd = std::min(tally.through.fields, kRowCap * kFieldCount);
        return p;
    }

    template <class Cell> void parseRange(Range& r, Texts<Cell>& texts, const char* base)
    {
        Catalog::Impl& impl = *result_.catalog.d;
        if (result_.threads == 1 && r.fieldEnd > r.field) {
            const qint64 first = r.field / kFieldCount;
            const qint64 end = (r.fieldEnd + kFieldCount - 1) / kFieldCount;
            prefault(impl.reals + first * kRowReals, impl.reals + end * kRowReals);
            prefault(impl.ints + first * kRowInts, impl.ints + end * kRowInts);
            prefault(static_cast<Cell*>(impl.cells) + first * kRowTexts,
                     static_cast<Cell*>(impl.cells) + end * kRowTexts);
        }
        Cursor in(base, base + (r.end - r.begin), r.line);
        qint64 at = r.field;
        while (at < r.fieldEnd) {
            const qint64 row = at / kFieldCount;
            int f = int(at % kFieldCount) + 1;
            RowInfo& info = info_[size_t(row)];
            if (f == 1) {
                info.line = in.line;
                info.trailing = r.begin + (in.p - base) > lastContent_;
                info.blankLine = in.atBlankLine();
                // Where only blank lines are left, the record structure decides.
                if (info.blankLine && !info.trailing) {
                    r.fault.at = at;
                    r.fault.blankRow = true;
                    r.fault.line = in.line;
                    return;
                }
            }
            float* reals = impl.reals + row * kRowReals;
            qint16* ints = impl.ints + row * kRowInts;
            Cell* cells = static_cast<Cell*>(impl.cells) + row * kRowTexts;
            const int last = int(std::min<qint64>(kFieldCount, f + (r.fieldEnd - at) - 1));
            for (; f <= last; ++f, ++at) {
                const store::Slot& s = kLayout.at[size_t(f)];
                const int line = in.line; // blanks never cross a line
                Span v;
                switch (s.type) {
                case FieldType::Float: {
                    if (const int n =
                            in.quickReals(reals + s.column, std::min(s.run, last - f + 1));
                        n > 0) {
                        f += n - 1; // the loop steps past the last of them
                        at += n - 1;
                        break;
                    }
                    float& x = reals[s.column];
                    if (!in.next(v)) {
                        r.fault.internal = true;
                        return;
                    }
                    const NumberFault fault = parseReal(v, x);
                    if (fault != NumberFault::None) [[unlikely]]
                        return numberFault(r, texts, fault, false, at, line, f, v);
                    break;
                }
                case FieldType::Int: {
                    int x = 0;
                    if (!in.quickInt(x)) {
                        if (!in.next(v)) {
                            r.fault.internal = true;
                            return;
                        }
                        const NumberFault fault = parseInt(v, x);
                        if (fault != NumberFault::None) [[unlikely]]
                            return numberFault(r, texts, fault, true, at, line, f, v);
                    }
                    if (s.column >= 0) {
                        ints[s.column] = qint16(x);
                    } else { // RowCount
                        info.rowCount = qint16(x);
                        if (x > kMaxRows) // its line is told if it begins a record
                            r.countLines.push_back({row, line});
                    }
                    break;
                }
                case FieldType::Text: {
                    if (!in.next(v)) {
                        r.fault.internal = true;
                        return;
                    }
                    const quint32 idx = texts.intern(s.column, v);
                    if (idx == Texts<Cell>::kFull) [[unlikely]] {
                        r.fault.overflow = true;
                        return;
                    }
                    cells[s.column] = Cell(idx);
                    if (f == layout::kSizeName)
                        info.sizeNameN = v.size() == 1 && *v.b == *layout::kWidthHeightMarker;
                    break;
                }
                }
            }
        }
        if (r.fieldEnd == r.field + r.count.fields && in.p != in.end)
            r.fault.internal = true;
    }

    // Turns a range's own text indexes into those of the merged list.
    template <class Cell> void renumber(const Range& r)
    {
        Catalog::Impl& impl = *result_.catalog.d;
        Cell* cells = static_cast<Cell*>(impl.cells);
        const std::vector<quint32>& map = toGlobal_[size_t(r.worker)];
        for (qint64 row = r.field / kFieldCount; row * kFieldCount < r.fieldEnd; ++row) {
            const qint64 first = row * kFieldCount;
            for (int c = 0; c < kRowTexts; ++c) {
                const qint64 at = first + kLayout.textField[size_t(c)] - 1;
                if (at < r.field || at >= r.fieldEnd)
                    continue;
                Cell& cell = cells[row * kRowTexts + c];
                cell = Cell(map[cell]);
            }
        }
    }

    template <class Cell>
    void numberFault(Range& r, Texts<Cell>& texts, NumberFault fault, bool integer, qint64 at,
                     int line, int field, Span v)
    {
        QString expected;
        if (fault == NumberFault::OutOfRange && integer)
            expected = QStringLiteral("целое число от -32768 до 32767");
        else if (fault == NumberFault::OutOfRange)
            expected = QStringLiteral("число не больше 3.4E38 по модулю");
        else if (integer)
            expected = QStringLiteral("целое число");
        else
            expected = QStringLiteral("число");
        QString found = texts.decode(v);
        if (found.size() > 40)
            found = found.left(40) + QChar(0x2026);
        r.fault.at = at;
        r.fault.line = line;
        r.fault.field = field;
        r.fault.what = QStringLiteral("ожидалось %1, найдено \"%2\"").arg(expected, found);
    }

    // Groups the rows into records, in file order, and stops at the first fault
    // in file order: one of the grouping, or `fault` (the first of the ranges).
    bool group(const Fault* fault)
    {
        Catalog::Impl& impl = *result_.catalog.d;
        const auto faultBefore = [&](qint64 at) { return fault && fault->at < at; };
        const auto fieldsOf = [&](qint64 row) {
            return int(std::min<qint64>(kFieldCount, fields_ - row * kFieldCount));
        };
        impl.models.reserve(kMaxModels);
        qint64 i = 0;
        while (i < rows_) {
            const int model = int(impl.models.size()) + 1;
            const RowInfo& first = info_[size_t(i)];
            if (first.trailing)
                break; // only blank lines left
            if (model > kMaxModels)
                return fail(first.line, 1,
                            QStringLiteral("ожидался конец файла после %1 записей, найдено "
                                           "начало записи %2")
                                .arg(kMaxModels)
                                .arg(kMaxModels + 1));
            if (faultBefore(i * kFieldCount + layout::kRowCount))
                return failAt(*fault, model, 1, 0);
            int rows = 1;
            if (fieldsOf(i) >= layout::kRowCount && !first.sizeNameN) {
                if (first.rowCount > kMaxRows)
                    return fail(countLineOf(i), layout::kRowCount,
                                QStringLiteral("ожидалось число строк записи не больше "
                                               "%1, найдено %2")
                                    .arg(kMaxRows)
                                    .arg(first.rowCount));
                rows = std::max(1, int(first.rowCount)); // an "n" record is one row
            }
            unsigned conflicts = 0;
            for (int r = 1; r <= rows; ++r) {
                const qint64 j = i + r - 1;
                if (j >= rows_)
                    return endOfFile(model, r, rows, 1);
                if (info_[size_t(j)].trailing && info_[size_t(j)].blankLine)
                    return endOfFile(model, r, rows, 1, info_[size_t(j)].line - 1);
                if (faultBefore((j + 1) * kFieldCount))
                    return failAt(*fault, model, r, r == 1 ? 0 : rows);
                if (fieldsOf(j) < kFieldCount)
                    return endOfFile(model, r, r == 1 ? 0 : rows, fieldsOf(j) + 1);
                if (r > 1)
                    conflicts |= differing(j);
            }
            for (int k = 0; k < 4; ++k)
                if (conflicts & (1u << k))
                    result_.perModelConflicts.emplace_back(model, kPerModel[size_t(k)]);
            impl.models.push_back({quint32(i), rows});
            i += rows;
        }
        if (fault)
            return failAt(*fault, int(impl.models.size()) + 1, 1, 0);
        return true;
    }

    // Line of the RowCount of row `row`, of one too large for a record.
    int countLineOf(qint64 row) const
    {
        const qint64 at = row * kFieldCount + layout::kRowCount - 1;
        // The last range that begins at or before it holds it.
        const auto it = std::upper_bound(ranges_.begin(), ranges_.end(), at,
                                         [](qint64 a, const Range& r) { return a < r.field; });
        if (it != ranges_.begin())
            for (const auto& [r, line] : std::prev(it)->countLines)
                if (r == row)
                    return line;
        return 0;
    }

    static constexpr std::array<int, 4> kPerModel{
        layout::kModelName, layout::kTypeName, layout::kTypePictureName, layout::kModelPageAddress};

    // The per-model fields in which row `row` differs from the row before it.
    unsigned differing(qint64 row) const
    {
        const Catalog::Impl& impl = *result_.catalog.d;
        unsigned bits = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int column = kLayout.at[size_t(kPerModel[k])].column;
            if (impl.cell(size_t(row), column) != impl.cell(size_t(row - 1), column))
                bits |= 1u << k;
        }
        return bits;
    }

    // Reports a range's fault; `row` of `rows` (0 while unknown) of record `model`
    // is where a blank line stood.
    bool failAt(const Fault& fault, int model, int row, int rows)
    {
        if (!fault.blankRow)
            return fail(fault.line, fault.field, fault.what);
        if (row == 1)
            return fail(
                fault.line, 0,
                QStringLiteral("ожидалось начало записи %1, найдена пустая строка").arg(model));
        return fail(fault.line, 0,
                    QStringLiteral("ожидалось продолжение записи %1 (строка записи %2 из %3), "
                                   "найдена пустая строка")
                        .arg(model)
                        .arg(row)
                        .arg(rows));
    }

    // The file ends (or holds only blank lines) at `field` of row `row` of
    // `rows` (0 while unknown) of record `model`; `line` is its last line read.
    bool endOfFile(int model, int row, int rows, int field, int line = -1)
    {
        const QString where = rows > 0 ? QStringLiteral("строка записи %1 из %2").arg(row).arg(rows)
                                       : QStringLiteral("строка записи %1").arg(row);
        return fail(line < 0 ? lastLine_ : line, field,
                    QStringLiteral("ожидалось продолжение записи %1 (%2), найден конец файла")
                        .arg(model)
                        .arg(where));
    }

    bool fail(int line, int field, const QString& what)
    {
        result_.error.line = line;
        result_.error.field = field;
        result_.error.what = what;
        return false;
    }

    reader::Source& src_;
    const qint64 size_;
    qint64 begin_ = 0;       // where the records begin
    qint64 lastContent_ = 0; // last byte that is neither blank nor line break
    bool lastIsBreak_ = false;
    std::atomic<bool> unreadable_{false};
    bool utf8Cyrillic_ = false;
    std::vector<Buffer> buffers_; // each worker's
    int threads_;
    CatalogLoad result_;
    std::vector<Range> ranges_;
    std::unique_ptr<Tally[]> tallies_;           // each range's
    std::vector<std::vector<quint32>> toGlobal_; // each worker's text indexes in the merged list
    std::vector<RowInfo> info_;
    qint64 fields_ = 0; // fields of the file
    qint64 rows_ = 0;   // rows they make, the last one perhaps incomplete
    int lastLine_ = 0;
};

namespace reader {

CatalogLoad read(Source& source, const QString& name, int threads)
{
    return CatalogReader(source, name, threads).run();
}

namespace {
class Memory final : public Source {
public:
    Memory(const char* data, qint64 size) : data_(data), size_(size) {}
    qint64 size() const override { return size_; }
    const char* bytes(qint64 from, qint64, const std::function<char*(size_t)>&) override
    {
        return data_ + from;
    }
    QString fault() const override { return QString(); }
    bool inMemory() const override { return true; }

private:
    const char* data_;
    qint64 size_;
};
} // namespace

CatalogLoad read(const char* data, qint64 size, const QString& name, int threads)
{
    Memory memory(data, size);
    return read(memory, name, threads);
}

} // namespace reader

} // namespace vindral

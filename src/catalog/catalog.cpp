#include "catalog/catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vindral {

namespace {

// ---------------------------------------------------------------------------
// Field layout

constexpr FieldType typeOfField(int f)
{
    if (f <= 3 || f >= 290)
        return FieldType::Text;
    if (f == 4 || f == 7)
        return FieldType::Int;
    if (f <= 6)
        return FieldType::Float;
    if (f <= 67) {
        // Jet-form block 1: caption, m, flat-jet m, two zetas, reserved, six scheme
        // codes, then 48 acoustic floats.
        const int o = f - 8;
        return o == 0 || (o >= 6 && o <= 11) ? FieldType::Text : FieldType::Float;
    }
    if (f <= 244) {
        // Jet-form blocks 2..4 (59 fields each): as block 1 without the flat-jet m.
        const int o = (f - 68) % 59;
        return o == 0 || (o >= 5 && o <= 10) ? FieldType::Text : FieldType::Float;
    }
    // Flow-regulator blocks: caption, four factors, four noise indices.
    const int o = (f - 245) % 9;
    return o == 0 ? FieldType::Text : o <= 4 ? FieldType::Float : FieldType::Int;
}

constexpr bool perModel(int f)
{
    return f == 1 || f == 2 || f == 291 || f == 292;
}

struct Slot {
    FieldType type = FieldType::Text;
    int column = -1;    // place in the row's array of its type; -1 when not stored per row
    int perModel = -1;  // 0..3 for fields 1, 2, 291, 292
    int textCache = -1; // 0..38: text fields, per-model ones included
};

struct Layout {
    std::array<Slot, kFieldCount + 1> at{};
    int texts = 0, reals = 0, ints = 0, textFields = 0, perModels = 0;

    constexpr Layout()
    {
        for (int f = 1; f <= kFieldCount; ++f) {
            Slot& s = at[size_t(f)];
            s.type = typeOfField(f);
            if (s.type == FieldType::Text)
                s.textCache = textFields++;
            if (perModel(f))
                s.perModel = perModels++;
            else if (f == 4)
                continue; // RowCount only steers the reading
            else if (s.type == FieldType::Text)
                s.column = texts++;
            else if (s.type == FieldType::Float)
                s.column = reals++;
            else
                s.column = ints++;
        }
    }
};

constexpr Layout kLayout;
constexpr int kRowTexts = 35;
constexpr int kRowReals = 231;
constexpr int kRowInts = 21;
constexpr int kTextFields = 39;
constexpr int kSizeNameField = 3;
static_assert(kLayout.texts == kRowTexts && kLayout.reals == kRowReals &&
              kLayout.ints == kRowInts && kLayout.textFields == kTextFields &&
              kLayout.perModels == 4);
constexpr std::array<int, 4> kPerModelFields{1, 2, 291, 292};

const Slot* slotOf(int field)
{
    if (field < 1 || field > kFieldCount)
        return nullptr;
    return &kLayout.at[size_t(field)];
}

// ---------------------------------------------------------------------------
// Chunked input. The window [p, end) always ends right after a line feed (or at
// the end of the file), so a field, which never crosses a line break, is always
// whole inside it. (A file with bare CR line ends is thus read whole.)

constexpr qint64 kChunk = 1 << 20;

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

enum class Ending { LineBreak, Comma, File };

struct Span {
    const char* b;
    const char* e;
    bool empty() const { return b == e; }
    size_t size() const { return size_t(e - b); }
};

class Input {
public:
    explicit Input(QIODevice* dev) : dev_(dev), buf_(size_t(kChunk))
    {
        p = end = buf_.data();
        refill();
    }
    Input(const char* data, qsizetype size) : p(data), end(data + size), last(true) {}

    const char* p = nullptr;
    const char* end = nullptr;
    bool last = false; // nothing beyond `end`
    bool readFailed = false;
    int line = 1;                      // line of `p`
    Ending ending = Ending::LineBreak; // how the previous field (or the header) ended

    // Moves the bytes from `p` on to the front of the buffer and reads until the
    // window again ends after a line feed or at the end of the file.
    void refill()
    {
        if (last)
            return;
        const size_t keep = filled_ - size_t(p - buf_.data());
        size_t from = size_t(end - p);
        std::memmove(buf_.data(), p, keep);
        filled_ = keep;
        p = buf_.data();
        for (;;) {
            for (size_t i = filled_; i > from; --i) {
                if (buf_[i - 1] == '\n') {
                    end = buf_.data() + i;
                    return;
                }
            }
            from = filled_;
            if (devDone_) {
                end = buf_.data() + filled_;
                last = true;
                return;
            }
            if (buf_.size() - filled_ < size_t(kChunk) / 2) { // a line longer than a chunk
                buf_.resize(buf_.size() + size_t(kChunk));
                p = buf_.data();
            }
            const qint64 n = dev_->read(buf_.data() + filled_, qint64(buf_.size() - filled_));
            if (n < 0)
                readFailed = true;
            if (n <= 0)
                devDone_ = true;
            else
                filled_ += size_t(n);
        }
    }

    // Skips the header line; false when the file has no byte at all.
    bool skipHeader()
    {
        if (p == end)
            return false;
        const char* q = p;
        while (q < end && !isBreak(*q))
            ++q;
        p = q;
        ending = Ending::File;
        if (q < end)
            takeBreak();
        return true;
    }

    // True when only blanks and line breaks are left.
    bool onlyBlankLinesLeft()
    {
        size_t off = 0;
        for (;;) {
            const char* q = p + off;
            while (q < end && (isBlank(*q) || isBreak(*q)))
                ++q;
            if (q < end)
                return false;
            if (last)
                return true;
            off = size_t(q - p);
            refill();
        }
    }

    // Reads the next field's raw value: an unquoted one without its surrounding
    // blanks, a quoted one exactly as between its quotes. A quoted text ends at
    // its closing quote; what follows it up to the comma is ignored, and a line
    // break ends it even without one. False when the file ends where a field
    // should begin (a trailing comma still gives one empty field).
    bool next(Span& v)
    {
        if (p == end) {
            refill();
            if (p == end) {
                if (ending != Ending::Comma)
                    return false;
                v = {p, p};
                ending = Ending::File;
                return true;
            }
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

    // The usual unquoted decimal ("0", "-3.5", "0.0125") right up to its comma or
    // line break, scanned and converted in one go; false, consuming nothing,
    // for anything else (which then takes the general path).
    bool quickReal(float& out)
    {
        Decimal d;
        if (!quickDecimal(d))
            return false;
        // Mantissa and power of ten are both exact floats: one correctly
        // rounded division, the same value as a full conversion.
        if (d.mantissa > (1u << 24) || d.decimals > 10)
            return false;
        float v = float(d.mantissa);
        if (d.decimals > 0)
            v /= kPow10[d.decimals];
        out = d.negative ? -v : v;
        endField(d.next);
        return true;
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
    bool atBlankLine()
    {
        if (ending != Ending::LineBreak)
            return false;
        if (p == end)
            refill();
        const char* q = p;
        while (q < end && isBlank(*q))
            ++q;
        return q < end && isBreak(*q);
    }

    // Line of the last byte read, for messages about the end of the file.
    int lastLine() const { return ending == Ending::LineBreak ? line - 1 : line; }

private:
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

    struct Decimal {
        quint32 mantissa = 0;
        int decimals = 0;
        bool negative = false;
        const char* next = nullptr; // the comma, line break or end after the number
    };

    bool quickDecimal(Decimal& d) const
    {
        const char* q = p;
        if (q == end)
            return false;
        if (*q == '-') {
            d.negative = true;
            ++q;
        }
        int digits = 0;
        while (q < end && isDigit(*q)) {
            d.mantissa = d.mantissa * 10 + quint32(*q++ - '0');
            ++digits;
        }
        if (q < end && *q == '.') {
            ++q;
            while (q < end && isDigit(*q)) {
                d.mantissa = d.mantissa * 10 + quint32(*q++ - '0');
                ++digits;
                ++d.decimals;
            }
        }
        if (digits > 9 || (digits == 0 && (d.negative || q != p)))
            return false;
        if (q < end && *q != ',' && !isBreak(*q))
            return false;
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
            takeBreak();
        }
    }

    void takeBreak()
    {
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        ++p;
        ++line;
        ending = Ending::LineBreak;
    }

    QIODevice* dev_ = nullptr;
    std::vector<char> buf_;
    size_t filled_ = 0;
    bool devDone_ = false;
};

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

QString formatReal(float v)
{
    // Shortest text that reads back as the same float; plain decimals in the
    // range catalog values live in.
    char buf[64];
    const float a = std::fabs(v);
    const auto fmt = (a == 0 || (a >= 1e-5f && a < 1e15f)) ? std::chars_format::fixed
                                                           : std::chars_format::scientific;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

FieldType fieldType(int field)
{
    const Slot* s = slotOf(field);
    return s ? s->type : FieldType::Text;
}

bool isPerModelField(int field)
{
    return perModel(field);
}

// ---------------------------------------------------------------------------
// Store

struct Catalog::Impl {
    struct Model {
        int rows = 0;
        std::array<quint32, 4> perModel{}; // fields 1, 2, 291, 292
        std::vector<float> reals;          // rows × kRowReals
        std::vector<qint16> ints;          // rows × kRowInts
        // Text cells index the model's own list of the texts it uses (at most
        // 200 × 35 of them, so 16 bits always do), which indexes Impl::texts.
        std::vector<quint16> texts; // rows × kRowTexts
        std::vector<quint32> textIds;
    };

    std::vector<Model> models;             // model k at [k - 1]
    std::vector<QString> texts{QString()}; // distinct texts; 0 is ""

    const Model* model(int m) const
    {
        return m >= 1 && m <= int(models.size()) ? &models[size_t(m - 1)] : nullptr;
    }
    // The model holding cell (field, row, model), with the field's slot; null
    // outside the stored cells.
    const Model* cell(const Slot*& s, int field, int row, int model) const
    {
        s = slotOf(field);
        const Impl::Model* md = this->model(model);
        if (!s || !md || row < 1 || row > md->rows)
            return nullptr;
        return md;
    }
};

Catalog::Catalog() : d(std::make_unique<Impl>()) {}
Catalog::~Catalog() = default;
Catalog::Catalog(Catalog&&) noexcept = default;
Catalog& Catalog::operator=(Catalog&&) noexcept = default;

int Catalog::modelCount() const
{
    return d ? int(d->models.size()) : 0;
}

int Catalog::rowCount(int model) const
{
    const Impl::Model* md = d ? d->model(model) : nullptr;
    return md ? md->rows : 0;
}

QString Catalog::text(int field, int row, int model) const
{
    const Slot* s = nullptr;
    const Impl::Model* md = d ? d->cell(s, field, row, model) : nullptr;
    if (!md || s->type != FieldType::Text)
        return QString();
    if (s->perModel >= 0)
        return d->texts[md->perModel[size_t(s->perModel)]];
    const quint16 local = md->texts[size_t(row - 1) * kRowTexts + size_t(s->column)];
    return d->texts[md->textIds[local]];
}

float Catalog::real(int field, int row, int model) const
{
    const Slot* s = nullptr;
    const Impl::Model* md = d ? d->cell(s, field, row, model) : nullptr;
    if (!md || s->type != FieldType::Float)
        return 0;
    return md->reals[size_t(row - 1) * kRowReals + size_t(s->column)];
}

int Catalog::integer(int field, int row, int model) const
{
    const Slot* s = nullptr;
    const Impl::Model* md = d ? d->cell(s, field, row, model) : nullptr;
    if (!md || s->type != FieldType::Int || s->column < 0)
        return 0;
    return md->ints[size_t(row - 1) * kRowInts + size_t(s->column)];
}

QString Catalog::modelText(int field, int model) const
{
    const Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || s->perModel < 0)
        return QString();
    return d->texts[md->perModel[size_t(s->perModel)]];
}

QString Catalog::fieldString(int field, int row, int model) const
{
    switch (fieldType(field)) {
    case FieldType::Text:
        return text(field, row, model);
    case FieldType::Float:
        return formatReal(real(field, row, model));
    case FieldType::Int:
        return QString::number(integer(field, row, model));
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Errors

QString CatalogError::message() const
{
    QString s = QStringLiteral("Каталог \"%1\"").arg(file);
    if (line > 0)
        s += QStringLiteral(", строка %1").arg(line);
    if (field > 0)
        s += QStringLiteral(", поле %1").arg(field);
    return s + QStringLiteral(": ") + what + QLatin1Char('.');
}

// ---------------------------------------------------------------------------
// Reader

class CatalogReader {
public:
    CatalogReader(Input& in, const QString& name) : in_(in), decoder_("windows-1251")
    {
        result_.error.file = name;
        impl_ = result_.catalog.d.get();
    }

    CatalogLoad run()
    {
        result_.ok = read();
        std::sort(result_.perModelConflicts.begin(), result_.perModelConflicts.end());
        if (!result_.ok) {
            result_.catalog = Catalog(); // nothing half-read is kept
            result_.perModelConflicts.clear();
        }
        return std::move(result_);
    }

private:
    struct Row {
        std::array<float, kRowReals> reals;
        std::array<qint16, kRowInts> ints;
        std::array<quint32, kRowTexts> texts;
        std::array<quint32, 4> perModel;
        int rowCount;
        bool sizeNameN;
    };

    bool read()
    {
        const QString unreadable = QStringLiteral("файл не удаётся прочитать");
        if (!decoder_.isValid())
            return fail(0, 0, QStringLiteral("нет декодера кодировки windows-1251"));
        if (!in_.skipHeader()) {
            if (in_.readFailed)
                return fail(0, 0, unreadable);
            return fail(1, 0, QStringLiteral("ожидалась строка заголовка, а файл пуст"));
        }
        impl_->models.reserve(kMaxModels);
        while (!in_.onlyBlankLinesLeft()) {
            if (int(impl_->models.size()) == kMaxModels)
                return fail(in_.line, 1,
                            QStringLiteral("ожидался конец файла после %1 записей, найдено "
                                           "начало записи %2")
                                .arg(kMaxModels)
                                .arg(kMaxModels + 1));
            if (!readRecord())
                return false;
        }
        if (in_.readFailed)
            return fail(0, 0, unreadable);
        return true;
    }

    bool readRecord()
    {
        const int model = int(impl_->models.size()) + 1;
        if (in_.atBlankLine())
            return fail(
                in_.line, 0,
                QStringLiteral("ожидалось начало записи %1, найдена пустая строка").arg(model));
        if (!readRow(model, 1, 0))
            return false;
        // An "n" record is one row, whatever its RowCount says.
        const int rows = row_.sizeNameN || row_.rowCount < 2 ? 1 : row_.rowCount;
        Catalog::Impl::Model& md = impl_->models.emplace_back();
        md.reals.reserve(size_t(rows) * kRowReals);
        md.ints.reserve(size_t(rows) * kRowInts);
        md.texts.reserve(size_t(rows) * kRowTexts);
        store(md, model);
        for (int r = 2; r <= rows; ++r) {
            if (in_.atBlankLine()) {
                if (in_.onlyBlankLinesLeft())
                    return endOfFile(model, r, rows, 1);
                return fail(in_.line, 0,
                            QStringLiteral("ожидалось продолжение записи %1 (строка записи %2 из "
                                           "%3), найдена пустая строка")
                                .arg(model)
                                .arg(r)
                                .arg(rows));
            }
            if (!readRow(model, r, rows))
                return false;
            store(impl_->models.back(), model);
        }
        return true;
    }

    void store(Catalog::Impl::Model& md, int model)
    {
        md.reals.insert(md.reals.end(), row_.reals.begin(), row_.reals.end());
        md.ints.insert(md.ints.end(), row_.ints.begin(), row_.ints.end());
        for (const quint32 id : row_.texts)
            md.texts.push_back(localText(md, id, model));
        if (md.rows > 0) {
            for (size_t i = 0; i < 4; ++i)
                if (row_.perModel[i] != md.perModel[i] && !(conflicts_ & (1u << i))) {
                    conflicts_ |= 1u << i;
                    result_.perModelConflicts.emplace_back(model, kPerModelFields[i]);
                }
        } else {
            conflicts_ = 0;
        }
        md.perModel = row_.perModel;
        ++md.rows;
    }

    // Reads row `row` of record `model` (of `rows`, 0 while unknown) into row_.
    bool readRow(int model, int row, int rows)
    {
        row_.sizeNameN = false;
        row_.rowCount = 0;
        for (int f = 1; f <= kFieldCount; ++f) {
            const Slot& s = kLayout.at[size_t(f)];
            const int line = in_.line; // blanks never cross a line
            Span v;
            switch (s.type) {
            case FieldType::Float: {
                float& x = row_.reals[size_t(s.column)];
                if (in_.quickReal(x))
                    break;
                if (!in_.next(v))
                    return endOfFile(model, row, rows, f);
                const NumberFault fault = parseReal(v, x);
                if (fault != NumberFault::None) [[unlikely]]
                    return numberFault(fault, false, line, f, v);
                break;
            }
            case FieldType::Int: {
                int x = 0;
                if (!in_.quickInt(x)) {
                    if (!in_.next(v))
                        return endOfFile(model, row, rows, f);
                    const NumberFault fault = parseInt(v, x);
                    if (fault != NumberFault::None) [[unlikely]]
                        return numberFault(fault, true, line, f, v);
                }
                if (s.column >= 0) {
                    row_.ints[size_t(s.column)] = qint16(x);
                } else if (row == 1) { // RowCount
                    row_.rowCount = x;
                    if (!row_.sizeNameN && x > kMaxRows)
                        return fail(line, f,
                                    QStringLiteral("ожидалось число строк записи не больше "
                                                   "%1, найдено %2")
                                        .arg(kMaxRows)
                                        .arg(x));
                }
                break;
            }
            case FieldType::Text: {
                if (!in_.next(v))
                    return endOfFile(model, row, rows, f);
                const quint32 idx = intern(s.textCache, v);
                if (s.perModel >= 0)
                    row_.perModel[size_t(s.perModel)] = idx;
                else
                    row_.texts[size_t(s.column)] = idx;
                if (f == kSizeNameField && row == 1)
                    row_.sizeNameN = v.size() == 1 && *v.b == 'n';
                break;
            }
            }
        }
        return true;
    }

    bool endOfFile(int model, int row, int rows, int field)
    {
        if (in_.readFailed)
            return fail(0, 0, QStringLiteral("файл не удаётся прочитать"));
        const QString where = rows > 0 ? QStringLiteral("строка записи %1 из %2").arg(row).arg(rows)
                                       : QStringLiteral("строка записи %1").arg(row);
        return fail(in_.lastLine(), field,
                    QStringLiteral("ожидалось продолжение записи %1 (%2), найден конец файла")
                        .arg(model)
                        .arg(where));
    }

    quint16 localText(Catalog::Impl::Model& md, quint32 id, int model)
    {
        if (id >= localOf_.size()) {
            localOf_.resize(impl_->texts.size());
            localModel_.resize(impl_->texts.size());
        }
        if (localModel_[id] != model) {
            localModel_[id] = model;
            localOf_[id] = quint16(md.textIds.size());
            md.textIds.push_back(id);
        }
        return localOf_[id];
    }

    quint32 intern(int cacheSlot, Span v)
    {
        if (v.empty())
            return 0;
        // Most texts repeat the same field of the previous row.
        Cached& c = cache_[size_t(cacheSlot)];
        const size_t n = v.size();
        if (c.bytes.size() == n && std::memcmp(c.bytes.data(), v.b, n) == 0)
            return c.index;
        const QByteArray key = QByteArray::fromRawData(v.b, qsizetype(n));
        auto it = index_.constFind(key);
        quint32 idx;
        if (it != index_.cend()) {
            idx = *it;
        } else {
            idx = quint32(impl_->texts.size());
            impl_->texts.push_back(decoder_.decode(QByteArrayView(v.b, qsizetype(n))));
            index_.insert(QByteArray(v.b, qsizetype(n)), idx);
        }
        c.bytes.assign(v.b, n);
        c.index = idx;
        return idx;
    }

    bool numberFault(NumberFault fault, bool integer, int line, int field, Span v)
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
        QString found = decoder_.decode(QByteArrayView(v.b, v.e - v.b));
        if (found.size() > 40)
            found = found.left(40) + QChar(0x2026);
        return fail(line, field,
                    QStringLiteral("ожидалось %1, найдено \"%2\"").arg(expected, found));
    }

    bool fail(int line, int field, const QString& what)
    {
        result_.error.line = line;
        result_.error.field = field;
        result_.error.what = what;
        return false;
    }

    struct Cached {
        std::string bytes;
        quint32 index = 0;
    };

    Input& in_;
    QStringDecoder decoder_;
    CatalogLoad result_;
    Catalog::Impl* impl_ = nullptr;
    Row row_{};
    std::array<Cached, kTextFields> cache_{};
    QHash<QByteArray, quint32> index_;
    std::vector<quint16> localOf_; // by text id: its place in the current model's list
    std::vector<int> localModel_;  // by text id: the model localOf_ is about
    unsigned conflicts_ = 0;
};

CatalogLoad loadCatalogFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CatalogLoad load;
        load.error.file = path;
        load.error.what = QFileInfo::exists(path) ? QStringLiteral("файл не удаётся открыть")
                                                  : QStringLiteral("файл не найден");
        return load;
    }
    Input in(&file);
    return CatalogReader(in, path).run();
}

CatalogLoad loadCatalogBytes(const QByteArray& bytes, const QString& name)
{
    Input in(bytes.constData(), bytes.size());
    return CatalogReader(in, name).run();
}

} // namespace vindral

#include "catalog/catalog.h"

#include "catalog/reader.h"
#include "catalog/store.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <new>

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vindral {

using store::slotOf;

namespace {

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
    const store::Slot* s = slotOf(field);
    return s ? s->type : FieldType::Text;
}

bool isPerModelField(int field)
{
    return store::perModel(field);
}

// ---------------------------------------------------------------------------
// Store

void Catalog::Impl::Block::allocate(size_t bytes, int writers)
{
    reset();
#if defined(Q_OS_LINUX)
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // Pages of 2 MiB, where the system offers them, save a sixth of the time of
    // one thread's reading: a hundred page faults instead of fifty thousand. But
    // each writer then holds up to a page it has not filled yet, so only a few
    // writers to a large block use them.
    constexpr size_t kHugePage = 2 << 20;
    if (size_t(writers) * kHugePage * 50 <= bytes)
        madvise(p, bytes, MADV_HUGEPAGE);
    data = static_cast<std::byte*>(p);
#else
    Q_UNUSED(writers);
    data = new std::byte[bytes];
#endif
    size = bytes;
}

void Catalog::Impl::Block::reset()
{
    if (!data)
        return;
#if defined(Q_OS_LINUX)
    munmap(data, size);
#else
    delete[] data;
#endif
    data = nullptr;
    size = 0;
}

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
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || s->type != FieldType::Text || row < 1 || row > md->rows)
        return QString();
    // A per-model field holds the value of the record's last row.
    const size_t at = md->first + size_t(s->perModel ? md->rows : row) - 1;
    return d->texts[d->cell(at, s->column)];
}

float Catalog::real(int field, int row, int model) const
{
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || s->type != FieldType::Float || row < 1 || row > md->rows)
        return 0;
    return d->reals[(md->first + size_t(row) - 1) * store::kRowReals + size_t(s->column)];
}

int Catalog::integer(int field, int row, int model) const
{
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || s->type != FieldType::Int || s->column < 0 || row < 1 || row > md->rows)
        return 0;
    return d->ints[(md->first + size_t(row) - 1) * store::kRowInts + size_t(s->column)];
}

QString Catalog::modelText(int field, int model) const
{
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || !s->perModel)
        return QString();
    return d->texts[d->cell(md->first + size_t(md->rows) - 1, s->column)];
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
// Loading

namespace {

// The file mapped into memory; pages the reader is done with are handed back
// as it goes, so that the file and the store never take the memory twice.
class MappedFile final : public reader::PageRelease {
public:
    explicit MappedFile(QFile& file) : file_(file)
    {
        if (file.size() > 0)
            data_ = file.map(0, file.size());
    }
    ~MappedFile() override
    {
        if (data_)
            file_.unmap(data_);
    }
    const char* data() const { return reinterpret_cast<const char*>(data_); }

    const char* release(const char* from, const char* to) override
    {
#if defined(Q_OS_UNIX)
        static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t b = (uintptr_t(from) + page - 1) & ~(page - 1);
        const uintptr_t e = uintptr_t(to) & ~(page - 1);
        if (e <= b)
            return from;
        madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
        return reinterpret_cast<const char*>(e);
#else
        Q_UNUSED(to);
        return from;
#endif
    }

private:
    QFile& file_;
    uchar* data_ = nullptr;
};

} // namespace

CatalogLoad loadCatalogFile(const QString& path, int threads)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CatalogLoad load;
        load.error.file = path;
        load.error.what = QFileInfo::exists(path) ? QStringLiteral("файл не удаётся открыть")
                                                  : QStringLiteral("файл не найден");
        return load;
    }
    MappedFile mapped(file);
    if (mapped.data())
        return reader::read(mapped.data(), file.size(), path, threads, &mapped);

    // Not mappable (empty, or not a plain file): one read of all of it.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        CatalogLoad load;
        load.error.file = path;
        load.error.what = QStringLiteral("файл не удаётся прочитать");
        return load;
    }
    return reader::read(bytes.constData(), bytes.size(), path, threads, nullptr);
}

CatalogLoad loadCatalogBytes(const QByteArray& bytes, const QString& name, int threads)
{
    return reader::read(bytes.constData(), bytes.size(), name, threads, nullptr);
}

} // namespace vindral

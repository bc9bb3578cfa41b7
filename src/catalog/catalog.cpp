#include "catalog/catalog.h"

#include "catalog/reader.h"
#include "catalog/store.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <new>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

CatalogLoad refusal(const QString& path, const QString& what)
{
    CatalogLoad load;
    load.error.file = path;
    load.error.what = what;
    return load;
}

#if defined(Q_OS_UNIX)

QString readFault(int error)
{
    return QStringLiteral("файл не удаётся прочитать (%1)")
        .arg(QString::fromLocal8Bit(strerror(error)));
}

// The file read into memory of our own rather than mapped: a file that
// shrinks while it is read gives a short read, never a fault on a page past
// its end. Pages the reader is done with are handed back as it goes, so that
// the file and the store never take the memory twice.
class FileBuffer final : public reader::PageRelease {
public:
    FileBuffer(int fd, qint64 size) : fd_(fd), size_(size) {}
    ~FileBuffer() override
    {
        if (data_)
            munmap(data_, size_t(size_));
    }
    const char* data() const { return data_; }

    // False with errno set, or 0 when the file ended before `size` bytes.
    bool read(int threads)
    {
        if (!data_) {
            void* p = mmap(nullptr, size_t(size_), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            data_ = static_cast<char*>(p);
        }
        // A warm file is copied at the memory's speed by a few threads at once.
        constexpr qint64 kPiece = 8 << 20;
        const int n = int(std::clamp<qint64>(size_ / kPiece, 1, std::max(1, threads)));
        std::atomic<int> error{0};
        const auto part = [&](int k) {
            qint64 at = size_ * k / n;
            const qint64 to = size_ * (k + 1) / n;
            while (at < to && error.load(std::memory_order_relaxed) == 0) {
                const ssize_t got = pread(fd_, data_ + at, size_t(to - at), off_t(at));
                if (got > 0)
                    at += got;
                else if (got == 0)
                    error = -1; // ended early: shrunk since it was measured
                else if (errno != EINTR)
                    error = errno;
            }
        };
        {
            std::vector<std::jthread> workers;
            for (int k = 1; k < n; ++k) {
                try {
                    workers.emplace_back(part, k);
                } catch (const std::system_error&) {
                    part(k);
                }
            }
            part(0);
        }
        error_ = error;
        released_ = false;
        return error_ == 0;
    }
    int error() const { return error_; }

    const char* release(const char* from, const char* to) override
    {
        static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        const uintptr_t b = (uintptr_t(from) + page - 1) & ~(page - 1);
        const uintptr_t e = uintptr_t(to) & ~(page - 1);
        if (e <= b)
            return from;
        madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
        released_ = true;
        return reinterpret_cast<const char*>(e);
    }

    bool restore() override { return !released_ || read(1); }

private:
    int fd_;
    qint64 size_;
    char* data_ = nullptr;
    int error_ = 0;
    bool released_ = false;
};

#endif

} // namespace

CatalogLoad loadCatalogFile(const QString& path, int threads)
{
#if defined(Q_OS_UNIX)
    // Not blocking: a FIFO at that name would wait for a writer for ever.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refusal(path, errno == ENOENT ? QStringLiteral("файл не найден")
                                             : QStringLiteral("файл не удаётся открыть"));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return refusal(path, readFault(errno));
    if (S_ISDIR(st.st_mode))
        return refusal(path, QStringLiteral("файл не удаётся открыть"));
    if (!S_ISREG(st.st_mode))
        return refusal(path, QStringLiteral("это не обычный файл"));
    const qint64 size = qint64(st.st_size);
    if (size < 0 || quint64(size) > quint64(std::numeric_limits<qsizetype>::max() / 2))
        return refusal(path, QStringLiteral("файл слишком велик"));
    try {
        FileBuffer buffer(fd, size);
        if (size > 0 && !buffer.read(threads > 0 ? threads : QThread::idealThreadCount()))
            return refusal(path, buffer.error() < 0
                                     ? QStringLiteral("файл стал короче, пока его читали")
                                     : readFault(buffer.error()));
        return reader::read(size > 0 ? buffer.data() : "", size, path, threads, &buffer);
    } catch (const std::bad_alloc&) {
        return refusal(path, QStringLiteral("не хватает памяти, чтобы прочитать файл"));
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, QFileInfo::exists(path) ? QStringLiteral("файл не удаётся открыть")
                                                     : QStringLiteral("файл не найден"));
    try {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return refusal(path, QStringLiteral("файл не удаётся прочитать"));
        return reader::read(bytes.constData(), bytes.size(), path, threads, nullptr);
    } catch (const std::bad_alloc&) {
        return refusal(path, QStringLiteral("не хватает памяти, чтобы прочитать файл"));
    }
#endif
}

CatalogLoad loadCatalogBytes(const QByteArray& bytes, const QString& name, int threads)
{
    return reader::read(bytes.constData(), bytes.size(), name, threads, nullptr);
}

} // namespace vindral

/*
 * Answers lookups in a loaded catalog and brings the catalog file to the reader. A lookup turns
 * the field number into a slot (type and column) and the model number into its first row and row
 * count, then computes a place in arrays that hold row after row; a text cell is an index into one
 * shared list of texts. Loading checks that the file can be read, wraps it as a source and lets
 * reader::read fill the store. A file that fails these checks gives a CatalogLoad that is not ok,
 * with the reason in its error.
 */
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
#include <mutex>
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
    // Without a precision, to_chars gives the fewest digits that still identify the float: 0.0125
    // stays "0.0125", while 0.000001 lies below the range and comes out as "1e-06".
    const auto fmt = (a == 0 || (a >= 1e-5f && a < 1e15f)) ? std::chars_format::fixed
                                                           : std::chars_format::scientific;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

FieldType fieldType(int field)
{
    const store::Slot* s = slotOf(field);
    // An unknown field counts as Text, so fieldString sends it to text(), which finds no slot and
    // returns "".
    return s ? s->type : FieldType::Text;
}

bool isPerModelField(int field)
{
    return store::perModel(field);
}

// ---------------------------------------------------------------------------
// Store

void Catalog::Impl::Block::allocate(size_t bytes)
{
    // Releases what the block still holds, since the pointer is about to be replaced. If the
    // allocation then fails, the block is left empty.
    reset();
    // Fresh pages from the system, not zeroed twice. Pages of 2 MiB would
    // save page faults, but setting them up costs more than the faults do.
#if defined(Q_OS_LINUX)
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure by MAP_FAILED, not by null. As bad_alloc it reaches the reader's own
    // handler, which turns it into a load error.
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data = static_cast<std::byte*>(p);
#else
    data = new std::byte[bytes];
#endif
    size = bytes;
}

void Catalog::Impl::Block::reset()
{
    // An empty block has nothing to release, so a second reset does nothing.
    if (!data)
        return;
#if defined(Q_OS_LINUX)
    // Needs the same length as was mapped, so size may be cleared only after this call.
    munmap(data, size);
#else
    delete[] data;
#endif
    data = nullptr;
    size = 0;
}

Catalog::Catalog() : d(std::make_unique<Impl>()) {}
// Defined here because the header only declares Impl, and unique_ptr needs the whole type to
// destroy it.
Catalog::~Catalog() = default;
// Leaves the source with a null d, which is why the lookups test d first and treat such a catalog
// as empty.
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
    // The cell gives the index of the text. With first = 10 and 3 rows, a per-model field reads
    // row index 12 for any row from 1 to 3, another field in row 2 reads 11.
    return d->texts[d->cell(at, s->column)];
}

float Catalog::real(int field, int row, int model) const
{
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    if (!s || !md || s->type != FieldType::Float || row < 1 || row > md->rows)
        return 0;
    // Each row takes kRowReals floats: row 2 of a model with first = 10 begins at 11 * kRowReals.
    // The row check above keeps the lookup inside the model's own rows.
    return d->reals[(md->first + size_t(row) - 1) * store::kRowReals + size_t(s->column)];
}

int Catalog::integer(int field, int row, int model) const
{
    const store::Slot* s = slotOf(field);
    const Impl::Model* md = d ? d->model(model) : nullptr;
    // A negative column marks RowCount, which the reader uses to group rows and does not put into
    // the store; it reads as 0 here, and rowCount() gives the count.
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
    // The last row's value stands for the model. The reader gives each model at least one row, so
    // the subtraction cannot go below its first row.
    return d->texts[d->cell(md->first + size_t(md->rows) - 1, s->column)];
}

QString Catalog::fieldString(int field, int row, int model) const
{
    // Choosing by type means that the lookup's own type check holds. A row or model out of range
    // gives "" for a text and "0" for a number.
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
    // ok, line and field keep their defaults, so the message names only the file and the reason.
    CatalogLoad load;
    load.error.file = path;
    load.error.what = what;
    return load;
}

#if defined(Q_OS_UNIX)

// The file read piece by piece into the readers' own memory, never mapped: a
// file that shrinks while it is read gives a short read and a refusal, not a
// fault on a page past its end, and only the store takes the file's memory.
class FileSource final : public reader::Source {
public:
    // Borrows the descriptor: the caller keeps it open until reading has ended, and closes it.
    FileSource(int fd, qint64 size) : fd_(fd), size_(size) {}
    qint64 size() const override { return size_; }

    const char* bytes(qint64 from, qint64 to, const std::function<char*(size_t)>& room) override
    {
        // The caller's buffer, one for each worker; the bytes stay valid until that worker asks
        // for its next piece.
        char* const out = room(size_t(to - from));
        for (qint64 at = from; at < to;) {
            // pread takes its own offset, so workers share the descriptor without moving each
            // other's position. It may return less than asked: for 100 to 300, a first 120 bytes
            // leave 80 to read at offset 220.
            const ssize_t got = pread(fd_, out + (at - from), size_t(to - at), off_t(at));
            if (got > 0) {
                at += got;
            } else if (got == 0) {
                setFault(QStringLiteral("файл стал короче, пока его читали"));
                return nullptr;
            } else if (errno != EINTR) {
                // An interrupted call (EINTR) is no fault: the loop asks again from the same
                // offset.
                setFault(QStringLiteral("файл не удаётся прочитать (%1)")
                             .arg(QString::fromLocal8Bit(strerror(errno))));
                return nullptr;
            }
        }
        return out;
    }

    QString fault() const override
    {
        // Workers may be setting the fault at the same time, so the copy is made under the lock.
        std::lock_guard lock(mutex_);
        return fault_;
    }

private:
    void setFault(const QString& what)
    {
        // Several workers can fail at once; the first reason is kept and later ones are dropped.
        std::lock_guard lock(mutex_);
        if (fault_.isEmpty())
            fault_ = what;
    }

    int fd_;
    qint64 size_;
    mutable std::mutex mutex_;
    QString fault_;
};

#endif

} // namespace

CatalogLoad loadCatalogFile(const QString& path, int threads)
{
#if defined(Q_OS_UNIX)
    // Not blocking: a FIFO at that name would wait for a writer for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refusal(path, errno == ENOENT ? QStringLiteral("файл не найден")
                                             : QStringLiteral("файл не удаётся открыть"));
    // Closes the descriptor on every way out, an exception included. It is declared before the
    // source, so it outlives it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read. A directory
    // can be opened read-only and has to be refused here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        return refusal(path, QStringLiteral("файл не удаётся открыть"));
    // A FIFO or a device has no fixed size to split into ranges.
    if (!S_ISREG(st.st_mode))
        return refusal(path, QStringLiteral("это не обычный файл"));
    FileSource source(fd, qint64(st.st_size));
    return reader::read(source, path, threads);
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, QFileInfo::exists(path) ? QStringLiteral("файл не удаётся открыть")
                                                     : QStringLiteral("файл не найден"));
    try {
        const QByteArray bytes = file.readAll();
        // readAll returns what it got even after an error, so a partial file is told apart only by
        // error().
        if (file.error() != QFileDevice::NoError)
            return refusal(path, QStringLiteral("файл не удаётся прочитать"));
        return reader::read(bytes.constData(), bytes.size(), path, threads);
    } catch (const std::bad_alloc&) {
        return refusal(path, QStringLiteral("не хватает памяти, чтобы прочитать файл"));
    }
#endif
}

CatalogLoad loadCatalogBytes(const QByteArray& bytes, const QString& name, int threads)
{
    // The reader works on these bytes in place, and its threads have ended when it returns, so
    // `bytes` need not live longer than the call.
    return reader::read(bytes.constData(), bytes.size(), name, threads);
}

} // namespace vindral

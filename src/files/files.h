#pragma once
// Files the program reads and writes, handled safely: a data file (the norm
// file, pictures) is read only when it is a regular file of a sane size, and
// a file that cannot be read gives a reason instead of a hang or a crash; a
// saved file is replaced in one step, and a failed write says why. Also the
// one rule for picture names that come from the catalog. Header only and Qt
// Core only, so that every layer can use it.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace vindral::files {

// The reason behind the error number `error`, in Russian as every other
// message of the program, whatever the system's language; the system's own
// wording for the rare ones.
inline QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EFBIG:
        return QStringLiteral("файл больше, чем разрешено системой");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case EXDEV:
        return QStringLiteral("файл на другом диске");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

inline QString byteCount(qint64 bytes)
{
    if (bytes >= 10LL * 1024 * 1024)
        return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" МБ");
    return QString::number(bytes) + QStringLiteral(" байт");
}

// The largest room schedule read: a spreadsheet of some 10^6 rows.
inline constexpr qint64 kMaxScheduleBytes = 128LL * 1024 * 1024;

struct FileRead {
    bool ok = false;
    QByteArray bytes;
    QString reason; // why nothing was read, in Russian; "" when ok
    bool outOfMemory = false;
};

// The whole of `path` when it is a regular file of at most `maxBytes`. A
// FIFO, a device or a folder is refused without waiting on it; a file that
// grows past the limit while it is read is refused too.
inline FileRead readRegularFile(const QString& path, qint64 maxBytes)
{
    FileRead r;
    const QByteArray native = path.toLocal8Bit();
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        r.reason = e == ENOENT   ? QStringLiteral("файл не найден")
                   : e == EISDIR ? QStringLiteral("это папка, а не файл")
                                 : QStringLiteral("файл не открывается (") + systemReason(e) +
                                       QLatin1Char(')');
        return r;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.reason = QStringLiteral("файл не читается (") + systemReason(errno) + QLatin1Char(')');
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.reason = S_ISDIR(st.st_mode) ? QStringLiteral("это папка, а не файл")
                                       : QStringLiteral("это не обычный файл");
        return r;
    }
    const auto tooLarge = [&](qint64 size) {
        r.reason = QStringLiteral("файл слишком велик (") + byteCount(size) +
                   QStringLiteral(", допускается не более ") + byteCount(maxBytes) +
                   QLatin1Char(')');
        r.bytes.clear();
    };
    if (st.st_size > maxBytes) {
        tooLarge(st.st_size);
        return r;
    }
    try {
        // One byte more than allowed shows a file that grew meanwhile.
        r.bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype done = 0;
        for (;;) {
            if (done == r.bytes.size()) {
                if (done > maxBytes) {
                    tooLarge(done);
                    return r;
                }
                r.bytes.resize(std::min<qint64>(maxBytes + 1, done * 2 + 4096));
            }
            const ssize_t n = ::read(fd, r.bytes.data() + done, size_t(r.bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r.reason =
                    QStringLiteral("файл не читается (") + systemReason(errno) + QLatin1Char(')');
                r.bytes.clear();
                return r;
            }
            if (n == 0)
                break;
            done += n;
        }
        r.bytes.truncate(done);
    } catch (const std::bad_alloc&) {
        r.bytes = QByteArray();
        r.outOfMemory = true;
        r.reason = QStringLiteral("не хватает памяти, чтобы прочитать файл (") +
                   byteCount(st.st_size) + QLatin1Char(')');
        return r;
    }
    r.ok = true;
    return r;
}

// Writes all of `bytes` to `fd`; 0, or the error of the write that failed.
inline int writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

// Replaces the content of `path` (a file the user chose) by `bytes` as one
// step: written whole under a temporary name beside it, then renamed over
// it. A write that fails part-way (a full disk, the file size limit) leaves
// the old file as it was. Saving through a link updates the link's target,
// and creates it when the link points at nothing yet: the link stays.
// What exists and is no regular file (a device, a FIFO, a folder) is left
// alone: renaming over it would replace, say, /dev/null. "" when saved,
// otherwise the reason.
inline QString replaceFile(const QString& path, const QByteArray& bytes, quint64 random)
{
    // Followed by hand: realpath() fails on a link whose target is missing,
    // and renaming over the link itself would lose it.
    QString target = path;
    struct stat st {};
    for (int hops = 0;; ++hops) {
        const QByteArray at = target.toLocal8Bit();
        if (::lstat(at.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == 40)
            return systemReason(ELOOP);
        char to[PATH_MAX];
        const ssize_t n = ::readlink(at.constData(), to, sizeof to);
        if (n < 0 || n == ssize_t(sizeof to))
            return systemReason(n < 0 ? errno : ENAMETOOLONG);
        const QString next = QString::fromLocal8Bit(to, qsizetype(n));
        const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
        target =
            next.startsWith(QLatin1Char('/')) || slash < 0 ? next : target.left(slash + 1) + next;
    }
    if (::stat(target.toLocal8Bit().constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? QStringLiteral("это папка, а не файл")
                                   : QStringLiteral("это не обычный файл");
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : target.left(slash + 1);
    const QString base = slash < 0 ? target : target.mid(slash + 1);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0;
         ++attempt, random = random * 6364136223846793005ULL + 1442695040888963407ULL) {
        temp = (folder + QLatin1Char('.') + base + QLatin1Char('.') + QString::number(random, 16) +
                QStringLiteral(".tmp"))
                   .toLocal8Bit();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return systemReason(errno);
    }
    if (fd < 0)
        return systemReason(EEXIST);
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::stat(target.toLocal8Bit().constData(), &st) == 0)
        ::chmod(temp.constData(), st.st_mode & 07777); // the saved file keeps its mode
    if (error == 0 && ::rename(temp.constData(), target.toLocal8Bit().constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        return systemReason(error);
    }
    return {};
}

// replaceFile under a random temporary name: how every file the user saves
// is written.
inline QString saveFile(const QString& path, const QByteArray& bytes)
{
    return replaceFile(path, bytes, QRandomGenerator::global()->generate64());
}

// Whether process `pid` still runs (a temporary file named after it is then
// still its own).
inline bool processRuns(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A picture name from the catalog names a file directly in the program's
// picture folder: no folder, no "..", not empty. The window, the catalog
// check and the report all ask this.
inline bool isPictureFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QChar(0));
}

} // namespace vindral::files

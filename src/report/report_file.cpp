/*
 * Builds a report in memory and puts it into a folder under a name that was free at that moment.
 * The bytes go first to a hidden temporary file in the same folder, are flushed to disk, and only
 * then get the final name, so a reader of that name finds a complete document. The final name
 * comes from the cleaned title, the time and the format's suffix, with a number added when it is
 * taken. A separate clean-up deletes temporary files left by writers that stopped midway; it
 * recognises them by the prefix, process id and suffix that the writer puts in the name.
 */
#include "report/report_file.h"

#include "files/files.h"
#include "report/docx.h"
#include "report/pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace vindral::report {

namespace {

bool unsafeInFileName(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return true;
    if (u >= 0x80 && u <= 0x9F)
        return true;
    // Path separators, and the characters that Windows forbids in file names.
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

// Strips spaces and dots from both ends, so a title cannot yield a hidden name or a relative one
// such as "..". A string of nothing else comes back empty, because both loops stop where start
// meets end.
QString trimBlanksAndDots(QString s)
{
    auto edge = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('.'); };
    qsizetype start = 0, end = s.size();
    while (start < end && edge(s[start]))
        ++start;
    while (end > start && edge(s[end - 1]))
        --end;
    return s.mid(start, end - start);
}

// The number goes before the last dot, which belongs to the suffix even if the title has dots of
// its own: "a.b.pdf" with 2 gives "a.b (2).pdf". The name must contain a dot.
QString numbered(const QString& name, int n)
{
    if (n <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")") +
           name.mid(dot);
}

// The writer and the clean-up both rely on these two, so a change here leaves older temporary
// files unrecognised.
const QString kPartPrefix = QStringLiteral(".vindral-report-");
const QString kPartSuffix = QStringLiteral(".part");

// ".vindral-report-<process>-<random>.part": the process id tells a later
// start-up whether the writer still runs.
QString partFileName(quint64 random)
{
    return kPartPrefix + QString::number(::getpid()) + QLatin1Char('-') +
           QString::number(random, 16).rightJustified(16, QLatin1Char('0')) + kPartSuffix;
}

} // namespace

void removeLeftoverParts(const QString& folder)
{
    const QDir dir(folder);
    // The names begin with a dot, so without QDir::Hidden the listing would skip them.
    const QStringList names =
        dir.entryList({kPartPrefix + QLatin1Char('*') + kPartSuffix}, QDir::Files | QDir::Hidden);
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const QString& name : names) {
        // What stays is "<process>-<random>"; the part before the first dash is the process id. If
        // it is not a number, ok is false and the file's age no longer protects it.
        const QString middle =
            name.mid(kPartPrefix.size(), name.size() - kPartPrefix.size() - kPartSuffix.size());
        bool ok = false;
        const qint64 pid = middle.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || !info.isFile() || info.ownerId() != ::geteuid())
            continue;
        // A writer that still runs keeps its file; a day-old one is no
        // writer's whatever its number says.
        if (ok && files::processRuns(pid) && info.lastModified().toUTC() > dayAgo)
            continue;
        QFile::remove(info.filePath());
    }
}

QString reportFileName(const QString& title, const QDateTime& when, ReportFormat format)
{
    QString t;
    // Direction marks, a byte-order mark and other invisible format characters
    // would make a name that looks like another one, or reads backwards.
    QString visible;
    for (const QChar c : title)
        if (c.category() != QChar::Other_Format)
            visible += c;
    // Tabs and line breaks become single spaces here, before the loop below could turn them into
    // underscores.
    const QString simple = visible.simplified();
    for (qsizetype i = 0; i < simple.size(); ++i) {
        const QChar c = simple[i];
        if (c.isSurrogate()) {
            // A character beyond U+FFFF takes two QChars and is copied whole; half a pair has no
            // valid encoding and becomes an underscore.
            const bool pair =
                c.isHighSurrogate() && i + 1 < simple.size() && simple[i + 1].isLowSurrogate();
            if (pair) {
                t += c;
                t += simple[++i];
            } else {
                t += QLatin1Char('_');
            }
            continue;
        }
        t += unsafeInFileName(c) ? QLatin1Char('_') : c;
    }
    t = trimBlanksAndDots(t);
    if (t.size() > kMaxTitleChars) {
        // The limit counts UTF-16 units. If the last unit kept is the first half of a pair, it
        // goes too; the cut can also expose a blank or dot at the end, hence the second trim.
        qsizetype cut = kMaxTitleChars;
        if (t[cut - 1].isHighSurrogate())
            --cut;
        t = trimBlanksAndDots(t.left(cut));
    }
    if (t.isEmpty())
        t = QStringLiteral("Отчет");
    // The time uses dashes because a colon is among the characters replaced above.
    return t + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
           QLatin1Char('.') + suffixOf(format);
}

WrittenReport writeReport(const ReportDocument& doc, const QString& programDir,
                          const QString& folder, const QDateTime& when, ReportFormat format)
{
    WrittenReport result;
    const Package package = buildDocument(format, doc, programDir, when);
    // Copied before the check, so a failed result also reports its picture problems.
    result.missingPictures = package.missingPictures;
    result.pictureProblems = package.pictureProblems;
    if (package.bytes.isEmpty()) {
        result.error = QStringLiteral("Не удалось составить документ отчета: ") + package.error;
        return result;
    }

    const QDir dir(folder);
    const QString shownFolder = QDir::toNativeSeparators(dir.absolutePath());
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("Не удалось создать папку для отчета ") + shownFolder;
        return result;
    }

    // A temporary name of our own, created new and never through a link:
    // nobody else's file is touched.
    QString temp;
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir.absoluteFilePath(partFileName(QRandomGenerator::global()->generate64()));
        // O_EXCL makes an existing name fail with EEXIST, and only that error is worth another
        // random name. The mode 0666 is narrowed by the process's umask.
        fd = ::open(QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0) {
        result.error = QStringLiteral("Не удалось создать файл отчета в папке ") + shownFolder +
                       QStringLiteral(": ") + files::systemReason(openError);
        return result;
    }

    int writeError = files::writeAll(fd, package.bytes);
    // Flushed before the rename, so that a crash cannot leave the final name on unwritten data.
    // The first error is the one kept, and the descriptor is closed in either case.
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    const QByteArray tempName = QFile::encodeName(temp);
    if (writeError != 0) {
        ::unlink(tempName.constData());
        result.error = QStringLiteral("Не удалось записать файл отчета в папке ") + shownFolder +
                       QStringLiteral(": ") + files::systemReason(writeError);
        return result;
    }

    // Publishing never replaces nor follows anything at the final name: a
    // name in use, or a link planted there, takes the next number.
    const QString base = reportFileName(doc.title, when, format);
    int publishError = 0;
    // The first try is the plain name, then " (2)" up to " (1000)". Trying the rename itself,
    // instead of checking for the name first, leaves no gap for another process to take it.
    for (int n = 1; n <= 1000; ++n) {
        const QString target = dir.absoluteFilePath(numbered(base, n));
        const QByteArray targetName = QFile::encodeName(target);
        int e = 0;
        if (::renameat2(AT_FDCWD, tempName.constData(), AT_FDCWD, targetName.constData(),
                        RENAME_NOREPLACE) == 0) {
            result.ok = true;
        } else if (e = errno; e == EINVAL || e == ENOSYS) {
            // The file system cannot rename without replacing: a hard link
            // fails on a taken name just the same.
            if (::link(tempName.constData(), targetName.constData()) == 0) {
                ::unlink(tempName.constData());
                result.ok = true;
            } else {
                e = errno;
            }
        }
        if (result.ok) {
            result.file = target;
            return result;
        }
        // Only a taken name moves on to the next number. If all are taken, publishError stays 0
        // and selects the message below that says so.
        if (e != EEXIST) {
            publishError = e;
            break;
        }
    }
    ::unlink(tempName.constData());
    result.error = QStringLiteral("Не удалось дать имя файлу отчета в папке ") + shownFolder +
                   (publishError ? QStringLiteral(": ") + files::systemReason(publishError)
                                 : QStringLiteral(": все имена заняты"));
    return result;
}

} // namespace vindral::report

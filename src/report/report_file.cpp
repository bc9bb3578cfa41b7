#include "report/report_file.h"

#include "report/docx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

namespace vindral::report {

namespace {

bool unsafeInFileName(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return true;
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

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

QString numbered(const QString& name, int n)
{
    if (n <= 1)
        return name;
    const QString stem = name.chopped(5); // ".docx"
    return QStringLiteral("%1 (%2).docx").arg(stem).arg(n);
}

// Writes all of `bytes`; false at the first failing write.
bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString reportFileName(const QString& title, const QDateTime& when)
{
    QString t;
    const QString simple = title.simplified();
    for (qsizetype i = 0; i < simple.size(); ++i) {
        const QChar c = simple[i];
        if (c.isSurrogate()) {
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
        qsizetype cut = kMaxTitleChars;
        if (t[cut - 1].isHighSurrogate())
            --cut;
        t = trimBlanksAndDots(t.left(cut));
    }
    if (t.isEmpty())
        t = QStringLiteral("Отчет");
    return t + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
           QStringLiteral(".docx");
}

WrittenReport writeReport(const ReportDocument& doc, const QString& programDir,
                          const QString& folder, const QDateTime& when)
{
    WrittenReport result;
    const Package package = buildDocx(doc, programDir, when);
    result.missingPictures = package.missingPictures;
    if (package.bytes.isEmpty()) {
        result.error = QStringLiteral("Не удалось составить документ отчета: ") + package.error;
        return result;
    }

    const QDir dir(folder);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("Не удалось создать папку для отчета ") +
                       QDir::toNativeSeparators(dir.absolutePath());
        return result;
    }

    // A temporary name of our own, created new: nobody else's file is touched.
    QFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".vindral-report-%1.part")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        temp.setFileName(dir.absoluteFilePath(name));
        if (temp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!temp.exists())
            break;
    }
    if (!temp.isOpen()) {
        result.error = QStringLiteral("Не удалось создать файл отчета в папке ") +
                       QDir::toNativeSeparators(dir.absolutePath()) + QStringLiteral(": ") +
                       temp.errorString();
        return result;
    }

    bool written = writeAll(temp, package.bytes) && temp.flush();
    written = written && ::fsync(temp.handle()) == 0;
    const QString writeError = temp.errorString();
    temp.close();
    written = written && temp.error() == QFileDevice::NoError;
    if (!written) {
        temp.remove();
        result.error = QStringLiteral("Не удалось записать файл отчета в папке ") +
                       QDir::toNativeSeparators(dir.absolutePath()) + QStringLiteral(": ") +
                       writeError;
        return result;
    }

    // Renaming never replaces a file: a name in use takes the next number.
    const QString base = reportFileName(doc.title, when);
    for (int n = 1; n <= 1000; ++n) {
        const QString target = dir.absoluteFilePath(numbered(base, n));
        if (QFile::rename(temp.fileName(), target)) {
            result.ok = true;
            result.file = target;
            return result;
        }
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
            break;
    }
    QFile::remove(temp.fileName());
    result.error = QStringLiteral("Не удалось дать имя файлу отчета в папке ") +
                   QDir::toNativeSeparators(dir.absolutePath());
    return result;
}

} // namespace vindral::report

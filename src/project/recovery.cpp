/*
 * Turns each leftover recovery copy into a question and carries out the answer. A copy is read
 * once to describe it, just before its question is asked, and again by the session if it is to be
 * restored. The loop ends at the first copy restored; after a failed restore, a refusal or a
 * postponement it goes on to the next.
 */
#include "project/recovery.h"

#include "project/file.h"

#include <QFile>
#include <QFileInfo>

namespace vindral::project {

RecoveryCopy describeRecovery(const QString& path)
{
    RecoveryCopy c;
    c.path = path;
    // Taken from the file system, so that even a copy that cannot be read has its time in the
    // question.
    c.written = QFileInfo(path).lastModified();
    const Read read = readFile(path);
    if (read.project) {
        c.readable = true;
        c.name = read.project->name;
        c.file = read.recoveryOf;
    }
    // An unnamed project from dir/house.vindral is called "house". An unreadable copy has neither
    // name nor file and ends as «Новый объект».
    if (c.name.isEmpty())
        c.name = c.file.isEmpty() ? QString("Новый объект") : QFileInfo(c.file).completeBaseName();
    return c;
}

QString recoveryQuestion(const RecoveryCopy& copy, int index, int count)
{
    QString text = count > 1 ? QString("Прошлые сеансы программы завершились, не сохранив "
                                       "изменения %1 объектов. Копия %2 из %3: объект «%4»")
                                   .arg(count)
                                   .arg(index + 1)
                                   .arg(count)
                                   .arg(copy.name)
                             : QString("Прошлый сеанс программы завершился, не сохранив "
                                       "изменения объекта «%1»")
                                   .arg(copy.name);
    if (!copy.file.isEmpty())
        text += QString(" (файл %1)").arg(copy.file);
    if (copy.written.isValid())
        text += QString(", копия от %1").arg(copy.written.toString("dd.MM.yyyy HH:mm"));
    if (!copy.readable)
        text += " (копия повреждена или не читается)";
    text += ". Восстановить их?";
    // Of three copies the first two questions carry this sentence; the last has none after it.
    if (index + 1 < count)
        text += " Если восстановить эту копию, остальные будут предложены при следующем запуске.";
    return text;
}

bool offerRecoveries(Session& session, const QStringList& copies,
                     const std::function<RecoveryAnswer(const QString& question)>& ask,
                     const std::function<void(const QString& message)>& tell)
{
    for (int i = 0; i < copies.size(); ++i) {
        const QString& path = copies[i];
        switch (ask(recoveryQuestion(describeRecovery(path), i, int(copies.size())))) {
        case RecoveryAnswer::Restore: {
            QString error;
            if (session.restoreRecovery(path, &error)) {
                // Removed only after the session holds the project: done earlier, a failed restore
                // would lose the work.
                QFile::remove(path);
                return true;
            }
            tell(error + " Копия сохранена и будет предложена при следующем запуске.");
            break;
        }
        case RecoveryAnswer::Decline:
            QFile::remove(path);
            break;
        case RecoveryAnswer::Later:
            break;
        }
    }
    return false;
}

} // namespace vindral::project

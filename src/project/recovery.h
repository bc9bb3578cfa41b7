#pragma once
// The recovery copies that sessions ended without saving left: at start-up
// each is offered in turn, and only a copy the user declines is deleted.

#include "project/session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace vindral::project {

enum class RecoveryAnswer {
    Restore, // «Восстановить»
    Decline, // «Не восстанавливать»: the copy is deleted
    Later,   // «Спросить позже», or the question closed: the copy stays
};

// What the question names: the copy's project, its file, when it was written.
struct RecoveryCopy {
    QString path;
    QString name; // the project's name, else its file's, else «Новый объект»
    QString file; // the project's file, "" for a project never saved
    QDateTime written;
    bool readable = false;
};
RecoveryCopy describeRecovery(const QString& path);

// The question about copy `index` (0-based) of `count`.
QString recoveryQuestion(const RecoveryCopy& copy, int index, int count);

// Offers `copies` (newest first) one by one until one is restored: a
// declined copy is deleted, a restored one is deleted once it is the
// session's project, a copy that fails to restore stays (`tell` shows why),
// and the rest stay for the next start. True when a copy was restored.
bool offerRecoveries(Session& session, const QStringList& copies,
                     const std::function<RecoveryAnswer(const QString& question)>& ask,
                     const std::function<void(const QString& message)>& tell);

} // namespace vindral::project

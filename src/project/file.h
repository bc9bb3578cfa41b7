#pragma once
// The project file: JSON in UTF-8, extension .vindral. Catalog entries are
// kept by their names, never by row or index; fields a reader does not know
// are ignored, so that an older program reads what a newer one adds within
// the same format version.

#include "project/project.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vindral::project {

inline constexpr int kFormatVersion = 3;
inline constexpr char kFormatName[] = "vindral-project";
inline constexpr char kExtension[] = "vindral";
inline constexpr char kMimeType[] = "application/x-vindral-project";
// What the file choosers offer.
inline constexpr char kFileFilter[] = "Объект Vindral (*.vindral)";

QByteArray toJson(const Project& p);
// One room as the file writes it, and its parts.
QJsonObject roomJson(const Room& room);
QJsonObject groupJson(const Group& group);
QJsonObject verdictJson(const Verdict& verdict);
QJsonObject acousticResultJson(const AcousticResult& result);

// The largest project file read: some 10^6 rooms.
inline constexpr qint64 kMaxFileBytes = 2LL * 1024 * 1024 * 1024;

struct Read {
    std::optional<Project> project; // nothing when the file cannot be used
    QString error;                  // then: names the file and what is wrong
    bool outOfMemory = false;       // the error is that the memory cannot hold it
    QString recoveryOf;             // a recovery copy: the file it stands for
};

// `fileName` names the file in the messages. A damaged document (not JSON,
// cut short, a field missing or of the wrong kind) gives nothing but the
// message; so does a newer format version, naming both versions.
Read fromJson(const QByteArray& bytes, const QString& fileName);
// The same read with the whole document as one tree, as fromJson reads what
// it cannot take room by room; for checks that the two agree.
Read fromJsonTree(const QByteArray& bytes, const QString& fileName);
// Reads only a regular file of at most kMaxFileBytes: a FIFO, a device or a
// folder is refused at once, with the reason.
Read readFile(const QString& path);

// Writes the whole file or nothing: a writer stopped at any moment leaves
// the old file or the new one, and a target that is no regular file (a
// device, a FIFO) is refused. False with `error` naming the file and the
// reason. `recoveryOf`: written as a recovery copy of that file.
bool writeFile(const Project& p, const QString& path, QString* error,
               const QString* recoveryOf = nullptr);

} // namespace vindral::project

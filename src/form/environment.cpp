/*
 * Finds the program's real folder through any links, falling back on the given path when the file
 * is missing.
 */
#include "form/environment.h"

#include <QFileInfo>

namespace vindral {

QString programDirOf(const QString& executablePath)
{
    const QFileInfo file(executablePath);
    const QString real = file.canonicalFilePath(); // links resolved; "" when missing
    return real.isEmpty() ? file.absolutePath() : QFileInfo(real).absolutePath();
}

} // namespace vindral

#include "form/reporting.h"

#include "form/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>

#include <sys/stat.h>
#include <unistd.h>

namespace vindral::reporting {

// A session folder is usable while it is a real folder of ours that nobody
// else may enter: a folder someone made or changed at its name is not used.
bool privateFolder(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// A session folder is made anew when it vanished or is no longer private.
QString reportFolder(Window& w)
{
    const QString& given = w.environment().reportDir;
    if (!given.isEmpty())
        return given;
    static QString session;
    if (!session.isEmpty() && privateFolder(session))
        return session;
    session.clear();
    // A temporary folder that does not exist reads as "": never the
    // current folder.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return {};
    QTemporaryDir made(QDir(temp).filePath(kSessionPrefix + QString::number(::getpid()) +
                                           QStringLiteral("-XXXXXX")));
    if (!made.isValid() || !privateFolder(made.path()))
        return {};
    made.setAutoRemove(false); // the word processor opens the files after we return
    session = made.path();
    return session;
}

namespace {
const QString kSelectionChartsKey = QStringLiteral("report/selectionCharts");
}

bool selectionCharts(const Window& w)
{
    // Reading the settings changes nothing of the window.
    if (const SettingsStore* store = const_cast<Window&>(w).environment().settings)
        if (const QVariant v = store->value(kSelectionChartsKey); v.isValid())
            return v.toBool();
    return w.state().report.selectionCharts;
}

void setSelectionCharts(Window& w, bool on)
{
    w.state().report.selectionCharts = on;
    if (SettingsStore* store = w.environment().settings)
        store->setValue(kSelectionChartsKey, on);
}

} // namespace vindral::reporting

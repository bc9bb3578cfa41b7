#include "qtdialogs.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vindral {

void QtDialogs::message(const QString& title, const QString& text)
{
    if (before_)
        before_();
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::open(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

bool DesktopDocumentOpener::openDocument(const QString& file)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener starts even when no program takes .docx files and
    // then fails out of sight: ask first whether one is set.
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (!xdgMime.isEmpty()) {
        QProcess query;
        query.start(xdgMime,
                    {"query", "default",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.document"});
        if (query.waitForFinished(5000) && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace vindral

#include "qtdialogs.h"

#include <QDesktopServices>
#include <QMessageBox>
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

} // namespace vindral

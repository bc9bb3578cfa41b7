// The desktop's message boxes and browser hand-off.
#include "qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Receives addresses in place of a browser. QDesktopServices calls its handler by slot name
// through the meta-object, hence the QObject base, Q_OBJECT and the moc include at the end of the
// file.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(QtDialogs, ShowsAModalMessageWithTitleTextAndOneButton)
{
    vindral::QtDialogs dialogs;
    bool mirrored = false;
    dialogs.setBeforeMessage([&] { mirrored = true; });
    QString title, text;
    int buttons = -1;
    bool modal = false;
    // message() blocks in the box's own event loop until the box is closed. The zero timer is
    // queued before the call and fires inside that loop, where it reads the box and presses OK;
    // without that click the test would hang.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed ASSERT here leaves only the lambda; the test body goes on.
        ASSERT_TRUE(box);
        modal = true;
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.message("Схема Б", "Текст <b>как есть</b>");
    EXPECT_TRUE(mirrored);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Схема Б");
    EXPECT_EQ(text, "Текст <b>как есть</b>");
    EXPECT_EQ(buttons, 1);
}

TEST(QtDialogs, HandsWebAddressesToTheDesktop)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    vindral::QtDialogs dialogs;
    // A fixed answer keeps the result independent of the browser installed on the machine.
    dialogs.setBrowserCheck([](const QString&) { return true; });
    dialogs.open("http://example.test/?page_id=4543");
    // The handler is global to the process and points at a local object, so it is removed before
    // the ASSERT below can leave the test.
    QDesktopServices::unsetUrlHandler("http");
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), "http://example.test/?page_id=4543");
}

// With no program for web addresses, a warning names the address, which
// can be selected and copied.
TEST(QtDialogs, AnAddressNoProgramOpensIsShownToCopy)
{
    vindral::QtDialogs dialogs;
    dialogs.setBrowserCheck([](const QString&) { return false; });
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextInteractionFlags flags;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        text = box->text();
        icon = box->icon();
        flags = box->textInteractionFlags();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.open("http://example.test/page");
    EXPECT_TRUE(text.endsWith("http://example.test/page")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(flags & Qt::TextSelectableByMouse);
}

// The yes-or-no question before an edit, with its standard icon; the
// Russian texts of the buttons come from the translator the program loads.
TEST(QtDialogs, ConfirmAsksYesOrNo)
{
    vindral::QtDialogs dialogs;
    for (const bool yes : {true, false}) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A single shot fires once, so each turn queues its own click: Yes must make confirm()
        // return true, No false.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            icon = box->icon();
            EXPECT_EQ(box->buttons().size(), 2);
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.confirm("Очистить журнал", "Удалить все строки?"), yes);
        EXPECT_EQ(icon, QMessageBox::Question);
    }
}

#include "test_dialogs.moc"

// vindral-screenshot PROGRAM-FOLDER STEP...
//
// Opens the main window on a program folder (A/b and jpg/ inside) and runs the
// steps in order, each as a user's event on the widget of that name:
//   click:NAME            button, option, check box or link
//   choose:NAME=ENTRY     combo box entry (ENTRY "#3" is the entry at index 3)
//   type:NAME=TEXT        replaces the text of a text box as if typed
//   select:NAME=ROW       list box row
//   shot:FILE.png         saves a picture of the window
//   dtype:NAME=TEXT       types TEXT into the line edit NAME of the next dialog
//   modal:FILE.png        saves a picture of the next dialog once it is open
//                         (with the dtype steps before it done), then closes it
//   shotof:NAME=FILE.png  saves a picture of one widget or dialog (NormDialog)
//   hold:SECONDS          keeps the windows shown and working for a while
// VINDRAL_SHOT_PALETTE=dark shows the window in the Fusion style with a dark
// palette, as a dark desktop theme gives it.
// Message boxes are printed instead of shown. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include "mainwindow.h"
#include "qtdialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

class Printing : public vindral::Dialogs, public vindral::Shell, public vindral::DocumentOpener {
public:
    void message(const QString& title, const QString& text) override
    {
        QTextStream(stderr) << "message [" << title << "]: " << text << "\n";
    }
    void open(const QString& address) override
    {
        QTextStream(stderr) << "open " << address << "\n";
    }
    bool openDocument(const QString& file) override
    {
        QTextStream(stderr) << "document " << file << "\n";
        return true;
    }
};

// Steps for the next dialog, done when it opens.
QList<QPair<QString, QString>> dialogTyping;

void armDialogShot(const QString& file)
{
    QTimer::singleShot(300, [file] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTextStream(stderr) << "no dialog open for " << file << "\n";
            return;
        }
        for (const auto& [name, text] : dialogTyping)
            if (auto* edit = dialog->findChild<QLineEdit*>(name)) {
                edit->selectAll();
                edit->insert(text);
            }
        dialogTyping.clear();
        QTimer::singleShot(100, [dialog, file] {
            QTextStream(stderr) << (dialog->grab().save(file) ? "saved " : "cannot save ") << file
                                << "\n";
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
        });
    });
}

bool run(vindral::MainWindow& window, const QString& step)
{
    QTextStream err(stderr);
    const int colon = step.indexOf(':');
    const QString verb = step.left(colon);
    const QString rest = step.mid(colon + 1);
    const int eq = rest.indexOf('=');
    const QString name = eq < 0 ? rest : rest.left(eq);
    const QString value = eq < 0 ? QString() : rest.mid(eq + 1);
    if (verb == "hold") { // keeps the windows up, e.g. for a picture of the whole screen
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < rest.toInt() * 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return true;
    }
    if (verb == "shot") {
        window.mirror();
        if (!window.grab().save(rest)) {
            err << "cannot save " << rest << "\n";
            return false;
        }
        err << "saved " << rest << "\n";
        return true;
    }
    if (verb == "modal") {
        armDialogShot(rest);
        return true;
    }
    if (verb == "dtype") {
        dialogTyping.append({name, value});
        return true;
    }
    QWidget* w = window.controlWidget(name);
    if (!w) // a widget the Form does not know: the norm button, the norm dialog's widgets
        w = window.findChild<QWidget*>(name);
    if (verb == "shotof" && w) {
        window.mirror();
        QApplication::processEvents();
        if (!w->grab().save(value)) {
            err << "cannot save " << value << "\n";
            return false;
        }
        err << "saved " << value << "\n";
        return true;
    }
    if (!w) {
        err << "no control " << name << "\n";
        return false;
    }
    if (verb == "click") {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->click();
        } else {
            const QPointF p(2, 2);
            QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &release);
        }
        return true;
    }
    if (verb == "choose") {
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box)
            return false;
        const int i = value.startsWith('#') ? value.mid(1).toInt() : box->findText(value);
        if (i < 0 || i >= box->count()) {
            err << name << " has no entry " << value << "\n";
            return false;
        }
        emit box->activated(i);
        return true;
    }
    if (verb == "type") {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit)
            return false;
        edit->selectAll();
        edit->insert(value);
        return true;
    }
    if (verb == "select") {
        auto* list = qobject_cast<QAbstractItemView*>(w);
        if (!list)
            return false;
        list->setCurrentIndex(list->model()->index(value.toInt(), 0));
        return true;
    }
    err << "unknown step " << step << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariable("VINDRAL_SHOT_PALETTE") == "dark") {
        QApplication::setStyle("Fusion");
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
        dark.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
        dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xc6));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
        dark.setColor(QPalette::ToolTipBase, QColor(0x24, 0x24, 0x24));
        dark.setColor(QPalette::ToolTipText, QColor(0xe6, 0xe6, 0xe6));
        dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
        QApplication::setPalette(dark);
    }
    QTranslator qtTexts; // the standard buttons read as the program shows them
    vindral::installRussianButtonTexts(qtTexts);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: vindral-screenshot PROGRAM-FOLDER STEP...\n", stderr);
        return 2;
    }
    Printing side;
    vindral::SystemClock clock;
    vindral::Form form(QDir(args[0]).absolutePath(),
                       vindral::Environment{side, side, side, clock, QString()});
    QString error;
    if (!form.startup(&error)) {
        QTextStream(stderr) << error << "\n";
        return 1;
    }
    vindral::MainWindow window(form);
    window.show();
    for (const QString& step : args.mid(1))
        if (!run(window, step))
            return 1;
    return 0;
}

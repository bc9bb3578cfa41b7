/*
 * Puts messages, questions, the save chooser and web addresses on the screen as modal Qt dialogs,
 * and hands files to the desktop's default program. Each dialog first runs the before_ hook, if
 * one is set, because exec() then blocks until the user answers. A web address is opened only when
 * a browser is known; if none is, or the opening fails, a box shows the address instead.
 * lastFolder_ carries the folder of one accepted save over to the next.
 */
#include "qtdialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace vindral {

void QtDialogs::message(const QString& title, const QString& text)
{
    if (before_)
        before_();
    const QMessageBox::Icon icon = iconOf_ ? iconOf_(title, text) : QMessageBox::Warning;
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent_);
    // Without this Qt guesses the format, and a text that looks like HTML would be rendered
    // instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool QtDialogs::confirm(const QString& title, const QString& text)
{
    if (before_)
        before_();
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and closing the box count as No, while Enter takes the default Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer QtDialogs::question(const QString& title, const QString& text)
{
    if (before_)
        before_();
    // The box starts with no standard buttons because the captions are its own. The answer is then
    // read from clickedButton(), as exec() gives no standard button code for custom ones.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton("Сохранить", QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton("Не сохранять", QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton("Отмена", QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return Answer::Save;
    if (box.clickedButton() == discard)
        return Answer::Discard;
    // The cancel button, Escape and closing the box all end here.
    return Answer::Cancel;
}

std::optional<FileChoice> QtDialogs::chooseSaveFile(const QString& title,
                                                    const QString& suggestedName,
                                                    const QStringList& filters)
{
    if (before_)
        before_();
    if (lastFolder_.isEmpty())
        lastFolder_ = QDir::homePath();
    QFileDialog dialog(parent_, title, QDir(lastFolder_).filePath(suggestedName),
                       filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the chosen kind's.
    auto suffixOf = [&](const QString& filter) {
        // For "Text (*.csv)" the part after the last "*." is "csv)", and dropping the bracket
        // leaves "csv". A filter without "*." gives no suffix, so the typed name stays as it is.
        const int star = filter.lastIndexOf("*.");
        return star < 0 ? QString() : filter.mid(star + 2).chopped(1);
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // indexOf() gives -1 when the dialog's filter is not in the list; max() turns that into 0, the
    // first filter.
    choice.filter = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    lastFolder_ = QFileInfo(choice.path).absolutePath();
    return choice;
}

namespace {

// Whether the desktop names a program for the address's scheme; yes when it
// cannot be asked.
bool desktopHasBrowser(const QString& address)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {"query", "default", "x-scheme-handler/" + QUrl(address).scheme()});
    // Only a query that finished with blank output means no browser. A failed start or a wait
    // beyond 5 seconds counts as yes.
    return !query.waitForFinished(5000) || !query.readAllStandardOutput().trimmed().isEmpty();
#else
    (void)address;
    return true;
#endif
}

} // namespace

void QtDialogs::open(const QString& address)
{
    const bool known = browserCheck_ ? browserCheck_(address) : desktopHasBrowser(address);
    if (known && QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)))
        return;
    if (before_)
        before_();
    QMessageBox box(QMessageBox::Warning, "Адрес не открыт",
                    "Ни одна программа не открывает веб-адреса: браузер не установлен или не "
                    "выбран. Адрес можно скопировать и открыть вручную:\n\n" +
                        address,
                    QMessageBox::Ok, parent_);
    box.setObjectName("UnopenedAddress");
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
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
        // A query that fails or times out does not refuse the file; it falls through to the
        // opener.
        if (query.waitForFinished(5000) && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void installRussianButtonTexts(QTranslator& texts)
{
    // If the Russian qtbase texts cannot be loaded, nothing is installed and the buttons keep
    // their former captions.
    if (texts.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&texts);
}

} // namespace vindral

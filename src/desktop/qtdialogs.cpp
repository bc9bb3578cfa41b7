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
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtDialogs::question(const QString& title, const QString& text)
{
    if (before_)
        before_();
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
    choice.filter = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    lastFolder_ = QFileInfo(choice.path).absolutePath();
    return choice;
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

void installRussianButtonTexts(QTranslator& texts)
{
    if (texts.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&texts);
}

} // namespace vindral

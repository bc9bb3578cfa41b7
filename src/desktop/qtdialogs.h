#pragma once
// The window's side effects on a desktop: message boxes, questions, the file
// chooser, the browser and the word processor.

#include "form/environment.h"

#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <functional>

namespace vindral {

class QtDialogs : public Dialogs, public Shell {
public:
    // Message boxes are centred on this window once it exists.
    void setParentWidget(QWidget* parent) { parent_ = parent; }
    // Runs before a message box opens, so that the window behind it can show
    // the state the message is about.
    void setBeforeMessage(std::function<void()> hook) { before_ = std::move(hook); }
    // The standard icon of a message's kind (a refusal warns, a note
    // informs); without it every message box warns.
    void setIconOf(std::function<QMessageBox::Icon(const QString&, const QString&)> iconOf)
    {
        iconOf_ = std::move(iconOf);
    }
    // Whether the desktop has a program for a web address; by default asks
    // the desktop's settings (xdg-mime), and an unknown answer counts as yes.
    void setBrowserCheck(std::function<bool(const QString& address)> check)
    {
        browserCheck_ = std::move(check);
    }

    void message(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text) override;
    Answer question(const QString& title, const QString& text) override;
    std::optional<FileChoice> chooseSaveFile(const QString& title, const QString& suggestedName,
                                             const QStringList& filters) override;
    void open(const QString& address) override;

private:
    QPointer<QWidget> parent_;
    std::function<void()> before_;
    std::function<QMessageBox::Icon(const QString&, const QString&)> iconOf_;
    std::function<bool(const QString&)> browserCheck_;
    QString lastFolder_; // where the file chooser opens next
};

// Hands a report file to the desktop's default application for its type.
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool openDocument(const QString& file) override;
};

// Russian texts on the standard buttons of message boxes; `texts` must live
// as long as the application.
void installRussianButtonTexts(QTranslator& texts);

} // namespace vindral

#pragma once
// The window's side effects on a desktop: message boxes and the browser.

#include "form/form.h"

#include <QPointer>
#include <QWidget>

namespace vindral {

class QtDialogs : public Dialogs, public Shell {
public:
    // Message boxes are centred on this window once it exists.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    void message(const QString& title, const QString& text) override;
    void open(const QString& address) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace vindral

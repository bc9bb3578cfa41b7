#pragma once
// The small dialogs of the project: a room's number, name and device count,
// and the project's properties.

#include "project/project.h"
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace vindral {

class RoomDialog : public QDialog {
    Q_OBJECT
public:
    RoomDialog(const QString& number, const QString& name, int count, QWidget* parent = nullptr);
    QString number() const;
    QString name() const;
    int count() const;

private:
    QLineEdit *number_ = nullptr, *name_ = nullptr;
    QSpinBox* count_ = nullptr;
};

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(const QString& name, const QString& author, const QString& note,
                     QWidget* parent = nullptr,
                     const project::SheetProperties& sheet = project::SheetProperties{});
    QString name() const;
    QString author() const;
    QString note() const;
    // The title block's fields; people without a name are left out.
    project::SheetProperties sheet() const;

private:
    QLineEdit *name_ = nullptr, *author_ = nullptr;
    QLineEdit *organisation_ = nullptr, *code_ = nullptr, *stage_ = nullptr, *date_ = nullptr;
    std::vector<std::pair<QLineEdit*, QLineEdit*>> people_;
    QPlainTextEdit* note_ = nullptr;
};

// A warning box with the program's title.
void messageBox(QWidget* parent, const QString& text);

} // namespace vindral

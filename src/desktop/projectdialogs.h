#pragma once
// The small dialogs of the project: a room's number, name and device count,
// and the project's properties.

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
                     QWidget* parent = nullptr);
    QString name() const;
    QString author() const;
    QString note() const;

private:
    QLineEdit *name_ = nullptr, *author_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
};

// A warning box with the program's title.
void messageBox(QWidget* parent, const QString& text);

} // namespace vindral

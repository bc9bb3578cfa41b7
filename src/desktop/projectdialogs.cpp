/*
 * Two modal forms that take initial values in their constructors and hand the edited ones back
 * through getters, plus a helper for warnings. The dialogs store nothing elsewhere: a caller runs
 * exec(), checks for Accepted and then reads the getters, which query the widgets directly, so the
 * dialog object must still exist at that point.
 */
#include "projectdialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vindral {

namespace {

// The box becomes a child of d, which deletes it. The connections end d's exec() with Accepted or
// Rejected, and no check of the fields runs on the way.
QDialogButtonBox* okCancel(QDialog* d)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return box;
}

} // namespace

RoomDialog::RoomDialog(const QString& number, const QString& name, int count, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Помещение");
    setObjectName("RoomDialog");
    number_ = new QLineEdit(number, this);
    number_->setObjectName("RoomNumber");
    name_ = new QLineEdit(name, this);
    name_->setObjectName("RoomName");
    count_ = new QSpinBox(this);
    count_->setObjectName("RoomCount");
    // The range must come before the value: a new spin box stops at 99, so a count of 250 would be
    // cut to 99. A count of 0 is raised to 1.
    count_->setRange(1, 100000);
    count_->setValue(count);
    auto* form = new QFormLayout;
    form->addRow("&Номер:", number_);
    form->addRow("Н&азвание:", name_);
    form->addRow("&Число воздухораспределителей:", count_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
}

QString RoomDialog::number() const
{
    return number_->text().trimmed();
}
QString RoomDialog::name() const
{
    return name_->text().trimmed();
}
int RoomDialog::count() const
{
    return count_->value();
}

PropertiesDialog::PropertiesDialog(const QString& name, const QString& author, const QString& note,
                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Свойства объекта");
    setObjectName("ProjectProperties");
    name_ = new QLineEdit(name, this);
    name_->setObjectName("ProjectName");
    author_ = new QLineEdit(author, this);
    author_->setObjectName("ProjectAuthor");
    note_ = new QPlainTextEdit(note, this);
    note_->setObjectName("ProjectNote");
    // Tab moves to the next widget instead of being typed into the note.
    note_->setTabChangesFocus(true);
    auto* form = new QFormLayout;
    form->addRow("&Название:", name_);
    form->addRow("&Автор:", author_);
    form->addRow("&Примечание:", note_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this));
    resize(420, 260);
}

QString PropertiesDialog::name() const
{
    return name_->text().trimmed();
}
QString PropertiesDialog::author() const
{
    return author_->text().trimmed();
}
// Unlike the name and the author, the note is not trimmed, so its line breaks and outer spaces
// survive.
QString PropertiesDialog::note() const
{
    return note_->toPlainText();
}

void messageBox(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, "Vindral", text);
}

} // namespace vindral

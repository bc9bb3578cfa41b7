/*
 * Builds the project's input dialogs and its warning box. A dialog copies the given values into
 * its widgets when it is made and never touches the project itself; the caller runs it and, once
 * it is accepted, reads the answers through the getters. Cancelling therefore needs no undoing.
 */
#include "projectdialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vindral {

namespace {

// The box is a child of the dialog, which deletes it, and its two signals end the dialog's exec().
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
    // The range comes before the value: a spin box starts with 0 to 99 and would cut a count of
    // 150 to 99. A count below 1 opens as 1.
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

// Outer spaces are dropped, so a field holding only blanks reads as empty.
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
                                   QWidget* parent, const project::SheetProperties& sheet)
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
    // Tab moves on to the next field instead of entering a tab character in the note.
    note_->setTabChangesFocus(true);
    auto* form = new QFormLayout;
    form->addRow("&Название:", name_);
    form->addRow("&Автор:", author_);
    form->addRow("&Примечание:", note_);
    // What the title block of the project's documents names.
    auto* block = new QGroupBox("Основная надпись документов", this);
    auto* blockForm = new QFormLayout(block);
    auto line = [&](const char* object, const QString& text) {
        auto* e = new QLineEdit(text, block);
        e->setObjectName(object);
        return e;
    };
    organisation_ = line("ProjectOrganisation", sheet.organisation);
    code_ = line("ProjectCode", sheet.code);
    stage_ = line("ProjectStage", sheet.stage);
    date_ = line("ProjectDate", sheet.date);
    blockForm->addRow("&Организация:", organisation_);
    blockForm->addRow("Обо&значение:", code_);
    blockForm->addRow("&Стадия:", stage_);
    blockForm->addRow("&Дата:", date_);
    const QString roles[] = {"Разраб.", "Проверил", "ГИП", "Н. контр.", "Утв."};
    // Rows beyond the sheet's people offer a usual role with no name. With two people given, rows
    // 1 and 2 show them and rows 3 to 5 offer "ГИП", "Н. контр." and "Утв.".
    for (int i = 0; i < 5; ++i) {
        const bool given = i < int(sheet.people.size());
        auto* role = new QLineEdit(given ? sheet.people[size_t(i)].role : roles[i], block);
        auto* who = new QLineEdit(given ? sheet.people[size_t(i)].name : QString(), block);
        role->setObjectName(QString("ProjectRole%1").arg(i + 1));
        who->setObjectName(QString("ProjectSigner%1").arg(i + 1));
        role->setMaximumWidth(110);
        auto* row = new QHBoxLayout;
        row->addWidget(role);
        row->addWidget(who, 1);
        blockForm->addRow(i == 0 ? "Подписи:" : "", row);
        // The pair stays together in row order, which is the order sheet() returns.
        people_.emplace_back(role, who);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(block);
    layout->addWidget(okCancel(this));
    resize(460, 520);
}

// Starts from an empty value and takes over only what the fields hold. The name decides whether a
// person counts, so the suggested roles alone are not stored; names in rows 1 and 3 become the
// first two entries.
project::SheetProperties PropertiesDialog::sheet() const
{
    project::SheetProperties s;
    s.organisation = organisation_->text().trimmed();
    s.code = code_->text().trimmed();
    s.stage = stage_->text().trimmed();
    s.date = date_->text().trimmed();
    for (const auto& [role, who] : people_)
        if (!who->text().trimmed().isEmpty())
            s.people.push_back({role->text().trimmed(), who->text().trimmed()});
    return s;
}

QString PropertiesDialog::name() const
{
    return name_->text().trimmed();
}
QString PropertiesDialog::author() const
{
    return author_->text().trimmed();
}
// Unlike the one-line fields the note is returned untrimmed, with its line breaks and indents.
QString PropertiesDialog::note() const
{
    return note_->toPlainText();
}

// Blocks until the user closes the box, so callers can go on as if the text had been read.
void messageBox(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, "Vindral", text);
}

} // namespace vindral

#include "sizesdialog.h"

#include "colours.h"

#include "form/numbers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vindral {

namespace {

enum Column { Size = 0, Loss, Velocity, Dtx, Distance, Level, Messages, ColumnCount };

const QColor kFits(0xdf, 0xf0, 0xd8);
const QColor kBest(0xa8, 0xd8, 0x98);

QString messagesText(const sizes::Row& r)
{
    if (r.refusal)
        return r.refusal->text;
    QStringList texts;
    for (const sizes::Message& m : r.messages)
        texts << m.text;
    return texts.join(' ');
}

} // namespace

SizesDialog::SizesDialog(Form& form, QWidget* parent)
    : QDialog(parent), form_(form), request_(sizes::defaultRequest(form))
{
    setWindowTitle("Подбор типоразмера");
    setObjectName("SizesDialog");
    auto* layout = new QVBoxLayout(this);

    const SizeEntry entry = sizeEntry(form.catalog(), form.state().selection.ModelIndex);
    auto* heading = new QLabel(this);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName("sizesHeading");
    layout->addWidget(heading);

    // The range of typed sizes; a list model has its list.
    range_ = new QGroupBox("Типоразмеры", this);
    auto* grid = new QGridLayout(range_);
    const char* const heads[3] = {"от", "до", "шаг"};
    for (int k = 0; k < 3; ++k)
        grid->addWidget(new QLabel(heads[k], range_), 0, k + 1, Qt::AlignCenter);
    const bool widthHeight = entry == SizeEntry::WidthHeight;
    const sizes::Range ranges[2] = {widthHeight ? request_.a : request_.length, request_.b};
    const char* const names[2] = {widthHeight ? "A, мм" : "Длина, мм", "B, мм"};
    for (int i = 0; i < (widthHeight ? 2 : 1); ++i) {
        grid->addWidget(new QLabel(names[i], range_), i + 1, 0);
        const double v[3] = {ranges[i].from, ranges[i].to, ranges[i].step};
        for (int k = 0; k < 3; ++k) {
            auto* edit = new QLineEdit(numbers::show(v[k], 3), range_);
            edit->setObjectName(QString("sizesRange%1%2").arg(i).arg(k));
            edit->setAccessibleName(QString(names[i]) + " " + heads[k]);
            edit->setMaximumWidth(80);
            grid->addWidget(edit, i + 1, k + 1);
            rangeEdits_[i][k] = edit;
        }
    }
    auto* calculate = new QPushButton("Рассчитать", range_);
    calculate->setObjectName("sizesCalculate");
    calculate->setAutoDefault(false);
    grid->addWidget(calculate, 1, 4);
    grid->setColumnStretch(5, 1);
    connect(calculate, &QPushButton::clicked, this, &SizesDialog::recalculate);
    range_->setVisible(entry != SizeEntry::List);
    layout->addWidget(range_);

    // The limits mark the rows at once.
    auto* limits = new QGroupBox("Ограничения", this);
    auto* row = new QHBoxLayout(limits);
    const QString velocity = QString(form.control("Lbl_Vx").caption).remove('=').simplified();
    const QString limitNames[3] = {"ΔP ≤", (velocity.isEmpty() ? "Vx" : velocity) + " ≤",
                                   "Lp(A) ≤"};
    const char* const units[3] = {"Па", "м/с", "дБА"};
    const char* const limitObjects[3] = {"sizesLimitLoss", "sizesLimitVelocity", "sizesLimitLevel"};
    for (int i = 0; i < 3; ++i) {
        row->addWidget(new QLabel(limitNames[i], limits));
        auto* edit = new QLineEdit(limits);
        edit->setObjectName(limitObjects[i]);
        edit->setAccessibleName(limitNames[i]);
        edit->setMaximumWidth(70);
        row->addWidget(edit);
        row->addWidget(new QLabel(units[i], limits));
        row->addSpacing(12);
        limitEdits_[i] = edit;
        connect(edit, &QLineEdit::textEdited, this, &SizesDialog::remark);
    }
    row->addStretch(1);
    layout->addWidget(limits);

    note_ = new QLabel(this);
    note_->setObjectName("sizesNote");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    layout->addWidget(note_);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName("sizesTable");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(false);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { chooseCurrent(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r) {
        choose_->setEnabled(r >= 0 && r < int(table_.rows.size()) && !table_.rows[r].refusal);
    });
    layout->addWidget(grid_, 1);

    auto* buttons = new QDialogButtonBox(this);
    choose_ = buttons->addButton("Выбрать типоразмер", QDialogButtonBox::AcceptRole);
    choose_->setObjectName("sizesChoose");
    choose_->setEnabled(false);
    buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
    connect(choose_, &QPushButton::clicked, this, &SizesDialog::chooseCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(860, 520);
    recalculate();
    heading->setText(table_.refusal ? QString()
                                    : QString("%1, схема %2").arg(table_.model, table_.scheme));
}

void SizesDialog::recalculate()
{
    const SizeEntry entry = sizeEntry(form_.catalog(), form_.state().selection.ModelIndex);
    QString error;
    sizes::Range* ranges[2] = {entry == SizeEntry::WidthHeight ? &request_.a : &request_.length,
                               &request_.b};
    const QString names[2] = {entry == SizeEntry::WidthHeight ? "A" : "Длина", "B"};
    const int typed = entry == SizeEntry::WidthHeight ? 2 : entry == SizeEntry::Length ? 1 : 0;
    for (int i = 0; i < typed; ++i) {
        if (!sizes::readRange(rangeEdits_[i][0]->text(), rangeEdits_[i][1]->text(),
                              rangeEdits_[i][2]->text(), names[i], ranges[i], &error)) {
            showNote(error, true);
            return;
        }
    }
    table_ = sizes::calculate(form_, request_);
    fill();
    remark();
}

bool SizesDialog::readLimits(sizes::Limits* limits, QString* error) const
{
    std::optional<double>* targets[3] = {&limits->loss, &limits->velocity, &limits->level};
    for (int i = 0; i < 3; ++i)
        if (!sizes::readLimit(limitEdits_[i]->text(), limitEdits_[i]->accessibleName(), targets[i],
                              error))
            return false;
    return true;
}

void SizesDialog::fill()
{
    grid_->clearContents();
    grid_->setRowCount(int(table_.rows.size()));
    const QString heads[ColumnCount] = {"Типоразмер",
                                        "ΔP, Па",
                                        table_.velocityName + ", м/с",
                                        "Δtx, °C",
                                        table_.distanceName + ", м",
                                        "Lp(A), дБА",
                                        "Сообщения"};
    grid_->setHorizontalHeaderLabels(QStringList(std::begin(heads), std::end(heads)));
    const bool air = table_.scheme != "-";
    for (Column c : {Velocity, Dtx, Distance})
        grid_->setColumnHidden(c, !air);
    for (int i = 0; i < int(table_.rows.size()); ++i) {
        const sizes::Row& r = table_.rows[i];
        const QString cells[ColumnCount] = {r.size,     r.loss,  r.velocity,     r.dtx,
                                            r.distance, r.level, messagesText(r)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == Messages ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : Qt::Alignment(Qt::AlignCenter));
            if (c == Messages)
                item->setToolTip(cells[c]);
            else if (c == Velocity && !r.velocityName.isEmpty())
                item->setToolTip(r.velocityName);
            else if (c == Distance && !r.distanceName.isEmpty())
                item->setToolTip(r.distanceName);
            if (r.refusal)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            grid_->setItem(i, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    for (int c = 0; c < Messages; ++c)
        grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), 70));
}

void SizesDialog::remark()
{
    if (table_.refusal) {
        showNote(*table_.refusal, true);
        return;
    }
    sizes::Limits limits;
    QString error;
    const bool limitsRead = readLimits(&limits, &error);
    if (limitsRead) {
        sizes::mark(table_, limits);
    } else {
        // A limit that is not a number lets no row pass.
        for (sizes::Row& r : table_.rows)
            r.fits = false;
        table_.best = -1;
    }
    for (int i = 0; i < grid_->rowCount(); ++i) {
        const sizes::Row& r = table_.rows[i];
        for (int c = 0; c < ColumnCount; ++c) {
            QTableWidgetItem* item = grid_->item(i, c);
            item->setBackground(i == table_.best ? kBest : r.fits ? kFits : QBrush());
            // The light greens keep a text readable on them whatever the palette.
            const bool marked = i == table_.best || r.fits;
            if (marked)
                item->setForeground(colours::readable(palette().color(QPalette::Text),
                                                      i == table_.best ? kBest : kFits));
            else
                item->setData(Qt::ForegroundRole, QVariant());
            QFont f = item->font();
            f.setBold(i == table_.best);
            item->setFont(f);
        }
    }
    if (!limitsRead)
        showNote(error, true);
    else if (table_.best >= 0)
        showNote(
            QString("Наименьший подходящий типоразмер: %1.").arg(table_.rows[table_.best].size),
            false);
    else
        showNote("Ни один типоразмер не подходит.", false);
    if (table_.best >= 0) {
        grid_->setCurrentCell(table_.best, Size);
        grid_->scrollToItem(grid_->item(table_.best, Size));
    }
}

void SizesDialog::showNote(const QString& text, bool problem)
{
    note_->setText(text);
    note_->setStyleSheet(problem ? QString("color: %1;").arg(colours::exceeded(palette()).name())
                                 : QString());
}

void SizesDialog::chooseCurrent()
{
    const int r = grid_->currentRow();
    if (r < 0 || r >= int(table_.rows.size()) || table_.rows[r].refusal)
        return;
    sizes::choose(form_, table_.rows[r]);
    accept();
}

} // namespace vindral

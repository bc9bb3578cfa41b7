#include "projectpanel.h"

#include "projectdialogs.h"

#include "form/numbers.h"
#include "normcheck/normcheck.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vindral {

namespace {

QString shown(const Shown& s, int decimals)
{
    return s.value ? numbers::show(*s.value, decimals) : s.text;
}

// A room without a model has no device; with one, the size its entry takes.
QString device(const Inputs& in)
{
    if (in.model.isEmpty())
        return "не выбран";
    const std::optional<airdist::Entry> entry = sizeEntryOf(in);
    const QString size = entry == airdist::Entry::WidthHeight
                             ? inputText(in.sizeA) + "×" + inputText(in.sizeB)
                             : engine::sizeWording(sizeGiven(in), entry);
    return (in.model + " " + size).trimmed();
}

} // namespace

QStringList ProjectPanel::headers()
{
    return {"№",          "Помещение", "Кол.",           "Воздухораспределитель",
            "Схема",      "ΔP, Па",    "Vx (Vобр), м/с", "Δtx, °C",
            "Lp(A), дБА", "Нормы",     "Состояние"};
}

QStringList ProjectPanel::rowTexts(const project::Room& r)
{
    QString scheme, loss, velocity, dtx, level, verdict, status;
    if (r.first().air) {
        scheme = !r.first().air->airMode ? QString("только ΔP")
                 : r.first().air->scheme
                     ? QString::fromUtf8(airdist::info(*r.first().air->scheme).letter)
                     : QString();
        loss = shown(r.first().air->loss, 0);
        velocity = shown(r.first().air->velocity, 2);
        if (!velocity.isEmpty() && r.first().air->velocityKind == VelocityKind::ReverseFlow)
            velocity = "Vобр " + velocity;
        if (r.first().air->dtxShown)
            dtx = shown(r.first().air->dtx, 1);
    } else if (r.first().inputs.scheme) {
        scheme = QString::fromUtf8(airdist::info(*r.first().inputs.scheme).letter);
    }
    if (r.first().acoustic)
        level = shown(r.first().acoustic->levels[8], 0);
    // A mark only where the check judged something: ▲ when any value exceeds
    // its norm, else the not-checked mark when a value with a norm is
    // missing, ✓ only when everything with a norm was within it.
    // The room's own verdicts (its total noise) with every group's.
    std::vector<project::Verdict> all = r.roomVerdicts;
    for (const project::Group& g : r.groups)
        all.insert(all.end(), g.verdicts.begin(), g.verdicts.end());
    bool exceeded = false, unchecked = false, within = false;
    for (const project::Verdict& v : all) {
        exceeded = exceeded || v.outcome == norms::outcomeKey(norms::Outcome::Exceeded);
        unchecked = unchecked || v.outcome == norms::outcomeKey(norms::Outcome::NotChecked);
        within = within || v.outcome == norms::outcomeKey(norms::Outcome::Within);
    }
    verdict = exceeded    ? QString("▲")
              : unchecked ? QString::fromUtf8(normcheck::kNotCheckedMark)
              : within    ? QString("✓")
                          : QString();
    switch (project::roomStatus(r)) {
    case project::Status::Ok:
        break;
    case project::Status::Changed:
        status = "изменено";
        break;
    case project::Status::Missing:
        status = QString::fromUtf8(project::kMissingMark);
        break;
    case project::Status::Unsized:
        status = "не подобран" + (r.first().brief.isEmpty() ? QString() : ": " + r.first().brief);
        break;
    }
    return {r.number,
            r.name,
            QString::number(r.first().count),
            device(r.first().inputs),
            scheme,
            loss,
            velocity,
            dtx,
            level,
            verdict,
            status};
}

ProjectPanel::ProjectPanel(project::Session& session, QWidget* parent)
    : QWidget(parent), session_(session)
{
    setObjectName("ProjectPanel");
    table_ = new QTableWidget(this);
    table_->setObjectName("ProjectRooms");
    table_->setAccessibleName("Помещения объекта");
    table_->setColumnCount(int(headers().size()));
    table_->setHorizontalHeaderLabels(headers());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rooms can be selected for what acts on a set (selection in one
    // go); the commands on one room act on the current one.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    // One line a room, as tight as the text allows: more rooms in sight.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { loadCurrent(); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ProjectPanel::updateButtons);

    auto key = [this](const QKeySequence& keys, void (ProjectPanel::*slot)()) {
        auto* a = new QAction(table_);
        a->setShortcuts({keys});
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, slot);
        table_->addAction(a);
    };
    // Enter loads: the table's own key handling would only move the cursor.
    // Ctrl+C copies the selected rooms: the window's own copies the journal.
    table_->installEventFilter(this);
    auto* copy = new QAction("Копировать", table_);
    copy->setObjectName("ProjectCopy");
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &ProjectPanel::copySelected);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_, &QWidget::customContextMenuRequested, this, [this, copy](const QPoint& at) {
        copy->setEnabled(!selectedRooms().empty());
        QMenu menu(this);
        menu.addAction(copy);
        menu.exec(table_->viewport()->mapToGlobal(at));
    });
    key(QKeySequence::Delete, &ProjectPanel::removeCurrent);
    key(QKeySequence(Qt::Key_F2), &ProjectPanel::editCurrent);

    auto button = [this](const QString& text, const QString& name, const QString& tip,
                         void (ProjectPanel::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    put_ = button("В объект", "ProjectPut",
                  "Текущий расчет — новым помещением или в загруженное помещение",
                  &ProjectPanel::putCurrent);
    add_ = button("Новым помещением", "ProjectAdd",
                  "Текущий расчет — новым помещением, даже когда помещение загружено",
                  &ProjectPanel::addCurrent);
    load_ = button("Загрузить", "ProjectLoad", "Загрузить помещение в окно и пересчитать (Enter)",
                   &ProjectPanel::loadCurrent);
    edit_ = button("Изменить…", "ProjectEdit", "Номер, название и число устройств (F2)",
                   &ProjectPanel::editCurrent);
    duplicate_ =
        button("Копия", "ProjectDuplicate", "Копия помещения", &ProjectPanel::duplicateCurrent);
    remove_ = button("Удалить", "ProjectRemove", "Удалить помещение (Delete)",
                     &ProjectPanel::removeCurrent);
    up_ = button("↑", "ProjectUp", "Выше", &ProjectPanel::moveCurrentUp);
    down_ = button("↓", "ProjectDown", "Ниже", &ProjectPanel::moveCurrentDown);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {put_, add_, load_, edit_, duplicate_, remove_, up_, down_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(table_, 1);
    refresh();
}

QSize ProjectPanel::sizeHint() const
{
    // Tall enough for the rooms of a usual floor; the dock may give less.
    constexpr int kRoomsInSight = 12;
    QSize hint = QWidget::sizeHint();
    const int table = table_->horizontalHeader()->sizeHint().height() +
                      kRoomsInSight * table_->verticalHeader()->defaultSectionSize() +
                      2 * table_->frameWidth();
    hint.setHeight(hint.height() - table_->sizeHint().height() + table);
    return hint;
}

bool ProjectPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copySelected();
        event->accept();
        return true;
    }
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            loadCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int ProjectPanel::currentRoom() const
{
    const std::vector<int> rows = selectedRooms();
    if (rows.empty())
        return -1;
    const int current = table_->currentRow();
    return std::find(rows.begin(), rows.end(), current) != rows.end() ? current : rows.front();
}

std::vector<int> ProjectPanel::selectedRooms() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ProjectPanel::selectRoom(int index)
{
    if (index >= 0 && index < table_->rowCount())
        table_->selectRow(index);
    else
        table_->clearSelection();
}

QString ProjectPanel::selectedText() const
{
    const std::vector<int> rows = selectedRooms();
    if (rows.empty())
        return {};
    // A tab or line break inside a name would split its cell.
    auto line = [](QStringList cells) {
        for (QString& c : cells)
            c.replace(QRegularExpression("[\\t\\r\\n]+"), " ");
        return cells.join('\t');
    };
    QStringList lines{line(headers())};
    const auto& rooms = session_.project().rooms;
    for (int i : rows)
        lines << line(rowTexts(rooms[size_t(i)]));
    return lines.join('\n') + '\n';
}

void ProjectPanel::copySelected()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ProjectPanel::refresh()
{
    const int selected = currentRoom();
    const auto& rooms = session_.project().rooms;
    table_->setRowCount(int(rooms.size()));
    for (int i = 0; i < int(rooms.size()); ++i) {
        const project::Room& r = rooms[size_t(i)];
        const QStringList texts = rowTexts(r);
        QString tip;
        if (!project::roomChange(r).isEmpty())
            tip = project::roomChange(r);
        for (const project::Verdict& v : r.roomVerdicts)
            tip += (tip.isEmpty() ? "" : "\n") + v.quantity + ": " + v.text;
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = table_->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                table_->setItem(i, c, item);
            }
            item->setText(texts[c]);
            item->setToolTip(c >= 9 ? tip : QString());
            QFont f = item->font();
            f.setBold(i == session_.loadedRoom());
            item->setFont(f);
            item->setTextAlignment(c == 1 || c == 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignCenter);
        }
    }
    table_->resizeColumnsToContents();
    // Sized to its contents, the last column stretches again only when told.
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    selectRoom(std::min(selected, int(rooms.size()) - 1));
    updateButtons();
}

void ProjectPanel::updateButtons()
{
    const int i = currentRoom();
    const int n = int(session_.project().rooms.size());
    const int loaded = session_.loadedRoom();
    put_->setText(
        loaded >= 0 ? QString("В объект (%1)").arg(session_.project().rooms[size_t(loaded)].number)
                    : QString("В объект"));
    add_->setEnabled(loaded >= 0);
    for (QPushButton* b : {load_, edit_, duplicate_, remove_})
        b->setEnabled(i >= 0);
    up_->setEnabled(i > 0);
    down_->setEnabled(i >= 0 && i + 1 < n);
}

void ProjectPanel::putCurrent()
{
    // A refused put keeps the selection.
    if (const int i = session_.put(); i >= 0)
        selectRoom(i);
}

void ProjectPanel::addCurrent()
{
    if (const int i = session_.add(); i >= 0)
        selectRoom(i);
}

void ProjectPanel::loadCurrent()
{
    const int i = currentRoom();
    if (i < 0)
        return;
    QString error;
    if (!session_.load(i, &error)) {
        emit windowChanged();
        if (!error.isEmpty()) // empty: the user kept the window as it was
            messageBox(this, error);
        return;
    }
    emit windowChanged();
    selectRoom(i);
}

void ProjectPanel::editCurrent()
{
    const int i = currentRoom();
    if (i < 0)
        return;
    const project::Room& r = session_.project().rooms[size_t(i)];
    RoomDialog dialog(r.number, r.name, r.first().count, this);
    if (dialog.exec() == QDialog::Accepted) {
        session_.rename(i, dialog.number(), dialog.name(), dialog.count());
        emit windowChanged(); // a loaded room's new levels
    }
    selectRoom(i);
}

void ProjectPanel::duplicateCurrent()
{
    selectRoom(session_.duplicate(currentRoom()));
}

void ProjectPanel::removeCurrent()
{
    const int i = currentRoom();
    session_.remove(i);
    selectRoom(std::min(i, int(session_.project().rooms.size()) - 1));
}

void ProjectPanel::moveCurrentUp()
{
    const int i = currentRoom();
    if (session_.moveUp(i))
        selectRoom(i - 1);
}

void ProjectPanel::moveCurrentDown()
{
    const int i = currentRoom();
    if (session_.moveDown(i))
        selectRoom(i + 1);
}

} // namespace vindral

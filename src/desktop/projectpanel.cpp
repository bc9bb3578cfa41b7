/*
 * Shows the project's rooms in a table and, under or beside it, the selected room's device groups,
 * noise table and noise chart. The panel keeps no copy of the project: table rows are indices into
 * session_.project().rooms and each fill reads them anew. refresh() fills the rooms and ends in
 * refreshRoom(), which fills the tabs; updateButtons() derives what is enabled from the selection
 * and the session. The commands take the current indices, call the session, then put the selection
 * where the result is. Fills run under filling_ or a signal blocker, so that they are not taken
 * for the user's edits.
 */
#include "projectpanel.h"

#include "colours.h"
#include "octavechartview.h"
#include "projectdialogs.h"

#include "form/numbers.h"
#include "project/roomnoise.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vindral {

namespace {

// The number wins when there is one; the text stands in its place otherwise and may be empty,
// which callers use to leave a cell blank.
QString shown(const Shown& s, int decimals)
{
    return s.value ? numbers::show(*s.value, decimals) : s.text;
}

// A room without a model has no device; with one, the size its entry takes.
QString device(const Inputs& in)
{
    if (in.model.isEmpty())
        return "не выбран";
    // How the size is written depends on how the model takes it: an entry by width and height
    // shows both sides as entered, such as 300×150, and other entries get their wording from the
    // engine.
    const std::optional<airdist::Entry> entry = sizeEntryOf(in);
    const QString size = entry == airdist::Entry::WidthHeight
                             ? inputText(in.sizeA) + "×" + inputText(in.sizeB)
                             : engine::sizeWording(sizeGiven(in), entry);
    // Trimmed because the size may be empty, and the joining space would then trail the model's
    // name.
    return (in.model + " " + size).trimmed();
}

// A role's flow in the room; nothing when the room has no group of that role.
QString roleText(const project::Room& r, project::Role role)
{
    // The loop only asks whether the role occurs; the figure is roleFlow() for the whole room, so
    // the first match is enough. A blank cell thus means no such group, while a group with no flow
    // still shows a number.
    for (const project::Group& g : r.groups)
        if (g.role == role)
            return numbers::show(project::roleFlow(r, role), 0);
    return QString();
}

// The editors of the groups table: the role from its three names, the count
// from 1 on.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The role and count columns get editors that cannot hold a wrong value; the other columns
    // fall back to the base class, though fillGroups() does not make them editable.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (index.column() == ProjectPanel::kRoleColumn) {
            auto* box = new QComboBox(parent);
            for (project::Role r :
                 {project::Role::Supply, project::Role::Extract, project::Role::Other})
                box->addItem(project::roleName(r), int(r));
            return box;
        }
        if (index.column() == ProjectPanel::kCountColumn) {
            auto* spin = new QSpinBox(parent);
            // The same limits as in askGroupCount(), the other way to enter a count.
            spin->setRange(1, 1000000);
            return spin;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The cell's text is the only source. A name the box does not have gives -1 from findText(),
    // raised to 0, so the first role shows; a text that is no number gives 0, which the spin box
    // lifts to its minimum of 1.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(index.data().toString().toInt());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    // Writes plain text back into the cell. That raises itemChanged, and groupEdited() reads the
    // text and passes it to the session, so the role must be written just as roleName() gives it.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            model->setData(index, QString::number(spin->value()));
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// The order is relied on by position elsewhere: rowTexts() fills the same thirteen places,
// refresh() has its own column numbers for level, verdict, status and alignment, and the
// constructor breaks the headers of columns 2 to 4. Moving a column means changing them together.
QStringList ProjectPanel::headers()
{
    // The room's own columns first: in a narrow dock they stay in sight.
    return {"№",          "Помещение", "Приток, м³/ч",   "Вытяжка, м³/ч",
            "Lp(A), дБА", "Нормы",     "Кол.",           "Воздухораспределитель",
            "Схема",      "ΔP, Па",    "Vx (Vобр), м/с", "Δtx, °C",
            "Состояние"};
}

// The cells of one room, in the order of headers(). Flows, noise, verdict and status speak for the
// whole room, while count, device, scheme and air figures are those of first() alone. The room
// must therefore have at least one group.
QStringList ProjectPanel::rowTexts(const project::Room& r)
{
    QString scheme, loss, velocity, dtx, level, verdict, status;
    if (r.first().air) {
        // Three cases with an air result: no air mode means that only the pressure loss was
        // calculated, a scheme shows its letter, and anything else leaves the cell blank.
        scheme = !r.first().air->airMode ? QString("только ΔP")
                 : r.first().air->scheme
                     ? QString::fromUtf8(airdist::info(*r.first().air->scheme).letter)
                     : QString();
        loss = shown(r.first().air->loss, 0);
        velocity = shown(r.first().air->velocity, 2);
        // One column serves two velocities, so the reverse-flow one is marked in the cell itself;
        // without a text there is nothing to mark.
        if (!velocity.isEmpty() && r.first().air->velocityKind == VelocityKind::ReverseFlow)
            velocity = "Vобр " + velocity;
        if (r.first().air->dtxShown)
            dtx = shown(r.first().air->dtx, 1);
    } else if (r.first().inputs.scheme) {
        // Without a result the scheme that was entered still shows, while the calculated figures
        // stay blank.
        scheme = QString::fromUtf8(airdist::info(*r.first().inputs.scheme).letter);
    }
    // The room's noise: the sum of its groups; «неполно» when a group with no
    // levels is missing from it, nothing while no group has levels.
    const bool anyLevels = std::any_of(r.groups.begin(), r.groups.end(),
                                       [](const project::Group& g) { return bool(g.acoustic); });
    // A partial sum would read as a quieter room than it is, so an incomplete one is replaced by a
    // word, not shown as a number. Index 8 is the level shown under the dB(A) heading, here and in
    // the other tables.
    if (anyLevels)
        level = r.noise.complete ? r.noise.total.levels[8].text : QString("неполно");
    verdict = project::verdictMark(r);
    // An Ok room leaves the status cell blank, so that only rooms needing attention carry a text.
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
        // The reason of the group that was not sized, named when the room has several.
        status = "не подобран";
        // Only the first unsized group is reported, then the loop ends. With several groups the
        // cell reads «не подобран», the group's title and its reason; with one group the title is
        // left out, and without a reason the first words stand alone.
        for (int i = 0; i < int(r.groups.size()); ++i) {
            const project::Group& g = r.groups[size_t(i)];
            if (g.status != project::Status::Unsized)
                continue;
            if (!g.brief.isEmpty())
                status += ": " +
                          (r.groups.size() > 1 ? project::groupTitle(r, i) + ": " : QString()) +
                          g.brief;
            break;
        }
        break;
    }
    QString devices = device(r.first().inputs);
    // The cell names the first device and counts the rest: a room of three groups ends in " +2
    // гр.".
    if (r.groups.size() > 1)
        devices += QString(" +%1 гр.").arg(r.groups.size() - 1);
    return {r.number,
            r.name,
            roleText(r, project::Role::Supply),
            roleText(r, project::Role::Extract),
            level,
            verdict,
            QString::number(r.first().count),
            devices,
            scheme,
            loss,
            velocity,
            dtx,
            status};
}

// The role and the count must stay at kRoleColumn and kCountColumn: the delegate, the editable
// flags and groupEdited() all find them by those constants.
QStringList ProjectPanel::groupHeaders()
{
    return {"Группа", "Роль", "Воздухораспределитель", "Кол.", "Расход, м³/ч", "Lp(A), дБА"};
}

// The cells of one group, in the order of groupHeaders(). `group` must be a valid index, since it
// is not checked here. An unknown flow leaves its cell blank, but missing noise levels are said in
// words.
QStringList ProjectPanel::groupTexts(const project::Room& room, int group)
{
    const project::Group& g = room.groups[size_t(group)];
    const std::optional<double> flow = project::groupFlow(g);
    return {project::groupTitle(room, group),
            project::roleName(g.role),
            device(g.inputs),
            QString::number(g.count),
            flow ? numbers::show(*flow, 0) : QString(),
            g.acoustic ? g.acoustic->levels[8].text : QString("нет")};
}

// Groups of the role Other count in neither figure. Only a positive balance gets a sign added:
// supply 300 and extract 250 give +50, and equal flows give a bare zero.
QString ProjectPanel::flowLine(const project::Room& room)
{
    const double supply = project::roleFlow(room, project::Role::Supply);
    const double extract = project::roleFlow(room, project::Role::Extract);
    const double balance = supply - extract;
    return QString("Приток %1 м³/ч, вытяжка %2 м³/ч, баланс %3%4 м³/ч")
        .arg(numbers::show(supply, 0), numbers::show(extract, 0),
             balance > 0 ? QString("+") : QString(), numbers::show(balance, 0));
}

void FlowSplitter::resizeEvent(QResizeEvent* event)
{
    // The panes stand side by side once the width reaches ratio_ times the height, and one above
    // the other below that.
    const Qt::Orientation want = width() >= ratio_ * height() ? Qt::Horizontal : Qt::Vertical;
    // Sizes are set only when the orientation flips, so a division the user has dragged survives
    // ordinary resizing. The two panes must already be there, since two sizes are given.
    if (want != orientation() && count() == 2) {
        setOrientation(want);
        // The rooms (or the table) take a little more than half.
        const int length = want == Qt::Horizontal ? width() : height();
        // The second pane takes the remainder, so rounding loses no pixel: a length of 999 gives
        // 549 and 450.
        setSizes({length * 11 / 20, length - length * 11 / 20});
    }
    QSplitter::resizeEvent(event);
}

// `session` and `window` are kept as references, so both must outlive the panel. The widgets are
// built first and filled at the very end; child widgets belong to their Qt parents.
ProjectPanel::ProjectPanel(project::Session& session, const Form& window, QWidget* parent)
    : QWidget(parent), session_(session), window_(window)
{
    setObjectName("ProjectPanel");
    table_ = new QTableWidget(this);
    table_->setObjectName("ProjectRooms");
    table_->setAccessibleName("Помещения объекта");
    table_->setColumnCount(int(headers().size()));
    // The room's columns narrow, their units under their names.
    QStringList shownHeaders = headers();
    // Only the shown labels get the line break, "Приток, м³/ч" becoming two lines; headers()
    // itself stays on one line for the copied text.
    for (int c : {2, 3, 4})
        shownHeaders[c].replace(", ", ",\n");
    table_->setHorizontalHeaderLabels(shownHeaders);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rooms can be selected for what acts on a set (selection in one
    // go); the commands on one room act on the current one.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rooms table is read-only, which leaves the double click free to load a room.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    // One line a room, as tight as the text allows: more rooms in sight.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { loadCurrent(); });
    // Moving the selection refills the tabs below. refresh() mutes this signal while it works and
    // makes the same two calls itself.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        updateButtons();
        refreshRoom();
    });

    // Binds a key to one widget only. With the widget context the key works while that very table
    // has the focus, so Delete and F2 can mean a room in one table and a group in the other
    // without clashing.
    auto key = [](QWidget* on, const QKeySequence& keys, auto* target, auto slot) {
        auto* a = new QAction(on);
        a->setShortcuts({keys});
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, target, slot);
        on->addAction(a);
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
        // The menu only borrows the action, which stays the table's child and outlives this menu
        // on the stack.
        menu.addAction(copy);
        menu.exec(table_->viewport()->mapToGlobal(at));
    });
    key(table_, QKeySequence::Delete, this, &ProjectPanel::removeCurrent);
    key(table_, QKeySequence(Qt::Key_F2), this, &ProjectPanel::editCurrent);

    // The tip doubles as the accessible name, so a screen reader has words even for the buttons
    // labelled with a bare arrow.
    auto button = [](QWidget* parent, const QString& text, const QString& name, const QString& tip,
                     auto* target, auto slot) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        connect(b, &QPushButton::clicked, target, slot);
        return b;
    };
    // «В объект»: a click does what it always did (the loaded group
    // updated, else a new room); its menu says which.
    put_ = new QToolButton(this);
    put_->setObjectName("ProjectPut");
    put_->setText("В объект");
    put_->setToolTip("Текущий расчет — в загруженную группу, а без нее новым помещением; "
                     "стрелка — новое помещение, новая группа или загруженная группа");
    put_->setAccessibleName("В объект");
    put_->setPopupMode(QToolButton::MenuButtonPopup);
    put_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    put_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(put_, &QToolButton::clicked, this, &ProjectPanel::putCurrent);
    putMenu_ = new QMenu(put_);
    putMenu_->setObjectName("ProjectPutMenu");
    putRoom_ = putMenu_->addAction("&Новое помещение", this, &ProjectPanel::addCurrent);
    putRoom_->setObjectName("ProjectPutRoom");
    QMenu* newGroup = roleMenu("Новая &группа выбранного помещения", putMenu_, true);
    putMenu_->addMenu(newGroup);
    // The submenu's own action is kept, so disabling it in updateButtons() greys the whole submenu
    // at once.
    putGroup_ = newGroup->menuAction();
    putGroup_->setObjectName("ProjectPutGroup");
    putLoaded_ =
        putMenu_->addAction("&Обновить загруженную группу", this, &ProjectPanel::putLoadedGroup);
    putLoaded_->setObjectName("ProjectPutLoaded");
    put_->setMenu(putMenu_);

    load_ =
        button(this, "Загрузить", "ProjectLoad", "Загрузить помещение в окно и пересчитать (Enter)",
               this, &ProjectPanel::loadCurrent);
    edit_ = button(this, "Изменить…", "ProjectEdit", "Номер, название и число устройств (F2)", this,
                   &ProjectPanel::editCurrent);
    duplicate_ = button(this, "Копия", "ProjectDuplicate", "Копия помещения", this,
                        &ProjectPanel::duplicateCurrent);
    remove_ = button(this, "Удалить", "ProjectRemove", "Удалить помещение (Delete)", this,
                     &ProjectPanel::removeCurrent);
    up_ = button(this, "↑", "ProjectUp", "Помещение выше", this, &ProjectPanel::moveCurrentUp);
    down_ =
        button(this, "↓", "ProjectDown", "Помещение ниже", this, &ProjectPanel::moveCurrentDown);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(put_);
    for (QPushButton* b : {load_, edit_, duplicate_, remove_, up_, down_})
        buttons->addWidget(b);
    buttons->addStretch();

    // The selected room: its groups, and its noise.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("ProjectRoomTabs");
    tabs_->setDocumentMode(true);
    auto* groupsPage = new QWidget(tabs_);
    totals_ = new QLabel(groupsPage);
    totals_->setObjectName("ProjectRoomTotals");
    totals_->setWordWrap(true);
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    norm_ = new QComboBox(groupsPage);
    norm_->setObjectName("ProjectRoomNorm");
    norm_->setAccessibleName("Норма шума помещения");
    norm_->setToolTip("Строка норм шума, по которой проверяется сумма шума помещения; «как в "
                      "проекте» — выбор окна «Проверка по нормам»");
    // The width follows a fixed number of characters instead of the longest norm row, which would
    // otherwise widen the whole panel; fillNorms() puts the full text in the tooltip.
    norm_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    norm_->setMinimumContentsLength(16);
    // activated comes only from the user's choice, not from setCurrentIndex(), and filling_ guards
    // it a second time. The item's data is stored, not its label, because the label may carry an
    // added remark.
    connect(norm_, &QComboBox::activated, this, [this](int i) {
        const int room = currentRoom();
        if (!filling_ && room >= 0)
            session_.setNoiseRooms(room, norm_->itemData(i).toString());
    });
    auto* normLabel = new QLabel("&Норма шума:", groupsPage);
    normLabel->setBuddy(norm_);

    groups_ = new QTableWidget(groupsPage);
    groups_->setObjectName("ProjectGroups");
    groups_->setAccessibleName("Группы устройств помещения");
    groups_->setColumnCount(int(groupHeaders().size()));
    groups_->setHorizontalHeaderLabels(groupHeaders());
    groups_->setSelectionBehavior(QAbstractItemView::SelectRows);
    groups_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Role and count are edited in place: a double click, or a key typed,
    // on their cells; the other cells load the group on a double click.
    groups_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed);
    // The table does not take ownership of a delegate, so the delegate gets the table as its
    // parent.
    groups_->setItemDelegate(new GroupDelegate(groups_));
    groups_->verticalHeader()->hide();
    groups_->horizontalHeader()->setStretchLastSection(true);
    groups_->setWordWrap(false);
    groups_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    groups_->verticalHeader()->setDefaultSectionSize(groups_->fontMetrics().height() + 8);
    // The same filter serves both tables and tells them apart by the watched object; here it makes
    // Enter load the group.
    groups_->installEventFilter(this);
    connect(groups_, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column != kRoleColumn && column != kCountColumn)
            loadGroup();
    });
    // itemChanged also fires when the program sets a cell, its font or its flags, so fillGroups()
    // raises filling_ to keep groupEdited() out.
    connect(groups_, &QTableWidget::itemChanged, this, &ProjectPanel::groupEdited);
    connect(groups_, &QTableWidget::itemSelectionChanged, this, &ProjectPanel::updateButtons);
    groups_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(groups_, &QWidget::customContextMenuRequested, this, &ProjectPanel::showGroupMenu);
    key(groups_, QKeySequence::Delete, this, &ProjectPanel::removeGroup);
    key(groups_, QKeySequence(Qt::Key_F2), this, &ProjectPanel::renameGroup);
    key(groups_, QKeySequence(Qt::ALT | Qt::Key_Up), this, &ProjectPanel::moveGroupUp);
    key(groups_, QKeySequence(Qt::ALT | Qt::Key_Down), this, &ProjectPanel::moveGroupDown);

    // Short texts: the row must fit beside the rooms on a small screen; the
    // tips say the whole.
    groupLoad_ = button(groupsPage, "Загрузить", "ProjectGroupLoad",
                        "Загрузить в окно: группа в окне, пересчитанная (Enter)", this,
                        &ProjectPanel::loadGroup);
    groupPut_ = button(groupsPage, "Обновить", "ProjectGroupPut",
                       "Обновить из окна: текущий расчет — в эту группу (название, роль и "
                       "число остаются)",
                       this, &ProjectPanel::putGroup);
    groupAdd_ = new QToolButton(groupsPage);
    groupAdd_->setObjectName("ProjectGroupAdd");
    groupAdd_->setText("Добавить");
    groupAdd_->setToolTip("Добавить группу из окна: текущий расчет — новой группой помещения "
                          "(приток, вытяжка или прочее)");
    groupAdd_->setAccessibleName("Добавить группу из окна");
    // A press opens the menu at once: there is no default action, because a new group needs a role
    // first.
    groupAdd_->setPopupMode(QToolButton::InstantPopup);
    groupAdd_->setMenu(roleMenu("Добавить группу из окна", groupAdd_, true));
    groupAdd_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    groupRename_ = button(groupsPage, "Имя…", "ProjectGroupRename", "Переименовать группу (F2)",
                          this, &ProjectPanel::renameGroup);
    groupDuplicate_ = button(groupsPage, "Копия", "ProjectGroupDuplicate", "Дублировать группу",
                             this, &ProjectPanel::duplicateGroup);
    groupRemove_ = button(groupsPage, "Удалить", "ProjectGroupRemove", "Удалить группу (Delete)",
                          this, &ProjectPanel::removeGroup);
    groupUp_ = button(groupsPage, "↑", "ProjectGroupUp", "Группа выше (Alt+↑)", this,
                      &ProjectPanel::moveGroupUp);
    groupDown_ = button(groupsPage, "↓", "ProjectGroupDown", "Группа ниже (Alt+↓)", this,
                        &ProjectPanel::moveGroupDown);
    // The arrow buttons are held to three arrow widths and a margin, as a push button would
    // otherwise take the usual width for a text.
    for (QPushButton* b : {up_, down_, groupUp_, groupDown_})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance("↓") * 3 + 16);

    auto* normRow = new QHBoxLayout;
    normRow->addWidget(normLabel);
    normRow->addWidget(norm_, 1);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(groupLoad_);
    groupButtons->addWidget(groupPut_);
    groupButtons->addWidget(groupAdd_);
    for (QPushButton* b : {groupRename_, groupDuplicate_, groupRemove_, groupUp_, groupDown_})
        groupButtons->addWidget(b);
    groupButtons->addStretch();
    auto* groupsLayout = new QVBoxLayout(groupsPage);
    groupsLayout->setContentsMargins(0, 4, 0, 0);
    groupsLayout->addWidget(totals_);
    groupsLayout->addLayout(normRow);
    groupsLayout->addLayout(groupButtons);
    groupsLayout->addWidget(groups_, 1);
    tabs_->addTab(groupsPage, "&Группы");

    // The room's noise: the groups' levels and the sum, and its chart, each
    // on a tab of its own: side by side they would not fit beside the rooms
    // on a small screen.
    auto* noisePage = new QWidget(tabs_);
    noise_ = new QTableWidget(noisePage);
    noise_->setObjectName("ProjectNoise");
    noise_->setAccessibleName("Шум помещения: уровни групп и сумма, дБ");
    noise_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    noise_->setSelectionBehavior(QAbstractItemView::SelectRows);
    noise_->verticalHeader()->hide();
    noise_->setWordWrap(false);
    noise_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    noise_->verticalHeader()->setDefaultSectionSize(noise_->fontMetrics().height() + 8);
    auto* noiseCaption =
        new QLabel("Уровни звукового давления в расчетной точке, дБ, в октавных полосах, Гц; "
                   "доля — часть энергии суммы дБ(А)",
                   noisePage);
    noiseCaption->setWordWrap(true);
    noiseNote_ = new QLabel(noisePage);
    noiseNote_->setObjectName("ProjectNoiseNote");
    noiseNote_->setWordWrap(true);
    auto* noiseLayout = new QVBoxLayout(noisePage);
    noiseLayout->setContentsMargins(0, 4, 0, 0);
    noiseLayout->addWidget(noiseCaption);
    noiseLayout->addWidget(noise_, 1);
    noiseLayout->addWidget(noiseNote_);
    tabs_->addTab(noisePage, "&Шум помещения");
    // The view hides itself without a chart; its tab then says why.
    auto* chartPage = new QWidget(tabs_);
    chart_ = new OctaveChartView(chartPage);
    chart_->setObjectName("ProjectRoomChart");
    chart_->setMinimumSize(240, 160);
    chartNote_ = new QLabel(chartPage);
    chartNote_->setWordWrap(true);
    chartNote_->setAlignment(Qt::AlignCenter);
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 4, 0, 0);
    // The chart and its note have equal stretch; as one of them is hidden at a time, the other
    // fills the tab.
    chartLayout->addWidget(chart_, 1);
    chartLayout->addWidget(chartNote_, 1);
    tabs_->addTab(chartPage, "&Диаграмма шума");

    split_ = new FlowSplitter(this);
    split_->setObjectName("ProjectSplit");
    split_->setOrientation(Qt::Vertical);
    // Neither pane can be dragged down to nothing, so the groups cannot vanish without a visible
    // way back.
    split_->setChildrenCollapsible(false);
    split_->addWidget(table_);
    split_->addWidget(tabs_);
    split_->setStretchFactor(0, 3);
    split_->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(split_, 1);
    // Last, because it fills the tables and sets the state of buttons that must all exist by now.
    refresh();
}

// One builder for two menus. With `add` an entry makes a new group of its role from the window;
// without it the entries can be ticked and change the current group's role. The menu belongs to
// `parent`.
QMenu* ProjectPanel::roleMenu(const QString& title, QWidget* parent, bool add)
{
    auto* menu = new QMenu(title, parent);
    const std::pair<project::Role, const char*> roles[] = {
        {project::Role::Supply, "&Приток"},
        {project::Role::Extract, "&Вытяжка"},
        {project::Role::Other, "Пр&очее"},
    };
    for (const auto& [role, text] : roles) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString(add ? "Add" : "Role") + project::roleKey(role));
        // The role travels as the action's data, by which showGroupMenu() finds the entry to tick.
        a->setData(int(role));
        // A plain copy for the lambdas: before C++20 a structured binding may not be captured.
        const project::Role r = role;
        if (add) {
            connect(a, &QAction::triggered, this, [this, r] { addGroup(r); });
        } else {
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [this, r] { setGroupRole(r); });
        }
    }
    return menu;
}

QSize ProjectPanel::sizeHint() const
{
    // Tall enough for the rooms of a usual floor; the dock may give less.
    constexpr int kRoomsInSight = 12;
    QSize hint = QWidget::sizeHint();
    const int table = table_->horizontalHeader()->sizeHint().height() +
                      kRoomsInSight * table_->verticalHeader()->defaultSectionSize() +
                      2 * table_->frameWidth();
    // Swaps the table's own share of the height for the one wanted here and leaves the rest of the
    // panel's hint alone: a hint of 500 with 192 for the table and 400 wanted gives 708.
    hint.setHeight(hint.height() - table_->sizeHint().height() + table);
    return hint;
}

bool ProjectPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Qt first offers a key as ShortcutOverride; accepting that makes it arrive as a normal key
    // press and not as a shortcut of the window. Both events are taken here.
    if (watched == table_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The copy happens on the key press alone, so that one keystroke does not copy twice.
        if (event->type() == QEvent::KeyPress)
            copySelected();
        event->accept();
        return true;
    }
    // An editor open in the groups table gets its keys itself, not the table.
    if ((watched == table_ || watched == groups_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main and the keypad Enter count. Returning true keeps the key from the table
        // itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == table_)
                loadCurrent();
            else
                loadGroup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The room the single-room commands act on, or -1 when none is selected. Callers use it as an
// index into the session's rooms, so they test for a negative value first.
int ProjectPanel::currentRoom() const
{
    const std::vector<int> rows = selectedRooms();
    if (rows.empty())
        return -1;
    const int current = table_->currentRow();
    // The table's current row can lie outside the selection, for instance after a Ctrl+click has
    // deselected it. Then the topmost selected row is used: with rows 2 and 5 selected and 7
    // current, the answer is 2.
    return std::find(rows.begin(), rows.end(), current) != rows.end() ? current : rows.front();
}

std::vector<int> ProjectPanel::selectedRooms() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order; sorting gives the rows from top to bottom, which
    // copying and the front() in currentRoom() count on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An index out of range, -1 included, clears the selection. Callers use this: "last row" of an
// empty project works out to -1 and needs no test of its own.
void ProjectPanel::selectRoom(int index)
{
    if (index >= 0 && index < table_->rowCount())
        table_->selectRow(index);
    else
        table_->clearSelection();
}

// The selected group of the current room, or -1. A result of 0 or more also means that there is a
// current room, so callers may then index both.
int ProjectPanel::currentGroup() const
{
    const int room = currentRoom();
    if (room < 0)
        return -1;
    const QModelIndexList rows = groups_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int g = rows.front().row();
    // The groups table is filled separately from the session's data and may for a moment have more
    // rows than the room has groups; such a row counts as no group.
    return g < int(session_.project().rooms[size_t(room)].groups.size()) ? g : -1;
}

// As with selectRoom(), an index outside the table clears the selection.
void ProjectPanel::selectGroup(int index)
{
    if (index >= 0 && index < groups_->rowCount())
        groups_->selectRow(index);
    else
        groups_->clearSelection();
}

// Tab-separated lines with the headers first, as spreadsheets take them: two selected rooms give
// three lines, each ended by a line break. Without a selection the result is empty, with no header
// either.
QString ProjectPanel::selectedText() const
{
    const std::vector<int> rows = selectedRooms();
    if (rows.empty())
        return {};
    // A tab or line break inside a name would split its cell.
    auto line = [](QStringList cells) {
        // `cells` is a copy, so it can be changed freely. A run of tabs and breaks becomes a
        // single space.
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
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ProjectPanel::refresh()
{
    // Read before the row count changes, because it comes from the table's selection, which
    // shrinking the table can alter.
    const int selected = currentRoom();
    const auto& rooms = session_.project().rooms;
    constexpr int kLevelColumn = 4, kVerdictColumn = 5, kStatusColumn = 12;
    // Changing rows and selection would otherwise run refreshRoom() on a half-filled table. With
    // the signal muted, the buttons and tabs must be brought up to date by hand at the end.
    const QSignalBlocker block(table_);
    // A project just opened or begun shows its first room's groups.
    const bool first = table_->rowCount() == 0;
    table_->setRowCount(int(rooms.size()));
    for (int i = 0; i < int(rooms.size()); ++i) {
        const project::Room& r = rooms[size_t(i)];
        const QStringList texts = rowTexts(r);
        // The tip has the room's change first, if any, and then one line for each verdict.
        QString tip;
        if (!project::roomChange(r).isEmpty())
            tip = project::roomChange(r);
        for (const project::Verdict& v : r.roomVerdicts)
            tip += (tip.isEmpty() ? "" : "\n") + v.quantity + ": " + v.text;
        const QString incomplete = project::incompleteNote(r);
        for (int c = 0; c < texts.size(); ++c) {
            // Existing items are reused, so each property must be set anew for each cell: the row
            // may have shown another room before.
            auto* item = table_->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                table_->setItem(i, c, item);
            }
            item->setText(texts[c]);
            // The status tip hangs on the verdict and status cells; the level cell explains itself
            // only when it reads «неполно». The others get an empty tip, which wipes a former one.
            item->setToolTip(c == kVerdictColumn || c == kStatusColumn    ? tip
                             : c == kLevelColumn && texts[c] == "неполно" ? incomplete
                                                                          : QString());
            QFont f = item->font();
            f.setBold(i == session_.loadedRoom());
            item->setFont(f);
            item->setTextAlignment(c == 1 || c == 7 ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignCenter);
        }
    }
    table_->resizeColumnsToContents();
    // Sized to its contents, the last column stretches again only when told.
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Keeps the row, held to the new last one: with room 4 of five selected and one room gone, row
    // 3 is taken. An empty project ends in a cleared selection. A selection of several rooms comes
    // down to one here.
    selectRoom(first ? 0 : std::min(selected, int(rooms.size()) - 1));
    updateButtons();
    refreshRoom();
}

// Fills the three tabs for the current room, or empties them when there is none. The pointer goes
// straight into the session's rooms, so it is good only while the project is not changed and must
// not be kept.
void ProjectPanel::refreshRoom()
{
    const int i = currentRoom();
    const project::Room* room = i >= 0 ? &session_.project().rooms[size_t(i)] : nullptr;
    fillGroups(room, i);
    fillNorms(room);
    fillNoise(room);
    if (!room) {
        totals_->setText("Выберите помещение в таблице: здесь будут его группы устройств.");
    } else {
        const bool anyLevels =
            std::any_of(room->groups.begin(), room->groups.end(),
                        [](const project::Group& g) { return bool(g.acoustic); });
        const QString level = !anyLevels ? QString("Lp(А) —")
                              : room->noise.complete
                                  ? "Lp(А) " + room->noise.total.levels[8].text + " дБА"
                                  : QString("Lp(А) неполно");
        // The parts go in with one arg() call, so a room name that contains something like %3 is
        // not taken for a placeholder. simplified() removes the spare space when the number or the
        // name is empty.
        totals_->setText(
            QString("%1 %2: %3; %4; нормы: %5")
                .arg(room->number, room->name, flowLine(*room), level, project::verdictWord(*room))
                .simplified());
    }
    // Needed even though selecting a group does the same: if the selected row stays the same while
    // the room changes, no selection signal comes.
    updateButtons();
}

// `index` is the room's row, needed only to tell whether the loaded group is in this room. A null
// room empties the table.
void ProjectPanel::fillGroups(const project::Room* room, int index)
{
    // Taken before the rows change. The row number is kept even when another room is shown, and is
    // clamped below.
    const int selected = groups_->selectionModel()->selectedRows().isEmpty()
                             ? 0
                             : groups_->selectionModel()->selectedRows().front().row();
    // Each text, font and flag set below raises itemChanged; without the flag groupEdited() would
    // take them for edits and call back into this fill.
    filling_ = true;
    const int n = room ? int(room->groups.size()) : 0;
    groups_->setRowCount(n);
    for (int g = 0; g < n; ++g) {
        const QStringList texts = groupTexts(*room, g);
        const project::Group& group = room->groups[size_t(g)];
        // Both indices must match, otherwise the group at the same place in another room would be
        // marked too.
        const bool loaded = session_.loadedRoom() == index && session_.loadedGroup() == g;
        QString tip = loaded ? QString("Загружена в окно") : QString();
        if (!group.change.isEmpty())
            tip += (tip.isEmpty() ? "" : "\n") + group.change;
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = groups_->item(g, c);
            if (!item) {
                item = new QTableWidgetItem;
                groups_->setItem(g, c, item);
            }
            // The loaded group is marked as the loaded room is: bold, and
            // also in words for who does not see the weight.
            item->setText(c == 0 && loaded ? "▶ " + texts[c] : texts[c]);
            item->setToolTip(tip);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only these two columns can be edited, so the table's edit triggers do nothing on the
            // rest and a double click there is free to load the group.
            if (c == kRoleColumn || c == kCountColumn)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            QFont f = item->font();
            f.setBold(loaded);
            item->setFont(f);
            item->setTextAlignment(c == 0 || c == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                                    : Qt::AlignCenter);
        }
    }
    groups_->resizeColumnsToContents();
    groups_->horizontalHeader()->setStretchLastSection(false);
    groups_->horizontalHeader()->setStretchLastSection(true);
    filling_ = false;
    // With three groups before and two now, a selected row 2 becomes row 1; a room without rows
    // gives -1, which clears the selection.
    selectGroup(n ? std::min(selected, n - 1) : -1);
}

// Rebuilds the list on each call, because the norm file in use comes from the window's state and
// may have changed since. When it did not load, only the project's own choice is listed besides
// the room's stored one.
void ProjectPanel::fillNorms(const project::Room* room)
{
    filling_ = true;
    norm_->clear();
    norm_->addItem("как в проекте", QString());
    const norms::NormLoad& file = window_.state().norms.file;
    if (file.ok)
        for (const norms::NoiseRow& row : file.data.noise)
            norm_->addItem(row.rooms, row.rooms);
    if (room) {
        // Matched by the data, not by the label: the label of a row the file lacks has a remark
        // added.
        int at = norm_->findData(room->noiseRooms);
        if (at < 0) { // a row the norm file in use lacks: shown, and kept
            norm_->addItem(room->noiseRooms + " (нет в файле норм)", room->noiseRooms);
            at = norm_->count() - 1;
        }
        norm_->setCurrentIndex(at);
        // The box is narrower than many norm rows, so the tip carries the chosen one in full.
        norm_->setToolTip(norm_->currentText());
    }
    norm_->setEnabled(room != nullptr);
    filling_ = false;
}

void ProjectPanel::fillNoise(const project::Room* room)
{
    if (!room) {
        // clear() drops the header labels along with the cells; the counts are then set to zero so
        // that no blank grid remains.
        noise_->clear();
        noise_->setRowCount(0);
        noise_->setColumnCount(0);
        noiseNote_->clear();
        chart_->setChart(std::nullopt);
        chartNote_->setText("Выберите помещение.");
        chartNote_->show();
        return;
    }
    const project::NoiseTable t = project::noiseTable(*room);
    QStringList header = t.header;
    for (QString& h : header)
        h.remove(" Гц"); // the caption says the bands are in Hz: narrower columns
    noise_->setColumnCount(int(header.size()));
    noise_->setHorizontalHeaderLabels(header);
    noise_->setRowCount(int(t.rows.size()));
    for (int r = 0; r < int(t.rows.size()); ++r) {
        // The last row of the noise table is the sum of the groups and is set in bold.
        const bool sum = r + 1 == int(t.rows.size());
        for (int c = 0; c < int(t.rows[size_t(r)].size()); ++c) {
            auto* item = noise_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                noise_->setItem(r, c, item);
            }
            item->setText(t.rows[size_t(r)][c]);
            QFont f = item->font();
            f.setBold(sum);
            item->setFont(f);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        }
    }
    noise_->resizeColumnsToContents();
    // The chart needs the window's norms as well as the room. It is absent when there are no
    // levels to draw, and the note then takes its place.
    const std::optional<OctaveChart> chart = project::roomChart(window_.state().norms, *room);
    chart_->setChart(chart);
    chartNote_->setVisible(!chart);
    // The table's own note gives way to the reason when there is no chart. The same text goes to
    // both tabs, though the chart tab shows it only without a chart.
    QString note = t.note;
    if (!chart)
        note = "Ни у одной группы нет уровней шума: рассчитайте акустику групп (флажок "
               "«Акустический расчет», затем «Расчет акустики») и обновите их из окна.";
    noiseNote_->setText(note);
    QPalette p = noiseNote_->palette();
    // The warning colour is derived from the panel's palette at each fill, not fixed once, so it
    // follows a change of palette from the next fill on.
    p.setColor(QPalette::WindowText, colours::exceeded(palette()));
    noiseNote_->setPalette(p);
    noiseNote_->setVisible(!note.isEmpty());
    chartNote_->setText(note);
}

// Works out each state from the selection and the session and remembers nothing, so it can be
// called at any time and as often as needed.
void ProjectPanel::updateButtons()
{
    const int i = currentRoom();
    const int n = int(session_.project().rooms.size());
    const int loaded = session_.loadedRoom();
    const int loadedGroup = session_.loadedGroup();
    QString where;
    // The loaded indices come from the session and are checked against the rooms and groups before
    // use; when nothing is loaded the label has no target.
    if (loaded >= 0 && loaded < n) {
        const project::Room& r = session_.project().rooms[size_t(loaded)];
        where = r.number;
        // The group is named only when the room has several: room 101 gives «В объект (101)», and
        // with more groups the title follows after a comma.
        if (r.groups.size() > 1 && loadedGroup >= 0 && loadedGroup < int(r.groups.size()))
            where += ", " + project::groupTitle(r, loadedGroup);
    }
    put_->setText(where.isEmpty() ? QString("В объект") : QString("В объект (%1)").arg(where));
    putGroup_->setEnabled(i >= 0);
    putLoaded_->setEnabled(!where.isEmpty());
    putLoaded_->setText(where.isEmpty() ? QString("&Обновить загруженную группу")
                                        : QString("&Обновить загруженную группу (%1)").arg(where));
    for (QPushButton* b : {load_, edit_, duplicate_, remove_})
        b->setEnabled(i >= 0);
    // The first room cannot go up and the last cannot go down: of three rooms, row 0 has only the
    // lower arrow and row 2 only the upper one.
    up_->setEnabled(i > 0);
    down_->setEnabled(i >= 0 && i + 1 < n);

    const int g = currentGroup();
    const int groups = i >= 0 ? int(session_.project().rooms[size_t(i)].groups.size()) : 0;
    for (QPushButton* b : {groupLoad_, groupPut_, groupRename_, groupDuplicate_})
        b->setEnabled(g >= 0);
    groupAdd_->setEnabled(i >= 0);
    // The last group cannot be removed here, since the room's row is built from its first group
    // and needs one to be there.
    groupRemove_->setEnabled(g >= 0 && groups > 1);
    groupUp_->setEnabled(g > 0);
    groupDown_->setEnabled(g >= 0 && g + 1 < groups);
}

// The menu is built anew at each opening, so its states fit the moment. They repeat the conditions
// of updateButtons(); a rule changed there must be changed here as well.
void ProjectPanel::showGroupMenu(const QPoint& at)
{
    const int g = currentGroup();
    const int i = currentRoom();
    const int groups = i >= 0 ? int(session_.project().rooms[size_t(i)].groups.size()) : 0;
    QMenu menu(this);
    // What follows the tab is only shown at the right edge and binds no key; the keys themselves
    // are set up in the constructor and in eventFilter().
    menu.addAction("&Загрузить в окно\tEnter", this, &ProjectPanel::loadGroup)->setEnabled(g >= 0);
    menu.addAction("&Обновить из окна", this, &ProjectPanel::putGroup)->setEnabled(g >= 0);
    QMenu* add = roleMenu("&Добавить группу из окна", &menu, true);
    add->setEnabled(i >= 0);
    menu.addMenu(add);
    menu.addSeparator();
    menu.addAction("&Переименовать…\tF2", this, &ProjectPanel::renameGroup)->setEnabled(g >= 0);
    QMenu* role = roleMenu("&Роль", &menu, false);
    role->setEnabled(g >= 0);
    // A group of 0 or more implies a current room, so both indices hold. The tick marks the role
    // the group has now.
    if (g >= 0)
        for (QAction* a : role->actions())
            a->setChecked(a->data().toInt() ==
                          int(session_.project().rooms[size_t(i)].groups[size_t(g)].role));
    menu.addMenu(role);
    menu.addAction("&Число устройств…", this, &ProjectPanel::askGroupCount)->setEnabled(g >= 0);
    menu.addAction("Д&ублировать", this, &ProjectPanel::duplicateGroup)->setEnabled(g >= 0);
    menu.addAction("&Удалить\tDelete", this, &ProjectPanel::removeGroup)
        ->setEnabled(g >= 0 && groups > 1);
    menu.addSeparator();
    menu.addAction("&Выше\tAlt+↑", this, &ProjectPanel::moveGroupUp)->setEnabled(g > 0);
    menu.addAction("&Ниже\tAlt+↓", this, &ProjectPanel::moveGroupDown)
        ->setEnabled(g >= 0 && g + 1 < groups);
    // The point comes in the coordinates of the table's viewport, not of its frame, so it is
    // mapped from there. exec() returns only once the menu has closed, which is why the menu can
    // live on the stack.
    menu.exec(groups_->viewport()->mapToGlobal(at));
}

// The end of an edit in place: the delegate writes the cell, and the text is read here and handed
// to the session. The cell itself is not the record; refreshRoom() then writes the session's state
// over it.
void ProjectPanel::groupEdited(QTableWidgetItem* item)
{
    if (filling_)
        return;
    const int room = currentRoom();
    // The row is noted first, because the refill below may change or drop the items.
    const int g = item->row();
    if (room < 0 || g < 0 || g >= int(session_.project().rooms[size_t(room)].groups.size()))
        return;
    const QString text = item->text().trimmed();
    // The displayed name and the role's key are both accepted; any other text changes nothing and
    // is overwritten by the refill.
    if (item->column() == kRoleColumn) {
        for (project::Role r :
             {project::Role::Supply, project::Role::Extract, project::Role::Other})
            if (text == project::roleName(r) || text == project::roleKey(r))
                session_.setGroupRole(room, g, r);
    } else if (item->column() == kCountColumn) {
        bool ok = false;
        const int count = text.toInt(&ok);
        // A text such as "abc" or "0" never reaches the session. The window is told only when the
        // session took the count.
        if (ok && count >= 1 && session_.setGroupCount(room, g, count))
            emit windowChanged(); // a loaded group's new levels
    }
    // What the session refused shows as it was.
    refreshRoom();
    selectGroup(g);
}

void ProjectPanel::putCurrent()
{
    // A refused put keeps the selection.
    const int group = session_.loadedGroup();
    if (const int i = session_.put(); i >= 0) {
        selectRoom(i);
        // A group is selected only if one was loaded before and the calculation went into that
        // room; a new room simply shows its groups.
        if (group >= 0 && session_.loadedRoom() == i)
            selectGroup(session_.loadedGroup());
    }
}

void ProjectPanel::addCurrent()
{
    // A negative index means that nothing was added, and the selection stays as it is.
    if (const int i = session_.add(); i >= 0)
        selectRoom(i);
}

void ProjectPanel::loadCurrent()
{
    const int i = currentRoom();
    // The button is disabled without a room, but Enter comes here without asking it, so the test
    // is needed.
    if (i < 0)
        return;
    QString error;
    if (!session_.load(i, &error)) {
        // The window is told on failure too, and before the message, so that it is up to date by
        // the time the message appears.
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
    // A reference into the session's rooms: it is read to fill the dialog and not used again after
    // rename(), which may change what it refers to.
    const project::Room& r = session_.project().rooms[size_t(i)];
    RoomDialog dialog(r.number, r.name, r.first().count, this);
    if (dialog.exec() == QDialog::Accepted) {
        session_.rename(i, dialog.number(), dialog.name(), dialog.count());
        emit windowChanged(); // a loaded room's new levels
    }
    // Runs after a cancelled dialog as well, and leaves just the edited room selected.
    selectRoom(i);
}

void ProjectPanel::duplicateCurrent()
{
    // The session returns the copy's index, so the copy becomes the current room; a negative index
    // would clear the selection.
    selectRoom(session_.duplicate(currentRoom()));
}

void ProjectPanel::removeCurrent()
{
    const int i = currentRoom();
    session_.remove(i);
    // The room that moved up into the gap is selected, or the new last one: removing row 3 of four
    // rooms leaves three, and min(3, 2) gives 2. When the last room goes, -1 clears the selection.
    selectRoom(std::min(i, int(session_.project().rooms.size()) - 1));
}

void ProjectPanel::moveCurrentUp()
{
    const int i = currentRoom();
    // The selection follows the moved room, so repeated clicks carry the same one further; a
    // refused move leaves it alone.
    if (session_.moveUp(i))
        selectRoom(i - 1);
}

void ProjectPanel::moveCurrentDown()
{
    const int i = currentRoom();
    if (session_.moveDown(i))
        selectRoom(i + 1);
}

void ProjectPanel::loadGroup()
{
    // Both indices are taken before the session is called, since its changes may refill the tables
    // they are read from.
    const int i = currentRoom(), g = currentGroup();
    if (i < 0 || g < 0)
        return;
    QString error;
    const bool loaded = session_.loadGroup(i, g, &error);
    emit windowChanged();
    if (!loaded) {
        if (!error.isEmpty()) // empty: the user kept the window as it was
            messageBox(this, error);
        return;
    }
    // The room comes first: selecting it refills the groups table, and only then does the group's
    // row mean the right group.
    selectRoom(i);
    selectGroup(g);
}

void ProjectPanel::putGroup()
{
    const int i = currentRoom(), g = currentGroup();
    // Overwrites the selected group, which need not be the loaded one; putLoadedGroup() is the
    // command for that.
    if (i >= 0 && g >= 0 && session_.putGroup(i, g)) {
        selectRoom(i);
        selectGroup(g);
    }
}

void ProjectPanel::addGroup(project::Role role)
{
    const int i = currentRoom();
    if (i < 0)
        return;
    // The new group's index comes from the session; a negative one means that it was refused, and
    // the selection stays.
    if (const int g = session_.addGroup(i, role); g >= 0) {
        selectRoom(i);
        selectGroup(g);
    }
}

void ProjectPanel::putLoadedGroup()
{
    // Aims at the loaded group, not at the selected one, so the panel may jump to another room
    // when the update succeeds.
    const int i = session_.loadedRoom(), g = session_.loadedGroup();
    if (i >= 0 && g >= 0 && session_.putGroup(i, g)) {
        selectRoom(i);
        selectGroup(g);
    }
}

void ProjectPanel::renameGroup()
{
    const int i = currentRoom(), g = currentGroup();
    if (i < 0 || g < 0)
        return;
    const project::Room& r = session_.project().rooms[size_t(i)];
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, "Группа",
        QString("Название группы «%1» (пусто — по роли и месту):").arg(project::groupTitle(r, g)),
        QLineEdit::Normal, r.groups[size_t(g)].name, &ok);
    // `ok` tells a cancelled dialog from an emptied field: the empty name is a valid entry and
    // returns the group to its title by role and place.
    if (ok)
        session_.renameGroup(i, g, name.trimmed());
    selectGroup(g);
}

void ProjectPanel::askGroupCount()
{
    const int i = currentRoom(), g = currentGroup();
    if (i < 0 || g < 0)
        return;
    const project::Room& r = session_.project().rooms[size_t(i)];
    bool ok = false;
    // The dialog starts from the present count and holds the entry between 1 and 1000000, so no
    // further check of the number is needed.
    const int count = QInputDialog::getInt(
        this, "Группа", QString("Число устройств группы «%1»:").arg(project::groupTitle(r, g)),
        r.groups[size_t(g)].count, 1, 1000000, 1, &ok);
    // The window is told only after a count the session accepted; a cancelled dialog changes
    // nothing.
    if (ok && session_.setGroupCount(i, g, count))
        emit windowChanged();
    selectGroup(g);
}

void ProjectPanel::setGroupRole(project::Role role)
{
    const int i = currentRoom(), g = currentGroup();
    // Reached from the context menu's role entries; an edit in the role cell goes through
    // groupEdited() instead.
    if (i >= 0 && g >= 0 && session_.setGroupRole(i, g, role))
        selectGroup(g);
}

void ProjectPanel::duplicateGroup()
{
    const int i = currentRoom(), g = currentGroup();
    if (i < 0 || g < 0)
        return;
    // The copy gets the selection, ready to be changed; a refusal leaves the original selected.
    if (const int copy = session_.duplicateGroup(i, g); copy >= 0)
        selectGroup(copy);
}

void ProjectPanel::removeGroup()
{
    const int i = currentRoom(), g = currentGroup();
    if (i < 0 || g < 0)
        return;
    // The next group moves into the gap and is selected; after the last of three is deleted and
    // the table refilled with two rows, min(2, 1) gives row 1.
    if (session_.deleteGroup(i, g))
        selectGroup(std::min(g, groups_->rowCount() - 1));
}

void ProjectPanel::moveGroupUp()
{
    const int i = currentRoom(), g = currentGroup();
    // The selection goes along with the group, so holding Alt+↑ keeps moving the same one.
    if (i >= 0 && session_.groupUp(i, g))
        selectGroup(g - 1);
}

void ProjectPanel::moveGroupDown()
{
    const int i = currentRoom(), g = currentGroup();
    // The row below is selected only after the session has moved the group there.
    if (i >= 0 && g >= 0 && session_.groupDown(i, g))
        selectGroup(g + 1);
}

} // namespace vindral

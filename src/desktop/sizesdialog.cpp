/*
 * Runs the size selection dialog: it calculates a table of sizes for the Form's current model,
 * marks the rows that keep to the typed limits and hands the chosen row back to the Form.
 * recalculate() turns the typed ranges into request_ and then table_, fill() writes table_ into
 * the grid, and remark() colours it; a changed limit or rule needs remark() alone. Sorting moves
 * grid rows but not table_.rows, so tableRow() and gridRow() translate between the two. Charts are
 * worked out when their tab is shown, and plotted_ tells whether chart_ holds a drawing that
 * belongs to the present table.
 */
#include "sizesdialog.h"

#include "charts/draw.h"
#include "chartview.h"
#include "colours.h"
#include "files/files.h"
#include "form/names.h"
#include "form/numbers.h"
#include "sizes/sizecharts.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vindral {

namespace {

// Logical column numbers: the heads and cells in fill() are listed in this order and must change
// with it. Count stands after Messages so that loops up to Messages leave both out; on screen
// fill() moves it next to Size.
enum Column { Size = 0, Loss, Velocity, Dtx, Distance, Level, Messages, Count, ColumnCount };

// The best row also fits, so remark() tests for kBest first.
const QColor kFits(0xdf, 0xf0, 0xd8);
const QColor kBest(0xa8, 0xd8, 0x98);

// Stored in the items, so the index travels with a row when the user sorts the grid.
constexpr int kRowRole = Qt::UserRole;     // the row's index in the table
constexpr int kKeyRole = Qt::UserRole + 1; // what the column sorts by

// Numbers sort by value; bounds just beyond their number; texts that hold no
// number ("-", "", a refusal's blanks) after every number.
class TableItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // The grid calls this when it sorts. Message cells carry no key and fall through to the base
    // class comparison of their texts.
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant a = data(kKeyRole), b = other.data(kKeyRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
};

// A bound is shifted by half a unit: "<20" gives 19.5 and sorts before 20, ">20" gives 20.5 and
// sorts after it. A value such as 19.7 still lands between "<20" and 20.
double sortKey(const QString& text)
{
    if (const auto v = numbers::readRegional(text))
        return *v;
    if (text.startsWith('<'))
        if (const auto v = numbers::readRegional(text.mid(1)))
            return *v - 0.5;
    if (text.startsWith('>'))
        if (const auto v = numbers::readRegional(text.mid(1)))
            return *v + 0.5;
    // The largest double puts such cells last in ascending order and first in descending order;
    // fill() uses the same key for refused rows.
    return std::numeric_limits<double>::max();
}

// What Lp(A) is worked out from: the acoustic panel's inputs as typed.
QString acousticInputsText(const Form& form)
{
    // All the texts go into one arg() call, which substitutes them in a single pass: a "%1" typed
    // into a field is not taken for a placeholder.
    auto text = [&form](const char* name) { return form.control(name).text; };
    return QString("Lp(A) — по исходным данным акустического расчета окна: помещение %1 x %2 x %3 "
                   "м, %4; воздухораспределителей %5; расстояния до ближайших %6 м.")
        .arg(text(ctl::TxtBx_Rzmr1), text(ctl::TxtBx_Rzmr2), text(ctl::TxtBx_Rzmr3),
             text(ctl::Cmb_TipPom), text(ctl::TxtBx_NVR), text(ctl::TxtBx_SpskR));
}

// A refusal replaces the row's messages; otherwise they are joined by spaces into one line,
// because the grid does not wrap words.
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

// Builds the widgets from top to bottom and calculates at the end, since recalculate() reads the
// edits and writes to the note, the grid and the buttons.
SizesDialog::SizesDialog(Form& form, QWidget* parent)
    : QDialog(parent), form_(form), request_(sizes::defaultRequest(form))
{
    setWindowTitle("Подбор типоразмера");
    setObjectName("SizesDialog");
    auto* layout = new QVBoxLayout(this);

    // How the model's sizes are entered decides the range fields: two rows for width and height,
    // one for length, and the whole group hidden for a list.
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
    // recalculate() makes the same choice between request_.a and request_.length, and the two must
    // stay in step, because the fields are read back by position.
    const bool widthHeight = entry == SizeEntry::WidthHeight;
    const sizes::Range ranges[2] = {widthHeight ? request_.a : request_.length, request_.b};
    const char* const names[2] = {widthHeight ? "A, мм" : "Длина, мм", "B, мм"};
    // For a list model the length row is still created, so rangeEdits_[0] exists, but the group
    // around it is hidden below.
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
    // QDialog makes its push buttons auto-default; turned off here, so that Enter in a
    // neighbouring field does not press this button.
    calculate->setAutoDefault(false);
    grid->addWidget(calculate, 1, 4);
    grid->setColumnStretch(5, 1);
    connect(calculate, &QPushButton::clicked, this, &SizesDialog::recalculate);
    range_->setVisible(entry != SizeEntry::List);
    layout->addWidget(range_);

    // The limits mark the rows at once.
    auto* limits = new QGroupBox("Ограничения", this);
    auto* row = new QHBoxLayout(limits);
    // The limit is named as the window names the velocity: a caption "Vx =" becomes "Vx", and an
    // empty one falls back to "Vx".
    const QString velocity = QString(form.control(ctl::Lbl_Vx).caption).remove('=').simplified();
    const QString limitNames[3] = {"ΔP ≤", (velocity.isEmpty() ? "Vx" : velocity) + " ≤",
                                   "Lp(A) ≤"};
    const char* const units[3] = {"Па", "м/с", "дБА"};
    const char* const limitObjects[3] = {"sizesLimitLoss", "sizesLimitVelocity", "sizesLimitLevel"};
    for (int i = 0; i < 3; ++i) {
        row->addWidget(new QLabel(limitNames[i], limits));
        auto* edit = new QLineEdit(limits);
        edit->setObjectName(limitObjects[i]);
        // This name has a second use: readLimits() passes it to sizes::readLimit() as the name of
        // the limit.
        edit->setAccessibleName(limitNames[i]);
        edit->setMaximumWidth(70);
        row->addWidget(edit);
        row->addWidget(new QLabel(units[i], limits));
        row->addSpacing(12);
        limitEdits_[i] = edit;
        // textEdited reports the user's typing and not setText(). The limits do not enter the
        // calculation of the table, so marking again is enough.
        connect(edit, &QLineEdit::textEdited, this, &SizesDialog::remark);
    }
    // Counts: each size with 1 … N devices in the room.
    auto* countLabel = new QLabel("ВР в помещении д&о", limits);
    maxCount_ = new QSpinBox(limits);
    maxCount_->setObjectName("sizesMaxCount");
    // The minimum, 0, is displayed as the special text below, while value() still returns 0 and
    // recalculate() passes that on as maxCount.
    maxCount_->setRange(0, sizes::kMaxCount);
    maxCount_->setSpecialValueText("как в окне");
    maxCount_->setToolTip("Перебирать 1 … N воздухораспределителей: расход помещения (L0 × "
                          "число ВР окна) делится между ними, модуль — по плану помещения");
    countLabel->setBuddy(maxCount_);
    row->addWidget(countLabel);
    row->addWidget(maxCount_);
    rule_ = new QComboBox(limits);
    rule_->setObjectName("sizesRule");
    rule_->setAccessibleName("Лучшее сочетание");
    rule_->addItem("меньше ВР", int(sizes::Rule::FewestDevices));
    rule_->addItem("меньше типоразмер", int(sizes::Rule::SmallestSize));
    row->addWidget(rule_);
    // editingFinished comes on Enter or when the focus leaves, so typing "12" does not calculate
    // the whole table for 1 first.
    connect(maxCount_, &QSpinBox::editingFinished, this, &SizesDialog::recalculate);
    // Connected after the items are added: the first addItem() changes the index from -1 to 0 and
    // would call remark() before the note and the grid exist. The rule is kept in table_ for the
    // marking now and in request_ for the next calculation.
    connect(rule_, &QComboBox::currentIndexChanged, this, [this] {
        table_.rule = sizes::Rule(rule_->currentData().toInt());
        request_.rule = table_.rule;
        remark();
    });
    row->addStretch(1);
    layout->addWidget(limits);

    note_ = new QLabel(this);
    note_->setObjectName("sizesNote");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    layout->addWidget(note_);

    // The text is taken once, when the dialog opens; recalculate() does not renew it.
    auto* inputs = new QLabel(acousticInputsText(form), this);
    inputs->setObjectName("sizesAcousticInputs");
    inputs->setTextFormat(Qt::PlainText);
    inputs->setWordWrap(true);
    layout->addWidget(inputs);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName("sizesTable");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Click a column title to sort; the table opens in its calculated order.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    // Lets eventFilter() take Ctrl+C before the table handles it.
    grid_->installEventFilter(this);
    // The action gives the table its context menu entry, through ActionsContextMenu below. Its
    // shortcut is limited to the grid, so it does not compete with the copy action of the charts
    // tab.
    auto* copy = new QAction("Копировать", grid_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &SizesDialog::copySelected);
    grid_->addAction(copy);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setWordWrap(false);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { chooseCurrent(); });
    // The signal gives a grid row, which tableRow() maps to table_. With no current cell the row
    // is -1, tableRow() returns -1 too and the button is disabled. choose_ is created further
    // down, which is in time because the grid stays empty until recalculate().
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r) {
        const int row = tableRow(r);
        choose_->setEnabled(row >= 0 && !table_.rows[row].refusal);
    });
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("sizesTabs");
    tabs_->addTab(grid_, "&Таблица");
    chartsTab_ = makeChartsTab();
    tabs_->addTab(chartsTab_, "&Диаграммы");
    // Charts cost a calculation of their own, so they wait until their tab is opened.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (tabs_->widget(i) == chartsTab_)
            showCharts();
    });
    layout->addWidget(tabs_, 1);

    auto* buttons = new QDialogButtonBox(this);
    choose_ = buttons->addButton("Выбрать типоразмер", QDialogButtonBox::AcceptRole);
    choose_->setObjectName("sizesChoose");
    choose_->setEnabled(false);
    auto* save = buttons->addButton("Сохранить…", QDialogButtonBox::ActionRole);
    save->setObjectName("sizesSave");
    save->setToolTip("Сохранить таблицу в файл CSV");
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &SizesDialog::save);
    buttons->addButton("Закрыть", QDialogButtonBox::RejectRole);
    // The click goes to chooseCurrent() and not straight to accept(): the row must be checked and
    // passed to the Form before the dialog closes.
    connect(choose_, &QPushButton::clicked, this, &SizesDialog::chooseCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    resize(860, 520);
    // Must follow the creation of all widgets, and precede the heading, whose model and scheme
    // come from table_.
    recalculate();
    heading->setText(table_.refusal ? QString()
                                    : QString("%1, схема %2").arg(table_.model, table_.scheme));
}

// Reads the fields, replaces table_ and brings grid, marks and, if visible, charts up to date. The
// order matters: fill() needs the new table_, and remark() needs the cells that fill() creates.
void SizesDialog::recalculate()
{
    const SizeEntry entry = sizeEntry(form_.catalog(), form_.state().selection.ModelIndex);
    QString error;
    // Pointers into request_, so that readRange() writes the typed values where sizes::calculate()
    // and the chart functions read them.
    sizes::Range* ranges[2] = {entry == SizeEntry::WidthHeight ? &request_.a : &request_.length,
                               &request_.b};
    const QString names[2] = {entry == SizeEntry::WidthHeight ? "A" : "Длина", "B"};
    // The number of range rows to read: 2 for width and height, 1 for length, 0 for a list, whose
    // hidden fields are skipped.
    const int typed = entry == SizeEntry::WidthHeight ? 2 : entry == SizeEntry::Length ? 1 : 0;
    for (int i = 0; i < typed; ++i) {
        if (!sizes::readRange(rangeEdits_[i][0]->text(), rangeEdits_[i][1]->text(),
                              rangeEdits_[i][2]->text(), names[i], ranges[i], &error)) {
            // The grid keeps the rows of the last successful reading, with the error shown above
            // them.
            showNote(error, true);
            return;
        }
    }
    request_.maxCount = maxCount_->value();
    request_.rule = sizes::Rule(rule_->currentData().toInt());
    // Noted before table_ is overwritten. When the mode changes, the first flow field is emptied,
    // and that is the sign by which showCharts() fills in default flows again.
    const bool wasCounted = table_.counts;
    table_ = sizes::calculate(form_, request_);
    // The charts' axis turns from L0 to the room's flow or back: its default again.
    if (flowEdits_[0] && wasCounted != table_.counts)
        flowEdits_[0]->clear();
    // Cleared before remark(), which would otherwise mark the curves of the previous table, and
    // before showCharts(), which returns at once while it is true.
    plotted_ = false;
    fill();
    remark();
    if (tabs_ && tabs_->currentWidget() == chartsTab_)
        showCharts();
}

// Stops at the first unreadable field. The limits read before it are then already set, so on false
// a caller must not use *limits as it stands.
bool SizesDialog::readLimits(sizes::Limits* limits, QString* error) const
{
    std::optional<double>* targets[3] = {&limits->loss, &limits->velocity, &limits->level};
    for (int i = 0; i < 3; ++i)
        if (!sizes::readLimit(limitEdits_[i]->text(), limitEdits_[i]->accessibleName(), targets[i],
                              error))
            return false;
    return true;
}

// Rebuilds all cells from table_. Backgrounds, bold type and the current row are left to remark(),
// which has to run afterwards.
void SizesDialog::fill()
{
    grid_->setSortingEnabled(false); // rows would move while they are filled
    grid_->clearContents();
    grid_->setRowCount(int(table_.rows.size()));
    const QString heads[ColumnCount] = {"Типоразмер",
                                        "ΔP, Па",
                                        table_.velocityName + ", м/с",
                                        "Δtx, °C",
                                        table_.distanceName + ", м",
                                        "Lp(A), дБА",
                                        "Сообщения",
                                        "ВР (сетка)"};
    grid_->setHorizontalHeaderLabels(QStringList(std::begin(heads), std::end(heads)));
    // A scheme of "-" marks a table without air results, so velocity, Δtx and distance are hidden.
    const bool air = table_.scheme != "-";
    for (Column c : {Velocity, Dtx, Distance})
        grid_->setColumnHidden(c, !air);
    // The move below looks up the column's present position first, so a repeated fill moves it
    // from 1 to 1 and changes nothing.
    grid_->setColumnHidden(Count, !table_.counts);
    // The pair's count beside its size, the messages last.
    grid_->horizontalHeader()->moveSection(grid_->horizontalHeader()->visualIndex(Count), 1);
    for (int i = 0; i < int(table_.rows.size()); ++i) {
        const sizes::Row& r = table_.rows[i];
        // Listed in the order of Column. A count of 0 leaves its cell blank.
        const QString cells[ColumnCount] = {
            r.size,          r.loss,
            r.velocity,      r.dtx,
            r.distance,      r.level,
            messagesText(r), r.count > 0 ? QString("%1 (%2)").arg(r.count).arg(r.grid) : QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new TableItem(cells[c]);
            // Set on all cells of the row, though tableRow() reads it from the Size cell.
            item->setData(kRowRole, i);
            // Sizes sort by area, because as text "1000" would come before "200". Size and Count
            // keep their keys in refused rows as well, while the result columns send those rows to
            // the end.
            if (c == Size)
                item->setData(kKeyRole, r.area);
            else if (c == Count)
                item->setData(kKeyRole, r.count);
            else if (c != Messages)
                item->setData(kKeyRole,
                              r.refusal ? std::numeric_limits<double>::max() : sortKey(cells[c]));
            item->setTextAlignment(c == Messages ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : Qt::Alignment(Qt::AlignCenter));
            // Messages can be wider than the column, so the whole text is repeated as a tooltip.
            // Velocity and distance show the row's own name for the quantity where it has one.
            if (c == Messages)
                item->setToolTip(cells[c]);
            else if (c == Velocity && !r.velocityName.isEmpty())
                item->setToolTip(r.velocityName);
            else if (c == Distance && !r.distanceName.isEmpty())
                item->setToolTip(r.distanceName);
            // remark() leaves this grey alone in refused rows that it does not mark.
            if (r.refusal)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            grid_->setItem(i, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    // At least 70 pixels for the columns from Size to Level; Messages and Count keep the width of
    // their contents.
    for (int c = 0; c < Messages; ++c)
        grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), 70));
    // Turning sorting on sorts at once by the header's indicator. While the indicator is still at
    // -1, no column is chosen and the calculated order stays.
    grid_->setSortingEnabled(true); // keeps the order the user chose
}

// Returns -1 when the grid row has no cell or its index lies outside table_.rows. Any other result
// can be used to index table_.rows directly.
int SizesDialog::tableRow(int gridRow) const
{
    const QTableWidgetItem* item = grid_->item(gridRow, Size);
    if (!item)
        return -1;
    const int row = item->data(kRowRole).toInt();
    return row >= 0 && row < int(table_.rows.size()) ? row : -1;
}

// The inverse of tableRow(), found by search because sorting can put a row anywhere. For -1, which
// table_.best holds when nothing fits, no filled row matches and the result is -1.
int SizesDialog::gridRow(int tableRow) const
{
    for (int i = 0; i < grid_->rowCount(); ++i)
        if (this->tableRow(i) == tableRow)
            return i;
    return -1;
}

// Gives a header line and then the selected rows, separated by tabs. Columns follow Column and not
// their place on screen, so the count comes last here.
QString SizesDialog::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model lists rows in the order of selection; sorting restores the order seen in
    // the grid.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return {};
    QStringList lines, head;
    for (int c = 0; c < ColumnCount; ++c)
        if (!grid_->isColumnHidden(c))
            head << grid_->horizontalHeaderItem(c)->text();
    lines << head.join('\t');
    for (int r : rows) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            if (!grid_->isColumnHidden(c))
                cells << grid_->item(r, c)->text().simplified(); // no tab or line break inside
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

// With nothing selected the clipboard keeps its content.
void SizesDialog::copySelected()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// Accepting ShortcutOverride tells Qt to deliver Ctrl+C as an ordinary key press instead of
// triggering the shortcut. That press comes through here as well and does the copying, so one
// Ctrl+C copies once.
bool SizesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The table's own Ctrl+C copies one cell: the rows are what is wanted.
    if (watched == grid_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (event->type() == QEvent::KeyPress)
            copySelected();
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// One button serves both tabs: on the charts tab it saves the charts, otherwise the table.
void SizesDialog::save()
{
    if (tabs_->currentWidget() == chartsTab_)
        return saveChart();
    if (table_.refusal)
        return;
    // A slash in the model name would read as a folder separator, so "A/B" is suggested as "A-B".
    const QString suggested =
        QString("Подбор типоразмера %1.csv").arg(table_.model).replace('/', '-');
    const auto choice = form_.environment().dialogs.chooseSaveFile(
        "Сохранить таблицу", suggested, {"CSV, поля через точку с запятой (*.csv)"});
    if (!choice || choice->path.isEmpty())
        return;
    // The extension is added just where none was typed: "sizes" becomes "sizes.csv", while
    // "sizes.txt" stays.
    QString path = choice->path;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".csv";
    // Grid positions translated to table_ rows, so the file follows the order the user has sorted.
    std::vector<int> order;
    for (int i = 0; i < grid_->rowCount(); ++i)
        order.push_back(tableRow(i));
    const QByteArray bytes = sizes::csv(table_, order);
    // An empty reason means success; otherwise it completes the message with the full path.
    const QString reason = files::saveFile(path, bytes);
    if (!reason.isEmpty()) {
        form_.environment().dialogs.message("Подбор типоразмера",
                                            QString("Таблица не сохранена в файл «%1»: %2.")
                                                .arg(QFileInfo(path).absoluteFilePath(), reason));
    }
}

// Marks table_ against the limits as typed now, then paints the grid and words the note. It does
// not calculate results, so it can run on each keystroke.
void SizesDialog::remark()
{
    // A refusal of the whole table, unlike the refusal of a single row further down: there is
    // nothing to mark, so the reason takes the note.
    if (table_.refusal) {
        showNote(*table_.refusal, true);
        return;
    }
    sizes::Limits limits;
    QString error;
    const bool limitsRead = readLimits(&limits, &error);
    if (limitsRead) {
        sizes::mark(table_, limits);
        // The drawn curves get the same limits; a chart that is not plotted receives them in
        // replot().
        if (plotted_) {
            charts::mark(chart_, limits);
            chartView_->update();
        }
    } else {
        // A limit that is not a number lets no row pass.
        for (sizes::Row& r : table_.rows)
            r.fits = false;
        table_.best = -1;
    }
    // Goes by grid rows, since after sorting grid row 0 may be, say, row 7 of table_.
    for (int i = 0; i < grid_->rowCount(); ++i) {
        const int row = tableRow(i);
        if (row < 0)
            continue;
        const sizes::Row& r = table_.rows[row];
        for (int c = 0; c < ColumnCount; ++c) {
            QTableWidgetItem* item = grid_->item(i, c);
            // The empty brush removes the green left from earlier limits.
            item->setBackground(row == table_.best ? kBest : r.fits ? kFits : QBrush());
            // The light greens keep a text readable on them whatever the palette.
            const bool marked = row == table_.best || r.fits;
            // Marked rows get a text colour suited to the green. An unmarked row with a result
            // drops its own colour and returns to the palette's, and a refused one keeps what
            // fill() gave it.
            if (marked)
                item->setForeground(colours::readable(palette().color(QPalette::Text),
                                                      row == table_.best ? kBest : kFits));
            else if (!r.refusal)
                item->setData(Qt::ForegroundRole, QVariant());
            QFont f = item->font();
            f.setBold(row == table_.best);
            item->setFont(f);
        }
    }
    // The first case that applies gives the note: an unreadable limit, no limits, a best pair of
    // count and size, a best size, and last no fit at all.
    if (!limitsRead)
        showNote(error, true);
    else if (!table_.limitsSet)
        showNote("Ограничения не заданы: подходящие типоразмеры не отмечены. Введите ΔP, скорость "
                 "или Lp(A), чтобы отметить подходящие.",
                 false);
    else if (table_.best >= 0 && table_.counts)
        showNote(
            QString("Лучшее сочетание (%1): %2 ВР × %3.")
                .arg(table_.rule == sizes::Rule::FewestDevices ? "меньше ВР" : "меньше типоразмер")
                .arg(table_.rows[table_.best].count)
                .arg(table_.rows[table_.best].size),
            false);
    else if (table_.best >= 0)
        showNote(
            QString("Наименьший подходящий типоразмер: %1.").arg(table_.rows[table_.best].size),
            false);
    else
        showNote("Ни один типоразмер не подходит.", false);
    // Making the best row current also enables the choose button through currentCellChanged. With
    // no best row the current one stays where it was.
    if (const int best = gridRow(table_.best); best >= 0) {
        grid_->setCurrentCell(best, Size);
        grid_->scrollToItem(grid_->item(best, Size));
    }
}

// The style sheet is set every time, so a plain note clears the colour of an earlier problem.
void SizesDialog::showNote(const QString& text, bool problem)
{
    note_->setText(text);
    note_->setStyleSheet(problem ? QString("color: %1;").arg(colours::exceeded(palette()).name())
                                 : QString());
}

// Checks for a refusal itself, because a double click or the chart can get here while the button
// is disabled. The Form is changed before accept() closes the dialog.
void SizesDialog::chooseCurrent()
{
    const int r = tableRow(grid_->currentRow());
    if (r < 0 || table_.rows[r].refusal)
        return;
    sizes::choose(form_, table_.rows[r]);
    accept();
}

// Creates the controls and an empty view. The quantity list is filled by replot(), which knows
// what the chart contains.
QWidget* SizesDialog::makeChartsTab()
{
    auto* tab = new QWidget(this);
    tab->setObjectName("sizesCharts");
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    auto* quantityLabel = new QLabel("&Величина:", tab);
    quantity_ = new QComboBox(tab);
    quantity_->setObjectName("chartQuantity");
    quantityLabel->setBuddy(quantity_);
    row->addWidget(quantityLabel);
    row->addWidget(quantity_);
    row->addSpacing(12);
    auto* flowLabel = new QLabel("&Расход L0, м³/ч: от", tab);
    row->addWidget(flowLabel);
    const char* const names[3] = {"chartFlowFrom", "chartFlowTo", "chartFlowCount"};
    const char* const accessible[3] = {"Расход от", "Расход до", "Число точек"};
    for (int k = 0; k < 3; ++k) {
        if (k == 1)
            row->addWidget(new QLabel("до", tab));
        if (k == 2)
            row->addWidget(new QLabel("точек", tab));
        flowEdits_[k] = new QLineEdit(tab);
        flowEdits_[k]->setObjectName(names[k]);
        flowEdits_[k]->setAccessibleName(accessible[k]);
        flowEdits_[k]->setMaximumWidth(k == 2 ? 50 : 80);
        row->addWidget(flowEdits_[k]);
        connect(flowEdits_[k], &QLineEdit::returnPressed, this, &SizesDialog::replot);
    }
    flowLabel->setBuddy(flowEdits_[0]);
    logarithmic_ = new QCheckBox("&Логарифмическая шкала", tab);
    logarithmic_->setObjectName("chartLogarithmic");
    row->addWidget(logarithmic_);
    auto* plot = new QPushButton("&Построить", tab);
    plot->setObjectName("chartPlot");
    plot->setAutoDefault(false);
    row->addWidget(plot);
    row->addStretch(1);
    connect(plot, &QPushButton::clicked, this, &SizesDialog::replot);
    connect(logarithmic_, &QCheckBox::toggled, this, &SizesDialog::replot);
    layout->addLayout(row);

    chartNote_ = new QLabel(tab);
    chartNote_->setObjectName("chartNote");
    chartNote_->setTextFormat(Qt::PlainText);
    chartNote_->setWordWrap(true);
    layout->addWidget(chartNote_);

    // A view receives its quantity on construction, so showing another quantity means replacing
    // the view.
    chartView_ = new ChartView(charts::Quantity::Loss, tab);
    chartView_->setObjectName("chartView");
    layout->addWidget(chartView_, 1);
    connect(chartView_, &ChartView::sizePicked, this, &SizesDialog::pickSize);
    connect(chartView_, &ChartView::copyRequested, this, &SizesDialog::copyChart);
    // The row is picked first, because chooseCurrent() acts on the grid's current row.
    connect(chartView_, &ChartView::sizeChosen, this, [this](int k) {
        pickSize(k);
        chooseCurrent();
    });
    // Builds a view for the new quantity and gives it the old one's highlight, chart, place in the
    // layout and tab order. The old view's connections end with its deletion, so the three signals
    // are connected again.
    connect(quantity_, &QComboBox::currentIndexChanged, this, [this] {
        if (!plotted_)
            return;
        const int q = quantity_->currentData().toInt();
        auto* view = new ChartView(charts::Quantity(q), chartsTab_);
        view->setObjectName("chartView");
        view->setHighlighted(chartView_->highlighted());
        view->setChart(&chart_);
        chartsTab_->layout()->replaceWidget(chartView_, view);
        setTabOrder(quantity_, view);
        delete chartView_;
        chartView_ = view;
        connect(view, &ChartView::sizePicked, this, &SizesDialog::pickSize);
        connect(view, &ChartView::copyRequested, this, &SizesDialog::copyChart);
        connect(view, &ChartView::sizeChosen, this, [this](int k) {
            pickSize(k);
            chooseCurrent();
        });
    });

    auto* copy = new QAction("Копировать диаграмму", tab);
    copy->setShortcut(QKeySequence::Copy);
    // Reaches the children of the tab, so Ctrl+C copies the picture while the chart view has the
    // focus.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &SizesDialog::copyChart);
    tab->addAction(copy);
    return tab;
}

// Does nothing while the plotted chart is current. A range the user typed survives later visits,
// because defaults are filled in just when the first field is empty.
void SizesDialog::showCharts()
{
    if (plotted_)
        return;
    if (flowEdits_[0]->text().isEmpty()) {
        // Half to twice the window's flow (the room's with counts), as the charts open.
        std::optional<QString> refusal;
        const charts::Request rq = sizes::chartRequest(form_, request_, {}, {}, &refusal);
        if (!refusal && rq.range.from > 0) {
            flowEdits_[0]->setText(numbers::show(rq.range.from, 1));
            flowEdits_[1]->setText(numbers::show(rq.range.to, 1));
        }
        flowEdits_[2]->setText(QString::number(charts::kDefaultFlows));
    }
    replot();
}

// Checks the flow fields, calculates chart_ and renews the note, the quantity list and the view. A
// problem at any check ends in a chart that carries the refusal.
void SizesDialog::replot()
{
    charts::FlowRange range;
    const std::optional<double> from = numbers::readRegional(flowEdits_[0]->text());
    const std::optional<double> to = numbers::readRegional(flowEdits_[1]->text());
    bool countOk = false;
    // toInt() accepts whole numbers alone: "12" passes and "12.5" leaves countOk false.
    const int count = flowEdits_[2]->text().trimmed().toInt(&countOk);
    std::optional<QString> problem;
    if (!from || !to)
        problem = QString("Диапазон расхода: «%1» не является числом. Введите число; десятичный "
                          "разделитель — %2.")
                      .arg(!from ? flowEdits_[0]->text() : flowEdits_[1]->text(),
                           numbers::decimalSeparatorName());
    else if (!countOk)
        problem = QString("Число точек «%1» не является целым числом.").arg(flowEdits_[2]->text());
    // The range is put together after the fields have been read, as *from and *to must hold
    // values; rangeProblem() then judges the numbers themselves.
    if (!problem) {
        range = {*from, *to, count, logarithmic_->isChecked()};
        problem = charts::rangeProblem(range);
    }
    if (problem) {
        // What was drawn for another range is not shown beside the message.
        chart_ = charts::Chart{};
        chart_.refusal = problem;
        // With this false, copying, saving and switching the quantity do nothing until a plot
        // succeeds.
        plotted_ = false;
        chartNote_->setText(*problem);
        chartNote_->setStyleSheet(QString("color: %1;").arg(colours::exceeded(palette()).name()));
        chartView_->setChart(&chart_);
        return;
    }
    sizes::Limits limits;
    QString error;
    // An unreadable limit does not stop the plot. The limits are reset as a whole, since
    // readLimits() may have filled some before it failed.
    if (!readLimits(&limits, &error))
        limits = {};
    chart_ = sizes::chart(form_, request_, limits, range);
    plotted_ = !chart_.refusal;
    chartNote_->setStyleSheet(chart_.refusal
                                  ? QString("color: %1;").arg(colours::exceeded(palette()).name())
                                  : QString());
    if (chart_.refusal) {
        chartNote_->setText(*chart_.refusal);
    } else {
        // Counts sizes with no pressure loss at any flow: ten empty points add 1, a single value
        // among them adds 0.
        int refused = 0;
        for (const charts::Series& s : chart_.sizes)
            refused += std::none_of(s.loss.begin(), s.loss.end(),
                                    [](const auto& v) { return v.has_value(); })
                           ? 1
                           : 0;
        QString note = "Щелчок по кривой выбирает строку типоразмера, двойной щелчок или Enter — "
                       "типоразмер; стрелки переходят между кривыми. Ctrl+C копирует диаграмму.";
        if (refused > 0)
            note +=
                QString(" Без результата во всём диапазоне: %1 (нет на диаграммах).").arg(refused);
        chartNote_->setText(note);
    }
    // Remembered before the list is cleared, so that the user's choice survives a new plot.
    const int shown = quantity_->currentData().isValid() ? quantity_->currentData().toInt() : 0;
    {
        // clear() and addItem() change the current index, and each change would build a new view
        // in the handler above.
        const QSignalBlocker block(quantity_);
        quantity_->clear();
        for (charts::Quantity q : charts::kQuantities)
            if (!chart_.refusal && chart_.has(q))
                quantity_->addItem(charts::axisTitle(chart_, q), int(q));
        // If the chart no longer has the chosen quantity, the first one in the list is taken.
        const int at = quantity_->findData(shown);
        quantity_->setCurrentIndex(at >= 0 ? at : 0);
    }
    // The blocked signal is sent by hand when the view still shows another quantity. The handler
    // replaces chartView_, so the calls below must come after it; an empty list sends nothing.
    if (chartView_->quantity() != charts::Quantity(quantity_->currentData().toInt()) &&
        quantity_->count() > 0)
        emit quantity_->currentIndexChanged(quantity_->currentIndex());
    chartView_->setChart(&chart_);
    // The table's current row is the highlighted curve.
    chartView_->setHighlighted(tableRow(grid_->currentRow()));
}

// Takes an index into table_.rows, the same numbering setHighlighted() is given, and makes that
// row current wherever sorting has put it.
void SizesDialog::pickSize(int size)
{
    const int row = gridRow(size);
    if (row < 0)
        return;
    grid_->setCurrentCell(row, Size);
    grid_->scrollToItem(grid_->item(row, Size));
}

QImage SizesDialog::chartImage() const
{
    if (!plotted_)
        return {};
    // Small views are enlarged for the picture: 400 x 500 becomes 520 x 500.
    const QSize size = chartView_->size().expandedTo(QSize(520, 340));
    // Twice the pixels with a device pixel ratio of 2: a 520 x 340 chart gives 1040 x 680 pixels,
    // while the painter goes on working in 520 x 340 units.
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    // A new QImage is uninitialised, so the background has to be filled before painting.
    image.fill(Qt::white);
    QPainter p(&image);
    charts::paint(p, size, chart_, chartView_->quantity(), charts::Style(),
                  chartView_->highlighted());
    return image;
}

void SizesDialog::copyChart()
{
    const QImage image = chartImage();
    // chartImage() gives a null image when nothing is plotted, and the clipboard is then left as
    // it is.
    if (!image.isNull())
        QGuiApplication::clipboard()->setImage(image);
}

void SizesDialog::saveChart()
{
    if (!plotted_)
        return;
    const QString suggested =
        QString("Диаграммы подбора %1.png").arg(chart_.model).replace('/', '-');
    const auto choice = form_.environment().dialogs.chooseSaveFile(
        "Сохранить диаграммы", suggested,
        {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)", "Точки диаграмм, CSV (*.csv)"});
    if (!choice || choice->path.isEmpty())
        return;
    QString path = choice->path;
    // The filter index follows the list above: 0 is PNG, 1 SVG, 2 CSV. charts::save() is given the
    // path and not the filter, so the extension carries the format, and a typed one takes
    // precedence.
    if (QFileInfo(path).suffix().isEmpty())
        path += choice->filter == 1 ? ".svg" : choice->filter == 2 ? ".csv" : ".png";
    QString error;
    if (!charts::save(chart_, path, &error))
        form_.environment().dialogs.message("Подбор типоразмера", error);
}

} // namespace vindral

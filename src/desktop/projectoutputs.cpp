/*
 * Brings rooms into a project, selects devices for them and turns the project into a report or an
 * equipment list. The slots of ProjectOutputs check that there is something to work on, show a
 * dialog where choices are needed and pass the work to the functions of `outputs`. ImportDialog
 * previews a schedule and returns how its flows are meant; BatchDialog turns its widgets into a
 * BatchChoice. The project changes only after a dialog is accepted, through importIntoSession and
 * selectInSession. Messages, the current time and the opening of finished files come from the
 * form's environment.
 */
#include "projectoutputs.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "engine/selection.h"

#include "printing.h"

#include "airdist/scheme.h"
#include "files/files.h"
#include "form/controls.h"
#include "form/form.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "outputs/equipment.h"
#include "outputs/ifc.h"
#include "outputs/projectreport.h"
#include "project/session.h"
#include "report/docx.h"
#include "report/sheet.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vindral {

namespace {

// The titles caption the dialogs and also the messages about the same task, so the user sees where
// a message belongs.
const QString kImportTitle = QStringLiteral("Импорт помещений");
const QString kBatchTitle = QStringLiteral("Подбор в одно действие");
const QString kListTitle = QStringLiteral("Спецификация оборудования");

} // namespace

// Shows the schedule as a table, then the findings, the flow question and the buttons. A non-empty
// `rebuild` makes the schedule anew for another air change rate and brings the rate field with it.
ImportDialog::ImportDialog(const outputs::Schedule& schedule, const QString& file,
                           const Inputs& base, QWidget* parent, Rebuild rebuild)
    : QDialog(parent), schedule_(schedule), base_(base), rebuild_(std::move(rebuild))
{
    setObjectName("ImportDialog");
    setWindowTitle(kImportTitle);
    auto* layout = new QVBoxLayout(this);
    // An empty origin marks a text table, described by its encoding and separator; a building
    // model is described by its origin instead. The same test picks the wording further down.
    auto* fileLabel =
        new QLabel(schedule.origin.isEmpty()
                       ? QString("Файл: %1 (%2, разделитель «%3»)")
                             .arg(QFileInfo(file).fileName(), schedule.encoding,
                                  schedule.separator == '\t' ? QString("табуляция")
                                                             : QString(schedule.separator))
                       : QString("Файл: %1 (%2)").arg(QFileInfo(file).fileName(), schedule.origin),
                   this);
    fileLabel->setWordWrap(true);
    layout->addWidget(fileLabel);
    // Decided before the column count is set: one row with sources is enough for the extra column.
    for (const outputs::ScheduleRow& row : schedule.rows)
        sources_ = sources_ || !row.sources.isEmpty();
    grid_ = new QTableWidget(this);
    grid_->setObjectName("ImportRows");
    const int columns = int(schedule.header.size());
    // Column 0 is the line, then come the file's columns, then errors, derived values, defaults
    // and perhaps sources. Six file columns with sources give 6 + 5 = 11, the errors standing in
    // column 7 and the sources in column 10.
    grid_->setColumnCount(columns + (sources_ ? 5 : 4));
    grid_->setRowCount(int(schedule.rows.size()));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    const QColor muted = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor alarm = palette().color(QPalette::Highlight);
    // The table takes ownership of the item; it is returned so that the caller can still colour
    // it.
    auto headerItem = [this](int c, const QString& text, const QString& tip) {
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(tip);
        grid_->setHorizontalHeaderItem(c, item);
        return item;
    };
    if (schedule.origin.isEmpty())
        headerItem(0, "Строка", "Строка файла");
    else
        headerItem(0, "Объект", "Номер объекта IfcSpace в файле (#…)");
    // Each column of the file with what it is used for, or that it is not.
    for (int c = 0; c < columns; ++c) {
        // `uses` runs parallel to `header`. A problem is looked at before the use, so a column
        // that is known but unreadable shows its problem.
        const outputs::ColumnUse& use = schedule.uses[size_t(c)];
        QString mark, tip;
        if (!use.problem.isEmpty()) {
            mark = "⚠ " + use.problem;
            tip = "Столбец не читается: " + use.problem +
                  ". Импорт невозможен, пока заголовок не "
                  "исправлен.";
        } else if (use.used()) {
            mark = "→ " + use.use;
            tip = "Используется: " + use.use;
        } else {
            mark = "не используется" + (use.ignored.isEmpty() ? QString() : ": " + use.ignored);
            tip = use.ignored.isEmpty() ? QString("Название столбца программе не известно: его "
                                                  "значения не импортируются")
                                        : "Не используется: " + use.ignored;
        }
        // The file's own caption stands on the first line and the verdict on the second, shifted
        // by one for the line column.
        QTableWidgetItem* item = headerItem(c + 1, schedule.header[c] + "\n" + mark, tip);
        if (!use.problem.isEmpty())
            item->setForeground(alarm);
        else if (!use.used())
            item->setForeground(muted);
    }
    headerItem(columns + 1, "Ошибки", "Ошибки строки; строки итогов пропускаются");
    headerItem(columns + 2, "Выведено из строки",
               "Исходные данные, найденные по правилу из значений строки");
    headerItem(columns + 3, "По умолчанию (из окна)",
               "Исходные данные, которых нет в строке: берутся из окна программы");
    if (sources_)
        headerItem(columns + 4, "Откуда значения",
                   "Набор величин или свойств модели и имя, из которых взято каждое значение");
    // Fills what does not depend on the flow question; the derived and default columns wait for
    // fillRooms(), which needs the radio buttons.
    fillRows();
    layout->addWidget(grid_, 1);

    // What the whole file gives: columns that cannot be read, rows skipped,
    // numbers that repeat.
    QStringList findings;
    // Column errors come first because they block the whole import, then the skipped rows, then
    // the warnings, which block nothing.
    for (const QString& p : schedule.columnProblems())
        findings << "Ошибка: " + p + ".";
    for (const outputs::ScheduleRow& row : schedule.rows)
        if (!row.skipped.isEmpty())
            findings << QString("Строка %1 пропускается: %2.").arg(row.line).arg(row.skipped);
    for (const QString& w : schedule.warnings)
        findings << "Внимание: " + w + ".";
    findings_ = new QLabel(findings.join('\n'), this);
    findings_->setObjectName("ImportFindings");
    findings_->setWordWrap(true);
    findings_->setVisible(!findings.isEmpty());
    layout->addWidget(findings_);

    auto* flow = new QGroupBox(
        schedule.origin.isEmpty() ? "Расход L в ведомости" : "Расход L в модели", this);
    auto* flowLayout = new QVBoxLayout(flow);
    total_ = new QRadioButton("на помещение (на один ВР — L / количество)", flow);
    perDevice_ = new QRadioButton("на один воздухораспределитель", flow);
    // Checked before the signal is connected, so that fillRooms() does not run yet. In this
    // meaning a room's 600 shared by 3 devices is 200 for each; in the other the 600 is one
    // device's flow.
    total_->setChecked(true);
    flowLayout->addWidget(total_);
    flowLayout->addWidget(perDevice_);
    layout->addWidget(flow);
    // The field is made only when the schedule can be rebuilt, so rateChanged() may use both rate_
    // and rebuild_ without testing them.
    if (rebuild_) {
        auto* form = new QFormLayout;
        rate_ = new QLineEdit(this);
        rate_->setObjectName("AirChangeRate");
        rate_->setPlaceholderText("не задана");
        rate_->setToolTip("Помещения без расхода в модели получат L = кратность × объем");
        form->addRow("Кратность воздухообмена для помещений без расхода, 1/ч:", rate_);
        layout->addLayout(form);
        connect(rate_, &QLineEdit::textChanged, this, &ImportDialog::rateChanged);
    }

    skip_ = new QCheckBox("Пропустить строки с ошибками", this);
    skip_->setObjectName("SkipProblems");
    layout->addWidget(skip_);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    layout->addWidget(note_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    import_ = buttons->addButton("Импортировать", QDialogButtonBox::AcceptRole);
    import_->setObjectName("ImportButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(skip_, &QCheckBox::toggled, this, &ImportDialog::update);
    // The two buttons exclude each other, so a switch in either direction toggles this one and a
    // single connection is enough.
    connect(total_, &QRadioButton::toggled, this, &ImportDialog::fillRooms);
    // Both run by hand once, after the last widget they touch has been made; until then the
    // derived columns, the note and the button's state are not set.
    fillRooms();
    update();
    // Wide enough for the columns' marks; never wider than the screen.
    const QRect screen = this->screen()->availableGeometry();
    // A screen area of 1366 by 768 gives 1280 by 640; one of 1024 by 600 gives 984 by 540.
    resize(std::min(1280, screen.width() - 40), std::min(640, screen.height() - 60));
}

// Runs again after a new rate. setItem() deletes the item it replaces, so nothing piles up; the
// table's size stays as the constructor set it, which relies on a rebuilt schedule having the same
// rows and columns.
void ImportDialog::fillRows()
{
    const int columns = int(schedule_.header.size());
    const QColor muted = palette().color(QPalette::Disabled, QPalette::Text);
    const QColor alarm = palette().color(QPalette::Highlight);
    for (int r = 0; r < int(schedule_.rows.size()); ++r) {
        const outputs::ScheduleRow& row = schedule_.rows[size_t(r)];
        grid_->setItem(r, 0,
                       new QTableWidgetItem((schedule_.origin.isEmpty() ? "" : "#") +
                                            QString::number(row.line)));
        QStringList sources;
        // Stops at the shorter of row and header: a short row leaves its last cells empty, and
        // surplus fields have no column to go to.
        for (int c = 0; c < row.fields.size() && c < columns; ++c) {
            auto* item = new QTableWidgetItem(row.fields[c]);
            // Grey marks text that will not reach a room, either because its column is unused or
            // because the whole row is skipped.
            if (!schedule_.uses[size_t(c)].used() || !row.skipped.isEmpty())
                item->setForeground(muted);
            const QString source = row.sources.value(c);
            if (!source.isEmpty()) {
                item->setToolTip("Из модели: " + source);
                // For the first three columns a source is listed only when the cell has a value;
                // from the fourth on it is listed for an empty cell too.
                if (!row.fields[c].isEmpty() || c >= 3)
                    sources << source;
            }
            grid_->setItem(r, c + 1, item);
        }
        // The reason for skipping takes the place of the row's errors in the text, as a skipped
        // row is not imported anyway.
        auto* problems = new QTableWidgetItem(row.skipped.isEmpty() ? row.problems.join("; ")
                                                                    : "пропущена: " + row.skipped);
        if (!row.problems.isEmpty()) {
            // The palette's own highlight keeps the text readable on a dark one.
            problems->setForeground(alarm);
            QFont bold = problems->font();
            bold.setBold(true);
            problems->setFont(bold);
        } else if (!row.skipped.isEmpty()) {
            problems->setForeground(muted);
        }
        grid_->setItem(r, columns + 1, problems);
        if (sources_) {
            // The name, number and storey speak for themselves; the numbers need their source.
            sources.removeIf([](const QString& s) { return s.startsWith("Ifc"); });
            auto* item = new QTableWidgetItem(sources.join("; "));
            item->setToolTip(sources.join("\n"));
            grid_->setItem(r, columns + 4, item);
        }
    }
}

// Runs at each edit of the field. An empty field is valid and rebuilds the schedule without a
// rate; an unreadable one only sets rateError_, which update() shows.
void ImportDialog::rateChanged()
{
    const QString text = rate_->text().trimmed();
    std::optional<double> rate;
    rateError_.clear();
    if (!text.isEmpty()) {
        rate = numbers::readRegional(text);
        // Zero is refused and 1000 accepted. Writing the test as not greater than zero also turns
        // away a NaN, for which both comparisons are false.
        if (!rate || !(*rate > 0) || *rate > 1000) {
            rateError_ = QString("Кратность «%1» — не число от 0 до 1000.").arg(text);
            rate.reset();
        }
    }
    // With an error the last good schedule and its preview stay in place while update() locks the
    // import. Typing "0" locks it; changing that to "2" clears the error and rebuilds.
    if (rateError_.isEmpty()) {
        schedule_ = rebuild_(rate);
        fillRows();
        fillRooms();
    }
    update();
}

// Makes a trial room from each faultless row with the chosen meaning of the flow and shows what
// was derived and what the window's inputs filled in. It runs again when that meaning or the rate
// changes, as either can change the result.
void ImportDialog::fillRooms()
{
    const int columns = int(schedule_.header.size());
    for (int r = 0; r < int(schedule_.rows.size()); ++r) {
        const outputs::ScheduleRow& row = schedule_.rows[size_t(r)];
        QString derived, defaults;
        // Rows with errors and skipped rows give no room; their cells are still written, as empty,
        // to replace text from an earlier run.
        if (row.skipped.isEmpty() && row.problems.isEmpty()) {
            const outputs::ImportedRoom room = outputs::importedRoom(row, flow(), base_);
            derived = room.derived.join("; ");
            defaults = room.defaults.join("; ");
        }
        auto* found = new QTableWidgetItem(derived);
        found->setToolTip(derived.isEmpty() ? QString() : "Выведено из строки: " + derived);
        grid_->setItem(r, columns + 2, found);
        auto* item = new QTableWidgetItem(defaults);
        item->setToolTip(defaults.isEmpty() ? QString()
                                            : "Не заданы в строке, берутся из окна: " + defaults);
        grid_->setItem(r, columns + 3, item);
    }
    grid_->resizeColumnsToContents();
    // The long lists stay readable in their tooltips.
    for (int c : {columns + 2, columns + 3, columns + 4})
        if (c < grid_->columnCount())
            grid_->setColumnWidth(c, std::min(grid_->columnWidth(c), 420));
}

// Brings the note and the import button in line with the schedule, the skip box and the rate. It
// hides QWidget::update(), so a call on the dialog comes here and not to the repainting.
void ImportDialog::update()
{
    const int bad = schedule_.problemRows();
    const int skipped = schedule_.skippedRows();
    // Of 20 rows with 3 faulty and 2 skipped, 15 are good.
    const int good = int(schedule_.rows.size()) - bad - skipped;
    const bool columnsBad = !schedule_.columnProblems().isEmpty();
    // Skipping rows helps only against row errors; a column error affects the whole file, so the
    // box is disabled then.
    skip_->setEnabled(bad > 0 && !columnsBad);
    const QString totals =
        skipped > 0 ? QString(" Строк итогов пропускается: %1.").arg(skipped) : QString();
    // An unreadable rate comes before the other findings, because the schedule on show does not
    // answer to what is typed.
    if (!rateError_.isEmpty()) {
        note_->setText(rateError_);
        import_->setEnabled(false);
        return;
    }
    // The column error is tested before the row errors: fixing or skipping rows would still leave
    // the import blocked.
    if (columnsBad)
        note_->setText("Столбец с неизвестной единицей не читается: исправьте заголовок файла. "
                       "Ничего не импортируется.");
    else if (bad == 0)
        note_->setText(QString("Строк помещений: %1, ошибок нет.").arg(good) + totals);
    else if (skip_->isChecked())
        note_->setText(
            QString("Будет импортировано строк: %1; строки с ошибками (%2) пропускаются.")
                .arg(good)
                .arg(bad) +
            totals);
    else
        note_->setText(QString("Строк с ошибками: %1. Исправьте файл или отметьте «Пропустить "
                               "строки с ошибками».")
                           .arg(bad) +
                       totals);
    // With 15 good and 3 faulty rows the button waits for the skip box; with no good row it stays
    // off even when the box is ticked.
    import_->setEnabled(!columnsBad && good > 0 && (bad == 0 || skip_->isChecked()));
}

outputs::FlowMeaning ImportDialog::flow() const
{
    return perDevice_->isChecked() ? outputs::FlowMeaning::PerDevice : outputs::FlowMeaning::Total;
}

bool ImportDialog::skipProblems() const
{
    return skip_->isChecked();
}

// Fills the lists, connects them, takes the window's own type and model as the start, and last
// lays the previous choice over that. `user` is kept for the lists that are refilled later, so it
// must outlive the dialog.
BatchDialog::BatchDialog(const Form& user, int selectedRooms, QWidget* parent,
                         const outputs::BatchChoice* last)
    : QDialog(parent), user_(user)
{
    setObjectName("BatchDialog");
    setWindowTitle(kBatchTitle);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    type_ = new QComboBox(this);
    type_->setObjectName("BatchType");
    const QStringList types = typeNames(user.catalog());
    // Filled before the signal is connected, since typeChosen() leads to the option and scheme
    // boxes, which do not exist yet.
    type_->addItems(types);
    model_ = new QComboBox(this);
    model_->setObjectName("BatchModel");
    form->addRow("Тип воздухораспределителя", type_);
    form->addRow("Модель", model_);
    const char* names[3] = {"Камера статического давления", "Регулятор формы струи",
                            "Регулятор расхода воздуха"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QComboBox(this);
        optionLabels_[i] = new QLabel(names[i], this);
        form->addRow(optionLabels_[i], options_[i]);
    }
    scheme_ = new QComboBox(this);
    scheme_->setObjectName("BatchScheme");
    form->addRow("Схема подачи", scheme_);
    const char* limitNames[3] = {"ΔP не больше, Па", "Vx (Vобр) не больше, м/с",
                                 "Lp(А) не больше, дБ(А)"};
    for (int i = 0; i < 3; ++i) {
        limits_[i] = new QLineEdit(this);
        limits_[i]->setPlaceholderText("без ограничения");
        form->addRow(limitNames[i], limits_[i]);
    }
    maxCount_ = new QSpinBox(this);
    maxCount_->setObjectName("BatchMaxCount");
    // Zero is the lowest value, and a spin box shows its special text there: "как в помещении"
    // stands for 0, meaning that no other counts are tried.
    maxCount_->setRange(0, sizes::kMaxCount);
    maxCount_->setSpecialValueText("как в помещении");
    maxCount_->setToolTip("Перебирать 1 … N воздухораспределителей в помещении: расход делится "
                          "между ними, модуль — по плану помещения, как при импорте");
    form->addRow("Число ВР в помещении до", maxCount_);
    rule_ = new QComboBox(this);
    rule_->setObjectName("BatchRule");
    // The rule travels as the item's data, so choice() and recall() do not depend on the order or
    // wording of the entries.
    rule_->addItem("наименьшее число ВР", int(sizes::Rule::FewestDevices));
    rule_->addItem("наименьший типоразмер", int(sizes::Rule::SmallestSize));
    form->addRow("Выбирать", rule_);
    layout->addLayout(form);
    // The extract groups get a model of their own, with the same limits and
    // the model's first scheme; unticked they stay as they are.
    extract_ = new QGroupBox("Вытяжные группы: подобрать модель", this);
    extract_->setObjectName("BatchExtract");
    extract_->setCheckable(true);
    extract_->setChecked(false);
    auto* extractForm = new QFormLayout(extract_);
    extractType_ = new QComboBox(extract_);
    extractType_->setObjectName("BatchExtractType");
    extractType_->addItems(types);
    extractModel_ = new QComboBox(extract_);
    extractModel_->setObjectName("BatchExtractModel");
    extractForm->addRow("Тип воздухораспределителя", extractType_);
    extractForm->addRow("Модель", extractModel_);
    auto extractTypeChosen = [this] {
        extractModel_->clear();
        extractModel_->addItems(modelNames(user_.catalog(), extractType_->currentText()));
    };
    connect(extractType_, &QComboBox::currentIndexChanged, this, extractTypeChosen);
    // addItems() chose the first type before the connection was made, so the first list of models
    // has to be asked for by hand.
    extractTypeChosen();
    layout->addWidget(extract_);
    norms_ = new QCheckBox("Результаты в пределах проверки по нормам", this);
    // Without the window's norm check the box is disabled and unticked, and recall() leaves it so.
    norms_->setEnabled(user.state().norms.on);
    norms_->setChecked(user.state().norms.on);
    if (!user.state().norms.on)
        norms_->setToolTip("Проверка по нормам выключена: включите ее в «Нормы…»");
    layout->addWidget(norms_);
    selected_ = new QCheckBox("Только выбранные помещения", this);
    selected_->setObjectName("BatchSelectedOnly");
    // One selected row is most often only where the cursor stands.
    selected_->setEnabled(selectedRooms > 0);
    // No selection leaves the box disabled, one room makes it available but unticked, and two or
    // more tick it.
    selected_->setChecked(selectedRooms > 1);
    layout->addWidget(selected_);
    layout->addWidget(new QLabel("Каждому помещению подбирается наименьший типоразмер, "
                                 "выполняющий все ограничения, как в «Подбор типоразмера»; с "
                                 "числом ВР — сочетание по выбранному правилу.",
                                 this));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    auto* ok = buttons->addButton("Подобрать", QDialogButtonBox::AcceptRole);
    ok->setObjectName("BatchButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(type_, &QComboBox::currentIndexChanged, this, &BatchDialog::typeChosen);
    connect(model_, &QComboBox::currentIndexChanged, this, &BatchDialog::modelChosen);
    const int current = type_->findText(user.control(ctl::Cmb_TipVR).text);
    type_->setCurrentIndex(current >= 0 ? current : 0);
    // Called outright because setCurrentIndex() sends no signal when the index is already current,
    // as it is when the first type is wanted.
    typeChosen();
    if (last)
        recall(*last);
}

BatchDialog::~BatchDialog() = default;

// The order matters: setting the type refills the models, and setting the model refills the
// options and schemes, so a later list is searched only once it has its final entries.
void BatchDialog::recall(const outputs::BatchChoice& last)
{
    // Each entry only while the catalog has it; what it lacks stays as offered.
    if (const int t = type_->findText(last.type); t >= 0 && t != type_->currentIndex())
        type_->setCurrentIndex(t);
    // A model of the same name under another type is not taken: the type must have been found
    // first.
    if (type_->currentText() == last.type)
        if (const int m = model_->findText(last.model); m >= 0 && m != model_->currentIndex())
            model_->setCurrentIndex(m);
    // Options and scheme are restored only under the model they were chosen for, since another
    // model may offer the same caption in a different combination.
    if (model_->currentText() == last.model) {
        const QString* captions[3] = {&last.plenum, &last.jetForm, &last.flowReg};
        for (int i = 0; i < 3; ++i)
            if (const int o = options_[i]->findText(*captions[i]); o >= 0)
                options_[i]->setCurrentIndex(o);
        if (last.scheme)
            if (const int sc = scheme_->findData(int(*last.scheme)); sc >= 0)
                scheme_->setCurrentIndex(sc);
    }
    // The order is that of limits_: loss, velocity, level. A limit that was not set clears its
    // field, which then shows the placeholder.
    const std::optional<double> limits[3] = {last.limits.loss, last.limits.velocity,
                                             last.limits.level};
    for (int i = 0; i < 3; ++i)
        limits_[i]->setText(limits[i] ? numbers::show(*limits[i], 6) : QString());
    if (norms_->isEnabled())
        norms_->setChecked(last.norms);
    maxCount_->setValue(last.maxCount);
    // The group is ticked only when both type and model are still found. Setting the type fires
    // its handler, so the models searched on the next step are already those of that type.
    if (last.extract && last.extract->given()) {
        if (const int t = extractType_->findText(last.extract->type); t >= 0) {
            extractType_->setCurrentIndex(t);
            if (const int m = extractModel_->findText(last.extract->model); m >= 0) {
                extractModel_->setCurrentIndex(m);
                extract_->setChecked(true);
            }
        }
    }
    if (const int r = rule_->findData(int(last.rule)); r >= 0)
        rule_->setCurrentIndex(r);
}

void BatchDialog::typeChosen()
{
    // The models of the type as the window lists them: in catalog order.
    QSignalBlocker block(model_);
    model_->clear();
    model_->addItems(modelNames(user_.catalog(), type_->currentText()));
    // The window's model is preselected if this type has it, otherwise the first one.
    const int current = model_->findText(user_.control(ctl::Cmb_VidVR).text);
    model_->setCurrentIndex(current >= 0 ? current : 0);
    modelChosen();
}

// Asks the engine what the model offers and refills the options and schemes from the answer, each
// list with the entry the engine chose.
void BatchDialog::modelChosen()
{
    // A type without models leaves the list empty, and there is no record to look up.
    if (model_->currentText().isEmpty())
        return;
    const Catalog& cat = user_.catalog();
    engine::Selection s;
    s.model = modelRecord(cat, type_->currentText(), model_->currentText());
    // Some frames show only once a size is chosen: the first one shows them.
    if (!cat.text(layout::kSizeName, 1, s.model).isEmpty())
        s.sizeRow = 1;
    const engine::Offer o = engine::offer(cat, s);
    // `chosen` counts from 1 over the full list, while hidden options do not enter the box. With
    // the first of three hidden and 3 chosen, the third option is added second and index 1 is
    // selected, which is why the index comes from count().
    auto fill = [this](int i, bool frame, const auto& options, int chosen) {
        options_[i]->clear();
        for (size_t k = 0; k < options.size(); ++k)
            if (frame && options[k].shown) {
                options_[i]->addItem(options[k].caption);
                if (int(k) + 1 == chosen)
                    options_[i]->setCurrentIndex(options_[i]->count() - 1);
            }
        // Hiding also carries meaning: choice() returns an empty caption for a hidden box.
        options_[i]->setVisible(frame);
        optionLabels_[i]->setVisible(frame);
    };
    fill(0, o.boxFrame, o.boxes, o.boxChosen);
    fill(1, o.jetFormFrame, o.jetForms, o.jetFormChosen);
    fill(2, o.flowRegFrame, o.flowRegs, o.flowRegChosen);
    scheme_->clear();
    // A scheme is listed only in air mode and where the offer shows it. Its number is stored as
    // data, because the position in the box changes with the model.
    for (airdist::Scheme sc : airdist::kSchemes)
        if (o.airMode && o.schemesShown[size_t(sc)])
            scheme_->addItem(QString::fromUtf8(airdist::info(sc).letter), int(sc));
    scheme_->setEnabled(scheme_->count() > 0);
}

// Writes the widgets' state into `c`. On false a limit could not be read, `error` is set and `c`
// is only partly filled, so the caller must not use it.
bool BatchDialog::choice(outputs::BatchChoice* c, QString* error) const
{
    c->type = type_->currentText();
    c->model = model_->currentText();
    QString* captions[3] = {&c->plenum, &c->jetForm, &c->flowReg};
    // isHidden() tells what modelChosen() set. isVisible() would not do: this runs after exec()
    // has returned, when the closed dialog makes its children invisible.
    for (int i = 0; i < 3; ++i)
        *captions[i] = !options_[i]->isHidden() ? options_[i]->currentText() : QString();
    // A model without schemes leaves the value unset, as an empty box has no data to convert.
    c->scheme.reset();
    if (scheme_->count() > 0)
        c->scheme = airdist::Scheme(scheme_->currentData().toInt());
    const QString names[3] = {"ΔP", "Vx", "Lp(А)"};
    std::optional<double>* targets[3] = {&c->limits.loss, &c->limits.velocity, &c->limits.level};
    // Stops at the first unreadable field, so the user hears of one limit at a time.
    for (int i = 0; i < 3; ++i)
        if (!sizes::readLimit(limits_[i]->text(), names[i], targets[i], error))
            return false;
    c->norms = norms_->isChecked();
    c->maxCount = maxCount_->value();
    c->rule = sizes::Rule(rule_->currentData().toInt());
    // Cleared first, since the caller passes the same object again after a failed attempt. The
    // extract model shares the limits read above.
    c->extract.reset();
    if (extract_->isChecked() && !extractModel_->currentText().isEmpty()) {
        outputs::RoleChoice e;
        e.type = extractType_->currentText();
        e.model = extractModel_->currentText();
        e.limits = c->limits;
        c->extract = e;
    }
    return true;
}

bool BatchDialog::selectedOnly() const
{
    return selected_->isChecked();
}

ProjectOutputs::ProjectOutputs(QWidget* window, Form& form, project::Session& session,
                               std::function<std::vector<int>()> selectedRooms)
    : QObject(window), window_(window), form_(form), session_(session),
      selectedRooms_(std::move(selectedRooms))
{
}

// Called for the window's menu and for the context menu. Each call makes actions of its own, owned
// by that menu, so the same object name occurs in both.
void ProjectOutputs::addToMenu(QMenu* menu)
{
    auto add = [&](const char* name, const QString& text, void (ProjectOutputs::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    add("ActionImportRooms", "&Импорт помещений…", &ProjectOutputs::importRooms);
    add("ActionSelectInOneGo", "Подбор в &одно действие…", &ProjectOutputs::selectInOneGo);
    add("ActionProjectReport", "Отчет по о&бъекту…", &ProjectOutputs::projectReport);
    add("ActionEquipmentList", "&Спецификация оборудования…", &ProjectOutputs::equipmentList);
    add("ActionPrintProjectReport", "Печать отчета по объекту…",
        &ProjectOutputs::printProjectReport);
    add("ActionPrintEquipmentList", "Печать спецификации…", &ProjectOutputs::printEquipmentList);
}

void ProjectOutputs::attachContextMenu(QWidget* widget)
{
    auto* menu = new QMenu(widget);
    addToMenu(menu);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // popup() returns at once, unlike exec(). The signal gives the point in the widget's
    // coordinates, and the menu needs it in the screen's.
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [menu, widget](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

void ProjectOutputs::importRooms()
{
    const QString path = QFileDialog::getOpenFileName(
        window_, kImportTitle, QString(),
        "Ведомость или модель здания (*.csv *.txt *.ifc);;Ведомость помещений (*.csv *.txt);;"
        "Модель здания IFC (*.ifc);;Все файлы (*)");
    if (!path.isEmpty())
        importFile(path);
}

// Reads the file, makes a schedule from it, lets the user check that in the dialog and only then
// adds the rooms. Any failure before the last call leaves the project as it was.
void ProjectOutputs::importFile(const QString& path)
{
    const files::FileRead read = files::readRegularFile(path, outputs::kMaxImportBytes);
    if (!read.ok) {
        form_.message(kImportTitle,
                      QString("Файл «%1»: %2.").arg(QDir::toNativeSeparators(path), read.reason));
        return;
    }
    outputs::ImportOptions options;
    options.roomTypes = roomTypes();
    std::optional<ifc::Model> model;
    // The content decides, not the name: a model saved with the ending .txt is still read as a
    // model.
    if (ifc::looksLikeIfc(read.bytes)) {
        // A model is read by vindral-cli beside the program where there is one,
        // so that a fault of the reader on a damaged file costs only the import.
        const QString helper = QCoreApplication::applicationDirPath() + "/vindral-cli";
        // Without an executable helper the option keeps its default.
        if (QFileInfo(helper).isExecutable())
            options.ifc.helper = helper;
        QProgressDialog progress(QString("Чтение модели %1…").arg(QFileInfo(path).fileName()),
                                 "Отмена", 0, 100, window_);
        progress.setWindowTitle(kImportTitle);
        // A model read within about 300 ms shows no progress window.
        progress.setMinimumDuration(300);
        progress.setWindowModality(Qt::WindowModal);
        options.ifc.progress = [&progress](int percent) {
            // A negative percentage leaves the bar where it is. The value is held at 99 because
            // QProgressDialog resets and hides itself on reaching its maximum, while the reader
            // may still be at work.
            if (percent >= 0)
                progress.setValue(std::min(percent, 99));
            // The reader runs on this thread, so a click on "Отмена" is noticed only when events
            // are handled here; returning false then asks it to stop.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        };
        model = outputs::readIfcFile(path, options.ifc);
        progress.reset();
    }
    // A model starts without an air change rate; the dialog's field can supply one later. A text
    // table is read with the room types and the noise rows of the norms in use.
    outputs::Schedule schedule =
        model ? outputs::ifcSchedule(*model, std::nullopt)
              : outputs::readSchedule(read.bytes, options.roomTypes,
                                      outputs::noiseRowsOf(form_.state().norms.file.data));
    if (!schedule.error.isEmpty()) {
        form_.message(kImportTitle, QDir::toNativeSeparators(path) + ":\n" + schedule.error);
        return;
    }
    // Added before the dialog is made, because its constructor turns the schedule's warnings into
    // the findings text.
    outputs::warnNumbersInProject(schedule, session_.project());
    ImportDialog::Rebuild rebuild;
    // The lambda holds its own copy of the model, so a new rate needs no second reading of the
    // file. For a text table `rebuild` stays empty and the dialog shows no rate field.
    if (model)
        rebuild = [model, this](std::optional<double> rate) {
            outputs::Schedule again = outputs::ifcSchedule(*model, rate);
            // The schedule is a new one and does not carry the warnings added to the first.
            outputs::warnNumbersInProject(again, session_.project());
            return again;
        };
    ImportDialog dialog(schedule, path, readInputs(form_), window_, rebuild);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    // Takes the dialog's schedule rather than the local one, which does not know a rate typed in
    // the dialog.
    const std::vector<outputs::ImportedRoom> rooms = outputs::importRooms(
        dialog.schedule(), dialog.flow(), readInputs(form_), dialog.skipProblems(), &error);
    if (!error.isEmpty()) {
        form_.message(kImportTitle, error);
        return;
    }
    outputs::importIntoSession(session_, rooms);
}

// Asks for one choice of model and limits, applies it to the rooms and reports the outcome. The
// choice prefills the dialog next time.
void ProjectOutputs::selectInOneGo()
{
    if (session_.project().rooms.empty()) {
        form_.message(kBatchTitle, "В объекте нет помещений.");
        return;
    }
    // The selection is read once, before the dialog opens, so the number the dialog was told and
    // the rooms worked on agree.
    const std::vector<int> selected = selectedRooms_ ? selectedRooms_() : std::vector<int>{};
    // The project's own last choice first, else this session's.
    std::optional<outputs::BatchChoice> last = lastChoice_;
    if (session_.project().oneGo)
        last = outputs::recalled(*session_.project().oneGo);
    BatchDialog dialog(form_, int(selected.size()), window_, last ? &*last : nullptr);
    outputs::BatchChoice choice;
    QString error;
    // An unreadable limit brings the same dialog back with its entries kept; the loop ends with a
    // complete choice or with cancelling.
    while (true) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (dialog.choice(&choice, &error))
            break;
        form_.message(kBatchTitle, error);
    }
    // Kept before the selection runs, so that the entries are offered again even if it fails.
    lastChoice_ = choice;
    std::vector<outputs::BatchOutcome> outcomes;
    // An empty list stands for the whole project. It cannot be mistaken for an empty selection,
    // because the dialog disables its box when no room is selected.
    if (!outputs::selectInSession(session_, form_,
                                  dialog.selectedOnly() ? selected : std::vector<int>{}, choice,
                                  &outcomes, &error)) {
        form_.message(kBatchTitle, error);
        return;
    }
    // Read from the session after the selection, so the text describes the rooms as they are now.
    const QString text = outputs::outcomeText(session_.project().rooms, outcomes);
    form_.message(kBatchTitle, text);
}

void ProjectOutputs::projectReport()
{
    if (session_.project().rooms.empty()) {
        form_.message("Отчет по объекту", "В объекте нет помещений.");
        return;
    }
    outputs::saveProjectReport(form_, session_.project(), session_.path());
}

void ProjectOutputs::equipmentList()
{
    const project::Project& p = session_.project();
    // Only the positions count here: a project may have rooms and still give an empty list when
    // none has a device chosen.
    const std::vector<outputs::Position> positions = outputs::projectPositions(p);
    if (positions.empty()) {
        form_.message(kListTitle, "В объекте нет помещений с выбранным воздухораспределителем.");
        return;
    }
    // The user hears which rooms the list leaves out or holds unmarked, and may stop.
    if (const QString gaps = outputs::gapsText(outputs::listGaps(p));
        !gaps.isEmpty() &&
        !form_.environment().dialogs.confirm(kListTitle, gaps + "\n\nСоставить спецификацию так?"))
        return;
    // The order is tied to the list of endings below, which the index of the chosen filter looks
    // up.
    const QStringList filters = {"Документ Word (*.docx)", "Книга Excel (*.xlsx)",
                                 "CSV, поля через точку с запятой (*.csv)", "Документ PDF (*.pdf)"};
    // A project named "Школа" is offered as "Спецификация Школа", an unnamed one as
    // "Спецификация".
    const QString base = (p.name.isEmpty() ? QString("Спецификация") : "Спецификация " + p.name);
    const auto chosen = form_.environment().dialogs.chooseSaveFile(
        kListTitle, outputs::suggestedOutputPath(session_.path(), base, "docx"), filters);
    if (!chosen || chosen->path.isEmpty())
        return;
    QString path = chosen->path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // An ending that can be written wins over the filter. Otherwise one is added, not replaced:
    // "plan.v2" with the PDF filter becomes "plan.v2.pdf". A filter index outside the list falls
    // back to .docx.
    if (suffix != "docx" && suffix != "pdf" && suffix != "xlsx" && suffix != "csv")
        path += QStringList{".docx", ".xlsx", ".csv", ".pdf"}.value(chosen->filter, ".docx");
    QString error, notice;
    if (!outputs::writeEquipmentList(positions, p.name, path, form_.programDir(),
                                     form_.environment().clock.now(), &error, &notice,
                                     outputs::projectSheets(p))) {
        form_.message(kListTitle, error);
        return;
    }
    // A notice comes with a list that was written, so the file is still opened after it.
    if (!notice.isEmpty())
        form_.message(kListTitle, notice);
    form_.environment().documents.openDocument(path);
}

void ProjectOutputs::printProjectReport()
{
    if (session_.project().rooms.empty()) {
        form_.message("Отчет по объекту", "В объекте нет помещений.");
        return;
    }
    // The report is built in memory from the project as it stands, unsaved changes included, and
    // goes straight to the preview.
    ReportDocument doc =
        outputs::projectReport(form_, session_.project(), form_.environment().clock.now());
    printDocument(window_, doc, form_.programDir());
}

// Makes the same checks as equipmentList() and asks about the same gaps, but builds a document for
// the preview instead of writing a file.
void ProjectOutputs::printEquipmentList()
{
    const project::Project& p = session_.project();
    const std::vector<outputs::Position> positions = outputs::projectPositions(p);
    if (positions.empty()) {
        form_.message(kListTitle, "В объекте нет помещений с выбранным воздухораспределителем.");
        return;
    }
    if (const QString gaps = outputs::gapsText(outputs::listGaps(p));
        !gaps.isEmpty() &&
        !form_.environment().dialogs.confirm(kListTitle, gaps + "\n\nПечатать спецификацию так?"))
        return;
    // An unnamed project gets the plain title; one named "Школа" gets "Спецификация оборудования.
    // Школа".
    const QString title = kListTitle + (p.name.isEmpty() ? QString() : ". " + p.name);
    printDocument(window_,
                  outputs::equipmentDocument(positions, title, form_.environment().clock.now(),
                                             outputs::projectSheets(p).block),
                  form_.programDir());
}

} // namespace vindral

/*
 * Builds the norm check's dialog once and refills it from the Form's norm state after each change.
 * A user event makes one normcheck call on the Form; changedByUser() then runs the owner's
 * callback and refresh(). refresh() evaluates the check anew and writes the choices, limits and
 * verdicts into the widgets. build() has to run before refresh(), which uses the widgets it
 * creates.
 */
#include "normdialog.h"

#include "colours.h"

#include "normcheck/normcheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vindral {

namespace {

const QString kOwnRow = QStringLiteral("Свои значения");
// The position is also the index into levels_, the state's ownLevels and typeOwnLevel(), so this
// order has to match theirs: the octave bands first, the dBA level last.
const char* const kLevelHeads[9] = {"63",   "125",  "250",  "500", "1000",
                                    "2000", "4000", "8000", "дБА"};

// The label has no parent yet: the layout it is added to gives it an owner. Plain text keeps
// characters such as "<" in a norm file's source from being taken for markup.
QLabel* note(const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(QString("color: %1;").arg(colours::quiet(QApplication::palette()).name()));
    return l;
}

// Refills the box only when its texts differ. A refill loses the current index, and adding to an
// empty box selects its first entry, so callers set the index afterwards.
void setItems(QComboBox* box, const QStringList& items)
{
    QStringList now;
    for (int i = 0; i < box->count(); ++i)
        now << box->itemText(i);
    if (now != items) {
        box->clear();
        box->addItems(items);
    }
}

// refresh() runs after each keystroke, and QLineEdit::setText() would also drop the selection and
// the undo history of the box being typed in.
void setEditText(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text); // untouched text keeps the cursor
}

} // namespace

NormDialog::NormDialog(Form& form, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), form_(form), changed_(std::move(changed))
{
    setObjectName("NormDialog");
    setWindowTitle(normcheck::kTitle);
    // The main window stays usable while this is open, so results can change without an event
    // here; refresh() then has to be called from outside.
    setModal(false);
    build();
    refresh();
}

// Creates the widgets without data, sizes the dialog and connects the user's events. Widgets made
// without a parent get one from the layout they are added to; the rows of both combo boxes come
// with refresh().
void NormDialog::build()
{
    // The choices and verdicts scroll when the screen is lower than they
    // are; the buttons stay in sight.
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("NormScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the scroll area, so the wrapped notes use the room there is.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto* top = new QVBoxLayout(body);
    top->setContentsMargins(0, 0, 0, 0);

    on_ = new QCheckBox("Проверять результаты расчета по нормам");
    on_->setObjectName("NormOn");
    top->addWidget(on_);
    error_ = new QLabel;
    error_->setObjectName("NormError");
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QString("color: %1;").arg(colours::exceeded(palette()).name()));
    top->addWidget(error_);

    // Temperature.
    auto* t = new QGroupBox("Температура приточной струи на входе в обслуживаемую зону");
    auto* tl = new QVBoxLayout(t);
    temperature_ = new QComboBox;
    temperature_->setObjectName("NormTemperature");
    tl->addWidget(temperature_);
    auto* zones = new QHBoxLayout;
    // The two buttons exclude each other because they end up with the same parent, the group box;
    // no button group is needed.
    inZone_ = new QRadioButton(normcheck::zoneText(norms::Zone::Direct));
    inZone_->setObjectName("NormZoneIn");
    outZone_ = new QRadioButton(normcheck::zoneText(norms::Zone::Outside));
    outZone_->setObjectName("NormZoneOut");
    zones->addWidget(inZone_);
    zones->addWidget(outZone_);
    zones->addStretch();
    tl->addLayout(zones);
    temperatureInfo_ = note();
    tl->addWidget(temperatureInfo_);
    top->addWidget(t);

    // Velocity.
    auto* v = new QGroupBox("Скорость на входе в обслуживаемую зону");
    auto* vl = new QVBoxLayout(v);
    auto* vrow = new QHBoxLayout;
    vrow->addWidget(new QLabel("Допустимая Vx ="));
    vx_ = new QLineEdit;
    vx_->setObjectName("NormVx");
    vx_->setMaximumWidth(80);
    vrow->addWidget(vx_);
    vrow->addWidget(new QLabel("м/с"));
    vrow->addStretch();
    vl->addLayout(vrow);
    vl->addWidget(note("По норме Vx ≤ K·vн: введите значение по действующей норме (коэффициент K "
                       "и скорость vн в программе не заданы). Пустое поле — скорость не "
                       "проверяется."));
    vxInfo_ = note();
    vl->addWidget(vxInfo_);
    top->addWidget(v);

    // Noise.
    auto* n = new QGroupBox("Шум в расчетной точке");
    auto* nl = new QVBoxLayout(n);
    noise_ = new QComboBox;
    noise_->setObjectName("NormNoise");
    nl->addWidget(noise_);
    auto* grid = new QGridLayout;
    // Column i holds heading i and its box below, named NormLevel0 to NormLevel8.
    for (int i = 0; i < 9; ++i) {
        auto* head = new QLabel(kLevelHeads[i]);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, i);
        levels_[size_t(i)] = new QLineEdit;
        levels_[size_t(i)]->setObjectName(QString("NormLevel%1").arg(i));
        levels_[size_t(i)]->setAlignment(Qt::AlignCenter);
        levels_[size_t(i)]->setMaximumWidth(56);
        grid->addWidget(levels_[size_t(i)], 1, i);
    }
    nl->addWidget(note("Допустимые уровни звукового давления в октавных полосах, Гц, дБ, и "
                       "уровень звука, дБА:"));
    nl->addLayout(grid);
    correction_ = new QCheckBox("Поправка −5 дБ для шума вентиляционного оборудования");
    correction_->setObjectName("NormCorrection");
    nl->addWidget(correction_);
    noiseInfo_ = note();
    noiseInfo_->setObjectName("NormNoiseInfo");
    nl->addWidget(noiseInfo_);
    top->addWidget(n);

    // Verdicts.
    auto* r = new QGroupBox("Результаты проверки");
    auto* rl = new QVBoxLayout(r);
    verdicts_ = new QTableWidget(0, 5);
    verdicts_->setObjectName("NormVerdicts");
    verdicts_->setHorizontalHeaderLabels({"Величина", "Значение", "Допустимо", "Итог", "Источник"});
    verdicts_->verticalHeader()->hide();
    verdicts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verdicts_->setSelectionMode(QAbstractItemView::NoSelection);
    // Fixed columns and wrapped texts: the long sources stay in sight.
    QHeaderView* head = verdicts_->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::Interactive);
    head->setStretchLastSection(true);
    // Widths for the designed 9 pt font, wider with a larger one.
    const double grow = std::max(1.0, QFontInfo(font()).pointSizeF() / 9.0);
    for (const auto& [col, width] : {std::pair{0, 90}, {1, 90}, {2, 90}, {3, 190}}) {
        const QString head = verdicts_->horizontalHeaderItem(col)->text();
        // A heading wider than the scaled width wins, with 16 pixels to spare. The fifth column
        // has no width here, as the last section stretches over the rest.
        verdicts_->setColumnWidth(
            col, std::max(qRound(width * grow), fontMetrics().horizontalAdvance(head) + 16));
    }
    // Rows grow in height with their wrapped texts, which the fixed column widths and the missing
    // horizontal scroll bar make necessary.
    verdicts_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verdicts_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verdicts_->setWordWrap(true);
    verdicts_->setMinimumHeight(200);
    rl->addWidget(verdicts_);
    top->addWidget(r, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    outer->addWidget(buttons);
    // Room for the verdicts of all eleven results, within the screen.
    // As wide as the choices need (a larger font needs more), so that only
    // the height scrolls.
    const int needed = body->minimumSizeHint().width() +
                       scroll->verticalScrollBar()->sizeHint().width() +
                       outer->contentsMargins().left() + outer->contentsMargins().right();
    QSize size(std::max(900, needed), 900);
    // Width and height are capped separately. On a free area of 1366 × 728 the cap is 1298 × 692,
    // so a wanted 900 × 900 becomes 900 × 692.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);

    // The signals used from here on (clicked, activated, textEdited) come from the user's actions,
    // not from setChecked(), setCurrentIndex() or setText(), so refresh() does not report its own
    // writes as changes.
    connect(on_, &QCheckBox::clicked, this, [this](bool checked) {
        normcheck::setOn(form_, checked);
        changedByUser();
    });
    // The box lists the file's temperature rows in their order, so its index is the row's index.
    // The choice is stored by the row's conditions and rooms, not by its number.
    connect(temperature_, &QComboBox::activated, this, [this](int index) {
        const auto& rows = form_.state().norms.file.data.temperature;
        if (index >= 0 && index < int(rows.size()))
            normcheck::chooseTemperature(form_, rows[size_t(index)].conditions,
                                         rows[size_t(index)].rooms);
        changedByUser();
    });
    connect(inZone_, &QRadioButton::clicked, this, [this] {
        normcheck::chooseZone(form_, norms::Zone::Direct);
        changedByUser();
    });
    connect(outZone_, &QRadioButton::clicked, this, [this] {
        normcheck::chooseZone(form_, norms::Zone::Outside);
        changedByUser();
    });
    // The raw text goes to the norm state at each keystroke, half-typed numbers included;
    // refresh() then shows what is wrong with it.
    connect(vx_, &QLineEdit::textEdited, this, [this](const QString& text) {
        normcheck::typePermittedVx(form_, text);
        changedByUser();
    });
    // The entry after the file's rows is the own values: with 5 rows, indexes 0 to 4 choose a row
    // and 5 falls through to chooseOwnNoise().
    connect(noise_, &QComboBox::activated, this, [this](int index) {
        const auto& rows = form_.state().norms.file.data.noise;
        if (index >= 0 && index < int(rows.size()))
            normcheck::chooseNoise(form_, rows[size_t(index)].rooms);
        else
            normcheck::chooseOwnNoise(form_);
        changedByUser();
    });
    // The index is captured by value, since the loop variable is gone when the text is edited.
    for (int i = 0; i < 9; ++i)
        connect(levels_[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            normcheck::typeOwnLevel(form_, i, text);
            changedByUser();
        });
    connect(correction_, &QCheckBox::clicked, this, [this](bool checked) {
        normcheck::setCorrection(form_, checked);
        changedByUser();
    });
}

// The callback may be empty. It runs first, so that the refresh shows the state as the callback
// leaves it.
void NormDialog::changedByUser()
{
    if (changed_)
        changed_();
    refresh();
}

// Shows the Form's norm state and never runs changed_, so the owner can call it from its own
// update without a loop. The evaluation's row pointers point into the rows of s.file.data, which
// is why they are compared by address below.
void NormDialog::refresh()
{
    const NormCheckState& s = form_.state().norms;
    const normcheck::Evaluation e = normcheck::evaluate(form_);
    const norms::NormData& d = s.file.data;
    QList<QWidget*> all = {on_, temperature_, inZone_,     outZone_,
                           vx_, noise_,       correction_, verdicts_};
    for (QLineEdit* l : levels_)
        all << l;
    // The blockers live until the function returns, so every write below is silent; their
    // destructors then restore each widget's earlier state.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : all)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));

    on_->setChecked(e.on);
    error_->setText(e.error.isEmpty() ? QString()
                                      : e.error + "\nПроверка по нормам выключена; расчеты "
                                                  "выполняются как обычно.");
    error_->setVisible(!e.error.isEmpty());

    QStringList rows;
    // Stays -1, an empty selection, when no row applies. The size is read before the row's name is
    // added, so a match on the third row gives 2.
    int current = -1;
    for (const norms::TemperatureRow& r : d.temperature) {
        if (&r == e.temperature)
            current = int(rows.size());
        rows << normcheck::temperatureRowName(r);
    }
    setItems(temperature_, rows);
    temperature_->setCurrentIndex(current);
    // In an exclusive pair setChecked(false) does not clear the checked button; checking the other
    // one does. Both calls are needed to move the choice either way.
    inZone_->setChecked(s.zone == norms::Zone::Direct);
    outZone_->setChecked(s.zone == norms::Zone::Outside);
    // Each row holds one heating and one cooling limit per zone, indexed by the zone's enum value.
    if (e.temperature) {
        const size_t z = size_t(e.zone);
        temperatureInfo_->setText(
            QString("Допустимое отклонение от нормируемой температуры %1: Δt1 = %2 °C при "
                    "подаче нагретого воздуха, Δt2 = %3 °C — охлажденного; что из них, решает "
                    "знак Δt0 = t0 − tоз расчета. Источник: %4.")
                .arg(e.zoneText, normcheck::number(e.temperature->heating[z]),
                     normcheck::number(e.temperature->cooling[z]), e.temperature->source));
    } else {
        temperatureInfo_->clear();
    }

    setEditText(vx_, s.permittedVx);
    // An empty box is explained by the note above it.
    vxInfo_->setText(s.permittedVx.trimmed().isEmpty() || e.velocityProblem.isEmpty()
                         ? QString()
                         : "Скорость не проверяется: " + e.velocityProblem + ".");
    // A label without text would still take up spacing in the layout, so it is hidden.
    vxInfo_->setVisible(!vxInfo_->text().isEmpty());

    rows.clear();
    for (const norms::NoiseRow& r : d.noise)
        rows << r.rooms;
    rows << kOwnRow;
    setItems(noise_, rows);
    // Own values are the last entry: 4 file rows make 5 entries and index 4. For a file row the
    // distance from the first row is its index; -1 selects nothing.
    noise_->setCurrentIndex(s.ownNoise   ? int(rows.size()) - 1
                            : e.noiseRow ? int(e.noiseRow - d.noise.data())
                                         : -1);
    // Own levels are shown exactly as typed, a file row's as the evaluated limits. Without a row
    // or its limits the boxes are emptied, so no values of an earlier choice remain.
    for (int i = 0; i < 9; ++i) {
        QLineEdit* l = levels_[size_t(i)];
        l->setReadOnly(!s.ownNoise);
        // A file row's values are shown, not edited.
        l->setStyleSheet(s.ownNoise ? QString() : QString("background: palette(window);"));
        // A file row shows the limits the check applies, the correction taken off.
        if (s.ownNoise)
            setEditText(l, s.ownLevels[size_t(i)]);
        else if (e.noiseRow && e.noise)
            setEditText(
                l, normcheck::number(i < norms::kBands ? e.noise->bands[size_t(i)] : e.noise->dBA));
        else
            setEditText(l, QString());
    }
    correction_->setChecked(s.correction);
    QString noiseInfo = e.noiseSource.isEmpty() ? QString() : "Источник: " + e.noiseSource + ".";
    if (s.correction && e.noise) {
        if (s.ownNoise) {
            // The typed values stay as typed; what is applied is said below them.
            QStringList applied;
            for (int i = 0; i < norms::kBands; ++i)
                applied << normcheck::number(e.noise->bands[size_t(i)]);
            noiseInfo += QString("\nПрименяются с поправкой −5 дБ: %1 дБ, %2 дБА.")
                             .arg(applied.join(' '), normcheck::number(e.noise->dBA));
        } else {
            noiseInfo += "\nПоказаны уровни с поправкой −5 дБ: их применяет проверка.";
        }
    }
    // Reported only for own values, where the user can mend the input in the boxes above.
    if (s.ownNoise && !e.noiseProblem.isEmpty())
        noiseInfo += "\nШум не проверяется: " + e.noiseProblem + ".";
    noiseInfo_->setText(noiseInfo);

    // The message row of an earlier refresh spans all five columns; a span left over would cover
    // the cells of a first result. Setting no rows also deletes the old items, which the table
    // owns.
    verdicts_->clearSpans();
    verdicts_->setRowCount(0);
    const QString empty = !e.on ? QString("Проверка выключена.")
                                : QString("Результатов для проверки нет: выполните расчет.");
    // Without results one spanned row says why: the check is off, or nothing has been calculated
    // yet.
    if (e.items.empty()) {
        verdicts_->setRowCount(1);
        verdicts_->setItem(0, 0, new QTableWidgetItem(empty));
        verdicts_->setSpan(0, 0, 1, 5);
    } else {
        verdicts_->setRowCount(int(e.items.size()));
        for (int row = 0; row < int(e.items.size()); ++row) {
            const normcheck::Item& it = e.items[size_t(row)];
            // A missing value or limit becomes a dash without its unit.
            const QString value = it.value.isEmpty() ? QString("—") : it.value + " " + it.unit;
            const QString limit = it.limit.isEmpty() ? QString("—") : it.limit + " " + it.unit;
            // A source shared with the row above is not repeated.
            const bool same = row > 0 && e.items[size_t(row - 1)].source == it.source;
            // Compared with the item above, not with the text shown there, so sources A, A, A read
            // A, "то же", "то же". An empty source stays empty.
            const QString source = same && !it.source.isEmpty() ? QString("то же") : it.source;
            const QStringList cells = {it.quantity, value, limit, it.text, source};
            for (int col = 0; col < cells.size(); ++col) {
                auto* cell = new QTableWidgetItem(cells[col]);
                cell->setToolTip(it.tooltip);
                // Only the outcome column is coloured, in shades asked for against the table's
                // Base background. Any other outcome keeps the normal text colour.
                if (col == 3 && it.verdict.outcome == norms::Outcome::Exceeded)
                    cell->setForeground(colours::exceeded(palette(), QPalette::Base));
                else if (col == 3 && it.verdict.outcome == norms::Outcome::Within)
                    cell->setForeground(colours::within(palette(), QPalette::Base));
                verdicts_->setItem(row, col, cell);
            }
        }
    }
}

} // namespace vindral

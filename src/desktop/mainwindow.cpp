#include "mainwindow.h"

#include "artwork.h"
#include "form/names.h"
#include "normdialog.h"
#include "octavechartview.h"
#include "pictureview.h"
#include "plotview.h"
#include "sizesdialog.h"
#include "ui_mainwindow.h"

#include "acousticrun/chart.h"
#include "form/groups.h"
#include "normcheck/normcheck.h"

#include "form/groups.h"
#include "journal/saving.h"
#include "panels/panels.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolButton>

namespace vindral {

namespace {

constexpr int kUnitsPerPixel = 15;
constexpr int kDesignWidth = 15000;
// Title bar and borders of the window as it was designed: 30 pixels.
constexpr int kFrameAllowance = 450;

QString buttonText(const QString& caption)
{
    // A caption is shown as it is; "&" would otherwise mark a shortcut.
    QString t = caption;
    return t.replace('&', "&&");
}

QFont baseFont()
{
    QFont f = QGuiApplication::font();
    f.setFamilies({"Arial", "Liberation Sans", f.family()});
    f.setPointSizeF(8.25);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    return f;
}

QFont journalFont()
{
    const QStringList families = QFontDatabase::families();
    QFont f;
    if (families.contains("Courier New"))
        f = QFont("Courier New");
    else if (families.contains("Liberation Mono"))
        f = QFont("Liberation Mono"); // metric-compatible with Courier New
    else
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

bool isResultText(const QString& name)
{
    for (const groups::ResultGroup& r : groups::kResults)
        if (name == r.group.box)
            return true;
    for (const char* band : groups::kBandLabels)
        if (name == band)
            return true;
    return name == groups::kLossOnlyResult;
}

// The letter of the selected scheme, "" when none is selected.
QString schemeLetter(const Window& w)
{
    const auto s = selectedScheme(w);
    return s ? QString(airdist::info(*s).letter) : QString();
}

QStringList itemTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList itemTexts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Centres the text of a text box across and down its area.
void centreText(QTextEdit* edit)
{
    QTextDocument* doc = edit->document();
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(block);

    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setTopMargin(0);
    doc->rootFrame()->setFrameFormat(frame);
    doc->setTextWidth(edit->viewport()->width());
    const qreal free = edit->viewport()->height() - doc->size().height();
    frame.setTopMargin(std::max<qreal>(0, free / 2));
    doc->rootFrame()->setFrameFormat(frame);
}

} // namespace

int MainWindow::pixels(int units)
{
    return qRound(double(units) / kUnitsPerPixel);
}

int MainWindow::innerHeight(int windowHeight)
{
    return pixels(windowHeight - kFrameAllowance);
}

MainWindow::MainWindow(Form& form, QWidget* parent)
    : QWidget(parent), form_(form), ui_(std::make_unique<Ui::MainWindow>())
{
    // The flags and the window's font before the children exist: set
    // afterwards, each change goes through every child again.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(baseFont());
    ui_->setupUi(this);
    setWindowIcon(programIcon());

    for (const Control& c : form_.controls()) {
        QWidget* w = findChild<QWidget*>(c.name);
        if (!w) {
            qWarning("The window has no widget for control %s", qPrintable(c.name));
            continue;
        }
        widgets_.insert(c.name, w);
        // The Form decides which option of a group is selected, and it may
        // select none.
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            radio->setAutoExclusive(false);
    }
    if (QWidget* plot = widgets_.value(ctl::PicBx_Gr))
        plot->raise(); // the trajectory lies over the scheme picture
    applyFonts();
    bindEvents();
    addJournalActions();
    addNormCheck();
    // The chart of the levels, an addition to the design: it takes the place
    // of the methodology note while levels are shown.
    if (QWidget* frame = widgets_.value("Frm_Akust")) {
        auto* levels = new OctaveChartView(frame);
        levels->setObjectName("Chart_Levels");
        levels->setToolTip("Уровни звукового давления Lp в октавных полосах 63–8000 Гц и Lp(A), "
                           "дБ; линия — допустимые уровни проверки по нормам");
    }
    mirror();
}

MainWindow::~MainWindow() = default;

void MainWindow::applyFonts()
{
    const QFont base = baseFont();
    setFont(base);

    QFont frame = base;
    frame.setPointSizeF(9.75);
    frame.setBold(true);
    QFont result = base;
    result.setPointSizeF(12);
    result.setBold(true);
    QFont command = base;
    command.setPointSizeF(14.25);
    QFont welcome = frame;
    QFont link = base;
    link.setBold(true);
    link.setUnderline(true);

    // Every control gets its own font, so that none inherits the bold
    // caption font of its frame.
    for (const Control& c : form_.controls()) {
        QWidget* w = widgets_.value(c.name);
        if (!w)
            continue;
        QFont f = base;
        if (c.kind == ControlKind::Frame)
            f = frame;
        else if (isResultText(c.name))
            f = result;
        else if (c.name == ctl::Cmd_Start || c.name == ctl::Cmd_StartAkust)
            f = command;
        else if (c.kind == ControlKind::List)
            f = journalFont();
        else if (c.name == ctl::TxtBx_Anons)
            f = welcome;
        else if (c.kind == ControlKind::Link)
            f = link;
        w->setFont(f);
    }

    if (auto* heading = qobject_cast<PictureView*>(widgets_.value(ctl::Img_AkZag)))
        heading->setDefaultPicture(bandHeading(heading->size(), base, devicePixelRatioF()));
}

void MainWindow::bindEvents()
{
    for (const Control& c : form_.controls()) {
        QWidget* w = widgets_.value(c.name);
        if (!w)
            continue;
        const QString name = c.name;
        if (name == ctl::Cmd_Podbor) {
            // The size table is a dialog of the view; what it calculates is the core's.
            connect(qobject_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                    &MainWindow::openSizeTable);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, name] { deliver(form_.click(name)); });
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            connect(box, &QComboBox::activated, this, [this, name, box](int index) {
                deliver(form_.choose(name, box->itemText(index)));
            });
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            connect(edit, &QLineEdit::textEdited, this,
                    [this, name](const QString& text) { deliver(form_.type(name, text)); });
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            connect(list, &QListWidget::currentRowChanged, this,
                    [this, name](int row) { deliver(form_.select(name, row)); });
        } else if (c.kind == ControlKind::Link) {
            links_.insert(w, name);
            w->installEventFilter(this);
        }
    }
}

void MainWindow::addJournalActions()
{
    auto* list = qobject_cast<QListWidget*>(widgets_.value(ctl::LstBx_Log));
    if (!list)
        return;
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto add = [&](const QString& text, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(text, list);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        list->addAction(action);
    };
    auto copy = [this](bool all) {
        QGuiApplication::clipboard()->setText(journal::copyText(form_, all));
    };
    auto save = [this](journal::FileKind kind) {
        journal::saveAs(form_, kind);
        mirror();
    };
    // With no line selected, Ctrl+C copies them all.
    add("Копировать строку", QKeySequence::Copy, [copy] { copy(false); });
    add("Копировать все строки", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        [copy] { copy(true); });
    auto* separator = new QAction(list);
    separator->setSeparator(true);
    list->addAction(separator);
    add("Сохранить как текст…", QKeySequence::Save, [save] { save(journal::FileKind::Text); });
    add("Сохранить в CSV…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [save] { save(journal::FileKind::Csv); });
}

void MainWindow::openSizeTable()
{
    SizesDialog dialog(form_, this);
    dialog.exec();
    mirror();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closeCheck_ ? closeCheck_() : journal::confirmClose(form_))
        event->accept();
    else
        event->ignore();
    mirror();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && links_.contains(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && w->rect().contains(mouse->position().toPoint())) {
            deliver(form_.click(links_.value(watched)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::deliver(const EventResult& result)
{
    if (!result.ok)
        qWarning("%s", qPrintable(result.error));
    mirror();
}

void MainWindow::mirror()
{
    const QString title =
        titlePrefix_.isEmpty() ? form_.caption() : titlePrefix_ + " — " + form_.caption();
    if (windowTitle() != title)
        setWindowTitle(title);
    const QSize size(pixels(kDesignWidth), innerHeight(form_.windowHeight()));
    if (minimumSize() != size || maximumSize() != size)
        setFixedSize(size);

    for (const Control& c : form_.controls())
        if (QWidget* w = widgets_.value(c.name))
            mirrorControl(c, w);
    mirrorNormMarks();
    // The chart of the levels lies over the methodology note while it shows.
    if (auto* chart = findChild<OctaveChartView*>("Chart_Levels")) {
        if (QWidget* note = findChild<QWidget*>("Lbl_AkNote"))
            chart->setGeometry(note->geometry().adjusted(0, -2, 4, 4));
        chart->setChart(acousticrun::octaveChart(form_));
        chart->raise();
    }
}

// The norm check is an addition to the designed window: a small button
// beside the two check boxes, right of their texts, and a quiet mark in the
// right end of each result box and level label it judges. Nothing designed
// moves, and the layout rule does not see them.
void MainWindow::addNormCheck()
{
    normButton_ = new QToolButton(this);
    normButton_->setObjectName("NormCheckButton");
    normButton_->setText("Нормы…");
    normButton_->setToolTip(normcheck::kTitle);
    normButton_->setAccessibleName(normcheck::kTitle);
    normButton_->setGeometry(912, 314, 78, 24);
    normButton_->raise();
    connect(normButton_, &QToolButton::clicked, this, &MainWindow::openNormDialog);

    QStringList judged = {groups::resultBox(groups::Result::Vx),
                          groups::resultBox(groups::Result::Dtx)};
    for (const char* label : groups::kBandLabels)
        judged << label;
    QFont small = font();
    small.setPointSizeF(8.5);
    small.setBold(false);
    for (const QString& name : judged) {
        QWidget* target = widgets_.value(name);
        if (!target)
            continue;
        auto* mark = new QLabel(target->parentWidget());
        mark->setObjectName("NormMark_" + name);
        mark->setFont(small);
        mark->setAlignment(Qt::AlignCenter);
        const QRect g = target->geometry();
        mark->setGeometry(g.right() - 15, g.top() + 2, 14, g.height() - 4);
        mark->setAttribute(Qt::WA_TranslucentBackground);
        mark->hide();
        mark->raise();
        marks_.insert(name, mark);
    }
}

void MainWindow::openNormDialog()
{
    if (!normDialog_) {
        normDialog_ = new NormDialog(
            form_, [this] { mirror(); }, this);
    }
    normDialog_->refresh();
    normDialog_->show();
    normDialog_->raise();
    normDialog_->activateWindow();
}

void MainWindow::mirrorNormMarks()
{
    const normcheck::Evaluation e = normcheck::evaluate(form_);
    QSet<QString> marked;
    for (const normcheck::Item& it : e.items) {
        QLabel* mark = marks_.value(it.control);
        if (!mark || it.mark.isEmpty())
            continue;
        marked.insert(it.control);
        const bool over = it.verdict.outcome == norms::Outcome::Exceeded;
        const QString style = over ? "color: #b02a2a;" : "color: #3d7a3d;";
        if (mark->text() != it.mark)
            mark->setText(it.mark);
        if (mark->styleSheet() != style)
            mark->setStyleSheet(style);
        mark->setToolTip(it.tooltip);
        mark->setAccessibleName(it.tooltip);
        mark->show();
    }
    for (auto i = marks_.cbegin(); i != marks_.cend(); ++i)
        if (!marked.contains(i.key()))
            i.value()->hide();
    normButton_->setToolTip(e.on ? QString("%1: включена").arg(normcheck::kTitle)
                                 : QString("%1: выключена").arg(normcheck::kTitle));
    if (normDialog_ && normDialog_->isVisible())
        normDialog_->refresh();
}

void MainWindow::mirrorControl(const Control& c, QWidget* w)
{
    const QSignalBlocker blocker(w);
    if (w->toolTip() != c.tooltip)
        w->setToolTip(c.tooltip);
    const QString accessible = !c.caption.isEmpty()   ? c.caption
                               : !c.tooltip.isEmpty() ? c.tooltip
                                                      : c.name;
    if (w->accessibleName() != accessible)
        w->setAccessibleName(accessible);

    switch (c.kind) {
    case ControlKind::Frame:
        if (auto* g = qobject_cast<QGroupBox*>(w); g && g->title() != buttonText(c.caption))
            g->setTitle(buttonText(c.caption));
        break;
    case ControlKind::Label:
    case ControlKind::Link:
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text() != c.caption)
            l->setText(c.caption);
        break;
    case ControlKind::TextBox:
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Untouched text keeps the cursor where the user left it.
            if (e->text() != c.text)
                e->setText(c.text);
            e->setReadOnly(c.readOnly);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (t->toPlainText() != c.text) {
                t->setPlainText(c.text);
                centreText(t);
            }
            t->setReadOnly(c.readOnly);
        }
        break;
    case ControlKind::Combo:
        if (auto* b = qobject_cast<QComboBox*>(w)) {
            if (itemTexts(b) != c.items) {
                b->clear();
                b->addItems(c.items);
            }
            // The box shows the Form's text; when that is not the chosen
            // entry, it is shown with no entry current.
            const bool entry =
                c.selected >= 0 && c.selected < c.items.size() && c.items.at(c.selected) == c.text;
            const int index = entry ? c.selected : -1;
            if (!entry && b->placeholderText() != c.text)
                b->setPlaceholderText(c.text);
            if (b->currentIndex() != index)
                b->setCurrentIndex(index);
        }
        break;
    case ControlKind::Option:
    case ControlKind::Check:
    case ControlKind::Command:
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text() != buttonText(c.caption))
                b->setText(buttonText(c.caption));
            if (c.kind != ControlKind::Command && b->isChecked() != c.checked)
                b->setChecked(c.checked);
        }
        break;
    case ControlKind::Image:
        if (auto* p = qobject_cast<PictureView*>(w)) {
            p->setPictureFile(c.picture ? QDir(form_.programDir()).filePath(*c.picture)
                                        : QString());
            // A scheme without a readable picture shows its letter.
            if (c.name == ctl::Img_Sh)
                p->setFallbackText(schemeLetter(form_));
        }
        break;
    case ControlKind::PictureBox:
        if (auto* p = qobject_cast<PlotView*>(w))
            p->setPlot(form_.plot());
        break;
    case ControlKind::List:
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            const QStringList shown = itemTexts(l);
            if (shown != c.items) {
                if (shown.size() < c.items.size() && c.items.mid(0, shown.size()) == shown) {
                    l->addItems(c.items.mid(shown.size()));
                    l->scrollToBottom(); // the newest row in sight
                } else {
                    l->clear();
                    l->addItems(c.items);
                }
            }
            if (l->currentRow() != c.selected)
                l->setCurrentRow(c.selected);
            if (c.selected < 0)
                l->clearSelection();
            else if (QListWidgetItem* item = l->item(c.selected))
                l->scrollToItem(item);
        }
        break;
    }

    if (c.top && w->y() != pixels(*c.top))
        w->move(w->x(), pixels(*c.top));
    if (w->isHidden() == c.visible)
        w->setVisible(c.visible);
}

void MainWindow::centreOnScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QSize outer(width(), height() + pixels(kFrameAllowance));
    const QRect r = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, area);
    move(r.topLeft());
}

} // namespace vindral

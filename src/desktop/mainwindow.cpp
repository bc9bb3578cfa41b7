#include "mainwindow.h"

#include "reportrun/reportrun.h"

#include "artwork.h"
#include "colours.h"
#include "journalmodel.h"
#include "journalview.h"
#include "normdialog.h"
#include "octavechartview.h"
#include "pictureview.h"
#include "plotview.h"
#include "sizesdialog.h"
#include "ui_mainwindow.h"
#include "wrapcheckbox.h"

#include "acousticrun/chart.h"
#include "catalog/catalog.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/settings.h"
#include "journal/journal.h"
#include "journal/saving.h"
#include "normcheck/normcheck.h"
#include "norms/normdata.h"
#include "panels/panels.h"
#include "printing.h"
#include "reportrun/reportrun.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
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
// The system font size the layout's sizes were made for.
constexpr double kDesignSystemPoints = 9.0;
const char* const kLog = ctl::LstBx_Log;
// The norm check button is the view's own widget, not a control of the window model.
const char* const kNormButton = "NormCheckButton";
const char* const kGeometryKey = "window/geometry";

QStringList& designFamilies()
{
    static QStringList families{"Arial", "Liberation Sans"};
    return families;
}

QString escaped(const QString& caption)
{
    // A caption is shown as it is; "&" would otherwise mark a shortcut.
    QString t = caption;
    return t.replace('&', "&&");
}

// The letter of a control's caption that Alt with it reaches. None uses
// Ф, П, Р or С: those open the menus.
QChar mnemonicOf(const QString& name)
{
    static const QHash<QString, QChar> letters = {
        {ctl::Cmd_Start, QChar(0x447)},      // ч
        {ctl::Cmd_StartAkust, QChar(0x43A)}, // к
        {ctl::Cmd_Podbor, QChar(0x431)},     // б
        {ctl::Cmd_DelStr, QChar(0x423)},     // У
        {ctl::Cmd_Clear, QChar(0x41E)},      // О
        {ctl::Cmd_Word, QChar(0x437)},       // з
        {ctl::Chk_Akust, QChar(0x410)},      // А
        {ctl::Chk_Log, QChar(0x416)},        // Ж
        {ctl::Chk_Iztrm, QChar(0x418)},      // И
        {ctl::Frame1, QChar(0x412)},         // В
        {ctl::Frm_Shemy, QChar(0x445)},      // х
    };
    return letters.value(name);
}

// The text a button or frame shows: its caption, with its mnemonic marked.
QString shownCaption(const QString& name, const QString& caption)
{
    const QChar letter = mnemonicOf(name);
    const qsizetype at = letter.isNull() ? -1 : caption.indexOf(letter);
    if (at < 0)
        return escaped(caption);
    return escaped(caption.left(at)) + '&' + escaped(caption.mid(at));
}

// The key of a control's command, shown in its tooltip.
QString keyOf(const QString& name)
{
    static const QHash<QString, QString> keys = {{ctl::Cmd_Start, "F5"},
                                                 {ctl::Cmd_StartAkust, "F6"},
                                                 {ctl::Cmd_DelStr, "Delete"},
                                                 {ctl::Lbl_Mtdk, "F1"}};
    return keys.value(name);
}

QString shownTooltip(const Control& c)
{
    const QString key = keyOf(c.name);
    if (key.isEmpty())
        return c.tooltip;
    const QString tip = c.tooltip.isEmpty() ? c.caption : c.tooltip;
    return QString("%1 (%2)").arg(tip, key);
}

// Which run Enter in a box starts: "Считай!" for the inputs of the air
// calculation, "Расчет акустики" for the acoustic ones.
QString enterRunOf(const QString& box)
{
    for (const groups::SchemeInput& in : groups::kSchemeInputs)
        if (box == in.group.box)
            return ctl::Cmd_Start;
    for (const char* b : {groups::kLossOnlyFlow, groups::kSizeA, groups::kSizeB, groups::kLength})
        if (box == b)
            return ctl::Cmd_Start;
    for (const char* b : groups::kAcousticInputs)
        if (box == b)
            return ctl::Cmd_StartAkust;
    return {};
}

double systemPoints()
{
    const QFont f = QApplication::font();
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : kDesignSystemPoints;
}

QFont baseFont(double scale)
{
    QFont f = QApplication::font();
    // Only installed families: for a missing one the font database asks
    // fontconfig for its substitutes, for each font of the window in turn.
    QStringList families;
    for (const QString& family : designFamilies())
        if (QFontDatabase::hasFamily(family))
            families << family;
    f.setFamilies(families << f.family());
    f.setPointSizeF(8.25 * scale);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    return f;
}

QFont journalFont(double scale)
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
    f.setPointSizeF(8.25 * scale);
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

// Whether a widget's text fits it at its font.
bool textFits(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->wordWrap() || l->fontMetrics().horizontalAdvance(l->text()) <= l->width();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->minimumSizeHint().width() <= g->width();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return qobject_cast<WrapCheckBox*>(w) || b->sizeHint().width() <= b->width();
    return true;
}

// A text too wide for its control at the chosen font is drawn a little
// smaller, never below four fifths of it: a font wider than the designed one
// (DejaVu Sans where Arial is missing) then clips nothing.
void fitText(QWidget* w)
{
    QVariant design = w->property("vindralDesignFont");
    if (!design.isValid()) {
        design = w->font();
        w->setProperty("vindralDesignFont", design);
    }
    QFont f = design.value<QFont>();
    if (w->font() == f && textFits(w))
        return; // the usual case: nothing to change, no relayout
    const double full = f.pointSizeF();
    w->setFont(f);
    for (double size = full - 0.25; !textFits(w) && size >= full * 0.8; size -= 0.25) {
        f.setPointSizeF(size);
        w->setFont(f);
    }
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

void MainWindow::setDesignFamilies(const QStringList& families)
{
    designFamilies() = families;
}

int MainWindow::px(int units) const
{
    return qRound(double(units) / kUnitsPerPixel * scale_);
}

int MainWindow::designHeight() const
{
    return px(form_.windowHeight() - kFrameAllowance);
}

MainWindow::MainWindow(Form& form, QWidget* parent)
    : QMainWindow(parent), form_(form), ui_(std::make_unique<Ui::MainWindow>())
{
    setObjectName("MainWindow");
    scale_ = std::max(1.0, systemPoints() / kDesignSystemPoints);
    content_ = new QWidget;
    // The font before the children exist: set afterwards, each change goes
    // through every child again.
    content_->setFont(baseFont(scale_));
    // In its scroll area before the children exist: moving it there later
    // re-polishes every child under the layout's style sheet.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ContentArea");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(content_);
    ui_->setupUi(content_);
    content_->setObjectName("Form_Main");
    content_->setAutoFillBackground(true);
    content_->setBackgroundRole(QPalette::Window);
    content_->installEventFilter(this);
    setCentralWidget(scroll_);
    setWindowIcon(programIcon());

    for (const Control& c : form_.controls()) {
        QWidget* w = content_->findChild<QWidget*>(c.name);
        if (!w) {
            qWarning("The window has no widget for control %s", qPrintable(c.name));
            continue;
        }
        widgets_.insert(c.name, w);
        w->installEventFilter(this);
        // The Form decides which option of a group is selected, and it may
        // select none.
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            radio->setAutoExclusive(false);
        // Enter on a focused button clicks it, as Space does.
        if (auto* push = qobject_cast<QPushButton*>(w))
            push->setAutoDefault(true);
    }
    if (QWidget* plot = widgets_.value(ctl::PicBx_Gr))
        plot->raise(); // the trajectory lies over the scheme picture
    if (auto* welcome = qobject_cast<QTextEdit*>(widgets_.value(ctl::TxtBx_Anons))) {
        welcome->setFocusPolicy(Qt::ClickFocus);
        welcome->setTabChangesFocus(true);
    }
    scaleLayout();
    applyFonts();
    addJournalView();
    bindEvents();
    addJournalActions();
    addNormCheck();
    // The chart of the levels, an addition to the design: it takes the place
    // of the methodology note while levels are shown.
    if (QWidget* frame = widgets_.value(ctl::Frm_Akust)) {
        auto* levels = new OctaveChartView(frame);
        levels->setObjectName("Chart_Levels");
        levels->setToolTip("Уровни звукового давления Lp в октавных полосах 63–8000 Гц и Lp(A), "
                           "дБ; линия — допустимые уровни проверки по нормам");
    }
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("StatusLine");
    statusLine_->setTextFormat(Qt::PlainText);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(statusLine_, 1);
    buildMenus();
    mirror();
    fitTexts();
    placeNormButton();
    applyColours();
    setTabOrder();
    if (QWidget* types = widgets_.value(ctl::Cmb_TipVR))
        types->setFocus(Qt::OtherFocusReason);
    if (const QScreen* s = screen())
        fitInto(s->availableGeometry());
}

MainWindow::~MainWindow() = default;

// The designed positions at the layout's scale; the layout rule's moves
// then use the same scale.
void MainWindow::scaleLayout()
{
    for (QWidget* w : std::as_const(widgets_)) {
        const QRect g = w->geometry();
        const QRect scaled(qRound(g.x() * scale_), qRound(g.y() * scale_),
                           qRound(g.width() * scale_), qRound(g.height() * scale_));
        if (scaled != g)
            w->setGeometry(scaled);
        designedGeometry_.insert(w, scaled);
    }
    content_->setMinimumWidth(px(kDesignWidth));
}

void MainWindow::applyFonts()
{
    const QFont base = baseFont(scale_);
    if (content_->font() != base)
        content_->setFont(base);

    QFont frame = base;
    frame.setPointSizeF(9.75 * scale_);
    frame.setBold(true);
    QFont result = base;
    result.setPointSizeF(12 * scale_);
    result.setBold(true);
    QFont command = base;
    command.setPointSizeF(14.25 * scale_);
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
            f = journalFont(scale_);
        else if (c.name == ctl::TxtBx_Anons)
            f = welcome;
        else if (c.kind == ControlKind::Link)
            f = link;
        w->setFont(f);
    }

    if (auto* heading = qobject_cast<PictureView*>(widgets_.value(ctl::Img_AkZag)))
        heading->setDefaultPicture(bandHeading(heading->size(), base, devicePixelRatioF()));
}

void MainWindow::fitTexts()
{
    for (const Control& c : form_.controls()) {
        QWidget* w = widgets_.value(c.name);
        if (w && (c.kind == ControlKind::Frame || c.kind == ControlKind::Label ||
                  c.kind == ControlKind::Link || c.kind == ControlKind::Check ||
                  c.kind == ControlKind::Command || c.kind == ControlKind::Option))
            fitText(w);
    }
}

// Texts the program colours itself take their colour from the palette in
// use, made readable against it.
void MainWindow::applyColours()
{
    const QString linkStyle = QString("color: %1;").arg(colours::link(palette()).name());
    for (auto i = links_.cbegin(); i != links_.cend(); ++i) {
        auto* w = static_cast<QWidget*>(i.key());
        if (w->styleSheet() != linkStyle)
            w->setStyleSheet(linkStyle);
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
        mirrorNormMarks();
        // The heading of the level table is drawn in the palette's colours.
        if (auto* heading = qobject_cast<PictureView*>(widgets_.value(ctl::Img_AkZag)))
            heading->setDefaultPicture(
                bandHeading(heading->size(), baseFont(scale_), devicePixelRatioF()));
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::addJournalView()
{
    auto* list = qobject_cast<JournalView*>(widgets_.value(kLog));
    if (!list)
        return;
    journal_ = new JournalModel(list);
    list->setModel(journal_);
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
            if (const QString run = enterRunOf(name); !run.isEmpty())
                connect(edit, &QLineEdit::returnPressed, this,
                        [this, run] { clickIfReachable(run); });
        } else if (auto* list = qobject_cast<JournalView*>(w)) {
            connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this, name](const QModelIndex& current) {
                        if (!mirroring_)
                            deliver(form_.select(name, current.isValid() ? current.row() : -1));
                    });
        } else if (c.kind == ControlKind::Link) {
            links_.insert(w, name);
            w->setFocusPolicy(Qt::TabFocus);
        }
    }
}

void MainWindow::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& command, const QString& text,
                      const QKeySequence& keys, auto handler) {
        auto* a = new QAction(text, this);
        a->setObjectName("Action_" + command);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        menu->addAction(a);
        actions_.insert(command, a);
        return a;
    };
    fileMenu_ = menuBar()->addMenu("&Файл");
    fileTop_ =
        add(fileMenu_, "report", "Создать отчет", {}, [this] { clickIfReachable(ctl::Cmd_Word); });
    // The report as the button makes it, into a PDF or onto paper.
    add(fileMenu_, "reportPdf", "Сохранить отчет как PDF…", {}, [this] {
        if (!reachable(ctl::Cmd_Word))
            return;
        reportrun::saveReportAs(form_, ReportFormat::Pdf);
        mirror();
    });
    add(fileMenu_, "print", "Печать отчета…", QKeySequence::Print, [this] {
        if (!reachable(ctl::Cmd_Word))
            return;
        const auto doc = reportrun::currentReport(form_);
        mirror();
        if (doc)
            printDocument(this, *doc, form_.programDir());
    });
    // The report's option, remembered: the selection charts of the model in it.
    QAction* reportCharts = add(fileMenu_, "reportCharts", "Диаграммы подбора в отчете", {},
                                [this](bool on) { reportrun::setSelectionCharts(form_, on); });
    reportCharts->setCheckable(true);
    reportCharts->setChecked(reportrun::selectionCharts(form_));
    // Ctrl+S and Ctrl+Shift+S are left to documents of their own.
    add(fileMenu_, "saveJournal", "Сохранить журнал…", QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        journal::saveAs(form_);
        mirror();
    });
    fileMenu_->addSeparator();
    add(fileMenu_, "quit", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu* edit = menuBar()->addMenu("&Правка");
    add(edit, "undo", "Отменить", QKeySequence::Undo, [this] { undo(false); });
    add(edit, "redo", "Повторить", QKeySequence::Redo, [this] { undo(true); });
    edit->addSeparator();
    add(edit, "copy", "Копировать", QKeySequence::Copy, [this] { copy(); });

    QMenu* calc = menuBar()->addMenu("&Расчет");
    add(calc, "start", "Считай!", QKeySequence(Qt::Key_F5),
        [this] { clickIfReachable(ctl::Cmd_Start); });
    add(calc, "acoustics", "Расчет акустики", QKeySequence(Qt::Key_F6),
        [this] { clickIfReachable(ctl::Cmd_StartAkust); });
    add(calc, "sizes", "Подбор типоразмера…", {}, [this] { clickIfReachable(ctl::Cmd_Podbor); });
    add(calc, "norms", "Нормы…", {}, [this] { openNormDialog(); });

    QMenu* help = menuBar()->addMenu("&Справка");
    // The methodology page is the same whatever is chosen: F1 opens it always.
    add(help, "methodology", "Методика", QKeySequence(Qt::Key_F1),
        [this] { deliver(form_.click(ctl::Lbl_Mtdk)); });
    add(help, "about", "О программе", {}, [this] { openAbout(); });
}

void MainWindow::insertFileActions(const QList<QAction*>& actions)
{
    if (actions.isEmpty())
        return;
    fileMenu_->insertActions(fileTop_, actions);
    fileMenu_->insertSeparator(fileTop_);
}

// Reading order: the frames top to bottom and left to right, the controls in
// each frame the same way; each group of options is one stop.
void MainWindow::setTabOrder()
{
    static const char* const order[] = {ctl::Cmb_TipVR,
                                        ctl::Cmb_VidVR,
                                        ctl::Cmb_Tprzmr,
                                        ctl::TxtBx_A,
                                        ctl::TxtBx_B,
                                        ctl::TxtBx_Dlina,
                                        ctl::Opt_KSD1,
                                        ctl::Opt_KSD2,
                                        ctl::Opt_KSD3,
                                        ctl::Opt_RegForm1,
                                        ctl::Opt_RegForm2,
                                        ctl::Opt_RegForm3,
                                        ctl::Opt_RegForm4,
                                        ctl::Opt_RegRash1,
                                        ctl::Opt_RegRash2,
                                        ctl::Opt_RegRash3,
                                        ctl::Opt_RegRash4,
                                        ctl::Opt_RegRash5,
                                        ctl::Lbl_URL,
                                        ctl::Cmd_Podbor,
                                        ctl::TxtBx_L_BS,
                                        ctl::TxtBx_P_BS,
                                        ctl::Opt_ShA,
                                        ctl::Opt_ShB,
                                        ctl::Opt_ShV,
                                        ctl::Opt_ShG,
                                        ctl::Opt_ShD,
                                        ctl::Opt_ShJ,
                                        ctl::Lbl_Mtdk,
                                        ctl::TxtBx_Ish_a,
                                        ctl::TxtBx_Ish_b,
                                        ctl::TxtBx_Ish_h,
                                        ctl::TxtBx_Ish_h0,
                                        ctl::TxtBx_Ish_hoz,
                                        ctl::TxtBx_Ish_alfa,
                                        ctl::TxtBx_Ish_L,
                                        ctl::TxtBx_Ish_t,
                                        ctl::TxtBx_Ish_t0,
                                        ctl::Chk_Iztrm,
                                        ctl::Cmd_Start,
                                        ctl::TxtBx_p,
                                        ctl::TxtBx_Vx,
                                        ctl::TxtBx_dtx,
                                        ctl::TxtBx_xotr,
                                        ctl::Chk_Akust,
                                        ctl::Chk_Log,
                                        kNormButton,
                                        ctl::TxtBx_Rzmr1,
                                        ctl::TxtBx_Rzmr2,
                                        ctl::TxtBx_Rzmr3,
                                        ctl::TxtBx_NVR,
                                        ctl::Cmb_TipPom,
                                        ctl::TxtBx_SpskR,
                                        ctl::Cmd_StartAkust,
                                        kLog,
                                        ctl::Cmd_DelStr,
                                        ctl::Cmd_Clear,
                                        ctl::Txt_Titl,
                                        ctl::Cmd_Word};
    QWidget* previous = nullptr;
    for (const char* name : order) {
        QWidget* w = widgets_.value(name);
        if (!w && QString(name) == kNormButton)
            w = normButton_;
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void MainWindow::addJournalActions()
{
    auto* list = qobject_cast<JournalView*>(widgets_.value(kLog));
    if (!list)
        return;
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto add = [&](const QString& text, const QKeySequence& keys, auto handler) {
        auto* action = new QAction(text, list);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, handler);
        list->addAction(action);
        return action;
    };
    auto copy = [this](bool all) {
        QGuiApplication::clipboard()->setText(journal::copyText(form_, all));
    };
    auto save = [this](journal::FileKind kind) {
        journal::saveAs(form_, kind);
        mirror();
    };
    // With no line selected, copying takes them all. Ctrl+C is the window's
    // «Копировать», which copies from the journal while it has the focus.
    add("Копировать строку", {}, [copy] { copy(false); });
    add("Копировать все строки", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        [copy] { copy(true); });
    add("Удалить строку", QKeySequence::Delete, [this] { clickIfReachable(ctl::Cmd_DelStr); });
    auto* separator = new QAction(list);
    separator->setSeparator(true);
    list->addAction(separator);
    add("Сохранить как текст…", {}, [save] { save(journal::FileKind::Text); });
    add("Сохранить в CSV…", {}, [save] { save(journal::FileKind::Csv); });
}

void MainWindow::openSizeTable()
{
    SizesDialog dialog(form_, this);
    dialog.exec();
    mirror();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closeCheck_ ? closeCheck_() : journal::confirmClose(form_)) {
        if (SettingsStore* settings = form_.environment().settings)
            settings->setValue(kGeometryKey, saveGeometry());
        event->accept();
    } else {
        event->ignore();
    }
    mirror();
}

bool MainWindow::reachable(const QString& name) const
{
    QWidget* w = widgets_.value(name);
    return w && w->isVisibleTo(content_) && w->isEnabled();
}

void MainWindow::clickIfReachable(const QString& name)
{
    // Nothing the user cannot see runs: a command of a hidden or cut-off
    // part of the window waits until it is shown.
    if (!reachable(name))
        return;
    if (name == ctl::Cmd_Podbor)
        openSizeTable();
    else
        deliver(form_.click(name));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (watched == content_ && event->type() == QEvent::Resize) {
        stretchJournal();
    } else if (event->type() == QEvent::FocusIn && w &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        // The keyboard brings a control into sight; a click needs no scrolling.
        showWhole(w);
    } else if (event->type() == QEvent::MouseButtonRelease && links_.contains(watched)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && w->rect().contains(mouse->position().toPoint())) {
            deliver(form_.click(links_.value(watched)));
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if (links_.contains(watched) &&
            (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space)) {
            deliver(form_.click(links_.value(watched)));
            return true;
        }
        // Arrows move within a group of options and choose, as a click would.
        auto* option = qobject_cast<QRadioButton*>(w);
        const bool back = k == Qt::Key_Left || k == Qt::Key_Up;
        if (option && (back || k == Qt::Key_Right || k == Qt::Key_Down) &&
            key->modifiers() == Qt::NoModifier) {
            const QString group = form_.control(w->objectName()).parent;
            QStringList shown;
            for (const Control& c : form_.controls())
                if (c.kind == ControlKind::Option && c.parent == group && reachable(c.name))
                    shown << c.name;
            const qsizetype at = shown.indexOf(w->objectName());
            if (at >= 0 && shown.size() > 1) {
                const QString next = shown[(at + (back ? shown.size() - 1 : 1)) % shown.size()];
                deliver(form_.click(next));
                widgets_.value(next)->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Scrolls the content so that all of a control is in sight, not only its
// text cursor.
void MainWindow::showWhole(QWidget* w)
{
    const QRect r(w->mapTo(content_, QPoint()), w->size());
    scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
}

void MainWindow::deliver(const EventResult& result)
{
    if (!result.ok)
        qWarning("%s", qPrintable(result.error));
    mirror();
}

void MainWindow::copy()
{
    QWidget* focus = QApplication::focusWidget();
    // A table with a copy of its own (the project's rooms) copies what it shows.
    if (focus)
        for (QAction* a : focus->actions())
            if (a->shortcut().matches(QKeySequence(QKeySequence::Copy)) == QKeySequence::ExactMatch)
                return a->trigger();
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        return edit->copy();
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->copy();
    QGuiApplication::clipboard()->setText(journal::copyText(form_, false));
}

void MainWindow::undo(bool redo)
{
    UndoHistory& history = form_.state().undo;
    redo ? history.redo(form_) : history.undo(form_);
    mirror();
}

void MainWindow::mirror()
{
    mirroring_ = true;
    const QString title =
        titlePrefix_.isEmpty() ? form_.caption() : titlePrefix_ + " — " + form_.caption();
    if (windowTitle() != title)
        setWindowTitle(title);
    if (modifiedCheck_)
        setWindowModified(modifiedCheck_());
    for (const Control& c : form_.controls())
        if (QWidget* w = widgets_.value(c.name))
            mirrorControl(c, w);
    layoutContent();
    mirrorOptionStops();
    mirrorNormMarks();
    // The chart of the levels lies over the methodology note while it shows.
    if (auto* chart = content_->findChild<OctaveChartView*>("Chart_Levels")) {
        if (QWidget* note = widgets_.value(ctl::Lbl_AkNote))
            chart->setGeometry(note->geometry().adjusted(0, -2, 4, 4));
        chart->setChart(acousticrun::octaveChart(form_));
        chart->raise();
    }
    mirrorStatus();
    mirrorActions();
    mirroring_ = false;
}

// The designed layout keeps its places; a window taller than the layout
// gives the extra height to the journal while the journal is part of the
// layout. A change of the layout's height resizes the window to it, within
// the screen.
void MainWindow::layoutContent()
{
    const int height = designHeight();
    if (content_->minimumHeight() != height)
        content_->setMinimumHeight(height);
    stretchJournal();
    if (designed_ != height) {
        const bool first = designed_ == 0;
        designed_ = height;
        const QScreen* s = screen();
        if (!first && s && !isMaximized() && !isFullScreen()) {
            const QRect available = s->availableGeometry();
            // As wide as the user made it, and wide enough for a scroll bar
            // the new height may need.
            const QSize fitted = fittedSize(available);
            resize(std::max(width(), fitted.width()), fitted.height());
            // Kept on the screen when it grew past its bottom.
            const QRect outer = frameGeometry();
            if (outer.bottom() > available.bottom())
                move(x(), std::max(available.top(), available.bottom() - outer.height() + 1));
        }
    }
}

void MainWindow::stretchJournal()
{
    const int height = designHeight();
    QWidget* list = widgets_.value(kLog);
    QWidget* frames[] = {widgets_.value(ctl::Frm_Jrnl), widgets_.value(ctl::Frm_Word)};
    if (list && frames[0] && frames[1]) {
        const bool inLayout = designedGeometry_.value(frames[0]).bottom() < height;
        const int extra = inLayout ? std::max(0, content_->height() - height) : 0;
        QRect g = designedGeometry_.value(list);
        g.setHeight(g.height() + extra);
        if (list->geometry() != g)
            list->setGeometry(g);
        for (QWidget* f : frames) {
            const QRect fg = designedGeometry_.value(f).translated(0, extra);
            if (f->geometry() != fg)
                f->setGeometry(fg);
        }
    }
}

// Title bar and borders: as the window manager draws them once shown, as
// the layout allowed for them before.
static QSize borderOf(const QWidget* w)
{
    return w->isVisible() ? w->frameGeometry().size() - w->geometry().size()
                          : QSize(0, MainWindow::pixels(kFrameAllowance));
}

// Panels docked beside the designed layout (another part of the program
// may add them).
namespace {

// The least size at which a dock shows its content whole: a panel that
// scrolls inside its dock can be made smaller, but not without scrolling.
QSize wholeMinimum(const QDockWidget* d)
{
    if (const auto* scroll = qobject_cast<const QScrollArea*>(d->widget());
        scroll && scroll->widget())
        return scroll->widget()->minimumSizeHint();
    return d->minimumSizeHint();
}

} // namespace

QList<QDockWidget*> MainWindow::sideDocks() const
{
    QList<QDockWidget*> docks;
    for (QDockWidget* d : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!d->isFloating() && !d->isHidden() &&
            (dockWidgetArea(d) & (Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea)))
            docks << d;
    return docks;
}

QSize MainWindow::fittedSize(const QRect& available) const
{
    const int chrome = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    QSize want(content_->minimumWidth(), designHeight() + chrome);
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    for (QDockWidget* d : sideDocks())
        want.rwidth() += d->sizeHint().width() + separator;
    // A panel under the layout is as tall as it asks, beside the layout's height.
    for (QDockWidget* d : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (!d->isFloating() && !d->isHidden() && dockWidgetArea(d) == Qt::BottomDockWidgetArea)
            want.rheight() += d->sizeHint().height() + separator;
    const QSize room = available.size() - borderOf(this);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (want.height() > room.height())
        want.rwidth() += bar;
    if (want.width() > room.width())
        want.rheight() += bar;
    return want.boundedTo(room);
}

void MainWindow::fitInto(const QRect& available)
{
    const QSize size = fittedSize(available);
    resize(size);
    // A docked panel gets what the designed layout leaves; one that would
    // squeeze the layout goes under it instead (the layout scrolls above it;
    // the user can move the panel back).
    const QList<QDockWidget*> docks = sideDocks();
    if (!docks.isEmpty()) {
        // fittedSize() allowed for a scroll bar where the height needs one.
        const int left = (size.width() - content_->minimumWidth()) / int(docks.size());
        QList<QDockWidget*> kept, under;
        QList<int> widths, heights;
        for (QDockWidget* d : docks) {
            if (left < wholeMinimum(d).width()) {
                addDockWidget(Qt::BottomDockWidgetArea, d);
                // Under the layout it takes what the screen leaves below the
                // designed layout, and no less than a quarter of the screen
                // (the layout scrolls above it on a very small one).
                under << d;
                const int below = available.height() - borderOf(this).height() - designHeight() -
                                  menuBar()->sizeHint().height() -
                                  statusBar()->sizeHint().height() -
                                  style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
                heights << std::max(
                    d->minimumSizeHint().height(),
                    std::min(d->sizeHint().height(), std::max(below, available.height() / 4)));
                continue;
            }
            kept << d;
            widths << std::min(left, d->sizeHint().width());
        }
        if (!kept.isEmpty())
            resizeDocks(kept, widths, Qt::Horizontal);
        if (!under.isEmpty())
            resizeDocks(under, heights, Qt::Vertical);
        if (kept.size() != docks.size())
            resize(fittedSize(available));
    }
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                            this->size() + borderOf(this), available);
    move(outer.topLeft());
}

void MainWindow::placeOnScreen()
{
    const QScreen* s = screen();
    if (SettingsStore* settings = form_.environment().settings) {
        const QByteArray saved = settings->value(kGeometryKey).toByteArray();
        if (!saved.isEmpty() && restoreGeometry(saved) && s &&
            s->availableGeometry().intersects(frameGeometry()))
            return;
    }
    if (s)
        fitInto(s->availableGeometry());
}

// Each group of options is one Tab stop: its chosen option, or its first
// shown one while none is chosen.
void MainWindow::mirrorOptionStops()
{
    QHash<QString, QString> stop;
    for (const Control& c : form_.controls()) {
        if (c.kind != ControlKind::Option || !reachable(c.name))
            continue;
        if (c.checked || !stop.contains(c.parent))
            stop[c.parent] = c.name;
    }
    for (const Control& c : form_.controls()) {
        if (c.kind != ControlKind::Option)
            continue;
        QWidget* w = widgets_.value(c.name);
        const Qt::FocusPolicy policy =
            stop.value(c.parent) == c.name ? Qt::StrongFocus : Qt::ClickFocus;
        if (w && w->focusPolicy() != policy)
            w->setFocusPolicy(policy);
    }
}

void MainWindow::mirrorStatus()
{
    const StatusLine& s = form_.state().status;
    QString text;
    if (s.kind != StatusLine::Kind::None)
        text = QString("%1: %2").arg(s.title, QString(s.text).replace('\n', ' '));
    if (statusLine_->text() != text) {
        statusLine_->setText(text);
        statusLine_->setToolTip(s.text);
    }
    if (s.serial == statusSerial_)
        return;
    statusSerial_ = s.serial;
    // After a refusal the box at fault takes the focus, its text selected.
    if (s.kind == StatusLine::Kind::Refusal && reachable(s.field))
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_.value(s.field))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            showWhole(edit);
        }
}

void MainWindow::mirrorActions()
{
    const auto enable = [this](const char* command, bool on) {
        if (QAction* a = actions_.value(command); a && a->isEnabled() != on)
            a->setEnabled(on);
    };
    enable("start", reachable(ctl::Cmd_Start));
    enable("acoustics", reachable(ctl::Cmd_StartAkust));
    enable("sizes", reachable(ctl::Cmd_Podbor));
    enable("report", reachable(ctl::Cmd_Word));
    enable("reportPdf", reachable(ctl::Cmd_Word));
    enable("print", reachable(ctl::Cmd_Word));
    const UndoHistory& history = form_.state().undo;
    enable("undo", history.canUndo());
    enable("redo", history.canRedo());
    const auto label = [this](const char* command, const QString& base, const QString& step) {
        const QString text = step.isEmpty() ? base : QString("%1: %2").arg(base, step);
        if (QAction* a = actions_.value(command); a && a->text() != text)
            a->setText(text);
    };
    label("undo", "Отменить", history.undoText());
    label("redo", "Повторить", history.redoText());
}

QMessageBox::Icon MainWindow::messageIcon(const QString& title, const QString& text) const
{
    const StatusLine& s = form_.state().status;
    if (s.kind == StatusLine::Kind::Note && s.title == title && s.text == text)
        return QMessageBox::Information;
    return QMessageBox::Warning;
}

QString MainWindow::aboutText() const
{
    const QString catalogFile = QDir(form_.programDir()).filePath("A/b");
    const QFileInfo catalog(catalogFile);
    const QString normFile = QDir(form_.programDir()).filePath(norms::kNormFile);
    const norms::NormLoad& normLoad = form_.state().norms.file;
    QStringList lines;
    lines << "Vindral — программа расчета воздухораспределения"
          << QString("Версия %1").arg(settings::kVersion)
          << QString("Qt %1 (программа собрана с Qt %2)").arg(qVersion(), QT_VERSION_STR) << ""
          << QString("Каталог: %1").arg(QDir::toNativeSeparators(catalog.absoluteFilePath()))
          << QString("записей: %1, файл изменен %2")
                 .arg(form_.state().selection.ModelCount)
                 .arg(QLocale().toString(catalog.lastModified(), "dd.MM.yyyy HH:mm"))
          << QString("Нормы: %1%2")
                 .arg(QDir::toNativeSeparators(QFileInfo(normFile).absoluteFilePath()),
                      normLoad.ok ? QString() : QString(" (не прочитан)"));
    return lines.join('\n');
}

void MainWindow::openAbout()
{
    QMessageBox box(QMessageBox::Information, "О программе", aboutText(), QMessageBox::Ok, this);
    box.setObjectName("AboutBox");
    box.setIconPixmap(programIcon().pixmap(64, 64));
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

// The norm check is an addition to the designed window: a small button
// beside the two check boxes, right of their texts, and a quiet mark in the
// right end of each result box and level label it judges. Nothing designed
// moves, and the layout rule does not see them.
void MainWindow::addNormCheck()
{
    normButton_ = new QToolButton(content_);
    normButton_->setObjectName(kNormButton);
    normButton_->setText("&Нормы…");
    normButton_->setToolTip(normcheck::kTitle);
    normButton_->setAccessibleName(normcheck::kTitle);
    normButton_->setFocusPolicy(Qt::StrongFocus);
    normButton_->setFont(content_->font());
    normButton_->raise();
    connect(normButton_, &QToolButton::clicked, this, &MainWindow::openNormDialog);

    QStringList judged = {groups::resultBox(groups::Result::Vx),
                          groups::resultBox(groups::Result::Dtx)};
    for (const char* label : groups::kBandLabels)
        judged << label;
    QFont small = content_->font();
    small.setPointSizeF(8.5 * scale_);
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
        const int w = qRound(14 * scale_);
        mark->setGeometry(g.right() - w - 1, g.top() + 2, w, g.height() - 4);
        mark->setAttribute(Qt::WA_TranslucentBackground);
        mark->hide();
        mark->raise();
        marks_.insert(name, mark);
    }
}

// Right of what the two check boxes draw, between them in height.
void MainWindow::placeNormButton()
{
    int x = 0;
    for (const char* check : {ctl::Chk_Akust, ctl::Chk_Log})
        if (QWidget* c = widgets_.value(check))
            x = std::max(x, c->x() + c->sizeHint().width());
    x += qRound(4 * scale_);
    const int width = std::max(normButton_->sizeHint().width(), qRound(60 * scale_));
    x = std::min(x, px(kDesignWidth) - width - qRound(4 * scale_));
    normButton_->setGeometry(x, qRound(314 * scale_), width, qRound(24 * scale_));
}

void MainWindow::openNormDialog()
{
    if (!normDialog_) {
        normDialog_ = new NormDialog(
            form_,
            [this] {
                mirror();
                if (normsChanged_)
                    normsChanged_();
            },
            this);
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
        // Marks in a result box stand on its base colour, those of the
        // level labels on the window's.
        const QPalette::ColorRole under = qobject_cast<QLineEdit*>(widgets_.value(it.control))
                                              ? QPalette::Base
                                              : QPalette::Window;
        const bool unchecked = it.verdict.outcome == norms::Outcome::NotChecked;
        const QColor colour = over        ? colours::exceeded(palette(), under)
                              : unchecked ? colours::quiet(palette(), under)
                                          : colours::within(palette(), under);
        const QString style = QString("color: %1;").arg(colour.name());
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

void MainWindow::mirrorJournal(const Control& c, JournalView* list)
{
    const JournalModel::Change change = journal_->sync(c.items);
    list->fitLineLength(journal_->longest());
    QItemSelectionModel* selection = list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (c.selected < 0) {
        if (current.isValid() || selection->hasSelection())
            selection->clear();
    } else if (current.row() != c.selected || !selection->isSelected(current)) {
        const QModelIndex wanted = journal_->index(c.selected);
        selection->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(wanted);
    }
    if (change == JournalModel::Change::Appended)
        list->scrollToBottom(); // the newest row in sight
}

void MainWindow::mirrorControl(const Control& c, QWidget* w)
{
    const QSignalBlocker blocker(w);
    const QString tooltip = shownTooltip(c);
    if (w->toolTip() != tooltip)
        w->setToolTip(tooltip);
    const QString accessible = !c.caption.isEmpty()   ? c.caption
                               : !c.tooltip.isEmpty() ? c.tooltip
                                                      : c.name;
    if (w->accessibleName() != accessible)
        w->setAccessibleName(accessible);

    bool captionChanged = false;
    switch (c.kind) {
    case ControlKind::Frame:
        if (auto* g = qobject_cast<QGroupBox*>(w);
            g && g->title() != shownCaption(c.name, c.caption)) {
            g->setTitle(shownCaption(c.name, c.caption));
            captionChanged = true;
        }
        break;
    case ControlKind::Label:
    case ControlKind::Link:
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text() != c.caption) {
            l->setText(c.caption);
            captionChanged = true;
        }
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
            if (b->text() != shownCaption(c.name, c.caption)) {
                b->setText(shownCaption(c.name, c.caption));
                captionChanged = true;
            }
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
        if (auto* l = qobject_cast<JournalView*>(w))
            mirrorJournal(c, l);
        break;
    }
    if (captionChanged && w->property("vindralDesignFont").isValid())
        fitText(w);

    QRect& designed = designedGeometry_[w];
    if (c.top && designed.y() != px(*c.top)) {
        designed.moveTop(px(*c.top));
        if (c.name != kLog && c.name != ctl::Frm_Jrnl && c.name != ctl::Frm_Word)
            w->move(w->x(), designed.y());
    }
    // What lies below the layout's height is cut off: hidden, so that
    // neither Tab nor a shortcut reaches it.
    const bool cutOff = w->parentWidget() == content_ && designed.bottom() >= designHeight();
    const bool visible = c.visible && !cutOff;
    if (w->isHidden() == visible)
        w->setVisible(visible);
}

} // namespace vindral

// The desktop window against its Form: every control has its widget, user
// events reach the Form, and the widgets show the Form's state afterwards.
#include "../form/common.h"
#include "artwork.h"
#include "driver.h"
#include "harness.h"
#include "journalview.h"
#include "mainwindow.h"
#include "pictureview.h"
#include "plotview.h"
#include "wrapcheckbox.h"

#include "journal/saving.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using fixture::Record;
using fixture::Row;
using fixture::Scheme;
namespace layout = vindral::layout;
using vindral::ControlKind;
using vindral::MainWindow;

namespace {

// A type with one model offering schemes А and Б and one offering none.
std::vector<Record> catalog()
{
    // Two rows give this model two sizes, which is why the size box is expected to hold two
    // entries once the model is chosen. Only А and Б get a scheme code, so the options for other
    // letters have to stay hidden.
    Record schemes;
    schemes.model = "АМН";
    schemes.type = "Решетки";
    schemes.rows = {Row{{layout::kSizeName, "100x100"},
                        {layout::jetFormCaption(1), "n"},
                        {layout::schemeCode(1, Scheme::A), "А"},
                        {layout::schemeCode(1, Scheme::B), "Б"},
                        {layout::flowRegCaption(1), "n"}},
                    Row{{layout::kSizeName, "200x100"},
                        {layout::jetFormCaption(1), "n"},
                        {layout::schemeCode(1, Scheme::A), "А"},
                        {layout::schemeCode(1, Scheme::B), "Б"},
                        {layout::flowRegCaption(1), "n"}}};
    // No scheme code at all, so choosing this model must leave every scheme option unselected. It
    // shares its type with the model above, so the type box gets one entry for both.
    Record plain;
    plain.model = "АРН";
    plain.type = "Решетки";
    plain.rows = {Row{{layout::kSizeName, "100x100"},
                      {layout::jetFormCaption(1), "n"},
                      {layout::flowRegCaption(1), "n"}}};
    return {schemes, plain};
}

// Puts key presses and widget-side queries on top of ViewDriver. In the tests d.shown and
// d.checked ask the widgets while d.win asks the Form, and comparing the two sides shows whether
// they agree.
struct Desktop : ViewDriver {
    Desktop() : ViewDriver(catalog()) {}
    // sendEvent hands the press straight to the named widget and returns when it is handled, so
    // neither focus nor an event loop is needed. The text is what a line edit inserts; a key such
    // as Backspace works from its code and leaves the text empty.
    void key(const QString& name, int key, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w(name), &press);
    }
    // isHidden looks at the widget's own state and not at its ancestors', so a control inside a
    // hidden frame can still count as shown. Ask for the frame itself when that matters.
    bool shown(const QString& name) const { return !w(name)->isHidden(); }
    bool checked(const QString& name) const { return w<QAbstractButton>(name)->isChecked(); }
};

// The casts give null for a wrong class, which turns into false. Subclasses pass as well, so a
// specialised widget still satisfies the kind it derives from.
bool isKind(ControlKind kind, const QString& name, QWidget* w)
{
    switch (kind) {
    case ControlKind::Frame:
        return qobject_cast<QGroupBox*>(w);
    case ControlKind::Label:
    case ControlKind::Link:
        return qobject_cast<QLabel*>(w);
    case ControlKind::TextBox:
        // The one multi-line text box is a QTextEdit. Both branches compare with nullptr because
        // pointers to two unrelated classes have no common type for the conditional operator.
        return name == "TxtBx_Anons" ? qobject_cast<QTextEdit*>(w) != nullptr
                                     : qobject_cast<QLineEdit*>(w) != nullptr;
    case ControlKind::Combo:
        return qobject_cast<QComboBox*>(w);
    case ControlKind::Option:
        return qobject_cast<QRadioButton*>(w);
    case ControlKind::Check:
        return qobject_cast<QCheckBox*>(w);
    case ControlKind::Command:
        return qobject_cast<QPushButton*>(w);
    case ControlKind::Image:
        return qobject_cast<vindral::PictureView*>(w);
    case ControlKind::PictureBox:
        return qobject_cast<vindral::PlotView*>(w);
    case ControlKind::List:
        return qobject_cast<vindral::JournalView*>(w);
    }
    // Reached by a kind that has no case above. Without a default branch the compiler can warn
    // when an enumerator is added, and the test then fails for that control instead of passing it.
    return false;
}

// Rectangle in window coordinates, in layout units.
QRect unitsInWindow(QWidget* w, QWidget* window)
{
    // mapTo adds up the offsets of all parents up to the window, so a control nested in frames is
    // measured from the same origin as a top-level one.
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    // One pixel is 15 layout units: a frame of 529 x 217 pixels comes out as 7935 x 3255.
    return QRect(r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15);
}

} // namespace

TEST(DesktopWindow, HasOneWidgetOfTheRightKindPerControl)
{
    Desktop d;
    for (const vindral::Control& c : d.win.f().controls()) {
        SCOPED_TRACE(c.name.toStdString());
        QWidget* w = d.view->findChild<QWidget*>(c.name);
        // A fatal check, because the lines below dereference the widget.
        ASSERT_NE(w, nullptr);
        // findChild returns just one match, so a second widget under the same name would go
        // unnoticed without this count.
        EXPECT_EQ(d.view->findChildren<QWidget*>(c.name).size(), 1);
        EXPECT_TRUE(isKind(c.kind, c.name, w)) << w->metaObject()->className();
        QWidget* parent = w->parentWidget();
        // The Form gives an empty parent name to a control that lies directly on the window, so
        // the content widget has to be translated to an empty string before comparing.
        EXPECT_EQ(parent == d.view->content() ? QString() : parent->objectName(), c.parent);
    }
    // No widget that looks like a control is unknown to the Form.
    const QRegularExpression controlName(
        "^(Frame|Frm_|Lbl|TxtBx_|Txt_|Cmb_|Opt_|Chk_|Cmd_|Img_|PicBx_|LstBx_)");
    // The opposite direction of the loop above: from the widgets to the Form. The pattern is
    // anchored at the start of the name, so unnamed widgets and Qt's internal helpers, whose names
    // begin differently, are passed over.
    for (QWidget* w : d.view->findChildren<QWidget*>()) {
        if (controlName.match(w->objectName()).hasMatch()) {
            EXPECT_TRUE(d.win.f().hasControl(w->objectName())) << w->objectName().toStdString();
        }
    }
}

TEST(DesktopWindow, PlacesTheDesignedControlsWhereTheLayoutPutsThem)
{
    Desktop d;
    struct Place {
        const char* name;
        QRect units; // window coordinates; empty size: position only
    };
    const Place places[] = {
        {"Frame1", {120, 120, 7935, 3255}},
        {"Frm_IshBS", {120, 3480, 0, 0}},
        {"Frm_rezBS", {2760, 3480, 0, 0}},
        {"Img_Logo", {6120, 3480, 0, 0}},
        {"Frm_VbrShm", {8160, 120, 6735, 4335}},
        {"TxtBx_Anons", {8160, 120, 6735, 4335}},
        {"PicBx_Gr", {8400, 960, 4335, 2895}},
        {"Img_Sh", {8400, 960, 4335, 2895}}, // under the trajectory
        {"Frm_Akust", {120, 5400, 14775, 2295}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const QRect r = unitsInWindow(d.w(p.name), d.view->content());
        EXPECT_EQ(r.topLeft(), p.units.topLeft());
        // Entries with zero width and height pin the corner alone; their size is left free.
        if (!p.units.size().isEmpty()) {
            EXPECT_EQ(r.size(), p.units.size());
        }
    }
    // This size is in pixels, unlike the table above.
    EXPECT_EQ(d.w("Img_VR")->size(), QSize(200, 144));
    // 1000 pixels are 15000 units. The rightmost frames end at 8160 + 6735 = 14895 and 120 + 14775
    // = 14895, which leaves 105 units, or 7 pixels, at the right edge.
    EXPECT_EQ(d.view->content()->minimumWidth(), 1000);
}

TEST(DesktopWindow, NoControlIsCutOrOverlapsAnother)
{
    Desktop d;
    // Controls that share a place are never shown together.
    const QList<QStringList> samePlace = {
        {"Frm_Tprzmr", "Frm_Rzmr", "Frm_Dlina"},
        {"Frm_VbrShm", "TxtBx_Anons", "PicBx_Gr"}, // the trajectory lies over the scheme picture
        {"Frm_Akust", "LstBx_Log"},                // the journal moves up when acoustics are off
    };
    // A pair is excused when a single group holds both names, in either order. Being in two
    // different groups does not excuse it.
    auto sharePlace = [&](const QString& a, const QString& b) {
        for (const QStringList& g : samePlace) {
            if (g.contains(a) && g.contains(b))
                return true;
        }
        return false;
    };
    // The list is taken by reference, which the address comparison further down relies on: both
    // loops must walk the same stored elements.
    const auto& controls = d.win.f().controls();
    for (const vindral::Control& c : controls) {
        QWidget* w = d.w(c.name);
        QWidget* parent = w->parentWidget();
        SCOPED_TRACE(c.name.toStdString());
        // For a group box the usable area is what remains inside its border and title; for other
        // parents it is the whole rectangle.
        QRect inner = parent->rect();
        if (auto* g = qobject_cast<QGroupBox*>(parent))
            inner = g->contentsRect();
        // Controls directly on the window are exempt, since the window may be lower than its
        // layout: with the journal off, the journal's place lies below the bottom edge.
        if (parent != d.view->content()) {
            EXPECT_TRUE(inner.contains(w->geometry()))
                << "inside " << parent->objectName().toStdString();
        }
        for (const vindral::Control& o : controls) {
            // Comparing addresses takes each pair once and skips a control against itself. Only
            // siblings are compared, because geometry() is relative to the parent and means
            // nothing across different parents. Visibility is not consulted, so hidden controls
            // must keep clear of their neighbours too.
            if (&o < &c && o.parent == c.parent && !sharePlace(o.name, c.name)) {
                EXPECT_FALSE(w->geometry().intersects(d.w(o.name)->geometry()))
                    << "overlaps " << o.name.toStdString();
            }
        }

        // The design texts fit their controls.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // The minimum size hint of a group box takes its title into account, so this catches a
            // title wider than its frame.
            EXPECT_LE(g->minimumSizeHint().width(), g->width());
        }
        // The wrapping check box is left out because its text may take several lines, so a
        // one-line width says nothing about it.
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && !qobject_cast<vindral::WrapCheckBox*>(w)) {
            EXPECT_LE(b->sizeHint().width(), b->width());
        }
        // Each entry of the Form's list must leave 30 pixels of the box's width beside its text.
        if (auto* b = qobject_cast<QComboBox*>(w)) {
            for (const QString& item : c.items)
                EXPECT_LE(b->fontMetrics().horizontalAdvance(item) + 30, b->width())
                    << item.toStdString();
        }
    }
}

TEST(DesktopWindow, ShowsTheStartUpState)
{
    Desktop d;
    const vindral::Form& f = d.win.f();
    EXPECT_EQ(d.view->windowTitle(), f.caption());
    // The Form's height is that of the whole window, while the view lays out the inner area, so
    // the value is converted before it is compared.
    EXPECT_EQ(d.view->designHeight(), MainWindow::innerHeight(f.windowHeight()));
    EXPECT_GE(d.view->content()->height(), d.view->designHeight());
    EXPECT_TRUE(d.shown("TxtBx_Anons"));
    EXPECT_FALSE(d.shown("Frm_VbrShm"));
    EXPECT_FALSE(d.shown("Cmb_VidVR"));
    EXPECT_EQ(d.w<QTextEdit>("TxtBx_Anons")->toPlainText(), f.control("TxtBx_Anons").text);
    EXPECT_EQ(d.w<QLabel>("Lbl_URL")->text(), f.control("Lbl_URL").caption);
    EXPECT_EQ(d.w("Cmd_Start")->toolTip(), "Запуск расчета воздухораспределения (F5)");

    // The type box shows its own text while no type is chosen.
    auto* types = d.w<QComboBox>("Cmb_TipVR");
    // Both models of the catalog have the same type, so the box lists it once.
    EXPECT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), "Решетки");
    // Index -1 means no entry is current, and that is the state in which a combo box displays its
    // placeholder text.
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_EQ(types->placeholderText(), "Тип воздухораспределителя");
    // The room type box shows its chosen entry.
    auto* rooms = d.w<QComboBox>("Cmb_TipPom");
    EXPECT_EQ(rooms->count(), 5);
    EXPECT_EQ(rooms->currentText(), f.control("Cmb_TipPom").text);

    QAbstractItemView* journal = d.journal();
    EXPECT_EQ(d.journalRows(), f.control("LstBx_Log").items);
    // The first test reads what the font asks for, the second what the system actually supplied.
    // Either is enough, since a substituted font may be fixed-pitch without the request saying so.
    EXPECT_TRUE(journal->font().fixedPitch() || QFontInfo(journal->font()).fixedPitch());
}

TEST(DesktopWindow, SchemeOptionClickReachesTheFormAndIsMirrored)
{
    Desktop d;
    d.choose("Cmb_TipVR", "Решетки");
    EXPECT_EQ(d.win.text("Cmb_TipVR"), "Решетки");
    EXPECT_EQ(d.w<QComboBox>("Cmb_TipVR")->currentText(), "Решетки");
    ASSERT_TRUE(d.shown("Cmb_VidVR"));
    EXPECT_EQ(d.w<QComboBox>("Cmb_VidVR")->placeholderText(), "Выбор воздухораспределителя");

    d.choose("Cmb_VidVR", "АМН");
    EXPECT_TRUE(d.shown("Frm_VbrShm"));
    EXPECT_FALSE(d.shown("TxtBx_Anons"));
    EXPECT_TRUE(d.shown("Frm_Tprzmr"));
    // One entry for each of the model's two rows.
    EXPECT_EQ(d.w<QComboBox>("Cmb_Tprzmr")->count(), 2);
    // The first scheme is selected without a click; В has no code in the catalog, so its option
    // stays hidden.
    EXPECT_TRUE(d.checked("Opt_ShA"));
    EXPECT_TRUE(d.shown("Opt_ShB"));
    EXPECT_FALSE(d.shown("Opt_ShV"));
    EXPECT_FALSE(d.shown("Lbl_IshPar2")); // scheme А has no b

    d.click("Opt_ShB");
    // Both sides are checked for both options: the Form must have moved the selection, and the
    // widgets must show the same result.
    EXPECT_TRUE(d.win.checked("Opt_ShB"));
    EXPECT_FALSE(d.win.checked("Opt_ShA"));
    EXPECT_TRUE(d.checked("Opt_ShB"));
    EXPECT_FALSE(d.checked("Opt_ShA"));
    for (const char* name : {"Lbl_IshPar2", "TxtBx_Ish_b", "Lbl_IshRzmrnst2", "TxtBx_Ish_alfa"}) {
        EXPECT_TRUE(d.shown(name)) << name;
    }
    // The fixture's pictures are not images: the scheme letter stands in.
    auto* picture = d.w<vindral::PictureView>("Img_Sh");
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(picture->fallbackText(), "Б");

    // A click on the selected option leaves it selected, as the Form does.
    d.click("Opt_ShB");
    EXPECT_TRUE(d.checked("Opt_ShB"));

    // A model without schemes leaves no scheme option selected.
    d.choose("Cmb_VidVR", "АРН");
    // Checks the widgets as well as the Form, since radio buttons that exclude each other do not
    // normally let the last one be unchecked, and a mirrored state with none selected has to get
    // past that.
    for (const char* name : {"Opt_ShA", "Opt_ShB", "Opt_ShV", "Opt_ShG", "Opt_ShD", "Opt_ShJ"}) {
        EXPECT_FALSE(d.win.checked(name)) << name;
        EXPECT_FALSE(d.checked(name)) << name;
    }
    EXPECT_FALSE(d.shown("Frm_VbrShm"));
    EXPECT_TRUE(d.shown("Frm_IshBS"));
    EXPECT_TRUE(d.shown("TxtBx_Anons"));
}

TEST(DesktopWindow, LayoutRuleMovesTheJournalAndSetsTheHeight)
{
    Desktop d;
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so adding 1 gives
    // the edge that can be compared with a height.
    auto bottom = [&](const char* name) { return d.w(name)->geometry().bottom() + 1; };
    auto top = [&](const char* name) { return d.w(name)->y(); };
    // The expected state after one click. Heights and tops are in layout units and are converted
    // to pixels before comparing with widgets.
    struct State {
        bool akust, log;
        int height; // the Form's window height
        int listTop, framesTop;
    };
    // Ticking the journal first, then acoustics, then unticking acoustics.
    const State states[] = {
        {false, true, 8900, 5400, 7560}, {true, true, 11340, 7800, 9960},
        {false, true, 8900, 5400, 7560}, {false, false, 5780, 5400, 7560},
        {true, false, 8200, 7800, 9960},
    };
    // The clicks toggle, so each state builds on the one before and the order must match the
    // table. Both boxes start unticked. Turning acoustics on moves the journal list from 5400 to
    // 7800 and the frames from 7560 to 9960, 2400 units each; turning it off must bring back the
    // earlier numbers exactly.
    const char* clicks[] = {"Chk_Log", "Chk_Akust", "Chk_Akust", "Chk_Log", "Chk_Akust"};
    for (int i = 0; i < 5; ++i) {
        const State& s = states[i];
        SCOPED_TRACE(i);
        d.click(clicks[i]);
        EXPECT_EQ(d.win.checked("Chk_Akust"), s.akust);
        EXPECT_EQ(d.checked("Chk_Akust"), s.akust);
        EXPECT_EQ(d.checked("Chk_Log"), s.log);
        EXPECT_EQ(d.win.f().windowHeight(), s.height);
        EXPECT_EQ(d.view->designHeight(), MainWindow::innerHeight(s.height));
        EXPECT_EQ(d.view->content()->minimumHeight(), d.view->designHeight());
        EXPECT_EQ(top("LstBx_Log"), MainWindow::pixels(s.listTop));
        EXPECT_EQ(top("Frm_Jrnl"), MainWindow::pixels(s.framesTop));
        EXPECT_EQ(top("Frm_Word"), MainWindow::pixels(s.framesTop));
        EXPECT_EQ(d.shown("Frm_Akust"), s.akust);

        // What the state offers lies inside the window; the rest is cut off.
        const int h = d.view->designHeight();
        EXPECT_LE(bottom("Frm_rez"), h);
        EXPECT_LE(bottom("Cmd_Start"), h);
        if (s.akust) {
            EXPECT_LE(bottom("Frm_Akust"), h);
        }
        if (s.log) {
            EXPECT_LE(bottom("Frm_Jrnl"), h);
            EXPECT_LE(bottom("Frm_Word"), h);
        } else {
            // With the journal off its list is not required to be hidden, only to start at or
            // below the bottom edge. In the fourth state the whole window is 5780 units high and
            // the list starts at 5400, so the inner height must not exceed 5400.
            EXPECT_GE(top("LstBx_Log"), h);
        }
    }
}

TEST(DesktopWindow, TypingReachesTheFormAndKeepsTheCursor)
{
    Desktop d;
    d.choose("Cmb_TipVR", "Решетки");
    d.choose("Cmb_VidVR", "АМН");
    auto* edit = d.w<QLineEdit>("TxtBx_Ish_a");
    ASSERT_EQ(edit->text(), "5");
    // The cursor goes before the 5 so that an insertion in the middle of the text is tested:
    // typing 1 gives 15, not 51.
    edit->setCursorPosition(0);
    d.key("TxtBx_Ish_a", Qt::Key_1, "1");
    EXPECT_EQ(d.win.text("TxtBx_Ish_a"), "15");
    EXPECT_EQ(edit->text(), "15");
    // Setting a line edit's text moves its cursor to the end. If the mirroring after each key
    // rewrote unchanged text, the cursor would stand at 2 here.
    EXPECT_EQ(edit->cursorPosition(), 1);
    // Backspace removes the character left of the cursor, so the 1 goes and the 5 remains. This
    // also depends on the cursor having stayed at 1.
    d.key("TxtBx_Ish_a", Qt::Key_Backspace);
    EXPECT_EQ(d.win.text("TxtBx_Ish_a"), "5");

    // Result boxes are read-only in the window as in the Form.
    EXPECT_TRUE(d.w<QLineEdit>("TxtBx_p")->isReadOnly());
    // The press is delivered directly to the box, so it is the read-only state that has to stop it
    // and not a lack of focus.
    d.key("TxtBx_p", Qt::Key_7, "7");
    EXPECT_EQ(d.win.text("TxtBx_p"), "");
}

TEST(DesktopWindow, LinkAndListEventsReachTheForm)
{
    Desktop d;
    QWidget* link = d.w("Lbl_URL");
    const QPointF inside(5, 5);
    // The button being released is the left one, while the set of buttons still held is empty, as
    // in a real release event.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, link->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(link, &release);
    // The recording environment notes the address instead of opening it; the size is checked first
    // because the next line indexes the list.
    ASSERT_EQ(d.win.rec.opened.size(), 1u);
    EXPECT_EQ(d.win.rec.opened[0], d.win.sel().LinkAddress);

    ASSERT_GE(d.journalRows().size(), 1);
    d.selectRow(0);
    EXPECT_EQ(d.win.c("LstBx_Log").selected, 0);
}

TEST(DesktopWindow, ClosingWithUnsavedRowsAsksAndKeepsTheWindowOnCancel)
{
    Desktop d;
    EXPECT_TRUE(d.view->close()); // only the header: nothing to ask
    EXPECT_TRUE(d.win.rec.questions.empty());
    // The accepted close hid the window. It has to be visible again, or the check after Cancel
    // would fail for a reason unrelated to Cancel.
    d.view->show();

    vindral::journal::appendAirRow(d.win.f(), fixture::airRowOf("строка расчета"));
    // The answer is set before closing, because the recording environment replies to the question
    // during close().
    d.win.rec.answer = vindral::Answer::Cancel;
    EXPECT_FALSE(d.view->close());
    EXPECT_TRUE(d.view->isVisible());
    ASSERT_EQ(d.win.rec.questions.size(), 1u);

    QTemporaryDir tmp;
    const QString file = tmp.filePath("журнал.txt");
    d.win.rec.answer = vindral::Answer::Save;
    d.win.rec.fileChoice = vindral::FileChoice{file, 0};
    EXPECT_TRUE(d.view->close());
    // The recording is not cleared between the two attempts: one question from the cancelled close
    // and one from this.
    EXPECT_EQ(d.win.rec.questions.size(), 2u);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is UTF-8 with a newline after every line, including the last, which join alone
    // would leave out.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), d.win.journal().join('\n') + '\n');
}

TEST(DesktopWindow, JournalMenuCopiesAndSaves)
{
    Desktop d;
    vindral::journal::appendAirRow(d.win.f(), fixture::airRowOf("первая"));
    vindral::journal::appendAirRow(d.win.f(), fixture::airRowOf("вторая"));
    // The rows were added to the Form directly, past the window, so the list shows them only after
    // mirroring.
    d.view->mirror();
    QAbstractItemView* list = d.journal();
    EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    // Finds a menu entry by its visible text. A missing entry is reported here with that text, so
    // the failure says which one was sought.
    auto action = [&](const QString& text) -> QAction* {
        for (QAction* a : list->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    };
    QAction* copy = action("Копировать строку");
    ASSERT_TRUE(copy);
    // Ctrl+C is the menu's «Копировать», which copies the journal's line
    // while the journal has the focus.
    EXPECT_EQ(d.view->action("copy")->shortcut(), QKeySequence(QKeySequence::Copy));
    // Row 0 is the heading, so the two appended rows are 1 and 2, and this selects the second of
    // them. The check on its first word below confirms that count.
    d.selectRow(2);
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), d.win.journal()[2]);
    EXPECT_TRUE(d.win.journal()[2].trimmed().startsWith("вторая"));
    action("Копировать все строки")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), d.win.journal().join('\n'));

    QTemporaryDir tmp;
    d.win.rec.fileChoice = vindral::FileChoice{tmp.filePath("j.csv"), 0};
    action("Сохранить в CSV…")->trigger();
    ASSERT_EQ(d.win.rec.fileRequests.size(), 1u);
    EXPECT_EQ(d.win.rec.fileRequests[0].filters.size(), 1);
    EXPECT_TRUE(QFile::exists(tmp.filePath("j.csv")));
    // A successful export to CSV also counts as saving, so closing afterwards would have nothing
    // to ask about.
    EXPECT_FALSE(vindral::journal::hasUnsavedRows(d.win.f()));
}

TEST(DesktopWindow, AcousticResultsLieUnderTheColumnsOfTheHeading)
{
    Desktop d;
    QWidget* heading = d.w("Img_AkZag");
    QStringList bands;
    for (const char* band : vindral::groups::kBandLabels)
        bands << band;
    ASSERT_EQ(vindral::bandHeads().size(), bands.size());
    // The width must divide evenly among the bands; a remainder would make the labels drift from
    // the drawn columns, more with each band.
    ASSERT_EQ(heading->width() % bands.size(), 0);
    const int column = heading->width() / int(bands.size());
    const QImage drawn = heading->grab().toImage();
    // Sampled in the middle of the first column, 3 pixels above the lower edge. The column lines
    // are looked for at the same height, so the only difference along that row should be the
    // lines.
    const QColor background = drawn.pixelColor(column / 2, drawn.height() - 3);
    for (int i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(bands[i].toStdString());
        QWidget* label = d.w(bands[i]);
        EXPECT_EQ(label->x(), heading->x() + i * column);
        EXPECT_EQ(label->width(), column);
        // One past the heading's last row: the labels touch it without a gap.
        EXPECT_EQ(label->y(), heading->geometry().bottom() + 1);
        // The drawing has its column lines where the labels meet.
        if (i > 0) {
            // The first column is skipped, as the boundary sought is the one between two
            // neighbouring labels.
            EXPECT_NE(drawn.pixelColor(i * column, drawn.height() - 3), background);
        }
        // The mask drops the vertical flags, so only the horizontal alignment is compared.
        EXPECT_EQ(d.w<QLabel>(bands[i])->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }
    EXPECT_GT(d.w("Lbl_AkNote")->y(), d.w("Lbl_63")->geometry().bottom());
}

TEST(DesktopWindow, ImagesShowTheirPictureFittedKeepingItsShape)
{
    // The shared fixture's pictures are not real images, so this test builds its own program
    // folder with one that can be decoded. Locals are destroyed in reverse order: the window
    // first, then the Form, then the recording and the folder.
    fixture::ProgramDir dir;
    dir.writeCatalog(catalog());
    // The scale is the smaller of 200 / 60 = 3.33 and 144 / 40 = 3.6, so the picture becomes about
    // 200 x 133 and leaves some 5 pixels free above and below when centred. Rows 2 and 141 fall
    // into those strips.
    QImage wide(60, 40, QImage::Format_RGB32); // 3:2 into a 200 x 144 image control
    wide.fill(Qt::red);
    // PNG data under a .jpg name: lossless, so the red stays exact for the colour comparisons, and
    // it loads only if the format is recognised from the content and not from the extension.
    ASSERT_TRUE(wide.save(dir.path() + "/jpg/Talvek.jpg", "PNG"));
    fixture::Recording rec;
    vindral::Form form(dir.path(), fixture::recordingEnvironment(rec));
    ASSERT_TRUE(form.startup(nullptr));
    MainWindow view(form);

    auto* picture = qobject_cast<vindral::PictureView*>(view.controlWidget("Img_VR"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->hasPicture());
    const QImage shown = picture->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 144));
    EXPECT_EQ(shown.pixelColor(100, 72), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(190, 72), QColor(Qt::red)); // full width
    EXPECT_NE(shown.pixelColor(100, 2), QColor(Qt::red));  // not stretched to full height
    EXPECT_NE(shown.pixelColor(100, 141), QColor(Qt::red));

    // A type without a picture leaves the control empty.
    emit qobject_cast<QComboBox*>(view.controlWidget("Cmb_TipVR"))->activated(0);
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(picture->pictureFile(), "");
}

TEST(PlotView, DrawsTheItemsInUserCoordinatesScaledToTheWidget)
{
    vindral::PlotView view;
    // With a plot of 8 x 4 m this gives 25 pixels per metre in both directions.
    view.resize(200, 100);
    const QColor base = view.palette().color(QPalette::Base);
    // The middle is the point (4, 2) in metres, on the diagonal; the quarter is (2, 1), where the
    // diagonal meets the zone line.
    const QPoint middle(100, 50), quarter(50, 25);
    EXPECT_EQ(view.grab().toImage().pixelColor(middle), base); // nothing drawn yet

    vindral::airdist::Plot plot;
    plot.width = 8; // metres along the module
    plot.height = 4;
    vindral::airdist::PlotItem diagonal;
    diagonal.x1 = 0, diagonal.y1 = 0, diagonal.x2 = 8, diagonal.y2 = 4;
    diagonal.color = std::array<int, 3>{0, 255, 0};
    diagonal.width = 2;
    vindral::airdist::PlotItem zone; // foreground colour, across at y = 1 m
    zone.x1 = 0, zone.y1 = 1, zone.x2 = 8, zone.y2 = 1;
    plot.items = {diagonal, zone};
    view.setPlot(plot);
    const QImage drawn = view.grab().toImage();
    const QColor line = drawn.pixelColor(middle);
    // Limits instead of an exact green leave room for smoothed edges blending with the background.
    EXPECT_GT(line.green(), 150);
    EXPECT_LT(line.red(), 100);
    EXPECT_LT(drawn.pixelColor(100, 25).lightness(), 100); // zone line 25 px down
    // This pixel is (6, 1.6) in metres. At x = 6 the diagonal is at y = 3, or 75 pixels down, and
    // the zone line is at 25, so neither touches it.
    EXPECT_EQ(drawn.pixelColor(150, 40), base);
    EXPECT_NE(drawn.pixelColor(quarter), base);

    // An empty value must wipe the earlier drawing, not leave it standing.
    view.setPlot(std::nullopt);
    EXPECT_EQ(view.grab().toImage().pixelColor(middle), base);
}

// «Сохранить отчет как PDF…» asks for the file with the PDF filter and writes
// the report there; Ctrl+P opens the print preview of the same pages.
TEST(DesktopWindow, ReportSavesAsPdfAndOpensThePrintPreview)
{
    ViewDriver d(std::vector<fixture::Record>{
        fixture::listModel("Решетка 1", "Решетки", {"А", "Б", "", "", "", ""})});
    // These calls go to the Form and not through the widgets, which is why mirror() is needed
    // before the window's actions are used.
    d.win.choose("Cmb_TipVR", "Решетки");
    d.win.choose("Cmb_VidVR", "Решетка 1");
    d.win.choose("Cmb_Tprzmr", "200x100");
    d.win.click("Chk_Log"); // the report's frame
    d.view->mirror();
    QTemporaryDir tmp;
    // The chosen name has no extension; the report is expected under the same name with .pdf
    // added.
    d.win.rec.fileChoice = vindral::FileChoice{tmp.filePath("отчет"), 0};
    d.view->action("reportPdf")->trigger();
    // Fatal, because back() on an empty list is undefined.
    ASSERT_FALSE(d.win.rec.fileRequests.empty());
    EXPECT_EQ(d.win.rec.fileRequests.back().filters, QStringList{"Документ PDF (*.pdf)"});
    QFile pdf(tmp.filePath("отчет.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly))
        << (d.win.rec.messages.empty() ? "" : d.win.rec.messages.back().text.toStdString());
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The calculation ran for the report and shows its results.
    EXPECT_FALSE(d.w<QLineEdit>("TxtBx_Vx")->text().isEmpty());

    QAction* print = d.view->action("print");
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    // Stays -1 if the callback does not get as far as counting pages, so the last check fails in
    // that case too.
    int shown = -1;
    // Queued before the action is triggered, because the preview is modal and trigger() does not
    // return until it closes. The callback runs inside the dialog's own event loop, while the
    // locals it captures by reference are still alive. A failed ASSERT in it leaves only the
    // callback.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(preview);
        auto* pages = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(pages);
        // Lays the pages out now, so that the page count does not depend on whether the dialog has
        // already painted.
        pages->updatePreview();
        shown = pages->pageCount();
        // Optional: a screenshot is written only when the variable names a folder. Pending events
        // are processed after the resize so that the picture shows the new size.
        if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
            preview->resize(900, 900);
            QApplication::processEvents();
            preview->grab().save(QDir(shots).filePath("print-preview.png"));
        }
        // Ends the modal loop; without it trigger() would wait for a user.
        preview->reject();
    });
    print->trigger();
    EXPECT_GE(shown, 1);
}

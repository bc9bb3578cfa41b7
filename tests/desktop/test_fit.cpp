// The window on small and large screens, with large and wide fonts and a
// dark palette: everything reachable, nothing clipped, every text the
// program colours readable.
#include "../form/common.h"
#include "colours.h"
#include "driver.h"
#include "normdialog.h"
#include "sizesdialog.h"
#include "wrapcheckbox.h"

#include "normcheck/normcheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using fixture::listModel;

namespace {

// A catalog of exactly one record; the about box test counts on that when it looks for "записей:
// 1".
std::vector<fixture::Record> device()
{
    return {listModel("Решетка 1", "Решетки", {"А", "Б", "", "", "", ""})};
}

// Everything of the layout shown: a device, both panels.
struct Full : ViewDriver {
    Full() : ViewDriver(device())
    {
        // Type, model, size, in that order: choose() fails if the entry is not yet in its box.
        choose("Cmb_TipVR", "Решетки");
        choose("Cmb_VidVR", "Решетка 1");
        choose("Cmb_Tprzmr", "200x100");
        click("Chk_Akust");
        click("Chk_Log");
    }
};

// The colour a style sheet "color: #rrggbb;" gives.
QColor styleColour(const QWidget* w)
{
    // Matches six lower-case hex digits only, the form QColor::name() gives. Without a match the
    // result is an invalid QColor, which callers can test with isValid().
    const auto m = QRegularExpression("color: (#[0-9a-f]{6})").match(w->styleSheet());
    return m.hasMatch() ? QColor(m.captured(1)) : QColor();
}

TEST(WindowFit, SmallScreensScrollToEveryControl)
{
    struct Case {
        const char* name;
        QSize screen; // in the window's pixels
    };
    // At scale factor 2 the window has half the screen's pixels each way: 1366 / 2 = 683 and 768 /
    // 2 = 384.
    const Case cases[] = {{"1366 x 768", {1366, 768}},
                          {"1366 x 768 at scale factor 2", {683, 384}},
                          {"800 x 600", {800, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Full d;
        const QRect available(QPoint(0, 0), c.screen);
        d.view->fitInto(available);
        // Lets the pending resize and layout events run before anything is measured.
        QApplication::processEvents();
        // The window within the screen, title bar allowed for.
        EXPECT_LE(d.view->width(), c.screen.width());
        // frameGeometry() includes the title bar and borders, which width() above leaves out.
        EXPECT_TRUE(available.contains(d.view->frameGeometry()));
        QScrollArea* area = d.view->scrollArea();
        QWidget* viewport = area->viewport();
        for (const vindral::Control& ctl : d.win.f().controls()) {
            QWidget* w = d.w(ctl.name);
            // A hidden control cannot be scrolled to, and one larger than the viewport can never
            // lie wholly inside it.
            if (!w->isVisible() || w->width() > viewport->width() ||
                w->height() > viewport->height())
                continue;
            SCOPED_TRACE(ctl.name.toStdString());
            area->ensureWidgetVisible(w, 0, 0);
            // Mapped only after the scroll, so the rectangle is where the control now stands in
            // the viewport.
            const QRect r(w->mapTo(viewport, QPoint()), w->size());
            EXPECT_TRUE(viewport->rect().contains(r));
        }
    }
}

TEST(WindowFit, ATallerWindowGivesTheJournalTheHeight)
{
    Full d;
    QAbstractItemView* list = d.journal();
    QWidget* frame = d.w("Frm_Word");
    // The designed height and gap, taken before the resize, are what the later checks compare
    // with.
    const int listHeight = list->height();
    const int gap = frame->y() - list->geometry().bottom();
    d.view->resize(d.view->content()->minimumWidth() + 40, d.view->height() + 200);
    QApplication::processEvents();
    // What the content gained over its design. It must exceed 100 pixels, or the checks below
    // would prove little about stretching.
    const int extra = d.view->content()->height() - d.view->designHeight();
    ASSERT_GT(extra, 100);
    EXPECT_EQ(list->height(), listHeight + extra);
    EXPECT_EQ(frame->y() - list->geometry().bottom(), gap); // the frames follow
    // The frame keeps its designed distance from the bottom of the content; the +1 is there
    // because QRect::bottom() is y + height - 1. With a design height of 900, an extra of 150 and
    // the frame's edge at 1030, the designed edge is 880, 20 above the design's end, and 1050 - 20
    // gives 1030 again.
    EXPECT_EQ(frame->geometry().bottom() + 1,
              d.view->content()->height() -
                  (d.view->designHeight() - (frame->geometry().bottom() + 1 - extra)));
    // The rest of the layout stays where it was designed.
    EXPECT_EQ(d.w("Frm_Akust")->y(), vindral::MainWindow::pixels(5400));
    EXPECT_EQ(d.w("Cmd_Start")->y(), 300);

    // Without the journal in the layout the extra height stays empty.
    d.click("Chk_Log");
    // The list has to fall back to its designed height, even though the window grows once more
    // while the journal is off.
    d.view->resize(d.view->width(), d.view->height() + 300);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->height(), listHeight);
}

TEST(WindowFit, TheWindowRemembersItsSizeAndPlace)
{
    Full d;
    d.view->resize(900, 500);
    d.view->move(40, 30);
    QApplication::processEvents();
    const QRect placed = d.view->geometry();
    ASSERT_TRUE(d.view->close()); // nothing unsaved: no question
    // A second window on the same form has to take over the size of the closed one. Only the size
    // is compared, not the position.
    vindral::MainWindow again(d.win.f());
    again.placeOnScreen();
    EXPECT_EQ(again.size(), placed.size());
}

// A wider family than the designed one and a large system font: the layout
// grows with the font, and no caption is clipped or overlapped.
TEST(WindowFit, LargeFontsAndAWideFamilyClipNothing)
{
    struct Case {
        const char* name;
        QStringList families;
        double points;
    };
    const Case cases[] = {
        {"DejaVu Sans, the system's 9 pt", {"DejaVu Sans"}, 9},
        {"the designed family at 14 pt", {"Arial", "Liberation Sans"}, 14},
        {"DejaVu Sans at 14 pt", {"DejaVu Sans"}, 14},
    };
    // The application font and the design families are shared by the whole process. This body has
    // no fatal assertion of its own, so a failed check still reaches the lines at the end that put
    // both back.
    const QFont system = QApplication::font();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont f = system;
        f.setPointSizeF(c.points);
        QApplication::setFont(f);
        // Both fonts are set before Full builds its window, so the window is laid out with them
        // from the start.
        vindral::MainWindow::setDesignFamilies(c.families);
        Full d;
        const double scale = d.view->layoutScale();
        // The layout grows above 9 pt and never shrinks below its design. 14 pt gives 14 / 9 =
        // 1.556, so the base font becomes about 12.83 pt and the minimum width 1556 pixels.
        EXPECT_DOUBLE_EQ(scale, std::max(1.0, c.points / 9));
        // The larger fonts keep their proportion to the base font.
        const double base = d.w("Lbl_IshPar1")->font().pointSizeF();
        EXPECT_NEAR(d.w("TxtBx_Vx")->font().pointSizeF() / base, 12 / 8.25, 0.01);
        EXPECT_NEAR(base, 8.25 * scale, 0.01);
        EXPECT_EQ(d.view->content()->minimumWidth(), qRound(1000 * scale));

        for (const vindral::Control& ctl : d.win.f().controls()) {
            QWidget* w = d.w(ctl.name);
            SCOPED_TRACE(ctl.name.toStdString());
            // horizontalAdvance() measures the text as a single line, so labels that wrap are left
            // out.
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
            }
            if (auto* g = qobject_cast<QGroupBox*>(w)) {
                EXPECT_LE(g->minimumSizeHint().width(), g->width())
                    << g->font().pointSizeF() << " " << g->title().toStdString();
            }
            if (auto* b = qobject_cast<QAbstractButton*>(w);
                b && !qobject_cast<vindral::WrapCheckBox*>(w)) {
                EXPECT_LE(b->sizeHint().width(), b->width());
            }
        }
        // «Нормы…» right of what the check boxes draw, and inside the window.
        const QRect norms = d.view->normButton()->geometry();
        for (const char* check : {"Chk_Akust", "Chk_Log"}) {
            QWidget* w = d.w(check);
            EXPECT_LE(w->x() + w->sizeHint().width(), norms.x()) << check;
        }
        EXPECT_LE(norms.right(), d.view->content()->minimumWidth());
        EXPECT_LE(d.view->normButton()->sizeHint().width(), norms.width());
    }
    // Later tests in the same process must find the original font and families.
    QApplication::setFont(system);
    vindral::MainWindow::setDesignFamilies({"Arial", "Liberation Sans"});
}

TEST(WindowFit, DialogsFitASmallLaptopScreen)
{
    Full d;
    // Keeps 30 pixels of the screen's height free. The minimum hints are compared because they
    // tell how far a dialog can be shrunk, whatever size it opens with.
    const QSize room(1366, 768 - 30);
    vindral::NormDialog norms(d.win.f(), [] {});
    EXPECT_LE(norms.minimumSizeHint().width(), room.width());
    EXPECT_LE(norms.minimumSizeHint().height(), room.height());
    vindral::SizesDialog sizes(d.win.f());
    EXPECT_LE(sizes.minimumSizeHint().width(), room.width());
    EXPECT_LE(sizes.minimumSizeHint().height(), room.height());
}

TEST(Palette, ColoursAreMadeReadableOnLightAndDarkBackgrounds)
{
    // Light, dark and middle tones. On the middle grey 0x80 white reaches a contrast of only about
    // 3.9 and black about 5.3, so a wanted white has to change there, as it does on white itself.
    const QColor backgrounds[] = {Qt::white, QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35),
                                  Qt::black, QColor(0x80, 0x80, 0x80), QColor(0xa8, 0xd8, 0x98)};
    const QColor wanted[] = {QColor(0xb0, 0x2a, 0x2a), QColor(0x2e, 0x6b, 0x2e), Qt::blue,
                             Qt::white, QColor(0x50, 0x50, 0x50)};
    for (const QColor& bg : backgrounds)
        for (const QColor& fg : wanted) {
            const QColor c = vindral::colours::readable(fg, bg);
            // 4.5 is the WCAG minimum for text of normal size.
            EXPECT_GE(vindral::colours::contrast(c, bg), 4.5)
                << fg.name().toStdString() << " on " << bg.name().toStdString();
        }
    // A colour readable already is kept.
    EXPECT_EQ(vindral::colours::readable(Qt::black, Qt::white), QColor(Qt::black));
    // The largest contrast there is: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(vindral::colours::contrast(Qt::black, Qt::white), 21, 1e-9);
}

TEST(Palette, ADarkPaletteKeepsEveryColouredTextReadable)
{
    // Saved because the palette belongs to the whole application; it is put back after the inner
    // block has destroyed the window.
    const QPalette system = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff)); // left as on a light palette
    QApplication::setPalette(dark);
    {
        // Declared before win, which keeps a pointer to it, so the store outlives the window
        // model.
        vindral::MemorySettings store;
        const QByteArray norms =
            "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
            "шум | комнаты | 79 63 52 45 39 35 32 30 28 | 40 | Документ Ш\n";
        // The norm file is written into the program folder before the form starts up.
        fixture::Window win(device(), {{"norms/normy.txt", norms}}, &store);
        ASSERT_TRUE(win.started);
        auto view = std::make_unique<vindral::MainWindow>(win.f());
        view->show();
        // Stands in for ViewDriver, whose constructor takes neither extra files nor a settings
        // store.
        struct {
            fixture::Window& win;
            vindral::MainWindow* view;
            QWidget* w(const QString& n) const { return view->controlWidget(n); }
        } d{win, view.get()};
        win.choose("Cmb_TipVR", "Решетки");
        win.choose("Cmb_VidVR", "Решетка 1");
        win.choose("Cmb_Tprzmr", "200x100");
        win.type("TxtBx_Ish_t0", "30");
        win.click("Cmd_Start");
        // On failure the last recorded message is printed; the empty() test keeps back() from
        // being called on an empty list.
        ASSERT_TRUE(vindral::normcheck::setOn(win.f(), true))
            << (win.rec.messages.empty() ? "" : win.rec.messages.back().text.toStdString());
        // The steps above went to the form directly and not through the widgets, so the view is
        // brought up to date before its colours are read.
        view->mirror();
        const QColor window = d.view->palette().color(QPalette::Window);
        for (const char* link : {"Lbl_URL", "Lbl_Mtdk"}) {
            const QColor c = styleColour(d.w(link));
            ASSERT_TRUE(c.isValid()) << link;
            EXPECT_GE(vindral::colours::contrast(c, window), 4.5) << link;
        }
        // A mark may be absent or hidden and is then skipped; the count makes sure the loop has
        // checked at least one.
        int marks = 0;
        for (const char* name : {"TxtBx_Vx", "TxtBx_dtx", "Lbl_63", "Lbl_dBA"}) {
            QLabel* mark = d.view->normMark(name);
            if (!mark || !mark->isVisible())
                continue;
            ++marks;
            // A mark on a line edit is read against the edit's Base colour (0x20 here), any other
            // against the Window colour (0x35).
            const QColor under = qobject_cast<QLineEdit*>(d.w(name))
                                     ? d.view->palette().color(QPalette::Base)
                                     : window;
            EXPECT_GE(vindral::colours::contrast(styleColour(mark), under), 4.5) << name;
        }
        EXPECT_GT(marks, 0);
    }
    QApplication::setPalette(system);
}

TEST(AboutBox, NamesTheVersionsTheCatalogAndTheNormFile)
{
    Full d;
    const QString about = d.view->aboutText();
    EXPECT_TRUE(about.contains("Версия 2019.03")) << about.toStdString();
    EXPECT_TRUE(about.contains(QString("Qt ") + qVersion()));
    // The path is compared with the platform's own separators, so the check also holds where they
    // are backslashes.
    EXPECT_TRUE(about.contains(QDir::toNativeSeparators(d.win.dir.path() + "/A/b")));
    EXPECT_TRUE(about.contains("записей: 1"));
    // This fixture writes no norm file, yet the text has to name it.
    EXPECT_TRUE(about.contains("norms/normy.txt"));
}

} // namespace

namespace {

// A panel another part of the program docks beside the layout: beside it
// where the screen holds both, under it where it would squeeze the layout.
TEST(WindowFit, ADockedPanelLeavesTheLayoutWhole)
{
    struct Case {
        const char* name;
        QSize screen;
        Qt::DockWidgetArea area;
    };
    // The panel needs 700 pixels and the layout 1000 at the 9 pt base font. Together 1700 fit into
    // 1920, so the panel stays on the right; they do not fit into 1366, so it has to go to the
    // bottom.
    const Case cases[] = {{"1920 x 1080", {1920, 1080}, Qt::RightDockWidgetArea},
                          {"1366 x 768", {1366, 768}, Qt::BottomDockWidgetArea}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Full d;
        auto* dock = new QDockWidget("Панель", d.view.get());
        auto* body = new QWidget;
        body->setMinimumWidth(700);
        dock->setWidget(body);
        // Docked on the right in both cases, so a bottom position afterwards is the work of
        // fitInto().
        d.view->addDockWidget(Qt::RightDockWidgetArea, dock);
        QApplication::processEvents();
        d.view->fitInto(QRect(QPoint(0, 0), c.screen));
        QApplication::processEvents();
        EXPECT_FALSE(dock->isFloating());
        EXPECT_EQ(d.view->dockWidgetArea(dock), c.area);
        EXPECT_LE(d.view->frameGeometry().width(), c.screen.width());
        // A viewport at least as wide as the content's minimum means the layout is not squeezed
        // into sideways scrolling.
        EXPECT_GE(d.view->scrollArea()->viewport()->width(), d.view->content()->minimumWidth());
    }
}

} // namespace

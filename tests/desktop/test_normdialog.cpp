// The norm check on the desktop: its button beside the designed controls, its
// dialog reaching the window model, and the quiet marks beside the results.
#include "../form/common.h"

#include "mainwindow.h"
#include "normdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

using namespace fixture;
using vindral::MainWindow;

namespace {

// The norm file every test here starts from. A noise row holds nine band levels and, after the
// next bar, the A-level. The dialog's NormLevel0 shows the second of the nine, 63 in the first
// row, and NormLevel8 the A-level, 40. Expected numbers further down come from these rows, so a
// change here has to be carried into the tests.
const QByteArray kNorms =
    "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
    "шум | комнаты | 79 63 52 45 39 35 32 30 28 | 40 | Документ Ш\n"
    "шум | кабинеты | 86 71 61 54 49 45 42 40 38 | 50 | Документ Ш2\n";

// A grille with scheme А and acoustic data: 50 dB of sound power in every band.
Record grille()
{
    Record r = listModel("Решетка 1", "Решетки");
    // All 4 × 2 × 8 combinations are filled alike, so a run finds the same figures whichever p and
    // box it works with.
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                using layout::AcousticSet;
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::FlowSlope, i), "10");
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::LevelConst, i), "20");
                r.rows[0].set(layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

// A main window over a one-grille catalog, the norm rows above and a settings store in memory. The
// members stand in the order they depend on each other: the store is built before the window model
// that gets its address, and the view, which works on that model, is destroyed first.
struct NormDesktop {
    NormDesktop() : win({grille()}, {{"norms/normy.txt", kNorms}}, &store)
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // start is recorded and construction goes on.
        EXPECT_TRUE(win.started) << win.startError.toStdString();
        view = std::make_unique<MainWindow>(win.f());
        view->show();
    }
    template <class W> W* in(const QString& name) const
    {
        // The dialog is used unchecked, so a test opens it before looking anything up. A name or
        // type that does not match gives null.
        return view->normDialog()->findChild<W*>(name);
    }
    // A user's visible picks in the main window, as the other desktop tests do.
    void pickAndRun(const QString& t0)
    {
        auto choose = [&](const char* box, const QString& entry) {
            auto* b = qobject_cast<QComboBox*>(view->controlWidget(box));
            // Setting the current index from code would not emit activated(), the signal of a
            // user's pick, so it is emitted by hand with the index of the entry. An entry that is
            // not in the list gives index -1.
            emit b->activated(b->findText(entry));
        };
        choose("Cmb_TipVR", "Решетки");
        choose("Cmb_VidVR", "Решетка 1");
        choose("Cmb_Tprzmr", "200x100");
        type("TxtBx_Ish_a", "5");
        type("TxtBx_Ish_t0", t0);
        qobject_cast<QAbstractButton*>(view->controlWidget("Cmd_Start"))->click();
    }
    void type(const QString& box, const QString& text)
    {
        auto* e = qobject_cast<QLineEdit*>(view->controlWidget(box));
        // Selecting everything makes insert() replace the old text. Unlike setText(), insert()
        // also emits textEdited(), as typing does.
        e->selectAll();
        e->insert(text);
    }
    vindral::MemorySettings store;
    Window win;
    std::unique_ptr<MainWindow> view;
};

void normcheck_on(NormDesktop& d)
{
    d.view->openNormDialog();
    // A click toggles the box, so the helper counts on the check being off beforehand. The
    // assertion after it leaves only this helper; the calling test would run on.
    d.in<QCheckBox>("NormOn")->click();
    ASSERT_TRUE(d.win.f().state().norms.on);
}

} // namespace

TEST(NormDialog, ButtonStandsBesideTheCheckBoxesInEveryLayout)
{
    NormDesktop d;
    QToolButton* button = d.view->normButton();
    ASSERT_NE(button, nullptr);
    const QRect b = button->geometry();
    // A button narrower than its size hint would cut off its caption.
    EXPECT_LE(button->sizeHint().width(), b.width());
    // Right of what the two check boxes draw, and clear of every designed
    // control of the window itself.
    for (const char* check : {"Chk_Akust", "Chk_Log"}) {
        QWidget* c = d.view->controlWidget(check);
        // The size hint is measured, not the widget's width, because a designed check box may be
        // wider than what it draws.
        EXPECT_LE(c->x() + c->sizeHint().width(), b.x()) << check;
    }
    for (const vindral::Control& c : d.win.f().controls()) {
        // A control with a parent has its position relative to that parent, so its rectangle
        // cannot be compared with the button's. The two check boxes were measured above by what
        // they draw.
        if (!c.parent.isEmpty() || c.name == "Chk_Akust" || c.name == "Chk_Log")
            continue;
        QWidget* w = d.view->controlWidget(c.name);
        // Hidden controls may share the button's place, as only one of them can be seen.
        if (w->isVisible()) {
            EXPECT_FALSE(w->geometry().intersects(b)) << c.name.toStdString();
        }
    }
    // In sight in the smallest of the four layouts; the layout rule does not move it.
    for (const char* check : {"Chk_Log", "Chk_Akust", "Chk_Log", "Chk_Akust"}) {
        // Clicking the two boxes in turn passes through all four on/off combinations and ends at
        // the starting one. The position is compared each time with the one taken before the first
        // click.
        qobject_cast<QAbstractButton*>(d.view->controlWidget(check))->click();
        EXPECT_EQ(button->geometry(), b);
        EXPECT_LE(b.bottom(), d.view->designHeight());
        EXPECT_LE(b.right(), d.view->content()->minimumWidth());
    }
}

TEST(NormDialog, ChoicesReachTheWindowModelAndMarksFollowTheResults)
{
    NormDesktop d;
    d.view->normButton()->click();
    ASSERT_NE(d.view->normDialog(), nullptr);
    EXPECT_TRUE(d.view->normDialog()->isVisible());
    EXPECT_FALSE(d.view->normDialog()->isModal());

    auto* on = d.in<QCheckBox>("NormOn");
    ASSERT_NE(on, nullptr);
    on->click();
    EXPECT_TRUE(d.win.f().state().norms.on);
    // The choice is written to the settings on the click itself, without the dialog being closed.
    EXPECT_TRUE(d.store.value("normCheck/on").toBool());

    QLineEdit* vx = d.in<QLineEdit>("NormVx");
    // The number is typed with the decimal separator of the current locale, and the state keeps
    // the text as typed, not a parsed value.
    vx->insert("0" + QLocale().decimalPoint() + "8");
    EXPECT_EQ(d.win.f().state().norms.permittedVx, "0" + QLocale().decimalPoint() + "8");
    d.in<QRadioButton>("NormZoneOut")->click();
    EXPECT_EQ(d.win.f().state().norms.zone, vindral::norms::Zone::Outside);

    // Vx 0,87 over 0,8; Δtx −1 over the cooling limit 0,5 outside the zone.
    d.pickAndRun("17");
    QLabel* vxMark = d.view->normMark("TxtBx_Vx");
    QLabel* dtxMark = d.view->normMark("TxtBx_dtx");
    ASSERT_TRUE(vxMark && dtxMark);
    EXPECT_TRUE(vxMark->isVisible());
    EXPECT_EQ(vxMark->text(), "▲");
    EXPECT_TRUE(dtxMark->toolTip().startsWith("Δtx = -1 °C: превышение на "));
    // Both rectangles are relative to their parents, so the comparison holds only while the mark
    // and the box have the same one.
    EXPECT_TRUE(d.view->controlWidget("TxtBx_dtx")->geometry().contains(dtxMark->geometry()));
    auto* table = d.in<QTableWidget>("NormVerdicts");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->text(), "Δtx");
    // The noise has a norm but no levels yet: not checked, its own quiet mark.
    EXPECT_EQ(table->item(2, 0)->text(), "Lp(А)");
    EXPECT_EQ(table->item(2, 1)->text(), "—");
    EXPECT_EQ(table->item(2, 3)->text(), "не проверено: акустический расчет не выполнен");
    QLabel* dBAMark = d.view->normMark("Lbl_dBA");
    ASSERT_TRUE(dBAMark);
    EXPECT_EQ(dBAMark->text(), "?");
    EXPECT_TRUE(dBAMark->toolTip().startsWith("Lp(А): не проверено"));
    // The table's remark is the middle of the tooltip: the first section() drops everything up to
    // the first ": ", the second cuts at the following ";". From "Δtx = -1 °C: превышение на …; …"
    // the part "превышение на …" is left.
    EXPECT_EQ(table->item(1, 3)->text(), dtxMark->toolTip().section(": ", 1).section(";", 0, 0));
    EXPECT_EQ(table->item(1, 2)->text(), "0" + QLocale().decimalPoint() + "5 °C");

    // The change of zone judges the existing results anew; no further run is made before the mark
    // turns.
    d.in<QRadioButton>("NormZoneIn")->click();
    EXPECT_EQ(dtxMark->text(), "✓");

    // Results cleared: no marks; check off: no marks either.
    d.type("TxtBx_Ish_h", "6");
    // Marks are hidden and shown again, not replaced: the pointers taken after the first run are
    // used to the end of the test.
    EXPECT_FALSE(vxMark->isVisible());
    EXPECT_FALSE(dtxMark->isVisible());
    d.pickAndRun("17");
    EXPECT_TRUE(dtxMark->isVisible());
    on->click();
    EXPECT_FALSE(d.win.f().state().norms.on);
    EXPECT_FALSE(dtxMark->isVisible());
    // With the check off a single row with the message takes the place of the verdicts.
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "Проверка выключена.");
}

TEST(NormDialog, LevelsAreMarkedInsideTheirLabels)
{
    NormDesktop d;
    normcheck_on(d);
    d.pickAndRun("17");
    qobject_cast<QAbstractButton*>(d.view->controlWidget("Chk_Akust"))->click();
    qobject_cast<QAbstractButton*>(d.view->controlWidget("Cmd_StartAkust"))->click();
    // Without levels the marks would have nothing to judge, so the test stops here if the acoustic
    // run gave none.
    ASSERT_FALSE(d.win.c("Lbl_dBA").caption.isEmpty());
    int marked = 0;
    for (const char* label : vindral::groups::kBandLabels) {
        SCOPED_TRACE(label);
        QLabel* mark = d.view->normMark(label);
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(d.view->controlWidget(label)->geometry().contains(mark->geometry()));
        // A visible mark adds one. The total is compared after the loop, so all labels have to
        // carry a mark for these levels.
        marked += mark->isVisible();
    }
    EXPECT_EQ(marked, 9);
    // Levels against 63 52 45 39 35 32 30 28 and 40 dBA: the A-level is over.
    EXPECT_EQ(d.view->normMark("Lbl_dBA")->text(), "▲");
}

TEST(NormDialog, OwnNoiseValuesAreTypedOnlyForTheUsersRow)
{
    NormDesktop d;
    d.view->openNormDialog();
    auto* noise = d.in<QComboBox>("NormNoise");
    // The two noise rows of the norm file, and after them the user's own row at index 2.
    ASSERT_EQ(noise->count(), 3);
    EXPECT_EQ(noise->itemText(2), "Свои значения");
    QLineEdit* dba = d.in<QLineEdit>("NormLevel8");
    EXPECT_TRUE(dba->isReadOnly());
    EXPECT_EQ(dba->text(), "40");
    emit noise->activated(1);
    EXPECT_EQ(d.win.f().state().norms.noiseRooms, "кабинеты");
    EXPECT_EQ(dba->text(), "50");

    emit noise->activated(2);
    EXPECT_TRUE(d.win.f().state().norms.ownNoise);
    EXPECT_FALSE(dba->isReadOnly());
    // The box may still hold a limit, so it is emptied first; otherwise "45" would be added to the
    // old text.
    dba->clear();
    dba->insert("45");
    EXPECT_EQ(d.win.f().state().norms.ownLevels[8], "45");
}

// The limits shown are those the check applies: with the correction the
// file row's levels 5 dB lower, and the user's own values said as applied.
TEST(NormDialog, ShowsTheLimitsItAppliesWithTheCorrection)
{
    NormDesktop d;
    normcheck_on(d);
    auto* correction = d.in<QCheckBox>("NormCorrection");
    auto* info = d.in<QLabel>("NormNoiseInfo");
    QLineEdit* dba = d.in<QLineEdit>("NormLevel8");
    QLineEdit* low = d.in<QLineEdit>("NormLevel0");
    ASSERT_EQ(dba->text(), "40");
    ASSERT_EQ(low->text(), "63");

    correction->click();
    ASSERT_TRUE(d.win.f().state().norms.correction);
    // The correction takes 5 dB from each limit shown: 40 becomes 35, and 63 becomes 58.
    EXPECT_EQ(dba->text(), "35");
    EXPECT_EQ(low->text(), "58");
    // The verdicts' limit is the one shown.
    d.pickAndRun("17");
    auto* table = d.in<QTableWidget>("NormVerdicts");
    // The noise verdict is looked for in the last row, whatever number of rows the air results
    // give.
    const int last = table->rowCount() - 1;
    EXPECT_EQ(table->item(last, 0)->text(), "Lp(А)");
    EXPECT_EQ(table->item(last, 2)->text(), "35 дБ(А)");
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
        // Pending layout and paint events are handled first, so the picture shows the finished
        // dialog. It is saved only when the variable names a folder.
        QApplication::processEvents();
        d.view->normDialog()->grab().save(shots + "/norm-dialog-correction.png");
    }

    correction->click();
    // Switching the correction off brings back the file's values, so 5 dB is never taken from an
    // already lowered number.
    EXPECT_EQ(dba->text(), "40");
    EXPECT_EQ(low->text(), "63");

    // Own values stay as typed; with the correction the applied ones are named.
    emit d.in<QComboBox>("NormNoise")->activated(2);
    // Eight band levels and, last, the A-level, in the order of NormLevel0 to NormLevel8.
    const char* own[9] = {"80", "70", "60", "50", "45", "40", "38", "36", "60"};
    for (int i = 0; i < 9; ++i) {
        QLineEdit* l = d.in<QLineEdit>(QString("NormLevel%1").arg(i));
        l->clear();
        l->insert(own[i]);
    }
    EXPECT_FALSE(info->text().contains("Применяются"));
    correction->click();
    // The box keeps the typed 60 while the note names 60 − 5 = 55 as applied. The bands go the
    // same way, from 80 to 75 and so on to 36 and 31.
    EXPECT_EQ(dba->text(), "60");
    EXPECT_TRUE(info->text().contains("Применяются с поправкой −5 дБ: 75 65 55 45 40 35 33 31 дБ, "
                                      "55 дБА."))
        << info->text().toStdString();
}

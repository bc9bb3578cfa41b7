// Scheme Б in the window: the shown texts, the messages, the trajectory box.
#include "../form/common.h"
#include "stage_messages.h"

#include <QLocale>

using namespace fixture;
using vindral::airdist::Plot;
using vindral::airdist::PlotItem;

using expected::kHeated;
using expected::kNotReached;

namespace {

// A number as the current locale writes it.
QString loc(const char* pointText)
{
    // Works on the text and not on a number, so the digits stay as written. The refusal test needs
    // this: 22.0 must keep its zero to differ from 22.
    return QString(pointText).replace('.', QLocale().decimalPoint());
}

// F0 = 0.05 m², m = 5; b = h = 5 m gives F0 / (b·h) = 0.002: no crowding factor.
struct SchemeBWindow : ::testing::Test {
    std::unique_ptr<Window> w;
    void SetUp() override
    {
        // Codes for А and В are given beside Б because the trajectory test switches to those
        // schemes and back.
        w = std::make_unique<Window>(
            std::vector<Record>{listModel("Р", "Решетки", {"А", "Б", "В", "", "", ""})});
        ASSERT_TRUE(w->started);
        w->pickSized("Решетки", "Р");
        w->click("Opt_ShB");
        w->type("TxtBx_Ish_a", "8");
    }
    std::optional<std::array<int, 3>> axisColor() const
    {
        // The jet's axis is recognised by its line width of 2, and the first such item counts. A
        // plot must exist already, since the pointer is followed unchecked.
        for (const PlotItem& it : w->f().plot()->items)
            if (it.width == 2)
                return it.color;
        return std::nullopt;
    }
    QString note() const { return w->f().state().air.ResultNote; }
};

TEST_F(SchemeBWindow, WorkedCases)
{
    struct Case {
        const char* name;
        const char* t0; // nullptr: isothermal box ticked
        QString vx, dtx, xotr;
    };
    // All three jets start at h0 = 4 m and drop to hоз = 2 m. Without buoyancy, 20° downward gives
    // 2 / tan 20° = 5.5 m; the cooled jet sinks sooner, at 5 m, and the heated one is carried on
    // to 7.2 m.
    const Case cases[] = {
        {"isothermal", nullptr, loc("1.06"), "", loc("5.5")},
        {"cooled", "17", loc("1.25"), "-1", "5"},
        {"heated", "27", loc("0.77"), loc("0.7"), loc("7.2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click toggles the box, so its state is looked at first. The cases share one window,
        // and the box may still be ticked from the case before.
        if (c.t0) {
            if (w->checked("Chk_Iztrm"))
                w->click("Chk_Iztrm");
            w->type("TxtBx_Ish_t0", c.t0);
        } else if (!w->checked("Chk_Iztrm")) {
            w->click("Chk_Iztrm");
        }
        // Counted before the click because the journal grows from case to case; the check is for
        // one more row.
        const int rows = w->journal().size();
        w->click("Cmd_Start");
        EXPECT_TRUE(w->rec.messages.empty());
        EXPECT_EQ(w->text("TxtBx_p"), "46");
        EXPECT_EQ(w->text("TxtBx_Vx"), c.vx);
        EXPECT_EQ(w->text("TxtBx_dtx"), c.dtx);
        EXPECT_EQ(w->visible("TxtBx_dtx"), c.t0 != nullptr);
        EXPECT_EQ(w->text("TxtBx_xotr"), c.xotr);
        EXPECT_TRUE(w->visible("TxtBx_xotr"));
        EXPECT_TRUE(w->visible("Lbl_xotr"));
        EXPECT_EQ(w->c("Lbl_xotr").caption, "Xв = ");
        EXPECT_EQ(w->c("TxtBx_xotr").tooltip, "Расстояние от начала модуля до точки внедрения "
                                              "приточной струи в обслуживаемую зону, м");
        EXPECT_EQ(w->c("Lbl_Vx").caption, "Vx  =");
        EXPECT_EQ(note(), "");
        EXPECT_TRUE(w->visible("PicBx_Gr"));
        ASSERT_TRUE(w->f().plot());
        EXPECT_EQ(w->journal().size(), rows + 1);
        const QStringList cols = w->journal().last().split('|');
        EXPECT_EQ(cols[6], " Б");
        EXPECT_EQ(cols[16].trimmed(), c.vx);
        EXPECT_EQ(cols[18].trimmed(), c.xotr);
    }
}

TEST_F(SchemeBWindow, MessagesAreKeptForTheReportAndTheRowIsWritten)
{
    struct Case {
        const char* name;
        const char* a;
        const char* alfa;
        const char* t0;
        QString message;
    };
    // In the first case the straight path needs 5.5 m but the module has 5. A horizontal
    // isothermal jet does not descend at all, and the cooled one does not get down within 8 m.
    const Case cases[] = {
        {"isothermal, module shorter than the slant", "5", "-20", nullptr, kNotReached},
        {"isothermal, horizontal", "8", "0", nullptr, kNotReached},
        {"cooled, horizontal", "8", "0", "17", kNotReached},
        {"heated, upward", "8", "10", "27", kHeated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clicks only if the box differs from what the case needs: ticked when there is no t0,
        // clear otherwise.
        if (w->checked("Chk_Iztrm") != (c.t0 == nullptr))
            w->click("Chk_Iztrm");
        w->type("TxtBx_Ish_a", c.a);
        w->type("TxtBx_Ish_alfa", c.alfa);
        if (c.t0)
            w->type("TxtBx_Ish_t0", c.t0);
        const int rows = w->journal().size();
        w->rec.messages.clear();
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_EQ(w->rec.messages[0].title, "Схема Б");
        EXPECT_EQ(w->rec.messages[0].text, c.message);
        // Such a message is a result and not a refusal: the loss is shown, the trajectory drawn
        // and a row written, and the text is kept as the note. The velocity stays empty and the
        // distance box is hidden.
        EXPECT_EQ(note(), c.message);
        EXPECT_EQ(w->text("TxtBx_p"), "46");
        EXPECT_EQ(w->text("TxtBx_Vx"), "");
        EXPECT_FALSE(w->visible("TxtBx_xotr"));
        EXPECT_TRUE(w->visible("PicBx_Gr"));
        EXPECT_EQ(w->journal().size(), rows + 1);
    }
    // The next run that reaches the zone forgets the note.
    w->type("TxtBx_Ish_alfa", "-20");
    // a = 8 and t0 = 27 remain from the last case, so at -20° this is the heated worked case,
    // which enters the zone at 7.2 m.
    w->click("Cmd_Start");
    EXPECT_EQ(note(), "");
}

// Message boxes that note whether the trajectory was already shown.
struct PlotWitness : vindral::Dialogs {
    const vindral::Form* form = nullptr;
    std::vector<bool> drawn;
    void message(const QString&, const QString&) override
    {
        // Looks at the form while the message is up; after the run it would be too late to tell
        // the order. The width of 5 agrees with the start-up a = 5 m, which this test leaves
        // alone.
        drawn.push_back(form->control("PicBx_Gr").visible && form->plot() &&
                        !form->plot()->items.empty() && form->plot()->width == 5);
    }
};

TEST(SchemeB, TheTrajectoryIsDrawnBeforeTheMessage)
{
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog({listModel("Р", "Решетки", {"", "Б", "", "", "", ""})});
    Recording rec;
    PlotWitness witness;
    vindral::Form form(dir.path(), vindral::Environment{witness, rec, rec, testClock(), QString()});
    // Set before startup(), as message() follows the pointer. The witness is declared ahead of the
    // form and so outlives it.
    witness.form = &form;
    ASSERT_TRUE(form.startup(nullptr));
    ASSERT_TRUE(form.choose("Cmb_TipVR", "Решетки").ok);
    ASSERT_TRUE(form.choose("Cmb_VidVR", "Р").ok);
    ASSERT_TRUE(form.choose("Cmb_Tprzmr", "200x100").ok);
    ASSERT_TRUE(form.click("Opt_ShB").ok);
    ASSERT_FALSE(form.control("PicBx_Gr").visible);
    ASSERT_TRUE(form.type("TxtBx_Ish_alfa", "10").ok); // heated (25 against 22), upward
    ASSERT_TRUE(form.click("Cmd_Start").ok);
    // Comparing the whole vector also proves that exactly one message was shown.
    EXPECT_EQ(witness.drawn, std::vector<bool>{true});
}

TEST_F(SchemeBWindow, TrajectoryBoxHiddenOnlyByChoosingAnotherScheme)
{
    EXPECT_FALSE(w->visible("PicBx_Gr")); // hidden at start-up
    w->click("Cmd_Start");
    ASSERT_TRUE(w->visible("PicBx_Gr"));
    const int items = int(w->f().plot()->items.size());

    // Result resets leave the drawing.
    w->type("TxtBx_Ish_h0", "3");
    EXPECT_EQ(w->text("TxtBx_Vx"), "");
    EXPECT_TRUE(w->visible("PicBx_Gr"));
    // Two clicks bring the isothermal box back to where it was, so the later runs use the same
    // mode.
    w->click("Chk_Iztrm");
    w->click("Chk_Iztrm");
    EXPECT_TRUE(w->visible("PicBx_Gr"));
    // Choosing Б again keeps the old drawing.
    w->click("Opt_ShB");
    EXPECT_TRUE(w->visible("PicBx_Gr"));
    EXPECT_EQ(int(w->f().plot()->items.size()), items);

    // Coming back to Б does not bring the old drawing back; a new run does. That run also leaves
    // the box visible for the next pass, so hiding is really tested both times.
    for (const char* other : {"Opt_ShA", "Opt_ShV"}) {
        SCOPED_TRACE(other);
        w->click(other);
        EXPECT_FALSE(w->visible("PicBx_Gr"));
        w->click("Opt_ShB");
        EXPECT_FALSE(w->visible("PicBx_Gr"));
        w->click("Cmd_Start");
        EXPECT_TRUE(w->visible("PicBx_Gr"));
    }
}

TEST_F(SchemeBWindow, TrajectoryColourByTheTemperatureValues)
{
    struct Case {
        const char *t, *t0;
        std::array<int, 3> color;
    };
    // Red is a heated jet, blue a cooled one, green one without a temperature difference.
    // Comparing texts would put 9 above 22 and paint the third case red.
    const Case cases[] = {
        {"22", "27", {255, 0, 0}},
        {"22", "17", {0, 0, 255}},
        {"22", "9", {0, 0, 255}}, // "9" sorts after "22" as text; the jet is cooled
        {"22", "22", {0, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t0);
        // Cleared before the temperatures are typed, so that the case is decided by the two values
        // and not by a tick left from before.
        if (w->checked("Chk_Iztrm"))
            w->click("Chk_Iztrm");
        w->type("TxtBx_Ish_t", c.t);
        w->type("TxtBx_Ish_t0", c.t0);
        w->click("Cmd_Start");
        ASSERT_TRUE(w->f().plot());
        EXPECT_EQ(axisColor(), c.color);
    }
}

TEST_F(SchemeBWindow, GridLabelsAsTheResultBoxesWriteThem)
{
    w->click("Cmd_Start");
    // Reads the plot anew at every call, so the same lambda serves both runs. The order of the
    // items is part of the check.
    auto labels = [this] {
        QStringList out;
        for (const PlotItem& it : w->f().plot()->items)
            if (it.kind == PlotItem::Kind::Text)
                out << it.text;
        return out;
    };
    // The axis titles, and the entry point labelled as its result box shows it.
    const QString xv = w->f().control("TxtBx_xotr").text;
    EXPECT_EQ(xv, loc("6.2"));
    EXPECT_EQ(labels(),
              (QStringList{"Обслуживаемая зона", "0", "4", loc("1.6"), "3", loc("3.2"), "2",
                           loc("4.8"), "1", loc("6.4"), "Высота, м", "x, м", "Xв = " + xv + " м"}));

    // Fifths of 1.25 and of 0.75 fall on halves: rounded half to even.
    w->type("TxtBx_Ish_a", loc("1.25"));
    w->type("TxtBx_Ish_h", loc("0.75"));
    w->type("TxtBx_Ish_h0", loc("0.5"));
    w->type("TxtBx_Ish_hoz", loc("0.25"));
    w->click("Cmd_Start");
    EXPECT_EQ(labels(),
              (QStringList{"Обслуживаемая зона", "0", loc("0.6"), loc("0.2"), loc("0.4"),
                           loc("0.5"), loc("0.3"), loc("0.8"), loc("0.2"), "1", "Высота, м", "x, м",
                           "Xв = " + w->f().control("TxtBx_xotr").text + " м"}));
}

TEST_F(SchemeBWindow, Refusals)
{
    // A drawing and results from an earlier run.
    w->click("Cmd_Start");
    ASSERT_TRUE(w->f().plot());
    // A copy, because the form's own plot would change along with any redrawing and the comparison
    // would then prove nothing.
    const Plot before = *w->f().plot();
    struct Case {
        const char* name;
        const char* box;
        QString text;
    };
    // With 22.0 against 22 the texts differ, so the isothermal switch does not act and the scheme
    // itself meets a zero difference. A device at 1 m lies below hоз = 2 m, and a zero b would
    // make the divisor in F0 / (b·h) zero.
    const Case cases[] = {
        {"equal temperatures written differently", "TxtBx_Ish_t0", loc("22.0")},
        {"device inside the occupied zone", "TxtBx_Ish_h0", "1"},
        {"vertical jet", "TxtBx_Ish_alfa", "-90"},
        {"vertical jet upward", "TxtBx_Ish_alfa", "90"},
        {"no module width", "TxtBx_Ish_b", "0"},
        {"negative module width", "TxtBx_Ish_b", "-5"},
        {"no module length", "TxtBx_Ish_a", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept and typed back at the end of the pass, so that each case has a single bad input.
        const QString old = w->text(c.box);
        w->type(c.box, c.text);
        const int rows = w->journal().size();
        w->rec.messages.clear();
        w->click("Cmd_Start");
        ASSERT_EQ(w->rec.messages.size(), 1u);
        EXPECT_EQ(w->rec.messages[0].title, "Схема Б");
        for (const char* box : resultBoxes())
            EXPECT_EQ(w->text(box), "") << box;
        // Unlike the messages that are kept as a note, a refusal writes no row and leaves the
        // result boxes empty.
        EXPECT_EQ(w->journal().size(), rows);
        EXPECT_EQ(w->f().plot()->items.size(), before.items.size()); // not redrawn
        EXPECT_EQ(w->f().plot()->width, before.width);
        w->type(c.box, old);
    }
}

} // namespace

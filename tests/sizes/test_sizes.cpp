// The size table: every size as a single "Считай!" would give it, the window
// left as it was, the limits and the smallest size that keeps them, ranges.
#include "../form/common.h"

#include "form/numbers.h"
#include "journal/journal.h"
#include "sizes/sizes.h"

#include <QFile>
#include <QLocale>

#include <functional>
#include <set>

using namespace fixture;
namespace sizes = vindral::sizes;

namespace {

// What a run shows, as a row of the table holds it.
struct Shown {
    // These texts are compared exactly as shown, not as numbers. They stay empty after a refusal,
    // and "-" stands for a value the window hides or does not have in its mode.
    QString loss, velocity, dtx, distance, level;
    // Set only when the size was refused. It holds the message text alone, so a differing title
    // would not fail the comparison.
    std::optional<QString> refusal;
    QStringList messages;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints both sides with this when the comparison fails. A missing refusal prints as
// "-".
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << "{" << s.loss.toStdString() << " | " << s.velocity.toStdString() << " | "
              << s.dtx.toStdString() << " | " << s.distance.toStdString() << " | "
              << s.level.toStdString() << " | " << s.refusal.value_or("-").toStdString() << " | "
              << s.messages.join(" / ").toStdString() << "}";
}

// Reduces a table row to what the window can also show, so the two can be compared as a whole. The
// size, the area and the fit mark are left out.
Shown ofRow(const sizes::Row& r)
{
    Shown s{r.loss, r.velocity, r.dtx, r.distance, r.level, std::nullopt, {}};
    // A refused row is compared by its text alone: its numbers are blanked to match what ofWindow
    // returns for a run that did not happen.
    if (r.refusal)
        s = Shown{"", "", "", "", "", r.refusal->text, {}};
    // Messages are added after the refusal has replaced the value, so a refused row that still
    // carries messages keeps them here and fails against ofWindow, which gives an empty list for a
    // refusal.
    for (const sizes::Message& m : r.messages)
        s.messages << m.text;
    return s;
}

// A window on a program folder: a fixture catalog, or the demo catalog.
struct Session {
    // The order of these members matters: they are destroyed in reverse, so the form goes before
    // the folder and the recorder it was built with.
    ProgramDir dir;
    Recording rec;
    std::unique_ptr<vindral::Form> form;
    // The pictures and the catalog are written before the form is created and started, so startup
    // finds them in the folder.
    explicit Session(const QByteArray& catalogBytes)
    {
        dir.addStandardPictures();
        dir.writeCatalog(catalogBytes);
        form = std::make_unique<vindral::Form>(dir.path(), recordingEnvironment(rec));
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(form->startup(nullptr));
    }
    vindral::Form& f() { return *form; }
    const vindral::Control& c(const QString& n) const { return form->control(n); }
    // A failing ASSERT leaves this helper and not its caller, so the steps after a failed click
    // still run and may report more failures.
    void click(const QString& n) { ASSERT_TRUE(form->click(n).ok) << n.toStdString(); }
    void choose(const QString& n, const QString& e)
    {
        ASSERT_TRUE(form->choose(n, e).ok) << n.toStdString() << " " << e.toStdString();
    }
    void type(const QString& n, const QString& t) { ASSERT_TRUE(form->type(n, t).ok); }
    // The type goes first because the list of models depends on it: choosing a model before its
    // type would look in the wrong list.
    void pick(const QString& type, const QString& model)
    {
        choose("Cmb_TipVR", type);
        choose("Cmb_VidVR", model);
    }
    QStringList journal() const { return vindral::journal::lines(*form); }
};

// The window after the user's own "Считай!" and, when it ran, "Расчет
// акустики".
Shown ofWindow(Session& w, bool ran, bool sounded)
{
    // Expects the recorder to have been cleared before the run, as expectSingleRuns does. Messages
    // from earlier steps would otherwise be counted as the run's own.
    QStringList messages;
    for (const auto& m : w.rec.messages)
        messages << m.text;
    // Without a run the first message is taken as the reason. With no message at all, value(0)
    // gives an empty string, and the refusal still counts as set.
    if (!ran)
        return Shown{"", "", "", "", "", messages.value(0), {}};
    // This tells the two modes apart: with schemes offered the loss is read from TxtBx_p,
    // otherwise from TxtBx_P_BS, and velocity, temperature difference and distance become "-".
    const bool air = w.f().state().selection.SchemesOffered == 1.0f;
    auto text = [&](const char* box) { return w.c(box).text; };
    // A hidden box may still hold a text, so visibility decides: what the user cannot see is read
    // as "-".
    auto shown = [&](const char* box) { return w.c(box).visible ? text(box) : QString("-"); };
    return Shown{air ? text("TxtBx_p") : text("TxtBx_P_BS"),
                 air ? text("TxtBx_Vx") : "-",
                 air ? shown("TxtBx_dtx") : "-",
                 air ? shown("TxtBx_xotr") : "-",
                 sounded ? w.c("Lbl_dBA").caption : "",
                 std::nullopt,
                 messages};
}

using Steps = std::function<void(Session&)>;

// Every row of the table against a window brought to the same state by the
// same steps, where the user picks that row's size and clicks "Считай!".
// Returns how many rows were calculated (not refused).
int expectSingleRuns(const QByteArray& catalog, const Steps& steps,
                     const sizes::Request& request = {})
{
    // This window only produces the table. The comparison below uses other windows, so nothing the
    // calculation might leave behind can hide a difference.
    Session base(catalog);
    steps(base);
    const sizes::Table t = sizes::calculate(base.f(), request);
    // The streamed text is evaluated only when the check fails, that is when a refusal exists, so
    // the empty optional is not dereferenced on success.
    EXPECT_FALSE(t.refusal) << t.refusal->toStdString();
    int calculated = 0;
    for (const sizes::Row& r : t.rows) {
        SCOPED_TRACE(r.size.toStdString());
        // A new window for each row keeps results, texts and hidden options of one size from
        // reaching the next.
        Session single(catalog);
        steps(single);
        // The filled fields of the row tell how its size is entered: A and B typed, a length
        // typed, or, with both empty, a choice from the size list.
        if (!r.a.isEmpty()) {
            single.type("TxtBx_A", r.a);
            single.type("TxtBx_B", r.b);
        } else if (!r.length.isEmpty()) {
            single.type("TxtBx_Dlina", r.length);
        } else {
            single.choose("Cmb_Tprzmr", r.size);
        }
        // Messages caused by the steps or by entering the size do not belong to the run and are
        // dropped here.
        single.rec.messages.clear();
        // The journal is the sign of success: a calculation adds to it and a refused one does not.
        // The acoustics are judged the same way, by growth beyond afterAir.
        const auto before = single.journal().size();
        single.click("Cmd_Start");
        const auto afterAir = single.journal().size();
        const bool ran = afterAir > before;
        if (ran)
            single.click("Cmd_StartAkust");
        EXPECT_EQ(ofRow(r), ofWindow(single, ran, single.journal().size() > afterAir));
        // A refused size adds nothing, so the callers' expected counts also catch a table that
        // wrongly refuses everything.
        calculated += r.refusal ? 0 : 1;
    }
    return calculated;
}

// A list model whose sizes differ in area, coefficients and options.
Record grille()
{
    // The four sizes grow in reference area (0.01, 0.02, 0.03, 0.08), which lets the limit tests
    // know which fitting size is the smallest.
    Record r = listModel("Решетка С", "Решетки", {"А", "", "", "", "", ""},
                         {"100x100", "200x100", "300x100", "400x200"});
    // The third size has a zero outlet area and is the one that gets refused. Its reference area
    // is set to 0.03 below, so the outlet area alone is the cause.
    const char* const outlet[] = {"0.01", "0.02", "0", "0.08"};
    const char* const velCoef[] = {"5", "5.5", "6", "6.5"};
    for (int i = 0; i < 4; ++i)
        r.rows[i]
            .set(layout::kOutletArea, outlet[i])
            .set(layout::kRefArea, i == 2 ? "0.03" : outlet[i])
            .set(layout::velCoef(1), velCoef[i]);
    // Only the first two sizes have a plenum box: the size choice hides it for the others.
    for (int i = 0; i < 2; ++i)
        r.rows[i].set(layout::zetaBox(1), "4");
    return r;
}

Record valve()
{
    // No scheme is named and no outlet area is set, which makes this the model for the
    // pressure-loss-only mode.
    Record r = listModel("Клапан К", "Клапаны", {"", "", "", "", "", ""}, {"d100", "d200", "d300"});
    const char* const area[] = {"0.008", "0.03", "0.07"};
    for (int i = 0; i < 3; ++i)
        r.rows[i].set(layout::kRefArea, area[i]);
    return r;
}

Record widthHeight()
{
    // A single catalog row whose size is not chosen from the list but typed as A and B. The table
    // then gets its rows from the request's ranges.
    Record r = listModel("Решетка AB", "Решетки", {"А", "", "", "", "", ""}, {"n"});
    r.rows[0].set(layout::kOutletArea, "20").set(layout::kRefArea, "10");
    return r;
}

Record slot()
{
    // The counterpart of widthHeight() for a typed length: one catalog row, with as many table
    // rows as the length range has values.
    Record r = listModel("ЩД-9", "Щелевые", {"А", "", "", "", "", ""}, {"dlina"});
    r.rows[0].set(layout::kOutletArea, "0.02").set(layout::kRefArea, "0.015");
    return r;
}

std::vector<Record> catalog()
{
    return {grille(), valve(), widthHeight(), slot()};
}

QByteArray catalogFile()
{
    // Session takes the catalog as file bytes, while Window in the later tests takes the records
    // themselves.
    return catalogBytes(catalog());
}

QString loc(double v)
{
    // Expected texts go through the same formatter as the program's numbers, so the tests do not
    // hard-code how a fraction such as 112.5 is written.
    return vindral::numbers::show(v, 3);
}

TEST(SizeTable, EqualsSingleRunsOfEverySize)
{
    struct Case {
        const char* name;
        Steps steps;
        int calculated; // sizes not refused
    };
    // The list model has four sizes and gives 3 because the third is refused; the valve has three
    // sizes and none refused. A text that is not a number refuses all four, and each refusal must
    // equal the window's own message.
    const Case cases[] = {
        {"list, no size chosen yet", [](Session& w) { w.pick("Решетки", "Решетка С"); }, 3},
        {"list, plenum box chosen on the first size",
         [](Session& w) {
             w.pick("Решетки", "Решетка С");
             w.choose("Cmb_Tprzmr", "100x100");
             w.click("Opt_KSD2");
             w.type("TxtBx_Ish_L", "400");
         },
         3},
        {"list, isothermal by equal texts",
         [](Session& w) {
             w.pick("Решетки", "Решетка С");
             w.type("TxtBx_Ish_t0", "22");
         },
         3},
        {"pressure loss only", [](Session& w) { w.pick("Клапаны", "Клапан К"); }, 3},
        {"a box that is not a number refuses every size",
         [](Session& w) {
             w.pick("Решетки", "Решетка С");
             w.type("TxtBx_Ish_h", "abc");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expectSingleRuns(catalogFile(), c.steps), c.calculated);
    }
    // One request serves both models: A takes 300, 500, 700 and B takes 200, 300, which makes 3 ×
    // 2 = 6 rows, while the length takes 800, 1600, 2400, which makes 3.
    sizes::Request r;
    r.a = {300, 700, 200};
    r.b = {200, 300, 100};
    r.length = {800, 2400, 800};
    EXPECT_EQ(expectSingleRuns(
                  catalogFile(), [](Session& w) { w.pick("Решетки", "Решетка AB"); }, r),
              6);
    EXPECT_EQ(expectSingleRuns(
                  catalogFile(), [](Session& w) { w.pick("Щелевые", "ЩД-9"); }, r),
              3);
}

// Every model of the demo catalog with every scheme it offers (at the first
// jet-form position and at the second where it has one): the table's numbers
// are those of the window.
TEST(SizeTable, EqualsSingleRunsOnTheDemoCatalog)
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/data/A/b");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray demo = file.readAll();
    // The probe is used only to find out which types, models, positions and schemes exist. The
    // comparisons run in windows of their own.
    Session probe(demo);
    sizes::Request ranges;
    ranges.a = {300, 500, 100};
    ranges.b = {150, 250, 100};
    ranges.length = {900, 2500, 800};
    int tables = 0, calculated = 0;
    std::set<QString> schemes;
    for (const QString& type : probe.c("Cmb_TipVR").items) {
        probe.choose("Cmb_TipVR", type);
        for (const QString& model : probe.c("Cmb_VidVR").items) {
            probe.choose("Cmb_VidVR", model);
            for (const char* position : {"Opt_RegForm1", "Opt_RegForm2"}) {
                // Without the jet-form frame there is no second position to choose, so the model
                // is tested once, at the first.
                if (!probe.c("Frm_RegForm").visible && QString(position) != "Opt_RegForm1")
                    continue;
                if (!probe.c(position).visible)
                    continue;
                probe.click(position);
                QStringList offered;
                // Read after the position is clicked, so the list holds the schemes visible at
                // that position.
                for (const char* option : vindral::groups::kSchemeOptions)
                    if (probe.c(option).visible)
                        offered << option;
                if (offered.isEmpty())
                    offered << QString(); // the pressure-loss-only mode
                for (const QString& option : offered) {
                    SCOPED_TRACE((model + " " + position + " " + option).toStdString());
                    // Repeats the probe's order of clicks, position before scheme, in each new
                    // window.
                    const Steps steps = [&](Session& w) {
                        w.pick(type, model);
                        w.click(position);
                        if (!option.isEmpty())
                            w.click(option);
                    };
                    calculated += expectSingleRuns(demo, steps, ranges);
                    schemes.insert(option);
                    ++tables;
                }
            }
        }
    }
    // These lower bounds keep the test from passing when the loops find little or nothing to
    // compare.
    EXPECT_GT(tables, 40);
    EXPECT_GT(calculated, 100);
    EXPECT_EQ(schemes.size(), 7u); // А … Ж and the pressure-loss-only mode
}

TEST(SizeTable, LeavesTheWindowAsItWas)
{
    // A size is chosen and calculated first, so the window holds results, a journal and a
    // selection that the table could disturb.
    Window w(catalog());
    w.pick("Решетки", "Решетка С");
    w.choose("Cmb_Tprzmr", "200x100");
    w.click("Cmd_Start");
    // A copy, not a reference: it has to keep the values from before the calculation.
    const std::vector<vindral::Control> controls = w.f().controls();
    const QStringList journal = w.journal();
    const int size = w.sel().SizeIndex;
    const float h0 = w.f().state().air.Ish_h0;
    // After this, any recorded message could only come from the table calculation, which must stay
    // silent in the window.
    w.rec.messages.clear();

    const sizes::Table t = sizes::calculate(w.f(), {});
    // The refused third size keeps its row, so the table has as many rows as the size list.
    ASSERT_EQ(t.rows.size(), 4u);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const vindral::Control &a = controls[i], &b = w.f().controls()[i];
        SCOPED_TRACE(a.name.toStdString());
        EXPECT_TRUE(a.text == b.text && a.caption == b.caption && a.visible == b.visible &&
                    a.checked == b.checked && a.items == b.items && a.selected == b.selected);
    }
    EXPECT_EQ(w.journal(), journal);
    EXPECT_EQ(w.sel().SizeIndex, size);
    EXPECT_EQ(w.f().state().air.Ish_h0, h0);
    EXPECT_TRUE(w.rec.messages.empty());
}

// Scheme Г names no distance of its own: the window keeps the kind its last
// run named (Б: the entry point), and every size of the table says the same.
TEST(SizeTable, KeepsTheDistanceKindTheWindowsLastRunNamed)
{
    struct Case {
        const char* name;
        bool runBFirst;
        const char* distanceName;
    };
    for (const Case& c : {Case{"after a run of Б", true, "Xв"}, Case{"fresh", false, "Xотр"}}) {
        SCOPED_TRACE(c.name);
        Window w({listModel("Р", "Решетки", {"А", "Б", "", "Г", "", ""}, {"100x100", "200x100"})});
        w.pickSized("Решетки", "Р");
        // Running Б first makes the window remember the entry point. In the other case Г is the
        // first scheme calculated and the default name is expected.
        if (c.runBFirst) {
            w.click("Opt_ShB");
            w.click("Cmd_Start");
            ASSERT_TRUE(w.f().state().airResult);
        }
        // Г is selected but not yet run here, so the table has to take the distance name from the
        // window's earlier state.
        w.click("Opt_ShG");
        const sizes::Table t = sizes::calculate(w.f(), {});
        ASSERT_EQ(t.rows.size(), 2u);
        for (const sizes::Row& r : t.rows) {
            EXPECT_FALSE(r.refusal) << r.refusal->text.toStdString();
            EXPECT_EQ(r.distanceName, c.distanceName);
        }
        EXPECT_EQ(t.distanceName, c.distanceName);
        // The window's own run of Г names the same.
        w.click("Cmd_Start");
        ASSERT_TRUE(w.f().state().airResult);
        // Compares two yes/no answers: the kind is the entry point exactly when the expected name
        // is "Xв". The fresh case thereby checks that it is not.
        EXPECT_EQ(w.f().state().airResult->distanceKind ==
                      vindral::airdist::DistanceKind::EntryPoint,
                  QString(c.distanceName) == "Xв");
    }
}

TEST(SizeTable, RowsNameTheSizeAndARefusingSizeShowsWhy)
{
    Window w(catalog());
    w.pick("Решетки", "Решетка С");
    const sizes::Table t = sizes::calculate(w.f(), {});
    EXPECT_EQ(t.model, "Решетка С");
    EXPECT_EQ(t.scheme, "А");
    EXPECT_EQ(t.velocityName, "Vx");
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[1].size, "200x100");
    // listRow counts from zero, so the second size has 1.
    EXPECT_EQ(t.rows[1].listRow, 1);
    // The size with the zero outlet area: its row stays in place, carrying the reason and no
    // numbers.
    ASSERT_TRUE(t.rows[2].refusal);
    EXPECT_EQ(t.rows[2].refusal->title, "Исходные данные");
    EXPECT_TRUE(t.rows[2].refusal->text.contains("F0")) << t.rows[2].refusal->text.toStdString();
    EXPECT_TRUE(t.rows[2].loss.isEmpty());
    // No limits: no size is marked as fitting, and none is the smallest that fits.
    EXPECT_FALSE(t.limitsSet);
    for (const sizes::Row& r : t.rows)
        EXPECT_FALSE(r.fits) << r.size.toStdString();
    EXPECT_EQ(t.best, -1);
}

TEST(SizeTable, LimitsMarkTheRowsAndTheSmallestThatKeepsThemAll)
{
    Window w(catalog());
    w.pick("Решетки", "Решетка С");
    sizes::Table t = sizes::calculate(w.f(), {});
    ASSERT_EQ(t.rows.size(), 4u);
    // Dereferences the reading without a check, so it may be used on rows with a number. Row 2 is
    // refused, has an empty loss, and is left out below.
    const auto number = [](const QString& s) { return *vindral::numbers::readRegional(s); };
    // ΔP falls with the size: 100x100 loses the most.
    ASSERT_GT(number(t.rows[0].loss), number(t.rows[1].loss));
    ASSERT_GT(number(t.rows[1].loss), number(t.rows[3].loss));
    // The midpoint lies below the loss of row 0 and above that of row 1, so row 0 breaks the limit
    // while rows 1 and 3 keep it.
    const double between = (number(t.rows[0].loss) + number(t.rows[1].loss)) / 2;
    struct Case {
        const char* name;
        sizes::Limits limits;
        int best;
        std::vector<bool> fits;
    };
    // In the first case rows 1 and 3 fit and the smaller area, 0.02 against 0.08, wins. The second
    // limit equals row 3's own loss, so a value equal to the limit keeps it. The refused row 2
    // never fits.
    const Case cases[] = {
        {"ΔP between the two smallest", {between, {}, {}}, 1, {false, true, false, true}},
        {"ΔP of the largest only",
         {number(t.rows[3].loss), {}, {}},
         3,
         {false, false, false, true}},
        {"ΔP and a velocity nobody keeps", {between, 0.0, {}}, -1, {false, false, false, false}},
        {"a noise limit where the catalog gives no levels (\"-\")",
         {{}, {}, 100.0},
         -1,
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same table is marked again for each case, so mark must replace the earlier fits and
        // best instead of adding to them.
        sizes::mark(t, c.limits);
        EXPECT_EQ(t.best, c.best);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.rows[i].fits, c.fits[i]) << i;
    }
}

TEST(SizeTable, SmallestIsByAreaAndShownTextsAreJudgedAsTheyRead)
{
    // Built by hand, without a window, to combine areas and texts that the catalog models do not
    // give. The rows are deliberately not in order of area.
    sizes::Table t;
    auto row = [](double area, const QString& loss, const QString& level) {
        sizes::Row r;
        r.area = area;
        r.loss = loss;
        r.level = level;
        r.velocity = "0,5";
        // The values the table keeps beside its texts.
        r.lossValue = vindral::numbers::readRegional(loss);
        r.velocityValue = 0.5;
        using Kind = vindral::acoustics::LevelKind;
        r.levelValue = vindral::numbers::readRegional(level);
        // The two bounded texts are recognised before the plain number, so "<10" and ">100" are
        // judged as bounds whatever readRegional makes of them.
        r.levelKind = level == "<10"    ? Kind::Below
                      : level == ">100" ? Kind::Above
                      : r.levelValue    ? Kind::Value
                                        : Kind::None;
        return r;
    };
    t.rows = {row(0.5, "10", "45"), row(0.2, "-", "30"), row(0.3, "12", "<10"),
              row(0.1, "11", ">100"), row(0.4, "9", "-")};
    struct Case {
        const char* name;
        sizes::Limits limits;
        int best;
    };
    // With Lp(A) ≤ 50, rows 0, 1 and 2 fit (45, 30, "<10") and row 1 has the smallest area, 0.2.
    // Adding ΔP ≤ 20 drops row 1, whose loss is "-", and leaves areas 0.5 and 0.3, so row 2 wins.
    const Case cases[] = {
        {"no limits: none marked", {}, -1},
        {"a ΔP limit every number keeps: smallest area", {1000.0, {}, {}}, 3},
        {"Lp(A) 50: \">100\" does not keep it", {{}, {}, 50.0}, 1},
        {"and ΔP 20: a loss shown as \"-\" keeps no limit", {20.0, {}, 50.0}, 2},
        {"Lp(A) 5: \"<10\" may be above it", {{}, {}, 5.0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sizes::mark(t, c.limits);
        EXPECT_EQ(t.best, c.best);
    }
}

TEST(SizeTable, RangesOfTypedSizes)
{
    Window w(catalog());
    w.pick("Решетки", "Решетка AB");
    sizes::Request r = sizes::defaultRequest(w.f());
    EXPECT_EQ(r.a.from, 600); // the typed size, then five steps
    EXPECT_EQ(r.a.to, 1100);
    EXPECT_EQ(r.b.from, 300);
    EXPECT_EQ(r.b.to, 300);
    // A takes 200, 250, 300 and B takes 100, 112.5, both ends included. B changes fastest: row 1
    // is 200 by 112.5 and row 5 is 300 by 112.5.
    r.a = {200, 300, 50};
    r.b = {100, 112.5, 12.5};
    const sizes::Table t = sizes::calculate(w.f(), r);
    ASSERT_FALSE(t.refusal);
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.rows[0].size, "200х100"); // Cyrillic х, as the journal writes it
    EXPECT_EQ(t.rows[1].b, loc(112.5));
    EXPECT_EQ(t.rows[5].size, "300х" + loc(112.5));

    struct Bad {
        const char* name;
        sizes::Range a;
        const char* says;
    };
    // The limit on the number of sizes counts pairs: A from 1 to 1000 gives 1000 values, times the
    // two values of B set below, which makes the 2000 in the message.
    const Bad bad[] = {
        {"no step", {200, 300, 0}, "шаг должен быть больше нуля"},
        {"backwards", {300, 200, 10}, "меньше значения «от»"},
        {"too many", {1, 1000, 1}, "слишком много типоразмеров: 2000"},
        {"not finite", {200, std::numeric_limits<double>::infinity(), 10}, "должны быть числами"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        r.a = b.a;
        r.b = {100, 200, 100};
        const sizes::Table bt = sizes::calculate(w.f(), r);
        ASSERT_TRUE(bt.refusal);
        EXPECT_TRUE(bt.refusal->contains(b.says)) << bt.refusal->toStdString();
        // A bad range refuses the whole table, unlike a bad size, which refuses its own row.
        EXPECT_TRUE(bt.rows.empty());
    }

    Window s(catalog());
    s.pick("Щелевые", "ЩД-9");
    s.type("TxtBx_Dlina", "1200");
    const sizes::Request lr = sizes::defaultRequest(s.f());
    EXPECT_EQ(lr.length.from, 1200);
    EXPECT_EQ(lr.length.step, 1000); // one section
    // Six lengths: 1200 and five steps of 1000, up to 6200.
    EXPECT_EQ(sizes::calculate(s.f(), lr).rows.size(), 6u);
}

TEST(SizeTable, TypedLimitsAndRangesAreReadInTheLocale)
{
    std::optional<double> limit;
    QString error;
    // An empty text is valid and means no limit, so success has to be told from a set value by
    // looking at both.
    EXPECT_TRUE(sizes::readLimit("", "ΔP ≤", &limit, &error));
    EXPECT_FALSE(limit);
    EXPECT_TRUE(sizes::readLimit(QLocale().toString(0.5), "Vx ≤", &limit, &error));
    EXPECT_EQ(limit, 0.5);
    EXPECT_FALSE(sizes::readLimit("пять", "Vx ≤", &limit, &error));
    EXPECT_TRUE(error.contains("«Vx ≤»")) << error.toStdString();
    // The previous call left 0.5 here; a failed reading clears it, so an old limit does not stay
    // in force.
    EXPECT_FALSE(limit);

    sizes::Range range;
    EXPECT_TRUE(sizes::readRange("200", "400", "50", "A", &range, &error));
    EXPECT_EQ(range.to, 400);
    // Unlike a limit, a range may not have an empty end. The error names the field at fault.
    EXPECT_FALSE(sizes::readRange("200", "", "50", "A", &range, &error));
    EXPECT_TRUE(error.contains("«до»")) << error.toStdString();
    EXPECT_FALSE(sizes::readRange("200", "100", "50", "A", &range, &error));
}

TEST(SizeTable, ChoosingARowChoosesItsSizeInTheWindow)
{
    Window w(catalog());
    w.pick("Решетки", "Решетка С");
    sizes::Table t = sizes::calculate(w.f(), {});
    sizes::choose(w.f(), t.rows[3]);
    EXPECT_EQ(w.text("Cmb_Tprzmr"), "400x200");
    // SizeIndex counts from one, so the row at index 3 gives 4.
    EXPECT_EQ(w.sel().SizeIndex, 4);

    w.pick("Решетки", "Решетка AB");
    sizes::Request r;
    r.a = {400, 500, 100};
    // Equal ends give a single value, so the table has two rows, 400 by 250 and 500 by 250.
    r.b = {250, 250, 10};
    t = sizes::calculate(w.f(), r);
    ASSERT_EQ(t.rows.size(), 2u);
    // A result has to be on show first, otherwise the check that choosing a row clears it would
    // prove nothing.
    w.click("Cmd_Start");
    ASSERT_FALSE(w.text("TxtBx_p").isEmpty());
    sizes::choose(w.f(), t.rows[1]);
    EXPECT_EQ(w.text("TxtBx_A"), "500");
    EXPECT_EQ(w.text("TxtBx_B"), "250");
    EXPECT_TRUE(w.text("TxtBx_p").isEmpty()); // typed as the user would: results cleared
}

TEST(SizeTable, NeedsAModel)
{
    Window w(catalog());
    const sizes::Table t = sizes::calculate(w.f(), {});
    // The refusal belongs to the table itself, since without a model there are no sizes to carry
    // one.
    ASSERT_TRUE(t.refusal);
    EXPECT_TRUE(t.refusal->contains("не выбран"));
}

} // namespace

// Counts: each size with 1 … N devices in the room, the room's flow split
// among them and the module from its plan; a pair is what the window gives
// once it is chosen there; the rule picks the best pair.
TEST(SizeTable, CountsSplitTheRoomsFlowAndTheRulePicksThePair)
{
    Session base(catalogFile());
    base.pick("Решетки", "Решетка С");
    base.type("TxtBx_Rzmr1", "12");
    base.type("TxtBx_Rzmr2", "8");
    base.type("TxtBx_NVR", "2");
    base.type("TxtBx_Ish_L", "600"); // the room: 1200 m³/h
    sizes::Request rq;
    // Four sizes with 1 to 4 devices make 16 rows, grouped by count: the row index is (count − 1)
    // × 4 + size, so row 8 is the first size with three devices.
    rq.maxCount = 4;
    const sizes::Table t = sizes::calculate(base.f(), rq);
    ASSERT_FALSE(t.refusal) << t.refusal->toStdString();
    ASSERT_TRUE(t.counts);
    ASSERT_EQ(t.rows.size(), 4u * 4u);
    EXPECT_EQ(t.rows[0].count, 1);
    EXPECT_EQ(t.rows[15].count, 4);
    EXPECT_EQ(t.rows[15].grid, "2 × 2"); // 12 × 8 m: cells 6 × 4 m
    EXPECT_EQ(t.rows[8].grid, "3 × 1");
    // The window is as it was.
    EXPECT_EQ(base.c("TxtBx_NVR").text, "2");
    EXPECT_EQ(base.c("TxtBx_Ish_L").text, "600");

    // A pair chosen in the window: its count's inputs typed, and "Считай!"
    // shows the pair's numbers.
    for (int i : {1, 9, 13}) {
        // Rows 1, 9 and 13 are the size 200x100 with 1, 3 and 4 devices.
        const sizes::Row& r = t.rows[size_t(i)];
        SCOPED_TRACE(r.size.toStdString() + " × " + std::to_string(r.count));
        Session w(catalogFile());
        w.pick("Решетки", "Решетка С");
        w.type("TxtBx_Rzmr1", "12");
        w.type("TxtBx_Rzmr2", "8");
        w.type("TxtBx_NVR", "2");
        w.type("TxtBx_Ish_L", "600");
        sizes::choose(w.f(), r);
        EXPECT_EQ(w.c("TxtBx_NVR").text, QString::number(r.count));
        // The room's 1200 m³/h is shared out: three devices get 400 each and four get 300. The
        // typed 2 × 600 must not remain.
        EXPECT_EQ(w.c("TxtBx_Ish_L").text, loc(1200.0 / r.count));
        // Three devices stand 3 × 1 and give a module of 4 by 8 m; four stand 2 × 2 and give 6 by
        // 4 m.
        const auto [nx, ny] = vindral::sizes::moduleGrid(r.count, 12, 8);
        EXPECT_EQ(w.c("TxtBx_Ish_a").text, loc(12.0 / nx));
        EXPECT_EQ(w.c("TxtBx_Ish_b").text, loc(8.0 / ny));
        w.click("Cmd_Start");
        if (r.refusal)
            continue;
        EXPECT_EQ(w.c("TxtBx_p").text, r.loss);
        EXPECT_EQ(w.c("TxtBx_Vx").text, r.velocity);
    }

    // A limit several pairs keep: the fewest devices first, or the smallest size first.
    sizes::Table fewest = t;
    // ΔP ≤ 50 Pa: one device of 400x200 (26 Pa) keeps it, so do four of 200x100 (42 Pa).
    sizes::Limits l;
    l.loss = 50;
    // The copy keeps the table's default rule, which prefers fewer devices over a smaller size.
    sizes::mark(fewest, l);
    ASSERT_GE(fewest.best, 0);
    EXPECT_EQ(fewest.rows[size_t(fewest.best)].count, 1);
    sizes::Table smallest = t;
    // The rule is read when the table is marked, so changing it needs a new mark but no new
    // calculation.
    smallest.rule = sizes::Rule::SmallestSize;
    sizes::mark(smallest, l);
    ASSERT_GE(smallest.best, 0);
    const sizes::Row& s = smallest.rows[size_t(smallest.best)];
    EXPECT_EQ(fewest.rows[size_t(fewest.best)].size, "400x200");
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.size, "200x100");
    for (const sizes::Row& r : smallest.rows)
        if (r.fits)
            EXPECT_GE(r.area, s.area);

    // A room whose plan is not a number cannot be split.
    base.type("TxtBx_Rzmr2", "ширина");
    const sizes::Table bad = sizes::calculate(base.f(), rq);
    ASSERT_TRUE(bad.refusal);
    EXPECT_TRUE(bad.refusal->contains("ширина")) << bad.refusal->toStdString();
}

// A calculation's inputs read from one window and given to a fresh one make
// the same window, and the same runs give the same results.
#include "common.h"

#include "engine/number.h"
#include "form/numbers.h"
#include "form/values.h"

#include <QFile>

using namespace fixture;

namespace {

QByteArray demoCatalog()
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/data/A/b");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A window on a program folder with the given catalog bytes.
struct Session {
    ProgramDir dir;
    Recording rec;
    std::unique_ptr<vindral::Form> form;
    explicit Session(const QByteArray& catalog)
    {
        dir.addStandardPictures();
        dir.writeCatalog(catalog);
        form = std::make_unique<vindral::Form>(dir.path(), recordingEnvironment(rec));
        EXPECT_TRUE(form->startup(nullptr));
    }
    vindral::Form& f() { return *form; }
    const vindral::Control& c(const QString& n) const { return form->control(n); }
    void click(const QString& n) { ASSERT_TRUE(form->click(n).ok) << n.toStdString(); }
    void choose(const QString& n, const QString& e) { ASSERT_TRUE(form->choose(n, e).ok); }
    void type(const QString& n, const QString& t) { ASSERT_TRUE(form->type(n, t).ok); }
};

// Everything the two windows show and keep must be the same.
// The journal writes the numbers as typed: compared only where they were
// typed as the locale writes them (`journal`).
void expectSameWindow(Session& a, Session& b, bool journal = true)
{
    const auto& ca = a.f().controls();
    const auto& cb = b.f().controls();
    ASSERT_EQ(ca.size(), cb.size());
    // A number box holds the same number, however it is written ("5,0" and
    // "5"); a size box the model does not take holds what it held.
    const vindral::Inputs held = vindral::readInputs(a.f());
    auto numberBox = [](const QString& name) {
        return name.startsWith("TxtBx_Ish_") || name == "TxtBx_L_BS" ||
               name.startsWith("TxtBx_Rzmr") || name == "TxtBx_NVR";
    };
    for (size_t i = 0; i < ca.size(); ++i) {
        const QString& name = ca[i].name;
        if (!journal && name == "LstBx_Log")
            continue;
        if ((name == "TxtBx_A" || name == "TxtBx_B") && !held.sizeA)
            continue;
        if (name == "TxtBx_Dlina" && !held.length)
            continue;
        vindral::Control x = ca[i], y = cb[i];
        const auto vx = vindral::engine::readRegional(x.text),
                   vy = vindral::engine::readRegional(y.text);
        if ((numberBox(name) || name == "TxtBx_A" || name == "TxtBx_B" || name == "TxtBx_Dlina") &&
            vx && vx == vy)
            x.text = y.text;
        if (name == "TxtBx_SpskR" && vindral::distanceValues(x.text) &&
            vindral::distanceValues(x.text) == vindral::distanceValues(y.text))
            x.text = y.text;
        EXPECT_TRUE(x == y) << name.toStdString() << ": «" << ca[i].text.toStdString() << "» «"
                            << cb[i].text.toStdString() << "»";
    }
    const vindral::ModuleState& sa = a.f().state();
    const vindral::ModuleState& sb = b.f().state();
    EXPECT_EQ(sa.selection.ModelIndex, sb.selection.ModelIndex);
    EXPECT_EQ(sa.selection.SizeIndex, sb.selection.SizeIndex);
    EXPECT_EQ(sa.selection.SchemesOffered, sb.selection.SchemesOffered);
    EXPECT_EQ(sa.selection.LinkAddress, sb.selection.LinkAddress);
    EXPECT_EQ(sa.air.ResultNote, sb.air.ResultNote);
    EXPECT_TRUE(sa.airResult == sb.airResult);
    EXPECT_TRUE(sa.acousticResult == sb.acousticResult);
    EXPECT_TRUE(a.f().plot() == b.f().plot());
    EXPECT_EQ(a.f().windowHeight(), b.f().windowHeight());
    if (journal)
        EXPECT_EQ(vindral::journal::lines(a.f()), vindral::journal::lines(b.f()));
}

// Reads `from`, applies to a fresh window, compares; then both calculate.
void expectRoundTrip(const QByteArray& catalog, Session& from, bool journal = true)
{
    const vindral::Inputs in = vindral::readInputs(from.f());
    Session to(catalog);
    QString error;
    ASSERT_TRUE(vindral::applyInputs(to.f(), in, &error)) << error.toStdString();
    EXPECT_TRUE(vindral::readInputs(to.f()) == in);
    from.rec.messages.clear();
    expectSameWindow(from, to, journal);
    for (const char* run : {"Cmd_Start", "Cmd_StartAkust"}) {
        from.click(run);
        to.click(run);
        SCOPED_TRACE(run);
        expectSameWindow(from, to, journal);
        ASSERT_EQ(from.rec.messages.size(), to.rec.messages.size());
        for (size_t i = 0; i < from.rec.messages.size(); ++i)
            EXPECT_EQ(from.rec.messages[i].text, to.rec.messages[i].text);
    }
}

} // namespace

// Every model of the demo catalog at every jet-form position it has, with
// every scheme it offers there (or its pressure-loss-only mode), each with
// both panels open.
TEST(Inputs, RoundTripOnEveryDemoModelAndScheme)
{
    const QByteArray demo = demoCatalog();
    Session probe(demo);
    int cases = 0;
    for (const QString& type : probe.c("Cmb_TipVR").items) {
        probe.choose("Cmb_TipVR", type);
        for (const QString& model : probe.c("Cmb_VidVR").items) {
            probe.choose("Cmb_VidVR", model);
            const QStringList sizes = probe.c("Cmb_Tprzmr").items;
            const QString size =
                probe.c("Frm_Tprzmr").visible ? sizes.value(sizes.size() / 2) : QString();
            if (!size.isEmpty())
                probe.choose("Cmb_Tprzmr", size);
            for (const char* position : vindral::groups::kJetFormOptions) {
                if (!probe.c("Frm_RegForm").visible && QString(position) != "Opt_RegForm1")
                    continue;
                if (!probe.c(position).visible)
                    continue;
                probe.click(position);
                QStringList offered;
                for (const char* option : vindral::groups::kSchemeOptions)
                    if (probe.c(option).visible)
                        offered << option;
                if (offered.isEmpty())
                    offered << QString();
                for (const QString& option : offered) {
                    SCOPED_TRACE(
                        (model + " " + size + " " + position + " " + option).toStdString());
                    Session from(demo);
                    from.click("Chk_Akust");
                    from.click("Chk_Log");
                    from.choose("Cmb_TipVR", type);
                    from.choose("Cmb_VidVR", model);
                    if (!size.isEmpty())
                        from.choose("Cmb_Tprzmr", size);
                    from.click(position);
                    if (!option.isEmpty())
                        from.click(option);
                    // The last of each frame: a box and a regulator position
                    // other than the first where the device has them.
                    for (const char* o : {"Opt_KSD3", "Opt_RegRash2"})
                        if (from.c(o).visible && from.c(from.c(o).parent).visible)
                            from.click(o);
                    expectRoundTrip(demo, from);
                    ++cases;
                }
            }
        }
    }
    EXPECT_GT(cases, 40);
}

// A typed number comes back as that number, and the run reads it as it
// would have; a text that is no number in the locale is none, with the
// window's message for the first such box.
TEST(Inputs, TypedNumbersComeBackAsNumbers)
{
    const QByteArray demo = demoCatalog();
    const bool comma = QLocale().decimalPoint() == ",";
    struct Case {
        const char* name;
        const char* box;
        QString text;
        bool number; // in the current locale
    };
    const Case cases[] = {
        {"decimal comma", "TxtBx_Ish_a", "7,5", comma},
        {"decimal point", "TxtBx_Ish_a", "7.5", !comma},
        {"trailing zero", "TxtBx_Ish_h", comma ? "5,0" : "5.0", true},
        {"whole number", "TxtBx_Ish_h", "5", true},
        {"empty flow", "TxtBx_Ish_L", "", false},
        {"blanks around", "TxtBx_Ish_t0", " 25 ", true},
        {"empty room", "TxtBx_Rzmr1", "", false},
        {"distance list", "TxtBx_SpskR", "1,7; 2,2", comma},
        {"same temperatures", "TxtBx_Ish_t0", "22", true},
        {"report title", "Txt_Titl", "Офис, 2 этаж", true},
    };
    Session probe(demo);
    const QString type = probe.c("Cmb_TipVR").items.first();
    probe.choose("Cmb_TipVR", type);
    const QString model = probe.c("Cmb_VidVR").items.first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session from(demo);
        from.click("Chk_Akust");
        from.choose("Cmb_TipVR", type);
        from.choose("Cmb_VidVR", model);
        if (from.c("Frm_Tprzmr").visible)
            from.choose("Cmb_Tprzmr", from.c("Cmb_Tprzmr").items.first());
        from.type(c.box, c.text);
        QString problem;
        vindral::readInputs(from.f(), &problem);
        if (!c.number) {
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        const auto v = vindral::engine::readRegional(c.text);
        const bool asWritten =
            QString(c.box) == "TxtBx_SpskR"
                ? vindral::distanceText(vindral::distanceValues(c.text)) == c.text
                : !v || vindral::inputText(v) == c.text;
        expectRoundTrip(demo, from, asWritten);
        EXPECT_EQ(from.c(c.box).text, c.text);
    }
    // The message names the box as «Считай!» does.
    Session from(demo);
    from.choose("Cmb_TipVR", type);
    from.choose("Cmb_VidVR", model);
    from.type("TxtBx_Ish_hoz", "два");
    QString problem;
    vindral::readInputs(from.f(), &problem);
    EXPECT_TRUE(problem.contains("hоз") && problem.contains("два")) << problem.toStdString();
}

// Typed sizes and an isothermal jet come back too; an entry the catalog does
// not have is refused by name and leaves the window as the rules left it.
TEST(Inputs, TypedSizesIsothermalAndUnknownEntries)
{
    const QByteArray demo = demoCatalog();
    Session probe(demo);
    QString typedType, typedModel;
    for (const QString& type : probe.c("Cmb_TipVR").items) {
        probe.choose("Cmb_TipVR", type);
        for (const QString& model : probe.c("Cmb_VidVR").items) {
            probe.choose("Cmb_VidVR", model);
            if (typedModel.isEmpty() &&
                (probe.c("Frm_Rzmr").visible || probe.c("Frm_Dlina").visible) &&
                probe.c("Frm_VbrShm").visible) {
                typedType = type;
                typedModel = model;
            }
        }
    }
    ASSERT_FALSE(typedModel.isEmpty());
    {
        Session from(demo);
        from.choose("Cmb_TipVR", typedType);
        from.choose("Cmb_VidVR", typedModel);
        // Written with a trailing zero in the locale: the same number comes back.
        for (const char* box : {"TxtBx_A", "TxtBx_B", "TxtBx_Dlina"})
            from.type(box, "600" + QLocale().decimalPoint() + "0");
        from.click("Chk_Iztrm");
        ASSERT_TRUE(from.c("Chk_Iztrm").checked);
        expectRoundTrip(demo, from, false);
    }

    vindral::Inputs in;
    in.type = typedType;
    in.model = "Нет такой модели";
    Session to(demo);
    QString error;
    EXPECT_FALSE(vindral::applyInputs(to.f(), in, &error));
    EXPECT_TRUE(error.contains("Нет такой модели")) << error.toStdString();
    EXPECT_EQ(to.c("Cmb_TipVR").text, typedType);
}

// The runs keep what they showed as values with their kinds, and every reset
// of the results clears them.
TEST(Results, KeepWhatTheRunsShowedWithTheirKinds)
{
    using vindral::DistanceKind;
    using vindral::VelocityKind;
    Window w({listModel("Решетка", "Решетки", {"", "Б", "В", "", "", ""}, {"100x100", "200x100"})});
    w.pickSized("Решетки", "Решетка");
    const auto& air = w.f().state().airResult;

    w.click("Opt_ShV");
    w.type("TxtBx_Ish_a", "20"); // a long module: the reverse flow
    w.click("Cmd_Start");
    ASSERT_TRUE(air);
    EXPECT_EQ(air->scheme, vindral::airdist::Scheme::V);
    EXPECT_EQ(air->velocityKind, VelocityKind::ReverseFlow);
    EXPECT_EQ(air->velocity.text, w.text("TxtBx_Vx"));
    ASSERT_TRUE(air->velocity.value);
    EXPECT_EQ(vindral::numbers::show(*air->velocity.value, 2), air->velocity.text);
    EXPECT_EQ(air->loss.text, w.text("TxtBx_p"));
    EXPECT_FALSE(air->dtxShown); // scheme В shows no excess temperature
    EXPECT_FALSE(air->dtx.value);
    w.type("TxtBx_Ish_a", "5");
    EXPECT_FALSE(air); // typing clears the results
    w.click("Cmd_Start");
    ASSERT_TRUE(air);
    EXPECT_EQ(air->velocityKind, VelocityKind::Jet); // the jet reaches the zone
    ASSERT_EQ(air->notes.size(), 1u);
    EXPECT_EQ(air->notes[0].text, w.rec.messages.back().text);

    w.click("Opt_ShB");
    w.click("Cmd_Start");
    ASSERT_TRUE(air);
    EXPECT_EQ(air->distanceKind, DistanceKind::EntryPoint);
    EXPECT_EQ(air->distanceShown, w.visible("TxtBx_xotr"));
    EXPECT_EQ(air->distance.text, w.text("TxtBx_xotr"));
    EXPECT_TRUE(air->plot);
    EXPECT_TRUE(air->plot == w.f().plot());
    EXPECT_TRUE(air->dtxShown);
    EXPECT_EQ(air->dtx.text, w.text("TxtBx_dtx"));

    w.click("Chk_Akust");
    w.click("Cmd_StartAkust");
    const auto& sound = w.f().state().acousticResult;
    ASSERT_TRUE(sound);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sound->levels[size_t(i)].text, w.c(vindral::groups::kBandLabels[i]).caption);

    // Another size blanks the shown results and their values.
    w.choose("Cmb_Tprzmr", "200x100");
    ASSERT_TRUE(air);
    EXPECT_TRUE(air->velocity.text.isEmpty() && !air->velocity.value && air->loss.text.isEmpty());
    w.type("TxtBx_Rzmr1", "12");
    EXPECT_FALSE(sound);
}

/*
 * compare() takes one engine::Inputs and drives two sides from it: windowChoices() turns the
 * selection into captions for applyInputs(), typeTexts() enters the numbers, and
 * engine::calculate() works on the same structure directly. It checks what is displayed before a
 * run, then clicks Cmd_Start and checks the air part, then clicks Cmd_StartAkust and checks the
 * acoustic part. The order matters, because both clicks act on one window and its state.
 * Differences are gathered as text in one stream, so a failing case reports them together. Base
 * owns the started form whose catalog both sides read, and a new window is made from it for each
 * comparison.
 */
#pragma once
// The engine and a fresh window given the same inputs: what each shows, and
// where the two differ.
//
// The window's «Считай!» and «Расчет акустики» run through the engine too,
// on the selection its own handlers show and the texts read from its boxes.
// So this comparison holds the engine's selection rules to the window's
// handlers and its reading of numbers to the boxes' texts; the numbers, kinds
// and messages themselves are held to fixed expected values by the tests of
// tests/airrun, tests/acousticrun and the scenarios.

#include "harness.h"

#include "catalog/layout.h"
#include "engine/calculation.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/values.h"

#include <QFile>

#include <sstream>

namespace enginetest {

using namespace vindral;
using airdist::Input;

inline QByteArray demoCatalog()
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/data/A/b");
    // EXPECT_TRUE records a failure and goes on, so a file that cannot be opened yields an empty
    // array and the caller continues with that.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A started window whose catalog the fresh windows and the engine share.
struct Base {
    // The directory and the recording are declared before the form, so they are built first and
    // destroyed last: the form is given the path of one and an environment made from the other.
    fixture::ProgramDir dir;
    fixture::Recording rec;
    std::unique_ptr<Form> form;
    explicit Base(const QByteArray& catalog)
    {
        // The pictures and the catalog must be in place before startup() runs, because the form is
        // told only the directory's path.
        dir.addStandardPictures();
        dir.writeCatalog(catalog);
        form = std::make_unique<Form>(dir.path(), fixture::recordingEnvironment(rec));
        EXPECT_TRUE(form->startup(nullptr));
    }
    explicit Base(const std::vector<fixture::Record>& records)
        : Base(fixture::catalogBytes(records))
    {
    }
    const Catalog& catalog() const { return form->catalog(); }
};

inline QString text(const engine::Number& n)
{
    return n.text;
}

// The first shown option whose caption is the position's: the window's
// inputs name options by caption, so two of one caption are one choice.
template <size_t N> int firstOfCaption(const std::array<engine::Option, N>& options, int position)
{
    // Position 0, meaning no choice, and positions past the end pass through unchanged, which also
    // keeps the index position - 1 below in range.
    if (position < 1 || position > int(N))
        return position;
    // Positions count from 1 and k from 0. If options 1 and 3 are both shown with the same
    // caption, position 3 stops at k = 0 and gives 1.
    for (size_t k = 0; k < N; ++k)
        if (options[k].shown && options[k].caption == options[size_t(position - 1)].caption)
            return int(k) + 1;
    // Reached when the option at this position is hidden and no shown option shares its caption.
    return position;
}

// The window's choices for the engine's; the numbers are typed as texts after them.
inline Inputs windowChoices(const Catalog& cat, const engine::Inputs& in)
{
    Inputs w;
    const engine::Selection& s = in.selection;
    // A model number outside 1 to modelCount() leaves type and model empty, so the window gets no
    // model choice.
    if (s.model >= 1 && s.model <= cat.modelCount()) {
        w.type = cat.modelText(layout::kTypeName, s.model);
        w.model = cat.modelText(layout::kModelName, s.model);
    }
    if (s.sizeRow > 0)
        w.size = cat.text(layout::kSizeName, s.sizeRow, s.model);
    // Captions come from the offer for this very selection, so a position is translated with the
    // wording that goes with the chosen model.
    const engine::Offer o = engine::offer(cat, s);
    auto caption = [](const auto& options, int p) {
        // Position 3 reads options[2]; a position outside the array gives an empty caption, which
        // stands for no choice.
        return p >= 1 && p <= int(options.size()) ? options[size_t(p - 1)].caption : QString();
    };
    w.plenum = caption(o.boxes, s.box);
    w.jetForm = caption(o.jetForms, s.jetForm);
    w.flowReg = caption(o.flowRegs, s.flowReg);
    w.scheme = s.scheme;
    w.isothermal = in.isothermal;
    return w;
}

// Every number of the engine's inputs typed into its box as its text, as a user would.
inline void typeTexts(Form& w, const engine::Inputs& in)
{
    auto type = [&w](const char* box, const QString& t) {
        // A box that already holds the text is not typed into again, so boxes whose starting text
        // matches stay untouched.
        if (w.control(box).text != t)
            w.type(box, t);
    };
    type(groups::kSizeA, text(in.selection.sizeA));
    type(groups::kSizeB, text(in.selection.sizeB));
    type(groups::kLength, text(in.selection.length));
    // kSchemeInputs and in.scheme are walked with one index, so both must list the inputs in the
    // same order; otherwise one quantity's text would land in another's box.
    for (int i = 0; i < airdist::kInputCount; ++i)
        type(groups::kSchemeInputs[i].group.box, text(in.scheme[size_t(i)]));
    type(groups::kLossOnlyFlow, text(in.lossOnlyFlow));
    type(groups::kAcousticInputs[0], text(in.roomA));
    type(groups::kAcousticInputs[1], text(in.roomB));
    type(groups::kAcousticInputs[2], text(in.roomH));
    type(groups::kAcousticInputs[3], text(in.deviceCount));
    // The distances are one text holding several values, so they go in whole and not through
    // text().
    type(groups::kAcousticInputs[4], in.distances);
    // A text typed does not touch the switch; the choices set it before.
    if (w.control(ctl::Chk_Iztrm).checked != in.isothermal)
        w.click(ctl::Chk_Iztrm);
}

inline std::string str(const QString& s)
{
    return s.toStdString();
}

inline std::string describe(const std::optional<engine::Refusal>& r)
{
    return r ? str(r->title + ": " + r->text) : std::string("(none)");
}

// The layout must stay the same as in the overload for notes, because compare() checks messages
// against notes by comparing these two strings.
inline std::string describe(const std::vector<Recorder::Message>& m)
{
    std::string s;
    for (const auto& x : m)
        s += "[" + str(x.title + ": " + x.text) + "]";
    return s;
}

inline std::string describe(const std::vector<Note>& m)
{
    std::string s;
    for (const auto& x : m)
        s += "[" + str(x.title + ": " + x.text) + "]";
    return s;
}

inline std::string describe(const Shown& s)
{
    // The text is followed by the number behind it: text "3.5" with value 3.5 prints as
    // "3.5=3.500000". std::to_string gives six decimals, so two values that differ further down
    // print alike.
    return str(s.text) + (s.value ? "=" + std::to_string(*s.value) : std::string("(-)"));
}

inline std::string describe(const AirResult& r)
{
    std::ostringstream o;
    // The two kinds are printed as adjacent numbers, and of the plot only its presence is printed.
    // Results that differ only inside the plot therefore give identical texts here.
    o << "mode " << r.airMode << " loss " << describe(r.loss) << " v " << describe(r.velocity)
      << " dtx " << describe(r.dtx) << " shown " << r.dtxShown << " x " << describe(r.distance)
      << " shown " << r.distanceShown << " kinds " << int(r.velocityKind) << int(r.distanceKind)
      << " notes " << describe(r.notes) << " note «" << str(r.resultNote) << "» plot "
      << r.plot.has_value();
    return o.str();
}

// Runs both; "" when they agree, else what differs.
inline std::string compare(Base& base, const engine::Inputs& in)
{
    std::ostringstream diff;
    fixture::Recording rec;
    // The window and its recording belong to this call alone, so messages and results of one case
    // cannot reach the next.
    const std::unique_ptr<Form> w = Form::fresh(*base.form, fixture::recordingEnvironment(rec));
    Inputs texts = windowChoices(base.catalog(), in);
    // A negative roomType means none is chosen. Otherwise it is an index from 0 into the window's
    // own list, and value() gives an empty text for an index past the end.
    if (in.roomType >= 0)
        texts.roomType = w->control(groups::kRoomType).items.value(in.roomType);
    QString error;
    const bool applied = applyInputs(*w, texts, &error);
    if (applied)
        typeTexts(*w, in);
    // These values stem from an earlier run and are not among the typed texts, so they are put
    // straight into the state, and this must happen before Cmd_Start is clicked.
    w->state().air.JetX = in.JetX;
    w->state().air.Xotr = in.Xotr;
    w->state().air.distanceKind = in.distanceKind;

    const engine::Outcome e = engine::calculate(base.catalog(), in);
    if (!applied) {
        // When the window rejects the selection, the engine must refuse with the same text.
        // Nothing was typed in that case, so the comparison ends here.
        if (!e.air.refusal || e.air.refusal->text != error)
            diff << "selection: window «" << str(error) << "», engine " << describe(e.air.refusal);
        return diff.str();
    }
    // The frames, options and schemes the rules show (a window without a
    // model shows its design, which no rule has touched).
    const engine::Offer shown = engine::offer(base.catalog(), in.selection, in.isothermal);
    auto frame = [&](const char* name, bool engineShows) {
        // Only the window's value is printed, because the engine's is then the opposite.
        if (w->control(name).visible != engineShows)
            diff << name << " shown: window " << w->control(name).visible << "\n";
    };
    if (shown.modelChosen)
        frame(ctl::Frm_KSD, shown.boxFrame);
    if (shown.modelChosen) {
        frame(ctl::Frm_RegForm, shown.jetFormFrame);
        frame(ctl::Frm_RegRash, shown.flowRegFrame);
    }
    auto options = [&](const char* const* names, const auto& engineOptions, bool frameShown) {
        if (!frameShown)
            return;
        // The names arrive as a bare pointer without a length, so each list must have at least as
        // many entries as the engine's array.
        for (size_t k = 0; k < engineOptions.size(); ++k) {
            const Control& c = w->control(names[k]);
            // Captions are compared only for visible options; a hidden option may hold any caption
            // without counting as a difference.
            if (c.visible != engineOptions[k].shown ||
                (c.visible && c.caption != engineOptions[k].caption))
                diff << names[k] << ": window «" << str(c.caption) << "» " << c.visible
                     << ", engine «" << str(engineOptions[k].caption) << "» "
                     << engineOptions[k].shown << "\n";
        }
    };
    options(groups::kPlenumOptions, shown.boxes, shown.boxFrame);
    options(groups::kJetFormOptions, shown.jetForms, shown.jetFormFrame);
    options(groups::kFlowRegOptions, shown.flowRegs, shown.flowRegFrame);
    if (shown.flowRegFrame && w->control(ctl::Frm_RegRash).caption != shown.flowRegFrameCaption)
        diff << "Frm_RegRash caption differs\n";
    // Visibility is checked only with a model chosen, but the checked state is compared
    // regardless. With no scheme chosen, shown.scheme equals none of them, so no option may be
    // checked.
    for (airdist::Scheme sc : airdist::kSchemes)
        if ((shown.modelChosen &&
             w->control(groups::schemeOption(sc)).visible != shown.schemesShown[size_t(sc)]) ||
            w->control(groups::schemeOption(sc)).checked != (shown.scheme == sc))
            diff << "scheme option " << int(sc) << " differs\n";
    // The window keeps this flag as a float, and 1.0 is represented exactly, so testing for
    // equality is reliable.
    if ((w->state().selection.SchemesOffered == 1.0f) != shown.airMode)
        diff << "air mode differs\n";

    // Messages recorded while the inputs were entered are dropped, so that what follows counts
    // only those of the click.
    rec.messages.clear();
    w->click(ctl::Cmd_Start);
    const std::vector<Recorder::Message> airMessages = rec.messages;
    const engine::AirOutcome& a = e.air;
    if (a.refusal) {
        // A refusal must show as exactly one message; a second one is a difference even if the
        // first matches.
        if (airMessages.size() != 1 || airMessages[0].title != a.refusal->title ||
            airMessages[0].text != a.refusal->text)
            diff << "air refusal: window " << describe(airMessages) << ", engine "
                 << describe(a.refusal) << "\n";
        if (w->state().airResult)
            diff << "window has an air result after the refusal\n";
    } else {
        const std::optional<AirResult>& r = w->state().airResult;
        if (!r)
            diff << "air: window refused " << describe(airMessages) << ", engine "
                 << describe(a.result) << "\n";
        else if (!(*r == a.result))
            diff << "air: window " << describe(*r) << "\n     engine " << describe(a.result)
                 << "\n";
        if (describe(airMessages) != describe(a.result.notes))
            diff << "notes: window " << describe(airMessages) << ", engine "
                 << describe(a.result.notes) << "\n";
        // From here the offer is the one the run returned, not the one asked for before the click,
        // because a run can change what is shown, such as the distance group.
        const engine::Offer& o = a.shown;
        auto expect = [&](const char* what, const QString& window, const QString& engine) {
            if (window != engine)
                diff << what << ": window «" << str(window) << "», engine «" << str(engine)
                     << "»\n";
        };
        expect("Lbl_Vx", w->control(ctl::Lbl_Vx).caption, o.vxCaption);
        expect("TxtBx_Vx tip", w->control(ctl::TxtBx_Vx).tooltip, o.vxTooltip);
        expect("Lbl_xotr", w->control(ctl::Lbl_xotr).caption, o.xotrCaption);
        expect("TxtBx_xotr tip", w->control(ctl::TxtBx_xotr).tooltip, o.xotrTooltip);
        // The engine names the picture without its folder, so "jpg/" is added. A window without a
        // picture counts as an empty text, which cannot match.
        if (o.airMode)
            expect("Img_Sh", w->control(ctl::Img_Sh).picture.value_or(""),
                   "jpg/" + o.schemePicture);
        if (a.rewrite)
            expect("rewritten box", w->control(groups::inputBox(a.rewrite->input)).text,
                   a.rewrite->text);
        // The floats are compared without a tolerance, so both sides must arrive at exactly the
        // same value.
        if (w->state().air.JetX != a.JetX || w->state().air.Xotr != a.Xotr)
            diff << "JetX/Xotr: window " << w->state().air.JetX << "/" << w->state().air.Xotr
                 << ", engine " << a.JetX << "/" << a.Xotr << "\n";
        if (w->control(ctl::TxtBx_xotr).visible != o.distanceShown)
            diff << "distance group shown differs\n";
    }
    // This stands outside the branches above, so the switch is compared after a refusal as well as
    // after a result.
    if (w->control(ctl::Chk_Iztrm).checked != a.shown.isothermal)
        diff << "isothermal box differs\n";
    for (int i = 0; i < airdist::kInputCount; ++i)
        if (a.shown.modelChosen &&
            w->control(groups::kSchemeInputs[i].group.box).visible != a.shown.inputShown[size_t(i)])
            diff << "input " << i << " shown differs\n";

    // The air run's messages are dropped, since below any recorded message at all counts as a
    // refusal of the acoustic run.
    rec.messages.clear();
    w->click(ctl::Cmd_StartAkust);
    const engine::AcousticOutcome& c = *e.acoustic;
    if (c.refusal) {
        if (rec.messages.size() != 1 || rec.messages[0].title != c.refusal->title ||
            rec.messages[0].text != c.refusal->text)
            diff << "acoustic refusal: window " << describe(rec.messages) << ", engine "
                 << describe(c.refusal) << "\n";
    } else {
        const std::optional<AcousticResult>& r = w->state().acousticResult;
        if (!r || !rec.messages.empty())
            diff << "acoustic: window refused " << describe(rec.messages) << "\n";
        else if (!(*r == c.result)) {
            diff << "acoustic levels differ:";
            // Each pair is window/engine. The kinds of the levels are not printed, so pairs that
            // look alike point to a difference elsewhere in the result.
            for (size_t k = 0; k < 9; ++k)
                diff << " " << describe(r->levels[k]) << "/" << describe(c.result.levels[k]);
            diff << "\n";
        }
    }
    return diff.str();
}

} // namespace enginetest

// The window only writes what the engine's outcome says.
#include "airrun/paint.h"

#include "airrun/airrun.h"
#include "airrun/inputs.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/statusline.h"

namespace vindral::airrun {

using groups::Result;

namespace {

// The module variable of a scheme input the stage may correct.
float* moduleValue(AirState& air, airdist::Input input)
{
    // The pointer leads into the caller's AirState, so writing through it changes the window's
    // state directly. Callers must test for null.
    switch (input) {
    case airdist::Input::A:
        return &air.Ish_a;
    case airdist::Input::B:
        return &air.Ish_b;
    case airdist::Input::H:
        return &air.Ish_h;
    case airdist::Input::H0:
        return &air.Ish_h0;
    case airdist::Input::Hoz:
        return &air.Ish_hoz;
    default:
        return nullptr; // held converted (L0, temperatures) or not held (α)
    }
}

void setCaption(Window& w, const char* label, const QString& caption)
{
    if (w.control(label).caption != caption)
        w.setCaption(label, caption);
}

void setTooltip(Window& w, const char* box, const QString& tooltip)
{
    if (w.control(box).tooltip != tooltip)
        w.setTooltip(box, tooltip);
}

void setText(Window& w, const char* box, const QString& text)
{
    if (w.control(box).text != text)
        w.setText(box, text);
}

} // namespace

// The Ish_ values are the run's converted inputs. closingStage later takes Ish_dt0 from here, so
// this has to be called before it for the same run.
void keepModuleState(Window& w, const airdist::StageInput& base)
{
    AirState& air = w.state().air;
    air.Ish_a = base.a;
    air.Ish_b = base.b;
    air.Ish_h = base.h;
    air.Ish_h0 = base.h0;
    air.Ish_hoz = base.hoz;
    air.Ish_Toz = base.Toz;
    air.Ish_dt0 = base.dt0;
    air.ResultNote = "";
}

void paintStage(Window& w, const engine::AirOutcome& a)
{
    const engine::Offer& o = a.shown;
    const AirResult& r = a.result;
    AirState& air = w.state().air;
    // Every note goes both to the status line and to a message, with the same title and text.
    auto say = [&w](const Note& n) {
        statusline::note(w, n.title, n.text);
        w.message(n.title, n.text);
    };

    if (a.pictureSet)
        w.loadPicture(ctl::Img_Sh, o.schemePicture);
    const groups::Group& xotr = groups::result(Result::Xotr).group;
    const groups::Group& vx = groups::result(Result::Vx).group;
    setCaption(w, xotr.caption, o.xotrCaption);
    setTooltip(w, xotr.box, o.xotrTooltip);
    setCaption(w, vx.caption, o.vxCaption);
    setTooltip(w, vx.box, o.vxTooltip);
    // Stored because shownOffer reads both kinds back the next time it describes the window.
    air.distanceKind = o.distanceKind;
    air.velocityKind = o.velocityKind;
    // Clamped so the two note loops split the list without overrunning it: a count of 5 with 2
    // notes gives early = 2, and the second loop shows nothing.
    const size_t early = std::min(r.notes.size(), size_t(a.notesBeforeResults));
    for (size_t k = 0; k < early; ++k)
        say(r.notes[k]);
    if (a.rewrite) {
        // As typed: the change handler clears the results before they are written.
        w.typeText(groups::inputBox(a.rewrite->input), a.rewrite->text);
        // Keeps the stored number in step with the rewritten box. Inputs without a matching
        // variable give null and only their text changes.
        if (float* v = moduleValue(air, a.rewrite->input))
            *v = a.rewrite->value;
    }
    // The next calculation reads both back as its starting values, through calculationInputs or
    // applyStage.
    air.JetX = a.JetX;
    air.Xotr = a.Xotr;
    if (w.control(xotr.box).visible != o.distanceShown)
        w.setGroup(xotr.box, o.distanceShown);
    // A box the stage left alone shows what it showed: the engine kept it.
    setText(w, groups::resultBox(Result::Xotr), r.distance.text);
    setText(w, groups::resultBox(Result::Dtx), r.dtx.text);
    setText(w, groups::resultBox(Result::P), r.loss.text);
    setText(w, groups::resultBox(Result::Vx), r.velocity.text);
    // When nothing was drawn, the picture box and its plot are left as they are.
    if (a.plotDrawn) {
        w.show(ctl::PicBx_Gr, true);
        w.setPlot(r.plot);
    }
    for (size_t k = early; k < r.notes.size(); ++k)
        say(r.notes[k]);
    // Set after typeText, whose change handler clears results; stored earlier, the note and the
    // kept result could be lost to it. closingStage picks airResult up from here.
    air.ResultNote = r.resultNote;
    w.state().airResult = r;
}

// Starts from what the window shows now, lets the engine change that, and paints the outcome. The
// fields the engine leaves alone therefore compare equal to the window's and are not written
// again.
bool applyStage(Window& w, airdist::Scheme scheme, const airdist::StageOutput& out)
{
    engine::AirOutcome a;
    a.shown = shownOffer(w);
    a.JetX = w.state().air.JetX;
    a.Xotr = w.state().air.Xotr;
    // On a refusal nothing is painted, so the boxes and the kept result stay as they were. The
    // refusal is read without a test, so the engine must set it whenever it returns false.
    if (!engine::applyStage(scheme, out, w.state().airResult, a)) {
        statusline::refusal(w, a.refusal->title, a.refusal->text);
        w.message(a.refusal->title, a.refusal->text);
        return false;
    }
    paintStage(w, a);
    return true;
}

} // namespace vindral::airrun

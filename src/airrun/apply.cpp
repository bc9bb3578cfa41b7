// Applying a stage's output: the window only writes what the stage returned.
#include "airrun/airrun.h"

#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "form/statusline.h"

namespace vindral::airrun {

using groups::Result;

namespace {

// The module variable of a scheme input the stage may correct.
float* moduleValue(AirState& air, airdist::Input input)
{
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

// Writes a value into its result box as the window shows it.
void writeResult(Window& w, Result r, Shown* shown, const std::optional<double>& value)
{
    if (!value)
        return;
    const int decimals = groups::result(r).decimals;
    *shown = Shown{numbers::roundHalfEven(*value, decimals), numbers::show(*value, decimals)};
    w.setText(groups::resultBox(r), shown->text);
}

} // namespace

bool applyStage(Window& w, airdist::Scheme scheme, const airdist::StageOutput& out)
{
    const QString title = QString("Схема ") + airdist::info(scheme).letter;
    if (const std::optional<QString> refusal = stageRefusal(out)) {
        statusline::refusal(w, title, *refusal);
        w.message(title, *refusal);
        return false;
    }
    AirState& air = w.state().air;
    std::vector<Note> notes;
    auto say = [&](const airdist::StageMessage& m) {
        if (m.keep)
            air.ResultNote = m.text;
        statusline::note(w, title, m.text);
        notes.push_back({title, m.text});
        w.message(title, m.text);
    };

    if (out.picture)
        w.loadPicture(ctl::Img_Sh, *out.picture);
    const groups::Group& xotr = groups::result(Result::Xotr).group;
    const groups::Group& vx = groups::result(Result::Vx).group;
    if (out.xotrCaption)
        w.setCaption(xotr.caption, *out.xotrCaption);
    if (out.xotrTooltip)
        w.setTooltip(xotr.box, *out.xotrTooltip);
    if (out.vxCaption)
        w.setCaption(vx.caption, *out.vxCaption);
    if (out.vxTooltip)
        w.setTooltip(vx.box, *out.vxTooltip);
    if (out.distanceKind)
        air.distanceKind = *out.distanceKind;
    if (out.velocityKind)
        air.velocityKind = *out.velocityKind;
    for (const airdist::StageMessage& m : out.messages)
        if (m.beforeResults)
            say(m);
    if (out.rewrite) {
        // As typed: the change handler clears the results before they are written.
        w.typeText(groups::inputBox(out.rewrite->input), numbers::plain(out.rewrite->value));
        if (float* v = moduleValue(air, out.rewrite->input))
            *v = out.rewrite->value;
    }
    if (out.JetX)
        air.JetX = *out.JetX;
    if (out.Xotr)
        air.Xotr = *out.Xotr;

    // A box the stage leaves alone keeps what an earlier run of the same
    // inputs wrote there (or stays blank after a reset), and so does its value.
    std::optional<AirResult>& kept = w.state().airResult;
    AirResult r = kept && kept->airMode ? *kept : AirResult{};
    r.airMode = true;
    r.scheme = scheme;
    r.velocityKind = air.velocityKind;
    r.distanceKind = air.distanceKind;
    // A stage that names the distance also decides whether it is shown: a size
    // choice blanks the box but keeps the group as an earlier run showed it.
    if (out.showDistance || out.xotrCaption) {
        w.setGroup(groups::resultBox(Result::Xotr), out.showDistance);
        r.distanceShown = out.showDistance;
    }
    writeResult(w, Result::Xotr, &r.distance, out.xotr);
    writeResult(w, Result::Dtx, &r.dtx, out.dtx);
    writeResult(w, Result::P, &r.loss, out.p);
    writeResult(w, Result::Vx, &r.velocity, out.vx);
    if (out.plot) {
        w.show(ctl::PicBx_Gr, true);
        w.setPlot(*out.plot);
        r.plot = *out.plot;
    }
    for (const airdist::StageMessage& m : out.messages)
        if (!m.beforeResults)
            say(m);
    r.notes = notes;
    r.resultNote = air.ResultNote;
    kept = r;
    return true;
}

} // namespace vindral::airrun

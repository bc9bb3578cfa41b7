// Scheme input panels, the isothermal switch and the result resets.
#include "panels/panels.h"

#include "form/statusline.h"

#include "form/groups.h"
#include "form/names.h"

namespace vindral {

using airdist::Input;
using airdist::Scheme;
using groups::Result;

namespace {

// Inputs in panel order (a, b, h, h0, hоз, α, L0, tоз, t0), then Chk_Iztrm;
// one row per scheme, 'S' shown, 'H' hidden.
const char* const kPanels[airdist::kSchemeCount] = {
    "SHSHSHSSSS", // А
    "SSSSSSSSSS", // Б
    "SSSSSHSHHH", // В
    "HHSSSHSSSS", // Г
    "SSSSSHSSSS", // Д
    "SSSHSHSSSS", // Ж
};

const QString kVxTip =
    "Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с";

} // namespace

// Gives the first checked option in the order of kSchemes, or nothing when none is checked.
std::optional<Scheme> selectedScheme(const Window& w)
{
    for (Scheme s : airdist::kSchemes)
        if (w.control(groups::schemeOption(s)).checked)
            return s;
    return std::nullopt;
}

void IshSh(Window& w, Scheme scheme)
{
    // Must come first: it may show the temperature inputs, and the table row then has the last
    // word on them. The row marked В, «SSSSSHSHHH», hides α, both temperatures and, by its tenth
    // character, the isothermal switch.
    SkrTemp(w);
    const char* row = kPanels[int(scheme)];
    for (int i = 0; i < airdist::kInputCount; ++i)
        w.setGroup(groups::kSchemeInputs[i].group.box, row[i] == 'S');
    w.show(ctl::Chk_Iztrm, row[airdist::kInputCount] == 'S');
    const groups::Group& vx = groups::result(Result::Vx).group;
    if (scheme == Scheme::V) {
        // The table has no place for Dtx, and SkrTemp shows it while the switch is off, so it has
        // to be hidden after that call.
        w.setGroup(groups::resultBox(Result::Dtx), false);
        w.setCaption(vx.caption, "Vобр =");
        w.state().air.velocityKind = VelocityKind::ReverseFlow;
        w.setTooltip(vx.box, "Максимальная скорость воздуха в обратном потоке, м/с");
    } else {
        // Takes back what scheme V changed; caption, velocity kind and tooltip must switch
        // together.
        w.setCaption(vx.caption, "Vx  =");
        w.state().air.velocityKind = VelocityKind::Jet;
        w.setTooltip(vx.box, kVxTip);
    }
}

void schemeChosen(Window& w, Scheme scheme)
{
    w.loadPicture(ctl::Img_Sh, airdist::info(scheme).picture);
    IshSh(w, scheme);
    ResetResult(w);
    // Choosing B leaves the picture box as it is; it is not shown from here.
    if (scheme != Scheme::B)
        w.show(ctl::PicBx_Gr, false);
    w.setChecked(ctl::Chk_Iztrm, false);
}

// Xotr is only hidden here: clearing the switch brings back the temperatures and Dtx, but not
// Xotr.
void SkrTemp(Window& w)
{
    const bool iso = w.control(ctl::Chk_Iztrm).checked;
    w.setGroup(groups::inputBox(Input::Toz), !iso);
    w.setGroup(groups::inputBox(Input::T0), !iso);
    w.setGroup(groups::resultBox(Result::Dtx), !iso);
    if (iso)
        w.setGroup(groups::resultBox(Result::Xotr), false);
}

void isothermalClicked(Window& w)
{
    // Results of the other mode no longer match the switch, so they are cleared after the groups
    // are set.
    SkrTemp(w);
    ResetResult(w);
}

// Empties the stored result along with the boxes, so that state and display agree;
// Workbench::calculate reads an empty box as no result. Acoustic results stay until ResetResultAk.
void ResetResult(Window& w)
{
    statusline::reset(w);
    for (const groups::ResultGroup& r : groups::kResults)
        w.setText(r.group.box, "");
    w.setText(groups::kLossOnlyResult, "");
    w.setGroup(groups::resultBox(Result::Xotr), false);
    w.state().airResult.reset();
    if (w.control(ctl::Chk_Iztrm).checked)
        w.setGroup(groups::resultBox(Result::Dtx), false);
}

void ResetResultAk(Window& w)
{
    statusline::reset(w);
    for (const char* label : groups::kBandLabels)
        w.setCaption(label, "");
    w.state().acousticResult.reset();
}

void SkrVbrShm(Window& w)
{
    // Only the exact value 1 brings up the scheme frames. The two sets take opposite flags, so
    // they are not shown together.
    const bool on = w.state().selection.SchemesOffered == 1.0f;
    w.show(ctl::Frm_VbrShm, on);
    w.show(ctl::Frm_rez, on);
    w.show(ctl::Frm_rezBS, !on);
    w.show(ctl::Frm_IshBS, !on);
    w.show(ctl::TxtBx_Anons, !on);
}

} // namespace vindral

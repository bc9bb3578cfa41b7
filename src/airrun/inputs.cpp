/*
 * Copies the window's controls and state into plain structures for the engine, and turns a
 * refusal's field back into the name of a box. One structure carries the typed numbers and the
 * other what is visible and chosen; both take the scheme from selectedScheme and count option
 * positions with the same helper, so the positions agree between them. Everything takes the window
 * as const, so reading can be repeated without changing what the user sees.
 */
#include "airrun/inputs.h"

#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "panels/panels.h"

#include <algorithm>

namespace vindral::airrun {

using engine::Number;

namespace {

Number typed(const Window& w, const char* box)
{
    return Number::typed(w.control(box).text);
}

// The checked option of a group, position 1 first; 0 when none is checked.
template <size_t N> int checkedOf(const Window& w, const char* const (&options)[N])
{
    // The first checked option wins. For example, when only the third is checked the loop stops at
    // k = 2 and returns 3, which leaves 0 free to mean no choice.
    for (size_t k = 0; k < N; ++k)
        if (w.control(options[k]).checked)
            return int(k) + 1;
    return 0;
}

} // namespace

engine::Inputs calculationInputs(const Window& w)
{
    const SelectionState& sel = w.state().selection;
    engine::Inputs in;
    engine::Selection& s = in.selection;
    s.model = sel.modelChosen ? sel.ModelIndex : 0;
    // The list decides whether a size is chosen: with nothing selected the row is 0, even if
    // SizeIndex still holds a number. Catalog lookups at row 0 read as "" or 0.
    s.sizeRow = w.control(ctl::Cmb_Tprzmr).selected >= 0 ? sel.SizeIndex : 0;
    s.sizeA = typed(w, groups::kSizeA);
    s.sizeB = typed(w, groups::kSizeB);
    s.length = typed(w, groups::kLength);
    s.box = checkedOf(w, groups::kPlenumOptions);
    s.jetForm = checkedOf(w, groups::kJetFormOptions);
    s.flowReg = checkedOf(w, groups::kFlowRegOptions);
    s.scheme = selectedScheme(w);
    // Each value is stored at its position in kSchemeInputs; shownOffer fills inputShown by the
    // same index, so entry i means the same input in both.
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.scheme[size_t(i)] = typed(w, groups::kSchemeInputs[i].group.box);
    in.lossOnlyFlow = typed(w, groups::kLossOnlyFlow);
    in.isothermal = w.control(ctl::Chk_Iztrm).checked;
    in.roomA = typed(w, groups::kAcousticInputs[0]);
    in.roomB = typed(w, groups::kAcousticInputs[1]);
    in.roomH = typed(w, groups::kAcousticInputs[2]);
    in.deviceCount = typed(w, ctl::TxtBx_NVR);
    in.roomType = w.control(groups::kRoomType).selected;
    in.distances = w.control(ctl::TxtBx_SpskR).text;
    // These last values come from the state, not from boxes: paintStage stored them there on an
    // earlier run.
    in.JetX = w.state().air.JetX;
    in.Xotr = w.state().air.Xotr;
    in.shownBefore = w.state().airResult;
    return in;
}

engine::Offer shownOffer(const Window& w)
{
    const SelectionState& sel = w.state().selection;
    engine::Offer o;
    // Both the flag and a positive index are required, since model numbers start at 1. Otherwise
    // entry keeps its default and the catalog is not asked.
    o.modelChosen = sel.modelChosen && sel.ModelIndex > 0;
    if (o.modelChosen)
        o.entry = sizeEntry(w.catalog(), sel.ModelIndex);
    o.sizeRow = sel.SizeIndex;
    o.boxFrame = w.control(ctl::Frm_KSD).visible;
    o.jetFormFrame = w.control(ctl::Frm_RegForm).visible;
    o.flowRegFrame = w.control(ctl::Frm_RegRash).visible;
    o.airMode = sel.SchemesOffered == 1.0f;
    o.boxChosen = checkedOf(w, groups::kPlenumOptions);
    // No checked jet form counts as position 1 here: 0 becomes 1, while 3 stays 3.
    // calculationInputs passes the plain 0 instead, so the two structures can differ on this
    // point.
    o.jetFormChosen = std::max(1, checkedOf(w, groups::kJetFormOptions));
    o.flowRegChosen = checkedOf(w, groups::kFlowRegOptions);
    o.scheme = selectedScheme(w);
    for (int i = 0; i < airdist::kInputCount; ++i)
        o.inputShown[size_t(i)] = w.control(groups::kSchemeInputs[i].group.box).visible;
    o.isothermalShown = w.control(ctl::Chk_Iztrm).visible;
    o.isothermal = w.control(ctl::Chk_Iztrm).checked;
    o.dtxShown = w.control(groups::resultBox(groups::Result::Dtx)).visible;
    o.distanceShown = w.control(groups::resultBox(groups::Result::Xotr)).visible;
    const groups::Group& vx = groups::result(groups::Result::Vx).group;
    const groups::Group& xotr = groups::result(groups::Result::Xotr).group;
    // The caption is read from the group's label but the tooltip from its box; paintStage writes
    // them back to the same two controls.
    o.vxCaption = w.control(vx.caption).caption;
    o.vxTooltip = w.control(vx.box).tooltip;
    o.xotrCaption = w.control(xotr.caption).caption;
    o.xotrTooltip = w.control(xotr.box).tooltip;
    o.velocityKind = w.state().air.velocityKind;
    o.distanceKind = w.state().air.distanceKind;
    return o;
}

QString fieldBox(const engine::Refusal& r)
{
    using engine::Field;
    switch (r.field) {
    case Field::SchemeInput:
        return groups::inputBox(r.input);
    case Field::LossOnlyFlow:
        return groups::kLossOnlyFlow;
    case Field::SizeA:
        return groups::kSizeA;
    case Field::SizeB:
        return groups::kSizeB;
    case Field::Length:
        return groups::kLength;
    case Field::RoomA:
        return groups::kAcousticInputs[0];
    case Field::RoomB:
        return groups::kAcousticInputs[1];
    case Field::RoomH:
        return groups::kAcousticInputs[2];
    case Field::DeviceCount:
        return ctl::TxtBx_NVR;
    // These two name no single box, so they fall through to the empty string. Without a default
    // label, a compiler with switch warnings can point out a newly added field.
    case Field::None:
    case Field::Selection:
        break;
    }
    return {};
}

} // namespace vindral::airrun

/*
 * Runs the size table against the window. listSizes checks the model and lists the rows, calculate
 * fills them from the window's inputs and what its last run left, and choose carries a picked row
 * back into the controls. Listing and calculating leave the window as it is; choose is the step
 * that changes it. Refusals are returned in the table, so callers check them before using its
 * rows.
 */
#include "sizes/sizes.h"

#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "panels/panels.h"

namespace vindral::sizes {

Request defaultRequest(const Window& w)
{
    return defaultRequest(readInputs(w));
}

Table listSizes(const Window& w, const Request& request)
{
    const SelectionState& sel = w.state().selection;
    Table t;
    // Both tests are needed: choosing just a type already sets ModelIndex, and a failed model
    // lookup gives no usable record.
    if (!sel.modelChosen || sel.ModelIndex <= 0) {
        t.refusal = "Воздухораспределитель не выбран. Выберите тип и модель "
                    "воздухораспределителя.";
        return t;
    }
    t.entry = sizeEntry(w.catalog(), sel.ModelIndex);
    t.model = w.control(ctl::Cmb_VidVR).text;
    const std::optional<airdist::Scheme> scheme = selectedScheme(w);
    // The letter needs both an offered scheme and a selected one; otherwise the table shows a
    // dash.
    t.scheme = sel.SchemesOffered == 1.0f && scheme ? airdist::info(*scheme).letter : "-";

    // The rows to calculate: their sizes only.
    listRows(t, w.control(ctl::Cmb_Tprzmr).items, readInputs(w), sel.SchemesOffered == 1.0f,
             request);
    return t;
}

namespace {

// The boxes' texts where a row takes the window's own: a text that is no
// number is refused, quoted, as the window's run refuses it.
void typedFromWindow(const Window& w, engine::Inputs& e, bool counted)
{
    using airdist::Input;
    auto typed = [&w](const char* box) { return engine::Number::typed(w.control(box).text); };
    for (int i = 0; i < airdist::kInputCount; ++i) {
        const Input input = Input(i);
        // A counted row has its own module and flow per device; taking the window's texts here
        // would undo them.
        if (counted && (input == Input::A || input == Input::B || input == Input::L0))
            continue;
        e.scheme[size_t(i)] = typed(groups::inputBox(input));
    }
    e.roomA = typed(ctl::TxtBx_Rzmr1);
    e.roomB = typed(ctl::TxtBx_Rzmr2);
    e.roomH = typed(ctl::TxtBx_Rzmr3);
    // Flow, count and distances below also belong to the counted row, while the room sizes above
    // are the same for every count.
    if (counted)
        return;
    e.lossOnlyFlow = typed(groups::kLossOnlyFlow);
    e.deviceCount = typed(ctl::TxtBx_NVR);
    e.distances = w.control(ctl::TxtBx_SpskR).text;
}

} // namespace

Table calculate(const Form& w, const Request& request, const Limits& limits)
{
    Table t = listSizes(w, request);
    // A refused table goes back as it is, with no row calculated.
    if (t.refusal)
        return t;
    // The window's inputs as typed, and what its last run left: the real
    // window stays untouched.
    const AirState& air = w.state().air;
    // The callback holds w by reference and overwrites a row's inputs with the typed texts,
    // leaving out what a counted row sets itself.
    calculateRows(w.catalog(), t, readInputs(w), w.state().selection.SchemesOffered == 1.0f,
                  {air.JetX, air.Xotr, air.distanceKind}, limits,
                  [&w](engine::Inputs& e, bool counted) { typedFromWindow(w, e, counted); });
    return t;
}

void choose(Form& w, const Row& row)
{
    // A count of 0 marks a row that varies just the size, so the other inputs stay as typed.
    if (row.count > 0) {
        QString why;
        const Inputs in = readInputs(w);
        const bool airMode = w.state().selection.SchemesOffered == 1.0f;
        // If the room cannot be planned, the reason is dropped and the size alone is chosen.
        if (const std::optional<RoomPlan> plan = roomPlan(in, airMode, &why)) {
            // Everything is worked out before the first box is typed. Reading the plan again
            // midway would mix old and new inputs: with 500 × 4 going to 400 × 5, a new L0 beside
            // the old count would make the room flow 1600 instead of 2000.
            const Inputs counted = withCount(in, *plan, row.count);
            using airdist::Input;
            // A box is retyped only where the value differs, so an unchanged input keeps the text
            // the user gave it.
            for (Input i : {Input::A, Input::B, Input::L0})
                if (counted.schemeInputs[size_t(i)] != in.schemeInputs[size_t(i)])
                    w.type(groups::inputBox(i), inputText(counted.schemeInputs[size_t(i)]));
            if (counted.lossOnlyFlow != in.lossOnlyFlow)
                w.type(ctl::TxtBx_L_BS, inputText(counted.lossOnlyFlow));
            if (counted.deviceCount != in.deviceCount)
                w.type(ctl::TxtBx_NVR, inputText(counted.deviceCount));
            if (counted.distances != in.distances)
                w.type(ctl::TxtBx_SpskR, distanceText(counted.distances));
        }
    }
    // The size goes in last, after the inputs that belong to the count.
    const SizeEntry entry = sizeEntry(w.catalog(), w.state().selection.ModelIndex);
    // How the model takes its size decides which controls are used: one list entry, two boxes or
    // one length.
    switch (entry) {
    case SizeEntry::List:
        w.choose(ctl::Cmb_Tprzmr, row.size);
        break;
    case SizeEntry::WidthHeight:
        w.type(groups::kSizeA, row.a);
        w.type(groups::kSizeB, row.b);
        break;
    case SizeEntry::Length:
        w.type(groups::kLength, row.length);
        break;
    }
}

} // namespace vindral::sizes

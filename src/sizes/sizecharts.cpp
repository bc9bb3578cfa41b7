/*
 * Carries the window's state over to the selection charts. engineInputs turns control texts and
 * stored state into engine values, and chartRequest combines them with the listed sizes and the
 * norm check. chart calculates from that request, and reportParagraphs wraps the outcome for a
 * report. A refusal travels inside the chart, so a caller gets a chart object either way. The
 * window is read through const references throughout.
 */
#include "sizes/sizecharts.h"

#include "sizing/charts.h"
#include "sizing/counts.h"

#include "form/groups.h"
#include "form/names.h"
#include "form/values.h"
#include "normcheck/normcheck.h"

namespace vindral::sizes {

namespace {

using engine::Number;

} // namespace

engine::Inputs engineInputs(const Window& w)
{
    const Inputs in = readInputs(w);
    engine::Inputs e;
    const SelectionState& sel = w.state().selection;
    // ModelIndex may already hold a record when only the type is chosen, so modelChosen decides; 0
    // means no model.
    e.selection.model = sel.modelChosen ? sel.ModelIndex : 0;
    // SizeIndex is 1 before any size is picked, so the list's text has to tell whether there is a
    // choice. Typed sizes leave that text empty and get row 0.
    e.selection.sizeRow = w.control(ctl::Cmb_Tprzmr).text.isEmpty() ? 0 : sel.SizeIndex;
    // The boxes' texts as typed: the engine quotes them in its messages.
    auto typed = [&w](const char* box) { return Number::typed(w.control(box).text); };
    e.selection.sizeA = typed(groups::kSizeA);
    e.selection.sizeB = typed(groups::kSizeB);
    e.selection.length = typed(groups::kLength);
    e.selection.scheme = in.scheme;
    for (int i = 0; i < airdist::kInputCount; ++i)
        e.scheme[size_t(i)] = typed(groups::inputBox(airdist::Input(i)));
    e.lossOnlyFlow = typed(groups::kLossOnlyFlow);
    e.isothermal = in.isothermal;
    e.roomA = typed(ctl::TxtBx_Rzmr1);
    e.roomB = typed(ctl::TxtBx_Rzmr2);
    e.roomH = typed(ctl::TxtBx_Rzmr3);
    // indexOf gives -1 when the list does not contain the room type.
    e.roomType = int(w.control(groups::kRoomType).items.indexOf(in.roomType));
    e.deviceCount = typed(ctl::TxtBx_NVR);
    e.distances = w.control(ctl::TxtBx_SpskR).text;
    e.JetX = w.state().air.JetX;
    e.Xotr = w.state().air.Xotr;
    // The options as captions: each size shows its own.
    const engine::Offer o = engine::offer(w.catalog(), e.selection, e.isothermal);
    // The offer above was made from the model, size and scheme, with the option positions still
    // unset. Each caption is now looked up in it, and a caption the size does not offer becomes 0.
    e.selection.box = std::max(0, positionOf(o.boxes, o.boxFrame, in.plenum));
    e.selection.jetForm = std::max(0, positionOf(o.jetForms, o.jetFormFrame, in.jetForm));
    e.selection.flowReg = std::max(0, positionOf(o.flowRegs, o.flowRegFrame, in.flowReg));
    return e;
}

charts::Request chartRequest(const Window& w, const Request& request, const Limits& limits,
                             const std::optional<charts::FlowRange>& range,
                             std::optional<QString>* refusal)
{
    *refusal = std::nullopt;
    // refusal has to point to a valid object; it is cleared above, so an earlier reason does not
    // survive a successful call.
    const Table t = listSizes(w, request);
    if (t.refusal) {
        *refusal = t.refusal;
        // An empty request; the caller has to look at the refusal before using it.
        return {};
    }
    charts::Request rq = sizes::chartRequest(w.catalog(), t, readInputs(w), engineInputs(w),
                                             w.state().selection.SchemesOffered == 1.0f,
                                             normcheck::evaluate(w), limits, range);
    // Names the window's own size among the charted ones. For counts the name takes the count in
    // front, the same pattern the request gives its sizes.
    if (t.entry == SizeEntry::List)
        rq.chosen = w.control(ctl::Cmb_Tprzmr).text;
    else if (t.entry == SizeEntry::WidthHeight)
        rq.chosen = w.control(groups::kSizeA).text + "х" + w.control(groups::kSizeB).text;
    else
        rq.chosen = w.control(groups::kLength).text;
    // Among counts, the window's own count of the chosen size.
    if (t.counts && rq.roomFlow && !rq.chosen.isEmpty())
        rq.chosen = QString("%1 × %2").arg(w.control(ctl::TxtBx_NVR).text.trimmed(), rq.chosen);

    return rq;
}

charts::Chart chart(const Window& w, const Request& request, const Limits& limits,
                    const std::optional<charts::FlowRange>& range)
{
    std::optional<QString> refusal;
    const charts::Request rq = chartRequest(w, request, limits, range, &refusal);
    // Nothing is calculated after a refusal; the chart carries just the reason, which
    // chartParagraphs turns into a line of text.
    if (refusal) {
        charts::Chart c;
        c.refusal = refusal;
        return c;
    }
    return charts::calculate(w.catalog(), rq);
}

std::vector<ReportParagraph> reportParagraphs(const Window& w)
{
    // Uses the default request, no table limits and no given flow range, so the range follows from
    // the inputs.
    return chartParagraphs(chart(w, defaultRequest(w)));
}

} // namespace vindral::sizes

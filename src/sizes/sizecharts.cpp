#include "sizes/sizecharts.h"

#include "charts/draw.h"
#include "sizes/counts.h"

#include "form/groups.h"
#include "form/names.h"
#include "form/values.h"
#include "normcheck/normcheck.h"

namespace vindral::sizes {

namespace {

using engine::Number;

// The position of the shown option of that caption; 0 for a hidden frame,
// -1 when the frame is shown and no option has the caption.
template <size_t N>
int positionOf(const std::array<engine::Option, N>& options, bool frame, const QString& caption)
{
    if (!frame || caption.isEmpty())
        return 0;
    for (size_t k = 0; k < N; ++k)
        if (options[k].shown && options[k].caption == caption)
            return int(k) + 1;
    return -1;
}

} // namespace

engine::Inputs engineInputs(const Window& w)
{
    const Inputs in = readInputs(w);
    engine::Inputs e;
    const SelectionState& sel = w.state().selection;
    e.selection.model = sel.modelChosen ? sel.ModelIndex : 0;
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
    e.roomType = int(w.control(groups::kRoomType).items.indexOf(in.roomType));
    e.deviceCount = typed(ctl::TxtBx_NVR);
    e.distances = w.control(ctl::TxtBx_SpskR).text;
    e.JetX = w.state().air.JetX;
    e.Xotr = w.state().air.Xotr;
    // The options as captions: each size shows its own.
    const engine::Offer o = engine::offer(w.catalog(), e.selection, e.isothermal);
    e.selection.box = std::max(0, positionOf(o.boxes, o.boxFrame, in.plenum));
    e.selection.jetForm = std::max(0, positionOf(o.jetForms, o.jetFormFrame, in.jetForm));
    e.selection.flowReg = std::max(0, positionOf(o.flowRegs, o.flowRegFrame, in.flowReg));
    return e;
}

charts::Request chartRequest(const Window& w, const Request& request, const Limits& limits,
                             const std::optional<charts::FlowRange>& range,
                             std::optional<QString>* refusal)
{
    charts::Request rq;
    *refusal = std::nullopt;
    const Table t = listSizes(w, request);
    if (t.refusal) {
        *refusal = t.refusal;
        return rq;
    }
    const Inputs in = readInputs(w);
    rq.inputs = engineInputs(w);
    rq.limits = limits;
    rq.acoustic = in.acousticPanel;
    const Catalog& cat = w.catalog();
    QString why;
    const bool airMode = w.state().selection.SchemesOffered == 1.0f;
    const std::optional<RoomPlan> plan = t.counts ? roomPlan(in, airMode, &why) : std::nullopt;
    if (plan)
        rq.roomFlow = plan->flow;
    for (const Row& r : t.rows) {
        charts::SizeChoice c;
        c.name = r.count > 0 ? QString("%1 × %2").arg(r.count).arg(r.size) : r.size;
        if (plan && r.count > 0) {
            // The count's own inputs, read as the window would read them typed.
            const Inputs counted = withCount(in, *plan, r.count);
            engine::Inputs e = rq.inputs;
            auto number = [](const Value& v) { return v ? Number::of(*v) : Number{}; };
            for (airdist::Input i : {airdist::Input::A, airdist::Input::B})
                e.input(i) = number(counted.schemeInputs[size_t(i)]);
            e.deviceCount = number(counted.deviceCount);
            e.distances = distanceText(counted.distances);
            c.inputs = e;
            c.flowShare = 1.0 / r.count;
        }
        engine::Selection s = rq.inputs.selection;
        s.box = s.jetForm = s.flowReg = 0;
        switch (t.entry) {
        case SizeEntry::List:
            s.sizeRow = r.listRow + 1;
            break;
        case SizeEntry::WidthHeight:
            s.sizeA = Number::typed(r.a);
            s.sizeB = Number::typed(r.b);
            break;
        case SizeEntry::Length:
            s.length = Number::typed(r.length);
            break;
        }
        // The window's option captions as this size offers them.
        const engine::Offer o = engine::offer(cat, s, rq.inputs.isothermal);
        const int box = positionOf(o.boxes, o.boxFrame, in.plenum);
        const int jetForm = positionOf(o.jetForms, o.jetFormFrame, in.jetForm);
        const int flowReg = positionOf(o.flowRegs, o.flowRegFrame, in.flowReg);
        if (box < 0 || jetForm < 0 || flowReg < 0) {
            const QString caption = box < 0 ? in.plenum : jetForm < 0 ? in.jetForm : in.flowReg;
            c.refusal = QString("У типоразмера нет исполнения «%1».").arg(caption);
        }
        s.box = std::max(0, box);
        s.jetForm = std::max(0, jetForm);
        s.flowReg = std::max(0, flowReg);
        c.selection = s;
        rq.sizes.push_back(c);
    }
    if (t.entry == SizeEntry::List)
        rq.chosen = w.control(ctl::Cmb_Tprzmr).text;
    else if (t.entry == SizeEntry::WidthHeight)
        rq.chosen = w.control(groups::kSizeA).text + "х" + w.control(groups::kSizeB).text;
    else
        rq.chosen = w.control(groups::kLength).text;
    // Among counts, the window's own count of the chosen size.
    if (plan && !rq.chosen.isEmpty())
        rq.chosen = QString("%1 × %2").arg(w.control(ctl::TxtBx_NVR).text.trimmed(), rq.chosen);

    // The norm's limits in force.
    const normcheck::Evaluation ev = normcheck::evaluate(w);
    if (ev.on && ev.error.isEmpty()) {
        rq.normLimits.velocity = ev.permittedVx;
        if (ev.noise && rq.acoustic)
            rq.normLimits.level = ev.noise->dBA;
    }

    const engine::Offer offered = engine::offer(cat, rq.inputs.selection, rq.inputs.isothermal);
    const Number& flow =
        offered.airMode ? rq.inputs.input(airdist::Input::L0) : rq.inputs.lossOnlyFlow;
    if (range) {
        rq.range = *range;
    } else if (rq.roomFlow) {
        rq.range = charts::defaultRange(*rq.roomFlow);
    } else if (flow.value && *flow.value > 0 && std::isfinite(*flow.value)) {
        rq.range = charts::defaultRange(*flow.value);
    }
    return rq;
}

charts::Chart chart(const Window& w, const Request& request, const Limits& limits,
                    const std::optional<charts::FlowRange>& range)
{
    std::optional<QString> refusal;
    const charts::Request rq = chartRequest(w, request, limits, range, &refusal);
    if (refusal) {
        charts::Chart c;
        c.refusal = refusal;
        return c;
    }
    return charts::calculate(w.catalog(), rq);
}

std::vector<ReportParagraph> reportParagraphs(const Window& w)
{
    std::vector<ReportParagraph> out;
    ReportParagraph heading;
    heading.text = QStringLiteral("Диаграммы подбора типоразмера");
    heading.size = 16;
    heading.underline = true;
    heading.align = ReportAlign::Center;
    out.push_back(heading);
    const charts::Chart c = chart(w, defaultRequest(w));
    ReportParagraph body;
    if (c.refusal) {
        body.text = QStringLiteral("Диаграммы не построены: ") + *c.refusal;
    } else {
        body.align = ReportAlign::Center;
        body.png = charts::png(c, charts::sheetSize(c, QSizeF(600, 220), 1), 1);
    }
    out.push_back(body);
    return out;
}

} // namespace vindral::sizes

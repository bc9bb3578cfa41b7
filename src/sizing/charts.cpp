/*
 * Builds the request for the selection charts and turns a finished chart into report paragraphs.
 * chartRequest makes one size choice per table row, with the options matched by caption, then adds
 * the norm's limits and the flow range. The reportParagraphs here works from plain values: it
 * resolves the inputs, lists the rows, builds the request and has it calculated. Each failure on
 * that path ends in chartParagraphs as a refusal, so a report gets a heading and a body in every
 * case.
 */
#include "sizing/charts.h"

#include "catalog/layout.h"
#include "charts/draw.h"
#include "form/resolve.h"
#include "sizing/counts.h"

#include <cmath>

namespace vindral::sizes {

namespace {

using engine::Number;

} // namespace

charts::Request chartRequest(const Catalog& cat, const Table& t, const Inputs& in,
                             const engine::Inputs& base, bool airMode,
                             const verdicts::Evaluation& norm, const Limits& limits,
                             const std::optional<charts::FlowRange>& range)
{
    charts::Request rq;
    rq.inputs = base;
    rq.limits = limits;
    rq.acoustic = in.acousticPanel;
    QString why;
    // If planning fails, the reason is dropped and the rows go on without inputs of their own or a
    // room flow.
    const std::optional<RoomPlan> plan = t.counts ? roomPlan(in, airMode, &why) : std::nullopt;
    if (plan)
        rq.roomFlow = plan->flow;
    for (const Row& r : t.rows) {
        charts::SizeChoice c;
        c.name = r.count > 0 ? QString("%1 × %2").arg(r.count).arg(r.size) : r.size;
        if (plan && r.count > 0) {
            // The count's own inputs, read as the window would read them typed.
            const Inputs counted = withCount(in, *plan, r.count);
            // Starts from the shared inputs and replaces the module, count and distances. L0 is
            // left alone, because the charts run over a range of flows; flowShare holds the
            // device's part, 0.25 for 4 devices.
            engine::Inputs e = rq.inputs;
            // A missing value becomes an empty Number, not zero.
            auto number = [](const Value& v) { return v ? Number::of(*v) : Number{}; };
            for (airdist::Input i : {airdist::Input::A, airdist::Input::B})
                e.input(i) = number(counted.schemeInputs[size_t(i)]);
            e.deviceCount = number(counted.deviceCount);
            e.distances = distanceText(counted.distances);
            c.inputs = e;
            c.flowShare = 1.0 / r.count;
        }
        engine::Selection s = rq.inputs.selection;
        // The window's positions belong to the window's own size. They are cleared before the
        // offer is made and then found again by caption.
        s.box = s.jetForm = s.flowReg = 0;
        switch (t.entry) {
        case SizeEntry::List:
            // listRow counts from 0 and catalog rows from 1, so the first entry is row 1.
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
        // A negative position means this size does not offer the caption. The first one missing,
        // in the order box, jet form, flow regulator, is named; the size stays in the request with
        // its refusal.
        if (box < 0 || jetForm < 0 || flowReg < 0) {
            const QString caption = box < 0 ? in.plenum : jetForm < 0 ? in.jetForm : in.flowReg;
            c.refusal = QString("У типоразмера нет исполнения «%1».").arg(caption);
        }
        // Brings a missing option back to 0, so that no negative position gets into the selection.
        s.box = std::max(0, box);
        s.jetForm = std::max(0, jetForm);
        s.flowReg = std::max(0, flowReg);
        c.selection = s;
        rq.sizes.push_back(c);
    }
    // The norm's limits in force.
    const verdicts::Evaluation& ev = norm;
    // A norm check that is off or has an error sets no limits. The noise limit also needs the
    // acoustic panel to be on.
    if (ev.on && ev.error.isEmpty()) {
        rq.normLimits.velocity = ev.permittedVx;
        if (ev.noise && rq.acoustic)
            rq.normLimits.level = ev.noise->dBA;
    }

    const engine::Offer offered = engine::offer(cat, rq.inputs.selection, rq.inputs.isothermal);
    const Number& flow =
        offered.airMode ? rq.inputs.input(airdist::Input::L0) : rq.inputs.lossOnlyFlow;
    // A given range comes first, then one around the room flow, then one around the window's flow.
    // If that flow is missing, not finite or not above 0, the request keeps its initial range.
    if (range) {
        rq.range = *range;
    } else if (rq.roomFlow) {
        rq.range = charts::defaultRange(*rq.roomFlow);
    } else if (flow.value && *flow.value > 0 && std::isfinite(*flow.value)) {
        rq.range = charts::defaultRange(*flow.value);
    }
    return rq;
}

std::vector<ReportParagraph> chartParagraphs(const charts::Chart& c)
{
    std::vector<ReportParagraph> out;
    ReportParagraph heading;
    heading.text = QStringLiteral("Диаграммы подбора типоразмера");
    heading.size = 16;
    heading.underline = true;
    heading.align = ReportAlign::Center;
    out.push_back(heading);
    ReportParagraph body;
    // The body is either the reason as text or the picture, so the result has two paragraphs in
    // both cases.
    if (c.refusal) {
        body.text = QStringLiteral("Диаграммы не построены: ") + *c.refusal;
    } else {
        body.align = ReportAlign::Center;
        body.png = charts::png(c, charts::sheetSize(c, QSizeF(600, 220), 1), 1);
    }
    out.push_back(body);
    return out;
}

std::vector<ReportParagraph> reportParagraphs(const Catalog& cat, const Inputs& in,
                                              const NormCheckState& norms)
{
    charts::Chart c;
    QString why;
    const std::optional<engine::Inputs> e = resolve(cat, in, &why);
    // Unresolved inputs and inputs without a model both end up as 0. The branch below tells them
    // apart by e, quoting why in the first case.
    const int model = e ? e->selection.model : 0;
    if (model <= 0) {
        c.refusal = e ? QStringLiteral("воздухораспределитель не выбран.") : why;
        return chartParagraphs(c);
    }
    Table t;
    t.entry = sizeEntry(cat, model);
    t.model = in.model;
    const engine::Offer o = engine::offer(cat, e->selection, e->isothermal);
    const QStringList entries = sizeNames(cat, model);
    // The air mode comes from the engine's offer here, since there is no window state to ask for
    // the offered schemes.
    listRows(t, entries, in, o.airMode, defaultRequest(in));
    if (t.refusal) {
        c.refusal = t.refusal;
        return chartParagraphs(c);
    }
    // No table limits and no range are passed, so the range is derived from the inputs and the
    // norm's limits are the only ones.
    charts::Request rq =
        chartRequest(cat, t, in, *e, o.airMode, verdicts::evaluate(norms, {}), {}, std::nullopt);
    // Names the size of the inputs in the form its entry kind uses: the list name, both sides
    // joined, or the length.
    if (t.entry == SizeEntry::List)
        rq.chosen = in.size;
    else if (t.entry == SizeEntry::WidthHeight)
        rq.chosen = inputText(in.sizeA) + "х" + inputText(in.sizeB);
    else
        rq.chosen = inputText(in.length);
    return chartParagraphs(charts::calculate(cat, rq));
}

} // namespace vindral::sizes

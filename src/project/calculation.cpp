#include "project/calculation.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/controls.h"
#include "numbers/sizetext.h"
#include "project/session.h"

#include <QLocale>

namespace vindral::project {

std::vector<Verdict> verdictsOf(const verdicts::Evaluation& e, bool* on)
{
    std::vector<Verdict> out;
    *on = e.on;
    if (!e.on)
        return out;
    for (const verdicts::Item& it : e.items)
        out.push_back({it.quantity, it.value, it.unit, it.limit,
                       norms::outcomeKey(it.verdict.outcome), it.text, it.mark, it.source});
    return out;
}

verdicts::Results shownOf(const Calculated& c)
{
    return verdicts::Results{c.air, c.airMode, c.dt0, c.acoustic};
}

void unjudge(NormCheckState check, const verdicts::Results& now, std::vector<Verdict>& kept)
{
    check.on = true;
    const verdicts::Evaluation e = verdicts::evaluate(check, now);
    for (Verdict& v : kept) {
        QString value; // "" when the result is not shown now
        for (const verdicts::Item& it : e.items)
            if (it.quantity == v.quantity)
                value = it.value;
        if (value == v.value)
            continue;
        v.value = value;
        v.outcome = norms::outcomeKey(norms::Outcome::NotChecked);
        v.text = "не проверено: результат изменился после проверки";
        v.mark = verdicts::kNotCheckedMark;
    }
}

Calculated calculate(const Catalog& catalog, const NormCheckState& norms, const Inputs& saved,
                     Runs runs)
{
    Calculated out;
    out.inputs = resolve(catalog, saved, &out.missing);
    const std::optional<engine::Inputs>& in = out.inputs;
    if (!in)
        return out;
    verdicts::Results shown;
    if (runs.air) {
        const engine::Outcome o = engine::calculate(catalog, *in, runs.acoustic);
        out.airMode = o.air.shown.airMode;
        out.shown = o.air.shown;
        out.dt0 = o.air.moduleStateRead ? o.air.dt0 : 0;
        if (o.air.refusal)
            out.airRefusal = o.air.refusal;
        else
            out.air = o.air.result;
        if (o.acoustic) {
            if (o.acoustic->refusal)
                out.acousticRefusal = o.acoustic->refusal;
            else
                out.acoustic = o.acoustic->result;
            out.nearDevices = o.acoustic->distanceList.CommaCount + 1;
        }
    } else if (runs.acoustic) {
        const engine::AcousticOutcome a = engine::calculateAcoustic(catalog, *in, std::nullopt);
        out.shown = engine::offer(catalog, in->selection, in->isothermal);
        out.airMode = out.shown->airMode;
        out.nearDevices = a.distanceList.CommaCount + 1;
        if (a.refusal)
            out.acousticRefusal = a.refusal;
        else
            out.acoustic = a.result;
    }
    shown.air = out.air;
    shown.airShown = out.airMode;
    shown.dt0 = out.dt0;
    shown.sound = out.acoustic;
    out.verdicts = verdictsOf(verdicts::evaluate(norms, shown), &out.normsChecked);
    return out;
}

} // namespace vindral::project

/*
 * Turns saved inputs into engine results with norm verdicts, and judges a whole room from its
 * groups. `calculate` resolves the inputs, makes the runs asked for and evaluates whatever they
 * gave. `judgeRoom` works later, on groups that already hold results: it sums their noise, judges
 * the sum and adds the groups' own air verdicts under the groups' names. Nothing is kept between
 * calls; what lasts is written into the `Room` or the verdict list passed in.
 */
#include "project/calculation.h"
#include "project/roomnoise.h"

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

// The check is taken by value, so switching it on here does not reach the caller. Values are
// compared as shown texts: a kept "35" against a new "38" takes the new text and becomes not
// checked, while an equal text keeps its verdict. A quantity no longer shown gets an empty value.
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

void judgeRoom(const NormCheckState& normCheck, Room& room)
{
    std::vector<const AcousticResult*> levels;
    // A group without levels still takes a place as a null pointer, so that the indexes in
    // `room.noise.missing` fit `room.groups`.
    for (const Group& g : room.groups)
        levels.push_back(g.acoustic ? &*g.acoustic : nullptr);
    room.noise = engine::roomNoise(levels);

    // A copy of the check only for a room with its own row: a large project
    // is judged again on every change of the check.
    std::optional<NormCheckState> own;
    if (!room.noiseRooms.isEmpty())
        own = roomCheck(normCheck, room);
    // `check` may refer into `own`, which therefore has to live until the end of the method.
    const NormCheckState& check = own ? *own : normCheck;
    // No air result is passed: air belongs to the groups, whose verdicts are added further down.
    const verdicts::Evaluation e =
        verdicts::evaluate(check, verdicts::Results{std::nullopt, false, 0, room.noise.total});
    room.roomVerdicts = verdictsOf(e, &room.roomChecked);
    if (!room.roomChecked)
        return;
    const QString notChecked = norms::outcomeKey(norms::Outcome::NotChecked);
    const QString mark = QString::fromUtf8(verdicts::kNotCheckedMark);
    if (e.noise && !room.roomVerdicts.empty()) {
        // A band the sum has no level in, under a limit: not checked.
        std::vector<Verdict> bands;
        // Merges two lists in the same band order; `next` moves on a match alone. With verdicts
        // for bands 0 and 2, k = 1 finds no match and gets a not-checked entry, while `next` stays
        // at 1 until k = 2 takes it.
        size_t next = 0;
        for (int k = 0; k <= norms::kBands; ++k) {
            const QString name = k == norms::kBands
                                     ? QStringLiteral("Lp(А)")
                                     : QStringLiteral("Lp(%1 Гц)").arg(norms::kBandHz[size_t(k)]);
            if (next < room.roomVerdicts.size() && room.roomVerdicts[next].quantity == name) {
                bands.push_back(room.roomVerdicts[next++]);
                continue;
            }
            const double limit = k == norms::kBands ? e.noise->dBA : e.noise->bands[size_t(k)];
            bands.push_back({name, QString(), k == norms::kBands ? "дБ(А)" : "дБ",
                             verdicts::number(limit), notChecked,
                             room.noise.total.levels[size_t(k)].text == "?"
                                 ? "не проверено: уровень группы в этой полосе известен "
                                   "только как граница"
                                 : "не проверено: ни одна группа не дает уровня в этой полосе",
                             mark, e.noiseSource});
        }
        // Verdicts that matched no band name keep their order behind the bands instead of being
        // lost.
        for (; next < room.roomVerdicts.size(); ++next)
            bands.push_back(room.roomVerdicts[next]);
        room.roomVerdicts = std::move(bands);
    }
    // A room's own noise row the norm file no longer has: its noise is judged by nothing.
    if (!room.noiseRooms.isEmpty() && !e.noiseRow && e.error.isEmpty())
        room.roomVerdicts.insert(
            room.roomVerdicts.begin(),
            Verdict{QStringLiteral("Lp(А)"), room.noise.total.levels[8].text,
                    QStringLiteral("дБ(А)"), QString(), notChecked,
                    "не проверено: строки шума «" + room.noiseRooms + "» нет в файле норм", mark,
                    QString()});
    if (!room.noise.complete) {
        QStringList names;
        for (int g : room.noise.missing)
            names << "«" + groupTitle(room, g) + "»";
        const QString why = "не проверено: сумма неполная, нет уровней " +
                            QString(names.size() > 1 ? "групп " : "группы ") + names.join(", ");
        // This has to run before the groups' verdicts are appended: an incomplete noise sum voids
        // the noise verdicts but says nothing about a group's velocity or temperature.
        for (Verdict& v : room.roomVerdicts) {
            v.outcome = notChecked;
            v.text = why;
            v.mark = mark;
        }
    }
    for (int i = 0; i < int(room.groups.size()); ++i) {
        const Group& g = room.groups[size_t(i)];
        if (!g.normsChecked) {
            // Calculated with the check off: what has a limit now was judged by nobody.
            const Value& t0 = g.inputs.schemeInputs[size_t(airdist::Input::T0)];
            const Value& toz = g.inputs.schemeInputs[size_t(airdist::Input::Toz)];
            const verdicts::Evaluation own = verdicts::evaluate(
                check, verdicts::Results{g.air, g.air && g.air->airMode, t0 && toz ? *t0 - *toz : 0,
                                         std::nullopt});
            // Noise items are passed over because noise is judged on the room's sum, and items
            // without a limit have nothing to be checked against.
            for (const verdicts::Item& it : own.items)
                if (!it.quantity.startsWith("Lp(") && !it.limit.isEmpty())
                    room.roomVerdicts.push_back(
                        {it.quantity + " (" + groupTitle(room, i) + ")", it.value, it.unit,
                         it.limit, notChecked,
                         "не проверено: группа рассчитана без проверки по нормам", mark,
                         it.source});
            continue;
        }
        // A copy is taken, since the group's title is added to the quantity for the room's list
        // and the group keeps the plain name.
        for (Verdict v : g.verdicts) {
            if (v.quantity.startsWith("Lp("))
                continue;
            v.quantity += " (" + groupTitle(room, i) + ")";
            room.roomVerdicts.push_back(v);
        }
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
        // The temperature difference counts only when the air run read the module state; otherwise
        // 0 stands for none.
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
            // Two separators mean three distances, hence the one added.
            out.nearDevices = o.acoustic->distanceList.CommaCount + 1;
        }
    } else if (runs.acoustic) {
        // Without an air run there is no air result to hand over, and the state of the window has
        // to be asked from `engine::offer`.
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
    // Evaluated after a refusal too: the refused run's result is simply empty there.
    out.verdicts = verdictsOf(verdicts::evaluate(norms, shown), &out.normsChecked);
    return out;
}

} // namespace vindral::project

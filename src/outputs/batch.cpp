/*
 * Finds, for many rooms at once, the smallest size of one chosen model that keeps the limits.
 * selectInOneGo loads each room's inputs into a Workbench window, sets the options, has the size
 * table calculated and tries the fitting sizes by rising area until one calculates and, if asked,
 * passes the norms. It works on a copy of the rooms: a choice that cannot be applied fails the
 * whole run and changes nothing, while a room without a size only gets a reason. selectInSession
 * hands the finished list to the session in one replacement, and outcomeText sums up the outcomes.
 */
#include "outputs/batch.h"

#include "airdist/scheme.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "normcheck/normcheck.h"
#include "outputs/workbench.h"
#include "project/session.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace vindral::outputs {

namespace {

// Only a proven excess turns a size down: results that are not judged pass, and with the check off
// nothing is exceeded.
bool exceedsNorms(const Form& w)
{
    const normcheck::Evaluation e = normcheck::evaluate(w);
    if (!e.on)
        return false;
    for (const normcheck::Item& it : e.items)
        if (it.verdict.outcome == norms::Outcome::Exceeded)
            return true;
    return false;
}

// The choice's options and scheme on a window whose size is chosen: a frame
// that shows only with a size takes its option now. False with `why` when a
// shown frame has no option of that caption.
bool chooseOptions(Form& w, const BatchChoice& c, QString* why)
{
    struct Frame {
        const char* frame;
        std::vector<const char*> options;
        const QString& caption;
        const char* what;
    };
    const Frame frames[3] = {
        {ctl::Frm_KSD,
         {std::begin(groups::kPlenumOptions), std::end(groups::kPlenumOptions)},
         c.plenum,
         "Камеры"},
        {ctl::Frm_RegForm,
         {std::begin(groups::kJetFormOptions), std::end(groups::kJetFormOptions)},
         c.jetForm,
         "Положения регулятора формы струи"},
        {ctl::Frm_RegRash,
         {std::begin(groups::kFlowRegOptions), std::end(groups::kFlowRegOptions)},
         c.flowReg,
         "Положения регулятора расхода"},
    };
    for (const Frame& f : frames) {
        // An empty caption means no wish for this frame, and a hidden frame has nothing to set;
        // neither is an error.
        if (f.caption.isEmpty() || !w.control(f.frame).visible)
            continue;
        bool found = false;
        for (const char* option : f.options) {
            const Control& o = w.control(option);
            if (o.visible && o.caption == f.caption) {
                if (!o.checked)
                    w.click(option);
                found = true;
                break;
            }
        }
        if (!found) {
            *why = QString("%1 «%2» у этого воздухораспределителя нет").arg(f.what, f.caption);
            return false;
        }
    }
    // Unlike the captions above, a scheme whose option is hidden is passed over without an error,
    // and the window keeps the scheme it has.
    if (c.scheme) {
        const char* option = groups::schemeOption(*c.scheme);
        if (w.control(option).visible && !w.control(option).checked)
            w.click(option);
    }
    return true;
}

// Which limits no calculated size keeps, for the reason of a room.
QString whyNone(const sizes::Table& t, const sizes::Limits& limits, bool normsFailed)
{
    bool anyCalculated = false;
    for (const sizes::Row& r : t.rows)
        anyCalculated = anyCalculated || !r.refusal;
    // The reasons go from the most basic to the most general: nothing calculates, one limit that
    // no size keeps alone, the norms, and last the limits in combination. When nothing calculates,
    // the first refusal speaks for all sizes.
    if (!anyCalculated) {
        for (const sizes::Row& r : t.rows)
            if (r.refusal)
                return "ни один типоразмер не рассчитывается: " + r.refusal->text;
        return "у модели нет типоразмеров";
    }
    QStringList broken;
    // Marks a copy of the table with one limit alone, so the caller's table keeps its own marks; a
    // negative best means that no size keeps that limit.
    auto noneKeeps = [&](const std::optional<double>& limit, const sizes::Limits& only) {
        if (!limit)
            return false;
        sizes::Table copy = t;
        sizes::mark(copy, only);
        return copy.best < 0;
    };
    sizes::Limits l;
    l.loss = limits.loss;
    if (noneKeeps(limits.loss, l))
        broken << "ΔP ≤ " + numbers::show(*limits.loss, 3) + " Па";
    l = {};
    l.velocity = limits.velocity;
    if (noneKeeps(limits.velocity, l))
        broken << "скорость ≤ " + numbers::show(*limits.velocity, 3) + " м/с";
    l = {};
    l.level = limits.level;
    if (noneKeeps(limits.level, l))
        broken << "Lp(А) ≤ " + numbers::show(*limits.level, 3) + " дБ(А)";
    if (!broken.isEmpty())
        return "ни один типоразмер не выдерживает " + broken.join(", ");
    if (normsFailed)
        return "ни один типоразмер в ограничениях не проходит проверку по нормам";
    // Reached when each limit is kept by some size but no size keeps them all. With loss ≤ 30 and
    // velocity ≤ 0.2, a size at 20 and 0.3 and another at 40 and 0.1 lead here.
    return "ни один типоразмер не выдерживает все ограничения вместе";
}

} // namespace

// `error` must point to a string, as it is written without a check; `outcomes` may be null. An
// empty `which` stands for all rooms.
bool selectInOneGo(const Window& user, std::vector<project::Room>& rooms,
                   const std::vector<int>& which, const BatchChoice& choice,
                   std::vector<BatchOutcome>* outcomes, QString* error)
{
    Workbench bench(user);
    if (!bench.error().isEmpty()) {
        *error = bench.error();
        return false;
    }
    std::vector<int> chosen = which;
    if (chosen.empty()) {
        chosen.resize(rooms.size());
        std::iota(chosen.begin(), chosen.end(), 0);
    }
    std::vector<project::Room> result = rooms;
    std::vector<BatchOutcome> out;
    for (int index : chosen) {
        // An index outside the list is passed over and leaves no outcome, so there may be fewer
        // outcomes than indexes given.
        if (index < 0 || index >= int(result.size()))
            continue;
        project::Room& room = result[index];
        BatchOutcome o;
        o.room = index;
        Inputs in =
            project::localized(room.inputs, room.locale.isEmpty() ? QLocale().name() : room.locale);
        // The device fields come from the choice, the other inputs stay the room's own. The old
        // size is cleared because it is what is being looked for.
        in.type = choice.type;
        in.model = choice.model;
        in.size.clear();
        in.plenum = choice.plenum;
        in.jetForm = choice.jetForm;
        in.flowReg = choice.flowReg;
        in.scheme = choice.scheme;
        QString why;
        std::unique_ptr<Form> w = bench.load(in, QString(), &why);
        if (!w) {
            // The choice itself is wrong for every room: nothing changes.
            *error = why;
            return false;
        }
        // The size table starts from the first size with the options chosen,
        // as a user who picked them before opening it.
        const QStringList list = w->control(ctl::Cmb_Tprzmr).items;
        if (w->control(ctl::Frm_Tprzmr).visible && !list.isEmpty())
            w->choose(ctl::Cmb_Tprzmr, list.first());
        // Failing here also drops the rooms already sized in this run, since they exist only in
        // `result`.
        if (!chooseOptions(*w, choice, &why)) {
            *error = why;
            return false;
        }
        const sizes::Table table = sizes::calculate(*w, sizes::defaultRequest(*w), choice.limits);
        if (table.refusal) {
            o.reason = *table.refusal;
            out.push_back(o);
            continue;
        }
        // The fitting sizes, smallest first; equal areas keep the table's order.
        // Without a limit every size that calculates keeps them all.
        std::vector<int> fitting;
        for (int i = 0; i < int(table.rows.size()); ++i)
            if (table.limitsSet ? table.rows[i].fits : !table.rows[i].refusal)
                fitting.push_back(i);
        std::stable_sort(fitting.begin(), fitting.end(),
                         [&](int a, int b) { return table.rows[a].area < table.rows[b].area; });
        // The norms count only if the choice asks for them and the user's own check is on.
        const bool checkNorms = choice.norms && user.state().norms.on;
        bool normsFailed = false;
        for (int i : fitting) {
            // Each candidate is set and calculated afresh in the window, because the norm check
            // and store work on the window, not on the table. The options are set again as the
            // frames shown can differ by size. A size that fails either step is skipped and the
            // next larger one tried.
            sizes::choose(*w, table.rows[i]);
            if (!chooseOptions(*w, choice, &why) ||
                !Workbench::calculate(*w, choice.limits.level.has_value()))
                continue;
            if (checkNorms && exceedsNorms(*w)) {
                normsFailed = true;
                continue;
            }
            Workbench::store(*w, room);
            o.sized = true;
            o.size = table.rows[i].size;
            break;
        }
        // Also covers a table in which no size fitted, where the loop above did not run at all.
        if (!o.sized) {
            o.reason = whyNone(table, choice.limits, normsFailed);
            room.status = project::Status::Changed;
            room.change = QStringLiteral("типоразмер не подобран: ") + o.reason;
        }
        out.push_back(o);
    }
    // The caller's rooms are replaced only here, after the last room, so every earlier return
    // leaves them untouched.
    rooms = std::move(result);
    if (outcomes)
        *outcomes = std::move(out);
    return true;
}

} // namespace vindral::outputs

#include "project/session.h"

namespace vindral::outputs {

// Works on a copy of the session's rooms and replaces them only on success, so a failed run leaves
// the session as it was.
bool selectInSession(project::Session& session, const Window& user, const std::vector<int>& which,
                     const BatchChoice& choice, std::vector<BatchOutcome>* outcomes, QString* error)
{
    std::vector<project::Room> rooms = session.project().rooms;
    if (!selectInOneGo(user, rooms, which, choice, outcomes, error))
        return false;
    session.replaceRooms(QStringLiteral("подбор типоразмеров"), std::move(rooms));
    return true;
}

} // namespace vindral::outputs

namespace vindral::outputs {

// `rooms` must be the list the outcomes index into. An outcome whose index lies outside it still
// counts in the total but is not listed: three outcomes with two sized read "2 из 3".
QString outcomeText(const std::vector<project::Room>& rooms,
                    const std::vector<BatchOutcome>& outcomes)
{
    QStringList none;
    int sized = 0;
    for (const BatchOutcome& o : outcomes) {
        if (o.sized)
            ++sized;
        else if (o.room >= 0 && o.room < int(rooms.size()))
            none << (rooms[size_t(o.room)].number + " " + rooms[size_t(o.room)].name).trimmed() +
                        ": " + o.reason;
    }
    QString text = QString("Подобрано помещений: %1 из %2.").arg(sized).arg(outcomes.size());
    if (!none.isEmpty())
        text += "\nБез типоразмера:\n" + none.join('\n');
    return text;
}

} // namespace vindral::outputs

#include "outputs/batch.h"

#include "sizing/counts.h"

#include "airdist/scheme.h"
#include "catalog/layout.h"
#include "form/numbers.h"
#include "form/resolve.h"
#include "form/verdicts.h"
#include "project/calculation.h"
#include "project/session.h"

#include <QLocale>

#include <QRegularExpression>
#include <algorithm>

#include <numeric>

namespace vindral::outputs {

namespace {

// The verdicts over their norms, each as "Lp(А) 38 > 35"; none when the
// check is off or everything keeps its norm.
QStringList exceededNorms(const project::Calculated& c)
{
    QStringList over;
    if (!c.normsChecked)
        return over;
    for (const project::Verdict& it : c.verdicts) {
        if (it.outcome != norms::outcomeKey(norms::Outcome::Exceeded))
            continue;
        // The excess temperature is judged by its size, whatever its sign.
        if (it.value.startsWith('-'))
            over << "|" + it.quantity + "| " + it.value.mid(1) + " > " + it.limit;
        else
            over << it.quantity + " " + it.value + " > " + it.limit;
    }
    return over;
}

// A noise limit is in force in the user's window, so the noise of each room
// has to be calculated for its verdict to be more than "not checked".
bool noiseNormChosen(const Window& user)
{
    const verdicts::Evaluation e = verdicts::evaluate(user.state().norms, verdicts::shownBy(user));
    return e.on && e.error.isEmpty() && e.noise.has_value();
}

bool hasAcousticInputs(const Inputs& in)
{
    return in.roomA && in.roomB && in.roomH && in.deviceCount && in.distances;
}

struct Why {
    QString text;  // the whole reason, for the message after the run
    QString brief; // a few words for the project table: "Vx 0,34 > 0,3"
};

// The value of the size that comes nearest to a limit no size keeps, against
// the limit: "Vx 0,34 > 0,3"; "Lp(А) нет" when no size gives the quantity.
QString nearest(const sizes::Table& t, const QString& name, double limit,
                std::optional<double> sizes::Row::*value, QString sizes::Row::*text,
                QString sizes::Row::*rowName = nullptr)
{
    const sizes::Row* best = nullptr;
    for (const sizes::Row& r : t.rows)
        if (!r.refusal && r.*value && (!best || *(r.*value) < *(best->*value)))
            best = &r;
    if (!best) {
        // A level above the shown range is still a value against the limit.
        for (const sizes::Row& r : t.rows)
            if (!r.refusal && !(r.*text).isEmpty() && r.*text != "-")
                best = &r;
        if (!best)
            return name + " нет";
    }
    const QString shownName = rowName && !(best->*rowName).isEmpty() ? best->*rowName : name;
    return shownName + " " + best->*text + " > " + numbers::show(limit, 3);
}

// Why no size was chosen: which limits no calculated size keeps.
// `normsFailed`: the size nearest to keeping the norms and what it exceeds.
Why whyNone(const sizes::Table& t, const sizes::Limits& limits, const QStringList& normsFailed)
{
    bool anyCalculated = false;
    for (const sizes::Row& r : t.rows)
        anyCalculated = anyCalculated || !r.refusal;
    if (!anyCalculated) {
        for (const sizes::Row& r : t.rows)
            if (r.refusal)
                return {"ни один типоразмер не рассчитывается: " + r.refusal->text,
                        "не рассчитывается"};
        return {"у модели нет типоразмеров", "нет типоразмеров"};
    }
    QStringList broken, brief;
    auto noneKeeps = [&](const std::optional<double>& limit, const sizes::Limits& only) {
        if (!limit)
            return false;
        sizes::Table copy = t;
        sizes::mark(copy, only);
        return copy.best < 0;
    };
    sizes::Limits l;
    l.loss = limits.loss;
    if (noneKeeps(limits.loss, l)) {
        broken << "ΔP ≤ " + numbers::show(*limits.loss, 3) + " Па";
        brief << nearest(t, "ΔP", *limits.loss, &sizes::Row::lossValue, &sizes::Row::loss);
    }
    l = {};
    l.velocity = limits.velocity;
    if (noneKeeps(limits.velocity, l)) {
        broken << "скорость ≤ " + numbers::show(*limits.velocity, 3) + " м/с";
        brief << nearest(t, "Vx", *limits.velocity, &sizes::Row::velocityValue,
                         &sizes::Row::velocity, &sizes::Row::velocityName);
    }
    l = {};
    l.level = limits.level;
    if (noneKeeps(limits.level, l)) {
        broken << "Lp(А) ≤ " + numbers::show(*limits.level, 3) + " дБ(А)";
        brief << nearest(t, "Lp(А)", *limits.level, &sizes::Row::levelValue, &sizes::Row::level);
    }
    if (!broken.isEmpty())
        return {"ни один типоразмер не выдерживает " + broken.join(", ") +
                    " (ближе всех: " + brief.join(", ") + ")",
                brief.join(", ")};
    if (!normsFailed.isEmpty())
        return {"ни один типоразмер в ограничениях не проходит проверку по нормам (ближе всех " +
                    normsFailed.join(", ") + ")",
                normsFailed.join(", ")};
    return {"ни один типоразмер не выдерживает все ограничения вместе",
            "ограничения вместе не выполняются"};
}

} // namespace

const RoleChoice* BatchChoice::forRole(project::Role role) const
{
    const RoleChoice* c = role == project::Role::Supply    ? this
                          : role == project::Role::Extract ? (extract ? &*extract : nullptr)
                                                           : (other ? &*other : nullptr);
    return c && c->given() ? c : nullptr;
}

namespace {

project::OneGoRole rememberedRole(const RoleChoice& c)
{
    return {c.type,   c.model,       c.plenum,          c.jetForm,     c.flowReg,
            c.scheme, c.limits.loss, c.limits.velocity, c.limits.level};
}

void recalledRole(const project::OneGoRole& k, RoleChoice& c)
{
    c.type = k.type;
    c.model = k.model;
    c.plenum = k.plenum;
    c.jetForm = k.jetForm;
    c.flowReg = k.flowReg;
    c.scheme = k.scheme;
    c.limits.loss = k.loss;
    c.limits.velocity = k.velocity;
    c.limits.level = k.level;
}

} // namespace

project::OneGoChoice remembered(const BatchChoice& c)
{
    project::OneGoChoice k;
    static_cast<project::OneGoRole&>(k) = rememberedRole(c);
    if (c.extract && c.extract->given())
        k.extract = rememberedRole(*c.extract);
    if (c.other && c.other->given())
        k.other = rememberedRole(*c.other);
    k.norms = c.norms;
    k.maxCount = c.maxCount;
    k.rule = sizes::ruleKey(c.rule);
    return k;
}

BatchChoice recalled(const project::OneGoChoice& k)
{
    BatchChoice c;
    recalledRole(k, c);
    for (auto [kept, role] : {std::pair{&k.extract, &c.extract}, std::pair{&k.other, &c.other}})
        if (*kept) {
            RoleChoice one;
            recalledRole(**kept, one);
            *role = one;
        }
    c.norms = k.norms;
    c.maxCount = k.maxCount;
    c.rule = sizes::ruleOf(k.rule).value_or(sizes::Rule::FewestDevices);
    return c;
}

namespace {

// Whether a size's selection has every option asked for (a size whose frame
// is hidden has none of that frame's).
bool offersAsked(const engine::Selection& s, const RoleChoice& choice)
{
    return (choice.plenum.isEmpty() || s.box > 0) && (choice.jetForm.isEmpty() || s.jetForm > 0) &&
           (choice.flowReg.isEmpty() || s.flowReg > 0);
}

// The refusal of an option asked for that no size of the model offers; "" when one does.
QString optionNoSizeOffers(const Catalog& cat, const Inputs& in, int model)
{
    if (in.plenum.isEmpty() && in.jetForm.isEmpty() && in.flowReg.isEmpty())
        return {};
    RoleChoice asked;
    asked.plenum = in.plenum;
    asked.jetForm = in.jetForm;
    asked.flowReg = in.flowReg;
    QString first;
    const bool list = sizeEntry(cat, model) == SizeEntry::List;
    for (int r = 1; r <= (list ? kMaxRows : 1); ++r) {
        Inputs sized = in;
        if (list) {
            sized.size = cat.text(layout::kSizeName, r, model);
            if (sized.size.isEmpty())
                break;
        }
        QString why;
        const std::optional<engine::Inputs> e = resolve(cat, sized, &why);
        if (e && offersAsked(e->selection, asked))
            return {};
        if (first.isEmpty())
            first = why;
    }
    return !first.isEmpty() ? first
                            : QString("Ни один типоразмер модели «%1» не предлагает исполнение "
                                      "«%2».")
                                  .arg(in.model, QStringList{in.plenum, in.jetForm, in.flowReg}
                                                     .filter(QRegularExpression(".+"))
                                                     .join("», «"));
}

} // namespace

bool selectInOneGo(const Window& user, std::vector<project::Room>& rooms,
                   const std::vector<int>& which, const BatchChoice& choice,
                   std::vector<BatchOutcome>* outcomes, QString* error)
{
    const Catalog& cat = user.catalog();
    std::vector<int> chosen = which;
    if (chosen.empty()) {
        chosen.resize(rooms.size());
        std::iota(chosen.begin(), chosen.end(), 0);
    }
    std::vector<project::Room> result = rooms;
    std::vector<BatchOutcome> out;
    const bool noiseNorm = noiseNormChosen(user);
    for (int index : chosen) {
        if (index < 0 || index >= int(result.size()))
            continue;
        // Each group with its role's choice.
        for (size_t group = 0; group < result[size_t(index)].groups.size(); ++group) {
            project::Group& room = result[size_t(index)].groups[group];
            const RoleChoice* roleChoice = choice.forRole(room.role);
            if (!roleChoice)
                continue;
            const RoleChoice& rc = *roleChoice;
            BatchOutcome o;
            o.room = index;
            o.group = int(group);
            o.model = rc.model;
            Inputs in = room.inputs;
            in.type = rc.type;
            in.model = rc.model;
            in.size.clear();
            in.plenum = rc.plenum;
            in.jetForm = rc.jetForm;
            in.flowReg = rc.flowReg;
            in.scheme = rc.scheme;
            QString why;
            std::optional<engine::Inputs> resolved = resolve(cat, in, &why);
            if (!resolved) {
                // The choice itself is wrong for every room: nothing changes.
                *error = why;
                return false;
            }
            // The size table starts from the first size with the options chosen,
            // as a user who picked them before opening it.
            const int model = resolved->selection.model;
            if (model > 0 && sizeEntry(cat, model) == SizeEntry::List &&
                !cat.text(layout::kSizeName, 1, model).isEmpty()) {
                in.size = cat.text(layout::kSizeName, 1, model);
                resolved = resolve(cat, in, &why);
                if (!resolved) {
                    *error = why;
                    return false;
                }
            }
            in = described(cat, resolved->selection, resolved->isothermal, in);
            // The options asked for stand for every size: the first one may lack
            // a frame that the others show.
            for (auto [asked, held] :
                 {std::pair{&rc.plenum, &in.plenum}, std::pair{&rc.jetForm, &in.jetForm},
                  std::pair{&rc.flowReg, &in.flowReg}})
                if (!asked->isEmpty())
                    *held = *asked;
            if (const QString missing = optionNoSizeOffers(cat, in, model); !missing.isEmpty()) {
                *error = missing;
                return false;
            }
            sizes::Request request = sizes::defaultRequest(in);
            request.maxCount = choice.maxCount;
            request.rule = choice.rule;
            const sizes::Table table = sizes::calculate(cat, in, request, rc.limits);
            if (table.refusal) {
                o.reason = o.brief = *table.refusal;
                room.status = project::Status::Unsized;
                room.change = QStringLiteral("типоразмер не подобран: ") + o.reason;
                room.brief = o.brief;
                out.push_back(o);
                continue;
            }
            // The fitting sizes, smallest first; equal areas keep the table's order.
            // Without a limit every size that calculates keeps them all.
            std::vector<int> fitting;
            for (int i = 0; i < int(table.rows.size()); ++i)
                if (table.limitsSet ? table.rows[i].fits : !table.rows[i].refusal)
                    fitting.push_back(i);
            // By the rule: fewer devices then the smaller size, or the other way.
            std::stable_sort(fitting.begin(), fitting.end(), [&](int a, int b) {
                const sizes::Row &x = table.rows[a], &y = table.rows[b];
                if (choice.rule == sizes::Rule::FewestDevices && x.count != y.count)
                    return x.count < y.count;
                if (x.area != y.area)
                    return x.area < y.area;
                return x.count < y.count;
            });
            const bool checkNorms = choice.norms && user.state().norms.on;
            const bool acoustics = rc.limits.level.has_value() ||
                                   (noiseNorm && hasAcousticInputs(in)) || in.acousticPanel;
            // The size with the fewest norms exceeded (the larger one of equals),
            // "400х400: Vx 0,34 > 0,3", for the reason when no size keeps them.
            QStringList normsFailed;
            qsizetype fewest = 0;
            // A count of devices shares the room's flow and module among them.
            std::optional<sizes::RoomPlan> plan;
            if (table.counts)
                plan = sizes::roomPlan(in, table.scheme != "-", &why);
            for (int i : fitting) {
                const Inputs counted = plan ? sizes::withCount(in, *plan, table.rows[i].count) : in;
                const Inputs sized = sizes::withSize(counted, table.entry, table.rows[i]);
                const project::Calculated c =
                    project::calculate(cat, user.state().norms, sized, {true, acoustics});
                if (!c.missing.isEmpty() || !c.air || !c.inputs ||
                    !offersAsked(c.inputs->selection, rc))
                    continue;
                if (checkNorms) {
                    const QStringList over = exceededNorms(c);
                    if (!over.isEmpty()) {
                        if (normsFailed.isEmpty() || over.size() <= fewest) {
                            fewest = over.size();
                            normsFailed = over;
                            normsFailed.first().prepend(
                                (table.counts ? QString("%1 × ").arg(table.rows[i].count)
                                              : QString()) +
                                table.rows[i].size + ": ");
                        }
                        continue;
                    }
                }
                room.inputs = entrySizes(
                    cat, described(cat, c.inputs->selection, c.inputs->isothermal, sized));
                room.air = c.air;
                room.acoustic = c.acoustic;
                room.normsChecked = c.normsChecked;
                room.verdicts = c.verdicts;
                room.status = project::Status::Ok;
                room.change.clear();
                room.brief.clear();
                o.sized = true;
                o.size = table.rows[i].size;
                o.count = table.rows[i].count;
                if (o.count > 0) {
                    room.count = o.count;
                    // The count, the module and the distances are the selection's
                    // now, none of them the window's.
                    const QStringList byCount{"количество ВР", "a", "b", "расстояния до ВР"};
                    room.defaults.removeIf([&byCount](const QString& d) {
                        return std::any_of(byCount.begin(), byCount.end(), [&d](const QString& k) {
                            return d.startsWith(k + " =") || d.startsWith(k + ":");
                        });
                    });
                }
                break;
            }
            if (!o.sized) {
                const Why why = whyNone(table, rc.limits, normsFailed);
                o.reason = why.text;
                o.brief = why.brief;
                room.status = project::Status::Unsized;
                room.change = QStringLiteral("типоразмер не подобран: ") + o.reason;
                room.brief = o.brief;
            }
            out.push_back(o);
        }
    }
    rooms = std::move(result);
    if (outcomes)
        *outcomes = std::move(out);
    return true;
}

} // namespace vindral::outputs

#include "project/session.h"

namespace vindral::outputs {

bool selectInSession(project::Session& session, const Window& user, const std::vector<int>& which,
                     const BatchChoice& choice, std::vector<BatchOutcome>* outcomes, QString* error)
{
    std::vector<project::Room> rooms = session.project().rooms;
    if (!selectInOneGo(user, rooms, which, choice, outcomes, error))
        return false;
    // The project keeps the choice, for the dialog: a whole one as given; one
    // for the extract or other groups alone takes their place in the last.
    const project::OneGoChoice now = remembered(choice);
    if (choice.given()) {
        session.setOneGoChoice(now);
    } else if (now.extract || now.other) {
        project::OneGoChoice kept = session.project().oneGo.value_or(project::OneGoChoice{});
        if (now.extract)
            kept.extract = now.extract;
        if (now.other)
            kept.other = now.other;
        session.setOneGoChoice(kept);
    }
    session.replaceRooms(QStringLiteral("подбор типоразмеров"), std::move(rooms));
    return true;
}

} // namespace vindral::outputs

namespace vindral::outputs {

QString outcomeText(const std::vector<project::Room>& rooms,
                    const std::vector<BatchOutcome>& outcomes)
{
    QStringList none;
    int sized = 0;
    // Rooms of several groups are counted by their groups.
    bool groups = false;
    for (const BatchOutcome& o : outcomes)
        groups = groups || (o.room >= 0 && o.room < int(rooms.size()) &&
                            rooms[size_t(o.room)].groups.size() > 1);
    for (const BatchOutcome& o : outcomes) {
        if (o.sized) {
            ++sized;
            continue;
        }
        if (o.room < 0 || o.room >= int(rooms.size()))
            continue;
        const project::Room& room = rooms[size_t(o.room)];
        QString name = (room.number + " " + room.name).trimmed();
        if (room.groups.size() > 1 && o.group >= 0 && o.group < int(room.groups.size()))
            name += ", " + project::groupTitle(room, o.group);
        none << name + ": " + o.reason;
    }
    QString text = QString(groups ? "Подобрано групп: %1 из %2." : "Подобрано помещений: %1 из %2.")
                       .arg(sized)
                       .arg(outcomes.size());
    if (!none.isEmpty())
        text += "\nБез типоразмера:\n" + none.join('\n');
    return text;
}

} // namespace vindral::outputs

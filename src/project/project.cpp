/*
 * Derives what a room shows from its groups: titles, flows, the overall status, the one-line
 * summary and the mark of its check. The functions keep no state and change nothing. The summary
 * is built from the others and also reads room.noise and room.roomVerdicts, which have to be made
 * anew beforehand whenever the groups change. Role keys can be turned back into roles, while role
 * names are words for display.
 */
#include "project/project.h"

#include "form/numbers.h"
#include "form/verdicts.h"
#include "norms/verdict.h"

namespace vindral::project {

QString roleKey(Role r)
{
    switch (r) {
    case Role::Supply:
        return QStringLiteral("supply");
    case Role::Extract:
        return QStringLiteral("extract");
    case Role::Other:
        break;
    }
    return QStringLiteral("other");
}

// Tries each role against roleKey, so the two directions cannot drift apart; a new role has to
// join the list here. An unknown key gives nothing rather than Other.
std::optional<Role> roleOfKey(const QString& key)
{
    for (Role r : {Role::Supply, Role::Extract, Role::Other})
        if (key == roleKey(r))
            return r;
    return std::nullopt;
}

QString roleName(Role r)
{
    switch (r) {
    case Role::Supply:
        return QStringLiteral("приток");
    case Role::Extract:
        return QStringLiteral("вытяжка");
    case Role::Other:
        break;
    }
    return QStringLiteral("прочее");
}

// `group` must be a valid index. With unnamed groups supply, extract, supply, group 2 gets «приток
// 2», while group 1 is alone in its role and is plain «вытяжка».
QString groupTitle(const Room& room, int group)
{
    const Group& g = room.groups[size_t(group)];
    if (!g.name.isEmpty())
        return g.name;
    // The place among the groups of its role: «приток 2».
    int place = 0, same = 0;
    // Named groups are counted too, so naming one does not renumber the others.
    for (int i = 0; i < int(room.groups.size()); ++i)
        if (room.groups[size_t(i)].role == g.role) {
            ++same;
            if (i <= group)
                ++place;
        }
    return same > 1 ? QString("%1 %2").arg(roleName(g.role)).arg(place) : roleName(g.role);
}

std::optional<double> groupFlow(const Group& g)
{
    // The flow per device the calculation took: L0 of a scheme, else the
    // pressure-loss-only mode's flow.
    const bool airMode = g.air ? g.air->airMode : g.inputs.scheme.has_value();
    // A stored air result decides the mode, whatever the inputs say; without one, a chosen scheme
    // does.
    const Value& perDevice =
        airMode ? g.inputs.schemeInputs[size_t(airdist::Input::L0)] : g.inputs.lossOnlyFlow;
    if (!perDevice)
        return std::nullopt;
    return *perDevice * g.count;
}

// A group without a flow adds 0, so the sum does not show that one is lacking.
double roleFlow(const Room& room, Role role)
{
    double sum = 0;
    for (const Group& g : room.groups)
        if (g.role == role)
            sum += groupFlow(g).value_or(0);
    return sum;
}

Status roomStatus(const Room& room)
{
    // Missing outweighs Unsized, which outweighs Changed.
    Status worst = Status::Ok;
    // The order is spelled out because the enum's own differs: there Unsized comes after Missing.
    auto rank = [](Status s) {
        switch (s) {
        case Status::Ok:
            return 0;
        case Status::Changed:
            return 1;
        case Status::Unsized:
            return 2;
        case Status::Missing:
            return 3;
        }
        return 0;
    };
    for (const Group& g : room.groups)
        if (rank(g.status) > rank(worst))
            worst = g.status;
    return worst;
}

QString roomChange(const Room& room)
{
    if (room.groups.size() == 1)
        return room.first().change;
    QStringList out;
    for (int i = 0; i < int(room.groups.size()); ++i)
        if (!room.groups[size_t(i)].change.isEmpty())
            out << groupTitle(room, i) + ": " + room.groups[size_t(i)].change;
    return out.join("; ");
}

QString roomTotals(const Room& room)
{
    const double supply = roleFlow(room, Role::Supply), extract = roleFlow(room, Role::Extract);
    QStringList parts;
    parts << QString("групп %1").arg(room.groups.size());
    parts << "приток " + numbers::show(supply, 0) + " м³/ч";
    parts << "вытяжка " + numbers::show(extract, 0) + " м³/ч";
    // Only a surplus of supply gets a sign put in front: 700 in and 500 out give a plus, equal
    // flows none.
    parts << "баланс " + QString(supply - extract > 0 ? "+" : "") +
                 numbers::show(supply - extract, 0) + " м³/ч";
    // Index 8 is the A-weighted level, after the eight octave bands.
    const Shown& a = room.noise.total.levels[8];
    // Tested first, so that a partial sum is not shown as the room's level.
    if (!room.noise.complete) {
        QStringList names;
        for (int g : room.noise.missing)
            names << "«" + groupTitle(room, g) + "»";
        parts << "Lp(А) неполно (нет " + names.join(", ") + ")";
    } else if (room.noise.total.kinds[8] != LevelKind::None) {
        parts << "Lp(А) " + a.text + " дБА";
    } else {
        parts << "Lp(А) —";
    }
    parts << "нормы: " + verdictWord(room);
    return parts.join(", ");
}

QString verdictMark(const Room& room)
{
    bool exceeded = false, unchecked = false, within = false;
    // A verdict with any other outcome, such as "not-judged", sets no flag; a room with nothing
    // else gets an empty mark.
    for (const Verdict& v : room.roomVerdicts) {
        exceeded = exceeded || v.outcome == norms::outcomeKey(norms::Outcome::Exceeded);
        unchecked = unchecked || v.outcome == norms::outcomeKey(norms::Outcome::NotChecked);
        within = within || v.outcome == norms::outcomeKey(norms::Outcome::Within);
    }
    return exceeded    ? QStringLiteral("▲")
           : unchecked ? QString::fromUtf8(verdicts::kNotCheckedMark)
           : within    ? QStringLiteral("✓")
                       : QString();
}

QString verdictWord(const Room& room)
{
    if (!room.roomChecked)
        return QStringLiteral("не проверялись");
    const QString mark = verdictMark(room);
    // The not-checked mark is found by elimination: neither of the other two, and not empty.
    return mark == QStringLiteral("▲")   ? mark + QStringLiteral(" превышение")
           : mark == QStringLiteral("✓") ? mark + QStringLiteral(" в норме")
           : !mark.isEmpty()             ? mark + QStringLiteral(" не проверено")
                                         : QStringLiteral("нет норм");
}

} // namespace vindral::project

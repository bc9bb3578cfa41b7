/*
 * Turns the user's norm choices and a calculation's results into worded verdicts. evaluate() reads
 * typed limits and table rows into a norms::Choice and the results into a norms::Shown, then hands
 * both to norms::check(), which does the comparing. From its answer it makes the items, and
 * finish() words each from the verdict and a reason prepared beforehand. Problems with typed
 * limits travel as text beside the values, so that an item without a limit can say why. shownBy()
 * gathers the results from a window; the judging itself needs none.
 */
#include "form/verdicts.h"

#include "engine/judge.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "form/window.h"

namespace vindral::verdicts {

using norms::Outcome;
using norms::Zone;

namespace {

const QString kOwnSource = QStringLiteral("значения пользователя");

// Typed limits beyond these are no norm but a typing error.
constexpr double kMostVelocity = 100; // m/s
constexpr double kMostLevel = 200;    // dB

// Level indexes below kBands are frequency bands in dB; the index kBands itself is the A-weighted
// total, in dB(A). Loops over levels here therefore run to kBands inclusive.
QString unitOf(int level)
{
    return level < norms::kBands ? QStringLiteral("дБ") : QStringLiteral("дБ(А)");
}

QString levelName(int level)
{
    // The total is handled first because its index must not reach the lookup in kBandHz, which is
    // by band.
    if (level == norms::kBands)
        return QStringLiteral("Lp(А)");
    return QStringLiteral("Lp(%1 Гц)").arg(norms::kBandHz[size_t(level)]);
}

// Completes an item from its verdict. Quantity, value, unit, limit and source must be set before
// the call, since the texts below are built from them. The reason is used only for the two
// outcomes without a comparison.
void finish(Item& item, const norms::Verdict& v, const QString& reason)
{
    item.verdict = v;
    switch (v.outcome) {
    case Outcome::Within:
        item.text = QStringLiteral("в норме");
        item.mark = QStringLiteral("✓");
        break;
    case Outcome::Exceeded:
        // With an excess of 0,4 °C the text reads "превышение на 0,4 °C"; when the verdict knows
        // only a lower bound (atLeast) it reads "превышение более чем на 0,4 °C".
        item.excess = number(v.excess);
        item.text = (v.atLeast ? QStringLiteral("превышение более чем на ")
                               : QStringLiteral("превышение на ")) +
                    item.excess + QLatin1Char(' ') + item.unit;
        item.mark = QStringLiteral("▲");
        break;
    case Outcome::NotChecked:
        item.text = QStringLiteral("не проверено: ") + reason;
        item.mark = QString::fromUtf8(kNotCheckedMark);
        break;
    case Outcome::NotJudged:
        item.text = QStringLiteral("не проверяется: ") + reason;
        break;
    }
    // A Vx of 0,3 with a limit of 0,5 gives "Vx = 0,3 м/с: в норме; допустимо 0,5 м/с (source)".
    // Limit and source are left out when empty.
    item.tooltip = statement(item.quantity, item.value, item.unit, item.text);
    if (!item.limit.isEmpty())
        item.tooltip += QStringLiteral("; допустимо ") + item.limit + QLatin1Char(' ') + item.unit;
    if (!item.source.isEmpty())
        item.tooltip += QStringLiteral(" (") + item.source + QLatin1Char(')');
}

} // namespace

QString temperatureRowName(const norms::TemperatureRow& row)
{
    return row.conditions + QStringLiteral(" — ") + row.rooms;
}

QString zoneText(Zone zone)
{
    return zone == Zone::Direct ? QStringLiteral("в зоне прямого воздействия струи")
                                : QStringLiteral("вне зоны прямого воздействия струи");
}

QString regimeText(norms::Regime regime)
{
    return regime == norms::Regime::Heating ? QStringLiteral("нагретый воздух, Δt1")
                                            : QStringLiteral("охлажденный воздух, Δt2");
}

QString number(double value)
{
    return numbers::show(value, 6);
}

QString statement(const QString& quantity, const QString& value, const QString& unit,
                  const QString& text)
{
    // Without a value the unit is dropped too, so that no bare unit stands after an equals sign.
    if (value.isEmpty())
        return quantity + QStringLiteral(": ") + text;
    return quantity + QStringLiteral(" = ") + value + QLatin1Char(' ') + unit +
           QStringLiteral(": ") + text;
}

// Limits, sources and problem texts are filled in even when the check is off or the norm file
// failed; only the items need both. The row pointers in the result come from lookups in
// s.file.data and are not owned, so the evaluation is to be used while that data stays in place.
Evaluation evaluate(const NormCheckState& s, const Results& r)
{
    const norms::NormData& d = s.file.data;
    Evaluation e;
    e.on = s.on;
    if (!s.file.ok)
        e.error = s.file.error.message();

    e.temperature = d.findTemperature(s.temperatureConditions, s.temperatureRooms);
    e.zone = s.zone;
    e.zoneText = zoneText(s.zone);
    e.correction = s.correction;

    norms::Choice choice;
    choice.temperature = e.temperature;
    choice.zone = s.zone;
    choice.correction = s.correction;
    QString ownProblem;
    // The user's own limits replace the table row entirely. They count only as a full set: one
    // unreadable field leaves choice.noise empty.
    if (s.ownNoise) {
        norms::NoiseLimits own;
        for (int i = 0; i <= norms::kBands; ++i) {
            const QString& t = s.ownLevels[size_t(i)];
            std::optional<double> v = numbers::readRegional(t);
            // Negating the whole range also drops a NaN, for which both comparisons are false. 0
            // and 200 pass, 200.5 does not.
            if (v && !(*v >= 0 && *v <= kMostLevel))
                v.reset();
            // Only the first bad field is reported. The 0 stored in place of a bad value is a
            // filler that goes nowhere, because a non-empty ownProblem keeps `own` out of the
            // choice.
            if (!v && ownProblem.isEmpty())
                ownProblem =
                    t.trimmed().isEmpty()
                        ? QStringLiteral("своя норма %1 не задана").arg(levelName(i))
                        : QStringLiteral("своя норма %1 «%2» не является числом от 0 до %3")
                              .arg(levelName(i), numbers::shortened(t),
                                   QString::number(kMostLevel));
            (i < norms::kBands ? own.bands[size_t(i)] : own.dBA) = v.value_or(0);
        }
        if (ownProblem.isEmpty())
            choice.noise = own;
        e.noiseSource = kOwnSource;
    } else if ((e.noiseRow = d.findNoise(s.noiseRooms))) {
        choice.noise = norms::limitsOf(*e.noiseRow);
        e.noiseSource = e.noiseRow->source + QStringLiteral("; ") + e.noiseRow->rooms;
    }
    // Only the wording is extended here; the correction itself reaches norms::check() through
    // choice.correction.
    if (s.correction && !e.noiseSource.isEmpty())
        e.noiseSource += QStringLiteral(", с поправкой −5 дБ для шума вентиляционного "
                                        "оборудования");

    QString vxProblem;
    // Zero is refused here, unlike for the noise levels: a velocity limit must lie above 0 and at
    // most at 100 m/s.
    if (const std::optional<double> v = numbers::readRegional(s.permittedVx);
        v && *v > 0 && *v <= kMostVelocity)
        e.permittedVx = v;
    else
        vxProblem =
            s.permittedVx.trimmed().isEmpty()
                ? QStringLiteral("допустимая скорость не задана")
                : QStringLiteral("допустимая скорость «%1» не является числом больше 0 "
                                 "и не больше %2 м/с")
                      .arg(numbers::shortened(s.permittedVx), QString::number(kMostVelocity));
    choice.permittedVx = e.permittedVx;
    e.velocityProblem = vxProblem;
    e.noiseProblem = ownProblem;
    e.velocitySource = QStringLiteral("значение пользователя: K·vн по действующим нормам");

    // What the window shows: the air results in the air-distribution mode,
    // the levels whenever they are there.
    norms::Shown shown;
    shown.dt0 = r.dt0;
    const std::optional<AirResult>& result = r.air;
    // The flags below build on this one: when `air` is true `result` holds a value, so they may
    // dereference it after the short-circuit.
    const bool air = r.airShown && result && result->airMode;
    const bool reverse = air && result->velocityKind == VelocityKind::ReverseFlow;
    const bool hasVx = air && !result->velocity.text.isEmpty();
    const bool hasDtx = air && result->dtxShown && !result->dtx.text.isEmpty();
    // A calculation shows something: only then can a result be missing from it.
    const bool airShown = air && !result->loss.text.isEmpty();
    const bool calculated = airShown ||
                            (result && !result->airMode && !result->loss.text.isEmpty()) ||
                            r.sound.has_value();
    // A reverse-flow velocity is kept from the check, because the permitted value is for Vx; it
    // still gets an item below, with its own reason.
    if (hasVx && !reverse)
        shown.vx = result->velocity.value;
    if (hasDtx)
        shown.dtx = result->dtx.value;
    const std::optional<AcousticResult>& sound = r.sound;
    // Without an acoustic result the loop does not run and the levels keep their default. The item
    // loop below relies on that default being Kind::None, since it dereferences `sound` for other
    // kinds.
    for (int i = 0; i <= norms::kBands && sound; ++i)
        shown.levels[size_t(i)] = engine::levelOf(*sound, size_t(i));
    const norms::Check c = norms::check(choice, shown);
    e.regime = c.regime;
    e.noise = c.noise;
    if (!e.on || !s.file.ok)
        return e;

    // An item appears for a velocity that is shown, or for a limit whose velocity the calculation
    // did not give. Both cases imply `air`, so `result` can be dereferenced inside.
    if (hasVx || (airShown && e.permittedVx && !reverse)) {
        Item it;
        it.control = groups::resultBox(groups::Result::Vx);
        it.quantity = reverse ? QStringLiteral("Vобр") : QStringLiteral("Vx");
        it.value = result->velocity.text;
        it.unit = QStringLiteral("м/с");
        QString reason = vxProblem.isEmpty() ? QStringLiteral("значение не прочитано") : vxProblem;
        norms::Verdict verdict = c.velocity;
        if (reverse) {
            reason = QStringLiteral("допустимая скорость задана для Vx на входе в обслуживаемую "
                                    "зону, а показана скорость в обратном потоке");
            verdict = {};
        } else if (e.permittedVx) {
            it.limit = number(*e.permittedVx);
            it.source = e.velocitySource;
            if (!hasVx)
                reason = QStringLiteral("скорость расчетом не получена");
        }
        finish(it, verdict, reason);
        e.items.push_back(it);
    }
    if (hasDtx || (airShown && result->dtxShown && c.temperatureLimit)) {
        Item it;
        it.control = groups::resultBox(groups::Result::Dtx);
        it.quantity = QStringLiteral("Δtx");
        it.value = result->dtx.text;
        it.unit = QStringLiteral("°C");
        QString reason = hasDtx ? QStringLiteral("строка норм не выбрана")
                                : QStringLiteral("Δtx расчетом не получена");
        // This reason overrides the two above: without heating or cooling there is no regime to
        // take a limit for, whatever row is chosen. The dereference of c.regime below relies on a
        // temperature limit coming only with a regime.
        if (!c.regime)
            reason = QStringLiteral("Δt0 = 0, воздух не нагрет и не охлажден");
        if (c.temperatureLimit && e.temperature) {
            it.limit = number(*c.temperatureLimit);
            it.source = e.temperature->source + QStringLiteral("; ") + e.temperature->conditions +
                        QStringLiteral(", ") + e.temperature->rooms + QStringLiteral(", ") +
                        e.zoneText + QStringLiteral(", ") + regimeText(*c.regime);
        }
        finish(it, c.temperature, reason);
        e.items.push_back(it);
    }
    for (int i = 0; i <= norms::kBands; ++i) {
        if (shown.levels[size_t(i)].kind == norms::Level::Kind::None)
            continue;
        const QString level = sound->levels[size_t(i)].text;
        Item it;
        it.control = groups::kBandLabels[i];
        it.quantity = levelName(i);
        it.value = level;
        it.unit = unitOf(i);
        QString reason = ownProblem;
        if (c.noise) {
            it.limit = number(i < norms::kBands ? c.noise->bands[size_t(i)] : c.noise->dBA);
            it.source = e.noiseSource;
            reason = QStringLiteral("по показанному значению «%1» с нормой %2 %3 сравнить нельзя")
                         .arg(level, it.limit, it.unit);
        }
        finish(it, c.levels[size_t(i)], reason);
        e.items.push_back(it);
    }
    // A noise limit and no level: the noise as a whole was not checked.
    bool anyLevel = false;
    for (const norms::Level& l : shown.levels)
        anyLevel = anyLevel || l.kind != norms::Level::Kind::None;
    // `calculated` keeps this item from appearing before anything has been run. One item on the
    // A-weighted total stands for the noise as a whole; its reason tells an acoustic run without
    // levels from no run.
    if (c.noise && calculated && !anyLevel) {
        Item it;
        it.control = groups::kBandLabels[norms::kBands];
        it.quantity = levelName(norms::kBands);
        it.unit = unitOf(norms::kBands);
        it.limit = number(c.noise->dBA);
        it.source = e.noiseSource;
        finish(it, c.levels[norms::kBands],
               sound ? QStringLiteral("у воздухораспределителя нет акустических данных")
                     : QStringLiteral("акустический расчет не выполнен"));
        e.items.push_back(it);
    }
    return e;
}

// Takes the results by value, so evaluate() works on a snapshot. The air result is passed on even
// when it is not shown; airShown is what holds it back from the air items.
Results shownBy(const Window& w)
{
    Results r;
    r.air = w.state().airResult;
    r.airShown = w.state().selection.SchemesOffered == 1.0f && w.control(ctl::Frm_rez).visible;
    r.dt0 = w.state().air.Ish_dt0;
    r.sound = w.state().acousticResult;
    return r;
}

} // namespace vindral::verdicts

#include "normcheck/normcheck.h"

#include "engine/judge.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"

#include <QDir>
#include <QLocale>

#include <cmath>

namespace vindral::normcheck {

using norms::Outcome;
using norms::Zone;

namespace {

// Keys of the remembered choices.
const QString kOn = QStringLiteral("normCheck/on");
const QString kConditions = QStringLiteral("normCheck/temperatureConditions");
const QString kRooms = QStringLiteral("normCheck/temperatureRooms");
const QString kZone = QStringLiteral("normCheck/zone");
const QString kOwnNoise = QStringLiteral("normCheck/ownNoise");
const QString kNoiseRooms = QStringLiteral("normCheck/noiseRooms");
const QString kOwnLevels = QStringLiteral("normCheck/ownLevels");
const QString kCorrection = QStringLiteral("normCheck/correction");
const QString kPermittedVx = QStringLiteral("normCheck/permittedVx");

const QString kOwnSource = QStringLiteral("значения пользователя");

// Typed limits beyond these are no norm but a typing error.
constexpr double kMostVelocity = 100; // m/s
constexpr double kMostLevel = 200;    // dB

SettingsStore& settings(Window& w)
{
    return *w.environment().settings;
}

NormCheckState& st(Window& w)
{
    return w.state().norms;
}

// Typed numbers are remembered in the C notation, so that a change of the
// locale does not turn them into text that is no number.
QString remembered(const QString& typed)
{
    const std::optional<double> v = numbers::readRegional(typed);
    return v ? QString::number(*v, 'g', 15) : QString();
}

QString restored(const QVariant& stored)
{
    bool ok = false;
    const double v = stored.toString().toDouble(&ok);
    return ok && std::isfinite(v) ? number(v) : QString();
}

void saveChoices(Window& w)
{
    const NormCheckState& s = st(w);
    SettingsStore& store = settings(w);
    store.setValue(kOn, s.on);
    store.setValue(kConditions, s.temperatureConditions);
    store.setValue(kRooms, s.temperatureRooms);
    store.setValue(kZone, s.zone == Zone::Direct ? "direct" : "outside");
    store.setValue(kOwnNoise, s.ownNoise);
    store.setValue(kNoiseRooms, s.noiseRooms);
    QStringList own;
    for (const QString& t : s.ownLevels)
        own << remembered(t);
    store.setValue(kOwnLevels, own);
    store.setValue(kCorrection, s.correction);
    const QString vx = remembered(s.permittedVx);
    if (vx.isEmpty())
        store.remove(kPermittedVx);
    else
        store.setValue(kPermittedVx, vx);
}

// Chosen rows the file does not have (any more) fall back to its first rows.
void keepChoicesInFile(NormCheckState& s)
{
    const norms::NormData& d = s.file.data;
    if (!d.findTemperature(s.temperatureConditions, s.temperatureRooms) && !d.temperature.empty()) {
        s.temperatureConditions = d.temperature.front().conditions;
        s.temperatureRooms = d.temperature.front().rooms;
    }
    if (!d.findNoise(s.noiseRooms) && !d.noise.empty())
        s.noiseRooms = d.noise.front().rooms;
}

void readFile(Window& w)
{
    NormCheckState& s = st(w);
    s.file = norms::loadNormFile(QDir(w.programDir()).filePath(norms::kNormFile));
    keepChoicesInFile(s);
}

void refuse(Window& w)
{
    w.message(kTitle, st(w).file.error.message() +
                          QStringLiteral("\nПроверка по нормам выключена; расчеты выполняются как "
                                         "обычно."));
}

QString unitOf(int level)
{
    return level < norms::kBands ? QStringLiteral("дБ") : QStringLiteral("дБ(А)");
}

QString levelName(int level)
{
    if (level == norms::kBands)
        return QStringLiteral("Lp(А)");
    return QStringLiteral("Lp(%1 Гц)").arg(norms::kBandHz[size_t(level)]);
}

void finish(Item& item, const norms::Verdict& v, const QString& reason)
{
    item.verdict = v;
    switch (v.outcome) {
    case Outcome::Within:
        item.text = QStringLiteral("в норме");
        item.mark = QStringLiteral("✓");
        break;
    case Outcome::Exceeded:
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
    if (value.isEmpty())
        return quantity + QStringLiteral(": ") + text;
    return quantity + QStringLiteral(" = ") + value + QLatin1Char(' ') + unit +
           QStringLiteral(": ") + text;
}

void start(Window& w)
{
    if (!w.environment().settings)
        return; // the Form always gives one
    SettingsStore& store = settings(w);
    NormCheckState& s = st(w);
    s.temperatureConditions = store.value(kConditions).toString();
    s.temperatureRooms = store.value(kRooms).toString();
    s.zone = store.value(kZone).toString() == "outside" ? Zone::Outside : Zone::Direct;
    s.ownNoise = store.value(kOwnNoise).toBool();
    s.noiseRooms = store.value(kNoiseRooms).toString();
    const QStringList own = store.value(kOwnLevels).toStringList();
    for (int i = 0; i < int(s.ownLevels.size()); ++i)
        s.ownLevels[size_t(i)] = restored(own.value(i));
    s.correction = store.value(kCorrection).toBool();
    s.permittedVx = restored(store.value(kPermittedVx));
    readFile(w);
    if (store.value(kOn).toBool()) {
        if (s.file.ok) {
            s.on = true;
        } else {
            refuse(w);
            saveChoices(w);
        }
    }
}

bool setOn(Window& w, bool on)
{
    NormCheckState& s = st(w);
    if (on && !s.file.ok) {
        readFile(w);
        if (!s.file.ok) {
            s.on = false;
            refuse(w);
            saveChoices(w);
            return false;
        }
    }
    s.on = on;
    saveChoices(w);
    return true;
}

bool chooseTemperature(Window& w, const QString& conditions, const QString& rooms)
{
    NormCheckState& s = st(w);
    if (!s.file.data.findTemperature(conditions, rooms))
        return false;
    s.temperatureConditions = conditions;
    s.temperatureRooms = rooms;
    saveChoices(w);
    return true;
}

void chooseZone(Window& w, Zone zone)
{
    st(w).zone = zone;
    saveChoices(w);
}

bool chooseNoise(Window& w, const QString& rooms)
{
    NormCheckState& s = st(w);
    if (!s.file.data.findNoise(rooms))
        return false;
    s.noiseRooms = rooms;
    s.ownNoise = false;
    saveChoices(w);
    return true;
}

void chooseOwnNoise(Window& w)
{
    st(w).ownNoise = true;
    saveChoices(w);
}

void typeOwnLevel(Window& w, int index, const QString& text)
{
    NormCheckState& s = st(w);
    if (index < 0 || index >= int(s.ownLevels.size()))
        return;
    s.ownLevels[size_t(index)] = text;
    saveChoices(w);
}

void setCorrection(Window& w, bool on)
{
    st(w).correction = on;
    saveChoices(w);
}

void typePermittedVx(Window& w, const QString& text)
{
    st(w).permittedVx = text;
    saveChoices(w);
}

Evaluation evaluate(const Window& w)
{
    const NormCheckState& s = w.state().norms;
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
    if (s.ownNoise) {
        norms::NoiseLimits own;
        for (int i = 0; i <= norms::kBands; ++i) {
            const QString& t = s.ownLevels[size_t(i)];
            std::optional<double> v = numbers::readRegional(t);
            if (v && !(*v >= 0 && *v <= kMostLevel))
                v.reset();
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
    if (s.correction && !e.noiseSource.isEmpty())
        e.noiseSource += QStringLiteral(", с поправкой −5 дБ для шума вентиляционного "
                                        "оборудования");

    QString vxProblem;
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
    shown.dt0 = w.state().air.Ish_dt0;
    const std::optional<AirResult>& result = w.state().airResult;
    const bool air = w.state().selection.SchemesOffered == 1.0f &&
                     w.control(ctl::Frm_rez).visible && result && result->airMode;
    const bool reverse = air && result->velocityKind == VelocityKind::ReverseFlow;
    const bool hasVx = air && !result->velocity.text.isEmpty();
    const bool hasDtx = air && result->dtxShown && !result->dtx.text.isEmpty();
    // A calculation shows something: only then can a result be missing from it.
    const bool airShown = air && !result->loss.text.isEmpty();
    const bool calculated = airShown ||
                            (result && !result->airMode && !result->loss.text.isEmpty()) ||
                            w.state().acousticResult.has_value();
    if (hasVx && !reverse)
        shown.vx = result->velocity.value;
    if (hasDtx)
        shown.dtx = result->dtx.value;
    const std::optional<AcousticResult>& sound = w.state().acousticResult;
    for (int i = 0; i <= norms::kBands && sound; ++i)
        shown.levels[size_t(i)] = engine::levelOf(*sound, size_t(i));
    const norms::Check c = norms::check(choice, shown);
    e.regime = c.regime;
    e.noise = c.noise;
    if (!e.on || !s.file.ok)
        return e;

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

} // namespace vindral::normcheck

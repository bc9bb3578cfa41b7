/*
 * Keeps the user's norm-check choices in the window's state and mirrors them in the settings
 * store. start() fills the state from the store and loads the norm file; after that each setter
 * changes the state and then calls saveChoices(), which writes the whole set, not just the changed
 * item. Choices that name a file row are looked up in the loaded data first, so start() has to run
 * before them. evaluate() only reads the state and hands it to verdicts::evaluate.
 */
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

// The environment must hold a store, because the pointer is dereferenced as it is; start() tests
// it before its first use.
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
    // Text that does not read as a number gives an empty string, so half-typed input is not kept
    // for the next run.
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
    // A level that is no number still adds an empty entry, so that a position in the list stays
    // the band index start() reads it back by.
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
    // On a first run the stored names are empty, match no row and so end up here. An empty table
    // leaves the names alone, since front() needs a row. Nothing is saved here; the next
    // saveChoices() writes the replaced names.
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
    // Replaces the data as a whole, so row pointers obtained earlier from findTemperature or
    // findNoise must not be used afterwards.
    s.file = norms::loadNormFile(QDir(w.programDir()).filePath(norms::kNormFile));
    keepChoicesInFile(s);
}

void refuse(Window& w)
{
    w.message(kTitle, st(w).file.error.message() +
                          QStringLiteral("\nПроверка по нормам выключена; расчеты выполняются как "
                                         "обычно."));
}

} // namespace

void start(Window& w)
{
    if (!w.environment().settings)
        return; // the Form always gives one
    SettingsStore& store = settings(w);
    NormCheckState& s = st(w);
    s.temperatureConditions = store.value(kConditions).toString();
    s.temperatureRooms = store.value(kRooms).toString();
    // Any stored text but "outside", including none at all, means the direct zone.
    s.zone = store.value(kZone).toString() == "outside" ? Zone::Outside : Zone::Direct;
    s.ownNoise = store.value(kOwnNoise).toBool();
    s.noiseRooms = store.value(kNoiseRooms).toString();
    const QStringList own = store.value(kOwnLevels).toStringList();
    // QStringList::value gives an empty string past the end, so a short or missing list leaves the
    // remaining levels blank.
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
    // The file is read again only if the last load failed, so a file repaired meanwhile is picked
    // up without a restart. Switching off skips this and cannot fail.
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
    // Picking a file row ends the use of own limits, while chooseOwnNoise() leaves noiseRooms as
    // it was, so the row is still known later.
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
    // The state keeps the text exactly as typed; only the stored copy goes through remembered().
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
    return verdicts::evaluate(w.state().norms, verdicts::shownBy(w));
}

} // namespace vindral::normcheck

#pragma once
// One calculation from a catalog and its inputs as values to what «Считай!»
// and «Расчет акустики» give: the air result, the acoustic result or the
// refusal, with what the window paints beside them (captions, the scheme
// picture, an input a stage corrects).

#include "acoustics/distances.h"
#include "airdist/stage.h"
#include "airdist/supply.h"
#include "catalog/catalog.h"
#include "engine/number.h"
#include "engine/results.h"
#include "engine/selection.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral::engine {

// What a calculation is given. The defaults are those of a fresh window.
struct Inputs {
    Selection selection;
    // a, b, h, h0 (m), hоз (m), α (°), L0 (m³/h), tоз, t0 (°C), by airdist::Input.
    std::array<Number, airdist::kInputCount> scheme = {
        Number::of(5),   Number::of(5),    Number::of(5),  Number::of(4), Number::of(2),
        Number::of(-20), Number::of(1000), Number::of(22), Number::of(25)};
    Number lossOnlyFlow = Number::of(1000); // m³/h, the pressure-loss-only mode
    bool isothermal = false;

    // The acoustic inputs.
    Number roomA = Number::of(10), roomB = Number::of(10), roomH = Number::of(5); // m
    int roomType = 0; // 0 … 4; −1 = none chosen
    Number deviceCount = Number::of(4);
    // The distances to the nearest devices, m, as the list is written
    // ("1.7, 2.2" or "1,7; 2,2"): the list's own rule reads it.
    QString distances = QStringLiteral("1.7, 2.2, 3.5");

    // What a previous run of the same window left (a fresh window: 0, and
    // the separation distance). A stage that does not name its distance
    // keeps the kind the last run named.
    float JetX = 0, Xotr = 0;
    DistanceKind distanceKind = DistanceKind::Separation;
    // The result that window still shows (none when fresh or reset): a result
    // box the stage leaves alone keeps its text.
    std::optional<AirResult> shownBefore;

    Number& input(airdist::Input i) { return scheme[size_t(i)]; }
    const Number& input(airdist::Input i) const { return scheme[size_t(i)]; }
};

// An input a stage corrects: the window shows `text` in its box, as if typed.
struct Rewrite {
    airdist::Input input = airdist::Input::H0;
    float value = 0;
    QString text;
};

// What «Считай!» gives.
struct AirOutcome {
    std::optional<Refusal> refusal; // the one message; no result then
    AirResult result;
    // The window as the run leaves it: the isothermal switch, the stage's
    // captions, kinds and picture, the distance group.
    Offer shown;
    std::optional<Rewrite> rewrite;
    // The module state after the run (the next run of the same window starts from it).
    float JetX = 0, Xotr = 0;
    // The run's module state (Ish_a … Ish_dt0) was taken, a stage's refusal included.
    bool moduleStateRead = false;
    airdist::StageInput base; // that module state and the run's quantities
    double dt0 = 0;           // t0 − tоз of the run, °C
    airdist::Supply supply;   // areas and coefficients of the configured device

    // For a window that paints the outcome in the run's order: the first
    // notes come before the rewrite and the result boxes, the others after.
    int notesBeforeResults = 0;
    bool pictureSet = false; // the stage chose the scheme picture
    bool plotDrawn = false;  // the stage drew the trajectory
    bool noLossData = false; // the device has no loss data: every ΔP box shows "-"
    double area = 0;         // F0, or FdP in the pressure-loss-only mode, m² (once the sizes read)
};

// What «Расчет акустики» gives.
struct AcousticOutcome {
    std::optional<Refusal> refusal;
    AcousticResult result;
    float regNoiseIndex = 0;
    QString distances; // the list as the journal writes it
    acoustics::DistanceList distanceList;
};

// «Считай!» on a fresh window given the inputs.
AirOutcome calculateAir(const Catalog& catalog, const Inputs& in);
// The same on a window whose selection rules have run already: `shown` is
// what it shows (the selection in `in` gives the model and whether a list
// size is chosen).
AirOutcome calculateAir(const Catalog& catalog, const Inputs& in, const Offer& shown);
// «Расчет акустики» after it: `air` is what the air run gave (nothing when it
// was refused or not made); the inputs as that run left them (a rewrite applied).
AcousticOutcome calculateAcoustic(const Catalog& catalog, const Inputs& in,
                                  const std::optional<AirResult>& air);
AcousticOutcome calculateAcoustic(const Catalog& catalog, const Inputs& in, const Offer& shown,
                                  const std::optional<AirResult>& air);

// The run's last two steps, for a window that applies a stage's output of its
// own: `a` holds the panel and the module state the run reached. The output
// is refused (a.refusal) or shown in the run's order onto a.shown and a.result.
bool applyStage(airdist::Scheme scheme, const airdist::StageOutput& out,
                const std::optional<AirResult>& shownBefore, AirOutcome& a);
// The closing corrections of a.result for the device at (row, model): Δtx
// never above Δt0 (a.base.dt0), "-" for a device without a loss, no value
// where a group is hidden.
void closeResult(const Catalog& catalog, int row, int model, AirOutcome& a);

// Both runs in the window's order, the acoustic one only when asked for.
struct Outcome {
    AirOutcome air;
    std::optional<AcousticOutcome> acoustic;
};
Outcome calculate(const Catalog& catalog, const Inputs& in, bool acoustic = true);

} // namespace vindral::engine

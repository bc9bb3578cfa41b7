#pragma once
// What a calculation gave, as values: the numbers, the texts the window shows
// for them and what kind each one is. The window, the report, the norm check,
// the size table, the runner and the project read these.

#include "acoustics/results.h"
#include "airdist/plot.h"
#include "airdist/scheme.h"
#include "airdist/stage.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral {

// A number as the window shows it: the value (rounded as shown) and its text.
// No value when the box is hidden, empty, or shows a bound ("<10", ">100").
struct Shown {
    std::optional<double> value;
    QString text;

    bool operator==(const Shown&) const = default;
};

// A message box a run showed.
struct Note {
    QString title, text;
    bool operator==(const Note&) const = default;
};

// Which velocity a scheme gives (the jet's at the zone, or the reverse
// flow's) and which distance (where a ceiling jet separates, Xотр, or where
// the jet enters the occupied zone, Xв).
using airdist::DistanceKind;
using airdist::VelocityKind;

// What "Считай!" gave.
struct AirResult {
    bool airMode = true; // false: the pressure-loss-only mode (only `loss`)
    std::optional<airdist::Scheme> scheme;
    Shown loss; // ΔP, Pa
    Shown velocity;
    VelocityKind velocityKind = VelocityKind::Jet;
    Shown dtx;             // Δtx, °C
    bool dtxShown = false; // the Δtx group is shown (not isothermal, not scheme В)
    Shown distance;
    DistanceKind distanceKind = DistanceKind::Separation;
    bool distanceShown = false; // the Xотр / Xв group is shown
    std::vector<Note> notes;    // the run's messages, in order
    QString resultNote;         // the note a stage kept for the report
    std::optional<airdist::Plot> plot;

    bool operator==(const AirResult&) const = default;
};

// What "Расчет акустики" gave: octave bands 63 … 8000 Hz, then dB(A). A
// level beyond the shown range ("<10", ">100") or without data ("-") has no
// value; its kind says which.
using acoustics::LevelKind;
struct AcousticResult {
    std::array<Shown, 9> levels;
    std::array<LevelKind, 9> kinds{};
    std::vector<Note> notes;
    // The unrounded levels of every computed band, bounds included: what a
    // room's noise sums. Never shown.
    std::array<std::optional<double>, 9> exact{};

    bool operator==(const AcousticResult&) const = default;
};

} // namespace vindral

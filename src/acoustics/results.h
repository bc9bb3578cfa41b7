#pragma once
// One acoustic run from plain numbers to the nine captions, and the journal
// row it leaves.

#include "acoustics/distances.h"
#include "acoustics/power.h"
#include "acoustics/pressure.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral::acoustics {

// Captions of the nine result labels: eight bands, then dB(A).
inline constexpr int kLevels = kBands + 1;
using Captions = std::array<QString, kLevels>;

// How a level is shown: a whole number, or the bound it lies beyond; None
// where the device has no acoustic data ("-").
enum class LevelKind { None, Value, Below, Above };
inline constexpr double kLevelFloor = 10, kLevelCeiling = 100; // dB, the bounds shown
LevelKind levelKind(double value);

// A level as its label shows it: the nearest integer (a half to the even
// one), "<10" below 10, ">100" above 100.
QString levelCaption(double value);

// All nine captions; a set without a 1000 Hz flow slope has no acoustic data
// and shows "-" everywhere.
Captions captions(const Bands& Lp, double LpA, float a5);

struct Inputs {
    PowerInput power;              // the chosen set, the regulator's index, the size
    double r1 = 0, r2 = 0, r3 = 0; // room, m
    int roomType = -1;             // 0..4, −1 when none is selected
    double n = 0;                  // distributors in the room
    double omega = 0;              // solid angle of radiation
    QString distanceText;          // the list as typed
    QLocale locale = QLocale::c(); // the numbers of a ";" list are read in it
};

struct Outcome {
    std::optional<QString> refusal; // the inputs give no result: why, for the user
    DistanceList distances;
    Power power;
    Room room;
    Bands Lp{};
    double LpA = 0;
    Captions captions;
    std::array<LevelKind, kLevels> kinds{}; // what each caption shows
};

// Checks the inputs, then forms the sound power, the room and the levels.
// A refusal names the input; no level is given with it.
Outcome calculate(const Inputs& in);

// The texts of an acoustic journal row.
struct RowTexts {
    QString flow;       // L0 as typed
    QString r1, r2, r3; // room dimensions as typed
    int roomType = 0;   // 0..4
    QString n;          // as typed
    QString distances;  // the list without leading and trailing blanks
    Captions captions;
    std::array<LevelKind, kLevels> kinds{}; // what each caption shows
};

// The row under the acoustic header: fixed-width right-aligned fields, 139
// characters when every field fits.
QString AcousticRow(const RowTexts& t);

} // namespace vindral::acoustics

#pragma once
// The list of distances from the design point to the nearest distributors.

#include <QString>

#include <array>

namespace vindral::acoustics {

// At most 100 distances (99 commas) fit the list.
inline constexpr int kMaxDistances = 100;

struct DistanceList {
    QString text;       // the list with leading and trailing blanks removed
    int CommaCount = 0; // commas found; the list yields CommaCount + 1 items
    std::array<int, kMaxDistances + 1> CommaPos{};    // 1-based position of comma k; [0] unused
    std::array<float, kMaxDistances + 1> Distances{}; // items 1 … CommaCount + 1, m; [0] unused
    int items() const { return CommaCount + 1; }
    bool tooMany() const { return items() > kMaxDistances; }
};

// Splits the text at every comma (a decimal comma is not possible here) and
// reads each item with the point reader. Commas beyond the arrays are counted
// but not stored, so that a long list is known to be too long.
DistanceList parseDistances(const QString& text);

// Σ 1/R² over the listed distances, each squared in double precision.
double invR2Sum(const DistanceList& list);

} // namespace vindral::acoustics

#pragma once
// The list of distances from the design point to the nearest distributors.

#include <QLocale>
#include <QString>

#include <array>

namespace vindral::acoustics {

// At most 100 distances (99 commas) fit the list.
inline constexpr int kMaxDistances = 100;

struct DistanceList {
    QString text; // the list with leading and trailing blanks removed
    // Separators found (commas, or semicolons in a ";" list); the list yields
    // CommaCount + 1 items.
    int CommaCount = 0;
    std::array<int, kMaxDistances + 1> CommaPos{};    // 1-based position of comma k; [0] unused
    std::array<float, kMaxDistances + 1> Distances{}; // items 1 … CommaCount + 1, m; [0] unused
    // The first item of a ";" list that is not a number (1-based), 0 for none,
    // and its text as typed.
    int badItem = 0;
    QString badText;
    bool semicolons = false; // the list was split at ";"
    int items() const { return CommaCount + 1; }
    bool tooMany() const { return items() > kMaxDistances; }
};

// A list that holds ";" is split at every ";" and each item read as a number
// of `locale` ("1,7; 2,2" under a decimal-comma locale), as every input box
// reads numbers. Otherwise the text is split at every comma (no decimal comma
// then) and each item read with the point reader. Separators beyond the
// arrays are counted but not stored, so that a long list is known to be too
// long.
DistanceList parseDistances(const QString& text, const QLocale& locale = QLocale::c());

// Why the list cannot be read at all (too long, an item of a ";" list that
// is not a number); "" when it can.
QString listProblem(const DistanceList& list);

// Σ 1/R² over the listed distances, each squared in double precision.
double invR2Sum(const DistanceList& list);

} // namespace vindral::acoustics

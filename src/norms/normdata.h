#pragma once
// The norm limits the results are checked against, read from a text file
// shipped beside the catalog so that an engineer can read and amend them.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace vindral::norms {

// Where the program looks for the norm file, relative to its own folder.
inline constexpr char kNormFile[] = "norms/normy.txt";
// A norm file is a few kilobytes; one past this size is not one.
inline constexpr qint64 kMaxNormFileBytes = 16LL * 1024 * 1024;

// Octave bands of a noise norm as the documents give them: 31,5 … 8000 Hz.
inline constexpr int kNormOctaves = 9;
// Bands the acoustic calculation gives and the check compares: 63 … 8000 Hz.
inline constexpr int kBands = 8;
inline constexpr std::array<int, kBands> kBandHz{63, 125, 250, 500, 1000, 2000, 4000, 8000};

enum class Zone { Direct, Outside }; // in / out of the zone of direct jet action

// Allowed deviation of the jet temperature at the entry into the occupied
// zone from the normed room temperature, °C.
struct TemperatureRow {
    QString conditions; // "допустимые", "оптимальные", ...
    QString rooms;
    std::array<double, 2> heating{}; // Δt1: by Zone
    std::array<double, 2> cooling{}; // Δt2: by Zone
    QString source;                  // document and table
    int line = 0;                    // line of the norm file
};

// Permissible sound pressure levels, dB, and sound level, dBA.
struct NoiseRow {
    QString rooms;
    std::array<double, kNormOctaves> octaves{}; // 31,5 … 8000 Hz
    double dBA = 0;
    QString source;
    int line = 0;

    // The 63 … 8000 Hz limits.
    std::array<double, kBands> bands() const;
};

struct NormData {
    QString file;
    std::vector<TemperatureRow> temperature;
    std::vector<NoiseRow> noise;

    // By the texts that name a row; nullptr when the file has no such row.
    const TemperatureRow* findTemperature(const QString& conditions, const QString& rooms) const;
    const NoiseRow* findNoise(const QString& rooms) const;
};

struct NormError {
    QString file;
    int line = 0; // 1-based; 0 when the fault is not about one line
    QString what; // in Russian

    QString message() const; // names the file and the line
};

struct NormLoad {
    bool ok = false;
    NormData data;
    NormError error;
};

NormLoad loadNormFile(const QString& path);
// Same from bytes already in memory; `name` is used in messages.
NormLoad loadNormBytes(const QByteArray& bytes, const QString& name);

} // namespace vindral::norms

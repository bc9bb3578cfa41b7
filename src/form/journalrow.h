#pragma once
// The journal's lines as values: what a run wrote, never its padded text.
// The list box's lines, the text and CSV files and the copy are rendered
// from these (src/journal).

#include "engine/results.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace vindral {

// The row of "Считай!". A text of a hidden box or frame is "-".
struct JournalAirRow {
    QString device;                // the model as the catalog names it
    QString size;                  // engine::sizeWording
    QString box, jetForm, flowReg; // captions of the chosen options
    QString flow;                  // L0, or the flow of the pressure-loss-only mode, as typed
    QString scheme;                // the letter; "-" in the pressure-loss-only mode
    std::array<QString, 8> inputs; // a, b, h, h0, hоз, angle, tоз, t0 as typed
    Shown loss, velocity, dtx, distance;

    bool operator==(const JournalAirRow&) const = default;
};

// The row of "Расчет акустики"; texts as typed.
struct JournalAcousticRow {
    QString flow;
    QString roomA, roomB, roomH;
    int roomType = 0; // 0 … 4
    QString deviceCount;
    QString distances; // the list without leading and trailing blanks
    std::array<Shown, 9> levels;

    bool operator==(const JournalAcousticRow&) const = default;
};

// A line: a header, or a row shared by the copies of the journal that undo
// keeps (a long journal holds tens of thousands).
struct JournalLine {
    enum class Kind { AirHeader, AcousticHeader, Air, Acoustic };
    Kind kind = Kind::AirHeader;
    std::shared_ptr<const JournalAirRow> air;           // with Kind::Air
    std::shared_ptr<const JournalAcousticRow> acoustic; // with Kind::Acoustic

    static JournalLine header(Kind k) { return {k, nullptr, nullptr}; }
    static JournalLine of(JournalAirRow r)
    {
        return {Kind::Air, std::make_shared<const JournalAirRow>(std::move(r)), nullptr};
    }
    static JournalLine of(JournalAcousticRow r)
    {
        return {Kind::Acoustic, nullptr, std::make_shared<const JournalAcousticRow>(std::move(r))};
    }
    bool isHeader() const { return kind == Kind::AirHeader || kind == Kind::AcousticHeader; }
};

} // namespace vindral

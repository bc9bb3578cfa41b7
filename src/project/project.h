#pragma once
// A project (Объект): a building's rooms, each a calculation's inputs and what
// it gave, kept together and saved to one file (project/file.h).

#include "form/values.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vindral::project {

// One result judged by the norm check when the room was calculated.
struct Verdict {
    QString quantity; // "Vx", "Δtx", "Lp(63 Гц)", … "Lp(А)"
    QString value;    // as shown
    QString unit;
    QString limit;   // "" when none
    QString outcome; // "within", "exceeded", "not-judged" or "not-checked" (a limit, no value)
    QString text;    // "в норме", "превышение на 0,4 °C", …
    QString mark;    // "✓", "▲", "?" (not checked) or ""
    QString source;  // where the limit comes from

    bool operator==(const Verdict&) const = default;
};

// How a room stands against the catalog in use.
enum class Status {
    Ok,      // a fresh calculation gives what is stored (or it was not checked)
    Changed, // the fresh calculation differs: `change` says how, the new values are stored
    Missing, // the catalog lacks its type, model, size or option: kept as saved
    Unsized, // a selection in one go found no size: kept as it was, `change` says why
};

inline constexpr char kMissingMark[] = "нет в каталоге";

struct Room {
    QString number; // "204"
    QString name;   // "Офис"
    QString storey; // of the building, when the room came from a model or a schedule with one
    int count = 1;  // devices in the room
    Inputs inputs;  // numbers, so that they read the same under any locale
    std::optional<AirResult> air;
    std::optional<AcousticResult> acoustic;
    bool normsChecked = false;     // the norm check was on
    std::vector<Verdict> verdicts; // when it was
    // The inputs an imported room did not get from its schedule and kept
    // from the window ("hоз = 2 м"), for its report.
    QStringList defaults;
    QDateTime time; // when the room was put in or last updated

    // Not saved: what the last recalculation found.
    Status status = Status::Ok;
    QString change; // what changed, or why the room was not recalculated
    QString brief;  // Unsized: the reason in a few words, for the table ("Vx 0,34 > 0,3")

    bool operator==(const Room&) const = default;
};

// The catalog the project was saved with.
struct CatalogStamp {
    qint64 bytes = 0;
    int records = 0;
    QDateTime modified;

    bool operator==(const CatalogStamp&) const = default;
};

// What the selection in one go was last asked for in this project, so that
// its dialog offers it again: names as the catalog has them, limits in the
// units of the size table (nothing: no limit).
struct OneGoChoice {
    QString type, model, plenum, jetForm, flowReg;
    std::optional<airdist::Scheme> scheme;
    std::optional<double> loss, velocity, level;
    bool norms = true; // within the norm check too

    bool operator==(const OneGoChoice&) const = default;
};

// What the title block of the project's documents names besides the
// project's own name (the object): all optional.
struct Signer {
    QString role; // "Разраб.", "Проверил", "ГИП", "Н. контр.", "Утв."
    QString name;

    bool operator==(const Signer&) const = default;
};
struct SheetProperties {
    QString organisation; // who makes the documents
    QString code;         // the documents' designation: "2027-01-ОВ.С"
    QString stage;        // "П", "Р"
    QString date;         // beside the names, as typed: "01.27"
    std::vector<Signer> people;

    bool operator==(const SheetProperties&) const = default;
};

struct Project {
    QString name, author, note;
    SheetProperties sheet;
    std::vector<Room> rooms;
    CatalogStamp catalog;
    std::optional<OneGoChoice> oneGo; // none before the first selection in one go

    bool operator==(const Project&) const = default;
};

} // namespace vindral::project

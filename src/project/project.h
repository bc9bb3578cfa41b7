#pragma once
// A project (Объект): a building's rooms, each a calculation's inputs and what
// it gave, kept together and saved to one file (project/file.h).

#include "engine/noise.h"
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

// What a group of devices does in its room.
enum class Role { Supply, Extract, Other };

// "supply", "extract", "other": the file's and the runner's keys.
QString roleKey(Role r);
std::optional<Role> roleOfKey(const QString& key);
// «приток», «вытяжка», «прочее».
QString roleName(Role r);

// One kind of device in a room: a calculation's inputs and what it gave.
struct Group {
    QString name; // "" : named by its role and place
    Role role = Role::Supply;
    int count = 1; // devices of the group
    Inputs inputs; // numbers, so that they read the same under any locale
    std::optional<AirResult> air;
    std::optional<AcousticResult> acoustic;
    bool normsChecked = false;     // the norm check was on
    std::vector<Verdict> verdicts; // when it was: its own Vx, Δtx and levels
    // The inputs an imported room did not get from its schedule and kept
    // from the window ("hоз = 2 м"), for its report.
    QStringList defaults;

    // Not saved: what the last recalculation found.
    Status status = Status::Ok;
    QString change; // what changed, or why the group was not recalculated
    QString brief;  // Unsized: the reason in a few words, for the table ("Vx 0,34 > 0,3")

    bool operator==(const Group&) const = default;
};

struct Room {
    QString number; // "204"
    QString name;   // "Офис"
    QString storey; // of the building, when the room came from a model or a schedule with one
    std::vector<Group> groups{Group{}}; // never empty
    // The noise row of the norm file the room is checked against; "": the
    // project's choice (the window's norm check).
    QString noiseRooms;
    QDateTime time; // when the room was put in or last updated

    // Not saved: made from the groups whenever they change.
    engine::RoomNoise noise;
    bool roomChecked = false;          // the room's check: its total's levels,
    std::vector<Verdict> roomVerdicts; // then each group's Vx and Δtx

    Group& first() { return groups.front(); }
    const Group& first() const { return groups.front(); }

    // What the room holds; the sum and the room's check are made from it.
    bool operator==(const Room& o) const
    {
        return number == o.number && name == o.name && storey == o.storey && groups == o.groups &&
               noiseRooms == o.noiseRooms && time == o.time;
    }
};

// A group as the lists name it: its name, else «приток 2».
QString groupTitle(const Room& room, int group);

// A group's air flow, m³/h: the flow per device times the count; none
// without a flow.
std::optional<double> groupFlow(const Group& g);
// The room's flows of that role summed (0 without such a group).
double roleFlow(const Room& room, Role role);
// The worst standing of a room's groups, and what each one says.
Status roomStatus(const Room& room);
QString roomChange(const Room& room);
// "групп 3, приток 700 м³/ч, вытяжка 500 м³/ч, баланс +200 м³/ч, Lp(А) 38 дБА,
// нормы: ▲ превышение"; an incomplete noise total is «неполно» with the groups missing.
QString roomTotals(const Room& room);
// The mark of the room's check: ▲ when a value exceeds its norm, else the
// not-checked mark when a value with a norm was not judged, ✓ only when
// everything with a norm was within it; "" when nothing was judged.
QString verdictMark(const Room& room);
// The room's verdicts in a word with their mark.
QString verdictWord(const Room& room);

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
struct OneGoRole {
    QString type, model, plenum, jetForm, flowReg;
    std::optional<airdist::Scheme> scheme;
    std::optional<double> loss, velocity, level;

    bool operator==(const OneGoRole&) const = default;
};
// The supply groups' choice (its own fields), and the extract and other
// groups' when they were given.
struct OneGoChoice : OneGoRole {
    std::optional<OneGoRole> extract, other;
    bool norms = true; // within the norm check too
    // Devices tried per room, 1 … maxCount (0: each room's own count), and
    // the rule among pairs: "fewest" or "smallest".
    int maxCount = 0;
    QString rule = QStringLiteral("fewest");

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

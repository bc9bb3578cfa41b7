#pragma once
// The project of the window: its rooms and the commands on them. Every edit
// of the rooms is undoable through the window's one undo history; loading a
// room gives the window that room's inputs and recalculates them, so that it
// shows what was saved. The desktop view and the runner call these.

#include "form/form.h"
#include "form/resolve.h"
#include "project/project.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vindral::project {

// What a fresh calculation of a group's inputs gives with the catalog in use.
struct Recalculation {
    Status status = Status::Ok;
    QString change; // Changed: what differs ("ΔP: 12 → 14 Па"); Missing: what is missing
    std::optional<AirResult> air;
    std::optional<AcousticResult> acoustic;
    bool normsChecked = false;
    std::vector<Verdict> verdicts;
};

class Session {
public:
    // `window` must be started and outlive the session; rooms are calculated
    // on its catalog and norm choices.
    explicit Session(Form& window);
    ~Session();

    const Project& project() const { return project_; }
    QString path() const { return path_; } // "" until saved or opened
    bool modified() const { return revision_ != savedRevision_; }
    // The room the window shows since it was loaded (or put in), -1 for none,
    // and which of its groups.
    int loadedRoom() const { return loaded_; }
    int loadedGroup() const { return loaded_ < 0 ? -1 : loadedGroup_; }
    // What the title shows: the project's name, else its file's, else "Новый объект".
    QString displayName() const;
    // The window's clock: what dates the rooms and the outputs.
    QDateTime now() const { return window_.environment().clock.now(); }

    // Called after every change of the project (edits, undo, open, new, save).
    std::function<void()> changed;

    // «В объект»: the current calculation into the loaded group, or as a new
    // room when none was loaded. Returns the room's index; -1 when the window
    // has no device chosen (refused with the message «Считай!» gives).
    int put();
    // The current calculation as a new room after the last, whether a room
    // was loaded or not, its first group a supply one; "" number: the next
    // free. -1 as put() refuses.
    int add(const QString& number = QString(), const QString& name = QString(), int count = 0);
    // Gives the window room `index`'s first group (as loadGroup).
    bool load(int index, QString* error = nullptr);
    // Gives the window group `group` of room `room`: its inputs recalculated
    // to what it had. When the window's calculation is not in its group
    // (windowChanged()), asks first: Save puts it there, Discard drops it,
    // Cancel loads nothing. False when nothing was loaded: with `error` when
    // the catalog lacks the group's entries, with `error` empty when the
    // question was cancelled.
    bool loadGroup(int room, int group, QString* error = nullptr);

    // The commands on a room's groups, each one undo step. The current
    // calculation as a new group after the last (count 0: the window's
    // device count); the group's index, -1 as put() refuses. The window then
    // shows that group.
    int addGroup(int room, Role role = Role::Supply, int count = 0);
    // The current calculation into group `group` (its name, role and count kept).
    bool putGroup(int room, int group);
    // The last group of a room is not deleted: refused with a message.
    bool deleteGroup(int room, int group);
    int duplicateGroup(int room, int group);
    bool groupUp(int room, int group);
    bool groupDown(int room, int group);
    bool setGroupRole(int room, int group, Role role);
    // Also the group's acoustic device count: its levels calculated again.
    bool setGroupCount(int room, int group, int count);
    bool renameGroup(int room, int group, const QString& name);
    // The room's own noise row of the norm file; "" back to the project's.
    bool setNoiseRooms(int room, const QString& noiseRooms);
    // The window's calculation differs from what was loaded or put in last
    // (a device is chosen, so that it could be put in a room).
    bool windowChanged() const;
    // A new count is the first group's, and also its acoustic device count:
    // a group with levels has them calculated again for it.
    void rename(int index, const QString& number, const QString& name, int count);
    int duplicate(int index);
    void remove(int index);
    bool moveUp(int index);
    bool moveDown(int index);
    void setProperties(const QString& name, const QString& author, const QString& note);
    // The title block's properties, one undoable step with the others.
    void setProperties(const QString& name, const QString& author, const QString& note,
                       const SheetProperties& sheet);
    // Any change of the rooms as one undoable step (`text` is what the undo
    // menu names): `count` rooms at `at` replaced by `rooms`.
    void replaceRooms(const QString& text, int at, int count, std::vector<Room> rooms);
    // The rooms replaced as a whole, one undo step named `text` (rooms
    // imported, sizes selected in one go).
    void replaceRooms(const QString& text, std::vector<Room> rooms);
    // The selection in one go asked for last, kept with the project for its
    // dialog; no undo step of its own (it goes with the rooms it selected).
    void setOneGoChoice(const OneGoChoice& choice) { project_.oneGo = choice; }

    // Every room recalculated with the catalog in use: changed rooms get the
    // fresh values and say what changed, missing ones stay as saved.
    // The number of rooms changed or missing.
    int recalculate();
    // Every room judged again with the window's norm check as it is now (its
    // total, and what its groups were judged by): after a change of the
    // check's choices. Nothing saved changes.
    void rejudge();
    // A group's fresh calculation, without changing anything.
    Recalculation calculate(const Group& group) const;

    // An empty project with no file (the undo steps of the old one are void).
    void newProject();
    // Reads a project and recalculates its rooms; on failure the message
    // names the file and what is wrong, and the project stays as it was.
    // `outOfMemory`: set when the memory could not hold the file.
    bool open(const QString& path, QString* error, bool* outOfMemory = nullptr);
    // Writes the whole file or nothing; the file becomes the project's.
    bool save(const QString& path, QString* error);

    // Asks for a file through the window's dialogs and saves there; false
    // when cancelled or not written (the message shown).
    bool saveAs();
    // Saves to the project's file, or asks for one.
    bool saveOrAsk();

    // Before the project is replaced or the window closes: with unsaved
    // changes asks once (Сохранить / Не сохранять / Отмена); when `closing`,
    // the journal's unsaved rows are in the same question. True when the
    // caller may go on.
    bool confirmDiscard(bool closing);

    // The recovery copy of unsaved work: the project, its file and the
    // locale, written whole. Written while modified, removed otherwise.
    bool writeRecovery(const QString& recoveryPath) const;
    // Takes a recovery copy as the project (modified, with its file).
    bool restoreRecovery(const QString& recoveryPath, QString* error);

    // The catalog as it is now, for the file.
    CatalogStamp catalogStamp() const;

private:
    // One edit as the undo history keeps it: the rooms it took out at `at`
    // and those it put in, the properties, the loaded room and the revision
    // before and after; only what changed, so that a long history of a large
    // project stays small.
    struct Change {
        int at = 0;
        std::vector<Room> removed, inserted;
        std::array<QString, 3> propertiesBefore, propertiesAfter; // name, author, note
        SheetProperties sheetBefore, sheetAfter;
        int loadedBefore = -1, loadedAfter = -1;
        int loadedGroupBefore = 0, loadedGroupAfter = 0;
        int revisionBefore = 0, revisionAfter = 0;
        bool fromWindow = false;
    };
    void apply(const Change& c, bool forward);
    // Replaces `count` rooms at `at` by `rooms` (and the properties when
    // given) as one undoable step; `loaded` is the loaded room afterwards.
    // `fromWindow`: the step puts what the window shows into a room, so that
    // undoing or redoing it leaves the window's calculation in no known room.
    void edit(const QString& text, int at, int count, std::vector<Room> rooms, int loaded,
              const std::array<QString, 3>* properties = nullptr,
              const SheetProperties* sheet = nullptr, bool fromWindow = false,
              int loadedGroup = -1);
    // Room `index` replaced by `room` as one step; the loaded group afterwards.
    void editRoom(const QString& text, int index, Room room, int loadedGroup,
                  bool fromWindow = false);
    bool validGroup(int room, int group) const;
    Room current(const QString& number, const QString& name, int count) const;
    Group currentGroup(int count) const;
    bool refuseWithoutDevice();
    // A group whose count changed: its acoustics calculated again for it.
    void recount(Group& group) const;
    // After a put: the window loads the group when it holds another count.
    void showIfRecounted(int room, int group);
    // The window shows group `group` of `room` since a load or a put.
    bool showsGroup(int room, int group) const;
    void markPut();
    QString nextNumber() const;
    void notify();
    void replace(Project p, const QString& path, bool modified);

    Form& window_;
    Project project_;
    QString path_;
    int loaded_ = -1;
    int loadedGroup_ = 0;
    // The window's calculation as last loaded or put in: what windowChanged() compares.
    struct Snapshot {
        Inputs inputs;
        std::optional<AirResult> air;
        std::optional<AcousticResult> acoustic;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    std::optional<Snapshot> baseline_; // none: the window's calculation is in no known room
    int revision_ = 0, savedRevision_ = 0, nextRevision_ = 1;
    // Replaced on new and open: the undo steps of an earlier project hold the
    // old one and do nothing.
    std::shared_ptr<int> generation_;
};

// The recovery copies in `folder` that no running program owns.
QStringList staleRecoveries(const QString& folder);
// This program's recovery copy in `folder`.
QString recoveryFile(const QString& folder);

} // namespace vindral::project

/*
 * Holds the open project and its tie to the window: which group the window shows, and whether the
 * window's calculation has been put into a room. Edits go through edit, which judges the new
 * rooms, records both sides of the change and pushes an undo step that apply plays in either
 * direction; recalculating and opening a project bypass it. revision_ stands for the project's
 * present state and savedRevision_ for the one on disk. Loading a group works the other way,
 * rebuilding the window from stored inputs.
 */
#include "project/session.h"

#include "engine/selection.h"
#include "form/names.h"
#include "form/numbers.h"
#include "project/calculation.h"
#include "project/file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <csignal>
#include <unistd.h>

namespace vindral::project {

namespace {

constexpr char kBands[9][10] = {"63 Гц",   "125 Гц",  "250 Гц",  "500 Гц", "1000 Гц",
                                "2000 Гц", "4000 Гц", "8000 Гц", "А"};

// A value as the window would show it now, or what was shown when it has none.
QString shownText(const Shown& s, int decimals)
{
    if (s.value)
        return numbers::show(*s.value, decimals);
    return s.text.isEmpty() ? QString("—") : s.text;
}

// Numbers are compared exactly, and a number against none is a difference. The texts decide only
// when neither side has a number, and then without regard to surrounding spaces.
bool differs(const Shown& a, const Shown& b)
{
    if (a.value || b.value)
        return a.value != b.value;
    return a.text.trimmed() != b.text.trimmed();
}

QString velocityName(VelocityKind k)
{
    return k == VelocityKind::Jet ? "Vx" : "Vобр";
}

QString distanceName(DistanceKind k)
{
    return k == DistanceKind::Separation ? "Xотр" : "Xв";
}

QString schemeName(const std::optional<airdist::Scheme>& s)
{
    return s ? QString("схема ") + airdist::info(*s).letter : QString("без схемы");
}

void compareAir(const AirResult& was, const AirResult& now, QStringList* diffs)
{
    if (was.airMode != now.airMode || was.scheme != now.scheme) {
        *diffs << QString("%1 → %2").arg(was.airMode ? schemeName(was.scheme) : "потери давления",
                                         now.airMode ? schemeName(now.scheme) : "потери давления");
        // Results of another mode or scheme are not compared value by value: the change of mode
        // says enough.
        return;
    }
    auto cmp = [&](const QString& name, const Shown& a, const Shown& b, int decimals,
                   const char* unit) {
        if (differs(a, b))
            *diffs << QString("%1: %2 → %3 %4")
                          .arg(name, shownText(a, decimals), shownText(b, decimals),
                               QString::fromUtf8(unit));
    };
    cmp("ΔP", was.loss, now.loss, 0, "Па");
    // When the kind of velocity changes, just the two names are given: a jet's number and a return
    // flow's are different quantities.
    if (was.velocityKind != now.velocityKind)
        *diffs << QString("%1 → %2").arg(velocityName(was.velocityKind),
                                         velocityName(now.velocityKind));
    else
        cmp(velocityName(now.velocityKind), was.velocity, now.velocity, 2, "м/с");
    cmp("Δtx", was.dtx, now.dtx, 1, "°C");
    // A hidden distance's kind is only what the caption last named.
    if (was.distanceShown != now.distanceShown ||
        (now.distanceShown && was.distanceKind != now.distanceKind))
        *diffs << QString("%1 → %2").arg(was.distanceShown ? distanceName(was.distanceKind) : "—",
                                         now.distanceShown ? distanceName(now.distanceKind) : "—");
    else if (now.distanceShown)
        cmp(distanceName(now.distanceKind), was.distance, now.distance, 1, "м");
}

void compareAcoustic(const AcousticResult& was, const AcousticResult& now, QStringList* diffs)
{
    for (size_t i = 0; i < was.levels.size(); ++i)
        if (differs(was.levels[i], now.levels[i]))
            *diffs << QString("Lp(%1): %2 → %3 %4")
                          .arg(QString::fromUtf8(kBands[i]), shownText(was.levels[i], 0),
                               shownText(now.levels[i], 0), i == 8 ? "дБА" : "дБ");
}

// What a refused run said.
QString refusalOf(const std::optional<engine::Refusal>& r)
{
    return r ? "расчет отклонен: " + r->text : QString("расчет отклонен");
}

// Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does but
// belongs to another user. Zero and negative numbers are ruled out because kill takes them as
// process groups.
bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

constexpr char kRecoveryPrefix[] = "recovery-";

} // namespace

// The process number in the name keeps programs running side by side apart: process 1234 writes
// recovery-1234.vindral.
QString recoveryFile(const QString& folder)
{
    return QDir(folder).filePath(
        QString("%1%2.vindral").arg(kRecoveryPrefix).arg(QCoreApplication::applicationPid()));
}

QStringList staleRecoveries(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    // QDir::Time sorts the newest first, the order in which the copies are offered.
    for (const QFileInfo& f :
         dir.entryInfoList({QString(kRecoveryPrefix) + "*.vindral"}, QDir::Files, QDir::Time)) {
        const QString pid = f.completeBaseName().mid(int(strlen(kRecoveryPrefix)));
        bool ok = false;
        const qint64 n = pid.toLongLong(&ok);
        // The copy of another running process is still in use and is skipped. One under our own
        // number is listed, since an ended process may have had the same number; so is one whose
        // name holds no number.
        if (ok && n != QCoreApplication::applicationPid() && processAlive(n))
            continue;
        out << f.absoluteFilePath();
    }
    return out;
}

Session::Session(Form& window) : window_(window), generation_(std::make_shared<int>(0))
{
    // The window as it stands at the start counts as already put, so an untouched window raises no
    // question about unsaved work.
    baseline_ = snapshot();
}

Session::~Session() = default;

QString Session::displayName() const
{
    if (!project_.name.isEmpty())
        return project_.name;
    if (!path_.isEmpty())
        return QFileInfo(path_).completeBaseName();
    return "Новый объект";
}

// For a change of the norms. A room's noise sum and check are not saved, so this makes neither an
// undo step nor a new revision.
void Session::rejudge()
{
    for (Room& room : project_.rooms)
        judgeRoom(window_.state().norms, room);
    notify();
}

void Session::notify()
{
    if (changed)
        changed();
}

// Plays a recorded change. Forward takes `removed` out at c.at and puts `inserted` there; backward
// swaps the two. If one room was replaced by two, going back erases two and inserts the one. The
// position fits only while the steps are played in the order of the undo history.
void Session::apply(const Change& c, bool forward)
{
    auto& rooms = project_.rooms;
    const std::vector<Room>& out = forward ? c.removed : c.inserted;
    const std::vector<Room>& in = forward ? c.inserted : c.removed;
    rooms.erase(rooms.begin() + c.at, rooms.begin() + c.at + qsizetype(out.size()));
    rooms.insert(rooms.begin() + c.at, in.begin(), in.end());
    const auto& props = forward ? c.propertiesAfter : c.propertiesBefore;
    project_.name = props[0];
    project_.author = props[1];
    project_.note = props[2];
    project_.sheet = forward ? c.sheetAfter : c.sheetBefore;
    loaded_ = forward ? c.loadedAfter : c.loadedBefore;
    loadedGroup_ = forward ? c.loadedGroupAfter : c.loadedGroupBefore;
    // Going back also brings back the old revision, so undoing as far as the saved state matches
    // savedRevision_ again.
    revision_ = forward ? c.revisionAfter : c.revisionBefore;
}

// The one way to make an undoable change: `count` rooms from `at` give way to `rooms`. The range
// is not checked here, so callers must pass a valid one. `loaded` is the loaded room's index after
// the step. Null `properties` or `sheet` keep what the project has. `fromWindow` marks a step that
// stored the window's calculation or is shown in the window.
void Session::edit(const QString& text, int at, int count, std::vector<Room> rooms, int loaded,
                   const std::array<QString, 3>* properties, const SheetProperties* sheet,
                   bool fromWindow, int loadedGroup)
{
    auto c = std::make_shared<Change>();
    c->at = at;
    c->removed.assign(project_.rooms.begin() + at, project_.rooms.begin() + at + count);
    // Every room the step puts in has its noise summed and is judged.
    for (Room& r : rooms)
        judgeRoom(window_.state().norms, r);
    c->inserted = std::move(rooms);
    c->propertiesBefore = {project_.name, project_.author, project_.note};
    c->propertiesAfter = properties ? *properties : c->propertiesBefore;
    c->sheetBefore = project_.sheet;
    c->sheetAfter = sheet ? *sheet : project_.sheet;
    c->loadedBefore = loaded_;
    c->loadedAfter = loaded;
    c->loadedGroupBefore = loadedGroup_;
    // The loaded group stays unless the step names one.
    c->loadedGroupAfter = loadedGroup >= 0 ? loadedGroup : loaded >= 0 ? loadedGroup_ : 0;
    c->revisionBefore = revision_;
    // Numbers are handed out once. Were they reused after an undo, a different edit could get the
    // number of the saved state and pass for saved.
    c->revisionAfter = nextRevision_++;
    c->fromWindow = fromWindow;
    apply(*c, true);
    if (loaded_ >= 0 && !validGroup(loaded_, loadedGroup_)) {
        // The loaded room was replaced by one without that group.
        c->loadedAfter = loaded_ = -1;
        c->loadedGroupAfter = loadedGroup_ = 0;
    }
    // Only a weak reference is kept: replace swaps generation_ for a new one and the destructor
    // drops it, and either makes this one expire. It has to be tested before anything else,
    // because the step also holds `this`, which may be gone.
    std::weak_ptr<int> generation = generation_;
    auto step = [this, generation, c](bool forward) {
        // Steps of a project since replaced, or of a session gone, do nothing.
        if (generation.expired())
            return;
        apply(*c, forward);
        // After such a step the project may no longer hold what the window shows, so without a
        // baseline the window counts as changed and its calculation is offered for saving.
        if (c->fromWindow)
            baseline_.reset();
        notify();
    };
    window_.state().undo.push(
        {text, [step](Window&) { step(false); }, [step](Window&) { step(true); }});
    notify();
}

// Follows the loaded room through the change. With rooms 2 and 3 replaced by a single one, a
// loaded room 5 becomes 5 + 1 - 2 = 4, while a loaded 2 or 3 is no longer loaded (-1).
void Session::replaceRooms(const QString& text, int at, int count, std::vector<Room> rooms)
{
    const int n = int(project_.rooms.size());
    // Out-of-range positions and counts are clamped, since edit relies on them.
    at = std::clamp(at, 0, n);
    count = std::clamp(count, 0, n - at);
    int loaded = loaded_;
    if (loaded >= at + count)
        loaded += int(rooms.size()) - count;
    else if (loaded >= at)
        loaded = -1;
    edit(text, at, count, std::move(rooms), loaded);
}

// One more than the highest number or the count of rooms, whichever is greater: "101", "102" and
// "A" give 103, and three rooms without a numeric number give 4. A number such as "12а" does not
// parse and counts as 0.
QString Session::nextNumber() const
{
    int top = 0;
    for (const Room& r : project_.rooms)
        top = std::max(top, r.number.toInt());
    return QString::number(std::max(top, int(project_.rooms.size())) + 1);
}

Room Session::current(const QString& number, const QString& name, int count) const
{
    Room r;
    r.number = number;
    r.name = name;
    r.time = window_.environment().clock.now();
    r.first() = currentGroup(count);
    return r;
}

// Makes a group from the window. `count` above 0 is the caller's count, and the levels are made to
// fit it; otherwise the count is taken from the window's device count, or is 1. Name and role are
// left at their defaults for the caller to set.
Group Session::currentGroup(int count) const
{
    Group r;
    r.inputs = readInputs(window_);
    // The group holds what its inputs give, whatever the window went through
    // to show them: the runs the window shows, made again on the inputs.
    const Calculated c = project::calculate(
        window_.catalog(), window_.state().norms, r.inputs,
        {window_.state().airResult.has_value(), window_.state().acousticResult.has_value()});
    // When the catalog lacks something the inputs need, the runs cannot be repeated, and the
    // window's own results and verdicts are kept instead.
    if (c.missing.isEmpty()) {
        r.air = c.air;
        r.acoustic = c.acoustic;
        r.normsChecked = c.normsChecked;
        r.verdicts = c.verdicts;
    } else {
        r.air = window_.state().airResult;
        r.acoustic = window_.state().acousticResult;
        r.verdicts = verdictsOf(
            verdicts::evaluate(window_.state().norms, verdicts::shownBy(window_)), &r.normsChecked);
    }
    const bool given = count > 0;
    if (!given) {
        // The device count the noise was calculated for, if it was.
        const double n = r.inputs.deviceCount.value_or(0);
        // Accepts just a whole number from 1 to a million, and only along with acoustic results: 4
        // stays 4, while 2.5 or an empty box gives 1.
        count = n >= 1 && n <= 1e6 && n == std::floor(n) && r.acoustic ? int(n) : 1;
    }
    r.count = count;
    // A count given is the group's acoustic device count: levels for it.
    if (given && r.acoustic && r.inputs.deviceCount != count)
        recount(r);
    return r;
}

// To be called after edit, when the group is in the project. Callers have just called markPut, so
// loadGroup finds nothing unsaved in the window and asks no question.
void Session::showIfRecounted(int room, int group)
{
    // The group's count was not the window's: the window shows the group.
    if (project_.rooms[size_t(room)].groups[size_t(group)].inputs.deviceCount !=
        readInputs(window_).deviceCount)
        loadGroup(room, group);
}

// True means refused, with the message already shown; the caller just stops.
bool Session::refuseWithoutDevice()
{
    const SelectionState& sel = window_.state().selection;
    if (!(sel.modelChosen && sel.ModelIndex > 0)) {
        window_.message(engine::kInputTitle, engine::kNoModelChosen);
        return true;
    }
    // A room holds numbers: a box whose text is none is refused as «Считай!» refuses it.
    QString problem;
    readInputs(window_, &problem);
    if (problem.isEmpty())
        return false;
    window_.message(engine::kInputTitle, problem);
    return true;
}

// What windowChanged compares: the inputs and both results.
Session::Snapshot Session::snapshot() const
{
    Snapshot s{readInputs(window_), window_.state().airResult, window_.state().acousticResult};
    // Which panels are shown is the view's, not the calculation's.
    s.inputs.acousticPanel = s.inputs.journalPanel = false;
    return s;
}

void Session::markPut()
{
    baseline_ = snapshot();
}

// Without a chosen model there is nothing worth saving, so the answer is no. With one, a missing
// baseline counts as changed.
bool Session::windowChanged() const
{
    const SelectionState& sel = window_.state().selection;
    return sel.modelChosen && sel.ModelIndex > 0 && (!baseline_ || snapshot() != *baseline_);
}

// Updates the loaded group, or adds a new room when none is loaded. Gives the index of the room
// that took the calculation, or -1 when it was refused.
int Session::put()
{
    if (loaded_ < 0 || loaded_ >= int(project_.rooms.size()))
        return add();
    return putGroup(loaded_, loadedGroup_) ? loaded_ : -1;
}

int Session::add(const QString& number, const QString& name, int count)
{
    if (refuseWithoutDevice())
        return -1;
    Room r = current(number.isEmpty() ? nextNumber() : number, name, count);
    const int index = int(project_.rooms.size());
    // Set before edit, whose notify lets listeners ask about the window: they find its calculation
    // already stored.
    markPut();
    // loaded_ is passed on unchanged: adding a room does not by itself make it the loaded one.
    edit(QString("добавление помещения %1").arg(r.number), index, 0, {r}, loaded_, nullptr, nullptr,
         true);
    showIfRecounted(index, 0);
    return index;
}

bool Session::validGroup(int room, int group) const
{
    return room >= 0 && room < int(project_.rooms.size()) && group >= 0 &&
           group < int(project_.rooms[size_t(room)].groups.size());
}

bool Session::showsGroup(int room, int group) const
{
    return loaded_ == room && loadedGroup_ == group;
}

// Replaces one room by its edited copy. `loadedGroup` counts only if this room is the loaded one,
// so callers may work it out without checking that; for another room -1 leaves the loaded group
// alone.
void Session::editRoom(const QString& text, int index, Room room, int loadedGroup, bool fromWindow)
{
    edit(text, index, 1, {std::move(room)}, loaded_, nullptr, nullptr, fromWindow,
         loaded_ == index ? loadedGroup : -1);
}

bool Session::putGroup(int room, int group)
{
    if (!validGroup(room, group))
        return false;
    if (refuseWithoutDevice())
        return false;
    Room r = project_.rooms[size_t(room)];
    Group& old = r.groups[size_t(group)];
    // The group keeps its name, role and count. Everything else is made anew from the window, so
    // the list of defaults from an import is emptied as well.
    Group g = currentGroup(old.count);
    g.name = old.name;
    g.role = old.role;
    old = std::move(g);
    r.time = window_.environment().clock.now();
    markPut();
    // The window shows that group now.
    edit(r.groups.size() > 1
             ? QString("обновление группы «%1» помещения %2").arg(groupTitle(r, group), r.number)
             : QString("обновление помещения %1").arg(r.number),
         room, 1, {r}, room, nullptr, nullptr, true, group);
    showIfRecounted(room, group);
    return true;
}

// Appends the window's calculation as a new group of the room, which then becomes the loaded one.
// Gives the group's index, or -1 when refused.
int Session::addGroup(int room, Role role, int count)
{
    if (room < 0 || room >= int(project_.rooms.size()))
        return -1;
    if (refuseWithoutDevice())
        return -1;
    Room r = project_.rooms[size_t(room)];
    Group g = currentGroup(count);
    g.role = role;
    r.groups.push_back(std::move(g));
    r.time = window_.environment().clock.now();
    const int group = int(r.groups.size()) - 1;
    markPut();
    edit(QString("добавление группы в помещение %1").arg(r.number), room, 1, {r}, room, nullptr,
         nullptr, true, group);
    showIfRecounted(room, group);
    return group;
}

bool Session::deleteGroup(int room, int group)
{
    if (!validGroup(room, group))
        return false;
    Room r = project_.rooms[size_t(room)];
    // A room without groups must not arise: Room::first and the code that uses it rely on there
    // being one.
    if (r.groups.size() == 1) {
        window_.message("Vindral",
                        QString("Группа «%1» — единственная в помещении %2 и не удалена: в "
                                "помещении должна быть хотя бы одна группа. Удалите помещение "
                                "целиком или сначала добавьте в него другую группу.")
                            .arg(groupTitle(r, group), r.number));
        return false;
    }
    // Taken before the erase, because an unnamed group's title depends on its place among the
    // others.
    const QString title = groupTitle(r, group);
    r.groups.erase(r.groups.begin() + group);
    int loadedGroup = loadedGroup_;
    int loaded = loaded_;
    // With group 2 loaded, deleting group 0 makes it group 1. Deleting the loaded group itself
    // leaves no room loaded, so that the next put cannot overwrite a neighbour.
    if (loaded_ == room) {
        if (loadedGroup_ == group)
            loaded = -1, loadedGroup = 0;
        else if (loadedGroup_ > group)
            --loadedGroup;
    }
    edit(QString("удаление группы «%1» помещения %2").arg(title, r.number), room, 1, {r}, loaded,
         nullptr, nullptr, false, loaded == room ? loadedGroup : -1);
    return true;
}

int Session::duplicateGroup(int room, int group)
{
    if (!validGroup(room, group))
        return -1;
    Room r = project_.rooms[size_t(room)];
    const QString title = groupTitle(r, group);
    // The copy goes right behind the original, name included. A loaded original stays loaded, and
    // groups after it move on by one.
    r.groups.insert(r.groups.begin() + group + 1, r.groups[size_t(group)]);
    editRoom(QString("копирование группы «%1» помещения %2").arg(title, r.number), room, r,
             loadedGroup_ > group ? loadedGroup_ + 1 : loadedGroup_);
    return group + 1;
}

bool Session::groupUp(int room, int group)
{
    if (!validGroup(room, group) || group == 0)
        return false;
    Room r = project_.rooms[size_t(room)];
    const QString title = groupTitle(r, group);
    std::swap(r.groups[size_t(group)], r.groups[size_t(group - 1)]);
    // The loaded group is followed to its new place, whichever of the two swapped ones it is.
    const int loadedGroup = loadedGroup_ == group       ? group - 1
                            : loadedGroup_ == group - 1 ? group
                                                        : loadedGroup_;
    editRoom(QString("перемещение группы «%1» помещения %2").arg(title, r.number), room, r,
             loadedGroup);
    return true;
}

// Moving a group down is moving the next one up, so the undo step names that next group. The last
// group has no next one and is refused.
bool Session::groupDown(int room, int group)
{
    if (!validGroup(room, group + 1))
        return false;
    return groupUp(room, group + 1);
}

bool Session::setGroupRole(int room, int group, Role role)
{
    if (!validGroup(room, group) || project_.rooms[size_t(room)].groups[size_t(group)].role == role)
        return false;
    Room r = project_.rooms[size_t(room)];
    r.groups[size_t(group)].role = role;
    editRoom(QString("назначение группы «%1» помещения %2")
                 .arg(groupTitle(project_.rooms[size_t(room)], group), r.number),
             room, r, loadedGroup_);
    return true;
}

bool Session::setGroupCount(int room, int group, int count)
{
    // A count below 1 is taken as 1 before the comparison, so 0 for a group of one changes
    // nothing.
    count = std::max(1, count);
    if (!validGroup(room, group) ||
        project_.rooms[size_t(room)].groups[size_t(group)].count == count)
        return false;
    Room r = project_.rooms[size_t(room)];
    Group& g = r.groups[size_t(group)];
    g.count = count;
    recount(g);
    // The loaded group shown as it was: the window shows its new levels too.
    const bool shown = showsGroup(room, group) && !windowChanged();
    editRoom(QString("изменение числа устройств группы «%1» помещения %2")
                 .arg(groupTitle(r, group), r.number),
             room, r, loadedGroup_, shown);
    // Nothing in the window is unsaved at this point, so the reload asks no question. The step was
    // marked as coming from the window, because undoing it leaves the window with levels for the
    // other count.
    if (shown)
        loadGroup(room, group);
    return true;
}

// An empty name brings back the title made from role and place.
bool Session::renameGroup(int room, int group, const QString& name)
{
    if (!validGroup(room, group) || project_.rooms[size_t(room)].groups[size_t(group)].name == name)
        return false;
    Room r = project_.rooms[size_t(room)];
    const QString title = groupTitle(r, group);
    r.groups[size_t(group)].name = name;
    editRoom(QString("переименование группы «%1» помещения %2").arg(title, r.number), room, r,
             loadedGroup_);
    return true;
}

bool Session::setNoiseRooms(int room, const QString& noiseRooms)
{
    if (room < 0 || room >= int(project_.rooms.size()) ||
        project_.rooms[size_t(room)].noiseRooms == noiseRooms)
        return false;
    Room r = project_.rooms[size_t(room)];
    r.noiseRooms = noiseRooms;
    // No separate judging is needed: edit judges the room it puts in, now by the new row.
    editRoom(QString("норма шума помещения %1").arg(r.number), room, r, loadedGroup_);
    return true;
}

bool Session::load(int index, QString* error)
{
    return loadGroup(index, 0, error);
}

// Works in a fixed order: the group is checked against the catalog, unsaved work in the window is
// offered for saving, a scratch form repeats the calculation, and only then is the window
// overwritten. False with an empty `error` means an invalid index, a cancelled question or a
// refused save. Loading makes no undo step of its own.
bool Session::loadGroup(int index, int groupIndex, QString* error)
{
    if (error)
        error->clear();
    if (!validGroup(index, groupIndex))
        return false;
    // A copy: putting the window's calculation first may change the rooms.
    const Room room = project_.rooms[size_t(index)];
    const Group group = room.groups[size_t(groupIndex)];
    // A room of one group is named as a room was before groups.
    const QString what =
        room.groups.size() > 1
            ? QString("группы «%1» помещения %2").arg(groupTitle(room, groupIndex), room.number)
            : QString("помещения %1").arg(room.number);
    QString why;
    auto refuse = [&] {
        if (error)
            *error = room.groups.size() > 1
                         ? QString("Группа «%1» помещения %2 не загружена: %3 (%4).")
                               .arg(groupTitle(room, groupIndex), room.number,
                                    QString::fromUtf8(kMissingMark), why)
                         : QString("Помещение %1 не загружено: %2 (%3).")
                               .arg(room.number, QString::fromUtf8(kMissingMark), why);
        return false;
    };
    // Nothing is asked about a group that cannot be loaded.
    if (!resolve(window_.catalog(), group.inputs, &why))
        return refuse();

    // A window whose calculation is already stored, or which has no model chosen, is overwritten
    // without asking.
    if (windowChanged()) {
        const bool inRoom = loaded_ >= 0 && loaded_ < int(project_.rooms.size());
        QString where;
        if (inRoom) {
            const Room& at = project_.rooms[size_t(loaded_)];
            where = at.groups.size() > 1 ? QString("в группе «%1» помещения %2")
                                               .arg(groupTitle(at, loadedGroup_), at.number)
                                         : QString("в помещении %1").arg(at.number);
        }
        const QString question =
            inRoom ? QString("Расчет в окне изменен и не сохранен %1. Сохранить его "
                             "%1 перед загрузкой %2?")
                         .arg(where, what)
                   : QString("Расчет в окне не сохранен в объекте. Сохранить его новым "
                             "помещением перед загрузкой %1?")
                         .arg(what);
        switch (window_.environment().dialogs.question("Vindral", question)) {
        case Answer::Save: {
            // put replaces one room or appends one at the end, so `index` still names the same
            // room afterwards. A refused save stops the loading, or the work the user wanted kept
            // would be lost.
            const int into = put();
            if (into < 0)
                return false;
            if (into == index && loadedGroup_ == groupIndex) // the window shows that group now
                return true;
            break;
        }
        case Answer::Discard:
            break;
        case Answer::Cancel:
            return false;
        }
    }

    // The window shows the room: a freshly started window given its inputs
    // and runs, then taken over, so that no earlier calculation shows through.
    Recorder quiet;
    // The scratch form gets its own recorder and settings in place of the window's; it shares just
    // the clock and the report folder.
    MemorySettings settings;
    const std::unique_ptr<Form> shown =
        Form::fresh(window_, Environment{quiet, quiet, quiet, window_.environment().clock,
                                         window_.environment().reportDir, &settings});
    // Set before the runs, so that they are judged by the norm check in use.
    shown->state().norms = window_.state().norms;
    // The last point where loading can be refused; the window has not been touched yet.
    if (!applyInputs(*shown, group.inputs, &why))
        return refuse();
    // Repeats only the runs the group has results of, so that a group without acoustics does not
    // gain any.
    if (group.air)
        shown->click(ctl::Cmd_Start);
    if (group.acoustic)
        shown->click(ctl::Cmd_StartAkust);
    Form* const scratch = shown.get();

    // What belongs to the session rather than to a calculation stays.
    ModuleState& s = window_.state();
    // Set aside here because copyFrom overwrites the window's state. Without it, loading a room
    // would take the undo history, journal, norm check, report and log from the scratch form.
    UndoHistory undo = std::move(s.undo);
    const JournalFlags journal = s.journal;
    const JournalFile journalFile = s.journalFile;
    const NormCheckState norms = s.norms;
    const std::optional<ReportDocument> document = s.report.document;
    const QString documentFile = s.report.documentFile;
    const Control log = window_.control(ctl::LstBx_Log);

    window_.copyFrom(*scratch);

    s.undo = std::move(undo);
    s.journal = journal;
    s.journalFile = journalFile;
    s.norms = norms;
    s.report.document = document;
    s.report.documentFile = documentFile;
    window_.setItems(ctl::LstBx_Log, log.items);
    window_.setSelected(ctl::LstBx_Log, log.selected);

    loaded_ = index;
    loadedGroup_ = groupIndex;
    // Must follow the copying: the baseline has to be the group just loaded, or the next load
    // would ask about saving it.
    markPut();
    notify();
    return true;
}

void Session::replaceRooms(const QString& text, std::vector<Room> rooms)
{
    // Equal lists make no step. Room's comparison leaves out the noise sum and the room's check,
    // so a difference in these alone does not count.
    if (rooms == project_.rooms)
        return;
    // The index is kept if it still exists in the new list, though another room may now stand
    // there; edit unloads it if that room lacks the loaded group.
    const int loaded = loaded_ < int(rooms.size()) ? loaded_ : -1;
    edit(text, 0, int(project_.rooms.size()), std::move(rooms), loaded);
}

// Brings a group in line with its new count, which the caller has already set. Only the acoustic
// result is made again; a group that has none just gets the count into its inputs.
void Session::recount(Group& room) const
{
    // The acoustic calculation's device count is the room's.
    room.inputs.deviceCount = room.count;
    if (!room.acoustic)
        return;
    const Calculated c = project::calculate(window_.catalog(), window_.state().norms, room.inputs,
                                            {room.air.has_value(), true});
    if (c.missing.isEmpty()) {
        room.acoustic = c.acoustic;
        // The calculation was refused for this count: the old levels are gone, and the group is
        // marked with the reason.
        if (!room.acoustic) {
            room.status = Status::Changed;
            room.change = "акустика: " + refusalOf(c.acousticRefusal);
        }
        if (c.normsChecked) {
            room.verdicts = c.verdicts;
            room.normsChecked = true;
            return;
        }
    } else {
        // No levels for the new count, and no verdicts of the old one.
        room.acoustic.reset();
        room.status = Status::Missing;
        room.change = c.missing;
        // Verdicts on Vx and Δtx stay; only those on levels go with the levels.
        std::erase_if(room.verdicts, [](const Verdict& v) { return v.quantity.startsWith("Lp("); });
        return;
    }
    // The levels' verdicts were for the old count: not checked unless judged again.
    unjudge(window_.state().norms, shownOf(c), room.verdicts);
}

// The count applies to the room's first group. The levels are made again only if it differs from
// the stored one, so a mere change of number or name leaves the results alone.
void Session::rename(int index, const QString& number, const QString& name, int count)
{
    if (index < 0 || index >= int(project_.rooms.size()))
        return;
    // Refers into the project's own list, where edit erases the element, so it must not be read
    // after that call.
    const Room& r = project_.rooms[size_t(index)];
    if (r.number == number && r.name == name && r.first().count == count)
        return;
    Room room = r;
    room.number = number;
    room.name = name;
    room.first().count = std::max(1, count);
    const bool recounted = room.first().count != r.first().count;
    if (recounted)
        recount(room.first());
    // The loaded group shown as it was: the window shows its new levels too.
    const bool shown = showsGroup(index, 0) && !windowChanged();
    edit(QString("изменение помещения %1").arg(r.number), index, 1, {room}, loaded_, nullptr,
         nullptr, recounted && shown);
    if (recounted && shown)
        load(index);
}

int Session::duplicate(int index)
{
    if (index < 0 || index >= int(project_.rooms.size()))
        return -1;
    Room copy = project_.rooms[size_t(index)];
    copy.number = nextNumber();
    // Only a loaded room behind the original moves: with room 3 loaded, copying room 1 makes it
    // room 4.
    edit(QString("копирование помещения %1").arg(project_.rooms[size_t(index)].number), index + 1,
         0, {copy}, loaded_ > index ? loaded_ + 1 : loaded_);
    return index + 1;
}

void Session::remove(int index)
{
    if (index < 0 || index >= int(project_.rooms.size()))
        return;
    // With room 4 loaded, removing room 1 makes it room 3; removing room 4 itself leaves none
    // loaded.
    const int loaded = loaded_ == index ? -1 : loaded_ > index ? loaded_ - 1 : loaded_;
    edit(QString("удаление помещения %1").arg(project_.rooms[size_t(index)].number), index, 1, {},
         loaded);
}

bool Session::moveUp(int index)
{
    if (index <= 0 || index >= int(project_.rooms.size()))
        return false;
    const int loaded = loaded_ == index ? index - 1 : loaded_ == index - 1 ? index : loaded_;
    // A swap recorded as one step: the two rooms from index - 1 on are replaced by the same two in
    // reverse order.
    edit(QString("перемещение помещения %1").arg(project_.rooms[size_t(index)].number), index - 1,
         2, {project_.rooms[size_t(index)], project_.rooms[size_t(index - 1)]}, loaded);
    return true;
}

bool Session::moveDown(int index)
{
    if (index < 0 || index + 1 >= int(project_.rooms.size()))
        return false;
    return moveUp(index + 1);
}

void Session::setProperties(const QString& name, const QString& author, const QString& note)
{
    if (project_.name == name && project_.author == author && project_.note == note)
        return;
    const std::array<QString, 3> properties{name, author, note};
    // Replaces no rooms by no rooms, so the step carries just the properties.
    edit("изменение свойств объекта", 0, 0, {}, loaded_, &properties);
}

void Session::setProperties(const QString& name, const QString& author, const QString& note,
                            const SheetProperties& sheet)
{
    // With the sheet unchanged, the shorter form takes over, which makes no step if the rest is
    // the same too.
    if (sheet == project_.sheet) {
        setProperties(name, author, note);
        return;
    }
    const std::array<QString, 3> properties{name, author, note};
    edit("изменение свойств объекта", 0, 0, {}, loaded_, &properties, &sheet);
}

// Changes nothing in the project: it compares the stored group with a fresh calculation and leaves
// it to recalculate to take over the result. It starts from the saved values, so whatever cannot
// be made again stays as it was.
Recalculation Session::calculate(const Group& room) const
{
    Recalculation out;
    out.air = room.air;
    out.acoustic = room.acoustic;
    out.normsChecked = room.normsChecked;
    out.verdicts = room.verdicts;
    const Calculated c = project::calculate(window_.catalog(), window_.state().norms, room.inputs,
                                            {room.air.has_value(), room.acoustic.has_value()});
    if (!c.missing.isEmpty()) {
        out.status = Status::Missing;
        out.change = c.missing;
        return out;
    }
    QStringList diffs;
    // Each saved result made again: the new one kept and compared, or the
    // refusal named.
    if (room.air) {
        if (c.air) {
            compareAir(*room.air, *c.air, &diffs);
            out.air = c.air;
        } else {
            // A refusal counts as a difference: the group becomes Changed, yet its saved result is
            // kept.
            diffs << refusalOf(c.airRefusal);
        }
    }
    if (room.acoustic) {
        if (c.acoustic) {
            compareAcoustic(*room.acoustic, *c.acoustic, &diffs);
            out.acoustic = c.acoustic;
        } else {
            diffs << "акустика: " + refusalOf(c.acousticRefusal);
        }
    }
    if (c.normsChecked) {
        out.normsChecked = true;
        out.verdicts = c.verdicts;
    } else if (!diffs.isEmpty()) {
        // With no fresh check but changed values, the old verdicts no longer fit. If nothing
        // changed, they stay as saved.
        unjudge(window_.state().norms, shownOf(c), out.verdicts);
    }
    if (!diffs.isEmpty()) {
        out.status = Status::Changed;
        out.change = diffs.join("; ");
    }
    return out;
}

// Runs every group against the catalog and norms in use, outside the undo history. Gives the
// number of rooms with a group that is not Ok, so a room with two such groups counts once.
int Session::recalculate()
{
    int marked = 0;
    bool any = false;
    for (Room& each : project_.rooms) {
        for (Group& room : each.groups) {
            room.inputs = entrySizes(window_.catalog(), room.inputs);
            const Recalculation r = calculate(room);
            room.status = r.status;
            room.change = r.change;
            // A Missing group gets its status and reason but keeps its saved values.
            if (r.status == Status::Changed) {
                // The fresh values are what the group shows (and saves) now.
                room.air = r.air;
                room.acoustic = r.acoustic;
                room.normsChecked = r.normsChecked;
                room.verdicts = r.verdicts;
                any = true;
            } else if (r.status == Status::Ok && room.acoustic && r.acoustic &&
                       room.acoustic->exact != r.acoustic->exact) {
                // The same levels as shown, now with the unrounded ones the
                // room's noise sums (an older file has none).
                room.acoustic->exact = r.acoustic->exact;
            }
        }
        // After the room's last group, because the sum needs the final levels of them all.
        judgeRoom(window_.state().norms, each);
        if (roomStatus(each) != Status::Ok)
            ++marked;
    }
    // One new revision for the whole run, which makes the project count as modified. New statuses
    // or refreshed unrounded levels alone do not.
    if (any)
        revision_ = nextRevision_++;
    notify();
    return marked;
}

// Puts another project in place. The new generation_ disables the undo steps of the old one, whose
// positions mean nothing here. With `modified`, savedRevision_ is set to -1, which is no revision,
// so the project counts as unsaved. It does not notify; callers do, directly or through
// recalculate.
void Session::replace(Project p, const QString& path, bool modified)
{
    project_ = std::move(p);
    path_ = path;
    loaded_ = -1;
    loadedGroup_ = 0;
    generation_ = std::make_shared<int>(0);
    revision_ = nextRevision_++;
    savedRevision_ = modified ? -1 : revision_;
}

void Session::newProject()
{
    replace(Project{}, QString(), false);
    notify();
}

bool Session::open(const QString& path, QString* error, bool* outOfMemory)
{
    Read read = readFile(path);
    // On failure the open project stays as it is.
    if (!read.project) {
        if (error)
            *error = read.error;
        if (outOfMemory)
            *outOfMemory = read.outOfMemory;
        return false;
    }
    replace(std::move(*read.project), QFileInfo(path).absoluteFilePath(), false);
    // Also notifies. If the catalog gives other values than the file, the project counts as
    // modified as soon as it is open.
    recalculate();
    return true;
}

CatalogStamp Session::catalogStamp() const
{
    const QFileInfo f(QDir(window_.programDir()).filePath("A/b"));
    return {f.size(), window_.catalog().modelCount(), f.lastModified()};
}

bool Session::save(const QString& path, QString* error)
{
    // Written from the project itself: a large one is not held twice.
    const CatalogStamp before = project_.catalog;
    project_.catalog = catalogStamp();
    if (!writeFile(project_, path, error)) {
        // The stamp belongs to what was written, so a failed write puts the old one back. The path
        // and the saved revision are likewise touched only after success.
        project_.catalog = before;
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    savedRevision_ = revision_;
    notify();
    return true;
}

bool Session::saveAs()
{
    // A name from the project, not a path: its separators would pick a folder.
    QString name = displayName();
    // "Корпус 1/2" becomes "Корпус 1-2".
    name.replace('/', '-').replace('\\', '-');
    // A leading dot would make a hidden file on Unix: ".x" becomes "_.x".
    if (name.startsWith('.'))
        name.prepend('_');
    const QString suggested =
        path_.isEmpty() ? name + "." + kExtension : QFileInfo(path_).fileName();
    const auto choice =
        window_.environment().dialogs.chooseSaveFile("Сохранить объект", suggested, {kFileFilter});
    if (!choice)
        return false;
    QString path = choice->path;
    // Added only when there is no extension at all: "house" becomes "house.vindral", while
    // "house.txt" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QString(".") + kExtension;
    QString error;
    if (!save(path, &error)) {
        window_.message("Vindral", error);
        return false;
    }
    return true;
}

// False when the user cancels as well as when writing fails; a failure has already been reported.
bool Session::saveOrAsk()
{
    if (path_.isEmpty())
        return saveAs();
    QString error;
    if (!save(path_, &error)) {
        window_.message("Vindral", error);
        return false;
    }
    return true;
}

// True means that the caller may go on and drop the project. The journal matters only on closing.
bool Session::confirmDiscard(bool closing)
{
    const bool project = modified();
    const JournalGuard& guard = journalGuard();
    const bool journal = closing && guard.unsaved && guard.unsaved(window_);
    // With nothing to save in the project, closing is left to the journal's own question, if there
    // is one.
    if (!project)
        return !closing || !guard.confirmClose || guard.confirmClose(window_);
    const QString what =
        journal ? QString("Объект «%1» изменен, а журнал содержит расчеты, которые не сохранены "
                          "в файл. Сохранить объект и журнал?")
                      .arg(displayName())
                : QString("Объект «%1» изменен. Сохранить изменения?").arg(displayName());
    switch (window_.environment().dialogs.question("Vindral", what)) {
    case Answer::Save:
        if (!saveOrAsk())
            return false;
        // Reached only once the project is saved; closing then depends on the journal being saved
        // too.
        return !journal || guard.save(window_);
    case Answer::Discard:
        // One answer covers both: the journal is given up along with the project.
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool Session::writeRecovery(const QString& recoveryPath) const
{
    // Once there is nothing unsaved, an earlier copy is out of date and is removed, so it is not
    // offered at the next start.
    if (!modified()) {
        QFile::remove(recoveryPath);
        return true;
    }
    QDir().mkpath(QFileInfo(recoveryPath).absolutePath());
    Project p = project_;
    p.catalog = catalogStamp();
    // path_ goes into the copy, so that a restored project knows its file. The saved revision is
    // left alone: a recovery copy does not count as saving.
    return writeFile(p, recoveryPath, nullptr, &path_);
}

bool Session::restoreRecovery(const QString& recoveryPath, QString* error)
{
    Read read = readFile(recoveryPath);
    if (!read.project) {
        if (error)
            *error = read.error;
        return false;
    }
    // The project takes the path of the file it came from, not of the copy, and counts as
    // modified: the next save goes to that file, or asks for one if there was none. The copy
    // itself is left for the caller to delete.
    replace(std::move(*read.project), read.recoveryOf, true);
    recalculate();
    return true;
}

} // namespace vindral::project

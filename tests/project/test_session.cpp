// The project of a window: rooms put in, saved, reopened, loaded back into
// the window, recalculated against a changed catalog, edits undone.
#include "desk.h"

#include "journal/saving.h"
#include "project/file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace desk;
using namespace vindral;
using project::Room;
using project::Status;

namespace {

// One room of each scheme of the demo catalog, one of the pressure-loss-only
// mode, acoustics on two and the norm check on the last two; typed texts with
// the locale's decimal separator, "5.0" against "5" and a blank.
void buildEveryScheme(Desk& d)
{
    struct Case {
        const char* type;
        const char* model;
        const char* jetForm; // nullptr: as it is
        const char* scheme;  // nullptr: no schemes offered
        bool acoustics;
        bool norms;
    };
    const Case cases[] = {
        {"Решетки", "РВС", nullptr, "Opt_ShA", false, false},
        {"Решетки", "РВС", nullptr, "Opt_ShB", false, false},
        {"Решетки", "РВС", nullptr, "Opt_ShV", true, false},
        {"Диффузоры потолочные", "ДПУ", nullptr, "Opt_ShG", false, false},
        {"Диффузоры потолочные", "ДПУ", "Opt_RegForm3", "Opt_ShD", false, false},
        {"Диффузоры потолочные", "ДПУ", nullptr, "Opt_ShJ", false, true},
        {"Клапаны", "КДР", nullptr, nullptr, true, true},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme ? c.scheme : c.model);
        if (c.norms && !d.f().state().norms.on) {
            ASSERT_TRUE(normcheck::setOn(d.f(), true));
            const auto& rows = d.f().state().norms.file.data.temperature;
            ASSERT_FALSE(rows.empty());
            normcheck::chooseTemperature(d.f(), rows.front().conditions, rows.front().rooms);
            normcheck::chooseNoise(d.f(), d.f().state().norms.file.data.noise.front().rooms);
            normcheck::typePermittedVx(d.f(), loc("0.5"));
        }
        if (c.acoustics != d.c("Chk_Akust").checked)
            d.click("Chk_Akust");
        d.pick(c.type, c.model);
        if (c.jetForm)
            d.click(c.jetForm);
        if (c.scheme) {
            d.click(c.scheme);
            d.type("TxtBx_Ish_a", loc("6.5"));
            d.type("TxtBx_Ish_h", k % 2 ? loc("5.0") : "5");
            d.type("TxtBx_Ish_t0", loc("17.5"));
        } else {
            d.type("TxtBx_L_BS", loc("1350.5"));
        }
        d.click("Cmd_Start");
        ASSERT_TRUE(d.f().state().airResult) << d.rec.messages.back().text.toStdString();
        if (c.acoustics) {
            d.type("TxtBx_SpskR", "1.7, 2.2");
            d.click("Cmd_StartAkust");
            ASSERT_TRUE(d.f().state().acousticResult);
        }
        d.s().add(QString::number(101 + k), QString("Помещение %1").arg(k), k + 1);
        ++k;
    }
}

// What the window shows of two air results: a hidden distance's kind is
// only what its caption named last.
bool sameShown(std::optional<AirResult> a, std::optional<AirResult> b)
{
    for (auto* r : {&a, &b})
        if (*r && !(*r)->distanceShown)
            (*r)->distanceKind = DistanceKind::Separation;
    return a == b;
}

// Rooms as the file keeps them: the marks of a recalculation aside.
std::vector<Room> saved(const std::vector<Room>& rooms)
{
    std::vector<Room> out = rooms;
    for (Room& r : out) {
        r.first().status = Status::Ok;
        r.first().change.clear();
    }
    return out;
}

} // namespace

TEST(ProjectSession, RoomsOfEverySchemeSurviveSaveAndOpen)
{
    Desk a;
    buildEveryScheme(a);
    ASSERT_EQ(a.p().rooms.size(), 7u);
    EXPECT_TRUE(a.p().rooms[2].first().acoustic);
    EXPECT_TRUE(a.p().rooms[5].first().normsChecked);
    EXPECT_FALSE(a.p().rooms[5].first().verdicts.empty());
    EXPECT_FALSE(a.p().rooms[6].first().air->airMode);
    EXPECT_TRUE(a.s().modified());

    QString error;
    ASSERT_TRUE(a.s().save(a.file("school.vindral"), &error)) << error.toStdString();
    EXPECT_FALSE(a.s().modified());
    EXPECT_EQ(a.p().catalog.records, 31);

    Desk b;
    ASSERT_TRUE(b.s().open(a.file("school.vindral"), &error)) << error.toStdString();
    EXPECT_FALSE(b.s().modified());
    for (size_t i = 0; i < a.p().rooms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.p().rooms[i].first().status, Status::Ok)
            << b.p().rooms[i].first().change.toStdString();
        EXPECT_TRUE(b.p().rooms[i] == a.p().rooms[i]);
    }
}

// Saved under one locale, opened under the other: the numbers stay the same,
// nothing is marked changed, and a loaded room calculates the same values in
// the other locale's writing.
TEST(ProjectSession, OpenedUnderTheOtherLocale)
{
    const QLocale own;
    const QLocale other(own.decimalPoint() == "," ? "en_US" : "ru_RU");
    Desk a;
    buildEveryScheme(a);
    QString error;
    ASSERT_TRUE(a.s().save(a.file("x.vindral"), &error));

    QLocale::setDefault(other);
    Desk b;
    const bool opened = b.s().open(a.file("x.vindral"), &error);
    std::vector<std::pair<std::optional<AirResult>, std::optional<AirResult>>> loaded;
    for (int i = 0; opened && i < int(b.p().rooms.size()); ++i) {
        ASSERT_TRUE(b.s().load(i, &error)) << error.toStdString();
        loaded.push_back({b.p().rooms[size_t(i)].first().air, b.f().state().airResult});
    }
    QLocale::setDefault(own);

    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_TRUE(saved(b.p().rooms) == a.p().rooms);
    for (const Room& r : b.p().rooms)
        EXPECT_EQ(r.first().status, Status::Ok)
            << r.number.toStdString() << ": " << r.first().change.toStdString();
    EXPECT_EQ(b.p().rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::T0)], 17.5);
    for (size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [was, now] = loaded[i];
        ASSERT_TRUE(was && now);
        EXPECT_EQ(was->loss.value, now->loss.value);
        EXPECT_EQ(was->velocity.value, now->velocity.value);
        EXPECT_EQ(was->dtx.value, now->dtx.value);
        EXPECT_EQ(was->distance.value, now->distance.value);
    }
}

TEST(ProjectSession, LoadingARoomShowsWhatWasSavedAndKeepsTheJournal)
{
    Desk d;
    buildEveryScheme(d);
    const QStringList journal = journal::lines(d.f());
    const int steps = d.f().state().undo.size();
    for (int i : {1, 2, 6, 0}) {
        SCOPED_TRACE(i);
        QString error;
        ASSERT_TRUE(d.s().load(i, &error)) << error.toStdString();
        const Room& r = d.p().rooms[size_t(i)];
        EXPECT_TRUE(readInputs(d.f()) == r.first().inputs);
        EXPECT_TRUE(sameShown(d.f().state().airResult, r.first().air));
        EXPECT_TRUE(d.f().state().acousticResult == r.first().acoustic);
        EXPECT_EQ(d.s().loadedRoom(), i);
    }
    EXPECT_EQ(journal::lines(d.f()), journal);
    EXPECT_EQ(d.f().state().undo.size(), steps);
    EXPECT_TRUE(d.f().state().norms.on);

    // «В объект» now updates the loaded room instead of adding one.
    d.type("TxtBx_Ish_t0", loc("19.5"));
    d.click("Cmd_Start");
    EXPECT_EQ(d.s().put(), 0);
    EXPECT_EQ(d.p().rooms.size(), 7u);
    EXPECT_EQ(d.p().rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::T0)], 19.5);
    EXPECT_EQ(d.p().rooms[0].number, "101");
}

// Each edit is one step of the window's history: undo gives the rooms
// before it, redo the rooms after it.
TEST(ProjectSession, EveryRoomEditIsUndoable)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add("1", "Холл", 2);
    d.type("TxtBx_Ish_t0", "18");
    d.click("Cmd_Start");
    d.s().add("2", "Офис", 1);
    d.s().add("3", "Склад", 1);

    using Edit = std::function<void(project::Session&)>;
    const std::pair<const char*, Edit> edits[] = {
        {"add", [](project::Session& s) { s.add("9", "Новое", 3); }},
        {"put into the loaded room", [](project::Session& s) { s.put(); }},
        {"rename", [](project::Session& s) { s.rename(1, "2а", "Офис 2", 4); }},
        {"duplicate", [](project::Session& s) { s.duplicate(0); }},
        {"remove", [](project::Session& s) { s.remove(1); }},
        {"move up", [](project::Session& s) { s.moveUp(2); }},
        {"move down", [](project::Session& s) { s.moveDown(0); }},
        {"properties", [](project::Session& s) { s.setProperties("Школа", "Петров", "н"); }},
        {"title block properties",
         [](project::Session& s) {
             s.setProperties("Школа", "Петров", "н",
                             {"ООО «Вент»", "А-1", "Р", "01.27", {{"ГИП", "Сидоров"}}});
         }},
    };
    int t0 = 10;
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        d.type("TxtBx_Ish_t0", QString::number(t0++));
        d.click("Cmd_Start");
        const project::Project before = d.p();
        const int loaded = d.s().loadedRoom();
        edit(d.s());
        const project::Project after = d.p();
        EXPECT_FALSE(after == before);
        ASSERT_TRUE(d.f().state().undo.undo(d.f()));
        EXPECT_TRUE(d.p() == before);
        EXPECT_EQ(d.s().loadedRoom(), loaded);
        ASSERT_TRUE(d.f().state().undo.redo(d.f()));
        EXPECT_TRUE(d.p() == after);
    }
    // The undo of a project since replaced does nothing to the new one.
    d.s().newProject();
    EXPECT_TRUE(d.f().state().undo.undo(d.f()));
    EXPECT_TRUE(d.p().rooms.empty());
}

TEST(ProjectSession, ModifiedFollowsUndoBackToTheSavedState)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.s().add();
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));
    d.s().rename(0, "7", "Зал", 1);
    EXPECT_TRUE(d.s().modified());
    d.f().state().undo.undo(d.f());
    EXPECT_FALSE(d.s().modified());
    d.f().state().undo.undo(d.f());
    EXPECT_TRUE(d.s().modified());
}

// A catalog changed after saving: a coefficient that changes Vx marks the
// room and gives it the new value; a model no longer there keeps the room
// as saved, marked, and it is not loaded.
TEST(ProjectSession, ACatalogThatChangedMarksItsRooms)
{
    fixture::Record kept = fixture::listModel("Р1", "Решетки");
    const fixture::Record gone = fixture::listModel("Р2", "Решетки");
    Desk d({kept, gone});
    for (const char* model : {"Р1", "Р2"}) {
        d.pick("Решетки", model);
        d.click("Cmd_Start");
        ASSERT_TRUE(d.f().state().airResult);
        d.s().add();
    }
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));
    const Room before = d.p().rooms[0];

    kept.rows[0].set(fixture::layout::velCoef(1), "7");
    d.dir.writeCatalog(std::vector<fixture::Record>{kept});
    d.restart();
    ASSERT_TRUE(d.s().open(d.file("a.vindral"), &error)) << error.toStdString();
    const Room& changed = d.p().rooms[0];
    EXPECT_EQ(changed.first().status, Status::Changed);
    EXPECT_NE(changed.first().air->velocity.value, before.first().air->velocity.value);
    EXPECT_TRUE(changed.first().change.contains("Vx: " + before.first().air->velocity.text + " → " +
                                                changed.first().air->velocity.text))
        << changed.first().change.toStdString();
    EXPECT_EQ(changed.first().air->loss.value, before.first().air->loss.value);
    EXPECT_FALSE(changed.first().change.contains("ΔP"));
    EXPECT_TRUE(d.s().modified());

    const Room& missing = d.p().rooms[1];
    EXPECT_EQ(missing.first().status, Status::Missing);
    EXPECT_TRUE(missing.first().change.contains("Р2")) << missing.first().change.toStdString();
    EXPECT_TRUE(missing.first().air);
    EXPECT_EQ(missing.first().inputs.model, "Р2");
    EXPECT_FALSE(d.s().load(1, &error));
    EXPECT_TRUE(error.contains("нет в каталоге"));
    EXPECT_EQ(readInputs(d.f()).model, "");

    // Saved again, the missing room is still there as it was.
    ASSERT_TRUE(d.s().save(d.file("b.vindral"), &error));
    const project::Read back = project::readFile(d.file("b.vindral"));
    ASSERT_TRUE(back.project);
    EXPECT_EQ(back.project->rooms[1].first().inputs.model, "Р2");
    EXPECT_TRUE(back.project->rooms[1].first().air == missing.first().air);
}

TEST(ProjectSession, AFileThatCannotBeOpenedLeavesTheProject)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.s().add("5", "Кухня", 1);
    d.dir.writeFile("bad.vindral", "{\"format\": \"vindral-project\", \"version\": 1, \"rooms\"");
    QString error;
    EXPECT_FALSE(d.s().open(d.file("bad.vindral"), &error));
    EXPECT_TRUE(error.contains("bad.vindral"));
    ASSERT_EQ(d.p().rooms.size(), 1u);
    EXPECT_EQ(d.p().rooms[0].name, "Кухня");
    EXPECT_TRUE(d.s().modified());
}

// The unsaved change is in the recovery copy; a later start restores it
// with the project's file, still to be saved.
TEST(ProjectSession, TheRecoveryCopyRestoresTheUnsavedChange)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    QTemporaryDir data;
    const QString recovery = project::recoveryFile(data.path());
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add("1", "Холл", 1);
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));
    ASSERT_TRUE(d.s().writeRecovery(recovery));
    EXPECT_FALSE(QFile::exists(recovery)); // nothing unsaved
    d.s().rename(0, "1", "Холл после правки", 1);
    ASSERT_TRUE(d.s().writeRecovery(recovery));
    const project::Project unsaved = d.p();

    d.restart(); // as after a kill: the recovery copy stays
    const QStringList found = project::staleRecoveries(data.path());
    ASSERT_EQ(found.size(), 1);
    ASSERT_TRUE(d.s().restoreRecovery(found[0], &error)) << error.toStdString();
    EXPECT_TRUE(saved(d.p().rooms) == unsaved.rooms);
    EXPECT_TRUE(d.s().modified());
    EXPECT_EQ(d.s().path(), QFileInfo(d.file("a.vindral")).absoluteFilePath());
}

// Closing with an unsaved project and unsaved journal rows asks one
// question about both; Отмена keeps everything, Сохранить saves both.
TEST(ProjectSession, TheCloseQuestionCoversProjectAndJournal)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add();
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));

    EXPECT_TRUE(d.s().confirmDiscard(false)); // nothing unsaved in the project
    EXPECT_TRUE(d.rec.questions.empty());

    d.s().rename(0, "2", "Офис", 1);
    d.rec.answer = Answer::Cancel;
    EXPECT_FALSE(d.s().confirmDiscard(true));
    ASSERT_EQ(d.rec.questions.size(), 1u);
    EXPECT_TRUE(d.rec.questions[0].text.contains("Объект"));
    EXPECT_TRUE(d.rec.questions[0].text.contains("журнал"));
    EXPECT_TRUE(d.s().modified());

    // A new project does not lose the journal: only the project is asked about.
    EXPECT_FALSE(d.s().confirmDiscard(false));
    EXPECT_FALSE(d.rec.questions[1].text.contains("журнал"));

    d.rec.answer = Answer::Save;
    d.rec.fileChoice = FileChoice{d.file("journal.txt"), 0};
    EXPECT_TRUE(d.s().confirmDiscard(true));
    EXPECT_EQ(d.rec.questions.size(), 3u);
    EXPECT_FALSE(d.s().modified());
    EXPECT_FALSE(journal::hasUnsavedRows(d.f()));
    EXPECT_EQ(project::readFile(d.file("a.vindral")).project->rooms[0].name, "Офис");

    d.rec.answer = Answer::Discard;
    d.s().rename(0, "3", "Склад", 1);
    EXPECT_TRUE(d.s().confirmDiscard(true));

    // A new project is offered a file named after it, never a path.
    d.s().newProject();
    d.s().setProperties("../Корпус А/Б", "", "");
    d.rec.fileChoice.reset();
    EXPECT_FALSE(d.s().saveAs());
    EXPECT_EQ(d.rec.fileRequests.back().suggestedName, "_..-Корпус А-Б.vindral");
}

// A first-version file held number texts typed under the room's locale: each
// opens as the number that window read, under either locale, and a text that
// window read as no number opens as none.
TEST(ProjectSession, FirstVersionTextsTypedUnderAnotherLocaleReadTheSame)
{
    const QLocale own;
    struct Case {
        const char* from;
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"ru_RU", "2,5", 2.5},
        {"en_US", "2.5", 2.5},
        {"ru_RU", "5", 5},
        {"en_US", "1,000", std::nullopt},
        {"ru_RU", "12 м", std::nullopt},
        {"en_US", "", std::nullopt},
        {"en_US", "-0.50", -0.5},
        {"ru_RU", "2.5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.typed);
        QJsonObject scheme;
        for (const char* key : {"a", "b", "h", "h0", "hoz", "alfa", "L0", "toz", "t0"})
            scheme[key] = QString::fromUtf8(c.typed);
        const QJsonObject inputs{{"type", ""},
                                 {"model", ""},
                                 {"size", ""},
                                 {"a", "600"},
                                 {"b", "300"},
                                 {"length", "1000"},
                                 {"plenum", ""},
                                 {"jet_form", ""},
                                 {"flow_regulator", ""},
                                 {"scheme", QJsonValue()},
                                 {"scheme_inputs", scheme},
                                 {"loss_only_flow", "1000"},
                                 {"isothermal", false},
                                 {"room_a", QString::fromUtf8(c.typed)},
                                 {"room_b", "10"},
                                 {"room_h", "5"},
                                 {"room_type", ""},
                                 {"device_count", "4"},
                                 {"distances", "1,7; 2,2"},
                                 {"acoustic_panel", false},
                                 {"journal_panel", false}};
        const QJsonObject room{{"number", "1"},
                               {"name", ""},
                               {"count", 1},
                               {"locale", c.from},
                               {"time", "2026-12-01T09:00:00"},
                               {"inputs", inputs},
                               {"air", QJsonValue()},
                               {"acoustic", QJsonValue()},
                               {"norms_checked", false},
                               {"verdicts", QJsonArray()}};
        const QJsonObject root{
            {"format", project::kFormatName},
            {"version", 1},
            {"name", ""},
            {"author", ""},
            {"note", ""},
            {"catalog", QJsonObject{{"bytes", 0}, {"records", 0}, {"modified", ""}}},
            {"rooms", QJsonArray{room}}};
        const QByteArray bytes = QJsonDocument(root).toJson();
        for (const char* target : {"ru_RU", "en_US"}) {
            QLocale::setDefault(QLocale(target));
            const project::Read read = project::fromJson(bytes, "old.vindral");
            ASSERT_TRUE(read.project) << read.error.toStdString();
            const Inputs& in = read.project->rooms[0].first().inputs;
            EXPECT_EQ(in.schemeInputs[size_t(airdist::Input::A)], c.value) << target;
            EXPECT_EQ(in.roomA, c.value) << target;
            // A ";" list is read in the room's locale too.
            const std::optional<std::vector<double>> list =
                QString(c.from) == "ru_RU" ? std::optional(std::vector<double>{1.7, 2.2})
                                           : std::nullopt;
            EXPECT_EQ(in.distances, list) << target;
        }
    }
    QLocale::setDefault(own);
}

// With no model chosen, «В объект» and «Новым помещением» refuse as «Считай!»
// does, with its message; nothing is added and no room is replaced.
TEST(ProjectSession, ARoomWithoutADeviceIsRefused)
{
    Desk d({fixture::listModel("Р1", "Решетки"), fixture::listModel("Д1", "Диффузоры")});
    d.click("Cmd_Start");
    ASSERT_FALSE(d.rec.messages.empty());
    const Recorder::Message run = d.rec.messages.back();

    const std::pair<const char*, std::function<void()>> states[] = {
        {"nothing chosen", [] {}},
        {"a type only", [&] { d.choose("Cmb_TipVR", "Решетки"); }},
    };
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        state();
        d.rec.messages.clear();
        EXPECT_EQ(d.s().add("1", "Холл", 1), -1);
        EXPECT_EQ(d.s().put(), -1);
        ASSERT_EQ(d.rec.messages.size(), 2u);
        for (const Recorder::Message& m : d.rec.messages) {
            EXPECT_EQ(m.title, run.title);
            EXPECT_EQ(m.text, run.text);
        }
        EXPECT_TRUE(d.p().rooms.empty());
        EXPECT_EQ(d.f().state().undo.size(), 0);
    }

    // A loaded room whose device was then given up stays as it was.
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    ASSERT_EQ(d.s().add("1", "Холл", 1), 0);
    const Room kept = d.p().rooms[0];
    ASSERT_TRUE(d.s().load(0));
    d.choose("Cmb_TipVR", "Диффузоры");
    d.rec.messages.clear();
    EXPECT_EQ(d.s().put(), -1);
    EXPECT_EQ(d.rec.messages.size(), 1u);
    EXPECT_TRUE(d.p().rooms[0] == kept);
}

// Loading a room while the window holds a calculation that is not in its
// room asks first; each answer does what it says, and nothing is asked
// while the window shows what was loaded or put in.
TEST(ProjectSession, LoadingAnotherRoomAsksBeforeTheWindowsCalculationGoes)
{
    struct Case {
        const char* name;
        Answer answer;
        bool loaded;      // room 2 is in the window afterwards
        bool putIntoRoom; // room 1 holds the window's calculation
    };
    const Case cases[] = {
        {"cancel", Answer::Cancel, false, false},
        {"discard", Answer::Discard, true, false},
        {"put it into its room", Answer::Save, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d({fixture::listModel("Р1", "Решетки")});
        d.pick("Решетки", "Р1");
        for (const char* t0 : {"18", "16"}) {
            d.type("TxtBx_Ish_t0", t0);
            d.click("Cmd_Start");
            d.s().add();
        }
        ASSERT_TRUE(d.s().load(0));
        EXPECT_FALSE(d.s().windowChanged());
        EXPECT_TRUE(d.rec.questions.empty()); // the window held what it had put in

        d.type("TxtBx_Ish_t0", "14");
        d.click("Cmd_Start");
        EXPECT_TRUE(d.s().windowChanged());
        const Room before = d.p().rooms[0];
        d.rec.answer = c.answer;
        QString error = "untouched";
        EXPECT_EQ(d.s().load(1, &error), c.loaded);
        EXPECT_TRUE(error.isEmpty());
        ASSERT_EQ(d.rec.questions.size(), 1u);
        EXPECT_TRUE(d.rec.questions[0].text.contains("помещении 1"))
            << d.rec.questions[0].text.toStdString();
        EXPECT_TRUE(d.rec.questions[0].text.contains("помещения 2"));
        EXPECT_EQ(d.s().loadedRoom(), c.loaded ? 1 : 0);
        EXPECT_EQ(d.c("TxtBx_Ish_t0").text, c.loaded ? "16" : "14");
        EXPECT_EQ(d.s().windowChanged(), !c.loaded);
        EXPECT_EQ(d.p().rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::T0)],
                  c.putIntoRoom ? 14 : 18);
        EXPECT_EQ(d.p().rooms[0] == before, !c.putIntoRoom);
        EXPECT_EQ(d.p().rooms.size(), 2u);
    }
}

// A calculation in no room, put in on loading, becomes a new room; loading
// the changed room itself with Save keeps what the window shows.
TEST(ProjectSession, AnswerSaveWithoutALoadedRoomAddsOne)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add("1", "Холл", 1);
    d.type("TxtBx_Ish_t0", "15");
    d.click("Cmd_Start");
    d.rec.answer = Answer::Save;
    ASSERT_TRUE(d.s().load(0));
    ASSERT_EQ(d.p().rooms.size(), 2u);
    EXPECT_TRUE(d.rec.questions.back().text.contains("новым помещением"));
    EXPECT_EQ(d.p().rooms[1].first().inputs.schemeInputs[size_t(airdist::Input::T0)], 15);
    EXPECT_EQ(d.s().loadedRoom(), 0);
    EXPECT_NE(d.c("TxtBx_Ish_t0").text, "15");

    d.type("TxtBx_Ish_t0", "13");
    ASSERT_TRUE(d.s().load(0));
    EXPECT_EQ(d.c("TxtBx_Ish_t0").text, "13");
    EXPECT_EQ(d.p().rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::T0)], 13);
    EXPECT_FALSE(d.s().windowChanged());
}

// A new device count is the acoustic calculation's count: the room's levels
// (and their verdicts) are those the window gives for that count, and the
// loaded room shows them.
TEST(ProjectSession, ANewDeviceCountRecalculatesTheLevels)
{
    Desk d;
    ASSERT_TRUE(normcheck::setOn(d.f(), true));
    normcheck::chooseNoise(d.f(), d.f().state().norms.file.data.noise.front().rooms);
    d.click("Chk_Akust");
    d.pick("Решетки", "РВС");
    d.click("Opt_ShA");
    d.type("TxtBx_Ish_a", loc("6.5"));
    d.type("TxtBx_Ish_h", "5");
    d.type("TxtBx_Ish_t0", "18");
    d.type("TxtBx_NVR", "1");
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    ASSERT_TRUE(d.f().state().acousticResult);
    d.s().add("1", "Зал", 1);
    ASSERT_TRUE(d.s().load(0));
    const Room one = d.p().rooms[0];

    // What the window gives for four devices.
    d.type("TxtBx_NVR", "4");
    d.click("Cmd_StartAkust");
    const std::optional<AcousticResult> four = d.f().state().acousticResult;
    ASSERT_TRUE(four);
    ASSERT_NE(four->levels[8].value, one.first().acoustic->levels[8].value);
    d.type("TxtBx_NVR", "1");
    d.click("Cmd_StartAkust");
    ASSERT_FALSE(d.s().windowChanged());

    d.s().rename(0, "1", "Зал", 4);
    const Room& r = d.p().rooms[0];
    EXPECT_EQ(r.first().inputs.deviceCount, 4);
    ASSERT_TRUE(r.first().acoustic);
    EXPECT_TRUE(*r.first().acoustic == *four);
    EXPECT_EQ(r.first().status, Status::Ok);
    const auto level =
        std::find_if(r.first().verdicts.begin(), r.first().verdicts.end(),
                     [](const project::Verdict& v) { return v.quantity == "Lp(А)"; });
    ASSERT_NE(level, r.first().verdicts.end());
    EXPECT_EQ(level->value, four->levels[8].text);
    EXPECT_TRUE(r.first().air == one.first().air);
    // The window shows the loaded room as it is now.
    EXPECT_EQ(d.c("TxtBx_NVR").text, "4");
    EXPECT_TRUE(d.f().state().acousticResult == r.first().acoustic);
    EXPECT_FALSE(d.s().windowChanged());

    // Undone, the room has its levels for one device again.
    ASSERT_TRUE(d.f().state().undo.undo(d.f()));
    EXPECT_TRUE(d.p().rooms[0] == one);

    // A room whose device the catalog no longer has keeps no levels of the
    // old count, nor their verdicts.
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));
    d.dir.writeCatalog(std::vector<fixture::Record>{fixture::listModel("Р1", "Решетки")});
    d.restart();
    ASSERT_TRUE(d.s().open(d.file("a.vindral"), &error)) << error.toStdString();
    ASSERT_EQ(d.p().rooms[0].first().status, Status::Missing);
    d.s().rename(0, "1", "Зал", 3);
    const Room& missing = d.p().rooms[0];
    EXPECT_EQ(missing.first().count, 3);
    EXPECT_FALSE(missing.first().acoustic);
    EXPECT_EQ(missing.first().status, Status::Missing);
    EXPECT_TRUE(missing.first().air == one.first().air);
    for (const project::Verdict& v : missing.first().verdicts)
        EXPECT_FALSE(v.quantity.startsWith("Lp(")) << v.quantity.toStdString();
}

// «В объект» undone takes the window's calculation out of the project again:
// the window is marked as not put in, and loading asks.
TEST(ProjectSession, AnUndonePutLeavesTheCalculationNotPutIn)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add("1", "Холл", 1);
    d.type("TxtBx_Ish_t0", "15");
    d.click("Cmd_Start");
    ASSERT_EQ(d.s().add("2", "Офис", 1), 1);
    EXPECT_FALSE(d.s().windowChanged());
    ASSERT_TRUE(d.f().state().undo.undo(d.f()));
    ASSERT_EQ(d.p().rooms.size(), 1u);
    EXPECT_TRUE(d.s().windowChanged());
    d.rec.answer = Answer::Cancel;
    EXPECT_FALSE(d.s().load(0));
    EXPECT_EQ(d.rec.questions.size(), 1u);
}

// A room whose results change with nobody judging them again says so: after
// a new device count, or a recalculation, with the norm check off, a verdict
// whose value changed is «не проверено» («?»), its limit kept, never «в норме».
TEST(ProjectSession, ResultsChangedWithTheCheckOffAreNotChecked)
{
    Desk d;
    ASSERT_TRUE(normcheck::setOn(d.f(), true));
    normcheck::chooseNoise(d.f(), d.f().state().norms.file.data.noise.front().rooms);
    d.click("Chk_Akust");
    d.pick("Решетки", "РВС");
    d.click("Opt_ShA");
    d.type("TxtBx_NVR", "1");
    d.type("TxtBx_Ish_L", "300");
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    d.s().add("1", "Зал", 1);
    auto lpA = [](const Room& r) {
        const auto v =
            std::find_if(r.first().verdicts.begin(), r.first().verdicts.end(),
                         [](const project::Verdict& v) { return v.quantity == "Lp(А)"; });
        return v == r.first().verdicts.end() ? project::Verdict{} : *v;
    };
    const project::Verdict judged = lpA(d.p().rooms[0]);
    ASSERT_FALSE(judged.limit.isEmpty());
    ASSERT_NE(judged.outcome, "not-checked");

    ASSERT_TRUE(normcheck::setOn(d.f(), false));
    d.s().rename(0, "1", "Зал", 6);
    const Room& six = d.p().rooms[0];
    ASSERT_TRUE(six.first().acoustic);
    EXPECT_EQ(lpA(six).outcome, "not-checked");
    EXPECT_EQ(lpA(six).mark, "?");
    EXPECT_EQ(lpA(six).limit, judged.limit);
    EXPECT_EQ(lpA(six).value, six.first().acoustic->levels[8].text);
    // The air results did not change: their verdicts stand.
    for (const project::Verdict& v : six.first().verdicts)
        if (!v.quantity.startsWith("Lp("))
            EXPECT_NE(v.outcome, "not-checked") << v.quantity.toStdString();

    // The flow changed in the file, opened with the check off: the same.
    QString error;
    ASSERT_TRUE(d.s().save(d.file("a.vindral"), &error));
    QFile f(d.file("a.vindral"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonArray rooms = root["rooms"].toArray();
    QJsonObject room = rooms[0].toObject();
    QJsonArray groups = room["groups"].toArray();
    QJsonObject group = groups[0].toObject();
    QJsonObject in = group["inputs"].toObject();
    QJsonObject scheme = in["scheme_inputs"].toObject();
    scheme["L0"] = 900;
    in["scheme_inputs"] = scheme;
    group["inputs"] = in;
    group["verdicts"] = QJsonArray{QJsonObject{{"quantity", "Vx"},
                                               {"value", six.first().air->velocity.text},
                                               {"unit", "м/с"},
                                               {"limit", "5"},
                                               {"outcome", "within"},
                                               {"text", "в норме"},
                                               {"mark", "✓"},
                                               {"source", ""}}};
    groups[0] = group;
    room["groups"] = groups;
    rooms[0] = room;
    root["rooms"] = rooms;
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(root).toJson());
    f.close();
    ASSERT_TRUE(d.s().open(d.file("a.vindral"), &error)) << error.toStdString();
    const Room& changed = d.p().rooms[0];
    EXPECT_EQ(changed.first().status, Status::Changed);
    ASSERT_EQ(changed.first().verdicts.size(), 1u);
    EXPECT_EQ(changed.first().verdicts[0].outcome, "not-checked");
    EXPECT_EQ(changed.first().verdicts[0].value, changed.first().air->velocity.text);
    EXPECT_EQ(changed.first().verdicts[0].limit, "5");
}

// A box whose text is no number cannot become a room's value: «В объект» and
// «Новым помещением» refuse with the message «Считай!» gives, and nothing
// changes in the project.
TEST(ProjectSession, ATextThatIsNoNumberIsRefused)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    d.pick("Решетки", "Р1");
    d.click("Cmd_Start");
    d.s().add("1", "Холл", 1);
    ASSERT_TRUE(d.s().load(0));
    const project::Project before = d.p();
    d.type("TxtBx_Ish_hoz", "два");
    d.rec.messages.clear();
    EXPECT_EQ(d.s().add("2", "Зал", 1), -1);
    EXPECT_EQ(d.s().put(), -1);
    EXPECT_TRUE(d.p() == before);
    ASSERT_EQ(d.rec.messages.size(), 2u);
    EXPECT_TRUE(d.rec.messages[0].text.contains("«два»")) << d.rec.messages[0].text.toStdString();
    d.click("Cmd_Start");
    ASSERT_FALSE(d.rec.messages.empty());
    EXPECT_EQ(d.rec.messages.back().text, d.rec.messages[0].text);
    EXPECT_EQ(d.s().loadedRoom(), 0);
    EXPECT_TRUE(d.s().windowChanged());
}

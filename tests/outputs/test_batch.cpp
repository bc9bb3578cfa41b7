// Selection in one go against the size table made room by room.
#include "fixture.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/numbers.h"
#include "harness.h"
#include "normcheck/normcheck.h"
#include "outputs/batch.h"
#include "outputs/schedule.h"
#include "project/file.h"
#include "project/session.h"
#include "sizes/sizes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

using namespace vindral;
using namespace vindral::outputs;

namespace {

using Started = fixture::DemoWindow;

// Builds four rooms through the real schedule reader and importer, with the form's own inputs as
// the base. The tests refer to rooms by index, so the order of the rows matters: 0 to 2 are the
// small rooms and 3 is the hall. A null QDateTime is passed in place of the current time.
std::vector<project::Room> rooms(const Form& w)
{
    const Schedule s = readSchedule("Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n"
                                    "1;Малая;6;4;3,2;3;2;150;1;22;18\n"
                                    "2;Средняя;6;4;3,2;3;2;900;3;22;18\n"
                                    "3;Большая;6;4;3,2;3;2;1200;2;22;18\n"
                                    "4;Зал;12;8;6;5,5;2;9000;1;22;18\n",
                                    roomTypes());
    QString error;
    std::vector<project::Room> out;
    for (const ImportedRoom& r : importRooms(s, FlowMeaning::Total, readInputs(w), false, &error))
        out.push_back(toRoom(r, QDateTime()));
    // The ASSERT macros return without a value and so can't be used in a function that returns
    // one. This expectation records the failure with the importer's message, and the rooms read so
    // far are still returned.
    EXPECT_EQ(out.size(), 4u) << error.toStdString();
    return out;
}

} // namespace

TEST(OneGo, EachRoomGetsTheSizeTablesSmallestFittingSize)
{
    Started s;
    std::vector<project::Room> before = rooms(s.form);
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    choice.limits.loss = 40;
    choice.limits.velocity = 0.5;

    // The selection changes the vector it is given, so it works on a copy. The loop below takes
    // the inputs of each room from the untouched one.
    std::vector<project::Room> after = before;
    std::vector<BatchOutcome> outcomes;
    QString error;
    // An empty list of rooms stands for the whole project: all four get an outcome, in the order
    // of the rooms.
    ASSERT_TRUE(selectInOneGo(s.form, after, {}, choice, &outcomes, &error)) << error.toStdString();
    ASSERT_EQ(outcomes.size(), 4u);

    fixture::Recording benchRec;
    // Counts the rooms that got a size. The loop accepts a room without one when the size table
    // finds none either, so without the check of this count the test could pass with nothing
    // selected.
    int sized = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name.toStdString());
        // The comparison goes a second way to the same answer: a separate form gets the room's own
        // inputs with the chosen type, model and scheme put over them, and the size table is
        // calculated there with the same limits.
        Inputs in = before[i].first().inputs;
        in.type = choice.type;
        in.model = choice.model;
        in.scheme = choice.scheme;
        std::unique_ptr<Form> w = fixture::windowGiven(s.form, in, benchRec, &error);
        ASSERT_TRUE(w) << error.toStdString();
        const sizes::Table table = sizes::calculate(*w, sizes::defaultRequest(*w), choice.limits);
        ASSERT_FALSE(table.refusal);
        const BatchOutcome& o = outcomes[i];
        EXPECT_EQ(o.room, int(i));
        // table.best is an index into table.rows and is negative when no size keeps the limits. It
        // must be tested before it is used as an index further down.
        EXPECT_EQ(o.sized, table.best >= 0);
        if (table.best < 0) {
            EXPECT_FALSE(o.reason.isEmpty());
            // A room without a size keeps all its inputs; not even the chosen type and model are
            // written into it.
            EXPECT_EQ(after[i].first().inputs, before[i].first().inputs); // kept as it was
            continue;
        }
        ++sized;
        const sizes::Row& best = table.rows[table.best];
        EXPECT_EQ(o.size, best.size);
        EXPECT_EQ(after[i].first().inputs.model, "РВС");
        EXPECT_EQ(after[i].first().inputs.size, best.size);
        ASSERT_TRUE(after[i].first().air);
        // The texts are compared, not the numbers, so the room must show its loss and velocity
        // rounded and written exactly as the row of the size table does.
        EXPECT_EQ(after[i].first().air->loss.text, best.loss);
        EXPECT_EQ(after[i].first().air->velocity.text, best.velocity);
    }
    // The small rooms fit, the hall's 9000 m³/h through one grille does not.
    EXPECT_GE(sized, 2);
    // Index 3 is the hall. Its reason must be worded as a limit that isn't kept, not merely be
    // non-empty as the loop asks.
    EXPECT_FALSE(outcomes[3].sized);
    EXPECT_TRUE(outcomes[3].reason.contains("не выдерживает")) << outcomes[3].reason.toStdString();
}

TEST(OneGo, OnlyTheRoomsChosenChangeAndAChoiceTheCatalogLacksChangesNone)
{
    Started s;
    const std::vector<project::Room> before = rooms(s.form);
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    std::vector<project::Room> after = before;
    QString error;
    // The list holds zero-based indices, so {1} is the second room. The rooms on both sides of it
    // are compared whole, which catches a change in any compared field. The outcomes are optional,
    // and a null pointer leaves them out.
    ASSERT_TRUE(selectInOneGo(s.form, after, {1}, choice, nullptr, &error));
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].first().inputs.model, "РВС");
    EXPECT_EQ(after[2], before[2]);

    choice.model = "НЕТ ТАКОЙ";
    // The copy is taken again because the selection above has changed room 1. The comparison at
    // the end then shows that the refused choice changed none of the rooms.
    after = before;
    EXPECT_FALSE(selectInOneGo(s.form, after, {}, choice, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(after, before);
}

TEST(OneGo, ImportAndSelectionAreEachOneUndoStepOfTheProject)
{
    Started s;
    project::Session session(s.form);
    std::vector<ImportedRoom> imported;
    // The session imports ImportedRoom values, so the ready rooms are turned back into them, with
    // 0 for the first field and the last two left empty.
    for (const project::Room& r : rooms(s.form))
        imported.push_back({0, r.number, r.name, r.first().count, r.first().inputs, {}, {}});
    importIntoSession(session, imported);
    ASSERT_EQ(session.project().rooms.size(), 4u);
    // A copy, not a reference: the selection and the undo steps below change the session's rooms,
    // and this must remain the state right after the import.
    const std::vector<project::Room> asImported = session.project().rooms;

    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    QString error;
    ASSERT_TRUE(selectInSession(session, s.form, {}, choice, nullptr, &error));
    EXPECT_EQ(session.project().rooms[0].first().inputs.model, "РВС");
    EXPECT_EQ(s.form.state().undo.undoText(), "подбор типоразмеров");

    // The first undo takes back the selection for all four rooms at once and leaves the import,
    // and the second takes back the import. The two redos then repeat them in the order they were
    // made, import first.
    ASSERT_TRUE(s.form.state().undo.undo(s.form));
    EXPECT_EQ(session.project().rooms, asImported);
    ASSERT_TRUE(s.form.state().undo.undo(s.form));
    EXPECT_TRUE(session.project().rooms.empty());
    ASSERT_TRUE(s.form.state().undo.redo(s.form));
    ASSERT_TRUE(s.form.state().undo.redo(s.form));
    EXPECT_EQ(session.project().rooms[0].first().inputs.model, "РВС");
}

TEST(OneGo, AnOptionThatShowsWithASizeIsTakenAsTheSizeTableTakesIt)
{
    Started s;
    std::vector<project::Room> after = rooms(s.form);
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.plenum = "КСД";
    choice.scheme = airdist::Scheme::A;
    choice.limits.loss = 60;
    std::vector<BatchOutcome> outcomes;
    QString error;
    // No size is given along with the plenum box. The selection has to apply the box although the
    // form offers it only once there is a size, and the comparison below checks that it did.
    ASSERT_TRUE(selectInOneGo(s.form, after, {0}, choice, &outcomes, &error))
        << error.toStdString();
    ASSERT_TRUE(outcomes[0].sized) << outcomes[0].reason.toStdString();
    EXPECT_EQ(after[0].first().inputs.plenum, "КСД");

    // The user's way: the model, a size, the box, then the size table.
    fixture::Recording benchRec;
    // The rooms are made anew, because after[0] already holds the selected model, size and box and
    // would no longer be the room as imported.
    Inputs in = rooms(s.form)[0].first().inputs;
    in.type = choice.type;
    in.model = choice.model;
    in.scheme = choice.scheme;
    // Some size must be set for the box to be on offer. Which one doesn't decide the result, as
    // the size table goes on to try the sizes itself and its best row is what is compared.
    in.size = "150х100";
    in.plenum = "КСД";
    std::unique_ptr<Form> w = fixture::windowGiven(s.form, in, benchRec, &error);
    ASSERT_TRUE(w) << error.toStdString();
    const sizes::Table table = sizes::calculate(*w, sizes::defaultRequest(*w), choice.limits);
    ASSERT_GE(table.best, 0);
    EXPECT_EQ(outcomes[0].size, table.rows[table.best].size);
    EXPECT_EQ(after[0].first().air->loss.text, table.rows[table.best].loss);

    // A box that the model doesn't offer refuses the whole selection, and the error quotes the
    // name asked for.
    choice.plenum = "Никакая";
    EXPECT_FALSE(selectInOneGo(s.form, after, {}, choice, nullptr, &error));
    EXPECT_TRUE(error.contains("Никакая")) << error.toStdString();
}

// With a noise norm in force the noise of each room is calculated, so that its
// verdict is a real one; a room with no acoustic inputs keeps it unchecked.
TEST(OneGo, ANoiseNormGetsEachRoomsNoiseCalculated)
{
    Started s;
    ASSERT_TRUE(normcheck::setOn(s.form, true));
    // Makes sure that a noise limit is in force before the selection runs. The calculated noise
    // expected further down depends on it.
    ASSERT_TRUE(normcheck::evaluate(s.form).noise);
    std::vector<project::Room> after = rooms(s.form);
    after[1].first().inputs.distances.reset(); // no point to calculate the noise at
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    std::vector<BatchOutcome> outcomes;
    QString error;
    ASSERT_TRUE(selectInOneGo(s.form, after, {0, 1}, choice, &outcomes, &error))
        << error.toStdString();
    ASSERT_TRUE(outcomes[0].sized && outcomes[1].sized);

    // Gives "(none)" when the room has no dBA verdict at all, which must stay apart from
    // "not-checked", where the verdict is there but has no level to judge.
    auto noiseVerdict = [](const project::Room& r) -> std::string {
        for (const project::Verdict& v : r.first().verdicts)
            if (v.quantity == "Lp(А)")
                return v.outcome.toStdString();
        return "(none)";
    };
    ASSERT_TRUE(after[0].first().acoustic);
    // Index 8 is the dBA level, after the eight bands 0 to 7.
    EXPECT_FALSE(after[0].first().acoustic->levels[8].text.isEmpty());
    EXPECT_TRUE(after[0].first().normsChecked);
    // Whether the noise passes or exceeds the norm is left open; what matters is that a level was
    // judged. The two comparisons rule out a missing verdict and one without a value.
    EXPECT_NE(noiseVerdict(after[0]), "not-checked");
    EXPECT_NE(noiseVerdict(after[0]), "(none)");

    // Room 1 was sized all the same, so missing acoustic inputs don't stop the selection. They
    // only leave the room without noise results.
    EXPECT_FALSE(after[1].first().acoustic);
    EXPECT_EQ(noiseVerdict(after[1]), "not-checked");
}

// A room without a size says so and why, in a few words for the table: the
// value of the size nearest to the limit against the limit.
TEST(OneGo, ARoomWithoutASizeIsMarkedWithTheNearestValueAgainstTheLimit)
{
    Started s;
    std::vector<project::Room> after = rooms(s.form);
    // Copied before the selection, so that the inputs and air results can be compared afterwards.
    const project::Room hall = after[3];
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    choice.limits.velocity = 0.5;
    std::vector<BatchOutcome> outcomes;
    QString error;
    ASSERT_TRUE(selectInOneGo(s.form, after, {3}, choice, &outcomes, &error));
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_FALSE(outcomes[0].sized);

    // The size table of the hall: the least velocity any size gives.
    fixture::Recording benchRec;
    Inputs in = hall.first().inputs;
    in.type = choice.type;
    in.model = choice.model;
    in.scheme = choice.scheme;
    std::unique_ptr<Form> w = fixture::windowGiven(s.form, in, benchRec, &error);
    ASSERT_TRUE(w);
    const sizes::Table table = sizes::calculate(*w, sizes::defaultRequest(*w), choice.limits);
    // Looks for the row with the lowest velocity. Rows without a calculated one are passed over,
    // and the order of the conditions keeps both dereferences behind their checks.
    const sizes::Row* least = nullptr;
    for (const sizes::Row& r : table.rows)
        if (r.velocityValue && (!least || *r.velocityValue < *least->velocityValue))
            least = &r;
    ASSERT_TRUE(least);
    // The expected text is the name of the velocity, its value as the table shows it, and the
    // limit 0.5. The decimal sign comes from the default locale, so the test holds with a comma or
    // a point.
    const QString brief =
        least->velocityName + " " + least->velocity + " > 0" + QLocale().decimalPoint() + "5";
    EXPECT_EQ(outcomes[0].brief, brief);
    EXPECT_TRUE(outcomes[0].reason.contains(brief)) << outcomes[0].reason.toStdString();

    const project::Room& room = after[3];
    // The failure is recorded in the room itself, not only in the outcome, so the table can show
    // it later without repeating the selection. Inputs and earlier air results stay beside it.
    EXPECT_EQ(room.first().status, project::Status::Unsized);
    EXPECT_EQ(room.first().brief, brief);
    EXPECT_TRUE(room.first().change.startsWith("типоразмер не подобран: "))
        << room.first().change.toStdString();
    EXPECT_EQ(room.first().inputs, hall.first().inputs); // kept as it was
    EXPECT_EQ(room.first().air, hall.first().air);
}

// The project keeps the choice of its last selection in one go, in its file
// too; a file written before there was one opens without it.
TEST(OneGo, TheProjectKeepsItsLastChoiceInItsFile)
{
    Started s;
    project::Session session(s.form);
    std::vector<ImportedRoom> imported;
    for (const project::Room& r : rooms(s.form))
        imported.push_back({0, r.number, r.name, r.first().count, r.first().inputs});
    importIntoSession(session, imported);
    EXPECT_FALSE(session.project().oneGo);

    // The choice sets some fields and leaves others out on purpose: the supply has no velocity
    // limit, the extract no loss limit, and there is no choice for other groups. After reopening,
    // those must still be missing, not zero.
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.plenum = "КСД";
    choice.scheme = airdist::Scheme::B;
    choice.limits.loss = 40.5;
    choice.limits.level = 35;
    choice.norms = false;
    RoleChoice extract;
    extract.type = "Решетки";
    extract.model = "РВО";
    extract.limits.velocity = 0.3;
    choice.extract = extract;
    choice.maxCount = 4;
    choice.rule = sizes::Rule::SmallestSize;
    QString error;
    ASSERT_TRUE(selectInSession(session, s.form, {0}, choice, nullptr, &error))
        << error.toStdString();
    ASSERT_TRUE(session.project().oneGo);
    // The project stores its own form of the choice, which remembered() makes from a BatchChoice
    // and recalled() turns back into one.
    EXPECT_EQ(*session.project().oneGo, remembered(choice));
    EXPECT_TRUE(session.modified());

    QTemporaryDir dir;
    const QString path = dir.filePath("p.vindral");
    ASSERT_TRUE(session.save(path, &error)) << error.toStdString();
    // A second session reads the file, so what is checked next comes from the disk and not from
    // the memory of the first session.
    project::Session reopened(s.form);
    ASSERT_TRUE(reopened.open(path, &error)) << error.toStdString();
    ASSERT_TRUE(reopened.project().oneGo);
    const BatchChoice back = recalled(*reopened.project().oneGo);
    EXPECT_EQ(back.model, "РВС");
    EXPECT_EQ(back.plenum, "КСД");
    EXPECT_EQ(back.scheme, airdist::Scheme::B);
    // The fraction shows that a limit isn't rounded to a whole number on its way through the file.
    EXPECT_EQ(back.limits.loss, 40.5);
    EXPECT_FALSE(back.limits.velocity);
    EXPECT_EQ(back.limits.level, 35.0);
    EXPECT_FALSE(back.norms);
    // The extract groups' choice too.
    ASSERT_TRUE(back.extract);
    EXPECT_EQ(back.extract->model, "РВО");
    EXPECT_EQ(back.extract->limits.velocity, 0.3);
    EXPECT_FALSE(back.extract->limits.loss);
    EXPECT_FALSE(back.other);
    EXPECT_EQ(back.maxCount, 4);
    EXPECT_EQ(back.rule, sizes::Rule::SmallestSize);

    // A choice for the extract groups alone takes their place in the last one.
    BatchChoice extractOnly;
    RoleChoice grilles;
    grilles.type = "Решетки";
    grilles.model = "РВС";
    extractOnly.extract = grilles;
    // This choice has no type or model of its own, only the extract's. The merge must replace the
    // stored extract choice, from РВО to РВС, and leave the stored supply choice as it was.
    ASSERT_TRUE(selectInSession(reopened, s.form, {0}, extractOnly, nullptr, &error))
        << error.toStdString();
    ASSERT_TRUE(reopened.project().oneGo);
    EXPECT_EQ(reopened.project().oneGo->model, "РВС");
    EXPECT_EQ(reopened.project().oneGo->plenum, "КСД"); // the supply's, kept
    ASSERT_TRUE(reopened.project().oneGo->extract);
    EXPECT_EQ(reopened.project().oneGo->extract->model, "РВС");

    // The same file without the key, as older programs wrote it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    // Without this check a renamed key would make the removal below do nothing, and the test of a
    // file without a choice would test something else.
    ASSERT_TRUE(root.contains("one_go"));
    root.remove("one_go");
    const project::Read old = project::fromJson(QJsonDocument(root).toJson(), path);
    ASSERT_TRUE(old.project) << old.error.toStdString();
    EXPECT_FALSE(old.project->oneGo);
    EXPECT_EQ(old.project->rooms.size(), 4u);
    // A damaged choice is named like every other damaged field.
    root["one_go"] = QJsonObject{{"type", 5}};
    // A number stands where a text belongs. The whole read reports an error with the dotted path
    // of the field, and the choice is not just dropped.
    EXPECT_TRUE(
        project::fromJson(QJsonDocument(root).toJson(), path).error.contains("one_go.type"));
}

// With a maximum count each room is also tried with more devices: the hall
// that one grille cannot serve gets the fewest devices that keep the limits
// (or the smallest size, by the rule), its count and its split flow; a room
// no pair serves says which limit failed.
TEST(OneGo, CountsGiveARoomTheFewestDevicesOrTheSmallestSize)
{
    Started s;
    // This schedule gives the dimensions in one column, 12x8x6, unlike the four-room one with a
    // column for each.
    const Schedule sch = readSchedule("Номер;Наименование;L;Количество;tоз;t0;Размеры помещения\n"
                                      "4;Зал;9000;1;22;18;12x8x6\n",
                                      roomTypes());
    QString error;
    std::vector<project::Room> before;
    for (const ImportedRoom& r :
         importRooms(sch, FlowMeaning::Total, readInputs(s.form), false, &error))
        before.push_back(toRoom(r, QDateTime()));
    ASSERT_EQ(before.size(), 1u) << error.toStdString();
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    choice.limits.loss = 40;
    choice.limits.velocity = 0.5;

    // Each call starts from a fresh copy of the imported room, so one result can't influence the
    // next. The choice is captured by reference: the count and rule set here stay in it, and a
    // limit changed outside applies to later calls.
    auto select = [&](int maxCount, sizes::Rule rule) {
        choice.maxCount = maxCount;
        choice.rule = rule;
        std::vector<project::Room> after = before;
        std::vector<BatchOutcome> outcomes;
        EXPECT_TRUE(selectInOneGo(s.form, after, {}, choice, &outcomes, &error))
            << error.toStdString();
        return std::make_pair(after[0], outcomes.at(0));
    };
    // With 0 no other counts are tried. The hall keeps its one device and gets no size, which is
    // the starting point that the counts below must improve on.
    EXPECT_FALSE(select(0, sizes::Rule::FewestDevices).second.sized);

    const auto [fewRoom, few] = select(12, sizes::Rule::FewestDevices);
    ASSERT_TRUE(few.sized) << few.reason.toStdString();
    EXPECT_GT(few.count, 1);
    EXPECT_EQ(fewRoom.first().count, few.count);
    // What the selection gave the room is no longer listed as the window's.
    for (const QString& d : fewRoom.first().defaults)
        EXPECT_FALSE(d.startsWith("количество ВР") || d.startsWith("a ") || d.startsWith("b ") ||
                     d.startsWith("расстояния"))
            << d.toStdString();
    // The count is held twice, as the group's count and as a number among its inputs, and both
    // must follow the selection.
    EXPECT_EQ(fewRoom.first().inputs.deviceCount, double(few.count));
    // The room's flow shared among the devices, nothing rounded away.
    EXPECT_EQ(fewRoom.first().inputs.schemeInputs[size_t(airdist::Input::L0)], 9000.0 / few.count);
    ASSERT_TRUE(fewRoom.first().air);
    // The calculated values are held against the limits directly, since the shown texts are
    // rounded and could hide a small excess.
    EXPECT_LE(*fewRoom.first().air->loss.value, 40);
    EXPECT_LE(*fewRoom.first().air->velocity.value, 0.5);
    // One device fewer keeps no limit with any size.
    const auto [fewerRoom, fewer] = select(few.count - 1, sizes::Rule::FewestDevices);
    // This proves that the count is the least one: with the maximum set one lower, every smaller
    // count is tried as well and none gives a size.
    EXPECT_FALSE(fewer.sized);

    const auto [smallRoom, small] = select(12, sizes::Rule::SmallestSize);
    ASSERT_TRUE(small.sized);
    // A smaller size carries less air, so it takes at least as many devices. The sizes must
    // differ, or the two rules would have led to the same pair and the test wouldn't tell them
    // apart.
    EXPECT_GE(small.count, few.count);
    EXPECT_NE(small.size, few.size);
    ASSERT_TRUE(smallRoom.first().air);
    EXPECT_LE(*smallRoom.first().air->velocity.value, 0.5);

    // Nothing keeps a velocity this low: the reason names it.
    choice.limits.velocity = 0.01;
    const auto [noneRoom, none] = select(3, sizes::Rule::FewestDevices);
    EXPECT_FALSE(none.sized);
    // The reason names the velocity limit, although the loss limit of 40 is set too. The room's
    // own count stays 1, so the counts that were tried leave no trace in it.
    EXPECT_TRUE(none.reason.contains("скорость ≤")) << none.reason.toStdString();
    EXPECT_EQ(noneRoom.first().count, 1);
}

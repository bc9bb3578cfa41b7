// Files of the first version, written by the program of that version under
// either locale, open as the same rooms with the same results under either
// locale, and are written again as the current version.

#include "../project/desk.h"
#include "version1_files.h"

#include "outputs/equipment.h"
#include "project/file.h"

#include <QFile>

using namespace desk;
using namespace vindral;
using project::Room;
using project::Status;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a room means, in any locale: its inputs and the values of its results
// (the saved texts are in the writing of the locale they were made under).
struct Meaning {
    Inputs inputs;
    std::vector<std::optional<double>> values;
    bool operator==(const Meaning&) const = default;
};
std::vector<Meaning> meaning(const std::vector<Room>& rooms)
{
    std::vector<Meaning> out;
    for (const Room& r : rooms) {
        Meaning m{r.first().inputs, {}};
        if (r.first().air)
            for (const Shown* s : {&r.first().air->loss, &r.first().air->velocity,
                                   &r.first().air->dtx, &r.first().air->distance})
                m.values.push_back(s->value);
        if (r.first().acoustic)
            for (const Shown& s : r.first().acoustic->levels)
                m.values.push_back(s.value);
        out.push_back(m);
    }
    return out;
}

} // namespace

TEST(FileVersions, FirstVersionFilesOfEitherLocaleOpenAsTheSameRooms)
{
    std::vector<std::vector<Meaning>> opened;
    for (const char* bytes : {kVersion1RuRu, kVersion1EnUs}) {
        SCOPED_TRACE(opened.empty() ? "ru_RU" : "en_US");
        Desk d;
        write(d.file("old.vindral"), bytes);
        QString error;
        ASSERT_TRUE(d.s().open(d.file("old.vindral"), &error)) << error.toStdString();
        ASSERT_EQ(d.p().rooms.size(), 3u);
        for (const Room& r : d.p().rooms)
            EXPECT_EQ(r.first().status, Status::Ok)
                << r.number.toStdString() << ": " << r.first().change.toStdString();
        const Inputs& office = d.p().rooms[0].first().inputs;
        const Inputs& hall = d.p().rooms[1].first().inputs;
        const Inputs& corridor = d.p().rooms[2].first().inputs;
        EXPECT_EQ(office.schemeInputs[size_t(airdist::Input::T0)], 17.5);
        EXPECT_EQ(hall.schemeInputs[size_t(airdist::Input::Hoz)], 1.8);
        EXPECT_EQ(office.distances, (std::vector<double>{1.7, 2.2, 3.5}));
        // Each room keeps only the size its model takes, whatever the window's other boxes held.
        EXPECT_EQ(office.size, "200х100");
        EXPECT_FALSE(office.sizeA || office.sizeB || office.length);
        EXPECT_EQ(hall.sizeA, 600);
        EXPECT_EQ(hall.sizeB, 300);
        EXPECT_FALSE(hall.length);
        EXPECT_EQ(corridor.length, 1500);
        EXPECT_FALSE(corridor.sizeA || corridor.sizeB);
        QStringList marks;
        for (const outputs::Position& p : outputs::projectPositions(d.p()))
            marks << p.mark;
        EXPECT_EQ(marks, (QStringList{"РВС 200х100", "РВД 600х300", "ЩЛ 1500"}));

        // Loaded, each room shows its own calculation.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(d.s().load(i, &error)) << error.toStdString();
            EXPECT_TRUE(readInputs(d.f()) == d.p().rooms[size_t(i)].first().inputs) << i;
            EXPECT_TRUE(d.f().state().acousticResult == d.p().rooms[size_t(i)].first().acoustic)
                << i;
        }

        // Saved again: the current version, the same rooms.
        ASSERT_TRUE(d.s().save(d.file("new.vindral"), &error)) << error.toStdString();
        const project::Read again = project::readFile(d.file("new.vindral"));
        ASSERT_TRUE(again.project) << again.error.toStdString();
        EXPECT_TRUE(again.project->rooms == d.p().rooms);
        QFile saved(d.file("new.vindral"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.read(64).contains(QByteArray("\"version\": ") +
                                            QByteArray::number(project::kFormatVersion)));
        opened.push_back(meaning(d.p().rooms));
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0] == opened[1]);
}

// Rooms put in from the window hold the size their model takes: three A × B
// rooms are listed and named by A × B (never by the window's length box), a
// length model by its length.
TEST(FileVersions, RoomsFromTheWindowAreListedByTheirOwnSize)
{
    Desk d;
    d.pick("Решетки", "РВД");
    const QString point = QLocale().decimalPoint();
    const std::pair<QString, QString> sizes[] = {
        {"600", "300"}, {"400", "200"}, {"600" + point + "0", "300"}};
    for (const auto& [a, b] : sizes) {
        d.type("TxtBx_A", a);
        d.type("TxtBx_B", b);
        d.click("Cmd_Start");
        ASSERT_GE(d.s().add(), 0);
    }
    d.pick("Щелевые", "ЩЛ");
    d.type("TxtBx_Dlina", "1500");
    d.click("Cmd_Start");
    ASSERT_GE(d.s().add(), 0);
    QStringList marks;
    QList<qint64> quantities;
    for (const outputs::Position& p : outputs::projectPositions(d.p())) {
        marks << p.mark;
        quantities << p.quantity;
    }
    EXPECT_EQ(marks, (QStringList{"РВД 600х300", "РВД 400х200", "ЩЛ 1500"}));
    EXPECT_EQ(quantities, (QList<qint64>{2, 1, 1}));
    EXPECT_FALSE(d.p().rooms[0].first().inputs.length);
    EXPECT_FALSE(d.p().rooms[3].first().inputs.sizeA);
}

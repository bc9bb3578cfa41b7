// A room's noise as the dock and the report show it: the groups' rows and
// the total, each group's share, the chart's curves and the limit of the
// room's own norm row.
#include "acoustics/pressure.h"
#include "acoustics/results.h"
#include "project/calculation.h"
#include "project/roomnoise.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vindral;

namespace {

AcousticResult flat(double level)
{
    AcousticResult r;
    acoustics::Bands b{};
    for (size_t k = 0; k < 8; ++k) {
        b[k] = level;
        r.exact[k] = level;
        r.kinds[k] = acoustics::levelKind(level);
        r.levels[k] = {std::round(level), acoustics::levelCaption(level)};
    }
    const double a = acoustics::aWeighted(b);
    r.exact[8] = a;
    r.kinds[8] = acoustics::levelKind(a);
    r.levels[8] = {std::round(a), acoustics::levelCaption(a)};
    return r;
}

project::Room room(const std::vector<std::optional<AcousticResult>>& levels)
{
    project::Room r;
    r.groups.clear();
    for (const auto& l : levels) {
        project::Group g;
        g.count = 2;
        g.acoustic = l;
        r.groups.push_back(g);
    }
    r.groups.back().role = project::Role::Extract;
    project::judgeRoom(NormCheckState{}, r);
    return r;
}

} // namespace

TEST(RoomNoise, TheTableHasEachGroupItsShareAndTheTotal)
{
    const project::Room r = room({flat(40), flat(40), flat(30)});
    const project::NoiseTable t = project::noiseTable(r);
    ASSERT_EQ(t.header.size(), 11);
    ASSERT_EQ(t.rows.size(), 4u);
    EXPECT_EQ(t.rows[0][0], QString::fromUtf8("приток 1 ×2"));
    EXPECT_EQ(t.rows[2][0], QString::fromUtf8("вытяжка ×2"));
    // 40 ⊕ 40 ⊕ 30 = 43.2 dB: the shares are 10^((Lᵢ − L)/10).
    EXPECT_EQ(t.rows[3][1], "43");
    double share = 0;
    for (size_t i = 0; i < 3; ++i)
        share += t.rows[i][10].toDouble();
    EXPECT_NEAR(share, 100, 1.5);
    EXPECT_EQ(t.rows[0][10], t.rows[1][10]);
    EXPECT_TRUE(t.note.isEmpty());
}

TEST(RoomNoise, AGroupWithoutLevelsMakesTheTotalIncompleteInTheTableAndTheChart)
{
    const project::Room r = room({flat(40), std::nullopt});
    const project::NoiseTable t = project::noiseTable(r);
    EXPECT_EQ(t.rows[1][1], QString::fromUtf8("нет"));
    EXPECT_TRUE(t.rows.back()[0].contains(QString::fromUtf8("неполная")));
    EXPECT_TRUE(t.note.contains(QString::fromUtf8("вытяжка"))) << t.note.toStdString();
    const std::optional<OctaveChart> c = project::roomChart(NormCheckState{}, r);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->curves.size(), 2u);
    EXPECT_FALSE(c->curves[1].levels[0]); // the missing group draws nothing
    EXPECT_NEAR(*c->curves[0].levels[0], 40, 1e-9);
    EXPECT_EQ(c->note, t.note);
    EXPECT_FALSE(c->limits); // the check is off
    EXPECT_FALSE(project::roomChart(NormCheckState{}, room({std::nullopt})));
}

// A group whose device has no acoustic data was calculated: the note says
// why it is missing instead of asking for a calculation already made.
TEST(RoomNoise, TheIncompleteNoteSaysWhyEachGroupIsMissing)
{
    AcousticResult none;
    for (Shown& s : none.levels)
        s.text = "-";
    const project::Room r = room({flat(40), std::nullopt, none});
    ASSERT_EQ(r.noise.missing, (std::vector<int>{1, 2}));
    const QString note = project::incompleteNote(r);
    EXPECT_TRUE(note.contains(QString::fromUtf8("приток 2 (не рассчитана акустика)")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QString::fromUtf8("вытяжка (нет акустических данных)")))
        << note.toStdString();
}

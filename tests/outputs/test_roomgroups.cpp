// The outputs of rooms of several device groups: a schedule's supply and
// extract making two groups, the selection in one go with a model per role,
// the project report's groups, noise table, chart and verdict, the summary,
// and the equipment list over the groups of several rooms.
#include "harness.h"

#include "form/controls.h"
#include "form/names.h"
#include "normcheck/normcheck.h"
#include "outputs/batch.h"
#include "outputs/equipment.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "project/calculation.h"
#include "project/session.h"
#include "reportrun/reportrun.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>

using namespace vindral;
using namespace vindral::outputs;

namespace {

using Started = fixture::DemoWindow;

const QString kNoiseRow = QStringLiteral("рабочие места: административная работа");

// A schedule of two rooms, each with a supply and an extract flow; the
// first names its noise norm row.
std::vector<ImportedRoom> imported(const Form& w)
{
    const Schedule s =
        readSchedule("Номер;Наименование;a;b;h;h0;hоз;Приток, м3/ч;Вытяжка, м3/ч;Количество;tоз;t0;"
                     "Норма шума\n"
                     "101;Офис;6;4;3,2;3;2;450;300;3;22;18;" +
                         kNoiseRow.toUtf8() +
                         "\n"
                         "102;Переговорная;6;4;3,2;3;2;300;240;2;22;18;\n",
                     roomTypes(), noiseRowsOf(w.state().norms.file.data));
    QString error;
    std::vector<ImportedRoom> rooms =
        importRooms(s, FlowMeaning::Total, readInputs(w), false, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return rooms;
}

// The choice: supply grilles РВС at scheme А, extract grilles РВО; the
// noise limit makes each group's acoustics calculated.
BatchChoice perRole()
{
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    choice.limits.level = 60;
    RoleChoice extract;
    extract.type = "Решетки";
    extract.model = "РВО";
    extract.limits.level = 60;
    choice.extract = extract;
    return choice;
}

// The two rooms of the schedule, selected by `choice`.
std::vector<project::Room> selected(const Form& w, const BatchChoice& choice,
                                    std::vector<BatchOutcome>* outcomes = nullptr)
{
    std::vector<project::Room> rooms;
    for (const ImportedRoom& r : imported(w))
        rooms.push_back(toRoom(r, QDateTime()));
    QString error;
    EXPECT_TRUE(selectInOneGo(w, rooms, {}, choice, outcomes, &error)) << error.toStdString();
    return rooms;
}

double energySum(const std::vector<double>& levels)
{
    double sum = 0;
    for (double l : levels)
        sum += std::pow(10.0, l / 10);
    return 10 * std::log10(sum);
}

double number(QString text)
{
    return text.replace(',', '.').toDouble();
}

// The paragraphs of a room's section, from its heading to the next room's.
std::vector<ReportParagraph> section(const ReportDocument& doc, const QString& room)
{
    std::vector<ReportParagraph> out;
    bool in = false;
    for (const ReportParagraph& p : doc.paragraphs) {
        if (p.heading == 1)
            in = p.text == room;
        if (in)
            out.push_back(p);
    }
    return out;
}

} // namespace

// «Приток» and «Вытяжка» give a group each, supply first, each with the
// row's count and its own flow per device; the room keeps its noise row.
TEST(RoomGroupsImport, ASupplyAndAnExtractColumnMakeTwoGroups)
{
    Started s;
    project::Session session(s.form);
    importIntoSession(session, imported(s.form));
    ASSERT_EQ(session.project().rooms.size(), 2u);
    const project::Room& office = session.project().rooms[0];
    ASSERT_EQ(office.groups.size(), 2u);
    EXPECT_EQ(office.groups[0].role, project::Role::Supply);
    EXPECT_EQ(office.groups[1].role, project::Role::Extract);
    EXPECT_EQ(office.groups[0].count, 3);
    EXPECT_EQ(office.groups[1].count, 3);
    EXPECT_EQ(project::roleFlow(office, project::Role::Supply), 450);
    EXPECT_EQ(project::roleFlow(office, project::Role::Extract), 300);
    EXPECT_EQ(office.groups[1].inputs.schemeInputs[size_t(airdist::Input::L0)], 100);
    EXPECT_EQ(office.noiseRooms, kNoiseRow);
    EXPECT_TRUE(session.project().rooms[1].noiseRooms.isEmpty());
    // One undo step takes both rooms and their groups away.
    EXPECT_TRUE(s.form.state().undo.canUndo());
}

// Each group is sized with its role's model; a role without a choice keeps
// its groups as they were.
TEST(RoomGroupsOneGo, EachRoleGetsItsOwnModel)
{
    Started s;
    std::vector<BatchOutcome> outcomes;
    const std::vector<project::Room> rooms = selected(s.form, perRole(), &outcomes);
    ASSERT_EQ(outcomes.size(), 4u);
    for (const project::Room& r : rooms) {
        SCOPED_TRACE(r.number.toStdString());
        ASSERT_EQ(r.groups.size(), 2u);
        EXPECT_EQ(r.groups[0].inputs.model, "РВС");
        EXPECT_EQ(r.groups[1].inputs.model, "РВО");
        for (const project::Group& g : r.groups) {
            EXPECT_EQ(g.status, project::Status::Ok) << g.change.toStdString();
            EXPECT_FALSE(g.inputs.size.isEmpty());
            EXPECT_TRUE(g.air);
            EXPECT_TRUE(g.acoustic);
        }
    }
    EXPECT_EQ(outcomes[1].model, "РВО");
    EXPECT_EQ(outcomes[1].group, 1);

    BatchChoice supplyOnly = perRole();
    supplyOnly.extract.reset();
    std::vector<project::Room> before;
    for (const ImportedRoom& r : imported(s.form))
        before.push_back(toRoom(r, QDateTime()));
    outcomes.clear();
    const std::vector<project::Room> after = selected(s.form, supplyOnly, &outcomes);
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(after[0].groups[0].inputs.model, "РВС");
    EXPECT_EQ(after[0].groups[1], before[0].groups[1]);
}

namespace {

// Room 101 of two supply groups (the selected one and a copy of 2 devices)
// and the extract one; the norm check on with the user's own noise limits:
// the bands at 100 dB and dB(A) between the loudest group and the total.
struct ThreeGroups {
    Started s;
    project::Project p;
    double groupMax = 0, total = 0;
    int limit = 0;

    ThreeGroups()
    {
        p.rooms = selected(s.form, perRole());
        project::Room& office = p.rooms[0];
        for (project::Group& g : office.groups)
            g.inputs.acousticPanel = true;
        office.noiseRooms.clear();
        project::Group copy = office.groups[0];
        copy.count = 2;
        copy.inputs.deviceCount = 2;
        const project::Calculated c =
            project::calculate(s.form.catalog(), s.form.state().norms, copy.inputs, {true, true});
        copy.air = c.air;
        copy.acoustic = c.acoustic;
        office.groups.insert(office.groups.begin() + 1, copy);
        std::vector<double> levels;
        for (const project::Group& g : office.groups) {
            EXPECT_TRUE(g.acoustic);
            if (!g.acoustic)
                return;
            groupMax = std::max(groupMax, *engine::exactLevel(*g.acoustic, 8));
        }
        project::Room judged = office;
        project::judgeRoom(NormCheckState{}, judged);
        total = *engine::exactLevel(judged.noise.total, 8);
        limit = int(std::floor(groupMax)) + 1;
        EXPECT_TRUE(normcheck::setOn(s.form, true));
        normcheck::chooseOwnNoise(s.form);
        for (int k = 0; k < 8; ++k)
            normcheck::typeOwnLevel(s.form, k, "100");
        normcheck::typeOwnLevel(s.form, 8, QString::number(limit));
    }
};

} // namespace

TEST(RoomGroupsReport, EachGroupItsPartThenTheNoiseTableChartAndTheVerdictByTheTotal)
{
    ThreeGroups t;
    ASSERT_FALSE(t.p.rooms[0].groups.empty());
    // Each group alone keeps the limit; their sum does not.
    ASSERT_GT(t.total, t.limit + 0.5) << t.groupMax;
    const ReportDocument doc = projectReport(t.s.form, t.p, t.s.clock.now());
    const std::vector<ReportParagraph> office = section(doc, "101 Офис");
    ASSERT_FALSE(office.empty());

    // Each group's part: its sub-heading, its results and its own check.
    const QStringList headings = {"Группа 1: приток 1 (приток), 3 шт.",
                                  "Группа 2: приток 2 (приток), 2 шт.",
                                  "Группа 3: вытяжка (вытяжка), 3 шт."};
    std::vector<size_t> at;
    for (const QString& h : headings)
        for (size_t i = 0; i < office.size(); ++i)
            if (office[i].text == h)
                at.push_back(i);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[1], at[2]);
    // Each part from its sub-heading on is the single report of the window
    // given the group's inputs, the sub-heading as its title, both runs.
    for (size_t g = 0; g < 3; ++g) {
        SCOPED_TRACE(headings[qsizetype(g)].toStdString());
        fixture::Recording rec;
        QString why;
        std::unique_ptr<Form> w =
            fixture::windowGiven(t.s.form, t.p.rooms[0].groups[g].inputs, rec, &why);
        ASSERT_TRUE(w) << why.toStdString();
        w->type(ctl::Txt_Titl, headings[qsizetype(g)]);
        w->click(ctl::Cmd_Start);
        w->click(ctl::Cmd_StartAkust);
        const ReportDocument single = reportrun::buildReport(*w);
        std::vector<ReportParagraph> expected;
        for (const ReportParagraph& para : single.paragraphs)
            if (!expected.empty() || para.text == headings[qsizetype(g)])
                expected.push_back(para);
        ASSERT_GT(expected.size(), 10u);
        expected.front().keepWithNext = true; // a sub-heading stays with its picture
        // The imported group's defaults stand under its title besides.
        std::vector<ReportParagraph> part;
        for (size_t i = at[g]; i < office.size() && part.size() < expected.size(); ++i)
            if (!office[i].text.startsWith("Не заданы в ведомости помещений"))
                part.push_back(office[i]);
        ASSERT_EQ(part.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(part[i], expected[i]) << i << " " << expected[i].text.toStdString();
    }
    for (size_t g = 0; g < 3; ++g) {
        const size_t end = g + 1 < 3 ? at[g + 1] : office.size();
        int withinLpA = 0;
        for (size_t i = at[g]; i < end; ++i)
            withinLpA +=
                office[i].text.startsWith("Lp(А) = ") && office[i].text.contains("в норме");
        EXPECT_EQ(withinLpA, 1) << g;
    }

    // The table: a row per group, the total as the energy sum of the groups.
    const ReportTable* table = nullptr;
    const OctaveChart* chart = nullptr;
    for (size_t i = at[2]; i < office.size(); ++i) {
        if (office[i].table && !table)
            table = &*office[i].table;
        if (office[i].chart)
            chart = &*office[i].chart; // the last: the room's, after the groups' own
    }
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rows.size(), 5u); // header, three groups, the total
    EXPECT_EQ(table->rows[4][0], "Сумма");
    const project::Room& room = t.p.rooms[0];
    for (int k = 0; k < 9; ++k) {
        std::vector<double> levels;
        for (const project::Group& g : room.groups)
            levels.push_back(*engine::exactLevel(*g.acoustic, size_t(k)));
        const QString shown = table->rows[4][size_t(k) + 1];
        if (shown == "<10")
            EXPECT_LT(energySum(levels), 10) << k;
        else if (k < 8)
            EXPECT_NEAR(number(shown), energySum(levels), 0.5) << k;
    }
    EXPECT_NEAR(number(table->rows[4][9]), t.total, 0.5);
    for (size_t g = 0; g < 3; ++g)
        EXPECT_EQ(table->rows[g + 1][9], room.groups[g].acoustic->levels[8].text);

    // The chart: the total as bars, a curve per group, the limit.
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->curves.size(), 3u);
    EXPECT_EQ(chart->curves[1].name, "приток 2 ×2");
    EXPECT_EQ(chart->texts[8], table->rows[4][9]);
    ASSERT_TRUE(chart->limits);
    EXPECT_EQ((*chart->limits)[8], t.limit);
    EXPECT_TRUE(chart->note.isEmpty());

    // The room's verdict: its total's dB(A) over the limit, with the source.
    QStringList verdicts;
    bool titled = false;
    for (const ReportParagraph& para : office) {
        titled = titled || para.text == "Проверка помещения по нормам";
        if (titled)
            verdicts << para.text;
    }
    ASSERT_FALSE(verdicts.isEmpty());
    EXPECT_FALSE(verdicts.filter(QRegularExpression("^Lp\\(А\\) = .*превышение")).isEmpty())
        << verdicts.join('\n').toStdString();
    EXPECT_FALSE(verdicts.filter(QRegularExpression("^Источник: ")).isEmpty());

    // The summary: the groups in short, the flows, the total's dB(A), the verdict.
    const ReportTable* summary = nullptr;
    for (const ReportParagraph& para : doc.paragraphs)
        if (para.table && !summary)
            summary = &*para.table;
    ASSERT_TRUE(summary);
    const std::vector<QString>& row = summary->rows[1];
    EXPECT_EQ(row[0], "101");
    EXPECT_TRUE(row[2].startsWith("приток 1: РВС ")) << row[2].toStdString();
    EXPECT_TRUE(row[2].contains("; приток 2: РВС ")) << row[2].toStdString();
    EXPECT_TRUE(row[2].contains(" × 2; вытяжка: РВО ")) << row[2].toStdString();
    EXPECT_EQ(row[3], "750"); // 450 and a copy of 150 × 2
    EXPECT_EQ(row[4], "300");
    EXPECT_EQ(row[5], "+450");
    EXPECT_EQ(row[6], table->rows[4][9]);
    EXPECT_TRUE(row[7].startsWith("превышение: Lp(А)")) << row[7].toStdString();
}

// A group without levels: the total is marked incomplete in the table, the
// chart's note and the summary, and not judged.
TEST(RoomGroupsReport, AnIncompleteTotalIsMarked)
{
    ThreeGroups t;
    ASSERT_EQ(t.p.rooms[0].groups.size(), 3u);
    project::Group& extract = t.p.rooms[0].groups[2];
    extract.acoustic.reset();
    extract.inputs.acousticPanel = false;
    const ReportDocument doc = projectReport(t.s.form, t.p, t.s.clock.now());
    const std::vector<ReportParagraph> office = section(doc, "101 Офис");
    const ReportTable* table = nullptr;
    const OctaveChart* chart = nullptr;
    bool noted = false;
    for (const ReportParagraph& para : office) {
        if (para.table)
            table = &*para.table;
        if (para.chart)
            chart = &*para.chart;
        noted = noted || para.text == "Сумма неполная: нет вытяжка (не рассчитана акустика)";
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows.back()[0], "Сумма (неполная)");
    EXPECT_EQ(table->rows[3][1], "нет");
    EXPECT_TRUE(noted);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->note, "Сумма неполная: нет вытяжка (не рассчитана акустика)");
    const ReportTable& summary =
        *std::find_if(doc.paragraphs.begin(), doc.paragraphs.end(), [](const ReportParagraph& p) {
             return p.table.has_value();
         })->table;
    EXPECT_EQ(summary.rows[1][6], "неполно");
    EXPECT_TRUE(summary.rows[1][7].startsWith("не проверено: Lp(63–8000 Гц), Lp(А)"))
        << summary.rows[1][7].toStdString();
    EXPECT_FALSE(summary.rows[1][7].contains("превышение: Lp(А)"));
}

// One model and size in the groups of two rooms is one position, its
// quantity the sum of the counts, its note both rooms once each.
TEST(RoomGroupsList, OneDeviceOverTwoRoomsGroupsIsOnePositionNotingBoth)
{
    Started s;
    project::Project p;
    p.rooms = selected(s.form, perRole());
    ASSERT_EQ(p.rooms.size(), 2u);
    // Room 102's supply made the same device as 101's, in two groups.
    p.rooms[1].groups[0].inputs = p.rooms[0].groups[0].inputs;
    p.rooms[1].groups.insert(p.rooms[1].groups.begin(), p.rooms[1].groups[0]);
    p.rooms[1].groups[0].count = 4;
    const std::vector<Position> list = projectPositions(p);
    const QString supply = "РВС " + p.rooms[0].groups[0].inputs.size;
    int found = 0;
    for (const Position& pos : list)
        if (pos.mark == supply) {
            ++found;
            EXPECT_EQ(pos.quantity, 3 + 4 + 2);
            EXPECT_EQ(pos.note(), "Помещения 101, 102");
        }
    EXPECT_EQ(found, 1) << supply.toStdString();
    // The extract grilles are positions of their own.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const Position& pos) { return pos.mark.startsWith("РВО "); }));
}

// Time of recalculating a project of rooms of three device groups each (two
// supply diffuser groups and one extract grille group), with the acoustics
// and the norm check on, as opening the project does: 250, 500 and 1000
// rooms, each the best and the median of several runs, and the time per
// room, which stays the same while the time grows linearly with the rooms.
//
//   project_groups [--repeat N] [--program-dir DIR]

#include "app/app.h"
#include "common.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "normcheck/normcheck.h"
#include "outputs/batch.h"
#include "outputs/schedule.h"
#include "project/calculation.h"
#include "project/session.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <vector>

using namespace vindral;

namespace {

QByteArray schedule(int rooms)
{
    QString s = "Номер;Наименование;a;b;h;h0;hоз;Приток;Вытяжка;Количество;tоз;t0\n";
    const int flows[] = {300, 600, 900, 1200, 1500};
    for (int i = 0; i < rooms; ++i)
        s += QString("%1;Помещение %1;6;4;3,2;3,2;2;%2;%3;%4;22;18\n")
                 .arg(101 + i)
                 .arg(flows[i % 5])
                 .arg(flows[i % 5] * 4 / 5)
                 .arg(2 + i % 3);
    return s.toUtf8();
}

// The rooms of the schedule, the supply sized as ceiling diffusers, the
// extract as grilles, and a second supply group of one more device.
std::vector<project::Room> rooms(const Form& w, int n)
{
    QString error;
    const outputs::Schedule s = outputs::readSchedule(schedule(n), roomTypes());
    std::vector<project::Room> out;
    for (const outputs::ImportedRoom& r :
         outputs::importRooms(s, outputs::FlowMeaning::Total, readInputs(w), false, &error)) {
        project::Room room = outputs::toRoom(r, QDateTime());
        for (project::Group& g : room.groups)
            g.inputs.acousticPanel = true;
        out.push_back(room);
    }
    outputs::BatchChoice c;
    c.type = "Диффузоры потолочные";
    c.model = "ДПУ";
    c.limits.level = 60;
    outputs::RoleChoice extract;
    extract.type = "Решетки";
    extract.model = "РВО";
    extract.limits.level = 60;
    c.extract = extract;
    if (!outputs::selectInOneGo(w, out, {}, c, nullptr, &error))
        fprintf(stderr, "%s\n", error.toUtf8().constData());
    for (project::Room& room : out) {
        project::Group second = room.first();
        second.count += 1;
        second.inputs.deviceCount = second.count;
        room.groups.insert(room.groups.begin() + 1, second);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale("ru_RU"));
    const auto [repeat, programDir] = bench::options(app.arguments());
    const std::unique_ptr<bench::Window> window = bench::started(programDir);
    if (!window)
        return 1;
    Form& form = *window->form;
    if (!normcheck::setOn(form, true) ||
        !normcheck::chooseNoise(form, "рабочие места: административная работа")) {
        fprintf(stderr, "the norm check cannot be set\n");
        return 1;
    }

    for (int n : {250, 500, 1000}) {
        project::Session session(form);
        session.replaceRooms("bench", rooms(form, n));
        int groups = 0, levels = 0, judged = 0, unsized = 0;
        for (const project::Room& r : session.project().rooms) {
            groups += int(r.groups.size());
            for (const project::Group& g : r.groups) {
                levels += g.acoustic.has_value();
                unsized += g.status == project::Status::Unsized;
            }
            judged += r.roomChecked && r.noise.complete;
        }
        const std::vector<double> ms = bench::timesMs(repeat, [&] { session.recalculate(); });
        printf("recalculate %4d rooms × 3 groups: best %8.1f ms  median %8.1f ms  "
               "%.3f ms per room\n",
               n, ms.front(), ms[ms.size() / 2], ms[ms.size() / 2] / n);
        printf("  groups %d (no size found %d), with levels %d, rooms judged by a complete "
               "total %d\n",
               groups, unsized, levels, judged);
    }
    return 0;
}

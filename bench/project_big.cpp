// Big projects on the demo catalog: a project of 10^4 and of 10^5 rooms is
// written, then each step runs in a process of its own, which gives its time
// and its peak memory beside the file's size:
//   start   the program started (catalog read), nothing else: the floor
//   open    the file read into a project
//   recalc  opened and every room recalculated (what `vindral-cli project` does)
//   save    opened and saved under another name
//   list    opened and the equipment list written as .csv
//   import  a schedule of as many rows imported into a project and saved
//           (what `vindral-cli import-rooms` does), and with a device chosen
//           for every room in one go (`--type Решетки --model РВС`); their
//           "× file" is of the project written
// The goal is a peak above the floor of at most 3 × the file, and a time
// that grows with the rooms and no faster.
//
//   project_big [--rooms N]... [--program-dir DIR]

#include "app/app.h"
#include "form/environment.h"
#include "form/form.h"
#include "outputs/batch.h"
#include "outputs/equipment.h"
#include "outputs/schedule.h"
#include "project/file.h"
#include "project/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace vindral;

namespace {

QByteArray schedule(int rooms)
{
    QString s = "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0;Размеры помещения\n";
    const int flows[] = {300, 600, 900, 1200, 1500};
    for (int i = 0; i < rooms; ++i)
        s += QString("%1;Помещение %1;6;4;3,2;3;2;%2;%3;22;18;12x8x3,2\n")
                 .arg(101 + i)
                 .arg(flows[i % 5])
                 .arg(2 + i % 3);
    return s.toUtf8();
}

// `rooms` rooms, calculated: 20 distinct ones selected in one go, repeated.
project::Project bigProject(Form& form, int rooms)
{
    QString error;
    const outputs::Schedule s = outputs::readSchedule(schedule(20), roomTypes());
    std::vector<project::Room> distinct;
    for (const outputs::ImportedRoom& r :
         outputs::importRooms(s, outputs::FlowMeaning::Total, readInputs(form), false, &error)) {
        project::Room room = outputs::toRoom(r, QDateTime::currentDateTime());
        room.first().inputs.acousticPanel = true;
        distinct.push_back(room);
    }
    outputs::BatchChoice c;
    c.type = "Решетки";
    c.model = "РВС";
    c.scheme = airdist::Scheme::A;
    c.limits.loss = 40;
    c.limits.level = 40;
    outputs::selectInOneGo(form, distinct, {}, c, nullptr, &error);
    project::Project p;
    p.name = "Бенчмарк";
    for (int i = 0; i < rooms; ++i) {
        project::Room room = distinct[size_t(i) % distinct.size()];
        room.number = QString::number(101 + i);
        room.name = "Помещение " + room.number;
        p.rooms.push_back(std::move(room));
    }
    return p;
}

// One step in this process; 0 when it did what it should.
int runStep(Form& form, const QString& step, const QString& file, const QString& out)
{
    if (step == "start")
        return 0;
    if (step == "open") {
        const project::Read r = project::readFile(file);
        if (!r.project)
            fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        return r.project ? 0 : 1;
    }
    if (step == "recalc") {
        project::Session session(form);
        QString error;
        if (!session.open(file, &error)) {
            fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    if (step == "save") {
        const project::Read r = project::readFile(file);
        QString error;
        if (!r.project || !project::writeFile(*r.project, out, &error)) {
            fprintf(stderr, "%s%s\n", r.error.toUtf8().constData(), error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    if (step == "import" || step == "import-typed") {
        QFile csv(file);
        if (!csv.open(QIODevice::ReadOnly))
            return 1;
        QString error;
        outputs::Schedule s = outputs::readSchedule(csv.readAll(), roomTypes());
        std::vector<outputs::ImportedRoom> imported =
            outputs::importRooms(s, outputs::FlowMeaning::Total, readInputs(form), false, &error);
        s = outputs::Schedule{};
        project::Session session(form);
        outputs::importIntoSession(session, imported);
        std::vector<outputs::ImportedRoom>().swap(imported);
        if (step == "import-typed") {
            outputs::BatchChoice c;
            c.type = "Решетки";
            c.model = "РВС";
            if (!outputs::selectInSession(session, form, {}, c, nullptr, &error)) {
                fprintf(stderr, "%s\n", error.toUtf8().constData());
                return 1;
            }
        }
        if (!session.save(out, &error)) {
            fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    if (step == "list") {
        const project::Read r = project::readFile(file);
        QString error;
        if (!r.project || !outputs::writeEquipmentList(outputs::projectPositions(*r.project),
                                                       r.project->name, out, form.programDir(),
                                                       form.environment().clock.now(), &error)) {
            fprintf(stderr, "%s%s\n", r.error.toUtf8().constData(), error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    return 2;
}

struct Measured {
    bool ok = false;
    double seconds = 0;
    double peakMb = 0;
};

// The peak memory of this process so far (VmHWM), in MB.
double peakMb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A step in a process of its own, which prints its peak on its last line.
Measured measureStep(const QString& self, const QString& programDir, const char* step,
                     const QString& file, const QString& out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    p.start(self, {"--step", step, "--program-dir", programDir, file, out});
    p.waitForFinished(-1);
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMb = p.readAllStandardOutput().trimmed().split('\n').last().toDouble();
    m.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale("ru_RU"));
    QString programDir = QDir(QGuiApplication::applicationDirPath()).filePath("..");
    QString step;
    QStringList paths;
    std::vector<int> sizes;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--rooms" && i + 1 < args.size())
            sizes.push_back(std::max(1, args[++i].toInt()));
        else if (args[i] == "--program-dir" && i + 1 < args.size())
            programDir = args[++i];
        else if (args[i] == "--step" && i + 1 < args.size())
            step = args[++i];
        else
            paths << args[i];
    }
    if (sizes.empty())
        sizes = {10000, 100000};
    Recorder rec;
    SystemClock clock;
    Form form(programDir, Environment{rec, rec, rec, clock, QString(), nullptr});
    QString error;
    if (!form.startup(&error)) {
        fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    if (!step.isEmpty()) {
        const int status = paths.size() == 2 ? runStep(form, step, paths[0], paths[1]) : 2;
        printf("%.1f\n", peakMb());
        return status;
    }

    QTemporaryDir tmp;
    printf("%8s %9s %-7s %9s %10s %14s\n", "rooms", "file, MB", "step", "time, s", "peak, MB",
           "above start");
    for (const int rooms : sizes) {
        const QString file = tmp.filePath(QString("big-%1.vindral").arg(rooms));
        if (!project::writeFile(bigProject(form, rooms), file, &error)) {
            fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        const double fileMb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        double floor = 0;
        for (const char* s : {"start", "open", "recalc", "save", "list"}) {
            const Measured m =
                measureStep(app.applicationFilePath(), programDir, s, file,
                            tmp.filePath(QByteArray(s) == "save" ? "saved.vindral" : "list.csv"));
            if (!m.ok) {
                printf("%8d %9.1f %-7s FAILED\n", rooms, fileMb, s);
                continue;
            }
            if (QByteArray(s) == "start")
                floor = m.peakMb;
            printf("%8d %9.1f %-7s %9.2f %10.1f %10.2f × file\n", rooms, fileMb, s, m.seconds,
                   m.peakMb, (m.peakMb - floor) / fileMb);
            fflush(stdout);
        }
        QFile::remove(file);

        const QString csv = tmp.filePath(QString("rooms-%1.csv").arg(rooms));
        QFile rows(csv);
        if (!rows.open(QIODevice::WriteOnly) || rows.write(schedule(rooms)) < 0)
            return 1;
        rows.close();
        for (const char* s : {"import", "import-typed"}) {
            const QString written = tmp.filePath("imported.vindral");
            const Measured m = measureStep(app.applicationFilePath(), programDir, s, csv, written);
            const double writtenMb = double(QFileInfo(written).size()) / (1024.0 * 1024.0);
            if (!m.ok) {
                printf("%8d %9.1f %-7s FAILED\n", rooms, writtenMb, s);
                continue;
            }
            printf("%8d %9.1f %-7s %9.2f %10.1f %10.2f × file\n", rooms, writtenMb, s, m.seconds,
                   m.peakMb, (m.peakMb - floor) / writtenMb);
            fflush(stdout);
            QFile::remove(written);
        }
        QFile::remove(csv);
    }
    return 0;
}

// Time of what a project gives on the demo catalog: a schedule of 500 rooms
// read, imported and selected in one go (target: under 2 s), and the report
// of a project of 50 rooms built and written as .docx (target: under 3 s)
// and painted as PDF beside it (the same target); each the best and the
// median of several runs.
//
//   project_outputs [--repeat N] [--program-dir DIR]

#include "app/app.h"
#include "common.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "outputs/batch.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "report/docx.h"
#include "report/pdf.h"

#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vindral;

namespace {

// Builds the schedule text in memory as UTF-8: a header of twelve columns, then one row a room,
// with semicolons between cells and decimal commas. The same count gives the same bytes, so runs
// can be compared.
QByteArray schedule(int rooms)
{
    QString s = "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0;Размеры помещения\n";
    const int flows[] = {300, 600, 900, 1200, 1500};
    // Flow repeats every five rooms and count every three, so fifteen rooms pass before a pair
    // recurs. For i = 7 the number is 108, the flow flows[2] = 900 and the count 2 + 1 = 3. The
    // first arg() fills both %1 places.
    for (int i = 0; i < rooms; ++i)
        s += QString("%1;Помещение %1;6;4;3,2;3;2;%2;%3;22;18;12x8x3,2\n")
                 .arg(101 + i)
                 .arg(flows[i % 5])
                 .arg(2 + i % 3);
    return s.toUtf8();
}

std::vector<project::Room> imported(const Form& w, int rooms)
{
    QString error;
    const outputs::Schedule s = outputs::readSchedule(schedule(rooms), roomTypes());
    std::vector<project::Room> out;
    for (const outputs::ImportedRoom& r :
         outputs::importRooms(s, outputs::FlowMeaning::Total, readInputs(w), false, &error)) {
        project::Room room;
        room.number = r.number;
        room.name = r.name;
        room.first().count = r.count;
        room.first().inputs = r.inputs;
        room.first().inputs.acousticPanel = true;
        out.push_back(room);
    }
    return out;
}

// Both measurements select with this one choice, so the report is built on rooms sized under the
// same limits as the timed batch.
outputs::BatchChoice choice()
{
    outputs::BatchChoice c;
    c.type = "Решетки";
    c.model = "РВС";
    c.scheme = airdist::Scheme::A;
    c.limits.loss = 40;
    c.limits.level = 40;
    return c;
}

void measure(const char* what, double targetMs, int repeat, const std::function<void()>& run)
{
    const std::vector<double> ms = bench::timesMs(repeat, run);
    printf("%-48s best %8.1f ms  median %8.1f ms  (target < %.0f ms)\n", what, ms.front(),
           ms[ms.size() / 2], targetMs);
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    // The report draws its plots and charts, as the programs do, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale("ru_RU"));
    const auto [repeat, programDir] = bench::options(app.arguments());
    const std::unique_ptr<bench::Window> window = bench::started(programDir);
    if (!window)
        return 1;
    Form& form = *window->form;
    const SystemClock& clock = window->clock;
    QString error;

    int sized = 0;
    measure("500 rooms: read, import, select in one go", 2000, repeat, [&] {
        std::vector<project::Room> rooms = imported(form, 500);
        std::vector<outputs::BatchOutcome> outcomes;
        QString e;
        outputs::selectInOneGo(form, rooms, {}, choice(), &outcomes, &e);
        sized = int(std::count_if(outcomes.begin(), outcomes.end(),
                                  [](const outputs::BatchOutcome& o) { return o.sized; }));
    });
    printf("  rooms sized: %d of 500\n", sized);

    project::Project p;
    p.name = "Бенчмарк";
    p.rooms = imported(form, 50);
    outputs::selectInOneGo(form, p.rooms, {}, choice(), nullptr, &error);
    qsizetype bytes0 = 0;
    // The rooms calculated again and worded, before any file format.
    measure("report of 50 rooms: its calculation and paragraphs", 3000, repeat, [&] {
        bytes0 = qsizetype(outputs::projectReport(form, p, clock.now()).paragraphs.size());
    });
    qsizetype bytes = 0;
    measure("report of 50 rooms: build the .docx", 3000, repeat, [&] {
        const ReportDocument doc = outputs::projectReport(form, p, clock.now());
        bytes = report::buildDocx(doc, programDir, clock.now()).bytes.size();
    });
    printf("  document: %lld bytes\n", static_cast<long long>(bytes));
    qsizetype pdfBytes = 0;
    measure("report of 50 rooms: build the PDF", 3000, repeat, [&] {
        const ReportDocument doc = outputs::projectReport(form, p, clock.now());
        pdfBytes = report::buildPdf(doc, programDir, clock.now()).bytes.size();
    });
    printf("  PDF: %lld bytes\n", static_cast<long long>(pdfBytes));
    return 0;
}

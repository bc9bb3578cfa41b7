// Time of the journal's edits in the desktop window (offscreen), with 10,
// 1,000 and 10,000 rows: adding a row, deleting one, undoing the deletion,
// clearing and undoing the clearing, each through the window model's entry
// point, the window's mirror and the event processing that lays out and
// paints the list. Medians and spread of interleaved runs.
//
//   journal_view [--repeat N] [--program-dir DIR]
//
// DIR holds the catalog A/b (default: the folder of this program's parent,
// where the build copies the demo catalog). Target: at most 1 ms for each
// edit at 10,000 rows, about the same as at 10.

#include "app/app.h"
#include "form/environment.h"
#include "form/form.h"
#include "journal/journal.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace vindral;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kEdits[] = {"add", "delete", "undo delete", "clear", "undo clear"};
const int kSizes[] = {10, 1000, 10000};

JournalAirRow row(int i)
{
    JournalAirRow r;
    r.device = "РВ-1";
    r.size = "200x100";
    r.box = "Нет";
    r.jetForm = "Тип 1";
    r.flowReg = "0°";
    r.flow = "1000";
    r.scheme = "А";
    r.inputs = {"5", "5", "3", "2,5", "2", "-20", "22", "25"};
    r.loss = {double(i % 97), QString::number(i % 97)};
    r.velocity = {0.45, "0,45"};
    r.dtx = {0.4, "0,4"};
    r.distance = {3.5, "3,5"};
    return r;
}

struct Session {
    explicit Session(const QString& programDir, int rows)
        : form(programDir, Environment{rec, rec, rec, clock, QString()})
    {
        QString error;
        ok = form.startup(&error);
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        for (int i = 0; i < rows; ++i)
            journal::appendAirRow(form, row(i));
        view = std::make_unique<MainWindow>(form);
        form.click("Chk_Log");
        // The window as it opens on a 1366 × 768 screen, the journal in the layout.
        view->mirror();
        view->fitInto(QRect(0, 0, 1366, 768));
        view->show();
        settle();
    }
    void settle()
    {
        view->mirror();
        QApplication::processEvents();
    }
    // One edit and everything the window does for it, in ms.
    template <class F> double time(F&& edit)
    {
        const auto t0 = Clock::now();
        edit();
        settle();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    // The five edits once; the journal ends as it began.
    void round(std::map<QString, std::vector<double>>& ms, int n)
    {
        ms["add"].push_back(time([&] { journal::appendAirRow(form, row(n)); }));
        form.select("LstBx_Log", int(journal::lines(form).size()) / 2);
        settle();
        ms["delete"].push_back(time([&] { form.click("Cmd_DelStr"); }));
        ms["undo delete"].push_back(time([&] { form.state().undo.undo(form); }));
        ms["clear"].push_back(time([&] { form.click("Cmd_Clear"); }));
        ms["undo clear"].push_back(time([&] { form.state().undo.undo(form); }));
        // Back to the rows it had: the added row goes, untimed.
        form.select("LstBx_Log", int(journal::lines(form).size()) - 1);
        form.click("Cmd_DelStr");
        form.state().undo.clear();
        settle();
    }

    Recorder rec;
    SystemClock clock;
    Form form;
    std::unique_ptr<MainWindow> view;
    bool ok = false;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString programDir = QDir(QCoreApplication::applicationDirPath() + "/..").absolutePath();
    int repeat = 21;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--repeat")
            repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--program-dir")
            programDir = args[i + 1];
    }

    std::vector<std::unique_ptr<Session>> sessions;
    for (int n : kSizes) {
        sessions.push_back(std::make_unique<Session>(programDir, n));
        if (!sessions.back()->ok)
            return 1;
    }
    // Interleaved: each round visits every size, so that a busy moment of
    // the machine falls on all of them alike.
    std::vector<std::map<QString, std::vector<double>>> ms(sessions.size());
    for (int r = 0; r < repeat; ++r)
        for (size_t s = 0; s < sessions.size(); ++s)
            sessions[s]->round(ms[s], r);

    std::printf(
        "Journal edits in the desktop window (offscreen), median [min … max] of %d runs, ms\n",
        repeat);
    std::printf("  %-12s", "rows");
    for (int n : kSizes)
        std::printf("  %22d", n);
    std::printf("  %10s\n", "10000 / 10");
    bool met = true;
    for (const char* edit : kEdits) {
        std::printf("  %-12s", edit);
        for (size_t s = 0; s < sessions.size(); ++s) {
            const std::vector<double>& v = ms[s][edit];
            std::printf("  %6.3f [%6.3f … %6.3f]", median(v), *std::min_element(v.begin(), v.end()),
                        *std::max_element(v.begin(), v.end()));
        }
        const double large = median(ms.back()[edit]), small = median(ms.front()[edit]);
        std::printf("  %10.2f\n", large / small);
        met = met && large <= 1.0;
    }
    std::printf("  target (each edit at most 1 ms at 10000 rows): %s\n", met ? "met" : "NOT MET");
    return 0;
}

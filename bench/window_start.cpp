// Start-up of the desktop window with the demo catalog against an empty Qt
// main window, each from main() to its first paint, on the display given (run
// it under Xvfb: xvfb-run -a -s "-screen 0 1280x1024x24" window_start).
//
//   window_start [--repeat N] [PROGRAM_DIR]
//
// The two are started in turn, N times each (9 by default), each run in a
// process of its own (window_up); the ratio of a round is the demo window's
// time over the empty window's in that round.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double inProcess = 0; // main() to first paint, as the process saw it
    double wall = 0;      // launch to exit, as seen from outside
};

bool runOnce(const QString& program, const QString& arg, Run& out)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = std::chrono::steady_clock::now();
    p.start(program, {arg});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    out.wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
    if (v.size() != 3)
        return false;
    out.inProcess = v[0].toDouble();
    return true;
}

struct Spread {
    double best, median, worst;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 9;
    if (args.size() >= 2 && args[0] == "--repeat") {
        repeat = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString programDir = args.value(0, dir + "/..");
    const QString program = dir + "/window_up";
    if (!QFileInfo::exists(program) || !QFileInfo::exists(programDir + "/A/b")) {
        std::fprintf(stderr, "window_up or %s/A/b not found\n", qPrintable(programDir));
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        std::fprintf(stderr, "no DISPLAY: run under xvfb-run\n");
    std::printf("Start-up to the first paint, platform %s, %d interleaved rounds\n",
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", "xcb")), repeat);
    std::vector<double> empty, demo, emptyWall, demoWall, ratios;
    for (int i = 0; i < repeat; ++i) {
        Run e, d;
        if (!runOnce(program, "--empty", e) || !runOnce(program, programDir, d)) {
            std::fprintf(stderr, "a window did not come up\n");
            return 1;
        }
        empty.push_back(e.inProcess);
        demo.push_back(d.inProcess);
        emptyWall.push_back(e.wall);
        demoWall.push_back(d.wall);
        ratios.push_back(d.inProcess / e.inProcess);
    }
    const auto row = [](const char* name, const std::vector<double>& v, const char* unit) {
        const Spread s = spreadOf(v);
        std::printf("  %-46s %7.2f %7.2f %7.2f %s\n", name, s.best, s.median, s.worst, unit);
    };
    std::printf("  %-46s %7s %7s %7s\n", "", "best", "median", "worst");
    row("empty Qt main window, main to first paint", empty, "ms");
    row("demo-catalog window, main to first paint", demo, "ms");
    row("empty Qt main window, launch to exit", emptyWall, "ms");
    row("demo-catalog window, launch to exit", demoWall, "ms");
    row("demo / empty, per round (target ≤ 1.5)", ratios, "×");
    return 0;
}

// Time of vindral-cli scripts of 10^4 and 10^5 lines on the demo catalog: a
// run is linear when the time per line stays the same as the script grows.
//
//   cli_script [--program-dir DIR] [--memory LINES RUNS] [LINES...]
//
// The script picks every model in turn with a size, types the inputs, runs
// "Считай!" for each scheme it offers (twice: the second time isothermal) and
// "Расчет акустики", and now and then deletes a journal line, so that the
// journal grows with the script as an engineer's batch run makes it grow. The printed state at the
// end is counted, not shown. Then vindral-cli itself on a script of 10^6 lines
// (--memory LINES RUNS sets them): its peak memory against its output.

#include "app/app.h"
#include "catalog/catalog.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "cli/runner.h"
#include "form/groups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vindral;

namespace {

QString quoted(QString word)
{
    word.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + word + '"';
}

// One session per model: what a batch script does for each device.
QStringList sessionsOf(const Catalog& cat)
{
    QStringList sessions;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        QStringList s;
        s << "choose Cmb_TipVR " + quoted(cat.modelText(layout::kTypeName, m));
        s << "choose Cmb_VidVR " + quoted(cat.modelText(layout::kModelName, m));
        switch (sizeEntry(cat, m)) {
        case SizeEntry::List:
            s << "choose Cmb_Tprzmr " + quoted(cat.text(layout::kSizeName, 1, m));
            break;
        case SizeEntry::WidthHeight:
            s << QString("type %1 300").arg(groups::kSizeA)
              << QString("type %1 200").arg(groups::kSizeB);
            break;
        case SizeEntry::Length:
            s << QString("type %1 1000").arg(groups::kLength);
            break;
        }
        s << QString("type %1 800").arg(groups::inputBox(airdist::Input::L0))
          << QString("type %1 800").arg(groups::kLossOnlyFlow)
          << QString("type %1 6").arg(groups::inputBox(airdist::Input::A));
        bool offered = false;
        for (airdist::Scheme scheme : airdist::kSchemes) {
            if (!schemeOffered(cat, scheme, 1, 1, m))
                continue;
            offered = true;
            s << QString("click %1").arg(groups::schemeOption(scheme)) << "click Cmd_Start"
              << "click Chk_Iztrm"
              << "click Cmd_Start"
              << "click Chk_Iztrm";
        }
        if (!offered)
            s << "click Cmd_Start";
        s << "click Cmd_StartAkust";
        sessions << s.join('\n');
    }
    return sessions;
}

QByteArray script(const QStringList& sessions, int lines)
{
    QByteArray out;
    int n = 0, k = 0;
    while (n < lines) {
        QString chunk = sessions[k % sessions.size()];
        if (++k % 7 == 0)
            chunk += QString("\nselect LstBx_Log %1\nclick Cmd_DelStr").arg(k % 5);
        for (const QString& line : chunk.split('\n')) {
            if (n++ == lines)
                break;
            out += line.toUtf8() + '\n';
        }
    }
    return out;
}

// vindral-cli itself on a script file, its output into a file: peak memory
// (maximum resident set), output bytes and seconds. False when it fails.
bool runProgram(const QString& cli, const QString& programDir, const QString& scriptPath,
                const QString& outPath, long& peakKiB, qint64& outBytes, double& seconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd =
            ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(100);
        const QByteArray program = QFile::encodeName(cli);
        const QByteArray dir = QFile::encodeName(programDir);
        const QByteArray script = QFile::encodeName(scriptPath);
        execl(program.constData(), program.constData(), "run", "--program-dir", dir.constData(),
              script.constData(), static_cast<char*>(nullptr));
        _exit(101);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peakKiB = usage.ru_maxrss;
    outBytes = QFileInfo(outPath).size();
    return true;
}

class CountingSink : public cli::ScriptSink {
public:
    void out(const QString& line) override { bytes += line.size(); }
    void err(const QString& line) override { std::fprintf(stderr, "%s\n", qPrintable(line)); }
    void outPiece(QByteArrayView utf8) override { bytes += utf8.size(); }
    void outEnd() override {}
    qint64 bytes = 0;
};

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString programDir = QStringLiteral(VINDRAL_BENCH_DATA_DIR);
    if (args.size() >= 2 && args[0] == "--program-dir") {
        programDir = args[1];
        args = args.mid(2);
    }
    if (args.size() == 3 && args[0] == "--write") {
        // The script of N lines into FILE, for runs of vindral-cli itself.
        const CatalogLoad load = loadCatalogFile(QDir(programDir).filePath("A/b"));
        if (!load.ok)
            return 1;
        QFile f(args[2]);
        return f.open(QIODevice::WriteOnly) &&
                       f.write(script(sessionsOf(load.catalog), args[1].toInt())) > 0
                   ? 0
                   : 1;
    }
    int memoryLines = 1'000'000, memoryRuns = 3;
    if (args.size() >= 3 && args[0] == "--memory") {
        memoryLines = args[1].toInt();
        memoryRuns = std::max(0, args[2].toInt());
        args = args.mid(3);
    }
    QList<int> sizes;
    for (const QString& a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {10'000, 100'000};

    const CatalogLoad load = loadCatalogFile(QDir(programDir).filePath("A/b"));
    if (!load.ok || load.catalog.modelCount() == 0) {
        std::fprintf(stderr, "%s\n", qPrintable(load.error.message()));
        return 1;
    }
    const QStringList sessions = sessionsOf(load.catalog);
    std::printf("vindral-cli script on %s (%d models)\n", qPrintable(programDir),
                load.catalog.modelCount());
    double first = 0;
    for (int lines : sizes) {
        const QByteArray text = script(sessions, lines);
        CountingSink sink;
        const auto t0 = std::chrono::steady_clock::now();
        const int status = cli::runScript(programDir, QDir::tempPath(), text, sink);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (status != 0) {
            std::fprintf(stderr, "the script of %d lines stopped with status %d\n", lines, status);
            return 1;
        }
        const double perLine = s / lines * 1e6;
        if (first == 0)
            first = perLine;
        std::printf("%7d lines: %8.3f s, %6.2f µs a line (%.2f × the first), state %lld bytes\n",
                    lines, s, perLine, perLine / first, static_cast<long long>(sink.bytes));
    }

    // The program itself: its peak memory against what it prints.
    const QString cli = QCoreApplication::applicationDirPath() + "/../vindral-cli";
    if (memoryRuns > 0 && QFileInfo::exists(cli)) {
        QTemporaryDir tmp;
        const QString scriptPath = tmp.filePath("script"), outPath = tmp.filePath("out");
        QFile f(scriptPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(script(sessions, memoryLines)) <= 0)
            return 1;
        f.close();
        std::vector<double> ratios, perLine;
        long peak = 0;
        qint64 out = 0;
        for (int i = 0; i < memoryRuns; ++i) {
            double seconds = 0;
            if (!runProgram(cli, programDir, scriptPath, outPath, peak, out, seconds)) {
                std::fprintf(stderr, "vindral-cli failed on the script of %d lines\n", memoryLines);
                return 1;
            }
            ratios.push_back(double(peak) * 1024 / double(out));
            perLine.push_back(seconds / memoryLines * 1e6);
            std::printf("vindral-cli run, %d lines: peak %.1f MiB, output %.1f MiB: %.2f × the "
                        "output (target ≤ 2), %.2f µs a line\n",
                        memoryLines, double(peak) / 1024, double(out) / (1 << 20), ratios.back(),
                        perLine.back());
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(perLine.begin(), perLine.end());
        std::printf("  peak / output over %d runs: %.2f … %.2f; µs a line %.2f … %.2f\n",
                    memoryRuns, ratios.front(), ratios.back(), perLine.front(), perLine.back());
    }
    return 0;
}

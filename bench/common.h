#pragma once
// What the benches of a started window share: their options, the window
// started on the demo catalog (or another program folder), and the times of
// repeated runs.

#include "form/environment.h"
#include "form/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

// `--repeat N` and `--program-dir DIR`; the program folder defaults to the
// one above the bench's own.
struct Options {
    int repeat = 5;
    QString programDir;
};

inline Options options(const QStringList& args)
{
    Options o;
    o.programDir = QDir(QCoreApplication::applicationDirPath()).filePath("..");
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--repeat")
            o.repeat = std::max(1, args[++i].toInt());
        else if (args[i] == "--program-dir")
            o.programDir = args[++i];
    }
    return o;
}

// A window as the program starts it, its messages recorded; none (the
// reason printed) when the catalog cannot be read.
struct Window {
    vindral::Recorder rec;
    vindral::SystemClock clock;
    std::unique_ptr<vindral::Form> form;
};

inline std::unique_ptr<Window> started(const QString& programDir)
{
    auto w = std::make_unique<Window>();
    w->form = std::make_unique<vindral::Form>(
        programDir, vindral::Environment{w->rec, w->rec, w->rec, w->clock, QString(), nullptr});
    QString error;
    if (!w->form->startup(&error)) {
        fprintf(stderr, "%s\n", error.toUtf8().constData());
        return nullptr;
    }
    return w;
}

// The times of `repeat` runs, in ms, fastest first.
inline std::vector<double> timesMs(int repeat, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

} // namespace bench

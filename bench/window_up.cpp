// Time from the start of the desktop program to its first painted window, with
// the catalog of a given program folder: the start-up of desktop/main.cpp
// (DesktopProgram: translator, Form, window, project desk and menus) and
// nothing else. Settings and recovered projects come from Qt's test folders,
// so the user's own never change what is measured.
//
//   window_up PROGRAM_DIR | --empty
//
// Prints "<ms to first paint> <ms of the catalog start-up alone> <models>";
// --empty shows an empty Qt main window instead, the floor of any window.
// Runs under any platform; catalog_load starts it with QT_QPA_PLATFORM=offscreen,
// window_start under the display it is given (Xvfb).

#include "app/app.h"
#include "mainwindow.h"
#include "program.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Quits the event loop at the window's first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done) {
            done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
    bool done = false;
};

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    const auto t0 = Clock::now();
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_up PROGRAM_DIR | --empty\n");
        return 2;
    }
    QApplication app(argc, argv);
    if (std::strcmp(argv[1], "--empty") == 0) {
        // The floor: an empty main window of Qt, up and painted.
        QMainWindow empty;
        FirstPaint paint;
        empty.installEventFilter(&paint);
        empty.show();
        QTimer::singleShot(30000, &app, &QCoreApplication::quit);
        app.exec();
        if (!paint.done)
            return 3;
        std::printf("%.3f 0 0\n", msSince(t0));
        std::fflush(stdout);
        return 0;
    }
    QStandardPaths::setTestModeEnabled(true);
    vindral::DesktopProgram program(QString::fromLocal8Bit(argv[1]));
    const auto s0 = Clock::now();
    QString error;
    if (!program.load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double startupMs = msSince(s0);

    program.build();
    vindral::MainWindow& window = program.window();
    FirstPaint paint;
    window.installEventFilter(&paint);
    program.show(QString());
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    app.exec();
    if (!paint.done)
        return 3;
    std::printf("%.3f %.3f %d\n", msSince(t0), startupMs,
                program.form().state().selection.ModelCount);
    std::fflush(stdout);
    return 0;
}

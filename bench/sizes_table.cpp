// Time of the size table ("Подбор типоразмера") on the demo catalog: a
// 200-size range of a width × height model, and the whole list of a list
// model, each the best and the median of several runs.
//
//   sizes_table [--repeat N] [--program-dir DIR]
//
// DIR holds the catalog A/b (default: the folder of this program's parent,
// where the build copies the demo catalog). Target: 200 sizes in at most 50 ms.
//
// Measured side by side on the development machine (median of 20 runs), with
// each size on a scratch window given the inputs and clicked, and now with
// each size one engine call: 200 sizes 10.5 ms before, 4.4 ms now; the
// 8-size list 0.52 ms before, 0.18 ms now.

#include "app/app.h"
#include "form/environment.h"
#include "form/form.h"
#include "sizes/sizes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vindral;

namespace {

struct Timing {
    double best = 0, median = 0;
    std::size_t rows = 0, calculated = 0;
};

Timing measure(const Form& form, const sizes::Request& request, int repeat)
{
    std::vector<double> ms;
    Timing t;
    for (int i = 0; i < repeat; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const sizes::Table table = sizes::calculate(form, request, {});
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        t.rows = table.rows.size();
        t.calculated = std::size_t(std::count_if(table.rows.begin(), table.rows.end(),
                                                 [](const sizes::Row& r) { return !r.refusal; }));
    }
    std::sort(ms.begin(), ms.end());
    t.best = ms.front();
    t.median = ms[ms.size() / 2];
    return t;
}

bool pick(Form& form, const QString& type, const QString& model)
{
    return form.choose("Cmb_TipVR", type).ok && form.choose("Cmb_VidVR", model).ok;
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale("ru_RU"));
    int repeat = 20;
    QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("..");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--repeat")
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == "--program-dir")
            dir = args[++i];
    }

    Recorder rec;
    SystemClock clock;
    Form form(QDir(dir).absolutePath(), Environment{rec, rec, rec, clock, QString()});
    QString error;
    if (!form.startup(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Width × height: 20 widths × 10 heights.
    if (!pick(form, "Решетки", "РВД")) {
        std::fprintf(stderr, "the demo catalog has no model РВД of type Решетки\n");
        return 1;
    }
    sizes::Request grid;
    grid.a = {200, 1150, 50};
    grid.b = {100, 550, 50};
    const Timing wide = measure(form, grid, repeat);

    if (!pick(form, "Решетки", "РВС")) {
        std::fprintf(stderr, "the demo catalog has no model РВС of type Решетки\n");
        return 1;
    }
    const Timing list = measure(form, {}, repeat);

    std::printf("Size table on the demo catalog, best and median of %d runs\n", repeat);
    std::printf("  РВД, A × B range:  %3zu sizes (%zu calculated)  best %7.2f ms  median %7.2f ms"
                "  (target ≤ 50 ms for 200)\n",
                wide.rows, wide.calculated, wide.best, wide.median);
    std::printf(
        "  РВС, size list:    %3zu sizes (%zu calculated)  best %7.2f ms  median %7.2f ms\n",
        list.rows, list.calculated, list.best, list.median);
    const bool met = wide.rows == 200 && wide.median <= 50;
    std::printf("  %s\n", met ? "target met" : "TARGET NOT MET");
    return met ? 0 : 1;
}

// Time of the selection charts: a model of 20 sizes at 60 flows each, every
// quantity (ΔP, the velocity, Δtx, the level), as opening the size dialog's
// charts tab makes them, and the picture of the tab painted once. The
// catalog is written here: a list model with 20 sizes and acoustic data.
//
//   charts_calc [--repeat N]
//
// Target: the charts of the tab in under 50 ms.

#include "app/app.h"
#include "charts/draw.h"
#include "fixture.h"
#include "form/environment.h"
#include "form/form.h"
#include "sizes/sizecharts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vindral;

namespace {

// Numbers are stored as text, as the row setters take them. The twenty rows differ only in size
// name and area; coefficients, scheme, picture and acoustic data are the same in each, so every
// size brings the same kind of work.
fixture::Record twentySizes()
{
    namespace layout = vindral::layout;
    fixture::Record r;
    r.model = "Решетка 20";
    r.type = "Решетки";
    r.rows.clear();
    for (int i = 0; i < 20; ++i) {
        // Runs from 0.01 for the first row to 0.01 + 0.008 × 19 = 0.162 for the last.
        const double area = 0.01 + 0.008 * i;
        fixture::Row row;
        // The first number grows with every row, which keeps the names distinct; the second grows
        // once in four rows. For i = 5 the name is 350x125.
        row.set(layout::kSizeName, QString("%1x%2").arg(100 + 50 * i).arg(100 + 25 * (i / 4)))
            .set(layout::kOutletArea, QString::number(area))
            .set(layout::kRefArea, QString::number(area))
            .set(layout::jetFormCaption(1), "n")
            .set(layout::velCoef(1), "5")
            .set(layout::zetaNoBox(1), "2.5")
            .set(layout::schemeCode(1, 0), "А")
            .set(layout::kPictureName, "pic");
        for (int q = 1; q <= 5; ++q)
            row.set(layout::flowRegCaption(q), "n");
        for (int b = 0; b < 8; ++b) {
            row.set(layout::acoustic(1, false, layout::AcousticSet::FlowSlope, b), "25");
            row.set(layout::acoustic(1, false, layout::AcousticSet::LevelConst, b), "-30");
        }
        r.rows.push_back(row);
    }
    return r;
}

double millis(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    // Has to precede the QGuiApplication, which picks its platform plugin on construction. It
    // replaces a value already set in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int repeat = 15;
    // The bound keeps argv[i + 1] inside the arguments, so a trailing --repeat without a number is
    // ignored. Text that is no number gives 0 and is raised to 1, which leaves at least one time
    // to sort and print.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--repeat")
            repeat = std::max(1, std::atoi(argv[i + 1]));

    fixture::ProgramDir dir;
    dir.addStandardPictures();
    // The catalog must be on disk before form.startup() below, since the form is given this
    // folder.
    dir.writeCatalog({twentySizes()});
    Recorder rec;
    SystemClock clock;
    // One recorder fills three places of the environment. It and the clock are declared before the
    // form, so they are destroyed after it.
    Form form(dir.path(), Environment{rec, rec, rec, clock, QString()});
    QString error;
    if (!form.startup(&error)) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(error));
        return 1;
    }
    // The steps run in this order and stop at the first that fails. Both texts must equal the type
    // and model written by twentySizes(), or nothing is chosen.
    const bool picked = form.choose("Cmb_TipVR", "Решетки").ok &&
                        form.choose("Cmb_VidVR", "Решетка 20").ok &&
                        form.type("TxtBx_Ish_t0", "18").ok && form.click("Chk_Akust").ok;
    if (!picked) {
        std::fprintf(stderr, "the bench's model cannot be chosen\n");
        return 1;
    }
    charts::FlowRange range = charts::defaultRange(1000);
    // With 20 sizes this makes 20 × 60 = 1200 points a chart.
    range.count = 60;
    std::vector<double> calc, draw;
    std::size_t points = 0, values = 0;
    bool all = false;
    for (int i = 0; i < repeat; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const charts::Chart c = sizes::chart(form, sizes::defaultRequest(form), {}, range);
        const auto t1 = std::chrono::steady_clock::now();
        // Creating the image falls between t1 and t2, so it counts as painting time.
        QImage image(QSize(960, 600), QImage::Format_RGB32);
        {
            // The inner block ends the painter before t2 is taken and while its image still
            // exists.
            QPainter p(&image);
            charts::paint(p, QSizeF(960, 600), c, charts::Quantity::Loss, charts::Style());
        }
        const auto t2 = std::chrono::steady_clock::now();
        calc.push_back(millis(t0, t1));
        draw.push_back(millis(t1, t2));
        // Looked at after both clocks have stopped, so the check adds nothing to the times; a
        // refused chart ends the run with no figures printed.
        if (c.refusal) {
            std::fprintf(stderr, "%s\n", qPrintable(*c.refusal));
            return 1;
        }
        // These figures start afresh in each pass, so the printed ones describe the last chart,
        // and their counting is not timed.
        all = true;
        for (charts::Quantity q : charts::kQuantities)
            all = all && c.has(q);
        points = c.sizes.size() * c.flows.size();
        values = 0;
        for (const charts::Series& s : c.sizes)
            for (charts::Quantity q : charts::kQuantities)
                for (const auto& v : s.values(q))
                    values += v ? 1 : 0;
    }
    // Sorting puts the best time in front and the median at size / 2: index 7 of 15 runs, the
    // upper of the middle two when the count is even.
    std::sort(calc.begin(), calc.end());
    std::sort(draw.begin(), draw.end());
    std::printf("charts of 20 sizes x 60 flows (%zu points, %zu values, every quantity: %s)\n",
                points, values, all ? "yes" : "no");
    std::printf("  calculated: best %.1f ms, median %.1f ms\n", calc.front(),
                calc[calc.size() / 2]);
    std::printf("  one chart painted (960 x 600): best %.1f ms, median %.1f ms\n", draw.front(),
                draw[draw.size() / 2]);
    return 0;
}

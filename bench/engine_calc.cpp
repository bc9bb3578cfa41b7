// One calculation three ways, on every model of the demo catalog with the
// first scheme it offers: the engine alone (the typed texts parsed, then the
// call), one «Считай!» of the window (its boxes read, the same call, the
// painting and the journal row), and a scratch window given the inputs and
// clicked, as the project and the outputs still calculate a room. The median
// and the best of each, in microseconds.
//
//   engine_calc [--repeat N] [--program-dir DIR]
//
// DIR holds the catalog A/b (default: the folder of this program's parent,
// where the build copies the demo catalog). Goal: the engine's median at most
// a fifth of the scratch window's, the way a room is calculated without a
// click; the window's click itself now pays the engine's call plus painting.

#include "app/app.h"
#include "catalog/layout.h"
#include "engine/calculation.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/values.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vindral;
using Steady = std::chrono::steady_clock;

namespace {

double micros(Steady::time_point a, Steady::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Stats {
    double best = 0, median = 0;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    vindral::app::install();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int repeat = 200;
    QString dir = QDir(app.applicationDirPath() + "/..").absolutePath();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--repeat")
            repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--program-dir")
            dir = args[i + 1];
    }
    Recorder rec;
    SystemClock clock;
    Form probe(QDir(dir).absolutePath(), Environment{rec, rec, rec, clock, QString()});
    QString error;
    if (!probe.startup(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const Catalog& cat = probe.catalog();
    std::vector<double> window, scratch, engineTimes, offerTimes;
    int models = 0;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        // The window as a user leaves it: the model, its first size, the inputs typed.
        const std::unique_ptr<Form> w = Form::fresh(probe, Environment{rec, rec, rec, clock, {}});
        if (!w->choose(ctl::Cmb_TipVR, cat.modelText(layout::kTypeName, m)).ok ||
            !w->choose(ctl::Cmb_VidVR, cat.modelText(layout::kModelName, m)).ok)
            continue;
        if (w->control(ctl::Frm_Tprzmr).visible && !w->control(ctl::Cmb_Tprzmr).items.isEmpty())
            w->choose(ctl::Cmb_Tprzmr, w->control(ctl::Cmb_Tprzmr).items.first());
        if (w->state().selection.ModelIndex != m)
            continue;
        ++models;
        const Inputs typed = readInputs(*w);
        engine::Selection s;
        s.model = m;
        s.sizeRow = typed.size.isEmpty() ? 0 : w->state().selection.SizeIndex;
        for (int k = 0; k < repeat; ++k) {
            rec.messages.clear();
            const auto a = Steady::now();
            w->click(ctl::Cmd_Start);
            const auto b = Steady::now();
            window.push_back(micros(a, b));

            // What a room of a project costs today: a scratch window given
            // the inputs, then «Считай!».
            const auto sa = Steady::now();
            {
                const std::unique_ptr<Form> f =
                    Form::fresh(probe, Environment{rec, rec, rec, clock, {}});
                applyInputs(*f, typed);
                f->click(ctl::Cmd_Start);
            }
            scratch.push_back(micros(sa, Steady::now()));

            const auto c = Steady::now();
            // Parsing the typed texts at the edge is part of the engine's call.
            engine::Inputs in;
            in.selection = s;
            auto text = [&w](const char* box) { return w->control(box).text; };
            in.selection.sizeA = engine::Number::typed(text(groups::kSizeA));
            in.selection.sizeB = engine::Number::typed(text(groups::kSizeB));
            in.selection.length = engine::Number::typed(text(groups::kLength));
            for (int i = 0; i < airdist::kInputCount; ++i)
                in.scheme[size_t(i)] =
                    engine::Number::typed(text(groups::kSchemeInputs[i].group.box));
            in.lossOnlyFlow = engine::Number::typed(text(groups::kLossOnlyFlow));
            in.isothermal = typed.isothermal;
            const engine::AirOutcome out = engine::calculateAir(cat, in);
            const auto d = Steady::now();
            engineTimes.push_back(micros(c, d));
            // The selection rules alone, a share of the engine's call.
            const auto e = Steady::now();
            const engine::Offer o = engine::offer(cat, s, typed.isothermal);
            offerTimes.push_back(micros(e, Steady::now()));
            if (o.refusal && o.refusal->text.isEmpty())
                return 2;
            if (out.refusal && out.refusal->text.isEmpty())
                return 2; // keeps the call
        }
    }
    const Stats wt = stats(window), et = stats(engineTimes), ot = stats(offerTimes),
                st = stats(scratch);
    std::printf("models %d, %d runs each\n", models, repeat);
    std::printf("window «Считай!» (through the engine): median %.1f us, best %.1f us\n", wt.median,
                wt.best);
    std::printf("scratch window + inputs + «Считай!» (a project room today): median %.1f us, best "
                "%.1f us\n",
                st.median, st.best);
    std::printf("engine alone:    median %.1f us, best %.1f us\n", et.median, et.best);
    std::printf("  of which the selection rules: median %.1f us\n", ot.median);
    std::printf("engine median / window median: %.3f\n", et.median / wt.median);
    std::printf("engine median / scratch window median: %.3f (goal at most 0.2)\n",
                et.median / st.median);
    return 0;
}

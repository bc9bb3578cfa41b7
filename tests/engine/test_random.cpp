// A seeded, reproducible random comparison: the engine's results and messages
// equal what a fresh window shows for the same inputs.
#include "compare.h"

#include "catalog/rules.h"

#include <QLocale>

#include <random>

using namespace enginetest;
using engine::Number;

namespace {

// Draws whole sets of engine inputs: model and size first, then positions and a scheme from what
// the engine offers for the selection built so far, then numbers, room and distances. The helpers
// share one generator, so a draw added, removed or moved changes the cases that follow under the
// same seed. The test at the end compares engine and window on each set, then calculates it again
// to count how many gave results, refusals and sound levels.
class RandomInputs {
public:
    explicit RandomInputs(const Catalog& cat, std::uint64_t seed) : cat(cat), rng(seed) {}

    engine::Inputs next()
    {
        engine::Inputs in;
        engine::Selection& s = in.selection;
        s.model = pick(20) == 0 ? 0 : 1 + pick(cat.modelCount());
        if (s.model > 0 && sizeEntry(cat, s.model) == SizeEntry::List) {
            int sizes = 0;
            // Rows count from 1 and the list ends at the first blank name or at kMaxRows. With
            // three names the row drawn below is 1 to 3, or, one time in 15, 0 for no size chosen.
            while (sizes < kMaxRows && !cat.text(layout::kSizeName, sizes + 1, s.model).isEmpty())
                ++sizes;
            s.sizeRow = pick(15) == 0 ? 0 : 1 + pick(sizes);
        }
        s.sizeA = number(600, 2000);
        s.sizeB = number(300, 1000);
        s.length = number(1000, 6000);
        const engine::Offer o = engine::offer(cat, s);
        const bool chosen = s.model > 0; // without a model there is nothing to click
        // Mostly what the frames show, sometimes a position they do not.
        s.box = chosen ? position(o.boxes) : 0;
        s.jetForm = chosen ? position(o.jetForms) : 0;
        // Asked again because the box and jet form have been set since: the flow regulator and
        // scheme are drawn from what this fuller selection offers.
        const engine::Offer o2 = engine::offer(cat, s);
        s.flowReg = chosen ? position(o2.flowRegs) : 0;
        if (chosen && pick(4) != 0) {
            // Each hidden scheme still enters the list with a chance of 1 in 40, so selections the
            // window does not offer are tried too.
            std::vector<airdist::Scheme> offered;
            for (airdist::Scheme sc : airdist::kSchemes)
                if (o2.schemesShown[size_t(sc)] || pick(40) == 0)
                    offered.push_back(sc);
            if (!offered.empty())
                s.scheme = offered[size_t(pick(int(offered.size())))];
        }
        const double typical[] = {5, 5, 5, 4, 2, -20, 1000, 22, 25};
        const double spread[] = {20, 20, 10, 8, 3, 60, 5000, 30, 40};
        for (int i = 0; i < airdist::kInputCount; ++i)
            in.scheme[size_t(i)] = number(typical[i], spread[i]);
        // Equal entries: the isothermal switch, a device at the ceiling.
        if (pick(6) == 0)
            in.input(Input::T0) = in.input(Input::Toz);
        if (pick(5) == 0)
            in.input(Input::H0) = in.input(Input::H);
        in.lossOnlyFlow = number(1000, 5000);
        in.isothermal = pick(4) == 0;
        in.roomA = number(10, 30);
        in.roomB = number(10, 30);
        in.roomH = number(5, 8);
        in.roomType = pick(5);
        in.deviceCount = number(4, 20);
        in.distances = distances();
        if (pick(5) == 0) {
            in.JetX = float(real(0, 10));
            in.Xotr = float(real(0, 10));
        }
        return in;
    }

private:
    // Gives 0 to n - 1. The guard also covers n = 0, an empty size list, where the distribution's
    // upper bound would fall below its lower one.
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double real(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }

    template <size_t N> int position(const std::array<engine::Option, N>& options)
    {
        if (pick(3) == 0)
            return 0;
        // Positions count from 1, so the index is p - 1. A hidden one is kept about one time in
        // ten and otherwise becomes 0.
        const int p = 1 + pick(int(N));
        if (!options[size_t(p - 1)].shown && pick(10) != 0)
            return 0;
        return firstOfCaption(options, p);
    }

    // A typed number: mostly near its typical value in the locale's notation,
    // sometimes at an edge or no number at all.
    Number number(double typical, double spread)
    {
        const QLocale loc;
        const QString dp = loc.decimalPoint();
        switch (pick(40)) {
        case 0:
            return Number::typed("");
        case 1:
            return Number::typed("abc");
        case 2:
            return Number::typed("0");
        case 3:
            return Number::typed("-" + QString::number(pick(50)));
        case 4:
            // Just under the largest float, about 3.4028e38; the next case lies above it.
            return Number::typed("3.4e38");
        case 5:
            return Number::typed("5e38");
        case 6:
            return Number::typed(QString("2%15").arg(dp == "," ? "." : ","));
        case 7:
            return Number::typed(" " + QString::number(pick(100)) + " ");
        case 8:
            return Number::typed("1e-30");
        default:
            break;
        }
        // Half the draws use a tenth of the spread: typical 5 with spread 20 then gives 3 to 7,
        // otherwise -15 to 25.
        const double v = typical + real(-spread, spread) * (pick(2) ? 1 : 0.1);
        const int decimals = pick(4);
        QLocale l;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return Number::typed(l.toString(v, 'f', decimals));
    }

    QString distances()
    {
        const QString dp = QLocale().decimalPoint();
        switch (pick(10)) {
        case 0:
            return "";
        case 1:
            return "1" + dp + "7; 2" + dp + "2";
        case 2:
            return "1; x";
        case 3:
            return "0";
        case 4:
            return ",,";
        default:
            break;
        }
        QStringList items;
        const int n = 1 + pick(5);
        // QString::number writes a decimal point in any locale, unlike the case built with dp
        // above.
        for (int k = 0; k < n; ++k)
            items << QString::number(real(0.5, 8), 'f', pick(3));
        return items.join(", ");
    }

    const Catalog& cat;
    std::mt19937_64 rng;
};

std::uint64_t seed()
{
    // Text that is no number makes toULongLong return 0, so such a run uses seed 0 and not the
    // default.
    const QByteArray s = qgetenv("VINDRAL_ENGINE_SEED");
    return s.isEmpty() ? 20240611u : s.toULongLong();
}

} // namespace

// VINDRAL_ENGINE_SEED=N runs another sequence; a failure names its case.
TEST(EngineAgainstWindow, RandomInputsOnTheDemoCatalog)
{
    Base base(demoCatalog());
    RandomInputs gen(base.catalog(), seed());
    constexpr int kCases = 100000;
    int failures = 0, refused = 0, calculated = 0, levels = 0;
    // Ten differing cases end the loop; an early end can also leave the counts below under their
    // floors.
    for (int k = 0; k < kCases && failures < 10; ++k) {
        const engine::Inputs in = gen.next();
        const std::string d = compare(base, in);
        if (!d.empty()) {
            ++failures;
            ADD_FAILURE() << "case " << k << " (seed " << seed() << "), model "
                          << in.selection.model << " row " << in.selection.sizeRow << ":\n"
                          << d;
        }
        const engine::Outcome e = engine::calculate(base.catalog(), in);
        e.air.refusal ? ++refused : ++calculated;
        levels += e.acoustic && !e.acoustic->refusal;
    }
    // The mix reaches results and refusals alike.
    EXPECT_GT(calculated, kCases / 10);
    EXPECT_GT(refused, kCases / 20);
    EXPECT_GT(levels, kCases / 50);
}

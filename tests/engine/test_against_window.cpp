// The engine gives what a fresh window shows for the same inputs: the same
// frames and options, results, kinds, plot, notes, captions and refusals.
#include "compare.h"

#include "catalog/rules.h"
#include "engine/number.h"

#include <QLocale>

#include <random>

using namespace enginetest;
using engine::Number;

namespace {

// The inputs of a fresh window, each typed as its box shows it.
engine::Inputs typedInputs(const engine::Selection& s)
{
    engine::Inputs in;
    in.selection = s;
    // Read by index, so the list needs kInputCount entries in the order of in.scheme. Some
    // variants rely on these texts: "h0 typed as h" needs h to be 5, and "t0 typed as tоз" needs
    // 22.
    const char* design[] = {"5", "5", "5", "4", "2", "-20", "1000", "22", "25"};
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.scheme[size_t(i)] = Number::typed(design[i]);
    // The sizes must be set after in.selection = s, which would otherwise overwrite them.
    in.selection.sizeA = Number::typed("600");
    in.selection.sizeB = Number::typed("300");
    in.selection.length = Number::typed("1000");
    in.lossOnlyFlow = Number::typed("1000");
    in.roomA = Number::typed("10");
    in.roomB = Number::typed("10");
    in.roomH = Number::typed("5");
    in.deviceCount = Number::typed("4");
    return in;
}

// The demo models the window can choose (the first of each type and name).
std::vector<int> choosableModels(const Catalog& cat)
{
    // A model is kept if no earlier one has both its name and its type, since the window picks by
    // these two texts. For (T, A), (T, B), (T, A) the result is 1 and 2. Model 1 has nothing
    // before it and is always kept.
    std::vector<int> models;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        bool first = true;
        for (int k = 1; k < m; ++k)
            first =
                first &&
                !(cat.modelText(layout::kModelName, k) == cat.modelText(layout::kModelName, m) &&
                  cat.modelText(layout::kTypeName, k) == cat.modelText(layout::kTypeName, m));
        if (first)
            models.push_back(m);
    }
    return models;
}

int listedSizes(const Catalog& cat, int model)
{
    // Counts rows from 1 up to the first empty size name: with rows 1 to 3 filled and row 4 empty
    // the result is 3. A gap ends the count even if later rows are filled, and kMaxRows bounds it
    // when no row is empty.
    int n = 0;
    while (n < kMaxRows && !cat.text(layout::kSizeName, n + 1, model).isEmpty())
        ++n;
    return n;
}

// Awkward entries, as a person types them: the other decimal separator, the
// edges of what single precision holds, texts that are no number.
struct Variant {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach dp
    // and other because those are at namespace scope.
    void (*apply)(engine::Inputs&);
};
// Taken from the default locale of the machine that runs the test. Where it is a comma, "3" + dp +
// "5" is "3,5" and the text with the other separator is "3.5"; elsewhere the other separator is a
// comma.
const QString dp = QLocale().decimalPoint();
const QString other = dp == "," ? "." : ",";
const Variant kVariants[] = {
    {"as a fresh window", [](engine::Inputs&) {}},
    {"h with the locale's separator",
     [](engine::Inputs& in) { in.input(Input::H) = Number::typed("3" + dp + "5"); }},
    {"h with the other separator",
     [](engine::Inputs& in) { in.input(Input::H) = Number::typed("3" + other + "5"); }},
    {"L0 with a group separator",
     [](engine::Inputs& in) {
         // The separator depends on the locale: "1,000" where commas group digits, another
         // character elsewhere.
         in.input(Input::L0) = Number::typed("1" + QLocale().groupSeparator() + "000");
     }},
    {"h0 typed as h", [](engine::Inputs& in) { in.input(Input::H0) = Number::typed("5"); }},
    {"h0 the value of h, typed otherwise",
     [](engine::Inputs& in) { in.input(Input::H0) = Number::typed("5" + dp + "0"); }},
    {"t0 typed as tоз", [](engine::Inputs& in) { in.input(Input::T0) = Number::typed("22"); }},
    {"t0 the value of tоз, typed otherwise",
     [](engine::Inputs& in) { in.input(Input::T0) = Number::typed(" 22 "); }},
    {"cooling", [](engine::Inputs& in) { in.input(Input::T0) = Number::typed("16"); }},
    {"a at the edge of single precision",
     [](engine::Inputs& in) { in.input(Input::A) = Number::typed("3.4e38"); }},
    {"a beyond single precision",
     [](engine::Inputs& in) { in.input(Input::A) = Number::typed("3.5e38"); }},
    {"t0 and tоз far apart",
     [](engine::Inputs& in) {
         // Each value fits single precision, but their difference, 6e38, lies beyond its largest
         // value of about 3.4e38.
         in.input(Input::T0) = Number::typed("3e38");
         in.input(Input::Toz) = Number::typed("-3e38");
     }},
    {"b zero", [](engine::Inputs& in) { in.input(Input::B) = Number::typed("0"); }},
    {"α not a number", [](engine::Inputs& in) { in.input(Input::Alfa) = Number::typed("x"); }},
    {"L0 empty", [](engine::Inputs& in) { in.input(Input::L0) = Number::typed(""); }},
    {"loss-only flow not a number",
     [](engine::Inputs& in) { in.lossOnlyFlow = Number::typed("-"); }},
    {"sizes small",
     [](engine::Inputs& in) {
         in.selection.sizeA = Number::typed("50");
         in.selection.sizeB = Number::typed("20");
         in.selection.length = Number::typed("1" + dp + "5");
     }},
    {"sizes huge",
     [](engine::Inputs& in) {
         // 1e30 and 1e12 each fit single precision, while their product, 1e42, does not.
         in.selection.sizeA = Number::typed("1e30");
         in.selection.length = Number::typed("1e12");
     }},
    {"length with the other separator",
     [](engine::Inputs& in) { in.selection.length = Number::typed("1500" + other + "5"); }},
    {"room not a number", [](engine::Inputs& in) { in.roomB = Number::typed("10 м"); }},
    {"distances with semicolons",
     [](engine::Inputs& in) { in.distances = "1" + dp + "5; 2; 3" + dp + "5"; }},
    {"distances bad", [](engine::Inputs& in) { in.distances = "1; x"; }},
    {"no distance", [](engine::Inputs& in) { in.distances = ""; }},
    {"count zero", [](engine::Inputs& in) { in.deviceCount = Number::typed("0"); }},
    {"after a run",
     [](engine::Inputs& in) {
         // Both values are exact in binary, which suits the comparison of JetX and Xotr without a
         // tolerance.
         in.JetX = 2.5f;
         in.Xotr = 3.25f;
     }},
    // Schemes В, Г and Ж without a ceiling jet name no distance: the kind
    // the last run named stays.
    {"after a run that named the entry point",
     [](engine::Inputs& in) { in.distanceKind = vindral::airdist::DistanceKind::EntryPoint; }},
};

} // namespace

// Every demo model at every jet-form position it shows, each scheme offered
// there (or the pressure-loss-only mode), isothermal or not, with awkward entries.
TEST(EngineAgainstWindow, EveryDemoModelJetFormSchemeAndIsothermal)
{
    Base base(demoCatalog());
    const Catalog& cat = base.catalog();
    int cases = 0;
    for (int m : choosableModels(cat)) {
        engine::Selection s;
        s.model = m;
        const int sizes = listedSizes(cat, m);
        // Takes the middle row of the list: 5 sizes give row 3, 4 give row 2 and 1 gives row 1.
        // Models without a size list keep the default row.
        if (sizeEntry(cat, m) == SizeEntry::List && sizes > 0)
            s.sizeRow = (sizes + 1) / 2;
        const engine::Offer plain = engine::offer(cat, s);
        for (int p = 1; p <= 4; ++p) {
            // p = 1 always runs and stands for no jet form chosen, passed on as 0. Positions 2 to
            // 4 run only if the frame and the option are shown.
            if (p > 1 && !(plain.jetFormFrame && plain.jetForms[size_t(p - 1)].shown))
                continue;
            s.jetForm = p > 1 ? firstOfCaption(plain.jetForms, p) : 0;
            // Asked again with the jet form set, because the schemes are then read for the
            // selection as it will be used.
            const engine::Offer at = engine::offer(cat, s);
            std::vector<std::optional<airdist::Scheme>> schemes;
            for (airdist::Scheme sc : airdist::kSchemes)
                if (at.airMode && at.schemesShown[size_t(sc)])
                    schemes.push_back(sc);
            // Without an air mode no scheme is listed, and the single empty entry makes the inner
            // loops run once for the pressure-loss-only mode.
            if (schemes.empty())
                schemes.push_back(std::nullopt);
            for (const auto& scheme : schemes)
                for (bool iso : {false, true})
                    for (const Variant& v : kVariants) {
                        // A new copy for each case, so a box or regulator chosen in one does not
                        // carry over into the next.
                        engine::Selection chosen = s;
                        chosen.scheme = scheme;
                        // A box and a regulator position other than the first where shown.
                        const engine::Offer o = engine::offer(cat, chosen);
                        // Index 2 is position 3, as positions count from 1.
                        if (o.boxFrame && o.boxes[2].shown)
                            chosen.box = 3;
                        // The box may just have changed, so the regulators are looked up for the
                        // new selection.
                        const engine::Offer o2 = engine::offer(cat, chosen);
                        if (o2.flowRegFrame && o2.flowRegs[1].shown)
                            chosen.flowReg = firstOfCaption(o2.flowRegs, 2);
                        engine::Inputs in = typedInputs(chosen);
                        in.isothermal = iso;
                        // The variant comes last, because it replaces entries that typedInputs()
                        // has already filled in.
                        v.apply(in);
                        const std::string d = compare(base, in);
                        EXPECT_EQ(d, "")
                            << str(cat.modelText(layout::kModelName, m)) << " row " << s.sizeRow
                            << " position " << p << " scheme " << (scheme ? int(*scheme) : -1)
                            << " iso " << iso << ": " << v.name;
                        ++cases;
                    }
        }
    }
    // Guards against loops that run nothing, as with an empty catalog, where no comparison could
    // fail. The 26 variants, each isothermal and not, make 52 cases per scheme and position, so at
    // least 20 such combinations are needed.
    EXPECT_GT(cases, 1000);
}

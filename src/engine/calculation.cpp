// «Считай!» and «Расчет акустики» on values: the inputs, the supply
// parameters, the selected scheme's stage and the closing corrections, then
// the acoustic levels, each refusing as the window refuses.
#include "engine/calculation.h"

#include "acoustics/pressure.h"
#include "acoustics/results.h"
#include "airdist/supply.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "numbers/localefree.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vindral::engine {

using airdist::Input;

namespace {

const QString kAcousticTitle = QStringLiteral("Акустический расчет");

// The names the window labels the scheme inputs with, by airdist::Input.
const char* const kInputNames[airdist::kInputCount] = {"a", "b",  "h",   "h0", "hоз",
                                                       "α", "L0", "tоз", "t0"};

// Decimals of the result boxes: ΔP, Vx, Δtx, X.
constexpr int kLossDecimals = 0, kVxDecimals = 2, kDtxDecimals = 1, kDistanceDecimals = 1;

// The double product is rounded to single precision, about 3.1415927, and keeps that rounding
// where the conversion of α to radians widens it again.
float pi()
{
    return float(4.0 * std::atan(1.0));
}

// Both placeholders are filled by one arg call, so a "%1" typed by the user inside the entry is
// not taken for a placeholder.
QString tooLarge(const QString& shownName, const QString& text)
{
    return QString("Значение «%1» слишком велико по модулю для расчета: «%2».")
        .arg(shownName, numbers::shortened(text));
}

// Module state is single precision: a value beyond its range cannot be held.
bool fitsSingle(double v)
{
    // The comparison is made in double, before any narrowing: 1e39 is finite as a double but lies
    // above the single limit of about 3.4e38. NaN and infinity already fail the first test.
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

enum class Area { Outlet, Reference };

// Why an area of the device cannot be used in the formulas, "" when it can.
QString areaRefusal(Area which, double area, SizeEntry entry, double catalogValue)
{
    // The empty string is the "usable" answer, and calculateAir tests for it with isEmpty. Zero,
    // negative, infinite and NaN areas go on to a message.
    if (std::isfinite(area) && area > 0)
        return {};
    const QString name = which == Area::Outlet ? "Площадь выпуска воздухораспределителя (F0)"
                                               : "Расчетная площадь воздухораспределителя (FdP)";
    // Taken out before the switch, so the messages below deal only with finite areas that are zero
    // or negative.
    if (!std::isfinite(area))
        return name + " получается слишком большой для расчета. Проверьте типоразмер.";
    // The cause of a non-positive area depends on how the size is entered, and so does the meaning
    // of catalogValue: a listed area, a deduction in mm, or the area of one section.
    switch (entry) {
    case SizeEntry::List:
        return name + " в каталоге для этого типоразмера не больше нуля. Расчет для него "
                      "невозможен; выберите другой типоразмер.";
    case SizeEntry::WidthHeight:
        return name + QString(" получается нулевой: размеры A и B должны быть больше вычета "
                              "каталога (%1 мм). Проверьте типоразмер.")
                          .arg(show(catalogValue, 3));
    case SizeEntry::Length:
        // The negated comparison also catches NaN. With a usable section area the typed length
        // must be the cause, so the message below points there instead of at the catalog.
        if (!(catalogValue > 0))
            return name + " одной секции в каталоге не больше нуля. Расчет для этой модели "
                          "невозможен.";
        return name + " получается нулевой или отрицательной. Проверьте длину.";
    }
    return {};
}

// The series is told by the last three characters of the model name, matched with case. A name
// that ends otherwise, or is shorter, gives Other.
airdist::Series seriesOf(const QString& model)
{
    const QString last = model.right(3);
    if (last == "ЗУТ")
        return airdist::Series::ZUT;
    if (last == "ЗМТ")
        return airdist::Series::ZMT;
    if (last == "ЗФТ")
        return airdist::Series::ZFT;
    return airdist::Series::Other;
}

// The input counts for refusals about a scheme entry or a flow; elsewhere it stays at the default
// A and says nothing about the cause.
Refusal refusalAt(const QString& title, const QString& text, Field field, Input input = Input::A)
{
    return Refusal{title, text, field, input};
}

// A number the calculation can hold. A required entry that is none refuses
// the run; any other reads as 0.
bool readNumber(const Number& n, const QString& title, const QString& shownName, bool required,
                Field field, Input input, double* value, std::optional<Refusal>* refusal)
{
    *value = 0;
    // False is returned only together with a refusal. An optional entry that cannot be read
    // returns true and leaves the 0 set above, so the caller must not take true to mean that a
    // number was typed.
    if (!n.value) {
        if (required)
            *refusal = refusalAt(title, notANumber(shownName, n.text), field, input);
        return !required;
    }
    // The same split for a number out of single range: 1e39 in a required box refuses the run, in
    // an optional one it counts as 0.
    if (!fitsSingle(*n.value)) {
        if (required)
            *refusal = refusalAt(title, tooLarge(shownName, n.shown()), field, input);
        return !required;
    }
    *value = *n.value;
    return true;
}

// The acoustic run holds any number the locale reads.
bool readAcoustic(const Number& n, const QString& shownName, Field field, double* value,
                  std::optional<Refusal>* refusal)
{
    // Unlike readNumber there are no optional entries and no range check here, and on failure
    // *value keeps what it held before.
    if (!n.value) {
        *refusal = refusalAt(kAcousticTitle, notANumber(shownName, n.text), field);
        return false;
    }
    *value = *n.value;
    return true;
}

// One catalog column set, fixed by size row and model, so that the code below names only the
// field. It holds a reference, so the catalog must outlive it.
struct Device {
    const Catalog& cat;
    int row, model;
    float real(int field) const { return cat.real(field, row, model); }
    QString text(int field) const { return cat.text(field, row, model); }
};

// Gathers what the catalog and the selection give. The typed sizes A, B and length are not set
// here: calculateAir reads them into the result before it calls computeSupply.
airdist::SupplyInput supplyInput(const Device& d, SizeEntry entry, const Effective& sel)
{
    airdist::SupplyInput in;
    in.entry = entry;
    in.halfSections = halfSections(d.cat, d.model);
    in.series = seriesOf(d.cat.modelText(layout::kModelName, d.model));
    // How these two columns are to be read depends on the entry: whole areas for a listed size,
    // deductions for A × B, areas of one section for a length.
    in.outletArea = d.real(layout::kOutletArea);
    in.refArea = d.real(layout::kRefArea);
    // Catalog positions count from 1 and the arrays from 0, so velCoef(1) lands in velCoef[0] and
    // flowRegFactor(5, 4) in flowRegFactor[4][3].
    for (int p = 1; p <= 4; ++p) {
        in.velCoef[size_t(p - 1)] = d.real(layout::velCoef(p));
        in.zetaNoBox[size_t(p - 1)] = d.real(layout::zetaNoBox(p));
        in.zetaBox[size_t(p - 1)] = d.real(layout::zetaBox(p));
        for (int q = 1; q <= 5; ++q)
            in.flowRegFactor[size_t(q - 1)][size_t(p - 1)] = d.real(layout::flowRegFactor(q, p));
    }
    // A model counts as having no flow regulator when the caption of its first regulator position
    // is absent.
    in.noFlowRegulator = isAbsent(d.text(layout::flowRegCaption(1)));
    in.flowReg = sel.flowReg;
    // A jet form that is not offered goes in as 0, while rawJetForm passes on the choice as it
    // stands. calculateAcoustic makes the same split for its options.
    in.jetForm = sel.jetFormShown ? sel.jetForm : 0;
    in.rawJetForm = sel.rawJetForm;
    in.box = sel.box;
    return in;
}

// The selected scheme's stage with what it needs beyond the common inputs.
airdist::StageOutput runStage(airdist::Scheme scheme, const Device& d, const Inputs& in,
                              const Effective& sel, const airdist::StageInput& base)
{
    using airdist::Scheme;
    // Each scheme's input derives from StageInput. Assigning through the cast copies the common
    // part from base and leaves the scheme's own fields to be set one by one after it.
    switch (scheme) {
    case Scheme::A: {
        airdist::SchemeAInput s;
        static_cast<airdist::StageInput&>(s) = base;
        s.velCoefFlat = d.real(layout::kVelCoefFlat);
        // Scheme A needs only to know whether form 1 is chosen; schemes G and D take the number
        // itself.
        s.jetForm1 = sel.rawJetForm == 1;
        s.slotLengthMm = in.selection.length.leading();
        return airdist::schemeA(s);
    }
    case Scheme::B: {
        airdist::SchemeBInput s;
        static_cast<airdist::StageInput&>(s) = base;
        // The number formatter is handed over as a function, so scheme B can write numbers in its
        // texts the way the rest of the engine does.
        s.show = show;
        return airdist::schemeB(s);
    }
    case Scheme::V:
        return airdist::schemeV(base);
    case Scheme::G: {
        airdist::SchemeGInput s;
        static_cast<airdist::StageInput&>(s) = base;
        s.ban = airdist::schemeGCeilingBan(d.cat.modelText(layout::kModelName, d.model));
        s.velCoefFlat = d.real(layout::kVelCoefFlat);
        s.jetForm = sel.rawJetForm;
        s.slotLengthMm = in.selection.length.leading();
        // The four catalog codes are parsed here, so the stage gets ready values and needs no
        // access to the catalog.
        for (int p = 1; p <= 4; ++p)
            s.code[p - 1] = airdist::schemeCodeG(d.text(layout::schemeCode(p, Scheme::G)));
        return airdist::schemeG(s);
    }
    case Scheme::D: {
        airdist::SchemeDInput s;
        static_cast<airdist::StageInput&>(s) = base;
        // Equality of h and h0 is decided on the entries themselves; base carries only their
        // single-precision values, in which two different entries may coincide.
        s.hTextsEqual = sameEntry(in.input(Input::H), in.input(Input::H0));
        s.jetForm = sel.rawJetForm;
        for (int p = 1; p <= 4; ++p)
            s.code[p - 1] = airdist::schemeCodeD(d.text(layout::schemeCode(p, Scheme::D)));
        return airdist::schemeD(s);
    }
    case Scheme::J: {
        airdist::SchemeJInput s;
        static_cast<airdist::StageInput&>(s) = base;
        // Anything but the no-ceiling-jet mark is read for its leading number.
        const QString coef = d.text(layout::kCeilingJetCoef);
        // With the mark present the coefficient keeps the default of SchemeJInput.
        if (!noCeilingJet(coef))
            s.ceilingJetCoef = numbers::readPoint(coef).value;
        return airdist::schemeJ(s);
    }
    }
    return {};
}

// The stage's own refusal goes first, as it names the cause. Otherwise each result that is set
// must fit single precision; one that is not set is no error, since a stage may leave boxes alone.
std::optional<QString> stageRefusal(const airdist::StageOutput& out)
{
    auto finite = [](const std::optional<double>& v) { return !v || fitsSingle(*v); };
    if (out.refusal)
        return out.refusal;
    if (!finite(out.p) || !finite(out.vx) || !finite(out.dtx) || !finite(out.xotr))
        return QString("Исходные данные не позволяют выполнить расчет по этой схеме. Проверьте "
                       "размеры и температуры.");
    return std::nullopt;
}

// The pair holds the number rounded to the shown decimals next to its text, so later comparisons,
// as in closeResult, work on what the user sees.
Shown shownValue(double value, int decimals)
{
    return Shown{numbers::roundHalfEven(value, decimals), show(value, decimals)};
}

} // namespace

// Carries a stage's output over into the outcome: captions and kinds into a.shown, numbers and
// notes into a.result. On refusal it returns false having set only a.refusal, and the caller then
// skips closeResult.
bool applyStage(airdist::Scheme scheme, const airdist::StageOutput& out,
                const std::optional<AirResult>& shownBefore, AirOutcome& a)
{
    const QString title = QString("Схема ") + airdist::info(scheme).letter;
    if (const std::optional<QString> no = stageRefusal(out)) {
        a.refusal = refusalAt(title, *no, Field::None);
        return false;
    }
    Offer& o = a.shown;
    std::vector<Note> notes;
    QString kept;
    // A message marked keep becomes the result note, where a later one replaces an earlier one,
    // and does not enter the list of notes or its count.
    auto say = [&](const airdist::StageMessage& m) {
        if (m.keep)
            kept = m.text;
        notes.push_back({title, m.text});
    };
    // An unset optional means "no change": the picture, captions, tooltips and kinds of the offer
    // then stay as they were. This must be done before the result below copies the kinds from o.
    if (out.picture) {
        o.schemePicture = *out.picture;
        a.pictureSet = true;
    }
    if (out.xotrCaption)
        o.xotrCaption = *out.xotrCaption;
    if (out.xotrTooltip)
        o.xotrTooltip = *out.xotrTooltip;
    if (out.vxCaption)
        o.vxCaption = *out.vxCaption;
    if (out.vxTooltip)
        o.vxTooltip = *out.vxTooltip;
    if (out.distanceKind)
        o.distanceKind = *out.distanceKind;
    if (out.velocityKind)
        o.velocityKind = *out.velocityKind;
    for (const airdist::StageMessage& m : out.messages)
        if (m.beforeResults)
            say(m);
    // Marks where the list splits: messages flagged before, after, before end up as two leading
    // notes and one trailing, and the count is 2. The second pass over the messages must therefore
    // come after the results.
    a.notesBeforeResults = int(notes.size());
    if (out.rewrite) {
        // Typed into its box: the results are cleared before they are written.
        a.rewrite = Rewrite{out.rewrite->input, out.rewrite->value, plain(out.rewrite->value)};
        // Only the first hiding; a stage that names the distance can show it again further down.
        o.distanceShown = false;
        if (o.isothermal)
            o.dtxShown = false;
    }
    // JetX and Xotr carry over from run to run. calculateAir has put the incoming values into the
    // outcome, so a stage that sets neither passes them on unchanged.
    if (out.JetX)
        a.JetX = *out.JetX;
    if (out.Xotr)
        a.Xotr = *out.Xotr;
    // A box the stage leaves alone keeps what the window showed there.
    const bool keeps = !out.rewrite && shownBefore && shownBefore->airMode;
    // The earlier result is a starting point only if it came from the air mode and no input was
    // rewritten, because a rewrite clears the boxes. Starting from it in other cases would show
    // numbers that belong to different inputs.
    AirResult r = keeps ? *shownBefore : AirResult{};
    r.airMode = true;
    r.scheme = scheme;
    r.velocityKind = o.velocityKind;
    r.distanceKind = o.distanceKind;
    // A stage that names the distance also decides whether it is shown.
    if (out.showDistance || out.xotrCaption) {
        // A caption without showDistance hides the distance. If the stage gives neither, both
        // flags are left alone, and r.distanceShown comes from the earlier result or its default.
        o.distanceShown = out.showDistance;
        r.distanceShown = out.showDistance;
    }
    if (out.xotr)
        r.distance = shownValue(*out.xotr, kDistanceDecimals);
    if (out.dtx)
        r.dtx = shownValue(*out.dtx, kDtxDecimals);
    if (out.p)
        r.loss = shownValue(*out.p, kLossDecimals);
    if (out.vx)
        r.velocity = shownValue(*out.vx, kVxDecimals);
    // Without a new plot the one copied from the earlier result remains; plotDrawn tells the two
    // cases apart.
    if (out.plot) {
        r.plot = *out.plot;
        a.plotDrawn = true;
    }
    for (const airdist::StageMessage& m : out.messages)
        if (!m.beforeResults)
            say(m);
    // Notes and result note are replaced on each run, even when the numbers were taken over from
    // the earlier result.
    r.notes = std::move(notes);
    r.resultNote = kept;
    a.result = std::move(r);
    return true;
}

// The last corrections, made on a finished a.result. Needs a.base.dt0, so it may run only after
// the stage input has been filled.
void closeResult(const Catalog& catalog, int row, int model, AirOutcome& a)
{
    AirResult& r = a.result;
    // The shown excess temperature never exceeds the supply one.
    r.dtxShown = a.shown.dtxShown;
    const float dt0 = a.base.dt0;
    // Magnitudes are compared, but the signed supply value is put in: with dt0 = -8 and a result
    // of 10.5 the box gets -8.0. A hidden or empty excess temperature is left out.
    if (r.dtxShown && r.dtx.value && std::fabs(dt0) < std::fabs(*r.dtx.value))
        r.dtx = shownValue(dt0, kDtxDecimals);
    // The sentinel in the first no-box ζ column stands for missing loss data. The flag is set in
    // both modes, but only the air mode has its number replaced by a dash.
    a.noLossData = catalog.real(layout::zetaNoBox(1), row, model) == layout::kNoLossSentinel;
    if (a.noLossData && r.airMode)
        r.loss = Shown{std::nullopt, "-"};
    // Only the number is dropped for a hidden box; its text stays in the result. This has to
    // follow the correction above, which reads the number.
    if (!r.dtxShown)
        r.dtx.value.reset();
    if (!r.distanceShown)
        r.distance.value.reset();
}

// Builds the offer from the selection, but takes the distance kind from the inputs, so that a
// stage which does not set one leaves the caller's kind in force.
AirOutcome calculateAir(const Catalog& catalog, const Inputs& in)
{
    Offer shown = offer(catalog, in.selection, in.isothermal);
    shown.distanceKind = in.distanceKind;
    return calculateAir(catalog, in, shown);
}

// Checks run from the choices to the numbers to the derived values, and the first failure ends the
// run. The outcome returned then still holds what was settled before it, such as the isothermal
// tick.
AirOutcome calculateAir(const Catalog& catalog, const Inputs& in, const Offer& shown)
{
    AirOutcome a;
    // Copied before the first possible refusal, so a refused run hands the carried values back as
    // it got them.
    a.JetX = in.JetX;
    a.Xotr = in.Xotr;
    a.shown = shown;
    Offer& o = a.shown;
    auto refuse = [&a](const QString& title, const QString& text, Field field = Field::None) {
        a.refusal = refusalAt(title, text, field);
        return a;
    };
    if (o.refusal) {
        a.refusal = o.refusal;
        return a;
    }
    // The run's first step: equal entries of t0 and tоз tick the isothermal
    // box, and it stays ticked when the run is refused later.
    if (sameEntry(in.input(Input::T0), in.input(Input::Toz)))
        setIsothermal(catalog, o, true);

    if (!o.modelChosen)
        return refuse(kInputTitle, kNoModelChosen);
    const bool airMode = o.airMode;
    if (airMode && !o.scheme)
        return refuse(kInputTitle, kNoSchemeChosen);
    // The fallback to A only gives the variable a value when no scheme is needed; the stage is run
    // in the air mode alone, where a scheme has just been checked for.
    const airdist::Scheme scheme = o.scheme.value_or(airdist::Scheme::A);
    const int model = in.selection.model;
    const SizeEntry entry = o.entry;
    // Row 0 means that nothing is chosen in the list. The other two entries have no row to choose,
    // so they are not tested.
    if (entry == SizeEntry::List && in.selection.sizeRow == 0)
        return refuse(kInputTitle, kNoSizeChosen);
    const Device d{catalog, o.sizeRow, model};

    // Every input the run uses must be a number the calculation can hold; the
    // others read as 0. Hidden temperatures still count: the isothermal box
    // may hide entries that differ.
    double ish[airdist::kInputCount] = {};
    for (int i = 0; i < airdist::kInputCount; ++i) {
        const bool temperature = Input(i) == Input::Toz || Input(i) == Input::T0;
        // In the loss-only mode no scheme input is required, so a stray text in one of those boxes
        // does not stop the run.
        const bool required = airMode && (o.inputShown[size_t(i)] || temperature);
        if (!readNumber(in.scheme[size_t(i)], kInputTitle, kInputNames[i], required,
                        Field::SchemeInput, Input(i), &ish[i], &a.refusal))
            return a;
    }
    // The counterpart of the loop above: this flow is required exactly when the scheme inputs are
    // not.
    double flowBS = 0;
    if (!readNumber(in.lossOnlyFlow, kInputTitle, "L0", !airMode, Field::LossOnlyFlow, Input::A,
                    &flowBS, &a.refusal))
        return a;

    const Effective sel = effective(o);
    airdist::SupplyInput supplyIn = supplyInput(d, entry, sel);
    const Selection& s = in.selection;
    // Only the sizes that belong to the entry kind are read, so leftovers in the other size boxes
    // can neither refuse the run nor change it.
    if (entry == SizeEntry::WidthHeight &&
        (!readNumber(s.sizeA, kInputTitle, "A", true, Field::SizeA, Input::A, &supplyIn.sizeA,
                     &a.refusal) ||
         !readNumber(s.sizeB, kInputTitle, "B", true, Field::SizeB, Input::A, &supplyIn.sizeB,
                     &a.refusal)))
        return a;
    if (entry == SizeEntry::Length) {
        if (!readNumber(s.length, kInputTitle, "Длина", true, Field::Length, Input::A,
                        &supplyIn.length, &a.refusal))
            return a;
        // The length is checked together with the half-section setting, and before computeSupply
        // gets to use it.
        if (!airdist::lengthFits(supplyIn.length, supplyIn.halfSections))
            return refuse(kInputTitle, tooLarge("Длина", s.length.shown()), Field::Length);
    }
    a.supply = airdist::computeSupply(supplyIn);
    const airdist::Supply& supply = a.supply;
    a.area = airMode ? supply.F0 : supply.FdP;
    // The pressure-loss-only mode needs only the reference area.
    QString areaProblem = areaRefusal(Area::Reference, supply.FdP, entry, supplyIn.refArea);
    // The reference area has precedence: a problem with F0 is reported only when FdP is usable.
    if (areaProblem.isEmpty() && airMode)
        areaProblem = areaRefusal(Area::Outlet, supply.F0, entry, supplyIn.outletArea);
    if (!areaProblem.isEmpty())
        return refuse(kInputTitle, areaProblem);

    auto value = [&](Input i) { return ish[int(i)]; };
    const double dt0 = value(Input::T0) - value(Input::Toz);
    // Two temperatures that fit may still have a difference that does not: 3e38 minus -3e38 is
    // 6e38, above the single limit.
    if (!fitsSingle(dt0)) {
        a.refusal = refusalAt(kInputTitle, tooLarge("t0 − tоз", in.input(Input::T0).shown()),
                              Field::SchemeInput, Input::T0);
        return a;
    }
    // Hourly flow to flow per second: an entry of 360 becomes 0.1.
    const double flow = airMode ? value(Input::L0) / 3600.0 : flowBS / 3600.0;
    // The loss is rounded to a whole number here, and this rounded value is also what the stage
    // receives as dP.
    const double shownLoss = numbers::roundHalfEven(airdist::pressureLoss(supply, flow), 0);
    if (!fitsSingle(shownLoss))
        return refuse(kInputTitle, "Потери давления при этих исходных данных не вычисляются "
                                   "(получается слишком большое число). Проверьте расход L0 и "
                                   "размеры воздухораспределителя.");

    // The entries narrowed to float below have passed fitsSingle or were read as 0, so the casts
    // cannot overflow. Divisions and offsets are done in double first.
    airdist::StageInput& base = a.base;
    base.a = float(value(Input::A));
    base.b = float(value(Input::B));
    base.h = float(value(Input::H));
    base.h0 = float(value(Input::H0));
    base.hoz = float(value(Input::Hoz));
    base.L0 = float(value(Input::L0) / 3600.0);
    // Celsius to kelvin with a whole 273, so 20 becomes 293.
    base.Toz = float(value(Input::Toz) + 273.0);
    base.dt0 = float(dt0);
    base.JetX = in.JetX;
    base.Xotr = in.Xotr;
    base.F0 = supply.F0;
    base.m = supply.m;
    base.n = 0.85 * supply.m;
    base.g = 9.81;
    // Degrees to radians: 90 gives about 1.5708.
    base.Alfa = value(Input::Alfa) * double(pi()) / 180.0;
    base.dP = shownLoss;
    base.Pi = pi();
    base.isothermal = o.isothermal;
    a.dt0 = dt0;
    // Set once the inputs and the loss have passed their checks. It stays true if the stage
    // refuses afterwards, which tells that case from an earlier refusal.
    a.moduleStateRead = true;

    if (airMode) {
        if (!applyStage(scheme, runStage(scheme, d, in, sel, base), in.shownBefore, a))
            return a;
    } else {
        a.result.airMode = false;
        a.result.loss = shownValue(shownLoss, kLossDecimals);
    }
    closeResult(catalog, d.row, d.model, a);
    return a;
}

AcousticOutcome calculateAcoustic(const Catalog& catalog, const Inputs& in,
                                  const std::optional<AirResult>& air)
{
    return calculateAcoustic(catalog, in, offer(catalog, in.selection, in.isothermal), air);
}

// Takes the finished air result only as proof that the air run was done; the levels are calculated
// from the inputs and the catalog again.
AcousticOutcome calculateAcoustic(const Catalog& catalog, const Inputs& in, const Offer& o,
                                  const std::optional<AirResult>& air)
{
    AcousticOutcome c;
    if (o.refusal) {
        c.refusal = o.refusal;
        return c;
    }
    auto refuse = [&c](const QString& title, const QString& text) {
        c.refusal = refusalAt(title, text, Field::None);
        return c;
    };
    const bool airMode = o.airMode;
    // The text is tested, not the number: a device without loss data shows "-" there and has no
    // value, yet its acoustics can still be calculated.
    if (airMode && (!air || air->loss.text.isEmpty()))
        return refuse("Воздухораспределение не посчитано",
                      "Необходимо произвести расчет воздухораспределения");
    if (!o.modelChosen)
        return refuse(kAcousticTitle, kNoModelChosen);
    const SizeEntry entry = o.entry;
    if (entry == SizeEntry::List && in.selection.sizeRow == 0)
        return refuse(kAcousticTitle, kNoSizeChosen);
    const int model = in.selection.model;
    const Device d{catalog, o.sizeRow, model};

    acoustics::Inputs ai;
    // The chain stops at the first entry that cannot be read, so the refusal names the leftmost
    // failure in this order.
    if (!readAcoustic(in.roomA, "Размеры помещения", Field::RoomA, &ai.r1, &c.refusal) ||
        !readAcoustic(in.roomB, "Размеры помещения", Field::RoomB, &ai.r2, &c.refusal) ||
        !readAcoustic(in.roomH, "Размеры помещения", Field::RoomH, &ai.r3, &c.refusal) ||
        !readAcoustic(in.deviceCount, "Кол-во ВР", Field::DeviceCount, &ai.n, &c.refusal))
        return c;
    const Number& flow = airMode ? in.input(Input::L0) : in.lossOnlyFlow;
    if (!readAcoustic(flow, "L0", airMode ? Field::SchemeInput : Field::LossOnlyFlow,
                      &ai.power.flow, &c.refusal)) {
        // readAcoustic leaves the input at its default A, so the flow is named here, for both
        // modes.
        c.refusal->input = Input::L0;
        return c;
    }
    ai.power.entry = entry;
    const Selection& s = in.selection;
    if (entry == SizeEntry::WidthHeight &&
        (!readAcoustic(s.sizeA, "A", Field::SizeA, &ai.power.sizeA, &c.refusal) ||
         !readAcoustic(s.sizeB, "B", Field::SizeB, &ai.power.sizeB, &c.refusal)))
        return c;
    if (entry == SizeEntry::Length &&
        !readAcoustic(s.length, "Длина", Field::Length, &ai.power.length, &c.refusal))
        return c;
    ai.power.halfSections = halfSections(catalog, model);
    ai.roomType = in.roomType;
    // The distances go in as typed, along with the locale; the list made from them comes back in
    // out.distances.
    ai.distanceText = in.distances;
    ai.locale = QLocale();

    const Effective e = effective(o);
    acoustics::Options opt;
    opt.jetForm = e.jetFormShown ? e.jetForm : 0;
    opt.rawJetForm = e.rawJetForm;
    opt.box = e.box;
    opt.flowReg = e.flowReg;

    // One coefficient set, picked by jet form and box, serves the whole run; the loop takes its
    // three coefficients for each band.
    const acoustics::SetChoice set = acoustics::chooseSet(opt);
    for (int i = 0; i < acoustics::kBands; ++i) {
        using layout::AcousticSet;
        const auto field = [&](AcousticSet a) {
            return d.real(layout::acoustic(set.jetForm, set.withBox, a, i));
        };
        ai.power.set.a[size_t(i)] = field(AcousticSet::FlowSlope);
        ai.power.set.b[size_t(i)] = field(AcousticSet::LevelConst);
        ai.power.set.c[size_t(i)] = field(AcousticSet::AreaConst);
    }
    acoustics::RegNoiseTable t;
    for (int p = 1; p <= 4; ++p) {
        // The gate uses the factors of the first regulator index only, while the noise indices are
        // read for all five by four combinations.
        t.gate[size_t(p - 1)] = d.real(layout::flowRegFactor(1, p));
        for (int q = 1; q <= 5; ++q)
            t.index[size_t(q - 1)][size_t(p - 1)] =
                catalog.integer(layout::regNoise(q, p), d.row, model);
    }
    t.noFlowRegulator = isAbsent(d.text(layout::flowRegCaption(1)));
    // Needs the complete table, including the no-regulator flag, so it must stay after the loops.
    ai.power.RegNoiseIndex = acoustics::regNoiseIndex(opt, t, entry);

    // The solid angle of radiation.
    if (airMode) {
        if (!o.scheme)
            return refuse(kAcousticTitle, kNoSchemeChosen);
        // The device counts as mounted at the ceiling when the entries h0 and h are equal, the
        // same test scheme D uses.
        const bool atCeiling = sameEntry(in.input(Input::H0), in.input(Input::H));
        ai.omega = acoustics::omegaOfScheme(*o.scheme, atCeiling, pi());
    } else {
        // Row 1 of a model without schemes gives it, in π, as a catalog number.
        std::array<QString, 4> fields;
        // The size row plays no part here: the texts are taken from row 1 whatever size is chosen.
        for (int p = 1; p <= 4; ++p)
            fields[size_t(p - 1)] = catalog.text(layout::solidAngle(p), 1, model);
        const std::optional<double> omega =
            acoustics::omegaFromCatalog(fields, opt.rawJetForm, pi());
        if (!omega) {
            // The position is found again only for the message, to quote the catalog text that was
            // rejected. It counts from 1, hence the shift in the index below.
            const int p = acoustics::solidAnglePosition(opt.rawJetForm);
            return refuse(kAcousticTitle,
                          QString("Каталог не задает для этой модели телесный угол излучения "
                                  "звука: «%1» не является положительным числом (в каталоге "
                                  "десятичный разделитель — точка). Акустический расчет для нее "
                                  "невозможен.")
                              .arg(fields[size_t(p - 1)]));
        }
        ai.omega = *omega;
    }

    const acoustics::Outcome out = acoustics::calculate(ai);
    if (out.refusal)
        return refuse(kAcousticTitle, *out.refusal);
    for (int i = 0; i < acoustics::kLevels; ++i) {
        const size_t k = size_t(i);
        // The band levels come first; past them the index stands for the overall level LpA.
        const double level = i < acoustics::kBands ? out.Lp[k] : out.LpA;
        c.result.kinds[k] = out.kinds[k];
        c.result.levels[k].text = out.captions[k];
        // The unrounded level is kept for every kind but None, while the rounded number is given
        // only for a plain Value. Otherwise the caption alone tells what to show.
        if (out.kinds[k] != acoustics::LevelKind::None)
            c.result.exact[k] = level;
        if (out.kinds[k] == acoustics::LevelKind::Value)
            c.result.levels[k].value = numbers::roundHalfEven(level, 0);
    }
    c.regNoiseIndex = ai.power.RegNoiseIndex;
    c.distances = out.distances.text;
    c.distanceList = out.distances;
    return c;
}

// The acoustic run sees the inputs as the air run left them, not as they came in.
Outcome calculate(const Catalog& catalog, const Inputs& in, bool acoustic)
{
    Outcome out;
    out.air = calculateAir(catalog, in);
    if (!acoustic)
        return out;
    Inputs after = in;
    // A value the stage typed into its box replaces the entry, so that the flow and the comparison
    // of h0 with h below work on what the window now shows.
    if (out.air.rewrite)
        after.input(out.air.rewrite->input) =
            Number{double(out.air.rewrite->value), out.air.rewrite->text};
    std::optional<AirResult> air;
    // A refused air run passes no result on. In the air mode the acoustic part then refuses as
    // well; in the loss-only mode it does not need one and goes ahead on its own checks.
    if (!out.air.refusal)
        air = out.air.result;
    out.acoustic = calculateAcoustic(catalog, after, air);
    return out;
}

} // namespace vindral::engine

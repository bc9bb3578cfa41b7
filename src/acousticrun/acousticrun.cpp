// The run of "Расчет акустики": precondition, inputs, the configured device's
// coefficients, the solid angle, then the levels and the journal row.
#include "acousticrun/acousticrun.h"

#include "acoustics/results.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "form/statusline.h"
#include "journal/journal.h"
#include "panels/panels.h"
#include "selection/selection.h"

namespace vindral::acousticrun {

namespace {

// Reads a box in the user's number format; a text that is not a number
// refuses the run with a message naming the input.
bool readBox(const Window& w, const QString& box, const QString& shownName, double* value,
             std::optional<Refusal>* refusal)
{
    const QString text = w.control(box).text;
    const std::optional<double> v = numbers::readRegional(text);
    // On failure *value keeps what it held, and the refusal carries the box name so that run can
    // pass the field at fault to the status line.
    if (!v) {
        *refusal = Refusal{kTitle, numbers::notANumber(shownName, text), box};
        return false;
    }
    *value = *v;
    return true;
}

// A hidden jet-form frame gives position 0, which chooseSet turns into set 1. rawJetForm keeps the
// option regardless, because the regulator's noise index and the catalog's solid angle look at it
// even while the frame is hidden.
acoustics::Options options(const Window& w)
{
    const selection::EffectiveSelection sel = selection::effectiveSelection(w);
    acoustics::Options o;
    o.jetForm = sel.jetFormShown ? sel.jetForm : 0;
    o.rawJetForm = sel.rawJetForm;
    o.box = sel.box;
    o.flowReg = sel.flowReg;
    return o;
}

// The chosen coefficient set and the regulator's noise index at (row, model).
void deviceCoefficients(const Window& w, const acoustics::Options& o, SizeEntry entry,
                        acoustics::PowerInput* in)
{
    const Catalog& c = w.catalog();
    const int r = w.state().selection.SizeIndex, m = w.state().selection.ModelIndex;
    const acoustics::SetChoice set = acoustics::chooseSet(o);
    // The three coefficients are read for every kind of size, though soundPower uses the area
    // constant for A × B sizes only.
    for (int i = 0; i < acoustics::kBands; ++i) {
        using layout::AcousticSet;
        const auto field = [&](AcousticSet s) {
            return c.real(layout::acoustic(set.jetForm, set.withBox, s, i), r, m);
        };
        in->set.a[i] = field(AcousticSet::FlowSlope);
        in->set.b[i] = field(AcousticSet::LevelConst);
        in->set.c[i] = field(AcousticSet::AreaConst);
    }
    // Layout positions start at 1 and the table's arrays at 0: regulator 5 at jet form 4 lands in
    // index[4][3].
    acoustics::RegNoiseTable t;
    for (int p = 1; p <= 4; ++p) {
        t.gate[p - 1] = c.real(layout::flowRegFactor(1, p), r, m);
        for (int q = 1; q <= 5; ++q)
            t.index[q - 1][p - 1] = c.integer(layout::regNoise(q, p), r, m);
    }
    // An absent first caption makes regNoiseIndex return 0 whatever regulator option is selected.
    t.noFlowRegulator = isAbsent(c.text(layout::flowRegCaption(1), r, m));
    in->RegNoiseIndex = acoustics::regNoiseIndex(o, t, entry);
}

// The solid angle of radiation; a refusal and nothing when it cannot be had.
std::optional<double> solidAngle(const Window& w, const acoustics::Options& o,
                                 std::optional<Refusal>* refusal)
{
    const SelectionState& sel = w.state().selection;
    // This must stay the same test as airMode in calculate, which makes sure of an air result
    // before this branch is reached.
    if (sel.SchemesOffered == 1.0f) {
        const std::optional<airdist::Scheme> scheme = selectedScheme(w);
        if (!scheme) {
            *refusal = Refusal{kTitle, selection::kNoSchemeChosen};
            return std::nullopt;
        }
        // The typed texts are compared, not the numbers: "3" and "3,0" count as different heights,
        // and schemes G and D then give 4π instead of 2π.
        const bool atCeiling = w.control(groups::inputBox(airdist::Input::H0)).text ==
                               w.control(groups::inputBox(airdist::Input::H)).text;
        return acoustics::omegaOfScheme(*scheme, atCeiling, sel.Pi);
    }
    // Row 1 of a model without schemes gives it, in π, as a catalog number.
    std::array<QString, 4> fields;
    for (int p = 1; p <= 4; ++p)
        fields[p - 1] = w.catalog().text(layout::solidAngle(p), 1, sel.ModelIndex);
    const std::optional<double> omega = acoustics::omegaFromCatalog(fields, o.rawJetForm, sel.Pi);
    if (!omega) {
        // The same position omegaFromCatalog used, so the message quotes the field that failed:
        // option 3 quotes fields[2], an option outside 2..4 quotes fields[0].
        const int p = acoustics::solidAnglePosition(o.rawJetForm);
        *refusal = Refusal{kTitle, QString("Каталог не задает для этой модели телесный угол "
                                           "излучения звука: «%1» не является положительным "
                                           "числом (в каталоге десятичный разделитель — точка). "
                                           "Акустический расчет для нее невозможен.")
                                       .arg(fields[p - 1])};
    }
    return omega;
}

} // namespace

// The first failed check ends the work, so the order of the checks decides which message the user
// sees. A refused calculation may hold partly filled inputs; its levels must not be passed to
// apply.
Calculation calculate(const Window& w)
{
    const SelectionState& sel = w.state().selection;
    const bool airMode = sel.SchemesOffered == 1.0f;
    Calculation c;
    // Captures c by reference, stores the refusal in it and returns a copy, leaving the field name
    // empty because no single box is at fault.
    auto refuse = [&c](const QString& title, const QString& text) {
        c.refusal = Refusal{title, text};
        return c;
    };
    // An air result with an empty loss text counts as not calculated.
    const std::optional<AirResult>& air = w.state().airResult;
    if (airMode && (!air || air->loss.text.isEmpty()))
        return refuse("Воздухораспределение не посчитано",
                      "Необходимо произвести расчет воздухораспределения");
    // Must come before sizeEntry and the catalog reads below, which take ModelIndex as their
    // column.
    if (!sel.modelChosen || sel.ModelIndex <= 0)
        return refuse(kTitle, "Воздухораспределитель не выбран. Выберите тип, модель и "
                              "типоразмер воздухораспределителя.");
    // Only sizes picked from a list need a selection; the other kinds are typed into boxes and
    // read further down.
    const SizeEntry entry = sizeEntry(w.catalog(), sel.ModelIndex);
    if (entry == SizeEntry::List && w.control(ctl::Cmb_Tprzmr).selected < 0)
        return refuse(kTitle, selection::kNoSizeChosen);

    acoustics::Inputs& in = c.in;
    // Kept in the calculation so that apply journals the text of the very box the flow was read
    // from.
    c.flowBox = airMode ? groups::inputBox(airdist::Input::L0) : groups::kLossOnlyFlow;
    // The order must match kAcousticInputs, which apply also indexes for r1, r2 and r3. All three
    // share one shown name; the box name in the refusal tells them apart.
    double* const room[3] = {&in.r1, &in.r2, &in.r3};
    for (int k = 0; k < 3; ++k)
        if (!readBox(w, groups::kAcousticInputs[k], "Размеры помещения", room[k], &c.refusal))
            return c;
    if (!readBox(w, ctl::TxtBx_NVR, "Кол-во ВР", &in.n, &c.refusal) ||
        !readBox(w, c.flowBox, "L0", &in.power.flow, &c.refusal))
        return c;
    // Only the boxes of this kind of size are read, so text left in the others cannot refuse the
    // run. Sizes not read stay 0.
    in.power.entry = entry;
    if (entry == SizeEntry::WidthHeight &&
        (!readBox(w, groups::kSizeA, "A", &in.power.sizeA, &c.refusal) ||
         !readBox(w, groups::kSizeB, "B", &in.power.sizeB, &c.refusal)))
        return c;
    if (entry == SizeEntry::Length &&
        !readBox(w, groups::kLength, "Длина", &in.power.length, &c.refusal))
        return c;
    in.power.halfSections = halfSections(w.catalog(), sel.ModelIndex);
    // Not checked here: checkInputs refuses an index outside 0..4 before it reaches the divisor
    // table.
    in.roomType = w.control(groups::kRoomType).selected;
    // Passed on as raw text, because parseDistances has to see the separators before it can tell
    // how the numbers are written.
    in.distanceText = w.control(ctl::TxtBx_SpskR).text;
    // The application's default locale, as set by QLocale::setDefault.
    in.locale = QLocale();

    const acoustics::Options o = options(w);
    deviceCoefficients(w, o, entry, &in.power);
    const std::optional<double> omega = solidAngle(w, o, &c.refusal);
    if (!omega)
        return c;
    // Has to be set before the levels are calculated, since checkInputs refuses an angle that is
    // not positive.
    in.omega = *omega;

    c.out = acoustics::calculate(in);
    // The pure calculation gives a message only; the title is added here.
    if (c.out.refusal)
        return refuse(kTitle, *c.out.refusal);
    return c;
}

// Takes only a calculation without a refusal, made from this same window with nothing changed in
// between.
void apply(Window& w, const Calculation& c)
{
    const acoustics::Outcome& out = c.out;
    AcousticResult result;
    // Indices 0..7 are the octave bands, the last one is dB(A); labels, kinds and captions share
    // this order.
    for (int i = 0; i < acoustics::kLevels; ++i) {
        const size_t k = size_t(i);
        const double level = i < acoustics::kBands ? out.Lp[k] : out.LpA;
        result.kinds[k] = out.kinds[k];
        result.levels[k].text = out.captions[k];
        // Rounded the same way as in levelCaption, so text and value agree: 44.5 gives 44 and 45.5
        // gives 46. For "<10", ">100" and "-" the value keeps its default.
        if (out.kinds[k] == acoustics::LevelKind::Value)
            result.levels[k].value = numbers::roundHalfEven(level, 0);
        w.setCaption(groups::kBandLabels[i], result.levels[k].text);
    }
    w.state().acousticResult = result;
    AcousticState& kept = w.state().acoustic;
    kept.CommaCount = out.distances.CommaCount;
    kept.CommaPos = out.distances.CommaPos;
    kept.Distances = out.distances.Distances;
    kept.RegNoiseIndex = c.in.power.RegNoiseIndex;

    // The journal quotes the boxes as typed, not the numbers parsed from them; only the distances
    // come trimmed from the parser.
    acoustics::RowTexts row;
    row.flow = w.control(c.flowBox).text;
    row.r1 = w.control(groups::kAcousticInputs[0]).text;
    row.r2 = w.control(groups::kAcousticInputs[1]).text;
    row.r3 = w.control(groups::kAcousticInputs[2]).text;
    row.roomType = c.in.roomType;
    row.n = w.control(ctl::TxtBx_NVR).text;
    row.distances = out.distances.text;
    row.captions = out.captions;
    journal::appendAcousticRow(w, acoustics::AcousticRow(row));
}

bool run(Window& w)
{
    // A named object, so it lives until run returns, on the refused path too; an unnamed temporary
    // would be destroyed at once.
    const statusline::Run status(w);
    const Calculation c = calculate(w);
    if (c.refusal) {
        statusline::refusal(w, c.refusal->title, c.refusal->text, c.refusal->field);
        w.message(c.refusal->title, c.refusal->text);
        return false;
    }
    apply(w, c);
    return true;
}

} // namespace vindral::acousticrun

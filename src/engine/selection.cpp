// The window's selection rules on values. Each handler of the window that
// the selection runs through has its counterpart here, on the few controls a
// calculation depends on, so that the outcome is the one a fresh window
// reaches when the same choices are made in a user's order.
#include "engine/selection.h"

#include "catalog/layout.h"
#include "catalog/rules.h"

namespace vindral::engine {

using airdist::Input;

namespace {

// Inputs in panel order (a, b, h, h0, hоз, α, L0, tоз, t0), then the
// isothermal box; one row per scheme, 'S' shown, 'H' hidden.
const char* const kPanels[airdist::kSchemeCount] = {
    "SHSHSHSSSS", // А
    "SSSSSSSSSS", // Б
    "SSSSSHSHHH", // В
    "HHSSSHSSSS", // Г
    "SSSSSHSSSS", // Д
    "SSSHSHSSSS", // Ж
};

const QString kVxTip =
    "Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с";
const QString kOptionTitle = QStringLiteral("Выбор воздухораспределителя");

// The window's state as the rules change it.
class Rules {
public:
    // Keeps references to the catalog and the offer, so both must outlive it. Model 0 suits only
    // rules that read no catalog row, such as setIsothermal.
    Rules(const Catalog& c, Offer& o, int model = 0) : cat(c), o(o), model(model) {}

    // What a fresh window shows.
    void fresh()
    {
        o.boxes = {Option{true, "Нет"}, Option{true, "КСД"}, Option{true, "КСР"}};
        // These captions stand only until jetFormCaptionRule puts the catalog's in their place.
        for (int p = 0; p < 4; ++p)
            o.jetForms[size_t(p)] = Option{true, QString("Opt%1").arg(p + 1)};
        const char* regulators[5] = {"b=0°", "b=15°", "b=30°", "b=45°", "b=60°"};
        for (int q = 0; q < 5; ++q)
            o.flowRegs[size_t(q)] = Option{true, regulators[q]};
        o.inputShown.fill(true);
        o.vxCaption = "Vx  = ";
        o.vxTooltip = kVxTip;
        o.xotrCaption = "Xотр = ";
        o.xotrTooltip = "Расстояние до отрыва приточной струи от потолка, м";
    }

    // Hides the distance group, but touches Δtx only in an isothermal run; otherwise that group
    // stays as the panel left it.
    void resetResult()
    {
        o.distanceShown = false;
        if (o.isothermal)
            o.dtxShown = false;
    }
    // Ties the two temperature inputs and the Δtx group to the isothermal switch. The distance
    // group can only be hidden here, not brought back.
    void skrTemp()
    {
        o.inputShown[size_t(Input::Toz)] = o.inputShown[size_t(Input::T0)] = !o.isothermal;
        o.dtxShown = !o.isothermal;
        if (o.isothermal)
            o.distanceShown = false;
    }
    void panel(Scheme s)
    {
        // Runs first because the table row then overwrites the inputs, and scheme В takes back the
        // Δtx group this call may show.
        skrTemp();
        const char* row = kPanels[int(s)];
        for (int i = 0; i < airdist::kInputCount; ++i)
            o.inputShown[size_t(i)] = row[i] == 'S';
        // The tenth letter of the row, past the inputs, is the isothermal box. For В the row
        // "SSSSSHSHHH" hides α, both temperatures and this box.
        o.isothermalShown = row[airdist::kInputCount] == 'S';
        if (s == Scheme::V) {
            o.dtxShown = false;
            o.vxCaption = "Vобр =";
            o.velocityKind = VelocityKind::ReverseFlow;
            o.vxTooltip = "Максимальная скорость воздуха в обратном потоке, м/с";
        } else {
            o.vxCaption = "Vx  =";
            o.velocityKind = VelocityKind::Jet;
            o.vxTooltip = kVxTip;
        }
    }
    void setIsothermal(bool on)
    {
        // The early return matters: switching off what is already off must not run skrTemp, which
        // would show the Δtx group that scheme В hides.
        if (o.isothermal == on)
            return;
        o.isothermal = on;
        skrTemp();
        resetResult();
    }
    void chooseScheme(Scheme s)
    {
        if (o.scheme == s)
            return;
        o.scheme = s;
        o.schemePicture = airdist::info(s).picture;
        panel(s);
        resetResult();
        // A newly chosen scheme starts non-isothermal, which is why offer applies the caller's
        // switch last.
        setIsothermal(false);
    }
    // Marks every scheme offered at this position and row and chooses the first of them in
    // kSchemes order. airMode doubles as the "one is chosen already" flag; if it is still false at
    // the end, no scheme is offered.
    void schemeRule(int position, int row, bool anyPanel)
    {
        o.airMode = false;
        o.schemesShown.fill(false);
        for (Scheme s : airdist::kSchemes) {
            if (!schemeOffered(cat, s, position, row, model))
                continue;
            o.schemesShown[size_t(s)] = true;
            if (!o.airMode) {
                chooseScheme(s);
                // chooseScheme returns early when the scheme has not changed, so the picture is
                // set again here. The panel is likewise laid out again for scheme А, or when the
                // caller asks for it.
                o.schemePicture = airdist::info(s).picture;
                o.airMode = true;
                if (anyPanel || s == Scheme::A)
                    panel(s);
            }
        }
    }
    // The offered schemes depend on the jet form, so a new position runs the scheme rule again;
    // positions 3 and 4 also have the panel laid out anew.
    void chooseJetForm(int p)
    {
        if (o.jetFormChosen == p)
            return;
        o.jetFormChosen = p;
        resetResult();
        schemeRule(p, o.sizeRow, p >= 3);
    }
    void chooseFlowReg(int q)
    {
        if (o.flowRegChosen == q)
            return;
        o.flowRegChosen = q;
        resetResult();
    }
    void flowRegCaptions(int row)
    {
        for (int q = 1; q <= 5; ++q)
            o.flowRegs[size_t(q - 1)].caption = cat.text(layout::flowRegCaption(q), row, model);
    }
    void flowRegPositions(int row)
    {
        for (int q : {4, 5})
            o.flowRegs[size_t(q - 1)].shown =
                !isAbsent(cat.text(layout::flowRegCaption(q), row, model));
        // A chosen position that has just been hidden falls back to the first, which this rule
        // leaves shown.
        for (int q : {4, 5})
            if (o.flowRegChosen == q && !o.flowRegs[size_t(q - 1)].shown)
                chooseFlowReg(1);
    }
    // Only box 3 («КСР») brings the flow regulator frame with it; the other two hide it. Choosing
    // the current box changes nothing, so callers that need the frame must not rely on this call
    // alone.
    void chooseBox(int k)
    {
        if (o.boxChosen == k)
            return;
        o.boxChosen = k;
        resetResult();
        if (k < 3) {
            o.flowRegFrame = false;
            return;
        }
        o.flowRegFrame = true;
        o.flowRegFrameCaption = "Рег. расх. КСД";
        flowRegCaptions(o.sizeRow);
        flowRegPositions(o.sizeRow);
    }
    // Decides from two coefficients and one caption which boxes the row allows. With a nonzero
    // zetaBox, a zero zetaNoBox and no regulator caption, «Нет» and «КСР» are hidden and box 2
    // («КСД») is chosen. Boxes are only hidden here; modelChosen shows them again, so it has to
    // run first.
    void plenumFlowRule(int row)
    {
        const bool noFlowReg = isAbsent(cat.text(layout::flowRegCaption(1), row, model));
        if (cat.real(layout::zetaBox(1), row, model) != 0.0f) {
            o.boxFrame = true;
            if (cat.real(layout::zetaNoBox(1), row, model) == 0.0f) {
                o.boxes[0].shown = false;
                chooseBox(2);
            }
            // Without regulator captions «КСР» cannot be offered, and the choice moves to «КСД»
            // even from «Нет».
            if (noFlowReg) {
                o.boxes[2].shown = false;
                chooseBox(2);
            }
            // sizeChosen hides the frame beforehand, and chooseBox does nothing if box 3 is
            // already chosen, so the frame has to be shown again here.
            if (o.boxChosen == 3) {
                o.flowRegFrame = true;
                o.flowRegFrameCaption = "Рег. расх. КСД";
            }
        } else {
            // With no box to choose, the regulator frame depends only on whether its first caption
            // exists.
            o.boxFrame = false;
            o.flowRegFrameCaption = "Рег. расх. ВР";
            o.flowRegFrame = !noFlowReg;
        }
        flowRegPositions(row);
    }
    void jetFormCaptionRule(int row)
    {
        // The first caption decides for the whole frame; the later ones only hide their own
        // positions.
        if (isAbsent(cat.text(layout::jetFormCaption(1), row, model))) {
            o.jetFormFrame = false;
            return;
        }
        o.jetFormFrame = true;
        for (int p = 1; p <= 4; ++p)
            o.jetForms[size_t(p - 1)].caption = cat.text(layout::jetFormCaption(p), row, model);
        for (int p = 2; p <= 4; ++p) {
            o.jetForms[size_t(p - 1)].shown =
                !isAbsent(cat.text(layout::jetFormCaption(p), row, model));
            // The fallback reaches schemeRule with o.sizeRow, so the row must be set before this
            // rule runs.
            if (o.jetFormChosen == p && !o.jetForms[size_t(p - 1)].shown)
                chooseJetForm(1);
        }
    }
    void typeChosen()
    {
        resetResult();
        o.boxFrame = o.flowRegFrame = o.jetFormFrame = false;
    }
    // Brings the state back to what a new model starts from, then applies the rules of row 1. The
    // jet form is reset while `model` still names the previous model; any schemes found by that
    // are cleared below.
    void modelChosen(int m)
    {
        resetResult();
        chooseJetForm(1);
        model = m;
        o.sizeRow = 1;
        o.boxFrame = false;
        o.boxes[0].shown = o.boxes[2].shown = true;
        o.flowRegFrame = o.jetFormFrame = false;
        for (int p = 2; p <= 4; ++p)
            o.jetForms[size_t(p - 1)].shown = true;
        o.airMode = false;
        setIsothermal(false);
        o.schemesShown.fill(false);
        // With the scheme cleared, schemeRule at the end sees a change and lays out the panel even
        // if the new model starts with the same scheme.
        o.scheme.reset();
        o.modelChosen = true;
        flowRegCaptions(1);
        flowRegPositions(1);
        o.entry = sizeEntry(cat, m);
        // A model with a size list waits for sizeChosen to name the row; the others take the box
        // and jet form rules of row 1 now.
        if (o.entry != airdist::Entry::List) {
            plenumFlowRule(1);
            jetFormCaptionRule(1);
        }
        schemeRule(1, 1, false);
    }
    void sizeChosen(int row)
    {
        // The result groups stay as they were; only the boxes are blanked.
        o.flowRegFrame = false;
        // Set before the rules below, because chooseBox and chooseJetForm, which they can reach,
        // read the row from here.
        o.sizeRow = row;
        flowRegCaptions(row);
        plenumFlowRule(row);
        jetFormCaptionRule(row);
    }

    const Catalog& cat;
    Offer& o;
    int model = 0;
};

// The first row of the list whose name is the row's: the list names a size once.
int listedRow(const Catalog& cat, int model, int row)
{
    // 0 means "not in the list", which offer turns into a refusal.
    if (row < 1 || row > kMaxRows)
        return 0;
    const QString name = cat.text(layout::kSizeName, row, model);
    for (int r = 1; r <= row; ++r) {
        const QString n = cat.text(layout::kSizeName, r, model);
        // An empty name ends the list, so rows after a gap are not found. With the names 100, 200,
        // 100, row 3 gives row 1.
        if (n.isEmpty())
            return 0;
        if (n == name)
            return r;
    }
    return 0;
}

// Checks a requested position without applying it; the caller does that. Position 0 means no
// request and passes. A position outside the array has no caption, so the message names its number
// instead.
template <size_t N>
bool choosePosition(const std::array<Option, N>& options, int position, const QString& what,
                    std::optional<Refusal>* refusal)
{
    if (position == 0)
        return true;
    if (position < 0 || position > int(N) || !options[size_t(position - 1)].shown) {
        const QString caption = position >= 1 && position <= int(N)
                                    ? options[size_t(position - 1)].caption
                                    : QString::number(position);
        *refusal = Refusal{kOptionTitle,
                           QString("%1 «%2» у этого воздухораспределителя нет").arg(what, caption),
                           Field::Selection};
        return false;
    }
    return true;
}

} // namespace

// Replays the choices in order: model, size, box, jet form, flow regulator, scheme, isothermal
// switch. Each step can change what the next one may choose from, so the order must hold. The
// first refusal ends the run, and the offer is returned as far as it got.
Offer offer(const Catalog& catalog, const Selection& s, bool isothermal)
{
    Offer o;
    Rules rules(catalog, o);
    rules.fresh();
    // No model is not a refusal: the fresh window is returned with just the switch applied.
    if (s.model < 1 || s.model > catalog.modelCount()) {
        rules.setIsothermal(isothermal);
        return o;
    }
    rules.typeChosen();
    rules.modelChosen(s.model);
    if (s.sizeRow != 0) {
        if (o.entry != airdist::Entry::List) {
            o.refusal = Refusal{kOptionTitle,
                                QString("Модель «%1» не выбирает типоразмер из списка")
                                    .arg(catalog.modelText(layout::kModelName, s.model)),
                                Field::Selection};
            return o;
        }
        // A repeated size name is moved to its first row, so later catalog reads use that row.
        const int row = listedRow(catalog, s.model, s.sizeRow);
        if (row == 0) {
            o.refusal =
                Refusal{kOptionTitle, QString("Типоразмера «%1» нет в каталоге").arg(s.sizeRow),
                        Field::Selection};
            return o;
        }
        rules.sizeChosen(row);
    }
    // A frame the selection does not show has no choice that counts.
    if (o.boxFrame) {
        if (!choosePosition(o.boxes, s.box, "Камеры", &o.refusal))
            return o;
        if (s.box)
            rules.chooseBox(s.box);
    }
    if (o.jetFormFrame) {
        if (!choosePosition(o.jetForms, s.jetForm, "Положения регулятора формы струи", &o.refusal))
            return o;
        if (s.jetForm)
            rules.chooseJetForm(s.jetForm);
    }
    // Tested after the box choice, because choosing «КСР» is what may open this frame and another
    // box closes it.
    if (o.flowRegFrame) {
        if (!choosePosition(o.flowRegs, s.flowReg, "Положения регулятора расхода", &o.refusal))
            return o;
        if (s.flowReg)
            rules.chooseFlowReg(s.flowReg);
    }
    // The rules have already chosen a scheme if one is offered; only a different request needs the
    // check. schemesShown reflects the jet form applied above.
    if (s.scheme && o.scheme != s.scheme) {
        if (!o.schemesShown[size_t(*s.scheme)]) {
            o.refusal = Refusal{kOptionTitle,
                                QString("Схема %1 для этого воздухораспределителя не предлагается")
                                    .arg(airdist::info(*s.scheme).letter),
                                Field::Selection};
            return o;
        }
        rules.chooseScheme(*s.scheme);
    }
    // Must come last: choosing a scheme switches the isothermal mode off.
    rules.setIsothermal(isothermal);
    return o;
}

// Replaces choices behind a hidden frame with neutral ones: jet form 1, box 0, regulator 0. A jet
// form 3 left behind a hidden frame gives jetForm 1, while rawJetForm still says 3.
Effective effective(const Offer& o)
{
    Effective e;
    e.rawJetForm = o.jetFormChosen;
    e.jetFormShown = o.jetFormFrame;
    e.jetForm = e.jetFormShown ? e.rawJetForm : 1;
    e.box = o.boxFrame ? o.boxChosen : 0;
    e.flowReg = o.flowRegFrame ? o.flowRegChosen : 0;
    return e;
}

void setIsothermal(const Catalog& catalog, Offer& o, bool on)
{
    // The rule works on the offer alone, so the default model 0 is enough here.
    Rules(catalog, o).setIsothermal(on);
}

} // namespace vindral::engine

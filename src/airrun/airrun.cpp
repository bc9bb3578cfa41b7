// The run of "Считай!": inputs, supply parameters, the selected scheme's
// stage, then the closing stage with the journal row.
#include "airrun/airrun.h"

#include "airdist/supply.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "form/statusline.h"
#include "panels/panels.h"
#include "selection/selection.h"

#include <cmath>
#include <limits>

namespace vindral::airrun {

using airdist::Input;

namespace {

const QString kInputTitle = QStringLiteral("Исходные данные");

QString tooLarge(const QString& shownName, const QString& text)
{
    return QString("Значение «%1» слишком велико по модулю для расчета: «%2».")
        .arg(shownName, numbers::shortened(text));
}

// Module state is single precision: a value beyond its range cannot be held.
bool fitsSingle(double v)
{
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

enum class Area { Outlet, Reference };

// Why an area of the device cannot be used in the formulas, "" when it can.
// `catalogValue` is the catalog field the area comes from (the area itself
// for a list size, the deduction for width × height, per section for length).
QString areaRefusal(Area which, double area, SizeEntry entry, double catalogValue)
{
    if (std::isfinite(area) && area > 0)
        return {};
    const QString name = which == Area::Outlet ? "Площадь выпуска воздухораспределителя (F0)"
                                               : "Расчетная площадь воздухораспределителя (FdP)";
    if (!std::isfinite(area))
        return name + " получается слишком большой для расчета. Проверьте типоразмер.";
    switch (entry) {
    case SizeEntry::List:
        return name + " в каталоге для этого типоразмера не больше нуля. Расчет для него "
                      "невозможен; выберите другой типоразмер.";
    case SizeEntry::WidthHeight:
        return name + QString(" получается нулевой: размеры A и B должны быть больше вычета "
                              "каталога (%1 мм). Проверьте типоразмер.")
                          .arg(numbers::show(catalogValue, 3));
    case SizeEntry::Length:
        if (!(catalogValue > 0))
            return name + " одной секции в каталоге не больше нуля. Расчет для этой модели "
                          "невозможен.";
        return name + " получается нулевой или отрицательной. Проверьте длину.";
    }
    return {};
}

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

// Reads a box as a number the calculation can hold. A required box that does
// not give one refuses the run; any other reads as 0.
bool readBox(const Window& w, const QString& box, const QString& shownName, bool required,
             double* value, std::optional<Refusal>* refusal)
{
    const QString text = w.control(box).text;
    const auto v = numbers::readRegional(text);
    *value = 0;
    if (!v) {
        if (required)
            *refusal = Refusal{kInputTitle, numbers::notANumber(shownName, text), box};
        return !required;
    }
    if (!fitsSingle(*v)) {
        if (required)
            *refusal = Refusal{kInputTitle, tooLarge(shownName, text), box};
        return !required;
    }
    *value = *v;
    return true;
}

// The catalog values of the configured device at (row, model).
airdist::SupplyInput supplyInput(const Window& w, SizeEntry entry)
{
    const Catalog& c = w.catalog();
    const int r = w.state().selection.SizeIndex, m = w.state().selection.ModelIndex;
    const QString modelName = c.modelText(layout::kModelName, m);
    const selection::EffectiveSelection sel = selection::effectiveSelection(w);
    airdist::SupplyInput in;
    in.entry = entry;
    in.halfSections = halfSections(c, m);
    in.series = seriesOf(modelName);
    in.outletArea = c.real(layout::kOutletArea, r, m);
    in.refArea = c.real(layout::kRefArea, r, m);
    for (int p = 1; p <= 4; ++p) {
        in.velCoef[p - 1] = c.real(layout::velCoef(p), r, m);
        in.zetaNoBox[p - 1] = c.real(layout::zetaNoBox(p), r, m);
        in.zetaBox[p - 1] = c.real(layout::zetaBox(p), r, m);
        for (int q = 1; q <= 5; ++q)
            in.flowRegFactor[q - 1][p - 1] = c.real(layout::flowRegFactor(q, p), r, m);
    }
    in.noFlowRegulator = isAbsent(c.text(layout::flowRegCaption(1), r, m));
    in.flowReg = sel.flowReg;
    in.jetForm = sel.jetFormShown ? sel.jetForm : 0;
    in.rawJetForm = sel.rawJetForm;
    in.box = sel.box;
    return in;
}

} // namespace

void isothermalSwitch(Window& w)
{
    // Equal texts, character for character. A run refused later still leaves
    // the box ticked.
    if (w.control(groups::inputBox(Input::T0)).text == w.control(groups::inputBox(Input::Toz)).text)
        w.setChecked(ctl::Chk_Iztrm, true);
}

std::optional<QString> stageRefusal(const airdist::StageOutput& out)
{
    // What the window shows is held like every value of the calculation: a
    // degenerate area can make a finite result huge.
    auto finite = [](const std::optional<double>& v) { return !v || fitsSingle(*v); };
    if (out.refusal)
        return out.refusal;
    if (!finite(out.p) || !finite(out.vx) || !finite(out.dtx) || !finite(out.xotr))
        return QString("Исходные данные не позволяют выполнить расчет по этой схеме. Проверьте "
                       "размеры и температуры.");
    return std::nullopt;
}

Calculation calculate(const Window& w)
{
    const SelectionState& sel = w.state().selection;
    const AirState& air = w.state().air;
    Calculation c;
    auto refuse = [&c](const QString& title, const QString& text) {
        c.refusal = Refusal{title, text};
        return c;
    };

    if (!sel.modelChosen || sel.ModelIndex <= 0)
        return refuse(kInputTitle, selection::kNoDeviceChosen);
    c.airMode = sel.SchemesOffered == 1.0f;
    Stage stage = nullptr;
    if (c.airMode) {
        const std::optional<airdist::Scheme> selected = selectedScheme(w);
        if (!selected)
            return refuse(kInputTitle, selection::kNoSchemeChosen);
        c.scheme = *selected;
        stage = stageOf(c.scheme);
    }
    const SizeEntry entry = sizeEntry(w.catalog(), sel.ModelIndex);
    if (entry == SizeEntry::List && w.control(ctl::Cmb_Tprzmr).selected < 0)
        return refuse(kInputTitle, selection::kNoSizeChosen);

    // Every input the run uses must be a number the calculation can hold; the
    // others read as 0. Hidden temperatures still count: the isothermal box
    // may hide texts that differ.
    double ish[airdist::kInputCount] = {};
    for (int i = 0; i < airdist::kInputCount; ++i) {
        const groups::SchemeInput& in = groups::kSchemeInputs[i];
        const bool temperature = Input(i) == Input::Toz || Input(i) == Input::T0;
        const bool required = c.airMode && (w.control(in.group.box).visible || temperature);
        if (!readBox(w, in.group.box, in.shownName, required, &ish[i], &c.refusal))
            return c;
    }
    double flowBS = 0;
    if (!readBox(w, groups::kLossOnlyFlow, "L0", !c.airMode, &flowBS, &c.refusal))
        return c;

    airdist::SupplyInput in = supplyInput(w, entry);
    if (entry == SizeEntry::WidthHeight &&
        (!readBox(w, groups::kSizeA, "A", true, &in.sizeA, &c.refusal) ||
         !readBox(w, groups::kSizeB, "B", true, &in.sizeB, &c.refusal)))
        return c;
    if (entry == SizeEntry::Length) {
        if (!readBox(w, groups::kLength, "Длина", true, &in.length, &c.refusal))
            return c;
        if (!airdist::lengthFits(in.length, in.halfSections))
            return refuse(kInputTitle, tooLarge("Длина", w.control(groups::kLength).text));
    }
    c.supply = airdist::computeSupply(in);
    const airdist::Supply& s = c.supply;
    // The pressure-loss-only mode needs only the reference area.
    QString areaProblem = areaRefusal(Area::Reference, s.FdP, entry, in.refArea);
    if (areaProblem.isEmpty() && c.airMode)
        areaProblem = areaRefusal(Area::Outlet, s.F0, entry, in.outletArea);
    if (!areaProblem.isEmpty())
        return refuse(kInputTitle, areaProblem);

    auto value = [&](Input i) { return ish[int(i)]; };
    // The excess temperature is a difference of two inputs that each fit.
    const double dt0 = value(Input::T0) - value(Input::Toz);
    if (!fitsSingle(dt0))
        return refuse(kInputTitle,
                      tooLarge("t0 − tоз", w.control(groups::inputBox(Input::T0)).text));
    const double flow = c.airMode ? value(Input::L0) / 3600.0 : flowBS / 3600.0;
    c.shownLoss = numbers::roundHalfEven(airdist::pressureLoss(s, flow), 0);
    if (!fitsSingle(c.shownLoss))
        return refuse(kInputTitle, "Потери давления при этих исходных данных не вычисляются "
                                   "(получается слишком большое число). Проверьте расход L0 и "
                                   "размеры воздухораспределителя.");

    airdist::StageInput& base = c.base;
    base.a = float(value(Input::A));
    base.b = float(value(Input::B));
    base.h = float(value(Input::H));
    base.h0 = float(value(Input::H0));
    base.hoz = float(value(Input::Hoz));
    base.L0 = float(value(Input::L0) / 3600.0);
    base.Toz = float(value(Input::Toz) + 273.0);
    base.dt0 = float(dt0);
    base.JetX = air.JetX;
    base.Xotr = air.Xotr;
    base.F0 = s.F0;
    base.m = s.m;
    base.n = 0.85 * s.m;
    base.g = 9.81;
    base.Alfa = value(Input::Alfa) * double(sel.Pi) / 180.0;
    base.dP = c.shownLoss;
    base.Pi = sel.Pi;
    base.isothermal = w.control(ctl::Chk_Iztrm).checked;
    c.moduleStateRead = true;
    if (!c.airMode)
        return c;

    c.stage = stage(w, base);
    if (const std::optional<QString> no = stageRefusal(c.stage))
        return refuse(QString("Схема ") + airdist::info(c.scheme).letter, *no);
    return c;
}

namespace {

void keepModuleState(Window& w, const Calculation& c)
{
    AirState& air = w.state().air;
    air.Ish_a = c.base.a;
    air.Ish_b = c.base.b;
    air.Ish_h = c.base.h;
    air.Ish_h0 = c.base.h0;
    air.Ish_hoz = c.base.hoz;
    air.Ish_Toz = c.base.Toz;
    air.Ish_dt0 = c.base.dt0;
    air.ResultNote = "";
}

} // namespace

void apply(Window& w, const Calculation& c)
{
    keepModuleState(w, c);
    if (c.airMode) {
        applyStage(w, c.scheme, c.stage);
    } else {
        AirResult r;
        r.airMode = false;
        r.loss = Shown{c.shownLoss, numbers::show(c.shownLoss, 0)};
        w.setText(groups::kLossOnlyResult, r.loss.text);
        w.state().airResult = r;
    }
    closingStage(w);
}

bool run(Window& w)
{
    const statusline::Run status(w);
    isothermalSwitch(w);
    const Calculation c = calculate(w);
    if (c.refusal) {
        // A stage that refuses has the module state of its run kept.
        if (c.moduleStateRead)
            keepModuleState(w, c);
        statusline::refusal(w, c.refusal->title, c.refusal->text, c.refusal->field);
        w.message(c.refusal->title, c.refusal->text);
        return false;
    }
    apply(w, c);
    return true;
}

} // namespace vindral::airrun

// The run of "Считай!": inputs, supply parameters, the selected scheme's
// stage, then the closing stage with the journal row.
#include "airrun/airrun.h"

#include "airdist/supply.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/numbers.h"
#include "form/panels.h"
#include "selection/selection.h"

#include <cmath>
#include <limits>

namespace vindral::airrun {

using airdist::Input;

namespace {

const QString kInputTitle = QStringLiteral("Исходные данные");

QString notANumber(const QString& shownName, const QString& text)
{
    return QString("Значение «%1» не является числом: «%2». Введите число; десятичный "
                   "разделитель — %3.")
        .arg(shownName, text, numbers::decimalSeparatorName());
}

QString tooLarge(const QString& shownName, const QString& text)
{
    return QString("Значение «%1» слишком велико по модулю для расчета: «%2».")
        .arg(shownName, text);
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
// not give one refuses the run with a message; any other reads as 0.
bool readBox(Window& w, const QString& box, const QString& shownName, bool required, double* value)
{
    const QString text = w.control(box).text;
    const auto v = numbers::readRegional(text);
    *value = 0;
    if (!v) {
        if (required)
            w.message(kInputTitle, notANumber(shownName, text));
        return !required;
    }
    if (!fitsSingle(*v)) {
        if (required)
            w.message(kInputTitle, tooLarge(shownName, text));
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

bool run(Window& w)
{
    const SelectionState& sel = w.state().selection;
    AirState& air = w.state().air;

    // Isothermal switch, the first step: equal texts, character for character.
    // A run refused below still leaves the box ticked.
    const QString toz = w.control(groups::inputBox(Input::Toz)).text;
    if (w.control(groups::inputBox(Input::T0)).text == toz)
        w.setChecked("Chk_Iztrm", true);

    if (!sel.modelChosen || sel.ModelIndex <= 0) {
        w.message(kInputTitle, "Воздухораспределитель не выбран. Выберите тип, модель и "
                               "типоразмер воздухораспределителя.");
        return false;
    }
    const bool airMode = sel.SchemesOffered == 1.0f;
    airdist::Scheme scheme = airdist::Scheme::A;
    Stage stage = nullptr;
    if (airMode) {
        const std::optional<airdist::Scheme> selected = selectedScheme(w);
        if (!selected) {
            w.message(kInputTitle, "Схема подачи воздуха не выбрана. Выберите схему.");
            return false;
        }
        scheme = *selected;
        stage = stageOf(scheme);
        if (!stage) {
            const QString letter = airdist::info(scheme).letter;
            w.message("Схема " + letter,
                      "Расчет по схеме " + letter + " в этой версии программы не выполняется.");
            return false;
        }
    }
    const SizeEntry entry = sizeEntry(w.catalog(), sel.ModelIndex);
    if (entry == SizeEntry::List && w.control("Cmb_Tprzmr").selected < 0) {
        w.message(kInputTitle, "Типоразмер не выбран. Выберите типоразмер воздухораспределителя "
                               "из списка.");
        return false;
    }

    // Every input the run uses must be a number the calculation can hold; the
    // others read as 0. Hidden temperatures still count: the isothermal box
    // may hide texts that differ.
    double ish[airdist::kInputCount] = {};
    for (int i = 0; i < airdist::kInputCount; ++i) {
        const groups::SchemeInput& in = groups::kSchemeInputs[i];
        const bool temperature = Input(i) == Input::Toz || Input(i) == Input::T0;
        const bool required = airMode && (w.control(in.group.box).visible || temperature);
        if (!readBox(w, in.group.box, in.shownName, required, &ish[i]))
            return false;
    }
    double flowBS = 0;
    if (!readBox(w, groups::kLossOnlyFlow, "L0", !airMode, &flowBS))
        return false;

    airdist::SupplyInput in = supplyInput(w, entry);
    if (entry == SizeEntry::WidthHeight && (!readBox(w, groups::kSizeA, "A", true, &in.sizeA) ||
                                            !readBox(w, groups::kSizeB, "B", true, &in.sizeB)))
        return false;
    if (entry == SizeEntry::Length) {
        if (!readBox(w, groups::kLength, "Длина", true, &in.length))
            return false;
        if (!airdist::lengthFits(in.length, in.halfSections)) {
            w.message(kInputTitle, tooLarge("Длина", w.control(groups::kLength).text));
            return false;
        }
    }
    const airdist::Supply s = airdist::computeSupply(in);
    // The pressure-loss-only mode needs only the reference area.
    QString areaProblem = areaRefusal(Area::Reference, s.FdP, entry, in.refArea);
    if (areaProblem.isEmpty() && airMode)
        areaProblem = areaRefusal(Area::Outlet, s.F0, entry, in.outletArea);
    if (!areaProblem.isEmpty()) {
        w.message(kInputTitle, areaProblem);
        return false;
    }

    auto value = [&](Input i) { return ish[int(i)]; };
    // The excess temperature is a difference of two inputs that each fit.
    const double dt0 = value(Input::T0) - value(Input::Toz);
    if (!fitsSingle(dt0)) {
        w.message(kInputTitle, tooLarge("t0 − tоз", w.control(groups::inputBox(Input::T0)).text));
        return false;
    }
    const double flow = airMode ? value(Input::L0) / 3600.0 : flowBS / 3600.0;
    const double shownLoss = numbers::roundHalfEven(airdist::pressureLoss(s, flow), 0);
    if (!std::isfinite(shownLoss)) {
        w.message(kInputTitle, "Потери давления при этих исходных данных не вычисляются "
                               "(получается бесконечно большое число). Проверьте расход L0 и "
                               "размеры воздухораспределителя.");
        return false;
    }

    air.Ish_a = float(value(Input::A));
    air.Ish_b = float(value(Input::B));
    air.Ish_h = float(value(Input::H));
    air.Ish_h0 = float(value(Input::H0));
    air.Ish_hoz = float(value(Input::Hoz));
    air.Ish_L0 = float(value(Input::L0) / 3600.0);
    air.Ish_Toz = float(value(Input::Toz) + 273.0);
    air.Ish_dt0 = float(dt0);
    air.ResultNote = "";

    if (!airMode) {
        w.setText(groups::kLossOnlyResult, numbers::show(shownLoss, 0));
        closingStage(w);
        return true;
    }

    airdist::StageInput base;
    base.a = air.Ish_a;
    base.b = air.Ish_b;
    base.h = air.Ish_h;
    base.h0 = air.Ish_h0;
    base.hoz = air.Ish_hoz;
    base.L0 = air.Ish_L0;
    base.Toz = air.Ish_Toz;
    base.dt0 = air.Ish_dt0;
    base.JetX = air.JetX;
    base.Xotr = air.Xotr;
    base.F0 = s.F0;
    base.m = s.m;
    base.n = 0.85 * s.m;
    base.g = 9.81;
    base.Alfa = value(Input::Alfa) * double(sel.Pi) / 180.0;
    base.dP = shownLoss;
    base.Pi = sel.Pi;
    base.isothermal = w.control("Chk_Iztrm").checked;
    if (!applyStage(w, scheme, stage(w, base)))
        return false;
    closingStage(w);
    return true;
}

} // namespace vindral::airrun

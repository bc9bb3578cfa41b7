// The run of "Считай!": inputs, supply parameters, the selected scheme's
// stage, then the closing stage with the journal row.
#include "airdist/stage.h"
#include "airdist/supply.h"
#include "form/form.h"
#include "form/numbers.h"
#include "form/schemes.h"
#include "journal/journal.h"

#include <cmath>
#include <limits>

namespace vindral {

namespace {

const QString kInputTitle = QStringLiteral("Исходные данные");

struct InputBox {
    const char* box;
    const char* shownName; // as the window labels it
};

// The order is relied on: runAirCalculation reads row i into ish[i], takes the flow from ish[6]
// and the temperatures from ish[7] and ish[8], and treats indexes from 7 up as temperatures.
// Moving a row means changing those indexes too.
const InputBox kSchemeInputs[] = {
    {"TxtBx_Ish_a", "a"},   {"TxtBx_Ish_b", "b"},     {"TxtBx_Ish_h", "h"},
    {"TxtBx_Ish_h0", "h0"}, {"TxtBx_Ish_hoz", "hоз"}, {"TxtBx_Ish_alfa", "α"},
    {"TxtBx_Ish_L", "L0"},  {"TxtBx_Ish_t", "tоз"},   {"TxtBx_Ish_t0", "t0"},
};

QString notANumber(const QString& shownName, const QString& text)
{
    // The three-argument arg() fills the places in one pass, so a typed text that itself holds
    // "%3" is shown as typed; chained calls would substitute into it.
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
    // NaN and infinities fail the first test, so false covers them as well as finite values beyond
    // about 3.4e38.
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
    // Infinity and NaN are sorted out first, because the messages below speak of an area that is
    // zero or negative.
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
        // Without a positive area per section no length can help, so the model is blamed;
        // otherwise the typed length is.
        if (!(catalogValue > 0))
            return name + " одной секции в каталоге не больше нуля. Расчет для этой модели "
                          "невозможен.";
        return name + " получается нулевой или отрицательной. Проверьте длину.";
    }
    return {};
}

airdist::Series seriesOf(const QString& model)
{
    // right(3) gives the whole text when it is shorter than three characters, and that ends as
    // Other. The comparison is exact, case included.
    const QString last = model.right(3);
    if (last == "ЗУТ")
        return airdist::Series::ZUT;
    if (last == "ЗМТ")
        return airdist::Series::ZMT;
    if (last == "ЗФТ")
        return airdist::Series::ZFT;
    return airdist::Series::Other;
}

// The scheme stages, in the order А, Б, В, Г, Д, Ж. Each gathers what its
// pure calculation needs beyond the common module state.
struct SchemeStage {
    const char* letter;
    airdist::StageOutput (*run)(const Form& form, const airdist::StageInput& base);
};

// The lambdas capture nothing, so they convert to plain function pointers. A scheme is found by
// its letter, not by its position.
const SchemeStage kStages[] = {
    {"А",
     [](const Form& f, const airdist::StageInput& base) {
         airdist::SchemeAInput in;
         // Assigning through a base reference fills the common part in one step; the fields set
         // after it are scheme А's own, taken from the catalog and the form.
         static_cast<airdist::StageInput&>(in) = base;
         in.velCoefFlat = f.catalog().real(10, f.SizeIndex, f.ModelIndex);
         in.jetForm1 = f.effectiveSelection().rawJetForm == 1;
         in.slotLengthMm = numbers::readLeading(f.control("TxtBx_Dlina").text);
         return airdist::schemeA(in);
     }},
};

// Null means that no row has this letter; the caller must test for it before using run.
const SchemeStage* schemeStage(const QString& letter)
{
    for (const SchemeStage& s : kStages)
        if (letter == s.letter)
            return &s;
    return nullptr;
}

} // namespace

// Works in two halves. Up to the pressure-loss check it reads and tests into local variables, so a
// refusal there leaves the Ish_ fields as they were. After it the module state is overwritten, the
// scheme's stage runs, its results go to the window, and closingStage reads them back for the
// journal.
void Form::runAirCalculation()
{
    // Isothermal switch, the first step: equal texts, character for character.
    // A run refused below still leaves the box ticked.
    if (control("TxtBx_Ish_t0").text == control("TxtBx_Ish_t").text)
        setChecked("Chk_Iztrm", true);

    // Model index 0 counts as no model, so the catalog reads below get an index of at least 1.
    if (!modelIsChosen_ || ModelIndex <= 0) {
        message(kInputTitle, "Воздухораспределитель не выбран. Выберите тип, модель и "
                             "типоразмер воздухораспределителя.");
        return;
    }
    // With any other value the run is the pressure-loss-only mode: it needs no scheme, takes the
    // flow from TxtBx_L_BS and skips the stage.
    const bool airMode = SchemesOffered == 1.0f;
    const QString scheme = airMode ? selectedScheme() : QString();
    if (airMode && scheme.isEmpty()) {
        message(kInputTitle, "Схема подачи воздуха не выбрана. Выберите схему.");
        return;
    }
    // Looked up before the numbers are read, so a scheme without a stage is reported ahead of any
    // complaint about an input.
    const SchemeStage* stage = airMode ? schemeStage(scheme) : nullptr;
    if (airMode && !stage) {
        message("Схема " + scheme,
                "Расчет по схеме " + scheme + " в этой версии программы не выполняется.");
        return;
    }

    const SizeEntry entry = sizeEntry();
    // A negative index means nothing is selected. The other two ways of entry take the size from
    // text boxes, which are checked further down.
    if (entry == SizeEntry::List && control("Cmb_Tprzmr").selected < 0) {
        message(kInputTitle, "Типоразмер не выбран. Выберите типоразмер воздухораспределителя "
                             "из списка.");
        return;
    }

    // Every input the run uses must be a number that the calculation can
    // hold; the others read as 0.
    auto read = [this](const QString& box, const QString& shownName, bool required,
                       double* value) -> bool {
        // False means that a message has already been shown and the caller just returns. An input
        // that is not required cannot stop the run: unreadable or too large, it becomes 0.
        const QString text = control(box).text;
        const auto v = numbers::readRegional(text);
        if (!v && required) {
            message(kInputTitle, notANumber(shownName, text));
            return false;
        }
        if (v && !fitsSingle(*v)) {
            if (required) {
                message(kInputTitle, tooLarge(shownName, text));
                return false;
            }
            *value = 0;
            return true;
        }
        *value = v.value_or(0.0);
        return true;
    };
    double ish[9] = {};
    for (int i = 0; i < 9; ++i) {
        const QString box = kSchemeInputs[i].box;
        const bool temperature = i >= 7;
        // A hidden geometry box may hold anything, as it then reads as 0. The two temperatures are
        // required in air mode even when hidden, since dt0 and Ish_Toz are formed from them.
        const bool required = airMode && (control(box).visible || temperature);
        if (!read(box, kSchemeInputs[i].shownName, required, &ish[i]))
            return;
    }
    double flowBS = 0;
    if (!read("TxtBx_L_BS", "L0", !airMode, &flowBS))
        return;

    double A = 0, B = 0, length = 0;
    // The short circuit stops at the first bad box, so A and B together give one message at most.
    if (entry == SizeEntry::WidthHeight &&
        (!read("TxtBx_A", "A", true, &A) || !read("TxtBx_B", "B", true, &B)))
        return;
    if (entry == SizeEntry::Length && !read("TxtBx_Dlina", "Длина", true, &length))
        return;

    const int r = SizeIndex, m = ModelIndex;
    const Catalog& c = catalog_;
    const QString modelName = c.modelText(1, m);
    const EffectiveSelection sel = effectiveSelection();
    airdist::SupplyInput in;
    in.entry = entry;
    in.sizeA = A;
    in.sizeB = B;
    in.length = length;
    // The series is looked for in characters 2 to 4 of the model name; the first character is
    // skipped.
    in.halfSections = modelName.mid(1, 3) == "ЗУК";
    // Tested before computeSupply gets the length. The limit depends on the section size, so a
    // number that fits single precision can still be refused here.
    if (entry == SizeEntry::Length && !airdist::lengthFits(length, in.halfSections)) {
        message(kInputTitle, tooLarge("Длина", control("TxtBx_Dlina").text));
        return;
    }
    in.series = seriesOf(modelName);
    in.outletArea = c.real(5, r, m);
    in.refArea = c.real(6, r, m);
    // One column for each of four jet forms. The two loss coefficients follow the velocity
    // coefficient directly, as in 69, 70, 71, except in the first form: 9, 11, 12. Field 10 in
    // that gap is the flat coefficient that scheme А reads.
    const int velField[4] = {9, 69, 128, 187}, noBox[4] = {11, 70, 129, 188},
              withBox[4] = {12, 71, 130, 189}, flowField[5] = {246, 255, 264, 273, 282};
    for (int p = 0; p < 4; ++p) {
        in.velCoef[p] = c.real(velField[p], r, m);
        in.zetaNoBox[p] = c.real(noBox[p], r, m);
        in.zetaBox[p] = c.real(withBox[p], r, m);
        // Each regulator position q has a run of four fields, one for each jet form: q = 2 and p =
        // 3 read field 264 + 3 = 267.
        for (int q = 0; q < 5; ++q)
            in.flowRegFactor[q][p] = c.real(flowField[q] + p, r, m);
    }
    in.noFlowRegulator = c.text(245, r, m) == "n";
    in.flowReg = sel.flowReg;
    // 0 stands for a jet form that is not on show, while rawJetForm is passed on unfiltered.
    in.jetForm = sel.jetFormShown ? sel.jetForm : 0;
    in.rawJetForm = sel.rawJetForm;
    in.box = sel.box;
    const airdist::Supply s = airdist::computeSupply(in);
    // The pressure-loss-only mode needs only the reference area.
    QString areaProblem = areaRefusal(Area::Reference, s.FdP, entry, in.refArea);
    if (areaProblem.isEmpty() && airMode)
        areaProblem = areaRefusal(Area::Outlet, s.F0, entry, in.outletArea);
    if (!areaProblem.isEmpty()) {
        message(kInputTitle, areaProblem);
        return;
    }

    // The excess temperature is a difference of two inputs that each fit.
    const double dt0 = ish[8] - ish[7];
    // Two numbers that fit can still differ by more than single precision holds: 3e38 − (−3e38) =
    // 6e38. The sign matters later: t0 = 18 with tоз = 24 gives −6, a cooled jet.
    if (!fitsSingle(dt0)) {
        message(kInputTitle, tooLarge("t0 − tоз", control("TxtBx_Ish_t0").text));
        return;
    }
    // The typed flow is per hour and the formulas take it per second: 1800 becomes 0.5.
    const double flow = airMode ? ish[6] / 3600.0 : flowBS / 3600.0;
    // Rounded to a whole number here, so the stage receives the same loss that the window shows. A
    // half goes to the even neighbour: 2.5 gives 2.
    const double shownLoss = numbers::roundHalfEven(airdist::pressureLoss(s, flow), 0);
    if (!std::isfinite(shownLoss)) {
        message(kInputTitle, "Потери давления при этих исходных данных не вычисляются "
                             "(получается бесконечно большое число). Проверьте расход L0 и "
                             "размеры воздухораспределителя.");
        return;
    }

    // The inputs are accepted from here on. Storing them as float rounds them, and the stage is
    // fed from these fields, not from the doubles in ish.
    Ish_a = float(ish[0]);
    Ish_b = float(ish[1]);
    Ish_h = float(ish[2]);
    Ish_h0 = float(ish[3]);
    Ish_hoz = float(ish[4]);
    Ish_L0 = float(ish[6] / 3600.0);
    // Absolute temperature, as the square root and the buoyancy terms of the schemes need it: 24
    // °C becomes 297.
    Ish_Toz = float(ish[7] + 273.0);
    Ish_dt0 = float(dt0);
    // Degrees to radians with the module's own Pi, which is also handed to the stage.
    const double Alfa = ish[5] * double(Pi) / 180.0;
    const double g = 9.81;
    const double n = 0.85 * s.m;
    const double dP =
        airMode ? shownLoss : numbers::roundHalfEven(airdist::pressureLoss(s, Ish_L0), 0);
    // Cleared so that a note from an earlier run does not stay with this one; the stage may set a
    // new one below.
    ResultNote = "";

    if (!airMode) {
        // Must precede closingStage, which takes the loss for the journal row from this box.
        setText("TxtBx_P_BS", numbers::show(shownLoss, 0));
        closingStage();
        return;
    }

    airdist::StageInput base;
    base.a = Ish_a;
    base.b = Ish_b;
    base.h = Ish_h;
    base.h0 = Ish_h0;
    base.hoz = Ish_hoz;
    base.L0 = Ish_L0;
    base.Toz = Ish_Toz;
    base.dt0 = Ish_dt0;
    base.JetX = JetX;
    base.Xotr = Xotr;
    base.F0 = s.F0;
    base.m = s.m;
    base.n = n;
    base.g = g;
    base.Alfa = Alfa;
    base.dP = dP;
    base.Pi = Pi;
    // Read from the box, not from dt0: it may have been ticked by the user or by the comparison of
    // texts at the start.
    base.isothermal = control("Chk_Iztrm").checked;
    const airdist::StageOutput out = stage->run(*this, base);

    // An empty value passes, because a stage may leave a result out; a value that is present must
    // be a real number.
    auto finite = [](const std::optional<double>& v) { return !v || std::isfinite(*v); };
    // Leaves before a result is written, so JetX, Xotr and the result boxes keep their contents
    // and no journal row is added. The Ish_ fields already hold the new inputs.
    if (out.refusal || !finite(out.p) || !finite(out.vx) || !finite(out.dtx) || !finite(out.xotr)) {
        message("Схема " + scheme,
                out.refusal.value_or("Исходные данные не позволяют выполнить расчет по этой "
                                     "схеме. Проверьте размеры и температуры."));
        return;
    }
    JetX = out.JetX;
    Xotr = out.Xotr;
    if (out.xotrCaption)
        setCaption("Lbl_xotr", *out.xotrCaption);
    if (out.xotrTooltip)
        setTooltip("TxtBx_xotr", *out.xotrTooltip);
    if (out.showDistance)
        setGroup("TxtBx_xotr", true);
    // The rounding done here is final for the journal as well, since closingStage copies the box
    // texts: one decimal for distance and temperature, none for loss, two for velocity.
    if (out.xotr)
        setText("TxtBx_xotr", numbers::show(*out.xotr, 1));
    if (out.dtx)
        setText("TxtBx_dtx", numbers::show(*out.dtx, 1));
    if (out.p)
        setText("TxtBx_p", numbers::show(*out.p, 0));
    if (out.vx)
        setText("TxtBx_Vx", numbers::show(*out.vx, 2));
    if (!out.note.isEmpty()) {
        ResultNote = out.note;
        message("Схема " + scheme, out.note);
    }
    closingStage();
}

// Finishes a run in both modes, working from the texts in the window instead of the stage's
// numbers, so that the journal repeats what the user sees. Result boxes must therefore be filled
// before the call, and the corrections here come before the row is built.
void Form::closingStage()
{
    const bool airMode = SchemesOffered == 1.0f;
    // The shown excess temperature never exceeds the supply one.
    const Control& dtx = control("TxtBx_dtx");
    if (!dtx.text.isEmpty() && dtx.visible) {
        // Compared by magnitude, with the sign taken from Ish_dt0: a shown −7.5 with a supply
        // excess of −6 is replaced by −6. A text that is not a number is left alone.
        if (const auto v = numbers::readRegional(dtx.text); v && std::fabs(Ish_dt0) < std::fabs(*v))
            setText("TxtBx_dtx", numbers::show(Ish_dt0, 1));
    }
    // Exact equality works because a float holds this whole number without rounding. The dash
    // replaces the computed loss before the row is built.
    if (catalog_.real(11, SizeIndex, ModelIndex) == 111111.0f)
        setText("TxtBx_p", "-");

    // The visible frame decides where the size comes from; a visible length frame, tested last,
    // overrides both other sources.
    ReportSize = control("Frm_Rzmr").visible
                     ? control("TxtBx_A").text + "х" + control("TxtBx_B").text
                     : control("Cmb_Tprzmr").text;
    if (control("Frm_Dlina").visible)
        ReportSize = control("TxtBx_Dlina").text;
    auto optionCaption = [this](QString& report, const QString& prefix, int count,
                                const QString& frame) {
        // The last checked option wins, and with none checked the earlier text stays. A hidden
        // frame then overrides either with a dash.
        for (int i = 1; i <= count; ++i)
            if (control(prefix + QString::number(i)).checked)
                report = control(prefix + QString::number(i)).caption;
        if (!control(frame).visible)
            report = "-";
    };
    optionCaption(ReportBox, "Opt_KSD", 3, "Frm_KSD");
    optionCaption(ReportJetForm, "Opt_RegForm", 4, "Frm_RegForm");
    optionCaption(ReportFlowReg, "Opt_RegRash", 5, "Frm_RegRash");

    if (airMode) {
        for (const SchemeInfo& scheme : kSchemes)
            if (control(scheme.option).checked) {
                ReportScheme = scheme.letter;
                ReportSchemePicture = scheme.picture;
                // Compares the texts, not the values, so "3" and "3,0" do not count as a device at
                // the ceiling.
                if (ReportScheme == "Д" &&
                    control("TxtBx_Ish_h").text == control("TxtBx_Ish_h0").text)
                    ReportSchemePicture = kCeilingSchemeDPicture;
            }
    } else {
        ReportScheme = "-";
    }

    auto shownText = [this](const char* box) {
        return control(box).visible ? control(box).text : QStringLiteral("-");
    };
    QStringList cols;
    // The order of the 19 columns is the contract with airRow: seven here, eight inputs, four
    // results. Hidden inputs still take a column, as a dash, so later ones do not shift.
    cols << control("Cmb_VidVR").text << ReportSize << ReportBox << ReportJetForm << ReportFlowReg
         << (airMode ? control("TxtBx_Ish_L").text : control("TxtBx_L_BS").text) << ReportScheme;
    for (const char* box : {"TxtBx_Ish_a", "TxtBx_Ish_b", "TxtBx_Ish_h", "TxtBx_Ish_h0",
                            "TxtBx_Ish_hoz", "TxtBx_Ish_alfa", "TxtBx_Ish_t", "TxtBx_Ish_t0"})
        cols << shownText(box);
    cols << (airMode ? control("TxtBx_p").text : control("TxtBx_P_BS").text)
         << (airMode ? control("TxtBx_Vx").text : QStringLiteral("-")) << shownText("TxtBx_dtx")
         << shownText("TxtBx_xotr");

    journal::appendAirRow(*this, journal::airRow(cols));
}

} // namespace vindral

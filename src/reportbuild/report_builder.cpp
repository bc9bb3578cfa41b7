#include "reportbuild/report_builder.h"

#include "acousticrun/chart.h"
#include "catalog/layout.h"
#include "form/groups.h"
#include "form/names.h"
#include "normcheck/normcheck.h"

namespace vindral::reportbuild {

using airdist::Input;
using groups::Result;

namespace {

// Paragraphs as typing into a word processor makes them: each takes the
// format in force when it is written, and the format changes only where the
// report sets it. So the empty line and the picture after the title keep the
// title's format, and everything after the device line is 14 pt regular
// until the result heading.
class Typist {
public:
    explicit Typist(ReportDocument& doc) : doc_(doc) {}

    void font(int size, bool bold, bool underline)
    {
        format_.size = size;
        format_.bold = bold;
        format_.underline = underline;
    }
    void align(ReportAlign a) { format_.align = a; }
    void regular()
    {
        font(14, false, false);
        align(ReportAlign::Left);
    }
    void line(const QString& text) { next().text = text; }
    void picture(const QString& file) { next().picture = file; }
    void plot(const airdist::Plot& plot) { next().plot = plot; }
    void chart(const OctaveChart& chart) { next().chart = chart; }

private:
    // A new paragraph in the current format, at the end of the body.
    ReportParagraph& next() { return doc_.paragraphs.emplace_back(format_); }
    ReportDocument& doc_;
    ReportParagraph format_;
};

struct InputLine {
    Input input;
    const char* label;
    const char* unit;
};

// The inputs of the scheme panels in report order; the flow is always listed.
const InputLine kInputLines[] = {
    {Input::A, "Длина модуля помещения a = ", " м"},
    {Input::B, "Ширина модуля помещения b = ", " м"},
    {Input::H, "Высота помещения h = ", " м"},
    {Input::H0, "Высота установки воздухораспределителя h0 = ", " м"},
    {Input::Hoz, "Высота обслуживаемой зоны hоз = ", " м"},
    {Input::Alfa, "Угол наклона приточной струи альфа = ", " °"},
    {Input::L0, "Объемный расход приточного воздуха L0 = ", " м3/ч"},
    {Input::Toz, "Температура обслуживаемой зоны tоз = ", " °C"},
    {Input::T0, "Температура приточного воздуха t0 = ", " °C"},
};

const char* const kBandLines[8] = {
    "Lp(63 Гц) = ",    "Lp(125 Гц) = ",   "Lp(250 Гц) = ",   "Lp(500 Гц) = ",
    "Lp(1000  Гц) = ", "Lp(2000  Гц) = ", "Lp(4000  Гц) = ", "Lp(8000  Гц) = "};

// While the norm check is on, the report ends with its section: every
// checked result with its verdict and limit, each group of results followed
// by the source of its limits.
void normSection(Typist& t, const Window& w)
{
    const normcheck::Evaluation e = normcheck::evaluate(w);
    if (!e.on)
        return;
    t.line(QString());
    t.font(16, false, true);
    t.align(ReportAlign::Center);
    t.line(normcheck::kTitle);
    t.regular();
    if (e.items.empty())
        t.line("Результатов для проверки нет.");
    for (size_t i = 0; i < e.items.size(); ++i) {
        const normcheck::Item& it = e.items[i];
        QString line = normcheck::statement(it.quantity, it.value, it.unit, it.text);
        if (!it.limit.isEmpty())
            line += " (допустимо " + it.limit + " " + it.unit + ")";
        t.line(line);
        const bool groupEnds = i + 1 == e.items.size() || e.items[i + 1].source != it.source;
        if (groupEnds && !it.source.isEmpty())
            t.line("Источник: " + it.source);
    }
}

} // namespace

QStringList configurationLines(const Configuration& c)
{
    QStringList lines;
    if (c.box)
        lines << "Наличие и тип камеры статического давления: " + *c.box;
    if (c.jetForm)
        lines << "Положение регулятора формы струи: " + *c.jetForm;
    if (c.flowReg)
        lines << "Положение регулятора расхода воздуха: " + *c.flowReg;
    return lines;
}

QStringList schemeInputLines(const std::function<QString(Input)>& text,
                             const std::function<bool(Input)>& listed)
{
    QStringList lines;
    for (const InputLine& l : kInputLines)
        if (listed(l.input))
            lines << l.label + text(l.input) + l.unit;
    return lines;
}

QString lossOnlyFlowLine(const QString& flow)
{
    return "Объемный расход приточного воздуха L0 = " + flow + " м3/ч";
}

QStringList airResultLines(const AirResult& air, const QString& note)
{
    QStringList lines;
    lines << "Потери полного давления P = " + air.loss.text + " Па";
    if (!air.velocity.text.isEmpty())
        lines << (air.velocityKind == VelocityKind::ReverseFlow
                      ? "Максимальная скорость воздуха в обратном потоке Vобр = "
                      : "Максимальная скорость приточного воздуха на входе в обслуживаемую "
                        "зону Vx = ") +
                     air.velocity.text + " м/с";
    if (air.dtxShown && !air.dtx.text.isEmpty())
        lines << "Избыточная температура приточного воздуха на входе в обслуживаемую зону dtx = " +
                     air.dtx.text + " °C";
    if (air.distanceShown)
        lines << (air.distanceKind == DistanceKind::Separation
                      ? "Расстояние до отрыва приточной струи от потолка Xотр = "
                      : "Расстояние от начала модуля до точки внедрения приточной струи в "
                        "обслуживаемую зону Xв = ") +
                     air.distance.text + " м";
    if (!note.isEmpty())
        lines << note;
    return lines;
}

QStringList levelLines(const AcousticResult& sound)
{
    QStringList lines;
    for (int band = 0; band < 8; ++band)
        lines << kBandLines[band] + sound.levels[size_t(band)].text + " дБ";
    lines << "Уровень звукового давления, скорректированный по кривой А:";
    lines << "Lp(А) = " + sound.levels[8].text + " дБ(А)";
    return lines;
}

ReportDocument buildReport(const Window& w, const Inputs* saved)
{
    const ModuleState& state = w.state();
    const ReportTexts& r = state.report;
    auto text = [&w](const char* name) { return w.control(name).text; };
    auto shown = [&w](const char* name) { return w.control(name).visible; };

    // The inputs as the user typed them: the report is of this window.
    auto typed = [&w, saved](Input i) {
        return saved ? shownValue(saved->schemeInputs[size_t(i)], decimalsOf(i))
                     : w.control(groups::inputBox(i)).text;
    };

    ReportDocument doc;
    doc.title = text(ctl::Txt_Titl);
    doc.headerPicture = kReportHeaderPicture;
    Typist t(doc);

    t.regular();
    t.line(QString());
    t.font(16, true, true);
    t.align(ReportAlign::Center);
    t.line(doc.title);
    t.line(QString());
    t.picture("jpg/" + w.catalog().text(layout::kPictureName, 1, state.selection.ModelIndex) +
              ".jpg");

    t.regular();
    t.line("Воздухораспределитель: " + text(ctl::Cmb_VidVR) + " " + r.ReportSize);
    Configuration c;
    if (shown(ctl::Frm_KSD))
        c.box = r.ReportBox;
    if (shown(ctl::Frm_RegForm))
        c.jetForm = r.ReportJetForm;
    if (shown(ctl::Frm_RegRash))
        c.flowReg = r.ReportFlowReg;
    for (const QString& l : configurationLines(c))
        t.line(l);

    if (state.selection.SchemesOffered == 0) {
        t.line(lossOnlyFlowLine(saved ? shownValue(saved->lossOnlyFlow, kFlowDecimals)
                                      : text(groups::kLossOnlyFlow)));
        t.font(16, false, true);
        t.align(ReportAlign::Center);
        t.line("Результаты расчета");
        t.regular();
        t.line("Потери полного давления P = " +
               (state.airResult ? state.airResult->loss.text : QString()) + " Па");
        normSection(t, w);
        return doc;
    }

    t.line(QString());
    t.align(ReportAlign::Center);
    t.line("Схема " + r.ReportScheme);
    t.picture("jpg/" + r.ReportSchemePicture);
    // The trajectory the window draws over the scheme picture of scheme Б.
    if (shown("PicBx_Gr") && w.plot())
        t.plot(*w.plot());

    t.regular();
    const auto listed = [&](Input i) { return i == Input::L0 || shown(groups::inputBox(i)); };
    for (const QString& l : schemeInputLines(typed, listed))
        t.line(l);
    if (w.control(ctl::Chk_Iztrm).checked)
        t.line("Изотермическая струя");

    const std::optional<AcousticResult>& sound = state.acousticResult;
    const bool acoustics =
        sound && !sound->levels[8].text.isEmpty() && sound->levels[8].text != "-";
    if (acoustics) {
        t.line(QString());
        t.line("Размеры помещения: " + text(ctl::TxtBx_Rzmr1) + " x " + text(ctl::TxtBx_Rzmr2) +
               " x " + text(ctl::TxtBx_Rzmr3) + " м");
        t.line("Тип помещения: " + text(groups::kRoomType));
        t.line("Количество всех воздухораспределителей в помещении: " + text(ctl::TxtBx_NVR));
        t.line("Количество ближайших к расчетной точке ВР, расстояние до которых Ri <= 5Rmin "
               "(Rmin - расстояние до ближайшего ВР): " +
               QString::number(state.acoustic.CommaCount + 1));
        t.line("Расстояния до ближайших к расчетной точке ВР: " + text(ctl::TxtBx_SpskR) + " м");
    }

    t.line(QString());
    t.font(16, false, true);
    t.align(ReportAlign::Center);
    t.line("Результаты расчета");

    t.regular();
    for (const QString& l :
         airResultLines(state.airResult.value_or(AirResult{}), state.air.ResultNote))
        t.line(l);

    if (acoustics) {
        t.line(QString());
        t.line(kLevelsHeading);
        if (const auto chart = acousticrun::octaveChart(w)) {
            t.align(ReportAlign::Center);
            t.chart(*chart);
            t.regular();
        }
        for (const QString& l : levelLines(*sound))
            t.line(l);
    }
    normSection(t, w);
    return doc;
}

} // namespace vindral::reportbuild

/*
 * Turns the values of one calculation into the paragraphs of a report, in a single pass from the
 * title to the norm section. buildReport drives a Typist, which appends to the document and
 * carries the format from one paragraph to the next, so the order of its calls decides the look as
 * well as the text. Much of the wording comes from helpers that return plain lines and know
 * nothing of formats. Flags in ReportInputs choose the sections: without airMode the report ends
 * early, and the acoustic part appears when a dB(A) level was given.
 */
#include "reportbuild/report_builder.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "form/names.h"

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

    // Leaves the alignment as it is, so a heading needs both font and align, while regular resets
    // the two together.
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
    // Held by reference: the document has to outlive the Typist.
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

// The index is that of the band in AcousticResult::levels, where the dB(A) level follows at 8.
const char* const kBandLines[8] = {
    "Lp(63 Гц) = ",    "Lp(125 Гц) = ",   "Lp(250 Гц) = ",   "Lp(500 Гц) = ",
    "Lp(1000  Гц) = ", "Lp(2000  Гц) = ", "Lp(4000  Гц) = ", "Lp(8000  Гц) = "};

// While the norm check is on, the report ends with its section: every
// checked result with its verdict and limit, each group of results followed
// by the source of its limits.
void normSection(Typist& t, const verdicts::Evaluation& e)
{
    if (!e.on)
        return;
    // This spacer still has the caller's format, so callers bring the Typist back to regular
    // before the section.
    t.line(QString());
    t.font(16, false, true);
    t.align(ReportAlign::Center);
    t.line(verdicts::kTitle);
    t.regular();
    if (e.items.empty())
        t.line("Результатов для проверки нет.");
    for (size_t i = 0; i < e.items.size(); ++i) {
        const verdicts::Item& it = e.items[i];
        QString line = verdicts::statement(it.quantity, it.value, it.unit, it.text);
        if (!it.limit.isEmpty())
            line += " (допустимо " + it.limit + " " + it.unit + ")";
        t.line(line);
        // A source is printed once, after the last of the neighbouring items that share it:
        // sources X, X, Y give a line after the second and the third item. The test for the last
        // item comes first and keeps items[i + 1] in range.
        const bool groupEnds = i + 1 == e.items.size() || e.items[i + 1].source != it.source;
        if (groupEnds && !it.source.isEmpty())
            t.line("Источник: " + it.source);
    }
}

} // namespace

// A value that is set but empty still gives its line; an unset one drops it.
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

// The table sets the order and `listed` only filters; `text` is called just for the inputs that
// pass.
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
    // Here the flag alone decides, whereas the velocity and dtx lines also need a text that is not
    // empty.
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

std::optional<OctaveChart> octaveChart(const AcousticResult& sound,
                                       const verdicts::Evaluation& norm)
{
    OctaveChart chart;
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        chart.texts[i] = sound.levels[size_t(i)].text;
        chart.levels[i] = sound.levels[size_t(i)].value; // "<10", "-" and "" have none
    }
    // A run gave levels when it shows dB(A).
    const QString dBA = chart.texts[OctaveChart::kLevels - 1];
    // A text such as "<10" passes this test though it has no number, so a chart can come out with
    // no dB(A) value in its levels.
    if (dBA.isEmpty() || dBA == "-")
        return std::nullopt;
    // Without noise limits, or with the check off, chart.limits stays unset. The bands fill the
    // slots from 0 and dBA takes the last one, the same layout as the levels.
    if (norm.on && norm.noise) {
        std::array<double, OctaveChart::kLevels> limits{};
        for (int i = 0; i < OctaveChart::kLevels - 1; ++i)
            limits[size_t(i)] = norm.noise->bands[size_t(i)];
        limits[OctaveChart::kLevels - 1] = norm.noise->dBA;
        chart.limits = limits;
    }
    return chart;
}

ReportDocument buildReport(const ReportInputs& r)
{
    ReportDocument doc;
    doc.title = r.title;
    doc.headerPicture = kReportHeaderPicture;
    Typist t(doc);

    t.regular();
    t.line(QString());
    t.font(16, true, true);
    t.align(ReportAlign::Center);
    t.line(doc.title);
    t.line(QString());
    t.picture(r.devicePicture);

    t.regular();
    t.line("Воздухораспределитель: " + r.model + " " + r.sizeWording);
    // The frame flags decide, not the captions: a caption still held for a hidden frame stays out
    // of the report.
    Configuration c;
    if (r.boxFrame)
        c.box = r.box;
    if (r.jetFormFrame)
        c.jetForm = r.jetForm;
    if (r.flowRegFrame)
        c.flowReg = r.flowReg;
    for (const QString& l : configurationLines(c))
        t.line(l);

    // The loss-only report is the flow, the loss and the norm section. It returns here, so the
    // scheme, the acoustics and the chart are left out even when r holds them. Without an air
    // result the loss line is printed with no value.
    if (!r.airMode) {
        t.line(lossOnlyFlowLine(r.lossOnlyFlow));
        t.font(16, false, true);
        t.align(ReportAlign::Center);
        t.line("Результаты расчета");
        t.regular();
        t.line("Потери полного давления P = " + (r.air ? r.air->loss.text : QString()) + " Па");
        normSection(t, r.norm);
        return doc;
    }

    t.line(QString());
    // Only the alignment changes, so the scheme caption and the pictures are centred but stay 14
    // pt regular.
    t.align(ReportAlign::Center);
    t.line("Схема " + r.scheme);
    t.picture("jpg/" + r.schemePicture);
    // The trajectory the window draws over the scheme picture of scheme Б.
    if (r.plot)
        t.plot(*r.plot);

    t.regular();
    // L0 is listed even when inputShown says its box is hidden. inputShown and typed are both
    // indexed by the Input value, so whoever fills ReportInputs has to index them the same way.
    const auto listed = [&](Input i) { return i == Input::L0 || r.inputShown[size_t(i)]; };
    const auto typed = [&](Input i) { return r.typed[size_t(i)]; };
    for (const QString& l : schemeInputLines(typed, listed))
        t.line(l);
    if (r.isothermal)
        t.line("Изотермическая струя");

    const std::optional<AcousticResult>& sound = r.sound;
    // The same test as in octaveChart: a dB(A) text that is neither empty nor "-". It also guards
    // the uses of sound in both acoustic blocks below.
    const bool acoustics =
        sound && !sound->levels[8].text.isEmpty() && sound->levels[8].text != "-";
    if (acoustics) {
        t.line(QString());
        t.line("Размеры помещения: " + r.roomA + " x " + r.roomB + " x " + r.roomH + " м");
        t.line("Тип помещения: " + r.roomType);
        t.line("Количество всех воздухораспределителей в помещении: " + r.deviceCount);
        t.line("Количество ближайших к расчетной точке ВР, расстояние до которых Ri <= 5Rmin "
               "(Rmin - расстояние до ближайшего ВР): " +
               QString::number(r.nearDevices));
        t.line("Расстояния до ближайших к расчетной точке ВР: " + r.distances + " м");
    }

    t.line(QString());
    t.font(16, false, true);
    t.align(ReportAlign::Center);
    t.line("Результаты расчета");

    t.regular();
    // A missing air result is replaced by a default one, so the loss line is printed in either
    // case.
    for (const QString& l : airResultLines(r.air.value_or(AirResult{}), r.resultNote))
        t.line(l);

    if (acoustics) {
        t.line(QString());
        t.line(kLevelsHeading);
        if (r.chart) {
            // The centring is for the chart alone; regular() puts the level lines back to the
            // left.
            t.align(ReportAlign::Center);
            t.chart(*r.chart);
            t.regular();
        }
        for (const QString& l : levelLines(*sound))
            t.line(l);
    }
    normSection(t, r.norm);
    return doc;
}

} // namespace vindral::reportbuild

#include "outputs/projectreport.h"

#include "airdist/scheme.h"
#include "catalog/layout.h"
#include "engine/sizewording.h"
#include "files/files.h"
#include "form/numbers.h"
#include "form/reporting.h"
#include "form/settings.h"
#include "outputs/equipment.h"
#include "project/calculation.h"
#include "project/roomnoise.h"
#include "report/docx.h"
#include "report/pdf.h"
#include "report/report_file.h"
#include "reportbuild/report_builder.h"
#include "sizing/charts.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace vindral::outputs {

using airdist::Input;

namespace {

const QString kTitle = QStringLiteral("Отчет по объекту");

ReportParagraph line(const QString& text, int size = 14, bool bold = false,
                     ReportAlign align = ReportAlign::Left)
{
    ReportParagraph p;
    p.text = text;
    p.size = size;
    p.bold = bold;
    p.align = align;
    return p;
}

// Sets the outline level as well as the look, so savedSection rooms and the summary get the same
// heading level as the sections copied from single reports.
ReportParagraph heading(const QString& text, bool newPage)
{
    ReportParagraph p = line(text, 16, true);
    p.heading = 1;
    p.pageBreakBefore = newPage;
    return p;
}

QString deviceText(const project::Group& g, std::optional<airdist::Entry> entry = {})
{
    const Inputs& in = g.inputs;
    if (in.model.isEmpty())
        return QStringLiteral("не выбран");
    const QString size = engine::sizeWording(sizeGiven(in), entry ? entry : sizeEntryOf(in));
    return (in.model + " " + size).trimmed();
}

// Every octave band in a list of quantities said once: «Lp(63–8000 Гц)».
QStringList bandsTogether(QStringList quantities)
{
    const QStringList bands = quantities.filter(QRegularExpression("^Lp\\(\\d+ Гц\\)$"));
    if (bands.size() < norms::kBands)
        return quantities;
    const qsizetype at = quantities.indexOf(bands.first());
    for (const QString& b : bands)
        quantities.removeOne(b);
    quantities.insert(at, QStringLiteral("Lp(63–8000 Гц)"));
    return quantities;
}

// Verdicts in a few words: what exceeded, what was not checked.
QString verdictText(const std::vector<project::Verdict>& verdicts)
{
    QStringList exceeded, unchecked;
    for (const project::Verdict& v : verdicts)
        if (v.outcome == norms::outcomeKey(norms::Outcome::Exceeded))
            exceeded << v.quantity;
        else if (v.outcome == norms::outcomeKey(norms::Outcome::NotChecked))
            unchecked << v.quantity;
    // The check on with no limit for anything: nothing was found within a norm.
    if (verdicts.empty())
        return QStringLiteral("нет норм");
    QStringList parts;
    if (!exceeded.isEmpty())
        parts << QStringLiteral("превышение: ") + bandsTogether(exceeded).join(", ");
    if (!unchecked.isEmpty())
        parts << QStringLiteral("не проверено: ") + bandsTogether(unchecked).join(", ");
    return parts.isEmpty() ? QStringLiteral("в норме") : parts.join("; ");
}

// The room's verdict: its own check (the total's levels, each group's Vx and
// Δtx) when the check judged it, else what its groups kept from theirs.
QString verdictText(const project::Room& room)
{
    if (room.roomChecked && room.groups.size() == 1) {
        // A room of one group reads as its calculation did: «Vx», not «Vx (приток)».
        std::vector<project::Verdict> own = room.roomVerdicts;
        const QString named = " (" + project::groupTitle(room, 0) + ")";
        for (project::Verdict& v : own)
            if (v.quantity.endsWith(named))
                v.quantity.chop(named.size());
        return verdictText(own);
    }
    if (room.roomChecked)
        return verdictText(room.roomVerdicts);
    std::vector<project::Verdict> kept;
    bool any = false;
    for (int i = 0; i < int(room.groups.size()); ++i) {
        const project::Group& g = room.groups[size_t(i)];
        if (!g.normsChecked)
            continue;
        any = true;
        for (project::Verdict v : g.verdicts) {
            if (room.groups.size() > 1)
                v.quantity += " (" + project::groupTitle(room, i) + ")";
            kept.push_back(v);
        }
    }
    return any ? verdictText(kept) : QString();
}

// An imported room's inputs that its schedule did not give.
void defaultsLine(ReportDocument& doc, const project::Group& group)
{
    if (!group.defaults.isEmpty())
        doc.paragraphs.push_back(line(QStringLiteral("Не заданы в ведомости помещений, взяты из "
                                                     "окна программы: ") +
                                      group.defaults.join("; ") + "."));
}

// A room the catalog lacks: what was saved, as the single report words it.
void savedSection(ReportDocument& doc, const project::Group& group)
{
    const Inputs& in = group.inputs;
    const bool missing = group.status == project::Status::Missing;
    doc.paragraphs.push_back(
        line(QStringLiteral("Воздухораспределитель: ") + deviceText(group) +
             (missing ? QStringLiteral(" — ") + project::kMissingMark : QString())));
    if (missing)
        doc.paragraphs.push_back(line(QStringLiteral("Расчет не повторен: в каталоге нет этого "
                                                     "воздухораспределителя; ниже — сохраненные "
                                                     "исходные данные и результаты.")));
    if (!group.change.isEmpty())
        doc.paragraphs.push_back(line(group.change));
    auto lines = [&doc](const QStringList& texts) {
        for (const QString& t : texts)
            doc.paragraphs.push_back(line(t));
    };
    auto given = [](const QString& t) -> std::optional<QString> {
        return t.isEmpty() ? std::nullopt : std::optional(t);
    };
    lines(
        reportbuild::configurationLines({given(in.plenum), given(in.jetForm), given(in.flowReg)}));
    const bool airMode = !group.air || group.air->airMode;
    if (airMode && in.scheme)
        doc.paragraphs.push_back(line(QStringLiteral("Схема ") + airdist::info(*in.scheme).letter));
    if (airMode)
        lines(reportbuild::schemeInputLines(
            [&in](Input i) { return shownValue(in.schemeInputs[size_t(i)], decimalsOf(i)); },
            [&in](Input i) { return in.schemeInputs[size_t(i)].has_value(); }));
    else
        doc.paragraphs.push_back(
            line(reportbuild::lossOnlyFlowLine(shownValue(in.lossOnlyFlow, kFlowDecimals))));
    doc.paragraphs.push_back(line(QString()));
    ReportParagraph results = line("Результаты расчета", 16, false, ReportAlign::Center);
    results.underline = true;
    doc.paragraphs.push_back(results);
    if (!group.air) {
        doc.paragraphs.push_back(line("Результатов нет."));
        return;
    }
    lines(reportbuild::airResultLines(*group.air, group.air->resultNote));
    if (group.acoustic) {
        doc.paragraphs.push_back(line(QString()));
        doc.paragraphs.push_back(line(reportbuild::kLevelsHeading));
        lines(reportbuild::levelLines(*group.acoustic));
    }
    if (group.normsChecked) {
        doc.paragraphs.push_back(line(QString()));
        for (const project::Verdict& v : group.verdicts)
            doc.paragraphs.push_back(
                line(verdicts::statement(v.quantity, v.value, v.unit, v.text)));
    }
}

// A room's flow text read in the locale it was typed in, times `times`, and
// shown rounded in that locale, as the row's results are; a text that is no
// number stays as it is.
QString flowShown(const Value& v, double times = 1)
{
    return v ? shownValue(*v * times, kFlowDecimals) : QString();
}

// The width of a word at `points`, in twips, as a serif face sets it: wide
// capitals, narrow punctuation. A guess on the safe side, since the word
// processor's face is not known here.
int wordTwips(const QString& word, int points)
{
    double em = 0;
    for (const QChar c : word) {
        if (c.isUpper() || QStringLiteral("мшщжюыфwmΔ").contains(c))
            em += 0.75;
        else if (c.isLetterOrNumber())
            em += 0.52;
        else
            em += 0.36;
    }
    return int(std::ceil(em * points * 20));
}

// Column widths that keep each column's longest word whole, at least, and
// share what is left of `total` by `weights`; when even the words do not
// fit, all are narrowed alike.
std::vector<int> fittedWidths(const std::vector<std::vector<QString>>& rows,
                              const std::vector<int>& weights, int total, int points)
{
    const size_t n = weights.size();
    const int padding = 2 * 57 + 40; // the cell margins and a little air
    std::vector<int> widths(n, padding);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t i = 0; i < n && i < rows[r].size(); ++i)
            for (const QString& word : rows[r][i].split(' ', Qt::SkipEmptyParts)) {
                // The header is bold, a little wider.
                const int w = wordTwips(word, points) * (r == 0 ? 108 : 100) / 100 + padding;
                widths[i] = std::max(widths[i], std::min(w, total / 5));
            }
    const int needed = std::accumulate(widths.begin(), widths.end(), 0);
    const int weightSum = std::accumulate(weights.begin(), weights.end(), 0);
    if (needed >= total) {
        for (int& w : widths)
            w = int(qint64(w) * total / needed);
    } else {
        // The room left goes to the columns whose share by weight is wider
        // than their words need, in proportion to the weights.
        const int spare = total - needed;
        for (size_t i = 0; i < n; ++i)
            widths[i] += int(qint64(spare) * weights[i] / weightSum);
    }
    widths.back() += total - std::accumulate(widths.begin(), widths.end(), 0);
    return widths;
}

// Names the catalog file with its model count and modification time, so a printed report can be
// matched to the catalog it was made with.
QString catalogLine(const Window& w)
{
    const QFileInfo file(QDir(w.programDir()).filePath(QStringLiteral("A/b")));
    return QString("Каталог: %1, моделей %2, от %3")
        .arg(QDir::toNativeSeparators(file.absoluteFilePath()))
        .arg(w.state().selection.ModelCount)
        .arg(file.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// What a room's section says: its calculation as values, worded as the
// single report of the window words the same calculation.
reportbuild::ReportInputs roomReport(const Catalog& cat, const NormCheckState& norms,
                                     const QString& title, const project::Group& group,
                                     const project::Calculated& c)
{
    const Inputs& in = group.inputs;
    const engine::Offer& o = *c.shown;
    reportbuild::ReportInputs r;
    r.title = title;
    r.devicePicture =
        "jpg/" + cat.text(layout::kPictureName, 1, c.inputs->selection.model) + ".jpg";
    r.model = in.model;
    r.sizeWording = engine::sizeWording(sizeGiven(in), engine::entryOfModel(cat, in.model));
    r.boxFrame = o.boxFrame;
    r.jetFormFrame = o.jetFormFrame;
    r.flowRegFrame = o.flowRegFrame;
    auto caption = [](const auto& options, bool frame, int chosen) {
        return !frame                                         ? QStringLiteral("-")
               : chosen >= 1 && chosen <= int(options.size()) ? options[size_t(chosen - 1)].caption
                                                              : QString();
    };
    r.box = caption(o.boxes, o.boxFrame, o.boxChosen);
    r.jetForm = caption(o.jetForms, o.jetFormFrame, o.jetFormChosen);
    r.flowReg = caption(o.flowRegs, o.flowRegFrame, o.flowRegChosen);
    r.airMode = o.airMode;
    if (o.airMode && o.scheme) {
        r.scheme = airdist::info(*o.scheme).letter;
        r.schemePicture = airdist::info(*o.scheme).picture;
        // A ceiling device of scheme Д: h0 given as the room's height.
        const Value& h = in.schemeInputs[size_t(Input::H)];
        if (*o.scheme == airdist::Scheme::D && h && h == in.schemeInputs[size_t(Input::H0)])
            r.schemePicture = airdist::kCeilingSchemeDPicture;
    } else {
        r.scheme = QStringLiteral("-");
    }
    r.inputs = in;
    // Saved values, rounded as the window shows results: nobody typed them.
    for (int i = 0; i < airdist::kInputCount; ++i)
        r.typed[size_t(i)] = shownValue(in.schemeInputs[size_t(i)], decimalsOf(Input(i)));
    r.lossOnlyFlow = shownValue(in.lossOnlyFlow, kFlowDecimals);
    r.inputShown = o.inputShown;
    r.isothermal = o.isothermal;
    if (c.air)
        r.plot = c.air->plot;
    r.roomA = inputText(in.roomA);
    r.roomB = inputText(in.roomB);
    r.roomH = inputText(in.roomH);
    r.roomType = in.roomType;
    r.deviceCount = inputText(in.deviceCount);
    r.distances = distanceText(in.distances);
    r.nearDevices = c.nearDevices;
    r.air = c.air;
    if (c.air)
        r.resultNote = c.air->resultNote;
    r.sound = c.acoustic;
    r.norm = verdicts::evaluate(norms, project::shownOf(c));
    if (c.acoustic)
        r.chart = reportbuild::octaveChart(*c.acoustic, r.norm);
    return r;
}

} // namespace

QString roomTitle(const project::Room& room)
{
    return (room.number + " " + room.name).trimmed();
}

QStringList summaryHeader()
{
    return {"№",
            "Помещение",
            "ВР, типоразмер и количество",
            "Приток, м3/ч",
            "Вытяжка, м3/ч",
            "Баланс, м3/ч",
            "Lp(А), дБ(А)",
            "Нормы"};
}

QStringList summaryCells(const project::Room& room, const Catalog* catalog)
{
    // The groups in short: «РВС 200х100 × 2», by their titles when several.
    QStringList devices;
    bool supplied = false, extracted = false;
    for (int i = 0; i < int(room.groups.size()); ++i) {
        const project::Group& g = room.groups[size_t(i)];
        QString device =
            deviceText(g, catalog ? engine::entryOfModel(*catalog, g.inputs.model) : std::nullopt);
        if (!g.inputs.model.isEmpty())
            device += QStringLiteral(" × ") + QString::number(g.count);
        if (g.status == project::Status::Missing)
            device += QStringLiteral(" (") + project::kMissingMark + ")";
        if (room.groups.size() > 1)
            device = project::groupTitle(room, i) + ": " + device;
        devices << device;
        const bool flow = project::groupFlow(g).has_value();
        supplied = supplied || (flow && g.role == project::Role::Supply);
        extracted = extracted || (flow && g.role == project::Role::Extract);
    }
    const double supply = project::roleFlow(room, project::Role::Supply);
    const double extract = project::roleFlow(room, project::Role::Extract);
    QString balance;
    if (supplied || extracted) {
        balance = flowShown(supply - extract);
        if (supply - extract > 0 && balance != flowShown(0.0))
            balance.prepend('+');
    }
    // The room's dB(A) from its summed spectrum; «неполно» while a group lacks levels.
    const bool anyLevels = std::any_of(room.groups.begin(), room.groups.end(),
                                       [](const project::Group& g) { return g.acoustic; });
    QString level;
    if (anyLevels)
        level = room.noise.complete ? room.noise.total.levels[8].text : QStringLiteral("неполно");
    return {room.number,
            room.name,
            devices.join("; "),
            supplied ? flowShown(supply) : QString(),
            extracted ? flowShown(extract) : QString(),
            balance,
            level,
            verdictText(room)};
}

namespace {

// The room's verdicts as the single check words its own: each with its
// limit, each run of one source followed by it.
void roomVerdictSection(ReportDocument& doc, const NormCheckState& norms, const project::Room& room)
{
    if (!room.roomChecked)
        return;
    doc.paragraphs.push_back(line(QString()));
    ReportParagraph title =
        line(QStringLiteral("Проверка помещения по нормам"), 16, false, ReportAlign::Center);
    title.underline = true;
    doc.paragraphs.push_back(title);
    QString limitName;
    if (project::roomNoiseLimits(norms, room, &limitName))
        doc.paragraphs.push_back(line(limitName + QStringLiteral(" (уровни суммы шума групп)")));
    const std::vector<project::Verdict>& v = room.roomVerdicts;
    if (v.empty())
        doc.paragraphs.push_back(line(QStringLiteral("Результатов для проверки нет.")));
    for (size_t i = 0; i < v.size(); ++i) {
        QString text = verdicts::statement(v[i].quantity, v[i].value, v[i].unit, v[i].text);
        if (!v[i].limit.isEmpty())
            text += " (допустимо " + v[i].limit + " " + v[i].unit + ")";
        doc.paragraphs.push_back(line(text));
        const bool groupEnds = i + 1 == v.size() || v[i + 1].source != v[i].source;
        if (groupEnds && !v[i].source.isEmpty())
            doc.paragraphs.push_back(line("Источник: " + v[i].source));
    }
}

// The room's noise: the groups' levels and their energy sum as a table, the
// octave chart of the total with each group's curve, then the room's verdict.
void noiseSection(ReportDocument& doc, const NormCheckState& norms, const project::Room& room)
{
    doc.paragraphs.push_back(line(QString()));
    ReportParagraph title = line(QStringLiteral("Шум в помещении"), 16, false, ReportAlign::Center);
    title.underline = true;
    doc.paragraphs.push_back(title);
    doc.paragraphs.push_back(
        line(QStringLiteral("Уровни звукового давления групп в расчетной точке, дБ, и их сумма по "
                            "энергии в каждой полосе: L = 10·lg Σ 10^(Li/10); дБ(А) суммы — по "
                            "суммарному спектру. Доля — часть энергии дБ(А) суммы, %."),
             12));
    const project::NoiseTable n = project::noiseTable(room);
    ReportTable t;
    t.rows.emplace_back(n.header.begin(), n.header.end());
    for (const QStringList& row : n.rows)
        t.rows.emplace_back(row.begin(), row.end());
    t.size = 8;
    t.columnWidths = fittedWidths(
        t.rows, {16, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6},
        report::kPageWidthTwips - report::kMarginLeftTwips - report::kMarginRightTwips, t.size);
    t.centered = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ReportParagraph table;
    table.table = t;
    doc.paragraphs.push_back(table);
    if (!n.note.isEmpty())
        doc.paragraphs.push_back(line(n.note, 12, true));
    if (const std::optional<OctaveChart> chart = project::roomChart(norms, room)) {
        doc.paragraphs.push_back(line(QString()));
        doc.paragraphs.push_back(
            line(QStringLiteral("Уровни звукового давления в помещении, дБ"), 14));
        ReportParagraph drawn;
        drawn.chart = *chart;
        doc.paragraphs.push_back(drawn);
    }
    roomVerdictSection(doc, norms, room);
}

// A group's sub-heading in its room's section: «Группа 2: вытяжка (вытяжка), 1 шт.».
QString groupHeading(const project::Room& room, int i)
{
    const project::Group& g = room.groups[size_t(i)];
    return QString("Группа %1: %2 (%3), %4 шт.")
        .arg(i + 1)
        .arg(project::groupTitle(room, i), project::roleName(g.role))
        .arg(g.count);
}

} // namespace

ReportDocument projectReport(const Window& user, const project::Project& p, const QDateTime& when)
{
    ReportDocument doc;
    doc.title = p.name.isEmpty() ? kTitle : p.name;
    doc.author = p.author;
    doc.headerPicture = reportbuild::kReportHeaderPicture;
    doc.footer = ReportFooter{when.date().toString(QStringLiteral("dd.MM.yyyy")),
                              QStringLiteral("Vindral ") + QString::fromUtf8(settings::kVersion)};

    // The title page.
    for (int i = 0; i < 6; ++i)
        doc.paragraphs.push_back(line(QString()));
    if (!p.name.isEmpty())
        doc.paragraphs.push_back(line(kTitle, 16, false, ReportAlign::Center));
    doc.paragraphs.push_back(line(doc.title, 20, true, ReportAlign::Center));
    doc.paragraphs.push_back(line(QString()));
    if (!p.author.isEmpty())
        doc.paragraphs.push_back(line("Автор: " + p.author, 14, false, ReportAlign::Center));
    doc.paragraphs.push_back(
        line("Дата: " + when.toString("dd.MM.yyyy"), 14, false, ReportAlign::Center));
    if (!p.note.isEmpty())
        doc.paragraphs.push_back(line(p.note, 14, false, ReportAlign::Center));
    doc.paragraphs.push_back(line(QString()));
    doc.paragraphs.push_back(line(QString("Программа: Vindral %1").arg(settings::kVersion), 12));
    doc.paragraphs.push_back(line(catalogLine(user), 12));
    doc.paragraphs.push_back(line(QString("Помещений: %1").arg(p.rooms.size()), 12));

    // Each group calculated again from its inputs; a group the catalog lacks
    // keeps its saved values and the mark, in the summary too. The room's
    // noise and check are made again from its groups.
    const Catalog& cat = user.catalog();
    const NormCheckState& norms = user.state().norms;
    std::vector<project::Room> rooms = p.rooms;
    std::vector<std::vector<std::optional<project::Calculated>>> calculated;
    for (project::Room& room : rooms) {
        std::vector<std::optional<project::Calculated>>& groups = calculated.emplace_back();
        for (project::Group& g : room.groups) {
            std::optional<project::Calculated> c;
            if (g.status != project::Status::Missing) {
                const bool acoustics = g.acoustic.has_value() || g.inputs.acousticPanel;
                c = project::calculate(cat, norms, g.inputs, {true, acoustics});
                if (!c->missing.isEmpty()) {
                    g.status = project::Status::Missing;
                    g.change = c->missing;
                    c.reset();
                } else if (c->airRefusal) {
                    // Nothing the refused calculation would give is shown:
                    // the saved results are not what these inputs give.
                    g.change =
                        QStringLiteral("Расчет с сохраненными исходными данными отклонен: ") +
                        c->airRefusal->text;
                    g.air.reset();
                    g.acoustic.reset();
                    g.verdicts.clear();
                    g.normsChecked = false;
                    c.reset();
                }
            }
            // The summary shows what the section below shows: the results
            // made again, judged again (the section judges them whether or
            // not they changed) or, with the check off, not checked.
            if (c && norms.on) {
                g.verdicts = c->verdicts;
                g.normsChecked = c->normsChecked;
            } else if (c && (c->air != g.air || c->acoustic != g.acoustic)) {
                project::unjudge(norms, project::shownOf(*c), g.verdicts);
            }
            if (c) {
                g.air = c->air;
                g.acoustic = c->acoustic;
            }
            groups.push_back(std::move(c));
        }
        project::judgeRoom(norms, room);
    }

    // The summary.
    doc.paragraphs.push_back(heading("Сводная таблица помещений", true));
    ReportTable t;
    const QStringList head = summaryHeader();
    t.rows.emplace_back(head.begin(), head.end());
    for (const project::Room& room : rooms) {
        const QStringList c = summaryCells(room, &cat);
        t.rows.emplace_back(c.begin(), c.end());
    }
    t.size = 8;
    // The A4 portrait text width, no word broken where the words fit.
    t.columnWidths = fittedWidths(
        t.rows, {3, 14, 24, 7, 7, 7, 7, 17},
        report::kPageWidthTwips - report::kMarginLeftTwips - report::kMarginRightTwips, t.size);
    t.centered = {0, 3, 4, 5, 6};
    ReportParagraph table;
    table.table = t;
    doc.paragraphs.push_back(table);

    // The single report of a calculation from its title on, the title
    // paragraph made a heading by `title`, the defaults of its group after it.
    auto single = [&](const NormCheckState& check, const QString& title, const project::Group& g,
                      const project::Calculated& c,
                      const std::function<void(ReportParagraph&)>& asTitle) {
        ReportDocument one = reportbuild::buildReport(roomReport(cat, check, title, g, c));
        if (reporting::selectionCharts(user))
            for (ReportParagraph& para : sizes::reportParagraphs(cat, g.inputs, norms))
                one.paragraphs.push_back(std::move(para));
        // What comes before the title (an empty line) is left out.
        bool titled = false;
        for (ReportParagraph para : one.paragraphs) {
            const bool heading = !titled && para.text == title;
            if (heading) {
                asTitle(para);
                titled = true;
            }
            if (titled)
                doc.paragraphs.push_back(para);
            if (heading)
                defaultsLine(doc, g);
        }
    };

    // A section per room.
    for (size_t i = 0; i < rooms.size(); ++i) {
        const project::Room& room = rooms[i];
        const QString title = roomTitle(room);
        if (room.groups.size() == 1) {
            // One group: the single report as before; the room's noise is
            // its group's, shown there, so only a norm row of the room's
            // own (its type) adds the room's verdict against it.
            const project::Group& g = room.first();
            if (calculated[i][0]) {
                single(project::roomCheck(norms, room), title, g, *calculated[i][0],
                       [](ReportParagraph& para) {
                           para.heading = 1;
                           para.pageBreakBefore = true;
                       });
            } else {
                doc.paragraphs.push_back(heading(title, true));
                defaultsLine(doc, g);
                savedSection(doc, g);
            }
            if (!room.noiseRooms.isEmpty() && g.acoustic)
                roomVerdictSection(doc, norms, room);
            continue;
        }
        doc.paragraphs.push_back(heading(title, true));
        const QStringList cells = summaryCells(room, &cat);
        QStringList totals;
        if (!cells[3].isEmpty())
            totals << "приток " + cells[3] + " м3/ч";
        if (!cells[4].isEmpty())
            totals << "вытяжка " + cells[4] + " м3/ч";
        if (!cells[5].isEmpty())
            totals << "баланс " + cells[5] + " м3/ч";
        doc.paragraphs.push_back(line(QString("Групп устройств: %1").arg(room.groups.size()) +
                                      (totals.isEmpty() ? QString() : "; " + totals.join(", ")) +
                                      "."));
        for (int k = 0; k < int(room.groups.size()); ++k) {
            const project::Group& g = room.groups[size_t(k)];
            const QString sub = groupHeading(room, k);
            if (calculated[i][size_t(k)]) {
                single(project::roomCheck(norms, room), sub, g, *calculated[i][size_t(k)],
                       [](ReportParagraph& para) { para.keepWithNext = true; });
                continue;
            }
            doc.paragraphs.push_back(line(QString()));
            ReportParagraph heading = line(sub, 16, true, ReportAlign::Center);
            heading.keepWithNext = true;
            doc.paragraphs.push_back(heading);
            defaultsLine(doc, g);
            savedSection(doc, g);
        }
        noiseSection(doc, norms, room);
    }
    return doc;
}

QString saveProjectReport(Window& w, const project::Project& p, const QString& projectPath)
{
    const QString base = p.name.isEmpty() ? kTitle : kTitle + " " + p.name;
    const ReportFormat preferred = w.state().report.format;
    QStringList filters = {"Документ Word (*.docx)", "Документ PDF (*.pdf)"};
    if (preferred == ReportFormat::Pdf)
        std::swap(filters[0], filters[1]);
    const auto chosen = w.environment().dialogs.chooseSaveFile(
        kTitle, suggestedOutputPath(projectPath, base, report::suffixOf(preferred)), filters);
    if (!chosen || chosen->path.isEmpty())
        return {};
    QString path = chosen->path;
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "docx" && suffix != "pdf") {
        suffix = filters.value(chosen->filter).contains("pdf") ? "pdf" : "docx";
        path += "." + suffix;
    }
    const ReportFormat format = suffix == "pdf" ? ReportFormat::Pdf : ReportFormat::Docx;
    const QDateTime now = w.environment().clock.now();
    ReportDocument doc = projectReport(w, p, now);
    const report::Package package = report::buildDocument(format, doc, w.programDir(), now);
    if (package.bytes.isEmpty()) {
        w.message(kTitle, "Отчет не создан: " + package.error);
        return {};
    }
    QString error;
    if (!writeDocument(package.bytes, path, &error)) {
        w.message(kTitle, "Отчет не создан. " + error);
        return {};
    }
    if (!w.environment().documents.openDocument(path))
        w.message(kTitle, "Отчет записан, но открыть его не удалось: для файлов ." + suffix +
                              " не задана программа. Откройте файл в текстовом процессоре:\n" +
                              QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    return path;
}

QString makeProjectReport(Window& w, const project::Project& p)
{
    const QDateTime now = w.environment().clock.now();
    const ReportDocument doc = projectReport(w, p, now);
    const QString folder = reporting::reportFolder(w);
    if (folder.isEmpty()) {
        w.message(kTitle, "Отчет не создан: не удалось создать папку для отчета во временной "
                          "папке системы.");
        return {};
    }
    const ReportFormat format = w.state().report.format;
    const report::WrittenReport written =
        report::writeReport(doc, w.programDir(), folder, now, format);
    if (!written.ok) {
        w.message(kTitle, "Отчет не создан. " + written.error);
        return {};
    }
    if (!w.environment().documents.openDocument(written.file))
        w.message(kTitle, "Отчет записан, но открыть его не удалось: для файлов ." +
                              report::suffixOf(format) +
                              " не задана программа. Откройте файл в текстовом процессоре:\n" +
                              QDir::toNativeSeparators(written.file));
    return written.file;
}

bool writeDocument(const QByteArray& bytes, const QString& path, QString* error)
{
    const QString reason = files::saveFile(path, bytes);
    if (!reason.isEmpty())
        *error = QString("Файл «%1» не записан: %2.")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
    return reason.isEmpty();
}

} // namespace vindral::outputs

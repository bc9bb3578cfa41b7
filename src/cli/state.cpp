#include "cli/state.h"

#include "catalog/check.h"
#include "journal/journal.h"
#include "normcheck/normcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vindral::cli {

namespace {

QJsonObject controlJson(const Control& c)
{
    using K = ControlKind;
    QJsonObject o{{"visible", c.visible}};
    switch (c.kind) {
    case K::TextBox:
        o["text"] = c.text;
        o["tooltip"] = c.tooltip;
        break;
    case K::Combo:
        o["text"] = c.text;
        o["tooltip"] = c.tooltip;
        o["items"] = QJsonArray::fromStringList(c.items);
        break;
    case K::Option:
    case K::Check:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        o["checked"] = c.checked;
        break;
    case K::List:
        o["items"] = QJsonArray::fromStringList(c.items);
        o["selected"] = c.selected;
        break;
    case K::Image:
    case K::PictureBox:
        o["picture"] = c.picture ? QJsonValue(*c.picture) : QJsonValue();
        o["tooltip"] = c.tooltip;
        break;
    default:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        break;
    }
    if (c.top)
        o["top"] = *c.top;
    return o;
}

QJsonValue plotJson(const std::optional<airdist::Plot>& plot)
{
    if (!plot)
        return QJsonValue();
    QJsonArray items;
    for (const airdist::PlotItem& it : plot->items) {
        if (it.kind == airdist::PlotItem::Kind::Text) {
            items.append(
                QJsonObject{{"kind", "text"}, {"x", it.x1}, {"y", it.y1}, {"text", it.text}});
            continue;
        }
        QJsonValue color;
        if (it.color)
            color = QJsonArray{(*it.color)[0], (*it.color)[1], (*it.color)[2]};
        items.append(QJsonObject{{"kind", "line"},
                                 {"x1", it.x1},
                                 {"y1", it.y1},
                                 {"x2", it.x2},
                                 {"y2", it.y2},
                                 {"color", color},
                                 {"width", it.width},
                                 {"style", it.dotted ? "dot" : "solid"}});
    }
    QJsonValue entry;
    if (plot->entry)
        entry =
            QJsonObject{{"x", plot->entry->x}, {"y", plot->entry->y}, {"text", plot->entry->text}};
    return QJsonObject{
        {"width", plot->width}, {"height", plot->height}, {"items", items}, {"entry", entry}};
}

// What was recorded since the last dump, and forget it.
QJsonArray takeMessages(Recorder& rec)
{
    QJsonArray out;
    for (const Recorder::Message& m : rec.messages)
        out.append(QJsonObject{{"title", m.title}, {"text", m.text}});
    rec.messages.clear();
    return out;
}

QJsonArray takeOpened(Recorder& rec)
{
    QJsonArray out;
    for (const QString& address : rec.opened)
        out.append(address);
    rec.opened.clear();
    return out;
}

QJsonValue textOrNull(const QString& text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// The norm check while it is on: the chosen rows, the limits in force with
// their sources, and the verdict of every result shown.
QJsonObject normsJson(const normcheck::Evaluation& e, const NormCheckState& s)
{
    using normcheck::number;
    QJsonObject temperature{{"conditions", s.temperatureConditions},
                            {"rooms", s.temperatureRooms},
                            {"zone", s.zone == norms::Zone::Direct ? "in" : "out"}};
    if (e.temperature) {
        temperature["heating"] = number(e.temperature->heating[size_t(e.zone)]);
        temperature["cooling"] = number(e.temperature->cooling[size_t(e.zone)]);
        temperature["source"] = e.temperature->source;
    }
    QJsonArray limits;
    if (e.noise) {
        for (double b : e.noise->bands)
            limits.append(number(b));
        limits.append(number(e.noise->dBA));
    }
    QJsonObject noise{{"rooms", e.noiseRow ? QJsonValue(e.noiseRow->rooms) : QJsonValue()},
                      {"correction", e.correction},
                      {"limits", e.noise ? QJsonValue(limits) : QJsonValue()},
                      {"source", e.noiseSource}};
    if (s.ownNoise) {
        QJsonArray own;
        for (const QString& t : s.ownLevels)
            own.append(t);
        noise["own"] = own;
    }
    QJsonObject velocity{
        {"typed", s.permittedVx},
        {"limit", e.permittedVx ? QJsonValue(number(*e.permittedVx)) : QJsonValue()},
        {"source", e.velocitySource}};
    QJsonArray verdicts;
    for (const normcheck::Item& it : e.items) {
        const char* verdict = it.verdict.outcome == norms::Outcome::Within     ? "within"
                              : it.verdict.outcome == norms::Outcome::Exceeded ? "exceeded"
                                                                               : "not-judged";
        verdicts.append(QJsonObject{{"control", it.control},
                                    {"quantity", it.quantity},
                                    {"value", it.value},
                                    {"limit", textOrNull(it.limit)},
                                    {"verdict", verdict},
                                    {"excess", textOrNull(it.excess)},
                                    {"text", it.text},
                                    {"mark", it.mark},
                                    {"source", it.source}});
    }
    return QJsonObject{
        {"file", norms::kNormFile},
        {"temperature", temperature},
        {"regime", !e.regime                             ? QJsonValue()
                   : *e.regime == norms::Regime::Heating ? QJsonValue("heating")
                                                         : QJsonValue("cooling")},
        {"velocity", velocity},
        {"noise", noise},
        {"verdicts", verdicts},
    };
}

// The last report as the runner shows it: the document as built and the
// file it was written to.
QJsonValue reportJson(const ReportTexts& report)
{
    if (!report.document)
        return QJsonValue();
    QJsonArray paragraphs;
    for (const ReportParagraph& p : report.document->paragraphs) {
        QJsonObject o{
            {"text", p.text},
            {"picture", p.picture ? QJsonValue(*p.picture) : QJsonValue()},
            {"size", p.size},
            {"bold", p.bold},
            {"underline", p.underline},
            {"align", p.align == ReportAlign::Center ? "center" : "left"},
        };
        // A picture the report draws: the plot of the dump, or the levels.
        if (p.plot)
            o["drawing"] = "trajectory";
        if (p.chart) {
            o["drawing"] = "octave-chart";
            QJsonArray limits;
            if (p.chart->limits)
                for (double v : *p.chart->limits)
                    limits.append(v);
            o["limits"] = p.chart->limits ? QJsonValue(limits) : QJsonValue();
        }
        paragraphs.append(o);
    }
    QJsonValue footer;
    if (report.document->footer)
        footer = QJsonObject{{"page", "PAGE"},
                             {"date", report.document->footer->date},
                             {"version", report.document->footer->version}};
    return QJsonObject{
        {"file", report.documentFile.isEmpty() ? QJsonValue() : QJsonValue(report.documentFile)},
        {"header_picture", report.document->headerPicture},
        {"paragraphs", paragraphs},
        {"footer", footer},
    };
}

// The status line under the results, null while it is empty.
QJsonValue statusJson(const StatusLine& status)
{
    if (status.kind == StatusLine::Kind::None)
        return QJsonValue();
    return QJsonObject{
        {"kind", status.kind == StatusLine::Kind::Refusal ? "refusal" : "note"},
        {"title", status.title},
        {"text", status.text},
        {"field", textOrNull(status.field)},
    };
}

// The session's history: what Ctrl+Z would undo, oldest first, and what
// would be done again.
QJsonObject undoJson(const UndoHistory& history)
{
    QJsonArray steps;
    for (const UndoStep& step : history.steps())
        steps.append(step.text);
    return QJsonObject{{"steps", steps}, {"redo", textOrNull(history.redoText())}};
}

} // namespace

QString stateJson(const Form& form, Recorder& rec)
{
    QJsonObject controls;
    for (const Control& c : form.controls())
        controls[c.name] = controlJson(c);
    const ModuleState& s = form.state();
    QJsonObject state{{"ModelIndex", s.selection.ModelIndex},
                      {"SizeIndex", s.selection.SizeIndex},
                      {"ModelCount", s.selection.ModelCount},
                      {"SchemesOffered", double(s.selection.SchemesOffered)},
                      {"LinkAddress", s.selection.LinkAddress},
                      {"ResultNote", s.air.ResultNote},
                      {"LastRowAcoustic", s.journal.LastRowAcoustic},
                      {"JournalCleared", s.journal.JournalCleared},
                      {"CommaCount", s.acoustic.CommaCount}};
    QJsonObject root{
        {"window", QJsonObject{{"height", form.windowHeight()}, {"caption", form.caption()}}},
        {"controls", controls},
        {"state", state},
        {"messages", takeMessages(rec)},
        {"opened", takeOpened(rec)},
        {"journal", QJsonArray::fromStringList(journal::lines(form))},
        {"plot", plotJson(form.plot())},
        {"report", reportJson(s.report)},
    };
    root["status"] = statusJson(s.status);
    root["undo"] = undoJson(s.undo);
    if (const normcheck::Evaluation e = normcheck::evaluate(form); e.on)
        root["check-norms"] = normsJson(e, s.norms);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

QByteArray terminalBytes(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\t' || c.category() != QChar::Other_Control)
            shown += c;
        else if (u < 0x100)
            shown += QStringLiteral("\\x") +
                     QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u{") + QString::number(u, 16).toUpper() + QLatin1Char('}');
    }
    return shown.toUtf8();
}

int printCatalogCheck(const QString& programDir)
{
    auto line = [](const QString& t) {
        const QByteArray bytes = terminalBytes(t);
        fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        fputc('\n', stdout);
    };
    const CatalogCheck check = checkCatalog(programDir);
    if (!check.loads) {
        line("Каталог не загружается:");
        line(check.error);
        return 1;
    }
    for (const QString& l : check.summary)
        line(l);
    if (check.problems.isEmpty()) {
        line("Замечаний нет.");
    } else {
        line(QString("Замечания (%1):").arg(check.problems.size()));
        for (const QString& p : check.problems)
            line("  " + p);
    }
    return 0;
}

} // namespace vindral::cli

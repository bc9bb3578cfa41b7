/*
 * Writes the state of the form as one compact JSON object, in UTF-8 pieces handed to a callback as
 * they are made. Small helpers turn one part each into JSON, and writeStateJson puts the parts
 * together under sorted keys, passing its output through writeShown to escape control characters.
 * Journal lines, messages and long item lists go out in slices. A dump also empties the Recorder's
 * messages and opened addresses, so a second dump right after it lists none of them. stateJson
 * gathers the same pieces in one string. printCatalogCheck stands apart and prints the result of a
 * catalog check.
 */
#include "cli/state.h"

#include "catalog/check.h"
#include "journal/journal.h"
#include "normcheck/normcheck.h"
#include "project/file.h"
#include "project/session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vindral::cli {

namespace {

// `withItems` false leaves the list items out, as an empty array.
QJsonObject controlJson(const Control& c, bool withItems)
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
        o["items"] = withItems ? QJsonArray::fromStringList(c.items) : QJsonArray();
        break;
    case K::Option:
    case K::Check:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        o["checked"] = c.checked;
        break;
    case K::List:
        o["items"] = withItems ? QJsonArray::fromStringList(c.items) : QJsonArray();
        o["selected"] = c.selected;
        break;
    case K::Image:
    case K::PictureBox:
        o["picture"] = c.picture ? QJsonValue(*c.picture) : QJsonValue();
        o["tooltip"] = c.tooltip;
        break;
    // Kinds without a case of their own get a caption and a tooltip, so a new kind that has text,
    // items or a checked state needs a case before these show in the dump.
    default:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        break;
    }
    // Unlike a missing picture, which is written as null, a missing top leaves its key out.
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
        // A text stands at the first point alone, which is why its keys are x and y and not x1 and
        // y1.
        if (it.kind == airdist::PlotItem::Kind::Text) {
            items.append(
                QJsonObject{{"kind", "text"}, {"x", it.x1}, {"y", it.y1}, {"text", it.text}});
            continue;
        }
        // Stays null for a line without a colour, so the key is there for every line.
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

// The addresses opened since the last dump, and forget them.
QJsonArray takeOpened(Recorder& rec)
{
    QJsonArray out;
    for (const QString& address : rec.opened)
        out.append(address);
    rec.opened.clear();
    return out;
}

using Write = std::function<void(QByteArrayView)>;

// Compact JSON of one value, as inside a document.
QByteArray compact(const QJsonValue& v)
{
    // QJsonDocument takes an array or an object at the top, not a bare string, number or null. The
    // value is therefore wrapped in an array and the two brackets are cut off again: "a" becomes
    // ["a"] and then "a" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// A JSON array of `n` elements written a slice at a time, so that a long
// list never stands in memory twice.
void writeArray(qsizetype n, const std::function<QJsonValue(qsizetype)>& element,
                const Write& write)
{
    // With n = 1000 the first slice holds elements 0 to 511 and the second 512 to 999. Each is
    // made into an array of its own, and its brackets are cut off so that the slices join into one
    // list. With n = 0 the loop is skipped and the result is [].
    constexpr qsizetype kSlice = 512;
    write("[");
    for (qsizetype from = 0; from < n; from += kSlice) {
        QJsonArray slice;
        for (qsizetype i = from; i < std::min(n, from + kSlice); ++i)
            slice.append(element(i));
        const QByteArray json = QJsonDocument(slice).toJson(QJsonDocument::Compact);
        // Commas inside a slice come from QJsonDocument; the one between two slices has to be
        // written here, before each slice but the first.
        if (from > 0)
            write(",");
        write(QByteArrayView(json).sliced(1, json.size() - 2));
    }
    write("]");
}

void writeStrings(const QStringList& list, const Write& write)
{
    writeArray(
        list.size(), [&](qsizetype i) { return QJsonValue(list[i]); }, write);
}

// A control's object with its list items written in slices.
void writeControl(const Control& c, const Write& write)
{
    // A short list is cheap to build whole. This branch also takes the controls that have no
    // items, whose objects lack the "items" key the code below searches for.
    if (c.items.size() < 64) {
        write(compact(controlJson(c, true)));
        return;
    }
    // The key "items" with its bare quotes stands nowhere else in the
    // object: a quote inside a text is escaped.
    static const QByteArray kEmpty = "\"items\":[]";
    const QByteArray json = compact(controlJson(c, false));
    // The key with its quotes and colon is 8 bytes long, so at is the position of the opening
    // bracket. The bytes before it are written first, then writeStrings adds the list with its own
    // brackets, and at + 2 skips the empty pair. Only Combo and List objects have this key, so a
    // control with 64 or more items must be of one of these kinds.
    const qsizetype at = json.indexOf(kEmpty) + 8;
    write(QByteArrayView(json).first(at));
    writeStrings(c.items, write);
    write(QByteArrayView(json).sliced(at + 2));
}

// For texts where empty means that there is nothing to show: a reader of the JSON then tests for
// null alone.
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
    // The heating, cooling and source keys are there only when the evaluation has temperature
    // limits; conditions, rooms and zone come from the settings and are written in either case.
    // The limits are kept per zone, so the zone serves as the index.
    if (e.temperature) {
        temperature["heating"] = number(e.temperature->heating[size_t(e.zone)]);
        temperature["cooling"] = number(e.temperature->cooling[size_t(e.zone)]);
        temperature["source"] = e.temperature->source;
    }
    QJsonArray limits;
    // The bands come first and the dBA level is the last element. Without noise limits the array
    // stays empty and is written below as null, not as [].
    if (e.noise) {
        for (double b : e.noise->bands)
            limits.append(number(b));
        limits.append(number(e.noise->dBA));
    }
    QJsonObject noise{{"rooms", e.noiseRow ? QJsonValue(e.noiseRow->rooms) : QJsonValue()},
                      {"correction", e.correction},
                      {"limits", e.noise ? QJsonValue(limits) : QJsonValue()},
                      {"source", e.noiseSource}};
    // These are the levels as typed, kept as text, while limits holds the ones in force. The key
    // is absent when own levels are off.
    if (s.ownNoise) {
        QJsonArray own;
        for (const QString& t : s.ownLevels)
            own.append(t);
        noise["own"] = own;
    }
    // The text as typed stands beside the limit taken from the evaluation, so a typed value that
    // gave no limit shows as text with a null limit.
    QJsonObject velocity{
        {"typed", s.permittedVx},
        {"limit", e.permittedVx ? QJsonValue(number(*e.permittedVx)) : QJsonValue()},
        {"source", e.velocitySource}};
    QJsonArray verdicts;
    for (const normcheck::Item& it : e.items) {
        const char* verdict = norms::outcomeKey(it.verdict.outcome);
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
    // Without a document the whole value is null, whatever documentFile holds.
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
        // Set after the plot, so a paragraph with both would be shown as octave-chart. The limits
        // key exists for charts alone and is null when the chart has no limits.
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
    // Of the other kinds, Refusal has its own word and the rest are written as note.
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

// The project: its properties, file, whether it is saved, the loaded room
// (1-based) and every room as the file keeps it, with what a recalculation
// found. Time stamps are left out: they differ from run to run.
QJsonObject projectJson(const project::Session& s)
{
    QJsonArray rooms;
    // The last word is the fallback: a status added to the enum would be written as missing until
    // it gets a branch here.
    auto statusKey = [](project::Status st) {
        return st == project::Status::Ok        ? "ok"
               : st == project::Status::Changed ? "changed"
               : st == project::Status::Unsized ? "unsized"
                                                : "missing";
    };
    auto verdictList = [](const std::vector<project::Verdict>& list) {
        QJsonArray out;
        for (const project::Verdict& v : list)
            out.append(project::verdictJson(v));
        return out;
    };
    for (const project::Room& r : s.project().rooms) {
        // The first group's keys, as a room of one calculation had them.
        QJsonObject o = project::groupJson(r.first());
        o.remove("role");
        o.remove("name");
        const QJsonObject room = project::roomJson(r);
        // Comes after the removal above, so the name put in is the room's. A key that roomJson
        // leaves out is not added as an empty one.
        for (const char* key : {"number", "name", "storey", "noise_rooms"})
            if (room.contains(key))
                o[key] = room[key];
        o["status"] = statusKey(project::roomStatus(r));
        o["change"] = project::roomChange(r);
        QJsonArray groups;
        for (const project::Group& g : r.groups) {
            QJsonObject one = project::groupJson(g);
            one["status"] = statusKey(g.status);
            one["change"] = g.change;
            groups.append(one);
        }
        o["groups"] = groups;
        o["supply"] = project::roleFlow(r, project::Role::Supply);
        o["extract"] = project::roleFlow(r, project::Role::Extract);
        QJsonArray missing;
        // The stored group indices count from 0 and the dump counts from 1, as for the loaded
        // room: index 0 is written as 1.
        for (int g : r.noise.missing)
            missing.append(g + 1);
        // The total's verdicts against the room's norm: the noise items of the room's check.
        std::vector<project::Verdict> noiseVerdicts;
        // The noise items are told by how their quantity begins: "Lp(A)" is taken, "Vx" is not. If
        // that spelling changed, they would vanish from noise without an error, though
        // room_verdicts would still list them.
        for (const project::Verdict& v : r.roomVerdicts)
            if (v.quantity.startsWith(QStringLiteral("Lp(")))
                noiseVerdicts.push_back(v);
        o["noise"] = QJsonObject{{"levels", project::acousticResultJson(r.noise.total)["levels"]},
                                 {"complete", r.noise.complete},
                                 {"missing", missing},
                                 {"verdicts", verdictList(noiseVerdicts)}};
        // The room's own check: its total's levels, then each group's air.
        o["room_norms_checked"] = r.roomChecked;
        o["room_verdicts"] = verdictList(r.roomVerdicts);
        rooms.append(o);
    }
    // A negative loadedRoom() means that no room is loaded. It decides loaded_group as well, so a
    // group number is never shown without its room.
    return QJsonObject{
        {"name", s.project().name},
        {"author", s.project().author},
        {"note", s.project().note},
        {"file", textOrNull(s.path())},
        {"modified", s.modified()},
        {"loaded", s.loadedRoom() < 0 ? QJsonValue() : QJsonValue(s.loadedRoom() + 1)},
        {"loaded_group", s.loadedRoom() < 0 ? QJsonValue() : QJsonValue(s.loadedGroup() + 1)},
        {"rooms", rooms},
    };
}

} // namespace

// Writes JSON text with the control characters it leaves as they are (DEL
// and U+0080..U+009F, which a terminal may act on) escaped as \u00XX: they
// stand only inside strings, so the JSON stays the same value.
void writeShown(QByteArrayView json, const Write& write)
{
    // Start of the bytes not yet written. Ordinary bytes are passed on in whole runs, without
    // copying, and a run is broken only where an escape is needed.
    qsizetype from = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        int code = -1;
        // In UTF-8 U+0080 to U+009F are the byte C2 followed by 80 to 9F, and that second byte
        // equals the code point. Testing for C2 first matters, since the same values also occur as
        // later bytes of other characters. The bounds check covers a C2 at the end of the piece.
        if (c == 0x7F)
            code = 0x7F;
        else if (c == 0xC2 && i + 1 < json.size() &&
                 static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(json[i + 1]) <= 0x9F)
            code = static_cast<unsigned char>(json[i + 1]);
        if (code < 0)
            continue;
        write(json.sliced(from, i - from));
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(code));
        write(QByteArrayView(escape, 6));
        // The loop itself steps over one byte, which is enough for DEL; the two-byte form needs
        // one step more, or its second byte would be written as a stray one.
        i += code == 0x7F ? 0 : 1;
        from = i + 1;
    }
    // The tail after the last escape, or the whole piece when nothing had to be escaped.
    write(json.sliced(from));
}

void writeStateJson(const Form& form, Recorder& rec, const Write& shown,
                    const project::Session* project, const QByteArray* chart)
{
    // All output below goes through this wrapper. writeShown looks at one piece at a time, so a
    // character must not be split between two pieces; the cuts made here fall at JSON punctuation,
    // never inside a string.
    const Write write = [&shown](QByteArrayView piece) { writeShown(piece, shown); };
    const ModuleState& s = form.state();
    const QJsonObject state{{"ModelIndex", s.selection.ModelIndex},
                            {"SizeIndex", s.selection.SizeIndex},
                            {"ModelCount", s.selection.ModelCount},
                            {"SchemesOffered", double(s.selection.SchemesOffered)},
                            {"LinkAddress", s.selection.LinkAddress},
                            {"ResultNote", s.air.ResultNote},
                            {"LastRowAcoustic", s.journal.LastRowAcoustic},
                            {"JournalCleared", s.journal.JournalCleared},
                            {"CommaCount", s.acoustic.CommaCount}};
    // The keys in the order of a JSON object's keys: sorted.
    write("{");
    // The chart is inserted as it is, so it must already be a complete JSON value. The optional
    // keys before controls bring their comma after them and the later keys bring theirs in front;
    // this works because controls is always written.
    if (chart) {
        write("\"chart\":");
        write(*chart);
        write(",");
    }
    // Evaluated anew for each dump. With the check off the key is left out, not written as null.
    if (const normcheck::Evaluation e = normcheck::evaluate(form); e.on) {
        write("\"check-norms\":");
        write(compact(normsJson(e, s.norms)));
        write(",");
    }
    write("\"controls\":{");
    // Pointers are sorted instead of the controls, which keeps the form's own order untouched and
    // avoids copying long item lists.
    std::vector<const Control*> controls;
    for (const Control& c : form.controls())
        controls.push_back(&c);
    std::sort(controls.begin(), controls.end(),
              [](const Control* a, const Control* b) { return a->name < b->name; });
    for (size_t i = 0; i < controls.size(); ++i) {
        if (i > 0)
            write(",");
        write(compact(controls[i]->name));
        write(":");
        writeControl(*controls[i], write);
    }
    write("},\"journal\":");
    writeStrings(journal::lines(form), write);
    write(",\"messages\":");
    // The elements are built while the array is being written, so the messages may be cleared only
    // after this call.
    writeArray(
        qsizetype(rec.messages.size()),
        [&](qsizetype i) {
            const Recorder::Message& m = rec.messages[size_t(i)];
            return QJsonObject{{"title", m.title}, {"text", m.text}};
        },
        write);
    rec.messages.clear();
    write(",\"opened\":");
    write(compact(takeOpened(rec)));
    write(",\"plot\":");
    write(compact(plotJson(form.plot())));
    // Without a project the key is absent, while a missing plot or report is written as null.
    if (project) {
        write(",\"project\":");
        write(compact(projectJson(*project)));
    }
    write(",\"report\":");
    write(compact(reportJson(s.report)));
    write(",\"state\":");
    write(compact(state));
    write(",\"status\":");
    write(compact(statusJson(s.status)));
    write(",\"undo\":");
    write(compact(undoJson(s.undo)));
    write(",\"window\":");
    write(compact(QJsonObject{{"height", form.windowHeight()}, {"caption", form.caption()}}));
    write("}");
}

QString stateJson(const Form& form, Recorder& rec, const project::Session* project,
                  const QByteArray* chart)
{
    QByteArray json;
    // The pieces are gathered as bytes and decoded once at the end. This call empties the
    // recorder's lists just as writeStateJson does.
    writeStateJson(
        form, rec, [&](QByteArrayView piece) { json += piece; }, project, chart);
    return QString::fromUtf8(json);
}

int printCatalogCheck(const QString& programDir)
{
    auto line = [](const QString& t) { printOut(t); };
    const CatalogCheck check = checkCatalog(programDir);
    // Only a catalog that does not load gives status 1; problems found in a loaded one are printed
    // and the status stays 0.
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

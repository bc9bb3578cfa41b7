/*
 * Writes a project as indented JSON and reads it back, older format versions included. Writing
 * goes from `toJson` through rooms and groups down to single values, and reading mirrors it from
 * `parse` through `readRoom` and `readGroup`. One `Reader` carries the file's version and the
 * first fault through the reading functions, which go on with defaults after a fault, so `parse`
 * checks it before it hands out a project. Rooms are handled one at a time in both directions to
 * hold memory down; when the split reading gives no project, the file is read again as one tree.
 */
#include "project/file.h"

#include "files/files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <new>

namespace vindral::project {

namespace {

// The keys of the nine scheme inputs, in airdist::Input order.
constexpr const char* kInputKeys[airdist::kInputCount] = {"a",    "b",  "h",   "h0", "hoz",
                                                          "alfa", "L0", "toz", "t0"};

// How a level is shown, by acoustics::LevelKind.
constexpr const char* kLevelKinds[4] = {"none", "value", "below", "above"};

// The scheme's letter is its key in the file; `Reader::scheme` compares with the same text, so a
// changed letter would make saved files unreadable.
QString schemeKey(airdist::Scheme s)
{
    return QString::fromUtf8(airdist::info(s).letter);
}

// A missing number is written as null and not left out, because `Reader::numberOrNull` takes an
// absent key for a fault.
QJsonValue orNull(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

// The text is stored beside the number because it can say what the number does not, such as "?"
// for a level known just as a bound.
QJsonObject shownJson(const Shown& s)
{
    return QJsonObject{{"value", orNull(s.value)}, {"text", s.text}};
}

QJsonArray notesJson(const std::vector<Note>& notes)
{
    QJsonArray out;
    for (const Note& n : notes)
        out.append(QJsonObject{{"title", n.title}, {"text", n.text}});
    return out;
}

QJsonObject plotJson(const airdist::Plot& plot)
{
    QJsonArray items;
    for (const airdist::PlotItem& it : plot.items) {
        QJsonObject o{{"kind", it.kind == airdist::PlotItem::Kind::Text ? "text" : "line"},
                      {"x1", it.x1},
                      {"y1", it.y1},
                      {"x2", it.x2},
                      {"y2", it.y2},
                      {"width", it.width},
                      {"dotted", it.dotted},
                      {"text", it.text}};
        // Null means that the item has no colour of its own; `readPlot` accepts that or a list of
        // exactly three numbers.
        o["color"] = it.color
                         ? QJsonValue(QJsonArray{(*it.color)[0], (*it.color)[1], (*it.color)[2]})
                         : QJsonValue();
        items.append(o);
    }
    QJsonObject out{{"width", plot.width}, {"height", plot.height}, {"items", items}};
    // The key is left out when the plot has no entry mark, which `readPlot` allows for this key
    // alone.
    if (plot.entry)
        out["entry"] =
            QJsonObject{{"x", plot.entry->x}, {"y", plot.entry->y}, {"text", plot.entry->text}};
    return out;
}

QJsonObject inputsJson(const Inputs& in)
{
    QJsonObject scheme;
    // Reading goes through the same key table, so an entry's place in it has to stay that of its
    // `airdist::Input` value; a swap would put saved numbers into the wrong inputs.
    for (int i = 0; i < airdist::kInputCount; ++i)
        scheme[kInputKeys[i]] = orNull(in.schemeInputs[size_t(i)]);
    QJsonValue distances;
    // Null and an empty list are kept apart: null reads back as no distances given, [] as a list
    // that holds none.
    if (in.distances) {
        QJsonArray list;
        for (double d : *in.distances)
            list.append(d);
        distances = list;
    }
    return QJsonObject{
        {"type", in.type},
        {"model", in.model},
        {"size", in.size},
        {"a", orNull(in.sizeA)},
        {"b", orNull(in.sizeB)},
        {"length", orNull(in.length)},
        {"plenum", in.plenum},
        {"jet_form", in.jetForm},
        {"flow_regulator", in.flowReg},
        {"scheme", in.scheme ? QJsonValue(schemeKey(*in.scheme)) : QJsonValue()},
        {"scheme_inputs", scheme},
        {"loss_only_flow", orNull(in.lossOnlyFlow)},
        {"isothermal", in.isothermal},
        {"room_a", orNull(in.roomA)},
        {"room_b", orNull(in.roomB)},
        {"room_h", orNull(in.roomH)},
        {"room_type", in.roomType},
        {"device_count", orNull(in.deviceCount)},
        {"distances", distances},
        {"acoustic_panel", in.acousticPanel},
        {"journal_panel", in.journalPanel},
        {"report_title", in.reportTitle},
    };
}

QJsonObject airJson(const AirResult& r)
{
    return QJsonObject{
        {"air_mode", r.airMode},
        {"scheme", r.scheme ? QJsonValue(schemeKey(*r.scheme)) : QJsonValue()},
        {"loss", shownJson(r.loss)},
        {"velocity", shownJson(r.velocity)},
        {"velocity_kind", r.velocityKind == VelocityKind::Jet ? "jet" : "reverse-flow"},
        {"dtx", shownJson(r.dtx)},
        {"dtx_shown", r.dtxShown},
        {"distance", shownJson(r.distance)},
        {"distance_kind",
         r.distanceKind == DistanceKind::Separation ? "separation" : "entry-point"},
        {"distance_shown", r.distanceShown},
        {"notes", notesJson(r.notes)},
        {"result_note", r.resultNote},
        {"plot", r.plot ? QJsonValue(plotJson(*r.plot)) : QJsonValue()},
    };
}

QJsonObject acousticJson(const AcousticResult& r)
{
    QJsonArray levels;
    for (size_t i = 0; i < r.levels.size(); ++i) {
        QJsonObject o = shownJson(r.levels[i]);
        // The enum's value is the index into `kLevelKinds`, and `readAcoustic` turns the index
        // back into the enum. A new kind needs its word at the same place in the table and a
        // higher bound in that search.
        o["kind"] = kLevelKinds[int(r.kinds[i])];
        levels.append(o);
    }
    QJsonArray exact;
    // Levels without an exact value are written as null, so that the list keeps its full length;
    // `readAcoustic` refuses one of another length.
    for (const std::optional<double>& e : r.exact)
        exact.append(orNull(e));
    return QJsonObject{{"levels", levels}, {"exact", exact}, {"notes", notesJson(r.notes)}};
}

} // namespace

QJsonObject acousticResultJson(const AcousticResult& r)
{
    return acousticJson(r);
}

QJsonObject verdictJson(const Verdict& v)
{
    return QJsonObject{{"quantity", v.quantity}, {"value", v.value},     {"unit", v.unit},
                       {"limit", v.limit},       {"outcome", v.outcome}, {"text", v.text},
                       {"mark", v.mark},         {"source", v.source}};
}

namespace {

} // namespace

// The role, count and results are written even when they are empty or null, since `readGroup`
// requires their keys. The defaults are optional there and left out when there are none.
QJsonObject groupJson(const Group& g)
{
    QJsonObject o{{"name", g.name},
                  {"role", roleKey(g.role)},
                  {"count", g.count},
                  {"inputs", inputsJson(g.inputs)},
                  {"air", g.air ? QJsonValue(airJson(*g.air)) : QJsonValue()},
                  {"acoustic", g.acoustic ? QJsonValue(acousticJson(*g.acoustic)) : QJsonValue()},
                  {"norms_checked", g.normsChecked}};
    QJsonArray verdicts;
    for (const Verdict& v : g.verdicts)
        verdicts.append(verdictJson(v));
    o["verdicts"] = verdicts;
    if (!g.defaults.isEmpty())
        o["defaults"] = QJsonArray::fromStringList(g.defaults);
    return o;
}

QJsonObject roomJson(const Room& room)
{
    QJsonArray groups;
    for (const Group& g : room.groups)
        groups.append(groupJson(g));
    QJsonObject o{{"number", room.number},
                  {"name", room.name},
                  {"time", room.time.toString(Qt::ISODateWithMs)},
                  {"noise_rooms", room.noiseRooms},
                  {"groups", groups}};
    // Left out when empty, which reads back as the same empty storey.
    if (!room.storey.isEmpty())
        o["storey"] = room.storey;
    return o;
}

namespace {

// Reads a document field by field. The first fault is kept with the place
// it was found at ("rooms[3].inputs.model"); later reads give defaults.
class Reader {
public:
    QString error;
    int version = kFormatVersion; // of the file being read

    bool failed() const { return !error.isEmpty(); }

    void fail(const QString& where, const QString& what)
    {
        // The first fault wins. Later ones are often just its consequences, as when an object that
        // is missing makes each of its fields missing too.
        if (error.isEmpty())
            error = QString("поле «%1» %2").arg(where, what);
    }

    // The value at `key`, or a fault when it is missing.
    QJsonValue field(const QJsonObject& o, const QString& path, const QString& key)
    {
        const auto it = o.constFind(key);
        if (it == o.constEnd()) {
            // The null returned here makes the caller's type test fail as well, but that second
            // fault is dropped, and the message keeps saying that the field is missing.
            fail(join(path, key), "отсутствует");
            return QJsonValue();
        }
        return *it;
    }

    // The field, refused unless it is absent or of the kind `is` tests.
    QJsonValue typed(const QJsonObject& o, const QString& path, const QString& key,
                     bool (QJsonValue::*is)() const, const char* what)
    {
        // `is` is a pointer to one of the `QJsonValue` tests, which lets the readers for strings,
        // flags, numbers, objects and lists share this check.
        const QJsonValue v = field(o, path, key);
        if (!(v.*is)() && !v.isUndefined())
            fail(join(path, key), QString::fromUtf8(what));
        // A value of the wrong kind is returned as it is: the caller's conversion turns it into an
        // empty text, false, 0 or an empty container.
        return v;
    }

    QString string(const QJsonObject& o, const QString& path, const QString& key)
    {
        return typed(o, path, key, &QJsonValue::isString, "должно быть строкой").toString();
    }

    bool boolean(const QJsonObject& o, const QString& path, const QString& key)
    {
        return typed(o, path, key, &QJsonValue::isBool, "должно быть true или false").toBool();
    }

    double number(const QJsonObject& o, const QString& path, const QString& key)
    {
        return typed(o, path, key, &QJsonValue::isDouble, "должно быть числом").toDouble();
    }

    int integer(const QJsonObject& o, const QString& path, const QString& key, int min, int max)
    {
        const QJsonValue v = field(o, path, key);
        // JSON has one kind of number, so whole numbers arrive as doubles: 3.0 passes as 3, while
        // 3.5 is refused. The range is tested before the conversion, because converting a double
        // that does not fit an int is undefined.
        const double d = v.toDouble();
        if (!v.isUndefined() && (!v.isDouble() || d != std::floor(d) || d < min || d > max))
            fail(join(path, key),
                 QString("должно быть целым числом от %1 до %2").arg(min).arg(max));
        // After a fault, also one found earlier, the result is 0, so a value outside the range
        // never reaches the conversion.
        return failed() ? 0 : int(d);
    }

    std::optional<double> numberOrNull(const QJsonObject& o, const QString& path,
                                       const QString& key)
    {
        const QJsonValue v = field(o, path, key);
        // A null that stands in the file is a regular "no number". For an absent key `field` has
        // already recorded the fault, and the same empty result follows.
        if (v.isNull())
            return std::nullopt;
        if (!v.isDouble() && !v.isUndefined())
            fail(join(path, key), "должно быть числом или null");
        return v.toDouble();
    }

    QJsonObject object(const QJsonObject& o, const QString& path, const QString& key)
    {
        return typed(o, path, key, &QJsonValue::isObject, "должно быть объектом").toObject();
    }

    // An object, or nothing for null.
    std::optional<QJsonObject> objectOrNull(const QJsonObject& o, const QString& path,
                                            const QString& key)
    {
        // The key has to be there even when the object is not: null says that there is none, as
        // for a group not calculated yet.
        const QJsonValue v = field(o, path, key);
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        if (!v.isObject()) {
            fail(join(path, key), "должно быть объектом или null");
            return std::nullopt;
        }
        return v.toObject();
    }

    QJsonArray array(const QJsonObject& o, const QString& path, const QString& key)
    {
        return typed(o, path, key, &QJsonValue::isArray, "должно быть списком").toArray();
    }

    QJsonObject element(const QJsonArray& a, int i, const QString& path)
    {
        // A fault here still gives an empty object, so the caller can go on reading; what it then
        // finds missing does not replace this fault.
        if (!a.at(i).isObject())
            fail(index(path, i), "должно быть объектом");
        return a.at(i).toObject();
    }

    std::optional<airdist::Scheme> scheme(const QJsonObject& o, const QString& path,
                                          const QString& key)
    {
        const QJsonValue v = field(o, path, key);
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        for (airdist::Scheme s : airdist::kSchemes)
            if (v.toString() == schemeKey(s))
                return s;
        fail(join(path, key), "должно быть буквой схемы (А, Б, В, Г, Д, Ж) или null");
        return std::nullopt;
    }

    // One of two words; false for the first.
    bool choice(const QJsonObject& o, const QString& path, const QString& key, const char* first,
                const char* second)
    {
        // The order of the two words matters to callers, which map true to the second one: for
        // "jet" and "reverse-flow", true means reverse flow.
        const QString s = string(o, path, key);
        if (!failed() && s != first && s != second)
            fail(join(path, key), QString("должно быть \"%1\" или \"%2\"").arg(first, second));
        return s == second;
    }

    // `read` on each object of the list under `key` with its path, until
    // something fails.
    template <class Read>
    void each(const QJsonObject& o, const QString& path, const QString& key, Read read)
    {
        const QJsonArray a = array(o, path, key);
        const QString p = join(path, key);
        // Once something has failed the remaining elements are not visited, so a damaged long list
        // costs no further work.
        for (int i = 0; i < a.size() && !failed(); ++i)
            read(element(a, i, p), index(p, i));
    }

    static QString join(const QString& path, const QString& key)
    {
        // A top-level key has an empty path and stands alone: "name", not ".name".
        return path.isEmpty() ? key : path + "." + key;
    }
    static QString index(const QString& path, int i) { return QString("%1[%2]").arg(path).arg(i); }
};

Shown readShown(Reader& r, const QJsonObject& o, const QString& path, const QString& key)
{
    const QJsonObject s = r.object(o, path, key);
    const QString p = Reader::join(path, key);
    Shown out;
    out.value = r.numberOrNull(s, p, "value");
    out.text = r.string(s, p, "text");
    return out;
}

std::vector<Note> readNotes(Reader& r, const QJsonObject& o, const QString& path)
{
    std::vector<Note> out;
    r.each(o, path, "notes", [&](const QJsonObject& n, const QString& at) {
        // Values in a braced list are evaluated from left to right, so a note lacking both fields
        // is reported by its title.
        out.push_back({r.string(n, at, "title"), r.string(n, at, "text")});
    });
    return out;
}

airdist::Plot readPlot(Reader& r, const QJsonObject& o, const QString& path)
{
    airdist::Plot plot;
    plot.width = r.number(o, path, "width");
    plot.height = r.number(o, path, "height");
    r.each(o, path, "items", [&](const QJsonObject& it, const QString& at) {
        airdist::PlotItem item;
        item.kind = r.choice(it, at, "kind", "line", "text") ? airdist::PlotItem::Kind::Text
                                                             : airdist::PlotItem::Kind::Line;
        item.x1 = r.number(it, at, "x1");
        item.y1 = r.number(it, at, "y1");
        item.x2 = r.number(it, at, "x2");
        item.y2 = r.number(it, at, "y2");
        // The width is held to a whole number from 0 to 1000; anything else refuses the file.
        item.width = r.integer(it, at, "width", 0, 1000);
        item.dotted = r.boolean(it, at, "dotted");
        item.text = r.string(it, at, "text");
        const QJsonValue color = r.field(it, at, "color");
        if (color.isArray() && color.toArray().size() == 3) {
            std::array<int, 3> rgb{};
            for (int k = 0; k < 3; ++k) {
                const QJsonValue c = color.toArray().at(k);
                // `toInt` gives the -1 also for a number that is not whole, so 12.5 is refused
                // just as 256 and -3 are.
                if (!c.isDouble() || c.toInt(-1) < 0 || c.toInt(-1) > 255)
                    r.fail(Reader::join(at, "color"), "должно быть тремя числами 0 … 255");
                rgb[size_t(k)] = c.toInt();
            }
            item.color = rgb;
        } else if (!color.isNull() && !color.isUndefined()) {
            r.fail(Reader::join(at, "color"), "должно быть тремя числами 0 … 255 или null");
        }
        plot.items.push_back(item);
    });
    // The entry mark came into the format later: a file without it has none.
    if (o.contains("entry") && !o.value("entry").isNull()) {
        const QJsonObject e = r.object(o, path, "entry");
        const QString at = Reader::join(path, "entry");
        plot.entry =
            airdist::PlotMark{r.number(e, at, "x"), r.number(e, at, "y"), r.string(e, at, "text")};
    }
    return plot;
}

// A number of version 1, held as the text typed in the room's locale: what
// that window read in it, none where it read no number.
Value typedIn(const QString& text, const QLocale& locale)
{
    // With group separators rejected, an English locale does not take "1,234" for 1234 but for no
    // number. "0,25" gives 0.25 in a Russian locale and nothing in an English one, which is why
    // the room's locale is needed.
    QLocale loc = locale;
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(text.trimmed(), &ok);
    // A text that is no finite number gives an empty value and no fault: a half-filled field was a
    // valid state of the window.
    return ok && std::isfinite(v) ? Value(v) : std::nullopt;
}

// A number of version 2 (or null).
Value value(Reader& r, const QJsonObject& o, const QString& path, const QString& key)
{
    return r.numberOrNull(o, path, key);
}

Inputs readInputs(Reader& r, const QJsonObject& o, const QString& path, const QString& locale)
{
    // Version 1 holds the numbers as texts, later versions as JSON numbers or null. The lambda
    // below hides the difference from the fields that follow; the distances, a single text in
    // version 1, need their own branch.
    const bool texts = r.version < 2;
    // An empty locale name falls back on the program's default locale; from version 2 on no text
    // is parsed with it.
    const QLocale typed = locale.isEmpty() ? QLocale() : QLocale(locale);
    auto number = [&](const QJsonObject& from, const QString& at, const char* key) {
        return texts ? typedIn(r.string(from, at, key), typed) : value(r, from, at, key);
    };
    Inputs in;
    in.type = r.string(o, path, "type");
    in.model = r.string(o, path, "model");
    in.size = r.string(o, path, "size");
    in.sizeA = number(o, path, "a");
    in.sizeB = number(o, path, "b");
    in.length = number(o, path, "length");
    in.plenum = r.string(o, path, "plenum");
    in.jetForm = r.string(o, path, "jet_form");
    in.flowReg = r.string(o, path, "flow_regulator");
    in.scheme = r.scheme(o, path, "scheme");
    const QJsonObject scheme = r.object(o, path, "scheme_inputs");
    // Each key of the table is required, also for inputs that the chosen scheme does not use;
    // those hold null.
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.schemeInputs[size_t(i)] =
            number(scheme, Reader::join(path, "scheme_inputs"), kInputKeys[i]);
    in.lossOnlyFlow = number(o, path, "loss_only_flow");
    in.isothermal = r.boolean(o, path, "isothermal");
    in.roomA = number(o, path, "room_a");
    in.roomB = number(o, path, "room_b");
    in.roomH = number(o, path, "room_h");
    in.roomType = r.string(o, path, "room_type");
    in.deviceCount = number(o, path, "device_count");
    if (texts) {
        in.distances = distanceValues(r.string(o, path, "distances"), typed.name());
    } else {
        const QJsonValue d = r.field(o, path, "distances");
        if (d.isArray()) {
            // The list is created before the loop, so that an empty one in the file stays a given
            // list and does not turn into none.
            in.distances.emplace();
            for (const QJsonValue& item : d.toArray()) {
                if (!item.isDouble()) {
                    r.fail(Reader::join(path, "distances"), "должно быть списком чисел или null");
                    break;
                }
                in.distances->push_back(item.toDouble());
            }
        } else if (!d.isNull() && !d.isUndefined()) {
            r.fail(Reader::join(path, "distances"), "должно быть списком чисел или null");
        }
    }
    in.acousticPanel = r.boolean(o, path, "acoustic_panel");
    in.journalPanel = r.boolean(o, path, "journal_panel");
    // Added to the format after its first files: a file without it has no title.
    if (o.contains("report_title"))
        in.reportTitle = r.string(o, path, "report_title");
    return in;
}

AirResult readAir(Reader& r, const QJsonObject& o, const QString& path)
{
    AirResult a;
    a.airMode = r.boolean(o, path, "air_mode");
    a.scheme = r.scheme(o, path, "scheme");
    a.loss = readShown(r, o, path, "loss");
    a.velocity = readShown(r, o, path, "velocity");
    // True from `choice` is its second word, here the reverse flow.
    a.velocityKind = r.choice(o, path, "velocity_kind", "jet", "reverse-flow")
                         ? VelocityKind::ReverseFlow
                         : VelocityKind::Jet;
    a.dtx = readShown(r, o, path, "dtx");
    a.dtxShown = r.boolean(o, path, "dtx_shown");
    a.distance = readShown(r, o, path, "distance");
    a.distanceKind = r.choice(o, path, "distance_kind", "separation", "entry-point")
                         ? DistanceKind::EntryPoint
                         : DistanceKind::Separation;
    a.distanceShown = r.boolean(o, path, "distance_shown");
    a.notes = readNotes(r, o, path);
    a.resultNote = r.string(o, path, "result_note");
    if (const auto plot = r.objectOrNull(o, path, "plot"))
        a.plot = readPlot(r, *plot, Reader::join(path, "plot"));
    return a;
}

AcousticResult readAcoustic(Reader& r, const QJsonObject& o, const QString& path)
{
    AcousticResult a;
    const QJsonArray levels = r.array(o, path, "levels");
    const QString p = Reader::join(path, "levels");
    // This has to come before the loop: `a.levels` has a fixed size, and a longer list would be
    // written past its end. The fault stops the loop before its first step.
    if (!r.failed() && levels.size() != int(a.levels.size()))
        r.fail(p, QString("должно быть списком из %1 уровней").arg(a.levels.size()));
    for (int i = 0; i < levels.size() && !r.failed(); ++i) {
        const QJsonObject s = r.element(levels, i, p);
        a.levels[size_t(i)].value = r.numberOrNull(s, Reader::index(p, i), "value");
        a.levels[size_t(i)].text = r.string(s, Reader::index(p, i), "text");
        const QString kind = r.string(s, Reader::index(p, i), "kind");
        // The search ends at 4 when no word matches; otherwise the index found is the `LevelKind`
        // itself.
        int k = 0;
        while (k < 4 && kind != kLevelKinds[k])
            ++k;
        if (k == 4)
            r.fail(Reader::join(Reader::index(p, i), "kind"),
                   "должно быть \"none\", \"value\", \"below\" или \"above\"");
        else
            a.kinds[size_t(i)] = LevelKind(k);
    }
    // Written since version 3; a file without it sums the shown levels.
    if (o.contains("exact")) {
        const QJsonArray exact = r.array(o, path, "exact");
        // Checked ahead of the loop for the same reason as the levels: `a.exact` cannot grow.
        if (!r.failed() && exact.size() != int(a.exact.size()))
            r.fail(Reader::join(path, "exact"),
                   QString("должно быть списком из %1 чисел или null").arg(a.exact.size()));
        for (int i = 0; i < exact.size() && !r.failed(); ++i) {
            const QJsonValue v = exact.at(i);
            // A null leaves the entry empty, so the band has a shown level without an exact one.
            if (v.isDouble())
                a.exact[size_t(i)] = v.toDouble();
            else if (!v.isNull())
                r.fail(Reader::join(path, "exact"), "должно быть списком чисел или null");
        }
    }
    a.notes = readNotes(r, o, path);
    return a;
}

// A group's fields: in version 3 an element of a room's groups, before it
// the room's own (with the locale its version 1 inputs were typed in).
Group readGroup(Reader& r, const QJsonObject& o, const QString& path, const QString& locale)
{
    Group g;
    // Before version 3 the file has neither key, and the name and role stay as a new `Group` has
    // them.
    if (r.version >= 3) {
        g.name = r.string(o, path, "name");
        const QString role = r.string(o, path, "role");
        // An unknown role refuses the file, since any substitute would change what the group is
        // for. After an earlier fault the text may be just an empty default, so no second fault is
        // raised.
        if (const std::optional<Role> known = roleOfKey(role))
            g.role = *known;
        else if (!r.failed())
            r.fail(Reader::join(path, "role"), "должно быть \"supply\", \"extract\" или \"other\"");
    }
    // A group has at least one device; 0 is refused.
    g.count = r.integer(o, path, "count", 1, 100000);
    g.inputs = readInputs(r, r.object(o, path, "inputs"), Reader::join(path, "inputs"), locale);
    if (const auto air = r.objectOrNull(o, path, "air"))
        g.air = readAir(r, *air, Reader::join(path, "air"));
    if (const auto ac = r.objectOrNull(o, path, "acoustic"))
        g.acoustic = readAcoustic(r, *ac, Reader::join(path, "acoustic"));
    g.normsChecked = r.boolean(o, path, "norms_checked");
    r.each(o, path, "verdicts", [&](const QJsonObject& v, const QString& at) {
        // Verdicts come back as the texts they were saved with; nothing is judged again while
        // reading.
        Verdict verdict;
        verdict.quantity = r.string(v, at, "quantity");
        verdict.value = r.string(v, at, "value");
        verdict.unit = r.string(v, at, "unit");
        verdict.limit = r.string(v, at, "limit");
        verdict.outcome = r.string(v, at, "outcome");
        verdict.text = r.string(v, at, "text");
        verdict.mark = r.string(v, at, "mark");
        verdict.source = r.string(v, at, "source");
        g.verdicts.push_back(verdict);
    });
    // Optional: files written before imported rooms listed their defaults.
    if (const auto d = o.constFind("defaults"); d != o.constEnd()) {
        // When this is not a list, `toArray` gives an empty one and the loop below does nothing.
        if (!d->isArray())
            r.fail(Reader::join(path, "defaults"), "должно быть списком строк");
        for (const QJsonValue& item : d->toArray()) {
            if (!item.isString()) {
                r.fail(Reader::join(path, "defaults"), "должно быть списком строк");
                break;
            }
            g.defaults << item.toString();
        }
    }
    return g;
}

Room readRoom(Reader& r, const QJsonObject& o, const QString& path)
{
    Room room;
    room.number = r.string(o, path, "number");
    room.name = r.string(o, path, "name");
    const QString time = r.string(o, path, "time");
    // `Qt::ISODate` reads times with and without milliseconds, so it also takes what `roomJson`
    // writes with `Qt::ISODateWithMs`.
    room.time = QDateTime::fromString(time, Qt::ISODate);
    if (!r.failed() && !room.time.isValid())
        r.fail(Reader::join(path, "time"), "должно быть датой и временем (ISO 8601)");
    if (r.version >= 3) {
        room.noiseRooms = r.string(o, path, "noise_rooms");
        // A new `Room` already has one group, which the older versions fill below. Here it has to
        // go first, or the room would gain an empty group in front of those of the file.
        room.groups.clear();
        r.each(o, path, "groups", [&](const QJsonObject& g, const QString& at) {
            room.groups.push_back(readGroup(r, g, at, QString()));
        });
        // Code that calls `room.first()` relies on a group being there, so an empty list is
        // refused.
        if (!r.failed() && room.groups.empty())
            r.fail(Reader::join(path, "groups"), "должно содержать хотя бы одну группу");
    } else {
        // Versions 1 and 2: the room was one calculation, a supply group now.
        // Version 1 held the inputs as texts typed in the room's locale.
        const QString locale = r.version < 2 ? r.string(o, path, "locale") : QString();
        // The room and its calculation were one JSON object in those versions, so the group is
        // read from the same object and under the same path.
        room.first() = readGroup(r, o, path, locale);
    }
    // Optional: a storey came with rooms imported from a building model.
    if (const auto st = o.constFind("storey"); st != o.constEnd()) {
        // The kind is tested because `toString` would turn a number into an empty storey without a
        // word.
        if (!st->isString())
            r.fail(Reader::join(path, "storey"), "должно быть строкой");
        room.storey = st->toString();
    }
    return room;
}

QJsonObject oneGoRoleJson(const OneGoRole& c)
{
    return QJsonObject{{"type", c.type},
                       {"model", c.model},
                       {"plenum", c.plenum},
                       {"jet_form", c.jetForm},
                       {"flow_regulator", c.flowReg},
                       {"scheme", c.scheme ? QJsonValue(schemeKey(*c.scheme)) : QJsonValue()},
                       {"loss", orNull(c.loss)},
                       {"velocity", orNull(c.velocity)},
                       {"level", orNull(c.level)}};
}

QJsonObject oneGoJson(const OneGoChoice& c)
{
    // The choice's own role fields lie directly at the top of its object; extract and other are
    // nested objects with the same keys.
    QJsonObject o = oneGoRoleJson(c);
    o["norms"] = c.norms;
    o["max_count"] = c.maxCount;
    o["rule"] = c.rule;
    // The other roles' choices, when they were given.
    if (c.extract)
        o["extract"] = oneGoRoleJson(*c.extract);
    if (c.other)
        o["other"] = oneGoRoleJson(*c.other);
    return o;
}

// Fills an object passed by reference, so that `readOneGo` can use it both for the role part of a
// `OneGoChoice` and for the nested roles.
void readOneGoRole(Reader& r, const QJsonObject& o, const QString& path, OneGoRole& c)
{
    c.type = r.string(o, path, "type");
    c.model = r.string(o, path, "model");
    c.plenum = r.string(o, path, "plenum");
    c.jetForm = r.string(o, path, "jet_form");
    c.flowReg = r.string(o, path, "flow_regulator");
    c.scheme = r.scheme(o, path, "scheme");
    c.loss = r.numberOrNull(o, path, "loss");
    c.velocity = r.numberOrNull(o, path, "velocity");
    c.level = r.numberOrNull(o, path, "level");
}

OneGoChoice readOneGo(Reader& r, const QJsonObject& o, const QString& path)
{
    OneGoChoice c;
    readOneGoRole(r, o, path, c);
    c.norms = r.boolean(o, path, "norms");
    // Written since the dialog varies the count; optional.
    if (o.contains("max_count"))
        c.maxCount = int(r.integer(o, path, "max_count", 0, 50));
    if (o.contains("rule"))
        c.rule = r.string(o, path, "rule");
    // Written since rooms have groups of several roles; optional.
    for (auto [key, role] : {std::pair{"extract", &c.extract}, std::pair{"other", &c.other}})
        if (o.contains(key))
            if (const std::optional<QJsonObject> sub = r.objectOrNull(o, path, key)) {
                // Read into a local object and then assigned, so that a role is set only when its
                // key holds an object; null leaves it empty.
                OneGoRole one;
                readOneGoRole(r, *sub, path + "." + key, one);
                *role = one;
            }
    return c;
}

// A refusal is a `Read` without a project, and `parseOrRefuse` goes by that, not by the error
// text, which may be empty.
Read refusal(const QString& error)
{
    Read r;
    r.error = error;
    return r;
}

QString damaged(const QString& fileName, const QString& what)
{
    return QString("Файл объекта «%1» поврежден и не открыт: %2.").arg(fileName, what);
}

} // namespace

QByteArray toJson(const Project& p)
{
    // The document without its rooms, then each room written on its own into
    // it: the whole project never exists twice as a JSON tree.
    const QJsonObject catalog{{"bytes", double(p.catalog.bytes)},
                              {"records", p.catalog.records},
                              {"modified", p.catalog.modified.toString(Qt::ISODateWithMs)}};
    // The list with a single 0 is a placeholder that is cut out again below; its text is fixed, so
    // it can be found in the finished document.
    QJsonObject root{{"name", p.name},
                     {"author", p.author},
                     {"note", p.note},
                     {"catalog", catalog},
                     {"rooms", QJsonArray{0}}};
    if (p.oneGo)
        root["one_go"] = oneGoJson(*p.oneGo);
    // A sheet with nothing filled in is not written, and a file without the key reads back as just
    // such a sheet.
    if (p.sheet != SheetProperties{}) {
        QJsonArray people;
        for (const Signer& s : p.sheet.people)
            people.append(QJsonObject{{"role", s.role}, {"name", s.name}});
        root["sheet"] = QJsonObject{{"organisation", p.sheet.organisation},
                                    {"code", p.sheet.code},
                                    {"stage", p.sheet.stage},
                                    {"date", p.sheet.date},
                                    {"people", people}};
    }
    // The format and its version first, ahead of the keys in alphabetical
    // order: a file manager recognises the file by its first bytes.
    const QByteArray frame = QByteArray("{\n    \"format\": \"") + kFormatName +
                             "\",\n    \"version\": " + QByteArray::number(kFormatVersion) + ",\n" +
                             QJsonDocument(root).toJson(QJsonDocument::Indented).sliced(2);
    // The placeholder as the indented document writes it.
    const QByteArray placeholder = "\"rooms\": [\n        0\n    ]";
    // No text typed by the user can be mistaken for the placeholder: quotes and line feeds inside
    // JSON strings are escaped, so this sequence occurs just as the real key.
    const qsizetype at = frame.indexOf(placeholder);
    Q_ASSERT(at >= 0);
    QByteArray out;
    // A first guess of 1024 bytes a room, replaced by a measured one once the first room is
    // written.
    out.reserve(frame.size() + qsizetype(p.rooms.size()) * 1024);
    out += QByteArrayView(frame).first(at);
    out += "\"rooms\": [";
    for (size_t i = 0; i < p.rooms.size(); ++i) {
        const QByteArray room = QJsonDocument(roomJson(p.rooms[i])).toJson(QJsonDocument::Indented);
        if (i == 0) {
            // Room by room the document grows by about this much: reserved
            // once, so that a large project is not copied as it grows.
            const double perRoom = double(room.size() + 8 * room.count('\n') + 2) * 1.25;
            // The first room stands for all: 4000 bytes in 150 lines give (4000 + 8 × 150 + 2) ×
            // 1.25 = 6502.5 bytes a room, the 8 being the added indent. The sum is made in doubles
            // and capped before the conversion, so that a huge number of rooms cannot overflow it.
            out.reserve(qsizetype(
                std::min(double(out.size() + frame.size()) + perRoom * double(p.rooms.size()),
                         double(kMaxFileBytes))));
        }
        // The separator goes in front of a room, so none is left over after the last.
        out += i == 0 ? "\n" : ",\n";
        // Two levels deeper than on its own; the last line feed is the list's.
        qsizetype line = 0;
        // Copies the room line by line with eight blanks in front. For "{\n}\n" the first round
        // writes the opening brace and moves `line` to 2, the second writes a line feed and the
        // closing brace and moves it to 4, the size, where the loop stops without an empty line.
        while (line < room.size()) {
            qsizetype end = room.indexOf('\n', line);
            if (end < 0)
                end = room.size();
            if (line > 0)
                out += '\n';
            out += "        ";
            out += QByteArrayView(room).sliced(line, end - line);
            line = end + 1;
            if (line >= room.size())
                break;
        }
    }
    out += p.rooms.empty() ? "\n    ]" : "\n    ]";
    // The rest of the frame: keys that sort after "rooms", such as "sheet", and the closing brace.
    out += QByteArrayView(frame).sliced(at + placeholder.size());
    return out;
}

namespace {

// Where the document's top-level "rooms" list and each of its elements lie,
// found by a scan that follows strings and brackets but checks nothing else:
// the parser checks each piece. False when the document is not shaped so
// (no such list, two of them, brackets that do not match).
struct Span {
    // Byte offsets into the document: `begin` is the first byte of the piece, `end` the one after
    // its last.
    qsizetype begin = 0, end = 0;
};
// `depth` counts open brackets: 1 is inside the root object, 2 inside the rooms list. For
// {"rooms":[{},{}]} the list is 9 … 16 and the rooms are 10 … 12 and 13 … 15, each end not
// included. The results count only when true is returned; a false may leave some spans behind.
bool findRooms(const QByteArray& bytes, Span* list, std::vector<Span>* rooms)
{
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    int depth = 0;
    enum { Before, Inside, After } state = Before;
    bool roomsKey = false, lastWasRooms = false, lastEscaped = false, comma = false;
    qsizetype element = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        // The first character that is not blank starts an element. This has to be noted before
        // strings are handled, since a string is skipped whole and would otherwise leave no start.
        if (state == Inside && depth == 2 && element < 0 && c != ',' && c != ']')
            element = i;
        if (c == '"') {
            const qsizetype begin = i + 1;
            bool escaped = false;
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string. Brackets and commas in texts are skipped with it and never reach the
            // counting below.
            for (++i; i < n && d[i] != '"'; ++i)
                if (d[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            if (i >= n)
                return false;
            // Strings deeper down cannot be top-level keys; a "rooms" inside a room or the catalog
            // is ignored.
            if (depth == 1) {
                lastEscaped = escaped;
                lastWasRooms = QByteArrayView(d + begin, i - begin) == "rooms";
            }
            continue;
        }
        if (depth == 1 && c == ':') {
            // A key spelt with escapes could be "rooms" too: not split.
            if (lastEscaped)
                return false;
            // Only the colon proves that the last string was a key: in {"name":"rooms"} the value
            // matches too, but no colon follows it.
            roomsKey = lastWasRooms;
            lastWasRooms = false;
            continue;
        }
        if (c == '{' || c == '[') {
            if (depth == 1 && roomsKey) {
                // A value that is not a list, or a second "rooms" list, is left to the whole-tree
                // reading.
                if (c != '[' || state != Before)
                    return false;
                state = Inside;
                list->begin = i;
            }
            ++depth;
        } else if (c == '}' || c == ']') {
            if (state == Inside && depth == 2) {
                if (c != ']')
                    return false;
                // The last element has no comma behind it and is closed by the bracket. Without an
                // open element, [] is an empty list, but [{},] has a comma with nothing after it
                // and is not split.
                if (element >= 0)
                    rooms->push_back({element, i});
                else if (comma)
                    return false;
                state = After;
                list->end = i + 1;
            }
            if (--depth < 0)
                return false;
        } else if (c == ',' && state == Inside && depth == 2) {
            // A comma with no element before it, as in [,{}], is not valid JSON.
            if (element < 0)
                return false;
            rooms->push_back({element, i});
            element = -1;
            comma = true;
        }
        // Back at the top level, the key before has had its value; without this the next list or
        // object could be taken for the rooms.
        if (depth == 1)
            roomsKey = false;
    }
    return state == After && depth == 0;
}

QJsonParseError parseError(const QByteArray& bytes, QJsonDocument* doc)
{
    QJsonParseError error;
    *doc = QJsonDocument::fromJson(bytes, &error);
    return error;
}

// The document read with every room parsed on its own where it can be split
// (`split`): then the file and the project are held, never the whole file as
// a tree.
Read parse(const QByteArray& bytes, const QString& fileName, bool split)
{
    Span list;
    std::vector<Span> spans;
    // `spans` is used below only when this is true, so spans left by a scan that gave up do no
    // harm.
    const bool pieces = split && findRooms(bytes, &list, &spans);
    QJsonDocument doc;
    // The rooms are cut out and replaced by an empty list, so this tree holds just the frame. A
    // byte offset in its error would count in the shortened text; the second reading, of the whole
    // file, gives the offset the user sees.
    const QJsonParseError parse =
        pieces ? parseError(bytes.first(list.begin) + "[]" + bytes.sliced(list.end), &doc)
               : parseError(bytes, &doc);
    if (parse.error != QJsonParseError::NoError)
        return refusal(damaged(fileName, QString("это не JSON или файл обрезан (%1, байт %2)")
                                             .arg(parse.errorString())
                                             .arg(parse.offset)));
    if (!doc.isObject())
        return refusal(damaged(fileName, "в нем нет объекта JSON"));
    QJsonObject root = doc.object();
    // `root` shares its data with the document, so the document has to let go before the tree can
    // be freed further down.
    doc = QJsonDocument();
    // Tested before everything else, so that some other JSON file is called what it is and not a
    // damaged project.
    if (root.value("format").toString() != kFormatName)
        return refusal(QString("Файл «%1» не является файлом объекта Vindral (нет поля «format»: "
                               "\"%2\").")
                           .arg(fileName, kFormatName));
    Reader r;
    const int version = r.integer(root, "", "version", 1, 1000000);
    if (r.failed())
        return refusal(damaged(fileName, r.error));
    // Refused before any other field is read: a newer format may lack or retype fields, which
    // would be reported as damage.
    if (version > kFormatVersion)
        return refusal(
            QString("Файл объекта «%1» записан в формате версии %2, более новой, чем версия "
                    "%3, которую читает эта программа. Откройте его более новой версией "
                    "Vindral.")
                .arg(fileName)
                .arg(version)
                .arg(kFormatVersion));
    // From here on the reading functions choose the form of each field by this number.
    r.version = version;
    Project p;
    p.name = r.string(root, "", "name");
    p.author = r.string(root, "", "author");
    p.note = r.string(root, "", "note");
    // The title block's properties came later: every key is optional.
    if (root.contains("sheet")) {
        const QJsonObject sheet = r.object(root, "", "sheet");
        auto text = [&](const char* key) {
            // An absent key is an empty text, while one that is there still has to be a string.
            return sheet.contains(key) ? r.string(sheet, "sheet", key) : QString();
        };
        p.sheet.organisation = text("organisation");
        p.sheet.code = text("code");
        p.sheet.stage = text("stage");
        p.sheet.date = text("date");
        if (sheet.contains("people"))
            r.each(sheet, "sheet", "people", [&](const QJsonObject& o, const QString& at) {
                p.sheet.people.push_back(
                    {o.contains("role") ? r.string(o, at, "role") : QString(),
                     o.contains("name") ? r.string(o, at, "name") : QString()});
            });
    }
    const QJsonObject catalog = r.object(root, "", "catalog");
    const double fileSize = r.number(catalog, "catalog", "bytes");
    // The size travels as a double. Up to 9e15, a little under 2 to the power of 53, a double
    // holds each whole number exactly, so the conversion to `qint64` below loses nothing.
    if (!r.failed() && !(fileSize >= 0 && fileSize <= 9e15 && fileSize == std::floor(fileSize)))
        r.fail("catalog.bytes", "должно быть целым неотрицательным числом");
    p.catalog.bytes = r.failed() ? 0 : qint64(fileSize);
    p.catalog.records = r.integer(catalog, "catalog", "records", 0, 1 << 30);
    p.catalog.modified =
        QDateTime::fromString(r.string(catalog, "catalog", "modified"), Qt::ISODate);
    Read read;
    // Taken past the `Reader`, since an ordinary save has no such key; it is then an empty text
    // and no fault.
    read.recoveryOf = root.value("recovery_of").toString();
    // In the split reading this is the empty list put in place of the rooms; it still proves that
    // the key is there.
    QJsonArray rooms = r.array(root, "", "rooms");
    if (root.contains("one_go")) // files before it have none
        if (const std::optional<QJsonObject> o = r.objectOrNull(root, "", "one_go"))
            p.oneGo = readOneGo(r, *o, "one_go");
    root = QJsonObject(); // the list alone holds the rooms' trees now
    if (pieces) {
        p.rooms.reserve(spans.size());
        for (size_t i = 0; i < spans.size() && !r.failed(); ++i) {
            // The brackets make a document of a piece of any JSON kind, so an element such as 5
            // gets past the parser and is reported below as not being an object.
            const QByteArray piece =
                '[' + bytes.sliced(spans[i].begin, spans[i].end - spans[i].begin) + ']';
            QJsonDocument one;
            // The error text may stay empty because this path runs just in the split reading:
            // `parseOrRefuse` then reads the file as one tree and takes the message from there.
            if (parseError(piece, &one).error != QJsonParseError::NoError || !one.isArray() ||
                one.array().size() != 1)
                return refusal(QString());
            const QString at = Reader::index("rooms", int(i));
            const QJsonValue room = one.array().at(0);
            // `readRoom` still runs on an empty object after this, but the faults it meets do not
            // replace this one.
            if (!room.isObject())
                r.fail(at, "должно быть объектом");
            p.rooms.push_back(readRoom(r, room.toObject(), at));
        }
    } else {
        p.rooms.reserve(size_t(rooms.size()));
        for (qsizetype i = 0; i < rooms.size() && !r.failed(); ++i) {
            p.rooms.push_back(
                readRoom(r, r.element(rooms, int(i), "rooms"), Reader::index("rooms", int(i))));
            // Each tree is released as its room is done, so the trees shrink while the project
            // grows.
            rooms[i] = QJsonValue(); // each room's tree goes once it is read
        }
    }
    // The one place where a fault of any field above turns into a refusal; until here the project
    // may hold defaults in place of what could not be read.
    if (r.failed())
        return refusal(damaged(fileName, r.error));
    read.project = std::move(p);
    return read;
}

} // namespace

namespace {

Read parseOrRefuse(const QByteArray& bytes, const QString& fileName, bool split)
{
    try {
        // A file refused room by room is read again as one tree, which names
        // its first fault as the reader always has: a later room may be cut
        // short before an earlier one lacks a field.
        Read r = parse(bytes, fileName, split);
        // The split reading is given up for any refusal, also one of the format or version, which
        // costs a second parse but gives the same message.
        if (split && !r.project)
            r = parse(bytes, fileName, false);
        return r;
    } catch (const std::bad_alloc&) {
        Read r = refusal(QString("Файл объекта «%1» не открыт: не хватает памяти (файл %2).")
                             .arg(fileName, files::byteCount(bytes.size())));
        // The flag tells the caller that the file may be fine and memory was the trouble, which
        // the text alone would not let code decide.
        r.outOfMemory = true;
        return r;
    }
}

} // namespace

Read fromJson(const QByteArray& bytes, const QString& fileName)
{
    return parseOrRefuse(bytes, fileName, true);
}

Read fromJsonTree(const QByteArray& bytes, const QString& fileName)
{
    return parseOrRefuse(bytes, fileName, false);
}

Read readFile(const QString& path)
{
    files::FileRead file = files::readRegularFile(path, kMaxFileBytes);
    if (!file.ok) {
        Read r = refusal(QString("Файл объекта «%1» не открыт: %2.").arg(path, file.reason));
        // Passed on because memory can run out while the bytes are loaded, before any parsing
        // starts.
        r.outOfMemory = file.outOfMemory;
        return r;
    }
    return parseOrRefuse(file.bytes, path, true);
}

bool writeFile(const Project& p, const QString& path, QString* error, const QString* recoveryOf)
{
    QString reason;
    // Building the whole document in memory may fail for a large project; the exception becomes a
    // reason, so the caller gets false and a message as for a failed save.
    try {
        QByteArray bytes = toJson(p);
        // Null for an ordinary save. When given, the text comes back as `Read::recoveryOf`.
        if (recoveryOf) {
            // One more key at the top, beside the project's own.
            QByteArray key = QJsonDocument(QJsonArray{*recoveryOf}).toJson(QJsonDocument::Compact);
            // The text was written as a list of one, so that Qt does the quoting and escaping;
            // dropping the first and last character removes the brackets, and ["a"] becomes "a"
            // with its quotes.
            key = "\n    \"recovery_of\": " + key.mid(1, key.size() - 2) + ",";
            // Position 1 is right behind the opening brace; the comma at the end of the key joins
            // it to "format", which follows.
            bytes.insert(1, key);
        }
        reason = files::saveFile(path, bytes);
    } catch (const std::bad_alloc&) {
        reason = "не хватает памяти";
    }
    if (reason.isEmpty())
        return true;
    // A caller that needs no message may pass null.
    if (error)
        *error = QString("Объект не сохранен в файл «%1»: %2.").arg(path, reason);
    return false;
}

} // namespace vindral::project

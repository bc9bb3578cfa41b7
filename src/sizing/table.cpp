/*
 * Builds a table of sizes of one model, runs the engine for each row and marks the best row within
 * the limits. Rows go through a fixed order: listRows fills in sizes and then device counts,
 * calculateRows turns each row into engine inputs and stores the results, and finish names the
 * columns and calls mark. The Table carries the state between these steps, and a refusal set while
 * listing ends the work before any engine run. The entry must be set before listing, since it
 * decides how rows are made and how withSize reads them back.
 */
#include "sizing/table.h"

#include "sizing/counts.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "charts/chart.h"
#include "form/csv.h"
#include "form/numbers.h"
#include "form/resolve.h"

#include <cmath>

namespace vindral::sizes {

namespace {

// Sizes of a range; the range is checked.
std::vector<double> values(const Range& r)
{
    // The 1e-9 keeps the last size when division falls just short of a whole number: 0 to 0.3 by
    // 0.1 divides to 2.9999999999999996, which floor alone would make 2, losing 0.3. 600 to 1100
    // by 100 gives 5 + 1 = 6 sizes.
    std::vector<double> out;
    const double count = std::floor((r.to - r.from) / r.step + 1e-9) + 1;
    // Each size is counted from the start of the range, so rounding errors of the step do not add
    // up along it.
    for (int i = 0; i < int(count); ++i)
        out.push_back(numbers::roundHalfEven(r.from + i * r.step, 3));
    return out;
}

// How many sizes a range gives, or why it gives none.
std::optional<QString> rangeProblem(const Range& r, const QString& name, double* count)
{
    // Must come first: a NaN bound would pass the comparison of the bounds below, since
    // comparisons with NaN are false.
    if (!std::isfinite(r.from) || !std::isfinite(r.to) || !std::isfinite(r.step))
        return QString("Диапазон «%1»: границы и шаг должны быть числами.").arg(name);
    if (!(r.step > 0))
        return QString("Диапазон «%1»: шаг должен быть больше нуля.").arg(name);
    // Equal bounds are allowed and give exactly one size, which is how defaultRequest holds B
    // fixed.
    if (r.to < r.from)
        return QString("Диапазон «%1»: значение «до» меньше значения «от».").arg(name);
    *count = std::floor((r.to - r.from) / r.step + 1e-9) + 1;
    return std::nullopt;
}

QString tooMany(double count)
{
    // The count is a double and may be far beyond qint64, or infinite for a tiny step, where the
    // cast would be undefined; such counts get words instead of digits.
    return QString("В таблицу попадает слишком много типоразмеров: %1. Можно не больше %2; "
                   "увеличьте шаг или сузьте диапазон.")
        .arg(count > 1e9 ? QString("больше миллиарда") : QString::number(qint64(count)))
        .arg(kMaxSizes);
}

QString mm(double v)
{
    // Three decimals match the rounding in values(). The text is also data: withSize reads it back
    // as the size to calculate, so it must stay readable by readRegional.
    return numbers::show(v, 3);
}

} // namespace

Request defaultRequest(const Inputs& in)
{
    // An absent, zero, negative, NaN or very large size falls back to the default. With no sizes
    // given, the request is A from 600 to 1100 with B = 300, six rows.
    auto typed = [](const Value& v, double design) {
        return v && *v > 0 && *v < 1e6 ? numbers::roundHalfEven(*v, 3) : design;
    };
    Request r;
    const double a = typed(in.sizeA, 600), b = typed(in.sizeB, 300);
    r.a = {a, a + 500, 100};
    r.b = {b, b, 100};
    // The step of the length depends on the second to fourth characters of the model name: from
    // 1000 the range ends at 3500 with the step of 500, otherwise at 6000.
    const double section = in.model.mid(1, 3) == "ЗУК" ? 500 : 1000;
    const double length = typed(in.length, 1000);
    r.length = {length, length + 5 * section, section};
    return r;
}

Inputs withSize(Inputs in, SizeEntry entry, const Row& row)
{
    // Only the fields of the table's entry are replaced; the rest of the inputs stay as given.
    // Typed sizes come from the row's texts, so what is calculated is what the row shows.
    switch (entry) {
    case SizeEntry::List:
        in.size = row.size;
        break;
    case SizeEntry::WidthHeight:
        in.sizeA = numbers::readRegional(row.a);
        in.sizeB = numbers::readRegional(row.b);
        break;
    case SizeEntry::Length:
        in.length = numbers::readRegional(row.length);
        break;
    }
    return in;
}

// The rows of a table, their sizes only, or the refusal.
void addRows(Table& t, const QStringList& entries, const Request& request)
{
    switch (t.entry) {
    case SizeEntry::List: {
        for (int i = 0; i < entries.size(); ++i) {
            Row r;
            r.size = entries[i];
            r.listRow = i;
            t.rows.push_back(r);
        }
        break;
    }
    case SizeEntry::WidthHeight: {
        double na = 0, nb = 0;
        if (auto p = rangeProblem(request.a, "A", &na)) {
            t.refusal = p;
            return;
        }
        if (auto p = rangeProblem(request.b, "B", &nb)) {
            t.refusal = p;
            return;
        }
        // Checked on the counts before any row is made, so a huge range costs neither time nor
        // memory. 20 widths by 10 heights make 200 and pass; 21 by 10 make 210 and are refused.
        if (na * nb > kMaxSizes) {
            t.refusal = tooMany(na * nb);
            return;
        }
        // A changes slowest: 600 with every B, then 700 with every B. This order matters later, as
        // mark keeps the earlier of equal rows.
        for (double a : values(request.a))
            for (double b : values(request.b)) {
                Row r;
                r.a = mm(a);
                r.b = mm(b);
                r.size = r.a + "х" + r.b;
                t.rows.push_back(r);
            }
        break;
    }
    case SizeEntry::Length: {
        double n = 0;
        if (auto p = rangeProblem(request.length, "Длина", &n)) {
            t.refusal = p;
            return;
        }
        if (n > kMaxSizes) {
            t.refusal = tooMany(n);
            return;
        }
        for (double l : values(request.length)) {
            Row r;
            r.length = r.size = mm(l);
            t.rows.push_back(r);
        }
        break;
    }
    }
    // Only an empty list gets here without rows, because a range that passed its check gives at
    // least one size.
    if (t.rows.empty()) {
        t.refusal = "У модели нет типоразмеров в каталоге.";
    }
}

// Each size of the table once for every device count from 1 to the
// request's most, the room's flow split among them (or the refusal).
void addCounts(Table& t, const Inputs& in, bool airMode, const Request& request)
{
    // Set before the early return, so the table carries the requested rule even when counts are
    // not varied.
    t.rule = request.rule;
    if (request.maxCount <= 0)
        return;
    // Each refusal from here on also clears the rows, so a refused table never shows sizes that
    // were listed but will not be calculated.
    if (request.maxCount > kMaxCount) {
        t.refusal = QString("Число воздухораспределителей: можно не больше %1.").arg(kMaxCount);
        t.rows.clear();
        return;
    }
    QString why;
    const std::optional<RoomPlan> plan = roomPlan(in, airMode, &why);
    if (!plan) {
        t.refusal = why;
        t.rows.clear();
        return;
    }
    // Multiplied as double so the product cannot overflow int. 200 sizes with up to 10 devices
    // make 2000 pairs and pass; with 11 they make 2200 and are refused.
    if (double(t.rows.size()) * request.maxCount > kMaxPairs) {
        t.refusal = QString("В таблицу попадает слишком много сочетаний числа ВР и "
                            "типоразмера: %1. Можно не больше %2.")
                        .arg(qint64(t.rows.size()) * request.maxCount)
                        .arg(kMaxPairs);
        t.rows.clear();
        return;
    }
    std::vector<Row> pairs;
    // All sizes with one device come first, then all with two, and so on. Each row is a copy, so
    // the sizes in t.rows serve every count.
    for (int n = 1; n <= request.maxCount; ++n)
        for (Row r : t.rows) {
            std::pair<int, int> grid;
            // Called for the grid alone; the inputs it returns are dropped and made again in
            // calculateRows from the same plan and count.
            withCount(in, *plan, n, &grid);
            r.count = n;
            r.grid = QString("%1 × %2").arg(grid.first).arg(grid.second);
            pairs.push_back(r);
        }
    t.rows = std::move(pairs);
    // Tells calculateRows to split the room's flow and csv to add the count column, so it is set
    // only once the pairs are in place.
    t.counts = true;
}

// The table's names of the velocity and the distance, and the rows marked.
void finish(Table& t, const Limits& limits)
{
    // Names are gathered once each, in the order they first appear. Refused rows and rows without
    // an air mode have none; if no row has a name, the table keeps its default heading.
    QStringList velocityNames, distanceNames;
    for (const Row& r : t.rows) {
        if (!r.velocityName.isEmpty() && !velocityNames.contains(r.velocityName))
            velocityNames << r.velocityName;
        if (!r.distanceName.isEmpty() && !distanceNames.contains(r.distanceName))
            distanceNames << r.distanceName;
    }
    if (!velocityNames.isEmpty())
        t.velocityName = velocityNames.join(" / ");
    if (!distanceNames.isEmpty())
        t.distanceName = distanceNames.join(" / ");
    mark(t, limits);
}

bool readLimit(const QString& text, const QString& name, std::optional<double>* limit,
               QString* error)
{
    *limit = std::nullopt;
    // Blank text, spaces included, succeeds and leaves the limit unset, as it was reset above.
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> v = numbers::readRegional(text);
    if (!v || !std::isfinite(*v)) {
        *error = QString("Ограничение «%1» не является числом: «%2». Введите число; десятичный "
                         "разделитель — %3.")
                     .arg(name, numbers::shortened(text), numbers::decimalSeparatorName());
        return false;
    }
    *limit = *v;
    return true;
}

bool readRange(const QString& from, const QString& to, const QString& step, const QString& name,
               Range* range, QString* error)
{
    const QString texts[3] = {from, to, step};
    const char* const parts[3] = {"от", "до", "шаг"};
    double v[3] = {};
    // Stops at the first text that is not a finite number, so the error names one part only and
    // the range is left untouched.
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> x = numbers::readRegional(texts[i]);
        if (!x || !std::isfinite(*x)) {
            *error = QString("Диапазон «%1», «%2»: «%3» не является числом. Введите число; "
                             "десятичный разделитель — %4.")
                         .arg(name, parts[i], numbers::shortened(texts[i]),
                              numbers::decimalSeparatorName());
            return false;
        }
        v[i] = *x;
    }
    *range = {v[0], v[1], v[2]};
    double count = 0;
    // By now the range already holds the new numbers, so the caller has to go by the return value
    // and not by the range.
    if (const std::optional<QString> problem = rangeProblem(*range, name, &count)) {
        *error = *problem;
        return false;
    }
    return true;
}

void listRows(Table& t, const QStringList& entries, const Inputs& in, bool airMode,
              const Request& request)
{
    // Sizes come first because addCounts multiplies the rows it finds; after a refusal there is
    // nothing to multiply.
    addRows(t, entries, request);
    if (!t.refusal)
        addCounts(t, in, airMode, request);
}

// A count of devices gives the row its own flow, module and distances.
void calculateRows(const Catalog& cat, Table& t, const Inputs& in, bool airMode,
                   const Carried& carried, const Limits& limits, const Typed& typed)
{
    QString why;
    // Worked out again from the inputs, so these must be the same inputs and mode the rows were
    // listed with.
    const std::optional<RoomPlan> plan = t.counts ? roomPlan(in, airMode, &why) : std::nullopt;
    for (Row& r : t.rows) {
        const Inputs given = plan ? withCount(in, *plan, r.count) : in;
        // The count is applied first and the size second, then both are resolved together. A size
        // that cannot be resolved refuses its own row only, and the loop goes on.
        std::optional<engine::Inputs> sized = resolve(cat, withSize(given, t.entry, r), &why);
        if (!sized) {
            r.refusal = Message{"Подбор типоразмера", why};
            continue;
        }
        if (typed)
            typed(*sized, plan.has_value());
        // Set after the typed callback, so these three override whatever it wrote. Every row
        // starts from the same carried values, never from the previous row's results, which makes
        // a row independent of its place in the table.
        sized->JetX = carried.JetX;
        sized->Xotr = carried.Xotr;
        sized->distanceKind = carried.distanceKind;
        const engine::Outcome run = engine::calculate(cat, *sized);
        if (run.air.refusal) {
            r.refusal = Message{run.air.refusal->title, run.air.refusal->text};
            continue;
        }
        const AirResult& result = run.air.result;
        r.area = run.air.area;
        r.loss = result.loss.text;
        r.lossValue = result.loss.value;
        if (result.airMode) {
            r.velocity = result.velocity.text;
            r.velocityValue = result.velocity.value;
            r.dtx = result.dtxShown ? result.dtx.text : QStringLiteral("-");
            r.distance = result.distanceShown ? result.distance.text : QStringLiteral("-");
            r.velocityName = result.velocityKind == VelocityKind::ReverseFlow ? "Vобр" : "Vx";
            r.distanceName = result.distanceKind == DistanceKind::EntryPoint ? "Xв" : "Xотр";
        } else {
            r.velocity = r.dtx = r.distance = "-";
        }
        for (const Note& m : result.notes)
            r.messages.push_back({m.title, m.text});
        // An acoustic refusal, unlike one from the air run, keeps the row: its air results stay,
        // the level remains empty and the reason joins the messages.
        if (run.acoustic->refusal) {
            r.messages.push_back({run.acoustic->refusal->title, run.acoustic->refusal->text});
        } else {
            const int dBA = acoustics::kLevels - 1;
            const AcousticResult& sound = run.acoustic->result;
            r.level = sound.levels[dBA].text;
            r.levelKind = sound.kinds[dBA];
            // Only a plain value becomes a number for the limits. A level shown as a bound keeps
            // its kind instead, which mark passes on.
            if (r.levelKind == acoustics::LevelKind::Value)
                r.levelValue = sound.levels[dBA].value;
        }
    }
    finish(t, limits);
}

Table calculate(const Catalog& cat, const Inputs& in, const Request& request, const Limits& limits)
{
    Table t;
    QString why;
    const std::optional<engine::Inputs> base = resolve(cat, in, &why);
    // Zero stands both for inputs that did not resolve and for no model chosen; the refusal below
    // tells the two apart by whether base exists.
    const int model = base ? base->selection.model : 0;
    if (model <= 0) {
        t.refusal = base ? QString("Воздухораспределитель не выбран. Выберите тип и модель "
                                   "воздухораспределителя.")
                         : why;
        return t;
    }
    t.entry = sizeEntry(cat, model);
    t.model = in.model;
    const engine::Offer o = engine::offer(cat, base->selection, base->isothermal);
    t.scheme = o.airMode && o.scheme ? airdist::info(*o.scheme).letter : "-";
    const QStringList entries = sizeNames(cat, model);
    listRows(t, entries, in, o.airMode, request);
    if (t.refusal)
        return t;
    // The empty Carried means no earlier run has left anything, and no typed callback is given.
    calculateRows(cat, t, in, o.airMode, {}, limits);
    return t;
}

void mark(Table& table, const Limits& limits)
{
    // Everything set here is reset or overwritten on each call, so the table can be marked again
    // with other limits without running the engine.
    table.best = -1;
    table.limitsSet = limits.loss || limits.velocity || limits.level;
    for (int i = 0; i < int(table.rows.size()); ++i) {
        Row& r = table.rows[i];
        charts::PointValues v;
        v.refused = r.refusal.has_value();
        v.loss = r.lossValue;
        v.velocity = r.velocityValue;
        v.level = r.levelValue;
        v.levelBelow = r.levelKind == acoustics::LevelKind::Below;
        r.fits = charts::fits(v, limits);
        if (!r.fits)
            continue;
        if (table.best < 0) {
            table.best = i;
            continue;
        }
        // Fewer devices, then the smaller size; or the smaller size, then
        // fewer devices. Equal ones keep the table's order.
        const Row& b = table.rows[table.best];
        // With two devices at area 0.09 and three at 0.04, FewestDevices takes the first and
        // SmallestSize the second. When counts are not varied every count is 0, so both rules
        // compare the area alone. The comparisons are strict, which is what keeps the earlier of
        // equal rows.
        const bool better = table.rule == Rule::FewestDevices
                                ? (r.count < b.count || (r.count == b.count && r.area < b.area))
                                : (r.area < b.area || (r.area == b.area && r.count < b.count));
        if (better)
            table.best = i;
    }
}

QByteArray csv(const Table& t, const std::vector<int>& order)
{
    QByteArray out("\xEF\xBB\xBF");
    auto record = [&out](const QStringList& fields) {
        out += csv::record(fields).toUtf8() + "\r\n";
    };
    QStringList head{"Типоразмер",
                     "ΔP, Па",
                     t.velocityName + ", м/с",
                     "Δtx, °C",
                     t.distanceName + ", м",
                     "Lp(A), дБА",
                     "Подходит",
                     "Сообщения"};
    // The count goes in front here and in each record below; both must change together or the
    // columns shift.
    if (t.counts)
        head.insert(0, "ВР в помещении");
    record(head);
    std::vector<int> rows = order;
    if (rows.empty())
        for (int i = 0; i < int(t.rows.size()); ++i)
            rows.push_back(i);
    for (int i : rows) {
        // An index outside the table is skipped without an error.
        if (i < 0 || i >= int(t.rows.size()))
            continue;
        const Row& r = t.rows[i];
        QStringList texts;
        if (r.refusal)
            texts << r.refusal->text;
        for (const Message& m : r.messages)
            texts << m.text;
        QStringList fields{r.size, r.loss, r.velocity, r.dtx, r.distance, r.level};
        if (t.counts)
            fields.insert(0, QString::number(r.count));
        // The best row also fits, so it has to be tested before the plain yes.
        fields << (!t.limitsSet  ? QString()
                   : i == t.best ? QStringLiteral("наименьший")
                   : r.fits      ? QStringLiteral("да")
                                 : QStringLiteral("нет"))
               << texts.join(' ');
        record(fields);
    }
    return out;
}

QString ruleKey(Rule rule)
{
    // These words must match the ones ruleOf accepts, so that a key written out reads back as the
    // same rule.
    return rule == Rule::FewestDevices ? QStringLiteral("fewest") : QStringLiteral("smallest");
}

std::optional<Rule> ruleOf(const QString& key)
{
    if (key == "fewest")
        return Rule::FewestDevices;
    if (key == "smallest")
        return Rule::SmallestSize;
    // Any other text, including a different letter case, gives no rule, and the caller decides
    // what to do then.
    return std::nullopt;
}

} // namespace vindral::sizes

/*
 * Builds the data behind the selection charts and writes it out as CSV or JSON. calculate turns
 * down a request it cannot chart, then runs the engine for each usable size at each flow and once
 * more at the operating flow. The results go into vectors that share their index with
 * Chart::flows, and csv and json rely on that alignment. mark judges the sizes from the stored
 * operating point alone, so it can be called again with new limits without the engine.
 */
#include "charts/chart.h"

#include "catalog/layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace vindral::charts {

namespace {

// Without a limit even a missing value passes; with one, a missing value fails. For a limit of 30,
// 30 passes and 30.1 does not.
bool keeps(const std::optional<double>& value, const std::optional<double>& limit)
{
    return !limit || (value && *value <= *limit);
}

double rounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, by default ties to even: 12.34 to one decimal
    // gives 12.3, and 0.25 gives 0.2.
    return std::nearbyint(v * f) / f;
}

QString field(const QString& text)
{
    if (!text.contains(';') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    // Works on a copy because replace changes the string in place: a;"b" becomes "a;""b""".
    return '"' + QString(text).replace('"', "\"\"") + '"';
}

QJsonValue number(const std::optional<double>& v)
{
    // A missing value becomes JSON null, so list keeps one entry per flow and the indexes still
    // match.
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonArray list(const std::vector<std::optional<double>>& values)
{
    QJsonArray a;
    for (const auto& v : values)
        a.append(number(v));
    return a;
}

QJsonObject limitsJson(const Limits& l)
{
    return {{"dP", number(l.loss)}, {"velocity", number(l.velocity)}, {"LpA", number(l.level)}};
}

} // namespace

bool fits(const PointValues& v, const Limits& limits)
{
    if (!limits.any() || v.refused)
        return false;
    // A level below the range carries no number, so keeps would fail it. It passes when the limit
    // is at the floor or above; under a lower limit the true level could still be too high, so it
    // fails.
    const bool level = !limits.level || (v.levelBelow ? *limits.level >= acoustics::kLevelFloor
                                                      : keeps(v.level, limits.level));
    return keeps(v.loss, limits.loss) && keeps(v.velocity, limits.velocity) && level;
}

FlowRange defaultRange(double flow)
{
    // The count and the linear spacing stay at the struct's defaults; a flow of 25 gives 12.5 to
    // 50.
    FlowRange r;
    r.from = rounded(flow / 2, 1);
    r.to = rounded(flow * 2, 1);
    return r;
}

std::optional<QString> rangeProblem(const FlowRange& r)
{
    // Comes first because an infinite upper bound would pass the comparisons below.
    if (!std::isfinite(r.from) || !std::isfinite(r.to))
        return QStringLiteral("Диапазон расхода: границы должны быть числами.");
    // Strictly above zero: the logarithmic spacing divides by this bound.
    if (!(r.from > 0))
        return QStringLiteral("Диапазон расхода: расход «от» должен быть больше нуля.");
    if (!(r.to > r.from))
        return QStringLiteral("Диапазон расхода: расход «до» должен быть больше расхода «от».");
    // Two is the least because flowsOf divides by count - 1.
    if (r.count < 2 || r.count > kMaxFlows)
        return QString("Диапазон расхода: число точек должно быть от 2 до %1.").arg(kMaxFlows);
    return std::nullopt;
}

std::vector<double> flowsOf(const FlowRange& r)
{
    std::vector<double> out;
    for (int i = 0; i < r.count; ++i) {
        // Runs from 0 to 1 with both ends included. Three flows from 100 to 400 are 100, 250, 400
        // when linear and 100, 200, 400 when logarithmic.
        const double t = double(i) / (r.count - 1);
        const double f =
            r.logarithmic ? r.from * std::pow(r.to / r.from, t) : r.from + (r.to - r.from) * t;
        // In a narrow range rounding can repeat a flow; the list still has count entries.
        out.push_back(rounded(f, 1));
    }
    return out;
}

// Returns a reference into this Series, valid only as long as the Series itself.
const std::vector<std::optional<double>>& Series::values(Quantity q) const
{
    switch (q) {
    case Quantity::Loss:
        return loss;
    case Quantity::Velocity:
        return velocity;
    case Quantity::Dtx:
        return dtx;
    case Quantity::Level:
        return level;
    }
    return loss;
}

// The answer for Dtx depends on dtxShown, which calculate sets while it goes through the sizes, so
// ask only once the chart is complete.
bool Chart::has(Quantity q) const
{
    switch (q) {
    case Quantity::Loss:
        return true;
    case Quantity::Velocity:
        return airMode;
    case Quantity::Dtx:
        return airMode && dtxShown;
    case Quantity::Level:
        return acoustic;
    }
    return false;
}

PointValues valuesOf(const engine::Outcome& o, bool acoustic)
{
    PointValues v;
    if (o.air.refusal) {
        v.refused = true;
        return v;
    }
    const AirResult& r = o.air.result;
    v.loss = r.loss.value;
    if (r.airMode) {
        v.velocity = r.velocity.value;
        if (r.dtxShown)
            v.dtx = r.dtx.value;
    }
    // A refused acoustic result only leaves the level empty. The point is not marked refused, so
    // its loss and velocity still count.
    if (acoustic && o.acoustic && !o.acoustic->refusal) {
        const int dBA = acoustics::kLevels - 1;
        const LevelKind kind = o.acoustic->result.kinds[dBA];
        if (kind == LevelKind::Value)
            v.level = o.acoustic->result.levels[dBA].value;
        v.levelBelow = kind == LevelKind::Below;
    }
    return v;
}

// Takes the inputs by value, so the caller's set stays unchanged from one flow to the next.
engine::Inputs atFlow(engine::Inputs in, bool airMode, double flow)
{
    if (airMode)
        in.input(airdist::Input::L0) = engine::Number::of(flow);
    else
        in.lossOnlyFlow = engine::Number::of(flow);
    return in;
}

Chart calculate(const Catalog& catalog, const Request& rq)
{
    Chart c;
    const engine::Selection& s = rq.inputs.selection;
    // Models are numbered from 1; the check stands before any use of the number with the catalog.
    if (s.model < 1 || s.model > catalog.modelCount()) {
        c.refusal = engine::kNoModelChosen;
        return c;
    }
    if (rq.sizes.empty()) {
        c.refusal = QStringLiteral("У модели нет типоразмеров в каталоге.");
        return c;
    }
    const engine::Offer offered = engine::offer(catalog, s, rq.inputs.isothermal);
    c.airMode = offered.airMode;
    // The offer decides the mode, and the mode decides which of the two flow inputs is the
    // operating flow.
    const engine::Number& flow =
        c.airMode ? rq.inputs.input(airdist::Input::L0) : rq.inputs.lossOnlyFlow;
    if (!flow.value || !std::isfinite(*flow.value) || !(*flow.value > 0)) {
        c.refusal = QString("Расход «%1» не является положительным числом: диаграммы не "
                            "построены.")
                        .arg(flow.shown());
        return c;
    }
    if (const auto problem = rangeProblem(rq.range)) {
        c.refusal = problem;
        return c;
    }
    c.model = catalog.modelText(layout::kModelName, s.model);
    c.scheme = c.airMode && offered.scheme ? QString(airdist::info(*offered.scheme).letter) : "-";
    // The scheme's kind; a point of scheme В where the jet entering the zone
    // is faster than the reverse flow holds the jet's, as the window shows.
    c.velocityKind = offered.velocityKind;
    c.acoustic = rq.acoustic;
    c.range = rq.range;
    c.flows = flowsOf(rq.range);
    c.point = rq.roomFlow.value_or(*flow.value);
    c.roomFlow = rq.roomFlow.has_value();
    c.chosen = rq.chosen;
    c.limits = rq.limits;
    c.normLimits = rq.normLimits;

    for (const SizeChoice& size : rq.sizes) {
        Series sr;
        sr.name = size.name;
        sr.refusal = size.refusal;
        const size_t n = c.flows.size();
        // Filled to full length first, so a refused size also has an entry for each flow.
        sr.loss.assign(n, std::nullopt);
        sr.velocity.assign(n, std::nullopt);
        sr.dtx.assign(n, std::nullopt);
        sr.level.assign(n, std::nullopt);
        if (size.refusal) {
            sr.atPoint.refused = true;
            c.sizes.push_back(std::move(sr));
            continue;
        }
        engine::Inputs in = size.inputs.value_or(rq.inputs);
        // The size's selection replaces the one in the inputs, whether those are its own or the
        // request's.
        in.selection = size.selection;
        // The engine gets the device's share while the result is stored under the axis flow: with
        // a share of 0.25, the point at 600 is calculated at 150.
        for (size_t i = 0; i < n; ++i) {
            const engine::Outcome o = engine::calculate(
                catalog, atFlow(in, c.airMode, c.flows[i] * size.flowShare), rq.acoustic);
            const PointValues v = valuesOf(o, rq.acoustic);
            if (!o.air.refusal && o.air.result.dtxShown)
                c.dtxShown = true;
            sr.loss[i] = v.loss;
            sr.velocity[i] = v.velocity;
            sr.dtx[i] = v.dtx;
            sr.level[i] = v.level;
        }
        // Calculated separately, since the operating flow may fall between the chart's flows or
        // outside their range.
        sr.atPoint =
            valuesOf(engine::calculate(catalog, atFlow(in, c.airMode, c.point * size.flowShare),
                                       rq.acoustic),
                     rq.acoustic);
        c.sizes.push_back(std::move(sr));
    }
    mark(c, rq.limits);
    return c;
}

void mark(Chart& c, const Limits& limits)
{
    c.limits = limits;
    // The combined limits live only in this copy; c.limits keeps the table's own, which are drawn
    // and exported apart from the norm's.
    Limits all = limits;
    // The lower limit wins and an unset one gives way: 0.3 with 0.2 gives 0.2, unset with 0.2
    // gives 0.2.
    auto stricter = [](std::optional<double>& a, const std::optional<double>& b) {
        if (b && (!a || *b < *a))
            a = b;
    };
    stricter(all.velocity, c.normLimits.velocity);
    stricter(all.level, c.normLimits.level);
    for (Series& s : c.sizes)
        s.fits = fits(s.atPoint, all);
}

QString flowAxisTitle(const Chart& c)
{
    return c.roomFlow ? kRoomFlowAxisTitle : kFlowAxisTitle;
}

// json spells these same keys out as literals, so a change here has to be made there too.
QString key(Quantity q)
{
    switch (q) {
    case Quantity::Loss:
        return "dP";
    case Quantity::Velocity:
        return "velocity";
    case Quantity::Dtx:
        return "dtx";
    case Quantity::Level:
        return "LpA";
    }
    return {};
}

QString axisTitle(const Chart& c, Quantity q)
{
    switch (q) {
    case Quantity::Loss:
        return QStringLiteral("ΔP, Па");
    case Quantity::Velocity:
        return c.velocityKind == engine::VelocityKind::ReverseFlow
                   ? QStringLiteral("Vобр (обратный поток), м/с")
                   : QStringLiteral("Vx (скорость струи), м/с");
    case Quantity::Dtx:
        return QStringLiteral("Δtx, °C");
    case Quantity::Level:
        return QStringLiteral("Lp(A), дБА");
    }
    return {};
}

QByteArray csv(const Chart& c)
{
    QByteArray out("\xEF\xBB\xBF");
    auto record = [&out](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << field(f);
        out += quoted.join(';').toUtf8() + "\r\n";
    };
    QStringList header{"Типоразмер", flowAxisTitle(c)};
    for (Quantity q : kQuantities)
        if (c.has(q))
            header << axisTitle(c, q);
    header << "Подходит";
    record(header);
    for (const Series& s : c.sizes)
        for (size_t i = 0; i < c.flows.size(); ++i) {
            QStringList f{s.name, engine::show(c.flows[i], 1)};
            // The same test as for the header, which keeps the columns under their titles.
            for (Quantity q : kQuantities)
                if (c.has(q)) {
                    const auto& v = s.values(q)[i];
                    f << (v ? engine::show(*v, 3) : QString());
                }
            // The verdict belongs to the size at the operating flow, so it repeats on each of its
            // rows; without limits it stays blank.
            f << (!c.limits.any() && !c.normLimits.any() ? QString()
                  : s.fits                               ? QStringLiteral("да")
                                                         : QStringLiteral("нет"));
            record(f);
        }
    return out;
}

QByteArray json(const Chart& c)
{
    QJsonArray flows;
    for (double f : c.flows)
        flows.append(f);
    QJsonArray sizes;
    for (const Series& s : c.sizes) {
        // A chart without Δtx or level gets null for the whole list, while velocity stays a list,
        // of nulls in the loss-only mode.
        QJsonObject o{
            {"size", s.name},
            {"fits", s.fits},
            {"dP", list(s.loss)},
            {"velocity", list(s.velocity)},
            {"dtx", c.has(Quantity::Dtx) ? QJsonValue(list(s.dtx)) : QJsonValue()},
            {"LpA", c.has(Quantity::Level) ? QJsonValue(list(s.level)) : QJsonValue()},
        };
        if (s.refusal)
            o.insert("refusal", *s.refusal);
        sizes.append(o);
    }
    const QJsonObject o{
        {"flows", flows},
        {"velocity_kind", c.velocityKind == engine::VelocityKind::ReverseFlow ? "reverse" : "jet"},
        {"point", QJsonObject{{"L", c.point},
                              {"size", c.chosen.isEmpty() ? QJsonValue() : QJsonValue(c.chosen)}}},
        {"limits", limitsJson(c.limits)},
        {"norm_limits", limitsJson(c.normLimits)},
        {"sizes", sizes},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace vindral::charts

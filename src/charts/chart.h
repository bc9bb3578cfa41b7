#pragma once
// Selection charts: for each size of a model, the pressure loss, the velocity
// at the occupied zone, Δtx and the sound level against the air flow, every
// point one calculation of the engine. A point without a result (a refusal,
// a hidden box, a level beyond the shown range) has no value: it is left out
// of its curve, never taken as zero.

#include "catalog/catalog.h"
#include "engine/calculation.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral::charts {

// The most flows one chart is calculated at.
inline constexpr int kMaxFlows = 400;
// The flows of the default range.
inline constexpr int kDefaultFlows = 31;

// Upper limits a size has to keep; nothing = no limit.
struct Limits {
    std::optional<double> loss;     // ΔP, Pa
    std::optional<double> velocity; // Vx (or Vобр), m/s
    std::optional<double> level;    // Lp(A), dB(A)

    bool any() const { return loss || velocity || level; }
    bool operator==(const Limits&) const = default;
};

// What one calculation gave, as the limits judge it.
struct PointValues {
    bool refused = false;
    std::optional<double> loss, velocity, dtx, level;
    // "<10": below the shown range, which keeps any limit of 10 dB(A) or more.
    bool levelBelow = false;
};

// Within every limit: calculated, each limited value present and not above
// its limit. With no limit at all nothing fits (it would say nothing).
bool fits(const PointValues& v, const Limits& limits);

enum class Quantity { Loss, Velocity, Dtx, Level };
inline constexpr std::array<Quantity, 4> kQuantities = {Quantity::Loss, Quantity::Velocity,
                                                        Quantity::Dtx, Quantity::Level};

// The flow axis: from, to (m³/h), how many flows between them (both
// included), and whether the axis (and the flows' spacing) is logarithmic.
struct FlowRange {
    double from = 0, to = 0;
    int count = kDefaultFlows;
    bool logarithmic = false;
    bool operator==(const FlowRange&) const = default;
};

// Half to twice the flow.
FlowRange defaultRange(double flow);
// Why a range gives no chart; nothing when it gives one.
std::optional<QString> rangeProblem(const FlowRange& r);
// The flows of a (checked) range, rounded to 0,1 m³/h.
std::vector<double> flowsOf(const FlowRange& r);

// One size: its name and what the engine is given for it. A size whose
// selection the window would refuse has its message and no calculation.
struct SizeChoice {
    QString name;
    engine::Selection selection;
    std::optional<QString> refusal;
    // A count of devices in the room: its own inputs (the module, the
    // distances), and each point's flow is this share of the axis's flow.
    std::optional<engine::Inputs> inputs;
    double flowShare = 1;
};

// What a chart is made of: the inputs of the current calculation (its flow is
// the operating point), the sizes, the range and the limits.
struct Request {
    engine::Inputs inputs;
    std::vector<SizeChoice> sizes;
    FlowRange range;
    Limits limits;         // the size table's
    Limits normLimits;     // the norm check's (velocity, dB(A)) while it is on
    bool acoustic = false; // acoustic inputs are given: the level is calculated
    QString chosen;        // the size chosen in the window, "" for none
    // The axis is the room's flow (counts varied): the operating point.
    std::optional<double> roomFlow;
};

struct Series {
    QString name;
    bool fits = false;              // fits at the operating flow
    std::optional<QString> refusal; // the size's own refusal (its selection)
    // Aligned with Chart::flows; nothing where the point has no value.
    std::vector<std::optional<double>> loss, velocity, dtx, level;
    PointValues atPoint; // the size at the operating flow

    const std::vector<std::optional<double>>& values(Quantity q) const;
};

struct Chart {
    std::optional<QString> refusal; // no chart: why
    QString model, scheme;
    bool airMode = true; // false: the pressure-loss-only mode (ΔP only)
    engine::VelocityKind velocityKind = engine::VelocityKind::Jet;
    bool dtxShown = false; // some size gives Δtx (not isothermal, not scheme В)
    bool acoustic = false;
    FlowRange range;
    std::vector<double> flows; // m³/h
    double point = 0;          // the operating flow, m³/h
    bool roomFlow = false;     // the flows are the room's, split among its devices
    QString chosen;            // the chosen size, "" for none
    Limits limits, normLimits;
    std::vector<Series> sizes;

    // Whether the chart has a curve of this quantity at all.
    bool has(Quantity q) const;
};

// The chart: every size at every flow, and each at the operating point.
Chart calculate(const Catalog& catalog, const Request& request);

// New limits of the size table: which sizes fit at the operating flow (the
// norm's limits, while on, count too); nothing is calculated again.
void mark(Chart& c, const Limits& limits);

// The values a calculation gave.
PointValues valuesOf(const engine::Outcome& o, bool acoustic);

// The inputs with the flow (L0, or the pressure-loss-only flow) set.
engine::Inputs atFlow(engine::Inputs in, bool airMode, double flow);

// Names of a quantity: the axis title with its unit, the CSV column, the key.
QString axisTitle(const Chart& c, Quantity q);
QString key(Quantity q); // "dP", "velocity", "dtx", "LpA"
inline const QString kFlowAxisTitle = QStringLiteral("L0, м³/ч");
inline const QString kRoomFlowAxisTitle = QStringLiteral("L помещения, м³/ч");
QString flowAxisTitle(const Chart& c);

// The points as CSV: a header, then a record per size and flow ("size";
// "L0"; then the quantities the chart has), ";" between fields, numbers in
// the current locale, empty where a point has no value; UTF-8 with a
// byte-order mark, CRLF line ends.
QByteArray csv(const Chart& c);

// The chart as one JSON object (the runner's dump key and `chart` files).
QByteArray json(const Chart& c);

} // namespace vindral::charts

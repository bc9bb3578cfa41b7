#pragma once
// The size table on values: every size of a model, or a range of typed
// sizes, calculated with the inputs' options, scheme and numbers as
// "Считай!" and "Расчет акустики" would, side by side. The inputs with each
// size go through the engine; its results give the row. The window's table
// (src/sizes) and the selection in one go share it.

#include "acoustics/results.h"
#include "catalog/rules.h"
#include "charts/chart.h"
#include "engine/calculation.h"
#include "sizing/counts.h"

#include <QByteArray>
#include <functional>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vindral::sizes {

// The most sizes one table holds, as many as a catalog record has rows.
inline constexpr int kMaxSizes = 200;

// Typed sizes from, to (included) and step, in mm.
struct Range {
    double from = 0, to = 0, step = 0;
};

// Which pair of a count and a size is the best of those that fit.
enum class Rule { FewestDevices, SmallestSize };

// The most count × size pairs one table holds.
inline constexpr int kMaxPairs = 2000;

// What the table goes through: the list of a list model, or for width ×
// height every A of `a` with every B of `b`, for length every length of
// `length`; with `maxCount`, each size with 1 … maxCount devices in the
// room (its flow split among them, the module from its plan).
struct Request {
    Range a, b, length;
    int maxCount = 0; // 0: the window's own count only
    Rule rule = Rule::FewestDevices;
};

// Upper limits a size has to keep (ΔP, the velocity, dB(A)); the charts draw
// the same limits.
using Limits = charts::Limits;

struct Message {
    QString title, text;
};

struct Row {
    QString size;    // as the journal names it: list entry, A "х" B, length
    QString a, b;    // typed sizes (width × height entry)
    QString length;  // typed length (length entry)
    int listRow = 0; // list entry: the entry's place in the list, 0-based
    int count = 0;   // devices in the room (0: the window's, not varied)
    QString grid;    // with a count: "2 × 3"

    // The run refused this size: its message only, no results.
    std::optional<Message> refusal;
    // Results as the window shows them after the runs; "-" where a box is
    // hidden or the mode has none; "" where the acoustic run gives nothing.
    QString loss, velocity, dtx, distance, level;
    // What the window calls the velocity and the distance for this size
    // ("Vx" or "Vобр", "Xотр" or "Xв"): a stage may say which it gives.
    QString velocityName, distanceName;
    // The same results as values, which the limits judge: no value where
    // the text shows none ("-", "", "<10", ">100").
    std::optional<double> lossValue, velocityValue, levelValue;
    acoustics::LevelKind levelKind = acoustics::LevelKind::None;
    std::vector<Message> messages; // the messages the runs show, in order

    double area = 0;   // what "smallest" compares: F0 (or FdP without schemes)
    bool fits = false; // calculated, and within every limit
};

struct Table {
    // The table cannot be made: no model, a range that gives no sizes or too many.
    std::optional<QString> refusal;
    SizeEntry entry = SizeEntry::List;
    QString model, scheme; // model name; scheme letter, "-" without schemes
    // The names of the rows, " / " between different ones.
    QString velocityName = "Vx", distanceName = "Xотр";
    std::vector<Row> rows;
    int best = -1;                   // the smallest size that fits, -1 when none does
    bool limitsSet = false;          // a limit was given; without one no row fits
    bool counts = false;             // the rows are count × size pairs
    Rule rule = Rule::FewestDevices; // what "best" is among pairs
};

// The request a table starts from: for typed sizes the size given and five
// steps more (A: 100 mm steps, B as given; length: sections).
Request defaultRequest(const Inputs& in);

// The inputs with the size of a row.
Inputs withSize(Inputs in, SizeEntry entry, const Row& row);

// The rows a table goes through, not calculated: `entries` (the model's list
// sizes) or the request's ranges by the table's entry, each with every count
// when the request varies it; or the table's refusal.
void listRows(Table& t, const QStringList& entries, const Inputs& in, bool airMode,
              const Request& request);

// What a window's last run leaves for the next one (a fresh window: nothing).
struct Carried {
    float JetX = 0, Xotr = 0;
    DistanceKind distanceKind = DistanceKind::Separation;
};
// Gives a row's resolved inputs what a window has typed where the row takes
// the window's own (`counted`: the row has a count of its own).
using Typed = std::function<void(engine::Inputs& e, bool counted)>;

// Calculates the listed rows: each row's inputs with its size (and count)
// through the engine, the air run and then the acoustic one; then marks them.
void calculateRows(const Catalog& catalog, Table& t, const Inputs& in, bool airMode,
                   const Carried& carried, const Limits& limits, const Typed& typed = {});

// The table for inputs with no window, as a freshly started window given
// them would show it: through the engine.
Table calculate(const Catalog& catalog, const Inputs& in, const Request& request,
                const Limits& limits = {});

// Marks the rows within every limit and the smallest of them. With no limit
// at all nothing is marked: "fits" would say nothing about the size.
void mark(Table& table, const Limits& limits);

// The table as CSV, as the journal writes it (";" between fields, UTF-8 with
// a byte-order mark, numbers as shown): a header, then the rows in `order`
// (indexes into `rows`; empty = as calculated). "Подходит" says "да", "нет"
// or "наименьший", and is empty while no limit is set.
QByteArray csv(const Table& table, const std::vector<int>& order = {});

// Reads a limit typed in the locale's number format: "" is no limit; a text
// that is not a number gives an error naming the limit.
bool readLimit(const QString& text, const QString& name, std::optional<double>* limit,
               QString* error);
// Reads a range typed as three texts in the locale's number format.
bool readRange(const QString& from, const QString& to, const QString& step, const QString& name,
               Range* range, QString* error);

// The rule's name for the user and the CLI: "fewest" / "smallest".
QString ruleKey(Rule rule);
std::optional<Rule> ruleOf(const QString& key);

} // namespace vindral::sizes

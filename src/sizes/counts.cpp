/*
 * Spreads a varying number of devices over a room and derives the inputs that go with each number.
 * roomPlan reads the fixed part, which is total flow, room sides and height drop, or says why the
 * count cannot vary. withCount takes that plan and a count, gets the grid from moduleGrid and the
 * distances from designPointDistances, and returns changed inputs. The total flow stays the same
 * for every count. Nothing is stored between calls.
 */
#include "sizes/counts.h"

#include "acoustics/distances.h"
#include "form/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vindral::sizes {

std::pair<int, int> moduleGrid(int count, double length, double width)
{
    // The devices in a grid nx × ny = count, nx along the length: the grid
    // whose cells are the most nearly square (ties: more along the length).
    std::pair<int, int> best{count, 1};
    double bestRatio = 0;
    // For 6 devices in a 6 × 4 room, 6 × 1 gives cells of 1 × 4 with ratio 4, and 3 × 2 gives 2 ×
    // 2 with ratio 1, which wins.
    for (int nx = count; nx >= 1; --nx) {
        if (count % nx != 0)
            continue;
        const int ny = count / nx;
        const double a = length / nx, b = width / ny;
        const double ratio = std::max(a, b) / std::min(a, b);
        // nx runs downwards, so an equal ratio met later has fewer devices along the length and
        // must not win; the small margin keeps rounding from deciding. Two devices in a 4 × 4 room
        // stay 2 × 1.
        if (bestRatio == 0 || ratio < bestRatio - 1e-12) {
            best = {nx, ny};
            bestRatio = ratio;
        }
    }
    return best;
}

std::vector<double> designPointDistances(double drop, int nx, int ny, double a, double b)
{
    // The design point at the top of the occupied zone under the device
    // nearest the room's middle; the devices within 5 times the nearest
    // distance count, as the acoustic panel asks (at most 100).
    std::vector<double> out;
    // Written as a negation so that NaN is caught too. The empty result tells withCount to leave
    // the distances alone.
    if (!(drop > 0))
        return out;
    // For an even number the division picks the lower of the two middle devices: nx = 4 gives
    // index 1.
    const int ci = (nx - 1) / 2, cj = (ny - 1) / 2;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double dx = (i - ci) * a, dy = (j - cj) * b;
            const double r = std::sqrt(drop * drop + dx * dx + dy * dy);
            // The middle device itself is at distance drop, so it is always within the limit. A
            // drop of 2 admits distances up to 10.
            if (r <= 5 * drop)
                out.push_back(r);
        }
    std::sort(out.begin(), out.end());
    // Cut after sorting, so the nearest devices are the ones kept.
    if (out.size() > size_t(acoustics::kMaxDistances))
        out.resize(size_t(acoustics::kMaxDistances));
    return out;
}

namespace {

QString shown(double v)
{
    return numbers::show(v, 3);
}

} // namespace

std::optional<RoomPlan> roomPlan(const Inputs& in, bool airMode, QString* why)
{
    using airdist::Input;
    auto read = [](const QString& t) -> std::optional<double> {
        const std::optional<double> v = numbers::readRegional(t);
        return v && std::isfinite(*v) && *v > 0 ? v : std::nullopt;
    };
    const QString& flowText = airMode ? in.schemeInputs[size_t(Input::L0)] : in.lossOnlyFlow;
    const std::optional<double> flow = read(flowText), count = read(in.deviceCount),
                                length = read(in.roomA), width = read(in.roomB);
    // Writes through why unchecked, so callers have to pass a valid pointer.
    auto refuse = [why](const QString& what, const QString& text) {
        *why = QString("Число воздухораспределителей не варьируется: %1 «%2» не является "
                       "положительным числом.")
                   .arg(what, text);
        return std::nullopt;
    };
    if (!flow)
        return refuse(airMode ? "L0" : "L", flowText);
    // The count must also be whole; 2.5 devices are refused like a text that is no number.
    if (!count || *count != std::floor(*count))
        return refuse("количество ВР в помещении", in.deviceCount);
    if (!length)
        return refuse("длина помещения", in.roomA);
    if (!width)
        return refuse("ширина помещения", in.roomB);
    RoomPlan r;
    // The input flow is per device: 500 with 4 devices makes a room flow of 2000.
    r.flow = *flow * *count;
    r.length = *length;
    r.width = *width;
    const std::optional<double> h0 = numbers::readRegional(in.schemeInputs[size_t(Input::H0)]),
                                hoz = numbers::readRegional(in.schemeInputs[size_t(Input::Hoz)]);
    // Missing heights do not refuse the plan; a drop of 0 just means no distances are worked out.
    r.drop = h0 && hoz ? *h0 - *hoz : 0;
    return r;
}

// Works on its own copy of the inputs. The count has to be at least 1, because the room sides and
// the flow are divided by it.
Inputs withCount(Inputs in, const RoomPlan& room, int count, std::pair<int, int>* grid)
{
    using airdist::Input;
    const auto [nx, ny] = moduleGrid(count, room.length, room.width);
    if (grid)
        *grid = {nx, ny};
    const double a = room.length / nx, b = room.width / ny;
    in.schemeInputs[size_t(Input::A)] = shown(a);
    in.schemeInputs[size_t(Input::B)] = shown(b);
    // A room flow of 2000 shared by 5 devices gives 400 each.
    in.schemeInputs[size_t(Input::L0)] = shown(room.flow / count);
    // Both flow inputs are set, so the result serves the air calculation and the loss-only one
    // alike.
    in.lossOnlyFlow = in.schemeInputs[size_t(Input::L0)];
    in.deviceCount = QString::number(count);
    const std::vector<double> distances = designPointDistances(room.drop, nx, ny, a, b);
    if (!distances.empty()) {
        QStringList items;
        for (double d : distances)
            items << numbers::show(d, 2);
        in.distances = items.join("; ");
    }
    return in;
}

} // namespace vindral::sizes

#include "sizing/counts.h"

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
    for (int nx = count; nx >= 1; --nx) {
        if (count % nx != 0)
            continue;
        const int ny = count / nx;
        const double a = length / nx, b = width / ny;
        const double ratio = std::max(a, b) / std::min(a, b);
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
    if (!(drop > 0))
        return out;
    const int ci = (nx - 1) / 2, cj = (ny - 1) / 2;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double dx = (i - ci) * a, dy = (j - cj) * b;
            const double r = std::sqrt(drop * drop + dx * dx + dy * dy);
            if (r <= 5 * drop)
                out.push_back(r);
        }
    std::sort(out.begin(), out.end());
    if (out.size() > size_t(acoustics::kMaxDistances))
        out.resize(size_t(acoustics::kMaxDistances));
    return out;
}

std::optional<RoomPlan> roomPlan(const Inputs& in, bool airMode, QString* why)
{
    using airdist::Input;
    auto positive = [](const Value& v) -> Value {
        return v && std::isfinite(*v) && *v > 0 ? v : std::nullopt;
    };
    const Value& flowValue = airMode ? in.schemeInputs[size_t(Input::L0)] : in.lossOnlyFlow;
    const Value flow = positive(flowValue), count = positive(in.deviceCount),
                length = positive(in.roomA), width = positive(in.roomB);
    auto refuse = [why](const QString& what, const Value& v) {
        *why = QString("Число воздухораспределителей не варьируется: %1 «%2» не является "
                       "положительным числом.")
                   .arg(what, inputText(v));
        return std::nullopt;
    };
    if (!flow)
        return refuse(airMode ? "L0" : "L", flowValue);
    if (!count || *count != std::floor(*count))
        return refuse("количество ВР в помещении", in.deviceCount);
    if (!length)
        return refuse("длина помещения", in.roomA);
    if (!width)
        return refuse("ширина помещения", in.roomB);
    RoomPlan r;
    r.flow = *flow * *count;
    r.length = *length;
    r.width = *width;
    const Value& h0 = in.schemeInputs[size_t(Input::H0)];
    const Value& hoz = in.schemeInputs[size_t(Input::Hoz)];
    r.drop = h0 && hoz ? *h0 - *hoz : 0;
    return r;
}

Inputs withCount(Inputs in, const RoomPlan& room, int count, std::pair<int, int>* grid)
{
    using airdist::Input;
    const auto [nx, ny] = moduleGrid(count, room.length, room.width);
    if (grid)
        *grid = {nx, ny};
    // The room shared among the devices, nothing rounded away.
    const double a = room.length / nx, b = room.width / ny;
    in.schemeInputs[size_t(Input::A)] = a;
    in.schemeInputs[size_t(Input::B)] = b;
    in.schemeInputs[size_t(Input::L0)] = room.flow / count;
    in.lossOnlyFlow = in.schemeInputs[size_t(Input::L0)];
    in.deviceCount = count;
    const std::vector<double> distances = designPointDistances(room.drop, nx, ny, a, b);
    if (!distances.empty()) {
        // Rounded to the centimetre: the design point itself is a rule, not a measure.
        std::vector<double> d;
        for (double x : distances)
            d.push_back(numbers::roundHalfEven(x, 2));
        in.distances = d;
    }
    return in;
}

} // namespace vindral::sizes

#pragma once
// The jet trajectory drawing as data: lines and texts in the drawing's user
// coordinates (width a, height h, origin top-left, y growing downward).

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral::airdist {

struct PlotItem {
    enum class Kind { Line, Text } kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // a text stands at (x1, y1), its top-left corner
    std::optional<std::array<int, 3>> color; // none: the picture box's foreground colour
    int width = 1;
    bool dotted = false;
    QString text;

    bool operator==(const PlotItem&) const = default;
};

// Where the jet enters the occupied zone, as marked on the drawing.
struct PlotMark {
    double x = 0, y = 0; // on the zone boundary
    QString text;        // its label, "Xв = 5,5 м"

    bool operator==(const PlotMark&) const = default;
};

struct Plot {
    double width = 0, height = 0;
    std::vector<PlotItem> items;
    std::optional<PlotMark> entry; // drawn among the items too

    bool operator==(const Plot&) const = default;
};

} // namespace vindral::airdist

#pragma once
// The number of devices of a room varied, as the schedule import derives a
// room's devices: the room's flow split among them, the module from the
// room's plan and the design point's distances from that module.

#include "form/values.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vindral {
class Window;
}

namespace vindral::sizes {

// The most devices a room's counts go up to.
inline constexpr int kMaxCount = 50;

// The module of a room from its plan: the devices in a grid nx × ny = count
// (nx along the length) whose cells are the most nearly square, ties going
// to more devices along the length; a = length / nx, b = width / ny.
std::pair<int, int> moduleGrid(int count, double length, double width);

// The distances from the design point to the devices of that grid (module
// a × b): the point `drop` = h0 − hоз below the device nearest the middle of
// the room, each device within 5 times the nearest distance, nearest first.
std::vector<double> designPointDistances(double drop, int nx, int ny, double a, double b);

// What the window's room is: its flow (L0 times the devices it has now), its
// plan (the acoustic panel's length and width) and the drop h0 − hоз.
struct RoomPlan {
    double flow = 0; // m³/h, the whole room's
    double length = 0, width = 0;
    double drop = 0; // m; 0 or less: the window's distances are kept
};
// The window's room, or why its counts cannot be varied.
std::optional<RoomPlan> roomPlan(const Inputs& in, bool airMode, QString* why);

// The inputs with `count` devices in the room: L0 = flow / count (and the
// pressure-loss-only flow), the module a × b of the grid, the count, the
// distances to the nearest devices. `grid` gets nx × ny.
Inputs withCount(Inputs in, const RoomPlan& room, int count, std::pair<int, int>* grid = nullptr);

} // namespace vindral::sizes

/*
 * Builds the side view of an inclined jet as a list of lines and texts in metres, with x along the
 * module and y measured down from the ceiling. trajectory lays down the jet curve, zone boundary
 * and grid; markEntry then adds the entry point to that same plot, so it needs the same h and hoz.
 */
#include "airdist/trajectory.h"

#include <cmath>

namespace vindral::airdist {

namespace {

PlotItem line(double x1, double y1, double x2, double y2, int width, bool dotted,
              std::optional<std::array<int, 3>> color = std::nullopt)
{
    PlotItem item;
    item.kind = PlotItem::Kind::Line;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.width = width;
    item.dotted = dotted;
    item.color = color;
    return item;
}

PlotItem text(double x, double y, const QString& s)
{
    PlotItem item;
    item.kind = PlotItem::Kind::Text;
    item.x1 = x;
    item.y1 = y;
    item.text = s;
    return item;
}

} // namespace

Plot trajectory(const TrajectoryInput& in, const NumberFormat& show)
{
    Plot plot;
    const double a = in.a, h = in.h;
    plot.width = a;
    plot.height = h;
    // A zero step would never advance the loop below, and an infinite a would never end it. Such
    // input returns a plot with its size but no items.
    const float step = in.a / 100.0f;
    if (!std::isfinite(in.a) || !(step > 0))
        return plot; // no steps to take along the module

    // Coloured by the numbers: a text comparison would call t0 = 9 against
    // tоз = 22 a heated jet.
    std::array<int, 3> color = kIsothermalColor;
    if (!in.isothermal && in.dt0 > 0)
        color = kHeatedColor;
    else if (!in.isothermal && in.dt0 < 0)
        color = kCooledColor;

    const double start = h - double(in.h0);
    const double tanA = std::tan(in.Alfa);
    const double cosA = std::cos(in.Alfa);
    // The buoyancy term is x³ / bend, and its sign follows KBuoy: a negative value adds to y and
    // bends the jet down. With KBuoy = -9 and Alfa = 0, bend is -27, so at x = 3 the jet is 1 m
    // lower.
    const double bend = 3 * in.KBuoy * cosA * cosA * cosA;
    double px = 0, py = start;
    // The first segment has zero length, since px and py start at the outlet.
    for (float x = 0; x <= in.a; x += step) {
        const double xd = x;
        double y = start - xd * tanA;
        if (!in.isothermal)
            y -= xd * xd * xd / bend;
        plot.items.push_back(line(px, py, xd, y, 2, false, color));
        px = xd;
        py = y;
    }

    const double zone = h - double(in.hoz);
    plot.items.push_back(line(a, zone, 0, zone, 1, false));
    plot.items.push_back(text(0.6 * a, zone, "Обслуживаемая зона"));

    plot.items.push_back(text(0, 0.92 * h, show(0, 0)));
    for (int k = 1; k <= 4; ++k) {
        // Labels show height above the floor while y runs down: with h = 3, the first line lies at
        // y = 0.6 and reads 2.4.
        const double y = k * h / 5, x = k * a / 5;
        plot.items.push_back(line(0, y, a, y, 1, true));
        plot.items.push_back(text(0, y - 0.07 * h, show(h - y, 1)));
        plot.items.push_back(line(x, 0, x, h, 1, true));
        plot.items.push_back(text(x, 0.92 * h, show(x, 1)));
    }
    // Titles where the grid leaves room: above the first height label and
    // right of the last distance label.
    plot.items.push_back(text(0, 0, kPlotYTitle));
    plot.items.push_back(text(a, 0.92 * h, kPlotXTitle));
    return plot;
}

void markEntry(Plot& plot, const TrajectoryInput& in, double x, const NumberFormat& show)
{
    const double h = in.h, zone = h - double(in.hoz);
    PlotMark mark;
    mark.x = x;
    mark.y = zone;
    mark.text = "Xв = " + show(x, 1) + " м";
    // Mostly above the boundary: the zone title lies below it.
    plot.items.push_back(line(x, zone - 0.06 * h, x, zone + 0.03 * h, 2, false));
    plot.items.push_back(text(x, zone - 0.13 * h, mark.text));
    // Keeps the position and the same label text with the plot, apart from the drawn items.
    plot.entry = mark;
}

} // namespace vindral::airdist

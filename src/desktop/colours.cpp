/*
 * Derives text and chart colours from a palette by measuring contrast and shifting lightness until
 * it suffices. Each colour role starts from a fixed or mixed colour and passes it through
 * readable(), which relies on contrast() and the relative luminance beneath it; the chart's base,
 * text, point and grid colours skip that step.
 */
#include "colours.h"

#include <cmath>

namespace vindral::colours {

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

} // namespace

double contrast(const QColor& a, const QColor& b)
{
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of arguments does not matter and the ratio is
    // at least 1; black and white give 1.05 / 0.05 = 21.
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QColor readable(const QColor& wanted, const QColor& background, double ratio)
{
    if (contrast(wanted, background) >= ratio)
        return wanted;
    // Towards white on a dark background, towards black on a light one.
    const bool dark = luminance(background) < 0.18;
    const QColor hsl = wanted.toHsl();
    const float hue = hsl.hslHueF(), saturation = hsl.hslSaturationF();
    // Moves lightness by 0.01 a step and stops at the first that passes, staying close to the
    // wanted colour.
    for (int step = 1; step <= 100; ++step) {
        const float l = float(hsl.lightnessF()) + (dark ? 1.0f : -1.0f) * float(step) / 100.0f;
        const QColor c = QColor::fromHslF(hue, saturation, std::clamp(l, 0.0f, 1.0f));
        if (contrast(c, background) >= ratio)
            return c.toRgb();
    }
    // Reached when even the end of the scale misses the ratio. The default 4.5 is met before that,
    // as the 0.18 split leaves white or black above it.
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor link(const QPalette& p)
{
    return readable(p.color(QPalette::Link), p.color(QPalette::Window));
}

QColor exceeded(const QPalette& p, QPalette::ColorRole background)
{
    return readable(QColor(0xb0, 0x2a, 0x2a), p.color(background));
}

QColor within(const QPalette& p, QPalette::ColorRole background)
{
    return readable(QColor(0x2e, 0x6b, 0x2e), p.color(background));
}

QColor quiet(const QPalette& p, QPalette::ColorRole background)
{
    const QColor text =
        p.color(background == QPalette::Window ? QPalette::WindowText : QPalette::Text);
    const QColor bg = p.color(background);
    // Two parts text to one part background: black on white gives a grey of 85.
    const QColor mixed =
        QColor::fromRgbF((text.redF() * 2 + bg.redF()) / 3, (text.greenF() * 2 + bg.greenF()) / 3,
                         (text.blueF() * 2 + bg.blueF()) / 3);
    return readable(mixed, bg);
}

} // namespace vindral::colours

namespace vindral::colours {

charts::Style chartStyle(const QPalette& p)
{
    charts::Style s;
    s.base = p.color(QPalette::Base);
    s.text = p.color(QPalette::Text);
    const QColor& b = s.base;
    const QColor& t = s.text;
    s.grid = QColor((b.red() * 5 + t.red()) / 6, (b.green() * 5 + t.green()) / 6,
                    (b.blue() * 5 + t.blue()) / 6);
    s.limit = readable(QColor(0xc0, 0x10, 0x20), b);
    s.norm = readable(QColor(0x9a, 0x55, 0x00), b);
    s.point = t;
    // Curves settle for a ratio of 3, below the default 4.5 that the limit and norm colours must
    // meet.
    for (QColor& c : s.curves)
        c = readable(c, b, 3.0);
    return s;
}

} // namespace vindral::colours

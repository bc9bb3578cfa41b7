// The octave chart of a room: its total as the bars, a curve per group at
// the band centres, broken where a group has no level, a legend under the
// plot that leaves it where a single run's chart has it, the note in the
// warning colour; the colours read on a light and on a dark palette.
#include "report/drawing.h"
#include "roomchart_fixture.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>

using roomchart::room;
using vindral::OctaveChart;
namespace report = vindral::report;

namespace {

OctaveChart withoutCurves(OctaveChart c)
{
    c.curves.clear();
    return c;
}

QFont chartFont()
{
    QFont f;
    f.setPixelSize(11);
    return f;
}

report::DrawColors light()
{
    return {};
}

report::DrawColors dark()
{
    report::DrawColors c;
    c.base = QColor(0x20, 0x20, 0x20);
    c.text = QColor(0xee, 0xee, 0xee);
    c.frame = QColor(0x50, 0x50, 0x50);
    c.bar = QColor(0x2a, 0x82, 0xda);
    return c;
}

QImage painted(const OctaveChart& chart, const QSizeF& size, const report::DrawColors& c)
{
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(c.base);
    QPainter p(&image);
    p.setFont(chartFont());
    report::paintOctaveChart(p, size, chart, c);
    return image;
}

int count(const QImage& image, const QRectF& area, const QColor& colour, int tolerance = 30)
{
    int n = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <
                 tolerance;
        }
    return n;
}

double luminance(const QColor& c)
{
    auto ch = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

} // namespace

// A box as much higher as the foot keeps the plot of a single run's chart in
// it: the same bars, limit and scale; every legend name under the plot,
// inside the box, none over another, in their order.
TEST(RoomChartLayout, TheLegendGoesUnderThePlotAndTheBarsStayWhereTheyWere)
{
    const QFontMetricsF m(chartFont());
    for (int n : {1, 3, 8, 11})
        for (qreal width : {360.0, 480.0}) {
            SCOPED_TRACE(QString("%1 curves, %2 wide").arg(n).arg(width).toStdString());
            const OctaveChart chart = room(n);
            const QSizeF plain(width, 230);
            const qreal foot = report::chartFootHeight(chart, width, m);
            ASSERT_GT(foot, 0);
            EXPECT_EQ(report::chartFootHeight(withoutCurves(chart), width, m), 0);
            const QSizeF box(width, 230 + foot);
            const report::ChartLayout single = report::chartLayout(withoutCurves(chart), plain, m);
            const report::ChartLayout l = report::chartLayout(chart, box, m);
            EXPECT_EQ(l.plot, QRectF(QPointF(), plain));
            EXPECT_EQ(l.area, single.area);
            EXPECT_EQ(l.top, single.top);
            EXPECT_EQ(l.bars, single.bars);
            EXPECT_EQ(l.limitPoints, single.limitPoints);
            EXPECT_TRUE(single.legend.empty());

            using Kind = report::ChartLegendEntry::Kind;
            const int named = std::min(n, report::kLegendCurves);
            ASSERT_EQ(l.legend.size(), size_t(1 + named + (n > named) + 1));
            EXPECT_EQ(l.legend.front().kind, Kind::Total);
            EXPECT_EQ(l.legend.front().text, "Сумма");
            for (int k = 0; k < named; ++k) {
                EXPECT_EQ(l.legend[k + 1].kind, Kind::Curve);
                EXPECT_EQ(l.legend[k + 1].curve, k);
                EXPECT_EQ(l.legend[k + 1].text, chart.curves[k].name); // whole, not cut
            }
            if (n > named) {
                EXPECT_EQ(l.legend[named + 1].text, QString("… и ещё %1").arg(n - named));
            }
            EXPECT_EQ(l.legend.back().kind, Kind::Limit);
            EXPECT_EQ(l.legend.back().text, "Норма: офисы");

            const QRectF inside = QRectF(QPointF(), box).adjusted(1, 1, -1, -1);
            for (size_t a = 0; a < l.legend.size(); ++a) {
                const QRectF ra = l.legend[a].sample.united(l.legend[a].label);
                EXPECT_TRUE(inside.contains(ra)) << a;
                EXPECT_GE(ra.top(), l.plot.bottom()) << a;
                EXPECT_GE(l.legend[a].label.width(), m.horizontalAdvance(l.legend[a].text)) << a;
                for (size_t b = a + 1; b < l.legend.size(); ++b)
                    EXPECT_FALSE(ra.intersects(l.legend[b].sample.united(l.legend[b].label)))
                        << a << " " << b;
            }
        }
}

// A box too low for the whole legend names fewer curves and counts the
// rest, keeping the plot from going compact; lower still, no legend.
TEST(RoomChartLayout, ALowBoxNamesFewerCurvesAndCountsTheRest)
{
    const QFontMetricsF m(chartFont());
    const OctaveChart chart = room(11);
    using Kind = report::ChartLegendEntry::Kind;
    {
        const QSizeF box(360, 190);
        const report::ChartLayout l = report::chartLayout(chart, box, m);
        EXPECT_FALSE(report::chartIsCompact(l.plot.size()));
        ASSERT_GE(l.legend.size(), 3u);
        const int named = int(l.legend.size()) - 3;
        EXPECT_LT(named, 8);
        EXPECT_EQ(l.legend[l.legend.size() - 2].kind, Kind::More);
        EXPECT_EQ(l.legend[l.legend.size() - 2].text, QString("… и ещё %1").arg(11 - named));
        EXPECT_EQ(l.legend.back().kind, Kind::Limit);
        for (const auto& e : l.legend)
            EXPECT_TRUE(QRectF(QPointF(), box).contains(e.sample.united(e.label)));
    }
    const report::ChartLayout low = report::chartLayout(chart, QSizeF(360, 125), m);
    EXPECT_TRUE(low.legend.empty());
    EXPECT_EQ(low.plot.height(), 125);
}

// Each curve's points stand at the band centres, as high as a bar of that
// level would be; a band without a level has no point.
TEST(RoomChartLayout, CurvePointsAtTheBandCentresAtTheirLevels)
{
    const QFontMetricsF m(chartFont());
    OctaveChart chart = room(3);
    // The first group alone at 8 kHz: its point is the bar's top.
    chart.levels[7] = chart.curves[0].levels[7];
    chart.curves[1].levels[7].reset();
    chart.curves[2].levels[7].reset();
    chart.curves[1].levels[3].reset();
    const QSizeF box(480, 230 + report::chartFootHeight(chart, 480, m));
    const report::ChartLayout l = report::chartLayout(chart, box, m);
    ASSERT_EQ(l.curvePoints.size(), 3u);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(QString("curve %1 band %2").arg(k).arg(i).toStdString());
            const auto& point = l.curvePoints[k][i];
            ASSERT_EQ(bool(point), bool(chart.curves[k].levels[i]));
            if (!point)
                continue;
            EXPECT_DOUBLE_EQ(point->x(), l.bars[i].center().x());
            const double expected =
                l.area.bottom() - *chart.curves[k].levels[i] / l.top * l.area.height();
            EXPECT_NEAR(point->y(), expected, 1e-9);
            EXPECT_GE(point->y(), l.bars[i].top() - 1e-9); // a part is never above the sum
        }
    EXPECT_NEAR(l.curvePoints[0][7]->y(), l.bars[7].top(), 1e-9);
    // The louder group stands higher.
    EXPECT_LT(l.curvePoints[0][0]->y(), l.curvePoints[1][0]->y());
}

// Painted, each curve shows in its own colour on either palette, and the
// group without a level at 500 Hz has no line from 250 to 1000 Hz while the
// others have.
TEST(RoomChartPaint, EachCurveInItsColourBrokenWhereALevelIsMissing)
{
    const QFontMetricsF m(chartFont());
    OctaveChart chart = room(3);
    chart.curves[1].levels[3].reset();
    const QSizeF box(480, 230 + report::chartFootHeight(chart, 480, m));
    const report::ChartLayout l = report::chartLayout(chart, box, m);
    for (const auto& [name, colours] : {std::pair{"light", light()}, std::pair{"dark", dark()}}) {
        SCOPED_TRACE(name);
        const QImage image = painted(chart, box, colours);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const QColor colour = colours.curve(k);
            EXPECT_GT(count(image, l.area, colour), 100);
            // Its legend sample is in the colour too.
            EXPECT_GT(count(image, l.legend[size_t(k) + 1].sample, colour), 10);
            // Between the 250 Hz and the 1000 Hz markers.
            const QRectF gap(QPointF(l.bars[2].center().x() + 7, l.area.top()),
                             QPointF(l.bars[4].center().x() - 7, l.area.bottom()));
            if (k == 1)
                EXPECT_EQ(count(image, gap, colour), 0);
            else
                EXPECT_GT(count(image, gap, colour), 10);
        }
        EXPECT_GT(count(image, l.area, colours.limit()), 100);
        // The total's bars paler under the curves than a single run's.
        EXPECT_GT(count(image, l.bars[0].adjusted(1, 1, -1, -1), colours.barUnderCurves(), 10), 50);
        EXPECT_EQ(count(image, l.area, colours.bar, 10), 0);
    }
}

// The note stands under the legend in the warning colour, on a chart with
// curves and on one without; a chart without a note has none of that colour.
TEST(RoomChartPaint, TheNoteIsDrawnInTheWarningColour)
{
    const QFontMetricsF m(chartFont());
    for (bool curves : {true, false}) {
        SCOPED_TRACE(curves);
        OctaveChart chart = curves ? room(2) : withoutCurves(room(2));
        chart.note = "Сумма неполная: нет В1 (не рассчитана акустика)";
        const QSizeF box = report::chartSize(chart, m);
        EXPECT_GT(box.height(), 230);
        const report::ChartLayout l = report::chartLayout(chart, box, m);
        ASSERT_FALSE(l.note.isEmpty());
        EXPECT_TRUE(QRectF(QPointF(), box).contains(l.note));
        EXPECT_GE(l.note.height(), m.height());
        for (const auto& e : l.legend)
            EXPECT_LE(e.label.bottom(), l.note.top());
        EXPECT_GE(l.note.top(), l.plot.bottom());
        for (const auto& colours : {light(), dark()}) {
            EXPECT_GT(count(painted(chart, box, colours), l.note, colours.warning(), 20), 30);
            chart.note.clear();
            EXPECT_EQ(
                count(painted(chart, box, colours), QRectF(QPointF(), box), colours.warning(), 20),
                0);
            chart.note = "Сумма неполная: нет В1 (не рассчитана акустика)";
        }
    }
    // A long note wraps onto more lines inside the box.
    OctaveChart chart = room(1);
    chart.note = "Сумма неполная: нет П2, В1, В2, В3, В4, В5, В6, В7, В8 (не рассчитана "
                 "акустика ни у одной из этих групп)";
    const QSizeF box = report::chartSize(chart, m);
    const report::ChartLayout l = report::chartLayout(chart, box, m);
    EXPECT_GT(l.note.height(), 1.5 * m.height());
    EXPECT_LE(l.note.bottom(), box.height());
}

// The report's PNG of a room's chart: at its own size, each curve's colour in
// it; a single run's chart keeps its 360 × 200.
TEST(RoomChartPaint, ThePngHasEachCurveInItsColour)
{
    const OctaveChart chart = room(3);
    const QImage image = QImage::fromData(report::chartPng(chart));
    ASSERT_FALSE(image.isNull());
    const QSizeF size = report::chartSize(chart, QFontMetricsF(chartFont()));
    EXPECT_EQ(image.size(), (size * 2).toSize());
    const report::DrawColors colours;
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(count(image, image.rect(), colours.curve(k)), 200) << k;
    EXPECT_GT(count(image, image.rect(), colours.limit()), 200);
    EXPECT_EQ(QImage::fromData(report::chartPng(withoutCurves(chart))).size(), QSize(720, 400));
}

// The curves keep 3:1 against the background and against the paled bars
// they cross, stay apart from each other, from the bars and from the limit;
// the note keeps 4.5:1.
TEST(RoomChartColours, CurvesReadOnLightAndDarkAndStayApart)
{
    for (const QColor& base :
         {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0x2b, 0x2b, 0x2b),
          QColor(0x1e, 0x1e, 0x1e), QColor(Qt::black)}) {
        SCOPED_TRACE(base.name().toStdString());
        report::DrawColors c = base.lightnessF() < 0.5 ? dark() : light();
        c.base = base;
        EXPECT_GE(contrast(c.warning(), base), 4.5);
        for (int k = 0; k < report::kLegendCurves; ++k) {
            SCOPED_TRACE(k);
            const QColor colour = c.curve(k);
            EXPECT_GE(contrast(colour, base), 3.0);
            EXPECT_GE(contrast(colour, c.barUnderCurves()), 3.0);
            EXPECT_GE(distance(colour, c.limit()), 60);
            EXPECT_GE(distance(colour, c.warning()), 60);
            for (int j = 0; j < k; ++j)
                EXPECT_GE(distance(colour, c.curve(j)), 60) << j;
        }
        EXPECT_EQ(c.curve(report::kLegendCurves), c.curve(0)); // they repeat
    }
}

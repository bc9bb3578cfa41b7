// The octave chart beside the acoustic levels: hidden until a run shows
// levels, nine bars as the labels give them, the limit curve of the norm
// check while it is on, readable on a dark palette; a room's chart with its
// groups' curves, legend and note.
#include "../form/common.h"
#include "../report/roomchart_fixture.h"
#include "driver.h"
#include "octavechartview.h"
#include "report/drawing.h"

#include "catalog/layout.h"
#include "normcheck/normcheck.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>

#include <cmath>

using namespace fixture;
using vindral::OctaveChart;
using vindral::OctaveChartView;
namespace report = vindral::report;

namespace {

const QByteArray kNorms =
    "температура | допустимые | жилые | 3 | 3,5 | 1 | 0,5 | Документ Т, таблица 1\n"
    "шум | комнаты | 79 63 52 45 39 35 32 30 28 | 40 | Документ Ш\n";

// 50 dB of sound power in every band at the start-up flow.
Record withSound(Record r)
{
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                using vindral::layout::AcousticSet;
                r.rows[0].set(vindral::layout::acoustic(p, box, AcousticSet::FlowSlope, i), "10");
                r.rows[0].set(vindral::layout::acoustic(p, box, AcousticSet::LevelConst, i),
                              QString::number(20 + 10 * (p - 1) + (box ? 5 : 0)));
                r.rows[0].set(vindral::layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

struct ChartDesktop {
    ChartDesktop()
        : win({withSound(listModel("Решетка 1", "Решетки"))}, {{"norms/normy.txt", kNorms}},
              nullptr)
    {
        EXPECT_TRUE(win.started) << win.startError.toStdString();
        win.pickSized("Решетки", "Решетка 1");
        view = std::make_unique<vindral::MainWindow>(win.f());
        view->show();
        chart = view->findChild<OctaveChartView*>("Chart_Levels");
    }
    void click(const QString& name)
    {
        qobject_cast<QAbstractButton*>(view->controlWidget(name))->click();
    }

    fixture::Window win;
    std::unique_ptr<vindral::MainWindow> view;
    OctaveChartView* chart = nullptr;
};

int count(const QImage& image, const QRectF& area, const QColor& colour, int tolerance = 40)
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

TEST(DesktopChart, NineBarsOfTheLevelsAndTheLimitCurveWhileTheCheckIsOn)
{
    ChartDesktop d;
    ASSERT_TRUE(d.chart);
    EXPECT_TRUE(d.chart->isHidden()); // nothing to chart yet
    d.click("Cmd_Start");
    d.click("Cmd_StartAkust");
    for (const auto& m : d.win.rec.messages)
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_FALSE(d.chart->isHidden());
    ASSERT_TRUE(d.chart->chart());
    const OctaveChart& c = *d.chart->chart();
    // Beside the levels, inside the acoustic frame.
    QWidget* frame = d.view->controlWidget("Frm_Akust");
    EXPECT_TRUE(QRect(QPoint(), frame->size())
                    .contains(QRect(d.chart->mapTo(frame, QPoint()), d.chart->size())));

    const char* labels[9] = {"Lbl_63",   "Lbl_125",  "Lbl_250",  "Lbl_500", "Lbl_1000",
                             "Lbl_2000", "Lbl_4000", "Lbl_8000", "Lbl_dBA"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c.texts[i], d.win.f().control(labels[i]).caption) << labels[i];
    EXPECT_FALSE(c.limits);

    // Every level with a number is a painted bar, higher for a higher level.
    const QImage shot = d.chart->grab().toImage();
    const QColor bar = d.chart->palette().color(QPalette::Highlight);
    const report::ChartLayout l =
        report::chartLayout(c, QSizeF(d.chart->size()), QFontMetricsF(d.chart->font()));
    int bars = 0;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(c.levels[i]);
        ASSERT_FALSE(l.bars[i].isEmpty());
        ++bars;
        EXPECT_GT(count(shot, l.bars[i].adjusted(1, 1, -1, -1), bar),
                  0.8 * (l.bars[i].width() - 2) * (l.bars[i].height() - 2));
        if (i > 0 && i < 8 && *c.levels[i] < *c.levels[i - 1]) {
            EXPECT_GT(l.bars[i].top(), l.bars[i - 1].top());
        }
    }
    EXPECT_EQ(bars, 9);

    // The check on: the curve of the chosen noise limits, in the limit colour.
    ASSERT_TRUE(vindral::normcheck::setOn(d.win.f(), true));
    d.view->mirror();
    ASSERT_TRUE(d.chart->chart()->limits);
    const auto& limits = *d.chart->chart()->limits;
    EXPECT_EQ(limits[0], 63); // the file gives 31,5 Hz first: 63 Hz is its second value
    EXPECT_EQ(limits[8], 40);
    const QImage checked = d.chart->grab().toImage();
    report::DrawColors colours;
    colours.base = d.chart->palette().color(QPalette::Base);
    const report::ChartLayout lc = report::chartLayout(*d.chart->chart(), QSizeF(d.chart->size()),
                                                       QFontMetricsF(d.chart->font()));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(count(checked, QRectF(lc.limitPoints[i] - QPointF(2, 2), QSizeF(5, 5)),
                        colours.limit(), 90),
                  3);
    }
    vindral::normcheck::setOn(d.win.f(), false);
    d.view->mirror();
    EXPECT_FALSE(d.chart->chart()->limits);

    // A change of the inputs clears the levels, and the chart goes.
    d.win.f().type("TxtBx_NVR", "5");
    d.view->mirror();
    EXPECT_TRUE(d.chart->isHidden());
}

// The limit curve keeps a contrast of 4.5:1 on light and dark backgrounds.
TEST(DesktopChart, LimitColourReadsOnLightAndDarkBackgrounds)
{
    auto luminance = [](const QColor& c) {
        auto ch = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    for (const QColor& base :
         {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0x2b, 0x2b, 0x2b),
          QColor(0x1e, 0x1e, 0x1e), QColor(0x45, 0x45, 0x45), QColor(Qt::black)}) {
        report::DrawColors c;
        c.base = base;
        const double a = luminance(c.limit()), b = luminance(base);
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
            << base.name().toStdString();
    }
}

// The view paints a room's chart as the report does, on the palette it
// has: each group's curve and the limit in their colours; it asks for the
// height its legend and note need, and a single run's chart for none.
TEST(DesktopChart, ARoomsChartWithItsCurvesOnALightAndADarkPalette)
{
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    OctaveChart room = roomchart::room(3);
    room.curves[2].levels[3].reset(); // В1 without 500 Hz
    room.note = "Сумма неполная: нет П3 (не рассчитана акустика)";
    for (const auto& [name, palette] :
         {std::pair{"light", QApplication::palette()}, std::pair{"dark", dark}}) {
        SCOPED_TRACE(name);
        OctaveChartView view;
        view.setPalette(palette);
        OctaveChart single = room;
        single.curves.clear();
        single.note.clear();
        view.setChart(single);
        EXPECT_FALSE(view.hasHeightForWidth());
        EXPECT_EQ(view.sizeHint(), QSize(360, 200));
        view.setChart(room);
        ASSERT_TRUE(view.hasHeightForWidth());
        const int height = view.heightForWidth(480);
        EXPECT_EQ(height,
                  200 + qCeil(report::chartFootHeight(room, 480, QFontMetricsF(view.font()))));
        EXPECT_GT(view.heightForWidth(300), height); // narrower: more legend rows
        view.resize(480, height);
        view.show();
        const QImage shot = view.grab().toImage();
        report::DrawColors colours;
        colours.base = palette.color(QPalette::Base);
        colours.bar = palette.color(QPalette::Highlight);
        const report::ChartLayout l =
            report::chartLayout(room, QSizeF(view.size()), QFontMetricsF(view.font()));
        EXPECT_EQ(l.legend.size(), 5u);
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(count(shot, l.area, colours.curve(k)), 100) << k;
        EXPECT_GT(count(shot, l.area, colours.limit()), 100);
        EXPECT_GT(count(shot, l.note, colours.warning()), 30);
        if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty())
            shot.save(QDir(shots).filePath(QString("view-%1.png").arg(name)));
    }
}

} // namespace

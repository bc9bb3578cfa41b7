// The trajectory box of the desktop window after a scheme-Б run: the curve
// and the labels are painted, every label inside the box.
#include "../form/common.h"
#include "driver.h"
#include "mainwindow.h"
#include "plotview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

using namespace fixture;
using vindral::MainWindow;
using vindral::PlotView;
using vindral::airdist::PlotItem;

namespace {

struct SchemeBDesktop : ViewDriver {
    SchemeBDesktop() : ViewDriver({listModel("Р", "Решетки", {"А", "Б", "", "", "", ""})})
    {
        choose("Cmb_TipVR", "Решетки");
        choose("Cmb_VidVR", "Р");
        choose("Cmb_Tprzmr", "200x100");
        click("Opt_ShB");
    }
    // Replaces the text of an input box key by key.
    void retype(const QString& name, const QString& text)
    {
        auto* edit = w<QLineEdit>(name);
        edit->setCursorPosition(int(edit->text().size()));
        while (!edit->text().isEmpty()) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(edit, &back);
        }
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
        ASSERT_EQ(win.text(name), text);
    }
};

int countPixels(const QImage& image, const QRect& area, bool (*match)(const QColor&))
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += match(image.pixelColor(x, y));
    return n;
}

bool isBlue(const QColor& c)
{
    return c.blue() > 150 && c.red() < 120 && c.green() < 120;
}
bool isDark(const QColor& c)
{
    return c.lightness() < 110;
}

TEST(DesktopPlot, TheSchemeBBoxShowsTheCurveAndItsLabels)
{
    SchemeBDesktop d;
    auto* box = d.w<PlotView>("PicBx_Gr");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isHidden());

    d.retype("TxtBx_Ish_a", "8");
    d.retype("TxtBx_Ish_t0", "9"); // cooled: "9" sorts after "22" as text
    d.click("Cmd_Start");
    ASSERT_TRUE(d.win.rec.messages.empty());
    ASSERT_FALSE(box->isHidden());
    ASSERT_TRUE(box->plot());
    // Over the scheme picture, at its size.
    QWidget* picture = d.w("Img_Sh");
    EXPECT_EQ(QRect(box->mapTo(d.view.get(), QPoint()), box->size()),
              QRect(picture->mapTo(d.view.get(), QPoint()), picture->size()));

    const QImage shot = box->grab().toImage();
    ASSERT_EQ(shot.size(), box->size());
    // The cooled curve is blue and runs from the device at (0, h − h0) = 1 m
    // below the ceiling, a fifth of the height, downward to the right.
    const int h = box->height(), wd = box->width();
    EXPECT_GT(countPixels(shot, QRect(0, h / 5 - 4, 8, 9), isBlue), 4);
    EXPECT_GT(countPixels(shot, QRect(wd / 2, h / 5 + 4, wd / 2, h), isBlue), 40);
    EXPECT_EQ(countPixels(shot, QRect(0, 0, wd, h / 5 - 6), isBlue), 0);

    // Every label is painted (dark pixels inside its place) and lies inside
    // the box, the zone title at 60 % of the width included.
    QStringList labels;
    for (const PlotItem& item : box->plot()->items) {
        if (item.kind != PlotItem::Kind::Text)
            continue;
        labels << item.text;
        SCOPED_TRACE(item.text.toStdString());
        const QRectF r = box->textRect(item);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TRUE(QRectF(box->rect()).contains(r));
        EXPECT_GT(countPixels(shot, r.toAlignedRect(), isDark), 3);
    }
    const QString dp = QLocale().decimalPoint();
    EXPECT_EQ(labels,
              (QStringList{"Обслуживаемая зона", "0", "4", "1" + dp + "6", "3", "3" + dp + "2", "2",
                           "4" + dp + "8", "1", "6" + dp + "4", "Высота, м", "x, м",
                           "Xв = " + d.win.text("TxtBx_xotr") + " м"}));
    // The entry point's tick stands on the zone boundary at Xв: dark pixels
    // across the boundary line at its place.
    ASSERT_TRUE(box->plot()->entry);
    const auto& plot = *box->plot();
    const int tickX = int(plot.entry->x * wd / plot.width),
              zoneY = int(plot.entry->y * h / plot.height);
    EXPECT_GT(countPixels(shot, QRect(tickX - 1, zoneY - 8, 3, 6), isDark), 3);

    // Choosing another scheme hides the box.
    d.click("Opt_ShA");
    EXPECT_TRUE(box->isHidden());
}

TEST(DesktopPlot, LabelsStayInsideANarrowBox)
{
    PlotView view;
    view.resize(120, 80);
    vindral::airdist::Plot plot;
    plot.width = 8;
    plot.height = 5;
    PlotItem title;
    title.kind = PlotItem::Kind::Text;
    title.x1 = 0.6 * 8;
    title.y1 = 4.9; // near the floor
    title.text = "Обслуживаемая зона";
    PlotItem far = title;
    far.x1 = 1e9; // a position far outside
    far.y1 = -1e9;
    far.text = "6,4";
    plot.items = {title, far};
    view.setPlot(plot);
    for (const PlotItem& item : plot.items) {
        const QRectF r = view.textRect(item);
        EXPECT_LE(r.right(), 120);
        EXPECT_GE(r.top(), 0);
        EXPECT_LE(r.bottom(), 80);
    }
    // A curve that climbs far above the box is still painted where it crosses it.
    PlotItem climb;
    climb.x1 = 0, climb.y1 = 5, climb.x2 = 8, climb.y2 = -1e12;
    climb.color = std::array<int, 3>{255, 0, 0};
    climb.width = 2;
    plot.items = {climb};
    view.setPlot(plot);
    const QImage shot = view.grab().toImage();
    int red = 0;
    for (int y = 0; y < 80; ++y)
        red += shot.pixelColor(0, y).red() > 150 && shot.pixelColor(0, y).green() < 100;
    EXPECT_GT(red, 0);
}

} // namespace

// The selection charts: every point the engine's single calculation at that
// flow and size and the size table's row there, refused points absent, the
// limits and the operating point where the values put them, the files.
#include "../form/common.h"

#include "../report/docx_reader.h"
#include "charts/draw.h"
#include "engine/calculation.h"
#include "reportrun/reportrun.h"
#include "sizes/sizecharts.h"
#include "sizes/sizes.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace fixture;
namespace charts = vindral::charts;
namespace sizes = vindral::sizes;
namespace engine = vindral::engine;

namespace {

struct Session {
    ProgramDir dir;
    Recording rec;
    std::unique_ptr<vindral::Form> form;
    explicit Session(const QByteArray& catalogBytes)
    {
        dir.addStandardPictures();
        dir.writeCatalog(catalogBytes);
        form = std::make_unique<vindral::Form>(dir.path(), recordingEnvironment(rec));
        EXPECT_TRUE(form->startup(nullptr));
    }
    vindral::Form& f() { return *form; }
    void click(const QString& n) { ASSERT_TRUE(form->click(n).ok) << n.toStdString(); }
    void choose(const QString& n, const QString& e) { ASSERT_TRUE(form->choose(n, e).ok); }
    void type(const QString& n, const QString& t) { ASSERT_TRUE(form->type(n, t).ok); }
    void pick(const QString& type, const QString& model)
    {
        choose("Cmb_TipVR", type);
        choose("Cmb_VidVR", model);
    }
};

// Sizes that differ in area and coefficients; the third has no outlet area,
// which the calculation refuses at every flow.
Record grille()
{
    Record r = listModel("Решетка С", "Решетки", {"А", "", "", "", "", ""},
                         {"100x100", "200x100", "300x100", "400x200"});
    const char* const outlet[] = {"0.01", "0.02", "0", "0.08"};
    const char* const velCoef[] = {"5", "5.5", "6", "6.5"};
    for (int i = 0; i < 4; ++i)
        r.rows[i]
            .set(layout::kOutletArea, outlet[i])
            .set(layout::kRefArea, i == 2 ? "0.03" : outlet[i])
            .set(layout::velCoef(1), velCoef[i]);
    return r;
}

Record valve()
{
    Record r = listModel("Клапан К", "Клапаны", {"", "", "", "", "", ""}, {"d100", "d200", "d300"});
    const char* const area[] = {"0.008", "0.03", "0.07"};
    for (int i = 0; i < 3; ++i)
        r.rows[i].set(layout::kRefArea, area[i]);
    return r;
}

QByteArray fixtureCatalog()
{
    return catalogBytes({grille(), valve()});
}

QByteArray demoCatalog()
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/data/A/b");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::string str(const QString& s)
{
    return s.toStdString();
}

using Steps = std::function<void(Session&)>;

// Every point of the chart against the engine's own calculation, and at a
// few flows against the size table with that flow typed into the window.
void expectChartIsSingleCalculations(const QByteArray& catalog, const Steps& steps,
                                     const char* flowBox, int refusedSizes)
{
    Session w(catalog);
    steps(w);
    const charts::Chart c = sizes::chart(w.f(), sizes::Request{});
    ASSERT_FALSE(c.refusal) << str(*c.refusal);
    ASSERT_EQ(int(c.flows.size()), charts::kDefaultFlows);
    const engine::Inputs base = sizes::engineInputs(w.f());
    std::optional<QString> refusal;
    const charts::Request rq = sizes::chartRequest(w.f(), {}, {}, {}, &refusal);
    ASSERT_EQ(rq.sizes.size(), c.sizes.size());
    int refused = 0, levels = 0;
    for (size_t k = 0; k < c.sizes.size(); ++k) {
        for (const auto& v : c.sizes[k].level)
            levels += v ? 1 : 0;
        const charts::Series& s = c.sizes[k];
        SCOPED_TRACE(str(s.name));
        bool anyValue = false;
        for (size_t i = 0; i < c.flows.size(); ++i) {
            engine::Inputs in = base;
            in.selection = rq.sizes[k].selection;
            const engine::Outcome o =
                engine::calculate(w.f().catalog(), charts::atFlow(in, c.airMode, c.flows[i]));
            const charts::PointValues v = charts::valuesOf(o, c.acoustic);
            EXPECT_EQ(s.loss[i], v.loss) << c.flows[i];
            EXPECT_EQ(s.velocity[i], v.velocity) << c.flows[i];
            EXPECT_EQ(s.dtx[i], v.dtx) << c.flows[i];
            EXPECT_EQ(s.level[i], v.level) << c.flows[i];
            if (o.air.refusal)
                EXPECT_FALSE(s.loss[i] || s.velocity[i] || s.dtx[i] || s.level[i]);
            anyValue = anyValue || s.loss[i].has_value();
        }
        refused += anyValue ? 0 : 1;
    }
    EXPECT_EQ(refused, refusedSizes);
    // Levels only with acoustic inputs, and then some that are numbers.
    EXPECT_EQ(levels > 0, c.acoustic);

    // The size table with the flow typed: the same numbers, refused sizes alike.
    for (size_t i : {size_t(0), c.flows.size() / 3, c.flows.size() - 1}) {
        const double flow = c.flows[i];
        SCOPED_TRACE(flow);
        Session t(catalog);
        steps(t);
        t.type(flowBox, engine::show(flow, 1));
        const sizes::Table table = sizes::calculate(t.f(), {});
        ASSERT_EQ(table.rows.size(), c.sizes.size());
        for (size_t k = 0; k < c.sizes.size(); ++k) {
            const sizes::Row& r = table.rows[k];
            const charts::Series& s = c.sizes[k];
            SCOPED_TRACE(str(r.size));
            EXPECT_EQ(r.size, s.name);
            EXPECT_EQ(r.refusal.has_value(), !s.loss[i].has_value());
            EXPECT_EQ(r.lossValue, s.loss[i]);
            EXPECT_EQ(r.velocityValue, s.velocity[i]);
            if (c.has(charts::Quantity::Level))
                EXPECT_EQ(r.levelValue, s.level[i]);
        }
    }
}

} // namespace

TEST(Charts, EveryPointIsTheSingleCalculationAndTheTableRow)
{
    struct Case {
        const char* name;
        QByteArray catalog;
        Steps steps;
        const char* flowBox;
        int refused;
    };
    const Case cases[] = {
        {"list model, scheme А", fixtureCatalog(),
         [](Session& w) {
             w.pick("Решетки", "Решетка С");
             w.choose("Cmb_Tprzmr", "200x100");
             w.type("TxtBx_Ish_L", "600");
         },
         "TxtBx_Ish_L", 1},
        {"isothermal: no Δtx", fixtureCatalog(),
         [](Session& w) {
             w.pick("Решетки", "Решетка С");
             w.type("TxtBx_Ish_t0", "22");
         },
         "TxtBx_Ish_L", 1},
        {"the demo grille with its noise", demoCatalog(),
         [](Session& w) {
             w.pick("Решетки", "РВС");
             w.type("TxtBx_Ish_L", "700");
             w.click("Chk_Akust");
         },
         "TxtBx_Ish_L", 0},
        {"pressure loss only", fixtureCatalog(),
         [](Session& w) {
             w.pick("Клапаны", "Клапан К");
             w.type("TxtBx_L_BS", "900");
         },
         "TxtBx_L_BS", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectChartIsSingleCalculations(c.catalog, c.steps, c.flowBox, c.refused);
    }
}

namespace {

// A chart given as values: three flows, one size with a gap, another whole.
charts::Chart drawnChart()
{
    charts::Chart c;
    c.model = "М";
    c.flows = {100, 200, 300};
    c.range = {100, 300, 3, false};
    c.point = 200;
    c.chosen = "B";
    c.limits.loss = 15;
    charts::Series a;
    a.name = "A";
    a.loss = {10, std::nullopt, 30};
    a.velocity = a.dtx = a.level = {std::nullopt, std::nullopt, std::nullopt};
    charts::Series b = a;
    b.name = "B";
    b.loss = {4, 8, 12};
    b.atPoint.loss = 8;
    b.fits = true;
    c.sizes = {a, b};
    return c;
}

// The drawing's colours: white, the limit, the point, the two curves.
const QColor kColours[] = {Qt::white, QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 160, 0),
                           QColor(230, 160, 0)};

// Of the drawing's colours the nearest (antialiased lines blend into the
// background, and a curve that does not fit is paler).
bool near(const QColor& x, const QColor& want)
{
    auto d = [&x](const QColor& c) {
        return std::hypot(x.red() - c.red(), x.green() - c.green(), x.blue() - c.blue());
    };
    for (const QColor& other : kColours)
        if (other != want && d(other) <= d(want))
            return false;
    return true;
}

// How many pixels of a colour lie in a rectangle of the picture.
int count(const QImage& img, const QRect& r, const QColor& colour)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            n += near(img.pixelColor(x, y), colour) ? 1 : 0;
    return n;
}

} // namespace

TEST(Charts, LimitsPointAndGapsAreWhereTheValuesPutThem)
{
    const charts::Chart c = drawnChart();
    charts::Style s;
    s.grid = s.base = Qt::white;
    s.text = Qt::white; // no labels in the way
    s.limit = kColours[1];
    s.norm = kColours[1];
    s.point = kColours[2];
    s.curves = {kColours[3], kColours[4]};
    const QSize size(300, 240); // no legend
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        charts::paint(p, size, c, charts::Quantity::Loss, s);
    }
    const charts::Frame f = charts::frameOf(c, charts::Quantity::Loss, size);
    const QPoint limit = f.at(250, 15).toPoint();
    EXPECT_GT(count(img, QRect(f.area.left() + 5, limit.y() - 1, 60, 3), s.limit), 20);
    EXPECT_EQ(count(img, QRect(f.area.left() + 5, limit.y() + 8, 60, 20), s.limit), 0);
    // The operating flow's line, and the chosen size's mark on it.
    const QPoint op = f.at(200, 8).toPoint();
    EXPECT_GT(count(img, QRect(op.x() - 1, int(f.area.top()) + 20, 3, 60), s.point), 10);
    EXPECT_EQ(count(img, QRect(op.x() - 30, int(f.area.top()) + 20, 20, 60), s.point), 0);
    EXPECT_GT(count(img, QRect(op.x() - 6, op.y() - 6, 13, 13), s.point), 10);
    // Size A has no value at 200 m³/h: no line over the gap, nothing at zero.
    const QPoint gap = f.at(200, 20).toPoint();
    EXPECT_EQ(
        count(img, QRect(gap.x() - 20, int(f.area.top()), 40, int(f.area.height())), s.curves[0]),
        0);
    EXPECT_GT(
        count(img, QRect(gap.x() - 20, int(f.area.top()), 40, int(f.area.height())), s.curves[1]),
        10);

    // A click on a curve names its size; far from every curve, none.
    EXPECT_EQ(charts::sizeAt(c, charts::Quantity::Loss, size, f.at(250, 10)), 1);
    EXPECT_EQ(charts::sizeAt(c, charts::Quantity::Loss, size, f.at(100, 10)), 0);
    EXPECT_EQ(charts::sizeAt(c, charts::Quantity::Loss, size, f.at(200, 25)), std::nullopt);
}

// «Создать отчет» with the report's option on: the charts after the results,
// as a picture in the document; off by default.
TEST(Charts, TheSingleReportHoldsThemWhenTheOptionIsOn)
{
    QTemporaryDir out;
    ProgramDir dir;
    dir.addStandardPictures();
    dir.writeCatalog(fixtureCatalog());
    Recording rec;
    vindral::MemorySettings store;
    vindral::Environment env = recordingEnvironment(rec, out.path());
    env.settings = &store;
    vindral::Form form(dir.path(), env);
    ASSERT_TRUE(form.startup(nullptr));
    ASSERT_TRUE(form.choose("Cmb_TipVR", "Решетки").ok);
    ASSERT_TRUE(form.choose("Cmb_VidVR", "Решетка С").ok);
    ASSERT_TRUE(form.choose("Cmb_Tprzmr", "200x100").ok);
    auto pictures = [&] {
        EXPECT_TRUE(form.click("Cmd_Word").ok);
        std::vector<QByteArray> out;
        for (const auto& p : form.state().report.document->paragraphs)
            if (p.png)
                out.push_back(*p.png);
        return out;
    };
    EXPECT_TRUE(pictures().empty());
    vindral::reportrun::setSelectionCharts(form, true);
    EXPECT_EQ(store.values.value("report/selectionCharts"), QVariant(true));
    const std::vector<QByteArray> on = pictures();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_FALSE(QImage::fromData(on[0], "PNG").isNull());
    // In the file as a picture a word processor shows.
    QFile file(form.state().report.documentFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto zip = docx::unzip(file.readAll());
    ASSERT_TRUE(zip.ok);
    int media = 0;
    for (const QString& part : zip.parts.keys())
        media += part.startsWith("word/media/") && part.endsWith(".png") ? 1 : 0;
    EXPECT_GE(media, 1);
    EXPECT_TRUE(zip.parts["word/document.xml"].contains("selection-charts.png"));

    // In a PDF too: one picture more than without the charts.
    form.state().report.format = vindral::ReportFormat::Pdf;
    auto pdfImages = [&](bool charts) {
        vindral::reportrun::setSelectionCharts(form, charts);
        EXPECT_TRUE(form.click("Cmd_Word").ok);
        QFile pdf(form.state().report.documentFile);
        EXPECT_TRUE(pdf.fileName().endsWith(".pdf"));
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
        return pdf.readAll().count("/Subtype /Image");
    };
    EXPECT_EQ(pdfImages(true), pdfImages(false) + 1);

    // The charts' heading stands on the page of the picture, never alone at
    // the foot of the page before.
    pdfImages(true);
    const QString pdf = form.state().report.documentFile;
    auto run = [](const QString& tool, const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(60000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString list = run("pdfimages", {"-list", pdf});
    if (list.isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    int chartPage = 0;
    for (const QString& line : list.split('\n').mid(2)) {
        const QStringList f = line.simplified().split(' ');
        // The chart is the picture taller than the page header's strip.
        if (f.size() > 4 && f[3].toInt() > 0 && f[4].toInt() > f[3].toInt())
            chartPage = f[0].toInt();
    }
    ASSERT_GT(chartPage, 0) << list.toStdString();
    EXPECT_TRUE(run("pdftotext",
                    {"-f", QString::number(chartPage), "-l", QString::number(chartPage), pdf, "-"})
                    .contains("Диаграммы подбора типоразмера"));
}

// Counts: a curve per count × size over the room's flow; at the room's flow
// each is the size table's row of that pair.
TEST(Charts, CountsDrawEachPairOverTheRoomsFlow)
{
    Session w(fixtureCatalog());
    w.pick("Решетки", "Решетка С");
    w.type("TxtBx_Rzmr1", "12");
    w.type("TxtBx_Rzmr2", "8");
    w.type("TxtBx_NVR", "2");
    w.type("TxtBx_Ish_L", "600");
    sizes::Request rq;
    rq.maxCount = 3;
    const charts::Chart c = sizes::chart(w.f(), rq);
    ASSERT_FALSE(c.refusal) << str(*c.refusal);
    EXPECT_TRUE(c.roomFlow);
    EXPECT_EQ(c.point, 1200);
    EXPECT_EQ(c.flows.front(), 600);
    EXPECT_EQ(c.flows.back(), 2400);
    EXPECT_EQ(charts::flowAxisTitle(c), charts::kRoomFlowAxisTitle);
    const sizes::Table t = sizes::calculate(w.f(), rq);
    ASSERT_EQ(c.sizes.size(), t.rows.size());
    for (size_t k = 0; k < c.sizes.size(); ++k) {
        const sizes::Row& r = t.rows[k];
        SCOPED_TRACE(str(c.sizes[k].name));
        EXPECT_EQ(c.sizes[k].name, QString("%1 × %2").arg(r.count).arg(r.size));
        EXPECT_EQ(c.sizes[k].atPoint.loss, r.lossValue);
        EXPECT_EQ(c.sizes[k].atPoint.velocity, r.velocityValue);
        EXPECT_EQ(c.sizes[k].atPoint.refused, r.refusal.has_value());
    }
    // The window's own count of no chosen size: nothing marked.
    EXPECT_EQ(c.chosen, "");
}

// The selection charts: every point the engine's single calculation at that
// flow and size and the size table's row there, refused points absent, the
// limits and the operating point where the values put them, the files.
#include "../form/common.h"

#include "charts/draw.h"
#include "engine/calculation.h"
#include "sizes/sizecharts.h"
#include "sizes/sizes.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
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
    int refused = 0;
    for (size_t k = 0; k < c.sizes.size(); ++k) {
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

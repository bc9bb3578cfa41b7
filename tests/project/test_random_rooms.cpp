// Seeded random calculations on the demo catalog made into rooms: saved,
// opened and loaded again, each room shows the inputs of the window it was
// made in and the calculation it holds, under the locale it was made in and
// under the other one.
#include "desk.h"

#include <QRandomGenerator>

using namespace desk;
using namespace vindral;

namespace {

struct Made {
    Inputs inputs;
    std::optional<AirResult> air;
    std::optional<AcousticResult> acoustic;
};

// A hidden distance's kind is only what its caption named last.
std::optional<AirResult> shown(std::optional<AirResult> r)
{
    if (r && !r->distanceShown)
        r->distanceKind = DistanceKind::Separation;
    return r;
}

std::vector<std::optional<double>> values(const Made& m)
{
    std::vector<std::optional<double>> out;
    if (m.air)
        for (const Shown* s : {&m.air->loss, &m.air->velocity, &m.air->dtx, &m.air->distance})
            out.push_back(s->value);
    if (m.acoustic)
        for (const Shown& s : m.acoustic->levels)
            out.push_back(s.value);
    return out;
}

// A number of `decimals` places between `from` and `to`, as the locale writes it.
QString number(QRandomGenerator& rnd, double from, double to, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double v = std::round((from + (to - from) * rnd.generateDouble()) * scale) / scale;
    return QLocale().toString(v, 'f', decimals);
}

void clickAny(Desk& d, QRandomGenerator& rnd, const char* frame, const char* const* options,
              int count)
{
    if (!d.c(frame).visible)
        return;
    QStringList shown;
    for (int k = 0; k < count; ++k)
        if (d.c(options[k]).visible)
            shown << options[k];
    if (!shown.isEmpty())
        d.click(shown[int(rnd.bounded(int(shown.size())))]);
}

// One calculation made as a user would: a device, its size and options, a
// scheme, the inputs, maybe the noise; put in as a room when it calculated.
std::optional<Made> makeRoom(Desk& d, QRandomGenerator& rnd)
{
    const QStringList types = d.c("Cmb_TipVR").items;
    d.choose("Cmb_TipVR", types[int(rnd.bounded(int(types.size())))]);
    const QStringList models = d.c("Cmb_VidVR").items;
    d.choose("Cmb_VidVR", models[int(rnd.bounded(int(models.size())))]);
    const QStringList sizes = d.c("Cmb_Tprzmr").items;
    if (d.c("Frm_Tprzmr").visible && !sizes.isEmpty())
        d.choose("Cmb_Tprzmr", sizes[int(rnd.bounded(int(sizes.size())))]);
    if (d.c("Frm_Rzmr").visible) {
        d.type("TxtBx_A", number(rnd, 100, 1200, int(rnd.bounded(2))));
        d.type("TxtBx_B", number(rnd, 100, 600, 0));
    }
    if (d.c("Frm_Dlina").visible)
        d.type("TxtBx_Dlina", QString::number(500 * (1 + int(rnd.bounded(6)))));
    clickAny(d, rnd, "Frm_KSD", groups::kPlenumOptions, 3);
    clickAny(d, rnd, "Frm_RegForm", groups::kJetFormOptions, 4);
    clickAny(d, rnd, "Frm_RegRash", groups::kFlowRegOptions, 5);
    clickAny(d, rnd, "Frm_Shemy", groups::kSchemeOptions, airdist::kSchemeCount);
    const double h = 3 + 3 * rnd.generateDouble();
    d.type("TxtBx_Ish_a", number(rnd, 3, 12, 2));
    d.type("TxtBx_Ish_b", number(rnd, 3, 12, 1));
    d.type("TxtBx_Ish_h", number(rnd, h, h, 2));
    d.type("TxtBx_Ish_h0", number(rnd, 2.5, h, 2));
    d.type("TxtBx_Ish_hoz", number(rnd, 1, 2, 1));
    d.type("TxtBx_Ish_alfa", number(rnd, -30, 30, 0));
    d.type("TxtBx_Ish_L", number(rnd, 100, 1500, int(rnd.bounded(3))));
    d.type("TxtBx_Ish_t", number(rnd, 18, 24, 1));
    d.type("TxtBx_Ish_t0", number(rnd, 14, 30, 1));
    d.type("TxtBx_L_BS", number(rnd, 100, 1500, 1));
    if (rnd.bounded(3) == 0 && d.c("Chk_Iztrm").visible)
        d.click("Chk_Iztrm");
    const bool noise = rnd.bounded(2) == 0;
    if (noise != d.c("Chk_Akust").checked)
        d.click("Chk_Akust");
    d.click("Cmd_Start");
    if (!d.f().state().airResult)
        return std::nullopt;
    if (noise) {
        d.type("TxtBx_NVR", QString::number(1 + rnd.bounded(4)));
        d.click("Cmd_StartAkust");
    }
    const int at = d.s().add();
    if (at < 0)
        return std::nullopt;
    // The room holds what its inputs give on a fresh window: a run of this
    // window may still carry the path of the jet of the run before.
    const project::Room& room = d.p().rooms[size_t(at)];
    return Made{readInputs(d.f()), room.first().air, room.first().acoustic};
}

} // namespace

TEST(ProjectRandomRooms, SavedOpenedAndLoadedEachRoomIsItsWindow)
{
    const QLocale own;
    const QLocale other(own.decimalPoint() == "," ? "en_US" : "ru_RU");
    QRandomGenerator rnd(20270104);
    Desk d;
    std::vector<Made> made;
    for (int k = 0; k < 60; ++k)
        if (const std::optional<Made> m = makeRoom(d, rnd))
            made.push_back(*m);
    ASSERT_GE(made.size(), 20u);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_TRUE(d.p().rooms[i].first().inputs == made[i].inputs) << i;
    QString error;
    ASSERT_TRUE(d.s().save(d.file("random.vindral"), &error)) << error.toStdString();

    for (const QLocale& locale : {own, other}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        Desk e;
        ASSERT_TRUE(e.s().open(d.file("random.vindral"), &error)) << error.toStdString();
        ASSERT_EQ(e.p().rooms.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(e.p().rooms[i].first().status, project::Status::Ok)
                << e.p().rooms[i].first().change.toStdString();
            ASSERT_TRUE(e.s().load(int(i), &error)) << error.toStdString();
            const Made now{readInputs(e.f()), e.f().state().airResult,
                           e.f().state().acousticResult};
            EXPECT_TRUE(now.inputs == made[i].inputs);
            EXPECT_EQ(values(now), values(made[i]));
            if (locale == own) {
                EXPECT_TRUE(shown(now.air) == shown(made[i].air));
                EXPECT_TRUE(now.acoustic == made[i].acoustic);
            }
        }
    }
    QLocale::setDefault(own);
}

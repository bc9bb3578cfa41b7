// The engine's verdicts: each quantity with a norm stands within, exceeded,
// not judged, or not checked when no result of it is there.
#include "compare.h"

#include "engine/judge.h"

using namespace enginetest;
using engine::Quantity;
using engine::Standing;

namespace {

AirResult jetResult(double vx, double dtx)
{
    AirResult r;
    r.velocity = Shown{vx, "v"};
    r.dtx = Shown{dtx, "t"};
    r.dtxShown = true;
    return r;
}

AcousticResult levels(double band, LevelKind kind = LevelKind::Value)
{
    AcousticResult s;
    for (size_t k = 0; k < 9; ++k) {
        s.kinds[k] = kind;
        // Only the kind Value gets a number. For the others band is ignored and the level stays as
        // constructed, so the verdict has to come from the kind.
        if (kind == LevelKind::Value)
            s.levels[k] = Shown{band, "l"};
    }
    return s;
}

norms::Choice noiseAndVelocity(double limit, std::optional<double> vx)
{
    norms::Choice c;
    norms::NoiseLimits n;
    // One limit serves for the bands and the dBA value alike, so a test may pick any level index
    // and expect the same limit.
    n.bands.fill(limit);
    n.dBA = limit;
    c.noise = n;
    c.permittedVx = vx;
    return c;
}

// The result refers into j.items, so the judgement must outlive it; a temporary must not be
// passed. Band -1 is for quantities that have no bands.
const engine::Judged& item(const engine::Judgement& j, Quantity q, int band = -1)
{
    for (const engine::Judged& i : j.items)
        if (i.quantity == q && i.band == band)
            return i;
    // Static, so the reference stays valid after the return. The failure is recorded and the
    // caller goes on with this stand-by item.
    static const engine::Judged none{
        .quantity = Quantity::Velocity, .band = -99, .value = {}, .limit = {}};
    ADD_FAILURE() << "no item";
    return none;
}

} // namespace

TEST(EngineJudge, EachQuantityStandsByItsNormAndResult)
{
    struct Case {
        const char* name;
        // An empty air or sound means that no such result is there, which is what separates
        // NotChecked from NotJudged.
        std::optional<AirResult> air;
        std::optional<AcousticResult> sound;
        norms::Choice choice;
        Quantity q;
        int band;
        Standing expected;
        double excess;
    };
    // 0.4 lies below the permitted 0.5, so a reverse flow treated as an ordinary velocity would
    // come out as Within and the case would fail.
    AirResult reverse = jetResult(0.4, 1);
    reverse.velocityKind = VelocityKind::ReverseFlow;
    // The excess is the value less the limit: 0.9 - 0.5 = 0.4 and 45 - 40 = 5. A level known only
    // to be above 100 counts as 100, giving 60 over 40. One known only to be below 10 may lie on
    // either side of 5, so it gets no verdict.
    const Case cases[] = {
        {"velocity within", jetResult(0.3, 1), std::nullopt, noiseAndVelocity(40, 0.5),
         Quantity::Velocity, -1, Standing::Within, 0},
        {"velocity exceeded", jetResult(0.9, 1), std::nullopt, noiseAndVelocity(40, 0.5),
         Quantity::Velocity, -1, Standing::Exceeded, 0.4},
        {"velocity with a norm and no air result", std::nullopt, levels(30),
         noiseAndVelocity(40, 0.5), Quantity::Velocity, -1, Standing::NotChecked, 0},
        {"velocity without a norm", jetResult(0.3, 1), std::nullopt,
         noiseAndVelocity(40, std::nullopt), Quantity::Velocity, -1, Standing::NotJudged, 0},
        {"reverse flow has no norm", reverse, std::nullopt, noiseAndVelocity(40, 0.5),
         Quantity::ReverseVelocity, -1, Standing::NotJudged, 0},
        {"level exceeded", std::nullopt, levels(45), noiseAndVelocity(40, std::nullopt),
         Quantity::Level, 3, Standing::Exceeded, 5},
        {"level equal to its limit is within", std::nullopt, levels(40),
         noiseAndVelocity(40, std::nullopt), Quantity::Level, 8, Standing::Within, 0},
        {"levels with a norm, none calculated", jetResult(0.3, 1), std::nullopt,
         noiseAndVelocity(40, std::nullopt), Quantity::Level, 0, Standing::NotChecked, 0},
        {"a level beyond 100 exceeds 40", std::nullopt, levels(0, LevelKind::Above),
         noiseAndVelocity(40, std::nullopt), Quantity::Level, 2, Standing::Exceeded, 60},
        {"a level below 10 against 5 does not decide", std::nullopt, levels(0, LevelKind::Below),
         noiseAndVelocity(5, std::nullopt), Quantity::Level, 2, Standing::NotJudged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Judgement j = engine::judge(c.choice, c.air, 3, c.sound);
        const engine::Judged& it = item(j, c.q, c.band);
        EXPECT_EQ(it.standing, c.expected);
        // A tolerance is needed because 0.9 - 0.5 is not exactly 0.4 in binary.
        EXPECT_NEAR(it.excess, c.excess, 1e-9);
    }
}

TEST(EngineJudge, ALevelWithoutDataOrANormIsLeftOut)
{
    // The choice holds no norm and the levels hold no data, so the list must be empty, without
    // even a NotJudged entry.
    const engine::Judgement j =
        engine::judge(norms::Choice{}, std::nullopt, 0, levels(0, LevelKind::None));
    EXPECT_TRUE(j.items.empty());
    EXPECT_FALSE(j.regime);
}

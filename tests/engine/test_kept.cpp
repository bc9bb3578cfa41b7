// A run of a window that shows an earlier result: a box the stage leaves
// alone keeps what it showed, unless the stage rewrote an input (typing it
// cleared the results) or the earlier result was of the pressure-loss-only mode.
#include "compare.h"

using namespace enginetest;

namespace {

AirResult shownEarlier(bool airMode)
{
    AirResult r;
    r.airMode = airMode;
    r.loss = Shown{27, "27"};
    r.distance = Shown{3.5, engine::show(3.5, 1)};
    r.distanceShown = true;
    r.plot = airdist::Plot{8, 5, {}, {}};
    r.notes = {{"Схема А", "прежнее"}};
    r.resultNote = "прежнее";
    return r;
}

TEST(EngineKept, AStageLeavesTheBoxesItDoesNotWriteAsTheWindowShowedThem)
{
    struct Case {
        const char* name;
        std::optional<AirResult> before;
        bool rewrite;
        bool keeps;
    };
    const Case cases[] = {
        {"fresh window", std::nullopt, false, false},
        {"earlier air result", shownEarlier(true), false, true},
        {"earlier result rewritten away", shownEarlier(true), true, false},
        {"earlier pressure-loss-only result", shownEarlier(false), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        airdist::StageOutput out;
        out.vx = 1.234;
        out.messages = {{"новое", false, true}, {"после"}};
        if (c.rewrite)
            out.rewrite = airdist::InputRewrite{Input::H0, 4.5f};
        engine::AirOutcome a;
        a.shown.distanceShown = c.before && c.before->distanceShown;
        ASSERT_TRUE(engine::applyStage(airdist::Scheme::D, out, c.before, a));
        const AirResult& r = a.result;
        EXPECT_TRUE(r.airMode);
        EXPECT_EQ(r.velocity.text, engine::show(1.23, 2));
        EXPECT_EQ(r.loss.text, c.keeps ? "27" : "");
        EXPECT_EQ(r.distance.value, c.keeps ? std::optional<double>(3.5) : std::nullopt);
        EXPECT_EQ(r.plot.has_value(), c.keeps);
        EXPECT_FALSE(a.plotDrawn);
        // The notes and the kept note are this run's only.
        ASSERT_EQ(r.notes.size(), 2u);
        EXPECT_EQ(r.notes[0].text, "новое");
        EXPECT_EQ(a.notesBeforeResults, 1);
        EXPECT_EQ(r.resultNote, "после");
        EXPECT_EQ(a.rewrite.has_value(), c.rewrite);
        if (c.rewrite) {
            EXPECT_FALSE(a.shown.distanceShown);
        }
    }
}

TEST(EngineKept, ARefusedStageGivesItsMessageAndNoResult)
{
    airdist::StageOutput out;
    out.refusal = "нельзя";
    out.vx = 1;
    out.JetX = 3;
    engine::AirOutcome a;
    EXPECT_FALSE(engine::applyStage(airdist::Scheme::G, out, shownEarlier(true), a));
    ASSERT_TRUE(a.refusal);
    EXPECT_EQ(a.refusal->title, "Схема Г");
    EXPECT_EQ(a.refusal->text, "нельзя");
    EXPECT_EQ(a.JetX, 0.f);
    EXPECT_EQ(a.result.velocity.text, "");
}

} // namespace

// Scheme Г as numbers in, shown values out.
#include "stage_cases.h"
#include "stage_messages.h"

using namespace vindral::airdist;
using stagecases::device;
using stagecases::expectValue;
using stagecases::kNotReached;
using stagecases::none;

namespace {

// The room air is at 22, so t0 picks the case: 25 is warm, 14 is cool and 22 gives no difference.
// The code goes to position 1, which also serves a selected position that has no code of its own.
SchemeGInput example(double t0, CodeG code = CodeG::G)
{
    SchemeGInput in = device<SchemeGInput>(t0);
    in.code[0] = code;
    in.slotLengthMm = 1000; // start-up text of the length box
    return in;
}

// Vx and Δtx are each checked unrounded and as shown, with 2 and 1 decimals. The plain isothermal
// row is 0.9 · 5 · (1 / 3.6) / (2 · √0.1) = 1.9764; against it the warm jet arrives slower
// (1.9199) and the cool one faster (2.1133).
TEST(SchemeG, Cases)
{
    struct Case {
        const char* name;
        SchemeGInput in;
        std::optional<double> vx, vxShown, dtx, dtxShown;
        // The path from the device down to the zone, h0 − hоз = 4 − 2 = 2 m by default. It is
        // reported even when the jet stops short of the zone.
        float jetX;
        QString note;
    };
    // The switch makes the code irrelevant and leaves Δtx empty, although t0 still differs from
    // the room.
    auto iso = [](SchemeGInput in) {
        in.isothermal = true;
        return in;
    };
    // A flat coefficient selects the flat-jet formula on a short path: 0.9 · 4 · (1 / 3.6) / √(0.1
    // · 1 · 2) = 2.2361 for a 1 m slot and a 2 m path. From 6 slot lengths on, or with jet form 2
    // selected, the compact formula with m = 5 applies instead.
    auto flat = [](SchemeGInput in) {
        in.velCoefFlat = 4;
        return in;
    };
    // 9 − 2 = 7 m both stops the warm jet and passes the 6 m limit of the 1 m slot. The room
    // height rises too, so that the device stays below the ceiling.
    auto high = [](SchemeGInput in) { // path 7 m
        in.h = 10;
        in.h0 = 9;
        return in;
    };
    // Positions count from 1 and the array from 0. The selected jetForm may differ from the
    // position given a code, which lets the rows tell a code at the selected position from the
    // fallback to position 1.
    auto at = [](SchemeGInput in, int jetForm, int position, CodeG code) {
        in.jetForm = jetForm;
        in.code[position - 1] = code;
        return in;
    };
    const Case cases[] = {
        {"warm, Г", example(25), 1.9199, 1.92, 2.306, 2.3, 2, ""},
        {"warm, ГНВ", example(25, CodeG::GNV), 1.9486, 1.95, 2.272, 2.3, 2, ""},
        {"isothermal", iso(example(25)), 1.9764, 1.98, none, none, 2, ""},
        {"isothermal without a code", iso(example(25, CodeG::None)), 1.9764, 1.98, none, none, 2,
         ""},
        {"cool", example(14), 2.1133, 2.11, -5.586, -5.6, 2, ""},
        {"warm, stopped on a 7 m path", high(example(25)), none, none, none, none, 7, kNotReached},
        {"flat jet", flat(example(25)), 2.2010, 2.2, 2.281, 2.3, 2, ""},
        {"flat jet, isothermal", iso(flat(example(25))), 2.2361, 2.24, none, none, 2, ""},
        {"flat data, path 7 m ≥ 6 l: compact", iso(high(flat(example(25)))),
         0.9 * 5 * (1 / 3.6) / (7 * std::sqrt(0.1)), 0.56, none, none, 7, ""},
        {"flat data, path 7 m ≥ 6 l, warm: compact stops", high(flat(example(25))), none, none,
         none, none, 7, kNotReached},
        {"flat data at jet-form 2: compact", at(flat(example(25)), 2, 2, CodeG::G), 1.9199, 1.92,
         2.306, 2.3, 2, ""},
        {"position 1 has none, selected 3 has ГНВ", at(example(25, CodeG::None), 3, 3, CodeG::GNV),
         1.9486, 1.95, 2.272, 2.3, 2, ""},
        {"selected 2 overrides position 1", at(example(25), 2, 2, CodeG::GNV), 1.9486, 1.95, 2.272,
         2.3, 2, ""},
        {"an unselected position does not count", at(example(25, CodeG::GNV), 1, 2, CodeG::G),
         1.9486, 1.95, 2.272, 2.3, 2, ""},
        {"no code at the selected position: no c, taken as stopped",
         at(example(25, CodeG::None), 2, 3, CodeG::G), none, none, none, none, 2, kNotReached},
        {"selected 4 without a code keeps position 1", at(example(25), 4, 4, CodeG::None), 1.9199,
         1.92, 2.306, 2.3, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeG(c.in);
        // A jet that stops short is a result with a note, not a refusal. A failed ASSERT leaves
        // the whole test, so the rows after it do not run.
        ASSERT_FALSE(out.refusal) << out.refusal->toStdString();
        expectValue("Vx", out.vx, c.vx, c.vxShown, 2);
        expectValue("Δtx", out.dtx, c.dtx, c.dtxShown, 1);
        // The pressure loss is expected in stopped rows as well, since it does not depend on how
        // far the jet gets.
        EXPECT_EQ(out.p, 27.0);
        EXPECT_EQ(out.JetX, c.jetX);
        stagecases::expectNote(out, c.note);
        EXPECT_FALSE(out.xotr);
        EXPECT_FALSE(out.showDistance);
        EXPECT_FALSE(out.xotrCaption); // the Xотр group is not this scheme's
        EXPECT_FALSE(out.picture);
        EXPECT_FALSE(out.rewrite);
        EXPECT_FALSE(out.Xotr);
    }
}

// The ban is first looked up from the model name, then handed to the stage by the test itself. The
// same input is run on the ceiling and below it, to show that the ban acts only together with the
// mounting height.
TEST(SchemeG, CeilingMountingOfNamedModels)
{
    const QString& group1 = expected::kGroup1;
    const QString& group2 = expected::kGroup2;
    struct Case {
        QString model;
        CeilingBan ban;
        QString note;
    };
    const Case cases[] = {
        {"1ЮВЭ", CeilingBan::Group1, group1},
        {"ЮВЧ", CeilingBan::Group1, group1},
        {"1ЖСН М вид струи 4", CeilingBan::Group2, group2},
        {"1ЖСН М вид струи 7", CeilingBan::Group2, group2},
        {"1ЖСНУ М вид струи 6", CeilingBan::Group2, group2},
        {"1ЖСНУ М вид струи 5", CeilingBan::None, ""},
        {"1ювэ", CeilingBan::None, ""},  // exact comparison
        {"1ЮВЭ ", CeilingBan::None, ""}, // no trimming
        {"2ЮВЭ", CeilingBan::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        EXPECT_EQ(schemeGCeilingBan(c.model), c.ban);
        SchemeGInput in = example(25);
        in.ban = c.ban;
        // Equal heights mean ceiling mounting. The path is then 5 − 2 = 3 m, which the warm jet of
        // a model without a ban still covers.
        in.h0 = in.h;
        const StageOutput ceiling = schemeG(in);
        ASSERT_FALSE(ceiling.refusal);
        stagecases::expectNote(ceiling, c.note);
        if (!c.note.isEmpty()) { // nothing shown, not even ΔP
            EXPECT_FALSE(ceiling.p);
            EXPECT_FALSE(ceiling.vx);
            EXPECT_FALSE(ceiling.dtx);
            EXPECT_FALSE(ceiling.JetX); // the earlier path stays
        } else {
            EXPECT_TRUE(ceiling.vx);
        }
        in.h0 = 4; // below the ceiling every model is calculated
        // The ban is still set in this input, yet no message may appear and the velocity is that
        // of the plain warm case.
        const StageOutput below = schemeG(in);
        EXPECT_TRUE(below.messages.empty());
        expectValue("Vx", below.vx, 1.9199, 1.92, 2);
    }
}

// Codes match as whole, case-sensitive text. A lower-case letter, a trailing space or an
// incomplete ГНВ gives None, not the nearest code.
TEST(SchemeG, Codes)
{
    EXPECT_EQ(schemeCodeG("Г"), CodeG::G);
    EXPECT_EQ(schemeCodeG("ГНВ"), CodeG::GNV);
    for (const char* other : {"", "n", "г", "Г ", "ГН", "2"})
        EXPECT_EQ(schemeCodeG(other), CodeG::None) << other;
}

TEST(SchemeG, Refusals)
{
    struct Case {
        const char* name;
        SchemeGInput in;
    };
    // Edits a copy, so each row states only what differs from the working example.
    auto with = [](SchemeGInput in, auto change) {
        change(in);
        return in;
    };
    // The zone height is 2, so h0 = 2 leaves a path of 0 and h0 = 1.5 one of −0.5. The slot rows
    // also set velCoefFlat, because the slot length belongs to the flat formula.
    const Case cases[] = {
        {"device at the zone height", with(example(25), [](auto& in) { in.h0 = 2; })},
        {"device below the zone", with(example(14), [](auto& in) { in.h0 = 1.5f; })},
        {"isothermal below the zone", with(example(25),
                                           [](auto& in) {
                                               in.h0 = 1;
                                               in.isothermal = true;
                                           })},
        {"no outlet area", with(example(25), [](auto& in) { in.F0 = 0; })},
        {"slot length 0", with(example(25),
                               [](auto& in) {
                                   in.velCoefFlat = 4;
                                   in.slotLengthMm = 0;
                               })},
        {"negative slot length", with(example(25),
                                      [](auto& in) {
                                          in.velCoefFlat = 4;
                                          in.slotLengthMm = -1000;
                                      })},
        {"equal temperatures, switch off", example(22)},
        {"no velocity coefficient", with(example(25),
                                         [](auto& in) {
                                             in.m = 0;
                                             in.n = 0;
                                         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StageOutput out = schemeG(c.in);
        // Must be an ASSERT, as the next line dereferences the optional.
        ASSERT_TRUE(out.refusal);
        EXPECT_FALSE(out.refusal->isEmpty());
    }
    // The ceiling check comes first: a banned model on the ceiling is told so
    // even when the path would refuse.
    SchemeGInput banned = example(25);
    banned.ban = CeilingBan::Group1;
    // The path would be 1 − 2 = −1 m, a refusal if the ban did not answer first.
    banned.h = banned.h0 = 1;
    EXPECT_FALSE(schemeG(banned).refusal);
    EXPECT_EQ(schemeG(banned).messages.size(), 1u);
    // Equal temperatures are fine for an isothermal jet.
    SchemeGInput isoEqual = example(22);
    isoEqual.isothermal = true;
    EXPECT_FALSE(schemeG(isoEqual).refusal);
}

} // namespace

// Scheme Г in the window: the worked examples, the ceiling check by model
// name, the stop message and the refusals, with the texts the window shows.
#include "schemes_gdj.h"
#include "stage_messages.h"

using namespace schemes_gdj;

using expected::kGroup1;
using expected::kGroup2;
using expected::kNotReached;

namespace {

// Covers the round and flat jets, each warm, isothermal or cool as t0 lies above, at or below the
// room's 22. A jet that stops short is still a finished run: it keeps ΔP, the note and its journal
// row, and only the velocity and Δtx stay empty.
TEST(WindowSchemeG, WorkedExamples)
{
    Record flat = device("Щель", {"", "", "", "Г", "", ""});
    flat.rows[0].set(layout::kVelCoefFlat, "4"); // the length box keeps its "1000"
    // The note is expected twice, as the message shown and as ResultNote in the state; empty means
    // neither is set.
    struct Case {
        const char* name;
        Record device;
        std::vector<std::pair<const char*, QString>> inputs;
        QString vx, dtx, note;
    };
    // Air warmer than the room gives a positive Δtx (2.3), cooler air a negative one (−5.6), and
    // equal temperatures "-". The stopped jet has h0 = 9 over a zone height of 2, hence the path
    // of 9 − 2 = 7 m.
    const Case cases[] = {
        {"warm, Г", device("Г", {"", "", "", "Г", "", ""}), {}, "1.92", "2.3", ""},
        {"warm, ГНВ", device("Г", {"", "", "", "ГНВ", "", ""}), {}, "1.95", "2.3", ""},
        {"isothermal",
         device("Г", {"", "", "", "Г", "", ""}),
         {{"TxtBx_Ish_t0", "22"}},
         "1.98",
         "-",
         ""},
        {"cool",
         device("Г", {"", "", "", "Г", "", ""}),
         {{"TxtBx_Ish_t0", "14"}},
         "2.11",
         "-5.6",
         ""},
        {"stopped on a 7 m path",
         device("Г", {"", "", "", "Г", "", ""}),
         {{"TxtBx_Ish_h", "10"}, {"TxtBx_Ish_h0", "9"}},
         "",
         "",
         kNotReached},
        {"flat jet", flat, {}, "2.2", "2.3", ""},
        {"flat jet, isothermal", flat, {{"TxtBx_Ish_t0", "22"}}, "2.24", "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        r.start({c.device}, c.device.model, "Opt_ShG");
        r.type(c.inputs);
        r.w->click("Cmd_Start");
        if (c.note.isEmpty()) {
            EXPECT_TRUE(r.messages().empty()) << r.messages()[0].text.toStdString();
        } else {
            ASSERT_EQ(r.messages().size(), 1u);
            EXPECT_EQ(r.messages()[0].title, "Схема Г");
            EXPECT_EQ(r.messages()[0].text, c.note);
        }
        EXPECT_EQ(r.w->f().state().air.ResultNote, c.note);
        EXPECT_EQ(r.w->text("TxtBx_p"), "12");
        EXPECT_EQ(r.w->text("TxtBx_Vx"), shown(c.vx));
        EXPECT_EQ(r.w->c("Lbl_Vx").caption, "Vx  =");
        // Scheme Г has no separation distance, so the last journal column is "-" in each row of
        // the table.
        EXPECT_FALSE(r.w->visible("TxtBx_xotr"));
        // The journal row is written, with what the boxes hold.
        ASSERT_EQ(r.w->journal().size(), 2);
        const QString row = r.w->journal()[1];
        EXPECT_EQ(row.split('|')[6], " Г");
        // An empty string and "-" are different results: the stopped jet leaves its columns blank,
        // while "-" marks a value that does not apply.
        EXPECT_EQ(resultColumns(row),
                  QStringList({"12", shown(c.vx), c.dtx == "-" ? "-" : shown(c.dtx), "-"}));
    }
}

// The refusal depends on the model name together with h0 = h = 5. Each model is run twice in one
// window, first on the ceiling and then at h0 = 4, to show that the name alone does not block the
// calculation.
TEST(WindowSchemeG, CeilingMountingRefusedByModelName)
{
    struct Case {
        QString model, message;
    };
    const Case cases[] = {
        {"1ЮВЭ", kGroup1},
        {"ЮВЧ", kGroup1},
        {"1ЖСН М вид струи 4", kGroup2},
        {"1ЖСНУ М вид струи 6", kGroup2},
        {"1ЖСНУ М вид струи 7", kGroup2},
    };
    // All the models are loaded into each window, so the message must come from the selected one
    // and not from another record in the catalog.
    std::vector<Record> records;
    for (const Case& c : cases)
        records.push_back(device(c.model, {"", "", "", "Г", "", ""}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        SchemeWindow r;
        r.start(records, c.model, "Opt_ShG");
        r.type({{"TxtBx_Ish_h0", "5"}});
        r.w->click("Cmd_Start");
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].title, "Схема Г");
        EXPECT_EQ(r.messages()[0].text, c.message);
        EXPECT_EQ(r.w->f().state().air.ResultNote, c.message);
        // ΔP is blank too, unlike the stopped jet, which keeps its 12.
        for (const char* box : fixture::resultBoxes())
            EXPECT_EQ(r.w->text(box), "") << box;
        // The row is still journalled: empty ΔP and velocity.
        ASSERT_EQ(r.w->journal().size(), 2);
        // 18 separators make 19 columns: a row without results must keep the full layout.
        EXPECT_EQ(r.w->journal()[1].count('|'), 18);
        EXPECT_EQ(resultColumns(r.w->journal()[1]), QStringList({"", "", "", "-"}));

        // Below the ceiling the same model is calculated.
        r.w->rec.messages.clear();
        r.type({{"TxtBx_Ish_h0", "4"}});
        r.w->click("Cmd_Start");
        EXPECT_TRUE(r.messages().empty());
        EXPECT_EQ(r.w->text("TxtBx_Vx"), shown("1.92"));
        // A successful run must clear the note that the refused one left in the state.
        EXPECT_EQ(r.w->f().state().air.ResultNote, "");
    }
}

// These refusals differ from the stopped jet and the ceiling check: they leave ResultNote empty
// and write no journal row.
TEST(WindowSchemeG, Refusals)
{
    Record flat = device("Щель", {"", "", "", "Г", "", ""});
    flat.rows[0].set(layout::kVelCoefFlat, "4");
    struct Case {
        const char* name;
        Record device;
        const char* size;
        std::vector<std::pair<const char*, QString>> inputs;
        QString says; // a word of the message
    };
    // h0 = 2 equals the zone height, so the path is zero. "22" counts as isothermal in the worked
    // examples, but "22.0" has the same value in another spelling and is refused with a text
    // naming «Изотермическая струя». "мм" is a slot length with no number in it.
    const Case cases[] = {
        {"device at the zone height",
         device("Г", {"", "", "", "Г", "", ""}),
         nullptr,
         {{"TxtBx_Ish_h0", "2"}},
         "h0 − hоз"},
        {"equal temperatures written differently",
         device("Г", {"", "", "", "Г", "", ""}),
         nullptr,
         {{"TxtBx_Ish_t0", "22.0"}},
         "Изотермическая струя"},
        {"no slot length", flat, nullptr, {{"TxtBx_Dlina", "мм"}}, "Длина щели"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeWindow r;
        r.start({c.device}, c.device.model, "Opt_ShG");
        if (c.size)
            r.w->choose("Cmb_Tprzmr", c.size);
        r.type(c.inputs);
        r.w->click("Cmd_Start");
        // The test must stop here on a wrong count, as the next lines read the first message.
        ASSERT_EQ(r.messages().size(), 1u);
        EXPECT_EQ(r.messages()[0].title, "Схема Г");
        EXPECT_TRUE(r.messages()[0].text.contains(c.says)) << r.messages()[0].text.toStdString();
        for (const char* box : fixture::resultBoxes())
            EXPECT_EQ(r.w->text(box), "") << box;
        EXPECT_EQ(r.w->journal().size(), 1); // the header only
        EXPECT_EQ(r.w->f().state().air.ResultNote, "");
    }
}

// Size 2 lost the code of size 1, and the scheme stays offered after a size
// change: without a code there is no factor c and the jet is taken as stopped.
TEST(WindowSchemeG, NoCodeAtTheChosenSizeStopsTheJet)
{
    Record twoSizes = device("Г2", {"", "", "", "Г", "", ""}, {"s1", "s2"});
    // Only the second size loses its code. The first still has "Г", which is why the scheme can be
    // selected before the size is changed.
    twoSizes.rows[1].set(layout::schemeCode(1, vindral::airdist::Scheme::G), "");
    SchemeWindow r;
    r.start({twoSizes}, twoSizes.model, "Opt_ShG");
    r.w->choose("Cmb_Tprzmr", "s2");
    r.w->click("Cmd_Start");
    ASSERT_EQ(r.messages().size(), 1u);
    EXPECT_EQ(r.messages()[0].title, "Схема Г");
    EXPECT_EQ(r.messages()[0].text, kNotReached);
    EXPECT_EQ(r.w->text("TxtBx_Vx"), "");
    EXPECT_EQ(r.w->text("TxtBx_dtx"), "");
    // The outcome is that of a jet too weak for its path, not a refusal: the note is kept and the
    // row is written.
    EXPECT_EQ(r.w->f().state().air.ResultNote, kNotReached);
    EXPECT_EQ(r.w->journal().size(), 2); // the row is still written
}

} // namespace

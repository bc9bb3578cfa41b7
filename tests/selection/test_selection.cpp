// Type, model and size choice; option frames and offered schemes.
#include "../form/common.h"

#include "form/settings.h"

using namespace fixture;

namespace {

// The order matches the six scheme codes given to listModel, so index i here is also character i
// of Case::shown and the value compared with Case::selected in CodesToOfferedSchemes.
const char* const kSchemes[6] = {"Opt_ShA", "Opt_ShB", "Opt_ShV", "Opt_ShG", "Opt_ShD", "Opt_ShJ"};

// A width × height or length model: one row whose size name is the marker.
Record typedModel(const QString& model, const QString& marker)
{
    // The marker is passed as the sole size name, so callers reach the row as rows[0]. The codes
    // offer scheme А; a test that needs captions, coefficients or a scheme at another position
    // sets them on that row afterwards.
    Record r = listModel(model, "Щелевые", {"А", "", "", "", "", ""}, {marker});
    return r;
}

// A record is found by type and model name together. Two records share both here, and the first of
// them wins: b at index 2, not c at index 3, so Б is offered and В plays no part.
TEST(TypeChoice, SameModelNameInTwoTypesSelectsTheChosenTypesRecord)
{
    Record a = listModel("Общая", "Решетки", {"А", "", "", "", "", ""});
    Record b = listModel("Общая", "Диффузоры", {"", "Б", "", "", "", ""});
    Record c = listModel("Общая", "Диффузоры", {"", "", "В", "", "", ""});
    Window w({a, b, c});
    w.pick("Диффузоры", "Общая");
    EXPECT_EQ(w.sel().ModelIndex, 2);
    EXPECT_FALSE(w.visible("Opt_ShA"));
    EXPECT_TRUE(w.checked("Opt_ShB"));
    w.pick("Решетки", "Общая");
    // ModelIndex counts records from 1 in the order given to Window. Picking the other type again
    // must move it back to a, although the model name has not changed.
    EXPECT_EQ(w.sel().ModelIndex, 1);
    EXPECT_TRUE(w.checked("Opt_ShA"));
}

// Choosing a type alone already points ModelIndex at the first record of that type and takes the
// type picture from it. In the order c, a, b that record is a, at index 2, so "first.jpg" is shown
// although b names another picture.
TEST(TypeChoice, PictureFromTypesFirstRecordAndModelList)
{
    Record a = listModel("Р-2", "Решетки");
    a.typePicture = "first";
    Record b = listModel("Р-1", "Решетки");
    b.typePicture = "second";
    Record c = listModel("Д-1", "Диффузоры");
    Window w({c, a, b});
    w.dir.addPicture("first.jpg");
    w.dir.addPicture("second.jpg");
    w.choose("Cmb_TipVR", "Решетки");
    EXPECT_EQ(w.sel().ModelIndex, 2);
    EXPECT_EQ(w.c("Img_VR").picture, QString("jpg/first.jpg"));
    // The model list comes out sorted by name: Р-2 stands before Р-1 in the catalog but after it
    // in the box. The list order therefore must not be used as a record index.
    EXPECT_EQ(w.c("Cmb_VidVR").items, QStringList({"Р-1", "Р-2"}));
    EXPECT_TRUE(w.visible("Cmb_VidVR"));
    EXPECT_TRUE(w.visible("Img_Logo"));
    EXPECT_EQ(w.c("Lbl_URL").tooltip, "Переход на сайт " + QString(vindral::settings::kSiteDomain));
}

TEST(TypeChoice, AfterAModelReturnsToNeutralState)
{
    Record a = listModel("Р-1", "Решетки");
    // The caption and the box coefficient give this size a jet-form frame and a plenum frame, so
    // that the change of type has something to hide.
    a.rows[0].set(layout::jetFormCaption(1), "X").set(layout::zetaBox(1), "1.5");
    Window w({a, listModel("Д-1", "Диффузоры")});
    w.pick("Решетки", "Р-1");
    w.choose("Cmb_Tprzmr", "200x100");
    // These two stop the test if the frames never appeared; without them the later checks for
    // hidden frames could pass without proving a reset.
    ASSERT_TRUE(w.visible("Frm_RegForm"));
    ASSERT_TRUE(w.visible("Frm_VbrShm"));
    w.choose("Cmb_TipVR", "Диффузоры");
    for (const char* f : {"Frm_KSD", "Frm_RegRash", "Frm_RegForm", "Frm_Dlina", "Frm_Rzmr",
                          "Frm_Tprzmr", "Frm_VbrShm", "Frm_rez", "Frm_rezBS", "Frm_IshBS"})
        EXPECT_FALSE(w.visible(f)) << f;
    EXPECT_TRUE(w.visible("TxtBx_Anons"));
    EXPECT_EQ(w.c("Cmb_VidVR").items, QStringList{"Д-1"});
    // With a new type and no model yet, the box shows its prompt instead of the old model's name,
    // while ModelIndex already stands on the first record of the new type.
    EXPECT_EQ(w.text("Cmb_VidVR"), "Выбор воздухораспределителя");
    EXPECT_EQ(w.sel().ModelIndex, 2);
    EXPECT_EQ(w.sel().LinkAddress, vindral::settings::kSiteAddress);
}

// The size name of the single row decides how the size is entered: "dlina" shows the length frame,
// "n" the width and height frame. In both cases the size list stays hidden.
TEST(ModelChoice, TypedSizeModelsWithoutBoxOrRegulator)
{
    for (const char* marker : {"dlina", "n"}) {
        SCOPED_TRACE(marker);
        Record r = typedModel("Щель", marker);
        r.rows[0].set(layout::zetaBox(1), "0");
        Window w({r});
        w.pick("Щелевые", "Щель");
        const bool length = QString(marker) == "dlina";
        EXPECT_EQ(w.visible("Frm_Dlina"), length);
        EXPECT_EQ(w.visible("Frm_Rzmr"), !length);
        EXPECT_FALSE(w.visible("Frm_Tprzmr"));
        EXPECT_FALSE(w.visible("Frm_KSD"));
        EXPECT_FALSE(w.visible("Frm_RegRash"));
        EXPECT_FALSE(w.visible("Frm_RegForm"));
        // There is no size to choose from a list, so picking the model itself selects row 1.
        // Typing a dimension changes the size but must leave the row index alone, because the
        // coefficients still come from that row.
        EXPECT_EQ(w.sel().SizeIndex, 1);
        w.type("TxtBx_A", "700");
        EXPECT_EQ(w.sel().SizeIndex, 1);
    }
}

// A model with a size list shows its option frames in two stages: picking the model fills the list
// with nothing selected, and the frames follow once a size is chosen. All three rows carry the
// same options, so the result does not depend on which size is taken.
TEST(ModelChoice, ListModelFramesAppearOnSizeChoice)
{
    Record r = listModel("Р-1", "Решетки", {"А", "", "", "", "", ""}, {"100", "200", "300"});
    for (Row& row : r.rows)
        row.set(layout::jetFormCaption(1), "X")
            .set(layout::jetFormCaption(2), "Y")
            .set(layout::jetFormCaption(3), "n")
            .set(layout::jetFormCaption(4), "n")
            .set(layout::zetaBox(1), "1.5")
            .set(layout::flowRegCaption(1), "b=0°")
            .set(layout::flowRegCaption(2), "b=15°")
            .set(layout::flowRegCaption(3), "b=30°");
    Window w({r});
    w.pick("Решетки", "Р-1");
    EXPECT_TRUE(w.visible("Frm_Tprzmr"));
    EXPECT_EQ(w.c("Cmb_Tprzmr").items, QStringList({"100", "200", "300"}));
    // A selection of -1 means that no entry is chosen yet, which is why the three frames below are
    // still hidden.
    EXPECT_EQ(w.c("Cmb_Tprzmr").selected, -1);
    for (const char* f : {"Frm_KSD", "Frm_RegRash", "Frm_RegForm"})
        EXPECT_FALSE(w.visible(f)) << f;
    w.choose("Cmb_Tprzmr", "300");
    // SizeIndex counts from 1, so the third entry gives 3.
    EXPECT_EQ(w.sel().SizeIndex, 3);
    EXPECT_TRUE(w.visible("Frm_KSD"));
    EXPECT_TRUE(w.visible("Frm_RegForm"));
    EXPECT_EQ(w.c("Opt_RegForm1").caption, "X");
    EXPECT_EQ(w.c("Opt_RegForm2").caption, "Y");
    EXPECT_TRUE(w.visible("Opt_RegForm2"));
    // A caption of "n" marks a position the device lacks: its option is hidden instead of being
    // shown with the letter as its text.
    EXPECT_FALSE(w.visible("Opt_RegForm3"));
    EXPECT_FALSE(w.visible("Opt_RegForm4"));
    EXPECT_FALSE(w.visible("Frm_RegRash")); // belongs to the КСР box
}

TEST(ModelChoice, NoSchemesGivesPressureLossOnlyMode)
{
    // The codes "n" and "2" are not scheme codes, so they count the same as empty ones and the
    // model offers no scheme at all.
    Window w({listModel("Клапан", "Клапаны", {"", "n", "", "2", "", ""})});
    w.pick("Клапаны", "Клапан");
    EXPECT_EQ(w.sel().SchemesOffered, 0.0f);
    for (const char* s : kSchemes)
        EXPECT_FALSE(w.visible(s)) << s;
    // The frames ending in BS replace the scheme frame and the ordinary result frame in this mode;
    // both sets must not be visible together.
    EXPECT_TRUE(w.visible("Frm_IshBS"));
    EXPECT_TRUE(w.visible("Frm_rezBS"));
    EXPECT_TRUE(w.visible("TxtBx_Anons"));
    EXPECT_FALSE(w.visible("Frm_VbrShm"));
    EXPECT_FALSE(w.visible("Frm_rez"));
}

TEST(ModelChoice, BAndDWithoutA)
{
    Window w({listModel("Р", "Решетки", {"", "Б", "", "", "Д", ""})});
    w.pick("Решетки", "Р");
    EXPECT_TRUE(w.visible("Opt_ShB"));
    EXPECT_TRUE(w.visible("Opt_ShD"));
    EXPECT_FALSE(w.visible("Opt_ShA"));
    // The first offered scheme in the order of kSchemes is checked automatically. With А missing
    // that is Б, and the picture and the input panel have to follow it.
    EXPECT_TRUE(w.checked("Opt_ShB"));
    EXPECT_EQ(w.c("Img_Sh").picture, QString("jpg/Shema_B.jpg"));
    EXPECT_TRUE(w.visible("TxtBx_Ish_alfa")); // panel of Б
    EXPECT_TRUE(w.visible("Frm_VbrShm"));
}

TEST(SchemeRule, CodesToOfferedSchemes)
{
    struct Case {
        const char* name;
        // One code per scheme in the order А, Б, В, Г, Д, Ж.
        QStringList codes;
        // Character i is '1' when option kSchemes[i] must be visible.
        QString shown;
        // Index of the option that must be checked, or -1 when none of the six may be.
        int selected;
    };
    // Longer codes such as "ГНВ" and "ДСВ" count as Г and Д, while a Latin letter, a lower-case
    // letter or a leading space makes a code count as missing. In "padded code" the " А" is
    // therefore skipped and Ж, index 5, becomes the checked option.
    const Case cases[] = {
        {"all", {"А", "Б", "В", "Г", "Д", "Ж"}, "111111", 0},
        {"variants", {"", "Б", "", "ГНВ", "Д", ""}, "010110", 1},
        {"ДСВ only", {"", "", "", "", "ДСВ", ""}, "000010", 4},
        {"latin and lower case", {"A", "б", "", "", "", "ж"}, "000000", -1},
        {"n and numbers", {"n", "n", "2", "", "", "n"}, "000000", -1},
        {"padded code", {" А", "", "", "", "", "Ж"}, "000001", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r = listModel("Р", "Решетки", c.codes);
        // Writes the А code into the raw field as well, so that the record holds exactly the
        // spelling from the case, including the leading space.
        r.rows[0].fields[layout::schemeCode(1, Scheme::A)] = c.codes[0];
        Window w({r});
        w.pick("Решетки", "Р");
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(w.visible(kSchemes[i]), c.shown[i] == '1') << kSchemes[i];
            EXPECT_EQ(w.checked(kSchemes[i]), i == c.selected) << kSchemes[i];
        }
        // SchemesOffered is a flag kept as a float: 1 as soon as one scheme is offered, not the
        // number of schemes.
        EXPECT_EQ(w.sel().SchemesOffered, c.selected >= 0 ? 1.0f : 0.0f);
    }
}

// The no-box and box coefficients of the row, together with its regulator captions, decide which
// plenum options exist and whether the regulator frame is shown at once. A coefficient of "0" and
// a caption of "n" both mean that the item is absent.
TEST(PlenumRule, Rows)
{
    struct Case {
        const char* name;
        const char* f11;
        const char* f12;
        const char* flow1;
        const char* flow4;
        bool ksd, none, ksr, regRash;
        const char* selected;
    };
    // In "box only" the no-box coefficient is "0", so "Opt_KSD1" disappears and the choice moves
    // to "Opt_KSD2". In "all boxes" a regulator exists, but its frame stays hidden while
    // "Opt_KSD1" is chosen. In "device regulator" there is no box, so the regulator belongs to the
    // device and shows immediately.
    const Case cases[] = {
        {"box only", "0", "2.5", "n", "n", true, false, false, false, "Opt_KSD2"},
        {"all boxes", "1.2", "2.5", "b=0°", "b=45°", true, true, true, false, "Opt_KSD1"},
        {"device regulator", "1.2", "0", "b=0°", "n", false, true, true, true, "Opt_KSD1"},
        {"nothing", "1.2", "0", "n", "n", false, true, true, false, "Opt_KSD1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record r = typedModel("Щель", "n");
        // Captions 2, 3 and 5 are the same in every case, so differences in the regulator come
        // from captions 1 and 4.
        r.rows[0]
            .set(layout::zetaNoBox(1), c.f11)
            .set(layout::zetaBox(1), c.f12)
            .set(layout::flowRegCaption(1), c.flow1)
            .set(layout::flowRegCaption(2), "b=15°")
            .set(layout::flowRegCaption(3), "b=30°")
            .set(layout::flowRegCaption(4), c.flow4)
            .set(layout::flowRegCaption(5), "n");
        Window w({r});
        w.pick("Щелевые", "Щель");
        EXPECT_EQ(w.visible("Frm_KSD"), c.ksd);
        // The options are compared while their frame is visible; for a hidden frame the case
        // values none and ksr are not looked at.
        if (c.ksd) {
            EXPECT_EQ(w.visible("Opt_KSD1"), c.none);
            EXPECT_EQ(w.visible("Opt_KSD3"), c.ksr);
        }
        EXPECT_TRUE(w.checked(c.selected));
        EXPECT_EQ(w.visible("Frm_RegRash"), c.regRash);
        if (c.regRash) {
            EXPECT_EQ(w.c("Frm_RegRash").caption, "Рег. расх. ВР");
            EXPECT_FALSE(w.visible("Opt_RegRash4"));
            EXPECT_FALSE(w.visible("Opt_RegRash5"));
        }
    }
}

// When the row has boxes, the regulator frame follows the chosen box: "Opt_KSD3" shows it with a
// caption of its own, and going back to "Opt_KSD1" hides it again. All five positions have
// captions here, so the last two are visible too.
TEST(PlenumRule, KsrShowsItsRegulatorNetHidesIt)
{
    Record r = typedModel("Щель", "n");
    r.rows[0]
        .set(layout::zetaNoBox(1), "1.2")
        .set(layout::zetaBox(1), "2.5")
        .set(layout::flowRegCaption(1), "c0")
        .set(layout::flowRegCaption(2), "c15")
        .set(layout::flowRegCaption(3), "c30")
        .set(layout::flowRegCaption(4), "c45")
        .set(layout::flowRegCaption(5), "c60");
    Window w({r});
    w.pick("Щелевые", "Щель");
    w.click("Opt_KSD3");
    EXPECT_TRUE(w.visible("Frm_RegRash"));
    EXPECT_EQ(w.c("Frm_RegRash").caption, "Рег. расх. КСД");
    EXPECT_EQ(w.c("Opt_RegRash5").caption, "c60");
    EXPECT_TRUE(w.visible("Opt_RegRash4"));
    EXPECT_TRUE(w.visible("Opt_RegRash5"));
    w.click("Opt_KSD1");
    EXPECT_FALSE(w.visible("Frm_RegRash"));
}

// Position 5 is chosen on a model with five positions, then the model changes to one with three.
// The choice has to fall back to position 1, since a hidden option that stayed checked would still
// feed the calculation.
TEST(PlenumRule, MissingRegulatorPositionIsNotKeptChosen)
{
    Record five = typedModel("Пять", "n");
    Record three = typedModel("Три", "n");
    // Each factor equals its position number, so the calculated loss reveals which position was
    // really used.
    for (Record* r : {&five, &three})
        r->rows[0]
            .set(layout::kOutletArea, "0")
            .set(layout::kRefArea, "0")
            .set(layout::zetaNoBox(1), "1")
            .set(layout::flowRegCaption(1), "0°")
            .set(layout::flowRegCaption(2), "15°")
            .set(layout::flowRegCaption(3), "30°")
            .set(layout::flowRegFactor(1, 1), "1")
            .set(layout::flowRegFactor(2, 1), "2")
            .set(layout::flowRegFactor(3, 1), "3");
    five.rows[0]
        .set(layout::flowRegCaption(4), "45°")
        .set(layout::flowRegCaption(5), "60°")
        .set(layout::flowRegFactor(4, 1), "4")
        .set(layout::flowRegFactor(5, 1), "5");
    three.rows[0].set(layout::flowRegCaption(4), "n").set(layout::flowRegCaption(5), "n");
    Window w({five, three});
    w.pick("Щелевые", "Пять");
    w.click("Opt_RegRash5");
    w.choose("Cmb_VidVR", "Три");
    EXPECT_FALSE(w.visible("Opt_RegRash5"));
    EXPECT_TRUE(w.checked("Opt_RegRash1"));
    w.type("TxtBx_A", "1000");
    w.type("TxtBx_B", "100");
    w.type("TxtBx_Ish_L", "1080"); // 3 m/s through 0.1 m²: 5.4 Pa
    w.click("Cmd_Start");
    // 1080 m³/h is 0.3 m³/s, and through 0.1 m² that is 3 m/s. With a coefficient of 1 and the
    // factor 1 of position 1, the 5.4 Pa is shown as "5".
    EXPECT_EQ(w.text("TxtBx_p"), "5");
}

TEST(JetForm, PositionWithoutSchemesSwitchesToPressureOnly)
{
    Record r = typedModel("Щель", "n");
    r.rows[0]
        .set(layout::jetFormCaption(1), "X")
        .set(layout::jetFormCaption(2), "Y")
        .set(layout::jetFormCaption(3), "Z")
        .set(layout::jetFormCaption(4), "n");
    // Scheme codes are stored per jet-form position: position 1 keeps the А from typedModel,
    // position 2 gets Б, and position 3 has none although its caption makes it selectable.
    r.rows[0].set(layout::schemeCode(2, Scheme::B), "Б"); // position 2 offers Б
    Window w({r});
    w.pick("Щелевые", "Щель");
    EXPECT_TRUE(w.checked("Opt_ShA"));
    w.click("Opt_RegForm2");
    EXPECT_TRUE(w.checked("Opt_ShB"));
    EXPECT_TRUE(w.visible("Opt_ShB"));
    EXPECT_FALSE(w.visible("Opt_ShA"));
    w.click("Opt_RegForm3");
    EXPECT_EQ(w.sel().SchemesOffered, 0.0f);
    EXPECT_TRUE(w.visible("Frm_rezBS"));
    EXPECT_FALSE(w.visible("Opt_ShB"));
    EXPECT_TRUE(w.checked("Opt_ShB")); // stays marked, hidden
}

// Once a size has hidden a plenum option, another size of the same model does not bring it back.
// Choosing the model again resets the options, after which the very same size s2 shows "Opt_KSD1".
TEST(SizeChoice, OnlyHidesPlenumOptions)
{
    Record r = listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"s1", "s2"});
    r.rows[0].set(layout::zetaNoBox(1), "0").set(layout::zetaBox(1), "2"); // row 1 hides "Нет"
    r.rows[1].set(layout::zetaNoBox(1), "1").set(layout::zetaBox(1), "2"); // row 2 would allow it
    Window w({r});
    w.pick("Решетки", "Р");
    w.choose("Cmb_Tprzmr", "s1");
    EXPECT_FALSE(w.visible("Opt_KSD1"));
    w.choose("Cmb_Tprzmr", "s2");
    EXPECT_FALSE(w.visible("Opt_KSD1"));
    w.choose("Cmb_VidVR", "Р");
    w.choose("Cmb_Tprzmr", "s2");
    EXPECT_TRUE(w.visible("Opt_KSD1"));
}

TEST(SizeChoice, DuplicateNamesSelectFirstRow)
{
    Window w({listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"a", "b", "a"})});
    w.pick("Решетки", "Р");
    EXPECT_EQ(w.c("Cmb_Tprzmr").items.size(), 3);
    // Goes to the form directly and chooses by text, which cannot tell rows 1 and 3 apart; the
    // first match is taken. The list still keeps both entries.
    ASSERT_TRUE(w.f().choose("Cmb_Tprzmr", "a").ok);
    EXPECT_EQ(w.sel().SizeIndex, 1);
}

// An empty size name ends the list, so "q3" behind the gap in Q is not offered. The 200-row model
// checks that a long list is neither cut short nor misnumbered at its last row.
TEST(SizeChoice, TwoHundredRowsAndEarlyEnd)
{
    QStringList sizes;
    for (int i = 1; i <= 200; ++i)
        sizes << QString("s%1").arg(i);
    Window w({listModel("Р", "Решетки", {"А", "", "", "", "", ""}, sizes),
              listModel("Q", "Решетки", {"А", "", "", "", "", ""}, {"q1", "", "q3"})});
    w.pick("Решетки", "Р");
    EXPECT_EQ(w.c("Cmb_Tprzmr").items.size(), 200);
    w.choose("Cmb_Tprzmr", "s200");
    EXPECT_EQ(w.sel().SizeIndex, 200);
    w.choose("Cmb_VidVR", "Q");
    EXPECT_EQ(w.c("Cmb_Tprzmr").items, QStringList{"q1"});
}

// The empty first name leaves no size to choose, so the frames that wait for a size choice stay
// hidden even though the row has a caption and a box. SizeIndex still stands on row 1.
TEST(SizeChoice, EmptyFirstSizeName)
{
    Record r = listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {""});
    r.rows[0].set(layout::jetFormCaption(1), "X").set(layout::zetaBox(1), "1");
    Window w({r});
    w.pick("Решетки", "Р");
    EXPECT_TRUE(w.c("Cmb_Tprzmr").items.isEmpty());
    EXPECT_EQ(w.sel().SizeIndex, 1);
    EXPECT_FALSE(w.visible("Frm_KSD"));
    EXPECT_FALSE(w.visible("Frm_RegForm"));
}

// A jet-form position is tied to its own scheme codes and coefficients. When the new size lacks
// the chosen position, all of them must return to position 1 together, otherwise the run would mix
// data of two positions.
TEST(SizeChoice, MissingJetFormPositionIsNotKeptChosen)
{
    Record r = listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"s1", "s2"});
    r.rows[0]
        .set(layout::jetFormCaption(1), "X")
        .set(layout::jetFormCaption(2), "Y")
        .set(layout::jetFormCaption(3), "Z")
        .set(layout::velCoef(3), "3")
        .set(layout::zetaNoBox(3), "2")
        .set(layout::schemeCode(3, Scheme::B), "Б");
    r.rows[1]
        .set(layout::jetFormCaption(1), "X")
        .set(layout::jetFormCaption(2), "Y")
        .set(layout::jetFormCaption(3), "n");
    Window w({r});
    w.pick("Решетки", "Р");
    w.choose("Cmb_Tprzmr", "s1");
    w.click("Opt_RegForm3");
    ASSERT_TRUE(w.checked("Opt_ShB"));
    w.choose("Cmb_Tprzmr", "s2");
    EXPECT_FALSE(w.visible("Opt_RegForm3"));
    EXPECT_TRUE(w.checked("Opt_RegForm1"));
    EXPECT_TRUE(w.checked("Opt_ShA")); // the schemes of position 1 again
    // Running the calculation shows that the fallback reached the numbers and not just the
    // options: a loss or velocity of "0" would mean that position 1 was not used.
    w.click("Cmd_Start");
    EXPECT_NE(w.text("TxtBx_p"), "0");
    EXPECT_NE(w.text("TxtBx_Vx"), "0");
}

TEST(SizeChoice, RowWithoutJetFormHidesFrame)
{
    Record r = listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"s1", "s2"});
    r.rows[0].set(layout::jetFormCaption(1), "X").set(layout::jetFormCaption(2), "Y");
    // With the first caption "n" the whole frame is hidden, not just one option. Returning to s1
    // must show it again with the captions of that row.
    r.rows[1].set(layout::jetFormCaption(1), "n");
    Window w({r});
    w.pick("Решетки", "Р");
    w.choose("Cmb_Tprzmr", "s1");
    EXPECT_TRUE(w.visible("Frm_RegForm"));
    w.choose("Cmb_Tprzmr", "s2");
    EXPECT_FALSE(w.visible("Frm_RegForm"));
    w.choose("Cmb_Tprzmr", "s1");
    EXPECT_TRUE(w.visible("Frm_RegForm"));
    EXPECT_EQ(w.c("Opt_RegForm2").caption, "Y");
}

TEST(SizeChoice, KeepsAcousticAndPressureOnlyResults)
{
    Window w({listModel("Р", "Решетки", {"А", "", "", "", "", ""}, {"s1", "s2"})});
    w.pickSized("Решетки", "Р");
    w.click("Cmd_Start");
    ASSERT_FALSE(w.text("TxtBx_Vx").isEmpty());
    // Choosing another size empties the result boxes, but the journal is a record of finished runs
    // and must stay exactly as it was.
    const auto journal = w.journal();
    w.choose("Cmb_Tprzmr", "s2");
    for (const char* box : resultBoxes())
        EXPECT_EQ(w.text(box), "") << box;
    EXPECT_EQ(w.journal(), journal);
}

} // namespace

// Scheme input panels, the isothermal switch and the result resets.
#include "form/form.h"
#include "form/schemes.h"

namespace vindral {

namespace {

// Inputs in panel order: a, b, h, h0, hоз, α, L0, tоз, t0, then Chk_Iztrm.
// One string per scheme, 'S' shown, 'H' hidden.
const char* const kPanels[6] = {
    "SHSHSHSSSS", // А
    "SSSSSSSSSS", // Б
    "SSSSSHSHHH", // В
    "HHSSSHSSSS", // Г
    "SSSSSHSSSS", // Д
    "SSSHSHSSSS", // Ж
};

// The order ties three things together: entry i is column i of a kPanels row and owns the labels
// numbered i + 1. TxtBx_Ish_t0, at index 8, goes with Lbl_IshPar9 and Lbl_IshRzmrnst9.
const char* const kInputBoxes[9] = {"TxtBx_Ish_a",  "TxtBx_Ish_b",   "TxtBx_Ish_h",
                                    "TxtBx_Ish_h0", "TxtBx_Ish_hoz", "TxtBx_Ish_alfa",
                                    "TxtBx_Ish_L",  "TxtBx_Ish_t",   "TxtBx_Ish_t0"};

const QString kVxTip =
    "Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с";

} // namespace

// Shows or hides an input or result group: caption label, box, unit label.
void Form::setGroup(const QString& box, bool visible)
{
    // Built on the first call and kept. A box that is not a key gives an empty list, so the call
    // then changes nothing.
    static const QHash<QString, QStringList> groups = [] {
        QHash<QString, QStringList> g;
        for (int i = 0; i < 9; ++i)
            g[kInputBoxes[i]] = {QString("Lbl_IshPar%1").arg(i + 1), kInputBoxes[i],
                                 QString("Lbl_IshRzmrnst%1").arg(i + 1)};
        g["TxtBx_dtx"] = {"Lbl_dtx", "TxtBx_dtx", "Lbl_dtxRzmrnst"};
        g["TxtBx_xotr"] = {"Lbl_xotr", "TxtBx_xotr", "Lbl_xotrRzmrnst"};
        return g;
    }();
    for (const QString& n : groups.value(box))
        show(n, visible);
}

static int schemeNumber(const QString& option)
{
    for (int i = 0; i < 6; ++i)
        if (option == kSchemes[i].option)
            return i;
    return -1;
}

QString Form::selectedScheme() const
{
    // The first checked option wins; with none checked the result is an empty string.
    for (const SchemeInfo& s : kSchemes)
        if (control(s.option).checked)
            return s.letter;
    return {};
}

void Form::panel(int scheme)
{
    // Has to run before the row is applied: with the switch off it shows both temperature groups
    // and Δtx, which scheme В then hides again below.
    SkrTemp();
    // For scheme Г the row "HHSSSHSSSS" hides a, b and α and shows the other inputs and the
    // switch.
    const char* row = kPanels[scheme];
    for (int i = 0; i < 9; ++i)
        setGroup(kInputBoxes[i], row[i] == 'S');
    show("Chk_Iztrm", row[9] == 'S');
    // Both branches set the caption and tooltip, because these stay as last set and would
    // otherwise still name the reverse flow after leaving scheme В.
    if (scheme == 2) {
        setGroup("TxtBx_dtx", false);
        setCaption("Lbl_Vx", "Vобр =");
        setTooltip("TxtBx_Vx", "Максимальная скорость воздуха в обратном потоке, м/с");
    } else {
        setCaption("Lbl_Vx", "Vx  =");
        setTooltip("TxtBx_Vx", kVxTip);
    }
}

void Form::IshShA()
{
    panel(0);
}
void Form::IshShB()
{
    panel(1);
}
void Form::IshShV()
{
    panel(2);
}
void Form::IshShG()
{
    panel(3);
}
void Form::IshShD()
{
    panel(4);
}
void Form::IshShJ()
{
    panel(5);
}

void Form::schemeChosen(const QString& option)
{
    // The number indexes both kSchemes and kPanels, so the option must be one of the six:
    // "Opt_ShG" gives 3, hence Shema_G.jpg and the fourth row.
    const int k = schemeNumber(option);
    loadPicture("Img_Sh", kSchemes[k].picture);
    panel(k);
    ResetResult();
    if (k != 1)
        show("PicBx_Gr", false);
    setChecked("Chk_Iztrm", false);
}

void Form::SkrTemp()
{
    const bool iso = ctl("Chk_Iztrm").checked;
    setGroup("TxtBx_Ish_t", !iso);
    setGroup("TxtBx_Ish_t0", !iso);
    setGroup("TxtBx_dtx", !iso);
    // Xотр is only hidden here; switching back to non-isothermal does not bring it back.
    if (iso)
        setGroup("TxtBx_xotr", false);
}

void Form::isothermalClicked()
{
    SkrTemp();
    ResetResult();
}

void Form::ResetResult()
{
    for (const char* box : {"TxtBx_p", "TxtBx_Vx", "TxtBx_dtx", "TxtBx_xotr", "TxtBx_P_BS"})
        setText(box, "");
    setGroup("TxtBx_xotr", false);
    // With the switch off, Δtx keeps the visibility the panel gave it.
    if (ctl("Chk_Iztrm").checked)
        setGroup("TxtBx_dtx", false);
}

void Form::ResetResultAk()
{
    for (const char* l : {"Lbl_63", "Lbl_125", "Lbl_250", "Lbl_500", "Lbl_1000", "Lbl_2000",
                          "Lbl_4000", "Lbl_8000", "Lbl_dBA"})
        setCaption(l, "");
}

void Form::SkrVbrShm()
{
    // The exact comparison works because the mode is held as 1 or 0, both exact in a float.
    const bool on = SchemesOffered == 1.0f;
    show("Frm_VbrShm", on);
    show("Frm_rez", on);
    show("Frm_rezBS", !on);
    show("Frm_IshBS", !on);
    show("TxtBx_Anons", !on);
}

} // namespace vindral

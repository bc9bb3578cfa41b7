#pragma once
// The window's controls that belong together, named once: the handlers, the
// resets, the desktop view's fonts and the tests all take them from here.

#include "airdist/scheme.h"
#include "airdist/stage.h"

namespace vindral::groups {

// A caption label, a box and a unit label, shown and hidden together.
struct Group {
    const char* caption;
    const char* box;
    const char* unit;
};

// The inputs of the scheme panels, indexed by airdist::Input.
struct SchemeInput {
    Group group;
    const char* shownName; // as the window labels it, for messages
    const char* captionText;
    const char* unitText;
    const char* designText; // the box's text at start-up
};
inline constexpr SchemeInput kSchemeInputs[airdist::kInputCount] = {
    {{"Lbl_IshPar1", "TxtBx_Ish_a", "Lbl_IshRzmrnst1"}, "a", "a = ", "м", "5"},
    {{"Lbl_IshPar2", "TxtBx_Ish_b", "Lbl_IshRzmrnst2"}, "b", "b = ", "м", "5"},
    {{"Lbl_IshPar3", "TxtBx_Ish_h", "Lbl_IshRzmrnst3"}, "h", "h = ", "м", "5"},
    {{"Lbl_IshPar4", "TxtBx_Ish_h0", "Lbl_IshRzmrnst4"}, "h0", "h0 = ", "м", "4"},
    {{"Lbl_IshPar5", "TxtBx_Ish_hoz", "Lbl_IshRzmrnst5"}, "hоз", "hоз = ", "м", "2"},
    {{"Lbl_IshPar6", "TxtBx_Ish_alfa", "Lbl_IshRzmrnst6"}, "α", "α = ", "°", "-20"},
    {{"Lbl_IshPar7", "TxtBx_Ish_L", "Lbl_IshRzmrnst7"}, "L0", "L0 = ", "м3/ч", "1000"},
    {{"Lbl_IshPar8", "TxtBx_Ish_t", "Lbl_IshRzmrnst8"}, "tоз", "tоз = ", "°C", "22"},
    {{"Lbl_IshPar9", "TxtBx_Ish_t0", "Lbl_IshRzmrnst9"}, "t0", "t0 = ", "°C", "25"},
};
constexpr const SchemeInput& schemeInput(airdist::Input input)
{
    return kSchemeInputs[int(input)];
}
constexpr const char* inputBox(airdist::Input input)
{
    return schemeInput(input).group.box;
}

// The result groups of Frm_rez, and how many decimals each box shows.
enum class Result { P = 0, Vx, Dtx, Xotr };
struct ResultGroup {
    Group group;
    int decimals;
};
inline constexpr ResultGroup kResults[4] = {
    {{"Lbl_P", "TxtBx_p", "Lbl_pRzmrnst"}, 0},
    {{"Lbl_Vx", "TxtBx_Vx", "LblvxRzmrnst"}, 2},
    {{"Lbl_dtx", "TxtBx_dtx", "Lbl_dtxRzmrnst"}, 1},
    {{"Lbl_xotr", "TxtBx_xotr", "Lbl_xotrRzmrnst"}, 1},
};
constexpr const ResultGroup& result(Result r)
{
    return kResults[int(r)];
}
constexpr const char* resultBox(Result r)
{
    return result(r).group.box;
}
// The pressure loss of the pressure-loss-only mode.
inline constexpr const char* kLossOnlyResult = "TxtBx_P_BS";
inline constexpr const char* kLossOnlyFlow = "TxtBx_L_BS";

// The acoustic inputs; a change of any clears the acoustic results.
inline constexpr const char* kAcousticInputs[5] = {"TxtBx_Rzmr1", "TxtBx_Rzmr2", "TxtBx_Rzmr3",
                                                   "TxtBx_NVR", "TxtBx_SpskR"};
inline constexpr const char* kRoomType = "Cmb_TipPom";

// The acoustic result labels: octave bands 63 … 8000 Hz, then the A-weighted level.
inline constexpr const char* kBandLabels[9] = {"Lbl_63",   "Lbl_125",  "Lbl_250",
                                               "Lbl_500",  "Lbl_1000", "Lbl_2000",
                                               "Lbl_4000", "Lbl_8000", "Lbl_dBA"};

// The size boxes of width × height and length entry.
inline constexpr const char* kSizeA = "TxtBx_A";
inline constexpr const char* kSizeB = "TxtBx_B";
inline constexpr const char* kLength = "TxtBx_Dlina";

// Option buttons, position 1 first; the scheme options indexed by airdist::Scheme.
inline constexpr const char* kSchemeOptions[airdist::kSchemeCount] = {
    "Opt_ShA", "Opt_ShB", "Opt_ShV", "Opt_ShG", "Opt_ShD", "Opt_ShJ"};
constexpr const char* schemeOption(airdist::Scheme s)
{
    return kSchemeOptions[int(s)];
}
inline constexpr const char* kPlenumOptions[3] = {"Opt_KSD1", "Opt_KSD2", "Opt_KSD3"};
inline constexpr const char* kJetFormOptions[4] = {"Opt_RegForm1", "Opt_RegForm2", "Opt_RegForm3",
                                                   "Opt_RegForm4"};
inline constexpr const char* kFlowRegOptions[5] = {"Opt_RegRash1", "Opt_RegRash2", "Opt_RegRash3",
                                                   "Opt_RegRash4", "Opt_RegRash5"};

} // namespace vindral::groups

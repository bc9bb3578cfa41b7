#pragma once
// The window's controls that belong together, named once: the handlers, the
// resets, the desktop view's fonts and the tests all take them from here.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "form/names.h"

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
    {{ctl::Lbl_IshPar1, ctl::TxtBx_Ish_a, ctl::Lbl_IshRzmrnst1}, "a", "a = ", "м", "5"},
    {{ctl::Lbl_IshPar2, ctl::TxtBx_Ish_b, ctl::Lbl_IshRzmrnst2}, "b", "b = ", "м", "5"},
    {{ctl::Lbl_IshPar3, ctl::TxtBx_Ish_h, ctl::Lbl_IshRzmrnst3}, "h", "h = ", "м", "5"},
    {{ctl::Lbl_IshPar4, ctl::TxtBx_Ish_h0, ctl::Lbl_IshRzmrnst4}, "h0", "h0 = ", "м", "4"},
    {{ctl::Lbl_IshPar5, ctl::TxtBx_Ish_hoz, ctl::Lbl_IshRzmrnst5}, "hоз", "hоз = ", "м", "2"},
    {{ctl::Lbl_IshPar6, ctl::TxtBx_Ish_alfa, ctl::Lbl_IshRzmrnst6}, "α", "α = ", "°", "-20"},
    {{ctl::Lbl_IshPar7, ctl::TxtBx_Ish_L, ctl::Lbl_IshRzmrnst7}, "L0", "L0 = ", "м3/ч", "1000"},
    {{ctl::Lbl_IshPar8, ctl::TxtBx_Ish_t, ctl::Lbl_IshRzmrnst8}, "tоз", "tоз = ", "°C", "22"},
    {{ctl::Lbl_IshPar9, ctl::TxtBx_Ish_t0, ctl::Lbl_IshRzmrnst9}, "t0", "t0 = ", "°C", "25"},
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
    {{ctl::Lbl_P, ctl::TxtBx_p, ctl::Lbl_pRzmrnst}, 0},
    {{ctl::Lbl_Vx, ctl::TxtBx_Vx, ctl::LblvxRzmrnst}, 2},
    {{ctl::Lbl_dtx, ctl::TxtBx_dtx, ctl::Lbl_dtxRzmrnst}, 1},
    {{ctl::Lbl_xotr, ctl::TxtBx_xotr, ctl::Lbl_xotrRzmrnst}, 1},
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
inline constexpr const char* kLossOnlyResult = ctl::TxtBx_P_BS;
inline constexpr const char* kLossOnlyFlow = ctl::TxtBx_L_BS;

// The acoustic inputs; a change of any clears the acoustic results.
inline constexpr const char* kAcousticInputs[5] = {
    ctl::TxtBx_Rzmr1, ctl::TxtBx_Rzmr2, ctl::TxtBx_Rzmr3, ctl::TxtBx_NVR, ctl::TxtBx_SpskR};
inline constexpr const char* kRoomType = ctl::Cmb_TipPom;

// The acoustic result labels: octave bands 63 … 8000 Hz, then the A-weighted level.
inline constexpr const char* kBandLabels[9] = {ctl::Lbl_63,   ctl::Lbl_125,  ctl::Lbl_250,
                                               ctl::Lbl_500,  ctl::Lbl_1000, ctl::Lbl_2000,
                                               ctl::Lbl_4000, ctl::Lbl_8000, ctl::Lbl_dBA};

// The size boxes of width × height and length entry.
inline constexpr const char* kSizeA = ctl::TxtBx_A;
inline constexpr const char* kSizeB = ctl::TxtBx_B;
inline constexpr const char* kLength = ctl::TxtBx_Dlina;

// Option buttons, position 1 first; the scheme options indexed by airdist::Scheme.
inline constexpr const char* kSchemeOptions[airdist::kSchemeCount] = {
    ctl::Opt_ShA, ctl::Opt_ShB, ctl::Opt_ShV, ctl::Opt_ShG, ctl::Opt_ShD, ctl::Opt_ShJ};
constexpr const char* schemeOption(airdist::Scheme s)
{
    return kSchemeOptions[int(s)];
}
inline constexpr const char* kPlenumOptions[3] = {ctl::Opt_KSD1, ctl::Opt_KSD2, ctl::Opt_KSD3};
inline constexpr const char* kJetFormOptions[4] = {ctl::Opt_RegForm1, ctl::Opt_RegForm2,
                                                   ctl::Opt_RegForm3, ctl::Opt_RegForm4};
inline constexpr const char* kFlowRegOptions[5] = {
    ctl::Opt_RegRash1, ctl::Opt_RegRash2, ctl::Opt_RegRash3, ctl::Opt_RegRash4, ctl::Opt_RegRash5};

} // namespace vindral::groups

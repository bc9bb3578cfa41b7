/*
 * One X-macro list is expanded twice: first into a character array per control, whose text is the
 * control's own identifier, then into the array `kAll` of pointers to those arrays. A control is
 * therefore added, renamed or removed by changing one line, and the constant, its text and its
 * entry in `kAll` stay in step. The constants have static storage, so constexpr tables such as
 * those of `vindral::groups` can hold their addresses. The spelling of an entry is the runtime key
 * under which `Form` looks a control up, so a rename here also changes the string that scripts
 * must use.
 */
#pragma once
// The names of the main window's controls, the same in the .ui of the desktop
// view and in the window model: code spells a control through these, so that
// a misspelt name does not compile. One list; tests/form/test_names.cpp checks
// it against the .ui and the window model's controls. The Window interface
// still takes any name (a script's, a test's).

namespace vindral::ctl {

// Every control, in the order of the window model.
#define VINDRAL_CONTROLS(X)                                                                        \
    X(Frame1)                                                                                      \
    X(Cmb_TipVR)                                                                                   \
    X(Cmb_VidVR)                                                                                   \
    X(Frm_Tprzmr)                                                                                  \
    X(Cmb_Tprzmr)                                                                                  \
    X(Frm_Rzmr)                                                                                    \
    X(Lbl_A)                                                                                       \
    X(TxtBx_A)                                                                                     \
    X(Lbl_B)                                                                                       \
    X(TxtBx_B)                                                                                     \
    X(Frm_Dlina)                                                                                   \
    X(TxtBx_Dlina)                                                                                 \
    X(Frm_KSD)                                                                                     \
    X(Opt_KSD1)                                                                                    \
    X(Opt_KSD2)                                                                                    \
    X(Opt_KSD3)                                                                                    \
    X(Frm_RegForm)                                                                                 \
    X(Opt_RegForm1)                                                                                \
    X(Opt_RegForm2)                                                                                \
    X(Opt_RegForm3)                                                                                \
    X(Opt_RegForm4)                                                                                \
    X(Frm_RegRash)                                                                                 \
    X(Opt_RegRash1)                                                                                \
    X(Opt_RegRash2)                                                                                \
    X(Opt_RegRash3)                                                                                \
    X(Opt_RegRash4)                                                                                \
    X(Opt_RegRash5)                                                                                \
    X(Img_VR)                                                                                      \
    X(Lbl_URL)                                                                                     \
    X(Cmd_Podbor)                                                                                  \
    X(Frm_IshBS)                                                                                   \
    X(Lbl_L_BS)                                                                                    \
    X(TxtBx_L_BS)                                                                                  \
    X(Lbl_L_BSRzmrnst)                                                                             \
    X(Frm_rezBS)                                                                                   \
    X(Lbl_P_BS)                                                                                    \
    X(TxtBx_P_BS)                                                                                  \
    X(Lbl_P_BSRzmrnst)                                                                             \
    X(Img_Logo)                                                                                    \
    X(Frm_VbrShm)                                                                                  \
    X(Frm_Shemy)                                                                                   \
    X(Opt_ShA)                                                                                     \
    X(Opt_ShB)                                                                                     \
    X(Opt_ShV)                                                                                     \
    X(Opt_ShG)                                                                                     \
    X(Opt_ShD)                                                                                     \
    X(Opt_ShJ)                                                                                     \
    X(Img_Sh)                                                                                      \
    X(Lbl_Mtdk)                                                                                    \
    X(Frm_IshData)                                                                                 \
    X(Lbl_IshPar1)                                                                                 \
    X(TxtBx_Ish_a)                                                                                 \
    X(Lbl_IshRzmrnst1)                                                                             \
    X(Lbl_IshPar2)                                                                                 \
    X(TxtBx_Ish_b)                                                                                 \
    X(Lbl_IshRzmrnst2)                                                                             \
    X(Lbl_IshPar3)                                                                                 \
    X(TxtBx_Ish_h)                                                                                 \
    X(Lbl_IshRzmrnst3)                                                                             \
    X(Lbl_IshPar4)                                                                                 \
    X(TxtBx_Ish_h0)                                                                                \
    X(Lbl_IshRzmrnst4)                                                                             \
    X(Lbl_IshPar5)                                                                                 \
    X(TxtBx_Ish_hoz)                                                                               \
    X(Lbl_IshRzmrnst5)                                                                             \
    X(Lbl_IshPar6)                                                                                 \
    X(TxtBx_Ish_alfa)                                                                              \
    X(Lbl_IshRzmrnst6)                                                                             \
    X(Lbl_IshPar7)                                                                                 \
    X(TxtBx_Ish_L)                                                                                 \
    X(Lbl_IshRzmrnst7)                                                                             \
    X(Lbl_IshPar8)                                                                                 \
    X(TxtBx_Ish_t)                                                                                 \
    X(Lbl_IshRzmrnst8)                                                                             \
    X(Lbl_IshPar9)                                                                                 \
    X(TxtBx_Ish_t0)                                                                                \
    X(Lbl_IshRzmrnst9)                                                                             \
    X(Chk_Iztrm)                                                                                   \
    X(TxtBx_Anons)                                                                                 \
    X(PicBx_Gr)                                                                                    \
    X(Cmd_Start)                                                                                   \
    X(Frm_rez)                                                                                     \
    X(Lbl_P)                                                                                       \
    X(TxtBx_p)                                                                                     \
    X(Lbl_pRzmrnst)                                                                                \
    X(Lbl_Vx)                                                                                      \
    X(TxtBx_Vx)                                                                                    \
    X(LblvxRzmrnst)                                                                                \
    X(Lbl_dtx)                                                                                     \
    X(TxtBx_dtx)                                                                                   \
    X(Lbl_dtxRzmrnst)                                                                              \
    X(Lbl_xotr)                                                                                    \
    X(TxtBx_xotr)                                                                                  \
    X(Lbl_xotrRzmrnst)                                                                             \
    X(Chk_Akust)                                                                                   \
    X(Chk_Log)                                                                                     \
    X(Frm_Akust)                                                                                   \
    X(Frm_IshAk)                                                                                   \
    X(Lbl_Rzmr)                                                                                    \
    X(TxtBx_Rzmr1)                                                                                 \
    X(Lbl_Rzmr_x1)                                                                                 \
    X(TxtBx_Rzmr2)                                                                                 \
    X(Lbl_Rzmr_x2)                                                                                 \
    X(TxtBx_Rzmr3)                                                                                 \
    X(Lbl_TipPom)                                                                                  \
    X(Cmb_TipPom)                                                                                  \
    X(Lbl_NVR)                                                                                     \
    X(TxtBx_NVR)                                                                                   \
    X(Lbl_SpskR)                                                                                   \
    X(TxtBx_SpskR)                                                                                 \
    X(Cmd_StartAkust)                                                                              \
    X(Img_AkZag)                                                                                   \
    X(Lbl_63)                                                                                      \
    X(Lbl_125)                                                                                     \
    X(Lbl_250)                                                                                     \
    X(Lbl_500)                                                                                     \
    X(Lbl_1000)                                                                                    \
    X(Lbl_2000)                                                                                    \
    X(Lbl_4000)                                                                                    \
    X(Lbl_8000)                                                                                    \
    X(Lbl_dBA)                                                                                     \
    X(Lbl_AkNote)                                                                                  \
    X(LstBx_Log)                                                                                   \
    X(Frm_Jrnl)                                                                                    \
    X(Cmd_DelStr)                                                                                  \
    X(Cmd_Clear)                                                                                   \
    X(Frm_Word)                                                                                    \
    X(Txt_Titl)                                                                                    \
    X(Cmd_Word)

// The `#n` operator turns the identifier into the string, so the entry `Lbl_A` becomes `inline
// constexpr char Lbl_A[] = "Lbl_A";`. Each entry must therefore be a valid C++ identifier, and a
// name listed twice fails to compile as a redefinition. Letter case counts: the list holds both
// `TxtBx_p` and `TxtBx_P_BS`, and `QString` keys compare case-sensitively. `inline` gives each
// array one address across all translation units that include the header, and `constexpr` makes it
// usable in constant tables. The closing semicolon belongs to the macro, which is why the line
// that expands the list has none.
#define VINDRAL_CONTROL_NAME(n) inline constexpr char n[] = #n;
// This expansion must come before the one that fills `kAll`, because that array refers to the
// constants declared here. Both expansions walk the same list, so `kAll` has the list's order, and
// moving a line in the list moves its entry there. The two helper macros are undefined straight
// after use, while `VINDRAL_CONTROLS` itself stays defined for includers that want a further
// expansion. Within the list every line but the last needs its trailing backslash; a missing one
// ends the macro early and leaves the remaining entries as stray code.
VINDRAL_CONTROLS(VINDRAL_CONTROL_NAME)
#undef VINDRAL_CONTROL_NAME

#define VINDRAL_CONTROL_ENTRY(n) n,
inline constexpr const char* kAll[] = {VINDRAL_CONTROLS(VINDRAL_CONTROL_ENTRY)};
#undef VINDRAL_CONTROL_ENTRY

} // namespace vindral::ctl

// The composition of the window model: each event of the main window bound
// to its handler. The only code that knows every handler folder.
#include "app/app.h"

#include "acousticrun/acousticrun.h"
#include "airrun/airrun.h"
#include "form/form.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/settings.h"
#include "journal/journal.h"
#include "journal/saving.h"
#include "normcheck/normcheck.h"
#include "panels/mainframe.h"
#include "panels/panels.h"
#include "reportrun/reportrun.h"
#include "selection/selection.h"

namespace vindral {

namespace {

// Each lambda holds the window by reference, so the handlers may run only while that window
// exists. Loop variables are captured by value, because a reference to them would dangle once the
// loop ends.
void bindHandlers(Form& w)
{
    // What each control's click (or choice) runs.
    w.onClick(ctl::Chk_Akust, [&w] { layoutRule(w); });
    w.onClick(ctl::Chk_Log, [&w] { layoutRule(w); });
    w.onClick(ctl::Lbl_URL, [&w] { openSite(w, w.state().selection.LinkAddress); });
    w.onClick(ctl::Lbl_Mtdk,
              [&w] { openSite(w, QString(settings::kSiteAddress) + settings::kMethodologyPath); });
    // Every option gets its own copy of s, so one handler body serves all the schemes.
    for (airdist::Scheme s : airdist::kSchemes)
        w.onClick(groups::schemeOption(s), [&w, s] { schemeChosen(w, s); });
    w.onClick(ctl::Chk_Iztrm, [&w] { isothermalClicked(w); });
    w.onClick(ctl::Cmb_TipVR, [&w] { selection::typeChosen(w); });
    w.onClick(ctl::Cmb_VidVR, [&w] { selection::modelChosen(w); });
    w.onClick(ctl::Cmb_Tprzmr, [&w] { selection::sizeChosen(w); });
    // The room type concerns the acoustic results alone, so the air results are left standing.
    w.onClick(groups::kRoomType, [&w] { ResetResultAk(w); });
    // Positions passed to the handlers count from 1 while the arrays count from 0: k = 3 binds
    // kPlenumOptions[2]. The jet-form loop below follows the same rule.
    for (int k = 1; k <= 3; ++k)
        w.onClick(groups::kPlenumOptions[k - 1], [&w, k] { selection::plenumClicked(w, k); });
    for (int p = 1; p <= 4; ++p)
        w.onClick(groups::kJetFormOptions[p - 1], [&w, p] { selection::jetFormClicked(w, p); });
    // The handler is not told which option was clicked, unlike the plenum and jet-form handlers,
    // which receive the position.
    for (const char* option : groups::kFlowRegOptions)
        w.onClick(option, [&w] { selection::flowRegClicked(w); });
    w.onClick(ctl::Cmd_DelStr, [&w] { journal::deleteLine(w); });
    w.onClick(ctl::Cmd_Clear, [&w] { journal::clear(w); });
    w.onClick(ctl::Cmd_Start, [&w] { airrun::run(w); });
    w.onClick(ctl::Cmd_StartAkust, [&w] { acousticrun::run(w); });
    w.onClick(ctl::Cmd_Word, [&w] { reportrun::makeReport(w); });

    // What typing in each box runs.
    for (const groups::SchemeInput& in : groups::kSchemeInputs)
        w.onChange(in.group.box, [&w] { ResetResult(w); });
    // A new flow makes both the air and the acoustic results out of date, so both are cleared. The
    // handler calls ResetResult itself and does not count on the general loop above.
    w.onChange(groups::inputBox(airdist::Input::L0), [&w] {
        ResetResult(w);
        ResetResultAk(w);
    });
    w.onChange(groups::kLossOnlyFlow, [&w] { ResetResult(w); });
    // Typed sizes go through the selection code instead of straight to ResetResult, as a size is
    // part of the selection.
    for (const char* box : {groups::kSizeA, groups::kSizeB, groups::kLength})
        w.onChange(box, [&w] { selection::typedSizeChanged(w); });
    for (const char* box : groups::kAcousticInputs)
        w.onChange(box, [&w] { ResetResultAk(w); });

    // The load event, once the catalog is read.
    w.onLoad([&w] {
        journal::start(w);
        normcheck::start(w);
    });
}

} // namespace

namespace app {

// Only registers functions; no handler is bound until a window model is made. A model made before
// this call would have no handlers.
void install()
{
    installBinder(bindHandlers);
    // The guard carries journal functions and no window; save receives its window when called. All
    // three members are filled before the guard is handed over.
    JournalGuard g;
    g.unsaved = journal::hasUnsavedRows;
    g.confirmClose = journal::confirmClose;
    g.save = [](Window& w) { return journal::saveAs(w); };
    installJournalGuard(g);
}

} // namespace app

} // namespace vindral

// The closing stage of every run: the engine's last corrections of the shown
// results, the texts the report reads, and the journal row.
#include "airrun/airrun.h"

#include "form/groups.h"
#include "form/names.h"
#include "journal/journal.h"

namespace vindral::airrun {

using airdist::Input;
using groups::Result;

namespace {

// The caption of the selected option of a frame, "-" while the frame is
// hidden; options looked at in order, the frame test last.
template <size_t N>
void optionCaption(const Window& w, QString& report, const char* const (&options)[N],
                   const char* frame)
{
    for (const char* option : options)
        if (w.control(option).checked)
            report = w.control(option).caption;
    if (!w.control(frame).visible)
        report = "-";
}

} // namespace

void closingStage(Window& w)
{
    const SelectionState& sel = w.state().selection;
    ReportTexts& report = w.state().report;
    const bool airMode = sel.SchemesOffered == 1.0f;
    const char* dtxBox = groups::resultBox(Result::Dtx);
    const char* pBox = groups::resultBox(Result::P);

    // The result as the stage left it; a run of the pressure-loss-only mode
    // has its loss only.
    std::optional<AirResult>& kept = w.state().airResult;
    engine::AirOutcome a;
    a.shown.dtxShown = w.control(dtxBox).visible;
    a.base.dt0 = w.state().air.Ish_dt0;
    if (kept)
        a.result = *kept;
    else
        a.result.airMode = airMode;
    const QString dtxBefore = a.result.dtx.text;
    engine::closeResult(w.catalog(), sel.SizeIndex, sel.ModelIndex, a);
    kept = a.result;
    const AirResult& r = *kept;
    if (r.dtx.text != dtxBefore)
        w.setText(dtxBox, r.dtx.text);
    if (a.noLossData)
        w.setText(pBox, "-");

    auto text = [&w](const char* box) { return w.control(box).text; };
    report.ReportSize = w.control(ctl::Frm_Rzmr).visible
                            ? text(groups::kSizeA) + "х" + text(groups::kSizeB)
                            : text(ctl::Cmb_Tprzmr);
    if (w.control(ctl::Frm_Dlina).visible)
        report.ReportSize = text(groups::kLength);
    optionCaption(w, report.ReportBox, groups::kPlenumOptions, ctl::Frm_KSD);
    optionCaption(w, report.ReportJetForm, groups::kJetFormOptions, ctl::Frm_RegForm);
    optionCaption(w, report.ReportFlowReg, groups::kFlowRegOptions, ctl::Frm_RegRash);

    if (airMode) {
        for (airdist::Scheme s : airdist::kSchemes)
            if (w.control(groups::schemeOption(s)).checked) {
                report.ReportScheme = airdist::info(s).letter;
                report.ReportSchemePicture = airdist::info(s).picture;
                if (s == airdist::Scheme::D &&
                    text(groups::inputBox(Input::H)) == text(groups::inputBox(Input::H0)))
                    report.ReportSchemePicture = airdist::kCeilingSchemeDPicture;
            }
    } else {
        report.ReportScheme = "-";
    }

    auto shownText = [&w](const char* box) {
        return w.control(box).visible ? w.control(box).text : QStringLiteral("-");
    };
    auto shownResult = [&w](const char* box, const Shown& v) {
        return w.control(box).visible ? v.text : QStringLiteral("-");
    };
    QStringList cols;
    cols << text(ctl::Cmb_VidVR) << report.ReportSize << report.ReportBox << report.ReportJetForm
         << report.ReportFlowReg
         << (airMode ? text(groups::inputBox(Input::L0)) : text(groups::kLossOnlyFlow))
         << report.ReportScheme;
    for (Input i :
         {Input::A, Input::B, Input::H, Input::H0, Input::Hoz, Input::Alfa, Input::Toz, Input::T0})
        cols << shownText(groups::inputBox(i));
    cols << r.loss.text << (airMode ? r.velocity.text : QStringLiteral("-"))
         << shownResult(dtxBox, r.dtx) << shownResult(groups::resultBox(Result::Xotr), r.distance);

    journal::appendAirRow(w, journal::airRow(cols));
}

} // namespace vindral::airrun

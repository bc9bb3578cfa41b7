// The closing stage of every run: the engine's last corrections of the shown
// results, the texts the report reads, and the journal row.
#include "airrun/airrun.h"

#include "catalog/rules.h"
#include "engine/sizewording.h"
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
    // There is no break, so if two options were checked the later one would win. With none checked
    // the text keeps what it held before the call, unless the hidden frame then replaces it with
    // "-".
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
    // When no result is kept, only airMode is set and the other fields stay at their defaults.
    // closeResult works on this copy, not on the window's state.
    engine::AirOutcome a;
    a.shown.dtxShown = w.control(dtxBox).visible;
    a.base.dt0 = w.state().air.Ish_dt0;
    if (kept)
        a.result = *kept;
    else
        a.result.airMode = airMode;
    // Remembered so that the box is written only when closeResult changes the text; an unchanged
    // text causes no write.
    const QString dtxBefore = a.result.dtx.text;
    engine::closeResult(w.catalog(), sel.SizeIndex, sel.ModelIndex, a);
    // The corrected result replaces the kept one before r is bound to it, so the box and the
    // journal row below both read the corrected values.
    kept = a.result;
    const AirResult& r = *kept;
    if (r.dtx.text != dtxBefore)
        w.setText(dtxBox, r.dtx.text);
    if (a.noLossData)
        w.setText(pBox, "-");

    auto text = [&w](const char* box) { return w.control(box).text; };
    report.ReportSize = engine::sizeWording(
        {text(ctl::Cmb_Tprzmr), text(groups::kSizeA), text(groups::kSizeB), text(groups::kLength)},
        sizeEntry(w.catalog(), sel.ModelIndex));
    optionCaption(w, report.ReportBox, groups::kPlenumOptions, ctl::Frm_KSD);
    optionCaption(w, report.ReportJetForm, groups::kJetFormOptions, ctl::Frm_RegForm);
    optionCaption(w, report.ReportFlowReg, groups::kFlowRegOptions, ctl::Frm_RegRash);

    if (airMode) {
        // With no scheme option checked, the letter and picture keep their earlier values.
        for (airdist::Scheme s : airdist::kSchemes)
            if (w.control(groups::schemeOption(s)).checked) {
                report.ReportScheme = airdist::info(s).letter;
                report.ReportSchemePicture = airdist::info(s).picture;
                // This must follow the general picture, which it overrides. The comparison is of
                // texts, not numbers: "2.5" and "2.50" count as different heights and keep the
                // general picture.
                if (s == airdist::Scheme::D &&
                    text(groups::inputBox(Input::H)) == text(groups::inputBox(Input::H0)))
                    report.ReportSchemePicture = airdist::kCeilingSchemeDPicture;
            }
    } else {
        report.ReportScheme = "-";
    }

    // A hidden box may still hold text from an earlier choice, so visibility decides what goes
    // into the journal.
    auto shownText = [&w](const char* box) {
        return w.control(box).visible ? w.control(box).text : QStringLiteral("-");
    };
    // For a hidden result the number is dropped along with its text, so the row cannot carry a
    // value beside a "-".
    auto shownResult = [&w](const char* box, const Shown& v) {
        return w.control(box).visible ? v : Shown{std::nullopt, QStringLiteral("-")};
    };
    JournalAirRow row;
    row.device = text(ctl::Cmb_VidVR);
    row.size = report.ReportSize;
    row.box = report.ReportBox;
    row.jetForm = report.ReportJetForm;
    row.flowReg = report.ReportFlowReg;
    row.flow = airMode ? text(groups::inputBox(Input::L0)) : text(groups::kLossOnlyFlow);
    row.scheme = report.ReportScheme;
    // The column follows the order of the list below: A goes to 0, B to 1, and so on to T0 at 7.
    // Reordering the list would move values between journal columns. L0 is absent because it goes
    // into row.flow.
    size_t column = 0;
    for (Input i :
         {Input::A, Input::B, Input::H, Input::H0, Input::Hoz, Input::Alfa, Input::Toz, Input::T0})
        row.inputs[column++] = shownText(groups::inputBox(i));
    row.loss = r.loss;
    row.velocity = airMode ? r.velocity : Shown{std::nullopt, QStringLiteral("-")};
    row.dtx = shownResult(dtxBox, r.dtx);
    row.distance = shownResult(groups::resultBox(Result::Xotr), r.distance);
    journal::appendAirRow(w, row);
}

} // namespace vindral::airrun

// The closing stage of every run: the last corrections of the shown results,
// the texts the report reads, and the journal row.
#include "airrun/airrun.h"

#include "catalog/layout.h"
#include "form/groups.h"
#include "form/numbers.h"
#include "journal/journal.h"

#include <cmath>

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
    const AirState& air = w.state().air;
    ReportTexts& report = w.state().report;
    const bool airMode = sel.SchemesOffered == 1.0f;
    const char* dtxBox = groups::resultBox(Result::Dtx);
    const char* pBox = groups::resultBox(Result::P);

    // The shown excess temperature never exceeds the supply one.
    const Control& dtx = w.control(dtxBox);
    if (!dtx.text.isEmpty() && dtx.visible) {
        if (const auto v = numbers::readRegional(dtx.text);
            v && std::fabs(air.Ish_dt0) < std::fabs(*v))
            w.setText(dtxBox, numbers::show(air.Ish_dt0, 1));
    }
    if (w.catalog().real(layout::zetaNoBox(1), sel.SizeIndex, sel.ModelIndex) ==
        layout::kNoLossSentinel)
        w.setText(pBox, "-");

    auto text = [&w](const char* box) { return w.control(box).text; };
    report.ReportSize = w.control("Frm_Rzmr").visible
                            ? text(groups::kSizeA) + "х" + text(groups::kSizeB)
                            : text("Cmb_Tprzmr");
    if (w.control("Frm_Dlina").visible)
        report.ReportSize = text(groups::kLength);
    optionCaption(w, report.ReportBox, groups::kPlenumOptions, "Frm_KSD");
    optionCaption(w, report.ReportJetForm, groups::kJetFormOptions, "Frm_RegForm");
    optionCaption(w, report.ReportFlowReg, groups::kFlowRegOptions, "Frm_RegRash");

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
    QStringList cols;
    cols << text("Cmb_VidVR") << report.ReportSize << report.ReportBox << report.ReportJetForm
         << report.ReportFlowReg
         << (airMode ? text(groups::inputBox(Input::L0)) : text(groups::kLossOnlyFlow))
         << report.ReportScheme;
    for (Input i :
         {Input::A, Input::B, Input::H, Input::H0, Input::Hoz, Input::Alfa, Input::Toz, Input::T0})
        cols << shownText(groups::inputBox(i));
    cols << (airMode ? text(pBox) : text(groups::kLossOnlyResult))
         << (airMode ? text(groups::resultBox(Result::Vx)) : QStringLiteral("-"))
         << shownText(dtxBox) << shownText(groups::resultBox(Result::Xotr));

    journal::appendAirRow(w, journal::airRow(cols));
}

} // namespace vindral::airrun

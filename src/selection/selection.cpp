// Type, model, size and option choices, and the rules that turn catalog
// entries into shown option frames and offered schemes.
#include "selection/selection.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/settings.h"
#include "panels/panels.h"

namespace vindral::selection {

using airdist::Scheme;

namespace {

// Returns the 1-based position of the first checked option, or 0 when none is checked. Visibility
// plays no part here; effectiveSelection weighs that for the frame as a whole.
int selectedOf(const Window& w, const char* const* options, int count)
{
    for (int i = 1; i <= count; ++i)
        if (w.control(options[i - 1]).checked)
            return i;
    return 0;
}

// Positions count from 1 and the array from 0. There is no range check, so p has to be 1..4.
const char* jetFormOption(int p)
{
    return groups::kJetFormOptions[p - 1];
}

const char* flowRegOption(int q)
{
    return groups::kFlowRegOptions[q - 1];
}

// Writes the captions of all five positions, absent ones included. Hiding is left to
// showFlowRegPositions, so a row change needs both.
void setFlowRegCaptions(Window& w, int row, int model)
{
    for (int q = 1; q <= 5; ++q)
        w.setCaption(flowRegOption(q), w.catalog().text(layout::flowRegCaption(q), row, model));
}

// Positions 4 and 5 are hidden one by one; 1 to 3 come and go with the frame. The visibility loop
// has to finish first, because the second loop reads the result: with position 5 checked and no
// caption 5 in the new row, 5 is hidden and the choice falls back to 1.
void showFlowRegPositions(Window& w, int row, int model)
{
    for (int q : {4, 5})
        w.show(flowRegOption(q),
               !isAbsent(w.catalog().text(layout::flowRegCaption(q), row, model)));
    // A position the device does not have cannot stay chosen: its factor
    // reads 0 and would give no pressure loss at all.
    for (int q : {4, 5})
        if (w.control(flowRegOption(q)).checked && !w.control(flowRegOption(q)).visible)
            w.selectOption(flowRegOption(1));
}

// Appends without clearing, so the caller has to empty the list first, as modelChosen does. Index
// -1 leaves no entry chosen; the options of a list model then wait for sizeChosen.
void fillSizeList(Window& w)
{
    for (const QString& name : sizeNames(w.catalog(), w.state().selection.ModelIndex))
        w.addItem(ctl::Cmb_Tprzmr, name);
    w.setSelected(ctl::Cmb_Tprzmr, -1);
}

// The plenum-box and flow-regulator frames of a row.
void plenumFlowRule(Window& w, int row, int model)
{
    const Catalog& cat = w.catalog();
    // An absent first caption stands for having no flow regulator at all.
    const bool noFlowReg = isAbsent(cat.text(layout::flowRegCaption(1), row, model));
    // A nonzero coefficient with a box is what makes the plenum frame appear.
    if (cat.real(layout::zetaBox(1), row, model) != 0.0f) {
        w.show(ctl::Frm_KSD, true);
        // Without a coefficient for the boxless case the first option cannot be calculated, so it
        // is hidden and the choice moves to the second.
        if (cat.real(layout::zetaNoBox(1), row, model) == 0.0f) {
            w.show(groups::kPlenumOptions[0], false);
            w.selectOption(groups::kPlenumOptions[1]);
        }
        // The third option is the one that brings up the regulator frame, so it goes when the row
        // has no regulator.
        if (noFlowReg) {
            w.show(groups::kPlenumOptions[2], false);
            w.selectOption(groups::kPlenumOptions[1]);
        }
        // Tested last, because the two steps above may have moved the choice. This branch shows
        // the regulator frame but does not hide it, so modelChosen and sizeChosen hide it before
        // they call.
        if (w.control(groups::kPlenumOptions[2]).checked) {
            w.show(ctl::Frm_RegRash, true);
            w.setCaption(ctl::Frm_RegRash, "Рег. расх. КСД");
        }
    } else {
        // With no box frame, the regulator frame depends on the row's first caption alone, and its
        // title names the device instead of the box.
        w.show(ctl::Frm_KSD, false);
        w.setCaption(ctl::Frm_RegRash, "Рег. расх. ВР");
        w.show(ctl::Frm_RegRash, !noFlowReg);
    }
    showFlowRegPositions(w, row, model);
}

// The jet-form frame and the captions of its positions.
void jetFormCaptionRule(Window& w, int row, int model)
{
    const Catalog& cat = w.catalog();
    // The checked option is left as it is when the frame is hidden; effectiveSelection reads
    // position 1 in that case.
    if (isAbsent(cat.text(layout::jetFormCaption(1), row, model))) {
        w.show(ctl::Frm_RegForm, false);
        return;
    }
    w.show(ctl::Frm_RegForm, true);
    for (int p = 1; p <= 4; ++p)
        w.setCaption(jetFormOption(p), cat.text(layout::jetFormCaption(p), row, model));
    // Starts at 2 because position 1 is the fallback and has to stay selectable.
    for (int p = 2; p <= 4; ++p) {
        const char* option = jetFormOption(p);
        w.show(option, !isAbsent(cat.text(layout::jetFormCaption(p), row, model)));
        // A position this size does not have cannot stay chosen: its
        // coefficients read 0.
        if (w.control(option).checked && !w.control(option).visible)
            w.selectOption(jetFormOption(1));
    }
}

// The schemes jet-form position p offers; the first is selected.
void schemeRule(Window& w, int position, int row, int model, bool showAnyPanel)
{
    SelectionState& sel = w.state().selection;
    // Works as a flag, not a count: it becomes 1 at the first offered scheme and stays 1 however
    // many follow. Other code compares it with 1 to tell whether there is an air calculation.
    sel.SchemesOffered = 0;
    // Everything is hidden first, so that no scheme of the previous position or model stays on
    // show.
    for (Scheme s : airdist::kSchemes)
        w.show(groups::schemeOption(s), false);
    for (Scheme s : airdist::kSchemes) {
        if (!schemeOffered(w.catalog(), s, position, row, model))
            continue;
        w.show(groups::schemeOption(s), true);
        // True for the first offered scheme in kSchemes order; later ones are shown but not
        // selected.
        if (sel.SchemesOffered == 0.0f) {
            w.selectOption(groups::schemeOption(s));
            w.loadPicture(ctl::Img_Sh, airdist::info(s).picture);
            sel.SchemesOffered = 1;
            // Without showAnyPanel, IshSh runs here only if the first offered scheme is A. With
            // position 2 and B as the first scheme, for example, it is skipped.
            if (showAnyPanel || s == Scheme::A)
                IshSh(w, s);
        }
    }
}

} // namespace

EffectiveSelection effectiveSelection(const Window& w)
{
    EffectiveSelection s;
    // At least 1 even when no option is checked, so it can serve as a catalog position.
    s.rawJetForm = std::max(1, selectedOf(w, groups::kJetFormOptions, 4));
    s.jetFormShown = w.control(ctl::Frm_RegForm).visible;
    // With option 3 checked and the frame hidden, jetForm is 1 while rawJetForm keeps 3.
    s.jetForm = s.jetFormShown ? s.rawJetForm : 1;
    // Zero covers both a hidden frame and a shown frame with nothing checked; the same holds for
    // flowReg.
    s.box = w.control(ctl::Frm_KSD).visible ? selectedOf(w, groups::kPlenumOptions, 3) : 0;
    s.flowReg = w.control(ctl::Frm_RegRash).visible ? selectedOf(w, groups::kFlowRegOptions, 5) : 0;
    return s;
}

// Puts the window back to the state with a type but no model: results dropped, option and input
// frames hidden, model list refilled for the type.
void typeChosen(Window& w)
{
    SelectionState& sel = w.state().selection;
    const Catalog& cat = w.catalog();
    w.show(ctl::Img_Logo, true);
    w.setCaption(ctl::Lbl_URL, settings::kSiteAddress);
    sel.LinkAddress = settings::kSiteAddress;
    w.setTooltip(ctl::Lbl_URL, "Переход на сайт " + QString(settings::kSiteDomain));
    ResetResult(w);
    ResetResultAk(w);
    w.show(ctl::PicBx_Gr, false);
    for (const char* f : {ctl::Frm_KSD, ctl::Frm_RegRash, ctl::Frm_RegForm, ctl::Frm_Dlina,
                          ctl::Frm_Rzmr, ctl::Frm_Tprzmr})
        w.show(f, false);
    w.show(ctl::Cmb_VidVR, true);
    w.setItems(ctl::Cmb_VidVR, {});
    w.show(ctl::TxtBx_Anons, true);
    for (const char* f : {ctl::Frm_VbrShm, ctl::Frm_rez, ctl::Frm_rezBS, ctl::Frm_IshBS})
        w.show(f, false);
    w.setText(ctl::Cmb_VidVR, "Выбор воздухораспределителя");
    // This flag, not ModelIndex, tells whether a model is chosen, since ModelIndex receives a
    // record number below while only the type is known.
    sel.modelChosen = false;
    w.show(ctl::Cmd_Podbor, false);

    const QString type = w.control(ctl::Cmb_TipVR).text;
    // Becomes the first catalog record of the type, which supplies the type's picture, and stays 0
    // when none matches. modelChosen replaces it with the model's own record.
    sel.ModelIndex = 0;
    for (int m = 1; m <= cat.modelCount(); ++m)
        if (cat.modelText(layout::kTypeName, m) == type) {
            sel.ModelIndex = m;
            break;
        }
    w.loadPicture(ctl::Img_VR, cat.modelText(layout::kTypePictureName, sel.ModelIndex) + ".jpg");
    for (const QString& model : modelNames(cat, type))
        w.addItem(ctl::Cmb_VidVR, model);
}

// Clears what the previous model left, finds the new record, then applies the frame rules and
// finally the scheme rule. The clearing has to come first, because the rules mostly hide options
// and rely on finding them shown.
void modelChosen(Window& w)
{
    SelectionState& sel = w.state().selection;
    const Catalog& cat = w.catalog();
    ResetResult(w);
    ResetResultAk(w);
    w.show(ctl::PicBx_Gr, false);
    w.selectOption(jetFormOption(1));
    sel.ModelIndex = 0;
    // Row 1 stands in until a list size is chosen, and remains the row for typed sizes. The click
    // handlers read their captions and schemes from this row.
    sel.SizeIndex = 1;
    w.setCaption(ctl::Lbl_URL, "ВР на " + QString(settings::kSiteDomain));
    w.setTooltip(ctl::Lbl_URL, "Описание выбранного воздухораспределителя на сайте " +
                                   QString(settings::kSiteDomain));
    w.show(ctl::Frm_KSD, false);
    // plenumFlowRule can hide these two options but does not show them again, so a model without
    // them would otherwise affect the next one.
    w.show(groups::kPlenumOptions[0], true);
    w.show(groups::kPlenumOptions[2], true);
    w.show(ctl::Frm_RegRash, false);
    w.show(ctl::Frm_RegForm, false);
    for (int p = 2; p <= 4; ++p)
        w.show(jetFormOption(p), true);
    w.selectOption(jetFormOption(1));
    sel.SchemesOffered = 0;
    w.setChecked(ctl::Chk_Iztrm, false);
    for (Scheme s : airdist::kSchemes) {
        w.show(groups::schemeOption(s), false);
        // Unchecked as well as hidden, so that no old scheme stays selected when the new model
        // offers none.
        w.unselectOption(groups::schemeOption(s));
    }
    w.setItems(ctl::Cmb_Tprzmr, {});
    w.setText(ctl::Cmb_Tprzmr, "");

    // The model is looked up within the chosen type: the same name under
    // another type is another device with its own data.
    const QString name = w.control(ctl::Cmb_VidVR).text;
    const QString type = w.control(ctl::Cmb_TipVR).text;
    sel.ModelIndex = modelRecord(cat, type, name);
    const int model = sel.ModelIndex;
    // A record number above 0 means the type and name were found.
    sel.modelChosen = model > 0;
    w.loadPicture(ctl::Img_VR, cat.text(layout::kPictureName, 1, model) + ".jpg");
    sel.LinkAddress = cat.modelText(layout::kModelPageAddress, model);
    setFlowRegCaptions(w, 1, model);
    showFlowRegPositions(w, 1, model);

    // The size entry of the model; a typed size has its options from row 1,
    // a list model once a size is chosen.
    const SizeEntry entry = sizeEntry(cat, model);
    w.show(ctl::Frm_Tprzmr, entry == SizeEntry::List);
    w.show(ctl::Frm_Rzmr, entry == SizeEntry::WidthHeight);
    w.show(ctl::Frm_Dlina, entry == SizeEntry::Length);
    // List sizes can differ in their options, so the frame rules wait for sizeChosen; typed sizes
    // get them at once.
    if (entry == SizeEntry::List) {
        fillSizeList(w);
    } else {
        plenumFlowRule(w, 1, model);
        jetFormCaptionRule(w, 1, model);
    }
    schemeRule(w, 1, 1, model, false);
    SkrVbrShm(w);
    // The size table is offered for every chosen model.
    w.show(ctl::Cmd_Podbor, sel.modelChosen);
}

// Moves to the catalog row of the chosen size and applies the frame rules again. The offered
// schemes are not worked out anew; they stay as the model or the jet-form click set them.
void sizeChosen(Window& w)
{
    SelectionState& sel = w.state().selection;
    for (const groups::ResultGroup& r : groups::kResults)
        w.setText(r.group.box, "");
    // The boxes are blank, the groups stay as the last run showed them.
    if (std::optional<AirResult>& kept = w.state().airResult; kept && kept->airMode)
        kept->loss = kept->velocity = kept->dtx = kept->distance = Shown{};
    // The noise of the previous size must not stand beside the new size's air.
    ResetResultAk(w);
    // Hidden before plenumFlowRule, which shows this frame for a box with a regulator but does not
    // hide it otherwise.
    w.show(ctl::Frm_RegRash, false);
    const QString name = w.control(ctl::Cmb_Tprzmr).text;
    // The first row with this name wins; without a match SizeIndex keeps its value.
    for (int r = 1; r <= kMaxRows; ++r)
        if (w.catalog().text(layout::kSizeName, r, sel.ModelIndex) == name) {
            sel.SizeIndex = r;
            break;
        }
    setFlowRegCaptions(w, sel.SizeIndex, sel.ModelIndex);
    plenumFlowRule(w, sel.SizeIndex, sel.ModelIndex);
    jetFormCaptionRule(w, sel.SizeIndex, sel.ModelIndex);
}

// Typed sizes keep catalog row 1, so the options stay valid and only the results are dropped.
void typedSizeChanged(Window& w)
{
    ResetResult(w);
    ResetResultAk(w);
}

void plenumClicked(Window& w, int which)
{
    const SelectionState& sel = w.state().selection;
    ResetResult(w);
    ResetResultAk(w);
    w.show(ctl::PicBx_Gr, false);
    // Of the three box options, only the third has a flow regulator of its own.
    if (which < 3) {
        w.show(ctl::Frm_RegRash, false);
        return;
    }
    w.show(ctl::Frm_RegRash, true);
    w.setCaption(ctl::Frm_RegRash, "Рег. расх. КСД");
    setFlowRegCaptions(w, sel.SizeIndex, sel.ModelIndex);
    showFlowRegPositions(w, sel.SizeIndex, sel.ModelIndex);
}

void jetFormClicked(Window& w, int position)
{
    const SelectionState& sel = w.state().selection;
    ResetResult(w);
    ResetResultAk(w);
    // From position 3 on, IshSh runs for whichever scheme comes first, not just for A.
    schemeRule(w, position, sel.SizeIndex, sel.ModelIndex, position >= 3);
    SkrVbrShm(w);
    // Asked after schemeRule, which may have selected another scheme; PicBx_Gr keeps its state
    // only if B ends up selected.
    if (!w.control(groups::schemeOption(Scheme::B)).checked)
        w.show(ctl::PicBx_Gr, false);
}

// The new position is not stored: effectiveSelection reads the checked option when a calculation
// asks for it.
void flowRegClicked(Window& w)
{
    ResetResult(w);
    ResetResultAk(w);
    w.show(ctl::PicBx_Gr, false);
}

} // namespace vindral::selection

// Reading a calculation's inputs from the window and giving them to another.
#include "form/values.h"

#include "form/form.h"
#include "form/groups.h"
#include "form/names.h"
#include "numbers/sizetext.h"

namespace vindral {

namespace {

// The chosen entry of a combo box, "" when none is chosen.
QString chosenEntry(const Window& w, const char* combo)
{
    const Control& c = w.control(combo);
    return c.selected >= 0 ? c.text : QString();
}

// The caption of the chosen option of a shown frame, "" while it is hidden.
template <size_t N>
QString chosenCaption(const Window& w, const char* frame, const char* const (&options)[N])
{
    if (!w.control(frame).visible)
        return {};
    for (const char* option : options)
        if (w.control(option).checked)
            return w.control(option).caption;
    return {};
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Chooses an entry unless it is already chosen.
bool chooseEntry(Form& w, const char* combo, const QString& entry, const QString& what,
                 QString* error)
{
    if (entry.isEmpty() || chosenEntry(w, combo) == entry)
        return true;
    if (!w.control(combo).items.contains(entry))
        return fail(error, QString("%1 «%2» нет в каталоге").arg(what, entry));
    return w.choose(combo, entry).ok;
}

// Clicks the shown option with the caption, unless it is chosen already.
template <size_t N>
bool chooseCaption(Form& w, const char* frame, const char* const (&options)[N],
                   const QString& caption, const QString& what, QString* error)
{
    // A frame the selection does not show has no choice that counts, as in
    // the window: a user could not click it either.
    if (caption.isEmpty() || !w.control(frame).visible)
        return true;
    for (const char* option : options) {
        const Control& o = w.control(option);
        if (o.visible && o.caption == caption) {
            if (!o.checked)
                w.click(option);
            return true;
        }
    }
    return fail(error, QString("%1 «%2» у этого воздухораспределителя нет").arg(what, caption));
}

// Types a text unless the box holds it already: typing runs the box's
// change handler, which a fresh window does not need for an unchanged text.
void typeIfChanged(Form& w, const char* box, const QString& text)
{
    if (w.control(box).text != text)
        w.type(box, text);
}

void checkIfChanged(Form& w, const char* box, bool checked)
{
    if (w.control(box).checked != checked)
        w.click(box);
}

} // namespace

Inputs readInputs(const Window& w)
{
    Inputs in;
    in.type = chosenEntry(w, ctl::Cmb_TipVR);
    in.model = chosenEntry(w, ctl::Cmb_VidVR);
    in.size = chosenEntry(w, ctl::Cmb_Tprzmr);
    in.sizeA = w.control(groups::kSizeA).text;
    in.sizeB = w.control(groups::kSizeB).text;
    in.length = w.control(groups::kLength).text;
    in.plenum = chosenCaption(w, ctl::Frm_KSD, groups::kPlenumOptions);
    in.jetForm = chosenCaption(w, ctl::Frm_RegForm, groups::kJetFormOptions);
    in.flowReg = chosenCaption(w, ctl::Frm_RegRash, groups::kFlowRegOptions);
    for (airdist::Scheme s : airdist::kSchemes)
        if (w.control(groups::schemeOption(s)).checked)
            in.scheme = s;
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.schemeInputs[size_t(i)] = w.control(groups::kSchemeInputs[i].group.box).text;
    in.lossOnlyFlow = w.control(groups::kLossOnlyFlow).text;
    in.isothermal = w.control(ctl::Chk_Iztrm).checked;
    in.roomA = w.control(groups::kAcousticInputs[0]).text;
    in.roomB = w.control(groups::kAcousticInputs[1]).text;
    in.roomH = w.control(groups::kAcousticInputs[2]).text;
    in.roomType = chosenEntry(w, groups::kRoomType);
    in.deviceCount = w.control(groups::kAcousticInputs[3]).text;
    in.distances = w.control(groups::kAcousticInputs[4]).text;
    in.acousticPanel = w.control(ctl::Chk_Akust).checked;
    in.journalPanel = w.control(ctl::Chk_Log).checked;
    in.reportTitle = w.control(ctl::Txt_Titl).text;
    return in;
}

bool applyInputs(Form& w, const Inputs& in, QString* error)
{
    // The panels first: they move frames but clear nothing.
    checkIfChanged(w, ctl::Chk_Akust, in.acousticPanel);
    checkIfChanged(w, ctl::Chk_Log, in.journalPanel);

    // The selection in the order a user makes it, each choice with its rules.
    if (!chooseEntry(w, ctl::Cmb_TipVR, in.type, "Типа", error) ||
        !chooseEntry(w, ctl::Cmb_VidVR, in.model, "Модели", error))
        return false;
    if (!in.size.isEmpty() && !w.control(ctl::Frm_Tprzmr).visible)
        return fail(error, QString("Модель «%1» не выбирает типоразмер из списка").arg(in.model));
    // A saved or typed size is the catalog's whichever sign stands between its numbers.
    if (const int at = numbers::findSize(w.control(ctl::Cmb_Tprzmr).items, in.size);
        !chooseEntry(w, ctl::Cmb_Tprzmr, at >= 0 ? w.control(ctl::Cmb_Tprzmr).items[at] : in.size,
                     "Типоразмера", error))
        return false;
    typeIfChanged(w, groups::kSizeA, in.sizeA);
    typeIfChanged(w, groups::kSizeB, in.sizeB);
    typeIfChanged(w, groups::kLength, in.length);
    if (!chooseCaption(w, ctl::Frm_KSD, groups::kPlenumOptions, in.plenum, "Камеры", error) ||
        !chooseCaption(w, ctl::Frm_RegForm, groups::kJetFormOptions, in.jetForm,
                       "Положения регулятора формы струи", error) ||
        !chooseCaption(w, ctl::Frm_RegRash, groups::kFlowRegOptions, in.flowReg,
                       "Положения регулятора расхода", error))
        return false;
    if (in.scheme) {
        const char* option = groups::schemeOption(*in.scheme);
        if (!w.control(option).checked) {
            if (!w.control(option).visible)
                return fail(error, QString("Схема %1 для этого воздухораспределителя не "
                                           "предлагается")
                                       .arg(airdist::info(*in.scheme).letter));
            w.click(option);
        }
    }

    // The texts as typed, then the switch (a scheme choice unticks it).
    for (int i = 0; i < airdist::kInputCount; ++i)
        typeIfChanged(w, groups::kSchemeInputs[i].group.box, in.schemeInputs[size_t(i)]);
    typeIfChanged(w, groups::kLossOnlyFlow, in.lossOnlyFlow);
    checkIfChanged(w, ctl::Chk_Iztrm, in.isothermal);

    if (!chooseEntry(w, groups::kRoomType, in.roomType, "Типа помещения", error))
        return false;
    typeIfChanged(w, groups::kAcousticInputs[0], in.roomA);
    typeIfChanged(w, groups::kAcousticInputs[1], in.roomB);
    typeIfChanged(w, groups::kAcousticInputs[2], in.roomH);
    typeIfChanged(w, groups::kAcousticInputs[3], in.deviceCount);
    typeIfChanged(w, groups::kAcousticInputs[4], in.distances);
    typeIfChanged(w, ctl::Txt_Titl, in.reportTitle);
    return true;
}

} // namespace vindral

// Reading a calculation's inputs from the window and giving them to another:
// the only place where the input boxes' texts become numbers and back.
#include "form/values.h"

#include "acoustics/distances.h"
#include "catalog/rules.h"
#include "engine/number.h"
#include "form/form.h"
#include "form/groups.h"
#include "form/names.h"
#include "numbers/sizetext.h"

#include <charconv>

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

// Types a value as the locale writes it, unless the box holds that number
// already (its text, "4,50" for 4.5, stays then). None types nothing.
void typeValue(Form& w, const char* box, const Value& v)
{
    if (v && engine::readRegional(w.control(box).text) != v)
        w.type(box, inputText(v));
}

void checkIfChanged(Form& w, const char* box, bool checked)
{
    if (w.control(box).checked != checked)
        w.click(box);
}

// The number a box holds, or none with the first problem noted.
Value number(const Window& w, const char* box, const QString& shownName, QString* problem)
{
    const QString& text = w.control(box).text;
    const std::optional<double> v = engine::readRegional(text);
    if (!v && problem && problem->isEmpty())
        *problem = engine::notANumber(shownName, text);
    return v;
}

} // namespace

void copyInputTexts(const Window& from, Form& to)
{
    auto copy = [&](const char* box) { typeIfChanged(to, box, from.control(box).text); };
    for (const groups::SchemeInput& in : groups::kSchemeInputs)
        copy(in.group.box);
    copy(groups::kLossOnlyFlow);
    for (const char* box : groups::kAcousticInputs)
        copy(box);
}

QString inputText(const Value& v)
{
    return v ? engine::exact(*v) : QString();
}

engine::SizeGiven sizeGiven(const Inputs& in)
{
    return {in.size, inputText(in.sizeA), inputText(in.sizeB), inputText(in.length)};
}

std::optional<airdist::Entry> sizeEntryOf(const Inputs& in)
{
    if (!in.size.isEmpty())
        return airdist::Entry::List;
    if (in.sizeA || in.sizeB)
        return airdist::Entry::WidthHeight;
    if (in.length)
        return airdist::Entry::Length;
    return std::nullopt;
}

QString shownValue(const Value& v, int decimals)
{
    return v ? engine::show(*v, decimals) : QString();
}

int decimalsOf(airdist::Input input)
{
    using airdist::Input;
    switch (input) {
    case Input::L0:
        return kFlowDecimals;
    case Input::Alfa:
    case Input::Toz:
    case Input::T0:
        return 2;
    default:
        return 3;
    }
}

std::optional<std::vector<double>> distanceValues(const QString& text, const QString& locale)
{
    const acoustics::DistanceList list =
        acoustics::parseDistances(text, locale.isEmpty() ? QLocale() : QLocale(locale));
    if (!acoustics::listProblem(list).isEmpty())
        return std::nullopt;
    std::vector<double> out;
    for (int k = 1; k <= list.items(); ++k) {
        // The list is read in single precision: kept as the shortest digits of
        // that, so that it reads back to the same distance.
        char digits[32];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, list.Distances[size_t(k)]).ptr;
        out.push_back(QByteArray(digits, int(end - digits)).toDouble());
    }
    return out;
}

QString distanceText(const std::optional<std::vector<double>>& d)
{
    if (!d)
        return {};
    // Commas between the items and a point in each: the list reads so in any locale.
    QStringList items;
    for (double v : *d)
        items << QString::number(v, 'g', QLocale::FloatingPointShortest);
    return items.join(", ");
}

Inputs readInputs(const Window& w, QString* problem)
{
    if (problem)
        problem->clear();
    Inputs in;
    in.type = chosenEntry(w, ctl::Cmb_TipVR);
    in.model = chosenEntry(w, ctl::Cmb_VidVR);
    const SelectionState& sel = w.state().selection;
    const bool chosen = sel.modelChosen && sel.ModelIndex > 0;
    const SizeEntry entry = chosen ? sizeEntry(w.catalog(), sel.ModelIndex) : SizeEntry::List;
    // Only the size the model's entry takes: the other boxes hold what a
    // fresh window holds and mean nothing for this device.
    if (chosen && entry == SizeEntry::List)
        in.size = chosenEntry(w, ctl::Cmb_Tprzmr);
    if (chosen && entry == SizeEntry::WidthHeight) {
        in.sizeA = number(w, groups::kSizeA, "A", problem);
        in.sizeB = number(w, groups::kSizeB, "B", problem);
    }
    if (chosen && entry == SizeEntry::Length)
        in.length = number(w, groups::kLength, "Длина", problem);
    in.plenum = chosenCaption(w, ctl::Frm_KSD, groups::kPlenumOptions);
    in.jetForm = chosenCaption(w, ctl::Frm_RegForm, groups::kJetFormOptions);
    in.flowReg = chosenCaption(w, ctl::Frm_RegRash, groups::kFlowRegOptions);
    for (airdist::Scheme s : airdist::kSchemes)
        if (w.control(groups::schemeOption(s)).checked)
            in.scheme = s;
    for (int i = 0; i < airdist::kInputCount; ++i)
        in.schemeInputs[size_t(i)] = number(w, groups::kSchemeInputs[i].group.box,
                                            groups::kSchemeInputs[i].shownName, problem);
    in.lossOnlyFlow = number(w, groups::kLossOnlyFlow, "L0", problem);
    in.isothermal = w.control(ctl::Chk_Iztrm).checked;
    in.roomA = number(w, groups::kAcousticInputs[0], "Размеры помещения", problem);
    in.roomB = number(w, groups::kAcousticInputs[1], "Размеры помещения", problem);
    in.roomH = number(w, groups::kAcousticInputs[2], "Размеры помещения", problem);
    in.roomType = chosenEntry(w, groups::kRoomType);
    in.deviceCount = number(w, groups::kAcousticInputs[3], "Кол-во ВР", problem);
    const QString& list = w.control(groups::kAcousticInputs[4]).text;
    in.distances = distanceValues(list);
    if (!in.distances && problem && problem->isEmpty())
        *problem = acoustics::listProblem(acoustics::parseDistances(list, QLocale()));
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
    // A size the entry does not take keeps the window's text.
    typeValue(w, groups::kSizeA, in.sizeA);
    typeValue(w, groups::kSizeB, in.sizeB);
    typeValue(w, groups::kLength, in.length);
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

    // The numbers, then the switch (a scheme choice unticks it).
    for (int i = 0; i < airdist::kInputCount; ++i)
        typeValue(w, groups::kSchemeInputs[i].group.box, in.schemeInputs[size_t(i)]);
    typeValue(w, groups::kLossOnlyFlow, in.lossOnlyFlow);
    checkIfChanged(w, ctl::Chk_Iztrm, in.isothermal);

    if (!chooseEntry(w, groups::kRoomType, in.roomType, "Типа помещения", error))
        return false;
    typeValue(w, groups::kAcousticInputs[0], in.roomA);
    typeValue(w, groups::kAcousticInputs[1], in.roomB);
    typeValue(w, groups::kAcousticInputs[2], in.roomH);
    typeValue(w, groups::kAcousticInputs[3], in.deviceCount);
    if (in.distances && distanceValues(w.control(groups::kAcousticInputs[4]).text) != in.distances)
        w.type(groups::kAcousticInputs[4], distanceText(in.distances));
    typeIfChanged(w, ctl::Txt_Titl, in.reportTitle);
    return true;
}

} // namespace vindral

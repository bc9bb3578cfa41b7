/*
 * Turns saved inputs into the engine's without a window, by looking names and captions up in the
 * catalog. resolve has resolveSelection settle the device first, then converts the remaining
 * numbers, the room type and the distances. entrySizes runs the same selection code on type and
 * model alone, to learn which size fields to keep. described goes the other way, from the engine's
 * offer back to captions. Refusals come back as a failed result, with their wording in an optional
 * string.
 */
#include "form/resolve.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/controls.h"
#include "numbers/sizetext.h"

#include <QLocale>

namespace vindral {

namespace {

// A missing value becomes a default-constructed Number instead of a refusal, so an empty field
// does not stop resolve.
engine::Number numberOf(const Value& v)
{
    return v ? engine::Number::of(*v) : engine::Number{};
}

// Returns false every time, so a caller can store the message and refuse in one statement; `why`
// may be null.
bool fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

// The first shown option of the caption: two options of one caption are one
// choice, as in the window. 0 when the frame is hidden or nothing is asked.
template <size_t N>
bool optionOf(const std::array<engine::Option, N>& options, bool frame, const QString& caption,
              const QString& what, int* position, QString* why)
{
    // Success without writing `*position`: the selection keeps the value it came with.
    if (caption.isEmpty() || !frame)
        return true;
    // Positions count from 1, the array from 0: a match at k = 2 stores 3.
    for (size_t k = 0; k < N; ++k)
        if (options[k].shown && options[k].caption == caption) {
            *position = int(k) + 1;
            return true;
        }
    return fail(why, QString("%1 «%2» у этого воздухораспределителя нет").arg(what, caption));
}

// Fills `s` step by step, so after a refusal it still holds the earlier choices; resolve then
// drops the whole result.
bool resolveSelection(const Catalog& cat, const Inputs& in, engine::Selection& s, QString* why)
{
    if (!in.type.isEmpty()) {
        bool found = false;
        for (int m = 1; m <= cat.modelCount() && !found; ++m)
            found = cat.modelText(layout::kTypeName, m) == in.type;
        if (!found)
            return fail(why, QString("Типа «%1» нет в каталоге").arg(in.type));
    }
    if (!in.model.isEmpty()) {
        // The model within its type: the same name under another type is another device.
        if (!in.type.isEmpty())
            s.model = modelRecord(cat, in.type, in.model);
        // Record 0 means no model. The lookup above runs only with a type given, so a model name
        // alone leaves `s.model` as it was.
        if (s.model == 0)
            return fail(why, QString("Модели «%1» нет в каталоге").arg(in.model));
    }
    if (!in.size.isEmpty()) {
        if (s.model == 0 || sizeEntry(cat, s.model) != SizeEntry::List)
            return fail(why, QString("Модель «%1» не выбирает типоразмер из списка").arg(in.model));
        const QStringList sizes = sizeNames(cat, s.model);
        const int at = numbers::findSize(sizes, in.size);
        if (at < 0)
            return fail(why, QString("Типоразмера «%1» нет в каталоге").arg(in.size));
        // findSize counts from 0 and gives a negative number for no match, while rows count from
        // 1: index 4 becomes row 5.
        s.sizeRow = at + 1;
    }
    // A size the entry does not take stays as a fresh window has it.
    if (in.sizeA)
        s.sizeA = engine::Number::of(*in.sizeA);
    if (in.sizeB)
        s.sizeB = engine::Number::of(*in.sizeB);
    if (in.length)
        s.length = engine::Number::of(*in.length);

    // Each option as the window takes it: after the choices before it.
    engine::Offer o = engine::offer(cat, s);
    if (!optionOf(o.boxes, o.boxFrame, in.plenum, "Камеры", &s.box, why))
        return false;
    // Asked again because `s.box` may just have changed, and the frames and options offered can
    // depend on it.
    o = engine::offer(cat, s);
    if (!optionOf(o.jetForms, o.jetFormFrame, in.jetForm, "Положения регулятора формы струи",
                  &s.jetForm, why))
        return false;
    o = engine::offer(cat, s);
    if (!optionOf(o.flowRegs, o.flowRegFrame, in.flowReg, "Положения регулятора расхода",
                  &s.flowReg, why))
        return false;
    if (in.scheme) {
        o = engine::offer(cat, s);
        // A scheme whose button is not shown still passes when the offer itself has it chosen.
        if (!o.schemesShown[size_t(*in.scheme)] && o.scheme != in.scheme)
            return fail(why, QString("Схема %1 для этого воздухораспределителя не предлагается")
                                 .arg(airdist::info(*in.scheme).letter));
        s.scheme = in.scheme;
    }
    return true;
}

} // namespace

std::optional<engine::Inputs> resolve(const Catalog& catalog, const Inputs& in, QString* why)
{
    engine::Inputs out;
    if (!resolveSelection(catalog, in, out.selection, why))
        return std::nullopt;
    for (int i = 0; i < airdist::kInputCount; ++i)
        out.scheme[size_t(i)] = numberOf(in.schemeInputs[size_t(i)]);
    out.lossOnlyFlow = numberOf(in.lossOnlyFlow);
    out.isothermal = in.isothermal;
    if (!in.roomType.isEmpty()) {
        // Unlike the size row, this index counts from 0; indexOf gives -1 for an unknown name,
        // which is refused below.
        out.roomType = int(roomTypes().indexOf(in.roomType));
        if (out.roomType < 0) {
            fail(why, QString("Типа помещения «%1» нет в каталоге").arg(in.roomType));
            return std::nullopt;
        }
    }
    out.roomA = numberOf(in.roomA);
    out.roomB = numberOf(in.roomB);
    out.roomH = numberOf(in.roomH);
    out.deviceCount = numberOf(in.deviceCount);
    out.distances = distanceText(in.distances);
    return out;
}

Inputs entrySizes(const Catalog& catalog, Inputs in)
{
    engine::Selection s;
    QString why;
    // Only type and model are copied, so a size or option that no longer fits cannot make the
    // lookup fail.
    Inputs bare;
    bare.type = in.type;
    bare.model = in.model;
    if (in.model.isEmpty() || !resolveSelection(catalog, bare, s, &why) || s.model == 0)
        return in;
    // With A = 300, B = 200 and a length of 1000 saved, a WidthHeight model keeps 300 and 200 and
    // loses the length.
    switch (sizeEntry(catalog, s.model)) {
    case SizeEntry::List:
        in.sizeA = in.sizeB = in.length = std::nullopt;
        break;
    case SizeEntry::WidthHeight:
        in.size.clear();
        in.length = std::nullopt;
        break;
    case SizeEntry::Length:
        in.size.clear();
        in.sizeA = in.sizeB = std::nullopt;
        break;
    }
    return in;
}

Inputs described(const Catalog& catalog, const engine::Selection& s, bool isothermal, Inputs in)
{
    const engine::Offer o = engine::offer(catalog, s, isothermal);
    // `chosen` counts from 1, so 2 reads options[1]; 0 or a number past the end gives "" instead
    // of an out-of-range read.
    auto caption = [](const auto& options, bool frame, int chosen) {
        return frame && chosen >= 1 && chosen <= int(options.size())
                   ? options[size_t(chosen - 1)].caption
                   : QString();
    };
    in.plenum = caption(o.boxes, o.boxFrame, o.boxChosen);
    in.jetForm = caption(o.jetForms, o.jetFormFrame, o.jetFormChosen);
    in.flowReg = caption(o.flowRegs, o.flowRegFrame, o.flowRegChosen);
    // Outside air mode the scheme is cleared, even if `in` arrived with one.
    in.scheme = o.airMode ? o.scheme : std::nullopt;
    return in;
}

} // namespace vindral

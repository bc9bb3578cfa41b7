#include "project/calculation.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/controls.h"
#include "numbers/sizetext.h"
#include "project/session.h"

#include <QLocale>

namespace vindral::project {

namespace {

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
    if (caption.isEmpty() || !frame)
        return true;
    for (size_t k = 0; k < N; ++k)
        if (options[k].shown && options[k].caption == caption) {
            *position = int(k) + 1;
            return true;
        }
    return fail(why, QString("%1 «%2» у этого воздухораспределителя нет").arg(what, caption));
}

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
        for (int m = 1; m <= cat.modelCount() && s.model == 0; ++m)
            if (!in.type.isEmpty() && cat.modelText(layout::kModelName, m) == in.model &&
                cat.modelText(layout::kTypeName, m) == in.type)
                s.model = m;
        if (s.model == 0)
            return fail(why, QString("Модели «%1» нет в каталоге").arg(in.model));
    }
    if (!in.size.isEmpty()) {
        if (s.model == 0 || sizeEntry(cat, s.model) != SizeEntry::List)
            return fail(why, QString("Модель «%1» не выбирает типоразмер из списка").arg(in.model));
        QStringList sizes;
        for (int r = 1; r <= kMaxRows; ++r) {
            const QString name = cat.text(layout::kSizeName, r, s.model);
            if (name.isEmpty())
                break;
            sizes << name;
        }
        const int at = numbers::findSize(sizes, in.size);
        if (at < 0)
            return fail(why, QString("Типоразмера «%1» нет в каталоге").arg(in.size));
        s.sizeRow = at + 1;
    }
    s.sizeA = engine::Number::typed(in.sizeA);
    s.sizeB = engine::Number::typed(in.sizeB);
    s.length = engine::Number::typed(in.length);

    // Each option as the window takes it: after the choices before it.
    engine::Offer o = engine::offer(cat, s);
    if (!optionOf(o.boxes, o.boxFrame, in.plenum, "Камеры", &s.box, why))
        return false;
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
        if (!o.schemesShown[size_t(*in.scheme)] && o.scheme != in.scheme)
            return fail(why, QString("Схема %1 для этого воздухораспределителя не предлагается")
                                 .arg(airdist::info(*in.scheme).letter));
        s.scheme = in.scheme;
    }
    return true;
}

} // namespace

std::optional<engine::Inputs> resolve(const Catalog& catalog, const Inputs& saved,
                                      const QString& locale, QString* why)
{
    const Inputs in = localized(saved, locale.isEmpty() ? QLocale().name() : locale);
    engine::Inputs out;
    if (!resolveSelection(catalog, in, out.selection, why))
        return std::nullopt;
    for (int i = 0; i < airdist::kInputCount; ++i)
        out.scheme[size_t(i)] = engine::Number::typed(in.schemeInputs[size_t(i)]);
    out.lossOnlyFlow = engine::Number::typed(in.lossOnlyFlow);
    out.isothermal = in.isothermal;
    if (!in.roomType.isEmpty()) {
        out.roomType = int(roomTypes().indexOf(in.roomType));
        if (out.roomType < 0) {
            fail(why, QString("Типа помещения «%1» нет в каталоге").arg(in.roomType));
            return std::nullopt;
        }
    }
    out.roomA = engine::Number::typed(in.roomA);
    out.roomB = engine::Number::typed(in.roomB);
    out.roomH = engine::Number::typed(in.roomH);
    out.deviceCount = engine::Number::typed(in.deviceCount);
    out.distances = in.distances;
    return out;
}

std::vector<Verdict> verdictsOf(const verdicts::Evaluation& e, bool* on)
{
    std::vector<Verdict> out;
    *on = e.on;
    if (!e.on)
        return out;
    for (const verdicts::Item& it : e.items)
        out.push_back({it.quantity, it.value, it.unit, it.limit,
                       norms::outcomeKey(it.verdict.outcome), it.text, it.mark, it.source});
    return out;
}

Calculated calculate(const Catalog& catalog, const NormCheckState& norms, const Inputs& saved,
                     const QString& locale, Runs runs)
{
    Calculated out;
    const std::optional<engine::Inputs> in = resolve(catalog, saved, locale, &out.missing);
    if (!in)
        return out;
    verdicts::Results shown;
    if (runs.air) {
        const engine::Outcome o = engine::calculate(catalog, *in, runs.acoustic);
        out.airMode = o.air.shown.airMode;
        out.dt0 = o.air.moduleStateRead ? o.air.dt0 : 0;
        if (o.air.refusal)
            out.airRefusal = o.air.refusal;
        else
            out.air = o.air.result;
        if (o.acoustic) {
            if (o.acoustic->refusal)
                out.acousticRefusal = o.acoustic->refusal;
            else
                out.acoustic = o.acoustic->result;
        }
    } else if (runs.acoustic) {
        const engine::AcousticOutcome a = engine::calculateAcoustic(catalog, *in, std::nullopt);
        out.airMode = engine::offer(catalog, in->selection, in->isothermal).airMode;
        if (a.refusal)
            out.acousticRefusal = a.refusal;
        else
            out.acoustic = a.result;
    }
    shown.air = out.air;
    shown.airShown = out.airMode;
    shown.dt0 = out.dt0;
    shown.sound = out.acoustic;
    out.verdicts = verdictsOf(verdicts::evaluate(norms, shown), &out.normsChecked);
    return out;
}

} // namespace vindral::project

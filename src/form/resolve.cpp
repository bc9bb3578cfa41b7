#include "form/resolve.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/controls.h"
#include "numbers/sizetext.h"

#include <QLocale>

namespace vindral {

namespace {

// One locale-dependent number text converted, or kept when it is not a number in `from`.
QString convertNumber(const QString& text, const QLocale& from, const QLocale& to)
{
    bool ok = false;
    const double v = from.toDouble(text.trimmed(), &ok);
    if (!ok)
        return text;
    // The digits as typed where only the separator differs ("2,5" → "2.5");
    // a number with group separators is written plainly instead, so that it
    // reads the same ("1,000" typed in en_US is 1000, not 1,0).
    QString out = text;
    out.replace(from.decimalPoint(), to.decimalPoint());
    bool ok2 = false;
    const double back = to.toDouble(out.trimmed(), &ok2);
    if (ok2 && back == v)
        return out;
    QLocale plain = to;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v, 'g', QLocale::FloatingPointShortest);
}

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

Inputs localized(const Inputs& in, const QString& from)
{
    const QLocale source(from.isEmpty() ? QLocale().name() : from);
    const QLocale target;
    if (source.decimalPoint() == target.decimalPoint())
        return in;
    Inputs out = in;
    for (QString* t : {&out.sizeA, &out.sizeB, &out.length, &out.lossOnlyFlow, &out.roomA,
                       &out.roomB, &out.roomH, &out.deviceCount})
        *t = convertNumber(*t, source, target);
    for (QString& t : out.schemeInputs)
        t = convertNumber(t, source, target);
    // A distance list read as regional numbers only when it holds ";".
    if (out.distances.contains(';')) {
        QStringList items = out.distances.split(';');
        for (QString& item : items)
            item = convertNumber(item, source, target);
        out.distances = items.join(';');
    }
    return out;
}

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

Inputs described(const Catalog& catalog, const engine::Selection& s, bool isothermal, Inputs in)
{
    const engine::Offer o = engine::offer(catalog, s, isothermal);
    auto caption = [](const auto& options, bool frame, int chosen) {
        return frame && chosen >= 1 && chosen <= int(options.size())
                   ? options[size_t(chosen - 1)].caption
                   : QString();
    };
    in.plenum = caption(o.boxes, o.boxFrame, o.boxChosen);
    in.jetForm = caption(o.jetForms, o.jetFormFrame, o.jetFormChosen);
    in.flowReg = caption(o.flowRegs, o.flowRegFrame, o.flowRegChosen);
    in.scheme = o.airMode ? o.scheme : std::nullopt;
    return in;
}

} // namespace vindral

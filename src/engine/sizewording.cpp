/*
 * Words a size from its given strings, with the size entry choosing which of them count.
 * entryOfModel can supply that entry from a model name; with none, the filled fields decide. Typed
 * numbers go through readIn and then plain.
 */
#include "engine/sizewording.h"

#include "catalog/layout.h"
#include "catalog/rules.h"

#include <cmath>

namespace vindral::engine {

namespace {

std::optional<double> readIn(const QString& text, QLocale from)
{
    // Group separators are refused, so "1,000" under an English locale stays as typed instead of
    // becoming 1000.
    from.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = from.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString plain(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'f', QLocale::FloatingPointShortest);
}

QString length(const SizeGiven& s, const QLocale& from)
{
    const auto v = readIn(s.length, from);
    return v ? plain(*v) : s.length;
}

QString widthHeight(const SizeGiven& s, const QLocale& from)
{
    const auto a = readIn(s.a, from), b = readIn(s.b, from);
    // One unreadable side leaves both as typed, so the pair is never half rewritten.
    if (a && b)
        return plain(*a) + "х" + plain(*b);
    return s.a + "х" + s.b;
}

} // namespace

QString sizeWording(const SizeGiven& s, std::optional<airdist::Entry> entry, const QLocale& typedIn)
{
    using airdist::Entry;
    if (entry == Entry::WidthHeight)
        return widthHeight(s, typedIn);
    if (entry == Entry::Length)
        return length(s, typedIn);
    // A known List entry ends here even when the listed name is empty; typed fields are then
    // ignored.
    if (entry == Entry::List || !s.listed.isEmpty())
        return s.listed;
    if (!s.length.isEmpty())
        return length(s, typedIn);
    if (!s.a.isEmpty() || !s.b.isEmpty())
        return widthHeight(s, typedIn);
    return {};
}

std::optional<airdist::Entry> entryOfModel(const Catalog& catalog, const QString& model)
{
    if (model.isEmpty())
        return std::nullopt;
    // Records count from 1, and the first with a matching name wins.
    for (int m = 1; m <= catalog.modelCount(); ++m)
        if (catalog.modelText(layout::kModelName, m) == model)
            return sizeEntry(catalog, m);
    return std::nullopt;
}

} // namespace vindral::engine

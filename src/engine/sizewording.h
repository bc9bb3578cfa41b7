#pragma once
// Which size a calculation was made for, in the words of the journal, the
// single report, the project report and the equipment list.

#include "airdist/entry.h"
#include "catalog/catalog.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace vindral::engine {

// The size as it was given: a size of the catalog's list, or the typed
// width, height and length, as typed.
struct SizeGiven {
    QString listed; // "" for a typed size
    QString a, b, length;
};

// A listed size as the catalog names it; a typed size by how the device's
// size is entered: "A×B" (Cyrillic х) or the length. A typed number is
// written as the current locale writes it plainly when it reads in
// `typedIn`, else as typed, so that "600,0" and "600" are one size. Without
// the entry (the catalog not at hand) a listed size comes first, then a
// length, then A×B.
QString sizeWording(const SizeGiven& s, std::optional<airdist::Entry> entry,
                    const QLocale& typedIn = QLocale());

// The size entry of the catalog's model of that name; none when it has none.
std::optional<airdist::Entry> entryOfModel(const Catalog& catalog, const QString& model);

} // namespace vindral::engine

#pragma once
// How the program reads a record beyond its bare fields: the size-entry kind,
// the offered schemes, picture names and page addresses. The selection, the
// air run and the catalog check share these rules.

#include "airdist/entry.h"
#include "airdist/scheme.h"
#include "catalog/catalog.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vindral {

using SizeEntry = airdist::Entry;

// The size-entry kind of a record, by the marker in row 1's size name.
SizeEntry sizeEntry(const Catalog& catalog, int model);

// The device types in catalog order, each once, as the type list offers them.
QStringList typeNames(const Catalog& catalog);
// The models of a type in catalog order, as the model list offers them.
QStringList modelNames(const Catalog& catalog, const QString& type);
// The record of model `name` within `type` (the same name under another
// type is another device); 0 for none.
int modelRecord(const Catalog& catalog, const QString& type, const QString& name);
// The list sizes of a record in order, up to the first empty row.
QStringList sizeNames(const Catalog& catalog, int model);

// Whether jet-form position 1..4 offers the scheme at (row, model).
bool schemeOffered(const Catalog& catalog, airdist::Scheme scheme, int position, int row,
                   int model);

// A length-entered device of the "ЗУК" series (characters 2 to 4 of the model
// name) comes in 500-mm sections, any other in 1000-mm ones.
bool halfSections(const Catalog& catalog, int model);

// A text field holding "n": what it describes is absent.
bool isAbsent(const QString& text);

// The ceiling-jet coefficient field (scheme Ж) marks a device without a
// ceiling jet by "n" or "N".
bool noCeilingJet(const QString& text);

// "jpg/<fileName>" when it names a file in the program's picture folder.
// Picture names come from the catalog: a name with a folder or ".." in it is
// treated as missing.
std::optional<QString> pictureFile(const QString& programDir, const QString& fileName);

// Only web pages (http, https) are handed to the browser.
bool isWebAddress(const QString& address);

} // namespace vindral

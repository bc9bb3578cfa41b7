#pragma once
// A calculation's saved inputs (texts as typed, catalog entries by name,
// options by caption) as the engine takes them, and back: the one place that
// reads the input texts as numbers and names the catalog's entries.

#include "catalog/catalog.h"
#include "engine/calculation.h"
#include "form/values.h"

#include <QString>

#include <optional>

namespace vindral {

// The locale-dependent number texts of `in`, typed under `from`, with the
// decimal separator of the current locale (digits as typed); texts that are
// not numbers in `from` stay as they are.
Inputs localized(const Inputs& in, const QString& from);

// The inputs as the engine takes them, or nothing with `why` naming the entry
// the catalog lacks («Модели «X» нет в каталоге»), as a window given them
// would refuse. `locale` is the one the texts were typed in ("" for the
// current one).
std::optional<engine::Inputs> resolve(const Catalog& catalog, const Inputs& in,
                                      const QString& locale, QString* why);

// `in` with the selection as a window that was given it shows it: the
// options chosen in the shown frames by caption ("" for a hidden frame) and
// the scheme chosen.
Inputs described(const Catalog& catalog, const engine::Selection& s, bool isothermal, Inputs in);

} // namespace vindral

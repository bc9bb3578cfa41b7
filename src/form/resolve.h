#pragma once
// A calculation's saved inputs (numbers, catalog entries by name, options by
// caption) as the engine takes them, and back: the one place that finds the
// catalog's entries by name.

#include "catalog/catalog.h"
#include "engine/calculation.h"
#include "form/values.h"

#include <QString>

#include <optional>

namespace vindral {

// The inputs as the engine takes them, or nothing with `why` naming the entry
// the catalog lacks («Модели «X» нет в каталоге»), as a window given them
// would refuse.
std::optional<engine::Inputs> resolve(const Catalog& catalog, const Inputs& in, QString* why);

// `in` with only the size its model's entry takes (a file of the first
// version held every size box's text); unchanged when the catalog lacks the model.
Inputs entrySizes(const Catalog& catalog, Inputs in);

// `in` with the selection as a window that was given it shows it: the
// options chosen in the shown frames by caption ("" for a hidden frame) and
// the scheme chosen.
Inputs described(const Catalog& catalog, const engine::Selection& s, bool isothermal, Inputs in);

} // namespace vindral

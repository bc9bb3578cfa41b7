#pragma once

#include "catalog/catalog.h"

namespace vindral {

// Whether the scheme (0..5 = А, Б, В, Г, Д, Ж) is offered at jet-form
// position 1..4 of the catalog row.
bool schemeOffered(const Catalog& catalog, int scheme, int position, int row, int model);

} // namespace vindral

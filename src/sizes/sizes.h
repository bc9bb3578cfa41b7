#pragma once
// The size table ("Подбор типоразмера") of the window: its sizes, inputs
// and what its last run left, through the table on values
// (src/sizing/table.h), without touching the window.

#include "form/form.h"
#include "sizing/table.h"

namespace vindral::sizes {

// The request a table starts from: for typed sizes the size typed in the
// window and five steps more (A: 100 mm steps, B as typed; length: sections).
Request defaultRequest(const Window& w);

// The sizes the table goes through, not calculated (or why there are none).
Table listSizes(const Window& w, const Request& request);

// The table for the window as it stands; limits mark the rows.
Table calculate(const Form& w, const Request& request, const Limits& limits = {});

// Chooses a row's size in the window, as the user would: the list entry, or
// the typed size; a row with a count types that count's inputs first (L0,
// the module, the count and the distances).
void choose(Form& w, const Row& row);

} // namespace vindral::sizes

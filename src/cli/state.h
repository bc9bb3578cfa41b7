#pragma once

#include "form/environment.h"
#include "form/form.h"

#include <QString>

namespace vindral::cli {

// The window's state as one JSON object on one line. The messages and the
// opened addresses are those recorded since the previous dump.
QString stateJson(const Form& form, Recorder& rec);

// `vindral-cli check`: prints the catalog check; the exit status.
int printCatalogCheck(const QString& programDir);

} // namespace vindral::cli

#pragma once

#include "form/environment.h"
#include "form/form.h"

#include <QString>

namespace vindral::project {
class Session;
}

namespace vindral::cli {

// The window's state as one JSON object on one line. The messages and the
// opened addresses are those recorded since the previous dump.
// `project`, when given, is in it under its own key.
QString stateJson(const Form& form, Recorder& rec, const project::Session* project = nullptr);

// `vindral-cli check`: prints the catalog check; the exit status.
int printCatalogCheck(const QString& programDir);

} // namespace vindral::cli

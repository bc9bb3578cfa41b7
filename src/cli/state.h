#pragma once

#include "cli/terminal.h"
#include "form/environment.h"
#include "form/form.h"

#include <QByteArrayView>
#include <QString>

namespace vindral::project {
class Session;
}
#include <functional>

namespace vindral::cli {

// The window's state as one JSON object on one line. The messages and the
// opened addresses are those recorded since the previous dump.
// `project`, when given, is in it under its own key; `chart` (a JSON object,
// the last `chart` action's) under "chart".
QString stateJson(const Form& form, Recorder& rec, const project::Session* project = nullptr,
                  const QByteArray* chart = nullptr);
// The same written a piece at a time, in UTF-8, as it is made.
void writeStateJson(const Form& form, Recorder& rec,
                    const std::function<void(QByteArrayView)>& write,
                    const project::Session* project = nullptr, const QByteArray* chart = nullptr);

// `vindral-cli check`: prints the catalog check; the exit status.
int printCatalogCheck(const QString& programDir);

} // namespace vindral::cli

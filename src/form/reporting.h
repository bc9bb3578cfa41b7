#pragma once
// Where reports go and what they hold besides the calculation, as the
// window's settings say: the single report and a project's report share it.

#include "form/window.h"

#include <QString>

namespace vindral::reporting {

// The prefix of this program's session folders under the system's temporary folder.
inline const QString kSessionPrefix = QStringLiteral("vindral-reports-");

// The report's option, off until switched on: the selection charts of the
// chosen model after the results (each room's in a project's report).
// Remembered in the environment's settings where there are any.
bool selectionCharts(const Window& w);
void setSelectionCharts(Window& w, bool on);

// The folder reports go to: the environment's, or one made for this session
// under the system's temporary folder; "" when none can be made.
QString reportFolder(Window& w);

// Whether `path` is a real folder of ours that nobody else may enter.
bool privateFolder(const QString& path);

} // namespace vindral::reporting

#pragma once
// The runner's commands for what a project gives: `project-report`, `spec`
// and `import-rooms`.

#include <QString>
#include <QStringList>

#include "form/form.h"

#include <optional>

namespace vindral::project {
class Session;
}

namespace vindral::cli {

// Exit statuses of these commands besides 0, 1 (the catalog cannot be
// loaded) and 2 (a wrong command line).
inline constexpr int kBadInputFile = 6; // the project or schedule file cannot be used
inline constexpr int kNotWritten = 7;   // the output file could not be written
inline constexpr int kOutOfMemory = 2;  // the memory cannot hold it, as a script's run

// Script actions on the window's project: `project import PATH [total|
// per-device] [skip]`, `project select TYPE MODEL [SCHEME DP VX LPA PLENUM
// JET-FORM FLOW-REG]` ("" for none), `project report`, `project spec PATH`.
// Nothing when `words` names none of them; a file that cannot be written,
// or read for the import, sets `fileError`. `rec` is the window's recorder.
std::optional<EventResult> outputAction(Form& form, const Recorder& rec, project::Session& session,
                                        const QStringList& words, QString* fileError);

// Runs the command when `args` names one of them; nothing otherwise.
std::optional<int> runOutputCommand(const QStringList& args, const QString& executableDir);

} // namespace vindral::cli

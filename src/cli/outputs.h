#pragma once
// The runner's commands for what a project gives: `project-report`, `spec`
// and `import-rooms`.

#include <QString>
#include <QStringList>

#include <optional>

namespace vindral::cli {

// Exit statuses of these commands besides 0, 1 (the catalog cannot be
// loaded) and 2 (a wrong command line).
inline constexpr int kBadInputFile = 6; // the project or schedule file cannot be used
inline constexpr int kNotWritten = 7;   // the output file could not be written

// Runs the command when `args` names one of them; nothing otherwise.
std::optional<int> runOutputCommand(const QStringList& args, const QString& executableDir);

} // namespace vindral::cli

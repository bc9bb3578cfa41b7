#pragma once

#include <QString>
#include <QStringList>

namespace vindral::cli {

// The whole command line without the program name; returns the exit status.
int main(const QStringList& args, const QString& executableDir);

// Splits one script line into words: blanks separate, double quotes group,
// \" and \\ inside quotes. False when a quote is not closed.
bool splitWords(const QString& line, QStringList* words);

} // namespace vindral::cli

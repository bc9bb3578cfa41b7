#pragma once
// Everything vindral-cli prints goes through here: texts from files (a
// catalog, a script, a schedule, a project) may hold terminal controls.

#include <QByteArray>
#include <QString>

namespace vindral::cli {

// `text` as it may go to a terminal: control characters, which could move
// the cursor, clear the screen, set the title or stop a C string, are shown
// as "\xNN" / "\u{NNNN}"; line feeds, tabs and a carriage return that ends a
// line stay; everything else as UTF-8, whole.
QByteArray terminalBytes(const QString& text);

// One line (a line feed added) on standard output, flushed, or on standard error.
void printOut(const QString& line);
void printErr(const QString& line);

} // namespace vindral::cli

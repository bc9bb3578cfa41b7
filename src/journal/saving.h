#pragma once
// Keeping the journal: copying its lines, writing them to a text or CSV file,
// and the question before the window closes with rows not yet written.

#include "form/journalrow.h"
#include "form/window.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vindral::journal {

enum class FileKind { Text, Csv };

// The lines as shown, each ended by a line break (UTF-8).
QByteArray textFile(const std::vector<JournalLine>& lines);

// One CSV row per line, one column per field, ";" between, UTF-8 with a
// byte-order mark: a header's column names, a row's fields as shown
// without padding (journal::fields).
QByteArray csvFile(const std::vector<JournalLine>& lines);

// One CSV record of fields (no line end): ";" between, quoted where needed,
// a field a spreadsheet would take for a formula written as text.
QString csvRecord(const QStringList& fields);

// The text that copying gives: the selected line, or every line when `all`
// is set or no line is selected; lines separated by line breaks.
QString copyText(const Window& w, bool all);

// Writes the journal to `path` (replacing the file as a whole, never leaving
// half a file). On failure a message names the file and the reason and the
// journal stays unsaved; false.
bool save(Window& w, const QString& path, FileKind kind);

// Asks for a file and writes the journal into it: `only` offers that kind
// alone, otherwise both (the kind follows the file's extension, else the
// chosen filter). False when cancelled or not written.
bool saveAs(Window& w, std::optional<FileKind> only = std::nullopt);

// Whether the journal holds calculation rows (not headers) appended since it
// was last written to a file.
bool hasUnsavedRows(const Window& w);

// Before the window closes: with unsaved rows, asks once whether to save them.
// True when the window may close (saved, discarded, or nothing to save).
bool confirmClose(Window& w);

} // namespace vindral::journal

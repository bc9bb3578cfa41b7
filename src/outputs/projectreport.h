#pragma once
// The report of a project: a title page, a summary table of the rooms, then
// each room on a page of its own with the single report of its calculation
// under a heading of its number and name; page numbers in the footer.

#include "airdist/entry.h"
#include "form/window.h"
#include "project/project.h"
#include "reportbuild/report_document.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vindral::outputs {

// The title of a room's section and its line in the summary: "101 Офис".
QString roomTitle(const project::Room& room);

// The summary's columns and a room's cells in them; the size worded by the
// model's size entry when it is known.
QStringList summaryHeader();
QStringList summaryCells(const project::Room& room,
                         std::optional<airdist::Entry> entry = std::nullopt);

// The document. Each room is calculated again from its inputs on a window
// of its own, so that its section is what its single report shows; a room
// the catalog lacks shows its saved values and the «нет в каталоге» mark.
ReportDocument projectReport(const Window& user, const project::Project& p, const QDateTime& when);

// Asks where to save the report, beside the project file `projectPath` by
// default (when the project has one), writes it there whole and hands it to
// the word processor, as "Создать отчет" does; messages say what went wrong.
// The file written, "" when none was (the choice cancelled included).
QString saveProjectReport(Window& w, const project::Project& p, const QString& projectPath);

// Writes the report as a new file in the window's report folder (never over
// another) and hands it to the word processor, as "Создать отчет" does;
// messages say what went wrong. The file written, "" when none was.
QString makeProjectReport(Window& w, const project::Project& p);

// Writes a document whole to `path` (replacing a file there only once the
// new one is complete). False with `error` naming the file and the reason.
bool writeDocument(const QByteArray& bytes, const QString& path, QString* error);

} // namespace vindral::outputs

// The report of a project: a title page, a summary table of the rooms, then
// each room on a page of its own: the single report of each of its device
// groups, the room's noise and its verdict; page numbers in the footer.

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

// The summary's columns and a room's cells in them: its groups in short
// (model, size × count), the supply and extract flows and their balance, the
// dB(A) of its noise (judgeRoom made it) or «неполно», the verdict. Sizes
// are worded by the models' size entries when `catalog` is given.
QStringList summaryCells(const project::Room& room, const Catalog* catalog = nullptr);
QStringList summaryHeader();

// The document. Each group is calculated again from its inputs, so that its
// part is what its single report shows; a group the catalog lacks shows its
// saved values and the «нет в каталоге» mark. A room of several groups has
// each group under a sub-heading, then its noise (the groups' levels and
// their sum, the octave chart) and its verdict; a room of one group reads as
// its single report.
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

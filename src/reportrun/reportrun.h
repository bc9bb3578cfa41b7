#pragma once
// The click of "Создать отчет": the report of the current calculation as a
// new document, handed to the word processor.

#include "form/reporting.h"
#include "form/window.h"
#include "report/document.h"
#include "reportbuild/report_builder.h"

#include <optional>

namespace vindral::reportrun {

using reporting::reportFolder;
using reporting::selectionCharts;
using reporting::setSelectionCharts;

// Click of Cmd_Word. Runs the air-distribution calculation first when no
// velocity is shown (with its messages and journal row); a refused
// calculation makes no report. The document goes into a new file in the
// environment's report folder (a new folder under the system's temporary
// folder when none is given) and is handed to the word processor.
// It is a .docx, or a PDF when the report state says so.
void makeReport(Window& w);

// What the report of the window says, gathered from it: the texts as they
// are shown and the report texts of the last air-distribution run.
reportbuild::ReportInputs reportInputs(const Window& w);
// The document of what the window shows now; computes nothing.
ReportDocument buildReport(const Window& w);

// The report of the current calculation, running it first as makeReport
// does; nothing when the calculation was refused.
std::optional<ReportDocument> currentReport(Window& w);

// Asks where to save the report of the current calculation as `format` and
// writes it there; the file written, "" when none was.
QString saveReportAs(Window& w, ReportFormat format);

// At start-up: removes what report writing of earlier runs left behind and
// no running program uses: temporary files in `reportDir` (when one is
// given) and this user's session folders under the system's temporary
// folder that are a day old, of a program that has ended, and not open in a
// word processor.
void removeLeftovers(const QString& reportDir);

} // namespace vindral::reportrun

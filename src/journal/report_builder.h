#pragma once
// The report of the current calculation, built from what the window shows.

#include "form/window.h"
#include "report/document.h"

namespace vindral::journal {

// The page-header picture of every report.
inline const QString kReportHeaderPicture = QStringLiteral("jpg/shapka.png");

// The document "Создать отчет" writes: the title, the device and scheme
// pictures, the configuration and the inputs, the results and, when there
// are any, the acoustic levels, from the window's texts as they are shown
// and the report texts of the last air-distribution run. Computes nothing.
ReportDocument buildReport(const Window& w);

} // namespace vindral::journal

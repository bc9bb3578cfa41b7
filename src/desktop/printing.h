#pragma once
// Printing a report document: the print preview shows the pages the PDF
// has, and prints them.

#include "report/document.h"

#include <QString>

class QWidget;

namespace vindral {

// Opens the print preview of `doc` (pictures read from `programDir`); the
// user prints from it or closes it. False when the pages could not be made,
// after saying why.
bool printDocument(QWidget* parent, const ReportDocument& doc, const QString& programDir);

} // namespace vindral

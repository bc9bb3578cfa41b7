#pragma once
// A report document painted page by page with QPainter: into a PDF file of
// the program's own making, or onto a printer (the print preview shows the
// same pages). The pages follow the .docx: the same sizes, margins, fonts
// and tables; the drawings are painted as vectors.

#include "report/document.h"
#include "report/docx.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace vindral::report {

// The faces the pages are set in (Liberation is metric-compatible with the
// faces the .docx names; Qt falls back to DejaVu for a missing glyph).
inline const QString kPdfSerif = QStringLiteral("Liberation Serif");
inline const QString kPdfSans = QStringLiteral("Liberation Sans");

struct Painted {
    bool ok = false;
    int pages = 0;
    QString error; // why nothing was painted
    QStringList missingPictures;
    QStringList pictureProblems; // "name: reason", one for each missing picture
};

// Sets the device's page layout to the document's (A4 portrait, or A3
// landscape), then paints every page. Needs a GUI application (fonts).
Painted paintDocument(const ReportDocument& doc, const QString& programDir,
                      QPagedPaintDevice& device);

// The PDF file's content: every font embedded, the title and the author in
// its properties.
Package buildPdf(const ReportDocument& doc, const QString& programDir, const QDateTime& created);

using Format = ReportFormat;
inline QString suffixOf(Format f)
{
    return f == Format::Pdf ? QStringLiteral("pdf") : QStringLiteral("docx");
}
// Builds the document as `format` says.
Package buildDocument(Format format, const ReportDocument& doc, const QString& programDir,
                      const QDateTime& created);

} // namespace vindral::report

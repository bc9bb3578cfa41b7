/*
 * Shows a document in the print preview, painting its pages anew on each request. The return value
 * tells whether they could be composed, not whether the user printed: closing the preview also
 * gives true.
 */
#include "printing.h"

#include "report/pdf.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vindral {

bool printDocument(QWidget* parent, const ReportDocument& doc, const QString& programDir)
{
    QPrinter printer(QPrinter::HighResolution);
    // Our margins are the document's: the page's origin is the sheet's edge.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle("Печать: " + doc.title);
    QString error;
    // The captured locals outlive the calls, because exec() returns only when the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* p) {
        const report::Painted painted = report::paintDocument(doc, programDir, *p);
        if (!painted.ok)
            error = painted.error;
    });
    preview.exec();
    if (error.isEmpty())
        return true;
    QMessageBox::warning(parent, "Печать", "Страницы для печати не составлены: " + error + ".");
    return false;
}

} // namespace vindral

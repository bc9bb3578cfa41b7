#pragma once
// Writing a report to a new .docx file: a name of its own, never over an
// existing file, nothing half-written left behind.

#include "report/document.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vindral::report {

// The file name a report gets before any uniqueness suffix: the title with
// the characters that file systems refuse replaced by "_", shortened when
// long, then the time: "Заголовок расчета 2019-03-14 09-26-53.docx" (or .pdf).
QString reportFileName(const QString& title, const QDateTime& when,
                       ReportFormat format = ReportFormat::Docx);

// The longest title part of a file name, in characters.
inline constexpr int kMaxTitleChars = 60;

struct WrittenReport {
    bool ok = false;
    QString file;  // full path of the document written
    QString error; // why nothing was written
    QStringList missingPictures;
    QStringList pictureProblems; // "name: reason" for each of missingPictures
};

// Builds the document and writes it as a new file in `folder` (made when
// missing). The file is written under a temporary name of its own and given
// its name when complete, never replacing a file nor following a link there:
// a name in use gets " (2)", " (3)", ... before ".docx" (".pdf").
WrittenReport writeReport(const ReportDocument& doc, const QString& programDir,
                          const QString& folder, const QDateTime& when,
                          ReportFormat format = ReportFormat::Docx);

// Removes the temporary files that report writing left in `folder` when its
// program ended before finishing: ours, and not of a writer that still runs.
void removeLeftoverParts(const QString& folder);

} // namespace vindral::report

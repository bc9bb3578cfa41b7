#pragma once
// A report document as an Office Open XML word-processing package (.docx),
// built in memory. The only code that knows the file format.

#include "report/document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vindral::report {

// Page geometry of the report: A4 portrait, margins 3 cm left, 1,5 cm right,
// 2 cm top and bottom.
inline constexpr long long kEmuPerInch = 914400;
inline constexpr long long kEmuPerTwip = 635;
inline constexpr int kPageWidthTwips = 11906;
inline constexpr int kPageHeightTwips = 16838;
inline constexpr int kMarginLeftTwips = 1701;
inline constexpr int kMarginRightTwips = 850;
inline constexpr int kMarginTopTwips = 1134;
inline constexpr int kMarginBottomTwips = 1134;
inline constexpr long long kTextWidthEmu =
    (kPageWidthTwips - kMarginLeftTwips - kMarginRightTwips) * kEmuPerTwip;
// Pictures taller than the text are scaled down to it too.
inline constexpr long long kTextHeightEmu =
    (kPageHeightTwips - kMarginTopTwips - kMarginBottomTwips) * kEmuPerTwip;
// A catalog picture is a drawing of a few hundred kilobytes; a file past this
// is not read into a report.
inline constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;

// A landscape document is A3 with the margins of a drawing sheet's frame:
// 20 mm left, 5 mm elsewhere, 395 mm of text width.
inline constexpr int kA3LongTwips = 23811;
inline constexpr int kA3ShortTwips = 16838;
inline constexpr int kLandscapeMarginLeftTwips = 1134;
inline constexpr int kLandscapeMarginTwips = 283;
inline constexpr int kLandscapeTextWidthTwips =
    kA3LongTwips - kLandscapeMarginLeftTwips - kLandscapeMarginTwips;

struct Package {
    QByteArray bytes; // the .docx file's content; empty when building failed
    QString error;    // why building failed
    // Pictures of the document (as it names them) that could not be read;
    // the package holds a line naming each in its place.
    QStringList missingPictures;
    QStringList pictureProblems; // "name: reason", one for each missing picture
};

// A picture of a document read as the .docx reads it: only a name inside
// the program folder, at its natural size no larger than the A4 text.
struct DocumentPicture {
    QByteArray bytes;
    double widthInches = 0, heightInches = 0;
};
// Nothing when it cannot be read: `reason` says why, `placeholder` is the
// line that stands in its place.
std::optional<DocumentPicture> readDocumentPicture(const QString& programDir, const QString& name,
                                                   QString* reason, QString* placeholder);

// Builds the package. Pictures are read from `programDir`; only names inside
// it are read. `created` goes into the document properties and the parts'
// time stamps.
Package buildDocx(const ReportDocument& doc, const QString& programDir, const QDateTime& created);

} // namespace vindral::report

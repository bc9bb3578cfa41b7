#pragma once
// The report of a calculation as plain data: what the document says and how
// each paragraph looks, independent of any file format.

#include <QString>

#include <optional>
#include <vector>

namespace vindral {

enum class ReportAlign { Left, Center };

// One paragraph of the body: a text, or an inline picture (text then "").
struct ReportParagraph {
    QString text;
    // A picture file relative to the program folder, e.g. "jpg/Shema_B.jpg".
    std::optional<QString> picture;
    int size = 14; // points
    bool bold = false;
    bool underline = false; // single underline
    ReportAlign align = ReportAlign::Left;

    bool operator==(const ReportParagraph&) const = default;
};

struct ReportDocument {
    QString title; // the report's title; the file name is made from it
    // The page-header picture, relative to the program folder; "" for none.
    QString headerPicture;
    std::vector<ReportParagraph> paragraphs; // the body, in document order
};

} // namespace vindral

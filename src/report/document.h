#pragma once
// The report of a calculation as plain data: what the document says and how
// each paragraph looks, independent of any file format.

#include <QString>

#include <optional>
#include <vector>

namespace vindral {

enum class ReportAlign { Left, Center };

// A table of texts; its first `headerRows` rows repeat at the top of every
// page it runs over.
struct ReportTable {
    std::vector<int> columnWidths; // in twips (1/1440 inch), one per column
    std::vector<std::vector<QString>> rows;
    int headerRows = 1;
    int size = 10; // points
    bool boldHeader = true;
    // Columns whose cells (below the header) stand centred; others left.
    std::vector<int> centered;

    bool operator==(const ReportTable&) const = default;
};

// One paragraph of the body: a text, or an inline picture (text then "").
struct ReportParagraph {
    QString text;
    // A picture file relative to the program folder, e.g. "jpg/Shema_B.jpg".
    std::optional<QString> picture;
    int size = 14; // points
    bool bold = false;
    bool underline = false; // single underline
    ReportAlign align = ReportAlign::Left;
    // 1: a heading of the first level (a word processor's navigator lists it).
    int heading = 0;
    bool pageBreakBefore = false;
    // A table standing in the place of this paragraph (its text is unused).
    std::optional<ReportTable> table{};

    bool operator==(const ReportParagraph&) const = default;
};

struct ReportDocument {
    QString title; // the report's title; the file name is made from it
    // The page-header picture, relative to the program folder; "" for none.
    QString headerPicture;
    std::vector<ReportParagraph> paragraphs; // the body, in document order
    // A3 landscape (the equipment list's form) instead of A4 portrait.
    bool landscape = false;
    // Page numbers in the footer, after this text (none when unset).
    std::optional<QString> pageNumbers;
};

} // namespace vindral

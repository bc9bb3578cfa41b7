#pragma once
// The report of a calculation as plain data: what the document says and how
// each paragraph looks, independent of any file format.

#include "airdist/plot.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral {

enum class ReportAlign { Left, Center };

// The levels of the acoustic run as an octave chart: the bands 63 … 8000 Hz,
// then dB(A), each as shown and, when it is a number, its value; with the
// norm check on, the limit of each as a curve over the bars. A room's chart
// has its total as the bars and each part of it (a device group) as a curve,
// named in a legend under the chart.
struct OctaveChart {
    static constexpr int kLevels = 9;
    std::array<QString, kLevels> texts;                // "45", "<10", "-"
    std::array<std::optional<double>, kLevels> levels; // none: no number to draw
    std::optional<std::array<double, kLevels>> limits; // none: no curve

    struct Curve {
        QString name;                                      // «П1 (приток) ×4»
        std::array<std::optional<double>, kLevels> levels; // none: the curve breaks there
        bool operator==(const Curve&) const = default;
    };
    std::vector<Curve> curves; // none: no legend, the chart as a single run's
    // The legend's names of the bars and of the limit curve ("": «Сумма»,
    // «Норма»); the legend shows only with curves.
    QString total;
    QString limitName;
    // A line under the chart in the warning colour ("" for none), e.g. that
    // the total lacks a group.
    QString note;

    bool operator==(const OctaveChart&) const = default;
};

// One paragraph of the body: a text, or an inline picture (text then "").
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

struct ReportParagraph {
    QString text;
    // A picture file relative to the program folder, e.g. "jpg/Shema_B.jpg".
    std::optional<QString> picture;
    int size = 14; // points
    bool bold = false;
    bool underline = false; // single underline
    ReportAlign align = ReportAlign::Left;
    // A picture the report draws itself: the jet trajectory or the octave chart.
    std::optional<airdist::Plot> plot;
    std::optional<OctaveChart> chart;
    // A picture drawn beforehand, as PNG bytes (the selection charts); it
    // shows at the size its stated resolution gives.
    std::optional<QByteArray> png;
    // 1: a heading of the first level (a word processor's navigator lists it).
    int heading = 0;
    bool pageBreakBefore = false;
    // Stays on the page of the paragraph after it (a sub-heading before its picture).
    bool keepWithNext = false;
    // A table standing in the place of this paragraph (its text is unused).
    std::optional<ReportTable> table{};

    bool operator==(const ReportParagraph&) const = default;
};

// What the foot of every page names beside the page number.
struct ReportFooter {
    QString date;    // "25.12.2026"
    QString version; // "Vindral 1.2.0"

    bool operator==(const ReportFooter&) const = default;
};

// The title block (основная надпись) of a design document: the full form of
// a text document on the first sheet, the short one on the sheets after it,
// both inside a frame; the sheets are numbered in it.
struct TitleBlock {
    QString organisation; // who made the document
    QString object;       // what it is for (the building)
    QString name;         // of the document: "Спецификация оборудования"
    QString code;         // the document's designation
    QString stage;        // "П", "Р"
    QString date;         // beside each name, as typed
    // Up to five rows: a role ("Разраб.") and the name beside it.
    std::vector<std::pair<QString, QString>> people;

    bool operator==(const TitleBlock&) const = default;
};

// Which file a document is written to.
enum class ReportFormat { Docx, Pdf };

struct ReportDocument {
    QString title;  // the report's title; the file name is made from it
    QString author; // for the file's properties; "" names the program
    // The page-header picture, relative to the program folder; "" for none.
    QString headerPicture;
    std::vector<ReportParagraph> paragraphs; // the body, in document order
    std::optional<ReportFooter> footer;      // none: no footer
    // A3 landscape (the equipment list's form) instead of A4 portrait.
    bool landscape = false;
    // Sheets framed with the title block (then no footer is needed).
    std::optional<TitleBlock> titleBlock;
};

} // namespace vindral

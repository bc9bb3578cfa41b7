/*
 * Lays a report out on fixed pages and paints them on a paged device, or into the bytes of a PDF.
 * The work goes in two passes: Pager walks the paragraphs once, moving a vertical cursor and
 * storing closures per page, and paintDocument() then replays them. The delay is needed because
 * the title block states the number of sheets, known only when the layout is done. All positions
 * are in device units from the sheet's edge, so the device's resolution must be set before a Pager
 * is made. buildPdf() runs this into a memory buffer and then appends the document information to
 * the finished bytes.
 */
#include "report/pdf.h"

#include "report/drawing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace vindral::report {

namespace {

// A twip is 1/1440 in. Margins and column widths are divided by this to get inches: 709 twips are
// about 0.49 in.
constexpr double kTwipsPerInch = 1440;

// The frame of a framed sheet, from the sheet's edges, in millimetres.
constexpr double kFrameLeftMm = 20, kFrameMm = 5;
// On an upright framed sheet the block fills the frame exactly: 210 - 20 - 5 = 185 mm. The two
// heights are used both by bodyBottom(), which keeps the text off the block, and by furniture(),
// which draws it.
constexpr double kBlockWidthMm = 185, kFirstBlockMm = 40, kNextBlockMm = 15;

using Op = std::function<void(QPainter&)>;

// One sheet's drawing, run in the order it was added. The ops run after the whole layout is over,
// so each must own or share what it draws.
struct Page {
    std::vector<Op> ops;
};

// A paragraph's text laid out in lines of one width.
struct Lines {
    // Shared, because the ops that draw the lines outlive this struct and a QTextLine is only a
    // handle into its layout.
    std::shared_ptr<QTextLayout> layout;
    int count() const { return layout ? layout->lineCount() : 0; }
    double height(int i) const { return layout->lineAt(i).height(); }
    double top(int i) const { return layout->lineAt(i).y(); }
};

// Places the content from top to bottom, with y_ as the cursor on the last page. The calls have an
// order: paragraph() for each paragraph of the document, then pages() once, then furniture() for
// each sheet with the final count.
class Pager {
public:
    // Keeps references to the document and the device, so both must outlive it. The vertical
    // resolution serves both axes.
    Pager(const ReportDocument& doc, QString programDir, QPaintDevice& device)
        : doc_(doc), programDir_(std::move(programDir)), device_(device), dpi_(device.logicalDpiY())
    {
        const bool framed = doc.titleBlock.has_value();
        if (doc.landscape) {
            // The sheet is computed here and not read from the device, so it must agree with the
            // A3 or A4 size that paintDocument() sets.
            page_ = QSizeF(mm(420), mm(297));
            const double m = inches(kLandscapeMarginTwips / kTwipsPerInch);
            left_ = inches(kLandscapeMarginLeftTwips / kTwipsPerInch);
            right_ = top_ = m;
            // Without a frame the footer stands one margin above the edge, so the body ends two
            // margins above it and leaves the footer a strip of its own.
            bottom_ = framed ? m : 2 * m;
            footerDistance_ = m;
        } else {
            page_ = QSizeF(mm(210), mm(297));
            left_ = inches(kMarginLeftTwips / kTwipsPerInch);
            right_ = inches(kMarginRightTwips / kTwipsPerInch);
            top_ = inches(kMarginTopTwips / kTwipsPerInch);
            bottom_ = inches(kMarginBottomTwips / kTwipsPerInch);
            footerDistance_ = inches(709 / kTwipsPerInch);
            if (framed) {
                left_ = mm(kFrameLeftMm);
                right_ = top_ = bottom_ = footerDistance_ = mm(kFrameMm);
            }
        }
        // Loaded before the first page is opened, since bodyTop() takes the picture's height into
        // account when newPage() sets the cursor.
        if (!doc.headerPicture.isEmpty())
            header_ = picture(doc.headerPicture);
        newPage();
    }

    // At 600 dpi mm(25.4) is 600 units, and pt(12) is 100.
    double mm(double v) const { return v * dpi_ / 25.4; }
    double inches(double v) const { return v * dpi_; }
    double pt(double v) const { return v * dpi_ / 72; }
    double width() const { return page_.width() - left_ - right_; }

    // `next`, when given, is the paragraph after: a line that introduces a
    // drawing goes to the next page with it rather than end a page alone.
    void paragraph(const ReportParagraph& p, const ReportParagraph* next = nullptr);
    // Moves the pages out, after which paragraph() must not be called again: room() and add() rely
    // on a last page. furniture() does not use them and still works.
    std::vector<Page> pages() { return std::move(pages_); }
    QStringList missing, problems;

    // The furniture of page `index` of `count`: frame and title block, or
    // the header picture and the footer.
    void furniture(QPainter& painter, int index, int count) const;

private:
    struct Loaded {
        QImage image;
        QSizeF size; // device units
        // The text shown in the picture's place when `image` is null.
        QString placeholder;
    };
    std::shared_ptr<Loaded> picture(const QString& name);
    double bodyTop(int index) const
    {
        // The height reserved is the picture's own. furniture() may shrink the picture to the text
        // width, so what it draws is never higher than this.
        if (header_ && !header_->image.isNull())
            return std::max(top_, footerDistance_ + header_->size.height() + pt(4));
        return top_;
    }
    // Where the body must end. On a framed upright sheet that is 297 - 5 - 40 = 252 mm on the
    // first page and 277 mm on the next ones, whose block is lower.
    double bodyBottom(int index) const
    {
        if (doc_.titleBlock)
            return page_.height() - bottom_ - mm(index == 0 ? kFirstBlockMm : kNextBlockMm);
        return page_.height() - bottom_;
    }
    // What is left under the cursor on the last page. It becomes negative after something too tall
    // was put in at the top, and the next check then turns the page.
    double room() const { return bodyBottom(int(pages_.size()) - 1) - y_; }
    // Page turns are guarded by this: on a fresh page a turn would gain nothing and leave an empty
    // sheet behind. The small tolerance absorbs rounding.
    bool atTop() const { return y_ <= bodyTop(int(pages_.size()) - 1) + 0.01; }
    void newPage()
    {
        pages_.emplace_back();
        y_ = bodyTop(int(pages_.size()) - 1);
    }
    // Ops go to the last page, so any page turn has to come before the op is added.
    void add(Op op) { pages_.back().ops.push_back(std::move(op)); }

    QFont font(const QString& family, double size, bool bold = false, bool underline = false) const
    {
        QFont f(family);
        f.setPointSizeF(size);
        f.setBold(bold);
        f.setUnderline(underline);
        f.setStyleStrategy(QFont::PreferOutline);
        return f;
    }
    Lines lay(const QString& text, const QFont& f, double width, Qt::Alignment align) const;
    // Places the lines one after another, turning the page where one does not fit.
    void flow(const Lines& lines, double x);
    void table(const ReportTable& t);

    const ReportDocument& doc_;
    QString programDir_;
    QPaintDevice& device_;
    double dpi_;
    QSizeF page_;
    double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, footerDistance_ = 0;
    std::shared_ptr<Loaded> header_;
    std::vector<Page> pages_;
    std::vector<std::pair<QString, std::shared_ptr<Loaded>>> pictures_;
    double y_ = 0;
};

// Loads a picture once per name and never returns null. A failure is cached as well, with its
// placeholder, so a picture used several times is listed as missing only once.
std::shared_ptr<Pager::Loaded> Pager::picture(const QString& name)
{
    for (const auto& [n, p] : pictures_)
        if (n == name)
            return p;
    auto loaded = std::make_shared<Loaded>();
    QString reason;
    if (const auto pic = readDocumentPicture(programDir_, name, &reason, &loaded->placeholder)) {
        loaded->image = QImage::fromData(pic->bytes);
        loaded->size = QSizeF(inches(pic->widthInches), inches(pic->heightInches));
    }
    // Covers both a picture that could not be read and bytes that Qt cannot decode.
    if (loaded->image.isNull()) {
        missing << name;
        problems << name + QStringLiteral(": ") + reason;
    }
    pictures_.emplace_back(name, loaded);
    return loaded;
}

// Wraps the text to `width` and stacks its lines from y = 0. The result has no place on a page
// yet; flow() and the table give each line one.
Lines Pager::lay(const QString& text, const QFont& f, double width, Qt::Alignment align) const
{
    Lines out;
    QString t = text;
    // QTextLayout takes its text as a single paragraph, in which only a line separator forces a
    // new line.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Measured for the output device, so that lines break where the painted characters really end.
    out.layout = std::make_shared<QTextLayout>(t, f, &device_);
    QTextOption option(align);
    // A word wider than the line is broken inside rather than run out of its column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // The width comes first: it decides which characters the line takes, and so its height,
        // which is read below.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    out.layout->endLayout();
    return out;
}

void Pager::flow(const Lines& lines, double x)
{
    for (int i = 0; i < lines.count(); ++i) {
        const double h = lines.height(i);
        if (h > room() && !atTop())
            newPage();
        // Drawing adds the line's own y within the layout, so it is taken off here. A line at 300
        // in its layout with the cursor at 100 gets -200 and lands at 100.
        const QPointF at(x, y_ - lines.top(i));
        // The copied pointer keeps the layout alive until the op runs.
        auto layout = lines.layout;
        add([layout, i, at](QPainter& p) { layout->lineAt(i).draw(&p, at); });
        y_ += h;
    }
}

// Places one paragraph: a table alone, or else its picture, drawing and PNG in that order with the
// text under them. The decisions to turn the page early come before anything is placed, since an
// op already added stays on its page.
void Pager::paragraph(const ReportParagraph& p, const ReportParagraph* next)
{
    if (p.pageBreakBefore && !atTop())
        newPage();
    if (p.table) {
        table(*p.table);
        return;
    }
    // Every alignment but Center is laid to the left.
    const Qt::Alignment align = p.align == ReportAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFont f = font(kPdfSerif, p.size, p.bold || p.heading == 1, p.underline);
    const double lineHeight = QFontMetricsF(f, &device_).height();
    // The space above a heading is dropped at the top of a page, where it would only push the text
    // down.
    if (p.heading == 1) {
        if (!atTop())
            y_ += pt(12);
        // A heading stays with what follows it.
        if (room() < 4 * lineHeight && !atTop())
            newPage();
    }

    // Places a box of `size` at the cursor and defers its painting. It is shrunk in proportion to
    // fit the width and the page's body, never enlarged: 2000 × 3000 in a body of 1000 × 1200
    // takes the factor min(1, 0.5, 0.4) and becomes 800 × 1200.
    auto placeBox = [&](QSizeF size, const std::function<void(QPainter&, const QRectF&)>& paint) {
        const double fit =
            std::min({1.0, width() / size.width(),
                      (bodyBottom(int(pages_.size()) - 1) - bodyTop(0)) / size.height()});
        size *= fit;
        if (size.height() > room() && !atTop())
            newPage();
        const double x = align == Qt::AlignHCenter ? left_ + (width() - size.width()) / 2 : left_;
        const QRectF box(QPointF(x, y_), size);
        // The painting function and the box are copied into the op, because both are gone when it
        // runs.
        add([paint, box](QPainter& painter) { paint(painter, box); });
        y_ += size.height();
    };

    // A line kept with a picture after it (past empty lines) goes to the
    // next page with it.
    if (p.keepWithNext && next && next->picture && !atTop()) {
        // Loading here costs nothing extra: the picture's own paragraph finds it in the cache. A
        // missing picture counts as one line, the room for its placeholder.
        const auto loaded = picture(*next->picture);
        const QSizeF size = loaded->image.isNull() ? QSizeF(0, lineHeight) : loaded->size;
        const double fit = size.width() > 0 ? std::min(1.0, width() / size.width()) : 1.0;
        if (3 * lineHeight + size.height() * fit > room())
            newPage();
    } else if (p.keepWithNext && next && room() < 4 * lineHeight && !atTop()) {
        // With less than four lines left, this line would stand at the foot of the page with
        // little or nothing of what it introduces.
        newPage();
    }

    // A line of text before a drawn picture (a chart's heading) keeps to it.
    if (next && !p.picture && !p.plot && !p.chart && !p.png && !p.table && !p.text.isEmpty() &&
        next->text.isEmpty() && next->png && !atTop()) {
        // Decoded only for its size. The next paragraph decodes it again when it places it.
        QImage image;
        if (image.loadFromData(*next->png, "PNG") && image.width() > 0) {
            constexpr double kMetresPerInch = 0.0254;
            const double dpmY =
                image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / kMetresPerInch;
            const double dpmX =
                image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / kMetresPerInch;
            const double w = inches(image.width() / dpmX / kMetresPerInch);
            const double h = inches(image.height() / dpmY / kMetresPerInch);
            const double fit = std::min(1.0, width() / w);
            if (lineHeight + h * fit > room())
                newPage();
        }
    }

    // A copy, since a missing picture's placeholder may be put in front of it.
    QString text = p.text;
    if (p.picture) {
        const auto loaded = picture(*p.picture);
        if (!loaded->image.isNull())
            placeBox(loaded->size, [loaded](QPainter& painter, const QRectF& box) {
                painter.drawImage(box, loaded->image);
            });
        else
            text = loaded->placeholder + text;
    }
    if (p.plot || p.chart) {
        // The drawing at the size the .docx shows it, 1/96 in to a unit.
        QFont f(kPdfSans);
        // Pixels here are units of the drawing, 1/96 in each, and not device units. The same font
        // measures the chart and paints it, so that the legend and the note fit the size chosen
        // for them.
        f.setPixelSize(11);
        // When both are given, the plot is the one drawn, here and in the op below.
        const QSizeF units = p.plot ? QSizeF(289, 193) : chartSize(*p.chart, QFontMetricsF(f));
        const auto plot = p.plot;
        const auto chart = p.chart;
        const double dpi = dpi_;
        placeBox(units * (dpi / 96), [=](QPainter& painter, const QRectF& box) {
            painter.save();
            painter.translate(box.topLeft());
            // One factor for both axes, as placeBox() keeps the proportions. At 600 dpi it is 600
            // / 96 = 6.25 unless the box was shrunk.
            const double scale = box.width() / units.width();
            painter.scale(scale, scale);
            painter.setFont(f);
            painter.setClipRect(QRectF(QPointF(0, 0), units));
            if (plot)
                paintPlot(painter, units, *plot, DrawColors());
            else
                paintOctaveChart(painter, units, *chart, DrawColors());
            painter.restore();
        });
    }
    if (p.png) {
        // At the size its stated resolution gives (96 dpi when it states none).
        QImage image;
        // A PNG that does not decode places nothing and takes no height.
        if (image.loadFromData(*p.png, "PNG")) {
            constexpr double kMetresPerInch = 0.0254;
            const double dpmX =
                image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / kMetresPerInch;
            const double dpmY =
                image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / kMetresPerInch;
            // Pixels over dots per metre give metres, then inches. A picture 960 pixels wide at
            // 7559 dots per metre is 5 in, or 3000 units at 600 dpi.
            const QSizeF size(inches(image.width() / dpmX / kMetresPerInch),
                              inches(image.height() / dpmY / kMetresPerInch));
            placeBox(size, [image](QPainter& painter, const QRectF& box) {
                painter.drawImage(box, image);
            });
        }
    }
    if (!text.isEmpty())
        flow(lay(text, f, width(), align), left_);
    else if (!p.picture && !p.plot && !p.chart && !p.png) {
        // An empty paragraph keeps the height of its size.
        if (lineHeight > room() && !atTop())
            newPage();
        y_ += lineHeight;
    }
    if (p.heading == 1)
        y_ += pt(6);
}

// Lays the table row by row at the cursor, repeating the header rows on each page it turns to.
// Without column widths nothing is drawn.
void Pager::table(const ReportTable& t)
{
    const int columns = int(t.columnWidths.size());
    if (columns == 0)
        return;
    std::vector<double> widths;
    double total = 0;
    for (int w : t.columnWidths) {
        widths.push_back(inches(w / kTwipsPerInch));
        total += widths.back();
    }
    // Columns too wide together are narrowed in proportion: 600 and 900 in a width of 1000 become
    // 400 and 600. Narrower tables keep their widths, and half a unit is allowed for rounding.
    if (total > width() + 0.5)
        for (double& w : widths)
            w *= width() / total;
    const double padX = inches(57 / kTwipsPerInch), padY = pt(1.5);
    const double thin = pt(0.5);

    struct Row {
        std::vector<Lines> cells;
        bool header = false;
    };
    // Lays out the cells of row `r`, which must exist. A row shorter than the columns gets empty
    // cells, and cells beyond the last column are left out.
    auto makeRow = [&](int r) {
        Row row;
        row.header = r < t.headerRows;
        for (int c = 0; c < columns; ++c) {
            const QString text = c < int(t.rows[r].size()) ? t.rows[r][c] : QString();
            const bool centered = row.header || std::find(t.centered.begin(), t.centered.end(),
                                                          c) != t.centered.end();
            const QFont f = font(kPdfSerif, t.size, row.header && t.boldHeader);
            // An empty cell holds a space, so that it still has one line and its height. The lower
            // bound keeps the line width positive in a column narrower than its padding.
            row.cells.push_back(lay(text.isEmpty() ? QStringLiteral(" ") : text, f,
                                    std::max(1.0, widths[c] - 2 * padX),
                                    centered ? Qt::AlignHCenter : Qt::AlignLeft));
        }
        return row;
    };
    auto cellHeight = [](const Lines& l, int from) {
        double h = 0;
        for (int i = from; i < l.count(); ++i)
            h += l.height(i);
        return h;
    };

    // Draws the lines of each cell from `from[c]` that fit in `limit`, and
    // moves `from` past them; the row's frame goes round what was drawn.
    auto place = [&](const Row& row, std::vector<int>& from, double limit) {
        double rowHeight = 0;
        // The ends are found for all cells first, because each frame needs the height of the
        // tallest cell before it can be drawn.
        std::vector<int> upto(columns);
        for (int c = 0; c < columns; ++c) {
            const Lines& l = row.cells[c];
            double h = 0;
            int i = from[c];
            while (i < l.count() && h + l.height(i) <= limit - 2 * padY) {
                h += l.height(i);
                ++i;
            }
            // A line taller than a whole page still goes in.
            if (i == from[c] && i < l.count() && atTop()) {
                h += l.height(i);
                ++i;
            }
            upto[c] = i;
            rowHeight = std::max(rowHeight, h);
        }
        rowHeight += 2 * padY;
        double x = left_;
        for (int c = 0; c < columns; ++c) {
            const Lines& l = row.cells[c];
            double h = 0;
            for (int i = from[c]; i < upto[c]; ++i)
                h += l.height(i);
            // Header cells stand centred in their height.
            double y = y_ + padY + (row.header ? (rowHeight - 2 * padY - h) / 2 : 0);
            const QRectF cell(x, y_, widths[c], rowHeight);
            auto layout = l.layout;
            // Copied now: `from` moves on just below, long before the op runs.
            const int a = from[c], b = upto[c];
            const double cx = x + padX;
            add([=](QPainter& p) {
                p.save();
                QPen pen(Qt::black, thin);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(cell);
                p.restore();
                double at = y;
                for (int i = a; i < b; ++i) {
                    const QTextLine line = layout->lineAt(i);
                    line.draw(&p, QPointF(cx, at - line.y()));
                    at += line.height();
                }
            });
            from[c] = upto[c];
            x += widths[c];
        }
        y_ += rowHeight;
    };
    // A row is finished when every cell is. A cell that ends earlier gets an empty frame on the
    // pages where its neighbours go on.
    auto done = [&](const Row& row, const std::vector<int>& from) {
        for (int c = 0; c < columns; ++c)
            if (from[c] < row.cells[c].count())
                return false;
        return true;
    };

    std::vector<Row> headers;
    // A table may state more header rows than it has rows.
    for (int r = 0; r < std::min<int>(t.headerRows, int(t.rows.size())); ++r)
        headers.push_back(makeRow(r));
    double headerHeight = 0;
    for (const Row& h : headers) {
        double rh = 0;
        for (const Lines& l : h.cells)
            rh = std::max(rh, cellHeight(l, 0));
        headerHeight += rh + 2 * padY;
    }
    auto putHeaders = [&] {
        for (const Row& h : headers) {
            std::vector<int> from(columns, 0);
            // A limit no row reaches, so that headers are placed whole and never split.
            place(h, from, 1e12);
        }
    };
    auto turn = [&] {
        newPage();
        putHeaders();
    };

    // The headers must have about two lines of text under them on the same page.
    if (headerHeight + pt(t.size) * 2 > room() && !atTop())
        newPage();
    putHeaders();
    for (int r = int(headers.size()); r < int(t.rows.size()); ++r) {
        const Row row = makeRow(r);
        std::vector<int> from(columns, 0);
        double need = 0;
        for (const Lines& l : row.cells)
            need = std::max(need, cellHeight(l, 0));
        need += 2 * padY;
        // A row is not split unless it is taller than a page holds.
        const double pageRoom =
            bodyBottom(int(pages_.size())) - bodyTop(int(pages_.size())) - headerHeight;
        // `pageRoom` is measured on the page to come, which may have a lower title block than this
        // one. With 100 left and 900 there, a row of 300 moves over whole, while one of 1200
        // starts here and is split.
        if (need > room() && need <= pageRoom)
            turn();
        // Each round draws what fits and turns the page for the rest; `from` carries each cell's
        // progress across the pages.
        while (true) {
            place(row, from, room());
            if (done(row, from))
                break;
            turn();
        }
    }
}

// Writes `text` into `box` in the largest size up to `size` points at
// which it fits, wrapped, so that nothing is cut.
void fitted(QPainter& p, const QRectF& box, const QString& text, double size, int flags, bool bold,
            double dpi)
{
    if (text.isEmpty())
        return;
    const double pad = 0.6 * dpi / 25.4;
    const QRectF inner = box.adjusted(pad, 0, -pad, 0);
    QFont f(kPdfSans);
    f.setBold(bold);
    // Steps down by half a point: 11, 10.5, 10 and so on. At 3 points the text is drawn whether it
    // fits or not, which ends the search for any box.
    for (double s = size;; s -= 0.5) {
        f.setPointSizeF(s);
        const QRectF need =
            QFontMetricsF(f, p.device()).boundingRect(inner, flags | Qt::TextWordWrap, text);
        if ((need.width() <= inner.width() + 0.5 && need.height() <= inner.height() + 0.5) ||
            s <= 3)
            break;
    }
    p.setFont(f);
    p.drawText(inner, flags | Qt::TextWordWrap, text);
}

// Draws what surrounds the body on one sheet. With a title block that is the frame and the block,
// and the header picture and the footer are not drawn.
void Pager::furniture(QPainter& p, int index, int count) const
{
    if (!doc_.titleBlock) {
        if (header_ && !header_->image.isNull()) {
            QSizeF s = header_->size;
            s *= std::min(1.0, width() / s.width());
            p.drawImage(QRectF(QPointF(left_ + (width() - s.width()) / 2, footerDistance_), s),
                        header_->image);
        }
        if (doc_.footer) {
            QFont f(kPdfSerif);
            f.setPointSizeF(10);
            p.setFont(f);
            const double h = QFontMetricsF(f, p.device()).height();
            // The footer's lower edge is footerDistance_ above the sheet's edge; the page number
            // and the date share the line from its two sides.
            const QRectF line(left_, page_.height() - footerDistance_ - h, width(), h);
            p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Страница ") + QString::number(index + 1));
            p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                       doc_.footer->date + QStringLiteral(" · ") + doc_.footer->version);
        }
        return;
    }
    const TitleBlock& b = *doc_.titleBlock;
    const double thick = mm(0.5), thin = mm(0.25);
    const QRectF frame(left_, top_, page_.width() - left_ - right_,
                       page_.height() - top_ - bottom_);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, thick));
    p.drawRect(frame);

    const bool first = index == 0;
    const double h = first ? kFirstBlockMm : kNextBlockMm;
    // The block sits in the frame's lower right corner. Everything below is given in millimetres
    // from the block's top left corner and converted by the helpers.
    const QPointF origin(frame.right() - mm(kBlockWidthMm), frame.bottom() - mm(h));
    auto r = [&](double x, double y, double w, double hh) {
        return QRectF(origin + QPointF(mm(x), mm(y)), QSizeF(mm(w), mm(hh)));
    };
    auto line = [&](double x1, double y1, double x2, double y2, bool bold) {
        p.setPen(QPen(Qt::black, bold ? thick : thin));
        p.drawLine(origin + QPointF(mm(x1), mm(y1)), origin + QPointF(mm(x2), mm(y2)));
    };
    auto text = [&](const QRectF& box, const QString& t, double size, int flags = Qt::AlignCenter,
                    bool bold = false) {
        p.setPen(Qt::black);
        fitted(p, box, t, size, flags, bold, dpi_);
    };
    // The left edges of the six columns and, last, the right edge of the sixth, so that column c
    // is cols[c + 1] - cols[c] wide.
    const double cols[] = {0, 10, 20, 30, 40, 55, 65};
    const char* heads[] = {"Изм.", "Кол.уч.", "Лист", "№ док.", "Подп.", "Дата"};
    // The left part: two rows for changes, the headings, then (first sheet)
    // the people.
    const int leftRows = first ? 8 : 3;
    // Rows are 5 mm high: eight fill the first block's 40 mm, three the later one's 15 mm. The
    // thick line runs under the headings on the first sheet (y = 15) and above them on later ones
    // (y = 10).
    for (int row = 1; row < leftRows; ++row)
        line(0, row * 5, 65, row * 5, row == 3 || (row == 2 && !first));
    for (int c = 1; c < 7; ++c) {
        const double x = cols[c];
        // Below the headings the first two and the middle pairs merge into
        // the role and the name.
        const bool merged = x == 10 || x == 30;
        // On the first sheet the lines at 10 and 30 stop at 15 mm, which leaves boxes of 0–20 for
        // the role and 20–40 for the name.
        line(x, 0, x, first && merged ? 15 : h, true);
    }
    for (int c = 0; c < 6; ++c)
        text(r(cols[c], 10, cols[c + 1] - cols[c], 5), QString::fromUtf8(heads[c]), 7);
    const QString signedDate = b.date;
    if (first) {
        // Five rows of people fit between 15 and 40 mm; further ones are not shown. An empty entry
        // keeps its row, since the place follows from the index.
        for (int i = 0; i < 5 && i < int(b.people.size()); ++i) {
            const auto& [role, name] = b.people[size_t(i)];
            if (role.isEmpty() && name.isEmpty())
                continue;
            const double y = 15 + 5 * i;
            text(r(0, y, 20, 5), role, 7, Qt::AlignLeft | Qt::AlignVCenter);
            text(r(20, y, 20, 5), name, 7, Qt::AlignLeft | Qt::AlignVCenter);
            if (!name.isEmpty())
                text(r(55, y, 10, 5), signedDate, 6);
        }
        // The right part: the code; the object and the document's name; the
        // stage and the sheets; the organisation.
        line(65, 15, 185, 15, true);
        line(135, 15, 135, 40, true);
        line(135, 20, 185, 20, true);
        line(135, 25, 185, 25, true);
        line(150, 15, 150, 25, true);
        line(165, 15, 165, 25, true);
        text(r(65, 0, 120, 15), b.code, 14);
        // Without an object the name stands alone, with no blank line above it.
        text(r(65, 15, 70, 25), b.object.isEmpty() ? b.name : b.object + "\n" + b.name, 11);
        text(r(135, 15, 15, 5), QStringLiteral("Стадия"), 7);
        text(r(150, 15, 15, 5), QStringLiteral("Лист"), 7);
        text(r(165, 15, 20, 5), QStringLiteral("Листов"), 7);
        text(r(135, 20, 15, 5), b.stage, 9);
        text(r(150, 20, 15, 5), QString::number(index + 1), 9);
        text(r(165, 20, 20, 5), QString::number(count), 9);
        text(r(135, 25, 50, 15), b.organisation, 11);
    } else {
        line(175, 0, 175, 15, true);
        line(175, 7, 185, 7, true);
        text(r(65, 0, 110, 15), b.code, 14);
        text(r(175, 0, 10, 7), QStringLiteral("Лист"), 7);
        text(r(175, 7, 10, 8), QString::number(index + 1), 9);
    }
    // The outline comes last, so that its thick stroke covers the ends of the thin lines.
    p.setPen(QPen(Qt::black, thick));
    p.drawRect(r(0, 0, kBlockWidthMm, h));
    p.restore();
}

bool canPaintText()
{
    // False for a plain QCoreApplication, and also when there is no application at all, since the
    // cast of a null pointer gives null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Qt names no author in the file's information; an update appended to the
// file (as PDF allows) gives it a complete one.
QByteArray pdfString(const QString& s)
{
    // A PDF hex string in UTF-16 with its byte order mark: "Ж" becomes <FEFF0416>. Written this
    // way, brackets and backslashes in the text need no escaping.
    QByteArray out("<FEFF");
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + ">";
}

// Must be the last change to the file, as it records absolute byte offsets. Every check comes
// before the first write, so when it returns false `pdf` is unchanged.
bool appendInfo(QByteArray& pdf, const ReportDocument& doc, const QDateTime& created)
{
    static const QRegularExpression trailer(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 turns each byte into one character, so binary data before the trailer cannot upset
    // the match.
    const QString tail = QString::fromLatin1(pdf.right(4096));
    const QRegularExpressionMatch m = trailer.match(tail);
    if (!m.hasMatch())
        return false;
    const QString dict = m.captured(1);
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto size = sizeRe.match(dict), root = rootRe.match(dict);
    if (!size.hasMatch() || !root.hasMatch())
        return false;
    // /Size is one more than the highest object number, so it is the first free one: with /Size 20
    // the new object is 20 and the new /Size 21.
    const int object = size.captured(1).toInt();
    const QString stamp = created.toUTC().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"));
    if (!pdf.endsWith('\n'))
        pdf += '\n';
    // Taken after the newline above and before the object, so that it points at the object's first
    // byte.
    const qint64 offset = pdf.size();
    pdf += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfString(doc.title) +
           "\n/Author " + pdfString(doc.author.isEmpty() ? QStringLiteral("Vindral") : doc.author) +
           "\n/Creator " + pdfString(QStringLiteral("Vindral")) + "\n/Producer " +
           pdfString(QStringLiteral("Vindral")) + "\n/CreationDate (" + stamp.toLatin1() +
           ")\n>>\nendobj\n";
    const qint64 xref = pdf.size();
    // An entry must be exactly 20 bytes, hence the zeros in front of the offset and the space
    // before the newline.
    pdf += "xref\n" + QByteArray::number(object) + " 1\n" +
           QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev leads to the earlier table, through which a reader still finds all the other objects.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " +
           root.captured(1).toLatin1() + "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " +
           m.captured(2).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return true;
}

} // namespace

// Lays out and paints the whole document. `ok` and the page count are set only at the very end, so
// each earlier return leaves its reason in `error`.
Painted paintDocument(const ReportDocument& doc, const QString& programDir,
                      QPagedPaintDevice& device)
{
    Painted out;
    if (!canPaintText()) {
        out.error = QStringLiteral("страницы рисует только программа с графическим выводом");
        return out;
    }
    // No margins on the device, because Pager applies the sheet's own.
    const QPageLayout layout(QPageSize(doc.landscape ? QPageSize::A3 : QPageSize::A4),
                             doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!device.setPageLayout(layout)) {
        // A printer keeps margins of its own; the sheet's size is what matters.
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
    }
    Pager pager(doc, programDir, device);
    for (size_t i = 0; i < doc.paragraphs.size(); ++i) {
        // A line kept with what follows looks past the empty lines between.
        size_t n = i + 1;
        // The search stops at the last paragraph at the latest, so `n` stays a valid index even
        // when only empty lines follow.
        if (doc.paragraphs[i].keepWithNext)
            while (n + 1 < doc.paragraphs.size() && doc.paragraphs[n].text.isEmpty() &&
                   !doc.paragraphs[n].picture && !doc.paragraphs[n].plot &&
                   !doc.paragraphs[n].chart && !doc.paragraphs[n].png && !doc.paragraphs[n].table)
                ++n;
        pager.paragraph(doc.paragraphs[i],
                        n < doc.paragraphs.size() ? &doc.paragraphs[n] : nullptr);
    }
    // Taken before painting starts, so the caller learns of missing pictures even if the device
    // then fails.
    out.missingPictures = pager.missing;
    out.pictureProblems = pager.problems;
    const std::vector<Page> pages = pager.pages();

    QPainter painter;
    if (!painter.begin(&device)) {
        out.error = QStringLiteral("страницы не удалось начать");
        return out;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The painter starts on the first page by itself; only the later ones have to be asked
        // for.
        if (i > 0 && !device.newPage()) {
            out.error = QStringLiteral("новая страница не начата");
            painter.end();
            return out;
        }
        // The printer's origin is its printable area; ours is the sheet's edge.
        painter.resetTransform();
        for (const Op& op : pages[i].ops) {
            // Saved around each op, so that its pen, font or clipping does not reach the next one.
            painter.save();
            op(painter);
            painter.restore();
        }
        painter.save();
        pager.furniture(painter, int(i), int(pages.size()));
        painter.restore();
    }
    painter.end();
    out.ok = true;
    out.pages = int(pages.size());
    return out;
}

Package buildPdf(const ReportDocument& doc, const QString& programDir, const QDateTime& created)
{
    Package package;
    QByteArray bytes;
    {
        // The inner scope ends the writer and the buffer before appendInfo() changes the bytes
        // they write to.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Set before paintDocument(), where Pager reads it once. An A4 sheet is then about 4961
        // units wide.
        writer.setResolution(600);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Vindral"));
        const Painted painted = paintDocument(doc, programDir, writer);
        package.missingPictures = painted.missingPictures;
        package.pictureProblems = painted.pictureProblems;
        // The picture lists are already in the package here, so a failed document still tells
        // which pictures were missing.
        if (!painted.ok) {
            package.error = painted.error;
            return package;
        }
    }
    // On failure the package goes back with an error and without the bytes, though the pages
    // themselves were painted.
    if (!appendInfo(bytes, doc, created)) {
        package.error = QStringLiteral("файл PDF составлен не полностью");
        return package;
    }
    package.bytes = bytes;
    return package;
}

Package buildDocument(Format format, const ReportDocument& doc, const QString& programDir,
                      const QDateTime& created)
{
    // Every format other than Pdf is built as a .docx.
    return format == Format::Pdf ? buildPdf(doc, programDir, created)
                                 : buildDocx(doc, programDir, created);
}

} // namespace vindral::report

/*
 * Turns a ReportDocument into the bytes of a Word package: XML parts written with QXmlStreamWriter
 * and zipped in memory with libzip. buildDocx() drives a Builder, whose document() and header()
 * write the text and, as they meet pictures, record which images are used and under which relation
 * ids. The relation, content-type and media parts are made from those records, so they have to be
 * asked for after the text. A picture that can't be read doesn't stop the work: a line of text
 * takes its place and its name goes into the result. readDocumentPicture() offers the same picture
 * rules, size and substitute text outside the package.
 */
#include "report/docx.h"

#include "files/files.h"
#include "report/drawing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace vindral::report {

namespace {

// These are passed as namespace URIs to the stream writer, which puts the prefix in front of each
// name itself. A word processor compares the URIs character by character, so they are identifiers
// and not addresses to be fetched.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kR =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kWp =
    QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString kA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString kPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString kPackageRels =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kContentTypes =
    QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
// Relation types are this prefix plus a word, as in kRelType + "image". It is built from kR during
// static initialisation, so it must stay below kR in this file.
const QString kRelType = kR + QLatin1Char('/');

// Cyrillic is in this face on every office desktop; LibreOffice substitutes
// its metric twin where the face itself is not installed.
const QString kFont = QStringLiteral("Times New Roman");

// A picture read from disk, embedded as its own bytes.
struct Picture {
    // For PNG, JPEG and GIF these are the file's own bytes, untouched; for other formats they are
    // a PNG made from the decoded image.
    QByteArray bytes;
    // Without the dot; relate() puts it into the part name and contentTypes() declares the type by
    // it, so it must go with contentType.
    QString extension; // of the part in the package
    QString contentType;
    // EMU are the length unit of DrawingML, 914400 to the inch. Both functions that fill a Picture
    // keep the sizes at 1 or more.
    long long cx = 0, cy = 0; // shown size in EMU
};

// Natural size: the pixel count at the file's stated resolution, or at
// 96 pixels per inch when the file states none; no wider and no taller than
// the text. `reason` says why a picture cannot be read.
std::optional<Picture> readPicture(const QString& path, QString* reason)
{
    // The size limit is given to the read itself, and the reason for a failed read is handed on
    // unchanged.
    files::FileRead file = files::readRegularFile(path, kMaxPictureBytes);
    if (!file.ok) {
        *reason = file.reason;
        return std::nullopt;
    }
    Picture p;
    p.bytes = std::move(file.bytes);
    // The buffer reads p.bytes in place, without a copy. The bytes may therefore be replaced only
    // after reader.read() is done, as the PNG conversion below does.
    QBuffer buffer(&p.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the content and not from the file name, and is asked for before read()
    // moves the device on. A PNG file named "a.jpg" is thus embedded as a PNG with the matching
    // content type.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    // The image is decoded even when its original bytes are embedded: this proves that the file is
    // a picture and gives the pixel size and resolution needed below.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        *reason = QStringLiteral("это не рисунок или он поврежден");
        return std::nullopt;
    }

    if (format == "png") {
        p.extension = "png";
        p.contentType = "image/png";
    } else if (format == "jpeg" || format == "jpg") {
        p.extension = "jpeg";
        p.contentType = "image/jpeg";
    } else if (format == "gif") {
        p.extension = "gif";
        p.contentType = "image/gif";
    } else {
        // Word processors read these three for certain; anything else goes in
        // as PNG.
        QByteArray png;
        // The conversion writes into a separate array, so p.bytes keeps its content until the save
        // has succeeded.
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.save(&out, "PNG")) {
            *reason = QStringLiteral("рисунок не удалось преобразовать в PNG");
            return std::nullopt;
        }
        p.bytes = png;
        p.extension = "png";
        p.contentType = "image/png";
    }

    // A fresh QImage carries Qt's default resolution, and a decoded image keeps that value when
    // its file states none. Equality with it is therefore taken as "not stated".
    const int unstated = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    auto dpi = [unstated](int dotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == unstated)
            return 96.0;
        // Dots per metre to dots per inch: 11811 × 0.0254 gives 299.9994, that is 300 dpi.
        return dotsPerMeter * 0.0254;
    };
    // Pixels divided by dots per inch are inches. With no stated resolution, 800 pixels are 800 /
    // 96 = 8.33 inches, or 7620000 EMU before the fit to the page. The two axes are worked out
    // apart, as a file may state different resolutions for them.
    double cx = image.width() * kEmuPerInch / dpi(image.dotsPerMeterX());
    double cy = image.height() * kEmuPerInch / dpi(image.dotsPerMeterY());
    // One factor serves both sides, so the proportions stay; the 1.0 in the list keeps a small
    // picture from being enlarged.
    const double fit = std::min({1.0, double(kTextWidthEmu) / cx, double(kTextHeightEmu) / cy});
    // A very thin picture that is scaled down could be cut to 0 here, so at least one unit is
    // kept.
    p.cx = std::max(static_cast<long long>(cx * fit), 1LL);
    p.cy = std::max(static_cast<long long>(cy * fit), 1LL);
    return p;
}

// A picture the report drew: PNG bytes that state their resolution.
std::optional<Picture> drawnPicture(const QByteArray& png)
{
    // No bytes means that nothing was drawn; the caller then writes a line of text instead.
    if (png.isEmpty())
        return std::nullopt;
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull() || image.dotsPerMeterX() <= 0 || image.dotsPerMeterY() <= 0)
        return std::nullopt;
    Picture p;
    p.bytes = png;
    p.extension = "png";
    p.contentType = "image/png";
    // Whole dots per inch: a PNG keeps its resolution as dots per metre.
    const long long dpiX = std::max(1LL, qRound64(image.dotsPerMeterX() * 0.0254));
    const long long dpiY = std::max(1LL, qRound64(image.dotsPerMeterY() * 0.0254));
    // 7874 dots per metre × 0.0254 is 199.9996, rounded to 200, so a side of 1600 pixels is
    // exactly 8 inches, 7315200 EMU. Unlike readPicture() there is no fit to the text area: a
    // drawn picture keeps the size its resolution gives.
    p.cx = std::max(1LL, image.width() * kEmuPerInch / dpiX);
    p.cy = std::max(1LL, image.height() * kEmuPerInch / dpiY);
    return p;
}

// Pictures are files directly in a folder of the program folder
// ("jpg/<file>"), named as the catalog's picture names must be; a name that
// could reach anywhere else is not read.
std::optional<QString> resolvePicture(const QString& programDir, const QString& name)
{
    // The first slash splits "jpg/a.jpg" into "jpg" and "a.jpg". A name with no slash gives -1 and
    // one that begins with a slash gives 0, and both are refused. What follows the first slash is
    // checked as one file name, further slashes included.
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash <= 0 || QDir::isAbsolutePath(name))
        return std::nullopt;
    const QString folder = name.left(slash);
    const QString file = name.mid(slash + 1);
    if (!files::isPictureFileName(folder) || !files::isPictureFileName(file))
        return std::nullopt;
    return QDir(programDir).filePath(name);
}

// Characters XML 1.0 cannot carry are dropped (a typed title may hold any).
QString xmlSafe(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond U+FFFF is two surrogates, each of which would fail the range test
        // below, so a proper pair is copied here as a whole: U+1F600 passes as D83D DE00. A half
        // without its partner falls through to the test and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        // Of the control characters below 0x20 just tab, line feed and carriage return pass;
        // text() later turns these three into elements. The upper range ends at 0xFFFD, which
        // leaves out 0xFFFE and 0xFFFF.
        const bool ok = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                        (u >= 0xE000 && u <= 0xFFFD);
        if (ok)
            out += c;
    }
    return out;
}

// The line that stands in a picture's place when its file cannot be read.
QString missingPictureText(const QString& picture, bool fileExists)
{
    return (fileExists ? QStringLiteral("Рисунок не читается: ")
                       : QStringLiteral("Рисунок не найден: ")) +
           picture;
}

// One use of a picture by one part. The same picture shown in the body and in the header has two
// of these, with a common partName.
struct Media {
    QString partName;   // "media/image1.jpeg"
    QString relationId; // in the part that shows it
    // Not owned; it points into the Builder's lists, and the pointer itself is what relate()
    // compares to recognise a picture.
    const Picture* picture = nullptr;
};

// Holds what the parts of one package must agree on: part names, relation ids and drawing ids. The
// state only grows, so an instance serves one package; writing the body twice with it would draw
// the trajectories and charts again and add them as further media. It keeps a reference to the
// document, which must outlive it.
class Builder {
public:
    Builder(const ReportDocument& doc, QString programDir)
        : doc_(doc), programDir_(std::move(programDir))
    {
    }

    QByteArray document();
    // Meant for a document with a headerPicture and no title block; it fills the list that
    // headerRels() writes out.
    QByteArray header();
    // Reads doc_.footer without a check, so the caller must have made sure that it is set.
    QByteArray footer();
    // A framed document: the frame in the header, the title block (full on
    // the first sheet, short on the others) in the footer.
    QByteArray frameHeader();
    // Reads doc_.titleBlock without a check. true gives the full form, false the short one.
    QByteArray blockFooter(bool first);
    QByteArray documentRels();
    QByteArray headerRels();
    QByteArray contentTypes();
    QByteArray packageRels();
    QByteArray styles();
    QByteArray core(const QDateTime& created);

    // Media parts in the order they were first used: {part name, bytes}.
    std::vector<std::pair<QString, QByteArray>> mediaParts() const;
    // The document names of unreadable pictures, each once however often it is used.
    QStringList missing() const { return missing_; }
    // The same failures in the same order as missing(), each as "name: reason".
    QStringList problems() const { return problems_; }

private:
    // The picture of a document name, read once; null when it cannot be read.
    const Picture* picture(const QString& name);
    // The relation of a picture from the body or the header.
    QString relate(std::vector<Media>& rels, const Picture* p);

    void paragraph(QXmlStreamWriter& x, const ReportParagraph& p, std::vector<Media>& rels);
    void table(QXmlStreamWriter& x, const ReportTable& t, std::vector<Media>& rels);
    // The drawing of a paragraph that holds the trajectory or the chart.
    const Picture* drawn(const ReportParagraph& p);
    void field(QXmlStreamWriter& x, const ReportParagraph& format, const QString& instruction,
               const QString& shown);
    void runProperties(QXmlStreamWriter& x, const ReportParagraph& p);
    void text(QXmlStreamWriter& x, const QString& text);
    void drawing(QXmlStreamWriter& x, const Picture& p, const QString& relationId,
                 const QString& name);
    void relationships(QXmlStreamWriter& x, const std::vector<Media>& rels,
                       const std::vector<std::pair<QString, QString>>& others);

    const ReportDocument& doc_;
    QString programDir_;
    // Failed reads stay here too, as an empty optional, so a bad name is tried and reported once.
    // It is a list because pointers to its elements are handed out and must survive later
    // additions.
    std::list<std::pair<QString, std::optional<Picture>>> pictures_; // by document name
    // A list for the same reason as pictures_: its elements are pointed to from the media records.
    std::list<Picture> drawn_;                                       // pictures drawn here
    // In order of first use across all parts; the position gives the number in "media/imageN".
    std::vector<std::pair<const Picture*, QString>> mediaNames_;     // picture → part name
    // Kept apart because a relation id counts only within the part that uses it: rId10 of the body
    // and rId10 of the header may be different pictures.
    std::vector<Media> bodyRels_, headerRels_;
    QStringList missing_, problems_;
    // The last id given to a drawing, shared by body and header so that their ids don't collide.
    int drawingId_ = 0;
};

// Answers from pictures_ when the name has been seen before, else resolves and reads it. The
// returned pointer stays valid as long as the Builder, and its identity lets relate() embed a
// repeated picture once.
const Picture* Builder::picture(const QString& name)
{
    for (const auto& [n, p] : pictures_)
        if (n == name)
            return p ? &*p : nullptr;
    std::optional<Picture> p;
    // This reason stands when resolvePicture() refuses the name; readPicture() replaces it when
    // the file itself is the trouble.
    QString reason = QStringLiteral("имя рисунка недопустимо");
    const auto path = resolvePicture(programDir_, name);
    if (path)
        p = readPicture(*path, &reason);
    if (!p) {
        missing_ << name;
        problems_ << name + QStringLiteral(": ") + reason;
    }
    pictures_.emplace_back(name, std::move(p));
    return pictures_.back().second ? &*pictures_.back().second : nullptr;
}

// Draws at once and stores the result, without looking for an equal earlier one, so each call that
// succeeds adds a picture of its own. A failure returns null and isn't entered in missing_ or
// problems_; paragraph() writes a line of text for it.
const Picture* Builder::drawn(const ReportParagraph& p)
{
    // The trajectory at the size of the scheme picture it goes with.
    QByteArray png;
    // The order plot, chart, png decides when several are set. paragraph() chooses the picture's
    // name and the substitute text in the same order, so change both together.
    if (p.plot)
        png = plotPng(*p.plot, QSizeF(289, 193));
    else if (p.chart)
        png = chartPng(*p.chart);
    else if (p.png)
        png = *p.png;
    std::optional<Picture> pic = drawnPicture(png);
    if (!pic)
        return nullptr;
    drawn_.push_back(std::move(*pic));
    return &drawn_.back();
}

// Gives the id under which the part owning `rels` refers to the picture, and creates what is
// missing: first the id in that part, then the part name in the package. For example, the body's
// first picture becomes media/image1 with rId10; if the header shows it as well, it keeps
// media/image1 and gets the header's own rId10.
QString Builder::relate(std::vector<Media>& rels, const Picture* p)
{
    for (const Media& m : rels)
        if (m.picture == p)
            return m.relationId;
    QString partName;
    for (const auto& [pic, n] : mediaNames_)
        if (pic == p)
            partName = n;
    // The picture is new to the whole package, so it gets the next number, counted from 1.
    if (partName.isEmpty()) {
        partName = QStringLiteral("media/image") + QString::number(mediaNames_.size() + 1) +
                   QLatin1Char('.') + p->extension;
        mediaNames_.emplace_back(p, partName);
    }
    // rId1 … rId9 are kept for the fixed relations.
    Media m{partName, QStringLiteral("rId%1").arg(rels.size() + 10), p};
    // Ids follow from the length of the list, so entries may be added but not removed or moved.
    rels.push_back(m);
    return m.relationId;
}

std::vector<std::pair<QString, QByteArray>> Builder::mediaParts() const
{
    std::vector<std::pair<QString, QByteArray>> out;
    // Relations name the media relative to the "word" folder, while the package needs the full
    // path: "media/image1.png" becomes "word/media/image1.png".
    for (const auto& [pic, name] : mediaNames_)
        out.emplace_back(QStringLiteral("word/") + name, pic->bytes);
    return out;
}

// In the order the format's schema gives them: word processors that check
// it refuse a document whose run properties stand otherwise.
void Builder::runProperties(QXmlStreamWriter& x, const ReportParagraph& p)
{
    // Used for runs and for paragraph marks alike. Attributes written after writeEmptyElement()
    // still belong to that element, until the next element is begun.
    x.writeStartElement(kW, "rPr");
    if (p.bold) {
        x.writeEmptyElement(kW, "b");
        // The "Cs" twins hold the same property for complex scripts, which Word formats
        // separately.
        x.writeEmptyElement(kW, "bCs");
    }
    // Word counts font sizes in half points, so 14 points are written as "28". A size of 0 or less
    // is raised to 1 point, written "2".
    const QString halfPoints = QString::number(std::max(1, p.size) * 2);
    x.writeEmptyElement(kW, "sz");
    x.writeAttribute(kW, "val", halfPoints);
    x.writeEmptyElement(kW, "szCs");
    x.writeAttribute(kW, "val", halfPoints);
    if (p.underline) {
        x.writeEmptyElement(kW, "u");
        x.writeAttribute(kW, "val", "single");
    }
    x.writeEndElement();
}

// Line breaks inside a text stay in its paragraph.
void Builder::text(QXmlStreamWriter& x, const QString& text)
{
    // Ordinary characters gather here and go out as one text element when a break, a tab or the
    // end of the text is reached. "a\r\nb" becomes the text "a", one break and the text "b". The
    // caller must have opened a run, since these elements stand directly in it.
    QString pending;
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        x.writeStartElement(kW, "t");
        // Without this a word processor may drop blanks at the ends of the text, such as the one
        // after "Страница ".
        x.writeAttribute("xml:space", "preserve");
        x.writeCharacters(pending);
        x.writeEndElement();
        pending.clear();
    };
    const QString safe = xmlSafe(text);
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const QChar c = safe[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            flush();
            x.writeEmptyElement(kW, "br");
            // The pair \r\n is one line break, so its second character is skipped; a lone \r or \n
            // counts as one too.
            if (c == QLatin1Char('\r') && i + 1 < safe.size() && safe[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\t')) {
            flush();
            x.writeEmptyElement(kW, "tab");
        } else {
            pending += c;
        }
    }
    flush();
}

// Writes the picture in line with the text, inside a run that the caller has opened. relationId
// must come from the relation list of the part being written, as it is looked up there.
void Builder::drawing(QXmlStreamWriter& x, const Picture& p, const QString& relationId,
                      const QString& name)
{
    // Drawing ids should be unique in a document. frameHeader() uses the fixed id 10001 for its
    // frame, outside this count.
    const int id = ++drawingId_;
    const QString cx = QString::number(p.cx), cy = QString::number(p.cy);
    // The folder is left out: "jpg/Shema_B.jpg" is shown as "Shema_B.jpg".
    const QString shownName = xmlSafe(QFileInfo(name).fileName());
    x.writeStartElement(kW, "drawing");
    x.writeStartElement(kWp, "inline");
    for (const char* d : {"distT", "distB", "distL", "distR"})
        x.writeAttribute(d, "0");
    // The room the picture takes in the line. The same two values are written again in the shape's
    // own size below, and the two must agree or the picture is laid out in one size and described
    // in another.
    x.writeEmptyElement(kWp, "extent");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEmptyElement(kWp, "docPr");
    x.writeAttribute("id", QString::number(id));
    x.writeAttribute("name", shownName);
    x.writeStartElement(kWp, "cNvGraphicFramePr");
    x.writeEmptyElement(kA, "graphicFrameLocks");
    x.writeAttribute("noChangeAspect", "1");
    x.writeEndElement();
    x.writeStartElement(kA, "graphic");
    x.writeStartElement(kA, "graphicData");
    x.writeAttribute("uri", kPic);
    x.writeStartElement(kPic, "pic");
    x.writeStartElement(kPic, "nvPicPr");
    x.writeEmptyElement(kPic, "cNvPr");
    x.writeAttribute("id", QString::number(id));
    x.writeAttribute("name", shownName);
    x.writeEmptyElement(kPic, "cNvPicPr");
    x.writeEndElement(); // nvPicPr
    x.writeStartElement(kPic, "blipFill");
    x.writeEmptyElement(kA, "blip");
    // The link to the image data: the id leads through the part's relations to the media file.
    x.writeAttribute(kR, "embed", relationId);
    x.writeStartElement(kA, "stretch");
    x.writeEmptyElement(kA, "fillRect");
    x.writeEndElement(); // stretch
    x.writeEndElement(); // blipFill
    x.writeStartElement(kPic, "spPr");
    x.writeStartElement(kA, "xfrm");
    x.writeEmptyElement(kA, "off");
    x.writeAttribute("x", "0");
    x.writeAttribute("y", "0");
    x.writeEmptyElement(kA, "ext");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEndElement(); // xfrm
    x.writeStartElement(kA, "prstGeom");
    x.writeAttribute("prst", "rect");
    x.writeEmptyElement(kA, "avLst");
    x.writeEndElement(); // prstGeom
    x.writeEndElement(); // spPr
    x.writeEndElement(); // pic
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // inline
    x.writeEndElement(); // drawing
}

// Writes one paragraph, or the table standing in its place. Pictures met on the way are entered in
// `rels`, so the list passed in must be the one of the part being written. Table cells come back
// through here as well.
void Builder::paragraph(QXmlStreamWriter& x, const ReportParagraph& p, std::vector<Media>& rels)
{
    if (p.table) {
        // A table has no page-break property of its own, so a paragraph before it carries the
        // break. The copy has its table removed, which sends the nested call down the ordinary
        // branch and ends the recursion.
        if (p.pageBreakBefore) {
            ReportParagraph breaking = p;
            breaking.table.reset();
            breaking.text.clear();
            breaking.picture.reset();
            paragraph(x, breaking, rels);
        }
        table(x, *p.table, rels);
        return;
    }
    x.writeStartElement(kW, "p");
    x.writeStartElement(kW, "pPr");
    // Level 1 is the one level with a style behind it, defined in styles(); other values leave the
    // paragraph in the default style.
    if (p.heading == 1) {
        x.writeEmptyElement(kW, "pStyle");
        x.writeAttribute(kW, "val", "Heading1");
    }
    if (p.pageBreakBefore)
        x.writeEmptyElement(kW, "pageBreakBefore");
    if (p.keepWithNext)
        x.writeEmptyElement(kW, "keepNext");
    // Left is the default of the format, so nothing is written for it.
    if (p.align == ReportAlign::Center) {
        x.writeEmptyElement(kW, "jc");
        x.writeAttribute(kW, "val", "center");
    }
    // The paragraph mark carries the format too, so an empty paragraph
    // keeps the height of its size.
    runProperties(x, p);
    x.writeEndElement(); // pPr

    // Picture, drawing and text share one run, in this order, so a text given together with a
    // picture follows it on the same line.
    x.writeStartElement(kW, "r");
    runProperties(x, p);
    if (p.picture) {
        const Picture* pic = picture(*p.picture);
        if (pic) {
            drawing(x, *pic, relate(rels, pic), *p.picture);
        } else {
            // picture() has already recorded the failure; the path is resolved again just to
            // choose the wording. A file that exists is called unreadable, while a missing file or
            // a refused name is called not found.
            const auto path = resolvePicture(programDir_, *p.picture);
            text(x, missingPictureText(*p.picture, path && QFileInfo::exists(*path)));
        }
    }
    if (p.plot || p.chart || p.png) {
        if (const Picture* pic = drawn(p))
            drawing(x, *pic, relate(rels, pic),
                    p.plot    ? "trajectory.png"
                    : p.chart ? "levels.png"
                              : "selection-charts.png");
        else
            text(x, p.plot ? QStringLiteral("Рисунок траектории струи не построен.")
                    : p.chart ? QStringLiteral("Диаграмма уровней не построена.")
                              : QStringLiteral("Диаграммы подбора не построены."));
    }
    if (!p.text.isEmpty())
        text(x, p.text);
    x.writeEndElement(); // r
    x.writeEndElement(); // p
}

// The column widths rule the whole table: their sum is its width, and the grid and each cell
// repeat them. Widths of 1440 and 2880 twips give a table of 4320 twips, 3 inches.
void Builder::table(QXmlStreamWriter& x, const ReportTable& t, std::vector<Media>& rels)
{
    int total = 0;
    for (int w : t.columnWidths)
        total += w;
    x.writeStartElement(kW, "tbl");
    x.writeStartElement(kW, "tblPr");
    x.writeEmptyElement(kW, "tblW");
    x.writeAttribute(kW, "w", QString::number(total));
    // "dxa" is the format's word for twentieths of a point, the twips in which columnWidths is
    // given.
    x.writeAttribute(kW, "type", "dxa");
    x.writeStartElement(kW, "tblBorders");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        x.writeEmptyElement(kW, side);
        x.writeAttribute(kW, "val", "single");
        // Border widths are in eighths of a point, so 4 is a line of half a point.
        x.writeAttribute(kW, "sz", "4");
        x.writeAttribute(kW, "space", "0");
        x.writeAttribute(kW, "color", "000000");
    }
    x.writeEndElement(); // tblBorders
    x.writeEmptyElement(kW, "tblLayout");
    // With the fixed layout the given widths hold; otherwise the word processor could widen
    // columns to suit their text.
    x.writeAttribute(kW, "type", "fixed");
    x.writeStartElement(kW, "tblCellMar");
    for (const char* side : {"left", "right"}) {
        x.writeEmptyElement(kW, side);
        // 57 twips are about 1 mm, the gap between the text and the side borders.
        x.writeAttribute(kW, "w", "57");
        x.writeAttribute(kW, "type", "dxa");
    }
    x.writeEndElement(); // tblCellMar
    x.writeEndElement(); // tblPr
    x.writeStartElement(kW, "tblGrid");
    for (int w : t.columnWidths) {
        x.writeEmptyElement(kW, "gridCol");
        x.writeAttribute(kW, "w", QString::number(w));
    }
    x.writeEndElement(); // tblGrid

    const int columns = int(t.columnWidths.size());
    for (int r = 0; r < int(t.rows.size()); ++r) {
        // The header rows are the first ones without a gap, which a word processor needs in order
        // to repeat them on the following pages.
        const bool header = r < t.headerRows;
        x.writeStartElement(kW, "tr");
        x.writeStartElement(kW, "trPr");
        // A row that doesn't fit moves to the next page as a whole instead of being cut in two.
        x.writeEmptyElement(kW, "cantSplit");
        if (header)
            x.writeEmptyElement(kW, "tblHeader");
        x.writeEndElement(); // trPr
        // The count comes from the widths and not from the row: a short row is filled up with
        // empty cells, and texts beyond the last column aren't written.
        for (int c = 0; c < columns; ++c) {
            x.writeStartElement(kW, "tc");
            x.writeStartElement(kW, "tcPr");
            x.writeEmptyElement(kW, "tcW");
            x.writeAttribute(kW, "w", QString::number(t.columnWidths[c]));
            x.writeAttribute(kW, "type", "dxa");
            if (header) {
                x.writeEmptyElement(kW, "vAlign");
                x.writeAttribute(kW, "val", "center");
            }
            x.writeEndElement(); // tcPr
            ReportParagraph cell;
            cell.text = c < int(t.rows[r].size()) ? t.rows[r][c] : QString();
            cell.size = t.size;
            const bool centered =
                std::find(t.centered.begin(), t.centered.end(), c) != t.centered.end();
            cell.bold = header && t.boldHeader;
            cell.align = header || centered ? ReportAlign::Center : ReportAlign::Left;
            // The cell goes through paragraph() even when its text is empty, because each table
            // cell must hold at least one paragraph.
            paragraph(x, cell, rels);
            x.writeEndElement(); // tc
        }
        x.writeEndElement(); // tr
    }
    x.writeEndElement(); // tbl
}

// A field the word processor works out as it lays out the page, with the
// text shown until it does.
void Builder::field(QXmlStreamWriter& x, const ReportParagraph& format, const QString& instruction,
                    const QString& shown)
{
    // A complex field is a sequence of runs: begin, the instruction, separate, the text shown
    // meanwhile, end. The markers must come in this order, and each run carries the same format so
    // that the worked-out value looks like the text around it.
    auto fieldChar = [&](const char* type) {
        x.writeStartElement(kW, "r");
        runProperties(x, format);
        x.writeEmptyElement(kW, "fldChar");
        x.writeAttribute(kW, "fldCharType", type);
        x.writeEndElement();
    };
    fieldChar("begin");
    x.writeStartElement(kW, "r");
    runProperties(x, format);
    x.writeStartElement(kW, "instrText");
    // Keeps the blanks around an instruction such as " PAGE ".
    x.writeAttribute("xml:space", "preserve");
    x.writeCharacters(instruction);
    x.writeEndElement();
    x.writeEndElement();
    fieldChar("separate");
    x.writeStartElement(kW, "r");
    runProperties(x, format);
    text(x, shown);
    x.writeEndElement();
    fieldChar("end");
}

// Begins each XML part the same way, declared as standalone. Automatic formatting stays off so
// that no line breaks or indents are added between the elements.
void startPart(QXmlStreamWriter& x)
{
    x.setAutoFormatting(false);
    x.writeStartDocument(QStringLiteral("1.0"), true);
}

// To be called before the first element: the declarations then stand on the root element and hold
// for the whole part. Without them the writer would make up prefixes of its own.
void writeWordNamespaces(QXmlStreamWriter& x)
{
    x.writeNamespace(kW, "w");
    x.writeNamespace(kR, "r");
    x.writeNamespace(kWp, "wp");
    x.writeNamespace(kA, "a");
    x.writeNamespace(kPic, "pic");
}

// Writes the body and then the section properties with the page size, margins and references to
// header and footer. Its side effect matters as much as its result: bodyRels_ and the media names
// are filled here.
QByteArray Builder::document()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    writeWordNamespaces(x);
    x.writeStartElement(kW, "document");
    x.writeStartElement(kW, "body");
    for (const ReportParagraph& p : doc_.paragraphs)
        paragraph(x, p, bodyRels_);
    // A word processor wants a paragraph after a table that ends the body.
    if (!doc_.paragraphs.empty() && doc_.paragraphs.back().table)
        paragraph(x, ReportParagraph{}, bodyRels_);

    x.writeStartElement(kW, "sectPr");
    const bool framed = doc_.titleBlock.has_value();
    if (framed) {
        const std::pair<const char*, const char*> refs[] = {{"headerReference", "default"},
                                                            {"headerReference", "first"},
                                                            {"footerReference", "default"},
                                                            {"footerReference", "first"}};
        // Numbering starts at rId2, since rId1 is the style part. So rId2 and rId3 are the headers
        // for ordinary and first sheets, rId4 and rId5 the footers; documentRels() must list its
        // targets in this same order.
        int id = 1;
        for (const auto& [what, type] : refs) {
            x.writeEmptyElement(kW, what);
            x.writeAttribute(kW, "type", type);
            x.writeAttribute(kR, "id", QStringLiteral("rId%1").arg(++id));
        }
    }
    if (!framed && !doc_.headerPicture.isEmpty()) {
        x.writeEmptyElement(kW, "headerReference");
        x.writeAttribute(kW, "type", "default");
        x.writeAttribute(kR, "id", "rId2");
    }
    if (!framed && doc_.footer) {
        x.writeEmptyElement(kW, "footerReference");
        x.writeAttribute(kW, "type", "default");
        // Ids of the fixed relations follow from their position, so the footer moves up to rId2
        // when there is no header picture. This has to match the conditions in documentRels().
        x.writeAttribute(kR, "id", doc_.headerPicture.isEmpty() ? "rId2" : "rId3");
    }
    x.writeEmptyElement(kW, "pgSz");
    if (doc_.landscape) {
        // For a sheet lying on its side the width is the long edge; the orientation attribute
        // doesn't swap the two values by itself.
        x.writeAttribute(kW, "w", QString::number(kA3LongTwips));
        x.writeAttribute(kW, "h", QString::number(kA3ShortTwips));
        x.writeAttribute(kW, "orient", "landscape");
    } else {
        x.writeAttribute(kW, "w", QString::number(kPageWidthTwips));
        x.writeAttribute(kW, "h", QString::number(kPageHeightTwips));
    }
    x.writeEmptyElement(kW, "pgMar");
    if (framed) {
        // The text inside the frame; the footer that holds the title block
        // stands on the frame's bottom line and pushes the text up by its
        // height, so that no row runs under it.
        const QString m = QString::number(kLandscapeMarginTwips);
        const int left = kLandscapeMarginLeftTwips; // 20 mm on either sheet
        x.writeAttribute(kW, "top", m);
        x.writeAttribute(kW, "right", m);
        x.writeAttribute(kW, "bottom", QString::number(kLandscapeMarginTwips + 15 * 1440 / 25.4));
        x.writeAttribute(kW, "left", QString::number(left));
        x.writeAttribute(kW, "header", m);
        x.writeAttribute(kW, "footer", m);
    } else if (doc_.landscape) {
        const QString m = QString::number(kLandscapeMarginTwips);
        x.writeAttribute(kW, "top", m);
        x.writeAttribute(kW, "right", m);
        // The doubled bottom margin leaves room for the footer, which starts one single margin
        // above the edge of the sheet.
        x.writeAttribute(kW, "bottom", QString::number(2 * kLandscapeMarginTwips));
        x.writeAttribute(kW, "left", QString::number(kLandscapeMarginLeftTwips));
        x.writeAttribute(kW, "header", m);
        x.writeAttribute(kW, "footer", m);
    } else {
        x.writeAttribute(kW, "top", QString::number(kMarginTopTwips));
        x.writeAttribute(kW, "right", QString::number(kMarginRightTwips));
        x.writeAttribute(kW, "bottom", QString::number(kMarginBottomTwips));
        x.writeAttribute(kW, "left", QString::number(kMarginLeftTwips));
        // 709 twips are about 12.5 mm, the distance of header and footer from the edge of the
        // sheet.
        x.writeAttribute(kW, "header", "709");
        x.writeAttribute(kW, "footer", "709");
    }
    x.writeAttribute(kW, "gutter", "0");
    // Switches on the separate first sheet. Without it the "first" references are ignored and the
    // short title block would stand on the opening sheet too.
    if (framed)
        x.writeEmptyElement(kW, "titlePg");
    x.writeEndElement(); // sectPr

    x.writeEndElement(); // body
    x.writeEndElement(); // document
    x.writeEndDocument();
    return out;
}

// One centred paragraph that shows the picture. If it can't be read, paragraph() puts the
// substitute line here in the small size set below.
QByteArray Builder::header()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    writeWordNamespaces(x);
    x.writeStartElement(kW, "hdr");
    ReportParagraph p;
    p.picture = doc_.headerPicture;
    p.align = ReportAlign::Center;
    p.size = 10;
    paragraph(x, p, headerRels_);
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

QByteArray Builder::footer()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    writeWordNamespaces(x);
    x.writeStartElement(kW, "ftr");
    ReportParagraph format;
    format.size = 10;
    x.writeStartElement(kW, "p");
    x.writeStartElement(kW, "pPr");
    x.writeEmptyElement(kW, "pStyle");
    x.writeAttribute(kW, "val", "Footer");
    // The page number at the left, the date and version at the right margin.
    x.writeStartElement(kW, "tabs");
    // A right-aligned stop at the full width of the text: what follows the tab character ends at
    // the right margin. The position is counted from the left margin, hence the page width less
    // both margins.
    x.writeEmptyElement(kW, "tab");
    x.writeAttribute(kW, "val", "right");
    x.writeAttribute(kW, "pos",
                     QString::number(doc_.landscape
                                         ? kLandscapeTextWidthTwips
                                         : kPageWidthTwips - kMarginLeftTwips - kMarginRightTwips));
    x.writeEndElement(); // tabs
    runProperties(x, format);
    x.writeEndElement(); // pPr
    auto run = [&](const QString& t) {
        x.writeStartElement(kW, "r");
        runProperties(x, format);
        text(x, t);
        x.writeEndElement();
    };
    run(QStringLiteral("Страница "));
    field(x, format, QStringLiteral(" PAGE "), QStringLiteral("1"));
    // The leading tab character becomes a tab element in text() and jumps to the stop set above.
    run(QStringLiteral("\t") + doc_.footer->date + QStringLiteral(" · ") + doc_.footer->version);
    x.writeEndElement(); // p
    x.writeEndElement(); // ftr
    x.writeEndDocument();
    return out;
}

namespace {

// The namespace of Word's own drawn shapes; frameHeader() is its one user and declares it there in
// addition to the common ones.
const QString kWps =
    QStringLiteral("http://schemas.microsoft.com/office/word/2010/wordprocessingShape");
// 36000 × 25.4 = 914400, the same unit as the EMU per inch.
constexpr long long kEmuPerMm = 36000;

// Millimetres to the nearest twip: 5 mm are 283.46, so 283. Rounding column by column still adds
// up here: both grids of the title block come to 10488 twips, the same as 185 mm converted at
// once.
int mmTwips(double mm)
{
    return int(std::lround(mm * 1440 / 25.4));
}

// A paragraph of (next to) no height: the one a header or a footer must end with.
void hairParagraph(QXmlStreamWriter& x)
{
    x.writeStartElement(kW, "p");
    x.writeStartElement(kW, "pPr");
    x.writeEmptyElement(kW, "spacing");
    x.writeAttribute(kW, "before", "0");
    x.writeAttribute(kW, "after", "0");
    // An exact line height of 20 twips is 1 point, and the font size of 2 half points below is 1
    // point as well.
    x.writeAttribute(kW, "line", "20");
    x.writeAttribute(kW, "lineRule", "exact");
    x.writeStartElement(kW, "rPr");
    x.writeEmptyElement(kW, "sz");
    x.writeAttribute(kW, "val", "2");
    x.writeEndElement();
    x.writeEndElement(); // pPr
    x.writeEndElement(); // p
}

} // namespace

// Draws the sheet's frame as a rectangle anchored to the page, so it repeats with the header on
// each sheet and doesn't move with the text. It refers to no media, so the part needs no
// relations, and one result can serve both header parts.
QByteArray Builder::frameHeader()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    writeWordNamespaces(x);
    x.writeNamespace(kWps, "wps");
    x.writeStartElement(kW, "hdr");
    x.writeStartElement(kW, "p");
    x.writeStartElement(kW, "pPr");
    x.writeEmptyElement(kW, "spacing");
    x.writeAttribute(kW, "after", "0");
    // The paragraph that holds the anchor is 1 point high, so the header takes practically no room
    // from the text.
    x.writeAttribute(kW, "line", "20");
    x.writeAttribute(kW, "lineRule", "exact");
    x.writeEndElement(); // pPr
    x.writeStartElement(kW, "r");
    x.writeStartElement(kW, "drawing");
    x.writeStartElement(kWp, "anchor");
    for (const char* d : {"distT", "distB", "distL", "distR"})
        x.writeAttribute(d, "0");
    x.writeAttribute("simplePos", "0");
    x.writeAttribute("relativeHeight", "1");
    // Behind the text, so that the frame doesn't cover what is written inside it.
    x.writeAttribute("behindDoc", "1");
    x.writeAttribute("locked", "1");
    x.writeAttribute("layoutInCell", "1");
    x.writeAttribute("allowOverlap", "1");
    x.writeEmptyElement(kWp, "simplePos");
    x.writeAttribute("x", "0");
    x.writeAttribute("y", "0");
    // Sheet sizes in millimetres: A3 lying on its side, or A4 upright.
    const double pageW = doc_.landscape ? 420 : 210, pageH = doc_.landscape ? 297 : 297.0;
    const double left = 20, edge = 5;
    // The frame leaves 20 mm at the left and 5 mm on the other sides. On A4 that is 210 - 25 = 185
    // mm, or 6660000 EMU, exactly the width of the title block; on A3 it is 395 mm.
    const QString cx = QString::number(qRound64((pageW - left - edge) * kEmuPerMm));
    const QString cy = QString::number(qRound64((pageH - 2 * edge) * kEmuPerMm));
    x.writeStartElement(kWp, "positionH");
    x.writeAttribute("relativeFrom", "page");
    x.writeTextElement(kWp, "posOffset", QString::number(qRound64(left * kEmuPerMm)));
    x.writeEndElement();
    x.writeStartElement(kWp, "positionV");
    x.writeAttribute("relativeFrom", "page");
    x.writeTextElement(kWp, "posOffset", QString::number(qRound64(edge * kEmuPerMm)));
    x.writeEndElement();
    x.writeEmptyElement(kWp, "extent");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEmptyElement(kWp, "effectExtent");
    for (const char* e : {"l", "t", "r", "b"})
        x.writeAttribute(e, "0");
    x.writeEmptyElement(kWp, "wrapNone");
    x.writeEmptyElement(kWp, "docPr");
    x.writeAttribute("id", "10001");
    x.writeAttribute("name", "Рамка");
    x.writeEmptyElement(kWp, "cNvGraphicFramePr");
    x.writeStartElement(kA, "graphic");
    x.writeStartElement(kA, "graphicData");
    x.writeAttribute("uri", kWps);
    x.writeStartElement(kWps, "wsp");
    x.writeEmptyElement(kWps, "cNvSpPr");
    x.writeStartElement(kWps, "spPr");
    x.writeStartElement(kA, "xfrm");
    x.writeEmptyElement(kA, "off");
    x.writeAttribute("x", "0");
    x.writeAttribute("y", "0");
    x.writeEmptyElement(kA, "ext");
    x.writeAttribute("cx", cx);
    x.writeAttribute("cy", cy);
    x.writeEndElement(); // xfrm
    x.writeStartElement(kA, "prstGeom");
    x.writeAttribute("prst", "rect");
    x.writeEmptyElement(kA, "avLst");
    x.writeEndElement();
    x.writeEmptyElement(kA, "noFill");
    x.writeStartElement(kA, "ln");
    // The width of the line, 0.5 mm, which is 18000 EMU.
    x.writeAttribute("w", QString::number(qRound64(0.5 * kEmuPerMm)));
    x.writeStartElement(kA, "solidFill");
    x.writeEmptyElement(kA, "srgbClr");
    x.writeAttribute("val", "000000");
    x.writeEndElement();
    x.writeEndElement(); // ln
    x.writeEndElement(); // spPr
    x.writeEmptyElement(kWps, "bodyPr");
    x.writeEndElement(); // wsp
    x.writeEndElement(); // graphicData
    x.writeEndElement(); // graphic
    x.writeEndElement(); // anchor
    x.writeEndElement(); // drawing
    x.writeEndElement(); // r
    x.writeEndElement(); // p
    x.writeEndElement(); // hdr
    x.writeEndDocument();
    return out;
}

// Builds the title block as a table of rows 5 mm high: eight rows (40 mm) for the first sheet,
// three (15 mm) for the others. Each row has to cover all the columns of `grid`, and a cell that
// continues a vertical merge must start in the same column with the same span as the one above it.
QByteArray Builder::blockFooter(bool first)
{
    const TitleBlock& b = *doc_.titleBlock;
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    writeWordNamespaces(x);
    x.writeStartElement(kW, "ftr");

    // Columns in millimetres, as the form draws them.
    const std::vector<double> grid =
        first ? std::vector<double>{10, 10, 10, 10, 15, 10, 70, 15, 15, 20}
              : std::vector<double>{10, 10, 10, 10, 15, 10, 110, 10};
    x.writeStartElement(kW, "tbl");
    x.writeStartElement(kW, "tblPr");
    x.writeEmptyElement(kW, "tblW");
    x.writeAttribute(kW, "w", QString::number(mmTwips(185)));
    x.writeAttribute(kW, "type", "dxa");
    x.writeEmptyElement(kW, "jc");
    // Pushed to the right margin, so that on the wider A3 sheet the block stands in the right
    // corner.
    x.writeAttribute(kW, "val", "right");
    x.writeStartElement(kW, "tblBorders");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        x.writeEmptyElement(kW, side);
        x.writeAttribute(kW, "val", "single");
        x.writeAttribute(kW, "sz", "8");
        x.writeAttribute(kW, "space", "0");
        x.writeAttribute(kW, "color", "000000");
    }
    x.writeEndElement(); // tblBorders
    x.writeEmptyElement(kW, "tblLayout");
    x.writeAttribute(kW, "type", "fixed");
    x.writeStartElement(kW, "tblCellMar");
    for (const char* side : {"top", "left", "bottom", "right"}) {
        x.writeEmptyElement(kW, side);
        // The first letter tells the sides apart: top and bottom get no padding, left and right
        // get 28 twips, about half a millimetre. The rows are too low for padding above and below.
        x.writeAttribute(kW, "w", side[0] == 't' || side[0] == 'b' ? "0" : "28");
        x.writeAttribute(kW, "type", "dxa");
    }
    x.writeEndElement(); // tblCellMar
    x.writeEndElement(); // tblPr
    x.writeStartElement(kW, "tblGrid");
    for (double w : grid) {
        x.writeEmptyElement(kW, "gridCol");
        x.writeAttribute(kW, "w", QString::number(mmTwips(w)));
    }
    x.writeEndElement(); // tblGrid

    // A cell spanning `span` grid columns from `col`; `merge` "restart" or
    // "continue" joins it with the cell above; `field` a page field.
    struct Cell {
        // `col` and `span` index the grid, counted from 0; col + span must not go past its end, as
        // the width is summed without a check.
        int col, span;
        QString text;
        int size = 7;
        const char* merge = nullptr;
        // Takes the place of the text: when it is set, `text` isn't written.
        const char* field = nullptr;
        bool left = false;
    };
    auto row = [&](const std::vector<Cell>& cells) {
        x.writeStartElement(kW, "tr");
        x.writeStartElement(kW, "trPr");
        x.writeEmptyElement(kW, "cantSplit");
        x.writeEmptyElement(kW, "trHeight");
        x.writeAttribute(kW, "val", QString::number(mmTwips(5)));
        // The height is exact, so a text too long for its cell doesn't stretch the row; the block
        // keeps its size and anything beyond it is cut off.
        x.writeAttribute(kW, "hRule", "exact");
        x.writeEndElement(); // trPr
        for (const Cell& c : cells) {
            // Summed in millimetres and rounded once: columns 6 to 9 of the full form are 70 + 15
            // + 15 + 20 = 120 mm, 6803 twips.
            double w = 0;
            for (int i = c.col; i < c.col + c.span; ++i)
                w += grid[size_t(i)];
            x.writeStartElement(kW, "tc");
            x.writeStartElement(kW, "tcPr");
            x.writeEmptyElement(kW, "tcW");
            x.writeAttribute(kW, "w", QString::number(mmTwips(w)));
            x.writeAttribute(kW, "type", "dxa");
            if (c.span > 1) {
                x.writeEmptyElement(kW, "gridSpan");
                x.writeAttribute(kW, "val", QString::number(c.span));
            }
            if (c.merge) {
                x.writeEmptyElement(kW, "vMerge");
                x.writeAttribute(kW, "val", c.merge);
            }
            x.writeEmptyElement(kW, "vAlign");
            x.writeAttribute(kW, "val", "center");
            x.writeEndElement(); // tcPr
            ReportParagraph format;
            format.size = c.size;
            // Written for empty and continued cells too, since a cell without a paragraph makes
            // the table invalid.
            x.writeStartElement(kW, "p");
            x.writeStartElement(kW, "pPr");
            x.writeEmptyElement(kW, "spacing");
            x.writeAttribute(kW, "after", "0");
            x.writeAttribute(kW, "line", "240");
            x.writeAttribute(kW, "lineRule", "auto");
            x.writeEmptyElement(kW, "jc");
            x.writeAttribute(kW, "val", c.left ? "left" : "center");
            runProperties(x, format);
            x.writeEndElement(); // pPr
            if (c.field) {
                field(x, format, QString(" %1 ").arg(QString::fromLatin1(c.field)),
                      QStringLiteral("1"));
            } else if (!c.text.isEmpty()) {
                x.writeStartElement(kW, "r");
                runProperties(x, format);
                text(x, c.text);
                x.writeEndElement();
            }
            x.writeEndElement(); // p
            x.writeEndElement(); // tc
        }
        x.writeEndElement(); // tr
    };
    const QString heads[] = {"Изм.", "Кол.уч.", "Лист", "№ док.", "Подп.", "Дата"};
    // A row whose first six columns belong to the table of changes, either blank for filling in or
    // with their headings; `right` supplies the cells from column 6 onwards.
    auto changeRow = [&](bool headings, std::vector<Cell> right) {
        std::vector<Cell> cells;
        for (int c = 0; c < 6; ++c)
            cells.push_back({c, 1, headings ? heads[c] : QString()});
        cells.insert(cells.end(), right.begin(), right.end());
        row(cells);
    };
    if (first) {
        // The code stands in one cell merged over three rows. The headings come in the third, so
        // the blank lines for changes lie above them.
        changeRow(false, {{6, 4, b.code, 12, "restart"}});
        changeRow(false, {{6, 4, {}, 12, "continue"}});
        changeRow(true, {{6, 4, {}, 12, "continue"}});
        // The line feed becomes a line break in text(), which puts the object above the document's
        // name in one cell.
        const QString object = b.object.isEmpty() ? b.name : b.object + "\n" + b.name;
        // The form has five rows for people: missing ones stay blank and a sixth or later entry
        // isn't shown.
        for (int i = 0; i < 5; ++i) {
            const auto person =
                i < int(b.people.size()) ? b.people[size_t(i)] : std::pair<QString, QString>{};
            // Role, name, a blank field for the signature, then the date, which is left out where
            // there is no name to go with it. Column 6 is one cell merged down all five rows, so
            // its text is given in the first.
            std::vector<Cell> cells = {
                {0, 2, person.first, 7, nullptr, nullptr, true},
                {2, 2, person.second, 7, nullptr, nullptr, true},
                {4, 1, {}},
                {5, 1, person.second.isEmpty() ? QString() : b.date, 6},
                {6, 1, i == 0 ? object : QString(), 10, i == 0 ? "restart" : "continue"}};
            // The right part changes by row: headings in the first, their values in the second,
            // and in the last three one merged cell with the organisation.
            if (i == 0) {
                cells.push_back({7, 1, "Стадия"});
                cells.push_back({8, 1, "Лист"});
                cells.push_back({9, 1, "Листов"});
            } else if (i == 1) {
                cells.push_back({7, 1, b.stage, 9});
                cells.push_back({8, 1, {}, 9, nullptr, "PAGE"});
                cells.push_back({9, 1, {}, 9, nullptr, "NUMPAGES"});
            } else {
                cells.push_back({7, 3, i == 2 ? b.organisation : QString(), 10,
                                 i == 2 ? "restart" : "continue"});
            }
            row(cells);
        }
    } else {
        changeRow(false, {{6, 1, b.code, 12, "restart"}, {7, 1, "Лист"}});
        // Below its heading the sheet number fills two merged rows, while the code beside it spans
        // all three.
        changeRow(false, {{6, 1, {}, 12, "continue"}, {7, 1, {}, 9, "restart", "PAGE"}});
        changeRow(true, {{6, 1, {}, 12, "continue"}, {7, 1, {}, 9, "continue"}});
    }
    x.writeEndElement(); // tbl
    hairParagraph(x);
    x.writeEndElement(); // ftr
    x.writeEndDocument();
    return out;
}

// Writes a relations part. The entries of `others` are numbered rId1, rId2 and so on by position,
// so their order is part of the agreement with whoever refers to them; there may be nine at most,
// as pictures bring their own ids from rId10 up.
void Builder::relationships(QXmlStreamWriter& x, const std::vector<Media>& rels,
                            const std::vector<std::pair<QString, QString>>& others)
{
    startPart(x);
    x.writeDefaultNamespace(kPackageRels);
    x.writeStartElement(kPackageRels, "Relationships");
    int n = 0;
    for (const auto& [type, target] : others) {
        x.writeEmptyElement(kPackageRels, "Relationship");
        x.writeAttribute("Id", QStringLiteral("rId%1").arg(++n));
        x.writeAttribute("Type", type);
        x.writeAttribute("Target", target);
    }
    for (const Media& m : rels) {
        x.writeEmptyElement(kPackageRels, "Relationship");
        x.writeAttribute("Id", m.relationId);
        x.writeAttribute("Type", kRelType + "image");
        x.writeAttribute("Target", m.partName);
    }
    x.writeEndElement();
    x.writeEndDocument();
}

// To be called after document(), which fills bodyRels_. The fixed list must follow the ids written
// there: styles first, then headers, then footers.
QByteArray Builder::documentRels()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    std::vector<std::pair<QString, QString>> fixed{{kRelType + "styles", "styles.xml"}};
    if (doc_.titleBlock) {
        // The first header and footer are those of ordinary sheets, the second those of the
        // opening sheet.
        fixed.push_back({kRelType + "header", "header1.xml"});
        fixed.push_back({kRelType + "header", "header2.xml"});
        fixed.push_back({kRelType + "footer", "footer1.xml"});
        fixed.push_back({kRelType + "footer", "footer2.xml"});
        relationships(x, bodyRels_, fixed);
        return out;
    }
    if (!doc_.headerPicture.isEmpty())
        fixed.push_back({kRelType + "header", "header1.xml"});
    if (doc_.footer)
        fixed.push_back({kRelType + "footer", "footer1.xml"});
    relationships(x, bodyRels_, fixed);
    return out;
}

// No fixed relations here, so the ids begin at rId10. header() must have run before.
QByteArray Builder::headerRels()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    relationships(x, headerRels_, {});
    return out;
}

// The entry point of the package: these relations tell a reader which part is the document and
// which holds its properties.
QByteArray Builder::packageRels()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    relationships(x, {},
                  {{kRelType + "officeDocument", "word/document.xml"},
                   {kPackageRels + "/metadata/core-properties", "docProps/core.xml"}});
    return out;
}

// Declares the type of each part, by extension for relations and media and by name for the rest.
// The conditions must match those in buildDocx(), so that a part is declared exactly when it is
// added. It reads mediaNames_, so the body and the header come first.
QByteArray Builder::contentTypes()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    x.writeDefaultNamespace(kContentTypes);
    x.writeStartElement(kContentTypes, "Types");
    auto byExtension = [&](const QString& ext, const QString& type) {
        x.writeEmptyElement(kContentTypes, "Default");
        x.writeAttribute("Extension", ext);
        x.writeAttribute("ContentType", type);
    };
    auto part = [&](const QString& name, const QString& type) {
        x.writeEmptyElement(kContentTypes, "Override");
        x.writeAttribute("PartName", name);
        x.writeAttribute("ContentType", type);
    };
    byExtension("rels", "application/vnd.openxmlformats-package.relationships+xml");
    byExtension("xml", "application/xml");
    // An extension may be declared once, however many pictures share it.
    QStringList seen;
    for (const auto& [pic, name] : mediaNames_) {
        if (seen.contains(pic->extension))
            continue;
        seen << pic->extension;
        byExtension(pic->extension, pic->contentType);
    }
    const QString wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    part("/word/document.xml", wml + "document.main+xml");
    part("/word/styles.xml", wml + "styles+xml");
    if (doc_.titleBlock) {
        for (const char* n : {"/word/header1.xml", "/word/header2.xml"})
            part(n, wml + "header+xml");
        for (const char* n : {"/word/footer1.xml", "/word/footer2.xml"})
            part(n, wml + "footer+xml");
    } else if (!doc_.headerPicture.isEmpty())
        part("/word/header1.xml", wml + "header+xml");
    if (!doc_.titleBlock && doc_.footer)
        part("/word/footer1.xml", wml + "footer+xml");
    part("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// The defaults a run falls back on, plus the named styles that other parts refer to: "Footer" from
// footer() and "Heading1" from paragraph(). Renaming an id here breaks that link.
QByteArray Builder::styles()
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    x.writeNamespace(kW, "w");
    x.writeStartElement(kW, "styles");
    x.writeStartElement(kW, "docDefaults");
    x.writeStartElement(kW, "rPrDefault");
    x.writeStartElement(kW, "rPr");
    x.writeEmptyElement(kW, "rFonts");
    for (const char* a : {"ascii", "hAnsi", "eastAsia", "cs"})
        x.writeAttribute(kW, a, kFont);
    x.writeEmptyElement(kW, "sz");
    // Half points again: 28 is 14 points, the default size of a ReportParagraph.
    x.writeAttribute(kW, "val", "28");
    x.writeEmptyElement(kW, "szCs");
    x.writeAttribute(kW, "val", "28");
    x.writeEmptyElement(kW, "lang");
    x.writeAttribute(kW, "val", "ru-RU");
    x.writeAttribute(kW, "eastAsia", "ru-RU");
    x.writeAttribute(kW, "bidi", "ar-SA");
    x.writeEndElement(); // rPr
    x.writeEndElement(); // rPrDefault
    x.writeStartElement(kW, "pPrDefault");
    x.writeStartElement(kW, "pPr");
    x.writeEmptyElement(kW, "spacing");
    x.writeAttribute(kW, "after", "0");
    // With the "auto" rule the value is in 240ths of a line, so this is single spacing.
    x.writeAttribute(kW, "line", "240");
    x.writeAttribute(kW, "lineRule", "auto");
    x.writeEndElement(); // pPr
    x.writeEndElement(); // pPrDefault
    x.writeEndElement(); // docDefaults

    // Writes one paragraph style. Those that aren't the default build on "Normal"; `more` adds
    // what sets a style apart and may be empty.
    auto style = [&](const QString& id, const QString& name, bool isDefault,
                     const std::function<void()>& more = {}) {
        x.writeStartElement(kW, "style");
        x.writeAttribute(kW, "type", "paragraph");
        if (isDefault)
            x.writeAttribute(kW, "default", "1");
        x.writeAttribute(kW, "styleId", id);
        x.writeEmptyElement(kW, "name");
        x.writeAttribute(kW, "val", name);
        if (!isDefault) {
            x.writeEmptyElement(kW, "basedOn");
            x.writeAttribute(kW, "val", "Normal");
        }
        if (more)
            more();
        x.writeEndElement();
    };
    style("Normal", "Normal", true);
    style("Header", "header", false);
    style("Footer", "footer", false);
    // The level makes it a heading that a word processor's navigator lists.
    style("Heading1", "heading 1", false, [&] {
        x.writeEmptyElement(kW, "next");
        x.writeAttribute(kW, "val", "Normal");
        x.writeEmptyElement(kW, "qFormat");
        x.writeStartElement(kW, "pPr");
        x.writeEmptyElement(kW, "keepNext");
        x.writeEmptyElement(kW, "spacing");
        x.writeAttribute(kW, "before", "240");
        x.writeAttribute(kW, "after", "120");
        x.writeEmptyElement(kW, "outlineLvl");
        // Outline levels count from 0, so this is the first level.
        x.writeAttribute(kW, "val", "0");
        x.writeEndElement(); // pPr
        x.writeStartElement(kW, "rPr");
        // runProperties() writes nothing about weight when `bold` is false, so a heading is bold
        // through this style in any case. Its size comes from the run, which always states one.
        x.writeEmptyElement(kW, "b");
        x.writeEndElement(); // rPr
    });
    x.writeEndElement(); // styles
    x.writeEndDocument();
    return out;
}

QByteArray Builder::core(const QDateTime& created)
{
    const QString cp =
        QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    QByteArray out;
    QXmlStreamWriter x(&out);
    startPart(x);
    x.writeNamespace(cp, "cp");
    x.writeNamespace(dc, "dc");
    x.writeNamespace(dcterms, "dcterms");
    x.writeNamespace(xsi, "xsi");
    x.writeStartElement(cp, "coreProperties");
    // The title doesn't pass through text(), so the characters XML refuses have to be removed
    // here.
    x.writeTextElement(dc, "title", xmlSafe(doc_.title));
    x.writeTextElement(dc, "creator", "Vindral");
    x.writeStartElement(dcterms, "created");
    x.writeAttribute(xsi, "type", "dcterms:W3CDTF");
    // Converted to UTC, so the text ends in "Z" and means the same moment in any time zone.
    x.writeCharacters(created.toUTC().toString(Qt::ISODate));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

// Discards the archive without writing it, which is the right end for each early return in
// zipParts().
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
// Gives back one reference; the source itself goes when the last reference is released.
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// The message belongs to the error object, so it is copied into a QString and must be fetched
// before zip_error_fini().
QString zipMessage(zip_error_t* e)
{
    return QString::fromUtf8(zip_error_strerror(e));
}

// The parts zipped in memory; images are stored as they are (already
// compressed), the XML deflated.
std::optional<QByteArray> zipParts(const std::list<std::pair<QString, QByteArray>>& parts,
                                   const QDateTime& stamp, QString* error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // A source without initial data: libzip grows this buffer as the archive is written into it.
    std::unique_ptr<zip_source_t, SourceFree> target(zip_source_buffer_create(nullptr, 0, 0, &ze));
    if (!target) {
        *error = zipMessage(&ze);
        zip_error_fini(&ze);
        return std::nullopt;
    }
    zip_source_keep(target.get()); // it must outlive the archive that writes into it
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(target.get(), ZIP_TRUNCATE, &ze));
    if (!archive) {
        *error = zipMessage(&ze);
        zip_error_fini(&ze);
        return std::nullopt;
    }
    zip_error_fini(&ze);

    const time_t mtime = static_cast<time_t>(stamp.toSecsSinceEpoch());
    for (const auto& [name, bytes] : parts) {
        // The last argument, 0, leaves the bytes with the caller. libzip reads them later, in
        // zip_close(), so `parts` must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(archive.get(), bytes.constData(),
                                            static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!s) {
            *error = zipMessage(zip_get_error(archive.get()));
            return std::nullopt;
        }
        const zip_int64_t index =
            zip_file_add(archive.get(), name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(s);
            *error = zipMessage(zip_get_error(archive.get()));
            return std::nullopt;
        }
        const bool xml = name.endsWith(".xml") || name.endsWith(".rels");
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                 xml ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // The same time goes on each entry: that of the report, not of the moment of zipping.
        zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), mtime, 0);
    }
    // The compressing and writing happen here. When it fails the archive is still open, and its
    // unique_ptr discards it.
    if (zip_close(archive.get()) != 0) {
        *error = zipMessage(zip_get_error(archive.get()));
        return std::nullopt;
    }
    // A successful zip_close() has already freed the handle, so the pointer must let go of it or
    // it would be discarded a second time.
    archive.release(); // closed

    zip_stat_t st;
    zip_stat_init(&st);
    // The tests stop at the first failure: the source is opened for reading only once its size is
    // known.
    if (zip_source_stat(target.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        zip_source_open(target.get()) != 0) {
        *error = zipMessage(zip_source_error(target.get()));
        return std::nullopt;
    }
    // The array is left unfilled because a read shorter than the full size is treated as an error
    // below, so unset bytes never get out.
    QByteArray out(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_source_read(target.get(), out.data(), st.size);
    zip_source_close(target.get());
    if (got != static_cast<zip_int64_t>(st.size)) {
        *error = zipMessage(zip_source_error(target.get()));
        return std::nullopt;
    }
    return out;
}

} // namespace

// Gives a picture under the same rules as the body, but with its size in inches, already fitted to
// the text area. On failure `reason` says why and `placeholder` holds the line to show instead.
// `reason` is set beforehand for the case of a refused name and isn't cleared on success, so the
// returned value must be looked at first.
std::optional<DocumentPicture> readDocumentPicture(const QString& programDir, const QString& name,
                                                   QString* reason, QString* placeholder)
{
    *reason = QStringLiteral("имя рисунка недопустимо");
    const auto path = resolvePicture(programDir, name);
    std::optional<Picture> p;
    if (path)
        p = readPicture(*path, reason);
    if (!p) {
        *placeholder = missingPictureText(name, path && QFileInfo::exists(*path));
        return std::nullopt;
    }
    // Back from EMU to inches: 3657600 / 914400 = 4.
    return DocumentPicture{p->bytes, double(p->cx) / kEmuPerInch, double(p->cy) / kEmuPerInch};
}

// Assembles the package in memory; nothing is written to disk. Unreadable pictures are reported
// beside a usable result, whereas a failure of the zipping leaves `bytes` unset and fills `error`.
Package buildDocx(const ReportDocument& doc, const QString& programDir, const QDateTime& created)
{
    Builder b(doc, programDir);
    // The body and the header first: they decide which media go in.
    const QByteArray document = b.document();
    QByteArray header, headerRels;
    // A title block puts the frame in the header, so a header picture isn't read then and can't
    // turn up among the missing ones.
    if (!doc.headerPicture.isEmpty() && !doc.titleBlock) {
        header = b.header();
        headerRels = b.headerRels();
    }

    std::list<std::pair<QString, QByteArray>> parts;
    parts.emplace_back("[Content_Types].xml", b.contentTypes());
    parts.emplace_back("_rels/.rels", b.packageRels());
    parts.emplace_back("docProps/core.xml", b.core(created));
    parts.emplace_back("word/document.xml", document);
    parts.emplace_back("word/_rels/document.xml.rels", b.documentRels());
    parts.emplace_back("word/styles.xml", b.styles());
    if (doc.titleBlock) {
        // The frame is the same on all sheets, but the first sheet has its own header reference,
        // so the part is stored twice.
        const QByteArray frame = b.frameHeader();
        parts.emplace_back("word/header1.xml", frame);
        parts.emplace_back("word/header2.xml", frame);
        // footer1 is the short form for ordinary sheets and footer2 the full one for the first;
        // document() and documentRels() rely on this order.
        parts.emplace_back("word/footer1.xml", b.blockFooter(false));
        parts.emplace_back("word/footer2.xml", b.blockFooter(true));
    } else {
        if (!doc.headerPicture.isEmpty()) {
            parts.emplace_back("word/header1.xml", header);
            parts.emplace_back("word/_rels/header1.xml.rels", headerRels);
        }
        if (doc.footer)
            parts.emplace_back("word/footer1.xml", b.footer());
    }
    // Taken last, when all the parts that can show a picture have been written.
    for (auto& m : b.mediaParts())
        parts.push_back(std::move(m));

    Package out;
    out.missingPictures = b.missing();
    out.pictureProblems = b.problems();
    QString error;
    if (auto bytes = zipParts(parts, created, &error))
        out.bytes = std::move(*bytes);
    else
        out.error = error;
    return out;
}

} // namespace vindral::report

// The .docx package and the report file: parts, formats, pictures, names,
// no overwrite, a missing picture and a failing write.
#include "docx_reader.h"

#include "report/docx.h"
#include "report/report_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vindral;
using vindral::report::buildDocx;
using vindral::report::kTextWidthEmu;

namespace {

// A fixed moment handed to both the package builder and the file writer. It makes the stamp in the
// names predictable, "2019-03-14 09-26-53", and lets two builds of one document be compared byte
// for byte.
const QDateTime kWhen(QDate(2019, 3, 14), QTime(9, 26, 53));

// A program folder with pictures of known size and resolution.
struct Pictures {
    // Each test makes its own Pictures, so a file added by one test cannot reach another.
    // QTemporaryDir removes the folder with its contents when the object goes.
    QTemporaryDir dir;
    Pictures()
    {
        // QImage::save does not create folders, so this has to come before the three saves.
        QDir(dir.path()).mkpath("jpg");
        save("jpg/small.jpg", 120, 80, 96, "JPEG");
        // At 96 dpi, 2000 px come to 19,050,000 EMU, wider than the text, so this picture
        // exercises the scaling. Its 20:1 shape gives the expected height of a twentieth of the
        // text width.
        save("jpg/wide.png", 2000, 100, 96, "PNG");
        save("jpg/fine.png", 400, 200, 200, "PNG");
    }
    void save(const QString& name, int w, int h, int dpi, const char* format)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(40, 90, 160));
        // Image files carry whole dots per metre, and an inch is 0.0254 m: 96 dpi gives 3779.5,
        // rounded to 3780, and 200 dpi gives 7874. The rounding is why sizes read back from the
        // package are compared with a tolerance.
        const int dpm = qRound(dpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        // ASSERT_TRUE needs a function returning void and leaves only that function. The
        // constructor can therefore call save, and a failed save marks the test as failed without
        // stopping it.
        ASSERT_TRUE(img.save(dir.filePath(name), format)) << name.toStdString();
    }
    // The raw file, not a decoded image: comparing these bytes with a package part shows that the
    // picture was copied in without being encoded again.
    QByteArray bytes(const QString& name) const
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString path() const { return dir.path(); }
};

ReportParagraph text(const QString& t, int size = 14, bool bold = false, bool underline = false,
                     ReportAlign align = ReportAlign::Left)
{
    // The values are positional and must follow the order of ReportParagraph's fields. The two
    // empty ones at the end are left for tests that set a plot or a chart afterwards.
    return {t, std::nullopt, size, bold, underline, align, {}, {}};
}
ReportParagraph picture(const QString& file)
{
    // Size, bold and underline are set although there is no text, because the format checks run
    // over picture paragraphs as well.
    return {"", file, 16, true, true, ReportAlign::Center, {}, {}};
}

ReportDocument sample()
{
    ReportDocument d;
    // The angle brackets, ampersand and quotes must be escaped in the XML, and some of them cannot
    // stand in a file name, so one title serves both kinds of test.
    d.title = "Расчет <офиса> & \"зала\"";
    d.headerPicture = "jpg/wide.png";
    // Tests address these paragraphs by index: 2 and 5 are the same small.jpg, 4 is fine.png. A
    // paragraph inserted or moved here shifts those indexes.
    d.paragraphs = {
        text(""),
        text(d.title, 16, true, true, ReportAlign::Center),
        picture("jpg/small.jpg"),
        text("Воздухораспределитель: ДПУ-М 600х300"),
        picture("jpg/fine.png"),
        picture("jpg/small.jpg"),
        text("Первая строка\nвторая строка", 14),
        text("Результаты расчета", 16, false, true, ReportAlign::Center),
    };
    return d;
}

// An inch is 914,400 EMU, and 914,400 / 96 = 9525.
constexpr long long kEmuPerPixel96 = 9525;

TEST(DocxPackage, PartsParseAndHoldTheBodyInOrderWithItsFormats)
{
    Pictures pics;
    const ReportDocument doc = sample();
    const auto pkg = buildDocx(doc, pics.path(), kWhen);
    ASSERT_TRUE(pkg.error.isEmpty()) << pkg.error.toStdString();
    EXPECT_TRUE(pkg.missingPictures.isEmpty());

    const auto zip = docx::unzip(pkg.bytes);
    ASSERT_TRUE(zip.ok);
    EXPECT_EQ(zip.order.value(0), "[Content_Types].xml");
    for (const char* part :
         {"_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels", "word/styles.xml",
          "word/header1.xml", "word/_rels/header1.xml.rels", "docProps/core.xml"})
        EXPECT_TRUE(zip.parts.contains(part)) << part;
    // Goes through whatever the archive holds, not just the parts listed above, so an XML part
    // added later is checked for well-formedness too.
    for (const QString& name : zip.order) {
        if (name.endsWith(".xml") || name.endsWith(".rels")) {
            EXPECT_EQ(docx::xmlError(zip.parts[name]), "") << name.toStdString();
        }
    }

    // Every part the package names has a content type.
    const QString types = QString::fromUtf8(zip.parts["[Content_Types].xml"]);
    for (const char* t : {"Extension=\"png\"", "Extension=\"jpeg\"", "/word/document.xml",
                          "/word/header1.xml", "/word/styles.xml"})
        EXPECT_TRUE(types.contains(t)) << t;
    EXPECT_EQ(docx::relations(zip.parts["_rels/.rels"], "/officeDocument").values(),
              QStringList{"word/document.xml"});

    const auto paras = docx::paragraphs(zip.parts["word/document.xml"]);
    // Fatal on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(paras.size(), doc.paragraphs.size());
    for (size_t i = 0; i < paras.size(); ++i) {
        const ReportParagraph& want = doc.paragraphs[i];
        SCOPED_TRACE(i);
        // The sample has a paragraph with "\n" in it, so this also shows that a line break stays
        // inside its paragraph and does not split it in two.
        EXPECT_EQ(paras[i].text, want.text);
        EXPECT_EQ(paras[i].bold, want.bold);
        EXPECT_EQ(paras[i].underline, want.underline);
        EXPECT_EQ(paras[i].center, want.align == ReportAlign::Center);
        // WordprocessingML gives font sizes in half-points: 14 pt is written as 28.
        EXPECT_EQ(paras[i].halfPoints, want.size * 2);
        EXPECT_EQ(paras[i].embeds.size(), want.picture ? 1u : 0u);
    }
    // Run properties in schema order: bold, size, underline.
    const QByteArray body = zip.parts["word/document.xml"];
    // Searching for a run whose first property is bold finds a formatted one; the search for size
    // and underline then starts from that position, so earlier runs do not count.
    const qsizetype titleRun = body.indexOf("<w:r><w:rPr><w:b/>");
    ASSERT_GE(titleRun, 0);
    EXPECT_LT(body.indexOf("<w:sz ", titleRun), body.indexOf("<w:u ", titleRun));
    // A Cyrillic face is the document's default.
    EXPECT_TRUE(zip.parts["word/styles.xml"].contains("w:ascii=\"Times New Roman\""));
}

TEST(DocxPackage, PicturesAreEmbeddedAtNaturalSizeAndNoWiderThanTheText)
{
    Pictures pics;
    const auto pkg = buildDocx(sample(), pics.path(), kWhen);
    const auto zip = docx::unzip(pkg.bytes);
    ASSERT_TRUE(zip.ok);
    const auto body = docx::paragraphs(zip.parts["word/document.xml"]);
    const auto rels = docx::relations(zip.parts["word/_rels/document.xml.rels"], "/image");

    // Follows the path a word processor takes: the id in the drawing, the relation with that id,
    // then the part it targets, relative to word/. The checks are EXPECT because ASSERT cannot be
    // used in a lambda that returns a value.
    auto embedded = [&](const docx::Para& p) {
        EXPECT_EQ(p.embeds.size(), 1u);
        const QString target = rels.value(p.embeds.at(0));
        EXPECT_FALSE(target.isEmpty());
        return zip.parts.value("word/" + target);
    };
    // The file's own bytes, not a link; one copy for a picture shown twice.
    EXPECT_EQ(embedded(body[2]), pics.bytes("jpg/small.jpg"));
    EXPECT_EQ(embedded(body[4]), pics.bytes("jpg/fine.png"));
    // Equal ids mean that both paragraphs point to one relation, hence to one stored copy.
    EXPECT_EQ(body[2].embeds, body[5].embeds);
    // Two for three body pictures: small.jpg is shared, and the header's wide.png is listed in the
    // header's own relations.
    EXPECT_EQ(rels.size(), 2);
    // A relation to something outside the package is marked with TargetMode, so its absence shows
    // that the pictures are not links.
    EXPECT_TRUE(zip.parts["word/_rels/document.xml.rels"].contains("TargetMode") == false);

    // 96 dpi: one pixel is 9525 EMU; 200 dpi: 400 px are two inches.
    auto near = [](long long got, long long want) { return std::llabs(got - want) <= want / 500; };
    EXPECT_TRUE(near(body[2].cx[0], 120 * kEmuPerPixel96)) << body[2].cx[0];
    EXPECT_TRUE(near(body[2].cy[0], 80 * kEmuPerPixel96)) << body[2].cy[0];
    EXPECT_TRUE(near(body[4].cx[0], 2 * 914400)) << body[4].cx[0];
    EXPECT_TRUE(near(body[4].cy[0], 914400)) << body[4].cy[0];

    // The page header holds the wide picture, scaled to the text width.
    const auto header = docx::paragraphs(zip.parts["word/header1.xml"]);
    ASSERT_EQ(header.size(), 1u);
    ASSERT_EQ(header[0].embeds.size(), 1u);
    const auto headerRels = docx::relations(zip.parts["word/_rels/header1.xml.rels"], "/image");
    EXPECT_EQ(zip.parts.value("word/" + headerRels.value(header[0].embeds[0])),
              pics.bytes("jpg/wide.png"));
    // Exact, unlike the sizes above: a picture that is too wide gets the text width itself, so the
    // rounded resolution has no part in it.
    EXPECT_EQ(header[0].cx[0], kTextWidthEmu);
    EXPECT_TRUE(near(header[0].cy[0], kTextWidthEmu / 20)) << header[0].cy[0];
    // The body's section refers to that header part.
    const QString sect = QString::fromUtf8(zip.parts["word/document.xml"]);
    // The header part takes effect only through a reference: the section names a relation id, and
    // that id must lead to header1.xml. The id is read from the relations, not assumed.
    const auto docRels = docx::relations(zip.parts["word/_rels/document.xml.rels"], "/header");
    ASSERT_EQ(docRels.size(), 1);
    EXPECT_EQ(docRels.first(), "header1.xml");
    EXPECT_TRUE(sect.contains(
        QString("w:headerReference w:type=\"default\" r:id=\"%1\"").arg(docRels.firstKey())));
}

// The trajectory and the octave chart are drawn into the package as PNGs at
// their shown size; the footer holds a PAGE field, the date and the version.
TEST(DocxPackage, DrawnPicturesAndTheFooterWithThePageField)
{
    Pictures pics;
    ReportDocument doc = sample();
    vindral::airdist::Plot plot{8, 5, {}, {}};
    vindral::airdist::PlotItem axis;
    axis.x1 = 0, axis.y1 = 1, axis.x2 = 8, axis.y2 = 4, axis.width = 2;
    // Pure green, so that the line can be told from the rest of the drawing when the pixels are
    // counted below.
    axis.color = std::array<int, 3>{0, 255, 0};
    plot.items = {axis};
    ReportParagraph drawnPlot = text("", 14, false, false, ReportAlign::Center);
    drawnPlot.plot = plot;
    vindral::OctaveChart chart;
    for (int i = 0; i < 9; ++i) {
        chart.texts[i] = QString::number(40 + i);
        chart.levels[i] = 40 + i;
    }
    ReportParagraph drawnChart = text("", 14, false, false, ReportAlign::Center);
    drawnChart.chart = chart;
    // The plot goes in before the second small.jpg and takes index 5; the chart is appended, so it
    // is the last one. The loop below relies on both positions.
    doc.paragraphs.insert(doc.paragraphs.begin() + 5, drawnPlot);
    doc.paragraphs.push_back(drawnChart);
    doc.footer = vindral::ReportFooter{"25.12.2026", "Vindral 9.8"};

    const auto pkg = buildDocx(doc, pics.path(), kWhen);
    ASSERT_TRUE(pkg.error.isEmpty()) << pkg.error.toStdString();
    EXPECT_TRUE(pkg.missingPictures.isEmpty());
    const auto zip = docx::unzip(pkg.bytes);
    ASSERT_TRUE(zip.ok);
    const auto body = docx::paragraphs(zip.parts["word/document.xml"]);
    ASSERT_EQ(body.size(), doc.paragraphs.size());
    const auto rels = docx::relations(zip.parts["word/_rels/document.xml.rels"], "/image");
    for (size_t i : {size_t(5), body.size() - 1}) {
        SCOPED_TRACE(i);
        ASSERT_EQ(body[i].embeds.size(), 1u);
        const QImage image =
            QImage::fromData(zip.parts.value("word/" + rels.value(body[i].embeds[0])));
        // The part is decoded as an image first: a null one has zero width and height, and the
        // size checks would then say nothing about the drawing.
        ASSERT_FALSE(image.isNull());
        // Twice the pixels of its shown size, which is 96-dpi points.
        EXPECT_EQ(body[i].cx[0], image.width() / 2 * kEmuPerPixel96);
        EXPECT_EQ(body[i].cy[0], image.height() / 2 * kEmuPerPixel96);
    }
    const QImage trajectory =
        QImage::fromData(zip.parts.value("word/" + rels.value(body[5].embeds[0])));
    EXPECT_EQ(trajectory.size(), QSize(578, 386)); // as the scheme picture it follows
    int green = 0;
    for (int y = 0; y < trajectory.height(); ++y)
        for (int x = 0; x < trajectory.width(); ++x) {
            const QColor c = trajectory.pixelColor(x, y);
            // Adds 1 for a pixel that passes all three limits. Ranges are used instead of the
            // exact colour so that pixels slightly blended at the edge of the line still count.
            green += c.green() > 200 && c.red() < 80 && c.blue() < 80;
        }
    EXPECT_GT(green, 500);

    // The footer part, referred to by the section, with the page-number field.
    EXPECT_TRUE(QString::fromUtf8(zip.parts["[Content_Types].xml"]).contains("/word/footer1.xml"));
    const auto footerRels = docx::relations(zip.parts["word/_rels/document.xml.rels"], "/footer");
    ASSERT_EQ(footerRels.size(), 1);
    EXPECT_EQ(footerRels.first(), "footer1.xml");
    EXPECT_TRUE(QString::fromUtf8(zip.parts["word/document.xml"])
                    .contains(QString("w:footerReference w:type=\"default\" r:id=\"%1\"")
                                  .arg(footerRels.firstKey())));
    const QByteArray footer = zip.parts["word/footer1.xml"];
    EXPECT_EQ(docx::xmlError(footer), "");
    EXPECT_TRUE(footer.contains("w:fldCharType=\"begin\""));
    // Starting at the closing bracket of the tag leaves its attributes free, while the instruction
    // itself must be PAGE with a space on both sides.
    EXPECT_TRUE(footer.contains("> PAGE </w:instrText>"));
    const auto foot = docx::paragraphs(footer);
    ASSERT_EQ(foot.size(), 1u);
    // (The reader takes the paragraph's tab stop for a tab too.)
    EXPECT_TRUE(foot[0].text.endsWith("Страница 1\t25.12.2026 · Vindral 9.8"))
        << foot[0].text.toStdString();

    // Without a footer in the document there is none in the package.
    doc.footer.reset();
    const auto plain = docx::unzip(buildDocx(doc, pics.path(), kWhen).bytes);
    // Part and reference have to go together: a reference left in the section without its part
    // would make a broken document.
    EXPECT_FALSE(plain.parts.contains("word/footer1.xml"));
    EXPECT_FALSE(plain.parts["word/document.xml"].contains("footerReference"));
}

// A picture of one pixel's width and 30,000 pixels' height would run
// over some eight metres of pages: it is bounded by the page's height too.
TEST(DocxPackage, ATallPictureIsScaledToThePageHeight)
{
    Pictures pics;
    // At 96 dpi the height is 30,000 × 9525 = 285,750,000 EMU, or 312.5 inches, while the width of
    // 10 px needs no reduction. Only the limit on height can shrink this picture.
    pics.save("jpg/tall.png", 10, 30000, 96, "PNG");
    ReportDocument doc;
    doc.paragraphs = {picture("jpg/tall.png")};
    const auto zip = docx::unzip(buildDocx(doc, pics.path(), kWhen).bytes);
    ASSERT_TRUE(zip.ok);
    const auto body = docx::paragraphs(zip.parts["word/document.xml"]);
    ASSERT_EQ(body.size(), 1u);
    ASSERT_EQ(body[0].cy.size(), 1u);
    EXPECT_EQ(body[0].cy[0], report::kTextHeightEmu);
    // The natural width scaled by the same factor as the height, which comes to a 3000th of the
    // text height. The multiplication comes first, since 95,250 / 285,750,000 in whole numbers
    // would be 0.
    const long long width = 10 * kEmuPerPixel96 * report::kTextHeightEmu / (30000 * kEmuPerPixel96);
    // Two EMU are allowed for rounding in the scaling.
    EXPECT_LE(std::llabs(body[0].cx[0] - width), 2) << body[0].cx[0];
}

TEST(DocxPackage, AnyTypedTextGivesWellFormedXml)
{
    Pictures pics;
    ReportDocument doc;
    doc.title = QString("a\u0001b\u0007<c>&") + QChar(0xD800) + "d\u00A0\uFFFF";
    doc.paragraphs = {text(doc.title), text("\tтаб\r\nстрока")};
    const auto zip = docx::unzip(buildDocx(doc, pics.path(), kWhen).bytes);
    ASSERT_TRUE(zip.ok);
    EXPECT_EQ(docx::xmlError(zip.parts["word/document.xml"]), "");
    EXPECT_EQ(docx::xmlError(zip.parts["docProps/core.xml"]), "");
    const auto paras = docx::paragraphs(zip.parts["word/document.xml"]);
    ASSERT_EQ(paras.size(), 2u);
    EXPECT_EQ(paras[0].text, "ab<c>&d\u00A0");
    // The tab is kept and the pair "\r\n" becomes one line break, not two.
    EXPECT_EQ(paras[1].text, "\tтаб\nстрока");
    // No header picture: no header part.
    EXPECT_FALSE(zip.parts.contains("word/header1.xml"));
}

TEST(DocxPackage, AMissingPictureLeavesALineNamingItAndIsReported)
{
    Pictures pics;
    // The name is acceptable and the file is there, but its content cannot be decoded. That
    // separates "cannot be read" from "not found" in the expected texts below.
    QFile broken(pics.dir.filePath("jpg/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    QDir(pics.path()).mkpath("jpg/sub"); // a picture, but not one of the folder's own
    pics.save("jpg/sub/small.jpg", 10, 10, 96, "JPEG");
    // Nothing that is not a regular file of a picture's size is read: a FIFO
    // would wait for ever, a device or a huge file would fill the memory.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pics.dir.filePath("jpg/pipe.jpg")).constData(), 0600), 0);
    // The link has a harmless name, but it leads to a device that never reaches an end, so the
    // kind of file has to be judged by the link's target.
    ASSERT_TRUE(QFile::link("/dev/zero", pics.dir.filePath("jpg/zero.jpg")));
    {
        QFile huge(pics.dir.filePath("jpg/huge.jpg"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused.
        ASSERT_TRUE(huge.resize(report::kMaxPictureBytes + 1)); // sparse
    }
    // A name the catalog check refuses is refused here too, real file or not.
    pics.save("jpg/rvs..v2.jpg", 10, 10, 96, "JPEG");

    ReportDocument doc = sample();
    // The header's picture is missing as well, so both places that can hold a picture are covered
    // in one build.
    doc.headerPicture = "jpg/shapka.png";
    doc.paragraphs = {text("до"),
                      picture("jpg/nowhere.jpg"),
                      picture("jpg/broken.jpg"),
                      picture("../outside.jpg"),
                      picture("jpg/sub/small.jpg"),
                      picture("jpg/small.jpg"),
                      text("после"),
                      picture("jpg/pipe.jpg"),
                      picture("jpg/zero.jpg"),
                      picture("jpg/huge.jpg"),
                      picture("jpg/rvs..v2.jpg")};
    const auto pkg = buildDocx(doc, pics.path(), kWhen);
    // The names come in the order of the paragraphs, with the header's picture last. The good
    // small.jpg in the middle is not among them.
    EXPECT_EQ(pkg.missingPictures,
              (QStringList{"jpg/nowhere.jpg", "jpg/broken.jpg", "../outside.jpg",
                           "jpg/sub/small.jpg", "jpg/pipe.jpg", "jpg/zero.jpg", "jpg/huge.jpg",
                           "jpg/rvs..v2.jpg", "jpg/shapka.png"}));
    // Runs parallel to the list of names, entry for entry, and adds the reason for each refusal.
    EXPECT_EQ(
        pkg.pictureProblems,
        (QStringList{
            "jpg/nowhere.jpg: файл не найден", "jpg/broken.jpg: это не рисунок или он поврежден",
            "../outside.jpg: имя рисунка недопустимо", "jpg/sub/small.jpg: имя рисунка недопустимо",
            "jpg/pipe.jpg: это не обычный файл", "jpg/zero.jpg: это не обычный файл",
            "jpg/huge.jpg: файл слишком велик (64 МБ, допускается не более 64 МБ)",
            "jpg/rvs..v2.jpg: имя рисунка недопустимо", "jpg/shapka.png: файл не найден"}));
    const auto zip = docx::unzip(pkg.bytes);
    ASSERT_TRUE(zip.ok);
    const auto paras = docx::paragraphs(zip.parts["word/document.xml"]);
    // A refused picture still takes up its paragraph, so the count equals that of the document and
    // the indexes below match it.
    ASSERT_EQ(paras.size(), 11u);
    EXPECT_EQ(paras[1].text, "Рисунок не найден: jpg/nowhere.jpg");
    EXPECT_EQ(paras[2].text, "Рисунок не читается: jpg/broken.jpg");
    EXPECT_EQ(paras[3].text, "Рисунок не найден: ../outside.jpg");
    EXPECT_EQ(paras[4].text, "Рисунок не найден: jpg/sub/small.jpg");
    // A good picture between the bad ones is still embedded: one failure does not stop the rest.
    EXPECT_EQ(paras[5].embeds.size(), 1u);
    EXPECT_EQ(paras[6].text, "после");
    // The header part is made even though its only picture is missing, and it carries the line
    // naming that picture.
    const auto header = docx::paragraphs(zip.parts["word/header1.xml"]);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].text, "Рисунок не найден: jpg/shapka.png");
    // With no picture to relate to, the header's relations must still be well-formed XML.
    EXPECT_EQ(docx::xmlError(zip.parts["word/_rels/header1.xml.rels"]), "");
}

TEST(ReportFileName, TitleAndTime)
{
    struct Case {
        const char* name;
        // Unsafe characters turn into one underscore each, and runs of blanks into a single space.
        // A title is cut to 60 characters and then trimmed: 59 letters, a blank and "yyyy" are cut
        // just after the blank, which leaves the 59 letters.
        QString title;
        // The time is written with hyphens because a colon cannot stand in a Windows file name. If
        // nothing of the title is left, "Отчет" takes its place.
        QString file;
    } cases[] = {
        {"plain", "Заголовок расчета", "Заголовок расчета 2019-03-14 09-26-53.docx"},
        {"unsafe characters", "a/b\\c:d*e?f\"g<h>i|j",
         "a_b_c_d_e_f_g_h_i_j 2019-03-14 09-26-53.docx"},
        {"blanks and line breaks", "  Офис\n\t2 этаж  ", "Офис 2 этаж 2019-03-14 09-26-53.docx"},
        {"leading dots and dot-only", "..скрытый.", "скрытый 2019-03-14 09-26-53.docx"},
        {"empty", "", "Отчет 2019-03-14 09-26-53.docx"},
        {"nothing usable", " . . ", "Отчет 2019-03-14 09-26-53.docx"},
        {"long", QString(100, QChar(u'ж')), QString(60, QChar(u'ж')) + " 2019-03-14 09-26-53.docx"},
        {"long, cut at a blank", QString(59, 'x') + " yyyy",
         QString(59, 'x') + " 2019-03-14 09-26-53.docx"},
        // Invisible format characters would disguise a name or turn it around.
        {"direction marks and byte-order mark",
         QString(QChar(0xFEFF)) + "Офис" + QChar(0x200F) + " 2" + QChar(0x202E) + "xcod.exe",
         "Офис 2xcod.exe 2019-03-14 09-26-53.docx"},
        {"placeholders are text", "Отчет %1 %2", "Отчет %1 %2 2019-03-14 09-26-53.docx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report::reportFileName(c.title, kWhen), c.file) << c.name;
}

QStringList entries(const QString& folder)
{
    // Hidden brings in names that begin with a dot, as the writer's temporary files do, and System
    // brings in dangling links. Without these flags a leftover would go unnoticed in the checks
    // that use this list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(ReportFile, EachWriteMakesANewFileAndNeverOverwrites)
{
    Pictures pics;
    QTemporaryDir out;
    // The name that an empty title gives at kWhen, taken in advance, so the first report has to
    // move on to "(2)" and the second to "(3)".
    const QString first = out.filePath("Отчет 2019-03-14 09-26-53.docx");
    QFile existing(first);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("someone's file");
    existing.close();

    ReportDocument doc = sample();
    doc.title = "";
    const auto a = report::writeReport(doc, pics.path(), out.path(), kWhen);
    const auto b = report::writeReport(doc, pics.path(), out.path(), kWhen);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(QFileInfo(a.file).fileName(), "Отчет 2019-03-14 09-26-53 (2).docx");
    EXPECT_EQ(QFileInfo(b.file).fileName(), "Отчет 2019-03-14 09-26-53 (3).docx");
    EXPECT_TRUE(QFileInfo(a.file).isAbsolute());

    existing.open(QIODevice::ReadOnly);
    EXPECT_EQ(existing.readAll(), "someone's file");
    // The file that was there and the two reports; a leftover with a dot name would make it four.
    EXPECT_EQ(entries(out.path()).size(), 3); // no temporary file left

    QFile written(a.file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Holds only while the package depends on nothing but the document, the pictures and the given
    // time. A clock reading or a random id inside it would break the equality.
    EXPECT_EQ(written.readAll(), buildDocx(doc, pics.path(), kWhen).bytes);
}

// A link planted at the name the report will take receives nothing, and a
// title with placeholders keeps them in every numbered name.
TEST(ReportFile, APlantedLinkIsNeverFollowedNorReplaced)
{
    Pictures pics;
    QTemporaryDir out;
    ReportDocument doc = sample();
    // Numbered names are a place where text could be filled in with QString::arg, which would
    // replace a %1 coming from the title.
    doc.title = "Отчет %1 %2";
    const QString planted = out.filePath("Отчет %1 %2 2019-03-14 09-26-53.docx");
    const QString target = out.filePath("elsewhere.docx");
    // The target does not exist, so QFile::exists would report the name as free. The writer still
    // has to treat it as taken and go on to "(2)".
    ASSERT_TRUE(QFile::link(target, planted)); // dangling
    const auto a = report::writeReport(doc, pics.path(), out.path(), kWhen);
    const auto b = report::writeReport(doc, pics.path(), out.path(), kWhen);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(QFileInfo(a.file).fileName(), "Отчет %1 %2 2019-03-14 09-26-53 (2).docx");
    EXPECT_EQ(QFileInfo(b.file).fileName(), "Отчет %1 %2 2019-03-14 09-26-53 (3).docx");
    // Had the link been followed, the report would have appeared here.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(planted).symLinkTarget(), target);
}

// Programs writing reports of one title at one second into one folder each
// get a file of their own, whole.
TEST(ReportFile, ParallelWritersNeverShareAName)
{
    Pictures pics;
    QTemporaryDir out;
    const ReportDocument doc = sample();
    // Built once before the threads start, as the reference for every file they write.
    const QByteArray bytes = buildDocx(doc, pics.path(), kWhen).bytes;
    constexpr int kWriters = 4, kEach = 25;
    std::vector<std::thread> writers;
    // Atomic because several threads may add to it at once.
    std::atomic<int> failed{0};
    for (int t = 0; t < kWriters; ++t)
        writers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                if (!report::writeReport(doc, pics.path(), out.path(), kWhen).ok)
                    ++failed;
        });
    // The threads hold references to the locals of this test, so they must end before those are
    // read or destroyed.
    for (std::thread& t : writers)
        t.join();
    EXPECT_EQ(failed, 0);
    const QStringList names = entries(out.path());
    // Exactly 4 × 25 = 100 files: fewer would mean that two writers took one name, more that
    // temporary files stayed behind.
    ASSERT_EQ(names.size(), kWriters * kEach);
    for (const QString& name : names) {
        QFile f(out.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << name.toStdString();
    }
}

// Temporary files of a writer that ended are removed; a running writer's,
// and files not of ours, stay.
TEST(ReportFile, LeftoverTemporaryFilesOfEndedWritersAreRemoved)
{
    QTemporaryDir out;
    auto make = [&](const QString& name) {
        QFile f(out.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("part");
    };
    // The number after the prefix is the writer's process id. Linux ids stay far below
    // 999,999,999, so no running process can have this one.
    const QString ended = ".vindral-report-999999999-00000000000000ab.part";
    // The test's own id, which certainly belongs to a running process.
    const QString running =
        ".vindral-report-" + QString::number(::getpid()) + "-00000000000000cd.part";
    make(ended);
    make(running);
    make(".other.part");
    make("Отчет.docx");
    report::removeLeftoverParts(out.path());
    // The list is sorted by name, so the order here matters: the dot names come first and the
    // Cyrillic one last.
    EXPECT_EQ(entries(out.path()), (QStringList{".other.part", running, "Отчет.docx"}));
}

TEST(ReportFile, AMissingFolderIsMadeAndAFileInItsPlaceRefused)
{
    Pictures pics;
    QTemporaryDir out;
    // Neither a nor a/b exists yet, so the whole path has to be created, not just its last folder.
    const auto made = report::writeReport(sample(), pics.path(), out.filePath("a/b"), kWhen);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_EQ(QFileInfo(made.file).absolutePath(), QDir(out.filePath("a/b")).absolutePath());

    QFile plain(out.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const auto refused = report::writeReport(sample(), pics.path(), plain.fileName(), kWhen);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.file.isEmpty());
    // The message must name the folder that was asked for, in the platform's own notation.
    EXPECT_TRUE(refused.error.contains(QDir::toNativeSeparators(plain.fileName())))
        << refused.error.toStdString();
}

// A file size limit makes the disk refuse the write part-way through.
TEST(ReportFile, AFailingWriteLeavesNothingBehind)
{
    Pictures pics;
    QTemporaryDir out;
    const ReportDocument doc = sample();
    // The report must be larger than the limit set below, or the write would succeed and the test
    // would prove nothing.
    ASSERT_GT(buildDocx(doc, pics.path(), kWhen).bytes.size(), 4096);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is exceeded. Ignored, it lets the
    // write fail with an error that the writer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // lowering that too would make the later restore fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = report::writeReport(doc, pics.path(), out.path(), kWhen);
    // The limit applies to the whole process, so it is lifted before any check runs and before
    // other tests write their files.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.file.isEmpty());
    // The system's reason, not "Unknown error".
    EXPECT_TRUE(result.error.endsWith(": файл больше, чем разрешено системой"))
        << result.error.toStdString();
    // The list includes hidden files, so the partly written temporary file must be gone too.
    EXPECT_EQ(entries(out.path()), QStringList{});
}

} // namespace

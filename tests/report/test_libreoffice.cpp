// A real word processor reads the report: LibreOffice converts it to PDF,
// plain text and flat OpenDocument, and what comes back is checked.
#include "form/settings.h"
#include "harness.h"
#include "normcheck/normcheck.h"
#include "report/document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <map>

using namespace vindral;

namespace {

const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

// The tools are installed by the set-up script; CI must not skip silently.
bool toolsOr(const char* what)
{
    if (!QStandardPaths::findExecutable(what).isEmpty())
        return true;
    if (qEnvironmentVariable("CI") == "true")
        ADD_FAILURE() << what << " is not installed (scripts/setup.sh installs it)";
    return false;
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// One conversion run for several files, with a profile of its own: parallel
// runs sharing one fail. The converted files, in the order given.
QStringList convert(const QStringList& docx, const QString& filter, const QString& outDir,
                    const QString& extension)
{
    QTemporaryDir profile;
    int code = 0;
    const QString log =
        run("soffice",
            QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                        "--headless", "--norestore", "--convert-to", filter, "--outdir", outDir} +
                docx,
            &code);
    EXPECT_EQ(code, 0) << log.toStdString();
    QStringList out;
    for (const QString& file : docx) {
        out << QDir(outDir).filePath(QFileInfo(file).completeBaseName() + "." + extension);
        EXPECT_TRUE(QFileInfo::exists(out.last())) << log.toStdString();
    }
    return out;
}

QString readText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QString s = QString::fromUtf8(f.readAll());
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// A report made by the window on the program's own catalog and pictures, as
// a click of "Создать отчет" makes it.
struct Made {
    QString file;
    ReportDocument doc;
};
Made makeReport(const QString& folder, const QString& type, const QString& model,
                const QString& title)
{
    fixture::Recording rec;
    Form form(kProgramDir, fixture::recordingEnvironment(rec, folder));
    EXPECT_TRUE(form.startup(nullptr));
    EXPECT_TRUE(form.choose("Cmb_TipVR", type).ok);
    EXPECT_TRUE(form.choose("Cmb_VidVR", model).ok);
    if (form.control("Frm_Tprzmr").visible) {
        EXPECT_TRUE(form.choose("Cmb_Tprzmr", form.control("Cmb_Tprzmr").items.value(0)).ok);
    }
    EXPECT_TRUE(form.type("Txt_Titl", title).ok);
    EXPECT_TRUE(form.click("Cmd_Word").ok);
    for (const auto& m : rec.messages)
        ADD_FAILURE() << m.text.toStdString();
    const auto& doc = form.state().report.document;
    EXPECT_TRUE(doc);
    return {form.state().report.documentFile, doc ? *doc : ReportDocument{}};
}

// The lines of a text, blank ones dropped.
QStringList nonBlank(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split(QRegularExpression("\r?\n")))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

// Paragraph texts of a flat OpenDocument with the text properties of the
// paragraph's style and of its spans.
struct OdtPara {
    QString text;
    bool bold = false, underline = false;
};
std::vector<OdtPara> odtParagraphs(const QString& path)
{
    const QString fo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
    const QString st = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
    const QString tx = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    std::map<QString, OdtPara> styles; // style name → bold/underline
    std::vector<OdtPara> out;
    QString style;
    int depth = 0; // inside a text:p or text:h
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.namespaceUri() == st && r.name() == u"style") {
                style = r.attributes().value(st, "name").toString();
            } else if (r.namespaceUri() == st && r.name() == u"text-properties" &&
                       !style.isEmpty()) {
                const auto a = r.attributes();
                if (a.hasAttribute(fo, "font-weight"))
                    styles[style].bold = a.value(fo, "font-weight") == u"bold";
                if (a.hasAttribute(st, "text-underline-style"))
                    styles[style].underline = a.value(st, "text-underline-style") == u"solid";
            } else if (r.namespaceUri() == tx && (r.name() == u"p" || r.name() == u"h")) {
                if (depth++ == 0) {
                    out.emplace_back();
                    const auto s = styles[r.attributes().value(tx, "style-name").toString()];
                    out.back().bold = s.bold;
                    out.back().underline = s.underline;
                }
            } else if (depth > 0 && r.namespaceUri() == tx && r.name() == u"span") {
                const auto s = styles[r.attributes().value(tx, "style-name").toString()];
                out.back().bold = out.back().bold || s.bold;
                out.back().underline = out.back().underline || s.underline;
            }
        } else if (r.isEndElement()) {
            if (r.namespaceUri() == st && r.name() == u"style")
                style.clear();
            else if (r.namespaceUri() == tx && (r.name() == u"p" || r.name() == u"h"))
                --depth;
        } else if (r.isCharacters() && depth > 0) {
            out.back().text += r.text();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

// Image sizes in the PDF, "WxH" → count, and the number of pages.
std::map<QString, int> pdfImages(const QString& pdf, int* pages)
{
    int code = 0;
    const QString list = run("pdfimages", {"-list", pdf}, &code);
    EXPECT_EQ(code, 0) << list.toStdString();
    std::map<QString, int> sizes;
    *pages = 0;
    for (const QString& l : list.split('\n').mid(2)) {
        const QStringList f = l.simplified().split(' ');
        if (f.size() < 5 || f[2] != "image")
            continue;
        *pages = std::max(*pages, f[0].toInt());
        ++sizes[f[3] + "x" + f[4]];
    }
    return sizes;
}

QStringList texts(const ReportDocument& doc)
{
    QStringList out;
    for (const auto& p : doc.paragraphs)
        if (!p.text.isEmpty())
            out << p.text;
    return out;
}

TEST(LibreOffice, ReadsTheWindowsReportsWithTheirTextFormatsAndPictures)
{
    if (!toolsOr("soffice") || !toolsOr("pdfimages") || !toolsOr("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir out;
    const Made air = makeReport(out.path(), "Решетки", "РВД", "Офис на 3 этаже, зал заседаний");
    const Made loss = makeReport(out.path(), "Клапаны", "КВР", "Клапан в коридоре");
    ASSERT_FALSE(air.file.isEmpty());
    ASSERT_FALSE(loss.file.isEmpty());

    const QStringList files = {air.file, loss.file};
    const QStringList txt = convert(files, "txt:Text (encoded):UTF8", out.path(), "txt");
    const QStringList fodt = convert(files, "fodt", out.path(), "fodt");
    const QStringList pdf = convert(files, "pdf", out.path(), "pdf");

    const Made* made[] = {&air, &loss};
    for (int i = 0; i < 2; ++i) {
        const Made& m = *made[i];
        SCOPED_TRACE(m.file.toStdString());
        // The body's text, in order.
        EXPECT_EQ(nonBlank(readText(txt[i])), texts(m.doc));

        // The title bold and underlined; the result heading underlined only.
        const auto paras = odtParagraphs(fodt[i]);
        auto find = [&](const QString& text) {
            for (const auto& p : paras)
                if (p.text == text)
                    return p;
            ADD_FAILURE() << "no paragraph " << text.toStdString();
            return OdtPara{};
        };
        const OdtPara title = find(m.doc.title);
        EXPECT_TRUE(title.bold);
        EXPECT_TRUE(title.underline);
        const OdtPara results = find("Результаты расчета");
        EXPECT_FALSE(results.bold);
        EXPECT_TRUE(results.underline);
        const OdtPara plain = find(m.doc.paragraphs.back().text);
        EXPECT_FALSE(plain.bold || plain.underline);
    }

    // The pictures: the page header on every page, the device and the scheme.
    int pages = 0;
    auto sizes = pdfImages(pdf[0], &pages);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(sizes["1600x200"], pages); // jpg/shapka.png
    EXPECT_EQ(sizes["400x288"], 1);      // jpg/rvd.jpg
    EXPECT_EQ(sizes["578x386"], 1);      // jpg/Shema_A.jpg
    sizes = pdfImages(pdf[1], &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(sizes["1600x200"], 1);
    EXPECT_EQ(sizes["400x288"], 1); // jpg/kvr.jpg
    EXPECT_EQ(sizes.size(), 2u);

    // The printed page carries the Cyrillic text.
    const QString printed = run("pdftotext", {"-layout", pdf[1], "-"}).simplified();
    EXPECT_TRUE(printed.contains("Клапан в коридоре")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(loss.doc.paragraphs.back().text)) << printed.toStdString();

    if (const QString keep = qEnvironmentVariable("VINDRAL_KEEP_REPORT"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& f : QDir(out.path()).entryList(QDir::Files))
            QFile::copy(out.filePath(f), QDir(keep).filePath(f));
    }
}

// A scheme-Б report with the acoustic levels and the norm check on: the
// trajectory follows the scheme picture, the octave chart stands in the
// acoustic section, and every page ends with its number, the date and the
// program version.
TEST(LibreOffice, ReadsTheDrawnPicturesAndTheFooter)
{
    if (!toolsOr("soffice") || !toolsOr("pdfimages") || !toolsOr("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir out;
    fixture::Recording rec;
    Form form(kProgramDir, fixture::recordingEnvironment(rec, out.path()));
    ASSERT_TRUE(form.startup(nullptr));
    ASSERT_TRUE(form.choose("Cmb_TipVR", "Решетки").ok);
    ASSERT_TRUE(form.choose("Cmb_VidVR", "РВД").ok);
    ASSERT_TRUE(form.click("Opt_ShB").ok);
    ASSERT_TRUE(form.type("TxtBx_Ish_a", "8").ok);
    ASSERT_TRUE(form.click("Chk_Iztrm").ok);
    ASSERT_TRUE(form.click("Cmd_Start").ok);
    ASSERT_TRUE(form.click("Chk_Akust").ok);
    ASSERT_TRUE(form.click("Cmd_StartAkust").ok);
    ASSERT_TRUE(normcheck::setOn(form, true));
    ASSERT_TRUE(form.click("Cmd_Word").ok);
    for (const auto& m : rec.messages)
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(form.plot() && form.plot()->entry);
    const auto& doc = form.state().report.document;
    ASSERT_TRUE(doc);
    // In the document: the drawing right after Б's scheme picture, the chart
    // with its limit curve.
    qsizetype scheme = -1, drawn = -1, chart = -1;
    for (size_t i = 0; i < doc->paragraphs.size(); ++i) {
        const auto& p = doc->paragraphs[i];
        if (p.picture == QString("jpg/Shema_B.jpg"))
            scheme = qsizetype(i);
        if (p.plot)
            drawn = qsizetype(i);
        if (p.chart && p.chart->limits)
            chart = qsizetype(i);
    }
    ASSERT_GE(scheme, 0);
    EXPECT_EQ(drawn, scheme + 1);
    EXPECT_GT(chart, drawn);

    const QStringList pdf = convert({form.state().report.documentFile}, "pdf", out.path(), "pdf");
    int pages = 0;
    auto sizes = pdfImages(pdf[0], &pages);
    EXPECT_EQ(sizes["578x386"], 2); // the scheme picture and the trajectory at its size
    EXPECT_EQ(sizes["720x400"], 1); // the octave chart

    // The body's images in the order they stand (the page headers left out):
    // the scheme, then the trajectory.
    const QString list = run("pdfimages", {"-list", pdf[0]});
    QStringList order;
    for (const QString& l : list.split('\n').mid(2)) {
        const QStringList f = l.simplified().split(' ');
        if (f.size() >= 5 && f[2] == "image" && f[3] + "x" + f[4] != "1600x200")
            order << f[3] + "x" + f[4];
    }
    const qsizetype first = order.indexOf("578x386");
    ASSERT_GE(first, 0);
    EXPECT_EQ(order.value(first + 1), "578x386");
    EXPECT_GT(order.indexOf("720x400"), first + 1);

    // Each page's footer, its number worked out by the word processor.
    const QString printed = run("pdftotext", {"-layout", pdf[0], "-"});
    const QString version = QString("Vindral ") + settings::kVersion;
    EXPECT_EQ(printed.count(version), pages) << printed.toStdString();
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(printed.contains(QString("Страница %1 ").arg(page))) << page;
    ASSERT_TRUE(doc->footer);
    EXPECT_EQ(doc->footer->date, form.environment().clock.now().toString("dd.MM.yyyy"));
    EXPECT_EQ(printed.count(doc->footer->date), pages);

    if (const QString keep = qEnvironmentVariable("VINDRAL_KEEP_REPORT"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& f : QDir(out.path()).entryList(QDir::Files))
            QFile::copy(out.filePath(f), QDir(keep).filePath(f));
    }
}

} // namespace

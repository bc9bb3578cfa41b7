// A real word processor reads the report: LibreOffice converts it to PDF,
// plain text and flat OpenDocument, and what comes back is checked.
#include "report/report_file.h"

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

// One conversion, with a profile of its own: parallel runs sharing one fail.
QString convert(const QString& docx, const QString& filter, const QString& outDir,
                const QString& extension)
{
    QTemporaryDir profile;
    int code = 0;
    const QString log =
        run("soffice",
            {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
             "--headless", "--norestore", "--convert-to", filter, "--outdir", outDir, docx},
            &code);
    const QString out = QDir(outDir).filePath(QFileInfo(docx).completeBaseName() + "." + extension);
    EXPECT_EQ(code, 0) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out)) << log.toStdString();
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

ReportParagraph line(const QString& t, int size = 14, bool bold = false, bool underline = false,
                     ReportAlign align = ReportAlign::Left)
{
    return {t, std::nullopt, size, bold, underline, align};
}
ReportParagraph picture(const QString& file)
{
    return {"", file, 14, false, false, ReportAlign::Center};
}

ReportDocument airReport()
{
    ReportDocument d;
    d.title = "Офис на 3 этаже, зал заседаний";
    d.headerPicture = "jpg/shapka.png";
    const auto c = ReportAlign::Center;
    d.paragraphs = {
        line(""),
        line(d.title, 16, true, true, c),
        line("", 16, true, true, c),
        {"", "jpg/dpu.jpg", 16, true, true, c},
        line("Воздухораспределитель: ДПУ-М 250"),
        line("Наличие и тип камеры статического давления: КСД"),
        line(""),
        line("Схема Б", 14, false, false, c),
        picture("jpg/Shema_B.jpg"),
        line("Длина модуля помещения a = 6 м"),
        line("Высота помещения h = 3,5 м"),
        line("Угол наклона приточной струи альфа = 30 °"),
        line("Объемный расход приточного воздуха L0 = 1000 м3/ч"),
        line("Температура приточного воздуха t0 = 16 °C"),
        line(""),
        line("Результаты расчета", 16, false, true, c),
        line("Потери полного давления P = 23 Па"),
        line(
            "Максимальная скорость приточного воздуха на входе в обслуживаемую зону Vx = 0,63 м/с"),
        line("Расстояние от начала модуля до точки внедрения приточной струи в обслуживаемую "
             "зону Xв = 2,4 м"),
        line(""),
        line("Уровни звукового давления в октавных полосах частот: "),
        line("Lp(1000  Гц) = 31 дБ"),
        line("Lp(А) = 35 дБ(А)"),
    };
    return d;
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

TEST(LibreOffice, ReadsTheReportWithItsTextFormatsAndPictures)
{
    if (!toolsOr("soffice") || !toolsOr("pdfimages") || !toolsOr("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir out;
    const ReportDocument doc = airReport();
    const auto written = report::writeReport(doc, kProgramDir, out.path(),
                                             QDateTime(QDate(2019, 3, 14), QTime(9, 26, 53)));
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    ASSERT_TRUE(written.missingPictures.isEmpty());

    QStringList want;
    for (const auto& p : doc.paragraphs)
        if (!p.text.isEmpty())
            want << p.text;

    // The body's text, in order.
    const QString txt = convert(written.file, "txt:Text (encoded):UTF8", out.path(), "txt");
    EXPECT_EQ(nonBlank(readText(txt)), want);

    // The title bold and underlined; the result heading underlined only.
    const QString fodt = convert(written.file, "fodt", out.path(), "fodt");
    const auto paras = odtParagraphs(fodt);
    auto find = [&](const QString& text) {
        for (const auto& p : paras)
            if (p.text == text)
                return p;
        ADD_FAILURE() << "no paragraph " << text.toStdString();
        return OdtPara{};
    };
    const OdtPara title = find(doc.title);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.underline);
    const OdtPara results = find("Результаты расчета");
    EXPECT_FALSE(results.bold);
    EXPECT_TRUE(results.underline);
    const OdtPara plain = find("Высота помещения h = 3,5 м");
    EXPECT_FALSE(plain.bold || plain.underline);

    // The pictures: the page header on every page, the device and the scheme.
    const QString pdf = convert(written.file, "pdf", out.path(), "pdf");
    int code = 0;
    const QString list = run("pdfimages", {"-list", pdf}, &code);
    ASSERT_EQ(code, 0) << list.toStdString();
    std::map<QString, int> sizes; // "WxH" → count
    int pages = 0;
    for (const QString& l : list.split('\n').mid(2)) {
        const QStringList f = l.simplified().split(' ');
        if (f.size() < 5 || f[2] != "image")
            continue;
        pages = std::max(pages, f[0].toInt());
        ++sizes[f[3] + "x" + f[4]];
    }
    EXPECT_GE(pages, 1);
    EXPECT_EQ(sizes["1600x200"], pages) << list.toStdString(); // jpg/shapka.png
    EXPECT_EQ(sizes["400x288"], 1) << list.toStdString();      // jpg/dpu.jpg
    EXPECT_EQ(sizes["578x386"], 1) << list.toStdString();      // jpg/Shema_B.jpg

    // The printed page carries the Cyrillic text.
    const QString printed = run("pdftotext", {"-layout", pdf, "-"}).simplified();
    EXPECT_TRUE(printed.contains("Офис на 3 этаже, зал заседаний")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Lp(А) = 35 дБ(А)")) << printed.toStdString();

    if (const QString keep = qEnvironmentVariable("VINDRAL_KEEP_REPORT"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& f : {written.file, pdf, txt, fodt})
            QFile::copy(f, QDir(keep).filePath(QFileInfo(f).fileName()));
    }
}

} // namespace

// The PDF the program paints itself, read back with Poppler's tools: its
// pages and their size, its fonts, its texts in order, its properties.
#include "report/pdf.h"
#include "report/report_file.h"
#include "roomchart_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vindral;

namespace {

const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

bool toolsOr(const char* what)
{
    if (!QStandardPaths::findExecutable(what).isEmpty())
        return true;
    if (qEnvironmentVariable("CI") == "true")
        ADD_FAILURE() << what << " is not installed (scripts/setup.sh installs it)";
    return false;
}

QString tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF of `doc` in a file of `dir`.
QString written(const ReportDocument& doc, const QTemporaryDir& dir, report::Package* out = nullptr)
{
    const report::Package package =
        report::buildPdf(doc, kProgramDir, QDateTime::currentDateTime());
    if (out)
        *out = package;
    const QString path = dir.filePath("r.pdf");
    QFile f(path);
    if (package.bytes.isEmpty() || !f.open(QIODevice::WriteOnly))
        return {};
    f.write(package.bytes);
    return path;
}

QString info(const QString& pdf, const QString& key)
{
    const QRegularExpression line("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return line.match(tool("pdfinfo", {pdf})).captured(1).trimmed();
}

QString pageText(const QString& pdf, int page)
{
    return tool("pdftotext",
                {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

ReportParagraph text(const QString& t, int size = 14)
{
    ReportParagraph p;
    p.text = t;
    p.size = size;
    return p;
}

// A report as the single calculation gives one: the header picture, a
// scheme picture, lines with numbers, the trajectory, the levels, a table.
ReportDocument sampleReport()
{
    ReportDocument doc;
    doc.title = "Кабинет 204 — расчет";
    doc.author = "Иванова";
    doc.headerPicture = "jpg/shapka.png";
    doc.footer = ReportFooter{"14.03.2019", "Vindral 1.0"};
    ReportParagraph title = text("Кабинет 204 — расчет", 16);
    title.bold = true;
    title.align = ReportAlign::Center;
    doc.paragraphs.push_back(title);
    ReportParagraph scheme;
    scheme.picture = "jpg/Shema_B.jpg";
    doc.paragraphs.push_back(scheme);
    doc.paragraphs.push_back(text("Объемный расход приточного воздуха L0 = 1000,5 м3/ч"));
    ReportParagraph plot;
    plot.plot = airdist::Plot{};
    doc.paragraphs.push_back(plot);
    doc.paragraphs.push_back(text("Скорость Vx = 0,37 м/с"));
    ReportParagraph chart;
    OctaveChart c;
    for (int i = 0; i < OctaveChart::kLevels; ++i) {
        c.texts[size_t(i)] = QString::number(40 + i);
        c.levels[size_t(i)] = 40 + i;
    }
    chart.chart = c;
    doc.paragraphs.push_back(chart);
    ReportParagraph table;
    table.table = ReportTable{{2000, 3000}, {{"Величина", "Значение"}, {"ΔP", "12,5 Па"}}};
    doc.paragraphs.push_back(table);
    doc.paragraphs.push_back(text("Конец отчета"));
    return doc;
}

} // namespace

TEST(Pdf, ReportReadsBackWithItsTextsFontsAndProperties)
{
    if (!toolsOr("pdfinfo") || !toolsOr("pdffonts") || !toolsOr("pdftotext"))
        GTEST_SKIP();
    QTemporaryDir dir;
    report::Package package;
    const QString pdf = written(sampleReport(), dir, &package);
    ASSERT_FALSE(pdf.isEmpty()) << package.error.toStdString();
    EXPECT_TRUE(package.missingPictures.isEmpty())
        << package.missingPictures.join(", ").toStdString();

    EXPECT_EQ(info(pdf, "Title"), "Кабинет 204 — расчет");
    EXPECT_EQ(info(pdf, "Author"), "Иванова");
    EXPECT_TRUE(info(pdf, "Page size").startsWith("595 x 842"))
        << info(pdf, "Page size").toStdString();
    const int pages = info(pdf, "Pages").toInt();
    ASSERT_GE(pages, 1);

    // Every font is in the file, so that any computer shows the Cyrillic.
    const QStringList fonts = tool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& f : fonts)
        EXPECT_EQ(f.simplified().split(' ').value(f.simplified().split(' ').size() - 5), "yes")
            << f.toStdString();

    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString t = pageText(pdf, page);
        EXPECT_TRUE(t.contains(QString("Страница %1").arg(page))) << page;
        EXPECT_TRUE(t.contains("14.03.2019 · Vindral 1.0")) << page;
        all += t;
    }
    // The texts and the numbers as the document has them, in its order.
    const QStringList order = {
        "Кабинет 204 — расчет", "L0 = 1000,5 м3/ч", "Vx = 0,37 м/с", "Величина", "ΔP", "12,5 Па",
        "Конец отчета"};
    qsizetype at = 0;
    for (const QString& t : order) {
        const qsizetype found = all.indexOf(t, at);
        EXPECT_GE(found, 0) << t.toStdString() << " missing or out of order";
        if (found >= 0)
            at = found + t.size();
    }
    // The chart is drawn, its level texts are text in the file.
    EXPECT_TRUE(all.contains("48")) << all.toStdString();
}

TEST(Pdf, PageSizeFollowsTheDocument)
{
    if (!toolsOr("pdfinfo"))
        GTEST_SKIP();
    QTemporaryDir dir;
    ReportDocument doc;
    doc.title = "Лист";
    doc.landscape = true;
    doc.paragraphs.push_back(text("A3"));
    const QString pdf = written(doc, dir);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(info(pdf, "Page size").startsWith("1191 x 842"))
        << info(pdf, "Page size").toStdString();
    EXPECT_EQ(info(pdf, "Author"), "Vindral"); // no author given
}

// A picture the program cannot read leaves its name in its place, and is
// reported, as in the .docx; a long paragraph and a table continue on the
// following pages with the table's header repeated.
TEST(Pdf, MissingPicturesAndLongContentContinue)
{
    if (!toolsOr("pdftotext") || !toolsOr("pdfinfo"))
        GTEST_SKIP();
    QTemporaryDir dir;
    ReportDocument doc;
    doc.title = "Длинный";
    doc.footer = ReportFooter{"01.02.2027", "Vindral 1.0"};
    ReportParagraph missing;
    missing.picture = "jpg/no-such.jpg";
    doc.paragraphs.push_back(missing);
    ReportTable t{{3000, 3000}, {{"Номер", "Помещение"}}};
    for (int i = 1; i <= 150; ++i)
        t.rows.push_back({QString::number(i), QString("Комната %1").arg(i)});
    ReportParagraph table;
    table.table = t;
    doc.paragraphs.push_back(table);
    report::Package package;
    const QString pdf = written(doc, dir, &package);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(package.missingPictures, QStringList{"jpg/no-such.jpg"});
    EXPECT_TRUE(pageText(pdf, 1).contains("Рисунок не найден: jpg/no-such.jpg"));
    const int pages = info(pdf, "Pages").toInt();
    ASSERT_GE(pages, 3);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString p = pageText(pdf, page);
        EXPECT_TRUE(p.contains("Номер")) << "header on page " << page;
        EXPECT_TRUE(p.contains(QString("Страница %1").arg(page))) << page;
        all += p;
    }
    for (int i = 1; i <= 150; ++i)
        EXPECT_TRUE(all.contains(QString("Комната %1\n").arg(i)) ||
                    all.contains(QString("Комната %1 ").arg(i)))
            << i;
}

// A PDF report goes into the report folder as a .docx does: a name of its
// own, the next number when the name is taken, never over another file.
TEST(Pdf, ReportFilesAreNumberedLikeTheDocx)
{
    QTemporaryDir dir;
    ReportDocument doc;
    doc.title = "Зал";
    doc.paragraphs.push_back(text("Текст"));
    const QDateTime when(QDate(2027, 1, 4), QTime(10, 0, 0));
    const auto first = report::writeReport(doc, kProgramDir, dir.path(), when, ReportFormat::Pdf);
    const auto second = report::writeReport(doc, kProgramDir, dir.path(), when, ReportFormat::Pdf);
    ASSERT_TRUE(first.ok && second.ok) << first.error.toStdString() << second.error.toStdString();
    EXPECT_EQ(QFileInfo(first.file).fileName(), "Зал 2027-01-04 10-00-00.pdf");
    EXPECT_EQ(QFileInfo(second.file).fileName(), "Зал 2027-01-04 10-00-00 (2).pdf");
    QFile f(second.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

// A room's chart in the PDF: its legend names the total, each group and the
// norm, and the note says the total is incomplete, all as text of the page.
TEST(Pdf, ARoomChartNamesItsGroupsAndItsNote)
{
    if (!toolsOr("pdftotext"))
        GTEST_SKIP();
    QTemporaryDir dir;
    ReportDocument doc;
    doc.title = "Офис 301";
    doc.paragraphs.push_back(text("Шум в помещении"));
    OctaveChart chart = roomchart::room(3);
    chart.note = "Сумма неполная: нет П3 (не рассчитана акустика)";
    ReportParagraph drawn;
    drawn.chart = chart;
    doc.paragraphs.push_back(drawn);
    doc.paragraphs.push_back(text("После графика"));
    const QString pdf = written(doc, dir);
    ASSERT_FALSE(pdf.isEmpty());
    const QString page = tool("pdftotext", {pdf, "-"}).simplified();
    for (const QString& t :
         {QString("Шум в помещении"), QString("Сумма"), chart.curves[0].name, chart.curves[1].name,
          chart.curves[2].name, QString("Норма: офисы"), chart.note, QString("После графика")})
        EXPECT_TRUE(page.contains(t)) << t.toStdString() << " missing in " << page.toStdString();
    if (const QString shots = qEnvironmentVariable("VINDRAL_SHOTS"); !shots.isEmpty()) {
        QFile::remove(QDir(shots).filePath("roomchart.pdf"));
        QFile::copy(pdf, QDir(shots).filePath("roomchart.pdf"));
    }
}

// A line kept with the picture after it (past an empty line) never ends a
// page alone: wherever the page runs out, the line and the picture share one.
TEST(Pdf, ALineKeptWithItsPictureMovesToThePicturesPage)
{
    if (!toolsOr("pdftotext") || !toolsOr("pdfinfo"))
        GTEST_SKIP();
    QTemporaryDir dir;
    int moved = 0;
    for (int filler = 24; filler <= 40; filler += 2) {
        SCOPED_TRACE(filler);
        ReportDocument doc;
        doc.title = "Группы";
        for (int i = 0; i < filler; ++i)
            doc.paragraphs.push_back(text(QString("Строка %1").arg(i)));
        ReportParagraph heading = text("Группа 2: вытяжка", 16);
        heading.bold = true;
        heading.keepWithNext = true;
        doc.paragraphs.push_back(heading);
        doc.paragraphs.push_back(text(QString()));
        ReportParagraph picture;
        picture.picture = "jpg/Shema_A.jpg";
        doc.paragraphs.push_back(picture);
        doc.paragraphs.push_back(text("После рисунка"));
        const QString pdf = written(doc, dir);
        ASSERT_FALSE(pdf.isEmpty());
        const int pages = info(pdf, "Pages").toInt();
        for (int page = 1; page <= pages; ++page) {
            const QString t = pageText(pdf, page);
            if (!t.contains("Группа 2"))
                continue;
            // The picture stands between the line and the text after it.
            EXPECT_TRUE(t.contains("После рисунка") || page == pages) << page;
            moved += page > 1 && !t.contains("Строка");
        }
    }
    EXPECT_GT(moved, 0); // some of the lengths put the line at a page's end
}

// The equipment list's sheets: the frame and the title block in the PDF and
// the .docx (read back through Poppler and LibreOffice), the spreadsheet's
// page set-up.
#include "../report/docx_reader.h"
#include "outputs/equipment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vindral;
using namespace vindral::outputs;

namespace {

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
    p.waitForFinished(180000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pages(const QString& pdf)
{
    static const QRegularExpression re("^Pages:\\s*(\\d+)", QRegularExpression::MultilineOption);
    return re.match(tool("pdfinfo", {pdf})).captured(1).toInt();
}

QString pageText(const QString& pdf, int page)
{
    return tool("pdftotext",
                {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

struct Word {
    double x0, y0, x1, y1;
    QString text;
};

// The words of a page with their boxes, in points from the top left.
std::vector<Word> words(const QString& pdf, int page)
{
    const QString html = tool(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression re("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
    std::vector<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5)});
    }
    return out;
}

constexpr double kPt = 72 / 25.4; // points in a millimetre

ListSheets sheets()
{
    ListSheets s;
    s.author = "Иванова";
    s.block.organisation = "ООО «Вентпроект»";
    s.block.object = "Школа №5";
    s.block.name = "Спецификация оборудования";
    s.block.code = "2027-01-ОВ.С";
    s.block.stage = "Р";
    s.block.date = "01.27";
    s.block.people = {{"Разраб.", "Иванова"}, {"Проверил", "Петров"}};
    return s;
}

// Enough positions for two A3 sheets, each on one line.
std::vector<Position> many(int n)
{
    std::vector<Position> out;
    for (int i = 1; i <= n; ++i) {
        Position p;
        p.number = i;
        p.name = "Решетка";
        p.mark = QString("АДН %1x100").arg(100 + 10 * i);
        p.supplier = kMakerName;
        p.quantity = i;
        p.rooms = {QString::number(100 + i)};
        out.push_back(p);
    }
    return out;
}

// On every page of the list: the title block of the first or of the
// following sheets, no word of the table under it, the positions 1 … n each
// once in the first column.
void checkSheets(const QString& pdf, int n)
{
    const int count = pages(pdf);
    ASSERT_GE(count, 2) << "the list must run onto a second sheet";
    const double frameBottom = 297 * kPt - 5 * kPt, blockLeft = (420 - 5 - 185) * kPt;
    QList<int> seen;
    for (int page = 1; page <= count; ++page) {
        SCOPED_TRACE(page);
        const QString text = pageText(pdf, page);
        EXPECT_TRUE(text.contains("2027-01-ОВ.С"));
        EXPECT_TRUE(text.contains("Лист"));
        if (page == 1) {
            for (const char* t : {"Листов", "Стадия", "Разраб.", "Иванова", "Петров",
                                  "ООО «Вентпроект»", "Школа №5"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
            // Stage, sheet, sheets under their headings.
            const QRegularExpression numbered(QString("Р\\s+1\\s+%1\\b").arg(count));
            EXPECT_TRUE(numbered.match(text).hasMatch()) << text.toStdString();
        } else {
            EXPECT_FALSE(text.contains("Листов"));
            EXPECT_FALSE(text.contains("Разраб."));
        }
        const double blockTop = frameBottom - (page == 1 ? 40 : 15) * kPt;
        bool numberInBlock = false;
        for (const Word& w : words(pdf, page)) {
            if (w.y1 > blockTop + 1)
                EXPECT_GE(w.x0, blockLeft - 1) << "under the block: " << w.text.toStdString();
            // The sheet's own number in the short block's «Лист» cell.
            if (page > 1 && w.text == QString::number(page) && w.x0 > (420 - 15) * kPt &&
                w.y0 > blockTop)
                numberInBlock = true;
            bool isNumber = false;
            const int v = w.text.toInt(&isNumber);
            if (isNumber && w.x0 > 20 * kPt && w.x1 < 40 * kPt && w.y1 < blockTop)
                seen << v;
        }
        if (page > 1)
            EXPECT_TRUE(numberInBlock);
    }
    // The form numbers its columns under the header on every sheet: 1 each time.
    EXPECT_EQ(seen.count(1), count + 1);
    seen.removeAll(1);
    for (int i = 2; i <= n; ++i)
        EXPECT_EQ(seen.count(i), 1) << "position " << i;
}

} // namespace

TEST(EquipmentSheets, PdfContinuesOnSheetsWithTheShortTitleBlock)
{
    if (!toolsOr("pdftotext") || !toolsOr("pdfinfo"))
        GTEST_SKIP();
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    QString error;
    ASSERT_TRUE(writeEquipmentList(many(70), "Школа №5", path, VINDRAL_SOURCE_DIR "/data",
                                   QDateTime::currentDateTime(), &error, nullptr, sheets()))
        << error.toStdString();
    EXPECT_TRUE(tool("pdfinfo", {path}).contains("1191 x 842 pts (A3)"));
    EXPECT_TRUE(tool("pdfinfo", {path}).contains("Иванова"));
    checkSheets(path, 70);
}

TEST(EquipmentSheets, DocxCarriesTheFrameAndBothTitleBlocks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.docx");
    QString error;
    ASSERT_TRUE(writeEquipmentList(many(70), "Школа №5", path, VINDRAL_SOURCE_DIR "/data",
                                   QDateTime::currentDateTime(), &error, nullptr, sheets()))
        << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const docx::Parts parts = docx::unzip(f.readAll());
    ASSERT_TRUE(parts.ok);
    const QString document = QString::fromUtf8(parts.parts.value("word/document.xml"));
    EXPECT_TRUE(document.contains("<w:titlePg/>"));
    EXPECT_TRUE(document.contains("w:type=\"first\""));
    const QString first = QString::fromUtf8(parts.parts.value("word/footer2.xml"));
    const QString next = QString::fromUtf8(parts.parts.value("word/footer1.xml"));
    EXPECT_TRUE(first.contains("NUMPAGES") && first.contains(" PAGE "));
    EXPECT_TRUE(first.contains("ООО «Вентпроект»") && first.contains("Разраб."));
    EXPECT_TRUE(next.contains(" PAGE ") && next.contains("2027-01-ОВ.С"));
    EXPECT_FALSE(next.contains("NUMPAGES"));
    EXPECT_TRUE(QString::fromUtf8(parts.parts.value("word/header1.xml")).contains("wps:wsp"));

    // A word processor lays it out: the same sheets as the PDF's.
    if (!toolsOr("soffice") || !toolsOr("pdftotext"))
        GTEST_SKIP();
    QTemporaryDir profile;
    tool("soffice", {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to",
                     "pdf", "--outdir", dir.path(), path});
    ASSERT_TRUE(QFile::exists(dir.filePath("list.pdf")));
    checkSheets(dir.filePath("list.pdf"), 70);
}

TEST(EquipmentSheets, XlsxIsSetUpForA3LandscapeWithTheHeaderRepeated)
{
    const report::Workbook book = report::buildXlsx(equipmentSheet(many(30)));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    const docx::Parts parts = docx::unzip(book.bytes);
    ASSERT_TRUE(parts.ok);
    const QString sheet = QString::fromUtf8(parts.parts.value("xl/worksheets/sheet1.xml"));
    const QString workbook = QString::fromUtf8(parts.parts.value("xl/workbook.xml"));
    const QRegularExpression setup("<pageSetup[^>]*paperSize=\"8\"[^>]*orientation=\"landscape\"");
    EXPECT_TRUE(setup.match(sheet).hasMatch()) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("fitToWidth") || sheet.contains("fitToPage=\"1\""));
    // The header row on every printed page; the table, header and 30 rows, as the print area.
    EXPECT_TRUE(workbook.contains("_xlnm.Print_Titles")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("!$1:$1"));
    EXPECT_TRUE(workbook.contains("_xlnm.Print_Area"));
    EXPECT_TRUE(workbook.contains("!$A$1:$I$31"));
}

// A position in thousands of rooms has a note taller than a sheet: its row
// runs on over the following sheets, never under the block, and every room
// is listed.
TEST(EquipmentSheets, ARowTallerThanASheetContinuesOnTheNext)
{
    if (!toolsOr("pdftotext") || !toolsOr("pdfinfo"))
        GTEST_SKIP();
    std::vector<Position> one = many(1);
    one[0].rooms.clear();
    for (int r = 1; r <= 3000; ++r)
        one[0].rooms << QString::number(r);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    QString error;
    ASSERT_TRUE(writeEquipmentList(one, "Школа №5", path, VINDRAL_SOURCE_DIR "/data",
                                   QDateTime::currentDateTime(), &error, nullptr, sheets()))
        << error.toStdString();
    checkSheets(path, 1);
    const QString all = tool("pdftotext", {path, "-"});
    EXPECT_TRUE(all.contains("2999, 3000")) << all.right(300).toStdString();
}

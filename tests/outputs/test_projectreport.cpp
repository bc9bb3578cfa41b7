// The project report as a word processor reads it: LibreOffice converts it
// to text, flat OpenDocument and PDF, and the rooms are checked in each.
#include "harness.h"

#include "form/controls.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/names.h"
#include "normcheck/normcheck.h"
#include "outputs/batch.h"
#include "outputs/projectreport.h"
#include "outputs/schedule.h"
#include "project/calculation.h"
#include "report/docx.h"
#include "reportrun/reportrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <map>

using namespace vindral;
using namespace vindral::outputs;

namespace {

const QString kProgramDir = fixture::demoProgramDir();

// False lets the caller skip its test. With CI set to "true" a missing tool also records a
// failure, and since ADD_FAILURE does not end the function, the test is skipped but still counts
// as failed.
bool toolsOr(const char* what)
{
    if (!QStandardPaths::findExecutable(what).isEmpty())
        return true;
    if (qEnvironmentVariable("CI") == "true")
        ADD_FAILURE() << what << " is not installed (scripts/setup.sh installs it)";
    return false;
}

// Standard error is merged into the returned text so that convert can show it when no file
// appears. The exit code is not reported, so callers judge by the output or by the file produced.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The limit is three minutes. The second wait lets a killed process end before its output is
    // read; after a normal finish it returns at once.
    if (!p.waitForFinished(180000))
        p.kill();
    p.waitForFinished();
    return QString::fromUtf8(p.readAll());
}

QString convert(const QString& docx, const QString& filter, const QString& dir,
                const QString& extension)
{
    // A profile of its own lets the conversion run beside an open LibreOffice, which would
    // otherwise hold the user's profile. It is deleted when the function returns.
    QTemporaryDir profile;
    const QString log = run(
        "soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                    "--headless", "--norestore", "--convert-to", filter, "--outdir", dir, docx});
    // LibreOffice names the result after the source: project.docx converted with extension "txt"
    // becomes project.txt in dir. The path is returned even when the check below fails.
    const QString out = QDir(dir).filePath(QFileInfo(docx).completeBaseName() + "." + extension);
    EXPECT_TRUE(QFileInfo::exists(out)) << log.toStdString();
    return out;
}

QString readText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QString s = QString::fromUtf8(f.readAll());
    // A byte order mark left in the string would become part of the first line and spoil its
    // comparison with the document's title.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// Lines are kept untrimmed; only those with nothing but white space are dropped, so empty
// paragraphs do not shift the comparison with texts().
QStringList nonBlank(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split(QRegularExpression("\r?\n")))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

// The document's texts in reading order, a table's cells row by row.
QStringList texts(const ReportDocument& doc)
{
    QStringList out;
    for (const ReportParagraph& p : doc.paragraphs) {
        // A paragraph holding a table gives its cells instead of its own text. Empty cells are
        // left out because nonBlank drops the blank lines they leave in the converted text.
        if (p.table) {
            for (const auto& row : p.table->rows)
                for (const QString& cell : row)
                    if (!cell.isEmpty())
                        out << cell;
        } else if (!p.text.isEmpty()) {
            out << p.text;
        }
    }
    return out;
}

// Headings of level 1 and the summary table's rows of a flat OpenDocument.
void odt(const QString& path, QStringList* headings, std::vector<QStringList>* rows)
{
    // Elements are matched by namespace address and not by prefix, as a prefix is only the
    // writer's choice.
    const QString tx = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    const QString tb = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    bool inHeading = false, inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.namespaceUri() == tx && r.name() == u"h" &&
                r.attributes().value(tx, "outline-level") == u"1") {
                headings->append(QString());
                inHeading = true;
            } else if (r.namespaceUri() == tb && r.name() == u"table-row") {
                // Rows of whichever table are collected, so the row count the test expects also
                // means that the document has no second table.
                rows->emplace_back();
            } else if (r.namespaceUri() == tb && r.name() == u"table-cell") {
                // The empty string is added when the cell opens, so a cell without text still
                // holds its column and the indexes after it stay right.
                rows->back().append(QString());
                inCell = true;
            }
        } else if (r.isEndElement()) {
            if (r.namespaceUri() == tx && r.name() == u"h")
                inHeading = false;
            else if (r.namespaceUri() == tb && r.name() == u"table-cell")
                inCell = false;
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // One heading or cell may arrive in several pieces, for example when its text is split
            // into spans, so each piece is appended to the last entry.
            if (inHeading)
                headings->back() += r.text();
            if (inCell)
                rows->back().back() += r.text();
        }
    }
    // The loop also ends at malformed XML, since atEnd() is then true; without this check a
    // half-read file would look like a short document.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
}

using Started = fixture::DemoWindow;

project::Project smallProject(const Form& w)
{
    const Schedule s = readSchedule("Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0;"
                                    "Размеры помещения\n"
                                    "101;Офис;6;4;3,2;3;2;450;3;22;18;12x8x3,2\n"
                                    "102;Переговорная;6;4;3,2;3;2;300;2;22;18;6x4x3,2\n",
                                    roomTypes());
    QString error;
    project::Project p;
    p.name = "Бизнес-центр «Север»";
    p.author = "И. Петрова";
    for (const ImportedRoom& r : importRooms(s, FlowMeaning::Total, readInputs(w), false, &error)) {
        project::Room room;
        room.number = r.number;
        room.name = r.name;
        room.first().count = r.count;
        room.first().inputs = r.inputs;
        room.first().inputs.acousticPanel = true;
        p.rooms.push_back(room);
    }
    BatchChoice choice;
    choice.type = "Решетки";
    choice.model = "РВС";
    choice.scheme = airdist::Scheme::A;
    choice.limits.level = 60; // the noise run comes with it
    EXPECT_TRUE(selectInOneGo(w, p.rooms, {}, choice, nullptr, &error)) << error.toStdString();
    // A room whose model the catalog no longer has.
    project::Room gone = p.rooms[0];
    gone.number = "103";
    gone.name = "Склад";
    gone.first().inputs.model = "РВС-старая";
    p.rooms.push_back(gone);
    return p;
}

} // namespace

TEST(ProjectReport, ReadByLibreOfficeWithHeadingsSummaryPicturesAndPages)
{
    if (!toolsOr("soffice") || !toolsOr("pdfimages") || !toolsOr("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    Started s;
    const project::Project p = smallProject(s.form);
    ASSERT_EQ(p.rooms.size(), 3u);
    ASSERT_TRUE(p.rooms[0].first().acoustic);
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());

    QTemporaryDir dir;
    const QString file = dir.filePath("project.docx");
    const report::Package package = report::buildDocx(doc, kProgramDir, s.clock.now());
    EXPECT_TRUE(package.missingPictures.isEmpty());
    QString error;
    ASSERT_TRUE(writeDocument(package.bytes, file, &error)) << error.toStdString();

    // The text in order: title page, summary cells, each room's single report.
    const QStringList read =
        nonBlank(readText(convert(file, "txt:Text (encoded):UTF8", dir.path(), "txt")));
    const QStringList expected = texts(doc);
    for (qsizetype i = 0; i < std::max(read.size(), expected.size()); ++i)
        ASSERT_EQ(read.value(i), expected.value(i)) << "line " << i;
    EXPECT_TRUE(read.contains("Автор: И. Петрова"));
    EXPECT_TRUE(read.contains("Дата: 01.03.2019"));

    // The navigator lists the summary and every room; the summary's cells.
    QStringList headings;
    std::vector<QStringList> rows;
    odt(convert(file, "fodt", dir.path(), "fodt"), &headings, &rows);
    EXPECT_EQ(headings, (QStringList{"Сводная таблица помещений", "101 Офис", "102 Переговорная",
                                     "103 Склад"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], summaryHeader());
    project::Room judged = p.rooms[0];
    project::judgeRoom(s.form.state().norms, judged);
    EXPECT_EQ(rows[1], summaryCells(judged, &s.form.catalog()));
    EXPECT_EQ(rows[1][0], "101");
    // The device, its size and count; the room's supply (450 m³/h over 3 devices).
    EXPECT_TRUE(rows[1][2].startsWith("РВС ") && rows[1][2].endsWith(" × 3"))
        << rows[1][2].toStdString();
    EXPECT_EQ(rows[1][3], "450");
    EXPECT_EQ(rows[1][4], "");
    EXPECT_EQ(rows[1][5], "+450");
    EXPECT_EQ(rows[1][6], p.rooms[0].first().acoustic->levels[8].text);
    EXPECT_EQ(rows[3][2], "РВС-старая " + p.rooms[2].first().inputs.size + " × 3 (нет в каталоге)");

    // Each room starts a page of its own; the missing one says so.
    const QString pdf = convert(file, "pdf", dir.path(), "pdf");
    const QStringList pages = run("pdftotext", {pdf, "-"}).split('\f');
    auto pageOf = [&](const QString& heading) {
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList lines = nonBlank(pages[i]);
            if (!lines.isEmpty() && lines.first().trimmed() == heading)
                return i;
        }
        return -1;
    };
    const int first = pageOf("101 Офис"), second = pageOf("102 Переговорная"),
              third = pageOf("103 Склад");
    EXPECT_GE(first, 2); // after the title page and the summary
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    ASSERT_GE(third, 0);
    EXPECT_TRUE(pages[third].contains("нет в каталоге"));
    EXPECT_TRUE(
        pages[third].contains("Потери полного давления P = " + p.rooms[0].first().air->loss.text));
    // Page numbers in the footer.
    EXPECT_TRUE(pages[1].contains("Страница 2")) << pages[1].toStdString();

    // A device picture and a scheme picture for each calculated room.
    const QString list = run("pdfimages", {"-list", pdf});
    std::map<QString, int> sizes;
    for (const QString& l : list.split('\n').mid(2)) {
        const QStringList f = l.simplified().split(' ');
        if (f.size() >= 5 && f[2] == "image")
            ++sizes[f[3] + "x" + f[4]];
    }
    EXPECT_EQ(sizes["578x386"], 2); // jpg/Shema_A.jpg, rooms 101 and 102
    if (const QString keep = qEnvironmentVariable("VINDRAL_KEEP_REPORT"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::copy(pdf, QDir(keep).filePath("project.pdf"));
        QFile::copy(file, QDir(keep).filePath("project.docx"));
    }
}

namespace {

// The texts of a room's section from its results heading to Lp(А).
QStringList resultTexts(const ReportDocument& doc, const QString& room)
{
    QStringList out;
    bool inRoom = false, inResults = false;
    for (const ReportParagraph& p : doc.paragraphs) {
        // Only a level 1 heading changes the room, so lower headings inside a section leave the
        // state alone. An unknown room gives an empty list.
        if (p.heading == 1)
            inRoom = p.text == room;
        if (!inRoom)
            continue;
        inResults = inResults || p.text == "Результаты расчета";
        if (inResults && !p.text.isEmpty())
            out << p.text;
        // The flag is cleared after the line was added, so the list includes both the results
        // heading and the Lp(А) line.
        if (p.text.startsWith("Lp(А) = "))
            inResults = false;
    }
    return out;
}

} // namespace

// A room the catalog lacks words its saved results as the single report of
// the same calculation does, Δtx only where the window showed it.
TEST(ProjectReport, ARoomTheCatalogLacksWordsItsResultsAsTheSingleReport)
{
    Started s;
    project::Project p = smallProject(s.form);
    ASSERT_EQ(p.rooms.size(), 3u);
    ASSERT_TRUE(p.rooms[2].first().air && p.rooms[2].first().acoustic);
    project::Room hidden = p.rooms[2];
    hidden.number = "104";
    hidden.first().air->dtxShown = false;
    p.rooms.push_back(hidden);
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());

    const QStringList single = resultTexts(doc, "101 Офис");
    ASSERT_GE(single.size(), 14) << single.join('\n').toStdString(); // ΔP, Vx, Δtx, the levels
    EXPECT_EQ(resultTexts(doc, "103 Склад"), single);
    QStringList withoutDtx = single;
    withoutDtx.removeIf([](const QString& t) { return t.contains(" dtx = "); });
    EXPECT_EQ(withoutDtx.size(), single.size() - 1);
    EXPECT_EQ(resultTexts(doc, "104 Склад"), withoutDtx);
}

// A room whose saved inputs the calculation now refuses shows the refusal
// and none of the saved numbers, in its section and in the summary.
TEST(ProjectReport, ARefusedRoomShowsNoNumberOfTheFailedCalculation)
{
    Started s;
    project::Project p = smallProject(s.form);
    ASSERT_TRUE(p.rooms[0].first().air && p.rooms[0].first().acoustic);
    p.rooms[0].first().inputs.schemeInputs[size_t(airdist::Input::L0)].reset(); // refused now
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());
    const QStringList all = texts(doc);
    EXPECT_TRUE(all.join('\n').contains("отклонен")) << all.join('\n').toStdString();
    EXPECT_TRUE(resultTexts(doc, "101 Офис").join('\n').contains("Результатов нет"));
    for (const ReportParagraph& para : doc.paragraphs)
        if (para.table && para.table->rows.size() > 1 && para.table->rows[1].size() > 6) {
            const std::vector<QString>& row = para.table->rows[1];
            EXPECT_EQ(row[0], "101");
            // No dB(A) of the refused room's old levels, and no ✓.
            for (const QString& cell : row)
                EXPECT_FALSE(cell.contains(QString::fromUtf8("✓"))) << cell.toStdString();
        }
}

TEST(ProjectReport, TitlePageNamesTheReportOnce)
{
    Started s;
    project::Project p = smallProject(s.form);
    for (const QString& name : {QString(), QString("Корпус 2")}) {
        SCOPED_TRACE(name.toStdString());
        p.name = name;
        const QStringList t = texts(projectReport(s.form, p, s.clock.now()));
        EXPECT_EQ(t.count("Отчет по объекту"), 1);
        if (!name.isEmpty())
            EXPECT_EQ(t.count(name), 1);
    }
}

// The report's option puts each room's selection charts in its section:
// off by default, then a picture of the room's model after its results.
TEST(ProjectReport, EachRoomHoldsItsSelectionChartsWhenTheOptionIsOn)
{
    Started s;
    const project::Project p = smallProject(s.form);
    auto charts = [&] {
        std::vector<QImage> pictures;
        for (const ReportParagraph& para : projectReport(s.form, p, s.clock.now()).paragraphs)
            if (para.png)
                pictures.push_back(QImage::fromData(*para.png, "PNG"));
        return pictures;
    };
    EXPECT_FALSE(reportrun::selectionCharts(s.form));
    EXPECT_TRUE(charts().empty());
    reportrun::setSelectionCharts(s.form, true);
    // The two rooms of the catalog's model; the one the catalog lacks has none.
    const std::vector<QImage> on = charts();
    EXPECT_EQ(on.size(), 2u);
    for (const QImage& img : on) {
        EXPECT_FALSE(img.isNull());
        // At most the text width of an A4 page at the stated resolution.
        EXPECT_LE(img.width() / (img.dotsPerMeterX() * 0.0254), 6.5);
    }
}

// The summary as a word processor lays it out: every word of its cells on
// one line, with the longest words a project's summary has.
TEST(ProjectReport, SummaryBreaksNoWordOnThePage)
{
    if (!toolsOr("soffice") || !toolsOr("pdftotext"))
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    Started s;
    project::Project p = smallProject(s.form);
    project::Verdict over;
    over.quantity = "Lp(А)";
    over.outcome = "exceeded";
    p.rooms[0].first().normsChecked = true;
    p.rooms[0].first().verdicts = {over};
    p.rooms[1].first().normsChecked = true;
    p.rooms[1].name = "Переговорная руководителя";
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());
    QTemporaryDir dir;
    const QString file = dir.filePath("summary.docx");
    QString error;
    ASSERT_TRUE(
        writeDocument(report::buildDocx(doc, kProgramDir, s.clock.now()).bytes, file, &error));
    const QStringList pages =
        run("pdftotext", {convert(file, "pdf", dir.path(), "pdf"), "-"}).split('\f');
    ASSERT_GE(pages.size(), 2);
    const QStringList onPage = pages[1].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QStringList words = summaryHeader();
    for (const project::Room& room : p.rooms)
        words << summaryCells(room);
    EXPECT_TRUE(words.contains("превышение: Lp(А)"));
    for (const QString& cell : words)
        for (const QString& word : cell.split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(onPage.contains(word)) << word.toStdString();
}

// The room's supply and extract, each summed over its groups (the flow per
// device times the count), and their balance, rounded to 0,01 m³/h where
// shown, in the notation of the locale as the results are.
TEST(ProjectReport, SummaryShowsTheRoomsSupplyExtractAndBalance)
{
    const QString point = QLocale().decimalPoint();
    struct G {
        project::Role role;
        Value flow;
        int count;
    };
    const project::Role S = project::Role::Supply, E = project::Role::Extract;
    const struct {
        std::vector<G> groups;
        QString supply, extract, balance;
    } cases[] = {
        {{{S, 1000.0 / 3, 3}}, "1000", "", "+1000"},
        {{{S, 150, 1}, {S, 100.005, 2}, {E, 120, 3}},
         "350" + point + "01",
         "360",
         "-9" + point + "99"},
        {{{E, 200, 2}}, "", "400", "-400"},
        {{{S, 200, 2}, {E, 400, 1}}, "400", "400", "0"},
        {{{S, std::nullopt, 2}}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply.toStdString() + " / " + c.extract.toStdString());
        project::Room room;
        room.number = "101";
        room.groups.clear();
        for (const G& g : c.groups) {
            project::Group& added = room.groups.emplace_back();
            added.role = g.role;
            added.count = g.count;
            added.inputs.scheme = airdist::Scheme::A;
            added.inputs.schemeInputs[size_t(airdist::Input::L0)] = g.flow;
        }
        const QStringList cells = summaryCells(room);
        EXPECT_EQ(summaryHeader().mid(3, 3),
                  (QStringList{"Приток, м3/ч", "Вытяжка, м3/ч", "Баланс, м3/ч"}));
        EXPECT_EQ(cells.mid(3, 3), (QStringList{c.supply, c.extract, c.balance}));
    }
}

// The summary's norm column never says «в норме» for a quantity that has a
// norm and no result.
TEST(ProjectReport, TheSummarySaysWhatWasNotChecked)
{
    auto verdict = [](const char* quantity, const char* outcome) {
        project::Verdict v;
        v.quantity = quantity;
        v.outcome = outcome;
        return v;
    };
    const struct {
        bool checked;
        std::vector<project::Verdict> verdicts;
        const char* text;
    } cases[] = {
        {false, {}, ""},
        {true, {}, "нет норм"}, // the check on, nothing it has a limit for
        {true, {verdict("Vx", "within")}, "в норме"},
        {true, {verdict("Vx", "within"), verdict("Lp(А)", "not-checked")}, "не проверено: Lp(А)"},
        {true,
         {verdict("Vx", "exceeded"), verdict("Lp(А)", "not-checked")},
         "превышение: Vx; не проверено: Lp(А)"},
    };
    for (const auto& c : cases) {
        project::Room room;
        room.first().normsChecked = c.checked;
        room.first().verdicts = c.verdicts;
        EXPECT_EQ(summaryCells(room).last(), QString::fromUtf8(c.text)) << c.text;
        // The room's own check says the same.
        room.roomChecked = c.checked;
        room.roomVerdicts = c.verdicts;
        EXPECT_EQ(summaryCells(room).last(), QString::fromUtf8(c.text)) << c.text;
    }
}

// A room whose inputs now give other results, with the norm check off: the
// summary shows what its section shows, the old verdict «не проверено», and
// the room's flow rounded where the report shows it.
TEST(ProjectReport, TheSummaryShowsTheResultsMadeAgain)
{
    Started s;
    ASSERT_FALSE(s.form.state().norms.on);
    project::Project p = smallProject(s.form);
    project::Room& office = p.rooms[0];
    ASSERT_TRUE(office.first().air);
    const QString before = office.first().air->loss.text;
    office.first().normsChecked = true;
    office.first().verdicts = {
        {"Vx", office.first().air->velocity.text, "м/с", "5", "within", "в норме", "✓", ""}};
    office.first().inputs.schemeInputs[size_t(airdist::Input::L0)] = 1000.0 / 3;
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());

    const ReportParagraph* summary = nullptr;
    for (const ReportParagraph& para : doc.paragraphs)
        if (para.table && !summary)
            summary = &para;
    ASSERT_TRUE(summary);
    const std::vector<QString>& row = summary->table->rows[1];
    ASSERT_EQ(row[0], "101");
    EXPECT_EQ(row[3], "1000");
    const QStringList section = resultTexts(doc, "101 Офис");
    const QString loss = section.filter("Потери полного давления P = ").value(0);
    EXPECT_FALSE(loss.isEmpty()) << section.join('\n').toStdString();
    EXPECT_NE(loss, "Потери полного давления P = " + before + " Па");
    EXPECT_EQ(row.back(), "не проверено: Vx");

    const QString flow =
        "Объемный расход приточного воздуха L0 = 333" + QLocale().decimalPoint() + "33 м3/ч";
    bool shown = false;
    for (const ReportParagraph& para : doc.paragraphs)
        shown = shown || para.text == flow;
    EXPECT_TRUE(shown) << flow.toStdString();
}

// A room's section is the single report of its calculation: for every demo
// model, each scheme it offers (or the pressure-loss-only mode), isothermal
// or not, with the acoustics and the norm check on, the paragraphs from the
// room's heading on are those "Создать отчет" writes for a window given the
// room's inputs, its title and both runs.
TEST(ProjectReport, EachRoomsSectionIsTheSingleReportOfItsCalculation)
{
    Started started;
    Form& user = started.form;
    ASSERT_TRUE(normcheck::setOn(user, true));
    ASSERT_TRUE(normcheck::chooseNoise(user, "рабочие места: административная работа"));
    int cases = 0, ceiling = 0, plots = 0, charts = 0;
    for (const QString& type : user.control(ctl::Cmb_TipVR).items) {
        user.choose(ctl::Cmb_TipVR, type);
        for (const QString& model : user.control(ctl::Cmb_VidVR).items) {
            user.choose(ctl::Cmb_VidVR, model);
            const QStringList sizes = user.control(ctl::Cmb_Tprzmr).items;
            if (!sizes.isEmpty())
                user.choose(ctl::Cmb_Tprzmr, sizes[sizes.size() / 2]);
            std::vector<std::optional<airdist::Scheme>> schemes;
            if (user.state().selection.SchemesOffered == 1.0f) {
                for (airdist::Scheme s : airdist::kSchemes)
                    if (user.control(groups::schemeOption(s)).visible)
                        schemes.push_back(s);
            } else {
                schemes.push_back(std::nullopt);
            }
            for (const std::optional<airdist::Scheme>& scheme : schemes)
                for (bool iso : {false, true}) {
                    Inputs in = readInputs(user);
                    in.scheme = scheme;
                    in.isothermal = iso;
                    in.acousticPanel = true;
                    // Д at the ceiling: h0 given as the room's height.
                    in.schemeInputs[size_t(airdist::Input::H0)] =
                        in.schemeInputs[size_t(airdist::Input::H)];
                    project::Project p;
                    project::Room room;
                    room.number = "1";
                    room.name = model;
                    room.first().inputs = in;
                    p.rooms.push_back(room);
                    SCOPED_TRACE(QString("%1 %2 scheme %3 iso %4")
                                     .arg(type, model)
                                     .arg(scheme ? int(*scheme) : -1)
                                     .arg(iso)
                                     .toStdString());
                    const ReportDocument doc = projectReport(user, p, fixture::testClock().now());
                    std::vector<ReportParagraph> section;
                    for (const ReportParagraph& para : doc.paragraphs)
                        if (!section.empty() || (para.heading == 1 && para.text == "1 " + model))
                            section.push_back(para);
                    ASSERT_FALSE(section.empty());

                    fixture::Recording rec;
                    QString why;
                    std::unique_ptr<Form> w = fixture::windowGiven(user, in, rec, &why);
                    ASSERT_TRUE(w) << why.toStdString();
                    w->type(ctl::Txt_Titl, "1 " + model);
                    w->click(ctl::Cmd_Start);
                    if (w->control(groups::resultBox(groups::Result::P)).text.isEmpty() &&
                        w->control(groups::kLossOnlyResult).text.isEmpty())
                        continue; // refused: the section words the saved values instead
                    w->click(ctl::Cmd_StartAkust);
                    const ReportDocument single = reportrun::buildReport(*w);
                    std::vector<ReportParagraph> expected;
                    for (const ReportParagraph& para : single.paragraphs)
                        if (!expected.empty() || para.text == "1 " + model)
                            expected.push_back(para);
                    ASSERT_FALSE(expected.empty());
                    expected.front().heading = 1;
                    expected.front().pageBreakBefore = true;
                    ASSERT_EQ(section.size(), expected.size());
                    for (size_t i = 0; i < section.size(); ++i) {
                        EXPECT_EQ(section[i].text, expected[i].text) << i;
                        EXPECT_EQ(section[i], expected[i])
                            << i << " " << section[i].text.toStdString();
                    }
                    ++cases;
                    for (const ReportParagraph& para : section) {
                        ceiling +=
                            para.picture == QString("jpg/") + airdist::kCeilingSchemeDPicture;
                        plots += para.plot.has_value();
                        charts += para.chart.has_value();
                    }
                }
        }
    }
    EXPECT_GT(cases, 20);
    // The cases that went wrong through a scratch window are among them.
    EXPECT_GT(ceiling, 0);
    EXPECT_GT(plots, 0);
    EXPECT_GT(charts, 0);
    std::printf("%d rooms, %d at the ceiling, %d plots, %d charts\n", cases, ceiling, plots,
                charts);
}

// Rooms calculated with the norm check off, the report made with it on and a
// velocity limit every room exceeds: the summary says what each section
// below says, not what was saved before the check judged anything; a room
// of one group names no group, as before rooms had groups.
TEST(ProjectReport, TheSummaryIsJudgedAsTheSectionsBelowIt)
{
    Started s;
    project::Project p = smallProject(s.form);
    ASSERT_FALSE(p.rooms[0].first().normsChecked);
    ASSERT_TRUE(normcheck::setOn(s.form, true));
    normcheck::typePermittedVx(s.form, QLocale().toString(0.01));
    const ReportDocument doc = projectReport(s.form, p, s.clock.now());
    const QStringList judged = texts(doc).filter(QRegularExpression("^Vx = .*: превышение"));
    EXPECT_EQ(judged.size(), 2) << texts(doc).join('\n').toStdString(); // rooms 101 and 102
    const ReportParagraph* summary = nullptr;
    for (const ReportParagraph& para : doc.paragraphs)
        if (para.table && !summary)
            summary = &para;
    ASSERT_TRUE(summary);
    for (size_t r : {1, 2}) {
        const QString verdict = summary->table->rows[r].back();
        EXPECT_TRUE(verdict.startsWith("превышение: Vx")) << verdict.toStdString();
        EXPECT_FALSE(verdict.contains("(приток)")) << verdict.toStdString();
    }
}

// "Создать отчет": the calculation it runs first, the file it writes, what
// it hands to the word processor and the messages it shows.
#include "../form/common.h"

#include "reportrun/reportrun.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace fixture;
using vindral::Answer;

namespace {

// Pictures that a word processor can show, in place of the fixture's stand-ins.
void realPictures(ProgramDir& dir, const QStringList& names)
{
    // One small picture serves for all names. The format follows the extension, so shapka.png is
    // written as PNG and Shema_A.jpg as JPEG. A failed save leaves only this helper and skips the
    // names after it; the caller runs on.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    for (const QString& name : names)
        ASSERT_TRUE(img.save(dir.path() + "/jpg/" + name, name.endsWith(".png") ? "PNG" : "JPEG"));
}

// Scheme В with F0 = 0,1 m² and m = 5, and acoustic data in every set.
Record nozzle()
{
    Record r = listModel("С", "Сопла", {"", "", "В", "", "", ""}, {"100"});
    Row& row = r.rows[0];
    row.set(layout::kOutletArea, "0.1");
    using layout::AcousticSet;
    // Every combination of p, box and band gets the same three values: 4 x 2 x 8 positions with 3
    // cells each, 192 cells in all. The acoustic run then finds numbers whichever set it reads.
    for (int p = 1; p <= 4; ++p)
        for (bool box : {false, true})
            for (int i = 0; i < 8; ++i) {
                row.set(layout::acoustic(p, box, AcousticSet::FlowSlope, i), "10");
                row.set(layout::acoustic(p, box, AcousticSet::LevelConst, i), "20");
                row.set(layout::acoustic(p, box, AcousticSet::AreaConst, i), "30");
            }
    return r;
}

// The tests pick these by group and name. The valve, with all six entries empty, is the model of
// the pressure-loss-only test; the nozzle, with "В" in the third entry, is the one that selects
// scheme В.
std::vector<Record> catalog()
{
    Record grille = listModel("Р", "Решетки");
    Record valve = listModel("К 200", "Клапаны", {"", "", "", "", "", ""}, {"d200"});
    return {grille, valve, nozzle()};
}

// Holds a window over the small catalog and a report folder that lasts as long as the test.
// `reports` is declared before `w`, so it is destroyed after it and the folder outlives the form
// that writes there.
struct ReportCommand : ::testing::Test {
    QTemporaryDir reports;
    Window w{catalog()};
    void SetUp() override
    {
        // A fatal failure in SetUp, also one inside realPictures, makes GoogleTest skip the test
        // body, so no test runs on a half-built window.
        ASSERT_TRUE(w.started);
        realPictures(w.dir, {"shapka.png", "pic.jpg", "Shema_A.jpg", "Shema_V.jpg"});
        // A window of its own report folder, so that each test sees only its files.
        w.form = std::make_unique<vindral::Form>(w.dir.path(),
                                                 recordingEnvironment(w.rec, reports.path()));
        // The form that Window started has just been replaced, so the new one needs its own
        // startup before any control is used.
        ASSERT_TRUE(w.form->startup(nullptr));
    }
    // Hidden files are listed too, because the writer's unfinished files begin with a dot
    // (".vindral-report-….part"). A leftover of that kind would therefore change the counts the
    // tests compare.
    QStringList files() const
    {
        return QDir(reports.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The path the form remembers for its last report; it is still empty when no report has been
    // written.
    QString lastFile() { return w.f().state().report.documentFile; }
};

TEST_F(ReportCommand, RunsTheCalculationFirstOnlyWhenNoVelocityIsShown)
{
    w.pickSized("Решетки", "Р");
    ASSERT_EQ(w.text("TxtBx_Vx"), "");
    w.click("Cmd_Word");
    EXPECT_TRUE(w.rec.messages.empty());
    EXPECT_NE(w.text("TxtBx_Vx"), "");
    EXPECT_EQ(w.journal().size(), 2); // header and the row of the run

    // Results shown: nothing is recalculated; each click is a new file.
    w.click("Cmd_Word");
    EXPECT_EQ(w.journal().size(), 2);
    EXPECT_EQ(files().size(), 2);

    // An input change clears the results: the next click recalculates.
    w.type("TxtBx_Ish_L", "1500");
    ASSERT_EQ(w.text("TxtBx_Vx"), "");
    w.click("Cmd_Word");
    // The header and two runs: the first click and this one. The click between them added no row.
    EXPECT_EQ(w.journal().size(), 3);
    // The space before and the bar after delimit the value, so neither 11500 nor 15000 would pass
    // for 1500.
    EXPECT_TRUE(w.journal().last().contains(" 1500|"));
    const auto& doc = w.f().state().report.document;
    ASSERT_TRUE(doc);
    // No acoustic run was made, so the document ends with a result of the velocity calculation and
    // not with sound levels. Any of the three result lines may be the last one.
    EXPECT_TRUE(doc->paragraphs.back().text.startsWith("Максимальная скорость") ||
                doc->paragraphs.back().text.startsWith("Расстояние") ||
                doc->paragraphs.back().text.startsWith("Избыточная"));
    // The whole paragraph must be equal, so the flow has to appear as typed, without a group
    // separator or decimals.
    bool flowLine = false;
    for (const auto& p : doc->paragraphs)
        flowLine = flowLine || p.text == "Объемный расход приточного воздуха L0 = 1500 м3/ч";
    EXPECT_TRUE(flowLine);

    // Every file was handed to the word processor, and none overwrote another.
    ASSERT_EQ(w.rec.documents.size(), 3u);
    EXPECT_EQ(files().size(), 3);
    EXPECT_EQ(w.rec.documents.back(), lastFile());
    for (const QString& f : w.rec.documents) {
        EXPECT_TRUE(QFileInfo(f).isAbsolute());
        EXPECT_EQ(QFileInfo(f).absolutePath(), QDir(reports.path()).absolutePath());
    }
    // The expected time is a constant, so the form under test must run on a fixed clock. The names
    // of the three reports therefore cannot be told apart by real time; the count above shows that
    // they still differ.
    EXPECT_TRUE(files().contains("Заголовок расчета 2019-03-01 10-30-00.docx"));
}

// The whole road: scheme В with its jet-velocity message, the acoustic run,
// then the report of what the window shows.
TEST_F(ReportCommand, ReportsSchemeVWithItsMessageAndTheAcousticLevels)
{
    w.pickSized("Сопла", "С");
    ASSERT_TRUE(w.checked("Opt_ShV"));
    w.click("Cmd_Start");
    ASSERT_EQ(w.rec.messages.size(), 1u); // the jet velocity is shown instead of Vобр
    const QString jetMessage = w.rec.messages[0].text;
    w.click("Chk_Akust");
    w.click("Cmd_StartAkust");
    ASSERT_EQ(w.rec.messages.size(), 1u);
    ASSERT_FALSE(w.c("Lbl_dBA").caption.isEmpty());
    // Counted after both the velocity and the acoustic run, so that the comparison below measures
    // only what Cmd_Word adds.
    const int rows = w.journal().size();

    w.click("Cmd_Word");
    EXPECT_EQ(w.rec.messages.size(), 1u);
    EXPECT_EQ(w.journal().size(), rows); // the velocity was shown: no new run
    const auto& doc = w.f().state().report.document;
    ASSERT_TRUE(doc);
    // Every paragraph gives one entry, also those without text, so positions in `texts` are
    // positions in the document and the blank line after the results can be checked.
    QStringList texts;
    for (const auto& p : doc->paragraphs)
        texts << p.text;
    const qsizetype results = texts.indexOf("Результаты расчета");
    // indexOf gives -1 for a heading that is absent, and 0 would mean that nothing stands before
    // the results; both fail here.
    ASSERT_GT(results, 0);
    // The velocity is written with the decimal sign of the current locale, so the expected text is
    // put together with it: "0,63" or "0.63".
    const QString dp = QLocale().decimalPoint();
    EXPECT_EQ(texts.mid(results + 1, 4),
              (QStringList{"Потери полного давления P = " + w.text("TxtBx_p") + " Па",
                           "Максимальная скорость приточного воздуха на входе в обслуживаемую "
                           "зону Vx = 0" +
                               dp + "63 м/с",
                           jetMessage, ""}));
    EXPECT_TRUE(texts.contains("Количество ближайших к расчетной точке ВР, расстояние до которых "
                               "Ri <= 5Rmin (Rmin - расстояние до ближайшего ВР): 3"));
    // QStringList::contains compares whole entries, not parts of them, so the two spaces before
    // "Гц" count.
    EXPECT_TRUE(texts.contains("Lp(1000  Гц) = " + w.c("Lbl_1000").caption + " дБ"));
    EXPECT_EQ(texts.last(), "Lp(А) = " + w.c("Lbl_dBA").caption + " дБ(А)");
}

TEST_F(ReportCommand, PressureLossOnlyModeCalculatesAtEveryClick)
{
    w.pickSized("Клапаны", "К 200");
    w.click("Cmd_Word");
    w.click("Cmd_Word");
    EXPECT_TRUE(w.rec.messages.empty());
    // The header and one row for each click. A click with a velocity on show would have added
    // none, as in the first test.
    EXPECT_EQ(w.journal().size(), 3);
    EXPECT_EQ(w.rec.documents.size(), 2u);
}

TEST_F(ReportCommand, ARefusedCalculationMakesNoReport)
{
    w.pickSized("Решетки", "Р");
    w.type("TxtBx_Ish_a", "пять");
    w.click("Cmd_Word");
    ASSERT_EQ(w.rec.messages.size(), 1u); // the calculation's own refusal
    EXPECT_TRUE(w.rec.messages[0].text.contains("пять"));
    EXPECT_FALSE(w.f().state().report.document);
    EXPECT_TRUE(w.rec.documents.empty());
    EXPECT_TRUE(files().isEmpty());
    // Only the header is in the journal: the refused run left no row.
    EXPECT_EQ(w.journal().size(), 1);
}

TEST_F(ReportCommand, WhenNothingOpensTheFileOneMessageGivesItsFullPathAndOffersACopy)
{
    QTemporaryDir elsewhere;
    // Each row is one way through the dialogs after the file could not be opened: the answer to
    // the question, what the chooser returns, whether a copy must exist and how many messages
    // follow. Only the last row, where the copy itself fails, ends in a message.
    const struct {
        const char* name;
        Answer answer;
        std::optional<QString> chosen; // relative to `elsewhere`; nothing = chooser cancelled
        bool copied;
        int messages; // after the question
    } cases[] = {
        {"no copy wanted", Answer::Discard, std::nullopt, false, 0},
        {"chooser cancelled", Answer::Save, std::nullopt, false, 0},
        {"copied, the suffix added", Answer::Save, QString("копия"), true, 0},
        {"a folder that does not exist", Answer::Save, QString("нет/копия.docx"), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form keeps reporting into this same object, so assigning a fresh Recording clears
        // the counts of the case before without building a new window.
        w.rec = Recording();
        w.rec.documentsOpen = false;
        w.rec.answer = c.answer;
        // Without a choice, fileChoice keeps the value of a new Recording, which the form takes as
        // a cancelled chooser.
        if (c.chosen)
            w.rec.fileChoice = vindral::FileChoice{elsewhere.filePath(*c.chosen), 0};
        w.pickSized("Решетки", "Р");
        w.click("Cmd_Word");
        ASSERT_FALSE(lastFile().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(lastFile()));
        ASSERT_EQ(w.rec.questions.size(), 1u);
        EXPECT_TRUE(w.rec.questions[0].text.contains(QDir::toNativeSeparators(lastFile())))
            << w.rec.questions[0].text.toStdString();
        EXPECT_TRUE(w.rec.questions[0].text.endsWith("Сохранить копию отчета в другой папке?"));
        // The chooser opens only after Save; with Discard the question is the end of it.
        ASSERT_EQ(w.rec.fileRequests.size(), c.answer == Answer::Save ? 1u : 0u);
        if (c.answer == Answer::Save) {
            EXPECT_EQ(w.rec.fileRequests[0].suggestedName, QFileInfo(lastFile()).fileName());
            EXPECT_EQ(w.rec.fileRequests[0].filters, QStringList{"Документ Word (*.docx)"});
        }
        ASSERT_EQ(int(w.rec.messages.size()), c.messages);
        if (c.messages) {
            // Says which copy failed and where the report still is.
            EXPECT_TRUE(w.rec.messages[0].text.contains("Копия отчета не сохранена"));
            EXPECT_TRUE(w.rec.messages[0].text.endsWith(QDir::toNativeSeparators(lastFile())));
        }
        if (c.copied) {
            // The chosen name has no suffix, so "копия" must have become "копия.docx". The
            // contents are compared byte for byte with the report.
            QFile original(lastFile()), copy(elsewhere.filePath(*c.chosen + ".docx"));
            ASSERT_TRUE(original.open(QIODevice::ReadOnly));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), original.readAll());
        }
    }
    // Only the one copy asked for was made.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"копия.docx"});
}

TEST_F(ReportCommand, MissingPicturesAreListedInOneMessageAndTheReportStillMade)
{
    // SetUp has already written these two, so they must be removed here, before the click that
    // reads them.
    QFile::remove(w.dir.path() + "/jpg/pic.jpg");
    QFile::remove(w.dir.path() + "/jpg/Shema_A.jpg");
    w.pickSized("Решетки", "Р");
    w.click("Cmd_Word");
    ASSERT_EQ(w.rec.documents.size(), 1u);
    ASSERT_EQ(w.rec.messages.size(), 1u);
    const QString text = w.rec.messages[0].text;
    for (const char* missing : {"/jpg/pic.jpg", "/jpg/Shema_A.jpg"})
        EXPECT_TRUE(
            text.contains(QDir::toNativeSeparators(w.dir.path() + missing) + ": файл не найден"))
            << text.toStdString();
    EXPECT_FALSE(text.contains("shapka.png"));
}

TEST_F(ReportCommand, AFailedWriteSaysSoAndHandsNothingOver)
{
    // A plain file stands where the report folder should be. No file can be created beneath it,
    // even by root, whom permission bits would not stop.
    QFile blocker(reports.filePath("not a folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.form = std::make_unique<vindral::Form>(w.dir.path(),
                                             recordingEnvironment(w.rec, blocker.fileName()));
    ASSERT_TRUE(w.form->startup(nullptr));
    w.pickSized("Решетки", "Р");
    w.click("Cmd_Word");
    ASSERT_EQ(w.rec.messages.size(), 1u);
    EXPECT_TRUE(w.rec.messages[0].text.startsWith("Отчет не создан"));
    EXPECT_TRUE(w.rec.documents.empty());
    EXPECT_TRUE(lastFile().isEmpty());
    // The blocker is still alone in the folder, and as files() shows hidden entries, no unfinished
    // file was left beside it.
    EXPECT_EQ(files(), QStringList{"not a folder"});
}

TEST_F(ReportCommand, WithoutAReportFolderOneIsMadeUnderTheTemporaryFolder)
{
    QTemporaryDir temp;
    const QByteArray saved = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix. An empty report folder makes the form
    // create its own below it, which here lands in `temp`.
    qputenv("TMPDIR", temp.path().toUtf8());
    w.form = std::make_unique<vindral::Form>(w.dir.path(), recordingEnvironment(w.rec, QString()));
    ASSERT_TRUE(w.form->startup(nullptr));
    w.pickSized("Решетки", "Р");
    w.click("Cmd_Word");
    w.click("Cmd_Word");
    // Put back ahead of the checks below, since a failing ASSERT leaves the body at once and later
    // tests would inherit a folder that `temp` has deleted.
    qputenv("TMPDIR", saved);

    ASSERT_EQ(w.rec.documents.size(), 2u);
    const QString folder = QFileInfo(w.rec.documents[0]).absolutePath();
    EXPECT_EQ(QFileInfo(w.rec.documents[1]).absolutePath(), folder);
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(temp.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("vindral-reports-"));
}

// The session folder is used only while it is still the private folder made
// for it: one that was opened to others, or replaced, is left alone and the
// next report goes to a new one.
TEST_F(ReportCommand, ASessionFolderNoLongerPrivateIsNotUsed)
{
    QTemporaryDir temp;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    w.form = std::make_unique<vindral::Form>(w.dir.path(), recordingEnvironment(w.rec, QString()));
    ASSERT_TRUE(w.form->startup(nullptr));
    w.pickSized("Решетки", "Р");
    w.click("Cmd_Word");
    ASSERT_EQ(w.rec.documents.size(), 1u);
    const QString first = QFileInfo(w.rec.documents[0]).absolutePath();
    // First way to lose privacy: the same folder, still with its report, is opened to other users.
    ASSERT_TRUE(QFile::setPermissions(first, QFile::permissions(first) | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::WriteOther));
    w.click("Cmd_Word");
    ASSERT_EQ(w.rec.documents.size(), 2u);
    const QString second = QFileInfo(w.rec.documents[1]).absolutePath();
    // Second way: the folder is deleted and another one made at the same path, so the path exists
    // but is readable by others.
    ASSERT_TRUE(QDir(second).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(second, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::ExeOther)); // not ours to use
    w.click("Cmd_Word");
    qputenv("TMPDIR", saved);

    ASSERT_EQ(w.rec.documents.size(), 3u);
    const QString third = QFileInfo(w.rec.documents[2]).absolutePath();
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    // The first folder keeps the one report written before it was opened up, and the replacement
    // of the second stays empty: neither received a later report.
    EXPECT_EQ(QDir(first).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(second).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(third).constData(), &st), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 040700 gives
    // 0700. Any right for group or others fails the comparison.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// At start-up the session folders that ended programs left a day ago are
// removed; a running program's, a recent one, one open in a word processor
// and anything not ours stay.
TEST(ReportLeftovers, OldSessionFoldersOfEndedProgramsAreRemoved)
{
    QTemporaryDir temp;
    // Two days back, clearly past the limit of one day.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    // Makes one folder holding one empty file, private unless another mode is given. With `aged`,
    // both the file and the folder are dated back.
    auto folder = [&](const QString& name, bool aged, const QString& file = "Отчет.docx",
                      QFile::Permissions mode =
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) {
        const QString path = temp.filePath(name);
        EXPECT_TRUE(QDir().mkdir(path, mode));
        QFile f(path + "/" + file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (aged)
            for (const QString& p : {f.fileName(), path}) {
                // Creating the file renews the folder's modification time, so the dates are set
                // only after the file exists.
                const utimbuf times{old.toSecsSinceEpoch(), old.toSecsSinceEpoch()};
                EXPECT_EQ(::utime(QFile::encodeName(p).constData(), &times), 0);
            }
    };
    // The number in the name is a process id. This one is the test's own and so surely running,
    // while 999999999 is above the highest id Linux gives out and stands for an ended program.
    const QString running = "vindral-reports-" + QString::number(::getpid()) + "-aaaaaa";
    // The only folder that meets every condition for removal; each of the next five differs from
    // it in one respect.
    folder("vindral-reports-999999999-bbbbbb", true);
    folder(running, true);
    folder("vindral-reports-999999999-cccccc", false);
    folder("vindral-reports-999999999-dddddd", true, ".~lock.Отчет.docx#");
    folder("vindral-reports-999999999-eeeeee", true, "Отчет.docx",
           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
               QFile::ExeOther);
    folder("other-999999999-ffffff", true);
    // A recent folder of an ended program keeps its reports but not the file
    // its writer left half-written.
    folder("vindral-reports-999999999-gggggg", false,
           ".vindral-report-999999999-00000000000000ab.part");

    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    vindral::reportrun::removeLeftovers(QString());
    qputenv("TMPDIR", saved);
    // Only the "bbbbbb" folder is gone. The list is sorted as text, so the running folder comes
    // before the 999999999 ones: even for id 9999 the "-" that follows sorts before a "9".
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"other-999999999-ffffff", running, "vindral-reports-999999999-cccccc",
                           "vindral-reports-999999999-dddddd", "vindral-reports-999999999-eeeeee",
                           "vindral-reports-999999999-gggggg"}));
    // The Hidden filter is needed because the .part file begins with a dot; without it the folder
    // would count as empty even with the file still there.
    EXPECT_TRUE(QDir(temp.filePath("vindral-reports-999999999-gggggg"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

} // namespace

// «Сохранить отчет как PDF…» where no page can be painted (no graphical
// output): it says so and writes nothing; a cancelled chooser writes
// nothing either.
TEST_F(ReportCommand, SavingAsPdfWithoutPagesSaysWhyAndWritesNothing)
{
    QTemporaryDir elsewhere;
    w.pickSized("Решетки", "Р");
    EXPECT_TRUE(vindral::reportrun::saveReportAs(w.f(), vindral::ReportFormat::Pdf).isEmpty());
    EXPECT_TRUE(w.rec.messages.empty()); // the chooser answered Cancel

    w.rec.fileChoice = vindral::FileChoice{elsewhere.filePath("отчет"), 0};
    EXPECT_TRUE(vindral::reportrun::saveReportAs(w.f(), vindral::ReportFormat::Pdf).isEmpty());
    // One request for each call: the chooser is asked first, and only then does it turn out that
    // no page can be painted.
    ASSERT_EQ(w.rec.fileRequests.size(), 2u);
    EXPECT_EQ(w.rec.fileRequests[1].filters, QStringList{"Документ PDF (*.pdf)"});
    EXPECT_TRUE(w.rec.fileRequests[1].suggestedName.endsWith(".pdf"));
    ASSERT_EQ(w.rec.messages.size(), 1u);
    EXPECT_TRUE(w.rec.messages[0].text.startsWith("Отчет не создан: страницы рисует только"))
        << w.rec.messages[0].text.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

// The runner's project commands and their exit statuses, as a script or a
// user calls them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every run reads its program files from the source tree, so the results don't depend on an
// installed copy or on the folder the tests are started in.
const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

// The status stays -1 unless the runner ended normally, which keeps a crash apart from the exit
// statuses 0, 2, 6 and 7 that the tests expect.
struct Ran {
    int status = -1;
    QString out, err;
};

// Runs the runner once and waits up to two minutes. The first argument must be the command,
// because --program-dir is put right after it and before the other arguments. Both streams are
// read as UTF-8, which the Russian texts need.
Ran cli(const QStringList& args)
{
    QProcess p;
    p.start(VINDRAL_CLI_PATH, QStringList{args[0], "--program-dir", kProgramDir} + args.mid(1));
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Replaces a file that is already there, which some tests use to run one path with new contents. A
// failed assertion here ends this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(OutputsCli, ImportSelectThenReportAndListInEveryFormat)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    write(schedule, "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n"
                    "101;Офис;6;4;3,2;3;2;450;3;22;18\n"
                    "102;Офис;6;4;3,2;3;2;300;2;22;18\n"
                    "103;Зал;12;8;6;5,5;2;9000;1;22;18\n");
    const QString project = dir.filePath("p.vindral");
    // The locale is given so that "3,2" and "5,5" are read with a decimal comma and the output is
    // written the same way, whatever the machine's own settings are.
    Ran r = cli({"import-rooms", "--locale", "ru_RU", "--type", "Решетки", "--model", "РВС",
                 "--scheme", "А", "--max-dp", "40", schedule, project});
    // The hall gets no size, and the status is still 0: a room that can't be sized is a result to
    // report on its line, not a failure of the command.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // There is one line for each room, in the order of the schedule.
    EXPECT_TRUE(lines[0].startsWith("101 Офис: РВС ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith("103 Зал: типоразмер не подобран: ")) << lines[2].toStdString();

    r = cli({"project-report", project, dir.filePath("r.docx")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile(dir.filePath("r.docx")).size() > 1000);
    r = cli({"project-report", project, dir.filePath("r.pdf")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QFile report(dir.filePath("r.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // A PDF starts with these five bytes, so this tells a real PDF from a Word document written
    // under the wrong extension.
    EXPECT_TRUE(report.read(5) == "%PDF-");
    // The output format follows from the extension of the file name, as there is no option for it.
    for (const char* ext : {"docx", "pdf", "xlsx", "csv"}) {
        const QString out = dir.filePath(QString("s.") + ext);
        r = cli({"spec", project, out});
        EXPECT_EQ(r.status, 0) << ext << r.err.toStdString();
        EXPECT_GT(QFile(out).size(), 100) << ext;
    }
    QFile csv(dir.filePath("s.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The lines of the CSV end in a carriage return and a line feed. Rooms 101 and 102 share one
    // line if they got the same size and have a line each if not, and the check below accepts
    // either.
    const QStringList rows = QString::fromUtf8(csv.readAll()).split("\r\n");
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[1].endsWith("Помещения 101, 102") || rows[2].contains("Помещение 10"))
        << rows.join('\n').toStdString();
}

// The norm check in the selection: on with the first `--norms`, its
// choices as the script's `norms` actions take them, off again with "off".
TEST(OutputsCli, ImportSelectionKeepsToTheNorms)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    write(schedule, "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n"
                    "101;Офис;6;4;3,2;3;2;450;3;22;18\n");
    // Each case repeats the same import with other norm actions and compares the whole line
    // printed. With "vx 0,39" the size 150х100 passes and with "vx 0,35" none does, so that size
    // gives a velocity between the two. The reason then names the size nearest to passing, which
    // fails on |Δtx|, 4 against 1,5.
    const struct {
        const char* name;
        QStringList norms;
        QString line;
        bool checked; // the saved room carries the verdicts (a sized room only)
    } cases[] = {
        {"no check", {}, "101 Офис: РВС 150х100", false},
        {"a velocity every size exceeds",
         {"--norms", "vx 0,35"},
         "101 Офис: типоразмер не подобран: ни один типоразмер в ограничениях не проходит "
         "проверку по нормам (ближе всех 800х400: |Δtx| 4 > 1,5)",
         false},
        {"a velocity the smallest keeps", {"--norms", "vx 0,39"}, "101 Офис: РВС 150х100", true},
        {"choices with quoted words",
         {"--norms", "temperature оптимальные \"любые без особых требований\"", "--norms",
          "zone out", "--norms", "vx 0,35"},
         "101 Офис: типоразмер не подобран: ни один типоразмер в ограничениях не проходит "
         "проверку по нормам (ближе всех 800х400: |Δtx| 4 > 1,5)",
         false},
        {"switched off again",
         {"--norms", "vx 0,35", "--norms", "off"},
         "101 Офис: РВС 150х100",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same path, so each run has to replace the project of the one before.
        // Otherwise the norms_checked test below would read an old file.
        const QString project = dir.filePath("p.vindral");
        const Ran r = cli(QStringList{"import-rooms", "--locale", "ru_RU", "--type", "Решетки",
                                      "--model", "РВС", "--scheme", "А"} +
                          c.norms + QStringList{schedule, project});
        // The status is 0 for the cases without a size too; what the norms did shows in the line
        // and in the saved file.
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), c.line);
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        // This searches the raw bytes, including the space after the colon, so it depends on how
        // the project's JSON is laid out as well as on the value.
        EXPECT_EQ(saved.contains("\"norms_checked\": true"), c.checked);
    }
}

TEST(OutputsCli, FailureStatuses)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.csv"), broken = dir.filePath("broken.vindral");
    write(bad, "Номер;L\n101;много\n");
    write(broken, "{\"format\": \"vindral-project\", \"version\": 1, \"rooms\": [");
    const QString good = dir.filePath("good.csv");
    write(good, "Номер;L\n101;300\n");
    const QString project = dir.filePath("p.vindral");
    // The output cases need a project that can be read; without it they would fail with 6 on the
    // input before reaching the output.
    ASSERT_EQ(cli({"import-rooms", good, project}).status, 0);

    // The status tells the kind of failure: 6 when an input can't be read or has a bad row, 7 when
    // an output can't be written, and 2 when the command, a format or an option's value is wrong.
    // A catalog model or a noise row that doesn't exist counts as a wrong option, though the
    // schedule itself is good.
    const struct {
        const char* name;
        QStringList args;
        int status;
        QString err;
    } cases[] = {
        {"a row with a problem",
         {"import-rooms", bad, dir.filePath("x.vindral")},
         6,
         "строка 2: в столбце «L»: «много» — не число"},
        {"a schedule that is not there",
         {"import-rooms", dir.filePath("none.csv"), dir.filePath("x.vindral")},
         6,
         "none.csv"},
        {"a damaged project",
         {"project-report", broken, dir.filePath("r.docx")},
         6,
         "broken.vindral"},
        {"a project that is not there",
         {"spec", dir.filePath("none.vindral"), "s.csv"},
         6,
         "none.vindral"},
        {"an output that cannot be written",
         {"spec", project, dir.filePath("no/such/s.csv")},
         7,
         "s.csv"},
        {"an unknown format", {"spec", project, dir.filePath("s.odt")}, 2, "usage"},
        {"a PDF into a missing folder",
         {"spec", project, dir.filePath("no/such/s.pdf")},
         7,
         "s.pdf"},
        {"a project report in an unknown format",
         {"project-report", project, dir.filePath("r.odt")},
         2,
         "usage"},
        {"a model the catalog lacks",
         {"import-rooms", "--type", "Решетки", "--model", "НЕТ", good, dir.filePath("x.vindral")},
         2,
         "НЕТ"},
        {"a noise row the norm file lacks",
         {"import-rooms", "--norms", "noise нет", good, dir.filePath("x.vindral")},
         2,
         "нет"},
        {"a norms action with an open quote",
         {"import-rooms", "--norms", "noise \"жилые", good, dir.filePath("x.vindral")},
         2,
         "--norms"},
        {"an unknown scheme",
         {"import-rooms", "--type", "Решетки", "--model", "РВС", "--scheme", "Я", good,
          dir.filePath("x.vindral")},
         2,
         "Я"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        // The message must name the thing at fault, be it the file, the value or the option, so
        // that a user can find it. The rest of the wording is left free.
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    // The failing imports all name this file as their output. None may leave it behind, not even
    // half written.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.vindral")));
}

TEST(OutputsCli, ScriptActionsImportSelectAndWriteTheProjectsOutputs)
{
    QTemporaryDir dir;
    write(dir.filePath("rooms.csv"), "Номер;Наименование;h;L;Количество\n"
                                     "101;Офис;3,2;450;3\n"
                                     "102;Зал;3,x;300;2\n");
    // The first import meets the bad row and takes nothing, and the second, with "skip", leaves
    // that row out and takes room 101. The dump between them catches the state after the refusal.
    // The first report comes before "report-format pdf" and the second after it, so one run gives
    // a file of each kind.
    write(dir.filePath("s.script"),
          QString("project import %1\n"
                  "dump\n"
                  "project import %1 total skip\n"
                  "project select Решетки РВС А 40\n"
                  "project report\n"
                  "project spec %2\n"
                  "report-format pdf\n"
                  "project report\n"
                  "project sheet \"ООО «Вент»\" 2027-01-ОВ.С Р 01.27 "
                  "Разраб. Иванова\n"
                  "project spec %3\n"
                  "dump\n")
              .arg(dir.filePath("rooms.csv"), dir.filePath("s.csv"), dir.filePath("s.pdf"))
              .toUtf8());
    const Ran r = cli({"run", "--locale", "ru_RU", "--report-dir", dir.filePath("reports"),
                       dir.filePath("s.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each dump is one line of JSON, so two dumps make two lines and anything else printed would
    // break the count.
    const QStringList dumps = r.out.trimmed().split('\n');
    ASSERT_EQ(dumps.size(), 2);
    // A row with a problem: the message names its line, nothing is imported.
    EXPECT_TRUE(dumps[0].contains("строка 3: в столбце «h»: «3,x» — не число"));
    EXPECT_TRUE(dumps[0].contains("\"rooms\":[]")) << dumps[0].left(300).toStdString();
    // Skipped: one room, selected, its report and list written.
    EXPECT_TRUE(dumps[1].contains("Подобрано помещений: 1 из 1."));
    EXPECT_TRUE(dumps[1].contains("\"model\":\"РВС\""));
    // The single .docx is the report made before the format was switched; the switch must not
    // change or repeat it.
    EXPECT_EQ(QDir(dir.filePath("reports")).entryList({"*.docx"}).size(), 1);
    // After `report-format pdf` the project report is a PDF; the list's
    // sheets carry the properties the script gave.
    EXPECT_EQ(QDir(dir.filePath("reports")).entryList({"*.pdf"}).size(), 1);
    QFile pdf(dir.filePath("s.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The text of the PDF is checked where pdftotext is installed. Elsewhere the test still checks
    // the file's signature and leaves the sheet's properties out.
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess text;
        text.start("pdftotext", {dir.filePath("s.pdf"), "-"});
        text.waitForFinished(60000);
        const QString t = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(t.contains("2027-01-ОВ.С") && t.contains("Иванова") && t.contains("ООО «Вент»"))
            << t.toStdString();
    }
    QFile csv(dir.filePath("s.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Room 101 alone is listed, with its three devices, since the row of room 102 was skipped at
    // the import.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(";шт.;3;;Помещение 101"));
}

// `spec` names on standard error the rooms its list leaves out, and writes
// the list of the others; the script's `project spec` records the same.
TEST(OutputsCli, SpecNamesTheRoomsItLeavesOut)
{
    QTemporaryDir dir;
    write(dir.filePath("rooms.csv"), "Номер;Наименование;a;b;h;h0;hоз;L;Количество;tоз;t0\n"
                                     "101;Офис;6;4;3,2;3;2;450;3;22;18\n"
                                     "103;Зал;12;8;6;5,5;2;9000;1;22;18\n");
    const QString project = dir.filePath("p.vindral");
    Ran r = cli({"import-rooms", "--locale", "ru_RU", "--type", "Решетки", "--model", "РВС",
                 "--scheme", "А", "--max-dp", "40", dir.filePath("rooms.csv"), project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The number in brackets is how many rooms are left out, followed by their numbers and names.
    // The hall is the one room that gets no size within the loss limit.
    const QString said = "Помещения без выбранного воздухораспределителя в спецификацию не "
                         "входят (1): 103 Зал.";
    r = cli({"spec", project, dir.filePath("s.csv")});
    EXPECT_EQ(r.status, 0);
    // The comparison is exact, so nothing else may appear on standard error. Leaving rooms out is
    // a notice, and the status stays 0.
    EXPECT_EQ(r.err.trimmed(), said);
    QFile csv(dir.filePath("s.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The line break right after 101 shows that the hall isn't listed along with it.
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(";шт.;3;;Помещение 101\r\n"));

    write(
        dir.filePath("s.script"),
        QString("project open %1\nproject spec %2\n").arg(project, dir.filePath("t.csv")).toUtf8());
    // The script has no dump, so the notice is expected on the standard output of the run itself.
    r = cli({"run", "--locale", "ru_RU", dir.filePath("s.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(said)) << r.out.left(400).toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("t.csv")));
}

TEST(OutputsCli, ImportTellsTheSkippedTotalsAndTheRepeatedNumbers)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    write(schedule, "\nНомер;Наименование;Расход, л/с\n"
                    "101;Офис;100\n"
                    "101;Офис;50\n"
                    "Итого;;150\n");
    Ran r = cli({"import-rooms", schedule, dir.filePath("p.vindral")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The skipped total and the repeated number are told on standard error while the import
    // succeeds and keeps both rooms.
    EXPECT_TRUE(r.err.contains("строка 5 пропущена: строка итогов «Итого»")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("внимание: номер 101 повторяется в строках 3, 4"));
    QFile project(dir.filePath("p.vindral"));
    ASSERT_TRUE(project.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(project.readAll());
    // The column is in l/s and the project keeps m³/h: 100 × 3.6 = 360.
    EXPECT_TRUE(text.contains("\"L0\": 360,")) << text.left(600).toStdString(); // 100 l/s

    write(dir.filePath("s.script"), QString("project import %1\ndump\n").arg(schedule).toUtf8());
    r = cli({"run", "--locale", "ru_RU", dir.filePath("s.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The two characters \n are looked for, since the message's line break is escaped in the
    // dumped JSON.
    EXPECT_TRUE(r.out.contains("Импортировано помещений: 2.\\nстрока 5 пропущена"))
        << r.out.left(800).toStdString();
    // The number 101 repeats inside the schedule, but the project was empty before the import, so
    // the warning about numbers already there must not appear.
    EXPECT_FALSE(r.out.contains("уже есть в объекте"));

    // The same schedule again: its numbers are the project's already.
    write(dir.filePath("s.script"),
          QString("project import %1\nproject import %1\ndump\n").arg(schedule).toUtf8());
    r = cli({"run", "--locale", "ru_RU", dir.filePath("s.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The dump is the last line of the output, and its messages are read from there as JSON to
    // tell the two imports apart.
    const QJsonArray messages =
        QJsonDocument::fromJson(r.out.split('\n', Qt::SkipEmptyParts).last().toUtf8())["messages"]
            .toArray();
    ASSERT_EQ(messages.size(), 2) << r.out.left(800).toStdString();
    EXPECT_FALSE(messages[0].toObject()["text"].toString().contains("уже есть"));
    EXPECT_TRUE(messages[1].toObject()["text"].toString().contains(
        "внимание: номер 101 уже есть в объекте: строка 3, строка 4"))
        << messages[1].toObject()["text"].toString().toStdString();
}

// `report-format` chooses what «Создать отчет» writes: the .docx by
// default, a PDF after `report-format pdf`, and nothing else.
TEST(OutputsCli, ReportFormatChoosesTheSingleReportsFile)
{
    QTemporaryDir dir;
    // These steps choose a type, a model, a size and a scheme and then calculate, so that there is
    // something to report. Both scripts share them and differ in the report commands alone.
    const QString steps = "choose Cmb_TipVR Решетки\nchoose Cmb_VidVR РВС\nchoose Cmb_Tprzmr "
                          "150х100\nclick Opt_ShA\nclick Cmd_Start\n";
    write(dir.filePath("d.script"), (steps + "click Cmd_Word\n").toUtf8());
    // One run makes a PDF, switches back and makes a .docx. This shows that the format holds until
    // the next report-format and can be changed in the middle of a script.
    write(dir.filePath("p.script"),
          ("report-format pdf\n" + steps + "click Cmd_Word\nreport-format docx\nclick Cmd_Word\n")
              .toUtf8());
    write(dir.filePath("bad.script"), "report-format odt\n");
    Ran r = cli({"run", "--report-dir", dir.filePath("d"), dir.filePath("d.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("d")).entryList(QDir::Files).filter(".docx").size(), 1);
    // The run without report-format must leave no PDF beside its .docx.
    EXPECT_TRUE(QDir(dir.filePath("d")).entryList({"*.pdf"}).isEmpty());
    r = cli({"run", "--report-dir", dir.filePath("p"), dir.filePath("p.script")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList pdfs = QDir(dir.filePath("p")).entryList({"*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(QDir(dir.filePath("p")).entryList({"*.docx"}).size(), 1);
    QFile f(QDir(dir.filePath("p")).filePath(pdfs[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    r = cli({"run", dir.filePath("bad.script")});
    // An unknown format stops the script with status 2, and the message gives the two words that
    // are accepted.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("report-format takes docx or pdf")) << r.err.toStdString();
}

// The one-go selection with counts: the hall that one grille cannot serve
// gets a number of them; the line says how many.
TEST(OutputsCli, ImportSelectionWithCounts)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    write(schedule, "Номер;Наименование;L;Количество;tоз;t0;Размеры помещения\n"
                    "103;Зал;9000;1;22;18;12x8x6\n");
    const QString project = dir.filePath("p.vindral");
    // Both runs share these options and differ in --max-count, so the count is what turns the
    // unsized hall into a sized one. The second run writes over the project of the first.
    const QStringList base{"import-rooms", "--locale", "ru_RU",    "--type", "Решетки",
                           "--model",      "РВС",      "--scheme", "А",      "--max-dp",
                           "40",           "--max-vx", "0,5"};
    Ran r = cli(base + QStringList{schedule, project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("103 Зал: типоразмер не подобран")) << r.out.toStdString();
    r = cli(base + QStringList{"--max-count", "12", schedule, project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("103 Зал: РВС ")) << r.out.toStdString();
    // This part of the line gives the number of devices. The number itself is left open, as it
    // depends on the catalog.
    EXPECT_TRUE(r.out.contains(", ВР: ")) << r.out.toStdString();
    // The base already holds --type and --model, so these runs are refused for the value of the
    // option and not because the selection is missing: a count below 1, a count that is no number,
    // and an unknown rule.
    for (const QStringList& bad : {QStringList{"--max-count", "0"}, QStringList{"--max-count", "x"},
                                   QStringList{"--rule", "cheapest"}})
        EXPECT_EQ(cli(base + bad + QStringList{schedule, project}).status, 2)
            << bad.join(' ').toStdString();
}

// The options asked for hold for every size the selection goes through, the
// first size's frames or not; one that no size offers is refused.
TEST(OutputsCli, OneGoSelectionKeepsTheOptionsAskedForOrRefusesThem)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    write(schedule, "Номер;Наименование;Длина, м;Ширина, м;Высота, м;Расход, м³/ч;Количество ВР\n"
                    "101;Кабинет;6;4;3,2;300;2\n102;Зал;12;8;4;2000;4\n");
    const QString project = dir.filePath("p.vindral");
    // The jet form is asked for without a size. It has to be applied to each size that is tried,
    // whether or not the first one offers it.
    Ran r = cli({"import-rooms", "--locale", "ru_RU", "--type", "Решетки", "--model", "РВС",
                 "--max-vx", "0,5", "--jet-form", "Веерная 45°", schedule, project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The result is read from the saved project and not from the printed lines, which give the
    // size but not the options.
    const QJsonArray rooms = QJsonDocument::fromJson(file.readAll())["rooms"].toArray();
    ASSERT_EQ(rooms.size(), 2);
    for (const QJsonValue& room : rooms)
        EXPECT_EQ(room["groups"][0]["inputs"]["jet_form"].toString(), "Веерная 45°");

    r = cli({"import-rooms", "--locale", "ru_RU", "--type", "Решетки", "--model", "РВС",
             "--jet-form", "Нет такой", schedule, dir.filePath("q.vindral")});
    // An option that no size offers is an error in the command, status 2, and not a room without a
    // size, which would end with 0. The selection is refused as a whole and no project is written.
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("«Нет такой»")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("q.vindral")));
}

// A wrong option value of import-rooms is refused with its reason, nothing written.
TEST(OutputsCli, ImportOptionsThatCannotBeUsedAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    // The schedule is a good one, so each refusal below comes from the options.
    write(schedule, "Номер;L\n101;400\n");
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--air-change", "abc"}, "--air-change takes"},
        {{"--air-change", "0"}, "--air-change takes"},
        {{"--max-count", "3"}, "go with --type and --model"},
        {{"--rule", "fewest"}, "go with --type and --model"},
        {{"--type", "Решетки", "--model", "РВС", "--max-count", "0"}, "--max-count takes"},
        {{"--extract-model", "РВО"}, "--extract-model needs --extract-type"},
        {{"--extract-type", "Решетки"}, "--extract-type needs --extract-model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // All cases name the same output. It must be missing after each of them, so a file left by
        // one case would fail the next ones too.
        const QString out = dir.filePath("p.vindral");
        const Ran r = cli(QStringList{"import-rooms"} + c.options + QStringList{schedule, out});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The import reads the norm file beside the program: a room type that names
// one of its noise rows is no problem, one that names nothing still is.
TEST(OutputsCli, ImportTakesARoomTypeThatNamesANoiseNormRow)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    // The name of the noise row contains a comma, which is harmless because the columns are
    // separated by semicolons. Room 102 gives its type as a number and has no supply.
    write(schedule, "Номер;Приток;Вытяжка;Тип помещения\n"
                    "101;300;200;жилые комнаты, днем\n"
                    "102;;150;2\n");
    Ran r = cli({"import-rooms", schedule, dir.filePath("p.vindral")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The schedule is replaced by one whose type is neither a room type nor a noise row. That is a
    // problem in a row, hence status 6 as for any other bad cell.
    write(schedule, "Номер;Приток;Вытяжка;Тип помещения\n101;300;200;кухня\n");
    r = cli({"import-rooms", schedule, dir.filePath("q.vindral")});
    EXPECT_EQ(r.status, 6) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("ни среди строк норм шума файла норм")) << r.err.toStdString();
}

// A room of two supply groups and one extract group through the runner: the
// dump's keys, the flows summed by role, the noise summed, the groups
// through the file, and `vindral-cli project` with the room's totals.
TEST(OutputsCli, ARoomOfGroupsInTheRunnerAndTheDump)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.vindral");
    const QString script = dir.filePath("g.script");
    // A new group takes the window's inputs as they are at that moment and its count from the
    // command. The second supply group is added before the flow is changed, so it has 200 m³/h for
    // each device like the first, and the extract group gets 150. The noise is calculated again
    // before the extract group is added, so that all three groups have acoustic results.
    write(script, QString("click Chk_Akust\n"
                          "choose Cmb_TipVR Решетки\n"
                          "choose Cmb_VidVR РВС\n"
                          "choose Cmb_Tprzmr 300х150\n"
                          "click Opt_ShA\n"
                          "type TxtBx_Ish_a 6,5\n"
                          "type TxtBx_Ish_h 5\n"
                          "type TxtBx_Ish_L 200\n"
                          "type TxtBx_Ish_t0 18\n"
                          "type TxtBx_NVR 2\n"
                          "click Cmd_Start\n"
                          "click Cmd_StartAkust\n"
                          "project add 101 Офис 2\n"
                          "project group add 1 supply 2\n"
                          "type TxtBx_Ish_L 150\n"
                          "type TxtBx_NVR 3\n"
                          "click Cmd_Start\n"
                          "click Cmd_StartAkust\n"
                          "project group add 1 extract 3\n"
                          "project save \"" +
                          path +
                          "\"\n"
                          "dump\n")
                      .toUtf8());
    Ran r = cli({"run", "--locale", "ru_RU", script});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The dump comes last in the script, so its JSON is the last line of the output.
    const QJsonObject state =
        QJsonDocument::fromJson(lines.value(lines.size() - 1).toUtf8()).object();
    const QJsonArray rooms = state["project"]["rooms"].toArray();
    ASSERT_EQ(rooms.size(), 1) << r.out.toStdString() << r.err.toStdString();
    const QJsonObject room = rooms[0].toObject();
    // The keys a room had before groups, now the first group's.
    for (const char* key : {"number", "name", "count", "inputs", "air", "acoustic", "verdicts",
                            "norms_checked", "status", "change"})
        EXPECT_TRUE(room.contains(key)) << key;
    EXPECT_EQ(room["count"].toInt(), 2);
    const QJsonArray groups = room["groups"].toArray();
    ASSERT_EQ(groups.size(), 3);
    const char* roles[] = {"supply", "supply", "extract"};
    // These are the counts given to the commands that added the groups. The 3 typed into the
    // window after the second group must not reach that group, which keeps 2.
    const int counts[] = {2, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject g = groups[i].toObject();
        EXPECT_EQ(g["role"].toString(), roles[i]) << i;
        EXPECT_EQ(g["count"].toInt(), counts[i]) << i;
        for (const char* key : {"name", "inputs", "air", "acoustic"})
            EXPECT_TRUE(g.contains(key)) << i << key;
        EXPECT_TRUE(g["acoustic"].isObject()) << i;
    }
    // The supply is 2 × 200 + 2 × 200 = 800 and the extract 3 × 150 = 450, each flow being that of
    // one device times the count of its group.
    EXPECT_EQ(room["supply"].toDouble(), 800);
    EXPECT_EQ(room["extract"].toDouble(), 450);
    const QJsonObject noise = room["noise"].toObject();
    // The total is complete because each group has its noise, so the list of missing groups is
    // empty.
    EXPECT_TRUE(noise["complete"].toBool());
    EXPECT_TRUE(noise["missing"].toArray().isEmpty());
    const QJsonArray levels = noise["levels"].toArray();
    // Eight bands and the dBA level, which has index 8 here as it has in each group.
    ASSERT_EQ(levels.size(), 9);
    // The total is louder than any group's, and shown as a level is.
    const QJsonArray first = groups[0]["acoustic"]["levels"].toArray();
    EXPECT_GT(levels[8]["value"].toDouble(), first[8]["value"].toDouble());
    // QJsonValue::toInt gives 0 for a number with a fraction, so this also requires the total to
    // be rounded to a whole number before it is dumped.
    EXPECT_EQ(levels[8]["text"].toString(), QString::number(levels[8]["value"].toInt()));
    EXPECT_TRUE(room["room_verdicts"].isArray());
    EXPECT_TRUE(noise["verdicts"].isArray());

    // The file keeps the groups; the command line gives the room's totals.
    const Ran checked = cli({"project", "--locale", "ru_RU", path});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.startsWith("101 Офис: без изменений; групп 3, приток 800 м³/ч, "
                                       "вытяжка 450 м³/ч, баланс +350 м³/ч, Lp(А) " +
                                       levels[8]["text"].toString() + " дБА, нормы: "))
        << checked.out.toStdString();

    // A wrong role, a group that is not there, the last group: refused by name.
    const struct {
        const char* line;
        const char* says;
    } bad[] = {
        {"project group add 1 sideways", "sideways"},
        {"project group delete 1 9", "room 1 has no group 9 (it has 3)"},
        {"project group count 1 2 0", "whole number from 1"},
        {"project group role 1 1 приток", "supply, extract or other"},
        {"project norm 1 \"Нет такой строки\"", "no noise row"},
    };
    for (const auto& b : bad) {
        // Each script opens the saved project first. Room 1 with its three groups is then there,
        // and the refusal is due to the one line under test.
        write(script, ("project open \"" + path + "\"\n" + b.line + "\n").toUtf8());
        const Ran refused = cli({"run", "--locale", "ru_RU", script});
        EXPECT_NE(refused.status, 0) << b.line;
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(b.says)))
            << b.line << ": " << refused.err.toStdString();
    }
}

// A schedule's supply and extract make two groups a room; the selection in
// one go takes a model per role, from the command line and in a script.
TEST(OutputsCli, ImportSelectsAModelPerRole)
{
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv");
    // The "-" in the supply column of room 102 means that it has none, so that room gets an
    // extract group alone, while room 101 gets both.
    write(schedule, "Номер;Наименование;a;b;h;h0;hоз;Приток, м3/ч;Вытяжка, м3/ч;Количество;tоз;t0\n"
                    "101;Офис;6;4;3,2;3;2;450;300;3;22;18\n"
                    "102;Склад;6;4;3,2;3;2;-;200;2;22;18\n");
    const QString project = dir.filePath("p.vindral");
    const Ran r =
        cli({"import-rooms", "--locale", "ru_RU", "--type", "Решетки", "--model", "РВС", "--scheme",
             "А", "--extract-type", "Решетки", "--extract-model", "РВО", schedule, project});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    // A room with two groups has a line for each, with the role in brackets. Room 102 has one
    // group and needs no role, and its model РВО shows that the choice went by role and not by the
    // group's place in the room.
    EXPECT_TRUE(lines[0].startsWith("101 Офис (приток): РВС ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("101 Офис (вытяжка): РВО ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("102 Склад: РВО ")) << lines[2].toStdString();

    // In a script: the extract groups alone get the choice.
    write(dir.filePath("s.script"), QString("project import %1\n"
                                            "project select extract Решетки РВО\n"
                                            "dump\n")
                                        .arg(schedule)
                                        .toUtf8());
    const Ran s = cli({"run", "--locale", "ru_RU", dir.filePath("s.script")});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    // The whole output is parsed as one JSON object, which holds as long as the script has a
    // single dump and the run prints nothing else.
    const QJsonObject state = QJsonDocument::fromJson(s.out.toUtf8()).object();
    const QJsonArray rooms = state["project"]["rooms"].toArray();
    ASSERT_EQ(rooms.size(), 2);
    const QJsonArray groups = rooms[0]["groups"].toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]["role"].toString(), "supply");
    // The supply group must not take the extract's model: a selection for one role leaves the
    // other groups alone.
    EXPECT_NE(groups[0]["inputs"]["model"].toString(), "РВО");
    EXPECT_EQ(groups[1]["role"].toString(), "extract");
    EXPECT_EQ(groups[1]["inputs"]["model"].toString(), "РВО");
    EXPECT_FALSE(groups[1]["inputs"]["size"].toString().isEmpty());
    // The count covers the groups of the chosen role, one extract group in each of the two rooms.
    // The supply group of room 101 is not counted as left without a size.
    EXPECT_TRUE(state.value("messages")
                    .toArray()
                    .first()["text"]
                    .toString()
                    .contains("Подобрано групп: 2 из 2."))
        << s.out.left(400).toStdString();
}

// The rooms are judged by the norm check as it stands: switched on after the
// rooms were made, their totals are judged at once, and what their groups
// were calculated without is «не проверено», never ✓.
TEST(OutputsCli, RoomsAreJudgedAgainWhenTheNormCheckChanges)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("s.txt");
    // The room and its groups are made before the norm check is switched on, and nothing is
    // calculated after that. A verdict in the second dump must therefore come from judging the
    // stored results again.
    write(script, "click Chk_Akust\n"
                  "choose Cmb_TipVR Решетки\n"
                  "choose Cmb_VidVR РВС\n"
                  "choose Cmb_Tprzmr 300х150\n"
                  "click Opt_ShA\n"
                  "type TxtBx_Ish_L 200\n"
                  "type TxtBx_NVR 2\n"
                  "click Cmd_Start\n"
                  "click Cmd_StartAkust\n"
                  "project add 101 Офис 2\n"
                  "project group add 1 extract 2\n"
                  "dump\n"
                  "norms on\n"
                  "norms noise \"жилые комнаты, ночью (с 23 до 7 ч)\"\n"
                  "dump\n");
    const Ran r = cli({"run", "--locale", "ru_RU", script});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // Takes the first room out of the dump on the given line of the output.
    auto room = [&](int line) {
        const QJsonObject state = QJsonDocument::fromJson(lines[line].toUtf8()).object();
        return state["project"].toObject()["rooms"].toArray()[0].toObject();
    };
    // The two dumps are the last two lines, first the one without the norm check and then the one
    // with it.
    const QJsonObject before = room(int(lines.size()) - 2), after = room(int(lines.size()) - 1);
    EXPECT_FALSE(before["room_norms_checked"].toBool());
    EXPECT_TRUE(after["room_norms_checked"].toBool());
    const QJsonArray noise = after["noise"].toObject()["verdicts"].toArray();
    // Without this a room with no noise verdicts at all would pass, since the loop below leaves
    // the noise out.
    ASSERT_FALSE(noise.isEmpty());
    // The noise quantities are passed over because both groups had their noise calculated and may
    // well be within. The others must not be shown as passed when the groups were calculated
    // without what they need; which other outcome they have is left open.
    for (const QJsonValue& v : after["room_verdicts"].toArray()) {
        const QJsonObject o = v.toObject();
        if (!o["quantity"].toString().startsWith("Lp("))
            EXPECT_NE(o["outcome"].toString(), "within") << o["quantity"].toString().toStdString();
    }
}

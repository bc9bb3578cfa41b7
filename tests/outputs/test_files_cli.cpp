// What vindral-cli does with files that are no files: a FIFO, a device, a
// link to one, a folder, given to every command that reads a project or a
// schedule, and as the target of every command that writes one. Each is
// refused at once with the reason, and nothing at the path changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString kProgramDir = QStringLiteral(VINDRAL_SOURCE_DIR "/data");

struct Ran {
    int status = -1;
    QString out, err;
};

// A command; a script on its standard input for `run`.
Ran cli(const QStringList& args, const QByteArray& script = QByteArray())
{
    QProcess p;
    p.start(VINDRAL_CLI_PATH, QStringList{args[0], "--program-dir", kProgramDir} + args.mid(1));
    p.write(script);
    p.closeWriteChannel();
    // A reader that waited on a FIFO would never end: the limit shows it.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-2, {}, "did not end"};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

bool isFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TEST(FilesCli, WhatIsNoRegularFileIsNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.vindral"), folder = dir.filePath("folder.vindral"),
                  zero = dir.filePath("zero.vindral"), csvFifo = dir.filePath("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(mkfifo(csvFifo.toLocal8Bit().constData(), 0600), 0);
    const QString docxFifo = dir.filePath("fifo.docx");
    ASSERT_EQ(mkfifo(docxFifo.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString schedule = dir.filePath("rooms.csv"), project = dir.filePath("p.vindral");
    {
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Номер;L\n101;300\n");
    }
    ASSERT_EQ(cli({"import-rooms", schedule, project}).status, 0);

    const QString notFile = "это не обычный файл", isFolder = "это папка, а не файл";
    const struct {
        const char* name;
        QStringList args;
        QByteArray script;
        int status;
        QString says;
    } cases[] = {
        {"project: a FIFO", {"project", fifo}, {}, 3, notFile},
        {"project: a link to /dev/zero", {"project", zero}, {}, 3, notFile},
        {"project: a folder", {"project", folder}, {}, 3, isFolder},
        {"project-report: a FIFO",
         {"project-report", fifo, dir.filePath("r.docx")},
         {},
         6,
         notFile},
        {"spec: a link to /dev/zero", {"spec", zero, dir.filePath("s.csv")}, {}, 6, notFile},
        {"import-rooms: a FIFO",
         {"import-rooms", csvFifo, dir.filePath("x.vindral")},
         {},
         6,
         notFile},
        {"import-rooms: /dev/zero",
         {"import-rooms", "/dev/zero", dir.filePath("x.vindral")},
         {},
         6,
         notFile},
        {"project open: a FIFO", {"run", "-"}, "project open " + fifo.toUtf8() + "\n", 3, notFile},
        {"project import: a FIFO",
         {"run", "-"},
         "project import " + csvFifo.toUtf8() + "\ndump\n",
         3,
         notFile},
        {"spec onto a FIFO", {"spec", project, csvFifo}, {}, 7, notFile},
        {"project-report onto a FIFO", {"project-report", project, docxFifo}, {}, 7, notFile},
        {"import-rooms onto a FIFO", {"import-rooms", schedule, fifo}, {}, 7, notFile},
        {"import-rooms onto a folder", {"import-rooms", schedule, folder}, {}, 7, isFolder},
        {"project save onto a FIFO",
         {"run", "-"},
         "project open " + project.toUtf8() + "\nproject save " + fifo.toUtf8() + "\n",
         3,
         notFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran r = cli(c.args, c.script);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_TRUE(isFifo(csvFifo));
    EXPECT_TRUE(isFifo(docxFifo));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), "/dev/zero");
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"fifo.csv", "fifo.docx", "fifo.vindral", "folder.vindral", "p.vindral",
                           "rooms.csv", "zero.vindral"}));
}

// A project that the memory cannot hold ends `project` with the runner's
// status for it and the reason, never an abort.
TEST(FilesCli, AProjectTheMemoryCannotHoldEndsWithTheRunnersStatus)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
#endif
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv"), project = dir.filePath("p.vindral");
    {
        QByteArray rows = "Номер;Наименование;L\n";
        for (int i = 0; i < 20000; ++i)
            rows += QByteArray::number(100 + i) + ";Помещение с длинным именем " +
                    QByteArray(40, 'x') + ";300\n";
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rows);
    }
    ASSERT_EQ(cli({"import-rooms", schedule, project}).status, 0);
    const qint64 size = QFileInfo(project).size();
    ASSERT_GT(size, 20'000'000);
    // The address space of a started vindral-cli and a little: a part of the file.
    QProcess p;
    p.start("/bin/sh", {"-c",
                        QString("ulimit -v %1; exec \"$0\" project --program-dir \"$1\" \"$2\"")
                            .arg(qint64(120 * 1024) + size / 1024 / 2),
                        VINDRAL_CLI_PATH, kProgramDir, project});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("не хватает памяти")) << err.toStdString();
}

// The memory running out after the file is read — while the rooms of a
// schedule are imported and calculated — ends import-rooms with the same
// status and reason, writes nothing, and never aborts.
TEST(FilesCli, AnImportTheMemoryCannotFinishEndsWithTheRunnersStatus)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit here";
#endif
#endif
    QTemporaryDir dir;
    const QString schedule = dir.filePath("rooms.csv"), project = dir.filePath("p.vindral");
    {
        QByteArray rows = "Номер;Наименование;Длина;Ширина;Высота;L;Количество\n";
        for (int i = 0; i < 20000; ++i)
            rows += QByteArray::number(100 + i) + ";Помещение;6;4;3,2;600;2\n";
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rows);
    }
    // The file (under 1 MB) fits; its 20 000 calculated rooms do not.
    QProcess p;
    p.start("/bin/sh",
            {"-c", "ulimit -v 180000; exec \"$0\" import-rooms --program-dir \"$1\" \"$2\" \"$3\"",
             VINDRAL_CLI_PATH, kProgramDir, schedule, project});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("не хватает памяти")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(project));
}

// The program folder: where the catalog and the pictures are read from.
#include "harness.h"

#include <QDir>
#include <QFile>

namespace {

TEST(ProgramDir, LinkedProgramFindsItsDataBesideItsRealFile)
{
    fixture::ProgramDir prefix; // plays <prefix>: lib/vindral/ holds the program and its data
    QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath("lib/vindral/A") && root.mkpath("lib/vindral/jpg") &&
                root.mkpath("bin"));
    const QString program = root.filePath("lib/vindral/vindral");
    QFile exe(program);
    // Opening for writing creates an empty file, which is enough: the program is only located
    // here, never run.
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    const QString link = root.filePath("bin/vindral");
    // The target is relative and counts from the link's own folder: bin/ plus
    // ../lib/vindral/vindral leads to lib/vindral/vindral, whatever the working directory is.
    ASSERT_TRUE(QFile::link("../lib/vindral/vindral", link));

    // The canonical path is expected, because the test's folder may itself lie behind a symbolic
    // link and its plain path would then differ.
    const QString real = QDir(root.filePath("lib/vindral")).canonicalPath();
    EXPECT_EQ(vindral::programDirOf(link), real);
    EXPECT_EQ(vindral::programDirOf(program), real);
    EXPECT_TRUE(QDir(vindral::programDirOf(link)).exists("A"));
    EXPECT_TRUE(QDir(vindral::programDirOf(link)).exists("jpg"));
}

TEST(ProgramDir, ProgramInTheBuildFolder)
{
    fixture::ProgramDir dir;
    const QString program = QDir(dir.path()).filePath("vindral-cli");
    QFile exe(program);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    EXPECT_EQ(vindral::programDirOf(program), QDir(dir.path()).canonicalPath());
}

} // namespace

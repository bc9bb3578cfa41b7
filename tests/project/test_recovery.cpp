// The recovery copies of sessions that ended without saving: each is offered
// at start-up, and only what the user declined is deleted.
#include "desk.h"

#include "project/recovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vindral;
using desk::Desk;
using project::RecoveryAnswer;

namespace {

// Pids no process has: the copies are those of sessions gone.
const QString kOlder = "recovery-2147483000.vindral", kNewer = "recovery-2147483001.vindral";

// Two copies of two sessions, the one of «Склад» written an hour after that of «Офис».
void writeTwoCopies(Desk& d, const QString& folder)
{
    // Both stamps are offsets from this one reading, so the copies are exactly an hour apart
    // however long writing them takes.
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        QString name, file;
        QDateTime time;
    } copies[] = {{"Офис", kOlder, now.addSecs(-7200)}, {"Склад", kNewer, now.addSecs(-3600)}};
    for (const auto& c : copies) {
        // Each copy starts from an empty project. Setting the name is what leaves something
        // unsaved, and without an unsaved change no copy would be written.
        d.s().newProject();
        d.s().setProperties(c.name, "", "");
        const QString path = QDir(folder).filePath(c.file);
        ASSERT_TRUE(d.s().writeRecovery(path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The two files are really written moments apart, so their ages are set by hand: two hours
        // for the older, one for the newer.
        ASSERT_TRUE(f.setFileTime(c.time, QFileDevice::FileModificationTime));
    }
    // The session still holds «Склад» unsaved here. Starting afresh ensures that a project found
    // later can only have come from a restored copy.
    d.restart();
}

} // namespace

// Each case scripts the user's answers and runs the offer over two fresh copies, then checks the
// questions asked, the project held, the files left and the failures told.
TEST(ProjectRecovery, EachCopyIsAskedAboutAndOnlyTheDeclinedGo)
{
    const struct {
        const char* name;
        std::vector<RecoveryAnswer> answers; // to the newer copy, then the older
        bool damageNewer;
        int asked;
        QString project; // what the session holds afterwards
        QStringList left;
        int told;
    } cases[] = {
        {"the newer restored: the older stays for the next start",
         {RecoveryAnswer::Restore},
         false,
         1,
         "Склад",
         {kOlder},
         0},
        {"the newer declined, the older restored",
         {RecoveryAnswer::Decline, RecoveryAnswer::Restore},
         false,
         2,
         "Офис",
         {},
         0},
        {"both asked later",
         {RecoveryAnswer::Later, RecoveryAnswer::Later},
         false,
         2,
         "",
         {kOlder, kNewer},
         0},
        {"both declined", {RecoveryAnswer::Decline, RecoveryAnswer::Decline}, false, 2, "", {}, 0},
        {"a restore that fails deletes nothing and the older is asked about",
         {RecoveryAnswer::Restore, RecoveryAnswer::Later},
         true,
         2,
         "",
         {kOlder, kNewer},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desk and folder for each case keep one case's deletions and restored project out
        // of the next.
        Desk d({fixture::listModel("Р1", "Решетки")});
        QTemporaryDir data;
        writeTwoCopies(d, data.path());
        // JSON cut off inside its rooms array cannot be parsed. Rewriting the file also moves its
        // time to now, so it is still the newest and is asked about first.
        if (c.damageNewer) {
            QFile f(QDir(data.path()).filePath(kNewer));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("{\"format\": \"vindral-project\", \"rooms\": [");
        }
        QStringList questions, told;
        const bool restored = project::offerRecoveries(
            d.s(), project::staleRecoveries(data.path()),
            [&](const QString& q) {
                questions << q;
                // The question is stored first, so the first one takes answer 0. A question beyond
                // the script makes at() throw instead of reading past the answers.
                return c.answers.at(size_t(questions.size() - 1));
            },
            [&](const QString& text) { told << text; });
        EXPECT_EQ(restored, !c.project.isEmpty());
        ASSERT_EQ(questions.size(), c.asked);
        // Newest first, each naming its project and its place among them.
        EXPECT_TRUE(questions[0].contains("Копия 1 из 2"));
        EXPECT_TRUE(questions[0].contains(c.damageNewer ? "не читается" : "«Склад»"))
            << questions[0].toStdString();
        if (c.asked > 1) {
            EXPECT_TRUE(questions[1].contains("Копия 2 из 2: объект «Офис»"))
                << questions[1].toStdString();
        }
        EXPECT_EQ(d.p().name, c.project);
        // A restored project counts as unsaved: its recovery copy is gone by then, and nothing has
        // been written to a project file.
        EXPECT_EQ(d.s().modified(), !c.project.isEmpty());
        // Sorting by name puts the file ending in 000 before the one ending in 001, the order in
        // which the cases list them.
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), c.left);
        ASSERT_EQ(told.size(), c.told);
        if (c.told) {
            EXPECT_TRUE(told[0].contains(kNewer)) << told[0].toStdString();
        }
    }
}

// A single copy is asked about in the words of a single one, with its file.
TEST(ProjectRecovery, OneCopyIsNamedWithItsFile)
{
    Desk d({fixture::listModel("Р1", "Решетки")});
    QTemporaryDir data;
    QString error;
    ASSERT_TRUE(d.s().save(d.file("школа.vindral"), &error)) << error.toStdString();
    // The name stays empty, so the copy has to be called after its file, «школа». The new author
    // is the unsaved change that gets the copy written.
    d.s().setProperties("", "автор", "");
    const QString copy = project::recoveryFile(data.path());
    ASSERT_TRUE(d.s().writeRecovery(copy));
    const project::RecoveryCopy c = project::describeRecovery(copy);
    EXPECT_TRUE(c.readable);
    EXPECT_EQ(c.name, "школа");
    EXPECT_EQ(c.file, QFileInfo(d.file("школа.vindral")).absoluteFilePath());
    const QString q = project::recoveryQuestion(c, 0, 1);
    EXPECT_TRUE(q.startsWith("Прошлый сеанс программы завершился, не сохранив изменения объекта "
                             "«школа» (файл " +
                             c.file + ")"))
        << q.toStdString();
    // With a single copy there are no others for the question to mention.
    EXPECT_FALSE(q.contains("остальные"));
}

// Clearing asks first; deleting and clearing are undone and done again
// through the session's history, exactly.
#include "../form/common.h"

#include "journal/journal.h"
#include "journal/saving.h"

using namespace fixture;
using vindral::journal::kAcousticHeader;
using vindral::journal::kAirHeader;

namespace {

// Drives the journal through the window's own buttons and steps back and forth through the
// session's history. SetUp picks a device before each test, so that calc() has something to
// calculate and writes air rows. Snapshots from all() are taken around every edit in the
// exact-restore test and compared after each undo or redo. The last test instead compares the
// lines, because rows written between a clearing and its undo make an exact return to the old
// state impossible.
struct JournalUndo : ::testing::Test {
    Window w{{listModel("Решетка 1", "Решетки")}};
    void SetUp() override
    {
        ASSERT_TRUE(w.started);
        w.pickSized("Решетки", "Решетка 1");
    }
    void calc() { w.click("Cmd_Start"); }
    QStringList lines() { return w.journal(); }
    vindral::UndoHistory& history() { return w.f().state().undo; }
    bool undo() { return history().undo(w.f()); }
    bool redo() { return history().redo(w.f()); }
    // Everything the journal keeps beside its lines.
    std::tuple<QStringList, int, int, int> all()
    {
        // Compared as one tuple, so an undo that brings back the lines but not a flag or the saved
        // count fails the test.
        return {lines(), w.flags().LastRowAcoustic, w.flags().JournalCleared,
                w.f().state().journalFile.savedLines};
    }
};

TEST_F(JournalUndo, ClearingAsksAndAnswerNoKeepsEverything)
{
    calc();
    const auto before = all();
    w.rec.confirmAnswer = false;
    w.click("Cmd_Clear");
    ASSERT_EQ(w.rec.confirmations.size(), 1u);
    EXPECT_EQ(w.rec.confirmations[0].title, "Очистить журнал");
    EXPECT_TRUE(w.rec.confirmations[0].text.contains("Ctrl+Z"));
    EXPECT_EQ(all(), before);
    EXPECT_FALSE(history().canUndo());

    // An empty journal has nothing to lose: no question, the flag as before.
    w.rec.confirmAnswer = true;
    // Only the first of these two clicks finds lines: it adds the second question and the single
    // history entry, and the next click adds neither.
    w.click("Cmd_Clear");
    w.click("Cmd_Clear");
    EXPECT_EQ(w.rec.confirmations.size(), 2u);
    EXPECT_EQ(w.flags().JournalCleared, 1);
    EXPECT_EQ(history().size(), 1);
}

TEST_F(JournalUndo, UndoAndRedoRestoreExactly)
{
    calc();
    vindral::journal::appendAcousticRow(w.f(), acousticRowOf("ac1"));
    calc();
    QTemporaryDir tmp;
    // Saving before the last calculation leaves a row written after the save, so savedLines
    // matters in the snapshots.
    ASSERT_TRUE(
        vindral::journal::save(w.f(), tmp.filePath("j.txt"), vindral::journal::FileKind::Text));
    calc();
    const auto start = all();

    // Rows count from 0 with headers included: air header 0, air row 1, acoustic header 2, "ac1"
    // 3.
    ASSERT_TRUE(w.f().select("LstBx_Log", 3).ok); // "ac1"
    w.click("Cmd_DelStr");
    const auto deleted = all();
    w.click("Cmd_Clear");
    const auto cleared = all();
    EXPECT_EQ(history().undoText(), "очистка журнала");

    ASSERT_TRUE(undo());
    EXPECT_EQ(all(), deleted);
    EXPECT_EQ(history().undoText(), "удаление строки");
    ASSERT_TRUE(undo());
    EXPECT_EQ(all(), start);
    EXPECT_EQ(w.c("LstBx_Log").selected, 3); // the line brought back is selected
    EXPECT_FALSE(undo());

    ASSERT_TRUE(redo());
    EXPECT_EQ(all(), deleted);
    ASSERT_TRUE(redo());
    EXPECT_EQ(all(), cleared);
    EXPECT_FALSE(redo());
}

// Rows calculated after a clearing stay, after the lines brought back, and
// a new edit drops what was undone.
TEST_F(JournalUndo, UndoneClearingKeepsRowsWrittenSince)
{
    calc();
    const QStringList old = lines();
    w.click("Cmd_Clear");
    vindral::journal::appendAcousticRow(w.f(), acousticRowOf("ac1"));
    ASSERT_EQ(lines(), QStringList({kAcousticHeader, shownLine(acousticRowOf("ac1"))}));
    ASSERT_TRUE(undo());
    EXPECT_EQ(lines(), old + QStringList({kAcousticHeader, shownLine(acousticRowOf("ac1"))}));
    EXPECT_EQ(w.flags().JournalCleared, 0);
    EXPECT_TRUE(vindral::journal::hasUnsavedRows(w.f()));
    ASSERT_TRUE(redo());
    EXPECT_EQ(lines(), QStringList({kAcousticHeader, shownLine(acousticRowOf("ac1"))}));

    // Undone again so that a redo is waiting; otherwise canRedo() would be false even without the
    // deletion.
    ASSERT_TRUE(undo());
    ASSERT_TRUE(w.f().select("LstBx_Log", 1).ok);
    w.click("Cmd_DelStr");
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(lines(), QStringList({kAirHeader, kAcousticHeader, shownLine(acousticRowOf("ac1"))}));
}

} // namespace

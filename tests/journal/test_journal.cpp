// Journal editing and the header rule.
#include "../form/common.h"

#include "journal/journal.h"

using namespace fixture;
using vindral::journal::kAirHeader;

namespace {

struct Journal : ::testing::Test {
    Window w{{listModel("Решетка 1", "Решетки")}};
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body.
        ASSERT_TRUE(w.started);
        w.pickSized("Решетки", "Решетка 1");
    }
    void calc()
    {
        w.click("Cmd_Start");
        // ASSERT here leaves calc() alone; the test that called it goes on.
        ASSERT_TRUE(w.rec.messages.empty());
    }
    QStringList lines() { return w.journal(); }
};

TEST_F(Journal, RowsUnderOneHeader)
{
    calc();
    calc();
    // The start-up header plus two rows: a second row of the same kind adds no header. Unchanged
    // inputs give two equal rows.
    ASSERT_EQ(lines().size(), 3);
    EXPECT_EQ(lines()[0], kAirHeader);
    EXPECT_EQ(lines()[1], lines()[2]);
    EXPECT_EQ(lines()[1].size(), 138);
}

TEST_F(Journal, DeleteWithoutSelectionRemovesFirstLine)
{
    w.click("Cmd_DelStr"); // the start-up header, with no row under it
    EXPECT_TRUE(lines().isEmpty());
    calc();
    calc();
    // Two rows and no header: deleting the header does not make the next row bring it back.
    ASSERT_EQ(lines().size(), 2);
    const QString second = lines()[1];
    w.click("Cmd_DelStr");
    EXPECT_EQ(lines(), QStringList{second});
}

// A header stays while rows stand under it: deleting it is refused with one
// message, and the selection stays for the user to choose again.
TEST_F(Journal, HeaderWithRowsUnderItIsNotDeleted)
{
    using vindral::journal::appendAcousticRow;
    calc();
    appendAcousticRow(w.f(), acousticRowOf("ac1"));
    const QStringList before = lines(); // air header, row, acoustic header, row
    for (int header : {-1, 0, 2}) {
        SCOPED_TRACE(header);
        // Cleared on each pass, so that the count of one below belongs to this refusal.
        w.rec.messages.clear();
        ASSERT_TRUE(w.f().select("LstBx_Log", header).ok);
        w.click("Cmd_DelStr");
        EXPECT_EQ(lines(), before);
        ASSERT_EQ(w.rec.messages.size(), 1u);
        EXPECT_EQ(w.rec.messages[0].title, "Журнал");
        EXPECT_EQ(w.c("LstBx_Log").selected, header);
    }
    // Refused deletions leave no undo step, and neither did the calculation or the appended row
    // before them.
    EXPECT_FALSE(w.f().state().undo.canUndo());
    // Once its rows are gone, the header goes too.
    ASSERT_TRUE(w.f().select("LstBx_Log", 3).ok);
    w.click("Cmd_DelStr");
    ASSERT_TRUE(w.f().select("LstBx_Log", 2).ok);
    w.click("Cmd_DelStr");
    // Row 3 went first, which left header 2 without rows; the air header and its row remain.
    EXPECT_EQ(lines(), before.mid(0, 2));
}

TEST_F(Journal, DeleteSelectedLine)
{
    calc();
    calc();
    ASSERT_TRUE(w.f().select("LstBx_Log", 1).ok);
    w.click("Cmd_DelStr");
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0], kAirHeader);
    // The selection is dropped rather than moved to the line that takes the deleted one's place.
    EXPECT_EQ(w.c("LstBx_Log").selected, -1);
}

TEST_F(Journal, DeleteOnEmptyListDoesNothing)
{
    w.click("Cmd_DelStr");
    EXPECT_TRUE(lines().isEmpty());
    // The first click took the start-up header, so this one meets an empty list.
    w.click("Cmd_DelStr");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w.flags().JournalCleared, 0);
}

TEST_F(Journal, DeletingEveryLineIsNotAClear)
{
    calc();
    ASSERT_TRUE(w.f().select("LstBx_Log", 1).ok);
    w.click("Cmd_DelStr");
    w.click("Cmd_DelStr");
    ASSERT_TRUE(lines().isEmpty());
    EXPECT_EQ(w.flags().JournalCleared, 0);
    calc();
    ASSERT_EQ(lines().size(), 1);
    // Only the row is written: an emptied list does not call for a header while JournalCleared is
    // 0.
    EXPECT_NE(lines()[0], kAirHeader);
}

TEST_F(Journal, ClearThenHeaderFirst)
{
    calc();
    w.click("Cmd_Clear");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(w.flags().JournalCleared, 1);
    calc();
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(lines()[0], kAirHeader);
    // The row that brought the header back also resets the flag, so a further air row would add no
    // second header.
    EXPECT_EQ(w.flags().JournalCleared, 0);
}

TEST_F(Journal, SelectOutOfRangeIsRefused)
{
    // The list holds just the start-up header, so index 5 is past its end, while -1 is accepted as
    // "nothing selected".
    EXPECT_FALSE(w.f().select("LstBx_Log", 5).ok);
    EXPECT_TRUE(w.f().select("LstBx_Log", -1).ok);
}

} // namespace

namespace {

// The rule as the acoustic run will use it, mixed with air rows.
TEST_F(Journal, HeaderRuleAcrossKinds)
{
    using vindral::journal::appendAcousticRow;
    using vindral::journal::kAcousticHeader;
    EXPECT_EQ(kAcousticHeader.size(), 139);
    calc();
    appendAcousticRow(w.f(), acousticRowOf("ac1"));
    appendAcousticRow(w.f(), acousticRowOf("ac2"));
    calc();
    const QStringList l = lines();
    // Start-up header, air row, acoustic header, two acoustic rows, air header, air row: a header
    // is added where the kind changes, not for ac2.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], kAirHeader);
    EXPECT_EQ(l[2], kAcousticHeader);
    EXPECT_EQ(l[3], shownLine(acousticRowOf("ac1")));
    EXPECT_EQ(l[4], shownLine(acousticRowOf("ac2")));
    EXPECT_EQ(l[5], kAirHeader);
    w.click("Cmd_Clear");
    appendAcousticRow(w.f(), acousticRowOf("ac3"));
    // After a clear the header follows the kind of the new row, so no air header comes back.
    EXPECT_EQ(lines(), QStringList({kAcousticHeader, shownLine(acousticRowOf("ac3"))}));
    EXPECT_EQ(w.flags().LastRowAcoustic, 1);
    EXPECT_EQ(w.flags().JournalCleared, 0);
}

} // namespace

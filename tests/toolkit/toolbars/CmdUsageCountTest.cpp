// Command usage counts: what is counted, when a command is frequent, and
// the counter's archive.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTToolBarClass.h"

namespace {

using toolbartest::Bytes;

Bytes Store(CObject& object)
{
    // Serialize covers both directions: the archive it is given decides whether the object is
    // stored or loaded.
    return toolbartest::Store([&object](CArchive& archive) { object.Serialize(archive); });
}

BOOL Load(const Bytes& bytes, CObject& object)
{
    return toolbartest::Load(bytes, [&object](CArchive& archive) { object.Serialize(archive); });
}

void Use(CCmdUsageCount& counter, UINT command, int times)
{
    for (int i = 0; i < times; ++i) counter.AddCommand(command);
}

class CmdUsageCountTest : public ::testing::Test {
protected:
    // Customise mode and the basic commands are class-wide, so leaving them set would change what
    // the counters of later tests count.
    void TearDown() override
    {
        KTToolBarClass::SetCustomizeMode(FALSE);
        KTToolBarClass::BasicCommands().RemoveAll();
    }
};

TEST_F(CmdUsageCountTest, OnlyApplicationCommandsAreCounted)
{
    KTToolBarClass::BasicCommands().AddTail(700);
    const struct {
        UINT command;
        bool counted;
        const char* why;
    } rows[] = {
        {100, true, "an ordinary command"},
        {0, false, "no command"},
        {0xFFFFFFFFu, false, "a sub-menu"},
        {700, false, "a basic command"},
        {0xE110, false, "a recent file"},
        {0xE21F, false, "framework range"},
        {0xF1EF, false, "a system command"},
        {0xFF00, false, "framework range from 0xFF00"},
        {0xE120, true, "just past the recent files"},
        {0xF1F0, true, "just past the system commands"},
    };
    for (const auto& row : rows) {
        // A new counter for each row, so the total can only be 0 or 1 and shows that a refused
        // command adds nothing there either.
        CCmdUsageCount counter;
        counter.AddCommand(row.command);
        EXPECT_EQ(counter.GetCount(row.command), row.counted ? 1u : 0u) << row.why;
        EXPECT_EQ(counter.GetTotal(), row.counted ? 1u : 0u) << row.why;
    }
}

TEST_F(CmdUsageCountTest, CustomiseModeCountsNothing)
{
    CCmdUsageCount counter;
    counter.AddCommand(100);
    // The mode stops further counting but keeps what was counted before, hence one use of command
    // 100 on either side of the switch.
    KTToolBarClass::SetCustomizeMode(TRUE);
    counter.AddCommand(100);
    counter.AddCommand(200);
    EXPECT_EQ(counter.GetCount(100), 1u);
    EXPECT_EQ(counter.GetCount(200), 0u);
    EXPECT_EQ(counter.GetTotal(), 1u);
}

TEST_F(CmdUsageCountTest, FrequentMeansMoreThanFivePercent)
{
    CCmdUsageCount empty;
    EXPECT_FALSE(empty.IsFrequentlyUsed(1)) << "nothing counted yet";

    CCmdUsageCount counter;
    // The uses add up to 100, so each count is also its percentage: 6 lies just above the limit
    // and 5 exactly on it.
    Use(counter, 1, 6);
    Use(counter, 2, 5);
    Use(counter, 3, 89);
    ASSERT_EQ(counter.GetTotal(), 100u);
    EXPECT_TRUE(counter.IsFrequentlyUsed(1)) << "6 of 100";
    EXPECT_FALSE(counter.IsFrequentlyUsed(2)) << "5 of 100 is not more than 5 %";
    EXPECT_FALSE(counter.IsFrequentlyUsed(4)) << "never used";
    EXPECT_TRUE(counter.HasEnoughInformation());

    counter.Reset();
    EXPECT_EQ(counter.GetTotal(), 0u);
    EXPECT_EQ(counter.GetCount(1), 0u);
    EXPECT_FALSE(counter.IsFrequentlyUsed(1));
}

TEST_F(CmdUsageCountTest, ArchiveHoldsTotalThenCountsAndLoadsBack)
{
    CCmdUsageCount counter;
    Use(counter, 0x1234, 3);
    // Little-endian: a 32-bit total, a 16-bit number of entries, then a 32-bit command and a
    // 32-bit count for each entry, 14 bytes here.
    const Bytes expected = {3, 0, 0, 0,               // total
                            1, 0,                     // entries
                            0x34, 0x12, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(Store(counter), expected);

    CCmdUsageCount loaded;
    // Counts made before the load show whether it replaces them or adds to them: adding would give
    // a total of 5.
    Use(loaded, 99, 2);
    ASSERT_TRUE(Load(expected, loaded));
    EXPECT_EQ(loaded.GetTotal(), 3u);
    EXPECT_EQ(loaded.GetCount(0x1234), 3u);
    EXPECT_EQ(loaded.GetCount(99), 0u) << "loading replaces the counts";
}

TEST_F(CmdUsageCountTest, TruncatedArchiveFails)
{
    CCmdUsageCount counter;
    Use(counter, 5, 2);
    Use(counter, 6, 1);
    Bytes bytes = Store(counter);
    // Two entries take 4 + 2 + 2 * 8 = 22 bytes; the 19 left end inside the last count, so reading
    // it throws and Load answers FALSE.
    bytes.resize(bytes.size() - 3);
    CCmdUsageCount loaded;
    EXPECT_FALSE(Load(bytes, loaded));
}

}  // namespace

// The mouse manager: view registration, assignments and the stored "Mouse"
// value in the in-memory registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/toolbars/ArchiveBytes.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/KTMouseManager.h"

namespace {

using Bytes = std::vector<BYTE>;

// The workspace helpers are given only "MouseTest" and must arrive at this same key, so its last
// part has to match the name they are passed.
constexpr const char* kSection = "SOFTWARE\\Korvadel\\Marlevo\\MouseTest";

Bytes StoredMouse()
{
    return toolbartest::StoredValue(kSection, "Mouse");
}

// Writes raw bytes past the manager, so a test can plant values that the manager itself would not
// store.
void StoreMouse(const Bytes& bytes)
{
    toolbartest::StoreValue(kSection, "Mouse", bytes);
}

// The in-memory registry is shared, so it is emptied around each test; a value left behind would
// make a restore succeed where none is expected.
class KTMouseManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CRegistryStore::Instance().Reset(); }
    void TearDown() override { CRegistryStore::Instance().Reset(); }
};

TEST_F(KTMouseManagerTest, ViewsAreKnownByNameAndIcon)
{
    CKTMouseManager manager;
    manager.AddView(3, "Chart", 301);
    // Added without an icon, this view answers 0 when asked for one.
    manager.AddView(8, "Grid");
    EXPECT_EQ(manager.ViewIdByName("Chart"), 3);
    EXPECT_EQ(manager.ViewIdByName("Grid"), 8);
    EXPECT_EQ(manager.ViewIdByName("Map"), -1);
    EXPECT_EQ(manager.ViewIconId(3), 301u);
    EXPECT_EQ(manager.ViewIconId(8), 0u);

    CStringList names;
    // An entry already in the list must be gone afterwards: the names replace the contents.
    names.AddTail("stale");
    manager.GetViewNames(names);
    EXPECT_EQ(toolbartest::SortedStrings(names), (std::vector<std::string>{"Chart", "Grid"}));
}

TEST_F(KTMouseManagerTest, OnlyOneManagerIsPublishedWhileItLives)
{
    {
        CKTMouseManager manager;
        // Constructing a manager publishes it in the global pointer and destroying it clears the
        // pointer again, which is why the braces end its life before the second half.
        EXPECT_EQ(g_pMouseManager, &manager);
        manager.SetCommandForView(4, 0x8010);
        CKTWorkspace workspace;
        // The view is looked up by its number alone; no window is needed.
        EXPECT_TRUE(workspace.OnViewDoubleClick(nullptr, 4)) << "the published manager's command ran";
    }
    EXPECT_EQ(g_pMouseManager, nullptr);
    CKTWorkspace workspace;
    EXPECT_FALSE(workspace.OnViewDoubleClick(nullptr, 4)) << "no manager, no command";
}

TEST_F(KTMouseManagerTest, StoredValueLayoutAndCommandZeroRemoves)
{
    CKTMouseManager manager;
    ASSERT_TRUE(manager.StoreState(kSection));
    EXPECT_EQ(StoredMouse(), (Bytes{0, 0, 0, 0})) << "no assignments: the count alone";

    manager.SetCommandForView(5, 0x8001);
    manager.SetCommandForView(-2, 0xE100);
    manager.SetCommandForView(5, 0);
    EXPECT_EQ(manager.CommandForView(5), 0u);
    ASSERT_TRUE(manager.StoreState(kSection));
    // A count of 1, then view and command as four bytes each, lowest byte first: -2 is FE FF FF FF
    // and 0xE100 is 00 E1 00 00. View 5 is missing because command 0 took its assignment away, not
    // stored it as zero.
    EXPECT_EQ(StoredMouse(), (Bytes{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0xE1, 0, 0}));
}

TEST_F(KTMouseManagerTest, TheWorkspaceSavesAndRestoresEveryAssignment)
{
    CKTMouseManager manager;
    for (int view = 1; view <= 20; ++view) manager.SetCommandForView(view, 0x9000u + UINT(view));
    ASSERT_TRUE(workspacespy::SaveSection("MouseTest"));
    EXPECT_FALSE(StoredMouse().empty()) << "stored in the section key";

    // All twenty assignments are removed and a foreign one added, so the checks after loading
    // can't be met by what was in memory before.
    for (int view = 1; view <= 20; ++view) manager.SetCommandForView(view, 0);
    manager.SetCommandForView(99, 1234);
    workspacespy::LoadSection("MouseTest");
    for (int view = 1; view <= 20; ++view) EXPECT_EQ(manager.CommandForView(view), 0x9000u + UINT(view)) << view;
    EXPECT_EQ(manager.CommandForView(99), 0u) << "restoring replaces views the value does not mention";
}

TEST_F(KTMouseManagerTest, AMissingValueLeavesTheAssignments)
{
    CKTMouseManager manager;
    manager.SetCommandForView(2, 77);
    // With no value there is nothing to replace the assignments with, so they stay, in contrast to
    // a restore that finds one.
    EXPECT_FALSE(manager.RestoreState(kSection));
    EXPECT_EQ(manager.CommandForView(2), 77u);
}

TEST_F(KTMouseManagerTest, DamagedValuesAnswerFalse)
{
    // A good value is a four-byte count followed by pairs of eight bytes. The third row promises
    // two pairs and ends after view 6; the fourth promises 0x7FFFFFFF and holds one pair, 6 with
    // 9, which is read before the bytes run out. The last count reads as -1.
    const struct {
        Bytes bytes;
        int keptView;  // a pair read before the damage stays
        const char* why;
    } rows[] = {
        {{}, 0, "empty value"},
        {{1, 0}, 0, "short count"},
        {{2, 0, 0, 0, 6, 0, 0, 0}, 0, "pair without its command"},
        {{0xFF, 0xFF, 0xFF, 0x7F, 6, 0, 0, 0, 9, 0, 0, 0}, 6, "count far beyond the bytes"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 0, "negative count"},
    };
    for (const auto& row : rows) {
        CRegistryStore::Instance().Reset();
        StoreMouse(row.bytes);
        CKTMouseManager manager;
        manager.SetCommandForView(1, 5);
        // Keeps whatever the failed restore writes to stderr out of the test's output.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.RestoreState(kSection)) << row.why;
        testing::internal::GetCapturedStderr();
        // Zero marks a row in which no whole pair could be read, so there is none to look up.
        if (row.keptView != 0) {
            EXPECT_EQ(manager.CommandForView(row.keptView), 9u) << row.why;
        }
    }
}

}  // namespace

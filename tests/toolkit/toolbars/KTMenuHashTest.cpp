// Customised menu bars kept in temporary files, and the toolbar state they
// are made of.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "toolkit/toolbars/KTMenuHash.h"

namespace {

using toolbartest::CommandsOf;
using toolbartest::PopupMenuOf;

// Drives the one shared menu hash, which files a bar's buttons under a menu handle. The tests save
// a bar, change it or fill another, load it back and compare the commands, while counting the
// files in a temporary folder of their own to see what was created and deleted.
class KTMenuHashTest : public toolbartest::ToolbarResourcesTest {
protected:
    void TearDown() override
    {
        // The hash outlives each test, so an entry left in it would still be found under the same
        // handle by the next one. This runs before the temp member is destroyed, while the folder
        // is still there.
        TheMenuHash().CloseAllHandles();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    toolbartest::OwnTempFolder temp;
    // Serves only as a key; no menu is ever created for it.
    HMENU menu = reinterpret_cast<HMENU>(0x1234);
};

TEST_F(KTMenuHashTest, SavingTwiceKeepsOneFileAndLoadGivesTheLatestButtons)
{
    toolbartest::PopupBarInFrame first;
    ASSERT_TRUE(first.created);
    ASSERT_TRUE(first.bar.ImportFromMenu(PopupMenuOf({10, 0, 11, 12})));

    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &first.bar));
    EXPECT_EQ(temp.FileCount(), 1);
    // The bar holds four buttons, made from 10, 0, 11 and 12. Removing index 0 twice takes the
    // first two, because the rest move down after the first removal, and leaves 11 and 12.
    first.bar.RemoveButtonAt(0);
    first.bar.RemoveButtonAt(0);
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &first.bar));
    EXPECT_EQ(temp.FileCount(), 1) << "the file of the first save is gone";

    toolbartest::PopupBarInFrame second;
    // Filled with something else first, so the check below proves that loading replaces the
    // buttons and does not add to them.
    ASSERT_TRUE(second.bar.ImportFromMenu(PopupMenuOf({30})));
    ASSERT_TRUE(TheMenuHash().LoadMenuBar(menu, &second.bar));
    EXPECT_EQ(CommandsOf(second.bar), (std::vector<UINT>{11, 12}));
    EXPECT_EQ(second.bar.GetButton(0)->m_strText, "Item 11");
    EXPECT_FALSE(TheMenuHash().IsInProgress());
}

TEST_F(KTMenuHashTest, RemoveDeletesTheFileAndLoadThenFindsNothing)
{
    toolbartest::PopupBarInFrame fixture;
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({10, 11})));
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &fixture.bar));

    EXPECT_TRUE(TheMenuHash().RemoveMenu(menu));
    EXPECT_EQ(temp.FileCount(), 0);
    // The first removal dropped the entry, so a second has nothing to remove and says so.
    EXPECT_FALSE(TheMenuHash().RemoveMenu(menu));
    EXPECT_FALSE(TheMenuHash().LoadMenuBar(menu, &fixture.bar));
    EXPECT_EQ(CommandsOf(fixture.bar), (std::vector<UINT>{10, 11})) << "a failed load changes nothing";
}

TEST_F(KTMenuHashTest, AFailedSaveKeepsThePreviousCustomisation)
{
    toolbartest::PopupBarInFrame fixture;
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({10, 11})));
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &fixture.bar));

    // No temporary folder to write the new file in.
    const std::string folder = temp.path;
    ::setenv("TMP", (folder + "/missing").c_str(), 1);
    // The bar now differs from what was saved, so the load at the end can only give 10 and 11 if
    // it really reads the earlier file.
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({20, 21, 22})));
    // The new file can't be created, and the earlier one must survive that. A save may therefore
    // drop the old file only after the new one has succeeded.
    EXPECT_FALSE(TheMenuHash().SaveMenuBar(menu, &fixture.bar));
    ::setenv("TMP", folder.c_str(), 1);

    EXPECT_TRUE(TheMenuHash().IsSaved(menu));
    EXPECT_EQ(temp.FileCount(), 1);
    ASSERT_TRUE(TheMenuHash().LoadMenuBar(menu, &fixture.bar));
    EXPECT_EQ(CommandsOf(fixture.bar), (std::vector<UINT>{10, 11}));
}

// A temporary folder deeper than the old 260-byte paths still keeps menus.
TEST_F(KTMenuHashTest, ATemporaryFolderOfAnyLengthKeepsTheButtons)
{
    const std::string folder = temp.path;
    std::string deep = folder;
    // Each level adds a slash and 60 letters, so six add 366 characters, whatever the length of
    // the starting folder. Single names stay short enough for the file system; only the whole path
    // is long.
    for (int level = 0; level < 6; ++level) deep += "/" + std::string(60, char('a' + level));
    std::error_code error;
    ASSERT_TRUE(std::filesystem::create_directories(deep, error)) << error.message();
    ASSERT_GT(deep.size(), 300u);
    ::setenv("TMP", deep.c_str(), 1);
    toolbartest::PopupBarInFrame fixture;
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({10, 11})));
    // The outcome and the file count are kept in variables and checked later: a failed ASSERT
    // returns from the test at once and would leave TMP pointing at the deep folder.
    const BOOL saved = TheMenuHash().SaveMenuBar(menu, &fixture.bar);
    const auto files = std::distance(std::filesystem::directory_iterator(deep), std::filesystem::directory_iterator());
    ::setenv("TMP", folder.c_str(), 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(files, 1) << "the file lies in the deep folder";
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({20})));
    ASSERT_TRUE(TheMenuHash().LoadMenuBar(menu, &fixture.bar));
    EXPECT_EQ(CommandsOf(fixture.bar), (std::vector<UINT>{10, 11}));
}

TEST_F(KTMenuHashTest, AnEmptyBarIsNotSaved)
{
    toolbartest::PopupBarInFrame fixture;
    // A bar without buttons and a null bar are both refused before any file is left behind.
    EXPECT_FALSE(TheMenuHash().SaveMenuBar(menu, &fixture.bar));
    EXPECT_FALSE(TheMenuHash().SaveMenuBar(menu, nullptr));
    EXPECT_EQ(temp.FileCount(), 0);
}

TEST_F(KTMenuHashTest, CleanUpClosesEveryFile)
{
    toolbartest::PopupBarInFrame fixture;
    ASSERT_TRUE(fixture.bar.ImportFromMenu(PopupMenuOf({10})));
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(menu, &fixture.bar));
    // The same bar under a second handle gets a file of its own, since entries go by menu and not
    // by bar.
    ASSERT_TRUE(TheMenuHash().SaveMenuBar(reinterpret_cast<HMENU>(0x99), &fixture.bar));
    EXPECT_EQ(temp.FileCount(), 2);
    ASSERT_NE(KTGetCleanUpHooks().closeMenuHashHandles, nullptr);
    // Called through the hook, as the core's clean-up would, to show that the hook is connected
    // and reaches the same hash.
    KTGetCleanUpHooks().closeMenuHashHandles();
    EXPECT_EQ(temp.FileCount(), 0);
    EXPECT_FALSE(TheMenuHash().IsSaved(menu));
}

}  // namespace

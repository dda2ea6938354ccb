// Customised context menus in the registry: save, reset and load, and the
// popups that show a customised menu.
#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/RegistryStore.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

using toolbartest::CommandsOf;

// Customises a context menu, then follows the change through the menu hash, the registry and the
// popup that is shown. The manager saves, resets and loads under one registry path, while the
// process-wide hash says whether a menu has a customised layout. The fixture registers two menus
// but only the first is customised, so the second shows that untouched menus stay out of the
// registry. Registry store, hash and popup settings outlive a single test, which is why SetUp and
// TearDown both put them back.
constexpr char kPath[] = "SOFTWARE\\Korvadel\\Marlevo\\ContextMenuTest\\";
// The key name ends in the menu's id as five hex digits: 32768 is 0x8000, giving 08000, and 32769
// gives 08001.
constexpr char kEditKey[] = "SOFTWARE\\Korvadel\\Marlevo\\ContextMenuTest\\RUDToolBar-08000";
constexpr char kOtherKey[] = "SOFTWARE\\Korvadel\\Marlevo\\ContextMenuTest\\RUDToolBar-08001";

HMENU MenuAround(const std::vector<UINT>& commands)
{
    // The commands go one level down because the first sub-menu is what gets shown and customised;
    // the outer menu is just the handle that AddMenu takes.
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(toolbartest::PopupMenuOf(commands)), "Context");
    return menu;
}

BOOL KeyExists(LPCSTR path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(key);
    return TRUE;
}

class KTContextMenuStateTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CRegistryStore::Instance().Reset();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        ASSERT_TRUE(manager.AddMenu("Edit", 32768, MenuAround({501, 0, 502, 503})));
        ASSERT_TRUE(manager.AddMenu("Other", 32769, MenuAround({601, 602})));
        // The hash is asked about the inner popup, not the registered outer menu, so the tests
        // keep this handle. It belongs to the manager's menu and must not be destroyed here.
        edit = ::GetSubMenu(manager.GetMenuById(32768), 0);
    }
    void TearDown() override
    {
        // The hash is shared by the whole process; a layout left in it would carry over into the
        // next test.
        TheMenuHash().CloseAllHandles();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        CRegistryStore::Instance().Reset();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // What the menu page does when the user drops the first two items.
    void CustomiseEdit()
    {
        toolbartest::PopupBarInFrame fixture;
        ASSERT_TRUE(fixture.bar.ImportFromMenu(edit));
        // Removing index 0 twice takes 501 and then the 0 entry that moved into its place, which
        // leaves 502 and 503.
        fixture.bar.RemoveButtonAt(0);
        fixture.bar.RemoveButtonAt(0);
        ASSERT_TRUE(TheMenuHash().SaveMenuBar(edit, &fixture.bar));
    }
    std::vector<UINT> ShownCommands()
    {
        CKTPopupMenu* popup = manager.ShowPopupMenuHandle(edit, 20, 20, CWnd::FromHandle(owner), TRUE);
        if (popup == nullptr) return {};
        // The commands are copied out before the popup is closed, since its bar goes with it.
        std::vector<UINT> commands = CommandsOf(*popup->GetMenuBar());
        popup->SendMessage(WM_CLOSE);
        return commands;
    }

    toolbartest::OwnTempFolder temp;
    // Members are built in this order: the desktop and the spy have to exist before the owner
    // window is created through them.
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    CKTContextMenuManager manager;
    HMENU edit = nullptr;
};

}  // namespace

TEST_F(KTContextMenuStateTest, MenusNeverCustomisedWriteNothing)
{
    EXPECT_TRUE(manager.SaveState(kPath));
    EXPECT_FALSE(KeyExists(kEditKey));
    EXPECT_FALSE(KeyExists(kOtherKey));
    EXPECT_TRUE(manager.LoadState(kPath)) << "nothing stored is no failure";
    EXPECT_FALSE(TheMenuHash().IsSaved(edit));
    EXPECT_EQ(ShownCommands(), (std::vector<UINT>{501, 0, 502, 503}));
}

TEST_F(KTContextMenuStateTest, ACustomisedMenuSurvivesSaveResetAndLoad)
{
    CustomiseEdit();
    EXPECT_EQ(ShownCommands(), (std::vector<UINT>{502, 503})) << "popups show the customised items";

    ASSERT_TRUE(manager.SaveState(kPath));
    EXPECT_TRUE(KeyExists(kEditKey));
    EXPECT_FALSE(KeyExists(kOtherKey));

    // The reset clears the layout in memory, so what shows after LoadState can only have come from
    // the registry.
    EXPECT_TRUE(manager.ResetState());
    EXPECT_FALSE(TheMenuHash().IsSaved(edit));
    EXPECT_EQ(ShownCommands(), (std::vector<UINT>{501, 0, 502, 503}));

    ASSERT_TRUE(manager.LoadState(kPath));
    EXPECT_TRUE(TheMenuHash().IsSaved(edit));
    EXPECT_EQ(ShownCommands(), (std::vector<UINT>{502, 503}));
    EXPECT_FALSE(TheMenuHash().IsSaved(::GetSubMenu(manager.GetMenuById(32769), 0)));
}

TEST_F(KTContextMenuStateTest, AfterAResetTheNextSaveWritesNothing)
{
    CustomiseEdit();
    EXPECT_TRUE(manager.ResetState());
    EXPECT_TRUE(manager.SaveState(kPath));
    EXPECT_FALSE(KeyExists(kEditKey));
}

// The workspace lives for the whole run, as in the program: the menu hash
// keeps its bars in the archive layout of the workspace's version.
TEST_F(KTContextMenuStateTest, TheWorkspaceLoadsAndSavesTheManager)
{
    workspacespy::SectionApp app;
    CKTWorkspace workspace;
    CustomiseEdit();
    // The section name alone leads to the same keys as kPath, which the check of kEditKey
    // confirms.
    ASSERT_TRUE(workspace.SaveState("ContextMenuTest"));
    EXPECT_TRUE(KeyExists(kEditKey));
    manager.ResetState();
    workspace.LoadState("ContextMenuTest");
    EXPECT_TRUE(TheMenuHash().IsSaved(edit));
    EXPECT_EQ(ShownCommands(), (std::vector<UINT>{502, 503})) << "the customised menu shows";
}

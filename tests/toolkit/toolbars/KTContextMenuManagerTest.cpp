// The context-menu manager's registration, its process-wide pointer and the
// workspace's factory for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/res/Resource.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

namespace {

// Drives a context-menu manager through adding, looking up and listing menus, and checks who owns
// a menu before and after it is added. Tests register either a resource id or a ready handle, then
// query by name or by id. The process-wide pointer g_pContextMenuManager follows the manager's
// lifetime, so each manager here lives inside its test or an inner scope and is gone before the
// next one is made.
constexpr UINT kStyleMenu = 136;  // a menu resource of the test module

HMENU MenuWithOneSubMenu()
{
    HMENU menu = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 100, "&Copy");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Edit");
    return menu;
}

std::vector<std::string> NamesOf(const CKTContextMenuManager& manager)
{
    CStringList list;
    // The list starts with an entry of its own, so the exact comparisons in the tests also show
    // that GetMenuNames empties the list first.
    list.AddTail("stale");
    manager.GetMenuNames(list);
    return toolbartest::SortedStrings(list);
}

class KTContextMenuManagerTest : public toolbartest::ToolbarResourcesTest {};

TEST_F(KTContextMenuManagerTest, MenusAreFoundByNameAndIdAsOneHandle)
{
    CKTContextMenuManager manager;
    ASSERT_TRUE(manager.AddMenu("Style", kStyleMenu));
    HMENU edit = MenuWithOneSubMenu();
    ASSERT_TRUE(manager.AddMenu("Edit", 32768, edit));

    UINT id = 7;
    EXPECT_EQ(manager.GetMenuByName("Edit", &id), edit);
    EXPECT_EQ(id, 32768u);
    HMENU style = manager.GetMenuByName("Style", &id);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(id, kStyleMenu);
    EXPECT_EQ(manager.GetMenuById(kStyleMenu), style);
    EXPECT_NE(GetSubMenu(style, 0), nullptr) << "the first sub-menu is what is shown";
    EXPECT_EQ(NamesOf(manager), (std::vector<std::string>{"Edit", "Style"}));

    // A miss also writes the id: it still holds 136 from the lookup of "Style" and must come back
    // as 0.
    EXPECT_EQ(manager.GetMenuByName("Missing", &id), nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(manager.GetMenuById(1), nullptr);
}

TEST_F(KTContextMenuManagerTest, ATakenNameOrIdOrAMissingResourceKeepsNothing)
{
    CKTContextMenuManager manager;
    ASSERT_TRUE(manager.AddMenu("Edit", 32768, MenuWithOneSubMenu()));
    HMENU second = MenuWithOneSubMenu();
    EXPECT_FALSE(manager.AddMenu("Edit", 32769, second)) << "name taken";
    EXPECT_FALSE(manager.AddMenu("Other", 32768, second)) << "id taken";
    EXPECT_TRUE(IsMenu(second)) << "a refused menu stays the caller's";
    // Both calls refused this handle, so the test still owns it and has to destroy it.
    DestroyMenu(second);
    EXPECT_FALSE(manager.AddMenu("Nothing", 4321)) << "no such resource";
    EXPECT_EQ(NamesOf(manager), (std::vector<std::string>{"Edit"}));
}

TEST_F(KTContextMenuManagerTest, TheManagerOwnsItsMenus)
{
    HMENU menu = MenuWithOneSubMenu();
    {
        CKTContextMenuManager manager;
        ASSERT_TRUE(manager.AddMenu("Edit", 32768, menu));
        EXPECT_EQ(g_pContextMenuManager, &manager);
    }
    // The inner scope has ended the manager, so a dead handle here means its destructor destroyed
    // the menu.
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_EQ(g_pContextMenuManager, nullptr);
}

TEST_F(KTContextMenuManagerTest, TheWorkspaceFactoryMakesAndDeletesTheManager)
{
    {
        CKTWorkspace workspace;
        ASSERT_TRUE(workspace.InitContextMenuManager());
        EXPECT_NE(g_pContextMenuManager, nullptr);
    }
    EXPECT_EQ(g_pContextMenuManager, nullptr);
}

}  // namespace

// The open popup menu as the utilities ask for it.
#include <gtest/gtest.h>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

class KTPopupMenuTest : public ::testing::Test {
protected:
    // The query is there from the program's start; nothing here installs it.
    void TearDown() override { CKTPopupMenu::SetActiveMenu(nullptr); }
};

}  // namespace

TEST_F(KTPopupMenuTest, WindowsInsideTheOpenMenuAreFoundThroughTheQueryFilledAtStartUp)
{
    // A frame window deletes itself when its window goes.
    auto* menu = new CKTPopupMenu;
    ASSERT_TRUE(menu->CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd bar;
    ASSERT_TRUE(bar.CreateEx(0, "Static", "", WS_CHILD, CRect(0, 0, 100, 20), menu, 1));
    EXPECT_FALSE(globalUtils.IsInsideActivePopupMenu(&bar)) << "no menu open";
    CKTPopupMenu::SetActiveMenu(menu);
    EXPECT_TRUE(globalUtils.IsInsideActivePopupMenu(&bar));
    bar.DestroyWindow();
    menu->DestroyWindow();
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
}

TEST_F(KTPopupMenuTest, AMenuThatGoesAwayIsNoLongerOpen)
{
    ASSERT_NE(KTGetActivePopupMenuQuery(), nullptr) << "filled at start-up";
    {
        CKTPopupMenu menu;
        CKTPopupMenu::SetActiveMenu(&menu);
        EXPECT_EQ(KTGetActivePopupMenuQuery()(), &menu);
    }
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_EQ(KTGetActivePopupMenuQuery()(), nullptr);
}

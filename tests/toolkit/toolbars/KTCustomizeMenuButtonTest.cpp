// The add-or-remove-buttons items: toggling a toolbar's buttons, adding a
// reset button back, and the reset item.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTCustomizeMenuButton.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

class CUserToolBar : public CKTToolBar {
public:
    BOOL IsFrameUserToolbar() const override { return TRUE; }
};

// The visible flags of the bar's buttons.
std::vector<bool> Visible(const CKTToolBar& bar)
{
    std::vector<bool> flags;
    for (int i = 0; i < bar.GetCount(); ++i) flags.push_back(bar.GetButton(i)->m_bVisible != FALSE);
    return flags;
}

class KTCustomizeMenuButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        ASSERT_TRUE(menu.created);
        ASSERT_TRUE(bar.CreateToolBar(menu.frame));
        CKTCustomizeMenuButton::s_pToolBar = &bar;
    }
    void TearDown() override
    {
        CKTCustomizeMenuButton::s_pToolBar = nullptr;
        bar.DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    void Buttons(const std::vector<UINT>& commands)
    {
        for (UINT command : commands) {
            if (command == 0)
                bar.InsertSeparatorAt(-1);
            else
                bar.InsertButtonCopy(CKTToolbarButton(command, -1, "button"), -1);
        }
    }
    // An item of the menu for the bar's button (or reset button) at the index.
    CKTCustomizeMenuButton* Item(int index, BOOL inBar, BOOL separatorAfter = FALSE)
    {
        auto* item = new CKTCustomizeMenuButton(100 + UINT(index), nullptr, -1, "item");
        menu.bar.InsertButtonObject(item);
        item->Setup(index, inBar, separatorAfter);
        return item;
    }

    toolbartest::PopupBarInFrame menu;
    CKTToolBar bar;
};

}  // namespace

TEST_F(KTCustomizeMenuButtonTest, TogglingHidesAButtonAndTheSeparatorAfterIt)
{
    struct Case {
        int index;
        std::vector<bool> hidden;
    } cases[] = {
        {0, {false, true, true, true}},  // first, a button after it
        {1, {true, false, false, true}}, // middle, the separator goes with it
        {3, {true, true, true, false}},  // last
    };
    for (const Case& c : cases) {
        bar.RemoveAllButtons();
        Buttons({1, 2, 0, 3});
        CKTCustomizeMenuButton* item = Item(c.index, TRUE);
        EXPECT_TRUE(item->IsChecked()) << c.index;
        EXPECT_TRUE(item->OnClickInMenu()) << "never a command";
        EXPECT_EQ(Visible(bar), c.hidden) << c.index;
        EXPECT_FALSE(item->IsChecked());
        item->OnClickInMenu();
        EXPECT_EQ(Visible(bar), (std::vector<bool>{true, true, true, true})) << c.index;
        EXPECT_TRUE(item->IsChecked());
    }
}

TEST_F(KTCustomizeMenuButtonTest, AButtonAddedWhereTheBarRefusesRecordsWhereItWent)
{
    Buttons({1});
    for (UINT command : {1u, 2u, 3u}) bar.InsertResetButton(CKTToolbarButton(command, -1, "reset"), -1);
    CKTCustomizeMenuButton* first = Item(0, TRUE);
    CKTCustomizeMenuButton* third = Item(2, FALSE);  // index 2 of a bar of one button

    EXPECT_TRUE(third->OnClickInMenu());
    ASSERT_EQ(toolbartest::CommandsOf(bar), (std::vector<UINT>{1, 3}));
    EXPECT_EQ(third->GetBarIndex(), 1) << "appended";
    EXPECT_TRUE(third->IsInBar());
    EXPECT_TRUE(third->IsChecked());
    EXPECT_EQ(first->GetBarIndex(), 0) << "before the new button: unchanged";

    third->OnClickInMenu();  // now a toggle of the button it added
    EXPECT_EQ(Visible(bar), (std::vector<bool>{true, false}));
}

TEST_F(KTCustomizeMenuButtonTest, AButtonAddedAtItsIndexMovesTheItemsAfterIt)
{
    Buttons({1, 3});
    for (UINT command : {1u, 2u, 3u}) bar.InsertResetButton(CKTToolbarButton(command, -1, "reset"), -1);
    CKTCustomizeMenuButton* last = Item(1, TRUE);
    CKTCustomizeMenuButton* second = Item(1, FALSE, TRUE);

    second->OnClickInMenu();
    EXPECT_EQ(toolbartest::CommandsOf(bar), (std::vector<UINT>{1, 2, 0, 3})) << "with its separator";
    EXPECT_EQ(second->GetBarIndex(), 1);
    EXPECT_EQ(last->GetBarIndex(), 3) << "moved on by the button and its separator";
    last->OnClickInMenu();
    EXPECT_FALSE(bar.GetButton(3)->m_bVisible) << "command 3 is the one hidden";
}

TEST_F(KTCustomizeMenuButtonTest, TheResetItemIsDisabledForAUserToolbar)
{
    CUserToolBar user;
    ASSERT_TRUE(user.CreateToolBar(menu.frame));
    CKTCustomizeMenuButton::s_pToolBar = &user;
    CKTCustomizeMenuButton* reset = Item(CKTCustomizeMenuButton::kResetItemIndex, FALSE);
    EXPECT_FALSE(reset->IsItemEnabled());
    EXPECT_FALSE(reset->IsChecked());
    CKTCustomizeMenuButton::s_pToolBar = &bar;
    reset->Setup(CKTCustomizeMenuButton::kResetItemIndex, FALSE, FALSE);
    EXPECT_TRUE(reset->IsItemEnabled());
    user.DestroyWindow();
}

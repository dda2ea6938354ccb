#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "platform/user/WinEvent.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using marlevo::testkit::PumpUntilIdle;

namespace {

// "&File", "&Edit", "&View" menus and a plain "&Help" command.
HMENU MainMenu()
{
    HMENU menu = ::CreateMenu();
    const char* names[] = {"&File", "&Edit", "&View"};
    UINT command = 100;
    for (const char* name : names) {
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuA(popup, MF_STRING, command++, "First");
        ::AppendMenuA(popup, MF_STRING, command++, "Second");
        ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), name);
    }
    ::AppendMenuA(menu, MF_STRING, 900, "&Help");
    return menu;
}

enum Item { kFile = 0, kEdit = 1, kView = 2, kHelp = 3 };

class KTToolBarMenuInputTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return MainMenu(); }
    void SetUp() override
    {
        toolbartest::MenuBarTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kFade);
    }
    void TearDown() override
    {
        CKTToolBar::InstallMouseHook(FALSE);
        toolbartest::MenuBarTest::TearDown();
    }
    CKTToolbarMenuButton* Item(int index) const { return MenuBarTest::Item(const_cast<CKTMenuBar*>(&bar), index); }
    // Opens a menu as the keyboard does, with the animation the test set.
    CKTPopupMenu* OpenByKey(int index)
    {
        bar.SetFocus();
        while (bar.GetHot() != index) bar.MoveToMenu(1, FALSE);
        bar.OpenHotMenu();
        PumpUntilIdle();
        return bar.OpenItem() != nullptr ? bar.OpenItem()->GetPopupMenu() : nullptr;
    }
    CPoint Centre(int index) const
    {
        CRect rect = bar.GetButton(index)->Rect();
        bar.ClientToScreen(rect);
        return rect.CenterPoint();
    }
    void MouseOver(int index)
    {
        const CPoint client = bar.GetButton(index)->Rect().CenterPoint();
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        PumpUntilIdle();
    }
    int OpenIndex() const
    {
        CKTToolbarMenuButton* open = bar.OpenItem();
        return open != nullptr ? bar.ButtonToIndex(open) : -1;
    }
};

}  // namespace

// From the open menu the next and previous menu buttons open in turn,
// wrapping, skipping disabled buttons and plain commands; each opens at once
// with its first item hot, and the animation setting is put back.
TEST_F(KTToolBarMenuInputTest, TheOpenMenuStepsToTheNextAndPreviousMenuButton)
{
    EXPECT_FALSE(bar.HighlightNextMenuButton()) << "nothing is open";
    ASSERT_NE(OpenByKey(kFile), nullptr);
    Item(kEdit)->SetStyle(Item(kEdit)->GetStyle() | CKTToolbarButton::kDisabled);
    const struct {
        bool next;
        int open;
    } steps[] = {{true, kView}, {true, kFile}, {false, kView}, {false, kFile}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.next ? "next" : "previous");
        ASSERT_TRUE(step.next ? bar.HighlightNextMenuButton() : bar.HighlightPrevMenuButton());
        PumpUntilIdle();
        ASSERT_EQ(OpenIndex(), step.open);
        CKTPopupMenu* popup = bar.OpenItem()->GetPopupMenu();
        EXPECT_TRUE(popup->IsAnimationDone()) << "no opening animation";
        EXPECT_EQ(popup->GetMenuBar()->GetHot(), 0) << "the first item is hot";
        EXPECT_EQ(bar.GetHot(), step.open);
        EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kFade);
    }
}

// With a menu open the mouse carries it to the menu button it moves onto,
// but a plain command button changes nothing.
TEST_F(KTToolBarMenuInputTest, TheMouseCarriesTheOpenMenuAcrossMenuButtonsOnly)
{
    ASSERT_NE(OpenByKey(kFile), nullptr);
    MouseOver(kEdit);
    ASSERT_EQ(OpenIndex(), kEdit);
    EXPECT_TRUE(bar.OpenItem()->GetPopupMenu()->IsAnimationDone());
    EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kFade);
    EXPECT_EQ(Item(kFile)->GetPopupMenu(), nullptr) << "the old menu closed";
    MouseOver(kHelp);
    EXPECT_EQ(OpenIndex(), kEdit) << "a plain command keeps the menu";
    EXPECT_EQ(bar.GetHot(), kEdit);
}

// A mnemonic opens its menu without animation, first item hot; the mnemonic
// of a plain command posts the command to the owner.
TEST_F(KTToolBarMenuInputTest, AMnemonicOpensItsMenuOrRunsItsCommand)
{
    ASSERT_TRUE(bar.ProcessMnemonicKey('V'));
    PumpUntilIdle();
    ASSERT_EQ(OpenIndex(), kView);
    EXPECT_TRUE(bar.OpenItem()->GetPopupMenu()->IsAnimationDone());
    EXPECT_EQ(bar.OpenItem()->GetPopupMenu()->GetMenuBar()->GetHot(), 0);
    EXPECT_EQ(bar.GetHot(), kView);
    EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kFade);
    bar.OpenItem()->CloseDropDown();

    ASSERT_TRUE(bar.ProcessMnemonicKey('H'));
    PumpUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{900});
    EXPECT_FALSE(bar.ProcessMnemonicKey('Q')) << "no such mnemonic";
    EXPECT_FALSE(bar.OpenMenuButton(bar.GetButton(kHelp))) << "not a menu button";
}

// While the hook runs, a bar keeps its hot button when the mouse goes into
// the popup that bar opened, and loses it anywhere else.
TEST_F(KTToolBarMenuInputTest, TheHookKeepsTheBarHotOverItsOwnPopup)
{
    CKTPopupMenu* popup = OpenByKey(kFile);
    ASSERT_NE(popup, nullptr);
    CKTToolBar::InstallMouseHook(TRUE);
    marlevo::user::InjectMouseMove(Centre(kFile) + CPoint(1, 0));
    PumpUntilIdle();
    marlevo::user::InjectMouseMove(Centre(kFile));
    PumpUntilIdle();
    ASSERT_EQ(bar.GetHot(), kFile);

    CRect item = popup->GetMenuBar()->GetButton(1)->Rect();
    popup->GetMenuBar()->ClientToScreen(item);
    marlevo::user::InjectMouseMove(item.CenterPoint());
    PumpUntilIdle();
    EXPECT_EQ(bar.GetHot(), kFile) << "over its own popup";

    marlevo::user::InjectMouseMove(Centre(kFile));
    PumpUntilIdle();
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    marlevo::user::InjectMouseMove(CPoint(client.right - 5, client.bottom - 5));
    PumpUntilIdle();
    EXPECT_EQ(bar.GetHot(), -1) << "elsewhere the bar lets go";
}

// While customising, the menu button asked to be hot opens its menu for
// editing and becomes the selection; asking again shuts the menu; a plain
// command button is only selected.
TEST_F(KTToolBarMenuInputTest, WhileCustomisingAHotMenuButtonOpensItsMenuAndASecondRequestShutsIt)
{
    KTToolBarClass::SetCustomizeMode(TRUE);
    bar.SetHotButton(kEdit);
    PumpUntilIdle();
    EXPECT_EQ(OpenIndex(), kEdit) << "opened for editing";
    EXPECT_EQ(bar.m_iSelected, kEdit);
    bar.SetHotButton(kEdit);
    PumpUntilIdle();
    EXPECT_EQ(OpenIndex(), -1) << "a second request toggles";
    bar.SetHotButton(kHelp);
    PumpUntilIdle();
    EXPECT_EQ(OpenIndex(), -1);
    EXPECT_EQ(bar.m_iSelected, kHelp);
    KTToolBarClass::SetCustomizeMode(FALSE);
    bar.SetHotButton(-1);
    bar.SetHotButton(kEdit);
    PumpUntilIdle();
    EXPECT_EQ(OpenIndex(), -1) << "outside customise mode nothing opens without an open menu";
}

namespace {

bool HasFocusEvent(const std::vector<marlevo::user::WinEventRecord>& events, HWND window, LONG child)
{
    const marlevo::user::WinEventRecord wanted{EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child};
    return std::find(events.begin(), events.end(), wanted) != events.end();
}

}  // namespace

// With accessibility support on, assistive clients hear which item the keys
// reached on a focused menu bar and in its menu, and which row the mouse
// rested on for the hover delay.
TEST_F(KTToolBarMenuInputTest, AssistiveClientsHearTheItemTheKeysOrTheRestingMouseReached)
{
    const BOOL accessibility = globalData.bAccessibility;
    globalData.BindNotifyWinEvent(TRUE);
    bar.SetFocus();
    PumpUntilIdle();
    marlevo::user::ResetWinEvents();
    bar.SetHotButton(kEdit);
    EXPECT_TRUE(HasFocusEvent(marlevo::user::TakeWinEvents(), bar.GetSafeHwnd(), kEdit + 1)) << "the menu bar";
    bar.SetHotButton(-1);

    CKTPopupMenu* popup = OpenByKey(kFile);
    ASSERT_NE(popup, nullptr);
    CKTPopupMenuBar* rows = popup->GetMenuBar();
    ASSERT_EQ(rows->GetHot(), 0);
    marlevo::user::ResetWinEvents();
    rows->ProcessKey(VK_DOWN);
    EXPECT_TRUE(HasFocusEvent(marlevo::user::TakeWinEvents(), rows->GetSafeHwnd(), 2)) << "the second row";

    // The mouse comes to rest on the first row.
    const CPoint centre = rows->GetButton(0)->Rect().CenterPoint();
    CPoint screen = centre;
    rows->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    for (int dx : {2, 1, 0}) rows->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x + dx, centre.y));
    PumpUntilIdle();
    ASSERT_EQ(rows->GetHot(), 0);
    marlevo::user::ResetWinEvents();
    marlevo::testkit::HeadlessDesktop::AdvanceTime(CKTToolBar::kHoverDelay - 1);
    PumpUntilIdle();
    EXPECT_FALSE(HasFocusEvent(marlevo::user::TakeWinEvents(), rows->GetSafeHwnd(), 1)) << "not before the delay";
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_TRUE(HasFocusEvent(marlevo::user::TakeWinEvents(), rows->GetSafeHwnd(), 1)) << "the row the mouse rests on";
    globalData.BindNotifyWinEvent(accessibility);
}

// The show-all timer follows the hot button while a menu is open; with no
// menu open the show-all request ends.
TEST_F(KTToolBarMenuInputTest, TheHotButtonRestartsOrEndsShowAll)
{
    ASSERT_NE(OpenByKey(kFile), nullptr);
    KTMenuOptions::ShowAllCommands() = TRUE;
    bar.SetHotButton(kEdit);
    PumpUntilIdle();
    ASSERT_EQ(OpenIndex(), kEdit);
    EXPECT_TRUE(KTMenuOptions::ShowAllCommands()) << "kept while a menu is open";
    bar.OpenItem()->CloseDropDown();
    bar.SetHotButton(-1);
    EXPECT_FALSE(KTMenuOptions::ShowAllCommands());
}

// On a plain toolbar of drop-down menu buttons, Right on a command item of
// an open menu moves to the next menu button and Left to the previous one,
// wrapping around.
TEST_F(KTToolBarMenuInputTest, ArrowKeysInAToolbarsMenuMoveAlongTheToolbar)
{
    CKTToolBar tools;
    ASSERT_TRUE(tools.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE800));
    HMENU menus[3] = {};
    for (int i = 0; i < 3; ++i) {
        menus[i] = ::CreatePopupMenu();
        ::AppendMenuA(menus[i], MF_STRING, 500 + i, "Command");
        auto* button = new CKTToolbarMenuButton(0, menus[i], -1, "Tool");
        button->m_bText = TRUE;
        tools.InsertButtonObject(button);
    }
    tools.SetWindowPos(nullptr, 0, 30, 300, 24, SWP_NOZORDER);
    tools.RecalcLayout();
    auto openIndex = [&tools] {
        for (int i = 0; i < tools.GetCount(); ++i)
            if (tools.GetButton(i)->IsDroppedDown()) return i;
        return -1;
    };
    auto* first = dynamic_cast<CKTToolbarMenuButton*>(tools.GetButton(0));
    ASSERT_TRUE(tools.OpenMenuButton(first));
    PumpUntilIdle();
    ASSERT_EQ(openIndex(), 0);
    const struct {
        UINT key;
        int open;
    } keys[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}};
    for (const auto& step : keys) {
        auto* open = dynamic_cast<CKTToolbarMenuButton*>(tools.GetButton(openIndex()));
        ASSERT_NE(open, nullptr);
        open->GetPopupMenu()->SendMessage(WM_KEYDOWN, step.key, 0);
        PumpUntilIdle();
        EXPECT_EQ(openIndex(), step.open) << (step.key == VK_RIGHT ? "Right" : "Left");
    }
    if (CKTToolbarButton* open = tools.GetButton(openIndex())) open->CloseDropDown();
    tools.DestroyWindow();
    for (HMENU m : menus) ::DestroyMenu(m);
}

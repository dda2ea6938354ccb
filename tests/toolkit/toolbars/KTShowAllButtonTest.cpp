// The show-all row of a menu that hides rarely used commands.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/registry/RegistryStore.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/registry/Registry.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShowAllButton.h"
#include "toolkit/toolbars/KTToolBarClass.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Each test starts with an open popup built from commands 100, 101 and 102, of which just 100 is
// registered as basic. With recently used menus switched on, its bar therefore shows 100 and the
// show-all row. The options involved are shared by the whole process, so SetUp sets them before it
// creates the popup, and TearDown puts them back. The tests then drive the popup with injected
// mouse moves, a clock advanced by hand or a sent key, and read the outcome from its menu bar.
class KTShowAllButtonTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CRegistryStore::Instance().Reset();
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, "MenuShowDelay", 0, REG_SZ, reinterpret_cast<const BYTE*>("400"), 4);
        ::RegCloseKey(key);
        // Drops a delay remembered from an earlier test, so that the 400 just written to the
        // registry is the one used.
        CKTPopupMenuBar::ForgetSubMenuDelay();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        KTMenuOptions::RecentlyUsedMenus() = TRUE;
        // Must be in place before CreatePopup, because the menu is filtered against this list.
        // Commands 101 and 102 are left out of it and so start hidden.
        KTToolBarClass::BasicCommands().AddTail(100);
        owner = spy.Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        popup = new CKTPopupMenu;
        popup->SetParentButton(&opener);
        ASSERT_TRUE(popup->CreatePopup(CWnd::FromHandle(owner), 20, 20, toolbartest::PopupMenuOf({100, 101, 102})));
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (::IsWindow(popupWindow())) popup->SendMessage(WM_CLOSE);
        // Lets the close finish while the owner window still exists.
        PumpUntilIdle();
        ::DestroyWindow(owner);
        KTMenuOptions::RecentlyUsedMenus() = FALSE;
        KTMenuOptions::ShowAllCommands() = FALSE;
        // One test clears this option. Putting it back here also covers a run in which that test
        // stops early.
        KTMenuOptions::ShowAllMenusAfterDelay() = TRUE;
        KTToolBarClass::BasicCommands().RemoveAll();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        CKTPopupMenuBar::ForgetSubMenuDelay();
        CRegistryStore::Instance().Reset();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // Null while no popup has been made, so TearDown can test the handle even when SetUp stopped
    // at an earlier assertion.
    HWND popupWindow() const { return popup != nullptr ? popup->GetSafeHwnd() : nullptr; }
    // Rests the mouse on the last row (entering the bar first).
    void RestOnShowAll()
    {
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        CRect rect = bar->GetButton(bar->GetCount() - 1)->Rect();
        // The button's rectangle is in the bar's client coordinates, while the injected mouse
        // takes screen points.
        bar->ClientToScreen(rect);
        // Each offset differs from the one before, so every step is a real move, and the last
        // leaves the mouse at the row's centre.
        for (int dx : {1, 2, 0}) {
            marlevo::user::InjectMouseMove(rect.CenterPoint() + CPoint(dx, 0));
            PumpUntilIdle();
        }
    }
    std::vector<UINT> Shown() const { return toolbartest::CommandsOf(*popup->GetMenuBar()); }

    // Declared first, so it is constructed before the spy and outlives the members below it.
    HeadlessDesktop desktop{320, 240};
    marlevo::testkit::MessageSpy spy;
    HWND owner = nullptr;
    CKTToolbarMenuButton opener{0, nullptr, -1, "Menu"};
    CKTPopupMenu* popup = nullptr;
};

}  // namespace

TEST_F(KTShowAllButtonTest, AFilteredMenuEndsWithTheShowAllRow)
{
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    // Two entries stand for three commands: 100 itself, and the row that replaces 101 and 102.
    ASSERT_EQ(bar->GetCount(), 2);
    EXPECT_EQ(bar->GetItemID(0), 100u);
    EXPECT_NE(DYNAMIC_DOWNCAST(CKTShowAllButton, bar->GetButton(1)), nullptr);
    EXPECT_FALSE(bar->AreAllCommandsShown());
}

// The row shows the look's chevron: at rest, highlighted and pressed, in
// the base look and in the 2003 look (which sets it on a disc).
TEST_F(KTShowAllButtonTest, TheRowShowsTheLooksChevronInEachState)
{
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    auto* row = DYNAMIC_DOWNCAST(CKTShowAllButton, bar->GetButton(1));
    ASSERT_NE(row, nullptr);
    const CRect cell(0, 0, 50, 18);
    // Three states across and two looks down, in cells of 50 by 18, make a canvas of 150 by 36
    // pixels.
    marlevo::testkit::PixelCanvas canvas(cell.Width() * 3, -cell.Height() * 2, 0xFFFFFFFFu);
    CDC dc;
    dc.Attach(canvas.dc());
    // The pressed state is painted by adding a bit to the row's own style, so the original is kept
    // to be put back afterwards.
    const UINT style = row->m_nStyle;
    int top = 0;
    for (CRuntimeClass* look : {RUNTIME_CLASS(CKTVisualManager), RUNTIME_CLASS(CKTVisualManager2003)}) {
        CKTVisualManager::SetDefaultManager(look);
        for (int state = 0; state < 3; ++state) {
            // State 0 is at rest, state 1 is highlighted through an argument of Paint, and state 2
            // is pressed through the style bit.
            row->m_nStyle = state == 2 ? (style | CKTToolbarButton::kPressed) : style;
            row->Paint(&dc, CRect(cell.Width() * state, top, cell.Width() * (state + 1), top + cell.Height()), nullptr,
                       TRUE, FALSE, state == 1, TRUE, TRUE);
        }
        top += cell.Height();
    }
    row->m_nStyle = style;
    CKTVisualManager::SetDefaultManager(nullptr);
    // Lets go of the canvas's device context, which the CDC destructor would otherwise delete.
    dc.Detach();
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/show_all_row.png", 0,
        "show_all_row"));
}

TEST_F(KTShowAllButtonTest, ItsTipNamesTheKeysThatExpandTheMenu)
{
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    const CKTToolbarButton* row = bar->GetButton(bar->GetCount() - 1);
    CString text, description;
    ASSERT_TRUE(bar->GetTooltipTexts(*row, text, description));
    EXPECT_STREQ(text.GetString(), "Expand (Ctrl+Down)");
}

TEST_F(KTShowAllButtonTest, RestingOnItExpandsTheMenuAfterTwiceTheDelay)
{
    RestOnShowAll();
    // The registry delay is 400 ms and the row waits twice that, 800 ms. Stopping at 799 and then
    // adding 1 pins the exact moment.
    HeadlessDesktop::AdvanceTime(799);
    PumpUntilIdle();
    EXPECT_FALSE(popup->GetMenuBar()->AreAllCommandsShown()) << "not at 799 ms";
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_TRUE(popup->GetMenuBar()->AreAllCommandsShown()) << "at 800 ms";
    EXPECT_EQ(Shown(), (std::vector<UINT>{100, 101, 102}));
}

TEST_F(KTShowAllButtonTest, WithoutTheDelayOptionRestingDoesNothing)
{
    // Set after the popup is already open, so the option has to be honoured when the mouse rests,
    // not just when the menu is created. The 5000 ms below are far beyond the usual 800.
    KTMenuOptions::ShowAllMenusAfterDelay() = FALSE;
    RestOnShowAll();
    HeadlessDesktop::AdvanceTime(5000);
    PumpUntilIdle();
    EXPECT_FALSE(popup->GetMenuBar()->AreAllCommandsShown());
}

TEST_F(KTShowAllButtonTest, ChoosingItExpandsAtOnce)
{
    CKTPopupMenuBar* bar = popup->GetMenuBar();
    bar->SetHot(bar->GetCount() - 1);
    popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    PumpUntilIdle();
    // Choosing the row must leave the popup open, unlike choosing an ordinary command; the bar is
    // read next.
    ASSERT_TRUE(::IsWindow(popupWindow()));
    EXPECT_EQ(Shown(), (std::vector<UINT>{100, 101, 102}));
}

// Shown with all its commands the menu grows; a shadow that would now reach
// past the frame it must stay in goes, with the room it took.
TEST_F(KTShowAllButtonTest, ShowingAllCommandsDropsAShadowThatWouldNowLeaveTheFrame)
{
    // The popup from SetUp was made with shadows off, so it is closed and a new one is made with
    // them on.
    popup->SendMessage(WM_CLOSE);
    PumpUntilIdle();
    KTMenuOptions::MenuShadows() = TRUE;
    CKTPopupMenu::m_bShadowsOutsideFrame = FALSE;
    popup = new CKTPopupMenu;
    popup->SetParentButton(&opener);
    ASSERT_TRUE(popup->CreatePopup(CWnd::FromHandle(owner), 20, 20, toolbartest::PopupMenuOf({100, 101, 102})));
    PumpUntilIdle();
    // The frame still has room at this point. Without a shadow to begin with, the zero depth
    // checked at the end would prove nothing.
    ASSERT_GT(popup->GetShadowDepth(), 0);
    CRect window, frame;
    popup->GetWindowRect(window);
    ::GetWindowRect(owner, frame);
    // The frame ends just below the filtered menu and its shadow.
    ::MoveWindow(owner, frame.left, frame.top, frame.Width(), window.bottom + 2 - frame.top, TRUE);
    PumpUntilIdle();
    // The frame now ends 2 pixels below the window. Rows 101 and 102 take the place of the single
    // show-all row, so the menu grows by more than that.
    popup->ShowAllCommands();
    PumpUntilIdle();
    ASSERT_EQ(Shown(), (std::vector<UINT>{100, 101, 102}));
    popup->GetWindowRect(window);
    EXPECT_EQ(popup->GetShadowDepth(), 0);
    EXPECT_EQ(window.Size(), popup->GetFinalSize()) << "no room kept for the shadow";
    // Put back here because TearDown does not touch this switch.
    CKTPopupMenu::m_bShadowsOutsideFrame = TRUE;
}

/*
 * Opens popup menus as windows on a headless 640 by 240 desktop and checks their placement,
 * closing, animation, shadows, scrolling, resizing, tear-off, customising, keyboard use and recent
 * files. A test builds an HMENU, has CreatePopup turn it into a window with a menu bar inside,
 * then drives it with messages, injected input or an advanced clock and reads back rectangles,
 * pixels and state. A popup deletes itself with its window, so tests destroy windows rather than
 * objects and keep the HWND where they check closing. Animation type, menu options, customise mode
 * and the basic command list are shared by the whole process, so they have to be put back after a
 * change.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/afxframe/CRecentFileList.h"
#include "platform/base/Files.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTWorkArea.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

// Ids run upward from first without gaps: ItemsMenu(3) holds 100, 101 and 102 with the texts Item
// 0 to Item 2. A count of zero gives an empty menu.
HMENU ItemsMenu(int count, UINT first = 100)
{
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        ::AppendMenuA(menu, MF_STRING, first + static_cast<UINT>(i), ("Item " + std::to_string(i)).c_str());
    return menu;
}

// A menu whose first item opens a sub-menu whose first item opens another.
HMENU ChainMenu()
{
    // Built from the inside out, because AppendMenu needs the handle of a finished sub-menu. The
    // inner ids start at 300, apart from the default 100. Destroying the outermost menu destroys
    // the nested ones too.
    HMENU inner = ItemsMenu(2, 300);
    HMENU middle = ::CreatePopupMenu();
    ::AppendMenuA(middle, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner");
    HMENU outer = ::CreatePopupMenu();
    ::AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(middle), "Middle");
    return outer;
}

// The result is in screen coordinates, so rectangles of different windows can be compared
// directly.
CRect WindowRect(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(rect);
    return rect;
}

// Gives each test a visible owner frame and a fixed desktop, with animation and shadows switched
// off, so that a popup stands at its final size as soon as Open returns.
class KTPopupMenuWindowTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // Plain popups: shown at once and without shadow, unless a test asks.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        // On the heap because a frame window deletes itself when its window is destroyed; TearDown
        // therefore calls DestroyWindow and never delete.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 200, 150)));
    }
    void TearDown() override
    {
        // Both settings are static and outlive the test, so they go back to system animation and
        // shadows on for whatever runs next in the process.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        frame->DestroyWindow();
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // A popup for the frame; the popup deletes itself with its window.
    CKTPopupMenu* Open(int x, int y, HMENU menu, int maxHeight = -1)
    {
        auto* popup = new CKTPopupMenu;
        // Set before CreatePopup, since the height is worked out while the popup is created. The
        // default of -1 stands for no limit of the test's own.
        popup->m_iMaxHeight = maxHeight;
        // A popup that was not created has no window whose end would delete it, so the object is
        // deleted by hand and the caller gets null.
        if (!popup->CreatePopup(frame, x, y, menu)) {
            delete popup;
            return nullptr;
        }
        return popup;
    }
    // Opens the sub-menu of the popup's first item.
    static CKTPopupMenu* OpenFirstSubMenu(CKTPopupMenu* popup)
    {
        // The cast is unchecked: the first item has to be a menu button, as it is in a popup made
        // from ChainMenu.
        auto* item = static_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(0));
        return item->OpenPopupMenu() ? item->GetPopupMenu() : nullptr;
    }

    // Several tests count on this size: 640 is the right edge that sub-menus run into, and 240 is
    // the height that long menus are cut to.
    HeadlessDesktop desktop{640, 240};
    CFrameWnd* frame = nullptr;
};

}  // namespace

TEST_F(KTPopupMenuWindowTest, WithoutAPointThePopupSitsBesideTheParentsClientOrigin)
{
    // The coordinates -1, -1 mean that no point was given, so the popup places itself by its
    // parent.
    CKTPopupMenu* popup = Open(-1, -1, ItemsMenu(3));
    ASSERT_NE(popup, nullptr);
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // The popup stands five pixels right of and below the frame's client corner, measured on the
    // screen.
    EXPECT_EQ(WindowRect(popup).TopLeft(), client.TopLeft() + CPoint(5, 5));
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(popup->GetMenuBar()->GetCount(), 3);
    EXPECT_FALSE(popup->IsScrollable());
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, SubMenusWithoutRoomOnTheRightOpenOnTheLeftAndSoDoTheirs)
{
    // At x 440 the outer popup fits on the desktop, but a sub-menu to its right would cross 640.
    // The ASSERT_GT below checks this, as the widths depend on the text.
    CKTPopupMenu* outer = Open(440, 20, ChainMenu());
    ASSERT_NE(outer, nullptr);
    CKTPopupMenu* middle = OpenFirstSubMenu(outer);
    ASSERT_NE(middle, nullptr);
    const CRect outerRect = WindowRect(outer), middleRect = WindowRect(middle);
    ASSERT_GT(outerRect.right + middleRect.Width(), 640) << "the fixture needs a sub-menu without room";
    EXPECT_EQ(middleRect.right, outerRect.left) << "on the left of the parent popup";
    EXPECT_TRUE(middle->IsFlipped());
    EXPECT_EQ(middle->GetDropDirection(), CKTPopupMenu::kDropLeft);

    // The third level tells an inherited direction from one chosen by room alone: there is space
    // on its right, yet it follows its flipped parent to the left.
    CKTPopupMenu* inner = OpenFirstSubMenu(middle);
    ASSERT_NE(inner, nullptr);
    const CRect innerRect = WindowRect(inner);
    EXPECT_EQ(innerRect.right, middleRect.left) << "leftwards too, though it would fit on the right";
    // The handles are taken now because the popup objects are gone once the outer window is
    // destroyed; only the HWNDs can still be asked about.
    const HWND innerWindow = inner->GetSafeHwnd(), middleWindow = middle->GetSafeHwnd();
    outer->DestroyWindow();
    EXPECT_FALSE(::IsWindow(middleWindow)) << "sub-menus close with their popup";
    EXPECT_FALSE(::IsWindow(innerWindow));
}

// Contrasts two ways to close a sub-menu: CloseMenu takes away just that popup and frees its
// button, while DestroyWindow on it takes the parent popup down as well.
TEST_F(KTPopupMenuWindowTest, ClosingAPopupClosesItsSubMenusAndFreesTheButtons)
{
    CKTPopupMenu* outer = Open(10, 20, ChainMenu());
    ASSERT_NE(outer, nullptr);
    auto* item = static_cast<CKTToolbarMenuButton*>(outer->GetMenuBar()->GetButton(0));
    CKTPopupMenu* middle = OpenFirstSubMenu(outer);
    ASSERT_NE(middle, nullptr);
    const HWND middleWindow = middle->GetSafeHwnd();
    const HWND outerWindow = outer->GetSafeHwnd();
    // The button still holds the popup opened above, so a second call returns FALSE instead of
    // opening another.
    EXPECT_FALSE(item->OpenPopupMenu()) << "one popup at a time";

    // Closing the sub-menu alone keeps its parent.
    CKTPopupMenu::CloseMenu(middle);
    EXPECT_FALSE(::IsWindow(middleWindow));
    // With its popup pointer cleared, the same button can open a sub-menu again, which the next
    // step does.
    EXPECT_EQ(item->GetPopupMenu(), nullptr);
    EXPECT_TRUE(::IsWindow(outerWindow));

    // Destroying a sub-menu by other means closes the chain above it.
    middle = OpenFirstSubMenu(outer);
    ASSERT_NE(middle, nullptr);
    // No DestroyWindow for the outer popup follows, since this call has already closed it and its
    // object is deleted.
    middle->DestroyWindow();
    EXPECT_FALSE(::IsWindow(outerWindow));
}

TEST_F(KTPopupMenuWindowTest, AContextMenuAtTheBottomOpensAboveThePoint)
{
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Only ten pixels are left below the point, too few for four rows, so the popup turns upward
    // and its bottom edge, not its top, lands on the given y.
    CKTPopupMenu* popup = Open(40, work.bottom - 10, ItemsMenu(4));
    ASSERT_NE(popup, nullptr);
    const CRect rect = WindowRect(popup);
    EXPECT_EQ(rect.bottom, work.bottom - 10);
    EXPECT_EQ(rect.left, 40);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, TallMenusAreCutToTheWorkAreaOrToWholeRows)
{
    // Forty rows cannot fit into 240 pixels, so the popup becomes scrollable without having been
    // given a maximum height.
    CKTPopupMenu* tall = Open(10, 10, ItemsMenu(40));
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(tall->IsScrollable());
    EXPECT_TRUE(tall->IsHeightLimited());
    EXPECT_LE(WindowRect(tall).bottom, 240);
    EXPECT_GE(WindowRect(tall).top, 0);
    tall->DestroyWindow();

    CKTPopupMenu* limited = Open(10, 10, ItemsMenu(10), 100);
    ASSERT_NE(limited, nullptr);
    EXPECT_TRUE(limited->IsScrollable());
    // Row height and border are read from the popup, as they depend on font and style, and the
    // expected height is derived from them.
    const int row = limited->GetMenuBar()->GetRowHeight();
    const int border = limited->GetBorderSize();
    const int height = WindowRect(limited).Height();
    EXPECT_LE(height, 102);
    // What remains after two pixels and both borders must be a multiple of the row height. With
    // rows of 20 and a border of 2, for example, a height of 86 passes, as 86 - 2 - 4 = 80 is four
    // rows, while 90 would cut a row.
    EXPECT_EQ((height - 2 - 2 * border) % row, 0) << "whole rows: " << height;
    limited->DestroyWindow();
}

// A toolkit frame refuses its bars menu while toolbars are customised.
TEST_F(KTPopupMenuWindowTest, APopupTheFrameRefusesNeverShows)
{
    constexpr UINT kBarsCommand = 0xE900;
    auto* toolkitFrame = new CKTFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(toolkitFrame->Create(nullptr, "Toolkit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 200, 150)));
    // Tells the frame which command marks its bars menu. The menus built by the lambda below
    // contain this id, which is what makes the frame refuse them.
    toolkitFrame->Impl().m_nBarsMenuCommand = kBarsCommand;
    auto barsMenu = [] {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, kBarsCommand, "Toolbars");
        return menu;
    };
    // The refusal depends on this process-wide mode, so it is on for both refused attempts and off
    // again before the one that must succeed.
    KTToolBarClass::SetCustomizeMode(TRUE);
    CKTToolbarMenuButton button(0, barsMenu(), -1, "Menu");
    CKTPopupMenuBar bar;
    ASSERT_TRUE(bar.CreateToolBar(toolkitFrame, WS_CHILD | WS_VISIBLE, 5));
    bar.InsertButtonObject(new CKTToolbarMenuButton(0, nullptr, -1, "x"));
    auto* refused = new CKTPopupMenu;
    EXPECT_FALSE(refused->CreatePopup(toolkitFrame, 10, 10, barsMenu()));
    EXPECT_EQ(refused->GetSafeHwnd(), nullptr) << "the window went with its creation";
    // The failed creation took the window but left the object, so the caller still owns it, just
    // as in Open.
    delete refused;
    EXPECT_FALSE(button.OpenPopupMenu(toolkitFrame)) << "a button's popup is refused too";
    EXPECT_EQ(button.GetPopupMenu(), nullptr);
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    KTToolBarClass::SetCustomizeMode(FALSE);
    auto* shown = new CKTPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(shown->CreatePopup(toolkitFrame, 10, 10, barsMenu())) << "out of customisation it opens";
    shown->DestroyWindow();
    bar.DestroyWindow();
    toolkitFrame->DestroyWindow();
}

// Covers both ends of the link between button and popup: removing a bar's buttons closes their
// popups, whereas deleting a single button only clears the popup's pointer to it.
TEST_F(KTPopupMenuWindowTest, ButtonsThatGoAwayLeaveNoDanglingOwner)
{
    CKTPopupMenuBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE, 6));
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ItemsMenu(2)), "Sub");
    ASSERT_TRUE(bar.ImportFromMenu(menu));
    bar.SetWindowPos(nullptr, 0, 0, 100, 40, SWP_NOZORDER);
    bar.LayoutButtons();

    // Removing a bar's buttons closes their popups.
    auto* item = static_cast<CKTToolbarMenuButton*>(bar.GetButton(0));
    ASSERT_TRUE(item->OpenPopupMenu());
    // Taken while the popup lives, because RemoveAllButtons destroys both the popup and the button
    // that item points to.
    const HWND popupWindow = item->GetPopupMenu()->GetSafeHwnd();
    bar.RemoveAllButtons();
    EXPECT_FALSE(::IsWindow(popupWindow));

    // A button deleted while its popup is open leaves the popup without an owner.
    auto* loose = new CKTToolbarMenuButton(0, menu, -1, "Loose");
    ASSERT_TRUE(loose->OpenPopupMenu(&bar));
    CKTPopupMenu* popup = loose->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParentButton(), loose);
    delete loose;
    EXPECT_EQ(popup->GetParentButton(), nullptr);
    // The popup outlived its button, so nobody else closes it and the test has to.
    popup->DestroyWindow();
    ::DestroyMenu(menu);
    bar.DestroyWindow();
}

namespace {

// A popup that casts its shadow through a layered window.
class CLayeredShadowPopup : public CKTPopupMenu {
public:
    // Overriding this one answer moves the shadow out of the popup's own window into a separate
    // CKTShadowWnd, which the tests reach through GetShadowWindow.
    BOOL HasLayeredShadow() const override { return TRUE; }
};

}  // namespace

// Steps the clock by one timer period at a time and records the percentage after each tick, which
// fixes both the step and the total duration of the fade.
TEST_F(KTPopupMenuWindowTest, AFadeShowsTenPercentMoreOnEveryTick)
{
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kFade);
    CKTPopupMenu* popup = Open(20, 20, ItemsMenu(3));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsAnimationDone());
    EXPECT_FALSE(popup->GetMenuBar()->IsWindowVisible()) << "the bar shows when the fade ends";
    std::vector<int> seen;
    DWORD elapsed = 0;
    // The limit of 1000 ms ends the loop if the fade never finishes; the expectations below then
    // fail instead of the test hanging.
    while (!popup->IsAnimationDone() && elapsed < 1000) {
        HeadlessDesktop::AdvanceTime(15);
        elapsed += 15;
        // Advancing the clock only makes the timer due. Its message is handled here, so the
        // percentage must be read after the pump.
        marlevo::testkit::PumpUntilIdle();
        // The tick that completes the fade is not recorded, which is why ten values are expected
        // from eleven ticks.
        if (!popup->IsAnimationDone()) seen.push_back(popup->GetFadePercent());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // Eleven ticks of 15 ms make 165: ten bring the percentage from 0 to 100, and one more ends
    // the animation.
    EXPECT_EQ(elapsed, 165u) << "the eleventh tick completes";
    EXPECT_TRUE(popup->GetMenuBar()->IsWindowVisible());
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, AnUnfoldEndsWhenEitherDimensionIsDone)
{
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kUnfold);
    CKTPopupMenu* popup = Open(20, 20, ItemsMenu(6));
    ASSERT_NE(popup, nullptr);
    // The target size is known from the start, while GetAnimationSize grows towards it tick by
    // tick.
    const CSize final = popup->GetFinalSize();
    int ticks = 0;
    while (!popup->IsAnimationDone() && ticks < 100) {
        const CSize before = popup->GetAnimationSize();
        // Checked before each tick: as long as the animation runs, both width and height are short
        // of their targets. If one had arrived earlier, the unfold should already have ended.
        EXPECT_TRUE(before.cx < final.cx && before.cy < final.cy) << "neither dimension is done yet";
        HeadlessDesktop::AdvanceTime(15);
        marlevo::testkit::PumpUntilIdle();
        ++ticks;
    }
    EXPECT_TRUE(popup->IsAnimationDone());
    EXPECT_EQ(popup->GetAnimationSize(), final) << "the other dimension jumps to its end";
    EXPECT_LT(ticks, 6) << "the width is done long before six rows";
    popup->DestroyWindow();
}

// The colour depth is read while a popup is created, so changing the global value around that one
// call is enough to test both depths.
TEST_F(KTPopupMenuWindowTest, AtEightBitsPerPixelThereIsNoFadeAndNoShadow)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const int saved = data.nBitsPerPixel;
    KTMenuOptions::MenuShadows() = TRUE;
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kFade);
    data.nBitsPerPixel = 8;
    CKTPopupMenu* popup = Open(20, 20, ItemsMenu(3));
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // would otherwise keep eight bits for later tests.
    data.nBitsPerPixel = saved;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetShadowDepth(), 0);
    EXPECT_TRUE(popup->IsAnimationDone());
    // Unlike the shadow, which returns with the colour depth, the fade setting itself has been
    // overwritten. The second popup below therefore opens without animation.
    EXPECT_EQ(CKTPopupMenu::GetAnimationType(), CKTPopupMenu::kNoAnimation) << "fade is off for good";
    popup->DestroyWindow();

    CKTPopupMenu* deep = Open(20, 20, ItemsMenu(3));
    ASSERT_NE(deep, nullptr);
    EXPECT_GT(deep->GetShadowDepth(), 0);
    // The final size leaves the shadow out. With a depth of 4, say, a menu of 80 by 60 needs a
    // window of 84 by 64.
    EXPECT_EQ(WindowRect(deep).Size(), deep->GetFinalSize() + CSize(deep->GetShadowDepth(), deep->GetShadowDepth()))
        << "a self-drawn shadow widens the window";
    deep->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, ALayeredShadowFollowsItsPopupToTheRightSide)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    KTMenuOptions::MenuShadows() = TRUE;
    for (BOOL rtl : {FALSE, TRUE}) {
        // Set on the frame before the popup is created, so that the popup takes over the
        // right-to-left layout from its parent.
        if (rtl) frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        auto* popup = new CLayeredShadowPopup;
        ASSERT_TRUE(popup->CreatePopup(frame, 100, 20, ItemsMenu(3)));
        CKTShadowWnd* shadow = popup->GetShadowWindow();
        ASSERT_NE(shadow, nullptr);
        const int depth = shadow->GetDepth();
        ASSERT_GT(depth, 0);
        EXPECT_EQ(popup->GetShadowDepth(), 0) << "the window casts it";
        ASSERT_TRUE(shadow->IsWindowVisible());
        // The shadow window is as large as the popup and only shifted: down by its depth, and
        // right by the same amount, or left in a right-to-left layout. At depth 4 a popup at 100,
        // 20 has its shadow at 104, 24 or 96, 24.
        EXPECT_EQ(WindowRect(shadow), WindowRect(popup) + CPoint(rtl ? -depth : depth, depth)) << rtl;

        // No messages are pumped between this call and the check, so the shadow has to be hidden
        // while the position change is being handled.
        popup->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_FALSE(shadow->IsWindowVisible()) << "hidden in the same change";
        popup->DestroyWindow();
    }
    // The frame is shared by both rounds and the style was added in the second, so it is removed
    // once after the loop.
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

// An unfolding or sliding popup shows its shadow window only once it stands;
// a fading one shows it with the popup.
TEST_F(KTPopupMenuWindowTest, ALayeredShadowWaitsForAnUnfoldOrASlideButNotForAFade)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    KTMenuOptions::MenuShadows() = TRUE;
    // Pairs each animation type with whether the shadow is visible right after CreatePopup, before
    // the first tick.
    const struct {
        int type;
        bool shownAtOnce;
    } cases[] = {{CKTPopupMenu::kUnfold, false}, {CKTPopupMenu::kSlide, false}, {CKTPopupMenu::kFade, true}};
    for (const auto& c : cases) {
        CKTPopupMenu::SetAnimationType(c.type);
        auto* popup = new CLayeredShadowPopup;
        ASSERT_TRUE(popup->CreatePopup(frame, 100, 20, ItemsMenu(3)));
        CKTShadowWnd* shadow = popup->GetShadowWindow();
        ASSERT_NE(shadow, nullptr);
        EXPECT_FALSE(popup->IsAnimationDone()) << c.type;
        EXPECT_EQ(shadow->IsWindowVisible() != FALSE, c.shownAtOnce) << c.type;
        // At most 100 ticks, or 1500 ms; the assertion after the loop reports an animation that
        // has not ended by then.
        for (int tick = 0; tick < 100 && !popup->IsAnimationDone(); ++tick) {
            HeadlessDesktop::AdvanceTime(15);
            marlevo::testkit::PumpUntilIdle();
        }
        ASSERT_TRUE(popup->IsAnimationDone()) << c.type;
        EXPECT_TRUE(shadow->IsWindowVisible()) << c.type;
        const int depth = shadow->GetDepth();
        // Checked after the animation, when the popup has its full size, so a shadow left at an
        // intermediate size would be noticed.
        EXPECT_EQ(WindowRect(shadow), WindowRect(popup) + CPoint(depth, depth)) << c.type;
        popup->DestroyWindow();
    }
}

namespace {

// A resizable popup with a shadow window that notes, on every position
// change while its resize loop holds the mouse, whether the shadow shows.
class CResizedShadowPopup : public CLayeredShadowPopup {
public:
    std::vector<bool> shadowShownWhileSized;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class handles the message first, so what is noted below is the shadow's state
        // after the popup has reacted to its new position.
        const LRESULT result = CLayeredShadowPopup::WindowProc(message, wParam, lParam);
        // Capture tells the resize loop apart from position changes during creation or closing,
        // and the null test covers messages that arrive when there is no shadow window.
        if (message == WM_WINDOWPOSCHANGED && ::GetCapture() == GetSafeHwnd() && GetShadowWindow() != nullptr)
            shadowShownWhileSized.push_back(GetShadowWindow()->IsWindowVisible() != FALSE);
        return result;
    }
};

}  // namespace

// A shadow the popup draws itself lies beside its right edge, or beside its
// left edge in a right-to-left layout, and fades outward from the menu on both.
TEST_F(KTPopupMenuWindowTest, ASelfDrawnShadowIsDarkestNextToTheMenuOnEitherSide)
{
    KTMenuOptions::MenuShadows() = TRUE;
    for (BOOL rtl : {FALSE, TRUE}) {
        if (rtl) frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        CKTPopupMenu* popup = Open(rtl ? 520 : 300, 20, ItemsMenu(6));
        ASSERT_NE(popup, nullptr);
        // The popup must have been painted before the pixels are read from the screen.
        marlevo::testkit::PumpUntilIdle();
        ASSERT_EQ((popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0, bool(rtl));
        const int depth = popup->GetShadowDepth();
        // At least two columns are needed, or the first and last level would be the same pixel and
        // the strict comparison below could not hold.
        ASSERT_GT(depth, 1);
        const CRect window = WindowRect(popup);
        // Half-way down the window, clear of the strip's ends, where the shadow has its corners.
        const int y = (window.top + window.bottom) / 2;
        // The side strip's columns, from the menu's edge outward.
        std::vector<int> levels;
        for (int k = 0; k < depth; ++k) {
            // Column 0 touches the menu on both sides. With a depth of 4, a window whose right
            // edge is 300 gives x 296 to 299, and a right-to-left window whose left edge is 100
            // gives x 103 down to 100.
            const int x = rtl ? window.left + depth - 1 - k : window.right - depth + k;
            const COLORREF pixel = HeadlessDesktop::Pixel(x, y);
            // The sum of the three channels serves as brightness, from 0 for black to 765 for
            // white.
            levels.push_back(GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel));
        }
        for (int k = 1; k < depth; ++k)
            EXPECT_LE(levels[k - 1], levels[k]) << (rtl ? "left" : "right") << " strip, column " << k;
        // The loop above accepts equal neighbours, so a strip of one flat colour would pass it.
        // This check demands a real change from edge to edge.
        EXPECT_LT(levels.front(), levels.back()) << (rtl ? "left" : "right") << " strip";
        // Beyond the strip lies what the popup covers, untouched.
        const int outside = rtl ? window.left - 1 : window.right;
        // A rectangle's right edge is exclusive, so window.right is already the first column
        // outside, while on the left the outside begins one column before window.left.
        const COLORREF beyond = HeadlessDesktop::Pixel(outside, y);
        EXPECT_GE(GetRValue(beyond) + GetGValue(beyond) + GetBValue(beyond), levels.back());
        popup->DestroyWindow();
    }
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST_F(KTPopupMenuWindowTest, AShadowWindowStaysHiddenWhileThePopupIsResized)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    KTMenuOptions::MenuShadows() = TRUE;
    auto* popup = new CResizedShadowPopup;
    // Resizing is set up before creation, since the popup lays out its gripper then; 60 is the
    // minimum height.
    popup->SetVerticalResizable(60);
    ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, ItemsMenu(5)));
    CKTShadowWnd* shadow = popup->GetShadowWindow();
    ASSERT_NE(shadow, nullptr);
    ASSERT_TRUE(shadow->IsWindowVisible());
    CRect grip = popup->GripperRect();
    // GripperRect is in client coordinates, but injected mouse moves and the non-client messages
    // use screen coordinates.
    popup->ClientToScreen(grip);
    const CPoint start = grip.CenterPoint();

    // The whole drag is queued before the button-down message is sent, because SendMessage does
    // not return until the resize loop is over. Without the queued release that loop would have no
    // end.
    marlevo::user::InjectMouseMove(start);
    marlevo::user::InjectMouseMove(CPoint(start.x, start.y + 20));
    marlevo::user::InjectMouseMove(CPoint(start.x, start.y + 40));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    popup->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOM, MAKELPARAM(start.x, start.y));
    ASSERT_FALSE(popup->shadowShownWhileSized.empty()) << "the popup was resized";
    // Every noted position change must have found the shadow hidden. An empty record would pass
    // this comparison, which is why the assertion before it requires at least one entry.
    EXPECT_EQ(popup->shadowShownWhileSized, std::vector<bool>(popup->shadowShownWhileSized.size(), false));
    EXPECT_TRUE(shadow->IsWindowVisible()) << "back once the button is released";
    const int depth = shadow->GetDepth();
    EXPECT_EQ(WindowRect(shadow), WindowRect(popup) + CPoint(depth, depth)) << "under the new size";
    popup->DestroyWindow();
}

namespace {

// A popup that records where its strip was torn off.
class CTearOffPopup : public CKTPopupMenu {
public:
    // Does not call the base class: the popup stays open after reporting success, so the test can
    // count the calls and has to close the window itself.
    BOOL TearOff(CPoint point) override
    {
        tornAt.push_back(point);
        return TRUE;
    }
    std::vector<CPoint> tornAt;
};

}  // namespace

// Hovering over the scroll button starts a repeating timer; nothing moves until 80 ms have passed,
// and then one row goes by per tick.
TEST_F(KTPopupMenuWindowTest, ScrollButtonsMoveTheRowsEveryEightyMilliseconds)
{
    CKTPopupMenu* popup = Open(10, 10, ItemsMenu(30));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable());
    EXPECT_TRUE(popup->ScrollUpRect().IsRectEmpty()) << "nothing above the first row";
    ASSERT_FALSE(popup->ScrollDownRect().IsRectEmpty());
    CPoint down = popup->ScrollDownRect().CenterPoint();
    popup->ClientToScreen(&down);
    marlevo::user::InjectMouseMove(down);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(popup->ScrollDirection(), 1);
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0);
    // Stops one millisecond short of the period to show that the first step is not early. The
    // single millisecond that follows completes the 80.
    HeadlessDesktop::AdvanceTime(79);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0);
    HeadlessDesktop::AdvanceTime(1);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 1);
    for (int tick = 0; tick < 2; ++tick) {
        HeadlessDesktop::AdvanceTime(80);
        marlevo::testkit::PumpUntilIdle();
    }
    // One row from the first tick and two from the loop.
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 3);
    EXPECT_FALSE(popup->ScrollUpRect().IsRectEmpty()) << "rows above can come back";

    // A point well away from the button. The clock then runs for another full period, in which a
    // timer still scrolling would have moved the offset from 3 to 4.
    marlevo::user::InjectMouseMove(CPoint(300, 230));
    HeadlessDesktop::AdvanceTime(80);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(popup->ScrollDirection(), 0) << "leaving the button stops the scrolling";
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 3);

    // The keys bring the hot row into view.
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, AResizeKeepsTheMinimumHeight)
{
    auto* popup = new CKTPopupMenu;
    popup->SetVerticalResizable(60);
    ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, ItemsMenu(5)));
    ASSERT_FALSE(popup->GripperRect().IsRectEmpty());
    const CRect before = WindowRect(popup);
    CRect grip = popup->GripperRect();
    popup->ClientToScreen(grip);
    // The hit test must answer HTBOTTOM at the gripper, as that is the code the message below
    // passes on to start a vertical resize.
    ASSERT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(grip.CenterPoint().x, grip.CenterPoint().y)), HTBOTTOM);

    // The loop takes what is queued: a move far above, then the release.
    marlevo::user::InjectMouseMove(grip.CenterPoint());
    // Five pixels below the popup's top would leave a height of about five, far under the minimum
    // of 60 set above, so the minimum decides the result.
    marlevo::user::InjectMouseMove(CPoint(grip.CenterPoint().x, before.top + 5));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    popup->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOM, MAKELPARAM(grip.CenterPoint().x, grip.CenterPoint().y));
    const CRect after = WindowRect(popup);
    EXPECT_EQ(after.Height(), 60) << "no smaller than the minimum, which holds the gripper";
    EXPECT_EQ(after.Width(), before.Width()) << "vertical resizing keeps the width";
    // The resize loop holds the mouse while it runs and must have let go of it by the time
    // SendMessage returns.
    EXPECT_EQ(::GetCapture(), nullptr);
    popup->DestroyWindow();
}

// The size the user drags is the whole window, borders and gripper
// included: it follows the cursor down to the work area's last row and
// across to its edge.
TEST_F(KTPopupMenuWindowTest, AResizeReachesTheWorkAreasEdges)
{
    auto* popup = new CKTPopupMenu;
    popup->SetResizable(CSize(50, 60));
    ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, ItemsMenu(5)));
    CRect grip = popup->GripperRect();
    popup->ClientToScreen(grip);
    // Two pixels in from the gripper's right end, where the hit test gives HTBOTTOMRIGHT and so
    // lets width and height change together.
    const CPoint corner(grip.right - 2, grip.CenterPoint().y);
    ASSERT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    const CRect work = KTWorkAreaAt(corner);
    const CPoint position = popup->GetPosition();

    marlevo::user::InjectMouseMove(corner);
    marlevo::user::InjectMouseMove(CPoint(work.right - 1, work.bottom - 1));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    popup->SendMessage(WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(corner.x, corner.y));
    EXPECT_EQ(popup->GetPosition(), position);
    // If the work area ended at 640 by 240 and the popup stood at 10, 10, it would become 229
    // high, reaching row 239, and 630 wide, reaching 640.
    EXPECT_EQ(position.y + popup->GetFinalSize().cy, work.bottom - 1) << "down to the cursor's row";
    EXPECT_EQ(position.x + popup->GetFinalSize().cx, work.right) << "across to the edge, no further";
    // The gripper has moved along with the new size and still lies directly inside the bottom
    // border.
    EXPECT_EQ(popup->GripperRect().bottom, popup->GetFinalSize().cy - popup->GetBorderSize());
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, TearingOffStartsOnlyAfterLeavingTheStrip)
{
    HMENU sub = ItemsMenu(2);
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Tools");
    // The button reads the menu into its own commands here, so the HMENU can be destroyed on the
    // next line and the item fetched from GetCommands afterwards.
    CKTToolbarMenuButton button(0, menu, -1, "Menu");
    ::DestroyMenu(menu);
    auto* item = static_cast<CKTToolbarMenuButton*>(button.GetCommands().GetHead());
    // The item needs its tear-off id before the popup is created from it, as the popup lays out
    // its strip for an owner that can be torn off.
    item->SetTearOffId(0xEA00);
    auto* popup = new CTearOffPopup;
    popup->SetParentButton(item);
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, item->CreateMenu()));
    const CRect strip = popup->TearOffRect();
    ASSERT_FALSE(strip.IsRectEmpty());
    CPoint inside = strip.CenterPoint();
    // ClientToScreen changes its argument in place, so a copy is converted: HitTestArea wants
    // screen coordinates, while the mouse messages below carry client ones.
    CPoint screenInside = inside;
    popup->ClientToScreen(&screenInside);
    EXPECT_EQ(popup->HitTestArea(screenInside), 5);

    popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x + 1, inside.y));
    EXPECT_TRUE(popup->tornAt.empty()) << "a pixel inside the strip tears nothing off";
    // Twenty pixels below the strip, with the button still down. This move is the one that calls
    // TearOff, and exactly once.
    popup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x, strip.bottom + 20));
    ASSERT_EQ(popup->tornAt.size(), 1u);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The item belongs to the button on this stack, so the link made by hand is undone before the
    // popup goes away.
    popup->SetParentButton(nullptr);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, RightOpensTheSubMenuAtOnceAndPutsTheAnimationSettingBack)
{
    // Runs with two stored settings, so that it shows that the old value is restored rather than
    // some fixed one.
    for (int setting : {int(CKTPopupMenu::kSystemAnimation), int(CKTPopupMenu::kFade)}) {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        CKTPopupMenu* popup = Open(10, 10, ChainMenu());
        ASSERT_NE(popup, nullptr);
        // Changed only after the outer popup has opened without animation. The sub-menu is then
        // the first popup opened under this setting.
        CKTPopupMenu::SetAnimationType(setting);
        popup->GetMenuBar()->SetHot(0);
        popup->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        CKTPopupMenu* sub = static_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(0))->GetPopupMenu();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->IsAnimationDone()) << "shown at once";
        EXPECT_EQ(sub->GetMenuBar()->GetHot(), 0) << "with its first item hot";
        EXPECT_EQ(CKTPopupMenu::GetAnimationType(), setting) << "the stored setting is not replaced";
        // Escape closes just the sub-menu; the popup above stays open and its button no longer has
        // a popup.
        sub->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(static_cast<CKTToolbarMenuButton*>(popup->GetMenuBar()->GetButton(0))->GetPopupMenu(), nullptr);
        popup->DestroyWindow();
    }
}

namespace {

// A menu item with a command of its own that still opens a popup, as a
// colour or date picker does.
class PickerItem : public CKTToolbarMenuButton {
public:
    // The command id 700 makes this more than a plain sub-menu button, so only the answer of
    // OpensPopup decides whether Right opens it.
    PickerItem(HMENU menu, BOOL opens) : CKTToolbarMenuButton(700, menu, -1, "Picker"), m_opens(opens) {}
    BOOL OpensPopup() const override { return m_opens; }

private:
    BOOL m_opens;
};

}  // namespace

namespace {

// A popup caught while it still unfolds, scrolling by a button.
class UnfoldingPopup : public CKTPopupMenu {
public:
    // Sets the protected state directly instead of catching an animation half-way: not scrollable,
    // scroll mode 1, and either still unfolding or already standing.
    void CatchUnfolding(BOOL unfolding)
    {
        m_bScrollable = FALSE;
        m_bAnimationIsDone = !unfolding;
        m_iScrollMode = 1;
    }
    void Unfolded() { m_bAnimationIsDone = TRUE; }
};

}  // namespace

// A menu that needs no scrolling stops any scrolling while it unfolds; one
// that stands already keeps the direction it was given.
TEST_F(KTPopupMenuWindowTest, AnUnfoldingMenuWithoutScrollingStopsScrolling)
{
    for (const BOOL unfolding : {TRUE, FALSE}) {
        SCOPED_TRACE(unfolding ? "unfolding" : "standing");
        auto* popup = new UnfoldingPopup;
        ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, ItemsMenu(3)));
        popup->CatchUnfolding(unfolding);
        popup->RecalcScrollLayout(TRUE);
        EXPECT_EQ(popup->ScrollDirection(), unfolding ? 0 : 1);
        // Marks the animation as finished again, so the popup is closed in an ordinary state in
        // both rounds.
        popup->Unfolded();
        popup->DestroyWindow();
    }
}

// While the bars are customised a popup gives its items back to the button
// that opened it, and the popup above gives its own; a palette's button
// keeps its items.
TEST_F(KTPopupMenuWindowTest, WhileCustomisingTheOpeningButtonsTakeThePopupsItemsUnlessAPalette)
{
    for (const BOOL palette : {FALSE, TRUE}) {
        SCOPED_TRACE(palette ? "a palette" : "a menu");
        HMENU menu = ItemsMenu(3);
        CKTToolbarMenuButton opener(0, menu, -1, "Menu");
        ::DestroyMenu(menu);
        opener.m_bMenuPaletteMode = palette;
        // The popup is both created and changed in customise mode, and the mode is switched off
        // only after its window is gone.
        KTToolBarClass::SetCustomizeMode(TRUE);
        auto* popup = new CKTPopupMenu;
        popup->SetParentButton(&opener);
        ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, opener.CreateMenu()));
        // This changes only the popup's bar. The opener still has its three commands until
        // UpdateParentButtonItems hands the list back.
        ASSERT_TRUE(popup->GetMenuBar()->RemoveButtonAt(0));
        popup->UpdateParentButtonItems();
        // A menu's button ends with the two remaining items, while a palette's button keeps all
        // three.
        EXPECT_EQ(opener.GetCommands().GetCount(), palette ? 3 : 2);
        popup->SetParentButton(nullptr);
        popup->DestroyWindow();
        KTToolBarClass::SetCustomizeMode(FALSE);
    }

    // Adds a level above ChainMenu, so that a change made in a sub-menu has two buttons to pass
    // through: the one in the popup's bar and the outer item's own command.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(ChainMenu()), "Outer");
    CKTToolbarMenuButton opener(0, menu, -1, "Menu");
    ::DestroyMenu(menu);
    auto* outer = static_cast<CKTToolbarMenuButton*>(opener.GetCommands().GetHead());
    KTToolBarClass::SetCustomizeMode(TRUE);
    auto* popup = new CKTPopupMenu;
    popup->SetParentButton(outer);
    ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, outer->CreateMenu()));
    CKTPopupMenu* sub = OpenFirstSubMenu(popup);
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->GetMenuBar()->RemoveButtonAt(0));
    sub->UpdateParentButtonItems();
    // Read from the outer item's commands, not from the popup's bar. Its sub-menu held a single
    // item, so removing that leaves zero.
    const auto* middle = static_cast<CKTToolbarMenuButton*>(outer->GetCommands().GetHead());
    EXPECT_EQ(middle->GetCommands().GetCount(), 0) << "the popup above passed the change on";
    sub->DestroyWindow();
    popup->SetParentButton(nullptr);
    popup->DestroyWindow();
    KTToolBarClass::SetCustomizeMode(FALSE);
}

// Right opens the hot item's popup when the item says it opens one, even
// with a command of its own; an item that says no opens nothing.
TEST_F(KTPopupMenuWindowTest, RightOpensThePopupOfAnItemThatSaysItOpensOne)
{
    for (const BOOL opens : {TRUE, FALSE}) {
        SCOPED_TRACE(opens ? "opens a popup" : "a plain command");
        CKTPopupMenu* popup = Open(10, 10, ItemsMenu(2));
        ASSERT_NE(popup, nullptr);
        HMENU picks = ItemsMenu(3, 400);
        auto* item = new PickerItem(picks, opens);
        ::DestroyMenu(picks);
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        // Inserted at index 0, ahead of the two ordinary items, which is why SetHot(0) below picks
        // it. The bar has changed since it opened, so the popup is laid out again first.
        bar->InsertButtonObject(item, 0);
        popup->RecalcLayout();
        bar->SetHot(0);
        ASSERT_EQ(bar->GetHot(), 0);
        popup->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        // Asked of the item itself, which stays null when OpensPopup says no even though the item
        // has a menu of three commands.
        CKTPopupMenu* sub = item->GetPopupMenu();
        EXPECT_EQ(sub != nullptr, opens != FALSE);
        if (sub != nullptr) {
            EXPECT_EQ(sub->GetMenuBar()->GetHot(), 0) << "its first item hot";
            sub->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        }
        popup->DestroyWindow();
    }
}

namespace {

// An application object with a recent file list of up to 16 names, which the popup uses to fill in
// the placeholder item.
class RecentFilesApp : public CWinApp {
public:
    RecentFilesApp() : CWinApp("Marlevo") { m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16); }
    ~RecentFilesApp() override
    {
        delete m_pRecentFileList;
        // Cleared because the base class destructor runs next and must not find a pointer to the
        // deleted list.
        m_pRecentFileList = nullptr;
    }
};

// The Recent File item is the placeholder and has a separator on either side, so taking it out
// leaves two separators in a row.
HMENU FileMenu()
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 0xE100, "&New");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 0xE110, "Recent File");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 0xE141, "E&xit");
    return menu;
}

// Flattens a bar into strings, with a dash for a separator, so that a whole menu can be compared
// in one expectation.
std::vector<std::string> Texts(CKTPopupMenuBar* bar)
{
    std::vector<std::string> texts;
    for (int i = 0; i < bar->GetCount(); ++i)
        texts.push_back(bar->GetButton(i)->IsSeparator() ? "-" : bar->GetButton(i)->m_strText.GetString());
    return texts;
}

}  // namespace

TEST_F(KTPopupMenuWindowTest, RecentFilesTakeThePlaceholdersPlace)
{
    // Both objects exist before the first popup is opened, and both live to the end of the test,
    // since the second popup needs the file list too.
    RecentFilesApp app;
    CKTWorkspace workspace;
    {
        CKTPopupMenu* popup = Open(10, 10, FileMenu());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Texts(popup->GetMenuBar()), (std::vector<std::string>{"&New", "-", "E&xit"}))
            << "without files the doubled separator goes";
        popup->DestroyWindow();
    }
    // Add puts the newest name first, so adding from 12 down to 1 leaves f1 at the top. Twelve
    // names fit within the list's 16.
    for (int i = 12; i >= 1; --i) app.m_pRecentFileList->Add(("C:\\docs\\f" + std::to_string(i) + ".txt").c_str());

    // Any length of current folder is fine.
    const std::string base = ::testing::TempDir() + "recent";
    // Longer than the 260 characters of MAX_PATH, so a fixed buffer of that size for the current
    // folder would be too small.
    std::string deep = base;
    while (deep.size() < 300) deep += "/folder_with_a_long_name";
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    char previous[4096] = {};
    ::GetCurrentDirectoryA(sizeof previous, previous);
    // The deep folder is current only while the popup is created. The old one is restored and the
    // tree removed before the next assertion can leave the test.
    ASSERT_TRUE(::SetCurrentDirectoryA(deep.c_str()));
    CKTPopupMenu* popup = Open(10, 10, FileMenu());
    ::SetCurrentDirectoryA(previous);
    { std::error_code removeError; std::filesystem::remove_all(base, removeError); }
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> texts = Texts(popup->GetMenuBar());
    // New and its separator, twelve files, then a separator and Exit. The first file is therefore
    // at index 2 and the tenth at index 11.
    ASSERT_EQ(texts.size(), 2u + 12u + 2u);
    EXPECT_EQ(texts[2], "&1 C:\\docs\\f1.txt");
    EXPECT_EQ(texts[10], "&9 C:\\docs\\f9.txt");
    EXPECT_EQ(texts[11], "&0 C:\\docs\\f10.txt") << "the tenth is numbered 0";
    EXPECT_EQ(texts[12], "C:\\docs\\f11.txt") << "from the eleventh on no number";
    // Ids count up from the placeholder's own: the tenth file has 0xE110 + 9, which is 0xE119.
    EXPECT_EQ(popup->GetMenuBar()->GetButton(11)->m_nID, 0xE110u + 9);
    popup->DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, ASplitButtonRunsOnItsLabelAndOpensOnItsArrow)
{
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805));
    // Having both a command, 500, and a menu makes this a split button: a click means one or the
    // other depending on where it lands.
    auto* split = new CKTToolbarMenuButton(500, ItemsMenu(2), -1, "Split");
    bar.InsertButtonObject(split);
    ASSERT_TRUE(split->m_bDrawDownArrow) << "a command with a menu shows its arrow";
    bar.SetWindowPos(nullptr, 0, 0, 200, 30, SWP_NOZORDER);
    bar.RecalcLayout();
    // The arrow's rectangle is set during painting, so the bar is repainted at once rather than
    // whenever a paint message comes.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(split->m_rectArrow.IsRectEmpty()) << "the paint placed the arrow";

    // OnClick gets no position and goes by the cursor, so the cursor is moved over the label or
    // the arrow before each click.
    auto cursorAt = [&bar](CPoint client) {
        bar.ClientToScreen(&client);
        ::SetCursorPos(client.x, client.y);
    };
    cursorAt(CPoint(split->Rect().left + 3, split->Rect().CenterPoint().y));
    // FALSE means the click was not used up by a menu, which leaves the command to run; on the
    // arrow the same call returns TRUE.
    EXPECT_FALSE(split->OnClick(&bar, FALSE)) << "the label runs the command";
    EXPECT_EQ(split->GetPopupMenu(), nullptr);

    cursorAt(split->m_rectArrow.CenterPoint());
    EXPECT_TRUE(split->OnClick(&bar, FALSE));
    CKTPopupMenu* popup = split->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(split->m_bClickedOnMenu);
    const HWND window = popup->GetSafeHwnd();
    CRect button = split->Rect();
    bar.ClientToScreen(button);
    // The popup overlaps the button by one pixel row, because bottom is exclusive and bottom - 1
    // is the button's last row.
    EXPECT_EQ(WindowRect(popup).TopLeft(), CPoint(button.left, button.bottom - 1)) << "below the button";

    EXPECT_TRUE(split->OnClick(&bar, FALSE)) << "a second click closes";
    EXPECT_EQ(split->GetPopupMenu(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    bar.DestroyWindow();
}

TEST_F(KTPopupMenuWindowTest, CtrlDownShowsTheCommandsAFilteredMenuHid)
{
    // Only command 100 counts as basic, so with recently used menus on, 101 and 102 are hidden
    // behind the show-all row.
    KTToolBarClass::BasicCommands().AddTail(100);
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    CKTToolbarMenuButton opener(0, ItemsMenu(3), -1, "Menu");
    auto* popup = new CKTPopupMenu;
    popup->SetParentButton(&opener);
    ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, opener.CreateMenu()));
    EXPECT_EQ(popup->GetMenuBar()->GetCount(), 2) << "one item and the show-all row";
    ::SetCursorPos(300, 230);
    // The key handler finds Ctrl through the key state, not in the message, so the key is held
    // down around the send and released afterwards.
    marlevo::user::InjectKey(VK_CONTROL, true);
    popup->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    marlevo::user::InjectKey(VK_CONTROL, false);
    EXPECT_EQ(popup->GetMenuBar()->GetCount(), 3) << "all commands now";
    EXPECT_TRUE(popup->IsWindowVisible());
    // This route turns on the switch shared by all menus, so it is reset below along with the
    // other two settings.
    EXPECT_TRUE(KTMenuOptions::ShowAllCommands());
    popup->SetParentButton(nullptr);
    popup->DestroyWindow();
    KTMenuOptions::ShowAllCommands() = FALSE;
    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    KTToolBarClass::BasicCommands().RemoveAll();
}

// The popup's own show-all flag: set before the popup is made, its menu is
// built with every command; set on an open filtered popup, the popup is
// rebuilt with all of them. The menus' show-all switch is left alone.
TEST_F(KTPopupMenuWindowTest, ThePopupsShowAllFlagShowsEveryCommandAtOnce)
{
    KTToolBarClass::BasicCommands().AddTail(100);
    KTMenuOptions::RecentlyUsedMenus() = TRUE;
    CKTToolbarMenuButton opener(0, ItemsMenu(3), -1, "Menu");
    for (const bool beforeCreation : {true, false}) {
        SCOPED_TRACE(beforeCreation ? "set before creation" : "set on the open popup");
        auto* popup = new CKTPopupMenu;
        popup->SetParentButton(&opener);
        EXPECT_FALSE(popup->IsShowAllItems());
        // The flag must be set before CreatePopup, as that is where the filter is applied to the
        // menu's commands.
        if (beforeCreation) popup->SetShowAllItems(TRUE);
        ASSERT_TRUE(popup->CreatePopup(frame, 10, 10, opener.CreateMenu()));
        if (!beforeCreation) {
            EXPECT_EQ(popup->GetMenuBar()->GetCount(), 2) << "one item and the show-all row";
            // The open popup has already been filtered down to two rows and has to be rebuilt in
            // place, staying visible.
            popup->ShowAllItems();
            EXPECT_TRUE(popup->IsShowAllItems());
        }
        EXPECT_EQ(popup->GetMenuBar()->GetCount(), 3) << "every command, no show-all row";
        EXPECT_TRUE(popup->GetMenuBar()->AreAllCommandsShown());
        EXPECT_TRUE(popup->IsWindowVisible());
        // Still off in both rounds, which also lets the second round start from a filtered menu
        // again.
        EXPECT_FALSE(KTMenuOptions::ShowAllCommands());
        popup->SetParentButton(nullptr);
        popup->DestroyWindow();
    }
    KTMenuOptions::RecentlyUsedMenus() = FALSE;
    KTToolBarClass::BasicCommands().RemoveAll();
}

TEST_F(KTPopupMenuWindowTest, TheWheelScrollsTheActivePopupAndLeavingTheApplicationClosesIt)
{
    CKTPopupMenu* popup = Open(10, 10, ItemsMenu(30));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable());
    // The wheel distance is the signed high word: two notches towards the user are -240. This
    // popup is not the active one yet, so the message changes nothing.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0) << "only the active popup scrolls";
    CKTPopupMenu::SetActiveMenu(popup);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 2) << "two lines down";
    // Five notches up from offset 2 would lead to -3; the offset stops at 0.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(5 * WHEEL_DELTA)), 0);
    EXPECT_EQ(popup->GetMenuBar()->m_iOffset, 0) << "up, no further than the first row";

    const HWND window = popup->GetSafeHwnd();
    popup->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    // Closing may be finished by a queued message, so the queue is emptied before the window is
    // checked, by the handle kept above.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
}

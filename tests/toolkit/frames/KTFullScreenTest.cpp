// Full-screen mode of the SDI frame: entering hides the bars and panes,
// takes caption and border away, covers the monitor and floats the
// full-screen toolbar; Escape runs the restore command; leaving brings back
// rectangle, styles and layout. No restore command, a print preview and a
// toolbar that cannot be made leave the frame as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/user/AppBar.h"
#include "platform/user/Hooks.h"
#include "platform/testkit/WindowTree.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTFullScreenImpl.h"
#include "toolkit/frames/KTFullScreenToolbar.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr UINT kFullScreenCommand = 0x8500;
// The first of three ids in a row: the tab test gives its two further panes this id plus 1 and
// plus 2.
constexpr UINT kFullScreenPaneId = 0x3001;
const CRect kFrameRect(40, 30, 440, 330);
// The full 640 by 480 monitor area. The tests expect it as the full-screen rectangle and, as a
// size, in the answer to WM_GETMINMAXINFO.
const CRect kMonitor(0, 0, 640, 480);

// A frame with a view, a docked toolbar and a docked pane; its full-screen
// command switches the mode.
class FullScreenFrame : public CKTFrameWnd {
public:
    CKTToolBar toolbar;
    CKTDockingControlBar pane;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // The base class comes first, then the view, then the bars. Any failure returns -1, which
        // makes Create fail and stops SetUp at its assertion.
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        if (!AddPlainView(this)) return -1;
        EnableDockSides(0xF000);
        if (!toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, AFX_IDW_TOOLBAR)) return -1;
        auto* button = new CKTToolbarButton(0x8501, -1, "Go");
        button->m_bText = TRUE;
        toolbar.InsertButtonObject(button);
        toolbar.EnableDocking(0xF000);
        DockBarAt(&toolbar, 0xE81B);
        // The pane is docked before RecalcLayout, so a single layout pass places toolbar, pane and
        // view together.
        if (!DockPaneAtLeft(this, pane, kFullScreenPaneId)) return -1;
        RecalcLayout();
        return 0;
    }
    // Toggle enters or leaves depending on the current state, which is why the tests send the same
    // command for both ways.
    void OnFullScreen() { Impl().FullScreen().Toggle(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FullScreenFrame, CKTFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kFullScreenCommand, OnFullScreen)
END_MESSAGE_MAP()

// Refuses to make the full-screen toolbar's window.
HHOOK g_refusingHook = nullptr;
// A CBT hook is called before a new window is finished, and a nonzero result for HCBT_CREATEWND
// makes its creation fail. That gives the test a real window failure without touching the toolkit.
// Other windows and other hook codes go on to the next hook.
LRESULT CALLBACK RefuseFullScreenToolbar(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        // The style is tested first because hMenu holds a child id only for child windows; for
        // other windows it is a menu handle and could match the id by chance.
        if ((create->lpcs->style & WS_CHILD) != 0 &&
            reinterpret_cast<UINT_PTR>(create->lpcs->hMenu) == CKTFullScreenImpl::kToolbarId)
            return 1;
    }
    return CallNextHookEx(g_refusingHook, code, wParam, lParam);
}

class FullScreenTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        frame = new FullScreenFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Full", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect));
        // Lets the messages from creation run out, so that a Layout() taken at the start of a test
        // shows a settled window tree.
        marlevo::testkit::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The hook is removed here and not in the test that sets it, so it goes even when an
        // assertion ends that test early. The null handle then tells the next TearDown that there
        // is nothing to remove.
        if (g_refusingHook != nullptr) UnhookWindowsHookEx(g_refusingHook);
        g_refusingHook = nullptr;
        // Takes back the edge set by the taskbar test. The ABE_ edges run from 0 to 3, so -1 names
        // none of them, and later tests start without an auto-hide taskbar.
        marlevo::user::SetProfileAutoHideTaskbar(-1);
        // A test that destroys the frame itself must set the pointer to null, since the object
        // deletes itself with its window.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        FrameHooksTest::TearDown();
    }
    CRect WindowRect() const
    {
        CRect rect;
        frame->GetWindowRect(rect);
        return rect;
    }
    // The frame's window tree, one line per window, sorted: a pane floated
    // and docked again may come back at another place in the z-order.
    std::vector<std::string> Layout() const
    {
        std::vector<std::string> lines;
        std::istringstream dump(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()));
        for (std::string line; std::getline(dump, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    CKTFullScreenImpl& FullScreen() { return frame->Impl().FullScreen(); }

    workspacetest::RecordingWorkspace workspace;
    FullScreenFrame* frame = nullptr;
};

TEST_F(FullScreenTest, EnteringCoversTheMonitorAndLeavingBringsEverythingBack)
{
    // The restore command has to be there first: without one ShowFullScreen refuses, as the next
    // test shows. The two snapshots below are taken after this and before entering, so they hold
    // the state that leaving must bring back.
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    const std::vector<std::string> before = Layout();
    const DWORD styles = frame->GetStyle();
    frame->SendMessage(WM_COMMAND, kFullScreenCommand);
    marlevo::testkit::PumpUntilIdle();

    ASSERT_TRUE(frame->Impl().IsFullScreen());
    EXPECT_EQ(WindowRect(), kMonitor);
    // WS_CAPTION is itself two bits, WS_BORDER and WS_DLGFRAME. Comparing the masked value with 0
    // demands that both are gone along with WS_THICKFRAME.
    EXPECT_EQ(frame->GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u) << "no caption, no border";
    EXPECT_FALSE(frame->toolbar.IsWindowVisible());
    EXPECT_FALSE(frame->pane.IsWindowVisible());
    // A bar may end up with no floating frame at all or with a hidden one; both count as gone from
    // the screen.
    for (CKTControlBar* floated : {static_cast<CKTControlBar*>(&frame->toolbar), static_cast<CKTControlBar*>(&frame->pane)}) {
        CKTMiniFrameWnd* floatingFrame = floated->GetParentMiniFrame();
        EXPECT_TRUE(floatingFrame == nullptr || !floatingFrame->IsWindowVisible()) << "no empty floating frame stays";
    }
    CKTFullScreenToolbar* toolbar = FullScreen().GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->IsWindowVisible());
    // An assertion, because the next lines read button 0 and need it to exist.
    ASSERT_EQ(toolbar->GetCount(), 1);
    EXPECT_EQ(toolbar->GetButton(0)->m_nID, kFullScreenCommand);
    EXPECT_STREQ(toolbar->GetButton(0)->m_strText, "Close Full Screen");
    CKTMiniFrameWnd* floating = toolbar->GetParentMiniFrame();
    ASSERT_NE(floating, nullptr) << "the toolbar floats";
    CRect floatRect;
    floating->GetWindowRect(floatRect);
    EXPECT_EQ(floatRect.TopLeft(), CPoint(100, 100)) << "at (S, S), S = 100 at 96 DPI";

    // The structure starts zeroed, so the 640 by 480 found afterwards was filled in while the
    // message was handled.
    MINMAXINFO info{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CPoint(info.ptMaxSize), CPoint(640, 480));
    EXPECT_EQ(CPoint(info.ptMaxTrackSize), CPoint(640, 480));

    // The key message is built by hand and given straight to PreTranslateMessage, where a message
    // loop would offer it. TRUE means the frame took the key; the pump that follows lets the
    // resulting work finish before the state is checked.
    MSG escape{frame->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(frame->PreTranslateMessage(&escape));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(frame->Impl().IsFullScreen()) << "Escape runs the restore command";
    EXPECT_EQ(FullScreen().GetToolbar(), nullptr);
    EXPECT_EQ(WindowRect(), kFrameRect);
    EXPECT_EQ(frame->GetStyle(), styles);
    EXPECT_EQ(Layout(), before) << "the whole layout comes back";
}

TEST_F(FullScreenTest, NothingHappensWithoutARestoreCommandOrInPrintPreview)
{
    const std::vector<std::string> before = Layout();
    // Called directly, since EnableFullScreenMode has not run yet in this test and the refusal
    // must come from ShowFullScreen itself.
    FullScreen().ShowFullScreen(frame);
    EXPECT_FALSE(frame->Impl().IsFullScreen()) << "no restore command";

    // The command is set before the preview case; otherwise the missing command would explain the
    // refusal and the preview check would prove nothing.
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    frame->DockManager().SetPrintPreviewMode(TRUE);
    FullScreen().ShowFullScreen(frame);
    EXPECT_FALSE(frame->Impl().IsFullScreen()) << "print preview";
    // Preview is switched off again so that the last case fails for its own reason, the -1.
    frame->DockManager().SetPrintPreviewMode(FALSE);

    frame->Impl().EnableFullScreenMode(-1);
    // The message map still routes this command to Toggle, so the refusal has to come from the
    // full-screen implementation.
    frame->SendMessage(WM_COMMAND, kFullScreenCommand);
    EXPECT_FALSE(frame->Impl().IsFullScreen()) << "-1 switches the mode off";
    EXPECT_EQ(WindowRect(), kFrameRect);
    EXPECT_EQ(Layout(), before);
}

TEST_F(FullScreenTest, AnAutoHideTaskbarKeepsATwoPixelEdgeWhenAsked)
{
    marlevo::user::SetProfileAutoHideTaskbar(ABE_BOTTOM);
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    const struct {
        BOOL reachable;
        // With the taskbar at the bottom the kept edge comes off the lower side: 480 - 2 = 478. In
        // the FALSE row the same taskbar is present but ignored, so the full monitor is covered.
        CRect expected;
    } rows[] = {{FALSE, kMonitor}, {TRUE, CRect(0, 0, 640, 478)}};
    for (const auto& row : rows) {
        // Set while the frame is in its normal state, because Toggle on the next line already uses
        // it. The second Toggle of the round leaves the mode, so the next row starts from
        // kFrameRect again.
        FullScreen().m_bKeepAutoHideTaskbarsReachable = row.reachable;
        FullScreen().Toggle();
        // The rectangle the implementation reports and the one the window really has are checked
        // separately; either could be wrong alone.
        EXPECT_EQ(FullScreen().GetFullScreenRect(), row.expected) << row.reachable;
        EXPECT_EQ(WindowRect(), row.expected) << row.reachable;
        FullScreen().Toggle();
        EXPECT_EQ(WindowRect(), kFrameRect);
    }
}

TEST_F(FullScreenTest, AToolbarThatCannotBeMadeLeavesTheFrameAsItWas)
{
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    const std::vector<std::string> before = Layout();
    const DWORD styles = frame->GetStyle();
    // Installed for this thread after the frame's own windows exist, so it can only hit windows
    // made from here on. TearDown removes it.
    g_refusingHook = SetWindowsHookExA(WH_CBT, RefuseFullScreenToolbar, nullptr, GetCurrentThreadId());
    FullScreen().ShowFullScreen(frame);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(frame->Impl().IsFullScreen());
    EXPECT_EQ(FullScreen().GetToolbar(), nullptr);
    EXPECT_EQ(WindowRect(), kFrameRect);
    EXPECT_EQ(frame->GetStyle(), styles);
    // The visibility checks name the two bars that entering would hide, so a half-done entry shows
    // up plainly; the layout comparison below then covers the rest of the tree.
    EXPECT_TRUE(frame->toolbar.IsWindowVisible());
    EXPECT_TRUE(frame->pane.IsWindowVisible());
    EXPECT_EQ(Layout(), before);
}

TEST_F(FullScreenTest, ATabbedPaneWithAHiddenTabHidesOnlyItsVisibleTabs)
{
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    // Locals, so they are destructed at the end of this body, before TearDown runs. That is why
    // the test destroys the frame itself at its end.
    CKTDockingControlBar second, third;
    ASSERT_TRUE(second.CreatePaneSized("Second", frame, CSize(120, 120), TRUE, kFullScreenPaneId + 1,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F));
    ASSERT_TRUE(third.CreatePaneSized("Third", frame, CSize(120, 120), TRUE, kFullScreenPaneId + 2,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F));
    second.EnableDocking(0xF000);
    third.EnableDocking(0xF000);
    CKTBaseTabbedBar* tabbed = nullptr;
    // DockAsTab returns the pane that was docked and hands out the tabbed bar holding it through
    // the last argument. The second call adds the third pane beside the first two, giving three
    // tabs.
    ASSERT_EQ(second.DockAsTab(&frame->pane, kDockMouse, TRUE, &tabbed), &second);
    ASSERT_EQ(third.DockAsTab(&frame->pane, kDockMouse, TRUE), &third);
    ASSERT_NE(tabbed, nullptr);
    // Hides one of the three tabs, which leaves two visible ones for full-screen mode to hide.
    ASSERT_TRUE(tabbed->ShowTab(&second, FALSE, FALSE, FALSE));
    marlevo::testkit::PumpUntilIdle();
    // Confirms the special case really exists before the mode is entered; with every tab visible
    // the test would check something else.
    ASSERT_TRUE(CKTFullScreenImpl::AnyTabHidden(tabbed));
    CRect place;
    tabbed->GetWindowRect(place);

    frame->SendMessage(WM_COMMAND, kFullScreenCommand);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(frame->Impl().IsFullScreen());
    const CKTBaseTabWnd* tabs = tabbed->GetTabWnd();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) EXPECT_FALSE(tabs->IsTabVisible(tab)) << tab;
    EXPECT_EQ(tabbed->GetParentMiniFrame(), nullptr) << "the tabbed pane itself is not floated away";
    // Still three: the tabs were hidden and not taken out, so the panes remain in their tabbed
    // bar.
    EXPECT_EQ(tabbed->GetTabWnd()->GetTabsNum(), 3);

    frame->SendMessage(WM_COMMAND, kFullScreenCommand);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(frame->Impl().IsFullScreen());
    frame->DestroyWindow();  // while the tabbed panes are still there; deletes itself
    // Keeps TearDown from using the object, which deleted itself with its window on the line
    // above.
    frame = nullptr;
}

TEST_F(FullScreenTest, TheMenuBarStaysOrComesBackAsTheOptionSays)
{
    frame->Impl().EnableFullScreenMode(kFullScreenCommand);
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    CMenu file;
    ASSERT_TRUE(file.CreatePopupMenu());
    file.AppendMenu(MF_STRING, 0x8520, "&Open");
    // Detach gives up the handle so that the destructor of file does not destroy a menu that now
    // belongs to its parent. The next line does the same for the parent, which then belongs to the
    // frame's window.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    ::SetMenu(frame->GetSafeHwnd(), menu.Detach());
    ASSERT_TRUE(frame->Impl().CreateMenuBar());
    CKTMenuBar* menuBar = frame->Impl().GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    frame->RecalcLayout();
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(menuBar->IsVisible());
    // With m_bShowMenu set the menu bar stays through the mode; without it the bar hides and must
    // return on leaving.
    const struct {
        BOOL showMenu;
        bool visibleInFullScreen;
    } rows[] = {{TRUE, true}, {FALSE, false}};
    for (const auto& row : rows) {
        FullScreen().m_bShowMenu = row.showMenu;
        frame->SendMessage(WM_COMMAND, kFullScreenCommand);
        marlevo::testkit::PumpUntilIdle();
        ASSERT_TRUE(frame->Impl().IsFullScreen());
        // Comparing with FALSE turns the BOOL into a bool, so any nonzero value matches the
        // expected true.
        EXPECT_EQ(menuBar->IsVisible() != FALSE, row.visibleInFullScreen) << row.showMenu;
        frame->SendMessage(WM_COMMAND, kFullScreenCommand);
        marlevo::testkit::PumpUntilIdle();
        // The visible bar is also the starting state the next row needs.
        EXPECT_TRUE(menuBar->IsVisible()) << "shown again on leaving " << row.showMenu;
    }
}

}  // namespace

// Floating frames: a pane or a toolbar floating in its own frame, its
// caption, buttons and border, sizing, maximise, roll-up and close.
#include <gtest/gtest.h>

#include <memory>

#include "FloatingFixture.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/WindowTree.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/WindowDc.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/core/KTParentFrame.h"

namespace dockingtest {
namespace {

using FrameTest = FloatingTest;

// FindParentFrameWnd has to give the same owner whether the pane is docked or floating. The cases
// that end in null matter as much: the frame itself, a null window and a CWnd that was never
// created.
TEST_F(FrameTest, TheParentFrameOfAFloatingPaneIsTheFrameItFloatsOver)
{
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    EXPECT_EQ(FindParentFrameWnd(pane, FALSE), frame) << "docked: its parent frame";
    // FloatBar takes the rectangle in screen coordinates, and the floating frame's window takes
    // exactly this rectangle when it fits on the work area. The pump afterwards lets posted work
    // finish before the frame is examined.
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(FindParentFrameWnd(pane, FALSE), frame) << "floating: on past the floating frame to its owner";
    EXPECT_EQ(FindParentFrameWnd(pane, TRUE), frame) << "a floating frame goes on to its owner even child-only";
    EXPECT_EQ(FindParentFrameWnd(mini, FALSE), frame);
    EXPECT_EQ(FindParentFrameWnd(frame, FALSE), nullptr) << "the frame itself has none above it";
    EXPECT_EQ(FindParentFrameWnd(nullptr, FALSE), nullptr);
    CWnd unmade;
    EXPECT_EQ(FindParentFrameWnd(&unmade, FALSE), nullptr) << "a window without a handle";

    // A child of a popup that is no frame: child-only stops at the popup.
    CWnd popup, child;
    // The popup is owned by the frame, so a walk that followed owners would get from the child to
    // the frame. The null expected below therefore shows that the child-only walk stopped at the
    // popup.
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP, CRect(0, 0, 50, 50), frame, 0));
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD, CRect(0, 0, 10, 10), &popup, 1));
    EXPECT_EQ(FindParentFrameWnd(&child, TRUE), nullptr);
    // Both CWnd objects live on the stack, so their windows are destroyed while the objects still
    // exist, the child before the popup that is its parent.
    child.DestroyWindow();
    popup.DestroyWindow();
}

// The utilities are handed the floating frame, not the pane in it, so each answer has to be worked
// out from the one bar the frame holds.
TEST_F(FrameTest, TheUtilitiesKnowAFloatingFrameByTheBarItHolds)
{
    Pane* docked = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    Pane* floating = MakePane("Outputs", 301, CSize(150, 150), kBarAlignRight);
    ASSERT_TRUE(floating->FloatBar(CRect(300, 100, 450, 250), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = floating->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(globalUtils.FindDockManager(mini), &frame->dockManager) << "the floating frame's own dock manager";
    EXPECT_TRUE(globalUtils.IsDockingPaneKind(mini)) << "it holds a docking pane";
    // Only this one bit is switched on and later off again, with the other style bits left as they
    // were, so the two CanFloatMulti answers can differ for no other reason.
    floating->SetBarStyle(floating->GetBarStyle() | 0x40);
    EXPECT_TRUE(globalUtils.CanFloatMulti(mini)) << "the held bar's float-multi style";
    floating->SetBarStyle(floating->GetBarStyle() & ~DWORD(0x40));
    EXPECT_FALSE(globalUtils.CanFloatMulti(mini));

    // Over the docked pane's right edge the dragged frame would dock at its right.
    CKTSlider* slider = docked->GetDefaultSlider();
    // The container manager is reached through the slider of the docked pane's group. A floating
    // pane has no default slider, so this has to be asked of the docked one.
    ASSERT_NE(slider, nullptr);
    CKTBarContainerManager* container = slider->GetContainerManager();
    ASSERT_NE(container, nullptr);
    CRect target;
    docked->GetWindowRect(target);
    // The point lies 3 pixels inside the right edge at half the pane's height, well away from the
    // top and bottom edges, so the right side is the one to be reported.
    const CPoint point(target.right - 3, target.CenterPoint().y);
    CWnd* bar = nullptr;
    DWORD side = 0;
    BOOL tabArea = FALSE, caption = FALSE;
    ASSERT_TRUE(globalUtils.GetDockingBarUnderPoint(container, point, bar, side, tabArea, caption));
    EXPECT_EQ(bar, docked);
    EXPECT_EQ(side, DWORD(kBarAlignRight));
    CRect docking;
    // Starts as TRUE so that the FALSE expected below can only come from FindDockingTarget having
    // written it.
    BOOL asTab = TRUE;
    CWnd* found = nullptr;
    globalUtils.FindDockingTarget(container, mini, point, docking, asTab, found);
    EXPECT_EQ(found, docked);
    EXPECT_FALSE(asTab);
    EXPECT_FALSE(docking.IsRectEmpty()) << "the place the frame would take";
    // The docking place must lie within the docked pane's own width, since the dragged frame would
    // take part of that pane's room. The right side is allowed one pixel over.
    EXPECT_GE(docking.left, target.left);
    EXPECT_LE(docking.right, target.right + 1);
}

// Follows one pane from docked to floating: the new frame's style, place, title and buttons, what
// becomes of the slider left behind, and how the pane fits inside the new frame.
TEST_F(FrameTest, AFloatingPaneSitsInAFrameOfItsOwnWithACaptionAndACloseButton)
{
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    // The slider is fetched while the pane is still docked, because GetDefaultSlider returns null
    // once it floats and the old slider could no longer be reached through the pane.
    CKTSlider* slider = pane->GetDefaultSlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(mini->IsWindowVisible());
    // Both style bits are masked out together, so the check fails if the frame is a child window
    // as well as if it is no popup.
    EXPECT_EQ(mini->GetStyle() & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(Describe(WindowRect(mini)), "(300,100,500,300)");
    CString title;
    mini->GetWindowText(title);
    EXPECT_STREQ(title, "Inputs");
    ASSERT_EQ(mini->CaptionButtons().size(), 1u) << "with the frame options off only the close button";
    EXPECT_EQ(mini->CaptionButtons()[0]->GetHit(), kCaptionCloseFrame);
    EXPECT_EQ(frame->dockManager.MiniFrames().size(), 1u);
    EXPECT_EQ(pane->GetDefaultSlider(), nullptr);
    EXPECT_FALSE(slider->IsWindowVisible()) << "the emptied group's slider hides";
    CRect client;
    mini->GetClientRect(client);
    // Turns both corners of the client rectangle into screen coordinates, so that it can be
    // compared with the pane's window rectangle and with the 300 and 100 the frame was floated at.
    mini->ClientToScreen(client);
    EXPECT_EQ(Describe(WindowRect(pane)), Describe(client)) << "the pane fills the frame's client area";
    // The client area starts below a 4-pixel border and the caption: with a caption of 20 pixels
    // its top would be at 100 + 4 + 20 = 124.
    EXPECT_EQ(client.top - 100, 4 + mini->GetCaptionHeight());
    EXPECT_EQ(client.left - 300, 4);
    EXPECT_EQ(pane->GetCaptionHeight(), 0) << "a floating pane shows the frame's caption, not its own";
    EXPECT_EQ(CKTMiniFrameWnd::FindFloatingBarByID(300), pane);
}

TEST_F(FrameTest, AFrameFloatedOffTheScreenKeepsAPartOnTheWorkArea)
{
    // The work area is read from the system, so the test doesn't depend on a particular screen
    // size.
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        // The three rectangles lie past the top-left corner, past the right edge and past the
        // bottom edge, so the frame has to be pulled back in each direction.
        CRect asked;
    } cases[] = {{CRect(-500, -500, -300, -300)}, {CRect(5000, 100, 5200, 300)}, {CRect(100, 9000, 300, 9200)}};
    // The id goes up with each case, so no two panes of this test share one.
    UINT id = 308;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Inputs", id++, CSize(200, 200), kBarAlignLeft);
        ASSERT_TRUE(pane->FloatBar(c.asked, kDockShow, TRUE));
        CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
        ASSERT_NE(mini, nullptr);
        CRect common;
        // IntersectRect returns FALSE for an empty intersection, so a frame left wholly off the
        // work area stops the test here. The checks after it ask for at least 16 by 16 pixels in
        // common.
        ASSERT_TRUE(common.IntersectRect(WindowRect(mini), work)) << Describe(c.asked);
        EXPECT_GE(common.Width(), 16) << Describe(c.asked);
        EXPECT_GE(common.Height(), 16) << Describe(c.asked);
        // Ends this case's frame before the next one floats, so that the cases don't affect each
        // other.
        mini->DestroyWindow();
    }
}

TEST_F(FrameTest, CaptionAndBorderArePaintedInTheBaseLook)
{
    Pane* pane = MakePane("Log", 301, CSize(200, 150), kBarAlignBottom);
    ASSERT_TRUE(pane->FloatBar(CRect(100, 100, 300, 240), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    marlevo::testkit::PumpUntilIdle();
    // RDW_FRAME is needed to repaint the caption and border, which lie outside the client area,
    // and RDW_UPDATENOW paints before the call returns, so the copy below doesn't take stale
    // pixels.
    mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The canvas is as large as the floated rectangle: 300 - 100 = 200 wide and 240 - 100 = 140
    // high.
    marlevo::testkit::PixelCanvas canvas(200, -140);
    CopyScreen(WindowRect(mini), canvas);
    EXPECT_TRUE(MatchesDockingGolden(canvas, "floating_pane"));

    // The outer border line tells the pending dock kind.
    struct Case {
        int kind;
        COLORREF outer;
    } cases[] = {{kPendingNone, globalData.clrBarFace}, {kPendingDock, RGB(127, 0, 0)}, {kPendingTab, RGB(0, 0, 127)}};
    for (const auto& c : cases) {
        mini->SetPendingDock(c.kind, nullptr);
        mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        marlevo::testkit::PumpUntilIdle();
        // The frame's left edge is at x = 100 and its top at y = 100, so this pixel is on the
        // outermost column, 20 pixels down and clear of the corner.
        EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(100, 120), c.outer) << "kind " << c.kind;
    }
    // A look switch repaints every floating frame.
    mini->SetPendingDock(kPendingDock, nullptr);
    // The loop last painted this line in the kPendingTab colour and nothing here asks for a
    // redraw, so the kPendingDock colour read below shows that the frame painted itself again. It
    // also shows that the pending kind outlives the change of look.
    CKTVisualManager::SetDefaultManager(nullptr);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(100, 120), RGB(127, 0, 0));
    mini->SetPendingDock(kPendingNone, nullptr);
    // Caption: inactive, then active.
    const int captionY = 100 + 4 + mini->GetCaptionHeight() / 2;
    mini->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // With the frame's left edge at 100 and a border of 4, x = 106 is 2 pixels into the caption,
    // at its left end.
    EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(106, captionY), globalData.clrInactiveCaption);
    // No redraw is requested before the next pixel is read, so SetActive has to bring the caption
    // up to date by itself.
    mini->SetActive(TRUE);
    EXPECT_EQ(marlevo::testkit::HeadlessDesktop::Pixel(106, captionY), globalData.clrActiveCaption);
}

// HitTest takes screen points. The frame covers (200,100) to (400,300), and every point in the
// table is chosen against those edges.
TEST_F(FrameTest, HitTestsGiveTheBordersToTheSystemAndKeepTheCaption)
{
    Pane* pane = MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight);
    ASSERT_TRUE(pane->FloatBar(CRect(200, 100, 400, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The middle of the caption: the frame's top at 100 plus the 4-pixel border, then half the
    // caption's height.
    const int caption = 104 + mini->GetCaptionHeight() / 2;
    CRect close;
    mini->FindButton(kCaptionCloseFrame)->GetRect(close);
    // The button's rectangle is relative to the frame's window, so it is moved by the frame's
    // origin to become a screen rectangle like the other points.
    close.OffsetRect(200, 100);
    // Corner zones are half the cursor size (32 / 2) from each corner.
    struct Case {
        const char* why;
        CPoint point;
        BOOL detectCaption;
        LRESULT hit;
    } cases[] = {
        {"outside", {199, 150}, FALSE, HTNOWHERE},
        {"client", {300, 200}, FALSE, HTCLIENT},
        {"caption reported as client", {250, caption}, FALSE, HTCLIENT},
        {"caption when asked", {250, caption}, TRUE, HTCAPTION},
        {"close button", close.CenterPoint(), FALSE, kCaptionCloseFrame},
        {"top-left corner", {201, 101}, FALSE, HTTOPLEFT},
        {"left border near the top", {201, 110}, FALSE, HTTOPLEFT},
        {"top border", {300, 101}, FALSE, HTTOP},
        {"top-right corner", {398, 101}, FALSE, HTTOPRIGHT},
        {"right border", {398, 200}, FALSE, HTRIGHT},
        {"bottom-right corner", {398, 298}, FALSE, HTBOTTOMRIGHT},
        {"bottom border", {300, 298}, FALSE, HTBOTTOM},
        {"bottom-left corner", {201, 298}, FALSE, HTBOTTOMLEFT},
        {"left border", {201, 200}, FALSE, HTLEFT},
    };
    // The point (201,110) is on the left border but only 10 pixels below the top, inside the
    // 16-pixel corner zone, so it counts as HTTOPLEFT. At (201,200) the corner is 100 pixels away
    // and the answer is HTLEFT.
    for (const auto& c : cases) EXPECT_EQ(mini->HitTest(c.point, c.detectCaption), c.hit) << c.why;

    struct CursorCase {
        UINT hit;
        LPCSTR cursor;
    } cursors[] = {{HTLEFT, IDC_SIZEWE},      {HTBOTTOM, IDC_SIZENS},       {HTTOPLEFT, IDC_SIZENWSE},
                   {HTBOTTOMLEFT, IDC_SIZENESW}, {HTBOTTOMRIGHT, IDC_SIZENWSE}, {HTTOP, IDC_SIZENS}};
    for (const auto& c : cursors) {
        // WM_SETCURSOR carries the window in wParam, and the hit code with the mouse message in
        // lParam. The hit code is given directly, so the pointer needn't be moved. A true result
        // means the frame set the cursor and default handling stops.
        EXPECT_TRUE(mini->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(mini->GetSafeHwnd()),
                                      MAKELPARAM(c.hit, WM_MOUSEMOVE)));
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, c.cursor)) << "hit " << c.hit;
    }
}

// While toolbars are being customised a floating frame that holds no
// toolbar is out of reach: every point of it is nowhere.
TEST_F(FrameTest, CustomisingToolbarsPutsAFrameWithoutAToolbarOutOfReach)
{
    Pane* pane = MakePane("Outputs", 303, CSize(200, 200), kBarAlignRight);
    ASSERT_TRUE(pane->FloatBar(CRect(200, 100, 400, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // Customise mode is static and so outlives this test. The destructor turns it off however the
    // test ends, so later tests don't find their frames out of reach.
    struct CustomizeOffAfter {
        ~CustomizeOffAfter() { KTToolBarClass::SetCustomizeMode(FALSE); }
    } restore;
    // One point in the client area and one on the left border: the mode has to cover the borders
    // too, or the frame could still be sized while customising.
    const CPoint inside(300, 200), border(201, 200);
    EXPECT_EQ(mini->HitTest(inside, FALSE), HTCLIENT);
    KTToolBarClass::SetCustomizeMode(TRUE);
    EXPECT_EQ(mini->HitTest(inside, FALSE), HTNOWHERE);
    EXPECT_EQ(mini->HitTest(border, FALSE), HTNOWHERE);
    KTToolBarClass::SetCustomizeMode(FALSE);
    EXPECT_EQ(mini->HitTest(border, FALSE), HTLEFT);
}

// A frame around a toolbar is sized by its bar, not by the rectangle asked for, and its borders
// are 3 pixels wide where a pane's frame has 4.
TEST_F(FrameTest, AToolbarFrameFitsItsBarWithThinBordersAndNoCorners)
{
    FixedBar* bar = MakeBar(frame, 120, 79, 18);
    frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    ASSERT_TRUE(bar->FloatBar(CRect(100, 200, 150, 230), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->HoldsToolBar());
    // This is the bar's own size for a horizontal layout without stretching. The client area must
    // equal it although the bar was floated into a rectangle of 50 by 30.
    const CSize content = bar->CalcFixedLayout(FALSE, TRUE);
    CRect client;
    mini->GetClientRect(client);
    EXPECT_EQ(client.Size(), content) << "SizeToContent";
    const CRect window = WindowRect(mini);
    // The 6 is a 3-pixel border on both sides. The height below adds the caption to the same 6.
    EXPECT_EQ(window.Width(), content.cx + 6);
    EXPECT_EQ(window.Height(), content.cy + 6 + mini->GetCaptionHeight());
    // Without corner zones, a point where two borders meet gives one plain side. These three
    // points show the precedence: top before left, left before bottom, bottom before right.
    EXPECT_EQ(mini->HitTest(CPoint(window.left + 1, window.top + 1), FALSE), HTTOP);
    EXPECT_EQ(mini->HitTest(CPoint(window.left + 1, window.bottom - 2), FALSE), HTLEFT);
    EXPECT_EQ(mini->HitTest(CPoint(window.right - 1, window.bottom - 1), FALSE), HTBOTTOM);
    EXPECT_EQ(mini->FindButton(kCaptionMaximize), nullptr);
}

TEST_F(FrameTest, TheMinimumTrackSizeCoversCaptionBordersAndTheBarsMinimum)
{
    Pane* pane = MakePane("Inputs", 303, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const int caption = mini->GetCaptionHeight();
    struct Case {
        CSize minimum;
        CSize track;
    } cases[] = {
        {CSize(0, 0), CSize(caption + 15, caption + 15)},
        {CSize(120, 80), CSize(8 + 120, caption + 80 + 8)},
    };
    for (const auto& c : cases) {
        pane->SetMinSize(c.minimum);
        // The structure starts zeroed, so a non-zero track size can only have been put there by
        // the frame's handler.
        MINMAXINFO info{};
        mini->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, c.track.cx);
        EXPECT_EQ(info.ptMinTrackSize.y, c.track.cy);
    }
}

TEST_F(FrameTest, MaximiseFillsTheWorkAreaAndRestoreComesBack)
{
    // The option is set before the pane floats, so the new frame comes up with a maximise button.
    // With the frame options off it has only the close button.
    frame->dockManager.m_bFloatingPanesMaximize = TRUE;
    Pane* pane = MakePane("Inputs", 304, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(mini->FindButton(kCaptionMaximize), nullptr);
    ClickButton(mini, kCaptionMaximize);
    EXPECT_TRUE(mini->IsMaximized());
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(Describe(WindowRect(mini)), Describe(work));
    CRect client;
    mini->GetClientRect(client);
    // If the 4-pixel borders were still there, the client area would be 8 pixels lower than this.
    EXPECT_EQ(client.Height(), work.Height() - mini->GetCaptionHeight()) << "no border while maximised";
    // While the frame is maximised, the button is looked up under the restore code. After
    // restoring, it is found as the maximise button again, and the frame returns to the rectangle
    // it had before.
    ClickButton(mini, kCaptionRestore);
    EXPECT_FALSE(mini->IsMaximized());
    EXPECT_EQ(Describe(WindowRect(mini)), "(300,100,500,300)");
    EXPECT_NE(mini->FindButton(kCaptionMaximize), nullptr);
}

TEST_F(FrameTest, AnAutoRollUpFrameRollsUpToItsCaptionUnlessPinned)
{
    Pane* pane = MakePane("Inputs", 305, CSize(200, 200), kBarAlignLeft);
    // The style is set while the pane is still docked, so the floating frame is created with
    // roll-up and its pin button.
    pane->SetBarStyle(pane->GetBarStyle() | kBarAutoRollUp);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(mini->FindButton(kCaptionPin), nullptr) << "roll-up brings the pin button";
    CRect client;
    mini->GetClientRect(client);
    // The frame is 200 pixels high, so taking away the client height leaves the caption and
    // borders, which is what must remain once it is rolled up.
    const int rolled = 200 - client.Height();

    // The point (50,400) is outside the frame, which covers (300,100) to (500,300). The wait then
    // gives the frame time to notice that the pointer is away.
    marlevo::user::InjectMouseMove({50, 400});
    Wait(260);
    EXPECT_TRUE(mini->IsRolledUp());
    EXPECT_EQ(WindowRect(mini).Height(), rolled);
    // Only 5 pixels below the frame's top, this point is still over the frame when it is rolled
    // up. A point further down would miss the short window and not unroll it.
    marlevo::user::InjectMouseMove({400, 105});
    Wait(260);
    EXPECT_FALSE(mini->IsRolledUp());
    EXPECT_EQ(Describe(WindowRect(mini)), "(300,100,500,300)");

    ClickButton(mini, kCaptionPin);
    EXPECT_TRUE(mini->IsPinned());
    marlevo::user::InjectMouseMove({50, 400});
    // More than twice the wait that was enough to roll the frame up before, so staying open is due
    // to the pin and not to too short a wait.
    Wait(600);
    EXPECT_FALSE(mini->IsRolledUp()) << "a pinned frame stays";
}

TEST_F(FrameTest, TheCloseButtonAsksTheFrameAndHidesFrameAndPane)
{
    Pane* pane = MakePane("Log", 306, CSize(200, 150), kBarAlignBottom);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The main frame is asked before anything is hidden. A vetoed request still counts, so
    // closeRequests is 1 after the first click and 2 after the second.
    frame->vetoClose = TRUE;
    ClickButton(mini, kCaptionCloseFrame);
    EXPECT_EQ(frame->closeRequests, 1);
    EXPECT_TRUE(mini->IsWindowVisible()) << "vetoed";
    frame->vetoClose = FALSE;
    ClickButton(mini, kCaptionCloseFrame);
    EXPECT_EQ(frame->closeRequests, 2);
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(mini->GetSafeHwnd())) << "closing hides, it does not destroy";
}

TEST_F(FrameTest, ThePositionMenuOfAFloatingPaneDocksItBackOrClosesItsFrame)
{
    MenuUser user;
    Pane* pane = MakePane("Inputs", 309, CSize(200, 200), kBarAlignLeft);
    // The docked rectangle is kept before floating, so the end of the test can check that the pane
    // comes back to the same place and size, not just to the same side.
    const CRect docked = RectInParent(*pane);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    user.answer = kPositionHide;
    // The user is armed before the call because ShowPositionMenu doesn't return until the menu is
    // done. No click comes in between here, so the answer needn't wait for the menu to come up.
    user.Arm();
    EXPECT_TRUE(pane->ShowPositionMenu(CPoint(310, 110)));
    EXPECT_FALSE(mini->IsWindowVisible()) << "hiding a floating pane closes its frame";
    EXPECT_EQ(frame->closeRequests, 1);
    // Hiding left both windows in existence but invisible, so the frame and the pane are shown
    // again before the second choice is tried on them.
    mini->ShowWindow(SW_SHOWNA);
    pane->ShowWindow(SW_SHOWNA);
    user.answer = kPositionDocking;
    user.Arm();
    EXPECT_TRUE(pane->ShowPositionMenu(CPoint(310, 110)));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(Describe(RectInParent(*pane)), Describe(docked));
}

// Menus tracked while the user stands by: the user acts once the menu is
// up, inside its loop (a step posted before the click would run ahead of
// the click's input and find no menu).
class ArmingMenus : public CKTContextMenuManager {
public:
    explicit ArmingMenus(MenuUser& user) : m_user(user) {}
    UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign) override
    {
        // Arming here, just before the base class call that runs the menu loop, means that the
        // click has already been used up when the user's answer arrives.
        m_user.Arm();
        return CKTContextMenuManager::TrackPopupMenu(menu, x, y, owner, rightAlign);
    }

private:
    // Held by reference, so the MenuUser has to outlive this manager. The test declares the user
    // first, and it is therefore destroyed last.
    MenuUser& m_user;
};

TEST_F(FrameTest, ThePositionMenuButtonShowsTheMenuAndRunsItsChoice)
{
    frame->dockManager.m_bFloatingPositionMenu = TRUE;
    MenuUser user;
    // The object isn't passed to anyone: constructing it has to be enough for the button's menu to
    // go through its TrackPopupMenu.
    ArmingMenus menus(user);
    Pane* pane = MakePane("Inputs", 312, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The cast gives null both when there is no such button and when it is of another class, so
    // the one assertion below covers both.
    auto* button = dynamic_cast<CKTCaptionMenuButton*>(mini->FindButton(kCaptionMiniFrameMenu));
    ASSERT_NE(button, nullptr) << "button 25 is a caption menu button";

    user.answer = 0;  // dismissed
    ClickButton(mini, kCaptionMiniFrameMenu);
    EXPECT_EQ(user.calls, 1);
    EXPECT_EQ(button->GetChosenCommand(), 0);
    EXPECT_FALSE(pane->IsDocked());
    EXPECT_FALSE(button->m_bPushed) << "normal again after the menu";

    // The frame reads the choice back and runs it: docking the pane ends the
    // frame with its button.
    user.answer = kPositionDocking;
    // The handle is saved before the click because docking the pane ends the frame. After that
    // neither mini nor button may be used, and only the handle can still be asked about.
    const HWND miniWindow = mini->GetSafeHwnd();
    ClickButton(mini, kCaptionMiniFrameMenu);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(user.calls, 2);
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_FALSE(::IsWindow(miniWindow));
}

TEST_F(FrameTest, TheApplicationsPanesAsAWindowTreeBeforeAndAfterOneFloats)
{
    // The three panes share a client area of 640 by 480: 200 wide at the left and at the right,
    // and 150 high at the bottom between them.
    Pane* inputs = MakePane("Inputs", 311, CSize(200, 200), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 312, CSize(200, 200), kBarAlignRight);
    Pane* log = MakePane("Log", 313, CSize(150, 150), kBarAlignBottom);
    marlevo::testkit::PumpUntilIdle();
    // Slider ids come from a process-wide counter.
    const std::string s1 = "DAVISlider id=" + std::to_string(inputs->GetDefaultSlider()->GetDlgCtrlID());
    const std::string s2 = "DAVISlider id=" + std::to_string(outputs->GetDefaultSlider()->GetDlgCtrlID());
    const std::string s3 = "DAVISlider id=" + std::to_string(log->GetDefaultSlider()->GetDlgCtrlID());
    // The dock bars hold no bars in this test, so they are hidden with no thickness along their
    // sides. The same text serves for the trees before and after floating.
    const char* sides =
        "DAVIDockBar id=59419 (0,0,640,0) hidden\n"
        "DAVIDockBar id=59422 (0,480,640,480) hidden\n"
        "DAVIDockBar id=59420 (0,0,0,480) hidden\n"
        "DAVIDockBar id=59421 (640,0,640,480) hidden\n";
    // Each slider is 6 pixels thick, on the inner side of its pane. The left group ends at 200 + 6
    // = 206 and the right one starts at 640 - 200 - 6 = 434, so the log pane spans 206 to 434. It
    // starts at 480 - 150 = 330, with its slider from 324.
    EXPECT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()),
              std::string(sides) +
                  "DAVIControlBar id=311 (0,0,200,480) shown\n" +
                  s1 + " (200,0,206,480) shown\n" +
                  "DAVIControlBar id=312 (440,0,640,480) shown\n" +
                  s2 + " (434,0,440,480) shown\n" +
                  "DAVIControlBar id=313 (206,330,434,480) shown\n" +
                  s3 + " (206,324,434,330) shown\n");
    ASSERT_TRUE(log->FloatBar(CRect(200, 150, 400, 300), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    // The log pane is the floating frame's now; its group's slider hides
    // where it stood, between the side groups, and the client area takes
    // the height it left.
    EXPECT_EQ(marlevo::testkit::DumpWindowTree(frame->GetSafeHwnd()),
              std::string(sides) +
                  "DAVIControlBar id=311 (0,0,200,480) shown\n" +
                  s1 + " (200,0,206,480) shown\n" +
                  "DAVIControlBar id=312 (440,0,640,480) shown\n" +
                  s2 + " (434,0,440,480) shown\n" +
                  s3 + " (206,324,434,330) hidden\n");
    // The pane is now a child of the floating frame and its place is given in that frame's client
    // area: 200 - 8 = 192 wide, and 150 less the borders and the caption high.
    EXPECT_EQ(marlevo::testkit::DumpWindowTree(log->GetParentMiniFrame()->GetSafeHwnd()),
              "DAVIControlBar id=313 (0,0,192," + std::to_string(150 - 8 - log->GetParentMiniFrame()->GetCaptionHeight()) +
                  ") shown\n");
}

// A bar that notes the floating frame letting it go.
class NotedBar : public FixedBar {
public:
    NotedBar() : FixedBar(120, 24) {}
    // Keeps only the address of the frame, for comparison. The frame may be gone by the time the
    // test looks at it, so the pointer must not be followed.
    void OnRemoveFromMiniFrame(CKTMiniFrameWnd* mini) override { released = mini; }
    CKTMiniFrameWnd* released = nullptr;
};

// Docked to its frame the bar takes the first dock bar that takes it; a
// floating frame tells the bar it lets it go; the bar's text font is its
// own while it has one, else the regular font.
TEST_F(FrameTest, ABarDocksToItsFrameAndLearnsWhenItsFloatingFrameLetsItGo)
{
    auto* bar = new NotedBar;
    ASSERT_TRUE(bar->Make(frame, 350));
    bar->EnableDocking(kBarAlignAny);
    bar->DockToFrame(TRUE);
    ASSERT_NE(bar->GetParentDockBar(), nullptr);
    EXPECT_EQ(bar->GetParentDockBar()->GetDockBarID(), 0xE81Bu) << "the top dock bar comes first";
    ASSERT_TRUE(bar->FloatBar(CRect(200, 200, 320, 224), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // Going from docked to floating must not report a release: nothing may be noted until the bar
    // leaves the floating frame.
    EXPECT_EQ(bar->released, nullptr);
    bar->DockToFrame(FALSE);
    EXPECT_EQ(bar->released, mini);
    EXPECT_FALSE(bar->IsFloating());
    ASSERT_NE(bar->GetParentDockBar(), nullptr);

    CClientDC dc(bar);
    bar->SelectBarFont(&dc);
    // GetCurrentObject reads the font selected in the device context without changing it, so it
    // shows what SelectBarFont really put there.
    EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), globalData.fontRegular.GetSafeHandle());
    CFont own;
    ASSERT_TRUE(own.CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Sans"));
    bar->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(own.GetSafeHandle()), FALSE);
    CFont* before = bar->SelectBarFont(&dc);
    EXPECT_EQ(before->GetSafeHandle(), globalData.fontRegular.GetSafeHandle()) << "the font selected before";
    EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), own.GetSafeHandle());
    // Selects the earlier font back, so that the test's own font isn't still in use by the device
    // context when it is destroyed.
    dc.SelectObject(before);
    // Takes the font away from the bar before the local CFont goes out of scope. The bar would
    // otherwise be left with the handle of a deleted font.
    bar->SendMessage(WM_SETFONT, 0, FALSE);
    bar->DestroyWindow();
}

// The Window Position menu's Hide of a plain bar closes the floating frame
// it is alone in; a docked bar has no frame to close.
TEST_F(FrameTest, HideClosesTheFloatingFrameOfAPlainBar)
{
    FixedBar* bar = MakeBar(frame, 351, 60, 20);
    bar->DockToFrame(TRUE);
    ASSERT_FALSE(bar->IsFloating());
    // The qualified name calls CKTControlBar's version directly, even if a derived class overrides
    // it, as it is the plain bar's behaviour that is tested.
    bar->CKTControlBar::OnHideCommand();
    EXPECT_TRUE(bar->IsWindowVisible()) << "docked: nothing to close";
    ASSERT_TRUE(bar->FloatBar(CRect(200, 200, 320, 224), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(mini->IsWindowVisible());
    bar->CKTControlBar::OnHideCommand();
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_FALSE(bar->IsWindowVisible());
}

// Margins given as a rectangle are the same four margins.
TEST_F(FrameTest, MarginsFromARectangleAreItsFourSides)
{
    FixedBar* byRect = MakeBar(frame, 352, 60, 20);
    FixedBar* bySides = MakeBar(frame, 353, 60, 20);
    // Four different values, so that two sides exchanged on the way from the rectangle to the
    // margins would show up as different inner rectangles.
    byRect->SetMarginsFromRect(CRect(3, 4, 5, 7), TRUE);
    bySides->SetMargins(3, 4, 5, 7, TRUE);
    for (BOOL horizontal : {TRUE, FALSE}) {
        // CalcInnerRect changes the rectangle it is given, so both bars start from a fresh copy
        // for each orientation.
        CRect a(0, 0, 200, 100), b(0, 0, 200, 100);
        byRect->CalcInnerRect(a, horizontal);
        bySides->CalcInnerRect(b, horizontal);
        EXPECT_EQ(a, b) << horizontal;
    }
    CRect inner(0, 0, 200, 100);
    byRect->SetMarginsFromRect(CRect(0, 0, 0, 0), FALSE);
    // The gripper and the borders take room of their own. With their bits cleared as well as the
    // margins, nothing is left to shrink the rectangle.
    byRect->SetBarStyle(byRect->GetBarStyle() & ~(kBarGripper | kBarBorderAny));
    byRect->CalcInnerRect(inner, TRUE);
    EXPECT_EQ(inner, CRect(0, 0, 200, 100)) << "no margins, no gripper, no borders";
}

TEST_F(FrameTest, ALastBarRemovedLeavesTheFrameUntilThePostedCheck)
{
    Pane* pane = MakePane("Log", 307, CSize(200, 150), kBarAlignBottom);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const HWND window = mini->GetSafeHwnd();
    // Removing the last bar doesn't destroy the frame at once: a check is posted that looks again
    // later. This lets a bar be taken out and put back, as here, without losing the frame.
    mini->RemoveControlBar(pane, FALSE, FALSE);
    EXPECT_TRUE(::IsWindow(window));
    mini->AddControlBar(pane);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(window)) << "a bar came back in between";
    // The same removal, but with no bar put back before the pump. The posted check now finds the
    // frame empty and destroys it, and it also leaves the dock manager's list.
    mini->RemoveControlBar(pane, FALSE, FALSE);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(frame->dockManager.MiniFrames().empty());
}

TEST_F(FrameTest, TheDockManagerFindsAFloatingBarByIdAndUnderThePoint)
{
    // The pane's id is also the id of a view command, which is what lets the WM_COMMAND messages
    // at the end of the test switch it on and off.
    Pane* pane = MakePane("Output", ID_VIEW_TOOLBAR, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    marlevo::testkit::PumpUntilIdle();
    CKTDockManager& manager = frame->dockManager;
    EXPECT_EQ(manager.FindBarByID(ID_VIEW_TOOLBAR), nullptr) << "the docked bars only";
    EXPECT_EQ(manager.FindBarByID(ID_VIEW_TOOLBAR, TRUE), pane) << "floating bars included";
    EXPECT_EQ(frame->FindBarById(ID_VIEW_TOOLBAR), pane) << "the frame looks everywhere";

    const CPoint inside = WindowRect(pane).CenterPoint();
    EXPECT_EQ(manager.ControlBarFromPoint(inside, 0, TRUE), pane) << "the floating frame is asked first";
    EXPECT_EQ(manager.ControlBarFromPoint(inside, 0, TRUE, nullptr, TRUE), pane) << "it shows";
    EXPECT_EQ(manager.ControlBarFromPoint(inside, 0, TRUE, RUNTIME_CLASS(CKTDockBar)), nullptr) << "not of the class";
    // Passing the pane as the bar to ignore leaves open what is found instead, whether another bar
    // or nothing, so the check is only that it isn't this pane.
    EXPECT_NE(manager.ControlBarFromPoint(inside, 0, TRUE, nullptr, FALSE, pane), pane)
        << "the ignored bar's own frame is passed over";

    // The frame's view command hides and shows the floating bar.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(pane->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(pane->IsWindowVisible());
}

TEST_F(FrameTest, SizingAFloatingToolbarsFrameSnapsToTheToolbarsLayout)
{
    // The test owns the toolbar, so the floating frame is destroyed at the end of the test, while
    // the bar still exists.
    auto bar = std::make_unique<CKTToolBar>();
    ASSERT_TRUE(bar->CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    const UINT ids[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006};
    ASSERT_TRUE(bar->SetButtonsFromIds(ids, 6));
    bar->SetControlBarStyle(kBarCanFloat);
    bar->EnableDocking(kBarAlignAny);
    frame->dockManager.DockBarAt(bar.get(), AFX_IDW_DOCKBAR_TOP, nullptr);
    ASSERT_TRUE(bar->FloatBar(CRect(100, 100, 400, 150), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = bar->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const CRect before = WindowRect(mini);

    // A pixel narrower still holds every button of the row: the frame keeps its size.
    CRect nudged = before;
    nudged.right -= 1;
    // WM_SIZING passes the proposed window rectangle in screen coordinates, and the frame answers
    // by changing it in place. The window itself isn't resized here, so each case can start again
    // from the same rectangle.
    mini->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&nudged));
    EXPECT_EQ(nudged, before);

    // Half as wide: the buttons wrap into more rows; the frame takes the toolbar's width.
    CRect halved = before;
    halved.right = before.left + before.Width() / 2;
    mini->SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&halved));
    EXPECT_EQ(halved.left, before.left) << "the left edge stays";
    EXPECT_EQ(halved.top, before.top) << "the top edge stays";
    EXPECT_LE(halved.Width(), before.Width() / 2) << "no wider than asked";
    // If a row is six buttons of width b plus edges e, half the frame is 3b + e/2. Three buttons
    // need 3b + e, which doesn't fit, so the frame must drop to two a row, and the width falls
    // well below the half asked for.
    EXPECT_LT(halved.Width(), before.Width() / 2 - bar->ButtonWidth() / 2) << "snapped to fewer buttons a row";
    EXPECT_GT(halved.Height(), before.Height()) << "more rows";
    mini->DestroyWindow();
}

// A look whose caption buttons are larger and whose captions are upper case;
// it records the caption text it is asked to draw.
class RoomyCaptionLook : public CKTVisualManager {
public:
    // The two values are added to a button's width and height. They differ so that the test can
    // tell that the caption grows by the 6 of the height and not by the 4.
    CSize GetCaptionButtonExtraSize() override { return CSize(4, 6); }
    BOOL IsCaptionTextUppercase(CWnd*) override { return TRUE; }
    // Notes the text before the base class draws it. The upper-case form has to be made by the
    // caller, since this method passes on just what it was given.
    void DrawDockingCaptionText(CDC* dc, CWnd* pane, const CString& text, CRect rect) override
    {
        drawn = text;
        CKTVisualManager::DrawDockingCaptionText(dc, pane, text, rect);
    }
    CString drawn;
};

TEST_F(FrameTest, TheLooksCaptionButtonExtraSizeGrowsButtonsAndTheFloatingCaption)
{
    Pane* pane = MakePane("Inputs", 304, CSize(200, 200), kBarAlignLeft);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    // The button and caption sizes are measured under the base look first, so the checks below
    // compare growth and don't rely on fixed sizes.
    const CSize button = CKTCaptionButton::CalcSize(mini);
    const int caption = mini->GetCaptionHeight();

    CKTVisualManager::DestroyCurrent();
    // Creating the look is enough to make it the current one, as nothing else here installs it.
    // DestroyCurrent at the end removes it again, so the pointer isn't used after that.
    auto* look = new RoomyCaptionLook;
    // The frame keeps its caption height, so it has to be calculated again after the change of
    // look. The button size needs no such step, as CalcSize works it out on each call.
    mini->CalcCaptionHeight();
    EXPECT_EQ(CKTCaptionButton::CalcSize(mini), button + CSize(4, 6));
    EXPECT_EQ(mini->GetCaptionHeight(), caption + 6) << "the caption grows by the extra height";
    // A window device context covers the whole window, caption and border included, where a client
    // one would not. Drawing straight into it runs the look's caption text method at once, without
    // waiting for a paint message.
    CWindowDC dc(mini);
    mini->DrawNonClient(&dc);
    EXPECT_EQ(look->drawn, "INPUTS") << "the look asks for upper-case captions";
    CKTVisualManager::DestroyCurrent();
}

}  // namespace
}  // namespace dockingtest

// Auto-hide on the virtual clock: a pane leaves its place for a button on
// the strip at its side, slides out after the cursor rested on the button
// and slides back in once nothing keeps it out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/core/KTDockingQueries.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/controls/KTInplaceToolTipCtrl.h"

namespace dockingtest {
namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// A pane whose group slider cannot be made once it is docked.
class NoSliderPane : public Pane {
public:
    // Stays FALSE while the pane is first docked, so its group slider is made as usual; a test
    // sets it to TRUE only before asking for auto-hide, so that just the later creation answers
    // null.
    BOOL failSlider = FALSE;

protected:
    CKTSlider* CreateDefaultSlider(DWORD alignment) override
    {
        return failSlider ? nullptr : Pane::CreateDefaultSlider(alignment);
    }
};

// Fixture for the auto-hide tests. It turns auto-hide on for the frame's sides, keeps the popup
// menu query across each test, and offers helpers that drive the mouse and the virtual clock so
// that a slide can be followed tick by tick.
class AutoHideTest : public FloatingTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next lines already use the frame. No click mode
        // is asked for here, so panes react to a resting cursor; the click test enables the sides
        // a second time with TRUE.
        FloatingTest::SetUp();
        ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
        savedQuery = KTGetActivePopupMenuQuery();
    }
    void TearDown() override
    {
        // The query is set through a free function and outlives the fixture object, so a test that
        // replaced it, even one that stopped halfway, must not leave its own query to the next
        // test.
        KTSetActivePopupMenuQuery(savedQuery);
        FloatingTest::TearDown();
    }
    // The 1 ms slide timer ticks at the timers' shortest period (10 ms):
    // the clock runs tick by tick until the pane's slide ends (at most
    // `limit` ticks); answers the ticks taken.
    static int RunSlide(CKTDockingControlBar* pane, int limit = 100)
    {
        // A pane that is not sliding answers 0 and the clock stays where it is. Twelve steps take
        // 120 ms of virtual time. An answer equal to the limit means the loop gave up or ended
        // just there, so callers check the pane's state afterwards.
        int steps = 0;
        while (pane->IsSliding() && steps < limit) {
            HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
            PumpUntilIdle();
            ++steps;
        }
        return steps;
    }
    static CRect StripDockBarRect(CKTDockingControlBar* pane)
    {
        // Measures the dock bar that holds the strip, not the strip bar itself, since panes come
        // to rest against the dock bar's edge. Without a strip the answer is an empty rectangle at
        // the origin.
        CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
        return strip != nullptr && strip->GetAutoHideDockBar() != nullptr ? WindowRect(strip->GetAutoHideDockBar())
                                                                          : CRect();
    }
    static CPoint ButtonCentre(CKTDockingControlBar* pane)
    {
        // The button's rectangle is in the strip's client coordinates while injected mouse moves
        // take screen points, hence the conversion. The pane must be auto-hidden already: neither
        // the strip nor the button is checked for null.
        CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
        CRect rect = pane->GetAutoHideButton()->GetRect();
        strip->ClientToScreen(rect);
        return rect.CenterPoint();
    }
    static void MoveTo(CPoint point)
    {
        marlevo::user::InjectMouseMove(point);
        PumpUntilIdle();
    }
    // Auto-hidden at once, then slid out by resting on its button.
    void SlideOutByHover(CKTDockingControlBar* pane)
    {
        // The wait is 10 ms longer than the 400 ms a cursor has to rest on the button, so the
        // slide is under way when RunSlide starts to count. The cursor stays on the button
        // afterwards, which in turn keeps the pane out.
        MoveTo(ButtonCentre(pane));
        Wait(410);
        RunSlide(pane);
    }
    Pane* AutoHiddenPane(const char* caption, UINT id, DWORD side, CSize size = CSize(240, 200))
    {
        Pane* pane = MakePane(caption, id, size, side);
        // An EXPECT, because the fatal ASSERT macros need a function that returns void. The last
        // FALSE asks for no animation, so the pane is hidden at once and no slide is pending when
        // the test goes on.
        EXPECT_NE(pane->SetAutoHideMode(TRUE, side, nullptr, FALSE), nullptr);
        return pane;
    }

    // The query found in SetUp, put back in TearDown.
    KTActivePopupMenuQuery savedQuery = nullptr;
};

// A child window that notes the lParam of each probe message it gets.
class ProbeChild : public CWnd {
public:
    // Lies in the WM_USER range, so it does not collide with the system's own window messages.
    static constexpr UINT kProbe = WM_USER + 0x177;
    std::vector<LPARAM> seen;
    BOOL Make(CWnd* parent)
    {
        // A plain visible static control of 4 by 4 pixels; it only has to exist as a child window
        // of the bar so that messages passed down to children can reach it.
        return CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 4, 4), parent, 77);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class handles it, one entry per delivery, so a message sent twice
        // would show as two entries.
        if (message == kProbe) seen.push_back(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The dock manager's message for every bar: listed bars and auto-hidden
// panes get it themselves with 0, their windows with the caller's value;
// floating frames hidden on request come back, and only those.
TEST_F(AutoHideTest, TheManagerReachesEveryBarAndHidesFloatingFramesOnRequest)
{
    // One probe sits in an auto-hidden pane and the other in a bar from the manager's list, so
    // both routes of the broadcast are covered by a single call.
    Pane* hidden = MakePane("Alarms", 340, CSize(160, 200), kBarAlignLeft);
    ASSERT_NE(hidden->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    ProbeChild inHidden;
    ASSERT_TRUE(inHidden.Make(hidden));
    CKTBaseControlBar* listed = frame->dockManager.Bars().front();
    ProbeChild inListed;
    ASSERT_TRUE(inListed.Make(listed));
    EXPECT_TRUE(frame->dockManager.BroadcastToBars(ProbeChild::kProbe, 0, 42));
    // Comparing the whole vector with a single 42 checks three things at once: the message
    // arrived, it arrived only once, and it carried the caller's value instead of the 0 that the
    // bars themselves get.
    EXPECT_EQ(inHidden.seen, std::vector<LPARAM>{42});
    EXPECT_EQ(inListed.seen, std::vector<LPARAM>{42});
    // The probes are local objects, so their windows are destroyed here while the parent bars
    // still exist.
    inHidden.DestroyWindow();
    inListed.DestroyWindow();

    Pane* shown = MakePane("Inputs", 341, CSize(160, 200), kBarAlignRight);
    Pane* closed = MakePane("Outputs", 342, CSize(160, 200), kBarAlignRight);
    ASSERT_TRUE(shown->FloatBar(CRect(100, 100, 260, 300), kDockShow, TRUE));
    ASSERT_TRUE(closed->FloatBar(CRect(300, 100, 460, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* shownFrame = shown->GetParentMiniFrame();
    CKTMiniFrameWnd* closedFrame = closed->GetParentMiniFrame();
    ASSERT_TRUE(shownFrame != nullptr && closedFrame != nullptr);
    // Hidden by hand before the manager hides anything, so the manager finds only the other frame
    // visible. That difference decides which frame may come back on the show request.
    closedFrame->ShowWindow(SW_HIDE);
    frame->dockManager.ShowFloatingFrames(FALSE);
    EXPECT_FALSE(shownFrame->IsWindowVisible());
    frame->dockManager.ShowFloatingFrames(TRUE);
    EXPECT_TRUE(shownFrame->IsWindowVisible());
    EXPECT_FALSE(closedFrame->IsWindowVisible()) << "a frame hidden before stays hidden";
    frame->dockManager.ShowFloatingFrames(TRUE);
    EXPECT_FALSE(closedFrame->IsWindowVisible()) << "a second show remembers nothing";
}

TEST_F(AutoHideTest, ThePinSlidesThePaneInAndLeavesAButtonOnTheStrip)
{
    Pane* pane = MakePane("Inputs", 600, CSize(240, 200), kBarAlignLeft);
    const int width = WindowRect(pane).Width();
    // With a width divisible by 12 the slide splits into equal steps without a remainder: a pane
    // 240 pixels wide moves 20 pixels a tick and is done after exactly 12 ticks. Any other width
    // would make the count below unreliable.
    ASSERT_EQ(width % 12, 0) << "a pane of whole steps";
    CKTCaptionButton* pin = pane->FindCaptionButton(kCaptionPin);
    ASSERT_NE(pin, nullptr);
    CRect rect;
    pin->GetRect(rect);
    // The pin's rectangle is relative to the pane's window, so it is shifted by the window's top
    // left corner to get the screen point for the click.
    rect.OffsetRect(WindowRect(pane).TopLeft());
    MoveTo(rect.CenterPoint());
    marlevo::testkit::ClickAt(rect.CenterPoint());
    PumpUntilIdle();

    ASSERT_TRUE(pane->IsAutoHideMode());
    EXPECT_TRUE(pane->IsSliding()) << "animated";
    EXPECT_TRUE(pane->IsWindowVisible()) << "visible while it slides in";
    EXPECT_EQ(RunSlide(pane), 12) << "twelve steps of one twelfth";
    EXPECT_FALSE(pane->IsWindowVisible());
    CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->IsWindowVisible());
    ASSERT_EQ(strip->Buttons().size(), 1u);
    EXPECT_EQ(strip->Buttons().front()->GetAutoHideWindow(), pane);
    const CRect dockBar = StripDockBarRect(pane);
    EXPECT_GT(dockBar.Width(), 0) << "the left strip takes room";
    EXPECT_LE(WindowRect(pane).right, dockBar.right) << "behind the strip";
    // The focus ends up at the frame, so keyboard input does not stay with a pane that is now
    // hidden.
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd());
    EXPECT_EQ(frame->dockManager.FindBarByID(600), pane) << "found among the auto-hidden panes";
}

TEST_F(AutoHideTest, RestingOnTheButtonSlidesThePaneOutFlushWithTheStrip)
{
    Pane* pane = AutoHiddenPane("Inputs", 601, kBarAlignLeft);
    ASSERT_FALSE(pane->IsWindowVisible()) << "without animation it hides at once";
    MoveTo(ButtonCentre(pane));
    // The two waits bracket the delay: at 390 ms nothing has started, and 10 ms more, one shortest
    // timer period, reach the 400 ms at which the slide begins.
    Wait(390);
    EXPECT_FALSE(pane->IsSliding()) << "not before 400 ms";
    Wait(10);
    ASSERT_TRUE(pane->IsSliding());
    // The pane starts behind the strip with its slider: more than the
    // pane's width to go, so the last step overshoots and is pulled back.
    const int step = WindowRect(pane).Width() / 12;
    // The list begins with the position before the first tick, so 14 entries stand for 13 steps.
    // For a pane 240 wide, 12 steps of 20 cover its own width and a shorter 13th covers the
    // slider's width.
    std::vector<int> lefts{WindowRect(pane).left};
    while (pane->IsSliding() && lefts.size() < 100) {
        HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
        PumpUntilIdle();
        lefts.push_back(WindowRect(pane).left);
    }
    ASSERT_EQ(lefts.size(), 14u) << "13 steps";
    // The loop leaves out the last difference, since only the steps before it are whole ones; the
    // check after it takes the last one, which must be shorter.
    for (size_t i = 1; i + 1 < lefts.size(); ++i) EXPECT_EQ(lefts[i] - lefts[i - 1], step) << i;
    EXPECT_LT(lefts.back() - lefts[lefts.size() - 2], step) << "the overshoot pulled back";
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(WindowRect(pane).left, StripDockBarRect(pane).right) << "flush with the strip";
    EXPECT_EQ(WindowRect(pane->GetDefaultSlider()).left, WindowRect(pane).right) << "the slider follows";
}

TEST_F(AutoHideTest, PanesSlideOutFlushAtEverySide)
{
    // Each side brings its own test for flushness, because the edges that meet differ: a left
    // pane's left edge touches the strip's right edge, a top pane's top edge the strip's bottom.
    struct Case {
        DWORD side;
        bool (*flush)(const CRect& pane, const CRect& strip);
    } cases[] = {
        {kBarAlignLeft, [](const CRect& p, const CRect& s) { return p.left == s.right; }},
        {kBarAlignRight, [](const CRect& p, const CRect& s) { return p.right == s.left; }},
        {kBarAlignTop, [](const CRect& p, const CRect& s) { return p.top == s.bottom; }},
        {kBarAlignBottom, [](const CRect& p, const CRect& s) { return p.bottom == s.top; }},
    };
    UINT id = 610;
    for (const auto& c : cases) {
        Pane* pane = AutoHiddenPane("Outputs", id++, c.side, CSize(150, 120));
        SlideOutByHover(pane);
        EXPECT_TRUE(pane->IsWindowVisible()) << c.side;
        EXPECT_TRUE(c.flush(WindowRect(pane), StripDockBarRect(pane)))
            << c.side << " pane " << Describe(WindowRect(pane)) << " strip " << Describe(StripDockBarRect(pane));
        // Destroyed before the next side's turn, so that one pane's strip and slider do not take
        // part in the next layout and a pane still out does not have to slide in first.
        pane->DestroyWindow();
        PumpUntilIdle();
    }
}

// The strip as a right-to-left frame's side panes slide against it: mirrored
// across the frame's client area (top and bottom strips stay as they are).
CRect MirroredStrip(CWnd* frame, const CRect& strip, DWORD side)
{
    // Only the x axis is mirrored, so strips along the top and bottom are returned unchanged.
    if (side != kBarAlignLeft && side != kBarAlignRight) return strip;
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // A distance from the client area's left edge becomes the same distance from its right edge,
    // and the two edges trade places so that left stays below right. With a client area from 100
    // to 900, a strip from 100 to 124 becomes 876 to 900.
    return CRect(client.right - (strip.right - client.left), strip.top, client.right - (strip.left - client.left),
                 strip.bottom);
}

// In a right-to-left frame the horizontal slides run the other way: a pane
// of the left strip comes in from the frame's right edge, stepping towards
// smaller x as it comes out, never further than a step, until its right edge
// meets the mirrored strip's left edge; its slider travels with it.
TEST_F(AutoHideTest, ARightToLeftFrameMirrorsTheHorizontalSlide)
{
    // The style changes on a frame that is already laid out, so the layout is run again before the
    // pane is made and measured.
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    frame->RecalcLayout();
    PumpUntilIdle();
    Pane* pane = AutoHiddenPane("Inputs", 640, kBarAlignLeft);
    MoveTo(ButtonCentre(pane));
    Wait(400);
    ASSERT_TRUE(pane->IsSliding());
    const int step = WindowRect(pane).Width() / 12;
    // Taken before the first tick, so that the slider's whole travel can be compared with the
    // pane's at the end.
    const int sliderStart = WindowRect(pane->GetDefaultSlider()).right;
    std::vector<int> rights{WindowRect(pane).right};
    while (pane->IsSliding() && rights.size() < 100) {
        HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
        PumpUntilIdle();
        rights.push_back(WindowRect(pane).right);
    }
    ASSERT_GT(rights.size(), 2u);
    ASSERT_LT(rights.size(), 100u) << "the slide ends";
    for (size_t i = 1; i + 1 < rights.size(); ++i) EXPECT_EQ(rights[i] - rights[i - 1], -step) << i;
    // The last step may be a full one or one cut short, but it must still go towards smaller x:
    // for a step of 20, anything from -20 to -1 passes.
    const int last = rights.back() - rights[rights.size() - 2];
    EXPECT_TRUE(last < 0 && last >= -step) << last;
    const CRect mirrored = MirroredStrip(frame, StripDockBarRect(pane), kBarAlignLeft);
    EXPECT_EQ(WindowRect(pane).right, mirrored.left) << "flush with the strip's mirrored edge";
    EXPECT_EQ(WindowRect(pane->GetDefaultSlider()).right - sliderStart, rights.back() - rights.front())
        << "the slider travels with the pane";
    EXPECT_EQ(WindowRect(pane->GetDefaultSlider()).right, WindowRect(pane).left) << "at the pane's inner edge";
}

// The slide table of a mirrored frame on the virtual clock: for each side
// the rectangles at the start and the end of sliding out and of sliding
// back in. A side pane waits beyond the mirrored strip with its slider at
// the strip's inner edge, comes out into the frame flush with that edge and
// goes back until its own edge reaches it again; top and bottom are as they
// are unmirrored. Back in, the pane is hidden.
TEST_F(AutoHideTest, InARightToLeftFrameEverySideSlidesFromItsMirroredEdge)
{
    frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    frame->RecalcLayout();
    PumpUntilIdle();
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    // Pointers to members let one loop body check all four sides. For the left strip the pane's
    // right edge meets the mirrored strip's left edge on the way out, and on the way back in the
    // pane's left edge reaches that same strip edge.
    struct Case {
        DWORD side;
        // The pane's edge that meets the strip coming out, and the one that
        // reaches it going back in; the strip's edge they meet.
        LONG CRect::*outEdge;
        LONG CRect::*inEdge;
        LONG CRect::*stripEdge;
    } cases[] = {
        {kBarAlignLeft, &CRect::right, &CRect::left, &CRect::left},
        {kBarAlignRight, &CRect::left, &CRect::right, &CRect::right},
        {kBarAlignTop, &CRect::top, &CRect::bottom, &CRect::bottom},
        {kBarAlignBottom, &CRect::bottom, &CRect::top, &CRect::top},
    };
    UINT id = 650;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Pane* pane = AutoHiddenPane("Outputs", id++, c.side, CSize(150, 120));
        MoveTo(ButtonCentre(pane));
        Wait(400);
        ASSERT_TRUE(pane->IsSliding());
        const CRect strip = MirroredStrip(frame, StripDockBarRect(pane), c.side);
        // Top and bottom panes travel vertically, so their step comes from the height instead of
        // the width. The division drops the remainder: a width of 150 gives a step of 12 and a
        // height of 120 a step of 10.
        const bool across = c.side == kBarAlignTop || c.side == kBarAlignBottom;
        const int step = (across ? WindowRect(pane).Height() : WindowRect(pane).Width()) / 12;
        const CRect start = WindowRect(pane);
        const CRect slider = WindowRect(pane->GetDefaultSlider());
        // The edge of the slider that faces the pane is named by outEdge, since the slider lies on
        // the far side of inEdge: for the left strip the slider's right edge touches the pane's
        // left edge.
        EXPECT_EQ(slider.*c.outEdge, start.*c.inEdge) << "the slider lies at the pane's inner edge";
        RunSlide(pane);
        const CRect out = WindowRect(pane);
        EXPECT_TRUE(pane->IsWindowVisible());
        EXPECT_EQ(out.Size(), start.Size()) << "moved, not resized";
        EXPECT_EQ(out.*c.outEdge, strip.*c.stripEdge) << "out: " << Describe(out) << " strip " << Describe(strip);
        CRect inside;
        EXPECT_EQ(inside.IntersectRect(out, client), TRUE) << "it comes out into the frame";
        // If the part inside the client area equals the whole rectangle, nothing of the pane
        // sticks out of the frame.
        EXPECT_EQ(inside, out);

        pane->Slide(FALSE, TRUE);
        // No time has passed since the call, so the pane has not yet taken a step; starting a
        // slide must not make it jump.
        EXPECT_EQ(WindowRect(pane), out) << "sliding in starts where sliding out ended";
        RunSlide(pane);
        const CRect back = WindowRect(pane);
        EXPECT_FALSE(pane->IsWindowVisible());
        EXPECT_EQ(back.Size(), start.Size());
        // The way back is made of whole steps, so the pane may stop a few pixels off the strip's
        // edge. The distance has to stay below one step; a full step more or less would mean a
        // wrong number of ticks.
        EXPECT_LT(std::abs(back.*c.inEdge - strip.*c.stripEdge), step)
            << "back behind the strip, within the last step: " << Describe(back);
        // The smaller of the slider's two dimensions is its thickness whichever way it lies: a
        // slider of 150 by 4 under a top pane and one of 4 by 120 beside a left pane both allow 4
        // pixels.
        EXPECT_LE(std::abs(back.*c.inEdge - start.*c.inEdge), slider.Width() > slider.Height() ? slider.Height()
                                                                                             : slider.Width())
            << "where it waited before, the slider's width apart at most: " << Describe(back) << " against "
            << Describe(start);
        pane->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(AutoHideTest, LeavingTheButtonBeforeTheDelayKeepsThePaneIn)
{
    Pane* pane = AutoHiddenPane("Inputs", 602, kBarAlignLeft);
    MoveTo(ButtonCentre(pane));
    // The two waits add up to 500 ms, more than the 400 ms delay, but the cursor rested on the
    // button for only 200 of them. A delay that ran on after the cursor had left would bring the
    // pane out here.
    Wait(200);
    MoveTo(CPoint(400, 300));
    Wait(300);
    EXPECT_FALSE(pane->IsWindowVisible());
    EXPECT_FALSE(pane->IsSliding());
}

TEST_F(AutoHideTest, WhatKeepsASlidOutPaneOutAndMovingAwaySlidesItIn)
{
    // Static because the table holds plain function pointers: only lambdas without captures
    // convert to them, and such lambdas can still reach static locals.
    static HWND popup = nullptr;
    static CKTInplaceToolTipCtrl* tip = nullptr;
    struct Case {
        const char* name;
        void (*keep)(CKTDockingControlBar* pane);
        void (*release)(CKTDockingControlBar* pane);
    } cases[] = {
        {"focus inside", [](CKTDockingControlBar* p) { p->SetFocus(); },
         [](CKTDockingControlBar* p) { p->GetParent()->SetFocus(); }},
        {"cursor over the pane", [](CKTDockingControlBar* p) { MoveTo(WindowRect(p).CenterPoint()); },
         [](CKTDockingControlBar*) {}},
        {"cursor over the slider", [](CKTDockingControlBar* p) { MoveTo(WindowRect(p->GetDefaultSlider()).CenterPoint()); },
         [](CKTDockingControlBar*) {}},
        {"cursor over the button", [](CKTDockingControlBar* p) { MoveTo(ButtonCentre(p)); },
         [](CKTDockingControlBar*) {}},
        {"open popup menu",
         [](CKTDockingControlBar* p) {
             // The query answers with the pane's own window, which stands in for an open menu.
             // Releasing the pane means removing the query, so that no menu is reported any more.
             popup = p->GetSafeHwnd();
             KTSetActivePopupMenuQuery([]() -> CWnd* { return CWnd::FromHandle(popup); });
         },
         [](CKTDockingControlBar*) { KTSetActivePopupMenuQuery(nullptr); }},
        {"a caption button's tip showing",
         [](CKTDockingControlBar* p) { ::ShowWindow(p->GetTooltip(), SW_SHOWNOACTIVATE); },
         [](CKTDockingControlBar* p) { ::ShowWindow(p->GetTooltip(), SW_HIDE); }},
        {"cursor over an item's in-place tip",
         [](CKTDockingControlBar* p) {
             tip = new CKTInplaceToolTipCtrl;
             // A failed ASSERT inside a lambda leaves only the lambda; the test body goes on with
             // its checks.
             ASSERT_TRUE(tip->Create(p));
             CRect item(460, 380, 480, 400);
             ASSERT_TRUE(tip->ShowAt(item, "an item whose text is cut", FALSE));
             // The tip is shown well away from the pane, strip and button, so the cursor at (470,
             // 390) is over nothing but the tip, and only the tip can keep the pane out.
             MoveTo(item.CenterPoint());
         },
         [](CKTDockingControlBar*) {
             tip->DestroyWindow();
             delete tip;
             tip = nullptr;
         }},
    };
    UINT id = 620;
    for (const auto& c : cases) {
        Pane* pane = AutoHiddenPane("Inputs", id++, kBarAlignLeft);
        SlideOutByHover(pane);
        ASSERT_TRUE(pane->IsWindowVisible()) << c.name;
        // SlideOutByHover leaves the cursor on the button, which would keep the pane out by
        // itself. It moves to an empty place before the case's own reason applies; in the other
        // order this move would undo the cases that rely on the cursor.
        MoveTo(CPoint(500, 400));
        c.keep(pane);
        Wait(2100);  // three checks
        EXPECT_TRUE(pane->IsWindowVisible()) << c.name;
        EXPECT_FALSE(pane->IsSliding()) << c.name;
        c.release(pane);
        MoveTo(CPoint(500, 400));
        // One check period of 700 ms, in which the next check must fall, plus 13 ticks of 10 ms
        // for the longest slide back: 830 ms in all.
        Wait(700 + 13 * USER_TIMER_MINIMUM);
        EXPECT_FALSE(pane->IsWindowVisible()) << c.name << ": slid in after the next check";
        pane->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(AutoHideTest, OnlyOnePaneIsOutAtATime)
{
    Pane* first = AutoHiddenPane("Inputs", 630, kBarAlignLeft);
    Pane* second = AutoHiddenPane("Outputs", 631, kBarAlignBottom, CSize(200, 120));
    first->Slide(TRUE, TRUE);
    RunSlide(first);
    ASSERT_TRUE(first->IsWindowVisible());
    SlideOutByHover(second);
    // Both slides run on the same clock, so the first pane was already sliding in while the second
    // came out; this run finishes whatever is left of it.
    RunSlide(first);
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_FALSE(first->IsWindowVisible()) << "slid in when the other came out";
}

TEST_F(AutoHideTest, APaneNarrowerThanTwelvePixelsSlidesOnePixelAStep)
{
    // Ten divided by twelve is zero in whole numbers, and a step of zero would leave the pane in
    // place for ever, so the step has to be at least one pixel.
    Pane* pane = AutoHiddenPane("Inputs", 632, kBarAlignLeft, CSize(10, 300));
    const int width = WindowRect(pane).Width();
    ASSERT_LT(width, 12);
    pane->Slide(TRUE, TRUE);
    ASSERT_TRUE(pane->IsSliding());
    std::vector<int> lefts{WindowRect(pane).left};
    while (pane->IsSliding() && lefts.size() < 100) {
        HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
        PumpUntilIdle();
        lefts.push_back(WindowRect(pane).left);
    }
    ASSERT_GT(lefts.size(), 2u);
    // Unlike in the wider panes' test the last step is checked too: a step of one pixel cannot
    // overshoot, so there is nothing to pull back.
    for (size_t i = 1; i < lefts.size(); ++i) EXPECT_EQ(lefts[i] - lefts[i - 1], 1) << "step " << i;
    EXPECT_EQ(WindowRect(pane).left, StripDockBarRect(pane).right);
}

TEST_F(AutoHideTest, ThePinOfAnAutoHiddenPaneDocksItBack)
{
    Pane* pane = MakePane("Inputs", 633, CSize(240, 200), kBarAlignLeft);
    const CRect docked = WindowRect(pane);
    ASSERT_NE(pane->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    // Window handles are kept instead of object pointers, because the strip bar and slider are
    // expected to be gone by the time they are checked, and IsWindow can be asked about a handle
    // whose window no longer exists.
    const HWND strip = pane->GetAutoHideToolBar()->GetSafeHwnd();
    const HWND slider = pane->GetDefaultSlider()->GetSafeHwnd();
    SlideOutByHover(pane);
    // Calls the pin's command directly instead of clicking the button, so this test does not
    // depend on where the pin is drawn.
    pane->OnAutoHideCommand();
    PumpUntilIdle();
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_FALSE(::IsWindow(strip)) << "the strip bar went with the button";
    EXPECT_FALSE(::IsWindow(slider)) << "the auto-hide slider went";
    EXPECT_TRUE(frame->dockManager.AutoHideSliders().empty());
    EXPECT_TRUE(pane->IsWindowVisible());
    ASSERT_NE(pane->GetDefaultSlider(), nullptr);
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(WindowRect(pane), docked) << "its place again: " << Describe(WindowRect(pane));
    CKTAutoHideDockBar* left = frame->dockManager.FindAutoHideDockBar(kBarAlignLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(WindowRect(left).Width(), 0) << "an empty strip takes no room";
    // Longer than the 700 ms between two checks, so a check timer left running from the
    // auto-hidden time would fire within it and slide the docked pane away.
    Wait(1000);
    EXPECT_TRUE(pane->IsWindowVisible()) << "no stale timer hides it";
}

TEST_F(AutoHideTest, ThePinWithCtrlSwitchesTheWholeGroup)
{
    Pane* first = MakePane("Inputs", 634, CSize(240, 300), kBarAlignLeft);
    Pane* second = MakePane("Outputs", 635, CSize(240, 120), kBarAlignRight);
    ASSERT_TRUE(second->DockToPane(first, kBarAlignBottom));
    PumpUntilIdle();
    // Ctrl goes down before the click and comes up only after the queue has been emptied, so the
    // click is handled while the key still counts as pressed. The second pump lets the release
    // through before the next step.
    auto clickPin = [](CKTDockingControlBar* pane) {
        CKTCaptionButton* pin = pane->FindCaptionButton(kCaptionPin);
        CRect rect;
        pin->GetRect(rect);
        rect.OffsetRect(WindowRect(pane).TopLeft());
        MoveTo(rect.CenterPoint());
        marlevo::user::InjectKey(VK_CONTROL, true);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        PumpUntilIdle();
        marlevo::user::InjectKey(VK_CONTROL, false);
        PumpUntilIdle();
    };
    clickPin(first);
    EXPECT_TRUE(first->IsAutoHideMode());
    EXPECT_TRUE(second->IsAutoHideMode());
    EXPECT_FALSE(first->IsSliding()) << "without animation";
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_FALSE(second->IsWindowVisible());
    EXPECT_EQ(frame->dockManager.AutoHidePanes().size(), 2u);

    // The pane has to be out before its pin can be clicked. Only this one is slid out, yet the
    // click must bring the other member of the group back as well.
    SlideOutByHover(second);
    ASSERT_TRUE(second->IsWindowVisible());
    clickPin(second);
    EXPECT_FALSE(first->IsAutoHideMode());
    EXPECT_FALSE(second->IsAutoHideMode());
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_TRUE(second->IsWindowVisible());
    // Panes docked in one group share a single slider, so equal pointers show that the two came
    // back together and not as two separate groups.
    EXPECT_EQ(first->GetDefaultSlider(), second->GetDefaultSlider()) << "one group again";
}

TEST_F(AutoHideTest, ASlideThatCannotGoOnEnds)
{
    // The strip goes in the middle of a slide.
    Pane* pane = AutoHiddenPane("Inputs", 636, kBarAlignLeft);
    pane->Slide(TRUE, TRUE);
    // One tick puts the pane between its start and its end, so the strip disappears while steps
    // are still due and the next tick finds nothing to slide against.
    HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
    PumpUntilIdle();
    ASSERT_TRUE(pane->IsSliding());
    pane->GetAutoHideToolBar()->DestroyWindow();
    HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
    PumpUntilIdle();
    EXPECT_FALSE(pane->IsSliding()) << "the timer stopped at its next tick";

    // The slider goes.
    Pane* other = AutoHiddenPane("Outputs", 637, kBarAlignRight);
    other->Slide(TRUE, TRUE);
    ASSERT_TRUE(other->IsSliding());
    other->GetDefaultSlider()->DestroyWindow();
    HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
    PumpUntilIdle();
    EXPECT_FALSE(other->IsSliding());

    // Leaving auto-hide in the middle of a slide stops it.
    Pane* third = AutoHiddenPane("Log", 638, kBarAlignBottom, CSize(200, 120));
    third->Slide(TRUE, TRUE);
    ASSERT_TRUE(third->IsSliding());
    third->SetAutoHideMode(FALSE, kBarAlignBottom);
    // Checked without moving the clock: leaving auto-hide must stop the slide at once, not at the
    // following tick as in the two cases above. The 50 ms afterwards are five tick periods, in
    // which a leftover timer would show.
    EXPECT_FALSE(third->IsSliding());
    Wait(50);
    EXPECT_TRUE(third->IsWindowVisible());
}

TEST_F(AutoHideTest, APaneWhoseSliderCannotBeMadeStaysDockedAndNotAutoHidden)
{
    auto* pane = new NoSliderPane;
    DockCaptionedPane(pane, frame, "Inputs", 639, CSize(240, 200), kBarAlignLeft, 0x0F);
    const CRect before = WindowRect(pane);
    // Set only after docking, so the pane already has a group slider and just the one needed for
    // auto-hide fails. The request must then answer null and change nothing: same rectangle, same
    // group, still visible, and no slider left in the manager's list.
    pane->failSlider = TRUE;
    EXPECT_EQ(pane->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, TRUE), nullptr);
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_NE(pane->GetDefaultSlider(), nullptr) << "still in its group";
    EXPECT_EQ(WindowRect(pane), before) << "where it was";
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(frame->dockManager.AutoHideSliders().empty());
}

TEST_F(AutoHideTest, ASideWithoutAStripRefusesAutoHide)
{
    // A second frame on which no auto-hide side is enabled, unlike the fixture's own frame, so the
    // pane's side has no strip to move to.
    TestFrame* plain = MakeFrame(CRect(0, 0, 400, 300));
    auto* pane = new Pane;
    DockCaptionedPane(pane, plain, "Inputs", 640, CSize(100, 100), kBarAlignLeft, 0x0F);
    const CRect before = WindowRect(pane);
    EXPECT_EQ(pane->SetAutoHideMode(TRUE, kBarAlignLeft), nullptr);
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_EQ(WindowRect(pane), before);
}

TEST_F(AutoHideTest, InActivateOnClickModeOnlyAClickTogglesThePane)
{
    // The second argument switches the frame to click mode. The 600 ms rest below is well past the
    // hover delay and must have no effect; after that the same button slides the pane out with one
    // click and in with the next.
    ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000, TRUE));
    Pane* pane = AutoHiddenPane("Inputs", 641, kBarAlignLeft);
    MoveTo(ButtonCentre(pane));
    Wait(600);
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_FALSE(pane->IsWindowVisible());
    marlevo::testkit::ClickAt(ButtonCentre(pane));
    PumpUntilIdle();
    EXPECT_TRUE(pane->IsSliding());
    RunSlide(pane);
    EXPECT_TRUE(pane->IsWindowVisible());
    marlevo::testkit::ClickAt(ButtonCentre(pane));
    PumpUntilIdle();
    EXPECT_TRUE(pane->IsSliding()) << "sliding in";
    RunSlide(pane);
    EXPECT_FALSE(pane->IsWindowVisible());
}

TEST_F(AutoHideTest, HidingAnAutoHiddenPaneHidesItsStripBar)
{
    Pane* pane = AutoHiddenPane("Inputs", 642, kBarAlignLeft);
    CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
    pane->ShowBar(FALSE, FALSE, FALSE);
    EXPECT_FALSE(strip->IsWindowVisible());
    // The strip bar is the only one at this side, so once it is hidden the dock bar shrinks to
    // zero width and gives its room back to the layout.
    EXPECT_EQ(WindowRect(frame->dockManager.FindAutoHideDockBar(kBarAlignLeft)).Width(), 0);
    pane->ShowBar(TRUE, FALSE, TRUE);
    EXPECT_TRUE(strip->IsWindowVisible());
    EXPECT_GT(WindowRect(frame->dockManager.FindAutoHideDockBar(kBarAlignLeft)).Width(), 0);
}

TEST_F(AutoHideTest, ADestroyedAutoHiddenPaneTakesItsStripBarAndSlider)
{
    Pane* pane = AutoHiddenPane("Inputs", 643, kBarAlignLeft);
    SlideOutByHover(pane);
    const HWND strip = pane->GetAutoHideToolBar()->GetSafeHwnd();
    const HWND slider = pane->GetDefaultSlider()->GetSafeHwnd();
    pane->DestroyWindow();
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(strip));
    EXPECT_FALSE(::IsWindow(slider));
    EXPECT_TRUE(frame->dockManager.AutoHidePanes().empty());
    // The layout is run once more after the pane has gone; a reference to it left behind in the
    // manager would be used here.
    frame->dockManager.AdjustDockingLayout();
}

TEST_F(AutoHideTest, ATabbedPaneAutoHiddenAsAGroupComesBackAsOneTabbedPane)
{
    Pane* first = MakePane("Inputs", 650, CSize(240, 300), kBarAlignLeft);
    Pane* second = MakePane("Outputs", 651, CSize(150, 120), kBarAlignRight);
    CKTBaseTabbedBar* tabbed = nullptr;
    // The answer is the docked pane itself, while the tabbed pane that now holds both comes back
    // through the last argument. The second pane is added last and becomes the active tab, which
    // the strip checks below rely on.
    ASSERT_EQ(second->DockAsTab(first, kDockMouse, TRUE, &tabbed), second);
    ASSERT_NE(tabbed, nullptr);
    PumpUntilIdle();
    const CRect place = WindowRect(tabbed);
    // The tabbed pane is destroyed once its tabs have moved to the strip, so the test keeps its
    // rectangle and window handle and does not use the pointer after the switch.
    const HWND tabbedWindow = tabbed->GetSafeHwnd();
    ASSERT_NE(tabbed->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(tabbedWindow)) << "the emptied tabbed pane went";
    ASSERT_TRUE(first->IsAutoHideMode());
    ASSERT_TRUE(second->IsAutoHideMode());
    CKTAutoHideToolBar* firstStrip = first->GetAutoHideToolBar();
    CKTAutoHideToolBar* secondStrip = second->GetAutoHideToolBar();
    ASSERT_NE(firstStrip, secondStrip) << "a strip bar per tab";
    EXPECT_TRUE(firstStrip->IsFirstInGroup());
    EXPECT_FALSE(firstStrip->IsLastInGroup());
    EXPECT_TRUE(secondStrip->IsLastInGroup());
    EXPECT_TRUE(secondStrip->IsActiveInGroup()) << "the active tab's strip";
    EXPECT_FALSE(firstStrip->IsActiveInGroup());
    EXPECT_EQ(first->GetCaptionHeight() > 0, true) << "captions back";

    // The pin of one of them brings the group back as one tabbed pane.
    second->Slide(TRUE, TRUE);
    RunSlide(second);
    // Given to only one of the two panes; the group they were hidden as must be remembered for
    // both to return under one new tabbed pane at the old place.
    second->OnAutoHideCommand();
    PumpUntilIdle();
    EXPECT_FALSE(first->IsAutoHideMode());
    EXPECT_FALSE(second->IsAutoHideMode());
    CKTBaseTabbedBar* back = first->GetParentTabbedPane();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(second->GetParentTabbedPane(), back);
    EXPECT_EQ(back->GetTabCount(), 2);
    EXPECT_TRUE(back->IsWindowVisible());
    EXPECT_EQ(back->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_EQ(WindowRect(back), place) << "at its place: " << Describe(WindowRect(back));
}


// The resize mode: the pane grows out of the strip's edge to its full size
// in twelve steps, its slider at its inner edge, and shrinks back to
// nothing; at every side.
TEST_F(AutoHideTest, InTheResizeModeThePaneGrowsOutOfTheStripAndShrinksBack)
{
    struct Case {
        DWORD side;
        int (*extent)(const CRect& pane);
        bool (*flush)(const CRect& pane, const CRect& strip);
        bool (*behind)(const CRect& pane, const CRect& slider);  // slider at the inner edge
    } cases[] = {
        {kBarAlignLeft, [](const CRect& p) { return p.Width(); },
         [](const CRect& p, const CRect& s) { return p.left == s.right; },
         [](const CRect& p, const CRect& b) { return b.left == p.right; }},
        {kBarAlignRight, [](const CRect& p) { return p.Width(); },
         [](const CRect& p, const CRect& s) { return p.right == s.left; },
         [](const CRect& p, const CRect& b) { return b.right == p.left; }},
        {kBarAlignTop, [](const CRect& p) { return p.Height(); },
         [](const CRect& p, const CRect& s) { return p.top == s.bottom; },
         [](const CRect& p, const CRect& b) { return b.top == p.bottom; }},
        {kBarAlignBottom, [](const CRect& p) { return p.Height(); },
         [](const CRect& p, const CRect& s) { return p.bottom == s.top; },
         [](const CRect& p, const CRect& b) { return b.bottom == p.top; }},
    };
    UINT id = 680;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Outputs", id++, CSize(192, 144), c.side);
        ASSERT_TRUE(pane->SetSlideMode(2));
        // Measured while the pane is still docked, because auto-hiding in this mode shrinks it to
        // an extent of zero and the full size could not be read from the window any more.
        const int full = c.extent(WindowRect(pane));
        ASSERT_EQ(full % 12, 0) << c.side;
        ASSERT_NE(pane->SetAutoHideMode(TRUE, c.side, nullptr, FALSE), nullptr);
        EXPECT_FALSE(pane->IsWindowVisible()) << c.side;
        EXPECT_EQ(c.extent(WindowRect(pane)), 0) << c.side << ": shrunk to nothing";

        MoveTo(ButtonCentre(pane));
        Wait(400);
        ASSERT_TRUE(pane->IsSliding()) << c.side;
        // Starts empty, without the position before the first tick, so here the number of entries
        // equals the number of steps. It is 12 and not 13, since a pane that grows has only its
        // own extent to cover, not the slider's width as well.
        std::vector<int> extents;
        while (pane->IsSliding() && extents.size() < 100) {
            HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
            PumpUntilIdle();
            const CRect rect = WindowRect(pane);
            extents.push_back(c.extent(rect));
            EXPECT_TRUE(c.flush(rect, StripDockBarRect(pane))) << c.side << " step " << extents.size();
            EXPECT_TRUE(c.behind(rect, WindowRect(pane->GetDefaultSlider()))) << c.side << " step " << extents.size();
        }
        ASSERT_EQ(extents.size(), 12u) << c.side;
        // After step i the extent is (i + 1) twelfths of the full one. For 192 pixels that is 16,
        // 32 and so on up to 192; the check above that full divides by 12 keeps the values exact.
        for (size_t i = 0; i < extents.size(); ++i)
            EXPECT_EQ(extents[i], static_cast<int>(i + 1) * full / 12) << c.side << " step " << i;
        EXPECT_TRUE(pane->IsWindowVisible()) << c.side;

        // Leaves the button so that nothing holds the pane out; the next check, at most 700 ms
        // later, then starts the slide back in.
        MoveTo(CPoint(320, 240));
        Wait(700);
        ASSERT_TRUE(pane->IsSliding()) << c.side << ": the check slides it in";
        EXPECT_EQ(RunSlide(pane), 12) << c.side;
        EXPECT_EQ(c.extent(WindowRect(pane)), 0) << c.side;
        EXPECT_TRUE(c.flush(WindowRect(pane), StripDockBarRect(pane))) << c.side;
        EXPECT_FALSE(pane->IsWindowVisible()) << c.side;
        pane->DestroyWindow();
        PumpUntilIdle();
    }
}

TEST_F(AutoHideTest, TheSlideModeChangesOnlyToAKnownModeAndNeverDuringASlide)
{
    Pane* pane = AutoHiddenPane("Inputs", 690, kBarAlignLeft);
    EXPECT_EQ(pane->GetSlideMode(), 1);
    // Zero and three lie right next to the two known modes, 1 and 2. A refused value must leave
    // the mode as it was.
    for (int bad : {0, 3, -1}) EXPECT_FALSE(pane->SetSlideMode(bad)) << bad;
    EXPECT_EQ(pane->GetSlideMode(), 1);
    pane->Slide(TRUE, TRUE);
    ASSERT_TRUE(pane->IsSliding());
    EXPECT_FALSE(pane->SetSlideMode(2)) << "a running slide keeps its mode";
    RunSlide(pane);
    // The slide had begun in mode 1, so it must also end like one: the full pane flush with the
    // strip. Only after it has ended is the change to mode 2 accepted.
    EXPECT_EQ(WindowRect(pane).left, StripDockBarRect(pane).right) << "moved out as it began";
    EXPECT_TRUE(pane->SetSlideMode(2));
    EXPECT_EQ(pane->GetSlideMode(), 2);
}


// A pane shrunk by the resize mode, even halfway out, docks back at the
// size it had before it was auto-hidden.
TEST_F(AutoHideTest, APaneOfTheResizeModeDocksBackAtItsOwnSize)
{
    Pane* pane = MakePane("Inputs", 692, CSize(192, 144), kBarAlignLeft);
    ASSERT_TRUE(pane->SetSlideMode(2));
    const CRect docked = WindowRect(pane);
    ASSERT_NE(pane->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    MoveTo(ButtonCentre(pane));
    Wait(400);
    // Five of the twelve steps: a pane 192 wide has grown to 80 pixels when auto-hide is left, so
    // docking it at its current window size would give a wrong width.
    for (int tick = 0; tick < 5; ++tick) {
        HeadlessDesktop::AdvanceTime(USER_TIMER_MINIMUM);
        PumpUntilIdle();
    }
    ASSERT_TRUE(pane->IsSliding());
    ASSERT_LT(WindowRect(pane).Width(), docked.Width());
    pane->SetAutoHideMode(FALSE, kBarAlignLeft, nullptr, TRUE);
    PumpUntilIdle();
    EXPECT_FALSE(pane->IsAutoHideMode());
    EXPECT_FALSE(pane->IsSliding());
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(WindowRect(pane).Width(), docked.Width()) << Describe(WindowRect(pane)) << " was " << Describe(docked);
    EXPECT_EQ(WindowRect(pane).Height(), docked.Height());
}

}  // namespace
}  // namespace dockingtest

// Smart docking: where the side markers and the central group stand, which
// marker a point highlights, and what showing, hiding and stopping leave on
// the screen.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"

namespace dockingtest {
namespace {

using marlevo::testkit::HeadlessDesktop;

// Each test begins with a manager that is created on a frame and has its outer rectangle, but is
// not started. A test calls Start itself before it asks where markers stand or which one is
// highlighted.
class SmartDockingTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        // The frame's corner is at (20, 10), not at the screen's origin, so a point such as (5, 5)
        // lies outside it.
        frame = MakeFrame(CRect(20, 10, 620, 460));
        ASSERT_TRUE(manager.Create(frame));
        CRect client;
        frame->GetClientRect(client);
        manager.SetOuterRect(client);
    }
    void TearDown() override
    {
        // The manager is a member and outlives TearDown, so it is taken down by hand, before the
        // base fixture's TearDown runs.
        manager.Destroy();
        DockingTest::TearDown();
    }
    CRect WindowRect(HWND window) const
    {
        CRect rect;
        ::GetWindowRect(window, &rect);
        return rect;
    }
    CRect MarkerRect(int type) const { return WindowRect(manager.GetMarker(type)->GetWindowHandle()); }
    // The screen centre of a central marker.
    CPoint CentralPoint(int type) const
    {
        // The cast is unchecked: pass only central types, kCentralLeft to kCentre. A side marker
        // would be read as the wrong class.
        auto* marker = static_cast<CKTSDCentralGroupMarker*>(manager.GetMarker(type));
        CRect rect = marker->GetRect();
        // GetRect is relative to the group's window, so the window's screen corner is added. The
        // result goes stale once the group moves and must then be asked for again.
        rect.OffsetRect(WindowRect(manager.GetCentralGroup()->GetWindowHandle()).TopLeft());
        return rect.CenterPoint();
    }

    TestFrame* frame = nullptr;
    CKTSmartDockingManager manager;
};

TEST_F(SmartDockingTest, SideMarkersStandSixteenPixelsInsideTheDockArea)
{
    manager.Start(frame);
    const CRect outer = manager.GetOuterRect();
    // One size serves all four expected corners, which holds only while the side markers are
    // equally large.
    const CSize size = manager.GetMarker(0)->GetSize();
    ASSERT_GT(size.cx, 0);
    // The two halves are rounded separately, and the order matters by a pixel. With top 10, bottom
    // 460 and a height of 29 the marker's top is 235 - 14 = 221, while (470 - 29) / 2 would give
    // 220.
    struct Case {
        int type;
        CPoint topLeft;
    } cases[] = {
        {CKTSmartDockingMarker::kLeft, CPoint(outer.left + 16, (outer.top + outer.bottom) / 2 - size.cy / 2)},
        {CKTSmartDockingMarker::kRight, CPoint(outer.right - size.cx - 16, (outer.top + outer.bottom) / 2 - size.cy / 2)},
        {CKTSmartDockingMarker::kTop, CPoint((outer.left + outer.right) / 2 - size.cx / 2, outer.top + 16)},
        {CKTSmartDockingMarker::kBottom, CPoint((outer.left + outer.right) / 2 - size.cx / 2, outer.bottom - size.cy - 16)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarkerRect(c.type).TopLeft(), c.topLeft) << c.type;
        EXPECT_TRUE(::IsWindowVisible(manager.GetMarker(c.type)->GetWindowHandle())) << c.type;
    }
}

TEST_F(SmartDockingTest, HighlightPicksTheHighestMarkerUnderThePoint)
{
    manager.Start(frame);
    // The central group over the left side marker: the central marker wins.
    const CRect left = MarkerRect(CKTSmartDockingMarker::kLeft);
    manager.ShowCentralGroup(TRUE, 0xF000);
    const CSize group = WindowRect(manager.GetCentralGroup()->GetWindowHandle()).Size();
    const CPoint leftCentre = left.CenterPoint();
    // The group is centred in the rectangle it is given, so a 400 by 200 rectangle around the side
    // marker's centre puts the central marker right on top of it.
    manager.MoveCentralGroup(CRect(leftCentre.x - 200, leftCentre.y - 100, leftCentre.x + 200, leftCentre.y + 100), 1, 0xF000);
    manager.HighlightMarkerAt(left.CenterPoint());
    EXPECT_EQ(manager.GetHighlightedMarker(), CKTSmartDockingMarker::kCentre) << "centre over the side marker";
    EXPECT_TRUE(manager.GetMarker(CKTSmartDockingMarker::kCentre)->IsHighlighted());
    EXPECT_FALSE(manager.GetMarker(CKTSmartDockingMarker::kLeft)->IsHighlighted());

    // Away from the side marker, each central marker answers for itself.
    const CRect pane(200, 150, 400, 350);
    manager.MoveCentralGroup(pane, 1, 0xF000);
    EXPECT_EQ(WindowRect(manager.GetCentralGroup()->GetWindowHandle()).CenterPoint(), pane.CenterPoint());
    (void)group;
    // The loop relies on the central types being consecutive numbers that end with kCentre.
    for (int type = CKTSmartDockingMarker::kCentralLeft; type <= CKTSmartDockingMarker::kCentre; ++type) {
        manager.HighlightMarkerAt(CentralPoint(type));
        EXPECT_EQ(manager.GetHighlightedMarker(), type);
    }
    // With the centre switched off, type 8 is never highlighted.
    const CPoint centre = CentralPoint(CKTSmartDockingMarker::kCentre);
    // The pane shifts one pixel to the right and takes the group with it, so the point probed next
    // is the old centre plus one. The 0 switches the centre marker off.
    manager.MoveCentralGroup(CRect(pane.left + 1, pane.top, pane.right + 1, pane.bottom), 0, 0xF000);
    manager.HighlightMarkerAt(CPoint(centre.x + 1, centre.y));
    // The loop above ended with the centre highlighted, so -1 also shows that this highlight did
    // not linger.
    EXPECT_EQ(manager.GetHighlightedMarker(), -1);
    // A side marker alone, and nothing.
    manager.HighlightMarkerAt(MarkerRect(CKTSmartDockingMarker::kBottom).CenterPoint());
    EXPECT_EQ(manager.GetHighlightedMarker(), CKTSmartDockingMarker::kBottom);
    manager.HighlightMarkerAt(CPoint(5, 5));
    EXPECT_EQ(manager.GetHighlightedMarker(), -1);
}

TEST_F(SmartDockingTest, DisabledCentralSidesAreNeitherDrawnNorHit)
{
    manager.Start(frame);
    manager.ShowCentralGroup(TRUE, 0x1000 | 0x2000);  // left and top only
    manager.MoveCentralGroup(CRect(200, 150, 400, 350), 1, 0x1000 | 0x2000);
    // A disabled marker still reports its rectangle, which lets the test probe the place where it
    // would have been.
    manager.HighlightMarkerAt(CentralPoint(CKTSmartDockingMarker::kCentralRight));
    EXPECT_EQ(manager.GetHighlightedMarker(), -1);
    manager.HighlightMarkerAt(CentralPoint(CKTSmartDockingMarker::kCentralTop));
    EXPECT_EQ(manager.GetHighlightedMarker(), CKTSmartDockingMarker::kCentralTop);
}

TEST_F(SmartDockingTest, StartOnlyOnceAndOnlyWhenCreated)
{
    CKTSmartDockingManager fresh;
    fresh.Start(frame);
    EXPECT_FALSE(fresh.IsStarted()) << "not created";
    manager.Start(frame);
    // The highlight serves as a witness: if the second Start did its work again, here even with a
    // null frame, the state set up by the first one would be disturbed.
    manager.HighlightMarkerAt(MarkerRect(CKTSmartDockingMarker::kTop).CenterPoint());
    ASSERT_EQ(manager.GetHighlightedMarker(), CKTSmartDockingMarker::kTop);
    manager.Start(nullptr);
    EXPECT_EQ(manager.GetHighlightedMarker(), CKTSmartDockingMarker::kTop) << "a second start changes nothing";
}

TEST_F(SmartDockingTest, HidingKeepsOnlyATabPreviewAndStopClearsAll)
{
    manager.Start(frame);
    manager.ShowCentralGroup(TRUE, 0xF000);
    manager.MoveCentralGroup(CRect(200, 150, 400, 350), 1, 0xF000);
    HWND place = manager.GetPlaceMarker().GetSafeHwnd();
    // The tab case must come last. Its preview outlives the hiding, so there is still something
    // visible for Stop to clear after the loop.
    struct Case {
        const char* why;
        bool tab;
        bool staysAfterHiding;
    } cases[] = {{"a plain preview goes with the markers", false, false}, {"a tab preview stays", true, true}};
    for (const auto& c : cases) {
        manager.ShowMarkers(TRUE);
        // Something has to be highlighted first, or the check for -1 after hiding would prove
        // nothing.
        manager.HighlightMarkerAt(CentralPoint(CKTSmartDockingMarker::kCentre));
        if (c.tab)
            manager.ShowTabbedPlaceMarker(CRect(200, 150, 400, 350));
        else
            manager.ShowPlaceMarker(CRect(200, 150, 300, 350));
        ASSERT_TRUE(::IsWindowVisible(place)) << c.why;
        manager.ShowMarkers(FALSE);
        EXPECT_EQ(::IsWindowVisible(place) != FALSE, c.staysAfterHiding) << c.why;
        EXPECT_FALSE(::IsWindowVisible(manager.GetMarker(0)->GetWindowHandle())) << c.why;
        EXPECT_FALSE(::IsWindowVisible(manager.GetCentralGroup()->GetWindowHandle())) << c.why;
        EXPECT_EQ(manager.GetHighlightedMarker(), -1) << c.why;
    }
    manager.Stop();
    EXPECT_FALSE(manager.IsStarted());
    // IsWindowVisible also returns FALSE for a handle whose window is gone, so these checks accept
    // markers that Stop hides as well as ones it destroys.
    EXPECT_FALSE(::IsWindowVisible(place));
    for (int type = 0; type < 4; ++type) EXPECT_FALSE(::IsWindowVisible(manager.GetMarker(type)->GetWindowHandle()));
    EXPECT_FALSE(::IsWindowVisible(manager.GetCentralGroup()->GetWindowHandle()));
}

TEST_F(SmartDockingTest, HighlightedSideMarkerIsFramedInTheHighlightColour)
{
    manager.Start(frame);
    const CRect left = MarkerRect(CKTSmartDockingMarker::kLeft);
    manager.HighlightMarkerAt(left.CenterPoint());
    manager.GetMarker(CKTSmartDockingMarker::kLeft)->Show(TRUE);
    ::UpdateWindow(manager.GetMarker(CKTSmartDockingMarker::kLeft)->GetWindowHandle());
    // The pixel is in the marker's leftmost column, five rows down, where the frame runs. The same
    // spot on marker 1, which is not highlighted, must have another colour.
    EXPECT_EQ(HeadlessDesktop::Pixel(left.left, left.top + 5), CKTSmartDockingMarker::kHighlightFrame);
    EXPECT_NE(HeadlessDesktop::Pixel(MarkerRect(1).left, MarkerRect(1).top + 5), CKTSmartDockingMarker::kHighlightFrame);
}

}  // namespace
}  // namespace dockingtest

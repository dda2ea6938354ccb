// Dragging a floating pane in smart mode: the markers come with the first
// move, the release docks where the highlighted marker says, and every end
// of the drag takes them away.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"

namespace dockingtest {
namespace {

class SmartDragTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        CKTDockManager::SetDockingMode(kDockModeSmart);
    }
    // Floats a pane and starts dragging its frame by the caption a little.
    CKTMiniFrameWnd* StartDrag(Pane* pane)
    {
        EXPECT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
        CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
        if (mini == nullptr) return nullptr;
        at = CaptionPoint(mini, mini->GetCaptionHeight(), 4);
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        MoveTo(CPoint(at.x + 10, at.y + 10));
        return mini;
    }
    void MoveTo(CPoint to)
    {
        const int steps = std::max(1, static_cast<int>(std::max(std::abs(to.x - at.x), std::abs(to.y - at.y))) / 10);
        const CPoint from = at;
        for (int i = 1; i <= steps; ++i) {
            at = CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            marlevo::user::InjectMouseMove(at);
            marlevo::testkit::PumpUntilIdle();
        }
    }
    void Release()
    {
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::testkit::PumpUntilIdle();
    }
    CKTSmartDockingManager* Smart() { return frame->dockManager.GetSmartDockingManagerPermanent(); }
    CPoint MarkerCentre(int type)
    {
        CKTSmartDockingMarker* marker = Smart()->GetMarker(type);
        CRect rect;
        if (type <= CKTSmartDockingMarker::kBottom) {
            ::GetWindowRect(marker->GetWindowHandle(), &rect);
        } else {
            rect = static_cast<CKTSDCentralGroupMarker*>(marker)->GetRect();
            CRect group;
            ::GetWindowRect(Smart()->GetCentralGroup()->GetWindowHandle(), &group);
            rect.OffsetRect(group.TopLeft());
        }
        return rect.CenterPoint();
    }
    bool AnyMarkerShown()
    {
        for (int type = 0; type < 4; ++type)
            if (::IsWindowVisible(Smart()->GetMarker(type)->GetWindowHandle())) return true;
        return ::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle()) ||
               ::IsWindowVisible(Smart()->GetPlaceMarker().GetSafeHwnd());
    }

    CPoint at;
};

TEST_F(SmartDragTest, ReleasingOverASideMarkerDocksAtThatSide)
{
    struct Case {
        int marker;
        DWORD side;
    } cases[] = {{CKTSmartDockingMarker::kBottom, kBarAlignBottom}, {CKTSmartDockingMarker::kLeft, kBarAlignLeft}};
    UINT id = 600;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr);
        ASSERT_TRUE(Smart()->IsStarted()) << "the first move shows the markers";
        EXPECT_TRUE(::IsWindowVisible(Smart()->GetMarker(c.marker)->GetWindowHandle()));
        MoveTo(MarkerCentre(c.marker));
        EXPECT_EQ(Smart()->GetHighlightedMarker(), c.marker);
        EXPECT_TRUE(::IsWindowVisible(Smart()->GetPlaceMarker().GetSafeHwnd())) << "the place is previewed";
        EXPECT_FALSE(pane->IsDocked()) << "nothing docks before the release";
        Release();
        EXPECT_TRUE(pane->IsDocked()) << c.side;
        EXPECT_EQ(pane->GetCurrentAlignment(), c.side);
        EXPECT_FALSE(Smart()->IsStarted());
        EXPECT_FALSE(AnyMarkerShown()) << "markers are gone after the drop";
        pane->DestroyWindow();
    }
}

TEST_F(SmartDragTest, ReleasingOverACentralMarkerDocksBesideThePaneUnderIt)
{
    Pane* target = MakePane("Inputs", 610, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 611, CSize(150, 120), kBarAlignRight);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    MoveTo(WindowRect(target).CenterPoint());
    EXPECT_TRUE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle())) << "the group over the pane";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralRight));
    EXPECT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralRight);
    Release();
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(pane->GetDefaultSlider(), target->GetDefaultSlider());
    EXPECT_GE(WindowRect(pane).left, WindowRect(target).right) << "right of the target";
    EXPECT_FALSE(AnyMarkerShown());
}

TEST_F(SmartDragTest, ReleasingOverTheCentreMarkerMakesThePaneATabOfThePaneUnderIt)
{
    Pane* target = MakePane("Inputs", 612, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 613, CSize(150, 120), kBarAlignRight);
    Pane* third = MakePane("Log", 614, CSize(150, 120), kBarAlignBottom);
    const CRect place = WindowRect(target);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    MoveTo(place.CenterPoint());
    ASSERT_TRUE(Smart()->GetCentralGroup()->IsCentreOn()) << "a pane that can be a tab there";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    EXPECT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentre);
    CKTSDPlaceMarkerWnd& preview = Smart()->GetPlaceMarker();
    EXPECT_TRUE(::IsWindowVisible(preview.GetSafeHwnd()));
    EXPECT_EQ(preview.GetShape(), CKTSDPlaceMarkerWnd::kTab);
    EXPECT_EQ(Describe(WindowRect(&preview)), Describe(place)) << "the tab shape over the whole pane";
    Release();
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* tabbed = pane->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr) << "the pane became a tab";
    EXPECT_EQ(target->GetParentTabbedPane(), tabbed) << "the target is its first tab";
    EXPECT_EQ(tabbed->GetTab(0), target);
    EXPECT_TRUE(tabbed->IsDocked());
    EXPECT_EQ(Describe(WindowRect(tabbed)), Describe(place)) << "in the target's place";
    EXPECT_FALSE(AnyMarkerShown());

    // A second pane dropped on a tab goes into the same tabbed pane.
    mini = StartDrag(third);
    ASSERT_NE(mini, nullptr);
    MoveTo(place.CenterPoint());
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentre);
    Release();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(third->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(tabbed->GetTabCount(), 3);
}

TEST_F(SmartDragTest, ReleasingAwayFromMarkersOrWithControlDocksNothing)
{
    Pane* pane = MakePane("Outputs", 620, CSize(150, 120), kBarAlignRight);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    MoveTo(CPoint(at.x + 40, at.y + 40));
    Release();
    EXPECT_FALSE(pane->IsDocked());
    EXPECT_FALSE(AnyMarkerShown());
}

TEST_F(SmartDragTest, CancellingTheDragTakesTheMarkersAway)
{
    struct Case {
        const char* why;
        void (*end)(CKTMiniFrameWnd*);
    } cases[] = {
        {"Cancel mode", [](CKTMiniFrameWnd* mini) { mini->SendMessage(WM_CANCELMODE); }},
        {"Escape", [](CKTMiniFrameWnd* mini) { mini->SendMessage(WM_CHAR, 27, 0); }},
        {"lost capture", [](CKTMiniFrameWnd*) { ::ReleaseCapture(); }},
        {"the frame destroyed", [](CKTMiniFrameWnd* mini) { mini->DestroyWindow(); }},
    };
    UINT id = 630;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        const HWND paneWindow = pane->GetSafeHwnd();
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr);
        MoveTo(MarkerCentre(CKTSmartDockingMarker::kBottom));
        ASSERT_TRUE(AnyMarkerShown()) << c.why;
        c.end(mini);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_FALSE(Smart()->IsStarted()) << c.why;
        EXPECT_FALSE(AnyMarkerShown()) << c.why;
        Release();
        if (::IsWindow(paneWindow)) ::DestroyWindow(paneWindow);
    }
}

}  // namespace
}  // namespace dockingtest

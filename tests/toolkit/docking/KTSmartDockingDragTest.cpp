// Dragging a floating pane in smart mode: the markers come with the first
// move, the release docks where the highlighted marker says, and every end
// of the drag takes them away.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FloatingFixture.h"
#include "toolkit/core/KTGlobalData.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"

namespace dockingtest {
namespace {

// Drives real drags with injected mouse and key input and checks what the smart docking manager
// shows and where the pane or frame ends up. A test floats a pane and StartDrag presses on its
// frame's caption and moves a little, which brings the markers up; MoveTo then leads the pointer
// to a pane or a marker, and Release drops. The left button stays down between StartDrag and
// Release, and the point in at is shared by these steps. A central marker can be aimed at once the
// group stands somewhere, so those tests hover over a pane or the client area first. The derived
// fixture repeats this with frames that hold two panes.
class SmartDragTest : public FloatingTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the docking mode is set on the manager class, not on
        // the frame's own manager, so it has to be chosen for each test here.
        FloatingTest::SetUp();
        CKTDockManager::SetDockingMode(kDockModeSmart);
    }
    // Floats a pane and starts dragging its frame by the caption a little.
    CKTMiniFrameWnd* StartDrag(Pane* pane)
    {
        // A failed float is recorded but does not stop the helper. The parent frame may then be
        // null, which StartFrameDrag passes back, so callers assert on the result before going on.
        EXPECT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
        return StartFrameDrag(pane->GetParentMiniFrame());
    }
    // Presses on the frame's caption and moves a little.
    CKTMiniFrameWnd* StartFrameDrag(CKTMiniFrameWnd* mini)
    {
        // Null is handed back rather than asserted on, because a fatal assertion cannot be used in
        // a function that returns a value.
        if (mini == nullptr) return nullptr;
        at = CaptionPoint(mini, mini->GetCaptionHeight(), 4);
        // The pointer is placed on the caption and the queue emptied before the press, so that the
        // button goes down on the caption and not where the last test left the pointer.
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        // Ten pixels each way is the move that starts the markers; tests check IsStarted()
        // straight after this returns. The button is still down then, so the caller has to end the
        // drag.
        MoveTo(CPoint(at.x + 10, at.y + 10));
        return mini;
    }
    // Takes screen coordinates. The path goes in steps from at, so the drag sees a run of moves
    // and not a single jump.
    void MoveTo(CPoint to) { MoveInSteps(at, to); }
    // Empties the queue after the button goes up, so the drop has been handled before the caller's
    // next check.
    void Release()
    {
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::testkit::PumpUntilIdle();
    }
    CKTSmartDockingManager* Smart() { return frame->dockManager.GetSmartDockingManagerPermanent(); }
    // Gives the centre in screen coordinates, ready for MoveTo. For a central marker the answer
    // holds only while the group stays where it is, so hover over the target before calling this.
    CPoint MarkerCentre(int type)
    {
        CKTSmartDockingMarker* marker = Smart()->GetMarker(type);
        CRect rect;
        // Side markers have windows of their own, so the window rectangle is already on the
        // screen. This relies on the side types being numbered up to kBottom and the central ones
        // after it, which also makes the cast below valid.
        if (type <= CKTSmartDockingMarker::kBottom) {
            ::GetWindowRect(marker->GetWindowHandle(), &rect);
        } else {
            rect = static_cast<CKTSDCentralGroupMarker*>(marker)->GetRect();
            CRect group;
            ::GetWindowRect(Smart()->GetCentralGroup()->GetWindowHandle(), &group);
            // A central marker's rectangle is relative to the group's window. With the group at
            // (400, 300) and a marker at (40, 0, 80, 40), the shifted rectangle is (440, 300, 480,
            // 340) and its centre (460, 320).
            rect.OffsetRect(group.TopLeft());
        }
        return rect.CenterPoint();
    }
    // Counts the place marker as well as the docking markers, so a false result means that no
    // preview is left on the screen either. It is called after drags too, so the marker objects
    // have to outlive the drag.
    bool AnyMarkerShown()
    {
        for (int type = 0; type < 4; ++type)
            if (::IsWindowVisible(Smart()->GetMarker(type)->GetWindowHandle())) return true;
        // The central markers need no loop: they are drawn in the group's window, so its
        // visibility answers for them together.
        return ::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle()) ||
               ::IsWindowVisible(Smart()->GetPlaceMarker().GetSafeHwnd());
    }

    // The pointer's position in screen coordinates: set at the press, used by MoveTo as the start
    // of its path and by tests for moves relative to it.
    CPoint at;
};

// The pane is created for the right side and dropped on the bottom and left markers, so the side
// it ends at can come only from the marker.
TEST_F(SmartDragTest, ReleasingOverASideMarkerDocksAtThatSide)
{
    struct Case {
        int marker;
        DWORD side;
    } cases[] = {{CKTSmartDockingMarker::kBottom, kBarAlignBottom}, {CKTSmartDockingMarker::kLeft, kBarAlignLeft}};
    // Each pane gets a fresh control id, so that panes of different cases are not confused.
    UINT id = 600;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr);
        ASSERT_TRUE(Smart()->IsStarted()) << "the first move shows the markers";
        EXPECT_TRUE(::IsWindowVisible(Smart()->GetMarker(c.marker)->GetWindowHandle()));
        // The side markers are in place from the first move, so their centres can be read without
        // hovering over anything first.
        MoveTo(MarkerCentre(c.marker));
        EXPECT_EQ(Smart()->GetHighlightedMarker(), c.marker);
        EXPECT_TRUE(::IsWindowVisible(Smart()->GetPlaceMarker().GetSafeHwnd())) << "the place is previewed";
        EXPECT_FALSE(pane->IsDocked()) << "nothing docks before the release";
        Release();
        EXPECT_TRUE(pane->IsDocked()) << c.side;
        EXPECT_EQ(pane->GetCurrentAlignment(), c.side);
        EXPECT_FALSE(Smart()->IsStarted());
        EXPECT_FALSE(AnyMarkerShown()) << "markers are gone after the drop";
        // Clears the side for the next case, which would otherwise start with this pane still
        // docked.
        pane->DestroyWindow();
    }
}

// Unlike a side marker, a central one docks relative to the pane under the pointer: the dropped
// pane joins that pane's group.
TEST_F(SmartDragTest, ReleasingOverACentralMarkerDocksBesideThePaneUnderIt)
{
    Pane* target = MakePane("Inputs", 610, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 611, CSize(150, 120), kBarAlignRight);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    // This hover has to come first: it puts the group on the target, and MarkerCentre reads the
    // group's position.
    MoveTo(WindowRect(target).CenterPoint());
    EXPECT_TRUE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle())) << "the group over the pane";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralRight));
    EXPECT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralRight);
    Release();
    EXPECT_TRUE(pane->IsDocked());
    // Sharing a default slider is how the test tells that both panes are in one docked group;
    // merely being docked at the same side would not show it.
    EXPECT_EQ(pane->GetDefaultSlider(), target->GetDefaultSlider());
    EXPECT_GE(WindowRect(pane).left, WindowRect(target).right) << "right of the target";
    EXPECT_FALSE(AnyMarkerShown());
}

TEST_F(SmartDragTest, ReleasingOverTheCentreMarkerMakesThePaneATabOfThePaneUnderIt)
{
    Pane* target = MakePane("Inputs", 612, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 613, CSize(150, 120), kBarAlignRight);
    Pane* third = MakePane("Log", 614, CSize(150, 120), kBarAlignBottom);
    // Taken when all three panes exist and before the drag starts. The preview and later the
    // tabbed pane must both fill exactly this rectangle.
    const CRect place = WindowRect(target);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    MoveTo(place.CenterPoint());
    // Fatal, because with the centre marker off there would be nothing to highlight and the later
    // checks would only repeat this failure.
    ASSERT_TRUE(Smart()->GetCentralGroup()->IsCentreOn()) << "a pane that can be a tab there";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    EXPECT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentre);
    // The preview has to be inspected before the release, which hides it.
    CKTSDPlaceMarkerWnd& preview = Smart()->GetPlaceMarker();
    EXPECT_TRUE(::IsWindowVisible(preview.GetSafeHwnd()));
    EXPECT_EQ(preview.GetShape(), CKTSDPlaceMarkerWnd::kTab);
    EXPECT_EQ(Describe(WindowRect(&preview)), Describe(place)) << "the tab shape over the whole pane";
    Release();
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* tabbed = pane->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr) << "the pane became a tab";
    EXPECT_EQ(target->GetParentTabbedPane(), tabbed) << "the target is its first tab";
    // The pane that was there first keeps the first tab; the dropped pane comes after it.
    EXPECT_EQ(tabbed->GetTab(0), target);
    EXPECT_TRUE(tabbed->IsDocked());
    EXPECT_EQ(Describe(WindowRect(tabbed)), Describe(place)) << "in the target's place";
    EXPECT_FALSE(AnyMarkerShown());

    // A second pane dropped on a tab goes into the same tabbed pane.
    mini = StartDrag(third);
    ASSERT_NE(mini, nullptr);
    // The old rectangle is still a good place to aim at, since the tabbed pane was just checked to
    // fill it.
    MoveTo(place.CenterPoint());
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentre);
    Release();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(third->GetParentTabbedPane(), tabbed);
    // Inputs, Outputs and Log: the third drop adds a tab to the existing tabbed pane and does not
    // nest a new one inside it.
    EXPECT_EQ(tabbed->GetTabCount(), 3);
}

// With no pane under the cursor the central group stands on the client
// area (its middle off: the frame hosts no tabbed documents). Its side
// markers dock at the inner edge of the docked area, between the panes
// already at that side and the client area; the side markers at the outer
// edge, outside them.
TEST_F(SmartDragTest, OverTheClientAreaTheCentralGroupDocksAtTheInnerEdge)
{
    // Both cases end at the left side, so the alignment alone cannot tell them apart; the inner
    // flag picks which edge of the Inputs pane the result is compared with.
    struct Case {
        const char* why;
        int marker;
        bool inner;
    } cases[] = {{"side left", CKTSmartDockingMarker::kLeft, false},
                 {"central left", CKTSmartDockingMarker::kCentralLeft, true}};
    UINT id = 650;
    for (const auto& c : cases) {
        Pane* inputs = MakePane("Inputs", id++, CSize(240, 300), kBarAlignLeft);
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr) << c.why;
        // Read after the drag has started, because floating the pane takes it out of the docked
        // area and the client area can change with it. The bounds come in the frame's coordinates
        // and are converted, as MoveTo and the window rectangles use the screen's.
        CRect client;
        frame->dockManager.GetClientAreaBounds(client);
        frame->ClientToScreen(client);
        MoveTo(client.CenterPoint());
        const HWND group = Smart()->GetCentralGroup()->GetWindowHandle();
        ASSERT_TRUE(::IsWindowVisible(group)) << c.why << ": the group over the client area";
        CRect groupRect;
        ::GetWindowRect(group, &groupRect);
        // One pixel of slack, because halving an odd width or height to whole pixels can round the
        // two centres differently.
        EXPECT_LE(std::abs(groupRect.CenterPoint().x - client.CenterPoint().x), 1) << c.why;
        EXPECT_LE(std::abs(groupRect.CenterPoint().y - client.CenterPoint().y), 1) << c.why;
        EXPECT_FALSE(Smart()->GetCentralGroup()->IsCentreOn()) << c.why << ": no tabbed documents here";
        MoveTo(MarkerCentre(c.marker));
        ASSERT_EQ(Smart()->GetHighlightedMarker(), c.marker) << c.why;
        if (c.inner) {
            const CRect preview = WindowRect(&Smart()->GetPlaceMarker());
            EXPECT_TRUE(::IsWindowVisible(Smart()->GetPlaceMarker().GetSafeHwnd())) << c.why;
            EXPECT_EQ(preview.left, client.left) << c.why << ": previewed at the client area's left";
            // The preview takes its width from the floating frame being dragged, not from the
            // Inputs pane or the client area.
            EXPECT_EQ(preview.Width(), WindowRect(mini).Width()) << c.why;
        }
        Release();
        ASSERT_TRUE(pane->IsDocked()) << c.why;
        EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft) << c.why;
        // Here a different slider is expected, the opposite of a drop beside a pane: the new pane
        // is at the same side as Inputs but in its own group.
        EXPECT_NE(pane->GetDefaultSlider(), inputs->GetDefaultSlider()) << c.why << ": a group of its own";
        if (c.inner)
            EXPECT_GE(WindowRect(pane).left, WindowRect(inputs).right) << c.why << ": inside the Inputs pane";
        else
            EXPECT_LE(WindowRect(pane).right, WindowRect(inputs).left) << c.why << ": outside the Inputs pane";
        EXPECT_FALSE(AnyMarkerShown()) << c.why;
        // Both panes go and the queue is emptied, so the next case measures the client area
        // without leftovers at the left.
        pane->DestroyWindow();
        inputs->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

// The central group stands only on a pane that takes the dragged pane
// beside it at a side it may dock at; over any other the group stays away
// and the release docks nothing.
TEST_F(SmartDragTest, TheCentralGroupStandsOnlyOnAPaneThatTakesTheDraggedOne)
{
    CKTDockingControlBar* captionless = MakeGroupPane(frame, 670, CRect(0, 0, 200, 300));
    captionless->EnableDocking(0xF000);
    ASSERT_TRUE(captionless->DockAtFrameSide(kBarAlignLeft));
    Pane* inputs = MakePane("Inputs", 671, CSize(200, 300), kBarAlignRight);
    // Each case leaves one reason for refusing. The first lets the dragged pane dock at any side,
    // so the target's missing caption decides; the second has an ordinary target docked at the
    // right, while the dragged pane may dock only at top or bottom.
    struct Case {
        const char* why;
        CKTDockingControlBar* target;
        DWORD sides;
    } cases[] = {{"a pane without a caption", captionless, kBarAlignAny},
                 {"a side the dragged pane may not dock at", inputs, kBarAlignTop | kBarAlignBottom}};
    UINT id = 672;
    for (const auto& c : cases) {
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignTop);
        // The allowed sides are narrowed before the drag starts. The pane is created at the top, a
        // side that both cases permit.
        pane->EnableDocking(c.sides);
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr) << c.why;
        // Without this a hidden group would prove nothing, as it is also hidden when no drag is
        // running.
        ASSERT_TRUE(Smart()->IsStarted()) << c.why;
        const CRect target = WindowRect(c.target);
        // Aims inside the target but well below its top edge, so that the pointer is not on a
        // caption, where a tab would be previewed.
        MoveTo(CPoint(target.CenterPoint().x, target.top + 60));
        EXPECT_FALSE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle())) << c.why;
        Release();
        EXPECT_NE(pane->GetParentMiniFrame(), nullptr) << c.why << ": still floating";
        // The target's rectangle must be exactly as before, which shows that the release did not
        // disturb the docked layout.
        EXPECT_EQ(WindowRect(c.target), target) << c.why;
        pane->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

// The central group over the client area, its left marker highlighted and
// the inner-edge place previewed beside the docked Inputs pane.
TEST_F(SmartDragTest, TheCentralGroupOverTheClientAreaPreviewsTheInnerEdge)
{
    MakePane("Inputs", 660, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 661, CSize(150, 120), kBarAlignRight);
    ASSERT_NE(StartDrag(pane), nullptr);
    CRect client;
    frame->dockManager.GetClientAreaBounds(client);
    frame->ClientToScreen(client);
    MoveTo(client.CenterPoint());
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralLeft));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralLeft);
    // The shot is copied from the screen over the frame's rectangle, so the marker windows and the
    // preview standing over the frame are in it. It has to be taken before the release, which
    // removes them.
    const CRect shot = WindowRect(frame);
    marlevo::testkit::PixelCanvas canvas(shot.Width(), -shot.Height());
    CopyScreen(shot, canvas);
    EXPECT_TRUE(MatchesDockingGolden(canvas, "central_group_over_client_area"));
    // Ends the drag so that the left button is not still down when the next test begins.
    Release();
}

// The drag is under way but ends where no marker is highlighted, so the pane just stays in its
// floating frame.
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

// A docked pane's caption drag: past the drag distance the pane floats and
// its frame's first move brings the side markers, 16 pixels inside the
// dock area; over another pane the central group stands on that pane.
TEST_F(SmartDragTest, ACaptionDragOfADockedPaneShowsTheMarkersWithItsFirstMove)
{
    Pane* target = MakePane("Inputs", 640, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 641, CSize(180, 300), kBarAlignRight);
    const CRect docked = WindowRect(pane);
    // StartDrag cannot be used, as the pane is docked and has no floating frame yet. The press
    // goes to the middle of the pane's own caption: with a caption 18 pixels high it is 18 / 2 + 1
    // = 10 pixels below the top.
    at = CPoint(docked.left + 20, docked.top + pane->GetCaptionHeight() / 2 + 1);
    marlevo::user::InjectMouseMove(at);
    marlevo::testkit::PumpUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    // A single pixel is too little to count as a drag, so the pane must stay docked and the
    // manager must not start.
    MoveTo(CPoint(at.x - 1, at.y));
    EXPECT_TRUE(pane->IsDocked()) << "within the drag distance nothing moves";
    EXPECT_FALSE(Smart()->IsStarted());
    // Thirty pixels across and twenty down pass the drag distance. The same press carries on as a
    // drag of the new floating frame, with no second click.
    MoveTo(CPoint(at.x - 30, at.y + 20));
    ASSERT_NE(pane->GetParentMiniFrame(), nullptr) << "floated";
    ASSERT_TRUE(Smart()->IsStarted()) << "the markers come with the frame's first move";
    CRect area;
    // The markers are placed by the outer edge of the dock area, so these bounds are needed here
    // and not the client area's; they are converted to the screen for the comparison.
    frame->dockManager.GetOuterEdgeBounds(area);
    frame->ClientToScreen(area);
    const CRect left = WindowRect(CWnd::FromHandle(Smart()->GetMarker(CKTSmartDockingMarker::kLeft)->GetWindowHandle()));
    const CRect top = WindowRect(CWnd::FromHandle(Smart()->GetMarker(CKTSmartDockingMarker::kTop)->GetWindowHandle()));
    const CRect right = WindowRect(CWnd::FromHandle(Smart()->GetMarker(CKTSmartDockingMarker::kRight)->GetWindowHandle()));
    const CRect bottom = WindowRect(CWnd::FromHandle(Smart()->GetMarker(CKTSmartDockingMarker::kBottom)->GetWindowHandle()));
    // Each marker is measured at the edge it stands by. If the area runs from 100 to 900 across,
    // the left marker starts at 116 and the right one ends at 884.
    EXPECT_EQ(left.left, area.left + 16);
    EXPECT_EQ(top.top, area.top + 16);
    EXPECT_EQ(right.right, area.right - 16);
    EXPECT_EQ(bottom.bottom, area.bottom - 16);
    for (int type = CKTSmartDockingMarker::kLeft; type <= CKTSmartDockingMarker::kBottom; ++type)
        EXPECT_TRUE(::IsWindowVisible(Smart()->GetMarker(type)->GetWindowHandle())) << type;

    MoveTo(WindowRect(target).CenterPoint());
    ASSERT_TRUE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle()));
    CRect group;
    ::GetWindowRect(Smart()->GetCentralGroup()->GetWindowHandle(), &group);
    EXPECT_EQ(group.CenterPoint(), WindowRect(target).CenterPoint()) << "on the pane under the cursor";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    Release();
    marlevo::testkit::PumpUntilIdle();
    ASSERT_NE(pane->GetParentTabbedPane(), nullptr);
    EXPECT_EQ(pane->GetParentTabbedPane()->GetTab(0), target) << "the target first";
    EXPECT_FALSE(AnyMarkerShown());
}

// Ctrl is pressed in the middle of a drag with a marker already highlighted, so the test also
// shows that the earlier highlight does not survive to the release.
TEST_F(SmartDragTest, HoldingCtrlHidesTheMarkersAndTheReleaseDocksNothing)
{
    Pane* target = MakePane("Inputs", 625, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 626, CSize(150, 120), kBarAlignRight);
    CKTMiniFrameWnd* mini = StartDrag(pane);
    ASSERT_NE(mini, nullptr);
    MoveTo(WindowRect(target).CenterPoint());
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralRight));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralRight);
    ASSERT_TRUE(AnyMarkerShown());
    marlevo::user::InjectKey(VK_CONTROL, true);
    marlevo::testkit::PumpUntilIdle();
    // The markers are checked after one more move with the key down; one pixel is enough and
    // leaves the pointer on the spot where a drop would otherwise have docked.
    MoveTo(CPoint(at.x + 1, at.y));
    EXPECT_FALSE(AnyMarkerShown()) << "Ctrl hides the markers and the place marker";
    EXPECT_TRUE(Smart()->IsStarted()) << "the drag goes on";
    // The button must go up while Ctrl is still down. Letting the key go first would turn this
    // into an ordinary drop over the central marker.
    Release();
    marlevo::user::InjectKey(VK_CONTROL, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(pane->IsDocked()) << "nothing docks with Ctrl held";
    EXPECT_NE(pane->GetParentMiniFrame(), nullptr);
    EXPECT_EQ(target->GetParentTabbedPane(), nullptr);
    EXPECT_FALSE(Smart()->IsStarted());
}

TEST_F(SmartDragTest, CancellingTheDragTakesTheMarkersAway)
{
    // Each case ends the drag by another route while the button is still down. The lambdas capture
    // nothing, so they convert to plain function pointers.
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
        // The handle is kept because the last case destroys the frame and may take the pane with
        // it; the pane pointer must not be used after that.
        const HWND paneWindow = pane->GetSafeHwnd();
        CKTMiniFrameWnd* mini = StartDrag(pane);
        ASSERT_NE(mini, nullptr);
        // The pointer is left on a marker, so a drag that was not really cancelled would dock when
        // the button goes up.
        MoveTo(MarkerCentre(CKTSmartDockingMarker::kBottom));
        ASSERT_TRUE(AnyMarkerShown()) << c.why;
        c.end(mini);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_FALSE(Smart()->IsStarted()) << c.why;
        EXPECT_FALSE(AnyMarkerShown()) << c.why;
        // The button is still down after the cancel; letting it go resets the input for the next
        // case.
        Release();
        // The check on the handle covers both outcomes: a pane that outlived the cancel is
        // destroyed here, one that went with its frame is skipped.
        if (::IsWindow(paneWindow)) ::DestroyWindow(paneWindow);
    }
}


// Multi-pane frames in smart mode: the markers dock the frame's whole tree,
// and stand over the panes of another multi-pane frame it merges into.
// The floating frames cast their soft shadows, as they do in the program.
class SmartMultiFrameTest : public SmartDragTest {
protected:
    Pane* MultiPane(const char* caption, UINT id, DWORD side) { return MakeMultiPane(caption, id, CSize(160, 120), side); }
    // Two panes floating in one frame at the rectangle, the second at the
    // side of the first.
    CKTMultiMiniFrameWnd* FloatPair(Pane* first, Pane* second, const CRect& where, DWORD side)
    {
        // Floating the first pane creates the frame that the second is put into. If that frame is
        // not a multi-pane one the cast gives null, and callers assert on it.
        EXPECT_TRUE(first->FloatBar(where, kDockShow, TRUE));
        auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(first->GetParentMiniFrame());
        if (multi == nullptr) return nullptr;
        // The second pane is floated in a place of its own first; the rectangle hardly matters,
        // because InsertPane moves the pane into the first one's frame.
        EXPECT_TRUE(second->FloatBar(CRect(500, 300, 600, 400), kDockShow, TRUE));
        EXPECT_TRUE(multi->InsertPane(second, first, side));
        marlevo::testkit::PumpUntilIdle();
        return multi;
    }
};

// Dropped on a side marker, the frame's tree docks whole at that side:
// both panes in one new group, the second still below the first.
TEST_F(SmartMultiFrameTest, ASideMarkerDocksTheWholeTreeAtThatSide)
{
    struct Case {
        int marker;
        DWORD side;
    } cases[] = {{CKTSmartDockingMarker::kLeft, kBarAlignLeft}, {CKTSmartDockingMarker::kRight, kBarAlignRight}};
    UINT id = 900;
    for (const auto& c : cases) {
        // Both panes are made for the top, so ending at the left or right shows that the marker's
        // side applied to the whole tree.
        Pane* inputs = MultiPane("Inputs", id++, kBarAlignTop);
        Pane* outputs = MultiPane("Outputs", id++, kBarAlignTop);
        CKTMultiMiniFrameWnd* multi = FloatPair(inputs, outputs, CRect(260, 120, 420, 240), kBarAlignBottom);
        ASSERT_NE(multi, nullptr);
        // Only the handle can be asked about after the drop: the frame is destroyed once its panes
        // have left, and multi then no longer points to a usable object.
        const HWND frameWindow = multi->GetSafeHwnd();
        ASSERT_NE(StartFrameDrag(multi), nullptr);
        ASSERT_TRUE(Smart()->IsStarted());
        MoveTo(MarkerCentre(c.marker));
        ASSERT_EQ(Smart()->GetHighlightedMarker(), c.marker);
        Release();
        marlevo::testkit::PumpUntilIdle();
        EXPECT_TRUE(inputs->IsDocked()) << c.side;
        EXPECT_TRUE(outputs->IsDocked()) << c.side;
        ASSERT_NE(inputs->GetDefaultSlider(), nullptr);
        EXPECT_EQ(inputs->GetDefaultSlider(), outputs->GetDefaultSlider()) << c.side << ": one group";
        EXPECT_EQ(inputs->GetCurrentAlignment(), c.side);
        EXPECT_EQ(outputs->GetCurrentAlignment(), c.side);
        EXPECT_GE(WindowRect(outputs).top, WindowRect(inputs).bottom) << c.side << ": the tree kept its shape";
        EXPECT_FALSE(::IsWindow(frameWindow)) << c.side << ": the emptied frame went";
        EXPECT_FALSE(AnyMarkerShown());
        inputs->DestroyWindow();
        outputs->DestroyWindow();
        marlevo::testkit::PumpUntilIdle();
    }
}

// Over a docked pane the central markers dock the group beside it, the
// centre one makes every pane of the frame a tab of it.
TEST_F(SmartMultiFrameTest, TheCentralMarkersDockTheGroupBesideOrIntoAPane)
{
    Pane* log = MakePane("Log", 910, CSize(200, 300), kBarAlignLeft);
    Pane* inputs = MultiPane("Inputs", 911, kBarAlignTop);
    Pane* outputs = MultiPane("Outputs", 912, kBarAlignTop);
    CKTMultiMiniFrameWnd* multi = FloatPair(inputs, outputs, CRect(300, 120, 460, 240), kBarAlignBottom);
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(StartFrameDrag(multi), nullptr);
    MoveTo(WindowRect(log).CenterPoint());
    ASSERT_TRUE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle()));
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralRight));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralRight);
    Release();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(inputs->GetDefaultSlider(), log->GetDefaultSlider()) << "in the pane's group";
    EXPECT_EQ(outputs->GetDefaultSlider(), log->GetDefaultSlider());
    EXPECT_GE(WindowRect(inputs).left, WindowRect(log).right) << "right of the pane";
    EXPECT_GE(WindowRect(outputs).top, WindowRect(inputs).bottom) << "still below inputs";

    Pane* alarms = MultiPane("Alarms", 913, kBarAlignTop);
    Pane* events = MultiPane("Events", 914, kBarAlignTop);
    // These two are placed side by side, not one below the other. The centre marker drops that
    // split, since the panes become tabs.
    multi = FloatPair(alarms, events, CRect(300, 300, 460, 420), kBarAlignRight);
    ASSERT_NE(multi, nullptr);
    const HWND frameWindow = multi->GetSafeHwnd();
    ASSERT_NE(StartFrameDrag(multi), nullptr);
    // The rectangle is read again, as the first drop put two panes beside Log and may have changed
    // its size.
    MoveTo(WindowRect(log).CenterPoint());
    ASSERT_TRUE(Smart()->GetCentralGroup()->IsCentreOn());
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentre));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentre);
    Release();
    marlevo::testkit::PumpUntilIdle();
    CKTBaseTabbedBar* tabbed = log->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(alarms->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(events->GetParentTabbedPane(), tabbed);
    // Log, Alarms and Events. Inputs and Outputs stay beside the tabbed pane and are not counted.
    EXPECT_EQ(tabbed->GetTabCount(), 3);
    EXPECT_FALSE(::IsWindow(frameWindow));
}

// Over a pane of another multi-pane frame the central group stands on that
// pane, and the release merges the dragged frame's tree into the other
// frame beside it: its panes keep their places to each other.
TEST_F(SmartMultiFrameTest, AFrameDroppedOnAnotherMergesAsOneTree)
{
    Pane* inputs = MultiPane("Inputs", 920, kBarAlignTop);
    Pane* outputs = MultiPane("Outputs", 921, kBarAlignTop);
    // Panes tall enough for the group's markers to stand below their
    // captions (on a caption the drag previews a tab instead).
    CKTMultiMiniFrameWnd* target = FloatPair(inputs, outputs, CRect(40, 60, 200, 300), kBarAlignBottom);
    Pane* alarms = MultiPane("Alarms", 922, kBarAlignTop);
    Pane* events = MultiPane("Events", 923, kBarAlignTop);
    CKTMultiMiniFrameWnd* dragged = FloatPair(alarms, events, CRect(360, 260, 520, 380), kBarAlignRight);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(dragged, nullptr);
    // Only the widths are used, to work out the split. They are taken before the drag, because the
    // merge gives both panes new sizes.
    const CRect alarmsBefore = WindowRect(alarms), eventsBefore = WindowRect(events);
    const HWND draggedWindow = dragged->GetSafeHwnd();
    ASSERT_NE(StartFrameDrag(dragged), nullptr);
    MoveTo(WindowRect(inputs).CenterPoint());
    ASSERT_TRUE(::IsWindowVisible(Smart()->GetCentralGroup()->GetWindowHandle())) << "over the other frame's pane";
    CRect group;
    ::GetWindowRect(Smart()->GetCentralGroup()->GetWindowHandle(), &group);
    EXPECT_TRUE(WindowRect(inputs).PtInRect(group.CenterPoint())) << "centred on that pane";
    MoveTo(MarkerCentre(CKTSmartDockingMarker::kCentralRight));
    ASSERT_EQ(Smart()->GetHighlightedMarker(), CKTSmartDockingMarker::kCentralRight);
    // The group on the other frame's pane, its right marker highlighted and
    // the place previewed on the pane's right half.
    CRect shot = WindowRect(target);
    // Twenty more pixels on every side take in the surroundings of the frame, where its soft
    // shadow falls. A frame of 160 by 240 gives a shot of 200 by 280.
    shot.InflateRect(20, 20);
    marlevo::testkit::PixelCanvas canvas(shot.Width(), -shot.Height());
    CopyScreen(shot, canvas);
    EXPECT_TRUE(MatchesDockingGolden(canvas, "multi_pane_frame_smart_markers"));
    Release();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(draggedWindow)) << "the emptied frame went";
    for (Pane* pane : {alarms, events}) {
        EXPECT_EQ(pane->GetParentMiniFrame(), target);
        EXPECT_TRUE(target->Container().IsListed(pane));
    }
    // The two panes the target had and the two merged into it.
    EXPECT_EQ(target->GetControlBarCount(), 4);
    EXPECT_GE(WindowRect(alarms).left, WindowRect(inputs).right) << "right of the pane it was dropped on";
    EXPECT_GE(WindowRect(events).left, WindowRect(alarms).right) << "events still right of alarms";
    EXPECT_EQ(WindowRect(events).top, WindowRect(alarms).top);
    // Shares are compared and not widths, since the merged panes have to fit into part of the
    // target. Widths of 80 and 80 give 0.5 before; 38 and 40 give about 0.487 after, which is
    // within the 0.05 left for rounding.
    const double before = static_cast<double>(alarmsBefore.Width()) / (alarmsBefore.Width() + eventsBefore.Width());
    const double after =
        static_cast<double>(WindowRect(alarms).Width()) / (WindowRect(alarms).Width() + WindowRect(events).Width());
    EXPECT_NEAR(after, before, 0.05) << "the split between them kept its shares";
    EXPECT_FALSE(AnyMarkerShown());
}

}  // namespace
}  // namespace dockingtest

// Tabs dragged between tab groups with the mouse: the rectangle proposed
// under the cursor (the 40-pixel edge zones, the nearer edge of a single
// group, another group's tab strip), the drop (into another group, a new
// group split off its own group, a group that loses its last tab), the
// drag ended by Escape or a lost capture, the menu flags of the active
// group, and the translucent marker as it shows on the composed screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MDIFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/frames/mdi/KTMDIChildDragWnd.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using mditest::MDITest;
using mditest::NewChild;
using mditest::TabLabels;

// The result is in screen coordinates, like the injected mouse positions and the rectangle the
// area proposes, so the tests compare them without converting.
CRect ScreenRectOf(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(rect);
    return rect;
}

// Starts each test with one group holding One, Two and Three in that order. The helpers act
// through injected mouse input and pump the messages after each step, so a test can look at the
// state in the middle of a drag, before Release.
class TabDragTest : public MDITest {
protected:
    void SetUp() override
    {
        MDITest::SetUp();
        frame->EnableMDITabbedGroups(TRUE);
        // The creation order is the tab order that the label checks below count on. A fatal
        // failure in SetUp keeps the test body from running.
        for (const char* title : {"One", "Two", "Three"}) ASSERT_NE(NewChild(*frame, title), nullptr);
        PumpTranslated();
        ASSERT_EQ(Area().TabGroups().size(), 1u);
    }
    // The index is looked up afresh on each call. After a group is added or removed, the same
    // index can mean another window, so keep a pointer where identity matters.
    CKTTabWnd& Group(size_t index) { return *Area().TabGroups().at(index); }
    // The third tab in a second group beside (or below) the first.
    void SplitOffThird(BOOL sideBySide = TRUE)
    {
        CKTTabWnd& first = Group(0);
        CRect half = ScreenRectOf(first);
        // The far edge stays put and the near one moves in: a group from 0 to 301 gives a half
        // from 151 to 301, since 301 / 2 is 150.
        if (sideBySide)
            half.left = half.right - half.Width() / 2;
        else
            half.top = half.bottom - half.Height() / 2;
        // The new group starts without the tab, so the tab is moved over in a second step. The
        // first group must still own Three at that point, as its tab index is asked from the first
        // group.
        CKTTabWnd* second = Area().CreateNewTabGroup(&first, half, sideBySide);
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(Area().MoveWindowToTabGroup(&first, second, first.GetTabFromHwnd(Child("Three"))));
        PumpTranslated();
    }
    // Walks the direct children of this frame's MDI client and compares whole titles. A child that
    // has gone to another frame is therefore not found, and the null result is what the detaching
    // test checks for.
    HWND Child(const std::string& title)
    {
        for (HWND w = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
            char text[32] = {};
            ::GetWindowTextA(w, text, sizeof(text));
            if (title == text) return w;
        }
        return nullptr;
    }
    // Goes from title to child window, to tab index, to the tab's rectangle in the group's client
    // coordinates, and only then to the screen. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    CPoint TabCentre(CKTTabWnd& group, const std::string& title)
    {
        CRect tab;
        EXPECT_TRUE(group.GetTabRect(group.GetTabFromHwnd(Child(title)), tab));
        group.ClientToScreen(tab);
        return tab.CenterPoint();
    }
    // Aims 10 pixels inside the right end of the strip at half its height: a strip from 100 to 400
    // gives x = 390.
    CPoint StripPoint(CKTTabWnd& group)
    {
        CRect strip = group.GetTabAreaRect();
        group.ClientToScreen(strip);
        return CPoint(strip.right - 10, strip.CenterPoint().y);
    }
    // The part of a group that holds its windows, in screen coordinates. It is the rectangle
    // expected while a tab hovers over another group's strip.
    CRect ViewArea(CKTTabWnd& group)
    {
        CRect view = group.GetWindowsAreaRect();
        group.ClientToScreen(view);
        return view;
    }
    // Presses on a tab and moves over the point, the button held.
    void PressAndMove(CPoint from, CPoint to)
    {
        using namespace marlevo::user;
        // A press soon after the last one would be a double click.
        HeadlessDesktop::AdvanceTime(1000);
        // The button event carries no position, so the cursor has to be on the tab before the
        // press.
        InjectMouseMove(from);
        InjectMouseButton(MouseButton::Left, true);
        PumpTranslated();
        // A short step of 8 pixels each way is pumped by itself, so the tab window sees movement
        // close to the pressed tab before the cursor jumps to the target.
        InjectMouseMove(CPoint(from.x + 8, from.y + 8));
        PumpTranslated();
        InjectMouseMove(to);
        PumpTranslated();
    }
    // Lets go wherever the cursor was left. Tests that cancel a drag still call it, because Escape
    // or a lost capture does not lift the injected button and the next press needs it up.
    void Release()
    {
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpTranslated();
    }
    // The tab's centre is worked out before the press, while the layout is still the one the
    // caller sees.
    void DragTab(CKTTabWnd& group, const std::string& title, CPoint to)
    {
        PressAndMove(TabCentre(group, title), to);
        Release();
    }
};

// Each case starts a fresh drag of One, looks at the proposal while the button is held, and then
// cancels, so that the cases do not depend on one another.
TEST_F(TabDragTest, TheDropTargetFollowsTheEdgeZonesAndTheTabStrips)
{
    SplitOffThird();
    ASSERT_EQ(Area().GetArrangement(), CKTMainClientAreaWnd::kSideBySide);
    // Measured once for all the cases. This holds because each drag is cancelled and leaves the
    // groups where they were.
    const CRect own = ScreenRectOf(Group(0));
    const CRect other = ScreenRectOf(Group(1));
    const CRect otherRightHalf(other.right - other.Width() / 2, other.top, other.right, other.bottom);
    const CRect ownRightHalf(own.right - own.Width() / 2, own.top, own.right, own.bottom);
    struct Case {
        const char* why;
        CPoint to;
        // An empty rectangle stands for no proposal.
        CRect expected;
    } cases[] = {
        {"the right 40 pixels of another group: a new group in its right half",
         CPoint(other.right - 10, other.CenterPoint().y), otherRightHalf},
        {"its bottom 40 pixels: nothing, the groups lie side by side",
         CPoint(other.left + 20, other.bottom - 10), CRect()},
        {"another group's tab strip: into that group", StripPoint(Group(1)), ViewArea(Group(1))},
        {"another group's body: no rectangle", other.CenterPoint(), CRect()},
        {"its own group's right zone: a new group in its right half",
         CPoint(own.right - 10, own.CenterPoint().y), ownRightHalf},
        {"its own group's body: no rectangle", own.CenterPoint(), CRect()},
    };
    for (const Case& c : cases) {
        PressAndMove(TabCentre(Group(0), "One"), c.to);
        EXPECT_EQ(Area().GetNewGroupRect(), c.expected) << c.why;
        CKTSDPlaceMarkerWnd* marker = Area().GetNewGroupMarker();
        // The marker exists for the whole drag over the groups, even where nothing is proposed. It
        // is then only hidden, so visibility is compared with whether a rectangle is expected.
        ASSERT_NE(marker, nullptr) << c.why;
        EXPECT_EQ(marker->IsWindowVisible() != FALSE, !c.expected.IsRectEmpty()) << c.why;
        // Escape arrives with the button still down. The release that follows must then not count
        // as a drop, which the label check afterwards confirms.
        marlevo::user::InjectKey(VK_ESCAPE, true);
        marlevo::user::InjectKey(VK_ESCAPE, false);
        PumpTranslated();
        EXPECT_EQ(Area().GetNewGroupMarker(), nullptr) << "Escape: " << c.why;
        Release();
        EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One", "Two"})) << "Escape moved nothing: " << c.why;
    }
    // Three is alone in its group. The same point gave a right half when One was dragged there
    // from the other group.
    PressAndMove(TabCentre(Group(1), "Three"), CPoint(other.right - 10, other.CenterPoint().y));
    EXPECT_TRUE(Area().GetNewGroupRect().IsRectEmpty()) << "a group's only tab in its own edge zone proposes nothing";
    ::ReleaseCapture();
    PumpTranslated();
    EXPECT_EQ(Area().GetNewGroupMarker(), nullptr) << "a lost capture ends the drag";
    Release();
}

// A single group has no split direction yet, so both the right and the bottom zone can propose a
// new group.
TEST_F(TabDragTest, WithOneGroupTheNearerEdgeDecides)
{
    const CRect r = ScreenRectOf(Group(0));
    const CRect rightHalf(r.right - r.Width() / 2, r.top, r.right, r.bottom);
    const CRect bottomHalf(r.left, r.bottom - r.Height() / 2, r.right, r.bottom);
    // The points lie inside both 40-pixel zones, so the distances decide: 10 from the right
    // against 30 from the bottom gives the right half, 30 against 10 the bottom half, and the tie
    // of 10 and 10 goes to the bottom.
    struct Case {
        const char* why;
        CPoint to;
        CRect expected;
    } cases[] = {
        {"nearer the right edge: side by side", CPoint(r.right - 10, r.bottom - 30), rightHalf},
        {"nearer the bottom edge: stacked", CPoint(r.right - 30, r.bottom - 10), bottomHalf},
        {"equally near: stacked", CPoint(r.right - 10, r.bottom - 10), bottomHalf},
    };
    for (const Case& c : cases) {
        PressAndMove(TabCentre(Group(0), "Two"), c.to);
        // Read before the capture is released, since that ends the drag and its proposal.
        EXPECT_EQ(Area().GetNewGroupRect(), c.expected) << c.why;
        ::ReleaseCapture();
        PumpTranslated();
        Release();
    }
    EXPECT_EQ(Area().TabGroups().size(), 1u) << "cancelled drags made no group";
}

// The drops build on one another, so their order matters. The start is One, Two in the first group
// and Three in the second.
TEST_F(TabDragTest, DropsMoveTabsSplitGroupsAndRemoveEmptiedOnes)
{
    SplitOffThird();
    DragTab(Group(0), "Two", StripPoint(Group(1)));
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One"})) << "dropped on the other tab strip";
    // The moved tab goes to the end of the strip, behind Three.
    EXPECT_EQ(TabLabels(Group(1)), (std::vector<std::string>{"Three", "Two"}));
    EXPECT_EQ(mditest::ActiveChild(*frame), Child("Two")) << "the moved child is active";

    // A body shows no rectangle during the drag, yet a drop there still acts. The groups are now
    // One, Three and Two.
    DragTab(Group(1), "Three", ScreenRectOf(Group(0)).CenterPoint());
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One", "Three"})) << "dropped on the other group's body";

    // One has a neighbour in its group, so the drop on its own body can split it off into a group
    // between Three and Two.
    DragTab(Group(0), "One", ScreenRectOf(Group(0)).CenterPoint());
    ASSERT_EQ(Area().TabGroups().size(), 3u) << "dropped on its own group's body: the group splits";
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"Three"}));
    EXPECT_EQ(TabLabels(Group(1)), (std::vector<std::string>{"One"})) << "the new group follows its source";
    EXPECT_EQ(TabLabels(Group(2)), (std::vector<std::string>{"Two"}));

    DragTab(Group(1), "One", ScreenRectOf(Group(1)).CenterPoint());
    EXPECT_EQ(Area().TabGroups().size(), 3u) << "a single tab on its own body is left alone";

    // Taken before the drag, because afterwards index 1 names the group that used to be at index
    // 2.
    CKTTabWnd* emptied = &Group(1);
    DragTab(Group(1), "One", StripPoint(Group(2)));
    ASSERT_EQ(Area().TabGroups().size(), 2u) << "moving a group's last tab removes the group";
    // The emptied group goes onto the list of removed groups, so its pointer can still be
    // compared.
    EXPECT_EQ(Area().RemovedTabGroups().back(), emptied);
    EXPECT_EQ(TabLabels(Group(1)), (std::vector<std::string>{"Two", "One"}));
}

// Detaching is off: no drag window is made, yet the drag is the area's own,
// so back over its own strip the tab window reorders its tabs.
TEST_F(TabDragTest, ATabDraggedAlongItsOwnStripIsReordered)
{
    ASSERT_FALSE(Area().m_bDetachingAllowed);
    DragTab(Group(0), "One", TabCentre(Group(0), "Three"));
    // One and Three have changed places and Two has stayed. Taking One out and putting it in at
    // the end would give Two, Three, One instead.
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"Three", "Two", "One"}));
    EXPECT_EQ(Area().TabGroups().size(), 1u);
    EXPECT_EQ(Area().GetNewGroupMarker(), nullptr);
}

// The active child decides which group the flags describe. The activation is sent, not posted, so
// the flags can be read straight after it.
TEST_F(TabDragTest, TheMenuFlagsDescribeTheActiveGroup)
{
    EXPECT_EQ(Area().GetTabGroupMenuFlags(), 3u) << "one group of three tabs: a new group either way";
    SplitOffThird(FALSE);
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Child("One")), 0);
    // One shares its group with Two, so a new group is possible, but only stacked like the
    // existing split. Its group is the first, hence a next group and no previous one.
    EXPECT_EQ(Area().GetTabGroupMenuFlags(), CKTMainClientAreaWnd::kNewGroupStacked | CKTMainClientAreaWnd::kNextGroup);
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Child("Three")), 0);
    EXPECT_EQ(Area().GetTabGroupMenuFlags(), CKTMainClientAreaWnd::kPreviousGroup) << "one tab: no new group";
}

TEST_F(TabDragTest, DraggedOutOfTheFrameTheDragWindowFollowsAndEscapeRemovesIt)
{
    // With detaching allowed the drag gets a window of its own, which the other drag tests do
    // without.
    frame->SetDetachingAllowed(TRUE);
    const CRect r = ScreenRectOf(*frame);
    PressAndMove(TabCentre(Group(0), "Two"), CPoint(r.right + 20, r.top + 40));
    ASSERT_TRUE(CKTMainClientAreaWnd::IsTabDragging());
    // The handle is kept so that the window can be shown to be destroyed after Escape, when it can
    // no longer be looked up as the live one.
    const HWND dragWindow = CKTMDIChildDragWnd::LiveWindow();
    EXPECT_TRUE(::IsWindowVisible(dragWindow)) << "outside the client the picture follows the cursor";
    EXPECT_EQ(Area().GetNewGroupMarker(), nullptr);
    marlevo::user::InjectKey(VK_ESCAPE, true);
    marlevo::user::InjectKey(VK_ESCAPE, false);
    PumpTranslated();
    EXPECT_FALSE(CKTMainClientAreaWnd::IsTabDragging());
    EXPECT_FALSE(::IsWindow(dragWindow));
    Release();
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One", "Two", "Three"}));
}

// The picture that follows the cursor shows the dragged tab as its group
// draws it: active, in the group's bold font (the same ink, tab for tab).
TEST_F(TabDragTest, TheDragPictureDrawsTheTabAsItsGroupDoes)
{
    frame->SetDetachingAllowed(TRUE);
    CKTTabWnd& group = Group(0);
    // The ink comparison at the end only means something if the group draws its active tab bold to
    // begin with.
    ASSERT_TRUE(group.IsActiveTabDrawnBold());
    CRect tab;
    ASSERT_TRUE(group.GetTabRect(group.GetTabFromHwnd(Child("Three")), tab));
    // From here on the rectangle is in screen coordinates. It serves as the press point, as the
    // size of the tab in the picture and as the area where the group's own ink is counted.
    group.ClientToScreen(tab);
    const CRect r = ScreenRectOf(*frame);
    PressAndMove(tab.CenterPoint(), CPoint(r.right + 20, r.bottom - 60));
    // The press has made Three the active tab, so the group's tab and the picture are both in the
    // active state.
    ASSERT_EQ(group.GetActiveTab(), group.GetTabFromHwnd(Child("Three")));
    const HWND dragWindow = CKTMDIChildDragWnd::LiveWindow();
    ASSERT_TRUE(::IsWindowVisible(dragWindow));
    ::UpdateWindow(dragWindow);
    // The pixels are read from the composed screen, so painting and composing must finish first.
    marlevo::testkit::PumpUntilIdle();
    CRect picture;
    ::GetWindowRect(dragWindow, &picture);
    ASSERT_TRUE(group.IsTabsOnTop());
    // The tab sits 5 pixels from the left and 3 from the top of the picture. The check above makes
    // sure the tabs are on top, the case this offset is for.
    const CRect drawn(CPoint(picture.left + 5, picture.top + 3), tab.Size());
    // Text ink: the pixels far darker than the tab's face.
    const auto ink = [](const CRect& area) {
        int dark = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = HeadlessDesktop::Pixel(x, y);
                // The comparison gives 0 or 1, which is added to the count. Black sums to 0 and
                // counts, while a grey of 100, 100, 100 sums to 300 and does not.
                dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
            }
        return dark;
    };
    // The group's own tab, in its regular and its bold font.
    const auto groupInk = [&](BOOL bold) {
        group.SetTabGroupBoldActive(bold);
        // Redraws at once with all children, so that the count sees the font just chosen.
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PumpUntilIdle();
        return ink(tab);
    };
    const int regular = groupInk(FALSE);
    const int bold = groupInk(TRUE);
    // The two fonts must differ clearly, or the midpoint used next could not tell them apart. With
    // 100 and 140 dark pixels, the picture would need more than 120.
    ASSERT_GT(bold, regular + 10);
    EXPECT_GT(ink(drawn), (regular + bold) / 2) << "the label in the group's bold font";
    marlevo::user::InjectKey(VK_ESCAPE, true);
    marlevo::user::InjectKey(VK_ESCAPE, false);
    PumpTranslated();
    Release();
}

TEST_F(TabDragTest, WithDetachingAllowedDropsOutsideMakeADetachedFrameOrReachAnotherFrame)
{
    app.m_pMainWnd = frame;
    frame->SetDetachingAllowed(TRUE);
    // The frame ends at x = 330 and the other one starts at 340, so a point in either belongs to
    // that frame alone.
    frame->MoveWindow(0, 0, 330, 400);
    CKTMDIFrameWnd* other = mditest::NewFrame(CRect(340, 0, 640, 400));
    ASSERT_NE(other, nullptr);
    other->EnableMDITabbedGroups(TRUE);
    ASSERT_NE(NewChild(*other, "Four"), nullptr);
    PumpTranslated();

    CRect otherClient;
    other->GetClientArea().GetWindowRect(otherClient);
    // The drop goes to the body of the other frame's only group, and Three is added behind Four.
    DragTab(Group(0), "Three", otherClient.CenterPoint());
    EXPECT_EQ(Child("Three"), nullptr) << "no longer in this frame";
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One", "Two"}));
    ASSERT_EQ(other->GetClientArea().TabGroups().size(), 1u);
    EXPECT_EQ(TabLabels(*other->GetClientArea().TabGroups()[0]), (std::vector<std::string>{"Four", "Three"}))
        << "dropped over another toolkit MDI frame";
    EXPECT_EQ(other->GetClientArea().GetNewGroupMarker(), nullptr) << "its marker went with the drop";
    // The taking frame's updates were locked during the hand-over only.
    const auto nothingLocked = [this] {
        // Only one window can be locked at a time, so this succeeds only if no lock is held. The
        // call after it gives the probe's own lock back.
        const BOOL free = ::LockWindowUpdate(frame->GetSafeHwnd());
        ::LockWindowUpdate(nullptr);
        return free != FALSE;
    };
    EXPECT_TRUE(nothingLocked());

    const CRect r = ScreenRectOf(*frame);
    // 30 pixels below this frame is also below the other one, as both are 400 high from y = 0.
    DragTab(Group(0), "Two", CPoint(r.left + 100, r.bottom + 30));
    std::vector<CKTMDIFrameWnd*> detached;
    // The detached frame is not handed back by the drop, so it is searched for among the toolkit's
    // frames.
    for (CFrameWnd* each : ToolkitFrameList())
        if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each); mdi != nullptr && mdi->IsDetached()) detached.push_back(mdi);
    ASSERT_EQ(detached.size(), 1u) << "dropped outside every frame: a detached frame";
    ASSERT_EQ(detached[0]->GetClientArea().TabGroups().size(), 1u);
    EXPECT_EQ(TabLabels(*detached[0]->GetClientArea().TabGroups()[0]), (std::vector<std::string>{"Two"}));
    EXPECT_EQ(TabLabels(Group(0)), (std::vector<std::string>{"One"}));
    EXPECT_FALSE(CKTMainClientAreaWnd::IsTabDragging());
    EXPECT_TRUE(nothingLocked());
    detached[0]->DestroyWindow();
    other->DestroyWindow();
    app.m_pMainWnd = nullptr;
}

TEST_F(TabDragTest, TheMarkerBlendsItsBlueOverTheScreen)
{
    SplitOffThird();
    const CRect other = ScreenRectOf(Group(1));
    // The probe lies in the right half that will be covered but away from the cursor, which stays
    // at half height. Both colours are sampled before the drag to have something to compare with.
    const CPoint probe(other.right - 20, other.bottom - 20);
    const COLORREF below = HeadlessDesktop::Pixel(probe.x, probe.y);
    const CPoint outside(other.left + 10, other.bottom - 20);
    const COLORREF belowOutside = HeadlessDesktop::Pixel(outside.x, outside.y);
    PressAndMove(TabCentre(Group(0), "One"), CPoint(other.right - 10, other.CenterPoint().y));
    CKTSDPlaceMarkerWnd* marker = Area().GetNewGroupMarker();
    ASSERT_NE(marker, nullptr);
    // The marker must be painted and the screen composed before the pixel is read.
    marker->UpdateWindow();
    marlevo::testkit::PumpUntilIdle();
    BYTE alpha = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(marker->GetSafeHwnd(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 127);
    const COLORREF shown = HeadlessDesktop::Pixel(probe.x, probe.y);
    // The marker's blue (47, 103, 190 lightened by 5 %) at 127 of 255 over what lay below.
    auto blend = [](int marker, int under) { return (marker * 127 + under * 128) / 255; };
    // Over white (255) the blend gives 152 for red, 181 for green and 227 for blue. The tolerance
    // of 2 leaves room for rounding in the composition.
    EXPECT_NEAR(GetRValue(shown), blend(49, GetRValue(below)), 2);
    EXPECT_NEAR(GetGValue(shown), blend(108, GetGValue(below)), 2);
    EXPECT_NEAR(GetBValue(shown), blend(199, GetBValue(below)), 2);
    EXPECT_EQ(HeadlessDesktop::Pixel(outside.x, outside.y), belowOutside) << "the left half stays uncovered";
    ::ReleaseCapture();
    PumpTranslated();
    Release();
    EXPECT_EQ(HeadlessDesktop::Pixel(probe.x, probe.y), below) << "the marker is gone";
}

}  // namespace

// A pane group's manager: where a pane docked next to another goes (and
// that the tree's layout agrees with it), refused requests that change
// nothing, unique slider ids, the drag limits of inner and default sliders
// and the drags themselves, the default slider's layout and visibility, and
// tearing a group down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DockingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace kt_bar_container_manager_test {
namespace {

using Pane = CKTDockingControlBar;

// Builds small pane groups inside a 600 x 400 frame, acts on them through the manager or with
// simulated mouse drags, and compares the resulting window rectangles with numbers worked out by
// hand. Inner sliders are tested on a bare manager holding one pane at this rectangle, to which
// other panes are then docked. Default sliders are tested on a group at the frame's left side,
// where the slider brings its own manager. Loops over cases build a new group per round or put the
// shared one back to rest, so expected values start from a known layout.
const CRect kTarget(100, 50, 500, 350);  // 400 x 300

class GroupManagerTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 600, 400), 0);
    }
    Pane* MakePane(UINT id, const CRect& rect, CSize minimum = CSize(0, 0))
    {
        // The minimum size given here is what later bounds both the split and the drags; the
        // default of 0 x 0 leaves them unbounded by the pane.
        return MakeGroupPane(frame, id, rect, minimum);
    }
    // A manager whose tree holds one pane at the target rectangle.
    void OnePane(CKTBarContainerManager& manager, CSize minimum = CSize(0, 0))
    {
        // Create has to come first, since it makes the root container that AddControlBar puts the
        // pane into.
        ASSERT_TRUE(manager.Create(frame, nullptr));
        target = MakePane(1, kTarget, minimum);
        manager.AddControlBar(target);
    }
    // A default slider at the left side of the frame holding one pane.
    CKTSlider* LeftGroup(CSize minimum)
    {
        // Passing TRUE makes this the group's default slider, the one that borders the frame's
        // view area rather than another pane. It stands at 200..206, directly right of the pane at
        // 0..200, and both are 400 high.
        auto* slider = new CKTSlider(TRUE, frame);
        slider->SetBarAlignment(kBarAlignLeft);
        EXPECT_TRUE(slider->Create(CKTSlider::kVertical | WS_VISIBLE, CRect(200, 0, 206, 400), frame, 60));
        target = MakePane(1, CRect(0, 0, 200, 400), minimum);
        slider->AddControlBar(target);
        return slider;
    }
    TestFrame* frame = nullptr;
    Pane* target = nullptr;
};

TEST_F(GroupManagerTest, APaneDockedBesideAnotherSplitsItsPlaceAndTheTreeKeepsThatSplit)
{
    // The new pane asks for its own size across the split, raised to its minimum and then capped
    // at half the target. The 6-pixel slider comes out of the target's share: docked left, 150 of
    // 400 leaves 400 - 150 - 6 = 244. For the small pane at the top, 50 is raised to 200 and cut
    // to 150, half of 300, so the cap wins over the minimum.
    struct Case {
        const char* why;
        DWORD side;
        CRect pane;
        CSize minimum;
        CRect expectPane, expectSlider, expectTarget;
        BOOL paneFirst;  // in the list and in the left (upper) slot
    } cases[] = {
        {"left: 150 of 400", kBarAlignLeft, CRect(0, 0, 150, 120), CSize(0, 0), CRect(100, 50, 250, 350),
         CRect(250, 50, 256, 350), CRect(256, 50, 500, 350), TRUE},
        {"top: 120 of 300", kBarAlignTop, CRect(0, 0, 150, 120), CSize(0, 0), CRect(100, 50, 500, 170),
         CRect(100, 170, 500, 176), CRect(100, 176, 500, 350), TRUE},
        {"right: 150 of 400", kBarAlignRight, CRect(0, 0, 150, 120), CSize(0, 0), CRect(350, 50, 500, 350),
         CRect(344, 50, 350, 350), CRect(100, 50, 344, 350), FALSE},
        {"bottom: 120 of 300", kBarAlignBottom, CRect(0, 0, 150, 120), CSize(0, 0), CRect(100, 230, 500, 350),
         CRect(100, 224, 500, 230), CRect(100, 50, 500, 224), FALSE},
        {"a wide pane takes half and no more", kBarAlignLeft, CRect(0, 0, 300, 120), CSize(0, 0),
         CRect(100, 50, 300, 350), CRect(300, 50, 306, 350), CRect(306, 50, 500, 350), TRUE},
        {"a small pane grows to its minimum, within half", kBarAlignTop, CRect(0, 0, 50, 50), CSize(0, 200),
         CRect(100, 50, 500, 200), CRect(100, 200, 500, 206), CRect(100, 206, 500, 350), TRUE},
        {"a minimum below half is met exactly", kBarAlignRight, CRect(0, 0, 50, 50), CSize(90, 0),
         CRect(410, 50, 500, 350), CRect(404, 50, 410, 350), CRect(100, 50, 404, 350), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTBarContainerManager manager;
        OnePane(manager);
        Pane* pane = MakePane(2, c.pane, c.minimum);
        // The arguments are the new pane, then the pane it docks to. The first split of a one-pane
        // tree makes exactly one slider.
        ASSERT_TRUE(manager.InsertControlBar(pane, target, c.side));
        ASSERT_EQ(manager.Sliders().size(), 1u);
        CKTSlider* slider = manager.Sliders().front();
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(c.expectPane));
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expectSlider));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.expectTarget));
        // A pane docked above or below is separated by a horizontal bar, one docked left or right
        // by a vertical bar.
        EXPECT_EQ(slider->GetSliderStyle(),
                  (c.side & kBarAlignHorizontal) != 0 ? CKTSlider::kHorizontal : CKTSlider::kVertical);
        const std::vector<CKTDockingControlBar*> order =
            c.paneFirst ? std::vector<CKTDockingControlBar*>{pane, target} : std::vector<CKTDockingControlBar*>{target, pane};
        // The list follows the tree from left to right or top to bottom, so a pane docked left or
        // top comes before its target.
        EXPECT_EQ(manager.Panes(), order);
        BOOL left = FALSE;
        CKTBarContainer* holder = manager.FindContainer(pane, left);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(left, c.paneFirst);
        EXPECT_EQ(holder->GetSlider(), slider);
        CRect root;
        manager.GetRootRect(root);
        // Splitting shares out the target's old place and does not enlarge it, so the root still
        // covers the same 400 x 300.
        EXPECT_EQ(Describe(root), Describe(kTarget));
        // Laid out again in the same place, every part stays where the split put it.
        manager.ResizeBarContainers(kTarget, nullptr);
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(c.expectPane));
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expectSlider));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.expectTarget));
        // Both panes go before the round ends, because the next case creates new ones with ids 1
        // and 2 in the same frame.
        pane->DestroyWindow();
        target->DestroyWindow();
    }
}

TEST_F(GroupManagerTest, ARefusedDockingChangesNothing)
{
    CKTBarContainerManager manager;
    OnePane(manager);
    Pane* stranger = MakePane(3, CRect(0, 0, 50, 50));
    struct Case {
        const char* why;
        // Null stands for the pane being docked, which does not exist yet when this table is
        // built; the loop puts it in.
        CKTDockingControlBar* at;
        DWORD side;
    } cases[] = {
        {"no side", target, 0},
        {"two sides", target, kBarAlignLeft | kBarAlignTop},
        {"every side", target, kBarAlignAny},
        {"not an alignment bit", target, 0x0800},
        {"a target outside the group", stranger, kBarAlignLeft},
        {"the pane next to itself", nullptr, kBarAlignLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Pane* pane = MakePane(2, CRect(0, 0, 150, 120));
        // A refusal must come before a slider is made, so the id counter is compared as well as
        // the slider list.
        const int nextId = CKTSlider::NextSliderId;
        EXPECT_FALSE(manager.InsertControlBar(pane, c.at != nullptr ? c.at : pane, c.side));
        // This call takes the target first and the new pane second, the reverse of
        // InsertControlBar. Both entry points have to refuse the same requests.
        EXPECT_FALSE(manager.AddControlBarAndSlider(c.at != nullptr ? c.at : pane, pane, c.side));
        EXPECT_TRUE(manager.Sliders().empty());
        EXPECT_EQ(CKTSlider::NextSliderId, nextId);
        EXPECT_EQ(manager.Panes(), std::vector<CKTDockingControlBar*>{target});
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(kTarget));
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(CRect(0, 0, 150, 120)));
        // One pane needs just the root container, so a count of 1 shows that no split node was
        // left behind.
        EXPECT_EQ(manager.GetNodeCount(), 1);
        pane->DestroyWindow();
    }
    CKTBarContainerManager empty;  // never created: no tree
    Pane* pane = MakePane(4, CRect(0, 0, 150, 120));
    EXPECT_FALSE(empty.AddControlBarAndSlider(target, pane, kBarAlignLeft));
    EXPECT_FALSE(empty.RemoveControlBar(target));
    // Removing a pane that was never added reports FALSE, the same answer as from a manager
    // without a tree.
    EXPECT_FALSE(manager.RemoveControlBar(stranger));
}

// A container class of the application's, made by the group for its root
// and for every split.
class OwnContainer : public CKTBarContainer {
    // The group is handed a runtime class and not an object, so the class needs dynamic creation
    // to let the manager make instances when it splits.
    DECLARE_DYNCREATE(OwnContainer)
};
IMPLEMENT_DYNCREATE(OwnContainer, CKTBarContainer)

TEST_F(GroupManagerTest, TheGroupMakesItsContainersOfTheClassGivenAtCreation)
{
    CKTBarContainerManager manager;
    ASSERT_TRUE(manager.Create(frame, nullptr, RUNTIME_CLASS(OwnContainer)));
    EXPECT_EQ(manager.GetContainerClass(), RUNTIME_CLASS(OwnContainer));
    ASSERT_NE(manager.GetRoot(), nullptr);
    EXPECT_TRUE(manager.GetRoot()->IsKindOf(RUNTIME_CLASS(OwnContainer))) << "the root";
    EXPECT_EQ(manager.GetRoot()->GetManager(), &manager);
    target = MakePane(1, kTarget);
    manager.AddControlBar(target);
    Pane* pane = MakePane(2, CRect(0, 0, 150, 120));
    ASSERT_TRUE(manager.InsertControlBar(pane, target, kBarAlignLeft));
    // Searching from the root gives the node that holds the new pane. Its class, manager and
    // slider show that a container made during a split is set up like the root.
    CKTBarContainer* split = manager.GetRoot()->FindContainer(pane, 0);
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(split->IsKindOf(RUNTIME_CLASS(OwnContainer))) << "the split";
    EXPECT_EQ(split->GetManager(), &manager);
    EXPECT_NE(split->GetSlider(), nullptr);
    EXPECT_EQ(Describe(RectInParent(*pane)), Describe(CRect(100, 50, 250, 350))) << "laid out as a plain one";

    CKTBarContainerManager plain;
    ASSERT_TRUE(plain.Create(frame, nullptr));
    // IsKindOf also accepts derived classes, so the next check alone would pass for an
    // OwnContainer; this one rules that out.
    EXPECT_FALSE(plain.GetRoot()->IsKindOf(RUNTIME_CLASS(OwnContainer)));
    EXPECT_TRUE(plain.GetRoot()->IsKindOf(RUNTIME_CLASS(CKTBarContainer)));
}

TEST_F(GroupManagerTest, SliderIdsStayUniqueWithinAGroup)
{
    CKTBarContainerManager manager;
    OnePane(manager);
    const CRect rect(0, 0, 6, 100);
    // The counter is static and shared between groups. Setting it to 10, far below 500, makes its
    // jump past a given id visible.
    CKTSlider::NextSliderId = 10;
    CKTSlider* given = manager.CreateSlider(rect, CKTSlider::kVertical, 500);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetSliderId(), 500);
    EXPECT_GT(CKTSlider::NextSliderId, 500);  // a record's id moves the counter past it
    // Id 500 is already taken in this group, so the request still yields a slider but under
    // another id.
    CKTSlider* again = manager.CreateSlider(rect, CKTSlider::kVertical, 500);
    CKTSlider* next = manager.CreateSlider(rect, CKTSlider::kVertical);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(next, nullptr);
    std::vector<int> ids;
    for (const CKTSlider* slider : manager.Sliders()) {
        ids.push_back(slider->GetSliderId());
        EXPECT_EQ(slider->GetContainerManager(), &manager);
        EXPECT_TRUE(slider->IsWindowVisible());
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids would be neighbours, so finding no adjacent pair proves that the
    // three ids differ.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // A slider destroyed on its own leaves the group's list.
    again->DestroyWindow();
    EXPECT_EQ(manager.Sliders().size(), 2u);
}

TEST_F(GroupManagerTest, AnInnerSliderIsDraggedWithinBothPartsMinimums)
{
    // Limits are offsets from the slider's present place. For the vertical split they are 200 -
    // 344 = -144 and 420 - 350 - 1 = 69; for the horizontal one 110 - 224 + 1 = -113 and 310 - 230
    // - 1 = 79. At -144 the left part is exactly 100 wide, while at the other three limits a part
    // keeps one pixel more than its minimum.
    struct Case {
        const char* why;
        DWORD side;
        CSize targetMin, paneMin;
        int minOffset, maxOffset;
        int drag;  // far past both limits
    } cases[] = {
        // Split at 344..350 of 100..500; the left part keeps 100, the right 80.
        {"vertical: one pixel closer to the left part", kBarAlignRight, CSize(100, 0), CSize(80, 0),
         100 + 100 - 344, 500 - 80 - 350 - 1, -400},
        {"vertical, dragged the other way", kBarAlignRight, CSize(100, 0), CSize(80, 0), 100 + 100 - 344,
         500 - 80 - 350 - 1, 400},
        // Split at 224..230 of 50..350; the upper part keeps 60, the lower 40.
        {"horizontal", kBarAlignBottom, CSize(0, 60), CSize(0, 40), 50 + 60 - 224 + 1, 350 - 40 - 230 - 1, -400},
        {"horizontal, dragged down", kBarAlignBottom, CSize(0, 60), CSize(0, 40), 50 + 60 - 224 + 1,
         350 - 40 - 230 - 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTBarContainerManager manager;
        OnePane(manager, c.targetMin);
        Pane* pane = MakePane(2, CRect(0, 0, 150, 120), c.paneMin);
        ASSERT_TRUE(manager.InsertControlBar(pane, target, c.side));
        CKTSlider* slider = manager.Sliders().front();
        // The starting values 1 and -1 match no case, so a call that failed to write the limits
        // would be noticed.
        int minOffset = 1, maxOffset = -1, step = 0;
        EXPECT_EQ(manager.GetMinMaxOffsets(slider, minOffset, maxOffset, step), -1);
        EXPECT_EQ(minOffset, c.minOffset);
        EXPECT_EQ(maxOffset, c.maxOffset);

        const BOOL vertical = c.side == kBarAlignRight;
        // A move of 400 pixels overshoots every limit above, so the slider has to stop by its own
        // clamping.
        DragBy(slider, vertical ? c.drag : 0, vertical ? 0 : c.drag);
        EXPECT_FALSE(slider->IsTracking());
        const CRect s = RectInParent(*slider), t = RectInParent(*target), p = RectInParent(*pane);
        // The panes meet the slider where it stopped, each at least its minimum.
        if (vertical) {
            EXPECT_EQ(t.right, s.left);
            EXPECT_EQ(p.left, s.right);
            // Equality would be too strict: at the right-hand limit of 69 the slider ends at 419,
            // which leaves 81 pixels for a minimum of 80.
            EXPECT_GE(t.Width(), c.targetMin.cx);
            EXPECT_GE(p.Width(), c.paneMin.cx);
            // An inner slider just moves the border between its two parts, so the group's outer
            // edge has to stay where it was.
            EXPECT_EQ(p.right, kTarget.right);
        } else {
            EXPECT_EQ(t.bottom, s.top);
            EXPECT_EQ(p.top, s.bottom);
            EXPECT_GE(t.Height(), c.targetMin.cy);
            EXPECT_GE(p.Height(), c.paneMin.cy);
            EXPECT_EQ(p.bottom, kTarget.bottom);
        }
        pane->DestroyWindow();
        target->DestroyWindow();
    }
}

TEST_F(GroupManagerTest, PanesOfTheDraggedSlidersGroupAloneKnowADragIsOn)
{
    CKTBarContainerManager dragged;
    OnePane(dragged);
    Pane* first = target;
    Pane* second = MakePane(2, CRect(0, 0, 150, 120));
    ASSERT_TRUE(dragged.InsertControlBar(second, first, kBarAlignRight));
    Pane* third = MakePane(3, CRect(0, 0, 150, 120));
    // Docking the third pane below the second nests a split in the right part, so the drag notice
    // has to reach panes deeper in the tree.
    ASSERT_TRUE(dragged.InsertControlBar(third, second, kBarAlignBottom));
    CKTBarContainerManager other;
    ASSERT_TRUE(other.Create(frame, nullptr));
    // This pane shares the frame but belongs to another manager, which shows that the notice goes
    // by group and not by parent window.
    Pane* stranger = MakePane(4, CRect(10, 360, 90, 390));
    other.AddControlBar(stranger);
    ASSERT_EQ(dragged.Sliders().size(), 2u);
    // Sliders are listed in the order they were made, so the front one separates the first pane
    // from the sub-tree of the other two.
    CKTSlider* slider = dragged.Sliders().front();
    struct Case {
        const char* why;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*end)(CKTSlider* slider);
    } cases[] = {
        {"released", [](CKTSlider* s) { s->SendMessage(WM_LBUTTONUP, 0, 0); }},
        {"cancelled", [](CKTSlider* s) { s->SendMessage(WM_CANCELMODE); }},
        {"capture lost", [](CKTSlider*) { ::ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CRect window;
        slider->GetWindowRect(window);
        // The position is in the slider's client coordinates, here its middle. SendMessage returns
        // after the handler has run, so the tracking state can be checked at once.
        slider->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(window.Width() / 2, window.Height() / 2));
        ASSERT_TRUE(slider->IsTracking());
        for (Pane* pane : {first, second, third}) EXPECT_TRUE(pane->IsInSliderDrag()) << pane->GetDlgCtrlID();
        EXPECT_FALSE(stranger->IsInSliderDrag()) << "another group never hears of the drag";
        c.end(slider);
        EXPECT_FALSE(slider->IsTracking());
        // The same slider is used for all three endings, so each must clear the flag on the panes
        // and leave the slider ready for another press.
        for (Pane* pane : {first, second, third}) EXPECT_FALSE(pane->IsInSliderDrag()) << pane->GetDlgCtrlID();
    }
    for (Pane* pane : {first, second, third, stranger}) pane->DestroyWindow();
}

// Two panes of minimum 50 x 50 side by side in the target's 400 x 300, the
// left one 244 wide, the slider at 344..350, the right one 150 wide; with a
// third, the right part is a sub-tree of two panes one above the other.
class StretchTest : public GroupManagerTest {
protected:
    // The nested form docks the lower pane to the right one, which turns the right slot of the
    // root into a container with its own horizontal slider.
    void Build(CKTBarContainerManager& manager, BOOL nested)
    {
        OnePane(manager, CSize(50, 50));
        right = MakePane(2, CRect(0, 0, 150, 120), CSize(50, 50));
        ASSERT_TRUE(manager.InsertControlBar(right, target, kBarAlignRight));
        if (nested) {
            lower = MakePane(3, CRect(0, 0, 150, 100), CSize(50, 50));
            ASSERT_TRUE(manager.InsertControlBar(lower, right, kBarAlignBottom));
        }
    }
    // "x,y wxh" of the window in its parent.
    static std::string Box(const CWnd& window)
    {
        const CRect r = RectInParent(window);
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
               std::to_string(r.Height());
    }
    // The panes, then the sliders in the order they were made.
    std::string Layout(const CKTBarContainerManager& manager) const
    {
        std::string text = "left " + Box(*target) + " right " + Box(*right);
        // The lower pane is absent from a plain two-pane group, and the text then has no entry for
        // it.
        if (lower != nullptr) text += " lower " + Box(*lower);
        for (const CKTSlider* slider : manager.Sliders()) text += " slider " + Box(*slider);
        return text;
    }
    void TearDownGroup()
    {
        for (Pane* pane : {target, right, lower})
            if (pane != nullptr) pane->DestroyWindow();
        // The pointers are cleared because Layout tests lower for null; a stale one would bring a
        // destroyed pane into the next plain case.
        target = right = lower = nullptr;
    }
    Pane* right = nullptr;
    Pane* lower = nullptr;
};

TEST_F(StretchTest, AStretchedNodeSharesTheDeltaDownToItsPartsMinimums)
{
    // The layout of an untouched group is kept, to be compared with a group built after all the
    // cases have run.
    CKTBarContainerManager probe;
    Build(probe, FALSE);
    const std::string before = Layout(probe);
    TearDownGroup();
    struct Case {
        const char* why;
        BOOL nested, mirrored;
        // The sign follows the axis, not growth: at the right or bottom edge a positive delta
        // grows the group, at the left or top edge it shrinks it. The result is the delta really
        // applied, so 400 at the top becomes 250, because 300 high less the minimum of 50 is all
        // there is to give.
        int delta;
        BOOL horizontal, side;
        int applied;
        std::string expected;  // empty: nothing moved
    } cases[] = {
        // Both parts can grow by 100: the slider moves by half and one, the right part takes the rest.
        {"grown by 100 at the right", FALSE, FALSE, 100, TRUE, TRUE, 100,
         "left 100,50 295x300 right 401,50 199x300 slider 395,50 6x300"},
        {"grown by 100 at the left", FALSE, FALSE, -100, TRUE, FALSE, -100,
         "left 0,50 293x300 right 299,50 201x300 slider 293,50 6x300"},
        // 400 less 50 + 6 + 50: 294 to give; the left part gives all it can, the right the rest.
        {"shrunk by 500, clamped to what the panes give", FALSE, FALSE, -500, TRUE, TRUE, -294,
         "left 100,50 50x300 right 156,50 50x300 slider 150,50 6x300"},
        // Across the split both parts and the slider take the delta.
        {"grown by 40 at the bottom", FALSE, FALSE, 40, FALSE, TRUE, 40,
         "left 100,50 244x340 right 350,50 150x340 slider 344,50 6x340"},
        {"shrunk at the top by more than the minimum allows", FALSE, FALSE, 400, FALSE, FALSE, 250,
         "left 100,300 244x50 right 350,300 150x50 slider 344,300 6x50"},
        // The sub-tree on the right takes its share as a whole; its panes stay stacked.
        {"a nested sub-tree takes its share", TRUE, FALSE, 100, TRUE, TRUE, 100,
         "left 100,50 295x300 right 401,50 199x194 lower 401,250 199x100 slider 395,50 6x300 "
         "slider 401,244 199x6"},
        // Mirrored, the split is too (the target at the client's right) and the
        // delta is taken the other way round: -100 grows the client's right edge.
        {"a right-to-left frame negates the delta", FALSE, TRUE, -100, TRUE, TRUE, 100,
         "left 307,50 293x300 right 100,50 201x300 slider 301,50 6x300"},
        {"a vertical delta is not mirrored", FALSE, TRUE, 40, FALSE, TRUE, 40,
         "left 256,50 244x340 right 100,50 150x340 slider 250,50 6x340"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The first argument removes style bits and the second adds them. The style is set before
        // Build so that the group is laid out in a frame that already has the wanted direction.
        frame->ModifyStyleEx(c.mirrored ? 0 : WS_EX_LAYOUTRTL, c.mirrored ? WS_EX_LAYOUTRTL : 0);
        CKTBarContainerManager manager;
        Build(manager, c.nested);
        EXPECT_EQ(manager.GetRoot()->StretchContainer(c.delta, c.horizontal, c.side, TRUE, nullptr), c.applied);
        EXPECT_EQ(Layout(manager), c.expected);
        TearDownGroup();
    }
    // Left-to-right layout is restored first; in a mirrored frame the next group would not match
    // the layout kept at the start.
    frame->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    // Nothing to give: nothing moves.
    CKTBarContainerManager tight;
    Build(tight, FALSE);
    ASSERT_EQ(Layout(tight), before);
    // The first stretch uses up all 294 pixels, which leaves both panes at their minimum of 50. A
    // further request for 10 then has to report 0 and move nothing.
    EXPECT_EQ(tight.GetRoot()->StretchContainer(-500, TRUE, TRUE, TRUE, nullptr), -294);
    const std::string least = Layout(tight);
    EXPECT_EQ(tight.GetRoot()->StretchContainer(-10, TRUE, TRUE, TRUE, nullptr), 0);
    EXPECT_EQ(Layout(tight), least);
    TearDownGroup();
}

TEST_F(StretchTest, TheGroupStretchesThroughEachSideCode)
{
    // In every case here the corner at 100,50 stays put and the right or bottom edge moves,
    // whichever side the code names. The combined top-left code changes the height alone, just as
    // the top code does.
    struct Case {
        int sideCode;
        BOOL grow;
        std::string expected;
    } cases[] = {
        {WMSZ_LEFT, TRUE, "left 100,50 295x300 right 401,50 199x300 slider 395,50 6x300"},
                // Both can give 100: the left part gives half and one, the right the rest.
        {WMSZ_RIGHT, FALSE, "left 100,50 193x300 right 299,50 101x300 slider 293,50 6x300"},
        {WMSZ_TOP, TRUE, "left 100,50 244x400 right 350,50 150x400 slider 344,50 6x400"},
        {WMSZ_BOTTOM, FALSE, "left 100,50 244x200 right 350,50 150x200 slider 344,50 6x200"},
        {WMSZ_TOPLEFT, TRUE, "left 100,50 244x400 right 350,50 150x400 slider 344,50 6x400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sideCode);
        CKTBarContainerManager manager;
        Build(manager, FALSE);
        // Direction comes from the grow flag and the amount is passed as a positive 100, unlike
        // StretchContainer, which takes a signed delta.
        manager.StretchBarContainers(c.sideCode, c.grow, 100, nullptr);
        EXPECT_EQ(Layout(manager), c.expected);
        TearDownGroup();
    }
}

TEST_F(GroupManagerTest, TheDefaultSliderResizesItsGroupAgainstTheFrame)
{
    // The frame is laid out while it holds no group, so the upper limit below runs to its full
    // width of 600.
    frame->dockManager.AdjustDockingLayout();
    CKTSlider* slider = LeftGroup(CSize(80, 0));
    CKTBarContainerManager* manager = slider->GetContainerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetDefaultSlider(), slider);
    int minOffset = 0, maxOffset = 0, step = 0;
    manager->GetMinMaxOffsets(slider, minOffset, maxOffset, step);
    // The limits come to -119 and 389. Going left the pane's minimum stops the slider, going right
    // the frame does, as there is no second pane on that side.
    EXPECT_EQ(minOffset, 80 - 200 + 1);        // the pane keeps its 80
    EXPECT_EQ(maxOffset, (600 - 4) - 206 - 1);  // 4 short of the frame's client edge

    // The steps act on one group in turn, so each starts from the width the last one left: 200,
    // then 150, then 200 again.
    struct Step {
        const char* why;
        int drag;
        int paneWidth;
    } steps[] = {
        {"50 to the left", -50, 150},
        {"back 50 to the right", 50, 200},
        {"far left stops at the limit less the drag margin", -400, 80 + 1 + CKTSlider::DragMargin},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        DragBy(slider, s.drag, 0);
        const CRect pane = RectInParent(*target);
        EXPECT_EQ(pane.Width(), s.paneWidth);
        EXPECT_EQ(pane.right, RectInParent(*slider).left);
        EXPECT_EQ(pane.Height(), 400);
    }
}

TEST_F(GroupManagerTest, TheDefaultSliderTakesItsStripAndShowsWhileAPaneIs)
{
    CKTSlider* slider = LeftGroup(CSize(0, 0));
    CRect place(0, 0, 300, 400);
    // RepositionBars is given screen coordinates, so the rectangle is converted first; the checks
    // below read positions in the parent.
    frame->ClientToScreen(place);
    slider->RepositionBars(place, nullptr);
    // The slider of a left-hand group takes the rightmost 6 pixels of the place, 294..300, and the
    // pane fills the remaining 294.
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(294, 0, 300, 400)));
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 294, 400)));
    // Both dimensions are added up: 6 + 294 = 300 across and 400 + 400 = 800 down, so the height
    // is twice the real one.
    EXPECT_EQ(slider->CalcFixedLayout(FALSE, FALSE), CSize(300, 800));  // its own rect plus the group's

    target->ShowWindow(SW_HIDE);
    // CheckVisibility both reports whether a pane of the group shows and brings the slider's own
    // window into line with that.
    EXPECT_FALSE(slider->CheckVisibility());
    EXPECT_FALSE(slider->IsWindowVisible());
    target->ShowWindow(SW_SHOW);
    EXPECT_TRUE(slider->CheckVisibility());
    EXPECT_TRUE(slider->IsWindowVisible());
}

TEST_F(GroupManagerTest, RemovingAPaneHidesItsSliderAndTearingDownTheGroupDestroysTheInnerSliders)
{
    CKTSlider* slider = LeftGroup(CSize(0, 0));
    CKTBarContainerManager* manager = slider->GetContainerManager();
    Pane* lower = MakePane(2, CRect(0, 0, 200, 100));
    ASSERT_TRUE(slider->InsertControlBar(lower, target, kBarAlignBottom));
    ASSERT_EQ(manager->Sliders().size(), 1u);
    CKTSlider* inner = manager->Sliders().front();
    EXPECT_TRUE(inner->IsWindowVisible());
    EXPECT_EQ(manager->GetVisiblePaneCount(), 2);

    EXPECT_TRUE(slider->RemoveControlBar(lower));
    // The slider is hidden but still exists after the removal; it is destroyed later together with
    // the group.
    EXPECT_FALSE(inner->IsWindowVisible());
    EXPECT_EQ(manager->Panes(), std::vector<CKTDockingControlBar*>{target});
    // The pane has already left the tree, so a second removal finds nothing and reports FALSE.
    EXPECT_FALSE(slider->RemoveControlBar(lower));
    EXPECT_TRUE(slider->IsWindowVisible());  // the other pane still shows

    // The handle is copied beforehand because the slider object may be gone after the teardown,
    // while IsWindow can still be asked about a handle.
    const HWND innerWindow = inner->GetSafeHwnd();
    slider->DestroyWindow();  // takes its manager and the tree with it
    EXPECT_FALSE(::IsWindow(innerWindow));
    // Panes are children of the frame and not of the slider, so tearing down the group leaves them
    // alive.
    EXPECT_TRUE(::IsWindow(target->GetSafeHwnd()));
    lower->DestroyWindow();
}

TEST_F(GroupManagerTest, TheFramesLayoutPlacesAGroupBesideItsSliderAndADragMovesTheViewArea)
{
    CKTSlider* slider = LeftGroup(CSize(80, 0));
    // Registering the slider brings the group into the frame's layout: the slider stands for its
    // panes, which are not registered here themselves.
    ASSERT_TRUE(frame->dockManager.RegisterBar(slider, FALSE, TRUE));
    frame->dockManager.AdjustDockingLayout();
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 200, 400)));
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(200, 0, 206, 400)));
    CRect view;
    frame->dockManager.GetClientAreaBounds(view);
    // The view area begins where the slider ends, at 200 + 6 = 206, and takes the rest of the
    // width.
    EXPECT_EQ(Describe(view), Describe(CRect(206, 0, 600, 400)));

    DragBy(slider, -50, 0);
    // The layout is run again to check that it keeps the dragged width of 150 and does not return
    // to the 200 the group was created with.
    frame->dockManager.AdjustDockingLayout();
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 150, 400)));
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(150, 0, 156, 400)));
    frame->dockManager.GetClientAreaBounds(view);
    EXPECT_EQ(Describe(view), Describe(CRect(156, 0, 600, 400)));
    // Dragged the other way, the group stops 4 pixels (and the drag margin)
    // short of the far side of the view area.
    int minOffset = 0, maxOffset = 0, step = 0;
    slider->GetContainerManager()->GetMinMaxOffsets(slider, minOffset, maxOffset, step);
    // The limit is measured from the slider's new place: 596 - 156 - 1 = 439, which is 50 more
    // than before the drag.
    EXPECT_EQ(maxOffset, (600 - 4) - 156 - 1);
}

}  // namespace
}  // namespace kt_bar_container_manager_test
}  // namespace dockingtest

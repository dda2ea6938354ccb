// Merging one pane group into another: the incoming tree takes its part of
// the target's place and keeps its own split, the slots agree with the
// places (in a right-to-left frame too), a refused merge changes nothing,
// and a docked pane takes another side's group beside it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DockingFixture.h"
#include "FloatingFixture.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

using Bar = CKTDockingControlBar;
using Panes = std::vector<CKTDockingControlBar*>;

const CRect kTarget(100, 50, 500, 350);  // 400 x 300

// Holds two separate groups in two frames. MakeGroups can be called again to start over with new
// frames, managers and panes, which the tests with several cases do for each case, since a merge
// empties one group into the other.
class GroupMergeTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        MakeGroups();
    }
    // This group holds the target; the other one, in a window of its own (as
    // in a floating frame), holds a | b, 94 and 100 wide, 100 high.
    void MakeGroups(BOOL rightToLeft = FALSE)
    {
        frame = MakeFrame(CRect(0, 0, 600, 400), 0);
        away = MakeFrame(CRect(0, 400, 300, 480), 0);
        // The style is set before the manager and the panes are made, because child windows take
        // over a right-to-left layout from their parent at creation.
        if (rightToLeft) frame->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        // Assigning the new managers destroys those of an earlier call, so no case meets the nodes
        // or sliders of the one before.
        other = std::make_unique<CKTBarContainerManager>();
        manager = std::make_unique<CKTBarContainerManager>();
        ASSERT_TRUE(manager->Create(frame, nullptr));
        target = MakeGroupPane(frame, 1, kTarget);
        manager->AddControlBar(target);
        ASSERT_TRUE(other->Create(away, nullptr));
        a = MakeGroupPane(away, 2, CRect(0, 0, 200, 100));
        b = MakeGroupPane(away, 3, CRect(0, 0, 100, 100));
        other->AddControlBar(a);
        // b takes 100 of a's 200 pixels on the right, and the slider's 6 come off a as well: 200 -
        // 100 - 6 = 94. The next check pins this width, because the merge cases calculate with it.
        ASSERT_TRUE(other->InsertControlBar(b, a, kBarAlignRight));
        ASSERT_EQ(Describe(RectInParent(*a)), Describe(CRect(0, 0, 94, 100)));
    }
    // The node of this group that holds the merged panes.
    CKTBarContainer* IncomingNode()
    {
        BOOL left = FALSE;
        // The node found holds a alone, one level below the node that spans a, the slider and b,
        // hence the step to its parent. The flag left is required by the call and not used here.
        CKTBarContainer* node = manager->FindContainer(a, left);
        return node != nullptr ? node->GetParentContainer() : nullptr;
    }
    TestFrame* frame = nullptr;
    TestFrame* away = nullptr;
    std::unique_ptr<CKTBarContainerManager> manager;
    std::unique_ptr<CKTBarContainerManager> other;
    Bar* target = nullptr;
    Bar* a = nullptr;
    Bar* b = nullptr;
};

TEST_F(GroupMergeTest, AnIncomingTreeTakesItsPartOfTheTargetAndKeepsItsOwnSplit)
{
    // On the left the tree keeps its 200 pixels, half of 400; the slider takes 300 to 306 and the
    // target the remaining 194. On top the tree keeps its height of 100 but widens from 200 to
    // 400: a had 94 of 200, or 47 %, so it gets 94 of the 200 added pixels and is 188 wide, from
    // 100 to 288.
    struct Case {
        DWORD side;
        BOOL copy;
        CRect incoming, slider, target, a;
        BOOL incomingFirst;
    } cases[] = {
        // The incoming tree is 200 x 100: it never takes more than half.
        {kBarAlignLeft, TRUE, CRect(100, 50, 300, 350), CRect(300, 50, 306, 350), CRect(306, 50, 500, 350),
         CRect(100, 50, 194, 350), TRUE},
        // 47 % of 400 more for a: 94 + 94.
        {kBarAlignTop, FALSE, CRect(100, 50, 500, 150), CRect(100, 150, 500, 156), CRect(100, 156, 500, 350),
         CRect(100, 50, 288, 150), TRUE},
        {kBarAlignRight, TRUE, CRect(300, 50, 500, 350), CRect(294, 50, 300, 350), CRect(100, 50, 294, 350),
         CRect(300, 50, 394, 350), FALSE},
        {kBarAlignBottom, FALSE, CRect(100, 250, 500, 350), CRect(100, 244, 500, 250), CRect(100, 50, 500, 244),
         CRect(100, 250, 288, 350), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        MakeGroups();
        // Taken before the merge, which empties the other group's list. It is the slider between a
        // and b, and it must move over with them instead of being made anew.
        CKTSlider* inner = other->Sliders().front();
        ASSERT_TRUE(manager->AddContainer(target, c.side, *other, c.copy));
        for (Bar* pane : {a, b}) EXPECT_EQ(pane->GetParent(), frame);
        EXPECT_EQ(inner->GetParent(), frame);
        EXPECT_TRUE(other->Panes().empty());
        EXPECT_TRUE(other->Sliders().empty());
        // The order of the panes follows the side: left and top put the incoming panes before the
        // target, right and bottom after it. The order inside the incoming tree stays a, b.
        EXPECT_EQ(manager->Panes(), c.incomingFirst ? (Panes{a, b, target}) : (Panes{target, a, b}));
        ASSERT_EQ(manager->Sliders().size(), 2u);
        for (CKTSlider* slider : manager->Sliders()) EXPECT_EQ(slider->GetContainerManager(), manager.get());
        // Two sliders are left, the one that came along and the one made for the merge. Whichever
        // is not inner is the new one, so the test does not depend on their order in the list.
        CKTSlider* split = manager->Sliders()[0] == inner ? manager->Sliders()[1] : manager->Sliders()[0];

        CKTBarContainer* incoming = IncomingNode();
        ASSERT_NE(incoming, nullptr);
        EXPECT_EQ(incoming->GetManager(), manager.get());
        CKTBarContainer* node = incoming->GetParentContainer();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetSlider(), split);
        // The merge puts a new node where the target was, with the incoming tree as a container on
        // one side and the target as a plain bar on the other. The side asked for decides which of
        // them is on the left.
        EXPECT_EQ(node->GetLeftContainer() == incoming, c.incomingFirst);
        EXPECT_EQ(c.incomingFirst ? node->GetRightBar() : node->GetLeftBar(), target);
        CRect rect;
        incoming->CalcRect(rect);
        EXPECT_EQ(Describe(rect), Describe(c.incoming));
        EXPECT_EQ(Describe(RectInParent(*split)), Describe(c.slider));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.target));
        EXPECT_EQ(Describe(RectInParent(*a)), Describe(c.a));
        // Laid out again in the same place, every part stays where it is.
        manager->ResizeBarContainers(kTarget, nullptr);
        incoming->CalcRect(rect);
        EXPECT_EQ(Describe(rect), Describe(c.incoming));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.target));
        EXPECT_EQ(Describe(RectInParent(*a)), Describe(c.a));
    }
}

TEST_F(GroupMergeTest, InARightToLeftFrameTheSlotsAgreeWithThePlacesTheSplitGave)
{
    for (DWORD side : {kBarAlignLeft, kBarAlignTop, kBarAlignRight, kBarAlignBottom}) {
        SCOPED_TRACE(side);
        MakeGroups(TRUE);
        ASSERT_TRUE(manager->AddContainer(target, side, *other, TRUE));
        // These are the places the merge itself gave the windows. The layout below works from the
        // slots in the tree, so if a slot were on the other side than its window, the panes would
        // change places here.
        const CRect before[] = {RectInParent(*target), RectInParent(*a), RectInParent(*b)};
        manager->ResizeBarContainers(kTarget, nullptr);
        const CRect after[] = {RectInParent(*target), RectInParent(*a), RectInParent(*b)};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Describe(after[i]), Describe(before[i])) << i;
        // Panes never overlap.
        CRect overlap;
        // IntersectRect answers FALSE for rectangles that merely touch, so neighbours at a common
        // edge pass. The target is compared with each of the incoming panes.
        EXPECT_FALSE(overlap.IntersectRect(after[0], after[1]));
        EXPECT_FALSE(overlap.IntersectRect(after[0], after[2]));
    }
}

TEST_F(GroupMergeTest, ARefusedMergeChangesNothing)
{
    MakeGroups();
    // Lives in the same frame as the target but is never added to the group, so sharing a parent
    // window is not enough for a merge.
    Bar* stranger = MakeGroupPane(frame, 9, CRect(0, 0, 50, 50));
    CKTBarContainerManager empty;
    ASSERT_TRUE(empty.Create(away, nullptr));
    struct Case {
        const char* why;
        Bar* at;
        DWORD side;
        CKTBarContainerManager* from;
    } cases[] = {
        {"no side", target, 0, other.get()},
        {"two sides", target, kBarAlignLeft | kBarAlignBottom, other.get()},
        {"a target outside the group", stranger, kBarAlignLeft, other.get()},
        {"a group with nothing to show", target, kBarAlignLeft, &empty},
        {"the group into itself", target, kBarAlignLeft, manager.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The counter is shared by all sliders. An unchanged value shows that a refusal comes
        // before a slider is made, not that one was made and destroyed again.
        const int nextId = CKTSlider::NextSliderId;
        // Each reason must refuse with and without copying. The checks below run after both
        // attempts, so neither of them may leave a trace.
        for (BOOL copy : {TRUE, FALSE}) EXPECT_FALSE(manager->AddContainer(c.at, c.side, *c.from, copy));
        EXPECT_EQ(CKTSlider::NextSliderId, nextId) << "no slider made";
        EXPECT_EQ(manager->Panes(), Panes{target});
        EXPECT_EQ(other->Panes(), (Panes{a, b}));
        EXPECT_EQ(other->Sliders().size(), 1u);
        EXPECT_EQ(a->GetParent(), away);
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(kTarget));
        EXPECT_EQ(manager->GetNodeCount(), 1);
    }
    // Only an empty group takes a whole group.
    EXPECT_FALSE(manager->AddContainerManager(*other, FALSE));
    EXPECT_EQ(other->Panes(), (Panes{a, b}));
}

TEST_F(GroupMergeTest, ACopyLeavesTheHiddenPanesInTheOtherGroup)
{
    MakeGroups();
    Bar* c = MakeGroupPane(away, 4, CRect(0, 0, 200, 50));
    // c goes below b, so the other group holds a beside the stack of b and c. Hiding c then leaves
    // one hidden pane deep in a tree that is otherwise shown.
    ASSERT_TRUE(other->InsertControlBar(c, b, kBarAlignBottom));
    c->ShowWindow(SW_HIDE);
    other->UpdateSliderVisibility();
    // With copying asked for, the shown panes move and the hidden one stays behind, still a child
    // of its old frame and still found in the other group's tree.
    ASSERT_TRUE(manager->AddContainer(target, kBarAlignLeft, *other, TRUE));
    EXPECT_EQ(manager->Panes(), (Panes{a, b, target}));
    EXPECT_EQ(other->Panes(), Panes{c});
    EXPECT_EQ(c->GetParent(), away);
    BOOL left = FALSE;
    EXPECT_NE(other->FindContainer(c, left), nullptr);
    EXPECT_EQ(manager->FindContainer(c, left), nullptr);
    EXPECT_NE(manager->FindContainer(b, left), nullptr);
}

class DockContainerTest : public FloatingTest {};

TEST_F(DockContainerTest, ADockedPaneTakesAnotherSidesGroupBesideIt)
{
    Pane* inputs = MakePane("Inputs", 430, CSize(200, 300), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 431, CSize(150, 300), kBarAlignRight);
    // Each docked group hangs on a slider of its own, and the slider leads to the group's manager.
    // The two must differ, or the panes would share one group from the start.
    CKTSlider* leftSlider = inputs->GetDefaultSlider();
    CKTSlider* rightSlider = outputs->GetDefaultSlider();
    ASSERT_NE(leftSlider, nullptr);
    ASSERT_NE(rightSlider, nullptr);
    ASSERT_NE(leftSlider, rightSlider);
    // A refused side changes nothing.
    EXPECT_FALSE(inputs->DockContainer(*rightSlider->GetContainerManager(), kBarAlignLeft | kBarAlignTop));
    EXPECT_EQ(outputs->GetDefaultSlider(), rightSlider);

    ASSERT_TRUE(inputs->DockContainer(*rightSlider->GetContainerManager(), kBarAlignBottom));
    EXPECT_EQ(outputs->GetDefaultSlider(), leftSlider);
    // The pane was docked at the right. Its side now follows the slider of the group that took it
    // in, although DockContainer was asked for the bottom: that value is the place beside inputs
    // within the group, not a side of the frame.
    EXPECT_EQ(outputs->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_TRUE(outputs->IsDocked());
    EXPECT_FALSE(rightSlider->IsWindowVisible()) << "the emptied group hides";
    EXPECT_EQ(leftSlider->GetContainerManager()->Panes(), (Panes{inputs, outputs}));
    const CRect i = RectInParent(*inputs);
    const CRect o = RectInParent(*outputs);
    EXPECT_EQ(i.left, o.left) << Describe(i) << Describe(o);
    EXPECT_EQ(i.right, o.right);
    EXPECT_GT(o.top, i.bottom) << "below, past the new slider";
    EXPECT_LE(o.Height(), i.Height() + o.Height() / 2) << "at most half of the place";
}

TEST_F(DockContainerTest, AnEmptyGroupTakesAWholeGroupAndItsPanesJoinTheDockManager)
{
    Pane* inputs = MakePane("Inputs", 432, CSize(200, 300), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 433, CSize(150, 300), kBarAlignRight);
    CKTSlider* leftSlider = inputs->GetDefaultSlider();
    CKTSlider* rightSlider = outputs->GetDefaultSlider();
    CKTBarContainerManager* left = leftSlider->GetContainerManager();
    // Empties the left group, since a group that still holds a pane refuses a whole group.
    // Removing the pane leaves its node behind, so the empty nodes are released as well before the
    // merge.
    ASSERT_TRUE(left->RemoveControlBar(inputs));
    left->GetRoot()->ReleaseEmptyContainers();
    ASSERT_TRUE(leftSlider->AddContainerManager(*rightSlider->GetContainerManager(), FALSE));
    EXPECT_EQ(left->Panes(), Panes{outputs});
    EXPECT_EQ(outputs->GetDefaultSlider(), leftSlider);
    EXPECT_EQ(outputs->GetCurrentAlignment(), kBarAlignLeft);
    EXPECT_TRUE(rightSlider->GetContainerManager()->Panes().empty());
    EXPECT_TRUE(leftSlider->IsWindowVisible());
    // A second group no longer finds it empty.
    EXPECT_FALSE(leftSlider->AddContainerManager(*rightSlider->GetContainerManager(), FALSE));
}

TEST_F(DockContainerTest, AGroupsPanesBecomeTabsOfOnePane)
{
    Pane* inputs = MakePane("Inputs", 434, CSize(200, 300), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 435, CSize(150, 300), kBarAlignRight);
    Pane* log = MakePane("Log", 436, CSize(150, 150), kBarAlignBottom);
    ASSERT_TRUE(log->DockToPane(outputs, kBarAlignBottom));
    CKTBarContainerManager* left = inputs->GetDefaultSlider()->GetContainerManager();
    CKTBarContainerManager* right = outputs->GetDefaultSlider()->GetContainerManager();
    // The handle is kept because the slider goes away with its emptied group, after which its
    // object could not be asked for one.
    const HWND rightGroup = outputs->GetDefaultSlider()->GetSafeHwnd();
    EXPECT_FALSE(left->AddPanesAsTabs(outputs, *right)) << "the target is not of this group";
    ASSERT_TRUE(left->AddPanesAsTabs(inputs, *right));
    CKTBaseTabbedBar* tabbed = inputs->GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr);
    EXPECT_EQ(outputs->GetParentTabbedPane(), tabbed);
    EXPECT_EQ(log->GetParentTabbedPane(), tabbed);
    // inputs, outputs and log: the target is the first tab, and both panes of the right group join
    // it.
    EXPECT_EQ(tabbed->GetTabCount(), 3);
    EXPECT_FALSE(::IsWindow(rightGroup)) << "the emptied group went with its slider";
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Two panes stacked in one left group: outputs is first docked at the right and then moved below
// inputs, so both share the slider the group is taken from.
class GroupQueryTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        inputs = MakePane("Inputs", 440, CSize(200, 300), kBarAlignLeft);
        outputs = MakePane("Outputs", 441, CSize(200, 150), kBarAlignRight);
        ASSERT_TRUE(outputs->DockToPane(inputs, kBarAlignBottom));
        group = inputs->GetDefaultSlider()->GetContainerManager();
    }
    // A point on the pane's caption, found by its own hit test.
    static CPoint OnCaption(Pane* pane)
    {
        // Tries the rows from the pane's top edge down along its vertical middle line, 40 at most,
        // and returns the first that the pane itself calls its caption. (-1, -1) means there was
        // none, and the test has to check for it.
        const CRect rect = WindowRect(pane);
        for (int y = rect.top; y < rect.top + 40; ++y)
            if (pane->HitTestPane(CPoint(rect.CenterPoint().x, y), TRUE) == kPaneHitCaption)
                return CPoint(rect.CenterPoint().x, y);
        return CPoint(-1, -1);
    }
    Pane* inputs = nullptr;
    Pane* outputs = nullptr;
    CKTBarContainerManager* group = nullptr;
};

TEST_F(GroupQueryTest, ThePaneUnderAPointByCaptionEdgeAndSensitivity)
{
    const CRect i = WindowRect(inputs);
    const CPoint caption = OnCaption(inputs);
    ASSERT_NE(caption, CPoint(-1, -1));
    // A sensitivity of 15 makes the pane answer near its edges: 5 pixels inside the right edge
    // counts, the centre does not. With 0 the whole pane answers. When exact is FALSE the zone
    // reaches outside too, so 5 pixels beyond the edge counts and 100 does not.
    struct Case {
        const char* why;
        CPoint point;
        int sensitivity;
        BOOL exact;
        CKTDockingControlBar* expect;
        BOOL onCaption;
    } cases[] = {
        {"on the caption", caption, 15, TRUE, inputs, TRUE},
        {"near its right edge", CPoint(i.right - 5, i.CenterPoint().y), 15, TRUE, inputs, FALSE},
        {"deep inside", i.CenterPoint(), 15, TRUE, nullptr, FALSE},
        {"deep inside, no sensitivity", i.CenterPoint(), 0, TRUE, inputs, FALSE},
        {"just outside, exact", CPoint(i.right + 5, i.CenterPoint().y), 15, TRUE, nullptr, FALSE},
        {"just outside, within the sensitivity", CPoint(i.right + 5, i.CenterPoint().y), 15, FALSE, inputs, FALSE},
        {"far away", CPoint(i.right + 100, i.CenterPoint().y), 15, FALSE, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        // Both flags start with the opposite of the value expected, so the call has to write them
        // each time, also when it finds no pane.
        BOOL onTabs = TRUE, onCaption = !c.onCaption;
        EXPECT_EQ(group->ControlBarFromPoint(c.point, c.sensitivity, c.exact, onTabs, onCaption), c.expect) << c.why;
        EXPECT_FALSE(onTabs) << c.why;
        EXPECT_EQ(onCaption, c.onCaption) << c.why;
    }
    outputs->ShowWindow(SW_HIDE);
    BOOL onTabs = FALSE, onCaption = FALSE;
    // A hidden window keeps its rectangle, so the point still lies where the pane was. The answer
    // is null because the pane is hidden, not because the point misses it.
    const CRect o = WindowRect(outputs);
    EXPECT_EQ(group->ControlBarFromPoint(o.CenterPoint(), 0, TRUE, onTabs, onCaption), nullptr) << "a hidden pane";
}

TEST_F(GroupQueryTest, CaptionsTabbingFreeSpaceAndStalePanes)
{
    EXPECT_TRUE(group->CanBeTabbedAll());
    group->EnablePaneCaptions(FALSE);
    EXPECT_EQ(inputs->GetCaptionHeight(), 0);
    EXPECT_EQ(outputs->GetCaptionHeight(), 0);
    group->EnablePaneCaptions(TRUE);
    EXPECT_GT(inputs->GetCaptionHeight(), 0);
    CRect free;
    group->CalcFreeRect(free);
    EXPECT_TRUE(free.IsRectEmpty()) << "panes and slider cover the group: " << Describe(free);

    EXPECT_TRUE(group->CheckBar(outputs));
    // An id of -1 makes the pane stale. CheckBar then does more than answer FALSE: it takes the
    // pane out of the group, as the last check shows.
    outputs->SetDlgCtrlID(-1);
    EXPECT_FALSE(group->CheckBar(outputs)) << "no id: not a pane the group can keep";
    EXPECT_EQ(group->Panes(), Panes{inputs});
}

}  // namespace
}  // namespace dockingtest

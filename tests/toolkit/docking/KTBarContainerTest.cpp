// Pane group nodes: minimum sizes, the proportional layout when a group is
// resized (and resized back to its split), a part alone taking the whole
// rectangle, a three-level tree, the border move of an inner slider with
// minimums, and inner sliders shown only between visible parts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DockingFixture.h"
#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace kt_bar_container_test {
namespace {

using Pane = CKTDockingControlBar;

// Builds small groups of real child windows for the tests below. The pointers are not owning: each
// call to SideBySide or ThreeLevelTree overwrites its set, so a test that builds several groups
// has to finish with one before it makes the next.
class ContainerTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 600, 400), 0);
    }
    Pane* MakePane(UINT id, const CRect& rect, CSize minimum = CSize(0, 0))
    {
        return MakeGroupPane(frame, id, rect, minimum);
    }
    CKTSlider* MakeSlider(DWORD style, const CRect& rect)
    {
        auto* slider = new CKTSlider(FALSE, frame);
        // The counter is raised with each slider, so every slider made here gets its own control
        // id. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(slider->Create(style | WS_VISIBLE, rect, frame, 900 + CKTSlider::NextSliderId++));
        return slider;
    }
    // Two panes side by side (120 and 274 wide) with a vertical slider of 6.
    CKTBarContainer* SideBySide(CSize leftMin = CSize(0, 0), CSize rightMin = CSize(0, 0))
    {
        left = MakePane(1, CRect(0, 0, 120, 300), leftMin);
        right = MakePane(2, CRect(126, 0, 400, 300), rightMin);
        slider = MakeSlider(CKTSlider::kVertical, CRect(120, 0, 126, 300));
        // The caller owns the node. 120 + 6 + 274 fill a group 400 wide, and 120 of 400 gives the
        // left part the 30 % the tests count on.
        return new CKTBarContainer(nullptr, left, right, slider);
    }
    // A | (B over C): A 100 wide, B 100 and C 194 high beside it.
    std::unique_ptr<CKTBarContainer> ThreeLevelTree(UINT firstId)
    {
        a = MakePane(firstId, CRect(0, 0, 100, 300));
        b = MakePane(firstId + 1, CRect(106, 0, 400, 100));
        c = MakePane(firstId + 2, CRect(106, 106, 400, 300));
        outer = MakeSlider(CKTSlider::kVertical, CRect(100, 0, 106, 300));
        inner = MakeSlider(CKTSlider::kHorizontal, CRect(106, 100, 400, 106));
        // The right slot is passed as null because the sub-node takes it in the next step; FALSE
        // selects the right side there, as it does in SetPane.
        auto root = std::make_unique<CKTBarContainer>(nullptr, a, nullptr, outer);
        root->SetChildContainer(new CKTBarContainer(nullptr, b, c, inner), FALSE);
        return root;
    }
    TestFrame* frame = nullptr;
    Pane *a = nullptr, *b = nullptr, *c = nullptr;
    CKTSlider *outer = nullptr, *inner = nullptr;
    Pane* left = nullptr;
    Pane* right = nullptr;
    CKTSlider* slider = nullptr;
};

TEST_F(ContainerTest, AResizedGroupKeepsItsSharesAndGetsItsSplitBack)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    // The rows run in order on one node, so each starts from the rectangles the row before it
    // left. Shares are taken of the whole width with the slider in it: at 600 wide the left part
    // gets 30 %, 180, the slider keeps its 6 and the right part takes the remaining 414.
    struct Step {
        const char* why;
        CRect to;
        CRect left, slider, right;
        int leftPercent;
    } steps[] = {
        {"shrunk by 100: the left part (30 %) loses 30", CRect(0, 0, 300, 300), CRect(0, 0, 90, 300),
         CRect(90, 0, 96, 300), CRect(96, 0, 300, 300), 30},
        {"grown back: it gains the same share", CRect(0, 0, 400, 300), CRect(0, 0, 120, 300),
         CRect(120, 0, 126, 300), CRect(126, 0, 400, 300), 30},
        {"grown by 200 and moved", CRect(10, 20, 610, 320), CRect(10, 20, 190, 320), CRect(190, 20, 196, 320),
         CRect(196, 20, 610, 320), 30},
        {"shrunk back", CRect(0, 0, 400, 300), CRect(0, 0, 120, 300), CRect(120, 0, 126, 300),
         CRect(126, 0, 400, 300), 30},
    };
    for (const auto& s : steps) {
        root->Resize(s.to, nullptr);
        EXPECT_EQ(Describe(RectInParent(*left)), Describe(s.left)) << s.why;
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(s.slider)) << s.why;
        EXPECT_EQ(Describe(RectInParent(*right)), Describe(s.right)) << s.why;
        EXPECT_EQ(left->GetRecentPercent(), s.leftPercent) << s.why;
        // The right share is what the left one leaves of 100, so the slider's 6 pixels count on
        // the right side.
        EXPECT_EQ(right->GetRecentPercent(), 100 - s.leftPercent) << s.why;
    }
}

// Shrunk and grown back in any steps, a group gets its split back to the
// pixel wherever the split lies: the share is measured where the split was
// set, not again at each step's rounded result.
TEST_F(ContainerTest, AGroupResizedBackInStepsGetsItsSplitBackToThePixel)
{
    // A whole percentage could not pass these rows: 51 of 400 is 12.75 %, and 13 % of 400 gives
    // 52. Nor could a share taken again at each step: 54 would go to 51 at 378, 38 at 278, 52 at
    // 378 and end as 55 at 400.
    struct Case {
        int leftWidth;           // of a group 400 wide, the slider 6
        std::vector<int> widths; // the group's widths one after another, the last 400
    } cases[] = {
        {51, {300, 400}}, {54, {378, 278, 378, 400}}, {55, {250, 400}},
        {171, {363, 263, 500, 400}}, {299, {210, 333, 400}},
    };
    // The ids run on across the cases, so no two panes made in this test share one.
    UINT id = 10;
    for (const Case& c : cases) {
        Pane* l = MakePane(id++, CRect(0, 0, c.leftWidth, 300));
        Pane* r = MakePane(id++, CRect(c.leftWidth + 6, 0, 400, 300));
        CKTSlider* s = MakeSlider(CKTSlider::kVertical, CRect(c.leftWidth, 0, c.leftWidth + 6, 300));
        std::unique_ptr<CKTBarContainer> root(new CKTBarContainer(nullptr, l, r, s));
        for (int width : c.widths) root->Resize(CRect(0, 0, width, 300), nullptr);
        EXPECT_EQ(Describe(RectInParent(*l)), Describe(CRect(0, 0, c.leftWidth, 300))) << c.leftWidth;
        EXPECT_EQ(Describe(RectInParent(*s)), Describe(CRect(c.leftWidth, 0, c.leftWidth + 6, 300))) << c.leftWidth;
        EXPECT_EQ(Describe(RectInParent(*r)), Describe(CRect(c.leftWidth + 6, 0, 400, 300))) << c.leftWidth;
        // A split moved in between is measured anew.
        l->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        s->SetWindowPos(nullptr, 200, 0, 6, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        // The three windows are moved directly, behind the node's back, and again fill the 400:
        // 200 + 6 + 194. The left part is now half, so a width of 300 must give 150; a share kept
        // from the first split would give 38 for the 51 case.
        r->SetWindowPos(nullptr, 206, 0, 194, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        root->Resize(CRect(0, 0, 300, 300), nullptr);
        EXPECT_EQ(RectInParent(*l).Width(), 150) << c.leftWidth << ": half of the new width";
    }
}

TEST_F(ContainerTest, APartAloneTakesTheWholeRectangle)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    right->ShowWindow(SW_HIDE);
    // With TRUE a hidden pane counts as no part at all; with FALSE the slot is empty only if
    // nothing is in it.
    EXPECT_TRUE(root->IsRightPartEmpty(TRUE));
    EXPECT_FALSE(root->IsRightPartEmpty(FALSE));
    // With one visible part there is no border to keep, so the left pane gets all 500, without 6
    // held back for the slider.
    root->Resize(CRect(0, 0, 500, 300), nullptr);
    EXPECT_EQ(Describe(RectInParent(*left)), Describe(CRect(0, 0, 500, 300)));
    left->ShowWindow(SW_HIDE);
    EXPECT_FALSE(root->IsVisible());
    root->Resize(CRect(0, 0, 200, 100), nullptr);
    EXPECT_EQ(Describe(RectInParent(*left)), Describe(CRect(0, 0, 500, 300))) << "nothing visible, nothing moves";
}

TEST_F(ContainerTest, MinimumSizesAddUpAcrossTheSlider)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide(CSize(100, 50), CSize(80, 60)));
    struct Case {
        const char* why;
        // The steps build on each other, because all cases share one node and its windows: the
        // second hides the right pane, and the third has to show it again before it hides the
        // slider.
        void (*prepare)(Pane* left, Pane* right, CKTSlider* slider);
        CSize expected;
    } cases[] = {
        {"side by side: widths add up with the slider", [](Pane*, Pane*, CKTSlider*) {}, CSize(186, 60)},
        {"a hidden pane does not count", [](Pane*, Pane* r, CKTSlider*) { r->ShowWindow(SW_HIDE); }, CSize(106, 50)},
        {"without a shown slider the larger one counts",
         [](Pane*, Pane* r, CKTSlider* s) {
             r->ShowWindow(SW_SHOW);
             s->ShowWindow(SW_HIDE);
         },
         CSize(100, 60)},
    };
    for (const auto& c : cases) {
        c.prepare(left, right, slider);
        CSize size;
        // Along the split the minimums add up, 100 + 6 + 80 = 186; across it the larger one
        // counts, 60 over 50. With the right pane hidden the slider is still shown and still
        // counted, hence 106. Without the slider, the larger value is taken in both directions:
        // 100 and 60.
        root->GetMinSize(size);
        EXPECT_EQ(size, c.expected) << c.why;
    }
}

TEST_F(ContainerTest, TheInnerSliderMovesTheBorderWithinTheMinimums)
{
    struct Case {
        const char* why;
        // The sign gives the direction of the border, positive to the right. Each part is held to
        // its own minimum while the other follows the whole delta: at -50 the left pane would end
        // at 70 and is kept at 100, and the right one starts at 126 - 50 = 76. At 100 the right
        // pane would start at 226 and is kept at 400 - 200 = 200.
        int delta;
        int leftRight;   // the left pane's right edge
        int rightLeft;   // the right pane's left edge
    } cases[] = {
        {"a free move", 30, 150, 156},
        {"the left part keeps its minimum of 100", -50, 100, 76},
        {"the right part keeps its minimum of 200", 100, 220, 200},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CKTBarContainer> root(SideBySide(CSize(100, 10), CSize(200, 10)));
        // No deferred batch is opened here, and the rectangles are read right after the call, so
        // the panes must already have been moved when it returns.
        HDWP batch = nullptr;
        EXPECT_EQ(root->OnMoveInternalSlider(c.delta, batch), c.delta) << c.why;
        EXPECT_EQ(RectInParent(*left).right, c.leftRight) << c.why;
        EXPECT_EQ(RectInParent(*right).left, c.rightLeft) << c.why;
        EXPECT_EQ(RectInParent(*right).right, 400) << c.why;
        // Every case makes panes with the ids 1 and 2 again in the same frame, so the old windows
        // have to go first.
        left->DestroyWindow();
        right->DestroyWindow();
        slider->DestroyWindow();
    }
}

TEST_F(ContainerTest, AThreeLevelTreeIsLaidOutDownToItsLeaves)
{
    std::unique_ptr<CKTBarContainer> tree = ThreeLevelTree(1);
    CKTBarContainer& root = *tree;
    CKTBarContainer* sub = root.GetRightContainer();
    EXPECT_EQ(sub->GetParentContainer(), &root);
    // Nodes are counted, not panes or sliders: the root and its one sub-node.
    EXPECT_EQ(root.GetNodeCount(), 2);
    EXPECT_EQ(root.FindContainer(c, CKTBarContainer::kRightPane), sub);
    EXPECT_EQ(root.FindContainer(inner, CKTBarContainer::kSlider), sub);
    // The search looks only at the kind of slot asked for: a is in the tree, but in a left slot.
    EXPECT_EQ(root.FindContainer(a, CKTBarContainer::kRightPane), nullptr);

    // Only the width changes. The root gives a 25 % of 500 and hands the sub-node the rest from
    // 131 to 500; the sub-node splits by height, so b and c keep their 100 and 194 and take the
    // new width.
    root.Resize(CRect(0, 0, 500, 300), nullptr);
    EXPECT_EQ(Describe(RectInParent(*a)), Describe(CRect(0, 0, 125, 300))) << "a quarter of the 100 gained";
    EXPECT_EQ(Describe(RectInParent(*outer)), Describe(CRect(125, 0, 131, 300)));
    EXPECT_EQ(Describe(RectInParent(*b)), Describe(CRect(131, 0, 500, 100)));
    EXPECT_EQ(Describe(RectInParent(*inner)), Describe(CRect(131, 100, 500, 106)));
    EXPECT_EQ(Describe(RectInParent(*c)), Describe(CRect(131, 106, 500, 300)));
    EXPECT_EQ(a->GetRecentPercent(), 25);
    EXPECT_EQ(sub->GetPercent(), 75);
    EXPECT_EQ(b->GetRecentPercent(), 33);
    EXPECT_EQ(c->GetRecentPercent(), 67);

    // The sub-node still shows b, so it counts as a visible part of the root and the outer slider
    // stays, while the inner one has nothing left to separate.
    c->ShowWindow(SW_HIDE);
    root.CheckSliderVisibility();
    EXPECT_FALSE(inner->IsWindowVisible()) << "nothing below it";
    EXPECT_TRUE(outer->IsWindowVisible());
    c->ShowWindow(SW_SHOW);
    root.CheckSliderVisibility();
    EXPECT_TRUE(inner->IsWindowVisible());

    // The handle is saved first, because the slider goes with its node and may not be asked for it
    // afterwards.
    const HWND innerWindow = inner->GetSafeHwnd();
    root.DeleteSubContainers();
    EXPECT_FALSE(::IsWindow(innerWindow)) << "an inner slider goes with its node";
    EXPECT_TRUE(::IsWindow(c->GetSafeHwnd())) << "panes stay";
    EXPECT_EQ(root.GetRightContainer(), nullptr);
}

TEST_F(ContainerTest, RecordedSharesFollowTheCurrentLayout)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    root->CalculateRecentSize();
    EXPECT_EQ(left->GetRecentPercent(), 30);
    // The pane's own 274 of 400 would be only 68.5 %; 70 is the rest after the left share.
    EXPECT_EQ(right->GetRecentPercent(), 70);
    left->ShowWindow(SW_HIDE);
    root->CalculateRecentSize();
    EXPECT_EQ(right->GetRecentPercent(), 100) << "alone it has all";
}

TEST_F(ContainerTest, HidingAPaneGivesItsSpaceToTheOtherPart)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    right->ShowWindow(SW_HIDE);
    // The pane is hidden first and the node told afterwards. No Resize follows: the node itself
    // spreads the remaining pane over the 400 the group already had.
    root->OnShowControlBar(right, FALSE);
    EXPECT_EQ(Describe(RectInParent(*left)), Describe(CRect(0, 0, 400, 300)));
}

TEST_F(ContainerTest, AvailableSizeStopsAtTheMinimum)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide(CSize(100, 50), CSize(80, 60)));
    struct Case {
        CSize delta;
        // TRUE takes a positive delta as growth, FALSE takes it as shrinking. Only shrinking is
        // limited, each direction by itself: 400 - 186 = 214 in width and 300 - 60 = 240 in
        // height.
        BOOL side;
        CSize expected;
    } cases[] = {
        {CSize(-100, 0), TRUE, CSize(-100, 0)},   // 400 wide, 186 at least: room for 214
        {CSize(-300, 0), TRUE, CSize(-214, 0)},
        {CSize(300, 0), FALSE, CSize(214, 0)},    // growing at the left by a negative amount shrinks
        {CSize(0, -500), TRUE, CSize(0, -240)},
        {CSize(50, 50), TRUE, CSize(50, 50)},
    };
    for (const auto& c : cases) {
        CSize available;
        root->CalcAvailableSize(available, c.delta, c.side);
        EXPECT_EQ(available, c.expected) << c.delta.cx << "," << c.delta.cy << " side " << c.side;
    }
}

TEST_F(ContainerTest, OnePartGrowsOrShrinksAtItsInnerEdgeDownToItsMinimum)
{
    struct Case {
        const char* why;
        // Here a positive delta makes the chosen part larger on either side, unlike in
        // OnMoveInternalSlider. For the right part 26 moves its left edge from 126 to 100; -150
        // would move it to 276, leaving 124, so it stops at 200 to keep the minimum of 200.
        int delta;
        BOOL leftPart;
        CRect expected;  // of the part resized
    } cases[] = {
        {"the left part grows at its right edge", 40, TRUE, CRect(0, 0, 160, 300)},
        {"the left part shrinks to its minimum of 100", -60, TRUE, CRect(0, 0, 100, 300)},
        {"the right part grows at its left edge", 26, FALSE, CRect(100, 0, 400, 300)},
        {"the right part shrinks to its minimum of 200", -150, FALSE, CRect(200, 0, 400, 300)},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CKTBarContainer> root(SideBySide(CSize(100, 10), CSize(200, 10)));
        // Null goes in as the batch and null comes back: the call opens none of its own for the
        // caller to finish.
        EXPECT_EQ(root->ResizePartOfPaneContainer(c.delta, c.leftPart, nullptr), nullptr);
        EXPECT_EQ(Describe(RectInParent(c.leftPart ? *static_cast<CWnd*>(left) : *right)), Describe(c.expected))
            << c.why;
        left->DestroyWindow();
        right->DestroyWindow();
        slider->DestroyWindow();
    }
}

TEST_F(ContainerTest, AMovedNodeKeepsItsPartsSizes)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    // The point is the new top left corner of the whole node, and all three windows shift by the
    // same 50 and 20; nothing is shared out again.
    root->Move(CPoint(50, 20));
    EXPECT_EQ(Describe(RectInParent(*left)), Describe(CRect(50, 20, 170, 320)));
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(170, 20, 176, 320)));
    EXPECT_EQ(Describe(RectInParent(*right)), Describe(CRect(176, 20, 450, 320)));
}

TEST_F(ContainerTest, ACopyTakesWhatIsVisibleAndLeavesWhatIsHidden)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    Pane* b = MakePane(3, CRect(126, 0, 400, 100));
    Pane* c = MakePane(4, CRect(126, 106, 400, 300));
    CKTSlider* inner = MakeSlider(CKTSlider::kHorizontal, CRect(126, 100, 400, 106));
    inner->ShowWindow(SW_HIDE);
    c->ShowWindow(SW_HIDE);
    // The right pane has to leave its slot before a sub-node can take that side.
    root->SetPane(nullptr, FALSE);
    root->SetChildContainer(new CKTBarContainer(nullptr, b, c, inner), FALSE);

    // Copying moves things: what the copy takes is gone from the source, down through the
    // sub-nodes, so that no pane or slider is held by both trees.
    std::unique_ptr<CKTBarContainer> copy(root->Copy(nullptr));
    EXPECT_EQ(copy->GetLeftBar(), left);
    EXPECT_EQ(root->GetLeftBar(), nullptr);
    EXPECT_EQ(copy->GetSlider(), slider) << "a visible slider moves";
    EXPECT_EQ(root->GetSlider(), nullptr);
    EXPECT_FALSE(root->IsSliderHorizontal()) << "the orientation is remembered";
    EXPECT_EQ(root->GetSavedSliderStyle() & CKTSlider::kVertical, CKTSlider::kVertical);
    // The saved rectangle keeps the slider's size but not its place: it stood at 120 and is
    // recorded from 0.
    EXPECT_EQ(Describe(root->GetSavedSliderRect()), Describe(CRect(0, 0, 6, 300)));
    CKTBarContainer* copiedSub = copy->GetRightContainer();
    ASSERT_NE(copiedSub, nullptr);
    EXPECT_EQ(copiedSub->GetParentContainer(), copy.get());
    EXPECT_EQ(copiedSub->GetLeftBar(), b);
    EXPECT_EQ(copiedSub->GetRightBar(), nullptr) << "a hidden pane stays";
    EXPECT_EQ(root->GetRightContainer()->GetRightBar(), c);
    EXPECT_EQ(root->GetRightContainer()->GetSlider(), inner) << "a hidden slider stays";
    EXPECT_EQ(copiedSub->GetSlider(), nullptr);
    // The copy lets go of the slider before it is deleted at the end of the test.
    copy->SetSlider(nullptr);
}

TEST_F(ContainerTest, ANodeTakesThePlaceOfThePaneItShares)
{
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    Pane* c = MakePane(3, CRect(0, 300, 10, 310));
    auto* node = new CKTBarContainer(nullptr, right, c, nullptr);
    // The flag selects both the pane of the new node and the slot of the root that must hold it:
    // TRUE compares left with left, FALSE right with right. The node's left pane sits in the
    // root's right slot, so TRUE does not match.
    EXPECT_TRUE(root->AddSubContainer(node, TRUE) == FALSE) << "its left pane sits in no left slot";
    EXPECT_TRUE(root->AddSubContainer(node, FALSE) == FALSE) << "its right pane sits in no right slot";
    auto* other = new CKTBarContainer(nullptr, c, right, nullptr);
    EXPECT_TRUE(root->AddSubContainer(other, FALSE));
    EXPECT_EQ(root->GetRightBar(), nullptr);
    EXPECT_EQ(root->GetRightContainer(), other);
    EXPECT_EQ(other->GetParentContainer(), root.get());
    // Refused both times, this node was never taken over and still belongs to the test; the
    // accepted one now belongs to the root.
    delete node;
}

TEST_F(ContainerTest, ANodeLeftWithOnePartHandsItToItsParent)
{
    // A | (B | (C over D)); D leaves.
    std::unique_ptr<CKTBarContainer> root(SideBySide());
    Pane* c = MakePane(3, CRect(0, 0, 10, 10));
    CKTSlider* deepest = MakeSlider(CKTSlider::kHorizontal, CRect(0, 10, 10, 16));
    auto* mid = new CKTBarContainer(nullptr, right, nullptr, MakeSlider(CKTSlider::kVertical, CRect(0, 0, 6, 10)));
    // The deepest node is built as it looks once D has gone: one pane, an empty right slot and a
    // slider.
    auto* sub = new CKTBarContainer(nullptr, c, nullptr, deepest);
    root->SetPane(nullptr, FALSE);
    root->SetChildContainer(mid, FALSE);
    mid->SetChildContainer(sub, FALSE);
    const HWND deepestWindow = deepest->GetSafeHwnd();

    sub->AddRef();
    root->ReleaseEmptyContainers();
    EXPECT_EQ(mid->GetRightContainer(), sub) << "a referenced node stays";
    // Releasing the last reference does the postponed clean-up by itself, with no further call to
    // ReleaseEmptyContainers: the pane moves up, the node leaves its parent and its slider window
    // is destroyed.
    EXPECT_EQ(sub->Release(), 0);
    EXPECT_TRUE(sub->IsDisposed()) << "the last reference let it go";
    EXPECT_EQ(mid->GetRightContainer(), nullptr);
    EXPECT_EQ(mid->GetRightBar(), c) << "its only pane took its place";
    EXPECT_FALSE(::IsWindow(deepestWindow));
    root->ReleaseEmptyContainers();
    EXPECT_EQ(root->GetRightContainer(), mid) << "a child of the top node stays";
    EXPECT_EQ(root->GetNodeCount(), 2);
}

// Loads the node from the file; TRUE when the load failed with an archive error.
bool LoadFails(CKTBarContainer& container, CMemFile& file)
{
    // Writing left the file position at the end, so the load has to be sent back to the start.
    file.SeekToBegin();
    try {
        CArchive in(&file, CArchive::load);
        container.Serialize(in);
    } catch (CArchiveException* e) {
        // MFC throws its exceptions as pointers, and whoever catches one has to delete it. Any
        // other kind of exception passes through and fails the test.
        e->Delete();
        return true;
    }
    return false;
}

class ContainerArchiveTest : public ContainerTest {
protected:
    // A | (B over C), stored.
    void StoreTree(CMemFile& file)
    {
        std::unique_ptr<CKTBarContainer> tree = ThreeLevelTree(11);
        CKTBarContainer& root = *tree;
        CArchive out(&file, CArchive::store);
        root.Serialize(out);
        // Closing writes the archive's buffer out to the file; before that its length and contents
        // are not complete.
        out.Close();
        // The ids are noted while the sliders still exist, to be compared with those of the loaded
        // ones.
        outerId = outer->GetSliderId();
        innerId = inner->GetSliderId();
        root.DeleteSubContainers();  // and the inner slider with it
        // The outer slider belongs to the root, which DeleteSubContainers leaves alone, so it is
        // destroyed separately. The three panes stay in the frame.
        outer->DestroyWindow();
    }
    int CountChildren() const
    {
        int count = 0;
        // This counts direct children, hidden ones as well, so a slider created but never shown
        // would be noticed.
        for (HWND w = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
            ++count;
        return count;
    }
    int outerId = 0;
    int innerId = 0;
};

TEST_F(ContainerArchiveTest, AThreeLevelTreeComesBackWithItsSliders)
{
    CMemFile file;
    StoreTree(file);
    file.SeekToBegin();
    CKTBarContainer loaded;
    // The sliders are created as windows during the load, so their parent has to be known before
    // Serialize runs.
    loaded.SetSliderParent(frame);
    CArchive in(&file, CArchive::load);
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetNodeCount(), 2);
    EXPECT_EQ(loaded.GetLeftBarId(), 11);
    // The right slot holds a sub-node and not a pane, so its id is 0. Panes come back only as ids;
    // none is created by the load.
    EXPECT_EQ(loaded.GetRightBarId(), 0);
    ASSERT_NE(loaded.GetSlider(), nullptr);
    EXPECT_EQ(loaded.GetSlider()->GetSliderId(), outerId);
    EXPECT_EQ(Describe(RectInParent(*loaded.GetSlider())), Describe(CRect(100, 0, 106, 300)));
    CKTBarContainer* sub = loaded.GetRightContainer();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetParentContainer(), &loaded);
    EXPECT_EQ(sub->GetLeftBarId(), 12);
    EXPECT_EQ(sub->GetRightBarId(), 13);
    ASSERT_NE(sub->GetSlider(), nullptr);
    EXPECT_EQ(sub->GetSlider()->GetSliderId(), innerId);
    EXPECT_TRUE(sub->GetSlider()->IsHorizontal());
    EXPECT_EQ(Describe(RectInParent(*sub->GetSlider())), Describe(CRect(106, 100, 400, 106)));
    loaded.GetSlider()->DestroyWindow();
}

TEST_F(ContainerArchiveTest, ACutArchiveFailsAtEveryOffsetAndLeavesNoWindow)
{
    CMemFile file;
    StoreTree(file);
    const ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Counted after StoreTree, so the panes it left in the frame are part of the base number.
    const int before = CountChildren();
    // Every proper prefix is tried, from the empty file to one byte short; the full length is left
    // out because it loads.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CMemFile part;
        part.Write(bytes.data(), static_cast<UINT>(cut));
        CKTBarContainer loaded;
        loaded.SetSliderParent(frame);
        EXPECT_TRUE(LoadFails(loaded, part)) << cut;
        EXPECT_EQ(loaded.GetSlider(), nullptr) << cut;
        // A failed load has to leave a bare node, with any sub-node and slider read before the cut
        // taken down again.
        EXPECT_EQ(loaded.GetNodeCount(), 1) << cut;
        EXPECT_EQ(CountChildren(), before) << "no slider left behind at " << cut;
    }
}

TEST_F(ContainerArchiveTest, RecordsThatCannotBeReadFailTheLoad)
{
    struct Case {
        const char* why;
        // The fourth number is the flag for a left sub-tree, the same place that holds the 1 in
        // the nested records below.
        std::vector<int> record;
    } cases[] = {
        {"a pane stored inline", {-1, 0, 0, 0, 0}},
        {"a presence flag other than 0 or 1", {5, 6, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        CMemFile file;
        {
            // The inner block ends the archive's life, which flushes it into the file before the
            // load starts.
            CArchive out(&file, CArchive::store);
            for (int v : c.record) out << v;
        }
        CKTBarContainer loaded;
        EXPECT_TRUE(LoadFails(loaded, file)) << c.why;
    }
    // Nested deeper than the limit: every level has a left sub-tree.
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        // The loop includes the limit itself: kMaxDepth + 1 levels each announce a left sub-tree,
        // and the record after the loop is the innermost node, with no panes and no sub-trees.
        for (int level = 0; level <= CKTBarContainer::kMaxDepth; ++level) out << 0 << 0 << 0 << 1;
        out << 0 << 0 << 0 << 0 << 0;
    }
    CKTBarContainer loaded;
    EXPECT_TRUE(LoadFails(loaded, file)) << "nested deeper than the limit";
    EXPECT_EQ(loaded.GetNodeCount(), 1);
}

}  // namespace
}  // namespace kt_bar_container_test
}  // namespace dockingtest

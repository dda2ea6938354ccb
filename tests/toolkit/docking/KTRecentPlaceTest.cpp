// The recent-place records of pane groups: a pane floated out of its group
// goes back into the node it left, at its side and share; the record holds
// the node (a reference) so an emptied group stays while it is named and
// goes when it is not; a record outlives the tree it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FloatingFixture.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTRecentDockInfo.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// Floats panes out of their groups, docks them back and compares node, slider, pane order and
// rectangles with those noted before. A double click on the caption moves a pane into a mini frame
// and leaves a record of its place in the pane; DockToRecentPos on that frame uses the record to
// go back. The reference a record holds on its node links the two steps: it keeps an emptied group
// and its hidden slider in being. The helpers pump messages after floating and docking, so checks
// see settled windows. The last tests use records and nodes alone, without a frame.
class RecentPlaceTest : public FloatingTest {
protected:
    // Floats the docked pane by a double click on its caption.
    static CKTMiniFrameWnd* FloatByDoubleClick(Pane* pane)
    {
        // The point lies 5 pixels above the client area, on the caption. MAKELPARAM packs -5 as
        // 0xFFFB, so the handler has to read the coordinate as signed.
        pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, -5));
        marlevo::testkit::PumpUntilIdle();
        return pane->GetParentMiniFrame();
    }
    static void DockBack(CKTMiniFrameWnd* mini)
    {
        // The mini frame is emptied by this, so a test that floats the pane again takes the new
        // frame from FloatByDoubleClick.
        mini->DockToRecentPos();
        marlevo::testkit::PumpUntilIdle();
    }
    static CKTBarContainer* NodeOf(Pane* pane)
    {
        // FindContainer needs this argument, but the tests want just the node, so its value is
        // dropped.
        BOOL left = FALSE;
        CKTSlider* slider = pane->GetDefaultSlider();
        // A pane without a default slider has no group to search, and gives null.
        return slider != nullptr ? slider->GetContainerManager()->FindContainer(pane, left) : nullptr;
    }
};

TEST_F(RecentPlaceTest, AFloatedPaneDocksBackAtItsExactPlaceAndShareOnEverySide)
{
    struct Case {
        DWORD side;
        int drag;  // the inner slider moved before floating, to make the share uneven
    } cases[] = {{kBarAlignLeft, 23}, {kBarAlignRight, -31}, {kBarAlignTop, 17}, {kBarAlignBottom, -41}};
    UINT id = 500;
    for (const auto& c : cases) {
        Pane* neighbour = MakePane("Inputs", id++, CSize(260, 400), kBarAlignLeft);
        Pane* pane = MakePane("Outputs", id++, CSize(150, 150), kBarAlignRight);
        ASSERT_TRUE(pane->DockToPane(neighbour, c.side)) << c.side;
        CKTSlider* group = neighbour->GetDefaultSlider();
        CKTBarContainer* node = NodeOf(pane);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->GetSlider(), nullptr);
        // Top and bottom places are split by a horizontal slider, which moves along y. The top
        // case drags by (0, 17), the left one by (23, 0).
        const BOOL horizontal = (c.side & kBarAlignHorizontal) != 0;
        DragBy(node->GetSlider(), horizontal ? 0 : c.drag, horizontal ? c.drag : 0);
        marlevo::testkit::PumpUntilIdle();
        // Taken after the drag, so the rectangles hold an uneven share; a pane put back at plain
        // half would not match them.
        const CRect paneBefore = RectInParent(*pane);
        const CRect neighbourBefore = RectInParent(*neighbour);

        CKTMiniFrameWnd* mini = FloatByDoubleClick(pane);
        ASSERT_NE(mini, nullptr) << c.side;
        EXPECT_EQ(pane->RecentDockInfo().GetRecentContainer(TRUE), node) << c.side;
        EXPECT_EQ(node->GetRefCount(), 1) << c.side << ": the record holds the node";
        // Panes stacked one above the other divide the group's height, so the one that stays must
        // grow. For side-by-side panes nothing is claimed here.
        if (horizontal) {
            EXPECT_NE(RectInParent(*neighbour), neighbourBefore) << c.side << ": the neighbour took the space";
        }

        DockBack(mini);
        ASSERT_TRUE(pane->IsDocked()) << c.side;
        // The group's slider must be the same object, not an equal one in a new group.
        EXPECT_EQ(pane->GetDefaultSlider(), group) << c.side;
        EXPECT_EQ(NodeOf(pane), node) << c.side << ": back in the node it left";
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(paneBefore)) << c.side;
        EXPECT_EQ(Describe(RectInParent(*neighbour)), Describe(neighbourBefore)) << c.side;
        EXPECT_TRUE(node->GetSlider()->IsWindowVisible()) << c.side;
        // Both panes are destroyed so that the next case builds its group afresh.
        neighbour->DestroyWindow();
        pane->DestroyWindow();
    }
}

TEST_F(RecentPlaceTest, APaneOfASplitInsideAGroupGetsItsShareBack)
{
    Pane* inputs = MakePane("Inputs", 520, CSize(300, 400), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 521, CSize(150, 150), kBarAlignRight);
    Pane* log = MakePane("Log", 522, CSize(150, 150), kBarAlignBottom);
    ASSERT_TRUE(outputs->DockToPane(inputs, kBarAlignRight));
    // This split is nested: Inputs at the left, and the right part divided between Outputs above
    // and Log below. Outputs therefore leaves an inner node, not the one at the top of the group.
    ASSERT_TRUE(log->DockToPane(outputs, kBarAlignBottom));
    marlevo::testkit::PumpUntilIdle();
    const CRect before[] = {RectInParent(*inputs), RectInParent(*outputs), RectInParent(*log)};
    CKTBarContainerManager* group = inputs->GetDefaultSlider()->GetContainerManager();
    EXPECT_EQ(group->Panes(), (std::vector<CKTDockingControlBar*>{inputs, outputs, log}));

    // While Outputs floats, Log is alone in the inner split; docking back has to restore that
    // split without disturbing Inputs.
    DockBack(FloatByDoubleClick(outputs));
    ASSERT_TRUE(outputs->IsDocked());
    const CRect after[] = {RectInParent(*inputs), RectInParent(*outputs), RectInParent(*log)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Describe(after[i]), Describe(before[i])) << i;
    EXPECT_EQ(group->Panes(), (std::vector<CKTDockingControlBar*>{inputs, outputs, log}))
        << "listed again after its earlier neighbour";
}

TEST_F(RecentPlaceTest, ATabbedPaneDocksBackAtItsPlaceWithItsTabs)
{
    Pane* inputs = MakePane("Inputs", 570, CSize(260, 400), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 571, CSize(150, 150), kBarAlignRight);
    Pane* alarms = MakePane("Alarms", 572, CSize(150, 150), kBarAlignBottom);
    ASSERT_TRUE(outputs->DockToPane(inputs, kBarAlignBottom));
    CKTBaseTabbedBar* tabbed = nullptr;
    // The call returns the docked pane and hands out the tabbed bar through its last argument.
    // From here the tabbed bar stands in the group in place of Outputs.
    ASSERT_EQ(alarms->DockAsTab(outputs, kDockMouse, TRUE, &tabbed), alarms);
    ASSERT_NE(tabbed, nullptr);
    marlevo::testkit::PumpUntilIdle();
    CKTSlider* group = inputs->GetDefaultSlider();
    const CRect before[] = {RectInParent(*inputs), RectInParent(*tabbed)};
    // The click goes to the tabbed bar, not to a single pane, so both tabs float in one frame and
    // share one record.
    tabbed->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, -5));
    marlevo::testkit::PumpUntilIdle();
    CKTMiniFrameWnd* mini = tabbed->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    DockBack(mini);
    ASSERT_TRUE(tabbed->IsDocked());
    EXPECT_EQ(tabbed->GetDefaultSlider(), group);
    EXPECT_EQ(tabbed->GetTabCount(), 2);
    EXPECT_EQ(Describe(RectInParent(*inputs)), Describe(before[0]));
    EXPECT_EQ(Describe(RectInParent(*tabbed)), Describe(before[1]));
}

TEST_F(RecentPlaceTest, BothPanesOfANodeFloatAndDockBackInTurn)
{
    struct Case {
        DWORD side;
    } cases[] = {{kBarAlignRight}, {kBarAlignBottom}};
    UINT id = 525;
    for (const auto& c : cases) {
        Pane* inputs = MakePane("Inputs", id++, CSize(200, 400), kBarAlignLeft);
        Pane* outputs = MakePane("Outputs", id++, CSize(150, 150), kBarAlignRight);
        ASSERT_TRUE(outputs->DockToPane(inputs, c.side));
        marlevo::testkit::PumpUntilIdle();
        CKTSlider* group = inputs->GetDefaultSlider();
        const HWND groupWindow = group->GetSafeHwnd();
        // The group's own slider is measured too: it is hidden once both panes are out and has to
        // come back to its old position.
        const CRect before[] = {RectInParent(*inputs), RectInParent(*outputs), RectInParent(*group)};
        CKTMiniFrameWnd* outputsFrame = FloatByDoubleClick(outputs);
        CKTMiniFrameWnd* inputsFrame = FloatByDoubleClick(inputs);
        ASSERT_NE(outputsFrame, nullptr);
        ASSERT_NE(inputsFrame, nullptr);
        ASSERT_TRUE(::IsWindow(groupWindow)) << c.side << ": both records name the group";
        EXPECT_FALSE(group->IsWindowVisible()) << c.side;
        // One reference comes from each pane's record, 2 in all, though no pane is docked in the
        // group now.
        EXPECT_EQ(group->GetContainerManager()->GetTotalRefCount(), 2) << c.side;

        // Outputs goes back first, into a group with no docked pane, and Inputs follows. Neither
        // may depend on the other being there already.
        DockBack(outputsFrame);
        DockBack(inputsFrame);
        ASSERT_TRUE(inputs->IsDocked() && outputs->IsDocked()) << c.side;
        EXPECT_EQ(inputs->GetDefaultSlider(), group) << c.side;
        EXPECT_EQ(outputs->GetDefaultSlider(), group) << c.side;
        const CRect after[] = {RectInParent(*inputs), RectInParent(*outputs), RectInParent(*group)};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Describe(after[i]), Describe(before[i])) << c.side << " " << i;
        // Inputs is listed first although it docked last: the order follows the places in the
        // tree, not the order of docking.
        EXPECT_EQ(group->GetContainerManager()->Panes(), (std::vector<CKTDockingControlBar*>{inputs, outputs}))
            << c.side;
        inputs->DestroyWindow();
        outputs->DestroyWindow();
    }
}

TEST_F(RecentPlaceTest, AnEmptiedGroupStaysWhileARecordNamesItAndGoesAfter)
{
    Pane* pane = MakePane("Inputs", 530, CSize(200, 300), kBarAlignLeft);
    CKTSlider* first = pane->GetDefaultSlider();
    // The handle is noted because the slider object goes with the group later in this test, after
    // which the pointer may not be used.
    const HWND firstGroup = first->GetSafeHwnd();
    ASSERT_NE(FloatByDoubleClick(pane), nullptr);
    ASSERT_TRUE(::IsWindow(firstGroup)) << "the record names the group";
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_EQ(first->GetContainerManager()->GetTotalRefCount(), 1);

    pane->EnableDocking(0xF000);
    // This docks at a new side without using the record, so the record still names the left group
    // and holds its single reference.
    ASSERT_TRUE(pane->DockAtFrameSide(kBarAlignRight));
    EXPECT_TRUE(::IsWindow(firstGroup)) << "still named while the pane has not left another place";
    // Floating writes the new place over the old one. That gives back the last reference to the
    // first group, which can then go.
    ASSERT_NE(FloatByDoubleClick(pane), nullptr);
    EXPECT_FALSE(::IsWindow(firstGroup)) << "the record moved on: the group released its slider";
    for (CKTBaseControlBar* listed : frame->dockManager.Bars())
        EXPECT_NE(listed->GetSafeHwnd(), firstGroup) << "the frame no longer lists the group's slider";
}

TEST_F(RecentPlaceTest, APaneDestroyedWhileFloatingLetsTheGroupItEmptiedGo)
{
    // Compares handles alone, so it can be asked about a slider that no longer exists.
    const auto listed = [this](HWND window) {
        const auto& bars = frame->dockManager.Bars();
        return std::any_of(bars.begin(), bars.end(),
                           [window](CKTBaseControlBar* bar) { return bar->GetSafeHwnd() == window; });
    };
    // Alone in its group.
    Pane* alone = MakePane("Inputs", 550, CSize(200, 300), kBarAlignLeft);
    const HWND aloneGroup = alone->GetDefaultSlider()->GetSafeHwnd();
    ASSERT_NE(FloatByDoubleClick(alone), nullptr);
    ASSERT_TRUE(listed(aloneGroup)) << "the record names the group";
    // The pane ends while floating, without docking back; its record goes with it and must release
    // the reference that kept the group.
    alone->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(aloneGroup));
    EXPECT_FALSE(listed(aloneGroup)) << "the frame no longer lists the group's slider";

    // Two panes of one group float; the group stays while the other's record names it.
    Pane* first = MakePane("Outputs", 551, CSize(200, 300), kBarAlignRight);
    Pane* second = MakePane("Log", 552, CSize(150, 150), kBarAlignRight);
    ASSERT_TRUE(second->DockToPane(first, kBarAlignBottom));
    const HWND group = first->GetDefaultSlider()->GetSafeHwnd();
    ASSERT_NE(FloatByDoubleClick(first), nullptr);
    ASSERT_NE(FloatByDoubleClick(second), nullptr);
    // The group was held by two records. The destroyed pane gives up its reference and the second
    // pane's remains, so the slider must stay listed.
    first->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(listed(group)) << "the other pane's record still names the group";
    CKTMiniFrameWnd* mini = second->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    DockBack(mini);
    ASSERT_TRUE(second->IsDocked());
    EXPECT_EQ(second->GetDefaultSlider()->GetSafeHwnd(), group) << "and the pane goes back into it";
    // Floated once more, so that the record is again the one thing holding the group when the pane
    // is destroyed.
    ASSERT_NE(FloatByDoubleClick(second), nullptr);
    second->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(group));
    EXPECT_FALSE(listed(group));
}

TEST_F(RecentPlaceTest, ARecordOutlivesTheTreeItNames)
{
    Pane* pane = MakePane("Inputs", 540, CSize(200, 300), kBarAlignLeft);
    CKTSlider* group = pane->GetDefaultSlider();
    CKTMiniFrameWnd* mini = FloatByDoubleClick(pane);
    ASSERT_NE(mini, nullptr);
    CKTBarContainer* node = pane->RecentDockInfo().GetRecentContainer(TRUE);
    ASSERT_NE(node, nullptr);
    // Called while the pane floats, so the node is held by the pane's record alone when its tree
    // goes.
    group->RemoveBarFromFrame(group, TRUE, FALSE, FALSE, nullptr);  // the group and its tree go; the named node stays
    EXPECT_TRUE(node->IsDetached());
    EXPECT_EQ(node->GetRefCount(), 1);
    EXPECT_EQ(pane->RecentDockInfo().GetRecentDefaultSlider(), nullptr) << "a stale handle names no slider";

    // The record's node belongs to no tree now, so docking back cannot use it and falls back to
    // the side, where a new group is made.
    DockBack(mini);
    ASSERT_TRUE(pane->IsDocked()) << "its side, in a new group";
    EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft);
    // The record still holds the old node at this point, so the new node cannot have been given
    // the same address.
    EXPECT_NE(NodeOf(pane), node);
    // Floating again gives the detached node's last reference back (it is freed).
    ASSERT_NE(FloatByDoubleClick(pane), nullptr);
    EXPECT_NE(pane->RecentDockInfo().GetRecentContainer(TRUE), node);
}

TEST_F(RecentPlaceTest, ADamagedShareDocksBackAtHalf)
{
    Pane* neighbour = MakePane("Inputs", 550, CSize(300, 400), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 551, CSize(100, 100), kBarAlignRight);
    ASSERT_TRUE(pane->DockToPane(neighbour, kBarAlignRight));
    CKTMiniFrameWnd* mini = FloatByDoubleClick(pane);
    ASSERT_NE(mini, nullptr);
    // Measured while the neighbour is alone. A half share makes both panes equally wide, so this
    // one width is expected of each: 300 beside 300 if the neighbour stands at 300.
    const int total = RectInParent(*neighbour).Width();
    // The limits 0 and 100 count as damaged as well, since either would leave one of the two panes
    // no room.
    for (int percent : {0, 100, 250, -7}) {
        // The record is damaged between the float and the dock: floating stores a good place
        // again, so an earlier change would be overwritten.
        CKTRecentContainerInfo& record = pane->RecentDockInfo().Record(TRUE);
        record.m_nRecentPercent = percent;
        record.m_rect = CRect(50, 50, 10, 10);  // inverted
        DockBack(mini);
        ASSERT_TRUE(pane->IsDocked()) << percent;
        // Side by side across the group's depth: half of the two, the
        // neighbour keeping its width.
        EXPECT_EQ(RectInParent(*pane).Width(), total) << percent;
        EXPECT_EQ(RectInParent(*neighbour).Width(), total) << percent;
        // The slider between the panes takes its default width, so the pane starts that far to the
        // right of the neighbour.
        EXPECT_EQ(RectInParent(*pane).left, RectInParent(*neighbour).right + CKTSlider::DefaultWidth) << percent;
        mini = FloatByDoubleClick(pane);
        ASSERT_NE(mini, nullptr);
    }
}

TEST_F(RecentPlaceTest, ANodeNoLongerInTheTreeTakesNothing)
{
    Pane* neighbour = MakePane("Inputs", 560, CSize(300, 400), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 561, CSize(100, 100), kBarAlignRight);
    ASSERT_TRUE(pane->DockToPane(neighbour, kBarAlignRight));
    ASSERT_NE(FloatByDoubleClick(pane), nullptr);
    CKTBarContainerManager* group = neighbour->GetDefaultSlider()->GetContainerManager();
    // A node on the stack that was never put into the group's tree; AddRecentBar must look for it
    // there rather than accept any node it is given.
    CKTBarContainer stranger;
    EXPECT_EQ(group->AddRecentBar(pane, &stranger), nullptr);
    EXPECT_EQ(group->AddRecentBar(pane, nullptr), nullptr);
    // A refusal must leave no trace: the pane is not listed, and the neighbour is still the one
    // pane of the group.
    EXPECT_FALSE(group->IsListed(pane));
    EXPECT_EQ(group->Panes().size(), 1u);
}

// ---- Records and references, without windows ---------------------------------------------------

TEST(RecentRecordTest, ACopyTakesItsOwnReferences)
{
    CKTBarContainer root;
    auto* node = new CKTBarContainer();
    // The root takes the node over, which is why the test never deletes it. TRUE makes it the left
    // child, as the check at the end confirms.
    root.SetChildContainer(node, TRUE);
    CKTRecentDockInfo original(nullptr);
    original.Record(TRUE).StoreDockInfo(node, nullptr);
    EXPECT_EQ(node->GetRefCount(), 1);
    original.Record(TRUE).StoreDockInfo(node, nullptr);
    EXPECT_EQ(node->GetRefCount(), 1) << "storing the same node again keeps the count";
    {
        // The inner block ends the copy's life before the last checks; by then the copy has given
        // its reference back and must not release it a second time.
        CKTRecentDockInfo copy(nullptr);
        copy.Copy(original);
        EXPECT_EQ(node->GetRefCount(), 2);
        EXPECT_EQ(copy.GetRecentContainer(TRUE), node);
        // Storing null gives up the copy's reference: the count falls from 2 to 1, and the node is
        // not disposed while the original holds it.
        copy.Record(TRUE).StoreDockInfo(nullptr, nullptr);  // the copy moves on
        EXPECT_EQ(node->GetRefCount(), 1) << "the original still holds it";
        EXPECT_FALSE(node->IsDisposed());
    }
    EXPECT_EQ(root.GetLeftContainer(), node);
    EXPECT_EQ(root.GetTotalRefCount(), 1);
}

TEST(RecentRecordTest, ANodeOfADeletedTreeGoesWithItsLastReference)
{
    // Held by a unique_ptr so the tree can be deleted in the middle of the test while the records
    // live on.
    auto root = std::make_unique<CKTBarContainer>();
    auto* node = new CKTBarContainer();
    auto* inner = new CKTBarContainer();
    root->SetChildContainer(node, FALSE);
    node->SetChildContainer(inner, TRUE);
    CKTRecentDockInfo first(nullptr);
    CKTRecentDockInfo second(nullptr);
    first.Record(TRUE).StoreDockInfo(node, nullptr);
    // Takes over the TRUE record of `first`, which raises the node's count to 2. The FALSE record
    // is separate and is given the inner node next.
    second.SetInfo(TRUE, first);
    second.Record(FALSE).StoreDockInfo(inner, nullptr);
    root.reset();  // the unreferenced nodes go, the referenced ones are let go
    EXPECT_TRUE(node->IsDetached());
    EXPECT_TRUE(inner->IsDetached());
    // The node has let go of its child too. Both are still referenced, so each now stands alone
    // and is freed by its own last reference.
    EXPECT_EQ(node->GetLeftContainer(), nullptr);
    EXPECT_EQ(node->GetRefCount(), 2);
    // One of the two references goes, 2 to 1; the one left belongs to the TRUE record of `second`.
    first.Record(TRUE).ClearContainers();
    EXPECT_EQ(node->GetRefCount(), 1);
    // `second` frees both when it goes (the sanitizer checks).
}

}  // namespace
}  // namespace dockingtest

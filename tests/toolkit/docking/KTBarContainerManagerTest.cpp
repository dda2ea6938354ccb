// A pane group's manager: where a pane docked next to another goes (and
// that the tree's layout agrees with it), refused requests that change
// nothing, unique slider ids, the drag limits of inner and default sliders
// and the drags themselves, the default slider's layout and visibility, and
// tearing a group down.
#include <gtest/gtest.h>

#include <algorithm>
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
        return MakeGroupPane(frame, id, rect, minimum);
    }
    // A manager whose tree holds one pane at the target rectangle.
    void OnePane(CKTBarContainerManager& manager, CSize minimum = CSize(0, 0))
    {
        ASSERT_TRUE(manager.Create(frame, nullptr));
        target = MakePane(1, kTarget, minimum);
        manager.AddControlBar(target);
    }
    // A default slider at the left side of the frame holding one pane.
    CKTSlider* LeftGroup(CSize minimum)
    {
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
        ASSERT_TRUE(manager.InsertControlBar(pane, target, c.side));
        ASSERT_EQ(manager.Sliders().size(), 1u);
        CKTSlider* slider = manager.Sliders().front();
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(c.expectPane));
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expectSlider));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.expectTarget));
        EXPECT_EQ(slider->GetSliderStyle(),
                  (c.side & kBarAlignHorizontal) != 0 ? CKTSlider::kHorizontal : CKTSlider::kVertical);
        const std::vector<CKTDockingControlBar*> order =
            c.paneFirst ? std::vector<CKTDockingControlBar*>{pane, target} : std::vector<CKTDockingControlBar*>{target, pane};
        EXPECT_EQ(manager.Panes(), order);
        BOOL left = FALSE;
        CKTBarContainer* holder = manager.FindContainer(pane, left);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(left, c.paneFirst);
        EXPECT_EQ(holder->GetSlider(), slider);
        CRect root;
        manager.GetRootRect(root);
        EXPECT_EQ(Describe(root), Describe(kTarget));
        // Laid out again in the same place, every part stays where the split put it.
        manager.ResizeBarContainers(kTarget, nullptr);
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(c.expectPane));
        EXPECT_EQ(Describe(RectInParent(*slider)), Describe(c.expectSlider));
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(c.expectTarget));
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
        const int nextId = CKTSlider::NextSliderId;
        EXPECT_FALSE(manager.InsertControlBar(pane, c.at != nullptr ? c.at : pane, c.side));
        EXPECT_FALSE(manager.AddControlBarAndSlider(c.at != nullptr ? c.at : pane, pane, c.side));
        EXPECT_TRUE(manager.Sliders().empty());
        EXPECT_EQ(CKTSlider::NextSliderId, nextId);
        EXPECT_EQ(manager.Panes(), std::vector<CKTDockingControlBar*>{target});
        EXPECT_EQ(Describe(RectInParent(*target)), Describe(kTarget));
        EXPECT_EQ(Describe(RectInParent(*pane)), Describe(CRect(0, 0, 150, 120)));
        EXPECT_EQ(manager.GetNodeCount(), 1);
        pane->DestroyWindow();
    }
    CKTBarContainerManager empty;  // never created: no tree
    Pane* pane = MakePane(4, CRect(0, 0, 150, 120));
    EXPECT_FALSE(empty.AddControlBarAndSlider(target, pane, kBarAlignLeft));
    EXPECT_FALSE(empty.RemoveControlBar(target));
    EXPECT_FALSE(manager.RemoveControlBar(stranger));
}

TEST_F(GroupManagerTest, SliderIdsStayUniqueWithinAGroup)
{
    CKTBarContainerManager manager;
    OnePane(manager);
    const CRect rect(0, 0, 6, 100);
    CKTSlider::NextSliderId = 10;
    CKTSlider* given = manager.CreateSlider(rect, CKTSlider::kVertical, 500);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetSliderId(), 500);
    EXPECT_GT(CKTSlider::NextSliderId, 500);  // a record's id moves the counter past it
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
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // A slider destroyed on its own leaves the group's list.
    again->DestroyWindow();
    EXPECT_EQ(manager.Sliders().size(), 2u);
}

TEST_F(GroupManagerTest, AnInnerSliderIsDraggedWithinBothPartsMinimums)
{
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
        int minOffset = 1, maxOffset = -1, step = 0;
        EXPECT_EQ(manager.GetMinMaxOffsets(slider, minOffset, maxOffset, step), -1);
        EXPECT_EQ(minOffset, c.minOffset);
        EXPECT_EQ(maxOffset, c.maxOffset);

        const BOOL vertical = c.side == kBarAlignRight;
        DragBy(slider, vertical ? c.drag : 0, vertical ? 0 : c.drag);
        EXPECT_FALSE(slider->IsTracking());
        const CRect s = RectInParent(*slider), t = RectInParent(*target), p = RectInParent(*pane);
        // The panes meet the slider where it stopped, each at least its minimum.
        if (vertical) {
            EXPECT_EQ(t.right, s.left);
            EXPECT_EQ(p.left, s.right);
            EXPECT_GE(t.Width(), c.targetMin.cx);
            EXPECT_GE(p.Width(), c.paneMin.cx);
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

TEST_F(GroupManagerTest, TheDefaultSliderResizesItsGroupAgainstTheFrame)
{
    frame->dockManager.AdjustDockingLayout();
    CKTSlider* slider = LeftGroup(CSize(80, 0));
    CKTBarContainerManager* manager = slider->GetContainerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetDefaultSlider(), slider);
    int minOffset = 0, maxOffset = 0, step = 0;
    manager->GetMinMaxOffsets(slider, minOffset, maxOffset, step);
    EXPECT_EQ(minOffset, 80 - 200 + 1);        // the pane keeps its 80
    EXPECT_EQ(maxOffset, (600 - 4) - 206 - 1);  // 4 short of the frame's client edge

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
    frame->ClientToScreen(place);
    slider->RepositionBars(place, nullptr);
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(294, 0, 300, 400)));
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 294, 400)));
    EXPECT_EQ(slider->CalcFixedLayout(FALSE, FALSE), CSize(300, 800));  // its own rect plus the group's

    target->ShowWindow(SW_HIDE);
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
    EXPECT_FALSE(inner->IsWindowVisible());
    EXPECT_EQ(manager->Panes(), std::vector<CKTDockingControlBar*>{target});
    EXPECT_FALSE(slider->RemoveControlBar(lower));
    EXPECT_TRUE(slider->IsWindowVisible());  // the other pane still shows

    const HWND innerWindow = inner->GetSafeHwnd();
    slider->DestroyWindow();  // takes its manager and the tree with it
    EXPECT_FALSE(::IsWindow(innerWindow));
    EXPECT_TRUE(::IsWindow(target->GetSafeHwnd()));
    lower->DestroyWindow();
}

TEST_F(GroupManagerTest, TheFramesLayoutPlacesAGroupBesideItsSliderAndADragMovesTheViewArea)
{
    CKTSlider* slider = LeftGroup(CSize(80, 0));
    ASSERT_TRUE(frame->dockManager.RegisterBar(slider, FALSE, TRUE));
    frame->dockManager.AdjustDockingLayout();
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 200, 400)));
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(200, 0, 206, 400)));
    CRect view;
    frame->dockManager.GetClientAreaBounds(view);
    EXPECT_EQ(Describe(view), Describe(CRect(206, 0, 600, 400)));

    DragBy(slider, -50, 0);
    frame->dockManager.AdjustDockingLayout();
    EXPECT_EQ(Describe(RectInParent(*target)), Describe(CRect(0, 0, 150, 400)));
    EXPECT_EQ(Describe(RectInParent(*slider)), Describe(CRect(150, 0, 156, 400)));
    frame->dockManager.GetClientAreaBounds(view);
    EXPECT_EQ(Describe(view), Describe(CRect(156, 0, 600, 400)));
    // Dragged the other way, the group stops 4 pixels (and the drag margin)
    // short of the far side of the view area.
    int minOffset = 0, maxOffset = 0, step = 0;
    slider->GetContainerManager()->GetMinMaxOffsets(slider, minOffset, maxOffset, step);
    EXPECT_EQ(maxOffset, (600 - 4) - 156 - 1);
}

}  // namespace
}  // namespace kt_bar_container_manager_test
}  // namespace dockingtest

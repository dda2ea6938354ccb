// The dock manager: dock bars for the enabled sides, the layout pass around
// the client area (one deferred batch, a notice per moved dock bar),
// aligning and limiting docked rectangles, sides under a point, docking by
// dock bar id, and a frame with docked bars as it paints.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// Checks where the dock manager puts things, from plain rectangle arithmetic up to a painted
// frame. The frame tests share one pattern: make a frame with dock bars, dock bars or panes by
// dock bar id, run the layout pass, then read back rectangles, parents or recorded notices. The
// layout pass has to come before the client area is read, because it is what works that area out.
// Sides are single bits: 0x1000 left, 0x2000 top, 0x4000 right and 0x8000 bottom.
TEST(DockManagerGeometry, AlignRectToEdgeTakesTheAreasSide)
{
    const CRect area(10, 20, 410, 320);
    // The bar keeps its thickness and takes the area's full length along the edge. At the right, a
    // width of 50 gives a left of 410 - 50 = 360. A fixed bottom bar 500 high starts at 320 - 500
    // = -180, outside the area, while a resizable one is clipped to it.
    struct Case {
        const char* why;
        DWORD alignment;
        BOOL horizontal;
        BOOL resizable;
        CRect bar;
        CRect expected;
    } cases[] = {
        {"left keeps the width", 0x1000, FALSE, FALSE, CRect(0, 0, 50, 10), CRect(10, 20, 60, 320)},
        {"top keeps the height", 0x2000, TRUE, FALSE, CRect(0, 0, 10, 30), CRect(10, 20, 410, 50)},
        {"right keeps the width", 0x4000, FALSE, FALSE, CRect(0, 0, 50, 10), CRect(360, 20, 410, 320)},
        {"bottom keeps the height", 0x8000, TRUE, FALSE, CRect(0, 0, 10, 30), CRect(10, 290, 410, 320)},
        {"a resizable top bar is cut to the area", 0x2000, TRUE, TRUE, CRect(0, 0, 10, 500), CRect(10, 20, 410, 320)},
        {"a resizable right bar is cut from the left", 0x4000, FALSE, TRUE, CRect(0, 0, 900, 10),
         CRect(10, 20, 410, 320)},
        {"a fixed bar may stick out", 0x8000, TRUE, FALSE, CRect(0, 0, 10, 500), CRect(10, -180, 410, 320)},
        {"no side: the rect stays", 0, TRUE, FALSE, CRect(1, 2, 3, 4), CRect(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        // The rectangle is changed in place, so each case works on a copy and the table keeps its
        // input.
        CRect rect = c.bar;
        CKTDockManager::AlignRectToEdge(area, rect, c.alignment, c.horizontal, c.resizable);
        EXPECT_EQ(Describe(rect), Describe(c.expected)) << c.why;
    }
}

// Adds nothing to the shared fixture; it only gives the tests that need a frame a suite name of
// their own.
class ManagerTest : public DockingTest {};

TEST_F(ManagerTest, DockBarsAreMadeTopBottomLeftRightWithTheirIds)
{
    // Zero sides means the frame starts without dock bars, so the four found below all come from
    // the EnableDockSides call.
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300), 0);
    ASSERT_TRUE(frame->dockManager.EnableDockSides(0xF000));
    const auto& bars = frame->dockManager.Bars();
    ASSERT_EQ(bars.size(), 4u);
    // Both arrays follow creation order: top, bottom, left, right. That is neither the order of
    // the ids nor of the side bits, and code that indexes the bars or their move notices relies on
    // it.
    const UINT ids[] = {0xE81B, 0xE81E, 0xE81C, 0xE81D};
    const DWORD sides[] = {0x2000, 0x8000, 0x1000, 0x4000};
    for (size_t i = 0; i < 4; ++i) {
        auto* dockBar = dynamic_cast<CKTDockBar*>(bars[i]);
        ASSERT_NE(dockBar, nullptr);
        EXPECT_EQ(dockBar->GetDockBarID(), ids[i]);
        EXPECT_EQ(static_cast<UINT>(dockBar->GetDlgCtrlID()), ids[i]);
        EXPECT_EQ(dockBar->GetCurrentAlignment(), sides[i]);
        EXPECT_EQ(frame->dockManager.FindDockBar(sides[i]), dockBar);
    }
    // Asking again for an existing side still counts as success, and the count stays at four.
    EXPECT_TRUE(frame->dockManager.EnableDockSides(0x2000)) << "an enabled side is not made twice";
    EXPECT_EQ(frame->dockManager.Bars().size(), 4u);
}

TEST_F(ManagerTest, LimitDockedRectCutsAtHalfTheClientArea)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    frame->dockManager.AdjustDockingLayout();
    CRect client;
    frame->dockManager.GetClientAreaBounds(client);
    ASSERT_EQ(client.Size(), CSize(400, 300));
    // The limits are half of 400 x 300: 200 wide for left and right, 150 high for top and bottom.
    // Reaching the limit already reports a cut, even though a height of 150 leaves the rectangle
    // unchanged. The docked edge stays put and the opposite one moves, so a right rectangle from
    // 100 to 400 becomes 200 to 400.
    struct Case {
        const char* why;
        DWORD alignment;
        CRect rect;
        BOOL cut;
        CRect expected;
    } cases[] = {
        {"below half a height: kept", 0x2000, CRect(0, 0, 400, 149), FALSE, CRect(0, 0, 400, 149)},
        {"exactly half a height: cut", 0x2000, CRect(0, 0, 400, 150), TRUE, CRect(0, 0, 400, 150)},
        {"a tall bottom rect keeps its bottom", 0x8000, CRect(0, 0, 400, 300), TRUE, CRect(0, 150, 400, 300)},
        {"a wide left rect keeps its left", 0x1000, CRect(0, 0, 300, 300), TRUE, CRect(0, 0, 200, 300)},
        {"a wide right rect keeps its right", 0x4000, CRect(100, 0, 400, 300), TRUE, CRect(200, 0, 400, 300)},
    };
    for (const auto& c : cases) {
        CRect rect = c.rect;
        EXPECT_EQ(frame->dockManager.LimitDockedRect(rect, c.alignment), c.cut) << c.why;
        EXPECT_EQ(Describe(rect), Describe(c.expected)) << c.why;
    }
}

TEST_F(ManagerTest, DockSideAtPointFindsTheNearEdgeOfTheClientArea)
{
    // Only top and left get dock bars, which lets the case at x = 395 show that closeness to an
    // edge is not enough without a dock bar there.
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300), 0x2000 | 0x1000);
    frame->dockManager.AdjustDockingLayout();
    // The reach is under 15 pixels: y = 14 still finds the top and y = 15 does not.
    struct Case {
        const char* why;
        CPoint point;
        BOOL found;
        DWORD side;
    } cases[] = {
        {"near the left edge", CPoint(5, 150), TRUE, 0x1000},
        {"near the top edge", CPoint(200, 14), TRUE, 0x2000},
        {"15 pixels in is too far", CPoint(200, 15), FALSE, 0},
        {"near the right edge, which has no dock bar", CPoint(395, 150), FALSE, 0},
        {"the middle", CPoint(200, 150), FALSE, 0},
    };
    for (const auto& c : cases) {
        DWORD side = 0;
        BOOL outer = FALSE;
        EXPECT_EQ(frame->dockManager.DockSideAtPoint(c.point, side, outer), c.found) << c.why;
        // The side is compared only after a hit; a miss promises nothing about it.
        if (c.found) {
            EXPECT_EQ(side, c.side) << c.why;
        }
    }
}

TEST_F(ManagerTest, TheLayoutPassPlacesDockBarsAroundTheClientArea)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* topBar = MakeBar(frame, 100, 79, 18);
    FixedBar* leftBar = MakeBar(frame, 101, 79, 18);
    FixedBar* bottomBar = MakeBar(frame, 102, 79, 18);
    frame->dockManager.DockBarAt(topBar, kDockBarIdTop, nullptr);
    frame->dockManager.DockBarAt(bottomBar, kDockBarIdBottom, nullptr);
    frame->dockManager.DockBarAt(leftBar, kDockBarIdLeft, nullptr);
    // Docking may already have reported moves, so the record is emptied to count the notices of
    // the next pass alone.
    frame->dockBarMoves.clear();
    frame->dockManager.AdjustDockingLayout();
    // Top and bottom span the full width and are each 24 deep. Left and right fit between them,
    // from 24 to 300 - 24 = 276. The right dock bar is empty, so it has no width, but it is still
    // placed at x = 400 and still reported. The client area is what remains.
    EXPECT_EQ(Describe(RectInParent(*frame->dockManager.FindDockBar(0x2000))), Describe(CRect(0, 0, 400, 24)));
    EXPECT_EQ(Describe(RectInParent(*frame->dockManager.FindDockBar(0x8000))), Describe(CRect(0, 276, 400, 300)));
    EXPECT_EQ(Describe(RectInParent(*frame->dockManager.FindDockBar(0x1000))), Describe(CRect(0, 24, 24, 276)));
    EXPECT_EQ(Describe(RectInParent(*frame->dockManager.FindDockBar(0x4000))), Describe(CRect(400, 24, 400, 276)));
    CRect client;
    frame->dockManager.GetClientAreaBounds(client);
    EXPECT_EQ(Describe(client), Describe(CRect(24, 24, 400, 276)));
    EXPECT_EQ(frame->dockBarMoves.size(), 4u) << "every dock bar is reported";
    EXPECT_EQ(Describe(RectInParent(*leftBar)), Describe(CRect(0, 0, 24, 100))) << "vertical in the left dock bar";

    frame->dockBarMoves.clear();
    // Only the size changes, and no layout call follows, so the new positions must come from the
    // frame's own handling of the resize.
    frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE);  // the frame lays out on WM_SIZE
    // At least four, not exactly four, because a resize may run more than one pass.
    ASSERT_GE(frame->dockBarMoves.size(), 4u);
    // Index 1 is the bottom dock bar, second in creation order. Its top goes from 276 to 176, and
    // an upward move counts as positive.
    EXPECT_EQ(frame->dockBarMoves[1].y, 100) << "the bottom dock bar went up by 100";
    EXPECT_EQ(Describe(RectInParent(*frame->dockManager.FindDockBar(0x8000))), Describe(CRect(0, 176, 300, 200)));
}

TEST_F(ManagerTest, UnderAPrintPreviewTheLayoutPassLaysTheFrameOutAgain)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* topBar = MakeBar(frame, 100, 79, 18);
    frame->dockManager.DockBarAt(topBar, kDockBarIdTop, nullptr);
    CFrameWnd preview;  // stands for the preview view's frame; only its presence counts
    // The same frame is laid out first without a preview and then with one, so the preview pointer
    // is the only difference between the rounds.
    for (CFrameWnd* shown : {static_cast<CFrameWnd*>(nullptr), &preview}) {
        frame->m_pPrintPreviewFrame = shown;
        // The counter keeps running over the frame's life, so only the difference across this one
        // call is meaningful.
        const int before = frame->layoutPasses;
        frame->dockManager.AdjustDockingLayout();
        EXPECT_EQ(frame->layoutPasses - before, shown != nullptr ? 1 : 0);
        CRect client, outer;
        frame->dockManager.GetClientAreaBounds(client);
        frame->dockManager.GetOuterEdgeBounds(outer);
        EXPECT_EQ(Describe(client), Describe(CRect(0, 24, 400, 300)));
        if (shown != nullptr) EXPECT_EQ(Describe(outer), Describe(client)) << "no outer edge in a preview";
    }
    // The preview frame is a local object; the pointer is cleared so that the test frame does not
    // hold it after this function ends.
    frame->m_pPrintPreviewFrame = nullptr;
}

TEST_F(ManagerTest, DockingByAnUnknownIdDoesNothing)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* bar = MakeBar(frame, 100, 79, 18);
    // The three attempts use the same bar and build on each other: each refusal must leave it
    // undocked for the next to mean anything.
    frame->dockManager.DockBarAt(bar, 1234, nullptr);
    EXPECT_EQ(bar->GetParentDockBar(), nullptr);
    // From here the bar accepts the left side only, so the top is refused although its id is valid
    // and its dock bar exists.
    bar->EnableDocking(kBarAlignLeft);
    frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    EXPECT_EQ(bar->GetParentDockBar(), nullptr) << "the top is not among the bar's sides";
    // Id 0 names no particular dock bar; the manager looks for a side that the bar allows, which
    // here can only be the left.
    frame->dockManager.DockBarAt(bar, 0, nullptr);
    EXPECT_EQ(bar->GetParentDockBar(), frame->dockManager.FindDockBar(kBarAlignLeft)) << "any side that takes it";
}

TEST_F(ManagerTest, APaneDockedByIdGoesToThatFrameSideInAGroupOfItsOwn)
{
    // The expected side also selects the kind of check: zero means that neither a slider nor a
    // dock bar parent may appear, any other value is the alignment the slider must have.
    struct Case {
        const char* why;
        UINT id;
        DWORD enabled;
        DWORD expectedSide;  // 0: the pane stays undocked
    } cases[] = {
        {"the left dock bar's id docks at the left", kDockBarIdLeft, 0xF000, kBarAlignLeft},
        {"the bottom dock bar's id docks at the bottom", kDockBarIdBottom, 0xF000, kBarAlignBottom},
        {"an id missing from the table docks nowhere", 1234, 0xF000, 0},
        {"a side the pane does not allow docks nowhere", kDockBarIdTop, kBarAlignLeft, 0},
    };
    for (const auto& c : cases) {
        // A new frame and pane for each case keep an earlier docking from deciding a later result.
        TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
        CKTDockingControlBar* pane = MakeGroupPane(frame, 300, CRect(0, 0, 120, 90));
        pane->EnableDocking(c.enabled);
        frame->dockManager.DockBarAt(pane, c.id, nullptr);
        CKTSlider* slider = pane->GetDefaultSlider();
        if (c.expectedSide == 0) {
            EXPECT_EQ(slider, nullptr) << c.why;
            EXPECT_EQ(pane->GetParentDockBar(), nullptr) << c.why;
            continue;
        }
        // The slider is what holds a docked pane's group at the frame side, so its alignment tells
        // where the pane went. It must be checked for null before it is used.
        ASSERT_NE(slider, nullptr) << c.why;
        EXPECT_EQ(slider->GetCurrentAlignment(), c.expectedSide) << c.why;
        EXPECT_EQ(pane->GetParentDockBar(), nullptr) << c.why << ": a pane never enters a dock bar's rows";
    }
}

TEST_F(ManagerTest, AFrameWithDockedBarsPaintsThroughTheLook)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 320, 200));
    // Four different colours make swapped or misplaced bars visible in the image comparison.
    const COLORREF colours[] = {RGB(200, 80, 60), RGB(60, 140, 90), RGB(70, 110, 160), RGB(180, 150, 40)};
    FixedBar* a = MakeBar(frame, 100, 79, 18, colours[0]);
    FixedBar* b = MakeBar(frame, 101, 119, 18, colours[1]);
    FixedBar* c = MakeBar(frame, 102, 59, 18, colours[2]);
    FixedBar* d = MakeBar(frame, 103, 59, 18, colours[3]);
    frame->dockManager.DockBarAt(a, kDockBarIdTop, nullptr);
    // Starts in the top dock bar's own coordinates, to the right of the first bar and in the same
    // 24 pixel row. It is converted because the docking call takes a screen rectangle.
    CRect next(110, 0, 250, 24);
    frame->dockManager.FindDockBar(kBarAlignTop)->ClientToScreen(next);
    // The remembered rectangle is emptied before docking, so the position comes from the rectangle
    // passed in and not from an earlier place.
    b->RecentDockInfo().GetRecentRect(TRUE).SetRectEmpty();
    ASSERT_TRUE(b->DockControlBar(frame->dockManager.FindDockBar(kBarAlignTop), next, kDockRect));
    frame->dockManager.DockBarAt(c, kDockBarIdLeft, nullptr);
    frame->dockManager.DockBarAt(d, kDockBarIdBottom, nullptr);
    // RDW_UPDATENOW makes the frame and all its children paint before the call returns, so the
    // picture is not taken with paints still pending.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The canvas has the frame's size, so the whole window is captured, including its edges.
    marlevo::testkit::PixelCanvas canvas(320, 200);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
    EXPECT_TRUE(MatchesDockingGolden(canvas, "frame_with_docked_bars"));
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

// Covers the fallback of a deferred move. A batch accepts only windows with the same parent, so
// the test first queues a child of the frame and then offers a child of the top dock bar.
TEST_F(ManagerTest, ARefusedDeferredMoveIsMadeAtOnceAndTheFreedBatchIsNotHandedBack)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* bar = MakeBar(frame, 100, 79, 18);
    frame->dockManager.DockBarAt(bar, kDockBarIdTop, nullptr);
    CKTDockBar* left = frame->dockManager.FindDockBar(kBarAlignLeft);
    HDWP batch = ::BeginDeferWindowPos(2);
    // The returned handle replaces the old one, because queueing a move may reallocate the batch.
    // This first move also ties the batch to the frame as parent.
    batch = left->SetWindowPosDeferred(nullptr, 0, 30, 10, 100, SWP_NOZORDER | SWP_NOACTIVATE, batch);
    ASSERT_NE(batch, nullptr);
    // The bar's parent is the top dock bar, not the frame: the platform
    // refuses the move into this batch and frees it.
    HDWP next = bar->SetWindowPosDeferred(nullptr, 40, 0, 100, 24, SWP_NOZORDER | SWP_NOACTIVATE, batch);
    // Null tells the caller that the batch is gone; passing the old handle on would use freed
    // memory.
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(RectInParent(*bar).left, 40) << "moved at once";
    // Ending the stale handle fails, which confirms that the refusal, and not the bar's own code,
    // ended the batch.
    EXPECT_FALSE(::EndDeferWindowPos(batch)) << "the platform freed the batch";
}

}  // namespace
}  // namespace dockingtest

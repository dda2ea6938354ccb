// The utilities' docking questions answered by the docking library's own classes.
#include "DockingFixture.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingUtilsQueries.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// The docking library answers from the program's start; nothing here installs it.
class KTDockingUtilsQueriesTest : public DockingTest {};

}  // namespace

TEST_F(KTDockingUtilsQueriesTest, FramesGiveTheDockManagerTheyEmbed)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* bar = MakeBar(frame, 100, 80, 20);
    // Compares addresses, so the lookup has to return the very manager that is a member of this
    // frame; the last check of the test walks the same link back, from the manager to its frame.
    EXPECT_EQ(globalUtils.FindDockManager(frame), &frame->dockManager);
    EXPECT_EQ(globalUtils.FindDockManager(bar), nullptr) << "a bar is no frame";
    EXPECT_EQ(KTGetDockingQueries().GetDockSite(&frame->dockManager), frame);
}

TEST_F(KTDockingUtilsQueriesTest, BarKindsAndSides)
{
    CKTDockingQueries& queries = KTGetDockingQueries();
    CKTDockingControlBar pane;
    CKTSlider slider;
    CWnd window;
    EXPECT_TRUE(queries.IsDockingControlBar(&pane));
    EXPECT_TRUE(queries.IsControlBar(&pane));
    EXPECT_TRUE(queries.IsDockingPane(&pane));
    EXPECT_TRUE(queries.IsSlider(&slider));
    EXPECT_TRUE(queries.IsBaseControlBar(&slider));
    EXPECT_FALSE(queries.IsControlBar(&slider));
    EXPECT_FALSE(queries.IsBaseControlBar(&window));
    pane.EnableDocking(kBarAlignTop | 0x1000);
    pane.SetBarStyle(kBarAlignTop | 0x40);
    // Both calls above mix the top side with one extra bit. The allowed sides come back whole,
    // 0x1000 included, while the dock side drops the 0x40 of the bar style and leaves the top side
    // alone.
    EXPECT_EQ(queries.GetAllowedDockSides(&pane), DWORD(kBarAlignTop | 0x1000));
    EXPECT_EQ(queries.GetDockSide(&pane), DWORD(kBarAlignTop));
    EXPECT_TRUE(globalUtils.CanFloatMulti(&pane)) << "the bar's float-multi style";
    // The same bar with 0x40 taken away again, so the two answers differ by that one bit.
    pane.SetBarStyle(kBarAlignTop);
    EXPECT_FALSE(globalUtils.CanFloatMulti(&pane));
    EXPECT_TRUE(globalUtils.IsDockingPaneKind(&pane));
    EXPECT_FALSE(globalUtils.IsDockingPaneKind(&window));
}

TEST_F(KTDockingUtilsQueriesTest, RelayoutMakesTheFrameLayItsBarsOutAgain)
{
    TestFrame* frame = MakeFrame(CRect(0, 0, 400, 300));
    // Making the frame may already have laid it out, so the test compares with this count and not
    // with zero.
    const int before = frame->layoutPasses;
    globalUtils.ForceFrameRelayout(&frame->dockManager, TRUE, FALSE, FALSE);
    EXPECT_GT(frame->layoutPasses, before);
    CRect rect;
    frame->GetWindowRect(rect);
    EXPECT_EQ(rect.Size(), CSize(400, 300));
}

TEST_F(KTDockingUtilsQueriesTest, ReparentedBarsMoveThroughTheirOwnWindowPosition)
{
    TestFrame* first = MakeFrame(CRect(0, 0, 400, 300));
    TestFrame* second = MakeFrame(CRect(0, 0, 400, 300));
    FixedBar* bar = MakeBar(first, 100, 80, 20);
    CRect before;
    bar->GetWindowRect(before);
    globalUtils.ReparentBarsInList({bar}, second, FALSE);
    EXPECT_EQ(bar->GetParent(), second);
    const CRect moved = RectInParent(*bar);
    EXPECT_EQ(moved.Size(), before.Size());
    // The bottom right corner lies on the new parent's origin: a bar of 80 by 20 would sit at
    // (-80, -20, 0, 0), with its size kept.
    EXPECT_EQ(moved.BottomRight(), CPoint(0, 0)) << "just outside the new parent's top-left corner";
}

}  // namespace dockingtest

// Docking a pane beside another: the target's group splits its place with
// a new slider; a refused place leaves the pane where it was.
#include <gtest/gtest.h>

#include "FloatingFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace dockingtest {
namespace {

// Floats a docked pane into a mini frame and docks it beside a target pane, by a mouse drag or by
// a direct DockToPane call, then judges the result by parent window, slider and rectangles. Panes
// that return the same default slider belong to one group, so that comparison shows whether a pane
// joined its target. The drag tests need FloatBar first, because what they drag is the mini frame
// it produces. Refusals are checked against the slider the pane had before the calls.
class PlacementTest : public FloatingTest {};

TEST_F(PlacementTest, ADraggedPaneDocksBesideThePaneWhoseEdgeItRestsAt)
{
    // The mode is set on the manager class rather than on one frame. The outline test sets none
    // and depends on the mode in force when it starts.
    CKTDockManager::SetDockingMode(kDockModeImmediate);
    Pane* target = MakePane("Inputs", 420, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 421, CSize(150, 120), kBarAlignRight);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const CRect t = WindowRect(target);
    // The cursor stops 5 pixels inside the bottom edge and halfway across, so the bottom is the
    // one edge it is near and the place is unambiguous.
    DragFrameTo(mini, CPoint(t.CenterPoint().x, t.bottom - 5));
    // The drag has to rest at the edge before the button goes up; the outline test releases
    // without this wait.
    Wait(250);
    Release();
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(pane->GetDefaultSlider(), target->GetDefaultSlider());
    EXPECT_GE(WindowRect(pane).top, WindowRect(target).bottom) << "below the target";
}

TEST_F(PlacementTest, InOutlineModeTheOutlineShowsThePlaceBesideThePane)
{
    Pane* target = MakePane("Inputs", 422, CSize(200, 300), kBarAlignLeft);
    Pane* pane = MakePane("Outputs", 423, CSize(150, 120), kBarAlignRight);
    ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane->GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const CRect t = WindowRect(target);
    DragFrameTo(mini, CPoint(t.right - 5, t.CenterPoint().y));
    // Read before Release(), while the drag is still on: afterwards the place is taken by the
    // docked pane itself.
    CKTSDPlaceMarkerWnd* outline = mini->DragFrame().OutlineWindow();
    ASSERT_NE(outline, nullptr);
    const CRect shown = WindowRect(outline);
    EXPECT_EQ(shown.right, t.right) << Describe(shown);
    EXPECT_EQ(shown.top, t.top) << Describe(shown);
    EXPECT_LE(shown.Width(), t.Width() / 2) << "at most half of the target";
    Release();
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(pane->GetDefaultSlider(), target->GetDefaultSlider());
    EXPECT_GE(WindowRect(pane).left, WindowRect(target).right) << "right of the target";
}

TEST_F(PlacementTest, AFloatingPaneDocksBesideADockedOneAtEachSide)
{
    // The comparison across the split is an inequality because the group's new slider lies between
    // the panes; the other axis must match exactly.
    struct Case {
        DWORD side;
        bool (*placed)(const CRect& pane, const CRect& target);
    } cases[] = {
        {kBarAlignTop, [](const CRect& p, const CRect& t) { return p.bottom <= t.top && p.left == t.left; }},
        {kBarAlignBottom, [](const CRect& p, const CRect& t) { return p.top >= t.bottom && p.left == t.left; }},
        {kBarAlignLeft, [](const CRect& p, const CRect& t) { return p.right <= t.left && p.top == t.top; }},
        {kBarAlignRight, [](const CRect& p, const CRect& t) { return p.left >= t.right && p.top == t.top; }},
    };
    // Two ids are used per case, 400 to 407 in all, so no pane repeats the id of an earlier one.
    UINT id = 400;
    for (const auto& c : cases) {
        Pane* target = MakePane("Inputs", id++, CSize(200, 300), kBarAlignLeft);
        Pane* pane = MakePane("Outputs", id++, CSize(150, 120), kBarAlignRight);
        ASSERT_TRUE(pane->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
        // The handle is kept instead of the pointer, since IsWindow can still be asked about it
        // once the frame is gone.
        const HWND mini = pane->GetParentMiniFrame()->GetSafeHwnd();
        ASSERT_TRUE(pane->DockToPane(target, c.side)) << c.side;
        marlevo::testkit::PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(mini)) << c.side << ": the emptied frame is gone";
        EXPECT_EQ(pane->GetParent(), frame);
        EXPECT_TRUE(pane->IsDocked());
        EXPECT_EQ(pane->GetDefaultSlider(), target->GetDefaultSlider()) << c.side;
        // The pane was made for the right side; joining the target's group gives it that group's
        // left side.
        EXPECT_EQ(pane->GetCurrentAlignment(), kBarAlignLeft) << "the group's side";
        const CRect p = RectInParent(*pane);
        const CRect t = RectInParent(*target);
        EXPECT_TRUE(c.placed(p, t)) << c.side << " pane " << Describe(p) << " target " << Describe(t);
        EXPECT_GT(pane->GetCaptionHeight(), 0) << "docked again it shows its own caption";
        // Both panes go, so the next case starts without this group at the left side.
        target->DestroyWindow();
        pane->DestroyWindow();
    }
}

TEST_F(PlacementTest, ARefusedPlaceLeavesThePaneWhereItWas)
{
    Pane* pane = MakePane("Outputs", 410, CSize(150, 120), kBarAlignRight);
    // Noted before the refusals: the same pane serves every case, so it has to come back to this
    // slider's group each time.
    CKTSlider* own = pane->GetDefaultSlider();
    Pane* floating = MakePane("Log", 411, CSize(150, 120), kBarAlignBottom);
    ASSERT_TRUE(floating->FloatBar(CRect(300, 100, 450, 220), kDockShow, TRUE));
    CKTDockingControlBar* captionless = MakeGroupPane(frame, 412, CRect(0, 0, 100, 100));
    captionless->EnableDocking(0xF000);
    ASSERT_TRUE(captionless->DockAtFrameSide(kBarAlignLeft));
    struct Case {
        const char* why;
        CKTDockingControlBar* target;
        DWORD side;
    } cases[] = {
        {"a floating target has no group", floating, kBarAlignLeft},
        {"a target without a caption takes no pane", captionless, kBarAlignLeft},
        {"no side", captionless, 0},
        {"itself", pane, kBarAlignLeft},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(pane->DockToPane(c.target, c.side)) << c.why;
        EXPECT_EQ(pane->GetDefaultSlider(), own) << c.why;
        EXPECT_TRUE(own->GetContainerManager()->IsListed(pane)) << c.why;
        EXPECT_EQ(pane->GetParent(), frame) << c.why;
    }
}

// A pane that registered itself with the dock manager before docking (as
// a bar made to dock at once does) is placed by its slider only: docked at
// either side it sits at the frame's edge at its own width, the slider
// touching it, with no frame relayout between.
TEST_F(PlacementTest, APaneRegisteredBeforeItDocksSitsAtTheFramesEdge)
{
    for (DWORD side : {DWORD(kBarAlignLeft), DWORD(kBarAlignRight)}) {
        auto* pane = new Pane;
        ASSERT_TRUE(pane->CreatePaneSized("Inputs", frame, CSize(160, 200), TRUE, 430,
                                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0x20,
                                          0x0F));
        pane->EnableDocking(0xF000);
        // Registering before docking is the order under test; swapping these two calls would test
        // the ordinary path.
        ASSERT_TRUE(frame->dockManager.RegisterBar(pane));
        ASSERT_TRUE(pane->DockAtFrameSide(side));
        CRect client;
        frame->GetClientRect(client);
        // Measured straight after docking, with no message pump between, so a later relayout
        // cannot put a wrong place right.
        const CRect p = RectInParent(*pane);
        const CRect s = RectInParent(*pane->GetDefaultSlider());
        EXPECT_EQ(p.Width(), 160) << side << " " << Describe(p);
        // The slider lies on the pane's inner side: with the client's left at 0, a left pane spans
        // 0 to 160 and its slider starts at 160; at the right the order is mirrored.
        if (side == kBarAlignLeft) {
            EXPECT_EQ(p.left, client.left) << Describe(p);
            EXPECT_EQ(s.left, p.right) << Describe(s);
        } else {
            EXPECT_EQ(p.right, client.right) << Describe(p);
            EXPECT_EQ(s.right, p.left) << Describe(s);
        }
        pane->DestroyWindow();
    }
}

}  // namespace
}  // namespace dockingtest

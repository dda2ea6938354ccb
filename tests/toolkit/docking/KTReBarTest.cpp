// The rebar's plain-background option as the looks read it.
#include <gtest/gtest.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Checks the plain-background flag as the visual manager reports it, then a live rebar holding
// three child windows as bands. The first test creates no windows of its own; the second starts a
// headless desktop before its frame and takes children, rebar and frame down in that order.
class KTReBarTest : public ::testing::Test {};

}  // namespace

TEST_F(KTReBarTest, LookReadsThePlainBackgroundOfRebarsOnly)
{
    CKTVisualManager look(TRUE);
    CKTReBar rebar;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&rebar));
    rebar.m_bPlainBackground = TRUE;
    EXPECT_TRUE(look.IsReBarBackgroundPlain(&rebar));
    CKTControlBar bar;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&bar)) << "a bar, not a rebar";
    rebar.m_bPlainBackground = FALSE;
    EXPECT_FALSE(look.IsReBarBackgroundPlain(&rebar));
    // The rebar is itself a control bar by runtime class, so a look that tested for the base class
    // would not tell the two apart.
    EXPECT_TRUE(rebar.IsKindOf(RUNTIME_CLASS(CKTControlBar)));
}

// The rebar as a bar of a toolkit frame: its window is the platform's rebar
// control, each added bar gets a band, and the band children stand in one
// row from their records.
TEST_F(KTReBarTest, BandsHoldTheAddedBarsInOneRow)
{
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKTFrameWnd* frame = new CKTFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    CKTReBar rebar;
    ASSERT_TRUE(rebar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE804));
    char className[32] = {};
    ::GetClassNameA(rebar.GetSafeHwnd(), className, sizeof className);
    EXPECT_STREQ(className, "ReBarWindow32");
    CWnd children[3];
    // With the heights 20, 21 and 22 set below, every child differs in both sizes, so a mixed-up
    // band shows in the rectangles.
    const int widths[] = {80, 60, 40};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(children[i].CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD | WS_VISIBLE,
                                         CRect(0, 0, widths[i], 20 + i), frame, 100 + static_cast<UINT>(i)));
        // The middle band is hidden, so both its 60 pixels of width and its height of 21 must stay
        // out of the row.
        ASSERT_TRUE(rebar.AddBar(&children[i], nullptr, i == 1 ? RBBS_HIDDEN : CKTReBar::kDefaultBandStyle));
    }
    rebar.MoveWindow(0, 0, 400, 30);
    ASSERT_EQ(rebar.GetBandCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rebar.GetBandChild(i), children[i].GetSafeHwnd());
        EXPECT_EQ(children[i].GetParent(), &rebar) << "the control takes the bar as its child";
    }
    CRect first, last;
    children[0].GetWindowRect(first);
    children[2].GetWindowRect(last);
    rebar.ScreenToClient(first);
    rebar.ScreenToClient(last);
    EXPECT_EQ(first, CRect(0, 0, 80, 20));
    // The first band ends at 80 and the next visible one starts 2 pixels on, at 82, then stretches
    // from its own 40 to the rebar's right end at 400.
    EXPECT_EQ(last, CRect(82, 0, 400, 22)) << "the hidden band is skipped; the last band takes the rest";
    EXPECT_FALSE(children[1].IsWindowVisible());
    EXPECT_EQ(rebar.CalcFixedLayout(TRUE, TRUE).cy, 22) << "the tallest visible band";
    EXPECT_FALSE(rebar.AddBar(nullptr));
    for (CWnd& child : children) child.DestroyWindow();
    rebar.DestroyWindow();
    frame->DestroyWindow();
}

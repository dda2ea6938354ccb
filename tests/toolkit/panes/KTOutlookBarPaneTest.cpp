#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookButton.h"

namespace kt_outlook_bar_pane_test {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using outlooktest::PaneHost;

namespace {

class KTOutlookBarPaneTest : public ::testing::Test {
protected:
    HeadlessDesktop desktop{640, 480};
};

BOOL Visible(CKTButton& button) { return button.GetSafeHwnd() != nullptr && button.IsWindowVisible(); }

CPoint ScreenCentre(CWnd& window)
{
    CRect rect;
    window.GetWindowRect(rect);
    return rect.CenterPoint();
}

}  // namespace

TEST_F(KTOutlookBarPaneTest, ScrollButtonsFollowWhatTheColumnHides)
{
    PaneHost host(120, 400);
    host.AddButtons(5);
    const int buttonHeight = host.ButtonRect(0).Height();
    ASSERT_GT(buttonHeight, 32);
    // All fit: neither arrow.
    EXPECT_FALSE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_FALSE(Visible(host.pane->ScrollDownButton()));
    // The last button cut: scroll-down only.
    host.Resize(120, 5 * buttonHeight - 4);
    EXPECT_TRUE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_TRUE(Visible(host.pane->ScrollDownButton()));
    // Two buttons forward: both arrows, the column moved by two buttons.
    host.Resize(120, 2 * buttonHeight);
    host.pane->ScrollForwardStep();
    host.pane->ScrollForwardStep();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
    EXPECT_EQ(host.pane->GetScrollOffset(), 2 * buttonHeight);
    EXPECT_EQ(host.ButtonRect(2).top, 0);
    EXPECT_TRUE(Visible(host.pane->ScrollUpButton()));
    // Enlarged until everything fits: back at the top, the up arrow gone.
    host.Resize(120, 400);
    EXPECT_EQ(host.pane->GetScrollOffset(), 0);
    EXPECT_EQ(host.pane->GetFirstVisible(), 0);
    EXPECT_EQ(host.ButtonRect(0).top, 0);
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
}

TEST_F(KTOutlookBarPaneTest, ScrollByReportsWhatItCannotApply)
{
    PaneHost host(120, 100);
    host.AddButtons(4);
    const int step = host.ButtonRect(0).Height();
    struct Case {
        const char* why;
        int offsetBefore;
        int delta;
        int overscroll;
        int offsetAfter;
    } cases[] = {
        {"wheel forward (towards the top) at offset 0: nothing to move", 0, 120, 120, 0},
        {"backward moves the column down into what is hidden", 0, -30, 0, 30},
        {"forward by more than the offset clamps at 0", 30, 50, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int over = 0;
        if (host.pane->GetScrollOffset() != c.offsetBefore) host.pane->ScrollBy(host.pane->GetScrollOffset() - c.offsetBefore, over);
        ASSERT_EQ(host.pane->GetScrollOffset(), c.offsetBefore);
        host.pane->ScrollBy(c.delta, over);
        EXPECT_EQ(over, c.overscroll);
        EXPECT_EQ(host.pane->GetScrollOffset(), c.offsetAfter);
    }
    // Nothing hidden below: a backward delta is all overscroll.
    PaneHost roomy(120, 4 * step + 50);
    roomy.AddButtons(4);
    int over = 0;
    roomy.pane->ScrollBy(-120, over);
    EXPECT_EQ(over, -120);
    EXPECT_EQ(roomy.pane->GetScrollOffset(), 0);
}

TEST_F(KTOutlookBarPaneTest, TheWheelScrollsByButtonHeightsPerNotch)
{
    PaneHost host(120, 100);
    host.AddButtons(6);
    host.pane->SetFocus();  // the wheel goes to the focus window
    outlooktest::Wheel(ScreenCentre(*host.pane), -120);
    EXPECT_EQ(host.pane->GetScrollOffset(), CKTToolBar::GetDefaultButtonSize().cy);
    outlooktest::Wheel(ScreenCentre(*host.pane), 240);
    EXPECT_EQ(host.pane->GetScrollOffset(), 0);
}

TEST_F(KTOutlookBarPaneTest, ANarrowClientHidesBothArrows)
{
    PaneHost host(120, 60);
    host.AddButtons(4);
    host.pane->ScrollForwardStep();
    ASSERT_TRUE(Visible(host.pane->ScrollUpButton()));
    ASSERT_TRUE(Visible(host.pane->ScrollDownButton()));
    CRect arrow;
    host.pane->ScrollDownButton().GetWindowRect(arrow);
    host.Resize(arrow.Width() + 4, 60);  // Scale(5) more than the arrow is needed
    EXPECT_TRUE(host.pane->CanScrollDown());
    EXPECT_FALSE(Visible(host.pane->ScrollUpButton()));
    EXPECT_FALSE(Visible(host.pane->ScrollDownButton()));
}

TEST_F(KTOutlookBarPaneTest, HoldingScrollDownScrollsAtOnceThenEvery200ms)
{
    PaneHost host(120, 60);
    host.AddButtons(5);
    ASSERT_TRUE(Visible(host.pane->ScrollDownButton()));
    const CPoint arrow = ScreenCentre(host.pane->ScrollDownButton());
    // 190 ms held: the press scrolled once, no timer step yet.
    outlooktest::HoldLeft(arrow, 190);
    EXPECT_EQ(host.pane->GetFirstVisible(), 1);
    HeadlessDesktop::AdvanceTime(1000);  // no double click
    // 450 ms held: the press and two timer steps.
    outlooktest::HoldLeft(arrow, 450);
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    HeadlessDesktop::AdvanceTime(1000);
    // Held long past the end: the last button stays, timer 2 stopped itself.
    outlooktest::HoldLeft(ScreenCentre(host.pane->ScrollDownButton()), 2000);
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    EXPECT_FALSE(::KillTimer(host.pane->GetSafeHwnd(), CKTOutlookBarPane::kScrollDownTimer));
}

TEST_F(KTOutlookBarPaneTest, PageScrollingMovesByAClientHeightOfButtons)
{
    PaneHost host(120, 100);
    host.AddButtons(8);
    const int step = host.ButtonRect(0).Height();
    host.Resize(120, 2 * step + 5);
    host.pane->ScrollForwardPage();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
    host.pane->SetPageScrolling(TRUE);
    outlooktest::ClickLeft(ScreenCentre(host.pane->ScrollDownButton()));
    EXPECT_EQ(host.pane->GetFirstVisible(), 4);
    host.pane->ScrollBackPage();
    EXPECT_EQ(host.pane->GetFirstVisible(), 2);
}

TEST_F(KTOutlookBarPaneTest, OwnImageListModeIsFixedByTheFirstButton)
{
    CKTOutlookBarPane pane;
    PaneHost host(120, 200, &pane);
    host.pane->SetOwnImageListMode(FALSE);
    host.AddButtons(1, CSize(24, 24));
    EXPECT_FALSE(host.pane->IsOwnImageListMode());
    host.pane->SetOwnImageListMode(TRUE);
    EXPECT_FALSE(host.pane->IsOwnImageListMode());
    EXPECT_EQ(&host.pane->PaneImages(), &CKTOutlookBarPane::SharedPaneImages());
}

TEST_F(KTOutlookBarPaneTest, FullWidthButtonsSpanTheClientOthersAreCentred)
{
    PaneHost host(200, 300);
    host.AddButtons(2);
    const CRect centred = host.ButtonRect(0);
    EXPECT_LT(centred.Width(), 199);
    EXPECT_EQ(centred.left, (200 - 1 - centred.Width()) / 2);
    host.pane->SetTriStateOption(1);
    EXPECT_EQ(host.ButtonRect(0).left, 0);
    EXPECT_EQ(host.ButtonRect(0).right, 200);
    EXPECT_EQ(host.ButtonRect(1).top, host.ButtonRect(0).bottom);  // no gap
}

}  // namespace kt_outlook_bar_pane_test

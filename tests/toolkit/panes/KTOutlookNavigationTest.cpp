#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarToolBar.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace kt_outlook_navigation_test {

using marlevo::testkit::PixelCanvas;
using outlooktest::OutlookBarTest;

namespace {

class KTOutlookNavigationTest : public OutlookBarTest {
protected:
    // Five pages with icons, the second active, painted with the page-icon row.
    void ExpectNavigationPicture(const char* name);
    // A navigation-pane bar of five pages whose inner height leaves room for `room` page buttons.
    void MakeNavigation(int room)
    {
        MakeBar(160, 400);
        bar->SetNavigationPaneLook(TRUE);
        AddPages(5);
        Tabs().ActivateTab(0);
        const int h = Tabs().GetButtonHeight();
        CRect window, client;
        Tabs().GetWindowRect(window);
        Tabs().GetClientRect(client);
        const int toolbar = ToolbarHeight();
        ResizeBar(160, (2 * room + 1) * h + toolbar + h / 2 + 2);
    }
    int ToolbarHeight()
    {
        CRect rect;
        Tabs().GetToolBar().GetWindowRect(rect);
        return rect.Height() > 0 ? rect.Height() : 16 + 6 + 8;
    }
    int PageIcons()
    {
        int count = 0;
        CKTOutlookBarToolBar& row = Tabs().GetToolBar();
        for (int index = 0; index < row.GetCount(); ++index) count += row.PageOfButton(index) >= 0;
        return count;
    }
    CPoint Screen(CPoint point)
    {
        Tabs().ClientToScreen(&point);
        return point;
    }
    // Pressed on the splitter's top edge, moved by dy in half-button steps, released.
    void DragSplitterBy(int dy)
    {
        const CPoint from = Screen(CPoint(Tabs().GetSplitterRect().CenterPoint().x, Tabs().GetSplitterRect().top));
        marlevo::user::InjectMouseMove(from);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpAppUntilIdle();
        const int step = std::max(1, Tabs().GetButtonHeight() / 2);
        for (int moved = 0; moved != dy;) {
            moved = dy < 0 ? std::max(dy, moved - step) : std::min(dy, moved + step);
            marlevo::user::InjectMouseMove(CPoint(from.x, from.y + moved));
            marlevo::testkit::PumpAppUntilIdle();
        }
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    }
};

}  // namespace

TEST_F(KTOutlookNavigationTest, ShowMoreStopsAtTheRoomShowFewerMovesEveryPageToTheIcons)
{
    MakeNavigation(3);
    ASSERT_EQ(Tabs().GetMostPageButtons(), 3);
    EXPECT_EQ(Tabs().GetShownPageButtons(), -1);  // all that fit
    EXPECT_FALSE(Tabs().CanShowMoreButtons());
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 3);
    EXPECT_EQ(PageIcons(), 2);
    for (int shown = 2; shown >= 0; --shown) {
        ASSERT_TRUE(Tabs().CanShowFewerButtons());
        Tabs().ShowFewerButtons();
        EXPECT_EQ(Tabs().GetShownPageButtons(), shown);
        EXPECT_EQ(Tabs().GetShownPageButtonCount(), shown);
        EXPECT_EQ(PageIcons(), 5 - shown);
    }
    EXPECT_FALSE(Tabs().CanShowFewerButtons());
    Tabs().ShowMoreButtons();
    EXPECT_EQ(Tabs().GetShownPageButtons(), 1);
}

TEST_F(KTOutlookNavigationTest, DraggingTheSplitterShowsWholeButtonsOnly)
{
    MakeNavigation(4);
    Tabs().SetShownPageButtons(1);
    Tabs().RecalcTabLayout();
    const int h = Tabs().GetButtonHeight();
    DragSplitterBy(-(h - 1));
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 1) << "less than one button height";
    DragSplitterBy(-2 * h);
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 3) << "two button heights";
}

TEST_F(KTOutlookNavigationTest, ASmallIconActivatesItsPageAndShowsChecked)
{
    MakeNavigation(2);
    CKTOutlookBarToolBar& row = Tabs().GetToolBar();
    int index = -1;
    for (int n = 0; n < row.GetCount() && index < 0; ++n)
        if (row.PageOfButton(n) == 4) index = n;
    ASSERT_GE(index, 0);
    EXPECT_TRUE(row.HandleButtonClick(*row.GetButton(index)));
    EXPECT_EQ(Tabs().GetActiveTab(), 4);
    EXPECT_NE(row.GetButtonStyle(index) & CKTToolbarButton::kChecked, 0u);
    for (int n = 0; n < row.GetCount(); ++n)
        if (n != index && row.PageOfButton(n) >= 0) EXPECT_EQ(row.GetButtonStyle(n) & CKTToolbarButton::kChecked, 0u);
}

TEST_F(KTOutlookNavigationTest, AShortWindowShowsNoButtonsNeverAll)
{
    MakeNavigation(3);
    ResizeBar(160, Tabs().GetButtonHeight() + 10);
    EXPECT_EQ(Tabs().GetMostPageButtons(), 0);
    EXPECT_EQ(Tabs().GetShownPageButtonCount(), 0);
    EXPECT_FALSE(Tabs().CanShowMoreButtons());
    EXPECT_FALSE(Tabs().CanShowFewerButtons());
}

TEST_F(KTOutlookNavigationTest, GoldenCaptionSplitterButtonsAndIcons)
{
    ExpectNavigationPicture("outlook_navigation_96");
}

// In the 2010 studio look the caption takes the page-button interior: the
// caption gradient with white text.
TEST_F(KTOutlookNavigationTest, GoldenInTheStudio2010Look)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    ExpectNavigationPicture("outlook_navigation_vs2010_96");
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

void KTOutlookNavigationTest::ExpectNavigationPicture(const char* name)
{
    MakeNavigation(2);
    const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0), RGB(120, 0, 160)};
    std::vector<HICON> icons;
    for (int tab = 0; tab < 5; ++tab) {
        icons.push_back(outlooktest::MakeSquareIcon(CSize(16, 16), colours[tab], FALSE));
        Tabs().SetTabIcon(tab, icons.back());
    }
    Tabs().ActivateTab(1);
    Tabs().RecalcTabLayout();
    CRect client;
    Tabs().GetClientRect(client);
    PixelCanvas canvas(client.Width(), -client.Height());
    Tabs().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    CKTOutlookBarToolBar& row = Tabs().GetToolBar();
    CRect at;
    row.GetWindowRect(at);
    Tabs().ScreenToClient(at);
    CDC dc;
    dc.Attach(canvas.dc());
    dc.SetViewportOrg(at.left, at.top);
    row.DoPaint(&dc);
    dc.SetViewportOrg(0, 0);
    dc.Detach();
    EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, name));
    for (HICON icon : icons) ::DestroyIcon(icon);
}

}  // namespace kt_outlook_navigation_test

/*
 * Checks which windows an Outlook bar accepts as pages, how it answers a docking hit test, and how
 * its tab window looks in several themes and at 144 DPI. The first two work on a bar made by the
 * fixture and ask it directly. The picture tests set the theme or scale first, because the bar has
 * to be built under it, then share one helper that paints the tab window and its active page into
 * one canvas. What they change globally they put back before they end.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/panes/OutlookBarFixture.h"
#include "tests/toolkit/panes/OutlookFixtures.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTOutlookBarDockingPane.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"

namespace kt_outlook_bar_test {

using marlevo::testkit::PixelCanvas;
using outlooktest::OutlookBarTest;

namespace {

// The default size belongs to 96 DPI; a caller at another scale passes its own.
class KTOutlookBarTest : public OutlookBarTest {
protected:
    // Three pages, the second one active with one image button, painted as
    // the screen shows them, against the golden of that name.
    void ExpectClassicTabWindowPicture(const char* name, int width = 150, int height = 220);
};

}  // namespace

TEST_F(KTOutlookBarTest, WhatABarThatCannotFloatTakesAsAPage)
{
    MakeBar(150, 300);
    // None of these objects is given a window: the answers in the table depend on the class of the
    // object and not on a handle.
    CKTOutlookBarPane pane;
    CKTOutlookBar other;
    CKTOutlookBarDockingPane wrapper;
    CKTDockingControlBar docking;
    CWnd plain;
    struct Case {
        const char* why;
        CWnd* window;
        BOOL navigation;
        BOOL accepted;
    } cases[] = {
        {"no window", nullptr, FALSE, FALSE},
        {"an Outlook bar pane", &pane, FALSE, TRUE},
        {"another Outlook bar", &other, FALSE, TRUE},
        {"an Outlook page wrapper", &wrapper, FALSE, TRUE},
        {"any other docking pane", &docking, FALSE, FALSE},
        {"a plain window", &plain, FALSE, FALSE},
        {"the navigation-pane look takes nothing", &pane, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Set for each row, because the last row offers the same pane as the second and differs
        // only in the look.
        bar->SetNavigationPaneLook(c.navigation);
        EXPECT_EQ(bar->CanAttachPage(c.window), c.accepted);
    }
    bar->SetNavigationPaneLook(FALSE);
}

TEST_F(KTOutlookBarTest, ASinglePageStaysAndTheHitTestAnswersByArea)
{
    MakeBar(150, 300);
    CRect window;
    bar->GetWindowRect(window);
    EXPECT_EQ(bar->DockingHitTest(window.CenterPoint(), 4), 3);  // no page: any point takes one
    AddPages(1);
    CWnd* only = Tabs().GetTabWndNoWrapper(0);
    // The bar refuses to give up its only page, so the call answers FALSE and the tab count stays
    // at 1.
    EXPECT_FALSE(bar->DetachPane(only, 1));
    EXPECT_EQ(Tabs().GetTabsNum(), 1);
    AddPages(2);
    // With the first of three pages active, its button stands above the page area and the other
    // two below, so the buttons 0 and 2 are in different stacks.
    Tabs().ActivateTab(0);
    CRect first = PageButton(0), last = PageButton(2);
    // The hit test takes screen points, while the button rectangles are in the client coordinates
    // of the tab window.
    Tabs().ClientToScreen(first);
    Tabs().ClientToScreen(last);
    struct Case {
        const char* why;
        CPoint point;
        int answer;
    } cases[] = {
        {"on the top button stack", first.CenterPoint(), 3},
        {"within the margin below the top stack", CPoint(first.CenterPoint().x, first.bottom + 3), 3},
        {"on the bottom stack", last.CenterPoint(), 3},
        {"in the page area of a bar that cannot float", CPoint(first.CenterPoint().x, first.bottom + 40), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With a margin of 4, a point 3 pixels below the top stack still counts as on it. One 40
        // pixels below is in the page area, yet gives 3 as well because this bar cannot float.
        EXPECT_EQ(bar->DockingHitTest(c.point, 4), c.answer);
    }
}

// The same window in the base look and in the 2010 studio look (its page
// buttons in the caption gradient with white text).
TEST_F(KTOutlookBarTest, GoldenClassicTabWindowWithThreePages)
{
    ExpectClassicTabWindowPicture("outlook_wnd_classic_96");
}

TEST_F(KTOutlookBarTest, GoldenClassicTabWindowInTheStudio2010Look)
{
    // Set before the helper makes the bar, so that layout and painting both use this look.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2010));
    ExpectClassicTabWindowPicture("outlook_wnd_classic_vs2010_96");
    // The manager is global, so the default is restored and the current one destroyed; otherwise
    // later tests would be painted in this look.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

TEST_F(KTOutlookBarTest, GoldenClassicTabWindowInTheOffice2007Look)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    ExpectClassicTabWindowPicture("outlook_wnd_classic_2007_96");
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
}

// At 144 DPI the buttons, labels, insets and the page's image all grow.
TEST_F(KTOutlookBarTest, GoldenClassicTabWindowAt144Dpi)
{
    {
        marlevo::testkit::HeadlessDesktop scaled(640, 480, 144);
        // Fonts and sizes are kept in global data, so they have to be built again for the new
        // scale before a bar is made.
        KTRebuildGlobalDataForTest();
        // 144 DPI is 1.5 times 96, so 150 x 220 becomes 225 x 330.
        ExpectClassicTabWindowPicture("outlook_wnd_classic_144", 225, 330);
        // The bar has to go while the scaled desktop still exists, as that ends with this block.
        bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
    // Only after the scaled desktop is gone can the global data return to the normal scale for the
    // tests that follow.
    KTRebuildGlobalDataForTest();
}

void KTOutlookBarTest::ExpectClassicTabWindowPicture(const char* name, int width, int height)
{
    MakeBar(width, height);
    AddPages(3);
    Tabs().ActivateTab(1);
    CRect client;
    Tabs().GetClientRect(client);
    PixelCanvas canvas(client.Width(), -client.Height());
    // PRF_CLIENT without PRF_CHILDREN asks for the tab window's own client area, so the page
    // inside it has to be drawn separately below.
    Tabs().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    // The active page is a window of its own: painted where it sits.
    CKTOutlookBarPane* page = bar->CustomPages()[1];
    // Has to come before the first button, which fixes the mode; the image then goes into this
    // page's own list.
    page->SetOwnImageListMode(TRUE);
    HBITMAP image = outlooktest::MakeSquareBitmap(CSize(32, 32), RGB(255, 0, 255), RGB(40, 120, 200));
    // The index returned for the added image is what links the button to its picture.
    page->InsertImageButton(page->AddBitmapImage(image), "Inbox", 1);
    ::DeleteObject(image);
    page->SetTextLabels(TRUE);
    // The button and the label setting came after the page was laid out, so the positions are
    // worked out again before painting.
    page->LayoutButtons();
    CRect at;
    page->GetWindowRect(at);
    Tabs().ScreenToClient(at);
    CDC dc;
    dc.Attach(canvas.dc());
    // The page paints from its own (0, 0); the shifted origin puts it where it sits in the tab
    // window.
    dc.SetViewportOrg(at.left, at.top);
    page->DoPaint(&dc);
    dc.SetViewportOrg(0, 0);
    // Gives the device context back to the canvas, which the CDC destructor would otherwise delete
    // before the comparison.
    dc.Detach();
    EXPECT_TRUE(outlooktest::MatchesPanesGolden(canvas, name));
}

}  // namespace kt_outlook_bar_test

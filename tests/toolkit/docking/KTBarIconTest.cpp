// A bar's icon: grey copies while the look asks for them, made once and
// dropped when the icon changes; a new icon carried to the bar's tab and to
// its auto-hide strip button; a pane telling its frame of a new DPI.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FloatingFixture.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBarAsTab.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PumpUntilIdle;

class GreyIconLook : public CKTVisualManager {
public:
    BOOL AreBarIconsGrey() override { return TRUE; }
};

// A frame that records what its panes tell it of their DPI.
class DpiSpyFrame : public TestFrame {
public:
    std::vector<std::pair<WPARAM, CWnd*>> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ON_CONTROLBAR_DPI_CHANGED) told.emplace_back(wParam, reinterpret_cast<CWnd*>(lParam));
        return TestFrame::WindowProc(message, wParam, lParam);
    }
};

// Screen pixels of one colour inside the window.
int PixelsOfColour(const CWnd* window, COLORREF colour)
{
    const CRect rect = WindowRect(window);
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += marlevo::testkit::HeadlessDesktop::Pixel(x, y) == colour ? 1 : 0;
    return count;
}

BOOL IsGrey(COLORREF c) { return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c); }

class BarIconTest : public FloatingTest {
protected:
    void SetUp() override
    {
        FloatingTest::SetUp();
        red = MakeIcon(16, RGB(200, 40, 40));
        blue = MakeIcon(16, RGB(30, 60, 220));
    }
    void TearDown() override
    {
        CKTVisualManager::DestroyCurrent();
        FloatingTest::TearDown();
        ::DestroyIcon(red);
        ::DestroyIcon(blue);
    }
    IconPane* MakeIconPane(const char* caption, UINT id, DWORD side)
    {
        auto* pane = new IconPane;
        pane->icon = red;
        DockCaptionedPane(pane, frame, caption, id, CSize(160, 120), side, 0x0F);
        PumpUntilIdle();
        return pane;
    }
    HICON red = nullptr;
    HICON blue = nullptr;
};

TEST_F(BarIconTest, TheBaseLookShowsTheWindowsOwnIcon)
{
    CKTVisualManager::DestroyCurrent();
    IconPane* pane = MakeIconPane("Inputs", 610, kBarAlignLeft);
    EXPECT_EQ(pane->GetBarIcon(FALSE), red);
    EXPECT_EQ(pane->GetBarIcon(TRUE), red);
}

// Under a look that asks for grey bar icons the bar shows a grey copy,
// made once per size; a new icon gets its own grey copy.
TEST_F(BarIconTest, AGreyLookShowsAGreyCopyMadeOnceAndRenewedWithTheIcon)
{
    CKTVisualManager::DestroyCurrent();
    new GreyIconLook;
    IconPane* pane = MakeIconPane("Inputs", 611, kBarAlignLeft);
    const HICON grey = pane->GetBarIcon(FALSE);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(grey, red);
    EXPECT_EQ(pane->GetBarIcon(FALSE), grey) << "made once";
    EXPECT_EQ(IconMiddle(red), RGB(200, 40, 40));
    const COLORREF shown = IconMiddle(grey);
    EXPECT_TRUE(IsGrey(shown)) << std::hex << shown;
    EXPECT_NEAR(GetRValue(shown), 88, 1) << "0.299 R + 0.587 G + 0.114 B";

    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    const COLORREF renewed = IconMiddle(pane->GetBarIcon(FALSE));
    EXPECT_TRUE(IsGrey(renewed));
    EXPECT_NEAR(GetRValue(renewed), 69, 1) << "the grey of the new icon";
    pane->icon = nullptr;
    EXPECT_EQ(pane->GetBarIcon(FALSE), nullptr) << "no icon, nothing to grey";
}

// A pane that is a tab hands a new icon to its tab and the tab row repaints.
TEST_F(BarIconTest, ANewIconReachesThePanesTab)
{
    IconPane* target = MakeIconPane("Inputs", 612, kBarAlignLeft);
    IconPane* pane = MakeIconPane("Outputs", 613, kBarAlignRight);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(pane->DockAsTab(target, kDockMouse, TRUE, &tabbed), pane);
    PumpUntilIdle();
    CKTBaseTabWnd* tabs = KTDocking::TabWindowOf(*pane);
    ASSERT_NE(tabs, nullptr);
    const int tab = tabs->FindTabByWnd(pane);
    ASSERT_GE(tab, 0);
    ASSERT_NE(tabs->GetTabIcon(tab), nullptr);
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tab)), RGB(200, 40, 40));
    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    ASSERT_NE(tabs->GetTabIcon(tab), nullptr);
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tab)), RGB(30, 60, 220));
    EXPECT_EQ(IconMiddle(tabs->GetTabIcon(tabs->FindTabByWnd(target))), RGB(200, 40, 40)) << "the other tab keeps its icon";
}

// After a DPI change a pane tells the frame it docks in: a pane for
// itself (floating too), a tabbed pane once for each pane among its tabs.
TEST_F(BarIconTest, APaneTellsItsFrameOfItsNewDpiForEachPaneItHolds)
{
    auto* spy = new DpiSpyFrame;
    ASSERT_TRUE(spy->Make(CRect(0, 0, 640, 480)));
    frames.push_back(spy);
    ASSERT_TRUE(spy->dockManager.EnableDockSides(0xF000));
    frame = spy;
    IconPane* inputs = MakeIconPane("Inputs", 620, kBarAlignLeft);
    IconPane* outputs = MakeIconPane("Outputs", 621, kBarAlignRight);
    IconPane* events = MakeIconPane("Events", 622, kBarAlignBottom);
    IconPane* scopes = MakeIconPane("Scopes", 623, kBarAlignTop);
    CKTBaseTabbedBar* tabbed = nullptr;
    ASSERT_EQ(events->DockAsTab(outputs, kDockMouse, TRUE, &tabbed), events);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_TRUE(scopes->FloatBar(CRect(300, 100, 500, 250), kDockShow, TRUE));
    PumpUntilIdle();
    struct Case {
        const char* name;
        CWnd* changed;
        std::vector<CWnd*> told;
    } cases[] = {
        {"a docked pane", inputs, {inputs}},
        {"a tabbed pane", tabbed, {outputs, events}},
        {"a floating pane", scopes, {scopes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy->told.clear();
        c.changed->SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
        const WPARAM dpi = static_cast<WPARAM>(KTGetGlobalUtils().GetWindowDpi(c.changed->GetSafeHwnd()));
        std::vector<std::pair<WPARAM, CWnd*>> expected;
        for (CWnd* pane : c.told) expected.emplace_back(dpi, pane);
        EXPECT_EQ(spy->told, expected);
    }
}

// A new icon of an auto-hidden pane shows on its strip button at once; one
// of another size resizes the button and its strip.
TEST_F(BarIconTest, TheStripButtonOfAnAutoHiddenPaneShowsItsNewIcon)
{
    ASSERT_TRUE(frame->dockManager.EnableAutoHideSides(0xF000));
    IconPane* pane = MakeIconPane("Inputs", 630, kBarAlignLeft);
    ASSERT_NE(pane->SetAutoHideMode(TRUE, kBarAlignLeft, nullptr, FALSE), nullptr);
    PumpUntilIdle();
    CKTAutoHideToolBar* strip = pane->GetAutoHideToolBar();
    ASSERT_NE(strip, nullptr);
    strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(PixelsOfColour(strip, RGB(200, 40, 40)), 16 * 16);
    const CSize small = pane->GetAutoHideButton()->GetSize(TRUE);
    ASSERT_EQ(WindowRect(strip).Size(), small);

    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(blue));
    EXPECT_EQ(PixelsOfColour(strip, RGB(30, 60, 220)), 16 * 16) << "repainted with the new icon";
    EXPECT_EQ(PixelsOfColour(strip, RGB(200, 40, 40)), 0);
    EXPECT_EQ(WindowRect(strip).Size(), small);

    const HICON yellow = MakeIcon(24, RGB(240, 200, 20));
    pane->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(yellow));
    EXPECT_EQ(PixelsOfColour(strip, RGB(240, 200, 20)), 24 * 24) << "the whole larger icon";
    const CSize large = pane->GetAutoHideButton()->GetSize(TRUE);
    EXPECT_EQ(large.cx, small.cx + 8) << "across: the larger icon";
    EXPECT_GT(large.cy, small.cy) << "along: the larger icon";
    EXPECT_EQ(WindowRect(strip).Size(), large) << "the strip grew with the button";
    EXPECT_EQ(WindowRect(frame->dockManager.FindAutoHideDockBar(kBarAlignLeft)).Width(),
              large.cx + CKTAutoHideDockBar::RowSpacing)
        << "and the strip along the edge with it";
    pane->SendMessage(WM_SETICON, ICON_SMALL, 0);
    ::DestroyIcon(yellow);
}

}  // namespace
}  // namespace dockingtest

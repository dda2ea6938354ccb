// The horizontal scroll bar of style 2, shared by the tab row and the active
// window: its place and width, taking over the active window's scrolling,
// relaying the bar's scrolling back, dragging the splitter, and the bar as
// the toolkit's own scroll bar drawn by the look.
#include <gtest/gtest.h>

#include <memory>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/afxwin/CScrollBar.h"
#include "platform/controls/ListView.h"
#include "platform/testkit/ImageCompare.h"
#include "toolkit/controls/KTScrollBar.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace dockingtest {
namespace {

// A page with its own horizontal scroll bar that scrolls to the thumb.
class ScrollPage : public CWnd {
public:
    BOOL Make(CWnd* parent, int maximum, int page)
    {
        if (!CreateEx(0, KTDocking::WindowClass("TestScrollPage"), "", WS_CHILD | WS_HSCROLL, CRect(0, 0, 10, 10),
                      parent, 0)) {
            return FALSE;
        }
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, maximum, static_cast<UINT>(page), 0, 0};
        ::SetScrollInfo(GetSafeHwnd(), SB_HORZ, &info, FALSE);
        return TRUE;
    }
    int scrolls = 0;
    HWND echoBar = nullptr;  // when set, every scroll is sent back to the parent as if from this bar

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL) {
            ++scrolls;
            if (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_THUMBTRACK) {
                ::SetScrollPos(GetSafeHwnd(), SB_HORZ, HIWORD(wParam), FALSE);
            }
            if (echoBar != nullptr) GetParent()->SendMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(echoBar));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};

// A parent that counts the relayed scroll notices.
class ScrollHost : public CWnd {
public:
    BOOL Make(const CRect& rect)
    {
        return CreateEx(0, KTDocking::WindowClass("TestScrollHost"), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        rect, nullptr, 0);
    }
    int relayed = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ON_HSCROLL) ++relayed;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SharedScrollTest : public TabWndTest {
protected:
    CRect BarRect(CKTTabWnd* tabs) { return RectInParent(*tabs->GetSharedScrollBar()); }
    int ArrowsWidth(CKTTabWnd* tabs) { return 2 * ::GetSystemMetricsForDpi(SM_CXHSCROLL, ::GetDpiForWindow(tabs->GetSafeHwnd())); }
};

TEST_F(SharedScrollTest, OnlyStyleTwoHasTheBarAndAStyleChangeMakesOrRemovesIt)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlat);
    EXPECT_EQ(tabs->GetSharedScrollBar(), nullptr);
    EXPECT_FALSE(tabs->UpdateSharedScrollBar());
    tabs->SetTabStyle(CKTTabWnd::TabStyleFlatSharedScroll);
    ASSERT_NE(tabs->GetSharedScrollBar(), nullptr);
    EXPECT_TRUE(tabs->GetSharedScrollBar()->IsWindowVisible());
    // A style change that keeps the buttons keeps the bar, out of sight.
    tabs->SetTabStyle(CKTTabWnd::TabStyleFlat, FALSE);
    tabs->RecalcTabLayout();
    ASSERT_NE(tabs->GetSharedScrollBar(), nullptr);
    EXPECT_TRUE(BarRect(tabs).IsRectEmpty());
    EXPECT_TRUE(tabs->GetSplitterRect().IsRectEmpty());
    tabs->SetTabStyle(CKTTabWnd::TabStyle3D);
    EXPECT_EQ(tabs->GetSharedScrollBar(), nullptr);
    EXPECT_TRUE(tabs->GetSplitterRect().IsRectEmpty());
}

// The bar sits at the right end of the tab row with the splitter to its left;
// the tabs end at the splitter. Narrowing gives the bar the whole space left,
// then nothing.
TEST_F(SharedScrollTest, TheBarAndSplitterEndTheTabRowAndNarrowingHidesThem)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(500, 200));
    AddPages(tabs, 3);
    const int arrows = ArrowsWidth(tabs);
    int previousWidth = 1 << 30;
    for (int width : {500, 200, 90}) {
        tabs->SetWindowPos(nullptr, 0, 0, width, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        const CRect bar = BarRect(tabs);
        const CRect splitter = tabs->GetSplitterRect();
        const CRect area = tabs->GetTabAreaRect();
        const int barWidth = tabs->GetSharedScrollWidth();
        EXPECT_LT(barWidth, previousWidth) << width;
        previousWidth = barWidth;
        if (barWidth < arrows) {
            EXPECT_TRUE(bar.IsRectEmpty()) << width;
            EXPECT_TRUE(splitter.IsRectEmpty()) << width;
            continue;
        }
        EXPECT_EQ(bar.Width(), barWidth) << width;
        EXPECT_EQ(splitter.right, bar.left) << width;
        EXPECT_EQ(splitter.Width(), 5) << width;
        EXPECT_EQ(area.right, splitter.left) << width;
        EXPECT_EQ(bar.top, area.top + 1) << width;
        EXPECT_EQ(bar.bottom, area.bottom - 2) << width;
        for (int tab = 0; tab < 3; ++tab) {
            CRect rect;
            tabs->GetTabRect(tab, rect);
            EXPECT_LE(std::min<LONG>(rect.right, area.right), splitter.left) << "tab " << tab;
        }
    }
    EXPECT_EQ(previousWidth, 0) << "a window this narrow leaves no room for the bar";
}

// The splitter is painted as a raised strip; no tab reaches into it.
TEST_F(SharedScrollTest, TheSplitterIsARaisedStripBesideTheTabs)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(500, 200));
    AddPages(tabs, 12);
    const CRect splitter = tabs->GetSplitterRect();
    ASSERT_GE(splitter.Width(), 3);
    const auto canvas = PrintTabs(tabs, 0x123456);
    using marlevo::testkit::PixelOf;
    CRect inside = splitter;
    inside.DeflateRect(1, 1);
    EXPECT_TRUE(canvas->rectIs(inside, PixelOf(globalData.clrBarFace)));
    EXPECT_TRUE(canvas->rectIs(CRect(splitter.left, splitter.top, splitter.left + 1, splitter.bottom - 1),
                               PixelOf(globalData.clrBarHilite)));
    EXPECT_TRUE(canvas->rectIs(CRect(splitter.right - 1, splitter.top, splitter.right, splitter.bottom),
                               PixelOf(globalData.clrBarShadow)));
}

TEST_F(SharedScrollTest, WithOneTabHiddenTheBarCoversTheWholeTabRow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll);
    AddPages(tabs, 1);
    tabs->SetHideSingleTab(TRUE);
    const CRect area = tabs->GetTabAreaRect();
    const CRect bar = BarRect(tabs);
    EXPECT_EQ(bar.left, area.left);
    EXPECT_EQ(bar.right, area.right);
    EXPECT_EQ(bar.bottom, area.bottom - 2);
    EXPECT_TRUE(tabs->GetSplitterRect().IsRectEmpty());
}

// The active window's scrolling moves to the shared bar (its own bar goes);
// a window whose page covers its range leaves the shared bar disabled.
TEST_F(SharedScrollTest, TheActiveWindowsScrollingMovesToTheSharedBar)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll);
    auto* wide = new ScrollPage;
    auto* narrow = new ScrollPage;
    ASSERT_TRUE(wide->Make(tabs, 300, 100));
    ASSERT_TRUE(narrow->Make(tabs, 50, 100));
    tabs->AddTab(wide, "Wide");
    tabs->AddTab(narrow, "Narrow");
    tabs->ActivateTab(0);
    CScrollBar* bar = tabs->GetSharedScrollBar();
    EXPECT_TRUE(bar->IsWindowEnabled());
    int minimum = -1, maximum = -1;
    bar->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 300);
    EXPECT_EQ(wide->GetStyle() & WS_HSCROLL, 0u) << "the window's own bar is hidden";

    tabs->ActivateTab(1);
    EXPECT_FALSE(bar->IsWindowEnabled());
    // Back to the wide one: the bar is enabled with its range again.
    tabs->ActivateTab(0);
    EXPECT_TRUE(bar->IsWindowEnabled());
    bar->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 300);

    // Its columns change (a header tells so): the bar takes the new range.
    SCROLLINFO wider{sizeof(SCROLLINFO), SIF_RANGE, 0, 500, 0, 0, 0};
    ::SetScrollInfo(wide->GetSafeHwnd(), SB_HORZ, &wider, FALSE);
    NMHDR changed{wide->GetSafeHwnd(), 0, static_cast<UINT>(-301)};
    tabs->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&changed));
    bar->GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 500);
}

// Moving the shared thumb scrolls the active window, the thumb follows the
// window's position and the parent hears of it once.
TEST_F(SharedScrollTest, TheBarsScrollingIsRelayedToTheActiveWindowAndToldToTheParent)
{
    ScrollHost scrollHost;
    ASSERT_TRUE(scrollHost.Make(CRect(0, 0, 400, 200)));
    auto tabs = std::make_unique<CKTTabWnd>();
    ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyleFlatSharedScroll, CRect(0, 0, 400, 200), &scrollHost, 7));
    auto* page = new ScrollPage;
    ASSERT_TRUE(page->Make(tabs.get(), 300, 100));
    tabs->AddTab(page, "Wide");
    tabs->ActivateTab(0);
    CScrollBar* bar = tabs->GetSharedScrollBar();
    tabs->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 120), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    EXPECT_EQ(page->scrolls, 1);
    EXPECT_EQ(::GetScrollPos(page->GetSafeHwnd(), SB_HORZ), 120);
    EXPECT_EQ(bar->GetScrollPos(), 120);
    EXPECT_EQ(scrollHost.relayed, 1);
    // Scrolling that does not come from the shared bar is not relayed.
    tabs->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(page->scrolls, 1);
    EXPECT_EQ(scrollHost.relayed, 1);
    // A window that answers by scrolling the bar again is not relayed to twice.
    page->echoBar = bar->GetSafeHwnd();
    tabs->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
    EXPECT_EQ(page->scrolls, 2);
    EXPECT_EQ(scrollHost.relayed, 2);
    EXPECT_EQ(bar->GetScrollPos(), 60);
    tabs->DestroyWindow();
    scrollHost.DestroyWindow();
}

// Dragging the splitter widens the bar by the distance moved, never beyond
// the tab row nor below the two arrows; the release and Cancel mode end it.
TEST_F(SharedScrollTest, DraggingTheSplitterResizesTheBarWithinItsBounds)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(500, 200));
    AddPages(tabs, 3);
    const int start = tabs->GetSharedScrollWidth();
    const CRect splitter = tabs->GetSplitterRect();
    const CPoint grip = splitter.CenterPoint();
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    ASSERT_TRUE(tabs->IsSplitterDragging());
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grip.x - 30, grip.y));
    // The bar's right end stays; it reaches from there to the cursor.
    const int barRight = splitter.right + start;
    EXPECT_EQ(tabs->GetSharedScrollWidth(), barRight - (grip.x - 30));
    EXPECT_EQ(BarRect(tabs).right, barRight);
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-200, grip.y));
    const CRect area = tabs->GetTabAreaRect();
    EXPECT_EQ(tabs->GetSplitterRect().left, area.left) << "the tab row keeps no width, the bar stops there";
    tabs->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(499, grip.y));
    EXPECT_EQ(tabs->GetSharedScrollWidth(), ArrowsWidth(tabs));
    tabs->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(499, grip.y));
    EXPECT_FALSE(tabs->IsSplitterDragging());
    EXPECT_NE(::GetCapture(), tabs->GetSafeHwnd());

    // Over the splitter the cursor resizes sideways.
    auto cursorAt = [&](CPoint point) {
        tabs->ClientToScreen(&point);
        marlevo::user::InjectMouseMove(point);
        tabs->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(tabs->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    const HCURSOR sideways = ::LoadCursor(nullptr, IDC_SIZEWE);
    EXPECT_EQ(cursorAt(tabs->GetSplitterRect().CenterPoint()), sideways);
    EXPECT_NE(cursorAt(tabs->GetWindowsAreaRect().CenterPoint()), sideways);

    const CPoint again = tabs->GetSplitterRect().CenterPoint();
    tabs->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(again.x, again.y));
    ASSERT_TRUE(tabs->IsSplitterDragging());
    tabs->SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(tabs->IsSplitterDragging());
    EXPECT_NE(::GetCapture(), tabs->GetSafeHwnd());
}

// A report list whose two columns are wider than the window.
class ListPage : public CWnd {
public:
    BOOL Make(CWnd* parent, int columnWidth)
    {
        if (!CreateEx(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, CRect(0, 0, 10, 10), parent, 0)) return FALSE;
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNA info{};
            info.mask = LVCF_WIDTH | LVCF_TEXT;
            info.cx = columnWidth;
            char text[] = "Column";
            info.pszText = text;
            SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
        }
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        char text[] = "Service 1";
        item.pszText = text;
        SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return TRUE;
    }

protected:
    void PostNcDestroy() override { delete this; }
};

// The bar is the toolkit's scroll bar; with a list view active, dragging its
// thumb scrolls the list by the distance the thumb stands for, and a list
// whose columns fit leaves it disabled.
TEST_F(SharedScrollTest, AListViewScrollsByTheToolkitBarsThumb)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(400, 200));
    auto* wide = new ListPage;
    auto* narrow = new ListPage;
    ASSERT_TRUE(wide->Make(tabs, 400));
    ASSERT_TRUE(narrow->Make(tabs, 60));
    tabs->AddTab(wide, "Wide");
    tabs->AddTab(narrow, "Narrow");
    tabs->ActivateTab(0);
    CKTScrollBar* bar = tabs->GetSharedScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsKindOf(RUNTIME_CLASS(CKTScrollBar)));
    ASSERT_TRUE(bar->IsWindowEnabled());

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(bar->GetScrollInfo(&info, SIF_ALL));
    bar->SyncEngine();
    CRect thumb = bar->GetThumbRect(TRUE, info);
    ASSERT_FALSE(thumb.IsRectEmpty());
    CPoint from = thumb.CenterPoint();
    bar->ClientToScreen(&from);
    marlevo::testkit::Drag(from, {CPoint(from.x + 20, from.y), CPoint(from.x + 40, from.y)});
    PumpUntilIdle();
    const int listPosition = ::GetScrollPos(wide->GetSafeHwnd(), SB_HORZ);
    EXPECT_GT(listPosition, 0) << "the list scrolled";
    EXPECT_EQ(bar->GetScrollPos(), listPosition) << "the thumb follows the list";

    tabs->ActivateTab(1);
    EXPECT_FALSE(bar->IsWindowEnabled()) << "its columns fit";
}

// The tab row with the shared bar and its splitter in the base look.
TEST_F(SharedScrollTest, GoldenTabRowWithTheSharedBar)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleFlatSharedScroll, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(400, 120));
    auto* page = new ScrollPage;
    ASSERT_TRUE(page->Make(tabs, 300, 100));
    tabs->AddTab(page, "Inputs");
    AddPages(tabs, 2, {"Outputs", "Log"});
    tabs->ActivateTab(0);
    CKTScrollBar* bar = tabs->GetSharedScrollBar();
    ASSERT_TRUE(bar != nullptr && bar->IsWindowEnabled());
    // The row only: from the top of the tab area to the window's bottom.
    CRect client;
    tabs->GetClientRect(client);
    const int top = tabs->GetTabAreaRect().top;
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), client.bottom - top, 0x00FF00FF);
    ::SetViewportOrgEx(canvas->dc(), 0, -top, nullptr);
    tabs->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), PRF_CLIENT);
    const CRect barRect = RectInParent(*bar);
    ::SetViewportOrgEx(canvas->dc(), barRect.left, barRect.top - top, nullptr);
    bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc()), PRF_CLIENT);
    ::SetViewportOrgEx(canvas->dc(), 0, 0, nullptr);
    const std::string name = "tab_row_shared_scroll_bar";
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/" + name + ".png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*canvas, golden, 2, name));
}

}  // namespace
}  // namespace dockingtest

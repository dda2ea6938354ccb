// The tab window's geometry (tab row, windows area, tab rectangles,
// sharing, scrolling, close buttons, hit tests), its painting through the
// base look, and its keyboard and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DockingFixture.h"
#include "TabWndFixture.h"
#include "platform/afxwin/CWnd.h"
#include "platform/controls/CommCtrl.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Gesture.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/base/Sound.h"
#include "platform/user/Inject.h"
#include "platform/afxole/COleDataSource.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/docking/KTTabButton.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace dockingtest {
namespace {

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

constexpr int kCtrl = 2;  // the Ctrl bit of PressChord
// Canvases start out filled with this colour, so a pixel that still has it after printing was left
// unpainted. The painting checks rely on nothing in the tab window being drawn in this very
// colour.
constexpr uint32_t kSentinel = 0x123456;

// The labels are numbered from 0, so three tabs get "Channel number 0" to "Channel number 2". They
// are long enough that three fit in a row 400 pixels wide and ten do not, which the overflow cases
// below depend on.
std::vector<std::string> LongLabels(int count)
{
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) labels.push_back("Channel number " + std::to_string(i));
    return labels;
}

// The label's width in the tab font.
int TextWidth(CKTTabWnd* tabs, const CString& label)
{
    CClientDC dc(tabs);
    // DrawText measures with the font selected in the DC, so the tab font has to go in first, and
    // the old one goes back before the DC is released. DT_CALCRECT makes the call draw nothing and
    // widen the rectangle to the text instead.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), tabs->GetTabFont());
    CRect rect(0, 0, 0, 0);
    dc.DrawText(label, &rect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc.GetSafeHdc(), old);
    return rect.Width();
}

// The font's full cell height, ascent plus descent, measured in the tab font as in TextWidth. The
// layout and DPI tests expect the tab row to be exactly 7 pixels higher than this.
int FontHeight(CKTTabWnd* tabs)
{
    CClientDC dc(tabs);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), tabs->GetTabFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    ::SelectObject(dc.GetSafeHdc(), old);
    return metrics.tmHeight;
}

// Dispatches the queue as an application's loop does: each message first
// goes through the pre-translation of the windows from its target up.
void PumpWithPreTranslation(HWND top)
{
    MSG msg;
    // The loop ends at an empty queue or after 1000 messages, so a message that keeps posting
    // itself cannot hang the test. A message that pre-translation has consumed must be neither
    // translated nor dispatched, or its key would act twice.
    for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (!CWnd::WalkPreTranslateTree(top, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    marlevo::testkit::PumpUntilIdle();
}

// Adds nothing to the fixture and serves as a name to group the geometry tests. Later namespace
// blocks reopen the same unnamed namespace and add more tests to it.
class TabLayoutTest : public TabWndTest {};

TEST_F(TabLayoutTest, TabRowWindowsAreaAndTabsByStyleLocationAndCount)
{
    // Each style is laid out with one tab, with three that fit and with ten that do not. The last
    // column picks the checks: an overflowing row either shares its width among the tabs or
    // scrolls, depending on the style.
    const struct {
        int style;
        int location;
        int count;
        bool overflows;  // the labels need more than the row
    } cases[] = {
        {CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM, 1, false},
        {CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_TOP, 3, false},
        {CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM, 10, true},
        {CKTTabWnd::TabStyle3DScroll, CKTBaseTabWnd::LOCATION_BOTTOM, 1, false},
        {CKTTabWnd::TabStyle3DScroll, CKTBaseTabWnd::LOCATION_TOP, 3, false},
        {CKTTabWnd::TabStyle3DScroll, CKTBaseTabWnd::LOCATION_TOP, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", location " << c.location << ", " << c.count
                                        << " tabs");
        CKTTabWnd* tabs = MakeTabs(c.style, c.location);
        AddPages(tabs, c.count, LongLabels(c.count));
        const bool top = c.location == CKTBaseTabWnd::LOCATION_TOP;
        const bool scrolls = c.style == CKTTabWnd::TabStyle3DScroll;
        const CRect area = tabs->GetTabAreaRect();
        const CRect windows = tabs->GetWindowsAreaRect();
        // The expected height follows from the font and not from a constant, so it holds for
        // whichever font is in use. With a font 13 pixels high the row is 20 high and, 2 pixels
        // being left over, each tab 18.
        const int height = FontHeight(tabs) + 7;
        const int border = tabs->GetTabBorderSize();
        EXPECT_EQ(area.Height(), height) << "text height less its margin plus 7";
        EXPECT_EQ(top ? area.top : area.bottom, top ? 0 : 200);
        // The windows area starts one border away from the row and stays border + 1 away from the
        // other three edges, the extra pixel being the outermost one of the client. With a border
        // of 3 in a window 400 wide it runs from x = 4 to x = 396.
        EXPECT_EQ(top ? windows.top : windows.bottom, top ? area.bottom + border : area.top - border);
        EXPECT_EQ(windows.left, border + 1);
        EXPECT_EQ(windows.right, 400 - border - 1);
        EXPECT_EQ(top ? windows.bottom : windows.top, top ? 200 - border - 1 : border + 1);
        EXPECT_EQ(RectInParent(*tabs->GetActiveTabWnd()), windows) << "the active window fills the windows area";

        // The order of this list is relied on: index 0 scrolls left, 1 scrolls right and 2 closes.
        // The scrolling test below takes its buttons by the same indexes.
        const auto& buttons = tabs->Buttons();
        EXPECT_EQ(buttons.size(), scrolls ? 3u : 0u) << "scroll left, scroll right and close";
        if (scrolls) {
            EXPECT_EQ(RectInParent(*buttons[0]).left, area.right + 1) << "the buttons follow the row";
            EXPECT_TRUE(RectInParent(*buttons[2]).IsRectEmpty()) << "no close button was asked for";
        }

        // Starting one pixel before the row lets the first tab pass the same test as the others.
        // Its left edge must be right + 1, which is area.left, and each later tab then leaves one
        // free column after the tab before it.
        int right = area.left - 1;
        for (int tab = 0; tab < c.count; ++tab) {
            CRect rect;
            ASSERT_TRUE(tabs->GetTabRect(tab, rect));
            // A tab's full width is its text plus a margin at both ends. It is the width the tab
            // would like to have, and stays the same when the tabs are squeezed to share the row.
            const int full = TextWidth(tabs, tabs->GetTabLabel(tab)) + 2 * CKTTabWnd::TabImageMargin;
            EXPECT_EQ(tabs->GetTabFullWidth(tab), full) << "tab " << tab;
            // The 2 pixels by which a tab is lower than the row lie on the side away from the
            // windows area. They are above the tabs when the row is at the top and below them when
            // it is at the bottom.
            EXPECT_EQ(rect.top, top ? area.top + 2 : area.top) << "tab " << tab;
            EXPECT_EQ(rect.Height(), area.Height() - 2) << "tab " << tab;
            EXPECT_GE(rect.left, right) << "tabs do not overlap";
            // Exact positions and widths are checked where each tab gets its full width. When the
            // tabs share a row that is too narrow, what must hold is that they do not overlap, end
            // within the row and are narrower than they would like.
            if (!(c.overflows && !scrolls)) {
                EXPECT_EQ(rect.left, right + 1) << "tab " << tab << " follows the one before";
                EXPECT_EQ(rect.Width(), full) << "tab " << tab;
            }
            right = rect.right;
        }
        if (c.overflows && !scrolls) {
            EXPECT_LE(right, area.right) << "without buttons the tabs share the row";
            CRect first;
            tabs->GetTabRect(0, first);
            EXPECT_LT(first.Width(), tabs->GetTabFullWidth(0));
        }
        if (c.overflows && scrolls) {
            EXPECT_GT(right, area.right) << "with buttons the row scrolls instead";
            // The largest offset is the part of the tabs that does not fit. With 1100 pixels of
            // tabs in a row of 340 it is 760, and at that offset the end of the tabs meets the end
            // of the row.
            EXPECT_EQ(tabs->GetMaxScrollOffset(), tabs->GetTotalTabsWidth() - area.Width());
        }
        tabs->DestroyWindow();
    }
}

TEST_F(TabLayoutTest, ScrollingReachesTheLastTabAndIsClampedAfterWidening)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 10, LongLabels(10));
    const auto& buttons = tabs->Buttons();
    EXPECT_FALSE(buttons[0]->IsWindowEnabled()) << "nothing to scroll back to";
    EXPECT_TRUE(buttons[1]->IsWindowEnabled());

    // The position is taken once and reused for all clicks, as scrolling moves the tabs and not
    // the buttons. It is in client coordinates but goes to ClickAt as a screen position, which
    // works while the tab window sits at the origin of the screen. Other tests here do the same.
    const CRect right = RectInParent(*buttons[1]);
    marlevo::testkit::ClickAt(right.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetScrollOffset(), 20) << "one scroll step";
    EXPECT_TRUE(buttons[0]->IsWindowEnabled());

    ASSERT_TRUE(tabs->ActivateTab(9));
    CRect last;
    tabs->GetTabRect(9, last);
    EXPECT_EQ(last.right, tabs->GetTabAreaRect().right) << "activation scrolls the tab into view";
    // Activating the last tab may stop a little short of the greatest offset, so the rest is
    // clicked away until the button is disabled. The limit of ten turns a button that never gets
    // disabled into a failed check instead of an endless loop.
    for (int click = 0; click < 10 && buttons[1]->IsWindowEnabled(); ++click) {
        // The clicks land on the same spot, so the virtual clock is moved on by a second before
        // each one. Otherwise two of them could count as a double click.
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::ClickAt(right.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
    }
    EXPECT_FALSE(buttons[1]->IsWindowEnabled()) << "at the end";
    EXPECT_EQ(tabs->GetScrollOffset(), tabs->GetMaxScrollOffset());

    const int before = tabs->GetScrollOffset();
    // The host grows first so that the wider tab window still lies inside it. The row gains 500
    // pixels and the greatest offset loses as many: an offset of 860 would have to drop to 360,
    // since keeping it would leave empty space after the last tab.
    host.SetWindowPos(nullptr, 0, 0, 900, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    tabs->SetWindowPos(nullptr, 0, 0, 900, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_LT(tabs->GetScrollOffset(), before);
    EXPECT_EQ(tabs->GetScrollOffset(), tabs->GetMaxScrollOffset()) << "the offset shrinks to the new maximum";
    tabs->SetWindowPos(nullptr, 0, 0, 3000, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(tabs->GetScrollOffset(), 0) << "everything fits";
}

TEST_F(TabLayoutTest, CloseButtonModesPutButtonsOnTheRightTabs)
{
    // Tab 1 is active and the mouse is over no tab. Modes 1 and 2 then both give a button to the
    // active tab alone, while mode 4 gives one to each tab and mode 0 to none.
    const struct {
        int mode;
        const char* withButton;  // tabs with a close button, active tab 1, hot none
    } cases[] = {
        {0, "---"},
        {1, "-x-"},
        {2, "-x-"},
        {4, "xxx"},
    };
    for (const auto& c : cases) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
        AddPages(tabs, 3);
        tabs->ActivateTab(1);
        tabs->SetTabCloseButtonMode(c.mode);
        std::string seen;
        for (int tab = 0; tab < 3; ++tab) {
            BOOL hot = FALSE, pressed = FALSE;
            // An empty rectangle means that the tab has no close button. The two flags have to be
            // passed, but their values play no part in this test.
            const CRect close = tabs->GetTabCloseRect(tab, hot, pressed);
            CRect rect;
            tabs->GetTabRect(tab, rect);
            seen += close.IsRectEmpty() ? "-" : "x";
            if (!close.IsRectEmpty()) {
                EXPECT_TRUE(CRect().IntersectRect(close, rect)) << "mode " << c.mode << " tab " << tab;
                EXPECT_GE(close.left, rect.CenterPoint().x) << "at the tab's right end";
                EXPECT_LE(close.right, rect.right);
            }
        }
        EXPECT_EQ(seen, c.withButton) << "mode " << c.mode;
        tabs->DestroyWindow();
    }
}

TEST_F(TabLayoutTest, HitTestsNearTheSlantedActiveTabsCornerFindTheTabBefore)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyleSlanted, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3);
    ASSERT_TRUE(tabs->ActivateTab(1));
    CRect active;
    tabs->GetTabRect(1, active);
    // The corner cases are laid out in units of the tab's height h and fit a quarter circle of
    // radius h around the tab's top-left corner. With h = 20 the point (10, 6) is about 12 away
    // and belongs to tab 0, while (19, 19) is about 27 away and belongs to the active tab 1.
    const int h = active.Height();
    const struct {
        const char* why;
        CPoint point;
        int tab;
    } cases[] = {
        {"the corner of the active tab", CPoint(active.left + 1, active.top + 1), 0},
        {"inside the quarter circle", CPoint(active.left + h / 2, active.top + h / 3), 0},
        {"beyond the quarter circle", CPoint(active.left + h - 1, active.bottom - 1), 1},
        {"the middle", active.CenterPoint(), 1},
        {"below the row", CPoint(active.CenterPoint().x, 150), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(tabs->TabFromPoint(c.point), c.tab) << c.why;

    // With the first tab active there is no neighbour to give the corner to, so the same point
    // that went to tab 0 above must now find the active tab itself and not -1.
    ASSERT_TRUE(tabs->ActivateTab(0));
    CRect first;
    tabs->GetTabRect(0, first);
    EXPECT_EQ(tabs->TabFromPoint(CPoint(first.left + 1, first.top + 1)), 0) << "the first tab has none before it";
}

// ---- painting ----

class TabPaintTest : public TabWndTest {
protected:
    // The window painted through WM_PRINTCLIENT on a canvas of the sentinel colour.
    static std::unique_ptr<PixelCanvas> Print(CKTTabWnd* tabs) { return PrintTabs(tabs, kSentinel); }
};

// Records the order in which tabs are drawn.
class DrawOrderTabs : public CKTTabWnd {
public:
    // Each entry is a tab's index and whether it was drawn as the active one, in the order of the
    // calls.
    std::vector<std::pair<int, BOOL>> drawn;
    void DrawTab(CDC* dc, int tab, BOOL active) override
    {
        // The call is noted before it is passed on to the base class, so the window still paints
        // as it normally does.
        drawn.emplace_back(tab, active);
        CKTTabWnd::DrawTab(dc, tab, active);
    }
};

TEST_F(TabPaintTest, TheWindowsAreaIsNeverPaintedAndTheBandsAreFaceColoured)
{
    for (int location : {CKTBaseTabWnd::LOCATION_BOTTOM, CKTBaseTabWnd::LOCATION_TOP}) {
        CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D, location);
        AddPages(tabs, 3);
        const auto canvas = Print(tabs);
        const CRect windows = tabs->GetWindowsAreaRect();
        EXPECT_TRUE(canvas->rectIs(windows, kSentinel)) << "location " << location;
        // The check before this one showed that all pixels inside the windows area still have the
        // sentinel colour. If their number is also the total on the canvas, none is left outside,
        // so the whole rest of the client has been painted.
        EXPECT_EQ(canvas->count(kSentinel), windows.Width() * windows.Height()) << "everything else is painted";
        // The frame line runs one pixel inside the client; the bands fill
        // what lies between it and the windows area.
        const uint32_t face = PixelOf(globalData.clrBarFace);
        const uint32_t frame = PixelOf(globalData.clrBarShadow);
        const int border = tabs->GetTabBorderSize();
        EXPECT_EQ(windows.left, border + 1);
        // Seen from the left edge, column 0 is the outer pixel, column 1 the frame line, and the
        // band fills columns 2 to windows.left - 1, which makes it border - 1 wide. The right side
        // mirrors this in a client 400 wide, with the line in column 398.
        EXPECT_TRUE(canvas->rectIs(CRect(2, windows.top, windows.left, windows.bottom), face)) << "left band";
        EXPECT_TRUE(canvas->rectIs(CRect(windows.right, windows.top, 398, windows.bottom), face)) << "right band";
        EXPECT_TRUE(canvas->rectIs(CRect(1, windows.top, 2, windows.bottom), frame)) << "left frame line";
        EXPECT_TRUE(canvas->rectIs(CRect(398, windows.top, 399, windows.bottom), frame)) << "right frame line";
        // The far band lies on the side away from the tabs. A rectangle's bottom is exclusive, so
        // windows.bottom is already the first row below the area, whereas above it the nearest row
        // is windows.top - 1.
        const int far = location == CKTBaseTabWnd::LOCATION_TOP ? windows.bottom : windows.top - 1;
        EXPECT_TRUE(canvas->rectIs(CRect(windows.left, far, windows.right, far + 1), face)) << "far band";
        tabs->DestroyWindow();
    }
}

TEST_F(TabPaintTest, TabsAreDrawnFromLastToFirstAndTheActiveOneLast)
{
    // The window is created by hand because the recording subclass is needed, so the test also
    // sends it the fixture's font. The object belongs to this function, which is why its window is
    // destroyed explicitly at the end, before the object goes.
    auto owned = std::make_unique<DrawOrderTabs>();
    DrawOrderTabs* tabs = owned.get();
    ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), &host, 100));
    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    AddPages(tabs, 4);
    tabs->ActivateTab(1);
    // Creating the window and activating a tab may already have painted it. Those entries are
    // dropped so that just the one print below is compared.
    tabs->drawn.clear();
    Print(tabs);
    // What is drawn later covers what was drawn earlier where tabs meet, so the active tab has to
    // come last to lie on top. With four tabs and tab 1 active the order is 3, 2, 0 and then 1.
    const std::vector<std::pair<int, BOOL>> expected = {{3, FALSE}, {2, FALSE}, {0, FALSE}, {1, TRUE}};
    EXPECT_EQ(tabs->drawn, expected);
    tabs->DestroyWindow();
}

// With the no-erase option the background stays as the owner left it.
TEST_F(TabPaintTest, TheNoEraseOptionLeavesTheBackground)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    for (const BOOL noErase : {FALSE, TRUE}) {
        SCOPED_TRACE(noErase ? "no erase" : "erasing");
        tabs->SetNoErase(noErase);
        PixelCanvas canvas(400, -200, kSentinel);
        // The message is answered with 1 whether or not anything was painted. A non-zero answer
        // tells the system that the background needs no more erasing.
        EXPECT_EQ(tabs->SendMessage(WM_ERASEBKGND, WPARAM(canvas.dc())), 1);
        EXPECT_EQ(canvas.count(kSentinel) == 400 * 200, noErase != FALSE);
    }
    tabs->DestroyWindow();
}

// Without the frame option the band fill still frames the windows: two
// raised rectangles, the face-coloured bands and a sunken rectangle, so no
// pixel outside the windows is left unpainted.
TEST_F(TabPaintTest, WithoutTheFrameOptionTheBandsAndASunkenFrameAreDrawn)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 2);
    tabs->SetDrawFrame(FALSE);
    const auto canvas = Print(tabs);
    const CRect windows = tabs->GetWindowsAreaRect();
    const int border = tabs->GetTabBorderSize();
    ASSERT_GT(border, 0);
    EXPECT_EQ(canvas->count(kSentinel), windows.Width() * windows.Height()) << "everything else is painted";
    const int middle = (windows.top + windows.bottom) / 2;
    EXPECT_EQ(canvas->rgb(0, middle), PixelOf(globalData.clrBarHilite)) << "outer raised rectangle";
    // Columns 0 and 1 hold the two raised rectangles and the band starts at column 2. With a
    // border of 5 the band covers columns 2 to 4 and the sunken line is in column 5, right before
    // the windows at 6. A border of 1 leaves no room for the line, and a border of 2 leaves none
    // for the band, hence the two conditions that follow.
    const int sunken = 2 + std::max(border - 2, 0);
    if (sunken < windows.left)
        EXPECT_EQ(canvas->rgb(sunken, middle), PixelOf(globalData.clrBarDkShadow)) << "sunken rectangle";
    if (sunken > 2) EXPECT_EQ(canvas->rgb(2, middle), PixelOf(globalData.clrBarFace)) << "band";
    tabs->DestroyWindow();
}

// With a clip rectangle only the tabs that meet it are drawn.
TEST_F(TabPaintTest, TabsOutsideTheClipRectangleAreNotDrawn)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    tabs->ActivateTab(0);
    CRect first, last;
    tabs->GetTabRect(0, first);
    tabs->GetTabRect(2, last);
    // Three pixels are cut off on all sides so that the tab's edges and their shades do not count
    // as colours below.
    const CRect inner(last.left + 3, last.top + 3, last.right - 3, last.bottom - 3);
    // Counts the different colours inside the last tab. A drawn label gives at least the text and
    // its background, while a tab that was left out gives exactly one. That makes the test
    // independent of the actual colours.
    auto colours = [&](const PixelCanvas& canvas) {
        std::set<uint32_t> seen;
        for (int y = inner.top; y < inner.bottom; ++y)
            for (int x = inner.left; x < inner.right; ++x) seen.insert(canvas.rgb(x, y));
        return seen.size();
    };
    EXPECT_GT(colours(*Print(tabs)), 1u) << "the last tab's label";
    tabs->SetTabsClipRect(first);
    EXPECT_EQ(colours(*Print(tabs)), 1u) << "only the row's background";
    tabs->SetTabsClipRect(CRect());
    tabs->DestroyWindow();
}

// A host that notes the double clicks it is given.
class DoubleClickHost : public TabHost {
public:
    std::vector<CPoint> doubleClicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The position is unpacked with the signed macros, as mouse coordinates may be negative.
        // The message is then passed on, so the host still behaves like a plain TabHost.
        if (message == WM_LBUTTONDBLCLK) doubleClicks.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return TabHost::WindowProc(message, wParam, lParam);
    }
};

// A double click in the row but on no tab is the parent's, in its own
// coordinates; one on a tab stays the tab window's.
TEST_F(TabPaintTest, ADoubleClickOffTheTabsGoesToTheParent)
{
    DoubleClickHost parent;
    ASSERT_TRUE(parent.Make(CRect(10, 10, 410, 210)));
    auto owned = std::make_unique<CKTTabWnd>();
    CKTTabWnd* tabs = owned.get();
    ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(5, 5, 395, 195), &parent, 101));
    AddPages(tabs, 2);
    CRect last;
    tabs->GetTabRect(1, last);
    // A point 20 pixels past the last tab, at mid-height. The assertion after it makes sure that
    // this is still within the tab row, since a point outside the row would test something else.
    const CPoint offTabs(last.right + 20, last.CenterPoint().y);
    ASSERT_TRUE(tabs->GetTabAreaRect().PtInRect(offTabs));
    tabs->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(offTabs.x, offTabs.y));
    // The tab window sits at (5, 5) in its parent, so a double click at (120, 185) in the tab
    // window has to reach the parent as (125, 190). The parent's own place on the screen does not
    // enter into it.
    EXPECT_EQ(parent.doubleClicks, std::vector<CPoint>{offTabs + CPoint(5, 5)});
    tabs->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(last.CenterPoint().x, last.CenterPoint().y));
    EXPECT_EQ(parent.doubleClicks.size(), 1u) << "on a tab";
    tabs->DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(TabPaintTest, PrintClientPaintsWhatPaintShows)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll, CKTBaseTabWnd::LOCATION_TOP);
    AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
    tabs->ActivateTab(1);
    // RDW_UPDATENOW paints before the call returns, and RDW_ALLCHILDREN includes the scroll
    // buttons and the pages. The screen then shows a complete picture to compare the print with.
    tabs->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    marlevo::testkit::PumpUntilIdle();
    const auto canvas = Print(tabs);
    const CRect windows = tabs->GetWindowsAreaRect();
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            // The pages cover the windows area on the screen while the print leaves it in the
            // sentinel colour, so the two must differ there. The buttons are skipped below because
            // they are windows of their own that lie over the tab window's painting.
            if (windows.PtInRect(CPoint(x, y))) continue;
            bool onButton = false;
            for (CKTTabButton* button : tabs->Buttons()) onButton |= RectInParent(*button).PtInRect(CPoint(x, y)) != 0;
            if (onButton) continue;
            if (PixelOf(marlevo::testkit::HeadlessDesktop::Pixel(x, y)) != canvas->rgb(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

class TabGoldenTest : public TabWndTest, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is the DPI and is handed to the base fixture's constructor, so it is in
    // force before any window is created.
    TabGoldenTest() : TabWndTest(GetParam()) {}
};

TEST_P(TabGoldenTest, ClassicTabsAtTheBottomAndAtTheTop)
{
    const int dpi = GetParam();
    // Sizes are kept in whole pixels by scaling with a percentage: 96 gives 100 and 144 gives 150.
    // At 144 the canvas is 450 wide and 2 * 120 + 4 = 244 high, the first window is drawn at y = 0
    // and the second at y = 124, with a strip of 4 sentinel rows between them.
    const int scale100 = dpi * 100 / 96;
    PixelCanvas canvas(300 * scale100 / 100, 2 * 80 * scale100 / 100 + 4, kSentinel);
    int y = 0;
    for (auto [style, location] : {std::pair{CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM},
                                   std::pair{CKTTabWnd::TabStyle3DScroll, CKTBaseTabWnd::LOCATION_TOP}}) {
        CKTTabWnd* tabs = MakeTabs(style, location, CSize(canvas.width(), 80 * scale100 / 100), false);
        AddPages(tabs, 3, {"Inputs", "Outputs", "Log"});
        tabs->ActivateTab(1);
        ::SetViewportOrgEx(canvas.dc(), 0, y, nullptr);
        // This message paints the tab window's own client area. The buttons are child windows, so
        // the loop after it prints each one separately, with the origin moved to the button's
        // place within the tab window.
        tabs->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        for (CKTTabButton* button : tabs->Buttons()) {
            const CRect rect = RectInParent(*button);
            // A button with an empty rectangle is not in use, such as the close button when none
            // was asked for, and has nothing to print.
            if (rect.IsRectEmpty()) continue;
            ::SetViewportOrgEx(canvas.dc(), rect.left, y + rect.top, nullptr);
            button->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        }
        y += 80 * scale100 / 100 + 4;
        tabs->DestroyWindow();
    }
    ::SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    // The DPI is part of the name, so each parameter has its own golden image: tab_window_96 and
    // tab_window_144.
    const std::string name = "tab_window_" + std::to_string(dpi);
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/docking/golden/" + name + ".png";
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, golden, 0, name));
}

INSTANTIATE_TEST_SUITE_P(Dpi, TabGoldenTest, ::testing::Values(96, 144));

// ---- keyboard and mouse ----

class TabInputTest : public TabWndTest {};

TEST_F(TabInputTest, CtrlPageDownWrapsAndSkipsHiddenTabs)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 4);
    tabs->ShowTab(2, FALSE);
    const struct {
        const char* why;
        int from;
        BYTE key;
        int to;
    } cases[] = {
        {"next skips the hidden tab", 1, VK_NEXT, 3},
        {"next wraps to the first", 3, VK_NEXT, 0},
        {"previous wraps to the last", 0, VK_PRIOR, 3},
        {"previous skips the hidden tab", 3, VK_PRIOR, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tabs->ActivateTab(c.from));
        // The key goes to the window with the focus, so the active page has to have it. From there
        // pre-translation climbs through the parents and gives the tab window its chance at the
        // chord.
        tabs->GetActiveTabWnd()->SetFocus();
        // Discards the notices of the activation above, so that the last notice read below must
        // come from the key.
        host.Take();
        marlevo::testkit::PressChord(kCtrl, c.key);
        PumpWithPreTranslation(host.GetSafeHwnd());
        EXPECT_EQ(tabs->GetActiveTab(), c.to) << c.why;
        EXPECT_EQ(::GetFocus(), tabs->GetActiveTabWnd()->GetSafeHwnd()) << c.why;
        EXPECT_EQ(host.Take().back(), (TabNotice{"change", c.to})) << c.why;
    }
}

TEST_F(TabInputTest, TheCloseButtonActsOnlyWhenReleasedOverIt)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    std::vector<TabPage*> pages = AddPages(tabs, 2);
    tabs->SetTabCloseButtonMode(1);
    BOOL hot = FALSE, pressed = FALSE;
    const CRect close = tabs->GetTabCloseRect(0, hot, pressed);
    ASSERT_FALSE(close.IsRectEmpty());
    // The button goes down over the close button and comes up at y = 20, away from it. Both halves
    // are needed to show that the press alone does not close the page.
    marlevo::testkit::Drag(close.CenterPoint(), {CPoint(close.CenterPoint().x, 20)});
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(pages[0]->closeRequests, 0) << "released away from the button";
    // Keeps the click that follows from being joined to the press before it as a double click.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(close.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(pages[0]->closeRequests, 1);
    EXPECT_EQ(pages[1]->closeRequests, 0);
}

TEST_F(TabInputTest, APressOnATabActivatesIt)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    CRect rect;
    tabs->GetTabRect(2, rect);
    marlevo::testkit::ClickAt(rect.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_EQ(ShownPages(tabs), "Tab2");
    // Tab 0 was active after the pages were added, so it is the one remembered as the previous
    // tab.
    EXPECT_EQ(tabs->GetPreviousActiveTab(), 0);
    tabs->GetTabRect(1, rect);
    marlevo::testkit::RightClickAt(rect.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 2) << "a right click activates only where the option is on";
}

// A press on the active tab focuses its window, but leaves the focus where
// it is when a window inside it already has it.
TEST_F(TabInputTest, APressOnTheActiveTabKeepsTheFocusInsideItsWindow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    std::vector<TabPage*> pages = AddPages(tabs, 2);
    // A small child window inside the first page stands for a control there. It is a local object,
    // so the test destroys its window itself at the end, while the page that is its parent still
    // exists.
    CWnd inner;
    ASSERT_TRUE(inner.CreateEx(0, KTDocking::WindowClass("TestTabPage"), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5),
                               pages[0], 1));
    CRect rect;
    tabs->GetTabRect(0, rect);
    inner.SetFocus();
    marlevo::testkit::ClickAt(rect.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), inner.GetSafeHwnd());
    // With the focus on the tab window, which is outside the page, the same click must now give it
    // to the page.
    tabs->SetFocus();
    marlevo::testkit::ClickAt(rect.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(::GetFocus(), pages[0]->GetSafeHwnd());
    inner.DestroyWindow();
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

class TabInteractionTest : public TabWndTest {
protected:
    // Records the moves and renames the host is told of; vetoes renames on request.
    void SetUp() override
    {
        TabWndTest::SetUp();
        // The list of sounds outlives a single test, so it is emptied here and Beeps counts what
        // the test itself caused. The rename test empties it again before each of its cases.
        ClearRecordedSounds();
    }
    static int Beeps()
    {
        int beeps = 0;
        for (const SoundRecord& record : RecordedSounds()) beeps += record.beep ? 1 : 0;
        return beeps;
    }
    static CString Labels(CKTTabWnd* tabs)
    {
        CString labels;
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) labels += (tab > 0 ? "," : "") + tabs->GetTabLabel(tab);
        return labels;
    }
};

TEST_F(TabInteractionTest, DraggingATabOverItsNeighbourSwapsThem)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3, {"A", "Wide label B", "C"});
    CRect first, second;
    tabs->GetTabRect(0, first);
    tabs->GetTabRect(1, second);
    // The neighbour is much wider than the dragged tab on purpose. If A is 20 wide and B is 90, B
    // runs from 21 to 111 and the pointer stops at 26. After the swap B runs from 0 to 90, so the
    // pointer is over B again, and the order must still come out swapped exactly once.
    marlevo::testkit::Drag(first.CenterPoint(), {CPoint(second.left + 5, second.CenterPoint().y)});
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(Labels(tabs), "Wide label B,A,C");
    EXPECT_EQ(tabs->GetActiveTab(), 1) << "the dragged tab stays active";
    EXPECT_EQ(ShownPages(tabs), "A");
    EXPECT_FALSE(tabs->IsDraggingTab()) << "the release ends the drag";
}

TEST_F(TabInteractionTest, CtrlAndShiftClicksSelectTabs)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 5);
    tabs->EnableMultipleSelection(TRUE);
    auto click = [&](int tab, UINT modifiers) {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        // The flag kCtrl stands for the Ctrl key and any other value for Shift. With 0 no key is
        // injected, so the value chosen here is not used.
        const BYTE key = modifiers == kCtrl ? VK_CONTROL : VK_SHIFT;
        // The modifier is held while the click is taken from the queue.
        if (modifiers != 0) marlevo::user::InjectKey(key, true);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        // The key is released after the click has been handled. Released earlier, it could already
        // be up when the tab window looks at the modifiers.
        if (modifiers != 0) marlevo::user::InjectKey(key, false);
        marlevo::testkit::PumpUntilIdle();
    };
    auto selected = [&] {
        std::string text;
        for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) text += tabs->IsTabSelected(tab) ? "x" : "-";
        return text;
    };
    click(2, kCtrl);
    EXPECT_EQ(selected(), "x-x--") << "the active tab and the Ctrl-clicked one";
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    click(4, 1);  // Shift
    EXPECT_EQ(selected(), "xxxxx") << "from the first selected tab to the clicked one";
    click(1, 0);
    EXPECT_EQ(selected(), "xxxxx") << "a plain click on a selected tab keeps the selection";
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    click(3, kCtrl);
    // Tab 3 was selected, so Ctrl takes it out again and four of the five tabs remain. A Ctrl
    // click on an unselected tab adds it, as the first click of this test shows.
    EXPECT_EQ(selected(), "xxx-x") << "Ctrl toggles";
    EXPECT_EQ(tabs->SelectedTabCount(), 4);
    // Switched off, every selection goes and Ctrl clicks only activate.
    tabs->EnableTabHighlights(FALSE);
    EXPECT_EQ(selected(), "-----");
    EXPECT_EQ(tabs->SelectedTabCount(), 0);
    click(0, kCtrl);
    EXPECT_EQ(selected(), "-----");
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    tabs->EnableTabHighlights(TRUE);
    // The earlier selection does not come back when the option returns. It starts anew from the
    // active tab 0 together with the clicked tab 4, as in the first step.
    click(4, kCtrl);
    EXPECT_EQ(selected(), "x---x");
}

TEST_F(TabInteractionTest, RenamingIsConfirmedByEnterCancelledByEscapeAndRefusedWhenEmptyOrVetoed)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2, {"Inputs", "Outputs"});
    tabs->EnableTabRename(TRUE);
    // The cases build on each other and must stay in this order. The first one renames the tab
    // from "Inputs" to "Sources", and that is the label the other three expect to find unchanged.
    struct Case {
        const char* why;
        const char* typed;
        BYTE key;
        BOOL vetoed;
        const char* label;  // label afterwards
        bool editOpen;
        int beeps;
    } cases[] = {
        {"Enter applies the new label", "Sources", VK_RETURN, FALSE, "Sources", false, 0},
        {"Escape leaves the label", "Other", VK_ESCAPE, FALSE, "Sources", false, 0},
        {"an empty label is refused with a beep", "", VK_RETURN, FALSE, "Sources", true, 1},
        {"a veto keeps the edit open with a beep", "Vetoed", VK_RETURN, TRUE, "Sources", true, 1},
    };
    for (const Case& c : cases) {
        // A case that expects the edit to stay open leaves it behind, so any leftover is closed
        // first and the double click below opens a fresh one. The sounds are cleared after that,
        // so that a beep made while closing is not counted.
        tabs->EndRename();
        ClearRecordedSounds();
        host.renameVeto = c.vetoed;
        CRect rect;
        tabs->GetTabRect(0, rect);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::DoubleClickAt(rect.CenterPoint());
        marlevo::testkit::PumpUntilIdle();
        ASSERT_NE(tabs->GetRenameEdit(), nullptr) << c.why;
        tabs->GetRenameEdit()->SetWindowText(c.typed);
        marlevo::testkit::PressKey(c.key);
        // Enter and Escape are sent through the pump with pre-translation, as an application's
        // loop would do it, so that the windows above the edit can act on them.
        PumpWithPreTranslation(host.GetSafeHwnd());
        EXPECT_EQ(tabs->GetTabLabel(0), c.label) << c.why;
        EXPECT_EQ(tabs->GetRenameEdit() != nullptr, c.editOpen) << c.why;
        EXPECT_EQ(Beeps(), c.beeps) << c.why;
    }
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

class TabMenuTest : public TabWndTest {
protected:
    void TearDown() override
    {
        // The setting is static and outlives the test. It is reset here and not in the test body,
        // so that it is undone even when an assertion leaves the body early.
        KTMenuOptions::ShowAmpersands() = FALSE;
        TabWndTest::TearDown();
    }
    static std::vector<std::string> Items(HMENU menu)
    {
        std::vector<std::string> items;
        for (int item = 0; item < ::GetMenuItemCount(menu); ++item) {
            char text[64] = {};
            ::GetMenuString(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
            // Each item becomes "text=id". The id comes back unsigned and is cast to int because
            // the tab commands are negative: the first tab reads "=-100".
            items.push_back(std::string(text) + "=" + std::to_string(static_cast<int>(::GetMenuItemID(menu, item))));
        }
        return items;
    }
};

TEST_F(TabMenuTest, TheTabListIsSortedAndDoublesAmpersandsOnlyWithTheOption)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    // The ids count down from -100 by tab index, so "outputs" is -100, "R&D" is -102 and the last
    // tab -104, and the hidden tab leaves a gap at -103. A sort that minded case would put
    // "outputs" after "R&D". With the option on, the single ampersand of "R&D" is doubled, while
    // the pair in "Inputs && more" stays as it is.
    AddPages(tabs, 5, {"outputs", "Log", "R&D", "hidden", "Inputs && more"});
    tabs->ShowTab(3, FALSE);
    for (BOOL literal : {FALSE, TRUE}) {
        KTMenuOptions::ShowAmpersands() = literal;
        HMENU menu = tabs->CreateTabsListMenu();
        const std::vector<std::string> expected =
            literal ? std::vector<std::string>{"Inputs && more=-104", "Log=-101", "outputs=-100", "R&&D=-102"}
                    : std::vector<std::string>{"Inputs && more=-104", "Log=-101", "outputs=-100", "R&D=-102"};
        EXPECT_EQ(Items(menu), expected) << "hidden tabs are left out; case does not sort";
        ::DestroyMenu(menu);
    }
}

TEST_F(TabMenuTest, TheChosenItemActivatesItsTab)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 3);
    MenuUser user;
    // Command ids run downwards from kFirstMenuCommand, so two below it is the item of tab 2. The
    // menu answers with an unsigned value, hence the cast.
    user.answer = static_cast<UINT>(CKTTabWnd::kFirstMenuCommand - 2);
    user.Arm();
    tabs->ShowTabsListMenu(CPoint(10, 10));
    EXPECT_EQ(user.calls, 1) << "the list is tracked through the context-menu manager";
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    // An answer of 0 is what tracking a menu returns when it is closed without a choice. The user
    // is armed again before the second menu is shown.
    user.answer = 0;
    user.Arm();
    tabs->ShowTabsListMenu(CPoint(10, 10));
    EXPECT_EQ(user.calls, 2);
    EXPECT_EQ(tabs->GetActiveTab(), 2) << "nothing chosen";
}

TEST_F(TabMenuTest, BusyAnimationsShareOneTimerOnTheVirtualClock)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    EXPECT_FALSE(tabs->StartTabAnimation(0)) << "no frames without images";
    HIMAGELIST frames = ::ImageList_Create(16, 16, ILC_COLOR32, 3, 0);
    for (int i = 0; i < 3; ++i) {
        CBitmap bitmap;
        bitmap.CreateBitmap(16, 16, 1, 32, nullptr);
        ::ImageList_Add(frames, static_cast<HBITMAP>(bitmap.GetSafeHandle()), nullptr);
    }
    ASSERT_TRUE(tabs->SetImageList(frames));
    EXPECT_TRUE(tabs->StartTabAnimation(0));
    EXPECT_FALSE(tabs->StartTabAnimation(0)) << "already animating";
    EXPECT_TRUE(tabs->StartTabAnimation(2));
    // One tick is 150 ms on the virtual clock, which moves each running animation on by one frame.
    // No real time passes.
    auto tick = [] {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
        marlevo::testkit::PumpUntilIdle();
    };
    tick();
    EXPECT_EQ(tabs->GetTabAnimationFrame(0), 1);
    EXPECT_EQ(tabs->GetTabAnimationFrame(2), 1);
    EXPECT_EQ(tabs->GetTabAnimationFrame(1), -1);
    tabs->StopTabAnimation(0);
    // With three frames tab 2 stood at frame 1, goes to 2 with this tick and back to 0 with the
    // next. Tab 0 has been stopped and reports -1, as does a tab that was never animated.
    tick();
    tick();
    EXPECT_EQ(tabs->GetTabAnimationFrame(2), 0) << "wraps after the last frame";
    EXPECT_EQ(tabs->GetTabAnimationFrame(0), -1);
    tabs->RemoveTab(2);
    marlevo::testkit::PumpUntilIdle();  // the tabs laid out anew paint
    // The painting caused by the removal was pumped away just before. If the timer were still
    // running, this step would make it due and the next pump would find a message to handle, so a
    // count of 0 shows that it is gone.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(150);
    EXPECT_EQ(marlevo::testkit::PumpUntilIdle(), 0) << "the timer stopped with the last animation";
    ::ImageList_Destroy(frames);
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

class TabDropTest : public TabWndTest {
protected:
    void SetUp() override
    {
        // OLE has to be ready on this thread before the base fixture and the tests make windows
        // that take part in drag and drop. TearDown goes the other way round, windows first and
        // OLE last.
        ASSERT_EQ(::OleInitialize(nullptr), S_OK);
        TabWndTest::SetUp();
    }
    void TearDown() override
    {
        TabWndTest::TearDown();
        ::OleUninitialize();
    }
    // Drags some text from the windows area onto the tab and drops it there;
    // the effect the drop answered.
    static DROPEFFECT DragTextOntoTab(CKTTabWnd* tabs, int tab)
    {
        COleDataSource source;
        // The data source takes over the memory block, so it is not freed here. Its content does
        // not matter, because the test is about the drag and not about the text.
        source.CacheGlobalData(CF_TEXT, ::GlobalAlloc(GMEM_MOVEABLE, 8));
        return DragOntoTab(tabs, tab, source);
    }
    // A toolbar button's drag data, as a toolbar hands it out.
    static DROPEFFECT DragButtonOntoTab(CKTTabWnd* tabs, int tab)
    {
        COleDataSource source;
        CKTToolbarButton button(0x500, 0, "Go", FALSE, TRUE);
        EXPECT_TRUE(button.ExportToOleData(source));
        return DragOntoTab(tabs, tab, source);
    }
    static DROPEFFECT DragOntoTab(CKTTabWnd* tabs, int tab, COleDataSource& source)
    {
        CRect rect;
        tabs->GetTabRect(tab, rect);
        // The drag starts with the button held over the active window.
        marlevo::user::InjectMouseMove(tabs->GetWindowsAreaRect().CenterPoint());
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        // The move onto the tab and the release are queued but deliberately not pumped. DoDragDrop
        // runs its own loop and takes them from the queue as the drag. Pumped earlier, they would
        // be gone and the drag would start with the button already up.
        marlevo::user::InjectMouseMove(rect.CenterPoint());
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    }
};

TEST_F(TabDropTest, AnOleDragOverATabActivatesItAndNeverDrops)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    EXPECT_EQ(DragTextOntoTab(tabs, 2), DROPEFFECT_NONE);
    EXPECT_EQ(tabs->GetActiveTab(), 2);
    EXPECT_EQ(ShownPages(tabs), "Tab2");
}

// A tab window that takes toolbar buttons, recording what it was asked.
class ButtonTakingTabs : public CKTTabWnd {
public:
    std::vector<std::string> calls;
    DWORD OnTabDragEnter(COleDataObject*, DWORD, CPoint) override { return Note("enter"); }
    DWORD OnTabDragOver(COleDataObject*, DWORD, CPoint) override { return Note("over"); }
    BOOL OnTabDrop(COleDataObject*, DWORD, CPoint) override { return Note("drop") != 0; }
    void OnTabDragLeave() override { Note("leave"); }

private:
    DWORD Note(const char* what)
    {
        // Repeated calls of the same kind are noted once, since the number of "over" calls depends
        // on how many mouse messages the drag loop handles. Three of them in a row still give a
        // single entry.
        if (calls.empty() || calls.back() != what) calls.push_back(what);
        return DROPEFFECT_MOVE;
    }
};

// While toolbars are customised a dragged toolbar button is the tab window's
// to take: no tab is activated on the way and the drop is its own.
TEST_F(TabDropTest, AToolbarButtonDraggedWhileCustomisingGoesToTheTabWindow)
{
    KTToolBarClass::SetCustomizeMode(TRUE);
    auto owned = std::make_unique<ButtonTakingTabs>();
    ButtonTakingTabs* tabs = owned.get();
    ASSERT_TRUE(tabs->CreateTabs(CKTTabWnd::TabStyle3D, CRect(0, 0, 400, 200), &host, 100));
    AddPages(tabs, 3);
    EXPECT_EQ(DragButtonOntoTab(tabs, 2), DROPEFFECT_MOVE);
    // The mode is static and shared by all tests, so it is switched off right after the drag,
    // before the checks below can leave the function.
    KTToolBarClass::SetCustomizeMode(FALSE);
    EXPECT_EQ(tabs->GetActiveTab(), 0) << "no tab is activated for a toolbar button";
    // The list must not be empty before its first and last entries are read, as front and back are
    // undefined on an empty vector.
    ASSERT_FALSE(tabs->calls.empty());
    EXPECT_EQ(tabs->calls.back(), "drop");
    EXPECT_EQ(tabs->calls.front(), "enter");
    tabs->calls.clear();
    // The same button data is now treated like the text in the test before: the tab under the
    // mouse is activated, the drop is refused, and none of the three taking calls reaches the
    // window.
    EXPECT_EQ(DragButtonOntoTab(tabs, 1), DROPEFFECT_NONE) << "not customising: an ordinary drag";
    for (const char* taken : {"enter", "over", "drop"})
        EXPECT_EQ(std::count(tabs->calls.begin(), tabs->calls.end(), taken), 0) << taken;
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    tabs->DestroyWindow();
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

class NewTabTest : public TabWndTest {};

TEST_F(NewTabTest, ThePseudoTabStaysLastIsNeverActiveAndAsksForANewTab)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 2);
    tabs->ShowNewTabButton(TRUE, "+");
    ASSERT_EQ(tabs->GetTabsNum(), 3);
    EXPECT_TRUE(tabs->IsNewTabPseudoTab(2));
    // The page is appended at index 2, where the pseudo-tab stood, and pushes that one to index 3.
    // Code that keeps the pseudo-tab's index across an insertion would point at a real tab.
    AddPages(tabs, 1, {"Added"});
    EXPECT_EQ(tabs->GetTabLabel(2), "Added") << "appended before the pseudo-tab";
    EXPECT_TRUE(tabs->IsNewTabPseudoTab(3));
    // The call succeeds although the tab asked for does not become active, so its result alone
    // does not tell which tab is active afterwards.
    EXPECT_TRUE(tabs->ActivateTab(3));
    EXPECT_EQ(tabs->GetActiveTab(), 2) << "asking for the pseudo-tab activates the tab before it";
    EXPECT_FALSE(tabs->RemoveTab(3)) << "only hiding the button removes it";

    CRect plus;
    ASSERT_TRUE(tabs->GetTabRect(3, plus));
    host.Take();
    marlevo::testkit::ClickAt(plus.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    // The whole list is compared, so the click must produce this one notice and no "change" beside
    // it.
    EXPECT_EQ(host.Take(), (std::vector<TabNotice>{{"new", 0}}));
    EXPECT_EQ(tabs->GetActiveTab(), 2);

    HMENU menu = tabs->CreateTabsListMenu();
    EXPECT_EQ(::GetMenuItemCount(menu), 3) << "the tab list leaves it out";
    ::DestroyMenu(menu);

    tabs->RemoveAllTabs();
    ASSERT_EQ(tabs->GetTabsNum(), 1) << "it survives the removal of every tab";
    EXPECT_TRUE(tabs->IsNewTabPseudoTab(0));
    EXPECT_FALSE(tabs->ActivateTab(0)) << "alone it cannot be activated";
    tabs->ShowNewTabButton(FALSE);
    EXPECT_EQ(tabs->GetTabsNum(), 0);
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

class TabTooltipTest : public TabWndTest {
protected:
    static CRect ToolRect(HWND tooltip, CKTTabWnd* tabs, int tab)
    {
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = tabs->GetSafeHwnd();
        tool.uId = static_cast<UINT_PTR>(tabs->GetTabID(tab));
        // This rectangle stands for a tool that the tooltip does not know. Both it and the zero
        // rectangle of a known tool count as empty, so the two can be told apart just by comparing
        // the whole rectangle.
        if (!::SendMessage(tooltip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) return CRect(-1, -1, -1, -1);
        return tool.rect;
    }
    // The text the tooltip shows for the tab: its own, or what the tab
    // window answers when the tooltip asks as it does before showing.
    static std::string ToolText(HWND tooltip, CKTTabWnd* tabs, int tab)
    {
        char text[128] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = tabs->GetSafeHwnd();
        tool.uId = static_cast<UINT_PTR>(tabs->GetTabID(tab));
        tool.lpszText = text;
        ::SendMessage(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        // A text of the tool's own is returned at once. An empty one, or the callback marker,
        // means that the tab window supplies the text on demand, so the question a tooltip asks
        // before showing is put together by hand below.
        if (tool.lpszText != LPSTR_TEXTCALLBACKA && text[0] != 0) return text;
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = tooltip;
        info.hdr.idFrom = tool.uId;
        info.hdr.code = TTN_GETDISPINFOA;
        // A tooltip points lpszText at its own buffer before it asks. The window may fill that
        // buffer or set the pointer to a text elsewhere, so the result is read through the
        // pointer. hwndFrom tells the window which of its two tooltips is asking.
        info.lpszText = info.szText;
        tabs->SendMessage(WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
        return info.lpszText != nullptr ? info.lpszText : "";
    }
};

TEST_F(TabTooltipTest, OnlyTabsCutShortGetATooltipAndCloseButtonsTheirOwn)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 3, {"In", "A label much too long for the tab", "Log"});
    // The limit of 60 pixels is wide enough for "In" and cuts the long label, so the two tabs fall
    // on either side of the rule.
    tabs->SetTabMaxWidth(60);
    HWND tips = tabs->GetTabTooltip();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(ToolRect(tips, tabs, 0).IsRectEmpty()) << "a label shown in full";
    CRect cut;
    tabs->GetTabRect(1, cut);
    EXPECT_EQ(ToolRect(tips, tabs, 1), cut) << "a label cut short";
    EXPECT_EQ(ToolText(tips, tabs, 1), "A label much too long for the tab");

    tabs->SetTabCloseButtonMode(1);
    BOOL hot = FALSE, pressed = FALSE;
    const CRect close = tabs->GetTabCloseRect(0, hot, pressed);
    // Mode 1 gives the active tab 0 a close button. The tool in the second tooltip covers just
    // that button and not the whole tab.
    EXPECT_EQ(ToolRect(tabs->GetCloseTooltip(), tabs, 0), close);
    EXPECT_EQ(ToolText(tabs->GetCloseTooltip(), tabs, 0), "Close");
    tabs->RemoveTab(2);
    EXPECT_EQ(ToolRect(tips, tabs, 2), CRect(-1, -1, -1, -1)) << "the removed tab's tool went with it";
}

// A tip that shows is raised above the windows made after it; the close
// buttons' tip only when it is the one showing.
TEST_F(TabTooltipTest, AShowingTipIsRaisedToTheTop)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 2);
    tabs->SetTabCloseButtonMode(1);
    const HWND tips = tabs->GetTabTooltip(), closeTips = tabs->GetCloseTooltip();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(closeTips, nullptr);
    marlevo::testkit::MessageSpy spy;
    const HWND above = spy.Create("above", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    auto raiseAbove = [&] {
        ::SetWindowPos(above, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    };
    auto show = [&](HWND from) {
        // Stands in for the notification a tooltip sends when it is about to show. No tip really
        // appears, and the tab window has just the sender and the code to go by.
        NMHDR header{from, 0, UINT(TTN_SHOW)};
        tabs->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    };
    raiseAbove();
    // Makes sure that another window really is above the tip first. Without it the next check
    // would also pass if the tip had been on top all along. A null result for the previous window
    // means that nothing lies above.
    ASSERT_NE(::GetWindow(tips, GW_HWNDPREV), nullptr);
    show(tips);
    EXPECT_EQ(::GetWindow(tips, GW_HWNDPREV), nullptr) << "the tab tip on top";
    raiseAbove();
    show(closeTips);
    EXPECT_EQ(::GetWindow(closeTips, GW_HWNDPREV), nullptr) << "the close tip on top";
    ::DestroyWindow(above);
}

TEST_F(TabTooltipTest, OverACloseButtonOnlyTheCloseButtonsTipShows)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 2);
    tabs->SetTabCloseButtonMode(1);
    // Custom texts make the two tips easy to tell apart: the tab's tip reads "Tip 0" and the close
    // button's "Close", so an answer from the wrong one would show.
    ASSERT_TRUE(tabs->SetCustomTooltips(TRUE));
    BOOL hot = FALSE, pressed = FALSE;
    CRect close = tabs->GetTabCloseRect(0, hot, pressed);
    ASSERT_FALSE(close.IsRectEmpty());
    CRect tab;
    tabs->GetTabRect(0, tab);
    // SetCursorPos takes screen coordinates, so both rectangles are converted. The tab window's
    // answer depends on where the cursor is at the moment of asking, which is why it is moved
    // before each pair of questions.
    tabs->ClientToScreen(&close);
    tabs->ClientToScreen(&tab);
    const struct {
        const char* where;
        CPoint point;
        const char* tabTip;
    } cases[] = {
        {"on the label", CPoint(tab.left + 3, tab.CenterPoint().y), "Tip 0"},
        {"on the close button", close.CenterPoint(), ""},
    };
    for (const auto& c : cases) {
        ::SetCursorPos(c.point.x, c.point.y);
        EXPECT_EQ(ToolText(tabs->GetTabTooltip(), tabs, 0), c.tabTip) << c.where;
        EXPECT_EQ(ToolText(tabs->GetCloseTooltip(), tabs, 0), "Close") << c.where;
    }
}

TEST_F(TabTooltipTest, CustomTooltipsAskTheParentForTheText)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2);
    ASSERT_TRUE(tabs->SetCustomTooltips(TRUE));
    EXPECT_EQ(ToolText(tabs->GetTabTooltip(), tabs, 1), "Tip 1");
    CRect rect;
    tabs->GetTabRect(1, rect);
    // The label "Tab1" fits its tab, so without custom texts the tool would have nothing to show.
    // With them it covers the whole tab whether the label is cut or not.
    EXPECT_EQ(ToolRect(tabs->GetTabTooltip(), tabs, 1), rect) << "custom texts show on every tab";
    ASSERT_TRUE(tabs->SetCustomTooltips(FALSE));
    EXPECT_EQ(ToolText(tabs->GetTabTooltip(), tabs, 1), "Tab1");
}

// The tab window owns its tooltips through the tooltip manager: a change of
// the tab type's parameters makes both again, each with every tab's tool;
// other types leave them alone.
TEST_F(TabTooltipTest, TheTooltipManagerMakesBothTooltipsAgainWithEveryTab)
{
    // The manager is created before the tab window, which has to be known to it as an owner as
    // soon as it exists.
    CKTTooltipManager manager;
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3DScroll);
    AddPages(tabs, 3);
    ASSERT_TRUE(manager.IsOwner(tabs->GetSafeHwnd()));
    const HWND tabTip = tabs->GetTabTooltip(), closeTip = tabs->GetCloseTooltip();

    manager.UpdateTooltips(KT_TOOLTIP_TOOLBAR);
    EXPECT_EQ(tabs->GetTabTooltip(), tabTip) << "not the tab windows' type";

    manager.SetTooltipParams(KT_TOOLTIP_TAB, RUNTIME_CLASS(CKTToolTipCtrl));
    for (const HWND old : {tabTip, closeTip}) EXPECT_FALSE(::IsWindow(old));
    for (const HWND tip : {tabs->GetTabTooltip(), tabs->GetCloseTooltip()}) {
        ASSERT_TRUE(::IsWindow(tip));
        // FromHandlePermanent returns null for a handle without a C++ object of its own, and the
        // cast then fails too. The check thus shows that the new tip is an object of the class
        // named in the parameters.
        EXPECT_NE(dynamic_cast<CKTToolTipCtrl*>(CWnd::FromHandlePermanent(tip)), nullptr) << "the manager's class";
        EXPECT_EQ(::SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    }
    EXPECT_EQ(ToolText(tabs->GetTabTooltip(), tabs, 2), "Tab2");
    EXPECT_EQ(ToolText(tabs->GetCloseTooltip(), tabs, 2), "Close");

    // The handle is kept because the object no longer has it after DestroyWindow, and the manager
    // is asked about the old handle.
    const HWND window = tabs->GetSafeHwnd();
    tabs->DestroyWindow();
    EXPECT_FALSE(manager.IsOwner(window));
}

// A touch gesture over the tabs belongs to the application's active window.
TEST_F(TabTooltipTest, AGestureGoesToTheActiveWindow)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2);
    marlevo::testkit::MessageSpy spy;
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_GESTURE) return false;
        // An arbitrary answer that nothing else would give. When it comes back from the tab
        // window's SendMessage, the gesture was passed on and its result handed through.
        result = 77;
        return true;
    });
    const HWND app = spy.Create("app", WS_POPUP | WS_VISIBLE, 500, 300, 100, 100);
    ::SetActiveWindow(app);
    ASSERT_EQ(::GetActiveWindow(), app);
    // Forgets the messages that creating and activating the window brought, so the count below is
    // of the forwarded gesture alone.
    spy.Clear();
    EXPECT_EQ(tabs->SendMessage(WM_GESTURE, 3, 0), 77);
    EXPECT_EQ(spy.Count("app", WM_GESTURE), 1);
    ::DestroyWindow(app);
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(TabLayoutTest, ADpiChangeRecomputesTheTabRowOnceThePostedNoticeArrives)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2);
    const int before = tabs->GetTabsHeight();
    CFont larger;
    ASSERT_TRUE(larger.CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Sans")));
    // The last argument asks for no redraw, so the window has the larger font but keeps the old
    // row height. That leaves the new measuring to the DPI message, which is what this test is
    // about.
    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(larger.GetSafeHandle()), FALSE);
    EXPECT_EQ(tabs->GetTabsHeight(), before) << "no redraw asked: nothing measured yet";
    tabs->SendMessage(WM_DPICHANGED_AFTERPARENT);
    EXPECT_EQ(tabs->GetTabsHeight(), before) << "the work waits for the posted notice";
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetTabsHeight(), FontHeight(tabs) + 7);
    EXPECT_GT(tabs->GetTabsHeight(), before);
    // The window is destroyed here because it still uses the font "larger", which is deleted when
    // the function ends.
    tabs->DestroyWindow();
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(TabLayoutTest, ABoldActiveTabIsMeasuredBold)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D, CKTBaseTabWnd::LOCATION_BOTTOM, CSize(400, 200), false);
    // Both tabs have the same label, so any difference in width comes from the bold font and not
    // from the text.
    AddPages(tabs, 2, {"Outputs", "Outputs"});
    tabs->SetActiveTabBold(TRUE);
    EXPECT_GT(tabs->GetTabFullWidth(0), tabs->GetTabFullWidth(1)) << "the active label in bold is wider";
    tabs->ActivateTab(1);
    EXPECT_GT(tabs->GetTabFullWidth(1), tabs->GetTabFullWidth(0)) << "the width moves with the active tab";
    tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    EXPECT_EQ(tabs->GetTabFullWidth(1), tabs->GetTabFullWidth(0)) << "a font of the program's own is never made bold";
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(TabInteractionTest, CancelModeEndsADragAndARenameWithoutChanges)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 2, {"Inputs", "Outputs"});
    CRect rect;
    tabs->GetTabRect(0, rect);
    marlevo::user::InjectMouseMove(rect.CenterPoint());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    // The press is pumped without a release, which leaves the drag under way with the mouse
    // captured.
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(tabs->IsDraggingTab());
    EXPECT_EQ(::GetCapture(), tabs->GetSafeHwnd());
    tabs->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(tabs->IsDraggingTab());
    EXPECT_NE(::GetCapture(), tabs->GetSafeHwnd());
    // The cancelled drag leaves the injected button down. It is released here so that the rename
    // part starts with the mouse at rest.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();

    tabs->EnableTabRename(TRUE);
    ASSERT_TRUE(tabs->StartRenameTab(0));
    tabs->GetRenameEdit()->SetWindowText("Changed");
    tabs->SendMessage(WM_CANCELMODE);
    EXPECT_EQ(tabs->GetRenameEdit(), nullptr);
    EXPECT_EQ(tabs->GetTabLabel(0), "Inputs");
}

}  // namespace
}  // namespace dockingtest

namespace dockingtest {
namespace {

TEST_F(TabInputTest, WithActivationOnReleaseOnlyAReleaseOverThePressedTabActivates)
{
    CKTTabWnd* tabs = MakeTabs(CKTTabWnd::TabStyle3D);
    AddPages(tabs, 3);
    tabs->SetActivateOnRelease(TRUE);
    CRect second, third;
    tabs->GetTabRect(1, second);
    tabs->GetTabRect(2, third);
    marlevo::user::InjectMouseMove(second.CenterPoint());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 0) << "the press alone changes nothing";
    // The press was on tab 1 and the release falls on tab 2. Neither may be activated: the tab
    // pressed was left, and the other was never pressed.
    marlevo::user::InjectMouseMove(third.CenterPoint());
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 0) << "released over another tab";
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    marlevo::testkit::ClickAt(second.CenterPoint());
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(tabs->GetActiveTab(), 1);
}

}  // namespace
}  // namespace dockingtest

// The "SysTabControl32" control: items, selection with its notifications,
// keys, the geometry of every layout (with the scroll child of an
// overflowing single line), TCM_ADJUSTRECT and the classic look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

// Hosts one tab control in a parent that records its notifications by name. The constructor fills
// it with "Tab 0", "Tab 1" and so on and then empties the record, so a test sees only what it
// caused itself. Tests change the control by message or by simulated input, pump the queue after
// input, and read the result through the helpers or by taking the record. Taking it also empties
// it, so each check covers the events since the last one.
struct TabFixture {
    explicit TabFixture(DWORD style, int count = 3, int width = 240, int height = 120)
    {
        tabs = parent.Child(WC_TABCONTROLA, style, 10, 10, width, height);
        for (int i = 0; i < count; ++i)
            Insert(i, ("Tab " + std::to_string(i)).c_str());
        parent.Take();
    }
    // The item's lParam is 1000 plus the requested index, not the place where the item lands:
    // asking for 99 in a strip of one tab answers 1 but stores 1099. An image of -1 means none.
    int Insert(int index, const char* text, int image = -1)
    {
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        // The structure also serves for reading and so has a non-const pointer; inserting only
        // reads the text.
        item.pszText = const_cast<char*>(text);
        item.iImage = image;
        item.lParam = 1000 + index;
        return int(SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(index), LPARAM(&item)));
    }
    // In the control's client coordinates. If the message refuses the index, the rectangle stays
    // all zero.
    RECT ItemRect(int index) const
    {
        RECT rect{};
        SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(&rect));
        return rect;
    }
    RECT Client() const
    {
        RECT rect;
        GetClientRect(tabs, &rect);
        return rect;
    }
    int Selected() const { return int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)); }
    // Converted to screen coordinates, which the simulated clicks and SetCursorPos work in.
    POINT ScreenCentre(int index) const
    {
        const RECT rect = ItemRect(index);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(tabs, &point);
        return point;
    }

    // Declared before the parent, so the desktop exists before any window is made and goes last.
    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND tabs = nullptr;
};

// Reads at most 63 characters, since the buffer also holds the terminator. The buffer starts
// zeroed, so a refused index gives an empty string.
std::string ItemText(HWND tabs, int index)
{
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, WPARAM(index), LPARAM(&item));
    return text;
}

}  // namespace

TEST(TabControl, ItemsKeepTextImageParamAndStateAndTheSelectionFollowsInserts)
{
    // Starts without tabs, so the first insert can be seen to create the selection.
    TabFixture f(0, 0);
    EXPECT_EQ(f.Selected(), -1);
    EXPECT_EQ(f.Insert(0, "First"), 0);
    EXPECT_EQ(f.Selected(), 0) << "the first item is selected";
    EXPECT_EQ(f.Insert(99, "Last"), 1) << "an index past the end appends";
    EXPECT_EQ(f.Insert(0, "New first"), 0);
    // The strip is now "New first", "First", "Last". The selection stays with "First", which moved
    // from 0 to 1.
    EXPECT_EQ(f.Selected(), 1) << "the selected item moved along";
    EXPECT_EQ(ItemText(f.tabs, 0), "New first");

    TCITEMA item{};
    item.mask = TCIF_STATE;
    item.dwState = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    // The state offers two bits but the mask admits one, so the pressed bit must be ignored.
    item.dwStateMask = TCIS_HIGHLIGHTED;
    EXPECT_TRUE(SendMessageA(f.tabs, TCM_SETITEMA, 2, LPARAM(&item)));
    TCITEMA read{};
    read.mask = TCIF_STATE | TCIF_PARAM | TCIF_IMAGE;
    // Asks for both bits, so a pressed bit that slipped through the mask would show.
    read.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    EXPECT_TRUE(SendMessageA(f.tabs, TCM_GETITEMA, 2, LPARAM(&read)));
    EXPECT_EQ(read.dwState, DWORD(TCIS_HIGHLIGHTED)) << "only the masked state bit was set";
    // Index 2 holds "Last", which was inserted with a requested index of 99.
    EXPECT_EQ(read.lParam, 1000 + 99);
    EXPECT_EQ(read.iImage, -1);

    EXPECT_EQ(SendMessageA(f.tabs, TCM_SETCURSEL, 2, 0), 1) << "answers the previous selection";
    // Holds only for the message; clicks and keys do notify, as the later tests check.
    EXPECT_TRUE(f.parent.Take().empty()) << "TCM_SETCURSEL notifies nothing";
    EXPECT_TRUE(SendMessageA(f.tabs, TCM_DELETEITEM, 2, 0));
    // The selection does not pass on to a neighbour when its tab is deleted.
    EXPECT_EQ(f.Selected(), -1) << "the selected item went";
    EXPECT_EQ(SendMessageA(f.tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(SendMessageA(f.tabs, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageA(f.tabs, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST(TabControl, BadIndexesAnswerFailureAndChangeNothing)
{
    TabFixture f(0);
    // Moved off the default tab 0, so a bad call that reset the selection to 0 or to -1 would be
    // noticed.
    SendMessageA(f.tabs, TCM_SETCURSEL, 1, 0);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>("x");
    // Recognisable values, so a write by the refused rectangle request would show.
    RECT rect{1, 2, 3, 4};
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // There are three tabs, so 3 is the first index past the end. Messages that answer an index
    // fail with -1, the others with FALSE. Inserting at -1 is refused, although inserting past the
    // end appends.
    const Case cases[] = {
        {"select -1", TCM_SETCURSEL, WPARAM(-1), 0, -1},
        {"select past the end", TCM_SETCURSEL, 3, 0, -1},
        {"get item -1", TCM_GETITEMA, WPARAM(-1), LPARAM(&item), FALSE},
        {"set item past the end", TCM_SETITEMA, 3, LPARAM(&item), FALSE},
        {"set item without a record", TCM_SETITEMA, 0, 0, FALSE},
        {"insert at -1", TCM_INSERTITEMA, WPARAM(-1), LPARAM(&item), -1},
        {"insert without a record", TCM_INSERTITEMA, 0, 0, -1},
        {"delete past the end", TCM_DELETEITEM, 3, 0, FALSE},
        {"rectangle of -1", TCM_GETITEMRECT, WPARAM(-1), LPARAM(&rect), FALSE},
        {"rectangle without a record", TCM_GETITEMRECT, 0, 0, FALSE},
        {"highlight past the end", TCM_HIGHLIGHTITEM, 7, TRUE, FALSE},
        {"hit test without a record", TCM_HITTEST, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(f.tabs, c.message, c.wParam, c.lParam), c.expected) << c.why;
    // Checked once after all rows, so no refused call may have left a trace in the count, the
    // selection, the texts or the parent's record.
    EXPECT_EQ(SendMessageA(f.tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(f.Selected(), 1);
    EXPECT_EQ(rect.left, 1) << "the caller's rectangle is untouched";
    EXPECT_EQ(ItemText(f.tabs, 0), "Tab 0");
    EXPECT_TRUE(f.parent.Take().empty());
}

TEST(TabControl, ClicksSendSelChangingThenSelChangeAndAVetoKeepsTheTab)
{
    TabFixture f(0);
    marlevo::testkit::ClickAt(f.ScreenCentre(2));
    PumpUntilIdle();
    // The order matters: the parent is asked first, then told of the change, and the click itself
    // is reported last.
    EXPECT_EQ(f.parent.Take(), (Events{"TCN_SELCHANGING", "TCN_SELCHANGE", "NM_CLICK"}));
    EXPECT_EQ(f.Selected(), 2);
    EXPECT_EQ(GetFocus(), f.tabs);

    // The parent gives this answer to each later TCN_SELCHANGING until it is replaced below.
    f.parent.Answer(TCN_SELCHANGING, TRUE);
    marlevo::testkit::ClickAt(f.ScreenCentre(0));
    PumpUntilIdle();
    // A veto drops TCN_SELCHANGE only; the click is still reported.
    EXPECT_EQ(f.parent.Take(), (Events{"TCN_SELCHANGING", "NM_CLICK"}));
    EXPECT_EQ(f.Selected(), 2) << "TRUE keeps the tab";

    // Lifts the veto, so only the tab being selected already can explain the missing change
    // notifications.
    f.parent.Answer(TCN_SELCHANGING, FALSE);
    marlevo::testkit::ClickAt(f.ScreenCentre(2));
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(), (Events{"NM_CLICK"})) << "the selected tab changes nothing";

    POINT point = f.ScreenCentre(1);
    // The messages below carry (0,0) in lParam, so the cursor itself is placed on the tab.
    SetCursorPos(point.x, point.y);
    SendMessageA(f.tabs, WM_RBUTTONDOWN, 0, 0);
    SendMessageA(f.tabs, WM_RBUTTONUP, 0, 0);
    // The right button reports its click but does not select tab 1.
    EXPECT_EQ(f.parent.Take(), (Events{"NM_RCLICK"}));
}

TEST(TabControl, EveryKeyIsReportedAndArrowsMoveTheSelection)
{
    struct Case {
        const char* why;
        DWORD style;
        BYTE key;
        int from;
        Events events;
        int to;
    };
    // Left and right move along a horizontal strip, up and down along a vertical one. Moves stop
    // at the ends and do not wrap: left at tab 0 stays at 0. TCN_KEYDOWN comes first in every row,
    // even for a key that moves nothing.
    const Case cases[] = {
        {"right", 0, VK_RIGHT, 0, {"TCN_KEYDOWN", "TCN_SELCHANGING", "TCN_SELCHANGE"}, 1},
        {"left", 0, VK_LEFT, 2, {"TCN_KEYDOWN", "TCN_SELCHANGING", "TCN_SELCHANGE"}, 1},
        {"left at the first tab", 0, VK_LEFT, 0, {"TCN_KEYDOWN"}, 0},
        {"right at the last tab", 0, VK_RIGHT, 2, {"TCN_KEYDOWN"}, 2},
        {"down on a horizontal strip", 0, VK_DOWN, 0, {"TCN_KEYDOWN"}, 0},
        {"a letter", 0, 'A', 1, {"TCN_KEYDOWN"}, 1},
        {"down when vertical", TCS_VERTICAL | TCS_MULTILINE, VK_DOWN, 0,
         {"TCN_KEYDOWN", "TCN_SELCHANGING", "TCN_SELCHANGE"}, 1},
        {"right when vertical", TCS_VERTICAL | TCS_MULTILINE, VK_RIGHT, 0, {"TCN_KEYDOWN"}, 0},
    };
    for (const Case& c : cases) {
        // A fresh control for each row, so no selection or focus carries over.
        TabFixture f(c.style);
        SendMessageA(f.tabs, TCM_SETCURSEL, WPARAM(c.from), 0);
        SetFocus(f.tabs);
        // Drops whatever selecting and focusing may have reported, so the comparison starts at the
        // key.
        f.parent.Take();
        marlevo::testkit::PressKey(c.key);
        PumpUntilIdle();
        EXPECT_EQ(f.parent.Take(), c.events) << c.why;
        EXPECT_EQ(f.Selected(), c.to) << c.why;
    }
}

TEST(TabControl, AHandlerDestroyingTheControlDuringSelChangingEndsTheClickSafely)
{
    TabFixture f(0);
    // The window is destroyed while the control is waiting for the answer to its own notification.
    f.parent.onNotify = [&](const NMHDR& header) {
        if (header.code == TCN_SELCHANGING)
            DestroyWindow(f.tabs);
    };
    marlevo::testkit::ClickAt(f.ScreenCentre(1));
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(f.tabs));
    // Neither TCN_SELCHANGE nor NM_CLICK may follow, since the control they would name no longer
    // exists.
    EXPECT_EQ(f.parent.Take(), (Events{"TCN_SELCHANGING"}));
}

// ---- Geometry -----------------------------------------------------------------------

TEST(TabControl, LayoutsPlaceTabsOnTheirSideAndAdjustRectRoundTrips)
{
    struct Case {
        const char* why;
        DWORD style;
        int count;
        int rows;    // expected row count
        char side;   // 't'op, 'b'ottom, 'l'eft, 'r'ight
    };
    // The nine tabs do not fit one line of a 200 pixel wide control and are expected to take three
    // rows. The single letter picks the edge check in the switch below.
    const Case cases[] = {
        {"single line", 0, 3, 1, 't'},
        {"multi-line wraps", TCS_MULTILINE, 9, 3, 't'},
        {"bottom", TCS_BOTTOM, 3, 1, 'b'},
        {"vertical", TCS_VERTICAL | TCS_MULTILINE, 3, 1, 'l'},
        {"vertical right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, 3, 1, 'r'},
        {"buttons", TCS_BUTTONS, 3, 1, 't'},
    };
    for (const Case& c : cases) {
        TabFixture f(c.style, c.count, 200, 160);
        const RECT client = f.Client();
        EXPECT_EQ(SendMessageA(f.tabs, TCM_GETROWCOUNT, 0, 0), c.rows) << c.why;
        RECT display = client;
        // FALSE turns a window rectangle into the display area, so passing the whole client gives
        // the part left over for the page.
        SendMessageA(f.tabs, TCM_ADJUSTRECT, FALSE, LPARAM(&display));
        for (int i = 0; i < c.count; ++i) {
            const RECT item = f.ItemRect(i);
            RECT overlap;
            // Rectangles that only share an edge do not intersect, because right and bottom lie
            // just outside the area. A tab may therefore touch the display area.
            EXPECT_FALSE(IntersectRect(&overlap, &item, &display)) << c.why << " tab " << i << " over the display";
            EXPECT_TRUE(item.left >= 0 && item.top >= 0 && item.right <= client.right && item.bottom <= client.bottom)
                << c.why << " tab " << i << " inside the client";
            switch (c.side) {
            case 't': EXPECT_LE(item.bottom, display.top) << c.why; break;
            case 'b': EXPECT_GE(item.top, display.bottom) << c.why; break;
            case 'l': EXPECT_LE(item.right, display.left) << c.why; break;
            case 'r': EXPECT_GE(item.left, display.right) << c.why; break;
            }
            // The tabs have text and no image, so the centre of each must count as its label.
            TCHITTESTINFO hit{{(item.left + item.right) / 2, (item.top + item.bottom) / 2}, 0};
            EXPECT_EQ(SendMessageA(f.tabs, TCM_HITTEST, 0, LPARAM(&hit)), i) << c.why;
            EXPECT_EQ(hit.flags, UINT(TCHT_ONITEMLABEL));
        }
        // The middle of the page belongs to no tab, so the index is -1.
        TCHITTESTINFO body{{(display.left + display.right) / 2, (display.top + display.bottom) / 2}, 0};
        EXPECT_EQ(SendMessageA(f.tabs, TCM_HITTEST, 0, LPARAM(&body)), -1) << c.why;
        EXPECT_EQ(body.flags, UINT(TCHT_NOWHERE));
        // TRUE does the reverse, from display area to window rectangle. Both directions must use
        // the same margins, so the trip has to end exactly at the client rectangle.
        RECT back = display;
        SendMessageA(f.tabs, TCM_ADJUSTRECT, TRUE, LPARAM(&back));
        EXPECT_TRUE(EqualRect(&back, &client)) << c.why << ": display area back to the window rectangle";
    }
}

TEST(TabControl, TheSelectedRowOfAMultiLineStripMovesNextToTheBody)
{
    TabFixture f(TCS_MULTILINE, 9, 200, 160);
    ASSERT_EQ(SendMessageA(f.tabs, TCM_GETROWCOUNT, 0, 0), 3);
    const int bodyRowTop = f.ItemRect(0).top;  // tab 0 is selected: its row lies next to the body
    // With tabs on top, the row next to the body is the lowest one and so has the largest top.
    EXPECT_GT(bodyRowTop, f.ItemRect(8).top);
    SendMessageA(f.tabs, TCM_SETCURSEL, 8, 0);
    EXPECT_EQ(f.ItemRect(8).top, bodyRowTop) << "the row of tab 8 took the place next to the body";
    // Tab 0's row has given up its place and now lies higher.
    EXPECT_LT(f.ItemRect(0).top, bodyRowTop);
}

TEST(TabControl, AnOverflowingSingleLineShowsAHorizontalUpDownWhoseStepReachesTheTabControlFirst)
{
    // Twelve tabs on a single line are wider than 200 pixels, which makes the control create its
    // scroll child.
    TabFixture f(0, 12, 200, 100);
    // The scroll child is found by its id, 1.
    HWND scroll = GetDlgItem(f.tabs, 1);
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(IsWindowVisible(scroll));
    char name[32] = {};
    GetClassNameA(scroll, name, sizeof name);
    EXPECT_STREQ(name, UPDOWN_CLASSA);
    EXPECT_TRUE(GetWindowLongPtrA(scroll, GWL_STYLE) & UDS_HORZ);
    RECT scrollRect;
    GetWindowRect(scroll, &scrollRect);
    // Treats the rectangle as two points and converts both from screen to client coordinates.
    MapWindowPoints(nullptr, f.tabs, reinterpret_cast<POINT*>(&scrollRect), 2);
    EXPECT_EQ(scrollRect.right, f.Client().right);

    // Watch the tab control's own messages: the step's notification comes before the tabs move.
    static RECT seenAtDelta;
    // Static because the replacement procedure below is a lambda without captures, and only such a
    // lambda converts to a plain function pointer.
    static WNDPROC original;
    // Statics keep their value when the test is repeated in one process, so the old result is
    // cleared.
    seenAtDelta = RECT{};
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(f.tabs, GWLP_WNDPROC));
    // The unary plus turns the lambda into a function pointer, which the cast to LONG_PTR needs.
    SetWindowLongPtrA(f.tabs, GWLP_WNDPROC,
                      LONG_PTR(+[](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                          // The tab control is the parent of the up-down and so receives its
                          // notification. The rectangle is read before the original procedure
                          // runs, hence before the control can react.
                          if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS)
                              SendMessageA(window, TCM_GETITEMRECT, 0, LPARAM(&seenAtDelta));
                          return CallWindowProcA(original, window, message, wParam, lParam);
                      }));
    const RECT before = f.ItemRect(0);
    // Three pixels in from the right edge, on the arrow that scrolls the strip onwards.
    POINT right{scrollRect.right - 3, (scrollRect.top + scrollRect.bottom) / 2};
    ClientToScreen(f.tabs, &right);
    marlevo::testkit::ClickAt(right);
    PumpUntilIdle();
    // Equal rectangles also prove that the notification arrived at all, since the record was
    // cleared to zeros.
    EXPECT_TRUE(EqualRect(&seenAtDelta, &before)) << "UDN_DELTAPOS arrived before the tabs moved";
    const RECT after = f.ItemRect(0);
    EXPECT_LT(after.left, before.left) << "the strip scrolled by one tab";
    // The strip moves by exactly the width of tab 0. If that tab ran from 2 to 52, it would now
    // start at -48.
    EXPECT_EQ(before.left - after.left, before.right - before.left + 0);
    EXPECT_TRUE(f.parent.Take().empty()) << "the parent hears nothing of the scrolling";
    // Puts the control's own procedure back, so the remaining steps and the teardown run without
    // the watcher.
    SetWindowLongPtrA(f.tabs, GWLP_WNDPROC, LONG_PTR(original));

    SendMessageA(f.tabs, TCM_SETCURSEL, 11, 0);
    const RECT last = f.ItemRect(11);
    // The last tab must end before the scroll child begins, and not merely inside the client area,
    // or the arrows would cover it.
    EXPECT_LE(last.right, scrollRect.left) << "selecting a hidden tab scrolls it into view";
}

TEST(TabControl, OwnerDrawnTabsAreDrawnByTheParentOnePerTab)
{
    TabFixture f(TCS_OWNERDRAWFIXED);
    // Forgets draw requests from earlier paints, so only the forced repaint is counted.
    f.parent.drawItems.clear();
    RedrawWindow(f.tabs, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(f.parent.drawItems.size(), 3u);
    for (const DRAWITEMSTRUCT& draw : f.parent.drawItems) {
        EXPECT_EQ(draw.CtlType, UINT(ODT_TAB));
        EXPECT_EQ(draw.CtlID, 100u);
        EXPECT_EQ(draw.hwndItem, f.tabs);
        // The parent gets back the lParam given at insertion: tab 2 carries 1002. The fixture
        // inserts in order, so requested and actual indexes agree.
        EXPECT_EQ(draw.itemData, ULONG_PTR(1000 + draw.itemID));
        // Tab 0 is the selected one because it was inserted first and nothing has changed that.
        EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, draw.itemID == 0);
    }
    EXPECT_EQ(f.parent.drawItems.back().itemID, 0u) << "the selected tab is drawn last, over its neighbours";
}

// ---- Look ------------------------------------------------------------------------------

struct TabLook {
    // Names both the golden picture and the test, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    int dpi;
    DWORD style;
    DWORD exStyle;
};

class TabControlLook : public ::testing::TestWithParam<TabLook> {};

TEST_P(TabControlLook, PrintedClientMatchesGolden)
{
    const TabLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    // The multi-line strip is narrower, 180 instead of 280, to make the labels wrap. Sizes scale
    // with the DPI: 180 becomes 270 at 144, and the height 90 becomes 135.
    const int width = MulDiv(c.style & TCS_MULTILINE ? 180 : 280, c.dpi, 96), height = MulDiv(90, c.dpi, 96);
    HWND tabs = parent.Child(WC_TABCONTROLA, c.style, 0, 0, width, height);
    const char* labels[] = {"General", "Inputs", "Outputs", "Web"};
    for (int i = 0; i < 4; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(labels[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    // A mask of zero applies every bit of the given style.
    SendMessageA(tabs, TCM_SETEXTENDEDSTYLE, 0, c.exStyle);
    // Selecting and highlighting come after the inserts, since both refuse an index that has no
    // tab yet. The picture thus shows "Inputs" selected and "Web" highlighted.
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    SendMessageA(tabs, TCM_HIGHLIGHTITEM, 3, TRUE);
    PumpUntilIdle();
    PixelCanvas printed(width, height);
    SendMessageA(tabs, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, control_test::GoldenPath(c.name), 0, c.name));

    // The screen shows what WM_PRINTCLIENT printed.
    PixelCanvas screen(width, height);
    // Common controls draw into a DC passed in wParam, so the normal paint path can be captured
    // without reading the screen.
    SendMessageA(tabs, WM_PAINT, WPARAM(screen.dc()), 0);
    // Compares a grid of samples and not every pixel: at 280 by 90 that is 56 columns by 13 rows,
    // 728 points. The check is fatal, so a mismatch reports one point and not hundreds.
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 5)
            ASSERT_EQ(screen.rgb(x, y), printed.rgb(x, y)) << x << "," << y;
}

// The third argument turns each name into the test's suffix, so a failure shows which look
// differs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TabControlLook,
    ::testing::Values(TabLook{"tab_top_96", 96, 0, 0}, TabLook{"tab_top_144", 144, 0, 0},
                      TabLook{"tab_bottom_96", 96, TCS_BOTTOM, 0},
                      TabLook{"tab_vertical_96", 96, TCS_VERTICAL | TCS_MULTILINE, 0},
                      TabLook{"tab_buttons_96", 96, TCS_BUTTONS, 0},
                      TabLook{"tab_flat_separators_96", 96, TCS_BUTTONS | TCS_FLATBUTTONS, TCS_EX_FLATSEPARATORS},
                      TabLook{"tab_multiline_144", 144, TCS_MULTILINE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabControl, FixedWidthsPaddingAndImagesSizeTheTabs)
{
    TabFixture f(TCS_FIXEDWIDTH, 3, 300, 100);
    // Width is in the low word and height in the high word, both in the request and in the answer.
    const LRESULT previous = SendMessageA(f.tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(70, 30));
    EXPECT_GT(HIWORD(previous), 0) << "answers the previous size";
    for (int i = 0; i < 3; ++i) {
        const RECT rect = f.ItemRect(i);
        EXPECT_EQ(rect.right - rect.left, 70) << i;
        EXPECT_EQ(rect.bottom - rect.top, 30) << i;
    }
    // Back to measured tabs.
    SetWindowLongPtrA(f.tabs, GWL_STYLE, GetWindowLongPtrA(f.tabs, GWL_STYLE) & ~LONG_PTR(TCS_FIXEDWIDTH));
    // With the fixed-width style removed, a size of zero lets the tabs follow their contents
    // again.
    SendMessageA(f.tabs, TCM_SETITEMSIZE, 0, 0);
    const RECT before = f.ItemRect(0);
    // 20 pixels of horizontal and 10 of vertical padding, so the tab must grow in both directions.
    SendMessageA(f.tabs, TCM_SETPADDING, 0, MAKELPARAM(20, 10));
    const RECT after = f.ItemRect(0);
    EXPECT_GT(after.right - after.left, before.right - before.left) << "wider padding, wider tab";
    EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
    HIMAGELIST images = ImageList_Create(24, 24, ILC_COLOR32, 1, 0);
    // Answers the previous list, and there was none.
    EXPECT_EQ(SendMessageA(f.tabs, TCM_SETIMAGELIST, 0, LPARAM(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(f.tabs, TCM_GETIMAGELIST, 0, 0)), images);
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    item.iImage = 0;
    // Only the image is in the mask, so the tab keeps its text and the width has to hold both.
    SendMessageA(f.tabs, TCM_SETITEMA, 0, LPARAM(&item));
    const RECT withImage = f.ItemRect(0);
    // The tab must grow by at least the 24 pixels of the image; a gap beside it may add more.
    EXPECT_GE(withImage.right - withImage.left, after.right - after.left + 24) << "room for the image";
    // The list is detached before it is destroyed, because the control does not own it and would
    // otherwise keep a dead handle.
    SendMessageA(f.tabs, TCM_SETIMAGELIST, 0, 0);
    ImageList_Destroy(images);
}

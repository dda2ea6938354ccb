// The "SysHeader32" control: items and order, layout, hit tests, clicks and
// divider drags with their notifications in order, and the classic look.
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

// Gives each test a control with known geometry. The default widths 60, 80 and 50 put the dividers
// at client x 60, 140 and 190, and the control is 260 wide, so x 190 to 259 stays empty. The hit
// tests, drags and rectangles below rely on these numbers.
struct HeaderFixture {
    explicit HeaderFixture(DWORD style, std::vector<int> widths = {60, 80, 50})
    {
        header = parent.Child(WC_HEADERA, style, 10, 10, 260, 22);
        for (size_t i = 0; i < widths.size(); ++i)
            Insert(int(i), ("Column " + std::to_string(i)).c_str(), widths[i]);
        // Drops what the parent recorded during creation and the inserts, so that a later Take()
        // can be compared with an exact list.
        parent.Take();
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(header, message, wParam, lParam);
    }
    // Returns the index the control reports, or -1 on refusal. The item gets lParam 500 + index,
    // so column 1 carries 501, which later tests use to recognise it.
    int Insert(int index, const char* text, int width, int format = HDF_LEFT | HDF_STRING)
    {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
        // HDITEMA uses one non-const pointer for both setting and getting text; an insert only
        // reads through it, so the cast does no harm.
        item.pszText = const_cast<char*>(text);
        item.cxy = width;
        item.fmt = format;
        item.lParam = 500 + index;
        return int(Send(HDM_INSERTITEMA, WPARAM(index), LPARAM(&item)));
    }
    // The record starts zeroed and the result of the message is not checked, so an index the
    // control refuses reads as width 0.
    int Width(int index)
    {
        HDITEMA item{};
        item.mask = HDI_WIDTH;
        Send(HDM_GETITEMA, WPARAM(index), LPARAM(&item));
        return item.cxy;
    }
    POINT Screen(int x, int y) const { return marlevo::testkit::ScreenPoint(header, x, y); }

    // Members are built in this order and destroyed in reverse: the desktop must exist before the
    // parent window and outlive it. The header handle is filled in by the constructor body, once
    // the parent is there.
    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND header = nullptr;
};

}  // namespace

TEST(Header, ItemsKeepTheirFieldsAndTheOrderDecidesTheRectangles)
{
    HeaderFixture f(0);
    char text[32] = {};
    HDITEMA item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM | HDI_ORDER;
    item.pszText = text;
    // The control copies the text into the caller's buffer, so it must be told the capacity, here
    // 32 including the terminator.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(f.Send(HDM_GETITEMA, 1, LPARAM(&item)));
    EXPECT_STREQ(text, "Column 1");
    EXPECT_EQ(item.cxy, 80);
    EXPECT_EQ(item.fmt, HDF_LEFT | HDF_STRING);
    EXPECT_EQ(item.lParam, 501);
    EXPECT_EQ(item.iOrder, 1);

    RECT rect{};
    ASSERT_TRUE(f.Send(HDM_GETITEMRECT, 1, LPARAM(&rect)));
    EXPECT_EQ(rect.left, 60);
    EXPECT_EQ(rect.right, 140);
    // The array maps position to item index. {2, 0, 1} puts column 2 at 0 to 50, column 0 at 50 to
    // 110 and column 1 at 110 to 190, while the indexes themselves stay as they were.
    int order[3] = {2, 0, 1};
    ASSERT_TRUE(f.Send(HDM_SETORDERARRAY, 3, LPARAM(order)));
    f.Send(HDM_GETITEMRECT, 1, LPARAM(&rect));
    EXPECT_EQ(rect.left, 50 + 60) << "column 1 shows last now";
    EXPECT_EQ(f.Send(HDM_ORDERTOINDEX, 0), 2);
    int read[3] = {};
    ASSERT_TRUE(f.Send(HDM_GETORDERARRAY, 3, LPARAM(read)));
    EXPECT_EQ(std::vector<int>(read, read + 3), std::vector<int>({2, 0, 1}));

    // Removing index 0 from {2, 0, 1} leaves {2, 1}; both are above the deleted index and drop by
    // one, giving {1, 0}.
    ASSERT_TRUE(f.Send(HDM_DELETEITEM, 0));
    EXPECT_EQ(f.Send(HDM_GETITEMCOUNT), 2);
    f.Send(HDM_GETORDERARRAY, 2, LPARAM(read));
    EXPECT_EQ(std::vector<int>(read, read + 2), std::vector<int>({1, 0})) << "indexes above the deleted one move down";
}

// The cases share one fixture, so state damaged by an earlier message would still show in the
// checks after the loop: three items, the first width still 60, the rectangle unwritten and no
// notification sent.
TEST(Header, BadInputIsRefusedAndChangesNothing)
{
    HeaderFixture f(0);
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = 5;
    // Non-zero values make a write by the refused HDM_GETITEMRECT visible.
    RECT rect{1, 2, 3, 4};
    // Index 0 appears twice and 2 is missing, so this is no permutation of the three items.
    int badOrder[3] = {0, 0, 1};
    HDLAYOUT noRect{nullptr, nullptr};
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT expected;
    };
    // With three items, 3 is the first index past the end. WPARAM(-1) turns into the largest
    // unsigned value, so it tests that the control does not take it for a valid index.
    const Case cases[] = {
        {"insert at -1", HDM_INSERTITEMA, WPARAM(-1), LPARAM(&item), -1},
        {"insert without a record", HDM_INSERTITEMA, 0, 0, -1},
        {"get -1", HDM_GETITEMA, WPARAM(-1), LPARAM(&item), FALSE},
        {"set past the end", HDM_SETITEMA, 3, LPARAM(&item), FALSE},
        {"delete past the end", HDM_DELETEITEM, 3, 0, FALSE},
        {"rectangle of -1", HDM_GETITEMRECT, WPARAM(-1), LPARAM(&rect), FALSE},
        {"order that is no permutation", HDM_SETORDERARRAY, 3, LPARAM(badOrder), FALSE},
        {"order of the wrong length", HDM_SETORDERARRAY, 2, LPARAM(badOrder), FALSE},
        {"order to index past the end", HDM_ORDERTOINDEX, 3, 0, -1},
        {"layout without records", HDM_LAYOUT, 0, LPARAM(&noRect), FALSE},
        {"hit test without a record", HDM_HITTEST, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Send(c.message, c.wParam, c.lParam), c.expected) << c.why;
    EXPECT_EQ(f.Send(HDM_GETITEMCOUNT), 3);
    EXPECT_EQ(f.Width(0), 60);
    EXPECT_EQ(rect.left, 1);
    EXPECT_TRUE(f.parent.Take().empty());
}

TEST(Header, LayoutTakesTheFontsHeightAndHandsBackTheRest)
{
    HeaderFixture f(0);
    HDC dc = GetDC(f.header);
    // The expected height is measured with the stock GUI font, since no WM_SETFONT has been sent
    // to the header yet.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(f.header, dc);
    // The offsets differ from zero so that position and size can't be confused: x 5, y 10 and
    // width 205 - 5 = 200 must come back in the WINDOWPOS.
    RECT rest{5, 10, 205, 150};
    WINDOWPOS pos{};
    HDLAYOUT layout{&rest, &pos};
    ASSERT_TRUE(f.Send(HDM_LAYOUT, 0, LPARAM(&layout)));
    EXPECT_EQ(pos.hwnd, f.header);
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.y, 10);
    EXPECT_EQ(pos.cx, 200);
    EXPECT_GT(pos.cy, int(metrics.tmHeight)) << "the text and its margins";
    EXPECT_LT(pos.cy, 3 * int(metrics.tmHeight));
    // The layout takes its strip from the top of the rectangle and leaves the bottom alone, so
    // what remains is the room for the content below the header.
    EXPECT_EQ(rest.top, 10 + pos.cy);
    EXPECT_EQ(rest.bottom, 150);

    // A larger font makes a taller header.
    LOGFONTA big{};
    // A negative height asks for a character height of 24 pixels rather than a cell height, so
    // text plus margins must come out above 24.
    big.lfHeight = -24;
    strcpy(big.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirectA(&big);
    f.Send(WM_SETFONT, WPARAM(font), FALSE);
    RECT again{0, 0, 100, 100};
    HDLAYOUT second{&again, &pos};
    f.Send(HDM_LAYOUT, 0, LPARAM(&second));
    EXPECT_GT(pos.cy, 24);
    // The control uses the caller's font without owning it, so it goes back to the default before
    // the font is deleted.
    f.Send(WM_SETFONT, 0, FALSE);
    DeleteObject(font);

    // A hidden header still answers the layout, but with height 0, and so takes nothing from the
    // rectangle. pos still holds the height of the larger font, so the 0 must have been written by
    // this call.
    SetWindowLongPtrA(f.header, GWL_STYLE, GetWindowLongPtrA(f.header, GWL_STYLE) | HDS_HIDDEN);
    RECT hidden{0, 0, 100, 100};
    HDLAYOUT third{&hidden, &pos};
    f.Send(HDM_LAYOUT, 0, LPARAM(&third));
    EXPECT_EQ(pos.cy, 0);
    EXPECT_EQ(hidden.top, 0);
}

TEST(Header, HitTestsTellHeaderDividerAndNowhere)
{
    HeaderFixture f(0);
    struct Case {
        POINT point;
        int item;
        UINT flags;
    };
    // The divider zone reaches to both sides of the edge: 58, 60 and 62 all belong to the divider
    // of item 0, even though 62 already lies inside column 1. 230 is within the control but past
    // the last column at 190, which gives HHT_NOWHERE, while 300 is beyond the 260 wide client
    // area.
    const Case cases[] = {
        {{30, 10}, 0, HHT_ONHEADER},      {{60, 10}, 0, HHT_ONDIVIDER},   {{58, 10}, 0, HHT_ONDIVIDER},
        {{62, 10}, 0, HHT_ONDIVIDER},     {{100, 10}, 1, HHT_ONHEADER},   {{140, 10}, 1, HHT_ONDIVIDER},
        {{189, 10}, 2, HHT_ONDIVIDER},    {{230, 10}, -1, HHT_NOWHERE},   {{30, -3}, -1, HHT_ABOVE},
        {{30, 40}, -1, HHT_BELOW},        {{-4, 10}, -1, HHT_TOLEFT},     {{300, 10}, -1, HHT_TORIGHT},
    };
    for (const Case& c : cases) {
        // The index starts at 99, so a miss passes only if the control writes -1 into the record
        // as well as returning it.
        HDHITTESTINFO info{c.point, 0, 99};
        EXPECT_EQ(f.Send(HDM_HITTEST, 0, LPARAM(&info)), c.item) << c.point.x << "," << c.point.y;
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.flags, c.flags) << c.point.x << "," << c.point.y;
    }
}

TEST(Header, ButtonClicksOnOneItemSendItemClick)
{
    struct Case {
        const char* why;
        DWORD style;
        POINT from, to;
        Events events;
    };
    // Column 0 spans 0 to 60, so moving from 20 to 40 stays on one item and still counts as a
    // click, while 100 lies in column 1 and cancels it.
    const Case cases[] = {
        {"press and release on one item", HDS_BUTTONS, {20, 10}, {40, 12}, {"HDN_ITEMCLICK"}},
        {"released on another item", HDS_BUTTONS, {20, 10}, {100, 10}, {}},
        {"without HDS_BUTTONS", 0, {20, 10}, {40, 12}, {}},
    };
    for (const Case& c : cases) {
        HeaderFixture f(c.style);
        // -2 is neither an item index nor the usual -1, so a handler that never ran can't look
        // like a result.
        int clickedItem = -2;
        f.parent.onNotify = [&](const NMHDR& header) {
            // NMHDR is the first member of NMHEADERA, which makes the cast valid for header
            // notifications; the code is checked before iItem is read.
            if (header.code == HDN_ITEMCLICKA)
                clickedItem = reinterpret_cast<const NMHEADERA&>(header).iItem;
        };
        marlevo::testkit::Drag(f.Screen(c.from.x, c.from.y), {f.Screen(c.to.x, c.to.y)});
        PumpUntilIdle();
        EXPECT_EQ(f.parent.Take(), c.events) << c.why;
        if (!c.events.empty()) {
            EXPECT_EQ(clickedItem, 0);
        }
    }
}

TEST(Header, DividerDragsNotifyInOrderAndAVetoOrNoSizingStopsThem)
{
    struct Case {
        const char* why;
        DWORD style;
        bool vetoBegin;
        Events events;
        int width;
    };
    // Without HDS_FULLDRAG the width changes once, after HDN_ENDTRACK. With it, each HDN_TRACK is
    // followed at once by its own changing and changed pair, and nothing is left to apply at the
    // end. Both end at 90.
    const Case cases[] = {
        {"drag",
         0,
         false,
         {"HDN_BEGINTRACK", "HDN_TRACK", "HDN_TRACK", "HDN_ENDTRACK", "HDN_ITEMCHANGING", "HDN_ITEMCHANGED"},
         90},
        {"full drag, live",
         HDS_FULLDRAG,
         false,
         {"HDN_BEGINTRACK", "HDN_TRACK", "HDN_ITEMCHANGING", "HDN_ITEMCHANGED", "HDN_TRACK", "HDN_ITEMCHANGING",
          "HDN_ITEMCHANGED", "HDN_ENDTRACK"},
         90},
        {"begin vetoed", 0, true, {"HDN_BEGINTRACK"}, 60},
        {"no sizing", HDS_NOSIZING, false, {}, 60},
    };
    for (const Case& c : cases) {
        HeaderFixture f(c.style);
        // TRUE as the answer to HDN_BEGINTRACK refuses the drag, so no further notification
        // follows and the width stays 60.
        f.parent.Answer(HDN_BEGINTRACKA, c.vetoBegin ? TRUE : FALSE);
        std::vector<int> trackWidths;
        f.parent.onNotify = [&](const NMHDR& header) {
            const auto& notify = reinterpret_cast<const NMHEADERA&>(header);
            if (header.code == HDN_TRACKA && notify.pitem)
                trackWidths.push_back(notify.pitem->cxy);
        };
        // The press lands on the divider of column 0 and the pointer then moves in two steps. The
        // widths follow it: 60 + 15 = 75, then 60 + 30 = 90.
        marlevo::testkit::Drag(f.Screen(60, 10), {f.Screen(75, 10), f.Screen(90, 10)});
        PumpUntilIdle();
        EXPECT_EQ(f.parent.Take(), c.events) << c.why;
        EXPECT_EQ(f.Width(0), c.width) << c.why;
        // The vetoed and the unsizable case never track, so they have no widths to compare.
        if (c.events.size() > 1) {
            EXPECT_EQ(trackWidths, std::vector<int>({75, 90})) << c.why;
        }
    }
}

TEST(Header, EscapeRestoresTheWidthAndADividerDoubleClickIsReported)
{
    // Live sizing matters here: the width has already changed to 60 + 40 = 100 when Esc arrives,
    // so there is something to restore.
    HeaderFixture f(HDS_FULLDRAG);
    // Key input goes to the window with the focus, so the header needs it to see Esc.
    SetFocus(f.header);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    f.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 10));
    EXPECT_EQ(f.Width(0), 100);
    f.parent.Take();
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(f.Width(0), 60) << "Esc restores the width";
    // The drag ends first and the old width is then set as an ordinary item change, so a parent
    // that follows HDN_ITEMCHANGED learns of the restore too.
    EXPECT_EQ(f.parent.Take(), (Events{"HDN_ENDTRACK", "HDN_ITEMCHANGING", "HDN_ITEMCHANGED"}));
    EXPECT_EQ(GetCapture(), nullptr);

    int item = -1;
    f.parent.onNotify = [&](const NMHDR& header) { item = reinterpret_cast<const NMHEADERA&>(header).iItem; };
    // Column 0 is back at 60, so the divider of column 1 is again at 60 + 80 = 140. The first
    // click of the pair may send notifications of its own, so just the last one is checked.
    marlevo::testkit::ClickAt(f.Screen(140, 10), 2);
    PumpUntilIdle();
    const Events events = f.parent.Take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "HDN_DIVIDERDBLCLICK");
    EXPECT_EQ(item, 1);
}

// After the delete, index 0 names the former column 1. A drag that still held the old index would
// resize that 80 wide column on the next move, so the delete must drop the capture and the
// tracking together.
TEST(Header, DeletingTheTrackedItemEndsTheDragWithoutStaleState)
{
    HeaderFixture f(0);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 10));
    EXPECT_EQ(GetCapture(), f.header);
    EXPECT_TRUE(f.Send(HDM_DELETEITEM, 0));
    EXPECT_EQ(GetCapture(), nullptr);
    f.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 10));
    f.Send(WM_LBUTTONUP, 0, MAKELPARAM(90, 10));
    EXPECT_EQ(f.Width(0), 80) << "the item that took index 0 is untouched";
}

// ---- Look --------------------------------------------------------------------------------

struct HeaderLook {
    const char* name;
    int dpi;
};

class HeaderControlLook : public ::testing::TestWithParam<HeaderLook> {};

TEST_P(HeaderControlLook, PrintedClientMatchesGolden)
{
    const HeaderLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    // Scales from 96 dpi: at 144 dpi a 90 pixel column becomes 135 and the 300 pixel control 450.
    auto scale = [&](int pixels) { return MulDiv(pixels, c.dpi, 96); };
    const int width = scale(300);
    // The height of 10 is provisional; HDM_LAYOUT below works out the real one from the font, and
    // SetWindowPos applies it.
    HWND header = parent.Child(WC_HEADERA, HDS_BUTTONS, 0, 0, width, 10);
    struct Column {
        const char* text;
        int width;
        int format;
    };
    const Column columns[] = {{"Name", 90, HDF_LEFT | HDF_STRING | HDF_SORTUP},
                              {"Bitrate", 70, HDF_RIGHT | HDF_STRING | HDF_SORTDOWN},
                              {"PID", 60, HDF_CENTER | HDF_STRING}};
    for (int i = 0; i < 3; ++i) {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>(columns[i].text);
        item.cxy = scale(columns[i].width);
        item.fmt = columns[i].format;
        SendMessageA(header, HDM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    RECT rest{0, 0, width, 200};
    WINDOWPOS pos{};
    HDLAYOUT layout{&rest, &pos};
    SendMessageA(header, HDM_LAYOUT, 0, LPARAM(&layout));
    SetWindowPos(header, nullptr, pos.x, pos.y, pos.cx, pos.cy, pos.flags);
    PumpUntilIdle();
    EXPECT_TRUE(control_test::PrintedMatchesGolden(header, c.name));
}

// Google Test accepts only letters, digits and underscores in these names, which the parameter
// names must respect.
INSTANTIATE_TEST_SUITE_P(Kinds, HeaderControlLook,
                         ::testing::Values(HeaderLook{"header_96", 96}, HeaderLook{"header_144", 144}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A square of one colour with a dark frame, as a 32-bit device bitmap.
HBITMAP SolidBitmap(int size, COLORREF color)
{
    // The bitmap is made compatible with the screen, because a fresh memory DC holds a monochrome
    // bitmap and would yield a monochrome one.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT rect{0, 0, size, size};
    HBRUSH fill = CreateSolidBrush(color);
    FillRect(dc, &rect, fill);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(fill);
    // The bitmap has to leave the DC before it can be selected elsewhere. The caller owns the
    // returned handle and must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

TEST(Header, OwnerDrawnItemsAreDrawnByTheParent)
{
    HeaderFixture f(0);
    HDITEMA item{};
    // Only the format is in the mask, so the width and lParam of column 1 survive, and the draw
    // request must still show 60 to 140 and 501.
    item.mask = HDI_FORMAT;
    item.fmt = HDF_OWNERDRAW;
    ASSERT_TRUE(f.Send(HDM_SETITEMA, 1, LPARAM(&item)));
    f.parent.drawItems.clear();
    // RDW_UPDATENOW paints before the call returns, so the parent's list is filled without pumping
    // messages. One entry is expected, as the other two columns are still drawn by the control.
    RedrawWindow(f.header, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(f.parent.drawItems.size(), 1u);
    const DRAWITEMSTRUCT& draw = f.parent.drawItems[0];
    EXPECT_EQ(draw.CtlType, UINT(ODT_HEADER));
    EXPECT_EQ(draw.itemID, 1u);
    EXPECT_EQ(draw.itemData, ULONG_PTR(501));
    EXPECT_EQ(draw.rcItem.left, 60);
    EXPECT_EQ(draw.rcItem.right, 140);
}

TEST(Header, ImagesAndBitmapsSitBesideTheText)
{
    HeadlessDesktop desktop(400, 300);
    ControlParent parent(380, 280);
    HWND header = parent.Child(WC_HEADERA, 0, 0, 0, 300, 24);
    HIMAGELIST images = ImageList_Create(12, 12, ILC_COLOR32, 2, 0);
    HBITMAP red = SolidBitmap(12, RGB(200, 0, 0));
    // The image list copies the pixels, so it doesn't depend on the red bitmap afterwards.
    ImageList_Add(images, red, nullptr);
    SendMessageA(header, HDM_SETIMAGELIST, 0, LPARAM(images));
    HBITMAP green = SolidBitmap(10, RGB(0, 160, 0));
    struct Column {
        const char* text;
        int format;
        UINT mask;
    };
    const Column columns[] = {{"Image", HDF_STRING | HDF_IMAGE, HDI_IMAGE},
                              {"Bitmap", HDF_STRING | HDF_BITMAP, HDI_BITMAP},
                              {"Right", HDF_STRING | HDF_BITMAP | HDF_BITMAP_ON_RIGHT, HDI_BITMAP}};
    for (int i = 0; i < 3; ++i) {
        HDITEMA item{};
        // iImage and hbm are filled in for all three columns; the column's own mask bit decides
        // which of them the control reads.
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | columns[i].mask;
        item.pszText = const_cast<char*>(columns[i].text);
        // Three columns of 95 give the ranges 0 to 95, 95 to 190 and 190 to 285, which the colour
        // searches below use.
        item.cxy = 95;
        item.fmt = columns[i].format;
        item.iImage = 0;
        item.hbm = green;
        SendMessageA(header, HDM_INSERTITEMA, WPARAM(i), LPARAM(&item));
    }
    PixelCanvas printed(300, 24);
    SendMessageA(header, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, control_test::GoldenPath("header_images_96"), 0,
                                                "header_images_96"));
    // The image comes before the text, a right bitmap after it.
    auto columnOf = [&](uint32_t rgb, int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 24; ++y)
                if (printed.rgb(x, y) == rgb)
                    return x;
        return -1;
    };
    const int redAt = columnOf(0xC80000, 0, 95), greenAt = columnOf(0x00A000, 95, 190),
              rightAt = columnOf(0x00A000, 190, 285);
    EXPECT_GE(redAt, 0);
    EXPECT_LT(redAt, 30) << "the image leads";
    EXPECT_GE(greenAt, 95);
    EXPECT_LT(greenAt, 95 + 30) << "a bitmap leads";
    EXPECT_GT(rightAt, 190 + 30) << "HDF_BITMAP_ON_RIGHT follows the text";
    // The header holds the image list and the bitmap handles without owning them, so it goes first
    // and the test then frees them itself.
    DestroyWindow(header);
    ImageList_Destroy(images);
    DeleteObject(red);
    DeleteObject(green);
}

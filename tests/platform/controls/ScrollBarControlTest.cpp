// The "ScrollBar" control: its messages, what it tells its parent, and its
// classic look at 96 and 144 DPI through WM_PRINTCLIENT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Holds one scroll message as the parent received it, in arrival order. The code is the low word
// of wParam. The control is the lParam, which carries the bar's own handle for a scroll bar
// control and would be zero for a window's built-in bars.
struct Scroll {
    UINT message;
    int code;
    LPARAM control;
};

// A parent that records its scroll notifications, with one bar inside.
struct BarFixture {
    // The bar sits at (10,10) in a frameless popup at the screen origin, so a point inside the bar
    // is its own offset plus 10 in screen coordinates. The default size suits a horizontal bar; a
    // vertical one has to pass width and height swapped.
    explicit BarFixture(DWORD barStyle, int width = 120, int height = 17)
    {
        // The handler goes in before either window exists, so nothing sent during creation is
        // missed. It captures this, so the fixture must stay where it was built.
        spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message != WM_VSCROLL && message != WM_HSCROLL)
                return false;
            // Recorded before the bar may be destroyed, so the notification that ends the bar is
            // still counted.
            scrolls.push_back({message, LOWORD(wParam), lParam});
            // This runs while the bar is still inside its own send, so its code resumes after its
            // window is gone. The handle is kept on purpose, for IsWindow later.
            if (destroyOnNotify)
                DestroyWindow(bar);
            result = 0;
            return true;
        });
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 160);
        bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | barStyle, 10, 10, width, height, parent,
                              HMENU(7), nullptr, nullptr);
        // Drains the paints and other messages of creation, so the tests start from a quiet queue.
        PumpUntilIdle();
    }
    // Destroying the parent takes the bar along, and also works when the bar has already gone. The
    // members outlive this call, so the handler can still run during it.
    ~BarFixture() { DestroyWindow(parent); }

    // Declared first, so it is constructed before the spy and destroyed after it.
    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND parent = nullptr;
    HWND bar = nullptr;
    std::vector<Scroll> scrolls;
    bool destroyOnNotify = false;
};

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/controls/golden/" + name + ".png";
}

}  // namespace

TEST(ScrollBarControl, IsRegisteredUnderItsExactName)
{
    BarFixture f(SBS_HORZ);
    ASSERT_NE(f.bar, nullptr);
    char name[32] = {};
    // The returned length leaves out the terminator: "ScrollBar" has 9 characters.
    EXPECT_EQ(GetClassNameA(f.bar, name, sizeof name), 9);
    EXPECT_STREQ(name, "ScrollBar");
    EXPECT_EQ(SendMessageA(f.bar, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST(ScrollBarControl, MessagesSetClampedStateAndAnswerThePreviousPosition)
{
    BarFixture f(SBS_HORZ);
    EXPECT_EQ(SendMessageA(f.bar, SBM_SETRANGE, 0, 50), 0);
    // The answer is the position before the call, 0, although the requested 80 lies past the range
    // and is cut to 50.
    EXPECT_EQ(SendMessageA(f.bar, SBM_SETPOS, 80, FALSE), 0);
    EXPECT_EQ(SendMessageA(f.bar, SBM_GETPOS, 0, 0), 50) << "a zero page ends at nMax";
    SCROLLINFO page{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 20, 0, 0};
    // With a page the last position is nMax - (nPage - 1) = 50 - 19 = 31, so setting only the page
    // pulls the position back from 50 to 31.
    EXPECT_EQ(SetScrollInfo(f.bar, SB_CTL, &page, FALSE), 31);
    EXPECT_EQ(SendMessageA(f.bar, SBM_SETRANGEREDRAW, 10, 5), 31) << "reversed range refused";
    // Starting at -1 shows that the message really wrote both values, since the expected minimum
    // is 0.
    int minimum = -1, maximum = -1;
    SendMessageA(f.bar, SBM_GETRANGE, WPARAM(&minimum), LPARAM(&maximum));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 50);
    EXPECT_TRUE(GetScrollRange(f.bar, SB_CTL, &minimum, &maximum));
    EXPECT_EQ(GetScrollPos(f.bar, SB_CTL), 31);
    EXPECT_EQ(SendMessageA(f.bar, SBM_SETSCROLLINFO, TRUE, 0), 31) << "a null info changes nothing";
    EXPECT_FALSE(SendMessageA(f.bar, SBM_GETSCROLLINFO, 0, 0));
    EXPECT_TRUE(EnableScrollBar(f.bar, SB_CTL, ESB_DISABLE_LTUP));
    EXPECT_FALSE(EnableScrollBar(f.bar, SB_CTL, ESB_DISABLE_LTUP)) << "unchanged";
}

TEST(ScrollBarControl, UnchangedValuesRepaintNothing)
{
    BarFixture f(SBS_HORZ);
    SendMessageA(f.bar, SBM_SETRANGE, 0, 50);
    // Together with the range above, this is the state the first row starts from. Pumping
    // afterwards lets the pending paint finish.
    SendMessageA(f.bar, SBM_SETPOS, 20, TRUE);
    PumpUntilIdle();
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool repaints;
    };
    // The rows build on each other: the position goes 20, 25, 30 and the upper limit 50, 60, 70.
    // Reordering them changes which ones count as "same".
    const Case cases[] = {
        {"same position", SBM_SETPOS, 20, TRUE, false},
        {"new position without redraw", SBM_SETPOS, 25, FALSE, false},
        {"new position with redraw", SBM_SETPOS, 30, TRUE, true},
        {"same range with redraw", SBM_SETRANGEREDRAW, 0, 50, false},
        {"new range with redraw", SBM_SETRANGEREDRAW, 0, 60, true},
        {"new range without redraw", SBM_SETRANGE, 0, 70, false},
    };
    for (const Case& c : cases) {
        // Empties the update region, so a repaint caused by one row can't be credited to the next.
        ValidateRect(f.bar, nullptr);
        SendMessageA(f.bar, c.message, c.wParam, c.lParam);
        // Asked before any pumping, because a handled WM_PAINT would validate the region and hide
        // the repaint.
        EXPECT_EQ(GetUpdateRect(f.bar, nullptr, FALSE) != FALSE, c.repaints) << c.why;
    }
}

TEST(ScrollBarControl, KeysAndClicksNotifyTheParentWithTheControl)
{
    BarFixture f(SBS_VERT | WS_TABSTOP, 17, 120);
    SendMessageA(f.bar, SBM_SETRANGE, 0, 100);
    // Keys go to the focused window, so the bar needs the focus first.
    SetFocus(f.bar);
    struct Case {
        BYTE key;
        int code;
    };
    const Case keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                         {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const Case& c : keys) {
        f.scrolls.clear();
        marlevo::testkit::PressKey(c.key);
        PumpUntilIdle();
        // Each key gives two notifications, its own code and then SB_ENDSCROLL. The check is fatal
        // because the lines below index both. The key is printed as an int because a BYTE would
        // come out as a character.
        ASSERT_EQ(f.scrolls.size(), 2u) << int(c.key);
        EXPECT_EQ(f.scrolls[0].message, WM_VSCROLL);
        EXPECT_EQ(f.scrolls[0].code, c.code) << int(c.key);
        EXPECT_EQ(f.scrolls[0].control, LPARAM(f.bar));
        EXPECT_EQ(f.scrolls[1].code, SB_ENDSCROLL);
    }
    f.scrolls.clear();
    // This is the point (18,126). The bar covers x 10 to 26 and y 10 to 129, so it lies 4 pixels
    // above the bottom edge, on the down arrow.
    marlevo::testkit::ClickAt(POINT{10 + 8, 10 + 120 - 4});
    PumpUntilIdle();
    ASSERT_EQ(f.scrolls.size(), 2u);
    EXPECT_EQ(f.scrolls[0].code, SB_LINEDOWN);
    EXPECT_EQ(f.scrolls[0].control, LPARAM(f.bar));
}

TEST(ScrollBarControl, AParentDestroyingTheBarInItsNotificationEndsTheGestureSafely)
{
    BarFixture f(SBS_HORZ);
    SendMessageA(f.bar, SBM_SETRANGE, 0, 100);
    f.destroyOnNotify = true;
    // The same spot on a horizontal bar: (126,18) is 4 pixels in from the right edge, on the arrow
    // there.
    marlevo::testkit::ClickAt(POINT{10 + 120 - 4, 10 + 8});
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(f.bar));
    // Only the first notification arrives; no SB_ENDSCROLL may follow from a bar that no longer
    // exists.
    EXPECT_EQ(f.scrolls.size(), 1u);
    // A press that ends this way must not leave a window holding the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
}

// One picture to compare. The name serves as both golden file name and test name, so it must be
// unique and made of letters, digits and underscores.
struct LookCase {
    const char* name;
    int dpi;
    DWORD style;
    int position;
    UINT arrows;
    bool disabled;
};

class ScrollBarLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ScrollBarLook, PrintedClientMatchesGolden)
{
    const LookCase& c = GetParam();
    HeadlessDesktop desktop(320, 240, c.dpi);
    MessageSpy spy;
    // Read after the desktop is set up with the case's DPI, since the metric depends on it. The
    // one value serves as thickness in both directions.
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    // SBS_HORZ is zero, so only the SBS_VERT bit can tell the two directions apart.
    const bool vertical = (c.style & SBS_VERT) != 0;
    // The length scales with the DPI: 100 at 96 and 150 at 144.
    const int width = vertical ? thickness : 100 * c.dpi / 96, height = vertical ? 100 * c.dpi / 96 : thickness;
    HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, width, height, parent,
                               nullptr, nullptr, nullptr);
    // Range 0 to 99 with a page of 25 puts the last position at 99 - 24 = 75, so the cases with
    // position 75 show the thumb at the far end.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 25, c.position, 0};
    SetScrollInfo(bar, SB_CTL, &info, FALSE);
    EnableScrollBar(bar, SB_CTL, c.arrows);
    EnableWindow(bar, !c.disabled);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpUntilIdle();

    PixelCanvas printed(width, height);
    SendMessageA(bar, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    const auto surface = marlevo::gdi::BitmapSurface(printed.bitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(marlevo::testkit::MatchesGolden(*surface, GoldenPath(c.name), 0, c.name));
    DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScrollBarLook,
    ::testing::Values(LookCase{"scrollbar_horz_96", 96, SBS_HORZ, 30, ESB_ENABLE_BOTH, false},
                      LookCase{"scrollbar_vert_96", 96, SBS_VERT, 0, ESB_ENABLE_BOTH, false},
                      LookCase{"scrollbar_up_disabled_96", 96, SBS_VERT, 75, ESB_DISABLE_UP, false},
                      LookCase{"scrollbar_disabled_96", 96, SBS_HORZ, 30, ESB_ENABLE_BOTH, true},
                      LookCase{"scrollbar_horz_144", 144, SBS_HORZ, 30, ESB_ENABLE_BOTH, false},
                      LookCase{"scrollbar_vert_144", 144, SBS_VERT, 75, ESB_ENABLE_BOTH, false}),
    [](const auto& info) { return std::string(info.param.name); });

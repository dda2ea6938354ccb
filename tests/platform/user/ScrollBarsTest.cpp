// The frame's scroll bars: clamped state, showing and hiding by need, and
// mouse tracking that tells the window with WM_VSCROLL / WM_HSCROLL.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Inject.h"
#include "platform/user/ScrollEngine.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Screen position and side of the square test window. It has no border, so its client area is the
// full 120 wide once the vertical bar is gone.
constexpr int kLeft = 10, kTop = 10, kSize = 120;

// One WM_VSCROLL or WM_HSCROLL notice, split into its parts as the handler received them.
struct Scroll {
    UINT message;
    int code;
    int position;  // the high word, for thumb codes
    LPARAM control;
};

// Creates one window with both bars and records each scroll notice it gets. Tests set a range,
// inject mouse input at points worked out from the client area, and compare the recorded codes.
class FrameScrollBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        spy.SetHandler([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            if (message != WM_VSCROLL && message != WM_HSCROLL)
                return false;
            // Going through short keeps the sign of the high word. The record is stored before
            // onScroll runs, so a callback finds the current notice in scrolls.back() and its
            // count starts at 1.
            scrolls.push_back({message, LOWORD(wParam), short(HIWORD(wParam)), lParam});
            if (onScroll)
                onScroll(window, int(scrolls.size()));
            result = 0;
            return true;
        });
        window = spy.Create("frame", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, kLeft, kTop, kSize, kSize);
        PumpUntilIdle();
    }
    void TearDown() override { DestroyWindow(window); }

    SCROLLINFO Info(int bar)
    {
        // cbSize has to hold the structure's size, or GetScrollInfo rejects the call.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_TRUE(GetScrollInfo(window, bar, &info));
        return info;
    }
    void Set(int bar, int minimum, int maximum, UINT page, int position)
    {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, minimum, maximum, page, position, 0};
        SetScrollInfo(window, bar, &info, TRUE);
    }
    // A point on the vertical bar, `fromTop` pixels below the client area's top.
    POINT OnVerticalBar(int fromTop)
    {
        RECT client;
        GetClientRect(window, &client);
        // The bar lies just right of the client area, so half its width past client.right is its
        // middle. ClientToScreen also converts points outside the client area.
        POINT p{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, fromTop};
        ClientToScreen(window, &p);
        return p;
    }
    int BarLength()
    {
        // The vertical bar runs along the client area's full height, and client coordinates start
        // at 0, so the bottom is the length.
        RECT client;
        GetClientRect(window, &client);
        return client.bottom;
    }

    HeadlessDesktop desktop;
    MessageSpy spy;
    HWND window = nullptr;
    std::vector<Scroll> scrolls;
    // Runs while the scroll message is being handled, which lets a test move the clock or release
    // the button in the middle of tracking. Leave it empty to record only.
    std::function<void(HWND, int)> onScroll;
};

std::vector<int> Codes(const std::vector<Scroll>& scrolls)
{
    std::vector<int> codes;
    for (const Scroll& s : scrolls)
        codes.push_back(s.code);
    return codes;
}

}  // namespace

TEST_F(FrameScrollBars, StateIsClampedToTheRangeAndPage)
{
    struct Case {
        const char* why;
        int min, max;
        UINT page;
        int pos;
        UINT wantPage;
        int wantPos;
    };
    // The last position is max - page + 1, here 99 - 10 + 1 = 90, with a zero page counting as
    // one. Pages are cut to max - min + 1, so 50 over 0 to 9 becomes 10 and leaves 0 as the only
    // position.
    const Case cases[] = {
        {"a page of ten leaves ninety as the last position", 0, 99, 10, 500, 10, 90},
        {"a zero page ends at the range's end, not one past it", 0, 99, 0, 500, 0, 99},
        {"below the range goes to its start", 5, 20, 4, -3, 4, 5},
        {"a page larger than the range is cut to its size", 0, 9, 50, 3, 10, 0},
        {"a 'negative' page is a huge one, cut the same", 0, 9, UINT(-5), 3, 10, 0},
        {"negative ranges work", -50, -10, 1, -10, 1, -10},
    };
    for (const Case& c : cases) {
        Set(SB_VERT, c.min, c.max, c.page, c.pos);
        const SCROLLINFO info = Info(SB_VERT);
        EXPECT_EQ(info.nMin, c.min) << c.why;
        EXPECT_EQ(info.nMax, c.max) << c.why;
        EXPECT_EQ(info.nPage, c.wantPage) << c.why;
        EXPECT_EQ(info.nPos, c.wantPos) << c.why;
        EXPECT_EQ(GetScrollPos(window, SB_VERT), c.wantPos) << c.why;
    }
}

TEST_F(FrameScrollBars, BadArgumentsChangeNothingAndSayWhy)
{
    // Known values that the rejected calls below must leave alone. They are read back at the end.
    Set(SB_VERT, 0, 50, 10, 7);
    SCROLLINFO reversed{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 30, 10, 0, 20, 0};
    SetLastError(0);
    // Even when it refuses the range, SetScrollInfo returns the current position, 7, so the
    // failure shows only in the last error.
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, &reversed, TRUE), 7);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Reset so that the next check cannot pass on the error left by the previous call.
    SetLastError(0);
    EXPECT_FALSE(SetScrollRange(window, SB_VERT, 9, 3, TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetScrollInfo(window, SB_VERT, nullptr, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(window, SB_VERT, nullptr));
    // 7 is none of the SB_ bar constants, which run from 0 to 3.
    EXPECT_FALSE(GetScrollInfo(window, 7, &reversed));
    EXPECT_FALSE(GetScrollRange(window, SB_VERT, nullptr, nullptr));
    EXPECT_EQ(GetScrollPos(nullptr, SB_VERT), 0);
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, 9));
    const SCROLLINFO info = Info(SB_VERT);
    EXPECT_EQ(info.nMax, 50);
    EXPECT_EQ(info.nPos, 7);
}

TEST_F(FrameScrollBars, BarsShowOnlyWhileTheyHaveSomethingToScroll)
{
    const auto vertical = [this] { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VSCROLL) != 0; };
    RECT client;
    // Positions 0 to 9 are ten units and the page is ten, so there is nowhere to scroll. The next
    // call keeps the page and widens the range to a hundred units.
    Set(SB_VERT, 0, 9, 10, 0);
    EXPECT_FALSE(vertical()) << "the page covers the range";
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, kSize) << "the client area takes the bar's room";
    Set(SB_VERT, 0, 99, 10, 0);
    EXPECT_TRUE(vertical());
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, kSize - GetSystemMetrics(SM_CXVSCROLL));
    // SIF_DISABLENOSCROLL greys the bar out where the same range and page would otherwise hide it.
    SCROLLINFO keep{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &keep, TRUE);
    EXPECT_TRUE(vertical()) << "disabled, not hidden";
    // EnableScrollBar returns FALSE when the arrows already have the requested state, which
    // confirms that the call above disabled both.
    EXPECT_FALSE(EnableScrollBar(window, SB_VERT, ESB_DISABLE_BOTH)) << "already disabled";
    EXPECT_TRUE(ShowScrollBar(window, SB_BOTH, FALSE));
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
}

TEST_F(FrameScrollBars, ArrowAndPageClicksSendOneCodeThenEnd)
{
    // Position 40 of 0 to 90 keeps the thumb away from both arrows, leaving track on either side
    // for the two page clicks.
    Set(SB_VERT, 0, 99, 10, 40);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    struct Case {
        const char* why;
        int fromTop;
        int code;
    };
    const Case cases[] = {
        {"up arrow", arrow / 2, SB_LINEUP},
        {"down arrow", BarLength() - arrow / 2, SB_LINEDOWN},
        {"above the thumb", arrow + 2, SB_PAGEUP},
        {"below the thumb", BarLength() - arrow - 2, SB_PAGEDOWN},
    };
    for (const Case& c : cases) {
        scrolls.clear();
        marlevo::testkit::ClickAt(OnVerticalBar(c.fromTop));
        PumpUntilIdle();
        // A short click gives the action once and then SB_ENDSCROLL. The clock is not advanced, so
        // no repeat comes in between.
        ASSERT_EQ(scrolls.size(), 2u) << c.why;
        EXPECT_EQ(scrolls[0].message, WM_VSCROLL) << c.why;
        EXPECT_EQ(scrolls[0].code, c.code) << c.why;
        // Frame bars pass 0 in lParam, where a scroll bar control would pass its window handle.
        EXPECT_EQ(scrolls[0].control, 0) << c.why;
        EXPECT_EQ(scrolls[1].code, SB_ENDSCROLL) << c.why;
        // Capture held while tracking has to be released by the time the click is over.
        EXPECT_EQ(GetCapture(), nullptr) << c.why;
    }
}

TEST_F(FrameScrollBars, AHeldArrowRepeatsOnTheClock)
{
    Set(SB_VERT, 0, 99, 10, 40);
    // The notices drive the clock. The press sends the first line, 400 ms bring the second, two
    // steps of 50 ms the third and fourth, and the fourth releases the button. That makes four
    // SB_LINEDOWN before SB_ENDSCROLL.
    onScroll = [](HWND, int count) {
        if (count == 1)
            HeadlessDesktop::AdvanceTime(400);
        else if (count == 2 || count == 3)
            HeadlessDesktop::AdvanceTime(50);
        else
            marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    };
    // Three pixels above the bar's lower end is inside the down arrow.
    marlevo::user::InjectMouseMove(OnVerticalBar(BarLength() - 3));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_EQ(Codes(scrolls), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(FrameScrollBars, DraggingTheThumbTracksThenSetsThePosition)
{
    Set(SB_VERT, 0, 99, 10, 0);
    int trackPosSeen = -1;
    onScroll = [&](HWND w, int) {
        if (scrolls.back().code != SB_THUMBTRACK)
            return;
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(w, SB_VERT, &info);
        // nTrackPos follows the drag while nPos stays 0, because this window never calls
        // SetScrollInfo in answer to the notices.
        trackPosSeen = info.nTrackPos;
        EXPECT_EQ(info.nPos, 0) << "the position waits for the window";
    };
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // At position 0 the thumb starts right below the up arrow, so three pixels further down is on
    // the thumb.
    const POINT grab = OnVerticalBar(arrow + 3);
    // The first move is small and must give a position above 0. The second goes far past the track
    // and must stop at 99 - 10 + 1 = 90.
    marlevo::testkit::Drag(grab, {POINT{grab.x, grab.y + 10}, POINT{grab.x, grab.y + 1000}});
    PumpUntilIdle();
    // Two tracking notices, the final position and the end make four at least. The later checks
    // index from the back, so extra tracking notices do no harm.
    ASSERT_GE(scrolls.size(), 4u);
    EXPECT_EQ(scrolls.front().code, SB_THUMBTRACK);
    EXPECT_GT(scrolls.front().position, 0);
    EXPECT_EQ(scrolls[scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls[scrolls.size() - 2].position, 90) << "dragged past the end: the last position";
    EXPECT_EQ(trackPosSeen, 90);
    EXPECT_EQ(scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(FrameScrollBars, TheHorizontalBarNotifiesWithItsOwnMessage)
{
    Set(SB_HORZ, 0, 99, 10, 40);
    RECT client;
    GetClientRect(window, &client);
    // Mirrors OnVerticalBar for the other bar: half the bar's height below the client area, and
    // close enough to the right end to hit the arrow.
    POINT p{client.right - 3, client.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2};
    ClientToScreen(window, &p);
    marlevo::testkit::ClickAt(p);
    PumpUntilIdle();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].message, WM_HSCROLL);
    EXPECT_EQ(scrolls[0].code, SB_LINERIGHT);
}

// A range as wide as an int holds lays its thumb out at either end of the
// track, without overflowing on the way.
TEST(ScrollEngineRange, ARangeAsWideAsAnIntPlacesTheThumbAtItsEnds)
{
    marlevo::user::ScrollState state;
    // From INT_MIN + 1 to INT_MAX is a span of 4294967294, about twice what an int holds, so
    // subtracting the ends as ints would overflow.
    state.min = INT_MIN + 1;
    state.max = INT_MAX;
    const RECT bar{0, 0, 16, 200};
    for (const int position : {INT_MIN + 1, 0, INT_MAX}) {
        state.pos = position;
        const marlevo::user::ScrollGeometry g = marlevo::user::LayoutScrollBar(bar, true, state, true);
        // An empty or reversed thumb would make the bounds below meaningless, so this one stops
        // the test.
        ASSERT_LT(g.thumbStart, g.thumbEnd) << position;
        EXPECT_GE(g.thumbStart, g.arrow) << position;
        EXPECT_LE(g.thumbEnd, g.length - g.arrow) << position;
        // At the extremes the thumb must touch the arrows exactly. For the middle position it is
        // enough that it stays between them.
        if (position == INT_MIN + 1) EXPECT_EQ(g.thumbStart, g.arrow);
        if (position == INT_MAX) EXPECT_EQ(g.thumbEnd, g.length - g.arrow);
    }
}

// The "msctls_trackbar32" control: range and position rules, ticks (with
// out-of-table indexes and non-positive frequencies), thumb and channel
// geometry, the scroll messages of keys, wheel, channel presses and drags,
// and the classic look.
#include <gtest/gtest.h>

#include <climits>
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
using marlevo::testkit::LookName;
using marlevo::testkit::StyleLook;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;
using Events = std::vector<std::string>;

namespace {

// Puts one trackbar on a parent that records what it is notified of. The desktop and the parent
// are initialised before the constructor body runs, which then creates the bar and discards the
// notifications of its creation. The bar is a child window, so it goes away together with the
// parent and needs no destructor.
struct TrackFixture {
    explicit TrackFixture(DWORD style, int width = 200, int height = 40)
    {
        bar = parent.Child(TRACKBAR_CLASSA, style, 10, 10, width, height);
        parent.Take();
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(bar, message, wParam, lParam); }
    int Position() { return int(Send(TBM_GETPOS)); }
    RECT Thumb()
    {
        RECT rect{};
        Send(TBM_GETTHUMBRECT, 0, LPARAM(&rect));
        return rect;
    }
    // Passes on the rectangle just as the control reports it. For a vertical bar that means x and
    // y are swapped, and callers have to swap them back before comparing with the thumb or the
    // client area.
    RECT Channel()
    {
        RECT rect{};
        Send(TBM_GETCHANNELRECT, 0, LPARAM(&rect));
        return rect;
    }
    // Converts from the bar's client coordinates, for injected input and SetCursorPos, which work
    // on screen positions.
    POINT Screen(int x, int y) const { return marlevo::testkit::ScreenPoint(bar, x, y); }

    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND bar = nullptr;
};

}  // namespace

// The messages build on each other, so each expectation uses the range left by the earlier ones.
// It also pins down that changes made by message send nothing to the parent; scroll notifications
// are reserved for user input.
TEST(Trackbar, DefaultsClampingAndSetPosWithoutNotification)
{
    TrackFixture f(0);
    EXPECT_EQ(f.Send(TBM_GETRANGEMIN), 0);
    EXPECT_EQ(f.Send(TBM_GETRANGEMAX), 100);
    EXPECT_EQ(f.Send(TBM_GETLINESIZE), 1);
    EXPECT_EQ(f.Send(TBM_GETPAGESIZE), 20) << "a fifth of the range";
    f.Send(TBM_SETRANGE, TRUE, MAKELPARAM(10, 60));
    // The range 10 to 60 spans 50, a fifth of which is 10.
    EXPECT_EQ(f.Send(TBM_GETPAGESIZE), 10) << "follows the range until set";
    f.Send(TBM_SETPOS, TRUE, 500);
    EXPECT_EQ(f.Position(), 60);
    f.Send(TBM_SETPOS, TRUE, -5);
    EXPECT_EQ(f.Position(), 10);
    f.Send(TBM_SETRANGEMIN, TRUE, 30);
    EXPECT_EQ(f.Position(), 30) << "a new range clamps the position";
    // The message returns the previous page size. At this point the range is 30 to 60, so the
    // derived value was 30 / 5 = 6.
    EXPECT_EQ(f.Send(TBM_SETPAGESIZE, 0, 7), 6);
    f.Send(TBM_SETRANGEMAX, TRUE, 1000);
    // Still derived, the page size would now be 970 / 5 = 194. Once it has been set explicitly,
    // range changes no longer touch it.
    EXPECT_EQ(f.Send(TBM_GETPAGESIZE), 7) << "a page size set stays";
    EXPECT_TRUE(f.parent.Take().empty()) << "messages notify nothing";
}

// The tick count includes both ends of the range, but the index table holds just the ticks in
// between. Hence a count of 5 goes with the indexes 0 to 2.
TEST(Trackbar, TicksCountBothEndsAndAnswerMinusOneOutsideTheirTable)
{
    struct Case {
        const char* why;
        DWORD style;
        int frequency;
        std::vector<int> manual;
        int count;                  // TBM_GETNUMTICS
        std::vector<int> interior;  // TBM_GETTIC 0 .. count - 3
    };
    // The range is the default 0 to 100. A frequency of 30 gives 30, 60 and 90, and the end at 100
    // is counted although it is off the step. Manual ticks come back sorted, and one that
    // coincides with an automatic tick appears once. With TBS_NOTICKS the count is 0, yet the
    // table still answers.
    const Case cases[] = {
        {"auto every 25", TBS_AUTOTICKS, 25, {}, 5, {25, 50, 75}},
        {"auto every 30", TBS_AUTOTICKS, 30, {}, 5, {30, 60, 90}},
        {"frequency 0: no automatic ticks", TBS_AUTOTICKS, 0, {}, 2, {}},
        {"frequency -5: no automatic ticks", TBS_AUTOTICKS, -5, {}, 2, {}},
        {"frequency past the range", TBS_AUTOTICKS, 500, {}, 2, {}},
        {"manual ticks, ends and outside ignored", 0, 1, {0, 40, 10, 100, 130}, 4, {10, 40}},
        {"manual and automatic merged", TBS_AUTOTICKS, 50, {50, 20}, 4, {20, 50}},
        {"no ticks", TBS_NOTICKS | TBS_AUTOTICKS, 25, {}, 0, {25, 50, 75}},
    };
    for (const Case& c : cases) {
        TrackFixture f(c.style);
        f.Send(TBM_SETTICFREQ, WPARAM(c.frequency));
        for (int tick : c.manual)
            f.Send(TBM_SETTIC, 0, tick);
        EXPECT_EQ(f.Send(TBM_GETNUMTICS), c.count) << c.why;
        for (size_t i = 0; i < c.interior.size(); ++i) {
            EXPECT_EQ(f.Send(TBM_GETTIC, i), c.interior[i]) << c.why << " tick " << i;
            const LRESULT pixel = f.Send(TBM_GETTICPOS, i);
            const RECT channel = f.Channel();
            EXPECT_GT(pixel, channel.left) << c.why;
            EXPECT_LT(pixel, channel.right) << c.why;
        }
        // The first index past the table, the one after it, a far larger one, and -1, which turns
        // into a huge unsigned number in WPARAM. Both messages must answer -1 for each of them.
        const int outside[] = {-1, int(c.interior.size()), int(c.interior.size()) + 1, 1 << 20};
        for (int index : outside) {
            EXPECT_EQ(f.Send(TBM_GETTIC, WPARAM(index)), -1) << c.why << " index " << index;
            EXPECT_EQ(f.Send(TBM_GETTICPOS, WPARAM(index)), -1) << c.why << " index " << index;
        }
    }
}

// A frequency of 10 yields nine inner ticks, index 0 at value 10 up to index 8 at value 90, so
// index i stands for value 10 * (i + 1). Setting that position must bring the thumb's middle
// exactly onto the tick's pixel.
TEST(Trackbar, TickPixelsGrowWithTheirValuesAndTheThumbCentresOnThem)
{
    TrackFixture f(TBS_AUTOTICKS);
    f.Send(TBM_SETTICFREQ, 10);
    int previous = -1;
    for (int i = 0; i < 9; ++i) {
        const int pixel = int(f.Send(TBM_GETTICPOS, i));
        EXPECT_GT(pixel, previous);
        previous = pixel;
        f.Send(TBM_SETPOS, TRUE, 10 * (i + 1));
        const RECT thumb = f.Thumb();
        EXPECT_EQ((thumb.left + thumb.right) / 2, pixel) << "tick " << i;
    }
}

// Checks orientation and alignment for the tick styles, taking the thumb at both ends of the
// default range. Both orientations are 200 pixels long, so the expected channel ends are the same.
TEST(Trackbar, ThumbAndChannelGeometryAndTheVerticalChannelReportedSwapped)
{
    struct Case {
        const char* why;
        DWORD style;
        int width, height;
    };
    const Case cases[] = {
        {"horizontal", 0, 200, 40},
        {"horizontal, ticks on top", TBS_TOP, 200, 40},
        {"horizontal, both", TBS_BOTH, 200, 48},
        {"vertical", TBS_VERT, 40, 200},
        {"vertical, ticks left", TBS_VERT | TBS_LEFT, 40, 200},
    };
    for (const Case& c : cases) {
        TrackFixture f(c.style, c.width, c.height);
        const bool vertical = (c.style & TBS_VERT) != 0;
        RECT channel = f.Channel();
        // A vertical bar of 40 by 200 reports its extent along y, 8 to 192, in left and right.
        // Swapping the pairs gives ordinary client coordinates for the checks that follow.
        if (vertical)
            channel = RECT{channel.top, channel.left, channel.bottom, channel.right};  // as reported: x and y swapped
        f.Send(TBM_SETPOS, TRUE, 0);
        const RECT atMin = f.Thumb();
        f.Send(TBM_SETPOS, TRUE, 100);
        const RECT atMax = f.Thumb();
        RECT client;
        GetClientRect(f.bar, &client);
        RECT inside;
        // The channel lies within the client area exactly when intersecting the two leaves the
        // channel unchanged.
        EXPECT_TRUE(IntersectRect(&inside, &channel, &client) && EqualRect(&inside, &channel)) << c.why;
        if (vertical) {
            EXPECT_GT(channel.bottom - channel.top, channel.right - channel.left) << c.why << ": long along y";
            EXPECT_EQ(atMin.left, atMax.left) << c.why;
            EXPECT_LT(atMin.top, atMax.top) << c.why << ": the minimum is at the top";
            // At the ends of the range the thumb may stick out past the channel, but by no more
            // than half of its own length.
            EXPECT_GE(atMin.top, channel.top - (atMin.bottom - atMin.top) / 2) << c.why;
            EXPECT_LE(atMax.bottom, channel.bottom + (atMax.bottom - atMax.top) / 2) << c.why;
        } else {
            EXPECT_GT(channel.right - channel.left, channel.bottom - channel.top) << c.why << ": long along x";
            EXPECT_EQ(atMin.top, atMax.top) << c.why;
            EXPECT_LT(atMin.left, atMax.left) << c.why;
            EXPECT_GE(atMin.left, channel.left - (atMin.right - atMin.left) / 2) << c.why;
            EXPECT_LE(atMax.right, channel.right + (atMax.right - atMax.left) / 2) << c.why;
        }
        // The channel keeps 8 pixels (at 96 DPI) from both ends of the axis.
        EXPECT_EQ(vertical ? channel.top : channel.left, 8) << c.why;
        EXPECT_EQ(vertical ? channel.bottom : channel.right, 200 - 8) << c.why;
        // The channel runs through the thumb's middle across the axis.
        const int thumbMiddle = vertical ? (atMin.left + atMin.right) / 2 : (atMin.top + atMin.bottom) / 2;
        const int channelMiddle = vertical ? (channel.left + channel.right) / 2 : (channel.top + channel.bottom) / 2;
        // The two middles come from integer halving, so they may differ by one pixel.
        EXPECT_NEAR(thumbMiddle, channelMiddle, 1) << c.why;
    }
}

// Each key must send one scroll code followed by the end code, in the message that fits the
// orientation. The steps come from the defaults, a line of 1 and a page of 20, so Page Down takes
// 50 to 70. The trailing 0 in an event is the position field, which is filled only for thumb
// codes.
TEST(Trackbar, KeysAndTheWheelSendTheirScrollCodesThenEndTrack)
{
    struct Case {
        DWORD style;
        BYTE key;
        int from;
        const char* event;
        int to;
    };
    const Case cases[] = {
        {0, VK_RIGHT, 50, "WM_HSCROLL:LINEDOWN:0", 51},  {0, VK_LEFT, 50, "WM_HSCROLL:LINEUP:0", 49},
        {0, VK_DOWN, 50, "WM_HSCROLL:LINEDOWN:0", 51},   {0, VK_UP, 50, "WM_HSCROLL:LINEUP:0", 49},
        {0, VK_NEXT, 50, "WM_HSCROLL:PAGEDOWN:0", 70},   {0, VK_PRIOR, 50, "WM_HSCROLL:PAGEUP:0", 30},
        {0, VK_HOME, 50, "WM_HSCROLL:TOP:0", 0},         {0, VK_END, 50, "WM_HSCROLL:BOTTOM:0", 100},
        {TBS_VERT, VK_DOWN, 50, "WM_VSCROLL:LINEDOWN:0", 51},
    };
    for (const Case& c : cases) {
        TrackFixture f(c.style, c.style & TBS_VERT ? 40 : 200, c.style & TBS_VERT ? 200 : 40);
        f.Send(TBM_SETPOS, TRUE, c.from);
        SetFocus(f.bar);
        // Taken after SetFocus, so that anything the focus change sent is not mistaken for an
        // effect of the key.
        f.parent.Take();
        marlevo::testkit::PressKey(c.key);
        PumpUntilIdle();
        const std::string end = std::string(c.style & TBS_VERT ? "WM_VSCROLL" : "WM_HSCROLL") + ":ENDSCROLL:0";
        EXPECT_EQ(f.parent.Take(), (Events{c.event, end})) << c.event;
        EXPECT_EQ(f.Position(), c.to) << c.event;
    }
    TrackFixture f(0);
    f.Send(TBM_SETPOS, TRUE, 50);
    // Turning the wheel towards the user gives a negative delta, carried in the high word. Two
    // notches make two line steps from 50 to 52, with a single end code after both.
    f.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(f.parent.Take(),
              (Events{"WM_HSCROLL:LINEDOWN:0", "WM_HSCROLL:LINEDOWN:0", "WM_HSCROLL:ENDSCROLL:0"}));
    EXPECT_EQ(f.Position(), 52);
}

// A range as wide as an int holds: the page size, the thumb and a page or
// line step at either end stay within the range (no overflow on the way).
TEST(Trackbar, ARangeAsWideAsAnIntHoldsPagesAndStepsWithinItsEnds)
{
    TrackFixture f(0);
    f.Send(TBM_SETRANGEMIN, FALSE, INT_MIN + 1);
    f.Send(TBM_SETRANGEMAX, TRUE, INT_MAX);
    // The span is 4294967294, too large for an int, so it is computed in 64 bits. A fifth of it,
    // 858993458, fits again.
    EXPECT_EQ(int(f.Send(TBM_GETPAGESIZE)), int(((long long)INT_MAX - (INT_MIN + 1)) / 5));
    const struct {
        int from;
        BYTE key;
        // Each start lies at an end of the range and each key pushes outwards, so the position
        // must not change. Adding the page size to INT_MAX in 32 bits would overflow.
        int to;
    } cases[] = {{INT_MAX, VK_NEXT, INT_MAX}, {INT_MAX, VK_RIGHT, INT_MAX}, {INT_MIN + 1, VK_PRIOR, INT_MIN + 1},
                 {INT_MIN + 1, VK_LEFT, INT_MIN + 1}};
    SetFocus(f.bar);
    for (const auto& c : cases) {
        f.Send(TBM_SETPOS, TRUE, c.from);
        const RECT thumb = f.Thumb();
        EXPECT_LT(thumb.left, thumb.right);
        marlevo::testkit::PressKey(c.key);
        PumpUntilIdle();
        EXPECT_EQ(f.Position(), c.to) << int(c.key);
    }
}

// Holding the button on the channel repeats the page step: once at the press, again after 400 ms,
// and from then on every 100 ms. The whole sequence runs on the virtual clock, and one millisecond
// separates the last quiet moment from the first repeat.
TEST(Trackbar, AHeldChannelPressPagesOnTheVirtualClockUntilTheThumbReachesThePointer)
{
    TrackFixture f(0);
    f.Send(TBM_SETPOS, TRUE, 0);
    const RECT channel = f.Channel();
    // With the channel ending at 192 the target is x 180. That is close enough to the far end for
    // four page steps, to position 80, to pass before the thumb gets there.
    const POINT target = f.Screen(channel.right - 12, (channel.top + channel.bottom) / 2);
    // The cursor is moved as well as the message being sent, so both name the same point
    // throughout the repeats.
    SetCursorPos(target.x, target.y);
    POINT client = target;
    ScreenToClient(f.bar, &client);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(f.parent.Take(), (Events{"WM_HSCROLL:PAGEDOWN:0"}));
    EXPECT_EQ(f.Position(), 20);
    struct Tick {
        DWORD advance;
        Events events;
        int position;
    };
    const Tick timeline[] = {
        {399, {}, 20},
        {1, {"WM_HSCROLL:PAGEDOWN:0"}, 40},
        {100, {"WM_HSCROLL:PAGEDOWN:0"}, 60},
        {100, {"WM_HSCROLL:PAGEDOWN:0"}, 80},
    };
    for (const Tick& tick : timeline) {
        HeadlessDesktop::AdvanceTime(tick.advance);
        PumpUntilIdle();
        EXPECT_EQ(f.parent.Take(), tick.events) << "after " << tick.advance;
        EXPECT_EQ(f.Position(), tick.position);
    }
    // The next page would pass the pointer: the thumb stops under it.
    for (int i = 0; i < 5; ++i) {
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
    }
    const RECT thumb = f.Thumb();
    // The right side allows two pixels of slack, because the thumb moves by whole positions and
    // may stop just short of the pointer.
    EXPECT_TRUE(client.x >= thumb.left && client.x < thumb.right + 2) << "the thumb reached the pointer";
    f.parent.Take();
    f.Send(WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(f.parent.Take(), (Events{"WM_HSCROLL:ENDSCROLL:0"}));
}

// Finds the pixel of position 50 by setting that position and reading the thumb there, then goes
// back to 10 before dragging. This way the test needs no formula of its own for turning values
// into pixels.
TEST(Trackbar, ThumbDragsTrackThenReportThePositionThenEndTrack)
{
    TrackFixture f(0);
    f.Send(TBM_SETPOS, TRUE, 10);
    const RECT thumb = f.Thumb();
    const int y = (thumb.top + thumb.bottom) / 2;
    const int centre = (thumb.left + thumb.right) / 2;
    f.Send(TBM_SETPOS, TRUE, 50);
    const RECT middle = f.Thumb();
    f.Send(TBM_SETPOS, TRUE, 10);
    const int to = (middle.left + middle.right) / 2;
    // The first step moves one pixel sideways to the axis, which leaves the value at 10 and must
    // not send a track code. The second reaches position 50, so exactly one THUMBTRACK is
    // expected.
    marlevo::testkit::Drag(f.Screen(centre, y), {f.Screen(centre, y + 1), f.Screen(to, y)});
    PumpUntilIdle();
    EXPECT_EQ(f.parent.Take(),
              (Events{"WM_HSCROLL:THUMBTRACK:50", "WM_HSCROLL:THUMBPOSITION:50", "WM_HSCROLL:ENDSCROLL:0"}));
    EXPECT_EQ(f.Position(), 50);
    EXPECT_EQ(GetCapture(), nullptr);
}

// A refused range must leave minimum, maximum and position as they were. The range 7 to 7 is
// valid: the position is clamped from 40 to 7, and both ends are still counted as ticks although
// they coincide.
TEST(Trackbar, ReversedRangesAreRefusedAndEqualRangesHoldOnePosition)
{
    TrackFixture f(TBS_AUTOTICKS);
    f.Send(TBM_SETPOS, TRUE, 40);
    SetLastError(0);
    f.Send(TBM_SETRANGE, TRUE, MAKELPARAM(50, 10));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(f.Send(TBM_GETRANGEMIN), 0);
    EXPECT_EQ(f.Send(TBM_GETRANGEMAX), 100);
    EXPECT_EQ(f.Position(), 40);
    f.Send(TBM_SETRANGE, TRUE, MAKELPARAM(7, 7));
    EXPECT_EQ(f.Position(), 7);
    EXPECT_EQ(f.Send(TBM_GETNUMTICS), 2);
    SetFocus(f.bar);
    f.parent.Take();
    marlevo::testkit::PressKey(VK_RIGHT);
    PumpUntilIdle();
    // The key cannot change the position, so no line code is sent, but the closing end code still
    // comes.
    EXPECT_EQ(f.parent.Take(), (Events{"WM_HSCROLL:ENDSCROLL:0"})) << "nothing moves in an empty range";
    EXPECT_EQ(f.Position(), 7);
}

// ---- Look ------------------------------------------------------------------------------

class TrackbarLook : public ::testing::TestWithParam<StyleLook> {};

// Gives each style the same ticks, selection and position, so the images differ by style and DPI
// alone. The selection is set in each case, but it takes effect only where TBS_ENABLESELRANGE is
// present.
TEST_P(TrackbarLook, PrintedClientMatchesGolden)
{
    const StyleLook& c = GetParam();
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    const bool vertical = (c.style & TBS_VERT) != 0;
    // Sizes are given for 96 DPI and scaled: a horizontal bar of 160 by 44 becomes 240 by 66 at
    // 144 DPI.
    const int width = MulDiv(vertical ? 44 : 160, c.dpi, 96), height = MulDiv(vertical ? 120 : 44, c.dpi, 96);
    HWND bar = parent.Child(TRACKBAR_CLASSA, c.style, 0, 0, width, height);
    SendMessageA(bar, TBM_SETTICFREQ, 10, 0);
    SendMessageA(bar, TBM_SETSEL, FALSE, MAKELPARAM(20, 60));
    SendMessageA(bar, TBM_SETPOS, TRUE, 40);
    PumpUntilIdle();
    EXPECT_TRUE(control_test::PrintedMatchesGolden(bar, c.name));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrackbarLook,
    ::testing::Values(StyleLook{"trackbar_horz_96", 96, TBS_AUTOTICKS},
                      StyleLook{"trackbar_horz_144", 144, TBS_AUTOTICKS},
                      StyleLook{"trackbar_both_selrange_96", 96, TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE},
                      StyleLook{"trackbar_vert_96", 96, TBS_VERT | TBS_AUTOTICKS},
                      StyleLook{"trackbar_vert_left_144", 144, TBS_VERT | TBS_LEFT | TBS_AUTOTICKS}),
    LookName());

// Clearing the selection sets both of its ends back to 0. The thumb length can be chosen here
// because the bar has TBS_FIXEDLENGTH, and across a horizontal bar that length is the thumb's
// height.
TEST(Trackbar, SelectionThumbLengthAndNoThumb)
{
    TrackFixture f(TBS_ENABLESELRANGE | TBS_FIXEDLENGTH);
    f.Send(TBM_SETSEL, TRUE, MAKELPARAM(20, 60));
    EXPECT_EQ(f.Send(TBM_GETSELSTART), 20);
    EXPECT_EQ(f.Send(TBM_GETSELEND), 60);
    f.Send(TBM_SETSELEND, TRUE, 70);
    EXPECT_EQ(f.Send(TBM_GETSELEND), 70);
    f.Send(TBM_CLEARSEL, TRUE);
    EXPECT_EQ(f.Send(TBM_GETSELSTART), 0);
    EXPECT_EQ(f.Send(TBM_GETSELEND), 0);
    f.Send(TBM_SETTHUMBLENGTH, 12);
    EXPECT_EQ(f.Send(TBM_GETTHUMBLENGTH), 12);
    const RECT thumb = f.Thumb();
    EXPECT_EQ(thumb.bottom - thumb.top, 12);

    // A second bar, placed below the first one, which ends at y 50, and given its own id.
    HWND bare = f.parent.Child(TRACKBAR_CLASSA, TBS_NOTHUMB, 10, 100, 200, 40, 101);
    RECT thumbRect{};
    SendMessageA(bare, TBM_GETTHUMBRECT, 0, LPARAM(&thumbRect));
    POINT onThumb{(thumbRect.left + thumbRect.right) / 2, (thumbRect.top + thumbRect.bottom) / 2};
    f.parent.Take();
    // Plays press, a 40-pixel move and release as direct messages. Other scroll codes are allowed
    // here; the loop below rejects just the two thumb codes, since both contain the word it
    // searches for.
    SendMessageA(bare, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onThumb.x, onThumb.y));
    SendMessageA(bare, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onThumb.x + 40, onThumb.y));
    SendMessageA(bare, WM_LBUTTONUP, 0, MAKELPARAM(onThumb.x + 40, onThumb.y));
    for (const std::string& event : f.parent.Take())
        EXPECT_EQ(event.find("THUMB"), std::string::npos) << "without a thumb nothing is dragged: " << event;
}

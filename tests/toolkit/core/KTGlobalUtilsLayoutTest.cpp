// Rectangle arithmetic and window-tree helpers of the global utilities.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMouseLeave.h"

namespace {

// The rows fix what interpolation has to preserve: at ratio 0 and 1 the result equals an input
// exactly, without rounding. The 5 pixel wide rectangle is there because its centre falls on half
// a pixel, so a calculation through whole-pixel centres would lose a pixel at the ends.
TEST(KTGlobalUtilsLayout, InterpolationEndsExactlyOnBothRectangles)
{
    // In the row with equal corners the width goes from 10 to 30 and the height from 10 to 40, so
    // half way gives 20 x 25, and from (3, 7) that is (3, 7, 23, 32).
    const struct {
        CRect first, second;
        double ratio;
        CRect expected;
        const char* why;
    } cases[] = {
        {CRect(0, 0, 5, 5), CRect(10, 0, 15, 5), 0.0, CRect(0, 0, 5, 5), "ratio 0: the first, odd width included"},
        {CRect(0, 0, 5, 5), CRect(10, 0, 15, 5), 1.0, CRect(10, 0, 15, 5), "ratio 1: the second"},
        {CRect(0, 0, 4, 4), CRect(10, 0, 14, 4), 0.5, CRect(5, 0, 9, 4), "half way"},
        {CRect(3, 7, 13, 17), CRect(3, 7, 33, 47), 0.5, CRect(3, 7, 23, 32), "equal corner: only the size moves"},
        {CRect(-10, -10, 10, 10), CRect(0, 0, 0, 0), 1.0, CRect(0, 0, 0, 0), "shrinking to a point"},
    };
    for (const auto& c : cases) EXPECT_EQ(CKTGlobalUtils::InterpolateRect(c.first, c.second, c.ratio), c.expected) << c.why;
}

// The position is the share of the range that the value has covered, applied to the width or, if
// vertical, to the height of the bounds. With the range 50 to 150 and the value 100 it is 50 of
// 100, so a bar over 100 pixels starting at 10 ends at 60.
TEST(KTGlobalUtilsLayout, RangePositionsStayInsideTheBounds)
{
    const CRect bounds(10, 20, 110, 40);  // 100 x 20
    // The marker row starts at x = 60, where the bar for the same value ends. The vertical row
    // measures from the bottom: half of 20 pixels leaves the top at 40 - 10 = 30. In the INT_MAX
    // row the product of width and value exceeds 32 bits, and the exact result 99.99... is cut to
    // 99, hence the right edge 109.
    const struct {
        int start, end, value;
        BOOL vertical, marker;
        CRect expected;
        const char* why;
    } cases[] = {
        {5, 5, 5, FALSE, FALSE, CRect(0, 0, 0, 0), "an empty range"},
        {0, 100, 100, FALSE, FALSE, bounds, "full progress fills the bounds"},
        {0, 100, 250, FALSE, FALSE, bounds, "beyond the end: clamped"},
        {0, 100, -50, FALSE, FALSE, CRect(10, 20, 10, 40), "before the start: empty bar"},
        {50, 150, 100, FALSE, FALSE, CRect(10, 20, 60, 40), "measured from the start"},
        {0, 100, 50, TRUE, FALSE, CRect(10, 30, 110, 40), "vertical progress grows upwards"},
        {50, 150, 100, FALSE, TRUE, CRect(60, 20, 76, 40), "a marker half way, measured from the start"},
        {0, INT_MAX, INT_MAX - 1, FALSE, FALSE, CRect(10, 20, 109, 40), "huge values do not overflow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKTGlobalUtils::CalcRangePositionRect(bounds, c.start, c.end, c.value, c.vertical, c.marker),
                  c.expected)
            << c.why;
    // Bounds without width give the all-zero rectangle, not an empty bar that keeps the height of
    // 10, just as an empty range does.
    EXPECT_EQ(CKTGlobalUtils::CalcRangePositionRect(CRect(0, 0, 0, 10), 0, 10, 5, FALSE, FALSE), CRect(0, 0, 0, 0));
}

// AdjustRectToWorkArea moves a rectangle without changing its size, and by no more than it takes
// for its near edge to reach the border of the work area. From -500..-300 it goes to -200..0, so
// the right edge touches the border. PullRectInside, tested below, brings in the whole rectangle
// instead.
TEST(KTGlobalUtilsLayout, RectanglesComeBackOntoTheNearestMonitorsWorkArea)
{
    // Two monitors side by side at 96 and 144 DPI, each with a task bar below.
    marlevo::display::ScreenConfig config;
    // The task bars differ in height, 40 and 80 pixels, so that the choice of monitor shows in the
    // results: the row whose top is 1010 lies below the second work area, which ends at 1000, but
    // would count as inside the first, which ends at 1040.
    config.monitors = {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, true},
                       {RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1000}, 144, false}};
    // The screen is one object shared by the whole process, so the configuration set here lasts
    // until it is replaced at the end of the test.
    marlevo::display::Screen::instance().configure(config);
    // The four fields are distances from the edges, not coordinates. With 10 on the right the
    // limit moves from 3840 to 3830, which is where the left edge that began at 3835 ends up; at
    // the top the bottom edge must reach 0 + 10.
    const CRect margins(10, 10, 10, 10);
    const struct {
        CRect rect;
        const CRect* margins;
        CRect expected;
        const char* why;
    } cases[] = {
        {CRect(100, 100, 300, 200), nullptr, CRect(100, 100, 300, 200), "inside: unchanged"},
        {CRect(-500, 100, -300, 200), nullptr, CRect(-200, 100, 0, 200), "left of the first monitor"},
        {CRect(3900, 100, 4100, 200), nullptr, CRect(3840, 100, 4040, 200), "right of the second monitor"},
        {CRect(2000, 1010, 2200, 1100), nullptr, CRect(2000, 1000, 2200, 1090), "below the second's task bar"},
        {CRect(2000, -300, 2200, -100), &margins, CRect(2000, -190, 2200, 10), "above, kept a margin in"},
        {CRect(3835, 100, 4000, 200), &margins, CRect(3830, 100, 3995, 200), "the right margin"},
    };
    for (const auto& c : cases) {
        // The call changes its argument in place and the table is const, so each row works on a
        // copy.
        CRect rect = c.rect;
        globalUtils.AdjustRectToWorkArea(rect, c.margins);
        EXPECT_EQ(rect, c.expected) << c.why;
    }
    // Puts the default configuration back; otherwise tests that run later in this process would
    // find the two monitors.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
}

// PullRectInside returns a new rectangle and leaves its argument alone. The size is kept as long
// as it fits: 639..939 is 300 wide and becomes 340..640. A side longer than the area is cut to the
// area's length and starts at its left or top edge, so -100..900 becomes 0..640.
TEST(KTGlobalUtilsLayout, ARectangleIsPulledWhollyInsideTheAreaFromEveryEdge)
{
    const CRect area(0, 0, 640, 460);
    const struct {
        const char* why;
        CRect rect;
        CRect pulled;
    } rows[] = {
        {"inside stays", CRect(10, 20, 110, 120), CRect(10, 20, 110, 120)},
        {"one pixel left on the right", CRect(639, 100, 939, 300), CRect(340, 100, 640, 300)},
        {"one pixel left at the bottom", CRect(30, 459, 330, 659), CRect(30, 260, 330, 460)},
        {"past the left edge", CRect(-50, 100, 250, 300), CRect(0, 100, 300, 300)},
        {"past the top edge", CRect(30, -10, 330, 190), CRect(30, 0, 330, 200)},
        {"wider than the area: cut and put at its left", CRect(-100, 10, 900, 110), CRect(0, 10, 640, 110)},
        {"taller than the area: cut and put at its top", CRect(5, 300, 105, 1300), CRect(5, 0, 105, 460)},
        {"far away on both axes", CRect(5000, 5000, 5100, 5100), CRect(540, 360, 640, 460)},
    };
    for (const auto& row : rows) EXPECT_EQ(CKTGlobalUtils::PullRectInside(row.rect, area), row.pulled) << row.why;
}

// Take adds each delta to what is left from earlier ones and returns the whole notches of 120,
// with the sign giving the direction. The remainder stays for the next call unless the direction
// changes.
TEST(KTGlobalUtilsInput, WheelFractionsAddUpToWholeNotchesAndTurningBackDropsThem)
{
    // For 90, 90, 60 the sums are 90, then 180, which gives one notch and keeps 60, then 120,
    // which gives another. For 90, -30, -90 the turn discards the 90, so the sums are -30 and -120
    // and the notch comes on the third call.
    const struct {
        const char* why;
        std::vector<int> deltas;
        std::vector<int> notches;
    } rows[] = {
        {"whole notches pass as they are", {120, 240, -360}, {1, 2, -3}},
        {"a fine wheel's quarters make one notch on the fourth", {30, 30, 30, 30, 30}, {0, 0, 0, 1, 0}},
        {"the fraction is kept beside a notch", {90, 90, 60}, {0, 1, 1}},
        {"turning back drops what was kept", {90, -30, -90}, {0, 0, -1}},
        {"backwards too", {-60, -60, 30}, {0, -1, 0}},
    };
    for (const auto& row : rows) {
        // The accumulator carries its remainder from call to call, so every row needs a new one.
        CKTWheelAccumulator wheel;
        std::vector<int> got;
        for (int delta : row.deltas) got.push_back(wheel.Take(delta));
        EXPECT_EQ(got, row.notches) << row.why;
    }
}

// RotateRect treats the fields as four edge values that change places, not as corners turned about
// a point. At 90 degrees left goes to top, top to right, right to bottom and bottom to left, so
// (1, 2, 3, 4) becomes (4, 1, 2, 3). At 180 top and bottom are exchanged, -90 equals 270, and 45
// changes nothing.
TEST(KTGlobalUtilsLayout, RotationAndAlignment)
{
    const struct {
        int angle;
        CRect expected;
    } rotations[] = {{90, CRect(4, 1, 2, 3)}, {180, CRect(1, 4, 3, 2)}, {270, CRect(2, 3, 4, 1)},
                     {-90, CRect(2, 3, 4, 1)}, {45, CRect(1, 2, 3, 4)}};
    for (const auto& r : rotations) {
        CRect rect(1, 2, 3, 4);
        CKTGlobalUtils::RotateRect(rect, r.angle);
        EXPECT_EQ(rect, r.expected) << r.angle;
    }
    // Centring rounds the free space down: (100 - 11) / 2 gives 44 and (50 - 5) / 2 gives 22. The
    // size itself is kept, so the right edge is 44 + 11 = 55.
    const CRect area(0, 0, 100, 50);
    EXPECT_EQ(CKTGlobalUtils::AlignSizeInRect(area, CSize(11, 5), TA_CENTER, TA_CENTER), CRect(44, 22, 55, 27));
    EXPECT_EQ(CKTGlobalUtils::AlignSizeInRect(area, CSize(10, 5), TA_RIGHT, TA_BOTTOM), CRect(90, 45, 100, 50));
    EXPECT_EQ(CKTGlobalUtils::AlignSizeInRect(area, CSize(10, 5), TA_LEFT, TA_TOP), CRect(0, 0, 10, 5));
}

// CS_DROPSHADOW belongs to the window class, not to one window, so a change made through one
// window is seen by all windows of its class. The second window is there to show this.
TEST(KTGlobalUtilsLayout, DropShadowClassStyleChangesOnlyWhenNeededAndShowsTheWindowAgain)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    // The test registers a class of its own, so that the style changes below cannot reach windows
    // of a class that other tests use.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = marlevo::testkit::MessageSpy::Procedure;
    windowClass.lpszClassName = "DropShadowTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    const HWND shown = spy.Create("shown", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0, "DropShadowTest");
    const HWND sibling = spy.Create("sibling", WS_POPUP, 60, 0, 50, 50, nullptr, 0, "DropShadowTest");
    marlevo::testkit::PumpUntilIdle();
    const auto hasShadow = [](HWND window) { return (GetClassLong(window, GCL_STYLE) & CS_DROPSHADOW) != 0; };
    const struct {
        BOOL vista, on;
        bool shadow;
        // A change hides the window and shows it again, and each of the two sends one
        // WM_SHOWWINDOW, hence 2. A step that finds the style as wanted must send none.
        int showMessages;
        const char* why;
    } steps[] = {
        {FALSE, TRUE, false, 0, "nothing before Vista"},
        {TRUE, TRUE, true, 2, "added: hidden and shown again"},
        {TRUE, TRUE, true, 0, "already there: nothing more"},
        {TRUE, FALSE, false, 2, "removed"},
        {TRUE, FALSE, false, 0, "already gone"},
    };
    // The order of the steps matters: each starts from the class style the one before left behind,
    // which is how the repeated rows come to test the case where nothing has to change.
    for (const auto& step : steps) {
        globalData.bIsWindowsVista = step.vista;
        spy.Clear();
        CKTGlobalUtils::SetDropShadowClassStyle(shown, step.on);
        EXPECT_EQ(hasShadow(shown), step.shadow) << step.why;
        EXPECT_EQ(hasShadow(sibling), step.shadow) << step.why << ": every window of the class";
        EXPECT_EQ(spy.Count("shown", WM_SHOWWINDOW), step.showMessages) << step.why;
        EXPECT_TRUE(IsWindowVisible(shown)) << step.why;
    }
    CKTGlobalUtils::SetDropShadowClassStyle(nullptr, TRUE);  // no window: nothing
    DestroyWindow(sibling);
    DestroyWindow(shown);
    // A class can be unregistered only when none of its windows exist, so both are destroyed
    // first.
    UnregisterClassA("DropShadowTest", nullptr);
}

TEST(KTGlobalUtilsLayout, WindowTreeHelpers)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    const HWND top = spy.Create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
    const HWND shown = spy.Create("shown", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 50, 50, top);
    const HWND hidden = spy.Create("hidden", WS_CHILD, 60, 0, 50, 50, top);
    // This window carries WS_VISIBLE itself and is invisible just because of its parent. It shows
    // that the walk stops at a hidden window instead of testing each style bit alone.
    spy.Create("underHidden", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hidden);
    marlevo::testkit::PumpUntilIdle();
    // Drops the messages that creating and first showing the windows caused, so that the counts
    // below belong to the redraw.
    spy.Clear();
    CKTGlobalUtils::RedrawWindowTree(top, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE, TRUE);
    EXPECT_GE(spy.Count("shown", WM_PAINT), 1);
    EXPECT_EQ(spy.Count("hidden", WM_PAINT), 0);
    EXPECT_EQ(spy.Count("underHidden", WM_PAINT), 0) << "an invisible subtree is skipped";

    EXPECT_EQ(CKTGlobalUtils::GetWindowBorderKind(nullptr), 0);
    EXPECT_EQ(CKTGlobalUtils::GetWindowBorderKind(shown), 2);
    EXPECT_EQ(CKTGlobalUtils::GetWindowBorderKind(hidden), 0);

    // A child that paints black still captures with opaque alpha everywhere.
    spy.SetHandler([](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_PRINTCLIENT && message != WM_PRINT) return false;
        RECT all{0, 0, 50, 50};
        // GDI fills write 0 into the alpha byte, so after this the pixels are 0x00000000. The
        // capture has to set the alpha to 0xFF and must not take black for unpainted.
        FillRect(reinterpret_cast<HDC>(wParam), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        (void)window;
        result = 0;
        return true;
    });
    CBitmap captured;
    ASSERT_TRUE(globalUtils.CaptureWindowBitmap(captured, shown));
    BITMAP info{};
    captured.GetObject(sizeof info, &info);
    ASSERT_EQ(info.bmWidth, 50);
    // The bits are reachable through GetObject only for a DIB section; a device-dependent bitmap
    // would report null here and the loop below could not read it.
    ASSERT_NE(info.bmBits, nullptr);
    const auto* pixels = static_cast<const DWORD*>(info.bmBits);
    int opaque = 0, black = 0;
    // Rows of 32-bit pixels need no padding, so the 50 x 50 pixels can be read as one run of 2500
    // values.
    for (int i = 0; i < 50 * 50; ++i) {
        opaque += (pixels[i] >> 24) == 0xFF;
        black += (pixels[i] & 0xFFFFFF) == 0;
    }
    EXPECT_EQ(opaque, 50 * 50);
    EXPECT_EQ(black, 50 * 50) << "the child's own black stays";
    EXPECT_FALSE(globalUtils.CaptureWindowBitmap(captured, nullptr)) << "no main window";
    {
        // Without a window the main window is taken.
        CWinApp app{"capture"};
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, "Static", "main", WS_POPUP, CRect(0, 0, 30, 20), nullptr, 0));
        app.m_pMainWnd = &main;
        // The bitmap object still holds the first capture. The size 30 x 20 checked below shows
        // that the new picture has replaced the one that was 50 wide.
        ASSERT_TRUE(globalUtils.CaptureWindowBitmap(captured, nullptr));
        BITMAP mainInfo{};
        captured.GetObject(sizeof mainInfo, &mainInfo);
        EXPECT_EQ(CSize(mainInfo.bmWidth, mainInfo.bmHeight), CSize(30, 20));
        // The application must not keep a pointer to a window that is about to go; the window
        // object is also destroyed before the application, being declared after it.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    DestroyWindow(top);
}

}  // namespace

namespace {

TEST(KTGlobalUtilsInput, MouseLeaveEmulationPostsOnceTheCursorLeaves)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    const HWND tracked = spy.Create("tracked", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50);
    const HWND cover = spy.Create("cover", WS_POPUP | WS_VISIBLE, 150, 10, 50, 50);
    // Each row breaks one condition and keeps the other two, so a refusal can be traced to the
    // size, the window or the flags.
    const struct {
        UINT size;
        DWORD flags;
        HWND window;
        const char* why;
    } refused[] = {
        {sizeof(TRACKMOUSEEVENT) - 1, TME_LEAVE, tracked, "a request too small"},
        {sizeof(TRACKMOUSEEVENT), TME_LEAVE, nullptr, "no window"},
        {sizeof(TRACKMOUSEEVENT), TME_HOVER, tracked, "no leave asked for"},
    };
    for (const auto& r : refused) {
        TRACKMOUSEEVENT request{r.size, r.flags, r.window, 0};
        EXPECT_EQ(EmulateTrackMouseLeave(&request), 0) << r.why;
    }

    // The leave message is posted, so the queue has to be pumped before counting. The count runs
    // on from the last Clear, which is why the second leave further down is expected as 2.
    const auto leaves = [&spy] {
        marlevo::testkit::PumpUntilIdle();
        return spy.Count("tracked", WM_MOUSELEAVE);
    };
    SetCursorPos(50, 30);
    marlevo::testkit::PumpUntilIdle();
    spy.Clear();
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, tracked, 0};
    ASSERT_NE(EmulateTrackMouseLeave(&request), 0);
    // The time covers several checks of the cursor, which still stands at (50, 30), inside the
    // window's 10..110 by 10..60.
    marlevo::testkit::HeadlessDesktop::AdvanceTime(350);
    EXPECT_EQ(leaves(), 0) << "the cursor stays inside";
    SetCursorPos(300, 200);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(100);
    EXPECT_EQ(leaves(), 1);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(500);
    EXPECT_EQ(leaves(), 1) << "the timer ended with the first leave";

    // A window laid over the tracked one counts as leaving it.
    SetCursorPos(50, 30);
    ASSERT_TRUE(CKTGlobalUtils::TrackMouseEventForWindow(tracked, TME_LEAVE, 0, FALSE)) << "the emulation answers";
    // The cursor stays where it is; the cover moves to 30..80 by 10..60 and so comes to lie under
    // the point (50, 30). The check therefore has to ask which window is at the cursor, not
    // whether the point is in the tracked rectangle.
    SetWindowPos(cover, HWND_TOP, 30, 10, 50, 50, SWP_NOACTIVATE);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(100);
    EXPECT_EQ(leaves(), 2);
    DestroyWindow(cover);
    DestroyWindow(tracked);
}

// The watching timer has an id of its own: the window's own timer 2 keeps
// running beside it; a child under the cursor counts as leaving; a cancel
// stops the watch.
TEST(KTGlobalUtilsInput, MouseLeaveEmulationLeavesTheWindowsTimersAlone)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    KTRebuildGlobalDataForTest();
    const HWND tracked = spy.Create("tracked", WS_POPUP | WS_VISIBLE, 10, 10, 100, 50);
    const HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 60, 0, 40, 50, tracked);
    ASSERT_NE(SetTimer(tracked, 2, 100, nullptr), 0u);
    // The clock runs in steps of the timers' period, each step pumped.
    const auto pump = [](DWORD ms) {
        marlevo::testkit::PumpUntilIdle();
        for (DWORD done = 0; done < ms; done += 100) {
            marlevo::testkit::HeadlessDesktop::AdvanceTime(100);
            marlevo::testkit::PumpUntilIdle();
        }
    };
    SetCursorPos(30, 30);
    pump(0);
    spy.Clear();

    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE | 2, tracked, 0};
    ASSERT_NE(EmulateTrackMouseLeave(&request), 0);
    pump(300);
    EXPECT_EQ(spy.Count("tracked", WM_MOUSELEAVE), 0) << "inside";
    // Three periods give three messages from the window's own timer. The ticks of the watch do not
    // show up in this count.
    EXPECT_EQ(spy.Count("tracked", WM_TIMER), 3) << "the window's own timer is not replaced";
    // The child starts at 60 in the parent, so it covers 70..110 on the screen and x = 90 is over
    // it, though still inside the tracked window's rectangle.
    SetCursorPos(90, 30);  // over the child
    pump(100);
    EXPECT_EQ(spy.Count("tracked", WM_MOUSELEAVE), 1) << "a child under the cursor is a leave";
    // KillTimer fails for an id that is not running, which makes it a test for whether the timer
    // has already been removed.
    EXPECT_FALSE(KillTimer(tracked, kMouseLeaveTimerId)) << "the watch ended with the message";
    pump(300);
    EXPECT_EQ(spy.Count("tracked", WM_MOUSELEAVE), 1) << "one message per request";
    // 3 from the first wait, 1 from the step over the child and 3 from the last wait.
    EXPECT_EQ(spy.Count("tracked", WM_TIMER), 7) << "the window's own timer still fires";

    SetCursorPos(30, 30);
    ASSERT_NE(EmulateTrackMouseLeave(&request), 0);
    TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_CANCEL, tracked, 0};
    EXPECT_EQ(EmulateTrackMouseLeave(&cancel), TRUE);
    // Without the cancel, this position outside the window would bring a second leave message.
    SetCursorPos(300, 200);
    pump(300);
    EXPECT_EQ(spy.Count("tracked", WM_MOUSELEAVE), 1) << "cancelled: no further leave";
    EXPECT_TRUE(KillTimer(tracked, 2)) << "the cancel left the window's own timer";
    DestroyWindow(child);
    DestroyWindow(tracked);
}

}  // namespace

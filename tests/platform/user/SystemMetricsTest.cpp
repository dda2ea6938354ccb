/*
 * Checks what the Win32 metric, setting and display calls answer on a headless desktop. Values
 * flow from two sources: the user profile, which tests read, change and set back as a whole, and
 * the screen configuration, which three tests replace by a pair of monitors with different DPI.
 * Each test builds its HeadlessDesktop before any window or screen setup. Where windows have to
 * hear of a change, a MessageSpy records the messages as "name:message" and the test compares the
 * sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/SystemProfile.h"

using namespace marlevo;
using testkit::HeadlessDesktop;
using testkit::MessageSpy;
using Sequence = std::vector<std::string>;

// One metric with its expected value from GetSystemMetrics (at96) and from GetSystemMetricsForDpi
// with 144 (at144); why is printed when a row fails.
struct MetricCase {
    const char* why;
    int index;
    int at96;
    int at144;
};

TEST(SystemMetrics, SizesScaleWithTheDpiAndCountsDoNot)
{
    HeadlessDesktop desktop(320, 240);
    // 144 DPI is a factor of 1.5 and halves round up: 17 gives 25.5 and so 26, 23 gives 34.5 and
    // so 35, 1 gives 1.5 and so 2. The last three rows are pixel sizes or counts that have nothing
    // to scale, so both columns agree.
    const MetricCase cases[] = {
        {"scroll bar width", SM_CXVSCROLL, 17, 26},
        {"caption height", SM_CYCAPTION, 23, 35},
        {"thin border", SM_CXBORDER, 1, 2},
        {"sizing frame", SM_CXSIZEFRAME, 4, 6},
        {"padded border", SM_CXPADDEDBORDER, 4, 6},
        {"small icon", SM_CXSMICON, 16, 24},
        {"drag threshold", SM_CXDRAG, 4, 6},
        {"minimum tracking width", SM_CXMINTRACK, 136, 204},
        {"screen width is the monitor's", SM_CXSCREEN, 320, 320},
        {"monitor count", SM_CMONITORS, 1, 1},
        {"mouse buttons", SM_CMOUSEBUTTONS, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSystemMetrics(c.index), c.at96) << c.why;
        EXPECT_EQ(GetSystemMetricsForDpi(c.index, 144), c.at144) << c.why;
    }
    NONCLIENTMETRICSA metrics{};
    // The record must carry its own size before the call; the refusal further down depends on this
    // field.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 120));
    EXPECT_STREQ(metrics.lfMessageFont.lfFaceName, "Segoe UI");
    // 120 DPI is a factor of 1.25, so -15 corresponds to -12 at 96. A negative height asks for a
    // character height, not a cell height. The scroll bar's 17 gives 21.25, which rounds to 21.
    EXPECT_EQ(metrics.lfMessageFont.lfHeight, -15);
    EXPECT_EQ(metrics.iScrollWidth, 21);
    metrics.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) << "a wrong size is refused";
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // The work area ends 20 pixels above the bottom of the 240-pixel screen.
    EXPECT_EQ(work.bottom, 220);
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRectExForDpi(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0, 144);
    // At 144 DPI the sizing frame and the padded border are 6 pixels each, which makes 12 at the
    // left. The top adds the caption's 35 to that: 12 + 35 = 47.
    EXPECT_EQ(adjusted.left, -12);
    EXPECT_EQ(adjusted.top, -47) << "sizing frame and caption at 150 %";
}

// The caption buttons' size of the non-client metrics comes from the user
// profile and scales with the DPI, whatever its value.
TEST(SystemMetrics, CaptionButtonSizeFollowsTheProfile)
{
    HeadlessDesktop desktop(320, 240);
    // Each row gives the size in the profile, which is also the answer at 96 DPI, then the size at
    // 144. The last row shows that zero and negative values are neither replaced nor clamped: -2 *
    // 1.5 = -3.
    const struct {
        int width, height;
        int width144, height144;
    } cases[] = {{36, 22, 54, 33}, {30, 20, 45, 30}, {0, -2, 0, -3}};
    for (const auto& c : cases) {
        // The profile is set as a whole, so it is read first and two fields are changed; the other
        // settings keep their values.
        user::UserProfile profile = user::GetUserProfile();
        profile.captionButtonWidth = c.width;
        profile.captionButtonHeight = c.height;
        user::SetUserProfile(profile);
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
        EXPECT_EQ(metrics.iCaptionWidth, c.width);
        EXPECT_EQ(metrics.iCaptionHeight, c.height);
        // The same record is used again, with cbSize still set. The heights differ between the two
        // calls in each row, so an answer left over from the first call would fail the check
        // below.
        ASSERT_TRUE(SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 144));
        EXPECT_EQ(metrics.iCaptionWidth, c.width144);
        EXPECT_EQ(metrics.iCaptionHeight, c.height144);
    }
    // The profile outlives the loop's local copy, so the last row's odd sizes are removed here.
    user::ResetUserProfile();
}

TEST(SystemMetrics, HighContrastSwitchesTheColoursAndTellsTheWindows)
{
    HeadlessDesktop desktop(320, 240);
    MessageSpy spy;
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // The brush is fetched twice without a change in between, which must give the same handle.
    HBRUSH before = GetSysColorBrush(COLOR_WINDOW);
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), before) << "one brush per colour";
    // Drops the messages of the window's creation, so that what is taken below comes from the
    // profile change.
    spy.Clear();
    user::UserProfile profile = user::GetUserProfile();
    profile.highContrast = true;
    // Setting the profile is enough to send both messages; the test neither pumps nor calls
    // anything else before it takes them. The colour change comes before the general setting
    // change.
    user::SetUserProfile(profile);
    EXPECT_EQ(spy.Take({WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}), (Sequence{"w:WM_SYSCOLORCHANGE", "w:WM_SETTINGCHANGE"}));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0, 0, 0));
    HIGHCONTRASTA contrast{sizeof contrast, 0, nullptr};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0));
    // The flag is masked out because dwFlags may hold other bits as well.
    EXPECT_EQ(contrast.dwFlags & HCF_HIGHCONTRASTON, HCF_HIGHCONTRASTON);
    LOGBRUSH brush{};
    // The brush is asked for again and its contents are read, so the test holds whether the handle
    // stays the same or not.
    GetObjectA(GetSysColorBrush(COLOR_WINDOW), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
    // Starts as TRUE so that the FALSE expected below must have been written by the call. High
    // contrast alone does not turn the keyboard cues on.
    BOOL cues = TRUE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0));
    EXPECT_FALSE(cues);
    DestroyWindow(window);
}

TEST(SystemMetrics, ScreenSaverAndPowerTimeOutsAreWrittenAndReadBack)
{
    HeadlessDesktop desktop(320, 240);
    MessageSpy spy;
    HWND window = spy.Create("w", WS_POPUP, 0, 0, 10, 10);
    // A pair of set and get actions with the number of seconds that has to survive the round trip.
    struct Case {
        const char* why;
        UINT set, get;
        UINT seconds;
    };
    // The last row sets the screen saver again, from 900 to 0, so zero is stored like any other
    // value and is what the profile holds after the loop.
    const Case cases[] = {
        {"screen saver", SPI_SETSCREENSAVETIMEOUT, SPI_GETSCREENSAVETIMEOUT, 900},
        {"low power", SPI_SETLOWPOWERTIMEOUT, SPI_GETLOWPOWERTIMEOUT, 1200},
        {"power off", SPI_SETPOWEROFFTIMEOUT, SPI_GETPOWEROFFTIMEOUT, 3600},
        {"screen saver never", SPI_SETSCREENSAVETIMEOUT, SPI_GETSCREENSAVETIMEOUT, 0},
    };
    for (const Case& c : cases) {
        spy.Clear();
        // Setting passes the seconds by value in the second argument; getting writes them through
        // the pointer in the third.
        ASSERT_TRUE(SystemParametersInfoA(c.set, c.seconds, nullptr, SPIF_SENDCHANGE)) << c.why;
        // 12345 occurs in no row, so a call that succeeds without writing is noticed.
        UINT read = 12345;
        ASSERT_TRUE(SystemParametersInfoA(c.get, 0, &read, 0)) << c.why;
        EXPECT_EQ(read, c.seconds) << c.why;
        EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}), Sequence{"w:WM_SETTINGCHANGE"}) << c.why;
    }
    spy.Clear();
    // The flags are 0 here, unlike in the loop: the value is stored but no window is told.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETLOWPOWERTIMEOUT, 60, nullptr, 0));
    EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}), Sequence{}) << "told only when the caller asks for it";
    const user::UserProfile profile = user::GetUserProfile();
    // The 60 has replaced the loop's 1200, while the other two fields still hold what the loop
    // wrote last: 3600 and 0.
    EXPECT_EQ(profile.lowPowerTimeout, 60u) << "kept with the system profile";
    EXPECT_EQ(profile.powerOffTimeout, 3600u);
    EXPECT_EQ(profile.screenSaveTimeout, 0u);
    user::ResetUserProfile();
    UINT read = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &read, 0));
    EXPECT_EQ(read, 600u) << "the profile's reset gives the reference value again";
    DestroyWindow(window);
}

TEST(SystemMetrics, PerMonitorAwareWindowsHearOfTheDpiWhenTheyMoveBetweenMonitors)
{
    HeadlessDesktop desktop(320, 240);
    display::ScreenConfig config;
    // Each entry gives the monitor's area, its work area, its DPI and whether it is the primary.
    // The second monitor starts where the first ends, at x = 320.
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 96, true},
                       {RECT{320, 0, 800, 360}, RECT{320, 0, 800, 340}, 144, false}};
    display::Screen::instance().configure(config);
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame);
    // The frame covers x from 10 to 110 and so lies on the first monitor, while x = 400 is on the
    // second. The point at -50, -50 is on neither: it gives null here, and the primary below when
    // the nearest is asked for.
    EXPECT_NE(MonitorFromPoint(POINT{400, 10}, MONITOR_DEFAULTTONULL), MonitorFromWindow(frame, 0));
    EXPECT_EQ(MonitorFromPoint(POINT{20, 20}, MONITOR_DEFAULTTONULL), MonitorFromWindow(frame, 0));
    EXPECT_EQ(MonitorFromPoint(POINT{-50, -50}, MONITOR_DEFAULTTONULL), nullptr);
    MONITORINFOEXA info{};
    // The size of the extended record tells the call that there is room for the device name.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{-50, -50}, MONITOR_DEFAULTTONEAREST), reinterpret_cast<MONITORINFO*>(&info)));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");

    // System-aware (the default): the system DPI everywhere and no messages.
    SetWindowPos(frame, nullptr, 400, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetDpiForWindow(frame), 96u);
    EXPECT_EQ(spy.Take({WM_DPICHANGED, WM_DPICHANGED_BEFOREPARENT, WM_DPICHANGED_AFTERPARENT}), Sequence{});

    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    // The frame has stood at x = 400 since the move above, so the change of awareness alone turns
    // its answer from 96 to 144.
    EXPECT_EQ(GetDpiForWindow(frame), 144u);
    RECT suggested{};
    spy.SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (message == WM_DPICHANGED) {
            EXPECT_EQ(LOWORD(wParam), 96);
            // Copied inside the handler, because lParam points to a rectangle that is only good
            // while the message is handled.
            suggested = *reinterpret_cast<const RECT*>(lParam);
        }
        return false;
    });
    SetWindowPos(frame, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The child is told before and after its parent, so the frame's own handling falls between the
    // two.
    EXPECT_EQ(spy.Take({WM_DPICHANGED, WM_DPICHANGED_BEFOREPARENT, WM_DPICHANGED_AFTERPARENT}),
              (Sequence{"child:WM_DPICHANGED_BEFOREPARENT", "frame:WM_DPICHANGED", "child:WM_DPICHANGED_AFTERPARENT"}));
    // 100 * 96 / 144 = 66.7, which rounds to 67.
    EXPECT_EQ(suggested.right - suggested.left, 67) << "100 pixels at 144 DPI are 67 at 96";
    EXPECT_EQ(GetDpiForWindow(frame), 96u);
    DestroyWindow(frame);
    EXPECT_EQ(GetDpiForWindow(frame), 0u) << "a stale handle answers safely";
}

TEST(SystemMetrics, DisplayDevicesNameOneAdapterPerMonitorAndTheMonitorItDrives)
{
    HeadlessDesktop desktop(320, 240);
    display::ScreenConfig config;
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 96, true},
                       {RECT{320, 0, 800, 360}, RECT{320, 0, 800, 340}, 144, false}};
    display::Screen::instance().configure(config);
    // One point on each monitor, in the order in which the adapters are numbered, so the index
    // serves both.
    const POINT inside[] = {{10, 10}, {400, 10}};
    for (DWORD index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        DISPLAY_DEVICEA adapter{};
        adapter.cb = sizeof adapter;
        // Without a name the call counts adapters; with an adapter's name, as below, it counts the
        // monitors of that adapter.
        ASSERT_TRUE(EnumDisplayDevicesA(nullptr, index, &adapter, 0));
        MONITORINFOEXA info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(inside[index], MONITOR_DEFAULTTONULL),
                                    reinterpret_cast<MONITORINFO*>(&info)));
        EXPECT_STREQ(adapter.DeviceName, info.szDevice) << "the monitor's device is its adapter";
        // Compared for equality, not masked, so an extra flag would fail as well.
        EXPECT_EQ(adapter.StateFlags,
                  DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | (index == 0 ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0u));
        DISPLAY_DEVICEA monitor{};
        monitor.cb = sizeof monitor;
        ASSERT_TRUE(EnumDisplayDevicesA(adapter.DeviceName, 0, &monitor, 0));
        EXPECT_EQ(std::string(monitor.DeviceName), std::string(adapter.DeviceName) + "\\Monitor0");
        EXPECT_FALSE(EnumDisplayDevicesA(adapter.DeviceName, 1, &monitor, 0)) << "one monitor per adapter";
    }
    DISPLAY_DEVICEA device{};
    device.cb = sizeof device;
    EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 2, &device, 0)) << "past the last adapter";
    EXPECT_FALSE(EnumDisplayDevicesA("\\\\.\\DISPLAY9", 0, &device, 0)) << "no such adapter";
    // Index 0 succeeded in the loop, so the size, one byte short, is the reason for this refusal.
    device.cb = sizeof device - 1;
    EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 0, &device, 0)) << "a record too small";
}

// Code written for systems without multi-monitor support binds these by name.
TEST(SystemMetrics, TheUserModuleAnswersTheMultiMonitorCallsByName)
{
    HeadlessDesktop desktop(320, 240);
    display::ScreenConfig config;
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 96, true},
                       {RECT{320, 0, 800, 360}, RECT{320, 0, 800, 340}, 144, false}};
    display::Screen::instance().configure(config);
    HMODULE user = GetModuleHandleA("USER32");
    ASSERT_NE(user, nullptr);
    for (const char* name : {"GetSystemMetrics", "MonitorFromWindow", "MonitorFromRect", "MonitorFromPoint",
                             "EnumDisplayMonitors", "GetMonitorInfoA", "EnumDisplayDevicesA"})
        EXPECT_NE(GetProcAddress(user, name), nullptr) << name;
    using Untyped = void (*)();
    // The detour through void (*)() avoids the warning that some compilers give for a cast between
    // unlike function types.
    auto metrics = reinterpret_cast<int (*)(int)>(reinterpret_cast<Untyped>(GetProcAddress(user, "GetSystemMetrics")));
    auto fromPoint = reinterpret_cast<HMONITOR (*)(POINT, DWORD)>(
        reinterpret_cast<Untyped>(GetProcAddress(user, "MonitorFromPoint")));
    // The virtual screen spans both monitors, from x = 0 to 800. With the count of 2 this shows
    // that the function found by name sees the configured screen.
    EXPECT_EQ(metrics(SM_CXVIRTUALSCREEN), 800);
    EXPECT_EQ(metrics(SM_CMONITORS), 2);
    EXPECT_EQ(fromPoint(POINT{400, 10}, MONITOR_DEFAULTTONULL), MonitorFromPoint(POINT{400, 10}, MONITOR_DEFAULTTONULL));
}

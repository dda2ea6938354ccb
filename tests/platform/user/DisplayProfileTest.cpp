// Profile switches a test makes to reach the fallbacks of the calling code:
// monitors of 96, 120 and 144 DPI, a palette-depth display, and the user's
// colour set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/ColorSet.h"

using namespace marlevo;
using testkit::HeadlessDesktop;
using testkit::MessageSpy;
using testkit::PumpUntilIdle;
using Sequence = std::vector<std::string>;

namespace {

// One move of the window and what must hold after it. The width follows 100 * dpi / 96: 120 DPI
// gives 125 and 144 DPI gives 150.
struct DpiStep {
    int x;          // where the window goes (screen coordinates)
    UINT dpi;       // the DPI of the monitor there
    int width;      // the window's width once it took the suggested rectangle
};

}  // namespace

// Moves one window between three monitors and checks, for each move, the messages, their order,
// the DPI of parent and child, and the new width.
TEST(DisplayProfile, AWindowMovedAcrossMonitorsOf96And120And144DpiHearsEachChange)
{
    HeadlessDesktop desktop(320, 240);
    display::ScreenConfig config;
    // The monitors stand side by side: x from 0 to 319 is at 96 DPI, 320 to 719 at 120 and 720 to
    // 1199 at 144. The second rectangle of each is 20 pixels shorter at the bottom.
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 96, true},
                       {RECT{320, 0, 720, 300}, RECT{320, 0, 720, 280}, 120, false},
                       {RECT{720, 0, 1200, 360}, RECT{720, 0, 1200, 340}, 144, false}};
    display::Screen::instance().configure(config);
    // This has to come before the windows are created, because a window keeps the DPI awareness
    // that was in force at its creation.
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    MessageSpy spy;
    HWND frame = spy.Create("frame", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80);
    HWND child = spy.Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame);
    std::vector<UINT> announced;
    // The window takes the suggested rectangle, as per-monitor aware windows do.
    spy.SetHandler([&](HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_DPICHANGED)
            return false;
        // The new DPI arrives in both words of wParam, one for each axis.
        EXPECT_EQ(LOWORD(wParam), HIWORD(wParam)) << "one DPI for both axes";
        announced.push_back(LOWORD(wParam));
        // lParam points to the suggested rectangle, which is read while the message is being
        // handled.
        const RECT& r = *reinterpret_cast<const RECT*>(lParam);
        // This call runs inside the SetWindowPos of the loop below. It must not announce a further
        // change, since the loop expects exactly one entry in announced.
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        result = 0;
        return true;
    });
    EXPECT_EQ(GetDpiForWindow(frame), 96u);
    // The last two moves jump over the middle monitor, so a change from 144 to 96 and from 96 to
    // 144 is covered as well as the single steps. Coming back to 96 DPI must give exactly 100
    // pixels again, without rounding drift.
    const DpiStep steps[] = {{330, 120, 125}, {730, 144, 150}, {10, 96, 100}, {740, 144, 150}};
    for (const auto& step : steps) {
        // Both records are emptied so that each round sees only its own move.
        announced.clear();
        spy.Clear();
        // SWP_NOSIZE keeps this call from resizing, so a new width can come only from the handler
        // taking the suggested rectangle.
        SetWindowPos(frame, nullptr, step.x, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(announced, std::vector<UINT>{step.dpi}) << "to " << step.x;
        // The child hears of the change before and after its parent, and the parent's own message
        // lies between the two.
        EXPECT_EQ(spy.Take({WM_DPICHANGED, WM_DPICHANGED_BEFOREPARENT, WM_DPICHANGED_AFTERPARENT}),
                  (Sequence{"child:WM_DPICHANGED_BEFOREPARENT", "frame:WM_DPICHANGED", "child:WM_DPICHANGED_AFTERPARENT"}))
            << "to " << step.x;
        EXPECT_EQ(GetDpiForWindow(frame), step.dpi);
        EXPECT_EQ(GetDpiForWindow(child), step.dpi);
        RECT r;
        GetWindowRect(frame, &r);
        EXPECT_EQ(r.right - r.left, step.width) << "100 pixels at 96 DPI, scaled";
    }
    // The frame is on the 144 DPI monitor at this point, so an answer of 96 cannot come from that
    // monitor.
    HDC dc = GetDC(frame);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96) << "DCs keep answering the system DPI";
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(frame, dc);
    spy.Clear();
    // From 760 the window, 150 pixels wide, reaches 910 and stays within the third monitor.
    SetWindowPos(frame, nullptr, 760, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(spy.Take({WM_DPICHANGED}), Sequence{}) << "a move on one monitor changes nothing";
    DestroyWindow(frame);
}

// Sets the display to 8 bits and checks that device contexts report a palette display while drawn
// pixels keep their full colour.
TEST(DisplayProfile, APaletteDepthDisplayReportsEightBitsWhileWindowsKeepTrueColour)
{
    HeadlessDesktop desktop(160, 120);
    // Starts from the current configuration, so that only the depth differs.
    display::ScreenConfig config = display::Screen::instance().config();
    config.bitsPerPixel = 8;
    display::Screen::instance().configure(config);
    MessageSpy spy;
    HWND window = spy.Create("w", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60);
    PumpUntilIdle();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 256);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    ReleaseDC(nullptr, screen);

    HDC dc = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8) << "a window DC is a display DC";
    const COLORREF unusual = RGB(0x12, 0x34, 0x56);  // in no 8-bit palette
    HBRUSH brush = CreateSolidBrush(unusual);
    RECT area{0, 0, 20, 20};
    // The window sits at the screen's origin without a border, so client point (5, 5) inside this
    // area is also screen pixel (5, 5).
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    // The comparison is exact: a colour mapped to the nearest palette entry would fail it.
    EXPECT_EQ(HeadlessDesktop::Pixel(5, 5), unusual) << "the surface underneath stays 32-bit";
    DestroyWindow(window);

    // Goes up to 32 bits to show that the answers follow the configuration and that RC_PALETTE
    // disappears with the palette depth.
    config.bitsPerPixel = 32;
    display::Screen::instance().configure(config);
    screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    ReleaseDC(nullptr, screen);
}

TEST(DisplayProfile, ChangingTheColourSetStoresItAndTellsTopLevelWindowsOnce)
{
    // Starts without stored values, since the first checks below expect the defaults. The same
    // call at the end keeps the dark set from reaching later tests.
    CRegistryStore::Instance().Reset();
    HeadlessDesktop desktop;
    MessageSpy spy;
    // The frame is not visible; the notification has to reach hidden top-level windows too.
    HWND frame = spy.Create("frame", WS_POPUP, 0, 0, 50, 50);
    spy.Create("child", WS_CHILD, 0, 0, 10, 10, frame);
    std::vector<std::string> sections;
    // Only takes notes: returning false leaves the message to the normal processing.
    spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_SETTINGCHANGE)
            sections.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "(null)");
        return false;
    });
    EXPECT_TRUE(user::GetColorSet().appsUseLightTheme) << "no stored value is the light theme";
    EXPECT_FALSE(user::GetColorSet().accentOnTitleBars);

    user::ColorSet dark;
    dark.appsUseLightTheme = false;
    ASSERT_TRUE(user::SetColorSet(dark));
    // Take also removes what it returns. The next Take expects nothing, although no Clear stands
    // between them.
    EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}), Sequence{"frame:WM_SETTINGCHANGE"}) << "top-level windows only";
    EXPECT_EQ(sections, std::vector<std::string>{"ImmersiveColorSet"});

    // Programs read the stored value themselves.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    // The value starts at 7 so that the 0 expected below can only have come from the registry.
    DWORD value = 7, type = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key, "AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(value, 0u);
    RegCloseKey(key);

    // Storing an equal set succeeds but stays silent.
    ASSERT_TRUE(user::SetColorSet(dark));
    EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}), Sequence{}) << "no change, no notification";
    // One changed field is enough for a new notification.
    dark.accentOnTitleBars = true;
    ASSERT_TRUE(user::SetColorSet(dark));
    EXPECT_EQ(spy.Take({WM_SETTINGCHANGE}), Sequence{"frame:WM_SETTINGCHANGE"});
    EXPECT_TRUE(user::GetColorSet().accentOnTitleBars);
    DestroyWindow(frame);
    CRegistryStore::Instance().Reset();
}

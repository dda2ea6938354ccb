// The shell's scaling calls, through the "shcore.dll" module as callers bind
// them: monitor DPI by awareness, and the process awareness itself.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/ShellScaling.h"

using marlevo::testkit::HeadlessDesktop;
namespace display = marlevo::display;

namespace {

TEST(ShellScaling, MonitorDpiFollowsTheProcessAwareness)
{
    HeadlessDesktop desktop(320, 240);
    display::ScreenConfig config;
    // Neither monitor uses 96 and the two differ, so each awareness level gives its own answer:
    // 96, the primary's 120, or the second monitor's 192.
    config.monitors = {{RECT{0, 0, 320, 240}, RECT{0, 0, 320, 220}, 120, true},
                       {RECT{320, 0, 800, 360}, RECT{320, 0, 800, 340}, 192, false}};
    display::Screen::instance().configure(config);
    HMODULE shcore = LoadLibraryA("Shcore.dll");
    ASSERT_NE(shcore, nullptr);
    // The pointers obtained here are valid only while the module stays loaded, so FreeLibrary
    // comes last.
    auto getDpi = reinterpret_cast<HRESULT (*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*)>(
        reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
    auto setAwareness = reinterpret_cast<HRESULT (*)(PROCESS_DPI_AWARENESS)>(
        reinterpret_cast<void (*)()>(GetProcAddress(shcore, "SetProcessDpiAwareness")));
    ASSERT_NE(getDpi, nullptr);
    ASSERT_NE(setAwareness, nullptr);
    // x = 400 lies between 320 and 800, on the second monitor.
    HMONITOR second = MonitorFromPoint(POINT{400, 10}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(second, nullptr);

    const struct {
        PROCESS_DPI_AWARENESS awareness;
        UINT effective;
    } kCases[] = {
        {PROCESS_DPI_UNAWARE, 96},
        {PROCESS_SYSTEM_DPI_AWARE, 120},  // the primary monitor's
        {PROCESS_PER_MONITOR_DPI_AWARE, 192},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.awareness);
        // The loop relies on the awareness being changeable more than once in a process.
        ASSERT_EQ(setAwareness(c.awareness), S_OK);
        // Starts at a value outside the enumeration, so a call that writes nothing fails the
        // comparison.
        PROCESS_DPI_AWARENESS now = PROCESS_DPI_AWARENESS(-1);
        EXPECT_EQ(GetProcessDpiAwareness(nullptr, &now), S_OK);
        EXPECT_EQ(now, c.awareness);
        UINT x = 0, y = 0;
        EXPECT_EQ(getDpi(second, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
        EXPECT_EQ(x, c.effective);
        EXPECT_EQ(y, c.effective);
        EXPECT_EQ(getDpi(second, MDT_RAW_DPI, &x, &y), S_OK);
        EXPECT_EQ(x, 192u) << "the raw DPI is the monitor's own";
    }
    UINT x = 0, y = 0;
    // A handle that belongs to no monitor, then a DPI type and an awareness outside their
    // enumerations, must each be refused.
    EXPECT_EQ(getDpi(reinterpret_cast<HMONITOR>(uintptr_t(99)), MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
    EXPECT_EQ(getDpi(second, MONITOR_DPI_TYPE(7), &x, &y), E_INVALIDARG);
    EXPECT_EQ(setAwareness(PROCESS_DPI_AWARENESS(5)), E_INVALIDARG);
    EXPECT_TRUE(IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE));
    EXPECT_FALSE(IsValidDpiAwarenessContext(reinterpret_cast<DPI_AWARENESS_CONTEXT>(intptr_t(-9))));
    // The last case left the process per-monitor aware, so the system-aware context below shows
    // that this call took effect.
    EXPECT_TRUE(SetProcessDPIAware());
    EXPECT_EQ(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    FreeLibrary(shcore);
}

}  // namespace

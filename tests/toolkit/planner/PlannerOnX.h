// What the planner's and the calendar's X tests share: a bounded wait that
// pumps and lets the display show what was drawn, and whether a window is
// shown on the server.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/testkit/AppSpy.h"
#include "platform/x11/X11Display.h"

namespace planner_on_x {

// Every wait is bounded: the X server runs on its own clock.
inline constexpr auto kWaitLimit = std::chrono::seconds(10);
inline constexpr auto kPollStep = std::chrono::milliseconds(10);

// Pumps and lets the display show what was drawn until the condition
// holds, for at most the wait limit of real time.
inline bool PumpUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    for (;;) {
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::x11::FlushX11Display();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

inline bool Viewable(Display* x, HWND window)
{
    const Window shown = Window(marlevo::x11::X11WindowOf(window));
    XWindowAttributes attributes{};
    return shown != 0 && XGetWindowAttributes(x, shown, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace planner_on_x

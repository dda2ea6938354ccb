// What the grid's scripts on a private X server share: the application's
// loop run until a state is reached (in real time, with a bound, never a
// fixed wait) and a frame brought up with the X focus.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <thread>

#include <windows.h>

#include "platform/testkit/AppSpy.h"
#include "platform/x11/X11Display.h"

namespace gridtest {

// A bound, not a timing: the X server runs on its own clock.
constexpr auto kOnXLimit = std::chrono::seconds(10);

// Runs the application's loop until the condition holds, in real time up to the bound.
inline bool PumpUntilOnX(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kOnXLimit;
    for (;;) {
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::x11::FlushX11Display();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits until the frame's X window is viewable, gives it the X focus and
// waits until the application made it the active window.
inline bool ShowFrameOnX(Display* x, HWND frame)
{
    Window shown = 0;
    if (!PumpUntilOnX([&] { return (shown = Window(marlevo::x11::X11WindowOf(frame))) != 0; })) return false;
    if (!PumpUntilOnX([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(x, shown, &attributes) != 0 && attributes.map_state == IsViewable;
        }))
        return false;
    XSetInputFocus(x, shown, RevertToParent, CurrentTime);
    XFlush(x);
    return PumpUntilOnX([&] { return ::GetActiveWindow() == frame; });
}

}  // namespace gridtest

// What every script on a private X server shares: bounded waits (the X
// server and the program run on their own clocks, so a wait polls for the
// state it needs, never for a time), the application's loop run until a
// state is reached, whether a window is shown on the server, a window
// brought up with the X focus, and keys pressed through the X test extension.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <windows.h>

#include "platform/testkit/AppSpy.h"
#include "platform/x11/X11Display.h"

namespace marlevo::testing {

// A bound, not a timing.
inline constexpr std::chrono::milliseconds kOnXBound = std::chrono::seconds(10);
inline constexpr std::chrono::milliseconds kOnXPoll{5};

// Polls the condition, without pumping, until it holds or the bound passes
// (for a user's thread, or while the program runs in a process of its own).
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds bound = kOnXBound,
               std::chrono::milliseconds poll = kOnXPoll)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

// Runs the application's loop and lets the display show what was drawn
// until the condition holds, up to the bound.
inline bool PumpAppUntilOnX(const std::function<bool()>& condition, std::chrono::milliseconds bound = kOnXBound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        marlevo::testkit::PumpAppUntilIdle();
        marlevo::x11::FlushX11Display();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(kOnXPoll);
    }
}

inline bool IsViewableOnX(Display* x, Window window)
{
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(x, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Whether the program window's X window exists and is viewable now.
inline bool IsViewableOnX(Display* x, HWND window)
{
    return IsViewableOnX(x, Window(marlevo::x11::X11WindowOf(window)));
}

// The program window's X window once the display made it and mapped it; 0
// when that did not happen within the bound.
inline Window ViewableXWindow(Display* x, HWND window)
{
    Window shown = 0;
    PumpAppUntilOnX([&] { return IsViewableOnX(x, shown = Window(marlevo::x11::X11WindowOf(window))); });
    return IsViewableOnX(x, shown) ? shown : 0;
}

// Waits until the window is viewable, gives it the X focus and waits until
// the application made it the active window.
inline bool ShowOnX(Display* x, HWND window)
{
    const Window shown = ViewableXWindow(x, window);
    if (shown == 0) return false;
    XSetInputFocus(x, shown, RevertToParent, CurrentTime);
    XFlush(x);
    return PumpAppUntilOnX([&] { return ::GetActiveWindow() == window; });
}

// The window that has the X focus (None, PointerRoot or a window).
inline Window XFocusWindow(Display* x)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus;
}

// A key pressed and released.
inline void PressKeyOnX(Display* x, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(x, symbol);
    XTestFakeKeyEvent(x, code, True, CurrentTime);
    XTestFakeKeyEvent(x, code, False, CurrentTime);
    XFlush(x);
}

// A left click at a point of the screen, pressed and released at once.
inline void ClickAtOnX(Display* x, int screenX, int screenY)
{
    XTestFakeMotionEvent(x, -1, screenX, screenY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}

}  // namespace marlevo::testing

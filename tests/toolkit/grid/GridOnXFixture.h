// What the grid's scripts on a private X server share: the application's
// loop run until a state is reached (in real time, with a bound, never a
// fixed wait) and a frame brought up with the X focus.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <windows.h>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/core/KTGlobalData.h"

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

// A private X server with the headless desktop the program draws on, the
// program's display started on it (check problem() first: empty when the
// server runs) and stopped again at the end.
class OnXSession {
public:
    OnXSession(int width, int height) : m_server(width, height, 96), m_desktop(width, height)
    {
        m_started = m_server.problem().empty() && marlevo::x11::StartX11Display(m_server.name().c_str());
        if (m_started) KTRebuildGlobalDataForTest();
    }
    ~OnXSession()
    {
        marlevo::testkit::PumpAppUntilIdle();
        if (m_started) marlevo::x11::StopX11Display();
    }
    OnXSession(const OnXSession&) = delete;
    OnXSession& operator=(const OnXSession&) = delete;

    const std::string& problem() const { return m_server.problem(); }
    bool started() const { return m_started; }
    Display* display() const { return m_server.display(); }

private:
    marlevo::testing::XvfbServer m_server;
    marlevo::testkit::HeadlessDesktop m_desktop;
    bool m_started = false;
};

}  // namespace gridtest

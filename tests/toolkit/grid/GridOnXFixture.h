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
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/core/KTGlobalData.h"

namespace gridtest {

// Runs the application's loop until the condition holds, in real time up to the bound.
inline bool PumpUntilOnX(const std::function<bool()>& condition)
{
    return marlevo::testing::PumpAppUntilOnX(condition);
}

// Waits until the frame's X window is viewable, gives it the X focus and
// waits until the application made it the active window.
inline bool ShowFrameOnX(Display* x, HWND frame) { return marlevo::testing::ShowOnX(x, frame); }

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

// A private X server for a test, on a display number of its own (the server
// picks a free one), with a connection of the test's own to look at it from
// the X side.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "platform/gdi/Surface.h"
#include "platform/testkit/MessageSpy.h"

namespace marlevo::testing {

class XvfbServer {
public:
    // `dpi` 0: the server's own resolution.
    explicit XvfbServer(int width = 320, int height = 240, int dpi = 0);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Why the server is not usable; empty when it is.
    const std::string& problem() const { return m_problem; }
    const std::string& name() const { return m_name; }
    Display* display() const { return m_display; }

    // Ends the server (the test's own connection is closed first).
    void Kill();
    // A pixel of the root window as the server shows it.
    COLORREF Pixel(int x, int y) const;
    // An area of the root window as the server shows it, as a 32-bit top-down
    // picture (for comparing with a golden PNG); null when it cannot be read.
    std::shared_ptr<gdi::Surface> RootArea(const RECT& area) const;
    // A pixel of a window's own contents (its visual's channels, alpha dropped).
    COLORREF WindowPixel(Window window, int x, int y) const;
    // Runs a program against this server (at most 10 s); true when it exits with 0. Its output lands in `output`.
    bool Run(const std::string& commandLine, std::string& output, const std::string& input = std::string()) const;

private:
    pid_t m_pid = 0;
    std::string m_name;
    std::string m_problem;
    Display* m_display = nullptr;
};

// A spy handler that answers WM_PAINT by calling `paint` with the paint DC
// and the client rectangle; other messages go on to DefWindowProc.
testkit::MessageSpy::Handler PaintHandler(std::function<void(HWND, HDC, const RECT& client)> paint);
void FillWith(HDC dc, const RECT& rect, COLORREF colour);

// A 32-bit top-down DIB section; `pixels` receives its bits (0xAARRGGBB words).
HBITMAP MakeArgbDib(int width, int height, uint32_t*& pixels);

// Polls `condition` while pumping the calling thread's messages, up to `rounds` of 10 ms.
bool PumpUntil(const std::function<bool()>& condition, int rounds = 1000);

}  // namespace marlevo::testing

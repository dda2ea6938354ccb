// What the frames' tests on a private X server share: waiting (bounded) for
// a frame's X window to be mapped and for its rectangle on the X screen.
#pragma once

#include <X11/Xlib.h>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/platform/x11/XTestKit.h"
#include "tests/platform/x11/XvfbServer.h"

namespace onxtest {

// 10 ms rounds: a 10 s bound for every wait.
constexpr int kWaitRounds = 1000;

// The window's X window, once the display made it and mapped it; 0 when
// that did not happen within the bound.
inline Window ViewableXWindow(const marlevo::testing::XvfbServer& server, HWND frame)
{
    Window window = 0;
    marlevo::testing::PumpUntil(
        [&] {
            marlevo::x11::FlushX11Display();
            window = Window(marlevo::x11::X11WindowOf(frame));
            return marlevo::testing::IsViewableOnX(server.display(), window);
        },
        kWaitRounds);
    return window;
}

// The X window's rectangle on the X screen.
inline CRect XRect(const marlevo::testing::XvfbServer& server, Window window)
{
    Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(server.display(), window, &root, &x, &y, &width, &height, &border, &depth)) return CRect();
    XTranslateCoordinates(server.display(), window, root, 0, 0, &rootX, &rootY, &child);
    return CRect(rootX, rootY, rootX + int(width), rootY + int(height));
}

inline bool XRectBecomes(const marlevo::testing::XvfbServer& server, Window window, const CRect& wanted)
{
    return marlevo::testing::PumpUntil(
        [&] {
            marlevo::x11::FlushX11Display();
            return XRect(server, window) == wanted;
        },
        kWaitRounds);
}

}  // namespace onxtest

// What the planner's and the calendar's X tests share: a bounded wait that
// pumps and lets the display show what was drawn, and whether a window is
// shown on the server.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "tests/platform/x11/XTestKit.h"

namespace planner_on_x {

// Pumps and lets the display show what was drawn until the condition
// holds, for at most the wait limit of real time.
inline bool PumpUntil(const std::function<bool()>& condition) { return marlevo::testing::PumpAppUntilOnX(condition); }

inline bool Viewable(Display* x, HWND window) { return marlevo::testing::IsViewableOnX(x, window); }

}  // namespace planner_on_x

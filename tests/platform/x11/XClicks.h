// Real clicks on a test's private X server through the X test extension,
// from a user's thread that waits for the window thread's answers.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/Types.h"

namespace marlevo::testing {

constexpr auto kXClickStep = std::chrono::milliseconds(10);

// A left click at a screen point, held as a person holds it.
inline void ClickX(Display* x, POINT at)
{
    XTestFakeMotionEvent(x, 0, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XFlush(x);
    std::this_thread::sleep_for(kXClickStep * 5);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
}

// Waits up to `rounds` steps for the flag.
inline bool WaitForFlag(const std::atomic<bool>& flag, int rounds)
{
    for (int round = 0; round < rounds && !flag; ++round) std::this_thread::sleep_for(kXClickStep);
    return bool(flag);
}

// Clicks until the flag is set: a click may come before the server shows
// the window, so each is tried `attempts` times within `rounds` steps.
inline bool ClickXUntil(Display* x, POINT at, const std::atomic<bool>& flag, int rounds, int attempts)
{
    for (int attempt = 0; attempt < attempts && !flag; ++attempt) {
        ClickX(x, at);
        WaitForFlag(flag, rounds / attempts);
    }
    return bool(flag);
}

}  // namespace marlevo::testing

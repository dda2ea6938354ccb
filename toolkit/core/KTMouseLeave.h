// The toolkit's own mouse-leave tracking, for when the system's is not
// used: a 100 ms timer on the window (an id of its own, so the window's
// timers are left alone) watches the cursor and posts WM_MOUSELEAVE once
// the cursor is outside the window or another window lies under it; the
// timer ends with that message. TME_CANCEL stops the tracking.
// Thread contract: the thread that owns the window.
#pragma once

#include <windows.h>

// The id of the watching timer on the tracked window.
constexpr UINT_PTR kMouseLeaveTimerId = 0x4B544D4C;

// TRUE when the tracking started (or, with TME_CANCEL, stopped); 0 when the
// request is too small, names no window or does not ask for TME_LEAVE.
int EmulateTrackMouseLeave(LPTRACKMOUSEEVENT request);

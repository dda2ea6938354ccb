// The toolkit's own mouse-leave tracking, for when the system's is not
// used: a 100 ms timer on the window (its id the request's flags) watches
// the cursor and posts WM_MOUSELEAVE once the cursor is outside the window
// or another window lies under it.
// Thread contract: the thread that owns the window.
#pragma once

#include <windows.h>

// The SetTimer result; 0 when the request is too small, names no window or
// does not ask for TME_LEAVE.
int EmulateTrackMouseLeave(LPTRACKMOUSEEVENT request);

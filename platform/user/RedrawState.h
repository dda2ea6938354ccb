// Windows whose drawing is switched off with WM_SETREDRAW FALSE: they lose
// the visible bit (so nothing paints them and the pointer passes them by) but
// a top-level one keeps its pixels on the screen, as a window that is merely
// not redrawn does.
#pragma once

#include "platform/user/UserInternal.h"

namespace marlevo::user {

// Default handling of WM_SETREDRAW.
void DefaultSetRedraw(const WindowPtr& window, bool redraw);
// Whether a top-level window's drawing is switched off (its surface stays composed).
bool IsRedrawSuspended(HWND window);
// The window's surface goes: nothing is kept for it any more.
void ForgetRedrawSuspension(HWND window);

}  // namespace marlevo::user

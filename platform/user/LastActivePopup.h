// Which of a window's owned popups was active last: a window that opens
// something for its owner (a message box without a parent) goes over the
// popup the user last worked in, not under it.
#pragma once

#include "platform/base/Types.h"

// The popup owned (directly or through other popups) by the window's
// topmost owner that was activated last and still exists, is visible and
// enabled; the window itself when it was the last active one, when no owned
// popup qualifies, or when the popup left that owner. Null for a window that
// does not exist (ERROR_INVALID_WINDOW_HANDLE).
HWND GetLastActivePopup(HWND window);

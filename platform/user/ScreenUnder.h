// What the screen shows under a window, without the window and anything above
// it: the windows below its top-level window composed on the desktop colour.
// A window that draws its own drop shadow paints it over these pixels.
#pragma once

#include "platform/base/Types.h"

// Copies the screen under the window's rectangle into the DC, its top-left
// corner at (0, 0). FALSE for a window that does not exist or a null DC.
BOOL PrintScreenUnderWindow(HWND window, HDC dc);

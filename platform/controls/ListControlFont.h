// The font list boxes and combo boxes draw with until WM_SETFONT gives one:
// the message font of the window's DPI, made once per DPI and kept.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/Gdi.h"

namespace marlevo::controls {

HFONT ListControlFont(HWND window);

}  // namespace marlevo::controls

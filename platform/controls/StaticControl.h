// The "Static" control: text labels with their style's DrawText flags, icons
// and bitmaps (named by the creation text in the creating module, or set by
// STM_SETIMAGE), filled and framed rectangles, etched lines and owner-drawn
// statics. With SS_NOTIFY it tells its parent of clicks; without, the mouse
// passes through it to the window below.
#pragma once

#include "platform/controls/StaticMessages.h"

namespace marlevo::controls {

void RegisterStaticClass();

}  // namespace marlevo::controls

// The "ScrollBar" control: a bar on the shared scroll-bar engine that tells
// its parent of keys and clicks with WM_VSCROLL / WM_HSCROLL, itself as lParam.
#pragma once

namespace marlevo::controls {

void RegisterScrollBarClass();

}  // namespace marlevo::controls

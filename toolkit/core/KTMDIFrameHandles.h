// The two MDI-frame window handles the toolkit's MDI frames record (null
// when none). Tooltips keep their z-order by the first that is set.
#pragma once

#include <windows.h>

struct KTMDIFrameHandles {
    HWND first = nullptr;
    HWND second = nullptr;
};

KTMDIFrameHandles& KTGetMDIFrameHandles();

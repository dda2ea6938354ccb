// A tooltip tool record naming one tool of a window, the rest zero.
#pragma once

#include <afx.h>

#include "platform/controls/CommCtrl.h"

namespace KTDocking {

inline TOOLINFOA ToolOf(HWND owner, UINT_PTR id)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    return tool;
}

// The messages a tooltip needs to see to know where the mouse is.
inline bool IsTooltipRelayed(UINT message)
{
    switch (message) {
    case WM_NCMOUSEMOVE: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

}  // namespace KTDocking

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

}  // namespace KTDocking

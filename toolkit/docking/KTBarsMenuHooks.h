// How the dock manager's bars menu reaches the popup menus, which live in
// the toolbar library above docking. The frame library fills the entry at
// start-up; while it is empty no bars menu opens.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"

class CFrameWnd;

struct KTBarsMenuHooks {
    // Opens a toolkit popup menu with the menu's items at the screen point,
    // owned by the frame; the menu handle stays the caller's. FALSE when no
    // popup opened.
    BOOL (*openPopup)(HMENU menu, CPoint point, CFrameWnd* owner) = nullptr;
};

KTBarsMenuHooks& BarsMenuHooks();

// Questions a button asks the frame that owns its bar (the frame library
// lies above this one and fills the table at start-up). An empty entry
// means "no frame": the button then answers as it does without one.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"
#include "platform/controls/CommCtrl.h"
#include "platform/mfc/CString.h"

class CKTMenuBar;
class CKTToolbarButton;
class CDC;
class CWnd;

struct KTToolbarFrameHooks {
    // The owning frame's tooltip for the button; FALSE when it gives none.
    BOOL (*toolHitTest)(const CKTToolbarButton& button, CWnd* window, TOOLINFO* info) = nullptr;
    // The frame's own tooltip text for a button of one of its bars.
    BOOL (*buttonTooltip)(const CKTToolbarButton& button, CString& text) = nullptr;
    // The command's shortcut from the owning frame's accelerators.
    BOOL (*shortcutText)(const CKTToolbarButton& button, CString& text) = nullptr;
    // The size of a badge the owner object draws; (-1, -1) for the look's size.
    CSize (*badgeSize)(const CKTToolbarButton& button, UINT command, ULONGLONG owner) = nullptr;
    // Draws the badge an owner object draws itself.
    void (*drawBadge)(CDC* dc, const CRect& rect, const CKTToolbarButton& button, UINT command,
                      ULONGLONG owner) = nullptr;
    // A menu bar's window was created: the frame hands it its menu.
    void (*menuBarCreated)(CKTMenuBar* bar) = nullptr;
};

KTToolbarFrameHooks& ToolbarFrameHooks();

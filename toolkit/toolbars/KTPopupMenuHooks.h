// What a popup menu asks the frame that owns it (the frame library lies
// above this one and fills the table). An empty entry answers as a frame
// without a hook does: popups are allowed and nothing else happens.
// Thread contract: user-interface thread only.
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"

class CDC;
class CFrameWnd;
class CKTPopupMenu;
class CKTToolBar;
class CKTToolbarMenuButton;

struct KTPopupMenuHooks {
    // A popup becomes the frame's active one (null: none is); FALSE refuses it.
    BOOL (*showPopupMenu)(CFrameWnd* frame, CKTPopupMenu* popup) = nullptr;
    // The popup's window is going away.
    void (*popupClosed)(CFrameWnd* frame, CKTPopupMenu* popup) = nullptr;
    // Draws a menu item's image the item has none of its own for; TRUE when drawn.
    BOOL (*drawMenuImage)(CFrameWnd* frame, CDC* dc, const CKTToolbarMenuButton& item, const CRect& rect) = nullptr;
    // Draws a popup's side strip (its logo) into the rectangle.
    void (*drawSideStrip)(CFrameWnd* frame, CDC* dc, const CRect& rect, CKTPopupMenu* popup) = nullptr;
    // The frame that owns the toolbars; null: a popup asks its top-level frame.
    CFrameWnd* (*toolbarsFrame)() = nullptr;

    // ---- torn-off bars (the frame keeps and deletes them) ----
    // The frame's torn-off bar with the control id, or null.
    CKTToolBar* (*findTearOffBar)(CFrameWnd* frame, UINT id) = nullptr;
    // FALSE: the frame refuses the new bar (it is destroyed and deleted).
    BOOL (*acceptTearOffBar)(CFrameWnd* frame, CKTPopupMenu* popup, CKTToolBar* bar) = nullptr;
    // The frame takes the accepted bar into its list; FALSE for a frame that
    // keeps no torn-off bars (the bar is destroyed and deleted). Without
    // this entry no bar is made.
    BOOL (*addTearOffBar)(CFrameWnd* frame, CKTToolBar* bar) = nullptr;
    // The frame drops a bar from its list (the tear-off was given up; the
    // caller destroys and deletes the bar).
    void (*removeTearOffBar)(CFrameWnd* frame, CKTToolBar* bar) = nullptr;
};

KTPopupMenuHooks& PopupMenuHooks();

// How the docking library reaches the frames above it. The frame library
// fills the table at start-up; a test fills it with its own frame. An empty
// entry means the frame has no docking: requests to it do nothing.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTDockManager;
class CFrameWnd;
class COleDataObject;

struct KTDockingHooks {
    // The dock manager a toolkit frame embeds; null for other frames.
    CKTDockManager* (*dockManagerOf)(CFrameWnd* frame) = nullptr;
    // A toolkit frame's own docking layout (its dock manager's pass, then
    // its client area); FALSE for other frames. Empty: the dock manager's
    // pass alone.
    BOOL (*adjustDockingLayout)(CFrameWnd* frame, HDWP batch) = nullptr;
    // The context-menu manager tracks a popup menu modally at a screen point
    // and answers the chosen command (0 for none); empty without a manager.
    UINT (*trackPopupMenu)(HMENU menu, CPoint point, CWnd* owner) = nullptr;
    // Menus show "&" as typed (the popup menus' toolkit-wide option); empty: no.
    BOOL (*menusShowAmpersands)() = nullptr;
    // The frames' drop shadow around a window; empty: no shadows. Made with
    // its size, the least and most intensity, an offset and a sharpness;
    // repainted in a colour (-1: its own); placed again after the window
    // moved; deleted.
    void* (*createShadow)(CWnd* window, CSize size, int minimum, int maximum, int offset, double sharpness) = nullptr;
    void (*repaintShadow)(void* shadow, COLORREF colour) = nullptr;
    void (*placeShadow)(void* shadow) = nullptr;
    void (*deleteShadow)(void* shadow) = nullptr;
    // Toolbars are being customised and the data carries a toolbar button;
    // empty: never.
    BOOL (*isToolbarButtonDrag)(COleDataObject* data) = nullptr;
};

KTDockingHooks& DockingHooks();

namespace KTDocking {

// The dock manager of a frame (null when the frame has none or the hook is
// empty), and of the frame that hosts a window.
CKTDockManager* DockManagerOf(CFrameWnd* frame);
CKTDockManager* FindDockManager(CWnd* window);

}  // namespace KTDocking

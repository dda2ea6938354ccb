// How a top-level window is shown on X: which windows the window manager
// manages (frames, dialogs, captioned tool windows) and which are placed by
// the layer alone (popups, menus, tooltips: override-redirect), and the
// properties that tell the window manager about the managed ones.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/base/Types.h"

namespace marlevo::x11 {

struct FrameKind {
    bool managed = false;     // the window manager places, stacks and focuses it
    bool utility = false;     // a tool window with a caption
    bool dialog = false;      // owned: kept above its owner
    bool topmost = false;
    bool takesFocus = true;
    bool resizable = false;
};

FrameKind ClassifyFrame(DWORD style, DWORD exStyle, bool owned);

struct HintAtoms {
    void Intern(Display* display);
    Atom protocols = None, deleteWindow = None, motifHints = None, netName = None, utf8 = None, pid = None,
         type = None, typeNormal = None, typeDialog = None, typeUtility = None, state = None, stateAbove = None,
         opacity = None, activeWindow = None, supportingCheck = None, wmState = None, icon = None;
};

// Properties set before a managed window is first mapped: no decoration (the
// layer draws the frame), close through WM_DELETE_WINDOW, position and size
// as asked, the window type, the owner and the process.
void SetManagedHints(Display* display, Window window, const HintAtoms& atoms, const FrameKind& kind, const RECT& rect,
                     Window transientFor);
void SetTitle(Display* display, Window window, const HintAtoms& atoms, const std::string& utf8);
// The window's class icons (large and small) as _NET_WM_ICON, for task bars and switchers.
void SetIcons(Display* display, Window window, const HintAtoms& atoms, HWND hwnd);
// 255 removes the property (opaque).
void SetOpacity(Display* display, Window window, const HintAtoms& atoms, BYTE alpha);

}  // namespace marlevo::x11

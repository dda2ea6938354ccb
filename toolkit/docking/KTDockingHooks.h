// The floating frames' drop shadow. The frame shadow manager that will draw
// it does not exist yet: the program leaves these entries empty, so floating
// frames have no shadow; a test fills them to see the frames' requests.
// Made with its size, the least and most intensity, an offset and a
// sharpness; repainted in a colour (-1: its own); placed again after the
// window moved; deleted.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTDockManager;
class CFrameWnd;

struct KTDockingHooks {
    void* (*createShadow)(CWnd* window, CSize size, int minimum, int maximum, int offset, double sharpness) = nullptr;
    void (*repaintShadow)(void* shadow, COLORREF colour) = nullptr;
    void (*placeShadow)(void* shadow) = nullptr;
    void (*deleteShadow)(void* shadow) = nullptr;
};

KTDockingHooks& DockingHooks();

namespace KTDocking {

// The dock manager a toolkit frame embeds (null for other frames), and that
// of the frame that hosts a window.
CKTDockManager* DockManagerOf(CFrameWnd* frame);
CKTDockManager* FindDockManager(CWnd* window);

}  // namespace KTDocking

// Where the docking framework finds the dock manager of a frame: the one a
// toolkit frame embeds, and that of the frame that hosts a window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

class CKTDockManager;
class CFrameWnd;
class CWnd;

namespace KTDocking {

// The dock manager a toolkit frame embeds (null for other frames), and that
// of the frame that hosts a window.
CKTDockManager* DockManagerOf(CFrameWnd* frame);
CKTDockManager* FindDockManager(CWnd* window);

}  // namespace KTDocking

// The active child of the MDI frame a window belongs to.
// Thread contract: user-interface thread only.
#pragma once

class CMDIChildWnd;
class CWnd;

// The active MDI child of the window's top-level frame; null without a
// window, an MDI frame or an active child.
CMDIChildWnd* KTActiveMdiChild(const CWnd* window);

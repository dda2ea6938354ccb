// The frame window that holds a window, found by walking up its parents.
// A floating frame is no frame of its own here: the walk continues at the
// window that owns it, so a floating bar finds the main frame.
#pragma once

#include <afx.h>

class CWnd;
class CFrameWnd;

// Null for a null window or one without a handle, and when the walk runs out
// of windows; with childOnly the walk gives up at the first window that is
// not a child window.
CFrameWnd* FindParentFrameWnd(CWnd* window, BOOL childOnly);

// What a frame gave up for a print preview and takes back when it ends:
// its menu, accelerators, visible bars, active view and main pane, and the
// close procedure that ends the preview when the frame is closed.
#pragma once

#include <vector>

#include <windows.h>

#include "platform/afxframe/AfxFrameRes.h"

class CFrameWnd;
class CView;

struct CPrintPreviewState {
    CPrintPreviewState();

    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu = nullptr;
    HACCEL hAccelTable = nullptr;
    CView* pViewActiveOld = nullptr;
    std::vector<HWND> hiddenBars;  // the bars preview hid, shown again afterwards
    void (*lpfnCloseProc)(CFrameWnd* frame) = nullptr;
};

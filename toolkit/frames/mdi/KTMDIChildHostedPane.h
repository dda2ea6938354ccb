// The pane an MDI child shows as a tabbed document, looked up without
// touching the pane object: a pane object that went (its window with it)
// is no longer among the child's windows and answers null.
#pragma once

#include <afx.h>

class CKTDockingControlBar;

inline CKTDockingControlBar* KTLiveHostedPane(const CWnd& child, CKTDockingControlBar* hosted)
{
    if (hosted == nullptr || child.GetSafeHwnd() == nullptr) return nullptr;
    for (HWND window = ::GetWindow(child.GetSafeHwnd(), GW_CHILD); window != nullptr;
         window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (static_cast<const void*>(CWnd::FromHandlePermanent(window)) == static_cast<const void*>(hosted))
            return hosted;
    }
    return nullptr;
}

/*
 * Climbs from a window to its top-level frame and asks that for its active child if it is an MDI
 * frame.
 */
#include "toolkit/toolbars/KTActiveMdiChild.h"

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"

CMDIChildWnd* KTActiveMdiChild(const CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(window->GetTopLevelFrame());
    return mdi != nullptr ? mdi->MDIGetActive() : nullptr;
}

// The 2012 studio look's frame activation map: every window is a frame the
// look draws, and a change of an MDI frame's active state repaints its
// client (with MDI tabs) or its restored child frames, whose captions take
// the main frame's state.
#include <vector>

#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

BOOL CKTVisualManagerVS2012::IsFrameDrawnByLook(CWnd* window)
{
    return window != nullptr && window->GetSafeHwnd() != nullptr;
}

void CKTVisualManagerVS2012::SetFrameActiveState(CWnd* frame, int active)
{
    const HWND handle = frame != nullptr ? frame->GetSafeHwnd() : nullptr;
    if (handle == nullptr) return;
    const bool changed = GetStoredFrameState(frame) != active;
    CKTVisualManagerVS2010::SetFrameActiveState(frame, active);
    auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(frame);
    if (!IsFrameCaptionThemed() || mdiFrame == nullptr || !changed || mdiFrame->m_hWndMDIClient == nullptr) return;
    const HWND client = mdiFrame->m_hWndMDIClient;
    const auto* toolkitFrame = dynamic_cast<const CKTMDIFrameWnd*>(frame);
    if (toolkitFrame != nullptr && toolkitFrame->AreMDITabs()) {
        ::RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        return;
    }
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(client, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        if (::IsWindowVisible(child) && !::IsZoomed(child))
            ::RedrawWindow(child, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    }
}

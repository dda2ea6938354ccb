// The registry state of the bars a floating frame holds: the single frame's
// bar, or every pane of a multi-pane frame, each under its own id.
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"

namespace {

CKTBaseControlBar* LiveBar(HWND window)
{
    return ::IsWindow(window) ? dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

}  // namespace

BOOL CKTMiniFrameWnd::SaveState(LPCSTR profile)
{
    CKTBaseControlBar* bar = GetControlBar();
    return bar == nullptr || bar->GetSafeHwnd() == nullptr || bar->StoreState(profile, -1, static_cast<UINT>(-1));
}

BOOL CKTMiniFrameWnd::LoadState(LPCSTR profile)
{
    CKTBaseControlBar* bar = GetControlBar();
    return bar == nullptr || bar->GetSafeHwnd() == nullptr || bar->RestoreState(profile, -1, static_cast<UINT>(-1));
}

BOOL CKTMultiMiniFrameWnd::SaveState(LPCSTR profile)
{
    BOOL stored = TRUE;
    for (HWND window : PaneWindows()) {
        CKTBaseControlBar* bar = LiveBar(window);
        if (bar != nullptr && !bar->StoreState(profile, -1, static_cast<UINT>(-1))) stored = FALSE;
    }
    return stored;
}

BOOL CKTMultiMiniFrameWnd::LoadState(LPCSTR profile)
{
    for (HWND window : PaneWindows()) {
        if (CKTBaseControlBar* bar = LiveBar(window)) bar->RestoreState(profile, -1, static_cast<UINT>(-1));
    }
    return TRUE;
}

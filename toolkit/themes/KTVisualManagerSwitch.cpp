// Choosing the look and telling every toolkit window about a change.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "platform/afxdlg/CDialog.h"
#include "platform/afxdlg/CPropertySheet.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTLookHooks.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
constexpr UINT kRedrawMainNow = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME;

// A list entry whose window still exists and is still mapped to it.
bool IsLive(CWnd* window)
{
    const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    return handle != nullptr && ::IsWindow(handle) && CWnd::FromHandlePermanent(handle) == window;
}

std::vector<CWnd*> Frames()
{
    auto& hooks = KTGetLookHooks();
    return hooks.listFrames != nullptr ? hooks.listFrames() : std::vector<CWnd*>();
}

std::vector<CWnd*> ToolBars()
{
    auto& hooks = KTGetLookHooks();
    return hooks.listToolBars != nullptr ? hooks.listToolBars() : std::vector<CWnd*>();
}

bool IsMainWindowOutsideFrameList(CWnd* main)
{
    if (main->IsKindOf(RUNTIME_CLASS(CDialog)) || main->IsKindOf(RUNTIME_CLASS(CPropertySheet))) return true;
    auto& hooks = KTGetLookHooks();
    return hooks.isAppBarWindow != nullptr && hooks.isAppBarWindow(main);
}

}  // namespace

KTLookHooks& KTGetLookHooks()
{
    static KTLookHooks hooks;
    return hooks;
}

void NotifyAllFramesLookChanged()
{
    for (CWnd* frame : Frames()) {
        if (IsLive(frame)) ::SendMessage(frame->GetSafeHwnd(), VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
}

void NotifyAllToolbarsLookChanged()
{
    auto& hooks = KTGetLookHooks();
    if (hooks.toolBarLookChanged == nullptr) return;
    for (CWnd* bar : ToolBars()) {
        if (IsLive(bar)) hooks.toolBarLookChanged(bar);
    }
}

void RedrawAllToolkitWindows(BOOL descendants)
{
    CWnd* main = AfxGetMainWnd();
    const HWND mainHandle = main != nullptr ? main->GetSafeHwnd() : nullptr;
    bool mainAmongFrames = false;
    for (CWnd* frame : Frames()) {
        if (!IsLive(frame)) continue;
        CKTGlobalUtils::RedrawWindowTree(frame->GetSafeHwnd(), kRedrawAll, descendants);
        mainAmongFrames = mainAmongFrames || frame->GetSafeHwnd() == mainHandle;
    }
    if (main != nullptr && !mainAmongFrames && IsLive(main)) {
        CKTGlobalUtils::RedrawWindowTree(mainHandle, kRedrawAll, descendants);
    }
    auto& hooks = KTGetLookHooks();
    for (CWnd* bar : ToolBars()) {
        if (IsLive(bar) && (hooks.isControlBar == nullptr || hooks.isControlBar(bar))) {
            CKTGlobalUtils::RedrawWindowTree(bar->GetSafeHwnd(), kRedrawAll, descendants);
        }
    }
    if (hooks.redrawAllMiniFrames != nullptr) hooks.redrawAllMiniFrames(descendants);
}

void CKTVisualManager::SetDefaultManager(CRuntimeClass* lookClass)
{
    if (lookClass != nullptr &&
        (!lookClass->IsDerivedFrom(RUNTIME_CLASS(CKTVisualManager)) || lookClass->m_pfnCreateObject == nullptr)) {
        return;
    }
    s_pLookClass = lookClass;
    DestroyCurrent(FALSE);
    globalData.UpdateSysColors();
    auto& hooks = KTGetLookHooks();
    if (hooks.resetDockingMode != nullptr) hooks.resetDockingMode();
    if (hooks.resetAllTabStyles != nullptr) hooks.resetAllTabStyles();
    NotifyAllFramesLookChanged();
    NotifyAllToolbarsLookChanged();
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr && IsMainWindowOutsideFrameList(main)) {
        ::SendMessage(main->GetSafeHwnd(), VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
    RedrawAllToolkitWindows(FALSE);
    if (hooks.updateAllTooltips != nullptr) hooks.updateAllTooltips();
}

void CKTVisualManager::SetLook2000(BOOL on)
{
    if (!IsLook2000Allowed()) {
        m_bLook2000 = TRUE;
        return;
    }
    if ((m_bLook2000 != FALSE) == (on != FALSE)) return;
    m_bLook2000 = on;
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr) {
        ::RedrawWindow(main->GetSafeHwnd(), nullptr, nullptr, kRedrawMainNow);
    }
    RedrawAllToolkitWindows(FALSE);
}

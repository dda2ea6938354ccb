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
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"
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

// The toolkit's frames, in the order they were made (a copy: telling a
// frame may make or destroy frames).
std::vector<CWnd*> Frames()
{
    const std::vector<CFrameWnd*>& frames = ToolkitFrameList();
    return std::vector<CWnd*>(frames.begin(), frames.end());
}

// Every toolbar of the global list, in order (a copy, as above).
std::vector<CKTToolBar*> ToolBars()
{
    std::vector<CKTToolBar*> bars;
    const CObList& all = CKTToolBar::GetAllToolBars();
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        if (auto* bar = dynamic_cast<CKTToolBar*>(all.GetNext(pos))) bars.push_back(bar);
    }
    return bars;
}

// Windows that are not in the frame list but follow the look. The toolkit
// has no application bar window yet; when it has one, it belongs here too.
bool IsMainWindowOutsideFrameList(CWnd* main)
{
    return main->IsKindOf(RUNTIME_CLASS(CDialog)) || main->IsKindOf(RUNTIME_CLASS(CPropertySheet));
}

}  // namespace

void NotifyAllFramesLookChanged()
{
    for (CWnd* frame : Frames()) {
        if (IsLive(frame)) ::SendMessage(frame->GetSafeHwnd(), VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
}

void NotifyAllToolbarsLookChanged()
{
    for (CKTToolBar* bar : ToolBars()) {
        if (IsLive(bar)) bar->OnVisualManagerChanged();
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
    for (CKTToolBar* bar : ToolBars()) {
        if (IsLive(bar)) CKTGlobalUtils::RedrawWindowTree(bar->GetSafeHwnd(), kRedrawAll, descendants);
    }
    CKTMiniFrameWnd::RedrawAll(descendants);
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
    CKTDockManager::SetDockingMode(kDockModeStandard, 0);
    CKTTabbedControlBar::ResetAllTabStyles();
    NotifyAllFramesLookChanged();
    NotifyAllToolbarsLookChanged();
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != nullptr && IsMainWindowOutsideFrameList(main)) {
        ::SendMessage(main->GetSafeHwnd(), VIVI_CHANGEVISUALMANAGER, 0, 0);
    }
    RedrawAllToolkitWindows(FALSE);
    if (g_pTooltipManager != nullptr) g_pTooltipManager->UpdateTooltips(KT_TOOLTIP_ALL);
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

// The child's tab on its frame's taskbar button: the proxy's registration,
// order, activation, thumbnail clip and icon, and the activation and
// closing that come from the taskbar. Every taskbar call reports failure
// where there is no taskbar; the proxy then keeps no tab.
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CSplitterWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonBar.h"

namespace {

constexpr DWORD kHasIconicBitmap = 10;
constexpr DWORD kForceIconicRepresentation = 7;

}  // namespace

// Both tests are needed: registration can stop after the proxy window is made, which leaves a
// window that is not marked as registered.
BOOL CKTMDIChildWnd::HasTaskbarTab() const { return m_tabProxy.GetSafeHwnd() != nullptr && m_tabProxy.IsRegistered(); }

BOOL CKTMDIChildWnd::CanUseTaskbarTab() const
{
    if (!IsTaskbarTabAllowed() || !globalData.bIsWindows7 || !IsTabManaged()) return FALSE;
    CKTWorkspace* workspace = CurrentWorkspace();
    // Without a workspace there is no setting to consult, so the tab is allowed.
    return workspace == nullptr || workspace->m_taskbarInteraction;
}

void CKTMDIChildWnd::RegisterTaskbarTab(CKTMDIChildWnd* next)
{
    // A child that already has a proxy window is left alone, so repeated calls do not make a
    // second tab.
    if (!CanUseTaskbarTab() || m_tabProxy.GetSafeHwnd() != nullptr || m_pMDIFrame == nullptr) return;
    m_tabProxy.SetRelatedMDIChild(this);
    CString text;
    GetWindowText(text);
    if (!m_tabProxy.CreateProxy(text)) return;
    const HWND proxy = m_tabProxy.GetSafeHwnd();
    if (!globalData.TaskbarRegisterTab(proxy, m_pMDIFrame->GetSafeHwnd())) return;
    // When the caller names no neighbour, the client area supplies the next visible child. If that
    // is not a child of this class, a null handle is passed, which asks the taskbar to put the tab
    // at the end.
    if (next == nullptr) {
        const HWND following = m_pMDIFrame->GetClientArea().FindNextVisibleChild(m_hWnd);
        next = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(following));
    }
    if (!globalData.TaskbarSetTabOrder(proxy, next != nullptr ? next->m_tabProxy.GetSafeHwnd() : nullptr)) return;
    // The proxy counts as registered only after both the registration and the ordering succeeded;
    // an earlier return leaves the mark unset.
    m_tabProxy.SetRegistered(TRUE);
    const BOOL on = TRUE;
    // These attributes make the desktop window manager ask the proxy for its thumbnail and preview
    // bitmaps, since the proxy's own window does not show the document.
    globalData.DwmSetWindowAttribute(proxy, kHasIconicBitmap, &on, sizeof(on));
    globalData.DwmSetWindowAttribute(proxy, kForceIconicRepresentation, &on, sizeof(on));
    SetTaskbarTabProperties(static_cast<STPFLAG>(STPF_USEAPPTHUMBNAILWHENACTIVE | STPF_USEAPPPEEKWHENACTIVE), FALSE);
}

void CKTMDIChildWnd::UnregisterTaskbarTab(BOOL resetClip)
{
    if (m_tabProxy.GetSafeHwnd() == nullptr) return;
    // The taskbar is told while the proxy's handle is still valid; destroying the window comes
    // afterwards.
    globalData.TaskbarUnregisterTab(m_tabProxy.GetSafeHwnd());
    m_tabProxy.SetRegistered(FALSE);
    m_tabProxy.DestroyWindow();
    if (!resetClip || m_pMDIFrame == nullptr) return;
    // The thumbnail clip belongs to the frame and is shared by its children, so it is reset only
    // when no child has a proxy left. This child's proxy is already destroyed and does not count.
    for (HWND w = ::GetWindow(m_pMDIFrame->m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w));
        if (child != nullptr && child->m_tabProxy.GetSafeHwnd() != nullptr) return;
    }
    globalData.TaskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), nullptr);
}

CRect CKTMDIChildWnd::GetTaskbarThumbnailRect() const
{
    CRect rect;
    GetWindowRect(rect);
    return rect;
}

BOOL CKTMDIChildWnd::InvalidateTaskbarPreview()
{
    if (!CanUseTaskbarTab() || m_tabProxy.GetSafeHwnd() == nullptr) return FALSE;
    // For a child that is not active the clip call does nothing and returns FALSE. Its bitmaps are
    // still invalidated, so its own preview is refreshed.
    SetTaskbarThumbnailClip(m_bThumbnailClip ? GetTaskbarThumbnailRect() : CRect(0, 0, 0, 0));
    return globalData.DwmInvalidateIconicBitmaps(m_tabProxy.GetSafeHwnd());
}

void CKTMDIChildWnd::SetTaskbarTabOrder(CKTMDIChildWnd* next)
{
    if (!CanUseTaskbarTab() || m_tabProxy.GetSafeHwnd() == nullptr) return;
    globalData.TaskbarSetTabOrder(m_tabProxy.GetSafeHwnd(), next != nullptr ? next->m_tabProxy.GetSafeHwnd() : nullptr);
}

void CKTMDIChildWnd::SetTaskbarTabActive()
{
    if (!CanUseTaskbarTab() || m_pMDIFrame == nullptr) return;
    globalData.TaskbarSetTabActive(m_tabProxy.GetSafeHwnd(), m_pMDIFrame->GetSafeHwnd(), 0);
}

void CKTMDIChildWnd::SetTaskbarTabProperties(STPFLAG properties, BOOL invalidate)
{
    if (!CanUseTaskbarTab() || m_tabProxy.GetSafeHwnd() == nullptr) return;
    globalData.TaskbarSetTabProperties(m_tabProxy.GetSafeHwnd(), properties);
    if (invalidate) InvalidateTaskbarPreview();
}

BOOL CKTMDIChildWnd::SetTaskbarThumbnailClip(CRect rect)
{
    // Only the active child may set the clip, otherwise a background child would crop the frame's
    // thumbnail to its own area. An empty rectangle removes the clip.
    if (!globalData.bIsWindows7 || m_pMDIFrame == nullptr || m_pMDIFrame->MDIGetActive() != this) return FALSE;
    if (rect.IsRectEmpty()) return globalData.TaskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), nullptr);
    // The taskbar wants frame client coordinates: a left edge at screen 500 in a frame whose
    // client starts at 400 becomes 100.
    m_pMDIFrame->ScreenToClient(rect);
    return globalData.TaskbarSetThumbnailClip(m_pMDIFrame->GetSafeHwnd(), &rect);
}

void CKTMDIChildWnd::SetTaskbarTabIcon(HICON icon)
{
    if (m_tabProxy.GetSafeHwnd() != nullptr) m_tabProxy.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

CWnd* CKTMDIChildWnd::GetTaskbarPreviewWnd()
{
    // The main pane is preferred, then a splitter that holds the first pane, then whatever child
    // window comes first. The result is null when the child has no windows.
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) return pane;
    for (HWND w = ::GetWindow(m_hWnd, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        CWnd* inner = CWnd::FromHandle(w)->GetDlgItem(AFX_IDW_PANE_FIRST);
        if (inner != nullptr && dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(w)) != nullptr)
            return CWnd::FromHandle(w);
    }
    return GetWindow(GW_CHILD);
}

// ---- from the taskbar ------------------------------------------------------------------------------

void CKTMDIChildWnd::ActivateFromTaskbar()
{
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(GetTopLevelFrame());
    if (frame == nullptr) return;
    ActivateFrame(-1);
    ::SetForegroundWindow(frame->GetSafeHwnd());
    // The minimised state must be read before ShowWindow restores the frame, because the posted
    // message reports how the frame was.
    const BOOL wasIconic = frame->IsIconic();
    frame->ShowWindow(wasIconic ? SW_RESTORE : SW_SHOW);
    frame->PostMessage(VIVI_ON_AFTER_TASKBAR_ACTIVATE, wasIconic, 0);
    SetFocus();
}

void CKTMDIChildWnd::OnTaskbarTabActivate(UINT state, HWND, BOOL)
{
    // A click is left to OnTaskbarTabMouseActivate, which activates on button up; handling it here
    // too would activate the child twice.
    if (state == WA_INACTIVE || state == WA_CLICKACTIVE) return;
    CKTMDIFrameWnd* frame = m_pMDIFrame;
    if (frame != nullptr && frame->IsDetached()) frame = CKTMDIFrameWnd::GetMainMDIFrame();
    // An open backstage view (the frame records it while the ribbon shows it)
    // closes after the activation, not inside it.
    if (frame != nullptr) frame->CloseBackstage(TRUE);
    ActivateFromTaskbar();
}

int CKTMDIChildWnd::OnTaskbarTabMouseActivate(HWND, UINT, UINT message)
{
    if (message == WM_LBUTTONUP) ActivateFromTaskbar();
    return MA_ACTIVATE;
}

BOOL CKTMDIChildWnd::OnTaskbarTabClose()
{
    CFrameWnd* frame = GetTopLevelFrame();
    // A disabled frame usually means a modal dialog is open, so the close is refused while it
    // lasts.
    if (frame == nullptr || !frame->IsWindowEnabled()) return FALSE;
    CDocument* document = GetActiveDocument();
    // A modified document may ask to be saved, so its window is brought forward before the
    // question appears.
    if (document != nullptr && document->IsModified()) ActivateFromTaskbar();
    // The close is posted, so it runs after this call has returned to the taskbar. The result
    // tells only whether the message was queued.
    return PostMessage(WM_CLOSE);
}

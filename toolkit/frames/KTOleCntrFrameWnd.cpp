/*
 * Hosts toolbars for in-place editing by passing docking work to its own dock manager and then
 * having the in-place frame lay itself out again. DockBarAt, RemoveBar and size changes all reach
 * that frame through NegotiateBorderSpace. RecalcLayout does both sides in one pass, guarded by
 * m_bInLayout. The in-place frame is only referenced, so its window is checked before use.
 */
#include "toolkit/frames/KTOleCntrFrameWnd.h"

#include <vector>

#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTPrintPreviewView.h"
#include "toolkit/toolbars/KTToolBar.h"

IMPLEMENT_DYNAMIC(CKTOleCntrFrameWnd, COleCntrFrameWnd)

CKTOleCntrFrameWnd::CKTOleCntrFrameWnd(CFrameWnd* inPlaceFrame) : m_pInPlaceFrame(inPlaceFrame) {}

CKTOleCntrFrameWnd::~CKTOleCntrFrameWnd()
{
    // The bars go first, then whatever else the frame still holds.
    const std::vector<CKTBaseControlBar*> bars = m_dockManager.Bars();
    // Walks a copy of the list, since destroying a bar may change the manager's own.
    for (CKTBaseControlBar* bar : bars) {
        if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd())) bar->DestroyWindow();
    }
    if (GetSafeHwnd() != nullptr) {
        for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr;) {
            // The next sibling is fetched first, because a destroyed window can no longer be asked
            // for it.
            const HWND next = ::GetWindow(child, GW_HWNDNEXT);
            ::DestroyWindow(child);
            child = next;
        }
    }
    // Runs last, when the windows of this frame's toolbars are already gone.
    CKTToolBar::RemoveDeadToolBars();
}

BOOL CKTOleCntrFrameWnd::RegisterBar(CKTBaseControlBar* bar, BOOL tail) { return m_dockManager.RegisterBar(bar, tail); }

void CKTOleCntrFrameWnd::DockBarAt(CKTControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    m_dockManager.DockBarAt(bar, dockBarId, rect);
    NegotiateBorderSpace();
}

BOOL CKTOleCntrFrameWnd::InsertBarRelative(CKTBaseControlBar* bar, CKTBaseControlBar* anchor, BOOL after)
{
    return m_dockManager.InsertBarRelative(bar, anchor, after);
}

BOOL CKTOleCntrFrameWnd::DockSideAtPoint(CPoint point, DWORD& alignment, BOOL& outerEdge) const
{
    return m_dockManager.DockSideAtPoint(point, alignment, outerEdge);
}

void CKTOleCntrFrameWnd::RemoveBar(CKTBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                                   CKTBaseControlBar* replacement)
{
    m_dockManager.RemoveBar(bar, destroy, adjustLayout, autoHide, replacement);
    NegotiateBorderSpace();
}

void CKTOleCntrFrameWnd::NegotiateBorderSpace()
{
    if (m_pInPlaceFrame != nullptr && ::IsWindow(m_pInPlaceFrame->GetSafeHwnd())) m_pInPlaceFrame->RecalcLayout();
}

void CKTOleCntrFrameWnd::RecalcLayout(BOOL notify)
{
    // Laying out the in-place frame may lead back here; the flag turns such a nested call into a
    // no-op instead of endless recursion.
    if (m_bInLayout) return;
    m_bInLayout = TRUE;
    NegotiateBorderSpace();
    m_dockManager.AdjustDockingLayout();
    m_dockManager.RecalcLayout(notify);
    CFrameWnd* inPlace = m_pInPlaceFrame != nullptr && ::IsWindow(m_pInPlaceFrame->GetSafeHwnd()) ? m_pInPlaceFrame : nullptr;
    auto* preview = inPlace != nullptr ? dynamic_cast<CKTPrintPreviewView*>(inPlace->GetActiveView()) : nullptr;
    // In print preview the view is fitted to the area the dock manager leaves free, so this must
    // follow the manager's own layout.
    if (preview != nullptr && m_dockManager.IsPrintPreviewMode()) {
        CRect rect;
        m_dockManager.GetClientAreaBounds(rect);
        preview->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (inPlace != nullptr) inPlace->RecalcLayout(notify);
    m_bInLayout = FALSE;
}

void CKTOleCntrFrameWnd::ShowClosableBars(BOOL show)
{
    m_dockManager.HideOrShowClosableBars(show);
    m_dockManager.AdjustDockingLayout();
}

BOOL CKTOleCntrFrameWnd::OnMoveMiniFrame(CKTMiniFrameWnd* frame) { return m_dockManager.OnMoveMiniFrame(frame); }

void CKTOleCntrFrameWnd::OnIdleUpdate()
{
    m_dockManager.BroadcastToMiniFrames(WM_IDLEUPDATECMDUI, TRUE, 0);
    // The broadcast addresses the floating frames; this loop also reaches every window inside
    // them.
    for (CKTMiniFrameWnd* frame : m_dockManager.MiniFrames()) {
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

LRESULT CKTOleCntrFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = COleCntrFrameWnd::WindowProc(message, wParam, lParam);
        // A minimised frame has no useful room for bars, so the layout waits until it is restored.
        if (wParam != SIZE_MINIMIZED) NegotiateBorderSpace();
        return result;
    }
    case WM_SIZING: {
        const LRESULT result = Default();
        const auto* wanted = reinterpret_cast<const RECT*>(lParam);
        CRect now;
        GetWindowRect(now);
        // Only a changed size counts. Going from 400 by 300 to 420 by 300 triggers a new layout;
        // the same size at another position does not.
        if (wanted != nullptr && (wanted->right - wanted->left != now.Width() || wanted->bottom - wanted->top != now.Height()))
            NegotiateBorderSpace();
        return result;
    }
    case WM_IDLEUPDATECMDUI: {
        const LRESULT result = COleCntrFrameWnd::WindowProc(message, wParam, lParam);
        OnIdleUpdate();
        return result;
    }
    default:
        return COleCntrFrameWnd::WindowProc(message, wParam, lParam);
    }
}

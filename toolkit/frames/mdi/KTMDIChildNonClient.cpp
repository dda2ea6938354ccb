// The MDI child's own caption and borders: outside tab groups and while not
// zoomed, a look that draws frames paints the child's non-client area
// through its frame implementation; a tab-managed child or one in a tab
// group keeps the default handling.
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/mdi/KTMDIChildHostedPane.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kDpiChangedAfterParent = 0x02E3;
constexpr UINT kRedrawWhole = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

// The look paints this child's caption: it is neither zoomed nor in a tab group.
BOOL CKTMDIChildWnd::PaintsOwnCaption() const
{
    return m_pMDIFrame != nullptr && !HasTabGroups() && !IsZoomed() && m_Impl.IsCustomLookActive();
}

BOOL CKTMDIChildWnd::OnNonClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (KTFrameForward::CaptionMessage(m_Impl, message, lParam, result,
                                       [&] { return CMDIChildWnd::WindowProc(message, wParam, lParam); }))
        return TRUE;
    switch (message) {
    case WM_NCPAINT:
        if (!PaintsOwnCaption() || !m_Impl.OnNcPaint()) return FALSE;
        result = 0;
        return TRUE;
    case WM_NCACTIVATE: {
        // The taskbar's picture of the child shows its caption's state.
        if (!m_Impl.OnNcActivate(static_cast<BOOL>(wParam))) {
            result = CMDIChildWnd::WindowProc(message, wParam, lParam);
            InvalidateTaskbarPreview();
            return TRUE;
        }
        SetRedraw(FALSE);
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        SetRedraw(TRUE);
        RedrawWindow(nullptr, nullptr, kRedrawWhole);
        InvalidateTaskbarPreview();
        return TRUE;
    }
    case WM_NCCALCSIZE:
        OnNcCalcSizeChild(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        return FALSE;
    case WM_NCRBUTTONUP:
        if (wParam != HTCAPTION || KTLiveHostedPane(*this, m_pHostedPane) == nullptr || IsZoomed()) return FALSE;
        m_pHostedPane->ShowPositionMenu(PointOf(lParam));
        result = 0;
        return TRUE;
    case WM_SHOWWINDOW:
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        if (wParam != 0) RefitNonClientArea();
        return TRUE;
    case WM_GETMINMAXINFO:
        if (m_pMDIFrame == nullptr || !m_pMDIFrame->Impl().IsFullScreen() || HasTabGroups() ||
            m_pMDIFrame->GetClientArea().AreMDITabsEnabled())
            return FALSE;
        m_pMDIFrame->Impl().FullScreen().OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        result = 0;
        return TRUE;
    case kDpiChangedAfterParent:
        result = CMDIChildWnd::WindowProc(message, wParam, lParam);
        m_Impl.OnDpiChanged(KTGetGlobalUtils().GetWindowDpi(m_hWnd), CRect(0, 0, 0, 0));
        return TRUE;
    default: return FALSE;
    }
}

// A child that had a caption and has no border of its own gets the
// caption's height at the top: the look paints the caption there.
void CKTMDIChildWnd::OnNcCalcSizeChild(NCCALCSIZE_PARAMS* params)
{
    if (params == nullptr || KeepsStandardCaption() || !PaintsOwnCaption()) return;
    if ((GetStyle() & WS_BORDER) != 0 || !m_Impl.m_bHadCaption) return;
    const int dpi = KTGetGlobalUtils().GetWindowDpi(m_hWnd);
    params->rgrc[0].top += ::GetSystemMetricsForDpi(SM_CYCAPTION, static_cast<UINT>(dpi));
}

// A shown child without a document has its non-client area computed again:
// one pixel wider and back.
void CKTMDIChildWnd::RefitNonClientArea()
{
    if (!PaintsOwnCaption() || (GetStyle() & WS_BORDER) != 0 || GetActiveDocument() != nullptr) return;
    CRect rect;
    GetWindowRect(rect);
    constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height(), flags);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
}

// The look changed: the child's borders and region follow it, and a look
// that paints without composition paints the child's activation state.
void CKTMDIChildWnd::OnChangeVisualManagerChild(WPARAM wParam, LPARAM lParam)
{
    if (m_pMDIFrame != nullptr && !HasTabGroups()) {
        m_Impl.UpdateNonClientLook();
        CKTVisualManager* look = CKTVisualManager::Current();
        if (m_Impl.IsCustomLookActive() && !look->IsDwmCompositionUsed())
            look->OnNcActivate(this, m_pMDIFrame->MDIGetActive() == this);
    }
    m_Impl.SendMessageToViews(VIVI_CHANGEVISUALMANAGER, wParam, lParam);
}

// The window's region follows its size while the look paints its frame.
void CKTMDIChildWnd::UpdateRegionForSize()
{
    if (!m_Impl.IsCustomLookActive()) return;
    if (m_pMDIFrame != nullptr && !HasTabGroups()) {
        CRect window;
        GetWindowRect(window);
        const WINDOWPOS position{m_hWnd, nullptr, window.left, window.top, window.Width(), window.Height(), SWP_FRAMECHANGED};
        m_Impl.OnSize(position);
    } else {
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    }
}

// The SDI frame's non-client messages, position changes, style changes and
// help calls: each goes to the frame implementation's custom caption first
// and to the default handling where that declines. Also the activation,
// sizing, theme, power and idle messages that reach the dock manager, the
// look and the global data.
#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The look paints the caption of this maximised frame and no ribbon does.
BOOL LookDrawsCaption(CKTFrameWnd& frame)
{
    return CKTVisualManager::Current()->IsFrameCaptionOwnerDrawn(&frame);
}

}  // namespace

void CKTFrameWnd::OnNcPaint()
{
    if (!m_Impl.OnNcPaint()) Default();
}

void CKTFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params)
{
    if (params == nullptr) {
        Default();
        return;
    }
    if (KeepsStandardCaption()) {
        Default();
        m_Impl.OnNcCalcSize(params->rgrc[0]);
        return;
    }
    if (!m_Impl.OnNcCalcSize(params->rgrc[0])) Default();
}

LRESULT CKTFrameWnd::OnNcHitTest(CPoint point)
{
    const UINT hit = m_Impl.OnNcHitTest(point);
    return hit != 0 ? static_cast<LRESULT>(hit) : Default();
}

BOOL CKTFrameWnd::OnNcActivate(BOOL active)
{
    if (m_Impl.OnNcActivate(active)) return TRUE;
    return CFrameWnd::OnNcActivate(active);
}

void CKTFrameWnd::OnNcMouseMove(UINT hit, CPoint point)
{
    m_Impl.OnNcMouseMove(point);
    // The system would track its own caption of a maximised frame.
    if (hit == HTCAPTION && (GetStyle() & WS_MAXIMIZE) != 0 && LookDrawsCaption(*this)) return;
    Default();
}

// The caption buttons are the toolkit's: the system must not track its own.
void CKTFrameWnd::OnNcLButtonDown(UINT, CPoint point)
{
    if (!m_Impl.OnNcButton(point, FALSE)) Default();
    if (::IsWindow(m_hWnd)) m_Impl.RaiseCloseHandler();
}

void CKTFrameWnd::OnNcLButtonUp(UINT, CPoint point)
{
    if (!m_Impl.OnNcButton(point, TRUE)) Default();
}

LRESULT CKTFrameWnd::OnNcMouseLeaveMessage(WPARAM, LPARAM)
{
    m_Impl.OnNcMouseLeave();
    return Default();
}

LRESULT CKTFrameWnd::OnUahDrawCaption(WPARAM, LPARAM) { return m_Impl.OnUahDrawCaption() ? 1 : Default(); }

LRESULT CKTFrameWnd::OnSetTextMessage(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    m_Impl.OnSetText();
    return result;
}

void CKTFrameWnd::OnWindowPosChanging(WINDOWPOS* position)
{
    if (m_Impl.m_bInPosChanging) return;
    m_Impl.m_bInPosChanging = TRUE;
    Default();
    if (position != nullptr && !KeepsStandardCaption() && IsZoomed())
        KTFrameForward::LimitMaximizedPosition(m_Impl, *this, *position);
    m_Impl.m_bInPosChanging = FALSE;
}

// A maximised frame next to an auto-hide taskbar keeps its place when it
// moves: its maximised rectangle already leaves the taskbar its strip, and
// restoring it would undo the maximised state the user chose.
void CKTFrameWnd::OnWindowPosChanged(WINDOWPOS* position)
{
    if (position != nullptr && (position->flags & SWP_FRAMECHANGED) != 0) m_Impl.OnSize(*position);
    Default();
    m_Impl.UpdateShadowWindows();
    if (position != nullptr && (position->flags & SWP_NOSIZE) == 0) m_Impl.RepositionBackstage();
    if (position != nullptr) m_Impl.OnFrameMovedForCloseHandler(position->flags);
}

void CKTFrameWnd::OnStyleChanging(int kind, LPSTYLESTRUCT styles)
{
    const BOOL changed = m_Impl.OnStyleChanging(kind, styles);
    Default();
    if (changed) PostMessage(VIVI_CHANGEVISUALMANAGER);
}

void CKTFrameWnd::OnStyleChanged(int kind, LPSTYLESTRUCT styles)
{
    const BOOL changed = m_Impl.OnStyleChanged(kind, styles);
    Default();
    if (changed) PostMessage(VIVI_CHANGEVISUALMANAGER);
}

void CKTFrameWnd::OnActivateApp(BOOL active, DWORD threadId)
{
    m_dockManager.OnActivateFrame(active);
    CFrameWnd::OnActivateApp(active, threadId);
    m_Impl.OnActivateApp(active);
}

void CKTFrameWnd::OnSizing(UINT side, LPRECT rect)
{
    CFrameWnd::OnSizing(side, rect);
    AdjustDockingLayout();
}

void CKTFrameWnd::OnSysCommand(UINT id, LPARAM lParam)
{
    m_Impl.OnSysCommand(id);
    CFrameWnd::OnSysCommand(id, lParam);
    if ((id & 0xFFF0) == SC_RESTORE) m_Impl.RaiseCloseHandler();
}

LRESULT CKTFrameWnd::OnThemeChangedMessage(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    CKTVisualManager::Current()->UpdateColors();
    OnChangeVisualManager(0, 0);
    return result;
}

LRESULT CKTFrameWnd::OnPowerBroadcastMessage(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    KTFrameForward::TakePowerBroadcast(wParam);
    return result;
}

LRESULT CKTFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam)
{
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    m_dockManager.BroadcastToMiniFrames(WM_IDLEUPDATECMDUI, wParam, 0);
    return 0;
}

LRESULT CKTFrameWnd::OnPostSetPreviewFrame(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CKTFrameWnd::OnDwmCompositionChangedMessage(WPARAM, LPARAM)
{
    m_Impl.OnDwmCompositionChanged();
    return Default();
}

// ---- help ----------------------------------------------------------------------------------------

void CKTFrameWnd::OnContextHelp() { KTFrameForward::RunContextHelp(*this, m_bContextHelp); }

void CKTFrameWnd::ExitHelpMode()
{
    KTFrameForward::LeaveContextHelp(*this, [this] { CFrameWnd::ExitHelpMode(); });
}

void CKTFrameWnd::WinHelp(DWORD_PTR data, UINT command)
{
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, FALSE);
}

void CKTFrameWnd::HtmlHelp(DWORD_PTR data, UINT command)
{
    KTFrameForward::ForwardHelpCall(m_bContextHelp, data, command, TRUE);
}

/*
 * Routes an MDI frame's window messages so that its close handler follows the frame and can veto
 * closing. WindowProc handles moving, sizing, restoring and destruction, while PreTranslateMessage
 * swallows input the handler blocks.
 */
#include "toolkit/frames/KTMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

KTFrameCaptionState CKTMDIFrameWnd::GetCaptionState() const
{
    KTFrameCaptionState state;
    state.ribbonBar = m_pRibbonBar;
    state.captionExempt = m_nCaptionExempt;
    state.keepsStandardCaption = KeepsStandardCaption();
    return state;
}

LRESULT CKTMDIFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: OnCloseRequest(); return 0;
    case WM_ENTERSIZEMOVE:
        m_Impl.RaiseCloseHandler();
        break;
    case WM_EXITSIZEMOVE: {
        m_Impl.RaiseCloseHandler();
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // Laid out once the base class has finished the move or resize.
        RecalcLayout();
        return result;
    }
    case WM_SYSCOMMAND: {
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // The low four bits of wParam are used by the system, so 0xF122 must still match
        // SC_RESTORE, 0xF120. The window may be gone after the base call, hence the check.
        if ((wParam & 0xFFF0) == SC_RESTORE && ::IsWindow(m_hWnd)) m_Impl.RaiseCloseHandler();
        return result;
    }
    case WM_NCLBUTTONDOWN: {
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(m_hWnd)) m_Impl.RaiseCloseHandler();
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (position != nullptr) m_Impl.OnFrameMovedForCloseHandler(position->flags);
        return result;
    }
    case WM_DESTROY:
        // A light box still over the frame goes with it.
        m_Impl.DestroyCloseHandler();
        break;
    default: break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CKTMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (m_Impl.IsBlockedByCloseHandler(*msg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

void CKTMDIFrameWnd::OnCloseRequest()
{
    if (!m_Impl.CanCloseHandlerClose() || !m_Impl.AskCloseHandler(0)) return;
    // Calls the base procedure directly; sending WM_CLOSE again would come back here and ask
    // twice.
    CMDIFrameWnd::WindowProc(WM_CLOSE, 0, 0);
}

int CKTMDIFrameWnd::m_bMDITabs = 0;

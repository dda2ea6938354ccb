// The dialog's non-client messages: each goes to the themed frame of its
// implementation first and to the system's handling when the frame declines.
// Also the info tips' cursor and tooltip text.
#include <afx.h>

#include "platform/controls/CommCtrl.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/frames/KTShadowManager.h"

namespace {

// The casts to short bring back the sign that LOWORD and HIWORD drop: a low word of 0xFFF6 becomes
// -10, not 65526. Screen coordinates are negative on a monitor left of or above the primary one.
CPoint PointOf(LPARAM lParam) { return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))); }

}  // namespace

// True means the message is finished and result holds the answer; false leaves result alone and
// the message to the caller.
bool CKTDialog::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_NCACTIVATE: {
        result = CDialog::WindowProc(message, wParam, lParam);
        BOOL active = BOOL(wParam);
        // A zero answer to a deactivation refuses it, so the themed caption changes only after the
        // default handling has agreed.
        if (result != 0) m_impl.HandleNcActivate(active);
        return true;
    }
    case WM_ENABLE: {
        result = CDialog::WindowProc(message, wParam, lParam);
        BOOL enabled = BOOL(wParam);
        m_impl.HandleNcActivate(enabled);
        return true;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // Plain moves and sizes skip the region; it is rebuilt only when the frame itself changed,
        // before the default handling sends WM_SIZE and WM_MOVE. The shadow follows after that.
        if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED) != 0) m_impl.UpdateFrameRegion(*pos);
        result = CDialog::WindowProc(message, wParam, lParam);
        if (CKTShadowManager* shadow = m_impl.GetShadowManager()) shadow->UpdateShadows();
        return true;
    }
    case WM_GETMINMAXINFO:
        m_impl.HandleGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        result = CDialog::WindowProc(message, wParam, lParam);
        return true;
    case WM_NCPAINT: result = OnNcPaint(wParam, lParam); return true;
    case WM_NCCALCSIZE: {
        // With a nonzero wParam the first rectangle of the parameter block is the proposed window
        // rectangle; otherwise lParam is a plain RECT. Either one is changed in place into the
        // client area.
        RECT* rect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        result = rect != nullptr && m_impl.HandleNcCalcSize(*rect) ? 0 : CDialog::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_NCHITTEST: {
        const UINT hit = m_impl.HitTestNonClient(PointOf(lParam));
        result = hit != 0 ? LRESULT(hit) : CDialog::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE: {
        CPoint point = PointOf(lParam);
        // WM_NCMOUSEMOVE already carries screen coordinates and WM_MOUSEMOVE client ones, so only
        // the latter is converted.
        if (message == WM_MOUSEMOVE) ClientToScreen(&point);
        m_impl.TrackCaptionButtons(point);
        result = CDialog::WindowProc(message, wParam, lParam);
        return true;
    }
    case WM_LBUTTONDOWN:
        m_impl.PressCaptionButton();
        result = CDialog::WindowProc(message, wParam, lParam);
        return true;
    case WM_LBUTTONUP:
        m_impl.ReleaseCaptionButton(PointOf(lParam));
        result = CDialog::WindowProc(message, wParam, lParam);
        return true;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
        m_impl.ResetCaptionButtons();
        result = 0;
        return true;
    case WM_SETCURSOR:
        result = m_impl.HandleInfoTipSetCursor() ? TRUE : CDialog::WindowProc(message, wParam, lParam);
        return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header != nullptr && header->code == TTN_NEEDTEXTA && m_impl.HandleInfoTipNeedText(header)) {
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_SETTEXT:
        result = CDialog::WindowProc(message, wParam, lParam);
        // The new caption text shows at once only if the frame is painted again; RDW_FRAME has no
        // effect without RDW_INVALIDATE.
        if (result != 0 && m_impl.m_bThemedControls && m_impl.m_bThemedFrame)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        return true;
    default: return false;
    }
}

LRESULT CKTDialog::OnNcPaint(WPARAM wParam, LPARAM lParam)
{
    if (!m_impl.HandleNcPaint()) CDialog::WindowProc(WM_NCPAINT, wParam, lParam);
    if ((GetStyle() & (WS_VSCROLL | WS_HSCROLL)) != 0) return 0;
    CRect client;
    GetClientRect(client);
    const bool background = m_impl.m_imgBackground.GetCount() > 0 || m_brBackground.GetSafeHandle() != nullptr;
    if (m_bDrawSpecialFrameAreas && m_impl.m_bThemedControls && background) {
        // The brush is lent for this one call. DrawBackgroundImage fills with it when no image is
        // set, so a handle left here would also overpaint the client area at the next erase.
        m_impl.m_hFrameBackgroundBrush = static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
        m_impl.DrawNonClientArea(client, 3);
        m_impl.m_hFrameBackgroundBrush = nullptr;
    }
    const CRect footer = GetFooterRect();
    // Drawn second, so the footer's strip lies over the background's.
    if (!footer.IsRectEmpty()) m_impl.DrawNonClientArea(footer, 2);
    return 0;
}

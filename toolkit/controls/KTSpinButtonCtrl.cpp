/*
 * Draws both arrows of an up-down control through the current look and tracks which of them is hot
 * or pressed. In visual-manager mode WindowProc takes over painting and updates the flags from
 * mouse messages; GetState packs them into the bits that OnDraw hands to the look. Outside that
 * mode, everything except the two toolkit setting messages goes straight to the system's
 * procedure. The flags serve drawing only, while changing the value stays with the system.
 */
#include "toolkit/controls/KTSpinButtonCtrl.h"

#include "toolkit/controls/KTEdit.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTSpinButtonCtrl, CSpinButtonCtrl)

CKTSpinButtonCtrl::CKTSpinButtonCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

BOOL CKTSpinButtonCtrl::IsInUpHalf(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    // The centre pixel belongs to the right or the lower half: in a vertical spin 20 pixels high,
    // y = 9 is up and y = 10 is down. The point is not checked against the client area.
    if ((GetStyle() & UDS_HORZ) != 0) return point.x >= client.CenterPoint().x;
    return point.y < client.CenterPoint().y;
}

int CKTSpinButtonCtrl::GetState() const
{
    int state = 0;
    if (m_bUpPressed) state |= kUpPressed;
    if (m_bDownPressed) state |= kDownPressed;
    if (m_bUpHot) state |= kUpHot;
    if (m_bDownHot) state |= kDownHot;
    // The enabled state can only be asked of an existing window. The bits add up, so an up arrow
    // both pressed and hot gives 1 + 4 = 5.
    if (GetSafeHwnd() != nullptr && !IsWindowEnabled()) state |= kDisabled;
    return state;
}

void CKTSpinButtonCtrl::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

LRESULT CKTSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both setting messages are handled before the mode test below; otherwise a control outside
    // visual-manager mode could never be switched into it.
    if (message == VIVI_ONSETCONTROLVMMODE) {
        m_bVisualManagerStyle = m_bDrawBuddyBorder = static_cast<BOOL>(wParam);
        return 0;
    }
    if (message == VIVI_ONSETCONTROLAERO) {
        m_bOnGlass = static_cast<BOOL>(wParam);
        return 0;
    }
    if (!m_bVisualManagerStyle) return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) != 0) OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    // Nothing is erased, because OnDraw fills the background itself; returning TRUE tells the
    // system so. The message merely serves as the occasion to adjust the buddy.
    case WM_ERASEBKGND: GiveBuddyRightMargin(); return TRUE;
    case WM_LBUTTONDOWN:
        // Set before the system's procedure runs, so any painting it triggers already sees the
        // pressed arrow.
        m_bUpPressed = IsInUpHalf(point);
        m_bDownPressed = !m_bUpPressed;
        break;
    case WM_MOUSEMOVE: {
        const LRESULT result = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        OnMouseMoved(wParam, point);
        return result;
    }
    case WM_MOUSELEAVE: OnMouseLeft(); return 0;
    case WM_LBUTTONUP: m_bUpPressed = m_bDownPressed = m_bUpHot = m_bDownHot = FALSE; break;
    case WM_CANCELMODE: {
        const LRESULT result = CSpinButtonCtrl::WindowProc(message, wParam, lParam);
        m_bUpPressed = m_bDownPressed = m_bUpHot = m_bDownHot = FALSE;
        return result;
    }
    default: break;
    }
    return CSpinButtonCtrl::WindowProc(message, wParam, lParam);
}

void CKTSpinButtonCtrl::OnMouseMoved(WPARAM flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const BOOL inside = client.PtInRect(point);
    const BOOL upHot = inside && IsInUpHalf(point);
    const BOOL downHot = inside && !upHot;
    const BOOL changed = upHot != m_bUpHot || downHot != m_bDownHot;
    m_bUpHot = upHot;
    m_bDownHot = downHot;
    // While the button is held, the pressed state follows the mouse from one arrow to the other.
    // Outside the client area it keeps its last value.
    if ((flags & MK_LBUTTON) != 0 && inside) {
        m_bUpPressed = m_bUpHot;
        m_bDownPressed = m_bDownHot;
    }
    if (changed) RedrawNow();
    // A TME_LEAVE request ends once WM_MOUSELEAVE has been delivered, so OnMouseLeft clears the
    // flag and the next move asks again. Storing the call's result means a failed request is also
    // retried.
    if (!m_bLeaveTracked) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetSafeHwnd(), HOVER_DEFAULT};
        m_bLeaveTracked = ::TrackMouseEvent(&track);
    }
}

void CKTSpinButtonCtrl::OnMouseLeft()
{
    m_bLeaveTracked = FALSE;
    if (!(m_bUpPressed || m_bDownPressed || m_bUpHot || m_bDownHot)) return;
    // Only the hot flags go; a pressed arrow stays pressed until the button is released or the
    // mode is cancelled.
    m_bUpHot = m_bDownHot = FALSE;
    RedrawNow();
}

void CKTSpinButtonCtrl::GiveBuddyRightMargin()
{
    auto* edit = dynamic_cast<CKTEdit*>(GetBuddy());
    if (edit == nullptr || edit->m_bRightMargin) return;
    edit->m_bRightMargin = TRUE;
    // Position, size and order stay as they are; SWP_FRAMECHANGED makes the edit recalculate its
    // client area, so the new margin takes effect. The flag set above keeps this from happening
    // twice.
    edit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CKTSpinButtonCtrl::OnPaint()
{
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CKTMemDC memory(paint, client);
    OnDraw(&memory.GetDC());
}

void CKTSpinButtonCtrl::FillBackground(CDC* dc, const CRect& rect, BOOL glass)
{
    // On glass the fill goes through the draw manager and the transparent setting is not
    // consulted.
    if (glass) {
        const COLORREF color = m_clrBackground == COLORREF(-1) ? globalData.clrWindow : m_clrBackground;
        CKTDrawManager(*dc).PaintFrameRect(rect, color, COLORREF(-1));
        return;
    }
    if (m_clrBackground != COLORREF(-1)) {
        dc->FillSolidRect(rect, m_clrBackground);
    } else if (m_bTransparent) {
        ::FillRect(dc->GetSafeHdc(), rect, CKTVisualManager::Current()->GetControlBackgroundBrush(GetBuddy()));
    } else {
        dc->FillRect(rect, &globalData.brWindow);
    }
    // Comes last, so in transparent mode the parent's background is drawn over whichever fill was
    // chosen, an explicit colour included.
    if (m_bTransparent) globalData.DrawParentBackground(GetSafeHwnd(), dc, rect);
}

void CKTSpinButtonCtrl::OnDraw(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    CWnd* buddy = GetBuddy();
    const BOOL glass = m_bOnGlass || CKTDrawOnGlass::IsDrawOnGlass();
    if (buddy != nullptr && (glass || m_bDrawBuddyBorder)) {
        CRect border;
        // Only a spin attached to its buddy by an alignment style gets a border; otherwise the
        // rectangle stays empty and the call below is skipped. The border takes one pixel on each
        // side, so a 17 by 21 control leaves 15 by 19 for the arrows.
        if ((GetStyle() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
            border = rect;
            rect.DeflateRect(1, 1);
        }
        if (!border.IsRectEmpty()) CKTVisualManager::Current()->DrawControlBorder(dc, border, this, glass);
    }
    FillBackground(dc, rect, glass);
    CKTDrawOnGlass onGlass(glass);
    CKTVisualManager::Current()->DrawSpinButton(dc, rect, GetState(), (GetStyle() & UDS_HORZ) != 0, this);
}

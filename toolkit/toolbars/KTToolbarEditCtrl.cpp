/*
 * Ties the hosted edit's focus and mouse state to its button's border, and handles keys that would
 * otherwise leave the edit. WindowProc lets the base class act first, then calls SetButtonHot,
 * which stores the state in the button and repaints it.
 */
#include "toolkit/toolbars/KTToolbarEditCtrl.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTHostedControlColors.h"
#include "toolkit/toolbars/KTHostedEditMenu.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

IMPLEMENT_DYNAMIC(CKTToolbarEditCtrl, CKTEdit)

void CKTToolbarEditCtrl::SetButtonHot(BOOL hot)
{
    // Mouse moves arrive in streams, so an unchanged state must not repaint the bar.
    if (m_button.IsHot() == hot) return;
    m_button.SetHot(hot);
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CRect rect = m_button.Rect();
    parent->InvalidateRect(rect);
    parent->UpdateWindow();
}

LRESULT CKTToolbarEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU && KTShowHostedEditMenu(*this, m_button.m_uiMenuResID, lParam)) return 0;
    // Leaving ends the tracking request, so the next move has to ask again.
    if (message == WM_MOUSELEAVE) m_bTracked = FALSE;
    const HWND self = GetSafeHwnd();
    const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
    // Handling the message may have destroyed the window, so nothing below may touch it or its
    // button.
    if (!::IsWindow(self)) return result;
    switch (message) {
    case WM_SETFOCUS: SetButtonHot(TRUE); break;
    case WM_KILLFOCUS: SetButtonHot(FALSE); break;
    case WM_MOUSEMOVE:
        SetButtonHot(TRUE);
        if (!m_bTracked) m_bTracked = CKTGlobalUtils::TrackMouseEventForWindow(self, TME_LEAVE, 0, TRUE);
        break;
    case WM_MOUSELEAVE:
        // An edit with the focus stays hot when the mouse leaves.
        if (::GetFocus() != self) SetButtonHot(FALSE);
        break;
    default: break;
    }
    return result;
}

BOOL CKTToolbarEditCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd()) {
        if (msg->wParam == VK_TAB) {
            CWnd* parent = GetParent();
            HWND next = parent != nullptr ? ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE) : nullptr;
            if (next != nullptr) ::SetFocus(next);
            // Tab is consumed even when there is no next control to go to.
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            // Escape hands the focus back to the frame and leaves the text as typed.
            if (CWnd* frame = GetTopLevelFrame()) frame->SetFocus();
            return TRUE;
        }
        // The clipboard keys would otherwise reach the frame's accelerators.
        if (::GetFocus() == GetSafeHwnd() &&
            CKTGlobalUtils::ProcessEditClipboardKeys(GetSafeHwnd(), UINT(msg->wParam), (GetStyle() & ES_READONLY) == 0))
            return TRUE;
    }
    return CKTEdit::PreTranslateMessage(msg);
}

void CKTToolbarEditCtrl::FillBackground(CDC* dc, CRect rect)
{
    // An alignment of -1, or no brush from the look, leaves the filling to the base class.
    HBRUSH brush = m_button.m_nVertAlign != -1 ? KTLookEditColors(nullptr, GetSafeHwnd()) : nullptr;
    if (dc == nullptr || rect.IsRectEmpty() || brush == nullptr) {
        CKTEdit::FillBackground(dc, rect);
        return;
    }
    ::FillRect(dc->GetSafeHdc(), rect, brush);
}

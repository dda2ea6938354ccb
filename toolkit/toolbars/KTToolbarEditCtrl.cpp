#include "toolkit/toolbars/KTToolbarEditCtrl.h"

#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

IMPLEMENT_DYNAMIC(CKTToolbarEditCtrl, CKTEdit)

void CKTToolbarEditCtrl::SetButtonHot(BOOL hot)
{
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
    const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS) SetButtonHot(TRUE);
    else if (message == WM_KILLFOCUS) SetButtonHot(FALSE);
    return result;
}

BOOL CKTToolbarEditCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd()) {
        if (msg->wParam == VK_TAB) {
            CWnd* parent = GetParent();
            HWND next = parent != nullptr ? ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE) : nullptr;
            if (next != nullptr) ::SetFocus(next);
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            if (CWnd* frame = GetTopLevelFrame()) frame->SetFocus();
            return TRUE;
        }
    }
    return CKTEdit::PreTranslateMessage(msg);
}

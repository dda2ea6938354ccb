/*
 * Keeps a default flag that repaints the button when it changes, and reports each gain of focus to
 * the parent with DM_SETDEFID once the base class has handled it.
 */
#include "toolkit/dialogs/KTButtonMB.h"

#include "platform/dialog/Dialog.h"

IMPLEMENT_DYNCREATE(CKTButtonMB, CKTButton)

void CKTButtonMB::SetDefault(BOOL isDefault)
{
    if (m_bDefault == isDefault) return;
    m_bDefault = isDefault;
    if (GetSafeHwnd() != nullptr) Invalidate();
}

LRESULT CKTButtonMB::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKTButton::WindowProc(message, wParam, lParam);
    // The handle is tested again because the base handling may have destroyed the window.
    if (message == WM_SETFOCUS && GetSafeHwnd() != nullptr) {
        if (CWnd* parent = GetParent()) parent->SendMessage(DM_SETDEFID, WPARAM(GetDlgCtrlID()));
    }
    return result;
}

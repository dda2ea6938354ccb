/*
 * Carries a spin click over to the ribbon edit in two steps. The delta notification reaches the
 * edit first, while the buddy still has its old text; the posted message then reads the new text,
 * stores it in the edit and notifies the command.
 */
#include "toolkit/ribbon/elements/KTRibbonSpinButtonCtrl.h"

#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

BOOL CKTRibbonSpinButtonCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != nullptr && header->code == UDN_DELTAPOS) {
        if (GetBuddy() != nullptr) {
            m_edit.OnSpinDelta(reinterpret_cast<NMUPDOWN*>(lParam));
            // Posted, not sent: the spin applies the change only after this notification returns,
            // so reading the buddy here would give the old number.
            PostMessage(kCommitMessage, 0, 0);
        }
        if (result != nullptr) *result = 0;  // the change is always allowed
        return TRUE;
    }
    return CKTSpinButtonCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CKTRibbonSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCommitMessage) {
        CString text;
        // Without a buddy the text stays empty and is still stored.
        if (CWnd* buddy = GetBuddy()) buddy->GetWindowText(text);
        m_edit.SetEditText(text);
        m_edit.NotifyCommand(CKTRibbonEdit::kReasonSpin);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        // A value typed into the box is committed before the spin changes it.
        auto* focused = dynamic_cast<CKTRibbonEditCtrl*>(CWnd::FromHandlePermanent(::GetFocus()));
        if (focused != nullptr) focused->OnFocusLost(GetBuddy());
    }
    return CKTSpinButtonCtrl::WindowProc(message, wParam, lParam);
}

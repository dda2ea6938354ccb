/*
 * Turns key presses into an accelerator instead of text. WindowProc routes key-down messages to
 * OnKey and drops releases and characters, so the edit never types anything itself. OnKey rebuilds
 * the whole combination at each press, and ShowAndNotify writes it out and then tells the parent.
 */
#include "toolkit/controls/KeyAssign.h"

#include "toolkit/ribbon/customize/KTKeyHelper.h"

IMPLEMENT_DYNAMIC(CKeyAssign, CEdit)

CKeyAssign::CKeyAssign() { m_accel.fVirt = FVIRTKEY; }

void CKeyAssign::ResetShortcut()
{
    m_accel = ACCEL{};
    m_accel.fVirt = FVIRTKEY;
    m_bKeyDefined = FALSE;
    ShowAndNotify();
}

void CKeyAssign::OnKey(UINT key)
{
    BYTE flags = FVIRTKEY;
    if (::GetKeyState(VK_CONTROL) < 0) flags |= FCONTROL;
    if (::GetKeyState(VK_MENU) < 0) flags |= FALT;
    if (::GetKeyState(VK_SHIFT) < 0) flags |= FSHIFT;
    m_accel.fVirt = flags;
    // Ctrl pressed alone gives FCONTROL with key 0 and an undefined combination; S pressed while
    // it is held then completes Ctrl+S. A modifier pressed later starts over and discards the
    // finished combination.
    const BOOL modifier = key == VK_CONTROL || key == VK_MENU || key == VK_SHIFT;
    m_accel.key = modifier ? 0 : WORD(key);
    m_bKeyDefined = !modifier;
    ShowAndNotify();
}

void CKeyAssign::ShowAndNotify()
{
    CString text;
    if (m_bKeyDefined) {
        CKTKeyHelper(&m_accel).FormatKeyText(text);
    } else {
        if (m_accel.fVirt & FCONTROL) CKTKeyHelper::AddKeyName(text, VK_CONTROL, FALSE);
        if (m_accel.fVirt & FALT) CKTKeyHelper::AddKeyName(text, VK_MENU, FALSE);
        if (m_accel.fVirt & FSHIFT) CKTKeyHelper::AddKeyName(text, VK_SHIFT, FALSE);
    }
    if (GetSafeHwnd() == nullptr) return;
    // The text is set before the parent is told, so a handler reads the new state.
    SetWindowText(text);
    SetSel(text.GetLength(), text.GetLength());
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_UPDATE), LPARAM(GetSafeHwnd()));
}

LRESULT CKeyAssign::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKey(UINT(wParam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would keep Tab, Enter, Esc and the arrows for itself and they
        // could not be captured.
        return DLGC_WANTALLKEYS;
    default:
        return CEdit::WindowProc(message, wParam, lParam);
    }
}

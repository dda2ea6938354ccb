#include "toolkit/controls/customize/KeyAssign.h"

IMPLEMENT_DYNAMIC(CKeyAssign, CKTEdit)

namespace {

constexpr LPARAM kRepeatBit = LPARAM(1) << 30;
constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;

BYTE ModifierFlag(UINT key)
{
    switch (key) {
    case VK_SHIFT: return FSHIFT;
    case VK_CONTROL: return FCONTROL;
    case VK_MENU: return FALT;
    default: return 0;
    }
}

// Ctrl, Shift and Alt as the keyboard holds them now.
BYTE HeldModifiers()
{
    BYTE flags = 0;
    if (::GetKeyState(VK_SHIFT) < 0) flags |= FSHIFT;
    if (::GetKeyState(VK_CONTROL) < 0) flags |= FCONTROL;
    if (::GetKeyState(VK_MENU) < 0) flags |= FALT;
    return flags;
}

}  // namespace

CKeyAssign::CKeyAssign() { ResetShortcut(); }

void CKeyAssign::Clear()
{
    m_accel = ACCEL{};
    m_bComplete = FALSE;
}

void CKeyAssign::ResetShortcut()
{
    Clear();
    ShowText();
}

void CKeyAssign::ShowText()
{
    CString text;
    if (m_accel.fVirt & FVIRTKEY) {
        m_helper.FormatKeyText(text);
    } else {
        if (m_accel.fVirt & FCONTROL) CKTKeyHelper::AddKeyName(text, VK_CONTROL, FALSE);
        if (m_accel.fVirt & FSHIFT) CKTKeyHelper::AddKeyName(text, VK_SHIFT, FALSE);
        if (m_accel.fVirt & FALT) CKTKeyHelper::AddKeyName(text, VK_MENU, FALSE);
    }
    if (GetSafeHwnd() == nullptr) return;
    CString shown;
    GetWindowText(shown);
    if (shown == text) return;
    // Setting the text notifies the parent once (EN_UPDATE, then EN_CHANGE).
    SetWindowText(text);
    SetSel(text.GetLength(), text.GetLength());
}

BOOL CKeyAssign::TrackModifier(UINT key, BOOL down)
{
    const BYTE flag = ModifierFlag(key);
    if (flag == 0) return FALSE;
    if (down)
        m_accel.fVirt |= flag;
    else
        m_accel.fVirt &= BYTE(~flag);
    return TRUE;
}

BOOL CKeyAssign::OnKeyMessage(UINT message, UINT key, LPARAM lParam)
{
    const BOOL down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (down && m_bComplete && (lParam & kRepeatBit) == 0) Clear();
    if (!m_bComplete && !TrackModifier(key, down)) {
        if (!m_bReady) {
            // The focus came by keyboard: the release of the key that moved
            // it here is not a key of the combination.
            m_bReady = TRUE;
            if (!down) return TRUE;
        }
        if (!down) return TRUE;
        m_accel.key = WORD(key);
        // The modifiers as the keyboard holds them when the key goes down:
        // one released while the focus was elsewhere never counts.
        m_accel.fVirt = BYTE(FVIRTKEY | HeldModifiers());
        m_bComplete = TRUE;
    }
    if ((m_accel.fVirt & FVIRTKEY) && (m_accel.fVirt & kModifierFlags) == 0) {
        if (m_accel.key == VK_TAB) {
            ResetShortcut();
            if (down)
                if (CWnd* parent = GetParent()) parent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
            return TRUE;
        }
        if (m_accel.key == VK_ESCAPE) {
            ResetShortcut();
            return TRUE;
        }
    }
    ShowText();
    return TRUE;
}

LRESULT CKeyAssign::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyMessage(message, UINT(wParam), lParam);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bReady = TRUE;
        SetFocus();
        return 0;
    case WM_KILLFOCUS:
        m_bReady = FALSE;
        // A combination still open loses its modifiers: their release may
        // happen where this control never sees it.
        if (!m_bComplete && (m_accel.fVirt & kModifierFlags) != 0) ResetShortcut();
        return CKTEdit::WindowProc(message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    default:
        return CKTEdit::WindowProc(message, wParam, lParam);
    }
}

/*
 * The edit of a combo box button, which sits between the user and the real combo box. WindowProc
 * draws the prompt in place of the text when ShowsPrompt says so, and passes focus and hover
 * changes on to the button. PreTranslateMessage takes certain keys before the edit sees them and
 * drives the combo box with them. The button is held by reference and so must outlive the edit.
 */
#include "toolkit/toolbars/KTComboEdit.h"

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"

IMPLEMENT_DYNAMIC(CKTComboEdit, CKTEdit)

namespace {

// The values are those of CBN_SETFOCUS, CBN_KILLFOCUS and CBN_EDITCHANGE.
constexpr int kSetFocusCode = 3, kKillFocusCode = 4, kEditChangeCode = 5;

}  // namespace

BOOL CKTComboEdit::ShowsPrompt() const
{
    if (m_combo.GetPrompt().IsEmpty() || ::GetFocus() == GetSafeHwnd()) return FALSE;
    return GetWindowTextLength() == 0;
}

void CKTComboEdit::PaintPrompt()
{
    // The paint DC also validates the update region. The base does not see this WM_PAINT, so
    // without it Windows would keep sending the message.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT), back = ::GetSysColor(COLOR_WINDOW);
    // A null brush from the visual manager falls back on the system's window colour.
    HBRUSH brush = CKTVisualManager::Current()->GetEditColors(this, text, back);
    ::FillRect(dc.GetSafeHdc(), client, brush != nullptr ? brush : ::GetSysColorBrush(COLOR_WINDOW));
    client.DeflateRect(1, 1);
    const COLORREF colour = m_combo.PromptTextColor();
    CGdiObject* font = dc.SelectObject(&KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(m_combo.GetPrompt(), client, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The shared font must be out of the DC before the DC is released.
    dc.SelectObject(font);
}

LRESULT CKTComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (ShowsPrompt()) {
            PaintPrompt();
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
        // ShowsPrompt depends on the focus, so its answer may just have changed; the whole client
        // area is redrawn to remove the prompt.
        Invalidate();
        m_combo.SetHot(TRUE);
        m_combo.NotifyCommand(kSetFocusCode);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
        Invalidate();
        // Focus can also leave when the combo box or its window no longer exists; the button is
        // then not told.
        if (m_combo.GetComboBox() != nullptr && m_combo.GetComboBox()->GetSafeHwnd() != nullptr) {
            m_combo.SetHot(FALSE);
            m_combo.NotifyCommand(kKillFocusCode);
        }
        return result;
    }
    case WM_MOUSEMOVE: {
        const LRESULT result = CKTEdit::WindowProc(message, wParam, lParam);
        m_combo.SetHot(TRUE);
        if (!m_bTracked) {
            // Windows sends WM_MOUSELEAVE once per request, so the flag holds off further requests
            // until it arrives. A failed request leaves the flag FALSE and the next move tries
            // again.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
            m_bTracked = ::TrackMouseEvent(&track);
        }
        return result;
    }
    case WM_MOUSELEAVE:
        m_bTracked = FALSE;
        // An edit with the focus keeps its button hot after the mouse has gone; WM_KILLFOCUS cools
        // it later.
        if (::GetFocus() != GetSafeHwnd()) m_combo.SetHot(FALSE);
        break;
    default:
        break;
    }
    return CKTEdit::WindowProc(message, wParam, lParam);
}

BOOL CKTComboEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->hwnd != GetSafeHwnd() || (::GetKeyState(VK_MENU) & 0x8000) != 0 ||
        (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
        return CKTEdit::PreTranslateMessage(msg);
    CComboBox* combo = m_combo.GetComboBox();
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return CKTEdit::PreTranslateMessage(msg);
    const BOOL dropped = combo->GetDroppedState();
    switch (msg->wParam) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_UP: case VK_DOWN:
        // With the list closed, Up and Down only open it, while Home, End and the page keys stay
        // with the edit for moving the caret.
        if (!dropped) {
            if (msg->wParam == VK_UP || msg->wParam == VK_DOWN) {
                combo->ShowDropDown(TRUE);
                return TRUE;
            }
            break;
        }
        SetFocus();
        // With the list open the combo box handles the key itself, so the selection moves there
        // and not the caret here.
        combo->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    case VK_RETURN: {
        SetFocus();
        if (dropped) {
            combo->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
            return TRUE;
        }
        CString text;
        GetWindowText(text);
        // The button must have the typed text before the owner hears of the command and reads it.
        // The command is posted, so it is handled after this key. With an id of 0x8001 wParam is
        // 0x00008001, which leaves the notification code in the high word 0.
        m_combo.SetText(text);
        CWnd* owner = combo->GetOwner();
        if (owner != nullptr)
            owner->PostMessage(WM_COMMAND, m_combo.m_nID, reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
        return TRUE;
    }
    case VK_TAB: {
        combo->ShowDropDown(FALSE);
        CWnd* parent = GetParent();
        HWND next = parent != nullptr ? ::GetNextDlgTabItem(parent->GetSafeHwnd(), GetSafeHwnd(), FALSE) : nullptr;
        // The key is used up even when no next control is found, so the focus then stays here.
        if (next != nullptr) ::SetFocus(next);
        return TRUE;
    }
    case VK_ESCAPE:
        combo->ShowDropDown(FALSE);
        if (CWnd* frame = GetTopLevelFrame()) frame->SetFocus();
        return TRUE;
    default:
        break;
    }
    return CKTEdit::PreTranslateMessage(msg);
}

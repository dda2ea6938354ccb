// Toolbar tooltips: the tool under the mouse and its text, from the owning
// frame, the button or the command's string, with the shortcut appended.
#include <afx.h>

#include <cstdlib>
#include <cstring>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

BOOL CKTToolBar::s_showTooltips = TRUE;
BOOL CKTToolBar::s_showShortcutKeys = TRUE;

namespace {

// UINT(-1) equals CKTToolbarButton::kSubMenuCommand, so sub-menu buttons count as having no
// command, just like id 0.
bool IsRealTooltipCommand(UINT command)
{
    return command != 0 && command != UINT(-1);
}

// Takes the text by value, so the button's stored label keeps its mnemonics.
CString WithoutMnemonics(CString text)
{
    KTGetGlobalUtils().RemoveMnemonicAmpersands(text, TRUE);
    return text;
}

}  // namespace

BOOL CKTToolBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    return button.GetFrameMenuItemTooltip(text);
}

BOOL CKTToolBar::ForwardToParentFrame(UINT command, CString& description) const
{
    description.Empty();
    CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    if (!IsRealTooltipCommand(command) || frame == nullptr) return FALSE;
    frame->GetMessageString(command, description);
    return !description.IsEmpty();
}

// Asks the frame first, then the button's own hook, and only then falls back on the label or the
// command string. The description is optional: TRUE means that text is filled, even when the frame
// has no prompt.
BOOL CKTToolBar::GetTooltipTexts(const CKTToolbarButton& button, CString& text, CString& description) const
{
    text.Empty();
    description.Empty();
    if (!GetButtonTooltipText(button, text) && !button.OnGetCustomToolTipText(text)) {
        // A source that answered FALSE may still have written to text.
        text.Empty();
        // The label is used for a button without a real command, for a labelled one with a user
        // image and for a user tool; the rest take the part of the command string after its
        // newline, which may be empty.
        if (!IsRealTooltipCommand(button.m_nID) || (button.IsUserImage() && !button.m_strText.IsEmpty()) ||
            IsUserToolCommand(button.m_nID))
            text = WithoutMnemonics(button.m_strText);
        else
            text = WithoutMnemonics(CKTToolbarButton::CommandTip(button.m_nID));
    }
    if (text.IsEmpty()) return FALSE;
    CString shortcut;
    // With "Save" and the shortcut "Ctrl+S" the tip reads "Save (Ctrl+S)".
    if (s_showShortcutKeys && IsRealTooltipCommand(button.m_nID) && DelegateToButton(button, shortcut) && !shortcut.IsEmpty())
        text += " (" + shortcut + ")";
    ForwardToParentFrame(button.m_nID, description);
    return TRUE;
}

// Returns the command id of the button under the point, 0 for a button without one, or -1 for no
// tip. With a non-null info the caller also gets the text in lpszText and must release it, as
// HandleTooltipMessage does.
INT_PTR CKTToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    if (!s_showTooltips) return -1;
    const INT_PTR child = CKTBaseToolBar::OnToolHitTest(point, info);
    if (child != -1) return child;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at));
        if (button->IsSeparator() || button->m_bHiddenByLayout || !button->Rect().PtInRect(point)) continue;
        // Ends the search rather than skipping the button: no tip is shown while its drop-down is
        // open.
        if (button->IsDroppedDown()) return -1;
        CString text, description;
        if (!GetTooltipTexts(*button, text, description)) return -1;
        // Where INT_PTR has 32 bits, UINT(-1) would come back as -1, the answer for no hit; 0
        // keeps a sub-menu button a hit.
        const UINT command = button->m_nID == UINT(-1) ? 0 : button->m_nID;
        if (info != nullptr) {
            info->hwnd = GetSafeHwnd();
            info->uId = command;
            info->rect = button->Rect();
            CKTTooltipManager::SetTooltipText(info, m_pToolTip, KT_TOOLTIP_TOOLBAR, text, description.GetString());
        }
        return INT_PTR(command);
    }
    return -1;
}

// ---- the tooltip control ----

namespace {

// Mouse and key messages the tooltip watches to show, hide and pop its tips.
bool IsRelayedMessage(UINT message)
{
    switch (message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CKTToolBar::CreateToolTip()
{
    m_nTooltipsCount = 0;
    if (CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, KT_TOOLTIP_TOOLBAR)) RebuildTooltips(TRUE);
}

void CKTToolBar::RelayToToolTip(const MSG& msg)
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr || !IsRelayedMessage(msg.message)) return;
    MSG relayed = msg;
    m_pToolTip->RelayEvent(&relayed);
}

// TRUE registers the tools anew; FALSE only moves the rectangles of those already there, so it
// needs the same button order as the last full rebuild, since the tool ids come from positions.
void CKTToolBar::RebuildTooltips(BOOL deleteAll)
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    if (deleteAll) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        // Asks for tool 0 each time, because a deletion moves the next tool to the front.
        while (m_pToolTip->SendMessage(TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)) != 0)
            m_pToolTip->SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        m_nTooltipsCount = 0;
    }
    int index = 0;
    // The index also advances for separators: a button, a separator and a button get the ids 1 and
    // 3 in both modes.
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr; ++index) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at));
        if (button->GetStyle() == CKTToolbarButton::kSeparator) continue;
        if (deleteAll) {
            // Buttons that host windows register their own tools.
            const CString text = CKTToolbarButton::CommandTip(button->m_nID);
            if (const_cast<CKTToolbarButton*>(button)->OnUpdateToolTip(this, index, m_pToolTip, text)) {
                ++m_nTooltipsCount;
                continue;
            }
        }
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = GetSafeHwnd();
        tool.uId = UINT_PTR(index + 1);
        tool.rect = button->Rect();
        if (deleteAll) {
            // The callback value makes the control send TTN_NEEDTEXT, which HandleTooltipMessage
            // answers.
            tool.lpszText = LPSTR_TEXTCALLBACKA;
            if (m_pToolTip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0) ++m_nTooltipsCount;
        } else {
            m_pToolTip->SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

BOOL CKTToolBar::HandleTooltipMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == VIVI_UPDATETOOLTIPS) {
        if ((wParam & KT_TOOLTIP_TOOLBAR) != 0) CreateToolTip();
        result = 0;
        return TRUE;
    }
    if (message != WM_NOTIFY || m_pToolTip == nullptr || lParam == 0) return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != m_pToolTip->GetSafeHwnd() || header->code != TTN_NEEDTEXTA) return FALSE;
    // The text lives until the next request: the control copies it at once.
    static CString s_text;
    auto* display = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    // The text is looked up by the cursor position, not by the tool id in the notification, so the
    // rules of OnToolHitTest decide it.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    s_text.Empty();
    if (OnToolHitTest(point, &tool) != -1 && tool.lpszText != nullptr && tool.lpszText != LPSTR_TEXTCALLBACKA)
        s_text = tool.lpszText;
    // The hit test's text was copied to s_text above, so the heap block can go; the callback
    // marker is no heap pointer and must not reach free.
    if (tool.lpszText != LPSTR_TEXTCALLBACKA) std::free(tool.lpszText);
    display->lpszText = const_cast<LPSTR>(s_text.GetString());
    display->hinst = nullptr;
    m_pToolTip->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(KTGetGlobalUtils().GetRegularFont(GetSafeHwnd()).GetSafeHandle()), FALSE);
    result = 0;
    return TRUE;
}

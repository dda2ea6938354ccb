// Toolbar tooltips: the tool under the mouse and its text, from the owning
// frame, the button or the command's string, with the shortcut appended.
#include <afx.h>

#include <cstdlib>
#include <cstring>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarFrameHooks.h"

BOOL CKTToolBar::s_showTooltips = TRUE;
BOOL CKTToolBar::s_showShortcutKeys = TRUE;

namespace {

bool IsRealCommand(UINT command)
{
    return command != 0 && command != UINT(-1);
}

CString WithoutMnemonics(CString text)
{
    KTGetGlobalUtils().RemoveMnemonicAmpersands(text, TRUE);
    return text;
}

}  // namespace

BOOL CKTToolBar::GetButtonTooltipText(const CKTToolbarButton& button, CString& text) const
{
    const auto hook = ToolbarFrameHooks().buttonTooltip;
    return hook != nullptr && hook(button, text);
}

BOOL CKTToolBar::ForwardToParentFrame(UINT command, CString& description) const
{
    description.Empty();
    CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    if (!IsRealCommand(command) || frame == nullptr) return FALSE;
    frame->GetMessageString(command, description);
    return !description.IsEmpty();
}

BOOL CKTToolBar::GetTooltipTexts(const CKTToolbarButton& button, CString& text, CString& description) const
{
    text.Empty();
    description.Empty();
    if (!GetButtonTooltipText(button, text)) {
        if (!IsRealCommand(button.m_nID) || (button.IsUserImage() && !button.m_strText.IsEmpty()))
            text = WithoutMnemonics(button.m_strText);
        else
            text = WithoutMnemonics(CKTToolbarButton::CommandTip(button.m_nID));
    }
    if (text.IsEmpty()) return FALSE;
    CString shortcut;
    if (s_showShortcutKeys && IsRealCommand(button.m_nID) && DelegateToButton(button, shortcut) && !shortcut.IsEmpty())
        text += " (" + shortcut + ")";
    ForwardToParentFrame(button.m_nID, description);
    return TRUE;
}

INT_PTR CKTToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    if (!s_showTooltips) return -1;
    const INT_PTR child = CKTBaseToolBar::OnToolHitTest(point, info);
    if (child != -1) return child;
    for (POSITION at = m_buttons.GetHeadPosition(); at != nullptr;) {
        const auto* button = static_cast<const CKTToolbarButton*>(m_buttons.GetNext(at));
        if (button->IsSeparator() || button->m_bHiddenByLayout || !button->Rect().PtInRect(point)) continue;
        if (button->IsDroppedDown()) return -1;
        CString text, description;
        if (!GetTooltipTexts(*button, text, description)) return -1;
        const UINT command = button->m_nID == UINT(-1) ? 0 : button->m_nID;
        if (info != nullptr) {
            info->hwnd = GetSafeHwnd();
            info->uId = command;
            info->rect = button->Rect();
            info->lpszText = static_cast<LPSTR>(std::malloc(size_t(text.GetLength()) + 1));
            if (info->lpszText != nullptr) std::memcpy(info->lpszText, text.GetString(), size_t(text.GetLength()) + 1);
        }
        return INT_PTR(command);
    }
    return -1;
}

/*
 * Ties the suggestion list to its edit window: a chosen entry is written back as the edit's text,
 * a highlighted one is reported through the owning element, and the list's destruction is
 * announced to the edit.
 */
#include "toolkit/ribbon/elements/KTRibbonEditDropDownList.h"

#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

CKTRibbonEditDropDownList::CKTRibbonEditDropDownList(CKTRibbonEditCtrl& edit, CFont* font)
    : CKTDropDownList(&edit), m_edit(edit), m_pFont(font)
{
}

HFONT CKTRibbonEditDropDownList::GetItemFont() const
{
    return m_pFont != nullptr ? static_cast<HFONT>(m_pFont->GetSafeHandle()) : nullptr;
}

void CKTRibbonEditDropDownList::OnChooseItem(UINT command)
{
    CKTDropDownList::OnChooseItem(command);
    CString text;
    GetItemText(CommandToIndex(int(command)), text);
    if (m_edit.GetSafeHwnd() == nullptr) return;
    // Set internally so the new text is not taken for typing; the End key then moves the caret
    // behind it.
    m_edit.SetTextInternally(text);
    m_edit.SendMessage(WM_KEYDOWN, VK_END);
}

void CKTRibbonEditDropDownList::ForwardNotification(int index) { m_edit.GetOwnerRibbonEdit().NotifyParent(index); }

LRESULT CKTRibbonEditDropDownList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) m_edit.OnAutoCompleteListGone(this);
    return CKTDropDownList::WindowProc(message, wParam, lParam);
}

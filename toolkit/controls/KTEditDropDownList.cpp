/*
 * Ties the drop-down list to its edit: a chosen entry is copied into the edit, the items use the
 * edit's font, and the entries can be compared with new suggestions.
 */
#include "toolkit/controls/KTEditDropDownList.h"

#include "toolkit/controls/KTEdit.h"

IMPLEMENT_DYNAMIC(CKTEditDropDownList, CKTDropDownList)

CKTEditDropDownList::CKTEditDropDownList(CKTEdit* edit) : CKTDropDownList(edit), m_pEdit(edit) {}

void CKTEditDropDownList::OnChooseItem(UINT command)
{
    CKTDropDownList::OnChooseItem(command);
    if (m_pEdit == nullptr || m_pEdit->GetSafeHwnd() == nullptr) return;
    CString text;
    GetItemText(CommandToIndex(int(command)), text);
    m_pEdit->SetTextFromList(text);
}

HFONT CKTEditDropDownList::GetItemFont() const
{
    if (m_pEdit == nullptr || m_pEdit->GetSafeHwnd() == nullptr) return nullptr;
    return reinterpret_cast<HFONT>(m_pEdit->SendMessage(WM_GETFONT));
}

BOOL CKTEditDropDownList::HasSameEntries(const CStringList& suggestions) const
{
    // Equal counts keep the index within the list below; two empty lists count as the same.
    // GetNext moves the position on, so it must run once per round.
    if (int(suggestions.GetCount()) != GetCount()) return FALSE;
    int index = 0;
    for (POSITION pos = suggestions.GetHeadPosition(); pos != nullptr; ++index) {
        CString text;
        GetItemText(index, text);
        if (text.CompareNoCase(suggestions.GetNext(pos)) != 0) return FALSE;
    }
    return TRUE;
}

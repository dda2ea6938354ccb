// The themed edit's calculator mode: its settings, which typed characters
// a number may take, and the notices after an action changed the text.
#include "toolkit/controls/KTEdit.h"

BOOL CKTEdit::IsValidCalculatorChar(UINT character)
{
    if (character < 0x20 || character == 0x7F) return TRUE;  // control keys pass
    if (character >= '0' && character <= '9') return TRUE;
    CString text;
    GetWindowText(text);
    // One decimal sign in all, of either kind: with "1.5" in the edit, both '.' and ',' are
    // refused.
    if (character == '.' || character == ',') return text.Find('.') < 0 && text.Find(',') < 0;
    if (character == '-') {
        int start = 0, end = 0;
        GetSel(start, end);
        // A minus may replace the whole text or go in front of it. With "12" and the caret at 0 it
        // is taken and gives "-12"; with the caret at 1 it is refused.
        if (text.IsEmpty() || (start == 0 && end == text.GetLength())) return TRUE;
        return text.Find('-') < 0 && start == 0;
    }
    return FALSE;
}

void CKTEdit::OnAfterUpdate()
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr || GetSafeHwnd() == nullptr) return;
    // Posted rather than sent, so the owner's handlers run after the caller has finished with the
    // edit.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), LPARAM(GetSafeHwnd()));
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_UPDATE), LPARAM(GetSafeHwnd()));
}

void CKTEdit::EnableCalculatorButton(const CStringList* extraTexts, const CList<UINT, UINT>* extraCommands,
                                    LPCSTR displayFormat)
{
    m_nBrowseMode = BrowseMode_Calculator;
    // Both lists are replaced on each call, so a null list leaves its side empty, while a null
    // format keeps the earlier one.
    m_lstCalcAdditionalCommands.RemoveAll();
    if (extraTexts != nullptr) m_lstCalcAdditionalCommands.AddTail(extraTexts);
    m_lstCalcExtCommands.RemoveAll();
    if (extraCommands != nullptr) m_lstCalcExtCommands.AddTail(extraCommands);
    if (displayFormat != nullptr) m_strCalcDisplayFormat = displayFormat;
    LoadBuiltInImages();
    OnChangeLayout();
}

// The themed edit's suggestion list: the owner answers suggestions for the
// typed text; the list opens, narrows, keeps itself while the entries stay
// the same and closes when nothing is suggested, on focus loss and on
// cancel.
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTEditDropDownList.h"
#include "toolkit/core/KTGlobalUtils.h"

CKTEditDropDownList* CKTEdit::GetSuggestionList() const
{
    if (m_pSuggestionList == nullptr || m_hSuggestionList == nullptr || !::IsWindow(m_hSuggestionList) ||
        CWnd::FromHandlePermanent(m_hSuggestionList) != m_pSuggestionList) {
        return nullptr;
    }
    return static_cast<CKTEditDropDownList*>(m_pSuggestionList);
}

BOOL CKTEdit::GetAutoCompleteSuggestions(const CString& text, CStringList& suggestions)
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    owner->SendMessage(VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST, WPARAM(GetDlgCtrlID()), LPARAM(&suggestions));
    return !suggestions.IsEmpty();
}

BOOL CKTEdit::AllowsSuggestions() const
{
    return m_nBrowseMode == BrowseMode_None || m_nBrowseMode == BrowseMode_Default ||
           (m_nBrowseMode == BrowseMode_PopupDialog && !m_bWholeControlIsButton);
}

void CKTEdit::CloseAutoCompleteList(BOOL takeSelection)
{
    CKTEditDropDownList* list = GetSuggestionList();
    m_pSuggestionList = nullptr;
    m_hSuggestionList = nullptr;
    if (list == nullptr) return;
    if (takeSelection) {
        const int selected = list->GetCurSel();
        if (selected >= 0) {
            CString text;
            list->GetItemText(selected, text);
            SetTextFromList(text);
        }
    }
    list->DestroyWindow();  // the popup deletes itself
}

void CKTEdit::ShowAutoCompleteList(const CStringList& suggestions)
{
    CloseAutoCompleteList(FALSE);
    auto* list = new CKTEditDropDownList(this);
    for (POSITION pos = suggestions.GetHeadPosition(); pos != nullptr;) list->AddString(suggestions.GetNext(pos));
    list->m_iMaxHeight = 15 * globalUtils.GetTextHeight(GetSafeHwnd(), TRUE);
    CRect window;
    GetWindowRect(window);
    const CPoint at((GetExStyle() & WS_EX_RTLREADING) ? window.right : window.left, window.bottom);
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (!list->ShowForOwner(at, owner)) {
        delete list;
        return;
    }
    m_pSuggestionList = list;
    m_hSuggestionList = list->GetSafeHwnd();
}

void CKTEdit::UpdateSuggestions(BOOL force)
{
    if (!AllowsSuggestions() || m_bSettingTextFromList || GetSafeHwnd() == nullptr) return;
    CString text;
    GetWindowText(text);
    if (text.IsEmpty() || (GetStyle() & ES_MULTILINE)) {
        CloseAutoCompleteList(FALSE);
        return;
    }
    CStringList suggestions;
    if (!GetAutoCompleteSuggestions(text, suggestions)) {
        CloseAutoCompleteList(FALSE);
        return;
    }
    CKTEditDropDownList* list = GetSuggestionList();
    if (!force && list != nullptr && list->HasSameEntries(suggestions)) return;
    ShowAutoCompleteList(suggestions);
}

void CKTEdit::SetTextFromList(const CString& text)
{
    if (GetSafeHwnd() == nullptr) return;
    m_bSettingTextFromList = TRUE;
    SetWindowText(text);
    SendMessage(WM_KEYDOWN, VK_END, 0);
    m_bSettingTextFromList = FALSE;
}

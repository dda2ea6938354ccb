// The themed edit's suggestion list and inline completion: the owner
// answers suggestions for the typed text; the list opens, narrows (the typed
// text marked in its entries), keeps itself while the entries stay the same,
// can be made taller or shorter by its gripper and closes when nothing is
// suggested, on focus loss and on cancel. An attached completer (a combo box)
// completes a typed text with the rest selected.
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTEditDropDownList.h"
#include "toolkit/core/KTGlobalUtils.h"

// The popup deletes itself, so the stored pointer may outlive its object. It is therefore only
// compared, never followed, until its handle is known to be a window that still maps to this very
// object; the map check also catches a handle reused for another window.
CKTEditDropDownList* CKTEdit::GetSuggestionList() const
{
    if (m_pSuggestionList == nullptr || m_hSuggestionList == nullptr || !::IsWindow(m_hSuggestionList) ||
        CWnd::FromHandlePermanent(m_hSuggestionList) != m_pSuggestionList) {
        return nullptr;
    }
    return static_cast<CKTEditDropDownList*>(m_pSuggestionList);
}

// The owner fills the list during the SendMessage call, which is why a local list can be passed.
// The message's result is ignored: what counts is whether anything was added.
BOOL CKTEdit::GetAutoCompleteSuggestions(const CString& text, CStringList& suggestions)
{
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    owner->SendMessage(VIVI_EDIT_ON_FILL_AUTOCOMPLETE_LIST, WPARAM(GetDlgCtrlID()), LPARAM(&suggestions));
    return !suggestions.IsEmpty();
}

BOOL CKTEdit::AllowsSuggestions() const
{
    // With a popup-dialog button, suggestions need a part of the control that is not button.
    return m_nBrowseMode == BrowseMode_None || m_nBrowseMode == BrowseMode_Default ||
           (m_nBrowseMode == BrowseMode_PopupDialog && !m_bWholeControlIsButton);
}

void CKTEdit::CloseAutoCompleteList(BOOL takeSelection)
{
    CKTEditDropDownList* list = GetSuggestionList();
    // The members are cleared before the text is set and the window destroyed, so that a call
    // coming back in the meantime finds no open list.
    m_pSuggestionList = nullptr;
    m_hSuggestionList = nullptr;
    if (list == nullptr) return;
    if (takeSelection) {
        // The selected entry must be read while the list's window still exists.
        const int selected = list->GetCurSel();
        if (selected >= 0) {
            CString text;
            list->GetItemText(selected, text);
            SetTextFromList(text);
        }
    }
    list->DestroyWindow();  // the popup deletes itself
}

void CKTEdit::SetHighlightColors(COLORREF background, COLORREF text)
{
    m_clrHighlightBackground = background;
    m_clrHighlightText = text;
}

// The trimmed text is marked as one piece: "new york" is a single entry, not two words. An empty
// text passes an empty array, and with neither colour set the list is left alone.
void CKTEdit::UpdateListHighlight(CKTDropDownList* list) const
{
    if (list == nullptr || (m_clrHighlightBackground == COLORREF(-1) && m_clrHighlightText == COLORREF(-1))) return;
    CString text;
    GetWindowText(text);
    text.Trim();
    CStringArray words;
    if (!text.IsEmpty()) words.Add(text);
    list->SetHighlightedWords(words, m_clrHighlightBackground, m_clrHighlightText);
}

void CKTEdit::HandleTextChange()
{
    // The typing flag goes first: the completed text changes the text again.
    const BOOL typed = m_bTyping;
    m_bTyping = FALSE;
    auto* completer = dynamic_cast<CKTComboBox*>(m_pInlineCompleter);
    if (typed && completer != nullptr && completer->GetSafeHwnd() != nullptr && !m_bSettingTextFromList) {
        CString text, completed;
        GetWindowText(text);
        if (!text.IsEmpty() && completer->SelectItemByPrefix(text, completed) >= 0 && GetSafeHwnd() != nullptr) {
            m_bSettingTextFromList = TRUE;
            SetWindowText(completed);
            m_bSettingTextFromList = FALSE;
            // Selects the added part, so that further typing overwrites it: for a typed "Ber"
            // completed to "Berlin", the selection starts at 3 and covers "lin".
            SetSel(text.GetLength(), -1);
        }
    }
    // A text change raised by the completion itself is turned away by m_bSettingTextFromList, so
    // the suggestions are asked for here, with the completed text in the control.
    UpdateSuggestions(FALSE);
}

void CKTEdit::ShowAutoCompleteList(const CStringList& suggestions)
{
    CloseAutoCompleteList(FALSE);
    auto* list = new CKTEditDropDownList(this);
    UpdateListHighlight(list);
    for (POSITION pos = suggestions.GetHeadPosition(); pos != nullptr;) list->AddString(suggestions.GetNext(pos));
    const int textHeight = globalUtils.GetTextHeight(GetSafeHwnd(), TRUE);
    // At most fifteen rows: a text height of 16 gives 240, and the gripper's lower limit below is
    // then 32.
    list->m_iMaxHeight = 15 * textHeight;
    CRect window;
    GetWindowRect(window);
    const CPoint at((GetExStyle() & WS_EX_RTLREADING) ? window.right : window.left, window.bottom);
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (!list->ShowForOwner(at, owner)) {
        // A list that could not be shown is still owned here and has to be deleted. Once shown, it
        // deletes itself when its window is destroyed.
        delete list;
        return;
    }
    // Pointer and handle are recorded together and only after success, since GetSuggestionList
    // needs both to vouch for the object.
    m_pSuggestionList = list;
    m_hSuggestionList = list->GetSafeHwnd();
    // Taller or shorter by its gripper, never below two rows of text.
    if (list->GetMenuBar()->GetSafeHwnd() != nullptr) {
        list->SetVerticalResizable(2 * textHeight);
        list->RecalcLayout();
        list->RecalcScrollLayout(TRUE);
        list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

// Ends in one of three ways: the list is closed, the open one is kept with its marking refreshed,
// or a new one takes its place. force skips the comparison and rebuilds the list even for the same
// entries.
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
    if (!force && list != nullptr && list->HasSameEntries(suggestions)) {
        UpdateListHighlight(list);
        // The same test as in UpdateListHighlight: without a highlight colour nothing in the kept
        // list has changed, so it is not redrawn.
        if (m_clrHighlightBackground != COLORREF(-1) || m_clrHighlightText != COLORREF(-1))
            list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    ShowAutoCompleteList(suggestions);
}

// The flag stays up through both the text change and the End key, so neither completes the text
// nor reopens the list. The key moves the caret behind the new text.
void CKTEdit::SetTextFromList(const CString& text)
{
    if (GetSafeHwnd() == nullptr) return;
    m_bSettingTextFromList = TRUE;
    SetWindowText(text);
    SendMessage(WM_KEYDOWN, VK_END, 0);
    m_bSettingTextFromList = FALSE;
}

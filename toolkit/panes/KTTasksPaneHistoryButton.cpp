/*
 * Keeps a drop-down of page names on a toolbar button and turns the position chosen in it into a
 * jump through the pane's history. SetNames replaces the name list and the menu together, and
 * OnMenuItemChosen goes by an item's position because the items all carry the button's own command
 * id.
 */
#include "toolkit/panes/KTTasksPaneHistoryButton.h"

#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

IMPLEMENT_SERIAL(CKTTasksPaneHistoryButton, CKTToolbarMenuButton, 1)

CKTTasksPaneHistoryButton::CKTTasksPaneHistoryButton(UINT command, int image, LPCSTR text, CKTTasksPane* pane)
    : CKTToolbarMenuButton(command, nullptr, image, text), m_pPane(pane)
{
    m_bDrawDownArrow = TRUE;
    m_pWndMessage = pane;  // its items update against the pane
}

void CKTTasksPaneHistoryButton::SetNames(const CStringList& names)
{
    // The old list is emptied before the new names are read, so the argument must not be the
    // button's own list.
    m_names.RemoveAll();
    HMENU menu = ::CreatePopupMenu();
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) {
        const CString& name = names.GetNext(at);
        m_names.AddTail(name);
        ::AppendMenuA(menu, MF_STRING, m_nID, name);
    }
    CreateFromMenu(menu);
    ::DestroyMenu(menu);
}

BOOL CKTTasksPaneHistoryButton::OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item)
{
    if (m_pPane == nullptr || bar == nullptr || item == nullptr) return FALSE;
    const int index = bar->ButtonToIndex(item);
    if (index < 0) return FALSE;
    // The third name has index 2 and means 3 steps, passed as -3 when this is the Back button.
    const int steps = index + 1;
    m_pPane->GoInHistory(m_nID == CKTTasksPane::kBackCommand ? -steps : steps);
    return TRUE;
}

void CKTTasksPaneHistoryButton::OnAfterCreatePopupMenu() { EnableAllItems(m_pPopupMenu); }

void CKTTasksPaneHistoryButton::EnableAllItems(CKTPopupMenu* popup)
{
    CKTPopupMenuBar* bar = popup != nullptr ? popup->GetMenuBar() : nullptr;
    if (bar == nullptr) return;
    for (int index = 0; index < bar->GetCount(); ++index)
        bar->SetButtonStyle(index, bar->GetButtonStyle(index) & ~kDisabled);
}

void CKTTasksPaneHistoryButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    const auto* source = dynamic_cast<const CKTTasksPaneHistoryButton*>(&other);
    // A source of another button class supplies just the base fields; the pane and names here stay
    // as they were.
    if (source == nullptr) return;
    m_pPane = source->m_pPane;
    m_names.RemoveAll();
    m_names.AddTail(const_cast<CStringList*>(&source->m_names));
}

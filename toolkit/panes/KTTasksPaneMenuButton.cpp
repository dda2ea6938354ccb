/*
 * Rebuilds the pages menu just before it drops down, so the items match the pane's pages at that
 * moment. A choice goes back to the pane as a position, not a command. Without a pane the button
 * opens the menu it already has, and choices are refused.
 */
#include "toolkit/panes/KTTasksPaneMenuButton.h"

#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTTasksPaneHistoryButton.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

IMPLEMENT_SERIAL(CKTTasksPaneMenuButton, CKTToolbarMenuButton, 1)

CKTTasksPaneMenuButton::CKTTasksPaneMenuButton(HMENU menu, CKTTasksPane* pane)
    : CKTToolbarMenuButton(0, menu, -1), m_pPane(pane)
{
    m_bText = TRUE;
    m_bImage = FALSE;
    m_bDrawDownArrow = TRUE;
    m_pWndMessage = pane;  // its items update against the pane
}

BOOL CKTTasksPaneMenuButton::OpenPopupMenu(CWnd* window)
{
    if (m_pPane != nullptr) {
        HMENU menu = m_pPane->BuildPagesMenu(CKTTasksPane::kPagesCommand, TRUE);
        CreateFromMenu(menu);
        ::DestroyMenu(menu);
    }
    return CKTToolbarMenuButton::OpenPopupMenu(window);
}

BOOL CKTTasksPaneMenuButton::OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item)
{
    if (m_pPane == nullptr || bar == nullptr || item == nullptr) return FALSE;
    // The items share one command ID, so only the position tells which page was meant.
    const int index = bar->ButtonToIndex(item);
    if (index < 0) return FALSE;
    m_pPane->SetActivePage(index);
    return TRUE;
}

void CKTTasksPaneMenuButton::OnAfterCreatePopupMenu() { CKTTasksPaneHistoryButton::EnableAllItems(m_pPopupMenu); }

void CKTTasksPaneMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    // A source of another type leaves m_pPane unchanged.
    if (const auto* source = dynamic_cast<const CKTTasksPaneMenuButton*>(&other)) m_pPane = source->m_pPane;
}

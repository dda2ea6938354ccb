/*
 * Updates the popup's items right after the base class has opened it, so that the menu shows the
 * state the toolbar's owner reports.
 */
#include "toolkit/dialogs/file/KTFileDialogViewStyleMenuButton.h"

#include "toolkit/dialogs/file/KTFileDialogExplorerToolBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"

IMPLEMENT_SERIAL(CKTFileDialogViewStyleMenuButton, CKTToolbarMenuButton, 1)

CKTFileDialogViewStyleMenuButton::CKTFileDialogViewStyleMenuButton(UINT command, HMENU menu)
    : CKTToolbarMenuButton(command, menu, 0)  // the view's image: the pane sets it to the current view's
{
}

BOOL CKTFileDialogViewStyleMenuButton::OpenPopupMenu(CWnd* window)
{
    if (!CKTToolbarMenuButton::OpenPopupMenu(window)) return FALSE;
    auto* bar = dynamic_cast<CKTFileDialogExplorerToolBar*>(m_pWndParent);
    CKTPopupMenu* popup = GetPopupMenu();
    // The popup is open by now, so a missing toolbar, popup or menu bar still answers TRUE; only
    // the update is skipped.
    if (bar == nullptr || popup == nullptr || popup->GetMenuBar() == nullptr) return TRUE;
    CWnd* owner = bar->GetOwner() != nullptr ? bar->GetOwner() : bar->GetParent();
    if (owner != nullptr) popup->GetMenuBar()->UpdateButtonsCmdUI(owner, FALSE);
    return TRUE;
}

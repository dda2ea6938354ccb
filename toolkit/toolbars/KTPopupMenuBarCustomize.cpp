// A popup menu while the bars are customised: the look of a row (text only,
// or image and text, for every menu that shows its command) and what may be
// dropped into the popup.
#include "platform/afxwin/CMenu.h"
#include "platform/user/Input.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

using namespace KTButtonMenu;

// A row that runs a command (not a sub-menu, not a separator).
BOOL IsCommandRow(const CKTToolbarButton* button)
{
    return button != nullptr && !button->IsSeparator() && button->m_nID != 0 &&
           button->m_nID != CKTToolbarButton::kSubMenuCommand;
}

}  // namespace

BOOL CKTPopupMenuBar::PrepareButtonContextMenu(CKTToolbarButton* button, CMenu* menu)
{
    if (!KTToolBarClass::IsCustomizeMode()) return FALSE;
    CKTToolBar::PrepareButtonContextMenu(button, menu);
    if (!IsCommandRow(button) || menu == nullptr) return TRUE;
    menu->EnableMenuItem(kImage, MF_BYCOMMAND | MF_GRAYED);
    menu->EnableMenuItem(kText, MF_BYCOMMAND | MF_ENABLED);
    menu->EnableMenuItem(kImageAndText, MF_BYCOMMAND | MF_ENABLED);
    if (TheCommandManager()->IsMenuItemWithoutImage(button->m_nID)) {
        menu->CheckMenuItem(kText, MF_BYCOMMAND | MF_CHECKED);
        menu->CheckMenuItem(kImageAndText, MF_BYCOMMAND | MF_UNCHECKED);
    }
    return TRUE;
}

BOOL CKTPopupMenuBar::OnButtonMenuCommand(UINT command)
{
    if ((command == kText || command == kImageAndText) && IsCommandRow(GetButton(m_iSelected))) {
        if (command == kText)
            OnTextOnly();
        else
            OnImageAndText();
        return TRUE;
    }
    return CKTToolBar::OnButtonMenuCommand(command);
}

void CKTPopupMenuBar::OnTextOnly()
{
    CKTToolbarButton* row = GetButton(m_iSelected);
    if (row == nullptr) return;
    TheCommandManager()->EnableMenuItemImage(row->m_nID, FALSE);
    RecalcLayout();
}

void CKTPopupMenuBar::OnImageAndText()
{
    CKTToolbarButton* row = GetButton(m_iSelected);
    if (row == nullptr) return;
    const int image = row->IsUserImage() ? row->GetImage() : CommandImageIndex(row->m_nID, FALSE);
    // Without an image of its own the user is asked for one first.
    if (image < 0 && (!EditButtonAppearance(*row) || row->GetImage() < 0)) return;
    TheCommandManager()->EnableMenuItemImage(row->m_nID, TRUE, row->IsUserImage() ? row->GetImage() : -1);
    RecalcLayout();
}

BOOL CKTPopupMenuBar::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    const CKTPopupMenu* popup = GetPopupMenu();
    const CKTToolbarMenuButton* opener = popup != nullptr ? popup->GetParentButton() : nullptr;
    const auto* openerBar = opener != nullptr ? dynamic_cast<const CKTToolBar*>(opener->m_pWndParent) : nullptr;
    const BOOL copying = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (KTToolBarClass::IsCustomizeMode() && openerBar != nullptr && openerBar->DragButton() == opener && !copying) {
        OnDragLeave();
        return FALSE;
    }
    return CKTToolBar::OnDrop(data, effect, point);
}

BOOL CKTPopupMenuBar::OnParentContextMenu(CPoint point)
{
    const CKTPopupMenu* popup = GetPopupMenu();
    CKTToolBar* opener = popup != nullptr ? popup->GetParentToolBar() : nullptr;
    // A click is offered to the opener; the menu key belongs to the menu that has the keys.
    const bool click = point != CPoint(-1, -1);
    if (click && opener != nullptr && opener != this && ::IsWindow(opener->GetSafeHwnd()) &&
        opener->OnParentContextMenu(point))
        return TRUE;
    return CKTToolBar::OnParentContextMenu(point);
}

/*
 * The popup knows its search box only as its parent ribbon element, so cutting that link in the
 * destructor is what separates the two.
 */
#include "toolkit/ribbon/elements/KTCommandsMenu.h"

#include "platform/mfc/List.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"

IMPLEMENT_DYNAMIC(CKTCommandsMenu, CKTRibbonPanelMenu)

CKTCommandsMenu::CKTCommandsMenu(CKTRibbonBar* ribbon, const CKTRibbonElementArray& results)
    : CKTRibbonPanelMenu(ribbon, results)
{
}

CKTCommandsMenu::~CKTCommandsMenu()
{
    // A popup that goes before its window did still holds its box.
    if (CKTRibbonCommandsComboBox* box = GetSearchBox()) {
        SetParentRibbonElement(nullptr);
        // A box that already points to another popup keeps it.
        if (box->GetPopupMenu() == this) box->SetDroppedDownMenu(nullptr);
        box->ClearFoundCommands();
    }
    // The words are static, shared by the popup menus, so they are cleared even without a box.
    CKTPopupMenu::SetHighlightWords(CStringList());
}

CKTRibbonCommandsComboBox* CKTCommandsMenu::GetSearchBox() const
{
    return dynamic_cast<CKTRibbonCommandsComboBox*>(GetParentRibbonElement());
}

BOOL CKTCommandsMenu::IsOwnerEditing() const
{
    const CKTRibbonCommandsComboBox* box = GetSearchBox();
    return box != nullptr && box->IsEditing();
}

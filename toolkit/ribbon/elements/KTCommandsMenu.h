// The results popup of the ribbon's command search box: a ribbon panel menu
// over copies of the commands found, opened below the box. The box keeps
// the keyboard; its arrows, Escape and Enter reach the popup. When the
// popup goes, the box lets go of its results and the popup menus stop
// highlighting the searched words.
#pragma once

#include "toolkit/ribbon/KTRibbonPanelMenu.h"

class CKTRibbonCommandsComboBox;

class CKTCommandsMenu : public CKTRibbonPanelMenu {
    DECLARE_DYNAMIC(CKTCommandsMenu)
public:
    CKTCommandsMenu(CKTRibbonBar* ribbon, const CKTRibbonElementArray& results);
    ~CKTCommandsMenu() override;

    // The search box that opened the popup; null once it let go.
    CKTRibbonCommandsComboBox* GetSearchBox() const;
    // The search box is being edited (its edit window has the focus): it keeps the keys.
    BOOL IsOwnerEditing() const override;
};

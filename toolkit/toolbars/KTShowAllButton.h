// The chevron row at the bottom of a menu that hides rarely used commands:
// clicking it, or resting on it for twice the sub-menu delay (while the
// menus are set to show everything after a delay), expands the menu to all
// its commands.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTShowAllButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTShowAllButton)
public:
    // Resting on it counts as resting on a sub-menu item.
    CKTShowAllButton() { m_bMenuOnly = TRUE; }

    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    BOOL OnClickInMenu() override;
    // The delay has passed: the menu expands (no popup of its own).
    BOOL OpenPopupMenu(CWnd* window = nullptr) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // "Expand (<the key text of Ctrl+Down>)".
    BOOL OnGetCustomToolTipText(CString& text) const override;
    // The look's chevron over the button's background, filled while it is
    // highlighted or pressed.
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal, BOOL customizing,
               BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons) override;

private:
    void ExpandMenu();
};

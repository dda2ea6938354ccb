// The icon at the left end of the menu bar that stands for a maximised MDI
// child's system menu: its popup mirrors that menu's items and states, and
// a double click closes the child unless its close item is unavailable.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CMDIChildWnd;

class CKTToolbarSystemMenuButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CKTToolbarSystemMenuButton)
public:
    CKTToolbarSystemMenuButton() = default;
    CKTToolbarSystemMenuButton(HMENU systemMenu, HICON icon);

    void CopyFrom(const CKTToolbarButton& other) override;
    // Only the handle is remembered; the items are read when the popup opens.
    void CreateFromMenu(HMENU menu) override;
    // The system menu's items with their checked, disabled and greyed states.
    HMENU CreateMenu() const override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // The icon at the left edge, centred from top to bottom, at the small
    // icon size or the menu-bar button size, whichever is smaller; the menu
    // button's painting without an icon.
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    // The chosen system commands go to the MDI frame's active child.
    void OnAfterCreatePopupMenu() override;
    void OnDblClk(CWnd* window) override;

    HMENU GetSystemMenu() const { return m_systemMenu; }
    HICON GetIcon() const { return m_icon; }

private:
    // The active child of the MDI frame the bar belongs to, or null.
    CMDIChildWnd* ActiveChild() const;

    HICON m_icon = nullptr;       // not owned
    HMENU m_systemMenu = nullptr; // not owned
};

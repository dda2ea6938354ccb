// The chevron at the end of a toolbar: a button that opens the bar's
// customise menu and lists the buttons the bar had no room for. The popup
// remembers, when it is built, which command each of its items stands for,
// so a re-layout of the bar while it is open changes nothing it runs.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/toolbars/KTToolbarMenuButton.h"

class CKTToolBar;

class CCustomizeButton : public CKTToolbarMenuButton {
    DECLARE_SERIAL(CCustomizeButton)
public:
    CCustomizeButton() = default;
    CCustomizeButton(UINT command, LPCSTR text);
    ~CCustomizeButton() override;

    void CopyFrom(const CKTToolbarButton& other) override;
    BOOL CanBeStored() const override { return FALSE; }
    BOOL HasBorder() const override { return FALSE; }
    BOOL IsEditable() const override { return FALSE; }
    // Across the bar, the bar's thickness; along it, the look's margin on
    // both sides of a glyph (twice as large with large icons). Collapsed, on
    // a floating bar or in no bar's dock: 0 x 0.
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    // The state fill, the customise glyph (below, or left on a vertical
    // bar) and the hidden-buttons glyph (above, or right), each in half the
    // button when both show; white on a light text colour. Nothing in a menu.
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;

    // The popup: the hidden buttons (no leading, trailing or doubled
    // separators), then the customise command, or with quick customisation
    // an "Add or Remove Buttons" sub-menu: one entry per visible bar of the
    // dock row that shows a chevron (a placeholder for the frame to fill,
    // command 1 with the bar's id as text), then the customise command;
    // when the bar has a partner docked on the same side, an item before it
    // shows the two on one row or on two. None while customising.
    HMENU CreateMenu() const override;
    CKTPopupMenu* CreatePopupMenu() override;
    BOOL IsRecentlyUsedFilterAllowed() const override { return FALSE; }
    // An item that stands for a hidden button runs that button's command.
    BOOL OnMenuItemChosen(CKTPopupMenuBar* bar, const CKTToolbarButton* item) override;

    UINT GetCustomizeCommand() const { return m_customizeCommand; }
    void SetCustomizeCommand(UINT command) { m_customizeCommand = command; }
    // The buttons the layout hid (not owned).
    CObList& HiddenButtons() { return m_hiddenButtons; }
    // Set when the bar shows the chevron with quick customisation.
    void SetQuickCustomize(BOOL on) { m_bQuickCustomize = on; }
    BOOL IsQuickCustomize() const { return m_bQuickCustomize; }
    BOOL m_bSuppressed = FALSE;  // collapsed: neither a customise command nor a hidden button
    // The popup ends at the button's right edge (not on a right-to-left bar).
    BOOL m_bRightAlignedPopup = TRUE;
    CSize m_extraSize{0, 0};     // room added by the layout

private:
    CKTToolBar* Toolbar() const;
    static CSize GlyphSizeForBar();
    HMENU CreateAddOrRemoveMenu() const;
    // The popup's items: a locked bar's rows show the bar's own images; with
    // rowToggle a toggle of the bar and its partner between one row and two
    // goes before the add-or-remove item.
    void FillPopupBar(CKTPopupMenuBar& items, CKTToolBar& toolbar, BOOL rowToggle) const;

    UINT m_customizeCommand = 0;
    BOOL m_bQuickCustomize = FALSE;
    CObList m_hiddenButtons;
    // The command of each popup item made from a hidden button (0 for a
    // separator), recorded when the popup was built.
    mutable std::vector<UINT> m_popupCommands;
    mutable std::vector<int> m_popupImages;  // the hidden buttons' images, -1 for a separator
};

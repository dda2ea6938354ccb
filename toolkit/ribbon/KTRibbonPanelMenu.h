// A ribbon popup: a popup menu window around one CKTRibbonPanelMenuBar that
// shows a ribbon button's sub-items or a copy of a panel. It knows the
// element that opened it, which shows itself dropped down until the popup
// goes, and closes together with the popups of its chain when a command ran
// in one of them.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/toolbars/KTPopupMenu.h"

class CKTRibbonPanelMenu : public CKTPopupMenu {
    DECLARE_DYNAMIC(CKTRibbonPanelMenu)
public:
    // Copies of the elements (a button's sub-items: menu mode 0).
    CKTRibbonPanelMenu(CKTRibbonBar* ribbon, const CKTRibbonElementArray& elements, int menuMode = 0,
                       BOOL copyTooltipAsText = FALSE, BOOL simplified = FALSE);
    // A copy of the panel.
    explicit CKTRibbonPanelMenu(CKTRibbonPanel* panel);
    // The whole ribbon (auto-hide): the ribbon's content moves onto the popup.
    explicit CKTRibbonPanelMenu(CKTRibbonBar* ribbon);
    // A copy of the category at the size (a minimised ribbon's tab).
    CKTRibbonPanelMenu(CKTRibbonCategory* category, CSize size);
    // A gallery's drop-down with copies of the items.
    CKTRibbonPanelMenu(CKTRibbonPaletteButton* gallery, const CKTRibbonElementArray& items);
    ~CKTRibbonPanelMenu() override;

    CKTRibbonPanelMenuBar& GetPanelMenuBar() { return m_wndRibbonBar; }
    // The element that opened the popup: dropped down while it lives.
    void SetParentRibbonElement(CKTBaseRibbonElement* element) { m_pParentElement = element; }
    CKTBaseRibbonElement* GetParentRibbonElement() const { return m_pParentElement; }
    // The panel menu whose element opened this one; null for none.
    CKTRibbonPanelMenu* GetParentPanelMenu() const;
    // A command ran in one of this popup's sub-menus: it closes with it.
    void SetCommandRanInSubMenu() { m_bCommandRanInSubMenu = TRUE; }
    BOOL ClosesWithSubMenu() const override;
    // A popup opened by a ribbon element casts its shadow from a window of its own.
    BOOL UsesShadowWindow() const override;
    // The popup shows the whole ribbon.
    BOOL IsRibbonPopupMenu() const { return m_wndRibbonBar.IsRibbonPopupBar(); }
    // The whole ribbon's popup has no border of its own.
    int GetBorderSize() const override;
    // The panel's menu layout tells whether rows lie below the bar.
    BOOL IsScrollDnAvailable() const override;
    // The elements' command update through the ribbon's command UI, against
    // the frame: check and radio marks, enabled states and texts.
    void UpdateCommandUI() override;
    // The mouse over this popup while one of its sub-menus is the open
    // popup stays with this popup: it moves the highlight, closes or keeps
    // the sub-menu, and chooses items.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The highlight of a menu-mode panel moved to the element at index (-1: none).
    virtual void OnHighlightedIndexChanged(int) {}
    // A menu item on this popup that has no image of its own: the ribbon
    // bar draws the image of the element with the item's command; FALSE
    // without a ribbon bar or such an element.
    BOOL OnDrawMenuImage(CDC* dc, const CKTToolbarMenuButton& button, const CRect& rect);

protected:
    void OnDestroy();
    // The bar's keys first (its panel or category); the others as any popup menu's.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    // Category and whole-ribbon popups open without the menu animation.
    void OpenWithoutAnimation();

    CKTRibbonPanelMenuBar m_wndRibbonBar;
    CKTBaseRibbonElement* m_pParentElement = nullptr;  // not owned
    BOOL m_bCommandRanInSubMenu = FALSE;
};

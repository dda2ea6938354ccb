// A frame's menu as a toolbar row of menu buttons, each opening its popup
// menu. The keyboard walks its items; it can stay hidden until the user
// activates it from the keyboard.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolBar.h"

class CKTMenuPage;
class CKTToolbarMenuButton;
class CMultiDocTemplate;

class CKTMenuBar : public CKTToolBar {
    DECLARE_SERIAL(CKTMenuBar)
public:
    CKTMenuBar();
    ~CKTMenuBar() override;

    // Shows the menu (the bar keeps its own copy of the items; the handle
    // stays the caller's). A handle that is no menu changes nothing.
    virtual BOOL CreateFromMenu(HMENU menu, BOOL isDefault = FALSE, BOOL force = FALSE);
    HMENU GetMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    UINT GetDefaultMenuResId() const { return m_uiDefaultMenuResId; }
    // The customisation sheet's menu page while it is open (null: none); a
    // menu the frame shows is reported to it.
    void SetMenuPage(CKTMenuPage* page) { m_pMenuPage = page; }
    CKTMenuPage* GetMenuPage() const { return m_pMenuPage; }
    // The text of the first item with the command, searched depth first.
    static BOOL FindMenuItemText(HMENU menu, UINT command, CString& text);
    // Where a floating bar whose buttons wrap into rows opens the button's
    // popup: 3 (right) for a button that ends a row, 4 (left) for the first
    // button of a row, 2 (up) for a later button of the first row, 1 (down)
    // for a later button of another row; -1 for a button not on the bar, a
    // docked bar or one without wrapped rows.
    int GetRowPosition(const CKTToolbarButton* button) const;

    // ---- a maximised MDI child's caption buttons ----
    // Shows the child's system-menu icon first and its minimise, restore and
    // close buttons at the end of the bar, or takes them off. A child
    // without a system menu adds nothing. Unchanged state: nothing.
    virtual void SetWindowButtons(BOOL show, CWnd* child = nullptr, BOOL relayout = TRUE);
    // Puts the buttons back for the MDI frame's active child after the bar's
    // buttons were replaced.
    virtual void RestoreWindowButtons(BOOL redraw = TRUE);
    BOOL AreWindowButtonsShown() const { return m_bWindowButtons; }
    // The number of caption buttons shown (the icon not counted).
    int GetWindowButtonCount() const { return m_nWindowButtons; }
    // A caption button sends its command to the active MDI child (a beep
    // without an MDI frame); the bar takes every caption button's click.
    BOOL HandleButtonClick(CKTToolbarButton& button) override;
    // Whether the open menu lies against the top edge of the button it
    // dropped from (a menu that opened upwards beside no known direction).
    BOOL IsPopupAdjoiningTop() const;
    // The toolbar's layout, then the caption buttons packed against the end
    // of the bar, one pixel apart, left of (above) the chevron.
    void LayoutButtons() override;

    // ---- keyboard ----
    // The key as the bar takes it while it is active; TRUE when used up.
    virtual BOOL TranslateMenuKey(UINT key);
    // The bar becomes active from the keyboard: its first item is hot.
    void ActivateByKeyboard();
    // No item is hot and an on-demand bar hides again.
    void Deactivate() override;
    // Moves to the next (step 1) or previous (-1) menu and opens it when
    // one was open.
    void MoveToMenu(int step, BOOL open);
    // Opens the hot item's menu with its first item hot.
    BOOL OpenHotMenu();
    int GetHot() const { return m_iHighlighted; }
    // The item whose popup is open, or null.
    CKTToolbarMenuButton* OpenItem() const;

    // ---- shown on demand ----
    void SetShownOnDemand(BOOL on);
    BOOL IsShownOnDemand() const { return m_bShownOnDemand; }
    // An on-demand bar shown by the keyboard hides once no popup is open.
    void EndKeyboardActivation();

    // ---- state per menu ----
    // The bar's buttons are kept per menu in the menu hash, so switching
    // back to a customised menu shows it as the user left it. The state is
    // stored once per menu: the templates' shared menus under their
    // resource ids (while all templates are on), the default menu under 0.
    BOOL RestoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    BOOL StoreState(LPCSTR profile, int index = -1, UINT uid = UINT(-1)) override;
    void SetAllTemplates(BOOL on) { m_bAllTemplates = on; }
    // The default menu's resource id, told to the parent when its stored
    // state cannot be used.
    void SetDefaultMenuResId(UINT id) { m_uiDefaultMenuResId = id; }
    // The bar's original items from the menu resource, while the workspace
    // keeps customised bars in step with changed resources: a menu's stored
    // state loads only while its stored original items still match them.
    // FALSE (and no original items) otherwise or without the resource.
    virtual BOOL LoadOriginalItems(UINT menuResourceId);
    // ---- menus as their resources give them ----
    // Every frame menu afresh: the templates' shared menus and the default
    // menu are loaded again (the old handles leave the hash and are
    // destroyed), their frames take the new menus, and the menu the frame
    // shows now comes back; the chevron stays. TRUE.
    BOOL RestoreOriginalState() override;
    BOOL CanBeRestored() const override { return TRUE; }
    // Its buttons show the menu's texts whatever the toolbars' label option.
    BOOL AcceptsTextLabelsOption() const override { return FALSE; }
    // Menu items take no extra border from the look.
    BOOL AddsThemePadding() const override { return FALSE; }
    // Loads the template's menu (null: the default menu) again and shows it
    // fresh; the template's frames, or the frames whose default menu it
    // was, take the new one. The window to notify (may be null) hears
    // REVODUVEVE_RESETMENU with the resource id (a non-zero answer relays
    // the bar out) before the new buttons are kept in the hash. Gives back
    // the old handle, still alive, for DiscardMenu; null when there is no
    // resource to load (nothing changes).
    HMENU ReloadMenu(CMultiDocTemplate* documentTemplate, CWnd* notify);
    // A replaced menu leaves the hash and is destroyed.
    static void DiscardMenu(HMENU menu);
    // Hook after the default menu was loaded again; does nothing.
    virtual void OnDefaultMenuReloaded(HMENU menu);
    // Set: the destructor forgets the shown menu's kept buttons.
    BOOL m_bForgetMenuOnDestroy = FALSE;

    BOOL PreTranslateMessage(MSG* message) override;
    // No tooltip over a menu; other buttons have the toolbar's.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
    // The bars menu lists the frame's own bars, never its menu.
    BOOL AllowsListingInBarsMenu() const override { return FALSE; }
    // The toolbar's hot button; while a popup is open the show-all timer
    // starts again, otherwise the show-all request ends.
    void SetHotButton(int index) override;

    // The toolkit-wide switches popup menus consult: menus hide rarely used
    // commands (on at start), and a request to show every command (off).
    static void SetRecentlyUsedMenus(BOOL on);
    static void SetShowAllCommands(BOOL on);

    // While a menu of the bar is open and filtered, resting on its item this
    // long shows all its commands.
    static constexpr UINT kShowAllTimer = 1, kShowAllDelay = 5000;

protected:
    // A double click on a menu shows all its commands once the usage counts
    // say enough about the rarely used ones.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMenuDoubleClick(CPoint point);
    void OnSetFocus(CWnd* previous);
    void OnTimer(UINT_PTR id);
    void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

    // The next real item from index by step, wrapping at the ends; -1 for none.
    int NextItem(int index, int step) const;
    void SetHotIndex(int index);

    HMENU m_hMenu = nullptr;         // not owned
    // Caption buttons: shown, how many, the count before the last removal,
    // the child's system menu they stand for (not owned).
    BOOL m_bWindowButtons = FALSE;
    int m_nWindowButtons = 0, m_nSavedWindowButtons = 0;
    HMENU m_hChildSystemMenu = nullptr;
    // Inserts the icon and the caption buttons for the child; the number of
    // caption buttons, 0 when the child shows no system menu.
    int InsertWindowButtons(CWnd* child);
    // Takes the icon and the caption buttons off the bar.
    void RemoveWindowButtons();
    BOOL HasWindowButtonsOnBar() const;
    HMENU m_hDefaultMenu = nullptr;  // not owned
    CKTMenuPage* m_pMenuPage = nullptr;  // not owned
    BOOL m_bShownOnDemand = FALSE;
    BOOL m_bShownByKeyboard = FALSE;
    BOOL m_bAllTemplates = TRUE;
    UINT m_uiDefaultMenuResId = 0;

private:
    // The menu the frame shows now: the active child's, else the default.
    HMENU FrameMenuNow() const;
    // Shows the menu's kept buttons (the menu itself when none are kept)
    // without keeping the buttons on the bar for any menu first.
    void ShowFromHash(HMENU menu);
    // The chevron's copy goes back at the end of the bar (deleted when the
    // bar has one).
    void PutChevronBack(CKTToolbarButton* chevron);
    // Tells the menu page which frame menu shows now.
    void ReportMenuToPage(HMENU menu);
    // The menu's buttons from its stored state, or the menu shown fresh (the
    // parent hears REVODUVEVE_RESETMENU with the menu's id); kept in the hash.
    void RestoreMenuState(HMENU menu, LPCSTR profile, int index, UINT stateId, UINT resourceId);
    // The id the parent hears when a menu shows fresh: the resource id; for
    // the default menu without one, 0xFFFE0000 when the parent answers a
    // help hit test, else 0.
    UINT ResetMenuId(UINT stateId, UINT resourceId) const;
    // Runs the step for every template's shared menu (while all templates
    // are on) and then the default menu, with the id its state goes under
    // and its resource id.
    template <class Step>
    void ForEachStoredMenu(Step step) const;
};

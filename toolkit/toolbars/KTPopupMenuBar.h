// The bar inside every popup menu window: a toolbar in menu mode that shows
// the menu's items one per row (image column, text, shortcut), with
// separators, column breaks, a maximum and a minimum width and a scroll
// offset, or as a grid of images in palette mode. It turns menu handles into
// its items and back.
// Thread contract: user-interface thread only.
#pragma once

#include <map>
#include <vector>

#include "toolkit/toolbars/KTToolBar.h"

class CKTPopupMenu;
class CKTToolbarMenuButton;

class COleDataObject;

class CKTPopupMenuBar : public CKTToolBar {
    DECLARE_SERIAL(CKTPopupMenuBar)
public:
    CKTPopupMenuBar();

    // ---- items ----
    // Rebuilds the items from the menu; FALSE for a handle that is no menu.
    // Without showAll, rarely used commands are left out while the menus
    // hide them (their mnemonics still run them).
    virtual BOOL ImportFromMenu(HMENU menu, BOOL showAll = TRUE);
    // A new popup menu handle of the items (the caller owns it).
    virtual HMENU ExportToMenu() const;
    // The original items of the bar from the first sub-menu of a menu
    // resource, when the workspace keeps stored bars in step with their
    // resources; TRUE when built.
    BOOL BuildOriginalItems(UINT menuResourceId);
    UINT GetDefaultCommand() const { return m_uiDefaultMenuCmdId; }
    // A palette lays its images out in rows, as a horizontal bar does; menu
    // rows are the bar's own layout.
    BOOL IsHorizontal() const override { return m_bPaletteMode || CKTToolBar::IsHorizontal(); }
    // Menu rows read across, whichever way the bar lays them out.
    BOOL DrawsTextAcross() const override { return TRUE; }
    void SetDefaultCommand(UINT command) { m_uiDefaultMenuCmdId = command; }
    // FALSE once an import hid a permitted command.
    BOOL AreAllCommandsShown() const { return m_bAreAllCommandsShown; }
    // The command a hidden item's mnemonic (upper case) runs; 0 for none.
    UINT HiddenItemCommand(char mnemonic) const;

    // ---- measuring and layout ----
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    // While the bars are customised a changed row also resizes the popup.
    void RecalcLayout() override;
    virtual CSize CalcSize();
    void LayoutButtons() override;
    void DrawSeparator(CDC* dc, const CRect& rect, BOOL horizontal) override;
    // Repaints only what a style change shows: a menu item's check mark
    // redraws its image area, a change of the check-box kind nothing.
    void SetButtonStyle(int index, UINT style) override;
    // Shades each run of rarely used items that an expanded personalised
    // menu shows (the look's image-column mark), under the items.
    void DrawRarelyUsedBands(CDC* dc);
    virtual CSize GetEmptyMenuSize() const;
    virtual CSize GetItemImageSize() const;
    virtual BOOL HasGutter() const { return !m_bNoGutter; }
    // The larger of the button height and the text row height.
    virtual int GetRowHeight() const;
    // The image column's width (0 without one).
    int GutterWidth() const;
    // The looks draw the image column over the bar's whole height.
    BOOL IsGutterFullHeight() const override { return m_bFullHeightGutter; }
    // The looks fill the bar with the window colour instead of the bar face.
    BOOL IsFilledWithWindowColor() const override { return m_bWindowColorFill; }
    // The separator row's height: 8 scaled.
    int ScaledGap() const;
    // The right edge of each measured column, the last one the bar's width.
    const std::vector<int>& ColumnEdges() const { return m_columnEdges; }
    // Forgets the measured columns: the next layout spans the bar's width.
    void ClearColumnEdges() { m_columnEdges.clear(); }
    // Whether the last measure found the item within the maximum width.
    BOOL IsItemFitting(const CKTToolbarButton* item) const;

    // ---- while the menu is open ----
    static constexpr UINT kOpenTimer = 1, kCloseTimer = 2;
    // The user's menu delay ("MenuShowDelay": 500 when missing, at most
    // 5000), read once per process.
    static int SubMenuDelay();
    // Reads the delay again when next asked (for a changed setting).
    static void ForgetSubMenuDelay();
    // The index of the item whose command last ran; -1 when its menu went away.
    static int LastChosenIndex() { return s_lastChosenIndex; }
    // The command a modal tracker's popup chose (0: none yet).
    static UINT& TrackedCommand();

    virtual BOOL ProcessKey(UINT key);
    // The status bar's prompt for the row's command; a drop-down list shows the idle prompt.
    void ShowCommandMessage(UINT command) override;
    // Makes the item hot (-1: none), closing or scheduling sub-menus.
    virtual void SetHot(int index);
    int GetHot() const { return m_iHighlighted; }
    void ScheduleSubMenu(CKTToolbarMenuButton* button, int factor = 1);
    void CloseStaleSubMenu();
    void CancelPendingClose();
    // Runs the item the user chose; FALSE when it cannot be chosen.
    virtual BOOL OnSendCommand(const CKTToolbarButton* button);
    // Sends the command (0: none) where it belongs and closes the chain.
    void ExecuteCommand(UINT command, const CKTToolbarButton* button);
    void SetInCommand(BOOL on) { m_bInCommand = on; }
    BOOL IsInCommand() const { return m_bInCommand; }
    CKTToolbarMenuButton* PendingOpen() const { return m_pDelayedPopupMenuButton; }
    CKTToolbarMenuButton* PendingClose() const { return m_pDelayedClosePopupMenuButton; }
    // The item at the client point; -1 for none or a separator.
    int HitTest(CPoint point) const;

    // A command's description comes from the toolbar the menu chain opened
    // from, else the active in-place frame, else the popup's frame; command 0
    // and the reserved ids -120 .. -1 have none.
    BOOL ForwardToParentFrame(UINT command, CString& description) const override;

    // The popup menu window that holds the bar, or null.
    CKTPopupMenu* GetPopupMenu() const;
    // None while tracking (the choice is handed back); the popup when it
    // sends to a message window of its own; else the toolbar's rule, with
    // the holding frame as the last resort.
    CWnd* GetCommandTarget() const override;

    // ---- dropping a button while the bars are customised ----
    // The index a button dropped at the client point goes before (the item
    // count below the last item, 0 on an empty bar) and the marker showing
    // it, 6 pixels high on the nearer edge; -1 in palette mode.
    int FindDropIndex(CPoint point, CRect& marker) const override;
    // An I-beam lying on its side across the marker.
    static void DrawDropMarker(CDC* dc, const CRect& marker);
    // The menu item for dragged data: a menu button as it is, any other
    // button as a menu item of its command, image and text; null for data
    // that holds no button or a button without text.
    static CKTToolbarButton* CreateMenuItemFromData(COleDataObject& data);
    CKTToolbarButton* CreateDroppedButton(COleDataObject& data) override { return CreateMenuItemFromData(data); }
    // The button that opened this popup may not be moved into it (it would
    // take the popup with it): only a copy, with Ctrl held, is dropped.
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    // A command row of the menu offers "Text" and "Image and Text", checked
    // as the menus show the command; the image-only look is greyed.
    BOOL PrepareButtonContextMenu(CKTToolbarButton* button, CMenu* menu) override;
    // The toolbar that opened the popup answers first.
    BOOL OnParentContextMenu(CPoint point) override;

    // ---- command UI and accessibility ----
    // Only outside track mode and while visible: against the command target
    // when it is a frame, else the top-level frame; items without a handler
    // are disabled as that frame disables its menu items.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The bar itself: a list (in list mode) or a toolbar, named after the
    // button that opened its popup ("List" or "Popup" without one), '&'
    // removed and spaces as '_'; its parent is the popup's client.
    CString AccessibleBarName() const;
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    static constexpr LONG kListRole = 47, kBarRole = 22, kBarState = 256;
    // The first item of the given kind with the command.
    int CommandToIndex(UINT command) const;

    // Settings the popup gives its bar.
    BOOL m_bNoGutter = FALSE;
    BOOL m_bFullHeightGutter = FALSE;  // the image column reaches the top and bottom edges
    BOOL m_bWindowColorFill = FALSE;   // filled with the window colour
    int m_iOffset = 0;        // rows scrolled off the top
    int m_iMaxWidth = -1;     // -1: none
    int m_iMinWidth = -1;     // -1: none
    BOOL m_bPaletteMode = FALSE;
    int m_nPaletteRows = 1;
    BOOL m_bListMode = FALSE;
    int m_nPageSize = 0;      // rows per PageUp or PageDown in list mode
    BOOL m_bTrackMode = FALSE;
    int m_nExtraBorder = 0;   // around the rows, on every side
    BOOL m_bLayoutLocked = FALSE;

    // Rows draw their images from this toolbar's own sets (a toolbar that
    // keeps its own image sizes) while its window exists; null: the menu's.
    void SetImagesSource(CKTToolBar* toolbar);
    CKTToolBar* ImagesSource() const;
    CKTToolBarImages* OverrideButtonImages(const CKTToolbarButton& button, CKTToolBarImages* chosen) override;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFillBackground(CDC* dc) override;
    BOOL OnButtonMenuCommand(UINT command) override;
    // The selected row's command shows in menus without image (text only) or with one.
    void OnTextOnly();
    void OnImageAndText();
    DECLARE_MESSAGE_MAP()

    // The text row height of the bar's font; measured while a pass runs.
    int TextRowHeight() const;
    // Palette mode: images in a grid of m_nPaletteRows rows.
    CSize CalcPaletteSize();
    void LayoutPalette();

    // The item the keys move to from index by step (wrapping unless in list mode); -1 for none.
    int NextSelectable(int index, int step, BOOL wrap) const;
    void MoveHot(int index, BOOL notify);
    // The menu item whose sub-menu is open, or null.
    CKTToolbarMenuButton* OpenItem() const;
    // Closes the item's sub-menu and gives the activation back to this popup.
    void CloseSubMenuOf(CKTToolbarMenuButton* item);
    BOOL ProcessMnemonic(UINT key);
    // Forwards a mouse message outside the bar to the bar of the chain under it.
    BOOL ForwardToChain(UINT message, UINT flags, CPoint point);
    void ShowIdlePrompt();

    UINT m_uiDefaultMenuCmdId = 0;
    CKTToolbarMenuButton* m_pDelayedPopupMenuButton = nullptr;
    CKTToolbarMenuButton* m_pDelayedClosePopupMenuButton = nullptr;
    BOOL m_bInCancelClose = FALSE;
    BOOL m_bFirstClick = TRUE;   // no press in this bar yet
    BOOL m_bFirstMove = TRUE;
    BOOL m_bPressMayAct = TRUE;
    BOOL m_bInCommand = FALSE;
    CPoint m_ptCursorAtCreation{-1, -1};
    static int s_lastChosenIndex;
    BOOL m_bAreAllCommandsShown = TRUE;
    std::map<char, UINT> m_hiddenMnemonics;
    std::vector<int> m_columnEdges;
    std::map<const CKTToolbarButton*, BOOL> m_fitting;
    int m_iTextRowHeight = -1;
    int m_iSeparatorLeft = -1, m_iSeparatorRight = -1;

    CKTToolBar* m_pImagesSource = nullptr;  // not owned; checked by its window
    HWND m_hwndImagesSource = nullptr;
};

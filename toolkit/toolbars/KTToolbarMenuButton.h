// The toolbar button that carries a menu: an item of the menu bar, an item
// of a popup menu (painted as a menu row), a drop-down button on a toolbar
// or a split button that runs its own command and opens its menu from a
// separate arrow part. It owns its menu as a list of child buttons, turns
// them into a menu handle when it opens its popup, and archives them with
// the bar's state. In a flat look the split line between its parts is
// offered to the button first (none of the toolkit's buttons draws it).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/themes/KTMenuButtonLookQueries.h"
#include "toolkit/toolbars/KTToolbarButton.h"

class CKTPopupMenu;
class CKTPopupMenuBar;

class CKTToolbarMenuButton : public CKTToolbarButton, public CKTMenuButtonLookQueries {
    DECLARE_SERIAL(CKTToolbarMenuButton)
public:
    // The palette fields are archived from this stored-state version on,
    // except by exactly kNoPaletteVersion.
    static constexpr int kPaletteFieldsVersion = 0x60520;
    static constexpr int kNoPaletteVersion = 0x70000;
    // Where a popup lies relative to its button.
    enum DropDirection { kDropNone = 0, kDropDown = 1, kDropUp = 2, kDropRight = 3, kDropLeft = 4 };

    CKTToolbarMenuButton();
    // A null text is an empty one; the items come from the menu (none for null).
    CKTToolbarMenuButton(UINT command, HMENU menu, int image, LPCSTR text = nullptr, BOOL userImage = FALSE);
    ~CKTToolbarMenuButton() override;

    // ---- the menu ----
    // Rebuilds the items from the menu: one item of this button's kind per
    // position, sub-menus recursively, with break, disabled, checked, radio
    // and default flags. A handle that is no menu leaves no items.
    virtual void CreateFromMenu(HMENU menu);
    // The items as a new popup menu handle (the caller owns it); null for a
    // plain command without items, or when appending failed.
    HMENU CreateMenu() const override;
    const CObList& GetCommands() const { return m_listCommands; }
    // Takes ownership of the button and appends it.
    void AddItem(CKTToolbarButton* item) { m_listCommands.AddTail(item); }
    void RemoveAllItems();

    // ---- the popup ----
    // Opens the popup next to the button in the window (the button's parent
    // when null); FALSE when one is open, there is no menu or the window
    // could not be created.
    virtual BOOL OpenPopupMenu(CWnd* window = nullptr);
    virtual CKTPopupMenu* CreatePopupMenu();
    virtual void OnAfterCreatePopupMenu() {}
    virtual BOOL IsEmptyMenuAllowed() const { return FALSE; }
    virtual BOOL CanJoinPopupBorder() const { return TRUE; }
    virtual BOOL OnClickInMenu() { return FALSE; }
    // An item of this button's popup was chosen; TRUE when the button ran it.
    virtual BOOL OnMenuItemChosen(CKTPopupMenuBar* /*bar*/, const CKTToolbarButton* /*item*/) { return FALSE; }
    virtual BOOL IsPopupBusy() const { return FALSE; }
    virtual BOOL HasSeparateArrow() const { return FALSE; }
    // An item with a command of its own that still opens a popup (a colour
    // or date picker): Right opens it as it opens a sub-menu.
    virtual BOOL OpensPopup() const { return FALSE; }
    virtual BOOL IsRecentlyUsedFilterAllowed() const { return TRUE; }
    // Its sub-menu may open level with it where the look aligns sub-menus.
    virtual BOOL AlignsSubMenuWithItem() const { return TRUE; }
    virtual BOOL IsTearOffMenu() const { return m_uiTearOffBarID != 0; }
    // Torn-off bars are never registered here: the id is only stored.
    virtual void SetTearOffId(UINT id) { m_uiTearOffBarID = id; }
    UINT GetTearOffId() const { return m_uiTearOffBarID; }
    CKTPopupMenu* GetPopupMenu() const { return m_pPopupMenu; }
    // The popup tells its button that it is gone.
    void OnPopupGone();
    // Where the last popup was opened, in screen coordinates, and towards which side.
    CPoint LastPopupPoint() const { return m_ptLastPopup; }
    int LastPopupDirection() const { return m_iLastDirection; }
    // The popup menu bar this button is an item of, or null.
    CKTPopupMenuBar* GetParentPopupBar() const;

    // ---- what the base button does, the menu way ----
    void SerializeButton(CArchive& archive) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    BOOL CompareWith(const CKTToolbarButton& other) const override;
    BOOL HasOnlyUnpermittedItems() const override;
    void OnAttachToParent(CWnd* parent) override;
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    BOOL OnClickImmediate(CWnd* window) override { return OnClick(window, FALSE); }
    void OnCancelMode() override;
    BOOL IsDroppedDown() const override { return m_pPopupMenu != nullptr; }
    BOOL CloseDropDown() override;
    void UpdateOwnerMenus() override;
    // The button's own image and every item's.
    void ResetImageToDefault() override;
    void SetRadio() override;
    BOOL HasBorder() const override { return FALSE; }
    BOOL HasBadge() const override;
    // The base badge, at least as wide as the row is high and as the badge
    // column its popup bar lines badges up in.
    CSize GetBadgeSize() const override;
    // The full-height strip of the badge's width at the button's right end.
    CRect GetBadgeRect() const override;
    // A menu item to accessibility: role menu item, checked and unavailable
    // by style, "Execute" in a menu and "Open" elsewhere.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
    BOOL MatchSearchWords(const CStringList& words, const CString& prefix, CKTSearchResults& results,
                          int limit) const override;
    BOOL AddSearchResult(int limit, const CString& prefix, CKTSearchResults& results) const override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;

    // ---- menu rows ----
    // The item as a menu row: image column (image, check mark or glyph),
    // label, shortcut and sub-menu arrow. noFill paints without state fills.
    virtual void PaintMenuItem(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL customizing,
                               BOOL highlighted, BOOL grayDisabledButtons, BOOL noFill = FALSE);
    // The image column of the row.
    CRect GetImageColumnRect() const;
    // The menu glyph an item without an image shows for a window command
    // (minimise, maximise, close, restore) on this system; -1 for others.
    static int WindowCommandGlyph(UINT command);
    // Draws the icon centred at the small icon size of the window's DPI, or
    // at the rectangle's size when the rectangle is smaller.
    void DrawIconInRect(CDC* dc, const CRect& rect, HICON icon) const;
    // What the popup menu bar lays its image column out with: 3 (scaled)
    // plus half the menu image width, and the menu arrow glyph's width.
    static void GetImageColumnMetrics(CWnd* window, int& imageOffset, int& arrowWidth);

    // The menu button's data.
    BOOL m_bDrawDownArrow = FALSE;   // arrow next to the label
    BOOL m_bMenuMode = FALSE;        // an item of a popup menu bar
    BOOL m_bDefault = FALSE;         // its menu's default item
    BOOL m_bClickedOnMenu = FALSE;   // the last click of a split button hit its arrow
    BOOL m_bKeepHighlightOff = FALSE;
    BOOL m_bMenuOnly = FALSE;
    BOOL m_bIsRadio = FALSE;
    CWnd* m_pWndMessage = nullptr;   // not owned; null inherits
    BOOL m_bMenuPaletteMode = FALSE;
    int m_nPaletteRows = 1;
    BOOL m_bDropDown = FALSE;
    BOOL m_bOpenRight = FALSE;
    BOOL m_bAddRemoveItem = FALSE;   // the "add or remove buttons" item of a customise menu
    CRect m_rectArrow{0, 0, 0, 0};
    CRect m_rectButton{0, 0, 0, 0};  // the split arrow area of a menu row
    int m_nRightReserve = 0;
    int m_nBadgeColumnWidth = 0;     // set by the popup bar: its widest badge

protected:
    // The part of the constructor a re-created item runs too.
    void Init(UINT command, int image, LPCSTR text, BOOL userImage);
    // A new item of this button's kind.
    CKTToolbarMenuButton* NewItem() const;
    // What a picker button (calendar, colour) does on attaching: its text
    // in a menu bar, menu mode and text in a popup menu bar, the drop-down
    // arrow everywhere.
    void AttachAsPicker(CWnd* parent);
    // The customisation list's row with the command hidden for the duration.
    int PaintInListWithoutCommand(CDC* dc, const CRect& rect, BOOL selected);
    // Whether the cursor, in the window's client coordinates, hits the arrow part.
    BOOL IsCursorOnArrow(CWnd* window) const;
    void InvalidateHighlight();

    CObList m_listCommands;                // owned
    CKTPopupMenu* m_pPopupMenu = nullptr;  // not owned: the popup deletes itself
    UINT m_uiTearOffBarID = 0;
    CPoint m_ptLastPopup{0, 0};
    int m_iLastDirection = kDropNone;
};

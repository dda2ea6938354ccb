// The ribbon's push button and the base of most other elements: images from
// its category, group or its own icons, the three sizes with their margins,
// the label under a large image split over two lines, the split into a
// command part and a menu part, and its owned sub-items.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTFrameWnd;
class CKTMDIFrameWnd;

class CKTRibbonButton : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonButton)
public:
    // Kinds of the copy made for the quick access toolbar.
    enum QATKind { kQATButton = 0, kQATCheckBox = 1, kQATRadioButton = 2, kQATSwitch = 3 };

    CKTRibbonButton();
    // The form the application uses: (id, label, small index, large index, FALSE, 1, FALSE).
    CKTRibbonButton(UINT id, LPCSTR text, int smallImageIndex = -1, int largeImageIndex = -1,
                    BOOL alwaysShowDescription = FALSE, int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);
    // Icons: a small icon without a large one has only the small image.
    CKTRibbonButton(UINT id, LPCSTR text, HICON largeIcon, BOOL alwaysShowDescription, HICON smallIcon,
                    BOOL ownsIcons, BOOL iconHasAlpha, int simplifiedStyle, BOOL hiddenInNormalMode,
                    HICON simplifiedIcon);
    // One icon, taken as the small image only.
    CKTRibbonButton(UINT id, HICON icon, LPCSTR text, BOOL ownsIcons = FALSE, BOOL iconHasAlpha = FALSE,
                    int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonButton() override;

    // ---- the parts the looks read ----
    // The menu part; empty for a plain button.
    const CRect& GetMenuRect() const { return m_rectMenu; }
    const CRect& GetCommandRect() const { return m_rectCommand; }
    // The menu part lies below the command part (a large split button).
    BOOL IsMenuOnBottom() const { return m_bMenuOnBottom; }
    // The highlight lies on the menu part.
    BOOL IsMenuAreaHighlighted() const { return m_bMenuAreaHighlighted; }
    BOOL IsCommandAreaHighlighted() const { return m_bCommandAreaHighlighted; }
    // The label is written in the text colour that reads on the look's
    // accent (a button placed on an accent-coloured area).
    BOOL IsAccentText() const { return m_bAccentText; }
    void SetAccentText(BOOL on) { m_bAccentText = on; }
    // The highlighted part of a split button, else the whole rectangle.
    CRect GetHighlightedPartRect() const;

    // ---- slots the button adds ----
    virtual BOOL IsArrowBelowLayout() const { return FALSE; }
    virtual BOOL IsSelfDrawn() const { return FALSE; }
    virtual BOOL IsCommandPartHighlighted() const { return m_bCommandAreaHighlighted && m_bIsHighlighted; }
    virtual BOOL IsMenuPartHighlighted() const { return m_bMenuAreaHighlighted && m_bIsHighlighted; }
    virtual int GetButtonValue() const { return m_nButtonValue; }
    virtual BOOL IsImageStatic() const { return TRUE; }
    // The image the drawing would take: its size, and whether it is the small one.
    virtual BOOL GetImageToDraw(CSize& size, BOOL& isSmall) const;
    virtual BOOL HasImage(BOOL small) const;
    // The image for a list or menu entry: drawn enabled, as for a menu (a
    // status-bar element on a dark or high-contrast bar keeps its bar look).
    virtual void DrawImageForList(CDC* dc, BOOL small, CRect rect);
    // Whether the popup of the sub-items may show them as plain menu items.
    virtual BOOL AllowsMenuLook() const { return TRUE; }
    virtual int GetTextGap() const;
    virtual void SetMargins(CSize margin) { m_szMargin = margin; }
    // The label under a large image: measures (the size) or draws it.
    virtual CSize DrawBottomText(CDC* dc, BOOL measure);
    // Draws the small or large image into the rectangle; nothing without one.
    void DrawImage(CDC* dc, BOOL small, CRect rect) override;
    void DrawOnList(CDC* dc, const CString& text, int imageWidth, CRect rect) override;
    // The button's row, then (unless its menu came from a resource) its
    // sub-items under it; none for dynamic items and the workspace's command.
    CKTGridRow* AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow) override;
    // The image as an icon of 16 x 16 scaled pixels, kept by the button until
    // its DPI or mode changes; an original's for a copy.
    virtual HICON GetScaledImageIcon();
    // Never for a list or with highlight words; otherwise the owner's setting
    // for the button's area (quick access copy, tab row, caption button,
    // small toolbar mode, status bar), the look deciding where it says 0.
    BOOL GetAlternateImageLook() const override;
    HICON CopyImageIcon(BOOL large) const override;

    // ---- overrides of the element ----
    void SetText(LPCSTR text) override;
    CString GetToolTipText() const override;
    void SetDescription(LPCSTR text) override;
    BOOL IsDroppedDown() const override { return m_bIsDroppedDown || m_pPopupDialogWnd != nullptr; }
    BOOL CanStretch() const override { return HasLargeImage(); }
    BOOL HasLargeImage() const override { return !KTIsEmptySize(GetImageSize(FALSE)); }
    BOOL HasSmallImage() const override { return !KTIsEmptySize(GetImageSize(TRUE)); }
    BOOL HasText() const override { return !m_strText.IsEmpty(); }
    BOOL HasMenu() const override;
    BOOL HasSubItems() const override { return !m_subItems.empty(); }
    CKTBaseRibbonElement* GetDefaultSubItem() const override;
    BOOL IsNotOnQAT() const override { return m_nPlacement == 0; }
    // Forgets the cached sizes (through CleanUpSizes).
    void InvalidateSize() override;
    // Forgets the button's cached text sizes.
    virtual void CleanUpSizes();
    CSize GetImageSize(BOOL small) const override;
    CSize GetRegularSize(CDC* dc) override;
    CSize GetCompactSize(CDC* dc) override;
    CSize GetIntermediateSize(CDC* dc) override;
    void OnCalcTextSize(CDC* dc) override;
    void UpdateAfterLayout(CDC* dc) override;
    void OnDPIChanged(int oldDpi, int newDpi) override;
    BOOL IsHidden() const override;
    BOOL CanBeAddedToQAT() const override;
    BOOL HasCustomizableCommand() const override;
    BOOL ReplaceSubItem(UINT id, CKTBaseRibbonElement* element, BOOL copyAll) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void CopyMissing(const CKTBaseRibbonElement& other) override;
    CKTBaseRibbonElement* CreateCopy() override;
    CKTBaseRibbonElement* CreateQATCopy() override;
    void SetOriginal(CKTBaseRibbonElement* element) override;
    void SetParentCategory(CKTRibbonCategory* category) override;
    void SetParentWnd(CWnd* window) override;
    void SetParentMenuBar(CKTRibbonPanelMenuBar* bar) override;
    void SetPadding(CSize padding) override;
    void SetVisibilityMask(int mask, BOOL recursive = TRUE) override;
    void SetHighlightWords(BOOL on) override;
    void MarkExcludedFromFind() override;
    void SetSimplifiedMode(BOOL on) override;
    void ClosePopupMenu() override;
    BOOL KeepsParentPopupOpen() const override { return m_bDontCloseParentPopup; }
    // Told to every sub-item.
    void NotifyVisualManagerChanged() override;
    // Opens the menu: a kept handle in a popup menu, the sub-items in a
    // ribbon popup (below the button, right-aligned with the menu option or
    // right to left, beside it on a menu-mode panel); hidden sub-items only
    // open nothing. An open foreign popup closes first.
    LRESULT ShowPopupMenu() override;
    // The button, or the first sub-item that finds the element.
    CKTBaseRibbonElement* FindByPointer(const CKTBaseRibbonElement* element) override;
    CKTBaseRibbonElement* FindByID(UINT id) override;
    CKTBaseRibbonElement* FindByIDNotExcluded(UINT id) override;
    CKTBaseRibbonElement* FindByData(DWORD_PTR data) override;
    void CollectAll(CKTRibbonElementArray& out) override;
    void CollectByID(UINT id, CKTRibbonElementArray& out) override;
    void CollectCommandIDs(std::vector<UINT>& out) const override;
    void CollectByText(const CString& text, CKTRibbonElementArray& out) override;
    // None for a button with a popup dialog; a button whose own texts do not
    // match is found through its first matching sub-item (the button is added).
    BOOL CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                           BOOL inDescription, BOOL matchAll) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    // ---- drawing ----
    // The states adjusted for the drawing and restored afterwards; the look
    // fills the background, the image and label follow, then the arrow and the border.
    void OnDraw(CDC* dc) override;
    virtual COLORREF FillBackground(CDC* dc);
    virtual void DrawBorder(CDC* dc);
    virtual void DrawArrowImage(CDC* dc, CRect rect);
    // A badge is the command manager's positive counter (or an owner object) for the id.
    virtual BOOL HasBadge() const;
    // The look's badge size for a counter; for a badge an owner object draws,
    // the size the frame gives (the look's when it gives none); (0, 0) without a badge.
    virtual CSize GetBadgeSize(CDC* dc) const;
    // A counter in the command manager's badge colour, drawn by the look; an
    // owner object's badge drawn by the frame.
    virtual void DrawBadge(CDC* dc, CRect rect);
    // The toolkit frame the element's window sits in; null without one.
    CKTFrameWnd* BadgeFrame() const;

    // ---- input ----
    void OnMouseMove(CPoint point) override;
    // Opens the menu for a press on the menu part (anywhere without parts).
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnDoubleClick(CPoint point) override;
    // Sends the command on the bar; on a popup it is posted and the popup closes.
    virtual void OnClick(CPoint point);
    BOOL DoDefaultAction() override;
    // Posts the command, or opens the menu for the menu's key tip.
    BOOL OnKeyTip(BOOL forMenu) override;
    // Where the key tip shows: by the button's size mode and placement.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;
    // A command part and a menu part: a menu, a default command and a command id.
    BOOL HasParts() const { return !m_rectMenu.IsRectEmpty() && IsCommand(m_nID); }

    // ---- sub-items (owned) ----
    // Appends (index -1) or inserts an owned sub-item: it takes the button's
    // category (else its window), the menu-item look (not for a kept handle
    // nor a large image), the padding and the small toolbar mode.
    void InsertSubItem(CKTBaseRibbonElement* item, int index = -1);
    void AddSubItem(CKTBaseRibbonElement* item, int index = -1) { InsertSubItem(item, index); }
    // Deletes the sub-items; a button with a default command loses its parts.
    void RemoveAllSubItems();
    const std::vector<CKTBaseRibbonElement*>& GetSubItems() const { return m_subItems; }
    CKTBaseRibbonElement* GetFirstSubItem() const override { return m_subItems.empty() ? nullptr : m_subItems.front(); }
    // The two lines of the label under a large image ("" second line on one line).
    void GetLabelLines(CString& first, CString& second) const;
    int GetBreakIndex() const { return m_nBreakIndex; }
    HICON GetLargeIcon() const { return m_hLargeIcon; }
    HICON GetSmallIcon() const { return m_hSmallIcon; }
    BOOL OwnsIcons() const { return m_bOwnsIcons; }
    HMENU GetMenu() const { return m_hMenu; }
    BOOL OwnsMenu() const { return m_bOwnsMenu; }
    // The menu's items become sub-items (nested pop-ups with their own), or
    // with keepAsHandle the handle is kept, not owned. A menu the button
    // owned before is destroyed and forgotten. No default command for the
    // ids 0 and -1 or without a menu.
    void SetMenu(HMENU menu, BOOL defaultCommand = FALSE, BOOL menuOption = FALSE, BOOL keepAsHandle = FALSE);
    // The menu of the resource module: kept and owned with keepAsHandle,
    // otherwise destroyed once its items have become sub-items.
    void SetMenuFromResource(UINT resourceId, BOOL defaultCommand = FALSE, BOOL menuOption = FALSE,
                             BOOL keepAsHandle = FALSE);
    // The element for the menu's item at the position: a separator, or a
    // button with the text before the tab (a pop-up with its sub-items).
    CKTBaseRibbonElement* CreateMenuItemElement(HMENU menu, int position);
    // ---- the popup dialog ----
    // Elements with an edit part give and take their text; nothing here.
    virtual void GetEditText(CString&) const {}
    virtual void SetEditText(LPCSTR) {}
    virtual void OnPopupDialogCreated(CWnd*) {}
    // Opens the button's dialog in a dialog popup under the button (at its
    // left edge, or at its right edge with the second option), or closes it
    // when it is open. FALSE
    // for a button without a dialog template; TRUE otherwise, also when the
    // popup could not be made (the button stays as it was).
    BOOL ShowPopupDialog(CWnd* host);
    // The dialog popup has gone: the button forgets it and is no longer dropped down.
    void OnPopupDialogClosed();
    // Closes an open popup dialog (a posted WM_CLOSE to its frame); with
    // apply a given value becomes the edit text and the command runs.
    void ClosePopupDialog(LPCSTR value, BOOL apply);
    // After a command: with execute it is posted; on a popup the popup
    // closes (posted WM_CLOSE) when something ran, else the button only
    // loses its highlight. A combo box chooses its first item instead.
    virtual void ClosePopupAndExecute(BOOL execute);
    // The choice to keep the popup open after a command, for the sub-items too when recursive.
    void SetDontCloseParentPopup(BOOL value = TRUE, BOOL recursive = FALSE);
    BOOL HasWindowCommands() const { return m_bHasWindowCommands; }
    // The MDI frame's windows after the other sub-items (0xFF00 items, up
    // to nine, the windows-dialog item when the frame asks for it); made
    // each time the menu opens and gone when it closes.
    void RebuildWindowList();
    // The items of the workspace application's dynamic menu in place of its
    // special command (or of the items the last opening made).
    void RebuildWorkspaceMenu();
    static UINT WorkspaceSpecialCommand();
    void RemoveWindowList();
    // One frame's listed children after the sub-items, counting on from listed.
    void AppendWindowItems(CKTMDIFrameWnd& frame, int& listed);
    // A temporary menu item of the window list.
    void AppendWindowListItem(CKTBaseRibbonElement* item);
    void OnDroppedDownMenuClosed() override { RemoveWindowList(); }
    BOOL IsMenuFromResource() const { return m_bMenuFromResource; }

    CSize m_szTextSize{0, 0}, m_szBottomTextSize{0, 0};
    int m_nSmallImageIndex = -1, m_nLargeImageIndex = -1;
    HMENU m_hMenu = nullptr;
    int m_nMenuOption = 0;
    BOOL m_bDefaultCommand = TRUE;
    int m_nArrowGap = 2;
    BOOL m_bOwnsMenu = FALSE, m_bMenuAsHandle = FALSE;
    CSize m_szMargin{3, 3};
    CRect m_rectMenu, m_rectCommand;
    // The description is shown under the label.
    BOOL ShowsDescription() const;
    // The label in bold from the top of the rectangle, the description wrapped under it.
    void DrawLabelAndDescription(CDC* dc, const CString& label, CRect rect);
    // Places the badge at the far edge of the command part (or the button).
    void DrawBadgeInPlace(CDC* dc);
    BOOL m_bMenuOnBottom = FALSE;        // the parts lie above and below each other
    BOOL m_bMenuAreaHighlighted = FALSE;  // the mouse is over the menu part
    BOOL m_bCommandAreaHighlighted = FALSE;
    HICON m_hScaledIcon = nullptr, m_hLargeIcon = nullptr, m_hSmallIcon = nullptr, m_hSimplifiedIcon = nullptr;
    BOOL m_bOwnsIcons = FALSE, m_bIconHasAlpha = FALSE, m_bSmallIconOnly = FALSE;
    int m_nButtonValue = 0;
    BOOL m_bKeepDroppedLook = FALSE;
    BOOL m_bMenuFromResource = FALSE, m_bHasWindowCommands = FALSE;
    int m_nWindowItemCount = 0;
    BOOL m_bHasWorkspaceCommand = FALSE;
    std::vector<int> m_textBreaks;

    // The display states a drawing adjusts, as they were before it.
    struct DrawStates {
        BOOL disabled, highlighted, pressed, droppedDown, menuHot, commandHot;
    };
    DrawStates AdjustStatesForDrawing();
    // On a popup shown as a menu: painted as a toolbar menu item (not on the
    // toolbar, not large, not in the no-mnemonic look).
    BOOL UsesMenuItemLook(CDC* dc) const;
    void DrawAsMenuItem(CDC* dc);
    void RestoreStates(const DrawStates& states);
    void DrawContent(CDC* dc);
    void DrawMissingImage(CDC* dc, CRect rect);
    // Where the drop-down arrow goes; empty without one.
    CRect ArrowRect() const;
    int m_nBreakIndex = -1;
    std::vector<CKTBaseRibbonElement*> m_subItems;
    int m_nQATKind = kQATButton;
    // The dialog shown in a popup: its template's resource id and its class.
    UINT m_nPopupDialogTemplate = 0;
    CRuntimeClass* m_pPopupDialogClass = nullptr;
    CWnd* m_pPopupDialogWnd = nullptr;
    // Option 1 makes the popup resizable, option 2 aligns it with the button's right edge.
    int m_nPopupOption1 = 0, m_nPopupOption2 = 0;
    // The popup that holds the dialog until it has gone, closed posted or not.
    HWND m_hwndPopupDialogFrame = nullptr;
    BOOL m_bDontCloseParentPopup = FALSE, m_bSingleLineText = FALSE, m_bNoPrefixText = FALSE;
    BOOL m_bDrawingForList = FALSE;
    BOOL m_bIsPinned = FALSE;
    BOOL m_bAccentText = FALSE;

protected:
    // The margins every constructor starts with, at the host's DPI.
    virtual CSize InitialMargin() const;
    int GetGroupSpacing() const;
    // Width of the drop-down arrow part for the compact and intermediate sizes.
    int MenuArrowExtra(int marginWidth) const;
    // The large image's size for the label under it.
    CSize BottomImageSize() const;
    void LayoutSplitParts();
    void DestroyOwnedIcons();
    void DestroyOwnedMenu();
    void CommonInit();

private:
    const CKTRibbonButton* OriginalButton() const;
    CString MeasuredLabel() const;
};

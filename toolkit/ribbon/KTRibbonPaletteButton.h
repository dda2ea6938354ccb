// A gallery (palette) of the ribbon: items shown as pictures of an image
// list or drawn by a derived class, inline as a grid with three navigation
// icons (row up, row down, the drop-down) or as a plain button that opens
// the drop-down. The choice is remembered per command id for every gallery
// of the process. Also the answers its drop-down's layout reads: whether it
// has a popup size of its own, icons as wide as the popup, the spacing
// between groups, the icon area's size, in-place showing, whether its
// drop-down resizes only vertically, and whether it is the undo button's list.
#pragma once

#include <map>
#include <vector>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonPaletteIcon;

class CKTRibbonPaletteButton : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonPaletteButton)
public:
    // The last choice per key (the palette command id, else the element id).
    static std::map<UINT, int>& PaletteSelectionMap();
    // The margins around an item's text in menu-list mode, at 96 DPI.
    static constexpr int kTextMarginX = 4, kTextMarginY = 2;

    CKTRibbonPaletteButton();
    // An image gallery: item pictures from a bitmap strip or an SVG list.
    CKTRibbonPaletteButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex, UINT imagesResId,
                           int itemWidth, UINT simplifiedResId = 0, int simplifiedItemWidth = 0,
                           int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);
    // An owner-drawn gallery of items of one size.
    CKTRibbonPaletteButton(UINT id, LPCSTR text, int smallImageIndex, int largeImageIndex, CSize itemSize,
                           int itemCount, BOOL framedItems = TRUE, CSize simplifiedItemSize = CSize(0, 0),
                           int simplifiedStyle = 1, BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonPaletteButton() override;

    // ---- images and items ----
    // Fills the list from the resource (an SVG list first, else a bitmap strip
    // of items of the width); the image count, 0 for a zero id or width.
    int LoadImages(CKTToolBarImages& images, UINT resId, int itemWidth);
    // Owner-drawn galleries only: a named group of the given number of items.
    void AddGroup(LPCSTR name, int itemCount);
    // A command button of the drop-down, above the grid or below it.
    void AddSubItem(CKTBaseRibbonElement* button, int index = -1, BOOL above = FALSE);
    void SetStartColumns(int columns) { m_nInitialColumns = columns; }
    void SetDropDownColumns(int columns) { m_nPopupColumns = columns; }
    void SetItemTexts(const std::vector<CString>& texts) { m_itemStrings = texts; }
    void SetItemKeys(const std::vector<CString>& keys) { m_itemKeys = keys; }
    void AssignItemImages(const CKTToolBarImages& images);
    void SetCheckBoxOptions(BOOL on, int corner = 3, BOOL overImage = TRUE);
    void SetLabelOptions(BOOL on, int position = 2, COLORREF color = COLORREF(-1));
    void SetDropDownOnly(BOOL on) { m_bButtonMode = on; }
    void SetDropDownResize(BOOL on, BOOL verticalOnly = FALSE);
    void SetDrawItemsWhenDisabled(BOOL on) { m_bDrawWhenDisabled = on; }
    void SetPaletteID(UINT id) { m_nPaletteID = id; }
    UINT GetPaletteID() const { return m_nPaletteID; }
    void SetShowSelected(BOOL image, BOOL text) { m_bShowSelectedImage = image, m_bShowSelectedText = text; }
    virtual void SetMenuListMode(BOOL on, BOOL highlightImageOnly = FALSE);
    virtual CKTToolBarImages* GetImages() { return &m_images; }
    virtual CKTToolBarImages* GetSimplifiedImages() { return &m_simplifiedImages; }
    virtual CSize GetItemImageSize() const;
    virtual CSize GetItemSize() const;
    // Forgets the items, groups, texts, images and the remembered choice.
    virtual void Clear();

    // ---- structure ----
    int GetItemCount() const { return m_nItemCount; }
    int GetSelectedItem() const { return m_nSelected; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetPanelColumns() const { return m_nPanelColumns; }
    int GetScrollRow() const { return m_nScrollRow; }
    int GetLastScrollRow() const { return m_nLastScrollRow; }
    BOOL IsSmallIcons() const { return m_bSmallIcons; }
    BOOL IsMenuListMode() const { return m_bMenuListMode; }
    BOOL IsOwnerDrawn() const { return m_bOwnerDrawn; }
    const CKTRibbonElementArray& GetElements() const { return m_elements; }
    CKTBaseRibbonElement* GetLastIcon() const { return m_elements.empty() ? nullptr : m_elements.back(); }
    CKTRibbonPaletteIcon* GetIcon(int position) const;
    // The item icons in order (captions and navigation icons left out).
    std::vector<CKTRibbonPaletteIcon*> GetItemIcons() const;
    // The n-th item icon; null outside the items.
    CKTRibbonPaletteIcon* GetItemIcon(int item) const;
    int GetRowHeight() const;
    void CollectPopupElements(CKTRibbonElementArray& out);
    void RemoveAllIcons();
    void CreateIcons();
    void CreateNavigationButtons();
    void RedrawIcons();
    // Places the item and navigation icons for the current scroll row.
    void RepositionIcons();
    void UpdateIconSizeClass();
    // The gallery frame: the element less 1 pixel left and right, 3 above and
    // below and 2 more on the right.
    CRect GetFrameRect() const;
    // The check box of an item icon for its current rectangle.
    void UpdateCheckBoxRect(CKTRibbonPaletteIcon* icon) const;

    // ---- sizes ----
    // The gallery shows and acts as its plain button.
    virtual BOOL IsButtonLook() const;
    BOOL CanReduceSize() const override;
    BOOL IsFullHeight() const override { return !IsButtonLook(); }
    // One column fewer (not below 3) with large icons, else collapses to the button.
    void ReduceSize() override;
    virtual BOOL IsForceSmallIcons() const { return FALSE; }
    virtual int GetGroupCaptionExtraHeight() const { return 0; }
    CSize GetRegularSize(CDC* dc) override;
    CSize GetCompactSize(CDC* dc) override;
    CSize GetIntermediateSize(CDC* dc) override;
    BOOL HasLargeImage() const override;
    void ResetDisplayMode(BOOL smallLayout) override;
    // The grid is laid out each time the rectangle is set.
    void SetRect(const CRect& rect) override;
    // The holder placed the element: the grid follows the rectangle.
    void UpdateAfterLayout(CDC* dc) override;
    void SetSimplifiedMode(BOOL on) override;
    void SetParentCategory(CKTRibbonCategory* category) override;
    void SetParentWnd(CWnd* window) override;

    // ---- item texts and drawing ----
    virtual CString GetItemToolTip(const CKTRibbonPaletteIcon* icon) const;
    virtual CString GetItemDescription(const CKTRibbonPaletteIcon* icon) const;
    virtual CString GetItemLabel(const CKTRibbonPaletteIcon* icon) const;
    virtual CString GetItemName(const CKTRibbonPaletteIcon* icon) const;
    virtual void DrawItem(CDC* dc, CRect rect, int imageIndex, CKTRibbonPaletteIcon* icon, COLORREF textColor);
    virtual CSize GetItemTextSize(CDC* dc, CKTRibbonPaletteIcon* icon);
    virtual void DrawItemText(CDC* dc, CRect rect, CKTRibbonPaletteIcon* icon);
    void OnDraw(CDC* dc) override;
    void DrawImage(CDC* dc, BOOL small, CRect rect) override;
    // The list the items are drawn from: the simplified one in the simplified
    // mode when it holds images, else the item images.
    CKTToolBarImages& GetDrawingImages();

    // ---- the drop-down, clicks and selection ----
    // The last choice remembered for the command id; -1 without one.
    static int GetLastSelection(UINT commandId);
    LRESULT ShowPopupMenu() override;
    CKTBaseRibbonElement* HitTest(CPoint point) override;
    BOOL HasMenu() const override;
    BOOL HasSubItems() const override;
    // Asked before an icon reacts to a click; FALSE ignores the click.
    virtual BOOL CanClickIcon(CKTRibbonPaletteIcon*) { return TRUE; }
    // An icon was chosen: scrolling for the scroll icons, selection for an item.
    virtual void OnClickIcon(CKTRibbonPaletteIcon* icon);
    // After an item's check box was toggled.
    virtual void OnIconCheckChanged(CKTRibbonPaletteIcon*) {}
    // A click on the drop-down's sub-item; TRUE when handled here.
    virtual BOOL OnClickSubItem(CKTBaseRibbonElement*) { return FALSE; }
    void SelectItem(int index, BOOL scrollIntoView = TRUE, BOOL applyToSameId = TRUE);
    void ScrollToItem(int position, BOOL redraw = TRUE);
    void SetItemCheckState(int item, BOOL checked);
    // Gives the check state to the same item of the other galleries with the id (not back again).
    void PropagateCheckState(int item, BOOL checked);
    void SetNotifyPaletteID(BOOL on);
    // The palette id once after a popup click, else the element id.
    UINT GetNotifyID();
    BOOL ExecuteCommand(BOOL post) override;
    // The key tip opens the drop-down.
    BOOL OnKeyTip(BOOL forMenu) override;
    // Inline: at the gallery's bottom-right corner, or under the menu icon's centre.
    CRect GetKeyTipRect(CDC* dc, BOOL forMenu) override;
    // Inline, the icons are visible elements too.
    void CollectVisible(CKTRibbonElementArray& out) override;
    void OnEnableChanged(BOOL enabled) override;
    // Inline, the icon in that state; in button look the gallery itself.
    CKTBaseRibbonElement* GetHighlighted() const override;
    CKTBaseRibbonElement* GetPressed() const override;
    // The menu icon while its drop-down is open, else the gallery's own answer.
    CKTBaseRibbonElement* GetDroppedDown() const override;
    // The menu icon takes the keyboard focus.
    void OnSetFocus(BOOL on) override;
    // The gallery's and every icon's cached sizes.
    void CleanUpSizes() override;
    // Mirrors the four image lists.
    void OnRTLChanged(BOOL isRTL) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    // The host window's client rectangle when hosted, else the element's.
    CRect GetElementRect() const;
    // The control window the gallery is embedded in; null on a ribbon.
    CWnd* GetHostWnd() const;
    void SetHostWnd(CWnd* window) { m_pHostWnd = window; }
    // The ribbon bar the gallery sits on, else the one a hosted gallery took
    // from the application's main window when it first opened.
    CKTRibbonBar* GetRibbonBar() const;

    // ---- the drop-down's layout answers ----
    virtual BOOL HasOwnPopupSize() const { return m_bOwnPopupSize; }
    // In menu-list mode the rows fill the drop-down's width.
    virtual BOOL HasFullWidthIcons() const { return m_bFullWidthIcons || m_bMenuListMode; }
    virtual int GetGroupSpacing() const { return m_nGroupSpacing; }
    virtual CSize GetIconAreaSize() const { return m_szIconArea; }
    virtual BOOL IsInPlace() const { return m_bInPlace; }
    // The drop-down of its own size is resized by its height only.
    virtual BOOL IsVerticalResizeOnly() const { return m_bVerticalResizeOnly; }
    virtual BOOL IsUndoList() const { return FALSE; }

    BOOL m_bOwnPopupSize = FALSE;  // the drop-down can be resized
    BOOL m_bFullWidthIcons = FALSE;
    int m_nGroupSpacing = 0;
    CSize m_szIconArea{0, 0};
    BOOL m_bInPlace = FALSE;
    BOOL m_bVerticalResizeOnly = FALSE;

    // ---- the model ----
    CKTRibbonElementArray m_elements;
    std::vector<CString> m_groupNames;
    std::vector<int> m_groupStarts;
    UINT m_nPaletteID = 0;
    BOOL m_bButtonMode = FALSE, m_bShowSelectedImage = FALSE, m_bShowSelectedText = FALSE;
    BOOL m_bNotifyPaletteID = FALSE;
    CKTToolBarImages m_images, m_simplifiedImages, m_greyImages, m_greySimplifiedImages;
    int m_nColumns = 0, m_nPanelColumns = 6, m_nInitialColumns = 0, m_nRows = 0;
    BOOL m_bSmallIcons = FALSE;
    int m_nScrollRow = 0, m_nLastScrollRow = 0;
    int m_nSelected = 0;
    BOOL m_bShowSelectionUnfocused = TRUE;
    int m_nPopupColumns = -1;
    std::vector<CString> m_itemStrings, m_itemKeys;
    BOOL m_bOwnerDrawn = FALSE, m_bFramedItems = TRUE;
    int m_nItemCount = 0;
    BOOL m_bGutterImages = FALSE, m_bCollapsed = FALSE, m_bRecalcColumns = FALSE;
    BOOL m_bMenuListMode = FALSE, m_bHighlightImageOnly = FALSE, m_bDrawWhenDisabled = FALSE;
    BOOL m_bItemCheckBoxes = FALSE, m_bCheckBoxOverImage = TRUE;
    int m_nCheckBoxCorner = 3;
    BOOL m_bItemLabels = FALSE;
    int m_nLabelPosition = 2;
    COLORREF m_clrLabel = COLORREF(-1);
    HICON m_hSelectedIcon = nullptr;
    // The gallery's paint has begun an image drawing pass.
    BOOL m_bInDrawingPass = FALSE;
    CWnd* m_pHostWnd = nullptr;
    CKTRibbonBar* m_pMainRibbonBar = nullptr;  // taken by a hosted gallery; not owned
    BOOL m_bUpdatingChecks = FALSE;

protected:
    void CommonInit();
    // 4 pixels for the host window, and the item margin (0 with small icons).
    int S4() const { return Scale(4); }
    int ItemMargin() const { return m_bSmallIcons ? 0 : S4(); }
    // The gallery is shown as a menu (simplified with a menu style, drop-down only, on a menu panel).
    BOOL IsShownAsMenu() const;
    // One of the item string's lines (0 tooltip, 1 description, 2 label).
    CString ItemStringLine(int index, int line) const;
    void DropSelectedIcon();
    UINT SelectionKey() const;
    void RememberSelection(int index) const;
    void RedrawWithHost();
    void TakeItemTexts(const CKTRibbonPaletteIcon* icon);
    CPoint PopupAnchor(const CRect& screen, BOOL rightToLeft) const;
    int PopupWidth(CWnd* measureWindow, const CKTBaseRibbonElement* owning);

private:
    void LayoutGrid();
    void PlaceNavigationIcons(int navWidth);
    CKTToolBarImages& ImagesForState();
};

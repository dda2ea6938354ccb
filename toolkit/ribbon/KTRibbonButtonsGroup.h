// A row of small ribbon items drawn and handled as one element: the look
// frames the row, items with images are drawn without their labels, and the
// group may carry image lists of its own that its items draw from. Every
// find, collect, update and key-tip operation reaches the items. The quick
// access toolbar and the tab row's group are buttons groups too.
#pragma once

#include <array>
#include <vector>

#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonButtonsGroup : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonButtonsGroup)
public:
    // The six image lists: small (normal, hot, disabled), then the large ones
    // the simplified ribbon draws from.
    enum ImageList { kImages = 0, kHotImages, kDisabledImages, kLargeImages, kLargeHotImages, kLargeDisabledImages };
    static constexpr int kImageListCount = 6;

    CKTRibbonButtonsGroup();
    ~CKTRibbonButtonsGroup() override;

    // ---- items (owned) ----
    // A negative index appends; the item takes the group's category, mask and modes.
    virtual void InsertElement(CKTBaseRibbonElement* element, int index);
    void AddElement(CKTBaseRibbonElement* element) { InsertElement(element, -1); }
    int GetElementIndex(const CKTBaseRibbonElement* element) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at the index, null outside the row.
    CKTBaseRibbonElement* GetButton(int index) const
    {
        return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
    }
    CKTBaseRibbonElement* GetElement(int index) const { return GetButton(index); }
    // FALSE outside the row; the item is deleted.
    BOOL RemoveElement(int index);
    virtual void RemoveAll();
    // The first item with the id is replaced by the new element (which copies
    // it first) and deleted; else the items replace inside themselves.
    BOOL ReplaceElementByID(UINT id, CKTBaseRibbonElement* element);

    // ---- image lists ----
    // Copies the given lists; the DPI rescale and the 1.25 rescale of the
    // large lists touch only the lists this call filled.
    void SetImages(const CKTToolBarImages* normal, const CKTToolBarImages* hot, const CKTToolBarImages* disabled,
                   BOOL dontScale = FALSE);
    void SetLargeImages(const CKTToolBarImages* normal, const CKTToolBarImages* hot,
                        const CKTToolBarImages* disabled, BOOL dontScale = FALSE);
    // The image size of the list the items draw from; 0 x 0 without images.
    CSize GetGroupImageSize(BOOL large) const;
    const CKTToolBarImages& GetImages(int which) const { return m_images[size_t(which)]; }
    BOOL HasImages() const { return m_images[kImages].GetCount() > 0; }
    // Draws the item's image from the group's lists at the rectangle's left.
    virtual void DrawItemImage(CDC* dc, CRect rect, CKTBaseRibbonElement* item, BYTE alpha = 255);
    // Drops the copies rescaled for the owner's image scale.
    void ReleaseScaledCopies();

    // ---- what the group is ----
    // TRUE for the quick access toolbar, which the looks leave unframed.
    virtual BOOL IsQuickAccessToolbar() const { return FALSE; }
    // Items with an image are drawn without their label.
    virtual BOOL HideItemLabels() const { return TRUE; }

    // ---- element operations reaching the items ----
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    void SetPadding(CSize padding) override;
    CSize GetRegularSize(CDC* dc) override;
    void UpdateAfterLayout(CDC* dc) override;
    void OnShow(BOOL show) override;
    CKTBaseRibbonElement* HitTest(CPoint point) override;
    void SetParentWnd(CWnd* window) override;
    BOOL HasSubItems() const override { return !m_items.empty(); }
    // Every item's row; the last item's row.
    CKTGridRow* AddToTree(CKTGridCtrl* grid, CKTGridRow* parentRow) override;
    BOOL HasCustomizableCommand() const override { return TRUE; }
    void SetVisibilityMask(int mask, BOOL recursive = TRUE) override;
    void SetSimplifiedMode(BOOL on) override;
    void SetParentCategory(CKTRibbonCategory* category) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void SetParentMenuBar(CKTRibbonPanelMenuBar* bar) override;
    void SetOriginal(CKTBaseRibbonElement* element) override;
    void OnDraw(CDC* dc) override;
    void OnCalcTextSize(CDC* dc) override;
    void InvalidateSize() override;
    void OnFontChanged() override;
    void OnDPIChanged(int oldDpi, int newDpi) override;
    void UpdateTooltips() override;
    BOOL CanStretch() const override { return FALSE; }
    BOOL AllowsColumnAlignment() const override { return FALSE; }
    BOOL AllowsGroupSeparator() const override;
    BOOL CanShowPartially() const override;
    // The first item that finds the element, else the group's own answer.
    CKTBaseRibbonElement* FindByPointer(const CKTBaseRibbonElement* element) override;
    // Passed on to the items.
    void DestroyChildControls() override;
    void NotifyVisualManagerChanged() override;
    CKTBaseRibbonElement* FindByID(UINT id) override;
    CKTBaseRibbonElement* FindByIDNotExcluded(UINT id) override;
    CKTBaseRibbonElement* FindByData(DWORD_PTR data) override;
    CKTBaseRibbonElement* FindByOriginal(CKTBaseRibbonElement* original) override;
    void CollectByID(UINT id, CKTRibbonElementArray& out) override;
    void CollectAll(CKTRibbonElementArray& out) override;
    void CollectVisible(CKTRibbonElementArray& out) override;
    void CollectCommandIDs(std::vector<UINT>& out) const override;
    void OnUpdateCmdUI(CKTRibbonCmdUI* cmdUI, CFrameWnd* target, BOOL disableIfNoHandler) override;
    void CollectByText(const CString& text, CKTRibbonElementArray& out) override;
    // Kind 2 takes the items without room; the number taken.
    BOOL CollectBySimplifiedClass(CKTRibbonElementArray& out, int kind) override;
    BOOL CollectByKeywords(const std::vector<CString>& keywords, CKTRibbonElementArray& out, int max,
                           BOOL inDescription, BOOL matchAll) override;
    void AddToKeyTips(KTRibbonKeyTipArray& out) override;
    CKTBaseRibbonElement* GetFocusedElement() override { return GetFocused(); }
    void SetSmallToolbarMode(BOOL on) override;
    void MarkExcludedFromFind() override;
    // The first item that is highlighted, pressed, focused or dropped down.
    CKTBaseRibbonElement* GetHighlighted() const override;
    CKTBaseRibbonElement* GetPressed() const override;
    CKTBaseRibbonElement* GetFocused() const;
    CKTBaseRibbonElement* GetDroppedDown() const override;

    // The items in their order.
    std::vector<CKTBaseRibbonElement*> m_items;
    BOOL m_bDisabledImagesMade = FALSE, m_bLargeDisabledImagesMade = FALSE;
    // No operation sets it: the quick access toolbar draws its items disabled
    // while the backstage view is shown.
    BOOL m_bDrawDisabledInBackstage = FALSE;
    // The scale of the group's images relative to their design size.
    double m_dImageScale = 1.0;

    // Navigation answers: a child by its number, or another object's accessible interface (S_FALSE without one).
    static HRESULT NavigateToChild(LONG id, VARIANT* end);
    static HRESULT NavigateToObject(CCmdTarget* target, VARIANT* end);

protected:
    // The look's padding of quick access buttons, scaled for the host.
    CSize QATPadding() const;
    // Whether the group has the look's separators at its ends.
    BOOL HasOuterSeparators() const;
    // The grey disabled lists, when the owner bar or category asks for them.
    void MakeGreyLists();
    BOOL OwnerWantsGreyImages() const;
    void PlaceItem(CDC* dc, CKTBaseRibbonElement* item, CRect area, int top, int height, int& x, BOOL& dropped);
    // The list an item draws from and whether it is drawn grey.
    CKTToolBarImages* ListForItem(const CKTBaseRibbonElement* item, BOOL& greyed);
    CKTToolBarImages* ScaledCopy(int which, double scale);
    void DeleteItems();

    std::array<CKTToolBarImages, kImageListCount> m_images;
    std::array<CKTToolBarImages*, kImageListCount> m_scaledCopies{};
};

// The toolkit's list box: a standard list box with themed scroll bars that,
// when owner-drawn, keeps a record per entry behind the entry's item data
// and paints every entry itself: regular entries, captions (group headers)
// and separators (captions without text), pins, check boxes, icons and
// images, marker strips, number badges, indents, two-line entries,
// alternate rows and the text of an empty list. Captions and separators
// are never selected by the mouse or the keyboard.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <unordered_set>
#include <vector>

#include "platform/afxwin/CListBox.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/graphics/KTToolBarImages.h"

// One entry's record; the caller's item data lives in userData.
struct CKTListBoxItemData {
    CKTListBoxItemData() = default;
    CKTListBoxItemData(const CKTListBoxItemData& other);
    ~CKTListBoxItemData();
    CKTListBoxItemData& operator=(const CKTListBoxItemData&) = delete;

    int checkState = 0;
    LONGLONG userData = 0;
    CString description;
    BOOL pinned = FALSE;
    BOOL enabled = TRUE;
    int imageIndex = -1;
    HICON icon = nullptr;          // own copy
    HICON disabledIcon = nullptr;  // greyscale copy of icon, made on first use
    CString tooltipText;
    CString tooltipDescription;
    COLORREF markerColor = COLORREF(-1);
    BOOL checkEnabled = TRUE;
    int indent = 0;
    BOOL radioCheck = FALSE;
    int badgeNumber = 0;
    COLORREF badgeColor = COLORREF(0xFF000000);
    BOOL isCaption = FALSE;  // a caption without text is a separator
};

class CKTListBox : public TKTInternalScrollBarWrapperWnd<CListBox> {
    DECLARE_DYNAMIC(CKTListBox)
    using Base = TKTInternalScrollBarWrapperWnd<CListBox>;

public:
    // The tooltip type of list tooltips.
    static constexpr UINT kTooltipType = 0x2000;
    // Flags of RecreateWithStyle.
    static constexpr UINT kRecreateFocus = 1;
    static constexpr UINT kRecreateItems = 2;
    static constexpr UINT kRecreateItemData = 4;
    static constexpr UINT kRecreateSelection = 8;

    CKTListBox();
    ~CKTListBox() override;
    CKTListBox(const CKTListBox&) = delete;
    CKTListBox& operator=(const CKTListBox&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual BOOL IsNavigationBackstage() const { return m_bBackstageMode && m_bNavigationMode; }
    virtual BOOL IsTooltipDescriptionShown() const { return FALSE; }
    virtual int GetCheck(int index) const { return 0; }
    virtual BOOL IsCheckEnabled(int index) const { return TRUE; }
    virtual BOOL IsRadioCheck(int index) const { return FALSE; }
    virtual int GetMarkerWidth() const;
    virtual BOOL RecreateWithStyle(DWORD removeStyle, DWORD addStyle, UINT flags);
    virtual void OnClickPin(int index);
    virtual void OnActivateItem(int index) {}
    virtual BOOL HandleEnterKey() { return FALSE; }
    virtual int GetItemHeight() const;
    virtual COLORREF FillBackground(CDC* dc, CRect rect);
    virtual COLORREF FillItemBackground(CDC* dc, int index, CRect rect, BOOL hot, BOOL selected);
    virtual void FillAlternateRow(CDC* dc, int index, CRect rect);
    virtual void DrawItem(CDC* dc, CRect rect, int index);
    virtual int DrawItemImage(CDC* dc, CRect& rect, int index);
    virtual void DrawItemText(CDC* dc, CRect rect, int index, const CString& text, UINT format);
    virtual void DrawItemDescription(CDC* dc, CRect rect, int index, const CString& description);
    virtual void FillMarker(CDC* dc, CRect rect, COLORREF color);
    virtual void DrawBadge(CDC* dc, CRect rect, int index, int number, COLORREF color);
    virtual CSize GetBadgeSize(int index) const;
    virtual COLORREF GetCaptionTextColor(int index);
    virtual BOOL IsCaptionRefused() const { return FALSE; }
    virtual int GetDragInsertIndex() const { return -1; }
    virtual CKTListBoxItemData* QueryItemData(int index, BOOL create) const;
    virtual void OnAfterRecreate() {}
    virtual int HitTest(CPoint point, BOOL* onPin = nullptr, BOOL* onCheck = nullptr) const;
    virtual void UpdateTooltips();

    using CListBox::DrawItem;
    using CListBox::GetItemHeight;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    void DeleteItem(LPDELETEITEMSTRUCT deleteItem) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    HRESULT accHitTest(long left, long top, VARIANT* child) override;

    // The list sits in a backstage page (the looks draw its separators so).
    BOOL IsBackstageMode() const { return m_bBackstageMode; }

    // ---- entries ----
    int AddCaption(LPCSTR text = nullptr);
    int AddSeparator() { return AddCaption(nullptr); }
    void EnableItem(int index, BOOL enabled = TRUE, BOOL redraw = TRUE);
    void EnableItemCheck(int index, BOOL enabled = TRUE, BOOL redraw = TRUE);
    void SetItemPinned(int index, BOOL pinned = TRUE, BOOL redraw = TRUE);
    void SetCaptionImage(int index, int image);
    void SetItemImage(int index, int image) { SetCaptionImage(index, image); }
    void SetItemIcon(int index, HICON icon);
    void SetItemIndent(int index, int indent);
    void SetItemDescription(int index, const CString& description);
    void SetItemMarkerColor(int index, COLORREF color, BOOL redraw = TRUE);
    void SetItemMarker(int index, int number, COLORREF color = COLORREF(0xFF000000), BOOL redraw = TRUE);
    void SetItemTexts(int index, const CString& tooltip, const CString& description = CString());
    void ClearItemTexts(int index) { SetItemTexts(index, CString(), CString()); }
    void ResetPins();
    BOOL SetImageList(HIMAGELIST images, int padding = 0);
    CKTToolBarImages& GetImages() { return m_images; }
    void SetImageSize(CSize size) { m_sizeImage = size; }
    void EnablePins(BOOL enable = TRUE);
    void EnableThemedLook(BOOL enable = TRUE);
    void EnableTruncatedTextTooltips(BOOL enable = TRUE);
    void EnableMarkers(BOOL enable = TRUE, int width = 0);
    void EnableTwoLine(int descriptionLines);
    void EnableAlternateRows(BOOL enable = TRUE) { m_bAlternateRows = enable; }
    // The property sheet's page list: taller entries, and cut texts as tooltips.
    void SetNavigationMode(BOOL navigation);
    void SetEmptyText(const CString& text) { m_strEmptyText = text; }
    void SetItemPadding(int padding) { m_nItemPadding = padding; }
    void SetListFont(HFONT font);

    // ---- queries ----
    BOOL IsCaptionItem(int index) const;
    BOOL IsSeparatorItem(int index) const;
    BOOL IsItemEnabled(int index) const;
    BOOL IsItemPinned(int index) const;
    HICON GetItemIcon(int index) const;
    CSize GetItemIconSize(int index) const;
    int GetItemImage(int index) const;
    int GetItemIndent(int index) const;
    int GetBadgeNumber(int index) const;
    COLORREF GetBadgeColor(int index) const;
    LPCSTR GetTooltipText(int index) const;
    LPCSTR GetTooltipDescription(int index) const;
    int GetItemSpacing() const;
    int GetTextHeight() const;
    BOOL IsOwnerDrawn() const;
    int GetIconCount() const { return m_nIconCount; }
    int GetCaptionCount() const { return m_nCaptionCount; }
    int GetHotItem() const { return m_nHotItem; }
    BOOL IsPinFocused() const { return m_bPinFocused; }
    int GetLiveRecordCount() const { return int(m_records.size()); }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }

    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    // A themed dialog made this plain control owner-drawn (and makes it plain again).
    BOOL m_bSwitchedToOwnerDraw = FALSE;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& thumb) override;


    // Records.
    CKTListBoxItemData* RecordAt(int index) const;
    DWORD_PTR RawItemData(int index) const;
    void FreeRecord(CKTListBoxItemData* record);
    void FreeAllRecords();
    LRESULT OnInsert(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteString(WPARAM wParam, LPARAM lParam);

    // Sizes and painting.
    int Scaled(int value) const;
    int MeasureFontHeight(HFONT font) const;
    CSize PinSize() const;
    int PinAreaWidth() const;
    void PaintItems(CDC* dc);
    void DrawEmptyText(CDC* dc, const CRect& client);
    // The backstage navigation list's vertical line near its right edge.
    void DrawBackstageSeparator(CDC* dc, const CRect& client);
    // The look's border over a printed picture of the list.
    void PrintBorder(HDC dc);
    void DrawCaption(CDC* dc, CRect rect, int index, const CString& text);
    void DrawCheck(CDC* dc, CRect& rect, int index, BOOL hot);
    void DrawPin(CDC* dc, const CRect& pinRect, int index, BOOL hot, COLORREF text);
    std::vector<int> SelectedItems() const;
    BOOL IsAlternateRow(int index) const;
    HFONT ListFont() const;
    CFont* CaptionFont();
    CFont* BoldFont();
    void RedrawItem(int index);

    // Input.
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave();
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    BOOL HandlePinKey(UINT key);
    int NextRegular(int from, int step) const;
    void NotifySelChange();
    BOOL IsSingleSelection() const;

    // Tooltips and accessibility.
    BOOL AnswerTooltip(LPARAM lParam);
    // Child id (from 1) → entry index and kind (1 pin, 2 entry, 3 caption, 4 separator).
    BOOL MapChild(long child, int& index, int& kind) const;
    long ChildCount() const;
    // The child id of an entry's part (the inverse of MapChild); 0 when none.
    long ChildIdOf(int index, int kind) const;
    CRect EntryRect(int index) const;

    void ApplyFixedItemHeight();
    // After a DPI change: the font measured again and every entry's height
    // asked of the parent (variable lists with strings).
    void RemeasureForDpi();
    void OnAttached();

    int m_nHotItem = -1;
    BOOL m_bThemedLook = TRUE;
    int m_nItemPadding = 0;
    int m_nPressedItem = -1;
    BOOL m_bMouseTracked = FALSE;
    CKTToolBarImages m_images;
    CKTToolBarImages m_disabledImages;
    HIMAGELIST m_hImageList = nullptr;
    CSize m_sizeImage;
    int m_nIconCount = 0;
    BOOL m_bBackstageMode = FALSE;
    BOOL m_bNavigationMode = FALSE;
    BOOL m_bTruncatedTooltips = FALSE;
    BOOL m_bPinHot = FALSE;
    BOOL m_bCheckHot = FALSE;
    BOOL m_bPinFocused = FALSE;
    BOOL m_bPinsEnabled = FALSE;
    BOOL m_bCheckBoxes = FALSE;
    BOOL m_bTwoLine = FALSE;
    int m_nDescriptionLines = 0;
    BOOL m_bMarkersEnabled = FALSE;
    int m_nMarkerWidth = 0;
    HFONT m_hListFont = nullptr;
    CFont m_fontBold;
    CFont m_fontCaption;
    int m_nTextHeight = -1;
    int m_nCaptionTextHeight = -1;
    mutable int m_nVisualManagerExtraHeight = 0;
    BOOL m_bAddingCaption = FALSE;
    BOOL m_bAddingCaptionText = FALSE;  // the caption being added has a text (else it is a separator)
    CToolTipCtrl* m_pToolTip = nullptr;
    BOOL m_bTooltipsDirty = FALSE;
    int m_nLastVertScroll = -1;
    BOOL m_bLargeCaptionFont = TRUE;
    BOOL m_bAlternateRows = FALSE;
    int m_nCaptionCount = 0;
    BOOL m_bDefaultTabStops = TRUE;
    BOOL m_bMultiColumn = FALSE;
    CString m_strEmptyText;
    int m_nRangeAnchor = -1;
    int m_nRangeEnd = -1;
    BOOL m_bPaintingSelected = FALSE;
    std::vector<int> m_tabStops;
    std::unordered_set<CKTListBoxItemData*> m_records;
};

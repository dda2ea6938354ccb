// The toolkit's combo box: a standard combo box that paints itself through
// the look (the standard control's own content is captured into a memory
// DC by WM_PRINTCLIENT), shows a grey prompt while empty, keeps optional
// per-item records (image, indent, group start) and wraps its two parts:
// the edit of a drop-down combo becomes a CKTEdit and the list a
// CKTDropDownListBox with themed scroll bars.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CListBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CKTComboBox;

// One item's optional record; an item without one reads as no image, no
// indent and no group start.
struct CKTComboBoxItemData {
    int imageIndex = -1;
    int indent = 0;
    BOOL groupStart = FALSE;  // a line along the item's top edge
};

// The combo's list part: its items are drawn and measured by the combo.
class CKTDropDownListBox : public TKTInternalScrollBarWrapperWnd<CListBox> {
    DECLARE_DYNAMIC(CKTDropDownListBox)
    friend class CKTComboBox;

public:
    CKTDropDownListBox() = default;
    CKTComboBox* GetOwnerCombo() const { return m_pOwnerCombo; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL IsThemedScrollBarsEnabled() const override;
    BOOL EraseCompactScrollBarBackground(CDC* dc, CRect rect, BOOL horizontal, COLORREF& thumb) override;
    int* GetFirstClickFlag() override;

private:
    bool IsOwnerDrawn() const;
    bool ComboInLookMode() const;
    // Fills a rectangle as the background of the owner-drawn list.
    void FillEmpty(CDC* dc, const CRect& rect, COLORREF* text = nullptr);
    // A list that is not owner-drawn, of a combo in the look's mode whose
    // look wants such lists in its own colours.
    bool PaintsPlainItems() const;
    void PaintPlainItems(CDC& target);
    LRESULT OnNcPaint();

    CKTComboBox* m_pOwnerCombo = nullptr;
    int m_nFirstClick = 0;  // the first press on a bar of the dropped list is the system's
};

class CKTComboBox : public CComboBox {
    DECLARE_DYNAMIC(CKTComboBox)
    friend class CKTDropDownListBox;

public:
    // Posted to itself: repaint the parent under the combo (and itself), or
    // give a scrolled simple list its redraw back.
    static constexpr UINT kRepaintMessage = 2025;

    CKTComboBox();
    ~CKTComboBox() override;
    CKTComboBox(const CKTComboBox&) = delete;
    CKTComboBox& operator=(const CKTComboBox&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual BOOL WantsThemedListScrollBars() const;
    virtual int GetItemHeight() const;
    virtual BOOL RecreateWithStyle(DWORD removeStyle, DWORD addStyle, UINT flags);
    virtual void DoPaint(CDC* dc, BOOL drawPrompt);
    virtual COLORREF FillItemBackground(CDC* dc, int index, CRect rect, BOOL focused, BOOL selected);
    virtual int SelectItemByPrefix(const CString& text, CString& outText);
    virtual CSize MeasureItemSize(CDC* dc, int index);
    virtual BOOL DrawItemImage(CDC* dc, CRect rect, int index, BOOL disabled);
    virtual DWORD_PTR GetItemDataValue(int index) const;
    virtual void OnAfterRecreate() {}
    virtual CKTEdit* GetEditCtrl() { return &m_wndEdit; }
    virtual void ApplyItemHeight();
    virtual void RecalcItemHeight();
    virtual void EnsureItemData(int index);
    virtual void FreeItemData();
    virtual CSize GetImageSize() const;
    using CComboBox::GetItemHeight;

    // Flags of RecreateWithStyle.
    static constexpr UINT kRecreateFocus = 1;
    static constexpr UINT kRecreateItems = 2;
    static constexpr UINT kRecreateItemData = 4;
    static constexpr UINT kRecreateSelection = 8;

    int GetItemImage(int index) const;
    int GetItemIndent(int index) const;
    BOOL IsItemGroupStart(int index) const;
    void SetItemImage(int index, int image);
    void SetItemIndent(int index, int indent);
    void SetItemGroupStart(int index, BOOL start);
    int GetItemRecordCount() const { return int(m_itemData.size()); }
    const CKTComboBoxItemData* GetItemRecord(int index) const;
    void DrawItemSeparator(CDC* dc, CRect rect, int index);

    void SetPromptText(const CString& text, COLORREF color = COLORREF(-1), BOOL redraw = TRUE);
    const CString& GetPromptText() const { return m_strPrompt; }
    COLORREF GetPromptColor() const { return m_clrPrompt; }
    // Images of the items: an image list (not owned) or an image collection.
    void SetImageList(HIMAGELIST images, int padding = 0);
    CKTToolBarImages& GetItemImages() { return m_itemImages; }
    void SetImageSize(CSize size, int padding = 0);

    // Widens the drop-down list of any combo to its widest item, at most the work area.
    static void AdjustDroppedWidth(CComboBox* combo);

    CKTDropDownListBox& GetDropDownList() { return m_wndList; }
    BOOL IsDroppedDownState() const { return m_bDroppedDown; }
    BOOL IsDropButtonHot() const { return m_bDropButtonHot; }
    BOOL IsMouseCaptured() const { return m_bMouseCaptured; }
    const CRect& GetDropButtonRect() const { return m_rectDropButton; }
    int GetEditImageIndex() const { return m_nEditImageIndex; }
    int GetTextMargin() const { return m_nTextMargin; }
    int GetRecalculatedItemHeight() const { return m_nItemHeight; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    // The skinned look draws the drop button as its ribbon push button
    // (off unless a caller sets it).
    BOOL m_bRibbonPushButton = FALSE;
    // A themed dialog made this plain control owner-drawn (and makes it plain again).
    BOOL m_bSwitchedToOwnerDraw = FALSE;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The steps after creation or subclassing.
    void OnAttached();
    void WrapEdit();
    void WrapList();
    BOOL UpdateEditImageIndex();
    bool IsOnToolBar() const;
    bool IsOwnerDrawn() const;
    bool HasEditWindow() const;
    int Scaled(int value) const;
    void RedrawAll(UINT extra = 0);
    void RedrawEverything();
    void ReleaseButtonCapture();
    void CopyStateTo(CKTComboBox& target) const;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    LRESULT OnNcPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCueBanner(LPARAM lParam);
    LRESULT OnGetCueBanner(WPARAM wParam, LPARAM lParam);
    void DrawPrompt(CDC& dc, CRect client, DWORD exStyle);
    bool DrawThemedText(CDC& dc, CRect client, bool rightSide, int margin);
    void DrawButtonAndBorder(CDC& dc, CRect client, bool rightSide, bool rounded, bool drewContent, int margin);
    void PrintOwnerDrawnField(CDC* dc);

    CKTEdit m_wndEdit;
    CKTDropDownListBox m_wndList;
    BOOL m_bDroppedDown = FALSE;
    CRect m_rectDropButton;
    BOOL m_bDropButtonHot = FALSE;
    BOOL m_bMouseCaptured = FALSE;
    CString m_strPrompt;
    COLORREF m_clrPrompt = COLORREF(-1);
    BOOL m_bPrintingClient = FALSE;
    int m_nItemHeight = -1;
    int m_nTextMargin = 0;
    HIMAGELIST m_hImageList = nullptr;
    CKTToolBarImages m_itemImages;
    CSize m_sizeImage;
    int m_nImagePadding = 0;
    BOOL m_bDrawingListItem = FALSE;
    int m_nEditImageIndex = -1;
    std::vector<CKTComboBoxItemData*> m_itemData;
};

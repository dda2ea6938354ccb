// The ribbon combo box: an edit element with a list of text items, each
// with a pointer-sized value, and a drop button. With an edit box the user
// may type (completed from the items when asked); without one the element
// shows the selected item and a click anywhere opens the list. Sorted boxes
// keep their items in order and take no separators. In calculator mode the
// drop button opens a calculator seeded with the number in the box.
#pragma once

#include <vector>

#include "platform/mfc/List.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"

class CKTCalculator;
class CKTCalculatorPopup;
class CKTRibbonFloaty;

class CKTRibbonComboBox : public CKTRibbonEdit {
    DECLARE_DYNCREATE(CKTRibbonComboBox)
public:
    enum SortMode { kUnsorted = 0, kAscending = 1, kDescending = 2 };
    static constexpr int kDefaultWidth = 108;  // the edit part for a width of -1
    static constexpr int kDefaultDropDownHeight = 150;

    CKTRibbonComboBox();
    CKTRibbonComboBox(UINT id, BOOL hasEditBox = TRUE, int width = -1, LPCSTR label = nullptr,
                      int smallImageIndex = -1, int sortMode = kUnsorted, int simplifiedStyle = 1,
                      BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonComboBox() override;

    // ---- items ----
    // The index at which the item now stands (for a text already there, the
    // index of that item, which is left as it was).
    virtual int AddItem(LPCSTR text, DWORD_PTR data = 0);
    virtual int InsertItem(int index, LPCSTR text, DWORD_PTR data = 0);
    // The separator's position; -1 for a sorted box.
    virtual int AddSeparator();
    virtual int InsertSeparator(int index);
    void RemoveAllItems();
    int GetCount() const { return int(m_items.size()); }
    // Exact text, case ignored; -1 when none.
    int FindItem(LPCSTR text) const;
    // Index -1 is the selected item; empty (or 0) when there is none.
    CString GetItem(int index) const;
    DWORD_PTR GetItemData(int index) const;
    const std::vector<int>& GetSeparators() const { return m_separators; }
    int GetCurSel() const { return m_nSelected; }
    BOOL HasEditBox() const { return m_bHasEditBox; }
    void SetHasEditBox(BOOL on) { m_bHasEditBox = on; }
    int GetSortMode() const { return m_nSortMode; }
    // Case-insensitive comparison of two item texts.
    virtual int CompareItems(const CString& a, const CString& b) const;

    // ---- selection ----
    BOOL SelectItem(int index);
    // A selection by the user: reason 4 and the command.
    virtual void OnSelectItem(int index);
    // The list of a box on the mini toolbar gives the toolbar back its place as the open popup.
    void OnDroppedDownMenuClosed() override;
    virtual void OnAfterSelect(int) {}

    // ---- settings ----
    void EnableAutoComplete(BOOL enable);
    void EnableCalculatorMode(BOOL enable, const CStringList* texts = nullptr, const std::vector<UINT>* commands = nullptr,
                              LPCSTR displayFormat = nullptr);
    BOOL IsCalculatorMode() const { return m_bCalculatorMode; }
    void SetDropDownHeight(int height) { m_nDropDownHeight = height; }
    int GetDropDownHeight() const { return m_nDropDownHeight; }
    // The value the calculator starts from: commas read as points; 0 when not a number.
    static double ParseCalculatorValue(const CString& text);
    CKTCalculatorPopup* GetCalculatorPopup() const { return m_pCalcPopup; }
    // The calculator popup is going: the box forgets it and the focus goes
    // back to the window that hosts the box.
    void OnCalculatorClosed(CKTCalculatorPopup* popup);
    // An owner-defined key of the calculator was pressed; for derived boxes to fill.
    virtual void OnCalculatorUserCommand(CKTCalculator* /*calculator*/, UINT /*command*/) {}
    BOOL m_bResizeDropDownList = TRUE;

    // ---- the edit's and element's slots ----
    void DropDownList() override;
    BOOL OnEditChange() override;
    int FindAutoCompleteItem(const CString& prefix) override;
    BOOL CanEnableSearchMode() const override { return m_bHasEditBox; }
    CSize GetIntermediateSize(CDC* dc) override;
    void UpdateAfterLayout(CDC* dc) override;
    BOOL HasMenu() const override { return TRUE; }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    void OnDPIChanged(int oldDpi, int newDpi) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint) override {}
    BOOL ClosesPopupOnTab() const override { return m_pPopupDialogWnd == nullptr; }
    // With execute the first item is chosen as the user would choose it;
    // without, the popup closes as for any button.
    void ClosePopupAndExecute(BOOL execute) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    int GetDropButtonWidth() const override { return m_rectDropButton.Width(); }
    // The arrow area: the calculator image's width, else the arrow's.
    virtual int GetIndentWidth() const;
    // The list calls this for a chosen entry.
    void OnListChoice(int index) { OnSelectItem(index); }
    // Draws an entry of the list; FALSE leaves it to the list.
    virtual BOOL DrawListItem(CDC*, int /*index*/, CRect) { return FALSE; }
    // The size of an entry whose text measures textSize; (0, 0) for the list's own.
    virtual CSize GetListItemSize(CSize) { return CSize(0, 0); }

    // The colour the commands combo's images were tinted for (the look reads it).
    COLORREF m_clrCommandImages = COLORREF(-1);

protected:
    void CommonInit();
    // The mini toolbar the box sits on; null elsewhere.
    CKTRibbonFloaty* OwningFloaty() const;
    // An item's data is about to be forgotten (the font box frees its descriptions).
    virtual void ClearItemData() {}
    BOOL LoadCalculatorImage();
    // One of the toolkit's strips: the 32-bit one (scaled for the host) where
    // the display takes alpha, else the bitmap keyed on the colour.
    BOOL LoadToolkitStrip(CKTToolBarImages& images, UINT png, UINT bitmap, CSize size, COLORREF transparent);
    void DropDownCalculator();
    void DropDownItems();
    void PositionComboWindows();
    void InsertAt(int index, LPCSTR text, DWORD_PTR data);
    // The drop-button margin.
    int DropMargin() const { return Scale(kDropMargin); }
    static constexpr int kDropMargin = 3;

    std::vector<CString> m_items;
    std::vector<DWORD_PTR> m_itemData;
    std::vector<int> m_separators;
    int m_nSelected = -1;
    BOOL m_bHasEditBox = TRUE;
    int m_nDropDownHeight = kDefaultDropDownHeight;
    BOOL m_bCalculatorMode = FALSE;
    CKTCalculatorPopup* m_pCalcPopup = nullptr;
    CStringList m_calcTexts;
    std::vector<UINT> m_calcCommands;
    CString m_strCalcFormat;
    CKTToolBarImages m_calcImage;
    int m_nSortMode = kUnsorted;
};

// A toolbar button that hosts a combo box. It keeps its own items, data,
// selection and text, so that it can be copied, archived and shown before
// any window exists; with a parent it makes the combo window (and, for an
// editable combo in the flat look, a separate edit) and keeps them in step.
// Every button of one command shows the same text and selection. In the
// flat look the combo window stays hidden: the button paints the field and
// the combo gives the list.
// Thread contract: user-interface thread only.
#pragma once

#include <vector>

#include "toolkit/controls/KTComboBox.h"
#include "toolkit/toolbars/KTToolbarButton.h"

class CKTComboEdit;

class CKTToolbarComboBoxButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolbarComboBoxButton)
public:
    static constexpr DWORD kDefaultStyle = 0x50200403;
    static constexpr DWORD kAddedStyle = 0x50200000;  // WS_CHILD | WS_VISIBLE | WS_VSCROLL
    static constexpr int kDefaultWidth = 150;
    static constexpr int kContextMenuVersion = 0x60410;
    static constexpr int kPromptMajor = 20;

    CKTToolbarComboBoxButton();
    CKTToolbarComboBoxButton(UINT command, int image, DWORD style = 0x3, int width = 0);
    ~CKTToolbarComboBoxButton() override;

    // ---- items ----
    // Adds the text unless present (case ignored); the item count - 1.
    virtual INT_PTR AddItem(LPCSTR text, DWORD_PTR data = 0);
    // Inserts before the first item that sorts after the text; the index.
    virtual INT_PTR AddSortedItem(LPCSTR text, DWORD_PTR data = 0);
    int FindItem(LPCSTR text) const;
    virtual int CompareItems(const CString& a, const CString& b) const { return a.Compare(b); }
    INT_PTR GetCount() const { return INT_PTR(m_items.size()); }
    // -1: the selection.
    LPCSTR GetItem(int index = -1) const;
    DWORD_PTR GetItemData(int index = -1) const;
    BOOL SelectItem(int index, BOOL notify = TRUE);
    int GetCurSel() const { return m_iSelIndex; }
    const CString& GetText() const { return m_strEdit; }
    void SetText(LPCSTR text);
    CString GetPrompt() const { return m_strPrompt; }
    void SetPrompt(LPCSTR prompt, COLORREF colour = COLORREF(-1));
    COLORREF GetPromptColor() const { return m_clrPrompt; }
    // The colour the prompt is drawn in: its own, or the look's light text colour.
    COLORREF PromptTextColor() const;
    virtual void OnItemDataRestored() {}
    virtual void OnClearItemData() {}

    // ---- windows ----
    // With the themed-control option the combo is owner-drawn with strings
    // and drawn through the look.
    virtual CKTComboBox* CreateCombo(CWnd* parent, const CRect& rect);
    virtual CKTComboEdit* CreateEdit(CWnd* parent, const CRect& rect, DWORD style);
    CKTComboBox* GetComboBox() const { return m_pWndCombo; }
    CKTComboEdit* GetEditCtrl() const { return m_pWndEdit; }
    // An editable combo (CBS_DROPDOWN): the field takes typing.
    BOOL HasEditField() const { return (m_dwStyle & 0x3) == CBS_DROPDOWN; }
    void SetHot(BOOL hot);
    BOOL IsHot() const { return m_bIsHotEdit; }
    const CRect& ComboRect() const { return m_rectCombo; }
    const CRect& DropButtonRect() const { return m_rectButton; }
    // The button whose combo window this is (null for any other window).
    static CKTToolbarComboBoxButton* FromComboWindow(CWnd* combo);
    // Class-wide: the flat look and the themed control (both on).
    static BOOL s_bFlat;
    static BOOL s_bThemedControl;
    static constexpr DWORD kThemedStyle = 0x210;  // CBS_OWNERDRAWFIXED | CBS_HASSTRINGS

    // ---- button overrides ----
    void SerializeButton(CArchive& archive) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    // The look's edit colours.
    HBRUSH OnCtlColor(CDC* dc, UINT kind) override;
    // The items and settings of the first combo box of the command on a bar.
    void TakeOverExistingSettings() override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;
    void OnMove() override { AdjustRect(); }
    void OnSize(int width) override;
    void Show(BOOL show) override;
    void SetStyle(UINT style) override;
    HWND GetHwnd() const override;
    BOOL CanBeStretched() const override { return m_bHorz; }
    BOOL NotifyCommand(int code) override;
    BOOL IsOwnerOf(HWND window) const override;
    BOOL HasFocus() const override;
    void OnCancelMode() override;
    BOOL HasOwnTextColor() const override { return TRUE; }
    BOOL HasBadge() const override { return FALSE; }
    // A drop list or a combo box, its dropped state, its text; "ComboBox"
    // when it has no name of its own.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
    // The list row, then a small closed combo at its right.
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    // The menu row shows the command's short text.
    BOOL ExportToMenuButton(CKTToolbarMenuButton& menuButton) const override;
    // The windows made again for the new DPI, keeping items, selection and
    // text; FALSE without a parent window.
    BOOL OnDpiChanged(int previousDpi, int newDpi) override;
    // The list combo's field in the flat look is a tool of the bar; the
    // edit (or the combo window without the flat look) is a tool of its own.
    BOOL OnUpdateToolTip(CWnd* bar, int index, CToolTipCtrl* tooltip, LPCSTR text) override;

    int m_nDropDownHeight = 0;
    UINT m_uiMenuResID = 0;
    // The drop button is drawn apart from the field (copied with the button).
    BOOL m_bSeparateDropButton = FALSE;

private:
    void DestroyWindows();
    void AdjustRect();
    int ComboHeight() const;
    void SpreadText();
    // The combo window's text, its own notifications of it ignored.
    void SetComboText(const CString& text);
    void FillWindowFromItems();
    void ReadItemsFromWindow();

protected:
    DWORD m_dwStyle = kDefaultStyle;
    CKTComboBox* m_pWndCombo = nullptr;  // owned
    CKTComboEdit* m_pWndEdit = nullptr;  // owned
    std::vector<CString> m_items;
    std::vector<DWORD_PTR> m_data;
    int m_iWidth = 0;
    int m_iSelIndex = -1;
    CString m_strEdit;
    CRect m_rectCombo{0, 0, 0, 0}, m_rectButton{0, 0, 0, 0};
    BOOL m_bIsHotEdit = FALSE;
    BOOL m_bInEditChange = FALSE;
    BOOL m_bSettingComboText = FALSE;
    CString m_strPrompt;
    COLORREF m_clrPrompt = COLORREF(-1);
};

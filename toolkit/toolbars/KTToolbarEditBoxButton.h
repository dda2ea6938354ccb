// A toolbar button that hosts a single-line edit. It keeps its contents
// while it has no window, makes the edit when its toolbar gives it a
// parent, keeps every button of its command showing the same contents and
// archives its settings with the toolbar.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTToolbarButton.h"

class CKTToolbarEditCtrl;

class CKTToolbarEditBoxButton : public CKTToolbarButton {
    DECLARE_SERIAL(CKTToolbarEditBoxButton)
public:
    static constexpr DWORD kDefaultStyle = 0x50000080;  // WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL
    static constexpr int kDefaultWidth = 150;
    static constexpr UINT kEditUpdate = 0x400;          // EN_UPDATE
    // Stored-state versions of the later fields.
    static constexpr int kContextMenuVersion = 0x60410;
    static constexpr int kCalculatorVersion = 0x60720;
    static constexpr int kSkippingVersion = 0x70000;
    static constexpr int kPromptMajor = 20;

    CKTToolbarEditBoxButton();
    CKTToolbarEditBoxButton(UINT command, int image, DWORD style = kDefaultStyle, int width = 0);
    ~CKTToolbarEditBoxButton() override;

    // Width, style, contents, then by the stored version the context menu,
    // the calculator flag and the prompt. The contents saved are the edit's
    // text, or the kept contents without an edit.
    void SerializeButton(CArchive& archive) override;
    void CopyFrom(const CKTToolbarButton& other) override;
    // The look's edit colours.
    HBRUSH OnCtlColor(CDC* dc, UINT kind) override;
    SIZE CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal) override;
    void Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal = TRUE, BOOL customizing = FALSE,
               BOOL highlighted = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;
    BOOL OnClick(CWnd* window, BOOL delayed = TRUE) override;
    void OnAttachToParent(CWnd* parent) override;
    void OnMove() override;
    void OnSize(int width) override;
    void Show(BOOL show) override;
    void SetStyle(UINT style) override;
    HWND GetHwnd() const override;
    BOOL CanBeStretched() const override { return m_bHorz; }
    BOOL NotifyCommand(int code) override;
    void OnGlobalFontsChanged() override;
    BOOL HasOwnTextColor() const override { return TRUE; }
    BOOL HasBadge() const override { return FALSE; }
    BOOL OnDpiChanged(int previousDpi, int newDpi) override;
    // A text field whose value is the contents.
    BOOL FillAccData(CWnd* window, CKTAccessibilityData& data) const override;
    // The list row, then a small field at its right.
    int PaintInList(CDC* dc, const CRect& rect, BOOL selected) override;
    // The edit is a tool of its own, under the button's own tip when it has one.
    BOOL OnUpdateToolTip(CWnd* bar, int index, CToolTipCtrl* tooltip, LPCSTR text) override;
    // The button with the label below it, which may be wider than the button.
    CRect GetInvalidateRect() const override;

    // The edit for this button at the rectangle of the parent; null when it
    // cannot be made.
    virtual CKTToolbarEditCtrl* CreateEdit(CWnd* parent, const CRect& rect);
    // New contents (case counts); with an edit its text follows. Without
    // spread the owner hears the change but the other buttons do not.
    virtual void SetContents(const CString& text, BOOL spread = TRUE);
    const CString& GetContents() const { return m_strContents; }
    // The edit's rectangle in its parent, grown for the border.
    virtual CRect GetEditBorderRect() const;
    virtual void OnShowEdit(BOOL /*show*/) {}
    CKTToolbarEditCtrl* GetEditBox() const { return m_pWndEdit; }
    int GetWidth() const { return m_iWidth; }
    DWORD GetEditStyle() const { return m_dwStyle; }
    void SetHot(BOOL hot) { m_bIsHotEdit = hot; }
    BOOL IsHot() const { return m_bIsHotEdit; }
    // Class-wide flat look (on): off, the border is always drawn as hot.
    static BOOL s_bFlat;

    UINT m_uiMenuResID = 0;
    BOOL m_bCalculatorMode = FALSE;
    CString m_strPrompt;
    COLORREF m_clrPrompt = COLORREF(-1);
    int m_nVertAlign = 6;

private:
    int HorizontalMargin() const;
    int VerticalMargin() const;
    void DestroyEdit();

    DWORD m_dwStyle = kDefaultStyle;
    CKTToolbarEditCtrl* m_pWndEdit = nullptr;  // owned
    CString m_strContents;
    BOOL m_bChangingText = FALSE;
    int m_iWidth = 0;
    BOOL m_bIsHotEdit = FALSE;
    BOOL m_bDontNotify = FALSE;
};

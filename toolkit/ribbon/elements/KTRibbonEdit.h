// The ribbon edit element: an optional small image and label, then a
// single-line box. The element keeps the text and draws a picture of the
// box; the editing happens in its in-place edit window (CKTRibbonEditCtrl),
// made on the first layout with a rectangle and moved over the edit area by
// every later one, with spin buttons and, in search mode, a clear button.
// Copies with the same command id take each other's text. The base of the
// combo boxes and the search boxes.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/graphics/KTToolBarImages.h"

class CStringList;
class CKTRibbonEditCtrl;
class CKTRibbonSpinButtonCtrl;
class CKTClearButton;
class CToolTipCtrl;

class CKTRibbonEdit : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonEdit)
public:
    // Why the value changed last (the owner reads it with the text).
    enum Reason { kReasonNone = 0, kReasonEnter = 1, kReasonFocusLost = 2, kReasonSpin = 3, kReasonList = 4 };
    enum Align { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
    static constexpr int kUnsetSpin = 2147483647;

    CKTRibbonEdit();
    // width in pixels at 96 DPI.
    CKTRibbonEdit(UINT id, int width, LPCSTR label = nullptr, int smallImageIndex = -1, int simplifiedStyle = 1,
                  BOOL hiddenInNormalMode = FALSE);
    ~CKTRibbonEdit() override;

    // ---- the value ----
    const CString& GetEditText() const { return m_strEdit; }
    void GetEditText(CString& text) const override { text = m_strEdit; }
    // Stores the text (and shows it in the edit window), then gives it to the
    // other edits of the bar with the same command id, with the last reason.
    void SetEditText(LPCSTR text) override;
    int GetNotifyReason() const { return m_nLastReason; }
    // Stores the reason and posts the command (the owner reads the value back).
    void NotifyCommand(int reason);

    // ---- settings ----
    void SetWidth(int width, BOOL floaty = FALSE);
    int GetWidth(BOOL floaty = FALSE) const { return floaty ? m_nWidthFloaty : m_nWidth; }
    void SetAvailableWidth(int width) { m_nAvailableWidth = width; }
    void SetTextAlign(int align) { m_nAlign = align; }
    int GetTextAlign() const { return m_nAlign; }
    void EnableSpinButtons(int minimum, int maximum);
    void GetSpinRange(int& minimum, int& maximum) const { minimum = m_nMin, maximum = m_nMax; }
    void EnableSearchMode(BOOL enable, LPCSTR prompt);
    BOOL IsSearchMode() const { return m_bSearchMode; }
    void SetPrompt(LPCSTR prompt) { m_strPrompt = prompt != nullptr ? prompt : ""; }
    const CString& GetPrompt() const { return m_strPrompt; }
    void EnableAutoComplete(BOOL enable, COLORREF highlightText = COLORREF(-1), COLORREF highlightFill = COLORREF(-1));
    BOOL UsesAutoCompleteList() const { return m_bAutoCompleteList; }
    COLORREF GetHighlightTextColor() const { return m_clrHighlightText; }
    COLORREF GetHighlightFillColor() const { return m_clrHighlightFill; }
    BOOL CompletesFromItems() const { return m_bAutoCompleteFromItems; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    // Shown on the floating mini toolbar.
    BOOL IsOnFloaty() const;

    // ---- the hosted windows ----
    CKTRibbonEditCtrl* GetEditWindow() const { return m_pWndEdit; }
    CKTRibbonSpinButtonCtrl* GetSpinWindow() const { return m_pWndSpin; }
    CKTClearButton* GetClearButton() const { return m_pClearButton; }
    CWnd* GetChildControl() const override;
    // Destroys the edit window, spin buttons and clear button.
    virtual void DestroyEditWindows();
    void DestroyChildControls() override { DestroyEditWindows(); }
    void UpdateTooltips() override { AddToolTipWindows(); }
    // The edit window has the focus.
    BOOL IsEditing() const { return m_bHasFocus; }
    void SetEditing(BOOL editing) { m_bHasFocus = editing; }
    BOOL NotifiesOnFocusLoss() const { return m_bNotifyOnFocusLoss; }
    void SetNotifyOnFocusLoss(BOOL notify) { m_bNotifyOnFocusLoss = notify; }
    // Starts editing (focus and select all) or ends it (the focus back to the bar).
    void SetFocused(BOOL start);
    // Ends the edit for a click outside the element; TRUE when it did.
    virtual BOOL EndEditOnOutsideClick(CPoint point);

    // ---- sizes ----
    // The width before scaling: the floaty width on the mini toolbar.
    int GetEditWidth() const;
    // The edit width scaled for the host's DPI and capped by the available width.
    int GetScaledEditWidth() const;
    int GetTextHeight() const { return m_nTextHeight; }
    int GetLabelWidth() const { return m_nLabelWidth; }
    CSize GetCompactSize(CDC* dc) override;
    CSize GetIntermediateSize(CDC* dc) override;
    CSize GetRegularSize(CDC* dc) override { return GetIntermediateSize(dc); }
    BOOL HasLargeImage() const override { return FALSE; }
    BOOL HasSmallImage() const override { return TRUE; }
    BOOL CanStretch() const override { return FALSE; }
    BOOL AllowsGroupSeparator() const override { return FALSE; }
    BOOL HandlesArrowKeys() const override { return TRUE; }
    BOOL IsHighlighted() const override { return m_bIsHighlighted || m_bHasFocus; }

    // ---- the element's slots ----
    void UpdateAfterLayout(CDC* dc) override;
    void OnRTLChanged(BOOL isRTL) override;
    void OnShow(BOOL show) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    void OnFontChanged() override;
    void Redraw() override;
    BOOL OnKeyTip(BOOL forMenu) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnHighlight(BOOL highlight) override;
    void OnSetFocus(BOOL focus) override { SetFocused(focus); }
    void OnEnableChanged(BOOL enabled) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    BOOL CollectByKeywords(const std::vector<CString>&, CKTRibbonElementArray&, int, BOOL, BOOL) override
    {
        return FALSE;  // an edit is never a result of the command search
    }
    BOOL HasMenu() const override { return FALSE; }
    // Draws the element as a commands list shows it: image, label and a sample box.
    virtual void DrawInCommandsList(CDC* dc, const CString& label, int textOffset, CRect row);

    // ---- slots the edit adds ----
    virtual BOOL HasSpinButtons() const { return m_bHasSpinButtons; }
    virtual BOOL CanEnableSearchMode() const { return TRUE; }
    virtual void DrawLabel(CDC* dc);
    virtual CKTRibbonEditCtrl* CreateEdit(CWnd* parent, DWORD style);
    virtual void DropDownList() {}
    virtual BOOL OnEditChange() { return FALSE; }
    virtual BOOL IsSearchBox() const { return FALSE; }
    // The index of the item whose text begins with the prefix; -1 when none.
    virtual int FindAutoCompleteItem(const CString& /*prefix*/) { return -1; }
    virtual void OnSpinDelta(NMUPDOWN*) {}
    virtual BOOL CreateSpinButton(CKTRibbonEditCtrl* edit, CWnd* parent);
    virtual void DrawSearchImage(CDC* dc, CRect rect);
    virtual BOOL IsCompactSearch() const { return FALSE; }
    // Asks the command target for suggestions of the current text; TRUE when it gave some.
    virtual BOOL FillAutoCompleteList(const CString& text, CStringList& list);
    BOOL IsSearchExpanded() const { return m_bSearchExpanded; }
    // Expands or collapses a compact search box.
    void ToggleCollapsedSearch();
    // A compact search box shown as a button.
    BOOL IsCollapsedSearch() const { return IsCompactSearch() && !m_bSearchExpanded; }
    // The drop button's width (combo boxes); 0 here.
    virtual int GetDropButtonWidth() const { return 0; }
    int GetEditLeft() const { return m_nEditLeft; }
    // The size of the box's small glyphs (search, clear) on the host.
    CSize GetEditImageSize() const { return CSize(Scale(kEditImage), Scale(kEditImage)); }
    static constexpr int kEditImage = 16;

    // ---- what the looks read ----
    // The edit part; the box runs from its left to the element's right.
    const CRect& GetEditRect() const { return m_rectEdit; }
    // Drawn like a read-only box: the highlight does not whiten it.
    BOOL IsReadOnlyLook() const { return m_bReadOnlyLook || m_bReadOnly; }
    BOOL HasFocus() const { return m_bHasFocus; }

    CRect m_rectEdit;
    CRect m_rectDropButton;
    BOOL m_bReadOnlyLook = FALSE;
    BOOL m_bHasFocus = FALSE;  // being edited: the edit window has the focus

    // Fields set before the edit window is made.
    int m_nTextLimit = 0;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bNoScaling = FALSE;
    BOOL m_bAutoCompleteFromItems = FALSE;
    BOOL m_bHasDropDown = FALSE;
    BOOL m_bSuppressNotify = FALSE;  // set while the suggestion list is driven
    BOOL m_bSynchronizing = FALSE;   // set while a copy's value comes in
    COLORREF m_clrCachedText = COLORREF(-1);

protected:
    void CommonInit();
    // Makes the plain-text edit window over the host, aligned, enabled and
    // filled as the element is; null without a host or when it cannot be made.
    CKTRibbonEditCtrl* MakeEditWindow(CWnd* host);
    // Hides the windows or places them over the edit area.
    void PositionEditWindows();
    void HideEditWindows();
    void PlaceClearButton();
    // The rectangle of the edit window inside the element.
    CRect EditWindowRect() const;
    // A scaled pixel value (the element's host window).
    int ScaledWidth(int width) const;
    void DrawBox(CDC* dc);
    void DrawTextInPlace(CDC* dc);
    CToolTipCtrl* HostToolTips() const;
    void AddToolTipWindows();
    void RemoveEditToolTip();
    friend class CKTRibbonEditCtrl;

    CString m_strEdit;
    CKTRibbonEditCtrl* m_pWndEdit = nullptr;
    CKTRibbonSpinButtonCtrl* m_pWndSpin = nullptr;
    CKTClearButton* m_pClearButton = nullptr;
    int m_nWidth = 0, m_nWidthFloaty = 0;
    BOOL m_bHasSpinButtons = FALSE;
    int m_nMin = kUnsetSpin, m_nMax = kUnsetSpin;
    int m_nAlign = kAlignLeft;
    int m_nLabelWidth = 0;
    BOOL m_bNotifyOnFocusLoss = TRUE;
    BOOL m_bSearchMode = FALSE;
    CString m_strPrompt;
    CKTToolBarImages m_imageSearch, m_imageSearch2;
    COLORREF m_clrSearchImage = COLORREF(-1), m_clrSearchImage2 = COLORREF(-1);
    int m_nAvailableWidth = -1;
    BOOL m_bAutoCompleteList = FALSE;
    COLORREF m_clrHighlightText = COLORREF(-1), m_clrHighlightFill = COLORREF(-1);
    int m_nTextHeight = 0;
    int m_nEditLeft = -1;
    BOOL m_bSearchExpanded = FALSE;
    int m_nLastReason = kReasonNone;
};

// The toolkit's themed group box: a group-box button window painted through
// the look (frame, caption gap, caption text, on glass when asked), with an
// optional check box or radio button in its caption that checks the group
// and can enable or disable the controls inside it, and an optional
// description centred inside the frame. Radios of one non-zero radio group
// id exclude each other; a checked radio does not uncheck itself.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxwin/CButton.h"
#include "toolkit/themes/KTGroupLookQueries.h"

class CKTGroup : public CButton, public CKTGroupLookQueries {
    DECLARE_DYNCREATE(CKTGroup)

public:
    enum CheckKind { kNoCheck = 0, kCheckBox = 1, kRadio = 2 };
    // Posted to itself after a hover or focus change; redraws the caption.
    static constexpr UINT kRedrawCaptionMessage = WM_USER + 1001;

    CKTGroup();
    CKTGroup(const CKTGroup&) = delete;
    CKTGroup& operator=(const CKTGroup&) = delete;

    // ---- overridable behaviour, in slot order ----
    virtual void DrawGroup(CDC* dc, CRect rect);
    void CalcCaptionRect(CRect& caption, CDC* dc, const CString& text, const CRect& client,
                         const CSize& check) override;
    void GetCheckSize(CSize& size, CKTVisualManager* look) override;
    virtual void GetCaptionTextSize(CSize& size, CDC* dc, const CString& text);
    void DrawCaption(CDC* dc, const CRect& caption, const CSize& check, int gap) override;
    virtual void DoPaint(CDC* dc);
    virtual void EnableContent(BOOL enable);
    virtual void DrawCheck(CDC* dc, CRect rect, BOOL hot, BOOL pressed);
    virtual void DrawCaptionText(CDC* dc, CRect rect, const CString& text, BOOL focused);

    // Nothing without a check kind or when unchanged.
    void SetCheck(BOOL checked, BOOL redraw = TRUE);
    BOOL IsChecked() const { return m_bChecked; }
    const CRect& GetCaptionRect() const { return m_rectCaption; }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsCaptured() const { return m_bCaptured; }

    // ---- accessibility (the group itself, with a check kind) ----
    HRESULT get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

    // ---- settings (public; set before the window is subclassed) ----
    BOOL m_bOnGlass = FALSE;
    BOOL m_bVisualManagerStyle = FALSE;
    COLORREF m_clrText = COLORREF(-1);  // -1: the look's caption colour
    BOOL m_bPaintedByParent = FALSE;    // draws nothing itself unless it has a check
    int m_nCheckKind = kNoCheck;
    BOOL m_bCheckEnablesContent = FALSE;
    int m_nRadioGroup = 0;              // radios with the same non-zero id exclude each other
    BOOL m_bShowUnderlines = FALSE;
    BOOL m_bShowDescription = FALSE;
    CString m_strDescription;
    COLORREF m_clrDescription = 0xFF000000;  // the caption colour

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelMode();
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnChangeUnderline(WPARAM wParam, LPARAM lParam);

    // The parent repaints its area under the caption, then the group the caption.
    void RedrawCaption();
    void RedrawParentUnder();
    void SendClick();
    void ClearMouseState();
    // A check box toggles; a radio only checks.
    void ToggleFromUser();
    void UncheckOtherRadios();
    CString CaptionText(const CString& text) const;
    HFONT GroupFont() const;
    bool PaintsByDefault() const;

    HFONT m_hFont = nullptr;
    CRect m_rectCaption;
    BOOL m_bHot = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bChecked = FALSE;
    BOOL m_bContextHelpMode = FALSE;
};

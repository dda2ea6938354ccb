// One document tab of the ribbon caption: the MDI child's title, its icon,
// a close glyph and the active mark (the button's check). A press
// activates the child and, away from the glyph, may start dragging it; a
// press and release on the glyph closes the document.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"

class CKTRibbonCaptionMDITab : public CKTRibbonCaptionMDITabsButton {
    DECLARE_DYNAMIC(CKTRibbonCaptionMDITab)
public:
    CKTRibbonCaptionMDITab(HWND child, LPCSTR label, int image);

    HWND GetChild() const { return m_hChild; }
    int GetImage() const { return m_nImage; }
    void SetImage(int image) { m_nImage = image; }
    const CRect& GetCloseRect() const { return m_rectClose; }
    BOOL IsCloseHot() const { return m_bCloseHot; }
    BOOL IsClosePressed() const { return m_bClosePressed; }
    BOOL IsLaidOut() const { return m_bLaidOut; }

    virtual BOOL IsTruncated() const { return m_bTruncated; }
    virtual BOOL IsLastVisible() const { return m_bLastVisible; }
    // Whether the tab has a glyph: measuring, whether it keeps room for one;
    // drawing, whether it shows one now.
    virtual BOOL HasCloseButton(BOOL measure) const;
    // The glyph's rectangle for the tab's rectangle: right-aligned 4 scaled
    // pixels in, centred vertically; none when the glyph would take half the tab.
    void PlaceCloseGlyph();
    // Asks the client area to activate the tab's child.
    void ActivateChild();

    CString GetToolTipText() const override;
    CSize GetIntermediateSize(CDC* dc) override;
    CSize GetRegularSize(CDC* dc) override { return GetIntermediateSize(dc); }
    void ResetDisplayMode(BOOL smallLayout) override;
    void OnDraw(CDC* dc) override;
    void OnLButtonDown(CPoint point) override;
    void OnLButtonUp(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    void OnHighlight(BOOL on) override;
    BOOL DoDefaultAction() override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    // Set by the row's layout.
    BOOL m_bLaidOut = FALSE, m_bTruncated = FALSE, m_bLastVisible = FALSE;
    int m_nExtraWidth = 0;
    // Drawn into the drag window's whole client area.
    BOOL m_bInDragWindow = FALSE;
    DWORD_PTR m_dwTabData = 0;
    COLORREF m_clrBack = COLORREF(-1), m_clrText = COLORREF(-1);

protected:
    HWND ChildWindow() const override { return m_hChild; }

private:
    // The small image size of the row's images; 0 x 0 without one.
    CSize SmallImageSize() const;
    void RedrawClose();

    HWND m_hChild = nullptr;
    int m_nImage = -1;
    CRect m_rectClose;
    BOOL m_bCloseHot = FALSE, m_bClosePressed = FALSE;
};

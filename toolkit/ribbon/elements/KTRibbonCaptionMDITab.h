// One document tab of the ribbon caption: the MDI child's title, its icon,
// a close glyph and the active mark (the button's check). A press
// activates the child and, away from the glyph, may start dragging it; a
// press and release on the glyph closes the document.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/graphics/KTAnimationManager.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"

class CKTRibbonCaptionMDITab : public CKTRibbonCaptionMDITabsButton, public CKTAnimationManager {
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

    // ---- the animated image ----
    // Shows the row's tab images in turn, the next one every period (a
    // running animation is not restarted); with the redraw flag the row is
    // redrawn at the start and at every frame.
    BOOL StartImageAnimation(UINT periodMs, BOOL redraw);
    void StopImageAnimation(BOOL redraw);
    // The image shown now; -1 while not animating.
    int GetAnimatedImage() const { return m_nAnimatedImage; }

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
    void OnAnimationValueChanged(double previous, double current) override;

private:
    // The small image size of the row's images; 0 x 0 without one.
    CSize SmallImageSize() const;
    void RedrawClose();
    void RedrawRow();

    HWND m_hChild = nullptr;
    int m_nImage = -1;
    CRect m_rectClose;
    BOOL m_bCloseHot = FALSE, m_bClosePressed = FALSE;
    int m_nAnimatedImage = -1;
    BOOL m_bAnimationRedraw = FALSE;
};

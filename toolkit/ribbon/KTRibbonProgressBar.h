// A progress indicator on a ribbon or its status bar: a range, a position
// kept inside it and an indeterminate (infinite) mode, drawn by the look.
#pragma once

#include "toolkit/ribbon/KTBaseRibbonElement.h"

class CKTRibbonProgressBar : public CKTBaseRibbonElement {
    DECLARE_DYNCREATE(CKTRibbonProgressBar)
public:
    CKTRibbonProgressBar() = default;
    // width x height in pixels at 96 DPI.
    CKTRibbonProgressBar(UINT id, int width = 100, int height = 22, BOOL vertical = FALSE, int simplifiedStyle = 1,
                         BOOL hiddenInNormalMode = FALSE);

    // No check, no redraw.
    void SetRange(int minimum, int maximum)
    {
        m_nMin = minimum;
        m_nMax = maximum;
    }
    // Clamped to the range (lower bound first, then the upper); redraws when asked.
    void SetPos(int position, BOOL redraw = TRUE);
    void SetInfiniteMode(BOOL on) { m_bInfinite = on; }
    int GetPos() const { return m_nPos; }
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    BOOL IsInfiniteMode() const { return m_bInfinite; }
    BOOL IsVertical() const { return m_bVertical; }
    // The filled part of a bar rectangle.
    CRect GetChunkRect(const CRect& bar) const;

    CSize GetRegularSize(CDC* dc) override;
    CSize GetIntermediateSize(CDC* dc) override { return GetRegularSize(dc); }
    CSize GetCompactSize(CDC* dc) override { return GetRegularSize(dc); }
    void ResetDisplayMode(BOOL) override
    {
        m_bCompactMode = FALSE;
        m_bIntermediateMode = TRUE;
    }
    BOOL IsFocusable() const override { return FALSE; }
    BOOL HasCustomizableCommand() const override { return FALSE; }
    BOOL CanStretch() const override { return FALSE; }
    BOOL IsNotOnQAT() const override { return FALSE; }
    BOOL ShowsListMark() const override { return FALSE; }
    BOOL CollectByKeywords(const std::vector<CString>&, CKTRibbonElementArray&, int, BOOL, BOOL) override
    {
        return FALSE;
    }
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void OnDraw(CDC* dc) override;
    // A sample bar, half filled, after the text in the last 2 x height pixels.
    void DrawOnList(CDC* dc, const CString& text, int textOffset, CRect rect) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    int m_nMin = 0, m_nMax = 100, m_nPos = 0;
    int m_nWidth = 100, m_nHeight = 22;
    BOOL m_bInfinite = FALSE;
    BOOL m_bVertical = FALSE;

private:
    // A quick access toolbar copy or a simplified-mode bar is laid out horizontally at a fixed size.
    BOOL IsSmallForm() const { return m_nPlacement != 0 || m_bSimplifiedMode; }
};

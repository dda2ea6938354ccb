// The 2012 studio look's docking parts: the divider beside a docked pane
// (flat, or with a short gradient band level with the main frame's caption)
// and the smart-docking markers' face, frame and glyph colour.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookMarkerState.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

// Draws docking parts from the theme's brushes and the shared bar colours, passing the call to an
// earlier look outside normal colour mode. The divider's shape depends on the pane's alignment and
// on one static flag that applies to every instance. A marker's face, frame and glyph colour come
// from separate calls that share no stored state, so their tests for pressed and blue must be kept
// in step.
constexpr DWORD kVs12PaneLeft = 0x1000, kVs12PaneTop = 0x2000, kVs12PaneBottom = 0x8000;
constexpr int kVs12DividerBandExtra = 10;

DWORD Vs12AlignmentOf(CWnd* pane)
{
    const auto* bar = dynamic_cast<CKTBaseControlBar*>(pane);
    // A window that is not a control bar gives 0, which the divider code treats like a pane on the
    // right.
    return bar != nullptr ? bar->GetCurrentAlignment() : 0;
}

// The top of the main frame's client area in the pane's client coordinates;
// the divider's own top without a main frame or a pane window.
int Vs12MainClientTop(CWnd* pane, const CRect& divider)
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr || main->GetSafeHwnd() == nullptr || pane == nullptr || pane->GetSafeHwnd() == nullptr)
        return divider.top;
    CPoint top(0, 0);
    main->ClientToScreen(&top);
    // Going through screen coordinates can give a negative result: a main client top at screen y
    // 100 and a pane at 130 give -30.
    pane->ScreenToClient(&top);
    return top.y;
}

}  // namespace

BOOL CKTVisualManagerVS2012::m_bFlatPaneDivider = FALSE;

void CKTVisualManagerVS2012::DrawPropSheetPaneIcon(CDC* dc, CWnd* pane, CRect rect, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode() || IsBlue()) {
        CKTVisualManagerVS2010::DrawPropSheetPaneIcon(dc, pane, rect, selected);
        return;
    }
    const COLORREF border = GetPropSheetPaneBorderColor();
    const DWORD alignment = Vs12AlignmentOf(pane);
    const bool horizontal = (alignment & (kVs12PaneTop | kVs12PaneBottom)) != 0;
    if (m_bFlatPaneDivider) {
        ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
        CRect line = rect;
        if (horizontal) {
            // A single-pixel line along the divider's edge on the side the pane is docked to, with
            // right as the fallback.
            if (alignment & kVs12PaneTop) line.bottom = line.top + 1;
            else line.top = line.bottom - 1;
        } else if (alignment & kVs12PaneLeft) {
            line.right = line.left + 1;
        } else {
            line.left = line.right - 1;
        }
        dc->FillSolidRect(line, m_clrEditBorder);
        return;
    }
    if (horizontal) {
        dc->FillSolidRect(rect, border);
        return;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    const int centre = rect.left + rect.Width() / 2;
    const int top = Vs12MainClientTop(pane, rect);
    const int height = ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYFRAME) + kVs12DividerBandExtra;
    // Covers roughly the middle of the divider: from 100 to 106 the centre is 103 and the band
    // runs from 102 to 105. With a caption of 23 and a frame of 4 it is 29 high.
    CRect band(centre - 1, top, (centre + rect.right) / 2 + 1, top + height);
    // Cut to the divider, so a band wholly above or below it vanishes and only the bar face
    // remains.
    band.IntersectRect(band, rect);
    if (band.IsRectEmpty()) return;
    // Saved so that the clip set for the gradient does not affect later drawing.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(band);
    CKTDrawManager(*dc).PaintTwoPartGradient(band, border, globalData.clrBarFace, globalData.clrBarFace, border, TRUE,
                                             50);
    dc->RestoreDC(saved);
}

BOOL CKTVisualManagerVS2012::DrawSmartDockingMarker(CDC* dc, CRect& rect, const CKTLookMarkerState& marker)
{
    if (!IsNormalColorMode() || IsBlue()) return CKTVisualManager2003::DrawSmartDockingMarker(dc, rect, marker);
    if (dc == nullptr) return TRUE;
    // The order matters: a marker both pressed and hot gets the ordinary highlight unless
    // highlightOnPress is set. One that is neither is left unpainted, yet TRUE is still returned.
    if (marker.pressed && marker.highlightOnPress) ktlook::FillWithBrush(dc, rect, m_brAccentHilight);
    else if (marker.pressed && !marker.hot)
        dc->FillSolidRect(rect, IsDark() ? globalData.clrBarLight : globalData.clrBarShadow);
    else if (marker.hot) ktlook::FillWithBrush(dc, rect, m_brHighlight);
    return TRUE;
}

BOOL CKTVisualManagerVS2012::DrawSmartDockingMarkerBorder(CDC* dc, CRect rect, const CKTLookMarkerState& marker)
{
    if (!IsNormalColorMode()) return CKTVisualManager2003::DrawSmartDockingMarkerBorder(dc, rect, marker);
    // Only the blue variant draws a frame, and only for this pressed state; the others return TRUE
    // without one.
    if (dc != nullptr && IsBlue() && marker.pressed && marker.highlightOnPress)
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    return TRUE;
}

COLORREF CKTVisualManagerVS2012::GetSmartDockingMarkerColor(CWnd* marker, BOOL hot, BOOL pressed, BOOL enabled)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2010::GetSmartDockingMarkerColor(marker, hot, pressed, enabled);
    if (!enabled) return globalData.clrGrayText;
    // The pressed glyph contrasts with the accent: nearly black on a light accent in the dark
    // variant, the bar highlight colour on a darker accent in the light one. Hot alone changes
    // nothing.
    if (pressed && IsDark() && m_bLightAccent) return RGB(10, 10, 10);
    if (pressed && IsLight() && !m_bLightAccent) return globalData.clrBarHilite;
    return globalData.clrBarText;
}

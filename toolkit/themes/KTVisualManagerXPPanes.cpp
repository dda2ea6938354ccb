// The flat look's task panes, grid marks, planner captions and the light
// box's close button.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

using ktlook::kNoColor;
constexpr int kPaneGlyphClose = 5;
// An unscaled size; DrawLightBoxFrame scales it for the window being painted before using it.
constexpr int kPaneGlyphSize = 9;

}  // namespace

// Draws a single line along the top edge of the rectangle. The pen belongs to globalData and is
// only borrowed, so the old one is selected back and nothing is deleted.
void CKTVisualManagerXP::DrawTasksPaneSeparator(CDC* dc, CRect rect, BOOL)
{
    if (dc == nullptr) return;
    CPen* old = dc->SelectObject(&globalData.penBarShadow);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    dc->SelectObject(old);
}

// Left empty on purpose of the override: task pane groups have no frame in this look, and the base
// class's version does not run.
void CKTVisualManagerXP::DrawTasksPaneGroupFrame(CDC*, CRect, BOOL, BOOL) {}

// The extension is cut from the bottom of the window-colored fill only: with a height of 20 and an
// extension of 4, the top 16 rows are filled. The hot highlight and the centering of the glyph use
// the full rectangle.
void CKTVisualManagerXP::DrawTasksPaneScrollButton(CDC* dc, CRect rect, int extension, int glyph, BOOL hot)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), CRect(rect.left, rect.top, rect.right, rect.bottom - extension),
               static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));
    if (hot) {
        FillWith(dc, rect, m_brHighlight);
        dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, rect,
                              hot ? CMenuGlyphs::VariantForBackground(m_clrHighlight, TRUE) : CMenuGlyphs::kBlack);
}

// Only a selected appointment is drawn here; all others go to the base class. The returned color
// is meant for the appointment's text.
COLORREF CKTVisualManagerXP::DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot,
                                                         BOOL noLine, BOOL horizontal)
{
    if (!selected || IsHighContrast() || dc == nullptr) {
        return CKTVisualManager::DrawPlannerAppointmentFrame(dc, view, rect, selected, hot, noLine, horizontal);
    }
    // The rectangle is passed by reference, so the caller gets it back one pixel smaller on each
    // side and whatever it draws next stays inside the rim.
    rect.DeflateRect(1, 1);
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brHighlight.GetSafeHandle()));
    KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1), m_penHighlightBorder,
               m_clrHighlightBorder);
    return globalData.clrBtnText;
}

// The item is first drawn like a group-by item. Selection then fills one pixel further in, so the
// edge of that drawing remains visible. A result of kNoColor means that no special text color is
// asked for.
COLORREF CKTVisualManagerXP::DrawGridColumnChooserItem(CWnd* list, CDC* dc, CRect rect, BOOL selected)
{
    if (IsBasicColorMode()) return CKTVisualManager::DrawGridColumnChooserItem(list, dc, rect, selected);
    DrawGridGroupByItem(list, dc, rect);
    if (!selected || dc == nullptr) return kNoColor;
    rect.DeflateRect(1, 1);
    FillWith(dc, rect, m_brHighlight);
    return GetMenuItemTextColor(FALSE);
}

void CKTVisualManagerXP::DrawLightBoxFrame(CDC* dc, CWnd* lightBox, CRect rect, BOOL hot, BOOL pressed)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawLightBoxFrame(dc, lightBox, rect, hot, pressed);
        return;
    }
    if (dc == nullptr) return;
    const int glyph = globalUtils.ScaleIntForWindow(kPaneGlyphSize, KTPaintingWindow());
    // The button is a centered cell twice the glyph's size, cut down where the rectangle is
    // smaller. With a glyph of 9, a 40 by 20 rectangle gives an 18 by 18 cell at offset 11, 1.
    const CSize cell(std::min(rect.Width(), 2 * glyph), std::min(rect.Height(), 2 * glyph));
    const CRect box(CPoint(rect.left + (rect.Width() - cell.cx) / 2, rect.top + (rect.Height() - cell.cy) / 2), cell);
    // At rest nothing is filled; this color only serves to choose the glyph's color for the
    // background assumed to be there.
    COLORREF face = globalData.clrBtnFace;
    if (pressed) {
        FillWith(dc, box, m_brHighlightPressed);
        face = m_clrHighlightPressed;
    } else if (hot) {
        FillWith(dc, box, m_brHighlight);
        face = m_clrHighlight;
    }
    DrawMenuGlyph(dc, box, kPaneGlyphClose, KTGlyphColorFor(face));
    if (hot || pressed) dc->Draw3dRect(box, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
}

void CKTVisualManagerXP::DrawGridSelectAllMarkForward(CWnd* grid, CDC* dc, CRect rect, BOOL pressed)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawGridSelectAllMarkForward(grid, dc, rect, pressed);
        return;
    }
    DrawGridSelectAllTriangle(dc, grid, rect, pressed);
}

namespace {

// A null window or one that is not a CKTGridCtrl fails the cast and counts as a grid in ordinary
// colors.
bool GridInBarColors(CWnd* grid)
{
    const CKTGridCtrl* queries = dynamic_cast<const CKTGridCtrl*>(grid);
    return queries != nullptr && queries->IsBarMode();
}

}  // namespace

COLORREF CKTVisualManagerXP::GetGridItemBorderColor(CWnd* grid, BOOL ownColors)
{
    if (IsLowColor()) return CKTVisualManager::GetGridItemBorderColor(grid, ownColors);
    return CKTDrawManager::ScaleColorPercent(GridInBarColors(grid) ? globalData.clrBarFace : globalData.clrBtnFace, 94);
}

COLORREF CKTVisualManagerXP::GetGridLeftItemBorderColor(CWnd* grid, BOOL)
{
    return GridInBarColors(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

// Limits drawing to the lower right triangle of the rectangle. The dc must not be null, and the
// caller has to hand the returned value to RestoreDC, or the clip stays in force for later
// drawing.
int CKTVisualManagerXP::ClipToSelectAllTriangle(CDC* dc, const CRect& rect)
{
    // The triangle is clipped inside whatever clip the caller set, which comes back with RestoreDC.
    const int saved = dc->SaveDC();
    const POINT corners[3] = {{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    CRgn triangle;
    triangle.CreatePolygonRgn(corners, 3, WINDING);
    // The dc keeps its own copy of the region, so the local one may be destroyed on return.
    dc->SelectClipRgn(&triangle, RGN_AND);
    return saved;
}

// The whole rectangle is filled and the clip gives the mark its shape. In basic color mode a
// pressed mark looks the same as one at rest.
void CKTVisualManagerXP::DrawGridSelectAllTriangle(CDC* dc, CWnd*, CRect rect, BOOL pressed)
{
    if (dc == nullptr) return;
    const int saved = ClipToSelectAllTriangle(dc, rect);
    if (pressed && !IsBasicColorMode()) {
        FillWith(dc, rect, m_brHighlightPressed);
    } else {
        dc->FillSolidRect(rect, globalData.clrBarShadow);
    }
    dc->RestoreDC(saved);
}

// Only focus is drawn in this look; the selected flag is passed to the base class and has no
// effect otherwise.
void CKTVisualManagerXP::DrawGridItemFocus(CWnd* grid, CDC* dc, CRect rect, BOOL focused, BOOL selected)
{
    if (IsBasicColorMode()) {
        CKTVisualManager::DrawGridItemFocus(grid, dc, rect, focused, selected);
        return;
    }
    if (dc == nullptr) return;
    rect.DeflateRect(1, 1);
    if (!focused) return;
    FillWith(dc, rect, m_brHighlight);
    dc->Draw3dRect(rect, m_clrHighlightBorder, m_clrHighlightBorder);
}

// The separator runs down the right edge in the schedule view and along the bottom edge otherwise.
// The subtracted 1 keeps it on the last column or row inside the rectangle, over the fill.
void CKTVisualManagerXP::FillPlannerDayCaption(CDC* dc, CWnd*, CRect rect, BOOL scheduleView)
{
    if (dc == nullptr) return;
    ::FillRect(dc->GetSafeHdc(), &rect, static_cast<HBRUSH>(m_brHighlight.GetSafeHandle()));
    const bool schedule = scheduleView != FALSE;
    KTDrawLine(dc, schedule ? CPoint(rect.right - 1, rect.top) : CPoint(rect.left, rect.bottom - 1),
               schedule ? CPoint(rect.right - 1, rect.bottom) : CPoint(rect.right, rect.bottom - 1), m_penSeparator,
               m_clrSeparator);
}

// The 2010 studio look's grid: the light blue selection brushes, the grey
// line colour, the column header border, filter box and group-by parts.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/visual/KTGridColorData.h"

namespace {

constexpr int kGridDropGlyph = 0;

// A null pointer or a window that is not a CKTGridCtrl fails the cast and answers false. The two
// helpers below work the same way, so callers need no null test first.
bool Vs2010GridBarMode(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->IsBarMode();
}

bool Vs2010GridOwnColors(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->UsesOwnColors();
}

// When this is true, FillGridRowBackground returns a shadow colour instead of a text colour.
bool Vs2010GridLineOption(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->HasLineColorOption();
}

// Compares with the grid's own window, so the grid counts as unfocused while a child window of it,
// such as an editor, has the focus.
bool Vs2010GridFocused(CWnd* grid)
{
    return grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetFocus() == grid->GetSafeHwnd();
}

}  // namespace

// Both brushes must exist, because the fills pick one or the other by focus. If either is missing,
// the selection is left to the 2008 look.
bool CKTVisualManagerVS2010::HasGridSelectionBrushes() const
{
    return m_brGridSelected.GetSafeHandle() != nullptr && m_brGridSelectedInactive.GetSafeHandle() != nullptr;
}

COLORREF CKTVisualManagerVS2010::FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem,
                                              BOOL alternate)
{
    // Only a selected item that is not the focused one is painted here. The focused item stays
    // with the 2008 look even when it is selected.
    if (!HasGridSelectionBrushes() || !selected || focusedItem)
        return CKTVisualManagerVS2008::FillGridItem(dc, grid, rect, selected, focusedItem, alternate);
    const bool focused = Vs2010GridFocused(grid);
    // A null dc skips the painting but still gets the matching text colour back.
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, focused ? m_brGridSelected : m_brGridSelectedInactive);
    return focused ? m_clrGridSelectedText : m_clrGridSelectedInactiveText;
}

COLORREF CKTVisualManagerVS2010::FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    if (!IsNormalColorMode() || !HasGridSelectionBrushes())
        return CKTVisualManagerVS2008::FillGridRowBackground(dc, grid, rect, selected);
    const bool focused = Vs2010GridFocused(grid), bar = Vs2010GridBarMode(grid);
    // Without focus this fill uses the bar face or button face, depending on bar mode, and not the
    // inactive selection brush that FillGridItem takes.
    if (dc != nullptr)
        ktlook::FillWithBrush(dc, rect, focused ? m_brGridSelected : bar ? globalData.brBarFace : globalData.brBtnFace);
    // The line option is tested before the selection, so with it set the returned colour is the
    // same for selected and unselected rows.
    if (Vs2010GridLineOption(grid)) return bar ? globalData.clrBarShadow : globalData.clrBtnShadow;
    if (!selected) return globalData.clrWindowText;
    return focused ? m_clrGridSelectedText : m_clrGridSelectedInactiveText;
}

// The 2008 colours; the selected header and group rows as the normal ones,
// even rows in the bar light colour, and the row texts in the bar text colour.
BOOL CKTVisualManagerVS2010::GetGridDefaultColors(CKTGridColorData& colors, CWnd* /*grid*/)
{
    // The 2008 look fills in the whole set first; the lines below change only some of it, and
    // outside normal colour mode nothing.
    const BOOL answer = CKTVisualManagerVS2008::GetGridDefaultColors(colors);
    if (!IsNormalColorMode()) return answer;
    colors.headerSelColors = colors.headerColors;
    colors.groupSelColors = colors.groupColors;
    // This copy has to come before the even rows change, because the left offset keeps the 2008
    // colours that the even rows are about to lose.
    colors.leftOffsetColors = colors.evenColors;
    colors.evenColors.fillColor = globalData.clrBarLight;
    colors.evenColors.textColor = globalData.clrBarText;
    colors.oddColors.textColor = globalData.clrBarText;
    return answer;
}

// The flag is not used, and the colour is the same in every colour mode.
COLORREF CKTVisualManagerVS2010::GetGridLineColor(BOOL)
{
    return m_clrMenuBkgnd;
}

COLORREF CKTVisualManagerVS2010::FillGridColumnChooser(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors())
        return CKTVisualManagerVS2008::FillGridColumnChooser(dc, rect);
    // This is the brush the dialogs use, so the chooser matches the dialog background. The return
    // value is the text colour to draw with.
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
    return globalData.clrBarText;
}

COLORREF CKTVisualManagerVS2010::FillGridGroupByBox(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors())
        return CKTVisualManagerVS2008::FillGridGroupByBox(dc, rect);
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
    return globalData.clrBarText;
}

void CKTVisualManagerVS2010::DrawGridFilterBox(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    dc->Draw3dRect(rect, m_clrSeparatorDark, m_clrSeparatorDark);
    // A second rect one pixel further in makes the frame two pixels thick: a box of (0,0,20,16)
    // gets rects at (0,0,20,16) and (1,1,19,15).
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, m_clrSeparatorDark, m_clrSeparatorDark);
}

BOOL CKTVisualManagerVS2010::DrawGridColumnHeaderBorder(CDC* dc, CWnd*, CRect rect, BOOL /*pressed*/)
{
    // TRUE comes back even without a dc, so the answer does not show whether anything was painted.
    if (dc == nullptr) return TRUE;
    // Draws the left, top and right sides and leaves the bottom open. The right side is drawn at
    // right - 1, since a rect's right edge lies just outside it.
    KTDrawLine(dc, CPoint(rect.left, rect.bottom), CPoint(rect.left, rect.top), m_penSeparatorDark, m_clrSeparatorDark);
    KTDrawLine(dc, CPoint(rect.left, rect.top), CPoint(rect.right - 1, rect.top), m_penSeparatorDark,
               m_clrSeparatorDark);
    KTDrawLine(dc, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom), m_penSeparatorDark,
               m_clrSeparatorDark);
    return TRUE;
}

void CKTVisualManagerVS2010::FillGridGroupRowBackground(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    // FillSolidRect leaves its colour behind as the DC's background colour. Without the restore,
    // text drawn later in opaque mode would stand on the accent colour.
    const COLORREF old = dc->GetBkColor();
    dc->FillSolidRect(rect, m_clrGridAccent);
    dc->SetBkColor(old);
}

// In every colour mode.
COLORREF CKTVisualManagerVS2010::GetGridGroupByLineColor()
{
    return globalData.clrBarDkShadow;
}

// ---- backgrounds, headers, the select-all corner ----

void CKTVisualManagerVS2010::FillGridBackground(CDC* dc, CWnd* grid, CRect rect)
{
    // A grid outside bar mode keeps the 2008 background, while a null grid is painted here.
    if (dc == nullptr || !IsNormalColorMode() || (grid != nullptr && !Vs2010GridBarMode(grid))) {
        CKTVisualManagerVS2008::FillGridBackground(dc, grid, rect);
        return;
    }
    // Passing null on purpose skips the own-colours test in GetGridBackgroundBrush, so the result
    // is the toolbar brush and not the bar face.
    ktlook::FillWithBrush(dc, rect, GetGridBackgroundBrush(nullptr));
}

CBrush& CKTVisualManagerVS2010::GetGridBackgroundBrush(CWnd* grid)
{
    if (!IsNormalColorMode()) return CKTVisualManagerVS2008::GetGridBackgroundBrush(grid);
    // The bar face is for a real grid that does not use its own colours. A null grid and a grid
    // with own colours both go on to the toolbar brush.
    if (grid != nullptr && !Vs2010GridOwnColors(grid)) return globalData.brBarFace;
    // The light gradient brush may not have been created, and then the toolbar face stands in for
    // it. The result is a reference to a shared brush, so callers must not delete or change it.
    return m_brToolbarGradientLight.GetSafeHandle() != nullptr ? m_brToolbarGradientLight : m_brToolbarFace;
}

void CKTVisualManagerVS2010::DrawGridExpandBox(CDC* dc, CRect rect, BOOL expanded, COLORREF color)
{
    if (!IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawGridExpandBox(dc, rect, expanded, color);
        return;
    }
    DrawExpandBox(dc, rect, expanded, color);
}

// The lit face of a grid button (pressed or hot) or its resting bar face;
// the face colour comes back.
COLORREF CKTVisualManagerVS2010::FillGridButtonFace(CDC* dc, CRect& rect, BOOL pressed, BOOL hot)
{
    // The rect is a reference, so the caller's copy shrinks as well: (0,0,20,18) becomes
    // (1,0,20,17). DrawGridHeaderItem depends on this to centre its glyph on the visible face.
    rect.left++;
    rect.bottom--;
    if (pressed || hot) {
        // Pressed wins over hot here and in the colour returned below, so face and answer match.
        // The null button sends the fill to the 2008 look.
        FillWithBrushColor(dc, rect, pressed ? &m_brHighlightPressed : &m_brHighlight, nullptr);
        dc->Draw3dRect(rect, globalData.clrBarDkShadow, globalData.clrBarDkShadow);
        return pressed ? m_clrHighlightPressed : m_clrHighlight;
    }
    ktlook::FillWithBrush(dc, rect, globalData.brBarFace);
    dc->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarShadow);
    return globalData.clrBarFace;
}

void CKTVisualManagerVS2010::DrawGridHeaderItem(CDC* dc, CRect rect, BOOL enabled, BOOL pressed, BOOL hot)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::DrawGridHeaderItem(dc, rect, enabled, pressed, hot);
        return;
    }
    // A disabled item gets only a grey glyph, centred on the full rect because no face has been
    // drawn to shrink it.
    if (!enabled) {
        CMenuGlyphs::DrawCentered(dc, kGridDropGlyph, rect, CMenuGlyphs::kGray);
        return;
    }
    // The face has to be painted before the glyph, and its colour then decides which glyph variant
    // stands out against it.
    const COLORREF face = FillGridButtonFace(dc, rect, pressed, hot);
    CMenuGlyphs::DrawCentered(dc, kGridDropGlyph, rect, CMenuGlyphs::VariantForBackground(face, TRUE));
}

COLORREF CKTVisualManagerVS2010::DrawGridSelectAllArea(CDC* dc, CRect rect, BOOL selected, BOOL enabled, BOOL pressed,
                                                       BOOL hot)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2008::DrawGridSelectAllArea(dc, rect, selected, enabled, pressed, hot);
    // A disabled area is not painted at all; only the grey text colour comes back.
    if (!enabled) return globalData.clrGrayText;
    const COLORREF face = FillGridButtonFace(dc, rect, pressed, hot);
    // White text needs both a theme that is not dark and a dark face. In a dark theme the bar text
    // colour is used whatever the face.
    return !IsDarkTheme() && CKTDrawManager::IsDarkColor(face) ? RGB(255, 255, 255) : globalData.clrBarText;
}

void CKTVisualManagerVS2010::FillGridColumnHeader(CDC* dc, CWnd* grid, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillGridColumnHeader(dc, grid, rect);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgnd, TRUE);
}

void CKTVisualManagerVS2010::FillGridRowHeader(CDC* dc, CWnd*, CRect rect)
{
    // Has no colour mode test, unlike the column header, so the same brush is used in every mode.
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, m_brMenuFace);
}

// A selected row's header in the highlight gradient, any other in the
// header's own; separator lines right, top and bottom.
BOOL CKTVisualManagerVS2010::DrawGridRowHeaderBorder(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    if (dc == nullptr || !IsNormalColorMode())
        return CKTVisualManagerVS2008::DrawGridRowHeaderBorder(dc, grid, rect, selected);
    // Although it is named for the border, this fills the whole rect, covering anything
    // FillGridRowHeader put there. Header text must therefore be drawn after this call.
    if (selected)
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrHighlightDnGradientDark, m_clrHighlightGradientLight, TRUE);
    else
        CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgnd, TRUE);
    KTDrawLine(dc, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom), m_penSeparatorDark,
               m_clrSeparatorDark);
    KTDrawLine(dc, CPoint(rect.left, rect.top), CPoint(rect.right, rect.top), m_penSeparatorDark, m_clrSeparatorDark);
    // The bottom line sits at bottom - 1 to stay inside the rect. The left side gets no line,
    // unlike in the column header border.
    KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1), m_penSeparatorDark,
               m_clrSeparatorDark);
    return TRUE;
}

void CKTVisualManagerVS2010::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillGridSelectAllArea(dc, grid, rect, pressed);
        return;
    }
    // The same gradient as the column headers, so the corner blends into them. The pressed flag
    // reaches only the 2008 look.
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgnd, TRUE);
}

BOOL CKTVisualManagerVS2010::DrawGridSelectAllBorder(CDC* dc, CWnd* grid, CRect rect, BOOL pressed)
{
    if (dc == nullptr || !IsNormalColorMode()) return CKTVisualManagerVS2008::DrawGridSelectAllBorder(dc, grid, rect, pressed);
    dc->Draw3dRect(rect, m_clrSeparatorDark, m_clrSeparatorDark);
    return TRUE;
}

// ---- group-by items, caption and filter rows, data bars ----

void CKTVisualManagerVS2010::DrawGridGroupByItem(CWnd*, CDC* dc, CRect rect)
{
    if (dc == nullptr) return;
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgnd, TRUE);
    // The lighter colour at the top and left with the shadow at the bottom and right makes the
    // item look raised.
    dc->Draw3dRect(rect, globalData.clrWindow, globalData.clrBtnShadow);
}

COLORREF CKTVisualManagerVS2010::DrawGridCaptionRow(CDC* dc, CWnd* grid, CRect rect)
{
    // The 2008 look paints the row in all cases; only the returned text colour is replaced, and a
    // grid with its own colours keeps the inherited one.
    const COLORREF inherited = CKTVisualManagerVS2008::DrawGridCaptionRow(dc, grid, rect);
    return IsNormalColorMode() && !Vs2010GridOwnColors(grid) ? globalData.clrBarText : inherited;
}

void CKTVisualManagerVS2010::FillGridFilterRow(CWnd* grid, CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerVS2008::FillGridFilterRow(grid, dc, rect);
        return;
    }
    CKTDrawManager(*dc).PaintLinearGradient(rect, m_clrMenuFace, m_clrMenuBkgnd, TRUE);
    // Lines go only on the right and bottom edges, so cells lying side by side show one line
    // between them and not two.
    KTDrawLine(dc, CPoint(rect.right - 1, rect.top), CPoint(rect.right - 1, rect.bottom), m_penSeparatorDark,
               m_clrSeparatorDark);
    KTDrawLine(dc, CPoint(rect.left, rect.bottom - 1), CPoint(rect.right, rect.bottom - 1), m_penSeparatorDark,
               m_clrSeparatorDark);
}

COLORREF CKTVisualManagerVS2010::FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue)
{
    // Unselected cells go to the 2008 look, and so do selected ones when the selection brushes are
    // missing. The value flag is not read here beyond that call.
    if (!IsNormalColorMode() || !selected || !HasGridSelectionBrushes())
        return CKTVisualManagerVS2008::FillGridDataBarCell(dc, grid, rect, selected, hasValue);
    if (dc != nullptr)
        ktlook::FillWithBrush(dc, rect, Vs2010GridFocused(grid) ? m_brGridSelected : m_brGridSelectedInactive);
    // The accent colour comes back with or without focus; only the fill behind it depends on the
    // focus.
    return m_clrGridAccent;
}

// The 2010 studio look's grid: the light blue selection brushes, the grey
// line colour, the column header border, filter box and group-by parts.
#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2010.h"
#include "toolkit/visual/KTGridColorData.h"

namespace {

bool Vs2010GridBarMode(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->IsBarMode();
}

bool Vs2010GridLineOption(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->HasLineColorOption();
}

bool Vs2010GridFocused(CWnd* grid)
{
    return grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetFocus() == grid->GetSafeHwnd();
}

}  // namespace

bool CKTVisualManagerVS2010::HasGridSelectionBrushes() const
{
    return m_brGridSelected.GetSafeHandle() != nullptr && m_brGridSelectedInactive.GetSafeHandle() != nullptr;
}

COLORREF CKTVisualManagerVS2010::FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem,
                                              BOOL alternate)
{
    if (!HasGridSelectionBrushes() || !selected || focusedItem)
        return CKTVisualManagerVS2008::FillGridItem(dc, grid, rect, selected, focusedItem, alternate);
    const bool focused = Vs2010GridFocused(grid);
    if (dc != nullptr) ktlook::FillWithBrush(dc, rect, focused ? m_brGridSelected : m_brGridSelectedInactive);
    return focused ? m_clrGridSelectedText : m_clrGridSelectedInactiveText;
}

COLORREF CKTVisualManagerVS2010::FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    if (!IsNormalColorMode() || !HasGridSelectionBrushes())
        return CKTVisualManagerVS2008::FillGridRowBackground(dc, grid, rect, selected);
    const bool focused = Vs2010GridFocused(grid), bar = Vs2010GridBarMode(grid);
    if (dc != nullptr)
        ktlook::FillWithBrush(dc, rect, focused ? m_brGridSelected : bar ? globalData.brBarFace : globalData.brBtnFace);
    if (Vs2010GridLineOption(grid)) return bar ? globalData.clrBarShadow : globalData.clrBtnShadow;
    if (!selected) return globalData.clrWindowText;
    return focused ? m_clrGridSelectedText : m_clrGridSelectedInactiveText;
}

// The 2008 colours; the selected header and group rows as the normal ones,
// even rows in the bar light colour, and the row texts in the bar text colour.
BOOL CKTVisualManagerVS2010::GetGridDefaultColors(CKTGridColorData& colors)
{
    const BOOL answer = CKTVisualManagerVS2008::GetGridDefaultColors(colors);
    if (!IsNormalColorMode()) return answer;
    colors.headerSelColors = colors.headerColors;
    colors.groupSelColors = colors.groupColors;
    colors.leftOffsetColors = colors.evenColors;
    colors.evenColors.fillColor = globalData.clrBarLight;
    colors.evenColors.textColor = globalData.clrBarText;
    colors.oddColors.textColor = globalData.clrBarText;
    return answer;
}

COLORREF CKTVisualManagerVS2010::GetGridLineColor(BOOL)
{
    return m_clrMenuBkgnd;
}

COLORREF CKTVisualManagerVS2010::FillGridColumnChooser(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode() || !HasOwnColors())
        return CKTVisualManagerVS2008::FillGridColumnChooser(dc, rect);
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
    rect.DeflateRect(1, 1);
    dc->Draw3dRect(rect, m_clrSeparatorDark, m_clrSeparatorDark);
}

BOOL CKTVisualManagerVS2010::DrawGridColumnHeaderBorder(CDC* dc, CWnd*, CRect rect)
{
    if (dc == nullptr) return TRUE;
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
    const COLORREF old = dc->GetBkColor();
    dc->FillSolidRect(rect, m_clrGridAccent);
    dc->SetBkColor(old);
}

COLORREF CKTVisualManagerVS2010::GetGridGroupLineColor(CWnd*)
{
    return globalData.clrBarDkShadow;
}

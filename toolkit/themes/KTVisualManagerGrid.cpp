// The base look's grid fills: backgrounds, selections, items, group rows,
// the select-all area, row info buttons, the caption row and data bars; and
// the planner's day captions and appointment frames.
#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTDeriveColorSet.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTLookWindowKinds.h"
#include "toolkit/themes/KTVisualManager.h"

using namespace ktlook;

namespace {

constexpr int kHeaderItemPart = 1;
constexpr int kTmtTextColor = 3803;


// A null device context is skipped here, so many of the methods below that return a colour can
// still be asked for it without painting.
void Fill(CDC* dc, CRect rect, CBrush& brush)
{
    if (dc != nullptr) ::FillRect(dc->GetSafeHdc(), &rect, BrushOf(brush));
}

bool BarMode(CWnd* grid)
{
    // The cast also gives null for a null window or one of another class, and both then count as
    // not in bar mode.
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    return q != nullptr && q->IsBarMode();
}

// The handle must be tested first: GetFocus can return null, which would match a window without a
// handle. Focus in a child window of the grid does not count.
bool Focused(CWnd* grid) { return grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetFocus() == grid->GetSafeHwnd(); }

CBrush& FaceBrush(CWnd* grid) { return BarMode(grid) ? globalData.brBarFace : globalData.brBtnFace; }

}  // namespace

void CKTVisualManager::FillGridBackground(CDC* dc, CWnd* grid, CRect rect)
{
    // A null grid gets the bar face here, while FaceBrush would give it the button face.
    // GetGridBackgroundBrush makes the same choice, and the two must stay in step.
    Fill(dc, rect, grid == nullptr ? globalData.brBarFace : FaceBrush(grid));
}

CBrush& CKTVisualManager::GetGridBackgroundBrush(CWnd* grid)
{
    return grid == nullptr ? globalData.brBarFace : FaceBrush(grid);
}

// The result is the text colour that belongs to the fill. The disabled colour wins in both
// branches: a selected disabled item has the highlight behind it but gray text.
COLORREF CKTVisualManager::FillGridSelection(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL disabledItem)
{
    if (selected) {
        Fill(dc, rect, globalData.brHilite);
        return disabledItem ? globalData.clrGrayText : globalData.clrTextHilite;
    }
    Fill(dc, rect, FaceBrush(grid));
    if (disabledItem) return globalData.clrGrayText;
    return BarMode(grid) ? globalData.clrBarText : globalData.clrBtnText;
}

void CKTVisualManager::DrawGridHeaderItem(CDC* dc, CRect rect, BOOL enabled, BOOL pressed, BOOL hot)
{
    // The drawing helpers take a disabled flag, hence the negation. The classic button is drawn
    // only when the native one reports that it did not draw.
    if (!DrawNativeComboDropButton(dc, rect, !enabled, pressed, hot))
        DrawComboDropButton(dc, rect, !enabled, pressed, hot, nullptr);
}

COLORREF CKTVisualManager::DrawGridSelectAllArea(CDC* dc, CRect rect, BOOL selected, BOOL enabled, BOOL pressed,
                                                 BOOL hot)
{
    if (dc == nullptr) return kNoColor;
    CKTWinThemes* themes = GetThemesForWindow(nullptr);
    if (themes->hThemeHeader != nullptr) {
        // The order of the tests ranks the states: a disabled area that is also pressed gets 4,
        // and a pressed one under the mouse gets 3.
        const int state = !enabled ? 4 : pressed ? 3 : hot ? 2 : 1;
        // If the theme part cannot be drawn, control falls through to the classic fill and border
        // below.
        if (DrawPart(themes, themes->hThemeHeader, dc, kHeaderItemPart, state, rect)) {
            COLORREF text = kNoColor;
            // The theme function is reached through a pointer that may be null. On failure the
            // colour is set back to kNoColor, so a value left by the failed call is not returned.
            if (pfnGetThemeColor == nullptr ||
                FAILED(pfnGetThemeColor(themes->hThemeHeader, kHeaderItemPart, state, kTmtTextColor, &text)))
                text = kNoColor;
            return text;
        }
    }
    Fill(dc, rect, selected ? globalData.brBarFace : globalData.brBtnFace);
    DrawButtonBorder(dc, rect, pressed ? 1 : hot ? 2 : 0);
    return enabled ? globalData.clrBarText : globalData.clrGrayText;
}

// Fills with the face colour and returns the shadow colour of the same set, bar or button. The
// group row area and the row info button reuse it, so a change here shows there too.
COLORREF CKTVisualManager::FillGridHeaderPart(CDC* dc, CWnd* grid, CRect rect)
{
    Fill(dc, rect, FaceBrush(grid));
    return BarMode(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

COLORREF CKTVisualManager::FillGridGroupRowArea(CDC* dc, CWnd* grid, CRect rect)
{
    return FillGridHeaderPart(dc, grid, rect);
}

// Two colours go back to the caller: the text colour as the result and the background through the
// reference. Both are set even when there is no device context.
COLORREF CKTVisualManager::FillGridHeader(CDC* dc, CWnd*, CRect rect, COLORREF& back)
{
    Fill(dc, rect, globalData.brWindow);
    back = globalData.clrWindow;
    return globalData.clrWindowText;
}

void CKTVisualManager::FillGridFrameArea(CDC* dc, CRect rect) { Fill(dc, rect, globalData.brBtnFace); }

COLORREF CKTVisualManager::GetGridGrayTextColor(CWnd*) { return globalData.clrGrayText; }

COLORREF CKTVisualManager::GetGridHyperlinkColor(CWnd*) { return globalData.clrHotLight; }

COLORREF CKTVisualManager::GetGridGroupByLineColor() { return globalData.clrBarText; }

void CKTVisualManager::DrawGridRowInfoButton(CDC* dc, CWnd* grid, CRect rect)
{
    if (dc == nullptr) return;
    FillGridHeaderPart(dc, grid, rect);
    rect.DeflateRect(2, 2);
    CKTDrawManager(*dc).PaintEllipse(rect, BarMode(grid) ? globalData.clrBarHilite : globalData.clrWindow,
                                     globalData.clrHilite);
    // The grid's disabled text colour may be kNoColor, which cannot be painted, so gray text
    // stands in for it.
    COLORREF mark = GetGridDisabledTextColor(grid);
    if (mark == kNoColor) mark = globalData.clrGrayText;
    const int x = rect.CenterPoint().x;
    dc->FillSolidRect(x, rect.top + 3, 2, 1, mark);
    // The stem starts 6 below the top and ends 4 above the bottom, so its height is the
    // rectangle's height minus 10. At height 16 it is 6 pixels long; at 10 or less nothing would
    // remain, hence the test.
    if (rect.Height() > 10) dc->FillSolidRect(x, rect.top + 6, 2, rect.bottom - 4 - (rect.top + 6), mark);
}

void CKTVisualManager::FillGridCtrlBackground(CDC* dc, CRect rect) { Fill(dc, rect, globalData.brWindow); }

void CKTVisualManager::FillGridSelectAllArea(CDC* dc, CWnd* grid, CRect rect, BOOL /*pressed*/) { FillGridRowHeader(dc, grid, rect); }

void CKTVisualManager::FillGridRowLeftOffset(CDC* dc, CRect rect) { Fill(dc, rect, globalData.brWindow); }

COLORREF CKTVisualManager::FillGridRowBackground(CDC* dc, CWnd* grid, CRect rect, BOOL selected)
{
    const bool focused = Focused(grid);
    // Only the focus decides the fill; the selected flag affects just the returned colour.
    Fill(dc, rect, focused ? globalData.brHilite : FaceBrush(grid));
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    // A grid with the line colour option gets a shadow colour back whatever its selection or
    // focus.
    if (q != nullptr && q->HasLineColorOption()) return BarMode(grid) ? globalData.clrBarShadow : globalData.clrBtnShadow;
    if (!selected) return globalData.clrWindowText;
    return focused ? globalData.clrTextHilite : globalData.clrHotLight;
}

// Paints one item and returns its text colour, or kNoColor when it chooses none. The branches rank
// the cases: a selected item that is not the focused one, then the focused item, then the rest.
COLORREF CKTVisualManager::FillGridItem(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL focusedItem,
                                        BOOL alternate)
{
    if (selected && !focusedItem) {
        // With few colours or in high contrast the full highlight is used even when the grid lacks
        // the focus. Otherwise an unfocused grid shows its selection in the face colour.
        if (Focused(grid) || IsLowColor() || IsHighContrast()) {
            Fill(dc, rect, globalData.brHilite);
            return globalData.clrTextHilite;
        }
        Fill(dc, rect, FaceBrush(grid));
        return BarMode(grid) ? globalData.clrBarText : globalData.clrBtnText;
    }
    // The focused item keeps the window background even when it is selected too.
    if (focusedItem) {
        Fill(dc, rect, globalData.brWindow);
        return kNoColor;
    }
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    // High contrast suppresses the alternate row colour. When this test fails nothing is painted,
    // and the background already there remains.
    if (alternate && !IsHighContrast() && q != nullptr && q->GetAlternateBackColor() != kNoColor && dc != nullptr)
        dc->FillSolidRect(rect, q->GetAlternateBackColor());
    return kNoColor;
}

COLORREF CKTVisualManager::GetGridHeaderColors(CWnd* grid)
{
    const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid);
    // High contrast comes before the grid's own header colour, so a custom colour cannot override
    // it. The frozen line and the selection border both take their colour from here.
    if (IsHighContrast()) return globalData.clrBtnDkShadow;
    if (q != nullptr && q->GetHeaderColor() != kNoColor) return q->GetHeaderColor();
    return globalData.clrBarShadow;
}

void CKTVisualManager::DrawGridFrozenLine(CWnd* grid, CDC* dc, CPoint from, CPoint to, BOOL /*vertical*/)
{
    if (dc == nullptr) return;
    CPen pen(PS_SOLID, 1, GetGridHeaderColors(grid));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(from);
    dc->LineTo(to);
    // The old pen must be selected back before the local pen is destroyed, since GDI does not
    // delete a pen that is still selected.
    dc->SelectObject(old);
}

COLORREF CKTVisualManager::GetGridExpandBoxColor(CWnd*) { return globalData.clrBtnShadow; }

COLORREF CKTVisualManager::GetGridNoMatchTextColor(CWnd*) { return globalData.clrGrayText; }

// The marked-text pair of the system, so that a match stands out from the
// grid's own selection colour.
COLORREF CKTVisualManager::GetGridFilterHighlightColor(BOOL background)
{
    return background ? globalData.clrHilite : globalData.clrTextHilite;
}

COLORREF CKTVisualManager::DrawGridCaptionRow(CDC* dc, CWnd* grid, CRect rect)
{
    if (dc == nullptr) return globalData.clrBarText;
    Fill(dc, rect, GetGridCaptionBrush(grid));
    // Both line colours start from one default, and the grid can then replace each of them
    // independently.
    COLORREF right = IsHighContrast() ? globalData.clrBarShadow : globalData.clrBtnFace, lines = right;
    if (const CKTGridCtrl* q = dynamic_cast<const CKTGridCtrl*>(grid)) {
        if (q->GetCaptionRightLineColor() != kNoColor) right = q->GetCaptionRightLineColor();
        if (q->GetCaptionLineColor() != kNoColor) lines = q->GetCaptionLineColor();
    }
    // The right line goes first, so the horizontal lines own the corner pixels. In a 100 by 20 row
    // at the origin it fills column 99, and rows 0 and 19 then cover its two ends.
    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), right);
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, lines);
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, lines);
    return globalData.clrBarText;
}

// An unselected cell is not painted here. It yields kNoColor when it has no value, and the data
// bar option as a colour when it has one.
COLORREF CKTVisualManager::FillGridDataBarCell(CDC* dc, CWnd* grid, CRect rect, BOOL selected, BOOL hasValue)
{
    if (selected) {
        // This is the same choice as for a selected grid item: the full highlight needs focus, few
        // colours or high contrast, and other selected cells get the face colour.
        if (IsLowColor() || IsHighContrast() || Focused(grid)) {
            Fill(dc, rect, globalData.brHilite);
            return globalData.clrTextHilite;
        }
        Fill(dc, rect, FaceBrush(grid));
    }
    return selected || hasValue ? COLORREF(m_nGridDataBarOption) : kNoColor;
}

COLORREF CKTVisualManager::DrawPlannerAppointmentFrame(CDC* dc, CWnd* view, CRect& rect, BOOL selected, BOOL hot,
                                                       BOOL noLine, BOOL)
{
    COLORREF text = globalData.clrBtnText;
    const bool monthView = KTPlannerViewTypeOf(view) == CKTPlannerManagerCtrl::kMonth;
    // In the month view an appointment that is neither selected nor hot is left unpainted, and the
    // early return leaves the caller's rectangle unchanged.
    if (dc == nullptr || (monthView && !selected && !hot)) return text;
    // The rectangle is passed by reference, so the caller goes on with the area shrunk by one
    // pixel on each side.
    rect.DeflateRect(1, 1);
    if (hot && !selected) {
        Fill(dc, rect, globalData.brHilite);
        text = globalData.clrTextHilite;
    } else {
        Fill(dc, rect, globalData.brBtnFace);
    }
    // Selection overrides noLine: a selected appointment gets its bottom line in any case.
    if (selected || !noLine)
        dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1,
                          selected ? globalData.clrBarShadow : globalData.clrBtnShadow);
    return text;
}

void CKTVisualManager::FillPlannerDayCaption(CDC* dc, CWnd*, CRect rect, BOOL scheduleView)
{
    if (dc == nullptr) return;
    Fill(dc, rect, globalData.brActiveCaption);
    // The separator runs down the right edge in the schedule view and along the bottom edge
    // otherwise.
    if (scheduleView) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), globalData.clrBarShadow);
    else dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, globalData.clrBarShadow);
}

BOOL CKTVisualManager::ResetPlannerCache()
{
    m_pPlannerCache = nullptr;
    return FALSE;
}

void CKTVisualManager::GetGridAlternateColors(CWnd* grid, CKTGridColorSet& colors, COLORREF color)
{
    // Both 0xFF000000 and kNoColor mean that no base colour was given, and the window colour takes
    // their place. A window of another class skips the derivation and gets only the fixed colours
    // below.
    if (const CKTGridCtrl* queries = dynamic_cast<const CKTGridCtrl*>(grid)) {
        // Shades of the base colour first, then whatever the grid derives itself.
        const COLORREF base = color == 0xFF000000 || color == kNoColor ? globalData.clrWindow : color;
        DeriveColorSetFromBase(base, colors);
        queries->DeriveColorSet(colors, base);
    }
    // These assignments come after the derivation and apply to any window, so they replace derived
    // values. Only members not listed here keep what the derivation gave them.
    colors.backColor = globalData.clrWindow;
    colors.evenRowColor = globalData.clrWindow;
    colors.oddRowColor = globalData.clrWindow;
    colors.borderColor = globalData.clrBarShadow;
    colors.lightColor = globalData.clrBarLight;
    colors.selColor = globalData.clrHilite;
    colors.selBorderColor = globalData.clrHilite;
    colors.shadowColor = m_clrMenuShadow;
    colors.dataColor1 = RGB(0, 0, 0xFF);
    colors.dataColor2 = RGB(0, 0xFF, 0);
}

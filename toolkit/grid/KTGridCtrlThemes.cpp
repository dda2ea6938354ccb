// The grid's colour themes with its scroll bars and filter edits, the look
// change told to the window that hosts the grid, and the
// per-item step of clearing a range.
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilterEdit.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Carries a set of grid colours to the places that paint with them: the grid, its two scroll bars
// and the filter edits. SetVisualManagerColorTheme prepares the style and flag that SetColorTheme
// then reads, so it calls it last. Setters may run before the windows exist, since values are
// stored first and only live windows are redrawn. ClearItemCallback stands apart and handles one
// item at a time, with its progress kept in a context shared by the whole range.
constexpr UINT kThemeRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

void ApplyScrollBarColors(CKTScrollBar& bar, const CKTScrollBarCustomColors& colors)
{
    bar.m_nStyle = CKTScrollBar::kStyleCustomColors;
    bar.m_clrThumb = colors.faceColor;
    bar.m_clrThumbPressed = colors.facePressedColor;
    bar.m_clrThumbHot = colors.faceHotColor;
    bar.m_clrThumbBorder = colors.borderColor;
    bar.m_clrTrack = colors.buttonColor;
    bar.m_clrTrackPressed = colors.buttonPressedColor;
    bar.m_clrTrackBorder = colors.buttonBorderColor;
    bar.m_bHotTracking = colors.highlightEffect;
    // Called last, when the style and the colours are all in place.
    bar.UpdateCustomColors();
}

}  // namespace

void CKTGridCtrl::SetColorTheme(const CKTGridColorData& colors, BOOL redraw, BOOL merge)
{
    if (merge) {
        // Starts from a new object, so the grid's previous colours play no part in the merge.
        CKTGridColorData merged;
        merged.InitFromColors(colors);
        m_ColorData = merged;
    } else {
        m_ColorData = colors;
    }
    UpdateColors();
    // faceColor alone decides: with kNoColor the other scroll bar colours are ignored and the bars
    // return to the style kept in m_nScrollBarsStyle.
    const BOOL custom = m_ColorData.scrollBarColors.faceColor != CKTScrollBarCustomColors::kNoColor;
    for (CKTScrollBar* bar : {&m_wndScrollVert, &m_wndScrollHorz}) {
        if (custom)
            ApplyScrollBarColors(*bar, m_ColorData.scrollBarColors);
        else
            bar->m_nStyle = m_nScrollBarsStyle;
        if (bar->GetSafeHwnd() != nullptr) bar->RedrawWindow(nullptr, nullptr, kThemeRedraw);
    }
    UpdateFilterEditColors();
    if (redraw && GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kThemeRedraw);
}

void CKTGridCtrl::SetScrollBarsStyle(int style)
{
    // Remembered as the style that SetColorTheme falls back to when a theme brings no scroll bar
    // colours.
    m_nScrollBarsStyle = style;
    for (CKTScrollBar* bar : {&m_wndScrollVert, &m_wndScrollHorz}) {
        bar->m_nStyle = style;
        if (bar->GetSafeHwnd() != nullptr) bar->RedrawWindow(nullptr, nullptr, kThemeRedraw);
    }
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kThemeRedraw);
}

void CKTGridCtrl::SetVisualManagerColorTheme(BOOL use, BOOL redraw, int value, BOOL scrollBars)
{
    CKTGridColorData colors;
    if (use) {
        CKTVisualManager::Current()->GetGridDefaultColors(colors, this);
        m_nVisualManagerColorValue = value;
    }
    if (scrollBars) SetScrollBarsStyle(use ? CKTScrollBar::kStyleLook : CKTScrollBar::kStyleSystem);
    // Must be set before SetColorTheme, which passes this flag on to the filter edits.
    m_bVisualManagerColors = use;
    SetColorTheme(colors, redraw, FALSE);
}

void CKTGridCtrl::UpdateFilterEditColors()
{
    if (!m_bFilterBar || GetSafeHwnd() == nullptr) return;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) {
        CWnd* edit = columns.GetColumnFilterWnd(c);
        if (edit == nullptr || edit->GetSafeHwnd() == nullptr) continue;
        // Sent before the redraw, so that each edit paints with the new mode.
        edit->SendMessage(VIVI_ONSETCONTROLVMMODE, static_cast<WPARAM>(m_bVisualManagerColors), 0);
        edit->RedrawWindow(nullptr, nullptr, kThemeRedraw | RDW_FRAME);
    }
}

void CKTGridCtrl::NotifyHostLookChanged()
{
    // The stored handle may belong to a window that has since been destroyed.
    if (m_hwndHost == nullptr || !::IsWindow(m_hwndHost)) return;
    ::SendMessage(m_hwndHost, VIVI_CHANGEVISUALMANAGER, 0, 0);
    ::RedrawWindow(m_hwndHost, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTGridCtrl::ClearItemCallback(CKTGridItem* item, DAVI_GRID_CLEAR_CONTEXT* context)
{
    // State 1 is final: once an item has failed or the user has declined, the remaining items of
    // the range are left alone.
    if (context == nullptr || item == nullptr || context->nState == 1) return;
    const CKTGridRow* row = item->GetParentRow();
    const BOOL editable = item->IsEnabled() && !item->IsReadOnly() && (row == nullptr || row->IsEnabled());
    if (!editable) {
        context->nState = 1;
        return;
    }
    // nAnswer is negative until the question is put, so the user is asked at most once, at the
    // first item that holds a value.
    if (item->GetValue().vt != VT_EMPTY && context->bAsk && context->nAnswer < 0)
        context->nAnswer = (context->nQuestion == 1 ? ConfirmReplaceCells(this) : ConfirmClearCells(this)) ? 1 : 0;
    // Without the question (a cut, a paste over cells) the answer counts as Yes.
    if (context->nAnswer == 0) {
        context->nState = 1;
        return;
    }
    // A test run makes the same checks and ends in state 2 without changing the item.
    if (!context->bTestOnly) {
        if (GetSafeHwnd() != nullptr) InvalidateRect(item->GetRect());
        if (!item->ResetItem(FALSE)) {
            context->nState = 1;
            return;
        }
    }
    context->nState = 2;
}

// The grid window's housekeeping: fonts, system settings, style and colour
// changes, the one-pixel border it draws itself, printing with that border,
// control colours of its editors, the editors' notifications, the look
// change and the compact scroll bar's background.
#include "platform/afxgdi/Dc.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTBaseFindDlg.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The thin thumb takes the line or text colour only when it stands out this much.
constexpr double kThumbContrast = 0.25;

// The settings that change the toolkit's fonts: the icon title font, the
// non-client metrics and the work area.
constexpr UINT kSetIconTitleFont = 0x0022;
constexpr UINT kSetNonClientMetrics = 0x002A;
constexpr UINT kSetWorkArea = 0x002F;

BOOL IsFontSetting(UINT flags)
{
    return flags == kSetIconTitleFont || flags == kSetNonClientMetrics || flags == kSetWorkArea;
}

// Compares handles rather than CWnd pointers, because two CWnd objects can wrap the same window. A
// null window gives FALSE, so a focus that is nowhere counts as outside the grid.
BOOL IsWindowOrChildOf(const CWnd* window, const CWnd* parent)
{
    return window != nullptr && parent->GetSafeHwnd() != nullptr &&
           (window->GetSafeHwnd() == parent->GetSafeHwnd() || ::IsChild(parent->GetSafeHwnd(), window->GetSafeHwnd()));
}

}  // namespace

// ---- fonts, settings, style and colours ----

LRESULT CKTGridCtrl::OnSetFont(WPARAM wParam, LPARAM /*lParam*/)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    CreateFonts();
    CreateZoomedFonts();
    CalcEditMargins();
    AdjustLayout();
    return 0;
}

LRESULT CKTGridCtrl::OnGetFont(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The scaled font wins when there is one, so the handle returned here can differ from the one
    // last passed to OnSetFont.
    if (m_fontScaled.GetSafeHandle() != nullptr) return reinterpret_cast<LRESULT>(m_fontScaled.GetSafeHandle());
    return reinterpret_cast<LRESULT>(GetBaseFont());
}

void CKTGridCtrl::OnSettingChange(UINT flags, LPCSTR /*section*/)
{
    Default();
    if (!IsFontSetting(flags)) return;
    // Toolbars rebuild the toolkit's fonts themselves when there are any.
    if (CKTToolBar::GetAllToolBars().IsEmpty()) {
        if (DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(GetSafeHwnd())) data->CreateFonts();
    }
    CreateFonts();
    CreateZoomedFonts();
    CalcEditMargins();
    AdjustLayout();
}

void CKTGridCtrl::OnStyleChanged(int styleType, LPSTYLESTRUCT style)
{
    CKTWnd::OnStyleChanged(styleType, style);
    if (IsCustomStyleChange()) return;
    m_bRebuildSortedRows = TRUE;
    AdjustLayout();
}

void CKTGridCtrl::OnSysColorChange()
{
    Default();
    if (m_bVisualManagerColors) {
        // Posted, not sent, so the look change is handled after this message has returned. Without
        // visual manager colours the grid updates its own and repaints at once.
        PostMessage(VIVI_CHANGEVISUALMANAGER, 0, 0);
        return;
    }
    UpdateColors();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the one-pixel border ----

BOOL CKTGridCtrl::DrawsOwnBorder() const
{
    // Size calculation, painting and printing all ask this same question, so that the reserved
    // pixel and the drawn line stay together. A window with a client edge leaves its frame to the
    // default handling.
    return CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 0 && (GetExStyle() & WS_EX_CLIENTEDGE) == 0;
}

void CKTGridCtrl::OnNcCalcSize(BOOL /*calcValidRects*/, NCCALCSIZE_PARAMS* params)
{
    // The frame the grid draws is one pixel wide: so is the non-client
    // area, whatever the default frame of the style would be.
    const RECT window = params != nullptr ? params->rgrc[0] : RECT{};
    Default();
    if (params == nullptr || !DrawsOwnBorder()) return;
    params->rgrc[0] = window;
    ::InflateRect(&params->rgrc[0], -1, -1);
}

void CKTGridCtrl::OnNcPaint()
{
    if (!DrawsOwnBorder()) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(rect);
    // GetWindowRect gives screen coordinates, while a window DC has its origin at the window's top
    // left corner, so the rectangle is moved to 0,0.
    rect.OffsetRect(-rect.left, -rect.top);
    DrawBorder(&dc, rect);
}

LRESULT CKTGridCtrl::OnPrint(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Default();
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    // Default has already printed, so the border goes on top, and only when the sender asked for
    // the non-client area.
    if (dc != nullptr && (lParam & PRF_NONCLIENT) != 0 && DrawsOwnBorder()) {
        CRect rect;
        GetWindowRect(rect);
        rect.OffsetRect(-rect.left, -rect.top);
        DrawBorder(dc, rect);
    }
    return result;
}

// ---- control colours ----

HBRUSH CKTGridCtrl::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    HBRUSH brush = CKTWnd::OnCtlColor(dc, control, type);
    CKTGridItem* item = GetCurSelItem();
    CWnd* editor = item != nullptr ? item->GetInPlaceWnd() : nullptr;
    // Only the editor of the current item gets the item's colours. Comparing handles also works
    // when control is a temporary CWnd for the same window.
    if (editor == nullptr || control == nullptr || editor->GetSafeHwnd() != control->GetSafeHwnd())
        return brush;
    // The item may set the text colour on the DC and still return null; the base brush then fills
    // behind that text.
    const HBRUSH own = item->OnCtlColor(dc);
    return own != nullptr ? own : brush;
}

// ---- the in-place editors' notifications ----

void CKTGridCtrl::EndEditOnFocusLoss(CWnd* focus)
{
    SetEndEditReason(0x10004, FALSE, FALSE);
    CKTGridItem* item = GetCurSelItem();
    CWnd* editor = item != nullptr ? item->GetInPlaceWnd() : nullptr;
    if (EndEditItem(TRUE)) {
        // The grid itself has lost the focus to that window.
        if (focus == nullptr || !IsWindowOrChildOf(focus, this)) m_bFocused = FALSE;
        if (CKTGridRow* row = GetCurSel()) RedrawRow(row);
    } else if (editor != nullptr && editor->GetSafeHwnd() != nullptr) {
        editor->SetFocus();
    }
}

void CKTGridCtrl::OnInplaceEditKillFocus()
{
    CKTGridRow* row = GetCurSel();
    if (row == nullptr || !row->IsEnabled() || !IsRowInEditMode(row)) return;
    CWnd* focus = CWnd::GetFocus();
    if (IsWindowOrChildOf(focus, this)) return;
    CKTGridItem* item = GetCurSelItem();
    // The item can keep the edit open by returning FALSE. The combo handler below does not ask
    // this.
    if (item != nullptr && !item->OnKillFocus(focus)) return;
    EndEditOnFocusLoss(focus);
}

void CKTGridCtrl::OnInplaceComboKillFocus()
{
    CKTGridRow* row = GetCurSel();
    if (row == nullptr || !row->IsEnabled() || !IsRowInEditMode(row)) return;
    CWnd* focus = CWnd::GetFocus();
    if (IsWindowOrChildOf(focus, this)) return;
    EndEditOnFocusLoss(focus);
}

void CKTGridCtrl::OnInplaceButtonKillFocus()
{
    CKTGridRow* row = GetCurSel();
    CKTGridItem* item = GetCurSelItem();
    if (row == nullptr || item == nullptr || !row->IsEnabled() || item->GetInPlaceWnd() == nullptr) return;
    CWnd* editor = item->GetInPlaceWnd();
    // While the editor's popup is open, losing the focus does not mean that the user has left the
    // cell, so the edit goes on.
    if (editor->GetSafeHwnd() == nullptr || item->IsEditorPopupOpen()) return;
    CWnd* focus = CWnd::GetFocus();
    // A focus moving to one of the editor's ancestors keeps the edit; to its
    // direct parent only when that has a parent of its own.
    const HWND parent = ::GetParent(editor->GetSafeHwnd());
    // For an editor whose parent is a grid inside a dialog, focus on the grid or the dialog keeps
    // the edit. If the grid has no parent or owner, focus on it ends the edit. ::GetParent also
    // returns the owner of a popup window, so the walk can go beyond the dialog.
    for (HWND ancestor = parent; ancestor != nullptr && focus != nullptr; ancestor = ::GetParent(ancestor)) {
        if (focus->GetSafeHwnd() == ancestor && (ancestor != parent || ::GetParent(ancestor) != nullptr)) return;
    }
    EndEditOnFocusLoss(focus);
}

void CKTGridCtrl::OnInplaceComboCloseUp()
{
    CKTGridItem* item = GetCurSelItem();
    if (item != nullptr && item->GetInPlaceWnd() != nullptr) item->OnCloseCombo();
}

// ---- registered messages ----

LRESULT CKTGridCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM /*lParam*/)
{
    // OnChangeVisualManager fetches new colours only while this is set, and
    // OnEraseCompactScrollBar then leaves the thumb colour alone.
    m_bControlVMMode = static_cast<BOOL>(wParam);
    return 0;
}

LRESULT CKTGridCtrl::OnGetGestureConfig(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The grid set up its own touch gestures when its window was made.
    return TRUE;
}

LRESULT CKTGridCtrl::OnChangeVisualManager(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_bControlVMMode && m_bVisualManagerColors) {
        CKTVisualManager::Current()->GetGridDefaultColors(m_ColorData, this);
        UpdateColors();
        SendMessageToDescendants(VIVI_ONSETCONTROLVMMODE, TRUE, 0, TRUE, TRUE);
    }
    if (m_imagesSort.GetCount() > 0) LoadSortImages();
    CWnd* find = m_bThemedFindDialog && m_pFindDialog != nullptr ? m_pFindDialog->GetDialog() : nullptr;
    if (find != nullptr && find->GetSafeHwnd() != nullptr) {
        find->SendMessage(VIVI_CHANGEVISUALMANAGER, 0, 0);
        find->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return 0;
}

LRESULT CKTGridCtrl::OnEraseCompactScrollBar(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* info = reinterpret_cast<DAVI_SCROLLBAR_DRAW_INFO*>(lParam);
    if (info == nullptr || info->pDC == nullptr || info->pScrollBar == nullptr) return FALSE;
    CDC* dc = info->pDC;
    const CRect area(info->rect);
    FillBackground(dc, area);
    // The grid's areas beside the bar, in the bar's coordinates.
    auto beside = [&](CRect part) {
        MapWindowPoints(info->pScrollBar, part);
        return part;
    };
    if (!info->bHorizontal) {
        CRect client;
        GetClientRect(client);
        if (m_nGroupByBoxHeight > 0) {
            CRect box = beside(GetGroupByBoxRect(nullptr, client));
            // The box is stretched to the width of the bar and clipped to the area being erased,
            // so the group-by background continues beside it.
            box = CRect(area.left, box.top, area.right, box.bottom) & area;
            if (!box.IsRectEmpty()) CKTVisualManager::Current()->FillGridColumnChooser(dc, box);
        }
        if (!m_rectHeader.IsRectEmpty()) {
            CRect header = beside(m_rectHeader);
            // The cell is 4 pixels wider on both sides, so its left and right edges fall outside
            // the bar: an area from 0 to 12 gives a cell from -4 to 16.
            header = CRect(area.left - 4, header.top, area.right + 4, header.bottom);
            if (header.top < area.bottom && header.bottom > area.top) {
                FillHeader(dc, header);
                DrawColumnHeaderCell(dc, header, -1);
            }
        }
    } else if (!m_rectRowHeader.IsRectEmpty()) {
        CRect rowHeader = beside(m_rectRowHeader);
        rowHeader = CRect(rowHeader.left, area.top, rowHeader.right, area.bottom) & area;
        if (!rowHeader.IsRectEmpty()) FillRowHeaderColumn(dc, rowHeader);
    }
    const COLORREF back = m_ColorData.backgroundColor;
    if (back != CKTGridColorData::kNoColor && !m_bControlVMMode) {
        // The line colour is tried before the text colour, and the first that is set and contrasts
        // enough wins. If neither does, clrColor keeps the value it came in with.
        for (COLORREF thumb : {m_ColorData.horzLineColor, m_ColorData.textColor}) {
            if (thumb != CKTGridColorData::kNoColor && CKTDrawManager::ColorsDifferEnough(thumb, back, kThumbContrast)) {
                info->clrColor = thumb;
                break;
            }
        }
    }
    return TRUE;
}

// ---- the editors' colours ----

namespace {

BOOL IsPlainValueType(VARTYPE type)
{
    // The first range covers VT_I2, VT_I4, VT_R4 and VT_R8 and stops before VT_CY and VT_DATE. The
    // second runs from VT_UI1 to VT_UINT and includes the 64-bit integers. VT_EMPTY is not plain.
    return (type >= VT_I2 && type <= VT_R8) || type == VT_BSTR || type == VT_BOOL || (type >= VT_UI1 && type <= VT_UINT);
}

}  // namespace

HBRUSH CKTGridItem::OnCtlColor(CDC* dc)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || dc == nullptr) return nullptr;
    const CKTGridColorData& colors = grid->m_ColorData;
    if (colors.textColor != CKTGridColorData::kNoColor) dc->SetTextColor(colors.textColor);
    if (grid->m_brBackground.GetSafeHandle() == nullptr) {
        // Windows gives disabled and read-only edit boxes the grey dialog colour by default. A
        // plain value that cannot be edited gets the normal window colour instead; otherwise null
        // leaves the choice to the caller.
        if (!IsPlainValueType(m_varValue.vt) || (m_bEnabled && m_bAllowEdit)) return nullptr;
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
        return static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle());
    }
    if (colors.backgroundColor != CKTGridColorData::kNoColor) dc->SetBkColor(colors.backgroundColor);
    // The returned brush still belongs to the grid, as the one above belongs to globalData, so the
    // caller must not delete it.
    return static_cast<HBRUSH>(grid->m_brBackground.GetSafeHandle());
}

void CKTGridItem::OnCloseCombo()
{
    Redraw();
    CWnd* editor = GetInPlaceWnd();
    if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return;
    editor->SetFocus();
    // Selects the whole text, so that the next typed character replaces it.
    editor->SendMessage(EM_SETSEL, 0, -1);
}

HBRUSH CKTGridRow::OnCtlColor(CDC* dc)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || dc == nullptr) return nullptr;
    const CKTGridColorData& colors = grid->m_ColorData;
    if (colors.textColor != CKTGridColorData::kNoColor) dc->SetTextColor(colors.textColor);
    // A group row without a group brush falls back to the background brush. With neither brush the
    // first item decides, and a row without items returns null.
    if (IsGroup() && grid->m_brGroup.GetSafeHandle() != nullptr) {
        dc->SetBkColor(colors.groupColors.fillColor);
        return static_cast<HBRUSH>(grid->m_brGroup.GetSafeHandle());
    }
    if (grid->m_brBackground.GetSafeHandle() != nullptr) {
        dc->SetBkColor(colors.backgroundColor);
        return static_cast<HBRUSH>(grid->m_brBackground.GetSafeHandle());
    }
    return GetItemCount() > 0 && GetItem(0) != nullptr ? GetItem(0)->OnCtlColor(dc) : nullptr;
}

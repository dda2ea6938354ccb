// The grid window's life beyond painting and the mouse: the standard
// tooltip and its tools, the change of DPI, touch pan and zoom, and the
// drop target's decisions with drag scrolling.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridCtrlDropTarget.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr UINT kGridToolTipType = 0x2000;

}  // namespace

// ---- tooltips ----

void CKTGridCtrl::CreateStandardToolTip()
{
    CKTTooltipManager::CreateTooltipOfType(m_pToolTip, this, kGridToolTipType);
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr) return;
    m_pToolTip->SetMaxTipWidth(ScaleForWindow(700));
    m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, m_rectHeader, 1);
    if (m_bItemToolTips) m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACKA, m_rectList, 2);
}

LRESULT CKTGridCtrl::OnUpdateToolTips(WPARAM wParam, LPARAM /*lParam*/)
{
    if ((wParam & kGridToolTipType) != 0) CreateStandardToolTip();
    return 0;
}

// ---- DPI ----

LRESULT CKTGridCtrl::OnDpiChangedAfterParent(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    Default();
    const int oldDpi = m_nDpi;
    m_nDpi = GetWindowDpi();
    m_imagesFilterSearch.Clear();  // made again at the new size when next drawn
    CreateFonts();
    CreateZoomedFonts();
    if (m_nColumnsDpi != 0 && m_nColumnsDpi != m_nDpi) {
        double factor = static_cast<double>(m_nDpi) / m_nColumnsDpi;
        if (m_dblScale != 0.0) factor /= m_dblScale;
        for (int column = 0; column < GetColumnCount(); ++column) {
            const int width = GetColumnWidth(column);
            if (width <= 0) continue;
            const int scaled = static_cast<int>(std::lround(width * factor));
            GetColumnsInfo().SetColumnWidthRaw(column, std::max(GetColumnMinWidth(column), scaled));
        }
        m_nRowHeaderWidth = ::MulDiv(m_nRowHeaderWidth, m_nDpi, m_nColumnsDpi);
    }
    m_nColumnsDpi = m_nDpi;
    CalcRowHeights();
    AdjustLayout();
    CalcEditMargins();
    const int from = oldDpi != 0 ? oldDpi : m_nDpi;
    auto tellItems = [&](CKTGridRow* row) {
        for (int i = 0; i < row->GetItemCount(); ++i)
            if (CKTGridItem* item = row->GetItem(i)) item->OnDpiChanged(from, m_nDpi);
    };
    if (m_bVirtualMode) {
        for (POSITION p = m_Cache.Pages().GetHeadPosition(); p != nullptr;) {
            const CKTGridCachePageInfo* page = m_Cache.Pages().GetNext(p);
            for (INT_PTR i = 0; i < page->pArrCachePage->GetSize(); ++i)
                if (CKTGridRow* row = page->pArrCachePage->GetAt(i)) tellItems(row);
        }
    } else {
        for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr;) tellItems(m_lstRows.GetNext(p));
    }
    m_imagesGlyphs.Clear();
    LoadGlyphs();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}

// ---- gestures ----

BOOL CKTGridCtrl::OnGesturePan(POINT from, POINT to, SIZE& overPan)
{
    overPan = SIZE{0, 0};
    if (CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu()) {
        if (menu->GetSafeHwnd() != nullptr && menu->GetOwner() != this) menu->SendMessage(WM_CLOSE);
        return TRUE;
    }
    const int dx = from.x - to.x, dy = from.y - to.y;
    const BOOL vertical = std::abs(dy) >= std::abs(dx);
    const int offset = vertical ? m_nVertScrollOffset : m_nHorzScrollOffset;
    const int total = vertical ? m_nVertScrollTotal : m_nHorzScrollTotal;
    const int page = vertical ? m_nVertScrollPage : m_nHorzScrollPage;
    const int last = total > 0 ? std::max(total - page + 1, 0) : 0;
    const int wanted = offset + (vertical ? dy : dx);
    const int next = std::clamp(wanted, 0, last);
    (vertical ? overPan.cy : overPan.cx) = wanted - next;
    if (next != offset) {
        if (vertical)
            OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(next), nullptr);
        else
            OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(next), nullptr);
    }
    return wanted != next;
}

BOOL CKTGridCtrl::OnGestureZoom(POINT centre, double factor)
{
    if (CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu()) {
        if (menu->GetSafeHwnd() != nullptr && menu->GetOwner() != this) menu->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (!m_bZoomByWheel) return FALSE;
    CPoint anchor = centre;
    ScreenToClient(&anchor);
    anchor.Offset(-m_rectList.left, -m_rectList.top);
    SetZoomScale(m_dblScale * factor, TRUE, anchor);
    return TRUE;
}

// ---- drop target ----

DROPEFFECT CKTGridCtrl::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    m_bDragOver = TRUE;
    m_idDropTarget.SetNull();
    m_nDropKind = 2;
    return OnDragOverEx(data, keyState, point);
}

DROPEFFECT CKTGridCtrl::OnDragOverEx(COleDataObject* data, DWORD keyState, CPoint point)
{
    const DROPEFFECT effect = OnDragOver(data, keyState, point) ? m_dropEffect : DROPEFFECT_NONE;
    if (effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE) {
        UpdateDropFeedback();
    } else {
        InvalidateRect(m_rectDropFrame);
        InvalidateRect(m_rectDropMarker);
        m_rectDropFrame.SetRectEmpty();
        m_rectDropMarker.SetRectEmpty();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return effect;
}

void CKTGridCtrl::OnDragLeave()
{
    m_bDragOver = FALSE;
    if (GetSafeHwnd() == nullptr) return;
    InvalidateRect(m_rectDropFrame);
    InvalidateRect(m_rectDropMarker);
    m_rectDropFrame.SetRectEmpty();
    m_rectDropMarker.SetRectEmpty();
}

BOOL CKTGridCtrl::OnDropEx(COleDataObject* data, DROPEFFECT effect, CPoint /*point*/)
{
    OnDragLeave();
    const BOOL dropped = OnDrop(data, effect);
    m_dropEffect = DROPEFFECT_NONE;
    m_idDropTarget.SetNull();
    m_nDropKind = 2;
    return dropped;
}

DROPEFFECT CKTGridCtrl::OnDragScroll(DWORD /*keyState*/, CPoint point)
{
    const int margin = m_nRowHeight;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL frozenColumns = columns.GetFrozenColumnCount() > 0;
    const int frozenEdge = m_rectList.left + columns.GetFrozenWidth();
    const int scrollEdge = frozenColumns ? frozenEdge + 1 : m_rectList.left + 1;
    auto scroll = [&](BOOL vertical, UINT code) {
        m_rectDropFrame.SetRectEmpty();
        if (vertical)
            OnVScroll(code, 0, nullptr);
        else
            OnHScroll(code, 0, nullptr);
        if (m_dropEffect == DROPEFFECT_COPY || m_dropEffect == DROPEFFECT_MOVE) UpdateDropFeedback();
    };
    if (m_rectList.bottom - point.y < margin) {
        scroll(TRUE, SB_LINEDOWN);
    } else if (point.y - m_rectList.top < margin && m_nFrozenRows == 0) {
        scroll(TRUE, SB_LINEUP);
    } else if (m_nFrozenRows > 0 && point.y >= m_rectFrozenRows.bottom && point.y - m_rectFrozenRows.bottom < margin) {
        scroll(TRUE, SB_LINEUP);
    } else if (!m_bRowsDrag && m_rectList.right - point.x < margin) {
        scroll(FALSE, SB_LINERIGHT);
    } else if (!m_bRowsDrag && point.x - scrollEdge < margin && !(frozenColumns && point.x < frozenEdge)) {
        scroll(FALSE, SB_LINELEFT);
    }
    return DROPEFFECT_NONE;
}

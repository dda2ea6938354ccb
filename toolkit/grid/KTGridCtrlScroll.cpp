// The grid's own scroll bars: totals, pages and positions from the rows
// area and the content, frozen rows and columns kept out of the range.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/grid/KTGridCtrl.h"

namespace {

// A frozen part of `frozen` pixels leaves the rest of the page to scroll.
void TakeFrozenPart(int frozen, int& page, int& total)
{
    if (frozen < page) {
        page -= frozen;
        total -= frozen;
    } else {
        page = total = 0;
    }
}

// The last position of a bar (nMax counts inclusively); 0 without a range.
int LastPosition(int total, int page) { return total > 0 ? total - page + 1 : 0; }

void SetBar(CKTScrollBar& bar, int total, int page, int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = total;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    bar.SetScrollInfo(&info, TRUE);
    bar.EnableScrollBar(total > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    bar.EnableWindow(TRUE);
}

}  // namespace

int CKTGridCtrl::GetTotalRowsHeight() const
{
    if (m_bVirtualMode) return m_nVirtualRows * m_nRowHeight;
    int height = 0;
    const RowList& rows = GetDisplayRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) height += rows.GetNext(p)->GetRect().Height();
    return height;
}

void CKTGridCtrl::AdjustScrollBars()
{
    int vertPage = 0, vertTotal = 0;
    if (m_nRowHeight != 0) {
        vertPage = m_rectList.Height();
        vertTotal = GetTotalRowsHeight();
        if (m_nFrozenRows > 0 && !m_rectFrozenRows.IsRectEmpty())
            TakeFrozenPart(m_rectFrozenRows.Height(), vertPage, vertTotal);
    }
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL stretched = columns.IsStretchMode();
    int horzPage = m_rectList.Width();
    int horzTotal = columns.GetTotalWidth();
    const int dpi = GetWindowDpi();
    const int v = m_bVertScrollBar ? globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) : 0;
    const int h = m_bHorzScrollBar ? globalData.GetSystemMetricsForDpi(SM_CYHSCROLL, dpi) : 0;
    if (vertPage < vertTotal + v && !stretched) horzPage -= v;
    if (columns.GetFrozenColumnCount() > 0 && horzPage > 0)
        TakeFrozenPart(columns.GetFrozenWidth(), horzPage, horzTotal);
    if (horzPage < horzTotal || m_bAlwaysHorzScrollBar) vertPage -= h;

    if (m_wndScrollVert.GetSafeHwnd() != nullptr) {
        const int old = m_nVertScrollOffset;
        int position = m_nVertScrollOffset;
        if (m_nRowHeight == 0) {
            position = 0;
        } else {
            if (vertTotal <= vertPage) vertTotal = vertPage = 0;
            position = std::max(std::min(position, LastPosition(vertTotal, vertPage)), 0);
            if (m_bVirtualMode) {
                // Snapped to a row boundary: a cut remainder rounds down a
                // row and then up one; an aligned position stays.
                const int remainder = position % m_nRowHeight;
                position -= remainder;
                if (remainder != 0 && position + vertPage < vertTotal) position += m_nRowHeight;
            }
        }
        m_nVertScrollOffset = position;
        if (position != old) OnVScrollPosChanged(position, old);
        SetBar(m_wndScrollVert, vertTotal, vertPage, position);
    }
    m_nVertScrollTotal = vertTotal;
    m_nVertScrollPage = vertPage;

    if (m_wndScrollHorz.GetSafeHwnd() != nullptr) {
        if (!(horzPage < horzTotal && !stretched)) horzTotal = horzPage = 0;
        m_nHorzScrollOffset = std::min(std::max(m_nHorzScrollOffset, 0), LastPosition(horzTotal, horzPage));
        SetBar(m_wndScrollHorz, horzTotal, horzPage, m_nHorzScrollOffset);
    }
    m_nHorzScrollTotal = horzTotal;
    m_nHorzScrollPage = horzPage;
}

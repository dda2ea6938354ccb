// The grid's areas and the layout pass: group-by box, header, filter bar,
// row header, select-all corner, frozen rows and rows area from the client
// rectangle; the scroll bars placed round the rows area; the in-place edit
// margins; the selection frame's rectangle.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CEdit.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"

namespace {

// A band of the given height below `top` across the client width; height
// 0 leaves an empty rectangle that still knows its top.
CRect Band(const CRect& client, int top, int height) { return CRect(client.left, top, client.right, top + height); }

}  // namespace

int CKTGridCtrl::ScaleForWindow(int value) const { return KTGetGlobalUtils().ScaleIntForWindow(value, GetSafeHwnd()); }

int CKTGridCtrl::GetZoomedRowHeaderWidth() const
{
    if (m_dblScale == 1.0) return m_nRowHeaderWidth;
    // Rounded up so that the zoomed header is never narrower than the exact product: 35 at 1.1 is
    // 38.5 and becomes 39.
    return static_cast<int>(std::ceil(m_nRowHeaderWidth * m_dblScale));
}

BOOL CKTGridCtrl::IsListLike() const
{
    // A grid that looks like a plain list: at most one stretched column, no header, no group-by
    // box. PlaceScrollBars then starts the vertical bar below the filter bar instead of at the
    // client top.
    return GetColumnsInfo().IsStretchMode() && !m_bHeader && GetColumnCount() <= 1 && !m_bGroupByBox;
}

// ---- areas ----

CRect CKTGridCtrl::GetGroupByBoxRect(CDC* printDC, const CRect& client)
{
    if (!m_bGroupByBox) return Band(client, client.top, 0);
    const int grouped = GetColumnsInfo().GetGroupColumnCount();
    if (printDC != nullptr) {
        // On paper a box without grouped columns is left out, while on screen it keeps its height.
        if (grouped == 0) return Band(client, client.top, 0);
        // Screen pixels are converted to printer units. From a 96 dpi window to a 600 dpi printer,
        // 10 becomes 62.5, which MulDiv rounds to 63.
        auto printed = [&](int value) { return ::MulDiv(value, printDC->GetDeviceCaps(LOGPIXELSY), GetWindowDpi()); };
        return Band(client, client.top, m_nPrintBaseHeight + printed(10) * (grouped - 1) + 2 * printed(7) + printed(3));
    }
    if (grouped <= 1) return Band(client, client.top, ScaleForWindow(16) + m_nBaseHeight);
    // Each grouped column after the first adds 10. With a base height of 20 and three columns,
    // unscaled, the box is 20 + 20 + 14 + 3 = 57 high.
    return Band(client, client.top,
                m_nBaseHeight + ScaleForWindow(10) * (grouped - 1) + 2 * ScaleForWindow(7) + ScaleForWindow(3));
}

CRect CKTGridCtrl::GetHeaderRect(CDC* printDC, const CRect& client)
{
    // Reads m_nGroupByBoxHeight, so the box must have been measured before.
    const int top = client.top + m_nGroupByBoxHeight;
    if (!m_bHeader) return Band(client, top, 0);
    const int height = printDC != nullptr
                           ? m_nPrintBaseHeight + ::MulDiv(4, printDC->GetDeviceCaps(LOGPIXELSY), GetWindowDpi())
                           : m_nBaseHeight + 4;
    CRect rect = Band(client, top, height);
    // The header starts beside the row header, leaving the corner free for the select-all
    // rectangle.
    if (m_bRowHeader) rect.left += printDC != nullptr ? m_nPrintRowHeaderWidth : GetZoomedRowHeaderWidth();
    return rect;
}

CRect CKTGridCtrl::GetFilterBarRect(CDC* printDC, const CRect& client)
{
    const int top = m_bHeader ? m_rectHeader.bottom : client.top + m_nGroupByBoxHeight;
    if (printDC != nullptr || !m_bFilterBar) return Band(client, top, 0);
    const CRect rect = Band(client, top, m_nBaseHeight + ScaleForWindow(2));
    // A bar that would reach into the bottom area is dropped whole, not cut, and leaves an empty
    // band at the same top.
    if (rect.bottom > client.bottom - m_nBottomAreaHeight) return Band(client, top, 0);
    return rect;
}

CRect CKTGridCtrl::GetRowHeaderRect(CDC* printDC, const CRect& client)
{
    const int top = client.top + m_nGroupByBoxHeight + m_rectHeader.Height() + m_rectFilterBar.Height() +
                    (printDC != nullptr ? 0 : m_nTopAreaHeight);
    // At least one row height is kept, however small the window: with top 60, row height 20 and
    // only 50 available, the bottom is 80.
    const int bottom = std::max(client.bottom - m_nBottomAreaHeight, top + m_nRowHeight);
    const int width = !m_bRowHeader ? 0 : printDC != nullptr ? m_nPrintRowHeaderWidth : GetZoomedRowHeaderWidth();
    return CRect(client.left, top, client.left + width, bottom);
}

CRect CKTGridCtrl::GetSelectAllRect(CDC* /*printDC*/, const CRect& /*client*/)
{
    // The corner exists only where both headers meet; otherwise the rectangle is empty but keeps
    // its position.
    if (!m_bRowHeader || !m_bHeader) return CRect(m_rectRowHeader.left, m_rectHeader.top, m_rectRowHeader.left, m_rectHeader.top);
    return CRect(m_rectRowHeader.left, m_rectHeader.top, m_rectRowHeader.right, m_rectHeader.bottom);
}

CRect CKTGridCtrl::GetListRect(CDC* /*printDC*/, const CRect& client)
{
    // Takes top and bottom from the row header rectangle, which is therefore set even when its
    // width is 0.
    return CRect(m_rectRowHeader.right, m_rectRowHeader.top, client.right, m_rectRowHeader.bottom);
}

CRect CKTGridCtrl::GetFrozenRowsRect(CDC* /*printDC*/, const CRect& /*client*/)
{
    CRect rect(m_rectList.left, m_rectList.top, m_rectList.right, m_rectList.top);
    if (m_nFrozenRows <= 0) return rect;
    if (m_bVirtualMode) {
        // Virtual rows share one height, so a product is enough. The minimum stops at the rows
        // that exist: 5 frozen of 3 rows at height 20 give 60.
        rect.bottom += std::min(m_nFrozenRows, m_nVirtualRows) * m_nRowHeight;
        return rect;
    }
    int index = 0;
    const RowList& rows = GetDisplayRows();
    // Real rows can differ in height, so their rectangles are added up. The result is only as
    // current as the last placement of the rows.
    for (POSITION p = rows.GetHeadPosition(); p != nullptr && index < m_nFrozenRows; ++index)
        rect.bottom += rows.GetNext(p)->GetRect().Height();
    return rect;
}

// ---- the layout pass ----

void CKTGridCtrl::AdjustLayout()
{
    // The flag stops nested passes, since the steps below can cause another layout request. It is
    // reset only on the last line, so a return added in between would block all later layouts.
    if (GetSafeHwnd() == nullptr || m_bInAdjustLayout) return;
    m_bInAdjustLayout = TRUE;
    AdjustFilterBarEdits();
    if (m_bRebuildSortedRows) RepositionRows();
    CalcRowHeights();
    CalcRowHeaderWidth();

    CRect client;
    GetClientRect(client);
    const CRect box = GetGroupByBoxRect(nullptr, client);
    m_nGroupByBoxHeight = box.Height();
    // The order matters from here on: each rectangle is computed from the ones set before it, the
    // box height first and the frozen rows last.
    m_rectHeader = GetHeaderRect(nullptr, client);
    m_rectFilterBar = GetFilterBarRect(nullptr, client);
    m_rectRowHeader = GetRowHeaderRect(nullptr, client);
    m_rectSelectAll = GetSelectAllRect(nullptr, client);
    m_rectList = GetListRect(nullptr, client);
    m_rectFrozenRows = GetFrozenRowsRect(nullptr, client);
    // The frozen rows are placed again when step 3 placed them with the
    // heights from before the metrics were recomputed.
    if (m_nFrozenRows > 0) {
        RepositionRows(TRUE);
        m_rectFrozenRows = GetFrozenRowsRect(nullptr, client);
    }
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    // These widths use the rows area before the scroll bars take their share; PlaceScrollBars
    // computes stretched columns again if the vertical bar narrows it.
    columns.RecalcWidths(m_rectList.Width(), -1);

    PlaceScrollBars(client);

    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        m_pToolTip->SetToolRect(this, 1, m_rectHeader);
        if (m_bItemToolTips) m_pToolTip->SetToolRect(this, 2, m_rectList);
    }
    // The final placement, now that the scroll bars have settled the rows area. The selection
    // frame next is read from cell rectangles, so it must follow.
    RepositionRows();
    m_rectSelFrame = GetSelectionFrameRect();
    if (CKTGridRow* current = GetCurSel()) current->AdjustItemButtons();
    AdjustFilterBarCtrls();
    // RDW_UPDATENOW paints before returning, while the flag is still set, so a layout request made
    // during painting is ignored.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bInAdjustLayout = FALSE;
}

void CKTGridCtrl::PlaceScrollBars(const CRect& client)
{
    const int dpi = GetWindowDpi();
    const int v = m_bVertScrollBar ? globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi) : 0;
    const int h = m_bHorzScrollBar ? globalData.GetSystemMetricsForDpi(SM_CYHSCROLL, dpi) : 0;
    AdjustScrollBars();

    const BOOL listLike = IsListLike();
    const int vertTop = !listLike ? client.top : m_bFilterBar ? m_rectFilterBar.bottom : m_rectHeader.bottom;
    int vertHeight = 0, horzWidth = 0;
    if (m_nVertScrollTotal >= 1) {
        // The vertical bar takes its width from the rows, and from the header too unless the grid
        // is list-like, where the bar starts below the header.
        m_rectFrozenRows.right -= v;
        m_rectList.right -= v;
        if (!listLike) m_rectHeader.right -= v;
        vertHeight = listLike ? client.Height() - m_rectHeader.Height() - m_rectFilterBar.Height() : client.Height();
        // Stretched columns must fill the narrowed area, so their widths are computed again.
        if (GetColumnsInfo().IsStretchMode()) GetColumnsInfo().RecalcWidths(m_rectList.Width(), -1);
    }
    if (m_nHorzScrollTotal > 0 || m_bAlwaysHorzScrollBar) {
        m_rectRowHeader.bottom -= h;
        m_rectList.bottom -= h;
        // Must follow the vertical part: the bar gives up the height of the horizontal one, and
        // the horizontal width uses the already narrowed rows area, so the bars do not overlap in
        // the corner. If no vertical bar is needed, the height stays 0.
        vertHeight = std::max(0, vertHeight - h);
        horzWidth = std::max(0, m_rectRowHeader.Width() + m_rectList.Width());
    }
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) {
        m_wndScrollVert.EnableScrollBar(vertHeight >= 1 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
        // A bar that is not needed is shrunk to nothing at the origin; its window stays.
        if (vertHeight >= 1)
            m_wndScrollVert.SetWindowPos(nullptr, m_rectList.right, vertTop, v, vertHeight, flags);
        else
            m_wndScrollVert.SetWindowPos(nullptr, 0, 0, 0, 0, flags);
    }
    if (m_wndScrollHorz.GetSafeHwnd() != nullptr) {
        const int height = horzWidth > 0 ? h : 0;
        if (height > 0)
            m_wndScrollHorz.SetWindowPos(nullptr, client.left, client.bottom - height, horzWidth, height, flags);
        else
            m_wndScrollHorz.SetWindowPos(nullptr, 0, 0, 0, 0, flags);
    }
}

void CKTGridCtrl::CalcEditMargins()
{
    if (GetSafeHwnd() == nullptr) return;
    const int margin = ScaleForWindow(GetTextMargin());
    CEdit edit;
    // A temporary edit control, never shown, is measured to learn its margins. If it cannot be
    // created, the earlier margins stay.
    if (!edit.Create(WS_CHILD, CRect(0, 0, 100, m_nBaseHeight + margin), this, static_cast<UINT>(-1))) return;
    HFONT font = m_fontScaled.GetSafeHandle() != nullptr ? static_cast<HFONT>(m_fontScaled.GetSafeHandle())
                                                         : reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // The font is set before measuring, so that the margins are those of an editor using the
    // grid's text font.
    edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    const DWORD margins = static_cast<DWORD>(edit.SendMessage(EM_GETMARGINS));
    m_nEditLeftMargin = LOWORD(margins);
    m_nEditRightMargin = HIWORD(margins);
    CRect inner;
    edit.GetClientRect(inner);
    // Half the spare height, rounded, centres the editor in the row. Row height 24, margin 3 and
    // an inner height of 20 leave 7, which gives 4; a negative result becomes 0.
    m_nEditTopOffset = std::max(0, static_cast<int>((m_nRowHeight + inner.top + margin - inner.bottom) * 0.5 + 0.5));
    edit.DestroyWindow();
}

CRect CKTGridCtrl::GetSelectionFrameRect()
{
    // Emptied first, so that each early return leaves no clip from an earlier selection.
    m_rectSelFrameClip.SetRectEmpty();
    if (!m_bSelFrame || m_bWholeRowSel || m_lstSel.GetCount() != 1) return CRect();
    const CKTGridRange* range = m_lstSel.GetHead();
    auto cellRect = [&](int rowId, int column) {
        CKTGridRow* row = m_bVirtualMode ? GetVirtualRow(rowId) : GetRowById(rowId);
        if (row == nullptr) return CRect();
        CKTGridItem* item = column >= 0 ? row->GetItem(column) : nullptr;
        CRect rect = item != nullptr ? item->GetRect() : row->GetRect();
        // Without an item the whole row is framed, starting after the group indent.
        if (item == nullptr) rect.left += GetGroupIndent() + GetExtraLeftOffset();
        return rect;
    };
    CRect frame;
    // The two corner cells span the range. A corner whose row is not found gives an empty
    // rectangle, which UnionRect ignores.
    frame.UnionRect(cellRect(range->m_nTop, range->m_nLeft), cellRect(range->m_nBottom, range->m_nRight));
    if (frame.IsRectEmpty()) return CRect();
    // A range scrolled under the frozen rows or columns is cut at their edge.
    int cutTop = 0, cutLeft = 0;
    if (m_nFrozenRows > 0 && m_nVertScrollOffset > 0 && range->m_nTop >= m_nFrozenRows && !m_rectFrozenRows.IsRectEmpty()) {
        // With the frozen rows ending at 60 and the frame starting at 45, 15 pixels are cut and
        // the frame starts at 60.
        cutTop = std::max(0, m_rectFrozenRows.bottom - frame.top);
        frame.top += cutTop;
    }
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0 && range->m_nLeft >= 0 &&
        !columns.IsColumnFrozen(range->m_nLeft)) {
        cutLeft = std::max(0, m_rectList.left + columns.GetFrozenWidth() - frame.left);
        frame.left += cutLeft;
    }
    // The range lies wholly under the frozen part, so there is no frame.
    if (frame.top >= frame.bottom || frame.left >= frame.right) return CRect();
    frame.InflateRect(2, 1, 2, 2);
    m_rectSelFrameClip = frame;
    // The clip hides the border along a cut edge, where the range really goes on. After a cut of
    // 15 at 60 the inflated frame starts at 59 and the clip at 61. An uncut edge has cutTop 0 and
    // keeps its border.
    m_rectSelFrameClip.top += std::min(cutTop, 2);
    m_rectSelFrameClip.left += std::min(cutLeft, 2);
    if (m_bRowHeader) m_rectSelFrameClip.left = std::max(m_rectSelFrameClip.left, m_rectList.left);
    if (m_bFilterBar) m_rectSelFrameClip.top = std::max(m_rectSelFrameClip.top, m_rectFilterBar.bottom);
    return frame;
}

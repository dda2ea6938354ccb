// The grid's picture: one pass into a memory DC over its areas in a fixed
// order (background, filter bar, rows with their row header cells, frozen
// lines, selection frame, drop marks, strips, group-by box, select-all
// corner, header). Each area has a drawing virtual of its own.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridDrawParts.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Fetched at each call instead of being kept, so a change of the current look shows in the next
// drawing step.
CKTVisualManager& PaintLook() { return *CKTVisualManager::Current(); }

constexpr UINT kGroupByPromptId = 17064;
// The toolkit's search glyph: 4-bit and with alpha.
constexpr UINT kSearchGlyphBitmap = 17136;
// Taken on displays with more than 15 bits per pixel; DrawFilterBarCorner makes the choice.
constexpr UINT kSearchGlyphPng = 17137;

// Selects a region made from the rectangle as the DC's clip.
void ClipTo(CDC* dc, CRgn& region, const CRect& rect)
{
    // A CRgn that still owns a handle cannot take a new one, hence the delete first. The DC keeps
    // a copy of the region, so callers may delete theirs while the clip stays in force.
    region.DeleteObject();
    region.CreateRectRgnIndirect(rect);
    dc->SelectClipRgn(&region);
}

}  // namespace

// ---- window glue ----

void CKTGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    // Has to come before OnDraw, which reads the clip box of this DC and paints through its clip.
    ExcludeFilterBarControls(&dc);
    OnDraw(&dc);
}

void CKTGridCtrl::ExcludeFilterBarControls(CDC* dc)
{
    if (!m_bFilterBar) return;
    // The grid does not clip its children: without this its picture would
    // cover the edits' own frames (their search and clear buttons), which a
    // repaint of the grid does not make them draw again.
    auto exclude = [&](CWnd* control) {
        // Columns may have no filter control, and a hidden one must not leave a hole in the
        // picture.
        if (control == nullptr || control->GetSafeHwnd() == nullptr || !control->IsWindowVisible()) return;
        CRect rect;
        control->GetWindowRect(rect);
        ScreenToClient(rect);
        dc->ExcludeClipRect(rect);
    };
    exclude(&m_btnFilterClear);
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    for (int c = 0; c < columns.GetColumnCount(); ++c) exclude(columns.GetColumnFilterWnd(c));
}

// Reports the background as erased, so Windows does not wipe the window before the finished
// picture arrives, which would flicker.
BOOL CKTGridCtrl::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CKTGridCtrl::OnSize(UINT type, int cx, int cy)
{
    CKTWnd::OnSize(type, cx, cy);
    // An open edit closes keeping what was typed (a refused value stays open).
    SetEndEditReason(0x40002, FALSE, FALSE);
    // The edit ends before AdjustLayout recomputes the areas around it.
    EndEditItem(TRUE);
    AdjustLayout();
}

// Grey drawing needs the option and a window that is really disabled; a grid without a window is
// drawn as enabled.
BOOL CKTGridCtrl::IsDrawnDisabled() const { return m_bGrayDisabled && GetSafeHwnd() != nullptr && !IsWindowEnabled(); }

COLORREF CKTGridCtrl::GetDisabledTextColor()
{
    if (m_bVisualManagerColors) return PaintLook().GetGridDisabledTextColor(this);
    return ::GetSysColor(COLOR_GRAYTEXT);
}

// ---- the pass ----

void CKTGridCtrl::FillScrollBarCorner(CDC* dc, const CRect& rect)
{
    // The vertical bar's style decides the corner: first its own track colour, then the look, then
    // a plain system fill. A bar with custom colours but no track colour is excluded from the look
    // as well and ends at the system fill.
    const CKTScrollBar& bar = m_wndScrollVert;
    // Custom colours: the track's colour (the bar keeps no corner colour of its own).
    if (bar.m_nStyle == CKTScrollBar::kStyleCustomColors && bar.m_clrTrack != COLORREF(-1)) {
        dc->FillSolidRect(rect, bar.m_clrTrack);
        return;
    }
    // Every style but the system's, owner-drawn and custom ones is the look's.
    const BOOL lookStyle = bar.m_nStyle != CKTScrollBar::kStyleSystem && bar.m_nStyle != CKTScrollBar::kStyleOwnerDraw &&
                           bar.m_nStyle != CKTScrollBar::kStyleCustomColors;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (lookStyle && look->IsOwnerDrawnScrollBar()) {
        look->DrawScrollBarTrack(dc, &m_wndScrollVert, rect, FALSE, FALSE, FALSE, FALSE, FALSE);
        return;
    }
    if (m_bNotOnDialog)
        dc->FillSolidRect(rect, ::GetSysColor(COLOR_3DLIGHT));
    else
        dc->FillRect(rect, &globalData.brBtnFace);
}


// m_rectClip and m_rgnList are valid only during the rows part of the pass: they are set up here,
// used by the row drawing methods and cleared before the strips and headers are painted.
void CKTGridCtrl::OnDraw(CDC* dc)
{
    // Read from the target DC before the memory DC exists, as this is where the area to repaint is
    // known. An empty box means the whole list is drawn.
    dc->GetClipBox(m_rectClip);
    if (m_rectClip.IsRectEmpty()) m_rectClip = m_rectList;
    m_rectClip.top = std::max(m_rectClip.top, m_rectList.top);

    CRect client;
    GetClientRect(client);
    // The picture covers the list and the strip below it but not the scroll bars. With a list
    // ending at 383 by 283 and a strip of 20, it ends at 383 by 303.
    CRect paint = client;
    paint.right = m_rectList.right;
    if (!IsHeaderAreaReserved() && m_bVertScrollBar && m_nVertScrollTotal > 0)
        paint.right += m_bVertScrollBar ? globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, GetWindowDpi()) : 0;
    paint.bottom = m_rectList.bottom + m_nBottomAreaHeight;
    // The corner between the bars.
    CRect corner(m_rectList.right, m_rectList.bottom, client.right, client.bottom);
    // Filled directly on the target DC, outside the buffered picture, and only when the picture
    // stops short of the client's right or bottom edge.
    if (!corner.IsRectEmpty() && (paint.right < client.right || paint.bottom < client.bottom))
        FillScrollBarCorner(dc, corner);
    if (paint.IsRectEmpty()) return;

    CKTMemDC memory(*dc, paint);
    CDC* target = &memory.GetDC();
    // Refreshed in every pass, so the line colour follows the look and the bar mode.
    m_clrGridLine = PaintLook().GetGridLineColor(IsBarMode());

    // Leaves out the group-by box, the header and the row header column, which are filled by steps
    // of their own.
    CRect background = client;
    background.top += m_nGroupByBoxHeight + m_rectHeader.Height();
    background.left += m_rectRowHeader.Width();
    FillBackground(target, background);
    if (m_bRowHeader) FillRowHeaderColumn(target, m_rectRowHeader);
    if (m_bFilterBar && !m_rectFilterBar.IsRectEmpty()) DrawFilterBar(target);

    // The former font is kept and selected back at the end, so the grid's font is not left
    // selected in the DC.
    const HFONT previousFont = SelectGridFont(target);
    target->SetTextColor(m_ColorData.textColor != CKTGridColorData::kNoColor ? m_ColorData.textColor
                                                                              : ::GetSysColor(COLOR_WINDOWTEXT));
    target->SetBkMode(TRANSPARENT);

    CRect clip = m_rectClip;
    // Raising the top above can turn the rectangle upside down. A dirty strip from 0 to 10 over a
    // list starting at 40 becomes 40 to 10, normalises to 10 to 40 and misses the list, so no row
    // is drawn.
    clip.NormalizeRect();
    CRect rows = m_rectList;
    // Widened to the row header column, because the row header cells are painted along with the
    // rows.
    rows.left = m_rectRowHeader.left;
    CRect listClip;
    if (listClip.IntersectRect(clip, rows)) {
        // Kept in a member so that methods setting a narrower clip for one cell or block can go
        // back to the list's clip.
        ClipTo(target, m_rgnList, listClip);
        DrawRows(target);
        DrawFrozenLines(target);
        DrawSelectionFrame(target);
        if (m_bInternalDrag || m_bDragOver) {
            DrawDropMarker(target);
            DrawDropFrame(target);
        }
        // The strips, the group-by box and the header lie outside the list and would be cut off by
        // its clip.
        target->SelectClipRgn(nullptr);
    }
    m_rectClip.SetRectEmpty();
    m_rgnList.DeleteObject();

    FillTopStrip(target);
    FillBottomStrip(target);
    CRect box = client;
    box.bottom = box.top + m_nGroupByBoxHeight;
    DrawGroupByBox(target, box);
    DrawSelectAll(target);
    DrawHeader(target);
    target->SelectObject(previousFont);
    // A chooser stored as shown comes back with the first picture of the grid.
    if (m_bColumnChooserVisible && m_pColumnChooser == nullptr && !m_bIsPrinting)
        ShowColumnChooser(TRUE, m_bColumnChooserThemed);
}

// The print font wins while printing, then the font scaled for the window, then the base font.
// Returns the font that was selected before, which the caller has to select back.
HFONT CKTGridCtrl::SelectGridFont(CDC* dc)
{
    if (m_bIsPrinting && m_hPrintFont != nullptr) return static_cast<HFONT>(dc->SelectObject(m_hPrintFont));
    if (m_fontScaled.GetSafeHandle() != nullptr)
        return static_cast<HFONT>(dc->SelectObject(static_cast<HGDIOBJ>(m_fontScaled.GetSafeHandle())));
    return static_cast<HFONT>(dc->SelectObject(GetBaseFont()));
}

// The grid's own background brush, if one was made, goes before the look's fill.
void CKTGridCtrl::FillBackground(CDC* dc, const CRect& rect)
{
    if (m_brBackground.GetSafeHandle() != nullptr)
        dc->FillRect(rect, &m_brBackground);
    else
        PaintLook().FillGridBackground(dc, this, rect);
}

// ---- rows area ----

void CKTGridCtrl::DrawRows(CDC* dc)
{
    // Row positions are worked out by dividing by the row height, so without a height there is
    // nothing to draw.
    if (m_nRowHeight < 1) return;
    // Reset so that nothing carries over from the previous picture.
    m_nPrevIndentRight = 0;
    const BOOL empty = m_bVirtualMode ? m_nVirtualRows == 0 : GetRowCount(TRUE) == 0;
    // The no-match text takes precedence over the empty text. If the chosen text is blank, drawing
    // goes on and the grid lines still appear; otherwise the message replaces them.
    if (empty || m_bNoMatch) {
        const CString& text = m_bNoMatch ? m_strNoMatchText : m_strEmptyText;
        if (!text.IsEmpty()) {
            COLORREF color = m_ColorData.textColor != CKTGridColorData::kNoColor ? m_ColorData.textColor
                                                                                  : ::GetSysColor(COLOR_WINDOWTEXT);
            if (m_bNoMatch) color = PaintLook().GetGridNoMatchTextColor(this);
            dc->SetTextColor(color);
            const int margin = ScaleForWindow(GetTextMargin());
            CRect rect = m_rectList;
            rect.DeflateRect(3 * margin, 0);
            // Three rows down, but at most a third of the list. With rows of 20, a list of 300
            // puts the text 60 down, and a list of 90 puts it 30 down.
            rect.top += std::min(3 * m_nRowHeight, m_rectList.Height() / 3);
            dc->DrawText(text, rect, DT_CENTER | DT_WORDBREAK);
            return;
        }
    }
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Vertical lines are drawn once over the full list height instead of cell by cell. With item
    // borders on they are left out, as the items draw their own.
    if (m_bGridLines && !m_bGridItemBorders && columns.GetColumnCount(TRUE) > 0) {
        CPen* old = dc->SelectObject(&m_penVLine);
        int x = m_rectList.left - m_nHorzScrollOffset;
        int position = 0, p = 0;
        // GetNextDisplayedColumn moves position forward itself and gives -1 at the end; p
        // separately counts the columns seen.
        for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position), ++p) {
            x += columns.GetColumnWidth(c);
            // The indent widens one column only: the tree column, or the first displayed one if no
            // tree column is set. With widths 50 and 80, a total indent of 12 and no scrolling,
            // the lines fall at 61 and 141, the last pixel of each column.
            if (m_nTreeColumn == -1 ? p == 0 : c == m_nTreeColumn) x += GetGroupIndent() + GetExtraLeftOffset();
            dc->MoveTo(x - 1, m_rectList.top - 1);
            dc->LineTo(x - 1, m_rectList.bottom);
        }
        dc->SelectObject(old);
    }
    CPen* oldPen = dc->SelectObject(&m_penHLine);
    // Header cells of selected rows are held back until the end, so that their neighbours and the
    // merged blocks do not paint over them.
    std::vector<CKTGridRow*> selected;
    // Returns FALSE once DrawRow refuses a row, which ends the loop that called it.
    auto drawOne = [&](CKTGridRow* row) {
        if (!DrawRow(dc, row)) return FALSE;
        if (IsRowSelected(row->GetRowId()))
            selected.push_back(row);
        else
            DrawRowHeaderCell(dc, row);
        return TRUE;
    };
    if (m_bVirtualMode) {
        // Frozen rows have to be drawn first, so with any of them the walk begins at row 0.
        // Otherwise it begins at the row cut by the top edge: offset 105 with rows of 20 gives row
        // 5.
        const int first = m_nFrozenRows > 0 || m_nRowHeight == 0 ? 0 : m_nVertScrollOffset / m_nRowHeight;
        const int scrolled = m_nVertScrollOffset / std::max(1, m_nRowHeight);
        for (int index = first; index < m_nVirtualRows; ++index) {
            // Skips the rows scrolled away beneath the frozen ones. With 2 frozen rows, rows of 20
            // and an offset of 100, rows 0 and 1 are drawn and index 2 jumps to 7.
            if (index >= m_nFrozenRows && index < m_nFrozenRows + scrolled && m_nFrozenRows > 0) index = m_nFrozenRows + scrolled;
            CKTGridRow* row = GetVirtualRow(index);
            // A refused row does not reach drawOne, whose answer normally ends the loop, so the
            // bottom of the list is tested here instead.
            if (row == nullptr) {
                // A row the owner refuses stays blank; the rows below it are drawn.
                if (VirtualRowTop(index) > m_rectList.bottom) break;
                continue;
            }
            if (!drawOne(row)) break;
        }
    } else {
        const RowList& rows = GetDisplayRows();
        POSITION p = rows.GetHeadPosition();
        int index = 0;
        // The walk starts at the list's head if frozen rows come first or no first visible row is
        // set (a negative index).
        const BOOL fromHead = m_nFrozenRows > 0 || m_nFirstVisibleRow < 0;
        if (!fromHead) {
            p = FirstShownRowPosition(rows);
            index = m_nFirstVisibleRow;
        }
        while (p != nullptr) {
            // After the last frozen row the walk jumps to the first visible one. With 2 frozen
            // rows and row 7 first visible, rows 0 and 1 are followed by row 7. The index then
            // moves past the frozen count, so the jump happens once.
            if (m_nFrozenRows > 0 && index == m_nFrozenRows && m_nFirstVisibleRow > index) {
                p = FirstShownRowPosition(rows);
                index = m_nFirstVisibleRow;
            }
            if (p == nullptr) break;
            // GetNext has already moved p on, so the position no longer depends on the row being
            // drawn.
            CKTGridRow* row = rows.GetNext(p);
            ++index;
            if (!drawOne(row)) break;
        }
    }
    // Merged blocks come after all the rows, so that the cells they cover cannot paint over them.
    DrawMergedItems(dc);
    for (CKTGridRow* row : selected) DrawRowHeaderCell(dc, row);
    dc->SelectObject(oldPen);
}

// Drains m_lstMergedToDraw, so the next pass starts with an empty list. A page being printed takes
// its own route.
void CKTGridCtrl::DrawMergedItems(CDC* dc)
{
    if (m_bIsPrinting && dc == m_pPrintDC) {
        PrintMergedItems(dc);
        return;
    }
    CRect paintClip;
    // A DC without a usable clip box falls back to the whole list instead of hiding the blocks.
    if (dc->GetClipBox(&paintClip) == NULLREGION) paintClip.SetRectEmpty();
    if (paintClip.IsRectEmpty()) paintClip = m_rectList;
    while (!m_lstMergedToDraw.IsEmpty()) {
        CKTGridItem* item = m_lstMergedToDraw.RemoveHead();
        CKTGridMergedCells* merged = item->GetMergedCells();
        if (merged == nullptr) continue;
        // Cleared before the empty rectangle check below can skip the block, so that a skipped
        // block is not left marked for the next pass.
        merged->SetFirstMet(nullptr);
        // The block shows its main item; while that one's row is not at
        // hand (a virtual row out of the cache) the item met draws it.
        CKTGridItem* anchor = item->GetMergedMainItem();
        if (anchor == nullptr) anchor = item;
        CRect rect = merged->GetRect();
        rect.NormalizeRect();
        if (rect.IsRectEmpty()) continue;
        DrawMergedBlock(dc, anchor, merged->GetRange(), rect, paintClip);
    }
    // DrawMergedBlock replaces the clip for each part, so the list's clip is put back for the row
    // header cells that follow.
    dc->SelectClipRgn(m_rgnList.GetSafeHandle() != nullptr ? &m_rgnList : nullptr);
}

void CKTGridCtrl::DrawMergedBlock(CDC* dc, CKTGridItem* anchor, const CKTGridRange& range, const CRect& rect,
                                  const CRect& paintClip)
{
    // A block under frozen columns or rows is drawn apart in each quarter
    // round the frozen edges: the part of a scrolled block that slides
    // under the frozen cells is hidden; a block that starts frozen and
    // ends scrolled shows its scrolled end where the scrolled cells are.
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Cutting is needed only along a direction that is both frozen and scrolled; with no offset
    // the frozen and scrolled cells still lie side by side in their natural places.
    const BOOL splitColumns = columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0;
    const BOOL splitRows = m_nFrozenRows > 0 && m_nVertScrollOffset > 0;
    const int x = m_rectList.left + columns.GetFrozenWidth();
    const int y = m_rectFrozenRows.bottom;
    CRect area = m_rectList;
    // The filter bar lies over the top of this area, so blocks are kept below it.
    if (m_bFilterBar && !m_rectFilterBar.IsRectEmpty()) area.top = std::max(area.top, m_rectFilterBar.bottom + 1);
    CKTGridDrawParts parts;
    // A direction without a split passes the block's own edge, where there is nothing to cut off.
    parts.SplitRect(rect, splitColumns ? x : rect.left, splitRows ? y : rect.top);
    const BOOL firstColumnFrozen = columns.IsColumnFrozen(range.m_nLeft);
    const BOOL lastColumnFrozen = columns.IsColumnFrozen(range.m_nRight);
    for (int i = 0; i < parts.GetCount(); ++i) {
        const CKTGridDrawParts::Part& part = parts.GetAt(i);
        CRect draw = rect, clip;
        clip.IntersectRect(rect, paintClip);
        clip.IntersectRect(clip, area);
        clip.IntersectRect(clip, part.rect);
        // As the tests here use the mask, bits 1 and 4 belong to parts left of x and bits 2 and 8
        // to parts right of it; bits 1 and 2 lie above y, bits 4 and 8 below it.
        if (splitColumns) {
            if ((part.mask & 5) != 0 && clip.left < x && !firstColumnFrozen) clip.SetRectEmpty();
            // Only the drawing rectangle moves, the clip stays. With the frozen edge at 100 and an
            // offset of 30, a block from 60 to 200 shows 60 to 100 in place, while its right part
            // is drawn as 30 to 170 behind a clip starting at 100.
            if ((part.mask & 10) != 0 && clip.right > x && !lastColumnFrozen && firstColumnFrozen)
                draw.OffsetRect(-m_nHorzScrollOffset, 0);
        }
        // The same two cases for rows, decided by comparing the range's row numbers with the
        // frozen count.
        if (splitRows) {
            if ((part.mask & 3) != 0 && clip.top < y && range.m_nTop >= m_nFrozenRows) clip.SetRectEmpty();
            if ((part.mask & 12) != 0 && clip.bottom > y && range.m_nTop < m_nFrozenRows &&
                range.m_nBottom >= m_nFrozenRows)
                draw.OffsetRect(0, -m_nVertScrollOffset);
        }
        if (clip.IsRectEmpty()) continue;
        // The member region is rebuilt for each part, and the old handle has to go before a new
        // one is created.
        m_rgnItem.DeleteObject();
        m_rgnItem.CreateRectRgnIndirect(clip);
        dc->SelectClipRgn(&m_rgnItem);
        anchor->OnDrawValue(dc, draw);
        if (m_bGridItemBorders) anchor->OnDrawBorders(dc, draw);
        if (!anchor->GetButtonRect().IsRectEmpty()) anchor->OnDrawButton(dc, anchor->GetButtonRect());
        m_rgnItem.DeleteObject();
    }
}

// Draws one row's cell in the row header column, under a clip of its own that is replaced by the
// list's clip at the end.
void CKTGridCtrl::DrawRowHeaderCell(CDC* dc, CKTGridRow* row)
{
    if (!m_bRowHeader) return;
    const CRect& r = row->GetRect();
    CRect cell(m_rectRowHeader.left, r.top, m_rectRowHeader.right, r.bottom);
    CRect area = m_rectRowHeader;
    // Scrolled rows are clipped below the frozen ones, so their header cells slide under them
    // instead of over them.
    if (m_nFrozenRows > 0 && row->GetRowId() >= m_nFrozenRows && !m_rectFrozenRows.IsRectEmpty())
        area.top = m_rectFrozenRows.bottom + 1;
    CKTGridHeaderParams params;
    params.nKind = 2;
    params.pRow = row;
    params.rect = cell;
    params.bSelected = IsRowSelected(row->GetRowId());
    GetHeaderInsets(params);
    // The outer insets add one pixel at the bottom: a cell from 20 to 40 is clipped at 41, which
    // leaves room for a border drawn on the line below it.
    CRect clip = cell;
    clip.InflateRect(params.rectOuterInsets.left, params.rectOuterInsets.top, params.rectOuterInsets.right,
                     params.rectOuterInsets.bottom);
    clip.NormalizeRect();
    clip.IntersectRect(clip, area);
    CRgn region;
    region.CreateRectRgnIndirect(clip);
    dc->SelectClipRgn(&region);
    // Background first, then the border and the row number on top, and the current row mark last.
    FillHeaderArea(dc, params);
    DrawHeaderPart(dc, params);
    if (m_bShowCurrentRowMarker && !m_bMarkerInIndent && row == GetCurSel()) row->DrawCurrentMarker(dc, cell);
    // With no list region in place a null clip is selected, which lifts clipping altogether.
    dc->SelectClipRgn(m_rgnList.GetSafeHandle() != nullptr ? &m_rgnList : nullptr);
}

void CKTGridCtrl::DrawRowHeaderText(CDC* dc, CKTGridRow* row, const CRect& rect, BOOL selected)
{
    // Each later choice overrides the earlier one: the look's colour, the grid's header colour,
    // its selected header colour, and finally the disabled colour. If the result is still no
    // colour, the DC's text colour stays.
    COLORREF color = PaintLook().GetGridHeaderTextColor(this);
    if (m_ColorData.headerColors.textColor != CKTGridColorData::kNoColor) color = m_ColorData.headerColors.textColor;
    if (selected && m_ColorData.headerSelColors.textColor != CKTGridColorData::kNoColor)
        color = m_ColorData.headerSelColors.textColor;
    if (IsDrawnDisabled()) color = GetDisabledTextColor();
    if (color != CKTGridColorData::kNoColor) dc->SetTextColor(color);
    CString text;
    GetRowHeaderText(text, row);
    CRect area = rect;
    area.DeflateRect(ScaleForWindow(GetTextMargin()), 0);
    UINT format = DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    // DT_VCENTER works only together with DT_SINGLELINE, so rows of several lines start at the top
    // with a margin instead.
    if (row->GetLinesNumber() > 1)
        area.DeflateRect(0, ScaleForWindow(GetTextMargin()));
    else
        format |= DT_VCENTER | DT_SINGLELINE;
    dc->DrawText(text, area, format);
}

// Column headers (kind 1), row headers (2) and the select-all corner (3) share the same insets;
// for any other kind both rectangles stay empty.
void CKTGridCtrl::GetHeaderInsets(CKTGridHeaderParams& params) const
{
    params.rectInsets.SetRectEmpty();
    params.rectOuterInsets.SetRectEmpty();
    if (params.nKind >= 1 && params.nKind <= 3) {
        params.rectInsets.SetRect(1, 1, 1, 0);
        params.rectOuterInsets.SetRect(0, 0, 0, 1);
    }
}

// ---- header row and corner ----

void CKTGridCtrl::DrawHeader(CDC* dc)
{
    if (m_rectHeader.IsRectEmpty()) return;
    FillHeader(dc, m_rectHeader);
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int count = columns.GetColumnCount(TRUE);
    const int textMargin = ScaleForWindow(2) + ScaleForWindow(GetTextMargin());
    const int imageMargin = ScaleForWindow(5);
    // Runs one step past the displayed columns. With 3 shown out of 5, positions 0 to 2 draw real
    // columns, and position 3 asks for the rectangle of -1 and draws it as column 5. An empty
    // rectangle skips the step.
    for (int position = 0; position <= count; ++position) {
        const int column = position < count ? columns.GetDisplayedColumnAt(position) : columns.GetColumnCount();
        CRect cell;
        columns.GetColumnRect(position < count ? column : -1, cell);
        if (cell.IsRectEmpty()) continue;
        CRect clip = m_rectHeader;
        // A scrolled column is cut at the frozen edge, or its header would paint over the frozen
        // ones. The extra step past the columns is not cut.
        if (m_nHorzScrollOffset > 0 && position < count && !columns.IsColumnFrozen(column) &&
            columns.GetFrozenColumnCount() > 0)
            clip.left = std::max(clip.left, m_rectList.left + columns.GetFrozenWidth());
        ClipTo(dc, m_rgnHeader, clip);
        columns.DrawColumn(dc, column, cell, textMargin, imageMargin, FALSE, FALSE, FALSE);
        dc->SelectClipRgn(nullptr);
    }
    m_rgnHeader.DeleteObject();
}

// The grid's own header colours are tried first; the look fills the area only if they report that
// they drew nothing.
void CKTGridCtrl::FillHeader(CDC* dc, const CRect& rect)
{
    if (!m_ColorData.headerColors.Draw(dc, rect, TRUE)) PaintLook().FillGridColumnHeader(dc, this, rect);
}

void CKTGridCtrl::DrawColumnHeaderCell(CDC* dc, const CRect& rect, int column)
{
    CKTGridHeaderParams params;
    params.nKind = 1;
    params.nColumn = column;
    params.rect = rect;
    // State 3 marks the column being dragged and goes before state 2, the hot column. During a
    // resize the dragged state is not shown.
    if (column >= 0 && column == m_nDraggedColumn && m_nResizeColumn < 0)
        params.nState = 3;
    else if (column >= 0 && column == GetColumnsInfo().GetHotColumn())
        params.nState = 2;
    // With whole-row selection no column header is drawn as selected.
    params.bSelected = column >= 0 && IsColumnSelected(column) && !m_bWholeRowSel;
    GetHeaderInsets(params);
    DrawHeaderPart(dc, params);
}

// Goes from the most specific colour to the most general: disabled text, selected header, header,
// look. For a disabled check it returns no colour, so the caller must be ready for that value.
COLORREF CKTGridCtrl::GetHeaderTextColor(BOOL selected, BOOL disabledCheck)
{
    if (IsDrawnDisabled()) return GetDisabledTextColor();
    if (disabledCheck) return CKTGridColorData::kNoColor;
    if (selected && m_ColorData.headerSelColors.textColor != CKTGridColorData::kNoColor)
        return m_ColorData.headerSelColors.textColor;
    if (m_ColorData.headerColors.textColor != CKTGridColorData::kNoColor) return m_ColorData.headerColors.textColor;
    return PaintLook().GetGridHeaderTextColor(this);
}

void CKTGridCtrl::DrawSortArrow(CDC* dc, const CRect& rect, BOOL ascending)
{
    // The look's flag has the opposite sense, so it is negated here and callers can pass the
    // direction as they mean it.
    PaintLook().DrawGridSortArrow(this, dc, rect, !ascending);
}

void CKTGridCtrl::DrawHeaderButton(CDC* dc, const CRect& rect, int /*column*/, BOOL pressed, COLORREF color)
{
    // Shadow at the top left and highlight at the bottom right make the button look sunken.
    if (pressed) dc->Draw3dRect(rect, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    if (color == CKTGridColorData::kNoColor)
        CMenuGlyphs::DrawCentered(dc, 0, rect, CMenuGlyphs::kBlack);
    else
        CMenuGlyphs::DrawCenteredInColor(dc, 0, rect, color);
}

// A column image takes the place of the sort arrow: once it is drawn, the method returns. An image
// index outside the list counts as no image.
void CKTGridCtrl::DrawColumnImageOrSortArrow(CDC* dc, const CRect& rect, int column, BOOL sortArrow)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int image = columns.GetColumnImage(column);
    if (image >= 0 && image < m_imagesHeader.GetCount()) {
        // The look frames the image of the hot column.
        PaintLook().DrawGridItemFocus(this, dc, rect, column == columns.GetHotColumn(), IsColumnSelected(column));
        CRect area = rect;
        DrawImageInRect(this, dc, area, m_imagesHeader, image, 1, 1, GetHeaderImageScale());
        return;
    }
    // Zero means unsorted, a positive state ascending and a negative one descending.
    const int state = columns.GetSortState(column);
    if (!sortArrow || state == 0) return;
    CRect arrow = rect;
    arrow.DeflateRect(5, 5);
    // A wide area is narrowed to a square at its right end and then flattened a little. A
    // rectangle of 40 by 26 shrinks to 30 by 16, becomes 16 by 16, loses 2 pixels at the top and
    // bottom and ends as 16 by 12.
    if (arrow.Width() > arrow.Height()) {
        arrow.left = arrow.right - arrow.Height();
        const int cut = static_cast<int>(arrow.Height() * 0.134);
        arrow.DeflateRect(0, cut);
    }
    DrawSortArrow(dc, arrow, state > 0);
}

void CKTGridCtrl::DrawSelectAll(CDC* dc)
{
    if (m_rectSelectAll.IsRectEmpty()) return;
    CKTGridHeaderParams params;
    params.nKind = 3;
    params.rect = m_rectSelectAll;
    // Makes DrawHeaderPart take the selected header colours when the whole grid is selected.
    params.bSelected = IsAllSelected();
    GetHeaderInsets(params);
    FillHeaderArea(dc, params);
    DrawHeaderPart(dc, params);
}

// Handles kinds 2 and 3 only; the background behind the column headers is filled for the whole row
// at once by FillHeader.
void CKTGridCtrl::FillHeaderArea(CDC* dc, const CKTGridHeaderParams& params)
{
    if (params.nKind == 2) {
        if (!m_ColorData.headerColors.Draw(dc, params.rect, TRUE)) PaintLook().FillGridRowHeader(dc, this, params.rect);
    } else if (params.nKind == 3) {
        if (!m_ColorData.headerColors.Draw(dc, params.rect, TRUE))
            PaintLook().FillGridSelectAllArea(dc, this, params.rect, params.nState == 3);
    }
}

void CKTGridCtrl::DrawHeaderPart(CDC* dc, const CKTGridHeaderParams& params)
{
    // The selected or plain header colours are tried first for each kind, and the look draws the
    // border only if they painted nothing.
    const CKTGridColorData::ColorData& colors = params.bSelected ? m_ColorData.headerSelColors : m_ColorData.headerColors;
    switch (params.nKind) {
    case 1:
        if (!colors.Draw(dc, params.rect))
            GetColumnsInfo().m_bInvertPressed =
                PaintLook().DrawGridColumnHeaderBorder(dc, this, params.rect, params.nState == 3);
        break;
    case 2:
        if (!colors.Draw(dc, params.rect)) PaintLook().DrawGridRowHeaderBorder(dc, this, params.rect, params.bSelected);
        // Comes after the border, so the number lies on top of whatever was painted for the cell.
        if (m_bRowNumbers && params.pRow != nullptr) DrawRowHeaderText(dc, params.pRow, params.rect, params.bSelected);
        break;
    case 3: {
        const BOOL painted = colors.Draw(dc, params.rect);
        if (!painted)
            GetColumnsInfo().m_bInvertPressed =
                PaintLook().DrawGridSelectAllBorder(dc, this, params.rect, params.nState == 3);
        if (!m_bSelectAllMark) break;
        CRect area = params.rect;
        const int deflate = ScaleForWindow(5);
        area.DeflateRect(deflate, deflate);
        // The mark is a square set in the bottom right. A corner of 30 by 22 with a margin of 5
        // leaves 20 by 12, and a box size of 16 allows 11, so the side is 11. A corner too small
        // for it gets no mark.
        const int side = std::min({area.Width(), area.Height(), m_nBoxSize - deflate});
        if (side <= 0) break;
        const CRect mark(area.right - side, area.bottom - side, area.right, area.bottom);
        COLORREF color = CKTGridColorData::kNoColor;
        // A colour is passed on only if the grid's own colours painted the corner; otherwise the
        // look receives no colour and picks one.
        if (painted && colors.textColor != CKTGridColorData::kNoColor) color = SelectAllMarkColor(colors);
        PaintLook().DrawGridSelectAllMark(this, dc, mark, color);
        break;
    }
    default:
        break;
    }
}

COLORREF CKTGridCtrl::SelectAllMarkColor(const CKTGridColorData::ColorData& colors)
{
    // Weights the text colour 70 to 30 against the fill, in whole numbers: text 0 on fill 255
    // gives 76, and text 255 on fill 0 gives 178.
    auto mix = [](int text, int fill) { return (70 * text + 30 * fill) / 100; };
    return RGB(mix(GetRValue(colors.textColor), GetRValue(colors.fillColor)),
               mix(GetGValue(colors.textColor), GetGValue(colors.fillColor)),
               mix(GetBValue(colors.textColor), GetBValue(colors.fillColor)));
}

// ---- group-by box, filter bar, strips, frozen lines, frames ----

void CKTGridCtrl::DrawGroupByBox(CDC* dc, const CRect& rect)
{
    if (!m_bGroupByBox || rect.IsRectEmpty()) return;
    if (m_bIsPrinting && dc == m_pPrintDC) {
        PrintGroupByBox(dc, rect);
        return;
    }
    // The look's fills below return a text colour to go with them, or no colour to keep the
    // present one; the old colour is put back at the end.
    const COLORREF previous = dc->GetTextColor();
    const COLORREF text = PaintLook().FillGridColumnChooser(dc, rect);
    if (text != CKTGridColorData::kNoColor) dc->SetTextColor(text);
    if (GetColumnsInfo().GetGroupColumnCount() > 0) {
        DrawGroupByItems(dc, rect, FALSE);
    } else {
        const int m = ScaleForWindow(3);
        CRect area = rect;
        area.DeflateRect(5, 5);
        // Zeroed, so a string that fails to load leaves an empty prompt. A longer one is cut to
        // fit the buffer.
        char buffer[256] = {};
        ::LoadStringA(KTGetResourceModule(), kGroupByPromptId, buffer, sizeof buffer);
        const CString prompt(buffer);
        const int width = dc->GetTextExtent(prompt).cx;
        CRect promptBox = area;
        // The prompt's box hugs the text up to the edge of the area. With a left edge of 5, a
        // margin of 3 and a text 200 wide, it ends at 211.
        promptBox.right = std::min(area.right, area.left + 2 * m + width);
        const COLORREF promptText = PaintLook().FillGridGroupByBox(dc, promptBox);
        if (promptText != CKTGridColorData::kNoColor) dc->SetTextColor(promptText);
        CRect textRect = promptBox;
        textRect.DeflateRect(m, m, m, 0);
        dc->DrawText(prompt, textRect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc->SetTextColor(previous);
}

void CKTGridCtrl::PrintGroupByBox(CDC* printDC, const CRect& rect)
{
    // In the print colours: the header background under the box and its
    // items, captions in the text colour. No prompt is printed.
    CBrush background(GetPrintColor(3));
    printDC->FillRect(rect, &background);
    const COLORREF previous = printDC->SetTextColor(GetPrintColor(9));
    DrawGroupByItems(printDC, rect, TRUE);
    printDC->SetTextColor(previous);
}

void CKTGridCtrl::DrawGroupByItems(CDC* dc, const CRect& rect, BOOL printing)
{
    // A staircase of the grouped columns' cells, each joined to the next by
    // an L-shaped connector; on a page in printer units, framed in the grid
    // line colour over the header background.
    const int windowDpi = GetWindowDpi();
    const int dpiX = printing ? dc->GetDeviceCaps(LOGPIXELSX) : 0, dpiY = printing ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
    // Lengths are given in window units. On a page they are converted by the ratio of the two
    // resolutions: 9 on a 600 dpi printer with a 96 dpi window becomes 56.
    auto sx = [&](int value) { return printing ? ::MulDiv(value, dpiX, windowDpi) : ScaleForWindow(value); };
    auto sy = [&](int value) { return printing ? ::MulDiv(value, dpiY, windowDpi) : ScaleForWindow(value); };
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int grouped = columns.GetGroupColumnCount();
    const int m = sx(3);
    int left = rect.left + sx(9), top = rect.top + sy(7);
    const int height = m + (printing ? m_nPrintBaseHeight : m_nBaseHeight);
    // A line one printer dot wide would hardly show on paper, so the printed pen is widened by the
    // print ratio.
    CPen pen(PS_SOLID, printing ? m_nPrintRatioX : 1, printing ? GetPrintColor(2) : PaintLook().GetGridGroupByLineColor());
    CBrush background(GetPrintColor(3));
    CPen* oldPen = dc->SelectObject(&pen);
    for (int i = 0; i < grouped; ++i) {
        const int column = columns.GetGroupColumnAt(i);
        // The caption's width plus fixed room on its sides. At scale 1 a caption of 60 gives 60 +
        // 49 + 3 = 112, so the next cell starts 116 further right and 10 lower.
        const int width = dc->GetTextExtent(columns.GetColumnName(column)).cx + sx(49) + m;
        // Cells are cut at the box's edges, but the staircase advances by the full width, so cells
        // past the edge do not bunch up there.
        CRect item(left, top, std::min(left + width, rect.right), std::min(top + height, rect.bottom));
        const CRect full = item;
        if (printing) dc->FillRect(item, &background);
        columns.DrawColumn(dc, column, item, sx(2) + sx(GetTextMargin()), sx(5), printing, FALSE, TRUE);
        // The connector leaves 5 in from the right edge, drops 4 and runs 10 to the right. It ends
        // 5 past this cell, just over the next cell's left edge, which lies 4 past it. The last
        // cell has none.
        if (i + 1 < grouped) {
            const int x = full.right - sx(5);
            dc->MoveTo(x, full.bottom);
            dc->LineTo(x, full.bottom + sy(4));
            dc->LineTo(x + sx(10), full.bottom + sy(4));
        }
        left += width + sx(4);
        top += sy(10);
    }
    // The local pen must not be selected in the DC when it is destroyed.
    dc->SelectObject(oldPen);
}

void CKTGridCtrl::DrawFilterBarCorner(CDC* dc)
{
    // Covers the part of the bar above the row header column; without that column its width is
    // zero and nothing is drawn.
    const CRect corner(m_rectFilterBar.left, m_rectFilterBar.top, m_rectRowHeader.right, m_rectFilterBar.bottom);
    if (corner.Width() <= 0 || corner.Height() <= 0) return;
    CKTGridHeaderParams params;
    params.nKind = 2;
    params.rect = corner;
    // Moved up one pixel, so the corner overlaps the line at the bottom of the area above.
    params.rect.OffsetRect(0, -1);
    GetHeaderInsets(params);
    CRect clip = params.rect;
    clip.InflateRect(params.rectOuterInsets.left, params.rectOuterInsets.top, params.rectOuterInsets.right,
                     params.rectOuterInsets.bottom + 1);
    clip.NormalizeRect();
    // Narrows the present clip and restores it, instead of replacing it, so whatever clip the
    // caller has set still holds.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(clip);
    // Twice: the second one, a cell lower, closes the corner at its bottom.
    for (int pass = 0; pass < 2; ++pass) {
        FillHeaderArea(dc, params);
        DrawHeaderPart(dc, params);
        params.rect.OffsetRect(0, params.rect.Height());
    }
    dc->RestoreDC(saved);
    // The search glyph is shown only while no filter is set.
    if (!m_lstFilterParams.IsEmpty()) return;
    // Loaded on first use and scaled once, for the window's DPI at that moment.
    if (m_imagesFilterSearch.GetCount() == 0) {
        const BOOL highColor = globalData.nBitsPerPixel > 15;
        m_imagesFilterSearch.SetImageSize(CSize(16, 16));
        m_imagesFilterSearch.LoadById(highColor ? kSearchGlyphPng : kSearchGlyphBitmap, KTGetResourceModule(), FALSE,
                                      highColor ? "PNG" : nullptr);
        const double scale = globalUtils.GetDpiScaleForWindow(GetSafeHwnd());
        if (scale != 1.0) m_imagesFilterSearch.ScaleBy(scale);
    }
    const CSize glyph = m_imagesFilterSearch.GetImageSize();
    const BOOL fits = glyph.cx <= corner.Width() && glyph.cy <= corner.Height();
    CRect place = corner;
    if (!fits) {
        // Shrunk to the largest square the corner holds, centred.
        const int side = std::min(corner.Width(), corner.Height());
        // For a corner of 12 by 20 the glyph of 16 by 16 does not fit, so it is stretched into a
        // 12 by 12 square round the centre.
        place = CRect(CPoint(corner.CenterPoint().x - side / 2, corner.CenterPoint().y - side / 2), CSize(side, side));
    }
    const int align = fits ? CKTToolBarImages::kCentre : CKTToolBarImages::kStretch;
    m_imagesFilterSearch.DrawInRect(dc->GetSafeHdc(), place, 0, align, align);
}

void CKTGridCtrl::DrawFilterBar(CDC* dc)
{
    DrawFilterBarCorner(dc);
    CRect body = m_rectFilterBar;
    // The corner left of this edge has already been drawn.
    body.left = m_rectRowHeader.right;
    PaintLook().FillGridFilterRow(this, dc, body);
    // Only the first selection returns the DC's own pen, so that one is kept for restoring after
    // both line pens.
    CPen* old = dc->SelectObject(&m_penHLine);
    dc->MoveTo(body.left, body.bottom - 1);
    dc->LineTo(body.right, body.bottom - 1);
    dc->SelectObject(&m_penVLine);
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    int position = 0;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position)) {
        CRect cell;
        columns.GetColumnRect(c, cell);
        // Columns scrolled wholly to the left of this edge would draw their line into the row
        // header's corner.
        if (cell.right - 1 < m_rectRowHeader.right) continue;
        dc->MoveTo(cell.right - 1, body.top);
        dc->LineTo(cell.right - 1, body.bottom);
    }
    dc->SelectObject(old);
}

void CKTGridCtrl::DrawFrozenLines(CDC* dc)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // The line appears only once cells have scrolled under the frozen ones; the same holds for the
    // rows below.
    if (columns.GetFrozenColumnCount() > 0 && m_nHorzScrollOffset > 0) {
        const int x = m_rectList.left + columns.GetFrozenWidth();
        PaintLook().DrawGridFrozenLine(this, dc, CPoint(x, m_bHeader ? m_rectHeader.top : m_rectList.top),
                                       CPoint(x, m_rectList.bottom), TRUE);
    }
    if (m_nFrozenRows > 0 && m_nVertScrollOffset > 0 && !m_rectFrozenRows.IsRectEmpty()) {
        const int y = m_rectFrozenRows.bottom;
        PaintLook().DrawGridFrozenLine(this, dc, CPoint(m_bRowHeader ? m_rectRowHeader.left : m_rectList.left, y),
                                       CPoint(m_rectList.right, y), FALSE);
    }
}

void CKTGridCtrl::DrawSelectionFrame(CDC* dc)
{
    if (m_bIsPrinting || IsGroupingActive() || m_rectSelFrame.IsRectEmpty()) return;
    CRect frame = m_rectSelFrame;
    CRect clip = m_rectSelFrameClip;
    // While the animation runs, the frame is drawn between its old and new places, under a clip
    // made for the whole movement. An empty old frame means there is nothing to move from, so the
    // new one is drawn at once.
    if (IsAnimationRunning() && !m_rectSelFrameOld.IsRectEmpty()) {
        frame = CKTGlobalUtils::InterpolateRect(m_rectSelFrameOld, m_rectSelFrame, GetAnimationValue());
        if (!m_rectSelAnimationClip.IsRectEmpty()) clip = m_rectSelAnimationClip;
    }
    clip.IntersectRect(clip, m_rectList);
    CRgn region;
    region.CreateRectRgnIndirect(clip);
    dc->SelectClipRgn(&region);
    PaintLook().DrawGridFilterBox(this, dc, frame);
    // The frame used a clip of its own, and the drop marks drawn next need the list's clip again.
    dc->SelectClipRgn(m_rgnList.GetSafeHandle() != nullptr ? &m_rgnList : nullptr);
}

// Each step repaints only the area the frame moves through, and at once, so DrawSelectionFrame
// picks up the current animation value without waiting for the next paint message.
void CKTGridCtrl::OnAnimationValueChanged(double /*previous*/, double /*current*/)
{
    if (GetSafeHwnd() != nullptr && !m_rectSelAnimationClip.IsRectEmpty())
        RedrawWindow(m_rectSelAnimationClip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTGridCtrl::OnAnimationFinished()
{
    // The order matters. The area is copied because the member is cleared at the end; the old
    // frame is emptied before the redraw, so the frame is drawn in its final place; and the area
    // becomes the frame's clip, so the last redraw also wipes the traces along the way.
    const CRect area = m_rectSelAnimationClip;
    m_rectSelFrameOld.SetRectEmpty();
    if (GetSafeHwnd() != nullptr && !area.IsRectEmpty()) {
        m_rectSelFrameClip = area;
        RedrawWindow(area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_rectSelAnimationClip.SetRectEmpty();
}

void CKTGridCtrl::DrawDropMarker(CDC* dc)
{
    if (m_rectDropMarker.IsRectEmpty()) return;
    CPen* old = dc->SelectObject(&m_penDrag);
    const CRect& r = m_rectDropMarker;
    // Two passes give strokes two pixels thick with tapered ends. For a marker from 10 to 20 in
    // height, the bar lies at 14 and 15, the outer end strokes run from 10 to 20 and the inner
    // ones from 11 to 19.
    for (int i = 0; i < 2; ++i) {
        const int y = r.CenterPoint().y + i - 1;
        dc->MoveTo(r.left, y);
        dc->LineTo(r.right, y);
        dc->MoveTo(r.left + i, r.top + i);
        dc->LineTo(r.left + i, r.bottom - i);
        dc->MoveTo(r.right - i - 1, r.top + i);
        dc->LineTo(r.right - i - 1, r.bottom - i);
    }
    dc->SelectObject(old);
}

void CKTGridCtrl::DrawDropFrame(CDC* dc)
{
    if (m_rectDropFrame.IsRectEmpty()) return;
    CRect frame;
    // Cut to the list first, so a target that is partly scrolled out still gets four closed sides
    // along the list's edge.
    frame.IntersectRect(m_rectDropFrame, m_rectList);
    static constexpr WORD kRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBitmap pattern;
    // CreateBitmap expects each scan line to fill whole words, hence one WORD per row of 8 pixels.
    // As the bitmap is monochrome, the brush takes its two colours from the DC's text and
    // background colours.
    pattern.CreateBitmap(8, 8, 1, 1, kRows);
    CBrush halftone;
    halftone.CreatePatternBrush(&pattern);
    const int t = 3;
    // The four sides overlap at the corners, which does no harm, because the fill covers instead
    // of inverting.
    dc->FillRect(CRect(frame.left, frame.top, frame.right, frame.top + t), &halftone);
    dc->FillRect(CRect(frame.left, frame.bottom - t, frame.right, frame.bottom), &halftone);
    dc->FillRect(CRect(frame.left, frame.top, frame.left + t, frame.bottom), &halftone);
    dc->FillRect(CRect(frame.right - t, frame.top, frame.right, frame.bottom), &halftone);
}

void CKTGridCtrl::FillTopStrip(CDC* dc)
{
    if (m_nTopAreaHeight <= 0 || m_bIsPrinting) return;
    // The strip lies directly above the list, so its top is found by going back from the list's
    // top edge.
    const int top = m_rectList.top - m_nTopAreaHeight;
    PaintLook().FillGridFrameArea(dc, CRect(m_rectRowHeader.left, top, m_rectList.right, m_rectList.top));
}

// Unlike the top strip, this one is not left out while printing.
void CKTGridCtrl::FillBottomStrip(CDC* dc)
{
    if (m_nBottomAreaHeight <= 0) return;
    PaintLook().FillGridFrameArea(
        dc, CRect(m_rectRowHeader.left, m_rectList.bottom, m_rectList.right, m_rectList.bottom + m_nBottomAreaHeight));
}

void CKTGridCtrl::DrawBorder(CDC* dc, const CRect& rect)
{
    // A border colour set for the grid serves all four sides; without one the look supplies
    // separate colours for the top left and the bottom right.
    COLORREF topLeft = m_ColorData.borderColor, bottomRight = m_ColorData.borderColor;
    if (topLeft == CKTGridColorData::kNoColor) {
        COLORREF inner = 0;
        CKTVisualManager::Current()->GetControlBorderColors(this, topLeft, bottomRight, inner);
    }
    dc->Draw3dRect(rect, topLeft, bottomRight);
}

// Printing the grid: printer fonts and margins, the page areas, the pages
// down (rows) and across (column bands), and one page drawn: the header
// band, the select-all corner, the rows with their row headers and the
// merged blocks met on the page. Every value here is in printer units.
#include <algorithm>
#include <iterator>

#include "platform/afxframe/CPrintInfo.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// Converts a font measured in window pixels to printer units. The sign of lfHeight survives the
// scaling, so a character height stays one: -13 at 96 DPI becomes -81 at 600. A weight of 0 keeps
// the font's own weight. The caller owns the returned handle.
HFONT ScaledFont(const LOGFONT& font, CDC* printDC, int windowDpi, int weight)
{
    LOGFONT scaled = font;
    scaled.lfHeight = ::MulDiv(font.lfHeight, printDC->GetDeviceCaps(LOGPIXELSY), windowDpi);
    scaled.lfWidth = ::MulDiv(font.lfWidth, printDC->GetDeviceCaps(LOGPIXELSX), windowDpi);
    if (weight != 0) scaled.lfWeight = weight;
    return ::CreateFontIndirect(&scaled);
}

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Draws the right and bottom edges on r.right and r.bottom themselves, one unit beyond what
// FillRect paints for the same rectangle.
void Frame(CDC* dc, const CRect& r)
{
    Line(dc, r.left, r.top, r.right, r.top);
    Line(dc, r.left, r.top, r.left, r.bottom);
    Line(dc, r.left, r.bottom, r.right, r.bottom);
    Line(dc, r.right, r.top, r.right, r.bottom);
}

// A column's printed width at a display position: its width at the
// printer's DPI, the tree column (or the first one) with the indent and the
// expand area, scaled as the printed rows scale them so that the header's
// edges meet the rows' lines.
int PrintedWidth(const CKTGridCtrl& grid, int position, int printerDpi, int /*sx*/)
{
    // A column 100 pixels wide in a 96 DPI window comes out 625 units wide at 600 DPI. The page
    // split, the header and the row clipping all add up these widths, so a change here moves all
    // three together.
    const CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    const int column = columns.GetDisplayedColumnAt(position);
    int width = ::MulDiv(columns.GetColumnWidth(column), printerDpi, grid.GetWindowDpi());
    // m_nTreeColumn is a column index, not a display position. With -1 the column shown first
    // takes the indent, whichever column that is.
    const BOOL tree = grid.m_nTreeColumn == -1 ? position == 0 : column == grid.m_nTreeColumn;
    if (tree) width += ::MulDiv(grid.GetGroupIndent() + grid.GetExtraLeftOffset(), printerDpi, grid.GetWindowDpi());
    return width;
}

// A row the page walk counts among the group rows: an expanded group row
// with a child shown under it.
bool CountsAsGroupRow(const CKTGridRow* row)
{
    // A collapsed group row, or one with no child shown, therefore counts as a plain row.
    return row->IsGroup() && row->IsExpanded() && row->HasShownChild();
}

constexpr int kSortArrowDown = 0;  // menu glyph: small down arrow
constexpr int kSortArrowUp = 7;    // menu glyph: small up arrow
constexpr int kSortArrowInset = 5;  // window pixels round the arrow's box

// The sort arrow of a sorted column in a printed header cell: a square at
// the right end of the cell's first row height, inset and flattened at top
// and bottom, clipped to the cell's visible part.
void PrintSortArrow(const CKTGridCtrl& grid, CDC* dc, int column, const CRect& cell, const CRect& clip)
{
    const CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    if (column < 0 || column >= columns.GetColumnCount() || !columns.GetColumnVisible(column)) return;
    // Zero means unsorted, a positive state picks the up arrow and a negative one the down arrow.
    const int state = columns.GetSortState(column);
    if (state == 0) return;
    CRect box = cell;
    box.bottom = std::min(box.bottom, box.top + grid.m_nPrintRowHeight);
    const int inset = ::MulDiv(kSortArrowInset, dc->GetDeviceCaps(LOGPIXELSX), grid.GetWindowDpi());
    box.DeflateRect(inset, inset);
    // Moves the left edge so that the width equals the height, unless the cell is narrower than
    // that. A box 200 wide and 50 high with its right edge at 200 gets left = 150; the flattening
    // then takes int(50 * 0.134) = 6 from top and bottom, leaving 50 by 38.
    box.left = std::max(box.left, box.right + box.top - box.bottom);
    const int flatten = static_cast<int>(box.Width() * 0.134);
    box.DeflateRect(0, flatten);
    // In a very small cell the insets can push opposite edges past each other; this puts them back
    // in order before the intersection.
    box.NormalizeRect();
    if (!box.IntersectRect(box, clip)) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(box);
    CMenuGlyphs::DrawCentered(dc, state > 0 ? kSortArrowUp : kSortArrowDown, box, CMenuGlyphs::kBlack);
    dc->RestoreDC(saved);
}

UINT HeaderTextFormat(int align, BOOL wrap)
{
    // Bit 2 is tested first, so a value with both bits set is centred. DT_NOPREFIX keeps an
    // ampersand in a column name as a plain character.
    const UINT horizontal = (align & 2) ? DT_CENTER : (align & 1) ? DT_RIGHT : DT_LEFT;
    return DT_NOPREFIX | DT_END_ELLIPSIS | horizontal | (wrap ? DT_WORDBREAK : DT_SINGLELINE);
}

}  // namespace

// ---- fonts, margins and layout ----

int CKTGridCtrl::CreatePrintFonts(CDC* printDC)
{
    // Returns 0 when there is no DC or no usable font, otherwise whatever OnPrintFontsCreated
    // returns. Fonts already present are kept, but if either one is missing both are built again
    // so that they match.
    if (printDC == nullptr) return 0;
    if (m_hPrintFont == nullptr || m_hPrintBoldFont == nullptr) {
        // The window's own font comes first; the base font serves when there is no window or the
        // window reports none.
        HFONT font = GetSafeHwnd() != nullptr ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
        if (font == nullptr) font = GetBaseFont();
        LOGFONT logFont = {}, system = {};
        if (font == nullptr || ::GetObject(font, sizeof(logFont), &logFont) == 0) return 0;
        ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(system), &system);
        // A grid font with the same face name as the stock system font is not scaled: no print
        // fonts are made and the caller gets 0.
        if (::lstrcmpiA(logFont.lfFaceName, system.lfFaceName) == 0) return 0;
        DeletePrintFonts();
        m_hPrintFont = ScaledFont(logFont, printDC, GetWindowDpi(), 0);
        m_hPrintBoldFont = ScaledFont(logFont, printDC, GetWindowDpi(), FW_BOLD);
        m_bPrintFontsOwned = TRUE;
    }
    return OnPrintFontsCreated();
}

// Frees the fonts made by CreatePrintFonts. Handles the grid does not own are left untouched and
// stay set. Clearing the owned ones makes the next print job build fonts for its own printer's
// DPI.
void CKTGridCtrl::DeletePrintFonts()
{
    if (!m_bPrintFontsOwned) return;
    if (m_hPrintFont != nullptr) ::DeleteObject(m_hPrintFont);
    if (m_hPrintBoldFont != nullptr) ::DeleteObject(m_hPrintBoldFont);
    m_hPrintFont = m_hPrintBoldFont = nullptr;
    m_bPrintFontsOwned = FALSE;
}

// The result is four distances packed in a CRect, not a rectangle: half an inch per side, for
// example 300 units at 600 DPI.
CRect CKTGridCtrl::GetPrintMargins(CDC* printDC)
{
    const int x = printDC->GetDeviceCaps(LOGPIXELSX) / 2;
    const int y = printDC->GetDeviceCaps(LOGPIXELSY) / 2;
    return CRect(x, y, x, y);
}

// Gives printer units between OnBeginPrinting and OnEndPrinting, and window pixels when no print
// DC is set.
int CKTGridCtrl::GetPrintTextIndent() const
{
    if (m_pPrintDC == nullptr) return GetTextIndent();
    return ::MulDiv(GetTextIndent(), m_pPrintDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi());
}

int CKTGridCtrl::GetPrintStateIconWidth() const
{
    // Without a print DC both DPI values are equal, so the conversion changes nothing and the
    // result stays in window pixels.
    const int printerDpi = m_pPrintDC != nullptr ? m_pPrintDC->GetDeviceCaps(LOGPIXELSX) : GetWindowDpi();
    return ::MulDiv(ScaleForWindow(16), printerDpi, GetWindowDpi()) + GetPrintImageMargin();
}

int CKTGridCtrl::GetPrintImageMargin() const
{
    // The minimum of one pixel is applied before the conversion, so a small m_dblScale still
    // leaves a visible gap on paper: one pixel becomes 6 units from 96 to 600 DPI.
    const int margin = std::max(1, static_cast<int>(ScaleForWindow(3) * m_dblScale));
    const int printerDpi = m_pPrintDC != nullptr ? m_pPrintDC->GetDeviceCaps(LOGPIXELSX) : GetWindowDpi();
    return ::MulDiv(margin, printerDpi, GetWindowDpi());
}

// Lays out the page areas and returns the number of pages. PreparePrintRange must run before it,
// since that call empties these rectangles and sets the row and column range that the page split
// reads.
int CKTGridCtrl::PreparePrintLayout(CDC* printDC, CPrintInfo* info)
{
    if (printDC == nullptr || info == nullptr) return 0;
    CalcRowHeaderWidth();
    CalcRowHeights();
    m_nPrintPageHeaderHeight = m_nPrintPageFooterHeight = 0;
    CRect page = info->m_rectDraw;
    page.top += m_nPrintPageHeaderHeight;
    page.bottom -= m_nPrintPageFooterHeight;
    // The area virtuals read the laid-out neighbours: lay the printed
    // areas into those fields for the call and put the screen's back.
    const CRect screenHeader = m_rectHeader, screenRowHeader = m_rectRowHeader;
    const int screenGroupBy = m_nGroupByBoxHeight;
    // The order of these calls matters: group-by box, header, row header, select-all corner, then
    // list. Each result goes into the screen field as well as the print field before the next
    // call.
    m_nGroupByBoxHeight = m_nPrintGroupByHeight = GetGroupByBoxRect(printDC, page).Height();
    m_rectHeader = m_rectPrintHeader = GetHeaderRect(printDC, page);
    m_rectRowHeader = GetRowHeaderRect(printDC, page);
    // The row header is stretched to the foot of the page, so that PrintRowHeader can crop against
    // it at any row position.
    m_rectRowHeader.bottom = page.bottom;
    m_rectPrintRowHeader = m_rectRowHeader;
    m_rectPrintSelectAll = GetSelectAllRect(printDC, page);
    m_rectPrintList = GetListRect(printDC, page);
    m_rectHeader = screenHeader;
    m_rectRowHeader = screenRowHeader;
    m_nGroupByBoxHeight = screenGroupBy;
    return CalcPrintPages(printDC);
}

// ---- pages ----

int CKTGridCtrl::CalcPrintPages(CDC* printDC)
{
    // Splits the print range into pages going down, handing each group of rows to
    // AddPrintPagesAcross. The page list is therefore ordered across first, then down, and
    // PreparePage relies on that order.
    m_arrPages.RemoveAll();
    if (printDC == nullptr) return 0;
    // The whole number of printer units per window pixel, used as pen width: 600 over 96 gives 6.
    // The lower bound of 1 keeps it from rounding to zero on a coarse device.
    m_nPrintRatioX = std::max(1, ::MulDiv(1, printDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi()));
    m_nPrintRatioY = std::max(1, ::MulDiv(1, printDC->GetDeviceCaps(LOGPIXELSY), GetWindowDpi()));
    const CRect area = m_rectPrintList;
    if (m_bVirtualMode) {
        // At least one row a page: a rows area lower than a row would give
        // none and the pages would never end.
        if (m_nPrintRowHeight <= 0) return 0;
        // With rows 0 to 24 and 10 rows a page, the loop starts pages at 0, 10 and 20, and the
        // last one holds min(10, 24 - 20 + 1) = 5 rows. The inner max keeps last at 0 for a grid
        // with no rows, so the loop still makes a page.
        const int last = std::min(std::max(m_nVirtualRows - 1, 0), m_nPrintLastRow);
        const int first = std::min(last, m_nPrintFirstRow);
        const int perPage = std::max(1, area.Height() / m_nPrintRowHeight);
        for (int row = first; row <= last; row += perPage) {
            CKTGridPage page;
            page.nFirstRow = row;
            page.nRows = page.nRowSlots = std::min(perPage, last - row + 1);
            AddPrintPagesAcross(page, area);
        }
        return GetPageCount();
    }
    const RowList& rows = GetDisplayRows();
    m_nNextPrintRowId = 0;
    int y = area.top - 1;
    // All display rows are placed, not just those in the range, because the walk below reads their
    // rectangles to find the page breaks.
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) rows.GetNext(p)->Reposition(y);
    CKTGridPage page;
    CRect band = area;
    int index = 0, onPage = 0;
    bool started = false;
    page.nFirstRow = m_nPrintFirstRow;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr && index <= m_nPrintLastRow; ++index) {
        CKTGridRow* row = rows.GetNext(p);
        if (index < m_nPrintFirstRow) continue;
        const CRect& r = row->GetRect();
        // A row with no height uses up a slot but is not counted as a printed row. The slots let
        // PrintRows step through the list from nFirstRow, while nRows and nGroupRows count just
        // the rows that take up space.
        if (r.IsRectEmpty()) {
            ++page.nRowSlots;
            continue;
        }
        // The first page starts at the first printed row, wherever the rows
        // before it put it: it holds as many rows as the pages after it.
        if (!started) {
            // The rows start one unit above the area, and the shift keeps that relation. With
            // area.top 300 and the first printed row at 1299 the band moves down by 1000 to 1300,
            // and the row again sits one unit above it.
            band.OffsetRect(0, r.top - (area.top - 1));
            started = true;
        }
        // The onPage test lets a row taller than the page have a page to itself; without it such a
        // row would first close a page holding no visible row.
        if (r.bottom >= band.bottom && onPage > 0) {
            AddPrintPagesAcross(page, band);
            band.OffsetRect(0, r.top - band.top);
            page = CKTGridPage();
            page.nFirstRow = index;
            onPage = 0;
        }
        ++page.nRowSlots;
        ++onPage;
        if (CountsAsGroupRow(row))
            ++page.nGroupRows;
        else
            ++page.nRows;
    }
    // Closes the last page, including one left with rows of no height. An empty range still gives
    // one page, so the header can be printed.
    if (onPage > 0 || page.nRowSlots > 0 || GetPageCount() == 0) AddPrintPagesAcross(page, band);
    return GetPageCount();
}

// Splits one group of rows into column bands as wide as the area and returns the number of pages
// added, at least one. Each page copies the row data and adds its own horizontal offset, width and
// column range.
int CKTGridCtrl::AddPrintPagesAcross(const CKTGridPage& rows, const CRect& area)
{
    const int w = area.Width();
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int printerDpi = m_pPrintDC != nullptr ? m_pPrintDC->GetDeviceCaps(LOGPIXELSX) : GetWindowDpi();
    const int count = columns.GetColumnCount(TRUE);
    auto width = [&](int position) { return PrintedWidth(*this, position, printerDpi, m_nPrintRatioX); };
    int total = 0;
    for (int position = 0; position < count; ++position) total += width(position);
    const int before = GetPageCount();
    auto close = [&](int offset, int pageWidth, int first, int last) {
        CKTGridPage page = rows;
        page.nOffsetX = offset;
        page.nWidth = pageWidth;
        page.nFirstColumn = first;
        page.nLastColumn = last;
        page.rect = area;
        m_arrPages.Add(page);
    };
    const int lastColumn = std::min(m_nPrintLastColumn, count - 1);
    int offset = 0, used = 0, first = m_nPrintFirstColumn, position = m_nPrintFirstColumn;
    // cut: the part of the current column already printed on earlier pages
    int cut = 0;
    while (position <= lastColumn && offset + used < total) {
        // What is left of the column after the parts already placed. A column 2500 wide on pages
        // of 1000 takes 1000, 1000 and then 500.
        const int columnWidth = width(position) - cut;
        if (used + columnWidth <= w) {
            used += columnWidth;
            cut = 0;
            ++position;
            continue;
        }
        // Here the column does not fit. It is cut at the page edge if the page is still empty, if
        // the column is wider than a whole page, or if splitting is on; otherwise it moves whole
        // to the next page. With columns of 600 and 700 on a width of 1000, splitting puts 400 of
        // the second on the first page and 300 on the next.
        if (used == 0 || width(position) > w || m_bPrintSplitColumns) {
            close(offset, w + 1, first, position);
            cut += w - used;
            offset += w;
        } else {
            // The extra unit gives the next column a clip one unit wide in PrintHeader where the
            // header area has room, so that column's left edge closes the band.
            close(offset, used + 1, first, position - 1);
            offset += used;
        }
        used = 0;
        first = position;
    }
    // The last band takes the full width, and PrintRows later trims it to the end of the columns.
    // The second test adds a page even when there are no columns to place.
    if (used > 0 || GetPageCount() == before) close(offset, w, first, std::max(first, std::min(position, lastColumn)));
    return GetPageCount() - before;
}

// Resets the state of the previous job and stores the new range. The two row indexes may come in
// either order. Call it before PreparePrintLayout, whose areas it would otherwise wipe.
BOOL CKTGridCtrl::PreparePrintRange(CPrintInfo* info, int first, int last)
{
    m_rectPrintHeader.SetRectEmpty();
    m_rectPrintRowHeader.SetRectEmpty();
    m_rectPrintSelectAll.SetRectEmpty();
    m_rectPrintList.SetRectEmpty();
    m_rectPrintClip.SetRectEmpty();
    m_PrintCache.CleanUp();
    m_pPrintInfo = info;
    m_nPrintFirstColumn = 0;
    m_nPrintLastColumn = GetColumnsInfo().GetColumnCount(TRUE) - 1;
    m_nPrintFirstRow = std::min(first, last);
    m_nPrintLastRow = std::max(first, last);
    m_nPrintRatioX = m_nPrintRatioY = 1;
    m_nNextPrintRowId = -1;
    m_bHasPrintPage = FALSE;
    m_nPrintCurPage = 0;
    m_nPrintPrecedingRows = m_nPrintPrecedingGroupRows = m_nPrintPageOffset = 0;
    // Marks the print info as this grid's. OnEndPrinting clears the mark only if it still points
    // here.
    if (info != nullptr) info->m_lpUserData = this;
    return TRUE;
}

namespace {
// Black text, grey grid lines and group band, white header and group row
// backgrounds, silver indent area and row lines.
constexpr COLORREF kDefaultPrintColors[9] = {0x000000, 0x808080, 0xFFFFFF, 0x808080, 0xFFFFFF,
                                             0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x000000};
}  // namespace

// The index counts from 1 to 9 and is not checked. An entry equal to kPrintColorDefault falls back
// to the table above.
COLORREF CKTGridCtrl::GetPrintColor(int index) const
{
    const COLORREF color = m_clrPrint[index - 1];
    return color == kPrintColorDefault ? kDefaultPrintColors[index - 1] : color;
}

// Writes the table's real colours over all nine entries, so afterwards they no longer depend on
// the kPrintColorDefault fallback.
int CKTGridCtrl::SetDefaultPrintColors()
{
    std::copy(std::begin(kDefaultPrintColors), std::end(kDefaultPrintColors), std::begin(m_clrPrint));
    return 0;
}

// From here until OnEndPrinting the size helpers work at the printer's DPI. The DC is borrowed:
// the grid keeps the pointer for the job and does not delete it.
void CKTGridCtrl::OnBeginPrinting(CDC* printDC, CPrintInfo* /*info*/)
{
    m_bIsPrinting = TRUE;
    m_pPrintDC = printDC;
    CreatePrintFonts(printDC);
}

void CKTGridCtrl::OnEndPrinting(CDC* /*printDC*/, CPrintInfo* info)
{
    DeletePrintFonts();
    m_PrintCache.CleanUp();
    while (!m_lstMergedToDraw.IsEmpty())
        if (CKTGridMergedCells* merged = m_lstMergedToDraw.RemoveHead()->GetMergedCells()) merged->SetFirstMet(nullptr);
    m_arrPages.RemoveAll();
    m_bHasPrintPage = FALSE;
    m_bIsPrinting = FALSE;
    m_pPrintDC = nullptr;
    if (info != nullptr && info->m_lpUserData == this) info->m_lpUserData = nullptr;
    m_pPrintInfo = nullptr;
    // Printing has moved the rows to page positions, so the screen layout has to be redone. This
    // comes last because the printing flag and the print DC must be cleared first, or sizes would
    // still be worked out for the printer.
    AdjustLayout();
}

// Makes the current page of the print info the active one: it copies the page record, counts what
// precedes it and moves the rows to the top of the list area. Page numbers start at 1; a number
// out of range leaves the previous page record in place.
void CKTGridCtrl::PreparePage(CDC* printDC, CPrintInfo* info)
{
    if (printDC == nullptr || info == nullptr) return;
    const int n = static_cast<int>(info->m_nCurPage);
    if (n < 1 || n > GetPageCount()) return;
    m_printPage = m_arrPages[n - 1];
    m_bHasPrintPage = TRUE;
    m_nPrintCurPage = n;
    // The rows before the page in its column band: those before the printed
    // range and those of the earlier pages down the first band (a page of a
    // later band does not count the rows it shares with its first band).
    int plain = 0, groups = 0;
    if (m_bVirtualMode) {
        // Virtual rows all count as plain rows, so the index of the first printed row is also the
        // number of rows before it.
        plain = std::max(0, m_nPrintFirstRow);
    } else {
        const RowList& list = GetDisplayRows();
        int index = 0;
        for (POSITION p = list.GetHeadPosition(); p != nullptr && index < m_nPrintFirstRow; ++index) {
            const CKTGridRow* row = list.GetNext(p);
            if (row->GetRect().IsRectEmpty()) continue;
            if (CountsAsGroupRow(row))
                ++groups;
            else
                ++plain;
        }
    }
    for (int i = 0; i < n - 1; ++i) {
        const CKTGridPage& earlier = m_arrPages[i];
        // Pages further across repeat the rows of their first band and must not be counted twice.
        // With two bands and 30 rows a page, page 4 counts page 1, skips page 2 for its offset and
        // page 3 for starting at the same row, which gives 30.
        if (earlier.nOffsetX != 0 || earlier.nFirstRow >= m_printPage.nFirstRow) continue;
        plain += earlier.nRows;
        groups += earlier.nGroupRows;
    }
    m_nPrintPrecedingRows = plain;
    m_nPrintPrecedingGroupRows = groups;
    m_nPrintPageOffset = m_nPrintRowHeight * plain + m_nPrintGroupRowHeight * groups;
    m_nPrintRatioX = std::max(1, ::MulDiv(1, printDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi()));
    m_nPrintRatioY = std::max(1, ::MulDiv(1, printDC->GetDeviceCaps(LOGPIXELSY), GetWindowDpi()));
    m_nPrintHorzOffset = m_printPage.nOffsetX;
    // Virtual rows have no list to move; PrintRows places them one by one as it creates them.
    if (m_bVirtualMode) return;
    const RowList& rows = GetDisplayRows();
    // Starts at the same height as CalcPrintPages did, so the page's first row lands where the
    // first row of the whole list stood during the page split.
    int index = 0, y = m_rectPrintList.top - 1;
    m_nNextPrintRowId = m_printPage.nFirstRow;
    for (POSITION p = rows.GetHeadPosition(); p != nullptr && index <= m_nPrintLastRow; ++index) {
        CKTGridRow* row = rows.GetNext(p);
        if (index < m_printPage.nFirstRow) continue;
        row->Reposition(y);
    }
    // Comes after the rows have moved, since merged blocks take their place from them.
    UpdateMergedItems();
}

// ---- one page ----

void CKTGridCtrl::PrintPage(CDC* printDC, CPrintInfo* info)
{
    // PreparePage has to run before the drawing calls, which read the page record and the
    // horizontal offset it sets. The page header and footer come next because they shrink
    // m_rectDraw, from which the group-by box is placed.
    if (printDC == nullptr || info == nullptr) return;
    const HFONT previous = SelectDefaultFont(printDC);
    printDC->SetTextColor(GetPrintColor(9));
    printDC->SetBkMode(TRANSPARENT);
    PreparePage(printDC, info);
    OnPrintPageHeader(printDC, info);
    OnPrintPageFooter(printDC, info);
    if (m_nPrintGroupByHeight > 0) {
        CRect box = info->m_rectDraw;
        box.bottom = std::min(box.bottom, box.top + m_nPrintGroupByHeight);
        DrawGroupByBox(printDC, box);
    }
    PrintHeader(printDC, info);
    PrintSelectAllArea(printDC);
    PrintRows(printDC, info);
    // Puts the caller's font back so that no print font stays selected in the DC when
    // OnEndPrinting deletes them.
    if (previous != nullptr) printDC->SelectObject(static_cast<HGDIOBJ>(previous));
}

void CKTGridCtrl::OnPrintPageHeader(CDC* printDC, CPrintInfo* info)
{
    const CRect header = GetPageHeaderRect(printDC, info);
    // Reserves the header's height and draws nothing. The min keeps the top from passing the
    // bottom when the header is taller than the page.
    if (!header.IsRectEmpty()) info->m_rectDraw.top = std::min(header.bottom, info->m_rectDraw.bottom);
}

void CKTGridCtrl::OnPrintPageFooter(CDC* printDC, CPrintInfo* info)
{
    const CRect footer = GetPageFooterRect(printDC, info);
    // The counterpart at the foot of the page: the max keeps the bottom from rising above the top.
    if (!footer.IsRectEmpty()) info->m_rectDraw.bottom = std::max(footer.top, info->m_rectDraw.top);
}

void CKTGridCtrl::PrintHeader(CDC* printDC, CPrintInfo* /*info*/)
{
    const CRect area = m_rectPrintHeader;
    if (area.IsRectEmpty()) return;
    CBrush fill(GetPrintColor(3));
    printDC->FillRect(area, &fill);
    CPen pen(PS_SOLID, m_nPrintRatioX, GetPrintColor(2));
    CPen* oldPen = printDC->SelectObject(&pen);
    const COLORREF oldText = printDC->GetTextColor();
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int printerDpi = printDC->GetDeviceCaps(LOGPIXELSX);
    const int band = m_rectPrintList.left + m_printPage.nWidth;
    // Starts left of the area by the width printed on earlier pages. With list and header both
    // starting at 300 and an offset of 600, x is -300: a first column 600 wide ends at 300 and is
    // clipped away, and the second starts exactly at the edge.
    int x = m_rectPrintList.left - m_nPrintHorzOffset;
    const int count = columns.GetColumnCount(TRUE);
    for (int position = 0; position < count; ++position) {
        const int column = columns.GetDisplayedColumnAt(position);
        const int w = PrintedWidth(*this, position, printerDpi, m_nPrintRatioX);
        if (w > 0) {
            const CRect cell(x, area.top, x + w, area.bottom);
            CRect clip;
            clip.IntersectRect(cell, area);
            clip.right = std::min(clip.right, band);
            if (!clip.IsRectEmpty()) {
                printDC->FillRect(clip, &fill);
                PrintColumnHeader(printDC, column, cell, clip);
            }
        }
        // Advances for clipped columns too, so x ends at the right edge of the last column.
        x += w;
    }
    const int right = std::min({band, x, area.right});
    // Draws the closing edge when the columns end within the area. When they run on past it, there
    // is no table edge to draw on this page.
    if (x >= area.left && x <= area.right) Line(printDC, right, area.top, right, area.bottom);
    const int left = std::max(area.left, m_rectPrintList.left - m_nPrintHorzOffset);
    Line(printDC, left, area.top, right, area.top);
    Line(printDC, left, area.bottom, right, area.bottom);
    printDC->SetTextColor(oldText);
    // The old pen must be selected again before the local CPen goes out of scope and is deleted.
    printDC->SelectObject(oldPen);
}

void CKTGridCtrl::PrintColumnHeader(CDC* printDC, int column, const CRect& cell, const CRect& clip)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int margin = ::MulDiv(GetTextMargin(), printDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi());
    // The text is laid out in the whole cell and merely clipped to the visible part, so a column
    // split over two pages shows two pieces of the same text.
    CRect text = cell;
    text.DeflateRect(margin, margin, margin, 0);
    printDC->SetTextColor(GetPrintColor(9));
    const UINT format = HeaderTextFormat(columns.GetHeaderAlign(column), columns.IsColumnTextWrap(column));
    DrawItemText(printDC, CString(columns.GetColumnName(column)), text, format, clip);
    PrintSortArrow(*this, printDC, column, cell, clip);
    // Draws the left edge alone; the right edge comes from the next column or from PrintHeader.
    if (cell.left >= clip.left && cell.left <= clip.right) Line(printDC, cell.left, cell.top, cell.left, cell.bottom);
}

// Draws one header cell with the pen the caller has selected. An edge is drawn only where it lies
// inside the clip, so a cell cut by the page break is left open at the cut.
void CKTGridCtrl::PrintHeaderItem(CDC* printDC, const CRect& cell, const CRect& clip, const CKTGridHeaderItem& item)
{
    const COLORREF oldText = printDC->SetTextColor(GetPrintColor(9));
    PrintHeaderItemText(printDC, cell, clip, item);
    PrintSortArrow(*this, printDC, item.nColumn, cell, clip);
    if (cell.top >= clip.top && cell.top <= clip.bottom) Line(printDC, clip.left, cell.top, clip.right, cell.top);
    if (cell.left >= clip.left && cell.left <= clip.right) Line(printDC, cell.left, clip.top, cell.left, clip.bottom);
    if (cell.bottom >= clip.top && cell.bottom <= clip.bottom)
        Line(printDC, clip.left, cell.bottom, clip.right, cell.bottom);
    if (cell.right >= clip.left && cell.right <= clip.right) Line(printDC, cell.right, clip.top, cell.right, clip.bottom);
    printDC->SetTextColor(oldText);
}

void CKTGridCtrl::PrintHeaderItemText(CDC* printDC, const CRect& cell, const CRect& clip,
                                      const CKTGridHeaderItem& item)
{
    const int margin = ::MulDiv(GetTextMargin(), printDC->GetDeviceCaps(LOGPIXELSX), GetWindowDpi());
    CRect text = cell;
    text.DeflateRect(margin, 0);
    // An item with an image is left-aligned, whatever its own alignment says.
    DrawItemText(printDC, item.strText, text, HeaderTextFormat(item.bHasImage ? 0 : item.nAlign, item.bMultiLine),
                 clip);
}

// Returns the height reported by DrawText, or 0 when no part of the rectangle is visible. Saving
// and restoring the DC undoes the narrowed clip region.
int CKTGridCtrl::DrawItemText(CDC* dc, const CString& text, const CRect& rect, UINT format, const CRect& clip)
{
    CRect visible;
    if (!visible.IntersectRect(rect, clip)) return 0;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(visible);
    // DrawText takes a rectangle it may change, so it gets a copy.
    CRect place = rect;
    const int height = dc->DrawText(text, place, format);
    dc->RestoreDC(saved);
    return height;
}

void CKTGridCtrl::PrintSelectAllArea(CDC* printDC)
{
    if (m_rectPrintSelectAll.IsRectEmpty()) return;
    CBrush fill(GetPrintColor(3));
    printDC->FillRect(m_rectPrintSelectAll, &fill);
    CPen pen(PS_SOLID, m_nPrintRatioX, GetPrintColor(2));
    CPen* oldPen = printDC->SelectObject(&pen);
    Frame(printDC, m_rectPrintSelectAll);
    printDC->SelectObject(oldPen);
}

// The part of the list area covered by the current page's rows. It is empty outside a print job
// and before PreparePage has chosen a page.
CRect CKTGridCtrl::GetPrintRowsRect() const
{
    if (!m_bIsPrinting || m_pPrintDC == nullptr || !m_bHasPrintPage) return CRect();
    int height = 0;
    if (m_bVirtualMode) {
        height = m_printPage.nGroupRows * m_nPrintGroupRowHeight + m_printPage.nRows * m_nPrintRowHeight;
    } else {
        const RowList& rows = GetDisplayRows();
        POSITION p = rows.FindIndex(m_printPage.nFirstRow);
        // Walks the slots rather than the counted rows, as the list also holds rows of no height,
        // which add nothing.
        for (int i = 0; p != nullptr && i < m_printPage.nRowSlots; ++i) height += rows.GetNext(p)->GetRect().Height();
    }
    CRect rect = m_rectPrintList;
    rect.bottom = std::min(rect.bottom, rect.top + height);
    return rect;
}

void CKTGridCtrl::PrintRows(CDC* printDC, CPrintInfo* info)
{
    CPen pen(PS_SOLID, m_nPrintRatioX, GetPrintColor(8));
    CPen* oldPen = printDC->SelectObject(&pen);
    int total = 0;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int count = columns.GetColumnCount(TRUE);
    const int printerDpi = printDC->GetDeviceCaps(LOGPIXELSX);
    for (int position = 0; position < count; ++position) total += PrintedWidth(*this, position, printerDpi, m_nPrintRatioX);
    const int left = m_rectPrintList.left - m_nPrintHorzOffset;
    // The right edge is the nearer of the page band and the end of the columns. With the list at
    // 300, an offset of 600, a width of 1000 and columns totalling 1300, that is min(1300, 1000) =
    // 1000.
    CRect band(left, m_rectPrintList.top, std::min(m_rectPrintList.left + m_printPage.nWidth, left + total),
               GetPrintRowsRect().bottom);
    band.NormalizeRect();
    m_rectPrintClip.IntersectRect(band, m_rectPrintList);
    if (m_bVirtualMode) {
        for (int i = 0; i < m_printPage.nRows; ++i) {
            const int index = m_printPage.nFirstRow + i;
            // Rows are cached by index because the pages of later column bands print the same rows
            // again.
            CKTGridRow* row = m_PrintCache.FindRow(index);
            if (row == nullptr) {
                row = CreateVirtualRow(index);
                if (row == nullptr) continue;
                if (!m_PrintCache.SetRow(index, row)) {
                    // The cache did not take the row, so it still belongs to this method and must
                    // be freed here.
                    FreeRow(row);
                    break;
                }
            }
            m_nNextPrintRowId = index;
            int top = VirtualRowTop(index);
            row->Reposition(top);
            if (!PrintRow(printDC, info, row)) break;
            PrintRowHeader(printDC, info, row);
        }
    } else {
        const RowList& rows = GetDisplayRows();
        POSITION p = rows.FindIndex(m_printPage.nFirstRow);
        // Counts slots, not nRows: a row of no height also takes one step through the list, and
        // counting visible rows would stop too early.
        for (int i = 0; p != nullptr && i < m_printPage.nRowSlots; ++i) {
            CKTGridRow* row = rows.GetNext(p);
            if (!PrintRow(printDC, info, row)) break;
            PrintRowHeader(printDC, info, row);
        }
    }
    // Merged blocks come after all the rows, so they lie over the cells they cover.
    DrawMergedItems(printDC);
    printDC->SelectObject(oldPen);
}

void CKTGridCtrl::PrintRowHeader(CDC* printDC, CPrintInfo* info, CKTGridRow* row)
{
    const CRect& r = row->GetRect();
    if (r.IsRectEmpty() || m_rectPrintRowHeader.IsRectEmpty()) return;
    CRect cell;
    // Crops the cell to the row header area, so a row running past the foot of the page gets a
    // frame closed at the area's edge.
    cell.IntersectRect(CRect(m_rectPrintRowHeader.left, r.top, m_rectPrintRowHeader.right, r.bottom),
                       m_rectPrintRowHeader);
    if (cell.IsRectEmpty()) return;
    CBrush fill(GetPrintColor(3));
    printDC->FillRect(cell, &fill);
    CPen pen(PS_SOLID, m_nPrintRatioX, GetPrintColor(2));
    CPen* oldPen = printDC->SelectObject(&pen);
    Frame(printDC, cell);
    printDC->SelectObject(oldPen);
    if (m_bRowNumbers) PrintRowHeaderText(printDC, info, row, cell);
}

void CKTGridCtrl::PrintRowHeaderText(CDC* printDC, CPrintInfo* /*info*/, CKTGridRow* row, const CRect& rect)
{
    // Uses the whole-number ratio, so an indent of 4 pixels at 600 over 96 DPI is 24 units rather
    // than the exact 25.
    const int margin = GetTextIndent() * m_nPrintRatioX;
    CRect text = rect;
    text.DeflateRect(margin, 0);
    CString label;
    GetRowHeaderText(label, row);
    // A row of several lines has its label near the top, one margin down; a row of one line gets
    // it centred below.
    int offset = margin;
    if (row->GetLinesNumber() <= 1) {
        TEXTMETRIC metrics = {};
        printDC->GetTextMetrics(&metrics);
        // Half the descent is added to the centred position, which moves the digits down a little.
        // A height of 100, a text height of 60 and a descent of 12 give (12 + 100 - 60) / 2 = 26.
        offset = (metrics.tmDescent + text.Height() - printDC->GetTextExtent(label).cy) / 2;
    }
    CRect clip;
    clip.IntersectRect(text, m_rectPrintRowHeader);
    // ETO_CLIPPED cuts a label too long for the row header instead of letting it run into the
    // cells.
    printDC->ExtTextOut(text.left, text.top + offset, ETO_CLIPPED, clip, label, nullptr);
}

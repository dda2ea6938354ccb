// One row of the grid on screen: its indent with tree lines, expand and
// check boxes, the current-row marker, a group caption, the cells, the
// horizontal grid lines and the focus frame. Every part is clipped to its
// own rectangle within the row's clip.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCaptionRow.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Asks for the current manager on each call, so drawing follows a change of theme. The result is
// dereferenced at once, so a manager must exist.
CKTVisualManager& RowLook() { return *CKTVisualManager::Current(); }

constexpr int kMarkerGlyph = 20;  // the right-pointing arrow of the menu glyphs

// Clips the DC to the rectangle while it lives; the rows-area clip comes back.
class PartClip {
public:
    // SelectClipRgn replaces the clip and does not intersect it with the old one. The caller must
    // therefore pass a rectangle already cut to the row's clip, or the part can paint over its
    // neighbours.
    PartClip(CDC* dc, CRgn& region, CRgn& restore, const CRect& rect) : m_dc(dc), m_restore(restore)
    {
        // One region object serves part after part, and its old handle must go before a new one
        // can be attached.
        region.DeleteObject();
        region.CreateRectRgnIndirect(rect);
        dc->SelectClipRgn(&region);
    }
    // Without a rows-area region a null pointer is selected, which removes clipping altogether.
    ~PartClip() { m_dc->SelectClipRgn(m_restore.GetSafeHandle() != nullptr ? &m_restore : nullptr); }
    PartClip(const PartClip&) = delete;
    PartClip& operator=(const PartClip&) = delete;

private:
    CDC* m_dc;
    CRgn& m_restore;
};

void HorizontalLine(CDC* dc, int x0, int x1, int y)
{
    // LineTo leaves out its end point, so the line covers x0 up to x1 - 1.
    dc->MoveTo(x0, y);
    dc->LineTo(x1, y);
}

}  // namespace

// Returns FALSE only when the row starts at or below the bottom of the clip, which tells the
// caller that it can stop. Rows must be drawn from top to bottom, because each one leaves the
// right edge of its indent in m_nPrevIndentRight for the next.
BOOL CKTGridCtrl::DrawRow(CDC* dc, CKTGridRow* row)
{
    const CRect rect = row->GetRect();
    if (rect.IsRectEmpty()) return TRUE;
    if (rect.top >= m_rectClip.bottom) return FALSE;
    if (rect.bottom < m_rectClip.top) return TRUE;

    // 2. The row's clip: frozen rows stay in their area, the others below it.
    CRect rowClip = m_rectClip;
    // Rows can slide under the frozen ones only after vertical scrolling, so at offset 0 the clip
    // needs no split.
    const BOOL frozenArea = m_nFrozenRows > 0 && !m_rectFrozenRows.IsRectEmpty() && m_nVertScrollOffset > 0;
    if (frozenArea) {
        if (row->GetRowId() < m_nFrozenRows) {
            rowClip.top = std::max(rowClip.top, m_rectFrozenRows.top);
            rowClip.bottom = std::min(rowClip.bottom, m_rectFrozenRows.bottom);
        } else {
            rowClip.top = std::max(rowClip.top, m_rectFrozenRows.bottom);
        }
    }
    const int indent = GetRowIndent(row);
    const BOOL caption = row->IsGeneratedGroup();
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Becomes the right edge of the first displayed column, where the indent and its boxes are cut
    // off. With frozen columns the scroll offset is added back, as that column stays in place:
    // left -50, offset 50, width 80, group indent 20 and extra offset 10 give 110. Zero means no
    // limit.
    int firstEdge = 0;
    const int firstColumn = columns.GetFirstDisplayedColumn();
    if (firstColumn >= 0)
        firstEdge = rect.left + (m_nHorzScrollOffset > 0 && columns.GetFrozenColumnCount() > 0 ? m_nHorzScrollOffset : 0) +
                    columns.GetColumnWidth(firstColumn) + GetGroupIndent() + GetExtraLeftOffset();

    // 5. Indent area.
    CRect indentRect;
    row->GetIndentRect(indentRect, indent);
    CRect r = indentRect;
    if (m_bShowRowCheckBoxes && row->HasCheckBox()) {
        CRect box;
        row->GetCheckBoxRect(box, indent);
        // The indent grows to take in the check box, so r.right and not indentRect.right is the
        // edge compared with the previous row. The tree lines still use the narrower indentRect.
        r.right = std::max(r.right, box.right);
    }
    CRect indentClip(std::max(r.left, rowClip.left), std::max(r.top, rowClip.top), r.right,
                     std::min(r.bottom + 1, rowClip.bottom));
    if (firstEdge > 0) indentClip.right = std::min(indentClip.right, firstEdge);
    // When the row above was indented further, say to 60 against 40 here, the clip opens one pixel
    // upwards so that FillIndent can join its separator to the line above.
    if (m_nPrevIndentRight > r.right) indentClip.top = std::max(indentClip.top - 1, rowClip.top);
    if (indentClip.left < indentClip.right) {
        PartClip clip(dc, m_rgnRow, m_rgnList, indentClip);
        FillIndent(dc, r, row, m_bGridLines && !caption);
        if (m_bTreeLines) DrawTreeLines(dc, row, indentRect);
    }

    // 6. Disabled rows draw grey.
    const COLORREF oldText = dc->GetTextColor();
    if (!row->IsEnabled()) dc->SetTextColor(RowLook().GetGridGrayTextColor(this));

    // 7. The band of a caption-style group row.
    if (caption) {
        CRect band = rect;
        band.top += 1;
        band.left += indent + GetExtraLeftOffset();
        CRect clipBand(band.left, std::max(band.top, rowClip.top), band.right, std::min(band.bottom, rowClip.bottom));
        PartClip clip(dc, m_rgnRow, m_rgnList, clipBand);
        row->FillLeftOffset(dc, band);
    }
    // 8. Expand box.
    if (row->HasExpandBox()) {
        CRect box;
        row->GetExpandBoxRect(box, indent);
        CRect boxClip(box.left, std::max(box.top, rowClip.top), box.right, std::min(box.bottom, rowClip.bottom));
        // The caption of a group row runs across the columns, so its box is not cut at the first
        // one.
        if (!caption && firstEdge > 0) boxClip.right = std::min(boxClip.right, firstEdge);
        if (!boxClip.IsRectEmpty()) {
            PartClip clip(dc, m_rgnRow, m_rgnList, boxClip);
            row->DrawExpandBox(dc, box);
        }
    }
    // 9. The current-row marker in the indent.
    if (m_bShowCurrentRowMarker && row == GetCurSel() && !row->IsGroup() && GetExtraLeftOffset() > 0 &&
        !m_bShowRowCheckBoxes && (!m_bRowHeader || m_bMarkerInIndent)) {
        CRect marker = indentRect;
        // The marker takes only the last part of the indent: with a right edge of 60 and an extra
        // offset of 16 it starts at 44.
        marker.left = std::max(marker.left, marker.right - GetExtraLeftOffset());
        CRect markerClip(marker.left, std::max(marker.top, rowClip.top), marker.right, std::min(marker.bottom, rowClip.bottom));
        PartClip clip(dc, m_rgnRow, m_rgnList, markerClip);
        row->DrawCurrentMarker(dc, marker);
    }
    // 10. Content (the caption of a group row).
    CRect content;
    row->GetContentRect(content, indent);
    if (content.right > content.left) {
        // The left limit keeps a scrolled caption from painting over the row header.
        CRect contentClip(std::max(content.left, m_rectRowHeader.right), std::max(content.top, rowClip.top),
                          content.right + 1, std::min(content.bottom, rowClip.bottom));
        PartClip clip(dc, m_rgnRow, m_rgnList, contentClip);
        CFont* previous = nullptr;
        // The font must be selected before DrawName, which also measures the text with it to find
        // out whether the name is trimmed.
        if (row->IsGroup()) previous = dc->SelectObject(GetBoldFont(TRUE));
        row->DrawName(dc, content);
        if (previous != nullptr) dc->SelectObject(previous);
    }
    // 11. Check box.
    if (m_bShowRowCheckBoxes && row->HasCheckBox()) {
        CRect box;
        row->GetCheckBoxRect(box, indent);
        CRect boxClip(box.left, std::max(box.top, rowClip.top), box.right, box.bottom);
        // On ordinary rows the box ends where the clipped indent ends, so it cannot reach into
        // cells that are drawn later.
        if (!caption) boxClip.right = std::min(boxClip.right, firstEdge > 0 ? std::min(firstEdge, indentClip.right) : indentClip.right);
        if (!boxClip.IsRectEmpty()) {
            PartClip clip(dc, m_rgnRow, m_rgnList, boxClip);
            DrawCheckBox(dc, box, row->GetCheck(), FALSE, FALSE, row->IsEnabled(), 0, 0);
        }
    }
    // Grid lines start after the indent and move with horizontal scrolling.
    const int x0 = m_rectList.left - m_nHorzScrollOffset + indent + GetExtraLeftOffset();
    if (!caption) {
        // 12. Cells and the lines along the row.
        CRect cells(std::max(rect.left, m_rectRowHeader.right), rect.top, rect.right,
                    std::min(rect.bottom, rowClip.bottom) + 1);
        // Scrolled rows must not paint over the frozen ones, so their cells start below the frozen
        // area.
        if (m_nFrozenRows > 0 && row->GetRowId() >= m_nFrozenRows && !m_rectFrozenRows.IsRectEmpty())
            cells.top = std::max(cells.top, m_rectFrozenRows.bottom);
        if (m_nPrevIndentRight > r.right) cells.top = std::max(cells.top - 1, rowClip.top);
        {
            // DrawItems selects m_rgnRow again after each cell, so the region must stay alive
            // until the lines below are drawn. That is why it is deleted only after this block.
            PartClip clip(dc, m_rgnRow, m_rgnList, cells);
            row->DrawItems(dc, rect);
            if (m_bGridLines && !m_bGridItemBorders) {
                HorizontalLine(dc, x0, m_rectList.right, rect.bottom - 1);
                // The deeper row above began its bottom line further right, at its own indent.
                // Drawing that line again from this row's start closes the gap; the clip was
                // raised by one pixel for it.
                if (m_nPrevIndentRight > r.right) HorizontalLine(dc, x0, m_rectList.right, rect.top - 1);
            }
        }
        m_rgnRow.DeleteObject();
    } else if (m_bGridLines) {
        // 13. Caption-style rows.
        const int start = std::max(x0, m_rectRowHeader.right);
        if (rect.bottom - 1 >= rowClip.top && rect.bottom - 1 < rowClip.bottom)
            HorizontalLine(dc, start, content.right, rect.bottom - 1);
        if (m_nPrevIndentRight > r.right && rect.top >= rowClip.top && rect.top < rowClip.bottom)
            HorizontalLine(dc, start, content.right, rect.top - 1);
    }
    // 14.
    m_nPrevIndentRight = caption ? 0 : r.right;
    // 15. Focus frame of a current whole row.
    if (m_bRowFocusRect && m_bFocused && m_bWholeRowSel && row == GetCurSel()) {
        // DrawFocusRect inverts pixels, so it comes after everything else in the row; painting
        // over it would break the frame. The indent stays outside the frame.
        CRect focus = rect;
        focus.top += 1;
        focus.left += indent;
        focus.top = std::max(focus.top, rowClip.top);
        dc->DrawFocusRect(focus);
    }
    dc->SetTextColor(oldText);
    return TRUE;
}

// Paints the background of the indent and, if asked, the vertical line that separates it from the
// cells. High contrast modes get neither.
void CKTGridCtrl::FillIndent(CDC* dc, const CRect& rect, CKTGridRow* /*row*/, BOOL separator)
{
    if (globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast) return;
    const CKTGridColorData::ColorData& part = m_ColorData.leftOffsetColors;
    if (m_bFillIndent) {
        // A gradient with both colours and angle 0 takes the other branch. Any other setting is
        // drawn over the whole indent, with the grid line colour as fallback when the colour part
        // draws nothing.
        if (part.fillColor == CKTGridColorData::kNoColor || part.gradientColor == CKTGridColorData::kNoColor ||
            part.gradientAngle != 0) {
            if (!part.Draw(dc, rect)) dc->FillSolidRect(rect, m_clrGridLine);
        } else {
            CRect first = rect;
            // The gradient spans only one level and the rest is filled with its end colour, so it
            // looks the same at each depth. With group indent 20, extra offset 10 and an indent
            // from 0 to 60, it covers 0 to 30 and the solid fill 30 to 60.
            first.right = std::min(rect.right, rect.left + GetGroupIndent() + GetExtraLeftOffset());
            part.Draw(dc, first);
            dc->FillSolidRect(CRect(first.right, rect.top, rect.right, rect.bottom), part.gradientColor);
        }
    }
    if (separator && part.borderColor != CKTGridColorData::kNoColor) {
        CPen pen(PS_SOLID, 1, part.borderColor);
        CPen* old = dc->SelectObject(&pen);
        // The line lies in the last pixel column of the indent and starts one pixel higher where
        // the row above was indented further, so that it meets the line there.
        dc->MoveTo(rect.right - 1, rect.right < m_nPrevIndentRight ? rect.top - 1 : rect.top);
        dc->LineTo(rect.right - 1, rect.bottom);
        dc->SelectObject(old);
    }
}

// Fills the background and returns the text colour that goes with it; the caller has to select
// that colour. The cell's own colours come first if enabled, then the grid's selection colours,
// then the visual manager.
COLORREF CKTGridCtrl::FillSelectedCell(CDC* dc, const CRect& rect, CKTGridItem* item)
{
    const COLORREF own = item != nullptr ? item->GetBackgroundColor() : CKTGridColorData::kNoColor;
    if (m_bSelItemColors && own != CKTGridColorData::kNoColor) {
        // Light colours are darkened and dark ones lightened, so the selected cell stands out from
        // its normal state either way. The text is shifted in the same direction as the
        // background.
        const BOOL light = CKTDrawManager::IsLightColor(own);
        const COLORREF fill = light ? CKTDrawManager::DarkenColor(own, m_dblSelColorBlend, FALSE)
                                    : CKTDrawManager::LightenColor(own, m_dblSelColorBlend, FALSE);
        dc->FillSolidRect(rect, fill);
        const COLORREF text = item->GetTextColor();
        if (text == CKTGridColorData::kNoColor) return CKTDrawManager::ContrastGray(fill, fill, 0.5);
        return light ? CKTDrawManager::DarkenColor(text, m_dblSelColorBlend, FALSE)
                     : CKTDrawManager::LightenColor(text, m_dblSelColorBlend, FALSE);
    }
    // A grid without focus uses its inactive selection colours.
    const CKTGridColorData::ColorData& part = m_bFocused ? m_ColorData.selColors : m_ColorData.selInactiveColors;
    if (part.Draw(dc, rect, m_bGridLines)) {
        if (item != nullptr && item->GetTextColor() != CKTGridColorData::kNoColor) return item->GetTextColor();
        return part.textColor;
    }
    return RowLook().FillGridItem(dc, this, rect, TRUE, FALSE, FALSE);
}

// Draws the row's own branch in the last level of the indent, then walks up the parents and draws
// one column further left for each. Rows without a parent get no lines.
void CKTGridCtrl::DrawTreeLines(CDC* dc, CKTGridRow* row, const CRect& rect)
{
    if (row->GetParent() == nullptr || m_nBaseHeight <= 0) return;
    // Each level is m_nBaseHeight wide. An indent from 0 to 60 with base height 20 has three
    // levels: the row's branch at x = 50, its parent's column at 30 and the next one at 10.
    const int levels = rect.Width() / m_nBaseHeight;
    if (levels <= 0) return;
    CPen* old = dc->SelectObject(m_penTreeLine.GetSafeHandle() != nullptr ? &m_penTreeLine : &m_penHLine);
    const BOOL shownOnly = m_bFilterBar || IsRowFilteredOut(row);
    int right = rect.right;
    const int middleY = (rect.top + rect.bottom) / 2;
    const int x = right - m_nBaseHeight / 2;
    dc->MoveTo(x, rect.top);
    // The line runs on to the bottom only if another sibling follows; for the last child it stops
    // at the middle and forms a corner.
    dc->LineTo(x, row->HasNextSibling(shownOnly) ? rect.bottom : middleY);
    dc->MoveTo(x, middleY);
    dc->LineTo(right, middleY);
    int level = 1;
    for (CKTGridRow* ancestor = row->GetParent(); ancestor != nullptr && ancestor->GetParent() != nullptr && level < levels;
         ancestor = ancestor->GetParent(), ++level) {
        right -= m_nBaseHeight;
        // An ancestor that is the last of its siblings has nothing below to connect to. Its column
        // stays empty, but right has already moved, so the outer levels keep their places.
        if (!ancestor->HasNextSibling(shownOnly)) continue;
        const int ax = right - m_nBaseHeight / 2;
        dc->MoveTo(ax, rect.top);
        dc->LineTo(ax, rect.bottom);
    }
    dc->SelectObject(old);
}

// The rectangle is both input and output: it comes in as the available area and goes back as the
// square that was drawn.
void CKTGridCtrl::DrawCheckBox(CDC* dc, CRect& rect, int state, BOOL highlighted, BOOL /*pressed*/, BOOL enabled,
                               int horzAlign, int vertAlign)
{
    CSize size;
    RowLook().GetCheckBoxSize(size);
    // Adding 0.5 rounds to the nearest pixel: 13 at scale 1.5 gives 19.5 and becomes 20.
    if (m_dblScale != 1.0) size = CSize(static_cast<int>(size.cx * m_dblScale + 0.5), static_cast<int>(size.cy * m_dblScale + 0.5));
    // The margin keeps a row's box centred in its column.
    CRect box(CPoint(rect.CenterPoint().x - size.cx / 2, rect.CenterPoint().y - size.cy / 2), size);
    // A box of 14 in a width of 20 gets a margin of 3. For a box wider than the area the margin is
    // 0, so it lines up with the edge and does not stick out on both sides.
    const int margin = std::max(0, (rect.Width() - size.cx) / 2);
    // Values other than 0 and 1 here, and 16 and 64 below, leave the box centred in that
    // direction.
    if (horzAlign == 0) box.OffsetRect(rect.left + margin - box.left, 0);
    if (horzAlign == 1) box.OffsetRect(rect.right - margin - box.right, 0);
    if (vertAlign == 16) box.OffsetRect(0, rect.top - box.top);
    if (vertAlign == 64) box.OffsetRect(0, rect.bottom - box.bottom);
    const int side = std::min(box.Width(), box.Height());
    const CPoint centre = box.CenterPoint();
    // Adding the full side to the left edge keeps odd sizes exact: centre 20 and side 13 give 14
    // to 27, where side / 2 on both sides would lose a pixel.
    box = CRect(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side);
    RowLook().DrawCheckBox(dc, box, state, FALSE, highlighted, enabled);
    rect = box;
}

void CKTGridCtrl::DrawExpandBox(CDC* dc, CKTGridRow* /*row*/, const CRect& rect, BOOL expanded, BOOL /*currentOrMarked*/)
{
    // The scaled size is held to the width of the area, so the box shrinks in a narrow indent.
    const int side = std::min(ScaleForWindow(9), rect.Width());
    const CPoint centre = rect.CenterPoint();
    const CRect box(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side);
    COLORREF color = RowLook().GetGridExpandBoxColor(this);
    // A text colour set for the grid takes precedence over the theme's colour for the box.
    if (m_ColorData.textColor != CKTGridColorData::kNoColor) color = m_ColorData.textColor;
    if (m_bNotOnDialog)
        RowLook().DrawGridExpandBox(dc, box, expanded, color);
    else
        RowLook().DrawExpandBox(dc, box, expanded, color);
}

// FALSE means that no edit glyph is set; DrawCurrentMarker then draws the usual arrow.
BOOL CKTGridCtrl::DrawEditMarker(CDC* dc, CKTGridRow* /*row*/, const CRect& rect)
{
    if (m_nEditMarkerGlyph < 0) return FALSE;
    CMenuGlyphs::DrawCentered(dc, m_nEditMarkerGlyph, rect, CMenuGlyphs::kBlack);
    return TRUE;
}

// ---- the row's own parts ----

void CKTGridRow::FillLeftOffset(CDC* dc, const CRect& rect)
{
    // The row must belong to a grid here. The band comes from the grid's group colours, then its
    // background brush, then the visual manager, whichever is the first to apply.
    CKTGridCtrl* grid = m_pWndList;
    const CKTGridColorData::ColorData& part = IsCurrentOrMarked() ? grid->m_ColorData.groupSelColors
                                                                  : grid->m_ColorData.groupColors;
    if (part.Draw(dc, rect)) return;
    if (grid->m_brBackground.GetSafeHandle() != nullptr)
        dc->FillRect(rect, &grid->m_brBackground);
    else
        RowLook().FillGridRowLeftOffset(dc, rect);
}

void CKTGridRow::DrawName(CDC* dc, const CRect& rect)
{
    CKTGridCtrl* grid = m_pWndList;
    if (!IsGeneratedGroup() || grid == nullptr) return;
    CRect area = rect;
    // DrawRow has already painted the normal band through FillLeftOffset, so only a current or
    // marked row paints its background again here.
    if (IsCurrentOrMarked()) {
        CRect band = rect;
        band.top += 1;
        if (!grid->m_ColorData.groupSelColors.Draw(dc, band)) RowLook().FillGridRowBackground(dc, grid, band, TRUE);
    }
    COLORREF color = (IsCurrentOrMarked() ? grid->m_ColorData.groupSelColors : grid->m_ColorData.groupColors).textColor;
    // The disabled colour replaces the group colour, selected or not. If neither is set, the
    // colour chosen by DrawRow stays.
    if (grid->IsDrawnDisabled()) color = grid->GetDisabledTextColor();
    if (color != CKTGridColorData::kNoColor) dc->SetTextColor(color);
    // DrawRow draws the check box after the name, so the text has to leave room for it.
    if (grid->m_bShowRowCheckBoxes) area.left += grid->m_nBoxSize;
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    area.DeflateRect(margin, 0);
    // In a very narrow area the margins would cross: 10 to 14 with margin 3 becomes 13 to 11.
    // Pulling left back to 11 gives width 0 in place of a negative one.
    area.left = std::min(area.left, area.right);
    CString name;
    GetName(name);
    dc->DrawText(name, area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    m_bNameIsTrimmed = dc->GetTextExtent(name).cx > area.Width();
}

void CKTGridRow::DrawExpandBox(CDC* dc, const CRect& rect)
{
    // A row marked as expanded but without sub-rows is shown closed.
    if (m_pWndList != nullptr)
        m_pWndList->DrawExpandBox(dc, this, rect, m_bExpanded && !m_lstSubRows.IsEmpty(), IsCurrentOrMarked());
}

// Draws the edit glyph while a cell of the row is edited in place, otherwise the arrow. Nothing is
// drawn when printing.
void CKTGridRow::DrawCurrentMarker(CDC* dc, const CRect& rect)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr || grid->m_bIsPrinting) return;
    const int side = std::min(grid->ScaleForWindow(CMenuGlyphs::kGlyphSize), rect.Width());
    const CPoint centre = rect.CenterPoint();
    const CRect square(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side, centre.y - side / 2 + side);
    if (m_bInPlaceEdit && grid->DrawEditMarker(dc, this, square)) return;
    const BOOL inHeader = grid->m_bRowHeader && !grid->m_bMarkerInIndent;
    // The glyph comes in black and white, so the colour behind it decides which one is readable.
    // That is the header's colour or the indent's, depending on where the marker sits; with none
    // set, the system window colour is tested.
    COLORREF back = inHeader ? grid->m_ColorData.headerSelColors.fillColor : grid->m_ColorData.leftOffsetColors.fillColor;
    if (back == CKTGridColorData::kNoColor) back = ::GetSysColor(COLOR_WINDOW);
    const int variant = CKTDrawManager::IsDarkColor(back) ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack;
    CMenuGlyphs::DrawCentered(dc, kMarkerGlyph, square, variant);
}

// Draws the cells one at a time, each with its own clip. The caller must hold the row's clip in
// m_rgnRow, as DrawRow does through its part clip.
void CKTGridRow::DrawItems(CDC* dc, const CRect& bounds)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    CFont* previous = nullptr;
    if (m_bBoldItems) previous = dc->SelectObject(grid->GetBoldFont(TRUE));
    CRect bounding = bounds;
    bounding.NormalizeRect();
    const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const int frozenEdge = grid->m_rectList.left + columns.GetFrozenWidth();
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        CKTGridItem* item = m_arrRowItems[i];
        if (item == nullptr || item->m_Rect.IsRectEmpty()) continue;
        if (item->GetMergedCells() != nullptr) {
            grid->CollectMergedItemToDraw(bounding, item);  // drawn once per block after the rows
            continue;
        }
        CRect rect = item->m_Rect;
        // A positive overflow edge replaces the cell's own edge, so a cell from 100 to 150 with a
        // right overflow of 210 is drawn from 100 to 210.
        if (item->GetOverflowRight() > 0) rect.right = item->GetOverflowRight();
        if (item->GetOverflowLeft() > 0) rect.left = item->GetOverflowLeft();
        rect.NormalizeRect();
        if (rect.right < grid->m_rectList.left || rect.left > grid->m_rectList.right) continue;
        // The limits go into a copy. The cell is still drawn with its full rectangle, so its
        // content does not shift when part of it is hidden.
        CRect clip = rect;
        clip.left = std::max(clip.left, grid->m_rectRowHeader.right);
        if (grid->m_bFilterBar) clip.top = std::max(clip.top, grid->m_rectFilterBar.bottom);
        if (grid->m_nFrozenRows > 0 && m_nIdRow >= grid->m_nFrozenRows)
            clip.top = std::max(clip.top, grid->m_rectFrozenRows.bottom);
        if (columns.GetFrozenColumnCount() > 0 && !columns.IsColumnFrozen(item->GetColumnId())) {
            // Scrolling cells must not cover the frozen columns. With the edge at 120, a cell from
            // 90 to 150 is clipped to 120 to 150, and one from 60 to 110 is skipped.
            clip.left = std::max(clip.left, frozenEdge);
            if (clip.left >= clip.right) continue;
        }
        if (grid->m_bGridItemBorders) {
            const CRect borders = item->GetBorderRect();
            const int top = borders.top == 0 && rect.left < grid->m_nPrevIndentRight ? 1 : borders.top;
            clip.InflateRect(borders.left, top, borders.right, borders.bottom);
        }
        // This follows the growth for borders, so the enlarged clip still ends at the bounds
        // passed in.
        clip.IntersectRect(clip, bounding);
        grid->m_rgnItem.DeleteObject();
        grid->m_rgnItem.CreateRectRgnIndirect(clip);
        dc->SelectClipRgn(&grid->m_rgnItem);
        item->OnDrawValue(dc, rect);
        if (grid->m_bGridItemBorders) item->OnDrawBorders(dc, rect);
        if (!item->GetButtonRect().IsRectEmpty()) item->OnDrawButton(dc, item->GetButtonRect());
        // The row's clip and not the whole list's is put back, because DrawRow draws the grid
        // lines under it after the last cell.
        dc->SelectClipRgn(&grid->m_rgnRow);
        grid->m_rgnItem.DeleteObject();
    }
    if (previous != nullptr) dc->SelectObject(previous);
}

void CKTGridCaptionRow::DrawName(CDC* dc, const CRect& rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    // The visual manager paints the caption's background and returns the matching text colour, so
    // this call must come before the text is drawn.
    const COLORREF color = RowLook().DrawGridCaptionRow(dc, grid, rect);
    dc->SetTextColor(grid->IsDrawnDisabled() ? grid->GetDisabledTextColor() : color);
    CRect area = rect;
    area.DeflateRect(grid->ScaleForWindow(grid->GetTextMargin()), 0);
    CFont* bold = grid->GetBoldFont(TRUE);
    CFont* previous = bold != nullptr ? dc->SelectObject(bold) : nullptr;
    dc->DrawText(m_strCaption, area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The width is measured while the bold font is still selected; with the previous font the
    // result would not match the text on screen.
    m_bNameIsTrimmed = dc->GetTextExtent(m_strCaption).cx > area.Width();
    if (previous != nullptr) dc->SelectObject(previous);
}

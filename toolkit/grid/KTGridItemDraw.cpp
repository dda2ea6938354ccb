// A cell paints itself: background by focus, own colour, alternate rows
// and selection; the colour scale and the data bar of its value; state
// icon and image; the text through the grid's text routine; its button and
// its borders.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridItemAdornment.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

CKTVisualManager& CellLook() { return *CKTVisualManager::Current(); }

// Last choice for the colour scale and data bar, used when neither the grid's colour data nor the
// visual manager supplies the colours.
constexpr COLORREF kScaleLow = RGB(122, 149, 150);
constexpr COLORREF kScaleMiddle = RGB(255, 236, 132);
constexpr COLORREF kScaleHigh = RGB(99, 190, 123);
constexpr COLORREF kDataBarFill = RGB(205, 222, 249);
constexpr COLORREF kDataBarFrame = RGB(156, 186, 243);

}  // namespace

// Paints from back to front, so the order matters: fills first, then icons, then text. The local
// rectangle shrinks on the way, past the icons and margins, and what remains is the text's room.
// The grid carries values between the steps in m_clrContrastBack, m_dwHighlightRange and
// m_nLastTextWidth.
void CKTGridItem::OnDrawValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF text = OnFillBackground(dc, rect);
    // a disabled row keeps the grey its row drawing chose, whatever the cell's own colour
    const CKTGridRow* row = GetParentRow();
    if (text != kNoColor && (row == nullptr || row->IsEnabled())) dc->SetTextColor(text);
    if (!m_bInPlaceEdit) {
        OnDrawColorScale(dc, rect);
        // OnDrawColorScale leaves the colour it painted in this grid field. The text colour is
        // adapted to it once, and the field is cleared so the next cell does not inherit the
        // contrast.
        if (grid->m_clrContrastBack != kNoColor) {
            dc->SetTextColor(CKTDrawManager::ContrastGray(grid->m_clrContrastBack, dc->GetTextColor(), 0.5));
            grid->m_clrContrastBack = kNoColor;
        }
        OnDrawDataBar(dc, rect);
    }
    OnDrawIcon(dc, rect);
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    rect.DeflateRect(margin, margin);

    // In a merged block the label, flags and alignment come from the main item, while the icon,
    // button, filter match and adornment stay those of this item.
    CKTGridItem* source = MergedBlock() != nullptr ? GetMergedMainItem() : this;
    if (source == nullptr) source = this;
    const CString label = source->GetLabel();
    const DWORD flags = source->GetFlags();
    const int alignment = source->GetAlignment();
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS;
    if (alignment == 2) format |= DT_CENTER;
    if (alignment == 1) format |= DT_RIGHT;
    // The top bit wins over the bottom bit, and an item with neither is centred. Flags 0x20 give
    // DT_VCENTER, 0x40 gives DT_BOTTOM, and 0x50 adds no bit, which means top.
    if ((flags & kFlagTop) == 0) format |= (flags & kFlagBottom) != 0 ? DT_BOTTOM : DT_VCENTER;
    if ((flags & kFlagMultiLine) == 0)
        format |= DT_SINGLELINE;
    else if ((flags & kFlagWordWrap) != 0)
        format |= DT_WORDBREAK;
    if (alignment == 1 && !GetButtonRect().IsRectEmpty()) rect.right -= GetButtonRect().Width();
    // Right-aligned italic text leans past its box.
    if (alignment == 1 && !m_bInPlaceEdit && IsCurrentFontItalic(dc)) format |= DT_NOCLIP;

    // MeasureAdornment cuts the adornment's room off rect before the text is drawn, so the uncut
    // rectangle is kept for DrawAdornment to place it in.
    const CRect full = rect;
    const CSize adornment = MeasureAdornment(dc, margin, rect, label, TRUE);
    // The filter match is lent to the grid for this one text call and taken back after it, so that
    // no other text is drawn with this cell's highlight.
    grid->m_dwHighlightRange = GetFilterMatch();
    m_bValueIsTruncated = grid->DrawTextInRect(dc, label, rect, format);
    grid->m_dwHighlightRange = 0;
    // Read at once, since the field belongs to the grid and other cells share it. For a text
    // rectangle of 10..110 and a width of 40 the text end is 50 when left-aligned, 80 when centred
    // and 110 when right-aligned. GetValueTextRect uses it later.
    const int width = grid->m_nLastTextWidth;
    if (alignment == 2)
        m_nTextEnd = rect.CenterPoint().x + width / 2;
    else if (alignment == 1)
        m_nTextEnd = rect.right;
    else
        m_nTextEnd = rect.left + width;
    dc->SetTextColor(oldText);
    DrawAdornment(dc, margin, full, adornment, alignment, 0);
}

BOOL CKTGridItem::IsCurrentFontItalic(CDC* dc)
{
    LOGFONTA font{};
    HGDIOBJ current = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT);
    // GetObject returns the number of bytes it stored, so the comparison accepts just a complete
    // LOGFONTA; without a current font the answer is FALSE.
    return current != nullptr && ::GetObjectA(current, sizeof font, &font) == sizeof font && font.lfItalic != 0;
}

void CKTGridItem::SetAdornment(CKTGridItemAdornment* adornment)
{
    // Removing an adornment from an item without an extras block has nothing to do, and must not
    // make the block. Otherwise reset() deletes the adornment held before and takes ownership of
    // the new one, which must come from new.
    if (adornment == nullptr && m_pExtras == nullptr) return;
    Extras().m_pAdornment.reset(adornment);
}

CSize CKTGridItem::MeasureAdornment(CDC* dc, int gap, CRect& text, const CString& /*label*/, BOOL visibleOnly)
{
    CKTGridItemAdornment* adornment = GetAdornment();
    if (m_bInPlaceEdit || adornment == nullptr || (visibleOnly && !adornment->IsVisible())) return CSize(0, 0);
    const CSize size = adornment->Measure(dc, this);
    // With a text width of 100 and a gap of 3, an adornment 20 wide takes 23 pixels off the right,
    // while one 98 wide does not fit and leaves the text its whole width. The zero size returned
    // then makes DrawAdornment do nothing.
    if (size.cx <= 0 || size.cx + gap > text.Width()) return CSize(0, 0);
    text.right -= size.cx + gap;
    return size;
}

void CKTGridItem::DrawAdornment(CDC* dc, int gap, const CRect& rect, CSize size, int alignment, int x)
{
    CKTGridItemAdornment* adornment = GetAdornment();
    if (adornment == nullptr || size.cx <= 0 || size.cy <= 0) return;
    const CKTGridItem* source = MergedBlock() != nullptr && GetMergedMainItem() != nullptr ? GetMergedMainItem() : this;
    const int textWidth = GetOwnerList() != nullptr ? GetOwnerList()->m_nLastTextWidth : 0;
    // Relies on m_nLastTextWidth still being that of this cell's text. Centred text was centred in
    // the narrowed rectangle, so it sits left of the full one's middle; subtracting half the
    // adornment's width allows for that. In 0..100 with text 40, adornment 10 and gap 3, left is
    // 50 + 20 - 5 + 3 = 68.
    int left = 0;
    if (alignment == 1 || (source->GetFlags() & kFlagMultiLine) != 0)
        left = rect.right - size.cx;
    else if (x != 0)
        left = x;
    else if (alignment == 2)
        left = rect.CenterPoint().x + textWidth / 2 - size.cx / 2 + gap;
    else
        left = rect.left + textWidth + gap;
    const int top = rect.top + (rect.Height() - size.cy) / 2;
    adornment->Draw(dc, CRect(left, top, left + size.cx, top + size.cy), this);
}

CRect CKTGridItem::GetBorderRect() const
{
    BOOL top = FALSE, bottom = FALSE, left = FALSE, right = FALSE;
    GetBorders(top, bottom, left, right);
    return CRect(left ? 1 : 0, top ? 1 : 0, right ? 1 : 0, bottom ? 1 : 0);
}

// By default a cell claims its bottom and right edges. OnDrawBorders and, through GetBorderRect,
// AdjustRectForBorders both ask here, so an override changes the lines and the filled area
// together.
void CKTGridItem::GetBorders(BOOL& top, BOOL& bottom, BOOL& left, BOOL& right) const
{
    top = FALSE;
    bottom = TRUE;
    left = FALSE;
    right = TRUE;
}

void CKTGridItem::AdjustRectForBorders(CRect& rect) const
{
    CKTGridCtrl* grid = GetOwnerList();
    // With grid lines on, the edges belong to OnDrawBorders and the fill stays inside them. With
    // item borders alone the fill grows over them: by default 0,0,10,10 becomes 0,0,11,11.
    if (grid == nullptr || !grid->m_bGridItemBorders || grid->m_bGridLines) return;
    const CRect borders = GetBorderRect();
    rect.InflateRect(borders.left, borders.top, borders.right, borders.bottom);
}

// Fills the cell and returns the text colour that suits the fill. The order of the tests is the
// priority: disabled grid, focused cell, own background, alternate row, visual manager; a selected
// cell skips to the end. The grid pointer is used untested, so the item must belong to a grid, as
// OnDrawValue checks first.
COLORREF CKTGridItem::OnFillBackground(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    COLORREF result = m_clrText != kNoColor ? m_clrText : grid->m_ColorData.textColor;
    // A grid drawn disabled returns before any fill, so the background already there shows
    // through.
    if (grid->IsDrawnDisabled()) return grid->GetDisabledTextColor();
    rect.top += 1;
    AdjustRectForBorders(rect);
    const CKTGridItemID id = GetGridItemID();
    const BOOL focused = grid->GetCurSelItemID() == id && !grid->m_bReadOnly;
    CKTGridRow* row = GetParentRow();
    // When a single whole row is selected, the row's state decides and the cell's own flag is
    // ignored.
    const BOOL selectedFlag = grid->m_bSingleSel && grid->m_bWholeRowSel ? row->IsCurrentOrMarked() : m_bSelected;
    const BOOL listLook = grid->GetColumnCount(TRUE) == 1 && !grid->m_bWholeRowSel;
    const BOOL drawSelected = selectedFlag && !focused && !m_bInPlaceEdit && CanBeDrawnSelected();

    if (!drawSelected) {
        if (focused) {
            // The fill stops at the button's left edge, so the focused look does not run under it.
            if (!GetButtonRect().IsRectEmpty()) rect.right = GetButtonRect().left;
            if (grid->m_brBackground.GetSafeHandle() != nullptr) {
                dc->FillRect(rect, &grid->m_brBackground);
                return grid->m_ColorData.textColor;
            }
            const COLORREF look = CellLook().FillGridItem(dc, grid, rect, FALSE, TRUE, FALSE);
            return result != kNoColor ? result : look;
        }
        if (m_clrBackground != kNoColor) {
            dc->FillSolidRect(rect, m_clrBackground);
            return result;
        }
        if (grid->m_bAlternateRows && id.m_nRow >= 0 && id.m_nColumn >= 0) {
            const CKTGridColorData::ColorData& part =
                grid->IsEvenRow(id) ? grid->m_ColorData.evenColors : grid->m_ColorData.oddColors;
            // When Draw reports that it painted nothing, the cell falls through to the visual
            // manager's fill. The cell's own text colour still wins over the one that belongs to
            // the row's colours.
            if (part.Draw(dc, rect)) return m_clrText != kNoColor ? m_clrText : part.textColor;
        }
        const BOOL sorted = grid->m_bHighlightSortedColumns && grid->GetColumnsInfo().GetSortState(m_nIdColumn) != 0;
        const COLORREF look = CellLook().FillGridItem(dc, grid, rect, FALSE, FALSE, sorted);
        return result != kNoColor ? result : look;
    }
    // In a grid with one visible column and no whole-row selection, the highlight covers the text
    // and not the whole cell. The result is ignored: for text that is not left-aligned on a single
    // line, the rectangle keeps its full width.
    if (listLook) GetValueTextRect(dc, rect, FALSE);
    if (grid->m_bGridItemBorders && grid->m_bWholeRowSel) rect.right += 1;
    result = grid->FillSelectedCell(dc, rect, this);
    COLORREF scale = kNoColor;
    // OnDrawColorScale paints over this selection fill afterwards, so the text must be readable on
    // the scale's colour: black replaces the selection's text colour on a light one.
    if (GetColorScaleColor(scale, TRUE) && CKTDrawManager::IsLightColor(scale)) result = RGB(0, 0, 0);
    return result;
}

void CKTGridItem::OnDrawColorScale(CDC* dc, CRect rect)
{
    COLORREF color = kNoColor;
    if (!GetColorScaleColor(color, TRUE)) return;
    dc->FillSolidRect(rect, color);
    if (CKTGridCtrl* grid = GetOwnerList()) grid->m_clrContrastBack = color;
}

bool CKTGridItem::GetColorScaleColor(COLORREF& color, BOOL selected) const
{
    const int scale = GetColorScale();
    if (scale < 0) return false;
    CKTGridCtrl* grid = GetOwnerList();
    COLORREF low = grid != nullptr ? grid->m_ColorData.colorScaleLow : kNoColor;
    COLORREF middle = grid != nullptr ? grid->m_ColorData.colorScaleMiddle : kNoColor;
    COLORREF high = grid != nullptr ? grid->m_ColorData.colorScaleHigh : kNoColor;
    // One missing end is enough to take the scale from elsewhere: from the visual manager when the
    // grid uses its colours, else from the constants above. A missing middle alone is no reason,
    // as it can be blended from the two ends.
    if (low == kNoColor || high == kNoColor) {
        if (grid != nullptr && grid->m_bVisualManagerColors) {
            CellLook().GetGridColorScale(low, middle, high);
        } else {
            low = kScaleLow;
            middle = kScaleMiddle;
            high = kScaleHigh;
        }
    }
    if (middle == kNoColor) middle = CKTDrawManager::BlendColors(low, high, 0.5);
    // Values above 100 count as 100. The two numbers passed add up to 50 and move from an end to
    // the middle: 20 passes 30 for low and 20 for middle, 50 passes 0 for high and 50 for middle,
    // and 100 passes 50 for high and 0 for middle.
    const int v = std::min(scale, 100);
    if (v < 50)
        color = CKTDrawManager::MixColorsHsv(low, middle, 1.0, 50 - v, v);
    else
        color = CKTDrawManager::MixColorsHsv(high, middle, 1.0, v - 50, 100 - v);
    if (selected && m_bSelected) color = CKTDrawManager::DarkenColor(color, 0.1, FALSE);
    return true;
}

void CKTGridItem::OnDrawDataBar(CDC* dc, CRect rect)
{
    const int value = GetDataBar();
    // Unlike the colour scale, which caps large values, a value outside 0..100 shows no bar.
    if (value < 0 || value > 100) return;
    CKTGridCtrl* grid = GetOwnerList();
    CRect bar = rect;
    bar.top += 1;
    bar.DeflateRect(1, 1);
    // A cell 102 wide leaves 100 pixels after the deflation, so a value of 30 gives a bar of 30
    // pixels; the maximum keeps one pixel visible for 0.
    bar.right = bar.left + std::max(1, bar.Width() * value / 100);
    if (grid != nullptr && grid->m_ColorData.dataBarColors.Draw(dc, bar)) return;
    if (grid != nullptr && grid->m_bVisualManagerColors) {
        CellLook().FillGridDataBarCell(dc, grid, bar, m_bSelected, TRUE);
        return;
    }
    dc->FillSolidRect(bar, kDataBarFill);
    dc->Draw3dRect(bar, kDataBarFrame, kDataBarFrame);
}

// The rectangle is the caller's and shrinks with what is drawn: the state icon takes its room
// first, then the image is placed in the rest. While the cell is edited the state icon is left out
// but the image stays.
void CKTGridItem::OnDrawIcon(CDC* dc, CRect& rect)
{
    const CKTGridItemExtras& extras = ReadExtras();
    const bool stateIcon = extras.m_nStateIcon >= 0 && extras.m_nStateIcon <= 100;
    if (m_iImage < 0 && !stateIcon) return;
    if (!m_bInPlaceEdit && stateIcon) OnDrawStateIcon(dc, rect);
    const int image = m_bSelected && extras.m_iSelectedImage >= 0 ? extras.m_iSelectedImage : m_iImage;
    CKTGridCtrl* grid = GetOwnerList();
    if (image < 0 || grid == nullptr) return;
    const CSize size = grid->GetItemImageSize();
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    // An image that does not fit with its margin is skipped and takes no room, which leaves the
    // whole width to the text.
    if (size.cx == 0 || rect.Width() < margin + size.cx) return;
    const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const BOOL atRight = m_nIdColumn >= 0 && m_nIdColumn < columns.GetColumnCount() &&
                         (columns.GetColumnDataAlign(m_nIdColumn) & kColumnImageRight) != 0;
    const int left = atRight ? rect.right - margin - size.cx : rect.left + margin;
    // Adding 1 rounds the odd pixel downwards on the screen: a 15 pixel image in a cell from 0 to
    // 20 starts at 3, not 2.
    const int top = (rect.top + rect.bottom - size.cy + 1) / 2;
    CRect place(left, top, left + size.cx, top + size.cy);
    // An image list has precedence over the grid's own images, and it is the one path that draws
    // the overlay; overlay 0 means none.
    if (grid->m_pImagesItems != nullptr)
        grid->m_pImagesItems->Draw(dc, image, place.TopLeft(), ILD_NORMAL | (extras.m_nOverlay >= 1 ? INDEXTOOVERLAYMASK(extras.m_nOverlay) : 0));
    else
        grid->DrawImageInRect(grid, dc, place, grid->m_imagesItems, image, 1, 1, grid->GetItemImageScale());
    if (atRight)
        rect.right -= margin + size.cx;
    else
        rect.left += margin + size.cx;
}

void CKTGridItem::OnDrawStateIcon(CDC* dc, CRect& rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    CKTGridDataStateIconSet* set = nullptr;
    grid->m_mapDataStateIcons.Lookup(m_nIdColumn, set);
    // A column without an icon set of its own falls back to the grid's row images, shown at the
    // left and not reversed.
    CKTToolBarImages& icons = set != nullptr ? set->m_Images : grid->m_imagesRow;
    const int index = CKTGridDataStateIconSet::GetIconIndex(icons.GetCount(), GetStateIcon(), set != nullptr && set->m_bReversed);
    // Returning here leaves the rectangle alone, so a value without an icon costs the text no
    // room.
    if (index < 0) return;
    const BOOL atRight = set != nullptr && set->m_bIconAtRight;
    const double zoom = grid->GetScale();
    int margin = grid->ScaleForWindow(grid->GetTextMargin());
    CSize size = icons.GetImageSize();
    CRect place = rect;
    // At scale 1 the icon keeps its own size and its place is clamped to the cell. At other scales
    // margin and size are multiplied and rounded to the nearest pixel, and the icon is stretched:
    // at 1.25 a 16 pixel icon becomes 20, and a margin of 3 becomes 4.
    if (zoom == 1.0) {
        place.DeflateRect(margin, 0);
        place.top += 1;
        if (atRight)
            place.left = std::max(place.left, place.right - size.cx);
        else
            place.right = std::min(place.right, place.left + size.cx);
        icons.DrawInRect(dc->GetSafeHdc(), place, index, atRight ? CKTToolBarImages::kFar : CKTToolBarImages::kNear,
                         CKTToolBarImages::kNear);
    } else {
        margin = static_cast<int>(margin * zoom + 0.5);
        size = CSize(static_cast<int>(size.cx * zoom + 0.5), static_cast<int>(size.cy * zoom + 0.5));
        place.left = atRight ? rect.right - margin - size.cx : rect.left + margin;
        place.right = place.left + size.cx;
        place.top = (rect.top + rect.bottom - size.cy) / 2;
        place.bottom = place.top + size.cy;
        icons.DrawInRect(dc->GetSafeHdc(), place, index, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
    }
    if (atRight)
        rect.right -= margin + size.cx;
    else
        rect.left += margin + size.cx;
}

void CKTGridItem::OnDrawButton(CDC* dc, CRect rect)
{
    dc->FillSolidRect(rect, ::GetSysColor(COLOR_3DFACE));
    // The list flag decides: an item with both the list and browse flags gets the drop-down glyph,
    // and the dots appear without the list flag.
    if ((m_dwFlags & kFlagList) == 0) {
        dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc->DrawText("...", rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        dc->Draw3dRect(rect, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DSHADOW));
        return;
    }
    rect.DeflateRect(1, 1);
    CMenuGlyphs::DrawCentered(dc, 0, rect, m_bEnabled ? CMenuGlyphs::kBlack : CMenuGlyphs::kGray);
    dc->Draw3dRect(rect, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DSHADOW));
}

void CKTGridItem::OnDrawBorders(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || !grid->m_bGridLines) return;
    BOOL top = FALSE, bottom = FALSE, left = FALSE, right = FALSE;
    GetBorders(top, bottom, left, right);
    CPen* old = nullptr;
    if (bottom) {
        old = dc->SelectObject(&grid->m_penHLine);
        // LineTo leaves out its end point, hence the extra pixel here and in the lines below.
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.right + 1, rect.bottom);
        if (!top) {
            dc->MoveTo(rect.left, rect.top);
            dc->LineTo(rect.right + 1, rect.top);
        }
    }
    if (right) {
        CPen* previous = dc->SelectObject(&grid->m_penVLine);
        // The pen to put back is the one that was selected before the first change. Once the
        // bottom line is drawn, this second call returns the grid's horizontal pen, which must not
        // be taken for it.
        if (old == nullptr) old = previous;
        dc->MoveTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom + 1);
    }
    if (old != nullptr) dc->SelectObject(old);
}

bool CKTGridItem::GetValueTextRect(CDC* dc, CRect& rect, BOOL forToolTip)
{
    CKTGridCtrl* grid = GetOwnerList();
    CKTGridItem* source = MergedBlock() != nullptr && GetMergedMainItem() != nullptr ? GetMergedMainItem() : this;
    if (grid == nullptr || source->GetAlignment() != 0 || (source->GetFlags() & kFlagMultiLine) != 0) return false;
    CString label = source->GetLabel();
    // Trailing blanks would widen the highlight, and a line break would not measure as the single
    // line that is drawn. The cell's font must already be selected into dc, since the extent
    // depends on it.
    label.TrimRight();
    label.Replace('\n', ' ');
    const int width = dc->GetTextExtent(label).cx;
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    rect.DeflateRect(margin, margin);
    // In a cell of 0..100 with margin 3 and text 40 wide, the deflated 3..97 is cut to 3..43. The
    // rectangle has changed even when the empty test below returns false.
    rect.right = std::min(rect.right, rect.left + width);
    if (rect.IsRectEmpty()) return false;
    // The tooltip form grows around the text. The other form is also limited by m_nTextEnd, which
    // OnDrawValue sets after drawing the text, so it reflects the last time the cell was painted.
    if (forToolTip)
        rect.InflateRect(grid->ScaleForWindow(2), margin);
    else
        rect.right = std::min(rect.right, m_nTextEnd + margin);
    return true;
}

CRect CKTGridItem::GetValueRect()
{
    CRect rect = m_Rect;
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || m_iImage < 0) return rect;
    const CSize size = grid->GetItemImageSize();
    // The left edge moves by the image's width alone, without the text margin that OnDrawIcon
    // adds. A cell narrower than the image keeps its whole rectangle, so the result does not turn
    // inside out.
    if (size.cx > 0 && rect.Width() >= size.cx) rect.left += size.cx;
    return rect;
}

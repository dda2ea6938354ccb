// Printing an item: its text (the merged block's anchor's for a merged
// cell) with its data state icon, a check box's mark and a colour's box,
// and its four edges, all within the page's clip.
#include <algorithm>

#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridDataStateIconSet.h"
#include "toolkit/grid/KTGridItem.h"

// Text may spill into a neighbour only when nothing else claims the cell's space: no button, no
// state icon (a negative state means none) and no multi-line layout.
BOOL CKTGridItem::CanOverflow() const
{
    return !HasButton() && GetStateIcon() < 0 && (m_dwFlags & kFlagMultiLine) == 0;
}

// Label, flags, alignment and icon come from the merged block's anchor, while the rectangle and
// the grid are this item's own. The text colour is put back at the end, even when the cell lies
// outside the clip.
void CKTGridItem::PrintValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    const COLORREF old = dc->SetTextColor(grid->GetPrintColor(9));
    rect.DeflateRect(grid->GetPrintTextIndent(), 0);
    CKTGridItem* source = GetMergedAnchorItem();
    const DWORD flags = source->m_dwFlags;
    const int align = source->GetAlignment();
    // Bit 2 is tested before bit 1, so an alignment of 3 centres the text.
    UINT format = DT_NOPREFIX | DT_END_ELLIPSIS | ((align & 2) ? DT_CENTER : (align & 1) ? DT_RIGHT : DT_LEFT);
    if ((flags & kFlagTop) == 0) format |= (flags & kFlagBottom) ? DT_BOTTOM : DT_VCENTER;
    if ((flags & kFlagMultiLine) == 0) format |= DT_SINGLELINE;
    if ((flags & kFlagMultiLine) && (flags & kFlagWordWrap)) format |= DT_WORDBREAK;
    CRect text = rect, clip;
    // IntersectRect needs ordered edges, and a printer mapping may hand over a rectangle whose top
    // is above its bottom in value.
    text.NormalizeRect();
    if (clip.IntersectRect(text, grid->GetPrintClip())) {
        // Saved first because ReserveStateIcon shortens text. With text 100..300, a 16 wide icon
        // and a margin of 4, the text ends at 280 and the icon takes 284..300.
        const int right = text.right;
        const CSize icon = source->ReserveStateIcon(dc, text);
        grid->DrawItemText(dc, source->GetLabel(), text, format, grid->GetPrintClip());
        if (icon.cx > 0) {
            const int top = (text.top + text.bottom - icon.cy) / 2;
            const CRect place(right - icon.cx, top, right, top + icon.cy);
            const int saved = dc->SaveDC();
            dc->IntersectClipRect(grid->GetPrintClip());
            source->DrawStateIcon(dc, place);
            dc->RestoreDC(saved);
        }
    }
    dc->SetTextColor(old);
}

namespace {

// The icons of the item's column (its data state icon set, else the grid's
// row images) and the one its state value picks; null when there is none.
CKTToolBarImages* StateIcons(CKTGridCtrl& grid, int column, int state, int& index)
{
    CKTGridDataStateIconSet* set = nullptr;
    // Lookup leaves the variable alone when the column has no entry, so the null set above selects
    // the grid's row images.
    grid.m_mapDataStateIcons.Lookup(column, set);
    CKTToolBarImages& icons = set != nullptr ? set->m_Images : grid.m_imagesRow;
    index = CKTGridDataStateIconSet::GetIconIndex(icons.GetCount(), state, set != nullptr && set->m_bReversed);
    return index >= 0 ? &icons : nullptr;
}

}  // namespace

// Cuts the icon and its margin off the right of text and returns the icon's size in device units.
// An empty size means no icon, and text is then unchanged.
CSize CKTGridItem::ReserveStateIcon(CDC* dc, CRect& text)
{
    CKTGridCtrl* grid = GetOwnerList();
    const int state = GetStateIcon();
    if (grid == nullptr || state < 0 || state > 100) return CSize(0, 0);
    int index = -1;
    const CKTToolBarImages* icons = StateIcons(*grid, m_nIdColumn, state, index);
    if (icons == nullptr) return CSize(0, 0);
    const CSize image = icons->GetImageSize();
    const int windowDpi = grid->GetWindowDpi();
    // Scales from window to printer resolution: 16 pixels at 96 dpi become 16 * 600 / 96 = 100 at
    // 600 dpi. MulDiv gives -1 for a zero divisor, which the width test below rejects.
    const CSize size(::MulDiv(image.cx, dc->GetDeviceCaps(LOGPIXELSX), windowDpi),
                     ::MulDiv(image.cy, dc->GetDeviceCaps(LOGPIXELSY), windowDpi));
    const int margin = grid->GetPrintImageMargin();
    if (size.cx <= 0 || text.Width() < size.cx + margin) return CSize(0, 0);
    text.right -= size.cx + margin;
    return size;
}

// Picks the image again by the same rules as ReserveStateIcon and stretches it both ways to fill
// place, so the caller's scaled size decides how large it prints.
void CKTGridItem::DrawStateIcon(CDC* dc, const CRect& place)
{
    CKTGridCtrl* grid = GetOwnerList();
    const int state = GetStateIcon();
    if (grid == nullptr || state < 0 || state > 100) return;
    int index = -1;
    CKTToolBarImages* icons = StateIcons(*grid, m_nIdColumn, state, index);
    if (icons != nullptr)
        icons->DrawInRect(dc->GetSafeHdc(), place, index, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
}

// Draws an edge only if it lies within the visible part, so a cell cut by the page gets no line at
// the cut. A cell spanning 0..500 in a clip of 0..300 has its top drawn from 0 to 300 and no right
// edge.
void CKTGridItem::PrintBorders(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    rect.NormalizeRect();
    CRect clip;
    if (!clip.IntersectRect(rect, grid->GetPrintClip())) return;
    auto line = [dc](int x1, int y1, int x2, int y2) {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    };
    if (rect.top >= clip.top && rect.top <= clip.bottom) line(clip.left, rect.top, clip.right, rect.top);
    if (rect.left >= clip.left && rect.left <= clip.right) line(rect.left, clip.top, rect.left, clip.bottom);
    if (rect.bottom >= clip.top && rect.bottom <= clip.bottom) line(clip.left, rect.bottom, clip.right, rect.bottom);
    if (rect.right >= clip.left && rect.right <= clip.right) line(rect.right, clip.top, rect.right, clip.bottom);
}

void CKTGridCheckItem::PrintValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    const int state = GetCheckState();
    // An unchecked item leaves the cell empty; no outline is drawn here.
    if (grid == nullptr || state == 0) return;
    const int sx = grid->GetPrintScaleX(), sy = grid->GetPrintScaleY();
    CRect box(rect.left, rect.top, rect.left + grid->GetPrintCheckBoxWidth(), rect.bottom);
    // With scales of 5, a box width of 100, a height of 80 and a text indent of 2, the box
    // 0,0..100,80 becomes 5,5..95,75 and then 15,10..95,75.
    box.DeflateRect(sx, sy);
    box.top += sy;
    box.left += grid->GetTextIndent() * sx;
    box.NormalizeRect();
    // The box itself is reduced to its visible part, so a mark at the page's edge is sized and
    // centred within what remains.
    if (!box.IntersectRect(box, grid->GetPrintClip())) return;
    if (state == 1) {
        const int side = std::min(box.Width(), box.Height());
        const CSize size(side, side);
        CMenuGlyphs::DrawCentered(dc, 2, box, CMenuGlyphs::kBlack, &size);
        return;
    }
    // Indeterminate: a 50 % dither framed with the current pen.
    static const WORD dither[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBitmap bits;
    // Rows of a monochrome bitmap are word aligned, hence one WORD for each of the 8 rows.
    bits.CreateBitmap(8, 8, 1, 1, dither);
    CBrush brush;
    brush.CreatePatternBrush(&bits);
    box.DeflateRect(2 * sx, 2 * sy);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(box);
    // The brush must leave the device context before its destructor deletes it.
    dc->SelectObject(oldBrush);
}

// Prints the base text to the right of a square as wide as the cell is high, then fills that
// square with the colour. For an automatic colour, the label and its dirty flag are replaced
// during the base call and restored right after it.
void CKTGridColorItem::PrintValue(CDC* dc, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr) return;
    const BOOL automatic = m_Color == static_cast<COLORREF>(-1);
    const CString label = m_strLabel;
    const BOOL dirty = m_bLabelDirty;
    if (automatic) {
        m_strLabel = m_strAutoColor;
        m_bLabelDirty = FALSE;
    }
    CRect text = rect;
    text.left += rect.Height();
    CKTGridItem::PrintValue(dc, text);
    if (automatic) {
        m_strLabel = label;
        m_bLabelDirty = dirty;
    }
    const int sx = grid->GetPrintScaleX(), sy = grid->GetPrintScaleY();
    CRect box(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    box.DeflateRect(sx, sy);
    box.top += sy;
    box.left += sx;
    CRect clip;
    // Only the clip is narrowed; the box keeps its full size, so a page edge cuts it instead of
    // squeezing it.
    if (!clip.IntersectRect(box, grid->GetPrintClip())) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(clip);
    CBrush fill(automatic ? m_clrAutomatic : m_Color);
    CPen pen(PS_SOLID, sx, grid->GetPrintColor(2));
    dc->SelectObject(&fill);
    dc->SelectObject(&pen);
    dc->Rectangle(box);
    // Undoes the clip and deselects brush and pen together, before their destructors run.
    dc->RestoreDC(saved);
}

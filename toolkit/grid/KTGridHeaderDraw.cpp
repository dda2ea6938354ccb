// Header cells: background, header check box, image, caption, sort arrow
// and pressed look, in the header row, the group-by box or in print; the
// header and item image sizes, the sort glyph strip and image drawing.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridColumnsItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr UINT kGlyphStrip = 17303;
constexpr UINT kSortStripPng = 17299;
constexpr UINT kSortStripBitmap = 17298;
// The ink of the PNG sort strip, which LoadSortImages replaces with the header's text colour.
constexpr COLORREF kSortStripInk = RGB(92, 92, 92);

// Header alignment bits: 1 right, 2 centred (right wins when both are set).
UINT HeaderFormat(int align)
{
    if ((align & 1) != 0) return 0x8806;
    if ((align & 2) != 0) return 0x8805;
    return 0x8804;
}

}  // namespace

// The button takes the right end of the cell, m_nBoxSize wide: a cell from 100 to 180 with a box
// of 16 gives 164 to 180. A narrower cell is all button. An empty rectangle means no button, which
// the callers test.
CRect CKTGridColumnsInfo::GetColumnButtonRect(const CRect& cell) const
{
    if (m_pWndList == nullptr || !m_pWndList->HasHeaderButtons()) return CRect();
    CRect button = cell;
    button.left = std::max(button.left, button.right - m_pWndList->m_nBoxSize);
    return button;
}

int CKTGridColumnsInfo::GetHeaderCaptionWidth(CDC* dc, int column, int margin) const
{
    return MeasureHeaderCaption(dc, GetColumnName(column), margin);
}

// Measures the caption as one line, so line breaks count as blanks; a text 60 wide with margin 5
// gives 70. The caption is passed by value, so the column's name stays as it is.
int CKTGridColumnsInfo::MeasureHeaderCaption(CDC* dc, CString caption, int margin) const
{
    if (m_pWndList != nullptr && m_pWndList->m_bTrimLeadingSpaces) caption.TrimLeft();
    caption.Replace('\n', ' ');
    return dc->GetTextExtent(caption).cx + 2 * margin;
}

void CKTGridColumnsInfo::DrawColumnBackground(CDC* dc, int column, const CRect& rect, BOOL printLook, BOOL groupByLook)
{
    if (printLook) {
        // Print draws only a frame, in two strokes: top and right, then left and bottom.
        dc->MoveTo(rect.left, rect.top);
        dc->LineTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom);
        dc->MoveTo(rect.left, rect.top);
        dc->LineTo(rect.left, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
    } else if (groupByLook) {
        CKTVisualManager::Current()->DrawGridGroupByItem(m_pWndList, dc, rect);
    } else {
        m_pWndList->DrawColumnHeaderCell(dc, rect, IsValidColumn(column) ? column : -1);
    }
}

void CKTGridColumnsInfo::DrawHeaderCheckBox(CDC* dc, CRect& area)
{
    CKTGridCtrl* grid = m_pWndList;
    // The indent is taken off even without a check box, because the caption starts after it either
    // way. With an indent of 20, an extra offset of 4 and a box of 16, area.left goes from 0 to 24
    // and then to 40.
    area.left += grid->GetGroupIndent() + grid->GetExtraLeftOffset();
    if (!m_bHeaderCheckBox) return;
    CRect box(area.left, area.top, std::min(area.right, area.left + grid->m_nBoxSize), area.bottom);
    area.left = box.right;
    grid->DrawCheckBox(dc, box, m_nHeaderCheckState, FALSE, FALSE, grid->IsWindowEnabled(), 1, 1);
}

// Works out the caption width for DrawHeaderImage: 0 for an image-only column, -1 for a wrapped
// caption, otherwise the measured width. Answers the width taken at the right, or 0.
int CKTGridColumnsInfo::DrawColumnImage(CDC* dc, int column, CRect& area, int margin, BOOL wantArrow, BOOL pressed,
                                        BOOL groupByLook)
{
    const int image = GetColumnImage(column);
    if (image < 0 || (groupByLook && !m_bGroupByImages)) return 0;
    int captionWidth = 0;
    if (!IsColumnImageOnly(column))
        captionWidth = IsColumnTextWrap(column) && !groupByLook ? -1 : GetHeaderCaptionWidth(dc, column, margin);
    const BOOL button = !pressed && !GetColumnButtonRect(area).IsRectEmpty();
    return DrawHeaderImage(dc, area, image, captionWidth, GetHeaderAlign(column), button, wantArrow);
}

// Places and draws the image beside the caption. An image on the left moves area.left past itself
// and answers 0. An image on the right leaves the area alone and answers its width, which the
// caller must take off area.right.
int CKTGridColumnsInfo::DrawHeaderImage(CDC* dc, CRect& area, int image, int captionWidth, int align,
                                        BOOL reserveButton, BOOL wantArrow)
{
    CKTGridCtrl* grid = m_pWndList;
    const CSize size = grid->GetHeaderImageSize();
    if (size.cx <= 0) return 0;
    const int gap = grid->GetHeaderImageGap();
    const int box = grid->m_nBoxSize;
    // A button gets its room in any case, an arrow only if the image fits beside it.
    int reserved = 0;
    if (reserveButton)
        reserved = box;
    else if (wantArrow)
        reserved = area.Width() >= size.cx + box ? box : 0;
    // Too narrow: no image is drawn and the area is left whole for the caption.
    if (area.Width() < size.cx + reserved + gap) return 0;
    // A wrapped caption is taken to fill the rest of the cell, which leaves no free space to align
    // in.
    if (captionWidth < 0) captionWidth = area.Width() - size.cx;
    const int remaining = area.Width() - captionWidth - size.cx;
    int left = area.left + gap;
    if ((align & 1) != 0) {
        if (remaining - reserved - 1 >= 0) left += remaining - reserved - 1;
    } else if ((align & 2) != 0 && remaining - reserved >= 0) {
        // With an area from 0 to 100, an image of 16, a caption of 40, a gap of 2 and nothing
        // reserved, 44 remain, so the image starts at 2 + 22 = 24.
        left += (remaining - reserved) / 2;
    }
    const BOOL imageRight = (align & kHeaderImageRight) != 0;
    // The image goes after the caption but stays clear of the reserved room. In an area from 0 to
    // 100 with an image of 16 and a gap of 2, a caption of 40 starting at 2 puts it at 42; a
    // caption of 90 would give 92 and is held at 82.
    if (imageRight) left = std::max(left, std::min(left + captionWidth, area.right - size.cx - reserved - gap));
    const int top = area.top + (area.Height() - size.cy) / 2;
    CRect place(left, top, left + size.cx, top + size.cy);
    // The owner's image list, when set, wins over the grid's own images and is drawn unscaled.
    if (grid->m_pImagesHeader != nullptr)
        grid->m_pImagesHeader->Draw(dc, image, place.TopLeft(), ILD_NORMAL);
    else
        grid->DrawImageInRect(grid, dc, place, grid->m_imagesHeader, image, 1, 1, grid->GetHeaderImageScale());
    if (imageRight) return size.cx;
    // A left-aligned caption starts right after the image. Otherwise only the image's width is
    // taken off, because the caption is aligned again in what is left; using the shifted position
    // would move it twice.
    area.left = align == 0 ? left + size.cx : area.left + size.cx;
    return 0;
}

BOOL CKTGridColumnsInfo::HasRoomForArrow(int image, const CRect& area) const
{
    // A cell too narrow for its image and the arrow keeps the image.
    const CSize imageSize = image >= 0 ? m_pWndList->GetHeaderImageSize() : CSize(0, 0);
    return imageSize.cx <= 0 || area.Width() >= imageSize.cx + m_pWndList->m_nBoxSize;
}

// A button stands in for the plain arrow and is told whether it may show one. Whichever is drawn
// pulls area.right in, so the caption ends before it.
void CKTGridColumnsInfo::DrawHeaderButtonOrArrow(CDC* dc, const CRect& cell, CRect& area, int column,
                                                 const CRect& button, BOOL noArrow, BOOL roomForArrow, int inset,
                                                 int imageAtRight, COLORREF color)
{
    CKTGridCtrl* grid = m_pWndList;
    if (!button.IsRectEmpty()) {
        grid->DrawHeaderButton(dc, button, column, !noArrow, color);
        area.right = button.left - 1;
        return;
    }
    const int sortState = GetSortState(column);
    if (sortState == 0 || noArrow || !roomForArrow) return;
    // Measured from the cell, not the area, so the arrow sits at the cell's right edge. With a
    // right edge of 100, a box of 16 and an inset of 2 it runs from 86 to 98.
    CRect arrow = cell;
    arrow.DeflateRect(inset, inset);
    arrow.left = arrow.right - (grid->m_nBoxSize - 2 * inset);
    // No arrow is drawn where it would reach past the area's left edge or leave no room for an
    // image on the right.
    if (arrow.Width() <= 0 || arrow.left < area.left + imageAtRight) return;
    area.right = arrow.left - 1;
    // Trims the arrow at top and bottom: a height of 20 gives 2.68, cut to 2, and leaves 16.
    const int cut = static_cast<int>(arrow.Height() * 0.134);
    arrow.DeflateRect(0, cut);
    grid->DrawSortArrow(dc, arrow, sortState > 0);
}

void CKTGridColumnsInfo::DrawColumn(CDC* dc, int column, CRect& rect, int margin, int inset, BOOL printLook,
                                    BOOL noArrow, BOOL groupByLook)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    // Keeps the full cell, because rect is also the result: its right edge ends up where the
    // caption area ends.
    const CRect cell = rect;
    DrawColumnBackground(dc, column, rect, printLook, groupByLook);
    if (!IsValidColumn(column)) return;

    CRect area = rect;
    if (!groupByLook && !printLook && column == GetFirstDisplayedColumn()) DrawHeaderCheckBox(dc, area);
    // A dragged or group-by column counts as pressed and gets no header button.
    const BOOL pressed = column == grid->m_nDraggedColumn || groupByLook;
    const BOOL wantArrow = GetSortState(column) != 0 && !noArrow;
    // Must come before the image is drawn, since that moves area.left and the image's width would
    // be counted twice.
    const BOOL roomForArrow = HasRoomForArrow(GetColumnImage(column), area);
    const int imageAtRight = DrawColumnImage(dc, column, area, margin, wantArrow, pressed, groupByLook);
    if (IsColumnImageOnly(column) && !groupByLook) {
        rect.right = area.right;
        return;
    }

    const BOOL selected = grid->IsColumnSelected(column) && (grid->m_bWholeRowSel || (grid->m_bRowHeader && grid->IsAllSelected()));
    const COLORREF color = grid->GetHeaderTextColor(selected, groupByLook);
    const CRect button = pressed ? CRect() : GetColumnButtonRect(cell);
    DrawHeaderButtonOrArrow(dc, cell, area, column, button, noArrow, roomForArrow, inset, imageAtRight, color);
    // Taken off only now, because the arrow test above needs the area with the image still in it.
    area.right -= imageAtRight;
    const COLORREF previous = dc->GetTextColor();
    if (color != CKTGridColorData::kNoColor && !groupByLook) dc->SetTextColor(color);
    CRect text = area;
    text.DeflateRect(margin, 0);
    const int align = groupByLook && !m_bGroupByAlign ? 0 : GetHeaderAlign(column);
    UINT format = HeaderFormat(align);
    format |= IsColumnTextWrap(column) && !groupByLook ? DT_WORDBREAK : DT_SINGLELINE;
    // Remembers on the column whether its caption was cut short.
    m_arrColumns[column]->m_bTruncated = grid->DrawTextInRect(dc, GetColumnName(column), text, format);
    dc->SetTextColor(previous);
    // Comes last, so that the pressed look inverts the finished cell, caption and arrow included.
    // A drag image is left uninverted.
    if (!groupByLook && column == grid->m_nDraggedColumn && m_bInvertPressed && !m_bDrawingDragImage) dc->InvertRect(cell);
    rect.right = area.right;
}

// ---- a header cell from a record ----

void CKTGridCtrl::DrawHeaderItem(CDC* dc, CRect rect, CKTGridHeaderItem& item)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL isColumn = !item.bNotColumn && columns.IsValidColumn(item.nColumn);
    // With -1 the cell is drawn as belonging to no column: no sort arrow, button or selected look.
    const int column = isColumn ? item.nColumn : -1;
    const CRect cell = rect;
    if (item.bGroupByLook)
        CKTVisualManager::Current()->DrawGridGroupByItem(this, dc, rect);
    else
        DrawColumnHeaderCell(dc, rect, column);
    CRect area = rect;
    if (!item.bGroupByLook) area.left += item.nLeftOffset;
    const BOOL pressed = item.bGroupByLook || (isColumn && column == m_nDraggedColumn);
    const BOOL wantArrow = isColumn && columns.GetSortState(column) != 0 && !item.bNoSortArrow;
    const CRect button = isColumn && !item.bNoButton && !pressed ? columns.GetColumnButtonRect(cell) : CRect();
    const BOOL imageOnly = isColumn && columns.IsColumnImageOnly(column);
    const BOOL noImage = item.bNoImage || (item.bNoImageIfFixed && isColumn && !columns.IsColumnResizable(column));
    // Masking with 3 keeps just the alignment bits, so bImageOnRight alone decides the image's
    // side.
    const int align = (item.nAlign & 3) | (item.bImageOnRight ? CKTGridColumnsInfo::kHeaderImageRight : 0);
    const BOOL roomForArrow = columns.HasRoomForArrow(noImage ? -1 : item.nImage, area);
    int imageAtRight = 0;
    if (item.nImage >= 0 && !noImage) {
        int captionWidth = 0;
        if (!imageOnly)
            captionWidth = item.bMultiLine && !item.bGroupByLook
                               ? -1
                               : columns.MeasureHeaderCaption(dc, item.strText, item.nTextMargin);
        imageAtRight =
            columns.DrawHeaderImage(dc, area, item.nImage, captionWidth, align, !button.IsRectEmpty(), wantArrow);
    }
    const BOOL selected = isColumn && IsColumnSelected(column) && (m_bWholeRowSel || (m_bRowHeader && IsAllSelected()));
    const COLORREF color = GetHeaderTextColor(selected, item.bGroupByLook);
    if (isColumn)
        columns.DrawHeaderButtonOrArrow(dc, cell, area, column, button, item.bNoSortArrow, roomForArrow,
                                        item.nArrowInset, imageAtRight, color);
    area.right -= imageAtRight;
    // Cleared before the early return, so a record without a drawn caption does not keep the
    // answer of an earlier drawing.
    item.bTruncated = FALSE;
    if (item.strText.IsEmpty() || imageOnly) return;
    const COLORREF previous = dc->GetTextColor();
    if (color != CKTGridColorData::kNoColor && !item.bGroupByLook) dc->SetTextColor(color);
    DrawHeaderItemText(dc, area, item);
    dc->SetTextColor(previous);
}

void CKTGridCtrl::DrawHeaderItemText(CDC* dc, CRect rect, CKTGridHeaderItem& item)
{
    rect.DeflateRect(item.nTextMargin, 0);
    // The group-by look aligns left and stays on one line, whatever the record says.
    UINT format = HeaderFormat(item.bGroupByLook ? 0 : item.nAlign);
    format |= item.bMultiLine && !item.bGroupByLook ? DT_WORDBREAK : DT_SINGLELINE;
    item.bTruncated = DrawTextInRect(dc, item.strText, rect, format);
}

// ---- images ----

namespace {

// The owner's image list's icon size, else the strip's image size zoomed.
CSize ImageSizeOf(CImageList* list, const CKTToolBarImages& images, double scale)
{
    if (list != nullptr) {
        int cx = 0, cy = 0;
        list->GetIconSize(&cx, &cy);
        return CSize(cx, cy);
    }
    // Without images the size is zero, which makes DrawHeaderImage draw nothing and reserve
    // nothing.
    if (images.GetCount() == 0) return CSize(0, 0);
    const CSize size = images.GetImageSize();
    if (scale == 1.0) return size;
    // Rounds to the nearest pixel: 15 at a scale of 1.25 is 18.75 and becomes 19.
    return CSize(static_cast<int>(size.cx * scale + 0.5), static_cast<int>(size.cy * scale + 0.5));
}

}  // namespace

CSize CKTGridCtrl::GetHeaderImageSize() { return ImageSizeOf(m_pImagesHeader, m_imagesHeader, GetHeaderImageScale()); }

CSize CKTGridCtrl::GetItemImageSize() { return ImageSizeOf(m_pImagesItems, m_imagesItems, GetItemImageScale()); }

double CKTGridCtrl::GetHeaderImageScale()
{
    const int count = m_imagesHeader.GetCount();
    // Only a strip made up entirely of SVG images is zoomed; a single bitmap among them keeps the
    // whole strip at 1.0.
    return count > 0 && count == m_imagesHeader.GetSvgCount() ? m_dblScale : 1.0;
}

double CKTGridCtrl::GetItemImageScale()
{
    const int count = m_imagesItems.GetCount();
    return count > 0 && count == m_imagesItems.GetSvgCount() ? m_dblScale : 1.0;
}

BOOL CKTGridCtrl::DrawImageInRect(CWnd* window, CDC* dc, CRect& rect, CKTToolBarImages& images, int index,
                                  int horzAlign, int vertAlign, double scale)
{
    if (index < 0 || index >= images.GetCount()) return FALSE;
    const CSize image = images.GetImageSize();
    if (scale != 1.0) {
        const double factor = KTGetGlobalUtils().ScaleDoubleForWindow(scale, window != nullptr ? window->GetSafeHwnd() : nullptr);
        const int width = static_cast<int>(image.cx * factor + 0.5);
        const int height = static_cast<int>(image.cy * factor + 0.5);
        if (width < 2 || height < 2) return FALSE;
        // Places one axis: 0 at the low edge, 1 centred, anything else at the high edge. Centring
        // 24 between 10 and 50 gives 30 - 12 = 18, so 18 to 42.
        auto place = [](int& low, int& high, int size, int align) {
            if (align == 0) high = low + size;
            else if (align == 1) { low = (low + high) / 2 - size / 2; high = low + size; }
            else low = high - size;
        };
        place(rect.left, rect.right, width, horzAlign);
        place(rect.top, rect.bottom, height, vertAlign);
        const int mode = dc->SetStretchBltMode(HALFTONE);
        const BOOL drawn = images.DrawInRect(dc->GetSafeHdc(), rect, index, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
        // The caller's stretch mode is put back, so later drawing on this device context is not
        // affected.
        dc->SetStretchBltMode(mode);
        return drawn;
    }
    if (rect.Height() < image.cy) return FALSE;
    return images.DrawInRect(dc->GetSafeHdc(), rect, index, horzAlign, vertAlign);
}

int CKTGridCtrl::GetSortImageIndex(int column, BOOL sorted)
{
    if (!sorted) return 0;
    const int state = GetColumnsInfo().GetSortState(column);
    const int index = state > 0 ? 1 : state < 0 ? 2 : 0;
    // A strip with too few images gives -1: with two images a negative sort state asks for index
    // 2, which is not there.
    return index < m_imagesSort.GetCount() ? index : -1;
}

BOOL CKTGridCtrl::LoadSortImages()
{
    // The old images go first, so a failed load does not bring them back.
    m_imagesSort.Clear();
    m_imagesSort.SetImageSize(CSize(12, 12));
    BOOL loaded = FALSE;
    // The PNG strip needs more than 15 bits per pixel. With fewer the bitmap is used, in its own
    // colours and size.
    if (globalData.nBitsPerPixel > 15) {
        loaded = m_imagesSort.LoadById(kSortStripPng, KTGetResourceModule(), FALSE, "png");
        if (loaded) {
            const COLORREF text = GetHeaderTextColor(FALSE, FALSE);
            // Recoloured before scaling, while the pixels still have the strip's own ink; scaling
            // may blend it with its surroundings.
            if (text != CKTGridColorData::kNoColor) m_imagesSort.RecolorImages(kSortStripInk, text);
            const double scale = KTGetGlobalUtils().GetDpiScaleForWindow(GetSafeHwnd());
            if (scale != 1.0) m_imagesSort.ScaleBy(scale);
        }
    } else {
        loaded = m_imagesSort.LoadById(kSortStripBitmap, KTGetResourceModule(), FALSE, "bitmap");
    }
    if (!loaded) return FALSE;
    // Repaints just the header, and at once, so new arrows show without waiting for the next
    // paint.
    if (GetSafeHwnd() != nullptr) RedrawWindow(m_rectHeader, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CKTGridCtrl::LoadGlyphs()
{
    m_imagesGlyphs.Clear();
    m_imagesGlyphs.SetImageSize(CSize(14, 14));
    // A failed load returns before scaling, with the old glyphs already cleared.
    if (!m_imagesGlyphs.LoadById(kGlyphStrip, KTGetResourceModule(), FALSE, "png")) return;
    const double scale = KTGetGlobalUtils().GetDpiScaleForWindow(GetSafeHwnd());
    if (scale != 1.0) m_imagesGlyphs.ScaleBy(scale);
}

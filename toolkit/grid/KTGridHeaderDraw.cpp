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
constexpr COLORREF kSortStripInk = RGB(92, 92, 92);

// Header alignment bits: 1 right, 2 centred.
UINT HeaderFormat(int align)
{
    if (align == 2) return 0x8805;
    if (align == 1) return 0x8806;
    return 0x8804;
}

}  // namespace

void CKTGridColumnsInfo::DrawColumn(CDC* dc, int column, CRect& rect, int margin, int inset, BOOL printLook,
                                    BOOL noArrow, BOOL groupByLook)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const CRect cell = rect;
    if (printLook) {
        dc->MoveTo(rect.left, rect.top);
        dc->LineTo(rect.right, rect.top);
        dc->LineTo(rect.right, rect.bottom);
        dc->MoveTo(rect.left, rect.top);
        dc->LineTo(rect.left, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
    } else if (groupByLook) {
        look->DrawGridGroupByItem(grid, dc, rect);
    } else {
        grid->DrawColumnHeaderCell(dc, rect, IsValidColumn(column) ? column : -1);
    }
    if (!IsValidColumn(column)) return;

    // The header check box and the tree's extra width on the first column.
    if (!groupByLook && !printLook && column == GetFirstDisplayedColumn())
        rect.left += grid->GetGroupIndent() + grid->GetExtraLeftOffset();
    const BOOL pressed = column == grid->m_nDraggedColumn || groupByLook;
    CRect area = rect;

    const int image = GetColumnImage(column);
    const int sortState = GetSortState(column);
    const int box = grid->m_nBoxSize;
    const BOOL wantArrow = sortState != 0 && !noArrow;
    if (image >= 0 && !groupByLook) {
        const CSize size = grid->GetHeaderImageSize();
        if (size.cx > 0) {
            const int gap = grid->GetHeaderImageGap();
            const int reserved = wantArrow && area.Width() >= size.cx + box ? box : 0;
            if (area.Width() >= size.cx + reserved + gap) {
                int left = area.left + gap;
                const int align = GetHeaderAlign(column);
                int captionWidth = 0;
                if (!IsColumnImageOnly(column))
                    captionWidth = dc->GetTextExtent(GetColumnName(column)).cx + 2 * margin;
                const int remaining = area.Width() - captionWidth - size.cx;
                if (align == 2 && remaining - reserved >= 0) left += (remaining - reserved) / 2;
                if (align == 1 && remaining - reserved - 1 >= 0) left += remaining - reserved - 1;
                CRect place(left, area.top + (area.Height() - size.cy) / 2, left + size.cx,
                            area.top + (area.Height() - size.cy) / 2 + size.cy);
                if (grid->m_pImagesHeader != nullptr)
                    grid->m_pImagesHeader->Draw(dc, image, place.TopLeft(), ILD_NORMAL);
                else
                    grid->DrawImageInRect(grid, dc, place, grid->m_imagesHeader, image, 1, 1, grid->GetHeaderImageScale());
                area.left = align == 0 ? place.right : area.left + size.cx;
            }
        }
    }
    if (IsColumnImageOnly(column) && !groupByLook) return;

    const BOOL selected = grid->IsColumnSelected(column) && grid->m_bWholeRowSel;
    const COLORREF color = grid->GetHeaderTextColor(selected, FALSE);
    if (wantArrow && !pressed) {
        CRect arrow = cell;
        arrow.DeflateRect(inset, inset);
        arrow.left = std::max(arrow.left, arrow.right - (box - 2 * inset));
        if (arrow.Width() > 0 && arrow.left > area.left) {
            area.right = arrow.left - 1;
            const int cut = static_cast<int>(arrow.Height() * 0.134);
            arrow.DeflateRect(0, cut);
            grid->DrawSortArrow(dc, arrow, sortState > 0);
        }
    }
    const COLORREF previous = dc->GetTextColor();
    if (color != CKTGridColorData::kNoColor && !groupByLook) dc->SetTextColor(color);
    CRect text = area;
    text.DeflateRect(margin, 0);
    const int align = groupByLook ? 0 : GetHeaderAlign(column);
    UINT format = HeaderFormat(align);
    format |= IsColumnTextWrap(column) && !groupByLook ? DT_WORDBREAK : DT_SINGLELINE;
    const BOOL truncated = grid->DrawTextInRect(dc, GetColumnName(column), text, format);
    m_arrColumns[column]->m_bTruncated = truncated;
    dc->SetTextColor(previous);
    rect.right = area.right;
}

// ---- images ----

CSize CKTGridCtrl::GetHeaderImageSize()
{
    if (m_pImagesHeader != nullptr) {
        int cx = 0, cy = 0;
        m_pImagesHeader->GetIconSize(&cx, &cy);
        return CSize(cx, cy);
    }
    if (m_imagesHeader.GetCount() == 0) return CSize(0, 0);
    const CSize size = m_imagesHeader.GetImageSize();
    const double scale = GetHeaderImageScale();
    if (scale == 1.0) return size;
    return CSize(static_cast<int>(size.cx * scale + 0.5), static_cast<int>(size.cy * scale + 0.5));
}

CSize CKTGridCtrl::GetItemImageSize()
{
    if (m_pImagesItems != nullptr) {
        int cx = 0, cy = 0;
        m_pImagesItems->GetIconSize(&cx, &cy);
        return CSize(cx, cy);
    }
    if (m_imagesItems.GetCount() == 0) return CSize(0, 0);
    const CSize size = m_imagesItems.GetImageSize();
    const double scale = GetItemImageScale();
    if (scale == 1.0) return size;
    return CSize(static_cast<int>(size.cx * scale + 0.5), static_cast<int>(size.cy * scale + 0.5));
}

double CKTGridCtrl::GetHeaderImageScale()
{
    const int count = m_imagesHeader.GetCount();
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
        auto place = [](int& low, int& high, int size, int align) {
            if (align == 0) high = low + size;
            else if (align == 1) { low = (low + high) / 2 - size / 2; high = low + size; }
            else low = high - size;
        };
        place(rect.left, rect.right, width, horzAlign);
        place(rect.top, rect.bottom, height, vertAlign);
        const int mode = dc->SetStretchBltMode(HALFTONE);
        const BOOL drawn = images.DrawInRect(dc->GetSafeHdc(), rect, index, CKTToolBarImages::kStretch, CKTToolBarImages::kStretch);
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
    return index < m_imagesSort.GetCount() ? index : -1;
}

BOOL CKTGridCtrl::LoadSortImages()
{
    m_imagesSort.Clear();
    m_imagesSort.SetImageSize(CSize(12, 12));
    BOOL loaded = FALSE;
    if (globalData.nBitsPerPixel > 15) {
        loaded = m_imagesSort.LoadById(kSortStripPng, KTGetResourceModule(), FALSE, "png");
        if (loaded) {
            const COLORREF text = GetHeaderTextColor(FALSE, FALSE);
            if (text != CKTGridColorData::kNoColor) m_imagesSort.RecolorImages(kSortStripInk, text);
            const double scale = KTGetGlobalUtils().GetDpiScaleForWindow(GetSafeHwnd());
            if (scale != 1.0) m_imagesSort.ScaleBy(scale);
        }
    } else {
        loaded = m_imagesSort.LoadById(kSortStripBitmap, KTGetResourceModule(), FALSE, "bitmap");
    }
    if (!loaded) return FALSE;
    if (GetSafeHwnd() != nullptr) RedrawWindow(m_rectHeader, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CKTGridCtrl::LoadGlyphs()
{
    m_imagesGlyphs.Clear();
    m_imagesGlyphs.SetImageSize(CSize(14, 14));
    if (!m_imagesGlyphs.LoadById(kGlyphStrip, KTGetResourceModule(), FALSE, "png")) return;
    const double scale = KTGetGlobalUtils().GetDpiScaleForWindow(GetSafeHwnd());
    if (scale != 1.0) m_imagesGlyphs.ScaleBy(scale);
}

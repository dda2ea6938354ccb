// The panel laid out as a gallery's drop-down: menu items above (those with
// the on-top flag) and below a grid of icons that wraps before the scroll
// bar, group captions starting lines; its size query, scrolling and drawing.
#include <algorithm>

#include "platform/afxwin/CScrollBar.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/elements/KTRibbonLabel.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// The height of a gallery that nothing bounds.
constexpr int kGalleryUnbounded = 32676;
// Menu items lie this far from the grid; the base look's menu image margin.
constexpr int kGalleryGap = 4, kGalleryImageMargin = 2;
// Items of the size query: 3 pixels on each of 4 sides.
constexpr int kGalleryItemPadding = 3;

// Null gives FALSE, as dynamic_cast passes null through. The border probes in RepositionGallery
// need that when HitTest finds nothing.
BOOL IsGalleryIcon(const CKTBaseRibbonElement* element)
{
    return dynamic_cast<const CKTRibbonPaletteIcon*>(element) != nullptr;
}

BOOL IsGalleryCaption(const CKTBaseRibbonElement* element)
{
    return dynamic_cast<const CKTRibbonLabel*>(element) != nullptr;
}

BOOL IsGalleryGridItem(const CKTBaseRibbonElement* element)
{
    return IsGalleryIcon(element) || IsGalleryCaption(element);
}

// Stacks the items downwards from y, each of the height (its own when 0), the rectangle's width.
int StackGalleryItems(CDC* dc, const CKTRibbonElementArray& items, const CRect& across, int y, int height,
                      int imageColumn)
{
    for (CKTBaseRibbonElement* item : items) {
        const int h = height > 0 ? height : int(item->GetSize(dc).cy);
        item->SetRect(CRect(across.left, y, across.right, y + h));
        // A column of 0 leaves the item's own value alone, which is what the fixed-height layout
        // asks for.
        if (imageColumn > 0) item->m_nLayoutValue2 = imageColumn;
        item->UpdateAfterLayout(dc);
        y += h;
    }
    return y;
}

}  // namespace

// Lays out in passes that depend on each other: menu items are sorted into top and bottom, the top
// ones are stacked, the grid is flowed below them, and the bottom ones follow. Borders come after
// that because they probe the finished places, and the scroll bar last because its range needs the
// height of the content. With m_bFixedHeight the given rectangle is kept and the parts share it;
// without it m_rect shrinks or grows to fit the content. An all-zero rectangle or a panel without
// an owner element changes nothing.
void CKTRibbonPanel::RepositionGallery(CDC* dc, const CRect& given)
{
    if (given == CRect(0, 0, 0, 0) || m_pOwnerElement == nullptr) return;
    CWnd* host = GetHostWindow();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    const int s4 = ScaleForHost(kGalleryGap);
    // Everything is placed unscrolled below, so the position must start at 0 too, or the next
    // ScrollGallery would shift by a wrong distance.
    m_nScrollPos = 0;
    m_nMarginX = m_nMarginY = 0;
    CRect rect = given;
    // A bottom of 0 or less asks how high the gallery would like to be, so the layout runs with a
    // practically endless height.
    const BOOL measuring = rect.bottom <= 0;
    const int barWidth = globalUtils.GetSystemMetricsForWindow(window, SM_CXVSCROLL);
    int sbw = barWidth;
    if (measuring) {
        rect.bottom = rect.top + kGalleryUnbounded;
        if (!m_pOwnerElement->HasOwnPopupSize()) sbw = 0;
    }
    m_rect = rect;

    CKTRibbonElementArray top, bottom;
    for (CKTBaseRibbonElement* element : m_elements) {
        if (IsGalleryGridItem(element)) continue;
        element->OnCalcTextSize(dc);
        element->SetCompactMode(TRUE);
        // Compact mode shows an item by its small image; an item without one goes back to the full
        // form.
        if (KTIsEmptySize(element->GetImageSize(TRUE))) element->m_bCompactMode = element->m_bIntermediateMode = FALSE;
        element->SetStyle(1);
        (element->m_bExtraFlag ? top : bottom).push_back(element);
    }
    int itemHeight = 0, imageColumn = 0;
    int gridTop = rect.top, gridLimit = rect.bottom, usableRight = rect.right;
    if (!m_bFixedHeight) {
        // The bar gets room of its own to the right of the given width, so the grid can use all of
        // that width. The fixed-height branch instead takes the bar's width out of the grid.
        m_rect.right += sbw;
        m_rectGalleryTop = m_rect;
        // Top and bottom items share the tallest height and the widest image, so both strips look
        // like one menu with its texts aligned.
        for (CKTBaseRibbonElement* item : top) itemHeight = std::max(itemHeight, int(item->GetSize(dc).cy));
        for (CKTBaseRibbonElement* item : bottom) itemHeight = std::max(itemHeight, int(item->GetSize(dc).cy));
        for (CKTBaseRibbonElement* item : top) imageColumn = std::max(imageColumn, int(item->GetImageSize(TRUE).cx));
        for (CKTBaseRibbonElement* item : bottom) imageColumn = std::max(imageColumn, int(item->GetImageSize(TRUE).cx));
        // Without any image to measure, the column comes from the category's small images, or from
        // the menu image plus a margin on both sides: 16 unscaled pixels give 16 + 2 * 2 = 20. An
        // undo list keeps 0 and so has no image column.
        if ((top.empty() && bottom.empty()) || imageColumn == 0) {
            if (!m_pOwnerElement->IsUndoList())
                imageColumn = m_pParentCategory != nullptr
                                  ? int(m_pParentCategory->GetImageSize(CKTRibbonCategory::kSmallImages).cx)
                                  : ScaleForHost(int(CKTToolBar::MenuImageSize().cx)) + 2 * kGalleryImageMargin;
        }
        gridTop = StackGalleryItems(dc, top, m_rect, m_rect.top, itemHeight, imageColumn);
        m_rectGalleryTop.bottom = gridTop;
    } else {
        usableRight = rect.right - sbw;
        int sum = 0;
        // The bottom items are measured before they are placed, since their strip hangs from the
        // lower edge and its top is not known until the sum is.
        for (CKTBaseRibbonElement* item : bottom) sum += item->GetSize(dc).cy;
        m_rectGalleryBottom = CRect(rect.left, rect.bottom - sum, rect.right, rect.bottom);
        StackGalleryItems(dc, bottom, m_rectGalleryBottom, m_rectGalleryBottom.top, 0, 0);
        // The grid ends a gap above the bottom strip. With no bottom items the sum is 0 and the
        // strip has no height, but the gap is still taken off.
        gridLimit = m_rectGalleryBottom.top - s4;
        const int topEnd = StackGalleryItems(dc, top, rect, rect.top, 0, 0);
        m_rectGalleryTop = CRect(rect.left, rect.top, rect.right, topEnd);
        gridTop = top.empty() ? rect.top : topEnd + s4;
    }

    // The grid: captions start lines, icons wrap before the usable right edge.
    int x = rect.left, y = gridTop, rowHeight = 0, contentBottom = gridTop;
    BOOL first = TRUE;
    const int spacing = m_pOwnerElement->GetGroupSpacing();
    for (CKTBaseRibbonElement* element : m_elements) {
        if (IsGalleryCaption(element)) {
            // A caption closes a row that has begun. At the left edge there is no open row, and
            // adding its height would leave a hole.
            if (x > rect.left) y += rowHeight;
            rowHeight = 0;
            if (!first) y += 1;
            if (element->GetText().IsEmpty()) {
                // A caption without text has no place of its own and just adds space between
                // groups. Its empty rectangle keeps it out of drawing, scrolling and hit tests.
                element->SetRect(CRect());
                if (!first) y += spacing;
            } else {
                element->OnCalcTextSize(dc);
                const int height = element->GetSize(dc).cy;
                element->SetRect(CRect(rect.left, y, usableRight, y + height));
                contentBottom = std::max(contentBottom, y + height);
                y += height + spacing;
            }
            x = rect.left;
            first = FALSE;
        } else if (IsGalleryIcon(element)) {
            element->m_bCompactMode = FALSE;
            CSize size = element->GetSize(dc);
            if (m_pOwnerElement->HasFullWidthIcons()) size.cx = usableRight - rect.left;
            // The second test keeps an icon wider than the line from wrapping for ever to a new
            // empty row. With a usable width of 100 and icons 30 wide, three fit at 0, 30 and 60;
            // the fourth would end at 120 and starts the next row.
            if (x + size.cx > usableRight && x > rect.left) {
                x = rect.left;
                y += rowHeight;
                rowHeight = 0;
            }
            element->SetRect(CRect(CPoint(x, y), size));
            x += size.cx;
            rowHeight = std::max(rowHeight, int(size.cy));
            contentBottom = std::max(contentBottom, y + int(size.cy));
            first = FALSE;
        }
    }
    if (!m_bFixedHeight) {
        // The panel shrinks to its content but does not pass the given bottom; what lies beyond is
        // reached by scrolling.
        m_rect.bottom = std::min(contentBottom, rect.bottom);
        gridLimit = m_rect.bottom;
    }
    m_nContentWidth = m_rect.Width();
    if (bottom.empty()) {
        m_rectGalleryBottom.SetRectEmpty();
    } else if (!m_bFixedHeight) {
        // Starts with no height, a gap below the grid; stacking the items then tells where the
        // strip and with it the panel end.
        m_rectGalleryBottom = CRect(m_rect.left, m_rect.bottom + s4, m_rect.right, m_rect.bottom + s4);
        m_rectGalleryBottom.bottom = StackGalleryItems(dc, bottom, m_rectGalleryBottom, m_rectGalleryBottom.top,
                                                       itemHeight, imageColumn);
        m_rect.bottom = m_rectGalleryBottom.bottom;
    }
    // An empty rectangle is how scrolling into view and drawing recognise that there are no top
    // items. Until here the rectangle was needed as a layout area.
    if (top.empty()) m_rectGalleryTop.SetRectEmpty();

    // Each icon frames the sides that touch no other icon.
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* icon = dynamic_cast<CKTRibbonPaletteIcon*>(element);
        if (icon == nullptr || icon->GetRect().IsRectEmpty()) continue;
        const CRect& r = icon->GetRect();
        const CPoint middle = r.CenterPoint();
        // The probes reach just past each side at its middle. Of two icons spanning 0 to 30 and 30
        // to 60, the first probes x = 31 and the second x = 28, so each finds the other and
        // neither draws a border between them. Lying beside a caption or menu item still counts as
        // a free side.
        icon->m_bBorderLeft = !IsGalleryIcon(HitTest(CPoint(r.left - 2, middle.y)));
        icon->m_bBorderRight = !IsGalleryIcon(HitTest(CPoint(r.right + 1, middle.y)));
        icon->m_bBorderTop = !IsGalleryIcon(HitTest(CPoint(middle.x, r.top - 2)));
        icon->m_bBorderBottom = !IsGalleryIcon(HitTest(CPoint(middle.x, r.bottom + 1)));
    }

    if (m_pScrollBar == nullptr || m_pScrollBar->GetSafeHwnd() == nullptr) return;
    // In this case the bar's width was set to 0 above, so there is no bar to place.
    if (measuring && !m_pOwnerElement->HasOwnPopupSize()) return;
    const int barTop = top.empty() ? gridTop : m_rectGalleryTop.bottom + 1;
    const int barBottom = bottom.empty() ? m_rect.bottom : m_rectGalleryBottom.top - 1;
    m_pScrollBar->SetWindowPos(nullptr, m_rect.right - sbw, barTop, sbw, barBottom - barTop - 1,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = contentBottom - m_rectGalleryTop.Height();
    // The page is the height the grid has to show itself in, held at 0 when the strips leave it no
    // room.
    info.nPage = UINT(std::max(0, gridLimit - gridTop));
    // Matches the m_nScrollPos reset at the start of the layout.
    info.nPos = 0;
    m_pScrollBar->SetScrollInfo(&info, TRUE);
    // The bar works when the range exceeds the page: with no top items, content ending at 500 in a
    // grid from 0 to 300 gives 500 against 300. While measuring, a bar that is not needed keeps
    // its state, as the height is not final.
    if (info.nMax > int(info.nPage)) {
        m_pScrollBar->EnableScrollBar(ESB_ENABLE_BOTH);
        m_pScrollBar->EnableWindow(TRUE);
    } else if (!measuring) {
        m_pScrollBar->EnableScrollBar(ESB_DISABLE_BOTH);
    }
}

// Works out a size from the elements alone, without placing them; (-1, -1) means there is no owner
// element to ask. The width is the larger of the widest menu item and the scroll bar plus the
// wider of icon and icon area. The height adds up the menu items, the icon area and one icon row.
// With a 17 pixel bar, a 200 by 120 area, 40 by 40 icons, no group spacing and two items 90 by 22,
// that is max(90, 217) = 217 by 44 + 120 + 40 = 204.
CSize CKTRibbonPanel::GetGallerySize()
{
    if (m_pOwnerElement == nullptr) return CSize(-1, -1);
    CWnd* host = GetHostWindow();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    CKTWindowDpiState dpi(window);
    CWnd* owner = m_pOwnerElement->GetOwnerWindow();
    CKTClientDC dc(owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner : nullptr);
    CFont* old = owner != nullptr && owner->GetSafeHwnd() != nullptr ? dc.SelectObject(owner->GetFont()) : nullptr;
    const int sbw = globalUtils.GetSystemMetricsForWindow(window, SM_CXVSCROLL);
    const CSize area = m_pOwnerElement->GetIconAreaSize();
    // Room beside an item's text: with a 16 pixel menu image and no scaling, 4 * 3 + 2 * 2 + 16 =
    // 32. An undo list has no image column and does without it.
    const int itemExtra = 4 * ScaleForHost(kGalleryItemPadding) + 2 * kGalleryImageMargin +
                          ScaleForHost(int(CKTToolBar::MenuImageSize().cx));
    int maxIconW = 0, maxIconH = 0, maxItemW = 0, itemsHeight = 0;
    for (CKTBaseRibbonElement* element : m_elements) {
        element->ResetDisplayMode(FALSE);
        element->OnCalcTextSize(&dc);
        const CSize size = element->GetSize(&dc);
        // Captions are measured but do not count towards the size; the spacing between groups
        // enters through the icon height.
        if (IsGalleryCaption(element)) continue;
        if (IsGalleryIcon(element)) {
            maxIconW = std::max(maxIconW, int(size.cx));
            maxIconH = std::max(maxIconH, int(size.cy) + m_pOwnerElement->GetGroupSpacing());
            continue;
        }
        maxItemW = std::max(maxItemW, int(size.cx) + (m_pOwnerElement->IsUndoList() ? 0 : itemExtra));
        itemsHeight += size.cy;
    }
    // The old font goes back before the device context is destroyed, as a font still selected
    // there must not be deleted.
    if (old != nullptr) dc.SelectObject(old);
    return CSize(std::max(maxItemW, sbw + std::max(maxIconW, int(area.cx))), itemsHeight + area.cy + maxIconH);
}

// Moves the grid and leaves the menu items in place. An absolute delta is the new position; a
// relative one is the distance the icons move down, so the position falls by it. From position 50,
// absolute 80 moves the grid up by 30, while relative 20 moves it down by 20 to position 30.
// Neither the window nor the scroll bar is updated here; that is left to the caller.
void CKTRibbonPanel::ScrollGallery(int delta, BOOL relative)
{
    const int d = relative ? delta : m_nScrollPos - delta;
    // No movement leaves the position as it is, so nothing needs storing.
    if (d == 0) return;
    m_nScrollPos = relative ? m_nScrollPos - d : delta;
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!IsGalleryGridItem(element)) continue;
        CRect rect = element->GetRect();
        if (rect.IsRectEmpty()) continue;
        rect.OffsetRect(0, d);
        element->SetRect(rect);
    }
}

void CKTRibbonPanel::EnsureGalleryItemVisible(CKTBaseRibbonElement* element, BOOL updateScrollBar)
{
    if (!IsGalleryCaption(element)) return;
    // The band is what the two menu strips leave of the panel. Something scrolled behind a strip
    // counts as hidden although it still lies inside m_rect.
    CRect band = m_rect;
    if (!m_rectGalleryTop.IsRectEmpty()) band.top = m_rectGalleryTop.bottom;
    if (!m_rectGalleryBottom.IsRectEmpty()) band.bottom = m_rectGalleryBottom.top;
    const CKTBaseRibbonElement* firstFocusable = nullptr;
    for (CKTBaseRibbonElement* candidate : m_elements) {
        if (candidate->IsFocusable()) {
            firstFocusable = candidate;
            break;
        }
    }
    const CRect caption = element->GetRect();
    // The first focusable element goes to position 0, so that whatever stands above it shows as
    // well. Others move by the smallest distance that brings them to the nearer edge: with the
    // band starting at 30 and a top at 10, the grid moves down by 20.
    if (element == firstFocusable)
        ScrollGallery(0, FALSE);
    else if (caption.top < band.top)
        ScrollGallery(band.top - caption.top, TRUE);
    else if (caption.bottom > band.bottom)
        ScrollGallery(band.bottom - caption.bottom, TRUE);
    // Just the band is repainted, as the menu strips did not move.
    if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr) {
        host->InvalidateRect(&band, TRUE);
        host->UpdateWindow();
    }
    if (updateScrollBar && m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr)
        m_pScrollBar->SetScrollPos(m_nScrollPos, TRUE);
}

// Paints in layers: backgrounds, then the grid clipped to the panel, then the menu items, and the
// separator lines on top. The order matters because scrolled icons can reach into the strips,
// where the items have to lie above them.
void CKTRibbonPanel::DrawGallery(CDC* dc)
{
    if (dc == nullptr || m_pOwnerElement == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    CWnd* host = GetHostWindow();
    const BOOL inPlace = m_pOwnerElement->IsInPlace();
    if (inPlace) {
        look->FillBarBackground(dc, host, m_rect, m_rect);
    } else {
        if (!m_rectGalleryBottom.IsRectEmpty()) look->FillBarBackground(dc, host, m_rectGalleryBottom, m_rectGalleryBottom);
        if (!m_rectGalleryTop.IsRectEmpty() && !m_pOwnerElement->IsUndoList())
            look->FillBarBackground(dc, host, m_rectGalleryTop, m_rectGalleryTop);
    }
    const CRect bottomLine = m_rectGalleryBottom.IsRectEmpty()
                                 ? CRect()
                                 : CRect(m_rect.left, m_rectGalleryBottom.top, m_rect.right, m_rectGalleryBottom.top + 1);
    const CRect topLine = m_rectGalleryTop.IsRectEmpty()
                              ? CRect()
                              : CRect(m_rect.left, m_rectGalleryTop.bottom - 1, m_rect.right, m_rectGalleryTop.bottom);
    // The clip holds for the grid alone. Restoring the saved state below lifts it before the menu
    // items are drawn.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&m_rect);
    const BOOL barShown = m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr &&
                          (m_pScrollBar->GetStyle() & WS_VISIBLE) != 0;
    CRect barRect;
    if (barShown) {
        m_pScrollBar->GetWindowRect(&barRect);
        if (host != nullptr) host->ScreenToClient(&barRect);
    }
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!IsGalleryGridItem(element) || element->GetRect().IsRectEmpty()) continue;
        const CRect placed = element->GetRect();
        // An icon that reaches under the scroll bar is drawn with its right side cut at the bar.
        // Its full rectangle returns at once, since hit tests and later scrolling use it.
        if (barShown && IsGalleryIcon(element) && placed.right > barRect.left) {
            CRect cut = placed;
            cut.right = barRect.left;
            element->SetRect(cut);
            element->OnDraw(dc);
            element->SetRect(placed);
            continue;
        }
        element->OnDraw(dc);
    }
    dc->RestoreDC(saved);
    for (CKTBaseRibbonElement* element : m_elements) {
        if (IsGalleryGridItem(element) || element->GetRect().IsRectEmpty()) continue;
        // Menu item mode lasts for this one draw; the former value goes back afterwards.
        const BOOL menuLine = element->m_bMenuItemMode;
        element->m_bMenuItemMode = TRUE;
        element->OnDraw(dc);
        element->m_bMenuItemMode = menuLine;
    }
    // Drawn last, as the lines lie inside the strips the items have just painted.
    if (!bottomLine.IsRectEmpty()) look->DrawSeparator(dc, host, bottomLine, TRUE);
    if (!topLine.IsRectEmpty()) look->DrawSeparator(dc, host, topLine, TRUE);
}

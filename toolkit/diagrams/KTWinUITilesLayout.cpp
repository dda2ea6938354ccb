// The tile board's layout: the caption bar and its buttons, tiles in their
// groups (columns on a horizontal board, rows on a vertical one), group
// boxes, the scroll bar and an open view; scrolling and rescaling.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

// Places the board's items in absolute coordinates, then shifts those coordinates to scroll.
// RecalcLayout runs the passes in a fixed order: caption bar, tiles with their group boxes, scroll
// bar, open view and m_lstAccObjects, with later passes reading rects set by earlier ones.
// m_dblTotalSize links layout to scrolling: LayoutTiles leaves the far edge of the content in it
// and UpdateScrollBar turns that into a scroll range. Scrolling then moves the tiles and group
// captions through OnScroll without a new layout. Scale and DPI changes resize the text formats
// and hand over to ApplyMetrics.
constexpr int kLookScrollBarStyle = 4;

bool BothNonZero(const CKTSize& size)
{
    return size.cx != 0.0 && size.cy != 0.0;
}

}  // namespace

// The bar must hold the taller of the caption text and the tallest button, each with its margin.
// With a margin of 10 and an extra height of 5, text 20 high asks for 35 and a button 34 high for
// 44, so the result is 44.
double CKTWinUITiles::GetCaptionHeight(CKTGraphicsManager* gm)
{
    double height = 0.0;
    if (!m_strCaption.IsEmpty() && gm != nullptr)
        height = gm->GetTextSize(m_strCaption, m_tfCaption).cy + m_dblVertMargin + m_dblCaptionExtraHeight;
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;)
        height = std::max(height, m_lstCaptionButtons.GetNext(position)->GetSize(gm).cy + m_dblVertMargin);
    return height;
}

// A missing caption, an empty name or no graphics manager gives a zero size, and LayoutTiles then
// leaves no heading strip above the group's tiles.
CKTSize CKTWinUITiles::GetGroupCaptionSize(CKTGraphicsManager* gm, int group)
{
    const CKTWinUITilesGroupCaption* caption = FindGroupCaption(group);
    if (caption == nullptr || caption->m_strName.IsEmpty() || gm == nullptr) return CKTSize();
    return gm->GetTextSize(caption->m_strName, m_tfGroupCaption);
}

void CKTWinUITiles::LayoutCaptionBar(CKTGraphicsManager* gm, double c)
{
    m_dblCaptionButtonsLeft = 0.0;
    m_dblCaptionButtonsRight = kNoRightButtons;
    if (!(c > 0.0)) {
        m_rectCaption = CKTRect();
        for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;)
            m_lstCaptionButtons.GetNext(position)->m_rect = CKTRect();
        return;
    }
    m_rectCaption = CKTRect(m_rect.left, m_rect.right, m_rect.top, m_rect.top + c);
    const double middle = (m_rectCaption.top + m_rectCaption.bottom) / 2.0;
    double x = m_rect.left + 2.0 * m_dblHorzMargin;
    double xr = m_rect.right - 1.0;
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesCaptionButton* button = m_lstCaptionButtons.GetNext(position);
        const CKTSize size = button->GetSize(gm);
        button->m_rect = CKTRect();
        if (size.cx == 0.0 || size.cy == 0.0) continue;
        const double top = middle - size.cy / 2.0;
        if (!button->IsRightAligned()) {
            button->m_rect = CKTRect(x, x + size.cx, top, top + size.cy);
            x += size.cx + 1.0;
            m_dblCaptionButtonsLeft = x;
        } else if (!(m_dblCaptionButtonsLeft > xr - size.cx)) {
            // The button is placed only if its left edge clears the left-aligned buttons laid out
            // so far. With their run ending at 120, xr at 150 and a width of 34, the edge would be
            // 116, so the button would keep its empty rect.
            button->m_rect = CKTRect(xr - size.cx, xr, top, top + size.cy);
            xr -= size.cx + 1.0;
            m_dblCaptionButtonsRight = xr;
        }
    }
}

void CKTWinUITiles::RecalcLayout(CKTGraphicsManager* gm)
{
    m_ScrollBar.SetParentVisualObject(this);
    m_lstAccObjects.RemoveAll();
    // LayoutTiles can pass over a group that has no visible tiles, so old rects are cleared here
    // or its box would linger.
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        caption->m_rect = caption->m_rectGroup = CKTRect();
    }
    m_dblTotalSize = 0.0;
    // Tiles are about to be placed as on an unscrolled board, so the bar has to start afresh with
    // them.
    m_ScrollBar.Reset();
    const double c = GetCaptionHeight(gm);
    LayoutCaptionBar(gm, c);
    const double hm = m_dblHorzMargin, vm = m_dblVertMargin;
    m_rectTiles = CKTRect(m_rect.left + 2.0 * hm, m_rect.right - 2.0 * hm, m_rect.top + c + vm, m_rect.bottom - vm);
    if (!m_lstTiles.IsEmpty()) LayoutTiles(gm);
    // Zero means that no visible tile was placed, so there is nothing to scroll.
    if (m_dblTotalSize != 0.0) {
        m_ScrollBar.SetTotal(m_dblTotalSize);
        // One step is one square along the flow. OnGestureEventPan refuses to pan while the step
        // is zero.
        m_ScrollBar.SetStep(m_bIsHorizontalLayout ? m_sizeSquare.cx : m_sizeSquare.cy);
        UpdateScrollBar(gm);
    }
    if (m_pWndView != nullptr && m_pWndView->GetSafeHwnd() != nullptr) {
        // The edges are truncated and the size is taken between them, so an area from 10.6 to
        // 100.4 gives left 10 and width 90.
        const int left = static_cast<int>(m_rectTiles.left), top = static_cast<int>(m_rectTiles.top);
        m_pWndView->SetWindowPos(nullptr, left, top, static_cast<int>(m_rectTiles.right) - left,
                                 static_cast<int>(m_rectTiles.bottom) - top, SWP_NOZORDER | SWP_NOACTIVATE);
        m_pWndView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    RebuildAccObjects();
}

// Walks the visible tiles once with a cursor at x, y. Tiles of one group must be adjacent in
// m_lstTilesOrdered, since each change of m_nGroup opens a new block with its own caption and box.
// On a horizontal board a column is two squares wide and fills downward before the next one
// starts; on a vertical board rows fill to the right edge and wrap.
void CKTWinUITiles::LayoutTiles(CKTGraphicsManager* gm)
{
    const BOOL horizontal = m_bIsHorizontalLayout;
    const double hm = m_dblHorzMargin, vm = m_dblVertMargin;
    const CKTRect& area = m_rectTiles;
    const CKTSize square = m_sizeSquare;

    CKTWinUITilesGroupCaption* const cap0 = FindGroupCaption(0);
    CKTWinUITilesGroupCaption* caption = cap0;
    CKTSize captionSize = GetGroupCaptionSize(gm, 0);
    // Captures by reference, so it answers for whichever group captionSize currently describes.
    const auto captionGap = [&]() { return BothNonZero(captionSize) ? vm : 0.0; };
    double x = area.left, y = area.top + captionSize.cy + captionGap();
    double columnStart = area.left, rowStart = y;
    double gl = area.left, gt = area.top, gr = area.left, gb = area.top;
    int group = 0;
    if (caption != nullptr) caption->m_rect = CKTRect(area.left, area.left, area.top, area.top + captionSize.cy);
    BOOL noGroupZero = TRUE;
    // With squares 120 high, an area 250 high, a caption of 20 and vm of 10, 240 exceeds 220: two
    // rows do not fit, and the tiles run on in one row. Group 0's caption size decides this for
    // the whole board.
    const BOOL singleRow = horizontal && 2.0 * square.cy > area.Height() - captionSize.cy - vm;

    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        if (!tile->m_bIsVisible) {
            // Hidden tiles take no room and are skipped before the group test, so they cannot open
            // a group.
            tile->m_rect = CKTRect();
            continue;
        }
        if (tile->m_nGroup == 0) noGroupZero = FALSE;
        const CKTSize size = tile->GetSize();
        if (tile->m_nGroup != group) {
            // The finished group's box is stored before caption moves on. The last group has no
            // successor and is closed after the loop.
            if (caption != nullptr) caption->m_rectGroup = CKTRect(gl, gr, gt, gb);
            group = tile->m_nGroup;
            caption = FindGroupCaption(group);
            captionSize = GetGroupCaptionSize(gm, group);
            if (horizontal) {
                // The total already includes the last tile's margin: with hm of 10 and a total of
                // 170 the next group starts at 210, 50 past the drawn edge at 160. While the total
                // is zero no tile has been placed, and the group starts without a gap.
                if (m_dblTotalSize != 0.0) columnStart = m_dblTotalSize + 4.0 * hm;
                x = columnStart;
                gl = gr = columnStart;
                gt = gb = area.top;
                if (caption != nullptr)
                    caption->m_rect = CKTRect(columnStart, columnStart, area.top, area.top + captionSize.cy);
                y = area.top + captionSize.cy + captionGap();
            } else {
                if (m_dblTotalSize != 0.0) rowStart = m_dblTotalSize + 2.0 * vm;
                x = area.left;
                gl = gr = area.left;
                gt = gb = rowStart;
                if (caption != nullptr)
                    caption->m_rect = CKTRect(area.left, area.left + captionSize.cx, rowStart, rowStart + captionSize.cy);
                y = rowStart + captionSize.cy + captionGap();
                rowStart = y;
            }
        }
        if (horizontal) {
            // A wide tile takes the full column width, so a half-filled row is left as it is and
            // the tile goes below it.
            if (tile->IsWide() && x > columnStart && !singleRow) {
                y += square.cy;
                x = columnStart;
            }
            // With tiles starting at 80, a height of 120 and the area ending at 330, rows at 80
            // and 200 fit; a third would reach 440, so it opens a new column under the caption.
            if (!singleRow && y + size.cy > area.bottom) {
                x += 2.0 * square.cx;
                columnStart = x;
                y = area.top + captionSize.cy + captionGap();
            }
        } else if (x + size.cx > area.right && x > area.left) {
            // The test on x keeps a tile wider than the area at the head of its row instead of
            // leaving an empty row above it.
            x = area.left;
            y += size.cy;
        }
        const CKTRect old = tile->m_rect;
        CKTRect rect(x, x + size.cx, y, y + size.cy);
        // Taken before the margins come off, because UpdateScrollBar adds the same margin to the
        // area's edge when it compares the two.
        m_dblTotalSize = std::max(m_dblTotalSize, horizontal ? rect.right : rect.bottom);
        rect.right -= hm;
        rect.bottom -= vm;
        tile->m_rect = rect;
        if (caption != nullptr) caption->m_rect.right = std::max(caption->m_rect.right, rect.right);
        // A wide tile or the second small one completes the row. A first small tile only moves x
        // on, leaving the place beside it open.
        if (horizontal && !singleRow && (tile->IsWide() || x > columnStart)) {
            x = columnStart;
            y += size.cy;
        } else {
            x += size.cx;
        }
        if (!(old == rect)) tile->OnChangeRect(old);
        gr = std::max(gr, rect.right);
        gb = std::max(gb, rect.bottom);
    }
    // Group 0's caption was given a rect before the loop. With no visible tile in that group it
    // would stand over nothing, so it is cleared.
    if (noGroupZero && cap0 != nullptr) cap0->m_rect = CKTRect();
    if (caption != nullptr) caption->m_rectGroup = CKTRect(gl, gr, gt, gb);
}

void CKTWinUITiles::RebuildAccObjects()
{
    m_lstAccObjects.RemoveAll();
    const auto add = [this](CKTWinUIBaseObject* item) {
        // AddHead reverses the order, so tiles come before group captions and captions before
        // buttons. The list holds the items themselves, so it needs no rebuild when scrolling
        // moves their rects.
        if (item->m_bIsVisible && !item->m_rect.IsEmpty()) m_lstAccObjects.AddHead(item);
    };
    for (POSITION position = m_lstCaptionButtons.GetHeadPosition(); position != nullptr;)
        add(m_lstCaptionButtons.GetNext(position));
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;)
        add(m_lstGroupCaptions.GetNext(position));
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;)
        add(m_lstTilesOrdered.GetNext(position));
}

void CKTWinUITiles::UpdateScrollBar(CKTGraphicsManager* gm)
{
    m_ScrollBar.SetHorizontal(m_bIsHorizontalLayout);
    // The content is measured from the tiles area along the flow: the bar is
    // shown only when the last tile ends beyond the area, and its longest
    // offset brings that end to the area's end.
    const double visibleEnd = m_bIsHorizontalLayout ? m_rectTiles.right + m_dblHorzMargin
                                                    : m_rectTiles.bottom + m_dblVertMargin;
    if (!(m_dblTotalSize > visibleEnd)) {
        // The empty rect marks the bar as hidden: OnMouseWheel and OnGestureEventPan test its area
        // and decline.
        m_ScrollBar.SetRect(CKTRect());
        return;
    }
    CKTRect bar = m_rect;
    if (gm != nullptr && gm->GetBackEndType() != kGdiBackEnd && m_ScrollBar.GetStyle() == kLookScrollBarStyle)
        bar.Inflate(0.5, 0.5);
    const HWND host = GetOwnerHwnd();
    if (m_bIsHorizontalLayout) {
        bar.top = bar.bottom - globalUtils.GetSystemMetricsForWindow(host, SM_CYHSCROLL);
    } else {
        bar.top += GetCaptionHeight(gm);
        bar.left = bar.right - globalUtils.GetSystemMetricsForWindow(host, SM_CXVSCROLL);
    }
    m_ScrollBar.SetRect(bar);
    const CKTRect& track = m_ScrollBar.GetTrackRect();
    const double trackLength = m_bIsHorizontalLayout ? track.Width() : track.Height();
    // The longest offset is the total less the track length, so the overflow is added to the
    // track. With a track of 300, content ending at 900 and a visible end of 700, the total is 500
    // and the longest offset 200.
    m_ScrollBar.SetTotal(trackLength + m_dblTotalSize - visibleEnd);
    m_ScrollBar.RecalcThumb();
}

// ---- visibility and scrolling ----

BOOL CKTWinUITiles::IsObjectFullyVisible(const CKTWinUIBaseObject* item) const
{
    if (item == nullptr || item->m_rect.IsEmpty()) return FALSE;
    const CKTRect& r = item->m_rect;
    const double start = m_bIsHorizontalLayout ? r.left : r.top;
    const double end = m_bIsHorizontalLayout ? r.right : r.bottom;
    const double areaStart = m_bIsHorizontalLayout ? m_rectTiles.left : m_rectTiles.top;
    const double areaEnd = m_bIsHorizontalLayout ? m_rectTiles.right : m_rectTiles.bottom;
    if (start < areaStart) return FALSE;
    // An item longer than the area can never fit, so it counts as visible once its start is
    // inside. In an area from 0 to 400, an item 500 long passes at 100 and fails at -10.
    if (end - start <= areaEnd - areaStart) return end <= areaEnd;
    return start <= areaEnd;
}

void CKTWinUITiles::EnsureVisible(CKTWinUIBaseObject* item)
{
    const HWND host = GetOwnerHwnd();
    // Returning before the lock is taken keeps each lock paired with the release at the end.
    if (item == nullptr || IsObjectFullyVisible(item) || host == nullptr) return;
    ::LockWindowUpdate(host);
    SetDirty(TRUE, TRUE);
    // Step toward the item, backward when it lies before the view, and stop
    // once it is visible, when the scroll bar goes no further, or when a step
    // would carry the item's start out of view again (an item longer than the
    // view is shown from its start).
    const auto startOf = [&] { return m_bIsHorizontalLayout ? item->m_rect.left : item->m_rect.top; };
    const double areaStart = m_bIsHorizontalLayout ? m_rectTiles.left : m_rectTiles.top;
    const BOOL forward = startOf() >= areaStart;
    // Differs from the offsets OnGestureEventPan can set, which stop at 0, so the first pass is
    // not mistaken for a bar that has stopped moving.
    double previous = -1.0;
    while (!IsObjectFullyVisible(item) && m_ScrollBar.GetOffset() != previous) {
        previous = m_ScrollBar.GetOffset();
        m_ScrollBar.ScrollStep(forward);
        if (forward && startOf() < areaStart) {
            m_ScrollBar.ScrollStep(FALSE);
            break;
        }
    }
    ::LockWindowUpdate(nullptr);
    Redraw();
}

void CKTWinUITiles::ScrollLine(BOOL forward)
{
    m_ScrollBar.ScrollStep(forward);
}

void CKTWinUITiles::OnScroll(CKTVisualScrollBar*, double delta)
{
    if (delta == 0.0) return;
    // A growing offset moves the content back toward the start: a delta of 50 takes a tile from
    // 300 to 250. m_dblTotalSize is not shifted and keeps its unscrolled value.
    const double dx = m_bIsHorizontalLayout ? -delta : 0.0, dy = m_bIsHorizontalLayout ? 0.0 : -delta;
    for (POSITION position = m_lstTilesOrdered.GetHeadPosition(); position != nullptr;) {
        CKTWinUITile* tile = m_lstTilesOrdered.GetNext(position);
        if (tile->m_bIsVisible && !tile->m_rect.IsEmpty()) tile->m_rect.Offset(dx, dy);
    }
    for (POSITION position = m_lstGroupCaptions.GetHeadPosition(); position != nullptr;) {
        CKTWinUITilesGroupCaption* caption = m_lstGroupCaptions.GetNext(position);
        caption->m_rect.Offset(dx, dy);
        caption->m_rectGroup.Offset(dx, dy);
    }
    Redraw();
}

BOOL CKTWinUITiles::OnMouseWheel(const CKTPoint&, short delta)
{
    if (!KTVisualHasArea(m_ScrollBar.GetRect())) return FALSE;
    // A turn smaller than a notch still counts as one, and a remainder is dropped: with a notch of
    // 120, 30 gives one step and 200 also one. A negative delta scrolls forward.
    const int notches = std::max(std::abs(static_cast<int>(delta)), CKTGlobalUtils::kWheelNotch) /
                        CKTGlobalUtils::kWheelNotch;
    for (int i = 0; i < notches; ++i) ScrollLine(delta < 0);
    return TRUE;
}

BOOL CKTWinUITiles::GetGestureConfig(CKTGestureConfig& config)
{
    config.EnablePan(TRUE, CKTGestureConfig::kAllPanBits);
    return TRUE;
}

BOOL CKTWinUITiles::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan)
{
    if (!KTVisualHasArea(m_ScrollBar.GetRect()) || m_ScrollBar.GetStep() == 0.0) return FALSE;
    if (m_ScrollBar.OnGestureEventPan(from, to)) return TRUE;
    const double position = m_ScrollBar.GetOffset();
    const double moved = m_bIsHorizontalLayout ? to.x - from.x : to.y - from.y;
    const double view = m_bIsHorizontalLayout ? m_ScrollBar.GetTrackRect().Width() : m_ScrollBar.GetTrackRect().Height();
    const double maximum = m_ScrollBar.GetTotal() - view;
    // The content follows the finger, so the offset moves against it. From offset 100 with a
    // maximum of 200, a move of -120 asks for 220; the target is clamped to 200 and over becomes
    // -20. Past the start, over is positive.
    double target = position - moved, over = 0.0;
    if (target < 0.0) {
        over = -target;
        target = 0.0;
    } else if (target > maximum) {
        over = maximum - target;
        target = maximum;
    }
    // Overshoot is reported only when the offset cannot move at all; a pan that just reaches the
    // end scrolls there and drops the rest.
    if (target != position) {
        m_ScrollBar.SetOffset(target);
        m_ScrollBar.RecalcThumb();
        // Offset, thumb and item rects are brought into step here, with the new offset less the
        // old one as the delta.
        OnScroll(&m_ScrollBar, target - position);
    } else if (over != 0.0) {
        (m_bIsHorizontalLayout ? overPan.cx : overPan.cy) = over;
    }
    return TRUE;
}

void CKTWinUITiles::OnClickAndHoldEvent(UINT, const CKTPoint& point)
{
    // A point outside the next button counts as backward.
    ScrollLine(m_ScrollBar.GetNextButtonRect().PtInRect(point));
}

// ---- scaling ----

void CKTWinUITiles::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    for (CKTTextFormat* format : {&m_tfName, &m_tfText, &m_tfHeader, &m_tfBadge})
        format->ApplyScale(m_sizeScaleRatio.cy, TRUE);
    ApplyMetrics();
}

void CKTWinUITiles::OnDpiChanged(UINT dpi)
{
    // Read before the base call, which is handed the new value. Without a positive old DPI there
    // is no ratio to form, and the division below would not be valid.
    const int old = m_nDPI;
    CKTBaseVisualObject::OnDpiChanged(dpi);
    if (old <= 0) return;
    const double ratio = static_cast<double>(dpi) / old;
    for (CKTTextFormat* format :
         {&m_tfCaption, &m_tfGroupCaption, &m_tfCaptionButton, &m_tfHeader, &m_tfName, &m_tfBadge, &m_tfText})
        format->ApplyScale(ratio, FALSE);
    // Ratios are relative to the previous DPI and so multiply up: 96 to 144 gives 1.5, then 144 to
    // 192 gives 1.333, together 2.
    m_dblDpiFactor *= ratio;
    ApplyMetrics();
}

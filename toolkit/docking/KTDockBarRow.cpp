/*
 * Lays out the bars docked in one row: places them along it, pushes and shrinks them to fit, and
 * reorders them during a drag. Positions are read back from the bars' windows in dock bar client
 * coordinates, so a shift made in one step is the input of the next. The bar list has to stay in
 * screen order, because neighbours are found by index. Adding, dragging and stretching lead to
 * AdjustLayout, which clears overlaps, pulls the bars inside the row and then shortens them if
 * they are too long together. The recorded docked rectangles give the starts and lengths that bars
 * return to when there is room. Changes of the row's thickness or visibility go through the dock
 * bar, which stacks the rows.
 */
#include "toolkit/docking/KTDockBarRow.h"

#include <algorithm>

#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"

namespace {

// Length reported for a hidden row, next to a thickness of 0.
constexpr int kHiddenRowExtent = 32767;
constexpr int kStretchAll = 65535;
// With SWP_NOSIZE the zero width and height passed alongside are ignored, so a move leaves a bar's
// size alone.
constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE;

}  // namespace

// The alignment is read from the dock bar once, here, so the dock bar must not be null and must
// already have its alignment.
CKTDockBarRow::CKTDockBarRow(CKTDockBar* dockBar, int offset, int thickness)
    : m_nThickness(thickness), m_nOffset(offset), m_dwAlignment(dockBar->GetCurrentAlignment()),
      m_pParentDockBar(dockBar)
{
}

// ---- Geometry helpers ------------------------------------------------------------------------

BOOL CKTDockBarRow::IsHorizontal() const { return (m_dwAlignment & 0xA000) != 0; }

// Tests the bar's own WS_VISIBLE style, not IsWindowVisible, so a shown bar still counts while the
// frame around it is hidden. With m_bCountHidden set, hidden bars take part in the layout too.
bool CKTDockBarRow::Counts(const CKTControlBar* bar) const
{
    return m_bCountHidden || (bar->GetStyle() & WS_VISIBLE) != 0;
}

// Answers a copy in row order. Callers may change m_bars while they hold it, but an index into the
// copy is not an index into m_bars when hidden bars were left out.
std::vector<CKTControlBar*> CKTDockBarRow::Counted() const
{
    std::vector<CKTControlBar*> out;
    for (CKTControlBar* bar : m_bars)
        if (Counts(bar)) out.push_back(bar);
    return out;
}

// In client coordinates of the dock bar, the system SetWindowPos expects for its child windows.
CRect CKTDockBarRow::BarRect(const CKTControlBar* bar) const
{
    CRect rect;
    bar->GetWindowRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
    return rect;
}

int CKTDockBarRow::Start(const CRect& rect) const { return IsHorizontal() ? rect.left : rect.top; }
int CKTDockBarRow::End(const CRect& rect) const { return IsHorizontal() ? rect.right : rect.bottom; }

int CKTDockBarRow::RowLength() const
{
    CRect band;
    GetRowBand(band);
    return IsHorizontal() ? band.Width() : band.Height();
}

// Screen coordinates: the dock bar's window cut down to this row. With the dock bar's top at 100,
// an offset of 26 and a thickness of 24, a horizontal row spans 126 to 150.
void CKTDockBarRow::GetWindowRect(CRect& rect) const
{
    m_pParentDockBar->GetWindowRect(rect);
    if (IsHorizontal()) {
        rect.top += m_nOffset;
        rect.bottom = rect.top + m_nThickness;
    } else {
        rect.left += m_nOffset;
        rect.right = rect.left + m_nThickness;
    }
}

// Client coordinates along the row, but with the row's offset taken out across it, so callers
// should use only the start, end and length.
void CKTDockBarRow::GetRowBand(CRect& rect) const
{
    // A non-empty layout rectangle decides the length even when the dock bar's window still has
    // another size; the window is measured only without one.
    const CRect planned = m_pParentDockBar->LayoutRect();
    if (!planned.IsRectEmpty()) {
        rect = IsHorizontal() ? CRect(0, 0, planned.Width(), m_nThickness) : CRect(0, 0, m_nThickness, planned.Height());
        return;
    }
    GetWindowRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
    if (IsHorizontal())
        rect.OffsetRect(0, -m_nOffset);
    else
        rect.OffsetRect(-m_nOffset, 0);
}

// Puts the bar at an absolute start and also snaps it across to the row's offset. A bar already
// there is left alone, which saves a needless window move.
void CKTDockBarRow::PlaceAlong(CKTControlBar* bar, int start)
{
    const CRect rect = BarRect(bar);
    const int x = IsHorizontal() ? start : m_nOffset;
    const int y = IsHorizontal() ? m_nOffset : start;
    if (rect.left != x || rect.top != y) bar->SetWindowPos(nullptr, x, y, 0, 0, kMoveFlags);
}

// Relative move along the row; the position across it is kept. The amount is a distance and the
// flag gives the direction.
void CKTDockBarRow::ShiftBar(CKTControlBar* bar, int amount, BOOL forward)
{
    if (amount == 0) return;
    const CRect rect = BarRect(bar);
    const int delta = forward ? amount : -amount;
    bar->SetWindowPos(nullptr, rect.left + (IsHorizontal() ? delta : 0), rect.top + (IsHorizontal() ? 0 : delta), 0, 0,
                      kMoveFlags);
}

// Moves the bar at the index by the full amount and its neighbours that way only by what the gaps
// do not absorb. With an amount of 10 and a gap of 4, the next bar moves 6; the walk ends at the
// first gap that takes up the rest.
void CKTDockBarRow::ShiftBarsFrom(const std::vector<CKTControlBar*>& bars, size_t index, int amount, BOOL forward)
{
    const int step = forward ? 1 : -1;
    for (int i = static_cast<int>(index); amount > 0 && i >= 0 && i < static_cast<int>(bars.size()); i += step) {
        if (i != static_cast<int>(index)) {
            const CRect previous = BarRect(bars[i - step]);
            const CRect current = BarRect(bars[i]);
            const int gap = forward ? Start(current) - End(previous) : Start(previous) - End(current);
            // The previous bar has already moved; what the gap absorbs is left.
            amount = std::max(0, -gap);
            if (amount == 0) break;
        }
        ShiftBar(bars[i], amount, forward);
    }
}

// The bar at the starting index stays put; those on one side of it are pushed clear, and gaps are
// not closed. Forward from 0..50, a bar at 40..90 goes to 50..100, which then pushes one at
// 95..120 to 100..125. Nothing here stops at the row's end, so callers clamp afterwards through
// AdjustLayout.
void CKTDockBarRow::ResolveOverlaps(const std::vector<CKTControlBar*>& bars, size_t from, BOOL forward)
{
    const int step = forward ? 1 : -1;
    for (int i = static_cast<int>(from) + step; i >= 0 && i < static_cast<int>(bars.size()); i += step) {
        const CRect earlier = BarRect(bars[i - step]);
        const CRect next = BarRect(bars[i]);
        const int overlap = forward ? End(earlier) - Start(next) : End(next) - Start(earlier);
        if (overlap > 0) ShiftBar(bars[i], overlap, forward);
    }
}

// ---- Queries ---------------------------------------------------------------------------------

int CKTDockBarRow::GetVisibleBarCount() const { return static_cast<int>(Counted().size()); }

BOOL CKTDockBarRow::HoldsBar(const CKTControlBar* bar) const
{
    return std::find(m_bars.begin(), m_bars.end(), bar) != m_bars.end();
}

// Drops the pointer only, without calling the bar. Unlike RemoveControlBar it does no layout and
// keeps the row even when it becomes empty.
void CKTDockBarRow::ForgetBar(const CKTBaseControlBar* bar)
{
    m_bars.erase(std::remove_if(m_bars.begin(), m_bars.end(),
                                [bar](CKTControlBar* listed) { return listed == bar; }),
                 m_bars.end());
}

// Row length less the bars' lengths, wherever the gaps lie. It goes negative when the bars do not
// fit: 500 less 200 and 350 gives -50, and AdjustLayout takes that as the length to shed.
int CKTDockBarRow::GetAvailableLength(BOOL useVirtualRects) const
{
    int length = RowLength();
    for (CKTControlBar* bar : Counted()) length -= Extent(useVirtualRects ? bar->DockedRect() : BarRect(bar));
    return length;
}

// Screen coordinates. The result has the free length but begins at the row's start, whatever
// stands there, and becomes empty rather than inverted when the bars overfill the row.
void CKTDockBarRow::GetAvailableRect(CRect& rect) const
{
    GetWindowRect(rect);
    int taken = 0;
    for (CKTControlBar* bar : Counted()) taken += Extent(BarRect(bar));
    if (IsHorizontal()) rect.right = std::max(rect.left, rect.right - taken);
    else rect.bottom = std::max(rect.top, rect.bottom - taken);
}

// One bar that refuses siblings is enough, even a hidden one. An empty row is not exclusive.
BOOL CKTDockBarRow::IsExclusiveRow() const
{
    return std::any_of(m_bars.begin(), m_bars.end(), [](CKTControlBar* bar) { return !bar->DoesAllowSiblingBars(); });
}

// Includes the extra thickness, except that 0 is answered when no bar was considered, so callers
// can tell that case apart.
int CKTDockBarRow::GetMaxBarThickness(BOOL visibleOnly) const
{
    int thickest = 0;
    bool any = false;
    for (CKTControlBar* bar : m_bars) {
        if (visibleOnly && !Counts(bar)) continue;
        const CRect rect = BarRect(bar);
        thickest = std::max(thickest, IsHorizontal() ? rect.Height() : rect.Width());
        any = true;
    }
    return any ? thickest + m_nExtraThickness : 0;
}

CKTControlBar* CKTDockBarRow::GetFirstVisibleBar(BOOL first) const
{
    const auto bars = Counted();
    if (bars.empty()) return nullptr;
    return first ? bars.front() : bars.back();
}

// Lengths add up along the row and the thickest bar decides across it. The row's own alignment
// chooses the axes; the horizontal argument is only handed on to the bars. Horizontal bars of
// 100x24 and 60x30 with an extra thickness of 4 give 160x34.
CSize CKTDockBarRow::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (!m_bVisible) return IsHorizontal() ? CSize(kHiddenRowExtent, 0) : CSize(0, kHiddenRowExtent);
    CSize size(0, 0);
    for (CKTControlBar* bar : Counted()) {
        const CSize own = bar->CalcFixedLayout(stretch, horizontal);
        if (IsHorizontal()) {
            size.cx += own.cx;
            size.cy = std::max(size.cy, own.cy);
        } else {
            size.cx = std::max(size.cx, own.cx);
            size.cy += own.cy;
        }
    }
    // A reference into size, so the extra thickness lands in the right member. A row without
    // thickness stays at 0 and gets no extra.
    LONG& thickness = IsHorizontal() ? size.cy : size.cx;
    if (thickness > 0) thickness += m_nExtraThickness;
    return size;
}

// ---- Adding and removing ----------------------------------------------------------------------

void CKTDockBarRow::AddControlBar(CKTControlBar* bar, int, LPCRECT rect, BOOL atEnd)
{
    CRect band;
    GetRowBand(band);
    int along = 0;
    int across = m_nOffset + (m_nFarSide == 1 ? m_nExtraThickness : 0);
    // Without a target the bar goes after the last listed bar plus a margin, or to the row's
    // start. A given rectangle is in screen coordinates and is converted first.
    if (rect == nullptr || ::IsRectEmpty(rect)) {
        if (atEnd && !m_bars.empty()) {
            const int end = End(BarRect(m_bars.back()));
            if (end > 0) along = end + KTDocking::AutoHideMargin();
        }
        along += Start(band);
    } else {
        CRect target(*rect);
        m_pParentDockBar->ScreenToClient(target);
        along = Start(target) - Start(band);
        across = m_nOffset;
    }
    const CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    const int x = IsHorizontal() ? along : across;
    const int y = IsHorizontal() ? across : along;
    // The window must be in place before InsertBar, which reads its corner to find the bar's
    // position in the list.
    bar->SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InsertBar(bar);
    // Recorded after InsertBar has resolved overlaps, so the settled place becomes the bar's home
    // and not the requested one.
    bar->RecordDockedRect();
}

// Takes over a bar at its current size and does not touch the row it came from. Method 1 starts
// the bar at the cursor; otherwise it keeps its position along the row.
void CKTDockBarRow::AddControlBarFromRow(CKTControlBar* bar, int method)
{
    const CRect rect = BarRect(bar);
    int along = Start(rect);
    if (method == 1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        m_pParentDockBar->ScreenToClient(&cursor);
        along = (IsHorizontal() ? cursor.x : cursor.y);
    }
    const int x = IsHorizontal() ? along : m_nOffset;
    const int y = IsHorizontal() ? m_nOffset : along;
    bar->SetWindowPos(nullptr, x, y, 0, 0, kMoveFlags);
    InsertBar(bar);
    bar->RecordDockedRect();
}

void CKTDockBarRow::InsertBar(CKTControlBar* bar)
{
    CRect window;
    bar->GetWindowRect(window);
    // The new bar goes before the first bar that reports this corner as lying before it, or at the
    // end if none does. This keeps list order equal to screen order.
    auto place = std::find_if(m_bars.begin(), m_bars.end(),
                              [&](CKTControlBar* other) { return other->IsPointBeforeBar(window.TopLeft(), TRUE); });
    m_bars.insert(place, bar);
    UpdateVisibility(TRUE);
    const int thickness = IsHorizontal() ? window.Height() : window.Width();
    // Here the row only grows; RemoveControlBar is where it shrinks again. The test uses the bare
    // bar thickness, while the requested size includes the extra.
    if (m_nThickness < thickness) m_pParentDockBar->ResizeRow(this, thickness + m_nExtraThickness, TRUE);
    bar->SetDockBarRow(this);
    AdjustLayout(bar);
}

void CKTDockBarRow::RemoveControlBar(CKTControlBar* bar)
{
    auto found = std::find(m_bars.begin(), m_bars.end(), bar);
    if (found == m_bars.end()) return;
    bar->StretchBar(kStretchAll);
    m_bars.erase(found);
    bar->SetDockBarRow(nullptr);
    // The last bar takes the row with it. No member may be touched after RemoveRow, and a caller
    // must not use the row again unless it knows that other bars remain.
    if (m_bars.empty()) {
        m_pParentDockBar->RemoveRow(this);  // deletes this row
        return;
    }
    // The remaining bars first return to their recorded lengths, then share what the removed bar
    // left free.
    UpdateVirtualRects(TRUE, bar);
    StretchBars();
    UpdateVisibility(FALSE);
    // Hidden bars are measured too, so the row stays thick enough for them to be shown again.
    const int thickest = GetMaxBarThickness(FALSE);
    if (thickest > 0 && thickest < m_nThickness) m_pParentDockBar->ResizeRow(this, thickest, TRUE);
}

// Exchanges the pointer in place. No window is moved, no row link is set and no layout runs, so
// these are left to the caller.
BOOL CKTDockBarRow::ReplaceControlBar(CKTControlBar* oldBar, CKTControlBar* newBar)
{
    auto found = std::find(m_bars.begin(), m_bars.end(), oldBar);
    if (found == m_bars.end()) return FALSE;
    *found = newBar;
    return TRUE;
}

// ---- Thickness and place ------------------------------------------------------------------------

int CKTDockBarRow::Resize(int delta)
{
    // The thickness changes before the bars are told, so a bar that asks the row during
    // OnAfterDock sees the new value.
    m_nThickness += delta;
    for (CKTControlBar* bar : m_bars) bar->OnAfterDock(m_pParentDockBar, nullptr, 0);
    return delta;
}

void CKTDockBarRow::Move(int delta)
{
    // Hidden bars move along as well, so they are still in the row when shown later.
    for (CKTControlBar* bar : m_bars) bar->ShiftInRow(m_dwAlignment, delta);
    m_nOffset += delta;
}

// ---- Layout ---------------------------------------------------------------------------------

void CKTDockBarRow::StretchBars()
{
    if (m_bars.empty()) return;
    // Free length is offered in row order and each bar's answer is deducted: of 100 free, a first
    // bar taking 60 leaves 40 for the second. A shortage is left to AdjustLayout.
    int free = GetAvailableLength(FALSE);
    for (CKTControlBar* bar : Counted()) {
        if (free <= 0) break;
        free -= bar->StretchBar(free);
    }
    AdjustLayout(nullptr);
}

// The given bar is the anchor whose place is respected while its neighbours give way. With null or
// a bar that does not count, overlaps are cleared from the first bar onwards.
void CKTDockBarRow::AdjustLayout(CKTControlBar* bar)
{
    const auto bars = Counted();
    CRect band;
    GetRowBand(band);
    if (bars.empty() || band.IsRectEmpty()) return;
    const int available = GetAvailableLength(FALSE);
    const int rowStart = Start(band);
    const int rowEnd = End(band);
    // A lone bar that is too long is shortened by the overflow and put at the row's start; there
    // are no neighbours to settle.
    if (bars.size() == 1 && available < 0) {
        bars.front()->StretchBar(available);
        PlaceAlong(bars.front(), rowStart);
        return;
    }
    auto at = std::find(bars.begin(), bars.end(), bar);
    if (at != bars.end()) {
        const size_t index = static_cast<size_t>(at - bars.begin());
        ResolveOverlaps(bars, index, FALSE);
        ResolveOverlaps(bars, index, TRUE);
    } else {
        ResolveOverlaps(bars, 0, TRUE);
    }
    const int before = rowStart - Start(BarRect(bars.front()));
    if (before > 0) ShiftBarsFrom(bars, 0, before, TRUE);
    const int after = End(BarRect(bars.back())) - rowEnd;
    if (after > 0) {
        // When the bars do not fit, moving back by the whole overhang would push the first ones
        // before the row's start. With 50 past the end and an available length of -30, the bars
        // move 20 and the other 30 has to come from shrinking.
        const int shift = available > 0 ? after : after + available;
        if (shift > 0) ShiftBarsFrom(bars, bars.size() - 1, shift, FALSE);
    }
    if (available >= 0) return;
    int remainder = -available;
    // Shrinks from the last bar backwards. With 30 to shed and a last bar that gives up 20, that
    // bar moves back 10 and the one before it is asked for the 10.
    for (size_t i = bars.size(); i-- > 0 && remainder > 0;) {
        remainder += bars[i]->StretchBar(-remainder);
        ShiftBar(bars[i], remainder, FALSE);
    }
    // Bars at their minimum stay overflowing at the row end, never before
    // its start.
    const int early = rowStart - Start(BarRect(bars.front()));
    if (early > 0) {
        ShiftBar(bars.front(), early, TRUE);
        ResolveOverlaps(bars, 0, TRUE);
    }
}

// Lets bars on the trailing side follow a drag towards the starts from which they were pushed.
// After a forward move of 10, a bar at 40 with its recorded start at 46 moves 6, not 10.
void CKTDockBarRow::SpringBack(const std::vector<CKTControlBar*>& bars, size_t from, int distance, BOOL forward)
{
    const int step = forward ? -1 : 1;  // the trailing side of the move
    for (int i = static_cast<int>(from) + step; i >= 0 && i < static_cast<int>(bars.size()); i += step) {
        const CRect rect = BarRect(bars[i]);
        const int home = Start(bars[i]->DockedRect());
        const int away = forward ? home - Start(rect) : Start(rect) - home;
        if (away == 0) continue;
        const int amount = away > 0 ? std::min(distance, away) : distance;
        ShiftBar(bars[i], amount, forward);
        ResolveOverlaps(bars, static_cast<size_t>(i), !forward);
    }
}

void CKTDockBarRow::MoveControlBar(CKTControlBar* bar, int offset, BOOL swap)
{
    const auto bars = Counted();
    auto at = std::find(bars.begin(), bars.end(), bar);
    if (at == bars.end() || offset == 0) return;
    const size_t index = static_cast<size_t>(at - bars.begin());
    const BOOL forward = offset > 0;
    CRect band;
    GetRowBand(band);
    const CRect rect = BarRect(bar);
    // Bars ahead can be pushed together but not shortened by a drag, so their lengths are taken
    // off the room. If the row ends at 500, the bar at 200 and one bar of 120 lies ahead, 180
    // remains.
    int room = forward ? End(band) - End(rect) : Start(rect) - Start(band);
    for (size_t i = 0; i < bars.size(); ++i) {
        if ((forward && i > index) || (!forward && i < index)) room -= Extent(BarRect(bars[i]));
    }
    if (room <= 0) return;
    int distance = std::min(std::abs(offset), room);
    CRect moved = rect;
    if (IsHorizontal())
        moved.OffsetRect(forward ? distance : -distance, 0);
    else
        moved.OffsetRect(0, forward ? distance : -distance);
    // The first bar, in row order, that the dragged one would cover at its new place.
    CKTControlBar* hit = nullptr;
    for (CKTControlBar* other : bars) {
        CRect overlap;
        if (other != bar && overlap.IntersectRect(BarRect(other), moved)) {
            hit = other;
            break;
        }
    }
    if (hit == nullptr) {
        // The trailing bars go first, by at most the distance the dragged bar is about to cover,
        // and so do not run into it once it has moved.
        SpringBack(bars, index, distance, forward);
        ShiftBar(bar, distance, forward);
        AdjustLayout(bar);
        return;
    }
    CRect home = hit->DockedRect();
    CRect overlap;
    const bool homeHit = overlap.IntersectRect(home, moved) != FALSE;
    // True when the bar in the way has its recorded start on the side the drag comes from, which
    // means it had been pushed along and can change places.
    const bool fromBehind = forward ? Start(home) < Start(rect) : Start(home) >= Start(rect);
    if (swap && homeHit && fromBehind) {
        const int extent = Extent(BarRect(hit));
        // The bar jumps to the other side, flush with the dragged bar's new place: for a forward
        // move to 110..160, a bar 40 long goes to 70..110.
        PlaceAlong(hit, forward ? Start(moved) - extent : End(moved));
        // The list must follow the new screen order before AdjustLayout reads it. The dragged bar
        // is looked up after the erase because erasing invalidates iterators.
        m_bars.erase(std::find(m_bars.begin(), m_bars.end(), hit));
        auto self = std::find(m_bars.begin(), m_bars.end(), bar);
        m_bars.insert(forward ? self : self + 1, hit);
        ShiftBar(bar, distance, forward);
        AdjustLayout(bar);
        return;
    }
    CRect pushed;
    pushed.IntersectRect(BarRect(hit), moved);
    const auto order = Counted();
    const size_t hitIndex = static_cast<size_t>(std::find(order.begin(), order.end(), hit) - order.begin());
    // The bar in the way yields only by the overlap: if the dragged bar would reach 160 and this
    // one starts at 155, it moves 5 and passes on any overlap of its own.
    ShiftBar(hit, Extent(pushed), forward);
    ResolveOverlaps(order, hitIndex, forward);
    SpringBack(bars, index, distance, forward);
    ShiftBar(bar, distance, forward);
    AdjustLayout(bar);
}

void CKTDockBarRow::RepositionBars(int lengthChange)
{
    const auto bars = Counted();
    CRect band;
    GetRowBand(band);
    if (bars.empty() || band.IsRectEmpty()) return;
    // In an exclusive row the first counted bar simply fills the whole row, and no other layout is
    // done.
    if (IsExclusiveRow()) {
        CKTControlBar* first = bars.front();
        const int length = RowLength();
        first->SetWindowPos(nullptr, 0, 0, IsHorizontal() ? length : m_nThickness,
                            IsHorizontal() ? m_nThickness : length, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (lengthChange > 0) {
        // Room came back: bars grow towards their records, then move back
        // towards their preferred starts as far as the bar after them allows.
        StretchBars();
        const auto grown = Counted();
        // Runs from the last bar to the first, so the following bar has already moved when it
        // serves as the limit. A bar at 100..150 with its home at 130 and the next bar at 170
        // moves 20, not 30.
        for (size_t i = grown.size(); i-- > 0;) {
            const CRect rect = BarRect(grown[i]);
            const int home = Start(grown[i]->DockedRect());
            if (home <= Start(rect)) continue;
            const int limit = i + 1 < grown.size() ? Start(BarRect(grown[i + 1])) : End(band);
            const int amount = std::min(home - Start(rect), limit - End(rect));
            if (amount > 0) ShiftBar(grown[i], amount, TRUE);
        }
    }
    AdjustLayout(nullptr);
}

// Without restore, the current rectangles become the recorded ones. With restore, the windows get
// their recorded lengths back but keep their start and thickness, so overlaps may result and a
// layout has to follow.
void CKTDockBarRow::UpdateVirtualRects(BOOL restore, CKTControlBar* except)
{
    for (CKTControlBar* bar : Counted()) {
        if (bar == except) continue;
        if (!restore) {
            bar->RecordDockedRect();
            continue;
        }
        const CRect rect = BarRect(bar);
        const CRect& home = bar->DockedRect();
        if (Extent(rect) == Extent(home)) continue;
        const int cx = IsHorizontal() ? home.Width() : rect.Width();
        const int cy = IsHorizontal() ? rect.Height() : home.Height();
        bar->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Writes no recorded rectangle itself; it hands out the free length and settles the row.
void CKTDockBarRow::FixupVirtualRects()
{
    StretchBars();
}

// ---- Visibility -------------------------------------------------------------------------------

void CKTDockBarRow::UpdateVisibility(BOOL delay)
{
    // One visible bar makes the row visible. While the frame is hidden, a bar restored from the
    // registry is judged by its remembered state instead of its window style.
    CWnd* site = m_pParentDockBar->GetParent();
    const bool siteVisible = site != nullptr && site->IsWindowVisible();
    bool visible = false;
    for (CKTControlBar* bar : m_bars) {
        const bool shown = (bar->GetStyle() & WS_VISIBLE) != 0;
        visible = visible || (!siteVisible && bar->IsRestoredFromRegistry() ? bar->GetRecentVisibleState() != 0 : shown);
    }
    if (visible != (m_bVisible != 0)) ShowDockBarRow(visible, delay);
    m_bVisible = visible;
}

void CKTDockBarRow::ShowDockBarRow(BOOL show, BOOL delay)
{
    // Set before the dock bar is called, because CalcFixedLayout reads it to report the row's
    // thickness. The delay flag is inverted into the dock bar's request to adjust the layout now.
    m_bVisible = show;
    m_pParentDockBar->ShowRow(this, show, !delay);
}

BOOL CKTDockBarRow::ShowControlBar(CKTControlBar* bar, BOOL show, BOOL delay)
{
    if (!HoldsBar(bar)) return FALSE;
    // The window style has to change first, since UpdateVisibility and the layout steps read it.
    bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    UpdateVisibility(delay);
    if (show) {
        if (delay) return TRUE;
        bar->OnBroadcast(0, 0, 0);
        AdjustLayout(bar);
    } else {
        // The others take over the freed length even when delayed; a delay only puts off the dock
        // bar's layout.
        StretchBars();
        if (delay) return TRUE;
    }
    m_pParentDockBar->AdjustDockingLayout();
    // A change of 0 skips the growing and returning home, so bars are only kept apart and inside
    // the row, or an exclusive bar is sized again.
    RepositionBars(0);
    return TRUE;
}

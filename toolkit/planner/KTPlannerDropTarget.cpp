/*
 * Passes OLE drag events on to the registered planner or, without one, to the calendar, after
 * refusing data the planner class does not recognise. Scrolling during a drag works for a planner
 * only: ScrollCode turns the pointer position into a direction, and OnDragScroll decides when to
 * scroll. The last code, the start tick and the current delay carry over from one OnDragScroll
 * call to the next.
 */
#include "toolkit/planner/KTPlannerDropTarget.h"

#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace {

// Equals two kNoDirection bytes put together, so a code without any direction is the same as no
// scroll.
constexpr UINT kNoScroll = 0xFFFF;
constexpr UINT kNoDirection = 0xFF;

}  // namespace

BOOL CKTPlannerDropTarget::Register(CKTPlannerManagerCtrl* planner)
{
    // The pointer is stored even if the registration fails; null clears it and returns FALSE.
    m_pPlanner = planner;
    return planner != nullptr && COleDropTarget::Register(planner);
}

BOOL CKTPlannerDropTarget::Register(CKTCalendar* calendar)
{
    m_pCalendar = calendar;
    return calendar != nullptr && COleDropTarget::Register(calendar);
}

DROPEFFECT CKTPlannerDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!CKTPlannerManagerCtrl::IsDataAvailable(data)) return DROPEFFECT_NONE;
    if (m_pPlanner != nullptr) return m_pPlanner->OnDragEnter(data, keyState, point);
    return m_pCalendar != nullptr ? m_pCalendar->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CKTPlannerDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point)
{
    if (!CKTPlannerManagerCtrl::IsDataAvailable(data)) return DROPEFFECT_NONE;
    if (m_pPlanner != nullptr) return m_pPlanner->OnDragOver(data, keyState, point);
    return m_pCalendar != nullptr ? m_pCalendar->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CKTPlannerDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT,
                                          CPoint point)
{
    if (!CKTPlannerManagerCtrl::IsDataAvailable(data)) return DROPEFFECT_NONE;
    BOOL dropped = FALSE;
    CKTPlannerManagerCtrl* planner = m_pPlanner;
    if (planner != nullptr) {
        dropped = planner->OnDrop(data, dropDefault, point);
    } else if (m_pCalendar != nullptr) {
        dropped = m_pCalendar->OnDrop(data, dropDefault, point);
        // The calendar's planner is fetched so that the check for an incomplete drop below covers
        // both kinds of target.
        planner = m_pCalendar->GetPlanner();
    }
    if (!dropped) return DROPEFFECT_NONE;
    // A drag source usually deletes its data after a move, so a move that was not completed is
    // reported as a copy and the originals stay.
    if (dropDefault == DROPEFFECT_MOVE && planner != nullptr && planner->IsDropIncomplete()) return DROPEFFECT_COPY;
    return dropDefault;
}

void CKTPlannerDropTarget::OnDragLeave(CWnd*)
{
    if (m_pPlanner != nullptr) {
        m_pPlanner->OnDragLeave();
    } else if (m_pCalendar != nullptr) {
        m_pCalendar->OnDragLeave();
    }
}

// Needs m_pPlanner, which OnDragScroll checks before calling.
UINT CKTPlannerDropTarget::ScrollCode(CPoint point) const
{
    CRect outer;
    m_pPlanner->GetDragScrollRect(outer);
    CRect insets;
    m_pPlanner->GetDragScrollInsets(insets);
    CRect inner(outer.left + insets.left, outer.top + insets.top, outer.right - insets.right,
                outer.bottom - insets.bottom);
    // Only the band between the two rectangles scrolls.
    if (!outer.PtInRect(point) || inner.PtInRect(point)) return kNoScroll;
    UINT horizontal = kNoDirection, vertical = kNoDirection;
    if (point.x < inner.left) horizontal = SB_LINELEFT;
    // The right and bottom edges lie outside a rectangle for PtInRect, hence >= here and < on the
    // other sides. Both directions can be set in a corner: bottom right gives 0x0101, the right
    // edge alone 0xFF01.
    if (point.x >= inner.right) horizontal = SB_LINERIGHT;
    if (point.y < inner.top) vertical = SB_LINEUP;
    if (point.y >= inner.bottom) vertical = SB_LINEDOWN;
    const UINT code = (vertical << 8) | horizontal;
    // A direction the planner turns down counts as being outside the zone.
    return m_pPlanner->ScrollByCode(code, FALSE) ? code : kNoScroll;
}

DROPEFFECT CKTPlannerDropTarget::OnDragScroll(CWnd* window, DWORD keyState, CPoint point)
{
    if (m_pPlanner == nullptr) return DROPEFFECT_NONE;
    const DROPEFFECT own = m_pPlanner->OnDragScroll(keyState, point);
    if (own != DROPEFFECT_SCROLL) return own;
    const UINT code = ScrollCode(point);
    if (code == kNoScroll) {
        // Forgetting the code makes the next entry into the zone count as new, with another
        // drag-enter and the full initial delay.
        m_nScrollCode = kNoScroll;
        return DROPEFFECT_NONE;
    }
    if (m_nScrollCode == kNoScroll && m_lpDataObject != nullptr) {
        COleDataObject data;
        // FALSE leaves the data object with the drop target; the local wrapper must not release
        // it.
        data.Attach(m_lpDataObject, FALSE);
        // Entering the zone: the window's own drag-enter runs once more.
        OnDragEnter(window, &data, keyState, point);
    }
    const DWORD now = ::GetTickCount();
    // Entering the zone or changing direction restarts the clock with the initial delay; once the
    // first scroll is done, the shorter or longer repeat interval applies.
    if (code != m_nScrollCode) {
        m_dwScrollStart = now;
        m_nScrollDelay = nScrollDelay;
    }
    // The unsigned difference stays correct when the tick count wraps around to 0.
    if (now - m_dwScrollStart > m_nScrollDelay) {
        m_pPlanner->ScrollByCode(code, TRUE);
        m_dwScrollStart = now;
        m_nScrollDelay = nScrollInterval;
    }
    m_nScrollCode = code;
    return DROPEFFECT_SCROLL | ((keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}

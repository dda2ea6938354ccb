// The calendar's side of a linked planner: appointments dragged over a day
// show a mark there and, dropped, go to the planner for that day.
#include "platform/afxwin/WindowDc.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace {

constexpr int kDropMarkFrame = 2;

// Inverts a frame of the mark's edges (a second call erases it).
void InvertFrame(HDC dc, const CRect& mark)
{
    if (mark.IsRectEmpty()) return;
    // The side edges stop short of the top and bottom ones. If they overlapped, the corners would
    // be inverted twice and look untouched. For a 20 x 16 mark at the origin, the sides run from y
    // 2 to 14.
    const CRect edges[] = {
        CRect(mark.left, mark.top, mark.right, mark.top + kDropMarkFrame),
        CRect(mark.left, mark.bottom - kDropMarkFrame, mark.right, mark.bottom),
        CRect(mark.left, mark.top + kDropMarkFrame, mark.left + kDropMarkFrame, mark.bottom - kDropMarkFrame),
        CRect(mark.right - kDropMarkFrame, mark.top + kDropMarkFrame, mark.right, mark.bottom - kDropMarkFrame),
    };
    for (const CRect& edge : edges) ::InvertRect(dc, &edge);
}

}  // namespace

COleDateTime CKTCalendar::DropDateAt(CPoint point, CRect* cell) const
{
    int neighbour = 0;
    const COleDateTime date = HitTestDate(point, &neighbour, cell);
    if (date.GetStatus() != COleDateTime::valid || date == COleDateTime(0.0)) return COleDateTime(0.0);
    // Days of the adjoining months shown in a month's grid accept drops only when the calendar
    // allows it.
    if (neighbour != 0 && !m_bDropOnNeighbourDays) return COleDateTime(0.0);
    return date;
}

// Erases the former mark by inverting it again, then draws the new one. m_rectDropMark must
// therefore still hold the former rectangle, and callers change it afterwards.
void CKTCalendar::DrawDropMark(const CRect& mark)
{
    if (GetSafeHwnd() == nullptr || (mark.IsRectEmpty() && m_rectDropMark.IsRectEmpty())) return;
    CClientDC dc(this);
    InvertFrame(dc.GetSafeHdc(), m_rectDropMark);
    InvertFrame(dc.GetSafeHdc(), mark);
}

DROPEFFECT CKTCalendar::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
{
    // A new drag starts with no mark on screen, so OnDragOver has nothing to erase.
    m_rectDropMark.SetRectEmpty();
    return OnDragOver(data, keyState, point);
}

DROPEFFECT CKTCalendar::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
{
    CRect mark;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (m_pPlanner != nullptr && !m_pPlanner->IsReadOnly() && CKTPlannerManagerCtrl::IsDataAvailable(data)) {
        CRect cell;
        if (DropDateAt(point, &cell) != COleDateTime(0.0)) {
            mark = cell;
            effect = (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
        }
    }
    // Drag-over messages repeat while the mouse rests; comparing first avoids flicker and keeps
    // the inversions paired. An empty mark, from a refused position, erases the former one.
    if (mark != m_rectDropMark) {
        DrawDropMark(mark);
        m_rectDropMark = mark;
    }
    return effect;
}

void CKTCalendar::OnDragLeave()
{
    if (m_rectDropMark.IsRectEmpty()) return;
    DrawDropMark(CRect());
    m_rectDropMark.SetRectEmpty();
}

BOOL CKTCalendar::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    // The mark goes first, while the screen still shows what it was inverted over; the planner may
    // repaint during the drop.
    OnDragLeave();
    if (effect != DROPEFFECT_COPY && effect != DROPEFFECT_MOVE) return FALSE;
    // The day is worked out again from the drop point, under the same neighbour-day rule as during
    // the drag.
    const COleDateTime date = DropDateAt(point, nullptr);
    if (m_pPlanner == nullptr || date == COleDateTime(0.0)) return FALSE;
    return m_pPlanner->DropToDate(data, effect, date);
}

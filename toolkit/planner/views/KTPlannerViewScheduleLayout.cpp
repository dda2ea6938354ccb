// The schedule view's appointment bars (one rectangle each, from start to
// finish across the days it covers, stacked under earlier bars it would
// overlap), their visibility, the more icons of the cells that hide bars,
// and the areas, dates, resources and slots under a point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"

namespace {

// 86399/86400 of a day, in the day units of COleDateTime. PlaceRow adds it to the finish of an
// all-day appointment, so that a finish held as midnight reaches 23:59:59 and covers that whole
// day.
constexpr double kSchedDayLessSecond = 0.999988425925926;

bool SchedIsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date == COleDateTime(0.0);
}

bool SchedBothValid(const COleDateTime& first, const COleDateTime& second)
{
    return first.GetStatus() == COleDateTime::valid && second.GetStatus() == COleDateTime::valid;
}

// IntersectRect zeroes its result when the two do not overlap. CheckVisibleAppointments relies on
// this: a bar of some height that is scrolled out sideways gets a common height of 0 and so counts
// as hidden.
CRect SchedIntersection(const CRect& first, const CRect& second)
{
    CRect common;
    common.IntersectRect(first, second);
    return common;
}

// Several hidden bars of one cell ask for the same icon place, so equal rectangles are kept once.
void SchedAddOnce(CArray<CRect, CRect>& rects, const CRect& rect)
{
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        if (rects[i] == rect) return;
    }
    rects.Add(rect);
}

}  // namespace

// ---- bars ----

void CKTPlannerViewSchedule::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    const int days = GetViewDayCount();
    // With day rectangles out of step with the day count nothing can be placed. The old icons
    // still have to go, since they belong to an earlier layout.
    if ((shown.IsEmpty() && !copies) || m_ViewRects.GetSize() != days) {
        ClearOverflowIcons();
        return;
    }
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        if (shown[i] != nullptr) shown[i]->ResetDraw();
    }
    if (copies) {
        for (INT_PTR i = 0; i < m_arDragApps.GetSize(); ++i) m_arDragApps[i]->ResetDraw();
    }
    const BOOL allRows = m_Resources.empty();
    for (const XResource& row : GetRows()) {
        PlaceRow(shown, row, allRows);
        // The drag copies get a call of their own, so they stack among themselves but neither push
        // the shown bars down nor make room for them.
        if (copies) PlaceRow(m_arDragApps, row, allRows);
    }
    const BOOL full = m_Resources.size() > 1;
    // Visibility reads the rectangles set by PlaceRow, and the icons read the visibility, so the
    // three steps must keep this order.
    for (int i = 0; i < days; ++i) CheckVisibleAppointments(m_DateStart + COleDateTimeSpan(i, 0, 0, 0), m_rectView, full);
    AdjustOverflowIcons(full);
    m_bUpdateToolTips = TRUE;
}

void CKTPlannerViewSchedule::PlaceRow(const CKTAppointmentArray& appointments, const XResource& row, BOOL allRows)
{
    const int days = GetViewDayCount();
    if (static_cast<int>(row.m_Cells.size()) < days || days <= 0) return;
    const int step = GetTimeScaleMinutes();
    const int h = m_nRowHeight;
    const int slot = m_nSlotWidth;
    const int minimum = globalUtils.ScaleIntForWindow(3, m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr);
    // Minutes are counted from midnight but a cell begins at the first view hour; this moves the
    // bars back by the hours before it. First hour 8, step 30 and slot 20 give 20 * (-480 / 30) =
    // -320 pixels.
    const int shift = slot * ((-60 * GetFirstViewHour()) / step);
    const COleDateTime nullDate(0.0);

    INT_PTR first = 0;
    // Relies on the appointments of one resource standing together in the array: this finds the
    // first one, and the loop below stops at the first one of another resource. Any that came
    // after such a break would not be placed.
    if (!allRows) {
        while (first < appointments.GetSize() &&
               (appointments[first] == nullptr || appointments[first]->GetResourceID() != row.m_ResourceID)) {
            ++first;
        }
    }
    std::vector<CKTAppointment*> placed;
    std::vector<CRect> rects;
    for (INT_PTR i = first; i < appointments.GetSize(); ++i) {
        CKTAppointment* appointment = appointments[i];
        if (appointment == nullptr) continue;
        if (!allRows && appointment->GetResourceID() != row.m_ResourceID) break;
        const COleDateTime& start = appointment->GetStart();
        COleDateTime end = appointment->GetFinish();
        // Passed over only when both ends lie on the same side of the view; an appointment that
        // starts before it and finishes after it stays.
        if (SchedBothValid(start, end) && ((start < m_DateStart && end < m_DateStart) || (start > m_DateEnd && end > m_DateEnd))) {
            continue;
        }
        if (appointment->IsAllDay()) end = COleDateTime(static_cast<DATE>(end) + kSchedDayLessSecond);
        const int firstDay =
            std::clamp(static_cast<int>(PlannerWholeDays((start - m_DateStart).GetTotalDays())), 0, days - 1);
        // The extra day is for bars that cross midnight: 22:00 to 02:00 has 0 whole days but
        // touches two dates. IsAppointmentInDate below drops a day counted too many.
        const int lastDay =
            std::clamp(firstDay + 1 + static_cast<int>(PlannerWholeDays((end - start).GetTotalDays())), 0, days - 1);
        CRect bar;
        for (int j = firstDay; j <= lastDay; ++j) {
            const COleDateTime date = m_DateStart + COleDateTimeSpan(j, 0, 0, 0);
            if (!IsAppointmentInDate(*appointment, date)) continue;
            const CRect& cell = row.m_Cells[static_cast<size_t>(j)];
            const COleDateTime midnight = PlannerMidnightOf(date);
            // A day the appointment runs right through counts from 0 to 1440. 22:00 to 02:00 gives
            // 1320 to 1440 on the first day and 0 to 120 on the next; with slot 20 and step 30
            // that is 880 to 960 and 0 to 80 pixels.
            int startMinutes = 0;
            if (SchedBothValid(start, midnight) && start > midnight) startMinutes = start.GetHour() * 60 + start.GetMinute();
            int endMinutes = 1440;
            if (end.GetStatus() == COleDateTime::valid && IsSameDay(end, midnight) &&
                end < midnight + COleDateTimeSpan(1, 0, 0, 0)) {
                endMinutes = end.GetHour() * 60 + end.GetMinute();
            }
            CRect piece(cell.left + static_cast<int>(static_cast<double>(slot) * startMinutes / step), cell.top + 1,
                        cell.left + static_cast<int>(static_cast<double>(slot) * endMinutes / step), cell.top + h);
            if (piece.Width() < minimum) piece.right += minimum;
            piece.OffsetRect(shift, 0);
            // Cuts off the hours outside the view. A piece wholly before the first view hour ends
            // with its right edge left of its left one; if the bar has no other piece, IsRectEmpty
            // takes it as empty and it pushes no other bar down.
            piece.left = std::max<int>(piece.left, cell.left);
            piece.right = std::min<int>(piece.right, cell.right);
            if (bar.IsRectNull()) {
                bar = piece;
            } else {
                bar.left = std::min(bar.left, piece.left);
                bar.top = std::min(bar.top, piece.top);
                bar.right = std::max(bar.right, piece.right);
                bar.bottom = std::max(bar.bottom, piece.bottom);
            }
        }
        // A bar without a piece is still added, empty, because placed and rects are read by the
        // same index. From here on the coordinates include the scrolling.
        bar.OffsetRect(-m_nHScrollPos, -m_nScrollPos);
        appointment->SetDrawRect(bar, nullDate);
        placed.push_back(appointment);
        rects.push_back(bar);
    }
    // Each bar moves a line down under every earlier bar it meets, starting
    // over from the first after every move: it ends on the first line that
    // no earlier bar beside it takes. While the bars come in the order of
    // their left edges, bars that end left of the current one are done with.
    std::vector<size_t> active;
    std::vector<char> taken;
    BOOL ordered = TRUE;
    for (size_t j = 0; j < rects.size(); ++j) {
        CRect& bar = rects[j];
        // Once a bar breaks the order this stays FALSE: bars already removed from active may meet
        // a later bar that begins further left, so from then on all earlier ones are compared.
        if (j > 0 && bar.left < rects[j - 1].left) ordered = FALSE;
        if (ordered) {
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](size_t k) { return rects[k].right <= bar.left; }),
                         active.end());
        }
        taken.assign(1, 0);
        auto consider = [&](size_t k) {
            const CRect& other = rects[k];
            if (other.IsRectEmpty() || bar.IsRectEmpty() || other.right <= bar.left || bar.right <= other.left) return;
            const size_t line = static_cast<size_t>(std::max(0, (other.top - bar.top) / std::max(1, h)));
            if (line >= taken.size()) taken.resize(line + 1, 0);
            taken[line] = 1;
        };
        if (ordered) {
            for (size_t k : active) consider(k);
        } else {
            for (size_t k = 0; k < j; ++k) consider(k);
        }
        size_t line = 0;
        while (line < taken.size() && taken[line] != 0) ++line;
        if (line > 0) {
            bar.OffsetRect(0, static_cast<int>(line) * h);
            placed[j]->SetDrawRect(bar, nullDate);
        }
        active.push_back(j);
    }
    // The cut at the left edge waits until all lines are given, because the order test above
    // compares the full left edges. A bar wholly to the left of the view keeps its uncut
    // rectangle.
    for (size_t j = 0; j < rects.size(); ++j) {
        if (rects[j].left >= m_rectView.left) continue;
        CRect clipped = rects[j];
        clipped.left = m_rectView.left;
        if (clipped.left < clipped.right) placed[j]->SetDrawRect(clipped, nullDate);
    }
}

// An invalid or null date checks the appointments whatever their days.
void CKTPlannerViewSchedule::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full)
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    if (shown.IsEmpty() && !copies) return;
    const BOOL anyDate = date.GetStatus() != COleDateTime::valid || SchedIsNullDate(date);
    const BOOL perRow = m_Resources.size() > 1;
    auto check = [&](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || (!anyDate && !IsAppointmentInDate(*appointment, date))) continue;
            CRect clip = rect;
            if (perRow) {
                const int index = FindResourceIndex(appointment->GetResourceID());
                if (index < 0 || m_Resources[static_cast<size_t>(index)].m_Cells.empty()) continue;
                const CRect& cell = m_Resources[static_cast<size_t>(index)].m_Cells.front();
                // The first cell stands for the vertical extent of the whole row. The cells are
                // kept unscrolled and the bars scrolled, so the offset has to be taken off here.
                clip.top = cell.top - m_nScrollPos;
                clip.bottom = cell.bottom - m_nScrollPos;
                clip = SchedIntersection(clip, rect);
            }
            const CRect piece = appointment->GetDrawRectForDate(date);
            const CRect common = SchedIntersection(piece, clip);
            const BOOL visible =
                full ? common.Height() == piece.Height() && piece.bottom < rect.bottom : common.Height() > 1;
            appointment->SetVisibleDraw(visible, date);
        }
    };
    if (copies) check(m_arDragApps);
    check(shown);
}

// ---- more icons ----

void CKTPlannerViewSchedule::AdjustOverflowIcons(BOOL full)
{
    ClearOverflowIcons();
    const CSize icon = m_pPlanner != nullptr ? m_pPlanner->GetImageSize() : CSize(0, 0);
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    if (icon == CSize(0, 0) || (shown.IsEmpty() && m_arDragApps.IsEmpty())) return;
    const BOOL perRow = m_Resources.size() > 1;
    const DROPEFFECT effect = GetDragDropEffect();
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    for (int j = 0; j < days; ++j) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(j, 0, 0, 0);
        CRect dayCell = m_ViewRects[j];
        dayCell.OffsetRect(-m_nHScrollPos, 0);
        dayCell = SchedIntersection(dayCell, m_rectView);
        if (dayCell.IsRectEmpty()) continue;
        auto scan = [&](const CKTAppointmentArray& appointments, BOOL own) {
            for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
                const CKTAppointment* appointment = appointments[i];
                if (appointment == nullptr || !IsAppointmentInDate(*appointment, date) || appointment->IsVisibleDraw(date)) {
                    continue;
                }
                CRect cell = dayCell;
                if (perRow) {
                    // A bar of a resource without a row has no place: no icon for it.
                    const int index = FindResourceIndex(appointment->GetResourceID());
                    if (index < 0) continue;
                    const std::vector<CRect>& cells = m_Resources[static_cast<size_t>(index)].m_Cells;
                    if (static_cast<int>(cells.size()) <= j) continue;
                    cell = cells[static_cast<size_t>(j)];
                    cell.OffsetRect(-m_nHScrollPos, -m_nScrollPos);
                    cell = SchedIntersection(cell, m_rectView);
                    if (cell.IsRectEmpty()) continue;
                }
                // While selected appointments are moved, not copied, the drag copies show where
                // they go, so the originals ask for no icon.
                if (own && copies && effect != DROPEFFECT_NONE && appointment->IsSelected() &&
                    (effect & DROPEFFECT_COPY) == 0 && !IsCaptureMatched()) {
                    continue;
                }
                const CRect bar = appointment->GetDrawRectForDate(date);
                // Bit 1 stands for a bar hidden above the cell, bit 2 for one below it. A cell
                // from 100 to 160 and a bar from 161 to 180 give 2.
                BYTE flags = 0;
                if (cell.top >= bar.bottom) {
                    flags = 1;
                } else if (cell.bottom <= bar.top + 1) {
                    flags = 2;
                }
                // Where bars must fit whole, one that is cut by the cell's edge is hidden as well
                // and needs a direction: for a cell from 100 to 160 and a bar from 151 to 180 the
                // upper test fails and the lower one gives 2.
                if (full && flags == 0) {
                    if (cell.top >= bar.top) {
                        flags = 1;
                    } else if (cell.bottom <= bar.bottom + 1) {
                        flags = 2;
                    }
                }
                if (flags != 0) AddOverflowIcons(flags, cell);
            }
        };
        scan(shown, TRUE);
        if (!m_arDragApps.IsEmpty()) scan(m_arDragApps, FALSE);
    }
}

void CKTPlannerViewSchedule::AddOverflowIcons(BYTE flags, const CRect& cell)
{
    if (m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    const int offset = (GetDrawFlags() & kFlagIconCentred) != 0 ? (m_nRowHeight - icon.cy) / 2 : 0;
    if ((flags & 1) != 0) SchedAddOnce(m_UpRects, CRect(CPoint(cell.right - icon.cx, cell.top + offset), icon));
    if ((flags & 2) != 0) {
        SchedAddOnce(m_DownRects, CRect(CPoint(cell.right - icon.cx, cell.bottom - icon.cy - offset - 1), icon));
    }
}

// ---- areas under a point ----

int CKTPlannerViewSchedule::HitTestArea(CPoint point) const
{
    CRect timeline = m_rectView;
    if (!m_ViewRects.IsEmpty()) timeline.right = std::min<int>(timeline.right, m_ViewRects[m_ViewRects.GetSize() - 1].right);
    int area = kHitNowhere;
    if (!m_rectResources.IsRectEmpty() && m_rectResources.PtInRect(point) &&
        point.y >= m_nHeaderHeight + m_rectTimeBar.Height()) {
        area = kHitResources;
    } else if (!m_rectTimeBar.IsRectEmpty() && m_rectTimeBar.PtInRect(point)) {
        area = kHitBand;
    } else if (timeline.left <= point.x && point.x <= timeline.right) {
        if (point.y >= 0 && point.y < m_nHeaderHeight) {
            area = kHitDayCaptions;
        } else if (timeline.PtInRect(point)) {
            area = kHitClient;
        }
    }
    // Icons are looked for over the band and the slots only, so a hit on captions or names stays
    // as it is. Over a bar the icon wins, because HitTest asks for bars only after this.
    if ((GetDrawFlags() & kFlagNoOverflowIcons) != 0 || (area != kHitBand && area != kHitClient)) return area;
    for (INT_PTR i = 0; i < m_UpRects.GetSize(); ++i) {
        if (m_UpRects[i].PtInRect(point)) return kHitUpIcon;
    }
    for (INT_PTR i = 0; i < m_DownRects.GetSize(); ++i) {
        if (m_DownRects[i].PtInRect(point)) return kHitDownIcon;
    }
    return area;
}

int CKTPlannerViewSchedule::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    if (area != kHitClient) return area;
    const int part = HitTestAppointment(point);
    return part != kHitNowhere ? part : area;
}

int CKTPlannerViewSchedule::HitTestAppointment(CPoint point) const
{
    const CKTAppointment* appointment = GetAppointmentFromPoint(point);
    if (appointment == nullptr) return kHitNowhere;
    switch (appointment->HitTestEx(point, CKTAppointment::kHitHorizontalEdges)) {
    case CKTAppointment::kHitLeadingBar: return kHitAppointmentMove;
    case CKTAppointment::kHitLeft: return kHitAppointmentLeft;
    case CKTAppointment::kHitRight: return kHitAppointmentRight;
    default: return kHitAppointment;
    }
}

DROPEFFECT CKTPlannerViewSchedule::GetDropEffectAt(DWORD keyState, CPoint point) const
{
    // HitTestArea rather than HitTest: a bar under the point makes no difference to whether
    // something can be dropped there.
    const int area = HitTestArea(point);
    if (area == kHitNowhere || area == kHitDayCaptions) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

COleDateTime CKTPlannerViewSchedule::GetDateFromPoint(CPoint point) const
{
    if (!m_rectResources.IsRectEmpty() && m_rectResources.PtInRect(point)) return COleDateTime(0.0);
    const int dayWidth = GetDayWidth();
    if (dayWidth <= 0 || m_nSlotWidth <= 0) return COleDateTime(0.0);
    const int origin = m_rectResources.IsRectEmpty() ? m_rectView.left : m_rectResources.right;
    // The days are laid out unscrolled, so the scroll position is added back. Points left of the
    // first day count as its first slot.
    const int offset = std::max(0, point.x - origin + m_nHScrollPos);
    const int day = offset / dayWidth;
    COleDateTime date = PlannerCheckedDate(m_DateStart + COleDateTimeSpan(day, 0, 0, 0));
    const COleDateTime lastDay = PlannerMidnightOf(m_DateEnd);
    if (date > lastDay) date = lastDay;
    const BOOL aboveBand = m_rectTimeBar.IsRectEmpty() ? point.y < m_rectView.top : point.y < m_rectTimeBar.top;
    if (aboveBand) return date;
    // Day width 400, slot 20, step 30 and first hour 8: offset 650 is day 1 with 250 left, which
    // is slot 12, 480 + 360 minutes, so 14:00.
    const int slot = (offset - day * dayWidth) / m_nSlotWidth;
    const int minutes = GetFirstViewHour() * 60 + slot * GetTimeScaleMinutes();
    return PlannerCheckedDate(PlannerMidnightOf(date) + COleDateTimeSpan(0, minutes / 60, minutes % 60, 0));
}

UINT CKTPlannerViewSchedule::GetResourceIDFromPoint(CPoint point) const
{
    if (m_Resources.empty()) return CKTPlannerViewDay::GetResourceIDFromPoint(point);
    // Cells are kept unscrolled, hence the added scroll position. Only the height of the point
    // counts, and one outside the rows gives the planner's current resource.
    const int y = point.y + m_nScrollPos;
    for (const XResource& row : m_Resources) {
        if (row.m_Cells.empty()) continue;
        if (row.m_Cells.front().top <= y && y < row.m_Cells.front().bottom) return row.m_ResourceID;
    }
    return m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
}

CRect CKTPlannerViewSchedule::GetDayRect(const COleDateTime& date) const
{
    const int days = GetViewDayCount();
    if (m_ViewRects.GetSize() != days || date.GetStatus() != COleDateTime::valid) return CRect();
    const int hour = date.GetHour();
    if (hour < GetFirstViewHour() || hour > GetLastViewHour()) return CRect();
    const long day = PlannerDayNumber(date) - PlannerDayNumber(m_DateStart);
    if (day < 0 || day >= days) return CRect();
    CRect rect = m_ViewRects[static_cast<INT_PTR>(day)];
    // One slot wide but not snapped to the grid: 9:45 with first hour 8, slot 20 and step 30
    // begins 105 * 20 / 30 = 70 pixels into the day.
    rect.left += ((hour - GetFirstViewHour()) * 60 + date.GetMinute()) * m_nSlotWidth / GetTimeScaleMinutes() -
                 m_nHScrollPos;
    rect.right = rect.left + m_nSlotWidth;
    return rect;
}

int CKTPlannerViewSchedule::GetFirstVisibleRow() const
{
    // The result is in pixels along the time scale, not a count of rows: first hour 8, step 30 and
    // slot 20 give 320 plus the scroll position.
    return GetFirstViewHour() * 60 / GetTimeScaleMinutes() * m_nSlotWidth + m_nHScrollPos;
}

int CKTPlannerViewSchedule::GetSlotIndex(const COleDateTime& date) const
{
    // Hours that are not shown take no index. With ten hours shown from 8 and step 30, 9:00 on day
    // 1 is (10 + 1) * 60 / 30 = 22; a time before the first view hour falls among the indexes of
    // the day before.
    const int day = static_cast<int>(PlannerDayNumber(date) - PlannerDayNumber(m_DateStart));
    return ((day * GetViewHourCount() + date.GetHour() - GetFirstViewHour()) * 60 + date.GetMinute()) /
           GetTimeScaleMinutes();
}

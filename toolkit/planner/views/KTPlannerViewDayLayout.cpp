// The day view's appointment layout: boxes in the time rows of their days,
// side by side where they overlap, all-day bars stacked in rows above the
// time rows, visibility per day and the more-above and more-below icons.
#include <algorithm>
#include <vector>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"

namespace {

const COleDateTimeSpan kLayoutOneDay(1, 0, 0, 0);

// IntersectRect reports nothing for an empty rectangle or for boxes that merely touch, so a box
// ending at y 99 and one starting at y 99 can share a column.
BOOL BoxesOverlap(const CRect& first, const CRect& second)
{
    CRect common;
    return common.IntersectRect(first, second);
}

// Seconds are dropped, so the result lies between 0 and 1439; 13:45:50 gives 825.
int MinuteOfDay(const COleDateTime& date) { return date.GetHour() * 60 + date.GetMinute(); }

}  // namespace

// Copies are held back only while three things hold at once: this planner runs the drag, the
// effect has no copy bit, and the capture matches. A drag that this planner does not run shows its
// copies whatever the effect is.
BOOL CKTPlannerViewDay::AreDragCopiesShown() const
{
    if (m_arDragApps.IsEmpty()) return FALSE;
    const BOOL ownDrag = m_pPlanner != nullptr && m_pPlanner->IsDragDrop();
    return !(ownDrag && (GetDragDropEffect() & DROPEFFECT_COPY) == 0 && IsCaptureMatched());
}

// Recomputes all drawing state in a fixed order: boxes of each day, then the all-day stack, then
// visibility, then icons. Every stage reads what the one before it stored in the appointments, so
// the stages cannot be swapped.
void CKTPlannerViewDay::AdjustAppointments()
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    const int days = GetViewDayCount();
    // The loops below index m_ViewRects by day without a check, so its size must equal the day
    // count. Leaving here also drops the old icons, which would otherwise stay clickable with
    // nothing behind them.
    if ((shown.IsEmpty() && !copies) || m_ViewRects.GetSize() != days) {
        ClearOverflowIcons();
        return;
    }
    if (copies) {
        for (INT_PTR i = 0; i < m_arDragApps.GetSize(); ++i) m_arDragApps[i]->ResetDraw();
    }
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) shown[i]->ResetDraw();
    // Pixels scrolled away above the first visible row: row 16 with rows 20 high gives 320.
    const int firstLine = GetFirstVisibleRow() * m_nRowHeight;
    const BOOL shift = (GetDrawFlags() & kFlagShiftColumns) != 0;
    // Shared by all the LayOutDay calls, because an all-day bar can cover several days and is
    // stacked once, after the last day has been collected.
    CKTAppointmentArray allDay;
    for (int i = 0; i < days; ++i) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
        CRect column = m_ViewRects[i];
        // OnDrawClient draws a separator on the left edge of every column but the first; one pixel
        // more keeps the boxes off that line when the columns have no duration strip.
        if (shift && i > 0) column.left += 1;
        LayOutDay(shown, date, column, firstLine, allDay);
        // A separate call, so timed copies are split into columns among themselves and do not
        // narrow the appointments already there. All-day copies do join the common list and are
        // stacked with the rest.
        if (copies) LayOutDay(m_arDragApps, date, column, firstLine, allDay);
    }
    LayOutAllDay(allDay);
    for (int i = 0; i < days; ++i) {
        CheckVisibleAppointments(m_DateStart + COleDateTimeSpan(i, 0, 0, 0), m_rectView, FALSE);
    }
    AdjustOverflowIcons(FALSE);
    m_bUpdateToolTips = TRUE;
}

// Gives each timed appointment of one day a box as wide as the column, snapped outwards to whole
// rows, and leaves the narrowing to SplitIntoColumns. All-day ones get no box here; they are only
// gathered in allDay for LayOutAllDay.
void CKTPlannerViewDay::LayOutDay(const CKTAppointmentArray& appointments, const COleDateTime& date,
                                  const CRect& column, int firstLine, CKTAppointmentArray& allDay)
{
    const int step = GetTimeScaleMinutes();
    const int h = m_nRowHeight;
    const int gap = globalUtils.ScaleIntForWindow(3, m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr);
    // The y of 0:00 on this day, which lies above the column once the view is scrolled: a column
    // top of 60 and 320 scrolled pixels give -260.
    const int midnight = column.top - firstLine;
    CKTAppointmentArray day;
    for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
        CKTAppointment* appointment = appointments[i];
        if (appointment == nullptr || !IsAppointmentInDate(*appointment, date)) continue;
        if (IsAllDayAppointment(*appointment)) {
            // An appointment over three shown days comes by three times, but must enter the list
            // once; otherwise LayOutAllDay would stack it beneath itself.
            BOOL known = FALSE;
            for (INT_PTR j = 0; j < allDay.GetSize() && !known; ++j) known = allDay[j] == appointment;
            if (!known) allDay.Add(appointment);
            continue;
        }
        CRect box = column;
        box.right -= 2 * gap;
        const COleDateTime& start = appointment->GetStart();
        const COleDateTime& finish = appointment->GetFinish();
        // The integer division comes first and rounds the start down to its row. With 30-minute
        // rows 20 high, 9:40 is minute 580, row 19, so 380 pixels below midnight, less one.
        box.top = MinuteOfDay(start) / step * h + midnight - 1;
        // Without a duration the top and bottom could fall on one line, so such an appointment
        // takes one full row.
        if (IsZeroLength(*appointment)) {
            box.bottom = box.top + h;
        } else {
            int end = MinuteOfDay(finish);
            // Across midnight each day gets its own part. From 22:00 to 2:00 the first day runs
            // from minute 1320 to 1440, and the second from midnight to minute 120.
            if (!IsSameDay(start, finish)) {
                if (IsSameDay(start, date)) {
                    end = 1440;
                } else {
                    box.top = midnight - 1;
                }
            }
            // The end is rounded up to a full row: with 30-minute rows, 10:10 is (610 + 29) / 30 =
            // 21 rows, while 10:00 stays at 20.
            box.bottom = (end + step - 1) / step * h + midnight - 1;
        }
        appointment->SetDrawRect(box, date);
        day.Add(appointment);
    }
    // A lone box keeps the full width set above, with the two gaps free at its right.
    if (day.GetSize() > 1) SplitIntoColumns(day, date, column);
}

// Overlapping boxes go to later columns; the day's boxes are taken in the
// order of their tops (the longer first) so that no two overlapping boxes
// end up in one column whatever order the owner keeps them in.
void CKTPlannerViewDay::SplitIntoColumns(const CKTAppointmentArray& day, const COleDateTime& date,
                                         const CRect& column)
{
    // Works on a copy of the pointers, so sorting leaves the caller's array as it was.
    std::vector<CKTAppointment*> ordered(day.GetData(), day.GetData() + day.GetSize());
    // Stable, so boxes with equal top and bottom keep the order of the day array and do not swap
    // columns from one layout to the next.
    std::stable_sort(ordered.begin(), ordered.end(), [&date](CKTAppointment* a, CKTAppointment* b) {
        const CRect first = a->GetDrawRectForDate(date);
        const CRect second = b->GetDrawRectForDate(date);
        return first.top != second.top ? first.top < second.top : first.bottom > second.bottom;
    });
    // Everything starts in column 0, and each turn moves the clashing boxes on to a new last
    // column. The vector grows while it is walked, hence the index and the size read anew each
    // turn. The first box of a column is always kept, so the remainder shrinks and the loop ends.
    std::vector<std::vector<CKTAppointment*>> columns{ordered};
    for (size_t k = 0; k < columns.size(); ++k) {
        std::vector<CKTAppointment*> kept, passed;
        CKTAppointment* reference = nullptr;
        for (CKTAppointment* appointment : columns[k]) {
            // Comparing with the last kept box is enough: tops ascend and kept boxes do not
            // overlap, so the last one reaches lowest. For 9-12, 9-10 and 10-11, the first stays
            // and the other two share column 1.
            if (reference != nullptr &&
                BoxesOverlap(appointment->GetDrawRectForDate(date), reference->GetDrawRectForDate(date))) {
                passed.push_back(appointment);
                continue;
            }
            kept.push_back(appointment);
            reference = appointment;
        }
        columns[k] = kept;
        if (!passed.empty()) columns.push_back(passed);
    }
    const int count = static_cast<int>(columns.size());
    if (count < 2) return;
    // Whole pixels only; 200 pixels for three columns give 66 each, and the remaining 2 stay at
    // the right.
    const int width = column.Width() / count;
    // All left edges are set before any right edge is cut. The boxes still reach to the common
    // right edge, so the overlap test below finds every later box that shares their height.
    for (int k = 0; k < count; ++k) {
        for (CKTAppointment* appointment : columns[k]) {
            CRect box = appointment->GetDrawRectForDate(date);
            box.left = column.left + k * width;
            appointment->SetDrawRect(box, date);
        }
    }
    const int shadow = CanDrawShadow() ? globalUtils.ScaleIntForWindow(3, m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr) : 0;
    for (int k = 0; k < count; ++k) {
        for (CKTAppointment* appointment : columns[k]) {
            CRect box = appointment->GetDrawRectForDate(date);
            // A box widens over free columns up to the nearest clash. With columns 100 wide and a
            // clash only in column 2, a box of column 0 ends at 200 less the shadow. Once cut, it
            // no longer reaches the columns after that, so later turns find no hit.
            for (int m = k + 1; m < count; ++m) {
                const auto hit = std::find_if(columns[m].begin(), columns[m].end(), [&](CKTAppointment* other) {
                    return BoxesOverlap(box, other->GetDrawRectForDate(date));
                });
                if (hit == columns[m].end()) continue;
                box.right = column.left + m * width - shadow;
            }
            appointment->SetDrawRect(box, date);
        }
    }
}

// Puts every bar in the top row, then pushes each one down until it is clear of the bars before it
// in the list. Earlier entries thus keep the higher rows.
void CKTPlannerViewDay::LayOutAllDay(const CKTAppointmentArray& allDay)
{
    if (allDay.IsEmpty()) return;
    const int h = m_nRowHeight;
    // Rows are a bar height plus 2 apart, and each scroll step lifts the stack by one such row. A
    // header of 24, bars of 20 and scroll position 1 give 24 - 22 + 1 = 3.
    const int top = m_nHeaderHeight - (h + 2) * m_nHeaderScrollPos + 1;
    const int days = GetViewDayCount();
    // Sets the same top on every shown day that the appointment covers, so its daily pieces line
    // up as one bar.
    auto place = [&](CKTAppointment* appointment, int barTop) {
        for (int i = 0; i < days; ++i) {
            const COleDateTime date = m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
            if (!IsAppointmentInDate(*appointment, date)) continue;
            appointment->SetDrawRect(CRect(m_ViewRects[i].left, barTop, m_ViewRects[i].right, barTop + h), date);
        }
    };
    // A bar is the piece of the first shown day it lies on (consecutive
    // days with one top are one piece).
    auto bar = [&](const CKTAppointment* appointment) {
        for (int i = 0; i < days; ++i) {
            const COleDateTime date = m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
            if (IsAppointmentInDate(*appointment, date)) return appointment->GetDrawRectForDate(date);
        }
        // An empty box overlaps nothing, so an appointment on no shown day would move no other
        // bar.
        return CRect();
    };
    for (INT_PTR i = 0; i < allDay.GetSize(); ++i) place(allDay[i], top);
    for (INT_PTR i = 1; i < allDay.GetSize(); ++i) {
        for (INT_PTR j = 0; j < i; ++j) {
            const CRect mine = bar(allDay[i]);
            if (!BoxesOverlap(mine, bar(allDay[j]))) continue;
            // The bar goes directly beneath the one it hit, where it may meet a bar that was
            // already passed. Setting j to -1 makes the loop start again at 0. Each move goes down
            // a row, so the search ends.
            place(allDay[i], bar(allDay[j]).top + h + 2);
            j = -1;
        }
    }
}

// Stores for each appointment whether its piece on the date can be seen; AdjustOverflowIcons
// relies on these marks. The boxes must be set first.
void CKTPlannerViewDay::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL full)
{
    // The zero date switches the day filter off and takes the appointments of all days.
    const BOOL anyDate = date == COleDateTime(0.0);
    const CRect allDayArea(rect.left, rect.top - m_nHeaderAllDayHeight, rect.right, rect.top);
    auto check = [&](const CKTAppointmentArray& appointments) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || (!anyDate && !IsAppointmentInDate(*appointment, date))) continue;
            const BOOL allDay = IsAllDayAppointment(*appointment);
            const CRect test = allDay ? allDayArea : rect;
            const BOOL wholly = allDay || full;
            const CRect piece = appointment->GetDrawRectForDate(date);
            CRect shown;
            shown.IntersectRect(piece, test);
            // An all-day bar must fit entirely and end above the area's last edge, while a timed
            // box needs more than one pixel. Timed boxes start one pixel above their row, so the
            // box of the first row below the view still shows one pixel and must count as hidden.
            const BOOL visible = wholly ? (shown.Height() == piece.Height() && shown.bottom < test.bottom)
                                        : shown.Height() > 1;
            appointment->SetVisibleDraw(visible, date);
        }
    };
    if (AreDragCopiesShown()) check(m_arDragApps);
    check(GetQueryAppointments());
}

// ---- more-above and more-below icons ----

void CKTPlannerViewDay::ClearOverflowIcons()
{
    CKTPlannerView::ClearOverflowIcons();
    m_AllDayUpRects.RemoveAll();
    m_AllDayDownRects.RemoveAll();
}

// Rebuilds the icon places from the visibility marks, so it has to follow
// CheckVisibleAppointments. Pass 0 looks at the all-day strip, pass 1 at the time rows; bit 1
// means something is hidden above, bit 2 below.
void CKTPlannerViewDay::AdjustOverflowIcons(BOOL)
{
    ClearOverflowIcons();
    const CSize icon = m_pPlanner != nullptr ? m_pPlanner->GetImageSize() : CSize(0, 0);
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    if (icon == CSize(0, 0) || (shown.IsEmpty() && !copies)) return;
    // In a move whose capture does not match, the selected originals are leaving their place, so
    // they should not call up an icon.
    const BOOL movingAway = IsDragDrop() && (GetDragDropEffect() & DROPEFFECT_MOVE) != 0 && !IsCaptureMatched();
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < days; ++i) {
            const COleDateTime date = m_DateStart + COleDateTimeSpan(i, 0, 0, 0);
            CRect test = m_ViewRects[i];
            if (pass == 0) test = CRect(test.left, test.top - m_nHeaderAllDayHeight, test.right, test.top);
            BYTE flags = 0;
            auto scan = [&](const CKTAppointmentArray& appointments, BOOL own) {
                // Once both bits are set, further appointments cannot change the result.
                for (INT_PTR j = 0; j < appointments.GetSize() && flags != 3; ++j) {
                    const CKTAppointment* appointment = appointments[j];
                    if (appointment == nullptr || (IsAllDayAppointment(*appointment) != 0) != (pass == 0)) continue;
                    if (!IsAppointmentInDate(*appointment, date) || appointment->IsVisibleDraw(date)) continue;
                    if (own && movingAway && appointment->IsSelected()) continue;
                    const CRect box = appointment->GetDrawRectForDate(date);
                    if (pass == 1) {
                        // The added pixel matches the visibility rule: in a view ending at 500, a
                        // box with top 499 shows one pixel, is marked hidden and counts as below.
                        if (test.top >= box.bottom) {
                            flags |= 1;
                        } else if (box.top + 1 >= test.bottom) {
                            flags |= 2;
                        }
                    } else if (box.top < test.top) {
                        flags |= 1;
                    } else if (test.bottom < box.bottom) {
                        flags |= 2;
                    }
                }
            };
            scan(shown, TRUE);
            if (copies) scan(m_arDragApps, FALSE);
            if (flags == 0) continue;
            if (pass == 1) {
                AddOverflowIcons(flags, test);
            } else {
                AddAllDayOverflowIcons(flags, test);
            }
        }
    }
}

namespace {

// One icon array of the more icons: one per day, or one for every day
// placed at the right end of the time bar.
void PlaceOverflowIcon(CArray<CRect, CRect>& icons, BOOL perDay, CPoint dayCorner, CPoint barCorner, CSize size)
{
    // In the shared case several days may report hidden appointments; the test for an empty array
    // keeps that to one icon at the time bar.
    if (perDay) {
        icons.Add(CRect(dayCorner, size));
    } else if (icons.IsEmpty()) {
        icons.Add(CRect(barCorner, size));
    }
}

}  // namespace

void CKTPlannerViewDay::AddOverflowIcons(BYTE flags, const CRect& rect)
{
    if (m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    const DWORD options = GetDrawFlags();
    const BOOL perDay = (options & kFlagIconPerDay) != 0;
    // Centres the icon in a row: a row of 20 and an icon of 12 leave 4 pixels above it. It only
    // shifts the icons placed per day.
    const int b = (options & kFlagIconCentred) != 0 ? (m_nRowHeight - icon.cy) / 2 : 0;
    const CRect& bar = m_rectTimeBar;
    if ((flags & 1) != 0) {
        PlaceOverflowIcon(m_UpRects, perDay, CPoint(rect.right - icon.cx, rect.top + b),
                          CPoint(bar.right - icon.cx, bar.top + m_nHeaderHeight + m_nHeaderAllDayHeight + 1), icon);
    }
    if ((flags & 2) != 0) {
        PlaceOverflowIcon(m_DownRects, perDay, CPoint(rect.right - icon.cx, rect.bottom - icon.cy - b - 1),
                          CPoint(bar.right - icon.cx, bar.bottom - icon.cy - 1), icon);
    }
}

// Same placing as for the time rows, but within the all-day strip; the shared icons go into the
// part of the time bar beside that strip, which HitTestArea treats as the corner.
void CKTPlannerViewDay::AddAllDayOverflowIcons(BYTE flags, const CRect& rect)
{
    if (m_pPlanner == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    const DWORD options = GetDrawFlags();
    const BOOL perDay = (options & kFlagIconPerDay) != 0;
    const int b = (options & kFlagIconCentred) != 0 ? (m_nRowHeight - icon.cy) / 2 : 0;
    const CRect& bar = m_rectTimeBar;
    if ((flags & 1) != 0) {
        PlaceOverflowIcon(m_AllDayUpRects, perDay, CPoint(rect.right - icon.cx, rect.top + b),
                          CPoint(bar.right - icon.cx, bar.top + m_nHeaderHeight + 1), icon);
    }
    if ((flags & 2) != 0) {
        PlaceOverflowIcon(m_AllDayDownRects, perDay, CPoint(rect.right - icon.cx, rect.bottom - icon.cy - b - 1),
                          CPoint(bar.right - icon.cx, bar.top + m_nHeaderHeight + m_nHeaderAllDayHeight - icon.cy - 1),
                          icon);
    }
}

// ---- hit tests ----

namespace {

// An icon wins over the area beneath it, and an up icon over a down icon where both cover the
// point.
int HitIcon(const CArray<CRect, CRect>& up, const CArray<CRect, CRect>& down, CPoint point, int area)
{
    for (INT_PTR i = 0; i < up.GetSize(); ++i) {
        if (up[i].PtInRect(point)) return CKTPlannerView::kHitUpIcon;
    }
    for (INT_PTR i = 0; i < down.GetSize(); ++i) {
        if (down[i].PtInRect(point)) return CKTPlannerView::kHitDownIcon;
    }
    return area;
}

}  // namespace

int CKTPlannerViewDay::HitTestArea(CPoint point) const
{
    int area = kHitNowhere;
    BOOL corner = FALSE;
    if (m_rectTimeBar.PtInRect(point)) {
        area = point.y > m_rectTimeBar.top + m_nHeaderHeight + m_nHeaderAllDayHeight ? kHitDayTimeBar : int(kHitNowhere);
        // The part of the time bar above the rows is no area of its own, but the shared all-day
        // icons lie there, so it is remembered for the icon test at the end.
        corner = area == kHitNowhere;
    } else if (m_rectView.left <= point.x && point.x <= m_rectView.right) {
        // The header heights count from y 0 of the window, so captions and all-day strip are told
        // apart by y alone.
        if (point.y >= 0 && point.y < m_nHeaderHeight) {
            area = kHitDayCaptions;
        } else if (point.y >= m_nHeaderHeight && point.y < m_nHeaderHeight + m_nHeaderAllDayHeight) {
            area = kHitAllDay;
        } else if (m_rectView.PtInRect(point)) {
            area = kHitClient;
        }
    }
    // Icons that are switched off are not drawn, so their places must not react either.
    if ((GetDrawFlags() & kFlagNoOverflowIcons) != 0) return area;
    if (area == kHitDayTimeBar || area == kHitClient) return HitIcon(m_UpRects, m_DownRects, point, area);
    if (area == kHitAllDay || corner) return HitIcon(m_AllDayUpRects, m_AllDayDownRects, point, area);
    return area;
}

// HitTestArea has already tried the icons, so an icon lying on an appointment is hit first. An
// appointment result of 0 means none, and the plain area is returned.
int CKTPlannerViewDay::HitTest(CPoint point) const
{
    const int area = HitTestArea(point);
    if (area != kHitAllDay && area != kHitClient) return area;
    const int appointment = HitTestAppointment(point);
    return appointment != 0 ? appointment : area;
}

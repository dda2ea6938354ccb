// The multi-resource view's painting: the day view's passes with the
// caption split into dates and resources, the rows of every resource
// column in its own working hours, the all-day band per column, the
// duration bars in the strips of their own resources and the line of
// resource captions.
#include <algorithm>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/views/KTPlannerViewMulti.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Paints the view in layers, where later passes may cover earlier ones: rows and duration strips,
// the all-day band with its entries, the time bar, the timed entries, overflow icons and finally
// the captions. The passes take their horizontal bounds from the cells that AdjustRects stored per
// resource and day, and skip a day for which a resource has no cell. GetPaintColumns turns the
// same cells into column records with working hours. Pens, fonts and drawing modes selected on the
// way are put back before each method returns.
constexpr COLORREF kMultiNoColor = 0xFF000000u;

void MultiClipTo(CKTPlannerSavedClip& clip, const CRect& rect)
{
    CRgn region;
    region.CreateRectRgnIndirect(&rect);
    clip.Intersect(region);
}

}  // namespace

void CKTPlannerViewMulti::OnPaint(CDC* dc, const CRect& client)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_pPlanner == nullptr) return;
    OnDrawClient(dc, m_rectView);
    OnDrawDurationBars(dc);
    if (m_nHeaderAllDayHeight > 0) {
        // The band sits directly above the rows: with the view top at 100 and a band height of 24
        // it covers 76 to 100.
        const CRect band(m_rectView.left, m_rectView.top - m_nHeaderAllDayHeight, m_rectView.right, m_rectView.top);
        OnDrawAllDayArea(dc, band);
        CKTPlannerSavedClip clip(*dc);
        MultiClipTo(clip, band);
        // The same drawing call runs twice with different clips, here for the band and later for
        // the rows. Without the clip, all-day bars scrolled out of the band could paint over its
        // neighbours. The qualified name goes straight to the base view and passes over the day
        // view.
        CKTPlannerView::DrawAppointments(dc, band, COleDateTime(0.0));
    }
    if (!m_rectTimeBar.IsRectEmpty()) OnDrawTimeBar(dc, m_rectTimeBar, IsCurrentTimeVisible());
    {
        // The block confines this clip to the entries. The captions drawn afterwards lie outside
        // m_rectView and would be cut away by it.
        CKTPlannerSavedClip clip(*dc);
        MultiClipTo(clip, m_rectView);
        CKTPlannerView::DrawAppointments(dc, m_rectView, COleDateTime(0.0));
    }
    CKTPlannerView::DrawOverflowIcons(dc);
    if (m_nHeaderHeight > 0) {
        // The bottom row height of the header is the resource line and the dates get what is left:
        // a header of 48 with rows of 20 gives 28 pixels to the dates and 20 to the resources.
        const int datesBottom = client.top + m_nHeaderHeight - m_nRowHeight;
        OnDrawDayCaptions(dc, CRect(m_rectView.left, client.top, client.right, datesBottom));
        DrawResourceCaptions(dc, CRect(m_rectView.left, datesBottom, client.right, datesBottom + m_nRowHeight));
    }
    UpdateToolTips();
}

void CKTPlannerViewMulti::GetPaintColumns(std::vector<PaintColumn>& columns) const
{
    const int step = GetTimeScaleMinutes();
    // This is whole-number division, so the scale must be from 1 to 60 minutes; the row arithmetic
    // is exact when it divides 60.
    const int perHour = 60 / step;
    // Working hours become row numbers counted from midnight: 8:30 on a 30-minute scale is 30 / 30
    // + 2 * 8 = row 17.
    const int defaultStart = GetFirstWorkingMinute(TRUE) / step + perHour * GetFirstWorkingHour(TRUE);
    const int defaultEnd = GetLastWorkingMinute(TRUE) / step + perHour * GetLastWorkingHour(TRUE);
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    // Taking the smaller count keeps the loop inside m_ViewRects when the day count has changed
    // but the rectangles have not been rebuilt yet.
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        for (const XResource& resource : m_Resources) {
            if (static_cast<int>(resource.m_Cells.size()) <= d) continue;
            int first = defaultStart, end = defaultEnd;
            // A resource with its own hours replaces both bounds at once; otherwise both come from
            // the defaults. A start of 9:15 on a 15-minute scale becomes 1 + 4 * 9 = row 37.
            if (PlannerHasOwnWorkingTime(resource)) {
                first = resource.m_dtWorkStart.GetMinute() / step + perHour * resource.m_dtWorkStart.GetHour();
                end = resource.m_dtWorkEnd.GetMinute() / step + perHour * resource.m_dtWorkEnd.GetHour();
            }
            // Columns are appended day by day and, within a day, in resource order. The vector is
            // not cleared here. The last field marks the current resource, the one whose columns
            // carry the time selection.
            columns.push_back({resource.m_Cells[static_cast<size_t>(d)], date, resource.m_ResourceID, first, end,
                               resource.m_ResourceID == current});
        }
    }
}

void CKTPlannerViewMulti::OnDrawAllDayArea(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillPlannerWorkingArea(dc, m_pPlanner, rect);
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    const UINT current = m_pPlanner != nullptr ? m_pPlanner->GetCurrentResourceID() : 0;
    if (days * static_cast<int>(m_Resources.size()) > 1) {
        CPen separator(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
        CPen* old = dc->SelectObject(&separator);
        for (int d = 0; d < days; ++d) {
            for (size_t k = 0; k < m_Resources.size(); ++k) {
                // The very first column needs no line on its left, as it starts at the edge of the
                // band.
                if ((d == 0 && k == 0) || static_cast<int>(m_Resources[k].m_Cells.size()) <= d) continue;
                const int x = m_Resources[k].m_Cells[static_cast<size_t>(d)].left;
                dc->MoveTo(x, rect.top);
                dc->LineTo(x, rect.bottom - 1);
            }
        }
        // The old pen must go back before the separator goes out of scope, because GDI does not
        // delete a pen that is still selected.
        dc->SelectObject(old);
    }
    for (int d = 0; d < days; ++d) {
        for (const XResource& resource : m_Resources) {
            if (static_cast<int>(resource.m_Cells.size()) <= d) continue;
            const CRect& column = resource.m_Cells[static_cast<size_t>(d)];
            // A selected day is highlighted only in the current resource's cell. The bottom pixel
            // row of the band is left uncovered.
            look->FillPlannerAllDayCell(dc, m_pPlanner, CRect(column.left, rect.top, column.right, rect.bottom - 1),
                                            FALSE, IsDaySelected(d) && resource.m_ResourceID == current);
        }
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        // Today's fill comes after the cells and spans the whole day, across all its resources.
        if (IsSameDay(date, COleDateTime::GetCurrentTime())) {
            look->FillPlannerAllDayCell(dc, m_pPlanner,
                                            CRect(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom - 1),
                                            TRUE, FALSE);
        }
    }
}

void CKTPlannerViewMulti::OnDrawDurationBars(CDC* dc)
{
    if (dc == nullptr || (GetDrawFlags() & kFlagShiftColumns) != 0 || m_nRowHeight <= 0) return;
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = IsDragDrop() && !m_arDragApps.IsEmpty();
    if (shown.IsEmpty() && !copies) return;
    const int strip = globalUtils.ScaleIntForWindow(6, m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr);
    const int step = GetTimeScaleMinutes();
    const int h = m_nRowHeight;
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    const int dayHeight = GetRowsPerDay() * h;
    const long first = PlannerDayNumber(m_DateStart);
    // With own set, GetDragDraw can hold back a stored entry that is being dragged; the drag
    // copies are painted without that test.
    auto paint = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            const CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || !IsAppointmentLong(appointment) || appointment->GetDurationColor() == kMultiNoColor) {
                continue;
            }
            if (own && GetDragDraw(*appointment) == kDrawNot) continue;
            // A resource the view does not list has no strip to draw in.
            const int index = FindResourceIndex(appointment->GetResourceID());
            if (index < 0) continue;
            const std::vector<CRect>& cells = m_Resources[static_cast<size_t>(index)].m_Cells;
            const long startDay = PlannerDayNumber(appointment->GetStart());
            const long endDay = PlannerDayNumber(appointment->GetFinish());
            // The cut flags mark entries that run beyond the shown days. With first 100 and three
            // days, an entry from day 98 to 101 has its start cut: day 100 is filled from midnight
            // and day 101 down to the finish time. An entry wholly outside leaves from above to,
            // so nothing is drawn.
            const BOOL startCut = startDay < first;
            const BOOL finishCut = endDay > first + days - 1;
            const long from = std::max(first, startDay);
            const long to = std::min(first + days - 1, endDay);
            CBrush brush(appointment->GetDurationColor());
            for (long day = from; day <= to; ++day) {
                const size_t k = static_cast<size_t>(day - first);
                if (k >= cells.size()) break;
                const CRect& column = cells[k];
                // The later deflate takes one pixel from each side. With a strip of 6 and a column
                // at 100, the bar covers 101 to 106; on the first day the extra pixel makes it
                // start at 100.
                CRect bar(column.left - (day == first ? 1 : 0), column.top - 1, column.left + strip + 1,
                          column.top - 1 + dayHeight);
                bar.DeflateRect(1, 0);
                if (!appointment->IsAllDay()) {
                    // Timed entries scroll with the rows, so the bar first moves to where midnight
                    // lies, often above the view. All-day entries keep the full, unscrolled bar.
                    bar.OffsetRect(0, -GetFirstVisibleRow() * h);
                    const int midnight = bar.top;
                    const COleDateTime& finish = appointment->GetFinish();
                    const COleDateTime& start = appointment->GetStart();
                    if (day == to && !finishCut) {
                        // Minutes since midnight become pixels: with rows of 20 on a 30-minute
                        // scale, 10:30 is 630 minutes, or 420 pixels. A finish at exactly 0:00
                        // gives the last day no height, and the empty test below skips it.
                        bar.bottom = midnight + CKTDrawManager::RoundHalfUp(h * (finish.GetHour() * 60.0 + finish.GetMinute()) / step);
                    }
                    if (day == from && !startCut) {
                        bar.top = midnight + CKTDrawManager::RoundHalfUp(h * (start.GetHour() * 60.0 + start.GetMinute()) / step);
                    }
                    // Clipping to the column removes the parts scrolled out above or below;
                    // without it they would run into the header.
                    bar.IntersectRect(bar, column);
                }
                if (!bar.IsRectEmpty()) dc->FillRect(bar, &brush);
            }
        }
    };
    paint(shown, TRUE);
    if (copies) paint(m_arDragApps, FALSE);
}

void CKTPlannerViewMulti::DrawResourceCaptions(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || m_Resources.empty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const HFONT before = (GetDrawFlags() & kFlagBoldCaptions) != 0 ? SelectFont(dc, TRUE, FALSE) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    for (int d = 0; d < days; ++d) {
        const CRect day(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        // front() is valid here because an empty list has already returned.
        const std::vector<CRect>& firstCells = m_Resources.front().m_Cells;
        DrawWeekDayCaption(dc, day, static_cast<int>(firstCells.size()) > d ? firstCells[static_cast<size_t>(d)].Width() : 0);
        for (const XResource& resource : m_Resources) {
            if (static_cast<int>(resource.m_Cells.size()) <= d) continue;
            CRect cell(resource.m_Cells[static_cast<size_t>(d)].left, rect.top, resource.m_Cells[static_cast<size_t>(d)].right,
                       rect.bottom);
            look->SetPlannerResourceCaptionMode(TRUE);
            const COLORREF textColor = DrawCaptionFrame(dc, cell, FALSE, FALSE, FALSE);
            DrawCaption(dc, cell, resource.m_strName, textColor, resource.m_bToolTip ? 0 : 1, FALSE);
        }
    }
    // The mode lives in the visual manager, not in this view, so leaving it on would affect
    // captions drawn later by others.
    look->SetPlannerResourceCaptionMode(FALSE);
    dc->SetBkMode(oldMode);
    // before stays null when bold captions are off, and then there is no font to put back.
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

// The day view's painting: the passes in their order, the time rows with
// working and non-working hours, the duration bars, the all-day area, the
// time bar with its labels and the current-time marker, the day captions
// and the more icons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr DWORD kFlagBoldSpecial = 0x100000;
constexpr DWORD kFlagBoldUpper = 0x1000000;
constexpr DWORD kFlagBoldUpperToday = 0x2000000;
constexpr DWORD kFlagMarkerAcross = 0x80000000u;
// RGB colours have a zero high byte, so this value cannot equal one of them and can stand for "no
// colour given".
constexpr COLORREF kNoColor = 0xFF000000u;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where a plain cast of value
// + 0.5 would shift at zero.
int RoundHalfUpPaint(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// A null or invalid date is never today; the status is tested before the days are compared.
BOOL IsToday(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid &&
           CKTPlannerView::IsSameDay(date, COleDateTime::GetCurrentTime());
}

// LineTo leaves out the end point, so callers can pass the right or bottom edge of a rectangle and
// stay inside it.
void DrawLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// The regular font at twice its height, for the hour numbers.
void MakeDoubleHeight(HFONT regular, CFont& font)
{
    LOGFONT face{};
    // On failure the font stays without a handle; OnDrawTimeBar tests for that and falls back to
    // the small font.
    if (::GetObject(regular, sizeof(face), &face) == 0) return;
    // The height may be negative, which GDI reads as character height; doubling keeps the sign and
    // so the meaning. Width 0 lets GDI pick the width that suits the new height.
    face.lfHeight *= 2;
    face.lfWidth = 0;
    font.CreateFontIndirect(&face);
}

}  // namespace

// Paints from back to front: rows, duration bars, all-day strip, time bar, timed appointments,
// icons, captions. Later passes cover earlier ones, so moving one changes what is seen on top.
void CKTPlannerViewDay::OnPaint(CDC* dc, const CRect& client)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_pPlanner == nullptr) return;
    OnDrawClient(dc, m_rectView);
    OnDrawDurationBars(dc);
    if (m_nHeaderAllDayHeight > 0) {
        CRect allDay = m_rectView;
        allDay.top = m_rectView.top - m_nHeaderAllDayHeight;
        allDay.bottom = m_rectView.top;
        OnDrawAllDayArea(dc, allDay);
        // The clip object lives until the end of this block, so the all-day bars are held to their
        // strip and a half-scrolled bar does not reach into captions or time rows.
        CKTPlannerSavedClip clip(*dc);
        CRgn region;
        region.CreateRectRgnIndirect(&allDay);
        clip.Intersect(region);
        DrawAppointments(dc, allDay, COleDateTime(0.0));
    }
    // Comes before the timed appointments because the current-time marker may run across the rows;
    // appointments are then painted over it.
    if (!m_rectTimeBar.IsRectEmpty()) OnDrawTimeBar(dc, m_rectTimeBar, IsCurrentTimeVisible());
    {
        CKTPlannerSavedClip clip(*dc);
        CRgn region;
        region.CreateRectRgnIndirect(&m_rectView);
        clip.Intersect(region);
        DrawAppointments(dc, m_rectView, COleDateTime(0.0));
    }
    // After both appointment passes, otherwise boxes would cover the icons.
    DrawOverflowIcons(dc);
    if (m_nHeaderHeight > 0) {
        OnDrawDayCaptions(dc, CRect(m_rectView.left, client.top, client.right, client.top + m_nHeaderHeight));
    }
    UpdateToolTips();
}

// ---- the time rows ----

BOOL CKTPlannerViewDay::IsWholeDaySelection() const
{
    // Only the clock times are compared, not the dates, so a selection over several full days
    // counts as well. Both directions are tested because start and end may be the wrong way round
    // after selecting backwards.
    auto at = [](const COleDateTime& date, int h, int m, int s) {
        return date.GetHour() == h && date.GetMinute() == m && date.GetSecond() == s;
    };
    return (at(m_SelStart, 0, 0, 0) && at(m_SelEnd, 23, 59, 59)) || (at(m_SelEnd, 0, 0, 0) && at(m_SelStart, 23, 59, 59));
}

void CKTPlannerViewDay::OnDrawClient(CDC* dc, const CRect& rect)
{
    // The row height must be positive here, as DrawColumnRows divides by it.
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_nRowHeight <= 0) return;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    CKTVisualManager* look = CKTVisualManager::Current();
    CPen hourPens[2], linePens[2];
    // Index 0 holds the non-working colour and 1 the working one, so a row can pick its pen
    // directly by its working state.
    for (int working = 0; working < 2; ++working) {
        hourPens[working].CreatePen(PS_SOLID, 0, GetWorkingColor(working, TRUE));
        linePens[working].CreatePen(PS_SOLID, 0, GetWorkingColor(working, FALSE));
    }
    const BOOL wholeDays = IsWholeDaySelection();
    // Fills the whole view as non-working first. DrawColumnRows relies on this and leaves ordinary
    // non-working rows unpainted.
    FillTimeBar(dc, rect, FALSE);
    const COLORREF selection = look->GetPlannerHourLineColor(m_pPlanner);
    CPen separator(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
    const COLORREF defaultNonWorking = look->GetPlannerBackColor(m_pPlanner);
    look->SetPlannerCellState(FALSE, FALSE);
    const BOOL bars = (GetDrawFlags() & kFlagShiftColumns) == 0;
    const int strip = globalUtils.ScaleIntForWindow(6, window);
    // Rows start to the right of the duration strip and its line: an unscaled strip of 6 moves
    // them by 7. Without strips they start at the column edge.
    const int inset = bars ? strip + 1 : 0;
    // The first call returns the pen that was there before; it must be kept until the end, because
    // DrawColumnRows selects further pens and does not put any back.
    CPen* oldPen = dc->SelectObject(&separator);
    const RowPaint paint{{&hourPens[0], &hourPens[1]}, {&linePens[0], &linePens[1]}, selection, defaultNonWorking, wholeDays};
    std::vector<PaintColumn> columns;
    GetPaintColumns(columns);
    for (const PaintColumn& column : columns) {
        CRect cell = column.rect;
        cell.left += inset;
        DrawColumnRows(dc, cell, column.date, column.resource, column.firstWorking, column.endWorking, column.selectable,
                       paint);
    }
    // The last row left one of its own pens selected, so the separator pen has to be chosen again
    // for the upright lines.
    dc->SelectObject(&separator);
    for (size_t c = 0; c < columns.size(); ++c) {
        const CRect& column = columns[c].rect;
        const CRect stripRect(column.left, column.top, column.left + strip, column.bottom);
        if (bars) dc->FillRect(stripRect, &globalData.brWindow);
        if (c > 0) DrawLine(dc, column.left, column.top, column.left, column.bottom);
        if (bars) DrawLine(dc, stripRect.right, column.top, stripRect.right, column.bottom);
    }
    // The old pen goes back before the local pens are destroyed, since a GDI pen must not be
    // deleted while it is selected.
    dc->SelectObject(oldPen);
}

// Turns the shown days into columns with their date, resource and working rows, so that
// DrawColumnRows needs no knowledge of how the columns came about.
void CKTPlannerViewDay::GetPaintColumns(std::vector<PaintColumn>& columns) const
{
    const int step = GetTimeScaleMinutes();
    // Rows are counted in whole steps per hour, so the step has to divide 60; above 60 this would
    // be 0. With 30-minute rows, work from 8:30 starts at row 30 / 30 + 2 * 8 = 17.
    const int perHour = 60 / step;
    const int firstWorking = GetFirstWorkingMinute() / step + perHour * GetFirstWorkingHour();
    const int endWorking = GetLastWorkingMinute() / step + perHour * GetLastWorkingHour();
    // The smaller of both counts, so that a day count changed ahead of the rectangles does not
    // lead past their end.
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    for (int d = 0; d < days; ++d) {
        columns.push_back({m_ViewRects[d], m_DateStart + COleDateTimeSpan(d, 0, 0, 0), GetCurrentResourceID(), firstWorking,
                           endWorking, TRUE});
    }
}

// Paints the visible rows of one column from top to bottom: background by selection, working state
// or interval colour, then the interval's text, then the line beneath.
void CKTPlannerViewDay::DrawColumnRows(CDC* dc, CRect cell, const COleDateTime& date, UINT resource, int firstWorking,
                                       int endWorking, BOOL selectable, const RowPaint& paint)
{
    const int step = GetTimeScaleMinutes();
    const int perHour = 60 / step;
    const int h = m_nRowHeight;
    const int firstRow = GetFirstVisibleRow();
    // Only rows that fit entirely are drawn, and none past midnight: a view 405 high with rows of
    // 20 gives 20 rows. What remains at the bottom keeps the fill from OnDrawClient.
    const int lastRow = std::min(firstRow + m_rectView.Height() / h, 24 * perHour);
    const int weekDay = date.GetDayOfWeek();
    // COleDateTime counts weekdays from 1 for Sunday to 7 for Saturday.
    const BOOL weekend = weekDay == 1 || weekDay == 7;
    // One pixel less than the row height, because the dividing line is drawn on that last pixel
    // row.
    cell.bottom = cell.top + h - 1;
    auto rowTime = [&](int row) {
        const int minute = row * step;
        return date + COleDateTimeSpan(0, minute / 60, minute % 60, 0);
    };
    CKTPlannerTimeIntervalInfo whole;
    whole.m_pView = this;
    // Asks once for the whole visible span. A type other than 0 then holds for all rows and saves
    // a query per row; 0 makes the loop ask for each row separately.
    const int wholeType = GetIntervalType(resource, rowTime(firstRow),
                                          rowTime(lastRow) - COleDateTimeSpan(0, 0, 1, 0) + COleDateTimeSpan(0, 0, 0, 59),
                                          whole);
    for (int row = firstRow; row < lastRow; ++row) {
        CKTPlannerTimeIntervalInfo own;
        own.m_pView = this;
        int type = wholeType;
        const CKTPlannerTimeIntervalInfo* info = &whole;
        if (wholeType == 0) {
            // The interval ends one second before the next row: 8:30:00 to 8:59:59 for a 30-minute
            // row, so neighbouring rows do not share a moment.
            type = GetIntervalType(resource, rowTime(row), rowTime(row) + COleDateTimeSpan(0, 0, step - 1, 59), own);
            info = &own;
        }
        const BOOL inHours = row >= firstWorking && row < endWorking;
        // Type 2 is working at any hour, 3 only within the working hours, and 0 within them on
        // weekdays. Any other type is non-working.
        const BOOL working = type == 2 || (type == 3 && inHours) || (type == 0 && !weekend && inHours);
        // Selected rows win over the working colours, except when full days are selected; then the
        // rows keep their usual colours.
        if (selectable && IsDateInSelection(rowTime(row)) && !paint.wholeDays) {
            dc->FillSolidRect(cell, paint.selection);
        } else if (working) {
            if (info->m_clrWorking != kNoColor) {
                dc->FillSolidRect(cell, info->m_clrWorking);
            } else {
                FillTimeBar(dc, cell, TRUE);
            }
        } else if (info->m_clrNonWorking != kNoColor && info->m_clrNonWorking != paint.defaultNonWorking) {
            dc->FillSolidRect(cell, info->m_clrNonWorking);
        }
        if (!info->m_strText.IsEmpty()) {
            // Both branches yield the colour in use before, so it can be put back in the same way
            // whether or not the interval brought its own.
            const COLORREF old = info->m_clrText != kNoColor ? dc->SetTextColor(info->m_clrText) : dc->GetTextColor();
            CRect text = cell;
            text.DeflateRect(info->m_rectTextMargins.left, info->m_rectTextMargins.top, info->m_rectTextMargins.right,
                             info->m_rectTextMargins.bottom);
            dc->DrawText(info->m_strText, &text, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
            dc->SetTextColor(old);
        }
        // The line beneath a row belongs to the hour if the next row starts one: with two rows per
        // hour, row 17 is followed by 18, so its line marks 9:00.
        dc->SelectObject((row + 1) % perHour == 0 ? paint.hourPens[working ? 1 : 0] : paint.linePens[working ? 1 : 0]);
        DrawLine(dc, cell.left, cell.bottom, cell.right, cell.bottom);
        cell.OffsetRect(0, h);
    }
}

// Paints the narrow coloured strips at the left of the day columns for all-day appointments that
// have a duration colour. It needs the strips drawn by OnDrawClient and so is off under the same
// flag.
void CKTPlannerViewDay::OnDrawDurationBars(CDC* dc)
{
    if (dc == nullptr || (GetDrawFlags() & kFlagShiftColumns) != 0 || m_nRowHeight <= 0) return;
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = IsDragDrop() && !m_arDragApps.IsEmpty();
    if (shown.IsEmpty() && !copies) return;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const int strip = globalUtils.ScaleIntForWindow(6, window);
    const int step = GetTimeScaleMinutes();
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    const int dayHeight = GetViewHourCount() * (60 / step) * m_nRowHeight;
    const BOOL movingAway = IsDragDrop() && (GetDragDropEffect() & DROPEFFECT_COPY) == 0 && !IsCaptureMatched();
    // Day numbers make it easy to cut an appointment to the shown days and to turn a day into a
    // column index by subtraction.
    const long first = PlannerDayNumber(m_DateStart);
    // Exact to the minute, unlike the boxes, which snap to rows: 13:45 with 30-minute rows of 20
    // pixels gives 20 * 825 / 30 = 550.
    auto offset = [&](const COleDateTime& time) {
        return CKTDrawManager::RoundHalfUp(m_nRowHeight * (time.GetHour() * 60.0 + time.GetMinute()) / step);
    };
    auto paint = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            const CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || !IsAllDayAppointment(*appointment) ||
                appointment->GetDurationColor() == kNoColor || (own && movingAway && appointment->IsSelected())) {
                continue;
            }
            // Cutting both ends to the shown days keeps day - first within m_ViewRects; if the
            // appointment lies outside them, from exceeds to and nothing is drawn.
            const long from = std::max(first, PlannerDayNumber(appointment->GetStart()));
            const long to = std::min(first + days - 1, PlannerDayNumber(appointment->GetFinish()));
            CBrush brush(appointment->GetDurationColor());
            for (long day = from; day <= to; ++day) {
                const CRect& column = m_ViewRects[day - first];
                // The sides are trimmed by a pixel further down. A column at 100 with a strip of 6
                // gives 100 to 107, then 101 to 106; in the first column the bar starts at 99 and
                // ends up as 100 to 106.
                CRect bar(column.left - (day == first ? 1 : 0), column.top - 1, column.left + strip + 1,
                          column.top - 1 + dayHeight);
                // Appointments flagged as all-day fill the strip from the column's top, whatever
                // the scroll position. The others follow their clock times, so their bar scrolls
                // with the rows and is cut to the column.
                if (!appointment->IsAllDay()) {
                    bar.OffsetRect(0, -GetFirstVisibleRow() * m_nRowHeight);
                    // Kept apart because bar.top may change below, while both offsets are measured
                    // from midnight. On days between start and finish neither line applies and the
                    // bar covers the full day.
                    const int midnight = bar.top;
                    if (day == PlannerDayNumber(appointment->GetFinish())) bar.bottom = midnight + offset(appointment->GetFinish());
                    if (day == PlannerDayNumber(appointment->GetStart())) bar.top = midnight + offset(appointment->GetStart());
                    bar.IntersectRect(bar, column);
                }
                bar.DeflateRect(1, 0);
                if (!bar.IsRectEmpty()) dc->FillRect(bar, &brush);
            }
        }
    };
    paint(shown, TRUE);
    if (copies) paint(m_arDragApps, FALSE);
}

void CKTPlannerViewDay::OnDrawAllDayArea(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillPlannerAllDayArea(dc, m_pPlanner, rect);
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    if (days >= 2) {
        CPen separator(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
        CPen* old = dc->SelectObject(&separator);
        // Starts at day 1, as the first column has no neighbour at its left.
        for (int d = 1; d < days; ++d) DrawLine(dc, m_ViewRects[d].left, rect.top, m_ViewRects[d].left, rect.bottom - 1);
        dc->SelectObject(old);
    }
    for (int d = 0; d < days; ++d) {
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom - 1);
        look->FillPlannerAllDayCell(dc, m_pPlanner, cell, IsToday(m_DateStart + COleDateTimeSpan(d, 0, 0, 0)),
                                    IsDaySelected(d));
    }
}

// ---- the time bar ----

void CKTPlannerViewDay::OnDrawTimeBar(CDC* dc, const CRect& rect, BOOL showTime)
{
    // The labels are drawn row by row from the scrolled start, even where they reach under the
    // header; the part above the rows is painted over at the end.
    if (dc == nullptr || m_nRowHeight <= 0) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const DWORD flags = GetDrawFlags();
    const BOOL narrow = (flags & kFlagNarrowTimeBar) != 0;
    const BOOL twelve = !Is24Hours();
    CString am = GetTimeDesignator(TRUE), pm = GetTimeDesignator(FALSE);
    am.MakeLower();
    pm.MakeLower();
    COLORREF line = globalData.clrBtnShadow;
    const COLORREF textColor = look->FillPlannerWeekBar(dc, m_pPlanner, rect, line);
    const COLORREF oldText = dc->SetTextColor(textColor);
    const int top = m_nHeaderHeight + m_nHeaderAllDayHeight;
    const int h = m_nRowHeight;
    const int perHour = 60 / GetTimeScaleMinutes();
    // The y of the first hour, moved up by the scrolled rows: headers of 68 in total, 16 scrolled
    // rows of 20 and a bar top of 0 give 67 - 320 = -253.
    int y = rect.top + top - 1 - m_nScrollPos * h;
    CPen pen(PS_SOLID, 0, line);
    CPen* oldPen = dc->SelectObject(&pen);
    const HFONT small = GetFont();
    CFont doubled;
    if (!narrow) MakeDoubleHeight(small, doubled);
    // A narrow bar uses its own font, a wide one the doubled font for the hour, or the small one
    // if doubling failed.
    const HFONT hourFont = narrow ? GetFont(FALSE, TRUE)
                                  : (doubled.GetSafeHandle() != nullptr ? static_cast<HFONT>(doubled.GetSafeHandle()) : small);
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), small);
    // With one row per hour the label is centred in it; with more rows it stays at the top of its
    // hour.
    const UINT format = perHour == 1 ? DT_SINGLELINE | DT_VCENTER | DT_RIGHT : DT_SINGLELINE | DT_RIGHT;
    const int margin = globalUtils.ScaleIntForWindow(5, window);
    const int extension = narrow ? margin : 0;
    const int viewRight = m_rectView.right;

    CRect marker;
    BOOL markerShown = FALSE;
    if (showTime) {
        // Hours since the first shown one, as a fraction: 13:45 in a view from 0:00 is 13.75, so
        // with two rows of 20 per hour the marker ends 550 pixels below y.
        const double hours = m_dtTimeLine.GetMinute() / 60.0 + m_dtTimeLine.GetHour() - GetFirstViewHour();
        marker.bottom = y + RoundHalfUpPaint(hours * perHour * h);
        marker.top = marker.bottom - (perHour == 1 ? h / 4 : h / 2);
        marker.left = rect.left + 5;
        marker.right = (flags & kFlagMarkerAcross) != 0 ? viewRight : rect.right;
        // A marker that crosses the view is drawn again after the header has been repainted, so it
        // is dropped once it ends above the rows; otherwise it would show over the header.
        const int limit = rect.top + ((flags & kFlagMarkerAcross) != 0 ? top : 0);
        markerShown = marker.bottom >= limit && marker.top <= rect.bottom;
        // Drawn before the labels, so the hours stay readable on top of it.
        if (markerShown) OnDrawTimeLine(dc, marker);
    }
    const int labelWidth = std::max(globalUtils.ScaleIntForWindow(18, window), dc->GetTextExtent(CString("000")).cx);
    int visibleLabels = 0;
    for (int hour = GetFirstViewHour(); hour <= GetLastViewHour(); ++hour) {
        CRect box(rect.left + margin, y, rect.right - margin, y + perHour * h);
        // Hours scrolled off above are skipped, but y has to move on, or all later hours would sit
        // too high.
        if (box.bottom < top) {
            y = box.bottom;
            continue;
        }
        // Short lines for the rows inside an hour appear from three rows per hour; four rows give
        // three of them, at r 1 to 3.
        if (perHour > 2 && !narrow) {
            for (int r = 1; r < perHour; ++r) {
                const int lineY = y + r * h;
                if (lineY >= top) DrawLine(dc, box.right - labelWidth, lineY, box.right, lineY);
            }
        }
        if (box.bottom >= top) DrawLine(dc, box.left, box.bottom, box.right + extension, box.bottom);
        if (box.bottom > top) {
            // Counts only hours whose start is in sight, so the am or pm mark below goes to the
            // first label that can be read in full.
            if (y >= top - 1) ++visibleLabels;
            // Hours past midnight begin again at 0. In the 12-hour form 0 and 12 both become 12,
            // and 13 becomes 1.
            int shown = hour >= 24 ? hour - 24 : hour;
            if (twelve) shown = shown % 12 == 0 ? 12 : shown % 12;
            CString text;
            if (perHour == 1 && !narrow) {
                if (twelve && shown == 12) {
                    text.Format("12 %s", static_cast<LPCTSTR>(hour % 24 < 12 ? am : pm));
                } else {
                    text.Format("%2d%s00", shown, static_cast<LPCTSTR>(GetTimeSeparator()));
                }
                dc->DrawText(text, &box, format);
            } else {
                if (!narrow) {
                    CString minutes = "00";
                    // In the 12-hour form the designator replaces "00" at 12 and at the first
                    // label in sight, which is enough to tell the half of the day for the hours
                    // after it.
                    if (twelve && (shown == 12 || visibleLabels == 1)) minutes = hour % 24 < 12 ? am : pm;
                    CRect small_(box.right - labelWidth, y, box.right, y + h);
                    dc->DrawText(minutes, &small_, DT_SINGLELINE | DT_CENTER);
                }
                // Takes the minutes' space off the box, so the right-aligned hour ends just before
                // them.
                box.right -= labelWidth;
                text.Format("%d", shown);
                ::SelectObject(dc->GetSafeHdc(), hourFont);
                dc->DrawText(text, &box, format);
                ::SelectObject(dc->GetSafeHdc(), small);
            }
        }
        y = box.bottom;
    }
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    // Must follow the labels: it covers those of a partly scrolled hour that reach above the rows.
    CRect above(rect.left, rect.top, rect.right, rect.top + top);
    COLORREF ignored = line;
    look->FillPlannerWeekBar(dc, m_pPlanner, above, ignored);
    DrawLine(dc, rect.left + extension, rect.top + top - 1, rect.right - margin + extension, rect.top + top - 1);
    DrawLine(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    dc->SelectObject(oldPen);
    dc->SetTextColor(oldText);
    // The right edge line was drawn over the marker just now, so the part across the view starts
    // on that very pixel and joins the two pieces.
    if (markerShown && (flags & kFlagMarkerAcross) != 0) {
        OnDrawTimeLine(dc, CRect(rect.right - 1, marker.top, viewRight, marker.bottom));
    }
}

void CKTPlannerViewDay::OnDrawTimeLine(CDC* dc, const CRect& rect)
{
    CKTVisualManager::Current()->DrawPlannerTimeLine(dc, m_pPlanner, rect);
}

// ---- the captions ----

void CKTPlannerViewDay::OnDrawDayCaptions(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    if (days <= 0) return;
    DrawWeekDayCaption(dc, rect, m_ViewRects[0].Width());
    const DWORD flags = GetDrawFlags();
    // This is the font that every caption starts from; DrawDayCaption has to return to it, or bold
    // type would carry over to the next day.
    const HFONT before = SelectFont(dc, (flags & kFlagBoldCaptions) != 0, (flags & kFlagTallCaptions) != 0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int d = 0; d < days; ++d) {
        const CRect cell(m_ViewRects[d].left, rect.top, m_ViewRects[d].right, rect.bottom);
        DrawDayCaption(dc, cell, m_DateStart + COleDateTimeSpan(d, 0, 0, 0), IsDaySelected(d));
    }
    dc->SetBkMode(oldMode);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

// Draws one caption in one of three forms: a date fitted to the cell, two texts side by side in
// one row, or two rows. The frame comes first each time, because filling it also yields the text
// colour.
void CKTPlannerViewDay::DrawDayCaption(CDC* dc, const CRect& cell, const COleDateTime& date, BOOL selected)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const DWORD flags = GetDrawFlags();
    const BOOL boldAll = (flags & kFlagBoldCaptions) != 0;
    const BOOL boldSpecial = !boldAll && (flags & kFlagBoldSpecial) != 0;
    const BOOL large = (flags & kFlagTallCaptions) != 0;
    const BOOL twoRows = (flags & kFlagCaptionNumbersOver) != 0;
    const BOOL today = IsToday(date);
    // Where captions are not bold throughout, the flag makes today and the first day of a month
    // stand out.
    const BOOL special = boldSpecial && (today || date.GetDay() == 1);
    const HFONT dayFont = special ? SelectFont(dc, TRUE, large) : nullptr;
    auto fill = [&](CRect area) {
        look->SetPlannerCaptionMode(TRUE);
        return DrawCaptionFrame(dc, area, selected, today, FALSE);
    };
    if ((flags & (kFlagWideCaptions | kFlagCaptionNumbersOver)) == 0) {
        DrawCaptionForDate(dc, cell, date, fill(cell), 1, FALSE);
    } else {
        CString text;
        FormatCaptionText(date, text, m_strCaptionFormat);
        // The line break in the formatted text parts the caption in two; without one, the text is
        // drawn whole, whichever of the two flags is set.
        const int split = text.Find('\n');
        if (split < 0) {
            DrawCaption(dc, cell, text, fill(cell), 0, FALSE);
        } else if (twoRows) {
            const BOOL largeUpper = (flags & kFlagLargeSecondCaption) != 0;
            // The row with the larger font gets more room. In a cell 36 high the upper row takes
            // 20 if only it is large, 16 if only the lower is, and 18 if both or neither are.
            const int middle = largeUpper && large ? cell.top + cell.Height() / 2
                               : largeUpper        ? cell.top + cell.Height() * 20 / 36
                               : large             ? cell.top + cell.Height() * 4 / 9
                                                   : cell.top + cell.Height() / 2;
            const CRect upper(cell.left, cell.top, cell.right, middle);
            const CRect lower(cell.left, middle, cell.right, cell.bottom);
            COLORREF upperColor, lowerColor;
            // Some looks frame each row by itself, and the two fills may then return different
            // text colours; otherwise one frame serves both rows.
            if (look->IsPlannerCaptionPerRow()) {
                upperColor = fill(upper);
                lowerColor = fill(lower);
            } else {
                upperColor = lowerColor = fill(cell);
            }
            SelectFont(dc, boldAll || special, large);
            // The text before the line break goes into the lower row and the rest into the upper
            // one, so the order on screen is the reverse of the format.
            DrawCaption(dc, lower, text.Left(split), lowerColor, 0, FALSE);
            const BOOL boldUpper = (flags & kFlagBoldUpper) != 0 || ((flags & kFlagBoldUpperToday) != 0 && today);
            SelectFont(dc, boldUpper, largeUpper);
            DrawCaption(dc, upper, text.Mid(split + 1), upperColor, 0, FALSE);
        } else {
            const COLORREF color = fill(cell);
            DrawCaption(dc, cell, text.Left(split), color, 0, FALSE);
            // On the first of a month only the first text is bold, so the font changes back before
            // the second; for today both stay bold.
            if (special && !today) SelectFont(dc, FALSE, large);
            DrawCaption(dc, cell, text.Mid(split + 1), color, 1, FALSE);
        }
    }
    // Puts back the caption font wherever a branch above may have changed it, ready for the next
    // day.
    if (dayFont != nullptr || twoRows) SelectFont(dc, boldAll, large);
}

// ---- the more icons ----

void CKTPlannerViewDay::DrawOverflowIcons(CDC* dc)
{
    // HitTestArea tests the same flag, so icons that are switched off are neither drawn nor
    // clickable.
    if (dc == nullptr || m_pPlanner == nullptr || (GetDrawFlags() & kFlagNoOverflowIcons) != 0) return;
    const CSize icon = m_pPlanner->GetImageSize();
    if (m_nHeaderAllDayHeight < icon.cy) return;
    DrawIconsAt(dc, 0, m_AllDayUpRects);
    DrawIconsAt(dc, 1, m_AllDayDownRects);
    CKTPlannerView::DrawOverflowIcons(dc);
}

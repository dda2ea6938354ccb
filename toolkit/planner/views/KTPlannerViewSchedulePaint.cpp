// The schedule view's painting: the passes in their order, the resource
// names, the slot grid of every resource row with its working hours and
// the selection, the day captions, the horizontal time scale with its hour
// labels and the current-time marker, the duration bars in the lower half
// of the band, and the minute timer that redraws only the band's upper half.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The high byte is set, which RGB() leaves at zero, so the value cannot match a colour made that
// way and can mark a colour that was not given.
constexpr COLORREF kSchedNoColor = 0xFF000000u;

// LineTo leaves out the end point, so an end coordinate names the pixel just past the line. The
// pen selected at the time is used.
void SchedLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Can only narrow the clip; OnPaint builds on that when it calls this twice on one saved clip.
void SchedClipTo(CKTPlannerSavedClip& clip, const CRect& rect)
{
    CRgn region;
    region.CreateRectRgnIndirect(&rect);
    clip.Intersect(region);
}

// Minutes from the first view hour to a time, as pixels of the slot grid.
int SchedMinuteX(int minutes, int slotWidth, int step)
{
    // Rounded to the nearest pixel: 100 minutes at slot 20 and step 30 are 66.67, so 67. The
    // marker and IsCurrentTimeVisible both use this and therefore agree on the position.
    return static_cast<int>(std::floor(static_cast<double>(minutes) * slotWidth / step + 0.5));
}

}  // namespace

// ---- the passes ----

void CKTPlannerViewSchedule::OnPaint(CDC* dc, const CRect& client)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_pPlanner == nullptr) return;
    if (!m_rectResources.IsRectEmpty()) OnDrawResourceCaptions(dc, m_rectResources);
    const int lastRight = m_ViewRects.IsEmpty() ? m_rectView.right : m_ViewRects[m_ViewRects.GetSize() - 1].right;
    {
        CKTPlannerSavedClip clip(*dc);
        // This clip starts at client.top, so it takes in the captions and the band as well as the
        // slots, but nothing left of the view, where scrolled days would otherwise run on.
        SchedClipTo(clip, CRect(m_rectView.left, client.top, m_rectView.right, m_rectView.bottom));
        // OnDrawClient fills the background up behind the captions and the band, so it has to come
        // before both of them.
        OnDrawClient(dc, m_rectView);
        if (m_nHeaderHeight > 0) {
            CRect captions(m_rectView.left, client.top, client.right, client.top + m_nHeaderHeight);
            if (lastRight < m_rectView.right) captions.right = lastRight + 1;
            OnDrawDayCaptions(dc, captions);
        }
        if (!m_rectTimeBar.IsRectEmpty()) OnDrawTimeBar(dc, m_rectTimeBar, IsCurrentTimeVisible());
        // Days that end before the view does leave a free strip on the right; the duration bars
        // are kept out of it.
        if (lastRight < m_rectView.right) SchedClipTo(clip, CRect(m_rectView.left, client.top, lastRight, m_rectView.bottom));
        OnDrawDurationBars(dc);
    }
    {
        CKTPlannerSavedClip clip(*dc);
        // The bars get a tighter clip than the grid, so that one scrolled up does not cover the
        // captions or the band. The icons follow the bars in order to lie on top of them.
        SchedClipTo(clip, m_rectView);
        DrawAppointments(dc, m_rectView, COleDateTime(0.0));
    }
    DrawOverflowIcons(dc);
    UpdateToolTips();
}

BYTE CKTPlannerViewSchedule::DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date)
{
    // Names CKTPlannerView outright, so any handling in CKTPlannerViewDay, which
    // GetResourceIDFromPoint falls back on, is passed over.
    return CKTPlannerView::DrawAppointments(dc, rect, date);
}

void CKTPlannerViewSchedule::DrawOverflowIcons(CDC* dc) { CKTPlannerView::DrawOverflowIcons(dc); }

// ---- the resource names ----

void CKTPlannerViewSchedule::OnDrawResourceCaptions(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->SetPlannerCaptionMode(FALSE);
    look->FillPlannerMonthCaption(dc, m_pPlanner, rect);
    const HFONT before = SelectFont(dc);
    CPen separator(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
    CPen* oldPen = dc->SelectObject(&separator);
    const COLORREF oldText = dc->GetTextColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    SchedLine(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
    SchedLine(dc, rect.left, m_rectView.top, rect.right, m_rectView.top);
    const BOOL scrolled = m_Resources.size() >= 2;
    const CRect rows(rect.left, m_rectView.top, rect.right, m_rectView.bottom);
    for (const XResource& row : m_Resources) {
        if (row.m_Cells.empty()) continue;
        CRect cell(rect.left, row.m_Cells.front().top, rect.right, row.m_Cells.front().bottom);
        if (scrolled) cell.OffsetRect(0, -m_nScrollPos);
        // The visible part of the row, not the row itself, takes the name, so that the name stays
        // in sight when the row is partly scrolled out at the top.
        cell.IntersectRect(cell, rows);
        if (cell.Height() <= 0) continue;
        CRect none;
        // Called with an empty rectangle, for the text colour it returns.
        const COLORREF textColor = DrawCaptionFrame(dc, none, FALSE, FALSE, TRUE);
        if (cell.top > m_rectView.top && cell.top < m_rectView.bottom) SchedLine(dc, cell.left, cell.top, cell.right, cell.top);
        CRect text = cell;
        text.bottom = std::min<int>(text.bottom, text.top + m_nRowHeight);
        if (text.Height() <= 2) continue;
        text.left += 5;
        dc->SetTextColor(textColor);
        dc->DrawText(row.m_strName, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    // The old pen goes back before separator is destroyed, since GDI does not delete a pen that is
    // still selected.
    dc->SelectObject(oldPen);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

// ---- the slot grid ----

void CKTPlannerViewSchedule::OnDrawClient(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || m_pPlanner == nullptr || m_nSlotWidth <= 0) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const std::vector<XResource> rows = GetRows();
    const BOOL scrolled = rows.size() >= 2;
    const BOOL compact = IsCompact();
    const int step = GetTimeScaleMinutes();
    // The slot count of an hour is exact only for steps that divide 60, and the remainder by
    // perHour further down needs a step of at most 60.
    const int perHour = 60 / step;
    const int slot = m_nSlotWidth;
    // Working times are turned into slot indexes counted from midnight, just as the slot loop
    // counts: 8:30 with step 30 is 8 * 2 + 1 = 17.
    const int defaultStart = GetFirstWorkingHour(TRUE) * perHour + GetFirstWorkingMinute(TRUE) / step;
    const int defaultEnd = GetLastWorkingHour(TRUE) * perHour + GetLastWorkingMinute(TRUE) / step;
    const int firstSlot = GetFirstViewHour() * perHour;
    const int lastSlot = (GetFirstViewHour() + GetViewHourCount()) * perHour;
    CPen hourPens[2], linePens[2];
    for (int working = 0; working < 2; ++working) {
        hourPens[working].CreatePen(PS_SOLID, 0, GetWorkingColor(working, TRUE));
        linePens[working].CreatePen(PS_SOLID, 0, GetWorkingColor(working, FALSE));
    }
    CRect background = rect;
    // The background reaches up behind captions and band and is laid under all slots in the
    // non-working look, so later a non-working cell needs a fill only if its colour differs.
    background.top -= m_nHeaderHeight + m_rectTimeBar.Height();
    FillTimeBar(dc, background, FALSE);
    const COLORREF selection = look->GetPlannerHourLineColor(m_pPlanner);
    CPen separator(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
    const COLORREF defaultNonWorking = look->GetPlannerBackColor(m_pPlanner);
    look->SetPlannerCellState(FALSE, FALSE);
    CPen* oldPen = dc->SelectObject(&separator);
    const UINT current = m_pPlanner->GetCurrentResourceID();
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    auto slotTime = [&](const COleDateTime& date, int index) {
        const int minute = index * step;
        return date + COleDateTimeSpan(0, minute / 60, minute % 60, 0);
    };
    // Ends an interval on the last second of its slot, 9:00 to 9:29:59 for step 30, so that it
    // does not touch the next slot.
    const COleDateTimeSpan slotLast(0, 0, step - 1, 59);
    for (int d = 0; d < days; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        const int weekDay = date.GetDayOfWeek();
        // GetDayOfWeek counts from 1 for Sunday to 7 for Saturday.
        const BOOL weekend = weekDay == 1 || weekDay == 7;
        const int dayRight = m_ViewRects[d].right - m_nHScrollPos;
        for (const XResource& row : rows) {
            if (static_cast<int>(row.m_Cells.size()) <= d) continue;
            int workStart = defaultStart, workEnd = defaultEnd;
            if (PlannerHasOwnWorkingTime(row)) {
                workStart = row.m_dtWorkStart.GetHour() * perHour + row.m_dtWorkStart.GetMinute() / step;
                workEnd = row.m_dtWorkEnd.GetHour() * perHour + row.m_dtWorkEnd.GetMinute() / step;
            }
            CRect cell = row.m_Cells[static_cast<size_t>(d)];
            cell.OffsetRect(-m_nHScrollPos, scrolled ? -m_nScrollPos : 0);
            cell.right = cell.left + slot;
            // The first pixel stays free: the line after a slot is drawn at its right edge, which
            // is where the next slot begins, and the next fill would wipe it out.
            if (!compact) cell.left += 1;
            CKTPlannerTimeIntervalInfo whole;
            whole.m_pView = this;
            // The whole shown part of the day is asked for first. A type other than 0 holds for
            // all its slots; only with 0 is each slot asked for on its own. Slots 16 to 35 at step
            // 30 ask for 8:00 to 17:59:59.
            const int wholeType =
                GetIntervalType(row.m_ResourceID, slotTime(date, firstSlot), slotTime(date, lastSlot - 1) + slotLast, whole);
            for (int s = firstSlot; s < lastSlot; ++s, cell.OffsetRect(slot, 0)) {
                if (cell.left > m_rectView.right) break;
                // The cell still moves on through the loop's last clause, so that it keeps in step
                // with s.
                if (cell.right < m_rectView.left) continue;
                CKTPlannerTimeIntervalInfo own;
                own.m_pView = this;
                int type = wholeType;
                const CKTPlannerTimeIntervalInfo* info = &whole;
                if (wholeType == 0) {
                    type = GetIntervalType(row.m_ResourceID, slotTime(date, s), slotTime(date, s) + slotLast, own);
                    info = &own;
                }
                const BOOL inHours = s >= workStart && s < workEnd;
                // Type 2 is working time at any hour, type 3 keeps to the working hours but
                // ignores the weekend, and type 0 minds both. With hours from 8 to 17, Saturday
                // 10:00 is working for 3 but not for 0. Other types are not working.
                const BOOL working = type == 2 || (type == 3 && inHours) || (type == 0 && !weekend && inHours);
                // The selection goes before the working colours and shows only in the row of the
                // planner's current resource.
                if (row.m_ResourceID == current && IsDateInSelection(slotTime(date, s))) {
                    dc->FillSolidRect(cell, selection);
                } else if (working) {
                    if (info->m_clrWorking != kSchedNoColor) {
                        dc->FillSolidRect(cell, info->m_clrWorking);
                    } else {
                        FillTimeBar(dc, cell, TRUE);
                    }
                } else if (info->m_clrNonWorking != kSchedNoColor && info->m_clrNonWorking != defaultNonWorking) {
                    dc->FillSolidRect(cell, info->m_clrNonWorking);
                }
                // Drawn slot by slot, so a text that comes with the whole day repeats in each slot
                // of it on screen.
                if (!info->m_strText.IsEmpty()) {
                    const COLORREF old = info->m_clrText != kSchedNoColor ? dc->SetTextColor(info->m_clrText) : dc->GetTextColor();
                    CRect text = cell;
                    text.DeflateRect(info->m_rectTextMargins.left, info->m_rectTextMargins.top,
                                     info->m_rectTextMargins.right, info->m_rectTextMargins.bottom);
                    dc->DrawText(info->m_strText, &text, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
                    dc->SetTextColor(old);
                }
                if (s == lastSlot - 1) {
                    dc->SelectObject(&separator);
                    SchedLine(dc, dayRight - 1, cell.top, dayRight - 1, cell.bottom);
                    SchedLine(dc, dayRight, cell.top, dayRight, cell.bottom);
                } else if (!compact && cell.right > m_rectView.left) {
                    // The line on the right edge belongs to the time at which the slot ends: with
                    // step 30, slot 17 (8:30) ends at 9:00, 18 % 2 is 0, and the hour pen is used.
                    dc->SelectObject((s + 1) % perHour == 0 ? &hourPens[working ? 1 : 0] : &linePens[working ? 1 : 0]);
                    SchedLine(dc, cell.right, cell.top, cell.right, cell.bottom);
                }
            }
            if (scrolled) {
                const int top = row.m_Cells.front().top - m_nScrollPos;
                if (top >= m_rectView.top) {
                    dc->SelectObject(&separator);
                    const int right = std::min<int>(row.m_Cells.back().right - m_nHScrollPos, m_rectView.right);
                    SchedLine(dc, m_rectView.left, top, right, top);
                }
            }
        }
    }
    dc->SelectObject(oldPen);
}

// ---- captions ----

int CKTPlannerViewSchedule::DrawWeekDayCaption(CDC* dc, const CRect& rect, int step)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const int lastRight = m_ViewRects.IsEmpty() ? m_rectView.right : m_ViewRects[m_ViewRects.GetSize() - 1].right;
    CRect fill = rect;
    fill.left -= 1;
    if (lastRight < m_rectView.right) fill.right = lastRight + 1;
    look->FillPlannerWeekDayCaption(dc, m_pPlanner, fill);
    if (step > 0 && !m_ViewRects.IsEmpty()) {
        const int start = m_ViewRects[0].left - m_nHScrollPos;
        const int end = lastRight - m_nHScrollPos;
        // Here step is the width of one day, and a border sits on the seam after each day but the
        // last. Start 0, step 100 and end 300 put borders at 99 and 199, while 299 fails the test
        // against 296.
        for (CRect cell(start + 1, rect.top, start + step - 1, rect.bottom); cell.right < end - 4; cell.OffsetRect(step, 0)) {
            look->DrawPlannerWeekDayCaptionBorder(dc, m_pPlanner,
                                                  CRect(cell.right, rect.top + 2, cell.right + 2, rect.bottom - 2));
        }
    }
    return rect.right - 4;
}

void CKTPlannerViewSchedule::OnDrawDayCaptions(CDC* dc, const CRect& rect)
{
    if (dc == nullptr) return;
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    if (days <= 0) return;
    // The width of the first day stands for all of them, so the borders fit only days of equal
    // width.
    DrawWeekDayCaption(dc, rect, m_ViewRects[0].Width());
    const DWORD flags = GetDrawFlags();
    const HFONT before = SelectFont(dc, (flags & kFlagBoldCaptions) != 0, (flags & kFlagTallCaptions) != 0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int d = 0; d < days; ++d) {
        CRect cell(m_ViewRects[d].left - m_nHScrollPos, rect.top, m_ViewRects[d].right - m_nHScrollPos, rect.bottom);
        if (cell.right <= m_rectView.left || cell.left >= m_rectView.right) continue;
        cell.left = std::max<int>(cell.left, m_rectView.left);
        cell.right = std::min<int>(cell.right, m_rectView.right);
        DrawDayCaption(dc, cell, m_DateStart + COleDateTimeSpan(d, 0, 0, 0), FALSE);
    }
    dc->SetBkMode(oldMode);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

// ---- the time scale ----

BOOL CKTPlannerViewSchedule::IsCurrentTimeVisible() const
{
    const int days = GetViewDayCount();
    if (m_ViewRects.GetSize() != days || m_nSlotWidth <= 0) return FALSE;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (now.GetStatus() != COleDateTime::valid || now.GetHour() < GetFirstViewHour() || now.GetHour() > GetLastViewHour()) {
        return FALSE;
    }
    const long day = PlannerDayNumber(now) - PlannerDayNumber(m_DateStart);
    if (day < 0 || day >= days) return FALSE;
    const int minutes = (now.GetHour() - GetFirstViewHour()) * 60 + now.GetMinute();
    // The pixel position is tested as well as the hour, since a time within the shown hours can
    // still be scrolled out of view. The 1 added here matches the marker's position in
    // OnDrawTimeBar.
    const int x = m_ViewRects[static_cast<INT_PTR>(day)].left + 1 +
                  SchedMinuteX(minutes, m_nSlotWidth, GetTimeScaleMinutes()) - m_nHScrollPos;
    return m_rectView.left <= x && x <= m_rectView.right;
}

void CKTPlannerViewSchedule::OnDrawTimeBar(CDC* dc, const CRect& rect, BOOL showTime)
{
    if (dc == nullptr || m_nRowHeight <= 0 || m_nSlotWidth <= 0) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const DWORD flags = GetDrawFlags();
    const BOOL large = (flags & kFlagNarrowTimeBar) != 0;
    const BOOL compact = IsCompact();
    const BOOL twelve = !Is24Hours();
    CString am = GetTimeDesignator(TRUE), pm = GetTimeDesignator(FALSE);
    am.MakeLower();
    pm.MakeLower();
    COLORREF line = globalData.clrBtnShadow;
    const COLORREF textColor = look->FillPlannerWeekBar(dc, m_pPlanner, rect, line);
    const COLORREF oldText = dc->SetTextColor(textColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const int middle = (rect.top + rect.bottom) / 2;
    if (m_bDurationBand) FillTimeBar(dc, CRect(rect.left, middle, rect.right, rect.bottom), TRUE);
    const HFONT small = GetFont();
    CFont doubled;
    if (!large) {
        LOGFONT face{};
        if (::GetObject(small, sizeof(face), &face) != 0) {
            face.lfHeight *= 2;
            // Width 0 lets GDI pick the width that goes with the doubled height. If no font can be
            // made, the small one serves for the hours too.
            face.lfWidth = 0;
            doubled.CreateFontIndirect(&face);
        }
    }
    const HFONT hourFont = large ? GetFont(FALSE, TRUE)
                                 : (doubled.GetSafeHandle() != nullptr ? static_cast<HFONT>(doubled.GetSafeHandle()) : small);
    const HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), small);
    const UINT format = DT_SINGLELINE | (compact ? DT_NOCLIP : 0);
    const int step = GetTimeScaleMinutes();
    const int perHour = 60 / step;
    const int slot = m_nSlotWidth;
    const int h = m_nRowHeight;
    const int days = std::min<int>(GetViewDayCount(), static_cast<int>(m_ViewRects.GetSize()));
    const int firstHour = GetFirstViewHour(), lastHour = GetLastViewHour();

    if (showTime) {
        const long day = PlannerDayNumber(m_dtTimeLine) - PlannerDayNumber(m_DateStart);
        if (day >= 0 && day < days) {
            const int minutes = m_dtTimeLine.GetMinute() + (m_dtTimeLine.GetHour() - firstHour) * 60;
            const int x = m_ViewRects[static_cast<INT_PTR>(day)].left + 1 + SchedMinuteX(minutes, slot, step) - m_nHScrollPos;
            // The marker ends at the current time and reaches back from it. With duration bars it
            // stops at the middle, so that OnTimer can redraw it without touching the lower half.
            const CRect marker(x - (perHour == 1 ? h / 4 : h / 2), rect.top, x, m_bDurationBand ? middle : rect.bottom);
            OnDrawTimeLine(dc, marker);
        }
    }
    const int margin = globalUtils.ScaleIntForWindow(5, window);
    // Measured as the width of three digits but used downwards: the slot ticks begin this far
    // below the top, the hour lines only margin below it, so the hours stand out.
    const int labelWidth = std::max(18, static_cast<int>(dc->GetTextExtent(CString("000")).cx));
    CPen pen(PS_SOLID, 0, line);
    CPen* oldPen = dc->SelectObject(&pen);
    // Runs on from hour to hour and across the days without being set again, so an hour that is
    // skipped must add its width too. The result matches the day rectangles only if each is as
    // wide as its shown hours.
    int x = rect.left - m_nHScrollPos;
    for (int d = 0; d < days; ++d) {
        BOOL firstOfDay = TRUE;
        for (int hour = firstHour; hour <= lastHour; ++hour) {
            const CRect box(x, rect.top, x + perHour * slot, rect.bottom);
            if (box.right < rect.left) {
                x = box.right;
                continue;
            }
            if (!compact && perHour > 1) {
                for (int k = 1; k < perHour; ++k) {
                    const int tick = x + k * slot;
                    if (tick > rect.left) SchedLine(dc, tick, rect.top + labelWidth, tick, rect.bottom);
                }
            }
            if (!compact && x > rect.left) SchedLine(dc, x, rect.top + margin, x, rect.bottom);
            x = box.right;
            if (hour == lastHour) {
                SchedLine(dc, x - 1, rect.top, x - 1, rect.bottom);
                SchedLine(dc, x, rect.top, x, rect.bottom);
            }
            if (box.right <= rect.left || (compact && hour != firstHour && hour != lastHour)) continue;
            int shown = hour >= 24 ? hour - 24 : hour;
            // Hours 0 and 12 both give 12, and 13 gives 1; the designator is therefore chosen from
            // hour, not from shown.
            if (twelve) shown = shown % 12 == 0 ? 12 : shown % 12;
            const CString& designator = hour % 24 < 12 ? am : pm;
            // The first label that begins inside the view carries the am or pm text for its day;
            // when the earlier hours are scrolled out, a later hour gets it.
            const BOOL firstLabel = firstOfDay && box.left >= rect.left - 1;
            if (box.left >= rect.left - 1) firstOfDay = FALSE;
            CRect label = box;
            label.left += margin;
            CString text;
            if (perHour == 1 && !large) {
                if (twelve && (shown == 12 || compact)) {
                    text.Format("%d %s", shown, static_cast<LPCTSTR>(designator));
                } else {
                    text.Format("%2d%s00", shown, static_cast<LPCTSTR>(GetTimeSeparator()));
                }
                if (compact && hour == lastHour) {
                    label.right -= margin;
                    dc->DrawText(text, &label, format | DT_RIGHT);
                } else {
                    dc->DrawText(text, &label, format);
                }
                continue;
            }
            label.right = label.left + slot;
            CString tail;
            // In twelve-hour form, hour 13 is a 1 followed by the pm text if it is the day's first
            // label. Otherwise a small "00" follows, or nothing when large is set.
            if (twelve && (shown == 12 || firstLabel || compact)) {
                tail = designator;
            } else if (!large) {
                tail = "00";
            }
            text.Format("%d", shown);
            ::SelectObject(dc->GetSafeHdc(), hourFont);
            // Measured while hourFont is still selected, because the tail is placed by this width
            // after the small font has gone back in.
            const int numberWidth = dc->GetTextExtent(text).cx;
            if (compact && hour == lastHour) {
                CRect number = label;
                // The last compact label is set from the right: the number moves left by its own
                // width plus three margins, or two without a tail, and the tail ends two margins
                // before the label's edge.
                number.OffsetRect(-(numberWidth + (tail.IsEmpty() ? 2 : 3) * margin), 0);
                dc->DrawText(text, &number, format | DT_RIGHT);
                ::SelectObject(dc->GetSafeHdc(), small);
                CRect rest = label;
                rest.right -= 2 * margin;
                if (!tail.IsEmpty()) dc->DrawText(tail, &rest, format | DT_RIGHT);
            } else {
                dc->DrawText(text, &label, format);
                ::SelectObject(dc->GetSafeHdc(), small);
                CRect rest = label;
                rest.left += numberWidth + margin;
                if (!tail.IsEmpty()) dc->DrawText(tail, &rest, format);
            }
        }
    }
    if (m_bDurationBand) SchedLine(dc, rect.left, middle, rect.right, middle);
    SchedLine(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
    ::SelectObject(dc->GetSafeHdc(), oldFont);
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CKTPlannerViewSchedule::OnDrawDurationBars(CDC* dc)
{
    if (dc == nullptr || !m_bDurationBand || m_rectTimeBar.IsRectEmpty()) return;
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    if (shown.IsEmpty() && !copies) return;
    const CRect& band = m_rectTimeBar;
    const int h = m_nRowHeight;
    // The bar is about one row high and centred in the lower half: a band from 0 to 80 and row
    // height 20 give e = 10 and bottom 70; top is 50 and, as 50 is not 10, becomes 51.
    const int e = (band.Height() / 2 - h) / 2;
    const int bottom = band.bottom - e;
    int top = bottom - h;
    if (top - band.top != e) top += 1;
    auto paint = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            const CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || appointment->GetDurationColor() == kSchedNoColor) continue;
            if (own && GetDragDraw(*appointment) == kDrawNot) continue;
            // Only left and right are taken from the bar in the slot grid, so the two line up; the
            // height comes from the band.
            const CRect rect = appointment->GetDrawRectForDate(COleDateTime(0.0));
            if (rect.right <= band.left || rect.left >= band.right || rect.IsRectEmpty()) continue;
            dc->FillSolidRect(CRect(rect.left, top, rect.right, bottom), appointment->GetDurationColor());
        }
    };
    paint(shown, TRUE);
    // Painted last, so the drag copies lie over the shown bars.
    if (copies) paint(m_arDragApps, FALSE);
}

BOOL CKTPlannerViewSchedule::OnTimer(UINT_PTR id)
{
    CWnd* window = GetPlannerWnd();
    if (window == nullptr) return FALSE;
    if (id != kTimeLineTimerId) return CKTPlannerView::OnTimer(id);
    const BOOL visible = IsCurrentTimeVisible();
    // Even when the time has left the view the band is painted once more, now without the marker,
    // so that the old one goes away.
    if (!visible) StopTimeLine(FALSE);
    // OnDrawTimeBar places the marker by this field, so it has to be renewed before the call.
    m_dtTimeLine = COleDateTime::GetCurrentTime();
    CClientDC dc(window);
    if (dc.GetSafeHdc() == nullptr) return TRUE;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    {
        CKTPlannerSavedClip clip(dc);
        // OnDrawTimeBar does not draw the duration bars, so its repaint is held to the upper half;
        // without the clip its fill of the lower half would wipe them out until the next full
        // paint.
        SchedClipTo(clip, CRect(m_rectTimeBar.left, m_rectTimeBar.top, m_rectTimeBar.right,
                                (m_rectTimeBar.top + m_rectTimeBar.bottom) / 2));
        OnDrawTimeBar(&dc, m_rectTimeBar, visible);
    }
    dc.SetBkMode(oldMode);
    return TRUE;
}

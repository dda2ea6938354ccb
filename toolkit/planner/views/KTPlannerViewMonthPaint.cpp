// The month view's painting: the week bar, the grid of day cells with
// their captions, the week-day captions, then the appointments and the
// more icons.
#include <algorithm>

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/views/KTPlannerViewMonth.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Draws the month view from the rectangles held in m_ViewRects and m_WeekBarRects and builds the
// texts that go into them. OnPaint sets the order: week bar, cell grid, week-day captions, then
// appointments and icons on top. Cell d belongs to the day m_DateStart + d and bar cell r to the
// week 7 * r days after m_DateStart, so the arrays and the range must agree. Texts are fitted with
// the font selected in the dc, so the painters select their font first and put the earlier one
// back at the end.
constexpr int kMonthCaptionRoom = 4;  // a caption text keeps this much of its cell free
constexpr int kMonthWeekDays = 7;

BOOL MonthIsToday(const COleDateTime& date)
{
    // Compares day numbers, so the time of day plays no part.
    return PlannerDayNumber(date) == PlannerDayNumber(COleDateTime::GetCurrentTime());
}

// The locale's rule for the first week of a year (0 the week of 1 January,
// 1 the first full week, 2 the first week of four days).
int MonthFirstWeekRule()
{
    char digit[4] = {};
    // The value is a single digit; a failed call or a digit outside 0 to 2 counts as rule 0.
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTWEEKOFYEAR, digit, sizeof digit) <= 0) return 0;
    return digit[0] >= '0' && digit[0] <= '2' ? digit[0] - '0' : 0;
}

}  // namespace

// ---- texts ----

CString CKTPlannerViewMonth::GetDayCaptionText(CDC* dc, const COleDateTime& date, BOOL first, int width) const
{
    CString text;
    // Only the first shown day and the first of a month name their month; other cells get the bare
    // day number.
    if (!first && date.GetDay() != 1) {
        FormatDate(text, date, "d");
        return text;
    }
    const BOOL dayFirst = IsDayFirst();
    const BOOL newYear = date.GetMonth() == 1 && date.GetDay() == 1;
    const BOOL shortCaptions = (GetDrawFlags() & kFlagWideCaptions) != 0;
    auto picture = [&](BOOL fullMonth, BOOL withYear, BOOL longYear) {
        CString result = dayFirst ? (fullMonth ? "d MMMM" : "d MMM") : (fullMonth ? "MMMM d" : "MMM d");
        if (withYear) {
            if (!dayFirst) result += ",";
            result += longYear ? " yyyy" : " yy";
        }
        return result;
    };
    // Without a dc every candidate fits, so the first wording tried wins. In a cell 60 wide the
    // text may take up to 56.
    auto fits = [&](const CString& candidate) { return dc == nullptr || dc->GetTextExtent(candidate).cx <= width - kMonthCaptionRoom; };
    if (!shortCaptions) {
        FormatDate(text, date, picture(TRUE, newYear, TRUE));
        // The abbreviated form is the last step here and is not measured again: with the month
        // first, "January 1, 2024" becomes "Jan 1, 24".
        if (!fits(text)) FormatDate(text, date, picture(FALSE, newYear, FALSE));
        return text;
    }
    FormatDate(text, date, picture(FALSE, newYear, FALSE));
    if (fits(text)) return text;
    // The short captions step down from "Jan 1, 24" to "Jan 1" and then to "1"; other days have no
    // year to drop and go straight to the number.
    if (newYear) {
        FormatDate(text, date, picture(FALSE, FALSE, FALSE));
        if (fits(text)) return text;
    }
    FormatDate(text, date, "d");
    return text;
}

CString CKTPlannerViewMonth::GetWeekDayCaptionText(const COleDateTime& date) const
{
    CString text;
    // A compressed weekend shares one column, so Saturday's caption names both days, as in
    // "Sat/Sun". It uses the short day names whatever m_strCaptionFormat holds.
    if (m_bCompressWeekend && date.GetDayOfWeek() == 7) {
        CString sunday;
        FormatDate(text, date, "ddd");
        FormatDate(sunday, date + COleDateTimeSpan(1, 0, 0, 0), "ddd");
        text += "/" + sunday;
    } else {
        FormatDate(text, date, m_strCaptionFormat);
    }
    if ((GetDrawFlags() & kFlagUpperWeekDays) != 0) text.MakeUpper();
    return text;
}

CString CKTPlannerViewMonth::GetWeekBarText(CDC* dc, int type, const COleDateTime& start, const COleDateTime& end,
                                            int room) const
{
    CString text;
    if (type == 1) {
        CString month = "MMM";
        CString separator = " ";
        // The text runs along the height of the bar cell, so height is the length to compare with.
        // With no cells it is 0, which selects the numeric month when a dc is given.
        const int height = m_WeekBarRects.IsEmpty() ? 0 : m_WeekBarRects[0].Height();
        if (dc != nullptr) {
            const HFONT regular = SelectFont(dc, FALSE, FALSE);
            const int sample = dc->GetTextExtent("AAA 00 - AAA 00").cx;
            if (regular != nullptr) ::SelectObject(dc->GetSafeHdc(), regular);
            // The sample gets half its width again as a margin: a sample of 90 needs 135, so a
            // cell 120 high switches to numeric months. The first cell decides for the whole bar,
            // which keeps the weeks in one style.
            if (sample * 3 / 2 > height) {
                month = "M";
                separator = GetDateSeparator();
            }
        }
        const BOOL sameMonth = start.GetMonth() == end.GetMonth();
        const CString both = IsDayFirst() ? "d" + separator + month : month + separator + "d";
        // Within one month its name appears once, as in "3 - 9 Jun" or "Jun 3 - 9"; across two
        // months both ends carry it, as in "Jun 29 - Jul 5".
        const CString startPicture = sameMonth ? (IsDayFirst() ? CString("d") : both) : both;
        const CString endPicture = sameMonth ? (IsDayFirst() ? both : CString("d")) : both;
        CString first, last;
        FormatDate(first, start, startPicture);
        FormatDate(last, end, endPicture);
        text = first + " - " + last;
        // A cell too short for the range shows the week's first day alone.
        if (dc != nullptr && dc->GetTextExtent(text).cx >= room) FormatDate(text, start, both);
    } else if (type == 2) {
        const int firstDay = CKTPlannerManagerCtrl::GetFirstDayOfWeek() + 1;
        const int rule = MonthFirstWeekRule();
        const int week = GetWeekNumber(start, firstDay, rule);
        text.Format("%d", week);
        // Compressed rows start on Monday while the numbering here starts on Sunday, so the Sunday
        // that ends a row already belongs to the next numbered week. Such a row can read "23 -
        // 24".
        if (m_bCompressWeekend && CKTPlannerManagerCtrl::GetFirstDayOfWeek() == 0) {
            const int next = GetWeekNumber(end + COleDateTimeSpan(1, 0, 0, 0), firstDay, rule);
            CString more;
            more.Format(" - %d", next);
            // The second number only where the cell has room for both.
            if (next != week && (dc == nullptr || dc->GetTextExtent(text + more).cx < room)) text += more;
        }
    } else if (type == 3) {
        // The text comes from the OnGetWeekBarText callback, reached through a const_cast because
        // this method is const. The room is not applied to it.
        const_cast<CKTPlannerViewMonth*>(this)->OnGetWeekBarText(text, start, GetPlannerWnd());
    }
    return text;
}

// ---- painting ----

void CKTPlannerViewMonth::OnPaint(CDC* dc, const CRect& client)
{
    if (dc == nullptr) return;
    if (m_nWeekBarWidth > 0) OnDrawWeekBar(dc, CRect(client.left, client.top, client.left + m_nWeekBarWidth, client.bottom));
    OnDrawClient(dc, m_rectView);
    if (m_nWeekDayCaptionHeight > 0) {
        OnDrawWeekDayCaptions(dc, CRect(m_rectView.left, client.top, client.right, client.top + m_nWeekDayCaptionHeight));
    }
    DrawAppointments(dc, CRect(), COleDateTime(0.0));
    DrawOverflowIcons(dc);
    UpdateToolTips();
}

void CKTPlannerViewMonth::OnDrawClient(CDC* dc, const CRect& rect)
{
    // A cell array that does not match the number of shown days would be indexed wrongly below, so
    // nothing is drawn until the two agree.
    if (dc == nullptr || m_ViewRects.GetSize() != m_nDaysShown || m_nDaysShown < kMonthWeekDays) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    {
        CPen pen(PS_SOLID, 0, look->GetPlannerHalfHourLineColor(m_pPlanner));
        CPen* previous = dc->SelectObject(&pen);
        // The line left of column 0 separates the cells from the week bar, so it is left out when
        // there is no bar.
        for (int k = m_nWeekBarWidth > 0 ? 0 : 1; k < kMonthWeekDays; ++k) {
            const int x = m_ViewRects[k].left - 1;
            dc->MoveTo(x, rect.top);
            dc->LineTo(x, rect.bottom);
        }
        int saturday = -1;
        for (int k = 0; k + 1 < kMonthWeekDays; ++k) {
            // Two neighbours with the same right edge are the stacked Saturday and Sunday. With
            // weeks from Monday this finds index 5, and the same index then serves every row.
            if (m_bCompressWeekend && m_ViewRects[k].right == m_ViewRects[k + 1].right) {
                saturday = k;
                break;
            }
        }
        for (int r = 0; r < m_nDaysShown / kMonthWeekDays; ++r) {
            // The row's last cell gives its bottom line; in a compressed row that is Sunday, the
            // second of the stacked pair. Saturday's bottom needs the extra line below.
            const int y = m_ViewRects[r * kMonthWeekDays + kMonthWeekDays - 1].bottom;
            dc->MoveTo(rect.left, y);
            dc->LineTo(rect.right, y);
            if (saturday >= 0) {
                const CRect& cell = m_ViewRects[r * kMonthWeekDays + saturday];
                dc->MoveTo(cell.left, cell.bottom);
                dc->LineTo(cell.right, cell.bottom);
            }
        }
        dc->SelectObject(previous);
    }
    const DWORD flags = GetDrawFlags();
    const BOOL boldAll = (flags & kFlagBoldCaptions) != 0;
    const BOOL large = (flags & kFlagTallCaptions) != 0;
    const BOOL boldSpecial = !boldAll && (flags & kFlagBoldSpecial) != 0;
    const int align = (flags & kFlagWideCaptions) != 0 ? 0 : 2;
    const int caption = GetCaptionHeight();
    const HFONT before = SelectFont(dc, boldAll, large);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int d = 0; d < m_nDaysShown; ++d) {
        const COleDateTime date = m_DateStart + COleDateTimeSpan(d, 0, 0, 0);
        const CRect cell = m_ViewRects[d];
        const BOOL today = MonthIsToday(date);
        const BOOL selected = IsDateInSelection(date);
        look->SetPlannerCellState(today, selected);
        // The flag flips at every month boundary, December (12) to January (1) included, so
        // neighbouring months can be told apart.
        FillTimeBar(dc, cell, date.GetMonth() % 2 == 1);
        const CString text = GetDayCaptionText(dc, date, d == 0, cell.Width());
        CRect captionRect(cell.left, cell.top, cell.right, cell.top + caption + (today ? 0 : 1));
        look->SetPlannerCaptionMode(FALSE);
        const COLORREF color = DrawCaptionFrame(dc, captionRect, selected, today, FALSE);
        const BOOL special = boldSpecial && (today || date.GetDay() == 1);
        if (special) SelectFont(dc, TRUE, large);
        DrawCaption(dc, captionRect, text, color, align, today && selected);
        // Back to the common font, since the next cell's caption is measured with whatever the dc
        // holds.
        if (special) SelectFont(dc, boldAll, large);
    }
    dc->SetBkMode(oldMode);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

int CKTPlannerViewMonth::OnDrawHeader(CDC* dc, const CRect& rect, int width)
{
    // A column is one pixel wider than its cell because of the border line, the same step
    // OnDrawWeekDayCaptions uses.
    return DrawWeekDayCaption(dc, rect, width + 1);
}

void CKTPlannerViewMonth::OnDrawWeekDayCaptions(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || m_ViewRects.IsEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const int width = m_ViewRects[0].Width();
    OnDrawHeader(dc, rect, width);
    CRect cell(rect.left, rect.top, rect.left + width, rect.bottom);
    const COleDateTime today = PlannerMidnightOf(COleDateTime::GetCurrentTime());
    // Today's column is marked only while today lies in the shown range, not for the same week day
    // in other months.
    const BOOL todayShown = !(today < m_DateStart) && !(today > m_DateEnd);
    auto weekDayColumn = [this](const COleDateTime& date) {
        const int day = date.GetDayOfWeek();  // 1 Sunday .. 7 Saturday
        // While weekends are compressed, Sunday counts as column 7, so the shared caption is
        // marked on either weekend day.
        return m_bCompressWeekend && day == 1 ? 7 : day;
    };
    const DWORD flags = GetDrawFlags();
    const BOOL boldAll = (flags & kFlagBoldWeekDays) != 0;
    const BOOL boldToday = !boldAll && (flags & kFlagBoldTodayWeekDay) != 0;
    const BOOL large = (flags & kFlagLargeWeekDays) != 0;
    const HFONT before = SelectFont(dc, boldAll, large);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Any week gives the same seven week days, so the week of m_Date serves for the captions.
    COleDateTime date = GetWeekStartDate(m_Date);
    for (int k = 0; k < kMonthWeekDays; ++k, date += COleDateTimeSpan(1, 0, 0, 0)) {
        // Saturday's caption already covers this day. The continue also skips the offset at the
        // end of the loop, so no empty column appears, while the date still advances.
        if (m_bCompressWeekend && date.GetDayOfWeek() == 1 && k > 0) continue;
        const BOOL todayColumn = todayShown && weekDayColumn(date) == weekDayColumn(today);
        look->SetPlannerCaptionMode(TRUE);
        // The frame works on a copy, so cell stays unchanged for the text and for the step to the
        // next column.
        CRect area = cell;
        const COLORREF color = DrawCaptionFrame(dc, area, FALSE, todayColumn, FALSE);
        if (boldToday && todayColumn) SelectFont(dc, TRUE, large);
        DrawCaption(dc, cell, GetWeekDayCaptionText(date), color, 1, FALSE);
        if (boldToday && todayColumn) SelectFont(dc, boldAll, large);
        cell.OffsetRect(width + 1, 0);
    }
    dc->SetBkMode(oldMode);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

// The frame takes one pixel at each end. Callers need a text strictly shorter than this: in a cell
// 100 high the room is 98 and the longest text 97.
int CKTPlannerViewMonth::WeekBarRoom(const CRect& cell) { return cell.Height() - 2; }

BOOL CKTPlannerViewMonth::WeekBarRangesFit(CDC* dc, int type) const
{
    COleDateTime start = m_DateStart;
    for (INT_PTR r = 0; r < m_WeekBarRects.GetSize(); ++r, start += COleDateTimeSpan(kMonthWeekDays, 0, 0, 0)) {
        const CRect& cell = m_WeekBarRects[r];
        if (cell.IsRectEmpty()) continue;
        // Leaving out the room asks for the full range, which is then measured here. The dc must
        // already hold the vertical font, so OnDrawWeekBar selects it before calling. One week
        // that is too long decides for all.
        const CString text = GetWeekBarText(dc, type, start, start + COleDateTimeSpan(kMonthWeekDays - 1, 0, 0, 0));
        if (dc->GetTextExtent(text).cx >= WeekBarRoom(cell)) return FALSE;
    }
    return TRUE;
}

void CKTPlannerViewMonth::OnDrawWeekBar(CDC* dc, const CRect& rect)
{
    if (dc == nullptr || rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    look->SetPlannerCaptionMode(FALSE);
    look->FillPlannerMonthCaption(dc, m_pPlanner, rect);
    const COLORREF frame = look->GetPlannerHalfHourLineColor(m_pPlanner);
    int type = m_nWeekBarType;
    // Type 0 takes the look's choice, clamped so that it always ends as one of the three types
    // GetWeekBarText knows.
    if (type == 0) type = std::clamp(look->GetPlannerWeekBarType(), 1, 3);
    const HFONT before = static_cast<HFONT>(::SelectObject(dc->GetSafeHdc(), GetVerticalFont()));
    const COLORREF oldColor = dc->GetTextColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Every week shows its range (of dates or week numbers), or every week
    // its first day or number alone when a range is longer than its cell:
    // a text never runs over the cell's frame.
    const BOOL ranges = type == 3 || WeekBarRangesFit(dc, type);
    COleDateTime start = m_DateStart;
    for (INT_PTR r = 0; r < m_WeekBarRects.GetSize(); ++r, start += COleDateTimeSpan(kMonthWeekDays, 0, 0, 0)) {
        CRect cell = m_WeekBarRects[r];
        if (cell.IsRectEmpty()) continue;
        const COleDateTime end = start + COleDateTimeSpan(kMonthWeekDays - 1, 0, 0, 0);
        // A room of 0 forces the short form, as no text is narrower than 0. That keeps all weeks
        // alike when one range does not fit.
        const CString text = GetWeekBarText(dc, type, start, end, ranges ? WeekBarRoom(cell) : 0);
        const COLORREF color = look->FillPlannerCaption(dc, m_pPlanner, cell, FALSE, FALSE, TRUE, TRUE);
        // A colour of 0 from the look is replaced by the button text colour.
        dc->SetTextColor(color != 0 ? color : globalData.clrBtnText);
        dc->Draw3dRect(cell, frame, frame);
        cell.DeflateRect(1, 1);
        // The cell has its fill and frame by now, so a week without text still shows as a cell.
        if (text.IsEmpty()) continue;
        const CSize size = dc->GetTextExtent(text);
        // The font is vertical, so the text's height cy lies across the bar. With 18 pixels inside
        // the frame and a cy of 14, the text starts 2 pixels from the left.
        const int x = cell.left + (cell.Width() - size.cy + 1) / 2;
        // The text starts low and runs upwards. With 98 pixels of height and a length of 60 it
        // begins 19 above the bottom; one that fills the cell or more begins at the bottom and is
        // clipped at the top.
        const int y = size.cx < cell.Height() ? cell.bottom - (cell.Height() - size.cx + 1) / 2 : cell.bottom;
        dc->ExtTextOut(x, y, ETO_CLIPPED, &cell, text, nullptr);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    if (before != nullptr) ::SelectObject(dc->GetSafeHdc(), before);
}

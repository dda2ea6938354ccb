// The month print's drawing: grid, day captions, weekday row, week bars.
#include <algorithm>

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "platform/base/Locale.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrintMonth.h"
#include "toolkit/themes/KTVisualManager.h"

// Most cells show just the day number; the first cell and the first of a month also name the
// month, and 1 January adds the year. The text is measured with the font selected in dc, so the
// caller must select the caption font, bold or not, before the call.
CString CKTPlannerPrintMonth::GetDayCaption(CDC* dc, const COleDateTime& day, BOOL firstCell, int width) const
{
    const BOOL dayFirst = CKTPlannerView::IsDayFirst();
    const BOOL newYear = day.GetMonth() == 1 && day.GetDay() == 1;
    CString text;
    if (!(firstCell || day.GetDay() == 1)) {
        FormatDate(day, text, "d");
        return text;
    }
    auto fits = [&](const CString& candidate) { return dc->GetTextExtent(candidate).cx <= width - 4; };
    if ((GetDrawFlags() & 0x800) == 0) {
        FormatDate(day, text, CString(dayFirst ? "d MMMM" : "MMMM d") + (newYear ? (dayFirst ? " yyyy" : ", yyyy") : ""));
        // Without flag 0x800 there is a single fallback to the short month name, which is used
        // even if it is too wide.
        if (!fits(text)) {
            FormatDate(day, text, CString(dayFirst ? "d MMM" : "MMM d") + (newYear ? (dayFirst ? " yy" : ", yy") : ""));
        }
        return text;
    }
    // With flag 0x800 the text shrinks until it fits. For 1 January 2025 with the day first, it
    // tries "1 Jan 25", then "1 Jan", and ends with "1".
    FormatDate(day, text, CString(dayFirst ? "d MMM" : "MMM d") + (newYear ? (dayFirst ? " yy" : ", yy") : ""));
    if (fits(text)) return text;
    if (newYear) {
        FormatDate(day, text, dayFirst ? "d MMM" : "MMM d");
        if (fits(text)) return text;
    }
    FormatDate(day, text, "d");
    return text;
}

void CKTPlannerPrintMonth::DrawPageBody(CDC* dc)
{
    const DWORD flags = GetDrawFlags();
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight;
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    // The first week's cells give the column lines for the full page height. Index 0 is left out
    // because the outline in OnPrint closes the left edge.
    for (INT_PTR i = 1; i < std::min<INT_PTR>(7, m_arDayRects.GetSize()); ++i) {
        const int x = m_arDayRects[i].left - u;
        // Saturday and Sunday in a shared column have the same left edge, which needs one line
        // only.
        if (i > 0 && m_arDayRects[i].left == m_arDayRects[i - 1].left) continue;
        dc->MoveTo(x, m_rectPage.top);
        dc->LineTo(x, m_rectPage.bottom);
    }
    for (INT_PTR w = 0; w + 6 < m_arDayRects.GetSize(); w += 7) {
        // The seventh cell reaches down to the end of its row even with a compressed weekend, as
        // GetFirstDay turns a Sunday start into Monday and so keeps Saturday's half cell out of
        // this place.
        const int y = m_arDayRects[w + 6].bottom;
        dc->MoveTo(m_rectPage.left, y);
        dc->LineTo(m_rectPage.right, y);
        if (m_bCompressWeekend) {
            for (INT_PTR i = w; i < w + 6; ++i) {
                // Two neighbours with the same left edge are the weekend halves; the line between
                // them goes at Saturday's bottom.
                if (m_arDayRects[i].left == m_arDayRects[i + 1].left) {
                    dc->MoveTo(m_arDayRects[i].left, m_arDayRects[i].bottom);
                    dc->LineTo(m_arDayRects[i].right, m_arDayRects[i].bottom);
                }
            }
        }
    }
    dc->SelectObject(oldPen);

    const int month = m_dtDate.GetMonth();
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (INT_PTR i = 0; i < m_arDayRects.GetSize(); ++i, day += COleDateTimeSpan(1, 0, 0, 0)) {
        const CRect& rect = m_arDayRects[i];
        // A cell too low for a caption stays blank, for example one under 12 with R = 16 and v =
        // 2. The date is advanced in the loop header, so skipping a cell keeps the dates in step.
        if (rect.Height() < R - 2 * v) continue;
        const BOOL bold = (flags & 0x400) != 0 || ((flags & 0x100000) != 0 && day.GetDay() == 1);
        CFont* oldFont = bold ? dc->SelectObject(const_cast<CFont*>(&m_FontBold)) : nullptr;
        const CRect caption(rect.left, rect.top, rect.right, rect.top + GetCaptionHeight());
        const CString text = GetDayCaption(dc, day, i == 0, rect.Width());
        DrawCaption(dc, caption, text, FALSE, (flags & 0x200000) != 0, day.GetMonth() == month ? &m_brGray : &m_brSilver);
        if (oldFont != nullptr) dc->SelectObject(oldFont);
    }
}

void CKTPlannerPrintMonth::DrawWeekDayCaptions(CDC* dc, const CRect& rect)
{
    if (m_arDayRects.GetSize() == 0) return;
    FillCaption(dc, rect);
    const DWORD flags = GetDrawFlags();
    CFont* oldFont = (flags & 0x400) != 0 ? dc->SelectObject(&m_FontBold) : nullptr;
    const int width = m_arDayRects[0].Width();
    const int count = m_bCompressWeekend ? 6 : 7;
    // Only the names of the weekdays are needed, so the week of m_dtDate serves as well as the
    // first week shown. GetFirstWeekDay applies the same Monday shift as the cells.
    COleDateTime day = GetFirstWeekDay(m_dtDate, m_nFirstDayOfWeek + 1);
    int left = rect.left;
    for (int i = 0; i < count; ++i, day += COleDateTimeSpan(1, 0, 0, 0)) {
        CString text;
        // GetDayOfWeek counts Sunday as 1, so 7 is Saturday. The extra day added here makes a
        // caption such as "Sat/Sun" and lets six captions cover seven days.
        if (m_bCompressWeekend && day.GetDayOfWeek() == 7) {
            CString sunday;
            FormatDate(day, text, "ddd");
            day += COleDateTimeSpan(1, 0, 0, 0);
            FormatDate(day, sunday, "ddd");
            text += "/" + sunday;
        } else {
            FormatDate(day, text, m_strCaptionFormat);
        }
        if ((flags & 0x8000000) != 0) text.MakeUpper();
        // The last caption runs to the right edge, as the last column of cells does, to take up
        // the rounding.
        DrawCaption(dc, CRect(left, rect.top, i == count - 1 ? rect.right : left + width, rect.bottom), text, TRUE, TRUE,
                    &m_brGray);
        left += width + m_nUnitX;
    }
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

CString CKTPlannerPrintMonth::GetWeekBarText(CDC* dc, int type, const COleDateTime& first, int barHeight) const
{
    const COleDateTime last = first + COleDateTimeSpan(6, 0, 0, 0);
    CString text;
    if (type == 2) {
        char rule[4] = {};
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTWEEKOFYEAR, rule, sizeof rule);
        const int firstDay = m_nFirstDayOfWeek;
        text.Format("%d", CKTGlobalUtils::GetWeekOfYear(first, firstDay, rule[0] - '0'));
        // The row runs Monday to Sunday while weeks are counted from Sunday, so the row's Sunday
        // already belongs to the next week. The text then becomes, say, "19 - 20"; the second
        // number is dropped if it equals the first.
        if (m_bCompressWeekend && m_nFirstDayOfWeek == 0) {
            const int next = CKTGlobalUtils::GetWeekOfYear(last + COleDateTimeSpan(1, 0, 0, 0), firstDay, rule[0] - '0');
            CString more;
            more.Format(" - %d", next);
            if (more != CString(" - ") + text) text += more;
        }
        return text;
    }
    CString monthPart = "MMM", separator = " ";
    // The text runs along the bar's height, and the sample must fit with half its length to spare.
    // A sample 100 long needs a bar of 150; at 140 the month is written as a number.
    if (dc->GetTextExtent(CString("AAA 00 - AAA 00")).cx * 3 / 2 > barHeight) {
        monthPart = "M";
        separator = CKTPlannerView::GetDateSeparator();
    }
    // A week within one month names it once, as in "5 - 11 May" or "May 5 - 11". Otherwise both
    // ends carry it, as in "28 Apr - 4 May".
    const BOOL oneMonth = first.GetMonth() == last.GetMonth();
    CString startPicture, endPicture;
    if (CKTPlannerView::IsDayFirst()) {
        startPicture = oneMonth ? CString("d") : "d" + separator + monthPart;
        endPicture = "d" + separator + monthPart;
    } else {
        startPicture = monthPart + separator + "d";
        endPicture = oneMonth ? CString("d") : monthPart + separator + "d";
    }
    CString start, end;
    FormatDate(first, start, startPicture);
    FormatDate(last, end, endPicture);
    return start + " - " + end;
}

void CKTPlannerPrintMonth::DrawWeekBars(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty()) return;
    int type = GetWeekBarType();
    // Type 0 leaves the choice to the visual manager, clamped to 1 to 3. This is how type 3 can
    // arise, since SetWeekBarType refuses it.
    if (type == 0) type = std::clamp(CKTVisualManager::Current()->GetPlannerWeekBarType(), 1, 3);
    const int u = m_nUnitX, v = m_nUnitY;
    // The pictures are chosen once, by the first bar's height.
    const int firstHeight = m_arWeekRects.IsEmpty() ? 0 : m_arWeekRects[0].Height();
    const COLORREF oldColor = dc->SetTextColor(m_clrText);
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    COleDateTime first = PlannerMidnightOf(m_dtStart);
    for (INT_PTR w = 0; w < m_arWeekRects.GetSize(); ++w, first += COleDateTimeSpan(7, 0, 0, 0)) {
        const CRect& bar = m_arWeekRects[w];
        if (bar.Height() <= 0) continue;
        // Type 3 keeps the strip and its frame and writes nothing on it.
        const CString text = type == 3 ? CString() : GetWeekBarText(dc, type, first, firstHeight);
        dc->FillRect(&bar, &m_brGray);
        // Frames the top, left and bottom; the right side, where the bar meets the cells, stays
        // open.
        dc->MoveTo(bar.right, bar.top);
        dc->LineTo(bar.left, bar.top);
        dc->LineTo(bar.left, bar.bottom);
        dc->LineTo(bar.right, bar.bottom);
        if (text.IsEmpty()) continue;
        CRect free = bar;
        free.DeflateRect(u, v);
        CFont* oldFont = dc->SelectObject(&m_FontVert);
        const CSize size = dc->GetTextExtent(text);
        // The font is vertical, so the text's height (cy) is centred across the bar and its length
        // (cx) along it. With 200 free and a text of 120, the box ends 40 above the bottom. A text
        // longer than the bar starts at the very bottom.
        const int x = free.left + (free.Width() - size.cy) / 2;
        const int y = size.cx > free.Height() ? free.bottom : free.bottom - (free.Height() - size.cx) / 2;
        CRect box(x, free.top, free.right, y);
        dc->DrawText(text, &box, DT_SINGLELINE | DT_NOCLIP | DT_BOTTOM);
        dc->SelectObject(oldFont);
    }
    dc->SelectObject(oldPen);
    dc->SetTextColor(oldColor);
}

void CKTPlannerPrintMonth::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || info == nullptr) return;
    // The base print comes first, then the month's parts from back to front: week bars, cells,
    // weekday row, appointments and the outline.
    CKTPlannerPrint::OnPrint(dc, info);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_nWeekBarWidth != 0) {
        // AdjustLayout took this strip and the weekday row off the page, so both are addressed
        // outside m_rectPage.
        DrawWeekBars(dc, CRect(m_rectPage.left - m_nWeekBarWidth, m_rectPage.top, m_rectPage.left, m_rectPage.bottom));
    }
    CFont* oldFont = dc->SelectObject(&m_Font);
    DrawPageBody(dc);
    if (m_nCaptionHeight != 0) {
        DrawWeekDayCaptions(dc, CRect(m_rectPage.left, m_rectPage.top - m_nCaptionHeight, m_rectPage.right, m_rectPage.top));
    }
    // Has to follow DrawPageBody, or the grid and the day captions would be painted over the
    // appointments.
    DrawAppointments(dc, m_rectPage, COleDateTime());
    CRect outline = m_rectPage;
    outline.top -= m_nCaptionHeight;
    outline.InflateRect(m_nUnitX, m_nUnitY);
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    // Rectangle fills its inside with the current brush; the null brush keeps the finished page
    // visible.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&outline);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

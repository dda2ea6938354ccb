/*
 * Works out what a month page shows and where: its dates, its cells and the place of each
 * appointment. SetDates picks a range of whole weeks, AdjustLayout takes the weekday row and the
 * week bar off the page, and AdjustRects cuts the remainder into seven rectangles per week.
 * AdjustAppointments then stacks the appointments in those rectangles, matching them to days by
 * index from m_dtStart, so the rectangles must be in date order and as many as the days.
 */
#include "toolkit/planner/print/KTPlannerPrintMonth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerDayLines.h"
#include "toolkit/planner/KTPlannerView.h"

IMPLEMENT_DYNCREATE(CKTPlannerPrintMonth, CKTPlannerPrint)

void CKTPlannerPrintMonth::SetWeekBarType(int type)
{
    if (type != 3) m_nWeekBarType = type;
}

int CKTPlannerPrintMonth::GetFirstDay() const
{
    // A Sunday start would put Saturday and Sunday at opposite ends of the row, where they could
    // not share a column. Other first days are kept.
    return m_bCompressWeekend && m_nFirstDayOfWeek == 0 ? 1 : m_nFirstDayOfWeek;
}

COleDateTime CKTPlannerPrintMonth::GetFirstWeekDay(const COleDateTime& date, int firstDay) const
{
    // firstDay counts from 1 here, while GetWeekStart is given a day counted from 0. A Sunday
    // start (1) with a compressed weekend becomes 2, so Monday is passed as 1.
    if (m_bCompressWeekend && firstDay == 1) firstDay = 2;
    return CKTGlobalUtils::GetWeekStart(PlannerMidnightOf(date), firstDay - 1);
}

void CKTPlannerPrintMonth::SetDates(const COleDateTime& date)
{
    // A date within half a second of zero counts as not set. A range already set to two weeks or
    // more is kept as it is.
    const BOOL startSet = std::fabs(m_dtStart.m_dt) > kPlannerHalfSecond;
    const BOOL endSet = std::fabs(m_dtEnd.m_dt) > kPlannerHalfSecond;
    if (startSet && endSet && GetDaysCount() >= 14) return;
    const COleDateTime first(date.GetYear(), date.GetMonth(), 1, 0, 0, 0);
    m_dtStart = GetFirstWeekDay(first, m_nFirstDayOfWeek + 1);
    // Five weeks less one second, so the end falls on the last day and not on the midnight after
    // it. For May 2025 with a Monday start, the range runs from 28 April to 1 June, 23:59:59.
    m_dtEnd = m_dtStart + COleDateTimeSpan(34.99998842592593);
}

void CKTPlannerPrintMonth::GetCaptionFormatStrings(CStringArray& pictures)
{
    pictures.RemoveAll();
    pictures.Add("dddd");
    pictures.Add("ddd");
}

CString CKTPlannerPrintMonth::GetPageHeaderText()
{
    COleDateTime s = PlannerMidnightOf(m_dtStart), e = PlannerMidnightOf(m_dtEnd);
    const COleDateTimeSpan week(7, 0, 0, 0);
    // A first or last week that touches a neighbouring month should not name it in the header.
    // From 28 April to 1 June, the start moves to 5 May and the end to 25 May, so the text is just
    // "May 2025".
    if ((s + week).GetMonth() != s.GetMonth()) s += week;
    if ((e - week).GetMonth() != e.GetMonth()) e -= week;
    CString text, last;
    FormatDate(s, text, "MMMM yyyy");
    if (e.GetMonth() != s.GetMonth() || e.GetYear() != s.GetYear()) {
        FormatDate(e, last, "MMMM yyyy");
        text += " -\r" + last;
    }
    return text;
}

void CKTPlannerPrintMonth::AdjustLayout(CDC*, CRect& page)
{
    const DWORD flags = GetDrawFlags();
    const int R = m_nRowHeight;
    m_nCaptionHeight = (flags & 0x4000000) != 0 ? R * 5 / 4 : R;
    m_nWeekBarWidth = 0;
    if ((flags & 0x200) != 0) m_nWeekBarWidth = (flags & 0x10000000) != 0 ? GetCaptionHeight() : 3 * m_nUnitX + R;
    // The page is narrowed in place. The cells start right of the bar and below the weekday row,
    // and OnPrint finds both strips just outside m_rectPage.
    page.left += m_nWeekBarWidth;
    page.top += m_nCaptionHeight;
}

void CKTPlannerPrintMonth::AdjustRects()
{
    const CRect& P = m_rectPage;
    const int u = m_nUnitX, v = m_nUnitY;
    const int columns = m_bCompressWeekend ? 6 : 7;
    const int weeks = std::max(1, GetDaysCount() / 7);
    // The gap u is part of each column's share: 700 wide with 7 columns and u = 2 gives cells of
    // 98 and a step of 100. The last column and the last row run to the page edge and take up the
    // rounding.
    const int cw = static_cast<int>(std::floor(double(P.Width()) / columns + 0.5)) - u;
    const int ch = static_cast<int>(std::floor(double(P.Height()) / weeks + 0.5)) - v;
    const int d0 = GetFirstDay();
    m_arWeekRects.RemoveAll();
    for (int w = 0; w < weeks; ++w) {
        const int top = P.top + w * (ch + 1);
        const int bottom = w == weeks - 1 ? P.bottom : top + ch;
        int left = P.left, column = 0;
        for (int i = 0; i < 7; ++i) {
            const int right = column == columns - 1 ? P.right : left + cw;
            if (m_bCompressWeekend && (d0 + i) % 7 == 6) {
                // Saturday gets the upper half of the cell. Skipping the advance of left and
                // column lets Sunday fall into the same column.
                m_arDayRects.Add(CRect(left, top, right, top + ch / 2));
                continue;
            }
            if (m_bCompressWeekend && (d0 + i) % 7 == 0 && i > 0) {
                const CRect& saturday = m_arDayRects[m_arDayRects.GetSize() - 1];
                m_arDayRects.Add(CRect(saturday.left, saturday.bottom + v, saturday.right, bottom));
            } else if (m_bCompressWeekend && (d0 + i) % 7 == 0) {
                m_arDayRects.Add(CRect(left, top + ch / 2 + v, right, bottom));
            } else {
                m_arDayRects.Add(CRect(left, top, right, bottom));
            }
            left += cw + u;
            ++column;
        }
        if (m_nWeekBarWidth > 0) {
            // This index counts from the start of m_arDayRects, to which the cells are appended,
            // so the array must be empty when the method is entered.
            const INT_PTR firstIndex = w * 7;
            CRect first = m_arDayRects[firstIndex];
            // Different tops in the first two cells mean that the week opens with the Saturday and
            // Sunday halves. The third cell is then the first one of full height, and the bar
            // takes its span.
            if (m_bCompressWeekend && m_arDayRects[firstIndex].top != m_arDayRects[firstIndex + 1].top) {
                first = m_arDayRects[firstIndex + 2];
            }
            const DWORD flags = GetDrawFlags();
            if ((flags & 0x20000000) == 0) first.top += GetCaptionHeight();
            const int width = (flags & 0x10000000) != 0 ? GetCaptionHeight() : m_nRowHeight;
            m_arWeekRects.Add(CRect(P.left - width, first.top, P.left, first.bottom));
        }
    }
}

void CKTPlannerPrintMonth::AdjustAppointments()
{
    const int days = GetDaysCount();
    if (m_arApps.GetSize() == 0 || m_arDayRects.GetSize() != days) return;
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        // Whether an appointment already has pieces is read below as "placed on an earlier day of
        // this run", so an earlier placing has to be reset first.
        if (m_arApps[i] != nullptr) m_arApps[i]->ResetPrint();
    }
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight, step = R + 2 * v, c = GetCaptionHeight();
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (int d = 0; d < days; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
        const CRect& cell = m_arDayRects[d];
        CRect area(cell.left, cell.top + v + c, cell.right, cell.bottom);
        area.DeflateRect(u, 0);
        const BOOL sameTopAsBefore = d > 0 && m_arDayRects[d - 1].top == cell.top;
        // True for a Saturday half cell that follows Friday in the same row: the tops agree but
        // the bottoms differ. Sunday's half has another top and so never counts as a continuation.
        const BOOL saturdayHalf = sameTopAsBefore && m_arDayRects[d - 1].bottom != cell.bottom;
        std::vector<CKTAppointment*> bars;
        std::vector<int> linesBefore;
        for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
            CKTAppointment* appointment = m_arApps[i];
            if (appointment == nullptr || !CKTPlannerView::IsAppointmentInDate(*appointment, day)) continue;
            int lineBefore = CKTPlannerDayLines::kStartsHere;
            if (sameTopAsBefore && IsLongAppointment(appointment) && !appointment->GetPrintMap().IsEmpty()) {
                const CRect before = appointment->GetPrintRectForDate(day - COleDateTimeSpan(1, 0, 0, 0));
                if (!before.IsRectEmpty() && before.top >= area.top) lineBefore = (before.top - area.top) / step;
            }
            bars.push_back(appointment);
            linesBefore.push_back(lineBefore);
        }
        const std::vector<int> lines = CKTPlannerDayLines::Assign(linesBefore);
        for (size_t i = 0; i < bars.size(); ++i) {
            CKTAppointment* appointment = bars[i];
            const int top = area.top + lines[i] * step;
            const CRect piece(area.left, top, area.right, top + R);
            const BOOL isLong = IsLongAppointment(appointment);
            // Kept apart from the day before's piece, so the two do not join into one bar.
            const BOOL hasPieces = !appointment->GetPrintMap().IsEmpty();
            const BOOL crossesDays = PlannerDayNumber(appointment->GetStart()) != PlannerDayNumber(appointment->GetFinish());
            BOOL apart = FALSE;
            if (hasPieces) {
                // In the Saturday half a long bar is separated only where it no longer fits: with
                // the cell ending at 150, a piece ending at 156 is kept apart. In other cells this
                // concerns appointments that are not long but run past midnight.
                if (saturdayHalf) {
                    apart = !isLong || piece.bottom >= cell.bottom;
                } else {
                    apart = !isLong && crossesDays;
                }
            }
            if (apart) {
                CRect moved = piece;
                moved.OffsetRect(0, v);
                appointment->SetPrintRect(moved, day);
            }
            appointment->SetPrintRect(piece, day);
        }
        CheckVisibleAppointments(day, area, TRUE);
    }
}

/*
 * Lays out and prints seven consecutive days in six cells, one of them halved for Saturday and
 * Sunday. SetDates fixes the range, AdjustRects turns the page into one rectangle per day,
 * AdjustAppointments stacks appointments inside them, and OnPrint paints captions, lines,
 * appointments and frame. Rectangle d belongs to the day m_dtStart + d, so layout and drawing step
 * through days and rectangles together. SetDates and AdjustRects must therefore derive the same
 * first day.
 */
#include "toolkit/planner/print/KTPlannerPrintWeek.h"

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"

IMPLEMENT_DYNCREATE(CKTPlannerPrintWeek, CKTPlannerPrint)

void CKTPlannerPrintWeek::SetDates(const COleDateTime& date)
{
    // The planner's first day counts 0 = Sunday; a week of Sunday prints from Monday.
    const int first = m_nFirstDayOfWeek == 0 ? 1 : m_nFirstDayOfWeek;
    // Adding 1 turns the 0-based weekday into a numbering where Sunday is 1, so Monday is passed
    // as 2.
    m_dtStart = CKTPlannerView::GetWeekStart(PlannerMidnightOf(date), first + 1);
    // Seven days less one second (7 - 1/86400), so the end is 23:59:59 of the seventh day and the
    // page header names that day, not the next week's first.
    m_dtEnd = m_dtStart + COleDateTimeSpan(6.999988425925926);
}

void CKTPlannerPrintWeek::GetCaptionFormatStrings(CStringArray& pictures)
{
    // Each set runs from the longest picture to the shortest. With 0x800 the day number stands on
    // a line above the name, and DrawPageBody formats the caption itself from m_strCaptionFormat.
    pictures.RemoveAll();
    if ((GetDrawFlags() & 0x800) != 0) {
        pictures.Add("d\ndddd");
        pictures.Add("d\nddd");
        pictures.Add("d");
    } else if (CKTPlannerView::IsDayFirst()) {
        pictures.Add("dddd d MMMM");
        pictures.Add("dddd d MMM");
        pictures.Add("ddd d MMM");
        pictures.Add("ddd d");
    } else {
        pictures.Add("dddd MMMM d");
        pictures.Add("dddd MMM d");
        pictures.Add("ddd MMM d");
        pictures.Add("ddd d");
    }
}

CString CKTPlannerPrintWeek::GetPageHeaderText()
{
    const CString picture = CKTPlannerView::IsDayFirst() ? "d MMMM yyyy" : "MMMM d yyyy";
    CString first, last;
    FormatDate(m_dtStart, first, picture);
    FormatDate(m_dtEnd, last, picture);
    return first + " -\r" + last;
}

// Only appends to m_arDayRects, so the array must be empty beforehand: AdjustAppointments and
// DrawPageBody do nothing when its size differs from GetDaysCount().
void CKTPlannerPrintWeek::AdjustRects()
{
    const CRect& page = m_rectPage;
    const int v = m_nUnitY, u = m_nUnitX;
    const int half = page.Width() / 2, third = page.Height() / 3;
    const int first = m_nFirstDayOfWeek == 0 ? 1 : m_nFirstDayOfWeek;
    for (int i = 0; i < 6; ++i) {
        CRect cell;
        const int row = i % 3;
        if (i < 3) {
            cell.SetRect(page.left, page.top + row * (third + v), page.left + half, page.top + row * (third + v) + third);
            if (i == 2) cell.bottom = page.bottom;
        } else {
            cell.SetRect(page.left + half + u, page.top + row * (third + v), page.right,
                         page.top + row * (third + v) + third);
        }
        // Weekday 6 is Saturday. With first from 1 to 6 exactly one cell matches, which makes
        // seven rectangles: first = 1 splits i = 5, first = 3 splits i = 3. A first of 0 would
        // match no cell, hence its replacement by 1.
        if ((first + i) % 7 == 6) {
            const int middle = cell.top + cell.Height() / 2;
            m_arDayRects.Add(CRect(cell.left, cell.top, cell.right, middle));
            m_arDayRects.Add(CRect(cell.left, middle + v, cell.right, cell.bottom));
        } else {
            m_arDayRects.Add(cell);
        }
    }
}

void CKTPlannerPrintWeek::AdjustAppointments()
{
    const int days = GetDaysCount();
    if (m_arApps.GetSize() == 0 || m_arDayRects.GetSize() != days) return;
    // Reset once, ahead of the day loop, because an appointment lasting several days is given a
    // rectangle on each of them.
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        if (m_arApps[i] != nullptr) m_arApps[i]->ResetPrint();
    }
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight, c = GetCaptionHeight();
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (int d = 0; d < days; ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
        CRect area = m_arDayRects[d];
        area.top += v + c;
        area.DeflateRect(u, 0);
        int k = 0;
        for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
            CKTAppointment* appointment = m_arApps[i];
            if (appointment == nullptr || !CKTPlannerView::IsAppointmentInDate(*appointment, day)) continue;
            // Rows are R high with a gap of 2 * v: for R = 40 and v = 2 they start 0, 44 and 88
            // below the caption.
            const int top = area.top + k * (R + 2 * v);
            appointment->SetPrintRect(CRect(area.left, top, area.right, top + R), day);
            ++k;
        }
        CheckVisibleAppointments(day, area, TRUE);
    }
}

void CKTPlannerPrintWeek::DrawPageBody(CDC* dc)
{
    if (m_arDayRects.GetSize() != GetDaysCount()) return;
    const DWORD flags = GetDrawFlags();
    const int c = GetCaptionHeight();
    CFont* oldFont = (flags & 0x400) != 0 ? dc->SelectObject(&m_FontBold) : nullptr;
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
        const CRect& rect = m_arDayRects[d];
        const CRect caption(rect.left, rect.top, rect.right, rect.top + c);
        // Bold for the first of a month is selected only when 0x400 has not already made all
        // captions bold.
        const BOOL boldFirst = (flags & 0x400) == 0 && (flags & 0x100000) != 0 && day.GetDay() == 1;
        CFont* previous = boldFirst ? dc->SelectObject(&m_FontBold) : nullptr;
        const BOOL line = (flags & 0x200000) != 0;
        if ((flags & 0x800) != 0) {
            CString text;
            FormatDate(day, text, m_strCaptionFormat);
            DrawCaption(dc, caption, text, FALSE, line, &m_brGray);
        } else {
            DrawCaptionForDate(dc, caption, day, FALSE, line, &m_brGray);
        }
        if (previous != nullptr) dc->SelectObject(previous);
    }
    if (oldFont != nullptr) dc->SelectObject(oldFont);

    CPen* oldPen = dc->SelectObject(&m_penFrame);
    const int x = m_arDayRects[0].right;
    dc->MoveTo(x, m_rectPage.top);
    dc->LineTo(x, m_rectPage.bottom);
    for (INT_PTR d = 1; d < m_arDayRects.GetSize(); ++d) {
        const CRect& rect = m_arDayRects[d];
        // Cells at the page top need no line above them. For the others the line runs in the gap
        // of one vertical unit, so Sunday's falls on Saturday's bottom edge.
        if (rect.top == m_rectPage.top) continue;
        dc->MoveTo(rect.left, rect.top - m_nUnitY);
        dc->LineTo(rect.right, rect.top - m_nUnitY);
    }
    dc->SelectObject(oldPen);
}

void CKTPlannerPrintWeek::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || info == nullptr) return;
    CKTPlannerPrint::OnPrint(dc, info);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_Font);
    DrawPageBody(dc);
    DrawAppointments(dc, m_rectPage, COleDateTime());
    CRect outline = m_rectPage;
    outline.InflateRect(m_nUnitX, m_nUnitY);
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    // The frame is drawn last, so a filled rectangle would cover the finished page.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&outline);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

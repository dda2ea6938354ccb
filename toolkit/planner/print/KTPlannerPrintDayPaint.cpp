// The day print's drawing: header, grid, stripes, all-day area, captions,
// time bar and the pieces of appointments in the time rows.
#include <algorithm>
#include <cmath>

#include "platform/afxframe/CPrintInfo.h"
#include "platform/afxgdi/Dc.h"
#include "platform/base/Locale.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrintDay.h"
#include "toolkit/planner/print/KTPlannerPrintPiece.h"

namespace {

// Paints the laid-out day in layers, with later ones covering earlier ones: row lines, duration
// stripes, all-day background, appointments, time bar, captions and at last the outer frame.
// OnPrint sets this order, and DrawAppointment sends long pieces to the shared routine and short
// ones to DrawShortPiece. The parts fit together because they measure from the same m_rectPage,
// m_nRowHeight and all-day and caption heights, with m_rectPage covering only the time rows. Pens,
// brushes, fonts and colours that are selected along the way are put back by the routine that
// selected them.
void PrintLine(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}


}  // namespace

void CKTPlannerPrintDay::OnPrint(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || info == nullptr) return;
    CKTPlannerPrint::OnPrint(dc, info);
    // Transparent text keeps the backgrounds of the pieces and bars visible behind the letters.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_Font);
    DrawPageBody(dc);
    // It has to follow the body, which paints the strip for the stripes white.
    DrawDurationStripes(dc);
    if (m_nAllDayHeight != 0) {
        // The grey filling must come before the appointments, or it would cover the long ones.
        DrawAllDayArea(dc, CRect(m_rectPage.left, m_rectPage.top - m_nAllDayHeight, m_rectPage.right, m_rectPage.top));
    }
    DrawAppointments(dc, m_rectPage, COleDateTime());
    // The bar follows the appointments so that it stays on top where a piece reaches over its
    // edge; short and long pieces may start one unit left of their column.
    if (!m_rectTimeBar.IsRectEmpty()) DrawTimeBar(dc, m_rectTimeBar);
    if (m_nCaptionHeight != 0) {
        const int bottom = m_rectPage.top - m_nAllDayHeight;
        DrawDayCaptions(dc, CRect(m_rectPage.left, bottom - m_nCaptionHeight, m_rectPage.right, bottom));
    }
    CRect block(m_rectTimeBar.left, m_rectPage.top - m_nAllDayHeight - m_nCaptionHeight, m_rectPage.right,
                m_rectPage.bottom);
    // Enlarged by one unit on each side, so the frame runs around the content and not over it.
    block.InflateRect(m_nUnitX, m_nUnitY);
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&block);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}

void CKTPlannerPrintDay::DrawPageHeader(CDC* dc)
{
    if (m_rectHeader.IsRectEmpty()) return;
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    CBrush* oldBrush = dc->SelectObject(&m_brGray);
    dc->Rectangle(&m_rectHeader);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(m_clrText);
    CFont* oldFont = dc->SelectObject(&m_FontHeader);
    CRect box = m_rectHeader;
    box.DeflateRect(4 * m_nUnitX, m_nUnitY);
    CString text;
    FormatDate(m_dtDate, text, CKTPlannerView::IsDayFirst() ? "d MMMM yyyy" : "MMMM d, yyyy");
    dc->DrawText(text, &box, 0);
    // Measured while the header font is still selected, since it sets how far the weekday moves
    // down below the date.
    const int lineHeight = KTPrintTextHeight(dc);
    LOGFONT logFont{};
    m_FontHeader.GetLogFont(&logFont);
    // Two thirds of the header font, whichever sign the height has: -90 becomes -60.
    logFont.lfHeight = logFont.lfHeight * 2 / 3;
    logFont.lfWeight = FW_NORMAL;
    CFont weekdayFont;
    weekdayFont.CreateFontIndirect(&logFont);
    dc->SelectObject(&weekdayFont);
    box.top += lineHeight;
    FormatDate(m_dtDate, text, "dddd");
    dc->DrawText(text, &box, 0);
    // The weekday font is local and must be out of the dc before it is destroyed.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CKTPlannerPrintDay::DrawPageBody(CDC* dc)
{
    const int u = m_nUnitX, v = m_nUnitY, R = std::max(1, m_nRowHeight);
    const BOOL durationColumn = (GetDrawFlags() & 0x100) == 0;
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    const int F = GetFirstSlot();
    // The rows stop at the page bottom or at midnight, whichever comes first. With first slot 16,
    // rows of 40 and a height of 800 the limit is 36; 30-minute slots cap it at 48.
    const int last = std::min(F + m_rectPage.Height() / R, 24 * (60 / GetSlotMinutes()));
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d) {
        const CRect& column = m_arDayRects[d];
        for (int row = F; row < last; ++row) {
            // The line lies v above the row's end. Pieces and time bar are shifted up by the same
            // v, so their edges meet the lines.
            const int bottom = column.top + (row - F + 1) * R - v;
            // With a duration column the line starts at 7u, leaving free the 6u strip and its
            // dividing line.
            PrintLine(dc, column.left + (durationColumn ? 7 * u : 0), bottom, column.right, bottom);
        }
        if (durationColumn) {
            CRect strip(column.left, column.top, column.left + 6 * u, column.bottom);
            dc->FillRect(&strip, &m_brWhite);
            PrintLine(dc, strip.right, strip.top, strip.right, strip.bottom);
        }
        if (d > 0) PrintLine(dc, column.left, column.top, column.left, column.bottom);
    }
    dc->SelectObject(oldPen);
}

// Marks the time taken by long appointments in the narrow strip beside the rows. Only those with a
// duration colour of their own appear, and flag 0x100 removes the strip altogether.
void CKTPlannerPrintDay::DrawDurationStripes(CDC* dc)
{
    if ((GetDrawFlags() & 0x100) != 0 || m_arApps.GetSize() == 0) return;
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight, m = GetSlotMinutes();
    for (INT_PTR i = 0; i < m_arApps.GetSize(); ++i) {
        CKTAppointment* appointment = m_arApps[i];
        if (!IsLongAppointment(appointment) || appointment->GetDurationColor() == CKTAppointment::kDefaultColor) continue;
        CBrush brush;
        brush.CreateSolidBrush(appointment->GetDurationColor());
        COleDateTime day = PlannerMidnightOf(m_dtStart);
        for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
            if (!CKTPlannerView::IsAppointmentInDate(*appointment, day)) continue;
            const CRect& column = m_arDayRects[d];
            // Together with the deflation by u, the first column's stripe spans 0 to 6u from the
            // column edge and the others u to 6u, which leaves their separating line visible.
            CRect stripe(d == 0 ? column.left - u : column.left, column.top - v, column.left + 7 * u,
                         column.top - v + GetRowCount() * R);
            stripe.DeflateRect(u, 0);
            if (!appointment->IsAllDay()) {
                // Moves the top to where midnight would lie, so that minutes of the day can be
                // added directly.
                stripe.OffsetRect(0, -GetFirstSlot() * R);
                if (PlannerDayNumber(appointment->GetStart()) == PlannerDayNumber(day)) {
                    // Placed to the minute instead of to the row: with R = 40 and 30-minute slots,
                    // 10:15 lies 615 * 40 / 30 = 820 below midnight. With first slot 16 that is
                    // 180 below the top of the rows.
                    stripe.top += static_cast<int>(std::floor(double(R) * KTPrintMinutesOfDay(appointment->GetStart()) / m + 0.5));
                }
                if (PlannerDayNumber(appointment->GetFinish()) == PlannerDayNumber(day)) {
                    // Calculated afresh from midnight, because the bottom set above was counted in
                    // rows and not in minutes.
                    stripe.bottom = column.top - v - GetFirstSlot() * R +
                                    static_cast<int>(std::floor(double(R) * KTPrintMinutesOfDay(appointment->GetFinish()) / m + 0.5));
                }
            }
            CRect clipped;
            // Cuts off what lies outside the printed hours; a stripe entirely outside them is not
            // drawn.
            if (clipped.IntersectRect(&stripe, &column)) dc->FillRect(&clipped, &brush);
        }
    }
}

void CKTPlannerPrintDay::DrawAllDayArea(CDC* dc, const CRect& rect)
{
    dc->FillRect(&rect, &m_brGray);
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    // Starts at the second column, since the first one's left edge is already marked by the time
    // bar's right line.
    for (INT_PTR d = 1; d < m_arDayRects.GetSize(); ++d) {
        PrintLine(dc, m_arDayRects[d].left, rect.top, m_arDayRects[d].left, rect.bottom - m_nUnitY);
    }
    PrintLine(dc, rect.left, rect.bottom - m_nUnitY, rect.right, rect.bottom - m_nUnitY);
    dc->SelectObject(oldPen);
}

void CKTPlannerPrintDay::DrawDayCaptions(CDC* dc, const CRect& rect)
{
    FillCaption(dc, rect);
    // A null oldFont records that the current font was kept, so there is nothing to put back at
    // the end.
    CFont* oldFont = (GetDrawFlags() & 0x400) != 0 ? dc->SelectObject(&m_FontBold) : nullptr;
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d, day += COleDateTimeSpan(1, 0, 0, 0)) {
        const CRect caption(m_arDayRects[d].left, rect.top, m_arDayRects[d].right, rect.bottom);
        if ((GetDrawFlags() & 0x800) != 0) {
            CString text;
            // m_strCaptionFormat has to be settled before painting; with this flag the pictures
            // are those with the day number first.
            FormatDate(day, text, m_strCaptionFormat);
            DrawCaption(dc, caption, text, FALSE, TRUE, &m_brGray);
        } else {
            DrawCaptionForDate(dc, caption, day, TRUE, TRUE, &m_brGray);
        }
    }
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

// Draws one box for each hour, with a large hour number and small minutes, or a single label if an
// hour has just one row. The widths are measured in the font already selected in dc, so the body
// font must be selected before the call.
void CKTPlannerPrintDay::DrawTimeBar(CDC* dc, const CRect& rect)
{
    const int u = m_nUnitX, v = m_nUnitY, R = m_nRowHeight;
    const DWORD flags = GetDrawFlags();
    const BOOL bigHours = (flags & 0x40000000) != 0;
    const BOOL twelve = !CKTPlannerView::Is24Hours();
    CString am, pm;
    if (twelve) {
        am = CKTPlannerView::GetTimeDesignator(TRUE);
        pm = CKTPlannerView::GetTimeDesignator(FALSE);
        am.MakeLower();
        pm.MakeLower();
    }
    dc->FillRect(&rect, &m_brGray);
    const int minutesWidth = std::max(18 * u, dc->GetTextExtent(CString("000")).cx);
    LOGFONT logFont{};
    m_Font.GetLogFont(&logFont);
    logFont.lfHeight *= 2;
    CFont hourFont;
    hourFont.CreateFontIndirect(&logFont);
    // Rows in an hour, at least 1, so slots longer than an hour still give each hour a box.
    const int S = std::max(1, 60 / GetSlotMinutes());
    const CString separator = CKTPlannerView::GetTimeSeparator();
    CPen* oldPen = dc->SelectObject(&m_penFrame);
    const COLORREF oldColor = dc->SetTextColor(m_clrText);
    // Begins level with the first time row, and takes off v to meet the row lines of the body.
    int top = rect.top + m_nCaptionHeight + m_nAllDayHeight - v;
    const int first = static_cast<int>(m_dFirstHour), last = static_cast<int>(m_dLastHour);
    for (int hour = first; hour <= last; ++hour, top += S * R) {
        const CRect box(rect.left + 5 * u, top, rect.right - 5 * u, top + S * R);
        // Short lines mark the rows inside the hour once there are three or more: 15-minute slots
        // give three lines, 30-minute slots none.
        if (S >= 3 && !bigHours) {
            for (int row = 1; row < S; ++row) PrintLine(dc, box.right - minutesWidth, top + row * R, box.right, top + row * R);
        }
        PrintLine(dc, box.left, box.bottom, box.right + (bigHours ? 5 * u : 0), box.bottom);
        int h = hour % 24;
        // Hours 0 and 12 both read 12, and 13 becomes 1.
        if (twelve) h = (h == 0 || h == 12) ? 12 : (h > 12 ? h - 12 : h);
        if (S == 1 && !bigHours) {
            CString label;
            // With one row an hour, midnight and noon carry the designator in place of minutes, as
            // in "12 am", and so tell the two halves of the day apart.
            if (twelve && (hour % 24 == 0 || hour % 24 == 12)) {
                label.Format("12 %s", (hour % 24 == 0 ? am : pm).GetString());
            } else {
                label.Format("%2d%s00", h, separator.GetString());
            }
            CRect labelBox = box;
            dc->DrawText(label, &labelBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        } else {
            CString minutes = "00";
            BOOL designator = FALSE;
            // The designator replaces "00" at noon and at the first printed hour. A day from 8
            // shows "am" at 8 and "pm" at 12.
            if (twelve && (hour % 24 == 12 || hour == first)) {
                minutes = hour % 24 < 12 ? am : pm;
                designator = TRUE;
            }
            // Flag 0x40000000 drops the zeros but keeps the designators.
            if (!bigHours || designator) {
                CRect minutesBox(box.right - minutesWidth, box.top, box.right, box.top + R);
                dc->DrawText(minutes, &minutesBox, DT_CENTER | DT_SINGLELINE);
            }
            CString number;
            number.Format("%d", h);
            // Selected only for the number, because the minutes of the next hour need the normal
            // font again.
            CFont* oldFont = dc->SelectObject(&hourFont);
            CRect hourBox(box.left, box.top, box.right - minutesWidth, box.bottom);
            dc->DrawText(number, &hourBox, DT_RIGHT | DT_SINGLELINE | (S == 1 ? DT_VCENTER : DT_TOP));
            dc->SelectObject(oldFont);
        }
    }
    // Filled again after the hours, as the first hour box begins v above the lower edge of this
    // part; the closing line is then drawn on top.
    const CRect topPart(rect.left, rect.top, rect.right, rect.top + m_nCaptionHeight + m_nAllDayHeight);
    dc->FillRect(&topPart, &m_brGray);
    PrintLine(dc, topPart.left, topPart.bottom - v, topPart.right, topPart.bottom - v);
    PrintLine(dc, rect.right - u, rect.top, rect.right - u, rect.bottom);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldPen);
}

void CKTPlannerPrintDay::DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || appointment == nullptr || piece == nullptr) return;
    if (IsLongAppointment(appointment)) {
        // Long pieces share the general drawing, with the finish time one unit nearer to the edge
        // than in the base class.
        DrawAppointmentPiece(dc, appointment, piece, 3);
    } else {
        DrawShortPiece(dc, appointment, piece);
    }
}

// Draws from the outside in: stripe, background, frame, then times and description. Unlike the
// shared routine it can use several lines of text, as a short piece may be many rows high.
void CKTPlannerPrintDay::DrawShortPiece(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    const int u = m_nUnitX, v = m_nUnitY, m = GetSlotMinutes();
    const DWORD flags = GetDrawFlags();
    const BOOL noDuration = (flags & 0x20) != 0;
    const BOOL regionMode = (flags & 0x10) != 0 && !noDuration;
    CRect r = piece->m_rect;
    // The upper limit is v above the page, since the layout places the first row there. What lies
    // outside the printed hours is cut away, and a piece with nothing left returns before any
    // object is selected.
    r.top = std::max(r.top, m_rectPage.top - v);
    r.bottom = std::min(r.bottom, m_rectPage.bottom);
    if (r.IsRectEmpty()) return;
    int indent = 0;
    if (noDuration) {
        indent = 3 * u;
    } else {
        r.left -= u;
    }
    // The printed day of the piece: the column that holds its left edge.
    COleDateTime day = PlannerMidnightOf(m_dtStart);
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d) {
        // Tests the piece's own left edge, not r.left, which has been moved by u and could fall
        // into the column before.
        if (m_arDayRects[d].left <= piece->m_rect.left && piece->m_rect.left < m_arDayRects[d].right) {
            day += COleDateTimeSpan(static_cast<double>(d));
            break;
        }
    }
    const BOOL startsHere = PlannerDayNumber(appointment->GetStart()) == PlannerDayNumber(day);
    const BOOL endsHere = PlannerDayNumber(appointment->GetFinish()) == PlannerDayNumber(day);
    CString startText, finishText;
    CKTPlannerView::GetPieceTimeTexts(*appointment, startsHere, endsHere, startText, finishText);
    if (regionMode) {
        r.left += indent;
        r.right -= 3 * u;
    } else {
        r.DeflateRect(5 * u, 0);
    }
    // Kept before the stripe takes its share of r, so that the frame encloses stripe and text
    // together.
    const CRect outline = r;

    COLORREF background, text, duration, frame;
    GetAppointmentColors(appointment, background, text, duration, frame);
    CBrush durationBrush, frameBrush;
    durationBrush.CreateSolidBrush(duration);
    frameBrush.CreateSolidBrush(frame);
    CPen framePen;
    framePen.CreatePen(PS_SOLID, u, frame);
    const COLORREF oldText = dc->SetTextColor(text);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* oldPen = dc->SelectObject(&framePen);

    const BOOL zero = KTPrintIsZeroLength(*appointment);
    int stripeRight = r.left;
    if (!noDuration) {
        CRect stripe(r.left, r.top, r.left + 6 * u, r.bottom);
        dc->FillRect(&stripe, &m_brWhite);
        if (zero) {
            // A zero-length appointment has no time to fill, so a triangle with sides of 6u marks
            // its start in the top corner.
            const POINT points[3] = {{stripe.left, stripe.top}, {stripe.right, stripe.top}, {stripe.left, stripe.top + stripe.Width()}};
            CGdiObject* triangleBrush = dc->SelectObject(&durationBrush);
            dc->Polygon(points, 3);
            dc->SelectObject(triangleBrush);
        } else {
            const double a = startsHere ? double(KTPrintMinutesOfDay(appointment->GetStart())) / m : 0.0;
            const double e = endsHere ? double(KTPrintMinutesOfDay(appointment->GetFinish())) / m : 1440.0 / m;
            // The number of rows that the times touch. It is not positive when the finish lies
            // before the start's row, and the check below then avoids the division.
            const double span = std::ceil(e) - std::floor(a);
            CRect filled = stripe;
            if (span > 0) {
                const double k = double(stripe.Height()) / span;
                // The piece covers whole rows but the colour shows the true times. For 9:10 to
                // 9:50 in 30-minute slots, a is 18.33 and e 19.67, so the span is 2. A height of
                // 80 gives k = 40, and 13 units stay white at each end.
                filled.top += static_cast<int>((a - std::floor(a)) * k);
                filled.bottom -= static_cast<int>((std::ceil(e) - e) * k);
            }
            if (regionMode) {
                filled.right += u;
                dc->FillRect(&filled, &durationBrush);
            } else {
                dc->FillRect(&filled, &durationBrush);
                dc->Rectangle(stripe.left, stripe.top, stripe.right + u, stripe.bottom);
                PrintLine(dc, stripe.right, stripe.top, stripe.right, stripe.bottom);
            }
        }
        stripeRight = stripe.right + u;
        // Background and text begin to the right of the stripe; without a stripe they keep the
        // full width.
        r.left = stripeRight;
    }
    dc->FillSolidRect(&r, background);
    if (regionMode) {
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&outline);
        dc->FrameRgn(&rgn, &frameBrush, u, v);
    } else {
        dc->Rectangle(&outline);
    }

    const int lineHeight = KTPrintTextHeight(dc);
    BOOL timesDrawn = FALSE;
    if ((m_dwTimeFlags & 0x1) != 0 && !startText.IsEmpty()) {
        const BOOL onRows = (KTPrintMinutesOfDay(appointment->GetStart()) % m) == 0 && appointment->GetStart().GetSecond() == 0 &&
                            (KTPrintMinutesOfDay(appointment->GetFinish()) % m) == 0 && appointment->GetFinish().GetSecond() == 0;
        // With 0x4 the times are left out when both fall on row borders, where the position
        // already shows them. In 30-minute slots 9:00 to 10:30 prints no times, but 9:10 to 10:30
        // does.
        if (!((m_dwTimeFlags & 0x4) != 0 && onRows)) {
            CString times = startText;
            if (!finishText.IsEmpty() && !zero) times += "-" + finishText;
            CRect box(r.left + 4 * u, r.top + v, r.right - u, r.bottom);
            dc->DrawText(times, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            // The 4u is taken off because the description's box adds it again, so the description
            // starts one blank after the times.
            r.left = box.left + dc->GetTextExtent(times + " ").cx - 4 * u;
            timesDrawn = TRUE;
        }
    }
    const CString& description = appointment->GetDescription();
    if (!description.IsEmpty()) {
        CRect box(r.left + 4 * u, r.top + v, r.right - u, r.bottom);
        const int width = dc->GetTextExtent(description).cx;
        // A description too wide for a single line of the piece moves below the times and starts
        // at the left again, provided the height is more than two lines.
        if (timesDrawn && width > outline.Width() - 4 * u && outline.Height() > 2 * lineHeight) {
            box.left = stripeRight + 4 * u;
            box.top += lineHeight;
        }
        if (width > box.Width() && box.Height() >= 2 * lineHeight && lineHeight > 0) {
            // Cut to whole lines, so that no half line shows at the bottom: a height of 100 with
            // lines of 30 becomes 90. The test for lineHeight above guards this division.
            box.bottom = box.top + (box.Height() / lineHeight) * lineHeight;
            dc->DrawText(description, &box, DT_WORDBREAK | DT_NOPREFIX);
        } else {
            // No word wrap here, but line breaks within the description still count, as
            // DT_SINGLELINE is not set.
            dc->DrawText(description, &box, DT_NOPREFIX);
        }
    }
    // Pen and brushes are local, so the dc must let go of them before they are destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetTextColor(oldText);
}

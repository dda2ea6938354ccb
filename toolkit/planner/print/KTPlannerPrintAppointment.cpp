// One appointment piece on paper: the duration stripe, background, frame,
// times and description of the part of an appointment on one printed day.
#include "toolkit/planner/print/KTPlannerPrint.h"

#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerDayMath.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/planner/print/KTPlannerPrintPiece.h"

namespace {

// Draws the part of an appointment that falls on one printed day, and supplies the text height,
// time and zero-length helpers that the day print shares. DrawAppointment checks its arguments and
// hands over to DrawAppointmentPiece, which works inwards on one rectangle: stripe, background,
// frame, times and description each take their share and leave the rest to the next. Bits from
// GetDrawFlags choose the stripe and frame style, and m_dwTimeFlags chooses the times. Text comes
// out in the font and background mode that the caller has selected.
constexpr UINT kPrintTimeBox = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kPrintTextLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

BOOL IsPrintMidnight(const COleDateTime& date)
{
    return date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0;
}

}  // namespace

// Measures the font selected in dc at the moment of the call, without external leading, so the
// right font must be selected first. The zeroed struct gives 0 if no metrics are filled in;
// DrawShortPiece tests for that before dividing.
int KTPrintTextHeight(CDC* dc)
{
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    return metrics.tmHeight;
}

// Seconds are dropped, so 9:30:59 gives 570. Midnight gives 0, which is why callers supply 1440
// themselves for a piece that runs to the end of the day.
int KTPrintMinutesOfDay(const COleDateTime& date)
{
    return date.GetHour() * 60 + date.GetMinute();
}

// Compares on the linear day scale with a tolerance, because equal times held as fractions of a
// day may differ in their last digits.
BOOL KTPrintIsZeroLength(const CKTAppointment& appointment)
{
    return std::fabs(PlannerLinearDays(appointment.GetFinish()) - PlannerLinearDays(appointment.GetStart())) <
           kPlannerHalfSecond;
}

void CKTPlannerPrint::DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || appointment == nullptr || piece == nullptr) return;
    DrawAppointmentPiece(dc, appointment, piece, 4);
}

// finishInset is the gap, in units of m_nUnitX, between a long piece's finish time and its right
// edge; the general print passes 4 and the day print 3.
void CKTPlannerPrint::DrawAppointmentPiece(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece,
                                           int finishInset)
{
    const int u = m_nUnitX, v = m_nUnitY;
    const DWORD flags = GetDrawFlags();
    const BOOL noDuration = (flags & 0x20) != 0;
    const BOOL regionMode = (flags & 0x10) != 0 && !noDuration;
    const BOOL isLong = IsLongAppointment(appointment);
    const BOOL stripeOnLong = (flags & 0x40000) != 0 && !noDuration;
    const BOOL begins = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    const BOOL ends = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    // Only a long appointment can be split over days; one that neither begins nor ends here is
    // open at both sides.
    const BOOL whole = !isLong || (begins && ends);

    CRect r = piece->m_rect;
    int indent = 0;
    if (noDuration) {
        indent = 3 * u;
    } else {
        r.left -= u;
    }
    CString startText, finishText;
    CKTPlannerView::GetPieceTimeTexts(*appointment, (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0,
                                      (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0, startText,
                                      finishText);

    CRect region = r;
    if (regionMode) {
        if (!isLong || whole || begins) r.left += indent;
        // The right end is pulled in only where the appointment ends, so a piece that goes on to
        // the next day reaches its column edge.
        if (!isLong || whole || ends) r.right -= 3 * u;
        region = r;
    } else {
        r.DeflateRect(isLong ? 3 * u : 5 * u, 0);
    }

    const BOOL hasStripe = (!isLong && !noDuration) || (isLong && stripeOnLong);
    CRect stripe(r.left, r.top, r.left + 6 * u, r.bottom);

    COLORREF background, text, duration, frame;
    GetAppointmentColors(appointment, background, text, duration, frame);
    CBrush durationBrush, frameBrush;
    durationBrush.CreateSolidBrush(duration);
    frameBrush.CreateSolidBrush(frame);
    CPen framePen;
    framePen.CreatePen(PS_SOLID, u, frame);
    const COLORREF oldText = dc->SetTextColor(text);
    // The null brush lets Rectangle draw outlines without painting over colours already filled in.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* oldPen = dc->SelectObject(&framePen);

    if (hasStripe) {
        if (regionMode) {
            CRect wide = stripe;
            // One unit wider, so that the colour meets the background, which starts at
            // stripe.right + u.
            wide.right += u;
            dc->FillRect(&wide, &durationBrush);
        } else {
            dc->FillRect(&stripe, &m_brWhite);
            dc->FillRect(&stripe, &durationBrush);
            dc->Rectangle(stripe.left, stripe.top, stripe.right + u, stripe.bottom);
            dc->MoveTo(stripe.right, stripe.top);
            dc->LineTo(stripe.right, stripe.bottom);
        }
        r.left = stripe.right + u;
    }
    dc->FillSolidRect(&r, background);

    if (isLong) {
        if (regionMode) {
            CRgn rgn;
            rgn.CreateRectRgnIndirect(&region);
            dc->FrameRgn(&rgn, &frameBrush, u, v);
            r.DeflateRect(u, 0);
        } else if (whole) {
            dc->Rectangle(&r);
        } else {
            // A piece of a split appointment gets its top and bottom lines, and a side line only
            // at a true beginning or end.
            dc->MoveTo(r.left, r.top);
            dc->LineTo(r.right, r.top);
            dc->MoveTo(r.left, r.bottom - v);
            dc->LineTo(r.right, r.bottom - v);
            if (begins) {
                dc->MoveTo(r.left, r.top);
                dc->LineTo(r.left, r.bottom);
            }
            if (ends) {
                dc->MoveTo(r.right - u, r.top);
                dc->LineTo(r.right - u, r.bottom);
            }
        }
    } else if (regionMode) {
        r.DeflateRect(3 * u, 0);
    }

    const DWORD times = m_dwTimeFlags;
    if (!appointment->IsAllDay() && (times & 0x3) != 0 && !startText.IsEmpty()) {
        const int s = CKTPlannerView::GetTimeTextWidth(dc);
        const int g = dc->GetTextExtent(CString(" ")).cx;
        if (!isLong) {
            // With s = 40 and g = 4 the start needs a width of 88. It uses up 44, and the finish
            // then needs 120 more, so both appear from 164 upwards.
            if ((times & 0x1) != 0 && r.Width() >= 2 * (s + g)) {
                CRect box(r.left, r.top, r.left + s, r.bottom - v);
                dc->DrawText(startText, &box, kPrintTimeBox);
                r.left = box.right + g;
                if (IsDrawTimeFinish() && r.Width() >= 3 * s) {
                    const BOOL zero = KTPrintIsZeroLength(*appointment);
                    CRect second(r.left, r.top, r.left + s, r.bottom - v);
                    // A zero-length appointment leaves the finish column blank but still reserves
                    // it, so descriptions stay aligned.
                    if (!zero) dc->DrawText(finishText, &second, kPrintTimeBox);
                    r.left += s + g;
                }
            }
        } else if ((times & 0x2) != 0 && r.Width() >= 3 * (s + g)) {
            // Bit 0x4 leaves out a time that is exactly midnight; start and finish are judged
            // separately.
            if (begins && !(IsPrintMidnight(appointment->GetStart()) && (times & 0x4) != 0)) {
                const int left = r.left + (indent != 0 ? u : 2 * u);
                CRect box(left, r.top, left + s, r.bottom - v);
                dc->DrawText(startText, &box, kPrintTimeBox);
                r.left = box.right + g;
            }
            if (ends && !(IsPrintMidnight(appointment->GetFinish()) && (times & 0x4) != 0)) {
                CRect box(r.right - finishInset * u - s, r.top, r.right - finishInset * u, r.bottom - v);
                dc->DrawText(finishText, &box, kPrintTimeBox);
                r.right = box.left - g;
            }
        }
    }

    const CString& description = appointment->GetDescription();
    if (!description.IsEmpty()) {
        CRect box(r.left + 4 * u, r.top, r.right - u, r.bottom - v);
        UINT format = kPrintTextLine;
        // The description is centred in what the times have left, but only if it fits. A longer
        // one stays left-aligned so that its beginning can be read.
        if (isLong && dc->GetTextExtent(description).cx < box.Width()) format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        dc->DrawText(description, &box, format);
    }

    // The old objects go back before framePen is destroyed at the end of the function, since a pen
    // still selected in a dc cannot be deleted.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetTextColor(oldText);
}

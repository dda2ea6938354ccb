// The day view's appointments: the pass that paints the boxes of the time
// rows or of the all-day area (selected ones last, over the others) and
// the painter of one box with its clip shape, shadow, background, duration
// strip at the exact start and finish, times, images and subject.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/views/KTPlannerViewDay.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// A colour built with RGB() has a zero high byte, so this value can't be mistaken for a real one.
// It is tested before a duration or time colour is used.
constexpr COLORREF kNoColor = 0xFF000000u;
// Bits of GetDrawFlags(). kStripApart counts only while kNoStrip is clear, and kNoFrameLines only
// when the selection shows no handles; DrawAppointment works both out once at its top.
constexpr DWORD kGradient = 0x1, kRounded = 0x2, kNoHandles = 0x4, kTextTimes = 0x8, kStripApart = 0x10,
                kNoStrip = 0x20, kNoShadow = 0x8000, kNoFrameLines = 0x10000, kNoLongInset = 0x40000;
constexpr UINT kTimeFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// A COleDateTime of 0.0 is valid, so the status alone doesn't reveal it. DrawAppointments takes
// such a date as "no date given" and then skips its date and visibility tests.
bool IsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date == COleDateTime(0.0);
}

bool IsMidnight(const COleDateTime& date) { return date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0; }

// Seconds are dropped, so the result runs from 0 to 1439.
int MinuteOf(const COleDateTime& date) { return date.GetHour() * 60 + date.GetMinute(); }

// The region must exist already, because it is both a source and the target of the union. As with
// other GDI rectangles, the right and bottom edges stay outside.
void AddToRegion(CRgn& region, const CRect& rect)
{
    CRgn block;
    block.CreateRectRgnIndirect(&rect);
    region.CombineRgn(&region, &block, RGN_OR);
}

}  // namespace

// ---- the pass ----

BYTE CKTPlannerViewDay::DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date)
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = AreDragCopiesShown();
    if (dc == nullptr || (shown.IsEmpty() && !copies)) return 0;
    CRect common;
    // Touching the rows' rectangle makes this the pass for timed boxes; otherwise only long ones
    // are painted. The loop below skips each appointment of the other kind.
    const BOOL rows = common.IntersectRect(rect, m_rectView);
    const BOOL anyDate = IsNullDate(date);
    // While the view's own appointments are being dragged, the selected ones aren't put off to the
    // end: GetDragDraw decides whether each is skipped, drawn unselected or drawn as it is.
    const BOOL ownDrag = IsDragDrop() && GetDragDropEffect() != DROPEFFECT_NONE;
    BYTE hidden = 0;
    std::vector<std::pair<CKTAppointment*, BOOL>> selected;
    // Runs once over the view's appointments and once over the drag copies. Unselected boxes are
    // painted at once, while selected ones are collected for the loop at the end.
    auto pass = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || (!anyDate && !IsAppointmentInDate(*appointment, date))) continue;
            if (IsAppointmentLong(appointment) == rows) continue;
            const DragDraw mode = own ? GetDragDraw(*appointment) : kDrawAsIs;
            if (appointment->IsSelected() && !(own && ownDrag)) {
                selected.push_back({appointment, FALSE});
                continue;
            }
            if (mode == kDrawNot) continue;
            if (anyDate || appointment->IsVisibleDraw(date)) {
                DrawAppointmentOn(dc, *appointment, date, mode == kDrawUnselected);
            } else if (rows) {
                // Bit 1 means a box lies above rect, bit 2 that one lies elsewhere out of sight;
                // both can be set, giving 3. Only timed appointments that reach this point count.
                hidden |= rect.IsRectNull() || appointment->GetDrawRectForDate(date).bottom <= rect.top ? 1 : 2;
            }
        }
    };
    pass(shown, TRUE);
    if (copies) pass(m_arDragApps, FALSE);
    // The height of a selection handle, the same W - 1 that DrawAppointment uses; a scaled width
    // of 6 gives 5.
    const int grow = globalUtils.ScaleIntForWindow(6, m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr) - 1;
    // Backwards, so the selected appointment met first is painted last and ends up on top.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        CKTAppointment* appointment = it->first;
        if (!anyDate) {
            if (rows) {
                // The box is tested with its handles included: one that lies just outside rect can
                // still have a handle inside it that needs painting.
                CRect box = appointment->GetDrawRectForDate(date);
                box.InflateRect(0, grow);
                if (!common.IntersectRect(box, rect)) continue;
            } else if (!appointment->IsVisibleDraw(date)) {
                continue;
            }
        }
        appointment->OnDrawDate(dc, this, date);
    }
    return hidden;
}

// ---- one box ----

// The strip beside a timed box from its start to its finish within the
// rows the box covers; empty for a box of no length (drawn as a mark).
CRect CKTPlannerViewDay::GetDurationStrip(const CKTAppointment& appointment, const CRect& box, int pieceFlags,
                                          int width) const
{
    CRect strip(box.left, box.top, box.left + width, box.bottom);
    // Kept as a double so that the divisions below keep the part of a row.
    const double step = GetTimeScaleMinutes();
    const COleDateTime& start = appointment.GetStart();
    const COleDateTime& finish = appointment.GetFinish();
    const BOOL sameDay = IsSameDay(start, finish);
    const BOOL holdsStart = (pieceFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    const BOOL holdsEnd = (pieceFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    // Across midnight the first piece runs to the end of its day and the
    // last one starts at 00:00.
    const double s = sameDay || holdsStart ? MinuteOf(start) / step : 0.0;
    // A first piece that goes on past midnight ends at minute 1440, and a piece holding neither
    // end fills the whole day.
    const double f = sameDay || (holdsEnd && !holdsStart) ? MinuteOf(finish) / step : 1440 / step;
    // k is the first row touched and n the row after the last. With 30-minute rows, 9:10 to 10:20
    // gives s = 18.33 and f = 20.67, so k = 18 and n = 21. In a box 60 pixels high each row is 20,
    // and the strip starts 6 pixels below the top and ends 6 above the bottom.
    const double k = std::floor(s), n = std::ceil(f);
    // Also true for a last piece that finishes at 00:00, where s and f are both 0. It keeps the
    // division below from meeting a zero row count.
    if (n <= k) return CRect();
    const double perRow = static_cast<double>(box.Height()) / (n - k);
    strip.top = box.top + static_cast<int>((s - k) * perRow);
    strip.bottom = box.bottom - static_cast<int>((n - f) * perRow);
    return strip;
}

// Works to the minute: 9:00:10 to 9:00:50 has no length either. Long appointments never count as
// such, so they don't get the triangular mark.
BOOL CKTPlannerViewDay::IsZeroLength(const CKTAppointment& appointment) const
{
    if (IsAppointmentLong(&appointment)) return FALSE;
    const COleDateTime& start = appointment.GetStart();
    const COleDateTime& finish = appointment.GetFinish();
    return start == finish || (IsSameDay(start, finish) && MinuteOf(start) == MinuteOf(finish));
}

// Paints in a fixed order, with B as the space still free: the strip, the times and the icons each
// take their part off it before the subject is placed. The piece supplies the rectangle and tells
// which ends of the appointment it holds. If it is a CKTAppointmentDrawStructEx, it gets the edit
// and text rectangles and the tooltip flag back.
void CKTPlannerViewDay::DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || appointment == nullptr || piece == nullptr) return;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const DWORD flags = GetDrawFlags();
    const int W = globalUtils.ScaleIntForWindow(6, window);
    const BOOL stripMode = (flags & kStripApart) != 0 && (flags & kNoStrip) == 0;
    const BOOL isLong = IsAppointmentLong(appointment);
    const BOOL selected = appointment->IsSelected();
    // In this look a selection shows by a thicker frame instead of handles.
    const BOOL plain = (flags & kNoHandles) != 0 || stripMode;
    const BOOL frameLines = !((flags & kNoFrameLines) != 0 && plain);
    const BOOL handles = selected && !plain;
    const BOOL zero = IsZeroLength(*appointment);
    const int P = piece->m_nFlags;
    const BOOL holdsStart = (P & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    const BOOL holdsEnd = (P & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    CRect B = piece->m_rect;

    // 1. insets
    const int e = isLong && (flags & kNoLongInset) != 0 && (flags & kNoStrip) == 0 ? 0 : 4;
    // Without the inset, a box that begins away from the view's left edge still leaves one pixel
    // free there.
    if (isLong && e == 0 && holdsStart && B.left != m_rectView.left) B.left += 1;
    if (!isLong && !selected && !frameLines) B.bottom -= 1;

    // 2. the duration strip
    const BOOL useShape = (flags & kRounded) != 0 || stripMode || !frameLines;
    const BOOL hasStrip = (flags & kNoStrip) == 0;
    CRect strip;
    BOOL fullStrip = TRUE;
    if (hasStrip) {
        if (isLong) {
            strip.SetRect(B.left, B.top, B.left + W, B.bottom);
            // The strip follows the left inset the box gets in step 3: with a clip shape only the
            // piece holding the start is inset, without one every long piece is.
            if (P == CKTAppointmentDrawStruct::kHoldsBoth || !useShape || holdsStart) strip.OffsetRect(e, 0);
        } else if (zero) {
            // A square of side W; the mark painted from it is the triangle of its top left, top
            // right and bottom right corners.
            strip.SetRect(B.left, B.top, B.left + W, B.top + W);
            fullStrip = FALSE;
        } else {
            strip = GetDurationStrip(*appointment, B, P, W);
            // A strip shorter than the box stands out beside it in strip mode, so the clip shape
            // has to be put together from both.
            fullStrip = strip.top == B.top && strip.bottom == B.bottom;
        }
    }

    // 3. the clip shape
    CKTPlannerSavedClip clip(*dc);
    // Lives to the end of the method, because step 13 frames this same region after the clip is
    // gone.
    CRgn shape;
    CRect box = B;
    if (useShape) {
        if (isLong) {
            if (holdsStart) box.left += e;
            if (holdsEnd) box.right -= 4;
            // Room for the thicker selection frame. Only the sides of box go back into B below, so
            // the contents don't shift when the appointment is selected.
            if (selected) box.InflateRect(0, 1);
        } else {
            // The shape must take in the handles above and below, or the clip would cut them off.
            if (handles) box.InflateRect(0, W - 1);
            // The box proper starts to the right of the strip, which joins the shape again below.
            if (stripMode && hasStrip && !fullStrip) box.left += W;
        }
        if ((flags & kRounded) != 0) {
            shape.CreateRoundRectRgn(box.left, box.top, box.right + 1, box.bottom + 1, 5, 5);
        } else {
            shape.CreateRectRgnIndirect(&box);
        }
        // Sides where the appointment goes on in another piece get a block over their corners, so
        // they are square even when the shape is rounded. The timed branch does the same at top
        // and bottom.
        if (isLong && P != CKTAppointmentDrawStruct::kHoldsBoth) {
            if (!holdsStart) AddToRegion(shape, CRect(box.left, box.top, box.left + 3, box.bottom + 1));
            if (!holdsEnd) AddToRegion(shape, CRect(box.right - 2, box.top, box.right + 1, box.bottom + 1));
        } else if (!isLong) {
            if (stripMode && hasStrip && !fullStrip) {
                if (zero) {
                    // The triangle reaches 3 pixels beyond the mark: with W = 6 and the strip at
                    // 0,0 its corners are 0,0, 9,0 and 9,9. That overlaps the box and makes one
                    // region of the two.
                    const POINT corners[] = {{strip.left, strip.top}, {strip.right + 3, strip.top},
                                             {strip.right + 3, strip.top + strip.Width() + 3}};
                    CRgn mark;
                    mark.CreatePolygonRgn(corners, 3, WINDING);
                    shape.CombineRgn(&shape, &mark, RGN_OR);
                } else {
                    // Reaches 4 pixels into the box, whose left edge is strip.right, so that strip
                    // and box get one common outline.
                    CRect tall(strip.left, strip.top, strip.right + 4, strip.bottom);
                    const int least = globalUtils.ScaleIntForWindow(3, window);
                    // Grows a very short strip downwards first, then upwards, without leaving the
                    // box. With least = 3, a strip from 58 to 60 in a box ending at 60 can't grow
                    // down, so its top moves to 57.
                    if (tall.Height() < least) tall.bottom = std::min<int>(B.bottom, tall.top + least);
                    if (tall.Height() < least) tall.top = std::max<int>(B.top, tall.bottom - least);
                    AddToRegion(shape, tall);
                }
            }
            if (!holdsStart) AddToRegion(shape, CRect(box.left, box.top, box.right + 1, box.top + 3));
            if (!holdsEnd) AddToRegion(shape, CRect(box.left, box.bottom - 4, box.right + 1, box.bottom + 1));
        }
        // Background, strip, times, images and subject are all held inside the shape from here
        // until the Restore in step 13.
        clip.Intersect(shape);
        if (!isLong) B = box;
    } else if (isLong) {
        // With no shape to clip by, the insets go straight into B, and here they apply to every
        // piece, whichever ends it holds.
        B.left += e;
        B.right -= 4;
    }
    if (isLong && useShape) B = CRect(box.left, B.top, box.right, B.bottom);

    // 4. colours
    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF back1 = appointment->GetBackgroundColor(), back2 = back1, text = appointment->GetTextColor();
    COLORREF frame1 = globalData.clrWindowFrame, frame2 = globalData.clrWindowFrame;
    look->GetPlannerAppointmentColors(m_pPlanner, TRUE, selected, !isLong, flags, back1, back2, frame1, frame2, text);
    // Can be kNoColor. The raw value is kept because strip mode then paints no strip colour at
    // all, while the other look falls back to shownDuration.
    const COLORREF duration = GetPlannerDurationColor(*appointment);
    // What the strip and the selection handles show when nobody gave a colour.
    const COLORREF shownDuration = duration != kNoColor ? duration : globalData.clrHilite;

    // 5. shadow
    CKTDrawManager draw(*dc);
    if (CanDrawShadow() && !isLong && (flags & kNoShadow) == 0 && !handles) {
        // The clip shape would cut off a shadow that falls outside it, so the clip is moved 5
        // pixels right and down while the shadow is painted. It must go back by the same amount,
        // or all later painting would be cut in the wrong place. The background comes afterwards
        // and covers the part under the box.
        if ((flags & kRounded) != 0 || stripMode) {
            ::OffsetClipRgn(dc->GetSafeHdc(), 5, 5);
            CRect shadow = B;
            shadow.OffsetRect(-3, -3);
            draw.PaintShadow(shadow, 8, 100, 50, nullptr, nullptr, COLORREF(-1), TRUE);
            ::OffsetClipRgn(dc->GetSafeHdc(), -5, -5);
        } else {
            draw.PaintShadow(B, 5, 100, 70, nullptr, nullptr, COLORREF(-1), TRUE);
        }
    }

    // 6. background
    if (isLong && selected && !plain) {
        // A selected long box with no plain look is filled with one colour even when gradients are
        // on.
        dc->FillSolidRect(B, back1);
    } else if ((flags & kGradient) != 0) {
        // Leaves the outermost pixels to the frame, which is drawn last.
        CRect fill(B.left + 1, B.top + 1, B.right, B.bottom);
        if (frameLines) fill.DeflateRect(0, 0, 1, 1);
        draw.PaintLinearGradient(fill, back2, back1, TRUE);
    } else {
        dc->FillSolidRect(B, back1);
    }
    // Done only after the background, so the fill reaches the sides while the contents keep one
    // pixel away from them.
    if (useShape && isLong) B.DeflateRect(1, 0);

    // 7. the duration strip
    if (hasStrip && !strip.IsRectNull()) {
        if (stripMode) {
            // The rounded look takes the appointment's own duration colour, the square one the
            // colour found by GetPlannerDurationColor.
            const COLORREF color = (flags & kRounded) != 0 ? appointment->GetDurationColor() : duration;
            if (color != kNoColor) dc->FillSolidRect(strip, color);
        } else {
            const COLORREF color = shownDuration;
            // The full height beside the box is first painted in the window colour, so the parts
            // of the rows outside the exact time look free.
            const CRect column(B.left, B.top, strip.right, B.bottom);
            dc->FillRect(column, &globalData.brWindow);
            if (zero) {
                const POINT corners[] = {{strip.left, strip.top}, {strip.right, strip.top}, {strip.right, strip.bottom}};
                CBrush brush(color);
                CPen pen(PS_SOLID, 0, frame1);
                CBrush* oldBrush = dc->SelectObject(&brush);
                CPen* oldPen = dc->SelectObject(&pen);
                dc->Polygon(corners, 3);
                // The old pen and brush must be back in the DC before the local ones are
                // destroyed, since GDI can't delete an object that is still selected.
                dc->SelectObject(oldPen);
                dc->SelectObject(oldBrush);
            } else {
                dc->FillSolidRect(strip, color);
                dc->Draw3dRect(strip, frame1, frame1);
            }
            if (frameLines) {
                // This line takes the pixel column at strip.right, which is why the contents start
                // at strip.right + 1.
                dc->FillSolidRect(strip.right, B.top, 1, B.Height(), frame1);
            } else {
                dc->Draw3dRect(column, frame1, frame1);
            }
        }
        B.left = strip.right + 1;
    }

    // 8. times
    const COLORREF oldText = dc->SetTextColor(text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Set whenever something is left out, shortened or wrapped; the last step hands it on as the
    // need for a tooltip.
    BOOL cut = FALSE;
    const COLORREF timeColor = look->GetPlannerTimeTextColor(m_pPlanner, selected, !isLong, flags);
    // Bit 0x1 shows times in timed boxes and 0x2 in long ones. Bit 0x4 thins them out: long boxes
    // drop a time of midnight, and timed boxes show times only when these don't fall on row
    // borders.
    const DWORD options = m_dwTimeFlags;
    if (isLong && !appointment->IsAllDay() && (options & 0x2) != 0) {
        const CSize clock = GetClockIconSize();
        // A time appears only on the piece that holds that end, so an appointment split over
        // several pieces doesn't repeat it.
        const BOOL showStart = holdsStart && !(IsMidnight(appointment->GetStart()) && (options & 0x4) != 0);
        const BOOL showFinish = holdsEnd && !(IsMidnight(appointment->GetFinish()) && (options & 0x4) != 0);
        // Text also stands in when the clock icon has no width, whatever the flags say.
        if ((!IsDrawTimeAsIcons() && (flags & kTextTimes) != 0) || clock.cx <= 0) {
            if (timeColor != kNoColor) dc->SetTextColor(timeColor);
            const int sample = GetTimeTextWidth(dc), space = dc->GetTextExtent(CString(" ")).cx;
            // Both times and at least as much room again for the subject must fit. With a sample
            // of 30 and a space of 4 the box needs 102 pixels; below that no time is drawn.
            if (B.Width() < 3 * (sample + space)) {
                cut = TRUE;
            } else {
                if (showStart) {
                    // Each time gets the fixed sample width and is aligned right in it, so the
                    // subject starts at the same offset whatever the digits.
                    CRect at(B.left + 2, B.top, B.left + 2 + sample, B.bottom - 1);
                    dc->DrawText(appointment->GetStartText(), &at, kTimeFormat);
                    B.left = at.right + space;
                }
                if (showFinish) {
                    CRect at(B.right - sample - 3, B.top, B.right - 3, B.bottom - 1);
                    dc->DrawText(appointment->GetFinishText(), &at, kTimeFormat);
                    B.right = at.left - space;
                }
            }
            dc->SetTextColor(text);
        } else {
            const int y = B.top + (B.Height() - clock.cy) / 2;
            if (showStart) {
                DrawClockIcon(dc, CPoint(B.left + 2, y), appointment->GetStart());
                B.left += clock.cx + 4;
            }
            if (showFinish) {
                DrawClockIcon(dc, CPoint(B.right - clock.cx - 2, y), appointment->GetFinish());
                B.right -= clock.cx + 4;
            }
        }
    }

    // 9. images
    const CSize image = CKTPlannerManagerCtrl::GetAppointmentImageSize();
    // A copy, because B still marks the left edge for the edit rectangle and for a wrapped
    // subject. The subject's own start is read from room.left after the images are drawn.
    CRect room = B;
    room.left += isLong ? 1 : 3;
    const int imageY = isLong ? B.top + (B.Height() - image.cy) / 2 : B.top + 1;
    const BOOL imagesFit = DrawAppointmentImages(dc, *appointment, room, imageY);
    // When the images don't fit, neither the time prefix nor the subject is drawn.
    if (!imagesFit) cut = TRUE;
    int left = room.left;

    // 10. the time prefix of a timed box
    const int step = GetTimeScaleMinutes();
    // With 30-minute rows, 9:00 to 9:30 is on the rows, while 9:10 to 9:30 isn't: there the box
    // alone doesn't show the exact time.
    const BOOL offRow = MinuteOf(appointment->GetStart()) % step != 0 || appointment->GetStart().GetSecond() != 0 ||
                        MinuteOf(appointment->GetFinish()) % step != 0 || appointment->GetFinish().GetSecond() != 0;
    BOOL prefixCrowded = FALSE;
    if (!isLong && imagesFit && (options & 0x1) != 0 && ((options & 0x4) == 0 || offRow)) {
        CString times = appointment->GetStartText();
        if (!appointment->GetFinishText().IsEmpty() && !zero) times += "-" + appointment->GetFinishText();
        if (timeColor != kNoColor) dc->SetTextColor(timeColor);
        CRect at(left + 4, B.top + 1, B.right, B.bottom - 1);
        dc->DrawText(times, &at, DT_NOPREFIX);
        dc->SetTextColor(text);
        const int width = dc->GetTextExtent(times).cx + dc->GetTextExtent(CString(" ")).cx;
        left += width;
        // No room is left beside the times on the first line; a wrapped subject then starts on the
        // second one at full width.
        prefixCrowded = left + 4 >= B.right - 1;
        if (width > at.Width()) cut = TRUE;
    }

    // 11. the subject
    const CString& subject = appointment->GetDescription();
    if (imagesFit && !subject.IsEmpty()) {
        const int width = dc->GetTextExtent(subject).cx;
        if (isLong) {
            CRect at(left + 4, B.top, B.right - 1, B.bottom);
            dc->DrawText(subject, &at, DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE);
            if (width > at.Width()) cut = TRUE;
        } else {
            TEXTMETRIC metrics{};
            dc->GetTextMetrics(&metrics);
            // The lower limit of 1 keeps the divisions by the line height valid even if no metrics
            // came back.
            const int lineHeight = std::max<int>(1, metrics.tmHeight);
            CRect at(left + 4, B.top + 1, B.right - 1, B.bottom);
            const int lines = at.Height() / lineHeight;
            if (width <= at.Width()) {
                dc->DrawText(subject, &at, DT_NOPREFIX);
            } else if (lines >= 2) {
                if (prefixCrowded) at.SetRect(B.left + 4, B.top + 1 + lineHeight, B.right - 1, B.bottom);
                // Cut down to whole lines, so no half line shows at the bottom: 50 pixels at 16 a
                // line become 48.
                at.bottom = at.top + (at.Height() / lineHeight) * lineHeight;
                dc->DrawText(subject, &at, DT_NOPREFIX | DT_WORDBREAK);
                cut = TRUE;
            } else {
                dc->DrawText(subject, &at, DT_NOPREFIX);
                cut = TRUE;
            }
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);

    // 12. the rectangles left in the piece
    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) {
        // Starts after the strip and any times of a long box, but takes the other sides from the
        // piece, so the handles and selection margins added to B don't count.
        CRect edit(B.left, piece->m_rect.top + 1, piece->m_rect.right - (isLong ? 4 : 1), piece->m_rect.bottom - 1);
        // A timed box can reach beyond the visible rows; its editor must not.
        if (!isLong) edit.IntersectRect(edit, m_rectView);
        extra->m_rectEdit = edit;
        CRect textRect = edit;
        if (isLong) textRect.DeflateRect(0, 1);
        extra->m_rectText = textRect;
    }

    // 13. the frame
    if (useShape) {
        // The region is framed under the caller's clip again, and its outline runs around box,
        // strip and square corners as one.
        clip.Restore();
        if (frameLines || selected) {
            CBrush brush(frame2);
            // Two pixels mark a selection that has no handles to show it.
            const int width = selected && (isLong || plain) ? 2 : 1;
            dc->FrameRgn(&shape, &brush, width, width);
        }
        if (isLong && P == CKTAppointmentDrawStruct::kHoldsBoth && (flags & kRounded) == 0) dc->Draw3dRect(box, frame2, frame2);
    } else if (handles && !isLong) {
        // Handles lie outside the piece, above and below it, and only at an end the piece really
        // holds.
        const int handle = W - 1;
        const CRect& whole = piece->m_rect;
        if (holdsStart) dc->FillSolidRect(whole.left, whole.top - handle, whole.Width(), handle, shownDuration);
        if (holdsEnd) dc->FillSolidRect(whole.left, whole.bottom, whole.Width(), handle, shownDuration);
        dc->Draw3dRect(piece->m_rect, frame2, frame2);
    } else if (frameLines) {
        CRect frame = piece->m_rect;
        // The same insets that B got in step 3, so the frame meets the background.
        if (isLong) frame.DeflateRect(e, 0, 4, 0);
        dc->Draw3dRect(frame, selected ? frame2 : frame1, selected ? frame2 : frame1);
        if (isLong && selected) {
            // A second line above and below thickens the frame of a selected long box.
            dc->FillSolidRect(frame.left, frame.top - 1, frame.Width(), 1, frame2);
            dc->FillSolidRect(frame.left, frame.bottom, frame.Width(), 1, frame2);
        }
    }

    // 14. the tooltip flag
    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) extra->m_bToolTipNeeded = cut;
}

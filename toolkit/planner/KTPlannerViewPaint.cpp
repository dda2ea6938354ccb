// What every planner view paints the same way: the pass over the
// appointments of a day, one appointment piece (background, shadow,
// duration bar, frame, times, images and description, and the rectangles
// and tooltip flag it leaves in the piece), the overflow icons and the
// captions.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Marks a colour as not set; the fills and the time colour below are skipped for it, except the
// background of long or selected pieces.
constexpr COLORREF kNoColor = 0xFF000000u;
constexpr UINT kTimeFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// The status is checked too, so an invalid date is not mistaken for the zero date that switches
// off filtering by day.
bool IsNullDate(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid && date == COleDateTime(0.0);
}

bool IsMidnight(const COleDateTime& date) { return date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0; }

// The options of one appointment piece the base painter reads.
struct PieceStyle {
    DWORD flags = 0;
    BOOL bar = FALSE;     // bar style: a duration bar at the left edge
    BOOL region = FALSE;  // painted through a clip region
    BOOL flat = FALSE;    // 0x10000 with 0x4: no separate frame
    BOOL isLong = FALSE;
    BOOL selected = FALSE;
    // TRUE for a short appointment; a long one must have both its start and its end in this piece.
    BOOL whole = FALSE;
    BOOL holdsStart = FALSE, holdsEnd = FALSE;
};

}  // namespace

// ---- the appointment pass ----

CKTPlannerView::DragDraw CKTPlannerView::GetDragDraw(const CKTAppointment& appointment) const
{
    // Decides how an original looks during a drag. A copy, or a matched capture, shows it
    // unselected in its old place; a plain move hides it, because the drag copy stands for it.
    if (!appointment.IsSelected() || !IsDragDrop() || GetDragDropEffect() == DROPEFFECT_NONE) return kDrawAsIs;
    return (GetDragDropEffect() & DROPEFFECT_COPY) != 0 || IsCaptureMatched() ? kDrawUnselected : kDrawNot;
}

void CKTPlannerView::DrawAppointmentOn(CDC* dc, CKTAppointment& appointment, const COleDateTime& date, BOOL unselected)
{
    if (!unselected) {
        appointment.OnDrawDate(dc, this, date);
        return;
    }
    // The selection is taken off just for the drawing call, so that the piece is painted with
    // normal colours. It is put back as TRUE without looking, which holds because GetDragDraw asks
    // for this mode only for selected appointments.
    appointment.SetSelected(FALSE);
    appointment.OnDrawDate(dc, this, date);
    appointment.SetSelected(TRUE);
}

// Paints the appointments of one day and returns what stayed hidden: bit 1 for above, bit 2 for
// below. The visibility flags must have been set before, as by CheckVisibleAppointments. With the
// zero date neither the day nor the visibility is checked.
BYTE CKTPlannerView::DrawAppointments(CDC* dc, const CRect& rect, const COleDateTime& date)
{
    const CKTAppointmentArray& shown = GetQueryAppointments();
    const BOOL copies = IsDragDrop() && !m_arDragApps.IsEmpty();
    if (shown.IsEmpty() && !copies) return 0;
    const BOOL anyDate = IsNullDate(date);
    BYTE hidden = 0;
    auto pass = [&](const CKTAppointmentArray& appointments, BOOL own) {
        for (INT_PTR i = 0; i < appointments.GetSize(); ++i) {
            CKTAppointment* appointment = appointments[i];
            if (appointment == nullptr || (!anyDate && !IsAppointmentInDate(*appointment, date))) continue;
            if (!anyDate && !appointment->IsVisibleDraw(date)) {
                // For an area from 100 to 400, a hidden piece ending at 90 sets bit 1 and one
                // starting at 410 sets bit 2. An empty area counts as hidden above.
                hidden |= rect.IsRectEmpty() || appointment->GetDrawRectForDate(date).bottom <= rect.top ? 1 : 2;
                continue;
            }
            const DragDraw mode = own ? GetDragDraw(*appointment) : kDrawAsIs;
            if (mode != kDrawNot) DrawAppointmentOn(dc, *appointment, date, mode == kDrawUnselected);
        }
    };
    pass(shown, TRUE);
    // Drag copies come last so that they lie over the originals.
    if (copies) pass(m_arDragApps, FALSE);
    return hidden;
}

void CKTPlannerView::DrawOverflowIcons(CDC* dc)
{
    if (dc == nullptr || m_pPlanner == nullptr || (GetDrawFlags() & kFlagNoOverflowIcons) != 0) return;
    const CSize icon = m_pPlanner->GetImageSize();
    // In a view lower than one icon nothing is drawn.
    if (m_rectView.Height() < icon.cy) return;
    DrawIconsAt(dc, 0, m_UpRects);
    DrawIconsAt(dc, 1, m_DownRects);
}

void CKTPlannerView::DrawIconsAt(CDC* dc, int image, const CArray<CRect, CRect>& rects) const
{
    if (rects.IsEmpty() || m_pPlanner == nullptr) return;
    // One icon handle serves the whole list and is destroyed after the loop, so each call must get
    // a handle of its own from the planner.
    const HICON handle = m_pPlanner->GetImageIcon(image);
    if (handle == nullptr) return;
    const CSize icon = m_pPlanner->GetImageSize();
    for (INT_PTR i = 0; i < rects.GetSize(); ++i) {
        ::DrawIconEx(dc->GetSafeHdc(), rects[i].left, rects[i].top, handle, icon.cx, icon.cy, 0, nullptr, DI_NORMAL);
    }
    ::DestroyIcon(handle);
}

// ---- captions ----

int CKTPlannerView::DrawWeekDayCaption(CDC* dc, const CRect& rect, int step)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    look->FillPlannerWeekDayCaption(dc, m_pPlanner, rect);
    if (step > 0) {
        // Draws a border two pixels wide between neighbouring cells and none after the last. For a
        // width of 700 and a step of 100 the borders start at 99, 199 and so on to 599; the next
        // would be at 699, past the limit of 696.
        for (CRect cell(rect.left + 1, rect.top, rect.left + step - 1, rect.bottom); cell.right < rect.right - 4;
             cell.OffsetRect(step, 0)) {
            look->DrawPlannerWeekDayCaptionBorder(dc, m_pPlanner, CRect(cell.right, rect.top + 2, cell.right + 2,
                                                                        rect.bottom - 2));
        }
    }
    return rect.right - 4;
}

void CKTPlannerView::DrawCaption(CDC* dc, const CRect& rect, const CString& text, COLORREF textColor, int align,
                                 BOOL highlight)
{
    CKTVisualManager::Current()->DrawPlannerCaption(dc, m_pPlanner, rect, text, textColor, align, highlight);
}

void CKTPlannerView::DrawCaptionForDate(CDC* dc, const CRect& rect, const COleDateTime& date, COLORREF textColor,
                                        int align, BOOL highlight)
{
    CString text;
    // Uses the picture that CalculateCaptionFormat chose during the layout, so the captions of a
    // view share one format.
    FormatCaptionText(date, text, m_strCaptionFormat);
    DrawCaption(dc, rect, text, textColor, align, highlight);
}

// ---- pieces of appointments ----

void CKTPlannerView::GetPieceTimeTexts(const CKTAppointment& appointment, BOOL holdsStart, BOOL holdsEnd,
                                       CString& start, CString& finish)
{
    start = appointment.GetStartText();
    finish = appointment.GetFinishText();
    // A short appointment that crosses midnight is split into two pieces. For 22:00 to 02:00 the
    // first shows 22:00 to midnight and the second midnight to 02:00. A piece holding both ends
    // keeps the appointment's own texts.
    if (IsSameDay(appointment.GetStart(), appointment.GetFinish()) || (holdsStart && holdsEnd)) return;
    const COleDateTime& end = appointment.GetFinish();
    CString midnight = CKTAppointment::FormatTime(COleDateTime(end.GetYear(), end.GetMonth(), end.GetDay(), 0, 0, 0),
                                                  TIME_NOSECONDS, FALSE, LOCALE_USER_DEFAULT);
    midnight.MakeLower();  // as the appointment keeps its own texts
    if (holdsStart) finish = midnight;
    if (holdsEnd) start = midnight;
}

// Measures one sample time with the font now selected, so that time boxes get equal widths and the
// right-aligned texts line up.
int CKTPlannerView::GetTimeTextWidth(CDC* dc)
{
    CString sample = "23" + GetTimeSeparator() + "59";
    if (!Is24Hours()) sample += GetTimeDesignator(FALSE);
    sample.MakeLower();
    return dc->GetTextExtent(sample).cx;
}

// Draws from the left and moves room.left past each image, so the caller knows where the
// description may start. FALSE means that at least one image was left out.
BOOL CKTPlannerView::DrawAppointmentImages(CDC* dc, const CKTAppointment& appointment, CRect& room, int y) const
{
    const CSize image = CKTPlannerManagerCtrl::GetAppointmentImageSize();
    if (image.cx <= 0) return TRUE;
    const DWORD flags = GetDrawFlags();
    BOOL fitted = TRUE;
    if (appointment.IsRecurrenceClone() && (flags & 0x80) == 0) {
        // The recurrence sign needs more than one and a half image widths: with images of 16, more
        // than 24 pixels. If it is left out, the appointment's own images are still tried.
        if (room.Width() * 2 > image.cx * 3) {
            CKTPlannerManagerCtrl::DrawAppointmentImage(dc, CPoint(room.left, y),
                                                        appointment.IsRecurrenceException() ? 1 : 0);
            room.left += image.cx;
        } else {
            fitted = FALSE;
        }
    }
    if ((flags & 0x40) != 0) return fitted;
    const CKTAppointmentImageList& images = appointment.GetImages();
    for (POSITION position = images.GetHeadPosition(); position != nullptr;) {
        const int index = images.GetNext(position);
        // The first image that does not fit ends the list, so no later one takes its place.
        if (room.Width() <= image.cx) return FALSE;
        CKTPlannerManagerCtrl::DrawAppointmentImage(dc, CPoint(room.left, y), index);
        room.left += image.cx;
    }
    return fitted;
}

// Paints one piece from back to front: background, shadow, duration bar and frame, then times,
// images and description. The working rectangle shrinks after each part, and the next part uses
// what remains, so the order of the blocks matters. The flag for the tooltip gathers along the way
// and is stored at the end.
void CKTPlannerView::DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || appointment == nullptr || piece == nullptr) return;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    PieceStyle style;
    style.flags = GetDrawFlags();
    const DWORD flags = style.flags;
    // The bar style needs 0x80000 set and 0x20 clear.
    style.bar = (flags & 0x80020) == 0x80000;
    style.isLong = IsAppointmentLong(appointment);
    style.selected = appointment->IsSelected();
    style.holdsStart = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    style.holdsEnd = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    style.whole = !style.isLong || (style.holdsStart && style.holdsEnd);
    style.flat = (flags & 0x10000) != 0 && (flags & 0x4) != 0;
    // Three cases are clipped: rounded corners (0x2), the bar style with 0x10, and the flat look.
    style.region = (flags & 0x2) != 0 || (style.bar && (flags & 0x10) != 0) || style.flat;
    const BOOL selected = style.selected, isLong = style.isLong;
    const BOOL shadow = CanDrawShadow() && !selected && (flags & 0x8000) == 0;
    const COleDateTime start = appointment->GetStart();
    const COleDateTime finish = appointment->GetFinish();
    // Such an appointment shows its start time only, as the finish would repeat it.
    const BOOL zeroLength = !isLong && start == finish;
    const int barWidth = globalUtils.ScaleIntForWindow(6, window);
    int leftInset = style.bar ? 0 : 3;
    CRect rect = piece->m_rect;
    if (style.bar) rect.left -= 1;

    CString startText = appointment->GetStartText();
    CString finishText = appointment->GetFinishText();
    if (!isLong) GetPieceTimeTexts(*appointment, style.holdsStart, style.holdsEnd, startText, finishText);

    CRgn region;
    CKTPlannerSavedClip clip(*dc);
    if (style.region) {
        int rightInset = 3;
        if (isLong) {
            if (!style.whole) {
                // A side where the appointment goes on in another piece gets no inset, so the
                // piece reaches the edge there.
                if (!style.holdsStart) leftInset = 0;
                if (!style.holdsEnd) rightInset = 0;
            }
            // A selected piece grows by one pixel at the top and bottom to make room for its
            // thicker frame. The region is made from the larger rectangle, and the growth is taken
            // back after clipping, under the same conditions.
            if (selected) rect.InflateRect(0, 1);
        } else if (selected) {
            if ((flags & 0x4) != 0) {
                rect.InflateRect(0, 1);
            } else {
                leftInset = rightInset = 0;
            }
        }
        rect.left += leftInset;
        rect.right -= rightInset;
        if ((flags & 0x2) != 0) {
            // A rounded region comes out one pixel short at the right and bottom, hence the added
            // pixel.
            region.CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 5, 5);
            if (isLong && !style.whole) {
                CRgn block;
                // Adding a small block squares off the rounded corners on a side where the
                // appointment continues.
                if (!style.holdsStart) {
                    block.CreateRectRgn(rect.left - 1, rect.top, rect.left + 3, rect.bottom);
                    region.CombineRgn(&region, &block, RGN_OR);
                    block.DeleteObject();
                }
                if (!style.holdsEnd) {
                    block.CreateRectRgn(rect.right - 4, rect.top, rect.right + 1, rect.bottom);
                    region.CombineRgn(&region, &block, RGN_OR);
                }
            }
        } else {
            region.CreateRectRgnIndirect(&rect);
        }
        clip.Intersect(region);
        if (isLong ? selected : (selected && (flags & 0x4) != 0)) rect.DeflateRect(0, 1);
    } else if (isLong) {
        rect.DeflateRect(3, 0);
    } else if (!selected) {
        // A selected short piece without 0x4 is not inset here, because its background fills the
        // full width. It gets the same 5 pixels after the fill, so its contents stay in place when
        // the selection changes.
        rect.DeflateRect((flags & 0x4) != 0 ? 3 : 5, 0);
    } else if ((flags & 0x4) != 0) {
        rect.DeflateRect(3, 0);
    }

    CRect barRect;
    // A long appointment has a bar only with 0x40000. An empty rectangle means no bar and is
    // tested as such below.
    if (style.bar && (!isLong || (flags & 0x40000) != 0)) barRect.SetRect(rect.left, rect.top, rect.left + barWidth, rect.bottom);

    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF back = appointment->GetBackgroundColor(), backEnd = back, text = appointment->GetTextColor();
    COLORREF barFrame = globalData.clrWindowFrame, frame = globalData.clrWindowFrame;
    // The current look gets the appointment's own colours and the window frame colour as starting
    // values, so this must come before anything is painted.
    look->GetPlannerAppointmentColors(m_pPlanner, FALSE, selected, !isLong, flags, back, backEnd, barFrame, frame, text);

    CKTDrawManager draw(*dc);
    if (!selected || (flags & 0x4) != 0) {
        if ((flags & 0x1) != 0) {
            // A short appointment without a colour of its own is not filled, and what is already
            // on the canvas shows through.
            draw.PaintLinearGradient(rect, backEnd, back, TRUE);
        } else if (isLong || back != kNoColor) {
            dc->FillSolidRect(rect, back);
        }
    } else {
        dc->FillSolidRect(rect, back);
        if (!isLong) rect.DeflateRect(style.region ? 3 : 5, 0);
    }
    if (shadow) {
        CRect shadowRect = rect;
        shadowRect.bottom += 1;
        draw.PaintShadow(shadowRect, 5, 100, 75, nullptr, nullptr, COLORREF(-1), TRUE);
    }

    int drawnBar = 0;
    if (!barRect.IsRectEmpty()) {
        COLORREF duration = GetPlannerDurationColor(*appointment);
        if ((flags & 0x10) != 0) {
            if ((flags & 0x2) != 0) duration = appointment->GetDurationColor();
            // This bar has no line of its own at the right, so the fill is one pixel wider and
            // covers that column, except in the flat look.
            CRect fill = barRect;
            if (!style.flat) fill.right += 1;
            if (duration != kNoColor) dc->FillSolidRect(fill, duration);
        } else {
            // The window colour goes underneath, so a bar without a duration colour still shows as
            // an empty framed box.
            dc->FillRect(barRect, &globalData.brWindow);
            if (duration != kNoColor) dc->FillSolidRect(barRect, duration);
            dc->Draw3dRect(barRect, barFrame, barFrame);
            if (!style.flat) dc->FillSolidRect(barRect.right, barRect.top, 1, barRect.Height(), barFrame);
        }
        // Skips the bar and the column beside it: a bar of 6 pixels from 10 to 16 lets the
        // contents start at 17.
        rect.left = barRect.right + 1;
        drawnBar = barWidth;
    }
    const COLORREF oldText = dc->SetTextColor(text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    if (style.flat && !selected) {
        rect.DeflateRect(isLong ? 1 : 3, 0);
    } else if (style.region) {
        if (isLong || (selected && (flags & 0x4) != 0)) {
            CBrush brush(frame);
            const int width = selected ? 2 : 1;
            // Frames the same region that clips the drawing, so it must still exist here. The
            // brush width is 2 for a selected piece and 1 otherwise.
            dc->FrameRgn(&region, &brush, width, width);
            rect.DeflateRect(isLong ? 1 : 3, 0);
        } else {
            rect.DeflateRect(3, 0);
        }
    } else if (isLong) {
        if (style.whole) {
            dc->Draw3dRect(rect, frame, frame);
        } else {
            // Top and bottom lines run through, but a side line appears only where the appointment
            // really starts or ends.
            dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, frame);
            dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, frame);
            if (style.holdsStart) dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), frame);
            if (style.holdsEnd) dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), frame);
        }
        if (selected) {
            // The second line of the selection frame lies outside the rectangle and reaches one
            // pixel further on an open side.
            const int left = rect.left - (style.holdsStart ? 0 : 1), right = rect.right + (style.holdsEnd ? 0 : 1);
            dc->FillSolidRect(left, rect.top - 1, right - left, 1, frame);
            dc->FillSolidRect(left, rect.bottom, right - left, 1, frame);
        }
        if ((flags & 0x4) != 0) rect.DeflateRect(1, 1);
    } else if (selected && (flags & 0x4) != 0) {
        // Two nested frames make the selection border. For a rectangle 10 to 50 by 20 to 40 the
        // first is 11 to 49 by 20 to 40 and the second 10 to 50 by 19 to 41. The inset of 2
        // matches the unselected case below, so the text does not move.
        CRect inner = rect;
        inner.DeflateRect(1, 0);
        dc->Draw3dRect(inner, frame, frame);
        inner.InflateRect(1, 1);
        dc->Draw3dRect(inner, frame, frame);
        rect.DeflateRect(2, 2);
    } else if (!selected && (flags & 0x4) != 0) {
        rect.DeflateRect(2, 2);
    }

    // Set when something is left out or shortened; it becomes the tooltip flag of the piece.
    BOOL cut = FALSE;
    // Bit 0x1 turns on times for short appointments and 0x2 for long ones; 0x4 drops a long
    // appointment's time when it is midnight.
    const DWORD times = m_dwTimeFlags;
    if (!appointment->IsAllDay() && (times & 0x3) != 0) {
        const CSize clock = GetClockIconSize();
        // Times are written as text unless clock icons are wanted; a long appointment also needs
        // 0x8 for text. Without a usable icon size text is the fallback.
        if ((!IsDrawTimeAsIcons() && (!isLong || (flags & 0x8) != 0)) || clock.cx <= 0) {
            if (!startText.IsEmpty()) {
                const COLORREF timeColor = look->GetPlannerTimeTextColor(m_pPlanner, selected, !isLong, flags);
                if (timeColor != kNoColor) dc->SetTextColor(timeColor);
                const int w = GetTimeTextWidth(dc), b = dc->GetTextExtent(CString(" ")).cx;
                if (isLong) {
                    // With times 30 wide and a space of 4, a long piece needs 102 pixels, room for
                    // both times and as much again for the description. A short one needs 68.
                    if (rect.Width() < (w + b) * 3) {
                        cut = TRUE;
                    } else if ((times & 0x2) != 0) {
                        if (style.holdsStart && !((times & 0x4) != 0 && IsMidnight(start))) {
                            if (style.bar) rect.left += 1;
                            CRect box(rect.left + 1, rect.top, rect.left + 1 + w, rect.bottom - 1);
                            dc->DrawText(startText, &box, kTimeFormat);
                            rect.left = box.right + b;
                        }
                        if (style.holdsEnd && !((times & 0x4) != 0 && IsMidnight(finish))) {
                            // The finish time is set against the right end and shortens the
                            // rectangle there, so the description lies between the two times.
                            const int right = ((flags & 0x2) != 0 ? rect.right : rect.right - 3) - 1;
                            CRect box(right - w, rect.top, right, rect.bottom - 1);
                            dc->DrawText(finishText, &box, kTimeFormat);
                            rect.right = box.left - b;
                        }
                    }
                } else if (rect.Width() < (w + b) * 2) {
                    cut = TRUE;
                } else if ((times & 0x1) != 0) {
                    CRect box(rect.left, rect.top, rect.left + w, rect.bottom - 1);
                    dc->DrawText(startText, &box, kTimeFormat);
                    rect.left = box.right + b;
                    // The finish needs three time widths after the start has been written. If it
                    // is not shown, for lack of room or by setting, the tooltip is asked for
                    // instead.
                    if (IsDrawTimeFinish() && rect.Width() >= 3 * w) {
                        if (!zeroLength) {
                            box.SetRect(rect.left, rect.top, rect.left + w, rect.bottom - 1);
                            dc->DrawText(finishText, &box, kTimeFormat);
                            rect.left = box.right + b;
                        }
                    } else {
                        cut = TRUE;
                    }
                }
                // Brings back the text colour for the description, since the look may have given
                // the times another.
                dc->SetTextColor(text);
            }
        } else {
            const int y = rect.top + (rect.Height() - clock.cy) / 2;
            if (isLong) {
                if ((times & 0x2) != 0) {
                    if (style.holdsStart && !((times & 0x4) != 0 && IsMidnight(start))) {
                        if (style.bar) rect.left += 1;
                        DrawClockIcon(dc, CPoint(rect.left + 2, y), start);
                        rect.left += clock.cx + 4;
                    }
                    if (style.holdsEnd && !((times & 0x4) != 0 && IsMidnight(finish))) {
                        DrawClockIcon(dc, CPoint(rect.right - clock.cx - 2, y), finish);
                        rect.right -= clock.cx + 4;
                    }
                }
            } else if ((times & 0x1) != 0) {
                // With icons of 16 the start needs 48 pixels. It uses 19, and the finish then
                // needs 64 more, so both appear from a width of 83.
                if (rect.Width() >= 3 * clock.cx) {
                    DrawClockIcon(dc, CPoint(rect.left + 1, y), start);
                    rect.left += clock.cx + 3;
                    if (rect.Width() >= 4 * clock.cx && IsDrawTimeFinish()) {
                        DrawClockIcon(dc, CPoint(rect.left + 1, y), finish);
                        rect.left += clock.cx + 3;
                    }
                }
                // A short piece with its times as icons asks for the tooltip however much fits.
                cut = TRUE;
            }
        }
    }

    // Only the extended structure carries these rectangles. The text rectangle starts after the
    // times, while for a long appointment the edit rectangle starts again near the edge of the
    // piece, past the bar, and so covers the times as well. For a short one the two are equal.
    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) {
        const CRect& whole = piece->m_rect;
        CRect textRect, editRect;
        if (isLong && style.region) {
            textRect.SetRect(rect.left, rect.top, whole.right, rect.bottom);
            // A piece from 100 to 300 that holds both ends and has no bar gives 104 to 296, and
            // 105 to 295 after the final inset.
            editRect.SetRect(whole.left + (style.holdsStart ? (style.bar ? 1 : 4) : 0) + drawnBar, rect.top,
                             whole.right - (style.holdsEnd ? 4 : 0), rect.bottom);
        } else if (isLong) {
            textRect.SetRect(rect.left, rect.top, whole.right - 3, rect.bottom);
            editRect.SetRect(whole.left + leftInset - (style.holdsStart ? 0 : 1) + drawnBar, rect.top - 1,
                             whole.right - 3 + (style.holdsEnd ? 0 : 1), rect.bottom + 1);
        } else {
            textRect.SetRect(rect.left, rect.top, whole.right, rect.bottom);
            if ((times & 0x1) == 0 && (style.region || (flags & 0x4) != 0)) textRect.left -= style.region ? 2 : 1;
            if ((flags & 0x4) != 0) textRect.right = whole.right - 4;
            editRect = textRect;
        }
        textRect.DeflateRect(1, 1);
        editRect.DeflateRect(1, 1);
        extra->m_rectText = textRect;
        extra->m_rectEdit = editRect;
    }

    const CSize image = CKTPlannerManagerCtrl::GetAppointmentImageSize();
    CRect room = rect;
    room.left += 1;
    const BOOL imagesFit = DrawAppointmentImages(dc, *appointment, room, rect.top + (rect.Height() - image.cy) / 2);
    if (!imagesFit) cut = TRUE;
    const CString& description = appointment->GetDescription();
    // If an image was left out, the description is skipped altogether, and the tooltip flag is
    // already set.
    if (imagesFit && !description.IsEmpty()) {
        // The text starts 3 pixels into the room, or 4 after an image: with rect.left at 10 that
        // is 14, or 31 after one image of 16.
        CRect box(room.left + (room.left > rect.left + 1 ? 1 : 0) + 3, rect.top, rect.right - 1, rect.bottom - 1);
        const int width = dc->GetTextExtent(description).cx;
        UINT format = kTextFormat;
        // A long appointment's description is centred only if no image precedes it and the text is
        // narrower than its box; longer text stays at the left so that its beginning can be read.
        if (isLong && room.left == rect.left + 1 && width < box.Width()) format = (format & ~DT_LEFT) | DT_CENTER;
        dc->DrawText(description, &box, format);
        if (box.Width() < width) cut = TRUE;
    }
    // The device context is shared with the other pieces, so its text settings are put back as
    // they were.
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) extra->m_bToolTipNeeded = cut;
}

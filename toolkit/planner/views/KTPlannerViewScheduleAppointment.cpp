// One appointment bar of the schedule view: background, the duration strip
// at its left, frame and selection outline, start and finish times (texts
// or clock icons), the recurrence mark and images, and the subject; the
// text and edit rectangles and whether the text was cut go back into the
// piece.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/planner/KTAppointmentDrawStruct.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerSavedClip.h"
#include "toolkit/planner/views/KTPlannerViewSchedule.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Paints one bar by letting a working rectangle shrink from the outside in. The drawing flags are
// decoded once into a style, which decides the clip region, the duration strip, the fill and the
// outline. Each of these steps takes its pixels off the rectangle, so times, images and subject
// get what is left, in that order. Whatever finds no room is left out and noted, and the note is
// stored in the piece at the very end. Because every step relies on the edges the previous one
// left, the steps can't be reordered freely.
constexpr COLORREF kBarNoColor = 0xFF000000u;
constexpr UINT kBarTimeFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kBarTextFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool IsBarMidnight(const COleDateTime& date)
{
    return date.GetHour() == 0 && date.GetMinute() == 0 && date.GetSecond() == 0;
}

// The drawing flags as the bar reads them.
struct BarStyle {
    // The assignments build on each other and must keep this order: slim reads stripColour, framed
    // reads slim, region reads stripColour and framed.
    explicit BarStyle(DWORD flags)
    {
        plain = (flags & 0x20) == 0;
        stripColour = (flags & 0x10) != 0 && plain;
        longStrip = (flags & 0x40000) != 0 && plain;
        slim = (flags & 0x4) != 0 || stripColour;
        // Flag 0x10000 removes the frame from slim bars and from no others. Flags 0x10004 give
        // slim, unframed and no region; 0x10000 alone stays framed and so gets a region.
        framed = !((flags & 0x10000) != 0 && slim);
        region = (flags & 0x2) != 0 || stripColour || framed;
        rounded = (flags & 0x2) != 0;
        gradient = (flags & 0x1) != 0;
    }
    BOOL plain, stripColour, longStrip, slim, framed, region, rounded, gradient;
};

}  // namespace

void CKTPlannerViewSchedule::DrawAppointment(CDC* dc, CKTAppointment* appointment, CKTAppointmentDrawStruct* piece)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr || appointment == nullptr || piece == nullptr) return;
    const HWND window = m_pPlanner != nullptr ? m_pPlanner->GetSafeHwnd() : nullptr;
    const DWORD flags = GetDrawFlags();
    const BarStyle style(flags);
    // Long is not the same as flagged all-day: the flag is asked separately below, so a long
    // appointment without it still shows its times.
    const BOOL isLong = IsAllDayAppointment(*appointment);
    const BOOL selected = appointment->IsSelected();
    // A long appointment may be split into several pieces; its start time goes on the piece that
    // holds the beginning, its finish time on the piece that holds the end.
    const BOOL begins = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsBegin) != 0;
    const BOOL ends = (piece->m_nFlags & CKTAppointmentDrawStruct::kHoldsEnd) != 0;
    const COleDateTime& start = appointment->GetStart();
    const COleDateTime& finish = appointment->GetFinish();
    const BOOL sameTimes = !isLong && start == finish;
    // A working copy; piece->m_rect stays whole and is read again for the text and edit
    // rectangles.
    CRect r = piece->m_rect;

    CKTPlannerSavedClip clip(*dc);
    CRgn region;
    if (style.region) {
        // A selected slim bar gets a region one pixel taller at top and bottom, which leaves room
        // for its thicker outline. The rectangle is set back after the region is built, so the
        // contents don't shift when the selection changes.
        if (selected && style.slim) r.InflateRect(0, 1);
        if (!(selected && !style.slim)) r.right -= 1;
        if (style.rounded) {
            // A round-rect region comes out a pixel short at the right and bottom compared with a
            // plain one, hence the extra 1 on both.
            region.CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom + 1, 5, 5);
        } else {
            region.CreateRectRgnIndirect(&r);
        }
        clip.Intersect(region);
        if (selected && style.slim) r.DeflateRect(0, 1);
    } else if (!selected) {
        r.DeflateRect(style.slim ? 3 : 5, 0);
    } else if (style.slim) {
        r.DeflateRect(3, 0);
    }

    const BOOL hasStrip = (style.plain && !isLong) || (style.longStrip && isLong);
    // Without a strip the width is 0, which also leaves the edit rectangle's left edge unshifted
    // further down.
    const int stripWidth = hasStrip ? globalUtils.ScaleIntForWindow(6, window) : 0;
    const CRect strip(r.left, r.top, r.left + stripWidth, r.bottom);

    CKTVisualManager* look = CKTVisualManager::Current();
    COLORREF back = appointment->GetBackgroundColor(), back2 = back, text = appointment->GetTextColor();
    COLORREF frame = globalData.clrWindowFrame, selectionFrame = globalData.clrWindowFrame;
    look->GetPlannerAppointmentColors(m_pPlanner, FALSE, selected, !isLong, flags, back, back2, frame, selectionFrame, text);

    // A selected bar that isn't slim is filled flat, even when the gradient flag is set.
    if (selected && !style.slim) {
        dc->FillSolidRect(r, back);
    } else if (style.gradient) {
        CKTDrawManager(*dc).PaintLinearGradient(r, back, back2, TRUE);
    } else if (back != kBarNoColor || isLong) {
        dc->FillSolidRect(r, back);
    }

    if (hasStrip) {
        COLORREF duration = GetPlannerDurationColor(*appointment);
        if (style.stripColour) {
            if ((flags & 0x2) != 0) duration = appointment->GetDurationColor();
            CRect fill = strip;
            // The fill takes in the separator column as well. With a strip from 100 to 106 the
            // contents start at 107, so column 106 would otherwise stay in the bar's background.
            if (style.framed) fill.right += 1;
            if (duration != kBarNoColor) dc->FillSolidRect(fill, duration);
        } else {
            // The window colour goes down first, so an appointment without a duration colour shows
            // an empty strip instead of the bar's background.
            dc->FillRect(strip, &globalData.brWindow);
            if (duration != kBarNoColor) dc->FillSolidRect(strip, duration);
            CRect outline = strip;
            outline.right += 1;
            dc->Draw3dRect(outline, frame, frame);
            if (style.framed) {
                dc->FillSolidRect(strip.right, strip.top, 1, strip.Height(), frame);
            } else {
                dc->Draw3dRect(CRect(r.left, r.top, strip.right + 1, r.bottom), frame, frame);
            }
        }
        r.left = strip.right + 1;
    }
    const COLORREF oldText = dc->SetTextColor(text);
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    if (style.framed || selected) {
        if (style.region) {
            CBrush brush(selectionFrame);
            // FrameRgn draws inside the region, so a 2-pixel selection outline doesn't grow the
            // bar. The 3 pixels taken off next are also taken when there is no outline, which
            // keeps the text in place.
            const int width = selected && (style.slim || isLong) ? 2 : 1;
            dc->FrameRgn(&region, &brush, width, width);
            r.DeflateRect(3, 0);
        } else if (selected && style.slim) {
            dc->Draw3dRect(r, selectionFrame, selectionFrame);
            CRect inner = r;
            inner.DeflateRect(1, 1);
            dc->Draw3dRect(inner, selectionFrame, selectionFrame);
        } else {
            if (style.framed) dc->Draw3dRect(r, frame, frame);
            if (selected) {
                CRect outline = r;
                if (style.slim) outline.DeflateRect(1, 1);
                dc->Draw3dRect(outline, selectionFrame, selectionFrame);
            }
        }
    } else if (style.region) {
        r.DeflateRect(3, 0);
    }
    if (!style.region && style.slim) r.DeflateRect(2, 0);

    BOOL cut = FALSE;
    const DWORD times = m_dwTimeFlags;
    // Bit 0x1 turns the times on for short bars and 0x2 for long ones; 0x4 hides a long bar's
    // start or finish that falls on midnight.
    if (!appointment->IsAllDay() && (times & 0x3) != 0) {
        const CSize clock = GetClockIconSize();
        const BOOL icons = (IsDrawTimeAsIcons() || (isLong && (flags & 0x8) == 0)) && clock.cx > 0;
        const CString& startText = appointment->GetStartText();
        if (icons) {
            const int y = r.top + (r.Height() - clock.cy) / 2;
            if (!isLong && (times & 0x1) != 0) {
                // With a 16-pixel icon a bar 60 wide has room for the start (48 needed); 41 pixels
                // remain, under the 64 the finish needs, so that is skipped.
                if (r.Width() >= 3 * clock.cx) {
                    DrawClockIcon(dc, CPoint(r.left + 1, y), start);
                    r.left += clock.cx + 3;
                    if (r.Width() >= 4 * clock.cx && IsDrawTimeFinish()) {
                        DrawClockIcon(dc, CPoint(r.left + 1, y), finish);
                        r.left += clock.cx + 3;
                    }
                }
                // In icon mode a short bar counts as cut even when both icons fit, because no time
                // is spelled out.
                cut = TRUE;
            } else if (isLong && (times & 0x2) != 0) {
                if (begins && !((times & 0x4) != 0 && IsBarMidnight(start))) {
                    DrawClockIcon(dc, CPoint(r.left + 3, y), start);
                    r.left += 1 + clock.cx + 4;
                }
                if (ends && !((times & 0x4) != 0 && IsBarMidnight(finish))) {
                    DrawClockIcon(dc, CPoint(r.right - clock.cx - 2, y), finish);
                    r.right -= clock.cx + 4;
                }
            }
        } else if (!startText.IsEmpty()) {
            const COLORREF timeColor = look->GetPlannerTimeTextColor(m_pPlanner, selected, !isLong, flags);
            if (timeColor != kBarNoColor) dc->SetTextColor(timeColor);
            const int w = GetTimeTextWidth(dc);
            const int space = dc->GetTextExtent(CString(" ")).cx;
            if (!isLong) {
                // With w = 30 and space = 3, a bar under 66 pixels shows no time. At 100 the start
                // is drawn and 67 remain, less than the 90 the finish needs, so it is dropped and
                // the bar counts as cut. From 123 on both appear.
                if (r.Width() < 2 * (w + space)) {
                    cut = TRUE;
                } else if ((times & 0x1) != 0) {
                    CRect box(r.left, r.top, r.left + w, r.bottom - 1);
                    dc->DrawText(startText, &box, kBarTimeFormat);
                    r.left += w + space;
                    if (IsDrawTimeFinish() && r.Width() >= 3 * w) {
                        if (!sameTimes) {
                            box.SetRect(r.left, r.top, r.left + w, r.bottom - 1);
                            dc->DrawText(appointment->GetFinishText(), &box, kBarTimeFormat);
                        }
                        // The finish column is skipped over even when it is left blank for equal
                        // times, so the subject starts where it does on other bars.
                        r.left += w + space;
                    } else {
                        cut = TRUE;
                    }
                }
            } else if (r.Width() < 3 * (w + space)) {
                cut = TRUE;
            } else if ((times & 0x2) != 0) {
                if (begins && !((times & 0x4) != 0 && IsBarMidnight(start))) {
                    CRect box(r.left + 2, r.top, r.left + 2 + w, r.bottom - 1);
                    dc->DrawText(startText, &box, kBarTimeFormat);
                    r.left = box.right + space;
                }
                if (ends && !((times & 0x4) != 0 && IsBarMidnight(finish))) {
                    CRect box(r.right - 1 - w, r.top, r.right - 1, r.bottom - 1);
                    dc->DrawText(appointment->GetFinishText(), &box, kBarTimeFormat);
                    r.right = box.left - space;
                }
            }
            // The time colour may have replaced the bar's own, which the subject needs.
            dc->SetTextColor(text);
        }
    }

    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) {
        const CRect& whole = piece->m_rect;
        // Runs to the bar's own right edge, not to r.right, so a finish time at the right end lies
        // inside it. Images are placed later and don't narrow it.
        CRect textRect(r.left, r.top, whole.right - (style.region ? 0 : 1), r.bottom);
        textRect.IntersectRect(textRect, m_rectView);
        CRect editRect = textRect;
        editRect.left = whole.left;
        if (style.region) {
            if (begins) editRect.left += 1;
            if (ends) editRect.right -= 2;
        } else {
            editRect.InflateRect(0, 1);
            if (!begins) editRect.left -= 1;
            if (!ends) editRect.right += 1;
        }
        editRect.left += stripWidth;
        editRect.DeflateRect(1, 1);
        textRect.DeflateRect(1, 1);
        extra->m_rectText = textRect;
        extra->m_rectEdit = editRect;
    }

    BOOL imagesFit = TRUE;
    if (CKTPlannerManagerCtrl::GetAppointmentImageSize().cx > 0) {
        const CSize image = CKTPlannerManagerCtrl::GetAppointmentImageSize();
        CRect room = r;
        room.left += 1;
        const int before = room.left;
        imagesFit = DrawAppointmentImages(dc, *appointment, room, r.top + (r.Height() - image.cy) / 2);
        // DrawAppointmentImages moves room.left past what it drew; the extra pixel of gap is added
        // only if it moved.
        if (room.left != before) r.left = room.left + 1;
    }
    const CString& subject = appointment->GetDescription();
    if (!subject.IsEmpty()) {
        if (imagesFit) {
            CRect box(r.left + 4, r.top, r.right - 1, r.bottom - 1);
            dc->DrawText(subject, &box, kBarTextFormat);
            // The text is clipped at the box without an ellipsis, so its measured width tells
            // whether it was cut: 95 pixels of text in a box of 80 is.
            if (box.Width() < dc->GetTextExtent(subject).cx) cut = TRUE;
        } else {
            cut = TRUE;
        }
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    // Stored last because times, images and subject can each still set it.
    if (auto* extra = dynamic_cast<CKTAppointmentDrawStructEx*>(piece)) extra->m_bToolTipNeeded = cut;
}

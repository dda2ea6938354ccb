// What the themed slider draws: background, channel with the selection or
// fill, ticks, selection marks, thumb and focus, and the zoom buttons in
// the non-client area.
#include <algorithm>
#include <vector>

#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/ribbon/elements/KTRibbonSlider.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Floor for the tick length, which DoPaint takes as a third of the thumb's thickness: 21 pixels
// give 7, while 6 would give 2 and is raised to 3.
constexpr int kSliderMinTickLength = 3;
constexpr COLORREF kSliderGlassFocusColor = RGB(0x7F, 0x7F, 0x7F);

// A rectangle's extent along the slider's direction of travel, so the pixel arithmetic is written
// once for both orientations. As in CRect, end is one past the last pixel.
struct SliderAxis {
    int start;
    int end;
};

SliderAxis SliderAxisOf(const CRect& rect, BOOL vertical)
{
    return vertical ? SliderAxis{rect.top, rect.bottom} : SliderAxis{rect.left, rect.right};
}

// The pixel the trackbar puts a value's tick and thumb centre at: from half
// a thumb inside the channel's start to half a thumb and one pixel inside its end.
int SliderValuePixel(int value, int minimum, int maximum, const SliderAxis& channel, int thumbLength)
{
    // With a channel from 10 to 110 and a thumb 11 long, first is 15 and last is 104, so value 25
    // of 0 to 100 lands on 15 + 25 * 89 / 100 = 37.
    const int first = channel.start + thumbLength / 2;
    // In a channel shorter than the thumb the end would fall before the start; the max makes both
    // equal, and every value then maps to first.
    const int last = std::max(first, channel.end - thumbLength / 2 - 1);
    if (maximum <= minimum) return first;
    // The product is formed in 64 bits because a wide range times the channel's length can exceed
    // an int. The division cannot meet zero, since an empty range has returned above.
    return first + static_cast<int>(static_cast<long long>(value - minimum) * (last - first) / (maximum - minimum));
}

}  // namespace

int CKTSliderCtrl::TickPixel(int index, int count, const CRect& channel, int thumbLength) const
{
    // The trackbar numbers only the ticks between the two end ones here, although TBM_GETNUMTICS
    // counts those as well. With a count of 5, indices 0 to 2 are answered by the system, while 3
    // and 4 give -1 and stand for the first and last tick, computed below. The const_cast is
    // needed because WindowProc is not const.
    const int pixel = static_cast<int>(const_cast<CKTSliderCtrl*>(this)->CSliderCtrl::WindowProc(TBM_GETTICPOS,
                                                                                                  index, 0));
    if (pixel != -1) return pixel;
    const SliderAxis axis = SliderAxisOf(channel, (GetStyle() & TBS_VERT) != 0);
    if (index == count - 2) return axis.start + thumbLength / 2;
    return axis.end - thumbLength / 2 - 1;
}

// Returns the part of the channel to highlight: in fill mode from the channel's start to the
// current position, otherwise between the trackbar's selection start and end. An empty rectangle
// means there is nothing to highlight, and the callers test for that. All steps before the final
// Mirror work in unreversed geometry.
CRect CKTSliderCtrl::GetSelectionRect()
{
    if (GetSafeHwnd() == nullptr || !HasSelectionRange()) return CRect();
    const int minimum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMAX, 0, 0));
    // Besides ruling out an empty range, this guarantees the ordered bounds that std::clamp
    // requires below.
    if (minimum >= maximum) return CRect();
    int first = minimum, last = CurrentPos();
    if (!m_bFillMode) {
        first = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETSELSTART, 0, 0));
        last = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETSELEND, 0, 0));
    }
    first = std::clamp(first, minimum, maximum);
    last = std::clamp(last, minimum, maximum);
    if (first >= last) return CRect();

    const BOOL vertical = (GetStyle() & TBS_VERT) != 0;
    const CRect channel = GetChannel();
    CRect thumb;
    CSliderCtrl::WindowProc(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int thumbLength = vertical ? thumb.Height() : thumb.Width();
    const SliderAxis axis = SliderAxisOf(channel, vertical);
    CRect rect = channel;
    // Fill runs from the channel's start; a selection from its first value's pixel.
    int start = m_bFillMode ? axis.start : SliderValuePixel(first, minimum, maximum, axis, thumbLength);
    // The extra pixel makes the end exclusive, so the pixel of the last value itself is still
    // covered.
    int end = SliderValuePixel(last, minimum, maximum, axis, thumbLength) + 1;
    if (!m_bFillMode) {
        // A selection leaves one pixel of the channel free on each long side; a fill takes the
        // full thickness.
        if (vertical) rect.DeflateRect(1, 0);
        else rect.DeflateRect(0, 1);
        const int count = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETNUMTICS, 0, 0));
        // Snapping widens the selection to the surrounding ticks, and a count above 2 means there
        // are ticks between the end ones. With ticks at 15, 37, 59, 81 and 104, a selection from
        // 40 to 71 becomes 38 to 82: it starts just after tick 37 and includes tick 81. A start
        // that lies exactly on a tick stays where it is.
        if (m_bSnapSelectionToTicks && count > 2) {
            int snappedStart = start, snappedEnd = end;
            bool startOnTick = false, endFound = false;
            std::vector<int> ticks;
            for (int i = 0; i < count; ++i) ticks.push_back(TickPixel(i, count, channel, thumbLength));
            // TickPixel yields the two end ticks last, so the list arrives out of order. The loop
            // needs it ascending: the last tick before the start and the first one at or after the
            // final pixel must win.
            std::sort(ticks.begin(), ticks.end());
            for (int tick : ticks) {
                if (tick == start) startOnTick = true;
                if (tick < start) snappedStart = tick + 1;
                if (!endFound && tick >= end - 1) {
                    snappedEnd = tick + 1;
                    endFound = true;
                }
            }
            if (!startOnTick) start = snappedStart;
            end = snappedEnd;
        }
    }
    if (vertical) {
        rect.top = start;
        rect.bottom = end;
    } else {
        rect.left = start;
        rect.right = end;
    }
    if (IsReversed()) rect = Mirror(rect, channel, vertical);
    return rect;
}

void CKTSliderCtrl::DoPaint(CDC* dc)
{
    if (dc == nullptr) return;
    // The earlier value is put back at the end instead of FALSE, so a nested call does not clear
    // the flag while an outer one is still drawing.
    const BOOL wasPainting = m_bPainting;
    m_bPainting = TRUE;
    CRect client;
    GetClientRect(client);
    CKTMemDC memory(*dc, client);
    CDC& target = memory.GetDC();
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!look->FillControlBackgroundFromParent(this, &target, nullptr, FALSE))
        globalData.DrawParentBackground(GetSafeHwnd(), &target, client);

    const DWORD style = GetStyle();
    const CKTDrawOnGlass glass(m_bOnGlass);
    const BOOL vertical = (style & TBS_VERT) != 0;
    // TBS_BOTTOM and TBS_RIGHT are zero and cannot be tested as bits. So no bit set means right or
    // bottom only, TBS_TOP alone (the same value as TBS_LEFT) means left or top only, and TBS_BOTH
    // turns on both sides.
    const BOOL leftOrTop = (style & (TBS_TOP | TBS_BOTH)) != 0;
    const BOOL rightOrBottom = (style & (TBS_TOP | TBS_BOTH)) != TBS_TOP;

    const CRect channel = GetChannel();
    DrawChannel(&target, vertical, channel, m_bOnGlass);
    const CRect thumb = ThumbRect();
    // Tick geometry starts from the trackbar's own thumb rectangle, because DrawTicks mirrors each
    // finished tick itself. ThumbRect supplies the rectangle the thumb is drawn in.
    CRect rawThumb;
    CSliderCtrl::WindowProc(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rawThumb));
    const int tickLength = std::max(kSliderMinTickLength, (vertical ? rawThumb.Width() : rawThumb.Height()) / 3);
    DrawTicks(&target, channel, rawThumb, vertical, leftOrTop, rightOrBottom, tickLength);
    const int count = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETNUMTICS, 0, 0));
    const CRect selection = GetSelectionRect();
    if (!selection.IsRectEmpty() && count >= 2 && !m_bFillMode)
        DrawSelectionMarks(&target, selection, vertical, leftOrTop, rightOrBottom, rawThumb, tickLength);
    if ((style & TBS_NOTHUMB) == 0) {
        // Keyboard focus alone shows the thumb as hot, except in fill mode, where only the mouse
        // does.
        const BOOL hot = m_bThumbHot || (GetFocus() == this && !m_bFillMode);
        DrawThumb(&target, thumb, hot, m_bThumbPressed, !IsWindowEnabled(), vertical, leftOrTop, rightOrBottom,
                  m_bOnGlass);
    }
    if (GetFocus() == this && m_bDrawFocusRect) {
        // DrawFocusRect works by XOR on the existing pixels and takes no account of alpha, so
        // glass gets a dotted frame in a fixed colour instead.
        if (m_bOnGlass) CKTDrawManager(target).PaintDottedFrame(client, kSliderGlassFocusColor);
        else target.DrawFocusRect(client);
    }
    m_bPainting = wasPainting;
}

void CKTSliderCtrl::DrawChannel(CDC* dc, BOOL vertical, CRect rect, BOOL onGlass)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    // Cleared before the look is called and read after it, so a value left from an earlier paint
    // cannot suppress the fill below.
    m_bSelectionDrawnByLook = FALSE;
    look->DrawSliderChannel(dc, this, vertical, rect, onGlass);
    const CRect selection = GetSelectionRect();
    if (selection.IsRectEmpty() || m_bSelectionDrawnByLook) return;
    COLORREF color = globalData.clrHilite;
    // The look decides: a disabled slider's range is greyed, its own colour or not.
    if (m_bFillMode) color = look->GetSliderFillColor(this, !IsWindowEnabled());
    dc->FillSolidRect(selection, color);
}

void CKTSliderCtrl::DrawTicks(CDC* dc, const CRect& channel, const CRect& thumb, BOOL vertical, BOOL leftOrTop,
                              BOOL rightOrBottom, int tickLength)
{
    const int count = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETNUMTICS, 0, 0));
    const int thumbLength = vertical ? thumb.Height() : thumb.Width();
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL disabled = !IsWindowEnabled();
    for (int i = 0; i < count; ++i) {
        const int pixel = TickPixel(i, count, channel, thumbLength);
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 && !leftOrTop) || (side == 1 && !rightOrBottom)) continue;
            CRect tick;
            if (vertical) {
                // One pixel stays free between thumb and tick. In the horizontal case a thumb top
                // of 10 and a length of 5 put the tick on rows 4 to 8, leaving row 9 empty.
                tick = side == 0 ? CRect(thumb.left - tickLength - 1, pixel, thumb.left - 1, pixel + 1)
                                 : CRect(thumb.right + 1, pixel, thumb.right + tickLength + 1, pixel + 1);
            } else {
                tick = side == 0 ? CRect(pixel, thumb.top - tickLength - 1, pixel + 1, thumb.top - 1)
                                 : CRect(pixel, thumb.bottom + 1, pixel + 1, thumb.bottom + tickLength + 1);
            }
            if (IsReversed()) tick = Mirror(tick, channel, vertical);
            look->DrawSliderTick(dc, this, tick, FALSE, disabled);
        }
    }
}

// Draws a mark at each end of the selection, on each side that carries ticks. The selection comes
// from GetSelectionRect and is already mirrored for a reversed slider, so nothing is mirrored
// here.
void CKTSliderCtrl::DrawSelectionMarks(CDC* dc, const CRect& selection, BOOL vertical, BOOL leftOrTop,
                                       BOOL rightOrBottom, const CRect& thumb, int tickLength)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const SliderAxis axis = SliderAxisOf(selection, vertical);
    for (int end = 0; end < 2; ++end) {
        // The rectangle's end is exclusive, so the last selected pixel is one before it.
        const int at = end == 0 ? axis.start : axis.end - 1;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 && !leftOrTop) || (side == 1 && !rightOrBottom)) continue;
            CRect mark;
            if (vertical) {
                const int left = side == 0 ? thumb.left - tickLength - 1 : thumb.right + 1;
                mark = CRect(left, at, left + tickLength, at + 1);
            } else {
                const int top = side == 0 ? thumb.top - tickLength - 1 : thumb.bottom + 1;
                // The start mark reaches mostly to the left of its pixel and the end mark mostly
                // to the right. With a length of 6 and a pixel of 50, the start mark covers
                // columns 45 to 51; the offset of 4 moves an end mark to 49 to 55.
                mark = CRect(at - tickLength / 2 - 2, top, at + tickLength / 2 - 1, top + tickLength);
                if (end == 1) mark.OffsetRect(tickLength / 2 + 1, 0);
            }
            look->DrawSliderSelectionMark(dc, this, mark, end == 1, side == 0, vertical);
        }
    }
}

// Folds the two side flags into the pair the look takes: both sides, or left or top only. Right or
// bottom only arrives as FALSE for both.
void CKTSliderCtrl::DrawThumb(CDC* dc, CRect rect, BOOL hot, BOOL pressed, BOOL disabled, BOOL vertical,
                              BOOL leftOrTop, BOOL rightOrBottom, BOOL onGlass)
{
    CKTVisualManager::Current()->DrawSliderThumb(dc, this, rect, hot, pressed, disabled, vertical,
                                                 leftOrTop && rightOrBottom, leftOrTop && !rightOrBottom, onGlass);
}

void CKTSliderCtrl::DrawZoomButtons(CDC* windowDC)
{
    if (windowDC == nullptr || GetSafeHwnd() == nullptr) return;
    CalcZoomButtonRects();
    CRect window, client;
    GetWindowRect(window);
    GetClientRect(client);
    ClientToScreen(client);
    client.OffsetRect(-window.left, -window.top);
    const CRect whole(0, 0, window.Width(), window.Height());
    // The client rectangle, now in window coordinates, is cut out so that the final BitBlt touches
    // only the non-client area. The exclusion remains on the caller's DC after the return.
    windowDC->ExcludeClipRect(client);

    CDC memory;
    CBitmap image;
    if (!memory.CreateCompatibleDC(windowDC) || !image.CreateCompatibleBitmap(windowDC, whole.Width(), whole.Height()))
        return;
    CBitmap* oldImage = memory.SelectObject(&image);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!look->FillControlBackgroundFromParent(this, &memory, nullptr, FALSE)) {
        CWnd* parent = GetParent();
        if (parent != nullptr) {
            CPoint origin = window.TopLeft();
            parent->ScreenToClient(&origin);
            // The parent paints in its own client coordinates, so the origin is shifted to bring
            // the area under the slider to the bitmap's corner. For a slider at (40, 12) in the
            // parent, that point lands on (0, 0). The origin must be reset before the buttons are
            // drawn.
            memory.SetViewportOrg(-origin.x, -origin.y);
            parent->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
            memory.SetViewportOrg(0, 0);
        } else {
            memory.FillSolidRect(whole, globalData.clrBtnFace);
        }
    }
    const CKTDrawOnGlass glass(m_bOnGlass);
    const BOOL swapped = IsRightToLeftHorizontal();
    // Plus is drawn in the second rectangle and minus in the first in either direction;
    // right-to-left layout only exchanges the indices compared with the hover and press state.
    const int plusIndex = swapped ? 0 : 1;
    const int minusIndex = swapped ? 1 : 0;
    // A button looks pressed only while a press is in progress and the mouse is over that same
    // button.
    DrawZoomButton(&memory, m_rectZoomSecond, FALSE, m_nZoomPressed != -1 && m_nZoomUnderMouse == plusIndex,
                   m_nZoomHovered == plusIndex);
    DrawZoomButton(&memory, m_rectZoomFirst, TRUE, m_nZoomPressed != -1 && m_nZoomUnderMouse == minusIndex,
                   m_nZoomHovered == minusIndex);
    if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 0) look->DrawControlBorder(&memory, whole, this, m_bOnGlass);
    windowDC->BitBlt(0, 0, whole.Width(), whole.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC, and GDI cannot delete a bitmap that is still
    // selected, so it has to be taken out first.
    memory.SelectObject(oldImage);
}

void CKTSliderCtrl::DrawZoomButton(CDC* dc, CRect rect, BOOL minus, BOOL pressedOn, BOOL hovered)
{
    if (rect.IsRectEmpty()) return;
    // The look's routine draws for a ribbon slider, so a temporary one stands in and carries the
    // orientation.
    CKTRibbonSlider button(0, 100, (GetStyle() & TBS_VERT) != 0 ? CKTRibbonSlider::kVerticalStyle : 0);
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL hot = pressedOn || hovered;
    // The qualified call in the other branch bypasses the active look's override, so outside
    // visual-manager mode the base class's drawing is used.
    if (m_bVisualManagerStyle) look->DrawRibbonZoomButton(dc, &button, rect, minus, hot, pressedOn, !IsWindowEnabled());
    else look->CKTVisualManager::DrawRibbonZoomButton(dc, &button, rect, minus, hot, pressedOn, !IsWindowEnabled());
}

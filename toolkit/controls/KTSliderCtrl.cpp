// The themed slider: settings, messages, zoom buttons, and the toolkit's
// own mouse, keys and wheel of a reversed slider.
#include "toolkit/controls/KTSliderCtrl.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTSliderCtrl, CSliderCtrl)

namespace {

// Given before scaling; OnCreated and the DPI change message turn it into pixels for the window.
constexpr int kSliderZoomButtonSize = 20;
// Shares of the whole range: with 0 to 100, a page key moves 20 positions and one unit of wheel
// movement moves 4.
constexpr double kSliderKeyPage = 0.2;
constexpr double kSliderWheelStep = 0.04;

// A step of the range (at least 1), in 64 bits: a range across the whole of
// int neither wraps nor loses its step.
int64_t SpanStep(int minimum, int maximum, double fraction)
{
    // Rounds to the nearest whole step. A range of 0 to 100 at 0.2 gives 20; a range of 0 to 2
    // gives 0.9, which is raised to 1 so that a key still moves the thumb.
    const double rounded = (double(maximum) - double(minimum)) * fraction + 0.5;
    return rounded >= 1.0 ? int64_t(rounded) : 1;
}

// The position moved, in 64 bits, held to the range.
int MovedWithin(int position, int64_t by, int minimum, int maximum)
{
    // The clamp needs minimum not above maximum, which is why the callers return early on an
    // inverted range.
    return int(std::clamp<int64_t>(int64_t(position) + by, minimum, maximum));
}

}  // namespace

CKTSliderCtrl::CKTSliderCtrl() : m_bVisualManagerStyle(CKTWnd::s_defaultVisualManagerMode) {}

CKTSliderCtrl::~CKTSliderCtrl() = default;

// ---------------------------------------------------------------- settings

void CKTSliderCtrl::EnableZoomButtons(BOOL enable, int repeatInterval, int step)
{
    m_bZoomButtons = enable;
    m_nZoomRepeatInterval = repeatInterval;
    m_nZoomStep = step;
    m_rectZoomFirst.SetRectEmpty();
    m_rectZoomSecond.SetRectEmpty();
    // The buttons lie in strips that OnNcCalcSize cuts from the client area, so a live window
    // needs a new frame at once. Without a window the flag leaves this to OnCreated.
    if (GetSafeHwnd() != nullptr) RecalcFrame();
    else m_bFrameChangePending = TRUE;
}

void CKTSliderCtrl::SetFillMode(BOOL enable, COLORREF color)
{
    m_bFillMode = enable;
    // Switching the mode off keeps the colour, and IsOwnerDraw goes on returning TRUE while a
    // colour is set.
    if (enable) m_clrFill = color;
}

void CKTSliderCtrl::SetReverseDirection(int flags)
{
    m_nReverseFlags = flags;
    if (GetSafeHwnd() != nullptr) RedrawWithFrame();
}

BOOL CKTSliderCtrl::HasSelectionRange() const
{
    return m_bFillMode || (GetSafeHwnd() != nullptr && (GetStyle() & TBS_ENABLESELRANGE) != 0);
}

BOOL CKTSliderCtrl::IsReversed() const
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    // Only the flag for the slider's own orientation counts, so setting both reverses it whichever
    // way it lies.
    const int flag = (GetStyle() & TBS_VERT) != 0 ? kReverseVertical : kReverseHorizontal;
    return (m_nReverseFlags & flag) != 0;
}

BOOL CKTSliderCtrl::IsOwnerDraw() const
{
    // Any one of these sends painting to DoPaint in place of the trackbar. A reversed slider is
    // among them because the trackbar itself knows nothing of the mirrored thumb.
    return m_bVisualManagerStyle || m_bFillMode || IsReversed() || m_clrFill != COLORREF(-1) ||
           m_bSnapSelectionToTicks;
}

BOOL CKTSliderCtrl::IsRightToLeftHorizontal() const
{
    return (GetStyle() & TBS_VERT) == 0 && (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

int CKTSliderCtrl::CurrentPos() const
{
    // Asks the base class directly, because this class's own TBM_GETPOS handling calls RefreshFill
    // and could repaint in the middle of a query.
    return static_cast<int>(const_cast<CKTSliderCtrl*>(this)->CSliderCtrl::WindowProc(TBM_GETPOS, 0, 0));
}

CRect CKTSliderCtrl::GetChannel() const
{
    CRect channel;
    const_cast<CKTSliderCtrl*>(this)->CSliderCtrl::WindowProc(TBM_GETCHANNELRECT, 0,
                                                             reinterpret_cast<LPARAM>(&channel));
    // The trackbar reports the channel of a vertical slider as if it were horizontal, so the axes
    // are swapped back: 8 to 190 across and 10 to 14 down becomes 10 to 14 across and 8 to 190
    // down.
    if ((GetStyle() & TBS_VERT) != 0) channel = CRect(channel.top, channel.left, channel.bottom, channel.right);
    return channel;
}

CRect CKTSliderCtrl::ThumbRect() const
{
    CRect thumb;
    // The empty rectangle makes the hit tests in the mouse handlers miss.
    if ((GetStyle() & TBS_NOTHUMB) != 0) return thumb;
    // The base class gives the thumb unmirrored. Sending the message to this window would mirror
    // it there already, and the next line would turn it back.
    const_cast<CKTSliderCtrl*>(this)->CSliderCtrl::WindowProc(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    if (IsReversed()) thumb = Mirror(thumb, GetChannel(), (GetStyle() & TBS_VERT) != 0);
    return thumb;
}

CRect CKTSliderCtrl::Mirror(CRect rect, const CRect& channel, BOOL vertical) const
{
    if (vertical) {
        // Reflects the rectangle about the middle of the channel and keeps its length. In a
        // channel from 8 to 190, a thumb from 20 to 30 moves to 198 - 30 = 168 and 198 - 20 = 178;
        // a second call restores it.
        const LONG top = rect.top;
        rect.top = channel.top + channel.bottom - rect.bottom;
        rect.bottom = channel.top + channel.bottom - top;
    } else {
        const LONG left = rect.left;
        rect.left = channel.left + channel.right - rect.right;
        rect.right = channel.left + channel.right - left;
    }
    return rect;
}

void CKTSliderCtrl::WatchPosition(int before)
{
    // Callers read the position before handling a message and pass it in, so one message causes at
    // most one call from here, however many steps it took.
    const int now = CurrentPos();
    if (now != before) OnPosChanged(now, before);
}

void CKTSliderCtrl::PostScroll(int code, int position)
{
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target == nullptr) return;
    const UINT message = (GetStyle() & TBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
    // Posted, not sent, so the receiver runs after the current handler has finished. The position
    // fills only the high word, so larger values have to be read from the slider through the
    // handle in lParam.
    target->PostMessage(message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CKTSliderCtrl::RefreshFill(int position)
{
    if (!m_bFillMode || m_bPainting || position == m_nLastFilledPos) return;
    // Recorded before the repaint: a TBM_GETPOS that arrives while painting with the same position
    // then returns above and does not start another repaint.
    m_nLastFilledPos = position;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTSliderCtrl::RedrawWithFrame()
{
    // RDW_FRAME includes the non-client area, where the zoom buttons are drawn.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void CKTSliderCtrl::RecalcFrame()
{
    m_bFrameChangePending = FALSE;
    // Nothing moves or changes size; SWP_FRAMECHANGED alone makes Windows send WM_NCCALCSIZE, and
    // OnNcCalcSize then cuts or returns the button strips.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWithFrame();
}

void CKTSliderCtrl::OnCreated()
{
    // Reached from PreSubclassWindow and from WM_CREATE, so the work here has to bear being done
    // twice for one window. The size has to be known before the frame is recalculated, and the
    // message is posted so that this happens after creation.
    m_nZoomButtonSize = globalUtils.ScaleIntForWindow(kSliderZoomButtonSize, GetSafeHwnd());
    if (m_bFrameChangePending) PostMessage(kRecalcFrameMessage);
}

void CKTSliderCtrl::PreSubclassWindow()
{
    CSliderCtrl::PreSubclassWindow();
    OnCreated();
}

// ---------------------------------------------------------------- zoom buttons

CPoint CKTSliderCtrl::ClientToWindowPoint(CPoint client) const
{
    // The zoom rectangles count from the window's corner, since the buttons lie outside the client
    // area.
    CRect window;
    GetWindowRect(window);
    ClientToScreen(&client);
    return CPoint(client.x - window.left, client.y - window.top);
}

void CKTSliderCtrl::CalcZoomButtonRects()
{
    m_rectZoomFirst.SetRectEmpty();
    m_rectZoomSecond.SetRectEmpty();
    if (!m_bZoomButtons || GetSafeHwnd() == nullptr) return;
    CRect window, client;
    GetWindowRect(window);
    GetClientRect(client);
    // Everything is worked out in screen coordinates first and moved to the window's corner at the
    // end, as the client area does not start at that corner.
    ClientToScreen(client);
    CRect channel = GetChannel();
    channel.OffsetRect(client.TopLeft());
    const int size = m_nZoomButtonSize;
    if ((GetStyle() & TBS_VERT) != 0) {
        // Each button is centred on the channel and lies just outside the client area, in the
        // strip OnNcCalcSize left free. Across the slider it is clipped to the client area.
        const int left = std::max(window.left, channel.CenterPoint().x - size / 2);
        const int right = std::min(left + size, static_cast<int>(client.right));
        const int clippedLeft = std::max(left, static_cast<int>(client.left));
        m_rectZoomFirst = CRect(clippedLeft, client.top - size, right, client.top);
        m_rectZoomSecond = CRect(clippedLeft, client.bottom, right, client.bottom + size);
    } else {
        const int top = std::max(window.top, channel.CenterPoint().y - size / 2);
        const int bottom = std::min(top + size, static_cast<int>(client.bottom));
        const int clippedTop = std::max(top, static_cast<int>(client.top));
        m_rectZoomFirst = CRect(client.left - size, clippedTop, client.left, bottom);
        m_rectZoomSecond = CRect(client.right, clippedTop, client.right + size, bottom);
    }
    // After the swap the first rectangle is still the button that lowers the position, so callers
    // need not ask about the direction.
    if (IsReversed()) std::swap(m_rectZoomFirst, m_rectZoomSecond);
    m_rectZoomFirst.OffsetRect(-window.left, -window.top);
    m_rectZoomSecond.OffsetRect(-window.left, -window.top);
}

int CKTSliderCtrl::ZoomButtonAt(CPoint windowPoint) const
{
    if (!m_bZoomButtons) return -1;
    // The rectangles are recomputed for each question, so a slider that was moved or resized needs
    // no update of its own.
    const_cast<CKTSliderCtrl*>(this)->CalcZoomButtonRects();
    if (m_rectZoomFirst.PtInRect(windowPoint)) return 0;
    if (m_rectZoomSecond.PtInRect(windowPoint)) return 1;
    return -1;
}

void CKTSliderCtrl::OnZoomPress(int index)
{
    SetFocus();
    // The buttons are outside the client area; with the capture, the moves and the release arrive
    // as client mouse messages wherever the pointer goes.
    SetCapture();
    m_nZoomPressed = m_nZoomUnderMouse = index;
    // A press counts as hovering the button, so the repeat runs while the pointer stays on it.
    m_nZoomHovered = index;
    // An interval of 0 turns repeating off, and the button then steps once on release.
    if (m_nZoomRepeatInterval != 0) {
        m_bZoomRepeated = FALSE;
        SetTimer(kZoomRepeatTimer, static_cast<UINT>(m_nZoomRepeatInterval), nullptr);
    }
    RedrawWithFrame();
}

void CKTSliderCtrl::OnZoomMouseMove(CPoint windowPoint)
{
    const int under = ZoomButtonAt(windowPoint);
    // Leaving the button stores -1, which redraws it and makes the timer handler skip its steps
    // until the pointer is back.
    if (under == m_nZoomUnderMouse) return;
    m_nZoomUnderMouse = under;
    RedrawWithFrame();
}

void CKTSliderCtrl::OnZoomRelease(CPoint windowPoint)
{
    // Both values are copied because the state is cleared before the step is decided.
    const int under = m_nZoomUnderMouse;
    const BOOL repeated = m_bZoomRepeated;
    ClearZoomState();
    if (GetCapture() == this) ::ReleaseCapture();
    CKTGlobalUtils::NotifyParentReleasedCapture(GetSafeHwnd());
    KillTimer(kZoomRepeatTimer);
    RedrawWithFrame();
    // A click steps on release, and only over the button last seen under the pointer. If the timer
    // has already stepped, the release adds nothing.
    if (under != -1 && ZoomButtonAt(windowPoint) == under && !repeated) OnZoomStep(under == 0);
    m_bZoomRepeated = FALSE;
}

void CKTSliderCtrl::ClearZoomState()
{
    m_nZoomPressed = m_nZoomUnderMouse = m_nZoomHovered = -1;
}

void CKTSliderCtrl::OnZoomStep(BOOL minus)
{
    // Swaps the two directions in a right-to-left layout; HandleToolkitKey swaps beforehand so
    // that the two cancel out for its keys.
    if (IsRightToLeftHorizontal()) minus = !minus;
    const int page = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETPAGESIZE, 0, 0));
    // The slider's own step comes first, then the trackbar's page, then 1.
    const int step = m_nZoomStep > 0 ? m_nZoomStep : (page > 0 ? page : 1);
    // The trackbar's own arrow step moves one line and notifies its parent:
    // the position is set one line short of the step before it.
    const int lineSize = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETLINESIZE, 0, 0));
    const int line = lineSize > 0 ? lineSize : 1;
    const int position = CurrentPos();
    const int minimum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMAX, 0, 0));
    if (minus) {
        // From 50 with a step of 10 and a line of 1, the position is set to 41 and the key moves
        // it to 40. From 5 the step would pass a minimum of 0, so Home goes straight there.
        if (minimum < position - step) {
            CSliderCtrl::WindowProc(TBM_SETPOS, TRUE, position - step + line);
            // The key goes to the base class directly; sent to this window, a reversed slider
            // would handle it in HandleToolkitKey and move the other way.
            CSliderCtrl::WindowProc(WM_KEYDOWN, VK_LEFT, 0);
        } else {
            CSliderCtrl::WindowProc(WM_KEYDOWN, VK_HOME, 0);
        }
    } else if (position + step < maximum) {
        CSliderCtrl::WindowProc(TBM_SETPOS, TRUE, position + step - line);
        CSliderCtrl::WindowProc(WM_KEYDOWN, VK_RIGHT, 0);
    } else {
        CSliderCtrl::WindowProc(WM_KEYDOWN, VK_END, 0);
    }
    if (CurrentPos() != position) {
        // The base calls above bypass this class's TBM_SETPOS handling, so the fill and the
        // mirrored thumb have to be repainted here.
        RefreshFill(CurrentPos());
        if (IsReversed() && !m_bFillMode) RedrawWithFrame();
    }
}

// ---------------------------------------------------------------- the toolkit's mouse

BOOL CKTSliderCtrl::OnLButtonDown(CPoint point)
{
    const BOOL reversed = IsReversed();
    // FALSE lets the trackbar handle the press itself; only a reversed slider or one that jumps to
    // the click needs the toolkit's mouse.
    if (!reversed && !m_bClickPositionsThumb) return FALSE;
    const CRect thumb = ThumbRect();
    if (!thumb.IsRectEmpty() && thumb.PtInRect(point)) {
        m_bThumbPressed = TRUE;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // With click positioning a press anywhere starts a drag; otherwise a reversed slider drags
    // only when the thumb itself was hit, and other presses page.
    if (m_bClickPositionsThumb || (reversed && m_bThumbPressed)) {
        m_bThumbHot = m_bThumbPressed = TRUE;
        m_bDragging = TRUE;
        SetCapture();
        SetFocus();
        SetPosFromPoint(point, TRUE);
        return TRUE;
    }
    const BOOL vertical = (GetStyle() & TBS_VERT) != 0;
    const int along = vertical ? point.y : point.x;
    // From here on the slider is reversed, so the area before the thumb holds the higher values:
    // direction -1 becomes VK_PRIOR in PageStep, which raises the position.
    m_nPageDirection = along < (vertical ? thumb.top : thumb.left) ? -1 : 1;
    // The first page step comes with the press, and the timer supplies the later ones.
    PageStep();
    SetFocus();
    SetCapture();
    SetTimer(kPageRepeatTimer, kPageRepeatInterval, nullptr);
    return TRUE;
}

BOOL CKTSliderCtrl::PageStep()
{
    return OnNavigationKey(m_nPageDirection < 0 ? VK_PRIOR : VK_NEXT);
}

void CKTSliderCtrl::OnPageTimer()
{
    if (m_nPageDirection == 0) {
        KillTimer(kPageRepeatTimer);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(client);
    // Outside the client area the repeat only pauses; the timer keeps running and steps again when
    // the cursor returns.
    if (!client.PtInRect(cursor)) return;
    // PageStep returns FALSE once the position can no longer change, so the repeat ends at the
    // limit of the range.
    if (!PageStep()) StopPageRepeat();
}

void CKTSliderCtrl::StopPageRepeat()
{
    KillTimer(kPageRepeatTimer);
    if (GetCapture() == this) ::ReleaseCapture();
    m_nPageDirection = 0;
}

void CKTSliderCtrl::SetPosFromPoint(CPoint point, BOOL tracking)
{
    const BOOL vertical = (GetStyle() & TBS_VERT) != 0;
    CRect channel = GetChannel();
    CRect thumb;
    // Only the thumb's length is used, so the unmirrored rectangle will do.
    CSliderCtrl::WindowProc(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int half = static_cast<int>((vertical ? thumb.Height() : thumb.Width()) / 2.0 + 0.5);
    // The thumb's middle, not its edge, follows the mouse, so it travels from half a thumb inside
    // one end of the channel to half a thumb inside the other.
    int start = (vertical ? channel.top : channel.left) + half;
    int end = (vertical ? channel.bottom : channel.right) - half;
    int along = vertical ? point.y : point.x;
    // Mirrors the mouse about the middle of the travel, after which the same formula serves both
    // directions.
    if (IsReversed()) along = start + end - along;
    const int length = end - start;
    // A thumb as long as its channel leaves no travel, and the division below needs a positive
    // length.
    if (length <= 0) return;
    const int minimum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMAX, 0, 0));
    const int before = CurrentPos();
    // In a channel from 8 to 190 with a thumb of 10, the travel runs from 13 to 185. A mouse at 99
    // in a range of 0 to 100 gives 100 * 86 / 172 = 50.
    const long long value = minimum + static_cast<long long>(maximum - minimum) * (along - start) / length;
    // Sent to this window, not to the base class, so the TBM_SETPOS handling repaints the mirrored
    // thumb or the fill. The clamp covers a mouse dragged past either end.
    SendMessage(TBM_SETPOS, TRUE, static_cast<LPARAM>(std::clamp<long long>(value, minimum, maximum)));
    const int now = CurrentPos();
    // The end of a drag is always reported, so the owner can finish its tracking.
    if (now != before || !tracking) PostScroll(tracking ? TB_THUMBTRACK : TB_THUMBPOSITION, now);
}

BOOL CKTSliderCtrl::OnMouseMove(CPoint point)
{
    const CRect thumb = ThumbRect();
    const BOOL hot = !thumb.IsRectEmpty() && thumb.PtInRect(point);
    BOOL handled = FALSE;
    if (m_bDragging) {
        SetPosFromPoint(point, TRUE);
        handled = TRUE;
    } else if (IsReversed()) {
        handled = TRUE;
    }
    if (hot != m_bThumbHot) {
        m_bThumbHot = hot;
        if (IsOwnerDraw()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (!m_bLeaveTracked) {
        // Tracking is requested once per visit; WM_MOUSELEAVE clears the flag so that the next
        // move asks again.
        m_bLeaveTracked = TRUE;
        CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, TRUE);
    }
    return handled;
}

BOOL CKTSliderCtrl::OnLButtonUp(CPoint point)
{
    BOOL handled = FALSE;
    if (m_nPageDirection != 0) {
        StopPageRepeat();
        handled = TRUE;
    }
    if (m_bThumbPressed) {
        m_bThumbPressed = FALSE;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (m_bDragging) {
        m_bDragging = FALSE;
        if (GetCapture() == this) ::ReleaseCapture();
        // With tracking off, the drop posts TB_THUMBPOSITION even if the position has not changed
        // since the last move.
        SetPosFromPoint(point, FALSE);
        handled = TRUE;
    }
    return handled;
}

void CKTSliderCtrl::OnCancelMode()
{
    m_bThumbHot = m_bThumbPressed = FALSE;
    // Hovering over a zoom button takes the capture too, so it may be held here without any press
    // or drag.
    if ((m_bZoomButtons || m_bDragging) && GetCapture() == this) {
        ::ReleaseCapture();
        KillTimer(kZoomRepeatTimer);
    }
    if (m_nPageDirection != 0) StopPageRepeat();
    m_bDragging = FALSE;
    ClearZoomState();
    RedrawWithFrame();
}

// ---------------------------------------------------------------- keys and wheel

BOOL CKTSliderCtrl::OnNavigationKey(UINT key)
{
    const int minimum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMAX, 0, 0));
    // An inverted range has no valid position, and the clamps below could not work with it.
    if (minimum > maximum) return FALSE;
    const int position = CurrentPos();
    const int64_t page = SpanStep(minimum, maximum, kSliderKeyPage);
    int value = position;
    switch (key) {
    // The directions are the opposite of the trackbar's own keys, as this method serves reversed
    // sliders: Page Up, Left and Up raise the position, their counterparts lower it. Home and End
    // still go to the minimum and maximum.
    case VK_PRIOR: value = MovedWithin(position, page, minimum, maximum); break;
    case VK_NEXT: value = MovedWithin(position, -page, minimum, maximum); break;
    case VK_END: value = maximum; break;
    case VK_HOME: value = minimum; break;
    case VK_LEFT:
    case VK_UP: value = MovedWithin(position, 1, minimum, maximum); break;
    case VK_RIGHT:
    case VK_DOWN: value = MovedWithin(position, -1, minimum, maximum); break;
    default: return FALSE;
    }
    value = std::clamp(value, minimum, maximum);
    // FALSE tells OnPageTimer that the limit is reached and the repeat can stop.
    if (value == position) return FALSE;
    SendMessage(TBM_SETPOS, TRUE, value);
    // Setting a position by message does not notify the parent, so the scroll message has to be
    // posted separately.
    PostScroll(TB_THUMBPOSITION, value);
    return TRUE;
}

BOOL CKTSliderCtrl::OnReversedWheel(int delta)
{
    const int minimum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMIN, 0, 0));
    const int maximum = static_cast<int>(CSliderCtrl::WindowProc(TBM_GETRANGEMAX, 0, 0));
    if (minimum > maximum) return FALSE;
    const int64_t step = SpanStep(minimum, maximum, kSliderWheelStep);
    const int position = CurrentPos();
    const int value =
        MovedWithin(position, step * CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE), minimum, maximum);
    if (value == position) return FALSE;
    // The base class sets the position without redrawing; the full redraw on the next line then
    // shows the thumb in its mirrored place.
    CSliderCtrl::WindowProc(TBM_SETPOS, FALSE, value);
    RedrawWithFrame();
    PostScroll(TB_THUMBPOSITION, value);
    return TRUE;
}

BOOL CKTSliderCtrl::HandleToolkitKey(UINT key)
{
    if (m_bZoomButtons && (key == VK_ADD || key == VK_SUBTRACT)) {
        // With the inversion inside the step, Subtract always lowers and Add raises.
        OnZoomStep((key == VK_SUBTRACT) != (IsRightToLeftHorizontal() != FALSE));
        return TRUE;
    }
    // The key codes from VK_PRIOR to VK_DOWN are contiguous and are exactly the eight that
    // OnNavigationKey knows. They count as handled even at the end of the range, so the trackbar
    // does not move the thumb the other way.
    if (IsReversed() && key >= VK_PRIOR && key <= VK_DOWN) {
        OnNavigationKey(key);
        return TRUE;
    }
    return FALSE;
}

BOOL CKTSliderCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd() && GetFocus() == this) {
        const int before = CurrentPos();
        if (HandleToolkitKey(static_cast<UINT>(msg->wParam))) {
            WatchPosition(before);
            // TRUE keeps the message from being dispatched, so the WM_KEYDOWN case in WindowProc
            // does not step a second time.
            return TRUE;
        }
    }
    return CSliderCtrl::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- messages

LRESULT CKTSliderCtrl::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    // The trackbar computes its client area first, and the button strips are then taken from what
    // is left.
    const LRESULT result = CSliderCtrl::WindowProc(WM_NCCALCSIZE, wParam, lParam);
    if (!m_bZoomButtons || lParam == 0) return result;
    // The parameter has two forms: with a nonzero wParam the rectangle to change is the first of
    // the three in the structure, otherwise lParam points to the rectangle itself.
    RECT* rect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if ((GetStyle() & TBS_VERT) != 0) {
        rect->top += m_nZoomButtonSize;
        rect->bottom -= m_nZoomButtonSize;
    } else {
        rect->left += m_nZoomButtonSize;
        rect->right -= m_nZoomButtonSize;
    }
    return result;
}

LRESULT CKTSliderCtrl::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    if (m_bZoomButtons) {
        CRect window;
        GetWindowRect(window);
        const CPoint point(GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top);
        // Reporting a border makes Windows send non-client mouse messages for the buttons, which
        // WindowProc turns into hovering and presses.
        if (ZoomButtonAt(point) != -1) return HTBORDER;
    }
    return CSliderCtrl::WindowProc(WM_NCHITTEST, wParam, lParam);
}

void CKTSliderCtrl::OnNcPaint()
{
    if (m_bZoomButtons) {
        CWindowDC dc(this);
        DrawZoomButtons(&dc);
    } else if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 0) {
        CKTVisualManager::Current()->DrawControlFrameNC(this);
    }
}

LRESULT CKTSliderCtrl::OnPrint(WPARAM wParam, LPARAM lParam)
{
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    // The buttons go in before the trackbar prints itself and the border after it, so the border
    // ends up on top.
    if ((lParam & PRF_NONCLIENT) != 0 && m_bZoomButtons) DrawZoomButtons(dc);
    const LRESULT result = CSliderCtrl::WindowProc(WM_PRINT, wParam, lParam);
    if ((lParam & PRF_NONCLIENT) != 0 && CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) > 0) {
        CRect window;
        GetWindowRect(window);
        window.OffsetRect(-window.left, -window.top);
        CKTVisualManager::Current()->DrawControlBorder(dc, window, this, m_bOnGlass);
    }
    return result;
}

LRESULT CKTSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        if (result != -1) OnCreated();
        return result;
    }
    case WM_DPICHANGED_AFTERPARENT: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        // The size is renewed before the posted recalculation cuts the strips with it.
        m_nZoomButtonSize = globalUtils.ScaleIntForWindow(kSliderZoomButtonSize, GetSafeHwnd());
        PostMessage(kRecalcFrameMessage);
        return result;
    }
    case kRecalcFrameMessage: RecalcFrame(); return 0;
    case WM_NCCALCSIZE: return OnNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(wParam, lParam);
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_NCMOUSEMOVE:
        if (m_nZoomPressed == -1 && m_bZoomButtons) {
            CRect window;
            GetWindowRect(window);
            const int under = ZoomButtonAt(CPoint(GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top));
            if (under != -1 && under != m_nZoomHovered) {
                // With the capture, further moves arrive as WM_MOUSEMOVE, where leaving the button
                // is noticed and the hover ends.
                SetCapture();
                m_nZoomHovered = under;
                RedrawWithFrame();
            }
        }
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (m_bZoomButtons) {
            CRect window;
            GetWindowRect(window);
            const int under = ZoomButtonAt(CPoint(GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top));
            if (under != -1) {
                OnZoomPress(under);
                return 0;
            }
        }
        break;
    case WM_PAINT:
        if (IsOwnerDraw()) {
            CKTPaintDC dc(this);
            DoPaint(&dc);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if ((lParam & PRF_CLIENT) == 0) return 0;
        if (IsOwnerDraw()) {
            DoPaint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
            return 0;
        }
        break;
    case WM_PRINT: return OnPrint(wParam, lParam);
    case WM_ERASEBKGND:
        // Claims the background as erased, so that only DoPaint draws it and the slider does not
        // flicker.
        if (IsOwnerDraw()) return 1;
        break;
    case WM_ENABLE: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        RedrawWithFrame();
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A hovered zoom button already holds the capture, so its press arrives here as a client
        // message with a point outside the client area.
        const int zoom = ZoomButtonAt(ClientToWindowPoint(point));
        if (zoom != -1) {
            OnZoomPress(zoom);
            return 0;
        }
        const int before = CurrentPos();
        LRESULT result = 0;
        if (!OnLButtonDown(point)) result = CSliderCtrl::WindowProc(message, wParam, lParam);
        WatchPosition(before);
        return result;
    }
    case WM_LBUTTONUP: {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const int before = CurrentPos();
        LRESULT result = 0;
        if (m_nZoomPressed != -1) OnZoomRelease(ClientToWindowPoint(point));
        else if (!OnLButtonUp(point)) result = CSliderCtrl::WindowProc(message, wParam, lParam);
        WatchPosition(before);
        return result;
    }
    case WM_MOUSEMOVE: {
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (m_nZoomPressed != -1) {
            OnZoomMouseMove(ClientToWindowPoint(point));
            return 0;
        }
        if (m_nZoomHovered != -1 && ZoomButtonAt(ClientToWindowPoint(point)) != m_nZoomHovered) {
            m_nZoomHovered = -1;
            // Gives up only the capture that hovering took; a drag or a page repeat still needs
            // its own.
            if (GetCapture() == this && !m_bDragging && m_nPageDirection == 0) ::ReleaseCapture();
            RedrawWithFrame();
        }
        const int before = CurrentPos();
        LRESULT result = 0;
        if (!OnMouseMove(point)) result = CSliderCtrl::WindowProc(message, wParam, lParam);
        WatchPosition(before);
        return result;
    }
    case WM_MOUSELEAVE:
        m_bLeaveTracked = FALSE;
        if (m_bThumbHot) {
            m_bThumbHot = FALSE;
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        break;
    case WM_MOUSEWHEEL: {
        const int before = CurrentPos();
        LRESULT result = 0;
        if (IsReversed() && !IsRightToLeftHorizontal()) OnReversedWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        else result = CSliderCtrl::WindowProc(message, wParam, lParam);
        WatchPosition(before);
        return result;
    }
    case WM_KEYDOWN: {
        // Keys sent straight to the window take the same path as typed ones.
        const int before = CurrentPos();
        LRESULT result = 0;
        if (!HandleToolkitKey(static_cast<UINT>(wParam))) result = CSliderCtrl::WindowProc(message, wParam, lParam);
        WatchPosition(before);
        return result;
    }
    case WM_TIMER: {
        const int before = CurrentPos();
        // The trackbar's own page repeat uses timer 1 as well: the zoom and
        // page timers are the slider's only while a zoom button or page area is held.
        if (wParam == kZoomRepeatTimer && m_nZoomPressed != -1) {
            if (m_nZoomUnderMouse != -1 && m_nZoomUnderMouse == m_nZoomHovered) {
                OnZoomStep(m_nZoomUnderMouse == 0);
                // Tells OnZoomRelease that the press has already stepped.
                m_bZoomRepeated = TRUE;
            }
        } else if (wParam == kPageRepeatTimer && m_nPageDirection != 0) {
            OnPageTimer();
        } else {
            CSliderCtrl::WindowProc(message, wParam, lParam);
            // The trackbar's own timer can move the thumb without a TBM_SETPOS reaching this
            // class, so the fill is checked here.
            RefreshFill(CurrentPos());
        }
        WatchPosition(before);
        return 0;
    }
    case WM_CANCELMODE: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        OnCancelMode();
        return result;
    }
    case TBM_GETPOS: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        // Any query of the position also brings the fill up to date if the position has moved
        // since it was last drawn.
        RefreshFill(static_cast<int>(result));
        return result;
    }
    case TBM_SETPOS: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        // As with the plain trackbar, a wParam of 0 sets the position without a repaint.
        if (wParam != 0) {
            if (IsReversed()) RedrawWithFrame();
            else RefreshFill(CurrentPos());
        }
        return result;
    }
    case TBM_SETTICFREQ: m_nTicFreq = static_cast<int>(wParam); break;
    case TBM_GETTHUMBRECT: {
        const LRESULT result = CSliderCtrl::WindowProc(message, wParam, lParam);
        // Those who ask by message get the thumb where it is drawn; the code here that needs the
        // unmirrored one calls the base class.
        if (IsReversed() && lParam != 0) {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            *rect = Mirror(CRect(*rect), GetChannel(), (GetStyle() & TBS_VERT) != 0);
        }
        return result;
    }
    default:
        if (message == VIVI_ONSETCONTROLVMMODE) {
            m_bVisualManagerStyle = static_cast<BOOL>(wParam);
            RedrawWithFrame();
            return 0;
        }
        if (message == VIVI_ONSETCONTROLAERO) {
            m_bOnGlass = static_cast<BOOL>(wParam);
            return 0;
        }
        break;
    }
    return CSliderCtrl::WindowProc(message, wParam, lParam);
}

/*
 * Runs one scroll bar as a small state machine over a hot part, a pressed part and a collapsed
 * flag. Mouse calls turn their point into a part through HitTest, update that state, repaint, and
 * send WM_HSCROLL or WM_VSCROLL to the window NotifyTarget picks. Range, page and position stay
 * with the system and are read again through GetScrollInfo; the thumb is computed from them except
 * during a drag, when m_rectDragThumb replaces the computed one. OnLButtonUp and OnCancelMode end
 * a press: capture, repeat timers and the pressed part are given up together there. A separate
 * timer, found through a shared map, expands or collapses compact bars.
 */
#include "toolkit/controls/KTScrollBarImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTInternalScrollBarWrapper.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/controls/KTScrollBarTimers.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Both floors are in milliseconds and take effect only when the user's double-click time is very
// short.
constexpr UINT kBarMinFirstRepeat = 200;
constexpr UINT kBarMinRepeat = 50;
constexpr int kBarMinThumbLength = 8;   // before scaling, when the arrow size does not set it
constexpr int kBarCompactThickness = 2;  // the thin thumb, before scaling

// Positions are counted in 64 bits: a range may span more than an int holds.
long long BarSpan(int from, int to) { return static_cast<long long>(to) - from; }

// The last position a bar can stand at: a zero page counts as one, as the
// system's own bars count it, so a drag never reports one past the range.
int BarLastPosition(const SCROLLINFO& info)
{
    // With a range of 0 to 99 and a page of 10 the last position is 99 - 10 + 1 = 90; with a page
    // of 0 it is 99. A page too large for an int turns negative in the cast and also counts as
    // one.
    const long long last = static_cast<long long>(info.nMax) - std::max<long long>(static_cast<int>(info.nPage), 1) + 1;
    // Only the lower end needs a bound: at least one is subtracted before one is added, so the
    // result cannot exceed nMax.
    return static_cast<int>(std::max<long long>(last, INT_MIN));
}

// number * numerator / denominator rounded half away from zero, as MulDiv
// does, for factors an int cannot hold; -1 for a zero denominator.
int BarScaled(long long number, long long numerator, long long denominator)
{
    if (denominator == 0) return -1;
    const double exact = static_cast<double>(number) * static_cast<double>(numerator) / static_cast<double>(denominator);
    // The clamp must come before the cast, because converting a double outside the int range is
    // undefined.
    return static_cast<int>(std::clamp<double>(std::round(exact), INT_MIN, INT_MAX));
}

}  // namespace

// A bar starts collapsed when compact bars are the global default; Draw expands it again if the
// current look does not support them.
CKTScrollBarImpl::CKTScrollBarImpl()
    : m_bCollapsed(globalData.bCompactScrollBars), m_bCompact(globalData.bCompactScrollBars)
{
}

// The timer map holds a plain pointer to this bar, so the entry has to go before the object does,
// or CollapseTimerProc would call a destroyed bar.
CKTScrollBarImpl::~CKTScrollBarImpl() { StopCollapseTimer(); }

// ---------------------------------------------------------------- drawing hooks

void CKTScrollBarImpl::DrawThumb(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL disabled)
{
    // The visual manager expects a CKTScrollBar, so a local one carries the hot part to it. When
    // the mouse is off the bar during a press, the pressed part is passed in its place.
    CKTScrollBar bar;
    bar.m_nHotPart = m_nHotPart != kPartNone ? m_nHotPart : m_nPressedPart;
    CKTVisualManager::Current()->DrawScrollBarThumb(dc, &bar, rect, horizontal, hot, pressed, disabled);
}

void CKTScrollBarImpl::DrawCompactThumb(CDC* dc, CRect rect, BOOL horizontal)
{
    CKTScrollBar bar;
    // Unlike the other hooks, this one passes on only the pressed part, so hovering alone does not
    // show in m_nHotPart here.
    bar.m_nHotPart = m_nPressedPart;
    CKTVisualManager::Current()->DrawScrollBarCompactThumb(dc, &bar, rect, horizontal, m_clrCompactThumb);
}

void CKTScrollBarImpl::DrawArrowButton(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                       BOOL disabled)
{
    CKTScrollBar bar;
    bar.m_nHotPart = m_nHotPart != kPartNone ? m_nHotPart : m_nPressedPart;
    CKTVisualManager::Current()->DrawScrollBarButton(dc, &bar, rect, horizontal, hot, pressed, first, disabled);
}

void CKTScrollBarImpl::DrawTrack(CDC* dc, CRect rect, BOOL horizontal, BOOL hot, BOOL pressed, BOOL first,
                                 BOOL disabled)
{
    CKTScrollBar bar;
    bar.m_nHotPart = m_nHotPart != kPartNone ? m_nHotPart : m_nPressedPart;
    // The manager takes the inverse of first, and takes it ahead of hot and pressed, so the
    // arguments do not line up with this hook's own order.
    CKTVisualManager::Current()->DrawScrollBarTrack(dc, &bar, rect, horizontal, !first, hot, pressed, disabled);
}

// ---------------------------------------------------------------- geometry

int CKTScrollBarImpl::ArrowSize(HWND window) const
{
    // Arrows keep the system size until two of them no longer fit, then split the bar. With a
    // metric of 17, a bar 100 long gets arrows of 17, and one 30 long gets arrows of 15 and no
    // track.
    const int metric = globalUtils.GetSystemMetricsForWindow(window, m_bHorizontal ? SM_CXHSCROLL : SM_CYVSCROLL);
    const int length = BarEnd() - BarStart();
    return length < 2 * metric ? length / 2 : metric;
}

int CKTScrollBarImpl::MinThumbLength(HWND window, int arrow) const
{
    // Where the arrow size is the minimum, it shrinks together with the arrows on a short bar.
    return globalData.bIsWindows8 ? arrow : globalUtils.ScaleIntForWindow(kBarMinThumbLength, window);
}

CRect CKTScrollBarImpl::Along(const CRect& bar, int from, int to) const
{
    // The values from and to are coordinates in the bar's own system, not offsets from its start;
    // the extent across is copied from the given bar.
    return m_bHorizontal ? CRect(from, bar.top, to, bar.bottom) : CRect(bar.left, from, bar.right, to);
}

BOOL CKTScrollBarImpl::IsBarDisabled(BOOL enabled, const SCROLLINFO& info) const
{
    // A range of 0 to 99 holds 100 positions. A page of 100 shows them all, and 99 < 100 disables
    // the bar; a page of 99 still leaves one step to scroll.
    return !enabled || (m_nDisabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || info.nMin >= info.nMax ||
           BarSpan(info.nMin, info.nMax) < static_cast<long long>(static_cast<int>(info.nPage));
}

CRect CKTScrollBarImpl::GetThumbRect(BOOL enabled, const SCROLLINFO& info) const
{
    // During a drag the stored rectangle wins over the scroll information, so a position set by
    // the owner meanwhile does not pull the thumb away from the mouse.
    if (m_nPressedPart == kPartThumb) return m_rectDragThumb;
    if (m_rectBar.IsRectEmpty() || IsBarDisabled(enabled, info)) return CRect();
    const int arrow = ArrowSize(m_hWndBar);
    const int track = BarEnd() - BarStart() - 2 * arrow;
    const int minimum = MinThumbLength(m_hWndBar, arrow);
    if (track <= minimum / 2) return CRect();
    const long long range = BarSpan(info.nMin, info.nMax);
    // The thumb takes the page's share of the track. A bar 200 long with arrows of 17 has a track
    // of 166; a page of 10 in a range of 0 to 99 gives 166 * 10 / 100 = 16.6, rounded to 17.
    // Without a page the thumb is as long as an arrow.
    const int length =
        info.nPage == 0 ? arrow : std::max(minimum, BarScaled(track, static_cast<int>(info.nPage), range + 1));
    // The minimum can exceed a short track; the bar then shows no thumb instead of one that
    // overlaps an arrow.
    if (length > track) return CRect();
    const int last = BarLastPosition(info);
    // Continuing that example, position 45 of 90 gives (166 - 17) * 45 / 90 = 74.5, rounded to 75,
    // so the thumb runs from 17 + 75 = 92 to 109. The test keeps the denominator above zero, for
    // which BarScaled would return -1.
    const int offset =
        info.nMin < last ? BarScaled(track - length, BarSpan(info.nMin, info.nPos), BarSpan(info.nMin, last)) : 0;
    const int start = BarStart() + arrow + offset;
    return Along(m_rectBar, start, start + length);
}

CRect CKTScrollBarImpl::GetPartRect(int part, BOOL enabled, const SCROLLINFO& info) const
{
    if (m_rectBar.IsRectEmpty()) return CRect();
    const int arrow = ArrowSize(m_hWndBar);
    const int trackStart = BarStart() + arrow, trackEnd = BarEnd() - arrow;
    const CRect thumb = GetThumbRect(enabled, info);
    const int thumbStart = m_bHorizontal ? thumb.left : thumb.top;
    const int thumbEnd = m_bHorizontal ? thumb.right : thumb.bottom;
    switch (part) {
    case kPartFirstArrow: return Along(m_rectBar, BarStart(), trackStart);
    case kPartSecondArrow: return Along(m_rectBar, trackEnd, BarEnd());
    case kPartThumb: return thumb;
    // The whole track and the two page areas exclude each other: the track is a part only without
    // a thumb, the page areas only with one.
    case kPartTrack: return thumb.IsRectEmpty() ? Along(m_rectBar, trackStart, trackEnd) : CRect();
    case kPartPageBefore:
        return thumb.IsRectEmpty() || thumbStart <= trackStart ? CRect() : Along(m_rectBar, trackStart, thumbStart);
    case kPartPageAfter:
        return thumb.IsRectEmpty() || thumbEnd >= trackEnd ? CRect() : Along(m_rectBar, thumbEnd, trackEnd);
    default: return CRect();
    }
}

CPoint CKTScrollBarImpl::ToHitTestPoint(CWnd* window, CPoint point) const
{
    // HitTest converts screen points back to client points in control mode, so client points have
    // to be turned into screen points first. Non-client points already match m_rectBar and pass
    // unchanged.
    if (!m_nNonClientMode && window != nullptr) window->ClientToScreen(&point);
    return point;
}

int CKTScrollBarImpl::HitTest(CWnd* window, CPoint point)
{
    if (!m_nNonClientMode && window != nullptr) window->ScreenToClient(&point);
    if (!m_rectBar.PtInRect(point)) return kPartNone;
    const int arrow = ArrowSize(m_hWndBar);
    const int along = AlongOf(point);
    // The arrows are tested before any scroll information is read, so they are found even on a bar
    // without a thumb.
    if (along < BarStart() + arrow) return kPartFirstArrow;
    if (along >= BarEnd() - arrow) return kPartSecondArrow;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    GetScrollInfo(window, info);
    const BOOL enabled = window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowEnabled();
    const CRect thumb = GetThumbRect(enabled, info);
    const int thumbStart = m_bHorizontal ? thumb.left : thumb.top;
    const int thumbEnd = m_bHorizontal ? thumb.right : thumb.bottom;
    // Without a thumb between the arrows, the point counts as plain track, for which
    // SendScrollCommand sends nothing.
    if (thumb.IsRectEmpty() || thumbStart < BarStart() + arrow || thumbEnd > BarEnd() - arrow) return kPartTrack;
    if (thumb.PtInRect(point)) return kPartThumb;
    return along < thumbStart ? kPartPageBefore : kPartPageAfter;
}

// The inverse of the offset computed in GetThumbRect. For a bar from 0 to 200 with arrows of 17
// and a thumb of 17, 149 pixels are free; a thumb at 92 gives 90 * 75 / 149 = 45.3, so position
// 45.
int CKTScrollBarImpl::PositionFromThumb(int thumbStart, int thumbLength, const SCROLLINFO& info) const
{
    const int arrow = ArrowSize(m_hWndBar);
    const int first = BarStart() + arrow;
    const int free = BarEnd() - arrow - thumbLength - first;
    const int last = BarLastPosition(info);
    // A thumb that fills its track has no room to move; returning here also avoids dividing by
    // zero.
    if (last < info.nMin || free <= 0) return info.nMin;
    const double share = static_cast<double>(BarSpan(info.nMin, last)) * (thumbStart - first) / free;
    // Adding one half and truncating rounds to the nearest position, and the clamp covers a thumb
    // start beyond either end of the track.
    return static_cast<int>(std::clamp<long long>(info.nMin + static_cast<long long>(share + 0.5), info.nMin, last));
}

// ---------------------------------------------------------------- painting

void CKTScrollBarImpl::FollowGlobalDefault()
{
    // Once EnableCompact has been called the bar has its own setting, and changes of the global
    // default no longer reach it.
    if (!m_bFollowsGlobal || m_bCompact == globalData.bCompactScrollBars) return;
    m_bCompact = m_bCollapsed = globalData.bCompactScrollBars;
    // A timer started under the old setting must not expand or collapse the bar afterwards.
    StopCollapseTimer();
}

void CKTScrollBarImpl::Draw(CDC* dc, BOOL enabled, const SCROLLINFO& info, CPoint offset, BOOL erase)
{
    if (dc == nullptr || m_rectBar.IsRectEmpty()) return;
    CKTWindowDpiState dpi(m_hWndBar);
    FollowGlobalDefault();
    if (!CKTVisualManager::Current()->IsCompactScrollBars()) {
        m_bCollapsed = FALSE;
        StopCollapseTimer();
    } else if (m_bCompact && m_nHotPart == kPartNone && m_nPressedPart == kPartNone && m_nCollapseTimer == 0) {
        // An idle bar collapses at once, but not while a timer runs: OnCollapseTimer then settles
        // the state when the delay is over.
        m_bCollapsed = TRUE;
    }

    // The geometry helpers all read m_rectBar, so it is moved for the duration of the painting.
    // Each return below has to restore it, or later hit tests would use the moved rectangle.
    const CRect saved = m_rectBar;
    m_rectBar.OffsetRect(offset);
    // A computed thumb already follows the moved bar, but during a drag GetThumbRect returns the
    // stored rectangle, which still needs the offset.
    const CRect thumb = GetThumbRect(enabled, info) + (m_nPressedPart == kPartThumb ? offset : CPoint());
    const BOOL disabled = IsBarDisabled(enabled, info);
    const int arrow = ArrowSize(m_hWndBar);
    const int trackStart = BarStart() + arrow, trackEnd = BarEnd() - arrow;

    if (m_bCollapsed) {
        // A collapsed bar has no arrows, so its track covers the full length.
        if (erase) DrawTrack(dc, m_rectBar, m_bHorizontal, FALSE, FALSE, TRUE, FALSE);
        if (!thumb.IsRectEmpty()) {
            const int across = m_bHorizontal ? thumb.Height() : thumb.Width();
            // The thin thumb keeps one pixel free at the outer edge. A vertical thumb from 0 to 17
            // with a scaled thickness of 2 is drawn from 14 to 16; the minimum keeps the line
            // inside a very narrow thumb.
            const int thickness = std::min(across - 1, globalUtils.ScaleIntForWindow(kBarCompactThickness, m_hWndBar));
            CRect thin = thumb;
            if (m_bHorizontal) {
                thin.bottom = thumb.bottom - 1;
                thin.top = thin.bottom - thickness;
            } else {
                thin.right = thumb.right - 1;
                thin.left = thin.right - thickness;
            }
            DrawCompactThumb(dc, thin, m_bHorizontal);
        }
        m_rectBar = saved;
        return;
    }

    // A pressed part keeps its hot look when the mouse slides off it, but looks pressed only while
    // the mouse is on it, matching the moments at which SendScrollCommand sends.
    const auto hotOf = [this](int part) { return m_nHotPart == part || m_nPressedPart == part; };
    const auto pressedOf = [this](int part) { return m_nHotPart == part && m_nPressedPart == part; };
    DrawArrowButton(dc, Along(m_rectBar, BarStart(), trackStart), m_bHorizontal, hotOf(kPartFirstArrow),
                    pressedOf(kPartFirstArrow), TRUE, disabled || (m_nDisabledArrows & ESB_DISABLE_LTUP) != 0);
    DrawArrowButton(dc, Along(m_rectBar, trackEnd, BarEnd()), m_bHorizontal, hotOf(kPartSecondArrow),
                    pressedOf(kPartSecondArrow), FALSE, disabled || (m_nDisabledArrows & ESB_DISABLE_RTDN) != 0);
    if (thumb.IsRectEmpty()) {
        if (erase) DrawTrack(dc, Along(m_rectBar, trackStart, trackEnd), m_bHorizontal, FALSE, FALSE, TRUE, disabled);
        m_rectBar = saved;
        return;
    }
    // The dragged thumb looks pressed wherever the mouse is, because the drag goes on outside the
    // bar.
    DrawThumb(dc, thumb, m_bHorizontal, hotOf(kPartThumb), m_nPressedPart == kPartThumb, FALSE);
    if (erase) {
        const int thumbStart = m_bHorizontal ? thumb.left : thumb.top;
        const int thumbEnd = m_bHorizontal ? thumb.right : thumb.bottom;
        if (thumbStart > trackStart)
            DrawTrack(dc, Along(m_rectBar, trackStart, thumbStart), m_bHorizontal, hotOf(kPartPageBefore),
                      pressedOf(kPartPageBefore), TRUE, FALSE);
        if (trackEnd > thumbEnd)
            DrawTrack(dc, Along(m_rectBar, thumbEnd, trackEnd), m_bHorizontal, hotOf(kPartPageAfter),
                      pressedOf(kPartPageAfter), FALSE, FALSE);
    }
    m_rectBar = saved;
}

// ---------------------------------------------------------------- scroll information and notifications

BOOL CKTScrollBarImpl::GetScrollInfo(CWnd* window, SCROLLINFO& info) const
{
    // Size and mask are set here whatever the caller passed. Callers in this class pass zeroed
    // information, so when there is no handle the empty range counts as disabled and no thumb
    // appears.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    HWND handle = window != nullptr ? window->GetSafeHwnd() : m_hWndBar;
    const int bar = !m_nNonClientMode ? SB_CTL : m_bHorizontal ? SB_HORZ : SB_VERT;
    return handle != nullptr && ::GetScrollInfo(handle, bar, &info);
}

int CKTScrollBarImpl::GetScrollPos(CWnd* window) const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    return GetScrollInfo(window, info) ? info.nPos : 0;
}

void CKTScrollBarImpl::SetScrollPos(CWnd* window, int position, BOOL redraw)
{
    HWND handle = window != nullptr ? window->GetSafeHwnd() : m_hWndBar;
    if (handle == nullptr) return;
    ::SetScrollPos(handle, !m_nNonClientMode ? SB_CTL : m_bHorizontal ? SB_HORZ : SB_VERT, position, redraw);
}

HWND CKTScrollBarImpl::NotifyTarget(CWnd* window) const
{
    HWND handle = window != nullptr ? window->GetSafeHwnd() : m_hWndBar;
    // A non-client bar belongs to the very window that scrolls, while a control reports to its
    // parent.
    if (handle == nullptr || m_nNonClientMode) return handle;
    return ::GetParent(handle);
}

void CKTScrollBarImpl::SendScrollMessage(CWnd* window, int command, int position) const
{
    HWND target = NotifyTarget(window);
    if (target == nullptr) return;
    // By Windows convention the messages of a window's own bars carry no handle, while those of a
    // control carry the control's. The position fits only the 16 bits of the high word: 70000
    // arrives as 4464, while m_nTrackPos keeps the full value.
    const LPARAM control = m_nNonClientMode ? 0 : reinterpret_cast<LPARAM>(window->GetSafeHwnd());
    ::SendMessage(target, m_bHorizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(command, position), control);
}

void CKTScrollBarImpl::SendScrollCommand(CWnd* window)
{
    // Repeats pause when the mouse leaves the pressed part and resume when it returns, since the
    // timer itself keeps running.
    if (m_nPressedPart != m_nHotPart) return;
    switch (m_nPressedPart) {
    // The left and right command codes have the same values as the up and down ones, so one set
    // serves both directions.
    case kPartFirstArrow: SendScrollMessage(window, SB_LINEUP, 0); break;
    case kPartSecondArrow: SendScrollMessage(window, SB_LINEDOWN, 0); break;
    case kPartPageBefore: SendScrollMessage(window, SB_PAGEUP, 0); break;
    case kPartPageAfter: SendScrollMessage(window, SB_PAGEDOWN, 0); break;
    default: break;
    }
}

void CKTScrollBarImpl::Redraw(CWnd* window, const CRect* rect)
{
    HWND handle = window != nullptr ? window->GetSafeHwnd() : m_hWndBar;
    if (handle == nullptr) return;
    // Only control mode honours rect. In non-client mode the window is asked to repaint the whole
    // bar, with 0 for the horizontal and 1 for the vertical one.
    if (!m_nNonClientMode) {
        ::RedrawWindow(handle, rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    ::SendMessage(handle, VIVI_REDRAW_SCROLLBAR, m_bHorizontal ? 0 : 1, 0);
}

// ---------------------------------------------------------------- tracking

int* CKTScrollBarImpl::FirstClickFlag(CWnd* window) const
{
    if (!m_nNonClientMode || window == nullptr) return nullptr;
    auto* wrapper = dynamic_cast<CKTInternalScrollBarWrapper*>(window);
    return wrapper != nullptr ? wrapper->GetFirstClickFlag() : nullptr;
}

BOOL CKTScrollBarImpl::OnLButtonDown(CWnd* window, CPoint point)
{
    int* firstClick = FirstClickFlag(window);
    // The first press on such a bar only sets the flag and is reported as unhandled; presses after
    // it work as usual.
    if (firstClick != nullptr && *firstClick == 0) {
        *firstClick = 1;
        return FALSE;
    }
    // A pending timer must not collapse or expand the bar in the middle of a press.
    StopCollapseTimer();
    const BOOL expanded = m_bCollapsed && IsCompactActive();
    if (expanded) m_bCollapsed = FALSE;
    const int part = HitTest(window, ToHitTestPoint(window, point));
    if (part == kPartNone) {
        if (expanded) Redraw(window);
        return TRUE;
    }
    // A bar with a first-click flag never takes the capture here, and OnCancelMode accordingly
    // does not release it.
    if (firstClick == nullptr) {
        m_hPrevCapture = ::GetCapture();
        window->SetCapture();
    }
    Redraw(window);
    if (part == kPartThumb) {
        SCROLLINFO info = {};
    info.cbSize = sizeof info;
        GetScrollInfo(window, info);
        m_ptPress = ToHitTestPoint(window, point);
        // The thumb has to be computed before m_nPressedPart becomes kPartThumb, because from then
        // on GetThumbRect just returns m_rectDragThumb, which would still be the old one.
        m_rectPressedThumb = m_rectDragThumb = GetThumbRect(window->IsWindowEnabled(), info);
        m_nTrackPos = m_nPressPos = info.nPos;
        m_nPressedPart = kPartThumb;
        Redraw(window, m_nNonClientMode ? nullptr : &m_rectDragThumb);
        SendScrollMessage(window, SB_THUMBTRACK, m_nTrackPos);
        return TRUE;
    }
    m_nPressedPart = part;
    // SendScrollCommand compares with the hot part, so this first step counts on an earlier
    // OnMouseMove having set it.
    SendScrollCommand(window);
    if (m_nFirstRepeatTimer == 0)
        m_nFirstRepeatTimer =
            window->SetTimer(kFirstRepeatTimer, std::max(kBarMinFirstRepeat, ::GetDoubleClickTime()), nullptr);
    return TRUE;
}

BOOL CKTScrollBarImpl::OnTimer(CWnd* window, UINT_PTR id)
{
    if (id == kFirstRepeatTimer) {
        // A timer message may still be queued after its timer was killed, so a cleared id means
        // the press is over.
        if (m_nFirstRepeatTimer == 0) return FALSE;
        window->KillTimer(kFirstRepeatTimer);
        m_nFirstRepeatTimer = 0;
        SendScrollCommand(window);
        // The first timer fires once and hands over to a faster one. A double-click time of 500 ms
        // gives 500 / 8 = 62 ms; one of 200 ms gives 25 and is raised to 50.
        m_nRepeatTimer = window->SetTimer(kRepeatTimer, std::max(kBarMinRepeat, ::GetDoubleClickTime() / 8), nullptr);
        return TRUE;
    }
    if (id == kRepeatTimer) {
        SendScrollCommand(window);
        return TRUE;
    }
    return FALSE;
}

BOOL CKTScrollBarImpl::OnMouseMove(CWnd* window, BOOL buttonDown, CPoint point)
{
    if (!buttonDown && !m_bMouseTracked) {
        m_bMouseTracked = TRUE;
        // The same timer also expands: the mouse has to stay on a collapsed bar for the whole
        // delay before OnCollapseTimer opens it.
        if (m_nCollapseTimer == 0 && m_bCollapsed && IsCompactActive()) StartCollapseTimer();
        // Without TME_NONCLIENT Windows watches the client area only, and a bar outside it would
        // get no matching leave message.
        const DWORD flags = m_nNonClientMode && m_bNonClientLeaveTracking ? TME_LEAVE | TME_NONCLIENT : TME_LEAVE;
        CKTGlobalUtils::TrackMouseEventForWindow(window->GetSafeHwnd(), flags, HOVER_DEFAULT, TRUE);
    }
    const int part = HitTest(window, ToHitTestPoint(window, point));
    if (part != m_nHotPart) {
        m_nHotPart = part;
        Redraw(window);
    }
    if (buttonDown && m_nPressedPart == kPartThumb) DragThumb(window, point);
    return TRUE;
}

void CKTScrollBarImpl::DragThumb(CWnd* window, CPoint point)
{
    const CPoint at = ToHitTestPoint(window, point);
    const int arrow = ArrowSize(m_hWndBar);
    const int first = BarStart() + arrow;
    const int length = m_bHorizontal ? m_rectPressedThumb.Width() : m_rectPressedThumb.Height();
    const int last = BarEnd() - arrow - length;
    // Each move is worked out from the thumb and the point at the press, not from the previous
    // move, so rounding cannot add up during a long drag.
    CRect candidate = m_rectPressedThumb;
    const bool snappedBack = std::abs(AcrossOf(at) - AcrossOf(m_ptPress)) >= kSnapBackDistance;
    if (!snappedBack) {
        const int pressedStart = m_bHorizontal ? m_rectPressedThumb.left : m_rectPressedThumb.top;
        // A thumb pressed at 92 with the mouse at 100 starts at 122 when the mouse reaches 130. On
        // the bar of 200 with arrows and thumb of 17, a mouse at 300 would give 292, held to 166.
        const int start = std::max(first, std::min(last, pressedStart + AlongOf(at) - AlongOf(m_ptPress)));
        candidate = Along(m_rectPressedThumb, start, start + length);
    }
    if (candidate == m_rectDragThumb) return;
    m_rectDragThumb = candidate;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    GetScrollInfo(window, info);
    // Back at its start the thumb reports the position the drag began from,
    // which the thumb's place may round to a neighbour.
    const int position = snappedBack ? m_nPressPos
                                     : PositionFromThumb(m_bHorizontal ? candidate.left : candidate.top, length, info);
    // Several pixels may stand for one position, so the thumb can move on screen without a new
    // message.
    if (position != m_nTrackPos) {
        m_nTrackPos = position;
        SendScrollMessage(window, SB_THUMBTRACK, m_nTrackPos);
    }
    Redraw(window);
}

BOOL CKTScrollBarImpl::OnLButtonUp(CWnd* window, CPoint point)
{
    if (const int* firstClick = FirstClickFlag(window); firstClick != nullptr && *firstClick == 0) return FALSE;
    // Both values are copied first because OnCancelMode resets them, and the messages below go out
    // when the bar is already at rest.
    const int trackPos = m_nTrackPos;
    const int pressed = m_nPressedPart;
    StopCollapseTimer();
    if (!m_bCollapsed && IsCompactActive() && m_nHotPart == kPartNone) {
        m_bCollapsed = TRUE;
        Redraw(window);
    }
    OnCancelMode(window, point);
    if (pressed == kPartNone || NotifyTarget(window) == nullptr) return TRUE;
    if (pressed == kPartThumb) {
        int position = trackPos;
        // The position is read back after setting it, as the system holds it to the range, and the
        // final message should report where the bar really stands.
        if (m_bSetPosOnRelease && trackPos != GetScrollPos(window)) {
            SetScrollPos(window, trackPos, FALSE);
            position = GetScrollPos(window);
        }
        SendScrollMessage(window, SB_THUMBPOSITION, position);
    }
    // Arrow and page presses end with this message too, not just thumb drags.
    SendScrollMessage(window, SB_ENDSCROLL, 0);
    return TRUE;
}

BOOL CKTScrollBarImpl::OnCancelMode(CWnd* window, CPoint point)
{
    HWND handle = window->GetSafeHwnd();
    if (::GetCapture() == handle && FirstClickFlag(window) == nullptr) ::ReleaseCapture();
    // The window that held the capture before the press gets it back, provided it still exists.
    if (m_hPrevCapture != nullptr && ::IsWindow(m_hPrevCapture))
        ::SetCapture(m_hPrevCapture);
    m_hPrevCapture = nullptr;
    if (m_nFirstRepeatTimer != 0) window->KillTimer(kFirstRepeatTimer);
    if (m_nRepeatTimer != 0) window->KillTimer(kRepeatTimer);
    m_nFirstRepeatTimer = m_nRepeatTimer = 0;
    m_ptPress = CPoint();
    m_nTrackPos = -1;
    // The pressed part is still set here, so after a drag this hit test sees the thumb where it
    // was dropped.
    const int part = HitTest(window, ToHitTestPoint(window, point));
    if (m_nPressedPart == kPartNone && part == m_nHotPart) return TRUE;
    m_nHotPart = part;
    m_nPressedPart = kPartNone;
    m_rectDragThumb.SetRectEmpty();
    // When a press ends off the bar, a compact bar collapses at once instead of waiting for the
    // timer.
    if (IsCompactActive() && m_nHotPart == kPartNone) m_bCollapsed = TRUE;
    Redraw(window);
    return TRUE;
}

void CKTScrollBarImpl::OnMouseLeave(CWnd* window)
{
    if (!m_bMouseTracked) return;
    m_bMouseTracked = FALSE;
    // During a press the bar stays open; OnLButtonUp or OnCancelMode collapses it later.
    if (IsCompactActive() && m_nPressedPart == kPartNone && m_nCollapseTimer == 0 && !m_bCollapsed)
        StartCollapseTimer();
    m_nHotPart = kPartNone;
    Redraw(window);
}

// ---------------------------------------------------------------- compact bars

void CKTScrollBarImpl::EnableCompact(BOOL compact)
{
    m_bCompact = compact;
    m_bCollapsed = compact && CKTVisualManager::Current()->IsCompactScrollBars();
    m_bFollowsGlobal = FALSE;
}

BOOL CKTScrollBarImpl::IsCompactActive() const
{
    return m_bCompact && CKTVisualManager::Current()->IsCompactScrollBars();
}

void CKTScrollBarImpl::StartCollapseTimer()
{
    // Callers must check that no timer is running, as a second one would overwrite the first id.
    // With no window Windows chooses the id, and the callback receives nothing else to find its
    // bar by.
    const UINT_PTR id = ::SetTimer(nullptr, 0, kCollapseDelay, &CKTScrollBarImpl::CollapseTimerProc);
    if (id == 0) return;
    CSingleLock lock(&KTScrollBarTimersLock(), TRUE);
    KTScrollBarTimers()[id] = this;
    m_nCollapseTimer = id;
}

void CKTScrollBarImpl::StopCollapseTimer()
{
    if (m_nCollapseTimer == 0) return;
    ::KillTimer(nullptr, m_nCollapseTimer);
    CSingleLock lock(&KTScrollBarTimersLock(), TRUE);
    KTScrollBarTimers().erase(m_nCollapseTimer);
    m_nCollapseTimer = 0;
}

void CALLBACK CKTScrollBarImpl::CollapseTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    CKTScrollBarImpl* bar = nullptr;
    {
        // The lock covers only the lookup. OnCollapseTimer takes it again in StopCollapseTimer and
        // may repaint, so it is called after the release.
        CSingleLock lock(&KTScrollBarTimersLock(), TRUE);
        const auto found = KTScrollBarTimers().find(id);
        // StopCollapseTimer removes the entry, so a timer message that was already queued finds
        // nothing and is dropped.
        if (found == KTScrollBarTimers().end()) return;
        bar = found->second;
    }
    bar->OnCollapseTimer();
}

void CKTScrollBarImpl::OnCollapseTimer()
{
    StopCollapseTimer();
    BOOL changed = FALSE;
    // The direction is decided when the timer fires, not when it starts, so a mouse that came and
    // went within the delay changes nothing.
    if (m_bCollapsed && m_nHotPart != kPartNone) {
        m_bCollapsed = FALSE;
        changed = TRUE;
    } else if (!m_bCollapsed && m_nHotPart == kPartNone) {
        m_bCollapsed = TRUE;
        changed = TRUE;
    }
    if (changed && m_hWndBar != nullptr && ::IsWindow(m_hWndBar)) Redraw(CWnd::FromHandle(m_hWndBar));
}

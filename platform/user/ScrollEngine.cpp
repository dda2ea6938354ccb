// The scroll-bar engine: clamped state, layout, painting and tracking, and
// the SetScrollInfo family over the frame's bars and the "ScrollBar" control.
#include "platform/user/ScrollEngine.h"

#include <algorithm>
#include <cstdint>

#include "platform/user/Paint.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFF5;  // the tracking loop's own timer; never dispatched
constexpr UINT kFirstRepeatDelay = 400;    // ms held before an arrow or page press repeats
constexpr UINT kRepeatInterval = 50;

// Keys and pointer messages belong to the tracking loop; the rest is dispatched.
bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// Both ends count, so 0..99 has size 100. The sum is done in 64 bits because a range from the
// lowest to the highest int has 2^32 positions, more than an int holds.
int64_t RangeSize(const ScrollState& state)
{
    return int64_t(state.max) - state.min + 1;
}

// Guards the index into a window's scrollBars, so SB_BOTH is refused here; ShowScrollBar and
// EnableScrollBar accept it through checks of their own.
bool ValidBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL;
}

// The false result lets a caller set the error and leave in one statement, whether it returns bool
// or BOOL.
bool Invalid()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

int Along(POINT p, bool vertical)
{
    return vertical ? p.y : p.x;
}

// The track between the arrows, less the thumb: how far the thumb travels.
int ThumbTravel(const ScrollGeometry& g)
{
    return g.length - 2 * g.arrow - (g.thumbEnd - g.thumbStart);
}

// The inverse of the offset computed in LayoutScrollBar: turns a thumb start, measured from the
// bar's beginning, into a position. A start outside the track is clamped to its ends, so dragging
// past an arrow gives the first or last position.
int PositionAt(const ScrollState& state, const ScrollGeometry& g, int thumbStart)
{
    const int travel = ThumbTravel(g);
    // Spans in 64 bits: a range may be as wide as an int holds.
    const int64_t span = int64_t(LastScrollPosition(state)) - state.min;
    if (travel <= 0 || span <= 0)
        return state.min;
    const int offset = std::clamp(thumbStart - g.arrow, 0, travel);
    // Adding half the travel rounds to the nearest position instead of down. With min 0, a span of
    // 9, a travel of 80 and an offset of 40, (360 + 40) / 80 gives 5.
    return int(state.min + (int64_t(offset) * span + travel / 2) / travel);
}

UINT CodeFor(ScrollPart part)
{
    switch (part) {
    case kScrollLineUp: return SB_LINEUP;
    case kScrollPageUp: return SB_PAGEUP;
    case kScrollPageDown: return SB_PAGEDOWN;
    case kScrollLineDown: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// Sent, not posted, so the target has handled the code when this returns. Its handler may have
// moved the bar or destroyed a window, hence the callers read the state again and test IsWindow
// afterwards. Only the low 16 bits of the position fit: 70000 arrives as 4464, and the full value
// is read with SIF_TRACKPOS during the drag.
void Notify(const ScrollTrack& track, UINT code, int position)
{
    SendMessageA(track.target, track.message, MAKEWPARAM(code, WORD(position)), LPARAM(track.control));
}

void Repaint(const ScrollTrack& track)
{
    if (track.repaint && IsWindow(track.owner))
        track.repaint(track.owner, track.bar);
}

// Stores the part drawn as pushed and repaints only when it changes, so pointer moves within the
// same part cause no painting.
void SetPressed(const ScrollTrack& track, int part)
{
    ScrollState state;
    if (!ReadScrollState(track.owner, track.bar, state) || state.pressed == part)
        return;
    state.pressed = part;
    WriteScrollState(track.owner, track.bar, state);
    Repaint(track);
}

POINT ToBar(const ScrollTrack& track, POINT screen)
{
    return POINT{screen.x - track.barScreen.left, screen.y - track.barScreen.top};
}

RECT BarLocal(const ScrollTrack& track)
{
    return RECT{0, 0, track.barScreen.right - track.barScreen.left, track.barScreen.bottom - track.barScreen.top};
}

// Drags the thumb: SB_THUMBTRACK for each new track position, SB_THUMBPOSITION at the release.
void TrackThumb(const ScrollTrack& track, POINT start, const ScrollGeometry& startGeometry, bool& released, MSG& message)
{
    // Distance from the thumb's start to the point pressed, kept for the whole drag so the thumb
    // does not jump under the pointer. Pressed at 60 with the thumb at 56, grab is 4; moving to 70
    // asks for a thumb start of 66.
    const int grab = Along(start, track.vertical) - startGeometry.thumbStart;
    int lastSent;
    {
        ScrollState state;
        ReadScrollState(track.owner, track.bar, state);
        // From here LayoutScrollBar places the thumb by trackPos. The drag leaves pos alone:
        // unless the target sets a new position, the thumb goes back to the old one when tracking
        // ends.
        state.tracking = true;
        state.trackPos = state.pos;
        state.pressed = kScrollThumb;
        lastSent = state.pos;
        WriteScrollState(track.owner, track.bar, state);
    }
    Repaint(track);
    // Besides the release, the drag ends when the capture window is destroyed or another window
    // takes the capture.
    while (!released && IsWindow(track.capture) && GetCapture() == track.capture) {
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            // GetMessageA has consumed the quit message, so it is posted again for the outer
            // message loop to see.
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (message.message != WM_MOUSEMOVE && message.message != WM_LBUTTONUP) {
            // Timers, painting and other messages still reach their windows during the drag; input
            // other than moves and the release is dropped.
            if (!IsInput(message.message))
                DispatchMessageA(&message);
            continue;
        }
        ScrollState state;
        if (!ReadScrollState(track.owner, track.bar, state))
            return;
        // State and layout are taken anew for each move, because the target may have changed the
        // range or page while handling the previous code.
        const ScrollGeometry g = LayoutScrollBar(BarLocal(track), track.vertical, state, true);
        const int position = PositionAt(state, g, Along(ToBar(track, message.pt), track.vertical) - grab);
        state.trackPos = position;
        // Written before the target is notified: a write after it would overwrite what the handler
        // stored, and the handler can read the new trackPos.
        WriteScrollState(track.owner, track.bar, state);
        if (position != lastSent) {
            lastSent = position;
            Repaint(track);
            Notify(track, SB_THUMBTRACK, position);
        }
        // Set last, so the release point itself still counts as a move and may send a final
        // SB_THUMBTRACK.
        released = message.message == WM_LBUTTONUP;
    }
    if (IsWindow(track.owner)) {
        ScrollState state;
        ReadScrollState(track.owner, track.bar, state);
        // Cleared before the last notification, so painting that the handler causes follows pos
        // again.
        state.tracking = false;
        WriteScrollState(track.owner, track.bar, state);
        Notify(track, SB_THUMBPOSITION, lastSent);
    }
}

// An arrow or page press: one code now, repeated on the timer while the
// pointer stays over the part it pressed.
void TrackRepeat(const ScrollTrack& track, ScrollPart part, bool& released, MSG& message)
{
    SetPressed(track, part);
    SetTimer(track.capture, kRepeatTimer, kFirstRepeatDelay, nullptr);
    Notify(track, CodeFor(part), 0);
    POINT pointer{};
    GetCursorPos(&pointer);
    while (!released && IsWindow(track.capture) && GetCapture() == track.capture) {
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            PostQuitMessage(int(message.wParam));
            return;
        }
        if (message.message == WM_TIMER && message.hwnd == track.capture && message.wParam == kRepeatTimer) {
            // Setting a timer with the same window and id replaces it: the long first delay gives
            // way to the short interval from the first tick on.
            SetTimer(track.capture, kRepeatTimer, kRepeatInterval, nullptr);
            ScrollState state;
            if (!ReadScrollState(track.owner, track.bar, state))
                break;
            // The part is looked up again at each tick since the thumb may have moved. In a
            // 132-pixel bar with 16-pixel arrows, range 0..99 and page 20, a page press at 100
            // stops repeating once the position is 80: the thumb then covers 96 to 116.
            if (ScrollPartAt(BarLocal(track), track.vertical, state, true, ToBar(track, pointer)) == part)
                Notify(track, CodeFor(part), 0);
            continue;
        }
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            pointer = message.pt;
            ScrollState state;
            ReadScrollState(track.owner, track.bar, state);
            const bool over = ScrollPartAt(BarLocal(track), track.vertical, state, true, ToBar(track, pointer)) == part;
            // Leaving the part draws it unpressed and silences the ticks, but the loop goes on, so
            // coming back resumes the repeats.
            SetPressed(track, over ? part : kScrollNone);
            released = message.message == WM_LBUTTONUP;
            continue;
        }
        if (!IsInput(message.message))
            DispatchMessageA(&message);
    }
    if (IsWindow(track.capture))
        KillTimer(track.capture, kRepeatTimer);
}

// Frame bars: shown, hidden or disabled to follow whether they have something to scroll.
void FollowNeed(HWND window, int bar, const ScrollState& state, bool disableNoScroll)
{
    // A bar with nothing to scroll is hidden, or kept with both arrows disabled under
    // SIF_DISABLENOSCROLL. Range 0..99 with page 100 is such a case; page 99 already needs the
    // bar.
    const bool needed = ScrollNeeded(state);
    if (needed) {
        ShowScrollBar(window, bar, TRUE);
        if (disableNoScroll)
            EnableScrollBar(window, UINT(bar), ESB_ENABLE_BOTH);
    } else if (disableNoScroll) {
        ShowScrollBar(window, bar, TRUE);
        EnableScrollBar(window, UINT(bar), ESB_DISABLE_BOTH);
    } else {
        ShowScrollBar(window, bar, FALSE);
    }
}

// A control is its own window and is invalidated whole. A frame bar has no window, so the owner's
// frame is marked for painting, which covers both bars whichever is named.
void RedrawBar(HWND window, int bar)
{
    if (bar == SB_CTL)
        InvalidateRect(window, nullptr, FALSE);
    else
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

}  // namespace

// The highest position that still shows a full page: range 0..99 with page 10 gives 90. A page of
// 0 counts as 1 and gives 99, and the result never falls below min, which keeps it valid as the
// upper bound of a clamp.
int LastScrollPosition(const ScrollState& state)
{
    const int64_t last = int64_t(state.max) - std::max<int64_t>(state.page, 1) + 1;
    return int(std::max<int64_t>(last, state.min));
}

bool ScrollNeeded(const ScrollState& state)
{
    return state.max > state.min && int64_t(state.page) < RangeSize(state);
}

// Applies the fields named in the mask in a fixed order, range, page, position, since each limits
// the next. The page and both positions are clamped even when not named: 0..99 with page 10 at 90,
// narrowed to 0..49, ends at position 40. Callers must keep nMin at or below nMax. The result
// ignores trackPos, and nTrackPos is not taken from the caller.
bool ApplyScrollInfo(ScrollState& state, const SCROLLINFO& info)
{
    const ScrollState before = state;
    if (info.fMask & SIF_RANGE) {
        state.min = info.nMin;
        state.max = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        state.page = UINT(std::min<int64_t>(info.nPage, RangeSize(state)));
    else
        state.page = UINT(std::min<int64_t>(state.page, RangeSize(state)));
    if (info.fMask & SIF_POS)
        state.pos = info.nPos;
    state.pos = std::clamp(state.pos, state.min, LastScrollPosition(state));
    state.trackPos = std::clamp(state.trackPos, state.min, LastScrollPosition(state));
    return state.min != before.min || state.max != before.max || state.page != before.page || state.pos != before.pos;
}

// Measures along the bar from its own beginning, whatever its place or direction. When there is no
// thumb, it returns before setting the thumb's ends, and users of the geometry read equal ends as
// "no thumb".
ScrollGeometry LayoutScrollBar(const RECT& bar, bool vertical, const ScrollState& state, bool enabled)
{
    ScrollGeometry g;
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    g.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // On a bar shorter than two square arrows they share the length: 16 thick and 20 long gives
    // two arrows of 10 and no track.
    g.arrow = std::min(thickness, g.length / 2);
    const int track = g.length - 2 * g.arrow;
    if (!enabled || state.disabledArrows == ESB_DISABLE_BOTH || !ScrollNeeded(state))
        return g;
    const int minimum = std::max(thickness / 2, 6);
    // The thumb takes the page's share of the track: 100 pixels, page 20 and range 0..99 give 20.
    // Without a page it is as long as the bar is thick. A minimum keeps it large enough to grab in
    // a huge range.
    int thumb = state.page ? int(int64_t(track) * state.page / RangeSize(state)) : thickness;
    thumb = std::max(thumb, minimum);
    if (thumb > track)
        return g;
    const int64_t span = int64_t(LastScrollPosition(state)) - state.min;
    const int position = state.tracking ? state.trackPos : state.pos;
    const int travel = track - thumb;
    // Scaled over the travel, not the track, so the last position puts the thumb against the far
    // arrow. With a travel of 80, last position 80 and 16-pixel arrows, position 40 gives a thumb
    // from 56 to 76.
    const int offset = span > 0 ? int(int64_t(travel) * (int64_t(position) - state.min) / span) : 0;
    g.thumbStart = g.arrow + offset;
    g.thumbEnd = g.thumbStart + thumb;
    return g;
}

// Hit test on the same layout the painting uses. Edges are half open, so each pixel belongs to one
// part. The arrows answer even when there is nothing to scroll or they are disabled;
// TrackScrollBar filters those cases out.
ScrollPart ScrollPartAt(const RECT& bar, bool vertical, const ScrollState& state, bool enabled, POINT point)
{
    if (point.x < bar.left || point.x >= bar.right || point.y < bar.top || point.y >= bar.bottom)
        return kScrollNone;
    const ScrollGeometry g = LayoutScrollBar(bar, vertical, state, enabled);
    const int at = Along(point, vertical) - (vertical ? bar.top : bar.left);
    if (at < g.arrow)
        return kScrollLineUp;
    if (at >= g.length - g.arrow)
        return kScrollLineDown;
    if (g.thumbEnd == g.thumbStart)
        return kScrollNone;
    if (at < g.thumbStart)
        return kScrollPageUp;
    if (at >= g.thumbEnd)
        return kScrollPageDown;
    return kScrollThumb;
}

// A bar with nothing to scroll still gets its arrows, drawn inactive, and one plain track. A null
// `track` means the system's scroll-bar colour; the system brushes used here are not to be
// deleted.
void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollState& state, bool enabled, HBRUSH track)
{
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    const ScrollGeometry g = LayoutScrollBar(bar, vertical, state, enabled);
    const auto span = [&](int from, int to) {
        return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                        : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
    };
    const bool needed = enabled && ScrollNeeded(state);
    const auto arrow = [&](int from, int to, UINT kind, UINT disabledBit, ScrollPart part) {
        RECT r = span(from, to);
        const bool inactive = !needed || (state.disabledArrows & disabledBit);
        DrawFrameControl(dc, &r, DFC_SCROLL,
                         kind | (inactive ? DFCS_INACTIVE : 0u) | (state.pressed == part ? DFCS_PUSHED | DFCS_FLAT : 0u));
    };
    arrow(0, g.arrow, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP, kScrollLineUp);
    arrow(g.length - g.arrow, g.length, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN, kScrollLineDown);
    HBRUSH fill = track ? track : GetSysColorBrush(COLOR_SCROLLBAR);
    HBRUSH pressed = GetSysColorBrush(COLOR_3DDKSHADOW);
    const bool thumb = g.thumbEnd > g.thumbStart;
    // Without a thumb this piece spans everything between the arrows and is the last one painted.
    const RECT before = span(g.arrow, thumb ? g.thumbStart : g.length - g.arrow);
    FillRect(dc, &before, thumb && state.pressed == kScrollPageUp ? pressed : fill);
    if (!thumb)
        return;
    const RECT after = span(g.thumbEnd, g.length - g.arrow);
    FillRect(dc, &after, state.pressed == kScrollPageDown ? pressed : fill);
    RECT knob = span(g.thumbStart, g.thumbEnd);
    DrawEdge(dc, &knob, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Copies the state out under the window's lock, so callers work on a snapshot and hold no lock
// while they paint or send messages. On false `state` is left as it was.
bool ReadScrollState(HWND handle, int bar, ScrollState& state)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !ValidBar(bar))
        return false;
    std::lock_guard guard(window->lock);
    state = window->scrollBars[bar];
    return true;
}

bool WriteScrollState(HWND handle, int bar, const ScrollState& state)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !ValidBar(bar))
        return false;
    std::lock_guard guard(window->lock);
    window->scrollBars[bar] = state;
    return true;
}

// Runs a whole press, from button down to release, in a nested message loop and returns when it is
// over. `point` is in screen coordinates. Nothing is captured or sent when the press hits no part,
// a disabled arrow or a bar with nothing to scroll.
void TrackScrollBar(const ScrollTrack& track, POINT point)
{
    ScrollState state;
    if (!ReadScrollState(track.owner, track.bar, state))
        return;
    const RECT local = BarLocal(track);
    const POINT at = ToBar(track, point);
    const ScrollPart part = ScrollPartAt(local, track.vertical, state, true, at);
    if (part == kScrollNone || !ScrollNeeded(state))
        return;
    if ((part == kScrollLineUp && (state.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == kScrollLineDown && (state.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    SetCapture(track.capture);
    bool released = false;
    MSG message{};
    if (part == kScrollThumb)
        TrackThumb(track, at, LayoutScrollBar(local, track.vertical, state, true), released, message);
    else
        TrackRepeat(track, part, released, message);
    // Released only if still held here: the loop may have ended because another window took the
    // capture, which must keep it.
    if (IsWindow(track.capture) && GetCapture() == track.capture)
        ReleaseCapture();
    if (!IsWindow(track.owner))
        return;
    SetPressed(track, kScrollNone);
    if (IsWindow(track.target))
        Notify(track, SB_ENDSCROLL, 0);
    // SetPressed paints nothing if the pointer had already left the part, and the SB_ENDSCROLL
    // handler may have moved the bar.
    Repaint(track);
}

// Fills in a ScrollTrack for a frame bar, where one window owns the state, holds the capture and
// receives the codes. The rectangles are copied under the lock, which is let go before tracking
// because ReadScrollState takes it again.
void TrackFrameScrollBar(const WindowPtr& window, int bar, POINT screen)
{
    RECT client;
    DWORD style, exStyle;
    {
        std::lock_guard guard(window->lock);
        client = window->clientRect;
        style = window->style;
        exStyle = window->exStyle;
    }
    const FrameScrollBars bars = FrameScrollBarRects(style, exStyle, client);
    const POINT origin = WindowScreenOrigin(window);
    ScrollTrack track;
    track.owner = track.capture = track.target = window->handle;
    track.bar = bar;
    track.vertical = bar == SB_VERT;
    track.barScreen = Offset(bar == SB_VERT ? bars.vertical : bars.horizontal, origin.x, origin.y);
    track.message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    track.repaint = RedrawBar;
    TrackScrollBar(track, screen);
}

// Returns the position after clamping, which may differ from the one asked for. An unknown window
// or bad bar gives 0 and leaves `changed` untouched; `changed` may be null.
int SetScrollState(HWND handle, int bar, const SCROLLINFO& info, bool redraw, bool* changed)
{
    WindowPtr window = LookupWindow(handle);
    if (!window || !ValidBar(bar))
        return 0;
    bool differs;
    ScrollState state;
    {
        std::lock_guard guard(window->lock);
        differs = ApplyScrollInfo(window->scrollBars[bar], info);
        state = window->scrollBars[bar];
    }
    if (changed)
        *changed = differs;
    // Done outside the lock, as showing or enabling a bar changes the style and reads and writes
    // the same state. A position alone cannot change whether the bar is needed, so it skips this
    // step.
    if (bar != SB_CTL && (info.fMask & (SIF_RANGE | SIF_PAGE)))
        FollowNeed(handle, bar, state, (info.fMask & SIF_DISABLENOSCROLL) != 0);
    if (redraw && differs)
        RedrawBar(handle, bar);
    return state.pos;
}

}  // namespace marlevo::user

using namespace marlevo::user;

namespace {

bool CheckArguments(HWND window, int bar, const void* info)
{
    if (!RequireWindow(window))
        return false;
    if (!ValidBar(bar) || !info)
        return Invalid();
    return true;
}

}  // namespace

int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!CheckArguments(window, bar, info))
        return 0;
    if ((info->fMask & SIF_RANGE) && info->nMin > info->nMax) {
        Invalid();
        return GetScrollPos(window, bar);
    }
    // A control is asked by message. The pointer in LPARAM needs to live only for the call, as
    // SendMessageA waits for the answer.
    if (bar == SB_CTL)
        return int(SendMessageA(window, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
    return SetScrollState(window, bar, *info, redraw != FALSE);
}

// Fills only the fields named in the mask, and answers FALSE when it names none. Outside a drag
// the track position reads as the current position.
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    if (!CheckArguments(window, bar, info))
        return FALSE;
    if (bar == SB_CTL)
        return BOOL(SendMessageA(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollState state;
    ReadScrollState(window, bar, state);
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.min;
        info->nMax = state.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state.page;
    if (info->fMask & SIF_POS)
        info->nPos = state.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state.tracking ? state.trackPos : state.pos;
    return (info->fMask & SIF_ALL) ? TRUE : FALSE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    const int previous = GetScrollPos(window, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

// Answers 0 on failure too, so the result alone does not tell an error from position 0.
int GetScrollPos(HWND window, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    if (!RequireWindow(window))
        return FALSE;
    // Checked here as well because SetScrollInfo answers a position, from which a refused range
    // could not be told.
    if (!ValidBar(bar) || minimum > maximum)
        return Invalid();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

// Reads into a local first, so the caller's values stay unchanged on failure.
BOOL GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum)
{
    if (!minimum || !maximum)
        return Invalid();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &info))
        return FALSE;
    *minimum = info.nMin;
    *maximum = info.nMax;
    return TRUE;
}

// For a frame bar this edits the style bits, and SWP_FRAMECHANGED makes the window recompute its
// client area around the bar. Unchanged bits skip that work, which matters as FollowNeed calls
// this on each range or page update.
BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    if (!RequireWindow(window))
        return FALSE;
    if (bar == SB_CTL)
        return ShowWindow(window, show ? SW_SHOW : SW_HIDE), TRUE;
    const DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : 0;
    if (!bits)
        return Invalid();
    const DWORD style = DWORD(GetWindowLongPtrA(window, GWL_STYLE));
    const DWORD wanted = show ? (style | bits) : (style & ~bits);
    if (wanted != style) {
        SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(wanted));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

// The unsigned `bar` makes one upper bound enough, since a negative value becomes a huge one. With
// SB_BOTH, a change in either bar yields TRUE.
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows)
{
    if (!RequireWindow(window))
        return FALSE;
    if (bar == SB_CTL)
        return BOOL(SendMessageA(window, SBM_ENABLE_ARROWS, arrows, 0));
    if (bar > SB_BOTH || arrows > ESB_DISABLE_BOTH)
        return Invalid();
    bool changed = false;
    for (int one : {SB_HORZ, SB_VERT}) {
        if (bar != SB_BOTH && int(bar) != one)
            continue;
        ScrollState state;
        ReadScrollState(window, one, state);
        changed |= state.disabledArrows != arrows;
        state.disabledArrows = arrows;
        WriteScrollState(window, one, state);
    }
    // SB_VERT stands for both bars here: RedrawBar treats every value but SB_CTL alike, so one
    // call repaints the frame.
    if (changed)
        RedrawBar(window, SB_VERT);
    return changed ? TRUE : FALSE;
}

/*
 * Implements a slider control over an integer range, drawn and hit-tested from a layout that is
 * recomputed on demand. Handle dispatches messages against one TrackbarState per window; keys,
 * wheel, paging and thumb dragging all go through MoveTo, which clamps, stores, repaints and then
 * notifies the parent with a scroll message. Gestures that finish normally close with TB_ENDTRACK,
 * while the TBM_ setters change state without notifying. Since the parent may destroy the window
 * while it handles a notification, code that continues after one tests the window or fetches the
 * state again first.
 */
#include "platform/controls/TrackbarControl.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

constexpr UINT_PTR kPageRepeatTimer = 1;
// Press arms the timer with this longer delay, and the first WM_TIMER re-arms it with kPageRepeat.
constexpr UINT kFirstPageRepeat = 400;  // ms from a channel press to the first repeated page
constexpr UINT kPageRepeat = 100;
// Bounds the loop in InteriorTicks, which with a frequency of 1 over the full int range would
// otherwise collect billions of entries.
constexpr size_t kMaxTicks = 65536;  // interior ticks kept (manual and automatic together)

// Page means the button went down off the thumb and paging repeats; None also tells Release that
// there is nothing to end.
enum class Drag { None, Thumb, Page };

// Rule kept by SetRange: minimum <= maximum and position lies between them. The selection and the
// manual ticks are stored as given and are limited only where they are used.
struct TrackbarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int lineSize = 1;
    int pageSize = 20;
    bool pageSet = false;  // else a fifth of the range, following range changes
    int tickFrequency = 1;
    // Ticks left outside by a narrower range stay here, so they show again if the range widens.
    std::set<int> manualTicks;
    int selStart = 0, selEnd = 0;
    int thumbLength = 0;  // across the axis; 0 = the default at the window's DPI
    HWND buddies[2] = {nullptr, nullptr};
    Drag drag = Drag::None;
    // Fixed at the press, so a thumb that has reached the pointer does not page back the other
    // way.
    int pageDirection = 0;  // -1 towards the minimum, 1 towards the maximum
    POINT pagePoint{};
    // Kept for the whole drag so the thumb does not jump to centre itself under the pointer.
    int dragOffset = 0;  // pointer to thumb centre, along the axis
    bool keyDown = false;
    std::vector<DWORD> tickArray;  // what TBM_GETPTICS last handed out
};

// The trackbar in axis terms: `along` runs with the range, `across` over it.
struct Geometry {
    // These are client pixels along or across the axis; Oriented turns them into x and y, which
    // lets the remaining code ignore the orientation.
    int channel0, channel1;    // along
    int channelA0, channelA1;  // across
    int thumbA0, thumbA1;      // across
    int thumbAlong;            // thumb size along the axis
    int track0, track1;        // centre of the thumb at the minimum and at the maximum
};

DWORD TrackStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool Vertical(HWND window)
{
    return (TrackStyle(window) & TBS_VERT) != 0;
}

// TBS_BOTH puts ticks on both sides, so this and TicksAfter can both be true; TBS_NOTICKS
// overrides either.
bool TicksBefore(DWORD style)  // above, or left
{
    return !(style & TBS_NOTICKS) && (style & (TBS_TOP | TBS_BOTH));
}

// The below/right placement has no bit of its own to test, so it is recognised by TBS_TOP being
// absent.
bool TicksAfter(DWORD style)  // below, or right
{
    return !(style & TBS_NOTICKS) && ((style & TBS_BOTH) || !(style & TBS_TOP));
}

int Clamp(const TrackbarState& s, int value)
{
    return std::clamp(value, s.minimum, s.maximum);
}

// A range of 0 to 100 gives 20; 0 to 3 gives 0 by division and is raised to 1, so that paging
// still moves.
int DefaultPage(const TrackbarState& s)
{
    // In 64 bits: a range may span more than an int holds.
    return int(std::clamp<long long>(((long long)s.maximum - s.minimum) / 5, 1, INT_MAX));
}

// position + step, held within the int range (the caller clamps to the track).
int Stepped(int position, long long step)
{
    return int(std::clamp<long long>((long long)position + step, INT_MIN, INT_MAX));
}

// Derives the layout from the client size, the style and the thumb length. For example, a 200 by
// 30 horizontal bar with ticks below, no selection range and unscaled sizes gets a thumb across 3
// to 23 and 11 along, a channel across 11 to 15 and along 8 to 192, and a track from 13 to 186.
Geometry Measure(HWND window, const TrackbarState& s)
{
    RECT client;
    GetClientRect(window, &client);
    const DWORD style = TrackStyle(window);
    const bool vertical = Vertical(window);
    const int length = vertical ? client.bottom : client.right;
    const int breadth = vertical ? client.right : client.bottom;
    const int tickArea = ScaleForWindow(window, 4);
    const int before = TicksBefore(style) ? tickArea : 0;
    const int after = TicksAfter(style) ? tickArea : 0;
    // The thumb gives way to the tick areas in a thin window, but keeps at least one pixel however
    // small the client area is.
    const int thumbAcross = std::max(
        1, std::min(s.thumbLength > 0 ? s.thumbLength : ScaleForWindow(window, 20), breadth - before - after));
    Geometry g;
    // The thumb and its tick areas are centred as one block, so ticks on a single side push the
    // thumb off the middle.
    g.thumbA0 = std::max(0, (breadth - thumbAcross - before - after) / 2) + before;
    g.thumbA1 = g.thumbA0 + thumbAcross;
    g.thumbAlong = std::max(3, thumbAcross / 2 + 1);
    const int centre = (g.thumbA0 + g.thumbA1) / 2;
    // The channel is thicker with TBS_ENABLESELRANGE to leave room for the selection bar inside
    // its edges.
    const int half = (style & TBS_ENABLESELRANGE) ? ScaleForWindow(window, 5) : ScaleForWindow(window, 2);
    g.channelA0 = centre - half;
    g.channelA1 = centre + half;
    const int margin = ScaleForWindow(window, 8);
    // The min and max keep channel0 <= channel1 and track0 <= track1 even when the window is
    // shorter than its margins; ValueAt relies on that order for its clamp.
    g.channel0 = std::min(margin, length / 2);
    g.channel1 = std::max(g.channel0, length - margin);
    g.track0 = g.channel0 + g.thumbAlong / 2;
    g.track1 = std::max(g.track0, g.channel1 - g.thumbAlong / 2 - 1);
    return g;
}

// Where a value sits along the axis.
int PixelOf(const TrackbarState& s, const Geometry& g, int value)
{
    // An empty range has no span to divide by, so the thumb rests at the start of the track.
    if (s.maximum <= s.minimum)
        return g.track0;
    // The product is formed in 64 bits and the division truncates. On a track from 13 to 186 with
    // range 0 to 100, value 50 lands on 13 + 8650 / 100 = 99.
    return g.track0 + int(((long long)value - s.minimum) * (g.track1 - g.track0) / ((long long)s.maximum - s.minimum));
}

// The inverse of PixelOf, rounded to the nearest value by adding half the track length before
// dividing. With track 13 to 186 and range 0 to 100, pixel 100 gives (87 * 100 + 86) / 173 = 50.
// Pixels beyond the track count as its ends.
int ValueAt(const TrackbarState& s, const Geometry& g, int pixel)
{
    if (g.track1 <= g.track0)
        return s.minimum;
    const long long offset = std::clamp(pixel, g.track0, g.track1) - g.track0;
    const long long span = (long long)s.maximum - s.minimum;
    return s.minimum + int((offset * span + (g.track1 - g.track0) / 2) / (g.track1 - g.track0));
}

RECT Oriented(HWND window, int along0, int along1, int across0, int across1)
{
    return Vertical(window) ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

RECT ThumbRect(HWND window, const TrackbarState& s, const Geometry& g)
{
    const int centre = PixelOf(s, g, s.position);
    const int start = centre - g.thumbAlong / 2;
    return Oriented(window, start, start + g.thumbAlong, g.thumbA0, g.thumbA1);
}

RECT ChannelRect(HWND window, const Geometry& g)
{
    return Oriented(window, g.channel0, g.channel1, g.channelA0, g.channelA1);
}

// The interior ticks in ascending order: the manual ones and, with
// TBS_AUTOTICKS and a positive frequency, every frequency step from the minimum.
std::vector<int> InteriorTicks(HWND window, const TrackbarState& s)
{
    // A set sorts the ticks and merges an automatic tick with a manual one on the same value:
    // range 0 to 10, frequency 3 and manual ticks 3 and 5 give 3, 5, 6, 9.
    std::set<int> ticks;
    for (int tick : s.manualTicks)
        if (tick > s.minimum && tick < s.maximum)
            ticks.insert(tick);
    if ((TrackStyle(window) & TBS_AUTOTICKS) && s.tickFrequency > 0) {
        // The counter is 64-bit because adding the frequency near INT_MAX would overflow an int
        // before the loop condition could stop it.
        for (long long tick = (long long)s.minimum + s.tickFrequency; tick < s.maximum && ticks.size() < kMaxTicks;
             tick += s.tickFrequency)
            ticks.insert(int(tick));
    }
    return {ticks.begin(), ticks.end()};
}

// ---- Painting ---------------------------------------------------------------------------

void DrawTick(HWND window, HDC dc, const Geometry& g, int pixel, bool end)
{
    const DWORD style = TrackStyle(window);
    const int length = ScaleForWindow(window, 3) + (end ? 1 : 0);
    const int gap = ScaleForWindow(window, 1);
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    if (TicksBefore(style)) {
        RECT tick = Oriented(window, pixel, pixel + 1, g.thumbA0 - gap - length, g.thumbA0 - gap);
        FillRect(dc, &tick, ink);
    }
    if (TicksAfter(style)) {
        RECT tick = Oriented(window, pixel, pixel + 1, g.thumbA1 + gap, g.thumbA1 + gap + length);
        FillRect(dc, &tick, ink);
    }
}

// Paints back to front: background, channel, selection, ticks, thumb, focus frame. The order
// matters because the thumb must cover the channel and the selection.
void Draw(HWND window, const TrackbarState& s, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    HBRUSH background = AskParentBrush(window, dc, WM_CTLCOLORSTATIC, GetSysColorBrush(COLOR_BTNFACE));
    if (!IsWindow(window))
        return;  // the parent destroyed it while answering
    FillRect(dc, &client, background);
    const Geometry g = Measure(window, s);
    const DWORD style = TrackStyle(window);
    RECT channel = ChannelRect(window, g);
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill and the selection bar
    // below leave the border intact.
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &channel, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    if ((style & TBS_ENABLESELRANGE) && s.selEnd > s.selStart) {
        // The selection is stored unclamped, so it is clamped here to keep the bar on the track
        // after a range change.
        const int a = PixelOf(s, g, Clamp(s, s.selStart)), b = PixelOf(s, g, Clamp(s, s.selEnd));
        RECT selection = Oriented(window, a, b + 1, Vertical(window) ? channel.left : channel.top,
                                  Vertical(window) ? channel.right : channel.bottom);
        FillRect(dc, &selection, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (!(style & TBS_NOTICKS)) {
        DrawTick(window, dc, g, PixelOf(s, g, s.minimum), true);
        DrawTick(window, dc, g, PixelOf(s, g, s.maximum), true);
        for (int tick : InteriorTicks(window, s))
            DrawTick(window, dc, g, PixelOf(s, g, tick), false);
    }
    if (!(style & TBS_NOTHUMB)) {
        RECT thumb = ThumbRect(window, s, g);
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FillRect(dc, &thumb, GetSysColorBrush(s.drag == Drag::Thumb ? COLOR_3DLIGHT : COLOR_BTNFACE));
        if (!IsWindowEnabled(window)) {
            RECT line = thumb;
            InflateRect(&line, -ScaleForWindow(window, 2), -ScaleForWindow(window, 2));
            FillRect(dc, &line, GetSysColorBrush(COLOR_3DLIGHT));
        }
    }
    if (GetFocus() == window)
        DrawFocusRect(dc, &client);
}

// ---- Changes and notifications ------------------------------------------------------------

void Notify(HWND window, int code, int position)
{
    // Only these two codes have room for a position, and it is cut to 16 bits: 70000 arrives as
    // 4464. A parent with a larger range has to read TBM_GETPOS; for other codes the high word is
    // 0.
    const bool carriesPosition = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessageA(NotifyTarget(window), Vertical(window) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, carriesPosition ? WORD(short(position)) : 0), reinterpret_cast<LPARAM>(window));
}

// Moves to `value` (clamped); tells the parent with `code` when it moved
// (TB_THUMBTRACK/POSITION: also when it did not). False when the window went.
bool MoveTo(HWND window, int value, int code)
{
    TrackbarState* s = StateOf<TrackbarState>(window);
    if (!s)
        return false;
    const int next = Clamp(*s, value);
    const bool moved = next != s->position;
    // Stored before notifying, so a parent that answers the notification with TBM_GETPOS reads the
    // new position. The state is not touched again after Notify, since the window may be gone by
    // then.
    s->position = next;
    if (moved)
        Redraw(window);
    if (moved || code == TB_THUMBPOSITION)
        Notify(window, code, next);
    return IsWindow(window) != FALSE;
}

void EndTrack(HWND window)
{
    if (TrackbarState* s = StateOf<TrackbarState>(window))
        Notify(window, TB_ENDTRACK, s->position);
}

// Translates a key into an unclamped target and a scroll code, and returns false for keys the
// control ignores. KeyUp calls it too, purely to recognise the key, and discards the value. Left
// and Up both lead towards the minimum in either orientation.
bool KeyMove(HWND window, const TrackbarState& s, WPARAM key, int& value, int& code)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP: value = Stepped(s.position, -(long long)s.lineSize); code = TB_LINEUP; return true;
    case VK_RIGHT:
    case VK_DOWN: value = Stepped(s.position, s.lineSize); code = TB_LINEDOWN; return true;
    case VK_PRIOR: value = Stepped(s.position, -(long long)s.pageSize); code = TB_PAGEUP; return true;
    case VK_NEXT: value = Stepped(s.position, s.pageSize); code = TB_PAGEDOWN; return true;
    case VK_HOME: value = s.minimum; code = TB_TOP; return true;
    case VK_END: value = s.maximum; code = TB_BOTTOM; return true;
    default: (void)window; return false;
    }
}

void KeyDown(HWND window, TrackbarState& s, WPARAM key)
{
    int value = 0, code = 0;
    if (!KeyMove(window, s, key, value, code))
        return;
    // Set before MoveTo because the notification there may destroy the window and the state with
    // it.
    s.keyDown = true;
    MoveTo(window, value, code);
}

void KeyUp(HWND window, TrackbarState& s, WPARAM key)
{
    int value = 0, code = 0;
    // Auto-repeat sends many key-downs but one key-up, so holding a key ends with a single
    // TB_ENDTRACK. The flag also ignores releases of keys that were pressed while another window
    // had the focus.
    if (s.keyDown && KeyMove(window, s, key, value, code)) {
        s.keyDown = false;
        EndTrack(window);
    }
}

void Wheel(HWND window, TrackbarState& s, WPARAM wParam)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Division drops partial notches: a delta of 240 makes two steps and 60 makes none. Rolling
    // forward, a positive delta, moves towards the minimum.
    const int notches = std::clamp(delta / WHEEL_DELTA, -100, 100);
    const int count = notches < 0 ? -notches : notches;
    for (int i = 0; i < count; ++i) {
        // The state is fetched anew for each notch, because the parent is notified between steps
        // and may move the position or destroy the window.
        TrackbarState* alive = StateOf<TrackbarState>(window);
        if (!alive)
            return;
        if (!MoveTo(window, Stepped(alive->position, notches > 0 ? -(long long)alive->lineSize : alive->lineSize),
                    notches > 0 ? TB_LINEUP : TB_LINEDOWN))
            return;
    }
    if (count > 0 && IsWindow(window))
        EndTrack(window);
    (void)s;
}

int AlongOf(HWND window, POINT point)
{
    return Vertical(window) ? point.y : point.x;
}

// One page towards the pressed point; stops once the thumb reaches it.
void PageStep(HWND window, TrackbarState& s)
{
    const Geometry g = Measure(window, s);
    const int target = ValueAt(s, g, AlongOf(window, s.pagePoint));
    const int centre = PixelOf(s, g, s.position);
    const int pointer = AlongOf(window, s.pagePoint);
    // Compares against the near edge of the thumb, not its centre, so paging stops as soon as the
    // thumb lies under the pointer.
    if ((s.pageDirection < 0 && pointer >= centre - g.thumbAlong / 2) ||
        (s.pageDirection > 0 && pointer < centre + g.thumbAlong / 2))
        return;
    const int value = s.pageDirection < 0 ? std::max(target, Stepped(s.position, -(long long)s.pageSize))
                                          : std::min(target, Stepped(s.position, s.pageSize));
    MoveTo(window, value, s.pageDirection < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

void Press(HWND window, TrackbarState& s, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SetFocus(window);
    // SetFocus sends messages to other windows and to this one, and their handlers may destroy it,
    // so the state is checked before `s` is used.
    if (!StateOf<TrackbarState>(window))
        return;
    const Geometry g = Measure(window, s);
    const RECT thumb = ThumbRect(window, s, g);
    SetCapture(window);
    // With TBS_NOTHUMB there is nothing to grab, so a press anywhere pages.
    if (!(TrackStyle(window) & TBS_NOTHUMB) && PtInRect(&thumb, point)) {
        s.drag = Drag::Thumb;
        s.dragOffset = AlongOf(window, point) - PixelOf(s, g, s.position);
        Redraw(window);
        return;
    }
    s.drag = Drag::Page;
    s.pagePoint = point;
    s.pageDirection = AlongOf(window, point) < PixelOf(s, g, s.position) ? -1 : 1;
    PageStep(window, s);
    // PageStep has notified the parent, so the window is tested before a timer is attached to it.
    if (IsWindow(window))
        SetTimer(window, kPageRepeatTimer, kFirstPageRepeat, nullptr);
}

void MouseMove(HWND window, TrackbarState& s, LPARAM lParam)
{
    // The macros keep the sign, which matters during capture: left of or above the window the
    // coordinates are negative, and ValueAt clamps them to the track.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (s.drag == Drag::Thumb) {
        const Geometry g = Measure(window, s);
        // With the centre at 99 and a press at 102 the offset is 3, so moving to 112 asks for the
        // value at 109. Movement that stays within the same value sends no notification.
        MoveTo(window, ValueAt(s, g, AlongOf(window, point) - s.dragOffset), TB_THUMBTRACK);
    } else if (s.drag == Drag::Page) {
        // Only the target is updated; the next timer tick pages towards it.
        s.pagePoint = point;
    }
}

// Ends a thumb drag or paging, whether the button came up or another window took the capture. A
// thumb drag reports its final position even if it never moved, then both kinds send TB_ENDTRACK.
void Release(HWND window, TrackbarState& s)
{
    const Drag drag = s.drag;
    if (drag == Drag::None)
        return;
    // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so
    // re-enters this function; the inner call then sees None and returns, keeping the
    // notifications from going out twice.
    s.drag = Drag::None;
    KillTimer(window, kPageRepeatTimer);
    if (GetCapture() == window)
        ReleaseCapture();
    Redraw(window);
    if (drag == Drag::Thumb && !MoveTo(window, s.position, TB_THUMBPOSITION))
        return;
    EndTrack(window);
}

// ---- Messages -----------------------------------------------------------------------------

void SetRange(HWND window, TrackbarState& s, int minimum, int maximum, bool redraw)
{
    // A reversed range is refused with the old one left in place, because std::clamp needs its
    // bounds in order. Hence a new minimum above the current maximum fails, and a caller moving
    // both ends upwards sets the maximum first.
    if (minimum > maximum) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    s.minimum = minimum;
    s.maximum = maximum;
    // The position follows the new range silently; the parent gets no scroll message for it.
    s.position = Clamp(s, s.position);
    if (!s.pageSet)
        s.pageSize = DefaultPage(s);
    if (redraw)
        Redraw(window);
}

// Interior tick `index` (0 .. count - 3): its value, or -1 outside the table.
LRESULT TickValue(HWND window, const TrackbarState& s, WPARAM index)
{
    const std::vector<int> ticks = InteriorTicks(window, s);
    if (int(index) < 0 || size_t(int(index)) >= ticks.size())
        return -1;
    return ticks[index];
}

// Returns a client pixel along the axis: x for a horizontal bar, y for a vertical one.
LRESULT TickPixel(HWND window, const TrackbarState& s, WPARAM index)
{
    const std::vector<int> ticks = InteriorTicks(window, s);
    if (int(index) < 0 || size_t(int(index)) >= ticks.size())
        return -1;
    return PixelOf(s, Measure(window, s), ticks[index]);
}

// The interior ticks' values, valid until the ticks next change.
LRESULT TickArray(HWND window, TrackbarState& s, std::vector<DWORD>& storage)
{
    const std::vector<int> ticks = InteriorTicks(window, s);
    // The vector belongs to the window's state so that the pointer outlives this call; the next
    // TBM_GETPTICS refills it and may move it. Negative tick values wrap into the DWORDs and read
    // back correctly as ints.
    storage.assign(ticks.begin(), ticks.end());
    return storage.empty() ? 0 : reinterpret_cast<LRESULT>(storage.data());
}

// A vertical trackbar reports its channel with x and y swapped.
LRESULT ChannelReport(HWND window, const TrackbarState& s, RECT* rect)
{
    if (!rect)
        return 0;
    const RECT channel = ChannelRect(window, Measure(window, s));
    *rect = Vertical(window) ? RECT{channel.top, channel.left, channel.bottom, channel.right} : channel;
    return 0;
}

LRESULT NumberOfTicks(HWND window, const TrackbarState& s)
{
    if (TrackStyle(window) & TBS_NOTICKS)
        return 0;
    // The two extra are the end ticks, which the index-based messages leave out: 0 to 10 with
    // frequency 3 counts 5, while the valid indexes are 0 to 2.
    return LRESULT(InteriorTicks(window, s).size() + 2);
}

LRESULT Handle(HWND window, TrackbarState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Draw fills the whole client area, so a separate erase would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Redraw(window); return 0;
    // Keeps a dialog from using the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: KeyDown(window, s, wParam); return 0;
    case WM_KEYUP: KeyUp(window, s, wParam); return 0;
    case WM_MOUSEWHEEL: Wheel(window, s, wParam); return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as this message;
    // treating it as a press keeps fast clicking on the channel paging.
    case WM_LBUTTONDBLCLK: Press(window, s, lParam); return 0;
    case WM_MOUSEMOVE: MouseMove(window, s, lParam); return 0;
    case WM_LBUTTONUP: Release(window, s); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. Taking it again while already holding it must
        // not end the drag that is starting.
        if (reinterpret_cast<HWND>(lParam) != window)
            Release(window, s);
        return 0;
    case WM_TIMER:
        if (wParam == kPageRepeatTimer && s.drag == Drag::Page) {
            // Setting the same timer id replaces the 400 ms delay with 100 ms. It comes before
            // PageStep, whose notification may destroy the window. The timer runs on after the
            // thumb reaches the pointer, so moving the pointer further resumes paging.
            SetTimer(window, kPageRepeatTimer, kPageRepeat, nullptr);
            PageStep(window, s);
        }
        return 0;
    case TBM_GETPOS: return s.position;
    case TBM_GETRANGEMIN: return s.minimum;
    case TBM_GETRANGEMAX: return s.maximum;
    case TBM_SETPOS:
        s.position = Clamp(s, int(lParam));
        if (wParam)
            Redraw(window);
        return 0;
    // This message packs both ends as signed 16-bit values; larger ranges need TBM_SETRANGEMIN and
    // TBM_SETRANGEMAX, which take a full int.
    case TBM_SETRANGE: SetRange(window, s, short(LOWORD(lParam)), short(HIWORD(lParam)), wParam != 0); return 0;
    case TBM_SETRANGEMIN: SetRange(window, s, int(lParam), s.maximum, wParam != 0); return 0;
    case TBM_SETRANGEMAX: SetRange(window, s, s.minimum, int(lParam), wParam != 0); return 0;
    case TBM_GETTIC: return TickValue(window, s, wParam);
    case TBM_GETTICPOS: return TickPixel(window, s, wParam);
    case TBM_GETNUMTICS: return NumberOfTicks(window, s);
    case TBM_GETPTICS: return TickArray(window, s, s.tickArray);
    case TBM_SETTIC:
        // The ends are refused because they have their own ticks. Adding an existing tick succeeds
        // and changes nothing.
        if (int(lParam) <= s.minimum || int(lParam) >= s.maximum || s.manualTicks.size() >= kMaxTicks)
            return FALSE;
        s.manualTicks.insert(int(lParam));
        Redraw(window);
        return TRUE;
    case TBM_CLEARTICS:
        s.manualTicks.clear();
        if (wParam)
            Redraw(window);
        return 0;
    case TBM_SETTICFREQ:
        s.tickFrequency = int(wParam);  // 0 or less: no automatic ticks
        Redraw(window);
        return 0;
    case TBM_SETPAGESIZE: {
        const int previous = s.pageSize;
        s.pageSize = int(lParam);
        // From here on SetRange leaves the page size alone.
        s.pageSet = true;
        return previous;
    }
    case TBM_GETPAGESIZE: return s.pageSize;
    case TBM_SETLINESIZE: {
        const int previous = s.lineSize;
        s.lineSize = int(lParam);
        return previous;
    }
    case TBM_GETLINESIZE: return s.lineSize;
    case TBM_SETSEL:
        s.selStart = short(LOWORD(lParam));
        s.selEnd = short(HIWORD(lParam));
        if (wParam)
            Redraw(window);
        return 0;
    case TBM_SETSELSTART:
        s.selStart = int(lParam);
        if (wParam)
            Redraw(window);
        return 0;
    case TBM_SETSELEND:
        s.selEnd = int(lParam);
        if (wParam)
            Redraw(window);
        return 0;
    case TBM_GETSELSTART: return s.selStart;
    case TBM_GETSELEND: return s.selEnd;
    case TBM_CLEARSEL:
        s.selStart = s.selEnd = 0;
        if (wParam)
            Redraw(window);
        return 0;
    case TBM_GETTHUMBRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = ThumbRect(window, s, Measure(window, s));
        return 0;
    case TBM_GETCHANNELRECT: return ChannelReport(window, s, reinterpret_cast<RECT*>(lParam));
    case TBM_SETTHUMBLENGTH:
        // Without TBS_FIXEDLENGTH, or for a length of 0 or less, the stored length stays as it
        // was.
        if ((TrackStyle(window) & TBS_FIXEDLENGTH) && int(wParam) > 0)
            s.thumbLength = int(wParam);
        Redraw(window);
        return 0;
    case TBM_GETTHUMBLENGTH: {
        // Reports the length as laid out, which may be less than the one set when the window is
        // too thin for it.
        const Geometry g = Measure(window, s);
        return g.thumbA1 - g.thumbA0;
    }
    case TBM_SETBUDDY: {
        // A nonzero wParam selects slot 0, the left or top buddy; TBM_GETBUDDY must use the same
        // mapping.
        HWND& slot = s.buddies[wParam ? 0 : 1];
        HWND previous = slot;
        slot = reinterpret_cast<HWND>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TBM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddies[wParam ? 0 : 1]);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK TrackbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<TrackbarState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterTrackbarClass()
{
    // The redraw flags repaint the whole control on a resize, as the layout depends on both client
    // dimensions.
    RegisterCommonControlClass(TRACKBAR_CLASSA, TrackbarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls

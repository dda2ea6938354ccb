/*
 * Implements a progress bar window class that paints either a filled share of a numeric range or a
 * block that travels along the bar on a timer. Messages arrive at the window procedure, which
 * passes them to one handler together with the window's state; the handler changes that state and
 * asks for a redraw, and painting only reads it. Orientation, smooth filling and permission for
 * the moving block come from the window style, read anew each time. The class has to be registered
 * before such a window can be created.
 */
#include "platform/controls/ProgressControl.h"

#include <algorithm>

#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {
namespace {

constexpr UINT_PTR kMarqueeTimer = 1;
constexpr UINT kDefaultMarqueePeriod = 30;  // ms per marquee frame when none is given
constexpr int kMarqueeChunks = 5;           // length of the moving block, in chunks

// Two rules hold between messages: low never exceeds high, and position lies within them. The
// range, position and step functions each preserve both.
struct ProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
    COLORREF barColor = CLR_DEFAULT;
    COLORREF backColor = CLR_DEFAULT;
    bool marquee = false;
    int marqueeOffset = 0;  // pixels the block has moved from the start
};

DWORD ProgressStyle(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

bool Vertical(HWND window)
{
    return (ProgressStyle(window) & PBS_VERTICAL) != 0;
}

// Needs low <= high, as std::clamp is undefined otherwise; SetRange refuses reversed limits before
// it gets here.
int Clamp(const ProgressState& s, int value)
{
    return std::clamp(value, s.low, s.high);
}

// Sizes along the bar: chunk width from the bar's thickness, and its gap.
int ChunkLength(HWND window, int thickness)
{
    return std::max(ScaleForWindow(window, 2), thickness * 2 / 3);
}

COLORREF Resolve(COLORREF color, int systemColor)
{
    return color == CLR_DEFAULT ? GetSysColor(systemColor) : color;
}

// Fills [from, to) along the axis, in chunks unless smooth.
void FillAlong(HWND window, HDC dc, const RECT& inner, int from, int to, HBRUSH brush)
{
    const bool vertical = Vertical(window);
    const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    from = std::clamp(from, 0, length);
    to = std::clamp(to, 0, length);
    auto fill = [&](int a, int b) {
        // Offsets on a vertical bar count up from the bottom edge, so it fills upwards.
        RECT part = vertical ? RECT{inner.left, inner.bottom - b, inner.right, inner.bottom - a}
                             : RECT{inner.left + a, inner.top, inner.left + b, inner.bottom};
        FillRect(dc, &part, brush);
    };
    if (ProgressStyle(window) & PBS_SMOOTH) {
        fill(from, to);
        return;
    }
    const int chunk = ChunkLength(window, thickness);
    // With chunk 12 and gap 2, chunks start at 0, 14, 28; filling to 30 paints the third one
    // through to 40, unless the bar ends sooner.
    const int gap = ScaleForWindow(window, 2);
    // Whole chunks: the last one begun is drawn complete.
    for (int at = from - (from % (chunk + gap)); at < to; at += chunk + gap)
        fill(std::max(at, from), std::min(at + chunk, length));
}

void Draw(HWND window, const ProgressState& s, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    // CLR_DEFAULT is resolved at paint time, so a changed system color shows at the next paint.
    HBRUSH back = CreateSolidBrush(Resolve(s.backColor, COLOR_BTNFACE));
    FillRect(dc, &client, back);
    DeleteObject(back);
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    const bool vertical = Vertical(window);
    const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    HBRUSH bar = CreateSolidBrush(Resolve(s.barColor, COLOR_HIGHLIGHT));
    if (s.marquee) {
        const int block = kMarqueeChunks * (ChunkLength(window, thickness) + ScaleForWindow(window, 2));
        // The start is negative while the block is still entering; FillAlong cuts that part off.
        FillAlong(window, dc, inner, s.marqueeOffset - block, s.marqueeOffset, bar);
    } else if (s.high > s.low) {
        // Multiplying first keeps precision, and the 64-bit product avoids overflow: position 50
        // in 0..100 on 198 pixels gives 99. An empty range skips this division and draws no bar.
        const int filled = int((long long)(s.position - s.low) * length / (s.high - s.low));
        FillAlong(window, dc, inner, 0, filled, bar);
    }
    DeleteObject(bar);
}

// Each frame moves the block by one chunk; it re-enters at the start once it left.
void MarqueeFrame(HWND window, ProgressState& s)
{
    RECT client;
    GetClientRect(window, &client);
    const bool vertical = Vertical(window);
    // The 2 matches the one-pixel inset on each side in Draw; both must change together, or the
    // stride no longer fits the painted chunks.
    const int length = vertical ? client.bottom - 2 : client.right - 2;
    const int thickness = vertical ? client.right - 2 : client.bottom - 2;
    const int stride = ChunkLength(window, thickness) + ScaleForWindow(window, 2);
    const int block = kMarqueeChunks * stride;
    s.marqueeOffset += stride;
    // With stride 14, block 70 and length 198, offset 266 still shows the tail; the next step to
    // 280 resets to 0, which paints one empty frame.
    if (s.marqueeOffset - block >= length)
        s.marqueeOffset = 0;
    Redraw(window);
}

void SetMarquee(HWND window, ProgressState& s, bool on, UINT period)
{
    if (on && (ProgressStyle(window) & PBS_MARQUEE)) {
        s.marquee = true;
        // Setting a timer with the same id replaces the running one, so a repeated call changes
        // the period without restarting the block.
        SetTimer(window, kMarqueeTimer, period ? period : kDefaultMarqueePeriod, nullptr);
    } else {
        s.marquee = false;
        s.marqueeOffset = 0;
        KillTimer(window, kMarqueeTimer);
    }
    Redraw(window);
}

LRESULT SetRange(HWND window, ProgressState& s, int low, int high)
{
    if (low > high) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Packed before the limits are overwritten, and holds only the low 16 bits of each.
    const LRESULT previous = MAKELONG(WORD(s.low), WORD(s.high));
    s.low = low;
    s.high = high;
    s.position = Clamp(s, s.position);
    Redraw(window);
    return previous;
}

// Takes a 64-bit value so that a position plus a delta is clamped before it could overflow an int.
LRESULT SetPosition(HWND window, ProgressState& s, long long position)
{
    const int previous = s.position;
    s.position = int(std::clamp<long long>(position, s.low, s.high));
    if (s.position != previous)
        Redraw(window);
    return previous;
}

// Past the maximum the bar starts again from the minimum.
LRESULT StepIt(HWND window, ProgressState& s)
{
    const int previous = s.position;
    const long long next = (long long)s.position + s.step;
    // The overshoot is dropped: in 0..100 with step 10, 95 goes to 0, while 90 reaches 100 first
    // and wraps on the next step. A negative step stops at the minimum.
    s.position = next > s.high ? s.low : int(std::max<long long>(next, s.low));
    Redraw(window);
    return previous;
}

LRESULT SetColor(HWND window, COLORREF& field, LPARAM color)
{
    const COLORREF previous = field;
    field = COLORREF(color);
    Redraw(window);
    return LRESULT(previous);
}

LRESULT Handle(HWND window, ProgressState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(window, wParam, [&](HDC dc) { Draw(window, s, dc); }); return 0;
    // Draw fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
        // KillTimer leaves an already posted WM_TIMER in the queue; the flag discards it.
        if (wParam == kMarqueeTimer && s.marquee)
            MarqueeFrame(window, s);
        return 0;
    case WM_STYLECHANGED:
        // Losing the style stops the block, but gaining it starts nothing until PBM_SETMARQUEE
        // arrives.
        if (!(ProgressStyle(window) & PBS_MARQUEE) && s.marquee)
            SetMarquee(window, s, false, 0);
        Redraw(window);
        return 0;
    // These limits are unsigned 16-bit values, 0 to 65535; negative ones need PBM_SETRANGE32.
    case PBM_SETRANGE: return SetRange(window, s, WORD(LOWORD(lParam)), WORD(HIWORD(lParam)));
    case PBM_SETRANGE32: return SetRange(window, s, int(wParam), int(lParam));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = PBRANGE{s.low, s.high};
        return wParam ? s.low : s.high;
    case PBM_SETPOS: return SetPosition(window, s, int(wParam));
    // The cast to int restores the sign, so a negative delta moves the bar back.
    case PBM_DELTAPOS: return SetPosition(window, s, (long long)s.position + int(wParam));
    case PBM_GETPOS: return s.position;
    case PBM_SETSTEP: {
        const int previous = s.step;
        s.step = int(wParam);
        return previous;
    }
    case PBM_GETSTEP: return s.step;
    case PBM_STEPIT: return StepIt(window, s);
    case PBM_SETBARCOLOR: return SetColor(window, s.barColor, lParam);
    case PBM_SETBKCOLOR: return SetColor(window, s.backColor, lParam);
    case PBM_GETBARCOLOR: return LRESULT(s.barColor);
    case PBM_GETBKCOLOR: return LRESULT(s.backColor);
    // Reports the resulting state, so a request to start without PBS_MARQUEE returns FALSE.
    case PBM_SETMARQUEE: SetMarquee(window, s, wParam != 0, UINT(lParam)); return s.marquee ? TRUE : FALSE;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<ProgressState>(window, message, wParam, lParam, Handle);
}

}  // namespace

void RegisterProgressClass()
{
    // Filled length depends on window size, so the redraw styles repaint the entire bar on a
    // resize.
    RegisterCommonControlClass(PROGRESS_CLASSA, ProgressProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls
